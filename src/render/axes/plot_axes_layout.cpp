// Where the plot axes go and how they are spaced: the axes the view can
// show, automatic ranges, end points, round tick intervals comparable
// across the dimensions, the default size of ticks and text, and the
// directions in which ticks point and text reads.
#include <algorithm>
#include <cmath>
#include <climits>

#include "foundation/geom3d.h"
#include "render/axes/plot_axes.h"
#include "render/axes/plot_axes_layout.h"
#include "render/axes/plot_axes_ticks.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"

namespace {

// A magnification of zero reads as 1, which keeps the division in axiComputeTextDirections
// defined.
double axiZMagnification() { return vwView.zMagnification != 0.0 ? vwView.zMagnification : 1.0; }

// A count from a quotient that may be huge or not a number.
int axiSafeCount(double v) {
    // The negated comparison also sends NaN to 0, which `v <= 0.0` would let through. Both tests
    // must come before the cast, since converting NaN or an out-of-range double to int is
    // undefined.
    if (!(v > 0.0)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// Letters other than X and Y, in either case, select Z.
int axiDimension(char letter) {
    switch (letter) {
    case 'X': case 'x': return 0;
    case 'Y': case 'y': return 1;
    default: return 2;
    }
}

}  // namespace

// ---- The grid the axes follow ----------------------------------------------------------------

bool axiGridExists(int origin) {
    // Origin 1 asks for the grid frame with flag 1 and origin 2 with flag 0, the same mapping as
    // axiGridFlag. Other origins have no grid.
    RdGridFrame frame;
    if (origin == 1) return vwGetGridFrame(1, &frame);
    if (origin == 2) return vwGetGridFrame(0, &frame);
    return false;
}

// When local coordinates are chosen but the grid is absent, this is false and the conversions
// below leave points in world coordinates.
bool axiUsesLocalFrame() {
    return axPlacement.coordinates == 1 && axiGridExists(axPlacement.origin);
}

int axiGridFlag() { return axPlacement.origin == 1 ? 1 : 0; }

// Stored ranges are relative to this offset: axiComputeAutoScale subtracts it and
// axiComputeAxisEndPoints adds it back. It stays zero in local coordinates, where the frame
// conversion already accounts for the origin.
void axiOriginOffset(double o[3]) {
    o[0] = o[1] = o[2] = 0.0;
    if (axPlacement.coordinates != 0) return;
    RdGridFrame frame;
    const int origin = axPlacement.origin;
    if ((origin != 1 && origin != 2) || !vwGetGridFrame(origin == 1 ? 1 : 0, &frame)) return;
    o[0] = frame.origin[0];
    o[1] = frame.origin[1];
    o[2] = frame.origin[2];
}

void axiFromGridFrame(double p[3]) {
    if (!axiUsesLocalFrame()) return;
    vwGridFrameToWorld(p[0], p[1], p[2], &p[0], &p[1], &p[2], axiGridFlag());
}

void axiIntoGridFrame(double p[3]) {
    if (!axiUsesLocalFrame()) return;
    vwWorldToGridFrame(p[0], p[1], p[2], &p[0], &p[1], &p[2], axiGridFlag());
}

void axiDirectionFromGridFrame(const double in[3], double out[3]) {
    if (!axiUsesLocalFrame()) {
        std::copy(in, in + 3, out);
        return;
    }
    // Converting the tip and the zero point and subtracting them cancels the frame's translation,
    // leaving its effect on the direction. This path normalizes the result; the early return
    // copies the input at its own length.
    double p[3] = {in[0], in[1], in[2]}, o[3] = {0.0, 0.0, 0.0};
    axiFromGridFrame(p);
    axiFromGridFrame(o);
    Mpoint3 u{};
    gmNormalizeVector(p[0] - o[0], p[1] - o[1], p[2] - o[2], &u);
    out[0] = u.x;
    out[1] = u.y;
    out[2] = u.z;
}

// ---- Candidate axes -------------------------------------------------------------------------

void axiFindCandidateAxes() {
    double lo[3], hi[3];
    vwGetSceneExtents(lo, hi);
    const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = (hi[2] - lo[2]) * axiZMagnification();
    AxesPlacement& p = axPlacement;
    p.candidateCount = 0;
    // Callers pass axis numbers counted from 1, while the stored candidates count from 0.
    auto pair = [&](int first, int second) {
        p.candidates[p.candidateCount++] = first - 1;
        p.candidates[p.candidateCount++] = second - 1;
    };
    // A dimension gets axes when its extent exceeds 5 percent of the larger of the other two. In
    // plan view with dx 100, dy 4 and dz 0, X passes, but Y fails because 4 is below 5.
    if (vwView.planView) {
        if (dx > 0.05 * std::max(dy, dz)) pair(1, 2);
        if (dy > 0.05 * std::max(dx, dz)) pair(5, 6);
    } else if (vwView.frontView) {
        if (dx > 0.05 * std::max(dy, dz)) pair(1, 3);
        if (dz > 0.05 * std::max(dx, dy)) pair(9, 10);
    } else if (vwView.sideView) {
        if (dy > 0.05 * std::max(dx, dz)) pair(5, 7);
        if (dz > 0.05 * std::max(dx, dy)) pair(9, 11);
    } else if (dx < 0.05 * std::max(dy, dz)) {
        if (dy > 0.05 * dz) pair(5, 7);
        if (dz > 0.05 * dy) pair(9, 11);
    } else if (dy < 0.05 * std::max(dx, dz)) {
        if (dx > 0.05 * dz) pair(1, 3);
        if (dz > 0.05 * dx) pair(9, 10);
    } else if (dz < 0.05 * std::max(dx, dy)) {
        if (dx > 0.05 * dy) pair(1, 2);
        if (dy > 0.05 * dx) pair(5, 6);
    } else {
        for (int i = 0; i < axAxisCount; ++i) p.candidates[p.candidateCount++] = i;
    }
    // Axes are stored in fours by dimension, so index / 4 gives 0 for X, 1 for Y and 2 for Z. The
    // range and tick code relies on these flags, so candidates must be found first.
    p.available[0] = p.available[1] = p.available[2] = 0;
    for (int k = 0; k < p.candidateCount; ++k) p.available[p.candidates[k] / 4] = 1;
}

bool axiIsCandidate(int axis) {
    for (int k = 0; k < axPlacement.candidateCount; ++k)
        if (axPlacement.candidates[k] == axis) return true;
    return false;
}

// ---- Ranges and ticks ------------------------------------------------------------------------

void axiComputeAutoScale() {
    double lo[3], hi[3];
    BYTE empty = 1;
    if (axiUsesLocalFrame()) {
        vwComputeGridFrameExtents(&empty, axiGridFlag());
        vwGetGridFrameExtents(lo, hi);
    } else {
        vwComputeSceneExtents(&empty, 1);
        vwGetSceneExtents(lo, hi);
    }
    double o[3];
    axiOriginOffset(o);
    PlotAxes& a = axPlotAxes;
    for (int k = 0; k < 3; ++k) {
        // A nonzero scale mode marks a manual dimension, whose range and interval are kept.
        if (a.scaleMode[k] != 0) continue;
        a.rangeMin[k] = lo[k] - o[k];
        a.rangeMax[k] = hi[k] - o[k];
        const double extent = std::fabs(hi[k] - lo[k]);
        // Placement 1 leaves a margin of 15 percent at both ends: 0 to 100 becomes -15 to 115,
        // before the bounds are rounded outward to whole steps.
        if (axPlacement.placement == 1) {
            a.rangeMin[k] -= 0.15 * extent;
            a.rangeMax[k] += 0.15 * extent;
        }
        if (axPlacement.available[k]) {
            if (axPlacement.placement == 1) {
                double step = 0.0;
                int count = 0;
                axiRoundRangeToTicks(&a.rangeMin[k], &a.rangeMax[k], &step, &count, 1, 20);
            }
            // A tenth of the range is a starting interval. axiComputeDimensionTicks keeps it if no
            // round step can be found.
            a.tickInterval[k] = (a.rangeMax[k] - a.rangeMin[k]) / 10.0;
            a.labelEvery[k] = 1;
        }
    }
}

// Widens the bounds outward to multiples of a round step. If no usable step is found, none of the
// four outputs is written, so callers must initialize step and count beforehand.
void axiRoundRangeToTicks(double* min, double* max, double* step, int* count, int minCount, int maxCount) {
    const double r = std::fabs(*max - *min);
    double s = 0.0;
    int n = 0;
    plComputeAxisTickSpacing(plGetPowerOfTenShift(r), r, minCount, maxCount, &s, &n);
    // A zero range (or one no round step fits) keeps its bounds.
    if (!(s > 0.0) || !std::isfinite(s)) return;
    *step = s;
    // fmod takes the sign of its first argument, so negative bounds need their own branch. With
    // step 5, a minimum of 7 becomes 5 and -7 becomes -10.
    const double f = std::fmod(*min, s);
    if (f > 0.0)
        *min -= f;
    else if (f < 0.0)
        *min = *min - f - s;
    // The mirror case rounds up: with step 5, 7 becomes 10 and -7 becomes -5. Adding 0.5 to the
    // quotient below then absorbs small floating-point errors in the count.
    const double g = std::fmod(*max, s);
    if (g > 0.0)
        *max = *max - g + s;
    else if (g < 0.0)
        *max -= g;
    *count = axiSafeCount((*max - *min) / s + 0.5);
}

void axiComputeAxisEndPoints() {
    double o[3];
    axiOriginOffset(o);
    const PlotAxes& a = axPlotAxes;
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = a.rangeMin[k] + o[k];
        hi[k] = a.rangeMax[k] + o[k];
    }
    // For an axis along k, bit m of its index within the group puts it at the high or low bound of
    // kOthers[k][m]. Axis 6 is a Y axis with bits 2, so it lies at low X and high Z.
    static const int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int i = 0; i < axAxisCount; ++i) {
        PlotAxis& axis = axPlotAxes.axes[i];
        const int k = i / 4, bits = i % 4;
        for (int m = 0; m < 2; ++m) {
            const int other = kOthers[k][m];
            const double v = (bits & (1 << m)) ? hi[other] : lo[other];
            axis.start[other] = axis.end[other] = v;
        }
        axis.start[k] = lo[k];
        axis.end[k] = hi[k];
        // The bounds are in grid coordinates when a local frame is in use, so conversion must wait
        // until all three components are set.
        axiFromGridFrame(axis.start);
        axiFromGridFrame(axis.end);
    }
}

void axiComputeDimensionTicks(char dimension, int minCount, int maxCount, int* count, double* interval) {
    const int k = axiDimension(dimension);
    // Rounding works on copies, so the stored range does not move. A range of 7 to 43 with step 5
    // rounds to 5 to 45, or 8 steps, and the correction below makes that 7.
    double lo = axPlotAxes.rangeMin[k], hi = axPlotAxes.rangeMax[k];
    double step = axPlotAxes.tickInterval[k];
    int n = axPlotAxes.tickCount[k];
    axiRoundRangeToTicks(&lo, &hi, &step, &n, minCount, maxCount);
    // The ticks start at rangeMin itself: a rounded start below it is a
    // step that is not drawn.
    if (lo < axPlotAxes.rangeMin[k]) --n;
    *interval = step;
    *count = n;
}

void axiComputeTickIntervals() {
    PlotAxes& a = axPlotAxes;
    const double zMag = axiZMagnification();
    const double r[3] = {a.rangeMax[0] - a.rangeMin[0], a.rangeMax[1] - a.rangeMin[1],
                         (a.rangeMax[2] - a.rangeMin[2]) * zMag};
    if (r[0] == 0.0 && r[1] == 0.0 && r[2] == 0.0) return;
    // The dimension with the largest range leads, with Z measured after magnification. Ties go to
    // X, then Y.
    int lead = 2;
    if (r[1] <= r[0] && r[2] <= r[0])
        lead = 0;
    else if (r[0] <= r[1] && r[2] <= r[1])
        lead = 1;
    static const char kLetters[3] = {'X', 'Y', 'Z'};
    // A manual dimension counts whole steps in its range cut to an integer.
    auto manualCount = [&](int k) {
        // For example, a range of 9.7 with interval 2.5 is cut to 9, and 3.6 steps become 3. A
        // zero interval gives no ticks.
        const double range = std::trunc(a.rangeMax[k] - a.rangeMin[k]);
        a.tickCount[k] = a.tickInterval[k] != 0.0 ? axiSafeCount(std::trunc(range / a.tickInterval[k])) : 0;
    };
    // The lead dimension comes first because its tick count sets the limits for the others.
    if (a.scaleMode[lead] == 0)
        axiComputeDimensionTicks(kLetters[lead], 1, 20, &a.tickCount[lead], &a.tickInterval[lead]);
    else
        manualCount(lead);
    for (int k = 0; k < 3; ++k) {
        if (k == lead || !axPlacement.available[k]) continue;
        if (a.scaleMode[k] != 0) {
            manualCount(k);
            continue;
        }
        // The limit is proportional to the displayed range, which keeps spacing comparable. If the
        // lead spans 100 with 10 ticks, a Z range of 25 magnified twice counts as 50 and may have
        // up to 5.
        const int n = r[lead] > 0.0 ? axiSafeCount(r[k] / r[lead] * a.tickCount[lead]) : 0;
        // With room for one step at most, a single interval spans the whole range.
        if (n <= 1) {
            a.tickInterval[k] = a.rangeMax[k] - a.rangeMin[k];
            a.tickCount[k] = 1;
        } else {
            axiComputeDimensionTicks(kLetters[k], 1, n, &a.tickCount[k], &a.tickInterval[k]);
        }
    }
}

void axiComputeDefaultSize(double* size) {
    // The size is half the smallest interval among dimensions that are available and display
    // something. If there are none, this large starting value remains and the result is 5e36.
    double s = 1e37;
    auto shows = [](int first) {
        for (int i = first; i < first + 4; ++i) {
            const PlotAxis& axis = axPlotAxes.axes[i];
            if (axis.ticks.display || axis.numbers.display || axis.label.display) return true;
        }
        return false;
    };
    if (axPlacement.available[0] && shows(0)) s = axPlotAxes.tickInterval[0];
    if (axPlacement.available[1] && shows(4)) s = std::min(s, axPlotAxes.tickInterval[1]);
    // Z competes at its displayed length: intervals of 10, 4 and 1 with magnification 3 give a
    // minimum of 3 and a size of 1.5.
    if (axPlacement.available[2] && shows(8)) s = std::min(s, axPlotAxes.tickInterval[2] * axiZMagnification());
    *size = s / 2.0;
}

// ---- Directions -----------------------------------------------------------------------------

void axiComputeTextDirections(char group, double d[3], double u[3]) {
    // The Z point is placed at 1 / magnification, so that once magnified it is one unit long like
    // the other two.
    double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1.0 / axiZMagnification()}};
    double sx[4], sy[4];
    for (int k = 0; k < 4; ++k) {
        axiFromGridFrame(pts[k]);
        vwWorldToScreen(pts[k][0], pts[k][1], pts[k][2], &sx[k], &sy[k]);
    }
    // Squared screen area of the unit square of two axes.
    auto area = [&](int a, int b) {
        // The cross product of the two projected edges drops to zero when their plane is seen edge
        // on.
        const double c = (sx[a] - sx[0]) * (sy[b] - sy[0]) - (sy[a] - sy[0]) * (sx[b] - sx[0]);
        return c * c;
    };
    auto set = [](double* v, double x, double y, double z) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    };
    switch (axiDimension(group)) {
    case 0: {
        // The areas are squared, so the factor 6 makes d leave the XY plane when the XZ plane
        // looks at least about 2.45 times larger, the square root of 6.
        const double a = area(1, 2), b = area(1, 3);
        if (6.0 * a <= b)
            set(d, 0, 0, 1);
        else
            set(d, 0, 1, 0);
        set(u, -1, 0, 0);
        // Here u runs along the axis and d across it. Reversing u turns d × u around, so text
        // reading along d with u as its up direction is not mirrored.
        if (!axiFacesViewer(u, d)) set(u, 1, 0, 0);
        break;
    }
    case 1: {
        const double a = area(1, 2), b = area(2, 3);
        if (6.0 * a <= b)
            set(d, 0, 0, 1);
        else
            set(d, 1, 0, 0);
        set(u, 0, 1, 0);
        if (!axiFacesViewer(u, d)) set(u, 0, -1, 0);
        break;
    }
    default: {
        // Neither plane is favored for Z axes, so the one that looks larger wins and a tie goes to
        // Y.
        const double a = area(1, 3), b = area(2, 3);
        if (a <= b)
            set(d, 0, 1, 0);
        else
            set(d, 1, 0, 0);
        set(u, 0, 0, 1);
        // For Z axes d is reversed instead, which turns the cross product around just as well and
        // keeps u at +Z.
        if (!axiFacesViewer(u, d)) set(d, -d[0], -d[1], -d[2]);
        break;
    }
    }
    // Reversing both vectors leaves their cross product unchanged, so the text turns upright
    // without becoming mirrored. Adding 0.0 turns a negative zero into a plain one.
    if (!axiPointsUpward(u)) {
        for (int k = 0; k < 3; ++k) {
            d[k] = -d[k] + 0.0;
            u[k] = -u[k] + 0.0;
        }
    }
}

// Tests whether d × u points toward the viewer; the order matters, since swapping the factors
// flips the answer. In plan view, d = +Y with u = -X gives +Z and passes. A plane seen edge on
// gives zero and fails.
bool axiFacesViewer(const double u[3], const double d[3]) {
    double v[3] = {0.0, 0.0, 1.0};
    if (vwView.planView) {
        // looking down
    } else if (vwView.frontView) {
        v[1] = -1.0;
        v[2] = 0.0;
    } else if (vwView.sideView) {
        v[0] = 1.0;
        v[2] = 0.0;
    } else {
        // The fixed views have known viewing directions. Otherwise the inverse view matrix is
        // prepared first, then used to bring the view's Z direction back to world coordinates.
        vwInvertViewMatrix();
        vwUntransformPoint(v);
    }
    double uw[3], dw[3];
    axiDirectionFromGridFrame(u, uw);
    axiDirectionFromGridFrame(d, dw);
    Mpoint3 c{};
    gmComputeCrossProduct(dw[0], dw[1], dw[2], uw[0], uw[1], uw[2], &c);
    return gmComputeDotProduct(v[0], v[1], v[2], c.x, c.y, c.z) > 0.0;
}

bool axiPointsUpward(const double v[3]) {
    double w[3];
    axiDirectionFromGridFrame(v, w);
    // The origin is transformed as well, so the comparison measures direction despite any
    // translation in the view. A level direction counts as upward.
    double ox = 0.0, oy = 0.0, oz = 0.0;
    vwTransformXYZ(&ox, &oy, &oz);
    vwTransformXYZ(&w[0], &w[1], &w[2]);
    return w[1] >= oy;
}

// Returns 1 when the axis lies at the low bound of the dimension d runs along and 0 at the high
// bound. Axis 1 is an X axis at high Y and low Z, so d along Y gives 0 and d along Z gives 1. The
// sign of d plays no part.
int axiGetOutwardSide(int axis, const double d[3]) {
    switch (axis) {
    case 0: case 4: case 8:
        return 1;
    case 3: case 7: case 11:
        return 0;
    case 1:
        return d[1] != 0.0 ? 0 : 1;
    case 2:
        return d[1] != 0.0 ? 1 : 0;
    case 5: case 9:
        return d[0] != 0.0 ? 0 : 1;
    case 6: case 10:
        return d[0] != 0.0 ? 1 : 0;
    default:
        return 0;
    }
}
