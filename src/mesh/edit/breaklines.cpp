// Mesh breaklines: the segments of the selected node strings are forced
// into the corner edges of the 2D mesh. Existing nodes lying on a segment
// join its string, quadrilaterals a segment crosses are split, and the
// diagonals crossing each segment are swapped until the segment is an edge.
#include <list>
#include <utility>

#include "mesh/display/mesh_display.h"
#include "mesh/edit/mesh_edit.h"
#include "mesh/element_topology.h"
#include "mesh/mesh_locate.h"
#include "select/mesh_node_selection.h"
#include "toolkit/services/messages.h"

namespace {

Mpoint3 meiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

bool meiCrosses(const MeshNode* a, const MeshNode* b, const MeshNode* p, const MeshNode* q) {
    double x = 0, y = 0, z1 = 0, z2 = 0;
    int hit = 0;
    meIntersectSegments(meiPoint(a), meiPoint(b), meiPoint(p), meiPoint(q), &x, &y, &z1, &z2, &hit);
    return hit != 0;
}

bool meiOnSegmentLine(const MeshNode* a, const MeshNode* b, const MeshNode* p) {
    return meIsPointOnLine(meiPoint(a), meiPoint(b), meiPoint(p));
}

// The corner edges of e that do not touch node, in corner order from the
// corner after it.
std::vector<std::pair<MeshNode*, MeshNode*>> meiFarEdges(const Element* e, const MeshNode* node) {
    std::vector<std::pair<MeshNode*, MeshNode*>> edges;
    const int k = elGetNodeIndex(e, node);
    if (k >= e->nodeCount) return edges;
    for (int c = 1, i = elNextCornerIndex(e, k); c < elGetCornerCount(e); ++c, i = elNextCornerIndex(e, i)) {
        MeshNode* p = e->nodes[i];
        MeshNode* q = e->nodes[elNextCornerIndex(e, i)];
        if (p != node && q != node) edges.emplace_back(p, q);
    }
    return edges;
}

enum class Walk { done, edgesFound, nodeOnSegment, lost, failed };

// The corner edges crossed by a -> b, in order from a; splits the
// quadrilaterals on the way. A node found on the segment is put in *on.
Walk meiGetListOfIntersectingEdges(MeshNode* a, MeshNode* b, std::list<std::pair<MeshNode*, MeshNode*>>* crossed,
                                   MeshNode** on) {
    crossed->clear();
    *on = nullptr;
    MeshNode *p = nullptr, *q = nullptr;
    for (int attempt = 0; attempt < 8 && !p; ++attempt) {
        bool split = false;
        // A split moves the links into the element's new arrays, so the
        // walk starts over without stepping on from the old one.
        for (ElementLink* l = a->elementLinks; l && !p && !split; l = split ? nullptr : l->next) {
            Element* e = l->element;
            for (auto [u, v] : meiFarEdges(e, a)) {
                if (!meiCrosses(a, b, u, v)) continue;
                if (!elIsTriangle(e)) {
                    if (!meiSplitQuadrilateral(e)) return Walk::failed;
                    split = true;
                } else {
                    p = u, q = v;
                }
                break;
            }
        }
        if (!split) break;
    }
    if (!p) return Walk::lost;
    for (int guard = 0; guard < 1000000; ++guard) {
        if (p == b || q == b) return crossed->empty() ? Walk::done : Walk::edgesFound;
        if (meiOnSegmentLine(a, b, p)) return *on = p, Walk::nodeOnSegment;
        if (meiOnSegmentLine(a, b, q)) return *on = q, Walk::nodeOnSegment;
        crossed->emplace_back(p, q);
        // The element beyond the edge p -> q runs q -> p.
        Element* far = meFindElementWithEdge(p, q);
        if (!far) return Walk::lost;
        if (!elIsTriangle(far)) {
            if (!meiSplitQuadrilateral(far)) return Walk::failed;
            far = meFindElementWithEdge(p, q);
            if (!far) return Walk::lost;
        }
        if (elGetNodeIndex(far, b) < far->nodeCount) return Walk::edgesFound;
        // Its other two corner edges: p -> r and r -> q.
        const int kp = elGetNodeIndex(far, p);
        MeshNode* r = far->nodes[elNextCornerIndex(far, kp)];
        if (meiOnSegmentLine(a, b, r)) return *on = r, Walk::nodeOnSegment;
        if (meiCrosses(a, b, p, r))
            q = r;
        else if (meiCrosses(a, b, r, q))
            p = r;
        else
            return Walk::lost;
    }
    return Walk::lost;
}

// Swaps the crossed diagonals until a -> b is an edge; stops after a pass
// over the crossings in which nothing could be swapped (the segment is left
// as it is, the mesh valid).
void meiSwapEdgesAlongSegment(MeshNode* a, MeshNode* b, std::list<std::pair<MeshNode*, MeshNode*>>& crossed,
                              int draw) {
    while (!crossed.empty()) {
        bool swappedAny = false;
        for (auto it = crossed.begin(); it != crossed.end();) {
            Element* e1 = meFindElementWithEdge(it->first, it->second);
            Element* e2 = meFindElementWithEdge(it->second, it->first);
            if (!e1 || !e2) {
                it = crossed.erase(it);
                continue;
            }
            if (draw) {
                mdEraseElement(e1);
                mdEraseElement(e2);
            }
            int refused = 1;
            meiSwapTriangleDiagonal(e1, e2, &refused);
            if (draw) {
                mdDrawElement(e1);
                mdDrawElement(e2);
            }
            if (refused) {
                ++it;
                continue;
            }
            swappedAny = true;
            // The new shared edge: the corners the two now have in common.
            MeshNode *c = nullptr, *d = nullptr;
            for (int k = 0; k < e1->nodeCount; k = elNextCornerIndex(e1, k)) {
                if (elGetNodeIndex(e2, e1->nodes[k]) < e2->nodeCount) (c ? d : c) = e1->nodes[k];
                if (elNextCornerIndex(e1, k) == 0) break;
            }
            if (c && d && c != a && c != b && d != a && d != b && meiCrosses(a, b, c, d)) {
                *it = {c, d};
                ++it;
            } else {
                it = crossed.erase(it);
            }
        }
        if (!swappedAny) return;
    }
}

}  // namespace

bool meProcessBreaklines(int project, int zFromMesh, int draw, int checkBoundary) {
    (void)project, (void)zFromMesh, (void)checkBoundary;
    if (!seSelectedNodeStrings) {
        gnMessage(mkWarning, "You must enter some node strings first.");
        return true;
    }
    meiDelete2DContourLabels();
    for (NodeString* s = seSelectedNodeStrings; s; s = s->next) {
        for (SelectionCell* cell = s->first; cell && cell->next;) {
            auto* a = static_cast<MeshNode*>(cell->object);
            auto* b = static_cast<MeshNode*>(cell->next->object);
            if (a == b || meAreCornersAdjacent(a, b)) {
                cell = cell->next;
                continue;
            }
            std::list<std::pair<MeshNode*, MeshNode*>> crossed;
            MeshNode* on = nullptr;
            const Walk walk = meiGetListOfIntersectingEdges(a, b, &crossed, &on);
            if (walk == Walk::failed) return false;
            if (walk == Walk::nodeOnSegment) {
                // The node joins the string; the segment up to it comes next.
                if (!seInsertNodeStringCellAfter(cell, on)) {
                    gnOutOfMemory("meiPreprocessBreakline");
                    return false;
                }
                continue;
            }
            if (walk == Walk::edgesFound) meiSwapEdgesAlongSegment(a, b, crossed, draw);
            cell = cell->next;
        }
    }
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    return true;
}
