/*
 * Checks single node and cell records made and deleted by hand, outside a grid build. Creating a
 * node also changes the header it is given, so the node test follows the header's data set lists
 * and flags through successive calls. The cell test follows one record through the pool and back.
 */
#include <cstdlib>

#include "grid_fixture.h"
#include "data/models/modflow/modflow_values.h"

namespace {

TEST(GridRecords, TheFirstNewNodeOfAGridWithDataSetsDropsThemOnce) {
    BuiltGrid grid(false, -2, 1, 0, {0, 1}, {0, 1}, {});
    ASSERT_TRUE(grid.built());
    GridHeader& g = grid.header();
    EXPECT_EQ(g.hasDataSets, 1);
    ASSERT_EQ(g.scalarDataSets.count, 1);
    EXPECT_EQ(g.scalarDataSets.mapped->name, "default");
    // Gives the vector list an entry too, so its count of 0 after the first new node shows a real
    // drop.
    fnNewFunction(&g.vectorDataSets);
    GridNode* a = nullptr;
    GridNode* b = nullptr;
    noNewGridNode(&g, &a);
    EXPECT_EQ(g.scalarDataSets.count, 0);
    EXPECT_EQ(g.vectorDataSets.count, 0);
    // A data set made after the first new node stays: the rule acts once.
    fnNewFunction(&g.scalarDataSets);
    noNewGridNode(&g, &b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->active, 1);
    EXPECT_EQ(a->shown, 1);
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(a->value, 0.0f);
    EXPECT_EQ(g.scalarDataSets.count, 1);
    // The first call cleared this flag, 1 after the build, so the second left the newer data set
    // alone.
    EXPECT_EQ(g.hasDataSets, 0);
    EXPECT_EQ(g.elevationStale, 1);
    noDeleteGridNode(&g, &a);
    EXPECT_EQ(a, nullptr);
    GridNode* none = nullptr;
    noDeleteGridNode(&g, &none);  // a null record is left alone
    noDeleteGridNode(&g, &b);
    EXPECT_EQ(g.scalarDataSets.count, 1);
}

TEST(GridRecords, DeletingACellFreesOnlyTheModelBlocksItHas) {
    GridCell* cell = nullptr;
    elNewCell(&cell, nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->active, 1);
    EXPECT_EQ(cell->shown, 1);
    EXPECT_EQ(cell->modelData, nullptr);
    // calloc leaves the pointers not set here null.
    cell->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
    cell->modelData->transportValues = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
    cell->modelData->transportValues->startingConcentrations = static_cast<double*>(std::calloc(2, sizeof(double)));
    // Deleting nulls the caller's pointer, so the address is kept for comparison.
    GridCell* kept = cell;
    elDeleteCell(&cell);
    EXPECT_EQ(cell, nullptr);
    // The pool hands the record out again: it went back.
    GridCell* again = nullptr;
    elNewCell(&again, nullptr);
    EXPECT_EQ(again, kept);
    EXPECT_EQ(again->modelData, nullptr);
    GridCell* none = nullptr;
    elDeleteCell(&none);
    elDeleteCell(&again);
    // No BuiltGrid lives here whose destructor would empty the pools.
    gmFreeAllPools();
}

}  // namespace
