// The shared menus greyed and enabled from the data and the selection.
#include <gtest/gtest.h>

#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "ui/common/shell_services.h"
#include "data/interp/scatter/scatter.h"
#include "data/geology/solids/solid.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "view_dialogs_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/files/new_project.h"

namespace {

bool on(int popup, int item) { return gsMenuItemEnabled(popup, item); }

void module(int code, int tool) {
    currentModule = code;
    currentMenuIndex = code - 3;
    currentTool = tool;
    ASSERT_TRUE(gsLoadModuleMenu(currentMenuIndex));
}

TEST(MenuEnabling, EditFollowsTheDataAndTheSelection) {
    runProgram([] {
        // Whatever an earlier test of this process left: File > New's empty
        // project, as the user would start from.
        daNewProject();
        seClearAllSelections(0);
        module(MODULE_TIN, 2);
        confirmDeletions = 1;
        gsUpdateEditMenus(confirmDeletions);
        // No TIN: nothing to edit, but the confirmation toggle.
        for (int item : {0, 1, 3, 4, 6}) EXPECT_FALSE(on(1, item)) << item;
        EXPECT_TRUE(on(1, 10));
        EXPECT_EQ(gsMenuItemText(1, 10), "Do Not &Confirm Deletions");

        Tin tin{};
        tin.visible = 1;
        tnFirstTin = &tin;
        gsUpdateEditMenus(0);
        EXPECT_EQ(gsMenuItemText(1, 10), "&Confirm Deletions");
        EXPECT_FALSE(on(1, 0));  // nothing selected
        EXPECT_TRUE(on(1, 3));   // Select All
        EXPECT_FALSE(on(1, 4));
        EXPECT_TRUE(on(1, 6));  // Select From List with the TIN tool
        seInsertTinIntoSelectedTins(&tin, 0);
        gsUpdateEditMenus(0);
        EXPECT_TRUE(on(1, 0));
        EXPECT_TRUE(on(1, 4));
        // Delete All waits for the TIN module's deletion (which a test that
        // connected the TIN interface may have filled in).
        const GsSharedMenuHooks savedHooks = gsSharedMenuHooks;
        gsSharedMenuHooks.deleteAll[0] = nullptr;
        gsUpdateEditMenus(0);
        EXPECT_FALSE(on(1, 1));
        gsSharedMenuHooks.deleteAll[0] = [] {};
        gsUpdateEditMenus(0);
        EXPECT_TRUE(on(1, 1));
        currentTool = 0;
        gsUpdateEditMenus(0);
        EXPECT_FALSE(on(1, 6));

        seClearAllSelections(0);
        tnFirstTin = nullptr;
        gsSharedMenuHooks = savedHooks;

        // Scatter points selected in the 2D scatter module leave Delete
        // greyed; a selected set enables it.
        ScatterSet set{};
        sc2DScatterSets.first = &set;
        module(MODULE_2DSCAT, 33);
        gsDeleteHooks.rows[GS_DELETE_VERTICES].selected = [] { return true; };
        gsUpdateEditMenus(1);
        EXPECT_FALSE(on(1, 0));
        set.selected = 1;
        gsUpdateEditMenus(1);
        EXPECT_TRUE(on(1, 0));
        gsDeleteHooks = GsDeleteHooks();
        sc2DScatterSets.first = nullptr;
    });
}

TEST(MenuEnabling, ViewAndDisplayItemsOfThisBuild) {
    runProgram([] {
        module(MODULE_TIN, 0);
        autoRedraw = 1;
        gsUpdateEditMenus(1);
        gsUpdateViewMenus(autoRedraw);
        EXPECT_EQ(gsMenuItemText(2, 13), "Manual &Redraw");
        for (int item : {0, 1, 2, 3, 6, 9, 10, 11, 12, 13, 15}) EXPECT_TRUE(on(3, item)) << "View " << item;
        EXPECT_FALSE(on(3, 5));  // Plot Axes Opts: no object to lay the axes round
        EXPECT_TRUE(on(2, 7));   // Lighting Opts
        EXPECT_TRUE(on(1, 12));  // Copy To Clipboard
        EXPECT_TRUE(on(2, 11));  // Drawing Grid Opts
        EXPECT_TRUE(on(2, 1));   // Background Color
        EXPECT_FALSE(on(2, 9));  // Shade
        for (int item : {3, 4, 5}) EXPECT_FALSE(on(2, item));
        gsiDoDisplayMenu(13);
        gsUpdateViewMenus(autoRedraw);
        EXPECT_EQ(gsMenuItemText(2, 13), "Automatic &Redraw");
        gsiDoDisplayMenu(13);
        EXPECT_EQ(autoRedraw, 1);
    });
}

// Hide, Show and Isolate follow the current tool's kind and selection, and
// the Display items carry the commands out.
TEST(MenuEnabling, HideShowAndIsolateFollowTheSelection) {
    runProgram([] {
        Tin a{}, b{};
        a.visible = 1;
        b.visible = 0;
        a.next = &b;
        tnFirstTin = &a;
        Solid s{};
        s.visible = 1;
        solidList = &s;
        const struct Case {
            const char* name;
            int module, tool;
            Tin* selectedTin;
            bool hide, show, isolate;
        } cases[] = {
            {"a shown TIN selected", MODULE_TIN, 2, &a, true, false, true},
            {"a hidden TIN selected", MODULE_TIN, 2, &b, false, true, true},
            {"no TIN selected", MODULE_TIN, 2, nullptr, false, false, false},
            {"one solid, none selected", MODULE_SOLID, 13, nullptr, false, false, false},
            {"the solids tool named, sections not", MODULE_SOLID, 0, &a, false, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            module(c.module, c.tool);
            if (c.selectedTin) seInsertTinIntoSelectedTins(c.selectedTin, 0);
            gsUpdateViewMenus(autoRedraw);
            EXPECT_EQ(on(2, 3), c.hide);
            EXPECT_EQ(on(2, 4), c.show);
            EXPECT_EQ(on(2, 5), c.isolate);
            seClearAllSelections(1);
        }

        module(MODULE_TIN, 2);
        seInsertTinIntoSelectedTins(&b, 0);
        gsiDoDisplayMenu(4);
        EXPECT_EQ(b.visible, 1);
        seInsertTinIntoSelectedTins(&a, 0);
        gsiDoDisplayMenu(5);
        EXPECT_EQ(a.visible, 1);
        EXPECT_EQ(b.visible, 0);
        seInsertTinIntoSelectedTins(&a, 0);
        gsiDoDisplayMenu(3);
        EXPECT_EQ(a.visible, 0);
        seClearAllSelections(1);
        tnFirstTin = nullptr;
        solidList = nullptr;
    });
}

}  // namespace
