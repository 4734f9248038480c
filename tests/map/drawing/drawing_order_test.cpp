// Drawing plane and depth; selection checks, order commands, the depth
// sort and the segment pick box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "drawing_fixture.h"
#include "ui/map/map_conversions_connect.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/map/drawing/drawing_plane.h"
#include "render/scene/scene_extents.h"
#include "render/view_fixture.h"
#include "ui/common/module_state.h"

using namespace zuvtest;

namespace {

// The view shows 400 x 300 units at two pixels a unit with a vertical magnification of 2; the
// halved pixel positions and the extra division of heights by 2 below come from these numbers.
class DrawingPlane : public DrawingObjects {
protected:
    RenderView view{0, 90, 2, {0, 400, 0, 300}};
    // The drawing depth is a global that tests in this class overwrite. It goes back to automatic
    // before the base clean-up, so the next test doesn't start with a fixed plane.
    void TearDown() override {
        mwDrawingDepth = mwAutomaticDepth;
        DrawingObjects::TearDown();
    }
};

TEST_F(DrawingPlane, AutomaticDepthIsTheMiddleOfTheShownSceneAndLeavesTheViewAlone) {
    // The extents are x 0 to 100, y 0 to 80 and z 10 to 30, so the middles are 50, 40 and 20. The
    // z values tell a middle from a mean: the mean of the three vertices would be 23.3.
    addLine({{0, 0, 10}, {100, 50, 30}, {20, 80, 30}});
    worldExtents = {};
    // Taken before the first call, to compare after the loop: computing a depth has to leave both
    // the world extents and the view's z range as they were.
    const BoundingBox savedWorld = worldExtents;
    const double zMin = vwView.zMin, zMax = vwView.zMax;
    // Plan: z; front: y; side: x.
    const struct {
        double theta, alpha, depth;
    } cases[] = {{0, 90, 20}, {0, 0, 40}, {90, 0, 50}};
    // The viewing direction picks the axis. Plan looks along z and gives 20, front along y and
    // gives 40, side along x and gives 50.
    for (const auto& c : cases) {
        view.set(c.theta, c.alpha, 2);
        double depth = 0.0;
        mwComputeAutomaticDepth(&depth);
        EXPECT_EQ(depth, c.depth) << c.theta << " " << c.alpha;
    }
    EXPECT_EQ(worldExtents.xmax, savedWorld.xmax);
    EXPECT_EQ(vwView.zMin, zMin);
    EXPECT_EQ(vwView.zMax, zMax);

    // A rectangle's corners in plan view all land at that middle z.
    view.set(0, 90, 2);
    // Screen y runs down and world y runs up, over a height of 600 pixels. Pixel (10, 20) becomes
    // (5, 290), and (300, 500) becomes (150, 50).
    for (auto [sx, sy] : {std::pair{10, 20}, std::pair{300, 500}}) {
        double p[3], depth = 0.0;
        mwGetWorldPointAtDepth(sx, sy, p, &depth);
        EXPECT_EQ(p[2], 20);
        EXPECT_EQ(depth, 20);
        EXPECT_DOUBLE_EQ(p[0], sx / 2.0);
        EXPECT_DOUBLE_EQ(p[1], (600 - sy) / 2.0);
    }
}

TEST_F(DrawingPlane, FrontViewHeightsDivideByTheZMagnification) {
    view.set(0, 0, 2);
    // In the front view a fixed depth is a y coordinate, so the point comes back with y 7 whatever
    // pixel is asked for.
    mwDrawingDepth = 7;
    double p[3], depth;
    mwGetWorldPointAtDepth(100, int(vwView.yOffset), p, &depth);
    EXPECT_EQ(p[1], 7);
    EXPECT_NEAR(p[2], 0, 1e-12);
    // The pixel distance from yOffset is divided first by the scale and then by the magnification
    // of 2. Without the second division the point would lie at twice its true height.
    mwGetWorldPointAtDepth(100, int(vwView.yOffset) - 100, p, &depth);
    EXPECT_NEAR(p[2], -100 / vwView.yScale / 2, 1e-12);
    // A specified depth of -999 is the automatic depth again.
    mwDrawingDepth = -999;
    // The text is the only object, so the extents are a single point and their middle is the
    // text's own y, 12. The 7 set above must no longer count.
    addText("t", {0, 12, 0});
    mwGetWorldPointAtDepth(100, 100, p, &depth);
    EXPECT_EQ(p[1], 12);
}

TEST_F(DrawingPlane, ObliquePointsLieOnThePlaneThroughTheSceneCentre) {
    // The box around this line has its centre at (50, 50, 20), the point used in the plane checks
    // below.
    addLine({{0, 0, 0}, {100, 100, 40}});
    view.set(30, 40, 1);
    double n[3];
    mwGetViewingDirection(n);
    // The direction must have unit length, as the depth expected below is its plain dot product
    // with a point, without any scaling.
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1, 1e-12);
    for (auto [sx, sy] : {std::pair{100, 100}, std::pair{700, 400}}) {
        double p[3], depth;
        mwGetWorldPointAtDepth(sx, sy, p, &depth);
        // In an oblique view the depth is no coordinate but the constant d of the plane n.p + d =
        // 0. Putting the scene centre in for p gives d as minus the dot product.
        EXPECT_NEAR(depth, -(n[0] * 50 + n[1] * 50 + n[2] * 20), 1e-9);
        EXPECT_NEAR(n[0] * (p[0] - 50) + n[1] * (p[1] - 50) + n[2] * (p[2] - 20), 0, 1e-6);
        double x = 0, y = 0;
        // Being on the plane isn't enough, since a whole plane of points passes that check.
        // Projecting the point back has to give the pixel it was asked for.
        vwWorldToScreen(p[0], p[1], p[2], &x, &y);
        EXPECT_NEAR(x, sx, 1e-6);
        EXPECT_NEAR(y, sy, 1e-6);
    }
}

using DrawingOrder = DrawingObjects;

// Joins the strings from the head of the list to its tail, so an order can be compared as one
// word: "abcd" means "a" is the head.
std::string namesOf(MapText* head) {
    std::string s;
    for (MapText* t : listOf(head)) s += t->string;
    return s;
}

TEST_F(DrawingOrder, SelectionChecksCountUpToTwo) {
    RenderView view(0, 90, 1, {0, 100, 0, 100});  // Select All draws the markers
    MapLine* a = addLine({{0, 0, 0}, {1, 0, 0}});
    MapLine* b = addLine({{0, 0, 0}, {1, 0, 0}});
    // Starts as 1 so that the first check proves the flag is cleared when nothing is selected, not
    // merely left alone.
    BYTE more = 1;
    EXPECT_FALSE(mwCheckLinesSelected(&more));
    EXPECT_EQ(more, 0);
    a->selected = 1;
    EXPECT_TRUE(mwCheckLinesSelected(&more));
    EXPECT_EQ(more, 0);
    b->selected = 1;
    EXPECT_TRUE(mwCheckLinesSelected(&more));
    EXPECT_EQ(more, 1);
    // Vertices count over all lines together.
    EXPECT_FALSE(mwCheckLineVerticesSelected(&more));
    // One vertex on each of two lines: neither line has two of its own, so a count restarted for
    // each line would leave the flag 0. Just before this, both lines were selected as wholes, and
    // that didn't count as selected vertices.
    a->vertices->selected = 1;
    b->vertices->next->selected = 1;
    EXPECT_TRUE(mwCheckLineVerticesSelected(&more));
    EXPECT_EQ(more, 1);
    mwSelectAllMapObjects();
    // Added after the first Select All and therefore unselected. The check stays false until the
    // second Select All takes it in.
    addText("t", {0, 0, 0});
    EXPECT_FALSE(mwCheckTextsSelected(&more));
    mwSelectAllMapObjects();
    EXPECT_TRUE(mwCheckTextsSelected(&more));
}

// The texts "a" to "d" with "a" at the head; which is selected, the
// command, and the order after it.
struct OrderCase {
    // Each letter names one selected text, so "bc" selects two of them.
    const char* selected;
    void (*command)();
    const char* after;
};

TEST_F(DrawingOrder, OrderCommandsMoveTheFirstSelectedObject) {
    // The tail is the front and the head is the back. Moving to the front appends, so "b" gives
    // "acdb", while shuffling up swaps with the next one and gives "acbd". With "bc" selected only
    // "b" moves, being the first found from the head. An object already at the end it's sent to
    // stays where it is.
    const OrderCase cases[] = {
        {"b", mwMoveToFront, "acdb"}, {"b", mwMoveToBack, "bacd"},  {"b", mwShuffleUp, "acbd"},
        {"b", mwShuffleDown, "bacd"}, {"a", mwMoveToBack, "abcd"},  {"d", mwMoveToFront, "abcd"},
        {"a", mwShuffleDown, "abcd"}, {"d", mwShuffleUp, "abcd"},   {"bc", mwMoveToFront, "acdb"},
        {"a", mwShuffleUp, "bacd"},   {"d", mwShuffleDown, "abdc"}, {"a", mwMoveToFront, "bcda"},
    };
    for (const OrderCase& c : cases) {
        mwFreeMapTexts();
        // A new text goes to the head of the list, so adding them in reverse leaves "a" at the
        // head.
        for (const char* name : {"d", "c", "b", "a"}) addText(name, {0, 0, 0});
        for (MapText* t = mwTextList; t; t = t->next) t->selected = std::string(c.selected).find(t->string[0]) != std::string::npos;
        c.command();
        EXPECT_EQ(namesOf(mwTextList), c.after) << c.selected;
    }
}

TEST_F(DrawingOrder, ASelectedLineIsMovedBeforeASelectedText) {
    MapLine* tail = addLine({{0, 0, 0}, {1, 0, 0}});
    MapLine* head = addLine({{0, 0, 0}, {1, 0, 0}});
    // Both the head line and the head text are selected, and either could move. The command acts
    // on one object and looks at the lines first, so the texts keep their order "ab".
    head->selected = 1;
    for (const char* name : {"b", "a"}) addText(name, {0, 0, 0});
    mwTextList->selected = 1;
    mwMoveToFront();
    EXPECT_EQ(mwLineList, tail);
    EXPECT_EQ(tail->next, head);
    EXPECT_EQ(namesOf(mwTextList), "ab");
}

TEST_F(DrawingOrder, TheSortPutsTheFarthestObjectFirst) {
    RenderView view{0, 90, 1, {0, 400, 0, 300}};
    // Each text is named after its height, so the joined names show the sorted order. Adding at
    // the head leaves them as 0, 12, -3, 5 before the sort.
    for (double z : {5.0, -3.0, 12.0, 0.0}) addText(std::to_string(int(z)).c_str(), {0, 0, z});
    mwSortMapObjects(2);
    // Looking down, the lowest text is the farthest.
    EXPECT_EQ(namesOf(mwTextList), "-30512");
    MapShape* s = addShape(1, {0, 0, 9}, {}, {}, {});
    addShape(1, {0, 0, 1}, {}, {}, {});
    mwSortMapObjects(1);
    EXPECT_EQ(mwShapeList->next, s);
    // A result of -1 puts the first argument earlier in the list, which means farther away: z 1
    // comes before z 9 when looking down. An object compared with itself gives 0.
    EXPECT_EQ(mwiCompareObjectDepth(mwShapeList, s, 1), -1);
    EXPECT_EQ(mwiCompareObjectDepth(s, s, 1), 0);
    mwSortMapObjects(0);  // empty: nothing happens
    EXPECT_EQ(mwLineList, nullptr);
}

// The corners run along one side from start to end and back along the other. The first side lies
// at (-dy, dx) scaled to ten pixels, so reversing a segment swaps the sides, as the first and
// third cases show. The diagonal gives an offset of 7.07, kept as 7, so (0, 0) becomes (-7, 7) and
// (7, -7).
TEST(DrawingPickBox, SegmentsWidenByTenPixelsEachSide) {
    const struct {
        int x1, y1, x2, y2;
        int xs[4], ys[4];
    } cases[] = {
        {0, 0, 100, 0, {0, 100, 100, 0}, {10, 10, -10, -10}},
        {0, 0, 0, 100, {-10, -10, 10, 10}, {0, 100, 100, 0}},
        {100, 0, 0, 0, {100, 0, 0, 100}, {-10, -10, 10, 10}},
        {0, 0, 100, 100, {-7, 93, 107, 7}, {7, 107, 93, -7}},
    };
    for (const auto& c : cases) {
        int xs[4], ys[4];
        mwGetSegmentPickBox(c.x1, c.y1, c.x2, c.y2, xs, ys);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(xs[k], c.xs[k]) << c.x2 << "," << c.y2 << " corner " << k;
            EXPECT_EQ(ys[k], c.ys[k]) << c.x2 << "," << c.y2 << " corner " << k;
        }
    }
}

}  // namespace

namespace {

// The Delete command and Edit > Select All reach the drawing objects.
TEST_F(DrawingOrder, DeleteAndSelectAllOfTheEditMenuReachTheDrawingObjects) {
    RenderView view(0, 90, 1, {0, 100, 0, 100});  // Select All draws the markers
    mapConversionsConnect();
    // The setting is global, so it's saved here and put back at the end. With it off, the deletion
    // goes ahead without asking.
    const BYTE confirm = confirmDeletions;
    confirmDeletions = 0;
    MapLine* line = addLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Only the middle vertex is selected and not the line, so Delete shortens the line from three
    // vertices to two instead of removing it.
    line->vertices->next->selected = 1;
    MapText* kept = addText("kept", {0, 0, 0});
    // Goes to the head, in front of "kept". Deleting it therefore has to move the list head as
    // well as free the text.
    addText("gone", {0, 0, 0})->selected = 1;
    gsDeleteSelection();
    EXPECT_EQ(line->vertexCount, 2);
    EXPECT_EQ(mwTextList, kept);
    EXPECT_EQ(kept->next, nullptr);

    // Another global that has to be put back once Select All has run.
    const int tool = currentTool;
    currentTool = 73;
    gsiSelectAll();
    EXPECT_EQ(kept->selected, 1);
    EXPECT_EQ(line->selected, 1);
    // Select All marks whole objects. The vertices stay unselected, so a following Delete would
    // take the line and not its points.
    EXPECT_EQ(line->vertices->selected, 0);
    currentTool = tool;
    confirmDeletions = confirm;
}

}  // namespace
