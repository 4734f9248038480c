// What observation coverages show of a model solution in the main window:
// the calibration targets beside the observed points and the side arrows of
// a selected observation arc. The curves of the observation plots are
// work/series/observation/observation_curves.h, the computed values
// work/series/observation/computed_values.h.
#pragma once

#include "work/series/observation/observation_curves.h"

struct FeatureArc;
struct FeaturePoint;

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

// ---- Arcs -------------------------------------------------------------------------------------

// The two 15-pixel arrows left of the arc at its ends, in the current
// drawing mode (the selection marker's XOR: drawn twice they vanish).
void obDrawArcSideArrows(const FeatureArc* arc);
