// Coverages and their feature points: creation, deletion and the one node
// id counter of the whole run.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/heap.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/coverage_internal.h"
#include "data/map/coverage/point_arrays.h"
#include "foundation/messages.h"
#include "foundation/program_hooks.h"

// Keeps all coverages in one linked list, newest first, along with the current coverage, their
// number and the last node id given out. Each coverage owns two point lists: single points in one,
// and nodes together with arc vertices in the other, where a vertex is known by its lack of node
// data. Points are built by newPoint, which calls setNode for nodes and single points, and are
// freed by feiFreeFeaturePoint or with their whole list. The feiTry functions report lack of
// memory to the caller, while the others end the program. feInitCoverages must run first, as it
// sets the shared state.
void feiOutOfMemoryEnd(const char* constructor) {
    const std::string text = std::string("Out of memory in ") + constructor;
    gnMessage(mkWarning, text.c_str());
    // Not a normal end: whatever started the program must see it failed.
    gnExitProgram(1);
}

namespace {

// Leaves the count alone, since setNode uses it to move a point within its list; whoever really
// removes a point lowers the count. Clearing the links lets the point be inserted again.
void unlinkPoint(FeaturePointList* list, FeaturePoint* point) {
    if (point->prev) point->prev->next = point->next;
    if (point->next) point->next->prev = point->prev;
    if (list->head == point) list->head = point->next;
    point->next = point->prev = nullptr;
}

void prependPoint(FeaturePointList* list, FeaturePoint* point) {
    point->prev = nullptr;
    point->next = list->head;
    if (list->head) list->head->prev = point;
    list->head = point;
}

void freeNodeData(FeaturePoint* point) {
    if (!point->nodeData) return;
    // The parts hang on the record, so they have to go before it does.
    feFreeFpointAtts(&point->nodeData->atts, kAllAttParts);
    feiDeleteRecord(point->nodeData);
    point->nodeData = nullptr;
}

}  // namespace

// The list must be the one that holds the point, or the head and the count go wrong. Arcs are not
// looked at: the caller must already have taken the point out of them.
void feiFreeFeaturePoint(FeaturePointList* list, FeaturePoint* point) {
    unlinkPoint(list, point);
    freeNodeData(point);
    feiDeleteRecord(point);
    --list->count;
}

// ---- Coverages --------------------------------------------------------------------------------

void feInitCoverages() {
    // The old list is dropped without being freed, so feResetCoverages frees everything before it
    // calls this.
    coverages = nullptr;
    coverageCount = 0;
    // Node numbering restarts, so the next node gets id 1.
    lastNodeId = 0;
    Coverage* coverage = nullptr;
    feNewFeatureCoverage(&coverage);
    std::snprintf(coverage->name, sizeof coverage->name, "%s", "default coverage");
    // Creating a coverage does not make it current, so it is done here.
    currentCoverage = coverage;
}

void feNewFeatureCoverage(Coverage** out) {
    if (!out) return;
    auto* coverage = utNew<Coverage>();
    if (!coverage) feiOutOfMemoryEnd("feNewFeatureCoverage");
    coverage->shown = 1;
    coverage->elevation = 0.0;
    std::snprintf(coverage->name, sizeof coverage->name, "%s", "new coverage");
    feInitCoverageAttributes(coverage);
    feInitFeaturePointList(&coverage->nodes);
    feInitFeaturePointList(&coverage->points);
    feInitFeatureArcList(coverage);
    feInitArcGroupList(coverage);
    feInitFeaturePolys(coverage);
    // The new coverage goes to the front of the list, ahead of older ones.
    coverage->next = coverages;
    coverages = coverage;
    ++coverageCount;
    *out = coverage;
}

void feDeleteCoverage(Coverage** in) {
    if (!in || !*in) return;
    Coverage* coverage = *in;
    feDeleteAllFeaturePolys(coverage);
    // Arcs go before the point lists, as they point to their nodes and vertices. The groups'
    // members are only freed, never followed to their arcs, so they can come after.
    feDeleteFeatureArcList(coverage);
    feDeleteArcGroupList(coverage);
    feDeleteFeaturePointList(&coverage->nodes);
    feDeleteFeaturePointList(&coverage->points);
    Coverage** link = &coverages;
    while (*link && *link != coverage) link = &(*link)->next;
    if (*link) *link = coverage->next;
    // This has to follow the unlinking, or the head of the list could still be the coverage about
    // to be freed. With no coverage left the current one becomes null.
    if (currentCoverage == coverage) currentCoverage = coverages;
    feFreeObservationSettings(coverage->observationSettings);
    utDelete(coverage);
    *in = nullptr;
    --coverageCount;
}

void feFreeAllCoverages() {
    while (coverages) {
        // The deletion nulls the pointer it is given, so it gets a copy; the global head moves on
        // when the coverage is unlinked.
        Coverage* c = coverages;
        feDeleteCoverage(&c);
    }
    currentCoverage = nullptr;
    coverageCount = 0;
}

void feResetCoverages() {
    feFreeAllCoverages();
    feInitCoverages();
}

bool feHasFeatureObjects() {
    for (const Coverage* c = coverages; c; c = c->next)
        if (c->nodes.head || c->points.head) return true;
    return false;
}

void feApplyCoverageElevation(Coverage* coverage) {
    if (!coverage) return;
    // The nodes list also holds the arc vertices, so whole arcs move to the elevation and not just
    // their ends.
    for (FeaturePoint* p = coverage->nodes.head; p; p = p->next) p->z = coverage->elevation;
    for (FeaturePoint* p = coverage->points.head; p; p = p->next) p->z = coverage->elevation;
}

// ---- Feature points ---------------------------------------------------------------------------

namespace {

// The bodies of the point constructors, inlined into each: a lattice or an
// import makes millions of nodes, and the calls between them cost a few
// percent of the whole build.
[[gnu::always_inline]] inline bool setNode(FeaturePointList* list, FeaturePoint* point, char kind) {
    // Had before anything changes, so that a failure leaves the point as it was.
    auto* data = feiNewRecord<NodeData>();
    if (!data) return false;
    point->kind = kind;
    // A point alone in its list has no neighbours, so only the comparison with the head shows that
    // it is in there. A point already in a list must be in this one.
    if (point->prev || point->next || list->head == point) unlinkPoint(list, point);
    // A point that was a node already gets a fresh record too; its old one
    // would otherwise be lost.
    freeNodeData(point);
    // One counter serves all coverages, so ids do not repeat between them. A point that was a node
    // before also gets a new id.
    data->id = ++lastNodeId;
    feInitFpointAtts(data);
    // Must follow feInitFpointAtts, which overwrites the whole attribute record.
    data->atts.kind = defaultAttKinds.node;
    data->arcEnds = nullptr;
    point->nodeData = data;
    // An existing point ends up at the front too. The count is unchanged by setNode, because only
    // newPoint knows that the point is an addition.
    prependPoint(list, point);
    return true;
}

[[gnu::always_inline]] inline FeaturePoint* newPoint(Coverage* coverage, char kind) {
    auto* point = feiNewRecord<FeaturePoint>();
    if (!point) return nullptr;
    point->shown = 1;
    point->coverage = coverage;
    // Kind p goes to the single points and n to the nodes; any other kind becomes a vertex,
    // without node data or an id from the counter.
    if (kind == 'p' || kind == 'n') {
        FeaturePointList* list = kind == 'p' ? &coverage->points : &coverage->nodes;
        if (!setNode(list, point, kind)) {
            // On failure the point has not entered a list yet, so freeing its record is enough.
            feiDeleteRecord(point);
            return nullptr;
        }
        ++list->count;
    } else {
        prependPoint(&coverage->nodes, point);
        ++coverage->nodes.count;
    }
    point->kind = kind;
    return point;
}

}  // namespace

// The coverage must not be null, as it is not checked here. Null is returned when memory runs out.
FeaturePoint* feiTryNewFeaturePoint(Coverage* coverage, char kind) { return newPoint(coverage, kind); }

void feNewFeaturePoint(Coverage* coverage, FeaturePoint** out, char kind) {
    if (!coverage || !out) return;
    FeaturePoint* point = newPoint(coverage, kind);
    if (!point) feiOutOfMemoryEnd("feNewFeaturePoint");
    *out = point;
}

bool feiTrySetNode(FeaturePointList* list, FeaturePoint* point, char kind) { return setNode(list, point, kind); }

void feSetNodeOrVertex(FeaturePointList* list, FeaturePoint* point, char kind) {
    if (!list || !point) return;
    if (kind != 'n' && kind != 'p') {
        point->kind = 'v';
        // The point stays where it is in its list, but its chain of arc ends goes with the record,
        // so arcs must be unlinked from it first.
        freeNodeData(point);
        return;
    }
    if (!setNode(list, point, kind)) feiOutOfMemoryEnd("feNewFeaturePoint");
}

void feConvertPointToNode(Coverage* coverage, FeaturePoint** in) {
    if (!coverage || !in || !*in) return;
    FeaturePoint* old = *in;
    FeaturePoint* node = nullptr;
    // A new point is made instead of moving the old one, so the node has a new address and a new
    // id. Other pointers to the old point become invalid; only the caller's is updated.
    feNewFeaturePoint(coverage, &node, 'n');
    node->x = old->x, node->y = old->y, node->z = old->z;
    node->shown = old->shown;
    node->selected = old->selected;
    // The copy has to be made before the old point and its parts are freed below.
    if (old->nodeData) feCopyNodeAttributes(node, old);
    feDeleteFeaturePoint(&coverage->points, in);
    *in = node;
}

void feDeleteFeaturePoint(FeaturePointList* list, FeaturePoint** in) {
    if (!list || !in || !*in) return;
    FeaturePoint* point = *in;
    // Only a vertex sits in an arc, and only in an arc of its own coverage.
    if (!point->nodeData && point->coverage) {
        // The arc's link to a vertex is removed first, otherwise the arc would keep a pointer to
        // freed memory. A point with node data skips this, so its arcs must be unlinked by the
        // caller.
        if (FeatureArc* arc = feFindArcWithVertex(&point->coverage->arcs, point)) {
            for (ArcVertex* v = arc->vertices; v; v = v->next) {
                if (v->vertex != point) continue;
                if (v->prev) v->prev->next = v->next;
                if (v->next) v->next->prev = v->prev;
                if (arc->vertices == v) arc->vertices = v->next;
                std::free(v);
                break;
            }
        }
    }
    feiFreeFeaturePoint(list, point);
    *in = nullptr;
}

void feInitFeaturePointList(FeaturePointList* list) {
    if (!list) return;
    list->head = nullptr;
    list->count = 0;
}

// Frees the points without searching for arcs that use them, so the arcs must be gone already or
// be dropped along with them.
void feDeleteFeaturePointList(FeaturePointList* list) {
    if (!list) return;
    FeaturePoint* p = list->head;
    while (p) {
        FeaturePoint* next = p->next;
        freeNodeData(p);
        feiDeleteRecord(p);
        p = next;
    }
    feInitFeaturePointList(list);
}

void feClearArcEndLists(FeaturePointList* list) {
    if (!list) return;
    for (FeaturePoint* p = list->head; p && p->nodeData; p = p->next) p->nodeData->arcEnds = nullptr;
}

void feUpdateLastNodeId(std::int32_t id) {
    // The counter is only ever raised. With the last id at 40, passing 25 changes nothing, while
    // passing 60 makes the next node 61, so ids taken from elsewhere are not given out again.
    if (id > lastNodeId) lastNodeId = id;
}
