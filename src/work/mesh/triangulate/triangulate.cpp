// Triangulating a set of 2D mesh nodes into a Delaunay mesh of 3- or 6-node
// triangles. Small sets start from their convex hull, larger ones from an
// enclosing triangle that is removed at the end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "foundation/fancheck.h"
#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_locate.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

int mdRunNodeCount = 3;

namespace {

int mdiRunNodeCount() { return mdRunNodeCount == 6 ? 6 : 3; }
MeshNode* mdiEnclosing[3] = {nullptr, nullptr, nullptr};
// Set when the run stopped because an element or a node could not be made,
// and when it stopped for any reason.
bool mdiNoMemory = false;
bool mdiStopped = false;

bool mdiIsEnclosing(const MeshNode* n) {
    return n == mdiEnclosing[0] || n == mdiEnclosing[1] || n == mdiEnclosing[2];
}

// A triangle of the run's kind with corners a, b, c (counter-clockwise);
// null after the constructor's report.
Element* mdiNewTriangle(NodeList* nodes, ElementList* elements, MeshNode* a, MeshNode* b, MeshNode* c) {
    Element* e = nullptr;
    elNewElement(elements, &e, mlCurrentMaterial, mdiRunNodeCount());
    if (!e) {
        mdiNoMemory = true;
        return nullptr;
    }
    if (mdiRunNodeCount() == 6) {
        e->nodes[0] = a, e->nodes[2] = b, e->nodes[4] = c;
        int failed = 0;
        elCreateMidsideNodes(nodes, e, &failed);
        if (failed) {
            elFreeElement(elements, &e);
            mdiNoMemory = true;
            return nullptr;
        }
    } else {
        e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c;
    }
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

void mdiDeleteAllElements(NodeList* nodes, ElementList* elements) {
    while (elements->first) {
        Element* e = elements->first;
        elDeleteElement(nodes, elements, &e);
    }
    elInitElementList(elements);
}

// The progress bar of long runs: shown above 250 nodes, moved once per
// whole percent. False when the user stopped it.
class Progress {
public:
    explicit Progress(long total) : total_(total), shown_(total > 250) {
        if (shown_) gnProgress(0.0, "Triangulating...", 0);
    }
    ~Progress() {
        if (shown_) gnProgress(1.0, "Triangulating...", 2);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    bool update(long done) {
        if (!shown_) return true;
        const long percent = done * 100 / total_;
        if (percent < next_) return true;
        next_ = percent + 1;
        return gnProgress(static_cast<double>(done) / static_cast<double>(total_), "Triangulating...", 1) != 0;
    }

private:
    long total_;
    bool shown_;
    long next_ = 1;
};

constexpr int kMaxWalkSteps = 999;

int mdiOrient(const MeshNode* a, const MeshNode* b, double x, double y) {
    return gmOrient2D(a->x, a->y, b->x, b->y, x, y);
}

MeshNode* mdiCornerOf(const Element* e, int k) { return e->nodes[e->nodeCount == 6 ? 2 * (k % 3) : k % 3]; }

// The triangle holding (x, y), walking from t across the first edge that
// has the point strictly outside, never back across the edge just
// crossed, and starting the edge test at a turning offset. The exact side
// test keeps the walk from circling among the long thin triangles of the
// enclosing triangle, where a tolerance can see a point on two sides at
// once. Null when the walk leaves the mesh or runs out of steps.
Element* mdiWalkToPoint(Element* t, double x, double y) {
    int entered = -1;
    for (int step = 0; t && step < kMaxWalkSteps; ++step) {
        if (t->nodeCount != 3 && t->nodeCount != 6) return nullptr;
        int exit = -1;
        for (int i = 0; i < 3 && exit < 0; ++i) {
            const int k = (i + step) % 3;
            if (k != entered && mdiOrient(mdiCornerOf(t, k), mdiCornerOf(t, k + 1), x, y) < 0) exit = k;
        }
        if (exit < 0) return t;
        const MeshNode* to = mdiCornerOf(t, exit + 1);
        Element* next = elGetEdgeNeighbor(t, t->nodeCount == 6 ? 2 * exit : exit);
        if (!next) return nullptr;
        entered = -1;
        for (int k = 0; k < 3; ++k)
            if (mdiCornerOf(next, k) == to) entered = k;
        t = next;
    }
    return nullptr;
}

// Walks to the node from the last position and inserts it; a walk that
// fails (outside, or out of steps) beeps, restarts the search and leaves
// the node out. False when the node was reached but could not go in: inside
// the triangle it always can, so memory ran out.
bool mdiWalkAndInsert(NodeList* nodes, ElementList* elements, MeshNode** node, SubTriangle* at, int draw) {
    if (!at->element) *at = elFirstSubTriangle(elements);
    Element* hit = mdiWalkToPoint(at->element, (*node)->x, (*node)->y);
    if (!hit) {
        tkBeep();
        *at = elFirstSubTriangle(elements);
        return true;
    }
    mdInsertNodeIntoTriangulation(nodes, elements, node, hit, draw);
    // The walk restarts from a triangle that still exists.
    *at = SubTriangle{hit, 0};
    if (*node && !(*node)->elementLinks) {
        mdiNoMemory = true;
        return false;
    }
    return true;
}

bool mdiMakeSuperTriangle(NodeList* nodes, ElementList* elements, int) {
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool first = true;
    for (const MeshNode* n = nodes->first; n; n = n->next) {
        if (n->midside) continue;
        const float x = static_cast<float>(n->x), y = static_cast<float>(n->y);
        if (first) xmin = xmax = x, ymin = ymax = y, first = false;
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    double w = static_cast<double>(xmax) - xmin, h = static_cast<double>(ymax) - ymin;
    if (w == 0.0) w = 100.0;
    if (h == 0.0) h = 100.0;
    const double x0 = xmin - 0.2 * w, x1 = xmin + 2.6 * w;
    const double y0 = ymin - 0.2 * h, y1 = ymin + 2.6 * h;
    const double at[3][2] = {{x0, y1}, {x0, y0}, {x1, y0}};
    for (int i = 0; i < 3; ++i) {
        MeshNode* n = nullptr;
        noNewNode(nodes, &n);
        mdiEnclosing[i] = n;
        if (!n) return false;
        n->x = at[i][0], n->y = at[i][1], n->z = 0.0;
    }
    return mdiNewTriangle(nodes, elements, mdiEnclosing[0], mdiEnclosing[1], mdiEnclosing[2]) != nullptr;
}

void mdiInsertAllNodes(NodeList* nodes, ElementList* elements, int draw, int* aborted) {
    *aborted = 0;
    SubTriangle at = elFirstSubTriangle(elements);
    Progress progress(nodes->count);
    long done = 0;
    for (MeshNode* n = nodes->first; n;) {
        MeshNode* next = n->next;
        if (!n->midside && !mdiIsEnclosing(n)) {
            MeshNode* node = n;
            if (!mdiWalkAndInsert(nodes, elements, &node, &at, draw)) {
                *aborted = 1;
                return;
            }
            if (!draw && gnCheckAbort()) {
                *aborted = 1;
                return;
            }
        }
        if (!progress.update(++done)) {
            *aborted = 1;
            return;
        }
        n = next;
    }
}

void mdiDeleteEnclosingNodes(NodeList* nodes) {
    for (MeshNode*& n : mdiEnclosing) {
        if (n) noDeleteNode(nodes, &n);
        n = nullptr;
    }
}

// Nodes the run leaves out: those a failed walk left without a triangle.
std::vector<const MeshNode*> mdiLeftOut;

int mdiCross(const MeshNode* o, const MeshNode* a, const MeshNode* b) { return mdiOrient(o, a, b->x, b->y); }

// The nodes round v that its triangles join, counter-clockwise from one
// end of the fan to the other; false when they do not make one open fan
// (v is not on the hull).
bool mdiFanAround(const MeshNode* v, std::vector<MeshNode*>* chain) {
    // Each triangle (v, from, to) gives the step from -> to round v.
    std::vector<std::pair<MeshNode*, MeshNode*>> steps;
    for (const ElementLink* link = v->elementLinks; link; link = link->next) {
        const Element* e = link->element;
        int k = -1;
        for (int i = 0; i < 3 && k < 0; ++i)
            if (mdiCornerOf(e, i) == v) k = i;
        if (k < 0) return false;
        steps.emplace_back(mdiCornerOf(e, k + 1), mdiCornerOf(e, k + 2));
    }
    std::sort(steps.begin(), steps.end());
    std::vector<MeshNode*> ends;
    for (const auto& step : steps) ends.push_back(step.second);
    std::sort(ends.begin(), ends.end());
    MeshNode* start = nullptr;
    for (const auto& step : steps) {
        if (std::binary_search(ends.begin(), ends.end(), step.first)) continue;
        if (start) return false;
        start = step.first;
    }
    chain->clear();
    for (MeshNode* at = start; at && chain->size() <= steps.size();) {
        chain->push_back(at);
        const auto next = std::lower_bound(steps.begin(), steps.end(), std::make_pair(at, static_cast<MeshNode*>(nullptr)));
        at = next != steps.end() && next->first == at ? next->second : nullptr;
    }
    return start && chain->size() == steps.size() + 1;
}

// Takes an enclosing node and its triangles out and fills the part of the
// hole inside the new hull. Deleting only the triangles that reach it would
// leave the thin triangles along the hull of the nodes missing: their
// circles reach the enclosing node. The fan round the node is scanned as in
// a convex hull walk, and every corner that lies beyond the line of its two
// neighbours (away from the node) is cut off as a triangle, which always
// lies inside the hole; what stays of the fan is the new hull. False when
// memory ran out.
bool mdiTakeOutEnclosingNode(NodeList* nodes, ElementList* elements, MeshNode* v) {
    std::vector<MeshNode*> chain;
    // Not a fan (which a sound triangulation never gives): the node's
    // triangles only go.
    if (!mdiFanAround(v, &chain)) chain.clear();
    std::vector<MeshNode*> hull;
    std::vector<std::array<MeshNode*, 3>> ears;
    for (MeshNode* p : chain) {
        while (hull.size() >= 2 && mdiCross(hull[hull.size() - 2], hull.back(), p) > 0) {
            ears.push_back({hull[hull.size() - 2], hull.back(), p});
            hull.pop_back();
        }
        hull.push_back(p);
    }
    while (v->elementLinks) {
        Element* e = v->elementLinks->element;
        elDeleteElement(nodes, elements, &e);
    }
    for (const auto& [a, b, c] : ears)
        if (!mdiNewTriangle(nodes, elements, a, b, c)) return false;
    return true;
}

// Swaps every edge of the triangles made, and those beside each swap, until
// all are Delaunay again.
void mdiMakeDelaunayAround(const NodeList* nodes, const std::vector<Element*>& made) {
    struct Edge {
        Element* near;
        const MeshNode* from;
        const MeshNode* to;
    };
    std::vector<Edge> pending;
    for (Element* e : made)
        for (int k = 0; k < 3; ++k) pending.push_back({e, mdiCornerOf(e, k), mdiCornerOf(e, k + 1)});
    while (!pending.empty()) {
        const Edge edge = pending.back();
        pending.pop_back();
        int k = -1;
        for (int i = 0; i < 3 && k < 0; ++i)
            if (mdiCornerOf(edge.near, i) == edge.from && mdiCornerOf(edge.near, i + 1) == edge.to) k = i;
        if (k < 0) continue;  // swapped away since
        Element* far = elGetEdgeNeighbor(edge.near, edge.near->nodeCount == 6 ? 2 * k : k);
        if (!far || !mdiNeedsSwap(edge.near, far)) continue;
        MeshNode* x = mdiCornerOf(edge.near, k);
        MeshNode* y = mdiCornerOf(edge.near, k + 1);
        MeshNode* a = mdiCornerOf(edge.near, k + 2);
        MeshNode* q = nullptr;
        for (int i = 0; i < 3; ++i)
            if (mdiCornerOf(far, i) != x && mdiCornerOf(far, i) != y) q = mdiCornerOf(far, i);
        if (!q || mdiCross(q, y, a) <= 0 || mdiCross(a, x, q) <= 0) continue;
        if (!mdExchangeDiagonal(edge.near, far, nodes)) continue;
        // near is now (q, y, a), far (a, x, q): their four outer edges.
        pending.push_back({edge.near, q, y});
        pending.push_back({edge.near, y, a});
        pending.push_back({far, a, x});
        pending.push_back({far, x, q});
    }
}

// The enclosing nodes go one after the other, each a corner of the hull of
// what is left; the triangulation then covers the convex hull of the nodes.
// False when memory ran out.
bool mdiRemoveSuperTriangles(NodeList* nodes, ElementList* elements, int) {
    const std::int32_t before = elements->maxId;
    for (MeshNode* v : mdiEnclosing)
        if (!mdiTakeOutEnclosingNode(nodes, elements, v)) return false;
    // Triangles cut off at one enclosing node may have gone with the next:
    // the new ones are those above the ids before.
    std::vector<Element*> made;
    for (Element* e = elements->first; e; e = e->next)
        if (e->id > before) made.push_back(e);
    mdiMakeDelaunayAround(nodes, made);
    for (const MeshNode* n = nodes->first; n; n = n->next)
        if (!n->midside && !n->elementLinks && !mdiIsEnclosing(n)) mdiLeftOut.push_back(n);
    return true;
}

// The strict convex hull (no corner on a straight run) clockwise from the
// lowest node, moved to the front of the list in that order; the other
// nodes go to the interior list.
void mdiConvexHull(NodeList* nodes, NodeList* interior) {
    std::vector<MeshNode*> all;
    for (MeshNode* n = nodes->first; n; n = n->next) all.push_back(n);
    std::vector<MeshNode*> sorted = all;
    std::sort(sorted.begin(), sorted.end(), [](const MeshNode* a, const MeshNode* b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    // Andrew's monotone chain, counter-clockwise, collinear points dropped.
    std::vector<MeshNode*> hull(2 * sorted.size());
    std::size_t k = 0;
    for (MeshNode* p : sorted) {
        while (k >= 2 && mdiCross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = sorted.size() - 1, t = k + 1; i > 0; --i) {
        MeshNode* p = sorted[i - 1];
        while (k >= t && mdiCross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k > 0 ? k - 1 : 0);
    std::reverse(hull.begin(), hull.end());  // clockwise
    // Start at the lowest node (the first such in list order).
    MeshNode* lowest = nullptr;
    for (MeshNode* n : all)
        if (std::find(hull.begin(), hull.end(), n) != hull.end() && (!lowest || n->y < lowest->y)) lowest = n;
    if (lowest) std::rotate(hull.begin(), std::find(hull.begin(), hull.end(), lowest), hull.end());
    for (MeshNode* n : all)
        if (std::find(hull.begin(), hull.end(), n) == hull.end()) noMoveNodeToList(n, nodes, interior);
    for (auto it = hull.rbegin(); it != hull.rend(); ++it) noMoveNodeToList(*it, nodes, nodes);
}

void mdiFanTriangulateHull(NodeList* nodes, ElementList* elements, int draw, int* aborted) {
    *aborted = 0;
    std::vector<MeshNode*> hull;
    for (MeshNode* n = nodes->first; n; n = n->next) hull.push_back(n);
    for (std::size_t i = 2; i < hull.size(); ++i) {
        if (!mdiNewTriangle(nodes, elements, hull[0], hull[i], hull[i - 1])) {
            mdiDeleteAllElements(nodes, elements);
            *aborted = 1;
            return;
        }
    }
    mdSwapAllEdges(elements, draw, aborted);
}

}  // namespace

bool mdiTriangulateWithSuperTriangle(NodeList* nodes, ElementList* elements, int draw) {
    if (!mdiMakeSuperTriangle(nodes, elements, draw)) {
        mdiDeleteAllElements(nodes, elements);
        mdiDeleteEnclosingNodes(nodes);
        return false;
    }
    int aborted = 0;
    mdiInsertAllNodes(nodes, elements, draw, &aborted);
    if (aborted) {
        mdiStopped = true;
        mdiDeleteAllElements(nodes, elements);
        tkRequestRedraw(0);
    } else if (!mdiRemoveSuperTriangles(nodes, elements, draw)) {
        mdiStopped = true;
        mdiDeleteAllElements(nodes, elements);
    }
    mdiDeleteEnclosingNodes(nodes);
    return true;
}

bool mdiTriangulateHullFirst(NodeList* nodes, ElementList* elements, int draw) {
    NodeList interior;
    noInitNodeList(&interior);
    interior.maxId = nodes->maxId;
    mdiConvexHull(nodes, &interior);
    int aborted = 0;
    mdiFanTriangulateHull(nodes, elements, draw, &aborted);
    if (!aborted) {
        SubTriangle at = elFirstSubTriangle(elements);
        while (interior.first) {
            MeshNode* n = interior.first;
            noMoveNodeToList(n, &interior, nodes);
            if (!mdiWalkAndInsert(nodes, elements, &n, &at, draw) || gnCheckAbort()) {
                aborted = 1;
                break;
            }
        }
    }
    if (aborted) {
        mdiStopped = true;
        mdiDeleteAllElements(nodes, elements);
        noAppendNodeList(nodes, &interior);
        tkRequestRedraw(0);
    }
    return !aborted;
}

std::string mdCheckTriangulation(const NodeList* nodes, const ElementList* elements,
                                 const std::vector<const MeshNode*>& setAside) {
    long links = 0, expected = 0, seen = 0;
    for (const Element* e = elements->first; e; e = e->next) {
        if (++seen > elements->count) return "the element list is longer than its count";
        if (e->nodeCount != 3 && e->nodeCount != 6) return gnFormatText("element %d is not a triangle", e->id);
        const MeshNode* a = mdiCornerOf(e, 0);
        const MeshNode* b = mdiCornerOf(e, 1);
        const MeshNode* c = mdiCornerOf(e, 2);
        if (!a || !b || !c || a == b || b == c || c == a)
            return gnFormatText("element %d does not have three distinct corners", e->id);
        if (mdiCross(a, b, c) <= 0) return gnFormatText("element %d is flat or turned over", e->id);
        for (int i = 0; i < e->nodeCount; ++i)
            if (e->nodes[i]) ++expected;
    }
    std::vector<const MeshNode*> aside(setAside);
    std::sort(aside.begin(), aside.end());
    std::vector<GmFanTriangle> fan;
    long listed = 0;
    for (const MeshNode* n = nodes->first; n; n = n->next) {
        if (++listed > nodes->count) return "the node list is longer than its count";
        fan.clear();
        for (const ElementLink* link = n->elementLinks; link; link = link->next) {
            if (++links > expected) return gnFormatText("the element chain of node %d does not end", n->id);
            const Element* e = link->element;
            int slot = -1;
            for (int i = 0; e && i < e->nodeCount && slot < 0; ++i)
                if (&e->links[i] == link) slot = i;
            if (slot < 0 || e->nodes[slot] != n)
                return gnFormatText("the element chain of node %d holds an element it is not in", n->id);
            if (n->midside) continue;
            const int k = e->nodeCount == 6 ? slot / 2 : slot;
            // Counter-clockwise the triangle runs n, the next corner, the
            // one before.
            const MeshNode* after = mdiCornerOf(e, k + 2);
            const MeshNode* before = mdiCornerOf(e, k + 1);
            fan.push_back({before, after, gmFanCoversEast(n->y, before->y, after->y)});
        }
        if (n->midside) continue;
        if (fan.empty()) {
            if (!std::binary_search(aside.begin(), aside.end(), n))
                return gnFormatText("node %d is in no element", n->id);
            continue;
        }
        bool interior = false;
        switch (gmCheckFan(fan, &interior)) {
        case GmFanFault::none: break;
        case GmFanFault::repeatedEdge:
            return gnFormatText("an edge at node %d belongs to two elements on the same side", n->id);
        case GmFanFault::openBoundary: return gnFormatText("the boundary at node %d does not close", n->id);
        case GmFanFault::overlap: return gnFormatText("the elements round node %d overlap", n->id);
        }
    }
    if (links != expected) return "an element has a node outside the node list or outside its chain";
    return std::string();
}

MdRunEnd mdTriangulateChosenNodes(NodeList* chosen, ElementList* made) {
    mdiLeftOut.clear();
    mdiNoMemory = mdiStopped = false;
    if (chosen->count < 20)
        mdiTriangulateHullFirst(chosen, made, 0);
    else if (!mdiTriangulateWithSuperTriangle(chosen, made, 0))
        mdiStopped = mdiNoMemory = true;
    MdRunEnd end = MdRunEnd::made;
    if (mdiStopped) {
        end = mdiNoMemory ? MdRunEnd::noMemory : MdRunEnd::stopped;
    } else if (!made->first) {
        // Nothing to make: the nodes lie on one line.
        gnMessage(mkWarning, "Error: the nodes are colinear.");
        end = MdRunEnd::broken;
    } else {
        // A broken triangulation is a failure, never a mesh.
        const std::string problem = mdCheckTriangulation(chosen, made, mdiLeftOut);
        if (!problem.empty()) {
            gnMessage(mkStop, ("Cannot triangulate: the result is not a valid triangulation (" + problem + ").").c_str());
            end = MdRunEnd::broken;
        }
    }
    if (end != MdRunEnd::made) mdiDeleteAllElements(chosen, made);
    mdiLeftOut.clear();
    mdiNoMemory = mdiStopped = false;
    return end;
}
