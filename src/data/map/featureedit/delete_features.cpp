// Deleting the selected points and arcs of the current coverage, keeping
// the arc network connected where a deleted node joined arcs.
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "platform/types.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {


// Moves every arc end at `node` to `to`.
void moveArcEnds(FeaturePoint* node, FeaturePoint* to) {
    while (ArcEnd* e = node->nodeData->arcEnds) {
        FeatureArc* arc = e->arc;
        const int end = feGetArcEndIndex(arc, node);
        feUnlinkArcFromNodes(arc);
        (end == 0 ? arc->beginNode : arc->endNode) = to;
        feLinkArcToNodes(arc);
    }
}

// The arc a node of three or more arcs loses: a stream arc ending there,
// else the first arc of no kind, else the first.
FeatureArc* arcToCollapse(FeatureArc* const* arcs, int count, const FeaturePoint* node) {
    FeatureArc* plain = nullptr;
    for (int i = 0; i < count; ++i) {
        if (feIsStreamArc(arcs[i]) && arcs[i]->endNode == node) return arcs[i];
        if (!plain && arcs[i]->atts.kind == 0) plain = arcs[i];
    }
    return plain ? plain : arcs[0];
}

// True when the node was turned into a vertex.
bool deleteNodeKeepingNetwork(Coverage* c, FeaturePoint* node) {
    FeatureArc** arcs = nullptr;
    const int count = feGetOtherArcsAtNode(nullptr, &arcs, node);
    bool vertex = false;
    if (count == 1) {
        feDeleteFeatureArc(c, &arcs[0], 0);
    } else if (count == 2) {
        if (arcs[0] == arcs[1]) {
            feDeleteFeatureArc(c, &arcs[0], 0);
        } else {
            feMergeArcsAtNode(node);
            node->work = 1;
            vertex = !node->nodeData;
        }
    } else if (count >= 3) {
        FeatureArc* chosen = arcToCollapse(arcs, count, node);
        FeaturePoint* far = chosen->beginNode == node ? chosen->endNode : chosen->beginNode;
        feDeleteFeatureArc(c, &chosen, 0);
        // A loop arc has no far node; the node then stays with its arcs.
        if (far && far != node && far->nodeData) moveArcEnds(node, far);
    }
    std::free(arcs);
    if (vertex) return true;
    while (node->nodeData && node->nodeData->arcEnds) {
        FeatureArc* arc = node->nodeData->arcEnds->arc;
        feDeleteFeatureArc(c, &arc, 0);
    }
    feDeleteFeaturePoint(&c->nodes, &node);
    return false;
}

}  // namespace

void feiDeleteSelectedFeaturePoints(int count, bool nodes) {
    Coverage* c = currentCoverage;
    if (!c || count <= 0) return;
    int done = 0;
    for (FeaturePoint* p = c->nodes.head; p; p = p->next) p->work = 0;

    if (nodes) {
        std::vector<FeaturePoint*> nodes;
        for (FeaturePoint* p = c->nodes.head; p; p = p->next)
            if (p->selected && p->nodeData) nodes.push_back(p);
        for (FeaturePoint* node : nodes) {
            if (done >= count) break;
            // A joined node is counted when its vertex goes below.
            if (!deleteNodeKeepingNetwork(c, node)) ++done;
        }
        for (FeaturePoint* p = c->nodes.head; p;) {
            FeaturePoint* next = p->next;
            if (p->nodeData && !p->nodeData->arcEnds) feDeleteFeaturePoint(&c->nodes, &p);
            p = next;
        }
        for (FeaturePoint* p = c->points.head; p && done < count;) {
            FeaturePoint* next = p->next;
            if (p->selected) {
                feDeleteFeaturePoint(&c->points, &p);
                ++done;
            }
            p = next;
        }
    }

    std::vector<FeaturePoint*> vertices;
    for (FeaturePoint* p = c->nodes.head; p; p = p->next)
        if (!p->nodeData && (p->selected || p->work)) vertices.push_back(p);
    std::unordered_set<const FeaturePoint*> freed;
    for (FeaturePoint* v : vertices) {
        if (done >= count) break;
        if (freed.count(v)) continue;
        FeatureArc* arc = feFindArcWithVertex(&c->arcs, v);
        feDeleteFeaturePoint(&c->nodes, &v);
        ++done;
        if (arc && arc->beginNode == arc->endNode && (!arc->vertices || !arc->vertices->next)) {
            for (const ArcVertex* cell = arc->vertices; cell; cell = cell->next) freed.insert(cell->vertex);
            feDeleteFeatureArc(c, &arc, 1);
        }
    }
    tkRequestRedraw(0);
}

void feDeleteSelectedFeatureArcs(int count) {
    Coverage* c = currentCoverage;
    if (!c || count <= 0) return;
    for (FeaturePoint* p = c->nodes.head; p; p = p->next) p->work = 0;
    std::vector<FeatureArc*> selected;
    for (FeatureArc* a = c->arcs.head; a; a = a->next)
        if (a->selected) selected.push_back(a);
    int handled = 0;
    for (FeatureArc* arc : selected) {
        if (handled >= count) break;
        ++handled;
        if (arc->beginNode) arc->beginNode->work = 1;
        if (arc->endNode) arc->endNode->work = 1;
        bool universal = false;
        for (const PolygonSide& side : arc->sides) universal = universal || (side.polygon && side.polygon->id == 0);
        BYTE agreed = 1;
        if (universal) {
            const std::string text = gnFormatText(
                "Arc (id=%d) is attached to the universal polygon.  By deleting this arc, all polygon topology will "
                "be deleted.  Delete anyway?",
                arc->id);
            gnInquiry(mkInquiry, text.c_str(), &agreed);
        }
        if (agreed) feDeleteFeatureArc(c, &arc, 1);
    }
    // The nodes that lost an arc are drawn again with what remains.
    tkRequestRedraw(0);
}
