// Feature arcs: creation with the first free id, the links of their ends at
// the nodes, deletion with what hangs on them, and the stream queries.
#include <cstdlib>
#include <vector>

#include "foundation/heap.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/coverage_internal.h"
#include "foundation/messages.h"

namespace {

// The arcs of the node's chain that pass `keep`, in a new array.
template <class Keep>
int collectArcs(const FeaturePoint* node, FeatureArc*** out, Keep keep) {
    *out = nullptr;
    // With no node, or a node without node data, the caller gets 0 and the null already stored in
    // out.
    if (!node || !node->nodeData) return 0;
    // The matches are gathered first so that the array can be allocated at its exact size. A
    // closed arc has both its ends in the chain of one node, so when it passes the test it appears
    // twice in the result and counts as two.
    std::vector<FeatureArc*> found;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next)
        if (keep(e->arc)) found.push_back(e->arc);
    if (found.empty()) return 0;
    // The array belongs to the caller from here on; the arcs in it still belong to the coverage.
    auto* array = static_cast<FeatureArc**>(utMalloc(found.size() * sizeof(FeatureArc*)));
    if (!array) {
        gnOutOfMemory("feGetOtherArcsAtNode");
        return 0;
    }
    for (std::size_t i = 0; i < found.size(); ++i) array[i] = found[i];
    *out = array;
    return static_cast<int>(found.size());
}

// Works from the chain of arc ends, so the arc being deleted must have been unlinked before, or
// its own end would keep the node alive.
void deleteNodeIfFree(Coverage* coverage, FeaturePoint* node) {
    if (!node || !node->nodeData || node->nodeData->arcEnds) return;
    feiFreeFeaturePoint(&coverage->nodes, node);
}

// The body of both arc constructors, inlined into each: a lattice or an
// import makes millions of arcs, and a call between them cost a few
// percent of the whole build.
[[gnu::always_inline]] inline FeatureArc* newArc(Coverage* coverage) {
    auto* arc = feiNewRecord<FeatureArc>();
    if (!arc) return nullptr;
    arc->buildFlags = 1;
    // This replaces the whole attribute record, so the kind can only be set after it.
    feInitArcAtts(arc);
    arc->atts.kind = defaultAttKinds.arc;
    arc->shown = 1;
    arc->coverage = coverage;
    for (PolygonSide& side : arc->sides) side = {nullptr, arc, kSideUnused, nullptr};
    // The chain links are stored inside the arc itself, so joining a node allocates nothing and
    // cannot fail.
    for (ArcEnd& end : arc->ends) end = {arc, nullptr};
    // The only other step here that can fail runs before the arc gets an id and a place in the
    // list, so undoing it means freeing the parts and the record and nothing else.
    if (coverage->type == ctObserve && !feCreateArcAtts(&arc->atts, apObservation)) {
        feFreeArcAtts(&arc->atts, kAllAttParts);
        feiDeleteRecord(arc);
        return nullptr;
    }
    feiPlaceById(&coverage->arcs, arc, 1);
    return arc;
}

}  // namespace

FeatureArc* feiTryNewFeatureArc(Coverage* coverage) { return newArc(coverage); }

void feNewFeatureArc(Coverage* coverage, FeatureArc** out) {
    if (!coverage || !out) return;
    FeatureArc* arc = newArc(coverage);
    if (!arc) feiOutOfMemoryEnd("feNewFeatureArc");
    *out = arc;
}

// Pushes the end onto the front of the node's chain. The end must not be in a chain already, as
// its next pointer is overwritten and the arcs behind it in the old chain would be lost.
void feLinkArcEndToNode(FeaturePoint* node, FeatureArc* arc, int end) {
    if (!node || !node->nodeData || !arc || end < 0 || end > 1) return;
    arc->ends[end] = {arc, node->nodeData->arcEnds};
    node->nodeData->arcEnds = &arc->ends[end];
}

// A closed arc enters the chain of its one node twice, with end 1 ahead of end 0.
void feLinkArcToNodes(FeatureArc* arc) {
    if (!arc) return;
    feLinkArcEndToNode(arc->beginNode, arc, 0);
    feLinkArcEndToNode(arc->endNode, arc, 1);
}

void feUnlinkArcFromNode(FeaturePoint* node, FeatureArc* arc) {
    if (!node || !node->nodeData || !arc) return;
    ArcEnd** link = &node->nodeData->arcEnds;
    // The walk goes on after a match because a closed arc has a second entry in the same chain.
    // After a removal link stays where it is, since it already holds the successor; moving it on
    // would skip one entry.
    while (*link) {
        if ((*link)->arc == arc) {
            ArcEnd* gone = *link;
            *link = gone->next;
            gone->next = nullptr;
        } else {
            link = &(*link)->next;
        }
    }
}

// For a closed arc the first call removes both entries and the second finds nothing to do.
void feUnlinkArcFromNodes(FeatureArc* arc) {
    if (!arc) return;
    feUnlinkArcFromNode(arc->beginNode, arc);
    feUnlinkArcFromNode(arc->endNode, arc);
}

void feDeleteFeatureArc(Coverage* coverage, FeatureArc** in, BYTE deleteFreeNodes) {
    if (!coverage || !in || !*in) return;
    FeatureArc* arc = *in;
    // Unlinking comes first, because the trimming and the test for free nodes further down judge a
    // node by the arcs still in its chain.
    feUnlinkArcFromNodes(arc);
    // A side on the universal polygon means the arc bounded an outermost
    // ring: every polygon goes, as the polygons inside may now be open.
    for (PolygonSide& side : arc->sides) {
        FeaturePoly* polygon = side.polygon;
        if (!polygon) continue;
        if (polygon->id == 0) {
            feDeleteFeaturePolys(coverage);
        } else {
            FeaturePoly* p = coverage->polys.head;
            while (p && p->id != polygon->id) p = p->next;
            feDeleteFeaturePoly(coverage, &p);
        }
    }

    FeatureArcList& arcs = coverage->arcs;
    feiForgetGapless(&arcs, arc);
    if (arcs.tail == arc) arcs.tail = arc->prev;
    // Removing the last arc leaves the ids before it unbroken, removing an earlier one does not:
    // from 1, 2, 3, taking out 3 leaves 1, 2, but taking out 2 leaves 1, 3.
    if (arc->next) arcs.idGaps = 1;
    if (arc->prev) arc->prev->next = arc->next;
    if (arc->next) arc->next->prev = arc->prev;
    if (arcs.head == arc) arcs.head = arc->next;

    // The arc is out of the list, so its vertices need no search for their
    // arc: they go straight from the node list.
    ArcVertex* v = arc->vertices;
    while (v) {
        ArcVertex* next = v->next;
        if (v->vertex) feiFreeFeaturePoint(&coverage->nodes, v->vertex);
        std::free(v);
        v = next;
    }
    arc->vertices = nullptr;

    // Each node keeps only the parts that its remaining arcs call for. A closed arc names the same
    // node twice, so it is handled once.
    if (deleteFreeNodes) {
        feTrimNodeAttributes(arc->beginNode);
        if (arc->endNode != arc->beginNode) feTrimNodeAttributes(arc->endNode);
    }
    feFreeArcAtts(&arc->atts, kAllAttParts);
    if (deleteFreeNodes) {
        deleteNodeIfFree(coverage, arc->beginNode);
        // For a closed arc the call above may already have freed this very node, so the comparison
        // must stay.
        if (arc->endNode != arc->beginNode) deleteNodeIfFree(coverage, arc->endNode);
    }
    feiDeleteRecord(arc);
    *in = nullptr;
    --arcs.count;
}

void feInitFeatureArcList(Coverage* coverage) {
    if (!coverage) return;
    coverage->arcs = {nullptr, nullptr, 0, 0, nullptr};
}

// Frees the arcs and their vertex links, but neither the vertex points nor the entries in the
// nodes' chains. Those chains point into freed arcs afterwards, which is why feDeleteCoverage
// deletes the nodes without reading them.
void feDeleteFeatureArcList(Coverage* coverage) {
    if (!coverage) return;
    FeatureArc* arc = coverage->arcs.head;
    while (arc) {
        FeatureArc* next = arc->next;
        feFreeArcAtts(&arc->atts, kAllAttParts);
        ArcVertex* v = arc->vertices;
        while (v) {
            ArcVertex* after = v->next;
            std::free(v);
            v = after;
        }
        feiDeleteRecord(arc);
        arc = next;
    }
    feInitFeatureArcList(coverage);
}

// Anything that is not the begin node gives 1, even a node the arc does not touch, and so does a
// null arc. A closed arc gives 0 for its node, so its two ends cannot be told apart here.
int feGetArcEndIndex(const FeatureArc* arc, const FeaturePoint* node) {
    return arc && arc->beginNode == node ? 0 : 1;
}

int feGetOtherArcEnd(int end) { return end == 0 ? 1 : 0; }

// Both ends of a closed arc lie at one node, so the neighbouring vertex decides: the first vertex
// of the arc means end 0, any other means end 1. A closed arc without vertices gives 1.
int feGetClosedArcEndIndex(const FeatureArc* arc, const FeaturePoint* node, const FeaturePoint* vertex) {
    if (!arc || arc->beginNode != arc->endNode) return feGetArcEndIndex(arc, node);
    return arc->vertices && arc->vertices->vertex == vertex ? 0 : 1;
}

// Returns the first match in a's chain, whichever way the arc runs. Passing the same node twice
// finds a closed arc there.
FeatureArc* feFindArcBetweenNodes(const FeaturePoint* a, const FeaturePoint* b) {
    if (!a || !a->nodeData) return nullptr;
    for (const ArcEnd* e = a->nodeData->arcEnds; e; e = e->next) {
        const FeatureArc* arc = e->arc;
        // The other end seen from a: a closed arc's is a itself.
        const FeaturePoint* other = arc->beginNode == a ? arc->endNode : arc->beginNode;
        if (other == b) return e->arc;
    }
    return nullptr;
}

// With a null arc nothing is left out, and all arcs at the node are returned.
int feGetOtherArcsAtNode(const FeatureArc* arc, FeatureArc*** arcs, const FeaturePoint* node) {
    if (!arcs) return 0;
    return collectArcs(node, arcs, [arc](const FeatureArc* a) { return a != arc; });
}

// ---- Streams ----------------------------------------------------------------------------------

bool feIsStreamArc(const FeatureArc* arc) { return arc && feIsStreamType(arc->atts.kind); }

// Upstream is read from the direction of the arcs: the arc sought ends where this one begins.
// Where several streams flow together, only the first in the chain is followed. A closed stream
// arc can be its own upstream arc.
FeatureArc* feFindUpstreamStreamArc(const FeatureArc* arc) {
    if (!arc || !arc->beginNode || !arc->beginNode->nodeData) return nullptr;
    const FeaturePoint* node = arc->beginNode;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next)
        if (feIsStreamArc(e->arc) && e->arc->endNode == node) return e->arc;
    return nullptr;
}

bool feIsStreamLoop(const FeatureArc* arc) {
    if (!arc) return false;
    // Each upstream step leads to one arc, so a walk longer than the arcs
    // there are has entered a cycle that does not pass the start.
    long steps = arc->coverage ? static_cast<long>(arc->coverage->arcs.count) + 1 : 0;
    // With 3 arcs the limit is 4 steps. If B lies upstream of A, and B and C feed each other, the
    // walk from A goes B, C, B, C and then gives false, as A itself is not on the cycle.
    if (steps < 2) {  // no coverage, or a count that drifted: count the list
        steps = 1;
        // This loop starts at the arc itself and the next one at its predecessor, so the arc is
        // counted once.
        for (const FeatureArc* a = arc; a; a = a->next) ++steps;
        for (const FeatureArc* a = arc->prev; a; a = a->prev) ++steps;
    }
    const FeatureArc* at = arc;
    for (long i = 0; i < steps; ++i) {
        at = feFindUpstreamStreamArc(at);
        if (!at) return false;
        if (at == arc) return true;
    }
    return false;
}

// Tells whether no other stream flows into the node; streams that begin there do not matter, and
// the given arc is ignored. A missing node counts as having none.
bool feNoStreamArcEndsAtNode(const FeatureArc* arc, const FeaturePoint* node) {
    if (!node || !node->nodeData) return true;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next)
        if (e->arc != arc && feIsStreamArc(e->arc) && e->arc->endNode == node) return false;
    return true;
}

// Direction plays no part here: stream arcs that begin at the end node and those that end there
// are both returned.
int feGetStreamArcsAtEnd(const FeatureArc* arc, FeatureArc*** arcs) {
    if (!arcs) return 0;
    *arcs = nullptr;
    if (!arc) return 0;
    return collectArcs(arc->endNode, arcs, [arc](const FeatureArc* a) { return a != arc && feIsStreamArc(a); });
}

// ---- Arc groups -------------------------------------------------------------------------------

void feNewFeatureArcGroup() {
    Coverage* coverage = currentCoverage;
    if (!coverage) return;
    auto* group = utNew<ArcGroup>();
    if (!group) feiOutOfMemoryEnd("feNewFeatureArcGroup");
    group->coverage = coverage;
    ArcGroupList& list = coverage->groups;
    // Without gaps the ids run from 1 to count, so the next one is count + 1 and belongs at the
    // end of the list.
    if (!list.idGaps) {
        group->id = list.count + 1;
        ArcGroup** link = &list.head;
        while (*link) link = &(*link)->next;
        *link = group;
    } else if (!list.head || list.head->id != 1) {
        group->id = 1;
        group->next = list.head;
        list.head = group;
    } else {
        // The head has id 1 here, so the walk stops at the last group before the first gap: with
        // 1, 2, 4 it stops at 2, and the new group becomes 3.
        ArcGroup* after = list.head;
        while (after->next && after->next->id <= after->id + 1) after = after->next;
        group->id = after->id + 1;
        group->next = after->next;
        after->next = group;
    }
    ++list.count;
    if (list.idGaps) {
        bool gap = false;
        // Everything before the new group is unbroken, so the search starts there. After 1, 2, 4
        // is filled with 3 the flag is cleared; after 1, 3, 5 is filled with 2 the gap at 4 keeps
        // it set.
        for (const ArcGroup* g = group; g && g->next && !gap; g = g->next) gap = g->next->id > g->id + 1;
        if (!gap) list.idGaps = 0;
    }
    for (FeatureArc* arc = coverage->arcs.head; arc; arc = arc->next) {
        if (!arc->selected) continue;
        auto* member = utNew<ArcGroupMember>();
        if (!member) feiOutOfMemoryEnd("feNewFeatureArcGroup");
        member->arc = arc;
        // Members are added at the front, so they stand in the reverse order of the arc list. With
        // nothing selected the group stays empty but still exists.
        member->next = group->members;
        group->members = member;
    }
}

void feDeleteFeatureArcGroup(Coverage* coverage, ArcGroup** in) {
    if (!coverage || !in || !*in) return;
    ArcGroup* group = *in;
    ArcGroup** link = &coverage->groups.head;
    while (*link && *link != group) link = &(*link)->next;
    if (*link) *link = group->next;
    // Only a group with a successor leaves a hole in the ids.
    if (group->next) coverage->groups.idGaps = 1;
    ArcGroupMember* m = group->members;
    while (m) {
        ArcGroupMember* next = m->next;
        utDelete(m);
        m = next;
    }
    utDelete(group);
    *in = nullptr;
    --coverage->groups.count;
}

// Searches the groups of the current coverage only and stops at the first that holds the arc. On
// false the caller's pointer is null.
bool feFindArcGroupOfArc(const FeatureArc* arc, ArcGroup** group) {
    if (group) *group = nullptr;
    if (!arc || !group || !currentCoverage) return false;
    for (ArcGroup* g = currentCoverage->groups.head; g; g = g->next)
        for (const ArcGroupMember* m = g->members; m; m = m->next)
            if (m->arc == arc) {
                *group = g;
                return true;
            }
    return false;
}

void feRemoveArcFromGroup(const FeatureArc* arc, ArcGroup* group) {
    if (!arc || !group) return;
    for (ArcGroupMember** link = &group->members; *link; link = &(*link)->next) {
        if ((*link)->arc != arc) continue;
        ArcGroupMember* gone = *link;
        *link = gone->next;
        utDelete(gone);
        // One removal is enough, since a group is built with each selected arc once. A group that
        // loses its last member stays in the list.
        return;
    }
}

void feInitArcGroupList(Coverage* coverage) {
    if (!coverage) return;
    coverage->groups = {nullptr, 0, 0};
}

void feDeleteArcGroupList(Coverage* coverage) {
    if (!coverage) return;
    while (coverage->groups.head) {
        ArcGroup* g = coverage->groups.head;
        // A local copy is passed because the call nulls its argument; the list head moves on by
        // itself as the group is unlinked.
        feDeleteFeatureArcGroup(coverage, &g);
    }
    feInitArcGroupList(coverage);
}
