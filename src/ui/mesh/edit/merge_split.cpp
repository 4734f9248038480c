// Merging adjacent triangles into quadrilaterals, splitting quadrilaterals
// into triangles, and swapping the diagonal of two triangles, in the 2D mesh.
#include <cmath>

#include "work/display/contour/contour.h"
#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/element_topology.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

// Edits 2D elements by pairs of triangles or single quadrilaterals, either for the whole mesh or
// selection from a command, or at a clicked point. The pair operations rest on meiSharedEdgeSlot,
// which finds the common edge by its opposite direction in the two triangles. Merging builds and
// checks the new element before the old ones go; splitting reuses the quadrilateral as one half
// and adds one element. Commands pass choices through the elements' mark and selected flags.
// Clicks are turned into an element and its nearest edge first.
constexpr double kPi = 3.141592654;
// kPi is slightly larger than pi, so a true right angle converts to about 1.2e-8 degrees below 90;
// this slack absorbs that.
constexpr double kAngleSlack = 1e-6;  // degrees

Mpoint3 meiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

// The corner slots k of a triangle such that its corner edge k -> next is
// shared with the other triangle (which runs it the other way); -1 when
// none.
int meiSharedEdgeSlot(const Element* t, const Element* other) {
    // c only counts the corners; k is the node slot, which skips midside nodes. With t = (A, B, C)
    // and other = (B, A, D), k = 0 gives the edge A-B; B is at slot 0 of other and is followed by
    // A, so 0 is returned.
    for (int c = 0, k = 0; c < elGetCornerCount(t); ++c, k = elNextCornerIndex(t, k)) {
        const MeshNode* from = t->nodes[k];
        const MeshNode* to = t->nodes[elNextCornerIndex(t, k)];
        const int j = elGetNodeIndex(other, to);
        // An index not below nodeCount means that the node is not in the other element.
        if (j < other->nodeCount && other->nodes[elNextCornerIndex(other, j)] == from) return k;
    }
    return -1;
}

// The quadrilateral the pair would form, counter-clockwise, starting at
// the corner after the shared edge of the first triangle.
bool meiQuadCorners(const Element* t1, const Element* t2, const MeshNode* q[4]) {
    // For t1 = (A, B, C) and t2 = (B, A, D), k is 0 and the corners come out as B, C, A, D: the
    // shared edge A-B becomes the diagonal q[0]-q[2].
    const int k = meiSharedEdgeSlot(t1, t2);
    if (k < 0) return false;
    const int y = elNextCornerIndex(t1, k);
    q[0] = t1->nodes[y];
    q[1] = t1->nodes[elNextCornerIndex(t1, y)];
    q[2] = t1->nodes[k];
    const int x2 = elGetNodeIndex(t2, t1->nodes[k]);
    q[3] = t2->nodes[elNextCornerIndex(t2, x2)];
    return true;
}

}  // namespace

// The smallest interior angle, in degrees, of the quadrilateral the pair would form. A pair
// without a shared edge gives 0, which fails any minimum clearly above zero.
double meiMinQuadAngle(const Element* triangle, const Element* adjacent) {
    const MeshNode* q[4];
    if (!meiQuadCorners(triangle, adjacent, q)) return 0.0;
    double smallest = 1e300;
    for (int i = 0; i < 4; ++i) {
        const MeshNode* prev = q[(i + 3) % 4];
        const MeshNode* next = q[(i + 1) % 4];
        const double angle = gmComputeAngle2D(meiPoint(next), meiPoint(q[i]), meiPoint(prev)) * 180.0 / kPi;
        if (angle < smallest) smallest = angle;
    }
    return smallest;
}

// Replaces two triangles of equal node count and material by one quadrilateral. On any result but
// meMerged both triangles are still in the mesh unchanged; on meMerged both are freed and the
// caller must drop its pointers to them.
void meiMergeTwoTriangles(Element* triangle, Element* adjacent, int* result, Element** merged) {
    if (merged) *merged = nullptr;
    *result = meMergeRefused;
    if (!elIsTriangle(triangle) || !elIsTriangle(adjacent) || triangle->nodeCount != adjacent->nodeCount) return;
    if (triangle->material != adjacent->material) {
        *result = meMergeMaterialsDiffer;
        return;
    }
    const int k = meiSharedEdgeSlot(triangle, adjacent);
    if (k < 0) return;
    const bool quadratic = triangle->nodeCount == 6;
    Element* quad = nullptr;
    elNewElement(&me2DMesh.elements, &quad, triangle->material, quadratic ? 8 : 4);
    if (!quad) return;
    const int n1 = triangle->nodeCount;
    // The first triangle from the corner after the shared edge round to
    // its start, then the second triangle's nodes after the shared edge.
    int slot = 0;
    // A linear pair gives 3 + 1 nodes, a quadratic one 5 + 3. The count of 5 stops before the
    // shared edge's midside: with k = 0 the slots taken are 2, 3, 4, 5, 0, and slot 1 is left out.
    for (int i = elNextCornerIndex(triangle, k), c = 0; c < n1 - (quadratic ? 1 : 0); ++c, i = (i + 1) % n1)
        quad->nodes[slot++] = triangle->nodes[i];
    // The second triangle runs the shared edge the other way, so its nodes after the one at slot k
    // lead round its far corner. For (B, ab, A, ad, D, db) and A at slot k, these are ad, D, db.
    const int x2 = elGetNodeIndex(adjacent, triangle->nodes[k]);
    for (int i = (x2 + 1) % n1, c = 0; c < (quadratic ? 3 : 1); ++c, i = (i + 1) % n1)
        quad->nodes[slot++] = adjacent->nodes[i];
    elComputeCentroid(quad);
    quad->mark = 0;
    // The new element is not yet linked to its nodes, so freeing it is all there is to undo.
    if (elHasBadSubTriangle(quad)) {
        elFreeElement(&me2DMesh.elements, &quad);
        return;
    }
    meiDelete2DContourLabels();
    // Read now, because the triangle's node array goes with it below.
    MeshNode* sharedMidside = quadratic ? triangle->nodes[k + 1] : nullptr;
    // t is a copy of each pointer. Each triangle is unlinked from its nodes before it is freed, so
    // no node keeps a link to it.
    for (Element* t : {triangle, adjacent}) {
        mdEraseElement(t);
        noUnlinkElementFromNodes(t);
        elFreeElement(&me2DMesh.elements, &t);
    }
    // The shared midside node is deleted only after both triangles have let go of it; the
    // quadrilateral does not contain it.
    if (sharedMidside) noDeleteNode(&me2DMesh.nodes, &sharedMidside);
    noLinkElementToNodes(quad);
    mdDrawElement(quad);
    *result = meMerged;
    if (merged) *merged = quad;
}

// Merges greedily in list order: each triangle joins the first neighbour that passes the angle
// test and the merge, not the best one. With onlyMarked both partners must be marked.
void meiMergeAllTriangles(bool onlyMarked) {
    const double minimum = mesh2DOptions.minimumInteriorQuadAngle;
    Element* e = me2DMesh.elements.first;
    while (e) {
        Element* next = e->next;
        if (elIsTriangle(e) && (!onlyMarked || e->mark)) {
            for (int c = 0, k = 0; c < 3; ++c, k = elNextCornerIndex(e, k)) {
                Element* n = elGetEdgeNeighbor(e, k);
                if (!n || !elIsTriangle(n) || (onlyMarked && !n->mark)) continue;
                // The angle carries the rounding of pi to ten digits: a
                // right angle must pass a minimum of 90.
                if (meiMinQuadAngle(e, n) < minimum - kAngleSlack) continue;
                // The merge frees n as well as e. If n is the saved successor, the walk must
                // continue after it: in the list T1, T2, T3, merging T1 with T2 moves next on to
                // T3. Its successor has to be read before the merge.
                const bool wasNext = n == next;
                Element* afterNext = wasNext ? n->next : nullptr;
                int result = meMergeRefused;
                meiMergeTwoTriangles(e, n, &result);
                if (result != meMerged) continue;
                if (wasNext) next = afterNext;
                // e no longer exists here, so its remaining edges must not be tried.
                break;
            }
        }
        e = next;
    }
}

// The selection is carried over in the marks while it is cleared. A merged quadrilateral gets mark
// 0 and ends unselected; selected elements that found no partner get their flag back.
bool meiMergeSelectedTriangles() {
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = e->selected;
    seClearAllSelections(0);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 0;
    meiMergeAllTriangles(true);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = e->mark;
    return true;
}

void meMergeTrianglesCommand() {
    if (!me2DMesh.elements.first) {
        gnMessage(mkWarning, "There are no elements to merge.");
        return;
    }
    int selected = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) selected += e->selected ? 1 : 0;
    // One element has no partner within the selection, while none at all stands for the entire
    // mesh, after a question.
    if (selected == 1) {
        gnMessage(mkWarning, "You must select at least two elements.");
        return;
    }
    if (selected == 0) {
        BYTE ok = 0;
        gnInquiry(mkInquiry, "No elements are selected.  Do you want to merge the entire mesh?", &ok);
        if (!ok) return;
    }
    double angle = mesh2DOptions.minimumInteriorQuadAngle;
    if (!gnInputReal(&angle, 2, -1e37, 1e37, "Enter minimum interior angle of quadrilateral (deg):", nullptr)) return;
    // Stored in the options because meiMergeAllTriangles reads the minimum from there; the next
    // prompt also starts from it.
    mesh2DOptions.minimumInteriorQuadAngle = angle;
    gnBusyCursor(1);
    if (selected >= 2)
        meiMergeSelectedTriangles();
    else
        meiMergeAllTriangles();
    gnBusyCursor(0);
}

// Turns the quadrilateral itself into one triangle and adds another for the second half. False
// means that it was not split: the node count is not 4 or 8, or something could not be allocated.
bool meiSplitQuadrilateral(Element* quad) {
    const int n = quad->nodeCount;
    if (n != 4 && n != 8) return false;
    const bool quadratic = n == 8;
    // Corners lie at slots 0, 1, 2, 3 with four nodes and at 0, 2, 4, 6 with eight, where the odd
    // slots are midside nodes.
    const int step = quadratic ? 2 : 1;
    MeshNode* L[8];
    for (int i = 0; i < n; ++i) L[i] = quad->nodes[i];
    MeshNode* c[4] = {L[0], L[step], L[2 * step], L[3 * step]};
    // Signed area: positive when a, b, d run counter-clockwise.
    auto area = [](const MeshNode* a, const MeshNode* b, const MeshNode* d) {
        return ((b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x)) / 2.0;
    };
    // The shorter diagonal is preferred, and a tie goes to c[0]-c[2].
    bool first = gnDistance2D(meiPoint(c[0]), meiPoint(c[2])) <= gnDistance2D(meiPoint(c[1]), meiPoint(c[3]));
    // A diagonal that would turn a half over is given up for the other. For corners (0,0), (2,1),
    // (4,0), (2,6), c[0]-c[2] is shorter, 4 against 5, but its first half has area -2; c[1]-c[3]
    // gives two halves of area 5.
    if (first && !(area(c[0], c[1], c[2]) > 0.0 && area(c[0], c[2], c[3]) > 0.0)) first = false;
    else if (!first && !(area(c[0], c[1], c[3]) >= 0.0 && area(c[1], c[2], c[3]) >= 0.0)) first = true;
    // Everything new is made before the quadrilateral changes.
    Element* added = nullptr;
    elNewElement(&me2DMesh.elements, &added, quad->material, quadratic ? 6 : 3);
    if (!added) return false;
    MeshNode* m = nullptr;
    if (quadratic) {
        // The new diagonal needs a midside node of its own, which both halves will share.
        m = first ? meiNewMidsideNode(&me2DMesh.nodes, c[0], c[2]) : meiNewMidsideNode(&me2DMesh.nodes, c[1], c[3]);
        if (!m) {
            elFreeElement(&me2DMesh.elements, &added);
            return false;
        }
    }
    meiDelete2DContourLabels();
    mdEraseElement(quad);
    // Unlinking needs the element's present node list, so it comes before the resize. L keeps the
    // nodes for filling the halves.
    noUnlinkElementFromNodes(quad);
    if (elResizeElement(quad, quadratic ? 6 : 3)) {
        // The element lost its arrays: it cannot stay in the mesh.
        elFreeElement(&me2DMesh.elements, &quad);
        elFreeElement(&me2DMesh.elements, &added);
        if (m) noDeleteNode(&me2DMesh.nodes, &m);
        return false;
    }
    auto set = [](Element* e, std::initializer_list<MeshNode*> nodes) {
        int i = 0;
        for (MeshNode* node : nodes) e->nodes[i++] = node;
    };
    // Both halves keep the counter-clockwise order. In the quadratic case m stands between the two
    // ends of the diagonal: after L[4] and before L[0] in the first half, between L[0] and L[4] in
    // the second.
    if (!quadratic) {
        if (first) {
            set(quad, {c[0], c[1], c[2]});
            set(added, {c[0], c[2], c[3]});
        } else {
            set(quad, {c[0], c[1], c[3]});
            set(added, {c[1], c[2], c[3]});
        }
    } else if (first) {
        set(quad, {L[0], L[1], L[2], L[3], L[4], m});
        set(added, {L[0], m, L[4], L[5], L[6], L[7]});
    } else {
        set(quad, {L[0], L[1], L[2], m, L[6], L[7]});
        set(added, {L[2], L[3], L[4], L[5], L[6], m});
    }
    // Links, centroid and drawing all depend on the node slots, so they follow the filling.
    for (Element* e : {quad, added}) {
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        mdDrawElement(e);
    }
    meiDelete2DContourLabels();
    return true;
}

void meSplitQuadrilateralsCommand() {
    if (!me2DMesh.elements.first) {
        gnMessage(mkWarning, "There are no elements to split.");
        return;
    }
    bool any = false;
    for (const Element* e = me2DMesh.elements.first; e && !any; e = e->next) any = e->selected;
    if (!any) {
        BYTE ok = 0;
        gnInquiry(mkInquiry, "No elements are selected.  Do you want to split the entire mesh?", &ok);
        if (!ok) return;
    }
    gnBusyCursor(1);
    for (Element* e = me2DMesh.elements.first; e;) {
        Element* next = e->next;
        // Without a selection every quadrilateral is taken. The first split that fails ends the
        // walk, since the failed element may have been freed; those split before it stay split.
        if ((!any || e->selected) && !elIsTriangle(e) && !meiSplitQuadrilateral(e)) break;
        e = next;
    }
    seClearAllSelections(0);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 0;
    // The remembered hit may name a sub-triangle of an element that has just changed shape.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    gnBusyCursor(0);
}

// Replaces the shared edge s-t by the diagonal r-u. refused stays 1 unless the exchange is made. A
// pair whose outline is not convex is refused: with s (0,0), t (4,0), r (6,2) and u (6,-2), both s
// and t lie left of the line r-u.
void meiSwapTriangleDiagonal(Element* triangle, Element* adjacent, int* refused) {
    *refused = 1;
    if (!elIsTriangle(triangle) || !elIsTriangle(adjacent) || triangle->nodeCount != adjacent->nodeCount) return;
    const int k = meiSharedEdgeSlot(adjacent, triangle);
    if (k < 0) return;
    // For adjacent = (S, T, R) and triangle = (T, S, U), k is 0; r is the corner of adjacent off
    // the shared edge, and u, the corner after s in triangle, is the opposite one.
    const MeshNode* s = adjacent->nodes[k];
    const MeshNode* t = adjacent->nodes[elNextCornerIndex(adjacent, k)];
    const MeshNode* r = adjacent->nodes[elNextCornerIndex(adjacent, elNextCornerIndex(adjacent, k))];
    const int j = elGetNodeIndex(triangle, s);
    const MeshNode* u = triangle->nodes[elNextCornerIndex(triangle, j)];
    // s and t must lie on opposite sides of the new diagonal r-u.
    if (meIsOnSameSide(meiPoint(r), meiPoint(u), meiPoint(s), meiPoint(t)) ||
        meIsOnSameSide(meiPoint(r), meiPoint(u), meiPoint(t), meiPoint(s)))
        return;
    meiDelete2DContourLabels();
    mdExchangeDiagonal(triangle, adjacent, &me2DMesh.nodes);
    *refused = 0;
}

namespace {

// The triangle under the screen point and the neighbour across its corner
// edge nearest to the point, within the 8-pixel pick window; null
// neighbour when there is none.
struct ClickedEdge {
    // Set to the element passed in, even when that is null or not a triangle; the other two fields
    // then keep their defaults.
    Element* triangle = nullptr;
    Element* neighbor = nullptr;
    bool near = false;
};

ClickedEdge meiEdgeAtPoint(Element* element, double x, double y) {
    ClickedEdge r;
    r.triangle = element;
    if (!element || !elIsTriangle(element)) return r;
    const Mpoint3 p{x, y, 0.0};
    double nearest = 0.0;
    int edge = 0;
    for (int c = 0, k = 0; c < 3; ++c, k = elNextCornerIndex(element, k)) {
        const MeshNode* a = element->nodes[k];
        const MeshNode* b = element->nodes[elNextCornerIndex(element, k)];
        const double d = gmDistancePointToSegment2D(Mpoint3{a->x, a->y, 0.0}, Mpoint3{b->x, b->y, 0.0}, p);
        // The first edge always sets the distance, so nearest needs no large starting value.
        if (c == 0 || d < nearest) {
            nearest = d;
            edge = k;
        }
    }
    // The distance is scaled to pixels with half a pixel added, so anything below 8.5 pixels
    // passes: 2 units at scale 4 give 8.5 and pass, 2.2 units give 9.3 and do not.
    const double pixels = nearest * std::fabs(vwView.xScale) + 0.5;
    r.near = pixels < 9.0;
    if (!r.near) return r;
    const MeshNode* a = element->nodes[edge];
    const MeshNode* b = element->nodes[elNextCornerIndex(element, edge)];
    r.neighbor = meFindElementWithEdge(a, b);
    // Finding the clicked triangle itself counts as having no neighbour.
    if (r.neighbor == element) r.neighbor = nullptr;
    return r;
}

// The world point is written even when no element is hit and null is returned. The hit is kept
// locally, leaving meLastHitSubTriangle alone.
Element* meiElementAtScreenPoint(int sx, int sy, double* x, double* y) {
    double p[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(sx, sy, p);
    *x = p[0], *y = p[1];
    SubTriangle hit{nullptr, 0};
    int notFound = 1;
    meFindElementContainingPoint(&me2DMesh.elements, &hit, p[0], p[1], &notFound);
    return notFound ? nullptr : hit.element;
}

void meiRedrawSnapGrid() {
    if (drawingGrid.shown) vwDrawSnapGrid();
}

}  // namespace

void meSwapEdgeAtPoint(int sx, int sy) {
    double x = 0.0, y = 0.0;
    Element* element = meiElementAtScreenPoint(sx, sy, &x, &y);
    // A null element is allowed here: it comes back without a neighbour and is turned away by the
    // next test.
    const ClickedEdge c = meiEdgeAtPoint(element, x, y);
    if (!element || !elIsTriangle(element) || !c.neighbor || !elIsTriangle(c.neighbor)) {
        tkBeep();
        return;
    }
    // Both are erased while they still have their old edges and drawn again whether or not the
    // swap was made, so a refusal leaves them on the screen.
    mdEraseElement(element);
    mdEraseElement(c.neighbor);
    int refused = 1;
    meiSwapTriangleDiagonal(element, c.neighbor, &refused);
    mdDrawElement(element);
    mdDrawElement(c.neighbor);
    if (refused) {
        tkBeep();
        return;
    }
    meiDelete2DContourLabels();
    meiRedrawSnapGrid();
}

// A click in a quadrilateral splits it; a click in a triangle merges it with the triangle across
// the nearest edge. Each way out has to turn the busy cursor off again.
void meMergeOrSplitAtPoint(int sx, int sy) {
    if (!me2DMesh.elements.first) return;
    gnBusyCursor(1);
    double x = 0.0, y = 0.0;
    Element* element = meiElementAtScreenPoint(sx, sy, &x, &y);
    if (!element) {
        tkBeep();
        gnBusyCursor(0);
        return;
    }
    if (!elIsTriangle(element)) {
        if (!meiSplitQuadrilateral(element)) tkBeep();
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        gnBusyCursor(0);
        return;
    }
    const ClickedEdge c = meiEdgeAtPoint(element, x, y);
    if (!c.neighbor || !elIsTriangle(c.neighbor)) {
        tkBeep();
        gnBusyCursor(0);
        return;
    }
    int result = meMergeRefused;
    // The minimum interior angle is not tested for a clicked pair; only the checks inside the
    // merge can refuse it.
    meiMergeTwoTriangles(element, c.neighbor, &result);
    gnBusyCursor(0);
    if (result != meMerged) {
        tkBeep();
        if (result == meMergeMaterialsDiffer) gnMessage(mkWarning, "Elements of different materials cannot be merged.");
        return;
    }
    // Both triangles are freed by now, and the remembered hit could still point to one of them.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    meiDelete2DContourLabels();
    meiRedrawSnapGrid();
}
