// The 3D grid's ortho mode in the program's windows: View > Switch to Ortho
// Mode, the palette's step buttons and number field, and the cube icon.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shared_menus.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/render_hooks.h"
#include "render/scene/scene_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "view_dialogs_fixture.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "../../grid/grid_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;

// Gives the program one wait for an event before the palette is initialised. The script is made
// first so that its click on item 150 is there for tkWaitEvent to return with; what the event was
// is ignored. Both tests call this before they select the canvas and allocate the view matrices.
void setUpPalette() {
    const int dialogs[] = {1, 2};
    const int windows[] = {0};
    zuvtest::IdleScript script({whenShown(1, [] { clickItem(1, 150); })});
    int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
    tkWaitEvent(1, dialogs, 2, windows, 1, &x, &y, &dialog, &window, modifiers);
    gsInitToolPalette();
    zuvtest::pumpUntilIdle();
}

// Reads the state of the control itself in dialog 1, so the checks see what the user sees greyed.
bool enabled(int id) { return IsWindowEnabled(dialogItem(1, id)) != 0; }

// Texts longer than 63 characters are cut. The zeroed buffer gives an empty string if nothing can
// be read.
std::string text(int id) {
    char buffer[64] = {};
    GetWindowTextA(dialogItem(1, id), buffer, sizeof buffer);
    return buffer;
}

}  // namespace

// Drives the menu and palette handlers directly and checks the ortho globals and the palette's
// controls after each step.
TEST(OrthoMode, SwitchOnStepThroughTheLayersAndSwitchOff) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    runProgram([] {
        setUpPalette();
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        ASSERT_TRUE(vwAllocViewMatrices());
        {
            // k runs down z: layer 1 is the top one, and button 64 steps
            // down through the grid (to higher layers).
            BuiltGrid grid(true, -2, 1, -3, {0, 10, 20, 30}, {0, 10, 20}, {0, 5, 10, 15, 20});
            // Two materials, and the column (2, 2) inactive (hidden).
            Material sand{}, clay{};
            sand.color = 1;
            clay.color = 9;
            // The coordinate lists give 3 x 2 x 4 = 24 cells, four of them along k. A change to
            // the lists must change this count too.
            for (int n = 0; n < 24; ++n) {
                GridCell* c = gd3DGrid.cells[n];
                // The cells keep the addresses of these local materials, so the grid has to be
                // deleted before the block ends.
                c->material = c->j == 3 ? &clay : &sand;
                // The test leaves k out, so the cell is hidden in all four layers and every
                // layer's slice has a gap.
                if (c->i == 2 && c->j == 2) c->active = 0;
            }
            gsSwitchModule(MODULE_3DGRID);
            currentMenuIndex = 7;
            // The ortho state is global and View item 8 toggles it, so a known start is needed:
            // from mode 0 the command switches on, and direction 1 and slice 1 are what the checks
            // below expect to find unchanged.
            orthoMode = 0;
            orthoDirection = 1;
            orthoSlice = lastOrthoSlice = 1;
            orForgetSliceNumbers();
            gsiDoViewMenu(8);
            EXPECT_EQ(orthoMode, 1);
            EXPECT_EQ(orthoDirection, 1);
            EXPECT_EQ(orthoSlice, 1);
            EXPECT_EQ(text(67), "Lay (k):");
            EXPECT_TRUE(vwView.planView);
            EXPECT_TRUE(enabled(63));
            EXPECT_TRUE(enabled(64));
            // Layer 1 has no layer before it, so the button that steps back is greyed while 64 is
            // live.
            EXPECT_FALSE(enabled(65));
            // The slice is framed and drawn before its runs are asked for.
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
            int count = 0;
            orOrthoRuns(&count);
            EXPECT_GT(count, 0);
            zuvtest::savePng(tkGetWindowHandle(0), "ortho-slice");
            zuvtest::savePng(tkGetWindowHandle(1), "ortho-palette");

            // One press goes from layer 1 to 2, and lastOrthoSlice follows.
            gsHandleToolPaletteButton(64);
            EXPECT_EQ(orthoSlice, 2);
            EXPECT_EQ(lastOrthoSlice, 2);
            EXPECT_TRUE(enabled(64));
            gsHandleToolPaletteButton(64);
            gsHandleToolPaletteButton(64);
            // One press more than there are layers left: the presses go 2 to 3, 3 to 4, then stay
            // at 4. The greyed state now swaps between the two step buttons.
            gsHandleToolPaletteButton(64);
            EXPECT_EQ(orthoSlice, 4);
            EXPECT_FALSE(enabled(64));
            EXPECT_TRUE(enabled(65));
            zuvtest::pumpUntilIdle();
            zuvtest::savePng(tkGetWindowHandle(1), "ortho-palette-layer-4");

            // The row axis through the View menu's "View the I axis".
            gsiDoViewMenu(13);
            // Changing the axis keeps ortho mode on; the palette's label follows the direction.
            EXPECT_EQ(orthoDirection, 2);
            EXPECT_EQ(text(67), "Row (i):");

            // The same command that switched the mode on switches it off, and the palette's
            // controls are greyed with it.
            gsiDoViewMenu(8);
            EXPECT_EQ(orthoMode, 0);
            EXPECT_FALSE(enabled(64));
            EXPECT_FALSE(enabled(66));
            daDelete3DGrid();
        }
        {
            // A single layer: both step buttons stay greyed.
            BuiltGrid grid(true, -2, 1, -3, {0, 10}, {0, 10}, {0, 5});
            // Starts from mode 0 again so that the toggle switches on. With one cell in each
            // direction, layer 1 is both the first and the last.
            orthoMode = 0;
            orthoDirection = 1;
            gsiDoViewMenu(8);
            EXPECT_EQ(orthoMode, 1);
            EXPECT_FALSE(enabled(64));
            EXPECT_FALSE(enabled(65));
            // Leaves ortho mode while the grid still exists, then deletes the grid.
            gsiDoViewMenu(8);
            daDelete3DGrid();
        }
        vwFreeViewMatrices();
    });
}

// A press of a module's palette button loads its menu bar: the View menu's
// ortho item names the mode it switches to, and is offered only with a 3D
// grid to slice.
TEST(OrthoMode, AModuleSwitchNamesTheModeTheItemSwitchesTo) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    runProgram([] {
        setUpPalette();
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        ASSERT_TRUE(vwAllocViewMatrices());
        // ortho is the mode in force when the module's button is pressed; text names the opposite
        // mode, the one the item would switch to. offered is checked apart from the text, since
        // without a grid the item keeps its name but is greyed.
        struct Case {
            const char* name;
            bool grid;
            BYTE ortho;
            int module;
            const char* text;
            bool offered;
        };
        const Case cases[] = {
            {"3D grid module, no grid", false, 0, MODULE_3DGRID, "S&witch to Ortho Mode", false},
            {"3D grid module, a grid", true, 0, MODULE_3DGRID, "S&witch to Ortho Mode", true},
            {"3D grid module, the grid in ortho mode", true, 1, MODULE_3DGRID, "S&witch to General Mode", true},
            {"TIN module, the grid in ortho mode", true, 1, MODULE_TIN, "S&witch to General Mode", true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Optional, so that the case without a grid builds none. emplace cannot deduce a type
            // from a bare braced list, hence the spelled-out vectors.
            std::optional<BuiltGrid> grid;
            if (c.grid) grid.emplace(true, -2, 1, -3, std::vector<double>{0, 10, 20}, std::vector<double>{0, 10},
                                     std::vector<double>{0, 5, 10});
            // Goes to another module first, so that the press below is a real switch. The first
            // three cases all end in the 3D grid module, and the TIN case has to start from
            // somewhere other than TIN.
            gsHandleToolPaletteButton(c.module == MODULE_TIN ? MODULE_2DMESH : MODULE_TIN);
            // Set between the two presses, so the menu bar loaded by the second one has to pick up
            // the new mode.
            orthoMode = c.ortho;
            gsHandleToolPaletteButton(c.module);
            EXPECT_EQ(currentModule, c.module);
            // Menu 3, item 8 is the View item that gsiDoViewMenu(8) carries out.
            EXPECT_EQ(gsMenuItemText(3, 8), c.text);
            EXPECT_EQ(gsMenuItemEnabled(3, 8), c.offered);
            // The mode is cleared and the slice buffer freed before the grid they refer to is
            // deleted, so the next case starts in general mode.
            orthoMode = 0;
            orFreeOrthoSliceBuffer();
            if (c.grid) daDelete3DGrid();
        }
        vwFreeViewMatrices();
    });
}
