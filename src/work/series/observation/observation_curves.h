// The curves of the observation plots computed from a model solution:
// computed against observed values, residuals, calibration error
// statistics, time series with their target bands and profiles along
// observation arcs. The computed values themselves are computed_values.h.
#pragma once

#include "foundation/types.h"

struct FeatureArc;
struct ObservationPlot;

// ---- Plot curves ----------------------------------------------------------------------------

// The curves of the plot rebuilt by its kind (a plot without a coverage
// only loses its curves).
void obBuildPlotData(ObservationPlot* plot);
// Every displayed plot of the list rebuilt, with the progress bar (not
// stopped by Escape: a plot must be complete to be drawn).
void obGeneratePlotData();
void obSyncShownDataSets(ObservationPlot* plot);
void obBuildComputedVsObserved(ObservationPlot* plot);
void obBuildResidualVsObserved(ObservationPlot* plot);
void obBuildTimeSeries(ObservationPlot* plot);

// ---- Calibration error statistics ----------------------------------------------------------

constexpr double kObNoStatistic = -9999.0;
void obBuildErrorVsSimulation(ObservationPlot* plot);
void obBuildErrorVsTimeStep(ObservationPlot* plot);
void obBuildErrorSummary(ObservationPlot* plot);

// ---- Profiles -------------------------------------------------------------------------------

void obBuildProfile(ObservationPlot* plot);
// The arc cut by the element edges of the 2D mesh or the grid lines of the
// 2D grid (by its coverage's object), in order along it: a new array
// (std::free) and its count; false with none.
bool obIntersectArcWithObject(const FeatureArc* arc, Mpoint3** points, int* count);
bool obiIntersectFarcWith2dMesh(const FeatureArc* arc, Mpoint3** points, int* count);
bool obiIntersectFarcWith2dGrid(const FeatureArc* arc, Mpoint3** points, int* count);
