// Node insertion into a 2D triangulation of 3- or 6-node triangles, with
// the recursive edge swap that keeps it Delaunay in plan.
#include <cmath>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_locate.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "foundation/progress.h"

int mdDuplicateNodeCount = 0;
NodeList* mdDuplicatesAside = nullptr;

namespace {

bool mdiIsTriangle(const Element* e) { return e && (e->nodeCount == 3 || e->nodeCount == 6); }
int mdiCornerSlot(const Element* e, int k) { return e->nodeCount == 6 ? 2 * (k % 3) : k % 3; }
MeshNode* mdiCorner(const Element* e, int k) { return e->nodes[mdiCornerSlot(e, k)]; }
// The midside node of the edge from corner k to corner k + 1 (none when linear).
MeshNode* mdiMidside(const Element* e, int k) { return e->nodeCount == 6 ? e->nodes[2 * (k % 3) + 1] : nullptr; }
int mdiCornerIndex(const Element* e, const MeshNode* n) {
    for (int k = 0; k < 3; ++k)
        if (mdiCorner(e, k) == n) return k;
    return -1;
}
Mpoint3 mdiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }
// The exact turn of a, b, c: +1 counter-clockwise (the way corners run),
// -1 clockwise, 0 on one line.
int mdiTurn(const MeshNode* a, const MeshNode* b, const MeshNode* c) {
    return gmOrient2D(a->x, a->y, b->x, b->y, c->x, c->y);
}
// The order that breaks exact in-circle ties: by x, then y.
bool mdiLower(const MeshNode* a, const MeshNode* b) { return a->x < b->x || (a->x == b->x && a->y < b->y); }

// Gives a triangle new corners (and midside nodes), keeping its links and
// centroid current.
void mdiSetTriangle(Element* e, MeshNode* a, MeshNode* b, MeshNode* c, MeshNode* mab, MeshNode* mbc, MeshNode* mca) {
    noUnlinkElementFromNodes(e);
    if (e->nodeCount == 6) {
        e->nodes[0] = a, e->nodes[1] = mab, e->nodes[2] = b;
        e->nodes[3] = mbc, e->nodes[4] = c, e->nodes[5] = mca;
    } else {
        e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c;
    }
    noLinkElementToNodes(e);
    elComputeCentroid(e);
}

// The new elements and midside nodes of one insertion, made before anything
// changes so that a failure leaves the mesh as it was.
struct Allocation {
    NodeList* nodes;
    ElementList* elements;
    std::vector<Element*> made;
    std::vector<MeshNode*> mids;
    bool ok = true;

    Element* element(int nodeCount, Material* material) {
        Element* e = nullptr;
        if (ok) elNewElement(elements, &e, material, nodeCount);
        if (!e) ok = false;
        if (e) made.push_back(e);
        return e;
    }
    MeshNode* midside(bool quadratic, const MeshNode* a, const MeshNode* b) {
        if (!quadratic || !ok) return nullptr;
        MeshNode* m = meiNewMidsideNode(nodes, a, b);
        if (!m) ok = false;
        if (m) mids.push_back(m);
        return m;
    }
    void undo() {
        for (Element* e : made) elFreeElement(elements, &e);
        for (MeshNode* m : mids) noDeleteNode(nodes, &m);
    }
};

struct PendingEdge {
    Element* near;
    MeshNode* from;
    MeshNode* to;
};

// The shared edge x -> y of t1 (y -> x in t2): k and j are the corner
// indices of x in t1 and of y in t2; false when the two share no edge.
bool mdiFindSharedEdge(const Element* t1, const Element* t2, int* k, int* j) {
    for (*k = 0; *k < 3; ++*k) {
        *j = mdiCornerIndex(t2, mdiCorner(t1, *k + 1));
        if (*j >= 0 && mdiCorner(t2, *j + 1) == mdiCorner(t1, *k)) return true;
    }
    return false;
}

// The swap of the diagonal between two triangles when the test asks for it.
bool mdiSwapPair(Element* t1, Element* t2, int draw, std::vector<PendingEdge>* pending) {
    if (!t2 || !mdiNeedsSwap(t1, t2)) return false;
    int k = 0, j = 0;
    if (!mdiFindSharedEdge(t1, t2, &k, &j)) return false;
    MeshNode* x = mdiCorner(t1, k);
    MeshNode* y = mdiCorner(t1, k + 1);
    MeshNode* a = mdiCorner(t1, k + 2);
    MeshNode* q = mdiCorner(t2, j + 2);
    // A swap whose result is flat or turned over is refused: a flat near
    // triangle always asks for one, and flat for flat would never end.
    if (mdiTurn(q, y, a) <= 0 || mdiTurn(a, x, q) <= 0) return false;
    if (draw) {
        myiEraseElement(t1);
        myiEraseElement(t2);
    }
    mdExchangeDiagonal(t1, t2, &me2DMesh.nodes);
    if (draw) {
        myiDrawElement(t1);
        myiDrawElement(t2);
    }
    // Depth first, T1's edge before T2's, as a recursion would.
    pending->push_back({t2, x, q});
    pending->push_back({t1, q, y});
    return true;
}

void mdiRunPending(std::vector<PendingEdge>& pending, int draw) {
    while (!pending.empty()) {
        const PendingEdge p = pending.back();
        pending.pop_back();
        const int k = mdiCornerIndex(p.near, p.from);
        if (k < 0 || mdiCorner(p.near, k + 1) != p.to) continue;
        mdiSwapPair(p.near, elGetEdgeNeighbor(p.near, mdiCornerSlot(p.near, k)), draw, &pending);
    }
}

// The swap step on the edge of t from corner `from` to corner `to`.
void mdiSwapEdge(Element* t, MeshNode* from, MeshNode* to, int draw) {
    std::vector<PendingEdge> pending{{t, from, to}};
    mdiRunPending(pending, draw);
}

// Whether splitting edge k of t at the node (and the triangle across it)
// leaves every new triangle turning counter-clockwise.
bool mdiSplitIsSound(const Element* t, int k, const MeshNode* node) {
    const MeshNode* a = mdiCorner(t, k);
    const MeshNode* b = mdiCorner(t, k + 1);
    const MeshNode* c = mdiCorner(t, k + 2);
    if (mdiTurn(a, node, c) <= 0 || mdiTurn(node, b, c) <= 0) return false;
    const Element* n = elGetEdgeNeighbor(t, mdiCornerSlot(t, k));
    if (!n) return true;
    if (!mdiIsTriangle(n)) return false;
    const int kb = mdiCornerIndex(n, b);
    if (kb < 0) return false;
    const MeshNode* d = mdiCorner(n, kb + 2);
    return mdiTurn(node, a, d) > 0 && mdiTurn(b, node, d) > 0;
}

}  // namespace

bool mdExchangeDiagonal(Element* t1, Element* t2, const NodeList* nodes) {
    if (!mdiIsTriangle(t1) || !mdiIsTriangle(t2) || t1->nodeCount != t2->nodeCount) return false;
    int k = 0, j = 0;
    if (!mdiFindSharedEdge(t1, t2, &k, &j)) return false;
    MeshNode* x = mdiCorner(t1, k);
    MeshNode* y = mdiCorner(t1, k + 1);
    MeshNode* a = mdiCorner(t1, k + 2);
    MeshNode* q = mdiCorner(t2, j + 2);
    MeshNode* diagonal = mdiMidside(t1, k);
    MeshNode* mya = mdiMidside(t1, k + 1);
    MeshNode* max = mdiMidside(t1, k + 2);
    MeshNode* mxq = mdiMidside(t2, j + 1);
    MeshNode* mqy = mdiMidside(t2, j + 2);
    if (diagonal) meiPlaceMidsideNode(nodes, diagonal, a, q);
    mdiSetTriangle(t1, q, y, a, mqy, mya, diagonal);
    mdiSetTriangle(t2, a, x, q, max, mxq, diagonal);
    return true;
}

bool mdiNeedsSwap(const Element* nearTriangle, const Element* farTriangle) {
    if (!mdiIsTriangle(nearTriangle) || !mdiIsTriangle(farTriangle)) return false;
    if (myMeshingSettings.preserveMaterialBoundaries && nearTriangle->material != farTriangle->material) return false;
    // The far apex and the shared edge x -> y of the near triangle.
    int k = 0, j = 0;
    if (!mdiFindSharedEdge(nearTriangle, farTriangle, &k, &j)) return false;
    const MeshNode* x = mdiCorner(nearTriangle, k);
    const MeshNode* y = mdiCorner(nearTriangle, k + 1);
    const MeshNode* a = mdiCorner(nearTriangle, k + 2);
    const MeshNode* q = mdiCorner(farTriangle, j + 2);
    const int orientation = mdiTurn(x, y, a);
    if (orientation == 0) return true;  // a flat near triangle always asks for a swap
    const int inside = gmInCircle(x->x, x->y, y->x, y->y, a->x, a->y, q->x, q->y) * orientation;
    if (inside != 0) return inside > 0;
    // Exactly on the circle: the diagonal through the lowest of the four in
    // (x, y) order, whichever triangle is the near one; on an axis-parallel
    // rectangle that is the diagonal from lower left to upper right.
    const MeshNode* across = mdiLower(a, q) ? a : q;
    const MeshNode* along = mdiLower(x, y) ? x : y;
    return mdiLower(across, along);
}

void mdiSwapEdgeIfNeeded(Element* nearTriangle, Element* farTriangle, int* swapped, int draw) {
    std::vector<PendingEdge> pending;
    *swapped = mdiSwapPair(nearTriangle, farTriangle, draw, &pending) ? 1 : 0;
    mdiRunPending(pending, draw);
}

void mdSwapAllEdges(ElementList* elementList, int draw, int* aborted) {
    *aborted = 0;
    bool again = true;
    while (again) {
        again = false;
        for (Element* e = elementList->first; e; e = e->next) {
            if (mdiIsTriangle(e)) {
                for (int k = 0; k < 3; ++k) {
                    int swapped = 0;
                    mdiSwapEdgeIfNeeded(e, elGetEdgeNeighbor(e, mdiCornerSlot(e, k)), &swapped, draw);
                    if (swapped) again = true;
                }
            }
            if (gnCheckAbort()) {
                *aborted = 1;
                return;
            }
        }
    }
}

void mdInsertNodeIntoTriangulation(NodeList* nodeList, ElementList* elementList, MeshNode** nodePtr, Element* t,
                                   int draw) {
    MeshNode* node = *nodePtr;
    if (!node || !mdiIsTriangle(t)) return;
    MeshNode* c[3] = {mdiCorner(t, 0), mdiCorner(t, 1), mdiCorner(t, 2)};
    for (MeshNode* corner : c) {
        if (gmPointsEqual2D(node->x, node->y, corner->x, corner->y)) {
            ++mdDuplicateNodeCount;
            if (mdDuplicatesAside) {
                noMoveNodeToList(node, nodeList, mdDuplicatesAside);
                *nodePtr = nullptr;
            } else {
                noDeleteNode(nodeList, nodePtr);
            }
            return;
        }
    }
    const bool quadratic = t->nodeCount == 6;
    // The split edge: the one the node lies on exactly. A node strictly
    // inside makes three triangles however close to an edge (the swaps then
    // leave exactly the Delaunay triangles). A node just beyond the triangle
    // (a locate that let it in within the tolerance) splits the nearest edge
    // whose line it is on within the tolerance, or that it lies beyond,
    // between the edge's ends, as long as every triangle the split makes
    // turns counter-clockwise.
    int side[3];
    for (int k = 0; k < 3; ++k) side[k] = mdiTurn(c[k], c[(k + 1) % 3], node);
    const bool inside = side[0] > 0 && side[1] > 0 && side[2] > 0;
    int split = -1;
    for (int k = 0; k < 3 && split < 0; ++k)
        if (side[k] == 0 && side[(k + 1) % 3] > 0 && side[(k + 2) % 3] > 0) split = k;
    double nearest = 0.0;
    const bool decided = inside || split >= 0;
    for (int k = 0; k < 3 && !decided; ++k) {
        const MeshNode* a = c[k];
        const MeshNode* b = c[(k + 1) % 3];
        const double dx = b->x - a->x, dy = b->y - a->y;
        const double lengthSquared = dx * dx + dy * dy;
        if (lengthSquared <= 0.0) continue;
        const double along = ((node->x - a->x) * dx + (node->y - a->y) * dy) / lengthSquared;
        if (along <= 0.0 || along >= 1.0) continue;
        const bool onLine = meIsPointOnLine(mdiPoint(a), mdiPoint(b), mdiPoint(node));
        if (!onLine && side[k] > 0) continue;
        if (!mdiSplitIsSound(t, k, node)) continue;
        const double off = (node->x - a->x) * dy - (node->y - a->y) * dx;
        const double distance = std::fabs(off) / std::sqrt(lengthSquared);
        if (split < 0 || distance < nearest) split = k, nearest = distance;
    }
    if (split < 0 && !inside) return;

    Allocation alloc{nodeList, elementList, {}, {}};
    if (split < 0) {
        Element* e1 = alloc.element(t->nodeCount, t->material);
        Element* e2 = alloc.element(t->nodeCount, t->material);
        MeshNode* n0 = alloc.midside(quadratic, c[0], node);
        MeshNode* n1 = alloc.midside(quadratic, c[1], node);
        MeshNode* n2 = alloc.midside(quadratic, c[2], node);
        if (!alloc.ok) return alloc.undo();
        MeshNode *m01 = mdiMidside(t, 0), *m12 = mdiMidside(t, 1), *m20 = mdiMidside(t, 2);
        if (draw) myiEraseElement(t);
        mdiSetTriangle(t, c[0], node, c[2], n0, n2, m20);
        mdiSetTriangle(e1, c[0], c[1], node, m01, n1, n0);
        mdiSetTriangle(e2, node, c[1], c[2], n1, m12, n2);
        if (draw) {
            myiDrawElement(t);
            myiDrawElement(e1);
            myiDrawElement(e2);
        }
        mdiSwapEdge(e1, c[0], c[1], draw);
        mdiSwapEdge(e2, c[1], c[2], draw);
        mdiSwapEdge(t, c[2], c[0], draw);
        return;
    }
    MeshNode* a = c[split];
    MeshNode* b = c[(split + 1) % 3];
    MeshNode* cc = c[(split + 2) % 3];
    MeshNode *mab = mdiMidside(t, split), *mbc = mdiMidside(t, split + 1), *mca = mdiMidside(t, split + 2);
    Element* n = elGetEdgeNeighbor(t, mdiCornerSlot(t, split));
    if (n && (!mdiIsTriangle(n) || n->nodeCount != t->nodeCount)) return;
    if (!n) {
        Element* e = alloc.element(t->nodeCount, t->material);
        MeshNode* mnb = alloc.midside(quadratic, node, b);
        MeshNode* mnc = alloc.midside(quadratic, node, cc);
        if (!alloc.ok) return alloc.undo();
        if (draw) myiEraseElement(t);
        if (mab) meiPlaceMidsideNode(nodeList, mab, a, node);
        mdiSetTriangle(t, a, node, cc, mab, mnc, mca);
        mdiSetTriangle(e, node, b, cc, mnb, mbc, mnc);
        if (draw) {
            myiDrawElement(t);
            myiDrawElement(e);
        }
        mdiSwapEdge(e, b, cc, draw);
        mdiSwapEdge(t, cc, a, draw);
        return;
    }
    const int kb = mdiCornerIndex(n, b);
    MeshNode* d = mdiCorner(n, kb + 2);
    MeshNode *mad = mdiMidside(n, kb + 1), *mdb = mdiMidside(n, kb + 2);
    Element* e1 = alloc.element(t->nodeCount, t->material);
    Element* e2 = alloc.element(n->nodeCount, n->material);
    MeshNode* mnb = alloc.midside(quadratic, node, b);
    MeshNode* mnc = alloc.midside(quadratic, node, cc);
    MeshNode* mnd = alloc.midside(quadratic, node, d);
    if (!alloc.ok) return alloc.undo();
    if (draw) {
        myiEraseElement(t);
        myiEraseElement(n);
    }
    if (mab) meiPlaceMidsideNode(nodeList, mab, a, node);
    mdiSetTriangle(t, a, node, cc, mab, mnc, mca);
    mdiSetTriangle(e1, node, b, cc, mnb, mbc, mnc);
    mdiSetTriangle(n, node, a, d, mab, mad, mnd);
    mdiSetTriangle(e2, b, node, d, mnb, mnd, mdb);
    if (draw) {
        myiDrawElement(t);
        myiDrawElement(e1);
        myiDrawElement(n);
        myiDrawElement(e2);
    }
    mdiSwapEdge(e1, b, cc, draw);
    mdiSwapEdge(e2, d, b, draw);
    mdiSwapEdge(t, cc, a, draw);
    mdiSwapEdge(n, a, d, draw);
}
