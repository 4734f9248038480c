// The small topology edits the cleaning, the tools, the deletions and the
// imports rest on.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "foundation/geom2d.h"
#include "data/map/coverage/coverage_internal.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "data/map/featureedit/featureedit_internal.h"
#include "data/common/selection_hooks.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/types.h"

namespace {

// The head pointer of the boundary list of the polygon that holds the cell.
PolygonSide** sideListOf(FeaturePoly* polygon, const PolygonSide* cell) {
    // The address of the head pointer is returned, not the head cell, so a caller can unlink the
    // first cell or put one before it. The outer boundary is searched first, then each hole. The
    // result is null when there is no polygon or the cell is in none of its lists.
    if (!polygon) return nullptr;
    for (PolygonSide** head = &polygon->outer; head; head = nullptr) {
        for (const PolygonSide* s = *head; s; s = s->next)
            if (s == cell) return head;
    }
    for (PolygonHole* h = polygon->holes; h; h = h->next)
        for (const PolygonSide* s = h->first; s; s = s->next)
            if (s == cell) return &h->first;
    return nullptr;
}

// Takes a side cell out of its polygon's boundary and resets it to unused. The cell is a member of
// its arc's sides, so it is unlinked but never freed here. A cell missing from the polygon's lists
// is still reset.
void removeSide(PolygonSide* cell) {
    PolygonSide** head = sideListOf(cell->polygon, cell);
    if (head) {
        PolygonSide** link = head;
        while (*link && *link != cell) link = &(*link)->next;
        if (*link) *link = cell->next;
    }
    cell->polygon = nullptr;
    cell->reversed = kSideUnused;
    cell->next = nullptr;
}

ArcVertex* lastCell(ArcVertex* v) {
    while (v && v->next) v = v->next;
    return v;
}

// Reverses a vertex list in place; returns its new head.
ArcVertex* reverseCells(ArcVertex* head) {
    ArcVertex* v = head;
    ArcVertex* last = nullptr;
    while (v) {
        ArcVertex* next = v->next;
        // The two links are swapped, so the walk has to go on through the saved next. For cells 1,
        // 2, 3 the last one visited is 3, which becomes the head; an empty list gives null.
        v->next = v->prev;
        v->prev = next;
        last = v;
        v = next;
    }
    return last;
}

// Appends list b to list a; returns the head.
ArcVertex* joinCells(ArcVertex* a, ArcVertex* b) {
    if (!a) return b;
    if (!b) return a;
    ArcVertex* tail = lastCell(a);
    tail->next = b;
    b->prev = tail;
    return a;
}

// Joins the two arcs at a node into the first arc of its chain, which keeps its direction and its
// own side cells, while the second arc is deleted. A chain of one end or of three or more is left
// alone, and so is a loop arc, whose two ends both belong to the same arc.
void joinArcsAtNode(FeaturePoint* node) {
    Coverage* coverage = node->coverage;
    const ArcEnd* first = node->nodeData->arcEnds;
    if (!first || !first->next || first->next->next) return;
    FeatureArc* a = first->arc;
    FeatureArc* b = first->next->arc;
    if (a == b || !coverage) return;

    // The side cells are part of b, so they must leave the boundary lists before b is deleted, or
    // the polygons would keep pointers into it.
    for (PolygonSide& side : b->sides)
        if (side.polygon) removeSide(&side);

    // The end indexes and the far node are read while both arcs still refer to the node; the steps
    // below change those pointers. If both arcs run between the same two nodes, far is also a's
    // other node and a becomes a loop.
    const int endA = feGetArcEndIndex(a, node);
    const int endB = feGetArcEndIndex(b, node);
    FeaturePoint* far = endB == 0 ? b->endNode : b->beginNode;
    ArcVertex* va = a->vertices;
    ArcVertex* vb = b->vertices;
    // The vertex lists are held in va and vb from here, so b is deleted with an empty list and its
    // cells can pass to a.
    a->vertices = b->vertices = nullptr;
    feUnlinkArcFromNodes(a);
    (endA == 0 ? a->beginNode : a->endNode) = far;
    feDeleteFeatureArc(coverage, &b, 0);

    // The arc-end chain hangs on nodeData, which a vertex does not have, so the switch waits until
    // a is unlinked and b is gone.
    feSetNodeOrVertex(&coverage->nodes, node, 'v');
    auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
    if (!cell) feiOutOfMemoryEnd("feMergeArcsAtNode");
    cell->vertex = node;
    // The merged list must run from a's begin node to its end node. With a = P to N through p1 and
    // b = Q to N through q1, q2, the second list is reversed and a becomes P to Q through p1, N,
    // q2, q1.
    if (endA == 1) {
        // a runs into the node, b must run away from it.
        if (endB == 1) vb = reverseCells(vb);
        a->vertices = joinCells(joinCells(va, cell), vb);
    } else {
        // b must run towards the node, then a away from it.
        if (endB == 0) vb = reverseCells(vb);
        a->vertices = joinCells(joinCells(vb, cell), va);
    }
    feLinkArcToNodes(a);
    feUpdateArcMidpoint(coverage, a);
}

// Puts the new arc's side cell next to the old arc's in the same boundary.
void placeSplitSide(FeatureArc* old, FeatureArc* piece, int side) {
    PolygonSide& o = old->sides[side];
    PolygonSide& n = piece->sides[side];
    // The piece starts with the old side's polygon and direction, but stays outside the boundary
    // list until it is linked below.
    n = {o.polygon, piece, o.reversed, nullptr};
    PolygonSide** head = sideListOf(o.polygon, &o);
    if (!head) {
        n = {nullptr, piece, kSideUnused, nullptr};
        return;
    }
    if (o.reversed == 1) {
        // Walked from end to begin, the new end piece comes first. A ring
        // is cyclic, so when the old cell heads the list the piece goes at
        // the list's end rather than after the old cell, where the walk
        // would jump back over the old arc.
        PolygonSide** link = head;
        // For a list o, s, t the result is o, s, t, n: going round the ring, n comes just before
        // o. When o is not the head, as in s, o, t, the result is s, n, o, t.
        if (*head == &o) {
            while (*link) link = &(*link)->next;
        } else {
            while (*link != &o) link = &(*link)->next;
        }
        n.next = *link;
        *link = &n;
    } else {
        // Walked from begin to end, the old arc now covers the first part and the piece the rest,
        // so the piece follows directly.
        n.next = o.next;
        o.next = &n;
    }
}

}  // namespace

FeatureArc* feiSplitArcAtVertex(FeaturePoint* vertex, FeatureArc* arc) {
    Coverage* coverage = vertex ? vertex->coverage : nullptr;
    if (!coverage || vertex->nodeData || !arc) return nullptr;
    {
        // Membership is checked before anything changes, so the null returns leave the arc and the
        // vertex as they were.
        const ArcVertex* v = arc->vertices;
        while (v && v->vertex != vertex) v = v->next;
        if (!v) return nullptr;
    }
    // The arc leaves its nodes' chains while endNode is still the old one; both parts are linked
    // again once their ends are final.
    feUnlinkArcFromNodes(arc);

    // Plan lengths before the cut, for the attributes at the new node.
    double total = 0.0, before = 0.0;
    {
        double px = arc->beginNode->x, py = arc->beginNode->y;
        bool passed = false;
        // For begin (0, 0), vertex (3, 4) and end (3, 10), before is 5 and total is 11, so the new
        // node gets attributes interpolated at 5/11 of the way. Heights do not count.
        for (const ArcVertex* v = arc->vertices; v; v = v->next) {
            total += std::hypot(v->vertex->x - px, v->vertex->y - py);
            px = v->vertex->x, py = v->vertex->y;
            if (v->vertex == vertex) before = total, passed = true;
        }
        total += std::hypot(arc->endNode->x - px, arc->endNode->y - py);
        if (!passed) before = 0.0;
    }

    // The switch to a node has to come first, since the attributes and the arc links below need
    // the vertex's nodeData.
    feSetNodeOrVertex(&coverage->nodes, vertex, 'n');
    FeatureArc* piece = nullptr;
    feNewFeatureArc(coverage, &piece);
    piece->atts.kind = arc->atts.kind;
    piece->beginNode = vertex;
    piece->endNode = arc->endNode;

    const AttPartMask mask = arc->atts.kind >= 1 ? feArcKindPart(arc->atts.kind) : 0;
    if (mask) {
        if (feCreateArcAtts(&piece->atts, mask)) feCopyArcAtts(&piece->atts, &arc->atts, mask);
        if (feCreateFpointAtts(&vertex->nodeData->atts, mask) && arc->beginNode->nodeData && arc->endNode->nodeData)
            feInterpolateFpointAtts(&arc->beginNode->nodeData->atts, &arc->endNode->nodeData->atts,
                                    &vertex->nodeData->atts, total > 0.0 ? before / total : 0.0);
    }

    ArcVertex* cell = arc->vertices;
    while (cell && cell->vertex != vertex) cell = cell->next;
    // With cells v1, v2, v3 and a split at v2, the arc keeps v1 and the piece takes v3. Only the
    // list cell of v2 is freed; the point itself lives on as the node.
    if (cell) {
        piece->vertices = cell->next;
        if (piece->vertices) piece->vertices->prev = nullptr;
        if (cell->prev) cell->prev->next = nullptr;
        else arc->vertices = nullptr;
        std::free(cell);
    }

    for (int side = 0; side < 2; ++side)
        if (arc->sides[side].polygon) placeSplitSide(arc, piece, side);

    // The end moves only now, because the lengths and the interpolation above still needed the old
    // end node.
    arc->endNode = vertex;
    feLinkArcToNodes(arc);
    feLinkArcToNodes(piece);
    feUpdateArcMidpoint(coverage, arc);
    feUpdateArcMidpoint(coverage, piece);
    return piece;
}

// Each axis is tested by itself, so points 0.0009 apart on all three axes coincide although their
// distance is about 0.0016. The relation does not chain: x values 0, 0.0008 and 0.0016 coincide as
// neighbours, but the first and last do not.
bool feFeaturePointsCoincide(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::fabs(x1 - x2) <= kFeatureCoincidence && std::fabs(y1 - y2) <= kFeatureCoincidence &&
           std::fabs(z1 - z2) <= kFeatureCoincidence;
}

double feFindClosestFeaturePoint(double x, double y, double z, FeaturePoint** point) {
    double best = 1e37;
    FeaturePoint* found = nullptr;
    if (const Coverage* c = currentCoverage) {
        for (const FeaturePointList* list : {&c->points, &c->nodes}) {
            for (FeaturePoint* p = list->head; p; p = p->next) {
                auto zeroed = [](double d) { return std::fabs(d) < 1e-8 ? 0.0 : d; };
                const double dx = zeroed(p->x - x), dy = zeroed(p->y - y), dz = zeroed(p->z - z);
                if (dx == 0.0 && dy == 0.0 && dz == 0.0) {
                    if (point) *point = p;
                    return 0.0;
                }
                const double d = dx * dx + dy * dy + dz * dz;
                // Squared distances are compared, and the root is taken once at the end. The
                // strict comparison lets the earlier point win a tie.
                if (d < best) best = d, found = p;
            }
        }
    }
    if (point) *point = found;
    return std::sqrt(best);
}

FeaturePoint* feInsertVertex(Coverage* coverage, FeatureArc* arc, int segment, double x, double y, double z,
                             BYTE project) {
    if (!coverage || !arc || !arc->beginNode || !arc->endNode) return nullptr;
    // The cell is allocated before the point is created, so running out of memory here leaves no
    // stray point behind.
    auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
    if (!cell) {
        gnOutOfMemory("feInsertVertex");
        return nullptr;
    }
    FeaturePoint* vertex = nullptr;
    feNewFeaturePoint(coverage, &vertex, 'v');
    cell->vertex = vertex;

    Mpoint3 start{}, end{};
    if (segment <= 0 || !arc->vertices) {
        start = {arc->beginNode->x, arc->beginNode->y, arc->beginNode->z};
        const FeaturePoint* e = arc->vertices ? arc->vertices->vertex : arc->endNode;
        end = {e->x, e->y, e->z};
        cell->next = arc->vertices;
        if (cell->next) cell->next->prev = cell;
        arc->vertices = cell;
    } else {
        ArcVertex* k = arc->vertices;
        // A segment number past the last vertex stops at that vertex: with two vertices, segment 5
        // acts like segment 2, between the second vertex and the end node.
        for (int i = 1; i < segment && k->next; ++i) k = k->next;
        start = {k->vertex->x, k->vertex->y, k->vertex->z};
        const FeaturePoint* e = k->next ? k->next->vertex : arc->endNode;
        end = {e->x, e->y, e->z};
        cell->prev = k;
        cell->next = k->next;
        if (k->next) k->next->prev = cell;
        k->next = cell;
    }
    if (project) {
        Mpoint3 c{};
        // Only x and y are taken from the projected point; the given z affects where the
        // projection falls, not the height stored.
        gmDistancePointToSegment3D(start, end, Mpoint3{x, y, z}, &c);
        x = c.x, y = c.y;
    }
    vertex->x = x, vertex->y = y, vertex->z = coverage->elevation;
    return vertex;
}

// The presence of nodeData decides the direction of the switch, and kind keeps other points that
// have nodeData from being joined. Nothing is returned, so a caller learns that a join took place
// by finding nodeData null afterwards.
void feMergeArcsAtNode(FeaturePoint* point) {
    if (!point) return;
    if (point->nodeData) {
        if (point->kind == 'n') joinArcsAtNode(point);
    } else if (point->coverage) {
        feiSplitArcAtVertex(point, feFindArcWithVertex(&point->coverage->arcs, point));
    }
}

FeatureArc* feCreateArcBetweenNodes(Coverage* coverage, FeaturePoint* first, FeaturePoint* second) {
    if (!coverage || !first || !second || first == second || !first->nodeData || !second->nodeData) return nullptr;
    if (feFindArcBetweenNodes(first, second)) return nullptr;
    FeatureArc* arc = nullptr;
    feNewFeatureArc(coverage, &arc);
    arc->beginNode = first;
    arc->endNode = second;
    feLinkArcToNodes(arc);
    // The loop test is made on the arc already linked at both nodes, so a refused arc must be
    // deleted again before null is returned.
    if (feIsStreamArc(arc) && feIsStreamLoop(arc)) {
        feDeleteFeatureArc(coverage, &arc, 1);
        gnMessage(mkWarning, "Error:  Stream feature line cannot close on itself.");
        return nullptr;
    }
    feUpdateArcMidpoint(coverage, arc);
    return arc;
}

void feToggleSelectedNodesVertices() {
    Coverage* c = currentCoverage;
    if (!c) return;
    // A switched node moves to the head of the list and a split can add
    // none behind the walk, so the selected points are taken first.
    std::vector<FeaturePoint*> selected;
    for (FeaturePoint* p = c->nodes.head; p; p = p->next)
        if (p->selected) selected.push_back(p);
    // Each switch works on the arcs the earlier ones left. With P-N-M-Q in three arcs and N and M
    // selected, joining at N leaves two arcs, and joining at M then leaves one.
    for (FeaturePoint* p : selected) {
        p->selected = 0;
        feMergeArcsAtNode(p);
    }
    daClearAllSelections(0);
    tkRequestRedraw(0);
}

void feMergeNodes(FeaturePoint* from, FeaturePoint* into) {
    if (!from || !into || from == into || !from->nodeData || !into->nodeData || !from->coverage) return;
    // Each pass moves one end off the chain, so the loop ends when the chain is empty, and a loop
    // arc is moved in two passes. An arc between the two nodes becomes a loop at the remaining
    // one.
    while (ArcEnd* e = from->nodeData->arcEnds) {
        FeatureArc* arc = e->arc;
        const int end = feGetArcEndIndex(arc, from);
        feUnlinkArcFromNodes(arc);
        (end == 0 ? arc->beginNode : arc->endNode) = into;
        feLinkArcToNodes(arc);
    }
    feMergeNodeAttributes(into, from);
    Coverage* c = from->coverage;
    // The pointer passed on is this function's own copy, so the caller's pointer is unchanged and
    // must not be used after the merge.
    feDeleteFeaturePoint(from->kind == 'p' ? &c->points : &c->nodes, &from);
}
