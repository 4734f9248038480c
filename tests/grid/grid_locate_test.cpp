// Neighbours, cells around nodes and faces, nearest nodes, containing cells,
// the first visible cell and exposure.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "grid_fixture.h"

namespace {

TEST(GridLocate, NearestNodeAndContainingCellAlongAnAxis) {
    // Codes (1, 2): i runs along x, so its index is the position along x + 1.
    BuiltGrid grid(false, 1, 2, 0, {0, 10, 30}, {0, 5}, {});
    const struct {
        double x;
        int nodeI;  // 0: none
        int cellI;
    } cases[] = {
        {20, 2, 2},      // halfway between the lines at 10 and 30: the lower line
        {21, 3, 2},      {10, 2, 1},  // on an interior line: the cell below it
        {10.5, 2, 2},    {0, 1, 1},  // on the first line: the first cell
        {30, 3, 2},      // on the last line: the last cell
        {-0.001, 0, 0},  {30.001, 0, 0},
    };
    for (const auto& c : cases) {
        const GridNode* node = gdFindNearest2DGridNode(c.x, 2, 0);
        const GridCell* cell = gdFind2DGridCellContaining(c.x, 2, 0);
        if (c.nodeI == 0) {
            EXPECT_EQ(node, nullptr) << c.x;
            EXPECT_EQ(cell, nullptr) << c.x;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.x;
        ASSERT_NE(cell, nullptr) << c.x;
        EXPECT_EQ(node->i, c.nodeI) << c.x;
        EXPECT_EQ(cell->i, c.cellI) << c.x;
    }
    // Outside along y alone is outside too.
    EXPECT_EQ(gdFind2DGridCellContaining(5, 6, 0), nullptr);
    EXPECT_EQ(gdFind2DGridNodeAtIndices(3, 0, 0), nullptr);
    EXPECT_EQ(gdFind2DGridCellAtPositions(2, 2, 0, 0, 0, 0), nullptr);
}

// Evenly spaced, nearly even and strongly graded lines: the cell of every
// line, of points a hair to either side of each and of points at random is
// the first cell whose upper line is at or above the point.
TEST(GridLocate, ContainingCellOnEvenUnevenAndGradedLines) {
    std::vector<double> even, nearly, graded;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> wobble(-0.3, 0.3);
    for (int q = 0; q <= 40; ++q) {
        even.push_back(2.5 * q);
        nearly.push_back(q == 0 || q == 40 ? 2.5 * q : 2.5 * q + wobble(random));
        graded.push_back(100.0 * std::pow(q / 40.0, 4.0));
    }
    for (const std::vector<double>* lines : {&even, &nearly, &graded}) {
        BuiltGrid grid(true, 1, 2, 3, *lines, {0, 1}, {0, 1});
        ASSERT_TRUE(grid.built());
        std::vector<double> xs;
        for (double x : *lines) xs.insert(xs.end(), {x, std::nextafter(x, -1e9), std::nextafter(x, 1e9)});
        std::uniform_real_distribution<double> anywhere(-1.0, 101.0);
        for (int q = 0; q < 2000; ++q) xs.push_back(anywhere(random));
        for (double x : xs) {
            const GridCell* cell = gdFind3DGridCellContaining(x, 0.5, 0.5);
            if (x < lines->front() || x > lines->back()) {
                EXPECT_EQ(cell, nullptr) << x;
                continue;
            }
            const int expected = static_cast<int>(std::lower_bound(lines->begin() + 1, lines->end(), x) -
                                                  (lines->begin() + 1)) + 1;
            ASSERT_NE(cell, nullptr) << x;
            EXPECT_EQ(cell->i, expected) << x;
        }
    }
}

TEST(GridLocate, ARotatedGridLocatesInItsOwnFrame) {
    BuiltGrid grid(true, 1, 2, 3, {0, 10, 20}, {0, 10}, {0, 10}, 100, 100, 0, 90);
    // Grid-frame x runs along world +y.
    const GridCell* cell = gdFind3DGridCellContaining(95, 115, 5);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->i, 2);
    EXPECT_EQ(cell->j, 1);
    int i, j, k;
    gdGet3DGridCellIndicesAtPoint(&i, &j, &k, 95, 115, 50);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(k, 0);  // above the grid
    EXPECT_EQ(gdFind3DGridCellContaining(105, 115, 5), nullptr);
}

TEST(GridLocate, NeighboursInWorldDirections) {
    BuiltGrid grid(false, -2, 1, 0, {0, 1, 2}, {0, 1, 2}, {});
    int ids[6];
    gdGet2DGridNodeNeighbors(grid.node(1, 1)->id, ids);
    EXPECT_EQ(ids[0], grid.node(1, 2)->id);  // +x
    EXPECT_EQ(ids[1], -1);                   // -x
    EXPECT_EQ(ids[2], -1);                   // +y: i = 1 is the largest y
    EXPECT_EQ(ids[3], grid.node(2, 1)->id);  // -y
    EXPECT_EQ(ids[4], -1);
    EXPECT_EQ(ids[5], -1);
    EXPECT_EQ(gdGet2DGridNeighborCell(grid.cell(1, 1), 1), nullptr);
    EXPECT_EQ(gdGet2DGridNeighborCell(grid.cell(1, 1), 0), grid.cell(2, 1));
    EXPECT_EQ(gdGet2DGridNeighborCell(grid.cell(1, 1), 7), grid.cell(1, 1));
    EXPECT_EQ(gdGet2DGridNeighborNode(grid.node(3, 3), 2), nullptr);
}

TEST(GridLocate, CellsAroundCornerEdgeFaceAndInteriorNodes) {
    BuiltGrid grid(true, -2, 1, -3, {0, 1, 2}, {0, 1, 2}, {0, 1, 2});
    const struct {
        int i, j, k, count;
    } cases[] = {{1, 1, 1, 1}, {2, 1, 1, 2}, {2, 2, 1, 4}, {2, 2, 2, 8}, {3, 3, 3, 1}};
    for (const auto& c : cases) {
        int ids[8];
        EXPECT_EQ(gdGet3DGridNodeCells(grid.node(c.i, c.j, c.k)->id, ids), c.count) << c.i << c.j << c.k;
    }
    int ids[8];
    ASSERT_EQ(gdGet3DGridNodeCells(grid.node(2, 2, 2)->id, ids), 8);
    EXPECT_EQ(ids[0], grid.cell(2, 2, 2)->id);
    EXPECT_EQ(ids[1], grid.cell(2, 2, 1)->id);
    EXPECT_EQ(ids[7], grid.cell(1, 1, 1)->id);
    grid.cell(2, 2, 1)->active = 0;
    EXPECT_EQ(gdGet3DGridNodeActiveCells(grid.node(2, 2, 2)->id, ids), 7);
    int flat[4];
    BuiltGrid::release(true);
    BuiltGrid plan(false, -2, 1, 0, {0, 1, 2}, {0, 1, 2}, {});
    EXPECT_EQ(gdGet2DGridNodeCells(plan.node(2, 2)->id, flat), 4);
    EXPECT_EQ(flat[1], plan.cell(2, 1)->id);
    EXPECT_EQ(gdGet2DGridNodeCells(plan.node(3, 1)->id, flat), 1);
}

TEST(GridLocate, CellsOnBothSidesOfAFace) {
    BuiltGrid grid(true, -2, 1, -3, {0, 1, 2}, {0, 1, 2}, {0, 1, 2});
    GridCell* lower = reinterpret_cast<GridCell*>(1);
    GridCell* upper = reinterpret_cast<GridCell*>(1);
    // A constant-i face at i = 1 (the vertical face above the edge a-b).
    gdGet3DGridFaceCells(grid.node(1, 1, 1), grid.node(1, 2, 1), nullptr, nullptr, &lower, &upper);
    EXPECT_EQ(lower, nullptr);
    EXPECT_EQ(upper, grid.cell(1, 1, 1));
    gdGet3DGridFaceCells(grid.node(3, 1, 1), grid.node(3, 2, 1), nullptr, nullptr, &lower, &upper);
    EXPECT_EQ(lower, grid.cell(2, 1, 1));
    EXPECT_EQ(upper, nullptr);
    // A constant-k face at the last node layer.
    gdGet3DGridFaceCells(grid.node(1, 1, 3), grid.node(1, 2, 3), grid.node(2, 2, 3), grid.node(2, 1, 3), &lower,
                         &upper);
    EXPECT_EQ(lower, grid.cell(1, 1, 2));
    EXPECT_EQ(upper, nullptr);
}

TEST(GridLocate, FirstVisibleCellAndExposure) {
    BuiltGrid grid(true, -2, 1, -3, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3});
    // A column seen from above: its top two cells hidden.
    grid.cell(2, 2, 1)->shown = 0;
    grid.cell(2, 2, 2)->shown = 0;
    const double x = 1.5, y = 1.5;
    EXPECT_EQ(gdFindFirstVisible3DGridCell(&x, &y, nullptr), grid.cell(2, 2, 3));
    grid.cell(2, 2, 3)->active = 0;
    grid3DDisplay.inactiveCells.display = 0;
    EXPECT_EQ(gdFindFirstVisible3DGridCell(&x, &y, nullptr), nullptr);
    grid3DDisplay.inactiveCells.display = 1;
    EXPECT_EQ(gdFindFirstVisible3DGridCell(&x, &y, nullptr), grid.cell(2, 2, 3));
    const double z = 1.5;
    EXPECT_EQ(gdFindFirstVisible3DGridCell(&x, &y, &z), nullptr);  // nothing missing
    // From the front (y missing) the walk starts at the smallest y.
    EXPECT_EQ(gdFindFirstVisible3DGridCell(&x, nullptr, &z), grid.cell(3, 2, 2));
    BuiltGrid::release(true);

    BuiltGrid block(true, -2, 1, -3, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3});
    grid3DDisplay.inactiveCells.display = 0;
    const int middle = block.cell(2, 2, 2)->id;
    EXPECT_FALSE(gdIs3DGridCellExposed(middle));
    EXPECT_TRUE(gdIs3DGridCellExposed(block.cell(1, 2, 2)->id));
    block.cell(2, 3, 2)->shown = 0;
    EXPECT_TRUE(gdIs3DGridCellExposed(middle));
    block.cell(2, 3, 2)->shown = 1;
    block.cell(2, 2, 3)->active = 0;
    EXPECT_TRUE(gdIs3DGridCellExposed(middle));
    grid3DDisplay.inactiveCells.display = 1;
    EXPECT_FALSE(gdIs3DGridCellExposed(middle));
    EXPECT_FALSE(gdIs3DGridNodeExposed(block.node(2, 2, 2)->id));
    EXPECT_TRUE(gdIs3DGridNodeExposed(block.node(1, 2, 2)->id));
}

}  // namespace
