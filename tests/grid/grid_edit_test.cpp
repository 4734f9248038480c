// Grid-line moves, cells around nodes, renumbering and boundary node codes.
#include "grid_fixture.h"

namespace {

std::vector<double> lines(const GridHeader& g, int axis) {
    const double* X = axis == 1 ? g.coordX : axis == 2 ? g.coordY : g.coordZ;
    const int n = axis == 1 ? g.countX : axis == 2 ? g.countY : g.countZ;
    return std::vector<double>(X, X + n + 1);
}

TEST(GridLines, DraggingANodeMovesTheLinesThroughIt) {
    const struct {
        int ci, cj;
        double angle;
        int i, j;
        double x, y;
        std::vector<double> xs;
        double originX, originY, lengthX;
    } cases[] = {
        {1, 2, 0, 1, 1, 4, 0, {0, 6, 16}, 4, 0, 16},    // the first line carries the origin
        {1, 2, 0, 3, 1, 25, 0, {0, 10, 25}, 0, 0, 25},  // the last line sets the length
        {1, 2, 0, 2, 1, 12, 0, {0, 12, 20}, 0, 0, 20},
        {-1, 2, 0, 1, 1, 22, 0, {0, 10, 22}, 0, 0, 22},  // i = 1 lies on the last line
        {1, 2, 90, 1, 1, 0, 3, {0, 7, 17}, 0, 3, 17},    // turned: the origin moves along world y
    };
    for (const auto& c : cases) {
        BuiltGrid grid(false, c.ci, c.cj, 0, {0, 10, 20}, {0, 5}, {}, 0, 0, 0, c.angle);
        geMove2DGridNode(grid.node(c.i, c.j), c.x, c.y, 0);
        const GridHeader& g = grid.header();
        const std::vector<double> xs = lines(g, 1);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t q = 0; q < xs.size(); ++q) EXPECT_NEAR(xs[q], c.xs[q], 1e-9) << c.ci << " " << c.x;
        EXPECT_NEAR(g.originX, c.originX, 1e-9);
        EXPECT_NEAR(g.originY, c.originY, 1e-9);
        EXPECT_NEAR(g.lengthX, c.lengthX, 1e-9);
        EXPECT_NEAR(lines(g, 2)[1], 5, 1e-9);  // y lines stay
    }
}

TEST(GridLines, ATopNodeDragMovesItsLayerAndItsValues) {
    BuiltGrid grid(true, -2, 1, -3, {0, 1, 2}, {0, 1, 2}, {0, 10, 20});
    GridNode* top = grid.node(2, 2, 1);
    geMove3DGridNode(top, 1, 1, 25);
    EXPECT_EQ(lines(grid.header(), 3), (std::vector<double>{0, 10, 25}));
    EXPECT_EQ(grid.header().lengthZ, 25);
    top->value = 25;
    geSet3DGridLayerNodeValues(top);
    EXPECT_EQ(grid.node(1, 1, 1)->value, 25);
    EXPECT_EQ(grid.node(3, 3, 1)->value, 25);
    EXPECT_EQ(grid.node(3, 3, 2)->value, 10);
}

TEST(GridNodeCells, InactivatingCarriesToCellsAndBackToOrphanNodes) {
    BuiltGrid grid(false, -2, 1, 0, {0, 1, 2}, {0, 1, 2}, {}, 0, 0, 0, 0, 0);
    GridHeader& g = grid.header();
    auto activeNodes = [&] {
        int n = 0;
        for (int id = 1; id <= 9; ++id) n += g.nodes[id - 1]->active;
        return n;
    };
    // A corner node's one cell: only that node is left without an active cell.
    const int corner = grid.node(1, 1)->id;
    g.nodes[corner - 1]->active = 0;
    gdInactivate2DGridNodeCells(corner);
    EXPECT_EQ(grid.cell(1, 1)->active, 0);
    gdInactivate2DGridOrphanNodes(corner);
    EXPECT_EQ(activeNodes(), 8);
    // The centre node: all four cells, and then every node.
    const int centre = grid.node(2, 2)->id;
    gdInactivate2DGridNodeCells(centre);
    gdInactivate2DGridOrphanNodes(centre);
    EXPECT_EQ(activeNodes(), 0);
    // Activating the centre alone activates no cell: the others stay inactive.
    g.nodes[centre - 1]->active = 1;
    gdActivate2DGridNodeCells(centre);
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(g.cells[id - 1]->active, 0);
    EXPECT_TRUE(gdIs2DGridCellNodeInactive(1));
    // Hiding and showing ignore the corners.
    gdHide2DGridNodeCells(centre);
    gdHide2DGridOrphanNodes(centre);
    EXPECT_EQ(g.nodes[corner - 1]->shown, 0);
    gdShow2DGridNodeCells(corner);
    EXPECT_EQ(grid.cell(1, 1)->shown, 1);
}

TEST(GridNodeCells, BorderNodesOfA3DGridTouchOnlyTheirCells) {
    BuiltGrid grid(true, -2, 1, -3, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, 0, 0, 0, 0, 0);
    gdHide3DGridNodeCells(grid.node(1, 2, 2)->id);  // on a face: 4 cells
    int hidden = 0;
    for (int id = 1; id <= 8; ++id) hidden += !grid.header().cells[id - 1]->shown;
    EXPECT_EQ(hidden, 4);
    gdHide3DGridOrphanNodes(grid.node(1, 2, 2)->id);
    EXPECT_EQ(grid.node(1, 1, 1)->shown, 0);  // its one cell is hidden
    EXPECT_EQ(grid.node(2, 2, 2)->shown, 1);  // four of its cells remain
    EXPECT_TRUE(gdIs3DGridCellNodeInactive(1) == false);
}

TEST(GridRenumber, RecordsKeepTheirWorldPlaceUnderNewCodes) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3, 4}, {0, 1, 2, 3}, {0, 1, 2});
    GridHeader& g = grid.header();
    GridCell* low = grid.cell(1, 1, 1);  // the smallest x, y and z
    GridNode* lowNode = grid.node(1, 1, 1);
    // Under (1, 2, 3): ni = 4 along x, nj = 3 along y, nk = 2.
    EXPECT_EQ(low->id, 1);
    EXPECT_EQ(gdGet3DGridCellId(4, 3, 2, 1, 2, 3), 24);
    EXPECT_EQ(gdGet3DGridNodeId(1, 1, 2, 1, 2, 3), 21);
    EXPECT_EQ(gdGet3DGridNodeId(5, 4, 3, 1, 2, 3), 60);
    low->selected = 1;
    low->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
    const Mpoint3 before = gdGet3DGridCellCenter(low->id);
    fnNewFunction(&g.scalarDataSets);
    fnNewFunction(&g.vectorDataSets);
    geRenumber3DGrid(-2, 1, -3, 1, 2, 3);
    int ni, nj, nk;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(ni, 3);
    EXPECT_EQ(nj, 4);
    EXPECT_EQ(nk, 2);
    EXPECT_EQ(low->i, 3);
    EXPECT_EQ(low->j, 1);
    EXPECT_EQ(low->k, 2);
    EXPECT_EQ(low->id, 21);
    EXPECT_EQ(g.cells[20], low);
    EXPECT_EQ(low->selected, 1);
    EXPECT_NE(low->modelData, nullptr);
    EXPECT_EQ(lowNode->i, 4);
    EXPECT_EQ(lowNode->j, 1);
    EXPECT_EQ(lowNode->k, 3);
    const Mpoint3 after = gdGet3DGridCellCenter(low->id);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    // The data sets are gone; the elevation data set is built again.
    EXPECT_EQ(g.vectorDataSets.count, 0);
    ASSERT_EQ(g.scalarDataSets.count, 1);
    EXPECT_EQ(g.scalarDataSets.first, g.scalarDataSets.mapped);
    // Every record is filed under its id again.
    for (int id = 1; id <= 24; ++id) EXPECT_EQ(g.cells[id - 1]->id, id);
    for (int id = 1; id <= 60; ++id) EXPECT_EQ(g.nodes[id - 1]->id, id);
    // The same codes again: same ids, the data sets still rebuilt.
    fnNewFunction(&g.scalarDataSets);
    geRenumber3DGrid(-2, 1, -3, -2, 1, -3);
    EXPECT_EQ(low->id, 21);
    EXPECT_EQ(g.scalarDataSets.count, 1);
}

TEST(GridRenumber, TwoDimensionalRenumbering) {
    MessageLog log;
    // 2 cells along y and 3 along x.
    BuiltGrid grid(false, -2, 1, 0, {0, 1, 2, 3}, {0, 1, 2}, {});
    GridNode* node = grid.node(1, 1);
    GridCell* cell = grid.cell(1, 1);
    geRenumber2DGrid(1, 3, -2, 1);
    EXPECT_TRUE(log.contains(mkStop, "Incompatible renumbering matrix"));
    EXPECT_EQ(grid.header().codeI, -2);
    EXPECT_EQ(node->i, 1);
    geRenumber2DGrid(1, 2, -2, 1);
    EXPECT_EQ(node->i, 1);
    EXPECT_EQ(node->j, 3);
    EXPECT_EQ(cell->i, 1);
    EXPECT_EQ(cell->j, 2);
    EXPECT_EQ(grid.header().nodes[node->id - 1], node);
}

TEST(GridRenumber, AGridWithoutCellsKeepsItsDataSets) {
    gd3DGrid = GridHeader{};
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    fnNewFunction(&gd3DGrid.scalarDataSets);
    geRenumber3DGrid(-2, 1, -3, 1, 2, 3);
    EXPECT_EQ(gd3DGrid.scalarDataSets.count, 1);
    EXPECT_EQ(gd3DGrid.codeI, 1);
    fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
}

TEST(GridBoundaryCodes, CornersEdgesAndFacesInWorldTerms) {
    const struct {
        int ci, cj, ck;
        int i, j, k;
        int corner, edge, face;
    } cases[] = {
        {-2, 1, -3, 1, 1, 1, 4, 2, 4},  // y max, x min, z max
        {2, 1, 3, 1, 1, 1, 1, 1, 3},    // y min, x min, z min
        {2, 1, 3, 2, 1, 2, 0, 0, 1},    // middle of the x min face
        {2, 1, 3, 1, 2, 1, 0, 5, 3},    // on the edge y min, z min
        {2, 1, 3, 2, 2, 2, 0, 0, 0},    // inside
    };
    for (const auto& c : cases) {
        BuiltGrid grid(true, c.ci, c.cj, c.ck, {0, 1, 2}, {0, 1, 2}, {0, 1, 2});
        const GridNode* node = grid.node(c.i, c.j, c.k);
        EXPECT_EQ(geGet3DGridCornerNodeCode(node), c.corner) << c.i << c.j << c.k;
        EXPECT_EQ(geGet3DGridEdgeNodeCode(node), c.edge) << c.i << c.j << c.k;
        EXPECT_EQ(geGet3DGridFaceNodeSide(node), c.face) << c.i << c.j << c.k;
    }
    // A 2D grid in plane yz: 2 cells along y, 5 along z.
    BuiltGrid plane(false, 2, 3, 0, {}, {0, 1, 2}, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(geGet2DGridCornerNodeCode(plane.node(3, 6)), 12);  // y max, z max
    EXPECT_EQ(geGet2DGridCornerNodeCode(plane.node(1, 6)), 11);  // y min, z max
    EXPECT_EQ(geGet2DGridCornerNodeCode(plane.node(2, 3)), 0);
    EXPECT_EQ(geGet2DGridBoundaryNodeSide(plane.node(2, 6)), 6);  // z max
    EXPECT_EQ(geGet2DGridBoundaryNodeSide(plane.node(1, 3)), 3);  // y min
    EXPECT_EQ(geGet2DGridBoundaryNodeSide(plane.node(2, 3)), 0);
}

}  // namespace
