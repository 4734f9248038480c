// Drawing the current particle set: pathline geometry, pathlines, particle
// symbols, the code legend and the queries of the scene.
#include "ui/models/modpath/particles/pathline_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/modpath/particles/value_file.h"
#include "foundation/trilist.h"
#include "render/scene/scene_extents.h"
#include "render/shading/lighting_options.h"
#include "render/style/colors.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "data/series/code_colors.h"
#include "toolkit/controls/controls.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/drawing/draw.h"

// Turns the current particle set into line segments and symbols on the screen, and into DXF
// records while an export runs. Setting bits in a set's dirtyFlags asks for work; the next draw
// rebuilds the set's TriList from its paths, clears those bits, then draws from the list. Symbols
// bypass the list and are worked out from the paths at every draw. The extents query reads the box
// left by the last rebuild, so it needs the geometry updated first. The code legend relies on a
// cached flag, which has to be refreshed after the colour mode, the display flags or the current
// set change.
BYTE ptCodeLegendShown = 0;

namespace {

// Bits of ParticleSet::dirtyFlags. The constants from kAllPaths on are bits of displayFlags, a
// separate word: the value 8 means kReloadValues in one and kAtFinal in the other, so the two
// groups must not be mixed.
constexpr int kRebuild = 1;
constexpr int kReloadValues = 8;
[[maybe_unused]] constexpr int kAllPaths = 1;
constexpr int kVisibleCells = 2;
constexpr int kAtStart = 4;
constexpr int kAtFinal = 8;
constexpr int kLegend = 16;
constexpr int kOverlay = 32;
constexpr int kAtSpecifiedTimes = 64;
// Takes precedence over kAtSpecifiedTimes when both bits are set.
constexpr int kAtInterval = 128;
constexpr FontValue kLegendFont = 2;
// Beyond this many interval symbols on one path only its two ends are drawn.
constexpr double kMaxIntervalSymbols = 100000.0;

// A value file that could not be read during the last rebuild; reported
// once after the drawing.
std::string pendingReadError;

// Calls f(index) for every shown path of the set.
template <class F>
void forEachShownPath(const ParticleSet* set, F f) {
    // firstPath and lastPath count from 1 and are both included, while f gets an index from 0.
    // With firstPath 3, lastPath 10 and pathStep 3, f is called with 2, 5 and 8. A lastPath beyond
    // the data is clipped, a firstPath of 0 or less starts at the first path, and a step of 0 or
    // less counts as 1.
    const ParticleData* data = set->data;
    if (!data || !data->paths) return;
    const int last = std::min(set->lastPath, data->pathCount);
    const int step = set->pathStep > 0 ? set->pathStep : 1;
    int counter = 0;
    for (int i = set->firstPath - 1 < 0 ? 0 : set->firstPath - 1; i < last; ++i) {
        if (counter == 0) f(i);
        if (++counter >= step) counter = 0;
    }
}

// Times are ordered by magnitude; the window is compared the same way as
// the positions at its ends are found, so that a segment cut at the begin
// time really starts where the path is at that time.
double mag(double t) { return std::fabs(t); }

// No range check: j must lie in 0..pointCount-1, so callers reject paths without points first.
void pointOf(const ParticlePath& path, int j, double* out) {
    out[0] = path.points[j].x;
    out[1] = path.points[j].y;
    out[2] = path.points[j].z;
}

// Position at time t, or the given fallback point index when there is none.
void positionAt(const ParticlePath& path, double t, int fallback, double* out) {
    double at[3];
    // A nonzero result from ptiGetPointAtTime means that the path has no position at t; out then
    // takes the fallback point, so callers get a usable position either way.
    if (ptiGetPointAtTime(t, path.times, path.pointCount, path.points, out, at) != 0) pointOf(path, fallback, out);
}

// Position of a time-series particle at t over its filled points only;
// false before the first or after the last filled time.
bool timeSeriesPosition(const ParticlePath& p, double t, double* out) {
    // The filled points are packed into arrays of their own, so that the lookup interpolates
    // between real records and not towards the zeros of an unfilled point.
    std::vector<double> times;
    std::vector<ParticlePoint> points;
    times.reserve(p.pointCount);
    points.reserve(p.pointCount);
    for (int j = 0; j < p.pointCount; ++j) {
        if (!ptPointFilled(p, j)) continue;
        times.push_back(p.times[j]);
        points.push_back(p.points[j]);
    }
    if (times.empty()) return false;
    // Written as a negated >= so that a NaN time is refused as well.
    if (!(mag(t) >= mag(times.front()))) return false;
    double at[3];
    return ptiGetPointAtTime(t, times.data(), static_cast<int>(times.size()), points.data(), out, at) == 0;
}

// The last filled point of a path with fill flags (the last point when none is).
int lastFilledPoint(const ParticlePath& p) {
    for (int j = p.pointCount - 1; j >= 0; --j)
        if (ptPointFilled(p, j)) return j;
    // Gives -1 for a path without points, so the result is an index only when pointCount is above
    // 0.
    return p.pointCount - 1;
}

// A time-series path's points as vertices, each point the particle has no
// record at standing on the filled point before it (the first filled one
// before any): it holds zeros, which must not reach the box or the extents.
void copyFilledPoints(const ParticlePath& p, Mpoint3* out) {
    // The first loop finds the first filled point, which stands in for the unfilled ones ahead of
    // it. With points 2 and 3 filled out of 0..4, the output holds points 2, 2, 2, 3, 3. If none
    // is filled, at stays -1 and the points are copied as they are.
    int at = -1;
    for (int j = 0; j < p.pointCount && at < 0; ++j)
        if (ptPointFilled(p, j)) at = j;
    for (int j = 0; j < p.pointCount; ++j) {
        if (ptPointFilled(p, j)) at = j;
        const ParticlePoint& q = p.points[at < 0 ? j : at];
        out[j] = {q.x, q.y, q.z};
    }
}

// Needs at least one point and a values array. The last value is the answer whenever the lookup
// finds none. lastWhenZero is passed for the begin time, where 0 means that no begin is set; the
// begin vertex then stands on the last point, and its value has to match.
double valueAt(const ParticlePath& path, double t, bool lastWhenZero) {
    const int n = path.pointCount;
    double v = path.values[n - 1];
    if (lastWhenZero && t == 0.0) return v;
    double out;
    if (ptiGetValueAtTime(t, path.times, n, path.values, &out) == 0) v = out;
    return v;
}

// Reloads the chosen data set's values into the paths; false (nothing
// changed) when the file is missing, short or does not fit the paths.
bool reloadValues(ParticleData* data) {
    // Everything is checked and read before the first value is written, which is what keeps the
    // old values whole on failure. The block is one run of numbers in path order: with paths of 3
    // and 2 points, numbers 0..2 go to the first and 3..4 to the second.
    const int c = data->currentDataSet;
    if (c < 0 || c >= data->dataSetCount || !data->dataSets) return false;
    std::int64_t needed = 0;
    for (int i = 0; i < data->pathCount; ++i) {
        const ParticlePath& p = data->paths[i];
        if (p.pointCount < 0 || (p.pointCount > 0 && !p.values)) return false;
        needed += p.pointCount;
    }
    std::vector<double> block;
    if (needed > data->pointCount) return false;
    if (!ptiReadValueBlock(data->valueFileName.c_str(), data->dataSets[c].fileOffset, data->pointCount, block))
        return false;
    std::size_t at = 0;
    for (int i = 0; i < data->pathCount; ++i) {
        ParticlePath& p = data->paths[i];
        for (int j = 0; j < p.pointCount; ++j) p.values[j] = block[at++];
    }
    return true;
}

// The array resized to count elements, keeping its memory where it can:
// a rebuild of the same paths then touches no new pages. Null for none or
// when memory ran out (the old array is then freed).
template <class T>
T* resized(T* array, std::int64_t count) {
    if (count <= 0) {
        std::free(array);
        return nullptr;
    }
    // The old pointer is invalid after this call whatever the outcome, so callers must store the
    // result back over it. On growth the added elements are uninitialised and have to be filled.
    void* p = std::realloc(array, sizeof(T) * static_cast<std::size_t>(count));
    if (!p) std::free(array);
    return static_cast<T*>(p);
}

// ---- Visible cells ------------------------------------------------------------------------------

// The grid a list's cell ids were found in: counts, placement and grid
// lines. A change of any of them makes the ids stale.
std::uint64_t gridSignature() {
    const GridHeader& g = gd3DGrid;
    // The hash covers the address of the cell table, not the cells' contents. Showing or hiding a
    // cell therefore leaves the signature alone, which is fine because cellIdShown reads the shown
    // state afresh at drawing time.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const void* cells = g.cells;
    mix(&cells, sizeof cells);
    mix(&g.countX, sizeof g.countX);
    mix(&g.countY, sizeof g.countY);
    mix(&g.countZ, sizeof g.countZ);
    mix(&g.originX, sizeof g.originX);
    mix(&g.originY, sizeof g.originY);
    mix(&g.originZ, sizeof g.originZ);
    mix(&g.angle, sizeof g.angle);
    // There is one more grid line than there are cells along an axis, hence the + 1.
    if (g.coordX && g.countX > 0) mix(g.coordX, sizeof(double) * (g.countX + 1));
    if (g.coordY && g.countY > 0) mix(g.coordY, sizeof(double) * (g.countY + 1));
    if (g.coordZ && g.countZ > 0) mix(g.coordZ, sizeof(double) * (g.countZ + 1));
    return h;
}

// Remembers the one list whose ids were computed last, so drawing two lists in turn recomputes the
// ids at every switch. The pointers are only compared, not followed, and own nothing.
struct CellCache {
    const TriList* list = nullptr;
    const Mpoint3* verts = nullptr;
    std::uint64_t signature = 0;
};
CellCache cellCache;

// Fills the list's vertIds with the id of each vertex's 3D grid cell (0 for
// none), once per rebuild or change of the grid.
void ensureVertexCells(TriList* list) {
    const std::uint64_t signature = gridSignature();
    // The test on vertIds matters as much as the cache: a rebuild may get its vertices back at the
    // same address, but it has freed vertIds, and that alone forces new ids.
    if (list->vertIds && cellCache.list == list && cellCache.verts == list->verts &&
        cellCache.signature == signature)
        return;
    std::free(list->vertIds);
    list->vertIds = nullptr;
    if (list->nverts <= 0) return;
    list->vertIds = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * list->nverts));
    // Without memory vertIds stays null, and ptiDrawPathlines then skips every segment while only
    // visible cells are asked for.
    if (!list->vertIds) return;
    for (int v = 0; v < list->nverts; ++v) {
        const Mpoint3& p = list->verts[v];
        const GridCell* cell = gd3DGrid.cells ? gdFind3DGridCellContaining(p.x, p.y, p.z) : nullptr;
        list->vertIds[v] = cell ? cell->id : 0;
    }
    cellCache = {list, list->verts, signature};
}

// Ids count from 1, so id 1 is cells[0], and 0 marks a vertex outside the grid. The upper bound
// guards against ids beyond the present grid; the product is formed in 64 bits so that a large
// grid does not overflow it.
bool cellIdShown(std::int32_t id) {
    if (id <= 0 || !gd3DGrid.cells) return false;
    const std::int64_t count =
        static_cast<std::int64_t>(gd3DGrid.countX) * gd3DGrid.countY * gd3DGrid.countZ;
    if (id > count) return false;
    const GridCell* cell = gd3DGrid.cells[id - 1];
    return cell && cell->shown;
}

// Looks the cell up by position at each call, as symbols have no entries in the list's vertIds.
bool pointInShownCell(const double* p) {
    if (!gd3DGrid.cells) return false;
    const GridCell* cell = gdFind3DGridCellContaining(p[0], p[1], p[2]);
    return cell && cell->shown;
}

int textColor() { return backgroundColor == 1 ? 0 : 1; }

}  // namespace

// ---- Geometry ---------------------------------------------------------------------------------------

void ptiBuildPathlineGeometry(ParticleSet* set) {
    // The list gets n + 2 vertices for a path of n points: the points themselves, then the
    // position at the end time at b + n, then the one at the begin time at b + n + 1. Segments at
    // the edge of the time window are bent onto these two extra vertices, so the stored path
    // points stay unchanged.
    if (!set || !set->trilist || !set->data) return;
    if (!(set->dirtyFlags & (kRebuild | kReloadValues))) return;
    TriList* list = set->trilist;
    ParticleData* data = set->data;
    gnBusyCursor(1);

    std::int64_t vertexCount = 0, segmentCount = 0;
    // This pass sizes the arrays. The passes below must skip paths by exactly the same test, or
    // their running offset b would leave the allocated range and scalars would no longer line up
    // with vertices.
    forEachShownPath(set, [&](int i) {
        const ParticlePath& p = data->paths[i];
        if (p.pointCount <= 0 || !p.points || !p.times) return;
        vertexCount += p.pointCount + 2;
        segmentCount += p.pointCount - 1;
    });
    // Vertex and segment numbers are stored in 32 bits. Beyond that range a rebuild leaves an
    // empty list.
    const bool usable = vertexCount <= std::numeric_limits<std::int32_t>::max() &&
                        segmentCount <= std::numeric_limits<std::int32_t>::max();

    bool chosen = data->currentDataSet >= 0 && data->currentDataSet < data->dataSetCount;
    // The values have to be reloaded before the scalars are copied from the paths below; the other
    // way round the list would show the previous data set.
    if ((set->dirtyFlags & kReloadValues) && chosen) {
        if (reloadValues(data)) {
            data->loadedDataSet = data->currentDataSet;
        } else {
            // The paths still hold the values of the data set loaded last:
            // say which one they are, rather than pass them off as the new one.
            pendingReadError = data->valueFileName;
            data->currentDataSet = data->loadedDataSet;
            chosen = data->currentDataSet >= 0 && data->currentDataSet < data->dataSetCount;
        }
    }

    if (chosen && usable) {
        // Laid out like the vertices, n + 2 per path, so that one index serves both arrays. The
        // copy fills the first n and valueAt the two window ends; a path without values gets n + 2
        // zeros instead.
        list->vertScalars = resized(list->vertScalars, vertexCount);
        if (list->vertScalars) {
            std::int64_t b = 0;
            forEachShownPath(set, [&](int i) {
                const ParticlePath& p = data->paths[i];
                if (p.pointCount <= 0 || !p.points || !p.times) return;
                const int n = p.pointCount;
                if (p.values)
                    std::memcpy(list->vertScalars + b, p.values, sizeof(double) * n);
                else
                    std::fill(list->vertScalars + b, list->vertScalars + b + n + 2, 0.0);
                if (p.values) {
                    list->vertScalars[b + n] = valueAt(p, set->endTime, false);
                    list->vertScalars[b + n + 1] = valueAt(p, set->beginTime, true);
                }
                b += n + 2;
            });
        }
    } else if (!chosen) {
        // With no data set chosen the scalars go away, and ptiDrawPathlines falls back to the
        // plain line colour.
        std::free(list->vertScalars);
        list->vertScalars = nullptr;
    }

    if (set->dirtyFlags & kRebuild) {
        std::free(list->normals);
        // The cell ids belong to the old vertices; dropping them here makes ensureVertexCells
        // compute new ones.
        std::free(list->vertIds);
        list->normals = nullptr;
        list->vertIds = nullptr;
        // The counts are zeroed before memory is requested, so a failed allocation leaves a
        // consistent empty list.
        list->ntris = list->nverts = list->nnormals = 0;
        list->verts = resized(list->verts, usable ? vertexCount : 0);
        list->tris = resized(list->tris, usable ? segmentCount : 0);
        // Paths of a single point make no segments, and a null tris is then normal and not a lack
        // of memory.
        if (list->verts && (segmentCount == 0 || list->tris)) {
            const double begin = mag(set->beginTime), end = mag(set->endTime);
            // A begin time of exactly 0 means that the window has no lower limit; the begin vertex
            // is then parked on the path's last point and no segment refers to it.
            const bool noBegin = set->beginTime == 0.0;
            std::int32_t b = 0, s = 0;
            forEachShownPath(set, [&](int i) {
                const ParticlePath& p = data->paths[i];
                if (p.pointCount <= 0 || !p.points || !p.times) return;
                const int n = p.pointCount;
                double q[3];
                if (p.filled) {
                    copyFilledPoints(p, list->verts + b);
                    const int last = lastFilledPoint(p);
                    // A particle without a record at the window's end, or at its begin below, gets
                    // its last filled point instead.
                    if (!timeSeriesPosition(p, set->endTime, q)) pointOf(p, last, q);
                    list->verts[b + n] = {q[0], q[1], q[2]};
                    if (noBegin || !timeSeriesPosition(p, set->beginTime, q)) pointOf(p, last, q);
                    list->verts[b + n + 1] = {q[0], q[1], q[2]};
                } else {
                    for (int j = 0; j < n; ++j) list->verts[b + j] = {p.points[j].x, p.points[j].y, p.points[j].z};
                    positionAt(p, set->endTime, n - 1, q);
                    list->verts[b + n] = {q[0], q[1], q[2]};
                    if (noBegin)
                        pointOf(p, n - 1, q);
                    else
                        positionAt(p, set->beginTime, n - 1, q);
                    list->verts[b + n + 1] = {q[0], q[1], q[2]};
                }
                // Kind 4 is drawn by ptiDrawPathlines, kind 5 is not. For times 0, 10, 20, 30 and
                // a window from 5 to 25, the first segment starts at the begin vertex, the second
                // is kept whole and the third stops at the end vertex.
                bool endReached = false;
                for (int k = 0; k + 1 < n; ++k) {
                    TriListTriangle& t = list->tris[s++];
                    t = TriListTriangle{};
                    t.vertex[0] = b + k;
                    t.vertex[1] = b + k + 1;
                    const double t0 = mag(p.times[k]), t1 = mag(p.times[k + 1]);
                    // The end is tested first because one segment may hold the whole window. For
                    // times 0, 10, 20 and a window from 12 to 18, the segment 10..20 gets both of
                    // its vertices replaced, and the one before it is hidden.
                    if (t1 >= end) {
                        // The first segment to reach the end time carries the cut; later ones lie
                        // past the window.
                        if (endReached) {
                            t.kind = 5;
                            continue;
                        }
                        endReached = true;
                        t.vertex[1] = b + n;
                        t.kind = 4;
                        if (!noBegin && t0 < begin) t.vertex[0] = b + n + 1;
                    } else if (noBegin || t0 >= begin) {
                        t.kind = 4;
                    } else if (t1 > begin) {
                        t.kind = 4;
                        t.vertex[0] = b + n + 1;
                    } else {
                        t.kind = 5;
                    }
                }
                b += n + 2;
            });
            list->nverts = b;
            list->ntris = s;
        } else {
            std::free(list->tris);
            std::free(list->verts);
            list->tris = nullptr;
            list->verts = nullptr;
        }
        list->nnormals = 0;
    }

    // The box takes in all vertices, those of hidden segments too, so it does not shrink with the
    // time window. For an empty list it stays inverted, with the minimum above the maximum.
    for (int a = 0; a < 3; ++a) {
        list->bmin[a] = 1e37;
        list->bmax[a] = -1e37;
    }
    for (int v = 0; v < list->nverts; ++v) {
        const double c[3] = {list->verts[v].x, list->verts[v].y, list->verts[v].z};
        for (int a = 0; a < 3; ++a) {
            if (c[a] < list->bmin[a]) list->bmin[a] = c[a];
            if (c[a] > list->bmax[a]) list->bmax[a] = c[a];
        }
    }
    gnBusyCursor(0);
    // The bits are cleared after a failure too, so an unreadable file or a lack of memory is not
    // tried again at every draw. Other dirty bits are left for whoever handles them.
    set->dirtyFlags &= ~(kRebuild | kReloadValues);
}

// Returns 1 for a set of a known type even when nothing was dirty; it does not report whether the
// build succeeded.
int ptUpdatePathlineGeometry() {
    ParticleSet* set = ptCurrentSet;
    if (!set) return 0;
    switch (set->type) {
        case ptPathFileSet:
        case ptEndpointSet:
        case ptPathlineSet:
        case ptTimeSeriesSet: ptiBuildPathlineGeometry(set); return 1;
        default: return 0;
    }
}

// ---- Queries ------------------------------------------------------------------------------------------

bool ptIsParticleDisplayOn() { return ptDisplayParticles && ptCurrentSet; }

ParticleSet* ptGetParticleSet(int index) {
    // The index -1 stands for the current set; others count from 0, and one out of range gives
    // null.
    if (index == -1) return ptCurrentSet;
    if (index < 0 || index >= ptSetCount || !ptSets) return nullptr;
    return ptSets[index];
}

bool ptIsColorRampOn() { return ptCurrentSet && ptCurrentSet->colorMode == 2; }

// Without a current set or its data the outputs are left untouched, so callers set them
// beforehand. With no values at all the result is inverted, 1e37 to -1e37.
void ptGetDataRange(double* minimum, double* maximum) {
    const ParticleSet* set = ptCurrentSet;
    if (!set || !set->data) return;
    *minimum = 1e37;
    *maximum = -1e37;
    const ParticleData* data = set->data;
    // Goes through all paths, not just the shown ones, so the colour scale stays put when the user
    // changes the range of paths or the time window.
    for (int i = 0; data->paths && i < data->pathCount; ++i) {
        const ParticlePath& p = data->paths[i];
        if (!p.values) continue;
        for (int j = 0; j < p.pointCount; ++j) {
            if (!ptPointFilled(p, j)) continue;  // no record: its zero is no value
            const double v = p.values[j];
            if (v < *minimum) *minimum = v;
            if (v > *maximum) *maximum = v;
        }
    }
}

// Null when no valid data set is chosen. The name stays in the set's data and must not be freed by
// the caller.
const char* ptGetCurrentDataSetName() {
    const ParticleSet* set = ptCurrentSet;
    if (!set || !set->data) return nullptr;
    const ParticleData* data = set->data;
    if (data->currentDataSet < 0 || data->currentDataSet >= data->dataSetCount || !data->dataSets) return nullptr;
    return data->dataSets[data->currentDataSet].name;
}

double* ptGetPathlineShadeColor(double* out, double cosine, double value, int lit) {
    double lo = 0.0, hi = 0.0;
    // The range is worked out from all values at each call, which costs a full pass over the paths
    // per colour.
    ptGetDataRange(&lo, &hi);
    // A range without width puts the value in the middle of the ramp. The negated comparison below
    // turns a NaN into 0.
    double f = std::fabs(hi - lo) < 1e-20 ? 0.5 : (value - lo) / (hi - lo);
    if (!(f >= 0.0)) f = 0.0;
    if (f > 1.0) f = 1.0;
    if (!lit) {
        // Unlit, out is not a colour: its first element carries the ramp position from 0 to 1 and
        // the other two are 0.
        out[0] = f;
        out[1] = out[2] = 0.0;
        return out;
    }
    double r, g, b;
    rdGetRampColor(f, &r, &g, &b);
    double c = cosine;
    // Brightness comes from negative cosines; positive ones count as 0 and get the ambient light
    // alone. At -1 e is 1 and brightness is full. At -0.5 e is about 0.333, so an ambientLight of
    // 0.4 gives 0.4 + 0.6 * 0.333, or 0.6.
    if (c > 0.0) c = 0.0;
    if (c < -0.99999) c = -1.0;
    const double e = (std::acos(c) - 1.570796327) / 1.570796327;
    const double brightness = ambientLight + (1.0 - ambientLight) * e;
    double h, s, v;
    dpRgbToHsv(r, g, b, &h, &s, &v);
    // Colours are pushed to full saturation, except greys: their hue of 0 is only a placeholder,
    // and saturating it would turn them red.
    if (!((h == 0.0 || h == 360.0) && s == 0.0)) s = 1.0;
    dpHsvToRgb(h, s, brightness, &out[0], &out[1], &out[2]);
    return out;
}

bool ptWalkParticleExtents(VwExtentsWalk* walk) {
    if (!ptIsParticleDisplayOn()) return false;
    const ParticleSet* set = ptGetParticleSet(-1);
    // Without segments there is nothing to add, and the box of an empty list is inverted and would
    // spoil the extents.
    if (!set || !set->trilist || set->trilist->ntris == 0) return false;
    vwWalkBox(walk, set->trilist);
    return true;
}

bool ptColorLegendData(double* minimum, double* maximum, char* title, int titleSize) {
    if (!ptCurrentSet) return false;
    double lo = 0.0, hi = 0.0;
    ptGetDataRange(&lo, &hi);
    *minimum = lo;
    *maximum = hi;
    const char* name = ptGetCurrentDataSetName();
    // A name too long for the buffer is cut short, and a missing one gives an empty title.
    if (title && titleSize > 0) std::snprintf(title, static_cast<std::size_t>(titleSize), "%s", name ? name : "");
    return true;
}

// ---- Pathlines ----------------------------------------------------------------------------------------

void ptiDrawPathlines(ParticleSet* set) {
    if (!set || !set->trilist || !set->data) return;
    TriList* list = set->trilist;
    if (!list->tris || !list->verts) return;
    // The ramp needs the scalars as well as the colour mode; without them the set is drawn in its
    // line colour.
    const bool ramp = set->data->dataSetCount > 0 && set->colorMode == 2 && list->vertScalars;
    double lo = 0.0, hi = 0.0;
    if (ramp) {
        ptGetDataRange(&lo, &hi);
        dpSelectColorRamp(1);
    } else {
        rdSetColor(set->lineStyle.color);
    }
    // The style does not change from segment to segment: set it once.
    rdSetLineStyle(set->lineStyle.u.line.style, set->lineStyle.u.line.width);
    const bool visibleOnly = (set->displayFlags & kVisibleCells) != 0;
    if (visibleOnly) ensureVertexCells(list);
    const bool dxf = dxExporting != 0;
    for (int s = 0; s < list->ntris; ++s) {
        const TriListTriangle& t = list->tris[s];
        if (t.kind != 4) continue;
        const int a = t.vertex[0], b = t.vertex[1];
        if (a < 0 || b < 0 || a >= list->nverts || b >= list->nverts) continue;
        // Both ends must lie in shown cells. A segment that crosses a hidden cell between two
        // shown ones is still drawn whole.
        if (visibleOnly && (!list->vertIds || !cellIdShown(list->vertIds[a]) || !cellIdShown(list->vertIds[b])))
            continue;
        if (ramp) {
            // One colour per segment, from the mean of its two ends: with a range of 0 to 100 and
            // ends of 20 and 40 the ramp position is 0.3. If all values are equal the top of the
            // ramp is used, unlike the middle in ptGetPathlineShadeColor.
            double f = hi == lo ? 1.0 : ((list->vertScalars[a] + list->vertScalars[b]) / 2.0 - lo) / (hi - lo);
            if (f > 1.0) f = 1.0;
            if (!(f >= 0.0)) f = 0.0;
            rdSetRampColor(f);
        }
        const Mpoint3& p = list->verts[a];
        const Mpoint3& q = list->verts[b];
        vwMoveTo3D(p.x, p.y, p.z);
        vwLineTo3D(q.x, q.y, q.z);
        if (dxf) dxWriteLine(p.x, p.y, p.z, q.x, q.y, q.z);
    }
}

// ---- Particle symbols -------------------------------------------------------------------------------

int ptiTerminateCodeColor(int terminateCode) { return obGetCodeColor(terminateCode % 10 + 2); }

std::vector<int> ptiShownCodes(const ParticleSet* set, int colorMode) {
    // The order is that of first appearance, not numeric: paths with codes 7, 3, 7 give 7, 3. The
    // legend takes an entry's place here as its colour number, so sorting the list would change
    // the colours.
    std::vector<int> codes;
    if (!set) return codes;
    forEachShownPath(set, [&](int i) {
        const ParticlePath& p = set->data->paths[i];
        const int code = colorMode == 3 ? p.startCode : p.endCode;
        for (int c : codes)
            if (c == code) return;
        codes.push_back(code);
    });
    return codes;
}

namespace {

int codeColor(std::vector<int>& met, int code) {
    std::size_t k = 0;
    while (k < met.size() && met[k] != code) ++k;
    // A code not met before is appended and so gets the next colour number; met must therefore
    // live through the whole pass over the paths.
    if (k == met.size()) met.push_back(code);
    return obGetCodeColor(static_cast<int>(k));
}

}  // namespace

void ptiCollectParticleSymbols(const ParticleSet* set, std::vector<PtSymbol>& out) {
    out.clear();
    if (!set || !set->data || !set->data->paths) return;
    // Endpoint and time-series sets consist of their symbols and always go on; for the line sets
    // symbols are an extra that kOverlay switches on.
    if (!(set->displayFlags & kOverlay) && set->type != ptEndpointSet && set->type != ptTimeSeriesSet) return;
    const bool visibleOnly = (set->displayFlags & kVisibleCells) != 0;
    auto add = [&](const double* q, int color) {
        // A NaN or infinite coordinate would reach the projection and the export, so such a
        // position is dropped.
        if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) return;
        if (visibleOnly && !pointInShownCell(q)) return;
        out.push_back({q[0], q[1], q[2], color});
    };
    const ParticleData* data = set->data;

    if (set->type == ptEndpointSet || set->type == ptTimeSeriesSet) {
        std::vector<int> met;
        forEachShownPath(set, [&](int i) {
            const ParticlePath& p = data->paths[i];
            if (p.pointCount <= 0 || !p.points || !p.times) return;
            double q[3];
            bool found;
            if (set->type == ptTimeSeriesSet) {
                found = timeSeriesPosition(p, set->beginTime, q);
            } else {
                double at[3];
                found = ptiGetPointAtTime(set->beginTime, p.times, p.pointCount, p.points, q, at) == 0;
                // The two flags override the time lookup and supply a position even where it found
                // none. kAtStart reads point 1 and kAtFinal point 0, so the indices of an endpoint
                // path do not run from start to final. If both bits are set, kAtStart wins when
                // the path has two points.
                if ((set->displayFlags & kAtStart) && p.pointCount >= 2) {
                    pointOf(p, 1, q);
                    found = true;
                } else if (set->displayFlags & kAtFinal) {
                    pointOf(p, 0, q);
                    found = true;
                }
            }
            if (!found) return;
            int color = set->symbolStyle.color;
            switch (set->colorMode) {
                // The colour is settled before add tests the cell, so hiding cells does not
                // renumber the codes.
                case 3: color = codeColor(met, p.startCode); break;
                case 4: color = codeColor(met, p.endCode); break;
                case 5: color = ptiTerminateCodeColor(p.terminateCode); break;
                default: break;
            }
            add(q, color);
        });
        return;
    }

    const int color = set->symbolStyle.color;
    const bool interval = (set->displayFlags & kAtInterval) != 0;
    const bool specified = !interval && (set->displayFlags & kAtSpecifiedTimes) != 0;
    if (!interval && !specified) return;
    forEachShownPath(set, [&](int i) {
        const ParticlePath& p = data->paths[i];
        const int n = p.pointCount;
        if (n <= 0 || !p.points || !p.times) return;
        double q[3];
        positionAt(p, set->beginTime, 0, q);
        add(q, color);
        positionAt(p, set->endTime, n - 1, q);
        add(q, color);
        if (interval) {
            const double step = set->timeInterval;
            const double span = set->endTime - set->beginTime;
            // An interval that never reaches the end time, or one that would
            // bury the path under symbols, leaves only its two ends.
            if (!(step > 0.0) || !std::isfinite(span) || span / step > kMaxIntervalSymbols) return;
            for (int k = 1;; ++k) {
                // Multiplying by k avoids the rounding error that repeated adding would pile up.
                // From 0 to 10 with a step of 3 the symbols fall at 3, 6 and 9; with a step of 5
                // only at 5, as the end time already has its symbol.
                const double t = set->beginTime + k * step;
                if (!(t < set->endTime)) break;
                double r[3], at[3];
                if (ptiGetPointAtTime(t, p.times, n, p.points, r, at) == 0) std::memcpy(q, r, sizeof q);
                add(q, color);
            }
        } else {
            for (int j = 1; j < n; ++j) {
                // A negative sign on a stored time marks the point as one that gets a symbol; the
                // time itself is the magnitude, which is what the window tests of the geometry
                // compare.
                if (!(p.times[j] < 0.0)) continue;
                double r[3], at[3];
                if (ptiGetPointAtTime(p.times[j], p.times, n, p.points, r, at) == 0) add(r, color);
            }
        }
    });
}

void ptiDrawParticleSymbols(ParticleSet* set) {
    std::vector<PtSymbol> symbols;
    ptiCollectParticleSymbols(set, symbols);
    if (symbols.empty()) return;
    rdSetLineStyle(0, 2);
    const bool dxf = dxExporting != 0;
    const int shape = set->symbolStyle.u.symbol.shape, size = set->symbolStyle.u.symbol.size;
    int current = -1;
    for (const PtSymbol& s : symbols) {
        // Symbols come in path order, so runs of one colour are common and the colour is set only
        // when it changes.
        if (s.color != current) {
            rdSetColor(s.color);
            current = s.color;
        }
        double sx, sy;
        // The symbol is drawn at projected screen coordinates, whereas the export gets the world
        // position.
        vwWorldToScreen(s.x, s.y, s.z, &sx, &sy);
        apDrawSymbolShape(sx, sy, shape, size);
        if (dxf) dxWriteSymbol(s.x, s.y, s.z, shape, size);
    }
}

void ptDisplayParticleSet() {
    ParticleSet* set = ptCurrentSet;
    if (set) {
        // Lines go first so that the symbols end up on top. Endpoint and time-series sets draw no
        // lines, though their geometry is still built and supplies the extents.
        if (set->type != ptEndpointSet && set->type != ptTimeSeriesSet) ptiDrawPathlines(set);
        ptiDrawParticleSymbols(set);
    }
    if (!pendingReadError.empty()) {
        // The message text is taken over and cleared before the box opens, so a redraw set off by
        // the box does not report the same file again.
        const std::string file = pendingReadError;
        pendingReadError.clear();
        char text[600];
        std::snprintf(text, sizeof text, "Error:  Unable to read the particle data set values from %s.", file.c_str());
        gnMessage(mkStop, text);
    }
}

// The legend functions look at this cached result and not at the conditions themselves, so call
// this whenever one of them changes. Colour modes 3 to 5 are the ones that colour by code.
void ptUpdateCodeLegendShown() {
    const ParticleSet* set = ptCurrentSet;
    ptCodeLegendShown = ptIsParticleDisplayOn() && set && set->colorMode >= 3 && set->colorMode <= 5 &&
                                (set->displayFlags & kLegend)
                            ? 1
                            : 0;
}

void ptDrawCurrentParticleSet() {
    // The geometry must be current before drawing; when nothing is dirty this step returns at
    // once.
    ptUpdatePathlineGeometry();
    ptDisplayParticleSet();
}

// ---- Code legend ----------------------------------------------------------------------------------

namespace {

struct LegendEntry {
    std::string text;
    int color;
};

// The legend's entries and title for the current set.
std::vector<LegendEntry> legendEntries(const ParticleSet* set, const char** title) {
    // Start and end codes are listed as found among the shown paths, so the entries follow the
    // path range. Terminate codes are a fixed list of five, whether or not they occur.
    std::vector<LegendEntry> entries;
    char text[64];
    if (set->colorMode == 3 || set->colorMode == 4) {
        const std::vector<int> codes = ptiShownCodes(set, set->colorMode);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            std::snprintf(text, sizeof text, set->colorMode == 3 ? "start code %d" : "end code %d", codes[k]);
            entries.push_back({text, obGetCodeColor(static_cast<int>(k))});
        }
        *title = set->colorMode == 3 ? "MODPATH Starting Codes" : "MODPATH Ending Codes";
    } else {
        for (int code = -2; code <= 2; ++code) {
            std::snprintf(text, sizeof text, "terminate code %d", code);
            entries.push_back({text, ptiTerminateCodeColor(code)});
        }
        *title = "MODPATH Terminate Codes";
    }
    return entries;
}

}  // namespace

void ptCodeLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context) {
    const ParticleSet* set = ptCurrentSet;
    if (!set || !ptCodeLegendShown || !text) return;
    const char* title = "";
    // Entries come before the title, the order in which ptDrawCodeLegend draws them. Each string
    // lives only as long as its call, so a callback that keeps the text must copy it.
    for (const LegendEntry& e : legendEntries(set, &title)) text(e.text.c_str(), false, context);
    text(title, true, context);
}

void ptDrawCodeLegend(int x, int* y) {
    const ParticleSet* set = ptCurrentSet;
    // When nothing is drawn *y is left alone, so the caller's next item takes up no gap.
    if (!y || !modflowPresent || !ptCodeLegendShown || !set) return;
    rdSelectCanvas(0, -1);
    const int ink = textColor();
    DisplayStyle style;
    // The same font value is handed to the drawing and to the measuring at the end; if they
    // differed, the height taken off *y would not fit the title.
    dpSetDisplayStyle(&style, 3, ink, reinterpret_cast<std::intptr_t>(kLegendFont), 0, 0);
    const char* title = "";
    const std::vector<LegendEntry> entries = legendEntries(set, &title);
    *y -= 15;
    for (const LegendEntry& e : entries) {
        // The legend advances towards smaller y, one 24-high square per entry, so the squares
        // touch. Starting from *y = 500, the first text stands at 485 with its square from 465 to
        // 489, and after five entries the title stands at 365.
        const int top = *y - 20;
        rdSetColor(e.color);
        rdDrawFilledRectangle(x, top, 24, 24);
        rdSetColor(ink);
        rdSetLineStyle(0, 1);
        rdMoveTo(x, top);
        rdLineTo(x + 24, top);
        rdLineTo(x + 24, top + 24);
        rdLineTo(x, top + 24);
        rdLineTo(x, top);
        rdDrawStyledText(e.text.c_str(), x + 29, *y, &style, 0);
        *y -= 24;
    }
    rdDrawStyledText(title, x, *y, &style, 0);
    int width = 0, ascent = 0, descent = 0;
    // The title's height comes off last, leaving *y where the caller can go on with whatever
    // follows the legend.
    tkMeasureText(title, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent + descent;
}
