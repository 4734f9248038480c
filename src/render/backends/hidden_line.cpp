#include "render/backends/hidden_line.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "foundation/heap.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"
#include "foundation/util.h"
#include "render/style/draw_calls.h"

namespace {

constexpr double kDepthScale = 4095.0;
constexpr double kClassifyTolerance = 0.001;

// One pass. The point and vector hash tables index value arrays of their
// own (std::malloc'd, grown by the tables); the vector records and the bins
// run parallel to them.
struct HlPass {
    bool active = false;
    std::vector<HlCol> colours;
    HashTable* pointTable = nullptr;
    Mpoint3* points = nullptr;
    int pointCount = 0;
    HashTable* vectorTable = nullptr;
    HashEdge* ends = nullptr;  // the two point ids of each vector
    int vectorCount = 0;
    // The vector records, parallel to the vector table's array. A record is
    // written whole when its vector is first stored, so the block is never
    // cleared, and it grows by half through realloc, which moves a large
    // block by remapping rather than copying.
    HlVect* vectors = nullptr;
    std::size_t vectorCapacity = 0;
    bool vectorsShort = false;
    UtLargeVector<HlPoly> polys;
    // Every polygon's point ids, one after another, grown by half.
    std::int32_t* polyIds = nullptr;
    std::size_t idCount = 0, idCapacity = 0;
    double xMin = 10000.0, yMin = 10000.0, xMax = 0.0, yMax = 0.0;
    double width = 0.0, height = 0.0;
    // The two bin grids: n x n cells, [column][row], with their scales.
    int vectorGrid = 0, polyGrid = 0;
    std::vector<HlBin> vectorBins, polyBins;
    double vsx = 0.0, vsy = 0.0, psx = 0.0, psy = 0.0;
    // The corner both grids start from, fixed when they are made: the
    // intersection lines' points must not move it.
    double gridX = 0.0, gridY = 0.0;
    std::vector<std::int32_t> lastPoly, lastVector;
    // The split points of the vector being drawn, grown by half.
    Mpoint3* split = nullptr;
    std::size_t splitCount = 0, splitCapacity = 0;
    std::vector<double> outlineX, outlineY;  // the polygon being classified against
    // The working lists of the polygon being stored, sized by its points.
    struct Touched {
        int index;
        bool isNew;
        std::int32_t poly1;
    };
    std::vector<std::int32_t> kept;
    std::vector<char> keptFlags;
    std::vector<Touched> touched;
};

HlPass hl;
HlPieceOutput hlPieceOutput = nullptr;

bool hliSplitRoom(std::size_t more);

bool hliFinite(const ClipVertex& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

int hliTrunc(double v) { return static_cast<int>(v); }

void hliFreeBins(std::vector<HlBin>& bins) {
    for (HlBin& b : bins) std::free(b.items);
    bins.clear();
    bins.shrink_to_fit();
}

// Appends an id to a cell, growing it by half when full.
bool hliEnter(HlBin& bin, std::int32_t id) {
    if (bin.count == bin.capacity) {
        const int grown = bin.capacity < 5 ? 5 : bin.capacity + bin.capacity / 2;
        auto* items = static_cast<std::int32_t*>(utRealloc(bin.items, sizeof(std::int32_t) * static_cast<std::size_t>(grown)));
        if (!items) return false;
        bin.items = items;
        bin.capacity = grown;
    }
    bin.items[bin.count++] = id;
    return true;
}

// The cell range of a box in a grid of size n with scales sx, sy.
struct HlCells {
    int c0, c1, r0, r1;
};

int hliCell(double v, double origin, double scale, int n) {
    const double t = (v - origin) * scale;
    if (!(t > 0.0)) return 0;
    const int c = t >= static_cast<double>(n) ? n - 1 : hliTrunc(t);
    return std::clamp(c, 0, n - 1);
}

HlCells hliCellsOf(const double* min, const double* max, int n, double sx, double sy) {
    return HlCells{hliCell(min[0], hl.gridX, sx, n), hliCell(max[0], hl.gridX, sx, n), hliCell(min[1], hl.gridY, sy, n),
                   hliCell(max[1], hl.gridY, sy, n)};
}

const Mpoint3& hliPoint(int id) { return hl.points[id]; }

// Grows the vector records to the vector table's capacity.
bool hliVectorRoom() {
    const std::size_t want = static_cast<std::size_t>(std::max(hl.vectorTable->capacity, hl.vectorTable->count));
    if (hl.vectorCapacity >= want) return true;
    // By half at least: the table grows by a fifth.
    const std::size_t grown = std::max(want, hl.vectorCapacity + hl.vectorCapacity / 2);
    auto* records = static_cast<HlVect*>(utRealloc(hl.vectors, sizeof(HlVect) * grown));
    if (!records) return false;
    hl.vectors = records;
    hl.vectorCapacity = grown;
    utAdviseLargePages(records, sizeof(HlVect) * grown);
    return true;
}

// A point in store units: its id, or -1 when it could not be stored (the
// table has reported).
int hliStorePoint(double x, double y, double z, int* found) {
    const int id = utFindOrAddNode(hl.pointTable, &hl.points, x, y, z, found);
    if (id < 0) return -1;
    if (!*found) {
        hl.pointCount = hl.pointTable->count;
        hl.xMin = std::min(hl.xMin, x);
        hl.yMin = std::min(hl.yMin, y);
        hl.xMax = std::max(hl.xMax, x);
        hl.yMax = std::max(hl.yMax, y);
    }
    return id;
}

// The vector between two point ids (smaller first): its index, with
// *isNew, or -1 when it could not be stored (after the report).
int hliFindOrAddVector(int p, int q, bool* isNew, const char* caller) {
    // A table that holds a vector without a record takes no more.
    if (hl.vectorsShort) return -1;
    int found = 0;
    const int index = utFindOrAddEdge(hl.vectorTable, &hl.ends, std::min(p, q), std::max(p, q), &found);
    if (index < 0) return -1;
    if (!hliVectorRoom()) {
        // The table has the vector and the records have no room for it:
        // the vectors drawn are those before it.
        hl.vectorsShort = true;
        gnOutOfMemory(caller);
        return -1;
    }
    hl.vectorCount = hl.vectorTable->count;
    *isNew = found == 0;
    if (*isNew) hl.vectors[index] = HlVect{};
    return index;
}

// Cuts a segment to the unit square, z following: false when nothing is left.
bool hliClipSegment(ClipVertex& a, ClipVertex& b) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, 1.0 - a.x, a.y, 1.0 - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const ClipVertex s = a;
    const double dz = b.z - s.z;
    if (t0 > 0.0) a = ClipVertex{s.x + t0 * dx, s.y + t0 * dy, s.z + t0 * dz, s.w};
    if (t1 < 1.0) b = ClipVertex{s.x + t1 * dx, s.y + t1 * dy, s.z + t1 * dz, b.w};
    return true;
}

// ---- Set-up of the drawing ---------------------------------------------------------------------

bool hliMakeGrid(std::vector<HlBin>& bins, int n) {
    try {
        bins.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), HlBin{0, 0, nullptr});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool hliGridDensity(int vectors, int polygons) {
    hl.vectorGrid = hliTrunc(std::sqrt(0.2 * vectors) + 1.0);
    hl.polyGrid = hliTrunc(std::sqrt(0.25 * polygons) + 1.0);
    hl.gridX = hl.xMin;
    hl.gridY = hl.yMin;
    double ex = hl.xMax - hl.xMin, ey = hl.yMax - hl.yMin;
    if (!(ex > 0.0)) ex = 0.01;
    if (!(ey > 0.0)) ey = 0.01;
    hl.vsx = (hl.vectorGrid - 0.01) / ex;
    hl.vsy = (hl.vectorGrid - 0.01) / ey;
    hl.psx = (hl.polyGrid - 0.01) / ex;
    hl.psy = (hl.polyGrid - 0.01) / ey;
    return hliMakeGrid(hl.vectorBins, hl.vectorGrid) && hliMakeGrid(hl.polyBins, hl.polyGrid);
}

HlBin& hliPolyBin(int c, int r) { return hl.polyBins[static_cast<std::size_t>(c) * hl.polyGrid + r]; }
HlBin& hliVectorBin(int c, int r) { return hl.vectorBins[static_cast<std::size_t>(c) * hl.vectorGrid + r]; }

bool hliPrePoly() {
    try {
        hl.lastPoly.assign(hl.polys.size(), -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < hl.polys.size(); ++i) {
        HlPoly& p = hl.polys[i];
        const std::int32_t* ids = hl.polyIds + p.first;
        for (int k = 0; k < 3; ++k) {
            p.min[k] = HUGE_VAL;
            p.max[k] = -HUGE_VAL;
        }
        for (int j = 0; j < p.count; ++j) {
            const Mpoint3& q = hliPoint(ids[j]);
            const double c[3] = {q.x, q.y, q.z};
            for (int k = 0; k < 3; ++k) {
                p.min[k] = std::min(p.min[k], c[k]);
                p.max[k] = std::max(p.max[k], c[k]);
            }
        }
        const HlCells cells = hliCellsOf(p.min, p.max, hl.polyGrid, hl.psx, hl.psy);
        for (int c = cells.c0; c <= cells.c1; ++c)
            for (int r = cells.r0; r <= cells.r1; ++r)
                if (!hliEnter(hliPolyBin(c, r), static_cast<std::int32_t>(i))) return false;
        gmComputeUnitPlaneFromPoints(&hliPoint(ids[2]), &hliPoint(ids[0]), &hliPoint(ids[1]), p.plane);
        // Points in a line have no plane: such a polygon hides nothing by it.
        if (!std::isfinite(p.plane[0]) || !std::isfinite(p.plane[1]) || !std::isfinite(p.plane[2]) ||
            !std::isfinite(p.plane[3]))
            for (double& v : p.plane) v = 0.0;
        if (p.plane[2] < 0.0)
            for (double& v : p.plane) v = -v;
    }
    return true;
}

// Each cell by minimum depth, the index breaking ties so that two objects
// stand in the same order in every cell they share.
template <class Records>
void hliSortBins(std::vector<HlBin>& bins, const Records& records) {
    for (HlBin& b : bins)
        std::sort(b.items, b.items + b.count, [&](std::int32_t u, std::int32_t v) {
            const double zu = records[static_cast<std::size_t>(u)].min[2], zv = records[static_cast<std::size_t>(v)].min[2];
            return zu < zv || (zu == zv && u < v);
        });
}

void hliSortPolyBins() { hliSortBins(hl.polyBins, hl.polys); }
void hliSortVectBins() { hliSortBins(hl.vectorBins, hl.vectors); }

double hliPlaneValue(const double* plane, const Mpoint3& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

bool hliShareEdge(const HlPoly& p, const HlPoly& q) {
    const std::int32_t* a = hl.polyIds + p.first;
    const std::int32_t* b = hl.polyIds + q.first;
    const int m = p.count, n = q.count;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            if (a[i] != b[j]) continue;
            const int aPrev = a[(i + m - 1) % m], aNext = a[(i + 1) % m];
            const int bPrev = b[(j + n - 1) % n], bNext = b[(j + 1) % n];
            if (aPrev == bPrev || aPrev == bNext || aNext == bPrev || aNext == bNext) return true;
        }
    return false;
}

double hliAxis(const Mpoint3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

// The parameters where the polygon's outline crosses the plane, along the
// line of axis k: false unless exactly two.
bool hliCrossings(const HlPoly& poly, const double* plane, int k, double lk, double* t) {
    const std::int32_t* ids = hl.polyIds + poly.first;
    const int m = poly.count;
    int found = 0;
    for (int e = 0; e < m && found < 2; ++e) {
        const Mpoint3& p = hliPoint(ids[(e + m - 1) % m]);
        const Mpoint3& q = hliPoint(ids[e]);
        const double sp = hliPlaneValue(plane, p), sq = hliPlaneValue(plane, q);
        if (sp * sq < 0.0) {
            const double pk = hliAxis(p, k), qk = hliAxis(q, k);
            t[found++] = (pk + (qk - pk) * sp / (sp - sq)) / lk;
        }
    }
    return found == 2;
}

// 1 after an out-of-memory store (reported), else 0.
int hliIntersectPair(int pi, int qi) {
    const HlPoly& p = hl.polys[static_cast<std::size_t>(pi)];
    const HlPoly& q = hl.polys[static_cast<std::size_t>(qi)];
    if (!gmBoxesIntersect3D(p.min[0], p.min[1], p.min[2], p.max[0], p.max[1], p.max[2], q.min[0], q.min[1], q.min[2],
                            q.max[0], q.max[1], q.max[2]))
        return 0;
    if (hliShareEdge(p, q)) return 0;
    const double* np = p.plane;
    const double* nq = q.plane;
    if (std::fabs(1.0 - (np[0] * nq[0] + np[1] * nq[1] + np[2] * nq[2])) <= 1e-6) return 0;
    const double l[3] = {np[1] * nq[2] - np[2] * nq[1], np[2] * nq[0] - np[0] * nq[2], np[0] * nq[1] - np[1] * nq[0]};
    const double ax = std::fabs(l[0]), ay = std::fabs(l[1]), az = std::fabs(l[2]);
    const int k = ax >= ay && ax >= az ? 0 : ay < az ? 2 : 1;
    if (l[k] == 0.0) return 0;
    // The point of both planes with coordinate k 0: the other two from a
    // 2 x 2 system.
    const int u = (k + 1) % 3, v = (k + 2) % 3;
    const double det = np[u] * nq[v] - np[v] * nq[u];
    if (det == 0.0) return 0;
    double o[3];
    o[k] = 0.0;
    o[u] = (-np[3] * nq[v] + np[v] * nq[3]) / det;
    o[v] = (-np[u] * nq[3] + nq[u] * np[3]) / det;
    double t[2], w[2];
    if (!hliCrossings(p, nq, k, l[k], t) || !hliCrossings(q, np, k, l[k], w)) return 0;
    if (t[0] > t[1]) std::swap(t[0], t[1]);
    if (w[0] > w[1]) std::swap(w[0], w[1]);
    if (!(w[0] < t[1] && t[0] < w[1])) return 0;
    const double s0 = std::max(t[0], w[0]), s1 = std::min(t[1], w[1]);
    ClipVertex ends[2];
    const double s[2] = {s0, s1};
    for (int e = 0; e < 2; ++e)
        ends[e] = ClipVertex{(o[0] + s[e] * l[0]) / hl.width, (o[1] + s[e] * l[1]) / hl.height,
                             (o[2] + s[e] * l[2]) / kDepthScale, 1.0};
    return hlStoreVect(ends, nullptr, pi, qi, p.colour, nullptr);
}

int hliIntersectPolygons() {
    const int np = static_cast<int>(hl.polys.size());
    for (int pi = 0; pi < np; ++pi) {
        hl.lastPoly[static_cast<std::size_t>(pi)] = pi;
        const HlPoly& p = hl.polys[static_cast<std::size_t>(pi)];
        const HlCells cells = hliCellsOf(p.min, p.max, hl.polyGrid, hl.psx, hl.psy);
        for (int c = cells.c0; c <= cells.c1; ++c)
            for (int r = cells.r0; r <= cells.r1; ++r) {
                const HlBin& bin = hliPolyBin(c, r);
                for (int i = 0; i < bin.count && bin.items[i] != pi; ++i) {
                    const int qi = bin.items[i];
                    std::int32_t& last = hl.lastPoly[static_cast<std::size_t>(qi)];
                    if (last != pi && hliIntersectPair(pi, qi) != 0) return 1;
                    last = pi;
                }
            }
    }
    return 0;
}

bool hliPreVect(int n) {
    try {
        hl.lastVector.assign(static_cast<std::size_t>(n), -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        HlVect& e = hl.vectors[static_cast<std::size_t>(i)];
        const Mpoint3& p = hliPoint(hl.ends[i].first);
        const Mpoint3& q = hliPoint(hl.ends[i].second);
        e.a = q.y - p.y;
        e.b = p.x - q.x;
        e.c = -e.a * q.x - e.b * q.y;
        e.min[0] = std::min(p.x, q.x);
        e.min[1] = std::min(p.y, q.y);
        e.min[2] = std::min(p.z, q.z);
        e.max[0] = std::max(p.x, q.x);
        e.max[1] = std::max(p.y, q.y);
        e.max[2] = std::max(p.z, q.z);
        const HlCells cells = hliCellsOf(e.min, e.max, hl.vectorGrid, hl.vsx, hl.vsy);
        for (int c = cells.c0; c <= cells.c1; ++c)
            for (int r = cells.r0; r <= cells.r1; ++r)
                if (!hliEnter(hliVectorBin(c, r), i)) return false;
    }
    return true;
}

// ---- Drawing ---------------------------------------------------------------------------------------

// Where vector o crosses vector e in front of it (or level with it), a
// split point of e. 1 when the split list cannot grow (after the report).
int hliIntersectVectors(int ei, int oi) {
    const HlVect& e = hl.vectors[static_cast<std::size_t>(ei)];
    const HlVect& o = hl.vectors[static_cast<std::size_t>(oi)];
    if (o.colour == 0) return 0;
    if (o.max[0] < e.min[0] || o.max[1] < e.min[1] || e.max[0] < o.min[0] || e.max[1] < o.min[1]) return 0;
    const HashEdge& ee = hl.ends[ei];
    const HashEdge& oe = hl.ends[oi];
    if (ee.first == oe.first || ee.first == oe.second || ee.second == oe.first || ee.second == oe.second) return 0;
    const Mpoint3& o1 = hliPoint(oe.first);
    const Mpoint3& o2 = hliPoint(oe.second);
    const double d1 = e.a * o1.x + e.b * o1.y + e.c, d2 = e.a * o2.x + e.b * o2.y + e.c;
    if ((d1 > 0.0001 && d2 > 0.0001) || (d1 < -0.0001 && d2 < -0.0001)) return 0;
    if (std::fabs(d1) <= 0.0001 && std::fabs(d2) <= 0.0001) return 0;
    const double t = d1 / (d1 - d2);
    const double x = o1.x + t * (o2.x - o1.x), y = o1.y + t * (o2.y - o1.y);
    const bool xMajor = std::fabs(e.a) <= std::fabs(e.b);
    double s;
    if (xMajor) {
        if (x < e.min[0] || x > e.max[0]) return 0;
        const double extent = e.max[0] - e.min[0];
        s = extent > 0.0 ? (x - e.min[0]) / extent : 0.0;
    } else {
        if (y < e.min[1] || y > e.max[1]) return 0;
        const double extent = e.max[1] - e.min[1];
        s = extent > 0.0 ? (y - e.min[1]) / extent : 0.0;
    }
    const Mpoint3& e1 = hliPoint(ee.first);
    const Mpoint3& e2 = hliPoint(ee.second);
    const double ze = e1.z + s * (e2.z - e1.z);
    if (o1.z + t * (o2.z - o1.z) - ze > 0.001) return 0;
    // The list keeps a free place for the vector's far end.
    if (!hliSplitRoom(2)) {
        gnOutOfMemory("hliIntersectVectors");
        return 1;
    }
    hl.split[hl.splitCount++] = Mpoint3{x, y, ze};
    return 0;
}

bool hliOwnOutline(const HlPoly& p) {
    const std::int32_t* ids = hl.polyIds + p.first;
    try {
        hl.outlineX.resize(static_cast<std::size_t>(p.count) + 1);
        hl.outlineY.resize(static_cast<std::size_t>(p.count) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int j = 0; j <= p.count; ++j) {
        const Mpoint3& q = hliPoint(ids[j % p.count]);
        hl.outlineX[static_cast<std::size_t>(j)] = q.x;
        hl.outlineY[static_cast<std::size_t>(j)] = q.y;
    }
    return true;
}

bool hliHidden(const Mpoint3& m, const HlVect& e) {
    if (hl.polyBins.empty() || hl.polys.empty()) return false;
    const HlBin& bin = hliPolyBin(hliCell(m.x, hl.gridX, hl.psx, hl.polyGrid), hliCell(m.y, hl.gridY, hl.psy, hl.polyGrid));
    for (int i = 0; i < bin.count; ++i) {
        const int pi = bin.items[i];
        const HlPoly& p = hl.polys[static_cast<std::size_t>(pi)];
        if (m.z <= p.min[2]) return false;
        if (pi == e.poly0 || pi == e.poly1) continue;
        if (m.x < p.min[0] || m.x > p.max[0] || m.y < p.min[1] || m.y > p.max[1]) continue;
        // A polygon whose outline cannot be had is left out of the test.
        if (!hliOwnOutline(p)) continue;
        if (hliClassifyPt2D(hl.outlineX.data(), hl.outlineY.data(), p.count, m.x, m.y) < 0) continue;
        if (m.z - p.max[2] > 0.001) return true;
        if (p.plane[0] * m.x + p.plane[1] * m.y + p.plane[2] * m.z + p.plane[3] > 0.001) return true;
    }
    return false;
}

int hliDrawVectors(int n) {
    int current = 0;
    for (int ei = 0; ei < n; ++ei) {
        HlVect& e = hl.vectors[static_cast<std::size_t>(ei)];
        if (e.colour == 0) continue;  // dropped with a polygon that failed
        HashEdge& ends = hl.ends[ei];
        const bool xMajor = std::fabs(e.a) <= std::fabs(e.b);
        if ((xMajor && e.b > 0.0) || (!xMajor && e.a < 0.0)) {
            std::swap(ends.first, ends.second);
            e.a = -e.a;
            e.b = -e.b;
            e.c = -e.c;
        }
        hl.splitCount = 0;
        hl.split[hl.splitCount++] = hliPoint(ends.first);  // room for two is kept
        const HlCells cells = hliCellsOf(e.min, e.max, hl.vectorGrid, hl.vsx, hl.vsy);
        for (int c = cells.c0; c <= cells.c1; ++c)
            for (int r = cells.r0; r <= cells.r1; ++r) {
                const HlBin& bin = hliVectorBin(c, r);
                bool after = false;
                for (int i = 0; i < bin.count; ++i) {
                    const int oi = bin.items[i];
                    if (oi == ei) {
                        after = true;
                        continue;
                    }
                    // A vector that starts level with this one's far end
                    // still counts: an intersection line meeting an edge at
                    // its farthest point splits it there.
                    if (after && hl.vectors[static_cast<std::size_t>(oi)].min[2] > e.max[2]) break;
                    std::int32_t& last = hl.lastVector[static_cast<std::size_t>(oi)];
                    if (last != ei && hliIntersectVectors(ei, oi) != 0) return 1;
                    last = ei;
                }
            }
        hl.split[hl.splitCount++] = hliPoint(ends.second);
        Mpoint3* const first = hl.split;
        Mpoint3* const last = hl.split + hl.splitCount;
        if (hl.splitCount > 2) {
            if (xMajor)
                std::sort(first, last, [](const Mpoint3& u, const Mpoint3& v) { return u.x < v.x; });
            else
                std::sort(first, last, [](const Mpoint3& u, const Mpoint3& v) { return u.y < v.y; });
        }
        rdMoveTo(hl.split[0].x, hl.split[0].y);
        if (e.colour != current && e.colour >= 1 && e.colour <= static_cast<int>(hl.colours.size())) {
            const HlCol& col = hl.colours[static_cast<std::size_t>(e.colour - 1)];
            const double rgb[3] = {col.red, col.green, col.blue};
            rdSetColorRGB(rgb);
            current = e.colour;
        }
        for (std::size_t k = 1; k < hl.splitCount; ++k) {
            const Mpoint3& p = hl.split[k - 1];
            const Mpoint3& q = hl.split[k];
            const Mpoint3 m{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0, (p.z + q.z) / 2.0};
            const bool hidden = hliHidden(m, e);
            if (hidden)
                rdMoveTo(q.x, q.y);
            else
                rdLineTo(q.x, q.y);
            if (hlPieceOutput) {
                const double from[3] = {p.x, p.y, p.z}, to[3] = {q.x, q.y, q.z};
                hlPieceOutput(from, to, !hidden);
            }
        }
    }
    return 0;
}

// Room for `more` split points, grown by half.
bool hliSplitRoom(std::size_t more) {
    if (hl.splitCount + more <= hl.splitCapacity) return true;
    const std::size_t grown = std::max(hl.splitCount + more, hl.splitCapacity + hl.splitCapacity / 2);
    auto* points = static_cast<Mpoint3*>(utRealloc(hl.split, sizeof(Mpoint3) * grown));
    if (!points) return false;
    hl.split = points;
    hl.splitCapacity = grown;
    return true;
}

// Room for more ids in the one id array, grown by half.
bool hliIdRoom(std::size_t more) {
    if (hl.idCount + more <= hl.idCapacity) return true;
    const std::size_t grown = std::max(hl.idCount + more, hl.idCapacity + hl.idCapacity / 2 + 16);
    auto* ids = static_cast<std::int32_t*>(utRealloc(hl.polyIds, sizeof(std::int32_t) * grown));
    if (!ids) return false;
    hl.polyIds = ids;
    hl.idCapacity = grown;
    utAdviseLargePages(ids, sizeof(std::int32_t) * grown);
    return true;
}

void hliFreeTables() {
    if (hl.pointTable) utFreeHashTable(hl.pointTable);
    if (hl.vectorTable) utFreeHashTable(hl.vectorTable);
    hl.pointTable = hl.vectorTable = nullptr;
}

}  // namespace

void hliFreeHiddenLine() {
    hliFreeTables();
    std::free(hl.points);
    std::free(hl.ends);
    std::free(hl.polyIds);
    std::free(hl.split);
    std::free(hl.vectors);
    hliFreeBins(hl.vectorBins);
    hliFreeBins(hl.polyBins);
    hl = HlPass{};
}

int hlInitHiddenLine(int colourCount, long long estimate) {
    if (colourCount <= 0) return 1;
    if (hl.active) hliFreeHiddenLine();
    const int polygons = static_cast<int>(std::clamp<long long>(estimate, 1, INT_MAX / 4));
    bool ok = true;
    try {
        hl.colours.reserve(static_cast<std::size_t>(colourCount));
        hl.polys.reserve(static_cast<std::size_t>(polygons));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        hl.pointTable = utHashTableInit(std::max(1, polygons / 2));
        // A surface has about one and a half edges a triangle: room for
        // them from the start spares the table many growths.
        hl.vectorTable = utHashTableInitWithRoom(polygons, polygons + polygons / 2);
        ok = hl.pointTable && hl.vectorTable;
    }
    if (ok) {
        hl.points = static_cast<Mpoint3*>(utMalloc(sizeof(Mpoint3) * static_cast<std::size_t>(hl.pointTable->capacity)));
        hl.ends = static_cast<HashEdge*>(utMalloc(sizeof(HashEdge) * static_cast<std::size_t>(hl.vectorTable->capacity)));
        ok = hl.points && hl.ends && hliVectorRoom() && hliIdRoom(3 * static_cast<std::size_t>(polygons));
    }
    if (!ok) {
        gnOutOfMemory("hlInitHiddenLine");
        hliFreeHiddenLine();
        return 1;
    }
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);
    hl.width = std::max(w, 0);
    hl.height = std::max(h, 0);
    hl.active = true;
    return 0;
}

int hlStoreCol(double red, double green, double blue) {
    if (!hl.active) return 0;
    try {
        if (hl.colours.size() == hl.colours.capacity()) hl.colours.reserve(hl.colours.size() + 2);
        hl.colours.push_back(HlCol{red, green, blue});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("hlStoreCol");
        return 0;
    }
    return static_cast<int>(hl.colours.size());
}

int hlStoreVect(const ClipVertex* points, const int*, int poly0, int poly1, int colour, const void*) {
    if (!hl.active || !points || colour < 1 || colour > static_cast<int>(hl.colours.size())) return 1;
    if (!hliFinite(points[0]) || !hliFinite(points[1])) return 0;
    ClipVertex a = points[0], b = points[1];
    if (!hliClipSegment(a, b)) return 0;
    const double x1 = a.x * hl.width, y1 = a.y * hl.height, z1 = a.z * kDepthScale;
    const double x2 = b.x * hl.width, y2 = b.y * hl.height, z2 = b.z * kDepthScale;
    if (hliTrunc(x1) == hliTrunc(x2) && hliTrunc(y1) == hliTrunc(y2)) return 0;
    int found = 0;
    const int p = hliStorePoint(x1, y1, z1, &found);
    if (p < 0) return 1;
    const int q = hliStorePoint(x2, y2, z2, &found);
    if (q < 0) return 1;
    if (p == q) return 0;
    bool isNew = false;
    const int index = hliFindOrAddVector(p, q, &isNew, "hlStoreVect");
    if (index < 0) return 1;
    HlVect& v = hl.vectors[static_cast<std::size_t>(index)];
    if (isNew || v.colour == 0) {
        v.poly0 = poly0;
        v.poly1 = poly1;
    }
    v.colour = colour;
    return 0;
}

int hlStorePoly(int n, const ClipVertex* points, const int*, int, const void*, const void*, const int* edgeFlags,
                int colour) {
    if (!hl.active || n < 2 || !points || colour < 1 || colour > static_cast<int>(hl.colours.size())) return 1;
    for (int i = 0; i < n; ++i)
        if (!hliFinite(points[i])) return 0;
    auto flag = [&](int i) { return edgeFlags ? edgeFlags[i] != 0 : true; };
    if (n == 2) {
        if (flag(0) || flag(1)) return hlStoreVect(points, nullptr, -1, -1, colour, nullptr);
        return 0;
    }
    std::vector<std::int32_t>& kept = hl.kept;
    std::vector<char>& keptFlags = hl.keptFlags;
    std::vector<HlPass::Touched>& touched = hl.touched;
    kept.clear();
    keptFlags.clear();
    touched.clear();
    try {
        if (hl.polys.size() == hl.polys.capacity())
            hl.polys.reserve(static_cast<std::size_t>(static_cast<double>(hl.polys.capacity()) * 1.2) + 1);
        kept.reserve(static_cast<std::size_t>(n));
        keptFlags.reserve(static_cast<std::size_t>(n));
        touched.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("hlStorePoly");
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        int found = 0;
        const int id = hliStorePoint(points[i].x * hl.width, points[i].y * hl.height, points[i].z * kDepthScale, &found);
        if (id < 0) return 1;
        if (found && !kept.empty() && id == kept.back()) {
            // The point merged into the one before: that point's edge is
            // now the one that leaves this point.
            keptFlags.back() = flag(i) ? 1 : 0;
            continue;
        }
        kept.push_back(id);
        keptFlags.push_back(flag(i) ? 1 : 0);
    }
    if (kept.size() > 1 && kept.back() == kept.front()) {
        kept.pop_back();
        keptFlags.pop_back();
    }
    const int m = static_cast<int>(kept.size());
    const int self = static_cast<int>(hl.polys.size());
    // The vectors this polygon touched, with what they held before, so that
    // a polygon not retained leaves no reference to its index behind.
    // A polygon that fails is lost whole: the edges it added are dropped
    // (colour 0, never drawn); one that merged to fewer than three points
    // leaves them as free vectors.
    auto undo = [&](bool lose) {
        for (const HlPass::Touched& u : touched) {
            HlVect& v = hl.vectors[static_cast<std::size_t>(u.index)];
            if (u.isNew) {
                v.poly0 = v.poly1 = -1;
                if (lose) v.colour = 0;
            } else {
                v.poly1 = u.poly1;
            }
        }
    };
    // The room its ids need, before anything of it is stored.
    if (m >= 3 && (!hliIdRoom(kept.size()) || hl.idCount + kept.size() > static_cast<std::size_t>(INT_MAX))) {
        gnOutOfMemory("hlStorePoly");
        return 1;
    }
    for (int i = m - 1; i >= 0; --i) {
        if (!keptFlags[static_cast<std::size_t>(i)]) continue;
        const int a = kept[static_cast<std::size_t>(i)], b = kept[static_cast<std::size_t>((i + 1) % m)];
        const Mpoint3& pa = hliPoint(a);
        const Mpoint3& pb = hliPoint(b);
        if (hliTrunc(pa.x) == hliTrunc(pb.x) && hliTrunc(pa.y) == hliTrunc(pb.y)) continue;
        bool isNew = false;
        const int index = hliFindOrAddVector(a, b, &isNew, "hlStorePoly");
        if (index < 0) {
            undo(true);
            return 1;
        }
        HlVect& v = hl.vectors[static_cast<std::size_t>(index)];
        // A vector dropped with a failed polygon starts again.
        if (!isNew && v.colour == 0) isNew = true;
        touched.push_back(HlPass::Touched{index, isNew, v.poly1});  // room for n was made
        if (isNew) {
            v.poly0 = v.poly1 = self;
            v.colour = colour;
        } else {
            v.poly1 = self;
        }
    }
    if (m < 3) {
        undo(false);
        return 0;
    }
    HlPoly p{};
    p.colour = colour;
    p.count = m;
    p.first = static_cast<std::int32_t>(hl.idCount);
    std::copy(kept.begin(), kept.end(), hl.polyIds + hl.idCount);
    hl.idCount += kept.size();
    hl.polys.push_back(p);  // room was made above
    return 0;
}

void hlHidlin() {
    if (!hl.active) {
        rdSetLineStyle(0, 1);
        return;
    }
    const int vectors = hl.vectorCount;
    const int polygons = static_cast<int>(hl.polys.size());
    const char* failed = nullptr;
    if (vectors > 0) {
        if (!hliGridDensity(vectors, polygons)) failed = "hliGridDensity";
        if (!failed && polygons > 0) {
            if (!hliPrePoly()) failed = "hliPrePoly";
            if (!failed) {
                hliSortPolyBins();
                // An intersection line that cannot be stored has been reported.
                if (hliIntersectPolygons() != 0) failed = "";
            }
        }
        const int n = hl.vectorCount;
        if (!failed && !hliPreVect(n)) failed = "hliPreVect";
        if (!failed) {
            hliSortVectBins();
            hliFreeTables();
            if (!hliSplitRoom(10)) failed = "hlHidlin";
        }
        if (failed) {
            if (*failed) gnOutOfMemory(failed);
        } else if (hliDrawVectors(n) != 0) {
            uiError();
        }
    }
    rdSetLineStyle(0, 1);
    hliFreeHiddenLine();
}

int hliClassifyPt2D(const double* xs, const double* ys, int n, double x, double y) {
    const double tol = kClassifyTolerance;
    int left = 0, right = 0;
    auto count = [&](double d) {
        if (d <= 0.0)
            ++left;
        else
            ++right;
    };
    double prev = std::fabs(ys[0] - y);
    for (int i = 0; i < n; ++i) {
        const double cur = std::fabs(ys[i + 1] - y);
        const double yi = ys[i], yj = ys[i + 1], xi = xs[i], xj = xs[i + 1];
        if (prev > tol && cur > tol) {
            if ((yi < y && y < yj) || (yj < y && y < yi)) {
                const double xc = xi + (y - yi) * (xj - xi) / (yj - yi);
                if (std::fabs(xc - x) <= tol) return 0;
                count(xc - x);
            }
        } else if (prev > tol) {
            const double d = xj - x;
            if (std::fabs(d) <= tol) return 0;
            if (yj < yi) count(d);
        } else if (cur > tol) {
            const double d = xi - x;
            if (std::fabs(d) <= tol) return 0;
            if (yi < yj) count(d);
        } else if (x >= std::min(xi, xj) && x <= std::max(xi, xj)) {
            return 0;
        }
        prev = cur;
    }
    const bool leftOdd = left % 2 != 0, rightOdd = right % 2 != 0;
    if (leftOdd && rightOdd) return 1;
    if (!leftOdd && !rightOdd) return -1;
    std::printf("Error here in hliClassifyPt2D\n");
    std::fflush(stdout);
    return 1;
}

void hlSetPieceOutput(HlPieceOutput output) { hlPieceOutput = output; }

void hliPassCounts(int* polygons, int* vectors, int* points) {
    if (polygons) *polygons = static_cast<int>(hl.polys.size());
    if (vectors) *vectors = hl.vectorCount;
    if (points) *points = hl.pointCount;
}

bool hliVectorAt(int i, int* first, int* second, HlVect* record) {
    if (!hl.active || !hl.ends || i < 0 || i >= hl.vectorCount) return false;
    if (first) *first = hl.ends[i].first;
    if (second) *second = hl.ends[i].second;
    if (record) *record = hl.vectors[static_cast<std::size_t>(i)];
    return true;
}
