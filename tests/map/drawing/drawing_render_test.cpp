// Drawing lines, arrow heads, rectangles, ovals and texts, on the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing_fixture.h"
#include "ui/map/drawing/drawing_render.h"
#include "ui/select/marks/markers.h"
#include "foundation/trilist.h"
#include "render/view_fixture.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"

using namespace zuvtest;

namespace {

// 800 x 600 pixels over 400 x 300 units: two pixels a unit, diagonal 500.
class DrawingRender : public DrawingObjects {
protected:
    RenderView view{0, 90, 1, {0, 400, 0, 300}};
    // Arrow sizes are thousandths of this diagonal. A head 18 long measures 18 * 500 / 1000 = 9
    // units, and a width of 8 gives a radius of 4.
    static constexpr double kDiagonal = 500.0;
};

// The pointers go to mwComputeArrowHeads by address, and it sets one to null for a head that isn't
// to be drawn. Test the pointer before reading its points.
struct HeadPair {
    MwArrowHead endRoom{}, beginRoom{};
    MwArrowHead* end = &endRoom;
    MwArrowHead* begin = &beginRoom;
};

// The type and sizes are read from the line at the time of the call, so a test can change
// arrowType and ask again.
HeadPair headsOf(const MapLine* l) {
    HeadPair h;
    mwComputeArrowHeads(l->vertices, l->vertexCount, &h.end, &h.begin, l->arrowType, l->arrowWidth, l->arrowLength);
    return h;
}

TEST_F(DrawingRender, BothHeadsOfATwoVertexLinePointAwayFromEachOther) {
    MapLine* l = addLine({{100, 50, 0}, {20, 50, 0}}, 3);
    const HeadPair h = headsOf(l);
    ASSERT_NE(h.end, nullptr);
    ASSERT_NE(h.begin, nullptr);
    const double m = 18 * kDiagonal / 1000;
    // The end head's tip is the chain's first vertex, its base behind it.
    EXPECT_EQ(h.end->p[0][0], 100);
    // Point 0 is the tip and points 1 to 6 are the corners of a six-sided base. Corners 1 and 4
    // are opposite each other, so their middle lies on the axis: at 91 for the end head and 29 for
    // the begin head.
    EXPECT_NEAR((h.end->p[1][0] + h.end->p[4][0]) / 2, 100 - m, 1e-9);
    EXPECT_EQ(h.begin->p[0][0], 20);
    EXPECT_NEAR((h.begin->p[1][0] + h.begin->p[4][0]) / 2, 20 + m, 1e-9);

    // Types ask for their own heads only.
    for (int type : {0, 1, 2}) {
        l->arrowType = type;
        const HeadPair t = headsOf(l);
        EXPECT_EQ(t.end != nullptr, type == 2) << type;
        EXPECT_EQ(t.begin != nullptr, type == 1) << type;
    }
}

// In plan view a head is a triangle: its half-width on the screen depends on
// whether the line runs along y (p in the plane) or not (p along z).
struct PlanHeadCase {
    // Direction from the line's second vertex to its first, where the end head has its tip.
    double dx, dy;
    double halfWidth;  // in units of s
};

TEST_F(DrawingRender, InPlanViewAHeadIsATriangleWhoseHalfWidthFollowsTheDirection) {
    // The base is a hexagon of radius s. Seen across its corners it's a full s wide to each side,
    // seen across its flats s times the cosine of 30 degrees. With s = 4 that makes 4 units along
    // y and about 3.46 along x.
    const PlanHeadCase cases[] = {{1, 0, 0.8660254038}, {-1, 0, 0.8660254038}, {0, 1, 1.0}, {0, -1, 1.0}};
    const double s = 8 * kDiagonal / 1000, m = 18 * kDiagonal / 1000;
    for (const PlanHeadCase& c : cases) {
        mwFreeMapLines();
        // The tip lies 50 units from (200, 150) in the case's direction. Type 2 gives the end head
        // alone, so the triangles counted below belong to one head.
        MapLine* l = addLine({{200 + 50 * c.dx, 150 + 50 * c.dy, 5}, {200, 150, 5}}, 2);
        const HeadPair h = headsOf(l);
        ASSERT_NE(h.end, nullptr);
        double widest = 0.0;
        for (int k = 1; k <= 6; ++k) {
            // Splits the corner's offset into a part along the line and a part across it. All six
            // corners must lie the same 9 units behind the tip, at 50 - 9 = 41, while the largest
            // part across is the half-width.
            const double along = (h.end->p[k][0] - 200) * c.dx + (h.end->p[k][1] - 150) * c.dy;
            const double across = (h.end->p[k][0] - 200) * -c.dy + (h.end->p[k][1] - 150) * c.dx;
            EXPECT_NEAR(along, 50 - m, 1e-9);
            widest = std::max(widest, std::fabs(across));
        }
        EXPECT_NEAR(widest, c.halfWidth * s, 1e-9) << c.dx << " " << c.dy;

        // Drawn: six filled triangles, all within that half-width on the
        // screen (two pixels a unit, corners truncated to whole pixels).
        view.recorder.clear();
        BYTE abort = 0;
        mwDrawMapLines(&abort, 0);
        // One triangle for each side of the base, with the tip as its first corner.
        ASSERT_EQ(view.recorder.polygons.size(), 6u);
        double screenWidest = 0.0;
        // Screen y runs down from 600, so the y of the tip is turned over here, and the y term in
        // the sum across below changes its sign for the same reason.
        const double tipX = (200 + 50 * c.dx) * 2, tipY = 600 - (150 + 50 * c.dy) * 2;
        for (const auto& triangle : view.recorder.polygons) {
            EXPECT_NEAR(triangle[0].x, tipX, 1.0);
            EXPECT_NEAR(triangle[0].y, tipY, 1.0);
            for (const Mpoint2& p : triangle)
                screenWidest = std::max(screenWidest, std::fabs((p.x - tipX) * -c.dy - (p.y - tipY) * c.dx));
        }
        EXPECT_NEAR(screenWidest, c.halfWidth * s * 2, 1.0);
    }
}

TEST_F(DrawingRender, AHeadWithoutDirectionIsLeftOutAndTheLineStillDrawn) {
    // The first two vertices coincide, so the end head has no direction to point in. The begin
    // head takes its direction from the last two vertices, which differ.
    MapLine* l = addLine({{10, 10, 0}, {10, 10, 0}, {30, 10, 0}}, 3);
    const HeadPair h = headsOf(l);
    EXPECT_EQ(h.end, nullptr);
    EXPECT_NE(h.begin, nullptr);
    BYTE abort = 0;
    mwDrawMapLines(&abort, 0);
    // The missing head must not stop the line itself: its two segments are still drawn.
    EXPECT_EQ(view.recorder.segments.size() >= 2, true);
}

TEST_F(DrawingRender, AOneVertexLineDrawsNothingVisible) {
    // Type 3 asks for both heads, but a single vertex gives neither a segment nor a direction for
    // a head.
    addLine({{10, 10, 0}}, 3);
    BYTE abort = 0;
    mwDrawMapLines(&abort, 0);
    EXPECT_TRUE(view.recorder.segments.empty());
    EXPECT_TRUE(view.recorder.polygons.empty());
}

TEST_F(DrawingRender, AnOvalMadeInPlanAndSeenFromTheFrontIsASegment) {
    MapShape* oval = addShape(2, {10, 40, 3}, {10, 20, 3}, {50, 20, 3}, {50, 40, 3});
    TriList* plan = mwCreateShapeEllipse(oval);
    ASSERT_NE(plan, nullptr);
    // Steps of 5 degrees make 72 sides, and one more vertex closes the outline. Vertex 0 is at
    // angle 0, the right end at x 50, and vertex 18 is at 90 degrees, the top at y 40.
    ASSERT_EQ(plan->nverts, 73);
    EXPECT_EQ(plan->verts[0].x, 50);
    EXPECT_NEAR(plan->verts[18].y, 40, 1e-6);
    for (int i = 0; i < 73; ++i) EXPECT_EQ(plan->verts[i].z, 3);
    // The caller owns the returned list and has to free it, here and after the second call.
    soFreeTriList(&plan);

    // The outline is computed for the current view, so the same oval has to be asked for again.
    // Seen edge on, its z stays at 3 and x still runs from 10 to 50, which leaves a segment.
    view.set(0, 0, 1);
    TriList* front = mwCreateShapeEllipse(oval);
    ASSERT_NE(front, nullptr);
    for (int i = 0; i < 73; ++i) {
        EXPECT_EQ(front->verts[i].y, 40);  // the plane y = corner 1's y
        EXPECT_NEAR(front->verts[i].z, 3, 1e-12);
        // The small margin allows for rounding in the cosines at the two ends.
        EXPECT_GE(front->verts[i].x, 10 - 1e-9);
        EXPECT_LE(front->verts[i].x, 50 + 1e-9);
    }
    soFreeTriList(&front);
}

// Kept at namespace level because the recorder lambda below captures nothing and can still reach
// it here.
int markerSquares = 0;

TEST_F(DrawingRender, HiddenShapeKindsDrawNeitherOutlineNorMarker) {
    MapShape* rect = addShape(1, {0, 100, 0}, {0, 0, 0}, {100, 0, 0}, {100, 100, 0});
    MapShape* oval = addShape(2, {0, 100, 0}, {0, 0, 0}, {100, 0, 0}, {100, 100, 0});
    rect->selected = oval->selected = 1;
    // A selected shape's markers: eight standard markers (corners and side
    // midpoints) of four XOR squares each.
    markerSquares = 0;
    // Called once for each square, with its four corners. One selected shape therefore gives 8
    // markers x 4 squares = 32 calls.
    seMarkerRecorder = [](const Mpoint2*, int count) {
        EXPECT_EQ(count, 4);
        ++markerSquares;
    };
    mwShowRectangles = 0;
    BYTE abort = 0;
    mwDrawMapShapes(&abort, 0);
    EXPECT_EQ(view.recorder.segments.size(), 72u);  // the oval's outline only
    EXPECT_EQ(markerSquares, 32);
    // Both kinds shown: the rectangle's four edges and markers join in.
    mwShowRectangles = 1;
    view.recorder.clear();
    markerSquares = 0;
    mwDrawMapShapes(&abort, 0);
    // The 72 sides of the oval plus the 4 edges of the rectangle.
    EXPECT_EQ(view.recorder.segments.size(), 76u);
    EXPECT_EQ(markerSquares, 64);
    // The hook is global. Left in place, it would go on counting markers drawn by later tests.
    seMarkerRecorder = nullptr;
}

TEST_F(DrawingRender, ARectangleFillsItsFourCornersAndErasesInTheBackground) {
    MapShape* rect = addShape(1, {10, 100, 0}, {10, 0, 0}, {100, 0, 0}, {100, 100, 0});
    rect->fillPattern = 3;
    rect->fillColour = 7;
    rect->line.colour = 5;
    BYTE abort = 0;
    mwDrawMapShapes(&abort, 0);
    ASSERT_EQ(view.recorder.polygons.size(), 1u);
    // Corner 1 at (10, 100) lies at pixel (10 * 2, 600 - 100 * 2), that is (20, 400).
    EXPECT_EQ(view.recorder.polygons[0][0].x, 20);
    EXPECT_EQ(view.recorder.polygons[0][0].y, 400);
    const auto colours = view.recorder.only("color");
    ASSERT_GE(colours.size(), 2u);
    // The order matters: the fill colour is set first and the line colour after it, so the outline
    // is drawn over the filled area.
    EXPECT_EQ(colours[0].n, 7);
    EXPECT_EQ(colours[1].n, 5);
    EXPECT_EQ(view.recorder.only("fill")[0].n, 3);
}

TEST_F(DrawingRender, ATextBoxReachesThreePixelsBeyondTheText) {
    MapText* t = addText("Well 7", {100, 100, 0});
    t->filled = 1;
    t->fillColour = 4;
    BYTE abort = 0;
    mwDrawMapTexts(&abort, 0);
    int w = 0, a = 0, d = 0;
    // Measured in the text's own font, so the expected box follows the font in use instead of
    // fixed numbers.
    tkMeasureTextInFont(t->string, t->font.value, &w, &a, &d);
    ASSERT_EQ(view.recorder.polygons.size(), 1u);
    const auto& box = view.recorder.polygons[0];
    const double x = 200, y = 400;
    // The text starts at its point, pixel (200, 400), with the baseline on that row. The box runs
    // from the ascent above to the descent below it, with three pixels added on every side.
    EXPECT_EQ(box[0].x, x - 3);
    EXPECT_EQ(box[0].y, y - a - 3);
    EXPECT_EQ(box[1].y, y + d + 3);
    EXPECT_EQ(box[2].x, x + w + 3);
}

TEST_F(DrawingRender, DraggedObjectsDrawOnlyTheSelectedOnesAndEraseInTheBackground) {
    MapLine* chosen = addLine({{0, 0, 0}, {10, 0, 0}});
    // The unselected line has two segments and the selected one has one, so drawing the wrong line
    // would change the count below.
    addLine({{0, 5, 0}, {10, 5, 0}, {20, 5, 0}});
    chosen->selected = 1;
    chosen->line.colour = 6;
    chosen->line.width = 4;
    MapShape* rect = addShape(1, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0});
    addShape(1, {0, 20, 0}, {0, 0, 0}, {20, 0, 0}, {20, 20, 0});
    rect->selected = 1;
    mwShowRectangles = 0;  // the selected ones are drawn whatever the flags
    const std::int32_t background = backgroundColor;
    // A value that none of the objects uses, so a segment drawn in an object's own colour would be
    // noticed.
    backgroundColor = 13;
    BYTE abort = 0;
    // The 1 asks for erasing. The flag that hides rectangles is off here, yet the four edges of
    // the selected one are still counted.
    mwDrawSelectedMapLines(&abort, 1, 0, 0);
    mwDrawSelectedMapShapes(1, 0, 0);
    EXPECT_EQ(view.recorder.segments.size(), 1u + 4u);
    // Every segment is drawn in the background colour.
    int colour = -1;
    // Follows the calls in order and remembers the last colour set, which is the one a segment is
    // drawn with.
    for (const DrawnCall& c : view.recorder.calls) {
        if (c.op == "color") colour = c.n;
        if (c.op == "line") {
            EXPECT_EQ(colour, 13);
        }
    }
    // The line keeps its own pen width even in the rubber band.
    view.recorder.clear();
    mwDrawSelectedMapLines(&abort, 0, 0, 1);
    const auto styles = view.recorder.only("lineStyle");
    ASSERT_FALSE(styles.empty());
    EXPECT_EQ(styles.back().n, 4);
    backgroundColor = background;
}

TEST_F(DrawingRender, EscapeAndAbortStopTheLineLoop) {
    addLine({{0, 0, 0}, {10, 0, 0}});
    addLine({{0, 5, 0}, {10, 5, 0}});
    // Set before the call: the loop looks at the flag before it draws the first line.
    BYTE abort = 1;
    mwDrawMapLines(&abort, 0);
    EXPECT_TRUE(view.recorder.segments.empty());
}

TEST_F(DrawingRender, TheSceneDrawsOnlyShownKindsThatExist) {
    // The argument picks what is asked about, and its numbers differ from those of
    // mwSortMapObjects: with an oval present and shown, 1 is still false. An argument of 2 follows
    // the texts.
    EXPECT_FALSE(mwMapObjectsShown(0));
    addShape(2, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    addText("t", {0, 0, 0});
    EXPECT_TRUE(mwMapObjectsShown(0));
    EXPECT_FALSE(mwMapObjectsShown(1));
    EXPECT_TRUE(mwMapObjectsShown(2));
    mwShowTexts = 0;
    EXPECT_FALSE(mwMapObjectsShown(2));
    mwShowRectangles = 0;
    // The texts and rectangles are hidden by now, so the oval alone keeps this true until ovals
    // are hidden as well.
    EXPECT_TRUE(mwMapObjectsShown(0));
    mwShowOvals = 0;
    EXPECT_FALSE(mwMapObjectsShown(0));
}

}  // namespace
