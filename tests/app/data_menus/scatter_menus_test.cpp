// The Scatter Points popup driven through the real program: Bounding Grid
// over a 2D grid that has a data set keeps the old grid until the new one
// is made; Activate and Inactivate Selected on the points Select All took.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../grid/grid_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "work/interp/scatter/scatter_file.h"
#include "platform/resource/resource.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "data/common/module_codes.h"
#include "toolkit/toolkit.h"
#include "ui/common/shell_services.h"
#include "ui/common/module_state.h"
#include "support/headless.h"
#include "data/tin/tin.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

class ScatterMenus : public zuvtest::ProgramRunTest {};

constexpr int kInquiry = 17, kCreateGrid = 55, kRealPrompt = 23;

// Declining the question, Cancel in the Create Grid dialog and Cancel at
// the third coordinate keep the grid with its data set; answering all of
// them replaces both.
TEST_F(ScatterMenus, BoundingGridKeepsTheOldGridUntilTheNewOneIsMade) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clicks;  // dialog, button
        bool replaced;
    };
    const Case cases[] = {
        {"question declined", {{kInquiry, 2}}, false},
        {"dialog cancelled", {{kInquiry, 1}, {kCreateGrid, 2}}, false},
        {"third coordinate cancelled", {{kInquiry, 1}, {kCreateGrid, 1}, {kRealPrompt, 2}}, false},
        {"all answered", {{kInquiry, 1}, {kCreateGrid, 1}, {kRealPrompt, 1}}, true},
    };
    const std::string points = scratch_.write("wells.xy", "SCAT2D\nXYD 4 wells 1 head\n0 0 1\n9 0 2\n0 9 3\n9 9 4\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BuiltGrid> grid;
        GridCell** cells = nullptr;
        Steps steps{step([&] {
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 2, 4},
                                               std::vector<double>{0, 5, 10}, std::vector<double>{}, 0, 0, 0, 0, 1);
            ASSERT_TRUE(grid->built());
            makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, {1, 2, 3, 4}, {}}}, 0, dok2DGrid);
            cells = gd2DGrid.cells;
            DaFile file(std::fopen(points.c_str(), "rb"));
            ASSERT_EQ(scRead2DScatterPointFile(file.get(), points.c_str()), 0);
            gsSwitchModule(MODULE_2DSCAT);
        })};
        for (auto& pick : menu({"Scatter Points", "Bounding Grid..."})) steps.push_back(pick);
        for (auto [dialog, button] : c.clicks)
            steps.push_back(
                zuvtest::whenShown(dialog, [dialog = dialog, button = button] { zuvtest::clickItem(dialog, button); }));
        steps.push_back([] { return !tkIsWindowShown(kCreateGrid) && !tkIsWindowShown(kRealPrompt); });
        steps.push_back(step([&] {
            ASSERT_NE(gd2DGrid.cells, nullptr);
            // By name: a new data set may take the old one's freed memory.
            bool kept = false;
            for (const DataSet* d = gd2DGrid.scalarDataSets.first; d; d = d->next) kept = kept || d->name == "head";
            EXPECT_EQ(kept, !c.replaced);
            if (c.replaced) {
                EXPECT_EQ(gd2DGrid.countX, fdCreateGridDefaults.numCellsX);
            } else {
                EXPECT_EQ(gd2DGrid.cells, cells);
                EXPECT_EQ(gd2DGrid.countX, 2);
                EXPECT_EQ(gd2DGrid.countY, 2);
            }
        }));
        EXPECT_TRUE(run(steps));
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        grid.reset();
    }
}

// Select All with the point tool, then Inactivate Selected: every point of
// the active set is inactive; again (the inactive points shown, so that
// they can be selected) with Activate Selected: active. The two items are
// offered only while points are selected.
TEST_F(ScatterMenus, ActivateAndInactivateSelectedActOnTheSelectedPoints) {
    struct Case {
        const char* what;
        int module, tool;
        ScatterSetList* list;
        ScatterDisplayOptions* display;
    };
    const Case cases[] = {
        {"2D scatter points", MODULE_2DSCAT, 33, &sc2DScatterSets, &scatter2DDisplay},
        {"3D scatter points", MODULE_3DSCAT, 34, &sc3DScatterSets, &scatter3DDisplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> offered;
        std::vector<int> activePoints;
        const auto note = step([&] {
            offered.push_back(gsMenuItemEnabled(5, 4) && gsMenuItemEnabled(5, 5));
            int n = 0;
            for (const TinVertex* v = c.list->active->vertices.first; v; v = v->next) n += v->active ? 1 : 0;
            activePoints.push_back(n);
        });
        // An event, so that the main loop's menu update sees the selection.
        const Steps settle{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                           step([] { zuvtest::pumpUntilIdle(); })};
        Steps steps{step([&] {
            ScatterSet* set = scNewScatteredDataSet(c.list);
            ASSERT_NE(set, nullptr);
            for (int k = 0; k < 4; ++k) {
                TinVertex* v = nullptr;
                vrNewVertex(&set->vertices, &v);
                v->x = 10.0 * (k % 2);
                v->y = 10.0 * (k / 2);
                v->z = k;
            }
            scUpdateScatterSetExtents(set);
            c.display->inactivePoints.display = 1;
            gsSwitchModule(c.module);
            gsSelectTool(c.tool);
        })};
        steps = steps + settle + Steps{note} + menu({"Edit", "Select All"}) + settle + Steps{note} +
                menu({"Scatter Points", "Inactivate Selected"}) + settle + Steps{note} + menu({"Edit", "Select All"}) +
                settle + menu({"Scatter Points", "Activate Selected"}) + settle + Steps{note, step([&] {
                    forgetProject();
                })};
        const ScatterDisplayOptions saved = *c.display;
        const bool ran = run(steps);
        *c.display = saved;
        ASSERT_TRUE(ran);
        EXPECT_EQ(offered, (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(activePoints, (std::vector<int>{4, 4, 0, 4}));
    }
}

}  // namespace
