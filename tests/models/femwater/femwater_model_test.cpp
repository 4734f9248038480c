/*
 * Checks how the FEMWATER model's run options and series lists are reset, read from settings and
 * saved, through the one global FemwaterModel that FemwaterTest sets up and deletes around each
 * test. The fixture gives each test a scratch folder and prefix, so a reset finds only the
 * defaults file that the test itself put there. Settings go through a profile service that may
 * hold text in memory, hence the call with four nulls between writing a file one way and reading
 * it another. Tests that must see a fresh read call fwDeleteModel before fwInitializeModel.
 */
#include <cstring>
#include <functional>

#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "data/datasets/material.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "femwater_fixture.h"
#include "data/series/xy/xy_series.h"

namespace {

using Model = FemwaterModelRecord;

// One settings text with the check of the model read from it; the name goes into the failure
// trace.
struct DefaultsCase {
    const char* name;
    const char* text;  // the settings file
    std::function<void(const Model&)> check;
};

}  // namespace

// The cases run in turn on the same global model with no reset between them, so a read has to give
// a field its fallback even when an earlier case left something else there: print interval -4
// leaves 0, and the unparsable abc after it must bring back 1.
TEST_F(FemwaterTest, SettingsValuesFallBackByTheirRules) {
    const DefaultsCase cases[] = {
        {"empty file", "",
         [](const Model& m) {
             EXPECT_EQ(m.simulationType, 2);
             EXPECT_EQ(m.transient, 1);
             EXPECT_EQ(m.massLumping, 1);
             EXPECT_EQ(m.quadrature, 3);
             EXPECT_EQ(m.weighting, 1);
             EXPECT_EQ(m.linearFlowIterations, 400);
             EXPECT_EQ(m.coupledHeadCriterion, 0.01);
             EXPECT_EQ(m.coupledConcentrationCriterion, 0.05);
             EXPECT_EQ(m.maxSimulationTime, 12.0);
             EXPECT_EQ(m.gravity, 1.27e8);
             EXPECT_EQ(m.waterViscosity, 4.68);
             EXPECT_EQ(m.printInterval, 1);
             EXPECT_EQ(m.saveInterval, 1);
             EXPECT_EQ(m.trackingPattern, 1);
             EXPECT_EQ(m.fluidCoefficients[0], 1.0);
             EXPECT_EQ(m.fluidCoefficients[4], 1.0);
             EXPECT_EQ(m.fluidCoefficients[7], 0.0);
         }},
        {"solver outside 0..2", "[Run Option Parameters]\nSolver Option=3\n",
         [](const Model& m) { EXPECT_EQ(m.solver, 0); }},
        {"quadrature below 0", "[Run Option Parameters]\nQuadrature Option=-1\n",
         [](const Model& m) { EXPECT_EQ(m.quadrature, 3); }},
        {"relaxation above 2", "[Run Option Parameters]\nIter. Parameter For Linear Flow And Transport=2.5\n",
         [](const Model& m) { EXPECT_EQ(m.linearRelaxation, 1.0); }},
        {"relaxation at the bound", "[Run Option Parameters]\nIter. Parameter For Linear Flow And Transport=2\n",
         [](const Model& m) { EXPECT_EQ(m.linearRelaxation, 2.0); }},
        {"negative simulation time", "[Time Control]\nMax. simulation time=-5\n",
         [](const Model& m) { EXPECT_EQ(m.maxSimulationTime, 12.0); }},
        {"negative print interval", "[Output Control]\nPrint interval=-4\nSave interval=7\n",
         [](const Model& m) {
             // A negative interval is clamped to 0, while a missing or unparsable one becomes 1.
             // Zero is therefore a value of its own and not the default.
             EXPECT_EQ(m.printInterval, 0);
             EXPECT_EQ(m.saveInterval, 7);
         }},
        {"unparsable interval counts as missing", "[Output Control]\nPrint interval=abc\n",
         [](const Model& m) { EXPECT_EQ(m.printInterval, 1); }},
        {"no tracking grids", "[Particle Tracking Parameters]\nNum. Grids in Z-dir=0\nNum. Grids in X-dir=4\n",
         [](const Model& m) {
             EXPECT_EQ(m.trackingGridsZ, 1);
             EXPECT_EQ(m.trackingGridsX, 4);
         }},
        {"negative iterations", "[Iteration Parameters]\n# iter. Linear Flow Equation=-2\n",
         [](const Model& m) { EXPECT_EQ(m.linearFlowIterations, 400); }},
        {"no compressibility", "[Fluid Properties]\nViscosity of water=2.5\n",
         [](const Model& m) {
             EXPECT_EQ(m.waterViscosity, 2.5);
             EXPECT_EQ(m.waterCompressibility, 0.0);
         }},
        {"negative total head", "[Initial Conditions]\nInitial constant total head=-3\nHot start time=4\n",
         [](const Model& m) {
             EXPECT_EQ(m.initialTotalHead, 0.0);
             EXPECT_EQ(m.hotStartTime, 4.0);
         }},
        {"flags keep the low byte", "[Output Control]\nPrint flux=258\n[Run Option Parameters]\nMid-Difference=7\n",
         [](const Model& m) {
             // 258 is 256 + 2, so its low byte is 2. A flag is not reduced to 0 or 1 either: 7
             // stays 7.
             EXPECT_EQ(m.printFlux, 2);
             EXPECT_EQ(m.midDifference, 7);
         }},
        {"keys ignore case", "[run option parameters]\nsolver option=2\n",
         [](const Model& m) { EXPECT_EQ(m.solver, 2); }},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases reuse one path. writeSettings drops what the profile service remembers of it,
        // without which a case could be answered from the previous case's text.
        const std::string file = writeSettings(scratch_.file("case.ini"), c.text);
        fwiReadRunOptionDefaults(file.c_str());
        c.check(FemwaterModel);
    }
}

// Every field the settings file keeps.
#define FW_SAVED_FIELDS(X)                                                                                          \
    X(simulationType) X(transient) X(massLumping) X(midDifference) X(solver) X(quadrature) X(weighting)             \
    X(nonlinearRelaxation) X(linearRelaxation) X(sorptionIsotherm) X(nonlinearFlowIterations) X(rainSeepageCycles)  \
    X(linearFlowIterations) X(steadyFlowCriterion) X(transientFlowCriterion) X(nonlinearTransportIterations)        \
    X(linearTransportIterations) X(transientTransportCriterion) X(coupledIterations) X(coupledRelaxation)           \
    X(trackingGridsX) X(trackingGridsY) X(trackingGridsZ) X(trackingPattern) X(maxSimulationTime)                  \
    X(variableTimeStep) X(constantTimeStep) X(initialStepSize) X(stepChangePercent) X(maxStepSize)                 \
    X(printDiagnostics) X(printCyclicChange) X(printAtTimes) X(printInterval) X(printFlowInfo) X(printTotalHead)    \
    X(printPressureHead) X(printConcentration) X(printFlux) X(printMoistureContent) X(printDarcyVelocity)           \
    X(binaryDataSets) X(saveAtTimes) X(saveInterval) X(savePressureHead) X(saveMoistureContent) X(saveVelocity)     \
    X(saveConcentration) X(waterDensity) X(waterViscosity) X(waterCompressibility) X(gravity) X(pondingDepth)       \
    X(minPressureHead)

// Saves a model with changed options, wipes the fields, resets the model and compares, so that a
// field missing from either the writer or the reader shows up by name. A new saved option belongs
// in FW_SAVED_FIELDS and needs a non-default value here, or its loss would go unnoticed.
TEST_F(FemwaterTest, DefaultsSavedUnderThePrefixComeBackAtTheNextReset) {
    Model& m = FemwaterModel;
    // Every saved field away from its default, inside its accepted range.
    m.simulationType = 1;
    m.transient = 0;
    m.massLumping = 0;
    m.midDifference = 1;
    m.solver = 2;
    m.quadrature = 1;
    m.weighting = 0;
    m.nonlinearRelaxation = 0.123456789012345;
    // Fifteen significant digits survive the text form, which carries sixteen, so the exact
    // comparison below holds.
    m.linearRelaxation = 1.75;
    m.sorptionIsotherm = 2;
    m.nonlinearFlowIterations = 41;
    m.rainSeepageCycles = 11;
    m.linearFlowIterations = 401;
    m.steadyFlowCriterion = 2e-4;
    m.transientFlowCriterion = -3e-4;
    m.nonlinearTransportIterations = 42;
    m.linearTransportIterations = 17;
    m.transientTransportCriterion = 0.02;
    m.coupledIterations = 12;
    m.coupledRelaxation = 0.75;
    m.trackingGridsX = 2;
    m.trackingGridsY = 3;
    m.trackingGridsZ = 4;
    m.trackingPattern = 0;
    m.maxSimulationTime = 1e6;
    m.variableTimeStep = 1;
    m.constantTimeStep = 2.5;
    m.initialStepSize = 0.1;
    m.stepChangePercent = 12.5;
    m.maxStepSize = 9;
    m.printDiagnostics = 0;
    m.printCyclicChange = 1;
    m.printAtTimes = 1;
    m.printInterval = 5;
    m.printFlowInfo = 0;
    m.printTotalHead = 0;
    m.printPressureHead = 0;
    m.printConcentration = 0;
    m.printFlux = 1;
    m.printMoistureContent = 1;
    m.printDarcyVelocity = 1;
    m.binaryDataSets = 1;
    m.saveAtTimes = 1;
    m.saveInterval = 0;
    m.savePressureHead = 0;
    m.saveMoistureContent = 0;
    m.saveVelocity = 0;
    m.saveConcentration = 0;
    m.waterDensity = 998.2;
    m.waterViscosity = 1.002;
    m.waterCompressibility = 4.4e-10;
    m.gravity = 9.81;
    m.pondingDepth = 0.25;
    m.minPressureHead = -100;
    // Runs from -1 to 2.5 in halves, which binary holds exactly. The array has loops of its own
    // because the field macros assign and compare plain members.
    for (int i = 0; i < 8; ++i) m.fluidCoefficients[i] = i * 0.5 - 1;
    // Never saved: they come back as their built-in defaults.
    m.hotStart = 1;
    m.initialTotalHead = 5;
    m.coupledHeadCriterion = 7;
    m.coupledConcentrationCriterion = 8;
    fwSaveRunOptionDefaults(nullptr);
    // Pushes the text out to disk and empties the cache, so both the reset and the raw look at the
    // file see what was saved.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(std::filesystem::exists(defaultsFile()));

    const Model saved = m;
    fwDeleteModel();
    Model& cleared = m;
// Blanks each listed field between the delete and the reset. Without this a value that merely
// survived fwDeleteModel would pass as one read from the file.
#define FW_CLEAR(field) cleared.field = {};
    FW_SAVED_FIELDS(FW_CLEAR)
#undef FW_CLEAR
    fwInitializeModel();
#define FW_SAME(field) EXPECT_EQ(m.field, saved.field) << #field;
    FW_SAVED_FIELDS(FW_SAME)
#undef FW_SAME
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.fluidCoefficients[i], saved.fluidCoefficients[i]);
    EXPECT_EQ(m.hotStart, 0);
    EXPECT_EQ(m.initialTotalHead, 0.0);
    EXPECT_EQ(m.coupledHeadCriterion, 0.01);
    EXPECT_EQ(m.coupledConcentrationCriterion, 0.05);

    const std::string text = zuvtest::readWholeFile(defaultsFile());
    // Absence in the text proves that these were not written; the values alone could not tell that
    // from written keys that the reader ignores.
    EXPECT_EQ(text.find("[Initial Conditions]"), std::string::npos);
    EXPECT_EQ(text.find("Transient convergence head"), std::string::npos);
    EXPECT_EQ(text.find("Transient convergence concentration"), std::string::npos);
    EXPECT_NE(text.find("[Run Option Parameters]\nFlow/Transport Simulation Option=1\n"), std::string::npos);
    EXPECT_NE(text.find("Solver Option=2\n"), std::string::npos);
    // Doubles are written with fifteen decimals in exponent form: 1e6 becomes
    // 1.000000000000000e+06.
    EXPECT_NE(text.find("Max. simulation time=1.000000000000000e+06\n"), std::string::npos);
    EXPECT_NE(text.find("[Rainfall/evaporation RS3]\nPonding depth=2.500000000000000e-01\n"), std::string::npos);
}

// The reader honours keys that the saver leaves out, so they take effect when added to the
// defaults file by hand.
TEST_F(FemwaterTest, HandEnteredInitialConditionsAreRead) {
    writeSettings(defaultsFile(),
                  "[Initial Conditions]\nInitial condition start type=1\nHot start time=2.5\n"
                  "[Iteration Parameters]\nTransient convergence head=0.2\n");
    // SetUp initialized the model before this file existed, so a second reset is needed to read
    // it.
    fwDeleteModel();
    fwInitializeModel();
    EXPECT_EQ(FemwaterModel.hotStart, 1);
    EXPECT_EQ(FemwaterModel.hotStartTime, 2.5);
    EXPECT_EQ(FemwaterModel.coupledHeadCriterion, 0.2);
}

// fwDeleteModel has to clear pointers held outside the model as well: materials refer to curves in
// the lists that it frees. The test fills the lists, the print and save times and two titles, then
// looks both between delete and initialize and after the pair.
TEST_F(FemwaterTest, DeleteThenInitializeLeavesEveryListEmptyAndNothingReferringToIt) {
    // The material list is a global of its own; a private one is swapped in and the earlier
    // pointer put back at the end.
    MaterialList* savedList = mlMaterialList;
    mlMaterialList = mlInitializeMaterialList();
    ASSERT_NE(mlMaterialList, nullptr);
    Material* material = mlMaterialList->first;
    ASSERT_NE(material, nullptr);

    const double x[2] = {0, 1}, y[2] = {2, 3};
    for (int i = 0; i < FW_SERIES_LIST_COUNT; ++i) {
        TimeSeriesList* list = *fwSeriesListSlot(i);
        ASSERT_NE(list, nullptr) << i;
        EXPECT_EQ(list->kind, 1);
        EXPECT_EQ(list->pointCount, 500);
        xyAddTimeSeries(list, x, y, 2, "s", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, i + 1, 3, 3);
    }
    material->moistureContentCurve = fwMoistureContentCurves->head;
    material->relativeConductivityCurve = fwRelativeConductivityCurves->head;
    material->waterCapacityCurve = fwWaterCapacityCurves->head;
    ASSERT_NE(fwTimeStepSeries, nullptr);
    FemwaterModel.selectedTimeStepSeries = xyAddTimeSeries(fwTimeStepSeries, x, y, 2, "t", 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                                           0, 99, 3, 3);
    FemwaterModel.printTimes = {1, 2, 3};
    FemwaterModel.printTimeCount = 3;
    FemwaterModel.saveTimes = {4};
    FemwaterModel.saveTimeCount = 1;
    std::strcpy(fwBCTitles[1], "bc title");
    std::strcpy(fwGeometryTitles[0], "geometry title");

    fwDeleteModel();
    // The material outlives the model, and a curve pointer left here would refer to a series that
    // is gone.
    EXPECT_EQ(material->moistureContentCurve, nullptr);
    EXPECT_EQ(material->relativeConductivityCurve, nullptr);
    EXPECT_EQ(material->waterCapacityCurve, nullptr);
    EXPECT_EQ(fwTimeStepSeries, nullptr);
    for (int i = 0; i < FW_SERIES_LIST_COUNT; ++i) EXPECT_EQ(*fwSeriesListSlot(i), nullptr) << i;
    fwInitializeModel();

    for (int i = 0; i < FW_SERIES_LIST_COUNT; ++i) {
        ASSERT_NE(*fwSeriesListSlot(i), nullptr) << i;
        EXPECT_EQ((*fwSeriesListSlot(i))->head, nullptr) << i;
    }
    ASSERT_NE(fwTimeStepSeries, nullptr);
    EXPECT_EQ(fwTimeStepSeries->head, nullptr);
    EXPECT_EQ(FemwaterModel.selectedTimeStepSeries, nullptr);
    EXPECT_EQ(FemwaterModel.printTimeCount, 0);
    EXPECT_TRUE(FemwaterModel.printTimes.empty());
    EXPECT_EQ(FemwaterModel.saveTimeCount, 0);
    EXPECT_TRUE(FemwaterModel.saveTimes.empty());
    EXPECT_STREQ(fwBCTitles[1], "");
    EXPECT_STREQ(fwGeometryTitles[0], "");

    mlDeleteMaterialList();
    mlMaterialList = savedList;
}

// An index passed to fwSeriesListSlot stands for a fixed list, so a list that is moved or inserted
// changes what the indexes after it mean.
TEST_F(FemwaterTest, TheListsComeInTheTablesOrder) {
    TimeSeriesList* const expected[] = {
        fwConcentrationSeries,   fwHeadSeries,         fwFluxSeries,
        fwGradientFluxSeries,    fwVariableFluxSeries, fwFlowRateSeries,
        fwMoistureContentCurves, fwRelativeConductivityCurves, fwWaterCapacityCurves,
        fwMaxHeadSeries,         fwMinHeadSeries,      fwPumpSeries,
        fwSubmergedRatingSeries, fwNonSubmergedRatingSeries, fwFluxGateSeries,
        fwHeadGateSeries,        fwSiphonSeries,       fwHeadGateRatingSeries,
    };
    for (int i = 0; i < FW_SERIES_LIST_COUNT; ++i) EXPECT_EQ(*fwSeriesListSlot(i), expected[i]) << i;
    // Compares each pair, so two names cannot stand for one list, which the first loop alone would
    // accept.
    for (int i = 0; i < FW_SERIES_LIST_COUNT; ++i)
        for (int j = i + 1; j < FW_SERIES_LIST_COUNT; ++j) EXPECT_NE(expected[i], expected[j]);
    // The index just past the last list gives null rather than an address.
    EXPECT_EQ(fwSeriesListSlot(FW_SERIES_LIST_COUNT), nullptr);
}

// Deleting 3D nodes through the row in the delete hooks also resets the whole FEMWATER model. The
// test plants a series, print times and a solver choice and calls the row directly.
TEST_F(FemwaterTest, DeletingSelected3DNodesStartsTheModelOver) {
    // meEditConnect works on global hook tables, so both are copied first and put back for later
    // tests.
    const GsDeleteHooks savedRows = gsDeleteHooks;
    const GsSharedMenuHooks savedMenus = gsSharedMenuHooks;
    meEditConnect();
    const double x[1] = {0}, y[1] = {1};
    ASSERT_NE(xyAddTimeSeries(fwHeadSeries, x, y, 1, "h", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 3, 3), nullptr);
    FemwaterModel.printTimes = {1, 2};
    FemwaterModel.printTimeCount = 2;
    // 2 differs from the default 0, so it shows whether the options were read again as well as the
    // lists emptied.
    FemwaterModel.solver = 2;
    allNodesSelected = 0;
    // No node is selected: only the model's reset shows.
    gsDeleteHooks.rows[GS_DELETE_3DMESH_NODES].remove();
    ASSERT_NE(fwHeadSeries, nullptr);
    EXPECT_EQ(fwHeadSeries->head, nullptr);
    EXPECT_EQ(FemwaterModel.printTimeCount, 0);
    EXPECT_TRUE(FemwaterModel.printTimes.empty());
    EXPECT_EQ(FemwaterModel.solver, 0) << "the defaults were read again";
    gsDeleteHooks = savedRows;
    gsSharedMenuHooks = savedMenus;
}
