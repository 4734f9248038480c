// The 2D charts through a recording drawing layer: the transforms, the
// clipping, the layout of the frame and the curves, symbols and bars drawn
// through it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../render/geometry/canvas_recorder.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"

namespace {

// A frame over the canvas rectangle, every side drawn, text in the toolkit
// font and lines of width 1.
PlotFrame frameOver(int left, int top, int right, int bottom) {
    PlotFrame f;
    f.left = left, f.top = top, f.right = right, f.bottom = bottom;
    // The titles and numbers share one text style; going over pointers changes the frame's own
    // styles and not copies.
    for (DisplayStyle* s : {&f.title1Style, &f.title2Style, &f.numberStyle, &f.xTitleStyle, &f.yTitleStyle})
        dpSetDisplayStyle(s, dsText, 1, 1, 0, 0);
    dpSetDisplayStyle(&f.frameStyle, dsLine, 1, 0, 1, 0);
    // Title texts, ranges, scale modes and fixedArea are left for each test to set.
    f.leftAxis = f.leftTicks = f.leftNumbers = 1;
    f.bottomAxis = f.bottomTicks = f.bottomNumbers = 1;
    return f;
}

// A fixed area 100..500 x 100..400 over the given manual ranges.
void layOutFixed(double x0, double x1, double y0, double y1, bool xLog = false, bool yLog = false) {
    PlotFrame f = frameOver(100, 100, 500, 400);
    f.fixedArea = 1;
    f.xScaleMode = f.yScaleMode = 0;
    f.xAxisMin = x0, f.xAxisMax = x1, f.yAxisMin = y0, f.yAxisMax = y1;
    f.xLog = xLog, f.yLog = yLog;
    int l, r, t, b;
    // The 0 asks for the layout alone: the transforms are set and no chart is drawn. They live in
    // global state, so later calls to plXToPixel and the drawing functions use the latest layout.
    // A failed assertion leaves only this helper, and the calling test carries on.
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &r, &t, &b), 1);
}

// Measures the height of an axis number in font 1, so a test can size a frame by how many numbers
// fit instead of relying on fixed pixels.
int numberHeight() {
    int w = 0, ascent = 0, descent = 0;
    tkMeasureTextInFont("10.00", 1, &w, &ascent, &descent);
    return ascent;
}

std::vector<std::string> texts(const CanvasRecorder& r) { return r.texts; }

bool has(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& t : v)
        if (t == s) return true;
    return false;
}

TEST(PlotState, TransformsRoundTripOnLinearAndLogarithmicAxes) {
    CanvasRecorder r(600, 500);
    layOutFixed(0, 10, 0, 30);
    // Ten units over 400 pixels are 40 pixels each, so 5 lies at 100 + 200. On the y axis 30 units
    // take 300 pixels and pixels count downward, so 15 lies at 400 - 150.
    EXPECT_DOUBLE_EQ(plXToPixel(5), 300);
    EXPECT_DOUBLE_EQ(plYToPixel(15), 250);
    double x = 0, y = 0;
    EXPECT_EQ(plPlotToWorld(300, 250, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 15);
    // A return of 1 means the pick lies outside the area, 0 that it lies inside.
    EXPECT_EQ(plPlotToWorld(50, 250, &x, &y), 1) << "a pick left of the area";
    int px = 0, py = 0;
    EXPECT_EQ(plWorldToPlot(&px, &py, 10, 0), 0) << "the area's corner is inside";
    EXPECT_EQ(px, 500);
    EXPECT_EQ(py, 400);

    // 1..1000 is three decades over 400 pixels: 10 lies a third of the way.
    layOutFixed(1, 1000, 1, 10, true, false);
    EXPECT_NEAR(plXToPixel(10), 100 + 400.0 / 3, 1e-9);
    EXPECT_EQ(plPlotToWorld(300, 250, &x, &y), 0);
    // Pixel 300 is halfway across three decades, so the value is 10 to the power 1.5, about 31.6,
    // and not the middle of the range.
    EXPECT_NEAR(x, std::pow(10.0, 1.5), 1e-9);
}

TEST(PlotState, AValueOfZeroOnALogarithmicAxisShowsTheError) {
    CanvasRecorder r(600, 500);
    layOutFixed(1, 1000, 0, 10, true, false);
    // Drops what the layout may have recorded, so the counts below cover this one call.
    r.calls.clear();
    int px = 0, py = 0;
    // Zero has no logarithm, so the result is -1, apart from the 0 and 1 that tell inside from
    // outside.
    EXPECT_EQ(plWorldToPlot(&px, &py, 0.0, 5.0), -1);
    EXPECT_EQ(r.count("clear"), 1);
    EXPECT_EQ(texts(r), (std::vector<std::string>{"Error: log of a", "negative number or zero."}));
    // A negative range end stops the layout itself.
    PlotFrame f = frameOver(0, 0, 600, 500);
    f.yLog = 1;
    f.yAxisMin = -1, f.yAxisMax = 10;
    int l, rr, t, b;
    EXPECT_EQ(plDrawPlotAxes(&f, 1, &l, &rr, &t, &b), 0);
}

TEST(PlotState, SegmentsAreCutAtTheAreaOrDropped) {
    CanvasRecorder r;
    layOutFixed(0, 10, 0, 10);
    struct Case {
        double a[2], b[2];
        int drop;
        double ca[2], cb[2];
    };
    const Case cases[] = {
        {{300, 250}, {700, 250}, 0, {300, 250}, {500, 250}},  // inside to beyond the right edge
        {{20, 150}, {60, 300}, 1, {}, {}},                    // both left of the area
        {{0, 400}, {600, 100}, 0, {100, 350}, {500, 150}},    // through the area, both ends cut
        {{300, 50}, {300, 80}, 1, {}, {}},                    // above it
        {{100, 100}, {500, 400}, 0, {100, 100}, {500, 400}},  // corner to corner, on the edges
    };
    for (const Case& c : cases) {
        // The clipping moves the end points in place, so it works on copies and the table keeps
        // its values for the messages.
        double a[2] = {c.a[0], c.a[1]}, b[2] = {c.b[0], c.b[1]};
        // Both outcodes are worked out before the call starts to move the points. In the third
        // case y falls by 1 for every 2 pixels of x, so the cut at x = 100 gives y = 350 and the
        // one at x = 500 gives y = 150.
        const int drop = plClipSegment(a, b, plGetOutcode(&a[0], &a[1]), plGetOutcode(&b[0], &b[1]));
        EXPECT_EQ(drop, c.drop) << c.a[0] << "," << c.a[1];
        // A dropped segment has no meaningful end points to compare.
        if (drop) continue;
        EXPECT_NEAR(a[0], c.ca[0], 1e-9);
        EXPECT_NEAR(a[1], c.ca[1], 1e-9);
        EXPECT_NEAR(b[0], c.cb[0], 1e-9);
        EXPECT_NEAR(b[1], c.cb[1], 1e-9);
    }
}

TEST(PlotLayout, EmptyRangesWidenAndRangesSnapOutward) {
    CanvasRecorder r;
    // Each row holds the given y range and the expected one. A single value v widens to 0..2v, or
    // 2v..0 when negative; for zero that would still be empty, so it becomes -20..20.
    const double cases[][4] = {{5, 5, 0, 10}, {-5, -5, -10, 0}, {0, 0, -20, 20}};
    for (const auto& c : cases) {
        PlotFrame f = frameOver(0, 0, 400, 300);
        f.yScaleMode = 0;
        f.xScaleMode = 0;
        f.yAxisMin = c[0], f.yAxisMax = c[1];
        int l, rr, t, b;
        ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &rr, &t, &b), 1);
        EXPECT_EQ(f.yAxisMin, c[2]) << c[0];
        EXPECT_EQ(f.yAxisMax, c[3]) << c[0];
    }
    double lo = -2.5, hi = 7.3;
    // The lower end goes down to the next multiple and the upper end up, so the range never
    // shrinks: -2.5 becomes -3 and 7.3 becomes 8.
    plSnapRangeToInterval(&lo, &hi, 1.0);
    EXPECT_DOUBLE_EQ(lo, -3);
    EXPECT_DOUBLE_EQ(hi, 8);
    lo = 2, hi = 6;
    plSnapRangeToInterval(&lo, &hi, 2.0);
    EXPECT_DOUBLE_EQ(lo, 2) << "whole multiples stay";
    EXPECT_DOUBLE_EQ(hi, 6);
    plSnapRangeToInterval(&lo, &hi, 0.0);
    EXPECT_DOUBLE_EQ(lo, 2) << "no interval, no change";
}

TEST(PlotLayout, AutomaticAxesChooseRoundIntervals) {
    CanvasRecorder r;
    // The height one axis number takes up, with 5 pixels between numbers.
    const int step = numberHeight() + 5;
    // Room for ten numbers on the y axis: interval 1 over 0..10.
    PlotFrame f = frameOver(0, 0, 400, 10 * step + step / 2);
    f.fixedArea = 1;
    f.xScaleMode = 0;
    f.yScaleMode = 1;
    f.yAxisMin = 0.3, f.yAxisMax = 9.7;
    int l, rr, t, b;
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &rr, &t, &b), 1);
    // The interval is chosen first and the range then snapped outward to it: 0.3..9.7 with
    // interval 1 becomes 0..10, written back into the frame.
    EXPECT_DOUBLE_EQ(f.yTickInterval, 1.0);
    EXPECT_DOUBLE_EQ(f.yAxisMin, 0.0);
    EXPECT_DOUBLE_EQ(f.yAxisMax, 10.0);
    EXPECT_DOUBLE_EQ(plState.yAxisMax, 10.0) << "the state follows the widened range";
    // The top value falls exactly on the top of the area, which holds only if the transforms use
    // the widened range and not 9.7.
    EXPECT_DOUBLE_EQ(plYToPixel(10.0), t);

    // Room for one number only: one interval over the whole axis.
    f = frameOver(0, 0, 400, step + step / 2);
    f.fixedArea = 1;
    f.xScaleMode = 0;
    f.yScaleMode = 1;
    f.yAxisMin = 0.3, f.yAxisMax = 9.7;
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &rr, &t, &b), 1);
    // The exact interval depends on the rounding, so the test asks only that it spans the whole
    // axis.
    EXPECT_DOUBLE_EQ(f.yTickInterval, f.yAxisMax - f.yAxisMin);
}

TEST(PlotLayout, ALogarithmicAxisRunsOverWholeDecades) {
    CanvasRecorder r(600, 500);
    PlotFrame f = frameOver(0, 0, 600, 500);
    f.xScaleMode = 0;
    f.yScaleMode = 1;
    f.yLog = 1;
    f.yAxisMin = 2, f.yAxisMax = 500;
    int l, rr, t, b;
    ASSERT_EQ(plDrawPlotAxes(&f, 1, &l, &rr, &t, &b), 1);
    EXPECT_DOUBLE_EQ(f.yAxisMin, 1);
    EXPECT_DOUBLE_EQ(f.yAxisMax, 1000);
    // On a logarithmic axis the frame keeps the values while the state keeps their logarithms: 1
    // and 1000 here against 0 and 3.
    EXPECT_DOUBLE_EQ(plState.yAxisMin, 0);
    EXPECT_DOUBLE_EQ(plState.yAxisMax, 3);
    const std::vector<std::string> drawn = texts(r);
    for (const char* n : {"1", "10", "100", "1000"}) EXPECT_TRUE(has(drawn, n)) << n;
    EXPECT_FALSE(has(drawn, "2")) << "numbers only at the decades";
}

TEST(PlotLayout, DrawingLaysOutTheSameAreaAndWritesTheTitles) {
    CanvasRecorder r(600, 500);
    PlotFrame f = frameOver(0, 0, 600, 500);
    std::strcpy(f.title1, "Histogram");
    std::strcpy(f.yTitle, "Freq");
    f.xAxisMin = 0, f.xAxisMax = 10, f.yAxisMin = 0, f.yAxisMax = 7;
    // Copied before the first layout, because a layout writes the ranges it settles on back into
    // its frame and the second call must start from the same input.
    PlotFrame g = f;
    int a[4], b[4];
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &a[0], &a[1], &a[2], &a[3]), 1);
    // The measuring call writes nothing, so a caller can learn the area before it draws.
    EXPECT_EQ(r.count("text"), 0);
    ASSERT_EQ(plDrawPlotAxes(&g, 1, &b[0], &b[1], &b[2], &b[3]), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
    const std::vector<std::string> drawn = texts(r);
    EXPECT_TRUE(has(drawn, "Histogram"));
    // The y title stands one character a line.
    for (const char* c : {"F", "r", "e", "q"}) EXPECT_TRUE(has(drawn, c)) << c;
    // The area is smaller than the frame on both sides: the numbers and the y title need room at
    // the left.
    EXPECT_GT(a[0], 0);
    EXPECT_LT(a[1], 600);
}

TEST(PlotLayout, AZeroIntervalDrawsNoTicksInsteadOfLoopingForever) {
    CanvasRecorder r;
    PlotFrame f = frameOver(0, 0, 400, 300);
    // Manual scales take the intervals as given, so the bad values reach the tick loops.
    f.xScaleMode = f.yScaleMode = 0;
    f.xTickInterval = 0.0;
    // A step of NaN fails every comparison and a step of 0 never moves on, so each axis tests one
    // way a tick loop could go wrong.
    f.yTickInterval = std::nan("");
    int l, rr, t, b;
    ASSERT_EQ(plDrawPlotAxes(&f, 1, &l, &rr, &t, &b), 1);
    EXPECT_EQ(r.count("text"), 0);
}

TEST(PlotDraw, CurvesBreakAtMissingValuesAndAreClipped) {
    CanvasRecorder r;
    layOutFixed(0, 10, 0, 10);
    const double x[] = {1, 2, 3, 4, 5, 6, 7};
    const double y[] = {1, 2, plNoData, 4, 5, plNoData, plNoData};
    r.calls.clear();
    plDrawPlotCurve(x, y, 7, 3, 0, 1);
    // 1-2, then 4-5: no segment crosses a missing value.
    EXPECT_EQ(r.count("line"), 2);
    // The pen is lifted and set down once for each unbroken run.
    EXPECT_EQ(r.count("move"), 2);

    // The second segment leaves the area at the right edge; the third lies
    // above it.
    const double cx[] = {5, 9, 15, 16};
    const double cy[] = {5, 5, 5, 20};
    r.calls.clear();
    plDrawPlotCurve(cx, cy, 4, 3, 0, 1);
    const std::vector<CanvasCall> lines = r.only("line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1].a, 500) << "cut at the area's right edge";

    // On a logarithmic y axis a value of 0 gives the error, not the chart.
    layOutFixed(0, 10, 1, 100, false, true);
    // Only the first three x values are used. The segment from 1 to 10 is drawn before the zero is
    // reached, which explains the single line next to the clear.
    const double ly[] = {1, 10, 0};
    r.calls.clear();
    plDrawPlotCurve(x, ly, 3, 3, 0, 1);
    EXPECT_EQ(r.count("clear"), 1);
    EXPECT_EQ(r.count("line"), 1);
}

TEST(PlotDraw, ObservationReferenceLines) {
    CanvasRecorder r;
    PlotFrame f = frameOver(100, 100, 500, 400);
    f.fixedArea = 1;
    f.xScaleMode = f.yScaleMode = 0;
    f.xAxisMin = 0, f.xAxisMax = 10, f.yAxisMin = 2, f.yAxisMax = 12;
    int l, rr, t, b;
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &rr, &t, &b), 1);
    struct Case {
        int kind;
        double x0, y0, x1, y1;  // in values; no line when x0 > x1
    };
    // Kind 0 is the 1:1 line over the values both axes share: x covers 0..10 and y 2..12, so it
    // runs from 2 to 10. Kinds 1 and 3 give a level line at zero, and kinds 4 and 6 give none,
    // marked by x0 = 1 above x1 = 0.
    const Case cases[] = {{0, 2, 2, 10, 10}, {1, 0, 0, 10, 0}, {3, 0, 0, 10, 0}, {4, 1, 0, 0, 0}, {6, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        r.calls.clear();
        plDrawObservationReferenceLine(c.kind, f);
        const auto moves = r.only("move"), lines = r.only("line");
        if (c.x0 > c.x1) {
            EXPECT_TRUE(lines.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.kind;
        EXPECT_DOUBLE_EQ(moves[0].a, plXToPixel(c.x0)) << c.kind;
        EXPECT_DOUBLE_EQ(moves[0].b, plYToPixel(c.y0)) << c.kind;
        EXPECT_DOUBLE_EQ(lines[0].a, plXToPixel(c.x1)) << c.kind;
        EXPECT_DOUBLE_EQ(lines[0].b, plYToPixel(c.y1)) << c.kind;
        EXPECT_EQ(r.only("color").at(0).n, 1);
    }
    // Ranges that share nothing: no 1:1 line.
    f.yAxisMin = 20, f.yAxisMax = 30;
    r.calls.clear();
    // The frame is passed without a new layout: the shared range is worked out from the frame's
    // own ranges, and 0..10 and 20..30 have no value in common.
    plDrawObservationReferenceLine(0, f);
    EXPECT_EQ(r.count("line"), 0);
}

TEST(PlotDraw, SymbolsOnlyStrictlyInsideTheArea) {
    CanvasRecorder r;
    layOutFixed(0, 10, 0, 10);
    const double x[] = {0, 5, 10, 5, 5};
    const double y[] = {5, 5, 5, plNoData, 0};
    const int colours[] = {11, 12, 13, 14, 15};
    r.calls.clear();
    plDrawPlotColoredSymbols(x, y, 5, colours, 1, 4);
    const std::vector<CanvasCall> set = r.only("color");
    // Stricter than plWorldToPlot, which counts a point on the corner as inside. The colour is set
    // once for each symbol drawn, so the one entry shows that only the point at (5, 5) got
    // through.
    ASSERT_EQ(set.size(), 1u) << "the left and right edges, the bottom edge and a missing value are skipped";
    EXPECT_EQ(set[0].n, 12);
}

TEST(PlotDraw, BarsOfHeightZeroOrLessAreLeftOut) {
    CanvasRecorder r;
    layOutFixed(0, 3, 0, 10);
    const double heights[] = {3, 0, -1};
    // Bars need one edge more than there are heights: bar k stands between edges k and k + 1.
    const double edges[] = {0, 1, 2, 3};
    DisplayStyle outline;
    dpSetDisplayStyle(&outline, dsLine, 1, 0, 1, 0);
    outline.display = 1;
    r.calls.clear();
    plDrawPlotBars(heights, 3, edges, outline, 1, 9, 0);
    const std::vector<CanvasCall> rects = r.only("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_DOUBLE_EQ(rects[0].a, 100);   // x of edge 0
    EXPECT_DOUBLE_EQ(rects[0].c, 133);   // width to edge 1 (400 / 3, rounded)
    EXPECT_EQ(rects[0].n, 90);           // height 3 of 10 over 300 pixels
    // The base is left out, since the bar stands on the axis.
    EXPECT_EQ(r.count("line"), 3) << "up, across and down";
    outline.display = 0;
    r.calls.clear();
    // With the outline hidden and the flag after it at 0, even the bar of height 3 leaves no mark.
    plDrawPlotBars(heights, 3, edges, outline, 0, 9, 0);
    EXPECT_EQ(r.count("rect") + r.count("line"), 0);
}

}  // namespace
