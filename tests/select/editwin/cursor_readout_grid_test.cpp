// The cursor read-out over the grids in the running program: a 2D grid
// standing in x and z is read only in front view, where its y comes from
// the cell under the cursor; a 3D grid shown one slice across i reads the
// slice number as its i.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "../../app/selection/selection_steps.h"
#include "../../grid/grid_fixture.h"
#include "app/shell.h"
#include "grid/grid_display_options.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "select/editwin/cursor_readout.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace {

using namespace selsteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

std::string stripText(int id) {
    char text[128] = {};
    GetWindowTextA(zuvtest::dialogItem(2, id), text, sizeof text);
    return text;
}

Steps moveTo(std::function<POINT()> at) {
    return Steps{[at] {
               const POINT p = at();
               return zuvtest::injectMove(graphics(), p.x, p.y);
           }} +
           Steps{step([] { zuvtest::pumpUntilIdle(); })};
}

// The ortho switches are the grid display's: put back after.
class GridReadOut : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        zuvtest::ProgramRunTest::SetUp();
        saved_[0] = orthoMode;
        saved_[1] = orthoDirection;
        saved_[2] = orthoSlice;
    }
    void TearDown() override {
        forgetProject();
        orthoMode = saved_[0];
        orthoDirection = saved_[1];
        orthoSlice = saved_[2];
        zuvtest::ProgramRunTest::TearDown();
    }
    std::int32_t saved_[3] = {};
};

struct Read {
    std::string id, i, j, k, y;
};

Read readStrip() { return {stripText(40), stripText(31), stripText(34), stripText(37), stripText(9)}; }

}  // namespace

TEST_F(GridReadOut, AnXZGridOnlyInFrontView) {
    std::optional<BuiltGrid> grid;
    std::vector<Read> reads;
    int expectedId = 0;
    Steps steps = Steps{step([&] {
        // Cells 10 wide in x and z, the grid standing at y = 0.
        grid.emplace(false, 1, 3, 0, std::vector<double>{0, 10, 20}, std::vector<double>{},
                     std::vector<double>{0, 10});
        ASSERT_TRUE(grid->built());
        expectedId = grid->cell(2, 1)->id;
        gsSwitchModule(MODULE_2DGRID);
        vwSetPlanView();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        ewForgetCursorPixel();
    })};
    steps = steps + moveTo([] { return screenOf(15, 0, 5); }) + Steps{step([&] { reads.push_back(readStrip()); })};
    steps = steps + Steps{step([] {
                vwSetFrontView();
                vwFrameImage();
                gsRedrawGraphicsWindow(0);
                ewForgetCursorPixel();
            })} +
            moveTo([] { return screenOf(15, 0, 5); }) + Steps{step([&] {
                reads.push_back(readStrip());
                vwSetPlanView();
                grid.reset();
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].id, "###");
    EXPECT_EQ(reads[0].i, "II");
    EXPECT_EQ(reads[1].id, std::to_string(expectedId) + "   ");
    EXPECT_EQ(reads[1].i, "2   ");
    EXPECT_EQ(reads[1].j, "1   ");
    EXPECT_EQ(reads[1].k, "KK");
    EXPECT_EQ(reads[1].y, "0.00   ");
}

TEST_F(GridReadOut, OrthoSliceAcrossIReadsAsI) {
    std::optional<BuiltGrid> grid;
    std::vector<Read> reads;
    int plainId = 0, sliceId = 0;
    Steps steps = Steps{step([&] {
        grid.emplace(true, 1, 2, 3, std::vector<double>{0, 10, 20}, std::vector<double>{0, 10, 20},
                     std::vector<double>{0, 10});
        ASSERT_TRUE(grid->built());
        plainId = grid->cell(1, 1, 1)->id;
        sliceId = grid->cell(2, 1, 1)->id;
        gsSwitchModule(MODULE_3DGRID);
        vwSetPlanView();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        ewForgetCursorPixel();
    })};
    steps = steps + moveTo([] { return screenOf(5, 5, 10); }) + Steps{step([&] {
                reads.push_back(readStrip());
                orthoMode = 1;
                orthoDirection = 2;
                orthoSlice = 2;
                ewForgetCursorPixel();
            })};
    steps = steps + moveTo([] { return screenOf(5, 5, 10); }) + Steps{step([&] {
                reads.push_back(readStrip());
                orthoMode = 0;
                grid.reset();
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].id, std::to_string(plainId) + "   ");
    EXPECT_EQ(reads[0].i, "1   ");
    EXPECT_EQ(reads[0].k, "1   ");
    EXPECT_EQ(reads[1].id, std::to_string(sliceId) + "   ");
    EXPECT_EQ(reads[1].i, "2   ");
    EXPECT_EQ(reads[1].j, "1   ");
}
