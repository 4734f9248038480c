// Model data following split and merged cells: boundary-condition entries
// copied right after their sources or removed with their cells, per-cell
// blocks, areal arrays and per-layer package records.
#include <cstdlib>
#include <cstring>

#include "data/grid/edit/grid_interfaces.h"
#include "data/grid/edit/grid_model_data.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "../grid_fixture.h"

namespace {

template <typename T>
void append(T*& head, T* e) {
    // Clearing next makes the entry the end of its list whatever it held before. Walking by the
    // address of the link, and not by the entry, lets an empty list be filled by the same code.
    // The order of the calls is the order of the list, which the tests rely on.
    e->next = nullptr;
    T** link = &head;
    while (*link) link = &(*link)->next;
    *link = e;
}

template <typename T>
std::vector<T*> entries(T* head) {
    // The vector holds the list's own entries and not copies, so it must be taken again after an
    // edit that adds or deletes entries.
    std::vector<T*> out;
    for (T* e = head; e; e = e->next) out.push_back(e);
    return out;
}

// The face fraction is derived from q, so a copied well can be traced to its source by each of its
// fields: q 11 goes with a fraction of 1.1. Face index 2 is the third face, in line with iface 3.
WellCell* well(GridCell* cell, double q) {
    auto* w = new WellCell{};
    w->cell = cell, w->q = q, w->iface = 3;
    w->faceUsed[2] = 1, w->faceFraction[2] = q / 10;
    return w;
}

// The fields are derived from the stage but differ from each other, so a copy that swaps two of
// them is noticed. Stage 5 gives cond 10 and rbot -5.
RiverCell* river(GridCell* cell, double stage) { return new RiverCell{nullptr, cell, stage, 2 * stage, -stage, 5}; }

// The concentrations are a separate array owned by the entry, which is why a copy of the entry
// needs an array of its own. The tests pass as many values as their Models object has species.
PointSourceSinkCell* point(GridCell* cell, std::initializer_list<double> values) {
    auto* p = new PointSourceSinkCell{nullptr, cell, 1, static_cast<double*>(std::malloc(values.size() * sizeof(double)))};
    std::copy(values.begin(), values.end(), p->concentrations);
    return p;
}

// All three models on the 3D grid with `periods` stress periods; the cells
// get every model's block, numbered by their indices. Everything the models
// hold is released at the end, before the grid.
class Models {
public:
    // The constructor walks the cells of gd3DGrid, so the BuiltGrid must be declared before the
    // Models object. That order also makes the destructors run the right way round, with the
    // models released while the cells still exist.
    Models(int periods, int species = 1) {
        modflowPresent = mtModelExists = mpModelDefined = 1;
        // The species list a New left goes aside for the test's own.
        mtSpecies = new SpeciesList;
        for (int s = 0; s < species; ++s) {
            auto* sp = new Species;
            sp->next = mtSpecies->head;
            mtSpecies->head = sp;
        }
        mtSpecies->count = species;
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int n = 0; n < ni * nj * nk; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            auto* mf = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            auto* mt = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            auto* mp = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
            // The tag spells out the indices: cell (2, 1, 3) gets 213. It is unique as long as j
            // and k stay below 10, and it shows which cell a copied block came from.
            const double tag = 100 * c->i + 10 * c->j + c->k;
            *mf = ModflowCellValues{1, tag, 1, 2, 3, 4, 5, 6, 7, 8};
            mt->icbund = 1;
            mt->porosity = tag;
            mt->startingConcentrations = static_cast<double*>(std::malloc(sizeof(double) * species));
            // Each cell has its own concentrations, with the species number added to the tag. The
            // second species in cell (1, 1, 2) starts at 113.
            for (int s = 0; s < species; ++s) mt->startingConcentrations[s] = tag + s;
            *mp = ModpathCellValues{7, tag, 0.5, nullptr};
            c->modelData->modflowValues = mf, c->modelData->transportValues = mt, c->modelData->particleValues = mp;
        }
        StressPeriod* last = nullptr;
        // The periods are linked in both directions in the order they are made, and the first
        // becomes the head that mfGetStressPeriod searches from, so period(1) is the first one
        // made here.
        for (int p = 0; p < periods; ++p) {
            StressPeriod* sp = mfNewSP();
            if (last)
                last->next = sp, sp->prev = last;
            else
                mfStressPeriods = sp;
            last = sp;
        }
    }
    // The model data goes first, while the test's species list and the model flags are still in
    // place. Only then is the list emptied and the earlier one put back, so the next test starts
    // from the state this one found.
    ~Models() {
        mfDeleteAllSP(3);
        mfFreeBasic(&mfBasic);
        mfFreeBCF(&mfBCF);
        mfFreeBarrier();
        mfFreeRecharge();
        mfFreeET();
        mtFreeSourceSink();
        mtFreeBasic();
        mtFreeDispersion();
        mpiFreeLayerData();
        mtFreeCellData();
        while (Species* s = mtSpecies->head) {
            // The head moves on before the delete, because next can't be read from a released
            // species.
            mtSpecies->head = s->next;
            delete s;
        }
        delete mtSpecies;
        mtSpecies = foundSpecies_;
        modflowPresent = mtModelExists = mpModelDefined = 0;
    }
    // A copy would release the same global data a second time in its destructor.
    Models(const Models&) = delete;
    Models& operator=(const Models&) = delete;
    StressPeriod* period(int n) const { return mfGetStressPeriod(n); }

private:
    // This initializer runs before the constructor body, so it catches the earlier list before
    // mtSpecies is replaced. Moving the assignment into the body after that point would save the
    // test's own list instead.
    SpeciesList* foundSpecies_ = mtSpecies;
};

// These three accessors read through modelData without a check, so they are only for cells that
// have a block. The test without models looks at modelData itself.
const ModflowCellValues* flow(const GridCell* c) { return c->modelData->modflowValues; }
const TransportCellData* transport(const GridCell* c) { return c->modelData->transportValues; }
const ModpathCellValues* particle(const GridCell* c) { return c->modelData->particleValues; }

// An areal matrix of nj rows by ni columns holding 10 j + i.
DoubleMatrix2D tagged(int ni, int nj) {
    // The bounds passed are inclusive and start at 0, while the grid indices start at 1. For
    // tagged(3, 4) the first matrix row is 11, 12, 13 and the last is 41, 42, 43.
    DoubleMatrix2D m = mxDoubleMatrix2D(0, nj - 1, 0, ni - 1);
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i) m[j - 1][i - 1] = 10 * j + i;
    return m;
}

std::vector<std::vector<double>> valuesOf(const ArrayControl& a) {
    std::vector<std::vector<double>> out;
    int rows = 0, columns = 0;
    // An array without a usable shape gives an empty result. A matrix lost in an edit then shows
    // as a failed comparison and is not read through a null pointer.
    if (!mfArrayShape(a, &rows, &columns)) return out;
    for (int r = 0; r < rows; ++r) {
        out.emplace_back();
        for (int c = 0; c < columns; ++c) out.back().push_back(a.values[r][c]);
    }
    return out;
}

}  // namespace

// A merge keeps the records of the last row in the run, so the entries on rows 2 and 3 go and
// those on row 4 stay. Row 1 lies outside the run and must keep its well. The same entries are put
// into two stress periods to show that the edit does not stop at the first.
TEST(ModelDataMerge, RowsTwoToFourKeepOnlyTheEntriesOfRowFour) {
    // i down y over four rows, two columns, one layer.
    BuiltGrid grid(true, -2, 1, -3, {0, 1, 2}, {0, 1, 2, 3, 4}, {0, 1});
    Models models(2, 2);
    GridCell* row2 = grid.cell(2, 1, 1);
    GridCell* row3 = grid.cell(3, 1, 1);
    // This cell is in the second column, unlike the other three, so entries must be matched by
    // cell and not by row alone.
    GridCell* row4 = grid.cell(4, 2, 1);
    GridCell* row1 = grid.cell(1, 1, 1);
    for (int p = 1; p <= 2; ++p) {
        StressPeriod* sp = models.period(p);
        append(sp->wells, well(row3, 3));
        append(sp->wells, well(row4, 4));
        append(sp->wells, well(row1, 1));
        append(sp->rivers, river(row2, 2));
        append(sp->drains, new DrainCell{nullptr, row3, 1, 1, 7});
        append(sp->generalHeads, new GeneralHeadCell{nullptr, row2, 1, 1, 7});
        append(sp->specHeads, new SpecHeadCell{nullptr, row3, 1, 2});
        append(sp->specHeads, new SpecHeadCell{nullptr, row4, 3, 4});
        append(sp->transportPoints, point(row2, {1, 2}));
        append(sp->transportPoints, point(row4, {3, 4}));
        // Segment 1 runs through rows 3 and 4, segment 2 only through row 2.
        auto* seg1 = new StreamSegment;
        seg1->seg = 1;
        seg1->reaches = {StreamReach{row3}, StreamReach{row4}};
        auto* seg2 = new StreamSegment;
        seg2->seg = 2;
        // Segment 2 loses its only reach and must disappear as a whole, while segment 1 stays with
        // the one reach in row 4.
        seg2->reaches = {StreamReach{row2}};
        append(sp->streamSegments, seg1);
        append(sp->streamSegments, seg2);
    }
    grid.selectCells(0, 2, 4);
    MessageLog log;
    geiMerge3DGridInterfaces(0);
    EXPECT_TRUE(log.entries().empty());
    // The record of the former row 4 is now found at row 2. The entries therefore still point to
    // the right cell without being changed.
    ASSERT_EQ(grid.cell(2, 2, 1), row4);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const StressPeriod* sp = models.period(p);
        const auto wells = entries(sp->wells);
        // The well on row 3 was the head of the list, so this also covers removing the first
        // entry. The two that remain keep their order.
        ASSERT_EQ(wells.size(), 2u);
        EXPECT_EQ(wells[0]->cell, row4);
        EXPECT_EQ(wells[0]->q, 4);
        EXPECT_EQ(wells[1]->cell, row1);
        // The rivers, drains and general heads had one entry each, in a row that was merged away,
        // so their heads must be null again.
        EXPECT_EQ(sp->rivers, nullptr);
        EXPECT_EQ(sp->drains, nullptr);
        EXPECT_EQ(sp->generalHeads, nullptr);
        const auto heads = entries(sp->specHeads);
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0]->cell, row4);
        const auto points = entries(sp->transportPoints);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0]->cell, row4);
        EXPECT_EQ(points[0]->concentrations[1], 4);
        const auto segments = entries(sp->streamSegments);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0]->seg, 1);
        ASSERT_EQ(segments[0]->reaches.size(), 1u);
        EXPECT_EQ(segments[0]->reaches[0].cell, row4);
    }
}

TEST(ModelDataInsert, BoundaryConditionsAreCopiedRightAfterTheirSources) {
    // i along x over three rows, two columns along y, one layer.
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1});
    Models models(2, 3);
    GridCell* split = grid.cell(2, 1, 1);
    GridCell* other = grid.cell(3, 2, 1);
    StressPeriod* p1 = models.period(1);
    StressPeriod* p2 = models.period(2);
    // The split cell has two wells with another cell's well between them. Copies placed right
    // after their sources give split, made, other, split, made, while copies added at the end
    // would give a different order.
    append(p1->wells, well(split, 11));
    append(p1->wells, well(other, 99));
    append(p1->wells, well(split, 12));
    append(p2->rivers, river(split, 5));
    append(p2->rivers, river(other, 6));
    append(p2->specHeads, new SpecHeadCell{nullptr, split, 1, 2});
    append(p1->transportPoints, point(split, {1, 2, 3}));
    ASSERT_TRUE(geiInsert3DGridInterface(0, 2, 1.5));
    // The new row is row 3 and the split record stays at row 2. The other cell moves from row 3 to
    // row 4, but its entries follow it because they hold the record's address.
    GridCell* made = grid.cell(3, 1, 1);
    ASSERT_NE(made, split);
    ASSERT_EQ(grid.cell(2, 1, 1), split);

    const auto wells = entries(p1->wells);
    ASSERT_EQ(wells.size(), 5u);
    const GridCell* cells[] = {split, made, other, split, made};
    const double rates[] = {11, 11, 99, 12, 12};
    for (std::size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(wells[n]->cell, cells[n]);
        EXPECT_EQ(wells[n]->q, rates[n]);
        EXPECT_EQ(wells[n]->iface, 3);
        EXPECT_EQ(wells[n]->faceUsed[2], 1);
        // An exact comparison works here because the copy carries the very double that q / 10 gave
        // in the source.
        EXPECT_EQ(wells[n]->faceFraction[2], rates[n] / 10);
    }
    // A list that was empty stays empty, so copies are made within the source's own period and
    // kind.
    EXPECT_EQ(p1->rivers, nullptr);
    EXPECT_EQ(p2->wells, nullptr);
    const auto rivers = entries(p2->rivers);
    ASSERT_EQ(rivers.size(), 3u);
    EXPECT_EQ(rivers[1]->cell, made);
    EXPECT_EQ(rivers[1]->stage, 5);
    EXPECT_EQ(rivers[1]->cond, 10);
    EXPECT_EQ(rivers[1]->rbot, -5);
    EXPECT_EQ(rivers[1]->iface, 5);
    EXPECT_EQ(rivers[2]->cell, other);
    // Specified heads are not duplicated.
    EXPECT_EQ(entries(p2->specHeads).size(), 1u);

    // The transport entry has its own concentrations.
    const auto points = entries(p1->transportPoints);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1]->cell, made);
    EXPECT_EQ(points[1]->type, 1);
    // Equal values are not enough: with a shared array, deleting one entry would release the
    // concentrations of the other. The write of 42 below confirms that the two are apart.
    ASSERT_NE(points[1]->concentrations, points[0]->concentrations);
    EXPECT_EQ(std::vector<double>(points[1]->concentrations, points[1]->concentrations + 3),
              (std::vector<double>{1, 2, 3}));
    points[1]->concentrations[0] = 42;
    EXPECT_EQ(points[0]->concentrations[0], 1);
    // Deleting the copy frees only its own array.
    geiDeleteCellBCs(3, 3, 1, 1, 1, 1);
    ASSERT_EQ(entries(p1->transportPoints).size(), 1u);
    EXPECT_EQ(p1->transportPoints->concentrations[2], 3);
    // Both copied wells go, which takes the list from five back to the three original entries.
    EXPECT_EQ(entries(p1->wells).size(), 3u);
}

// Layer 2 spans z 1 to 2 and is split at 1.25. The split record stays at layer 2 and the new one
// is layer 3. The source carries the tag 112, which the porosities in all three blocks of the copy
// must show.
TEST(ModelDataInsert, NewCellsCarryCopiesOfEveryModelsBlock) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1, 2});
    Models models(1, 2);
    GridCell* split = grid.cell(1, 1, 2);
    split->active = 0;
    ASSERT_TRUE(geiInsert3DGridInterface(2, 2, 1.25));
    const GridCell* made = grid.cell(1, 1, 3);
    ASSERT_NE(made, split);
    EXPECT_EQ(made->active, 0);
    EXPECT_EQ(made->material, split->material);
    // Comparing the bytes of the whole block also covers fields that are not named here, including
    // any added later.
    EXPECT_EQ(std::memcmp(flow(made), flow(split), sizeof(ModflowCellValues)), 0);
    EXPECT_EQ(particle(made)->aquiferPorosity, particle(split)->aquiferPorosity);
    EXPECT_EQ(particle(made)->zoneCode, 7);
    EXPECT_EQ(transport(made)->porosity, transport(split)->porosity);
    // The starting concentrations must be a second array with the same numbers, since each cell's
    // block owns its own.
    ASSERT_NE(transport(made)->startingConcentrations, transport(split)->startingConcentrations);
    EXPECT_EQ(transport(made)->startingConcentrations[1], transport(split)->startingConcentrations[1]);
}

// No Models object exists here, so the model flags are off and the split cell has no block to
// copy. The new cell must keep a null modelData and not get an empty one.
TEST(ModelDataInsert, WithoutAModelNewCellsGetNoBlocks) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1});
    ASSERT_TRUE(geiInsert3DGridInterface(0, 1, 0.5));
    EXPECT_EQ(grid.cell(2, 1, 1)->modelData, nullptr);
}

TEST(ModelDataArealArrays, InsertsCopyTheSplitIndexAndMergesDropTheMergedOnes) {
    // The grid is 3 rows (i) by 4 columns (j); every areal array starts as
    // 4 matrix rows (j) by 3 matrix columns (i) of 10 j + i.
    struct Case {
        const char* what;
        bool merge;
        int direction, first, last;  // insert: split index first; merge: indices first..last
        std::vector<std::vector<double>> expected;
    };
    // The matrices are turned against the grid: the row index i picks the matrix column and the
    // column index j the matrix row. Splitting grid row 2 therefore repeats the second number of
    // each matrix row, 11, 12, 12, 13. A merge keeps the last index of its run, so columns 2..4
    // leave matrix row 4, 41, 42, 43.
    const Case cases[] = {
        {"row insert copies column 2", false, 0, 2, 0,
         {{11, 12, 12, 13}, {21, 22, 22, 23}, {31, 32, 32, 33}, {41, 42, 42, 43}}},
        {"last row insert", false, 0, 3, 0, {{11, 12, 13, 13}, {21, 22, 23, 23}, {31, 32, 33, 33}, {41, 42, 43, 43}}},
        {"column insert copies row 1", false, 1, 1, 0,
         {{11, 12, 13}, {11, 12, 13}, {21, 22, 23}, {31, 32, 33}, {41, 42, 43}}},
        {"merge rows 1..3 keeps column 3", true, 0, 1, 3, {{13}, {23}, {33}, {43}}},
        {"merge columns 2..4 keeps row 4", true, 1, 2, 4, {{11, 12, 13}, {41, 42, 43}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1});
        // The packages are in place before the Models object makes its stress periods, whose areal
        // arrays are expected to have values from the start. The destructor of Models releases the
        // packages again.
        mfRecharge = new RechargePackage;
        mfET = new ETPackage;
        mtSourceSink = new SourceSinkMixingPackage;
        {
            Models models(2, 2);
            // The addresses are collected before the edit and read after it, so the edit has to
            // change the arrays in place. Each period adds six single arrays and two for each of
            // the two species, which makes 20 in total.
            std::vector<ArrayControl*> arrays;
            for (int p = 1; p <= 2; ++p) {
                StressPeriod* sp = models.period(p);
                for (ArrayControl* a : {&sp->surf, &sp->evtr, &sp->exdp, &sp->ievt, &sp->rech, &sp->irch})
                    arrays.push_back(a);
                ASSERT_EQ(sp->crchArrays.size(), 2u);
                for (std::size_t s = 0; s < 2; ++s) arrays.push_back(&sp->crchArrays[s]), arrays.push_back(&sp->cevtArrays[s]);
            }
            for (ArrayControl* a : arrays) {
                ASSERT_TRUE(a->values);
                // The matrix from the new period is released first, because the assignment would
                // otherwise drop the only handle to it.
                mfFreeArrayValues(a);
                a->values = tagged(3, 4);
            }
            if (c.merge) {
                grid.selectCells(c.direction, c.first, c.last);
                geiMerge3DGridInterfaces(c.direction);
            } else {
                // The cells are one unit wide and the codes are positive, so cell n spans n - 1 to
                // n and n - 0.5 is its middle.
                ASSERT_TRUE(geiInsert3DGridInterface(c.direction, c.first, c.first - 0.5));
            }
            for (ArrayControl* a : arrays) EXPECT_EQ(valuesOf(*a), c.expected);
        }
    }
}

TEST(ModelDataArealArrays, ArraysOfAnotherShapeOrWithoutMatrixAreLeftAlone) {
    ArrayControl none;
    // An array that has no matrix is refused, and none is created for it.
    EXPECT_FALSE(geiInsertArealArrayRow(&none, 1));
    EXPECT_FALSE(none.values);
    ArrayControl a;
    // The matrix holds 11, 12 and 21, 22. The two refused calls must leave it untouched, which the
    // later comparisons would reveal.
    a.values = tagged(2, 2);
    EXPECT_FALSE(geiInsertArealArrayColumn(&a, 3));      // no row 3
    EXPECT_FALSE(geiRemoveArealArrayRows(&a, 1, 2));     // nothing would remain
    // Removing grid column 2 takes out the second matrix row and leaves 11, 12. Inserting at grid
    // row 1 then repeats the first matrix column, giving 11, 11, 12.
    EXPECT_TRUE(geiRemoveArealArrayColumns(&a, 2, 2));
    EXPECT_EQ(valuesOf(a), (std::vector<std::vector<double>>{{11, 12}}));
    EXPECT_TRUE(geiInsertArealArrayRow(&a, 1));
    EXPECT_EQ(valuesOf(a), (std::vector<std::vector<double>>{{11, 11, 12}}));
    // This matrix belongs to a local array that no stress period holds, so the test has to release
    // it.
    mfFreeArrayValues(&a);
}

namespace {

// Per-layer records whose fields tell the layers apart: layer n has
// anisotropy, print codes and dispersion ratio 10 n.
void tagLayers(int nk) {
    // The records go into the global package pointers and are released by the destructor of
    // Models, so a Models object has to be alive when this is called.
    mfBasic = new BasicPackage;
    mfBCF = new BCFPackage;
    mtBasic = new TransportBasicPackage;
    mtDispersion = new DispersionPackage;
    mpLayerData = new ModpathLayerData;
    mfBasic->nlay = mtBasic->nlay = nk;
    mfBarrier = new BarrierPackage;
    // The tail is the address of the link to fill next, so the barrier layers end up in the order
    // 1 to nk without a walk through the list.
    BarrierLayer** tail = &mfBarrier->layers;
    for (int n = 1; n <= nk; ++n) {
        ArrayControl tag;
        tag.iprn = 10 * n;
        mfBasic->iboundArrays.push_back(tag);
        mfBasic->startingHeadArrays.push_back(tag);
        std::vector<BCFLayer> made;
        ASSERT_TRUE(mfInitializeBCFLayer(&made, 1));
        BCFLayer& l = made[0];
        // The types 1 and 3 are chosen against what a reset gives, which is 1 for the top layer
        // and 0 for the others. Below the top, a moved record and a reset one can therefore be
        // told apart by type.
        l.laycon = n == 1 ? 1 : 3;
        l.trpy = 10 * n;
        l.layavg = n;
        l.hy.iprn = 10 * n;
        mfBCF->layers.push_back(l);
        TransportBasicLayer t;
        // A reset layer gets type 1 or 0, so 5 can only come from a record made here.
        t.laycon = 5;
        t.icbund.iprn = 10 * n;
        // A second concentration array marks the record as well, because a reset layer has just
        // one.
        t.sconc.resize(2);
        t.sconc[1].iprn = 10 * n;
        mtBasic->layers.push_back(t);
        DispersionLayer d;
        d.trpt = 10 * n;
        d.dmcoef = n;
        mtDispersion->layers.push_back(d);
        // Each layer owns three arrays in a row, so layer n starts at index 3 * (n - 1). The
        // constant 0, 1 or 2 gives the place within the group and would expose a shift by fewer
        // than three.
        for (int q = 0; q < 3; ++q) {
            mpLayerData->arrays.push_back(tag);
            mpLayerData->arrays.back().cnstnt = q;
        }
        mpLayerData->bedCodes.push_back(1);
        // One barrier inside the layer's first cell, its characteristic the tag.
        GridCell* cell = gdGet3DGridCell(1, 1, n);
        *tail = new BarrierLayer{nullptr, 1, new FlowBarrier{nullptr, cell, cell, 10.0 * n}};
        tail = &(*tail)->next;
        // The package total is kept in step with the barriers in the lists, since layerTags
        // compares the two.
        ++mfBarrier->nhfb;
        mpLayerData->aquiferThickness.push_back(10 * n);
        mpLayerData->confiningThickness.push_back(n);
    }
}

// The tag of every layer, 0 where a layer was reset; and the list sizes
// agree.
std::vector<double> layerTags(std::size_t nk) {
    // The checks are EXPECTs because the function returns a value, and a fatal ASSERT can only be
    // used in a function that returns void.
    EXPECT_EQ(mfBasic->iboundArrays.size(), nk);
    EXPECT_EQ(mfBasic->startingHeadArrays.size(), nk);
    EXPECT_EQ(mfBCF->layers.size(), nk);
    EXPECT_EQ(mtBasic->layers.size(), nk);
    EXPECT_EQ(mtDispersion->layers.size(), nk);
    EXPECT_EQ(mpLayerData->arrays.size(), 3 * nk);
    EXPECT_EQ(mpLayerData->bedCodes.size(), nk);
    std::vector<const BarrierLayer*> barrierLayers;
    int barriers = 0;
    for (const BarrierLayer* b = mfBarrier->layers; b; b = b->next) {
        barrierLayers.push_back(b);
        for (const FlowBarrier* f = b->first; f; f = f->next) ++barriers;
    }
    EXPECT_EQ(barrierLayers.size(), nk);
    // A layer without barriers adds nothing to the total. After one insert into three tagged
    // layers there are four barrier layers but still three barriers.
    EXPECT_EQ(mfBarrier->nhfb, barriers);
    EXPECT_EQ(mfBasic->nlay, static_cast<int>(nk));
    EXPECT_EQ(mtBasic->nlay, static_cast<int>(nk));
    std::vector<double> tags;
    for (std::size_t n = 0; n < nk; ++n) {
        // A reset layer has an anisotropy of 1.0. The tags start at 10, so 1.0 can't be one of
        // them and is turned into 0. The tag read here is then the measure for the layer's other
        // records, which must have moved with it.
        const double tag = mfBCF->layers[n].trpy == 1.0 ? 0 : mfBCF->layers[n].trpy;
        EXPECT_EQ(mfBasic->iboundArrays[n].iprn, tag == 0 ? 0 : tag);
        EXPECT_EQ(mfBasic->startingHeadArrays[n].iprn, tag == 0 ? 0 : tag);
        EXPECT_EQ(mfBCF->layers[n].hy.iprn, tag == 0 ? 0 : tag);
        EXPECT_EQ(mtBasic->layers[n].icbund.iprn, tag == 0 ? 0 : tag);
        // The neutral value depends on the field: print codes go back to 0, but the dispersion
        // ratio goes back to 1.0.
        EXPECT_EQ(mtDispersion->layers[n].trpt, tag == 0 ? 1.0 : tag);
        EXPECT_EQ(mpLayerData->arrays[3 * n + 2].iprn, tag == 0 ? 0 : tag);
        EXPECT_EQ(mpLayerData->arrays[3 * n + 2].cnstnt, tag == 0 ? 1.0 : 2.0);
        // The barrier layers come from a linked list whose length may differ from nk. The size
        // check above reports that, and this test keeps the loop within the vector.
        if (n < barrierLayers.size()) {
            const FlowBarrier* f = barrierLayers[n]->first;
            EXPECT_EQ(barrierLayers[n]->count, f ? 1 : 0);
            EXPECT_EQ(f ? f->hydchr : 0.0, tag);
        }
        tags.push_back(tag);
    }
    return tags;
}

}  // namespace

// The layer records move the other way from the cells: the new cell records stand at s + 1, while
// the reset layer record takes position s and the former one moves below it. Splitting layer 2 of
// 10, 20, 30 gives 10, 0, 20, 30.
TEST(ModelDataLayers, InsertResetsTheSplitLayerAndMovesItsRecordsDown) {
    struct Case {
        int s;
        double coordinate;  // k runs down z over 0..3: layer 1 is z 2..3
        std::vector<double> tags;
        int laycon;          // of the reset layer
        double thickness;    // of the reset layer, from cell (1, 1, s)
    };
    // The reset layer is the upper part of the split one. Layer 1 spans z 2 to 3, so a line at
    // 2.25 leaves 3 - 2.25 = 0.75 above it. For layer 3, which spans 0 to 1, a line at 0.25 leaves
    // 0.75 as well.
    const Case cases[] = {
        {1, 2.25, {0, 10, 20, 30}, 1, 0.75},
        {2, 1.5, {10, 0, 20, 30}, 0, 0.5},
        {3, 0.25, {10, 20, 0, 30}, 0, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        BuiltGrid grid(true, -2, 1, -3, {0, 1}, {0, 1}, {0, 1, 2, 3});
        Models models(1);
        tagLayers(3);
        ASSERT_TRUE(geiInsert3DGridInterface(2, c.s, c.coordinate));
        EXPECT_EQ(layerTags(4), c.tags);
        // The layer number starts at 1 and the vectors at 0, so at is the reset layer and at + 1
        // the one that was split.
        const std::size_t at = static_cast<std::size_t>(c.s - 1);
        const BCFLayer& reset = mfBCF->layers[at];
        EXPECT_EQ(reset.laycon, c.laycon);
        EXPECT_EQ(reset.layavg, 0);
        // The former layer s keeps its own type below it.
        EXPECT_EQ(mfBCF->layers[at + 1].laycon, c.s == 1 ? 1 : 3);
        EXPECT_EQ(mtBasic->layers[at].laycon, c.laycon);
        // One concentration array above and two below show that the former record moved as a whole
        // and was not rebuilt.
        EXPECT_EQ(mtBasic->layers[at].sconc.size(), 1u);
        EXPECT_EQ(mtBasic->layers[at + 1].sconc.size(), 2u);
        EXPECT_EQ(mtDispersion->layers[at].trpv, 1.0);
        EXPECT_EQ(mtDispersion->layers[at].dmcoef, 0.0);
        EXPECT_EQ(mpLayerData->bedCodes[at], 0);
        EXPECT_EQ(mpLayerData->bedCodes[at + 1], 1);
        EXPECT_DOUBLE_EQ(mpLayerData->aquiferThickness[at], c.thickness);
        EXPECT_EQ(mpLayerData->confiningThickness[at], 0.0);
        EXPECT_EQ(mpLayerData->arrays[3 * at].iprn, 0);
        // The thickness of the former layer is carried along unchanged and is not computed anew
        // from the smaller cell, so it still holds the tag.
        EXPECT_EQ(mpLayerData->aquiferThickness[at + 1], 10.0 * c.s);
    }
}

// Layers 2 and 3 become one that keeps the records of layer 3, as a merge of rows keeps the last
// row. Tag 20 goes, and so does the barrier in layer 2, which layerTags checks against the package
// total.
TEST(ModelDataLayers, MergeDropsTheMergedLayersAndShiftsTheRest) {
    BuiltGrid grid(true, -2, 1, -3, {0, 1}, {0, 1}, {0, 1, 2, 3, 4});
    Models models(1);
    tagLayers(4);
    grid.selectCells(2, 2, 3);
    geiMerge3DGridInterfaces(2);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    ASSERT_EQ(nk, 3);
    EXPECT_EQ(layerTags(3), (std::vector<double>{10, 30, 40}));
    EXPECT_EQ(mpLayerData->confiningThickness, (std::vector<double>{1, 3, 4}));
}

// Splitting a row leaves the number of layers alone, so the layer records must not change. The row
// count in the basic package still has to follow, from 2 to 3, while the column count stays at 1.
TEST(ModelDataLayers, RowAndColumnEditsLeaveTheLayerRecords) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1, 2});
    Models models(1);
    tagLayers(2);
    ASSERT_TRUE(geiInsert3DGridInterface(0, 1, 0.5));
    EXPECT_EQ(layerTags(2), (std::vector<double>{10, 20}));
    EXPECT_EQ(mfBasic->nrow, 3);
    EXPECT_EQ(mfBasic->ncol, 1);
}

TEST(ModelDataInsert, CopiesForCellsThatNeverJoinTheGridCanBeTakenBack) {
    // What an insert does when a later allocation fails: the copies made
    // for its new cells go again and the lists are as before.
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1});
    Models models(2, 2);
    GridCell* split = grid.cell(1, 1, 1);
    GridCell* other = grid.cell(2, 1, 1);
    for (int p = 1; p <= 2; ++p) {
        StressPeriod* sp = models.period(p);
        append(sp->wells, well(split, p));
        append(sp->drains, new DrainCell{nullptr, split, 1, 1, 7});
        // This entry sits on a cell that takes no part in the copying, so it must survive the
        // clean-up.
        append(sp->generalHeads, new GeneralHeadCell{nullptr, other, 1, 1, 7});
        append(sp->transportPoints, point(split, {1.0 * p, 1.0 * p}));
    }
    // These cells are zeroed and stand outside the grid, so they have no indices to search by.
    // Their entries can only be found by the address of the cell, unlike in geiDeleteCellBCs,
    // which takes index ranges.
    GridCell detached[2] = {};
    ASSERT_TRUE(geiCopyGridCellMODFLOWBCs(&detached[0], split));
    ASSERT_TRUE(geiCopyGridCellMT3DBCs(&detached[0], split));
    // The second cell gets no transport copies, so the clean-up also meets a cell that has entries
    // of one model only.
    ASSERT_TRUE(geiCopyGridCellMODFLOWBCs(&detached[1], split));
    // The source and its two copies make three wells. Looking at period 2 shows that the copies
    // are made beyond the first period.
    EXPECT_EQ(entries(models.period(2)->wells).size(), 3u);
    GridCell* cells[2] = {&detached[0], &detached[1]};
    geiiDeleteBCsOfCells(cells, 2);
    // Both periods must be back to their single entries on the original cell, with the period
    // number still in q.
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const StressPeriod* sp = models.period(p);
        ASSERT_EQ(entries(sp->wells).size(), 1u);
        EXPECT_EQ(sp->wells->cell, split);
        EXPECT_EQ(sp->wells->q, p);
        EXPECT_EQ(entries(sp->drains).size(), 1u);
        EXPECT_EQ(entries(sp->generalHeads).size(), 1u);
        ASSERT_EQ(entries(sp->transportPoints).size(), 1u);
        EXPECT_EQ(sp->transportPoints->cell, split);
    }
}
