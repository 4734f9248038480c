// The FEMWATER model: the run options, numerical parameters, initial
// conditions, time and output control and fluid properties the system keeps
// beside the 3D mesh to prepare FEMWATER's input, the title lines of its two
// input files, and the XY series lists that hold every transient boundary
// value, material curve, canal curve and the variable time steps.
//
// One global record; the series lists exist from one fwInitializeModel to
// the next fwDeleteModel, and every delete is followed by an initialise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct TimeSeries;
struct TimeSeriesList;

struct FemwaterModelRecord {
    // Run options.
    std::int32_t simulationType;  // 0 flow only, 1 transport only, 2 coupled
    std::int32_t transient;       // 0 steady state, 1 transient
    BYTE massLumping;
    BYTE midDifference;
    std::int32_t solver;      // 0 pointwise iterative, 1 PCG polynomial, 2 PCG incomplete Cholesky
    std::int32_t quadrature;  // 0 nodal/nodal, 1 nodal/Gaussian, 2 Gaussian/nodal, 3 Gaussian/Gaussian
    std::int32_t weighting;   // 0 Crank-Nicolson central, 1 backward difference
    double nonlinearRelaxation;
    double linearRelaxation;
    std::int32_t sorptionIsotherm;  // 0 linear, 1 Freundlich, 2 Langmuir

    // Initial conditions (read from the settings, never written there).
    std::int32_t hotStart;
    double hotStartTime;
    std::int32_t pressureHeadSource;  // 0 from a constant total head, 1 from a data set file
    double initialTotalHead;
    std::int32_t concentrationSource;  // 0 constant, 1 from a data set file
    double initialConcentration;
    std::int32_t initialFileBinary;
    std::int32_t flowFileBinary;
    std::int32_t flowFileTransient;

    // Iteration parameters.
    std::int32_t nonlinearFlowIterations;
    std::int32_t rainSeepageCycles;
    std::int32_t linearFlowIterations;
    double steadyFlowCriterion;
    double transientFlowCriterion;
    std::int32_t nonlinearTransportIterations;
    std::int32_t linearTransportIterations;
    double transientTransportCriterion;
    std::int32_t coupledIterations;
    double coupledRelaxation;
    double coupledHeadCriterion;
    double coupledConcentrationCriterion;

    // Particle tracking.
    std::int32_t trackingGridsX;
    std::int32_t trackingGridsY;
    std::int32_t trackingGridsZ;
    std::int32_t trackingPattern;  // 0 average velocity, 1 single velocity at the start

    // Time control; the series itself lives in fwTimeStepSeries.
    double maxSimulationTime;
    std::int32_t variableTimeStep;
    double constantTimeStep;
    TimeSeries* selectedTimeStepSeries;  // a series of fwTimeStepSeries, or none
    double initialStepSize;
    double stepChangePercent;
    double maxStepSize;

    // Output control.
    BYTE printDiagnostics;
    BYTE printCyclicChange;
    std::int32_t printAtTimes;
    std::int32_t printInterval;
    BYTE printFlowInfo;
    BYTE printTotalHead;
    BYTE printPressureHead;
    BYTE printConcentration;
    BYTE printFlux;
    BYTE printMoistureContent;
    BYTE printDarcyVelocity;
    std::int32_t binaryDataSets;
    std::int32_t saveAtTimes;
    std::int32_t saveInterval;
    BYTE savePressureHead;
    BYTE saveMoistureContent;
    BYTE saveVelocity;
    BYTE saveConcentration;
    // The listed times; the count always equals the vector's size.
    std::int32_t printTimeCount;
    std::vector<double> printTimes;
    std::int32_t saveTimeCount;
    std::vector<double> saveTimes;

    // Fluid properties and the variable boundary.
    double waterDensity;
    double waterViscosity;
    double waterCompressibility;
    double gravity;
    double fluidCoefficients[8];
    double pondingDepth;
    double minPressureHead;
};

extern FemwaterModelRecord FemwaterModel;

// The T1..T3 lines of the geometry and boundary-condition files.
constexpr int FW_TITLE_LENGTH = 256;
extern char fwGeometryTitles[3][FW_TITLE_LENGTH];
extern char fwBCTitles[3][FW_TITLE_LENGTH];
// Copies the texts into fwGeometryTitles, each cut to 255 characters
// (null: empty).
void fwSetGeometryTitles(const char* t1, const char* t2, const char* t3);

// The OP5 card's values, kept only to write them back.
extern BYTE fwOp5Integer;
extern double fwOp5Value;

// The series lists, owner kind 1, owner value 500.
extern TimeSeriesList* fwConcentrationSeries;
extern TimeSeriesList* fwHeadSeries;
extern TimeSeriesList* fwFluxSeries;
extern TimeSeriesList* fwGradientFluxSeries;
extern TimeSeriesList* fwVariableFluxSeries;
extern TimeSeriesList* fwFlowRateSeries;
extern TimeSeriesList* fwMoistureContentCurves;
extern TimeSeriesList* fwRelativeConductivityCurves;
extern TimeSeriesList* fwWaterCapacityCurves;
extern TimeSeriesList* fwMaxHeadSeries;
extern TimeSeriesList* fwMinHeadSeries;
extern TimeSeriesList* fwPumpSeries;
extern TimeSeriesList* fwSubmergedRatingSeries;
extern TimeSeriesList* fwNonSubmergedRatingSeries;
extern TimeSeriesList* fwFluxGateSeries;
extern TimeSeriesList* fwHeadGateSeries;
extern TimeSeriesList* fwSiphonSeries;
extern TimeSeriesList* fwHeadGateRatingSeries;
extern TimeSeriesList* fwTimeStepSeries;

// Makes the eighteen lists and resets the run options from the default
// settings file.
void fwInitializeModel();
// Frees the series lists, the material curve references and the time data;
// the canal reaches stay (fwDeleteAllReaches).
void fwDeleteModel();
// Resets every field with a settings key from the file (null: the default
// settings file), makes a new empty fwTimeStepSeries, frees the listed
// times and empties the titles (the geometry titles only without a 3D
// mesh).
void fwiReadRunOptionDefaults(const char* fileName);
// Frees fwTimeStepSeries with its series and the listed times; the
// selected series becomes none.
void fwiFreeTimeData();
// Writes the fields with a settings key (not the initial conditions nor the
// coupled criteria) to the settings file.
void fwSaveRunOptionDefaults(const char* fileName);

// The lists in the order of their table (not fwTimeStepSeries).
constexpr int FW_SERIES_LIST_COUNT = 18;
TimeSeriesList** fwSeriesListSlot(int index);
