// Mesh breaklines: the segments of node strings are forced into the corner
// edges of the 2D mesh. Existing nodes lying on a segment join its string,
// quadrilaterals a segment crosses are split, and the diagonals crossing
// each segment are swapped until the segment is an edge.
#include "work/mesh/edit/mesh_breaklines.h"

#include <list>
#include <new>
#include <utility>

#include "foundation/geom2d.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_locate.h"
#include "work/mesh/edit/merge_split.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "foundation/messages.h"

namespace {

// One string being worked on: its nodes, and for each the place it had in
// the string as handed in (-1 for a node put in).
struct WorkString {
    std::vector<MeshNode*>* nodes;
    std::vector<int> origin;
    std::size_t size() const { return nodes->size(); }
    MeshNode*& at(std::size_t i) { return (*nodes)[i]; }
    // The node after place i; false after the out-of-memory report.
    bool insertAfter(std::size_t i, MeshNode* node, const char* caller) {
        try {
            origin.insert(origin.begin() + static_cast<std::ptrdiff_t>(i + 1), -1);
            nodes->insert(nodes->begin() + static_cast<std::ptrdiff_t>(i + 1), node);
        } catch (const std::bad_alloc&) {
            // Both or neither: the place list must match the nodes.
            if (origin.size() != nodes->size()) origin.erase(origin.begin() + static_cast<std::ptrdiff_t>(i + 1));
            gnOutOfMemory(caller);
            return false;
        }
        return true;
    }
};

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
                meiEraseEditedElement(e1);
                meiEraseEditedElement(e2);
            }
            int refused = 1;
            meiSwapTriangleDiagonal(e1, e2, &refused);
            if (draw) {
                meiDrawEditedElement(e1);
                meiDrawEditedElement(e2);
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


// A new corner node of the 2D mesh at (x, y, z), put into the
// triangulation inside the element that holds it (a quadrilateral there is
// split first). Null when the node could not be made or placed; a node
// that fell on an existing corner comes back as that corner.
MeshNode* meiInsertStringNode(double x, double y, double z, int draw, bool* failed) {
    *failed = false;
    NodeList* nodes = &me2DMesh.nodes;
    ElementList* elements = &me2DMesh.elements;
    SubTriangle hit{nullptr, 0};
    int notFound = 1;
    meFindElementContainingPoint(elements, &hit, x, y, &notFound);
    if (notFound || !hit.element) return nullptr;
    if (!elIsTriangle(hit.element)) {
        if (!meiSplitQuadrilateral(hit.element)) {
            *failed = true;
            return nullptr;
        }
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        meFindElementContainingPoint(elements, &hit, x, y, &notFound);
        if (notFound || !hit.element) return nullptr;
    }
    MeshNode* node = nullptr;
    noNewNode(nodes, &node);
    if (!node) {
        *failed = true;
        return nullptr;
    }
    node->x = x, node->y = y, node->z = z;
    node->midside = 0;
    MeshNode* made = node;
    mdInsertNodeIntoTriangulation(nodes, elements, &node, hit.element, draw);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    if (!node) {
        // A duplicate of a corner: that corner is the string's node.
        for (int k = 0; k < hit.element->nodeCount; ++k) {
            MeshNode* c = hit.element->nodes[k];
            if (c && !c->midside && c->x == x && c->y == y) return c;
        }
        return nullptr;
    }
    if (!node->elementLinks) {
        // Not placed: the node goes again rather than float outside.
        noDeleteNode(nodes, &made);
        return nullptr;
    }
    return node;
}

// Where the strings cross the mesh boundary they get a node, so that no
// segment runs outside the mesh between two of its corners.
bool meiCheckBreaklinesWithBoundary(std::vector<WorkString>& strings, int zFromMesh, int draw) {
    for (WorkString& s : strings) {
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            MeshNode* a = s.at(i);
            for (int guard = 0; guard < 10000; ++guard) {
                MeshNode* b = s.at(i + 1);
                bool cut = false;
                for (Element* e = me2DMesh.elements.first; e && !cut; e = e->next) {
                    for (int c = 0, k = 0; c < elGetCornerCount(e) && !cut; ++c, k = elNextCornerIndex(e, k)) {
                        if (elGetEdgeNeighbor(e, k)) continue;
                        MeshNode* p = e->nodes[k];
                        MeshNode* q = e->nodes[elNextCornerIndex(e, k)];
                        MeshNode* m = elIsLinearElement(e) ? nullptr : e->nodes[k + 1];
                        if (a == p || a == q || b == p || b == q || (m && (m == a || m == b))) continue;
                        double x = 0, y = 0, zSegment = 0, zEdge = 0;
                        int hit = 0;
                        meIntersectSegments(meiPoint(a), meiPoint(b), meiPoint(p), meiPoint(q), &x, &y, &zSegment,
                                            &zEdge, &hit);
                        if (!hit) continue;
                        if (m) {
                            meiPlaceMidsideNode(&me2DMesh.nodes, m, p, q);
                            elComputeCentroid(e);
                        }
                        bool failed = false;
                        MeshNode* node = meiInsertStringNode(x, y, zFromMesh ? zEdge : zSegment, draw, &failed);
                        if (failed) return false;
                        if (!node || node == a || node == b) continue;
                        if (!s.insertAfter(i, node, "meiCheckBreaklinesWithBoundary")) return false;
                        cut = true;
                    }
                }
                if (!cut) break;
            }
        }
    }
    return true;
}

// A string end on a midside node of a segment that is no element edge is
// replaced by a corner node at the same place.
bool meiReplaceMidsideStringNode(MeshNode*& slot, int draw) {
    MeshNode* m = slot;
    if (!m->midside || !m->elementLinks) return true;
    for (int pass = 0; pass < 2; ++pass) {
        Element* e = nullptr;
        int i = 0;
        for (ElementLink* l = m->elementLinks; l; l = l->next, ++i)
            if (i == pass) e = l->element;
        if (e && !elIsTriangle(e) && !meiSplitQuadrilateral(e)) return false;
    }
    bool failed = false;
    MeshNode* node = meiInsertStringNode(m->x, m->y, m->z, draw, &failed);
    if (failed) return false;
    if (node) slot = node;
    return true;
}

// The nodes inside the diametral circle of a-b push the segment apart: one
// on the line joins the string as it is; else the one nearest the segment
// is projected onto it and a new node goes there. True when a node was
// added to the mesh.
bool meiProjectOneSegment(WorkString& s, std::size_t i, int zFromMesh, int draw, bool* failed) {
    *failed = false;
    MeshNode* a = s.at(i);
    MeshNode* b = s.at(i + 1);
    const double mx = (a->x + b->x) / 2, my = (a->y + b->y) / 2;
    const double r2 = (a->x - mx) * (a->x - mx) + (a->y - my) * (a->y - my);
    MeshNode* onLine = nullptr;
    MeshNode* nearest = nullptr;
    double nearestDistance = 0;
    for (MeshNode* w = me2DMesh.nodes.first; w; w = w->next) {
        if (w == a || w == b || w->midside) continue;
        const double d2 = (w->x - mx) * (w->x - mx) + (w->y - my) * (w->y - my);
        if (d2 > r2) continue;
        if (meiOnSegmentLine(a, b, w)) {
            if (!onLine) onLine = w;
            continue;
        }
        const double d = gmDistancePointToSegment2D(meiPoint(a), meiPoint(b), meiPoint(w));
        if (!nearest || d < nearestDistance) nearest = w, nearestDistance = d;
    }
    if (onLine) {
        if (!s.insertAfter(i, onLine, "meiProcessBreaklinesByProjectingPoints")) *failed = true;
        return false;
    }
    if (!nearest) return false;
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0) return false;
    const double t = ((nearest->x - a->x) * dx + (nearest->y - a->y) * dy) / len2;
    const double x = a->x + t * dx, y = a->y + t * dy;
    double z = a->z + t * (b->z - a->z);
    if (zFromMesh) {
        SubTriangle hit{nullptr, 0};
        int notFound = 1;
        meFindElementContainingPoint(&me2DMesh.elements, &hit, x, y, &notFound);
        if (notFound || !hit.element) return false;
        z = elEvaluateZInSubTriangle(hit, x, y);
    }
    MeshNode* node = meiInsertStringNode(x, y, z, draw, failed);
    if (*failed || !node || node == a || node == b) return false;
    if (!s.insertAfter(i, node, "meiProcessBreaklinesByProjectingPoints")) {
        *failed = true;
        return false;
    }
    return true;
}

bool meiProcessBreaklinesByProjectingPoints(std::vector<WorkString>& strings, int zFromMesh, int draw) {
    // Each added node splits a segment in two shorter ones; a bound on the
    // passes keeps a pathological string from running on.
    for (int pass = 0; pass < 1000; ++pass) {
        bool added = false;
        for (WorkString& s : strings) {
            for (std::size_t i = 0; i + 1 < s.size(); ++i) {
                MeshNode* a = s.at(i);
                MeshNode* b = s.at(i + 1);
                if ((a->midside || b->midside) && !meAreNodesAdjacent(a, b)) {
                    if (a->midside && !meiReplaceMidsideStringNode(s.at(i), draw)) return false;
                    if (b->midside && !meiReplaceMidsideStringNode(s.at(i + 1), draw)) return false;
                }
            }
            int steps = 0;
            for (std::size_t i = 0; i + 1 < s.size() && ++steps < 1000000;) {
                MeshNode* a = s.at(i);
                MeshNode* b = s.at(i + 1);
                if (a == b || meAreCornersAdjacent(a, b)) {
                    ++i;
                    continue;
                }
                bool failed = false;
                const std::size_t before = s.size();
                if (meiProjectOneSegment(s, i, zFromMesh, draw, &failed)) added = true;
                if (failed) return false;
                // A node put into the string: the shorter segment again.
                if (s.size() == before) ++i;
            }
        }
        if (!added) break;
    }
    return true;
}
}  // namespace

namespace {

bool meiForceStrings(std::vector<WorkString>& strings, int project, int zFromMesh, int draw, int checkBoundary) {
    meiDelete2DContourLabels();
    if (checkBoundary && !meiCheckBreaklinesWithBoundary(strings, zFromMesh, draw)) return false;
    if (project && !meiProcessBreaklinesByProjectingPoints(strings, zFromMesh, draw)) return false;
    for (WorkString& s : strings) {
        for (std::size_t i = 0; i + 1 < s.size();) {
            MeshNode* a = s.at(i);
            MeshNode* b = s.at(i + 1);
            if (a == b || meAreCornersAdjacent(a, b)) {
                ++i;
                continue;
            }
            std::list<std::pair<MeshNode*, MeshNode*>> crossed;
            MeshNode* on = nullptr;
            const Walk walk = meiGetListOfIntersectingEdges(a, b, &crossed, &on);
            if (walk == Walk::failed) return false;
            if (walk == Walk::nodeOnSegment) {
                // The node joins the string; the segment up to it comes next.
                if (!s.insertAfter(i, on, "meiPreprocessBreakline")) return false;
                continue;
            }
            if (walk == Walk::edgesFound) meiSwapEdgesAlongSegment(a, b, crossed, draw);
            ++i;
        }
    }
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    return true;
}

}  // namespace

bool meForceBreaklines(MeNodeStrings& strings, int project, int zFromMesh, int draw, int checkBoundary,
                       std::vector<std::vector<int>>* origins) {
    if (origins) origins->clear();
    if (strings.empty()) {
        gnMessage(mkWarning, "You must enter some node strings first.");
        return true;
    }
    std::vector<WorkString> work;
    try {
        work.reserve(strings.size());
        if (origins) origins->reserve(strings.size());
        for (std::vector<MeshNode*>& nodes : strings) {
            WorkString& w = work.emplace_back(WorkString{&nodes, {}});
            w.origin.resize(nodes.size());
            for (std::size_t k = 0; k < nodes.size(); ++k) w.origin[k] = static_cast<int>(k);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("meProcessBreaklines");
        return false;
    }
    const bool done = meiForceStrings(work, project, zFromMesh, draw, checkBoundary);
    // The room was reserved: the places move over without allocating.
    if (origins)
        for (WorkString& w : work) origins->push_back(std::move(w.origin));
    return done;
}
