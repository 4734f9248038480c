// Breaklines: vertex strings whose segments are forced into a TIN as edges,
// by inserting projected vertices (method 0), by swapping the edges a
// segment crosses (method 1) or by splitting them (method 2). What changes
// is drawn as it changes through the TIN's drawing hooks.
#include "work/tin/breaklines.h"

#include <cmath>
#include <new>

#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/tinlocate.h"
#include "data/tin/triangulate.h"
#include "data/tin/vertex_geometry.h"

// Forces each segment of a vertex string into the triangulation by one of three methods, chosen
// per string in bkProcessBreakline. Swapping and splitting share a course: the string first gains
// a cell for vertices lying on its segments, then each segment that is not yet an edge has its
// crossed edges listed by walking from triangle to triangle, and that list is worked off.
// Projection needs no such walk: it scans the vertex list and keeps halving up the same string
// cell until nothing is left to project. The walks rely on consistent corner order and are capped
// by the triangle count of tnActiveTin.
int bkiMethod() {
    const int m = tinOptions.breaklineMethod;
    return m >= 0 && m <= 2 ? m : 0;
}

namespace {

// One crossed edge of a segment: its vertices and the crossing point with
// the edge's own z there.
struct Crossing {
    Crossing* next;
    TinVertex* p;
    TinVertex* q;
    double x, y, z;
};

// Takes cells off the head until the caller's pointer is null, so an empty list is a no-op and a
// freed list cannot be walked again.
void bkiFreeCrossings(Crossing** list) {
    while (Crossing* c = *list) {
        *list = c->next;
        delete c;
    }
}

void bkiDrawEdge(const TinVertex* a, const TinVertex* b) {
    if (tnDrawHooks.drawVertexEdge) tnDrawHooks.drawVertexEdge(a, b);
}

void bkiDrawVertex(const TinVertex* v) {
    if (tnDrawHooks.drawVertex) tnDrawHooks.drawVertex(v);
}

void bkiEraseTriangle(const VertexList& vertices, const TinTriangle* t) {
    if (tnDrawHooks.eraseTriangle) tnDrawHooks.eraseTriangle(vertices, t);
}

void bkiRedrawTriangle(const VertexList& vertices, const TinTriangle* t) {
    if (tnDrawHooks.redrawTriangle) tnDrawHooks.redrawTriangle(vertices, t);
}

// A cell for the vertex after the given one; false when out of memory.
bool bkiInsertCellAfter(TinVertexCell* cell, TinVertex* vertex, const char* caller) {
    // The new cell copies cell->next before cell is relinked, so the rest of the string stays
    // attached. On failure the string is unchanged.
    auto* added = new (std::nothrow) TinVertexCell{vertex, cell->next};
    if (!added) {
        gnOutOfMemory(caller);
        return false;
    }
    cell->next = added;
    return true;
}

// Callers use the crossing point and the two elevations only after a true result: zab is the z on
// a-b, zpq the z on p-q.
bool bkiCrosses(const TinVertex* a, const TinVertex* b, const TinVertex* p, const TinVertex* q, double* x, double* y,
                double* zab, double* zpq) {
    std::uint8_t crossed = 0;
    gmIntersectVertexSegments(a, b, p, q, x, y, zab, zpq, 0, &crossed);
    return crossed != 0;
}

// The first edge opposite a, in a's triangles, that a-b crosses.
bool bkiFindFirstCrossedEdge(const TinVertex* a, const TinVertex* b, TinVertex** p, TinVertex** q, double* x,
                             double* y, double* zab, double* zpq) {
    // Only the edge opposite a is tested in each triangle, because the other two edges start at a
    // and meet the segment there anyway.
    for (const TriangleCornerLink* l = a->triangles; l; l = l->next) {
        const TinTriangle* t = l->triangle;
        const int k = trGetVertexIndex(t, a);
        if (k < 0) continue;
        TinVertex* s = t->corners[trNextIndex(k)];
        TinVertex* e = t->corners[trPrevIndex(k)];
        if (bkiCrosses(a, b, s, e, x, y, zab, zpq)) {
            *p = s;
            *q = e;
            return true;
        }
    }
    return false;
}

// The next crossed edge, in the triangle beyond the directed edge p-q,
// testing its edges in corner order from p. False when there is no triangle
// beyond or none of its other edges crosses.
bool bkiFindNextCrossedEdge(TinVertex* prevQ, TinVertex* prevP, const TinVertex* a, const TinVertex* b,
                            TinVertex** p, TinVertex** q, double* x, double* y, double* zab, double* zpq) {
    // The neighbour holds the shared edge in the opposite direction, so the vertices are passed as
    // q, p. Each step hands on an edge directed as in the triangle just entered, which is what
    // lets the next step leave it on the far side.
    const TinTriangle* n = trFindTriangleWithEdge(prevQ, prevP);
    if (!n) return false;
    const int k = trGetVertexIndex(n, prevP);
    for (int i = 0; i < 2; ++i) {
        // With p at corner 2, the edges tested are 2-0 and 0-1. The edge 1-2, through which the
        // walk came in, is left out, so the walk cannot turn straight back.
        TinVertex* s = n->corners[(k + i) % 3];
        TinVertex* e = n->corners[(k + i + 1) % 3];
        if (bkiCrosses(a, b, s, e, x, y, zab, zpq)) {
            *p = s;
            *q = e;
            return true;
        }
    }
    return false;
}

// The corner of the triangle beyond p-q that follows p.
const TinVertex* bkiCornerBeyond(const TinVertex* p, const TinVertex* q) {
    const TinTriangle* n = trFindTriangleWithEdge(q, p);
    if (!n) return nullptr;
    return n->corners[trNextIndex(trGetVertexIndex(n, p))];
}

// Null means that nothing is crossed, that memory ran out or that the walk broke off, so callers
// must decide for themselves what an empty result means.
Crossing* bkiGetListOfIntersectingEdges(TinVertex* a, TinVertex* b) {
    Crossing* list = nullptr;
    TinVertex *p = nullptr, *q = nullptr;
    double x = 0, y = 0, zab = 0, zpq = 0;
    if (!bkiFindFirstCrossedEdge(a, b, &p, &q, &x, &y, &zab, &zpq)) return nullptr;
    // A walk that visits each triangle at most once fits within this cap: 10 triangles allow 11
    // steps. It stops a walk that goes round in circles.
    const int limit = tnActiveTin ? tnActiveTin->triangles.count + 1 : 1;
    for (int steps = 0; steps < limit; ++steps) {
        auto* c = new (std::nothrow) Crossing{list, p, q, x, y, zpq};
        if (!c) {
            gnOutOfMemory("bkiGetListOfIntersectingEdges");
            bkiFreeCrossings(&list);
            return nullptr;
        }
        // New crossings go to the front, so the finished list runs from b's end back to a's.
        list = c;
        const TinVertex* beyond = bkiCornerBeyond(p, q);
        if (!beyond || beyond == b) return list;
        TinVertex *np = nullptr, *nq = nullptr;
        if (!bkiFindNextCrossedEdge(q, p, a, b, &np, &nq, &x, &y, &zab, &zpq)) break;
        p = np;
        q = nq;
    }
    bkiFreeCrossings(&list);
    return nullptr;
}

void bkiRedrawSwappedTriangles(const VertexList* vertices, TinTriangle* t1, TinTriangle* t2) {
    bkiRedrawTriangle(*vertices, t1);
    bkiRedrawTriangle(*vertices, t2);
}

// Swaps the edges a-b crosses until it is an edge. False when a whole pass
// over the remaining crossings swaps nothing: the segment cannot be forced.
bool bkiSwapEdgesAlongSegment(VertexList* vertices, TinVertex* a, TinVertex* b) {
    Crossing* list = bkiGetListOfIntersectingEdges(a, b);
    // An empty list is not a failure in itself, as the segment may already be an edge, so the edge
    // test decides.
    if (!list) return vrVerticesShareEdge(a, b);
    bool swappedThisPass = false;
    Crossing* before = nullptr;
    Crossing* c = list;
    while (list) {
        // Both triangles are looked up afresh for each crossing, since earlier swaps may have
        // given the edge different neighbours.
        TinTriangle* t1 = trFindTriangleWithEdge(c->p, c->q);
        TinTriangle* t2 = trFindTriangleWithEdge(c->q, c->p);
        // Starts as 1 so that a crossing lacking a triangle on either side counts as not swapped
        // and stays in the list for a later pass.
        std::uint8_t notSwapped = 1;
        if (t1 && t2) {
            bkiEraseTriangle(*vertices, t1);
            bkiEraseTriangle(*vertices, t2);
            gmSwapTriangleEdge(t1, t2, &notSwapped);
            bkiRedrawSwappedTriangles(vertices, t1, t2);
        }
        bool keep = true;
        if (!notSwapped) {
            swappedThisPass = true;
            TinVertex *cv = nullptr, *dv = nullptr;
            trGetSharedEdgeVertices(t1, t2, &cv, &dv);
            double x, y, z1, z2;
            // The swap replaces the crossed edge by the other diagonal. That one stays on the list
            // only if it still crosses a-b; a diagonal ending at a or b merely touches the segment
            // at its end and is finished with.
            if (cv && dv && cv != a && cv != b && dv != a && dv != b && bkiCrosses(a, b, cv, dv, &x, &y, &z1, &z2)) {
                c->p = cv;
                c->q = dv;
            } else {
                keep = false;
            }
        }
        Crossing* next = c->next;
        if (!keep) {
            (before ? before->next : list) = next;
            // `before` stays where it is, since it is still the cell preceding the next one.
            delete c;
        } else {
            before = c;
        }
        c = next;
        if (!c) {
            if (!list) break;
            // A swap refused in one pass can succeed in the next, once swaps nearby have changed
            // the two triangles. A pass without a swap leaves everything as it was, so another
            // would fare no better.
            if (!swappedThisPass) {
                bkiFreeCrossings(&list);
                return false;
            }
            swappedThisPass = false;
            before = nullptr;
            c = list;
        }
    }
    return true;
}

bool bkiSplitEdgesAlongSegment(VertexList* vertices, TriangleList* triangles, TinVertex* a, TinVertex* b) {
    Crossing* list = bkiGetListOfIntersectingEdges(a, b);
    if (!list) return false;
    bool ok = true;
    for (Crossing* c = list; c && ok; c = c->next) {
        // Splitting one crossed edge leaves the other listed edges whole but may replace the
        // triangles beside them, hence the lookup on every turn.
        TinTriangle* t1 = trFindTriangleWithEdge(c->p, c->q);
        TinTriangle* t2 = trFindTriangleWithEdge(c->q, c->p);
        if (!t1 || !t2) {
            ok = false;
            break;
        }
        // t1 holds p then q, so its third corner comes before p; t2 holds q then p, so its third
        // corner comes after p.
        TinVertex* o1 = t1->corners[trPrevIndex(trGetVertexIndex(t1, c->p))];
        TinVertex* o2 = t2->corners[trNextIndex(trGetVertexIndex(t2, c->p))];
        TinVertex* v = nullptr;
        // The vertex and both triangles are obtained before anything is altered, so running out
        // here leaves this pair of triangles intact. Crossings already split stay split.
        vrNewVertex(vertices, &v);
        TinTriangle *t3 = nullptr, *t4 = nullptr;
        if (v) trNewTriangle(triangles, &t3);
        if (t3) trNewTriangle(triangles, &t4);
        if (!v || !t3 || !t4) {
            if (t3) trDeleteTriangle(triangles, &t3);
            if (v) vrDeleteVertex(vertices, &v);
            ok = false;
            break;
        }
        v->x = c->x;
        v->y = c->y;
        v->z = c->z;
        v->value = static_cast<float>(c->z);
        bkiEraseTriangle(*vertices, t1);
        bkiEraseTriangle(*vertices, t2);
        // Detached while the corners still name the old vertices; the rebuilt triangles are
        // attached again below.
        trDetachFromVertices(t1);
        trDetachFromVertices(t2);
        TinVertex* p = c->p;
        TinVertex* q = c->q;
        // Each old triangle is cut in two at v with its turning direction kept: p-q-o1 becomes
        // p-v-o1 and v-q-o1. When the next crossed edge is split, its new vertex is joined to v,
        // so the pieces together form the segment.
        const struct {
            TinTriangle* t;
            TinVertex *c0, *c1, *c2;
        } rebuilt[4] = {{t1, p, v, o1}, {t3, v, q, o1}, {t2, p, o2, v}, {t4, v, o2, q}};
        for (const auto& r : rebuilt) {
            r.t->corners[0] = r.c0;
            r.t->corners[1] = r.c1;
            r.t->corners[2] = r.c2;
            trAttachToVertices(r.t);
        }
        for (const auto& r : rebuilt) bkiRedrawTriangle(*vertices, r.t);
    }
    bkiFreeCrossings(&list);
    return ok;
}

}  // namespace

// Only the string grows; the triangles are read but not changed. Cells added before an error
// remain in the string.
void bkPreProcessBreaklineForSwapping(TinVertexCell* string, std::uint8_t* error) {
    *error = 0;
    const int limit = tnActiveTin ? tnActiveTin->triangles.count + 1 : 1;
    // One insertion per turn is enough. With a at (0,0), b at (4,0) and a vertex at (2,0), the
    // string becomes a, (2,0), b, and the next turn examines the piece from (2,0) to b.
    for (TinVertexCell* cell = string; cell && cell->next; cell = cell->next) {
        TinVertex* a = cell->vertex;
        TinVertex* b = cell->next->vertex;
        if (a == b || vrVerticesShareEdge(a, b)) continue;
        TinVertex *p = nullptr, *q = nullptr;
        double x = 0, y = 0, zab = 0, zpq = 0;
        if (!bkiFindFirstCrossedEdge(a, b, &p, &q, &x, &y, &zab, &zpq)) {
            *error = 1;
            return;
        }
        for (int steps = 0;; ++steps) {
            // A vertex in the segment's way is an end of an edge met on the walk, so testing both
            // ends of each edge finds it.
            TinVertex* on = gmPointOnVertexLine2D(a, b, p->x, p->y) ? p
                            : gmPointOnVertexLine2D(a, b, q->x, q->y) ? q
                                                                      : nullptr;
            if (on) {
                if (!bkiInsertCellAfter(cell, on, "bkPreProcessBreaklineForSwapping")) {
                    *error = 1;
                    return;
                }
                break;
            }
            const TinVertex* beyond = bkiCornerBeyond(p, q);
            // The walk reached b without meeting a vertex on the segment, so the string needs no
            // cell here.
            if (beyond == b) break;
            TinVertex *np = nullptr, *nq = nullptr;
            if (!beyond || steps > limit || !bkiFindNextCrossedEdge(q, p, a, b, &np, &nq, &x, &y, &zab, &zpq)) {
                *error = 1;
                return;
            }
            p = np;
            q = nq;
        }
    }
}

// The cell advances only when its segment is an edge or has no vertex left to project. After an
// insertion the same cell is tried again with the shorter segment from a to the new vertex.
void bkiProcessBreaklineByProjectingPoints(VertexList* vertices, TriangleList* triangles, TinVertexCell* string) {
    for (TinVertexCell* cell = string; cell && cell->next;) {
        TinVertex* a = cell->vertex;
        TinVertex* b = cell->next->vertex;
        if (vrVerticesShareEdge(a, b)) {
            bkiDrawEdge(a, b);
            cell = cell->next;
            continue;
        }
        // The circle has the segment as its diameter. For a (0,0) and b (4,0), the centre is (2,0)
        // and the radius 2; a vertex at (1,1) lies inside, s is 4 / 16 = 0.25 and the new vertex
        // falls at (1,0).
        const double mx = (a->x + b->x) / 2.0, my = (a->y + b->y) / 2.0;
        const double radius = std::hypot(a->x - mx, a->y - my);
        const double dx = b->x - a->x, dy = b->y - a->y;
        const double length2 = dx * dx + dy * dy;
        TinVertex* w = nullptr;
        double t = 0.0;
        // The first vertex in list order that qualifies is taken, not the nearest. The length test
        // also keeps a zero-length segment from dividing by zero below.
        for (TinVertex* v = vertices->first; v && length2 > 0.0; v = v->next) {
            if (v == a || v == b) continue;
            if (std::hypot(v->x - mx, v->y - my) - radius >= gmTolerance) continue;
            // A vertex already on the line would project onto itself and add a duplicate.
            if (gmPointOnVertexLine2D(a, b, v->x, v->y)) continue;
            const double s = ((v->x - a->x) * dx + (v->y - a->y) * dy) / length2;
            // A foot on an end of the segment would make that end again and
            // never finish.
            if (gmPointsEqual2D(a->x + s * dx, a->y + s * dy, a->x, a->y) ||
                gmPointsEqual2D(a->x + s * dx, a->y + s * dy, b->x, b->y))
                continue;
            w = v;
            t = s;
            break;
        }
        if (!w) {
            cell = cell->next;
            continue;
        }
        TinVertex* added = nullptr;
        vrNewVertex(vertices, &added);
        if (!added) return;
        added->x = a->x + t * dx;
        added->y = a->y + t * dy;
        // The elevation is interpolated along the breakline, not read from the surface: at t 0.25
        // between z 10 and 20 it is 12.5.
        added->z = a->z + t * (b->z - a->z);
        added->value = static_cast<float>(added->z);
        TinTriangle* holder = gmLastTriangle;
        std::uint8_t failed = 1;
        gmLocateTriangle2D(triangles, &holder, added->x, added->y, &failed);
        if (!failed && holder) {
            tnInsertVertex(vertices, triangles, added, holder, 0);
            if (tnDrawHooks.redrawTrianglesAtVertex) tnDrawHooks.redrawTrianglesAtVertex(*vertices, added);
        }
        if (!bkiInsertCellAfter(cell, added, "bkiProcessBreaklineByProjectingPoints")) return;
    }
}

namespace {

// Methods 1 and 2: the string pre-processed, then each segment that is not
// an edge yet forced by `force`; false from it ends the string.
template <typename Force>
bool bkiForceSegments(TinVertexCell* string, std::uint8_t* error, Force force) {
    bkPreProcessBreaklineForSwapping(string, error);
    if (*error) {
        gnMessage(mkStop, "Cannot process breakline.");
        return false;
    }
    // This loop must come after the pre-processing, because the cells added there are segments of
    // their own here.
    for (TinVertexCell* cell = string; cell && cell->next; cell = cell->next) {
        TinVertex* a = cell->vertex;
        TinVertex* b = cell->next->vertex;
        if (a == b) continue;
        if (vrVerticesShareEdge(a, b)) {
            // Only segments that were edges beforehand are drawn here; a forced one shows through
            // the triangles its method redraws.
            bkiDrawEdge(a, b);
            bkiDrawVertex(a);
            bkiDrawVertex(b);
        } else if (!force(a, b)) {
            *error = 1;
            return false;
        }
    }
    return true;
}

}  // namespace

void bkProcessBreaklineBySwapping(VertexList* vertices, TriangleList*, TinVertexCell* string, std::uint8_t* error) {
    bkiForceSegments(string, error, [&](TinVertex* a, TinVertex* b) {
        if (bkiSwapEdgesAlongSegment(vertices, a, b)) return true;
        gnMessage(mkStop, "Cannot process breakline.");
        return false;
    });
}

void bkProcessBreaklineBySplitting(VertexList* vertices, TriangleList* triangles, TinVertexCell* string,
                                   std::uint8_t* error) {
    bkiForceSegments(string, error,
                     [&](TinVertex* a, TinVertex* b) { return bkiSplitEdgesAlongSegment(vertices, triangles, a, b); });
}

void bkProcessBreakline(VertexList* vertices, TriangleList* triangles, TinVertexCell* string, std::uint8_t* error) {
    *error = 0;
    // A string of fewer than two vertices has no segment, so it counts as success.
    if (!string || !string->next) return;
    switch (bkiMethod()) {
        case 1: bkProcessBreaklineBySwapping(vertices, triangles, string, error); break;
        case 2: bkProcessBreaklineBySplitting(vertices, triangles, string, error); break;
        default: bkiProcessBreaklineByProjectingPoints(vertices, triangles, string); break;
    }
    // Runs after a failure too, since part of the string may already have been forced and drawn.
    if (tnDrawHooks.flush) tnDrawHooks.flush();
}

