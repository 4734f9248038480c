// The selection tests' world: a plan view one pixel per unit with the
// screen's y running down from 1000, the XOR figures counted instead of
// drawn, messages and questions recorded (a question is answered No), and
// TINs, scatter sets, solids and cross sections made through the real
// constructors and taken apart again.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/shell.h"
#include "foundation/types.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/interp/scatter/scatter.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace seltest {

inline std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
}
inline int& figures() {
    static int n = 0;
    return n;
}

// The screen pixel of a world point of the fixture's view.
inline int screenX(double x) { return static_cast<int>(x); }
inline int screenY(double y) { return static_cast<int>(1000.0 - y); }

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        messages().clear();
        figures() = 0;
        gnSetMessagePresenter([](int, const char* text) { messages().emplace_back(text ? text : ""); });
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
        vwView.planView = 1;
        vwView.frontView = vwView.sideView = 0;
        vwView.xScale = 1.0;
        vwView.xOffset = 0.0;
        vwView.yScale = -1.0;
        vwView.yOffset = 1000.0;
        seMarkerRecorder = [](const Mpoint2*, int) { ++figures(); };
        savedModule_ = currentModule;
        savedTool_ = currentTool;
        currentModule = MODULE_TIN;
        currentTool = 0;
    }
    void TearDown() override {
        seClearAllSelections(1);
        tnDeleteAllTins();
        tnActiveTin = nullptr;
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        xsDeleteAllXSections();
        soDeleteAllSolids();
        seMarkerRecorder = nullptr;
        currentModule = savedModule_;
        currentTool = savedTool_;
        vwFreeViewMatrices();
        gnSetMessagePresenter(nullptr);
    }

    // A TIN of the vertices given (x, y pairs) and triangles (index
    // triples), made active; its icon point is the mean of its vertices.
    Tin* makeTin(const char* name, const std::vector<Mpoint2>& points, const std::vector<std::vector<int>>& triangles,
                 std::vector<TinVertex*>* made = nullptr) {
        Tin* tin = tnNewTin();
        std::snprintf(tin->name, sizeof tin->name, "%s", name);
        std::vector<TinVertex*> v;
        for (const Mpoint2& p : points) {
            TinVertex* vertex = nullptr;
            vrNewVertex(&tin->vertices, &vertex);
            vertex->x = p.x;
            vertex->y = p.y;
            vertex->active = 1;
            v.push_back(vertex);
        }
        for (const std::vector<int>& c : triangles) {
            TinTriangle* t = nullptr;
            trNewTriangle(&tin->triangles, &t);
            for (int k = 0; k < 3; ++k) t->corners[k] = v[static_cast<std::size_t>(c[static_cast<std::size_t>(k)])];
            trAttachToVertices(t);
        }
        double sx = 0.0, sy = 0.0;
        for (const TinVertex* p : v) {
            sx += p->x;
            sy += p->y;
        }
        tin->iconPoint[0] = v.empty() ? 0.0 : sx / static_cast<double>(v.size());
        tin->iconPoint[1] = v.empty() ? 0.0 : sy / static_cast<double>(v.size());
        tnActiveTin = tin;
        if (made) *made = v;
        return tin;
    }
    // A TIN of one vertex, its icon at (x, y).
    Tin* tinAt(const char* name, double x, double y) { return makeTin(name, {{x, y}}, {}); }

    // A solid of no triangles, its icon at (x, y).
    Solid* solidAt(const char* name, double x, double y) {
        Solid* s = soNewSolid();
        if (!s) return nullptr;
        soSetSolidName(s, name);
        s->centroid[0] = x;
        s->centroid[1] = y;
        return s;
    }
    XSection* xsectionAt(int kind, double x, double y) {
        XSection* s = xsNewXSection();
        s->kind = kind;
        s->centre[0] = x;
        s->centre[1] = y;
        return s;
    }
    ScatterSet* scatterSetAt(ScatterSetList* list, const char* name, double x, double y) {
        ScatterSet* s = scNewScatteredDataSet(list);
        std::snprintf(s->name, sizeof s->name, "%s", name);
        s->center[0] = x;
        s->center[1] = y;
        return s;
    }

    static std::vector<void*> items(const SelectionList& list) {
        std::vector<void*> out;
        for (const SelectionCell* c = list.first; c; c = c->next) out.push_back(c->item);
        return out;
    }

private:
    int savedModule_ = 0;
    int savedTool_ = 0;
};

}  // namespace seltest
