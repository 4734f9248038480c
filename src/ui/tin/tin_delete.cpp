// Deleting the selected vertices and triangles of the active TIN, with the
// hole a vertex leaves filled again when the vertex options ask for it.
// Only what changes is erased and redrawn.
#include <new>
#include <vector>

#include "render/style/display_style.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "ui/common/item_draw.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"

namespace {

// The outer edge of one fan of triangles round the vertex being deleted.
struct HoleRing {
    // New rings go in at the front, so the list runs from the last fan found to the first.
    HoleRing* next;
    // Vertices in here have left the TIN's own list, so every path must hand them back before the
    // record is deleted.
    VertexList vertices;
};

// Working state of a single vertex deletion, empty again once etiFreeVertexLists has run.
HoleRing* etiRings = nullptr;

// Moves every vertex of the source to the end of the destination, keeping
// the destination's own record (its data sets) whatever it holds.
void etiAppendVertices(VertexList* destination, VertexList* source) {
    if (destination->first) {
        vrAppendVertexList(destination, source);
        return;
    }
    // An empty destination is filled from the source's tail. Each move puts its vertex first, so
    // a, b, c goes in as c, b, a and ends up as a, b, c again.
    TinVertex* last = source->first;
    while (last && last->next) last = last->next;
    while (last) {
        // Read before the move, which relinks the vertex into the other list.
        TinVertex* before = last->prev;
        vrMoveVertexToList(last, source, destination);
        last = before;
    }
}

void etiEraseVertex(const TinVertex* v) {
    const DisplayStyle& own = v->locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices;
    // Drawing in the background colour at the vertex's own radius covers its point. This
    // overwrites the shared dpScratchStyle, so a caller keeping a line style there must be done
    // with it first.
    dpSetDisplayStyle(&dpScratchStyle, dsPoint, backgroundColor, 0, own.u.point.radius, 0);
    dpApplyDisplayStyle(&dpScratchStyle);
    dpDrawVertex(v);
}

void etiDrawVertex(const TinVertex* v) {
    dpApplyDisplayStyle(v->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
    dpDrawVertex(v);
}

void etiDropTriangleFromSelection(const TinTriangle* t) { seRemoveFromSelection(&seSelectedTriangleList, t); }
void etiDropVertexFromSelection(const TinVertex* v) { seRemoveFromSelection(&seSelectedVertexList, v); }

void etiDeleteTriangle(TriangleList* triangles, TinTriangle* t) {
    // Selection cells hold plain pointers, so the cell goes before the triangle does. The loop in
    // etDeleteSelectedTriangles also relies on this to move on to the next cell.
    etiDropTriangleFromSelection(t);
    trDeleteTriangleAndLinks(triangles, &t);
}

// Frees the ring records; a vertex still in a ring goes back to the TIN.
void etiFreeVertexLists() {
    while (HoleRing* ring = etiRings) {
        etiRings = ring->next;
        if (tnActiveTin) etiAppendVertices(&tnActiveTin->vertices, &ring->vertices);
        delete ring;
    }
}

// Sorts the triangles round the vertex into fans and moves the outer vertices of each into a
// HoleRing. It follows neighbour links, so it must run while the triangles still exist. False
// means memory ran out; rings made so far then still hold vertices, which the caller returns with
// etiFreeVertexLists.
bool etiMakeVertexListsFromTriangles(TinVertex* vertex, bool* closed) {
    Tin* tin = tnActiveTin;
    *closed = false;
    int incident = 0;
    // workMark means "already in a ring" here, so old marks on these triangles are cleared first;
    // the count limits the walks below.
    for (TriangleCornerLink* l = vertex->triangles; l; l = l->next, ++incident) l->triangle->workMark = 0;
    etiFreeVertexLists();
    for (;;) {
        TinTriangle* t0 = nullptr;
        // Each round starts from a triangle no ring has taken yet, so a vertex where separate fans
        // meet gets one ring per fan.
        for (TriangleCornerLink* l = vertex->triangles; l && !t0; l = l->next)
            if (!l->triangle->workMark) t0 = l->triangle;
        if (!t0) break;
        TinTriangle* t = t0;
        bool back = false;
        // Steps one way round the vertex. Meeting t0 again shows a full circle; running out of
        // neighbours leaves t at the open end of the fan. The step limit ends the walk even if the
        // links never lead back to t0.
        for (int steps = 0; steps <= incident; ++steps) {
            TinTriangle* n = trGetNeighborAfterVertex(t, vertex);
            if (!n) break;
            if (n == t0) {
                back = true;
                break;
            }
            t = n;
        }
        *closed = back;
        TinTriangle* start = back ? t0 : t;
        auto* ring = new (std::nothrow) HoleRing;
        if (!ring) {
            gnOutOfMemory("etiMakeVertexListsFromTriangles");
            return false;
        }
        ring->next = etiRings;
        vrInitTempVertexList(&ring->vertices);
        etiRings = ring;
        std::vector<TinVertex*> order;
        t = start;
        // Walks the other way and takes one outer corner per triangle, plus a second from the last
        // triangle of an open fan. Three triangles thus give 4 vertices when open and 3 when
        // closed.
        for (int steps = 0; steps <= incident; ++steps) {
            t->workMark = 1;
            const int k = trGetVertexIndex(t, vertex);
            if (k < 0) break;
            order.push_back(t->corners[trNextIndex(k)]);
            TinTriangle* n = trGetNeighborBeforeVertex(t, vertex);
            if (!n) {
                order.push_back(t->corners[trPrevIndex(k)]);
                break;
            }
            if (n == start || n->workMark) break;
            t = n;
        }
        // Fan order: each pushed first, so the last goes in first.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            // A vertex can come up twice in one fan; moving it again would take it from a list it
            // has already left.
            bool inTin = false;
            for (const TinVertex* w = ring->vertices.first; w && !inTin; w = w->next) inTin = w == *it;
            if (!inTin) vrMoveVertexToList(*it, &tin->vertices, &ring->vertices);
        }
    }
    return true;
}

void etiRedrawNewTriangles(TinTriangle* first) {
    for (TinTriangle* t = first; t; t = t->next) dpRedrawTriangle(tnActiveTin->vertices, t);
}

// Fills the ring at the head of etiRings as a polygon, then returns its vertices and the new
// triangles to the TIN.
bool etiFillClosedHole() {
    Tin* tin = tnActiveTin;
    HoleRing* ring = etiRings;
    if (!ring) return true;
    TriangleList fill;
    trInitTriangleList(&fill);
    tnTriangulatePolygon(&ring->vertices, &fill, 1);
    tniSwapAllEdges(fill.first, 1);
    // Drawn while the fill is still a list of its own, so the walk covers just the new triangles.
    etiRedrawNewTriangles(fill.first);
    etiAppendVertices(&tin->vertices, &ring->vertices);
    trAppendTriangleList(&tin->triangles, &fill);
    return true;
}

// Fills the notches along an open chain by cutting off one middle vertex at a time; the chain's
// two end vertices are never cut. False means a triangle could not be made; those already made
// still join the TIN.
bool etiFillOpenChain(HoleRing* ring) {
    Tin* tin = tnActiveTin;
    for (const TinVertex* v = ring->vertices.first; v; v = v->next) etiDrawVertex(v);
    std::vector<TinVertex*> r;
    for (TinVertex* v = ring->vertices.first; v; v = v->next) r.push_back(v);
    // Two vertices span just one edge, as after deleting a corner of a lone triangle, so there is
    // nothing to fill.
    if (r.size() < 3) {
        etiAppendVertices(&tin->vertices, &ring->vertices);
        return true;
    }
    if (tinDisplay.triangles.display || tinDisplay.displayVertices) {
        drSetColor(dpiTinMaterialColor(tin));
        drSetLineStyle(0, 1);
        for (std::size_t i = 1; i < r.size(); ++i) dpDrawVertexEdge(r[i - 1], r[i]);
    }
    TriangleList fill;
    trInitTriangleList(&fill);
    bool ok = true;
    // Passes repeat because a cut changes the neighbours of the vertices beside it. They end when
    // a whole pass cuts nothing or two vertices remain.
    for (bool created = true; ok && created && r.size() > 2;) {
        created = false;
        std::size_t i = 0;
        while (i + 2 < r.size()) {
            TinVertex* a = r[i];
            TinVertex* b = r[i + 1];
            TinVertex* c = r[i + 2];
            // A triple that passes this test gets no triangle, and the window moves on by one.
            if (tniIsCounterClockwiseOrFurther(a, b, c)) {
                ++i;
                continue;
            }
            TinTriangle* t = nullptr;
            trNewTriangle(&fill, &t);
            if (!t) {
                ok = false;
                break;
            }
            t->corners[0] = a;
            t->corners[1] = b;
            t->corners[2] = c;
            // The links must be in place before edges are swapped or neighbours looked up, as both
            // work on triangles joined at their vertices.
            trAttachToVertices(t);
            dpRedrawTriangle(tin->vertices, t);
            vrMoveVertexToList(b, &ring->vertices, &tin->vertices);
            // i stays put, so a is tried next with c and the vertex after it. With p0 to p3 all
            // cut, the first triangle is p0 p1 p2, the second p0 p2 p3, and p0 p3 is left.
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            created = true;
        }
    }
    if (tinDisplay.displayVertices)
        for (const TinVertex* v : r) etiDrawVertex(v);
    tniSwapAllEdges(fill.first, 1);
    trAppendTriangleList(&tin->triangles, &fill);
    // Cut vertices went back one by one; this returns those still in the chain.
    etiAppendVertices(&tin->vertices, &ring->vertices);
    return ok;
}

bool etiFillOpenHoles() {
    for (HoleRing* ring = etiRings; ring; ring = ring->next)
        if (!etiFillOpenChain(ring)) return false;
    return true;
}

void etiDeleteTrianglesAtVertex(TinVertex* vertex) {
    Tin* tin = tnActiveTin;
    // The triangles are erased from the screen first, while the vertex's links can still find
    // them. The loop then takes the head of the chain each time and ends because deleting a
    // triangle also removes its link.
    dpEraseTrianglesAtVertexKeepVertices(vertex);
    while (vertex->triangles) etiDeleteTriangle(&tin->triangles, vertex->triangles->triangle);
}

// Deletes one vertex and fills the hole. The order matters: rings are collected from the
// triangles, then the triangles go, then the vertex, then the rings are filled. False means
// filling ran out of memory, and the caller stops.
bool etiDeleteVertexAndRetriangulate(TinVertex* vertex) {
    Tin* tin = tnActiveTin;
    etiEraseVertex(vertex);
    // A vertex without triangles leaves no hole, so it is simply removed.
    if (!vertex->triangles) {
        vrDeleteVertex(&tin->vertices, &vertex);
        return true;
    }
    bool closed = false;
    if (!etiMakeVertexListsFromTriangles(vertex, &closed)) {
        // The vertex stays; the neighbours already taken out go back.
        etiFreeVertexLists();
        return true;
    }
    etiDeleteTrianglesAtVertex(vertex);
    etiEraseVertex(vertex);
    vrDeleteVertex(&tin->vertices, &vertex);
    const bool ok = closed ? etiFillClosedHole() : etiFillOpenHoles();
    // If filling stopped early, rings not yet reached still hold vertices, and this puts them back
    // into the TIN.
    etiFreeVertexLists();
    drFlush();
    return ok;
}

void etiRedrawSnapGrid() {
    if (drawingGrid.shown) vwDrawSnapGrid();
}

}  // namespace

// Redraws the marked vertices and the triangles still attached to them. The marks are read but not
// cleared, so a caller resets them all before setting its own.
void etRedrawMarkedVertices() {
    Tin* tin = tnActiveTin;
    if (!tin) return;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) {
        if (!v->redrawMark) continue;
        if (tinDisplay.displayVertices) etiDrawVertex(v);
        for (TriangleCornerLink* l = v->triangles; l; l = l->next) {
            if (tinDisplay.triangles.display) {
                drSetColor(dpiTinMaterialColor(tin));
                drSetLineStyle(tinDisplay.triangles.u.line.style, tinDisplay.triangles.u.line.width);
                dpDrawTriangle(l->triangle);
            }
            if (tinDisplay.displayVertices) dpDrawTriangleVertices(l->triangle);
        }
    }
    drFlush();
}

void etDeleteSelectedVertices() {
    Tin* tin = tnActiveTin;
    if (!tin || !seSelectedVertexList.first) {
        etiRedrawSnapGrid();
        return;
    }
    // Takes the markers off the screen while all the selected vertices still exist.
    for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
        seToggleVertexMarker(static_cast<const TinVertex*>(c->item));
    if (tinOptions.retriangulateWhenDeleting) {
        while (SelectionCell* c = seSelectedVertexList.first) {
            // An abort ends the loop between two vertices, so the TIN is left whole. Vertices not
            // reached stay in the TIN but lose their selection below.
            if (gnCheckAbort()) break;
            auto* v = static_cast<TinVertex*>(c->item);
            // Dropped first, because the cell would otherwise point at a deleted vertex; it also
            // brings the next cell to the head.
            etiDropVertexFromSelection(v);
            if (!etiDeleteVertexAndRetriangulate(v)) {
                // Out of memory: what is still selected stays selected.
                for (const SelectionCell* s = seSelectedVertexList.first; s; s = s->next)
                    seToggleVertexMarker(static_cast<const TinVertex*>(s->item));
                return;
            }
        }
        seClearAllSelections(1);
    } else {
        // Without refilling, triangles are marked first and deleted in one pass, so a triangle
        // with two selected corners is still deleted just once.
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->redrawMark = 0;
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->workMark = 0;
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
            for (TriangleCornerLink* l = static_cast<TinVertex*>(c->item)->triangles; l; l = l->next)
                l->triangle->workMark = 1;
        dpSetDisplayStyle(&dpScratchStyle, dsLine, backgroundColor, 0, 1, 0);
        for (TinTriangle* t = tin->triangles.first; t;) {
            // Read now, since t is gone after the deletion.
            TinTriangle* next = t->next;
            if (t->workMark) {
                // Erasing also paints over edges shared with surviving triangles, so the corners
                // are noted for redrawing. Selected corners get the mark too but are deleted
                // before the redraw.
                for (TinVertex* corner : t->corners) corner->redrawMark = 1;
                dpApplyDisplayStyle(&dpScratchStyle);
                dpFillTriangle(t);
                dpDrawTriangle(t);
                etiDeleteTriangle(&tin->triangles, t);
            }
            t = next;
        }
        // By now no triangle uses these vertices, so they can go without leaving links behind.
        while (SelectionCell* c = seSelectedVertexList.first) {
            auto* v = static_cast<TinVertex*>(c->item);
            etiDropVertexFromSelection(v);
            etiEraseVertex(v);
            vrDeleteVertex(&tin->vertices, &v);
        }
        seClearAllSelections(1);
        etRedrawMarkedVertices();
    }
    etiRedrawSnapGrid();
}

void etDeleteSelectedTriangles() {
    Tin* tin = tnActiveTin;
    if (!tin) return;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->redrawMark = 0;
    dpSetDisplayStyle(&dpScratchStyle, dsLine, backgroundColor, tinDisplay.triangles.u.line.style,
                      tinDisplay.triangles.u.line.width, 0);
    while (SelectionCell* c = seSelectedTriangleList.first) {
        auto* t = static_cast<TinTriangle*>(c->item);
        // Noted before the deletion, while the corners can still be read; the vertices themselves
        // stay in the TIN.
        for (TinVertex* corner : t->corners) corner->redrawMark = 1;
        dpApplyDisplayStyle(&dpScratchStyle);
        dpFillTriangle(t);
        dpDrawTriangle(t);
        seToggleTriangleMarker(t);
        etiDeleteTriangle(&tin->triangles, t);
    }
    allTrianglesSelected = 0;
    etRedrawMarkedVertices();
    etiRedrawSnapGrid();
}
