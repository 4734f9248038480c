// Build Polygons: every closed face of the selected arc network becomes a
// polygon, the outline of each separate network a hole of the polygon
// around it, and new polygons inherit the attributes of the old ones they
// replace.
//
// The selection is the work list. A chain is walked from the leftmost open
// node taking the sharpest right turn at every node, so a face comes out
// clockwise and a network's outline, walked from outside, counter-clockwise.
// Each chain costs what it touches: dangling arcs are pruned from a work
// list of nodes, start candidates wait in a heap ordered by x and list
// position (a point never becomes open again once it is not), the walk
// marks carry the attempt number so that resetting them costs nothing, and
// only the arcs a chain gave sides to are tested for completion.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

constexpr std::int32_t kMarkBits = 9;
constexpr std::int32_t kMarkMask = (1 << kMarkBits) - 1;
constexpr std::int32_t kLastStamp = (INT32_MAX >> kMarkBits) - 1;
constexpr const char* kProgressTitle = "Building feature polygons...";

struct Candidate {
    double x;
    std::int64_t position;
    FeaturePoint* point;
    bool operator>(const Candidate& o) const { return x != o.x ? x > o.x : position > o.position; }
};

struct ChainStep {
    FeatureArc* arc;
    int direction;  // 0 from begin to end
};

struct Box {
    double xmin, ymin, xmax, ymax;
    bool holds(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
};

class Builder {
public:
    explicit Builder(Coverage* c) : c_(c) {}
    bool run();

private:
    Coverage* c_;
    std::int32_t stamp_ = 1;
    long selectedLeft_ = 0;
    std::vector<FeaturePoint*> prune_;
    std::vector<FeatureArc*> arcOfVertex_;  // by the vertex's work word
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> starts_;
    std::vector<FeatureArc*> touched_;
    std::vector<ChainStep> chain_;
    std::vector<const FeatureArc*> closedOnce_;
    std::vector<Mpoint3> points_;
    std::vector<FeaturePoly*> withHoles_;  // may hold polygons whose holes went
    std::vector<FeaturePoly*> made_;
    std::unordered_map<const FeaturePoly*, double> outerArea_;

    // ---- Marks
    std::int32_t flags(const FeatureArc* a) const {
        return (a->buildFlags >> kMarkBits) == stamp_ ? (a->buildFlags & kMarkMask) : bmNotWalked;
    }
    void setFlags(FeatureArc* a, std::int32_t f) { a->buildFlags = (stamp_ << kMarkBits) | (f & kMarkMask); }
    void mark(FeatureArc* a, std::int32_t m) { setFlags(a, flags(a) | m); }
    void unmark(FeatureArc* a, std::int32_t m) { setFlags(a, flags(a) & ~m); }
    bool has(const FeatureArc* a, std::int32_t m) const { return (flags(a) & m) != 0; }
    void resetWalkMarks() {
        if (++stamp_ <= kLastStamp) return;
        for (FeatureArc* a = c_->arcs.head; a; a = a->next) a->buildFlags = bmNotWalked;
        stamp_ = 1;
    }

    // ---- Selection, with the counts the pruning needs
    void countEnd(FeaturePoint* node, int delta) {
        if (!node) return;
        node->work += delta;
        if (node->work == 1) prune_.push_back(node);
    }
    void select(FeatureArc* a) {
        if (a->selected) return;
        a->selected = 1;
        ++selectedLeft_;
    }
    void deselect(FeatureArc* a) {
        if (!a->selected) return;
        a->selected = 0;
        --selectedLeft_;
        countEnd(a->beginNode, -1);
        countEnd(a->endNode, -1);
    }
    static bool hasPolygon(const FeatureArc* a) { return a->sides[0].polygon || a->sides[1].polygon; }
    static bool complete(const FeatureArc* a) { return a->sides[0].polygon && a->sides[1].polygon; }

    // ---- Dissolving
    void dissolveChain(PolygonSide* side, bool selectAll);
    static bool anySelected(const PolygonSide* side);
    static bool allSelected(const PolygonSide* side);
    void dissolveHoles(FeaturePoly* p, bool (*which)(const PolygonSide*));
    void dissolveAffected();
    void extendAlongChain(FeaturePoint* node, FeatureArc* arc);

    // ---- Starts
    void startWork();
    void refillStarts();
    bool open(const FeaturePoint* node) const;
    FeaturePoint* findStart();
    bool startsWithHole(const FeaturePoint* previous, const FeaturePoint* node) const;

    // ---- Walking
    int walk(FeaturePoint*& start, char kind);
    int step(FeaturePoint*& cur, FeaturePoint*& prev, FeatureArc*& arc, char kind, bool firstStep, bool& onWalked);
    void deleteZeroLengthArc(FeatureArc* a);
    void collectPoints(const FeaturePoint* start);
    void addHole(const FeaturePoint* start);
    void addPolygon();
    double outerArea(const FeaturePoly* p);
    void deselectComplete();
    void finish();
};

// ---- Dissolving ---------------------------------------------------------------------------------

bool Builder::anySelected(const PolygonSide* side) {
    for (; side; side = side->next)
        if (side->arc && side->arc->selected) return true;
    return false;
}

bool Builder::allSelected(const PolygonSide* side) {
    for (; side; side = side->next)
        if (side->arc && !side->arc->selected) return false;
    return true;
}

// Every side cell of the chain back to unused; with selectAll the arcs not
// selected are selected and marked added.
void Builder::dissolveChain(PolygonSide* side, bool selectAll) {
    while (side) {
        PolygonSide* next = side->next;
        if (FeatureArc* a = side->arc) {
            if (selectAll && !a->selected) {
                select(a);
                mark(a, bmAdded);
            }
        }
        side->polygon = nullptr;
        side->reversed = kSideUnused;
        side->next = nullptr;
        side = next;
    }
}

void Builder::dissolveHoles(FeaturePoly* p, bool (*which)(const PolygonSide*)) {
    PolygonHole** link = &p->holes;
    while (*link) {
        PolygonHole* hole = *link;
        if (which(hole->first)) {
            *link = hole->next;
            dissolveChain(hole->first, true);
            utDelete(hole);
        } else {
            link = &hole->next;
        }
    }
}

void Builder::dissolveAffected() {
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) unmark(a, bmAdded);
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) {
        if (!a->selected || has(a, bmAdded)) continue;
        for (PolygonSide& side : a->sides) {
            FeaturePoly* p = side.polygon;
            if (!p) continue;
            if (p->outer && anySelected(p->outer)) {
                PolygonSide* outer = p->outer;
                p->outer = nullptr;
                dissolveChain(outer, true);
            }
            dissolveHoles(p, anySelected);
        }
    }
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) unmark(a, bmAdded);
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) {
        if (!a->selected) continue;
        for (FeaturePoint* n : {a->beginNode, a->endNode}) {
            if (!n || !n->nodeData) continue;
            for (ArcEnd* e = n->nodeData->arcEnds; e; e = e->next)
                if (!e->arc->selected) extendAlongChain(n, e->arc);
        }
    }
    for (FeaturePoly* p = c_->polys.head; p; p = p->next) {
        if (p->outer && allSelected(p->outer)) {
            PolygonSide* outer = p->outer;
            p->outer = nullptr;
            dissolveChain(outer, false);
        }
        dissolveHoles(p, allSelected);
    }
}

// Follows a pass-through chain of arcs from the node: arcs that bound a
// polygon are taken into the selection.
void Builder::extendAlongChain(FeaturePoint* node, FeatureArc* arc) {
    // Each arc is marked once, so the chain ends.
    while (arc && !has(arc, bmAdded)) {
        mark(arc, bmAdded);
        if (hasPolygon(arc)) select(arc);
        FeaturePoint* far = node == arc->beginNode ? arc->endNode : arc->beginNode;
        if (!far || !far->nodeData) return;
        FeatureArc* other = nullptr;
        int others = 0;
        for (ArcEnd* e = far->nodeData->arcEnds; e; e = e->next)
            if (e->arc != arc && e->arc != other) other = e->arc, ++others;
        if (others != 1) return;
        node = far;
        arc = other;
    }
}

// ---- Start nodes --------------------------------------------------------------------------------

// The selected-end counts of the nodes, the vertices' arcs and the heap of
// start candidates.
void Builder::startWork() {
    // Nodes count their selected arc ends; a vertex names its arc, or -1.
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next) p->work = p->nodeData ? 0 : -1;
    arcOfVertex_.clear();
    for (FeatureArc* a = c_->arcs.head; a; a = a->next)
        for (ArcVertex* v = a->vertices; v; v = v->next) {
            if (!v->vertex) continue;
            v->vertex->work = static_cast<std::int32_t>(arcOfVertex_.size());
            arcOfVertex_.push_back(a);
        }
    for (FeatureArc* a = c_->arcs.head; a; a = a->next)
        if (a->selected) {
            if (a->beginNode) a->beginNode->work += 1;
            if (a->endNode) a->endNode->work += 1;
        }
    prune_.clear();
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next)
        if (p->nodeData && p->work == 1) prune_.push_back(p);
    refillStarts();
}

void Builder::refillStarts() {
    starts_ = {};
    std::int64_t position = 0;
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next, ++position) {
        if (p->nodeData) {
            if (p->nodeData->arcEnds) starts_.push({p->x, position, p});
        } else if (p->work >= 0 && static_cast<std::size_t>(p->work) < arcOfVertex_.size()) {
            starts_.push({p->x, position, p});
        }
    }
}

bool Builder::open(const FeaturePoint* node) const {
    if (!node || !node->nodeData) return false;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next)
        if (e->arc->selected && !complete(e->arc)) return true;
    return false;
}

FeaturePoint* Builder::findStart() {
    // A node with one selected arc end drops that arc, which may leave its
    // far node with one in turn.
    while (!prune_.empty()) {
        FeaturePoint* n = prune_.back();
        prune_.pop_back();
        if (n->work != 1 || !n->nodeData) continue;
        for (ArcEnd* e = n->nodeData->arcEnds; e; e = e->next)
            if (e->arc->selected) {
                deselect(e->arc);
                break;
            }
    }
    while (!starts_.empty()) {
        const Candidate top = starts_.top();
        FeaturePoint* p = top.point;
        if (p->nodeData) {
            if (open(p)) return p;
        } else {
            FeatureArc* a = arcOfVertex_[static_cast<std::size_t>(p->work)];
            if (a->selected) {
                FeaturePoint* found = nullptr;
                if (open(a->beginNode)) found = a->beginNode;
                if (open(a->endNode) && (!found || a->endNode->x < found->x)) found = a->endNode;
                if (found) return found;
            }
        }
        // Neither selection nor open sides come back, so it is gone for good.
        starts_.pop();
    }
    return nullptr;
}

bool Builder::startsWithHole(const FeaturePoint* previous, const FeaturePoint* node) const {
    if (!node || !node->nodeData) return false;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) {
        const FeatureArc* a = e->arc;
        if (!a->selected) continue;
        if (node != previous && hasPolygon(a)) return false;
        if (node == previous && a->beginNode == a->endNode && !hasPolygon(a)) return true;
    }
    return node != previous;
}

// ---- Walking ------------------------------------------------------------------------------------

Mpoint3 at(const FeaturePoint* p) { return {p->x, p->y, p->z}; }

const FeaturePoint* firstVertex(const FeatureArc* a) { return a->vertices ? a->vertices->vertex : nullptr; }
const FeaturePoint* lastVertex(const FeatureArc* a) {
    const ArcVertex* v = a->vertices;
    while (v && v->next) v = v->next;
    return v ? v->vertex : nullptr;
}

void Builder::deleteZeroLengthArc(FeatureArc* a) {
    const std::string text = gnFormatText("Arc %d is a zero-length arc.  This arc will be deleted.", a->id);
    gnMessage(mkStop, text.c_str());
    deselect(a);
    const bool hadPolygon = hasPolygon(a);
    feDeleteFeatureArc(c_, &a, 0);
    if (!hadPolygon) return;
    // Its polygons went with it: what is kept about polygons is read again.
    withHoles_.clear();
    made_.clear();
    outerArea_.clear();
    for (FeaturePoly* p = c_->polys.head; p; p = p->next) {
        if (p->holes) withHoles_.push_back(p);
        if (p->buildMark == 1) made_.push_back(p);
    }
    refillStarts();
}

// One step from the current node: -1 without a candidate, else 1 with the
// node, the previous node and the arc moved on. onWalked tells that the
// step went onto an arc already walked in this chain.
int Builder::step(FeaturePoint*& cur, FeaturePoint*& prev, FeatureArc*& arc, char kind, bool firstStep, bool& onWalked) {
    onWalked = false;
    Mpoint3 reference{cur->x - 1.0, cur->y, cur->z};
    if (arc) {
        const FeaturePoint* r = nullptr;
        if (arc->beginNode == arc->endNode) {
            // A closed arc comes back by the vertex at the other end.
            r = has(arc, bmFromEnd) ? firstVertex(arc) : lastVertex(arc);
        } else {
            r = cur == arc->beginNode ? firstVertex(arc) : lastVertex(arc);
        }
        if (!r) r = prev;
        if (r) reference = at(r);
    }
    FeatureArc* best = nullptr;
    int bestEnd = 0;
    double bestAngle = 0.0;
    closedOnce_.clear();  // closed arcs met once in this scan
    ArcEnd* e = cur->nodeData ? cur->nodeData->arcEnds : nullptr;
    while (e) {
        FeatureArc* a = e->arc;
        ArcEnd* next = e->next;
        const bool closed = a->beginNode == a->endNode;
        if (closed && !a->vertices) {
            while (next && next->arc == a) next = next->next;
            deleteZeroLengthArc(a);
            e = next;
            continue;
        }
        bool secondMeeting = false;
        if (closed) {
            secondMeeting = std::find(closedOnce_.begin(), closedOnce_.end(), a) != closedOnce_.end();
            if (!secondMeeting) closedOnce_.push_back(a);
        }
        e = next;
        if (!a->selected || a == arc || has(a, bmExcluded) || (firstStep && has(a, bmNotFirst))) continue;
        int leave = 0;  // 0 leaves at the begin node (or first vertex), 1 at the end
        const FeaturePoint* out = nullptr;
        if (!closed) {
            leave = cur == a->beginNode ? 0 : 1;
            out = leave == 0 ? (a->vertices ? firstVertex(a) : a->endNode) : (a->vertices ? lastVertex(a) : a->beginNode);
        } else {
            if (has(a, bmClosedRetried)) leave = has(a, bmClosedReversed) ? 0 : 1;
            else leave = secondMeeting ? 1 : 0;
            out = leave == 0 ? firstVertex(a) : lastVertex(a);
        }
        // A side that already has its polygon is not walked again.
        if (a->sides[leave == 0 ? 1 : 0].polygon) continue;
        const double angle = gmComputeAngle2D(reference, at(cur), at(out));
        bool better = !best;
        if (best) {
            if (firstStep && kind == 'o') better = angle > bestAngle;
            else better = angle < bestAngle;
        }
        if (better) best = a, bestEnd = leave, bestAngle = angle;
    }
    if (!best) return -1;
    prev = cur;
    if (best->beginNode == best->endNode) {
        if (bestEnd == 1) mark(best, bmClosedReversed);
        else unmark(best, bmClosedReversed);
    }
    cur = bestEnd == 0 ? best->endNode : best->beginNode;
    arc = best;
    if (!has(best, bmNotWalked)) {
        onWalked = true;
        return 1;
    }
    unmark(best, bmNotWalked);
    if (bestEnd == 1) mark(best, bmFromEnd);
    else unmark(best, bmFromEnd);
    if (firstStep) mark(best, bmFirst);
    chain_.push_back({best, bestEnd});
    return 1;
}

// Walks one closed chain from the start node: 0 when one was accepted (the
// start may have moved), 1 when no start node is left, 2 when no hole
// begins at the start (kind 'i' only; the start stays).
int Builder::walk(FeaturePoint*& start, char kind) {
    for (;;) {
        if (!start) return 1;
        chain_.clear();
        FeaturePoint* cur = start;
        FeaturePoint* prev = nullptr;
        FeatureArc* arc = nullptr;
        bool failed = false;
        while (!failed && (chain_.empty() || cur != start)) {
            bool onWalked = false;
            const bool firstStep = chain_.empty();
            const int r = step(cur, prev, arc, kind, firstStep, onWalked);
            if (r < 0 && firstStep) {
                // No hole begins here; the outer walk from the same node
                // comes next, with its own refusals, and gives the node up
                // if it must. Giving it up now would drop the arcs of the
                // polygon that walk finds.
                if (kind == 'i') return 2;
                // Every arc here was refused: the node is given up, so the
                // search ends on any input.
                if (cur->nodeData)
                    for (ArcEnd* e = cur->nodeData->arcEnds; e; e = e->next) deselect(e->arc);
                resetWalkMarks();
                start = findStart();
                if (!start) return 1;
                failed = true;
                break;
            }
            if (r > 0 && !onWalked) continue;
            // A dead end: back-track to a node where the walk can go on.
            FeatureArc* dead = arc;
            FeaturePoint* x = cur;
            for (;;) {
                if (dead) {
                    setFlags(dead, bmNotWalked);
                    deselect(dead);
                    while (!chain_.empty() && chain_.back().arc == dead) chain_.pop_back();
                }
                int selected = 0;
                FeatureArc* walked = nullptr;
                if (x && x->nodeData)
                    for (ArcEnd* e = x->nodeData->arcEnds; e; e = e->next) {
                        FeatureArc* a = e->arc;
                        if (!a->selected) continue;
                        ++selected;
                        if (!walked && !has(a, bmNotWalked) && !has(a, bmExcluded)) walked = a;
                    }
                if (selected == 0) {
                    failed = true;
                    break;
                }
                if (!walked) {
                    resetWalkMarks();
                    start = findStart();
                    if (!start) return 1;
                    failed = true;
                    break;
                }
                FeaturePoint* far = x == walked->beginNode ? walked->endNode : walked->beginNode;
                // The chain goes back to the arc that reached the node.
                while (!chain_.empty() && chain_.back().arc != walked) {
                    setFlags(chain_.back().arc, bmNotWalked);
                    chain_.pop_back();
                }
                // The walk goes on only where the chain arrives by that arc.
                if (chain_.empty() || (chain_.back().direction == 0 ? walked->endNode : walked->beginNode) != x) {
                    failed = true;
                    break;
                }
                cur = x, prev = far, arc = walked;
                if (selected > 1) break;
                dead = walked;
                x = far;
            }
        }
        if (failed) continue;

        collectPoints(start);
        const double area =
            points_.size() < 3 ? 0.0 : gmComputeSignedArea2D(points_.data(), static_cast<int>(points_.size()));
        if ((kind == 'o' && area > 0.0) || (kind == 'i' && area < 0.0)) {
            FeatureArc* first = chain_.front().arc;
            const bool lastClosed = chain_.back().arc->beginNode == chain_.back().arc->endNode;
            for (const ChainStep& s : chain_)
                if (s.arc->selected) mark(s.arc, bmNotWalked);
            if (lastClosed) mark(first, has(first, bmClosedRetried) ? bmExcluded : bmClosedRetried);
            else mark(first, bmNotFirst);
            unmark(first, bmFirst);
            continue;
        }
        return 0;
    }
}

void Builder::collectPoints(const FeaturePoint* start) {
    points_.clear();
    const FeaturePoint* node = start;
    for (const ChainStep& s : chain_) {
        points_.push_back(at(node));
        if (s.direction == 0) {
            for (const ArcVertex* v = s.arc->vertices; v; v = v->next) points_.push_back(at(v->vertex));
        } else {
            const ArcVertex* v = s.arc->vertices;
            while (v && v->next) v = v->next;
            for (; v; v = v->prev) points_.push_back(at(v->vertex));
        }
        node = s.direction == 0 ? s.arc->endNode : s.arc->beginNode;
    }
}

// The chain's side cells in walk order, carrying the polygon.
PolygonSide* linkChain(const std::vector<ChainStep>& chain, FeaturePoly* polygon, std::vector<FeatureArc*>& touched) {
    PolygonSide* first = nullptr;
    PolygonSide* last = nullptr;
    for (const ChainStep& s : chain) {
        PolygonSide& side = s.arc->sides[s.direction == 0 ? 1 : 0];
        side = {polygon, s.arc, static_cast<BYTE>(s.direction), nullptr};
        (last ? last->next : first) = &side;
        last = &side;
        touched.push_back(s.arc);
    }
    return first;
}

void Builder::addHole(const FeaturePoint* start) {
    FeaturePoly* container = feFindPolygonContainingPoint(start->x, start->y);
    if (!container) return;
    auto* hole = utNew<PolygonHole>();
    if (!hole) {
        gnOutOfMemory("feiAddChainAsHole");
        return;
    }
    hole->first = linkChain(chain_, container, touched_);
    hole->next = container->holes;
    container->holes = hole;
    withHoles_.push_back(container);
}

double Builder::outerArea(const FeaturePoly* p) {
    auto found = outerArea_.find(p);
    if (found != outerArea_.end()) return found->second;
    double area = 0.0;
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(p, &rings);
    if (rings && rings->outerCount > 2) area = std::fabs(gmComputeSignedArea2D(rings->outer, rings->outerCount));
    feFreePolygonPointArrays(&rings);
    outerArea_[p] = area;
    return area;
}

void Builder::addPolygon() {
    FeaturePoly* polygon = nullptr;
    feNewFeaturePoly(c_, &polygon);
    polygon->buildMark = 1;
    polygon->outer = linkChain(chain_, polygon, touched_);
    std::int32_t begin = INT32_MAX, end = INT32_MIN;
    for (const ChainStep& s : chain_) {
        begin = std::min(begin, s.arc->atts.beginLayer);
        end = std::max(end, s.arc->atts.endLayer);
    }
    if (!chain_.empty()) polygon->atts.beginLayer = begin, polygon->atts.endLayer = end;
    made_.push_back(polygon);
    const int n = static_cast<int>(points_.size());
    const double area = n > 2 ? std::fabs(gmComputeSignedArea2D(points_.data(), n)) : 0.0;
    outerArea_[polygon] = area;
    if (n < 3) return;

    Box box{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
    for (const Mpoint3& p : points_) {
        box.xmin = std::min(box.xmin, p.x), box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y), box.ymax = std::max(box.ymax, p.y);
    }
    bool movedIn = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < withHoles_.size(); ++i) {
        FeaturePoly* p = withHoles_[i];
        if (p == polygon) continue;
        PolygonHole** link = &p->holes;
        while (*link) {
            PolygonHole* hole = *link;
            const FeatureArc* a = hole->first ? hole->first->arc : nullptr;
            const FeaturePoint* b = a ? a->beginNode : nullptr;
            const bool inside = b && box.holds(b->x, b->y) && gmPointInPolygon2D(points_.data(), n, b->x, b->y) == 1;
            if (inside && (p->id == 0 || !p->outer || outerArea(p) > area)) {
                *link = hole->next;
                hole->next = polygon->holes;
                polygon->holes = hole;
                for (PolygonSide* s = hole->first; s; s = s->next) s->polygon = polygon;
                movedIn = true;
            } else {
                link = &hole->next;
            }
        }
        // Keeps the list to the polygons that still have holes.
        if (p->holes) {
            bool listed = false;
            for (std::size_t k = 0; k < kept; ++k) listed = listed || withHoles_[k] == p;
            if (!listed) withHoles_[kept++] = p;
        }
    }
    withHoles_.resize(kept);
    if (movedIn) withHoles_.push_back(polygon);
}

void Builder::deselectComplete() {
    for (FeatureArc* a : touched_)
        if (a->selected && complete(a)) deselect(a);
    touched_.clear();
}

// ---- Finishing ----------------------------------------------------------------------------------

void Builder::finish() {
    for (FeaturePoly* p : made_) feUpdatePolygonCentroid(p);

    // The new polygons by their boxes in cells of a grid, in list order.
    struct Made {
        FeaturePoly* polygon;
        Box box;
        PolygonPointArrays* rings = nullptr;
    };
    std::vector<Made> made;
    for (FeaturePoly* p = c_->polys.head; p; p = p->next) {
        if (p->id == 0 || p->buildMark != 1 || !p->outer) continue;
        PolygonPointArrays* rings = nullptr;
        feGetPolygonMpointArrays(p, &rings);
        if (!rings || rings->outerCount < 3) {
            feFreePolygonPointArrays(&rings);
            continue;
        }
        Box b{rings->outer[0].x, rings->outer[0].y, rings->outer[0].x, rings->outer[0].y};
        for (int i = 0; i < rings->outerCount; ++i) {
            b.xmin = std::min(b.xmin, rings->outer[i].x), b.xmax = std::max(b.xmax, rings->outer[i].x);
            b.ymin = std::min(b.ymin, rings->outer[i].y), b.ymax = std::max(b.ymax, rings->outer[i].y);
        }
        made.push_back({p, b, rings});
    }
    std::vector<FeaturePoly*> old;
    for (FeaturePoly* p = c_->polys.head; p; p = p->next)
        if (p->id != 0 && !p->outer) old.push_back(p);

    if (!made.empty() && !old.empty()) {
        Box all = made[0].box;
        for (const Made& m : made) {
            all.xmin = std::min(all.xmin, m.box.xmin), all.xmax = std::max(all.xmax, m.box.xmax);
            all.ymin = std::min(all.ymin, m.box.ymin), all.ymax = std::max(all.ymax, m.box.ymax);
        }
        const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(made.size()))));
        const double w = std::max(all.xmax - all.xmin, 1e-300) / side;
        const double h = std::max(all.ymax - all.ymin, 1e-300) / side;
        const auto cell = [&](double v, double lo, double size) {
            const double k = std::floor((v - lo) / size);
            return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(side - 1)));
        };
        std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(side) * side);
        for (std::size_t i = 0; i < made.size(); ++i) {
            const Box& b = made[i].box;
            for (int r = cell(b.ymin, all.ymin, h); r <= cell(b.ymax, all.ymin, h); ++r)
                for (int q = cell(b.xmin, all.xmin, w); q <= cell(b.xmax, all.xmin, w); ++q)
                    grid[static_cast<std::size_t>(r) * side + q].push_back(i);
        }
        for (FeaturePoly* o : old) {
            const double x = o->labelPoint.x, y = o->labelPoint.y;
            if (x < all.xmin || x > all.xmax || y < all.ymin || y > all.ymax) continue;
            // Indexes in each cell are in list order already.
            for (std::size_t i : grid[static_cast<std::size_t>(cell(y, all.ymin, h)) * side + cell(x, all.xmin, w)]) {
                const Made& m = made[i];
                if (!m.box.holds(x, y)) continue;
                const PolygonPointArrays* r = m.rings;
                if (gmPointInPolygon2D(r->outer, r->outerCount, x, y) != 1) continue;
                bool inHole = false;
                for (int k = 0; k < r->holeCount && !inHole; ++k)
                    inHole = r->holes[k].count > 2 && gmPointInPolygon2D(r->holes[k].points, r->holes[k].count, x, y) == 1;
                if (!inHole) feCopyPolygonAttributes(m.polygon, o);
            }
        }
    }
    for (Made& m : made) feFreePolygonPointArrays(&m.rings);
    for (FeaturePoly* o : old) feDeleteFeaturePoly(c_, &o);
}

// ---- The command --------------------------------------------------------------------------------

bool Builder::run() {
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) {
        a->buildFlags = bmNotWalked;
        if (a->selected) ++selectedLeft_;
    }
    for (FeaturePoly* p = c_->polys.head; p; p = p->next) {
        p->buildMark = -1;
        if (p->holes) withHoles_.push_back(p);
    }
    dissolveAffected();
    withHoles_.clear();
    for (FeaturePoly* p = c_->polys.head; p; p = p->next)
        if (p->holes) withHoles_.push_back(p);

    startWork();
    const long total = selectedLeft_;
    bool cancelled = gnProgress(0.0, kProgressTitle, 0) == 0;
    double shown = 0.0;
    FeaturePoint* previous = nullptr;
    FeaturePoint* start = findStart();
    while (start && !cancelled) {
        if (startsWithHole(previous, start)) {
            resetWalkMarks();
            previous = start;
            if (walk(start, 'i') == 0) addHole(start);
        }
        if (start) {
            resetWalkMarks();
            previous = start;
            if (walk(start, 'o') == 0) addPolygon();
        }
        deselectComplete();
        const double done = total > 0 ? static_cast<double>(total - selectedLeft_) / static_cast<double>(total) : 1.0;
        // The bar moves in hundredths; Escape is polled each time it does.
        if (done - shown >= 0.01 || done >= 1.0) {
            shown = done;
            cancelled = gnProgress(done, kProgressTitle, 1) == 0;
        }
        previous = start;
        start = findStart();
    }
    finish();
    if (!cancelled) gnProgress(1.0, kProgressTitle, 2);
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) a->buildFlags = flags(a);
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next) p->work = 0;
    return !cancelled;
}

}  // namespace

bool feBuildPolygons() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    bool any = false;
    for (const FeatureArc* a = c->arcs.head; a && !any; a = a->next) any = a->selected != 0;
    if (!any) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "There are no arcs selected, use all arcs?", &ok);
        if (!ok) return false;
        for (FeatureArc* a = c->arcs.head; a; a = a->next) a->selected = 1;
    }
    const bool result = Builder(c).run();
    for (FeatureArc* a = c->arcs.head; a; a = a->next) a->selected = 0;
    return result;
}
