/*
 * Holds the global FEMWATER model record, its titles and its XY series lists, and moves the run
 * options between the record and a settings file. One table of keys drives both directions:
 * readKey checks a value by its row's rule and stores it or a default, while writeKey saves the
 * field as it stands. fwInitializeModel makes the lists and then has fwiReadRunOptionDefaults fill
 * the record; fwDeleteModel frees the boundary conditions before the series they name. The time
 * step list lies outside the table of lists, so the reset and the delete both handle it through
 * fwiFreeTimeData.
 */
#include "data/models/femwater/femwater_model.h"

#include <cstdio>
#include <cstring>

#include "foundation/settings_file.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/series/xy/xy_series.h"

// Zero in every field until the first fwInitializeModel; nonzero defaults such as the gravity
// value come from the key table, not from here.
FemwaterModelRecord FemwaterModel{};

char fwGeometryTitles[3][FW_TITLE_LENGTH] = {};
char fwBCTitles[3][FW_TITLE_LENGTH] = {};

// The "%s" format keeps a percent sign in a title as plain text. The texts must not point into
// fwGeometryTitles itself, since snprintf does not allow source and target to overlap.
void fwSetGeometryTitles(const char* t1, const char* t2, const char* t3) {
    const char* texts[3] = {t1, t2, t3};
    for (int i = 0; i < 3; ++i)
        std::snprintf(fwGeometryTitles[i], FW_TITLE_LENGTH, "%s", texts[i] ? texts[i] : "");
}

// No function here resets these two, so they outlive both a reset and a delete of the model.
BYTE fwOp5Integer = 0;
double fwOp5Value = 0.0;

TimeSeriesList* fwConcentrationSeries = nullptr;
TimeSeriesList* fwHeadSeries = nullptr;
TimeSeriesList* fwFluxSeries = nullptr;
TimeSeriesList* fwGradientFluxSeries = nullptr;
TimeSeriesList* fwVariableFluxSeries = nullptr;
TimeSeriesList* fwFlowRateSeries = nullptr;
TimeSeriesList* fwMoistureContentCurves = nullptr;
TimeSeriesList* fwRelativeConductivityCurves = nullptr;
TimeSeriesList* fwWaterCapacityCurves = nullptr;
TimeSeriesList* fwMaxHeadSeries = nullptr;
TimeSeriesList* fwMinHeadSeries = nullptr;
TimeSeriesList* fwPumpSeries = nullptr;
TimeSeriesList* fwSubmergedRatingSeries = nullptr;
TimeSeriesList* fwNonSubmergedRatingSeries = nullptr;
TimeSeriesList* fwFluxGateSeries = nullptr;
TimeSeriesList* fwHeadGateSeries = nullptr;
TimeSeriesList* fwSiphonSeries = nullptr;
TimeSeriesList* fwHeadGateRatingSeries = nullptr;
// Not in kLists: each settings read replaces this list, whereas the others are replaced only by
// fwInitializeModel.
TimeSeriesList* fwTimeStepSeries = nullptr;

namespace {

// What XY series lists of the model are made with.
constexpr int kListKind = 1;
constexpr int kListPoints = 500;

// The first nine lists hold boundary values and material curves; the rest
// are the canal network's.
constexpr int kConditionListCount = 9;

// The order matters twice: fwSeriesListSlot hands out these positions, and fwDeleteModel splits
// the table at kConditionListCount. Index 8, the water capacity curves, is the last of the first
// group and index 9, the maximum heads, the first canal list. A new list must go into the right
// group, with both counts adjusted.
TimeSeriesList** const kLists[FW_SERIES_LIST_COUNT] = {
    &fwConcentrationSeries,   &fwHeadSeries,         &fwFluxSeries,
    &fwGradientFluxSeries,    &fwVariableFluxSeries, &fwFlowRateSeries,
    &fwMoistureContentCurves, &fwRelativeConductivityCurves, &fwWaterCapacityCurves,
    &fwMaxHeadSeries,         &fwMinHeadSeries,      &fwPumpSeries,
    &fwSubmergedRatingSeries, &fwNonSubmergedRatingSeries, &fwFluxGateSeries,
    &fwHeadGateSeries,        &fwSiphonSeries,       &fwHeadGateRatingSeries,
};

// The rule also fixes the type behind Key::field: BYTE for Flag, double for the two real rules,
// int32 for the rest.
enum class Rule {
    IntRange,     // outside [low, high]: the default
    IntAtLeast0,  // negative: the default
    IntAtLeast1,  // below 1: 1
    Interval,     // missing: 1; negative: 0
    Flag,         // any integer, kept as its low byte
    RealRange,    // outside [low, high], bounds included: the default
    RealAny,
};

// One row of the settings table. The field pointer is untyped, so the compiler cannot catch a rule
// that does not fit the field; a wrong pair would read or write the wrong number of bytes. Only
// the two range rules look at low and high, and the other rows leave them 0. IntAtLeast1 and
// Interval use their own fixed values instead of fallback.
struct Key {
    const char* section;
    const char* key;
    Rule rule;
    void* field;
    double fallback;
    double low;
    double high;
    bool written;  // false: read from the settings but never saved there
};

// Upper bound for values that need only be non-negative; it still turns away infinity, which then
// becomes the default.
constexpr double kBig = 1e37;

// Section and key texts are the lookup names in the settings file. Changing one makes values saved
// under the old text unreachable, and the field then takes its default.
const char* const kRun = "Run Option Parameters";
const char* const kInitial = "Initial Conditions";
const char* const kIteration = "Iteration Parameters";
const char* const kTracking = "Particle Tracking Parameters";
const char* const kTime = "Time Control";
const char* const kOutput = "Output Control";
const char* const kInitSteps = "Initialize time steps";
const char* const kFluid = "Fluid Properties";
const char* const kCoefficients = "Fluid Coefficients";
const char* const kVariable = "Rainfall/evaporation RS3";

// Every field with a settings key, in the order of the file.
std::vector<Key> keys() {
    // The rows hold addresses inside the one global record, so a table built at any time reads and
    // writes the live fields.
    FemwaterModelRecord& m = FemwaterModel;
    std::vector<Key> k = {
        {kRun, "Flow/Transport Simulation Option", Rule::IntRange, &m.simulationType, 2, 0, 2, true},
        {kRun, "Steady State/Transient Option", Rule::IntRange, &m.transient, 1, 0, 1, true},
        {kRun, "Mass Lumping", Rule::Flag, &m.massLumping, 1, 0, 0, true},
        {kRun, "Mid-Difference", Rule::Flag, &m.midDifference, 0, 0, 0, true},
        {kRun, "Solver Option", Rule::IntRange, &m.solver, 0, 0, 2, true},
        {kRun, "Quadrature Option", Rule::IntRange, &m.quadrature, 3, 0, 3, true},
        {kRun, "Weighting Factor", Rule::IntRange, &m.weighting, 1, 0, 1, true},
        {kRun, "Iter. Parameter For Non-Linear Flow And Transport", Rule::RealRange, &m.nonlinearRelaxation, 1.0, 0.0,
         2.0, true},
        {kRun, "Iter. Parameter For Linear Flow And Transport", Rule::RealRange, &m.linearRelaxation, 1.0, 0.0, 2.0,
         true},
        {kRun, "Sorption Isotherm Option", Rule::IntRange, &m.sorptionIsotherm, 0, 0, 2, true},

        {kInitial, "Initial condition start type", Rule::IntRange, &m.hotStart, 0, 0, 1, false},
        {kInitial, "Hot start time", Rule::RealRange, &m.hotStartTime, 0.0, 0, kBig, false},
        {kInitial, "Initial pressure head conditions source", Rule::IntRange, &m.pressureHeadSource, 0, 0, 1, false},
        {kInitial, "Initial constant total head", Rule::RealRange, &m.initialTotalHead, 0.0, 0, kBig, false},
        {kInitial, "Initial concentration conditions source", Rule::IntRange, &m.concentrationSource, 0, 0, 1, false},
        {kInitial, "Initial constant concentration", Rule::RealRange, &m.initialConcentration, 0.0, 0, kBig, false},

        {kIteration, "# iter. Non-linear Flow Equation", Rule::IntAtLeast0, &m.nonlinearFlowIterations, 40, 0, 0, true},
        {kIteration, "# Cycles Rain Seepage", Rule::IntAtLeast0, &m.rainSeepageCycles, 10, 0, 0, true},
        {kIteration, "# iter. Linear Flow Equation", Rule::IntAtLeast0, &m.linearFlowIterations, 400, 0, 0, true},
        {kIteration, "Steady Convergence For Flow Simulation", Rule::RealAny, &m.steadyFlowCriterion, 0.001, 0, 0,
         true},
        {kIteration, "Transient Convergence For Flow Simulation", Rule::RealAny, &m.transientFlowCriterion, 0.001, 0, 0,
         true},
        {kIteration, "# iter. Non-linear Transport Equation", Rule::IntAtLeast0, &m.nonlinearTransportIterations, 40, 0,
         0, true},
        {kIteration, "# iter. Linear Transport Equation", Rule::IntAtLeast0, &m.linearTransportIterations, 400, 0, 0,
         true},
        {kIteration, "Transient Convergence For Transport Simulation", Rule::RealAny, &m.transientTransportCriterion,
         0.01, 0, 0, true},
        {kIteration, "# iter. Coupled Transient", Rule::IntAtLeast0, &m.coupledIterations, 10, 0, 0, true},
        {kIteration, "Iter. Param. Coupled Transient", Rule::RealAny, &m.coupledRelaxation, 0.5, 0, 0, true},
        {kIteration, "Transient convergence head", Rule::RealAny, &m.coupledHeadCriterion, 0.01, 0, 0, false},
        {kIteration, "Transient convergence concentration", Rule::RealAny, &m.coupledConcentrationCriterion, 0.05, 0,
         0, false},

        {kTracking, "Num. Grids in X-dir", Rule::IntAtLeast1, &m.trackingGridsX, 1, 0, 0, true},
        {kTracking, "Num. Grids in Y-dir", Rule::IntAtLeast1, &m.trackingGridsY, 1, 0, 0, true},
        {kTracking, "Num. Grids in Z-dir", Rule::IntAtLeast1, &m.trackingGridsZ, 1, 0, 0, true},
        {kTracking, "Particle Tracking Pattern", Rule::IntRange, &m.trackingPattern, 1, 0, 1, true},

        {kTime, "Max. simulation time", Rule::RealRange, &m.maxSimulationTime, 12.0, 0, kBig, true},
        {kTime, "Constant/Variable time step", Rule::IntRange, &m.variableTimeStep, 0, 0, 1, true},
        {kTime, "Constant time step value", Rule::RealRange, &m.constantTimeStep, 1.0, 0, kBig, true},

        {kOutput, "Print diagnostic output", Rule::Flag, &m.printDiagnostics, 1, 0, 0, true},
        {kOutput, "Print cyclic change", Rule::Flag, &m.printCyclicChange, 0, 0, 0, true},
        {kOutput, "Print times option", Rule::IntRange, &m.printAtTimes, 0, 0, 1, true},
        {kOutput, "Print interval", Rule::Interval, &m.printInterval, 1, 0, 0, true},
        {kOutput, "Print flow information", Rule::Flag, &m.printFlowInfo, 1, 0, 0, true},
        {kOutput, "Print total head", Rule::Flag, &m.printTotalHead, 1, 0, 0, true},
        {kOutput, "Print pressure head", Rule::Flag, &m.printPressureHead, 1, 0, 0, true},
        {kOutput, "Print concentration", Rule::Flag, &m.printConcentration, 1, 0, 0, true},
        {kOutput, "Print flux", Rule::Flag, &m.printFlux, 0, 0, 0, true},
        {kOutput, "Print moisture content", Rule::Flag, &m.printMoistureContent, 0, 0, 0, true},
        {kOutput, "Print darcy velocity", Rule::Flag, &m.printDarcyVelocity, 0, 0, 0, true},
        {kOutput, "ASCII/Binary format", Rule::IntRange, &m.binaryDataSets, 0, 0, 1, true},
        {kOutput, "Save options", Rule::IntRange, &m.saveAtTimes, 0, 0, 1, true},
        {kOutput, "Save interval", Rule::Interval, &m.saveInterval, 1, 0, 0, true},
        {kOutput, "Save pressure head file", Rule::Flag, &m.savePressureHead, 1, 0, 0, true},
        {kOutput, "Save moisture content file", Rule::Flag, &m.saveMoistureContent, 1, 0, 0, true},
        {kOutput, "Save velocity file", Rule::Flag, &m.saveVelocity, 1, 0, 0, true},
        {kOutput, "Save concentration file", Rule::Flag, &m.saveConcentration, 1, 0, 0, true},

        {kInitSteps, "Initial time step size", Rule::RealAny, &m.initialStepSize, 1.0, 0, 0, true},
        {kInitSteps, "Percent change in time step size", Rule::RealAny, &m.stepChangePercent, 0.0, 0, 0, true},
        {kInitSteps, "Maximum delta time step", Rule::RealAny, &m.maxStepSize, 1.0, 0, 0, true},

        {kFluid, "Density of water", Rule::RealRange, &m.waterDensity, 1000.0, 0, kBig, true},
        {kFluid, "Viscosity of water", Rule::RealRange, &m.waterViscosity, 4.68, 0, kBig, true},
        {kFluid, "Compressibility of water", Rule::RealRange, &m.waterCompressibility, 0.0, 0, kBig, true},
        {kFluid, "Acceleration of gravity", Rule::RealRange, &m.gravity, 1.27e8, 0, kBig, true},
    };
    static const char* const coefficientKeys[8] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
    static const double coefficientDefaults[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    // A1 to A8 map to fluidCoefficients[0] to [7]; A1 and A5 fall back to 1 and the others to 0.
    for (int i = 0; i < 8; ++i)
        k.push_back({kCoefficients, coefficientKeys[i], Rule::RealAny, &m.fluidCoefficients[i], coefficientDefaults[i],
                     0, 0, true});
    // Both take any real number, so a negative minimum pressure head is kept.
    k.push_back({kVariable, "Ponding depth", Rule::RealAny, &m.pondingDepth, 0.0, 0, 0, true});
    k.push_back({kVariable, "Minimum pressure head", Rule::RealAny, &m.minPressureHead, 0.0, 0, 0, true});
    return k;
}

// A new rule for a double field must be added here, or readKey and writeKey would treat the field
// as an int32.
bool isRealRule(Rule rule) { return rule == Rule::RealRange || rule == Rule::RealAny; }

// Stores a value in the field on every path, so nothing from before the read survives in a field
// that has a row.
void readKey(const Key& k, const char* file) {
    if (k.rule == Rule::Flag) {
        BYTE* flag = static_cast<BYTE*>(k.field);
        if (!stReadBool(k.section, k.key, flag, file)) *flag = static_cast<BYTE>(k.fallback);
        return;
    }
    if (isRealRule(k.rule)) {
        double* value = static_cast<double*>(k.field);
        double v = 0.0;
        // Relaxation factors show the range rule: 2.0 lies on the bound and stays, while 2.5
        // becomes the default 1.0. RealAny replaces a value only when the read fails.
        const bool ok = stReadDouble(k.section, k.key, &v, file) != 0;
        // Written as "not inside" so that a NaN falls back too.
        if (!ok || (k.rule == Rule::RealRange && !(v >= k.low && v <= k.high))) v = k.fallback;
        *value = v;
        return;
    }
    std::int32_t* value = static_cast<std::int32_t*>(k.field);
    std::int32_t v = 0;
    const bool ok = stReadInt(k.section, k.key, &v, file) != 0;
    // The table keeps defaults and bounds as doubles for all rules; the integer ones are small
    // whole numbers, so the cast loses nothing.
    const std::int32_t fallback = static_cast<std::int32_t>(k.fallback);
    switch (k.rule) {
        case Rule::IntRange:
            // A bad value is replaced, not clamped: a solver option of 3 lies outside 0 to 2 and
            // becomes 0, not 2.
            if (!ok || v < static_cast<std::int32_t>(k.low) || v > static_cast<std::int32_t>(k.high)) v = fallback;
            break;
        case Rule::IntAtLeast0:
            // Zero iterations are accepted; -1 for the non-linear flow iterations gives 40.
            if (!ok || v < 0) v = fallback;
            break;
        case Rule::IntAtLeast1:
            if (!ok || v < 1) v = 1;
            break;
        // Absent and negative differ here: no key gives 1, -5 gives 0, and a stored 0 stays 0.
        case Rule::Interval:
            if (!ok)
                v = 1;
            else if (v < 0)
                v = 0;
            break;
        // Flag and the real rules have returned above, so no rule reaches this.
        default:
            break;
    }
    *value = v;
}

// Applies no rule when saving. An out-of-range value goes to the file unchanged and is replaced by
// the default only when readKey next meets it.
void writeKey(const Key& k, const char* file) {
    if (k.rule == Rule::Flag)
        stWriteBool(k.section, k.key, *static_cast<const BYTE*>(k.field), file);
    else if (isRealRule(k.rule))
        stWriteDouble(k.section, k.key, *static_cast<const double*>(k.field), file);
    else
        stWriteInt(k.section, k.key, *static_cast<const std::int32_t*>(k.field), file);
}

// Nodes alone are enough to count as a mesh, even before any element exists.
bool has3DMesh() { return me3DMesh.nodes.count > 0 || me3DMesh.elements.count > 0; }

}  // namespace

// Returns the address of the global pointer, not the list, so a slot still leads to the current
// list after fwInitializeModel has replaced it. An index outside 0 to 17 gives null.
TimeSeriesList** fwSeriesListSlot(int index) {
    return index >= 0 && index < FW_SERIES_LIST_COUNT ? kLists[index] : nullptr;
}

void fwInitializeModel() {
    for (TimeSeriesList** list : kLists) {
        // Only start-up finds no lists; a reset without a delete before it
        // would otherwise lose the series held.
        if (*list) xyFreeTimeSeriesList(*list);
        *list = xyNewTimeSeriesList(kListKind, kListPoints);
    }
    // Also makes fwTimeStepSeries, which the loop above does not cover.
    fwiReadRunOptionDefaults(nullptr);
}

void fwiFreeTimeData() {
    if (fwTimeStepSeries) xyFreeTimeSeriesList(fwTimeStepSeries);
    // The selection points into the list just freed, so it must not outlive it.
    FemwaterModel.selectedTimeStepSeries = nullptr;
    FemwaterModel.printTimes.clear();
    // clear alone keeps the capacity; this asks for the memory back as well.
    FemwaterModel.printTimes.shrink_to_fit();
    // The counts are stored apart from the vectors and have to be zeroed with them.
    FemwaterModel.printTimeCount = 0;
    FemwaterModel.saveTimes.clear();
    FemwaterModel.saveTimes.shrink_to_fit();
    FemwaterModel.saveTimeCount = 0;
}

void fwDeleteModel() {
    // The conditions go first: transient ones name series of the lists.
    fwFreeAllBCs();
    for (int i = 0; i < kConditionListCount; ++i)
        if (*kLists[i]) xyFreeTimeSeriesList(*kLists[i]);
    if (mlMaterialList) {
        // The materials stay but refer to curves in the lists just freed, so their references are
        // dropped here.
        for (Material* m = mlMaterialList->first; m; m = m->next) {
            m->moistureContentCurve = nullptr;
            m->relativeConductivityCurve = nullptr;
            m->waterCapacityCurve = nullptr;
        }
    }
    for (int i = kConditionListCount; i < FW_SERIES_LIST_COUNT; ++i)
        if (*kLists[i]) xyFreeTimeSeriesList(*kLists[i]);
    fwiFreeTimeData();
}

void fwiReadRunOptionDefaults(const char* fileName) {
    // Without a name the defaults come from the file the saver writes, the
    // one under the -ini prefix.
    const std::string defaultName = fileName ? std::string() : gsDefaultSettingsFileName();
    // The pointer may refer to defaultName's buffer, which is why that string is a local living to
    // the end of the function.
    const char* file = fileName ? fileName : defaultName.c_str();
    for (const Key& k : keys()) readKey(k, file);

    // The old list has to be freed before the next line overwrites the only pointer to it. This
    // also discards listed print and save times, which have no settings key.
    fwiFreeTimeData();
    fwTimeStepSeries = xyNewTimeSeriesList(kListKind, kListPoints);
    std::memset(fwBCTitles, 0, sizeof fwBCTitles);
    // Geometry titles belong to the mesh, so a reset keeps them while one is loaded; the boundary
    // condition titles go in either case.
    if (!has3DMesh()) std::memset(fwGeometryTitles, 0, sizeof fwGeometryTitles);
}

void fwSaveRunOptionDefaults(const char* fileName) {
    const std::string defaultName = fileName ? std::string() : gsDefaultSettingsFileName();
    const char* file = fileName ? fileName : defaultName.c_str();
    // Rows not marked as written are skipped, so changes to those fields in the record do not
    // reach the file, though a read still looks for their keys.
    for (const Key& k : keys())
        if (k.written) writeKey(k, file);
}
