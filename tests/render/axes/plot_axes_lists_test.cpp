/*
 * Checks the lists built for the plot axes: lines, ticks, numbers and titles, and how they are
 * drawn, measured and fitted to the preview. The tests change the global axPlotAxes, have the
 * lists built by axBuildPlotAxes or by a drawing call, and read them back from the axis records. A
 * changed option shows in the lists after another build, so the order is set, build, read. Drawing
 * tests read the calls that the fixture's recorder kept, and clear it first so that earlier calls
 * do not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "axes_fixture.h"

namespace {

class AxisLists : public AxesScene {
protected:
    // x on manual scale over [lo, hi] with the given interval and step of
    // numbers, in plan view over a 10 x 5 scene.
    void manualX(double lo, double hi, double interval, int every) {
        // Mode 1 is the manual scale; index 0 stands for x. With interval 2 and every 2 over 0 to
        // 10, ticks fall on 0, 2, 4, 6, 8, 10 and numbers on 0, 4, 8.
        axPlotAxes.scaleMode[0] = 1;
        axPlotAxes.rangeMin[0] = lo;
        axPlotAxes.rangeMax[0] = hi;
        axPlotAxes.tickInterval[0] = interval;
        axPlotAxes.labelEvery[0] = every;
    }
    // The chain holds the last tick at its head, so the values are reversed to run upwards along
    // the axis.
    static std::vector<double> tickXs(const PlotAxis& a) {
        std::vector<double> xs;
        for (const TriList* l = a.tickLists; l; l = l->next) xs.push_back(l->verts[0].x);
        std::reverse(xs.begin(), xs.end());
        return xs;
    }
    // Counts from the low end of the axis, again by reversing the chain. Past the last number it
    // gives null; n itself must not be negative. The list still belongs to the axis.
    static TriList* numberAt(const PlotAxis& a, int n) {
        std::vector<TriList*> lists;
        for (TriList* l = a.numberLists; l; l = l->next) lists.push_back(l);
        std::reverse(lists.begin(), lists.end());
        return n < static_cast<int>(lists.size()) ? lists[n] : nullptr;
    }
    // The segment count of a text, to tell which text a list holds.
    static int strokes(const char* text) {
        // Directions, place and size do not matter here, as nothing but the number of segments is
        // kept. Two texts with equal counts would therefore pass for the same.
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, o[3] = {0, 0, 0}, a[2] = {0, 0};
        TriList* l = ftGenerateFont(text, 10, x, y, o, a, 1.0);
        const int n = l ? l->ntris : 0;
        soFreeTriList(&l);
        return n;
    }
    // The middle of the list's bounding box along coordinate k (0 is x, 1 is y, 2 is z).
    static double centre(const TriList* l, int k) { return (l->bmin[k] + l->bmax[k]) / 2.0; }
};

}  // namespace

TEST_F(AxisLists, TicksAndNumbersOfAManualRange) {
    manualX(0, 10, 2, 2);
    axBuildPlotAxes();
    ASSERT_TRUE(axPlotAxes.layoutValid);
    // Indices count from 0: 0 and 1 are x axes, 4 and 5 are y axes.
    EXPECT_EQ(candidates(), (std::vector<int>{0, 1, 4, 5}));
    const PlotAxis& x = axPlotAxes.axes[0];
    ASSERT_EQ(listCount(x.lineList), 1);
    EXPECT_EQ(x.lineList->ntris, 1);
    EXPECT_EQ(x.lineList->tris[0].kind, 4);
    EXPECT_EQ(x.lineList->verts[1].x, 10);
    EXPECT_EQ(tickXs(x), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    ASSERT_EQ(listCount(x.numberLists), 3);
    const char* texts[3] = {"0.0", "4.0", "8.0"};
    for (int n = 0; n < 3; ++n) {
        TriList* t = numberAt(x, n);
        EXPECT_EQ(t->ntris, strokes(texts[n])) << texts[n];
        // A number is centred on its tick: every second tick at interval 2 gives 0, 4 and 8.
        EXPECT_NEAR(centre(t, 0), 4.0 * n, 1e-9) << texts[n];
    }
    EXPECT_NE(x.labelList, nullptr);
    // Axis 2 shows nothing by default, and z axes are no candidates in plan.
    EXPECT_EQ(axPlotAxes.axes[1].lineList, nullptr);
    EXPECT_EQ(axPlotAxes.axes[8].lineList, nullptr);

    // The texts are made while building, so the flag needs another build. Number 1 is the one at
    // 4, now with an exponent.
    axPlotAxes.useExponential = 1;
    axBuildPlotAxes();
    EXPECT_EQ(numberAt(axPlotAxes.axes[0], 1)->ntris, strokes("4.00e+00"));
}

TEST_F(AxisLists, DecimalsFollowTheRange) {
    struct Case {
        double hi, interval;
        const char* second;
    };
    // The larger the range, the fewer the decimals: three for 0.5, two for 5, one for 50, none for
    // 1500.
    const Case cases[] = {{0.5, 0.25, "0.250"}, {5, 2.5, "2.50"}, {50, 25, "25.0"}, {1500, 500, "500"}};
    for (const Case& c : cases) {
        // With a number at every tick, number 1 stands at the interval itself, such as 0.25 in the
        // first case.
        manualX(0, c.hi, c.interval, 1);
        axBuildPlotAxes();
        const TriList* t = numberAt(axPlotAxes.axes[0], 1);
        ASSERT_NE(t, nullptr) << c.hi;
        EXPECT_EQ(t->ntris, strokes(c.second)) << c.hi;
    }
}

TEST_F(AxisLists, TickStylesOnTheMinimumSide) {
    // Axis 1 in plan view: ticks along y, outward is -y.
    struct Case {
        int style;
        double a, b;
    };
    // With a length of 1 and the axis at y = 0, style 0 points outward from -1 to 0, style 1
    // inward from 0 to 1, and style 2 crosses the axis by half the length on either side.
    const Case cases[] = {{0, -1, 0}, {1, 0, 1}, {2, -0.5, 0.5}};
    for (const Case& c : cases) {
        PlotAxis& x = axPlotAxes.axes[0];
        x.tickStyle = c.style;
        // A length set by hand makes the tick's ends exact values that can be compared without a
        // tolerance.
        x.tickLengthManual = 1;
        x.tickLength = 1;
        axBuildPlotAxes();
        ASSERT_NE(x.tickLists, nullptr);
        const TriList* t = x.tickLists;
        EXPECT_EQ(t->verts[0].y, c.a) << c.style;
        EXPECT_EQ(t->verts[1].y, c.b) << c.style;
        EXPECT_EQ(t->verts[0].x, t->verts[1].x);
        // Axis 2 at the maximum side shows the mirror image.
    }
    PlotAxis& top = axPlotAxes.axes[1];
    top.ticks.display = 1;
    top.tickStyle = 0;
    top.tickLengthManual = 1;
    top.tickLength = 1;
    axBuildPlotAxes();
    ASSERT_NE(top.tickLists, nullptr);
    // The scene's upper edge is y = 5, so outward is now +y. The vertex with the lower y comes
    // first on both sides: -1 then 0 below, 5 then 6 here.
    EXPECT_EQ(top.tickLists->verts[0].y, 5);
    EXPECT_EQ(top.tickLists->verts[1].y, 6);
}

TEST_F(AxisLists, ZMagnificationShrinksTicksAndTextAlongZ) {
    box({0, 0, 0}, {10, 5, 4});
    double tickZ[2], textZ[2];
    const double mags[2] = {1, 10};
    for (int m = 0; m < 2; ++m) {
        view(0, 0, mags[m]);  // front: the x axes' ticks point along z
        PlotAxis& x = axPlotAxes.axes[0];
        x.tickLengthManual = 1;
        x.tickLength = 1;
        x.numberSizeManual = 1;
        x.numberSize = 1;
        x.label.display = 0;
        axBuildPlotAxes();
        ASSERT_NE(x.tickLists, nullptr);
        // The length is measured in world units. At magnification 10 a tick of 1 becomes 0.1 along
        // z, which the view stretches back to 1; the text's height shrinks alike.
        tickZ[m] = std::fabs(x.tickLists->verts[1].z - x.tickLists->verts[0].z);
        ASSERT_NE(x.numberLists, nullptr);
        textZ[m] = x.numberLists->bmax[2] - x.numberLists->bmin[2];
    }
    EXPECT_NEAR(tickZ[0], 1, 1e-12);
    EXPECT_NEAR(tickZ[1], 0.1, 1e-12);
    EXPECT_NEAR(textZ[1], textZ[0] / 10, 1e-9);
}

TEST_F(AxisLists, LabelsClearTheNumbersOrTheTicksOrTheAxis) {
    PlotAxis& x = axPlotAxes.axes[0];
    x.tickLengthManual = 1;
    x.tickLength = 1;
    x.tickStyle = 0;  // outward, to y - 1
    double s = 0;

    axBuildPlotAxes();
    axiComputeDefaultSize(&s);
    // Starts above any number's bottom, so the first list replaces it.
    double lowest = 1e9;
    for (const TriList* l = x.numberLists; l; l = l->next) lowest = std::min(lowest, l->bmin[1]);
    ASSERT_NE(x.labelList, nullptr);
    // The title's top lies one default size s below whatever reaches lowest: first the numbers,
    // then the tick ends at -1, and at last the axis at 0.
    EXPECT_NEAR(x.labelList->bmax[1], lowest - s, 1e-9);
    EXPECT_NEAR(centre(x.labelList, 0), 5, 1e-9);

    x.numbers.display = 0;
    axBuildPlotAxes();
    EXPECT_NEAR(x.labelList->bmax[1], -1 - s, 1e-9);

    x.ticks.display = 0;
    axBuildPlotAxes();
    EXPECT_NEAR(x.labelList->bmax[1], 0 - s, 1e-9);

    // An empty title gives no list although its display flag is still on; ticks and line are built
    // as before.
    x.labelText[0] = '\0';
    x.ticks.display = 1;
    axBuildPlotAxes();
    EXPECT_EQ(x.labelList, nullptr);
    EXPECT_NE(x.tickLists, nullptr);
    EXPECT_NE(x.lineList, nullptr);
}

TEST_F(AxisLists, TicksAreCountedFromTheStartAndBounded) {
    // Summing 0.7 ten times overshoots 7 and would lose the last tick.
    manualX(0, 7, 0.7, 1);
    axBuildPlotAxes();
    const std::vector<double> xs = tickXs(axPlotAxes.axes[0]);
    // 7 / 0.7 is 10 intervals, hence 11 ticks.
    ASSERT_EQ(xs.size(), 11u);
    EXPECT_EQ(xs.back(), 7.0);
    // Exact equality holds when tick n is computed as n times the interval, without the rounding
    // errors that a running sum gathers.
    for (int n = 0; n < 11; ++n) EXPECT_EQ(xs[n], 0.7 * n);

    // An interval far too fine: at most the bound, on multiples of it.
    manualX(0, 10, 1e-6, 1);
    axBuildPlotAxes();
    const std::vector<double> fine = tickXs(axPlotAxes.axes[0]);
    ASSERT_GT(fine.size(), 1u);
    EXPECT_LE(fine.size(), static_cast<std::size_t>(axMaxTicks));
    const double step = fine[1] - fine[0];
    // The range holds ten million intervals, so the step is widened. A remainder near 0 shows that
    // it is still a whole multiple of the interval.
    EXPECT_NEAR(std::remainder(step, 1e-6), 0.0, 1e-12);
    EXPECT_LE(fine.back(), 10.0);
    // The last tick lies less than about one step from the end, so the thinned ticks still span
    // the range instead of stopping at the bound.
    EXPECT_GT(fine.back(), 10.0 - step - 1e-9);
    EXPECT_LE(listCount(axPlotAxes.axes[0].numberLists), axMaxTicks);
}

TEST_F(AxisLists, AnEmptySceneBuildsAndDrawsNothing) {
    sceneShown() = false;
    axBuildPlotAxes();
    EXPECT_FALSE(axPlotAxes.layoutValid);
    for (const PlotAxis& a : axPlotAxes.axes) EXPECT_EQ(a.lineList, nullptr);
    recorder.calls.clear();
    // Drawing builds a missing layout on demand; with nothing shown it stays invalid and no line
    // is drawn.
    axDrawPlotAxes(0, -1);
    EXPECT_EQ(recorder.count("line"), 0);
    EXPECT_FALSE(axPlotAxes.layoutValid);
    double a[3], b[3], c[3], d[3];
    EXPECT_FALSE(axGetPlotAxesExtents(a, b, c, d));
}

TEST_F(AxisLists, DrawingWalksTheCandidatesChainsInOrder) {
    PlotAxis& x = axPlotAxes.axes[0];
    // The colours differ from one another, so a recorded colour tells which part of the axis was
    // being drawn.
    x.line.u.line.width = 3;
    x.line.color = 4;
    x.label.color = 5;
    x.ticks.color = 6;
    x.ticks.u.line.width = 2;
    x.numbers.color = 7;
    // Static, so that the lambda below can count without a capture; set to 0 apart, since a static
    // keeps its value if the test is repeated.
    static int written = 0;
    written = 0;
    axHooks.dxfExporting = [] { return true; };
    axHooks.dxWriteTriListEdges = [](TriList*, int) { ++written; };
    recorder.calls.clear();
    axDrawPlotAxes(0, -1);
    EXPECT_TRUE(axPlotAxes.layoutValid);  // built on demand
    // The first axis: line (width 3, colour 4), title, ticks, numbers.
    std::vector<std::pair<int, int>> styleThenColor;
    // Pairs a style with the first colour after it. -1 means that no style is waiting, so further
    // colours are passed over.
    int pendingWidth = -1;
    for (const CanvasCall& c : recorder.calls) {
        if (c.op == "style") pendingWidth = c.n;
        if (c.op == "color" && pendingWidth >= 0) {
            styleThenColor.push_back({pendingWidth, c.n});
            pendingWidth = -1;
        }
    }
    ASSERT_GE(styleThenColor.size(), 3u);
    EXPECT_EQ(styleThenColor[0], (std::pair<int, int>{3, 4}));
    EXPECT_EQ(styleThenColor[1], (std::pair<int, int>{1, 5}));
    EXPECT_EQ(styleThenColor[2], (std::pair<int, int>{2, 6}));
    EXPECT_EQ(styleThenColor.back(), (std::pair<int, int>{1, 9}));  // the y axis's numbers
    int lists = 0;
    for (int i : candidates()) {
        const PlotAxis& a = axPlotAxes.axes[i];
        lists += listCount(a.lineList) + listCount(a.labelList) + listCount(a.tickLists) + listCount(a.numberLists);
    }
    // Each list of the candidates is written once and styled once; hidden parts have empty chains
    // and add 0.
    EXPECT_EQ(written, lists);
    EXPECT_EQ(static_cast<int>(styleThenColor.size()), lists);

    // The Escape key stops the drawing after the list in progress.
    rdHooks.gnCheckAbort = [] { return -1; };
    recorder.calls.clear();
    axDrawPlotAxes(0, -1);
    EXPECT_EQ(recorder.count("style"), 1);
}

TEST_F(AxisLists, ExtentsCoverEveryListAndFramingIncludesThem) {
    axBuildPlotAxes();
    double wLo[3], wHi[3], vLo[3], vHi[3];
    ASSERT_TRUE(axGetPlotAxesExtents(wLo, wHi, vLo, vHi));
    const PlotAxis& x = axPlotAxes.axes[0];
    for (const TriList* l = x.numberLists; l; l = l->next) EXPECT_LE(wLo[1], l->bmin[1]);
    EXPECT_LE(wLo[1], x.labelList->bmin[1]);
    EXPECT_LT(wLo[1], 0.0);   // below the scene
    EXPECT_LT(vLo[1], 0.0);   // plan view: view y is world y
    // Switching the axes off makes the call fail, so nothing is framed for them; switched on
    // again, it succeeds without an explicit build.
    axPlotAxes.displayAxes = 0;
    EXPECT_FALSE(axGetPlotAxesExtents(wLo, wHi, vLo, vHi));
    axPlotAxes.displayAxes = 1;
    ASSERT_TRUE(axGetPlotAxesExtents(wLo, wHi, vLo, vHi));

    fakeGrid(gd3DGrid, 100, 0, 0, 0);
    double gLo[3], gHi[3];
    ASSERT_TRUE(axGetPlotAxesGridFrameExtents(gLo, gHi, 1));
    // The grid's origin lies at x = 100, so a world x of 0 becomes -100 in the grid's frame, while
    // y stays as it is.
    EXPECT_NEAR(gLo[0], wLo[0] - 100, 1e-9);
    EXPECT_NEAR(gHi[1], wHi[1], 1e-9);

    // Framing with the axes on takes in their titles.
    view(0, 90, 1);
    // Read after the view is set, since the title's place belongs to the layout of that view.
    const double labelBottom = axPlotAxes.axes[0].labelList->bmin[1];
    EXPECT_LE(viewExtents.ymin, labelBottom);
    EXPECT_LT(vwView.viewWindow.yMin, labelBottom);
}

TEST_F(AxisLists, ThePreviewFitsEveryAxisOnItsCanvas) {
    box({0, 0, 0}, {10, 8, 6});
    view(40, 20, 1);
    axPlotAxes.axes[3].line.display = 0;  // hidden lines count too
    recorder.calls.clear();
    axDrawPlotAxes(axPreviewWindow, axPreviewCanvas);
    const auto selects = recorder.only("select");
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects[0].a, axPreviewWindow);
    EXPECT_EQ(selects[0].b, axPreviewCanvas);
    EXPECT_EQ(recorder.count("clear"), 1);
    EXPECT_EQ(recorder.only("background").at(0).a, axPreviewWindow);
    for (const PlotAxis& a : axPlotAxes.axes) {
        for (const double* p : {a.start, a.end}) {
            double sx, sy;
            // The preview's mapping is still in force after the drawing, so this gives positions
            // on its canvas.
            vwWorldToScreen(p[0], p[1], p[2], &sx, &sy);
            EXPECT_TRUE(sx >= 0 && sx <= recorder.width) << sx;
            // The lowest 20 pixels of the canvas must stay free of axes.
            EXPECT_TRUE(sy >= 0 && sy <= recorder.height - 20) << sy;
        }
    }
}
