// The Opacity Curve dialog: the volume opacity curve drawn as a plot whose
// points are dragged with the mouse or typed in, copied back on OK.
#pragma once

#include "ui/display/raytrace/opacity_curve.h"

// Runs the dialog; 0, or 1 when the working copy could not be made (the
// curve unchanged).
int rtiVolumeRayTraceOpacityCurveDialog();
// The first point whose plot position lies less than 10 pixels from the
// canvas pixel (x, y), or -1; through the plot last laid out.
int rtiPickCurvePoint(const OpacityPoint* points, int count, int x, int y);
