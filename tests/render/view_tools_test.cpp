// The view tools and the view dialogs' steps on a recorder canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell.h"
#include "render/view/view_tools.h"
#include "toolkit/input/interactive_input.h"
#include "ui/select/tools/tool_dispatch.h"
#include "view_fixture.h"
#include "ui/common/module_state.h"

namespace {

double width() { return vwView.viewWindow.xMax - vwView.viewWindow.xMin; }
double height() { return vwView.viewWindow.yMax - vwView.viewWindow.yMin; }
double centreX() { return (vwView.viewWindow.xMax + vwView.viewWindow.xMin) / 2.0; }
double centreY() { return (vwView.viewWindow.yMax + vwView.viewWindow.yMin) / 2.0; }

class ViewTools : public ::testing::Test {
protected:
    ViewTools() : view(0.0, 90.0, 1.0, {0.0, 600.0, 0.0, 400.0}, 600, 400) {}
    ~ViewTools() override { currentTool = 0; }
    RenderView view;
};

TEST_F(ViewTools, ZoomClickHalvesTheWidthAndShiftDoublesItAboutTheClick) {
    currentTool = 53;
    // A click (the button is already up) at the centre.
    ewDispatchToolDrag(0, 0, 0, 0, 0, 0, 0, 300, 200, 0);
    EXPECT_DOUBLE_EQ(width(), 300.0);
    EXPECT_DOUBLE_EQ(height(), 200.0);
    EXPECT_DOUBLE_EQ(centreX(), 300.0);
    EXPECT_DOUBLE_EQ(centreY(), 200.0);
    // The view before the zoom is the previous view.
    EXPECT_DOUBLE_EQ(vwView.previousView.viewWindow.xMax, 600.0);

    // Shift held: the zoom-out state doubles the width about the point.
    ewDispatchToolDrag(0, 1, 0, 0, 0, 0, 0, 300, 200, 1);
    EXPECT_DOUBLE_EQ(width(), 600.0);
    ewDispatchToolDrag(0, 1, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_DOUBLE_EQ(width(), 1200.0);
    // The pixel (0, 0) was view point (0, 400): it is the new centre.
    EXPECT_DOUBLE_EQ(centreX(), 0.0);
    EXPECT_DOUBLE_EQ(centreY(), 400.0);
}

TEST_F(ViewTools, ZoomBoxTakesTheRectangleAndIgnoresClicksAndEscape) {
    vwiZoomToRectangle(ScreenRect{100, 150, 300, 450}, false);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, 150.0);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, 450.0);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.yMin, 100.0);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.yMax, 300.0);

    const ViewWindow before = vwView.viewWindow;
    // Corners within 2 pixels are a click; Escape leaves the view alone.
    for (bool escaped : {false, true}) {
        vwiZoomToRectangle(escaped ? ScreenRect{10, 10, 200, 200} : ScreenRect{10, 10, 12, 12}, escaped);
        EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, before.xMin);
        EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, before.xMax);
        EXPECT_DOUBLE_EQ(vwView.viewWindow.yMax, before.yMax);
    }
    EXPECT_TRUE(iaPointsAreNear(10, 10, 12, 8));
    EXPECT_FALSE(iaPointsAreNear(10, 10, 13, 10));
}

TEST_F(ViewTools, PanClickBringsThePointToTheCentre) {
    currentTool = 52;
    const double x = vwScreenToWorldX(0), y = vwScreenToWorldY(0);
    ewDispatchToolDrag(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(vwWorldToScreenX(x), 300.0);
    EXPECT_DOUBLE_EQ(vwWorldToScreenY(y), 200.0);
    EXPECT_DOUBLE_EQ(width(), 600.0);
    // Panned by (300, 200) pixels: the window moved left and up.
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, -300.0);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.yMin, 200.0);
    vwSwapPreviousView();
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, 0.0);
}

TEST_F(ViewTools, RotateStepTurnsBy180DegreesAcrossTheCanvas) {
    vwView.theta = 40.0;
    vwView.alpha = 20.0;
    vwDeriveViewFlags();
    vwiRotateStep(100, 0, 600, 400);
    EXPECT_DOUBLE_EQ(vwView.theta, 10.0);
    EXPECT_DOUBLE_EQ(vwView.alpha, 20.0);

    // From plan view a vertical drag leaves plan view and becomes the last
    // oblique view.
    view.set(0.0, 90.0, 1.0);
    EXPECT_EQ(vwView.planView, 1);
    vwiRotateStep(0, 40, 600, 400);
    EXPECT_DOUBLE_EQ(vwView.alpha, 108.0);
    EXPECT_EQ(vwView.planView, 0);
    EXPECT_DOUBLE_EQ(vwView.lastObliqueTheta, 0.0);
    EXPECT_DOUBLE_EQ(vwView.lastObliqueAlpha, 108.0);
    // Back to (0, 90) exactly is plan view again.
    vwiRotateStep(0, -40, 600, 400);
    EXPECT_EQ(vwView.planView, 1);
}

TEST_F(ViewTools, RotateStepOf100PixelsOn600DecreasesTheBearingBy30) {
    vwiRotateStep(100, 0, 600, 400);
    EXPECT_DOUBLE_EQ(vwView.theta, -30.0);
}

struct AngleCase {
    double theta, alpha;
    double wantTheta, wantAlpha;
};

TEST_F(ViewTools, ViewAngleFoldsTheDipAndTheBearing) {
    const AngleCase cases[] = {
        {10, 400, 10, 40},   {10, -400, 10, -40}, {10, 200, 10, -160}, {-30, 20, 330, 20},
        {720, 20, 0, 20},    {10, 400.5, 10, 40.5}, {10, -180, 10, -180}, {0, 90, 0, 90},
    };
    for (const AngleCase& c : cases) {
        view.set(1.0, 1.0, 1.0);
        vwView.theta = c.theta;
        vwView.alpha = c.alpha;
        vwiNormalizeViewAngles();
        EXPECT_DOUBLE_EQ(vwView.theta, c.wantTheta) << c.theta << " " << c.alpha;
        EXPECT_DOUBLE_EQ(vwView.alpha, c.wantAlpha) << c.theta << " " << c.alpha;
        EXPECT_EQ(vwView.planView, c.wantTheta == 0 && c.wantAlpha == 90);
        // Entered from an oblique view: the new angles are the last oblique ones.
        EXPECT_DOUBLE_EQ(vwView.lastObliqueAlpha, c.wantAlpha);
    }
}

TEST_F(ViewTools, ViewAngleInFrontViewKeepsTheFrontFlagAndTheLastObliqueView) {
    view.set(0.0, 0.0, 1.0);
    vwView.lastObliqueTheta = 40.0;
    vwView.lastObliqueAlpha = 20.0;
    ASSERT_EQ(vwView.frontView, 1);
    vwView.alpha = 30.0;
    vwiNormalizeViewAngles();
    EXPECT_EQ(vwView.frontView, 1);
    EXPECT_DOUBLE_EQ(vwView.lastObliqueTheta, 40.0);
    EXPECT_DOUBLE_EQ(vwView.lastObliqueAlpha, 20.0);
}

TEST(ViewWindowBounds, TheOptionsKeepOrAlterTheAspect) {
    RenderView view(0.0, 90.0, 1.0, {0.0, 800.0, 0.0, 400.0}, 800, 400);
    vwView.viewWindow = {0.0, 100.0, 7.0, 999.0};
    vwiApplyWindowBounds(0, 800, 400);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.yMax, 57.0);
    EXPECT_DOUBLE_EQ(vwView.xScale, 8.0);

    vwView.viewWindow = {5.0, 999.0, 0.0, 25.0};
    vwiApplyWindowBounds(1, 800, 400);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, 55.0);

    // Both ranges: the scene is stretched vertically by a factor of 5.
    vwView.viewWindow = {0.0, 100.0, 0.0, 10.0};
    vwiApplyWindowBounds(2, 800, 400);
    EXPECT_DOUBLE_EQ(vwView.xScale, 8.0);
    EXPECT_DOUBLE_EQ(vwView.yScale, -40.0);
    EXPECT_DOUBLE_EQ(vwWorldToScreenY(0.0), 400.0);
    EXPECT_DOUBLE_EQ(vwWorldToScreenY(10.0), 0.0);
    EXPECT_DOUBLE_EQ(vwWorldToScreenX(100.0), 800.0);

    // An empty range keeps the scale it had instead of dividing by zero.
    vwView.viewWindow = {3.0, 3.0, 0.0, 10.0};
    vwiApplyWindowBounds(2, 800, 400);
    EXPECT_DOUBLE_EQ(vwView.xScale, 8.0);
    EXPECT_TRUE(std::isfinite(vwView.xOffset));
}

}  // namespace
