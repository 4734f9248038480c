// The active step loaded onto mesh and grid nodes, the grid ranges over
// active cells, and the stripping of a mesh's data sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../grid/grid_fixture.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_values.h"
#include "data/files/temp_directory.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "scratch.h"
#include "support/scratch.h"

namespace {

// Scratch files of the data sets go to a folder of the test's own.
class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        candidates_ = {scratch_.path().string()};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
        fnRefreshHooks = FnRefreshHooks{};
    }
    void TearDown() override {
        fnRefreshHooks = FnRefreshHooks{};
        modflowPresent = mtModelExists = 0;
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
    }
    zuvtest::ScratchDir scratch_;
    std::vector<std::string> candidates_;
    MessageLog messages_;
};

// A 3D grid of two cells along x: [0, 2] and [2, 6], thin in y and z, so
// that the nodes on x = 2 lie at distances 1 and 2 from the two centres.
struct TwoCells {
    explicit TwoCells(int type) : grid(true, 1, 2, 3, {0, 2, 6}, {0, 1e-3}, {0, 1e-3}, 0, 0, 0, 0, type) {}
    ~TwoCells() {
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
    }
    GridNode* at(int i) const { return grid.node(i, 1, 1); }
    BuiltGrid grid;
};

TEST_F(ValuesTest, CellCentred3DNodesWeighCellsByInverseSquaredDistance) {
    const struct {
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        float left, middle, right;
        std::uint8_t leftActive, rightActive;
    } cases[] = {
        {{10, 20}, {}, 10, 12, 20, 1, 1},          // (4a + b) / 5 between the two
        {{10, 20}, {1, 0}, 10, 10, 10, 1, 0},      // one active cell: exact; none: 0 held in 10..20
        {{-5, 5}, {0, 1}, 0, 5, 5, 0, 1},          // none: 0 inside the range stays 0
    };
    for (const auto& c : cases) {
        TwoCells g(1);
        ASSERT_TRUE(g.grid.built());
        DataSet* d = makeDataSet(&gd3DGrid.scalarDataSets, "head", {{0.0, c.values, c.flags}}, 0, dok3DGrid);
        gd3DGrid.scalarDataSets.active = d;
        noLoad3DGridScalarValues();
        EXPECT_FLOAT_EQ(g.at(1)->value, c.left);
        EXPECT_NEAR(g.at(2)->value, c.middle, 1e-4);
        EXPECT_FLOAT_EQ(g.at(3)->value, c.right);
        EXPECT_EQ(g.at(1)->active, c.leftActive);
        EXPECT_EQ(g.at(3)->active, c.rightActive);
        // The flags decide what the data set shows; the cell stays active.
        EXPECT_EQ(g.grid.cell(2, 1, 1)->active, 1);
        EXPECT_EQ(gdCellShowsScalars(gd3DGrid, g.grid.cell(2, 1, 1)), c.flags.empty() || c.flags[1]);
        if (c.flags.empty()) {  // the range is taken again from the node values
            EXPECT_DOUBLE_EQ(d->activeTimeStep->min, 10.0);
            EXPECT_DOUBLE_EQ(d->activeTimeStep->max, 20.0);
        }
    }
}

// On a turned grid of uneven cells, with one cell flagged off by the data
// set and another inactive of its own, every node takes the
// inverse-squared-distance mean of its active cells measured in space, for
// scalars and vectors alike.
TEST_F(ValuesTest, CellCentredNodesOfATurnedUnevenGridWeighTheirCellsBySpatialDistance) {
    BuiltGrid g(true, 2, -1, 3, {0, 1, 3, 7}, {0, 2, 2.5}, {0, 0.5, 4}, 10, -4, 2, 30, 1);
    ASSERT_TRUE(g.built());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int cells = ni * nj * nk, nodes = (ni + 1) * (nj + 1) * (nk + 1);
    gd3DGrid.cells[7]->active = 0;
    std::vector<float> values, vectors;
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(cells), 1);
    flags[4] = 0;
    for (int c = 0; c < cells; ++c) {
        values.push_back(static_cast<float>(3 * c + 1));
        for (int a = 0; a < 3; ++a) vectors.push_back(static_cast<float>(c - a));
    }
    gd3DGrid.scalarDataSets.active = makeDataSet(&gd3DGrid.scalarDataSets, "head", {{0.0, values, flags}}, 0, dok3DGrid);
    gd3DGrid.vectorDataSets.active =
        makeDataSet(&gd3DGrid.vectorDataSets, "flow", {{0.0, vectors, flags}}, 0, dok3DGrid, true);
    noLoad3DGridScalarValues();
    noLoad3DGridVectorValues();
    for (int n = 1; n <= nodes; ++n) {
        double at[3];
        gdGet3DGridNodeXYZ(at, n);
        int around[8], ids[8];
        const int all = gdGet3DGridNodeActiveCells(n, around);
        int count = 0;
        for (int c = 0; c < all; ++c)
            if (flags[static_cast<std::size_t>(around[c] - 1)]) ids[count++] = around[c];
        double sum = 0.0, weighted = 0.0, vector[3] = {0, 0, 0};
        for (int c = 0; c < count; ++c) {
            const Mpoint3 centre = gdGet3DGridCellCenter(ids[c]);
            const double w = 1.0 / ((at[0] - centre.x) * (at[0] - centre.x) + (at[1] - centre.y) * (at[1] - centre.y) +
                                    (at[2] - centre.z) * (at[2] - centre.z));
            sum += w;
            weighted += w * values[static_cast<std::size_t>(ids[c] - 1)];
            for (int a = 0; a < 3; ++a) vector[a] += w * vectors[static_cast<std::size_t>(ids[c] - 1) * 3 + a];
        }
        const GridNode* node = gd3DGrid.nodes[n - 1];
        ASSERT_GT(count, 0) << n;
        EXPECT_NEAR(node->value, weighted / sum, 1e-4) << "node " << n;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(node->vector[a], vector[a] / sum, 1e-4) << "node " << n << " " << a;
    }
    fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
    fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
}

TEST_F(ValuesTest, TheElevationDataSetOfACellCentredGridShowsNodeZ) {
    TwoCells g(1);
    gd3DGrid.codeK = 3;
    ASSERT_TRUE(g.grid.built());
    ASSERT_NE(gd3DGrid.scalarDataSets.mapped, nullptr);
    gd3DGrid.scalarDataSets.active = gd3DGrid.scalarDataSets.mapped;
    noLoad3DGridScalarValues();
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 3; ++i) {
            double xyz[3];
            const GridNode* n = g.grid.node(i, 1, k);
            gdGet3DGridNodeXYZ(xyz, n->id);
            EXPECT_FLOAT_EQ(n->value, static_cast<float>(xyz[2]));
        }
}

TEST_F(ValuesTest, WithoutFlagsTheModelsDecideWhichCellsOfTheElevationStepAreActive) {
    static bool byIcbund;
    fnRefreshHooks.mtActiveByIcbund = [] { return byIcbund; };
    const struct {
        bool modflow, mt3d, byIcbund;
        std::uint8_t first, second;
    } cases[] = {
        {false, false, true, 1, 1},  // no model: the flags stay
        {true, false, true, 0, 1},   // IBOUND
        {true, true, true, 1, 0},    // ICBUND
        {true, true, false, 0, 1},   // ICBUND switched off: IBOUND
        {false, true, false, 1, 0},  // no MODFLOW: ICBUND after all
    };
    for (const auto& c : cases) {
        TwoCells g(1);
        // IBOUND 0 on the first cell, ICBUND 0 on the second; the blocks go
        // with the grid's cells.
        for (int i = 1; i <= 2; ++i) {
            GridCell* cell = g.grid.cell(i, 1, 1);
            cell->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            cell->modelData->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            cell->modelData->transportValues =
                static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            cell->modelData->modflowValues->ibound = i == 1 ? 0 : 1;
            cell->modelData->transportValues->icbund = i == 2 ? 0 : 1;
        }
        modflowPresent = c.modflow, mtModelExists = c.mt3d, byIcbund = c.byIcbund;
        gd3DGrid.scalarDataSets.active = gd3DGrid.scalarDataSets.mapped;
        noLoad3DGridScalarValues();
        modflowPresent = mtModelExists = 0;
        EXPECT_EQ(gdCellShowsScalars(gd3DGrid, g.grid.cell(1, 1, 1)), c.first == 1);
        EXPECT_EQ(gdCellShowsScalars(gd3DGrid, g.grid.cell(2, 1, 1)), c.second == 1);
        EXPECT_EQ(g.grid.cell(1, 1, 1)->active, 1);
        EXPECT_EQ(g.grid.cell(2, 1, 1)->active, 1);
        // The elevation range: the centre heights of the active cells, not open.
        const DataSetTimeStep* s = gd3DGrid.scalarDataSets.mapped->activeTimeStep;
        EXPECT_NEAR(s->min, 0.5e-3, 1e-9);
        EXPECT_NEAR(s->max, 0.5e-3, 1e-9);
    }
}

TEST_F(ValuesTest, MeshCentredGridFlagsSwitchNodesOnButNeverOff) {
    // 3D: a node with an active cell around it becomes active.
    {
        TwoCells g(0);
        for (int n = 0; n < 12; ++n) gd3DGrid.nodes[n]->active = 0;
        std::vector<float> values(12);
        for (int n = 0; n < 12; ++n) values[static_cast<std::size_t>(n)] = static_cast<float>(n + 1);
        gd3DGrid.scalarDataSets.active =
            makeDataSet(&gd3DGrid.scalarDataSets, "head", {{0.0, values, {0, 1}}}, 0, dok3DGrid);
        noLoad3DGridScalarValues();
        EXPECT_EQ(g.at(1)->active, 0);
        EXPECT_EQ(g.at(2)->active, 1);
        EXPECT_EQ(g.at(3)->active, 1);
        EXPECT_EQ(g.at(1)->value, static_cast<float>(g.at(1)->id));
        EXPECT_EQ(g.grid.cell(1, 1, 1)->active, 1);
        EXPECT_FALSE(gdCellShowsScalars(gd3DGrid, g.grid.cell(1, 1, 1)));
    }
    // 2D: a node whose cells are all inactive keeps the active flag it had.
    BuiltGrid g2(false, 1, 2, 0, {0, 1, 2}, {0, 1}, {}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(g2.built());
    g2.node(1, 1)->active = 1;
    g2.node(3, 1)->active = 0;
    gd2DGrid.scalarDataSets.active =
        makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, {1, 2, 3, 4, 5, 6}, {0, 0}}}, 0, dok2DGrid);
    noLoad2DGridScalarValues();
    EXPECT_EQ(g2.node(1, 1)->active, 1);
    EXPECT_EQ(g2.node(3, 1)->active, 0);
    EXPECT_EQ(g2.cell(1, 1)->active, 1);
    EXPECT_FALSE(gdCellShowsScalars(gd2DGrid, g2.cell(1, 1)));
    EXPECT_EQ(g2.node(3, 1)->value, static_cast<float>(g2.node(3, 1)->id));
    fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
}

// A cell-centred 2D grid of more rows than the node pass keeps at a time:
// each active node takes the blend of the planes of the cells about it,
// held in the step's range (a lone peak and a lone pit in two corners
// extrapolate beyond it); an inactive node keeps its value, and a cell the
// step's flags switch off takes no part.
TEST_F(ValuesTest, CellCentred2DNodesTakeTheCellPlanesHeldInTheStepRange) {
    std::vector<double> xs, ys;
    for (int q = 0; q <= 6; ++q) xs.push_back(500000 + 30.0 * q);
    for (int q = 0; q <= 11; ++q) ys.push_back(4100000 + 30.0 * q);
    BuiltGrid g(false, -2, 1, 0, xs, ys, {}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(g.built());
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    ASSERT_EQ(ni, 11);
    const int cells = ni * nj, nodes = (ni + 1) * (nj + 1);
    std::vector<float> values(static_cast<std::size_t>(cells));
    for (int id = 1; id <= cells; ++id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        values[static_cast<std::size_t>(id) - 1] = static_cast<float>(1e-3 * (c.x - 500000) + 2e-3 * (c.y - 4100000));
    }
    values[static_cast<std::size_t>(g.cell(1, 1)->id) - 1] = 100;
    values[static_cast<std::size_t>(g.cell(ni, nj)->id) - 1] = -50;
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(cells), 1);
    flags[static_cast<std::size_t>(g.cell(6, 3)->id) - 1] = 0;
    g.node(9, 4)->active = 0;
    g.node(9, 4)->value = 1234;
    gd2DGrid.scalarDataSets.active =
        makeDataSet(&gd2DGrid.scalarDataSets, "head", {{0.0, values, flags}}, 0, dok2DGrid);
    noLoad2DGridScalarValues();
    EXPECT_FALSE(gdCellShowsScalars(gd2DGrid, g.cell(6, 3)));
    EXPECT_EQ(g.node(9, 4)->value, 1234.0f);
    int above = 0, below = 0;
    for (int n = 1; n <= nodes; ++n) {
        const GridNode* node = gd2DGrid.nodes[n - 1];
        if (!node->active) continue;
        const Mpoint3 p = gdGet2DGridNodeXYZ(n);
        float expected = gdInterpolateCellValuesAtPoint(p.x, p.y, p.z, n, values.data());
        if (expected > 100) expected = 100, ++above;
        if (expected < -50) expected = -50, ++below;
        EXPECT_EQ(node->value, expected) << "node " << n;
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
    fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
}

TEST_F(ValuesTest, VectorsOfACellCentredGridAndTheirMagnitudeRange) {
    EXPECT_FLOAT_EQ(fnVectorMagnitude(3, 4, 0), 5.0f);
    TwoCells g(1);
    DataSet* d = makeDataSet(&gd3DGrid.vectorDataSets, "flow", {{0.0, {3, 4, 0, 0, 0, 12}, {}}}, 0, dok3DGrid, true);
    gd3DGrid.vectorDataSets.active = d;
    noLoad3DGridVectorValues();
    EXPECT_FLOAT_EQ(g.at(1)->vector[1], 4.0f);
    EXPECT_NEAR(g.at(2)->vector[0], 2.4, 1e-4);  // (4 * 3 + 0) / 5
    EXPECT_NEAR(g.at(2)->vector[2], 2.4, 1e-4);  // (0 + 12) / 5
    EXPECT_FLOAT_EQ(g.at(3)->vector[2], 12.0f);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->min, 5.0);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->max, 12.0);
}

TEST_F(ValuesTest, GridRangesFollowTheActiveCells) {
    TwoCells g(1);
    DataSet* d = makeDataSet(&gd3DGrid.scalarDataSets, "head", {{0.0, {10, 20}, {}}}, 0, dok3DGrid);
    gd3DGrid.scalarDataSets.active = d;
    // Switching off the cell of the largest value lowers the step's maximum;
    // the data set's maximum is only ever raised.
    g.grid.cell(2, 1, 1)->active = 0;
    fnUpdateGridScalarRange(nullptr, 10, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->max, 10.0);
    EXPECT_DOUBLE_EQ(d->max, 20.0);
    // A cell the loaded step flags off counts no more than an inactive one.
    g.grid.cell(2, 1, 1)->active = 1;
    gd3DGrid.scalarCellFlags = {1, 0};
    fnUpdateGridScalarRange(nullptr, 10, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->max, 10.0);
    gdClearCellValueFlags(&gd3DGrid);
    g.grid.cell(2, 1, 1)->active = 0;
    g.grid.cell(1, 1, 1)->active = 0;
    fnUpdateGridScalarRange(nullptr, 10, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->min, 1e37);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->max, -1e37);
    EXPECT_DOUBLE_EQ(d->min, 10.0);
    // A given range stands for a cell-centred grid.
    const double lo = -1, hi = 3;
    fnUpdateGridScalarRange(nullptr, 10, &lo, &hi);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->min, -1.0);
    EXPECT_DOUBLE_EQ(d->min, -1.0);
}

TEST_F(ValuesTest, AStepThatCannotBeReadLeavesNodesAndCellsAsTheyWere) {
    TwoCells g(1);
    DataSet* d = makeDataSet(&gd3DGrid.scalarDataSets, "head", {{0.0, {10, 20}, {0, 0}}}, 0, dok3DGrid);
    gd3DGrid.scalarDataSets.active = d;
    std::filesystem::resize_file(d->fileName, static_cast<std::uintmax_t>(d->activeTimeStep->fileOffset) + 4);
    g.at(1)->value = 7;
    noLoad3DGridScalarValues();
    EXPECT_EQ(g.at(1)->value, 7.0f);
    EXPECT_EQ(g.grid.cell(1, 1, 1)->active, 1);
}

// Loose mesh nodes and elements.
struct LooseMesh {
    LooseMesh() {
        noInitNodeList(&nodes);
        elInitElementList(&elements);
    }
    ~LooseMesh() {
        fnDeleteAllFunctions(&nodes.scalarDataSets);
        fnDeleteAllFunctions(&nodes.vectorDataSets);
    }
    MeshNode* add(int id) {
        owned.push_back(std::make_unique<MeshNode>());
        MeshNode* n = owned.back().get();
        *n = MeshNode{};
        n->id = id;
        n->next = nodes.first;
        nodes.first = n;
        ++nodes.count;
        nodes.maxId = std::max(nodes.maxId, id);
        return n;
    }
    NodeList nodes{};
    ElementList elements{};
    std::vector<std::unique_ptr<MeshNode>> owned;
};

TEST_F(ValuesTest, MeshNodesTakeTheValueOfTheirId) {
    LooseMesh m;
    MeshNode* a = m.add(1);
    MeshNode* c = m.add(3);
    m.nodes.scalarDataSets.active = makeDataSet(&m.nodes.scalarDataSets, "s", {{0.0, {1, 2, 3}, {}}}, 0, dok2DMesh);
    m.nodes.vectorDataSets.active =
        makeDataSet(&m.nodes.vectorDataSets, "v", {{0.0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}}}, 0, dok2DMesh, true);
    noLoadNodeScalarValues(&m.nodes, &m.elements);
    noLoadNodeVectorValues(&m.nodes, &m.elements);
    EXPECT_EQ(a->value, 1.0f);
    EXPECT_EQ(c->value, 3.0f);
    EXPECT_EQ(c->vector[0], 7.0f);
    EXPECT_EQ(c->vector[2], 9.0f);
}

TEST_F(ValuesTest, StrippingKeepsTheUnmarkedNodesInListOrder) {
    LooseMesh m;
    std::vector<MeshNode*> all;
    for (int id = 1; id <= 8; ++id) all.push_back(m.add(id));
    for (int id : {2, 5, 7}) all[static_cast<std::size_t>(id - 1)]->mark = 1;
    std::vector<float> s0, s1, v0;
    for (int id = 1; id <= 8; ++id) {
        s0.push_back(static_cast<float>(id));
        s1.push_back(static_cast<float>(10 * id));
        for (int a = 0; a < 3; ++a) v0.push_back(static_cast<float>(100 * id + a));
    }
    DataSet* head = makeDataSet(&m.nodes.scalarDataSets, "head", {{0.0, s0, {}}, {5.0, s1, {}}}, 1, dok2DMesh);
    m.nodes.scalarDataSets.active = head;
    m.nodes.vectorDataSets.active =
        makeDataSet(&m.nodes.vectorDataSets, "flow", {{0.0, v0, {}}}, 0, dok2DMesh, true);

    NodeList result{};
    ASSERT_EQ(noStripNodelistFunctions(&result, &m.nodes, 6), &result);
    EXPECT_EQ(result.count, 5);
    EXPECT_EQ(result.maxId, 5);
    EXPECT_EQ(result.first, m.nodes.first);
    DataSet* d = result.scalarDataSets.first;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "head");
    EXPECT_EQ(result.scalarDataSets.active, d);
    ASSERT_NE(d->activeTimeStep, nullptr);
    EXPECT_EQ(d->activeTimeStep->time, 5.0);
    // The list runs newest first: 8, 6, 4, 3, 1.
    EXPECT_EQ(stepValues(d, d->activeTimeStep, 5, 5), (std::vector<float>{80, 60, 40, 30, 10}));
    DataSet* v = result.vectorDataSets.first;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(result.vectorDataSets.active, v);
    const std::vector<float> vectors = stepValues(v, v->activeTimeStep, 5, 5, nullptr, true);
    ASSERT_EQ(vectors.size(), 15u);
    EXPECT_EQ(vectors[3], 600.0f);
    EXPECT_EQ(d->deleteFile, 1);
    fnDeleteAllFunctions(&result.scalarDataSets);
    fnDeleteAllFunctions(&result.vectorDataSets);
}

}  // namespace
