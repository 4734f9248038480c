// Merging two triangles of the 2D mesh into a quadrilateral, over the
// whole mesh by the minimum interior angle, splitting a quadrilateral along
// its shorter diagonal, and swapping the diagonal of two triangles. What
// changes is drawn through meEditHooks as it changes.
#include "work/mesh/edit/merge_split.h"

#include <initializer_list>

#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

MeEditHooks meEditHooks;

void meiDrawEditedElement(Element* element) {
    if (meEditHooks.drawElement) meEditHooks.drawElement(element);
}

void meiEraseEditedElement(const Element* element) {
    if (meEditHooks.eraseElement) meEditHooks.eraseElement(element);
}

void meiDrawEditedNode(MeshNode* node) {
    if (meEditHooks.drawNode) meEditHooks.drawNode(node);
}

namespace {

constexpr double kPi = 3.141592654;
constexpr double kAngleSlack = 1e-6;  // degrees

Mpoint3 meiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

// The corner slots k of a triangle such that its corner edge k -> next is
// shared with the other triangle (which runs it the other way); -1 when
// none.
int meiSharedEdgeSlot(const Element* t, const Element* other) {
    for (int c = 0, k = 0; c < elGetCornerCount(t); ++c, k = elNextCornerIndex(t, k)) {
        const MeshNode* from = t->nodes[k];
        const MeshNode* to = t->nodes[elNextCornerIndex(t, k)];
        const int j = elGetNodeIndex(other, to);
        if (j < other->nodeCount && other->nodes[elNextCornerIndex(other, j)] == from) return k;
    }
    return -1;
}

// The quadrilateral the pair would form, counter-clockwise, starting at
// the corner after the shared edge of the first triangle.
bool meiQuadCorners(const Element* t1, const Element* t2, const MeshNode* q[4]) {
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
    for (int i = elNextCornerIndex(triangle, k), c = 0; c < n1 - (quadratic ? 1 : 0); ++c, i = (i + 1) % n1)
        quad->nodes[slot++] = triangle->nodes[i];
    const int x2 = elGetNodeIndex(adjacent, triangle->nodes[k]);
    for (int i = (x2 + 1) % n1, c = 0; c < (quadratic ? 3 : 1); ++c, i = (i + 1) % n1)
        quad->nodes[slot++] = adjacent->nodes[i];
    elComputeCentroid(quad);
    quad->mark = 0;
    if (elHasBadSubTriangle(quad)) {
        elFreeElement(&me2DMesh.elements, &quad);
        return;
    }
    meiDelete2DContourLabels();
    MeshNode* sharedMidside = quadratic ? triangle->nodes[k + 1] : nullptr;
    for (Element* t : {triangle, adjacent}) {
        meiEraseEditedElement(t);
        noUnlinkElementFromNodes(t);
        elFreeElement(&me2DMesh.elements, &t);
    }
    if (sharedMidside) noDeleteNode(&me2DMesh.nodes, &sharedMidside);
    noLinkElementToNodes(quad);
    meiDrawEditedElement(quad);
    *result = meMerged;
    if (merged) *merged = quad;
}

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
                const bool wasNext = n == next;
                Element* afterNext = wasNext ? n->next : nullptr;
                int result = meMergeRefused;
                meiMergeTwoTriangles(e, n, &result);
                if (result != meMerged) continue;
                if (wasNext) next = afterNext;
                break;
            }
        }
        e = next;
    }
}

bool meiSplitQuadrilateral(Element* quad) {
    const int n = quad->nodeCount;
    if (n != 4 && n != 8) return false;
    const bool quadratic = n == 8;
    const int step = quadratic ? 2 : 1;
    MeshNode* L[8];
    for (int i = 0; i < n; ++i) L[i] = quad->nodes[i];
    MeshNode* c[4] = {L[0], L[step], L[2 * step], L[3 * step]};
    auto area = [](const MeshNode* a, const MeshNode* b, const MeshNode* d) {
        return ((b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x)) / 2.0;
    };
    bool first = gnDistance2D(meiPoint(c[0]), meiPoint(c[2])) <= gnDistance2D(meiPoint(c[1]), meiPoint(c[3]));
    if (first && !(area(c[0], c[1], c[2]) > 0.0 && area(c[0], c[2], c[3]) > 0.0)) first = false;
    else if (!first && !(area(c[0], c[1], c[3]) >= 0.0 && area(c[1], c[2], c[3]) >= 0.0)) first = true;
    // Everything new is made before the quadrilateral changes.
    Element* added = nullptr;
    elNewElement(&me2DMesh.elements, &added, quad->material, quadratic ? 6 : 3);
    if (!added) return false;
    MeshNode* m = nullptr;
    if (quadratic) {
        m = first ? meiNewMidsideNode(&me2DMesh.nodes, c[0], c[2]) : meiNewMidsideNode(&me2DMesh.nodes, c[1], c[3]);
        if (!m) {
            elFreeElement(&me2DMesh.elements, &added);
            return false;
        }
    }
    meiDelete2DContourLabels();
    meiEraseEditedElement(quad);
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
    for (Element* e : {quad, added}) {
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        meiDrawEditedElement(e);
    }
    meiDelete2DContourLabels();
    return true;
}

void meiSwapTriangleDiagonal(Element* triangle, Element* adjacent, int* refused) {
    *refused = 1;
    if (!elIsTriangle(triangle) || !elIsTriangle(adjacent) || triangle->nodeCount != adjacent->nodeCount) return;
    const int k = meiSharedEdgeSlot(adjacent, triangle);
    if (k < 0) return;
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
