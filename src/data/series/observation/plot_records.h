// The observation plots: one record per plot with its frame and the curves
// computed for it, the list of plots and the styles of the calibration
// statistics.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"
#include "data/series/plot_frame.h"

struct Coverage;

enum ObservationPlotKind : std::int32_t {
    opkComputedVsObserved = 0,
    opkResidualVsObserved = 1,
    opkErrorVsSimulation = 2,
    opkErrorVsTimeStep = 3,
    opkErrorSummary = 4,
    opkTimeSeries = 5,
    opkProfile = 6,
};

// One curve of a plot; the arrays are the curve's own (malloc).
struct ObsPlotCurve {
    char name[255];  // "target": a calibration target band, drawn filled
    std::int32_t count;
    double xMin, xMax;
    double yMin, yMax;
    double* x;
    double* y;               // -999999999: no computed value
    char (*labels)[255];     // one per point
    std::int32_t* colours;   // one per point (kinds 0 and 1)
    std::int32_t colour;
    std::int32_t lineWidth;
    std::int32_t lineStyle;  // 0 solid, 1 dash, 2 dash-dot, 3 dot
    std::int32_t symbol;
    std::int32_t symbolSize;
    ObsPlotCurve* next;
};

struct ObservationPlot {
    char name[255];
    std::int32_t kind;   // ObservationPlotKind
    Coverage* coverage;  // the observation coverage shown, or null
    PlotFrame frame;
    BYTE displayed;
    BYTE meanError;
    BYTE meanAbsoluteError;
    BYTE rootMeanSquaredError;
    BYTE errorLegend;
    BYTE calibrationTarget;
    std::int32_t targetKind;  // 0 the interval, 1 two standard deviations
    ObsPlotCurve* curves;     // owned; newest first
    std::int32_t symbolColour;
    BYTE symbolsShown;
    std::int32_t symbol, symbolSize;
    ObservationPlot* next;
};

extern ObservationPlot* obPlotList;  // in creation order
extern std::int32_t obPlotCount;
extern ObservationPlot* obCurrentPlot;  // the plot last picked in the plot window
extern BYTE obShowObjectLegend;
extern BYTE obShowCurveLegend;
extern BYTE obAllTimeSteps;
extern BYTE obNoObservedMeasurement;
extern DisplayStyle obMeanErrorLine, obMeanAbsoluteErrorLine, obRootMeanSquaredErrorLine;
extern DisplayStyle obMeanErrorSymbol, obMeanAbsoluteErrorSymbol, obRootMeanSquaredErrorSymbol;

// Forgets the list (without freeing it) and resets the statistic styles.
void obResetPlots();
void obiResetStatisticStyles();
void obInitPlotCurve(ObsPlotCurve* curve);
void obFreePlotCurves(ObservationPlot* plot);
// Frees every plot with its curves and forgets the list.
void obDeleteAllPlots();
// Frees every plot of the coverage; nothing for null.
void obDeleteCoveragePlots(const Coverage* coverage);
// index = (index + 1) modulo 10; the pointer.
int* obNextCycleIndex(int* index);
// One curve freed with its arrays.
void obiFreePlotCurve(ObsPlotCurve* curve);
// Every plot freed with its curves; the list is then empty and no plot is
// current.
void obiFreePlotList();
