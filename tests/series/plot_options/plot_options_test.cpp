// The Plot Options dialog driven headless: OK keeps the edits, Cancel gives
// the frame back, the scale mode greys what it makes pointless, and the
// dialog opens on the side and axis shown last.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/series/plot/plot.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kDialog = 150;

PlotFrame sampleFrame() {
    PlotFrame f;
    std::snprintf(f.title1, sizeof f.title1, "Heads");
    std::snprintf(f.yTitle, sizeof f.yTitle, "Head (m)");
    for (DisplayStyle* s : {&f.title1Style, &f.title2Style, &f.numberStyle, &f.xTitleStyle, &f.yTitleStyle})
        dpSetDisplayStyle(s, dsText, 1, 1, 0, 0);
    dpSetDisplayStyle(&f.frameStyle, dsLine, 1, 0, 1, 0);
    dpSetDisplayStyle(&f.xGridStyle, dsLine, 3, 0, 1, 0);
    dpSetDisplayStyle(&f.yGridStyle, dsLine, 3, 0, 1, 0);
    f.leftAxis = f.leftTicks = f.leftNumbers = 1;
    f.xScaleMode = 0;
    f.yScaleMode = 2;
    f.xAxisMin = 1.0, f.xAxisMax = 1000.0;
    f.xLog = 1;
    return f;
}

bool enabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

std::string fields(const PlotFrame& f) {
    char text[512];
    std::snprintf(text, sizeof text, "%s|%s|%s|%s|%d %d %d|%d %d|%g %g %g %g %g %g|%d %d %d %d|%d %d %d|%d %d",
                  f.title1, f.title2, f.xTitle, f.yTitle, f.tickSize, f.backgroundColour, f.frameStyle.color,
                  f.xScaleMode, f.yScaleMode, f.xAxisMin, f.xAxisMax, f.yAxisMin, f.yAxisMax, f.xTickInterval,
                  f.yTickInterval, f.xLabelEvery, f.yLabelEvery, f.xGridEvery, f.yGridEvery, f.leftAxis,
                  f.leftTicks, f.topNumbers, f.xLog, f.yLog);
    return text;
}

TEST(PlotOptions, OkKeepsTheEditsAndTheExactScaleModeBecomesAutomatic) {
    PlotFrame f = sampleFrame();
    plOptionsSide = 2;
    plOptionsAxis = 0;
    int result = -1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [] {
                          typeInto(kDialog, 52, "Drawdown");
                          chooseRadio(kDialog, 118, 119, 119);
                      }),
            [] {
                if (plOptionsAxis != 1) return false;
                chooseRadio(kDialog, 17, 18, 17);
                return true;
            },
            [] {
                if (!enabled(20)) return false;
                typeInto(kDialog, 20, "-5");
                typeInto(kDialog, 22, "25");
                typeInto(kDialog, 28, "2");
                chooseRadio(kDialog, 112, 115, 112);
                return true;
            },
            [] {
                if (plOptionsSide != 0) return false;
                zuvtest::toggleCheck(kDialog, 10);
                return true;
            },
            [] {
                clickItem(kDialog, 1);
                return true;
            },
        });
        result = plPlotOptionsDialog(&f);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(f.title1, "Drawdown");
    EXPECT_EQ(f.yScaleMode, 0);
    EXPECT_EQ(f.yAxisMin, -5.0);
    EXPECT_EQ(f.yAxisMax, 25.0);
    EXPECT_EQ(f.yGridEvery, 2);
    EXPECT_EQ(f.topNumbers, 1);
    EXPECT_EQ(f.xAxisMin, 1.0) << "the x axis was left alone";

    // Untouched, the exact automatic mode comes back as plain automatic.
    PlotFrame g = sampleFrame();
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kDialog, [] { clickItem(kDialog, 1); })});
        EXPECT_EQ(plPlotOptionsDialog(&g), 1);
    });
    EXPECT_EQ(g.yScaleMode, 1);
}

TEST(PlotOptions, CancelGivesTheFrameBackAsItWas) {
    PlotFrame f = sampleFrame();
    f.yScaleMode = 1;
    const std::string before = fields(f);
    plOptionsSide = 2;
    plOptionsAxis = 1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [] {
                          typeInto(kDialog, 52, "Changed");
                          typeInto(kDialog, 15, "Other");
                          typeInto(kDialog, 62, "9");
                          zuvtest::toggleCheck(kDialog, 6);
                          chooseRadio(kDialog, 17, 18, 17);
                      }),
            [] {
                if (!enabled(20)) return false;
                typeInto(kDialog, 22, "77");
                clickItem(kDialog, 2);
                return true;
            },
        });
        EXPECT_EQ(plPlotOptionsDialog(&f), 0);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(fields(f), before);
}

// Automatic scaling greys the range, steps and log switch; manual enables
// them except the tick interval of a logarithmic axis. The dialog reopens on
// the axis and side last shown.
TEST(PlotOptions, ScaleModeGreysTheRangeAndTheDialogReopensOnTheLastAxisAndSide) {
    PlotFrame f = sampleFrame();
    plOptionsSide = 2;
    plOptionsAxis = 0;
    struct Seen {
        bool log, min, interval, intervalLabel, grid;
    };
    Seen xManualLog{}, yAuto{}, yManual{};
    int sideOnReopen = -1, axisOnReopen = -1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          xManualLog = {enabled(19), enabled(20), enabled(24), enabled(25), enabled(28)};
                          chooseRadio(kDialog, 118, 119, 119);
                          chooseRadio(kDialog, 112, 115, 115);
                      }),
            [&] {
                if (plOptionsAxis != 1) return false;
                yAuto = {enabled(19), enabled(20), enabled(24), enabled(25), enabled(28)};
                chooseRadio(kDialog, 17, 18, 17);
                return true;
            },
            [&] {
                if (!enabled(20)) return false;
                yManual = {enabled(19), enabled(20), enabled(24), enabled(25), enabled(28)};
                clickItem(kDialog, 2);
                return true;
            },
            whenShown(kDialog,
                      [&] {
                          std::int32_t side = -1, axis = -1;
                          tkGetSelection(kDialog, 111, &side);
                          tkGetSelection(kDialog, 117, &axis);
                          sideOnReopen = side;
                          axisOnReopen = axis;
                          zuvtest::savePng(tkGetWindowHandle(kDialog), "plot-options-dialog");
                          clickItem(kDialog, 2);
                      }),
        });
        plPlotOptionsDialog(&f);
        plPlotOptionsDialog(&f);
        EXPECT_TRUE(script.finished());
    });
    const struct {
        const char* name;
        Seen seen, expected;
    } cases[] = {
        {"x manual, log", xManualLog, {true, true, false, false, true}},
        {"y automatic", yAuto, {false, false, false, false, false}},
        {"y manual, linear", yManual, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.seen.log, c.expected.log) << c.name;
        EXPECT_EQ(c.seen.min, c.expected.min) << c.name;
        EXPECT_EQ(c.seen.interval, c.expected.interval) << c.name;
        EXPECT_EQ(c.seen.intervalLabel, c.expected.intervalLabel) << c.name;
        EXPECT_EQ(c.seen.grid, c.expected.grid) << c.name;
    }
    EXPECT_EQ(sideOnReopen, 3);
    EXPECT_EQ(axisOnReopen, 1);
}

// A chart with a logarithmic x axis and a linear y axis: a curve broken at
// a missing value, its symbols and a grid, laid out in the chart window
// and kept as a picture.
TEST(PlotPicture, LogarithmicAndLinearAxesWithACurveAGapAndSymbols) {
    constexpr int kChart = 900;
    std::string picture;
    int laidOut = -1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kChart, [&] {
            int w = 0, h = 0;
            drGetWindowCanvasSize(&w, &h, kChart, 3);
            drSelectCanvas(kChart, 3);
            drClearCanvas();
            PlotFrame f = sampleFrame();
            f.window = kChart, f.control = 3;
            f.left = 0, f.top = 0, f.right = w, f.bottom = h;
            std::snprintf(f.title1, sizeof f.title1, "Drawdown");
            std::snprintf(f.xTitle, sizeof f.xTitle, "Time (min)");
            f.bottomAxis = f.bottomTicks = f.bottomNumbers = 1;
            f.topAxis = f.rightAxis = 1;
            f.xGridStyle.display = f.yGridStyle.display = 1;
            f.xScaleMode = f.yScaleMode = 1;  // numbers at the decades
            int l = 0, r = 0, t = 0, b = 0;
            laidOut = plDrawPlotAxes(&f, 1, &l, &r, &t, &b);
            const double x[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
            const double y[] = {0.2, 0.9, 1.8, 2.6, plNoData, 4.1, 4.9, 5.6, 6.4, 7.1};
            plDrawPlotCurve(x, y, 10, 4, 0, 2);
            plDrawPlotSymbols(x, y, 10, 12, 1, 4);
            drFlush();
            tkRedrawControl(kChart, 3);
            picture = zuvtest::savePng(tkGetWindowHandle(kChart), "plot-log-linear");
            clickItem(kChart, 1);
        })});
        tkFindWindow(kChart, 1, 1);
        EXPECT_TRUE(tkRunDialog(kChart, [](int) {}));
        tkCloseWindow(kChart);
    });
    EXPECT_EQ(laidOut, 1);
    EXPECT_EQ(plState.xLabelEvery, 9) << "an automatic log axis labels its decades";
    EXPECT_FALSE(picture.empty());
}

}  // namespace
