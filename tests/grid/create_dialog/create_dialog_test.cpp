// Grids > Create Grid... driven headless: the dialog's choices make the grid,
// and an old grid goes only when the new one is made.
#include <gtest/gtest.h>

#include <string>

#include "data/datasets/dataset.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_create_dialog.h"
#include "ui/grid/grid_menus.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "ui/files/new_project.h"

namespace {

using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// The scripts find their windows by number. 55 is the dialog that sets up the grid. 17 is the
// question that comes before it when a grid already exists, and its item 1 lets the command go on.
constexpr int kDialog = 55;
constexpr int kInquiry = 17;

void startFrom(int type) {
    // The view a new cell-centred grid is framed in (it opens one slice).
    ASSERT_TRUE(vwAllocViewMatrices());
    gdConnectGrids();
    gd3DGrid = GridHeader{};
    gd3DGrid.type = type;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    // The folder does not exist, so no settings file on the machine can change the defaults. The
    // tests below count on them, for example on 10 cells and a length of 100 in x.
    fdReadCreateGridDefaults("/nonexistent-zuv-folder/zuv.ini");
}

// The grid goes as Delete takes it, with the slice its creation opened.
void finish() {
    // The grid is deleted first, while the view matrices allocated by startFrom still exist.
    daDelete3DGrid();
    gmFreeAllPools();
    vwFreeViewMatrices();
}

// There is no grid at the start, so no question is scripted here. Each step waits for the dialog
// and changes one thing, and the last one presses OK.
TEST(CreateGridDialog, OkBuildsTheGridOfTheChosenCounts) {
    zuvtest::runInToolkit([] {
        startFrom(0);
        std::string picture;
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { typeInto(kDialog, 110, "5"); }),
            whenShown(kDialog, [] { typeInto(kDialog, 210, "6"); }),
            whenShown(kDialog, [] { typeInto(kDialog, 310, "3"); }),
            // I along x: J, which used x, moves to y, the axis K does not use.
            whenShown(kDialog, [] { chooseRadio(kDialog, 14, 16, 14); }),
            whenShown(kDialog, [] { chooseRadio(kDialog, 3, 5, 5); }),
            whenShown(kDialog,
                      [&] {
                          // The picture has to be taken before OK, because the window handle is
                          // good only while the dialog is open.
                          picture = zuvtest::savePng(tkGetWindowHandle(kDialog), "create-grid-dialog");
                          clickItem(kDialog, 1);
                      }),
        });
        // The script must exist before this call: the command comes back only once the scripted
        // click has closed the dialog.
        gsiDo3DGridGridsMenu(0);
        EXPECT_FALSE(picture.empty());
        ASSERT_NE(gd3DGrid.cells, nullptr);
        EXPECT_EQ(gd3DGrid.countX, 5);
        EXPECT_EQ(gd3DGrid.countY, 6);
        EXPECT_EQ(gd3DGrid.countZ, 3);
        // Radio 14 changes I's axis but not its direction, so -2 becomes -1. J stood on x, now
        // taken, and K holds z, so J moves to the remaining y and goes from 1 to 2. K stays at -3.
        EXPECT_EQ(gd3DGrid.codeI, -1);
        EXPECT_EQ(gd3DGrid.codeJ, 2);
        EXPECT_EQ(gd3DGrid.codeK, -3);
        EXPECT_EQ(gd3DGrid.type, 1);
        // No step typed a length, so this is the default.
        EXPECT_EQ(gd3DGrid.lengthX, 100);
        finish();
    });
}

// The old grid stays, with its data sets, until the new one is made:
// Cancel in the dialog keeps it, OK replaces it.
TEST(CreateGridDialog, AnOldGridStaysUntilTheNewOneIsMade) {
    zuvtest::runInToolkit([] {
        startFrom(1);
        GridCreationParams p = fdCreateGridDefaults;
        // Three cells against the default ten let the counts below tell the old grid from the new.
        // p is a copy, so the defaults themselves do not change.
        p.numCellsX = 3;
        ASSERT_TRUE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
        DataSet* head = fnNewFunction(&gd3DGrid.scalarDataSets);
        ASSERT_NE(head, nullptr);
        head->name = "head";
        // Cancel (2) has to come before OK (1), since OK replaces the very grid that the Cancel
        // round expects to find untouched.
        for (int button : {2, 1}) {
            SCOPED_TRACE(button == 2 ? "Cancel" : "OK");
            // The address is compared only after Cancel. After OK the cell count and the data set
            // names tell the two grids apart.
            GridCell** const cells = gd3DGrid.cells;
            bool asked = false;
            zuvtest::IdleScript script({
                whenShown(kInquiry,
                          [&] {
                              asked = true;
                              clickItem(kInquiry, 1);
                          }),
                whenShown(kDialog, [button] { clickItem(kDialog, button); }),
            });
            gsiDo3DGridGridsMenu(0);
            // Without this check a step that never ran, such as the click in the dialog, could go
            // unnoticed.
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(asked);
            ASSERT_NE(gd3DGrid.cells, nullptr);
            if (button == 2) {
                EXPECT_EQ(gd3DGrid.cells, cells);
                EXPECT_EQ(gd3DGrid.countX, 3);
                bool kept = false;
                // The data set is looked for by address, so an equal copy under the same name
                // would not count as kept.
                for (const DataSet* d = gd3DGrid.scalarDataSets.first; d; d = d->next) kept = kept || d == head;
                EXPECT_TRUE(kept);
                EXPECT_EQ(gd3DGrid.type, 1);
            } else {
                EXPECT_EQ(gd3DGrid.countX, 10);
                // The new grid's own elevations, not the old grid's data set.
                for (const DataSet* d = gd3DGrid.scalarDataSets.first; d; d = d->next) EXPECT_NE(d->name, "head");
            }
        }
        EXPECT_EQ(fdCreateGridDefaults.numCellsX, 10);
        finish();
    });
}

TEST(CreateGridDialog, UnsuitableBaseSizesKeepTheDialogOpen) {
    zuvtest::runInToolkit([] {
        startFrom(1);
        std::vector<std::string> told;
        static std::vector<std::string>* sink = &told;
        // Messages are collected instead of being shown, and the former presenter is remembered so
        // that it can be put back.
        const GnMessagePresenter previous =
            gnSetMessagePresenter([](int, const char* text) { sink->push_back(text ? text : ""); });
        bool stillOpen = false;
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { chooseRadio(kDialog, 307, 309, 309); }),
            whenShown(kDialog, [] { typeInto(kDialog, 311, "30"); }),
            whenShown(kDialog, [] { clickItem(kDialog, 1); }),
            whenShown(kDialog,
                      [&] {
                          // This step can run only if the dialog is still shown after the OK of
                          // the step before, which is how the refusal is noticed. Its own click
                          // then closes the dialog.
                          stillOpen = true;
                          clickItem(kDialog, 2);
                      }),
        });
        GridCreationParams p{};
        EXPECT_FALSE(fdiCreateGridDialog(&p, false));
        EXPECT_TRUE(stillOpen);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0],
                  "For a bias in the Z-dimension of 1.0 or greater, the base cell size must be smaller than half the "
                  "overall length.");
        EXPECT_EQ(fdCreateGridDefaults.useBaseZ, 0);  // Cancel put it back
        gnSetMessagePresenter(previous);
        finish();
    });
}

TEST(CreateGridDialog, ATwoDimensionalGridInPlaneXzAsksForItsY) {
    zuvtest::runInToolkit([] {
        gdConnectGrids();
        fdReadCreateGridDefaults("/nonexistent-zuv-folder/zuv.ini");
        gd2DGrid = GridHeader{};
        gd2DGrid.type = 0;
        gd2DGrid.codeI = -2, gd2DGrid.codeJ = 1;
        // Each flag starts as the opposite of what is expected, so the checks fail if the step
        // that reads them never runs.
        bool yPanelOn = true, xPanelOn = false, kOn = true;
        std::string prompt;
        zuvtest::IdleScript script({
            // I along z: the plane becomes xz and the Y panel goes.
            whenShown(kDialog, [] { chooseRadio(kDialog, 14, 16, 16); }),
            whenShown(kDialog,
                      [&] {
                          yPanelOn = zuvtest::enabled(zuvtest::dialogItem(kDialog, 204));
                          xPanelOn = zuvtest::enabled(zuvtest::dialogItem(kDialog, 104));
                          kOn = zuvtest::enabled(zuvtest::dialogItem(kDialog, 34));
                          clickItem(kDialog, 1);
                      }),
            whenShown(23,
                      [&] {
                          // Dialog 23 follows the OK of the first dialog and asks for the
                          // coordinate that the plane leaves open.
                          prompt = zuvtest::text(zuvtest::dialogItem(23, 6));
                          typeInto(23, 3, "42.5");
                          clickItem(23, 1);
                      }),
        });
        ASSERT_TRUE(fdCreateGrid(true));
        EXPECT_FALSE(yPanelOn);
        EXPECT_TRUE(xPanelOn);
        EXPECT_FALSE(kOn);
        EXPECT_EQ(prompt, "Input default Y value for 2D grid :");
        EXPECT_EQ(gd2DGrid.codeI, -3);
        EXPECT_EQ(gd2DGrid.codeJ, 1);
        EXPECT_EQ(gd2DGrid.countY, 0);
        EXPECT_EQ(gd2DGrid.countZ, 4);
        // The one typed answer ends up both as the origin across the plane and as the default
        // third coordinate.
        EXPECT_EQ(gd2DGrid.originY, 42.5);
        EXPECT_EQ(gd2DGrid.defaultThirdCoordinate, 42.5);
        // finish() does not fit here: this test made a 2D grid and allocated no view matrices.
        gdiReleaseGridStorage(false);
        gmFreeAllPools();
    });
}

}  // namespace
