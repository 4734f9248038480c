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
#include "data/grid/grid_display_options.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/editwin/cursor_readout.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "strip_run.h"

namespace {

using namespace selsteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

using striptest::stripText;

// The position comes in as a function because the step list is built before the program runs:
// screenOf has to be asked when the step executes, under the view the earlier steps have set by
// then. The second step drains the event queue, so a read placed after this sees the strip as the
// move left it.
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
    // The switches are globals, so they are saved before a test can touch them. TearDown puts them
    // back even when a test stops before its own clean-up step.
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
    // Mode, direction and slice, in that order in both SetUp and TearDown.
    std::int32_t saved_[3] = {};
};

// The strip's texts just as they stand, trailing blanks included, so a comparison has to spell
// those out.
struct Read {
    std::string id, i, j, k, y;
};

Read readStrip() { return {stripText(40), stripText(31), stripText(34), stripText(37), stripText(9)}; }

}  // namespace

TEST_F(GridReadOut, AnXZGridOnlyInFrontView) {
    // Held as an optional because the grid can only be built inside a step, while the program
    // runs, and has to go in a later step before the run ends. The steps capture these locals by
    // reference, which works because run() returns before they leave scope.
    std::optional<BuiltGrid> grid;
    std::vector<Read> reads;
    int expectedId = 0;
    Steps steps = Steps{step([&] {
        // Cells 10 wide in x and z, the grid standing at y = 0.
        grid.emplace(false, 1, 3, 0, std::vector<double>{0, 10, 20}, std::vector<double>{},
                     std::vector<double>{0, 10});
        ASSERT_TRUE(grid->built());
        // Noted now because the grid is already gone when the expectations are checked.
        expectedId = grid->cell(2, 1)->id;
        gsSwitchModule(MODULE_2DGRID);
        vwSetPlanView();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        ewForgetCursorPixel();
    })};
    // x 15 falls in the second column (10 to 20) and z 5 in the only layer (0 to 10), which makes
    // cell (2, 1). From above, the grid is seen edge on, so this first read should find no cell.
    steps = steps + moveTo([] { return screenOf(15, 0, 5); }) + Steps{step([&] { reads.push_back(readStrip()); })};
    steps = steps + Steps{step([] {
                vwSetFrontView();
                vwFrameImage();
                gsRedrawGraphicsWindow(0);
                ewForgetCursorPixel();
            })} +
            moveTo([] { return screenOf(15, 0, 5); }) + Steps{step([&] {
                // The read comes first: the lines after it change the view and destroy the grid.
                reads.push_back(readStrip());
                vwSetPlanView();
                grid.reset();
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(reads.size(), 2u);
    // These are the texts the strip shows when there is no cell to name. The k field keeps its own
    // in front view too, since a 2D grid has only i and j.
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
        // Two columns by two rows of cells 10 wide, in a single layer from 0 to 10.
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
    // (5, 5) lies in the first column and row, so with the ortho mode off the cell read is (1, 1,
    // 1).
    steps = steps + moveTo([] { return screenOf(5, 5, 10); }) + Steps{step([&] {
                reads.push_back(readStrip());
                orthoMode = 1;
                orthoDirection = 2;
                orthoSlice = 2;
                // The next move aims at the same point in an unchanged view, so the remembered
                // pixel is dropped to have it read afresh.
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
    // The cursor still stands at x 5, in column 1, yet i reads 2: it follows the slice and not the
    // position, while j stays 1.
    EXPECT_EQ(reads[1].id, std::to_string(sliceId) + "   ");
    EXPECT_EQ(reads[1].i, "2   ");
    EXPECT_EQ(reads[1].j, "1   ");
}

#include <fstream>

#include "data/datasets/dataset.h"
#include "ui/select/editwin/edit_window.h"
#include "support/message_log.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// The grid's active data set, its one step held in a file that is not
// there, holds text, or stops inside its header.
enum class BadFile { missing, text, shortHeader };

// Leaves the grid with an active data set whose step lies at offset 40 of the named file. Both
// files written here end before that offset, and for the missing kind none is written. Each stream
// is a temporary, closed at the end of its statement, so the bytes are on disk before anything
// reads them. The length 5 is given because the bytes include zeros.
void activateBadDataSet(GridHeader& grid, const std::string& path, BadFile kind) {
    if (kind == BadFile::text) std::ofstream(path) << "not a data set file\n";
    if (kind == BadFile::shortHeader) std::ofstream(path, std::ios::binary).write("\xB8\x0B\x00\x00\x05", 5);
    DataSet* d = fnNewFunction(&grid.scalarDataSets);
    ASSERT_NE(d, nullptr);
    fnRemoveOwnFile(d);
    d->fileName = path;
    d->deleteFile = 0;
    d->name = "heads";
    DataSetTimeStep* t = fniNewFunctionTimeStep(d);
    ASSERT_NE(t, nullptr);
    t->fileOffset = 40;
    d->activeTimeStep = t;
    grid.scalarDataSets.active = d;
}

}  // namespace

// A data set whose file cannot be read gives the cursor no value and the
// selected cell "N/A", without a word or a beep at any move: the user is
// moving the mouse, not asking for the file.
TEST_F(GridReadOut, UnreadableDataSetFileIsQuiet) {
    struct Case {
        const char* what;
        bool twoD;
        BadFile file;
    };
    const std::vector<Case> cases = {
        {"2D grid, no file", true, BadFile::missing},
        {"2D grid, text", true, BadFile::text},
        {"3D grid, no file", false, BadFile::missing},
        {"3D grid, header cut short", false, BadFile::shortHeader},
    };
    struct Seen {
        std::string cursorValue, cellValue;
        std::vector<std::string> messages;
        int bells;
    };
    // Each case adds one entry after its cursor moves; the later step fills in the rest through
    // seen.back(), so the two steps must stay in this order.
    std::vector<Seen> seen;
    std::optional<BuiltGrid> grid;
    std::optional<zuvtest::MessageLog> log;
    int bellsBefore = 0;
    Steps steps;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        // Copied, as is the path, because the lambdas run long after this pass of the loop has
        // ended.
        const Case c = cases[n];
        // A name of its own for each case, so that a missing file is not found as one left by
        // another case.
        const std::string path = dir_ + "/bad" + std::to_string(n) + ".dat";
        steps = steps + Steps{step([&grid, c, path] {
                    if (c.twoD)
                        grid.emplace(false, 1, 2, 0, std::vector<double>{0, 10, 20}, std::vector<double>{0, 10, 20},
                                     std::vector<double>{});
                    else
                        grid.emplace(true, 1, 2, 3, std::vector<double>{0, 10, 20}, std::vector<double>{0, 10, 20},
                                     std::vector<double>{0, 10});
                    ASSERT_TRUE(grid->built());
                    activateBadDataSet(grid->header(), path, c.file);
                    gsSwitchModule(c.twoD ? MODULE_2DGRID : MODULE_3DGRID);
                    gsSelectTool(c.twoD ? 26 : 42);
                    vwSetPlanView();
                    vwFrameImage();
                    gsRedrawGraphicsWindow(0);
                    // A number in the value field, so that "?" has to be written.
                    const double shown = 1.0;
                    ewShowCoordinates(0, 0, 0, &shown, true, true, true);
                    ewForgetCursorPixel();
                })} +
                Steps{step([&] {
                    // Started only after the set-up step, so messages and bells from building the
                    // grid are not counted.
                    log.emplace();
                    bellsBefore = bells();
                })};
        // Two moves over different cells, (2, 1) and then (1, 2), so the value is wanted more than
        // once and a complaint repeated at each move would show up.
        steps = steps + moveTo([] { return screenOf(15, 5, 10); }) + moveTo([] { return screenOf(5, 15, 10); }) +
                Steps{step([&seen] { seen.push_back({stripText(24), "", {}, 0}); })};
        steps = steps + Steps{step([&grid, c] {
                    if (c.twoD)
                        grid->cell(1, 2)->selected = 1;
                    else
                        grid->cell(1, 2, 1)->selected = 1;
                })} +
                settle() + settle() + Steps{step([&] {
                    seen.back().cellValue = stripText(24);
                    seen.back().messages = log->texts();
                    seen.back().bells = bells() - bellsBefore;
                    log.reset();
                    // The selection is cleared and the grid module left while the cells still
                    // exist; only then is the grid destroyed.
                    seClearAllSelections(0);
                    gsSwitchModule(MODULE_TIN);
                    grid.reset();
                })};
    }
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].what);
        EXPECT_EQ(seen[n].cursorValue, "?");
        EXPECT_EQ(seen[n].cellValue, "N/A");
        // The streamed part is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(seen[n].messages.empty()) << seen[n].messages.front();
        EXPECT_EQ(seen[n].bells, 0);
    }
}
