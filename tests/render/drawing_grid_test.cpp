// The drawing grid's bounds and what it draws, on a recorder canvas.
#include <gtest/gtest.h>

#include <vector>

#include "render/style/draw_calls_extra.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "view_fixture.h"

namespace {

struct Fill {
    int x, y, w, h;
};
// Lives outside the fixture because the filledRectangle lambda has to be a plain function pointer
// and cannot capture it. The constructor empties it, so no test sees another's rectangles.
std::vector<Fill> fills;

class DrawingGrid : public ::testing::Test {
protected:
    // A window of 1000 by 600 units on a canvas of 1000 by 600 pixels makes one unit one pixel.
    // The global options are saved here, before the body resets them to their defaults.
    DrawingGrid() : view(0.0, 90.0, 1.0, {0.0, 1000.0, 0.0, 600.0}, 1000, 600), saved(drawingGrid) {
        fills.clear();
        extra.filledRectangle = [](int x, int y, int w, int h) { fills.push_back({x, y, w, h}); };
        extra.flush = [] {};
        rdExtraDrawRecorder = &extra;
        drawingGrid = DrawingGridOptions();
    }
    ~DrawingGrid() override {
        rdExtraDrawRecorder = nullptr;
        drawingGrid = saved;
    }

    // The x of the vertical lines drawn, in view space.
    std::vector<double> verticalLines() const {
        std::vector<double> xs;
        // Equal x at both ends picks out the vertical strokes, which leaves out horizontal lines
        // and the dots. The half pixel added in drawing is taken off before mapping back.
        for (const DrawnSegment& s : view.recorder.segments)
            if (s.x0 == s.x1) xs.push_back(vwScreenToWorldX(s.x0 - 0.5));
        return xs;
    }

    RenderView view;
    DrawingGridOptions saved;
    RdExtraDrawRecorder extra;
};

TEST_F(DrawingGrid, LinesFallOnTheInnerMultiplesOfTheLineStep) {
    drawingGrid.displayLines = 1;  // spacing 10, every 5th: lines every 50
    vwDrawSnapGrid();
    const std::vector<double> xs = verticalLines();
    // The multiples of 50 strictly between 0 and 1000 run from 50 to 950, which is 19 lines; the
    // window's own edges get none.
    ASSERT_EQ(xs.size(), 19u);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 50.0 * (i + 1), 1e-9);
    // Dashed, width 1, in the grid colour; solid again at the end.
    const std::vector<DrawnCall> styles = view.recorder.only("lineStyle");
    ASSERT_GE(styles.size(), 2u);
    EXPECT_EQ(styles.front().a, 1.0);
    EXPECT_EQ(styles.back().a, 0.0);
    EXPECT_EQ(view.recorder.only("color").front().n, 1);
    // Horizontal lines at 50 .. 550 of the 0..600 window.
    EXPECT_EQ(vwSnapGridLines.ny, 11);
}

TEST_F(DrawingGrid, BoundsAreTheMultiplesJustOutsideTheWindow) {
    vwView.viewWindow = {-7.0, 993.0, -3.0, 597.0};
    vwSetUpViewMapping();
    vwSnapGridLines.step = 5.0;
    // With step 5, -7 goes down to -10 and 993 up to 995. That span is 201 steps, so 200 lines lie
    // between the bounds, from -5 to 990.
    vwComputeSnapGridLines();
    EXPECT_DOUBLE_EQ(vwSnapGridLines.xLow, -10.0);
    EXPECT_DOUBLE_EQ(vwSnapGridLines.xHigh, 995.0);
    EXPECT_DOUBLE_EQ(vwSnapGridLines.yLow, -5.0);
    EXPECT_DOUBLE_EQ(vwSnapGridLines.yHigh, 600.0);
    EXPECT_EQ(vwSnapGridLines.nx, 200);
}

TEST_F(DrawingGrid, PointsWithTheLinesMultipleAreLeftToTheLines) {
    drawingGrid.displayLines = 1;
    drawingGrid.displayPoints = 1;
    drawingGrid.pointSpacing = 5;  // the same as the lines
    vwDrawSnapGrid();
    const std::size_t linesOnly = view.recorder.segments.size();
    EXPECT_EQ(linesOnly, 19u + 11u);

    view.recorder.clear();
    drawingGrid.pointSpacing = 10;  // dots every 100: 9 x 5 of them
    vwDrawSnapGrid();
    EXPECT_EQ(view.recorder.segments.size(), linesOnly + 9u * 5u);
    // The dots come after the lines, so the last segment is a dot: a horizontal stroke one pixel
    // long.
    const DrawnSegment& dot = view.recorder.segments.back();
    EXPECT_DOUBLE_EQ(dot.x1 - dot.x0, 1.0);
    EXPECT_DOUBLE_EQ(dot.y1, dot.y0);
}

TEST_F(DrawingGrid, AStepOfOnePixelFillsTheCanvas) {
    vwView.viewWindow = {0.0, 10000.0, 0.0, 6000.0};  // 0.1 pixel per unit
    vwSetUpViewMapping();
    drawingGrid.displayLines = 1;
    drawingGrid.lineSpacing = 1;  // d = 10: one pixel
    vwDrawSnapGrid();
    // Lines one pixel apart would cover everything, so a single rectangle of the canvas size
    // replaces them and no segment is drawn.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].w, 1000);
    EXPECT_EQ(fills[0].h, 600);
    EXPECT_TRUE(view.recorder.segments.empty());
}

}  // namespace
