/*
 * Keeps the opacity curve as one heap array with its count, and turns it into the parallel value,
 * colour and opacity arrays in the ray-trace options. A table build makes the default curve itself
 * when there is none, so no set-up call has to come before it. The check and digit helpers change
 * no shared state; the editor uses them while it works on its own copy. The connecting function at
 * the end hands the release and the table build over as callbacks.
 */
#include "ui/display/raytrace/opacity_curve.h"

#include <cmath>
#include <cstdlib>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "foundation/messages.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/rt_options.h"
#include "toolkit/drawing/draw.h"

int rtOpacityPointCount = 0;
OpacityPoint* rtOpacityPoints = nullptr;

namespace {

constexpr int rtiCurvePoints = 10;

// The active data range of every object; (0, 1) stands in when none has data.
void rtiActiveRange(double* minimum, double* maximum) {
    double hi = 1.0, lo = 0.0;
    // The maximum goes first here, the reverse of this function's own parameter order.
    fnGetActiveScalarRange(&hi, &lo, 2);
    *minimum = lo;
    *maximum = hi;
}

}  // namespace

// May be called again with no curve: free ignores null, and pointer and count are reset together.
void rtiFreeOpacityCurve() {
    std::free(rtOpacityPoints);
    rtOpacityPoints = nullptr;
    rtOpacityPointCount = 0;
}

int rtiMakeDefaultOpacityCurve() {
    rtiFreeOpacityCurve();
    rtOpacityPoints = static_cast<OpacityPoint*>(std::malloc(rtiCurvePoints * sizeof(OpacityPoint)));
    if (!rtOpacityPoints) {
        gnOutOfMemory("rtRayTraceOptionsDialog");
        return 1;
    }
    rtOpacityPointCount = rtiCurvePoints;
    // Has to come before the range is read, or the curve's ends could be taken from outdated
    // elevations.
    if (gd3DGrid.elevationStale && gd3DGrid.countX > 0 && gd3DGrid.countY > 0 && gd3DGrid.countZ > 0) {
        noBuildGridNodeElevationFunction(&gd3DGrid, 10);
        gd3DGrid.elevationStale = 0;
    }
    double lo = 0.0, hi = 1.0;
    rtiActiveRange(&lo, &hi);
    for (int i = 0; i < rtiCurvePoints; ++i) {
        // For a range of 10 to 100, point 3 gets value 40 and opacity 6/9. The 9 is rtiCurvePoints
        // - 1 and must change with it.
        rtOpacityPoints[i].value = lo + i / 9.0 * (hi - lo);
        rtOpacityPoints[i].opacity = (9 - i) / 9.0;
    }
    return 0;
}

bool rtiOpacityCurveFitsData() {
    if (!rtOpacityPoints || rtOpacityPointCount < 2) return false;
    double lo = 0.0, hi = 1.0;
    rtiActiveRange(&lo, &hi);
    const double r = hi - lo;
    // A range of 0 to 50 allows each end to be off by 0.1; a constant data set has r = 0 and needs
    // exact equality.
    return std::fabs(lo - rtOpacityPoints[0].value) <= r / 500 &&
           std::fabs(hi - rtOpacityPoints[rtOpacityPointCount - 1].value) <= r / 500;
}

bool rtiCheckCurvePoint(double value, double opacity, const double* values, const double*, int index,
                        bool* endPoint) {
    *endPoint = false;
    // Written as a negated range test so that a NaN opacity is refused too.
    if (!(opacity >= 0.0 && opacity <= 1.0)) return false;
    // Returning here also keeps the neighbour test below from reading outside the array. The last
    // index comes from the shared count, so values must hold that many entries.
    if (index == 0 || index == rtOpacityPointCount - 1) {
        *endPoint = true;
        return true;
    }
    return values[index - 1] < value && value < values[index + 1];
}

int rtiCurveValueDigits(double value) {
    const double a = std::fabs(value);
    // In double arithmetic 0.1 * 0.1 lands just above 0.01, so 0.01 itself takes the exponent
    // form. Magnitudes up to 1e-30 count as zero.
    return (a > 1e6 || (a < 0.1 * 0.1 && a > 1e-30)) ? -3 : 3;
}

int rtiBuildTransferTable(int method) {
    if (!rtOpacityPoints && rtiMakeDefaultOpacityCurve() != 0) return 1;
    RtOptions* o = rtGetRayTraceOptions();
    std::free(o->transferValues);
    std::free(o->transferColors);
    std::free(o->transferOpacities);
    // Pointers and count are cleared before allocating, so that a failure leaves an empty table
    // and no dangling pointers.
    o->transferValues = o->transferColors = o->transferOpacities = nullptr;
    o->transferCount = 0;
    const int n = rtOpacityPointCount;
    o->transferValues = static_cast<double*>(std::malloc(n * sizeof(double)));
    o->transferColors = static_cast<double*>(std::malloc(3 * n * sizeof(double)));
    o->transferOpacities = static_cast<double*>(std::malloc(n * sizeof(double)));
    if (!o->transferValues || !o->transferColors || !o->transferOpacities) {
        gnOutOfMemory("rtConvertSceneForRayTracer");
        // Some of the three may have been allocated; free ignores those that are null.
        std::free(o->transferValues);
        std::free(o->transferColors);
        std::free(o->transferOpacities);
        o->transferValues = o->transferColors = o->transferOpacities = nullptr;
        return 1;
    }
    o->transferCount = n;
    const double first = rtOpacityPoints[0].value, width = rtOpacityPoints[n - 1].value - first;
    double lo = 0.0, hi = 1.0;
    if (method == 1) rtiActiveRange(&lo, &hi);
    for (int i = 0; i < n; ++i) {
        // A constant data set gives ten equal values: every point takes the
        // ramp's first colour rather than a division by zero.
        const double f = width > 0.0 ? (rtOpacityPoints[i].value - first) / width : 0.0;
        drGetRampColor(f, &o->transferColors[3 * i], &o->transferColors[3 * i + 1], &o->transferColors[3 * i + 2]);
        if (method == 1) {
            // The last point takes hi directly, so rounding cannot leave the table short of the
            // range. A range of 0 to 90 with ten points gives 0, 10, 20 and so on to 90.
            o->transferValues[i] = i == n - 1 ? hi : lo + i * (hi - lo) / (n - 1);
            o->transferOpacities[i] = 0.0;
        } else {
            o->transferValues[i] = rtOpacityPoints[i].value;
            o->transferOpacities[i] = rtOpacityPoints[i].opacity;
        }
    }
    return 0;
}

void rtConnectOpacityCurve() {
    rtSetOpacityCurveRelease(rtiFreeOpacityCurve);
    rtConvertHooks.buildTransferTable = rtiBuildTransferTable;
}
