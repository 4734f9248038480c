// Cleaning a digitised coverage: coincident nodes and vertices merged,
// crossing arcs split at shared nodes, short dangling arcs removed, and the
// selected points snapped to one picked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "foundation/geom2d.h"
#include "data/map/coverage/coverage_internal.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "data/map/featureedit/featureedit_internal.h"
#include "data/map/gis/gis_files.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

CleanOptions feCleanOptions;

namespace {

bool finitePoint(const FeaturePoint* p) { return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z); }

bool degenerate(const FeatureArc* arc) { return arc->beginNode == arc->endNode && !arc->vertices; }

// Neither has vertices and they join the same two nodes.
bool straightRepeat(const FeatureArc* a, const FeatureArc* b) {
    if (a->vertices || b->vertices) return false;
    return (a->beginNode == b->beginNode && a->endNode == b->endNode) ||
           (a->beginNode == b->endNode && a->endNode == b->beginNode);
}

// The point of the arc's point array at index k (begin node, vertices, end
// node) after a crossing at (x, y) on segment k: the segment's start or end
// when the crossing lies within 1 % of the segment's length of it, else a
// new vertex there. Null when out of memory.
FeaturePoint* pointAtCrossing(Coverage* c, FeatureArc* arc, FeaturePoint* const* points, int segment,
                              int insertSegment, double x, double y) {
    const FeaturePoint* s = points[segment];
    const FeaturePoint* e = points[segment + 1];
    const double l2 = (e->x - s->x) * (e->x - s->x) + (e->y - s->y) * (e->y - s->y);
    const double bound = 0.0001 * l2;
    if ((x - s->x) * (x - s->x) + (y - s->y) * (y - s->y) < bound) return points[segment];
    if ((x - e->x) * (x - e->x) + (y - e->y) * (y - e->y) < bound) return points[segment + 1];
    return feInsertVertex(c, arc, insertSegment, x, y, c->elevation, 0);
}

// Runs the progress bar of a long operation; Escape there ends it.
class Progress {
public:
    Progress(bool shown, const char* title) : shown_(shown), title_(title) {
        if (shown_) gnProgress(0.0, title_, 0);
    }
    ~Progress() {
        if (shown_ && !stopped_) gnProgress(1.0, title_, 2);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // False when the user pressed Escape.
    bool show(double fraction, const char* text = nullptr) {
        if (!shown_ || stopped_) return !stopped_;
        if (!gnProgress(fraction, text ? text : title_, 1)) stopped_ = true;
        return !stopped_;
    }
    bool shown() const { return shown_; }

private:
    bool shown_;
    bool stopped_ = false;
    const char* title_;
};

// The arcs that can meet a given arc, by their bounding boxes in a uniform
// grid, so that the split run pairs an arc only with arcs near it. Boxes
// only grow while the run lasts (a merge moves an arc's end a little), and
// a cell names an arc with its id: an arc deleted in the run is no longer
// in the table, and its memory is never read through a stale cell.
class ArcIndex {
public:
    explicit ArcIndex(const Coverage* c) {
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
            Box b;
            if (!boxOf(a, &b)) continue;
            minX = std::min(minX, b.minX), minY = std::min(minY, b.minY);
            maxX = std::max(maxX, b.maxX), maxY = std::max(maxY, b.maxY);
        }
        if (!(minX <= maxX)) minX = minY = 0.0, maxX = maxY = 1.0;
        const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(c->arcs.count))), 1, 1024);
        x0_ = minX, y0_ = minY;
        w_ = std::max((maxX - minX) / side, 1e-300);
        h_ = std::max((maxY - minY) / side, 1e-300);
        n_ = side;
        cells_.resize(static_cast<std::size_t>(side) * side);
        for (FeatureArc* a = c->arcs.head; a; a = a->next) add(a);
    }

    // Registers the arc, or widens its box to its present geometry.
    void add(FeatureArc* a) {
        Box b;
        if (!boxOf(a, &b)) return;
        auto [at, fresh] = entries_.try_emplace(a, Entry{a->id, b});
        if (!fresh) {
            Box& old = at->second.box;
            old = {std::min(old.minX, b.minX), std::min(old.minY, b.minY), std::max(old.maxX, b.maxX),
                   std::max(old.maxY, b.maxY)};
        }
        int ix0, iy0, ix1, iy1;
        range(b, &ix0, &iy0, &ix1, &iy1);
        for (int iy = iy0; iy <= iy1; ++iy)
            for (int ix = ix0; ix <= ix1; ++ix) cells_[static_cast<std::size_t>(iy) * n_ + ix].push_back({a, a->id});
    }
    void remove(const FeatureArc* a) { entries_.erase(a); }
    bool alive(const FeatureArc* a, std::int32_t id) const {
        auto at = entries_.find(a);
        return at != entries_.end() && at->second.id == id;
    }

    // The live arcs after `afterId` whose boxes meet the arc's, by id.
    void near(const FeatureArc* a, std::int32_t afterId, std::vector<std::pair<std::int32_t, FeatureArc*>>* out) const {
        out->clear();
        Box b;
        if (!boxOf(a, &b)) return;
        int ix0, iy0, ix1, iy1;
        range(b, &ix0, &iy0, &ix1, &iy1);
        for (int iy = iy0; iy <= iy1; ++iy)
            for (int ix = ix0; ix <= ix1; ++ix)
                for (const Cell& cell : cells_[static_cast<std::size_t>(iy) * n_ + ix]) {
                    if (cell.id <= afterId) continue;
                    auto at = entries_.find(cell.arc);
                    if (at == entries_.end() || at->second.id != cell.id) continue;
                    const Box& o = at->second.box;
                    if (o.minX > b.maxX || o.maxX < b.minX || o.minY > b.maxY || o.maxY < b.minY) continue;
                    out->emplace_back(cell.id, cell.arc);
                }
        std::sort(out->begin(), out->end());
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }

private:
    struct Box {
        double minX, minY, maxX, maxY;
    };
    struct Entry {
        std::int32_t id;
        Box box;
    };
    struct Cell {
        FeatureArc* arc;
        std::int32_t id;
    };

    static bool boxOf(const FeatureArc* a, Box* b) {
        *b = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        auto take = [b](const FeaturePoint* p) {
            if (!p || !std::isfinite(p->x) || !std::isfinite(p->y)) return;
            b->minX = std::min(b->minX, p->x), b->minY = std::min(b->minY, p->y);
            b->maxX = std::max(b->maxX, p->x), b->maxY = std::max(b->maxY, p->y);
        };
        take(a->beginNode);
        for (const ArcVertex* v = a->vertices; v; v = v->next) take(v->vertex);
        take(a->endNode);
        return b->minX <= b->maxX;
    }
    int clampCell(double v) const {
        if (!(v > 0.0)) return 0;
        if (!(v < n_ - 1)) return n_ - 1;
        return static_cast<int>(v);
    }
    void range(const Box& b, int* ix0, int* iy0, int* ix1, int* iy1) const {
        *ix0 = clampCell((b.minX - x0_) / w_), *ix1 = clampCell((b.maxX - x0_) / w_);
        *iy0 = clampCell((b.minY - y0_) / h_), *iy1 = clampCell((b.maxY - y0_) / h_);
    }

    double x0_ = 0, y0_ = 0, w_ = 1, h_ = 1;
    int n_ = 1;
    std::vector<std::vector<Cell>> cells_;
    std::unordered_map<const FeatureArc*, Entry> entries_;
};

int intersectArcs(bool selectedOnly) {
    Coverage* c = currentCoverage;
    if (!c) return 0;
    FeatureArcList& arcs = c->arcs;
    const BYTE savedGaps = arcs.idGaps;
    // New pieces go to the end of the list with the next higher id, where
    // the walk reaches them; list order is id order for the whole run.
    arcs.idGaps = 0;

    // Pieces made in this run count as selected, so that the pieces of
    // selected arcs are split further.
    std::unordered_map<const FeatureArc*, std::int32_t> madeInRun;
    auto counts = [&](const FeatureArc* a) {
        if (!selectedOnly || a->selected) return true;
        auto at = madeInRun.find(a);
        return at != madeInRun.end() && at->second == a->id;
    };
    int selectedCount = 0;
    if (selectedOnly)
        for (const FeatureArc* a = arcs.head; a; a = a->next) selectedCount += a->selected ? 1 : 0;

    const bool bar = selectedOnly ? selectedCount > 20 : arcs.count > 20;
    Progress progress(bar, "Splitting intersecting arcs");
    ArcIndex index(c);
    std::int32_t lastId = arcs.tail ? arcs.tail->id : 0;
    // Registers the pieces a split appended, and widens the boxes of the
    // arcs whose ends a merge may have moved: those at the arc's nodes.
    auto afterSplit = [&](FeatureArc* a) {
        for (FeatureArc* p = arcs.tail; p && p->id > lastId; p = p->prev) {
            madeInRun[p] = p->id;
            index.add(p);
        }
        if (arcs.tail) lastId = std::max(lastId, arcs.tail->id);
        for (const FeaturePoint* n : {a->beginNode, a->endNode})
            if (n && n->nodeData)
                for (const ArcEnd* e = n->nodeData->arcEnds; e; e = e->next) index.add(e->arc);
    };
    auto drop = [&](FeatureArc* arc) {
        index.remove(arc);
        madeInRun.erase(arc);
        feDeleteFeatureArc(c, &arc, 0);
        // A deletion notes a gap; new pieces must still go to the end.
        c->arcs.idGaps = 0;
    };

    int splits = 0, taken = 0;
    std::vector<std::pair<std::int32_t, FeatureArc*>> near;
    FeatureArc* a = arcs.head;
    while (a) {
        if (!counts(a)) {
            a = a->next;
            continue;
        }
        if (selectedOnly) a->selected = 1;
        ++taken;
        if (bar && taken % 10 == 0) {
            int total = arcs.count;
            if (selectedOnly) {
                total = 0;
                for (const FeatureArc* s = arcs.head; s; s = s->next) total += counts(s) ? 1 : 0;
            }
            char text[96];
            std::snprintf(text, sizeof text, "Splitting intersecting arcs (%d of %d).", taken, total);
            if (!progress.show(total > 0 ? static_cast<double>(taken) / total : 1.0, text)) break;
        }
        if (feSplitArcAtSelfIntersection(a)) {
            ++splits;
            afterSplit(a);
        }
        FeatureArc* nextA = a->next;
        std::int32_t visited = a->id;
        // Later arcs in list order; pieces made meanwhile come after them
        // and are looked up again.
        for (;;) {
            index.near(a, visited, &near);
            if (near.empty()) break;
            for (auto [id, b] : near) {
                if (!a) break;
                if (!index.alive(b, id)) continue;
                visited = id;
                if (degenerate(a)) {
                    drop(a);
                    a = nullptr;
                    break;
                }
                if (!counts(b)) continue;
                if (degenerate(b) || straightRepeat(a, b)) {
                    if (nextA == b) nextA = b->next;
                    drop(b);
                    continue;
                }
                if (feSplitArcsAtIntersection(a, b)) {
                    ++splits;
                    afterSplit(a);
                    afterSplit(b);
                }
            }
            if (!a) break;
        }
        a = nextA;
    }
    // A merge late in the run can collapse an arc already passed to a point,
    // or make it repeat another straight arc; neither may stay behind in a
    // cleaned coverage (polygon building would meet a zero-length arc or a
    // face of no area).
    for (FeatureArc* r = arcs.head; r;) {
        FeatureArc* next = r->next;
        if (degenerate(r) && counts(r)) feDeleteFeatureArc(c, &r, 0);
        r = next;
    }
    feRemoveDuplicateArcs(c);
    arcs.idGaps = savedGaps || feiHasIdGap(arcs.head) ? 1 : 0;
    return splits;
}

// A grid of cells as wide as the tolerance: points within the tolerance
// of each other lie in neighbouring cells.
struct CellKey {
    std::int64_t x, y;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y; }
};
struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        return std::hash<std::int64_t>()(k.x * 73856093LL ^ k.y * 19349663LL);
    }
};

std::int64_t cellOf(double v, double width) {
    const double q = std::floor(v / width);
    // Far outside any map; the cell only has to be the same for equal values.
    if (!(q > -4e18)) return INT64_MIN / 2;
    if (!(q < 4e18)) return INT64_MAX / 2;
    return static_cast<std::int64_t>(q);
}

}  // namespace

void feRemoveDuplicateArcs(Coverage* coverage) { giDeleteDuplicateArcs(coverage); }

void feCleanCoincidentNodeAndVertices(double tolerance) {
    Coverage* c = currentCoverage;
    if (!c) return;
    const bool bar = c->nodes.count > 500;
    bool stopped = false;
    if (c->nodes.head && std::isfinite(tolerance) && tolerance > 0.0) {
        Progress progress(bar, "Removing duplicate nodes and vertices.");
        std::unordered_map<CellKey, std::vector<FeaturePoint*>, CellHash> cells;
        cells.reserve(static_cast<std::size_t>(c->nodes.count));
        const int total = c->nodes.count > 0 ? c->nodes.count : 1;
        int done = 0;
        double threshold = 0.0;
        FeaturePoint* p = c->nodes.head;
        while (p) {
            FeaturePoint* next = p->next;
            ++done;
            if (finitePoint(p)) {
                const std::int64_t cx = cellOf(p->x, tolerance), cy = cellOf(p->y, tolerance);
                FeaturePoint* earlier = nullptr;
                for (std::int64_t dx = -1; dx <= 1 && !earlier; ++dx)
                    for (std::int64_t dy = -1; dy <= 1; ++dy) {
                        auto found = cells.find({cx + dx, cy + dy});
                        if (found == cells.end()) continue;
                        for (FeaturePoint* q : found->second) {
                            if (std::fabs(q->x - p->x) < tolerance && std::fabs(q->y - p->y) < tolerance &&
                                std::fabs(q->z - p->z) < tolerance && (!earlier || q->work < earlier->work)) {
                                earlier = q;
                            }
                        }
                    }
                if (!earlier) {
                    p->work = done;  // the order of storing: the first stored wins
                    cells[{cx, cy}].push_back(p);
                } else {
                    if (!p->nodeData) feMergeArcsAtNode(p);
                    if (!earlier->nodeData) feMergeArcsAtNode(earlier);
                    if (p->nodeData && earlier->nodeData) feMergeNodes(p, earlier);
                }
            }
            if (bar && static_cast<double>(done) / total > threshold) {
                threshold += 0.05;
                if (!progress.show(static_cast<double>(done) / total + 0.03)) {
                    stopped = true;
                    break;
                }
            }
            p = next;
        }
        if (bar && !stopped) progress.show(1.0);
    }
    if (!stopped) feRemoveDuplicateArcs(c);
}

int feIntersectAllArcs() { return intersectArcs(false); }

int feIntersectSelectedArcs() { return intersectArcs(true); }

bool feSplitArcsAtIntersection(FeatureArc* a, FeatureArc* b) {
    if (!a || !b || a == b || !a->coverage) return false;
    Coverage* c = a->coverage;
    FeaturePoint** pa = nullptr;
    FeaturePoint** pb = nullptr;
    int na = 0, nb = 0;
    feGetArcFpoints(a, &pa, &na);
    feGetArcFpoints(b, &pb, &nb);
    bool changed = false;
    for (int i = 0; i + 1 < na && !changed; ++i) {
        if (!finitePoint(pa[i]) || !finitePoint(pa[i + 1])) continue;
        for (int j = 0; j + 1 < nb && !changed; ++j) {
            if (!finitePoint(pb[j]) || !finitePoint(pb[j + 1])) continue;
            double x = 0.0, y = 0.0;
            if (gmIntersectSegments2D(pa[i]->x, pa[i]->y, pa[i + 1]->x, pa[i + 1]->y, pb[j]->x, pb[j]->y,
                                      pb[j + 1]->x, pb[j + 1]->y, &x, &y) != 1)
                continue;
            FeaturePoint* onA = pointAtCrossing(c, a, pa, i, i, x, y);
            FeaturePoint* onB = pointAtCrossing(c, b, pb, j, j, x, y);
            if (!onA || !onB) break;
            // Each point, if a vertex, is still in its own arc: no other
            // arc has been cut yet.
            if (!onA->nodeData) feiSplitArcAtVertex(onA, a);
            if (!onB->nodeData) feiSplitArcAtVertex(onB, b);
            if (onA != onB && onA->nodeData && onB->nodeData) {
                feMergeNodes(onA, onB);
                changed = true;
            }
        }
    }
    std::free(pa);
    std::free(pb);
    return changed;
}

bool feSplitArcAtSelfIntersection(FeatureArc* arc) {
    if (!arc || !arc->coverage) return false;
    Coverage* c = arc->coverage;
    FeaturePoint** p = nullptr;
    int n = 0;
    feGetArcFpoints(arc, &p, &n);
    bool changed = false;
    for (int i = 0; i + 1 < n && !changed; ++i) {
        if (!finitePoint(p[i]) || !finitePoint(p[i + 1])) continue;
        for (int j = i + 2; j + 1 < n && !changed; ++j) {
            if (!finitePoint(p[j]) || !finitePoint(p[j + 1])) continue;
            double x = 0.0, y = 0.0;
            if (gmIntersectSegments2D(p[i]->x, p[i]->y, p[i + 1]->x, p[i + 1]->y, p[j]->x, p[j]->y, p[j + 1]->x,
                                      p[j + 1]->y, &x, &y) != 1)
                continue;
            FeaturePoint* first = pointAtCrossing(c, arc, p, i, i, x, y);
            if (!first) break;
            const bool inserted = first != p[i] && first != p[i + 1];
            FeaturePoint* second = pointAtCrossing(c, arc, p, j, inserted ? j + 1 : j, x, y);
            if (!second) break;
            if (first == second) continue;
            if (!first->nodeData) feMergeArcsAtNode(first);
            if (!second->nodeData) feMergeArcsAtNode(second);
            if (first != second && first->nodeData && second->nodeData) {
                feMergeNodes(first, second);
                changed = true;
            }
        }
    }
    std::free(p);
    return changed;
}

int feRemoveDanglingArcs(double minimumLength) {
    Coverage* c = currentCoverage;
    if (!c) return 0;
    auto oneEnd = [](const FeaturePoint* node) {
        return node && node->nodeData && node->nodeData->arcEnds && !node->nodeData->arcEnds->next;
    };
    int deleted = 0;
    for (FeatureArc* a = c->arcs.head; a;) {
        FeatureArc* next = a->next;
        if ((oneEnd(a->beginNode) || oneEnd(a->endNode)) && feComputeArcLength(a) < minimumLength) {
            feDeleteFeatureArc(c, &a, 1);
            ++deleted;
        }
        a = next;
    }
    return deleted;
}

bool feiSnapSelectedPointsTo(FeaturePoint* target) {
    Coverage* c = currentCoverage;
    if (!c || !target) return false;
    std::vector<FeaturePoint*> chosen;
    for (FeaturePointList* list : {&c->nodes, &c->points})
        for (FeaturePoint* p = list->head; p; p = p->next)
            if (p->selected && p != target) chosen.push_back(p);
    Progress progress(chosen.size() > 100, "Snapping selected nodes and vertices.");
    std::size_t done = 0;
    for (FeaturePoint* p : chosen) {
        if (!p->nodeData) feMergeArcsAtNode(p);
        if (!target->nodeData) feMergeArcsAtNode(target);
        if (target->kind == 'p') feConvertPointToNode(c, &target);
        if (p->nodeData && target->nodeData) feMergeNodes(p, target);
        ++done;
        if (!progress.show(static_cast<double>(done) / static_cast<double>(chosen.size()))) return false;
    }
    feRemoveDuplicateArcs(c);
    return true;
}
