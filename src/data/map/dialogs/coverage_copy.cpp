/*
 * Rebuilds a coverage object by object into a fresh one that stands in no list. The passes depend
 * on each other: nodes are copied before arcs, which find their end nodes by the source's node id,
 * and arcs before polygons, which find their boundary arcs by arc id. Two maps, filled in one pass
 * and read in the next, carry these links, so no pass may move ahead of the one that fills its
 * map. Allocation failures noticed along the way end in one cleanup that deletes the partial copy.
 */
#include "data/map/dialogs/coverage_copy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/messages.h"

namespace {

constexpr AttPartMask kPointParts = 0x1FF;  // every part but the observation
constexpr AttPartMask kArcParts = 0x7F;

// Makes `to` carry exactly those parts that `from` has and `parts` allows: surplus ones are freed,
// absent ones created, then the values are copied. For example, a new point with default river and
// well parts, copied from one with well and drain, loses the river, gains a drain and has its well
// overwritten. Both points must have nodeData.
void copyPointAtts(FeaturePoint* to, const FeaturePoint* from, const Coverage* source, AttPartMask parts) {
    FpointAtts& a = to->nodeData->atts;
    const FpointAtts& b = from->nodeData->atts;
    a.kind = b.kind;
    a.beginLayer = b.beginLayer;
    a.endLayer = b.endLayer;
    const AttPartMask present =
        ((b.specHead ? apSpecHead : 0) | (b.specConc ? apSpecConc : 0) | (b.genHead ? apGenHead : 0) |
         (b.drain ? apDrain : 0) | (b.river ? apRiver : 0) | (b.stream ? apStream : 0) |
         (b.barrier ? apBarrier : 0) | (b.well ? apWell : 0) | (b.refine ? apRefine : 0) |
         (b.observation ? apObservation : 0)) &
        parts;
    // A new point may already carry its coverage's default parts.
    feFreeFpointAtts(&a, kAllAttParts & ~present);
    // The observation part has a round of its own, so one create or copy call never handles it
    // together with the other parts; an empty group is skipped.
    for (AttPartMask bit : {present & kPointParts, present & apObservation}) {
        if (!bit) continue;
        // Tested on the target after the freeing above, so a part that survived it is reused and
        // not created a second time.
        const AttPartMask missing =
            bit & ~((a.specHead ? apSpecHead : 0) | (a.specConc ? apSpecConc : 0) | (a.genHead ? apGenHead : 0) |
                    (a.drain ? apDrain : 0) | (a.river ? apRiver : 0) | (a.stream ? apStream : 0) |
                    (a.barrier ? apBarrier : 0) | (a.well ? apWell : 0) | (a.refine ? apRefine : 0) |
                    (a.observation ? apObservation : 0));
        if (missing) feCreateFpointAtts(&a, missing);
        feCopyFpointAtts(&a, &b, source, bit);
    }
}

}  // namespace

// A null `from` counts as success and leaves `to` untouched. Otherwise the new block is handed to
// `to` only when it is complete, so a failure leaves the coverage's pointer as it was.
bool feiCopyObservationSettings(Coverage* to, const ObservationSettings* from) {
    if (!from) return true;
    auto* s = utNew<ObservationSettings>();
    if (!s) return false;
    *s = *from;
    // The structure assignment also copied the source's array pointers. They are cleared before
    // anything can fail, or freeing `s` below would release arrays that the source still owns.
    s->typeFlags = nullptr;
    s->typeNames = nullptr;
    if (from->typeCount > 0) {
        const auto n = static_cast<std::size_t>(from->typeCount);
        s->typeFlags = static_cast<std::int32_t*>(std::calloc(n, sizeof(std::int32_t)));
        s->typeNames = static_cast<char(*)[255]>(std::calloc(n, 255));
        if (!s->typeFlags || !s->typeNames) {
            feFreeObservationSettings(s);
            return false;
        }
        // When the source lacks one of the arrays, the copy keeps calloc's zeros there, so with a
        // positive count both arrays exist.
        if (from->typeFlags) std::memcpy(s->typeFlags, from->typeFlags, n * sizeof(std::int32_t));
        if (from->typeNames) std::memcpy(s->typeNames, from->typeNames, n * 255);
    } else {
        // A negative count becomes 0 here, which matches the two null arrays.
        s->typeCount = 0;
    }
    // The previous pointer is overwritten, not freed: `to` must not own settings yet.
    to->observationSettings = s;
    return true;
}

namespace {

// The copied arcs of one boundary ring, by the ids of the source's.
bool ringArcs(const PolygonSide* first, const std::unordered_map<std::int32_t, FeatureArc*>& arcs,
              std::vector<FeatureArc*>& out) {
    // The caller reuses one vector for ring after ring, so the arcs of the last ring have to go
    // first.
    out.clear();
    for (const PolygonSide* s = first; s; s = s->next) {
        const auto found = arcs.find(s->arc->id);
        // A single unknown arc fails the whole ring and leaves `out` partly filled; it may be used
        // only after a true result. With sides on arcs 7, 3 and 9, the output is the copies of 7,
        // 3 and 9 in that order, or false if 3 was not copied.
        if (found == arcs.end()) return false;
        out.push_back(found->second);
    }
    return !out.empty();
}

}  // namespace

// Works from the dependent objects down: polygons before the arcs that bound them, arcs before the
// nodes they end at. Neighbours in a coverage list are not relinked, hence the condition that it
// is in none. The caller's pointer is nulled, and a null one is accepted.
void feiFreeUnlinkedCoverage(Coverage*& c) {
    if (!c) return;
    feDeleteAllFeaturePolys(c);
    feDeleteFeatureArcList(c);
    feDeleteArcGroupList(c);
    feDeleteFeaturePointList(&c->nodes);
    feDeleteFeaturePointList(&c->points);
    feFreeObservationSettings(c->observationSettings);
    utDelete(c);
    c = nullptr;
}

// Null comes back silently for a null source, but only after a report when memory ran out.
Coverage* feiCopyCoverage(const Coverage* source) {
    if (!source) return nullptr;
    auto* copy = utNew<Coverage>();
    if (!copy) {
        gnOutOfMemory("feiCopyCoverage");
        return nullptr;
    }
    // All lists are initialised before the first step that can call fail(), because the cleanup
    // goes through each of them.
    feInitFeaturePointList(&copy->nodes);
    feInitFeaturePointList(&copy->points);
    feInitFeatureArcList(copy);
    feInitArcGroupList(copy);
    feInitFeaturePolys(copy);
    copy->shown = source->shown;
    copy->elevation = source->elevation;
    copy->beginLayer = source->beginLayer;
    copy->endLayer = source->endLayer;
    copy->type = source->type;
    copy->next = nullptr;
    std::snprintf(copy->name, sizeof copy->name, "%s", "copied coverage");
    auto fail = [&]() -> Coverage* {
        gnOutOfMemory("feiCopyCoverage");
        feiFreeUnlinkedCoverage(copy);
        return nullptr;
    };

    // The lists are prepended to: walking the source from its tail keeps
    // the copy's order.
    std::vector<const FeaturePoint*> order;
    for (const FeaturePoint* p = source->points.head; p; p = p->next) order.push_back(p);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const FeaturePoint* p = *it;
        // copyPointAtts reads nodeData unchecked, so points without it are left out.
        if (!p->nodeData) continue;
        FeaturePoint* q = nullptr;
        feNewFeaturePoint(copy, &q, p->kind);
        q->x = p->x, q->y = p->y, q->z = source->elevation;
        q->shown = p->shown, q->selected = p->selected;
        copyPointAtts(q, p, source, kAllAttParts);
    }

    // Nodes by id: ids come from files and may be anywhere up to 2^31.
    std::unordered_map<std::int32_t, FeaturePoint*> nodes;
    order.clear();
    for (const FeaturePoint* p = source->nodes.head; p; p = p->next)
        if (p->nodeData) order.push_back(p);
    nodes.reserve(order.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const FeaturePoint* p = *it;
        FeaturePoint* q = nullptr;
        feNewFeaturePoint(copy, &q, 'n');
        q->x = p->x, q->y = p->y, q->z = p->z;
        q->work = p->work, q->shown = p->shown, q->selected = p->selected;
        copyPointAtts(q, p, source, kPointParts);
        // Keyed by the source's id, since the arcs below look up the source's end nodes and the
        // copy has new ids. If two nodes share an id, the later one in this walk, nearer the
        // source's head, wins.
        nodes[p->nodeData->id] = q;
    }

    std::unordered_map<std::int32_t, FeatureArc*> arcs;
    for (const FeatureArc* a = source->arcs.head; a; a = a->next) {
        FeatureArc* b = nullptr;
        feNewFeatureArc(copy, &b);
        b->id = a->id;
        b->buildFlags = a->buildFlags;
        // Clears whatever parts the new arc came with, so that it ends up with no part its source
        // lacks.
        feFreeArcAtts(&b->atts, kAllAttParts);
        b->atts.beginLayer = a->atts.beginLayer;
        b->atts.endLayer = a->atts.endLayer;
        const AttPartMask parts =
            ((a->atts.specHead ? apSpecHead : 0) | (a->atts.specConc ? apSpecConc : 0) |
             (a->atts.genHead ? apGenHead : 0) | (a->atts.drain ? apDrain : 0) | (a->atts.river ? apRiver : 0) |
             (a->atts.stream ? apStream : 0) | (a->atts.barrier ? apBarrier : 0)) &
            kArcParts;
        if (parts && feCreateArcAtts(&b->atts, parts)) feCopyArcAtts(&b->atts, &a->atts, parts);
        b->atts.kind = a->atts.kind;
        b->shown = a->shown, b->selected = a->selected, b->labelPoint = a->labelPoint;
        // The end iterator stands for three cases alike: no node, a node without nodeData, and an
        // id that was not copied. The copied arc then has a null node at that end.
        const auto begin = a->beginNode && a->beginNode->nodeData ? nodes.find(a->beginNode->nodeData->id) : nodes.end();
        const auto end = a->endNode && a->endNode->nodeData ? nodes.find(a->endNode->nodeData->id) : nodes.end();
        b->beginNode = begin == nodes.end() ? nullptr : begin->second;
        b->endNode = end == nodes.end() ? nullptr : end->second;
        // Each end is linked separately, 0 for the begin and 1 for the end, so a closed arc is
        // linked twice to its one node.
        if (b->beginNode) feLinkArcEndToNode(b->beginNode, b, 0);
        if (b->endNode) feLinkArcEndToNode(b->endNode, b, 1);
        ArcVertex* last = nullptr;
        for (const ArcVertex* v = a->vertices; v; v = v->next) {
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            if (!cell) return fail();
            // The cell joins the chain before the next allocation, so fail() can reach it through
            // the copy. Its zeroed `next` ends the chain at any moment.
            cell->prev = last;
            (last ? last->next : b->vertices) = cell;
            last = cell;
            FeaturePoint* q = nullptr;
            feNewFeaturePoint(copy, &q, 'v');
            q->x = v->vertex->x, q->y = v->vertex->y, q->z = source->elevation;
            q->work = v->vertex->work, q->shown = v->vertex->shown, q->selected = v->vertex->selected;
            cell->vertex = q;
        }
        arcs[b->id] = b;
    }

    // Polygons the new coverage may already hold are removed first, leaving only those rebuilt
    // from the source.
    feDeleteAllFeaturePolys(copy);
    std::vector<FeatureArc*> ring;
    for (const FeaturePoly* p = source->polys.head; p; p = p->next) {
        FeaturePoly* q = nullptr;
        feNewFeaturePoly(copy, &q);
        q->id = p->id;
        q->labelPoint = p->labelPoint;
        feCopyPolygonAttributes(q, p);
        // If a ring cannot be resolved, the polygon still stays in the copy with its id, label
        // point and attributes, but without that boundary.
        if (p->outer && ringArcs(p->outer, arcs, ring))
            feBuildPolygonFromArcs(copy, q, ring.data(), static_cast<int>(ring.size()));
        // Holes are added at the head of the list: from the last one on,
        // the copy's come out in the source's order.
        std::vector<const PolygonHole*> holes;
        for (const PolygonHole* h = p->holes; h; h = h->next) holes.push_back(h);
        for (auto it = holes.rbegin(); it != holes.rend(); ++it)
            if (ringArcs((*it)->first, arcs, ring))
                feBuildInsidePolygonFromArcs(copy, q, ring.data(), static_cast<int>(ring.size()));
    }
    feSortFeaturePolys(&copy->polys);
    feSortFeatureArcs(&copy->arcs);
    if (!feiCopyObservationSettings(copy, source->observationSettings)) return fail();
    return copy;
}
