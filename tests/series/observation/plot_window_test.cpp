// The observation plot window on a real window: the message when nothing is
// displayed, a click that marks the symbol of a computed against observed
// point and selects the point behind it, a double click on a time series
// that opens the Plot Symbols dialog, and the window's closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../map/coverage/map_fixture.h"
#include "mesh_cleanup.h"
#include "data/common/module_codes.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/mesh/mesh.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/heap.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/series/observation/observation_connect.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/observation_window.h"
#include "ui/series/plot/plot.h"
#include "ui/series/plot_window.h"
#include "render/view/view.h"

namespace plot_window_test {
namespace {

// The plot window, and the Plot Symbols dialog that a double click on a time series opens.
constexpr int kWindow = 138, kSymbols = 280;

// Puts an observation coverage, a mesh with uniform data sets and a real window together. Points
// and plots can be made before the run; the mesh and its data sets have to be made inside it, and
// before the window is opened.
class PlotWindow : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        obConnectObservations();
        obResetPlots();
        obShowObjectLegend = obShowCurveLegend = 0;
        Coverage* c = cov();
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
        obiAddMeasurementType(c, "head", 0);
        c->observationSettings->objectKind = 0;
        c->observationSettings->useSelectedDataSet = 1;
        // Globals that the click test sets and that a hit on a symbol changes too, so they are put
        // back in TearDown.
        savedModule_ = currentModule;
        savedTool_ = currentTool;
    }
    // The window goes first, because it draws the plots, and the plots go before the coverage they
    // point at. Closing it here also serves the tests that leave it open.
    void TearDown() override {
        obClosePlotWindow();
        obDeleteAllPlots();
        obShowObjectLegend = obShowCurveLegend = 0;
        obtest::free2DMesh();
        currentModule = savedModule_;
        currentTool = savedTool_;
        MapTest::TearDown();
    }
    // The program's start forgets the 2D mesh: it is made inside the run.
    static void buildMesh() { obtest::build2DMeshGrid(1, 1, 10.0); }
    // Every node holds values[t] in step t (times 0, 10, 20, ...).
    DataSet* uniform(const char* name, const std::vector<float>& values) {
        std::vector<StepSpec> steps;
        for (std::size_t t = 0; t < values.size(); ++t)
            steps.push_back({double(t) * 10.0, std::vector<float>(4, values[t]), {}});
        DataSet* d = makeDataSet(&me2DMesh.nodes.scalarDataSets, name, steps, 0, dok2DMesh);
        ObservationSettings& s = *cov()->observationSettings;
        s.dataSet = d;
        s.useSelectedDataSet = 1;
        // The refresh comes before the loop, which needs its count. Every data set is then
        // switched on, so the plots do not depend on the default flags.
        obiRefreshDataSetSelection(cov());
        for (int k = 0; k < s.dataSetCount; ++k) s.dataSetShown[k] = 1;
        return d;
    }
    // Makes a point with one measurement, to match the coverage's one type. The point is returned
    // so that a test can select it, colour it or switch its measurement off.
    FeaturePoint* observed(double x, double y, double value, const char* name) {
        FeaturePoint* p = node(x, y, 'p');
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        obResizeMeasurements(p->nodeData->atts.observation, 1);
        std::snprintf(p->nodeData->atts.observation->name, 255, "%s", name);
        // The reference is taken after the resize, which is what makes element 0 exist.
        ObservationMeasurement& m = p->nodeData->atts.observation->measurements[0];
        m.observed = 1;
        m.value = value;
        return p;
    }
    // Appends a displayed plot of the coverage; a test that wants it hidden clears the flag
    // itself.
    ObservationPlot* plot(int kind) {
        auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
        obiInitPlot(p, obPlotCount + 1);
        p->kind = kind;
        p->coverage = cov();
        p->displayed = 1;
        ObservationPlot** link = &obPlotList;
        while (*link) link = &(*link)->next;
        *link = p;
        ++obPlotCount;
        return p;
    }
    // The window's pixels in the palette colour.
    static int pixelsOf(int entry) {
        double r = 0, g = 0, b = 0;
        drGetPaletteColor(entry, &r, &g, &b);
        // The palette gives parts of 1, the image 8 bits a channel. Adding 0.5 rounds to the
        // nearest value, so 0.5 becomes 128 and not 127. The top byte of a pixel is masked off
        // below, as it is no part of the colour.
        const std::uint32_t want = (static_cast<std::uint32_t>(r * 255 + 0.5) << 16) |
                                   (static_cast<std::uint32_t>(g * 255 + 0.5) << 8) |
                                   static_cast<std::uint32_t>(b * 255 + 0.5);
        const platform::Surface s = zuvtest::image(tkGetWindowHandle(kWindow));
        int n = 0;
        for (std::uint32_t p : s.pixels) n += (p & 0xFFFFFF) == want;
        return n;
    }
    // The plot pixel of a curve point after the plot's frame was laid out.
    static POINT pixelOf(ObservationPlot* p, double x, double y) {
        int l = 0, r = 0, t = 0, b = 0;
        plDrawPlotAxes(&p->frame, 0, &l, &r, &t, &b);
        int px = 0, py = 0;
        plWorldToPlot(&px, &py, x, y);
        return POINT{px, py};
    }

    // The window's pixel at (x, y) is in the palette colour.
    static bool pixelIs(int x, int y, int entry) {
        double r = 0, g = 0, b = 0;
        drGetPaletteColor(entry, &r, &g, &b);
        const std::uint32_t want = (static_cast<std::uint32_t>(r * 255 + 0.5) << 16) |
                                   (static_cast<std::uint32_t>(g * 255 + 0.5) << 8) |
                                   static_cast<std::uint32_t>(b * 255 + 0.5);
        return (zuvtest::canvasPixel(kWindow, -1, x, y) & 0xFFFFFF) == want;
    }

    zuvtest::DataSetScratch scratch_;
    int savedModule_ = 0, savedTool_ = 0;
};

// The point is selected and the object legend switched on, so there would be something to show in
// the legend; only the lack of a displayed plot keeps it away.
TEST_F(PlotWindow, WithoutADisplayedPlotOnlyTheMessageIsDrawn) {
    observed(5, 5, 5.0, "w1")->selected = 1;
    plot(opkComputedVsObserved)->displayed = 0;
    obShowObjectLegend = 1;
    // The start values fail their checks: if the window does not open, the assertion leaves just
    // the lambda and the test goes on below.
    int message = 0, legend = -1;
    zuvtest::runInToolkit([&] {
        obOpenPlotWindow();
        ASSERT_TRUE(tkIsWindowShown(kWindow));
        EXPECT_EQ(obPlotWindowShown, 1);
        zuvtest::pumpUntilIdle();
        obDisplayAllPlots();
        message = pixelsOf(9);
        // The object legend's square would show the point's colour (1 is
        // also the message's other colour, so 12 is given to the point).
        cov()->points.head->nodeData->atts.observation->colorIndex = 12;
        obDisplayAllPlots();
        legend = pixelsOf(12);
        obClosePlotWindow();
    });
    EXPECT_GT(message, 0) << "the first line in colour 9";
    EXPECT_EQ(legend, 0) << "no legend, not even the object legend";
    EXPECT_EQ(obPlotWindowShown, 0);
    EXPECT_FALSE(tkIsWindowShown(kWindow));
}

// The object legend's square in the point's colour at the top left, and an
// error plot's legend strip above it with the mean error's line.
TEST_F(PlotWindow, LegendsStandAboveTheirPlots) {
    FeaturePoint* w1 = observed(5, 5, 5.0, "w1");
    ObservationPlot* p = plot(opkErrorVsSimulation);
    p->errorLegend = 1;
    p->meanError = 1;
    // With one statistic shown, the strip holds a single line at a known height.
    p->meanAbsoluteError = p->rootMeanSquaredError = 0;
    obShowObjectLegend = 1;
    w1->nodeData->atts.observation->colorIndex = 12;
    // The style is a global shared by all error plots, so it is put back after the run. The colour
    // and the width of 3 make the line easy to find by one pixel.
    const DisplayStyle savedLine = obMeanErrorLine;
    obMeanErrorLine.color = 4;
    obMeanErrorLine.u.line.width = 3;
    bool square = false, line = false, below = false, noHeight = false;
    int top = -1;
    zuvtest::runInToolkit([&] {
        buildMesh();
        uniform("heads", {5.0f});
        w1->selected = 1;
        obOpenPlotWindow();
        obDisplayAllPlots();
        top = p->frame.top;
        // (10, 10) is the middle of the object legend's first row, which is 20 pixels high.
        square = pixelIs(10, 10, 12);
        // The strip lies at 20 to 40 and the plot starts at 40, so 10 pixels above the plot is the
        // strip's middle, at 30. The same place 10 pixels inside the plot must not have the
        // colour.
        line = pixelIs(8, top - 10, 4);
        below = pixelIs(8, top + 10, 4);
        // Too small for its legends: the plot gets no height and no frame.
        tkMoveSizeWindow(kWindow, 0, 0, 300, 50);
        zuvtest::pumpUntilIdle();
        obDisplayAllPlots();
        noHeight = p->frame.bottom == p->frame.top;
        obClosePlotWindow();
    });
    EXPECT_TRUE(noHeight);
    obMeanErrorLine = savedLine;
    EXPECT_EQ(top, 20 + 20) << "one row of object legend, one legend strip";
    EXPECT_TRUE(square);
    EXPECT_TRUE(line) << "the legend's line 10 pixels above the plot";
    EXPECT_FALSE(below);
}

// Reach is tested for each axis by itself: 7 pixels hit and 8 miss, and (-7, 7) hits although it
// is almost 10 pixels away in a straight line.
TEST_F(PlotWindow, AClickSevenPixelsFromASymbolMarksItAndSelectsItsPoint) {
    FeaturePoint* other = observed(2, 2, 3.0, "w0");
    observed(5, 5, 5.0, "w1");
    // With its measurement off, w0 has no symbol to click, but it is still there to be selected by
    // mistake.
    other->nodeData->atts.observation->measurements[0].observed = 0;
    ObservationPlot* p = plot(opkComputedVsObserved);
    currentModule = MODULE_MAP;
    currentTool = 0;
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{7, 0, true}, {0, -7, true}, {8, 0, false}, {0, 8, false}, {-7, 7, true}};
    std::vector<int> marked, selected;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    zuvtest::runInToolkit([&] {
        // The point's selection marker is drawn through the view.
        const bool borrowMatrices = !vwView.viewMatrix;
        if (borrowMatrices) {
            ASSERT_TRUE(vwAllocViewMatrices());
        }
        buildMesh();
        uniform("heads", {5.0f});
        obOpenPlotWindow();
        // Read after the window has been opened, which is what scales the axes.
        xMin = p->frame.xAxisMin, xMax = p->frame.xAxisMax;
        yMin = p->frame.yAxisMin, yMax = p->frame.yAxisMax;
        for (const Case& c : cases) {
            obDisplayAllPlots();
            // The plot is drawn anew for each case and the symbol's pixel taken from that drawing,
            // so the offsets are exact.
            const POINT at = pixelOf(p, 5.0, 5.0);
            obPlotWindowClick(at.x + c.dx, at.y + c.dy, false);
            marked.push_back(obPointMarked);
            // w1 counts 1 and any other point 100, so 1 means w1 alone, 0 none, and 101 would be
            // both.
            int n = 0;
            for (FeaturePoint* q = cov()->points.head; q; q = q->next)
                if (q->selected) n += std::strcmp(q->nodeData->atts.observation->name, "w1") == 0 ? 1 : 100;
            selected.push_back(n);
        }
        if (borrowMatrices) vwFreeViewMatrices();
    });
    // One point of 5 against 5: 4 .. 6 before the margins, both axes alike.
    EXPECT_LE(xMin, 4.0 - 0.1 + 1e-9);
    // The upper margin is 5% of the range already lowered to 3.9, hence the 2.1. The comparison
    // lets the axis be wider than this, but not narrower.
    EXPECT_GE(xMax, 6.0 + 0.05 * 2.1 - 1e-9);
    EXPECT_DOUBLE_EQ(xMin, yMin);
    EXPECT_DOUBLE_EQ(xMax, yMax);
    for (std::size_t q = 0; q < std::size(cases); ++q) {
        EXPECT_EQ(marked[q], cases[q].hit ? 1 : 0) << cases[q].dx << "," << cases[q].dy;
        // The misses come after hits, so 0 also shows that a click beside the symbol clears the
        // selection made before.
        EXPECT_EQ(selected[q], cases[q].hit ? 1 : 0) << cases[q].dx << "," << cases[q].dy;
    }
    // The tool was 0 before the clicks, so the hits switched it.
    EXPECT_EQ(currentTool, 64) << "the point selection tool";
    EXPECT_EQ(obCurrentPlot, p);
}

TEST_F(PlotWindow, ADoubleClickOnATimeSeriesOpensPlotSymbols) {
    FeaturePoint* w1 = observed(5, 5, 5.0, "w1");
    ObservationPlot* p = plot(opkTimeSeries);
    p->symbolSize = 6;
    struct Case {
        const char* size;
        bool toggle;
        int answer;
        int size_after;
        int shown_after;
    };
    // The first case types 11 and cancels, so size 6 stays. The second types 9, switches the
    // symbols off and confirms, and both are stored. In the dialog, item 4 is the size and item 3
    // the check box.
    const Case cases[] = {{"11", false, 2, 6, 1}, {"9", true, 1, 9, 0}};
    for (const Case& c : cases) {
        bool sizeEnabledAfterToggle = true;
        zuvtest::runInToolkit([&] {
            buildMesh();
            uniform("heads", {1.0f, 4.0f, 2.0f});
            // The time series follows the selected points.
            w1->selected = 1;
            obOpenPlotWindow();
            // The ends of the first segment: values 1 and 4 at times 0 and 10. The click goes
            // halfway between them, on the line and away from the symbols.
            const POINT a = pixelOf(p, 0.0, 1.0), b = pixelOf(p, 10.0, 4.0);
            // Set up before the click, because the click does not return until the dialog it opens
            // has been closed; the script works meanwhile, in the idle time.
            zuvtest::IdleScript script(
                {zuvtest::whenShown(kSymbols,
                                    [&] {
                                        zuvtest::typeInto(kSymbols, 4, c.size);
                                        if (c.toggle) zuvtest::toggleCheck(kSymbols, 3);
                                    }),
                 [&] {
                     // Asked in a step of its own, so the dialog has handled the check box by
                     // then.
                     sizeEnabledAfterToggle = zuvtest::enabled(zuvtest::dialogItem(kSymbols, 4));
                     zuvtest::clickItem(kSymbols, c.answer);
                     return true;
                 }});
            obPlotWindowClick((a.x + b.x) / 2, (a.y + b.y) / 2, true);
            // Proves that the dialog did open: without it the steps would still be waiting.
            EXPECT_TRUE(script.finished());
            EXPECT_FALSE(tkIsWindowShown(kSymbols));
            // Freed inside the run that made it, since the next run's start forgets the mesh.
            obtest::free2DMesh();
        });
        EXPECT_EQ(p->symbolSize, c.size_after) << c.size;
        EXPECT_EQ(p->symbolsShown, c.shown_after) << c.size;
        EXPECT_EQ(sizeEnabledAfterToggle, !c.toggle) << "the size greyed while no symbols are shown";
        // The second case leaves the symbols off; the clicks below are tried with them on again.
        p->symbolsShown = 1;
    }
    // A single click, or one far from every segment, opens nothing.
    zuvtest::runInToolkit([&] {
        buildMesh();
        uniform("heads", {1.0f, 4.0f, 2.0f});
        w1->selected = 1;
        obOpenPlotWindow();
        const POINT a = pixelOf(p, 0.0, 1.0);
        // Right on a symbol, so that it is the single click and not the place that keeps the
        // dialog closed. The next click is a double one, but 40 pixels above the curve.
        obPlotWindowClick(a.x, a.y, false);
        obPlotWindowClick(a.x, a.y - 40, true);
        EXPECT_FALSE(tkIsWindowShown(kSymbols));
    });
}

}  // namespace
}  // namespace plot_window_test
