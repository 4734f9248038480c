// The volume opacity curve: ten points (data value, opacity 0..1) over the
// active data range, ordered by value, that tell a traced volume how
// opaque each value is; and the transfer table the tracer reads, built
// from it and the colour ramp before each picture.
#pragma once

struct OpacityPoint {
    double value;
    double opacity;
};

// The curve: rtOpacityPointCount points in a heap array, or null before
// the first need and after an allocation failed.
extern int rtOpacityPointCount;
extern OpacityPoint* rtOpacityPoints;

// Ten points from opacity 1 at the smallest active value to 0 at the
// largest (the 3D grid's elevation data set rebuilt first when it is
// stale). 0, or 1 after the out-of-memory report (no curve then).
int rtiMakeDefaultOpacityCurve();
// True when the curve's ends lie within 1/500 of the active range's width
// of its ends.
bool rtiOpacityCurveFitsData();
// Whether point index may move to (value, opacity): the opacity within
// 0..1; an end point keeps its value (endPoint set), an interior one must
// stay strictly between its neighbours.
bool rtiCheckCurvePoint(double value, double opacity, const double* values, const double* opacities, int index,
                        bool* endPoint);
// The digits a value of the editor is shown with: -3 (exponent form) for
// magnitudes above 1e6 or below 0.01 (but not about 0), else 3.
int rtiCurveValueDigits(double value);
// The transfer table of the ray-trace options for the volume method (0
// cloud, 1 maximum value): a ramp colour per point by its relative
// position, and the curve's values and opacities, or for method 1 ten
// values evenly over the active range. The colour ramp must be loaded. 0,
// or 1 after the out-of-memory report (the table then empty).
int rtiBuildTransferTable(int method);
// Frees the curve (at shut-down).
void rtiFreeOpacityCurve();
// Registers the curve's release with the ray-trace options' shut-down and
// its transfer table with the scene conversion.
void rtConnectOpacityCurve();
