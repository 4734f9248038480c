// Cleaning a digitised coverage: coincident nodes and vertices merged,
// crossing arcs split at shared nodes, short dangling arcs removed, and the
// selected points snapped to one.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "foundation/geom2d.h"
#include "map/coverage/point_arrays.h"
#include "map/featureedit/featureedit.h"
#include "map/gis/gis_files.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

CleanOptions feCleanOptions;

namespace {

// NaN or infinite coordinates would make the distance and crossing tests meaningless, so callers
// skip such points.
bool finitePoint(const FeaturePoint* p) { return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z); }

// An arc shrunk to a single node. A closed arc with vertices also begins and ends at one node but
// is a real loop, so the vertices must be tested too.
bool degenerate(const FeatureArc* arc) { return arc->beginNode == arc->endNode && !arc->vertices; }

// Neither has vertices and they join the same two nodes.
bool straightRepeat(const FeatureArc* a, const FeatureArc* b) {
    // Arcs with vertices may take different routes between the same nodes, so they are not judged
    // here. The direction of the arcs does not matter.
    if (a->vertices || b->vertices) return false;
    return (a->beginNode == b->beginNode && a->endNode == b->endNode) ||
           (a->beginNode == b->endNode && a->endNode == b->beginNode);
}

// Compares addresses and does not look inside arc, so it may be asked about an arc that has
// already been deleted.
bool arcInList(const FeatureArcList& list, const FeatureArc* arc) {
    for (const FeatureArc* a = list.head; a; a = a->next)
        if (a == arc) return true;
    return false;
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
    // Squared lengths avoid a root: 0.0001 is 0.01 squared. For a segment 200 long, l2 is 40000
    // and the bound 4, so a crossing less than 2 from an end uses that end. This avoids tiny
    // segments beside existing points.
    const double bound = 0.0001 * l2;
    if ((x - s->x) * (x - s->x) + (y - s->y) * (y - s->y) < bound) return points[segment];
    if ((x - e->x) * (x - e->x) + (y - e->y) * (y - e->y) < bound) return points[segment + 1];
    // segment indexes the point array as fetched, insertSegment the arc as it is now. They differ
    // once a vertex has been inserted earlier in the same arc.
    return feInsertVertex(c, arc, insertSegment, x, y, c->elevation, 0);
}

// Runs the progress bar of a long operation; Escape there ends it.
class Progress {
public:
    Progress(bool shown, const char* title) : shown_(shown), title_(title) {
        if (shown_) gnProgress(0.0, title_, 0);
    }
    // Closes the bar on each way out of the scope, except after Escape.
    ~Progress() {
        if (shown_ && !stopped_) gnProgress(1.0, title_, 2);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // False when the user pressed Escape.
    bool show(double fraction, const char* text = nullptr) {
        // Without a bar this returns true, so short operations run through. After Escape it keeps
        // returning false and does not call the bar again.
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

// Compares each arc that counts with the arcs after it in the list and splits both where they
// cross. Pieces are appended and so get their own turn later. Returns the number of splits made,
// self-intersections included.
int intersectArcs(bool selectedOnly) {
    Coverage* c = currentCoverage;
    if (!c) return 0;
    FeatureArcList& arcs = c->arcs;
    // Put back after the final cleanup; Escape leaves the loop by break, so it is restored then as
    // well.
    const BYTE savedGaps = arcs.idGaps;
    // New pieces go to the end of the list, where the walk reaches them.
    arcs.idGaps = 0;

    // Pieces made in this run count as selected, so that the pieces of
    // selected arcs are split further.
    std::unordered_map<const FeatureArc*, bool> madeInRun;
    // Decides whether an arc takes part: any arc in a full run, otherwise the selected ones and
    // pieces made in this run.
    auto counts = [&](const FeatureArc* a) {
        if (!selectedOnly) return true;
        return a->selected || madeInRun.count(a) > 0;
    };
    int selectedCount = 0;
    if (selectedOnly)
        for (const FeatureArc* a = arcs.head; a; a = a->next) selectedCount += a->selected ? 1 : 0;

    const bool bar = selectedOnly ? selectedCount > 20 : arcs.count > 20;
    Progress progress(bar, "Splitting intersecting arcs");
    // The highest id known so far. notePieces walks back from the tail while ids exceed it, which
    // works only because new pieces are appended with higher ids.
    std::int32_t lastId = arcs.tail ? arcs.tail->id : 0;
    // Records the pieces a split appended after the known tail.
    auto notePieces = [&]() {
        for (FeatureArc* a = arcs.tail; a && a->id > lastId; a = a->prev) madeInRun[a] = true;
        if (arcs.tail) lastId = std::max(lastId, arcs.tail->id);
    };

    int splits = 0, taken = 0;
    FeatureArc* a = arcs.head;
    while (a) {
        if (selectedOnly && !counts(a)) {
            a = a->next;
            continue;
        }
        // Pieces of selected arcs become selected as well, so the selection still covers the whole
        // original line.
        if (selectedOnly) a->selected = 1;
        ++taken;
        if (bar && taken % 10 == 0) {
            // The total is counted anew at each update because splits add arcs while the walk goes
            // on. Taking the 10th of 40 arcs shows 0.25.
            int total = arcs.count;
            if (selectedOnly) {
                total = 0;
                for (const FeatureArc* s = arcs.head; s; s = s->next) total += counts(s) ? 1 : 0;
            }
            char text[96];
            std::snprintf(text, sizeof text, "Splitting intersecting arcs (%d of %d).", taken, total);
            if (!progress.show(total > 0 ? static_cast<double>(taken) / total : 1.0, text)) break;
        }
        // Self-crossings come first, before the next arc is read, so that pieces appended behind a
        // last arc are still reached.
        if (feSplitArcAtSelfIntersection(a)) ++splits;
        notePieces();
        FeatureArc* nextA = a->next;
        FeatureArc* b = a->next;
        while (b && a) {
            // An earlier merge in this inner loop can have drawn both ends of a together; there is
            // then nothing left to cross.
            if (degenerate(a)) {
                feDeleteFeatureArc(c, &a, 0);
                break;
            }
            if (!counts(b)) {
                b = b->next;
                continue;
            }
            if (degenerate(b) || straightRepeat(a, b)) {
                // The successor is read before b is deleted, and nextA is moved on if it was b,
                // otherwise the outer walk would continue from a freed arc.
                FeatureArc* after = b->next;
                if (nextA == b) nextA = after;
                // Drops the mark with the arc, so that a new arc allocated at the same address
                // does not inherit it.
                madeInRun.erase(b);
                feDeleteFeatureArc(c, &b, 0);
                b = after;
                continue;
            }
            if (feSplitArcsAtIntersection(a, b)) {
                ++splits;
                notePieces();
                // The split may have removed b. Its address is looked up in the list first,
                // because reading next from a deleted arc would be invalid; if it is gone, the
                // inner walk for this a ends.
                if (!arcInList(arcs, b)) b = nullptr;
            }
            b = b ? b->next : nullptr;
        }
        a = nextA;
    }
    // A merge late in the run can collapse an arc already passed to a point,
    // or make it repeat another straight arc; neither may stay behind in a
    // cleaned coverage (polygon building would meet a zero-length arc or a
    // face of no area).
    for (FeatureArc* r = arcs.head; r;) {
        FeatureArc* next = r->next;
        // In a run on selected arcs, degenerate arcs outside the selection are left alone.
        if (degenerate(r) && counts(r)) feDeleteFeatureArc(c, &r, 0);
        r = next;
    }
    feRemoveDuplicateArcs(c);
    arcs.idGaps = savedGaps;
    return splits;
}

// A grid of cells as wide as the tolerance: points within the tolerance
// of each other lie in neighbouring cells.
struct CellKey {
    std::int64_t x, y;
    // Both coordinates are compared, so different cells with the same hash stay apart.
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y; }
};
struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        return std::hash<std::int64_t>()(k.x * 73856093LL ^ k.y * 19349663LL);
    }
};

// Floor keeps cells equally wide across zero: with width 2, -0.5 falls in cell -1 and 0.5 in cell
// 0, where plain truncation would put both in 0. Huge values and NaN are caught before the cast,
// which could not represent them. The halved limits leave room for the caller to add or subtract
// 1.
std::int64_t cellOf(double v, double width) {
    const double q = std::floor(v / width);
    // Far outside any map; the cell only has to be the same for equal values.
    if (!(q > -4e18)) return INT64_MIN / 2;
    if (!(q < 4e18)) return INT64_MAX / 2;
    return static_cast<std::int64_t>(q);
}

}  // namespace

void feRemoveDuplicateArcs(Coverage* coverage) { giDeleteDuplicateArcs(coverage); }

// Merges each point of the node list with an earlier one within the tolerance. Storing points by
// cell means looking at nine cells rather than at all earlier points. A tolerance that is zero,
// negative or not finite skips the merging, but duplicate arcs are still removed.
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
            // Read before any merge, since merging can remove p from the list.
            FeaturePoint* next = p->next;
            ++done;
            if (finitePoint(p)) {
                const std::int64_t cx = cellOf(p->x, tolerance), cy = cellOf(p->y, tolerance);
                FeaturePoint* earlier = nullptr;
                // The search ends after the first column of cells that holds a match; within that
                // column the point stored first wins.
                for (std::int64_t dx = -1; dx <= 1 && !earlier; ++dx)
                    for (std::int64_t dy = -1; dy <= 1; ++dy) {
                        auto found = cells.find({cx + dx, cy + dy});
                        if (found == cells.end()) continue;
                        for (FeaturePoint* q : found->second) {
                            // The tolerance applies to each axis separately: with 0.5, points 0.4
                            // apart in both x and y match although their distance is about 0.57.
                            // Cells ignore z, so it has to be tested here.
                            if (std::fabs(q->x - p->x) < tolerance && std::fabs(q->y - p->y) < tolerance &&
                                std::fabs(q->z - p->z) < tolerance && (!earlier || q->work < earlier->work)) {
                                earlier = q;
                            }
                        }
                    }
                // Only points without a match are stored, so merges do not chain. With tolerance 1
                // and points at 0, 0.8 and 1.6 in that order, 0.8 joins 0, and 1.6 is compared
                // with 0 alone and stays.
                if (!earlier) {
                    p->work = done;  // the order of storing: the first stored wins
                    cells[{cx, cy}].push_back(p);
                } else {
                    // A point without node data is first to be made a node. If either still has
                    // none afterwards, the pair is left unmerged.
                    if (!p->nodeData) feMergeArcsAtNode(p);
                    if (!earlier->nodeData) feMergeArcsAtNode(earlier);
                    // earlier remains in its cell for later comparisons, so it has to be the one
                    // that survives the merge.
                    if (p->nodeData && earlier->nodeData) feMergeNodes(p, earlier);
                }
            }
            // Limits updates to steps of about 5 %: with 1000 nodes the bar is updated at node 1,
            // then at node 51.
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
    // After Escape the merges already made stay, but duplicate arcs are not removed.
    if (!stopped) feRemoveDuplicateArcs(c);
}

int feIntersectAllArcs() { return intersectArcs(false); }

int feIntersectSelectedArcs() { return intersectArcs(true); }

// Joins the two arcs at the first crossing found and returns true if it made a new shared node.
// One call handles one crossing at most: the merge changes the arcs, so the point arrays fetched
// here no longer describe them and both loops stop.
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
            // Each arc gets its own point at the crossing, an existing one or a new vertex. Both
            // are then turned into nodes and merged into one, which is what connects the arcs.
            FeaturePoint* onA = pointAtCrossing(c, a, pa, i, i, x, y);
            FeaturePoint* onB = pointAtCrossing(c, b, pb, j, j, x, y);
            if (!onA || !onB) break;
            if (!onA->nodeData) feMergeArcsAtNode(onA);
            if (!onB->nodeData) feMergeArcsAtNode(onB);
            // If both are the same point, the arcs already meet there. That is not a change, and
            // the search goes on.
            if (onA != onB && onA->nodeData && onB->nodeData) {
                feMergeNodes(onA, onB);
                changed = true;
            }
        }
    }
    // The arrays belong to this function, the points in them to the coverage.
    std::free(pa);
    std::free(pb);
    return changed;
}

// Works like feSplitArcsAtIntersection, but on two segments of one arc, and also stops after the
// first crossing joined.
bool feSplitArcAtSelfIntersection(FeatureArc* arc) {
    if (!arc || !arc->coverage) return false;
    Coverage* c = arc->coverage;
    FeaturePoint** p = nullptr;
    int n = 0;
    feGetArcFpoints(arc, &p, &n);
    bool changed = false;
    for (int i = 0; i + 1 < n && !changed; ++i) {
        if (!finitePoint(p[i]) || !finitePoint(p[i + 1])) continue;
        // Neighbouring segments share a point and would meet there, so the search starts two
        // further on.
        for (int j = i + 2; j + 1 < n && !changed; ++j) {
            if (!finitePoint(p[j]) || !finitePoint(p[j + 1])) continue;
            double x = 0.0, y = 0.0;
            if (gmIntersectSegments2D(p[i]->x, p[i]->y, p[i + 1]->x, p[i + 1]->y, p[j]->x, p[j]->y, p[j + 1]->x,
                                      p[j + 1]->y, &x, &y) != 1)
                continue;
            FeaturePoint* first = pointAtCrossing(c, arc, p, i, i, x, y);
            if (!first) break;
            // A vertex inserted on segment i moves the later segments up by one: with i = 1 and j
            // = 4, the second crossing segment is now number 5. If an existing point was used,
            // nothing moved.
            const bool inserted = first != p[i] && first != p[i + 1];
            FeaturePoint* second = pointAtCrossing(c, arc, p, j, inserted ? j + 1 : j, x, y);
            if (!second) break;
            // In a closed arc the first and last segments meet at the common node; both lookups
            // then give that node and there is nothing to split.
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

// Deletes arcs shorter than minimumLength that have a free end and returns how many. An arc of
// exactly that length stays. The list is walked once, so an arc already passed is not tested again
// when a later deletion frees one of its ends.
int feRemoveDanglingArcs(double minimumLength) {
    Coverage* c = currentCoverage;
    if (!c) return 0;
    // True when exactly one arc end is attached to the node, which makes it a free end.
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

namespace {

int countSelectedPoints(const Coverage* c) {
    int n = 0;
    for (const FeaturePointList* list : {&c->nodes, &c->points})
        for (const FeaturePoint* p = list->head; p; p = p->next) n += p->selected ? 1 : 0;
    return n;
}

}  // namespace

// Merges every selected node and point into target, then removes arcs that have become duplicates.
// Returns false without a coverage or target, or after Escape, in which case the snaps already
// made stay. With nothing else selected it still removes duplicates and returns true.
bool feiSnapSelectedPointsTo(FeaturePoint* target) {
    Coverage* c = currentCoverage;
    if (!c || !target) return false;
    // Collected before any change, because converting and merging alter the lists being walked.
    // The target is left out so that it is not merged with itself.
    std::vector<FeaturePoint*> chosen;
    for (FeaturePointList* list : {&c->nodes, &c->points})
        for (FeaturePoint* p = list->head; p; p = p->next)
            if (p->selected && p != target) chosen.push_back(p);
    Progress progress(chosen.size() > 100, "Snapping selected nodes and vertices.");
    std::size_t done = 0;
    for (FeaturePoint* p : chosen) {
        if (!p->nodeData) feMergeArcsAtNode(p);
        if (!target->nodeData) feMergeArcsAtNode(target);
        // The conversion takes the address of target and may replace it, so the merge below must
        // use the variable afterwards.
        if (target->kind == 'p') feConvertPointToNode(c, &target);
        if (p->nodeData && target->nodeData) feMergeNodes(p, target);
        ++done;
        if (!progress.show(static_cast<double>(done) / static_cast<double>(chosen.size()))) return false;
    }
    feRemoveDuplicateArcs(c);
    return true;
}

// Asks for a click and snaps the selection to the feature point closest to it. With nothing
// selected it does not prompt, and just removes duplicate arcs. Returns false if there is no
// coverage, no point was found, or the snapping was stopped.
bool feSnapSelectedPoints() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    FeaturePoint* target = nullptr;
    if (countSelectedPoints(c) > 0) {
        tkBeep();
        gnShowPrompt("Select a snapping point...");
        InputPoint press{};
        iaGetClickPoint(&press);
        gnClearPrompt();
        double world[3] = {0.0, 0.0, 0.0};
        // The click is in screen coordinates, the search needs world ones.
        vwScreenToWorld(press.x, press.y, world);
        feFindClosestFeaturePoint(world[0], world[1], c->elevation, &target);
        if (!target) return false;
        return feiSnapSelectedPointsTo(target);
    }
    feRemoveDuplicateArcs(c);
    return true;
}
