#include "render/raytrace/ray_cast.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/messages.h"
#include "render/raytrace/intersect.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/volume_grid.h"
#include "render/raytrace/voxel_space.h"
#include "render/raytrace/rt_camera.h"

namespace {

// What the walk needs of the voxel space, fetched once per scene.
struct RtGrid {
    bool valid = false;
    const std::int64_t* offsets = nullptr;
    const std::int32_t* items = nullptr;
    double size[3] = {0, 0, 0};
    double minimum[3] = {0, 0, 0};
    double maximum[3] = {0, 0, 0};
    int n = 0;
    std::int64_t nn = 0, nnn = 0;
    const RtCastItem* castItems = nullptr;  // null: the walk reads items and the records
    const RtCastTriangle* castTriangles = nullptr;
    const RtCastReach* castReach = nullptr;
    const std::uint64_t* occupied = nullptr;  // null: the walk reads the offsets
    const std::uint64_t* blocksOccupied = nullptr;  // null: the walk steps through every cell
    int blocks = 0;
    // The grid's bounds are well inside the floats' range, so that the
    // walk may widen its segment boxes to floats by a relative step.
    bool floatRange = false;
    const RtPrim* prims = nullptr;
    int primCount = 0;
    bool segmentSets = false;
};

std::atomic<bool> rtiGridStale{true};
std::mutex rtiGridMutex;
RtGrid rtiGrid;
RtTextureLookup rtiTextureLookup = nullptr;

// Workers of one picture share the fetch: the first to find the mark takes it.
const RtGrid& rtiCurrentGrid() {
    if (rtiGridStale.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(rtiGridMutex);
        if (rtiGridStale.load(std::memory_order_relaxed)) {
            RtGrid g;
            const RtCellLists* cells = vxGetCells();
            vxGetGridParams(g.size, g.minimum, g.maximum, &g.n);
            RtPrim* prims = nullptr;
            g.primCount = vxGetPrims(&prims);
            g.prims = prims;
            RtSegmentSet* sets = nullptr;
            g.segmentSets = vxGetSegmentSets(&sets) > 0;
            g.nn = static_cast<std::int64_t>(g.n) * g.n;
            g.nnn = g.nn * g.n;
            g.valid = vxIsGenerated() && cells && cells->offsets && g.n > 0;
            g.floatRange = true;
            for (int a = 0; a < 3; ++a)
                g.floatRange = g.floatRange && std::fabs(g.minimum[a]) < 1e30 && std::fabs(g.maximum[a]) < 1e30;
            if (g.valid) {
                g.offsets = cells->offsets;
                g.items = cells->items;
                g.occupied = cells->occupied;
                if (g.occupied && cells->blocksOccupied && cells->blocks == (g.n + 3) / 4) {
                    g.blocksOccupied = cells->blocksOccupied;
                    g.blocks = cells->blocks;
                }
                if (cells->castItems && cells->castTriangles && cells->castReach) {
                    g.castItems = cells->castItems;
                    g.castTriangles = cells->castTriangles;
                    g.castReach = cells->castReach;
                }
            }
            rtiFetchSceneArrays();
            rtiGrid = g;
            rtiGridStale.store(false, std::memory_order_release);
        }
    }
    return rtiGrid;
}

inline double rtiDot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Unit length; a zero vector stays zero.
inline void rtiUnit(double v[3]) {
    const double length = std::sqrt(rtiDot(v, v));
    if (length > 0.0)
        for (int a = 0; a < 3; ++a) v[a] /= length;
}

bool rtiTestExtraList(RtRayContext* ray, const RtGrid& g, const double start[3], const double direction[3], int depth,
                      double* nearest, int* hitPrim, double* distance, double point[3], double normal[3]) {
    const std::int64_t from = g.offsets[g.nnn], to = g.offsets[g.nnn + 1];
    if (to <= from) return false;
    // The extra list is tested outside any cell: its box is the whole grid's.
    return rtiTestCellList(ray, start, direction, depth, g.items + from, to - from, ray->rayNumber, nearest,
                           g.minimum, g.maximum, hitPrim, distance, point, normal) != 0;
}

}  // namespace

void rtSetVoxelGridStale(int flag) { rtiGridStale.store(flag != 0, std::memory_order_release); }

void rtSetTextureLookup(RtTextureLookup lookup) { rtiTextureLookup = lookup; }

RtTextureLookup rtGetTextureLookup() { return rtiTextureLookup; }

void rtiReportUnknownPrimitives(RtRayContext* ray) {
    if (!ray->unknownTypeMet) return;
    ray->unknownTypeMet = false;
    gnMessage(mkStop, "Unknown primitive type in rt_main");
}

namespace {

// One primitive of a cell list for the ray (rtiTestCellList's step for
// each link): true when it gave a hit nearer than *nearest.
bool rtiTestPrim(RtRayContext* ray, const RtGrid& g, const RtSceneArrays& scene, const double start[3],
                 const double direction[3], int depth, int p, std::int32_t rayNumber, double* nearest,
                 const double low[3], const double high[3], int* hitPrim, double* distance, double point[3],
                 double normal[3]) {
    std::int32_t& stamp = ray->stamps[static_cast<std::size_t>(p)];
    if (stamp == rayNumber) return false;
    const RtPrim& prim = g.prims[p];
    const RtNode& node = scene.nodes[prim.node];
    // Transparent surfaces and volumes cast no shadows.
    if (depth == 0 && (node.transparency > 0.0 || node.type == rtVolumeGridType)) return false;
    int hit = 0;
    double n[3], at[3];
    switch (node.type) {
    case rtTriangle: {
        const RtTriangle& t = scene.triangles[prim.geometry];
        bool overlaps = true;
        for (int a = 0; a < 3 && overlaps; ++a) overlaps = t.box[a] < high[a] && t.box[3 + a] > low[a];
        if (!overlaps) break;
        stamp = rayNumber;
        ++ray->intersectionTests;
        rtiIntersectTriangle(ray, &t, scene.vertices, scene.normals, start, direction, 1, nearest, &hit, n, at);
        break;
    }
    case 1:
        ++ray->intersectionTests;
        rtiIntersectParallelogram(ray, &scene.parallelograms[prim.geometry], start, direction, 1, nearest, &hit, n,
                                  at);
        break;
    case 2:
        ++ray->intersectionTests;
        rtiIntersectSphere(ray, &scene.spheres[prim.geometry], start, direction, 1, nearest, &hit, n, at);
        break;
    case 3:
        ++ray->intersectionTests;
        rtiIntersectCylinder(ray, &scene.cylinders[prim.geometry], start, direction, 1, nearest, &hit, n, at);
        break;
    case 7: case 8: case 30: case 33:
        break;
    case rtVolumeGridType:
        if (!ray->volumeMet) {
            RtVolumeGrid* grid = &scene.volumeGrids[prim.geometry];
            double entryDistance = 0.0;
            int entered = 0;
            rtiHitVolumeGrid(ray, grid, node.inverse, start, direction, &entryDistance, &entered, at);
            if (entered) {
                for (int a = 0; a < 3; ++a) ray->volumeEntry[a] = at[a];
                ray->volumeGrid = grid;
                ray->volumeNode = prim.node;
                ray->volumeMet = true;
                // The entry is not a hit: the search for the first
                // surface goes on behind it, and keeps a nearer one.
                if (*nearest > 1e37) *nearest = 1e37;
            }
        }
        break;
    default:
        if (rtiPrimGeometry(node.type) != 0 || rtiPrimStorage(node.type) != RtPrimStorage::stored) {
            ray->unknownTypeMet = true;
            break;
        }
        // The other triangle types: intersected in every cell that lists them.
        const RtTriangle& t = scene.triangles[prim.geometry];
        ++ray->intersectionTests;
        rtiIntersectTriangle(ray, &t, scene.vertices, scene.normals, start, direction, 1, nearest, &hit, n, at);
        break;
    }
    if (!hit) return false;
    *hitPrim = p;
    *distance = *nearest;
    for (int a = 0; a < 3; ++a) {
        point[a] = at[a];
        normal[a] = n[a];
    }
    return true;
}

// When cell c lies in an empty block: moves the walk to the first cell
// outside the block, true. The steps a cell at a time take the axes in the
// order of their plane distances (ties to z, then y), each axis adding its
// own delta; so the axis that leaves first is the one whose last plane in
// the block comes first in that order, every other axis takes the steps
// whose planes come before it, and each distance gets the same additions,
// bit for bit. false (nothing moved) when the block is not empty.
bool rtiCrossEmptyBlock(const RtGrid& g, int c[3], const int step[3], double tMax[3], const double tDelta[3]) {
    const std::int64_t b = g.blocks;
    const std::int64_t k = ((c[0] >> 2) * b + (c[1] >> 2)) * b + (c[2] >> 2);
    if ((g.blocksOccupied[k >> 6] >> (k & 63)) & 1) return false;
    int steps[3] = {0, 0, 0};
    double last[3];  // the distance of each axis's last plane in the block
    for (int a = 0; a < 3; ++a) {
        last[a] = tMax[a];
        if (step[a] == 0) continue;
        const int first = c[a] & ~3;
        const int end = step[a] > 0 ? std::min(first + 3, g.n - 1) : first;
        steps[a] = step[a] > 0 ? end - c[a] + 1 : c[a] - end + 1;
        for (int s = 1; s < steps[a]; ++s) last[a] += tDelta[a];
    }
    const int out = rtiLeavingAxis(last);
    if (step[out] == 0) return false;
    for (int a = 0; a < 3; ++a) {
        if (a == out || step[a] == 0) continue;
        // Planes at the same distance: the later axis goes first.
        while (tMax[a] < last[out] || (tMax[a] == last[out] && a > out)) {
            tMax[a] += tDelta[a];
            c[a] += step[a];
        }
    }
    tMax[out] = last[out] + tDelta[out];
    c[out] += steps[out] * step[out];
    return true;
}

// A float at or below x, without a branch: the nearest float moved down by
// one or two units in its last place, which is more than its rounding
// error (the constant covers zero and the subnormals). x is a segment's
// coordinate in a grid within the floats' range.
inline float rtiFloatBelow(double x) {
    const float f = static_cast<float>(x);
    return f - (std::fabs(f) * 0x1p-23f + 1e-30f);
}

// rtiTestCellList on the walk's copy of a cell list: the float boxes pass
// over most type 0 triangles without reading their records, the rest are
// tested on the copied triangles, and only the list's nearest triangle hit
// gets its point, normal and weights. Same hits, same bits.
int rtiTestCastItems(RtRayContext* ray, const RtGrid& g, const double start[3], const double direction[3], int depth,
                     const RtCastItem* items, const RtCastReach& reach, std::int64_t count, std::int32_t rayNumber,
                     double* nearest, const double low[3], const double high[3], int* hitPrim, double* distance,
                     double point[3], double normal[3]) {
    const RtSceneArrays& scene = rtGetSceneArrays();
    // The segment box widened to floats: a float box that misses it misses
    // the double one too.
    float lowF[3], highF[3];
#if defined(__SSE2__)
    if (g.floatRange) {
        // rtiFloatBelow on the three axes at once, the same operations on
        // each lane: the same bits.
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 ulps = _mm_set1_ps(0x1p-23f), tiny = _mm_set1_ps(1e-30f);
        const auto below = [&](__m128 f) { return _mm_sub_ps(f, _mm_add_ps(_mm_mul_ps(_mm_and_ps(f, magnitude), ulps), tiny)); };
        const __m128 lo = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(low)), _mm_cvtpd_ps(_mm_load_sd(low + 2)));
        // Negations flip the sign bit alone, as the unary minus does.
        const __m128d signD = _mm_set1_pd(-0.0);
        const __m128 negHi = _mm_movelh_ps(_mm_cvtpd_ps(_mm_xor_pd(_mm_loadu_pd(high), signD)),
                                           _mm_cvtpd_ps(_mm_xor_pd(_mm_load_sd(high + 2), signD)));
        alignas(16) float l4[4], h4[4];
        _mm_store_ps(l4, below(lo));
        _mm_store_ps(h4, _mm_xor_ps(below(negHi), _mm_set1_ps(-0.0f)));
        for (int a = 0; a < 3; ++a) {
            lowF[a] = l4[a];
            highF[a] = h4[a];
        }
    } else
#endif
    if (g.floatRange) {
        for (int a = 0; a < 3; ++a) {
            lowF[a] = rtiFloatBelow(low[a]);
            highF[a] = -rtiFloatBelow(-high[a]);
        }
    } else {
        for (int a = 0; a < 3; ++a) {
            lowF[a] = vxFloatDown(low[a]);
            highF[a] = vxFloatUp(high[a]);
        }
    }
    // A segment that misses what the whole list reaches meets no entry's box.
    const float* r = reach.box;
    if (!(r[0] < highF[0] && r[3] > lowF[0] && r[1] < highF[1] && r[4] > lowF[1] && r[2] < highF[2] &&
          r[5] > lowF[2]))
        return 0;
#if defined(__SSE2__)
    const __m128 lowV = _mm_setr_ps(lowF[0], lowF[1], lowF[2], 0.0f);
    const __m128 highV = _mm_setr_ps(highF[0], highF[1], highF[2], 0.0f);
#endif
    int found = 0;
    int triangleHit = -1;  // the primitive whose details are still to be taken
    double hitX[3] = {0, 0, 0}, hitB0 = 0.0, hitB1 = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const RtCastItem& item = items[i];
        const int p = item.prim;
        if (item.node < 0) {
            if (rtiTestPrim(ray, g, scene, start, direction, depth, p, rayNumber, nearest, low, high, hitPrim,
                            distance, point, normal)) {
                found = 1;
                triangleHit = -1;
            }
            continue;
        }
#if defined(__SSE2__)
        // Low x, y, z against the segment's high corner and high x, y, z
        // against its low corner at once; the fourth lanes are not read.
        const __m128 below = _mm_cmplt_ps(_mm_loadu_ps(item.box), highV);
        const __m128 above = _mm_cmpgt_ps(_mm_loadu_ps(item.box + 3), lowV);
        if ((_mm_movemask_ps(_mm_and_ps(below, above)) & 7) != 7) continue;
#else
        if (!(item.box[0] < highF[0] && item.box[3] > lowF[0] && item.box[1] < highF[1] && item.box[4] > lowF[1] &&
              item.box[2] < highF[2] && item.box[5] > lowF[2]))
            continue;
#endif
        std::int32_t& stamp = ray->stamps[static_cast<std::size_t>(p)];
        if (stamp == rayNumber) continue;
        const RtNode& node = scene.nodes[item.node];
        if (node.type != rtTriangle) {
            // The node changed since the voxels were made.
            if (rtiTestPrim(ray, g, scene, start, direction, depth, p, rayNumber, nearest, low, high, hitPrim,
                            distance, point, normal)) {
                found = 1;
                triangleHit = -1;
            }
            continue;
        }
        if (depth == 0 && node.transparency > 0.0) continue;
        const RtCastTriangle& t = g.castTriangles[p];
        if (!(t.box[0] < high[0] && t.box[3] > low[0] && t.box[1] < high[1] && t.box[4] > low[1] &&
              t.box[2] < high[2] && t.box[5] > low[2]))
            continue;
        stamp = rayNumber;
        ++ray->intersectionTests;
        double tt, x[3], b0, b1;
        if (!rtiHitTriangleCore(t.normal, t.corner, t.box, t.rows, t.projection, start, direction, *nearest, &tt, x,
                                &b0, &b1))
            continue;
        *nearest = tt;
        *hitPrim = p;
        *distance = tt;
        triangleHit = p;
        for (int a = 0; a < 3; ++a) hitX[a] = x[a];
        hitB0 = b0;
        hitB1 = b1;
        found = 1;
    }
    if (triangleHit >= 0)
        rtiTriangleHitDetails(ray, &scene.triangles[g.castTriangles[triangleHit].geometry], scene.normals, hitX, hitB0,
                              hitB1, normal, point);
    return found;
}

}  // namespace

int rtiTestCellList(RtRayContext* ray, const double start[3], const double direction[3], int depth,
                    const std::int32_t* list, std::int64_t count, std::int32_t rayNumber, double* nearest,
                    const double low[3], const double high[3], int* hitPrim, double* distance, double point[3],
                    double normal[3]) {
    const RtGrid& g = rtiGrid;
    const RtSceneArrays& scene = rtGetSceneArrays();
    int found = 0;
    for (std::int64_t i = 0; i < count; ++i)
        if (rtiTestPrim(ray, g, scene, start, direction, depth, list[i], rayNumber, nearest, low, high, hitPrim,
                        distance, point, normal))
            found = 1;
    return found;
}

namespace {

// The cast; an occlusion ray given a positive occludedBelow stops at the
// first hit nearer than it (some hit, not always the nearest), which is
// all a shadow ray asks.
int rtiWalk(RtRayContext* ray, const double start[3], const double direction[3], int depth, int startPrim,
            double* distance, int* hitPrim, double point[3], double normal[3], int cell[3], double occludedBelow) {
    const RtGrid& g = rtiCurrentGrid();
    *distance = -1.0;
    *hitPrim = -1;
    bool usable = g.valid;
    bool moves = false;
    for (int a = 0; a < 3; ++a) {
        usable = usable && std::isfinite(start[a]) && std::isfinite(direction[a]);
        moves = moves || direction[a] != 0.0;
    }
    if (!usable || !moves) {
        cell[0] = cell[1] = cell[2] = -1;
        return 0;
    }
    if (ray->stamps.size() != static_cast<std::size_t>(g.primCount)) ray->reset(g.primCount);
    const std::int32_t number = ray->nextRay();
    const RtSceneArrays& scene = rtGetSceneArrays();
    if (startPrim >= 0 && startPrim < g.primCount) {
        const RtNode& node = scene.nodes[g.prims[startPrim].node];
        const bool stamp = node.type != rtVolumeGridType &&
                           (!g.segmentSets || rtGetRayTraceOptions()->sampling.stampStartPrim == 0);
        if (stamp) ray->stamps[static_cast<std::size_t>(startPrim)] = number;
    }

    double nearest = DBL_MAX;
    int found = -1;  // the hit primitive
    bool fromExtra = false;
    double hitDistance = -1.0, hitPoint[3] = {0, 0, 0}, hitNormal[3] = {0, 0, 0};
    auto give = [&](int c0, int c1, int c2) {
        *distance = hitDistance;
        *hitPrim = found;
        for (int a = 0; a < 3; ++a) {
            point[a] = hitPoint[a];
            normal[a] = hitNormal[a];
        }
        cell[0] = c0;
        cell[1] = c1;
        cell[2] = c2;
        return 0;
    };

    int c[3] = {cell[0], cell[1], cell[2]};
    if (c[0] == -1 && c[1] == -1 && c[2] == -1) {
        if (depth == 1 &&
            rtiTestExtraList(ray, g, start, direction, depth, &nearest, &found, &hitDistance, hitPoint, hitNormal))
            fromExtra = true;
        int miss = 0;
        vxEnterGrid(start, direction, c, &miss);
        if (miss) {
            if (found >= 0) return give(-1, -1, -1);
            cell[0] = cell[1] = cell[2] = -1;
            return 0;
        }
    }

    int step[3];
    double tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        const double d = direction[a];
        if (d > 0.0) {
            step[a] = 1;
            tMax[a] = ((c[a] + 1) * g.size[a] + g.minimum[a] - start[a]) / d;
            tDelta[a] = g.size[a] / d;
        } else if (d == 0.0) {
            step[a] = 0;
            tMax[a] = tDelta[a] = DBL_MAX;
        } else {
            step[a] = -1;
            double bound = c[a] * g.size[a] + g.minimum[a];
            // On the lower face going down: the ray is already in the cell below.
            if (bound == start[a]) {
                bound -= g.size[a];
                c[a] -= 1;
            }
            tMax[a] = (bound - start[a]) / d;
            tDelta[a] = -g.size[a] / d;
        }
    }

    // Only the axis just stepped along can leave the grid, and the cell's
    // index moves by that axis's stride.
    const std::int64_t move[3] = {step[0] * g.nn, step[1] * static_cast<std::int64_t>(g.n), step[2]};
    bool inGrid = true;
    for (int a = 0; a < 3; ++a) inGrid = inGrid && c[a] >= 0 && c[a] < g.n;
    std::int64_t index = inGrid ? c[0] * g.nn + static_cast<std::int64_t>(c[1]) * g.n + c[2] : 0;
    // A caller that records the cells sees every one.
    const bool crossBlocks = g.blocksOccupied && !ray->visitedCells;
    while (inGrid) {
        if (ray->visitedCells) ray->visitedCells->push_back(static_cast<std::int32_t>(index));
        const bool listed = g.occupied ? ((g.occupied[index >> 6] >> (index & 63)) & 1) != 0
                                       : g.offsets[index + 1] > g.offsets[index];
        if (listed) {
            const std::int64_t from = g.offsets[index], to = g.offsets[index + 1];
            // The box of the ray's own stretch in the cell, from where it
            // enters (or starts) to where it leaves: a hit lies in the box of
            // the cell it lies in, which lists the primitive too, so a
            // tighter box only passes over tests whose hits lie elsewhere.
            double entry[3], exit[3], low[3], high[3];
            const double tExit = rtiMin(tMax[0], rtiMin(tMax[1], tMax[2]));
            const double tEntry =
                rtiMax(0.0, rtiMax(tMax[0] - tDelta[0], rtiMax(tMax[1] - tDelta[1], tMax[2] - tDelta[2])));
            for (int a = 0; a < 3; ++a) {
                entry[a] = start[a] + direction[a] * tEntry;
                exit[a] = start[a] + direction[a] * tExit;
                low[a] = rtiMin(entry[a], exit[a]);
                high[a] = rtiMax(entry[a], exit[a]);
            }
            const int listHit =
                g.castItems ? rtiTestCastItems(ray, g, start, direction, depth, g.castItems + from, g.castReach[index],
                                               to - from, number, &nearest, low, high, &found, &hitDistance, hitPoint,
                                               hitNormal)
                            : rtiTestCellList(ray, start, direction, depth, g.items + from, to - from, number,
                                              &nearest, low, high, &found, &hitDistance, hitPoint, hitNormal);
            if (listHit) fromExtra = false;
            if (found >= 0 && nearest < occludedBelow) return give(c[0], c[1], c[2]);
        } else {
            // With nothing found yet the walk has nothing to do in an empty
            // block but leave it, in the cell and with the plane distances
            // its steps would give.
            if (found < 0 && crossBlocks && rtiCrossEmptyBlock(g, c, step, tMax, tDelta)) {
                inGrid = c[0] >= 0 && c[0] < g.n && c[1] >= 0 && c[1] < g.n && c[2] >= 0 && c[2] < g.n;
                index = c[0] * g.nn + static_cast<std::int64_t>(c[1]) * g.n + c[2];
                continue;
            }
        }
        if (found >= 0 && nearest < tMax[0] && nearest < tMax[1] && nearest < tMax[2])
            return fromExtra ? give(-1, -1, -1) : give(c[0], c[1], c[2]);
        const int axis = rtiLeavingAxis(tMax);
        // Only a ray too slow along every moving axis to leave its cell gets here.
        if (step[axis] == 0) break;
        tMax[axis] += tDelta[axis];
        c[axis] += step[axis];
        inGrid = c[axis] >= 0 && c[axis] < g.n;
        index += move[axis];
    }

    if (found >= 0) {
        if (fromExtra) return give(-1, -1, -1);
        const double back[3] = {-direction[0], -direction[1], -direction[2]};
        int hitCell[3], miss = 0;
        vxEnterGrid(hitPoint, back, hitCell, &miss);
        if (miss) return give(-1, -1, -1);
        return give(hitCell[0], hitCell[1], hitCell[2]);
    }
    if (depth >= 2) {
        const bool leavesAlwaysTested = startPrim >= 0 && startPrim < g.primCount &&
                                        scene.nodes[g.prims[startPrim].node].alwaysTest != 0;
        if (!leavesAlwaysTested &&
            rtiTestExtraList(ray, g, start, direction, depth, &nearest, &found, &hitDistance, hitPoint, hitNormal))
            return give(-1, -1, -1);
    }
    cell[0] = cell[1] = cell[2] = -1;
    return 0;
}

}  // namespace

int rtiCastRay(RtRayContext* ray, const double start[3], const double direction[3], int depth, int startPrim,
               double* distance, int* hitPrim, double point[3], double normal[3], int cell[3]) {
    return rtiWalk(ray, start, direction, depth, startPrim, distance, hitPrim, point, normal, cell, 0.0);
}

// ---- Shading ---------------------------------------------------------------------------------

void rtiReflect(const double direction[3], const double normal[3], double reflected[3]) {
    const double in = rtiDot(direction, normal);
    for (int a = 0; a < 3; ++a) reflected[a] = direction[a] - 2.0 * in * normal[a];
}

int rtiRefract(const double direction[3], const double normal[3], double index, double refracted[3]) {
    double c = rtiDot(direction, normal);
    double eta;
    // Snell's law wants the normal against the ray: a ray leaving turns it.
    double side = 1.0;
    if (c >= 0.0) {
        eta = index;
        side = -1.0;
    } else {
        if (std::fabs(index) < 0.0001) return 1;
        eta = 1.0 / index;
        c = -c;
    }
    const double k = 1.0 - eta * eta * (1.0 - c * c);
    if (k < 0.0) return 1;
    const double along = eta * c - std::sqrt(k);
    for (int a = 0; a < 3; ++a) refracted[a] = eta * direction[a] + side * along * normal[a];
    rtiUnit(refracted);
    return 0;
}

int rtiHitTexCoords(RtRayContext* ray, int hitPrim, const double point[3], double* u, double* v) {
    const RtSceneArrays& scene = rtGetSceneArrays();
    const RtPrim& prim = rtiGrid.prims[hitPrim];
    const RtNode& node = scene.nodes[prim.node];
    switch (node.type) {
    case 1:
        return rtiGetParallelogramTexCoords(ray, &scene.parallelograms[prim.geometry], point, u, v) == 0 ? 0 : 1;
    case 2:
        return rtiGetSphereTexCoords(&scene.spheres[prim.geometry], node.inverse, point, u, v) == 0 ? 0 : 1;
    case 3:
        return rtiGetCylinderTexCoords(ray, &scene.cylinders[prim.geometry], node.inverse, point, u, v) == 0 ? 0
                                                                                                              : 1;
    case 7: case 8: case 30: case rtVolumeGridType: case 33:
        return 2;
    default:
        if (rtiPrimGeometry(node.type) != 0 || rtiPrimStorage(node.type) != RtPrimStorage::stored) {
            ray->unknownTypeMet = true;
            return 2;
        }
        return rtiGetTriangleTexCoords(ray, &scene.triangles[prim.geometry], point, u, v) == 0 ? 0 : 1;
    }
}

int rtiSurfaceColor(RtRayContext* ray, int hitPrim, const double point[3], double color[3]) {
    const RtNode& node = rtGetSceneArrays().nodes[rtiGrid.prims[hitPrim].node];
    for (int a = 0; a < 3; ++a) color[a] = node.color[a];
    double u = 0.0, v = 0.0;
    if (rtiHitTexCoords(ray, hitPrim, point, &u, &v) != 0 || !rtiTextureLookup || !node.texture) return 1;
    double texture[3] = {color[0], color[1], color[2]};
    if (rtiTextureLookup(node.texture, u, v, 0.0, 0.0, texture) != 0) return 1;
    for (int a = 0; a < 3; ++a) color[a] = texture[a];
    return 0;
}

double rtiLightVector(const RtLight* light, const double point[3], double L[3]) {
    for (int a = 0; a < 3; ++a) {
        if (light->kind == 0)
            L[a] = light->position[a] - point[a];
        else if (light->kind == 2)
            L[a] = light->position[a] - light->direction[a] - point[a];
        else
            L[a] = light->direction[a];
    }
    const double distance = light->kind != 1 ? std::sqrt(rtiDot(L, L)) : DBL_MAX;
    rtiUnit(L);
    return distance;
}

int rtiLightTerms(const double point[3], const double direction[3], const double normal[3], int hitPrim,
                  const double reflected[3], const RtLight* light, int opaque, double specular[3], double diffuse[3]) {
    double L[3];
    rtiLightVector(light, point, L);
    return rtiLightTermsAlong(direction, normal, hitPrim, reflected, light, L, opaque, specular, diffuse);
}

int rtiLightTermsAlong(const double direction[3], const double normal[3], int hitPrim, const double reflected[3],
                       const RtLight* light, const double L[3], int opaque, double specular[3], double diffuse[3]) {
    const RtNode& node = rtGetSceneArrays().nodes[rtiGrid.prims[hitPrim].node];
    for (int a = 0; a < 3; ++a) specular[a] = diffuse[a] = 0.0;
    const double IN = rtiDot(direction, normal), LN = rtiDot(L, normal);
    if (opaque && ((IN < 0.0 && LN < 0.0) || (IN > 0.0 && LN > 0.0))) return light->kind;
    const double d = std::fabs(LN) * node.diffuse;
    const double LR = rtiDot(L, reflected);
    const double s = LR > 0.0 ? std::pow(LR, node.specularExponent) * node.specular : 0.0;
    double spot = 1.0;
    if (light->kind == 2) {
        double away[3] = {-light->direction[0], -light->direction[1], -light->direction[2]};
        rtiUnit(away);
        const double f = rtiDot(L, away);
        spot = f > 0.0 ? std::pow(f, light->spotExponent) : 0.0;
    }
    for (int a = 0; a < 3; ++a) {
        specular[a] = light->color[a] * light->intensity * s * spot;
        diffuse[a] = light->color[a] * light->intensity * d * spot;
    }
    return light->kind;
}

int rtiSampleShadowed(RtRayContext* ray, const double point[3], int hitPrim, const int cell[3], const RtLight* light) {
    double L[3];
    const double lightDistance = rtiLightVector(light, point, L);
    return rtiShadowedAlong(ray, point, hitPrim, cell, L, lightDistance);
}

int rtiShadowedAlong(RtRayContext* ray, const double point[3], int hitPrim, const int cell[3], const double L[3],
                     double lightDistance) {
    int shadowCell[3] = {cell[0], cell[1], cell[2]};
    double d = -1.0, p[3], n[3];
    int blocker = -1;
    rtiWalk(ray, point, L, 0, hitPrim, &d, &blocker, p, n, shadowCell, lightDistance);
    return d > 0.0 && d < lightDistance ? 1 : 0;
}

int rtiLightContribution(RtRayContext* ray, const double point[3], const double direction[3],
                         const double reflected[3], const double normal[3], int hitPrim, int cell[3],
                         const RtLight* light, double color[3], int opaque, const double surface[3]) {
    color[0] = color[1] = color[2] = 0.0;
    const RtNode& node = rtGetSceneArrays().nodes[rtiGrid.prims[hitPrim].node];
    double L[3];
    rtiLightVector(light, point, L);
    const double IN = rtiDot(direction, normal), LN = rtiDot(L, normal);
    // Light and eye on different sides of an opaque surface: no shadow ray either.
    if (opaque && ((IN < 0.0 && LN < 0.0) || (IN > 0.0 && LN > 0.0))) return light->kind;
    if (rtGetRayTraceOptions()->sampling.shadows && rtiSampleShadowed(ray, point, hitPrim, cell, light))
        return light->kind;
    double specular[3], diffuse[3];
    rtiLightTerms(point, direction, normal, hitPrim, reflected, light, 0, specular, diffuse);
    for (int a = 0; a < 3; ++a)
        color[a] = node.metallic ? surface[a] * (diffuse[a] + specular[a]) : surface[a] * diffuse[a] + specular[a];
    return light->kind;
}

int rtiShade(RtRayContext* ray, const double start[3], const double direction[3], int hitPrim, const double point[3],
             const double normal[3], int depth, int cell[3], double color[3]) {
    (void)start;
    const RtNode& node = rtGetSceneArrays().nodes[rtiGrid.prims[hitPrim].node];
    const RtOptions* options = rtGetRayTraceOptions();
    double surface[3] = {node.color[0], node.color[1], node.color[2]};
    if (node.texture) rtiSurfaceColor(ray, hitPrim, point, surface);
    double R[3];
    rtiReflect(direction, normal, R);
    const int opaque = node.transparency < 0.001 ? 1 : 0;
    double sum[3] = {0, 0, 0};
    int lightCount = 0;
    RtLight* const* lights = rtGetLights(&lightCount);
    for (int i = 0; i < lightCount; ++i) {
        double c[3];
        rtiLightContribution(ray, point, direction, R, normal, hitPrim, cell, lights[i], c, opaque, surface);
        for (int a = 0; a < 3; ++a) sum[a] += c[a];
    }
    const double* ambient = rtGetAmbientColor();
    double local[3];
    for (int a = 0; a < 3; ++a) local[a] = surface[a] * ambient[a] * node.ambient + sum[a];
    bool reflect = options->sampling.reflections && node.reflectivity > 0.001;
    bool transmit = options->sampling.transparency && node.transparency > 0.001;
    auto result = [&](const double c[3]) {
        for (int a = 0; a < 3; ++a) color[a] = c[a];
        return 0;
    };
    if ((!reflect && !transmit) || depth >= options->sampling.maxDepth) return result(local);

    bool internal = false;
    double transmitted[3] = {0, 0, 0}, reflectedColor[3] = {0, 0, 0};
    if (transmit) {
        double T[3];
        internal = rtiRefract(direction, normal, node.refractiveIndex, T) != 0;
        if (!internal) {
            int childCell[3] = {cell[0], cell[1], cell[2]};
            double d = -1.0, p[3];
            rtiTraceRay(ray, point, T, depth + 1, hitPrim, childCell, &d, p, transmitted);
            if (d <= 0.0) transmit = false;
        }
    }
    if (reflect) {
        int childCell[3] = {cell[0], cell[1], cell[2]};
        double d = -1.0, p[3];
        rtiTraceRay(ray, point, R, depth + 1, hitPrim, childCell, &d, p, reflectedColor);
        if (d <= 0.0) reflect = false;
    }
    const double r = node.reflectivity, t = node.transparency;
    double out[3];
    for (int a = 0; a < 3; ++a) {
        if (internal)
            // Nothing was transmitted: without a reflection the surface shows its own colour.
            out[a] = reflect ? (1.0 - 2.0 * r) * local[a] + 2.0 * r * reflectedColor[a] : local[a];
        else if (transmit && reflect)
            out[a] = r * reflectedColor[a] + t * transmitted[a] + (1.0 - r - t) * local[a];
        else if (transmit)
            out[a] = t * transmitted[a] + (1.0 - t) * local[a];
        else if (reflect)
            out[a] = r * reflectedColor[a] + (1.0 - r) * local[a];
        else
            out[a] = local[a];
    }
    return result(out);
}

int rtiTraceRay(RtRayContext* ray, const double start[3], const double direction[3], int depth, int startPrim,
                int cell[3], double* distance, double point[3], double color[3]) {
    int hitPrim = -1;
    double normal[3];
    rtiCastRay(ray, start, direction, depth, startPrim, distance, &hitPrim, point, normal, cell);
    if (depth <= 0) return 0;
    if (*distance > 0.0) return rtiShade(ray, start, direction, hitPrim, point, normal, depth, cell, color);
    for (int a = 0; a < 3; ++a) color[a] = rtGetCamera().background[a];
    return 0;
}
