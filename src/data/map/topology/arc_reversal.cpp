// Arc reversal. The polygon walks rely on an arc's side cells matching its
// direction (side 1 walked from begin to end), so the cells are exchanged
// along with the nodes.
#include "data/map/topology/arc_reversal.h"

#include <vector>

#include "foundation/progress.h"

namespace {

// Every link of the polygons' boundary chains that points at one of the
// arc's two side cells, but the cells' own next links.
void collectLinks(FeatureArc* arc, std::vector<PolygonSide**>& links) {
    PolygonSide* cells[2] = {&arc->sides[0], &arc->sides[1]};
    const auto isCell = [&](const PolygonSide* s) { return s == cells[0] || s == cells[1]; };
    FeaturePoly* seen[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        FeaturePoly* p = arc->sides[k].polygon;
        if (!p || p == seen[0]) continue;
        seen[k] = p;
        std::vector<PolygonSide**> heads{&p->outer};
        for (PolygonHole* h = p->holes; h; h = h->next) heads.push_back(&h->first);
        for (PolygonSide** link : heads) {
            // A chain passes each cell once; the bound only guards a broken one.
            long bound = 1L << 30;
            const PolygonSide* holder = nullptr;  // the cell whose next `link` is
            while (*link && bound-- > 0) {
                // The cells' own next links are remapped with the cells.
                if (isCell(*link) && !isCell(holder)) links.push_back(link);
                holder = *link;
                link = &(*link)->next;
            }
        }
    }
}

}  // namespace

void feReverseArc(FeatureArc* arc) {
    if (!arc) return;
    feUnlinkArcFromNodes(arc);
    FeaturePoint* begin = arc->beginNode;
    arc->beginNode = arc->endNode;
    arc->endNode = begin;
    feLinkArcToNodes(arc);

    ArcVertex* v = arc->vertices;
    ArcVertex* last = nullptr;
    while (v) {
        ArcVertex* next = v->next;
        v->next = v->prev;
        v->prev = next;
        last = v;
        v = next;
    }
    arc->vertices = last;

    PolygonSide* cells[2] = {&arc->sides[0], &arc->sides[1]};
    std::vector<PolygonSide**> links;
    collectLinks(arc, links);
    const auto other = [&](PolygonSide* s) { return s == cells[0] ? cells[1] : s == cells[1] ? cells[0] : s; };
    const PolygonSide was0 = arc->sides[0];
    const PolygonSide was1 = arc->sides[1];
    arc->sides[0] = {was1.polygon, arc, was1.reversed, other(was1.next)};
    arc->sides[1] = {was0.polygon, arc, was0.reversed, other(was0.next)};
    for (PolygonSide** link : links) *link = other(*link);
    for (PolygonSide& s : arc->sides)
        if (s.reversed != kSideUnused) s.reversed = s.reversed ? 0 : 1;
}

void feReverseSelectedArcs() {
    if (!currentCoverage) return;
    bool reversed = false;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        if (a->selected) {
            feReverseArc(a);
            reversed = true;
        }
    if (reversed) tkRequestRedraw(0);
}
