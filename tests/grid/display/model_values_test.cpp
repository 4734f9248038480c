// The model values a 3D grid cell is contoured by: which selector has a
// value in which cell, what it reads, and the ranges over the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "contour_fixture.h"
#include "display_fixture.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"

using griddisp::Block;

namespace model_values_test {
namespace {

Material sand{};

// A flow package with one layer type per layer.
void useFlowPackage(std::initializer_list<int> types, int iss) {
    if (!mfBCF) mfBCF = new BCFPackage;
    mfBCF->iss = iss;
    mfBCF->layers.clear();
    for (int t : types) {
        BCFLayer layer;
        layer.laycon = t;
        mfBCF->layers.push_back(layer);
    }
}

// A 2 x 1 x 3 block whose cells carry every model's values: a cell's
// values grow with its id so that each read is told apart.
class ModelValues : public ::testing::Test {
protected:
    ModelValues() : block(2, 1, 3, &sand) {
        for (int id = 1; id <= 6; ++id) {
            GridCell* cell = gd3DGrid.cells[id - 1];
            auto* holder = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            auto* mf = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
            auto* mt = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            auto* mp = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
            const double b = 100.0 * id;
            *mf = ModflowCellValues{1, b + 7, b + 3, b + 0, b + 1, b + 6, b + 2, b + 4, b + 5, 0};
            auto* concentrations = static_cast<double*>(std::calloc(2, sizeof(double)));
            concentrations[0] = 7.5;
            concentrations[1] = 8.5;
            *mt = TransportCellData{1, concentrations, b + 11, b + 12, b + 13, b + 14, nullptr};
            *mp = ModpathCellValues{1, b + 21, b + 22, nullptr};
            holder->modflowValues = mf, holder->transportValues = mt, holder->particleValues = mp;
            cell->modelData = holder;
        }
        useFlowPackage({0, 1, 3}, 1);
        // The species list a New left goes aside for the test's own.
        foundSpecies = mtSpecies;
        mtSpecies = new SpeciesList;
        mtSpecies->count = 2;
        mtDisplay.currentSpecies = 1;
        mpLayerData = new ModpathLayerData;
        mpLayerData->bedCodes = {1, 0, 0};
        // Two stress periods; recharge and transport concentrations of the
        // second are 1000 + 10 i + j.
        for (StressPeriod* p : {&first, &second}) {
            p->rech.values = mxDoubleMatrix2D(0, 0, 0, 1);
            p->crchArrays.resize(2);
            p->cevtArrays.resize(2);
            for (ArrayControl* a : {&p->crchArrays[1], &p->cevtArrays[1]}) a->values = mxDoubleMatrix2D(0, 0, 0, 1);
            const double base = p == &second ? 1000.0 : 500.0;
            for (int i = 1; i <= 2; ++i) {
                p->rech.values[0][i - 1] = base + 10 * i + 1;
                p->crchArrays[1].values[0][i - 1] = base + 20 * i + 1;
                p->cevtArrays[1].values[0][i - 1] = base + 30 * i + 1;
            }
        }
        first.next = &second;
        second.prev = &first;
        mfStressPeriods = &first;
    }
    ~ModelValues() override {
        for (StressPeriod* p : {&first, &second}) {
            mxFreeDoubleMatrix2D(p->rech.values, 0, 0, 0, 1);
            for (ArrayControl* a : {&p->crchArrays[1], &p->cevtArrays[1]}) mxFreeDoubleMatrix2D(a->values, 0, 0, 0, 1);
        }
        mfStressPeriods = nullptr;
        mfFreeBCF(&mfBCF);
        delete mfRecharge;
        mfRecharge = nullptr;
        delete mfBasic;
        mfBasic = nullptr;
        delete mtSpecies;
        mtSpecies = foundSpecies;
        delete mtDispersion;
        mtDispersion = nullptr;
        delete mtSourceSink;
        mtSourceSink = nullptr;
        mtTrnop = TransportPackageFlags();
        mpiFreeLayerData();
        mfDisplay = BCDisplaySettings();
        mtDisplay = TransportDisplayOptions();
        mpDisplay = MpDisplayOptions();
    }
    int id(int i, int k) const { return block.cell(i, 1, k)->id; }

    Block block;
    StressPeriod first, second;
    gridcont::SavedState saved;
    SpeciesList* foundSpecies = nullptr;
};

TEST_F(ModelValues, FlowSelectorsHaveValuesByLayerTypeLayerAndSimulation) {
    // Layer types 0, 1, 3 for k = 1, 2, 3; the last layer is 3.
    struct Case {
        int selector;
        bool transient;
        bool k1, k2, k3;
        double offset;  // the value read is 100 id + offset
    };
    const Case cases[] = {
        {0, false, true, false, false, 0},  // transmissivity: types 0 and 2
        {1, false, false, true, true, 1},   // hydraulic conductivity: 1 and 3
        {2, false, true, true, false, 2},   // leakance: not the last layer
        {3, false, false, false, false, 3}, {3, true, true, true, true, 3},  // primary storage: transient
        {4, true, false, false, true, 4}, {4, false, false, false, false, 4},  // secondary storage
        {5, false, false, false, true, 5},  // top: types 2 and 3
        {6, false, false, true, true, 6},   // bottom: 1 and 3
        {7, false, true, true, true, 7},    // starting head: always
        {9, false, false, false, false, 0}, {-1, false, false, false, false, 0},  // outside the table
    };
    for (const Case& c : cases) {
        mfDisplay.layerContourArray = c.selector;
        mfBCF->iss = c.transient ? 0 : 1;
        const bool expected[3] = {c.k1, c.k2, c.k3};
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(gdHasCellMODFLOWContourValue(id(2, k), 3), expected[k - 1]) << c.selector << " k " << k;
            if (expected[k - 1]) {
                EXPECT_DOUBLE_EQ(gdGetCellMODFLOWContourValue(id(2, k)), 100.0 * id(2, k) + c.offset);
            }
        }
        if (c.selector < 0 || c.selector > 8) {
            EXPECT_EQ(gdGetCellMODFLOWContourValue(id(1, 1)), 0.0);
        }
    }
}

TEST_F(ModelValues, RechargeIsReadFromTheChosenStressPeriodInTheTopLayerOnly) {
    mfDisplay.layerContourArray = 8;
    mfDisplay.layerContourPeriod = 2;
    EXPECT_FALSE(gdHasCellMODFLOWContourValue(id(2, 1), 3));  // no recharge package
    mfRecharge = new RechargePackage;
    mfBasic = new BasicPackage;
    EXPECT_FALSE(gdHasCellMODFLOWContourValue(id(2, 1), 3));  // a package without its IUNIT unit
    mfBasic->iunit[mfIunitSlots.rch1] = 18;
    EXPECT_TRUE(gdHasCellMODFLOWContourValue(id(2, 1), 3));
    EXPECT_DOUBLE_EQ(gdGetCellMODFLOWContourValue(id(2, 1)), 1021.0);
    EXPECT_DOUBLE_EQ(gdGetCellMODFLOWContourValue(id(1, 1)), 1011.0);
    EXPECT_FALSE(gdHasCellMODFLOWContourValue(id(2, 2), 3));
    mfDisplay.layerContourPeriod = 1;
    EXPECT_DOUBLE_EQ(gdGetCellMODFLOWContourValue(id(2, 1)), 521.0);
    // A period past the list, or none, has no value and reads nothing.
    for (int period : {3, 0, -4}) {
        mfDisplay.layerContourPeriod = period;
        EXPECT_FALSE(gdHasCellMODFLOWContourValue(id(2, 1), 3)) << period;
        EXPECT_EQ(gdGetCellMODFLOWContourValue(id(2, 1)), 0.0) << period;
    }
}

TEST_F(ModelValues, TransportAndParticleSelectorsFollowTheirPackagesAndLayers) {
    struct Case {
        int model;  // 2 particle tracking, 3 transport
        int selector;
        bool k1, k2;
        double k1Value;  // for cell (1, 1, 1), id 1
    };
    mtDispersion = new DispersionPackage;
    mtSourceSink = new SourceSinkMixingPackage;
    mtTrnop.dispersion = mtTrnop.sourceSink = 1;
    mtSourceSink->frch = mtSourceSink->fevt = 1;
    mtDisplay.rechargeStressPeriod = 2;
    mtDisplay.etStressPeriod = 1;
    const int cell1 = id(1, 1);
    const double b = 100.0 * cell1;
    const Case cases[] = {
        {2, 0, true, true, b + 21},   // aquifer porosity
        {2, 1, true, false, b + 22},  // confining porosity: a bed below layer 1 only
        {2, 2, true, true, b + 5},    // the flow model's top
        {2, 3, true, true, b + 6},    // and bottom
        {3, 0, true, true, 8.5},      // starting concentration of species 2
        {3, 1, true, false, b + 11},  // HTOP: top layer
        {3, 2, true, true, b + 12},
        {3, 3, true, true, b + 13},
        {3, 4, true, true, b + 14},
        {3, 5, true, false, 1021.0},  // recharge concentration, period 2
        {3, 6, true, false, 531.0},   // evapotranspiration concentration, period 1
    };
    for (const Case& c : cases) {
        (c.model == 2 ? mpDisplay.layerContourValue : mtDisplay.layerContourValue) = c.selector;
        auto has = [&](int cell) {
            return c.model == 2 ? gdHasCellMODPATHContourValue(cell) : gdHasCellMT3DContourValue(cell);
        };
        EXPECT_EQ(has(cell1), c.k1) << c.model << " " << c.selector;
        EXPECT_EQ(has(id(1, 2)), c.k2) << c.model << " " << c.selector;
        const double value = c.model == 2 ? gdGetCellMODPATHContourValue(cell1) : gdGetCellMT3DContourValue(cell1);
        EXPECT_DOUBLE_EQ(value, c.k1Value) << c.model << " " << c.selector;
    }
    // Without their packages the dispersivity and the concentrations of
    // the sources have no value; nor has a species beyond the count.
    mtTrnop.dispersion = 0;
    mtSourceSink->frch = 0;
    mtDisplay.layerContourValue = 4;
    EXPECT_FALSE(gdHasCellMT3DContourValue(cell1));
    mtDisplay.layerContourValue = 5;
    EXPECT_FALSE(gdHasCellMT3DContourValue(cell1));
    mtDisplay.currentSpecies = 2;
    mtDisplay.layerContourValue = 0;
    EXPECT_FALSE(gdHasCellMT3DContourValue(cell1));
    EXPECT_EQ(gdGetCellMT3DContourValue(cell1), 0.0);
    mpDisplay.layerContourValue = 4;
    EXPECT_FALSE(gdHasCellMODPATHContourValue(cell1));
}

TEST_F(ModelValues, ACellWithoutTheModelsValuesHasNone) {
    GridCell* cell = block.cell(1, 1, 1);
    std::free(cell->modelData->modflowValues);
    cell->modelData->modflowValues = nullptr;
    mfDisplay.layerContourArray = 7;
    mpDisplay.layerContourValue = 2;
    EXPECT_FALSE(gdHasCellMODFLOWContourValue(cell->id, 3));
    EXPECT_FALSE(gdHasCellMODPATHContourValue(cell->id));
    EXPECT_EQ(gdGetCellMODFLOWContourValue(cell->id), 0.0);
    EXPECT_FALSE(gdHasCellMODFLOWContourValue(0, 3));
    EXPECT_FALSE(gdHasCellMODFLOWContourValue(99, 3));
}

TEST_F(ModelValues, RangesCoverTheActiveCellsThatHaveTheValue) {
    const BYTE flow = modflowPresent, particles = mpModelDefined, transport = mtModelExists;
    modflowPresent = mpModelDefined = mtModelExists = 1;
    mfDisplay.layerContourArray = 1;  // hydraulic conductivity: layers 2 and 3
    double maximum = 0, minimum = 0;
    EXPECT_EQ(gdGetMODFLOWLayerContourRange(&maximum, &minimum), 0);
    EXPECT_DOUBLE_EQ(minimum, 100.0 * id(1, 2) + 1);
    EXPECT_DOUBLE_EQ(maximum, 100.0 * id(2, 3) + 1);
    // A value that is no number takes no part.
    const double kept = block.cell(2, 1, 3)->modelData->modflowValues->hy;
    block.cell(2, 1, 3)->modelData->modflowValues->hy = std::nan("");
    EXPECT_EQ(gdGetMODFLOWLayerContourRange(&maximum, &minimum), 0);
    EXPECT_DOUBLE_EQ(maximum, 100.0 * id(1, 3) + 1);
    block.cell(2, 1, 3)->modelData->modflowValues->hy = kept;
    // Inactive cells are never looked at; a single cell is a range of one value.
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 2; ++i) block.cell(i, 1, k)->active = (i == 1 && k == 3);
    EXPECT_EQ(gdGetMODFLOWLayerContourRange(&maximum, &minimum), 0);
    EXPECT_DOUBLE_EQ(minimum, maximum);
    EXPECT_DOUBLE_EQ(minimum, 100.0 * id(1, 3) + 1);
    // Nothing takes part: no range, and the outputs stay as they were.
    block.cell(1, 1, 3)->active = 0;
    block.cell(1, 1, 1)->active = 1;
    maximum = minimum = 42;
    EXPECT_NE(gdGetMODFLOWLayerContourRange(&maximum, &minimum), 0);
    EXPECT_EQ(maximum, 42);
    EXPECT_EQ(minimum, 42);
    mpDisplay.layerContourValue = 1;  // confining porosity: layer 1
    EXPECT_EQ(gdGetMODPATHLayerContourRange(&maximum, &minimum), 0);
    EXPECT_DOUBLE_EQ(maximum, 100.0 * id(1, 1) + 22);
    mtDisplay.layerContourValue = 1;
    EXPECT_EQ(gdGetMT3DLayerContourRange(&maximum, &minimum), 0);
    EXPECT_DOUBLE_EQ(minimum, 100.0 * id(1, 1) + 11);
    // Without its model no cell takes part in an array's contours.
    mtModelExists = 0;
    EXPECT_NE(gdGetMT3DLayerContourRange(&maximum, &minimum), 0);
    modflowPresent = flow, mpModelDefined = particles, mtModelExists = transport;
}

}  // namespace
}  // namespace model_values_test
