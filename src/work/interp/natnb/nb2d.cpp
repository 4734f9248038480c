// 2D natural neighbour interpolation over the Delaunay triangulation of the
// scatter points: the set-up (window, triangulation, Thiessen areas, nodal
// functions, corner pseudo-points), the evaluation in Watson mode and in
// insertion mode (inside and outside the hull) and the end of a run.
//
// Every geometric quantity of an evaluation is computed in coordinates
// relative to the query point or to the vertex concerned, so data far from
// the origin (map coordinates) keep their digits.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "data/tin/tinlocate.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate_internal.h"
#include "work/interp/natnb/natnb.h"
#include "work/interp/natnb/nb2d_internal.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/interp/natnb/nb_fit_kernel.h"
#include "foundation/parallel.h"

bool iniAllocateMatrix(int n);
void iniFreeMatrix();

namespace {

struct Pt {
    double x, y;
};

// A directed edge of a cavity boundary, with the cavity triangle that holds
// it (null for the edges of an exterior insertion) and the triangle beyond
// it (null on the hull and for an exterior insertion).
struct BoundaryEdge {
    TinVertex* a;
    TinVertex* b;
    TinTriangle* triangle;
    TinTriangle* across;
};

struct HullEdge {
    TinVertex* a;
    TinVertex* b;
};

// What one evaluation works in, and the walk's start: each thread that
// evaluates has its own, so that Watson-mode evaluations may run on several
// workers at once.
struct Nb2DState {
    std::vector<TinTriangle*> listed;     // triangles whose circumcircles hold the point
    std::vector<int> entries;             // the edge by which each listed triangle was reached
    std::vector<BoundaryEdge> boundary;   // the cavity boundary, ordered
    std::vector<BoundaryEdge> scratch;
    std::vector<TinTriangle*> made;       // triangles of a temporary insertion
    std::vector<TinTriangle*> remembered; // triangles an exterior insertion took away
    std::vector<Pt> polygon, clipped;     // cell clipping
    std::vector<Pt> cell;                 // stolen-area polygons
    std::vector<Pt> centres;              // circumcentres of an insertion's new triangles
    std::vector<double> areas;            // cells of the boundary vertices after an insertion
    std::vector<double> weights;
    std::vector<double> values;
    std::vector<NbRawWeight> raw;
    std::vector<ClosestVertex> neighbours;
    TinTriangle* last = nullptr;
    double queryX = 0.0, queryY = 0.0;
    TinVertex temporary{};  // the inserted query point; never in a vertex list
};

// Each function takes its thread's state once. The library is loaded with
// the program, never opened later, so its threads' variables may live in
// the static block the initial-exec model reaches without a call.
__attribute__((tls_model("initial-exec"))) thread_local Nb2DState threadState;

// What the set-up decides for the whole run, read by every evaluation.
struct Nb2DRun {
    std::vector<HullEdge> hull;           // the hull ring, insertion mode
    TinVertex* corners[4] = {nullptr, nullptr, nullptr, nullptr};
    std::atomic<bool> watsonWarned{false};
    bool ownMatrix = false;
    bool progress = false;  // the set-up's progress run is on
    double jitterX = 0.0, jitterY = 0.0;  // the amplitudes this run uses
    double tolerance = 1e-9;  // gmTolerance while a set-up or an evaluation of this run works
    bool inPlace = true;      // insertion mode without temporary triangles where it gives the same
    long insertedInPlace = 0; // evaluations of this run that took that way
    // Watson mode: the triangles across each triangle's edges, in an open
    // hash table by the triangle's address (adjacentOf).
    struct Across {
        const TinTriangle* triangle;
        TinTriangle* across[3];
    };
    std::vector<Across> across;
    std::size_t acrossShift = 64;
};

Nb2DRun R;

inline std::size_t acrossSlot(const TinTriangle* t) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(t) * 0x9E3779B97F4A7C15ull) >> R.acrossShift);
}

// The triangle across edge k of t: from the table of a Watson run, whose
// evaluations change no triangle, where it has t; else from the corners'
// chains, which costs a search of each.
inline TinTriangle* adjacentOf(const TinTriangle* t, int k) {
    if (!R.across.empty()) {
        const std::size_t mask = R.across.size() - 1;
        for (std::size_t i = acrossSlot(t);; i = (i + 1) & mask) {
            const Nb2DRun::Across& a = R.across[i];
            if (a.triangle == t) return a.across[static_cast<std::size_t>(k)];
            if (!a.triangle) break;
        }
    }
    return trGetAdjacentTriangle(t, k);
}

// The table adjacentOf reads, the adjacencies found on every core; none
// without the memory.
void tabulateAdjacency(const TriangleList* triangles) {
    R.across.clear();
    const int n = triangles->count;
    if (n <= 0) return;
    try {
        std::vector<TinTriangle*> listed;
        listed.reserve(static_cast<std::size_t>(n));
        for (TinTriangle* t = triangles->first; t; t = t->next) listed.push_back(t);
        std::size_t size = 64;
        int bits = 6;
        while (size < 2 * listed.size()) size *= 2, ++bits;
        std::vector<Nb2DRun::Across> table(size, Nb2DRun::Across{nullptr, {nullptr, nullptr, nullptr}});
        R.acrossShift = static_cast<std::size_t>(64 - bits);
        std::vector<std::size_t> slot(listed.size());
        for (std::size_t j = 0; j < listed.size(); ++j) {
            std::size_t i = acrossSlot(listed[j]);
            while (table[i].triangle) i = (i + 1) & (size - 1);
            table[i].triangle = listed[j];
            slot[j] = i;
        }
        gnRunParallel(
            static_cast<int>(listed.size()), 1 << 12, gnThreadCount(),
            [&](int, int begin, int end) {
                for (int j = begin; j < end; ++j)
                    for (int k = 0; k < 3; ++k)
                        table[slot[static_cast<std::size_t>(j)]].across[k] =
                            trGetAdjacentTriangle(listed[static_cast<std::size_t>(j)], k);
                return true;
            },
            {});
        R.across = std::move(table);
    } catch (const std::bad_alloc&) {
        R.across.clear();
    }
}

constexpr double kDegenerateSine = 1e-12;

// ---- Small geometry --------------------------------------------------------

// The circumcentre of (0, a, b); false when the three are collinear.
bool circumcentreAtOrigin(double ax, double ay, double bx, double by, double* cx, double* cy) {
    const double d = 2.0 * (ax * by - ay * bx);
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    if (d == 0.0 || std::fabs(d) <= 2.0 * kDegenerateSine * std::sqrt(a2 * b2)) return false;
    *cx = (by * a2 - ay * b2) / d;
    *cy = (ax * b2 - bx * a2) / d;
    return std::isfinite(*cx) && std::isfinite(*cy);
}

// The circumcentre of a triangle relative to (px, py).
bool triangleCentreRelative(const TinTriangle* t, double px, double py, double* cx, double* cy) {
    const double x0 = t->corners[0]->x - px, y0 = t->corners[0]->y - py;
    double ux, uy;
    if (!circumcentreAtOrigin(t->corners[1]->x - t->corners[0]->x, t->corners[1]->y - t->corners[0]->y,
                              t->corners[2]->x - t->corners[0]->x, t->corners[2]->y - t->corners[0]->y, &ux, &uy))
        return false;
    *cx = x0 + ux;
    *cy = y0 + uy;
    return true;
}

// Circumcentre and squared radius into the triangle's own fields. A flat
// triangle gets a negative radius, which no circumcircle test passes and
// which sends its corners' areas down the clipped path.
bool computeCircumcentre(TinTriangle* t) {
    double ux, uy;
    const TinVertex* a = t->corners[0];
    if (!circumcentreAtOrigin(t->corners[1]->x - a->x, t->corners[1]->y - a->y, t->corners[2]->x - a->x,
                              t->corners[2]->y - a->y, &ux, &uy)) {
        t->circumX = a->x;
        t->circumY = a->y;
        t->circumRadiusSquared = -1.0;
        return false;
    }
    t->circumX = a->x + ux;
    t->circumY = a->y + uy;
    t->circumRadiusSquared = ux * ux + uy * uy;
    return true;
}

// The circumcircle holds the point strictly, decided exactly from the
// corners (the triangle runs clockwise, which turns the sign round).
bool circleHolds(const TinTriangle* t, double x, double y) {
    if (t->circumRadiusSquared < 0.0) return false;
    const TinVertex* a = t->corners[0];
    const TinVertex* b = t->corners[1];
    const TinVertex* c = t->corners[2];
    return gmInCircle(a->x, a->y, b->x, b->y, c->x, c->y, x, y) < 0;
}

double shoelace(const Pt* p, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = p[i];
        const Pt& b = p[i + 1 < n ? i + 1 : 0];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5 * sum;
}

double shoelace(const std::vector<Pt>& p) { return shoelace(p.data(), p.size()); }

// Keeps the part of the convex polygon where n.p <= c.
void clipHalfPlane(std::vector<Pt>& poly, std::vector<Pt>& out, double nx, double ny, double c) {
    out.clear();
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % n];
        const double sp = nx * p.x + ny * p.y - c;
        const double sq = nx * q.x + ny * q.y - c;
        if (sp <= 0.0) out.push_back(p);
        if ((sp < 0.0 && sq > 0.0) || (sp > 0.0 && sq < 0.0)) {
            const double t = sp / (sp - sq);
            out.push_back(Pt{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    poly.swap(out);
}

bool insideWindow(double x, double y) {
    return x >= nbWindow.xmin && x <= nbWindow.xmax && y >= nbWindow.ymin && y <= nbWindow.ymax;
}

}  // namespace

// ---- Shared helpers ----------------------------------------------------------------

double nbiSmoothedMean(const double* weights, const double* values, int n) {
    if (n <= 0) return 0.0;
    double sumH = 0.0, sum = 0.0, sumW = 0.0, sumRaw = 0.0;
    for (int i = 0; i < n; ++i) {
        // Rounding can push a weight a hair outside [0, 1]; the cubic must
        // not turn that into a weight of the wrong sign.
        const double w = std::clamp(weights[i], 0.0, 1.0);
        const double h = nbSmoothWeight(w);
        sumH += h;
        sum += h * values[i];
        sumW += w;
        sumRaw += w * values[i];
    }
    if (sumH > 0.0 && std::isfinite(sum / sumH)) return sum / sumH;
    if (sumW > 0.0 && std::isfinite(sumRaw / sumW)) return sumRaw / sumW;
    double mean = 0.0;
    for (int i = 0; i < n; ++i) mean += values[i];
    return mean / n;
}

double nbiEvaluateNodalFunction(const TinVertex* v, double x, double y) {
    const double f = v->value;
    const int kind = nbOptions.nodalFunction;
    if (kind != 1 && kind != 2) return f;
    TinVertex* w = const_cast<TinVertex*>(v);
    const double dx = x - v->x;
    const double dy = y - v->y;
    double q = f + inGradX(w) * dx + inGradY(w) * dy;
    if (kind == 2) q += inQuadXX(w) * dx * dx + inQuadXY(w) * dx * dy + inQuadYY(w) * dy * dy;
    return q;
}

// ---- Thiessen areas ----------------------------------------------------------------

double nbiClosedThiessenArea(TinVertex* v, TinTriangle* start) {
    Nb2DState& S = threadState;
    std::vector<Pt>& p = S.polygon;
    p.clear();
    TinTriangle* t = start;
    const long guard = 100000;
    for (long i = 0; i < guard; ++i) {
        p.push_back(Pt{t->circumX - v->x, t->circumY - v->y});
        t = trGetNeighborBeforeVertex(t, v);
        if (!t || t == start) break;
    }
    return std::fabs(shoelace(p));
}

double nbiNormsThiessonArea(TinVertex* v) {
    Nb2DState& S = threadState;
    std::vector<Pt>& poly = S.polygon;
    poly.clear();
    poly.push_back(Pt{nbWindow.xmin - v->x, nbWindow.ymax - v->y});
    poly.push_back(Pt{nbWindow.xmax - v->x, nbWindow.ymax - v->y});
    poly.push_back(Pt{nbWindow.xmax - v->x, nbWindow.ymin - v->y});
    poly.push_back(Pt{nbWindow.xmin - v->x, nbWindow.ymin - v->y});
    // The cell is the window cut by the bisector of v and each neighbour
    // (the Delaunay neighbours are all the cell needs).
    for (TriangleCornerLink* link = v->triangles; link && poly.size() >= 3; link = link->next) {
        const TinTriangle* t = link->triangle;
        for (TinVertex* u : t->corners) {
            if (u == v) continue;
            const double nx = u->x - v->x;
            const double ny = u->y - v->y;
            const double n2 = nx * nx + ny * ny;
            if (n2 == 0.0) continue;
            clipHalfPlane(poly, S.clipped, nx, ny, 0.5 * n2);
            if (poly.size() < 3) break;
        }
    }
    if (poly.size() < 3) return 0.0;
    return std::fabs(shoelace(poly));
}

double nbiComputeThiessenArea(TinVertex* v) {
    if (!v->triangles) return 0.0;
    TinTriangle* start = v->triangles->triangle;
    TinTriangle* t = start;
    bool open = false;
    for (long guard = 0;; ++guard) {
        TinTriangle* n = trGetNeighborAfterVertex(t, v);
        if (!n) {
            open = true;
            break;
        }
        if (n == start) break;
        t = n;
        if (guard > 100000) {
            open = true;
            break;
        }
    }
    if (!open) {
        bool inside = true;
        TinTriangle* u = start;
        for (long guard = 0; guard < 100000; ++guard) {
            if (u->circumRadiusSquared < 0.0 || !insideWindow(u->circumX, u->circumY)) {
                inside = false;
                break;
            }
            u = trGetNeighborBeforeVertex(u, v);
            if (!u || u == start) break;
        }
        if (inside) return nbiClosedThiessenArea(v, start);
    }
    return nbiNormsThiessonArea(v);
}

namespace {

// ---- Natural neighbour triangles and the cavity boundary ---------------------------

bool isListed(const TinTriangle* t) {
    Nb2DState& S = threadState;
    for (const TinTriangle* u : S.listed)
        if (u == t) return true;
    return false;
}

// The triangles whose circumcircles hold (x, y), grown through neighbours
// from start, with the boundary edges of their union in S.scratch.
bool trianglesWithPointInsideCircumcircle(TinTriangle* start, double x, double y) {
    Nb2DState& S = threadState;
    S.listed.clear();
    S.entries.clear();
    S.scratch.clear();
    try {
        S.listed.push_back(start);
        S.entries.push_back(-1);
        for (std::size_t i = 0; i < S.listed.size(); ++i) {
            TinTriangle* t = S.listed[i];
            const int entry = S.entries[i];
            for (int k = 0; k < 3; ++k) {
                // Across the edge it was reached by lies the listed triangle
                // it was reached from.
                if (k == entry) continue;
                TinTriangle* n = adjacentOf(t, k);
                if (n && isListed(n)) continue;
                if (n && circleHolds(n, x, y)) {
                    S.listed.push_back(n);
                    S.entries.push_back(trGetVertexIndex(n, t->corners[trNextIndex(k)]));
                } else {
                    S.scratch.push_back(BoundaryEdge{t->corners[k], t->corners[trNextIndex(k)], t, n});
                }
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbiTrianglesWithPointInsideCircumcircle");
        return false;
    }
    return true;
}

// Orders S.scratch into the closed chain S.boundary; false when the edges do
// not close into one loop (a pinched cavity).
bool orderBoundary() {
    Nb2DState& S = threadState;
    S.boundary.clear();
    const std::size_t n = S.scratch.size();
    if (n < 2) return false;
    std::vector<BoundaryEdge>& e = S.scratch;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t j = i + 1;
        while (j < n && e[j].a != e[i].b) ++j;
        if (j == n) return false;
        std::swap(e[i + 1], e[j]);
    }
    if (e[n - 1].b != e[0].a) return false;
    S.boundary = e;
    return true;
}

// ---- Watson mode --------------------------------------------------------------------

enum class Watson { ok, degenerate, hullEdge };

// The stolen areas of the cavity's boundary vertices, from the polygons of
// new and old Voronoi vertices; S.raw gets the raw weights.
Watson watsonWeights(double x, double y, const BoundaryEdge** hullEdge) {
    Nb2DState& S = threadState;
    const std::size_t n = S.boundary.size();
    S.raw.clear();
    // The new Voronoi vertices, one per boundary edge.
    std::vector<Pt>& centres = S.clipped;
    centres.clear();
    for (const BoundaryEdge& e : S.boundary) {
        const double ax = e.a->x - x, ay = e.a->y - y;
        const double bx = e.b->x - x, by = e.b->y - y;
        // A point on a hull edge, on its outer side, or within a hair of
        // it, has a cell that runs off to infinity: its value is the edge's.
        const double cross = ax * by - ay * bx;
        const double ex = bx - ax, ey = by - ay;
        if (cross >= -1e-9 * (ex * ex + ey * ey) &&
            !adjacentOf(e.triangle, trGetVertexIndex(e.triangle, e.a))) {
            *hullEdge = &e;
            return Watson::hullEdge;
        }
        double cx, cy;
        if (!circumcentreAtOrigin(ax, ay, bx, by, &cx, &cy)) return Watson::degenerate;
        centres.push_back(Pt{cx, cy});
    }
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const BoundaryEdge& in = S.boundary[(i + n - 1) % n];
        const BoundaryEdge& out = S.boundary[i];
        TinVertex* v = out.a;
        std::vector<Pt>& cell = S.cell;
        cell.clear();
        cell.push_back(centres[(i + n - 1) % n]);
        TinTriangle* t = in.triangle;
        bool reached = false;
        for (int guard = 0; guard < 10000 && t; ++guard) {
            double cx, cy;
            if (!triangleCentreRelative(t, x, y, &cx, &cy)) return Watson::degenerate;
            cell.push_back(Pt{cx, cy});
            if (t == out.triangle) {
                reached = true;
                break;
            }
            const int k = trGetVertexIndex(t, v);
            t = k < 0 ? nullptr : adjacentOf(t, k);
        }
        if (!reached) return Watson::degenerate;
        cell.push_back(centres[i]);
        const double area = shoelace(cell);
        S.raw.push_back(NbRawWeight{v, area});
        total += area;
    }
    if (!(std::fabs(total) > 0.0) || !std::isfinite(total)) return Watson::degenerate;
    for (NbRawWeight& r : S.raw) r.weight /= total;
    return Watson::ok;
}

double blendRaw(double x, double y) {
    Nb2DState& S = threadState;
    S.weights.clear();
    S.values.clear();
    for (const NbRawWeight& r : S.raw) {
        S.weights.push_back(r.weight);
        S.values.push_back(nbiEvaluateNodalFunction(r.vertex, x, y));
    }
    return nbiSmoothedMean(S.weights.data(), S.values.data(), static_cast<int>(S.weights.size()));
}

// The value on a hull edge: the two ends weighted by where the point falls.
double hullEdgeValue(const BoundaryEdge& e, double x, double y, double fx, double fy) {
    Nb2DState& S = threadState;
    const double ex = e.b->x - e.a->x, ey = e.b->y - e.a->y;
    const double e2 = ex * ex + ey * ey;
    double t = e2 > 0.0 ? ((x - e.a->x) * ex + (y - e.a->y) * ey) / e2 : 0.5;
    t = std::clamp(t, 0.0, 1.0);
    S.raw.clear();
    S.raw.push_back(NbRawWeight{e.a, 1.0 - t});
    S.raw.push_back(NbRawWeight{e.b, t});
    return blendRaw(fx, fy);
}

// ---- Insertion mode ----------------------------------------------------------------

void resetTemporary(double x, double y) {
    Nb2DState& S = threadState;
    TinVertex& p = S.temporary;
    p = TinVertex{};
    p.x = x;
    p.y = y;
    p.active = 1;
    p.visible = 1;
    p.id = 0;
}

bool makeTriangle(TriangleList* triangles, TinVertex* a, TinVertex* b, TinVertex* c, bool keepFlat) {
    Nb2DState& S = threadState;
    TinTriangle* t = nullptr;
    trNewTriangle(triangles, &t);
    if (!t) return false;
    t->corners[0] = a;
    t->corners[1] = b;
    t->corners[2] = c;
    if (!computeCircumcentre(t) && !keepFlat) {
        trDeleteTriangle(triangles, &t);
        return true;
    }
    trAttachToVertices(t);
    S.made.push_back(t);
    return true;
}

void removeMade(TriangleList* triangles) {
    Nb2DState& S = threadState;
    // Newest first: each is then at the head of the list.
    for (auto it = S.made.rbegin(); it != S.made.rend(); ++it) {
        TinTriangle* t = *it;
        trDetachFromVertices(t);
        trDeleteTriangle(triangles, &t);
    }
    S.made.clear();
}

// Raw weights of the distinct vertices of the chain from their Thiessen
// areas before and after the insertion of S.temporary.
bool insertionWeights(double areaOfP) {
    Nb2DState& S = threadState;
    S.raw.clear();
    if (!(areaOfP > 0.0) || !std::isfinite(areaOfP)) return false;
    const int stamp = nbNextVertexFlag();
    auto take = [&](TinVertex* v) {
        if (inVisitStamp(v) == stamp) return;
        inVisitStamp(v) = stamp;
        const double w = (inThiessenArea(v) - nbiComputeThiessenArea(v)) / areaOfP;
        S.raw.push_back(NbRawWeight{v, w});
    };
    for (const BoundaryEdge& e : S.boundary) {
        take(e.a);
        take(e.b);
    }
    return !S.raw.empty();
}

double insertInside(double x, double y, TriangleList* triangles, bool* ok) {
    Nb2DState& S = threadState;
    *ok = false;
    resetTemporary(x, y);
    for (TinTriangle* t : S.listed) trDetachFromVertices(t);
    S.made.clear();
    bool made = true;
    for (const BoundaryEdge& e : S.boundary)
        if (!makeTriangle(triangles, e.a, e.b, &S.temporary, false)) made = false;
    double result = 0.0;
    if (made) {
        const double areaOfP = std::max(nbiComputeThiessenArea(&S.temporary), 1e-20);
        if (insertionWeights(areaOfP)) {
            result = blendRaw(x, y);
            *ok = true;
        }
    } else {
        gnOutOfMemory("nbNaturalNeighbor2D");
    }
    removeMade(triangles);
    for (TinTriangle* t : S.listed) trAttachToVertices(t);
    return result;
}

// The most triangles round one vertex the in-place insertion takes; a
// busier vertex goes the way of the temporary triangles.
constexpr std::size_t kFanLimit = 64;

// The area of boundary vertex i's cell once the point is in, as the
// temporary triangles would give it: the point list of
// nbiClosedThiessenArea started at the head of the vertex's chain (the
// newer of its two new triangles) and turning before the vertex, relative
// to the vertex. The fan outside the cavity comes from the vertex's chain
// as it stands; with the vertex once on the boundary it runs from the
// triangle beyond the edge into the vertex to the one beyond the edge out
// of it. False where that cell would not be closed and inside the window
// (the clipped cell follows the chain's order, which only the temporary
// triangles give) or the fan is not plain.
bool cellAfterInsertion(std::size_t i, double* area) {
    Nb2DState& S = threadState;
    const std::size_t n = S.boundary.size();
    const std::size_t before = (i + n - 1) % n;
    const TinVertex* v = S.boundary[i].a;
    const TinTriangle* first = S.boundary[before].across;
    const TinTriangle* const last = S.boundary[i].across;
    if (!first || !last) return false;
    // The fan: each triangle with its corners before and after the vertex.
    struct Corner {
        const TinTriangle* triangle;
        const TinVertex* before;
        const TinVertex* after;
    };
    Corner fan[kFanLimit];
    std::size_t size = 0, at = kFanLimit;
    for (const TriangleCornerLink* link = v->triangles; link; link = link->next) {
        const TinTriangle* t = link->triangle;
        if (size == kFanLimit) return false;
        if (t == first) at = size;
        const TinVertex* const* c = t->corners;
        if (c[0] == v)
            fan[size++] = Corner{t, c[2], c[1]};
        else if (c[1] == v)
            fan[size++] = Corner{t, c[0], c[2]};
        else if (c[2] == v)
            fan[size++] = Corner{t, c[1], c[0]};
        else
            return false;
    }
    if (at == kFanLimit) return false;
    Pt p[kFanLimit + 2];
    std::size_t m = 0;
    const Pt own = S.centres[i];
    const Pt previous = S.centres[before];
    // The first boundary vertex's newer triangle is the last one made.
    if (i != 0) p[m++] = Pt{own.x - v->x, own.y - v->y};
    p[m++] = Pt{previous.x - v->x, previous.y - v->y};
    for (std::size_t steps = 0;; ++steps) {
        const TinTriangle* t = fan[at].triangle;
        if (t->circumRadiusSquared < 0.0 || !insideWindow(t->circumX, t->circumY)) return false;
        p[m++] = Pt{t->circumX - v->x, t->circumY - v->y};
        if (t == last) break;
        if (steps + 1 >= size) return false;
        // The neighbour across the edge into the vertex runs that edge out
        // of it; exactly one may.
        const TinVertex* w = fan[at].before;
        std::size_t next = kFanLimit;
        for (std::size_t j = 0; j < size; ++j) {
            if (fan[j].after != w) continue;
            if (next != kFanLimit) return false;
            next = j;
        }
        if (next == kFanLimit) return false;
        at = next;
    }
    if (i == 0) p[m++] = Pt{own.x - v->x, own.y - v->y};
    *area = std::fabs(shoelace(p, m));
    return true;
}

// insertInside without making the temporary triangles: their circumcentres
// come from the boundary edges, every cell is summed in the order the
// temporary triangles give it, and the cavity's triangles end up at the
// head of their corners' chains as insertInside leaves them, so values,
// weights and later evaluations are the same to the bit. False, with
// nothing changed, where that order is not certain: a vertex twice on the
// boundary, a flat new triangle, a cell open or leaving the window.
bool insertInPlace(double x, double y, double* result, bool* ok) {
    Nb2DState& S = threadState;
    const std::size_t n = S.boundary.size();
    if (n < 3) return false;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (S.boundary[i].a == S.boundary[j].a) return false;
    S.centres.clear();
    for (const BoundaryEdge& e : S.boundary) {
        const TinVertex* a = e.a;
        double ux, uy;
        if (!circumcentreAtOrigin(e.b->x - a->x, e.b->y - a->y, x - a->x, y - a->y, &ux, &uy)) return false;
        const Pt c{a->x + ux, a->y + uy};
        if (!insideWindow(c.x, c.y)) return false;
        S.centres.push_back(c);
    }
    // The point's own cell starts at the last new triangle made.
    std::vector<Pt>& own = S.polygon;
    own.clear();
    own.push_back(Pt{S.centres[n - 1].x - x, S.centres[n - 1].y - y});
    for (std::size_t i = 0; i + 1 < n; ++i) own.push_back(Pt{S.centres[i].x - x, S.centres[i].y - y});
    const double areaOfP = std::max(std::fabs(shoelace(own)), 1e-20);
    S.areas.clear();
    for (std::size_t i = 0; i < n; ++i) {
        double area;
        if (!cellAfterInsertion(i, &area)) return false;
        S.areas.push_back(area);
    }

    resetTemporary(x, y);
    for (TinTriangle* t : S.listed) trDetachFromVertices(t);
    for (TinTriangle* t : S.listed) trAttachToVertices(t);
    *ok = false;
    *result = 0.0;
    S.raw.clear();
    if (!(areaOfP > 0.0) || !std::isfinite(areaOfP)) return true;
    const int stamp = nbNextVertexFlag();
    auto take = [&](std::size_t i) {
        TinVertex* v = S.boundary[i].a;
        if (inVisitStamp(v) == stamp) return;
        inVisitStamp(v) = stamp;
        S.raw.push_back(NbRawWeight{v, (inThiessenArea(v) - S.areas[i]) / areaOfP});
    };
    for (std::size_t i = 0; i < n; ++i) {
        take(i);
        take((i + 1) % n);
    }
    ++R.insertedInPlace;
    if (S.raw.empty()) return true;
    *result = blendRaw(x, y);
    *ok = true;
    return true;
}

double extrapolateOutsideHull(double x, double y, TriangleList* triangles) {
    Nb2DState& S = threadState;
    // Outside the window the point's clipped cell is empty.
    if (!insideWindow(x, y)) return inExtrapolationValue();
    resetTemporary(x, y);
    S.boundary.clear();
    S.remembered.clear();
    S.made.clear();
    try {
        // The hull edges the point sees: strictly beyond them, exactly.
        for (const HullEdge& h : R.hull)
            if (gmOrient2D(h.a->x, h.a->y, h.b->x, h.b->y, x, y) > 0)
                S.boundary.push_back(BoundaryEdge{h.a, h.b, nullptr, nullptr});
        for (std::size_t i = 0; i < S.boundary.size(); ++i) {
            for (long guard = 0; guard < 1000000; ++guard) {
                TinVertex* a = S.boundary[i].a;
                TinVertex* b = S.boundary[i].b;
                TinTriangle* t = trFindTriangleWithEdge(a, b);
                if (!t || !circleHolds(t, x, y)) break;
                const int k = trGetVertexIndex(t, a);
                TinVertex* o = t->corners[trPrevIndex(k)];
                trDetachFromVertices(t);
                S.remembered.push_back(t);
                S.boundary[i].b = o;
                S.boundary.push_back(BoundaryEdge{o, b, nullptr, nullptr});
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbiExtrapolatePointOutsideConvexHull");
        for (TinTriangle* t : S.remembered) trAttachToVertices(t);
        S.remembered.clear();
        return 0.0;
    }
    bool made = !S.boundary.empty();
    for (const BoundaryEdge& e : S.boundary)
        if (!makeTriangle(triangles, e.b, e.a, &S.temporary, true)) made = false;
    const double result = made && insertionWeights(nbiComputeThiessenArea(&S.temporary)) ? blendRaw(x, y)
                                                                                         : inExtrapolationValue();
    removeMade(triangles);
    for (TinTriangle* t : S.remembered) trAttachToVertices(t);
    S.remembered.clear();
    return result;
}

// ---- Set-up pieces ------------------------------------------------------------------

bool createHullRing(const TriangleList* triangles) {
    R.hull.clear();
    int k = -1;
    TinTriangle* start = gmFindBoundaryTriangle(triangles, &k);
    if (!start || k < 0) return true;
    TinTriangle* t = start;
    int edge = k;
    try {
        for (long guard = 0; guard <= 3L * triangles->count + 3; ++guard) {
            R.hull.push_back(HullEdge{t->corners[edge], t->corners[trNextIndex(edge)]});
            if (!gmGetNextBoundaryEdge(&t, &edge)) break;
            if (t == start && edge == k) break;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbiCreateEdgeListOfConvexHull");
        R.hull.clear();
        return false;
    }
    return true;
}

void computeAllCircumcentres(TriangleList* triangles) {
    for (TinTriangle* t = triangles->first; t; t = t->next) computeCircumcentre(t);
}

// The neighbour list of a vertex for its nodal function, the farthest last.
bool collectNeighbours(TinVertex* v, VertexList* points) {
    Nb2DState& S = threadState;
    std::vector<ClosestVertex>& list = S.neighbours;
    list.clear();
    try {
        switch (nbOptions.nodalFunctionsFrom) {
        case 0: {
            // The vertex itself would add nothing to the sums; the close-point
            // rules must not take it for a neighbour at its own place.
            if (!v->triangles) break;
            const int stamp = nbNextVertexFlag();
            inVisitStamp(v) = stamp;
            if (!trianglesWithPointInsideCircumcircle(v->triangles->triangle, v->x, v->y)) return false;
            for (TinTriangle* t : S.listed)
                for (TinVertex* u : t->corners) {
                    if (inVisitStamp(u) == stamp) continue;
                    inVisitStamp(u) = stamp;
                    list.push_back(ClosestVertex{u, iniDistance2D(u, v->x, v->y)});
                }
            break;
        }
        case 1: {
            const int n = std::min(points->count, std::max(nbOptions.closestPoints, 1));
            list.assign(static_cast<std::size_t>(n), ClosestVertex{nullptr, kInFarDistance});
            iniFindClosestVerticesGlobal(*points, v->x, v->y, n, list.data());
            std::size_t m = list.size();
            while (m > 0 && !list[m - 1].vertex) --m;
            list.resize(m);
            // The vertex itself (nearest, at no distance) adds nothing to the
            // sums and is no neighbour for the close-point rules.
            list.erase(std::remove_if(list.begin(), list.end(), [v](const ClosestVertex& e) { return e.vertex == v; }),
                       list.end());
            return true;
        }
        default:
            for (TinVertex* u = points->first; u; u = u->next)
                list.push_back(ClosestVertex{u, iniDistance2D(u, v->x, v->y)});
            break;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::size_t far = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].distanceSquared > list[far].distanceSquared) far = i;
    if (!list.empty()) std::swap(list[far], list.back());
    return true;
}

}  // namespace

namespace {

// The points as flat arrays for the fits over every point: the same sums as
// over the neighbour list, without a list per vertex.
NbFlatPoints flat;

bool flatten(const VertexList* points) { return flat.fits(points) || flat.fill(points); }

}  // namespace

bool nbiGradient2D(TinVertex* v, VertexList* points) {
    Nb2DState& S = threadState;
    double sums[5];
    if (nbOptions.nodalFunctionsFrom != 0 && nbOptions.nodalFunctionsFrom != 1) {
        if (!flatten(points)) {
            gnOutOfMemory("nbiGradient2D");
            return false;
        }
        nbiGradientSumsOverAll(flat, v->x, v->y, v->value, inMergeTolerance2D, gmTolerance, sums);
        return nbiSolveGradient(v, sums);
    }
    if (!collectNeighbours(v, points)) {
        gnOutOfMemory("nbiGradient2D");
        return false;
    }
    const std::vector<ClosestVertex>& list = S.neighbours;
    double sxx = 0.0, sxy = 0.0, syy = 0.0, sxz = 0.0, syz = 0.0;
    if (!list.empty()) {
        const int n = static_cast<int>(list.size());
        const InCloseRule rule = iniCloseRule(v->x, v->y, v->value, list.data(), n);
        const double radius = 1.1 * std::sqrt(list.back().distanceSquared);
        for (const ClosestVertex& e : list) {
            const double dx = e.vertex->x - v->x;
            const double dy = e.vertex->y - v->y;
            if (iniMergedWithCentre(dx, dy) || !(e.distanceSquared > gmTolerance)) continue;
            const double w = nbiNodalWeight(radius, std::max(std::sqrt(e.distanceSquared), rule.floor));
            const double df = e.vertex->value - rule.centreValue;
            sxx += w * dx * dx;
            sxy += w * dx * dy;
            syy += w * dy * dy;
            sxz += w * dx * df;
            syz += w * dy * df;
        }
    }
    sums[0] = sxx, sums[1] = sxy, sums[2] = syy, sums[3] = sxz, sums[4] = syz;
    return nbiSolveGradient(v, sums);
}

bool nbiSolveGradient(TinVertex* v, const double s[5]) {
    const double sxx = s[0], sxy = s[1], syy = s[2], sxz = s[3], syz = s[4];
    const double det = sxx * syy - sxy * sxy;
    // The absolute test alone lets neighbours on one line through a small
    // data set's vertex through: their determinant is rounding noise.
    if (std::fabs(det) < gmTolerance || !(std::fabs(det) > 1e-12 * sxx * syy)) {
        gnMessage(mkStop,
                  "Failed computing gradients!  Try increasing number of closest neighbors in Natural Neighbor "
                  "options.");
        return false;
    }
    inGradX(v) = (sxz * syy - syz * sxy) / det;
    inGradY(v) = (syz * sxx - sxz * sxy) / det;
    return true;
}

bool nbiQuadratic2D(TinVertex* v, VertexList* points) {
    Nb2DState& S = threadState;
    if (!collectNeighbours(v, points)) {
        gnOutOfMemory("nbiQuadratic2D");
        return false;
    }
    const std::vector<ClosestVertex>& list = S.neighbours;
    bool ok = false;
    if (list.size() >= 2 && inRun().work.matrixOrder >= 5) {
        iniBuildQuadraticNormalEquations(v->x, v->y, v->value, list.data(), static_cast<int>(list.size()),
                                         inRun().work.matrix, inRun().work.rhs);
        ok = iniSolveNormalEquations(5);
    }
    if (!ok) {
        gnMessage(mkStop,
                  "Failed computing quadratics!  Try increasing number of closest neighbors in Natural Neighbor "
                  "options.");
        return false;
    }
    inGradX(v) = inRun().work.solution[1];
    inGradY(v) = inRun().work.solution[2];
    inQuadXX(v) = inRun().work.solution[3];
    inQuadXY(v) = inRun().work.solution[4];
    inQuadYY(v) = inRun().work.solution[5];
    return true;
}

namespace {

bool fitNodalFunction(TinVertex* v, VertexList* points) {
    return nbOptions.nodalFunction == 1 ? nbiGradient2D(v, points) : nbiQuadratic2D(v, points);
}

constexpr const char* kFitTitle = "Computing nodal functions";

// The default, gradients from every point: each vertex's two passes over all
// the points run on every core, a chunk of vertices at a time. A vertex is
// fitted whole by one worker, so its values do not depend on how many there
// are; what a worker would say waits for this thread.
bool fitGradientsOverAll(VertexList* points, bool progress) {
    std::vector<TinVertex*> order;
    try {
        for (TinVertex* v = points->first; v; v = v->next) order.push_back(v);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("nbSetUp2DNaturalNeighborInterpolation");
        return false;
    }
    if (!flatten(points)) {
        gnOutOfMemory("nbiGradient2D");
        return false;
    }
    constexpr int kChunk = 64;
    const int count = static_cast<int>(order.size());
    const int chunks = (count + kChunk - 1) / kChunk;
    const int workers = std::max(1, std::min(gnThreadCount(), chunks));
    std::vector<std::vector<GnHeldMessage>> held(static_cast<std::size_t>(workers));
    const double merge = inMergeTolerance2D, skip = gmTolerance;
    const GnParallelResult result = gnRunParallel(
        count, kChunk, workers,
        [&](int worker, int begin, int end) {
            if (workers > 1) gnHoldMessages(&held[static_cast<std::size_t>(worker)]);
            bool fitted = true;
            for (int i = begin; i < end && fitted; ++i) {
                TinVertex* v = order[static_cast<std::size_t>(i)];
                double sums[5];
                nbiGradientSumsOverAll(flat, v->x, v->y, v->value, merge, skip, sums);
                fitted = nbiSolveGradient(v, sums);
            }
            if (workers > 1) gnHoldMessages(nullptr);
            return fitted;
        },
        [&](double share) { return !progress || gnProgress(share, kFitTitle, 1) != 0; });
    gnHoldMessages(nullptr);
    std::vector<GnHeldMessage> all;
    for (const std::vector<GnHeldMessage>& h : held) all.insert(all.end(), h.begin(), h.end());
    gnShowHeldMessages(all);
    return result == GnParallelResult::done;
}

// The progress run of the fits (progress set: more than 100 points) is
// started by the set-up, before it triangulates.
bool fitAllNodalFunctions(VertexList* points, bool progress) {
    const int count = points->count;
    bool fitted = true;
    if (nbOptions.nodalFunction == 1 && nbOptions.nodalFunctionsFrom != 0 && nbOptions.nodalFunctionsFrom != 1) {
        fitted = fitGradientsOverAll(points, progress);
    } else {
        const int step = std::max(count / 40, 1);
        int done = 0;
        for (TinVertex* v = points->first; v && fitted; v = v->next) {
            fitted = fitNodalFunction(v, points);
            ++done;
            if (fitted && progress && done % step == 0 &&
                !gnProgress(static_cast<double>(done) / count, kFitTitle, 1))
                return false;
        }
    }
    if (!fitted) {
        if (progress) gnEndProgress();
        return false;
    }
    if (progress) gnProgress(1.0, kFitTitle, 2);
    return true;
}

bool fail(int savedMethod) {
    if (R.progress) gnEndProgress();
    R.progress = false;
    tinOptions.triangulationMethod = savedMethod;
    if (R.ownMatrix) iniFreeMatrix();
    R.ownMatrix = false;
    return false;
}

bool addCornerPseudoPoints(VertexList* points, TriangleList* triangles) {
    const double cx[4] = {nbWindow.xmin, nbWindow.xmax, nbWindow.xmax, nbWindow.xmin};
    const double cy[4] = {nbWindow.ymin, nbWindow.ymin, nbWindow.ymax, nbWindow.ymax};
    double values[4];
    const int savedNodal = inOptions2D.idwNodalFunction;
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = nbOptions.nodalFunction;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t failed = 0;
        values[i] = inInterpolate2D(cx[i], cy[i], points, triangles, &failed);
        if (!std::isfinite(values[i])) values[i] = inOptions2D.defaultExtrapolationValue;
    }
    inOptions2D.method = 3;
    inOptions2D.idwNodalFunction = savedNodal;
    vrClearTriangleLinks(points);
    trFreeTriangleList(triangles);
    gmLastTriangle = nullptr;
    inRun().work.currentTriangle = nullptr;
    // With no margin a corner can fall on a data point, which then serves
    // as the corner: a second vertex there would make the triangulation
    // refuse the set.
    const double nearX = 1e-6 * (nbWindow.xmax - nbWindow.xmin);
    const double nearY = 1e-6 * (nbWindow.ymax - nbWindow.ymin);
    for (int i = 0; i < 4; ++i) {
        bool taken = false;
        for (const TinVertex* v = points->first; v && !taken; v = v->next)
            taken = std::fabs(v->x - cx[i]) <= nearX && std::fabs(v->y - cy[i]) <= nearY;
        if (taken) continue;
        R.corners[i] = nbiNewPseudoVertex(points, cx[i], cy[i], nbWindow.zmin, values[i],
                                          "nbSetUp2DNaturalNeighborInterpolation");
        if (!R.corners[i]) return false;
    }
    if (tnTriangulate(points, triangles) || !triangles->first) return false;
    computeAllCircumcentres(triangles);
    if (nbOptions.nodalFunction == 1 || nbOptions.nodalFunction == 2)
        for (TinVertex* c : R.corners)
            if (c && !fitNodalFunction(c, points)) return false;
    nbJitterX = 0.5 * (nbWindow.xmax - nbWindow.xmin) * 1e-9;
    nbJitterY = 0.5 * (nbWindow.ymax - nbWindow.ymin) * 1e-9;
    return true;
}

}  // namespace

bool nbSetUp2DNaturalNeighborInterpolation(VertexList* points, TriangleList* triangles, int target) {
    Nb2DState& S = threadState;
    S.last = nullptr;
    R.across.clear();
    R.insertedInPlace = 0;
    R.watsonWarned = false;
    R.hull.clear();
    flat.clear();  // the values may have changed since the last run
    nbiSeedJitter();
    if (!points->first) return false;

    NbWindow w = nbiUnionBox(points, target, 1.0);
    const double dx = w.xmax - w.xmin, dy = w.ymax - w.ymin;
    R.tolerance = 1e-10 * std::sqrt(dx * dx + dy * dy);
    const GmToleranceScope tolerance(R.tolerance);
    nbiWidenWindow(&w, nbOptions.windowPercent);
    nbWindow = w;

    const int savedMethod = tinOptions.triangulationMethod;
    tinOptions.triangulationMethod = 2;
    R.ownMatrix = false;
    // The fits of a large set take long: their bar shows from the start of
    // the set-up, the triangulation included.
    const bool fitting = nbOptions.nodalFunction == 1 || nbOptions.nodalFunction == 2;
    const bool progress = fitting && points->count > 100;
    R.progress = false;
    if (progress) {
        gnProgress(0.0, kFitTitle, 0);
        if (!gnProgress(0.0, kFitTitle, 1)) return fail(savedMethod);
        R.progress = true;
    }
    if (!triangles->first) {
        if (tnTriangulate(points, triangles)) return fail(savedMethod);
        if (!triangles->first) {
            gnMessage(mkWarning,
                      gnFormatText("Sorry: At least 4 active scattered data points are required to use natural "
                                   "neighbor interpolation.  You only have %d",
                                   points->count)
                          .c_str());
            return fail(savedMethod);
        }
    }
    gmLastTriangle = nullptr;
    computeAllCircumcentres(triangles);

    if (nbOptions.weightMode == 1) {
        if (!createHullRing(triangles)) return fail(savedMethod);
        for (TinVertex* v = points->first; v; v = v->next) inThiessenArea(v) = nbiComputeThiessenArea(v);
    }

    if (fitting) {
        if (inRun().work.matrixOrder < 5) {
            if (!iniAllocateMatrix(5)) {
                gnOutOfMemory("nbSetUp2DNaturalNeighborInterpolation");
                return fail(savedMethod);
            }
            R.ownMatrix = true;
        }
        // The closest-point searches go through the exact-list index; it
        // must be built after the triangulation has put the list in order.
        if (nbOptions.nodalFunctionsFrom == 1 && points->count > 32) inRun().index.build(points, 2);
        const bool fitted = fitAllNodalFunctions(points, progress);
        R.progress = false;  // ended by the fits either way
        if (!fitted) return fail(savedMethod);
    }
    S.last = nullptr;
    if (nbOptions.weightMode == 0 && nbOptions.extrapolate) {
        if (!addCornerPseudoPoints(points, triangles)) return fail(savedMethod);
    }
    // Amplitudes kept from a run over larger data would move this run's
    // points by more than its own window allows.
    R.jitterX = std::min(nbJitterX, 0.5 * (nbWindow.xmax - nbWindow.xmin) * 1e-9);
    R.jitterY = std::min(nbJitterY, 0.5 * (nbWindow.ymax - nbWindow.ymin) * 1e-9);
    if (nbOptions.weightMode == 0) tabulateAdjacency(triangles);
    tinOptions.triangulationMethod = savedMethod;
    if (R.ownMatrix) iniFreeMatrix();
    R.ownMatrix = false;
    return true;
}

namespace {

double evaluateAt(double x, double y, double fx, double fy, VertexList* points, TriangleList* triangles);

}  // namespace

bool nbParallelEvaluation2D() { return nbOptions.weightMode == 0; }

int nbJitterDraws2D(double x, double y, const TriangleList* triangles) {
    return nbOptions.weightMode == 0 && triangles->first && std::isfinite(x) && std::isfinite(y) ? 2 : 0;
}

void nbStartChunk2D() { threadState.last = nullptr; }

double nbRunTolerance2D() { return R.tolerance; }

double nbNaturalNeighbor2D(double x, double y, VertexList* points, TriangleList* triangles) {
    Nb2DState& S = threadState;
    // Workers of a run of many find the run's tolerance already in place and
    // leave it alone.
    std::optional<GmToleranceScope> tolerance;
    if (gmTolerance != R.tolerance) tolerance.emplace(R.tolerance);
    // A target without a position (a NaN coordinate) has no neighbours: it
    // draws no jitter (nbJitterDraws2D counts the draws).
    if (!triangles->first || !std::isfinite(x) || !std::isfinite(y)) return inExtrapolationValue();
    const bool watson = nbOptions.weightMode == 0;
    if (watson) {
        const double jx = x + (2.0 * nbiJitterUniform() - 1.0) * R.jitterX;
        const double jy = y + (2.0 * nbiJitterUniform() - 1.0) * R.jitterY;
        // Amplitudes kept from an earlier run with corner pseudo-points can
        // carry a point on the data's hull out of it: such a point stays put.
        TinTriangle* t = S.last ? S.last : triangles->first;
        std::uint8_t outside = 0;
        gmWalkToTriangleContainingPoint(triangles, &t, jx, jy, &outside);
        if (t) S.last = t;
        bool keep = !outside;
        if (outside) {
            TinTriangle* u = t;
            gmWalkToTriangleContainingPoint(triangles, &u, x, y, &outside);
            keep = outside != 0;
        }
        if (keep) x = jx, y = jy;
    }
    S.queryX = x;
    S.queryY = y;
    return evaluateAt(x, y, x, y, points, triangles);
}

namespace {

double evaluateAt(double x, double y, double fx, double fy, VertexList* points, TriangleList* triangles) {
    Nb2DState& S = threadState;
    const bool watson = nbOptions.weightMode == 0;
    TinTriangle* t = S.last ? S.last : triangles->first;
    std::uint8_t outside = 0;
    gmWalkToTriangleContainingPoint(triangles, &t, x, y, &outside);
    if (!t) return inExtrapolationValue();
    S.last = t;
    if (outside) {
        if (!nbOptions.extrapolate) return inExtrapolationValue();
        if (!watson) return extrapolateOutsideHull(x, y, triangles);
        if (!R.watsonWarned.exchange(true)) {
            gnMessage(mkStop,
                      "Error: Point found outside convex hull of data point using Watson's Natural Neighbor "
                      "Coordinates.  It shouldn't do that");
        }
        // Beyond the window the corner pseudo-points' hull is left: the
        // weights are taken where the point's nearest window point lies.
        const double cx = std::clamp(x, nbWindow.xmin, nbWindow.xmax);
        const double cy = std::clamp(y, nbWindow.ymin, nbWindow.ymax);
        if (cx == x && cy == y) return inExtrapolationValue();
        return evaluateAt(cx, cy, fx, fy, points, triangles);
    }
    if (!trianglesWithPointInsideCircumcircle(t, x, y)) return 0.0;
    for (const TinTriangle* u : S.listed)
        for (const TinVertex* v : u->corners)
            if (std::fabs(v->x - x) < gmTolerance && std::fabs(v->y - y) < gmTolerance) {
                S.raw.clear();
                S.raw.push_back(NbRawWeight{const_cast<TinVertex*>(v), 1.0});
                return v->value;
            }
    // Nudged a little towards the inside of its triangle when the cavity is
    // degenerate for the point as given (a pinched cavity from rounding).
    double px = x, py = y;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0) {
            double gx = 0.0, gy = 0.0;
            for (const TinVertex* v : t->corners) gx += v->x / 3.0, gy += v->y / 3.0;
            const double s = std::pow(100.0, attempt) * 1e-10;
            px = x + (gx - x) * s;
            py = y + (gy - y) * s;
            if (!trianglesWithPointInsideCircumcircle(t, px, py)) return 0.0;
        }
        if (!orderBoundary()) continue;
        if (watson) {
            const BoundaryEdge* edge = nullptr;
            const Watson result = watsonWeights(px, py, &edge);
            if (result == Watson::ok) return blendRaw(fx, fy);
            if (result == Watson::hullEdge) return hullEdgeValue(*edge, px, py, fx, fy);
        } else {
            bool ok = false;
            double value = 0.0;
            if (!R.inPlace || !insertInPlace(px, py, &value, &ok)) value = insertInside(px, py, triangles, &ok);
            if (ok) return value;
        }
    }
    // Nothing sound came out: the nearest corner's nodal function.
    const TinVertex* nearest = gmFindNearestCorner(t, x, y);
    return nearest ? nbiEvaluateNodalFunction(nearest, fx, fy) : inExtrapolationValue();
}

}  // namespace

void nbEnd2DNaturalNeighborInterpolation(VertexList* points) {
    Nb2DState& S = threadState;
    R.across.clear();
    nbiDeletePseudoVertices(points, R.corners, 4);
    flat.clear();
    R.hull.clear();
    R.hull.shrink_to_fit();
    S.listed.clear();
    S.boundary.clear();
    S.scratch.clear();
    S.raw.clear();
    S.neighbours.clear();
    S.neighbours.shrink_to_fit();
    S.last = nullptr;
}

void nbiSetInsertionInPlace(bool on) { R.inPlace = on; }

long nbiInsertionsInPlace() { return R.insertedInPlace; }

void nbiLastQueryPoint(double* x, double* y) {
    Nb2DState& S = threadState;
    *x = S.queryX;
    *y = S.queryY;
}

int nbiLastRawWeights(const NbRawWeight** weights) {
    Nb2DState& S = threadState;
    *weights = S.raw.data();
    return static_cast<int>(S.raw.size());
}
