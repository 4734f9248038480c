// Inserting and merging grid interfaces: the new lines and records, the
// values they take, the runs a merge accepts and the warnings it gives.
#include <cmath>

#include "data/datasets/dataset.h"
#include "data/grid/edit/grid_interfaces.h"
#include "data/grid/grid_display_options.h"
#include "../grid_fixture.h"

namespace {

// A grid with n cells along an axis has n + 1 lines, hence the end at X + n + 1. Axis 1 is x, 2 is
// y and any other number z. The result is a copy, so it can be compared with a brace list.
std::vector<double> lines(const GridHeader& g, int axis) {
    const double* X = axis == 1 ? g.coordX : axis == 2 ? g.coordY : g.coordZ;
    const int n = axis == 1 ? g.countX : axis == 2 ? g.countY : g.countZ;
    return std::vector<double>(X, X + n + 1);
}

// Every record sits at the id of its indices, and the ids run 1..n.
void expectConsistent(const GridHeader& g, bool is3D) {
    // nk stays 1 for a 2D grid, which has no layer count to ask for, so the cell loop below still
    // runs once.
    int ni = 0, nj = 0, nk = 1;
    if (is3D)
        gdGet3DGridDimensions(&ni, &nj, &nk);
    else
        gdGet2DGridDimensions(&ni, &nj);
    for (int k = 1; k <= nk; ++k)
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) {
                // The ids depend on the direction codes as well as on the indices, so they come
                // from the grid's own functions. Ids start at 1 and the record arrays at 0, hence
                // id - 1.
                const int id = is3D ? gdGet3DGridCellId(i, j, k, g.codeI, g.codeJ, g.codeK)
                                    : gdGet2DGridCellId(i, j, g.codeI, g.codeJ);
                const GridCell* c = g.cells[id - 1];
                // A failed ASSERT leaves only this helper. The calling test carries on, but the
                // null record is not read here.
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(c->id, id);
                EXPECT_EQ(c->i, i);
                EXPECT_EQ(c->j, j);
                EXPECT_EQ(c->k, k);
            }
    // A 3D grid has one node plane more than it has layers, while a 2D grid has a single plane of
    // nodes.
    const int nodeLayers = is3D ? nk + 1 : 1;
    for (int k = 1; k <= nodeLayers; ++k)
        for (int i = 1; i <= ni + 1; ++i)
            for (int j = 1; j <= nj + 1; ++j) {
                const int id = is3D ? gdGet3DGridNodeId(i, j, k, g.codeI, g.codeJ, g.codeK)
                                    : gdGet2DGridNodeId(i, j, g.codeI, g.codeJ);
                const GridNode* n = g.nodes[id - 1];
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->id, id);
                EXPECT_EQ(n->i, i);
                EXPECT_EQ(n->j, j);
                EXPECT_EQ(n->k, k);
            }
}

// A 2D grid with i along y (lines 0, 10, 20, 30) and j along x, whose node
// elevations rise by 5 per unit of y.
struct RisingGrid {
    // As a member, the grid is built before the constructor body runs, so gd2DGrid is already
    // filled there. Three rows by two columns of cells give 4 x 3 = 12 nodes.
    BuiltGrid grid{false, 2, 1, 0, {0, 1, 2}, {0, 10, 20, 30}, {}};
    RisingGrid() {
        GridHeader& g = gd2DGrid;
        std::free(g.nodeElevations);
        // The array is allocated with calloc because it takes the place of one that was released
        // with free; the two must stay a matching pair.
        g.nodeElevations = static_cast<double*>(std::calloc(12, sizeof(double)));
        for (int id = 1; id <= 12; ++id) {
            const Mpoint3 p = gdGet2DGridNodeXYZ(id);
            g.nodeElevations[id - 1] = 5 * p.y;
            // The node record holds the same elevation as a float. Both places are filled because
            // the tests check both after an insert.
            g.nodes[id - 1]->value = static_cast<float>(5 * p.y);
        }
    }
};

}  // namespace

// Splitting row 2, which spans y 10 to 20, at 12.5 must give the new nodes 50 + 0.25 * 50 = 62.5.
// A plain mean of the neighbours would give 75 and fail. Splitting row 3 at 25 gives 125.
TEST(InsertInterface, NewRowsLieOnTheRisingLine) {
    struct Case {
        int s;
        double y;
        std::vector<double> ys;
    };
    // A quarter into row 2; inside the last row.
    for (const Case& c : {Case{2, 12.5, {0, 10, 12.5, 20, 30}}, Case{3, 25, {0, 10, 20, 25, 30}}}) {
        SCOPED_TRACE(c.s);
        RisingGrid rising;
        // The pointer is taken before the insert to follow one record through the renumbering.
        // When row 2 is split, the record of row 3 moves to row 4. When row 3 itself is split, the
        // record keeps its index and the new row follows it.
        GridCell* beyond = rising.grid.cell(3, 2);
        ASSERT_TRUE(geiInsert2DGridInterface(kGridRowDirection, c.s, c.y));
        const GridHeader& g = gd2DGrid;
        int ni = 0, nj = 0;
        gdGet2DGridDimensions(&ni, &nj);
        EXPECT_EQ(ni, 4);
        EXPECT_EQ(lines(g, 2), c.ys);
        expectConsistent(g, false);
        EXPECT_EQ(beyond->i, c.s == 2 ? 4 : 3);
        // Five node rows by three node columns give 15 nodes, so the old nodes are checked along
        // with the new ones.
        for (int id = 1; id <= 15; ++id) {
            const Mpoint3 p = gdGet2DGridNodeXYZ(id);
            EXPECT_FLOAT_EQ(static_cast<float>(g.nodeElevations[id - 1]), static_cast<float>(5 * p.y)) << id;
            EXPECT_FLOAT_EQ(g.nodes[id - 1]->value, static_cast<float>(5 * p.y)) << id;
        }
    }
}

// Row 2 is split at its middle, so the new row is row 3 and must show the flags set on row 2. Each
// flag is set in a different column, which shows that the copy goes column by column and that
// active and shown are not mixed up.
TEST(InsertInterface, NewRecordsCopyTheSplitRowAndDefaultHoldsCornerMeans) {
    RisingGrid rising;
    rising.grid.cell(2, 1)->active = 0;
    rising.grid.cell(2, 2)->shown = 0;
    rising.grid.node(2, 3)->active = 0;
    // A further data set goes with the insert.
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, 7, "conc", std::vector<float>(6, 1.0f).data(), 6, 6, 1, 1, nullptr);
    ASSERT_TRUE(geiInsert2DGridInterface(kGridRowDirection, 2, 15));
    EXPECT_EQ(rising.grid.cell(3, 1)->active, 0);
    EXPECT_EQ(rising.grid.cell(3, 1)->shown, 1);
    EXPECT_EQ(rising.grid.cell(3, 2)->shown, 0);
    EXPECT_EQ(rising.grid.cell(3, 2)->active, 1);
    EXPECT_EQ(rising.grid.node(3, 3)->active, 0);
    EXPECT_EQ(rising.grid.node(3, 2)->active, 1);
    const DataSetList& list = gd2DGrid.scalarDataSets;
    ASSERT_EQ(list.count, 1);
    const DataSet* d = list.first;
    EXPECT_EQ(d->name, "default");
    EXPECT_EQ(list.active, d);
    EXPECT_EQ(list.mapped, d);
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    // The values are read back from the data set's file at the offset of its active time step.
    // Four rows by two columns make 8 cells, whereas the data set added above held 6 values.
    ASSERT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, 8, 8, values, flags));
    ASSERT_EQ(values.size(), 8u);
    // The extremes start beyond any value in the grid, so the first cell replaces both.
    float lo = 1e30f, hi = -1e30f;
    for (int id = 1; id <= 8; ++id) {
        int corners[4];
        gdGet2DGridCellNodeIds(id, corners);
        double sum = 0;
        // With elevations 0, 50, 75, 100 and 150 on the five node rows, the cell means by row are
        // 25, 62.5, 87.5 and 125. The data set's min and max must then be 25 and 125.
        for (int n : corners) sum += gd2DGrid.nodes[n - 1]->value;
        EXPECT_FLOAT_EQ(values[id - 1], static_cast<float>(sum / 4)) << id;
        lo = std::min(lo, values[id - 1]), hi = std::max(hi, values[id - 1]);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(d->min), lo);
    EXPECT_FLOAT_EQ(static_cast<float>(d->max), hi);
}

TEST(InsertInterface, WithoutNodeElevationsTheNewNodesAreFlat) {
    BuiltGrid grid(false, 1, 2, 0, {0, 4, 8}, {0, 3}, {}, 0, 0, 7);
    std::free(gd2DGrid.nodeElevations);
    // The pointer is cleared after the free so that the insert sees a grid without elevations, not
    // a released array.
    gd2DGrid.nodeElevations = nullptr;
    ASSERT_TRUE(geiInsert2DGridInterface(kGridRowDirection, 1, 1));
    EXPECT_EQ(lines(gd2DGrid, 1), (std::vector<double>{0, 1, 4, 8}));
    ASSERT_NE(gd2DGrid.nodeElevations, nullptr);
    // Four lines in x by two in y make 8 nodes. The insert has to create the whole array, with
    // zeros for the old nodes too.
    for (int id = 1; id <= 8; ++id) EXPECT_EQ(gd2DGrid.nodeElevations[id - 1], 0.0);
}

TEST(InsertInterface, ACoordinateOutsideTheCellChangesNothing) {
    MessageLog log;
    BuiltGrid grid(false, 1, 2, 0, {0, 4, 8}, {0, 3}, {});
    // Row 1 spans x 0 to 4. Its own bounds 0 and 4 are refused as well, since a line there would
    // leave a row of no width. 6 lies inside the grid but in row 2, so the check is against the
    // named row and not the whole grid.
    for (double x : {-1.0, 0.0, 4.0, 6.0, 9.0}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(geiInsert2DGridInterface(kGridRowDirection, 1, x));
        EXPECT_EQ(lines(gd2DGrid, 1), (std::vector<double>{0, 4, 8}));
        EXPECT_EQ(gd2DGrid.countX, 2);
    }
}

// Direction 0, 1 or 2 stands for i, j or k, while axis 1, 2 or 3 stands for x, y or z. A code ties
// the two together: -2 for i means that i runs down y. In the second case, row 2 is therefore y 0
// to 2 and can be split at 0.5.
TEST(InsertInterface, ThreeDLayersRowsAndColumnsUnderEveryCode) {
    struct Case {
        int ci, cj, ck;
        int direction, s;
        double coordinate;
        int axis;
        std::vector<double> after;
    };
    const Case cases[] = {
        {-2, 1, -3, 2, 1, 2.5, 3, {0, 1, 2, 2.5, 3}},  // k down z: layer 1 is the top one
        {-2, 1, -3, 0, 2, 0.5, 2, {0, 0.5, 2, 4}},     // i down y
        {-2, 1, -3, 1, 3, 2.25, 1, {0, 1, 2, 2.25, 3}},
        {1, 2, 3, 2, 1, 0.5, 3, {0, 0.5, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The traces come out as 18, -2, 8 and 21, so each case can be told from the others in a
        // failure message.
        SCOPED_TRACE(c.direction * 10 + c.ci);
        BuiltGrid grid(true, c.ci, c.cj, c.ck, {0, 1, 2, 3}, {0, 2, 4}, {0, 1, 2, 3});
        int before[3] = {};
        gdGet3DGridDimensions(&before[0], &before[1], &before[2]);
        // The cell has index 1 in the two other directions and s in the split one. Its cleared
        // active flag must turn up at s + 1 after the insert.
        int at[3] = {1, 1, 1};
        at[c.direction] = c.s;
        grid.cell(at[0], at[1], at[2])->active = 0;
        ASSERT_TRUE(geiInsert3DGridInterface(c.direction, c.s, c.coordinate));
        int after[3] = {};
        gdGet3DGridDimensions(&after[0], &after[1], &after[2]);
        // The comparison adds 1 in the split direction and 0 in the other two.
        for (int d = 0; d < 3; ++d) EXPECT_EQ(after[d], before[d] + (d == c.direction));
        EXPECT_EQ(lines(gd3DGrid, c.axis), c.after);
        expectConsistent(gd3DGrid, true);
        at[c.direction] = c.s + 1;
        EXPECT_EQ(grid.cell(at[0], at[1], at[2])->active, 0);
        for (int id = 1; id <= (after[0] + 1) * (after[1] + 1) * (after[2] + 1); ++id) {
            double xyz[3];
            gdGet3DGridNodeXYZ(xyz, id);
            // Node values follow z, so a node plane inserted at z 2.5 must hold 2.5. Nodes added
            // by a row or column insert take the z of their layer plane.
            EXPECT_FLOAT_EQ(gd3DGrid.nodes[id - 1]->value, static_cast<float>(xyz[2]));
        }
        EXPECT_EQ(gd3DGrid.elevationStale, 1);
    }
}


TEST(MergeInterfaces, RowsTwoToFourBecomeTheFormerRowFour) {
    // i down y over four rows.
    BuiltGrid grid(true, -2, 1, -3, {0, 1}, {0, 1, 2, 3, 4}, {0, 1});
    // The pointers are kept to check that the merge keeps the existing records themselves and does
    // not build equal new ones. The former row 4 becomes row 2.
    GridCell* kept = grid.cell(4, 1, 1);
    GridCell* after = grid.cell(1, 1, 1);
    grid.selectCells(0, {2, 3, 4});
    MessageLog log;
    geiMerge3DGridInterfaces(0);
    EXPECT_TRUE(log.entries().empty());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(ni, 2);
    // Rows 2..4 lie at y 0..3 (i runs down y): the lines at 1 and 2 go.
    EXPECT_EQ(lines(gd3DGrid, 2), (std::vector<double>{0, 3, 4}));
    EXPECT_EQ(grid.cell(2, 1, 1), kept);
    EXPECT_EQ(grid.cell(1, 1, 1), after);
    expectConsistent(gd3DGrid, true);
}

// Rows 1 and 3 leave a gap and row 3 alone makes no pair, so neither can be merged. The 3D
// warnings name I, J or K, while the 2D ones speak of rows and columns.
TEST(MergeInterfaces, RunsWithAGapOrOfOneRowAreRefused) {
    struct Case {
        bool is3D;
        int direction;
        std::vector<int> rows;
        const char* warning;
    };
    const Case cases[] = {
        {true, 0, {1, 3}, "Selected I regions must be consectutive to merge."},
        {true, 1, {1, 3}, "Selected J regions must be consectutive to merge."},
        {true, 2, {1, 3}, "Selected K regions must be consectutive to merge."},
        {true, 0, {3}, "More than one interface must be selected."},
        {false, 1, {1, 3}, "Selected columns must be consectutive to merge."},
        {false, 0, {1, 3}, "Selected rows must be consectutive to merge."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        MessageLog log;
        if (c.is3D) {
            BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3});
            grid.selectCells(c.direction, c.rows);
            geiMerge3DGridInterfaces(c.direction);
            // The three counts start at 3 each, so a merge that went ahead in any direction would
            // bring the sum below 9.
            EXPECT_EQ(gd3DGrid.countX + gd3DGrid.countY + gd3DGrid.countZ, 9);
        } else {
            BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2, 3}, {});
            for (int n = 0; n < 9; ++n) {
                const GridCell* cell = gd2DGrid.cells[n];
                // The 2D cells are marked by hand: direction 0 compares the row index i and
                // direction 1 the column index j.
                const int t = c.direction == 0 ? cell->i : cell->j;
                for (int r : c.rows)
                    if (t == r) gd2DGrid.cells[n]->selected = 1;
            }
            geiMerge2DGridInterfaces(c.direction);
            EXPECT_EQ(gd2DGrid.countX + gd2DGrid.countY, 6);
        }
        EXPECT_TRUE(log.contains(mkWarning, c.warning));
    }
}

TEST(MergeInterfaces, MeshCentredPlanesGoWithTheirCellsOrAreRefusedOnTheBoundary) {
    struct Case {
        int plane;
        int layers;
        const char* warning;
    };
    for (const Case& c : {Case{3, 3, nullptr}, Case{1, 4, "Selected interfaces must be on interior to merge."},
                          Case{5, 4, "Selected interfaces must be on interior to merge."}}) {
        SCOPED_TRACE(c.plane);
        MessageLog log;
        BuiltGrid grid(true, 1, 2, 3, {0, 1}, {0, 1}, {0, 1, 2, 3, 4}, 0, 0, 0, 0, 0);
        // One cell per layer has 2 x 2 nodes in a plane, so this selects the whole plane.
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) grid.node(i, j, c.plane)->selected = 1;
        geiMerge3DGridInterfaces(2);
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(nk, c.layers);
        if (c.warning) {
            EXPECT_TRUE(log.contains(mkWarning, c.warning));
            // The checks below describe a finished merge, so the refused cases stop here.
            continue;
        }
        EXPECT_EQ(lines(gd3DGrid, 3), (std::vector<double>{0, 1, 3, 4}));
        expectConsistent(gd3DGrid, true);
        // The merge must also clear the selection, on the nodes that were picked and on the cells
        // alike.
        for (int n = 0; n < ni * nj * nk; ++n) EXPECT_EQ(gd3DGrid.cells[n]->selected, 0);
        for (int n = 0; n < (ni + 1) * (nj + 1) * (nk + 1); ++n) EXPECT_EQ(gd3DGrid.nodes[n]->selected, 0);
    }
}

TEST(MergeInterfaces, TwoDMergeLeavesOnlyAFlatDefaultDataSet) {
    BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1}, {}, 0, 0, 6);
    // The data set has one value for each of the three old cells. The merge leaves two cells, so
    // the set no longer fits and must go.
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, 7, "conc", std::vector<float>(3, 1.0f).data(), 3, 3, 1, 1, nullptr);
    for (int n = 0; n < 3; ++n)
        if (gd2DGrid.cells[n]->i <= 2) gd2DGrid.cells[n]->selected = 1;
    geiMerge2DGridInterfaces(0);
    EXPECT_EQ(lines(gd2DGrid, 1), (std::vector<double>{0, 2, 3}));
    ASSERT_EQ(gd2DGrid.scalarDataSets.count, 1);
    EXPECT_EQ(gd2DGrid.scalarDataSets.first->name, "default");
    EXPECT_EQ(gd2DGrid.scalarDataSets.mapped, gd2DGrid.scalarDataSets.first);
    // Three lines in x by two in y leave 6 nodes.
    for (int n = 0; n < 6; ++n) EXPECT_EQ(gd2DGrid.nodeElevations[n], 0.0);
    expectConsistent(gd2DGrid, false);
}
