/*
 * Keeps two selections of the FEMWATER canal network, reaches and reach nodes, each held as a flag
 * in the record plus a cell in a global list, and flag and list must change together. Clicks,
 * boxes and Select All walk fwReaches and end in seInsertCanalReachIntoSelecteds, which adds a
 * reach, or with toggle removes it, and keeps its marker in step. Reach nodes follow the same
 * pattern but draw no marker here.
 */
#include "ui/select/selection/canal_selection.h"

#include "foundation/geom2d.h"
#include "data/mesh/mesh.h"
#include "data/models/femwater/femwater_records.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

SelectionList seSelectedCanalReaches = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedCanalReachNodes = {nullptr, nullptr, 0, nullptr};

namespace {

constexpr double kReachWindow = 10.0;

// The reach's polyline: start node, intermediate nodes, end node.
template <class Fn>
bool everyReachNode(const CanalReach* r, Fn fn) {
    // A reach lacking an end node fails before fn sees any node; a gap among the vertices fails
    // part way, after fn has seen the earlier ones. An fn that returns false also ends the walk,
    // so true means the whole polyline was accepted.
    if (!r->startNode || !r->endNode || !fn(r->startNode)) return false;
    for (const ReachVertex* v = r->vertices; v; v = v->next)
        if (!v->node || !fn(v->node)) return false;
    return fn(r->endNode);
}

}  // namespace

void seInsertCanalReachIntoSelecteds(CanalReach* reach, std::uint8_t toggle) {
    if (!reach) return;
    if (!reach->selected) {
        reach->selected = 1;
        if (!sePushToSelection(&seSelectedCanalReaches, reach)) {
            gnOutOfMemory("seInsertCanalReachIntoSelecteds");
            // Flagged but unlisted would leave a selection no command can
            // reach or clear: the flag goes again.
            reach->selected = 0;
            return;
        }
        seDrawCanalReachMarker(reach);
    } else if (toggle) {
        seRemoveCanalReachFromSelecteds(reach);
        drFlush();
    }
}

void seRemoveCanalReachFromSelecteds(CanalReach* reach) {
    if (!reach || !reach->selected) return;
    reach->selected = 0;
    seEraseCanalReachMarker(reach);
    seRemoveFromSelection(&seSelectedCanalReaches, reach);
}

void seClearSelectedCanalReaches() {
    for (SelectionCell* c = seSelectedCanalReaches.first; c; c = c->next) {
        auto* r = static_cast<CanalReach*>(c->item);
        if (r && r->selected) {
            r->selected = 0;
            seEraseCanalReachMarker(r);
        }
    }
    // The cells go last, because the loop above reaches the flagged records through them.
    seFreeSelectionCells(&seSelectedCanalReaches);
    drFlush();
}

CanalReach* seiFindClosestCanalReach(int px, int py) {
    const Mpoint3 click{static_cast<double>(px), static_cast<double>(py), 0.0};
    for (CanalReach* r = fwReaches; r; r = r->next) {
        bool first = true, hit = false;
        Mpoint3 previous{0.0, 0.0, 0.0};
        everyReachNode(r, [&](const MeshNode* n) {
            const double p[3] = {n->x, n->y, n->z};
            Mpoint3 s{0.0, 0.0, 0.0};
            vwProjectPoint(p, &s.x, &s.y);
            // The first node has no segment before it and just fills previous. Distances are in
            // screen pixels: 9.9 from a segment is a hit, exactly 10 is not.
            if (!first && gmDistancePointToSegment2D(previous, s, click) < kReachWindow) hit = true;
            first = false;
            previous = s;
            return !hit;
        });
        if (hit) return r;
    }
    return nullptr;
}

void seClickSelectCanalReach(int px, int py, int extend) {
    // This runs before the pick, so without extend a click that misses still empties the reach
    // selection.
    if (!extend) seClearSelectedCanalReaches();
    CanalReach* r = seiFindClosestCanalReach(px, py);
    if (r)
        seInsertCanalReachIntoSelecteds(r, 1);
    else
        tkBeep();
}

void seBoxSelectCanalReaches(int px, int py, int extend) {
    if (!extend) seClearSelectedCanalReaches();
    ScreenRect rect{};
    if (!sesel::dragBox(px, py, &rect)) return;
    for (CanalReach* r = fwReaches; r; r = r->next)
        if (everyReachNode(r, [&](const MeshNode* n) {
                // One node outside the box rejects the reach, even if the rest lie within.
                return sesel::inBox(rect, sesel::transformedPixel(n->x, n->y, n->z));
            }))
            seInsertCanalReachIntoSelecteds(r, 1);
}

void seSelectAllCanalReaches() {
    for (CanalReach* r = fwReaches; r; r = r->next) seInsertCanalReachIntoSelecteds(r, 1);
}

void seInsertCanalReachNodeIntoSelecteds(CanalReachNode* node, std::uint8_t toggle) {
    if (!node) return;
    if (!node->selected) {
        // Listing comes before flagging here, so a failed push leaves the node unselected with
        // nothing to undo.
        if (!sePushToSelection(&seSelectedCanalReachNodes, node)) {
            gnOutOfMemory("seInsertCanalReachNodeIntoSelecteds");
            return;
        }
        node->selected = 1;
    } else if (toggle) {
        seRemoveCanalReachNodeFromSelecteds(node);
    }
}

void seRemoveCanalReachNodeFromSelecteds(CanalReachNode* node) {
    if (!node || !node->selected) return;
    node->selected = 0;
    seRemoveFromSelection(&seSelectedCanalReachNodes, node);
}

void seClearSelectedCanalReachNodes() {
    for (SelectionCell* c = seSelectedCanalReachNodes.first; c; c = c->next)
        if (c->item) static_cast<CanalReachNode*>(c->item)->selected = 0;
    seFreeSelectionCells(&seSelectedCanalReachNodes);
}
