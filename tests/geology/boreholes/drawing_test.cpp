// Drawing boreholes on a recording canvas: ellipse and pick rectangles, the
// 43-point interval outlines, the order of the holes by depth, the samples'
// ramp colours, the display types, default widths, and the cylinders of a
// DXF export.
#include <cmath>
#include <filesystem>
#include <string>

#include "../../render/text_file.h"
#include "../../render/view_fixture.h"
#include "boreholes_fixture.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "data/geology/borehole_options.h"
#include "data/geology/solid_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "toolkit/drawing/draw.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace {

using bhtest::BoreholeTest;

class BoreholeDrawing : public BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        boreholeDisplay = BoreholeDisplayOptions();
        boreholeDisplay.samplePoints.display = 0;
        boreholeDisplay.minWidth = 1.0;
        boreholeDisplay.maxWidth = 3.0;
    }
    void TearDown() override {
        dxExporting = 0;
        dxEndExport();
        BoreholeTest::TearDown();
    }
};

TEST(BoreholeRectangles, EllipsesFollowTheDipOfTheView) {
    struct Case {
        double alpha;
        int w;
        RECT ellipse;
    };
    // Halves of odd sizes truncate: the extra pixel goes to the right and bottom.
    const Case cases[] = {
        {90, 21, {90, 40, 111, 61}},
        {0, 21, {90, 50, 111, 50}},
        {30, 20, {90, 45, 110, 55}},
        {-30, 8, {96, 48, 104, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        RenderView view(0, c.alpha, 1, {0, 100, 0, 75});
        const RECT r = bhGetContactEllipseRect(100, 50, c.w);
        EXPECT_EQ(r.left, c.ellipse.left);
        EXPECT_EQ(r.top, c.ellipse.top);
        EXPECT_EQ(r.right, c.ellipse.right);
        EXPECT_EQ(r.bottom, c.ellipse.bottom);
    }
    RenderView view(0, 90, 1, {0, 100, 0, 75});
    const RECT hole = bhGetBoreholeScreenRect(120, 10, 100, 80, 10);
    EXPECT_EQ(hole.left, 95);
    EXPECT_EQ(hole.right, 125);
    EXPECT_EQ(hole.top, 5);
    EXPECT_EQ(hole.bottom, 85);
}

// In an oblique view each interval's outline has 43 points and starts and
// ends at the left of the contact that carries the cap.
TEST_F(BoreholeDrawing, IntervalsAreFilledAlongA43PointOutline) {
    RenderView view(30, 30, 1, {-50, 50, -40, 40});
    hole("h", {10, 0, -10});
    view.recorder.clear();
    bhDrawBoreholes();
    ASSERT_EQ(view.recorder.polygons.size(), 2u) << "one fill per interval";
    for (const std::vector<Mpoint2>& p : view.recorder.polygons) {
        ASSERT_EQ(p.size(), 43u);
        EXPECT_EQ(p.front().x, p.back().x);
        EXPECT_EQ(p.front().y, p.back().y);
    }
    // Each interval: its cap and the end ellipse filled, and framed.
    EXPECT_EQ(view.recorder.count("ellipse"), 2);
    const BoreholeContact* top = boreholeList->contacts;
    const RECT r = bhGetContactEllipseRect(top->screenX, top->screenY, top->drawWidth);
    EXPECT_NEAR(r.bottom - r.top, 0.5 * top->drawWidth, 0.5) << "sin 30 = 0.5";
    // A frame without a fill paints the inside in the background colour.
    boreholeDisplay.fillSegments = 0;
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_EQ(view.recorder.polygons.size(), 2u);
    for (const DrawnCall& c : view.recorder.only("fill")) EXPECT_EQ(c.n, 0) << "solid, never the material's pattern";
    // Neither fill nor frame: nothing.
    boreholeDisplay.frameSegments = 0;
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_EQ(view.recorder.polygons.size(), 0u);
    EXPECT_EQ(view.recorder.count("line"), 0);
}

// Plan view shows the ellipse of each interval's cap contact; the polyline
// type draws a line between each pair of contacts in any view.
TEST_F(BoreholeDrawing, PlanEllipsesAndPolylines) {
    RenderView view(0, 90, 1, {0, 100, 0, 75});
    hole("h", {10, 5, 0}, 50, 40);
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_EQ(view.recorder.count("ellipse"), 2);
    EXPECT_EQ(view.recorder.polygons.size(), 0u);
    EXPECT_EQ(view.recorder.ellipseHeights, (std::vector<int>{view.recorder.only("ellipse")[0].n,
                                                              view.recorder.only("ellipse")[1].n}))
        << "circles from straight above";
    boreholeDisplay.displayType = 1;
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_EQ(view.recorder.count("ellipse"), 0);
    EXPECT_EQ(view.recorder.count("line"), 2);
}

// Holes are drawn from the deepest in the view up, the list keeping that
// order; widths grow with the depth of the contact in the view.
TEST_F(BoreholeDrawing, HolesGoInOrderOfTheirDepthInTheView) {
    RenderView view(0, 90, 1, {0, 100, 0, 75});
    Borehole* high = hole("high", {100, 90}, 20, 20);
    Borehole* low = hole("low", {0, -10}, 60, 20);
    std::uint8_t created = 0;
    high->contacts->material = mlGetMaterialById(7, &created);
    high->contacts->material->color = 7;
    low->contacts->material = mlGetMaterialById(8, &created);
    low->contacts->material->color = 8;
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_EQ(boreholeList, low);
    EXPECT_EQ(low->next, high);
    EXPECT_DOUBLE_EQ(low->viewDepth, -5);
    EXPECT_DOUBLE_EQ(depthMin, -10);
    EXPECT_DOUBLE_EQ(depthMax, 100);
    std::vector<int> colors;
    for (const DrawnCall& c : view.recorder.only("color"))
        if (c.n == 7 || c.n == 8) colors.push_back(c.n);
    ASSERT_FALSE(colors.empty());
    EXPECT_EQ(colors.front(), 8);
    EXPECT_EQ(colors.back(), 7);
    // Eight pixels a unit: 1 wide at the deepest contact, 3 at the highest.
    EXPECT_EQ(low->contacts->next->drawWidth, 8);
    EXPECT_EQ(high->contacts->drawWidth, 24);
    // Contacts all at one depth are all Min Width wide.
    bhDeleteAllBoreholes();
    Borehole* flat = hole("flat", {5});
    hole("flat too", {5}, 50, 50);
    bhDrawBoreholes();
    EXPECT_EQ(flat->contacts->drawWidth, 8);
}

// Equal values in the only data set sit at the start of the ramp; a hole of
// one contact draws no interval but still its samples.
TEST_F(BoreholeDrawing, EqualSampleValuesTakeTheStartOfTheRamp) {
    RenderView view(0, 90, 1, {0, 100, 0, 75});
    Borehole* b = hole("one contact", {10}, 50, 40);
    b->bottomPoint = {50, 40, 7};
    samples(b, {{5, 5, 5}}, {"v"});
    boreholeDisplay.samplePoints.display = 1;
    boreholeDisplay.samplePointsUseRamp = 1;
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_EQ(view.recorder.count("ellipse"), 0);
    EXPECT_EQ(view.recorder.count("marker"), 3);
    const std::vector<DrawnCall> ramps = view.recorder.only("ramp");
    ASSERT_EQ(ramps.size(), 3u);
    for (const DrawnCall& r : ramps) EXPECT_EQ(r.a, 0.0);
    // Different values spread over the ramp, clamped by a specified range.
    bhDeleteAllBoreholes();
    Borehole* c = hole("c", {10, 0}, 50, 40);
    samples(c, {{0, 5, 10}}, {"v"});
    boreholeDisplay.useSpecifiedRange = 1;
    boreholeDisplay.colorRangeMin = 0;
    boreholeDisplay.colorRangeMax = 5;
    view.recorder.clear();
    bhDrawBoreholes();
    std::vector<double> at;
    for (const DrawnCall& r : view.recorder.only("ramp")) at.push_back(r.a);
    // Seen from above the samples go from the bottom up.
    EXPECT_EQ(at, (std::vector<double>{1.0, 1.0, 0.0}));
}

TEST_F(BoreholeDrawing, DefaultWidthsFollowTheExtentOfTheHoles) {
    hole("one", {100, 60});
    bhComputeDefaultWidths();
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 2.0);
    EXPECT_DOUBLE_EQ(boreholeDisplay.maxWidth, 2.6);
    hole("two", {0, -1}, 300, 400);
    bhComputeDefaultWidths();
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 5.0);
    EXPECT_DOUBLE_EQ(boreholeDisplay.maxWidth, 6.5);
    // Holes on one spot give no extent: the widths stay.
    bhDeleteAllBoreholes();
    hole("a", {1, 0});
    hole("b", {3, 2});
    bhComputeDefaultWidths();
    EXPECT_DOUBLE_EQ(boreholeDisplay.minWidth, 5.0);
}

// A sample plot needs two samples at different elevations; an erase draws
// everything in the background colour.
TEST_F(BoreholeDrawing, PlotsAndErasing) {
    RenderView view(0, 0, 1, {-50, 50, -40, 40});
    view.recorder.ownCanvas();
    boreholeDisplay.samplePlotCurve.display = 1;
    Borehole* b = hole("b", {10, 0});
    samples(b, {{1}}, {"v"});
    view.recorder.clear();
    bhDrawBoreholes();
    const int withOneSample = view.recorder.count("line");
    Borehole* c = hole("c", {10, 0}, 20, 0);
    samples(c, {{1, 2, 3}}, {"v"});
    view.recorder.clear();
    bhDrawBoreholes();
    EXPECT_GT(view.recorder.count("line"), 2 * withOneSample) << "the second hole adds its plot";
    view.recorder.clear();
    bhRedrawBorehole(c, true);
    for (const DrawnCall& call : view.recorder.only("color")) EXPECT_EQ(call.n, backgroundColor);
}

TEST_F(BoreholeDrawing, ADxfExportWritesEachIntervalAsACylinder) {
    RenderView view(0, 90, 1, {0, 100, 0, 75});
    const std::string path = scratch.file("holes.dxf");
    auto faces = [&](std::vector<double> z) {
        bhDeleteAllBoreholes();
        hole("h", z, 50, 40);
        EXPECT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
        bhDrawBoreholes();
        dxEndExport();
        dxExporting = 0;
        return occurrences(readTextFile(path), "3DFACE");
    };
    const int one = faces({10, 0});
    const int two = faces({10, 0, -10});
    const int three = faces({10, 0, -10, -20});
    const int sides = three - two;
    ASSERT_GT(sides, 0);
    EXPECT_EQ(two, 2 * sides + (one - sides)) << "caps at the two ends only";
    EXPECT_EQ(faces({10, 0, 0, -10}), two) << "a segment of no length is skipped";
    EXPECT_EQ(faces({10}), 0);
}

}  // namespace
