// Select Drawing Objects dragged in the running program, headless: a line
// vertex reshapes its line, a press on a line or text moves every selected
// drawing object, rectangle handles resize in the view the shape was made
// in (and ask about another view), and a press on empty space boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "logged_run.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_plane.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace selsteps;
using tooltest::once;
using tooltest::P3;
using tooltest::shifted;
using tooltest::useTool;
using tooltest::worldPixel;

class DrawingDragging : public tooltest::LoggedRunTest {
protected:
    void TearDown() override {
        mwDrawingDepth = mwAutomaticDepth;
        tooltest::LoggedRunTest::TearDown();
    }
};

// A line through the points in the order entered (the chain runs from the
// last), all at depth z.
MapLine* addLine(std::vector<std::pair<double, double>> points, double z) {
    auto* l = new MapLine{};
    for (auto [x, y] : points) {
        auto* v = new MapLineVertex{};
        v->x = x;
        v->y = y;
        v->z = z;
        v->next = l->vertices;
        if (l->vertices) l->vertices->prev = v;
        l->vertices = v;
        ++l->vertexCount;
    }
    mwInsertMapLine(l);
    return l;
}

// A rectangle over the world box at depth z, made in the view of angles
// theta and alpha.
MapShape* addRectangle(double left, double bottom, double right, double top, double z, double theta = 0.0,
                       double alpha = 90.0) {
    auto* s = new MapShape{};
    s->corners[0] = {left, top, z};
    s->corners[1] = {left, bottom, z};
    s->corners[2] = {right, bottom, z};
    s->corners[3] = {right, top, z};
    s->theta = theta;
    s->alpha = alpha;
    mwInsertMapShape(s);
    return s;
}

MapText* addText(double x, double y, double z) {
    auto* t = new MapText{};
    t->x = x;
    t->y = y;
    t->z = z;
    mwSetTextString(t, "Well field");
    mwInsertMapText(t);
    return t;
}

// A few pixels into a text's box from its anchor (the baseline's left end).
std::function<POINT()> insideText(const MapText* const* t) {
    return [t] {
        POINT p = screenOf((*t)->x, (*t)->y, (*t)->z);
        p.x += 4;
        p.y -= 3;
        return p;
    };
}

// One world unit in pixels of the current plan view, for tolerances.
double pixelSize() { return 1.0 / std::fabs(vwView.xScale) + 1e-9; }

std::vector<P3> lineVertices(const MapLine* l) {
    std::vector<P3> out;
    for (const MapLineVertex* v = l->vertices; v; v = v->next) out.push_back({v->x, v->y, v->z});
    return out;
}

}  // namespace

// A line vertex follows the cursor and stays at its depth; it is then the
// only selected drawing object. A press on a segment moves the whole line,
// and with Shift a press on a text moves the text and the selected line
// together.
TEST_F(DrawingDragging, LineVertexReshapesAndObjectsMoveTogether) {
    MapLine* line = nullptr;
    MapText* text = nullptr;
    MapShape* box = nullptr;
    std::vector<P3> reshaped, moved, movedWithText;
    P3 textAfter{};
    bool vertexSelected = false, lineSelectedAfterVertex = true, boxSelectedAfterVertex = true;
    bool lineSelectedAfterMove = false;
    double pixel = 0.0;
    Steps steps = Steps{step([&] {
                      line = addLine({{100, 100}, {300, 100}, {300, 300}}, 7.0);
                      text = addText(100, 500, 7.0);
                      box = addRectangle(600, 100, 800, 300, 7.0);
                      tooltest::frame(true);
                      pixel = pixelSize();
                      box->selected = 1;
                  })} +
                  useTool(MODULE_MAP, 73) + settle();
    // The middle vertex (300, 100) to (400, 50).
    steps = steps + keyHeld(VK_SHIFT, true) + dragFrom(worldPixel(300, 100), worldPixel(400, 50)) +
            keyHeld(VK_SHIFT, false) + settle() + Steps{step([&] {
                reshaped = lineVertices(line);
                vertexSelected = line->vertices->next->selected != 0;
                lineSelectedAfterVertex = line->selected != 0;
                boxSelectedAfterVertex = box->selected != 0;
            })};
    // The middle of the segment from the moved vertex to (100, 100), moved
    // 40 right and 60 up.
    auto middle = [&](double dx, double dy) {
        return [&, dx, dy] {
            const MapLineVertex* a = line->vertices->next;
            const MapLineVertex* b = a->next;
            return screenOf((a->x + b->x) / 2 + dx, (a->y + b->y) / 2 + dy, 7.0);
        };
    };
    steps = steps + dragFrom(once(middle(0, 0)), once(middle(40, 60))) + settle() + Steps{step([&] {
                moved = lineVertices(line);
                lineSelectedAfterMove = line->selected != 0;
            })};
    auto atText = once(insideText(&text));
    steps = steps + keyHeld(VK_SHIFT, true) + dragFrom(atText, shifted(atText, 50, 0)) + keyHeld(VK_SHIFT, false) +
            settle() + Steps{step([&] {
                movedWithText = lineVertices(line);
                textAfter = {text->x, text->y, text->z};
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(reshaped.size(), 3u);
    // Chain order: (300, 300), the middle vertex, (100, 100).
    EXPECT_EQ(reshaped[0].x, 300.0);
    EXPECT_EQ(reshaped[0].y, 300.0);
    EXPECT_NEAR(reshaped[1].x, 400.0, 2 * pixel);
    EXPECT_NEAR(reshaped[1].y, 50.0, 2 * pixel);
    EXPECT_EQ(reshaped[1].z, 7.0);
    EXPECT_EQ(reshaped[2].x, 100.0);
    EXPECT_TRUE(vertexSelected);
    EXPECT_FALSE(lineSelectedAfterVertex);
    EXPECT_FALSE(boxSelectedAfterVertex) << "even with Shift the vertex is left the only selection";

    ASSERT_EQ(moved.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(moved[i].x - reshaped[i].x, 40.0, 2 * pixel) << i;
        EXPECT_NEAR(moved[i].y - reshaped[i].y, 60.0, 2 * pixel) << i;
        EXPECT_EQ(moved[i].z, 7.0);
    }
    EXPECT_TRUE(lineSelectedAfterMove);

    const double shift = textAfter.x - 100.0;
    EXPECT_NEAR(shift, 50.0 * pixel, 2 * pixel);
    EXPECT_NEAR(textAfter.y, 500.0, 2 * pixel);
    EXPECT_EQ(textAfter.z, 7.0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(movedWithText[i].x - moved[i].x, shift, 1e-9) << "the selected line went along";
        EXPECT_NEAR(movedWithText[i].y, moved[i].y, 1e-9);
    }
}

// In the view it was made in, a rectangle's corner handle takes the corner
// with the cursor (the opposite corner stays) and a side handle moves that
// side only; the shape stays in its own plane whatever the drawing depth.
TEST_F(DrawingDragging, RectangleHandlesResizeInTheirOwnPlane) {
    MapShape* box = nullptr;
    struct Frame {
        double left, bottom, right, top, z;
    };
    std::vector<Frame> after;
    double pixel = 0.0;
    auto note = [&] {
        return Steps{step([&] {
            const MapPoint3* c = box->corners;
            after.push_back({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                             std::max(c[0].y, c[2].y), c[0].z});
            for (const MapPoint3& k : box->corners) EXPECT_EQ(k.z, c[0].z);
        })};
    };
    Steps steps = Steps{step([&] {
                      box = addRectangle(200, 200, 400, 300, 5.0);
                      addLine({{0, 0}, {600, 500}}, 5.0);
                      tooltest::frame(true);
                      pixel = pixelSize();
                      mwDrawingDepth = 40.0;
                  })} +
                  useTool(MODULE_MAP, 73) + settle();
    // Corner 3 (right, bottom) out to (500, 150).
    steps = steps + dragFrom(worldPixel(400, 200, 5), worldPixel(500, 150, 5)) + settle() + note();
    // The left side's midpoint (200, 225) in to 250.
    steps = steps + dragFrom(worldPixel(200, 225, 5), worldPixel(250, 225, 5)) + settle() + note();
    // Read before File > Exit takes the map with it.
    int selected = -1;
    steps = steps + Steps{step([&] { selected = box->selected; })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0].left, 200.0, 2 * pixel);
    EXPECT_NEAR(after[0].top, 300.0, 2 * pixel);
    EXPECT_NEAR(after[0].right, 500.0, 2 * pixel);
    EXPECT_NEAR(after[0].bottom, 150.0, 2 * pixel);
    EXPECT_EQ(after[0].z, 5.0) << "not the drawing depth";
    EXPECT_NEAR(after[1].left, 250.0, 2 * pixel);
    EXPECT_NEAR(after[1].right, after[0].right, 2 * pixel);
    EXPECT_NEAR(after[1].bottom, after[0].bottom, 2 * pixel);
    EXPECT_NEAR(after[1].top, after[0].top, 2 * pixel);
    EXPECT_EQ(after[1].z, 5.0);
    EXPECT_EQ(selected, 1);
}

// A shape made in another view is not resized in this one: the question
// comes, Cancel leaves view and shape, OK turns the view to the shape's
// angles (the plan view flag going with them) and still resizes nothing.
TEST_F(DrawingDragging, ShapeFromAnotherViewAsksToTurnTheView) {
    MapShape* box = nullptr;
    double cornerBefore = 0.0, cornerAfterCancel = 0.0, cornerAfterOk = 0.0;
    double thetaAfterCancel = -1, thetaAfterOk = -1, alphaAfterOk = -1;
    int planAfterCancel = -1, planAfterOk = -1;
    Steps steps = Steps{step([&] {
                      box = addRectangle(200, 200, 400, 300, 0.0, 0.0, 90.0);
                      vwView.theta = 30.0;
                      vwView.alpha = 40.0;
                      vwDeriveViewFlags();
                      vwBuildViewMatrix();
                      vwFrameImage();
                      gsRedrawGraphicsWindow(0);
                      // Made in plan view, looked at from an angle now.
                      box->theta = 0.0;
                      box->alpha = 90.0;
                      cornerBefore = box->corners[2].x;
                  })} +
                  useTool(MODULE_MAP, 73) + settle();
    auto corner = [&] { return screenOf(box->corners[2].x, box->corners[2].y, box->corners[2].z); };
    auto beyond = [&] {
        POINT p = screenOf(box->corners[2].x, box->corners[2].y, box->corners[2].z);
        p.x += 40;
        return p;
    };
    steps = steps + logOn() + dragFrom(corner, beyond) + settle() + logOff() + Steps{step([&] {
                cornerAfterCancel = box->corners[2].x;
                thetaAfterCancel = vwView.theta;
                planAfterCancel = vwView.planView;
            })};
    steps = steps + dragFrom(corner, beyond) + Steps{zuvtest::answer("Warning")} + settle() + Steps{step([&] {
                cornerAfterOk = box->corners[2].x;
                thetaAfterOk = vwView.theta;
                alphaAfterOk = vwView.alpha;
                planAfterOk = vwView.planView;
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(seen_, std::vector<std::string>{"The object must be in the plane in which it was created to drag the "
                                              "vertices.  Switch to orthogonal plane view?"});
    EXPECT_EQ(cornerAfterCancel, cornerBefore);
    EXPECT_EQ(thetaAfterCancel, 30.0);
    EXPECT_EQ(planAfterCancel, 0);
    EXPECT_EQ(cornerAfterOk, cornerBefore);
    EXPECT_EQ(thetaAfterOk, 0.0);
    EXPECT_EQ(alphaAfterOk, 90.0);
    EXPECT_EQ(planAfterOk, 1);
}

// A press on empty space that drags is a box selection: a box that takes
// in one vertex of a line selects the line and moves nothing.
TEST_F(DrawingDragging, PressOnEmptySpaceBoxes) {
    MapLine* line = nullptr;
    MapLine* other = nullptr;
    std::vector<P3> before, after;
    int selected = -1, otherSelected = -1;
    Steps steps = Steps{step([&] {
                      line = addLine({{100, 100}, {300, 100}}, 0.0);
                      other = addLine({{100, 400}, {300, 400}}, 0.0);
                      tooltest::frame(true);
                      before = lineVertices(line);
                  })} +
                  useTool(MODULE_MAP, 73) + settle();
    steps = steps + dragFrom(worldPixel(260, 160), worldPixel(340, 60)) + settle() + Steps{step([&] {
                after = lineVertices(line);
                selected = line->selected;
                otherSelected = other->selected;
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(otherSelected, 0);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
    }
}
