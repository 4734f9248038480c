#include "render/raytrace/volume_grid.h"

#include <cmath>

#include "foundation/transform.h"

namespace {

int rtiVolumeMethod = 1;
double rtiVolumeDensity = 1.0;

double rtiNodeCoordinate(const RtVolumeGrid* grid, int node, int axis) {
    const Mpoint3& p = grid->points[node];
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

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

int rtiHitVolumeGrid(RtRayContext* ray, const RtVolumeGrid* grid, const Mtx4x4 inverse, const double origin[3],
                     const double direction[3], double* distance, int* hit, double point[3]) {
    *hit = 0;
    double o[3] = {origin[0], origin[1], origin[2]};
    utMtxTransformPoint(o, inverse);
    double d[4] = {direction[0], direction[1], direction[2], 0.0};
    utMtxTransformVector4(d, inverse);
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(o[a]) || !std::isfinite(d[a])) return 0;
    const Mpoint3& lowPoint = grid->points[grid->lowNode];
    const Mpoint3& highPoint = grid->points[grid->highNode];
    const double lo[3] = {lowPoint.x, lowPoint.y, lowPoint.z};
    const double hi[3] = {highPoint.x, highPoint.y, highPoint.z};
    int cls[3];
    for (int a = 0; a < 3; ++a) cls[a] = o[a] < lo[a] ? 0 : (o[a] > hi[a] ? 2 : 1);
    if (cls[0] == 1 && cls[1] == 1 && cls[2] == 1) {
        for (int a = 0; a < 3; ++a) point[a] = o[a];
        *distance = 0.001;
        *hit = 1;
        ray->volumeEntryFace = -1;
        rtiLocateEntryCell(ray, grid, point);
        return 0;
    }
    int axis = 0;
    double tBest = -1.0;
    for (int a = 0; a < 3; ++a) {
        double t = -1.0;
        if (cls[a] != 1 && d[a] != 0.0) t = ((cls[a] == 0 ? lo[a] : hi[a]) - o[a]) / d[a];
        // Ties go to the later axis.
        if (a == 0 || t >= tBest) {
            tBest = t;
            axis = a;
        }
    }
    if (tBest < 0.0) return 0;
    for (int a = 0; a < 3; ++a) {
        const double c = o[a] + tBest * d[a];
        if (cls[a] != 0 && c < lo[a]) return 0;
        if (cls[a] != 2 && c > hi[a]) return 0;
        point[a] = c;
    }
    *hit = 1;
    *distance = tBest;
    ray->volumeEntryFace = static_cast<std::int16_t>(2 * axis + (cls[axis] == 0 ? 0 : 1));
    rtiLocateEntryCell(ray, grid, point);
    return 0;
}
