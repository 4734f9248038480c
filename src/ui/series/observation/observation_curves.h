// What observation coverages show of a model solution: the calibration
// targets beside the observed points, the curves of the observation plots
// (computed against observed values, residuals, error statistics, time
// series with their target bands, profiles along observation arcs) and the
// side arrows of a selected observation arc. Computed values themselves are
// work/series/observation/computed_values.h.
#pragma once

#include "platform/types.h"
#include "foundation/types.h"

struct Coverage;
struct FeatureArc;
struct FeaturePoint;
struct ObservationPlot;
struct ObsPlotCurve;

// ---- Calibration targets ----------------------------------------------------------------------

// The gauge left of an observed point in the main window: bars at plus and
// minus one reference width (the interval, or two standard deviations by
// the display setting), and the error bar (computed - observed) / width,
// capped at two widths with an arrow.
void obDrawCalibrationTarget(const FeaturePoint* point);
// The point's reference width over the mean of its coverage's observed
// points (0 when that mean is 0). The mean is taken once while a target
// drawing is open.
double obiTargetSizeFactor(const FeaturePoint* point);
// Around the drawing of a coverage's points: computed values and the
// coverage means are kept from one target to the next. Nested calls count.
void obBeginTargetDrawing();
void obEndTargetDrawing();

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
// The two 15-pixel arrows left of the arc at its ends, in the current
// drawing mode (the selection marker's XOR: drawn twice they vanish).
void obDrawArcSideArrows(const FeatureArc* arc);
