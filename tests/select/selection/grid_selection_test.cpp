// Grid cell selection: the bracketing of grid lines, the 3D pick through
// the families of grid planes, the selected-cell arrays, the inactive-cell
// switch, the 2D pick by view and axes, lines of the 2D grid and slabs of
// the 3D grid, and the status-line descriptions of grid cells.
#include <cstdlib>
#include <optional>

#include "data/grid/grid_display_options.h"
#include "grid/grid_fixture.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "ui/select/info/bc_descriptions.h"
#include "ui/select/info/status_info.h"
#include "ui/select/selection/grid_selection.h"
#include "selection_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/grid/grid_menus.h"
#include "support/own_materials.h"

using seltest::screenX;
using seltest::screenY;
using seltest::SelectionTest;

namespace grid_selection_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

std::vector<double> lines(int n, double size) {
    std::vector<double> v;
    for (int i = 0; i <= n; ++i) v.push_back(i * size);
    return v;
}

class GridSelection : public SelectionTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        SelectionTest::SetUp();
        gdConnectGrids();
        materials_.emplace();
        orthoMode = 0;
        grid2DDisplay.inactiveCells.display = 0;
        grid3DDisplay.inactiveCells.display = 0;
    }
    void TearDown() override {
        seClearAllSelections(1);
        grid_.reset();
        mfStressPeriods = nullptr;
        orthoMode = 0;
        materials_.reset();
        SelectionTest::TearDown();
    }
    // A 3D grid of n³ cells of 10 units, I along x, J along y, K along z.
    BuiltGrid& cube(int n, int type = 1) {
        grid_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, lines(n, 10), lines(n, 10), lines(n, 10), 0, 0, 0, 0, type);
        EXPECT_TRUE(grid_->built());
        currentModule = MODULE_3DGRID;
        return *grid_;
    }
    BuiltGrid& plane(int codeI, int codeJ, int ni, int nj) {
        std::vector<double> axes[3];
        axes[std::abs(codeI) - 1] = lines(ni, 10);
        axes[std::abs(codeJ) - 1] = lines(nj, 10);
        grid_ = std::make_unique<BuiltGrid>(false, codeI, codeJ, 0, axes[0], axes[1], axes[2]);
        EXPECT_TRUE(grid_->built());
        currentModule = MODULE_2DGRID;
        return *grid_;
    }
    static int selectedCount(const GridHeader& g) {
        int cells = 0, nodes = 0, n = 0;
        if (&g == &gd3DGrid)
            gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        else
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        for (int i = 0; i < cells; ++i) n += g.cells[i]->selected;
        return n;
    }
    std::unique_ptr<BuiltGrid> grid_;
};

}  // namespace

TEST(GridLines, BracketingPutsInnerLinesBelow) {
    const double l[] = {0, 10, 20, 30};
    const struct {
        double v;
        bool outside;
        int lower, upper;
    } cases[] = {{-1, true, 0, 3}, {0, false, 0, 1}, {10, false, 0, 1}, {15, false, 1, 2},
                 {20, false, 1, 2}, {30, false, 2, 3}, {30.5, true, 0, 3}};
    for (const auto& c : cases) {
        int upper = -1, lower = -1;
        EXPECT_EQ(seiBracketGridCoordinate(c.v, l, 3, &upper, &lower), c.outside) << c.v;
        if (c.outside) continue;
        EXPECT_EQ(lower, c.lower) << c.v;
        EXPECT_EQ(upper, c.upper) << c.v;
    }
}

// Looking straight down, only the z planes face the view: the top cell
// under the click is picked, or the first shown cell below a hidden top
// layer; in ortho mode the cell of the slice under the click.
TEST_F(GridSelection, The3DPickTakesTheFrontMostPlane) {
    BuiltGrid& g = cube(3);
    GridCell* cell = nullptr;
    int axis = -1;
    double face = 0.0;
    ASSERT_TRUE(seFind3DGridCellAtPoint(screenX(15), screenY(25), &cell, &axis, &face));
    EXPECT_EQ(cell, g.cell(2, 3, 3));
    EXPECT_EQ(axis, 2);
    EXPECT_DOUBLE_EQ(face, 30.0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) g.cell(i, j, 3)->shown = 0;
    ASSERT_TRUE(seFind3DGridCellAtPoint(screenX(15), screenY(25), &cell, &axis, &face));
    EXPECT_EQ(cell, g.cell(2, 3, 2));
    EXPECT_DOUBLE_EQ(face, 20.0);
    EXPECT_FALSE(seFind3DGridCellAtPoint(screenX(45), screenY(25), &cell, &axis, &face)) << "beside the grid";

    orthoMode = 1;
    orthoDirection = 1;
    orthoSlice = 1;
    ASSERT_TRUE(seFind3DGridCellAtPoint(screenX(25), screenY(5), &cell, &axis, &face));
    EXPECT_EQ(cell, g.cell(3, 1, 1));
    EXPECT_EQ(axis, 2);
    EXPECT_DOUBLE_EQ(face, 0.0);

    // A click toggles the picked cell; a click on nothing beeps.
    orthoMode = 0;
    g.cell(2, 3, 2)->selected = 0;
    seClickSelect3DGridCell(screenX(15), screenY(25));
    EXPECT_TRUE(g.cell(2, 3, 2)->selected);
    seClickSelect3DGridCell(screenX(15), screenY(25));
    EXPECT_FALSE(g.cell(2, 3, 2)->selected);
    seClickSelect3DGridCell(screenX(60), screenY(60));
    EXPECT_EQ(selectedCount(gd3DGrid), 0);
}

// The array of the selected records grows by 503 and comes back exact; with
// none selected there is none.
TEST_F(GridSelection, SelectedArraysHoldTheSelectionInIdOrder) {
    cube(10);
    GridCell** cells = nullptr;
    GridNode** nodes = reinterpret_cast<GridNode**>(1);
    EXPECT_EQ(seGetSelectedGridCells(&cells, &nodes), 0);
    EXPECT_EQ(cells, nullptr);
    EXPECT_EQ(nodes, nullptr);
    for (int count : {1, 503, 504}) {
        SCOPED_TRACE(count);
        seClearSelected3DGridCells(1);
        for (int id = 1000; id > 1000 - count; --id) seSelect3DGridCellByIndex(id, 0);
        ASSERT_EQ(seGetSelectedGridCells(&cells, &nodes), count);
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells[0]->id, 1001 - count);
        EXPECT_EQ(cells[count - 1]->id, 1000);
        for (int i = 1; i < count; ++i) ASSERT_LT(cells[i - 1]->id, cells[i]->id);
        std::free(cells);
    }
    GridCell* first = nullptr;
    GridNode* firstNode = nullptr;
    EXPECT_TRUE(seGetFirstSelected3DGridCell(&first, &firstNode));
    EXPECT_EQ(first->id, 497);
}

// Inactive cells are selectable only while the grid shows them; hidden
// cells never.
TEST_F(GridSelection, InactiveCellsWaitForTheirSwitch) {
    BuiltGrid& g = plane(1, 2, 3, 3);
    g.cell(1, 1)->active = 0;
    g.cell(2, 2)->shown = 0;
    seSelectAll2DGridCells();
    EXPECT_EQ(selectedCount(gd2DGrid), 7);
    EXPECT_FALSE(g.cell(1, 1)->selected);
    grid2DDisplay.inactiveCells.display = 1;
    seSelectAll2DGridCells();
    EXPECT_EQ(selectedCount(gd2DGrid), 8);
    EXPECT_FALSE(g.cell(2, 2)->selected);
}

// The 2D pick: a plan view with I and J along y and x picks through the
// plane; a vertical grid is searched cell by cell in a front view and
// cannot be picked in an oblique view.
TEST_F(GridSelection, The2DPickByViewAndAxes) {
    BuiltGrid& g = plane(2, 1, 4, 3);
    GridCell* cell = nullptr;
    ASSERT_TRUE(seFind2DGridCellAtPoint(screenX(25), screenY(5), &cell));
    EXPECT_EQ(cell, g.cell(1, 3)) << "I runs along y, J along x";
    grid_.reset();
    BuiltGrid& v = plane(1, 3, 4, 3);
    vwView.planView = 0;
    vwView.frontView = 1;
    // A front view: x to the right, z up, one pixel per unit.
    vwSetIdentity(vwView.viewMatrix);
    vwView.viewMatrix[2][2] = 0.0;
    vwView.viewMatrix[3][2] = 1.0;
    vwView.viewMatrix[2][3] = 1.0;
    vwView.viewMatrix[3][3] = 0.0;
    ASSERT_TRUE(seFind2DGridCellAtPoint(screenX(35), screenY(15), &cell));
    EXPECT_EQ(cell, v.cell(4, 2));
    vwView.frontView = 0;
    EXPECT_FALSE(seFind2DGridCellAtPoint(screenX(35), screenY(15), &cell));
}

// A flat grid seen edge on shows only by its node elevations: a click over
// the cells beside a raised node finds one, a click above the highest node
// or beside the grid finds none.
TEST_F(GridSelection, The2DPickSeesNodeElevationsEdgeOn) {
    plane(1, 2, 4, 3);
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    // The grid's own elevations, made flat, if it has them.
    if (!gd2DGrid.nodeElevations)
        gd2DGrid.nodeElevations = static_cast<double*>(std::calloc(static_cast<std::size_t>(nodes), sizeof(double)));
    ASSERT_NE(gd2DGrid.nodeElevations, nullptr);
    for (int n = 0; n < nodes; ++n) gd2DGrid.nodeElevations[n] = 0;
    gd2DGrid.nodeElevations[gdGet2DGridNodeId(3, 2, gd2DGrid.codeI, gd2DGrid.codeJ) - 1] = 30;
    vwView.planView = 0;
    vwView.frontView = 1;
    vwSetIdentity(vwView.viewMatrix);
    vwView.viewMatrix[2][2] = 0.0;
    vwView.viewMatrix[3][2] = 1.0;
    vwView.viewMatrix[2][3] = 1.0;
    vwView.viewMatrix[3][3] = 0.0;
    GridCell* cell = nullptr;
    ASSERT_TRUE(seFind2DGridCellAtPoint(screenX(18), screenY(10), &cell));
    EXPECT_TRUE(cell == grid_->cell(2, 1) || cell == grid_->cell(2, 2));
    EXPECT_FALSE(seFind2DGridCellAtPoint(screenX(18), screenY(35), &cell));
    EXPECT_FALSE(seFind2DGridCellAtPoint(screenX(45), screenY(5), &cell));
}

// A line of the 2D grid toggles every record: clicking one of a selected
// line unselects the line.
TEST_F(GridSelection, A2DLineTwiceUnselects) {
    BuiltGrid& g = plane(1, 2, 5, 4);
    seClickSelect2DGridSameI(screenX(15), screenY(25));
    EXPECT_EQ(selectedCount(gd2DGrid), 4);
    for (int j = 1; j <= 4; ++j) EXPECT_TRUE(g.cell(2, j)->selected);
    seClickSelect2DGridSameI(screenX(15), screenY(5));
    EXPECT_EQ(selectedCount(gd2DGrid), 0);
    seClickSelect2DGridSameJ(screenX(45), screenY(35));
    EXPECT_EQ(selectedCount(gd2DGrid), 5);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(g.cell(i, 4)->selected);
}

// A J slab over an I slab toggles the shared cells back off; a slab through
// a selected cell does nothing; in ortho mode slabs keep to the slice.
TEST_F(GridSelection, SlabsToggleAndKeepToTheOrthoSlice) {
    BuiltGrid& g = cube(3);
    seSelect3DGridSameComponent(g.cell(2, 2, 2), nullptr, 0);
    EXPECT_EQ(selectedCount(gd3DGrid), 9);
    seSelect3DGridSameComponent(g.cell(2, 1, 1), nullptr, 1);
    EXPECT_EQ(selectedCount(gd3DGrid), 9) << "the cell was selected already";
    seSelect3DGridSameComponent(g.cell(1, 2, 1), nullptr, 1);
    EXPECT_EQ(selectedCount(gd3DGrid), 12);
    EXPECT_FALSE(g.cell(2, 2, 3)->selected);
    EXPECT_TRUE(g.cell(3, 2, 3)->selected);

    seClearSelected3DGridCells(0);
    orthoMode = 1;
    orthoDirection = 1;
    orthoSlice = 2;
    seSelect3DGridSameComponent(g.cell(1, 1, 2), nullptr, 2);
    EXPECT_EQ(selectedCount(gd3DGrid), 9) << "the whole slice";
    seClearSelected3DGridCells(0);
    seSelect3DGridSameComponent(g.cell(2, 1, 2), nullptr, 0);
    EXPECT_EQ(selectedCount(gd3DGrid), 3) << "the slice's cells of that I";
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(g.cell(2, j, 2)->selected);
}

// The status line of a 3D cell: its id and size, then the MODFLOW
// conditions (values with one stress period, kinds only with three) and
// the MT3D sources; two selected cells give the main-window text.
TEST_F(GridSelection, StatusTextsOfA3DCell) {
    BuiltGrid& g = cube(2);
    GridCell* cell = g.cell(1, 1, 1);
    auto* data = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
    data->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
    data->modflowValues->ibound = -1;
    data->modflowValues->startingHead = 12.5;
    cell->modelData = data;
    StressPeriod periods[3];
    RiverCell river{nullptr, cell, 4.0, 100.0, 2.0, 0};
    WellCell second{nullptr, cell, -20.0, 0, {}, {}};
    WellCell first{&second, cell, -10.0, 0, {}, {}};
    periods[0].rivers = &river;
    periods[0].wells = &first;
    mfStressPeriods = &periods[0];
    seSelect3DGridCellByIndex(cell->id, 0);
    bool found = false;
    EXPECT_EQ(gnBuildSelectionInfo(si3DGridCell, &found),
              "ID: " + std::to_string(cell->id) +
                  ". delx: 10, dely: 10, delz: 10. ; CONSTHEAD: head = 12.5; RIVER: stage = 4, cond. = 100, "
                  "bedelev. = 2; WELL: Q = -10; WELL: Q = -20");
    EXPECT_TRUE(found);

    periods[0].next = &periods[1];
    periods[1].next = &periods[2];
    EXPECT_EQ(gniDescribeMODFLOWCellBCs(nullptr, cell), "; CONSTHEAD: head = 12.5; RIVER; WELL; WELL");
    EXPECT_EQ(gniDescribeMT3DCellSources(nullptr, cell), "ID: " + std::to_string(cell->id));
    PointSourceSinkCell source{nullptr, cell, 2, nullptr};
    periods[0].transportPoints = &source;
    EXPECT_EQ(gniDescribeMT3DCellSources(nullptr, cell), "RIVER");
    periods[0].transportPoints = nullptr;

    seSelect3DGridCellByIndex(g.cell(2, 2, 2)->id, 0);
    EXPECT_EQ(gnBuildSelectionInfo(si3DGridCell, &found), "Main graphics window.");
    EXPECT_FALSE(found);
    periods[0].rivers = nullptr;
    periods[0].wells = nullptr;
    mfStressPeriods = nullptr;
}

// A description longer than 255 characters is cut to 255; a 2D cell in the
// x-y plane shows its x and y sizes.
TEST_F(GridSelection, LongTextsAreCutAndPlaneCellsShowTheirSizes) {
    BuiltGrid& g = cube(2);
    GridCell* cell = g.cell(1, 1, 1);
    auto* data = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
    data->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
    cell->modelData = data;
    StressPeriod period;
    std::vector<WellCell> wells(30, WellCell{nullptr, cell, -1234.5, 0, {}, {}});
    for (std::size_t i = 0; i + 1 < wells.size(); ++i) wells[i].next = &wells[i + 1];
    period.wells = wells.data();
    mfStressPeriods = &period;
    seSelect3DGridCellByIndex(cell->id, 0);
    bool found = false;
    const std::string text = gnBuildSelectionInfo(si3DGridCell, &found);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.rfind("ID: 1. delx: 10", 0), 0u);
    period.wells = nullptr;
    mfStressPeriods = nullptr;

    grid_.reset();
    BuiltGrid& p = plane(1, 2, 3, 2);
    seSelect2DGridCellById(p.cell(2, 1)->id, 0);
    EXPECT_EQ(gnBuildSelectionInfo(si2DGridCell, &found),
              "ID: " + std::to_string(p.cell(2, 1)->id) + ". delx: 10, dely: 10. ");
}
}  // namespace grid_selection_test
