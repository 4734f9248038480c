// Small builders of drawing objects; every list is emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "data/map/drawing/drawing_objects.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"

namespace zuvtest {

struct P3 {
    double x, y, z;
};

// A line whose chain runs through the points in the order given (the first
// point is the first vertex of the chain, the line's end point).
inline MapLine* addLine(std::initializer_list<P3> points, int arrowType = 0) {
    MapLine* line = new MapLine;
    line->arrowType = arrowType;
    MapLineVertex* last = nullptr;
    for (const P3& p : points) {
        MapLineVertex* v = new MapLineVertex;
        v->x = p.x;
        v->y = p.y;
        v->z = p.z;
        v->prev = last;
        if (last)
            last->next = v;
        else
            line->vertices = v;
        last = v;
        ++line->vertexCount;
    }
    mwInsertMapLine(line);
    return line;
}

inline MapShape* addShape(int kind, P3 c1, P3 c2, P3 c3, P3 c4) {
    MapShape* s = new MapShape;
    s->line.kind = kind;
    const P3 c[4] = {c1, c2, c3, c4};
    for (int k = 0; k < 4; ++k) s->corners[k] = MapPoint3{c[k].x, c[k].y, c[k].z};
    mwInsertMapShape(s);
    return s;
}

inline MapText* addText(const char* string, P3 at) {
    MapText* t = new MapText;
    mwSetTextString(t, string);
    t->x = at.x;
    t->y = at.y;
    t->z = at.z;
    mwInsertMapText(t);
    return t;
}

template <class T>
std::vector<T*> listOf(T* head) {
    std::vector<T*> out;
    for (T* o = head; o; o = o->next) {
        if (o->next) {
            EXPECT_EQ(o->next->prev, o);
        }
        out.push_back(o);
    }
    if (head) {
        EXPECT_EQ(head->prev, nullptr);
    }
    return out;
}

// The view at those angles framed on the scene, the graphics window's canvas
// current: ready for a scene redraw. False when the scene is empty.
inline bool frameSceneAt(double theta, double alpha) {
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwView.zMagnification = 1;
    vwDeriveViewFlags();
    vwInitViewWindow();
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    if (vwFrameImage() != 0) return false;
    drSelectCanvas(0, -1);
    return true;
}

class DrawingObjects : public ::testing::Test {
protected:
    void TearDown() override {
        mwFreeMapLines();
        mwFreeMapShapes();
        mwFreeMapTexts();
        mwShowLines = mwShowTexts = mwShowRectangles = mwShowOvals = 1;
    }
};

}  // namespace zuvtest
