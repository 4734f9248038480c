/*
 * Turns clicks, dragged boxes and polygons into selected flags on the points, arcs and polygons of
 * currentCoverage, and changes the markers on the screen along with the flags. The pick routines
 * walk the coverage's linked lists, test what they find in the view plane or in screen pixels, and
 * hand the hits to the insert routines, which set or flip the flag. A click passes toggle 1, so a
 * second click unselects; box, polygon and select-all pass 0 and just add. Connected arcs go
 * another way: the old selection is listed, a chain is grown from a cleared one, and the two are
 * combined. That path can run out of memory halfway, so it keeps the list to put the selection
 * back.
 */
#include "ui/select/selection/feature_pick.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "foundation/trial_vector.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/feature_display_options.h"
#include "render/view/view.h"
#include "ui/select/feature_selection.h"
#include "ui/select/info/status_info.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

using sesel::Pixel;

// Half the width, in pixels, of the square around a click in which a point can be picked. It is
// divided by the view scale before use: at a scale of 2 it reaches 4 view units to either side.
constexpr double kPointWindow = 8.0;
// Distance in pixels from the click to an arc's segment; the test is strict, so a distance of
// exactly 10 is a miss.
constexpr double kArcReach = 10.0;

// A world point in the view plane: as it is in a plan view, else through
// the view matrix.
void viewPlaneOf(const FeaturePoint* p, double* x, double* y) {
    // Works on copies because vwTransformXYZ changes its arguments in place and the coverage's
    // point must stay as it is.
    double px = p->x, py = p->y, pz = p->z;
    if (!vwView.planView) vwTransformXYZ(&px, &py, &pz);
    *x = px;
    *y = py;
}

// Rounded to a whole pixel, as the box and polygon tests take it.
Pixel projected(const FeaturePoint* p) {
    const double at[3] = {p->x, p->y, p->z};
    double sx = 0.0, sy = 0.0;
    vwProjectPoint(at, &sx, &sy);
    return Pixel{drPixel(sx), drPixel(sy)};
}

// Keeps the fractions of a pixel, which the distance from a click to a segment is measured with.
Mpoint3 projectedDouble(const FeaturePoint* p) {
    const double at[3] = {p->x, p->y, p->z};
    Mpoint3 s{0.0, 0.0, 0.0};
    vwProjectPoint(at, &s.x, &s.y);
    return s;
}

// The points of an arc in order: begin node, vertices, end node.
template <class Fn>
bool everyArcPoint(const FeatureArc* a, Fn&& fn) {
    // An arc that lacks a node at either end fails before fn sees a point, so click, box and
    // polygon all pass it by.
    if (!a->beginNode || !a->endNode) return false;
    if (!fn(a->beginNode)) return false;
    // The walk stops at the first point that fn refuses. Box and polygon use that as "not all
    // inside"; the click search uses it to break off once it has a hit.
    for (const ArcVertex* v = a->vertices; v; v = v->next)
        if (!fn(v->vertex)) return false;
    return fn(a->endNode);
}

// The shown candidates of a point kind, whatever the display options say.
template <class Fn>
void forEachShownPoint(int kind, Fn&& fn) {
    const Coverage* c = currentCoverage;
    if (!c) return;
    // Two kinds narrow the walk: seFpVertices leaves the first block out, seFpPointsAndNodes the
    // last. Another value gets points, then nodes, then vertices.
    if (kind != seFpVertices) {
        for (FeaturePoint* p = c->points.head; p; p = p->next)
            if (p->shown) fn(p);
        // Nodes and vertices share one list; kind 'v' marks the vertices, so the list is walked
        // once for each group.
        for (FeaturePoint* p = c->nodes.head; p; p = p->next)
            if (p->shown && p->kind != 'v') fn(p);
    }
    if (kind != seFpPointsAndNodes)
        for (FeaturePoint* p = c->nodes.head; p; p = p->next)
            if (p->shown && p->kind == 'v') fn(p);
}

// Memory ran out inside a routine that has said so itself.
struct ReportedShortage {};

// Whether the node holds an end of an arc other than this one.
bool nodeHasOtherArcs(const FeaturePoint* node, const FeatureArc* arc) {
    // Tells two causes of a null arc list apart: no other arc at the node, which is normal, and a
    // list that could not be allocated. Both ends of an arc closed on itself belong to that arc
    // and do not count.
    if (!node || !node->nodeData) return false;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next)
        if (e->arc != arc) return true;
    return false;
}

// Grows the chain from one end of the arc: every unselected arc of the
// same type at that end's node is selected and grown from its other end.
// A work list instead of recursion: a chain may run through a hundred
// thousand arcs. Throws std::bad_alloc, or ReportedShortage when the arcs
// at a node could not be listed; the arcs selected so far stay selected.
void seiGrowFeatureArcChain(FeatureArc* start, int startEnd) {
    UtVector<std::pair<FeatureArc*, int>> pending;
    pending.emplace_back(start, startEnd);
    UtVector<std::pair<FeatureArc*, int>> grown;
    while (!pending.empty()) {
        // The pair is copied out before pop_back destroys the entry it came from.
        const auto [arc, end] = pending.back();
        pending.pop_back();
        // End 0 is the begin node; another value means the end node.
        FeaturePoint* node = end == 0 ? arc->beginNode : arc->endNode;
        if (!node) continue;
        FeatureArc** others = nullptr;
        const int n = feGetOtherArcsAtNode(arc, &others, node);
        // Frees the list on each way out of the pass, also when a push below throws.
        const std::unique_ptr<FeatureArc*, decltype(&std::free)> owned(others, &std::free);
        // A null list while the node does hold other arcs means the allocation failed. Going on
        // would end the chain early as if it were complete.
        if (!others && nodeHasOtherArcs(node, arc)) throw ReportedShortage{};
        // Reversed onto the stack so that the first attached arc grows
        // first, as a depth-first walk in attachment order would.
        grown.clear();
        for (int i = 0; others && i < n; ++i) {
            FeatureArc* o = others[i];
            // Passing over selected arcs is also what ends the walk on a closed loop. It means
            // that arcs selected beforehand block the growth, so chainAgainst clears them first.
            if (o->atts.kind != arc->atts.kind || o->selected) continue;
            const int at = feGetArcEndIndex(o, node);
            // Selected before it is queued, so an arc reached again from another node is not
            // queued twice.
            seInsertFeatureArcIntoSelected(o, 0);
            grown.emplace_back(o, feGetOtherArcEnd(at));
        }
        // With A, B and C attached in that order, the stack gets C, B, A; A is popped first and
        // what grows from it is handled before B.
        for (auto g = grown.rbegin(); g != grown.rend(); ++g) pending.push_back(*g);
    }
}

// The selected arcs of the current coverage in list order; throws
// std::bad_alloc.
UtVector<FeatureArc*> selectedArcs() {
    // Reads currentCoverage without a test; callers make sure that there is one.
    UtVector<FeatureArc*> out;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        if (a->selected) out.push_back(a);
    return out;
}

// Puts the arcs' selection back to the one listed (in list order, as
// selectedArcs gave it), flipping the markers of the arcs that differ.
// Allocates nothing: it runs when memory has run out.
void restoreArcSelection(const UtVector<FeatureArc*>& before) {
    // One index is enough because the list before is in the order of the coverage's arcs. With
    // arcs A B C D and before holding B and D, next waits at B while A passes, then waits at D
    // while C passes. The arc list must not have been reordered in between.
    std::size_t next = 0;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) {
        const bool was = next < before.size() && before[next] == a;
        if (was) ++next;
        // Toggle 0 selects an arc that has lost its flag; toggle 1 below unselects one that has
        // gained it. Arcs already in the right state are not redrawn.
        if (was && !a->selected)
            seInsertFeatureArcIntoSelected(a, 0);
        else if (!was && a->selected)
            seInsertFeatureArcIntoSelected(a, 1);
    }
}

// The chain from the arc toggled against the selection listed in before
// (the selection now). False when memory ran out: reported, and the
// selection is before again.
bool chainAgainst(FeatureArc* arc, const UtVector<FeatureArc*>& before) {
    // Clears the old selection so that it cannot stop the chain from growing. Flags and markers
    // are flipped without a test, so before must list exactly the arcs selected now.
    for (FeatureArc* a : before) {
        a->selected = 0;
        seToggleFeatureArcMarker(a);
    }
    // The starting arc is selected first, so the growth treats it as done if the chain comes back
    // round to it.
    seInsertFeatureArcIntoSelected(arc, 0);
    try {
        seiGrowFeatureArcChain(arc, 0);
        // On a closed chain the first call may already have taken all the arcs; this one then
        // finds them selected and adds nothing.
        seiGrowFeatureArcChain(arc, 1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("seiGrowFeatureArcChain");
        restoreArcSelection(before);
        return false;
    } catch (const ReportedShortage&) {
        // No message here, since the routine that failed has already given one.
        restoreArcSelection(before);
        return false;
    }
    // Flips each old arc against the chain: with A and B selected before and a chain of B and C, B
    // goes off and A comes back, leaving A and C.
    for (FeatureArc* a : before) seInsertFeatureArcIntoSelected(a, 1);
    return true;
}

}  // namespace

// Returns 1 for a point, 2 for a node, 3 for a vertex and -1 for no hit. Unlike the box and
// polygon picks, it also heeds the display options, so a kind that is switched off cannot be
// clicked.
int seiFindClosestFeaturePoint(int px, int py, FeaturePoint** point, std::uint8_t* found, int kind) {
    *point = nullptr;
    *found = 0;
    const Coverage* c = currentCoverage;
    if (!c) return -1;
    const double vx = vwPixelToWorldX(px), vy = vwPixelToWorldY(py);
    // The absolute value keeps the window positive when an axis has a negative scale.
    const double tx = std::fabs(kPointWindow / vwView.xScale), ty = std::fabs(kPointWindow / vwView.yScale);
    double best = 1e37;
    int result = -1;
    auto offer = [&](FeaturePoint* p, int what) {
        double x = 0.0, y = 0.0;
        viewPlaneOf(p, &x, &y);
        // The window is a square, not a circle: a point 8 pixels off in both directions still
        // counts, though it is over 11 pixels away.
        if (std::fabs(x - vx) > tx || std::fabs(y - vy) > ty) return;
        const double d = (x - vx) * (x - vx) + (y - vy) * (y - vy);
        // Squared distances are enough to compare. The strict test keeps the first of two equal
        // candidates, so a point wins over a node at the same place, and a node over a vertex.
        if (d < best) {
            best = d;
            *point = p;
            result = what;
        }
    };
    const FeatureDisplayOptions& o = featureDisplayOptions;
    if (kind != seFpVertices) {
        if (o.displayPoint)
            for (FeaturePoint* p = c->points.head; p; p = p->next)
                if (p->shown) offer(p, 1);
        if (o.displayNode)
            for (FeaturePoint* p = c->nodes.head; p; p = p->next)
                if (p->shown && p->kind != 'v') offer(p, 2);
    }
    // Vertices have no display option of their own here; they follow the one for nodes.
    if (kind != seFpPointsAndNodes && o.displayNode)
        for (FeaturePoint* p = c->nodes.head; p; p = p->next)
            if (p->shown && p->kind == 'v') offer(p, 3);
    *found = *point ? 1 : 0;
    return result;
}

// With toggle 0 a selected point is left alone, so the call can be repeated without flipping its
// marker; with toggle 1 a selected point is unselected.
void seInsertFeaturePointIntoSelected(FeaturePoint* point, std::uint8_t toggle) {
    if (!point) return;
    if (!point->selected) {
        point->selected = 1;
        seDrawFeaturePointMarker(point);
    } else if (toggle) {
        point->selected = 0;
        seToggleFeaturePointMarker(point);
    }
}

void seInsertFeatureArcIntoSelected(FeatureArc* arc, std::uint8_t toggle) {
    if (!arc) return;
    if (!arc->selected) {
        arc->selected = 1;
        seDrawFeatureArcMarker(arc);
    } else if (toggle) {
        arc->selected = 0;
        seToggleFeatureArcMarker(arc);
    }
}

void seInsertFeaturePolyIntoSelected(FeaturePoly* polygon, std::uint8_t toggle) {
    // A polygon with an id of zero or less is refused here, whichever pick it comes from.
    if (!polygon || polygon->id <= 0) return;
    if (!polygon->selected) {
        polygon->selected = 1;
        seDrawFeaturePolyMarker(polygon);
    } else if (toggle) {
        polygon->selected = 0;
        seToggleFeaturePolyMarker(polygon);
    }
}

void seClearSelectedFeaturePoints() {
    const Coverage* c = currentCoverage;
    if (!c) return;
    // Vertices are in the node list, so these two lists cover all three kinds. Hidden points lose
    // their flag too.
    for (FeaturePoint* list : {c->points.head, c->nodes.head})
        for (FeaturePoint* p = list; p; p = p->next)
            if (p->selected) {
                p->selected = 0;
                seToggleFeaturePointMarker(p);
            }
}

void seClearSelectedFeaturePolys() {
    const Coverage* c = currentCoverage;
    if (!c) return;
    for (FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->selected) {
            p->selected = 0;
            // A hidden polygon just loses its flag; its marker is not flipped.
            if (p->shown) seToggleFeaturePolyMarker(p);
        }
}

void seSelectAllFeaturePoints(int kind) {
    forEachShownPoint(kind, [](FeaturePoint* p) { seInsertFeaturePointIntoSelected(p, 0); });
    gnShowSelectionInfo(siFeaturePoint);
}

void seSelectAllFeatureArcs() {
    if (!currentCoverage) return;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        if (a->shown) seInsertFeatureArcIntoSelected(a, 0);
    gnShowSelectionInfo(siFeatureArc);
}

void seClickSelectFeaturePoint(int px, int py, int kind) {
    FeaturePoint* p = nullptr;
    std::uint8_t found = 0;
    seiFindClosestFeaturePoint(px, py, &p, &found, kind);
    // A hit is toggled; a miss beeps and leaves the selection as it was.
    if (found)
        seInsertFeaturePointIntoSelected(p, 1);
    else
        tkBeep();
    gnShowSelectionInfo(siFeaturePoint);
}

void seBoxSelectFeaturePoints(int px, int py, int kind) {
    ScreenRect r{};
    // When dragBox gives no box, the selection and the status line stay untouched.
    if (!sesel::dragBox(px, py, &r)) return;
    forEachShownPoint(kind, [&](FeaturePoint* p) {
        if (sesel::inBox(r, projected(p))) seInsertFeaturePointIntoSelected(p, 0);
    });
    gnShowSelectionInfo(siFeaturePoint);
}

void sePolySelectFeaturePoints(int kind, InputPoint* points, int count) {
    {
        // The inner block ends the polygon's life before the status line is refreshed.
        sesel::SelectionPolygon poly(points, count, __func__);
        if (poly.empty()) return;
        forEachShownPoint(kind, [&](FeaturePoint* p) {
            if (poly.inside(projected(p))) seInsertFeaturePointIntoSelected(p, 0);
        });
    }
    gnShowSelectionInfo(siFeaturePoint);
}

// Returns the number of the segment hit and puts its arc in arc, or returns -1. The first arc in
// list order within reach wins, even if a later one is closer.
int seiFindFeatureArcAtPoint(int px, int py, FeatureArc** arc, std::uint8_t* found) {
    *arc = nullptr;
    *found = 0;
    if (!currentCoverage) return -1;
    const Mpoint3 click{static_cast<double>(px), static_cast<double>(py), 0.0};
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) {
        bool started = false;
        Mpoint3 previous{};
        int segment = -1, hit = -1;
        // The return value is ignored because false can mean a hit or a missing node; hit tells
        // them apart.
        everyArcPoint(a, [&](const FeaturePoint* p) {
            const Mpoint3 s = projectedDouble(p);
            if (started) {
                // The first point only sets previous, so segment 0 begins at the begin node. An
                // arc with two vertices has segments 0, 1 and 2, and a click between the vertices
                // gives 1.
                ++segment;
                if (gmDistancePointToSegment2D(previous, s, click) < kArcReach) {
                    hit = segment;
                    return false;
                }
            }
            started = true;
            previous = s;
            return true;
        });
        if (hit >= 0) {
            *arc = a;
            *found = 1;
            return hit;
        }
    }
    return -1;
}

void seClickSelectFeatureArc(int px, int py) {
    FeatureArc* a = nullptr;
    std::uint8_t found = 0;
    seiFindFeatureArcAtPoint(px, py, &a, &found);
    if (found)
        seInsertFeatureArcIntoSelected(a, 1);
    else
        tkBeep();
    gnShowSelectionInfo(siFeatureArc);
}

void seSelectConnectedFeatureArcs(int px, int py) {
    FeatureArc* a = nullptr;
    std::uint8_t found = 0;
    seiFindFeatureArcAtPoint(px, py, &a, &found);
    if (found)
        seSelectFeatureArcChain(a);
    else
        tkBeep();
}

void seSelectFeatureArcChain(FeatureArc* arc) {
    if (!arc || !currentCoverage) return;
    UtVector<FeatureArc*> before;
    try {
        // The selection must be listed before anything changes: chainAgainst both combines with it
        // and falls back on it.
        before = selectedArcs();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("seSelectFeatureArcChain");
        return;
    }
    // The result can be dropped, since on failure chainAgainst has already put the selection back.
    chainAgainst(arc, before);
}

void seBoxSelectFeatureArcs(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r) || !currentCoverage) return;
    // All points of the arc must be in the box. As a box has no notches, the straight segments
    // between them are then inside as well.
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        if (a->shown && everyArcPoint(a, [&](const FeaturePoint* p) { return sesel::inBox(r, projected(p)); }))
            seInsertFeatureArcIntoSelected(a, 0);
    gnShowSelectionInfo(siFeatureArc);
}

void seBoxSelectConnectedFeatureArcs(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r) || !currentCoverage) return;
    // The selection before the box comes back whole when any chain runs
    // out of memory.
    UtVector<FeatureArc*> taken, beforeBox, before;
    // Both lists are made before a flag changes, so a shortage here needs no restoring.
    try {
        for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
            if (a->shown && everyArcPoint(a, [&](const FeaturePoint* p) { return sesel::inBox(r, projected(p)); }))
                taken.push_back(a);
        beforeBox = selectedArcs();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("seBoxSelectConnectedFeatureArcs");
        return;
    }
    for (FeatureArc* a : taken) {
        try {
            // Listed anew on each pass, because the chain before it has changed the selection that
            // this one is combined with.
            before = selectedArcs();
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("seSelectFeatureArcChain");
            restoreArcSelection(beforeBox);
            return;
        }
        if (!chainAgainst(a, before)) {
            // chainAgainst has undone just its own chain; this undoes the chains finished earlier
            // in the same box.
            restoreArcSelection(beforeBox);
            return;
        }
    }
}

void sePolySelectFeatureArcs(InputPoint* points, int count) {
    {
        sesel::SelectionPolygon poly(points, count, __func__);
        if (poly.empty() || !currentCoverage) return;
        for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
            if (a->shown && everyArcPoint(a, [&](const FeaturePoint* p) { return poly.inside(projected(p)); }))
                seInsertFeatureArcIntoSelected(a, 0);
    }
    gnShowSelectionInfo(siFeatureArc);
}

// ---- Polygons ---------------------------------------------------------------------------------

namespace {

constexpr int kListDialog = 30;

// Every point of the polygon's outer arcs passes the test.
template <class Test>
bool outerArcsPass(const FeaturePoly* polygon, Test&& test) {
    // Without outer sides there is nothing to test, and such a polygon must not count as enclosed.
    if (!polygon->outer) return false;
    for (const PolygonSide* side = polygon->outer; side; side = side->next)
        if (side->arc && !everyArcPoint(side->arc, test)) return false;
    return true;
}

// Whether a ring holds the click: in a plan view in world units, else on
// the screen; 1 inside, 0 on it, -1 outside. Throws std::bad_alloc.
int ringHolds(const Mpoint3* ring, int n, int px, int py) {
    // Fewer than three points enclose no area, so the click counts as outside.
    if (!ring || n < 3) return -1;
    if (vwView.planView) return gmPointInPolygon2D(ring, n, vwPixelToWorldX(px), vwPixelToWorldY(py));
    UtVector<POINT> screen(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double sx = 0.0, sy = 0.0;
        const double at[3] = {ring[i].x, ring[i].y, ring[i].z};
        vwProjectPoint(at, &sx, &sy);
        // Adding 0.5 before the cut rounds to the nearest pixel: 12.6 becomes 13.1 and then 13.
        screen[static_cast<std::size_t>(i)] = POINT{static_cast<LONG>(sx + 0.5), static_cast<LONG>(sy + 0.5)};
    }
    return gmPointInScreenPolygon(screen.data(), n, px, py);
}

// Throws std::bad_alloc, or ReportedShortage when the polygon's rings
// could not be had (the only way they come back null).
bool polygonHolds(const FeaturePoly* polygon, int px, int py) {
    PolygonPointArrays* arrays = nullptr;
    feGetPolygonMpointArrays(polygon, &arrays);
    if (!arrays) throw ReportedShortage{};
    // feFreePolygonPointArrays takes the address of the pointer, so the deleter passes that of its
    // own copy.
    const std::unique_ptr<PolygonPointArrays, void (*)(PolygonPointArrays*)> owned(
        arrays, [](PolygonPointArrays* a) { feFreePolygonPointArrays(&a); });
    // A click on the outer ring counts as inside, while one on a hole's ring counts as outside.
    // Where a second polygon fills the hole along the same ring, a click on that border gives the
    // inner polygon alone.
    bool holds = ringHolds(arrays->outer, arrays->outerCount, px, py) >= 0;
    for (int h = 0; holds && h < arrays->holeCount; ++h)
        if (ringHolds(arrays->holes[h].points, arrays->holes[h].count, px, py) >= 0) holds = false;
    return holds;
}

}  // namespace

// False means that memory ran out, not that nothing was hit; a click on empty ground gives true
// and an empty list.
bool seiFindFeaturePolysAtPoint(int px, int py, UtVector<FeaturePoly*>* found) {
    found->clear();
    if (!currentCoverage || !currentCoverage->polys.head) return true;
    try {
        // The search starts at the second polygon of the list; the first is not offered to a
        // click.
        for (FeaturePoly* p = currentCoverage->polys.head->next; p; p = p->next)
            if (p->shown && polygonHolds(p, px, py)) found->push_back(p);
    } catch (const std::bad_alloc&) {
        // Drops the polygons found so far, so a caller does not take part of the answer for all of
        // it.
        found->clear();
        gnOutOfMemory("seiFindFeaturePolysAtPoint");
        return false;
    } catch (const ReportedShortage&) {
        found->clear();
        return false;
    }
    return true;
}

void seClickSelectFeaturePoly(int px, int py) {
    UtVector<FeaturePoly*> found;
    // Tested before the empty list, which a shortage leaves as well; otherwise it would beep like
    // a miss.
    if (!seiFindFeaturePolysAtPoint(px, py, &found)) {
        // Memory ran out (reported): nothing is selected.
    } else if (found.empty()) {
        tkBeep();
    } else if (found.size() == 1) {
        seInsertFeaturePolyIntoSelected(found.front(), 1);
    } else {
        seiChooseFeaturePoly(found);
    }
    gnShowSelectionInfo(siFeaturePolygon);
}

// Lets the user pick one of several polygons under the click, and shows the marker of the current
// row while the list is open. Cancel leaves the selection as it was.
void seiChooseFeaturePoly(const UtVector<FeaturePoly*>& candidates) {
    const int count = static_cast<int>(candidates.size());
    if (count == 0) return;
    const std::unique_ptr<char[][255], decltype(&std::free)> rows(
        static_cast<char(*)[255]>(utCalloc(static_cast<std::size_t>(count), 255)), &std::free);
    if (!rows) {
        gnOutOfMemory("seiChooseFeaturePoly");
        return;
    }
    std::int32_t chosen = 0;
    double smallest = 1e37;
    for (int i = 0; i < count; ++i) {
        std::snprintf(rows[i], 255, "Polygon #%d", candidates[static_cast<std::size_t>(i)]->id);
        const double area = feComputePolygonArea(candidates[static_cast<std::size_t>(i)]);
        // The smallest polygon is offered first, and the first of equals stays: areas of 50, 20
        // and 20 preset index 1.
        if (area < smallest) {
            smallest = area;
            chosen = i;
        }
    }
    // The candidate under the index shows its marker unless it is selected
    // already (its marker is on the screen then).
    auto highlight = [&](std::int32_t i) {
        // An index that fits no candidate is ignored, so a list without a chosen row does no harm
        // here.
        if (i < 0 || i >= count) return;
        const FeaturePoly* p = candidates[static_cast<std::size_t>(i)];
        if (!p->selected) seDrawFeaturePolyMarker(p);
        drFlush();
    };
    gniControl(kListDialog, 3);
    tkFillListBox(kListDialog, 3, count, rows.get());
    // Ties chosen to the row of the list, so its value can change during the wait below.
    gniBind(kListDialog, 3, &chosen, BT_INDEX, 0);
    // Remembers whose marker is up. It has to be separate from chosen, which already holds the new
    // row when the old marker must come off.
    std::int32_t shown = chosen;
    highlight(shown);
    const int codes[] = {EV_ENTER, EV_CANCEL, 3};
    int code = 0;
    // The 3 in the call is the number of codes; the 3 compared with is the list's control, whose
    // events keep the loop going.
    while ((code = gniWaitFor(kListDialog, codes, 3)) == 3) {
        if (chosen == shown) continue;
        // Highlight calls come in pairs: the first for an index puts the marker up, the second
        // takes it off.
        highlight(shown);
        shown = chosen;
        highlight(shown);
    }
    // Takes the last marker off before the choice is applied, since selecting the polygon draws it
    // again.
    highlight(shown);
    // The index lives on this stack: the list must not keep it.
    tkUnlinkControl(kListDialog, 3);
    tkCloseWindow(kListDialog);
    // Toggle 1, as for a single hit: choosing a polygon that is already selected unselects it.
    if (code == EV_ENTER && shown >= 0 && shown < count)
        seInsertFeaturePolyIntoSelected(candidates[static_cast<std::size_t>(shown)], 1);
}

void seBoxSelectFeaturePolys(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r) || !currentCoverage) return;
    // Starts at the head, unlike the click search, and relies on the id test to leave out polygons
    // that cannot be selected. Holes are not tested, as they lie within the outer arcs.
    for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next)
        if (p->shown && p->id > 0 &&
            outerArcsPass(p, [&](const FeaturePoint* q) { return sesel::inBox(r, projected(q)); }))
            seInsertFeaturePolyIntoSelected(p, 0);
    gnShowSelectionInfo(siFeaturePolygon);
}

void sePolySelectFeaturePolys(InputPoint* points, int count) {
    {
        sesel::SelectionPolygon poly(points, count, __func__);
        // Leaving here skips the status line, since nothing was selected.
        if (poly.empty() || !currentCoverage) return;
        for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next)
            if (p->shown && p->id > 0 &&
                outerArcsPass(p, [&](const FeaturePoint* q) { return poly.where(projected(q)) >= 0; }))
                seInsertFeaturePolyIntoSelected(p, 0);
    }
    gnShowSelectionInfo(siFeaturePolygon);
}

void seSelectAllFeaturePolys() {
    if (!currentCoverage) return;
    // Toggle 0 keeps polygons that are already selected, and hidden ones are left as they are.
    for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next)
        if (p->shown && p->id > 0) seInsertFeaturePolyIntoSelected(p, 0);
    gnShowSelectionInfo(siFeaturePolygon);
}
