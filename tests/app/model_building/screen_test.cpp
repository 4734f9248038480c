// What the screen shows while a model is built, in the real program: a
// published model opened by File > Open is framed in the view, and so is
// the grid by View > Frame Image when its slice has no active cell; a new
// map arc is drawn as soon as it is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <string>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "platform/gdi/surface.h"
#include "support/dialog_driver.h"
#include "data/grid/ortho/ortho.h"
#include "model_building_steps.h"
#include "data/models/model_flags.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace screen_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace modelbuilding;

class Screen : public zuvtest::ProgramRunTest {
protected:
    HWND graphicsWindow_ = nullptr;
};

// The grid's eight corners on the graphics window's canvas, and the box
// they span filling most of it one way (a view framed on the grid).
bool gridFramed() {
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, 0, -1);
    const GridHeader& g = gd3DGrid;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        const double x = g.originX + (corner & 1 ? g.lengthX : 0.0);
        const double y = g.originY + (corner & 2 ? g.lengthY : 0.0);
        const double z = g.originZ + (corner & 4 ? g.lengthZ : 0.0);
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(x, y, z, &sx, &sy);
        if (!(sx >= 0.0 && sx <= width && sy >= 0.0 && sy <= height)) return false;
        lo[0] = std::min(lo[0], sx), hi[0] = std::max(hi[0], sx);
        lo[1] = std::min(lo[1], sy), hi[1] = std::max(hi[1], sy);
    }
    return width > 0 && height > 0 && (hi[0] - lo[0] > 0.5 * width || hi[1] - lo[1] > 0.5 * height);
}

// The published model's first layer is all inactive: its slice, the first
// one shown, has nothing to frame, and the view frames the grid.
TEST_F(Screen, AModelOpenedIsFramedAndFrameImageFramesItAgain) {
    ZUV_REQUIRE_TEST_DATA(kModflowProblem);
    const std::string model = copyModel(scratch_);
    bool opened = false, reframed = false, elsewhere = true;
    const Steps steps = menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(model), [] { return gd3DGrid.cells && modflowPresent; },
                              step([&] {
                                  opened = gridFramed();
                                  gsSwitchModule(MODULE_3DGRID);
                                  // Looked at from far away.
                                  vwView.viewWindow = ViewWindow{1e6, 1.1e6, 1e6, 1.1e6};
                                  vwSetUpViewMapping();
                                  elsewhere = gridFramed();
                              })} +
                        menu({"View", "Frame Image"}) + Steps{step([&] {
                            reframed = gridFramed();
                            forgetProject();
                        })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(reframed);
}

// The colour of a pixel of the graphics window as it is on the screen.
std::uint32_t pixelAt(int x, int y) {
    const platform::Surface shown = zuvtest::image(tkGetWindowHandle(0));
    const int k = shown.scale;
    if (x < 0 || y < 0 || x * k >= shown.width || y * k >= shown.height) return 0;
    return shown.pixels[static_cast<std::size_t>(y * k) * static_cast<std::size_t>(shown.width) +
                        static_cast<std::size_t>(x * k)] &
           0xFFFFFF;
}

// The Create Arc tool as the palette chooses it, a press and a double press: the
// arc is on the screen at once, with no redraw between.
TEST_F(Screen, ANewArcIsDrawnAtOnce) {
    const HWND* graphics = &graphicsWindow_;
    std::uint32_t onArc = 0, beside = 0;
    int arcs = 0, tool = 0;
    const auto at = [](int x, int y) { return [x, y] { return POINT{x, y}; }; };
    const Steps steps =
        Steps{step([&] {
            gsSwitchModule(MODULE_MAP);
            graphicsWindow_ = tkGetWindowHandle(0);
        })} +
        // As a click on the palette's button chooses it.
        Steps{step([] { gsSelectTool(65); }), step([&] { tool = currentTool; })} +
        zuvtest::clickSteps(graphics, at(150, 200)) + Steps{step([] {
            // Long enough that the next press starts no double press.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
        })} +
        Steps{[graphics] {
            zuvtest::injectMove(*graphics, 450, 200);
            for (int i = 0; i < 2; ++i) {
                zuvtest::injectButton(*graphics, 450, 200, zuvtest::kLeft, true);
                zuvtest::injectButton(*graphics, 450, 200, zuvtest::kLeft, false);
            }
            return true;
        }} +
        Steps{[&] {
            if (!currentCoverage || currentCoverage->arcs.count < 1) return false;
            arcs = currentCoverage->arcs.count;
            onArc = pixelAt(300, 200);
            beside = pixelAt(300, 260);
            forgetProject();
            return true;
        }};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(tool, 65);
    EXPECT_EQ(arcs, 1);
    EXPECT_NE(onArc, beside) << "the arc's middle shows the background";
}

}  // namespace
}  // namespace screen_test
