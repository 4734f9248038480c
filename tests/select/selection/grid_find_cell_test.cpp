// Find Cell driven through dialog 195 on a 10 x 5 cell-centred 2D grid: a
// zero index lists and selects a whole line, an id typed moves the indices,
// a remembered index beyond the grid starts at 1, and Activate Selected
// takes the found cells out of the selection.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "grid/grid_fixture.h"
#include "ui/select/selection/grid_cell_activation.h"
#include "ui/select/selection/grid_find_cell.h"
#include "ui/select/selection/grid_selection.h"
#include "select/selection/selection_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/grid/grid_menus.h"
#include "support/own_materials.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kDialog = 195;

std::vector<double> steps(int n) {
    std::vector<double> v;
    for (int q = 0; q <= n; ++q) v.push_back(10.0 * q);
    return v;
}

class SelectionFindCell : public seltest::SelectionTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        SelectionTest::SetUp();
        gdConnectGrids();
        materials_.emplace();
        currentModule = MODULE_2DGRID;
    }
    void TearDown() override {
        seClearSelected2DGridCells();
        grid_.reset();
        for (GridHeader* grid : {&gd2DGrid, &gd3DGrid})
            mlFreeMaterialzoneList(&grid->materialZones, &grid->materialZoneCount);
        gdiReleaseGridStorage(false);
        gdiReleaseGridStorage(true);
        gmFreeAllPools();
        materials_.reset();
        SelectionTest::TearDown();
    }
    BuiltGrid& grid(int ni = 10) {
        if (!grid_) grid_ = std::make_unique<BuiltGrid>(false, 1, 2, 0, steps(ni), steps(5), std::vector<double>{});
        return *grid_;
    }
    void dropGrid() {
        seClearSelected2DGridCells();
        grid_.reset();
    }
    std::set<std::pair<int, int>> selectedCells() {
        std::set<std::pair<int, int>> out;
        for (int j = 1; j <= 5; ++j)
            for (int i = 1; i <= 10; ++i)
                if (grid().cell(i, j)->selected) out.insert({i, j});
        return out;
    }

private:
    std::unique_ptr<BuiltGrid> grid_;
};

struct Seen {
    std::string list, i, j, id;
    bool idShown = false;
};

Seen look() {
    Seen s;
    s.list = zuvtest::text(zuvtest::dialogItem(kDialog, 12));
    s.i = zuvtest::text(zuvtest::dialogItem(kDialog, 5));
    s.j = zuvtest::text(zuvtest::dialogItem(kDialog, 6));
    s.id = zuvtest::text(zuvtest::dialogItem(kDialog, 4));
    s.idShown = IsWindowVisible(zuvtest::dialogItem(kDialog, 4)) != 0;
    return s;
}

TEST_F(SelectionFindCell, AZeroIndexListsAndSelectsTheWholeLine) {
    ASSERT_TRUE(grid().built());
    Seen seen;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [] {
                          typeInto(kDialog, 5, "0");
                          typeInto(kDialog, 6, "3");
                      }),
            [&] {
                seen = look();
                zuvtest::savePng(tkGetWindowHandle(kDialog), "find-cell-dialog");
                clickItem(kDialog, 1);
                return true;
            },
        });
        seFindCellDialog(1);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_FALSE(seen.idShown) << "the id field gives way to the list";
    EXPECT_EQ(seen.list, "3,8,13,18,23,28,33,38,43,48") << "ids run along J first under these axis codes";
    std::set<std::pair<int, int>> line;
    for (int i = 1; i <= 10; ++i) line.insert({i, 3});
    EXPECT_EQ(selectedCells(), line);
    // Activating the found cells takes them out of the selection.
    seInactivateSelected2DGridCells();
    EXPECT_TRUE(selectedCells().empty());
    EXPECT_EQ(grid().cell(4, 3)->active, 0);
}

// The indices are remembered between uses (shared by both grids): an I of
// 12 left by a wider grid starts at 1 on a grid of 10 cells; an id typed
// moves I and J (ids run along J first under these axis codes).
TEST_F(SelectionFindCell, TypedIdMovesTheIndicesAndALargeRememberedIndexStartsAtOne) {
    ASSERT_TRUE(grid(15).built());
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kDialog, [] {
            typeInto(kDialog, 5, "12");
            typeInto(kDialog, 6, "2");
            clickItem(kDialog, 1);
        })});
        seFindCellDialog(1);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(grid().cell(12, 2)->selected, 1);
    dropGrid();
    ASSERT_TRUE(grid(10).built());
    Seen opened, indices, moved;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog, [&] { opened = look(); }),
            [&] {
                typeInto(kDialog, 5, "7");
                return true;
            },
            [&] {
                indices = look();
                typeInto(kDialog, 4, "34");
                return true;
            },
            [&] {
                moved = look();
                clickItem(kDialog, 1);
                return true;
            },
        });
        seFindCellDialog(1);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(opened.i, "1");
    EXPECT_EQ(opened.j, "2");
    EXPECT_TRUE(indices.idShown);
    EXPECT_EQ(indices.id, "32");
    EXPECT_EQ(moved.i, "7");
    EXPECT_EQ(moved.j, "4");
    EXPECT_EQ(selectedCells(), (std::set<std::pair<int, int>>{{7, 4}}));
}

}  // namespace
