// The layer array operations without the dialog: print-code decimals, the
// layer rules, the table decimals from the first active cell, and the
// transfers between the working layer matrices, constants and data sets.
#include <limits>
#include <vector>

#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/modflow/dialogs/layer_transfers.h"
#include "layer_fixture.h"

namespace layer_arrays_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace

TEST(PrintCodeDigits, FollowTheFormatOfEachCode) {
    struct Case {
        int code, digits;
    };
    const Case cases[] = {{1, 3},  {5, 3},  {10, 3}, {-1, 3}, {-5, 3},  {-10, 3}, {2, 6},   {-2, 6},
                          {3, 1},  {8, 1},  {-3, 1}, {-8, 1}, {4, 2},   {9, 2},   {-4, 2},  {-9, 2},
                          {7, 0},  {-7, 0}, {0, 4},  {6, 4},  {11, 4},  {12, 4},  {-12, 4}, {99, 4},
                          // A code read from a file may be any int, the most negative too.
                          {std::numeric_limits<int>::min(), 4}, {std::numeric_limits<int>::max(), 4}};
    for (const Case& c : cases) EXPECT_EQ(mfGetPrintCodeDigits(c.code), c.digits) << c.code;
}

TEST_F(LayerArrays, LayerRulesFollowTheLayerTypesAndTheBottomLayer) {
    build(2, 2, 3);
    mfBCF->layers[0].laycon = 0;
    mpLayerData = new ModpathLayerData;
    mpLayerData->bedCodes = {0, 1, 0};
    struct Case {
        int code, layer, type;  // type: the working LAYCON given for the layer
        bool applies;
    };
    const Case cases[] = {
        {13, 2, 0, true},  {13, 2, 1, false}, {13, 2, 3, false}, {13, 2, 2, true},
        {14, 2, 0, false}, {14, 2, 2, false}, {14, 2, 1, true},  {14, 2, 3, true},
        {15, 2, 0, false}, {15, 2, 3, true},  {53, 2, 0, true},  {19, 2, 2, false},
        {19, 2, 1, true},  {17, 2, 0, false}, {17, 2, 1, false}, {17, 2, 2, true},
        {16, 1, 0, true},  {16, 3, 0, false}, {18, 1, 0, false}, {18, 1, 1, false},
        {18, 1, 2, true},  {18, 1, 3, true},  {18, 2, 3, true},  {54, 1, 0, true},
        {32, 1, 0, true},  {32, 2, 0, false}, {52, 2, 0, true},  {52, 3, 0, false},
        {10, 3, 0, true},  {11, 3, 0, true},  {12, 3, 0, true},
    };
    for (const Case& c : cases) {
        std::int32_t types[3] = {c.type, c.type, c.type};
        EXPECT_EQ(mfiLayerArrayApplies(c.code, c.layer, types), c.applies) << c.code << " layer " << c.layer;
    }
    // A stored type of layer 1 other than 0 keeps its top elevation out
    // whatever the working type says; the particle tracker's top too.
    mfBCF->layers[0].laycon = 1;
    std::int32_t types[3] = {3, 3, 3};
    EXPECT_FALSE(mfiLayerArrayApplies(18, 1, types));
    EXPECT_FALSE(mfiLayerArrayApplies(54, 1, nullptr));
    EXPECT_TRUE(mfiLayerArrayApplies(54, 2, nullptr));
    EXPECT_TRUE(mfiLayerArrayApplies(18, 2, types));
}

TEST_F(LayerArrays, LeakanceNeverAppliesToASingleLayer) {
    build(2, 2, 1);
    EXPECT_FALSE(mfiLayerArrayApplies(16, 1, nullptr));
}

TEST_F(LayerArrays, TableDecimalsComeFromThePrintCodeAndTheFirstActiveCell) {
    build(3, 2, 1);
    // The scan goes down the first column (j = 1, i = 1..ni) first.
    setIbound(1, 1, 1, 0);
    struct Case {
        int code, printCode;
        double firstActive, firstInactive;
        int digits;
    };
    const Case cases[] = {
        {11, 0, 2e-5, 5.0, -4}, {11, 0, 0.002, 1e9, 4}, {11, 0, 2.5e6, 1.0, -4}, {11, 7, 3.0, 0.0, 0},
        {11, 2, 1e-6, 0.0, -6}, {11, 3, 5.0, 0.0, 1},   {10, 0, 2e-5, 0.0, 0},   {13, 1, 0.0, 1e-9, 3},
    };
    for (const Case& c : cases) {
        ArrayControl* ac = record(c.code, 1);
        ac->values = mfNewLayerMatrix(1.0);
        ac->values[0][0] = c.firstInactive;  // cell (1, 1), inactive
        ac->values[0][1] = c.firstActive;    // cell (2, 1)
        EXPECT_EQ(mfiLayerTableDigits(c.code, 1, c.printCode, *ac), c.digits) << c.code << " " << c.firstActive;
        mfFreeArrayValues(ac);
    }
    // No active cell: the print code's decimals.
    forEachCell([](int i, int j, int k, ModflowCellValues*) { setIbound(i, j, k, 0); });
    ArrayControl* ac = record(11, 1);
    ac->values = mfNewLayerMatrix(2e-5);
    EXPECT_EQ(mfiLayerTableDigits(11, 1, 0, *ac), 4);
    mfFreeArrayValues(ac);
}

TEST_F(LayerArrays, ConstantToGridOnHeadsKeepsShownLayersAndZeroesFreshOnes) {
    build(2, 2, 3);
    for (int k = 1; k <= 3; ++k) setIbound(1, 1, k, -1);  // constant head
    for (int k = 1; k <= 3; ++k) setIbound(2, 2, k, 0);   // inactive
    // Layers 1 and 3 were shown: their matrices hold the cells' heads.
    for (int k : {1, 3}) ASSERT_EQ(mfFillArrayFromCellData(record(11, k), 11, k, -1), 1);
    ASSERT_TRUE(mfiConstantToGrid(11, 7.5, kApplyVariableHeadOnly, -1));
    for (int k = 1; k <= 3; ++k) {
        const bool fresh = k == 2;
        EXPECT_EQ(matrix(11, 1, 1, k), fresh ? 0.0 : head(1, 1, k)) << k;
        EXPECT_EQ(matrix(11, 2, 2, k), fresh ? 0.0 : head(2, 2, k)) << k;
        EXPECT_EQ(matrix(11, 1, 2, k), 7.5) << k;
        EXPECT_EQ(matrix(11, 2, 1, k), 7.5) << k;
    }
    // Every cell, and for any other array every cell regardless.
    ASSERT_TRUE(mfiConstantToLayer(11, 2, -3.0, kApplyAllCells, -1));
    EXPECT_EQ(matrix(11, 1, 1, 2), -3.0);
    ASSERT_TRUE(mfiConstantToGrid(13, 4.0, kApplyVariableHeadOnly, -1));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(matrix(13, 2, 2, k), 4.0);
    // Nothing reached the cells.
    EXPECT_EQ(flow(1, 2, 1)->startingHead, head(1, 2, 1));
    LayerArrayState state;
    mfiDiscardLayerArrays(11, &state, -1);
    EXPECT_TRUE(noMatrixLeft(11, 3));
}

TEST_F(LayerArrays, DataSetSourcesKeepFilteredCellsAndResetTheirMultipliers) {
    build(2, 3, 3, true);
    for (int k = 1; k <= 3; ++k) setIbound(1, 1, k, -1);
    setIbound(2, 3, 2, 0);
    // Data set value of cell c: 1000 + c.
    std::vector<float> values;
    for (int c = 1; c <= 18; ++c) values.push_back(1000.0f + static_cast<float>(c));
    DataSet* source = dataSet(gd3DGrid, 10, "source", values);
    std::vector<double> multipliers{2.0, 3.0, 4.0};
    ASSERT_TRUE(mfi3DGridDataSetToLayerValues(source, 11, multipliers, kApplyVariableHeadOnly, -1));
    EXPECT_EQ(multipliers, (std::vector<double>{1.0, 1.0, 1.0}));
    forEachCell([&](int i, int j, int k, ModflowCellValues* m) {
        const bool kept = m->ibound <= 0;
        EXPECT_EQ(matrix(11, i, j, k), kept ? head(i, j, k) : 1000.0 + cell(i, j, k)->id) << i << j << k;
    });

    // The 2D grid's cell (i, j) feeds cell (i, j) of the layer; only that
    // layer's multiplier is reset.
    std::vector<float> flat;
    for (int c = 1; c <= 6; ++c) flat.push_back(static_cast<float>(c) / 2.0f);
    DataSet* source2 = dataSet(gd2DGrid, 7, "flat", flat);
    multipliers = {2.0, 3.0, 4.0};
    ASSERT_TRUE(mfi2DGridDataSetToLayerValues(source2, 11, multipliers, 2, kApplyAllCells, -1));
    EXPECT_EQ(multipliers, (std::vector<double>{2.0, 1.0, 4.0}));
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(matrix(11, i, j, 2), gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ) / 2.0);
    EXPECT_EQ(matrix(11, 1, 1, 3), head(1, 1, 3));

    // A data set whose values cannot be read changes nothing.
    DataSet broken = *source;
    broken.activeTimeStep = nullptr;
    multipliers = {2.0, 3.0, 4.0};
    EXPECT_FALSE(mfi3DGridDataSetToLayerValues(&broken, 11, multipliers, kApplyAllCells, -1));
    EXPECT_EQ(multipliers, (std::vector<double>{2.0, 3.0, 4.0}));
}

TEST_F(LayerArrays, IboundSourcesSetTheCellsActivityAtOnceUnlessIcbundDecides) {
    build(2, 2, 2, true);
    std::vector<float> values{0, 1, -1, 0, 2, 0, 0, 5};
    DataSet* source = dataSet(gd3DGrid, 10, "ib", values);
    std::vector<double> multipliers(2, 1.0);
    mtDisplay.activeInactiveUsingIcbund = 0;
    ASSERT_TRUE(mfi3DGridDataSetToLayerValues(source, 10, multipliers, kApplyVariableHeadOnly, -1));
    forEachCell([&](int i, int j, int k, ModflowCellValues* m) {
        const float v = values[static_cast<std::size_t>(cell(i, j, k)->id) - 1];
        EXPECT_EQ(cell(i, j, k)->active, v != 0.0f ? 1 : 0);
        EXPECT_EQ(m->ibound, 1) << "the cells' IBOUND waits for OK";
    });
    // With the transport model's ICBUND deciding, the activity stays.
    mtDisplay.activeInactiveUsingIcbund = 1;
    mtModelExists = 1;
    forEachCell([](int i, int j, int k, ModflowCellValues*) { cell(i, j, k)->active = 1; });
    ASSERT_TRUE(mfi3DGridDataSetToLayerValues(source, 10, multipliers, kApplyVariableHeadOnly, -1));
    forEachCell([](int i, int j, int k, ModflowCellValues*) { EXPECT_EQ(cell(i, j, k)->active, 1); });
}

TEST_F(LayerArrays, NewDataSetsScaleByTheMultipliersAndFlagByValueOrActivity) {
    build(2, 2, 2, true);
    setIbound(1, 2, 1, 0);
    // A constant 5.0 under multiplier 2.0 shows 5.0 and makes 10.0.
    ASSERT_TRUE(mfiConstantToLayer(11, 1, 5.0, kApplyAllCells, -1));
    std::vector<double> multipliers{2.0, 1.0};
    ASSERT_TRUE(mfiLayerValuesTo2DGridDataSet(11, "heads", multipliers, 1, -1));
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    DataSet* made = gd2DGrid.scalarDataSets.active;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "heads");
    read(made, 4, &values, &flags);
    EXPECT_EQ(values, (std::vector<float>{10, 10, 10, 10}));
    // p = (i - 1) nj + (j - 1): cell (1, 2) is the second value.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(matrix(11, 1, 1, 1), 5.0);

    // IBOUND flags by the values themselves.
    record(10, 1)->values = mfNewLayerMatrix(0.0);
    record(10, 1)->values[1][0] = 3.0;  // cell (1, 2)
    ASSERT_TRUE(mfiLayerValuesTo2DGridDataSet(10, "ib", multipliers, 1, -1));
    read(gd2DGrid.scalarDataSets.active, 4, &values, &flags);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    EXPECT_EQ(values[1], 6.0f);

    // The whole grid: every layer, cells by id, range over flagged values.
    ASSERT_TRUE(mfiLayerValuesTo3DGridDataSet(11, "all", multipliers, -1));
    DataSet* all = gd3DGrid.scalarDataSets.active;
    EXPECT_EQ(all->name, "all");
    read(all, 8, &values, &flags);
    forEachCell([&](int i, int j, int k, ModflowCellValues*) {
        const std::size_t c = static_cast<std::size_t>(cell(i, j, k)->id) - 1;
        EXPECT_EQ(values[c], k == 1 ? 10.0f : static_cast<float>(head(i, j, k)));
        EXPECT_EQ(flags[c], cell(i, j, k)->active);
    });
    EXPECT_EQ(all->activeTimeStep->min, 10.0);
    EXPECT_EQ(all->activeTimeStep->max, head(2, 2, 2));
}

TEST_F(LayerArrays, ALayerWithoutActiveCellsMakesTheRangeZeroToOne) {
    build(2, 2, 1, true);
    forEachCell([](int i, int j, int k, ModflowCellValues*) { setIbound(i, j, k, 0); });
    std::vector<double> multipliers{1.0};
    ASSERT_TRUE(mfiLayerValuesTo2DGridDataSet(11, "none", multipliers, 1, -1));
    const DataSet* d = gd2DGrid.scalarDataSets.active;
    EXPECT_EQ(d->activeTimeStep->min, 0.0);
    EXPECT_EQ(d->activeTimeStep->max, 1.0);
}

TEST(LayerDataSetNames, EachCodeHasItsDefault) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {{10, "ibound"},  {11, "sthead"},   {12, "prmstor"},  {13, "transm"},   {14, "hydcond"},
                          {15, "botelev"}, {16, "leakance"}, {17, "secstor"},  {18, "topelev"},  {19, "wetdry"},
                          {30, "icbund"},  {31, "stconc"},   {32, "htop"},     {33, "thick"},    {34, "porosity"},
                          {35, "longdisp"}, {36, "reactparam"}, {50, "zone"},  {51, "aq_poros"}, {52, "cn_poros"},
                          {53, "botelev"}, {54, "topelev"}};
    for (const Case& c : cases) EXPECT_STREQ(mfiLayerDataSetDefaultName(c.code), c.name) << c.code;
}
}  // namespace layer_arrays_test
