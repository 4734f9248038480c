// The shared menus, the Data popups, the grids' Grids popups and the map's
// DXF popup greyed and enabled from the data and the selection.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
#include "support/scratch.h"
#include "data/mesh/mesh.h"
#include "data/map/dxf/dxf.h"
#include "data/grid/grid_display_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/datasets/dataset.h"
#include "data/geology/sections/xsection.h"
#include "render/shading/shaded_render.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/modpath/particles/particle_set.h"
#include "../../grid/grid_fixture.h"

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

// Every Data popup in an empty project greys what needs the module's data,
// and offers it once the data is there.
TEST(MenuEnabling, DataPopupsNeedTheirData) {
    runProgram([] {
        daNewProject();
        seClearAllSelections(0);
        DataSet sample{};
        Tin tin{};
        ScatterSet set{};
        // A mesh of one node with one data set, and back; a list of one
        // scatter set with one data set, and back.
        const auto meshData = [](Mesh* m, int n) {
            return [m, n] {
                m->nodes.count = n;
                m->nodes.scalarDataSets.count = n;
            };
        };
        const auto scatterSet = [&set](ScatterSetList* list, bool give) {
            return [&set, list, give] {
                set.vertices.scalarDataSets.count = 1;
                list->first = list->active = give ? &set : nullptr;
            };
        };
        struct Case {
            const char* name;
            int module;
            std::vector<int> items;  // the items that need the data
            std::function<void()> give, takeBack;
        };
        const Case cases[] = {
            {"TIN", MODULE_TIN, {0, 1, 9},
             [&] {
                 tin.vertices.count = 3;
                 tin.vertices.scalarDataSets.count = 1;
                 tnActiveTin = &tin;
             },
             [] { tnActiveTin = nullptr; }},
            {"borehole", MODULE_BOREHOLE, {0, 1}, [&] { boreholeDataSets.first = &sample; },
             [] { boreholeDataSets.first = nullptr; }},
            {"2D mesh", MODULE_2DMESH, {0, 1, 9}, meshData(&me2DMesh, 1), meshData(&me2DMesh, 0)},
            {"2D scatter", MODULE_2DSCAT, {0, 1, 2, 3, 4}, scatterSet(&sc2DScatterSets, true),
             scatterSet(&sc2DScatterSets, false)},
            {"3D mesh", MODULE_3DMESH, {0, 1}, meshData(&me3DMesh, 1), meshData(&me3DMesh, 0)},
            {"3D scatter", MODULE_3DSCAT, {0, 1, 2, 3, 4}, scatterSet(&sc3DScatterSets, true),
             scatterSet(&sc3DScatterSets, false)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            module(c.module, 0);
            gsUpdateViewMenus(1);
            for (int item : c.items) EXPECT_FALSE(on(4, item)) << item << " without data";
            c.give();
            gsUpdateViewMenus(1);
            for (int item : c.items) EXPECT_TRUE(on(4, item)) << item << " with data";
            c.takeBack();
        }
    });
}

// The grids' Data items: the browser and the calculator follow the grid
// and its data sets, the 3D grid's "3D data -> 2D data" both grids, its
// iso-surface items the general mode.
TEST(MenuEnabling, GridDataItemsFollowTheGrids) {
    runProgram([] {
        daNewProject();
        seClearAllSelections(0);
        module(MODULE_2DGRID, 26);
        gsUpdateViewMenus(1);
        for (int item : {0, 1, 9}) EXPECT_FALSE(on(4, item)) << item;
        {
            BuiltGrid flat(false, 1, 2, 0, {0, 1, 2}, {0, 1}, {});
            gsUpdateViewMenus(1);
            EXPECT_TRUE(on(4, 0));
            EXPECT_TRUE(on(4, 9));
            EXPECT_EQ(on(4, 1), gd2DGrid.scalarDataSets.count > 0);
            module(MODULE_3DGRID, 42);
            gsUpdateViewMenus(1);
            for (int item : {0, 1, 12}) EXPECT_FALSE(on(4, item)) << item << " without a 3D grid";
            BuiltGrid block(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 4});
            gsUpdateViewMenus(1);
            EXPECT_TRUE(on(4, 0));
            EXPECT_TRUE(on(4, 12)) << "both grids";
            for (BYTE ortho : {0, 1}) {
                orthoMode = ortho;
                gsUpdateViewMenus(1);
                EXPECT_EQ(on(4, 8), ortho == 0);
                EXPECT_EQ(on(4, 9), ortho == 0);
            }
            orthoMode = 0;
        }
        daDelete2DGrid();
        daDelete3DGrid();
    });
}

// The Grids popups: greyed without a grid; with one the conversions and
// Find Cell are offered, Activate and Inactivate Selected with selected
// cells, Merge Selected with the row and column tools; Move Boundary greys
// what selects many.
TEST(MenuEnabling, GridsPopupsFollowTheGridTheToolAndTheSelection) {
    runProgram([] {
        daNewProject();
        seClearAllSelections(0);
        struct Case {
            const char* name;
            bool threeD;
            int tool;
            bool grid, cellSelected;
            std::vector<int> enabled, greyed;          // Grids items
            std::vector<int> editGreyed, editEnabled;  // Edit items
        };
        const Case cases[] = {
            {"2D, no grid", false, 26, false, false, {}, {2, 3, 4, 6, 8, 9, 10}, {}, {}},
            {"2D, a grid", false, 26, true, false, {6, 8, 9, 10}, {2, 3, 4}, {0}, {3, 5}},
            {"2D, a cell selected", false, 26, true, true, {3, 4, 6}, {2}, {}, {0, 4}},
            {"2D, rows tool", false, 27, true, false, {2}, {3, 4}, {}, {}},
            {"2D, Move Boundary", false, 31, true, false, {6}, {2}, {3, 5}, {}},
            {"3D, no grid", true, 42, false, false, {}, {2, 3, 4, 6, 8, 9, 10}, {}, {}},
            {"3D, a grid", true, 42, true, false, {6, 8, 9, 10}, {2, 3, 4}, {0}, {3, 5}},
            {"3D, a cell selected", true, 42, true, true, {3, 4}, {2}, {0}, {4}},
            {"3D, layers tool", true, 46, true, false, {2}, {3, 4}, {}, {}},
            {"3D, Move Boundary", true, 50, true, false, {6}, {2}, {5}, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::optional<BuiltGrid> grid;
            if (c.grid) {
                if (c.threeD)
                    grid.emplace(true, 1, 2, 3, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                 std::vector<double>{0, 4});
                else
                    grid.emplace(false, 1, 2, 0, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                 std::vector<double>{});
                if (c.cellSelected) grid->cell(1, 1)->selected = 1;
            }
            module(c.threeD ? MODULE_3DGRID : MODULE_2DGRID, c.tool);
            gsUpdateEditMenus(1);
            for (int item : c.enabled) EXPECT_TRUE(on(5, item)) << "Grids " << item;
            for (int item : c.greyed) EXPECT_FALSE(on(5, item)) << "Grids " << item;
            for (int item : c.editGreyed) EXPECT_FALSE(on(1, item)) << "Edit " << item;
            for (int item : c.editEnabled) EXPECT_TRUE(on(1, item)) << "Edit " << item;
            if (c.cellSelected) grid->cell(1, 1)->selected = 0;
            grid.reset();
        }
    });
}

// Shade and Plot Axes Opts follow what the shaded picture
// draws: a DXF drawing, a cross section or a shown particle set alone is
// something to shade; a particle set whose display is off is not.
TEST(MenuEnabling, ShadeFollowsWhatTheShadedPictureDraws) {
    runProgram([] {
        daNewProject();
        module(MODULE_TIN, 0);
        zuvtest::ScratchDir scratch;
        const std::string road = scratch.write(
            "road.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nROADS\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
        // Shade is offered only where the shaded renderer is connected.
        const ShadedRenderHooks savedRender = sdHooks;
        sdHooks.renderScene = sdRenderScene;
        XSection section{};
        section.visible = 1;
        ParticleSet particles{};
        const BYTE displayBefore = ptDisplayParticles;
        const struct {
            const char* what;
            std::function<void()> make, undo;
            bool shaded;
        } cases[] = {
            {"an empty project", [] {}, [] {}, false},
            {"a DXF drawing", [&] { ASSERT_TRUE(dxReadDXFFile(road.c_str())); }, [] { dxFreeDXFData(); }, true},
            {"a cross section", [&] { xsectionList = &section; }, [] { xsectionList = nullptr; }, true},
            {"a shown particle set",
             [&] {
                 ptCurrentSet = &particles;
                 ptDisplayParticles = 1;
             },
             [&] {
                 ptCurrentSet = nullptr;
                 ptDisplayParticles = displayBefore;
             },
             true},
            {"a particle set not shown",
             [&] {
                 ptCurrentSet = &particles;
                 ptDisplayParticles = 0;
             },
             [&] {
                 ptCurrentSet = nullptr;
                 ptDisplayParticles = displayBefore;
             },
             false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            c.make();
            gsUpdateViewMenus(1);
            EXPECT_EQ(on(2, 9), c.shaded) << "Shade";
            EXPECT_EQ(on(3, 5), c.shaded) << "Plot Axes Opts";
            c.undo();
        }
        sdHooks = savedRender;
        gsUpdateViewMenus(1);
    });
}

// The map's DXF popup offers Import alone until a drawing is loaded.
TEST(MenuEnabling, DxfItemsNeedADrawing) {
    runProgram([] {
        daNewProject();
        module(MODULE_MAP, 63);
        zuvtest::ScratchDir scratch;
        for (bool loaded : {false, true}) {
            SCOPED_TRACE(loaded);
            if (loaded) {
                const std::string path = scratch.write(
                    "road.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nROADS\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
                ASSERT_TRUE(dxReadDXFFile(path.c_str()));
            }
            gsUpdateViewMenus(1);
            EXPECT_TRUE(on(7, 1)) << "Import";
            for (int item : {0, 2, 4, 5}) EXPECT_EQ(on(7, item), loaded) << item;
        }
        dxFreeDXFData();
    });
}

}  // namespace
