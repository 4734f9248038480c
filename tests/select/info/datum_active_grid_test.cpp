// The activity of a mesh-centred grid's node values, against the cells the
// grid itself puts around each node, under axis codes that number the
// records backwards.
#include <gtest/gtest.h>

#include <vector>

#include "grid/grid_fixture.h"
#include "data/datasets/datum_active.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

class DatumActiveOnGrids : public GridsWithMaterials {};

}  // namespace

TEST_F(DatumActiveOnGrids, NodesAreActiveWhenACellAroundThemIs) {
    const struct {
        bool is3D;
        int codeI, codeJ, codeK;
    } grids[] = {{false, 1, 2, 0}, {false, -2, 1, 0}, {true, 1, 2, 3}, {true, -1, 3, -2}};
    for (const auto& c : grids) {
        SCOPED_TRACE(std::to_string(c.codeI) + "," + std::to_string(c.codeJ) + "," + std::to_string(c.codeK));
        const std::vector<double> l = {0, 10, 20, 30};
        const std::vector<double> none;
        // Four grid lines along an axis give three cells, so the 2D grids have 9 cells and 16
        // nodes and the 3D ones 27 and 64.
        BuiltGrid g(c.is3D, c.codeI, c.codeJ, c.codeK, l, l, c.is3D ? l : none, 0, 0, 0, 0, 0);
        ASSERT_TRUE(g.built());
        int cells = 0, nodes = 0;
        if (c.is3D)
            gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        else
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        // One active cell, then all inactive.
        for (int active : {cells / 2 + 1, 0}) {
            std::vector<std::uint8_t> flags(static_cast<std::size_t>(cells), 0);
            // The active cell's number counts from 1 and is cells / 2 + 1: 5 of 9 or 14 of 27.
            // That is the middle cell, and it stays in the middle whichever way the codes run the
            // axes.
            if (active) flags[static_cast<std::size_t>(active - 1)] = 1;
            int activeNodes = 0;
            for (int index = 0; index < nodes; ++index) {
                int ids[8];
                // The grid functions number nodes and cells from 1, while gnIsDatumActive and
                // flags count from 0, hence the + 1 here and the - 1 below.
                const int n = c.is3D ? gdGet3DGridNodeCells(index + 1, ids) : gdGet2DGridNodeCells(index + 1, ids);
                std::uint8_t expected = 0;
                for (int k = 0; k < n; ++k) expected |= flags[static_cast<std::size_t>(ids[k] - 1)];
                ASSERT_EQ(gnIsDatumActive(index, flags.data(), c.is3D ? 10 : 7), expected) << "node " << index + 1;
                activeNodes += expected;
            }
            // The comparison above would also hold if both sides found nothing, so the total is
            // checked as well.
            EXPECT_EQ(activeNodes, active ? (c.is3D ? 8 : 4) : 0) << "the corners of the one active cell";
        }
    }
}
