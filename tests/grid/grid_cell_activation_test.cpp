// Activate and Inactivate Selected of both grids: the shown selected cells
// or nodes change and leave the selection, hidden ones stay as they are,
// nodes of a mesh-centred grid take their cells along, and the model flag
// words of a cell follow it.
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/select/selection/grid_cell_activation.h"
#include "grid_fixture.h"
#include "support/message_log.h"
#include "data/models/modflow/modflow_values.h"

namespace {

std::vector<double> steps(int n) {
    std::vector<double> v;
    for (int q = 0; q <= n; ++q) v.push_back(10.0 * q);
    return v;
}

using Indices = std::set<std::pair<int, int>>;

Indices inactiveCells(const BuiltGrid& g, int ni, int nj) {
    Indices out;
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i)
            if (!g.cell(i, j)->active) out.insert({i, j});
    return out;
}

Indices inactiveNodes(const BuiltGrid& g, int ni, int nj) {
    Indices out;
    for (int j = 1; j <= nj + 1; ++j)
        for (int i = 1; i <= ni + 1; ++i)
            if (!g.node(i, j)->active) out.insert({i, j});
    return out;
}

}  // namespace

TEST(GridCellActivation, CellCentred2DChangesTheShownSelectedCellsOnly) {
    BuiltGrid g(false, 1, 2, 0, steps(3), steps(3), {});
    ASSERT_TRUE(g.built());
    g.cell(1, 1)->selected = 1;
    g.cell(2, 2)->selected = 1;
    g.cell(3, 3)->selected = 1;
    g.cell(3, 3)->shown = 0;
    seInactivateSelected2DGridCells();
    EXPECT_EQ(inactiveCells(g, 3, 3), (Indices{{1, 1}, {2, 2}}));
    EXPECT_EQ(g.cell(1, 1)->selected, 0);
    EXPECT_EQ(g.cell(2, 2)->selected, 0);
    // The hidden selected cell is left selected and active.
    EXPECT_EQ(g.cell(3, 3)->selected, 1);
    EXPECT_EQ(g.cell(3, 3)->active, 1);
    g.cell(2, 2)->selected = 1;
    seActivateSelected2DGridCells();
    EXPECT_EQ(inactiveCells(g, 3, 3), (Indices{{1, 1}}));
}

// Inactivating node (2, 2) takes its four cells, then every node left with
// only inactive cells; activating it again brings back only the cell
// whose other corners are all active.
TEST(GridCellActivation, MeshCentred2DNodesTakeTheirCellsAlong) {
    BuiltGrid g(false, 1, 2, 0, steps(3), steps(3), {}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(g.built());
    g.node(2, 2)->selected = 1;
    seInactivateSelected2DGridCells();
    EXPECT_EQ(inactiveCells(g, 3, 3), (Indices{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(inactiveNodes(g, 3, 3), (Indices{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(g.node(2, 2)->selected, 0);
    g.node(2, 2)->selected = 1;
    seActivateSelected2DGridCells();
    EXPECT_EQ(g.node(2, 2)->active, 1);
    EXPECT_EQ(inactiveCells(g, 3, 3), (Indices{{1, 1}, {2, 1}, {1, 2}}));
    // With the other corners active again the cells come back.
    for (auto [i, j] : {std::pair{1, 1}, {2, 1}, {1, 2}}) g.node(i, j)->selected = 1;
    seActivateSelected2DGridCells();
    EXPECT_EQ(inactiveCells(g, 3, 3), Indices{});
}

TEST(GridCellActivation, CellCentred3DCarriesTheModelFlagWords) {
    BuiltGrid g(true, 1, 2, 3, steps(2), steps(2), steps(2));
    ASSERT_TRUE(g.built());
    struct Case {
        bool modflow, mt3d;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        GridCell* cell = g.cell(2, 1, 2);
        auto* data = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
        ASSERT_NE(data, nullptr);
        if (c.modflow) data->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
        if (c.mt3d) data->transportValues = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
        cell->modelData = data;
        cell->selected = 1;
        seActivateSelected3DGridCells();
        if (c.modflow) {
            EXPECT_EQ(data->modflowValues->ibound, 1);
        }
        if (c.mt3d) {
            EXPECT_EQ(data->transportValues->icbund, 1);
        }
        cell->selected = 1;
        seInactivateSelected3DGridCells();
        EXPECT_EQ(cell->active, 0);
        EXPECT_EQ(cell->selected, 0);
        if (c.modflow) {
            EXPECT_EQ(data->modflowValues->ibound, 0);
        }
        if (c.mt3d) {
            EXPECT_EQ(data->transportValues->icbund, 0);
        }
        std::free(data->modflowValues);
        std::free(data->transportValues);
        std::free(data);
        cell->modelData = nullptr;
        cell->active = 1;
    }
}

// Without a grid nothing happens and nothing breaks: no storage is made
// and nothing is told, whether the grid was never built or its header
// still names cells that were released.
TEST(GridCellActivation, NoGrid) {
    for (const int type : {0, 1}) {
        for (const bool counted : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (counted ? " counted" : " empty"));
            gd2DGrid = GridHeader{};
            gd3DGrid = GridHeader{};
            for (GridHeader* g : {&gd2DGrid, &gd3DGrid}) {
                g->type = static_cast<decltype(g->type)>(type);
                if (counted) g->countX = g->countY = g->countZ = 3;
            }
            if (counted) {
                gd2DGrid.codeI = 2, gd2DGrid.codeJ = 1;
                gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
            }
            zuvtest::MessageLog log;
            seActivateSelected2DGridCells();
            seInactivateSelected2DGridCells();
            seActivateSelected3DGridCells();
            seInactivateSelected3DGridCells();
            EXPECT_TRUE(log.empty());
            for (const GridHeader* g : {&gd2DGrid, &gd3DGrid}) {
                EXPECT_EQ(g->cells, nullptr);
                EXPECT_EQ(g->nodes, nullptr);
            }
        }
    }
    gd2DGrid = GridHeader{};
    gd3DGrid = GridHeader{};
}
