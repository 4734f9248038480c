// Delaunay triangulation by incremental insertion with edge swaps.
//
// Every method inserts vertices one at a time into the triangle that holds
// them (found by a walk from the triangle of the previous insertion) and
// then swaps edges until the triangles round the new vertex pass the
// tolerant in-circle test. The whole-set methods insert in the order of a
// Hilbert curve through the data, which keeps the walks short; in general
// position the Delaunay triangulation is unique, and on cocircular points
// the rectangle tie rule picks the same diagonal whatever the order, so the
// order changes only the triangles' ids and their order in the list.
#include "tin/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/hash.h"
#include "foundation/tinlocate.h"
#include "render/style/draw_calls.h"
#include "render/scene/item_draw.h"
#include "render/render_hooks.h"
#include "tin/tin.h"
#include "tin/tin_options.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/services/status.h"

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

namespace {

// The list whose vertices are being triangulated, for the erase calls of
// the live drawing; null when nothing is drawn.
const VertexList* drawList = nullptr;

// Triangle edges in the colour of the active TIN's material (colour 1
// without an active TIN).
void drawTriangle(const TinTriangle* t) {
    if (!drawList) return;
    rdSetColor(tnActiveTin ? dpiTinMaterialColor(tnActiveTin) : 1);
    dpDrawTriangle(t);
}

void drawVertex(const TinVertex* v) {
    if (drawList) dpDrawVertexSymbol(v, v->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
}

void eraseTriangle(const TinTriangle* t) {
    if (drawList) dpEraseTriangle(*drawList, t);
}

// Stores a new vertex in corner k, moving the triangle's link from the old
// vertex's chain to the new one's.
void replaceCorner(TinTriangle* t, int k, TinVertex* v) {
    vrRemoveTriangleFromVertex(t->corners[k], t, k);
    t->corners[k] = v;
    vrAddTriangleToVertex(v, t, k);
}

double cross(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

// Collinear within the tolerance. The exact test fits three lines, so a
// cheap bound on the cross product answers the common case first.
bool collinear(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const double area = std::fabs(cross(a, b, c));
    const double span = std::fabs(b->x - a->x) + std::fabs(b->y - a->y) + std::fabs(c->x - a->x) +
                        std::fabs(c->y - a->y) + std::fabs(c->x - b->x) + std::fabs(c->y - b->y);
    if (area > 2.0 * gmTolerance * span) return false;
    return gmVerticesCollinear2D(a, b, c);
}

// A proper clockwise triangle: not flat within the tolerance.
bool clockwise(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return cross(a, b, c) < 0.0 && !collinear(a, b, c);
}


double planDistance(const TinVertex* a, const TinVertex* b) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

bool tniIsStrictlyCounterClockwise(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    if (collinear(a, b, c)) return false;
    return cross(a, b, c) > 0.0;
}

bool tniIsCounterClockwiseOrFurther(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    if (collinear(a, b, c)) return planDistance(a, c) - planDistance(a, b) >= -gmTolerance;
    return cross(a, b, c) > 0.0;
}

bool tniInCircumcircle(const TinTriangle* t, const TinTriangle* n, int k) {
    const TinVertex* a = t->corners[0];
    const TinVertex* b = t->corners[1];
    const TinVertex* c = t->corners[2];
    // The circumcentre relative to the first corner keeps its digits far
    // from the origin.
    const double bx = b->x - a->x, by = b->y - a->y;
    const double qx = c->x - a->x, qy = c->y - a->y;
    const double det = 2.0 * (bx * qy - by * qx);
    if (det == 0.0 || collinear(a, b, c)) return true;  // a flat triangle always asks for a swap
    const double b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
    const double ux = (qy * b2 - by * q2) / det, uy = (bx * q2 - qx * b2) / det;
    const double cx = a->x + ux, cy = a->y + uy;
    const double tol = gmTolerance;

    const TinVertex* d = n->corners[k];
    const double r = std::sqrt(ux * ux + uy * uy);
    const double ex = d->x - cx, ey = d->y - cy;
    const double dd = std::sqrt(ex * ex + ey * ey);
    const double diff = r - dd;
    if (std::fabs(diff) > tol) return diff > tol;

    // On the circle: only a rectangle is split by a fixed rule, so that
    // regular grids always get the same diagonal.
    const TinVertex* x = n->corners[trNextIndex(k)];
    const TinVertex* y = n->corners[trPrevIndex(k)];
    const int kp = 3 - trGetVertexIndex(t, x) - trGetVertexIndex(t, y);
    if (kp < 0 || kp > 2) return false;
    const TinVertex* p = t->corners[kp];
    if (std::fabs(planDistance(d, y) - planDistance(x, p)) >= 10.0 * tol) return false;
    if (std::fabs(planDistance(d, x) - planDistance(y, p)) >= 10.0 * tol) return false;
    if (std::fabs(ey) <= 10.0 * tol) return false;
    if (ey > 0.0) return ex > -10.0 * tol;
    return ex < 10.0 * tol;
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
    int i = -1;
    for (int k = 0; k < 3 && i < 0; ++k)
        if (gmPointOnVertexLine2D(t->corners[k], t->corners[trNextIndex(k)], p->x, p->y)) i = k;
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
    if (inserted && drawList) {
        drawVertex(p);
        drFlush();
    }
    drawList = saved;
    return inserted;
}

namespace {

// ---- Insertion order ----------------------------------------------------

// The position of (x, y) along a Hilbert curve through a 65536 x 65536 grid.
std::uint64_t hilbertKey(std::uint32_t x, std::uint32_t y) {
    constexpr std::uint32_t n = 1u << 16;
    std::uint64_t d = 0;
    for (std::uint32_t s = n / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) ? 1 : 0;
        const std::uint32_t ry = (y & s) ? 1 : 0;
        d += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = n - 1 - x;
                y = n - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// The vertices in Hilbert order over their plan extents.
std::vector<TinVertex*> spatialOrder(std::vector<TinVertex*> vertices) {
    if (vertices.size() < 64) return vertices;
    double xmin = vertices[0]->x, xmax = xmin, ymin = vertices[0]->y, ymax = ymin;
    for (const TinVertex* v : vertices) {
        xmin = std::min(xmin, v->x);
        xmax = std::max(xmax, v->x);
        ymin = std::min(ymin, v->y);
        ymax = std::max(ymax, v->y);
    }
    const double sx = xmax > xmin ? 65535.0 / (xmax - xmin) : 0.0;
    const double sy = ymax > ymin ? 65535.0 / (ymax - ymin) : 0.0;
    std::vector<std::pair<std::uint64_t, TinVertex*>> keyed;
    keyed.reserve(vertices.size());
    for (TinVertex* v : vertices) {
        const auto gx = static_cast<std::uint32_t>((v->x - xmin) * sx);
        const auto gy = static_cast<std::uint32_t>((v->y - ymin) * sy);
        keyed.emplace_back(hilbertKey(gx, gy), v);
    }
    // Equal keys keep the list order: the position breaks the tie.
    for (std::size_t i = 0; i < keyed.size(); ++i) keyed[i].first = keyed[i].first << 32 | (i & 0xFFFFFFFFu);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) vertices[i] = keyed[i].second;
    return vertices;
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
    rdRequestRedraw(0);
}

// ---- Enclosing triangle methods ----------------------------------------

TinVertex* enclosingVertices[3];
TinTriangle* enclosingTriangle = nullptr;

bool isEnclosing(const TinVertex* v) {
    return v == enclosingVertices[0] || v == enclosingVertices[1] || v == enclosingVertices[2];
}

bool tniMakeEnclosingTriangle(VertexList* list, TriangleList* triangles) {
    double xmin = list->first->x, xmax = xmin, ymin = list->first->y, ymax = ymin;
    for (const TinVertex* v = list->first; v; v = v->next) {
        xmin = std::min(xmin, v->x);
        xmax = std::max(xmax, v->x);
        ymin = std::min(ymin, v->y);
        ymax = std::max(ymax, v->y);
    }
    double dx = xmax - xmin, dy = ymax - ymin;
    if (dx == 0.0) dx = 100.0;
    if (dy == 0.0) dy = 100.0;
    const double x0 = xmin - 0.2 * dx, x1 = xmin + 2.6 * dx;
    const double y0 = ymin - 0.2 * dy, y1 = ymin + 2.6 * dy;
    const double corners[3][2] = {{x0, y1}, {x1, y0}, {x0, y0}};
    enclosingVertices[0] = enclosingVertices[1] = enclosingVertices[2] = nullptr;
    enclosingTriangle = nullptr;
    for (int k = 0; k < 3; ++k) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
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

void deleteEnclosingVertices(VertexList* list) {
    for (TinVertex*& v : enclosingVertices)
        if (v) {
            v->triangles = nullptr;
            vrDeleteVertex(list, &v);
        }
    enclosingTriangle = nullptr;
}

enum class Outcome { Finished, Cancelled, Failed };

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
        } else if (!tnInsertVertex(list, triangles, v, current, drawList != nullptr) && outOfMemory) {
            return Outcome::Failed;
        }
        if (gnCheckAbort()) return Outcome::Cancelled;
        if (!progress.update(++done)) return Outcome::Cancelled;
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
                    dpDrawTriangleVertices(t);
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

bool insideOrOn(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* q) {
    return gmPointsOnSameSide2D(a, b, c, q->x, q->y) && gmPointsOnSameSide2D(b, c, a, q->x, q->y) &&
           gmPointsOnSameSide2D(c, a, b, q->x, q->y);
}

void tniFillConvexHull(VertexList* list, TriangleList* triangles) {
    // The lowest vertex that has a triangle (smaller x on equal y): after
    // the enclosing triangles are gone the lowest vertex may have none.
    TinVertex* start = nullptr;
    for (TinVertex* v = list->first; v; v = v->next) {
        if (!v->triangles) continue;
        if (!start || v->y < start->y - gmTolerance ||
            (std::fabs(v->y - start->y) < gmTolerance && v->x < start->x))
            start = v;
    }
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
                bool clear = true;
                for (std::size_t q = next[a]; q != c && clear; q = next[q])
                    if (insideOrOn(ring[a], ring[b], ring[c], ring[q])) clear = false;
                if (clear) {
                    TinTriangle* t = newTriangle(&made, ring[a], ring[b], ring[c]);
                    if (!t) {
                        trAppendTriangleList(triangles, &made);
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
    trAppendTriangleList(triangles, &made);
}

bool tniTriangulateByEnclosingTriangle(VertexList* list, TriangleList* triangles, int method) {
    if (list->count == 3) {
        TinVertex* a = list->first;
        TinVertex* b = a->next;
        TinVertex* c = b->next;
        if (collinear(a, b, c)) {
            gnMessage(mkStop, "Cannot Triangulate.  Only 3 exist and they are colinear. Aborting!!!");
            return true;
        }
        const double zc = (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
        TinTriangle* t = zc >= 0.0 ? newTriangle(triangles, a, c, b) : newTriangle(triangles, a, b, c);
        if (!t) return true;
        trAttachToVertices(t);
        drawTriangle(t);
        return false;
    }
    Outcome outcome = Outcome::Failed;
    if (tniMakeEnclosingTriangle(list, triangles)) outcome = tniInsertAllVertices(list, triangles);
    if (outcome != Outcome::Finished) {
        dropTriangles(list, triangles);
        deleteEnclosingVertices(list);
        return true;
    }
    tniRemoveEnclosingTriangles(triangles);
    if (drawList)
        for (const TinVertex* v : enclosingVertices) dpEraseTrianglesAtVertex(v);
    deleteEnclosingVertices(list);
    if (method == 2 && triangles->count > 1) tniFillConvexHull(list, triangles);
    return false;
}

// ---- Convex hull method -------------------------------------------------

void tniWrapHullChain(TinVertex* s, TinVertex* e, VertexList* side, VertexList* hull, VertexList* interior) {
    if (side->count == 1) {
        vrMoveVertexToList(side->first, side, hull);
        return;
    }
    while (s != e && side->first) {
        TinVertex* c = side->first;
        for (TinVertex* w = c->next; w;) {
            TinVertex* following = w->next;
            if (!tniIsCounterClockwiseOrFurther(s, w, e))
                vrMoveVertexToList(w, side, interior);
            else if (!tniIsCounterClockwiseOrFurther(s, c, w))
                c = w;
            w = following;
        }
        vrMoveVertexToList(c, side, hull);
        s = c;
    }
    if (side->count > 1) tkBeep();
    while (side->first) vrMoveVertexToList(side->first, side, interior);
}

void tniSplitHullAndInterior(VertexList* list, VertexList* interior) {
    if (list->count < 2) return;
    TinVertex* lo = list->first;
    TinVertex* hi = list->first;
    for (TinVertex* v = list->first; v; v = v->next) {
        if (v->y < lo->y) lo = v;
        if (v->y > hi->y) hi = v;
    }
    VertexList right, left;
    vrInitTempVertexList(&right);
    vrInitTempVertexList(&left);
    vrMoveVertexToList(lo, list, &right);
    vrMoveVertexToList(hi, list, &right);
    while (TinVertex* v = list->first) {
        if (tniIsCounterClockwiseOrFurther(lo, v, hi))
            vrMoveVertexToList(v, list, &right);
        else
            vrMoveVertexToList(v, list, &left);
    }
    if (!left.first) {
        for (TinVertex* v = right.first; v;) {
            TinVertex* following = v->next;
            if (v != lo && v != hi && gmPointOnVertexLine2D(lo, hi, v->x, v->y)) vrMoveVertexToList(v, &right, &left);
            v = following;
        }
    }
    vrMoveVertexToList(lo, &right, list);
    tniWrapHullChain(lo, hi, &right, list, interior);
    vrMoveVertexToList(lo, list, &left);
    tniWrapHullChain(hi, lo, &left, list, interior);
}

bool tniTriangulateHull(VertexList* hull, TriangleList* triangles) {
    TinVertex* h0 = hull->first;
    {
        Progress progress("Triangulating convex hull...", hull->count, 250, 0.01);
        long k = 0;
        for (TinVertex* v = h0 ? h0->next : nullptr; v && v->next; v = v->next) {
            TinTriangle* t = newTriangle(triangles, h0, v, v->next);
            if (!t) return true;
            trAttachToVertices(t);
            progress.update(++k);
        }
    }
    if (triangles->count == 1 && gmComputeTriangleArea2D(triangles->first) < 0.0) {
        TinTriangle* t = triangles->first;
        trDetachFromVertices(t);
        std::swap(t->corners[1], t->corners[2]);
        trAttachToVertices(t);
    }
    if (drawList) {
        for (const TinTriangle* t = triangles->first; t; t = t->next) drawTriangle(t);
        for (const TinVertex* v = hull->first; v; v = v->next) drawVertex(v);
    }
    tniSwapAllEdges(triangles->first, drawList != nullptr);
    return false;
}

bool tniTriangulateByConvexHull(VertexList* list, TriangleList* triangles) {
    VertexList interior;
    vrInitTempVertexList(&interior);
    tniSplitHullAndInterior(list, &interior);
    // The hull's order, then the interior's: the list ends as the interior
    // in reverse order of that list, followed by the hull.
    std::vector<TinVertex*> hullOrder, interiorOrder;
    for (TinVertex* v = list->first; v; v = v->next) hullOrder.push_back(v);
    for (TinVertex* v = interior.first; v; v = v->next) interiorOrder.push_back(v);
    auto finishOrder = [&]() {
        // Rebuild the chain: interior reversed, then hull.
        std::vector<TinVertex*> order(interiorOrder.rbegin(), interiorOrder.rend());
        order.insert(order.end(), hullOrder.begin(), hullOrder.end());
        tnRelinkVertices(list, order);
        interior.first = nullptr;
        interior.count = 0;
    };
    Outcome outcome = Outcome::Finished;
    if (tniTriangulateHull(list, triangles)) outcome = Outcome::Failed;
    if (outcome == Outcome::Finished) {
        const std::vector<TinVertex*> order = spatialOrder(interiorOrder);
        Progress progress("Triangulating interior points...", static_cast<long>(order.size()), 250, 0.01);
        TinTriangle* current = triangles->first;
        long done = 0;
        for (TinVertex* v : order) {
            std::uint8_t failed = 0;
            gmWalkToTriangleContainingPoint(triangles, &current, v->x, v->y, &failed);
            if (failed) {
                current = triangles->first;
            } else if (!tnInsertVertex(list, triangles, v, current, drawList != nullptr) && outOfMemory) {
                outcome = Outcome::Failed;
                break;
            }
            if (gnCheckAbort() || !progress.update(++done)) {
                outcome = Outcome::Cancelled;
                break;
            }
        }
    }
    finishOrder();
    if (outcome != Outcome::Finished) {
        dropTriangles(list, triangles);
        return true;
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
                if (gmComputeTriangleArea2D(t) < 0.0) std::swap(t->corners[0], t->corners[1]);
                trAttachToVertices(t);
                if (tinDisplay.triangles.display) dpDrawTriangle(t);
                if (tinDisplay.displayVertices) dpDrawTriangleVertices(t);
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
        bool ear = !tniIsCounterClockwiseOrFurther(V, W, U) && !collinear(V, W, U);
        if (ear && alive >= 4)
            for (std::size_t q = next[u]; q != v && ear; q = next[q])
                if (gmPointsOnSameSide2D(V, W, U, cycle[q]->x, cycle[q]->y) &&
                    gmPointsOnSameSide2D(W, U, V, cycle[q]->x, cycle[q]->y) &&
                    gmPointsOnSameSide2D(U, V, W, cycle[q]->x, cycle[q]->y))
                    ear = false;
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
        for (const TinVertex* v = vertices->first; v; v = v->next) {
            int found = 0;
            const double z = planOnly ? 1.0 : v->z;
            const int index = utFindOrAddMpoint3(table, &values, v->x, v->y, z, hi[0] - lo[0], hi[1] - lo[1],
                                                 rangeZ, lo[0], lo[1], lo[2], &found);
            if (index < 0) {
                count = -1;
                break;
            }
            if (found) ++count;
        }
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

    for (const TinVertex* v = vertices->first; v; v = v->next) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) {
            gnMessage(mkStop, gnFormatText("Cannot triangulate: vertex %d has a coordinate that is not a number.",
                                           static_cast<int>(v->id))
                                  .c_str());
            return true;
        }
    }
    const int duplicates = etCountDuplicateVertices(vertices, 1);
    if (duplicates >= 1) {
        gnMessage(mkInformation, "Please remove duplicate vertices.");
        return true;
    }
    if (duplicates < 0 && vertices->count >= 2) return true;  // the count itself failed
    if (vertices->count <= 2) return false;

    const int method = tinOptions.triangulationMethod;
    const bool enclosing = method == 1 || method == 2;
    if (!(enclosing && vertices->count == 3) && allCollinear(vertices)) {
        gnMessage(mkStop, "Cannot triangulate: all the vertices lie on one line.");
        return true;
    }

    gnBusyCursor(1);
    gmLastTriangle = nullptr;
    outOfMemory = false;
    drawList = tinOptions.displayTriangulationProgress ? vertices : nullptr;
    const bool result = enclosing ? tniTriangulateByEnclosingTriangle(vertices, triangles, method)
                                  : tniTriangulateByConvexHull(vertices, triangles);
    drawList = nullptr;
    gnBusyCursor(0);
    return result;
}
