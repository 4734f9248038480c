// Grids and TINs made into scatter sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "grid/grid.h"
#include "grid/grid_create.h"
#include "interp/scatter/scatter.h"
#include "interp/scatter/scatter_convert.h"
#include "files/new_project.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/messages.h"

namespace {

// Answers the name prompt with the name (OK), or cancels it.
std::function<bool()> answerName(const char* name) {
    return zuvtest::whenShown(49, [name] {
        if (name) {
            SetWindowTextA(zuvtest::dialogItem(49, 3), name);
            zuvtest::clickItem(49, 1);
        } else {
            zuvtest::clickItem(49, 2);
        }
    });
}

std::vector<int> labels(const ScatterSet* set) {
    std::vector<int> out;
    for (const TinVertex* v = set->vertices.first; v; v = v->next) out.insert(out.begin(), v->labelId);
    return out;
}

TEST(ScatterConversions, GridsGiveOnePointPerCellOrNode) {
    zuvtest::runWithFrame([] {
        struct Case {
            int type;
            std::size_t points;
        };
        for (const Case c : {Case{0, 12}, Case{1, 6}}) {
            SCOPED_TRACE(c.type);
            gd2DGrid = GridHeader{};
            gd2DGrid.type = c.type, gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
            GridCreationParams p{0, 0, 0, 3, 2, 0, 0, 1, 1, 1, 3, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0};
            ASSERT_TRUE(fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false));
            zuvtest::IdleScript script({answerName("grid pts")});
            ASSERT_TRUE(scConvert2DGridToData());
            const ScatterSet* set = sc2DScatterSets.first;
            ASSERT_NE(set, nullptr);
            EXPECT_STREQ(set->name, "grid pts");
            EXPECT_EQ(sc2DScatterSets.active, set);
            std::vector<int> expected;
            for (std::size_t i = 1; i <= c.points; ++i) expected.push_back(static_cast<int>(i));
            EXPECT_EQ(labels(set), expected);
            for (const TinVertex* v = set->vertices.first; v; v = v->next) EXPECT_EQ(v->active, 1);
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
            daDelete2DGrid();
        }
    });
}

TEST(ScatterConversions, Inactive3DCellsGiveInactivePointsAndCancelMakesNothing) {
    zuvtest::runWithFrame([] {
        gd3DGrid = GridHeader{};
        gd3DGrid.type = 1, gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        ASSERT_TRUE(fdBuildUnitGrid(2, 2, 1));
        gd3DGrid.cells[1]->active = 0;
        {
            zuvtest::IdleScript script({answerName(nullptr)});
            EXPECT_FALSE(scConvert3DGridToData());
            EXPECT_EQ(sc3DScatterSets.first, nullptr);
        }
        zuvtest::IdleScript script({answerName("cells")});
        ASSERT_TRUE(scConvert3DGridToData());
        const ScatterSet* set = sc3DScatterSets.first;
        ASSERT_EQ(set->vertices.count, 4);
        std::vector<int> active;
        for (const TinVertex* v = set->vertices.first; v; v = v->next) active.insert(active.begin(), v->active);
        EXPECT_EQ(active, (std::vector<int>{1, 0, 1, 1}));
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        daDelete3DGrid();
    });
}

}  // namespace
