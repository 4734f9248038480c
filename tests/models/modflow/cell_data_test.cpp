// The per-cell values of the models and the layer arrays by variable code:
// making and releasing the flow values, filling a layer matrix from the
// cells and writing it back with the special rules of each code.
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "../../grid/grid_fixture.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// A 3 x 2 x 2 grid whose cells carry every model's values; a value tells
// its cell and field apart: 1000 field + 100 k + 10 j + i.
class CellData : public ::testing::Test {
protected:
    // The grid member is built before this body runs, so gd3DGrid.cells already holds the 12
    // cells. The order here matters: the cell records come first, then the basic and BCF packages,
    // then the flow values, which are overwritten at the end with tagged numbers.
    CellData() {
        display = mtDisplay;
        for (int n = 0; n < 12; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            // Zeroed memory leaves modflowValues null, so a cell has no flow values until
            // mfInitializeCellData below attaches them.
            c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            auto* mt = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            auto* mp = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
            // Cell (3, 2, 2) gets 200 + 20 + 3 = 223. As i, j and k stay below 10, no two cells
            // share a tag, and the field bases are at least 1000 apart, so a value read from the
            // wrong cell or field shows up.
            const double tag = 100 * c->k + 10 * c->j + c->i;
            mt->icbund = static_cast<int>(tag);
            // One concentration per species; the length must agree with the species count of 2 set
            // below, since code 31 indexes this array by species.
            mt->startingConcentrations = static_cast<double*>(std::calloc(2, sizeof(double)));
            mt->startingConcentrations[0] = 30000 + tag;
            mt->startingConcentrations[1] = 31000 + tag;
            mt->htop = 32000 + tag;
            mt->thickness = 33000 + tag;
            mt->porosity = 34000 + tag;
            mt->longitudinalDispersivity = 35000 + tag;
            *mp = ModpathCellValues{static_cast<int>(tag), 51000 + tag, 52000 + tag, nullptr};
            c->modelData->transportValues = mt;
            c->modelData->particleValues = mp;
        }
        mtFreeSpeciesList();  // File New in an earlier test made one
        mtSpecies = new SpeciesList;
        mtSpecies->count = 2;
        // EXPECT is used because a constructor cannot return early from an ASSERT. The values made
        // by mfInitializeCellData are dereferenced in the loop that follows.
        EXPECT_EQ(mfInitializeBasic(&mfBasic), 1);
        EXPECT_EQ(mfInitializeBCF(), 1);
        EXPECT_EQ(mfInitializeCellData(12), 1);
        for (int n = 0; n < 12; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            const double tag = 100 * c->k + 10 * c->j + c->i;
            ModflowCellValues* m = c->modelData->modflowValues;
            *m = ModflowCellValues{static_cast<int>(tag), 11000 + tag, 12000 + tag, 13000 + tag, 14000 + tag,
                                   15000 + tag, 16000 + tag, 17000 + tag, 18000 + tag, 19000 + tag};
        }
        // All three models count as present by default. Tests that switch one off for a case must
        // set it back to 1 before the next case.
        modflowPresent = mtModelExists = mpModelDefined = 1;
    }
    // The body runs before the members are destroyed, so the grid and its cells still exist while
    // the models are released. The display options go back to what the constructor saved, because
    // they are global and later tests would see the change.
    ~CellData() override {
        mfDeleteModel();
        mfDeleteAllSP(3);
        delete mtSpecies;
        mtSpecies = nullptr;
        mtFreeBasic();
        mpiFreeLayerData();
        mtDisplay = display;
        modflowPresent = mtModelExists = mpModelDefined = 0;
    }
    // Indices start at 1 here, whereas the layer matrices start at 0: cell (i, j, k) is found at
    // values[j - 1][i - 1] of layer k.
    GridCell* cell(int i, int j, int k) const { return gdGet3DGridCell(i, j, k); }
    // A matrix of the grid's layer holding `v` everywhere.
    static DoubleMatrix2D filled(double v) { return mfNewLayerMatrix(v); }

    // The coordinate lists hold cell boundaries, so four, three and three of them give 3 x 2 x 2
    // cells. As a member, the grid outlives the destructor body.
    BuiltGrid grid{true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2}};
    TransportDisplayOptions display;
};

}  // namespace

TEST_F(CellData, ANewInitialisationResetsExistingValues) {
    // Two inactive cells with different fates: (2, 1, 1) lies within the first 11 and must end
    // with ibound 0, while (3, 2, 2) is the twelfth and must keep its old 223 although it is
    // inactive.
    cell(2, 1, 1)->active = 0;
    cell(3, 2, 2)->active = 0;
    // Only the first `count` cells are touched.
    ASSERT_EQ(mfInitializeCellData(11), 1);
    for (int n = 0; n < 11; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        const ModflowCellValues* m = c->modelData->modflowValues;
        EXPECT_EQ(m->ibound, c->active ? 1 : 0) << n;
        for (double v : {m->startingHead, m->sf1, m->tran, m->hy, m->bot, m->vcont, m->sf2, m->top, m->wetdry})
            EXPECT_EQ(v, 0.0) << n;
        // Only the flow values are reset; the transport record of the same cell keeps its tagged
        // number.
        EXPECT_EQ(c->modelData->transportValues->htop, 32000 + 100 * c->k + 10 * c->j + c->i);
    }
    // The untouched last cell still has top 18000 + 223 = 18223.
    EXPECT_EQ(gd3DGrid.cells[11]->modelData->modflowValues->top, 18000 + 223);
    EXPECT_EQ(cell(3, 2, 2)->modelData->modflowValues->ibound, 223);
}

// Freeing must clear modflowValues and the barrier package together, yet leave the cell record
// itself in place, because the transport and particle values hang from it.
TEST_F(CellData, FreeingTheFlowValuesKeepsTheOthersAndDropsTheBarriers) {
    ASSERT_EQ(mfInitializeBarrier(), 1);
    mfFreeCellData();
    EXPECT_EQ(mfBarrier, nullptr);
    for (int n = 0; n < 12; ++n) {
        const CellModelData* d = gd3DGrid.cells[n]->modelData;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->modflowValues, nullptr);
        ASSERT_NE(d->transportValues, nullptr);
        EXPECT_EQ(d->transportValues->thickness, 33000 + 100 * gd3DGrid.cells[n]->k + 10 * gd3DGrid.cells[n]->j +
                                                     gd3DGrid.cells[n]->i);
    }
}

TEST_F(CellData, ALayerMatrixHasRowsByJAndColumnsByI) {
    struct Case {
        int code, extra;
        double field;  // the value of cell (i, j, k) is field + 100 k + 10 j + i
    };
    // Codes 53 and 54 read the same fields as 15 and 18, hence the equal bases 15000 and 18000.
    // Codes 10, 30 and 50 come from integer fields that hold the bare tag. The second number is a
    // species index from 0 for code 31 and -1 for the others. Example: code 12 in layer 2 gives
    // 12000 + 213 = 12213 for cell (3, 1).
    const Case cases[] = {
        {10, -1, 0},     {11, -1, 11000}, {12, -1, 12000}, {13, -1, 13000}, {14, -1, 14000}, {15, -1, 15000},
        {16, -1, 16000}, {17, -1, 17000}, {18, -1, 18000}, {19, -1, 19000}, {53, -1, 15000}, {54, -1, 18000},
        {30, -1, 0},     {31, 0, 30000},  {31, 1, 31000},  {32, -1, 32000}, {33, -1, 33000}, {34, -1, 34000},
        {35, -1, 35000}, {50, -1, 0},     {51, -1, 51000}, {52, -1, 52000},
    };
    for (const Case& c : cases) {
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(testing::Message() << c.code << " species " << c.extra << " layer " << k);
            ArrayControl ac;
            ASSERT_EQ(mfFillArrayFromCellData(&ac, c.code, k, c.extra), 1);
            int rows = 0, columns = 0;
            // The shape is asserted before any element is read, as the indexing below relies on 2
            // rows and 3 columns.
            ASSERT_TRUE(mfArrayShape(ac, &rows, &columns));
            EXPECT_EQ(rows, 2);
            EXPECT_EQ(columns, 3);
            // Cell (3, 1) at row 0, column 2.
            EXPECT_EQ(ac.values[0][2], c.field + 100 * k + 10 * 1 + 3);
            for (int j = 1; j <= 2; ++j)
                for (int i = 1; i <= 3; ++i) EXPECT_EQ(ac.values[j - 1][i - 1], c.field + 100 * k + 10 * j + i);
            mfFreeArrayValues(&ac);
        }
    }
}

// A refusal has two signs that must agree: the return value is 0 and the control record is left
// without a matrix.
TEST_F(CellData, CodesOutsideTheTableOrCellsWithoutTheValuesGiveNoMatrix) {
    // The codes lie just outside the runs 10 to 19, 30 to 35 and 50 to 54, plus a negative one.
    // The layers 0 and 3 lie either side of the valid 1 and 2, and the species 2 and -1 either
    // side of the valid 0 and 1.
    const struct {
        int code, k, extra;
    } refused[] = {{9, 1, -1}, {20, 1, -1}, {29, 1, -1}, {36, 1, 1}, {37, 1, -1}, {49, 1, -1}, {55, 1, -1},
                   {-1, 1, -1}, {11, 0, -1}, {11, 3, -1}, {31, 1, 2}, {31, 1, -1}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.code << " layer " << c.k << " extra " << c.extra);
        ArrayControl ac;
        EXPECT_EQ(mfFillArrayFromCellData(&ac, c.code, c.k, c.extra), 0);
        EXPECT_FALSE(ac.values);
    }
    // One cell of layer 2 without flow values: layer 2 has no flow matrix,
    // layer 1 still has one, and the transport codes are not concerned.
    mfiFreeCellValues(cell(2, 2, 2)->modelData);
    ArrayControl ac;
    EXPECT_EQ(mfFillArrayFromCellData(&ac, 14, 2, -1), 0);
    EXPECT_FALSE(ac.values);
    EXPECT_EQ(mfFillArrayFromCellData(&ac, 14, 1, -1), 1);
    mfFreeArrayValues(&ac);
    // Code 33 reads the transport thickness, so the missing flow values of cell (2, 2, 2) do not
    // stop it in that same layer.
    EXPECT_EQ(mfFillArrayFromCellData(&ac, 33, 2, -1), 1);
    mfFreeArrayValues(&ac);
    // Writing back passes that cell over.
    mfBCF->layers[1].hy.values = filled(4.5);
    // The matrix is consumed even though one cell cannot take its value: the other cells of layer
    // 2 get 4.5 and no flow record is created for the bare cell.
    mfiLayerValuesToCellData(14, -1);
    EXPECT_FALSE(mfBCF->layers[1].hy.values);
    EXPECT_EQ(cell(1, 2, 2)->modelData->modflowValues->hy, 4.5);
    EXPECT_EQ(cell(2, 2, 2)->modelData->modflowValues, nullptr);
    // Nor does a code outside the table write anything or free a matrix.
    mfiLayerValuesToCellData(20, -1);
    mfiLayerValuesToCellData(36, 1);
}

TEST_F(CellData, WritingBackStoresUnmultipliedValuesAndFreesTheMatrices) {
    // Code 10 is absent because ibound is an integer and truncates what it is given; it has its
    // own test. Codes 53 and 54 come after 15 and 18 and write the same fields again, and the
    // value code + 0.5 differs each time, so a leftover such as 15.5 cannot pass for 53.5.
    for (int code : {11, 12, 13, 14, 15, 16, 17, 18, 19, 53, 54}) {
        SCOPED_TRACE(code);
        ArrayControl* layer1 = mfiLayerArrayControl(code, 1, -1);
        ArrayControl* layer2 = mfiLayerArrayControl(code, 2, -1);
        ASSERT_NE(layer1, nullptr);
        ASSERT_NE(layer2, nullptr);
        // The multiplier must stay out of the cells: with code 11 the cell gets 11.5, not 3 x 11.5
        // = 34.5.
        layer1->cnstnt = 3.0;
        layer1->values = filled(code + 0.5);
        // Layer 2 has no matrix: its cells keep their values.
        mfiLayerValuesToCellData(code, -1);
        EXPECT_FALSE(layer1->values);
        // Reading back through the cells, rather than looking at the matrix written, shows that
        // the values really arrived there.
        ArrayControl back;
        ASSERT_EQ(mfFillArrayFromCellData(&back, code, 1, -1), 1);
        EXPECT_EQ(back.values[1][2], code + 0.5);
        mfFreeArrayValues(&back);
        ASSERT_EQ(mfFillArrayFromCellData(&back, code, 2, -1), 1);
        EXPECT_NE(back.values[1][2], code + 0.5);
        mfFreeArrayValues(&back);
    }
    // The bottom and top codes lead to the very records held by the BCF layer, so a change through
    // the pointer changes the package. A layer beyond the grid's two gives null.
    EXPECT_EQ(mfiLayerArrayControl(53, 2, -1), &mfBCF->layers[1].bot);
    EXPECT_EQ(mfiLayerArrayControl(54, 1, -1), &mfBCF->layers[0].top);
    EXPECT_EQ(mfiLayerArrayControl(12, 3, -1), nullptr);
}

// Activity follows the value before truncation: 0.4 is stored as 0 but makes the cell active, and
// only an exact 0 makes it inactive. When both models exist, the option picks which of ibound and
// icbund decides, and the other leaves activity alone; a model on its own decides whatever the
// option says.
TEST_F(CellData, IboundAndIcbundAreTruncatedAndDecideActivityAsTheOptionSays) {
    struct Case {
        int code;
        double value;
        bool otherModel, icbundOption;
        int stored;
        int active;  // -1: unchanged
    };
    // Truncation goes toward zero, so -2.7 becomes -2 and -0.9 becomes 0. Values beyond the
    // integer range are held at its ends: 3e12 is stored as 2147483647.
    const Case cases[] = {
        {10, 0.4, true, false, 0, 1},   {10, 0.4, false, true, 0, 1},   {10, 0.4, true, true, 0, -1},
        {10, -2.7, true, false, -2, 1}, {10, 0.0, false, false, 0, 0},  {10, 3e12, false, false, 2147483647, 1},
        {30, 0.4, true, true, 0, 1},    {30, 0.4, false, false, 0, 1},  {30, 0.4, true, false, 0, -1},
        {30, -0.9, true, true, 0, 1},   {30, 0.0, true, true, 0, 0},    {30, -3e12, false, true, -2147483647 - 1, 1},
    };
    // The fixture makes no transport basic package, and code 30 needs its layer records; there is
    // one for each of the two grid layers.
    mtBasic = new TransportBasicPackage;
    mtBasic->layers.resize(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.value << " other " << c.otherModel << " option "
                                        << c.icbundOption);
        // For ibound the other model is transport, for icbund it is flow.
        if (c.code == 10)
            mtModelExists = c.otherModel;
        else
            modflowPresent = c.otherModel;
        mtDisplay.activeInactiveUsingIcbund = c.icbundOption;
        // The 7 is a marker that is neither 0 nor 1, so a cell whose activity was not decided can
        // be told from one that was set.
        for (int n = 0; n < 12; ++n) gd3DGrid.cells[n]->active = 7;
        ArrayControl* ac = mfiLayerArrayControl(c.code, 2, -1);
        ASSERT_NE(ac, nullptr);
        ac->values = filled(c.value);
        mfiLayerValuesToCellData(c.code, -1);
        EXPECT_FALSE(ac->values);
        const GridCell* in = cell(2, 1, 2);
        EXPECT_EQ(c.code == 10 ? in->modelData->modflowValues->ibound : in->modelData->transportValues->icbund,
                  c.stored);
        EXPECT_EQ(in->active, c.active < 0 ? 7 : c.active);
        EXPECT_EQ(cell(2, 1, 1)->active, 7);  // layer 1 had no matrix
        modflowPresent = mtModelExists = 1;
    }
}

// Codes 34 and 51 name the same quantity in two models. Writing either one also fills the other
// model's field, but only while that other model is present.
TEST_F(CellData, PorosityIsWrittenToBothTransportAndParticleValues) {
    struct Case {
        int code;
        bool otherModel;
        double transport, particle;  // of cell (1, 1, 1) afterwards
    };
    const Case cases[] = {
        {34, true, 0.25, 0.25},
        {34, false, 0.25, 51111},
        {51, true, 0.25, 0.25},
        {51, false, 34111, 0.25},
    };
    mtBasic = new TransportBasicPackage;
    mtBasic->layers.resize(2);
    mpLayerData = new ModpathLayerData;
    mpLayerData->arrays.resize(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " other " << c.otherModel);
        GridCell* in = cell(1, 1, 1);
        // Both fields are set anew for each case; otherwise a 0.25 left by the case before would
        // hide a write that did not happen.
        in->modelData->transportValues->porosity = 34111;
        in->modelData->particleValues->aquiferPorosity = 51111;
        // With code 34 and no particle model, transport porosity becomes 0.25 and the particle one
        // keeps 51111; code 51 without transport is the mirror image.
        if (c.code == 34)
            mpModelDefined = c.otherModel;
        else
            mtModelExists = c.otherModel;
        ArrayControl* ac = mfiLayerArrayControl(c.code, 1, -1);
        ASSERT_NE(ac, nullptr);
        ac->values = filled(0.25);
        mfiLayerValuesToCellData(c.code, -1);
        EXPECT_EQ(in->modelData->transportValues->porosity, c.transport);
        EXPECT_EQ(in->modelData->particleValues->aquiferPorosity, c.particle);
        mpModelDefined = mtModelExists = 1;
    }
    // Zone codes are truncated; one species of two takes the values.
    mfiLayerArrayControl(50, 2, -1)->values = filled(-4.8);
    mfiLayerValuesToCellData(50, -1);
    EXPECT_EQ(cell(3, 2, 2)->modelData->particleValues->zoneCode, -4);
    // The array records per species start out unsized here, so there must be two before species
    // index 1 can be asked for.
    mtBasic->layers[0].sconc.resize(2);
    mfiLayerArrayControl(31, 1, 1)->values = filled(9.5);
    mfiLayerValuesToCellData(31, 1);
    EXPECT_EQ(cell(3, 2, 1)->modelData->transportValues->startingConcentrations[1], 9.5);
    // Species 0 keeps its 30123, which shows that the write went to the one species named.
    EXPECT_EQ(cell(3, 2, 1)->modelData->transportValues->startingConcentrations[0], 30000 + 123);
    EXPECT_FALSE(mtBasic->layers[0].sconc[1].values);
}

TEST(ArrayControls, CopiesShareTheMatricesAndNewRecordsHaveTheDefaults) {
    // This test stands outside the fixture but still needs a grid, since mfNewLayerMatrix sizes
    // its matrix from it: here 1 row and 2 columns, so [0][1] is the last element.
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1});
    std::vector<ArrayControl> made;
    ASSERT_EQ(mfInitializeArrayControl(&made, 3, kIntegerArray), 1);
    ASSERT_EQ(made.size(), 3u);
    for (const ArrayControl& a : made) {
        EXPECT_EQ(a.locat, 1);
        EXPECT_EQ(a.cnstnt, 1.0);
        EXPECT_FALSE(a.values);
    }
    made[1].locat = 0;
    made[1].cnstnt = 4.0;
    made[1].iprn = 7;
    made[1].values = mfNewLayerMatrix(2.0);
    ArrayControl copies[3];
    mfCopyArrayControls(copies, made.data(), 3);
    EXPECT_EQ(copies[1].locat, 0);
    EXPECT_EQ(copies[1].cnstnt, 4.0);
    EXPECT_EQ(copies[1].iprn, 7);
    // The copied record has its own locat, cnstnt and iprn but refers to the same matrix, so a
    // write through the copy is seen through the source.
    copies[1].values[0][1] = 6.0;
    EXPECT_EQ(made[1].values[0][1], 6.0);
    mfFreeArrayValues(&made[1]);
    EXPECT_FALSE(made[1].values);
    // Releasing a record that has no matrix is allowed, and the call hands back the record it was
    // given.
    EXPECT_FALSE(mfFreeArrayValues(&made[0])->values);
    // A count of 0 empties a vector that already has three records.
    ASSERT_EQ(mfInitializeArrayControl(&made, 0, kRealArray), 1);
    EXPECT_TRUE(made.empty());
}
