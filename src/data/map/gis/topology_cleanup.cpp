// Topology repairs shared by the GIS imports: repeated arcs, repeated
// vertices, and arcs split where a node sits on them.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/map/coverage/coverage_internal.h"
#include "data/map/gis/gis_files.h"
#include "foundation/messages.h"

namespace {

// True when b runs along the same points as a, in either direction.
bool repeats(const FeatureArc* a, const FeatureArc* b) {
    if (a == b) return false;
    if (b->beginNode == a->beginNode && b->endNode == a->endNode) {
        const ArcVertex* p = a->vertices;
        const ArcVertex* q = b->vertices;
        while (p && q && p->vertex == q->vertex) p = p->next, q = q->next;
        if (!p && !q) return true;
    }
    if (b->beginNode == a->endNode && b->endNode == a->beginNode) {
        const ArcVertex* last = b->vertices;
        while (last && last->next) last = last->next;
        const ArcVertex* p = a->vertices;
        const ArcVertex* q = last;
        while (p && q && p->vertex == q->vertex) p = p->next, q = q->prev;
        if (!p && !q) return true;
    }
    return false;
}

// Frees the arc's vertex cells (their points belong to the arc it repeats)
// and deletes it, keeping its nodes.
void deleteRepeat(Coverage* coverage, FeatureArc* arc) {
    for (ArcVertex* v = arc->vertices; v;) {
        ArcVertex* next = v->next;
        std::free(v);
        v = next;
    }
    arc->vertices = nullptr;
    feDeleteFeatureArc(coverage, &arc, 0);
}

}  // namespace

void giDeleteDuplicateArcs(Coverage* coverage, const std::function<bool(const FeatureArc*)>& kept) {
    if (!coverage) return;
    for (FeaturePoint* node = coverage->nodes.head; node; node = node->next) {
        if (!node->nodeData) continue;
        ArcEnd* e = node->nodeData->arcEnds;
        while (e) {
            FeatureArc* a = e->arc;
            ArcEnd* f = e->next;
            bool again = false;
            while (f) {
                FeatureArc* b = f->arc;
                if (b == a || !repeats(a, b)) {
                    f = f->next;
                    continue;
                }
                if (kept && kept(b) && !kept(a)) {
                    // a goes, and its end with it: the node's chain is read
                    // again from its head (the arcs before repeat nothing).
                    deleteRepeat(coverage, a);
                    again = true;
                    break;
                }
                // b's ends live in b: the scan starts again after a's end,
                // the chain now without b (arcs already passed repeat nothing).
                deleteRepeat(coverage, b);
                f = e->next;
            }
            e = again ? node->nodeData->arcEnds : e->next;
        }
    }
}

void giiMarkNodesUsedAsVertices(Coverage* coverage) {
    if (!coverage) return;
    for (FeaturePoint* p = coverage->nodes.head; p; p = p->next) p->work = 0;
    for (FeatureArc* a = coverage->arcs.head; a; a = a->next)
        for (ArcVertex* v = a->vertices; v; v = v->next)
            if (v->vertex && v->vertex->nodeData) v->vertex->work = 1;
}

void giiSplitArcsAtNode(Coverage* coverage, FeaturePoint* point) {
    if (!coverage || !point) return;
    if (!point->nodeData) feSetNodeOrVertex(&coverage->nodes, point, 'n');
    for (FeatureArc* a = coverage->arcs.head; a; a = a->next) {
        ArcVertex* cell = a->vertices;
        while (cell && cell->vertex != point) cell = cell->next;
        if (!cell) continue;
        feUnlinkArcFromNodes(a);
        FeatureArc* b = nullptr;
        feNewFeatureArc(coverage, &b);
        b->atts.kind = a->atts.kind;
        b->beginNode = point;
        b->endNode = a->endNode;
        b->vertices = cell->next;
        if (b->vertices) b->vertices->prev = nullptr;
        if (cell->prev) cell->prev->next = nullptr;
        else a->vertices = nullptr;
        std::free(cell);
        a->endNode = point;
        feLinkArcToNodes(a);
        feLinkArcToNodes(b);
    }
}
