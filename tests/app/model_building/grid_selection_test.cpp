// Grid cells selected the way an engineer does it, in the real program:
// Edit > Select With Poly takes the cells inside whichever way round the
// corners are given, the closing double click being a corner, and Edit >
// Unselect All is offered while cells are selected and empties the
// selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/grid/grid.h"
#include "render/view/view.h"
#include "ui/select/selection/grid_selection.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace grid_selection_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

constexpr int kSelectCellsTool = 26;

// The ids of the selected cells of the 2D grid.
std::set<int> selectedCells() {
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelected2DGridCells(&cells, &nodes);
    std::set<int> ids;
    for (int k = 0; k < count && cells; ++k) ids.insert(cells[k]->id);
    std::free(cells);
    std::free(nodes);
    return ids;
}

class ModelBuildingGridSelection : public zuvtest::ProgramRunTest {
protected:
    // The grid's cell of (x, y) of the world.
    static int cellAt(double x, double y) {
        return gdGet2DGridCellId(static_cast<int>(x) + 1, static_cast<int>(y) + 1, gd2DGrid.codeI, gd2DGrid.codeJ);
    }
    // A click at a world point, as two steps; the screen point is asked for
    // when the step runs, once the view is framed.
    Steps clickAt(double x, double y, bool twice = false) {
        return {[this, x, y, twice] {
            double sx = 0.0, sy = 0.0;
            vwWorldToScreen(x, y, 0.0, &sx, &sy);
            const int px = static_cast<int>(sx), py = static_cast<int>(sy);
            zuvtest::injectMove(graphics_, px, py);
            for (int n = 0; n < (twice ? 2 : 1); ++n) {
                zuvtest::injectButton(graphics_, px, py, zuvtest::kLeft, true);
                zuvtest::injectButton(graphics_, px, py, zuvtest::kLeft, false);
            }
            return true;
        }};
    }
    // Long enough that the next press starts no double click.
    static Steps pause() {
        return {step([] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); })};
    }
    HWND graphics_ = nullptr;
};

// A triangle over a 10 x 10 grid of unit cells, its corners given one way
// round and the other: the same cells, among them the one by the corner
// the double click gives.
TEST_F(ModelBuildingGridSelection, APolygonEitherWayRoundSelectsTheSameCellsAndUnselectAllClearsThem) {
    struct Corner {
        double x, y;
    };
    // b and c lie beyond the grid: the cells in its far corners are inside.
    const Corner a{0.2, 0.2}, b{12.0, 0.3}, c{0.3, 12.0};
    const std::vector<std::vector<Corner>> orders = {{a, b, c}, {a, c, b}};
    std::vector<std::set<int>> chosen;
    std::vector<bool> offered, cleared;
    int nearLast[2] = {0, 0};
    for (const std::vector<Corner>& order : orders) {
        std::unique_ptr<BuiltGrid> grid;
        std::set<int> cells;
        bool unselectOffered = false, empty = false;
        Steps steps = Steps{step([&] {
                          std::vector<double> lines;
                          for (int k = 0; k <= 10; ++k) lines.push_back(k);
                          grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, lines, lines, std::vector<double>{}, 0, 0,
                                                             0, 0, 1);
                          gsSwitchModule(MODULE_2DGRID);
                          graphics_ = tkGetWindowHandle(0);
                          // Room round the grid for the corners beyond it.
                          vwView.viewWindow = ViewWindow{-3.0, 15.0, -3.0, 15.0};
                          vwSetUpViewMapping();
                          gsSelectTool(kSelectCellsTool);
                          tkRequestRedraw(0);
                      })} +
                      menu({"Edit", "Select With Poly"}) + clickAt(order[0].x, order[0].y) + pause() +
                      clickAt(order[1].x, order[1].y) + pause() + clickAt(order[2].x, order[2].y, true) +
                      Steps{step([&] {
                          cells = selectedCells();
                          // A turn of the loop sets the menus for the selection.
                          tkRequestRedraw(0);
                      }),
                            step([&] { unselectOffered = gsMenuItemEnabled(1, 4); })} +
                      menu({"Edit", "Unselect All"}) + Steps{step([&] {
                          empty = selectedCells().empty();
                          // The grid's cell nearest the double click's corner.
                          nearLast[chosen.size()] = cellAt(std::min(order[2].x, 9.5), std::min(order[2].y, 9.5));
                          grid.reset();
                          forgetProject();
                      })};
        ASSERT_TRUE(run(steps));
        chosen.push_back(cells);
        offered.push_back(unselectOffered);
        cleared.push_back(empty);
    }
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_FALSE(chosen[0].empty());
    EXPECT_EQ(chosen[0], chosen[1]);
    // The cell by the corner of the double click (c first, then b).
    EXPECT_EQ(chosen[0].count(nearLast[0]), 1u);
    EXPECT_EQ(chosen[1].count(nearLast[1]), 1u);
    EXPECT_EQ(offered, (std::vector<bool>{true, true}));
    EXPECT_EQ(cleared, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace grid_selection_test
