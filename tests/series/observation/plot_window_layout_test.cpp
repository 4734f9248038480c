// The plot window's layout and axis ranges: legends above their plots,
// equal heights for the plots, no negative height in a window too small;
// ranges from the curves with their margins and the rules of each kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "../../render/geometry/canvas_recorder.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/plot/plot.h"
#include "ui/series/observation/plot_window_layout.h"
#include "toolkit/controls/controls.h"

namespace plot_window_layout_test {
namespace {

// Works without a window or a coverage: the plots are made by hand, and the layout, scaling and
// drawing functions are called directly on them.
class PlotWindowLayout : public ::testing::Test {
protected:
    // The two legend switches are globals that take height from the plots, so they are cleared
    // before a test and again after it.
    void SetUp() override {
        obResetPlots();
        obShowObjectLegend = obShowCurveLegend = 0;
    }
    void TearDown() override {
        obDeleteAllPlots();
        obShowObjectLegend = obShowCurveLegend = 0;
    }
    // The plot is displayed from the start, since the layout gives room to displayed plots alone.
    // The list keeps it, and the returned pointer is good until obDeleteAllPlots.
    ObservationPlot* plot(int kind) {
        auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
        obiInitPlot(p, obPlotCount + 1);
        p->kind = kind;
        p->displayed = 1;
        ObservationPlot** link = &obPlotList;
        while (*link) link = &(*link)->next;
        *link = p;
        ++obPlotCount;
        return p;
    }
    // The curve goes in at the head of the list, so right after the call p->curves is the new one.
    // It has ranges but no points; tests that draw it add the count and the coordinates
    // themselves.
    static void addCurve(ObservationPlot* p, double xMin, double xMax, double yMin, double yMax) {
        auto* c = static_cast<ObsPlotCurve*>(std::malloc(sizeof(ObsPlotCurve)));
        obInitPlotCurve(c);
        c->xMin = xMin, c->xMax = xMax, c->yMin = yMin, c->yMax = yMax;
        c->next = p->curves;
        p->curves = c;
    }
};

// The arguments are the window's width and height, the width of a character, the number of names
// in the object legend and the length of the longest. The result is the number of displayed plots.
TEST_F(PlotWindowLayout, PlotsShareTheHeightLeftByTheLegends) {
    ObservationPlot* a = plot(opkComputedVsObserved);
    ObservationPlot* b = plot(opkErrorVsSimulation);
    b->errorLegend = 1;
    // A hidden plot takes no share of the height and is not counted.
    plot(opkTimeSeries)->displayed = 0;
    EXPECT_EQ(obiLayoutPlots(400, 420, 7, 0, 1), 2);
    // One legend strip of 20 pixels comes off before the height is shared: (420 - 20) / 2 = 200.
    // So the first plot has 0 to 200, the strip 200 to 220 and the second plot 220 to 420.
    const int h = (420 - 20) / 2;
    EXPECT_EQ(a->frame.top, 0);
    EXPECT_EQ(a->frame.bottom, h);
    EXPECT_EQ(b->frame.top, h + 20) << "its legend strip lies above it";
    EXPECT_EQ(b->frame.bottom, 2 * h + 20);
    EXPECT_EQ(a->frame.right, 400);

    // The object legend on top: 5 names of 10 characters of 7 pixels in
    // columns of (10 + 2) 7 + 20 = 104 pixels: 3 columns, 2 rows.
    obShowObjectLegend = 1;
    obiLayoutPlots(400, 420, 7, 5, 10);
    // Three columns take 312 of the 400 pixels, and a fourth would need 416. Five names in three
    // columns make two rows of 20 pixels, so the first plot starts at 40.
    EXPECT_EQ(obLegendColumns, 3);
    EXPECT_EQ(a->frame.top, 40);

    // Too small for its legends: no height, never a negative one.
    obiLayoutPlots(400, 30, 7, 5, 10);
    EXPECT_EQ(a->frame.bottom, a->frame.top);
    EXPECT_GE(b->frame.bottom, b->frame.top);

    for (ObservationPlot* p = obPlotList; p; p = p->next) p->displayed = 0;
    EXPECT_EQ(obiLayoutPlots(400, 420, 7, 0, 1), 0);
}

// The table gives each axis before its margins; the loop below adds the margins and the rules of
// the kind, and compares the result with what obAutoScalePlots stored in the frame.
TEST_F(PlotWindowLayout, RangesFollowEachKindsRules) {
    struct Case {
        int kind;
        double xMin, xMax, yMin, yMax;        // the curve's ranges
        double axMin, axMax, ayMin, ayMax;   // each axis before its margins
        bool margins;
    };
    // A range of no width is widened by 1 on both sides, 5 to 4..6. The error plot's x axis runs
    // from 0 to one past the last data set, and its y axis is stretched to include 0. The last
    // row's reversed limits stand for a curve without data and give -10..10.
    const Case cases[] = {
        {opkComputedVsObserved, 5, 5, 5, 5, 4, 6, 4, 6, true},       // one point 5/5
        {opkComputedVsObserved, 1, 3, 2, 8, 1, 3, 2, 8, true},       // then one range on both axes
        {opkResidualVsObserved, 1, 3, 2, 8, 1, 3, 2, 8, true},       // positive residuals: from 0
        {opkErrorVsSimulation, 1, 3, -2, -1, 0, 4, -2, 0, false},    // three data sets: x 0..4
        {opkTimeSeries, 1e37, -1e37, 1e37, -1e37, -10, 10, -10, 10, true},  // no data
    };
    for (const Case& c : cases) {
        // Scaling goes over the whole plot list, so a case starts with its own plot alone.
        obDeleteAllPlots();
        ObservationPlot* p = plot(c.kind);
        addCurve(p, c.xMin, c.xMax, c.yMin, c.yMax);
        obAutoScalePlots();
        // The upper margin is taken from the range already lowered at the bottom, so the two
        // differ slightly: 4..6 becomes 3.9 and 6 + 0.05 * 2.1 = 6.105. An expectation with equal
        // margins would fail.
        auto margin = [&](double lo, double hi, double* mlo, double* mhi) {
            *mlo = lo, *mhi = hi;
            if (!c.margins) return;
            *mlo = lo - 0.05 * (hi - lo);
            *mhi = hi + 0.05 * (hi - *mlo);
        };
        double xl, xh, yl, yh;
        margin(c.axMin, c.axMax, &xl, &xh);
        margin(c.ayMin, c.ayMax, &yl, &yh);
        if (c.kind == opkErrorVsSimulation) xl = c.axMin, xh = c.axMax;
        // Computed against observed has one range for both axes, so that equal values lie on the
        // diagonal. In the second case x gives 0.9..3.105 and y gives 1.7..8.315, and both axes
        // become 0.9..8.315.
        if (c.kind == opkComputedVsObserved) {
            double lo = std::min(xl, yl), hi = std::max(xh, yh);
            xl = yl = lo, xh = yh = hi;
        }
        EXPECT_DOUBLE_EQ(p->frame.xAxisMin, xl) << c.kind;
        EXPECT_DOUBLE_EQ(p->frame.xAxisMax, xh) << c.kind;
        // The residual axis starts at exactly 0, without a margin. Its upper end still comes from
        // the data's own range 2..8, which gives 8.315.
        EXPECT_DOUBLE_EQ(p->frame.yAxisMin, c.kind == opkResidualVsObserved ? 0.0 : yl) << c.kind;
        EXPECT_DOUBLE_EQ(p->frame.yAxisMax, yh) << c.kind;
        if (c.kind == opkErrorVsSimulation) {
            // With the axis at 0..4, an interval of 1 puts the ticks on the whole numbers, where
            // the data sets lie.
            EXPECT_EQ(p->frame.xScaleMode, 0);
            EXPECT_EQ(p->frame.xTickInterval, 1.0);
        }
    }
}

TEST_F(PlotWindowLayout, TheSummaryTextAndTheTargetBands) {
    CanvasRecorder rec(600, 400);
    rec.recordSymbols();
    ObservationPlot* summary = plot(opkErrorSummary);
    // No layout runs in this test, so the frame is set by hand.
    summary->frame.left = 0, summary->frame.right = 600, summary->frame.top = 0, summary->frame.bottom = 400;
    obDrawErrorSummary(summary);
    auto has = [&](const std::string& t) { return std::find(rec.texts.begin(), rec.texts.end(), t) != rec.texts.end(); };
    EXPECT_TRUE(has("Data set name:  "));
    EXPECT_TRUE(has("none")) << "no coverage: no data set";
    EXPECT_TRUE(has(" ")) << "no summary curve";
    // A summary's curve carries the statistics in x alone, three of them; y is not filled.
    addCurve(summary, 0, 0, 0, 0);
    ObsPlotCurve* c = summary->curves;
    c->count = 3;
    c->x = static_cast<double*>(std::malloc(3 * sizeof(double)));
    // -0.125 lies exactly between two values of two decimals, so either rounding is accepted.
    // kObNoStatistic has to come out as question marks and not as a number.
    c->x[0] = -0.125, c->x[1] = kObNoStatistic, c->x[2] = 2.0;
    // Cleared so that the checks below see the texts of the second drawing alone.
    rec.texts.clear();
    obDrawErrorSummary(summary);
    EXPECT_TRUE(has("-0.12") || has("-0.13"));
    EXPECT_TRUE(has("???"));
    EXPECT_TRUE(has("2.00"));

    // A band: one filled polygon through the transformed points.
    ObservationPlot* series = plot(opkTimeSeries);
    PlotFrame& f = series->frame;
    f.left = 0, f.right = 600, f.top = 0, f.bottom = 400;
    f.xScaleMode = f.yScaleMode = 0;
    f.xAxisMin = 0, f.xAxisMax = 10, f.yAxisMin = 0, f.yAxisMax = 10;
    int l, r, t, b;
    // Besides drawing the axes, this sets the transform that plWorldToPlot uses, so it has to
    // succeed before a band is drawn or a point converted.
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &r, &t, &b), 1);
    addCurve(series, 0, 0, 0, 0);
    ObsPlotCurve* band = series->curves;
    std::snprintf(band->name, sizeof band->name, "target");
    band->count = 4;
    band->x = static_cast<double*>(std::malloc(4 * sizeof(double)));
    band->y = static_cast<double*>(std::malloc(4 * sizeof(double)));
    // The points go round the band: along the upper edge from (1, 3) to (5, 4), then back along
    // the lower one from (5, 2) to (1, 1). In another order the outline would cross itself.
    const double bx[4] = {1, 5, 5, 1}, by[4] = {3, 4, 2, 1};
    for (int k = 0; k < 4; ++k) band->x[k] = bx[k], band->y[k] = by[k];
    // Forgets the calls made for the axes, so the one polygon counted below is the band.
    rec.calls.clear();
    obDrawTargetBands(series);
    const auto polygons = rec.only("polygon");
    ASSERT_EQ(polygons.size(), 1u);
    for (int k = 0; k < 4; ++k) {
        int px, py;
        plWorldToPlot(&px, &py, bx[k], by[k]);
        EXPECT_EQ(polygons[0].points[k].x, px);
        EXPECT_EQ(polygons[0].points[k].y, py);
    }
    EXPECT_EQ(rec.only("color").back().n, 14);
}

// The summary's rows never overlap: each is a text line below the last and
// inside the box (40 pixels in from the plot's top and bottom). A low plot
// shows fewer rows, the statistics last to go, and one too low none.
TEST_F(PlotWindowLayout, SummaryRowsThatDoNotFitAreLeftOut) {
    int width = 0, ascent = 0, descent = 0;
    // The row height is measured, not assumed, because it depends on the font; the heights of the
    // cases and the checks are built on it.
    tkMeasureTextInFont("Mg", 2, &width, &ascent, &descent);
    const int line = ascent + descent;
    ASSERT_GT(line, 0);
    const char* const labels[5] = {"Data set name:  ", "Observed parameter:  ", "Mean error:  ", "Mean abs. error:  ",
                                   "Root mean sq. error:  "};
    // The box is the height less 80. Four lines of room hold just the three statistics, and one
    // line's room holds nothing. At 110 the 30 pixels left may or may not hold a row, depending on
    // the font, so only the fit is checked. At 60 the box ends above its start.
    const struct {
        int height;
        bool exact;  // the rows are these (else only those shown must fit)
        std::vector<std::string> rows;
    } cases[] = {
        {400, true, {labels[0], labels[1], labels[2], labels[3], labels[4]}},
        {80 + 4 * line, true, {labels[2], labels[3], labels[4]}},
        {110, false, {}},
        {80 + line, true, {}},
        {60, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        CanvasRecorder rec(600, c.height);
        ObservationPlot* summary = plot(opkErrorSummary);
        summary->frame.left = 0, summary->frame.right = 600, summary->frame.top = 0, summary->frame.bottom = c.height;
        obDrawErrorSummary(summary);
        std::vector<std::string> rows;
        std::vector<int> baselines;
        // Two counters: k goes over all calls, t over the texts alone. t has to advance for every
        // text call, also for the values skipped below, or the texts and their positions would no
        // longer match.
        for (std::size_t k = 0, t = 0; k < rec.calls.size(); ++k) {
            if (rec.calls[k].op != "text") continue;
            const std::string& text = rec.texts[t++];
            // Keeps the labels, one for each row; the values beside them would count as rows of
            // their own.
            if (std::find(std::begin(labels), std::end(labels), text) == std::end(labels)) continue;
            rows.push_back(text);
            baselines.push_back(static_cast<int>(rec.calls[k].b));
        }
        if (c.exact) {
            EXPECT_EQ(rows, c.rows);
        }
        const int top = 40, bottom = c.height - 40;
        for (std::size_t k = 0; k < baselines.size(); ++k) {
            // The recorded position is the baseline, so the ascent reaches up from it and the
            // descent down, and both have to stay in the box.
            EXPECT_GE(baselines[k] - ascent, top) << rows[k];
            EXPECT_LE(baselines[k] + descent, bottom) << rows[k];
            if (k > 0) {
                // y grows downwards, so a later row has the larger baseline.
                EXPECT_GE(baselines[k] - baselines[k - 1], line) << rows[k - 1] << " / " << rows[k];
            }
        }
        obDeleteAllPlots();
    }
}

// The curves differ in name and first value alone, and the name decides which of the global styles
// is used.
TEST_F(PlotWindowLayout, StatisticCurvesTakeTheirStylesAndSkipMissingOnes) {
    CanvasRecorder rec(600, 400);
    rec.recordSymbols();
    ObservationPlot* errors = plot(opkErrorVsTimeStep);
    PlotFrame& f = errors->frame;
    f.left = 0, f.right = 600, f.top = 0, f.bottom = 400;
    f.xScaleMode = f.yScaleMode = 0;
    f.xAxisMin = 0, f.xAxisMax = 10, f.yAxisMin = -5, f.yAxisMax = 5;
    int l, r, t, b;
    // Sets the transform through which the curve's points are drawn.
    ASSERT_EQ(plDrawPlotAxes(&f, 0, &l, &r, &t, &b), 1);
    struct Case {
        const char* name;
        double first;
        const DisplayStyle* line;
        const DisplayStyle* symbol;
    };
    const Case cases[] = {{"mean error", 1.0, &obMeanErrorLine, &obMeanErrorSymbol},
                          {"root mean squared", 2.0, &obRootMeanSquaredErrorLine, &obRootMeanSquaredErrorSymbol},
                          {"mean absolute error", kObNoStatistic, nullptr, nullptr}};
    for (const Case& k : cases) {
        // Takes away the case before's curve, so the counts below belong to one curve.
        obFreePlotCurves(errors);
        addCurve(errors, 0, 0, 0, 0);
        ObsPlotCurve* c = errors->curves;
        std::snprintf(c->name, sizeof c->name, "%s", k.name);
        c->count = 2;
        c->x = static_cast<double*>(std::malloc(2 * sizeof(double)));
        c->y = static_cast<double*>(std::malloc(2 * sizeof(double)));
        // Two points, at x 2 and 4. In the last case the first y is missing, which leaves one
        // point and so no segment.
        c->x[0] = 2, c->x[1] = 4, c->y[0] = k.first, c->y[1] = 1;
        rec.calls.clear();
        obDrawPlotCurves(errors);
        // A null style marks the case with the missing statistic: no line may be drawn, and there
        // are no colours to compare.
        if (!k.line) {
            EXPECT_EQ(rec.count("line"), 0) << k.name;
            continue;
        }
        ASSERT_GE(rec.count("color"), 2) << k.name;
        // The line's colour is set first and the symbols' last, so the symbols lie over the line.
        EXPECT_EQ(rec.only("color")[0].n, k.line->color) << k.name;
        EXPECT_EQ(rec.only("color").back().n, k.symbol->color) << k.name;
        // Drawing also writes the style's shape into the curve itself, not just onto the canvas.
        EXPECT_EQ(c->symbol, k.symbol->u.symbol.shape) << k.name;
        EXPECT_EQ(rec.count("line"), 1) << k.name;
    }
}

}  // namespace
}  // namespace plot_window_layout_test
