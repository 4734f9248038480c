/*
 * Builds small grids from lists of coordinates and checks the ids of cells and nodes, their
 * bounds, centres and positions, and the turn about the origin against values worked out by hand.
 * The query functions take no grid argument, so each test creates its GridBuilder first and the
 * queries answer for the grid it set up. The codes passed to the id functions decide which axis an
 * index follows and in which direction; but for one deliberate exception they match the builder's.
 */
#include <gtest/gtest.h>

#include "foundation/gridbuilder.h"
#include "data/grid/grid.h"

namespace {

TEST(GridIds, TwoDimensionalIdsWithTheDefaultCodes) {
    // 3 cells along y (i, counted down) and 2 along x (j).
    GridBuilder grid(false, -2, 1, 0, {0, 1, 2}, {0, 1, 2, 3}, {});
    int ni = 0, nj = 0;
    EXPECT_EQ(gdGet2DGridDimensions(&ni, &nj), 2);
    EXPECT_EQ(ni, 3);
    EXPECT_EQ(nj, 2);
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    EXPECT_EQ(cells, 6);
    EXPECT_EQ(nodes, 12);
    // j runs fastest: a cell id is (i - 1) * nj + j, so cell (3, 2) is 2 * 2 + 2 = 6. Nodes have 3
    // along j, so node (4, 3) is 3 * 3 + 3 = 12.
    EXPECT_EQ(gdGet2DGridCellId(1, 1, -2, 1), 1);
    EXPECT_EQ(gdGet2DGridCellId(3, 2, -2, 1), 6);
    EXPECT_EQ(gdGet2DGridNodeId(4, 3, -2, 1), 12);
    // With code 1 for j this node would be 1 * 3 + 1 = 4. The result 1 shows that i loses its step
    // as well.
    EXPECT_EQ(gdGet2DGridNodeId(2, 1, -2, 5), 1);  // a code naming no axis: stride 0
    // Cell (1, 1) lies at the largest y and the smallest x.
    double xmin, xmax, ymin, ymax, zmin, zmax;
    gdGet2DGridCellBounds(1, 1, &xmin, &xmax, &ymin, &ymax, &zmin, &zmax);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 1);
    EXPECT_EQ(ymin, 2);
    EXPECT_EQ(ymax, 3);
    int ids[4];
    gdGet2DGridCellNodeIds(gdGet2DGridCellId(2, 1, -2, 1), ids);
    // The corners go round the cell, along i first: nodes 4, 7, 8 and 5.
    EXPECT_EQ(ids[0], gdGet2DGridNodeId(2, 1, -2, 1));
    EXPECT_EQ(ids[1], gdGet2DGridNodeId(3, 1, -2, 1));
    EXPECT_EQ(ids[2], gdGet2DGridNodeId(3, 2, -2, 1));
    EXPECT_EQ(ids[3], gdGet2DGridNodeId(2, 2, -2, 1));
}

TEST(GridIds, CountsAreLeftAloneWhenTheCodesNameNoTwoAxes) {
    GridBuilder grid(false, 1, 1, 0, {0, 1}, {0, 1}, {});
    // No count can be -7, so finding it afterwards proves that nothing was written. Both codes
    // name x, which leaves no second axis.
    int cells = -7, nodes = -7, ni = -7, nj = -7;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    EXPECT_EQ(cells, -7);
    EXPECT_EQ(gdGet2DGridDimensions(&ni, &nj), 0);
    EXPECT_EQ(ni, -7);
}

TEST(GridIds, ThreeDimensionalIds) {
    GridBuilder grid(true, -2, 1, -3, {0, 1, 2, 3, 4}, {0, 1, 2, 3}, {0, 1, 2});
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(ni, 3);
    EXPECT_EQ(nj, 4);
    EXPECT_EQ(nk, 2);
    EXPECT_EQ(gdGet3DGridCellId(1, 1, 1, -2, 1, -3), 1);
    // A layer holds 4 * 5 = 20 nodes, so layer 2 starts at 21.
    EXPECT_EQ(gdGet3DGridNodeId(1, 1, 2, -2, 1, -3), 21);
    int ids[8];
    // The return value is the id of the last corner, equal to ids[7], here 22.
    EXPECT_EQ(gdGet3DGridCellNodeIds(1, ids), gdGet3DGridNodeId(1, 2, 2, -2, 1, -3));
    const int expected[8] = {gdGet3DGridNodeId(1, 1, 1, -2, 1, -3), gdGet3DGridNodeId(2, 1, 1, -2, 1, -3),
                             gdGet3DGridNodeId(2, 2, 1, -2, 1, -3), gdGet3DGridNodeId(1, 2, 1, -2, 1, -3),
                             gdGet3DGridNodeId(1, 1, 2, -2, 1, -3), gdGet3DGridNodeId(2, 1, 2, -2, 1, -3),
                             gdGet3DGridNodeId(2, 2, 2, -2, 1, -3), gdGet3DGridNodeId(1, 2, 2, -2, 1, -3)};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(ids[c], expected[c]);
    // Cell 1 is in the top layer at the largest y and the smallest x.
    double xyz[3];
    gdGet3DGridNodeXYZ(xyz, ids[0]);
    EXPECT_EQ(xyz[0], 0);
    EXPECT_EQ(xyz[1], 3);
    EXPECT_EQ(xyz[2], 2);
}

TEST(GridGeometry, NodesOfAPlanGridInTheWorld) {
    GridBuilder grid(false, -2, 1, 0, {0, 10, 30}, {0, 5}, {}, 100, 200, 5);
    const struct {
        int i, j;
        double x, y, z;
    } cases[] = {{1, 1, 100, 205, 5}, {2, 3, 130, 200, 5}, {2, 1, 100, 200, 5}};
    for (const auto& c : cases) {
        const Mpoint3 p = gdGet2DGridNodeXYZ(gdGet2DGridNodeId(c.i, c.j, -2, 1));
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.z, c.z);
    }
    double xmin, xmax, ymin, ymax, zmin, zmax;
    gdGet2DGridCellBounds(1, 1, &xmin, &xmax, &ymin, &ymax, &zmin, &zmax);
    EXPECT_EQ(xmin, 100);
    EXPECT_EQ(xmax, 110);
    EXPECT_EQ(ymin, 200);
    EXPECT_EQ(ymax, 205);
    // The cell spans 10 to 30 along x: the middle, 20, plus the origin's 100.
    const Mpoint3 centre = gdGet2DGridCellCenter(gdGet2DGridCellId(1, 2, -2, 1));
    EXPECT_EQ(centre.x, 120);
    EXPECT_EQ(centre.y, 202.5);
    EXPECT_EQ(centre.z, 5);
}

TEST(GridGeometry, NodeElevationsLiftNodesAndCellCentres) {
    GridBuilder grid(false, -2, 1, 0, {0, 10}, {0, 5}, {}, 100, 200, 5);
    // Nodes (1, 1), (1, 2), (2, 1), (2, 2) by id.
    grid.elevations({7, 2, 1, 6});
    EXPECT_EQ(gdGet2DGridNodeXYZ(gdGet2DGridNodeId(1, 1, -2, 1)).z, 12);
    // Corners 7, 2, 1 and 6: a mean of 4, plus the origin's 5.
    EXPECT_EQ(gdGet2DGridCellCenter(1).z, 9);
}

TEST(GridGeometry, ARotatedGridTurnsAboutItsOrigin) {
    GridBuilder grid(true, 1, 2, 3, {0, 10}, {0, 1}, {0, 1}, 50, 60, 70, 90);
    double xyz[3];
    gdGet3DGridNodeXYZ(xyz, gdGet3DGridNodeId(2, 1, 1, 1, 2, 3));  // grid frame (10, 0, 0)
    // A quarter turn takes (10, 0) to (0, 10), and the origin is added after it: (50, 70). Only x
    // and y pass through the sine and cosine, so z can be compared exactly.
    EXPECT_NEAR(xyz[0], 50, 1e-8);
    EXPECT_NEAR(xyz[1], 70, 1e-8);
    EXPECT_EQ(xyz[2], 70);
    fdComputeWorldToGridMatrix(&grid.header());
    // A quarter turn lays grid x along world y, hence +1; the opposite, grid-to-world turn would
    // have -1 here.
    EXPECT_NEAR(grid.header().worldToGrid[0][1], 1, 1e-9);
    EXPECT_EQ(grid.header().worldToGrid[2][2], 0);  // only the 2 x 2 block is set
}

}  // namespace
