// Delaunay triangulation by incremental insertion with edge swaps.
//
// Every method inserts vertices one at a time into the triangle that holds
// them (found by a walk from the triangle of the previous insertion) and
// then swaps edges until the triangles round the new vertex pass the
// in-circle test. The whole-set methods insert in the order of a Hilbert
// curve through the data, which keeps the walks short. Every side and
// in-circle decision is exact (foundation/predicates.h); the tolerance only
// decides what counts as a duplicate, as collinear input to refuse, and
// when a point close to an edge splits that edge. Four points exactly on
// one circle take the diagonal through the lowest of them in (x, y) order,
// as if that point were pushed ever so slightly inside the circle: the
// same choice whatever the order of insertion, one that cannot undo itself
// (so the swaps end), and on a regular axis-parallel grid the diagonal
// from the lower-left to the upper-right corner of every cell. In general
// position the Delaunay triangulation is unique, so the order changes only
// the triangles' ids and their order in the list.
#include "data/tin/triangulate.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/hash.h"
#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "foundation/predicates.h"
#include "data/tin/tinlocate.h"
#include "data/tin/delaunay_arrays.h"
#include "data/tin/tin.h"
#include "data/tin/tin_check.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangle_records.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "data/tin/vertex_geometry.h"

void tnRelinkVertices(VertexList* list, const std::vector<TinVertex*>& order) {
    TinVertex* previous = nullptr;
    list->first = nullptr;
    for (TinVertex* v : order) {
        v->prev = previous;
        v->next = nullptr;
        if (previous)
            previous->next = v;
        else
            list->first = v;
        previous = v;
    }
    list->count = static_cast<std::int32_t>(order.size());
}

TnDrawHooks tnDrawHooks;

namespace {

// The list whose vertices are being triangulated, for the erase calls of
// the live drawing; null when nothing is drawn.
const VertexList* drawList = nullptr;

// Triangle edges in the colour of the active TIN's material (colour 1
// without an active TIN).
void drawTriangle(const TinTriangle* t) {
    if (!drawList) return;
    if (tnDrawHooks.setMaterialColor) tnDrawHooks.setMaterialColor(tnActiveTin);
    if (tnDrawHooks.drawTriangle) tnDrawHooks.drawTriangle(t);
}

void drawVertex(const TinVertex* v) {
    if (drawList && tnDrawHooks.drawVertexSymbol)
        tnDrawHooks.drawVertexSymbol(v, v->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
}

void eraseTriangle(const TinTriangle* t) {
    if (drawList && tnDrawHooks.eraseTriangle) tnDrawHooks.eraseTriangle(*drawList, t);
}

void drawTriangleVertices(const TinTriangle* t) {
    if (tnDrawHooks.drawTriangleVertices) tnDrawHooks.drawTriangleVertices(t);
}

// The vertices whose fans the record operations below change while it is
// open, each noted before its first change with the triangles its chain
// held then. A whole-set run that starts from a triangulation known to be
// sound opens it for the few changes it makes afterwards (the fill to the
// hull, the vertices the fill left behind), so that only the fans it
// touched are checked again. Every change of a chain or of a triangle's
// corners goes through newTriangle (its corners are attached after) and
// replaceCorner, which note every corner concerned.
class FanLog {
public:
    void note(const TinVertex* v) {
        if (!seen_.insert(v).second) return;
        vertices_.push_back(v);
        if (v->triangles) ++used_;
        for (const TriangleCornerLink* link = v->triangles; link; link = link->next) before_.insert(link->triangle);
    }
    const std::vector<const TinVertex*>& vertices() const { return vertices_; }
    // The triangles at the noted vertices before their changes.
    std::size_t trianglesBefore() const { return before_.size(); }
    // The noted vertices that had a triangle before their changes.
    long usedBefore() const { return used_; }

private:
    std::unordered_set<const TinVertex*> seen_;
    std::vector<const TinVertex*> vertices_;
    std::unordered_set<const TinTriangle*> before_;
    long used_ = 0;
};

FanLog* fanLog = nullptr;

void noteFan(const TinVertex* v) {
    if (fanLog && v) fanLog->note(v);
}

// Stores a new vertex in corner k, moving the triangle's link from the old
// vertex's chain to the new one's.
void replaceCorner(TinTriangle* t, int k, TinVertex* v) {
    for (const TinVertex* c : t->corners) noteFan(c);
    noteFan(v);
    vrRemoveTriangleFromVertex(t->corners[k], t, k);
    t->corners[k] = v;
    vrAddTriangleToVertex(v, t, k);
}

// The exact turn of a, b, c: +1 counter-clockwise, -1 clockwise, 0 on one line.
inline int turn(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return gmOrient2D(a->x, a->y, b->x, b->y, c->x, c->y);
}

bool collinear(const TinVertex* a, const TinVertex* b, const TinVertex* c) { return turn(a, b, c) == 0; }

// A proper clockwise triangle: not flat, not turned over.
bool clockwise(const TinVertex* a, const TinVertex* b, const TinVertex* c) { return turn(a, b, c) < 0; }

// Collinear within the tolerance: the refusal of input on one line. The
// exact test fits three lines, so a cheap bound on the cross product
// answers the common case first.
bool nearlyCollinear(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const double area = std::fabs((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x));
    const double span = std::fabs(b->x - a->x) + std::fabs(b->y - a->y) + std::fabs(c->x - a->x) +
                        std::fabs(c->y - a->y) + std::fabs(c->x - b->x) + std::fabs(c->y - b->y);
    if (area > 2.0 * gmTolerance * span) return false;
    return gmVerticesCollinear2D(a, b, c);
}

double planDistance(const TinVertex* a, const TinVertex* b) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    return std::sqrt(dx * dx + dy * dy);
}

// The order that breaks exact in-circle ties: by x, then y.
bool lower(const TinVertex* a, const TinVertex* b) { return a->x < b->x || (a->x == b->x && a->y < b->y); }

}  // namespace

bool tniIsStrictlyCounterClockwise(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return turn(a, b, c) > 0;
}

bool tniIsCounterClockwiseOrFurther(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const int t = turn(a, b, c);
    if (t == 0) return planDistance(a, c) - planDistance(a, b) >= -gmTolerance;
    return t > 0;
}

bool tniInCircumcircle(const TinTriangle* t, const TinTriangle* n, int k) {
    const TinVertex* a = t->corners[0];
    const TinVertex* b = t->corners[1];
    const TinVertex* c = t->corners[2];
    const int orientation = turn(a, b, c);
    if (orientation == 0) return true;  // a flat triangle always asks for a swap
    const TinVertex* d = n->corners[k];
    // The in-circle sign is positive inside for counter-clockwise corners.
    const int inside = gmInCircle(a->x, a->y, b->x, b->y, c->x, c->y, d->x, d->y) * orientation;
    if (inside != 0) return inside > 0;
    // Exactly on the circle: the diagonal through the lowest of the four.
    const TinVertex* x = n->corners[trNextIndex(k)];
    const TinVertex* y = n->corners[trPrevIndex(k)];
    const int kp = 3 - trGetVertexIndex(t, x) - trGetVertexIndex(t, y);
    if (kp < 0 || kp > 2) return false;
    const TinVertex* p = t->corners[kp];
    const TinVertex* across = lower(p, d) ? p : d;
    const TinVertex* along = lower(x, y) ? x : y;
    return lower(across, along);
}

namespace {

// One swap test of t against its neighbour n; swaps the shared diagonal in
// place when n's far corner is in t's circle. A swap that would leave a
// flat or counter-clockwise triangle is refused: a flat triangle always
// asks for a swap, and swapping it into another flat one would never end.
bool swapOnce(TinTriangle* t, TinTriangle* n, TinVertex* p) {
    if (!n) return false;
    // The shared edge is t's edge opposite p, which n holds reversed.
    const int kp = trGetVertexIndex(t, p);
    if (kp < 0) return false;
    const int kx = trPrevIndex(kp);
    TinVertex* x = t->corners[kx];
    TinVertex* y = t->corners[trNextIndex(kp)];
    const int o = trGetVertexIndex(n, x);
    if (o < 0 || n->corners[trNextIndex(o)] != y) return false;
    TinVertex* d = n->corners[trPrevIndex(o)];
    if (!tniInCircumcircle(t, n, trPrevIndex(o))) return false;
    if (!clockwise(y, d, p) || !clockwise(x, p, d)) return false;
    eraseTriangle(t);
    eraseTriangle(n);
    replaceCorner(t, kx, d);                  // t = (y, d, p)
    replaceCorner(n, trNextIndex(o), p);      // n = (x, p, d)
    drawTriangle(t);
    drawTriangle(n);
    return true;
}

// The swap step and everything it leads to, depth first as a recursion
// would go, on an explicit stack. The vertex p opposite the tested edge is
// a corner of every triangle the step touches, so each pending test is
// kept as (triangle, p) and its neighbour looked up when its turn comes.
struct PendingSwap {
    TinTriangle* triangle;
    TinVertex* p;
};

std::vector<PendingSwap> swapStack;

bool swapFrom(TinTriangle* t, TinVertex* p, TinTriangle* n) {
    if (!swapOnce(t, n, p)) return false;
    swapStack.clear();
    swapStack.push_back({n, p});
    swapStack.push_back({t, p});
    while (!swapStack.empty()) {
        const PendingSwap s = swapStack.back();
        swapStack.pop_back();
        const int k = trGetVertexIndex(s.triangle, s.p);
        if (k < 0) continue;
        TinTriangle* m = trGetAdjacentTriangle(s.triangle, trNextIndex(k));
        if (!swapOnce(s.triangle, m, s.p)) continue;
        swapStack.push_back({m, s.p});
        swapStack.push_back({s.triangle, s.p});
    }
    return true;
}

// The swap step on the edge of t opposite its corner p.
bool swapOpposite(TinTriangle* t, TinVertex* p) {
    const int k = trGetVertexIndex(t, p);
    if (k < 0) return false;
    return swapFrom(t, p, trGetAdjacentTriangle(t, trNextIndex(k)));
}

bool outOfMemory = false;

TinTriangle* newTriangle(TriangleList* list, TinVertex* a, TinVertex* b, TinVertex* c) {
    noteFan(a);
    noteFan(b);
    noteFan(c);
    TinTriangle* t = nullptr;
    trNewTriangle(list, &t);
    if (!t) {
        outOfMemory = true;
        return nullptr;
    }
    t->corners[0] = a;
    t->corners[1] = b;
    t->corners[2] = c;
    return t;
}

// The same corners placed from index i on: corner i gets a.
TinTriangle* newTriangleFrom(TriangleList* list, int i, TinVertex* a, TinVertex* b, TinVertex* c) {
    TinVertex* corners[3];
    corners[i] = a;
    corners[trNextIndex(i)] = b;
    corners[trPrevIndex(i)] = c;
    return newTriangle(list, corners[0], corners[1], corners[2]);
}

constexpr int kInside = -1;
constexpr int kOutside = -2;

// Whether splitting edge k of t at p (and the triangle across it) leaves
// every new triangle properly clockwise.
bool edgeSplitIsSound(const TinTriangle* t, int k, const TinVertex* p) {
    const TinVertex* a = t->corners[k];
    const TinVertex* b = t->corners[trNextIndex(k)];
    const TinVertex* c = t->corners[trPrevIndex(k)];
    if (!clockwise(a, p, c) || !clockwise(p, b, c)) return false;
    const TinTriangle* n = trGetAdjacentTriangle(t, k);
    if (!n) return true;
    const int j = trGetEdgeIndexToNeighbor(n, t);
    if (j < 0) return false;
    const TinVertex* e = n->corners[trPrevIndex(j)];
    return clockwise(p, a, e) && clockwise(b, p, e);
}

// Set while a whole-set triangulation runs: its hull is the exact convex
// hull, so a point strictly inside is never put on a hull edge there.
bool keepHullExact = false;

// How p goes into t: the edge it splits, kInside for three new triangles
// round it, kOutside when t does not hold it. A point exactly on an edge
// splits that edge; one within the tolerance of an edge's line splits it
// as well (the first such edge), as long as every triangle that makes
// turns the right way; any other point strictly inside makes three.
int splitEdge(const TinTriangle* t, const TinVertex* p, bool* snapped) {
    int side[3];
    for (int k = 0; k < 3; ++k) side[k] = turn(t->corners[k], t->corners[trNextIndex(k)], p);
    const bool inside = side[0] < 0 && side[1] < 0 && side[2] < 0;
    *snapped = false;
    for (int k = 0; k < 3; ++k)
        if (side[k] == 0 && side[trNextIndex(k)] < 0 && side[trPrevIndex(k)] < 0) return k;
    for (int k = 0; k < 3; ++k)
        if (gmPointOnVertexLine2D(t->corners[k], t->corners[trNextIndex(k)], p->x, p->y) &&
            !(keepHullExact && inside && !trGetAdjacentTriangle(t, k)) && edgeSplitIsSound(t, k, p)) {
            *snapped = true;
            return k;
        }
    return inside ? kInside : kOutside;
}

// After p was put on an edge it lies only near, the swaps from p may leave
// an edge next to it that is not Delaunay (p sits on the wrong side of the
// edge it split). Plain edge flips from every edge round p, and round every
// flip, settle them: the flips of any triangulation end in the Delaunay one.
void settleAround(TinVertex* p) {
    std::vector<std::pair<TinVertex*, TinVertex*>> pending;
    for (const TriangleCornerLink* link = p->triangles; link; link = link->next)
        for (int k = 0; k < 3; ++k)
            pending.emplace_back(link->triangle->corners[k], link->triangle->corners[trNextIndex(k)]);
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        TinTriangle* t = trFindTriangleWithEdge(a, b);
        if (!t) continue;
        const int k = trGetVertexIndex(t, a);
        TinTriangle* n = trGetAdjacentTriangle(t, k);
        TinVertex* apex = t->corners[trPrevIndex(k)];
        if (!n) continue;
        const int j = trGetVertexIndex(n, b);
        TinVertex* far = n->corners[trPrevIndex(j)];
        if (!swapOnce(t, n, apex)) continue;
        // The quadrilateral a, far, b, apex: its four sides.
        pending.emplace_back(a, far);
        pending.emplace_back(far, b);
        pending.emplace_back(b, apex);
        pending.emplace_back(apex, a);
    }
}

}  // namespace

void tniSwapIfNotDelaunay(TinTriangle* t, TinTriangle* n, int draw, std::uint8_t* swapped) {
    *swapped = 0;
    if (!n) return;
    const VertexList* saved = drawList;
    if (!draw) drawList = nullptr;
    const int o = trGetEdgeIndexToNeighbor(n, t);
    if (o >= 0) {
        const int kx = trGetVertexIndex(t, n->corners[o]);
        const int ky = trGetVertexIndex(t, n->corners[trNextIndex(o)]);
        if (kx >= 0 && ky >= 0) *swapped = swapFrom(t, t->corners[3 - kx - ky], n) ? 1 : 0;
    }
    drawList = saved;
}

void tniSwapAllEdges(TinTriangle* first, int draw) {
    const VertexList* saved = drawList;
    if (!draw) drawList = nullptr;
    for (bool again = true; again;) {
        again = false;
        for (TinTriangle* t = first; t; t = t->next)
            for (int k = 0; k < 3; ++k)
                if (swapOpposite(t, t->corners[trPrevIndex(k)])) again = true;
    }
    drawList = saved;
}

bool tnInsertVertex(VertexList* /*vertices*/, TriangleList* triangles, TinVertex* p, TinTriangle* t, int draw) {
    const VertexList* saved = drawList;
    if (!draw) drawList = nullptr;
    // A vertex on a corner would make flat triangles: it stays out.
    for (const TinVertex* c : t->corners)
        if (gmPointsEqual2D(c->x, c->y, p->x, p->y)) {
            drawList = saved;
            return false;
        }
    bool snapped = false;
    const int i = splitEdge(t, p, &snapped);
    if (i == kOutside) {
        drawList = saved;
        return false;
    }
    bool inserted = true;
    if (i >= 0) {
        TinVertex* a = t->corners[i];
        // b, the corner after a, stays in t and n.
        TinVertex* c = t->corners[trPrevIndex(i)];
        TinTriangle* n = trGetAdjacentTriangle(t, i);
        if (!n) {
            TinTriangle* u = newTriangleFrom(triangles, i, a, p, c);
            if (!u) {
                inserted = false;
            } else {
                eraseTriangle(t);
                replaceCorner(t, i, p);  // t = (p, b, c)
                trAttachToVertices(u);
                drawTriangle(t);
                drawTriangle(u);
                swapOpposite(u, p);
                swapOpposite(t, p);
            }
        } else {
            const int j = trGetEdgeIndexToNeighbor(n, t);  // n = (b, a, e) from corner j
            TinVertex* e = n->corners[trPrevIndex(j)];
            TinTriangle* u = newTriangleFrom(triangles, i, a, p, c);
            TinTriangle* w = u ? newTriangleFrom(triangles, j, p, a, e) : nullptr;
            if (!u || !w) {
                if (u) trDeleteTriangle(triangles, &u);
                inserted = false;
            } else {
                eraseTriangle(t);
                eraseTriangle(n);
                replaceCorner(t, i, p);                // t = (p, b, c)
                replaceCorner(n, trNextIndex(j), p);   // n = (b, p, e)
                trAttachToVertices(u);
                trAttachToVertices(w);
                for (const TinTriangle* s : {t, n, u, w}) drawTriangle(s);
                swapOpposite(u, p);
                swapOpposite(w, p);
                swapOpposite(t, p);
                swapOpposite(n, p);
            }
        }
    } else {
        TinVertex* c0 = t->corners[0];
        TinVertex* c1 = t->corners[1];
        TinVertex* c2 = t->corners[2];
        TinTriangle* u = newTriangle(triangles, c0, p, c2);
        TinTriangle* w = u ? newTriangle(triangles, c0, c1, p) : nullptr;
        if (!u || !w) {
            if (u) trDeleteTriangle(triangles, &u);
            inserted = false;
        } else {
            eraseTriangle(t);
            replaceCorner(t, 0, p);  // t = (p, c1, c2)
            trAttachToVertices(u);
            trAttachToVertices(w);
            for (const TinTriangle* s : {t, u, w}) drawTriangle(s);
            swapOpposite(u, p);
            swapOpposite(w, p);
            swapOpposite(t, p);
        }
    }
    if (inserted && snapped) settleAround(p);
    if (inserted && drawList) {
        drawVertex(p);
        if (tnDrawHooks.flush) tnDrawHooks.flush();
    }
    drawList = saved;
    return inserted;
}

namespace {

// ---- Insertion order ----------------------------------------------------

// The position of (x, y) along a Hilbert curve through a 65536 x 65536 grid.
// The curve is a walk through four states (which of the two axes leads,
// and whether both run backwards); a table takes four bits of each
// coordinate and one state to eight bits of position and the next state,
// so a key costs four look-ups and no branches.
struct HilbertTable {
    // Bits 0-7 the position's next eight bits, bits 8-9 the next state.
    std::uint16_t step[4][256];
    constexpr HilbertTable() : step{} {
        for (unsigned state = 0; state < 4; ++state)
            for (unsigned xy = 0; xy < 256; ++xy) {
                unsigned swapped = state & 1u, reversed = state >> 1, d = 0;
                for (int bit = 3; bit >= 0; --bit) {
                    const unsigned xb = (xy >> (4 + bit)) & 1u, yb = (xy >> bit) & 1u;
                    const unsigned rx = (swapped ? yb : xb) ^ reversed;
                    const unsigned ry = (swapped ? xb : yb) ^ reversed;
                    d = (d << 2) | ((3 * rx) ^ ry);
                    if (ry == 0) {
                        if (rx == 1) reversed ^= 1u;
                        swapped ^= 1u;
                    }
                }
                step[state][xy] = static_cast<std::uint16_t>(d | (swapped | reversed << 1) << 8);
            }
    }
};
constexpr HilbertTable kHilbert;

std::uint64_t hilbertKey(std::uint32_t x, std::uint32_t y) {
    std::uint32_t d = 0, state = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const std::uint32_t step = kHilbert.step[state][((x >> shift) & 15u) << 4 | ((y >> shift) & 15u)];
        d = d << 8 | (step & 255u);
        state = step >> 8;
    }
    return d;
}

// The order of insertion: rounds that double in size (each point goes to
// the last round with odds 1/2, to the one before with 1/4, and so on, by a
// fixed hash of its place in the list), each round taken along a Hilbert
// curve over the plan extents. The random rounds keep the expected work of
// the insertions near linear whatever the shape of the data: points taken
// along a line in their order would each undo most of what the one before
// did, which on long near-collinear runs made the work grow with the square
// of their length. The curve keeps each walk short. The order comes back in
// the kind of vector it went in as.
template <class Vertices>
Vertices spatialOrder(Vertices vertices) {
    if (vertices.size() < 64) return vertices;
    // The extents and the keys on every core: each vertex on its own, and
    // the smallest and largest of the chunks' are those of the whole.
    const int n = static_cast<int>(vertices.size());
    constexpr int kChunk = 1 << 15;
    struct Extents {
        double xmin, xmax, ymin, ymax;
    };
    std::vector<Extents> extents(static_cast<std::size_t>((n + kChunk - 1) / kChunk));
    gnRunParallel(
        n, kChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            const TinVertex* first = vertices[static_cast<std::size_t>(begin)];
            Extents e{first->x, first->x, first->y, first->y};
            for (int i = begin; i < end; ++i) {
                const TinVertex* v = vertices[static_cast<std::size_t>(i)];
                e.xmin = std::min(e.xmin, v->x);
                e.xmax = std::max(e.xmax, v->x);
                e.ymin = std::min(e.ymin, v->y);
                e.ymax = std::max(e.ymax, v->y);
            }
            extents[static_cast<std::size_t>(begin / kChunk)] = e;
            return true;
        },
        {});
    double xmin = extents[0].xmin, xmax = extents[0].xmax, ymin = extents[0].ymin, ymax = extents[0].ymax;
    for (const Extents& e : extents) {
        xmin = std::min(xmin, e.xmin);
        xmax = std::max(xmax, e.xmax);
        ymin = std::min(ymin, e.ymin);
        ymax = std::max(ymax, e.ymax);
    }
    const double sx = xmax > xmin ? 65535.0 / (xmax - xmin) : 0.0;
    const double sy = ymax > ymin ? 65535.0 / (ymax - ymin) : 0.0;
    constexpr int kRounds = 24;
    // Each vertex's round and curve position (37 bits) above its place in
    // the list: one word a vertex while places fit in the 27 bits below.
    // Equal keys keep the list order: a stable radix sort of the key bits,
    // 13 a pass.
    constexpr int kPlaceBits = 27;
    const bool packed = vertices.size() < (std::size_t{1} << kPlaceBits);
    struct Keyed {
        std::uint64_t key;
        std::uint32_t place;
    };
    // On large pages, as everything of a whole set's size here: arrays of
    // megabytes touched for the first time fault in page by page, and the
    // faults of small pages cost more than the work on them.
    UtLargeVector<std::uint64_t> words;
    UtLargeVector<Keyed> keyed;
    if (packed)
        words.resize(vertices.size());
    else
        keyed.resize(vertices.size());
    gnRunParallel(
        n, kChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            for (std::size_t i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                const TinVertex* v = vertices[i];
                const auto gx = static_cast<std::uint32_t>((v->x - xmin) * sx);
                const auto gy = static_cast<std::uint32_t>((v->y - ymin) * sy);
                // A mix of the place's bits (splitmix64): its trailing
                // zeros are the round counted back from the last.
                std::uint64_t h = (i + 1) * 0x9E3779B97F4A7C15ull;
                h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
                h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
                h ^= h >> 31;
                const int back = std::min(std::countr_zero(h | (std::uint64_t{1} << (kRounds - 1))), kRounds - 1);
                const std::uint64_t round = static_cast<std::uint64_t>(kRounds - 1 - back);
                const std::uint64_t key = round << 32 | hilbertKey(gx, gy);
                if (packed)
                    words[i] = key << kPlaceBits | i;
                else
                    keyed[i] = {key, static_cast<std::uint32_t>(i)};
            }
            return true;
        },
        {});
    auto radixSort = [](auto& items, auto keyOf, int lowest) {
        constexpr int kBits = 13;
        constexpr std::size_t kBuckets = std::size_t{1} << kBits;
        std::remove_reference_t<decltype(items)> other(items.size());
        std::vector<std::size_t> start(kBuckets);
        for (int shift = lowest; shift < lowest + 39; shift += kBits) {
            std::fill(start.begin(), start.end(), 0);
            for (const auto& k : items) ++start[(keyOf(k) >> shift) & (kBuckets - 1)];
            std::size_t sum = 0;
            for (std::size_t& s : start) sum += std::exchange(s, sum);
            for (const auto& k : items) other[start[(keyOf(k) >> shift) & (kBuckets - 1)]++] = k;
            items.swap(other);
        }
    };
    Vertices order(vertices.size());
    if (packed) {
        radixSort(words, [](std::uint64_t w) { return w; }, kPlaceBits);
        constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
        for (std::size_t i = 0; i < words.size(); ++i) order[i] = vertices[words[i] & kPlaceMask];
    } else {
        radixSort(keyed, [](const Keyed& k) { return k.key; }, 0);
        for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = vertices[keyed[i].place];
    }
    return order;
}

// ---- Progress -----------------------------------------------------------

class Progress {
public:
    Progress(const char* title, long total, long limit, double step)
        : title_(title), total_(total), step_(step), shown_(total > limit) {
        if (shown_) gnProgress(0.0, title_, 0);
    }
    ~Progress() {
        if (shown_) gnProgress(1.0, title_, 2);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // False when the user cancelled.
    bool update(long done) {
        if (!shown_) return true;
        const double f = static_cast<double>(done) / static_cast<double>(total_);
        if (f < next_) return true;
        next_ = f + step_;
        if (!gnProgress(f, title_, 1)) {
            shown_ = false;
            return false;
        }
        return true;
    }

private:
    const char* title_;
    long total_;
    double step_;
    bool shown_;
    double next_ = 0.0;
};

// Empties the triangulation after a cancel or a failure.
void dropTriangles(VertexList* list, TriangleList* triangles) {
    vrClearTriangleLinks(list);
    trFreeTriangleList(triangles);
    gmLastTriangle = nullptr;
    tkRequestRedraw(0);
}

// Vertices a whole-set run leaves out on purpose: duplicates of a corner
// within the tolerance and, with the enclosing triangle method, those whose
// every triangle reached an enclosing vertex. The check at the end of the
// run holds every other vertex to being used.
std::vector<const TinVertex*> leftOut;

// Inserts v into the triangle t that holds it; a duplicate of one of its
// corners is left out. False only when memory ran out.
bool insertOrLeaveOut(VertexList* list, TriangleList* triangles, TinVertex* v, TinTriangle* t) {
    if (tnInsertVertex(list, triangles, v, t, drawList != nullptr)) return true;
    if (outOfMemory) return false;
    for (const TinVertex* c : t->corners)
        if (gmPointsEqual2D(c->x, c->y, v->x, v->y)) {
            leftOut.push_back(v);
            break;
        }
    return true;
}

// ---- Duplicates beside the insertion ------------------------------------

// The plan-only duplicate count of a whole set, run on a thread of its own
// beside the flat-array insertion, which does not depend on it: nothing
// the insertion makes is kept or reported before the count is in, so the
// outcome and the messages are those of counting first. The table is made
// on the calling thread (a shortage is reported there) with room for a
// value a point, so the lookups never grow it and the worker never calls
// the toolkit. The points are taken in their order of insertion: whether
// any has a duplicate does not depend on the order (of two within the
// tolerance, the later one finds the earlier, or the earlier was itself
// found), and along the curve each lookup finds its bucket and chain near
// those of the point before, where the list order sends every lookup to a
// cold part of a table of many megabytes.
class DuplicateScan {
public:
    DuplicateScan() = default;
    DuplicateScan(const DuplicateScan&) = delete;
    DuplicateScan& operator=(const DuplicateScan&) = delete;
    ~DuplicateScan() {
        join();
        std::free(values_);
        if (table_) utFreeHashTable(table_);
    }

    // The table for the list's points within the list's plan extents.
    // False when it could not be made (reported).
    bool prepare(const VertexList* list, std::size_t points, const double lo[2], const double hi[2]) {
        for (int a = 0; a < 2; ++a) {
            lo_[a] = lo[a];
            hi_[a] = hi[a];
        }
        table_ = utHashTableInitWithRoom(list->count, static_cast<int>(points));
        if (!table_) return false;
        values_ = static_cast<Mpoint3*>(utAllocateLarge(sizeof(Mpoint3) * static_cast<std::size_t>(table_->capacity)));
        if (!values_) {
            gnOutOfMemory("etCountDuplicateVertices");
            return false;
        }
        return true;
    }
    bool prepared() const { return values_ != nullptr; }
    bool started() const { return started_; }

    // Counts the points on a thread of their own (here, when no thread can
    // be had); they must stay unchanged until wait().
    void start(const DelaunayArrays::Point* points, std::size_t n) {
        started_ = true;
        try {
            worker_ = std::thread([this, points, n] { count(points, n); });
        } catch (const std::system_error&) {
            count(points, n);
        }
    }
    // The duplicates found, or -1 when a value could not be stored.
    int wait() {
        join();
        return found_;
    }

private:
    void count(const DelaunayArrays::Point* points, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            int found = 0;
            if (utFindOrAddMpoint3(table_, &values_, points[i].x, points[i].y, 1.0, hi_[0] - lo_[0], hi_[1] - lo_[1],
                                   1.0, lo_[0], lo_[1], 1.0, &found) < 0) {
                found_ = -1;
                return;
            }
            if (found) ++found_;
        }
    }
    void join() {
        if (worker_.joinable()) worker_.join();
    }

    HashTable* table_ = nullptr;
    Mpoint3* values_ = nullptr;
    double lo_[2] = {}, hi_[2] = {};
    std::thread worker_;
    bool started_ = false;
    int found_ = 0;
};

// Waits for the scan when the insertion's arrays are about to go.
struct ScanWait {
    DuplicateScan* scan;
    ~ScanWait() {
        if (scan) scan->wait();
    }
};

// ---- Enclosing triangle methods ----------------------------------------

TinVertex* enclosingVertices[3];
TinTriangle* enclosingTriangle = nullptr;
// The enclosing vertices live in a list of their own: made in the list
// being triangulated they would count as new vertices of the TIN, and a new
// vertex outside the scatter modules discards the list's data sets.
VertexList enclosingList;

bool isEnclosing(const TinVertex* v) {
    return v == enclosingVertices[0] || v == enclosingVertices[1] || v == enclosingVertices[2];
}

// The corners of the triangle that holds every vertex, clockwise.
void enclosingCornersOf(double xmin, double xmax, double ymin, double ymax, double corners[3][2]) {
    double dx = xmax - xmin, dy = ymax - ymin;
    if (dx == 0.0) dx = 100.0;
    if (dy == 0.0) dy = 100.0;
    const double x0 = xmin - 0.2 * dx, x1 = xmin + 2.6 * dx;
    const double y0 = ymin - 0.2 * dy, y1 = ymin + 2.6 * dy;
    corners[0][0] = x0;
    corners[0][1] = y1;
    corners[1][0] = x1;
    corners[1][1] = y0;
    corners[2][0] = x0;
    corners[2][1] = y0;
}

void enclosingCorners(const VertexList* list, double corners[3][2]) {
    double xmin = list->first->x, xmax = xmin, ymin = list->first->y, ymax = ymin;
    for (const TinVertex* v = list->first; v; v = v->next) {
        xmin = std::min(xmin, v->x);
        xmax = std::max(xmax, v->x);
        ymin = std::min(ymin, v->y);
        ymax = std::max(ymax, v->y);
    }
    enclosingCornersOf(xmin, xmax, ymin, ymax, corners);
}

bool tniMakeEnclosingTriangle(VertexList* list, TriangleList* triangles) {
    double corners[3][2];
    enclosingCorners(list, corners);
    enclosingVertices[0] = enclosingVertices[1] = enclosingVertices[2] = nullptr;
    enclosingTriangle = nullptr;
    vrInitTempVertexList(&enclosingList);
    for (int k = 0; k < 3; ++k) {
        TinVertex* v = nullptr;
        vrNewVertex(&enclosingList, &v);
        if (!v) return false;
        v->x = corners[k][0];
        v->y = corners[k][1];
        v->z = 0.0;
        enclosingVertices[k] = v;
    }
    enclosingTriangle = newTriangle(triangles, enclosingVertices[0], enclosingVertices[1], enclosingVertices[2]);
    if (!enclosingTriangle) return false;
    trAttachToVertices(enclosingTriangle);
    drawTriangle(enclosingTriangle);
    return true;
}

void deleteEnclosingVertices() {
    for (TinVertex*& v : enclosingVertices)
        if (v) {
            v->triangles = nullptr;
            vrDeleteVertex(&enclosingList, &v);
        }
    enclosingTriangle = nullptr;
}

enum class Outcome { Finished, Cancelled, Failed };

// What the check at the end of a run holds the result of `method` to.
TinCheckOptions finalCheckOptions(int method) {
    TinCheckOptions options;
    options.setAside = leftOut;
    options.convexHull = method != 1;
    return options;
}

Outcome tniInsertAllVertices(VertexList* list, TriangleList* triangles) {
    std::vector<TinVertex*> order;
    order.reserve(static_cast<std::size_t>(list->count));
    for (TinVertex* v = list->first; v; v = v->next)
        if (!isEnclosing(v)) order.push_back(v);
    order = spatialOrder(std::move(order));
    Progress progress("Triangulating...", list->count, 250, 0.05);
    TinTriangle* current = enclosingTriangle;
    long done = 0;
    for (TinVertex* v : order) {
        std::uint8_t failed = 0;
        gmWalkToTriangleContainingPoint(triangles, &current, v->x, v->y, &failed);
        if (failed) {
            tkBeep();
            current = triangles->first;
        } else if (!insertOrLeaveOut(list, triangles, v, current)) {
            return Outcome::Failed;
        }
        if (gnCheckAbort()) return Outcome::Cancelled;
        if (!progress.update(++done)) return Outcome::Cancelled;
    }
    return Outcome::Finished;
}

// The whole set in the order of insertion, and its coordinates after the
// enclosing triangle's corners, as the flat-array insertion takes them.
// The run that inserts it tells what it learnt of its result.
struct WholeSet {
    UtLargeVector<TinVertex*> order;
    UtLargeVector<DelaunayArrays::Point> points;
    double lo[2] = {}, hi[2] = {};  // the plan extents
    // The records were made afresh (no triangle in the list, no vertex
    // with a chain before) from arrays whose every triangle is clockwise:
    // a sound triangulation less the triangles at an enclosing corner (the
    // insertion's own steps keep the arrays one disc over the enclosing
    // triangle; see delaunay_arrays.h).
    bool sound = false;
    // Then: the vertices on its boundary (some more than once), how many
    // triangles it has and how many vertices are in one; the list's last
    // triangle when the list was empty before.
    std::vector<TinVertex*> rim;
    long triangles = 0;
    long used = 0;
    TinTriangle* last = nullptr;
    // Set at the end: the result is known to pass the check.
    bool provenSound = false;
};

// Leaves the set empty when a vertex has a coordinate that is not a number
// (the caller's walk of the list names it). Throws std::bad_alloc.
void prepareWholeSet(const VertexList* list, WholeSet* set) {
    *set = WholeSet();
    set->order.reserve(static_cast<std::size_t>(list->count));
    for (TinVertex* v = list->first; v; v = v->next) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) {
            set->order.clear();
            return;
        }
        set->order.push_back(v);
    }
    set->order = spatialOrder(std::move(set->order));
    const auto n = static_cast<int>(set->order.size());
    set->points.resize(set->order.size() + 3);
    // The records in insertion order lie all over memory: they are read on
    // every core, those some way ahead asked for early.
    gnRunParallel(
        n, 1 << 15, gnThreadCount(),
        [&](int, int begin, int end) {
            constexpr int kAhead = 16;
            for (int i = begin; i < end; ++i) {
                if (i + kAhead < end) __builtin_prefetch(&set->order[static_cast<std::size_t>(i + kAhead)]->x);
                const TinVertex* v = set->order[static_cast<std::size_t>(i)];
                set->points[static_cast<std::size_t>(i) + 3] = {v->x, v->y};
            }
            return true;
        },
        {});
    const DelaunayArrays::Point& first = set->points[3];
    set->lo[0] = set->hi[0] = first.x;
    set->lo[1] = set->hi[1] = first.y;
    for (std::size_t i = 3; i < set->points.size(); ++i) {
        const DelaunayArrays::Point& p = set->points[i];
        set->lo[0] = std::min(set->lo[0], p.x);
        set->hi[0] = std::max(set->hi[0], p.x);
        set->lo[1] = std::min(set->lo[1], p.y);
        set->hi[1] = std::max(set->hi[1], p.y);
    }
    double corners[3][2];
    enclosingCornersOf(set->lo[0], set->hi[0], set->lo[1], set->hi[1], corners);
    for (int k = 0; k < 3; ++k) set->points[static_cast<std::size_t>(k)] = {corners[k][0], corners[k][1]};
}

// The records of the finished arrays, less the triangles at an enclosing
// corner, as making them one at a time in the arrays' order leaves them:
// each the newest of the list so far, and each vertex's chain newest
// first. *learnt gets whether every triangle of the arrays turns
// clockwise and the list and the chains were empty before (sound), the
// vertices on the boundary of what is kept, the counts of its triangles
// and of the vertices in one, and its last record. False when memory ran
// out (reported).
bool makeRecords(const DelaunayArrays& mesh, const UtLargeVector<TinVertex*>& order, TriangleList* triangles,
                 WholeSet* learnt) {
    using Triangle = DelaunayArrays::Triangle;
    const auto& made = mesh.triangles();
    const auto& coords = mesh.points();
    const auto count = static_cast<std::int32_t>(made.size());
    const auto points = static_cast<std::int32_t>(coords.size());
    auto at = [](std::int32_t i) { return static_cast<std::size_t>(i); };
    auto vertexAt = [&](std::int32_t corner) { return order[at(corner - 3)]; };
    auto isKept = [](const Triangle& t) { return t.corner[0] >= 3 && t.corner[1] >= 3 && t.corner[2] >= 3; };
    auto clockwise = [&](const Triangle& t) {
        const DelaunayArrays::Point& a = coords[at(t.corner[0])];
        const DelaunayArrays::Point& b = coords[at(t.corner[1])];
        const DelaunayArrays::Point& c = coords[at(t.corner[2])];
        return gmOrient2D(a.x, a.y, b.x, b.y, c.x, c.y) < 0;
    };
    // One pass in the order of making is all that depends on the order:
    // each kept triangle's source in the arrays, and each of its links'
    // next, the link made before it at the same corner, as a code (3 times
    // the record's place plus the corner, plus 1; 0 for none). Nothing of
    // the records is touched here: they are filled afterwards on every
    // core, each by one thread, and each vertex's chain head after them.
    // A kept triangle's edge is on the boundary when the triangle across it
    // is not kept or there is none (points exactly on the enclosing
    // triangle's sides).
    UtLargeVector<std::int32_t> source;
    UtLargeVector<std::int32_t> nextLink;
    source.reserve(at(count));
    nextLink.reserve(3 * at(count));
    UtLargeVector<std::int32_t> newest(at(points), 0);
    std::vector<std::int32_t> dropped;
    learnt->rim.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const Triangle& t = made[at(i)];
        if (!isKept(t)) {
            dropped.push_back(i);
            continue;
        }
        const auto p = static_cast<std::int32_t>(source.size());
        source.push_back(i);
        for (int k = 0; k < 3; ++k) {
            std::int32_t& head = newest[at(t.corner[k])];
            nextLink.push_back(head);
            head = 3 * p + k + 1;
            if (t.neighbour[k] < 0) {
                learnt->rim.push_back(vertexAt(t.corner[k]));
                learnt->rim.push_back(vertexAt(t.corner[k == 2 ? 0 : k + 1]));
            }
        }
    }
    bool turned = false;
    for (std::int32_t i : dropped) {
        const Triangle& t = made[at(i)];
        if (!clockwise(t)) turned = true;
        for (int k = 0; k < 3; ++k)
            if (t.neighbour[k] >= 0 && isKept(made[at(t.neighbour[k])])) {
                learnt->rim.push_back(vertexAt(t.corner[k]));
                learnt->rim.push_back(vertexAt(t.corner[k == 2 ? 0 : k + 1]));
            }
    }
    const auto kept = static_cast<std::int32_t>(source.size());
    UtLargeVector<TinTriangle*> records;
    if (!triTakeTriangleRecords(at(kept), &records)) return false;
    auto link = [&](std::int32_t code) {
        if (code == 0) return static_cast<TriangleCornerLink*>(nullptr);
        const std::int32_t c = code - 1;
        return &records[at(c / 3)]->cornerLinks[c % 3];
    };
    TinTriangle* const earlier = triangles->first;
    const std::int32_t base = triangles->count;
    constexpr int kChunk = 1 << 14;
    std::atomic<bool> anyTurned{turned};
    const GnParallelResult filled = gnRunParallel(
        kept, kChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            bool turnedHere = false;
            for (std::int32_t p = begin; p < end; ++p) {
                if (p + 8 < end) __builtin_prefetch(records[at(p + 8)], 1);
                const Triangle& t = made[at(source[at(p)])];
                turnedHere = turnedHere || !clockwise(t);
                TinTriangle* r = records[at(p)];
                r->next = p > 0 ? records[at(p - 1)] : earlier;
                for (int k = 0; k < 3; ++k) {
                    r->corners[k] = vertexAt(t.corner[k]);
                    r->cornerLinks[k].triangle = r;
                    r->cornerLinks[k].next = link(nextLink[3 * at(p) + at(k)]);
                }
                r->id = base + p + 1;
                r->workMark = 0;
                r->visible = 1;
                r->circumX = r->circumY = r->circumRadiusSquared = 0.0;
            }
            if (turnedHere) anyTurned.store(true, std::memory_order_relaxed);
            return true;
        },
        {});
    // The vertex records lie all over memory: each is written once, on
    // every core.
    std::atomic<bool> hadChains{false};
    std::atomic<long> used{0};
    const GnParallelResult chained = gnRunParallel(
        points - 3, kChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            long inOne = 0;
            bool chainsHere = false;
            for (std::int32_t q = begin + 3; q < end + 3; ++q) {
                if (q + 16 < end + 3) __builtin_prefetch(&vertexAt(q + 16)->triangles, 1);
                TinVertex* v = vertexAt(q);
                chainsHere = chainsHere || v->triangles;
                TriangleCornerLink* newestLink = link(newest[at(q)]);
                if (!newestLink) continue;  // left out
                ++inOne;
                // A chain the vertex had goes after its oldest new link.
                if (v->triangles) {
                    TriangleCornerLink* oldest = newestLink;
                    while (oldest->next) oldest = oldest->next;
                    oldest->next = v->triangles;
                }
                v->triangles = newestLink;
            }
            used.fetch_add(inOne, std::memory_order_relaxed);
            if (chainsHere) hadChains.store(true, std::memory_order_relaxed);
            return true;
        },
        {});
    // Every record is filled and linked: the list takes them.
    if (kept > 0) {
        triangles->first = records.back();
        triangles->count = base + kept;
    }
    if (filled != GnParallelResult::done || chained != GnParallelResult::done) throw std::bad_alloc();
    learnt->triangles = kept;
    learnt->used = used.load(std::memory_order_relaxed);
    learnt->sound = !anyTurned.load(std::memory_order_relaxed) && !earlier && !hadChains.load(std::memory_order_relaxed);
    learnt->last = kept > 0 && !earlier ? records.front() : nullptr;
    return true;
}

// The same insertions without the live drawing: the whole set goes into
// flat arrays in the same order with the same enclosing triangle, and the
// records are made once from the result, less the triangles that touch an
// enclosing corner. The triangles are those the record-based insertion
// followed by tniRemoveEnclosingTriangles leaves. The set is prepared here
// unless the caller did it.
Outcome tniInsertAllVerticesAtOnce(VertexList* list, TriangleList* triangles, WholeSet* set, DuplicateScan* scan) {
    try {
        if (set->points.empty()) prepareWholeSet(list, set);
        const UtLargeVector<TinVertex*> order = std::move(set->order);
        DelaunayArrays mesh(std::move(set->points));
        // The duplicates are counted beside the insertion, over the same
        // coordinates, and waited for before the arrays go.
        ScanWait waitForScan{nullptr};
        if (scan && scan->prepared()) {
            scan->start(mesh.points().data() + 3, mesh.points().size() - 3);
            waitForScan.scan = scan;
        }
        Progress progress("Triangulating...", list->count + 3, 250, 0.05);
        const auto n = static_cast<std::int32_t>(order.size());
        for (std::int32_t i = 0; i < n; ++i) {
            if (mesh.insert(i + 3) >= 0) leftOut.push_back(order[static_cast<std::size_t>(i)]);
            // Escape is looked at on the first insertion and every 256th.
            if ((i & 255) == 0 && gnCheckAbort()) return Outcome::Cancelled;
            if (!progress.update(i + 1)) return Outcome::Cancelled;
        }
        if (waitForScan.scan && waitForScan.scan->wait() != 0) return Outcome::Failed;  // the caller tells why
        if (!makeRecords(mesh, order, triangles, set)) return Outcome::Failed;
        if (static_cast<long>(order.size()) != list->count) set->sound = false;
    } catch (const std::bad_alloc&) {
        if (scan && scan->started() && scan->wait() != 0) return Outcome::Failed;
        gnOutOfMemory("tnTriangulate");
        return Outcome::Failed;
    }
    return Outcome::Finished;
}

void tniRemoveEnclosingTriangles(TriangleList* triangles) {
    for (TinTriangle* t = triangles->first; t; t = t->next)
        t->workMark = isEnclosing(t->corners[0]) || isEnclosing(t->corners[1]) || isEnclosing(t->corners[2]);
    TinTriangle** at = &triangles->first;
    while (*at) {
        TinTriangle* t = *at;
        if (!t->workMark) {
            at = &t->next;
            continue;
        }
        eraseTriangle(t);
        trDetachFromVertices(t);
        *at = t->next;
        --triangles->count;
        triFreeTriangle(t);
    }
    if (drawList) {
        for (const TinTriangle* t = triangles->first; t; t = t->next)
            for (int k = 0; k < 3; ++k)
                if (!trGetAdjacentTriangle(t, k)) {
                    drawTriangle(t);
                    drawTriangleVertices(t);
                    break;
                }
    }
}

// The hull edges of the triangulation that holds `start`, in order, as the
// chain of their start vertices; empty when the walk cannot go round.
std::vector<TinVertex*> boundaryFrom(TinVertex* start, long limit) {
    std::vector<TinVertex*> ring;
    TinTriangle* t = start->triangles->triangle;
    // Turn round the start vertex until the edge that starts at it is a
    // hull edge.
    for (long turns = 0;; ++turns) {
        TinTriangle* next = trGetNeighborAfterVertex(t, start);
        if (!next) break;
        if (turns > limit) return ring;
        t = next;
    }
    int k = trGetVertexIndex(t, start);
    TinTriangle* t0 = t;
    const int k0 = k;
    do {
        ring.push_back(t->corners[k]);
        if (!gmGetNextBoundaryEdge(&t, &k) || static_cast<long>(ring.size()) > limit) {
            ring.clear();
            return ring;
        }
    } while (t != t0 || k != k0);
    return ring;
}

// q inside the clockwise triangle a, b, c or on its boundary.
bool insideOrOn(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* q) {
    return turn(a, b, q) <= 0 && turn(b, c, q) <= 0 && turn(c, a, q) <= 0;
}

// The places of a ring's vertices by cell of a grid over its extents, about
// one a cell: the fill asks for the vertices in an ear's bounding box,
// where going round the whole ring for each ear made the fill of a long
// boundary (thousands of points along two near-straight lines) cost the
// square of its length.
class RingGrid {
public:
    explicit RingGrid(const std::vector<TinVertex*>& ring) {
        x0_ = x1_ = ring[0]->x;
        y0_ = y1_ = ring[0]->y;
        for (const TinVertex* v : ring) {
            x0_ = std::min(x0_, v->x);
            x1_ = std::max(x1_, v->x);
            y0_ = std::min(y0_, v->y);
            y1_ = std::max(y1_, v->y);
        }
        // Square cells as far as the extents allow, as many as vertices.
        const double m = static_cast<double>(ring.size());
        const double w = x1_ - x0_, h = y1_ - y0_;
        double nx = 1.0, ny = 1.0;
        if (w > 0.0 && h > 0.0) {
            const double side = std::sqrt(w * h / m);
            nx = std::clamp(std::ceil(w / side), 1.0, m);
            ny = std::clamp(std::ceil(h / side), 1.0, m);
        } else if (w > 0.0) {
            nx = m;
        } else if (h > 0.0) {
            ny = m;
        }
        nx_ = static_cast<std::size_t>(nx);
        ny_ = static_cast<std::size_t>(ny);
        sx_ = w > 0.0 ? static_cast<double>(nx_) / w : 0.0;
        sy_ = h > 0.0 ? static_cast<double>(ny_) / h : 0.0;
        start_.assign(nx_ * ny_ + 1, 0);
        for (const TinVertex* v : ring) ++start_[cell(v->x, v->y) + 1];
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        places_.resize(ring.size());
        std::vector<std::size_t> at(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < ring.size(); ++i) places_[at[cell(ring[i]->x, ring[i]->y)]++] = i;
    }
    // Whether test(place) holds for a vertex whose cell meets the box.
    template <typename Test>
    bool any(double x0, double x1, double y0, double y1, Test test) const {
        const std::size_t i0 = column(x0), i1 = column(x1), j0 = row(y0), j1 = row(y1);
        for (std::size_t j = j0; j <= j1; ++j)
            for (std::size_t i = i0; i <= i1; ++i) {
                const std::size_t c = j * nx_ + i;
                for (std::size_t k = start_[c]; k < start_[c + 1]; ++k)
                    if (test(places_[k])) return true;
            }
        return false;
    }

private:
    // Monotone in the coordinate, so a box's cells hold every vertex in it.
    static std::size_t index(double c, double origin, double scale, std::size_t n) {
        const double q = (c - origin) * scale;
        if (!(q > 0.0)) return 0;
        return std::min(static_cast<std::size_t>(std::min(q, static_cast<double>(n - 1))), n - 1);
    }
    std::size_t column(double x) const { return index(x, x0_, sx_, nx_); }
    std::size_t row(double y) const { return index(y, y0_, sy_, ny_); }
    std::size_t cell(double x, double y) const { return row(y) * nx_ + column(x); }

    double x0_, x1_, y0_, y1_, sx_, sy_;
    std::size_t nx_, ny_;
    std::vector<std::size_t> start_, places_;
};

// The triangles made appended to the list, after `last` when it is known
// to be the list's last: a million triangles' list is long to walk.
void appendMade(TriangleList* triangles, TinTriangle* last, TriangleList* made) {
    if (!last || !made->first) {
        trAppendTriangleList(triangles, made);
        return;
    }
    last->next = made->first;
    triangles->count += made->count;
    made->first = nullptr;
    made->count = 0;
}

// The boundary from `start`, its lowest vertex, filled out to the convex
// hull; `last` is the list's last triangle if known (null otherwise).
void tniFillConvexHull(TriangleList* triangles, TinVertex* start, TinTriangle* last) {
    if (!start) return;
    std::vector<TinVertex*> ring = boundaryFrom(start, 2L * triangles->count + 3);
    if (ring.size() < 3) return;
    // The boundary as a cycle; prev[i] is the vertex before i.
    const std::size_t m = ring.size();
    std::vector<std::size_t> prev(m), next(m);
    for (std::size_t i = 0; i < m; ++i) {
        prev[i] = (i + m - 1) % m;
        next[i] = (i + 1) % m;
    }
    std::vector<char> gone(m, 0);
    const RingGrid grid(ring);
    TriangleList made;
    trInitTriangleList(&made);
    bool added = true;
    std::size_t alive = m;
    while (added && alive > 3) {
        added = false;
        std::size_t a = 0;  // the start vertex
        std::size_t b = prev[a], c = prev[b];
        for (std::size_t guard = 0; guard < 4 * m && alive > 3; ++guard) {
            if (tniIsStrictlyCounterClockwise(ring[c], ring[b], ring[a])) {
                // A pocket that holds another boundary vertex would overlap
                // the triangulation: it is left as it is.
                const TinVertex *pa = ring[a], *pb = ring[b], *pc = ring[c];
                const double x0 = std::min({pa->x, pb->x, pc->x}), x1 = std::max({pa->x, pb->x, pc->x});
                const double y0 = std::min({pa->y, pb->y, pc->y}), y1 = std::max({pa->y, pb->y, pc->y});
                const bool clear = !grid.any(x0, x1, y0, y1, [&](std::size_t q) {
                    if (q == a || q == b || q == c || gone[q]) return false;
                    const TinVertex* v = ring[q];
                    if (v->x < x0 || v->x > x1 || v->y < y0 || v->y > y1) return false;
                    return insideOrOn(pa, pb, pc, v);
                });
                if (clear) {
                    TinTriangle* t = newTriangle(&made, ring[a], ring[b], ring[c]);
                    if (!t) {
                        appendMade(triangles, last, &made);
                        return;
                    }
                    trAttachToVertices(t);
                    drawTriangle(t);
                    gone[b] = 1;
                    next[c] = a;
                    prev[a] = c;
                    --alive;
                    added = true;
                    b = c;
                    c = prev[c];
                    continue;
                }
            }
            a = b;
            b = c;
            c = prev[c];
            if (a == 0) break;
        }
    }
    tniSwapAllEdges(made.first, drawList != nullptr);
    appendMade(triangles, last, &made);
}

// ---- Convex hull method -------------------------------------------------

// The convex hull of the points by exact turns, clockwise, with every point
// on it (collinear points on a hull edge too): the monotone chain over the
// points sorted by x, then y, keeping straight runs. Points not all on one
// line are assumed.
std::vector<TinVertex*> tniHullOf(std::vector<TinVertex*> points) {
    std::sort(points.begin(), points.end(), lower);
    const std::size_t n = points.size();
    if (n < 3) return {};
    std::vector<TinVertex*> h(2 * n);
    std::size_t k = 0;
    // Counter-clockwise: the lower chain left to right, then the upper
    // chain back. A straight run doubling back on itself at either end is
    // undone by the first point off its line.
    for (std::size_t i = 0; i < n; ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], points[i]) < 0) --k;
        h[k++] = points[i];
    }
    for (std::size_t i = n - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(h[k - 2], h[k - 1], points[i - 1]) < 0) --k;
        h[k++] = points[i - 1];
    }
    h.resize(k - 1);  // the first point again closes the loop
    std::reverse(h.begin(), h.end());
    return h;
}

// The hull clockwise from the lowest vertex (the first of the list with the
// smallest y), and the other vertices in list order.
void tniSplitHullAndInterior(const VertexList* list, std::vector<TinVertex*>* hull,
                             std::vector<TinVertex*>* interior) {
    std::vector<TinVertex*> all;
    all.reserve(static_cast<std::size_t>(std::max(list->count, 0)));
    TinVertex* lo = list->first;
    for (TinVertex* v = list->first; v; v = v->next) {
        all.push_back(v);
        if (v->y < lo->y) lo = v;
    }
    *hull = tniHullOf(all);
    auto at = std::find(hull->begin(), hull->end(), lo);
    if (at != hull->end()) std::rotate(hull->begin(), at, hull->end());
    std::vector<TinVertex*> members = *hull;
    std::sort(members.begin(), members.end());
    interior->clear();
    for (TinVertex* v : all)
        if (!std::binary_search(members.begin(), members.end(), v)) interior->push_back(v);
}

// The Delaunay triangulation of the convex hull polygon, by the randomized
// convex-polygon method: its corners are taken off the polygon in a
// shuffled order (a fixed one, so runs repeat) and put back in reverse,
// each as one triangle on the edge that closed the gap, with the swaps that
// follow; expected linear time whatever the shape. Points on a hull edge between two corners then
// split that edge. True when a triangle could not be made.
bool tniTriangulateHull(const std::vector<TinVertex*>& hull, VertexList* list, TriangleList* triangles) {
    const std::size_t h = hull.size();
    std::vector<std::size_t> cornerAt;
    for (std::size_t i = 0; i < h; ++i)
        if (turn(hull[(i + h - 1) % h], hull[i], hull[(i + 1) % h]) != 0) cornerAt.push_back(i);
    const std::size_t m = cornerAt.size();
    if (m < 3) return true;
    auto corner = [&](std::size_t j) { return hull[cornerAt[j]]; };
    std::vector<std::size_t> next(m), prev(m), order(m);
    for (std::size_t j = 0; j < m; ++j) {
        next[j] = (j + 1) % m;
        prev[j] = (j + m - 1) % m;
        order[j] = j;
    }
    std::uint64_t state = 0x9E3779B97F4A7C15ull ^ m;
    for (std::size_t j = m - 1; j > 0; --j) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(order[j], order[static_cast<std::size_t>((state >> 33) % (j + 1))]);
    }
    struct Removal {
        std::size_t corner, before, after;
    };
    std::vector<Removal> removed;
    removed.reserve(m - 3);
    for (std::size_t i = 0; i + 3 < m; ++i) {
        const std::size_t c = order[i];
        removed.push_back({c, prev[c], next[c]});
        next[prev[c]] = next[c];
        prev[next[c]] = prev[c];
    }
    Progress progress("Triangulating convex hull...", static_cast<long>(h), 250, 0.01);
    const std::size_t first = order[m - 1];
    TinTriangle* t = newTriangle(triangles, corner(first), corner(next[first]), corner(next[next[first]]));
    if (!t) return true;
    trAttachToVertices(t);
    drawTriangle(t);
    long done = 3;
    for (auto r = removed.rbegin(); r != removed.rend(); ++r) {
        TinTriangle* u = newTriangle(triangles, corner(r->before), corner(r->corner), corner(r->after));
        if (!u) return true;
        trAttachToVertices(u);
        drawTriangle(u);
        swapOpposite(u, corner(r->corner));
        progress.update(++done);
    }
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t to = cornerAt[(j + 1) % m];
        TinVertex* start = hull[cornerAt[j]];
        for (std::size_t i = (cornerAt[j] + 1) % h; i != to; i = (i + 1) % h) {
            TinTriangle* holder = trFindTriangleWithEdge(start, hull[to]);
            if (!holder) continue;  // the end-of-run check names the vertex left out
            const std::size_t before = leftOut.size();
            if (!insertOrLeaveOut(list, triangles, hull[i], holder)) return true;
            if (leftOut.size() == before) start = hull[i];
            progress.update(++done);
        }
    }
    if (drawList)
        for (const TinVertex* v : hull) drawVertex(v);
    tniSwapAllEdges(triangles->first, drawList != nullptr);
    return false;
}

bool tniTriangulateByConvexHull(VertexList* list, TriangleList* triangles) {
    std::vector<TinVertex*> hullOrder, interiorOrder;
    tniSplitHullAndInterior(list, &hullOrder, &interiorOrder);
    // The list ends as the interior in reverse order of insertion, then the hull.
    auto finishOrder = [&](const std::vector<TinVertex*>& inserted) {
        std::vector<TinVertex*> order(inserted.rbegin(), inserted.rend());
        order.insert(order.end(), hullOrder.begin(), hullOrder.end());
        tnRelinkVertices(list, order);
    };
    const std::vector<TinVertex*> order = spatialOrder(interiorOrder);
    if (tniTriangulateHull(hullOrder, list, triangles)) {
        finishOrder(interiorOrder);
        dropTriangles(list, triangles);
        return true;
    }
    Outcome outcome = Outcome::Finished;
    {
        Progress progress("Triangulating interior points...", static_cast<long>(order.size()), 250, 0.01);
        TinTriangle* current = triangles->first;
        long done = 0;
        for (TinVertex* v : order) {
            std::uint8_t failed = 0;
            gmWalkToTriangleContainingPoint(triangles, &current, v->x, v->y, &failed);
            if (failed) {
                current = triangles->first;
            } else if (!insertOrLeaveOut(list, triangles, v, current)) {
                outcome = Outcome::Failed;
                break;
            }
            if (gnCheckAbort() || !progress.update(++done)) {
                outcome = Outcome::Cancelled;
                break;
            }
        }
    }
    finishOrder(order);
    if (outcome != Outcome::Finished) {
        dropTriangles(list, triangles);
        return true;
    }
    return false;
}

// What the removal of the enclosing triangles left: the vertices without a
// triangle, and the lowest vertex that has one (smaller x on equal y),
// where the fill to the hull starts (the lowest vertex of all may have
// lost every triangle with the enclosing ones). One walk of the list finds
// both: on a large set each walk costs as much as the fill itself.
struct LeftByRemoval {
    std::vector<TinVertex*> bereft;
    TinVertex* lowest = nullptr;
};

LeftByRemoval surveyAfterRemoval(const VertexList* list) {
    LeftByRemoval out;
    for (TinVertex* v = list->first; v; v = v->next) {
        if (!v->triangles) {
            if (!isEnclosing(v) && std::find(leftOut.begin(), leftOut.end(), v) == leftOut.end())
                out.bereft.push_back(v);
            continue;
        }
        TinVertex*& start = out.lowest;
        if (!start || v->y < start->y - gmTolerance || (std::fabs(v->y - start->y) < gmTolerance && v->x < start->x))
            start = v;
    }
    return out;
}

// Puts vertices the fill did not reach into the triangle that holds them
// (on its edge, as a rule: they lie on the hull). Those beyond every
// triangle stay out for the check to find.
bool insertLeftBehind(VertexList* list, TriangleList* triangles, const std::vector<TinVertex*>& vertices) {
    TinTriangle* current = triangles->first;
    for (TinVertex* v : vertices) {
        std::uint8_t failed = 0;
        gmWalkToTriangleContainingPoint(triangles, &current, v->x, v->y, &failed);
        if (failed) {
            current = triangles->first;
            continue;
        }
        if (!insertOrLeaveOut(list, triangles, v, current)) return false;
    }
    return true;
}

bool tniTriangulateByEnclosingTriangle(VertexList* list, TriangleList* triangles, int method, WholeSet* set,
                                       DuplicateScan* scan) {
    if (list->count == 3) {
        TinVertex* a = list->first;
        TinVertex* b = a->next;
        TinVertex* c = b->next;
        const int t3 = turn(a, b, c);
        if (t3 == 0 || nearlyCollinear(a, b, c)) {
            gnMessage(mkStop, "Cannot Triangulate.  Only 3 exist and they are colinear. Aborting!!!");
            return true;
        }
        TinTriangle* t = t3 > 0 ? newTriangle(triangles, a, c, b) : newTriangle(triangles, a, b, c);
        if (!t) return true;
        trAttachToVertices(t);
        drawTriangle(t);
        return false;
    }
    Outcome outcome = Outcome::Failed;
    if (!drawList) {
        enclosingVertices[0] = enclosingVertices[1] = enclosingVertices[2] = nullptr;
        outcome = tniInsertAllVerticesAtOnce(list, triangles, set, scan);
        if (outcome != Outcome::Finished) {
            dropTriangles(list, triangles);
            return true;
        }
    } else {
        if (tniMakeEnclosingTriangle(list, triangles)) outcome = tniInsertAllVertices(list, triangles);
        if (outcome != Outcome::Finished) {
            dropTriangles(list, triangles);
            deleteEnclosingVertices();
            return true;
        }
        tniRemoveEnclosingTriangles(triangles);
        if (tnDrawHooks.eraseTrianglesAtVertex)
            for (const TinVertex* v : enclosingVertices) tnDrawHooks.eraseTrianglesAtVertex(v);
    }
    const LeftByRemoval left = surveyAfterRemoval(list);
    const std::vector<TinVertex*>& bereft = left.bereft;
    deleteEnclosingVertices();
    if (method != 2) {
        // Without the fill, losing every triangle to the enclosing triangle
        // is what the method does near a hull of long thin triangles.
        leftOut.insert(leftOut.end(), bereft.begin(), bereft.end());
        set->provenSound = set->sound;
        return false;
    }
    // After a sound start only what the fill and the vertices it left
    // behind change needs checking again: the fans they touch, and those on
    // the boundary they start from.
    FanLog changes;
    struct CloseLog {
        ~CloseLog() { fanLog = nullptr; }
    } closeLog;
    if (set->sound) {
        fanLog = &changes;
        for (const TinVertex* v : set->rim) noteFan(v);
        for (const TinVertex* v : bereft) noteFan(v);
    }
    if (triangles->count > 1) tniFillConvexHull(triangles, left.lowest, set->last);
    if (!insertLeftBehind(list, triangles, bereft)) {
        dropTriangles(list, triangles);
        return true;
    }
    fanLog = nullptr;
    if (set->sound && !outOfMemory) {
        TinCheckNear near;
        near.vertices = changes.vertices();
        near.trianglesElsewhere = set->triangles - static_cast<long>(changes.trianglesBefore());
        near.usedElsewhere = set->used - changes.usedBefore();
        set->provenSound = tnCheckTriangulationNear(triangles, finalCheckOptions(method), near);
    }
    return false;
}

// The triangulation of the convex hull by the hull method, the list kept in
// its order as the enclosing methods keep it: where the fill stopped short
// of the hull (a pocket it must not close, a second piece of triangles).
bool tniCoverHullInstead(VertexList* list, TriangleList* triangles) {
    std::vector<TinVertex*> order;
    for (TinVertex* v = list->first; v; v = v->next) order.push_back(v);
    dropTriangles(list, triangles);
    leftOut.clear();
    const bool failed = tniTriangulateByConvexHull(list, triangles);
    tnRelinkVertices(list, order);
    return failed;
}

// Whether the whole set surely does not lie on one line by the test of
// allCollinear, from a few of its points: that test keeps every point
// within the tolerance of a line through the first vertex and one at most
// the extents' diagonal G away, so any three points span a triangle of at
// most twice the tolerance times G (doubled: four times). A sample whose
// doubled area is well beyond that, with room for the rounding of the
// test and of the sample's own arithmetic, answers without the walk.
bool surelyNotCollinear(const WholeSet& set) {
    const std::size_t n = set.points.size() >= 3 ? set.points.size() - 3 : 0;
    if (n < 3) return false;
    const double width = set.hi[0] - set.lo[0], height = set.hi[1] - set.lo[1];
    const double diagonal = std::hypot(width, height);
    const double magnitude = std::max(std::max(std::fabs(set.lo[0]), std::fabs(set.hi[0])),
                                      std::max(std::fabs(set.lo[1]), std::fabs(set.hi[1])));
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    const double bound = 16.0 * std::max(gmTolerance, 0.0) * std::max(diagonal, gmTolerance) +
                         64.0 * kEps * (magnitude + diagonal) * (magnitude + diagonal);
    // Points spread along the insertion order (a space-filling curve), so
    // a lattice's rows or a line's runs do not make every sample collinear.
    constexpr int kSamples = 8;
    DelaunayArrays::Point sample[kSamples];
    for (int i = 0; i < kSamples; ++i)
        sample[i] = set.points[3 + (n - 1) * static_cast<std::size_t>(i) / (kSamples - 1)];
    for (int i = 0; i < kSamples; ++i)
        for (int j = i + 1; j < kSamples; ++j)
            for (int k = j + 1; k < kSamples; ++k) {
                const double ux = sample[j].x - sample[i].x, uy = sample[j].y - sample[i].y;
                const double vx = sample[k].x - sample[i].x, vy = sample[k].y - sample[i].y;
                if (std::fabs(ux * vy - uy * vx) > bound) return true;
            }
    return false;
}

// All vertices on one line within the tolerance.
bool allCollinear(const VertexList* list) {
    const TinVertex* a = list->first;
    const TinVertex* b = nullptr;
    double far = -1.0;
    for (const TinVertex* v = a->next; v; v = v->next) {
        const double d = planDistance(a, v);
        if (d > far) {
            far = d;
            b = v;
        }
    }
    if (!b) return true;
    for (const TinVertex* v = list->first; v; v = v->next)
        if (!gmPointOnVertexLine2D(a, b, v->x, v->y)) return false;
    return true;
}

}  // namespace

void tnAddVertexOutsideHull(VertexList* vertices, TriangleList* triangles, TinVertex* p, int draw) {
    gnBusyCursor(1);
    const VertexList* saved = drawList;
    drawList = draw ? vertices : nullptr;
    if (triangles->first) {
        TinTriangle* t = nullptr;
        int k = -1;
        gmFindNearestBoundaryEdge(triangles, p->x, p->y, &t, &k);
        if (t && k >= 0) {
            // Forwards to the last hull edge that p sees...
            TinTriangle* const t0 = t;
            const int k0 = k;
            const long limit = 3L * triangles->count + 3;
            for (long steps = 0; steps < limit; ++steps) {
                if (!gmGetNextBoundaryEdge(&t, &k)) break;
                if (t == t0 && k == k0) break;
                const TinVertex* q = t->corners[k];
                const TinVertex* r = t->corners[trNextIndex(k)];
                if (tniIsCounterClockwiseOrFurther(r, q, p)) break;
            }
            gmGetPreviousBoundaryEdge(&t, &k);
            // ...then backwards, joining p to each edge it sees.
            TriangleList made;
            trInitTriangleList(&made);
            for (long steps = 0; steps < limit; ++steps) {
                TinVertex* s = t->corners[k];
                TinVertex* r = t->corners[trNextIndex(k)];
                if (tniIsCounterClockwiseOrFurther(p, r, s)) break;
                TinTriangle* before = t;
                int kb = k;
                const bool more = gmGetPreviousBoundaryEdge(&before, &kb);
                TinTriangle* u = newTriangle(&made, p, r, s);
                if (!u) break;
                trAttachToVertices(u);
                drawTriangle(u);
                if (!more || (before == t && kb == k)) break;
                t = before;
                k = kb;
            }
            for (TinTriangle* u = made.first; u; u = u->next)
                for (int e = 0; e < 3; ++e) swapOpposite(u, u->corners[trPrevIndex(e)]);
            trAppendTriangleList(triangles, &made);
        }
    } else if (vertices->count == 3) {
        TinVertex* a = vertices->first;
        TinVertex* b = a->next;
        TinVertex* c = b->next;
        if (!collinear(a, b, c)) {
            TinTriangle* t = newTriangle(triangles, a, b, c);
            if (t) {
                if (turn(a, b, c) > 0) std::swap(t->corners[0], t->corners[1]);
                trAttachToVertices(t);
                if (tinDisplay.triangles.display && tnDrawHooks.drawTriangle) tnDrawHooks.drawTriangle(t);
                if (tinDisplay.displayVertices) drawTriangleVertices(t);
            }
        }
    }
    drawList = saved;
    gnBusyCursor(0);
}

bool tnTriangulatePolygon(VertexList* ring, TriangleList* triangles, int draw) {
    if (ring->count < 3) return true;
    const VertexList* saved = drawList;
    drawList = draw ? ring : nullptr;
    // The ring in order; clipped corners leave it.
    std::vector<TinVertex*> cycle;
    for (TinVertex* v = ring->first; v; v = v->next) cycle.push_back(v);
    std::vector<TinVertex*> clipped;
    std::size_t head = 0;  // index into `cycle` of the ring's first vertex
    std::vector<std::size_t> next(cycle.size()), prev(cycle.size());
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        next[i] = (i + 1) % cycle.size();
        prev[i] = (i + cycle.size() - 1) % cycle.size();
    }
    std::size_t alive = cycle.size();
    std::size_t v = head;
    std::size_t misses = 0;  // corners looked at since the last ear
    bool complete = true;
    while (alive > 2) {
        const std::size_t w = next[v], u = next[w];
        TinVertex *V = cycle[v], *W = cycle[w], *U = cycle[u];
        // An ear turns clockwise (a flat corner is no ear) and holds no
        // other ring vertex.
        bool ear = clockwise(V, W, U);
        if (ear && alive >= 4)
            for (std::size_t q = next[u]; q != v && ear; q = next[q])
                if (insideOrOn(V, W, U, cycle[q])) ear = false;
        if (ear) {
            TinTriangle* t = newTriangle(triangles, V, W, U);
            if (!t) {
                complete = false;
                break;
            }
            trAttachToVertices(t);
            drawTriangle(t);
            next[v] = u;
            prev[u] = v;
            if (w == head) head = u;
            clipped.push_back(W);
            --alive;
            misses = 0;
            continue;
        }
        // A whole turn without an ear: the rest is flat or not a simple
        // ring. Stop rather than go round for ever.
        if (++misses > alive) {
            complete = false;
            break;
        }
        v = next[v];
    }
    // The list again: the ring from its first vertex, then the clipped
    // vertices, the last clipped first.
    std::vector<TinVertex*> order;
    for (std::size_t i = 0, at = head; i < alive; ++i, at = next[at]) order.push_back(cycle[at]);
    order.insert(order.end(), clipped.rbegin(), clipped.rend());
    tnRelinkVertices(ring, order);
    drawList = saved;
    return complete;
}

int etCountDuplicateVertices(const VertexList* vertices, int planOnly) {
    if (!vertices->first) {
        gnMessage(mkWarning, "No vertices to check.");
        return -1;
    }
    if (vertices->count == 1) {
        gnMessage(mkWarning, "There is only one vertex in list.");
        return -1;
    }
    gnBusyCursor(1);
    double lo[3] = {vertices->first->x, vertices->first->y, vertices->first->z};
    double hi[3] = {lo[0], lo[1], lo[2]};
    for (const TinVertex* v = vertices->first; v; v = v->next) {
        const double p[3] = {v->x, v->y, v->z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    double rangeZ = hi[2] - lo[2];
    if (planOnly) {
        lo[2] = 1.0;
        rangeZ = 1.0;
    }
    int count = -1;
    HashTable* table = utHashTableInit(vertices->count);
    Mpoint3* values = table ? static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * table->capacity)) : nullptr;
    if (table && !values) gnOutOfMemory("etCountDuplicateVertices");
    if (values) {
        count = 0;
        auto lookUp = [&](double x, double y, double z) {
            int found = 0;
            const int index = utFindOrAddMpoint3(table, &values, x, y, z, hi[0] - lo[0], hi[1] - lo[1], rangeZ,
                                                 lo[0], lo[1], lo[2], &found);
            if (found) ++count;
            return index >= 0;
        };
        bool stored = true;
        for (const TinVertex* v = vertices->first; v && stored; v = v->next)
            stored = lookUp(v->x, v->y, planOnly ? 1.0 : v->z);
        if (!stored) count = -1;
    }
    std::free(values);
    if (table) utFreeHashTable(table);
    gnBusyCursor(0);
    return count;
}

bool tnTriangulate(VertexList* vertices, TriangleList* triangles) {
    const std::uint8_t savedProgress = tinOptions.displayTriangulationProgress;
    if (ModuleCode == 8 || ModuleCode == 11) tinOptions.displayTriangulationProgress = 0;
    struct Restore {
        std::uint8_t value;
        ~Restore() { tinOptions.displayTriangulationProgress = value; }
    } restore{savedProgress};

    const int method = tinOptions.triangulationMethod;
    const bool enclosing = method == 1 || method == 2;
    // The flat-array insertion's order and coordinates serve the duplicate
    // count too. Its walk of the list also tells that every coordinate is a
    // number; without it the list is walked for that alone.
    WholeSet wholeSet;
    if (enclosing && !tinOptions.displayTriangulationProgress && vertices->count > 3) {
        try {
            prepareWholeSet(vertices, &wholeSet);
        } catch (const std::bad_alloc&) {
            wholeSet = WholeSet();  // the count walks the list; the insertion reports the shortage
        }
    }
    if (wholeSet.points.empty()) {
        for (const TinVertex* v = vertices->first; v; v = v->next) {
            if (!std::isfinite(v->x) || !std::isfinite(v->y)) {
                gnMessage(mkStop, gnFormatText("Cannot triangulate: vertex %d has a coordinate that is not a number.",
                                               static_cast<int>(v->id))
                                      .c_str());
                return true;
            }
        }
    }
    // With the whole set prepared the duplicates are counted beside its
    // insertion; the answer is in before anything is kept or reported.
    DuplicateScan scan;
    auto refused = [&](int duplicates) {
        if (duplicates >= 1) {
            gnMessage(mkInformation, "Please remove duplicate vertices.");
            return true;
        }
        return duplicates < 0 && vertices->count >= 2;  // the count itself failed
    };
    if (!wholeSet.points.empty()) {
        if (!scan.prepare(vertices, wholeSet.points.size() - 3, wholeSet.lo, wholeSet.hi)) return true;
    } else if (refused(etCountDuplicateVertices(vertices, 1))) {
        return true;
    }
    if (vertices->count <= 2) return false;

    if (!(enclosing && vertices->count == 3) && !surelyNotCollinear(wholeSet) && allCollinear(vertices)) {
        if (scan.prepared()) {
            scan.start(wholeSet.points.data() + 3, wholeSet.points.size() - 3);
            if (refused(scan.wait())) return true;
        }
        gnMessage(mkStop, "Cannot triangulate: all the vertices lie on one line.");
        return true;
    }

    gnBusyCursor(1);
    gmLastTriangle = nullptr;
    outOfMemory = false;
    leftOut.clear();
    drawList = tinOptions.displayTriangulationProgress ? vertices : nullptr;
    keepHullExact = true;
    bool result = enclosing ? tniTriangulateByEnclosingTriangle(vertices, triangles, method, &wholeSet, &scan)
                            : tniTriangulateByConvexHull(vertices, triangles);
    drawList = nullptr;
    if (scan.prepared()) {
        // The insertion that was to count them beside it stopped first:
        // counted here, on the list.
        const int duplicates = scan.started() ? scan.wait() : etCountDuplicateVertices(vertices, 1);
        if (duplicates != 0) {
            if (!result) dropTriangles(vertices, triangles);
            result = true;
            keepHullExact = false;
            leftOut.clear();
            gnBusyCursor(0);
            refused(duplicates);
            return result;
        }
    }
    if (!result) {
        // A broken triangulation is a failure, never a result. A whole-set
        // run may already know that this one passes.
        TinCheckOptions options = finalCheckOptions(method);
        std::string problem = wholeSet.provenSound ? std::string() : tnCheckTriangulation(vertices, triangles, options);
        if (!problem.empty() && method == 2) {
            result = tniCoverHullInstead(vertices, triangles);
            options.setAside = leftOut;
            if (!result) problem = tnCheckTriangulation(vertices, triangles, options);
        }
        if (!result && !problem.empty()) {
            dropTriangles(vertices, triangles);
            gnMessage(mkStop, ("Cannot triangulate: the result is not a valid triangulation (" + problem + ").").c_str());
            result = true;
        }
    }
    keepHullExact = false;
    leftOut.clear();
    gnBusyCursor(0);
    return result;
}
