/*
 * Finds where a ray enters a volume grid and gathers colour and opacity along its way through the
 * cells. rtiHitVolumeGrid leaves the entry face and cell in the ray's context, and
 * rtiMarchVolumeGrid starts from them, so the two must run in that order for the same ray. The
 * march steps from cell to cell, interpolates the value at both ends of each drawn stretch and
 * hands it to rtiIntegrateSegment, which maps values through the transfer table. Points are
 * handled in the grid's own frame, where its planes have to lie along the axes. Method and density
 * are settings shared by all rays.
 */
#include "render/raytrace/volume_grid.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "foundation/transform.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_sample.h"
#include "render/raytrace/rt_camera.h"

namespace {

// 1 accumulates a cloud, 2 keeps the colour of the largest value; with another number
// rtiIntegrateSegment gathers nothing. The setter takes a selection counted from 0.
int rtiVolumeMethod = 1;
// Divides the path length in rtiCloudPiece, so a larger number makes the cloud thinner.
double rtiVolumeDensity = 1.0;

// Which cell states are drawn, by state; all set at start. Rays of every
// worker write the same values into it.
std::atomic<std::uint8_t> rtiStateFlags[10] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

int rtiStride(const RtVolumeGrid* grid, int axis) {
    return axis == 0 ? 1 : (axis == 1 ? grid->rowStride : grid->layerStride);
}

// A cell is named by its lowest corner node: with strides 5 and 20, cell (1, 2, 3) is node 1 + 10
// + 60 = 71.
int rtiCellNode(const RtVolumeGrid* grid, const int cell[3]) {
    return cell[0] + cell[1] * grid->rowStride + cell[2] * grid->layerStride;
}

// The fraction of value between a and b; 0 where they coincide.
double rtiFraction(double value, double a, double b) { return b != a ? (value - a) / (b - a) : 0.0; }

double rtiNodeCoordinate(const RtVolumeGrid* grid, int node, int axis) {
    const Mpoint3& p = grid->points[node];
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// Bisects along the grid edge where the other two indices are 0, so a coordinate must depend on
// its own index alone and rise with it. A value on a plane goes to the lower cell: among planes 0,
// 1, 2, 3, 4 the value 2 gives cell 1. Values outside give lo or hi - 1.
int rtiSearchCell(const RtVolumeGrid* grid, int lo, int hi, double value, int axis) {
    const int stride = axis == 0 ? 1 : (axis == 1 ? grid->rowStride : grid->layerStride);
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (rtiNodeCoordinate(grid, mid * stride, axis) >= value)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

}  // namespace

void rtSetVolumeMethod(int selection) { rtiVolumeMethod = selection + 1; }
int rtGetVolumeMethod() { return rtiVolumeMethod; }
void rtSetVolumeDensity(double density) { rtiVolumeDensity = density; }
double rtGetVolumeDensity() { return rtiVolumeDensity; }

int rtiSearchCellX(const RtVolumeGrid* grid, int lo, int hi, double value) {
    return rtiSearchCell(grid, lo, hi, value, 0);
}
int rtiSearchCellY(const RtVolumeGrid* grid, int lo, int hi, double value) {
    return rtiSearchCell(grid, lo, hi, value, 1);
}
int rtiSearchCellZ(const RtVolumeGrid* grid, int lo, int hi, double value) {
    return rtiSearchCell(grid, lo, hi, value, 2);
}

// The axis of the entry face needs no search: the face itself names the first or last cell, so
// rounding of the point cannot pick a neighbour. With high 4, face 1 gives cell 3.
void rtiLocateEntryCell(RtRayContext* ray, const RtVolumeGrid* grid, const double point[3]) {
    const RtVolumeDescription* d = grid->description;
    const int face = ray->volumeEntryFace;
    const int low[3] = {d->lowI, d->lowJ, d->lowK};
    const int high[3] = {d->highI, d->highJ, d->highK};
    for (int a = 0; a < 3; ++a) {
        if (face == 2 * a)
            ray->volumeCell[a] = low[a];
        else if (face == 2 * a + 1)
            ray->volumeCell[a] = high[a] - 1;
        else
            ray->volumeCell[a] = rtiSearchCell(grid, low[a], high[a], point[a], a);
    }
}

// Returns 0 in every case; hit carries the result. On a miss distance and the context are
// untouched, but point may already be partly written.
int rtiHitVolumeGrid(RtRayContext* ray, const RtVolumeGrid* grid, const Mtx4x4 inverse, const double origin[3],
                     const double direction[3], double* distance, int* hit, double point[3]) {
    *hit = 0;
    double o[3] = {origin[0], origin[1], origin[2]};
    utMtxTransformPoint(o, inverse);
    // The zero w keeps the translation out of the direction. It is not made unit length again, so
    // t means the same here as along the ray outside.
    double d[4] = {direction[0], direction[1], direction[2], 0.0};
    utMtxTransformVector4(d, inverse);
    // A NaN would slip through the comparisons below, so such a ray is a miss.
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(o[a]) || !std::isfinite(d[a])) return 0;
    const Mpoint3& lowPoint = grid->points[grid->lowNode];
    const Mpoint3& highPoint = grid->points[grid->highNode];
    const double lo[3] = {lowPoint.x, lowPoint.y, lowPoint.z};
    const double hi[3] = {highPoint.x, highPoint.y, highPoint.z};
    int cls[3];
    // 0 is below the box, 1 within it, 2 above it; an origin exactly on a bound counts as within.
    for (int a = 0; a < 3; ++a) cls[a] = o[a] < lo[a] ? 0 : (o[a] > hi[a] ? 2 : 1);
    if (cls[0] == 1 && cls[1] == 1 && cls[2] == 1) {
        for (int a = 0; a < 3; ++a) point[a] = o[a];
        *distance = 0.001;
        *hit = 1;
        // With no face crossed, rtiLocateEntryCell searches all three axes and the march
        // interpolates its first value inside the cell.
        ray->volumeEntryFace = -1;
        rtiLocateEntryCell(ray, grid, point);
        return 0;
    }
    int axis = 0;
    double tBest = -1.0;
    // The ray is in the box only after crossing every plane it starts beyond, so the largest t is
    // the entry. In a unit box, from (-1, -2, 0.5) along (1, 2.5, 0), x gives 1 and y 0.8; at t =
    // 1 y is 0.5, a hit on face 0.
    for (int a = 0; a < 3; ++a) {
        double t = -1.0;
        if (cls[a] != 1 && d[a] != 0.0) t = ((cls[a] == 0 ? lo[a] : hi[a]) - o[a]) / d[a];
        // Ties go to the later axis.
        if (a == 0 || t >= tBest) {
            tBest = t;
            axis = a;
        }
    }
    // Every plane considered lies behind the origin or runs parallel to the ray.
    if (tBest < 0.0) return 0;
    for (int a = 0; a < 3; ++a) {
        // On the entry face exactly, whatever the rounding of t.
        const double c = a == axis ? (cls[a] == 0 ? lo[a] : hi[a]) : o[a] + tBest * d[a];
        // An axis the ray does not cross towards the box stays outside it:
        // both bounds are checked, not only the one the class faces.
        if (c < lo[a] || c > hi[a]) return 0;
        point[a] = c;
    }
    *hit = 1;
    *distance = tBest;
    ray->volumeEntryFace = static_cast<std::int16_t>(2 * axis + (cls[axis] == 0 ? 0 : 1));
    rtiLocateEntryCell(ray, grid, point);
    return 0;
}

// Bilinear over the four nodes of one face. An odd face is the high one, so its base moves one
// stride along the axis: face 3 is high y, with z and x as the two directions across it.
double rtiFaceValue(const RtVolumeGrid* grid, const int cell[3], int face, const double point[3]) {
    const int axis = face / 2;
    const int b = (axis + 1) % 3, c = (axis + 2) % 3;
    const int base = rtiCellNode(grid, cell) + (face % 2 == 1 ? rtiStride(grid, axis) : 0);
    const int nb = base + rtiStride(grid, b), nc = base + rtiStride(grid, c);
    const int nbc = nb + rtiStride(grid, c);
    const double fb = rtiFraction(point[b], rtiNodeCoordinate(grid, base, b), rtiNodeCoordinate(grid, nb, b));
    const double fc = rtiFraction(point[c], rtiNodeCoordinate(grid, base, c), rtiNodeCoordinate(grid, nc, c));
    const double* v = grid->values;
    return (v[base] * (1.0 - fb) + v[nb] * fb) * (1.0 - fc) + (v[nc] * (1.0 - fb) + v[nbc] * fb) * fc;
}

// Trilinear over the cell's eight nodes. The fractions are not clamped, so a point slightly
// outside the cell extrapolates.
double rtiCellValue(const RtVolumeGrid* grid, const int cell[3], const double point[3]) {
    const int n0 = rtiCellNode(grid, cell);
    const int sx = 1, sy = grid->rowStride, sz = grid->layerStride;
    const double fx = rtiFraction(point[0], rtiNodeCoordinate(grid, n0, 0), rtiNodeCoordinate(grid, n0 + sx, 0));
    const double fy = rtiFraction(point[1], rtiNodeCoordinate(grid, n0, 1), rtiNodeCoordinate(grid, n0 + sy, 1));
    const double fz = rtiFraction(point[2], rtiNodeCoordinate(grid, n0, 2), rtiNodeCoordinate(grid, n0 + sz, 2));
    const double* v = grid->values;
    auto lerpX = [&](int n) { return v[n] * (1.0 - fx) + v[n + sx] * fx; };
    const double low = lerpX(n0) * (1.0 - fy) + lerpX(n0 + sy) * fy;
    const double high = lerpX(n0 + sz) * (1.0 - fy) + lerpX(n0 + sz + sy) * fy;
    return low * (1.0 - fz) + high * fz;
}

// Table values must not decrease. Outside their range the end entry is taken; inside, two
// neighbours are mixed: for values 0, 0.5, 1 with opacities 0, 0.4, 1, the value 0.75 lies halfway
// between the last two and gets 0.7. An empty table gives black and clear.
void rtiTransferLookup(const RtVolumeGrid* grid, double value, double color[3], double* opacity) {
    const int n = grid->transferCount;
    if (n <= 0 || !grid->transferValues) {
        color[0] = color[1] = color[2] = 0.0;
        *opacity = 0.0;
        return;
    }
    const double* v = grid->transferValues;
    auto entry = [&](int i) {
        for (int a = 0; a < 3; ++a) color[a] = grid->transferColors[3 * i + a];
        *opacity = grid->transferOpacities[i];
    };
    if (value > v[n - 1]) return entry(n - 1);
    if (value < v[0] || n == 1) return entry(0);
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (value <= v[mid])
            hi = mid;
        else
            lo = mid;
    }
    // Equal neighbouring values (constant data) take the lower entry.
    const double f = rtiFraction(value, v[lo], v[hi]);
    for (int a = 0; a < 3; ++a)
        color[a] = grid->transferColors[3 * lo + a] * (1.0 - f) + grid->transferColors[3 * hi + a] * f;
    *opacity = grid->transferOpacities[lo] * (1.0 - f) + grid->transferOpacities[hi] * f;
}

namespace {

// One cloud sub-segment from q (colour c0, opacity o0) to r (c1, o1).
void rtiCloudPiece(const double q[3], const double c0[3], double o0, const double r[3], const double c1[3],
                   double o1, RtVolumeGather* gather) {
    // The floor keeps a zero or negative setting from dividing by zero or turning the opacity
    // negative.
    const double density = rtiVolumeDensity > 1e-300 ? rtiVolumeDensity : 1e-300;
    const double length = std::sqrt((r[0] - q[0]) * (r[0] - q[0]) + (r[1] - q[1]) * (r[1] - q[1]) +
                                    (r[2] - q[2]) * (r[2] - q[2]));
    const double L = length * 0.5 / density;
    // Mean opacity times length over density, since L already holds the half.
    double alpha = (o0 + o1) * L;
    double add[3];
    // The exact integral of colour times opacity when both run linearly along the piece. With
    // colour 1, opacity 0.5, length 0.2 and density 1, L is 0.1 and both the colour added and
    // alpha come to 0.1.
    for (int a = 0; a < 3; ++a) add[a] = ((c0[a] * o1 + c1[a] * o0) * 0.5 + c1[a] * o1 + c0[a] * o0) * L * 2.0 / 3.0;
    // Takes just enough to reach 1 and shrinks the colour alike: from 0.9, an alpha of 0.4 is
    // scaled by 0.25 to 0.1. alpha is above zero here because the gathered opacity does not exceed
    // 1.
    if (gather->opacity + alpha > 1.0) {
        const double scale = (1.0 - gather->opacity) / alpha;
        alpha *= scale;
        for (double& x : add) x *= scale;
    }
    gather->opacity += alpha;
    for (int a = 0; a < 3; ++a) gather->color[a] += add[a];
}

// On a tie the earlier value stays. Only the colour is kept, so gather->opacity does not change.
void rtiTakeLargest(const RtVolumeGrid* grid, double value, RtVolumeGather* gather) {
    if (value <= gather->largest) return;
    gather->largest = value;
    double opacity;
    rtiTransferLookup(grid, value, gather->color, &opacity);
}

}  // namespace

void rtiIntegrateSegment(const RtVolumeGrid* grid, const double p0[3], double s, const double p1[3], double e,
                         RtVolumeGather* gather) {
    const int method = rtiVolumeMethod;
    double c0[3], o0;
    rtiTransferLookup(grid, s, c0, &o0);
    double q[3] = {p0[0], p0[1], p0[2]};
    const int n = grid->transferCount;
    // Table values are visited in the order the ray meets them, from the last entry down when the
    // value falls, so the pieces join end to end.
    const bool ascending = s < e;
    for (int step = 0; step < n; ++step) {
        const int i = ascending ? step : n - 1 - step;
        const double v = grid->transferValues[i];
        // Colour and opacity bend at table entries, so the segment is cut there to keep every
        // piece linear: from 0.2 to 0.6 with entries 0.25 and 0.5 makes three pieces, the first
        // ending at f = 0.125. Entries equal to an end are left out, and a match implies s and e
        // differ, so f cannot divide by zero.
        if (!((v > s && v < e) || (v < s && v > e))) continue;
        if (method == 1) {
            // Close enough to opaque: the test after the loop then skips the last piece too.
            if (gather->opacity >= 0.99) break;
            const double f = std::fabs(v - s) / std::fabs(e - s);
            double r[3], c1[3], o1;
            for (int a = 0; a < 3; ++a) r[a] = p0[a] + (p1[a] - p0[a]) * f;
            rtiTransferLookup(grid, v, c1, &o1);
            rtiCloudPiece(q, c0, o0, r, c1, o1, gather);
            // The next piece starts where this one ended.
            for (int a = 0; a < 3; ++a) {
                q[a] = r[a];
                c0[a] = c1[a];
            }
            o0 = o1;
        } else if (method == 2) {
            rtiTakeLargest(grid, v, gather);
        }
    }
    if (method == 1 && gather->opacity < 0.99) {
        double c1[3], o1;
        rtiTransferLookup(grid, e, c1, &o1);
        rtiCloudPiece(q, c0, o0, p1, c1, o1, gather);
    } else if (method == 2) {
        rtiTakeLargest(grid, s, gather);
        rtiTakeLargest(grid, e, gather);
    }
}

int rtiMarchVolumeGrid(RtRayContext* ray, RtSample* sample, const RtVolumeGrid* grid, const Mtx4x4 inverse,
                       const double entry[3]) {
    const RtVolumeDescription* desc = grid->description;
    // The states drawn on this ray: the materials' display flags, "wall" never.
    rtiStateFlags[0].store(0, std::memory_order_relaxed);
    int materials = 0;
    // The list is numbered backwards: of three materials the first is state 3 and the last state
    // 1. States beyond the list keep the flag they had.
    for (const RtVolumeMaterial* m = desc->materials; m && materials < 10; m = m->next) ++materials;
    int slot = materials;
    for (const RtVolumeMaterial* m = desc->materials; m && slot >= 1; m = m->next, --slot) {
        const bool wall = std::strncmp(m->name, "wall", 4) == 0;
        // Ten materials would name an entry past the table's end.
        if (slot < 10) rtiStateFlags[slot].store(wall ? 0 : m->display, std::memory_order_relaxed);
    }
    // A local copy spares the march an atomic read per cell.
    std::uint8_t flags[10];
    for (int i = 0; i < 10; ++i) flags[i] = rtiStateFlags[i].load(std::memory_order_relaxed);

    double d[4] = {sample->direction[0], sample->direction[1], sample->direction[2], 0.0};
    utMtxTransformVector4(d, inverse);
    // From here t counts in lengths of this scaled direction, one diagonal when the direction is
    // unit length in the grid's frame; the march ends at t = 1 if no surface or boundary comes
    // first.
    for (int a = 0; a < 3; ++a) d[a] *= grid->diagonal;
    const double p0[3] = {entry[0], entry[1], entry[2]};
    const double speed = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The surface ends the march where the ray meets it, measured like t from the entry.
    double tEnd = 1.0;
    if (sample->hitPrim >= 0) {
        double hit[3] = {sample->hitPoint[0], sample->hitPoint[1], sample->hitPoint[2]};
        utMtxTransformPoint(hit, inverse);
        const double gap = std::sqrt((hit[0] - p0[0]) * (hit[0] - p0[0]) + (hit[1] - p0[1]) * (hit[1] - p0[1]) +
                                     (hit[2] - p0[2]) * (hit[2] - p0[2]));
        // With speed 2, a surface 0.5 from the entry gives tEnd 0.25.
        tEnd = speed > 0.0 ? gap / speed : 0.0;
    }
    const int counts[3] = {desc->nodeCountX, desc->nodeCountY, desc->nodeCountZ};
    int cell[3] = {ray->volumeCell[0], ray->volumeCell[1], ray->volumeCell[2]};
    RtVolumeGather gather;
    // n nodes bound n - 1 cells, so the last cell index is n - 2. A ray that fails this gathers
    // nothing but still goes through the colour steps at the end.
    const bool usable = speed > 0.0 && std::isfinite(speed) && cell[0] >= 0 && cell[0] <= counts[0] - 2 &&
                        cell[1] >= 0 && cell[1] <= counts[1] - 2 && cell[2] >= 0 && cell[2] <= counts[2] - 2;
    if (usable) {
        int step[3];
        double tMax[3];
        // The t at which the ray leaves the current cell along an axis. It reads cell by
        // reference, so cell must be moved before it is called again. An axis the ray does not
        // move along gets DBL_MAX, out of reach.
        auto nextPlane = [&](int a) {
            const int node = rtiCellNode(grid, cell);
            if (step[a] > 0) return (rtiNodeCoordinate(grid, node + rtiStride(grid, a), a) - p0[a]) / d[a];
            if (step[a] < 0) return (rtiNodeCoordinate(grid, node, a) - p0[a]) / d[a];
            return DBL_MAX;
        };
        for (int a = 0; a < 3; ++a) {
            step[a] = d[a] > 0.0 ? 1 : (d[a] < 0.0 ? -1 : 0);
            tMax[a] = nextPlane(a);
        }
        const int face = ray->volumeEntryFace;
        double startValue = face >= 0 ? rtiFaceValue(grid, cell, face, p0) : rtiCellValue(grid, cell, p0);
        double segmentStart[3] = {p0[0], p0[1], p0[2]};
        bool staleStart = false;
        bool done = false;
        while (!done) {
            const int axis = rtiLeavingAxis(tMax);
            const double tSegment = tMax[axis];
            const int exitFace = 2 * axis + (step[axis] > 0 ? 1 : 0);
            const int leaving[3] = {cell[0], cell[1], cell[2]};
            const int next = cell[axis] + step[axis];
            // Decided before the cell is handled, so the last cell is still integrated; the loop
            // ends only afterwards.
            if (step[axis] == 0 || next < 0 || next > counts[axis] - 2) done = true;
            // A grid without states counts as state 2 throughout, so flag 2 shows or hides it as a
            // whole.
            const int state = desc->states ? desc->states[rtiCellNode(grid, leaving)] : 2;
            const bool drawn = state >= 0 && state < 10 && flags[state] != 0;
            double end[3], endValue;
            // The surface lies inside this cell, so the end value is interpolated within the cell,
            // not on its exit face.
            if (tEnd < tSegment) {
                for (int a = 0; a < 3; ++a) end[a] = p0[a] + tEnd * d[a];
                done = true;
                endValue = drawn ? rtiCellValue(grid, leaving, end) : 0.0;
            } else {
                for (int a = 0; a < 3; ++a) end[a] = p0[a] + tSegment * d[a];
                endValue = drawn ? rtiFaceValue(grid, leaving, exitFace, end) : 0.0;
            }
            if (drawn) {
                // Undrawn cells skip the interpolation, so the value at this cell's entry has to
                // be worked out afresh.
                if (staleStart) startValue = rtiCellValue(grid, leaving, segmentStart);
                staleStart = false;
                rtiIntegrateSegment(grid, segmentStart, startValue, end, endValue, &gather);
                if (gather.opacity > 0.99999999) done = true;
                // The exit face is the next cell's entry face with the same four nodes, so its
                // value carries over.
                startValue = endValue;
            } else {
                staleStart = true;
            }
            // Done for undrawn cells too, or the next drawn one would integrate across the gap.
            for (int a = 0; a < 3; ++a) segmentStart[a] = end[a];
            if (!done) {
                cell[axis] = next;
                // Only the crossed axis has a new plane ahead; the other two keep theirs.
                tMax[axis] = nextPlane(axis);
            }
        }
    }
    // Replaces the entry cell with the one where the march ended, so another march needs a new
    // rtiHitVolumeGrid first.
    for (int a = 0; a < 3; ++a) ray->volumeCell[a] = cell[a];

    // Dividing all three by the largest keeps their proportions: (2, 1, 0.5) becomes (1, 0.5,
    // 0.25).
    double largest = std::fmax(gather.color[0], std::fmax(gather.color[1], gather.color[2]));
    if (largest > 1.0)
        for (double& c : gather.color) c /= largest;
    // A negative distance is a ray that met no surface, so the background shows through here: at
    // opacity 0.25 it adds three quarters of its colour.
    if (gather.opacity < 0.999 && sample->distance < 0.0) {
        const double* background = rtGetCamera().background;
        for (int a = 0; a < 3; ++a) gather.color[a] += (1.0 - gather.opacity) * background[a];
    }
    for (int a = 0; a < 3; ++a) {
        // The background may have lifted a sum above 1 again. fmax also turns a NaN into 0, whose
        // conversion to a byte would be undefined.
        const double c = std::fmin(1.0, std::fmax(0.0, gather.color[a]));
        sample->volumeColor[a] = static_cast<std::uint8_t>(255.0 * c);
    }
    // Truncated, so 0.5 is stored as 127; rtiTraceSample divides by 255 to lower the weight of the
    // children.
    sample->opacity =
        gather.opacity >= 1.0 ? 255 : static_cast<std::uint8_t>(255.0 * std::fmax(0.0, gather.opacity));
    return 0;
}
