/*
 * Builds, splits, joins and deletes canal reaches laid over mesh boundary nodes, keeping three
 * records in step: the reach with its two ends and the vertices between, the reach node at each
 * end with its list of reaches using it, and the slot on the boundary node that tells which kind
 * the node is. Creation runs through fwMakeNewReachNode, which fills slots and adds uses; deletion
 * runs through fwDeleteReach, which takes the uses away and then frees end records left with none.
 * Both share fwReaches, fwReachNodes and the two id counters. After the mesh boundary has been
 * rebuilt, fwRestoreCanalSlots must put the slots back from the lists, and it drops reaches that
 * no longer fit.
 */
#include "data/models/femwater/canals/canal_network.h"

#include <climits>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Callbacks into the selection and the reach creation tool. Each is tested for null before it is
// called, so the network also works with none set.
FwCanalHooks fwCanalHooks;

// The next automatic ids. They move past ids as these are taken and return to 1 when
// fwDeleteAllReaches empties the network.
std::int32_t fwNextReachId = 1;
std::int32_t fwNextReachNodeId = 1;

double fwCanalTimeStepSubdivisionFactor = 0.5;
double fwCanalMaxHeadChange = 5.0;
double fwCanalHeadConvergence = 0.1;

namespace {

// Null stands for three cases alike: no node, a node off the boundary, or a boundary node without
// a canal record.
FemwaterBC* slotOf(const MeshNode* node) {
    return node && node->boundaryNode ? node->boundaryNode->canal : nullptr;
}

// Frees the slot but not the reach node it may name. Clearing the pointer makes a second call
// harmless.
void removeSlot(MeshNode* node) {
    if (!node || !node->boundaryNode) return;
    delete node->boundaryNode->canal;
    node->boundaryNode->canal = nullptr;
}

// The counter after an id in use: above it, as far as an int goes.
std::int32_t counterAbove(std::int32_t id, std::int32_t counter) {
    // With the counter at 3, id 7 moves it to 8; with the counter at 5, id 2 leaves it at 5.
    // Stopping at INT32_MAX avoids signed overflow.
    if (id < counter) return counter;
    return id < INT32_MAX ? id + 1 : INT32_MAX;
}

// The id a new reach takes: the next one for -1, else the given one when
// free. False after the clash message.
bool takeReachId(int id, std::int32_t* out) {
    // Ids below 1, other than -1, fail the free check and get the same message as a clash.
    const std::int32_t wanted = id == -1 ? fwNextReachId : id;
    // The counter stops at the largest int, so an automatic id is checked
    // too: it can only clash there.
    if (!fwIsReachIdFree(wanted)) {
        gnMessage(mkStop,
                  gnFormatText("ERROR:: Cannot create two reaches of same id: %d.  Aborting process.", wanted).c_str());
        return false;
    }
    *out = wanted;
    // Passing the counter also covers ids given by the caller, so a later automatic id does not
    // meet them.
    fwNextReachId = counterAbove(wanted, fwNextReachId);
    return true;
}

// Puts the reach at the head, so the list runs from newest to oldest. `list` must not be null.
void pushReach(CanalReach* reach, CanalReach** list) {
    reach->prev = nullptr;
    reach->next = *list;
    if (*list) (*list)->prev = reach;
    *list = reach;
}

// A reach that was never listed has null links and is not the head, so nothing changes.
// fwNewReach2 depends on this when it gives up before listing its reach.
void unlinkReach(CanalReach* reach, CanalReach** list) {
    if (reach->prev)
        reach->prev->next = reach->next;
    else if (*list == reach)
        *list = reach->next;
    if (reach->next) reach->next->prev = reach->prev;
    reach->prev = reach->next = nullptr;
}

// Asked before a use is added, which keeps a reach at most once in a node's list, even when it
// starts and ends there.
bool usesReach(const CanalReachNode* rn, const CanalReach* reach) {
    for (const ReachUse* u = rn->reaches; u; u = u->next)
        if (u->reach == reach) return true;
    return false;
}

int useCount(const CanalReachNode* rn) {
    int n = 0;
    for (const ReachUse* u = rn->reaches; u; u = u->next) ++n;
    return n;
}

void freeVertices(ReachVertex* v) {
    // Frees the items alone; the mesh nodes they point to and their slots are left as they are.
    while (v) {
        ReachVertex* next = v->next;
        delete v;
        v = next;
    }
}

// Frees the end's reach node with its slot when no reach uses it any more.
void releaseEnd(MeshNode* node) {
    CanalReachNode* rn = fwReachNodeOf(node);
    if (!rn || rn->reaches) return;
    // The slot goes first, so fwiDeleteReachNode finds none naming the record and does not free it
    // twice.
    if (FemwaterBC* slot = slotOf(node); slot && slot->reachNode == rn) removeSlot(node);
    fwiDeleteReachNode(rn, &fwReachNodes);
}

}  // namespace

// The record of a node that is a reach end. A node whose slot marks it a vertex gives null without
// a search of the list.
CanalReachNode* fwReachNodeOf(const MeshNode* node) {
    if (!node) return nullptr;
    if (const FemwaterBC* slot = slotOf(node)) return slot->type == fwCanalReachNodeKind ? slot->reachNode : nullptr;
    // A node that lost its boundary node (a rebuild moved the boundary)
    // still has its record until its reaches go.
    for (CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        if (rn->node == node) return rn;
    return nullptr;
}

// Gives the node a slot of the wanted kind and returns 0, or 1 on failure. As a vertex, `reach`
// and `list` are ignored. As a reach node, an existing record is reused and `reach` joins its uses
// if it is not there yet, so repeating a call changes nothing.
int fwMakeNewReachNode(MeshNode* node, int asVertex, CanalReach* reach, CanalReachNode** list) {
    if (!node || !node->boundaryNode) {
        gnMessage(mkStop, "You cannot make a reach node out of a non-boundary node.  Aborting process.");
        return 1;
    }
    BoundaryNode* b = node->boundaryNode;
    // Remembered so that a failure removes a slot made here but leaves an earlier one in place.
    const bool newSlot = b->canal == nullptr;
    if (newSlot) {
        b->canal = new (std::nothrow) FemwaterBC{};
        if (!b->canal) {
            gnOutOfMemory("fwMakeNewReachNode");
            return 1;
        }
    }
    FemwaterBC* slot = b->canal;
    if (asVertex) {
        slot->type = fwCanalReachVertexKind;
        // Lets go of the record without freeing it. fwiConvertNodeToVertex therefore deletes the
        // downstream reach, and with it the node's record, before it asks for a vertex.
        slot->reachNode = nullptr;
        return 0;
    }
    // Kept for the failure paths: a vertex that could not become a reach node goes back to being a
    // vertex.
    const std::int32_t oldType = slot->type;
    slot->type = fwCanalReachNodeKind;
    CanalReachNode* made = nullptr;
    if (!slot->reachNode) {
        made = new (std::nothrow) CanalReachNode{};
        if (!made) {
            gnOutOfMemory("fwMakeNewReachNode");
            if (newSlot) removeSlot(node);
            else slot->type = oldType;
            return 1;
        }
        made->id = fwNextReachNodeId;
        // Passing the counter as both arguments adds one to it, or leaves it at INT32_MAX.
        fwNextReachNodeId = counterAbove(fwNextReachNodeId, fwNextReachNodeId);
        made->node = node;
        made->next = list ? *list : nullptr;
        if (made->next) made->next->prev = made;
        if (list) *list = made;
        slot->reachNode = made;
    }
    CanalReachNode* rn = slot->reachNode;
    if (reach && !usesReach(rn, reach)) {
        auto* use = new (std::nothrow) ReachUse{reach, rn->reaches};
        if (!use) {
            gnOutOfMemory("fwMakeNewReachNode");
            if (made) {
                // Cleared before the deletion, because fwiDeleteReachNode would otherwise free the
                // slot that is still used just below.
                slot->reachNode = nullptr;
                fwiDeleteReachNode(made, list);
                if (newSlot) removeSlot(node);
                else slot->type = oldType;
            }
            return 1;
        }
        rn->reaches = use;
    }
    return 0;
}

// Makes a reach from the picked nodes in their order, the first becoming the start and the last
// the end. Null after a message when it fails.
CanalReach* fwNewReach1(ReachNodeString* string, CanalReach** list, int id) {
    ReachVertex* items = string ? string->first : nullptr;
    // The items are taken over here: the string is left empty on success and on failure alike, and
    // each early return below frees them.
    if (string) string->first = nullptr;
    int count = 0;
    for (const ReachVertex* v = items; v; v = v->next) ++count;
    if (count < 2) {
        gnMessage(mkStop, "You must have at least 2 nodes to create a reach!!!");
        freeVertices(items);
        return nullptr;
    }
    auto* reach = new (std::nothrow) CanalReach{};
    if (!reach) {
        gnOutOfMemory("fwNewReach1");
        freeVertices(items);
        return nullptr;
    }
    if (!takeReachId(id, &reach->id)) {
        delete reach;
        freeVertices(items);
        return nullptr;
    }
    // The first and last items give the ends; those between are kept as
    // the vertices.
    ReachVertex* first = items;
    // The count of at least 2 makes next->next readable here. For A, B, C, D this stops at C, so D
    // is the last item.
    ReachVertex* beforeLast = first;
    while (beforeLast->next->next) beforeLast = beforeLast->next;
    ReachVertex* last = beforeLast->next;
    reach->startNode = first->node;
    reach->endNode = last->node;
    // For A, B, C, D the reach keeps B and C, and C's link to D is cut. With two items beforeLast
    // is the first one, and the reach has no vertices.
    if (beforeLast != first) {
        reach->vertices = first->next;
        beforeLast->next = nullptr;
    }
    delete first;
    delete last;
    pushReach(reach, list);

    // Ends come before vertices, and the first failure stops the rest. The reach is already listed
    // and owns its vertices, so fwDeleteReach can undo whatever was done.
    bool made = fwMakeNewReachNode(reach->startNode, 0, reach, &fwReachNodes) == 0 &&
                fwMakeNewReachNode(reach->endNode, 0, reach, &fwReachNodes) == 0;
    for (ReachVertex* v = reach->vertices; v && made; v = v->next)
        made = fwMakeNewReachNode(v->node, 1, nullptr, nullptr) == 0;
    if (!made) {
        fwDeleteReach(reach, list);
        return nullptr;
    }
    return reach;
}

// Makes a reach with two ends and no vertices; callers hang the vertices on afterwards. Null ends
// are refused without a message.
CanalReach* fwNewReach2(MeshNode* start, MeshNode* end, CanalReach** list, int id) {
    if (!start || !end) return nullptr;
    auto* reach = new (std::nothrow) CanalReach{};
    if (!reach) {
        gnOutOfMemory("fwNewReach2");
        return nullptr;
    }
    if (!takeReachId(id, &reach->id)) {
        delete reach;
        return nullptr;
    }
    reach->startNode = start;
    reach->endNode = end;
    if (fwMakeNewReachNode(start, 0, reach, &fwReachNodes) != 0 ||
        fwMakeNewReachNode(end, 0, reach, &fwReachNodes) != 0) {
        // Not listed yet: the deletion only takes it out of the node lists
        // it entered.
        fwDeleteReach(reach, list);
        return nullptr;
    }
    // Listed last, once both ends hold the reach.
    pushReach(reach, list);
    return reach;
}

// Appends a vertex and marks its node as one. The item is linked after the node has been accepted,
// so a failure leaves the reach's list unchanged.
int fwPutNodeAtEndOfVerticesList(MeshNode* node, CanalReach* reach) {
    if (!reach) return 1;
    auto* item = new (std::nothrow) ReachVertex{nullptr, node};
    if (!item) {
        gnOutOfMemory("fwPutNodeAtEndOfVerticesList");
        return 1;
    }
    if (fwMakeNewReachNode(node, 1, nullptr, nullptr) != 0) {
        delete item;
        return 1;
    }
    ReachVertex** at = &reach->vertices;
    while (*at) at = &(*at)->next;
    *at = item;
    return 0;
}

// Adds the reach to the uses of its two ends where it is missing. Both ends must already have
// reach nodes, otherwise it returns 1, and a use added to the first end stays.
int fwiSetReachNodeReachPointers(CanalReach* reach) {
    if (!reach) return 1;
    for (MeshNode* end : {reach->startNode, reach->endNode}) {
        CanalReachNode* rn = fwReachNodeOf(end);
        if (!rn) return 1;
        if (usesReach(rn, reach)) continue;
        auto* use = new (std::nothrow) ReachUse{reach, rn->reaches};
        if (!use) {
            gnOutOfMemory("fwiSetReachNodeReachPointers");
            return 1;
        }
        rn->reaches = use;
    }
    return 0;
}

// Cuts the reach at one of its vertices. A to E through B, C, D, cut at C, leaves the old reach as
// A to C through B and makes a new one, C to E through D, with the same attributes and the next
// free id.
int fwiSplitReachAtVertex(MeshNode* node, CanalReach* reach) {
    if (!node || !reach) return 1;
    ReachVertex* before = nullptr;
    ReachVertex* item = reach->vertices;
    while (item && item->node != node) {
        before = item;
        item = item->next;
    }
    if (!item) return 1;
    // The old reach leaves its end node only once the new reach holds it,
    // so a failure cannot free that node's record with its attributes.
    CanalReach* lower = fwNewReach2(node, reach->endNode, &fwReaches, -1);
    if (!lower) {
        // The new reach's withdrawal may have taken the vertex's slot.
        fwMakeNewReachNode(node, 1, nullptr, nullptr);
        return 1;
    }
    // Must run while endNode still names the old end.
    fwiRemoveReachFromNode(reach->endNode, reach);
    if (CanalReachNode* rn = fwReachNodeOf(node)) rn->gateType = fwGateInterior;
    reach->endNode = node;
    // The tail moves to the new reach and is cut from the old one below, so each vertex item keeps
    // one owner.
    lower->vertices = item->next;
    if (before)
        before->next = nullptr;
    else
        reach->vertices = nullptr;
    delete item;
    fwCopyReachAttributes(lower, reach);
    // Enters the shortened reach at its new end. It also restores the use at the start of a reach
    // that began and ended at one node, since the removal above took its single use.
    const int a = fwiSetReachNodeReachPointers(reach);
    const int b = fwiSetReachNodeReachPointers(lower);
    return a || b ? 1 : 0;
}

// Splits the first listed reach that has the node as a vertex. Returns 0 when split, 1 otherwise.
int fwiConvertVertexToNode(MeshNode* node) {
    CanalReach* reach = slotOf(node) ? fwFindReachOfVertex(node) : nullptr;
    if (!reach) {
        gnMessage(mkStop, "ERROR converting reach vertex to reach node.");
        return 1;
    }
    return fwiSplitReachAtVertex(node, reach);
}

// The reverse of a split: joins the two reaches that meet at the node, one ending and the other
// starting there. Returns 1, with both unchanged, when they don't fit or the user declines.
int fwiConvertNodeToVertex(MeshNode* node) {
    CanalReachNode* rn = fwReachNodeOf(node);
    const int uses = rn ? useCount(rn) : 0;
    if (uses == 0) {
        gnMessage(mkStop, "ERROR converting reach node to reach vertex.");
        return 1;
    }
    if (uses == 1) {
        gnMessage(mkStop, "The selected node cannot be converted to a reach vertex because only 1 reach uses it.");
        return 1;
    }
    if (uses > 2) {
        gnMessage(mkStop, "The selected node cannot be converted to a reach vertex since more than 2 reaches use it.");
        return 1;
    }
    // Two uses mean two different reaches, as a reach is entered once per node. Their order in the
    // list says nothing about flow, so both arrangements are tried.
    CanalReach* one = rn->reaches->reach;
    CanalReach* two = rn->reaches->next->reach;
    CanalReach* upper = nullptr;
    CanalReach* lower = nullptr;
    if (one->endNode == node && two->startNode == node) {
        upper = one, lower = two;
    } else if (two->endNode == node && one->startNode == node) {
        upper = two, lower = one;
    }
    // A reach that both starts and ends at the node flows in and out of it:
    // joining would leave the node an end and a vertex at once.
    if (!upper || upper->startNode == node || lower->endNode == node) {
        gnMessage(mkStop,
                  "The selected node cannot be converted to a reach vertex since both reaches that use it are flowing "
                  "either in or out of it.");
        return 1;
    }
    unsigned char answer = 0;
    gnInquiry(mkWarning,
              "Joining the two reaches keeps the upstream reach's attributes: the downstream reach's attributes and "
              "this node's control structure, pump and siphon are lost unless the two reaches are identical.",
              &answer);
    // `answer` starts at 0, so unless the inquiry sets it, the join is refused.
    if (!answer) return 1;
    // The item is made first: running out of memory then leaves the two
    // reaches as they were.
    auto* item = new (std::nothrow) ReachVertex{lower->vertices, node};
    if (!item) {
        gnOutOfMemory("fwiConvertNodeToVertex");
        return 1;
    }
    // The uses at the merged node go now, so that deleting the downstream reach finds its record
    // unused and frees it.
    fwiRemoveReachFromNode(node, upper);
    fwiRemoveReachFromNode(node, lower);
    ReachVertex** tail = &upper->vertices;
    while (*tail) tail = &(*tail)->next;
    *tail = item;
    // The upstream reach now owns these items through the new one: A to N through u, joined with N
    // to B through v, holds u, N, v. Left here, they would be freed with the downstream reach and
    // their slots removed.
    lower->vertices = nullptr;
    fwiUnlinkReachFromNodes(upper);
    upper->endNode = lower->endNode;
    // Frees the merged node's record (no reach uses it now) and the
    // downstream end's when no other reach does.
    fwDeleteReach(lower, &fwReaches);
    // The deletion removed the merged node's slot, so it gets a fresh one as a vertex. The next
    // calls enter the joined reach at both ends again, as its uses were taken away above.
    int failed = fwMakeNewReachNode(node, 1, nullptr, nullptr);
    failed |= fwMakeNewReachNode(upper->startNode, 0, upper, &fwReachNodes);
    failed |= fwMakeNewReachNode(upper->endNode, 0, upper, &fwReachNodes);
    failed |= fwiSetReachNodeReachPointers(upper);
    return failed ? 1 : 0;
}

// Also used to undo a half-made reach, so it copes with ends that have no record yet and with a
// reach not in the list.
void fwDeleteReach(CanalReach* reach, CanalReach** list) {
    if (!reach) return;
    // A selected reach leaves the selection first: nothing may keep
    // naming the freed record.
    if (reach->selected && fwCanalHooks.seRemoveCanalReachFromSelecteds)
        fwCanalHooks.seRemoveCanalReachFromSelecteds(reach);
    unlinkReach(reach, list);
    // Must come before releaseEnd, which keeps an end's record while any use is left. An end
    // shared with another reach therefore survives.
    fwiUnlinkReachFromNodes(reach);
    releaseEnd(reach->startNode);
    releaseEnd(reach->endNode);
    for (ReachVertex* v = reach->vertices; v; v = v->next)
        if (FemwaterBC* slot = slotOf(v->node); slot && slot->type == fwCanalReachVertexKind) removeSlot(v->node);
    freeVertices(reach->vertices);
    delete reach;
}

void fwDeleteAllReaches() {
    // The creation tool's string holds mesh nodes too: the network goes
    // when the mesh does, and the string with it.
    if (fwCanalHooks.fwAbandonReachString) fwCanalHooks.fwAbandonReachString();
    if (fwCanalHooks.seClearSelectedCanalReaches) fwCanalHooks.seClearSelectedCanalReaches();
    if (fwCanalHooks.seClearSelectedCanalReachNodes) fwCanalHooks.seClearSelectedCanalReachNodes();
    while (fwReaches) fwDeleteReach(fwReaches, &fwReaches);
    // Whatever reach nodes are left (a canal file may name nodes no reach
    // uses) go too: both lists end empty.
    while (fwReachNodes) fwiDeleteReachNode(fwReachNodes, &fwReachNodes);
    // Safe to restart from 1 because both lists are empty by now.
    fwNextReachId = 1;
    fwNextReachNodeId = 1;
}

CanalReach* fwFindReachById(int id) {
    for (CanalReach* r = fwReaches; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

CanalReachNode* fwFindReachNodeById(int id) {
    for (CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        if (rn->id == id) return rn;
    return nullptr;
}

// Looks at the vertices between the ends; a node that is only an end of a reach gives null.
CanalReach* fwFindReachOfVertex(const MeshNode* node) {
    if (!node) return nullptr;
    for (CanalReach* r = fwReaches; r; r = r->next)
        for (const ReachVertex* v = r->vertices; v; v = v->next)
            if (v->node == node) return r;
    return nullptr;
}

bool fwIsReachIdFree(int id) { return id >= 1 && !fwFindReachById(id); }

// A node may appear once, so a closed string such as A, B, C, A is refused. A missing or empty
// string is refused with the same message.
bool fwIsValidReachNodeString(const ReachNodeString* string) {
    std::unordered_set<const MeshNode*> seen;
    bool valid = string && string->first;
    for (const ReachVertex* v = string ? string->first : nullptr; v && valid; v = v->next)
        valid = seen.insert(v->node).second;
    if (!valid)
        gnMessage(mkStop,
                  "The selected node string is not a valid canal reach because it is self intersecting.  No reach will "
                  "be created.");
    return valid;
}

// Leaves the id, the ends, the vertices and the list links of `to` as they are.
void fwCopyReachAttributes(CanalReach* to, const CanalReach* from) {
    if (!to || !from) return;
    to->topElevation = from->topElevation;
    to->initialWaterElevation = from->initialWaterElevation;
    to->bottomElevation = from->bottomElevation;
    to->sideSlope = from->sideSlope;
    to->bottomWidth = from->bottomWidth;
    to->bedThickness = from->bedThickness;
    to->bedConductivity = from->bedConductivity;
    to->maxHeadSeries = from->maxHeadSeries;
    to->minHeadSeries = from->minHeadSeries;
}

void fwiRemoveReachFromNode(MeshNode* node, CanalReach* reach) {
    CanalReachNode* rn = fwReachNodeOf(node);
    if (!rn) return;
    // `at` points to the link that leads to the current use, so the first item is taken out the
    // same way as a later one.
    for (ReachUse** at = &rn->reaches; *at; at = &(*at)->next) {
        if ((*at)->reach != reach) continue;
        ReachUse* gone = *at;
        *at = gone->next;
        delete gone;
        return;
    }
}

// When both ends are the same node, the first call removes the single use and the second finds
// nothing.
void fwiUnlinkReachFromNodes(CanalReach* reach) {
    if (!reach) return;
    fwiRemoveReachFromNode(reach->startNode, reach);
    fwiRemoveReachFromNode(reach->endNode, reach);
}

// Frees the record, its use items and its slot, but not the reaches that were using it; those must
// be unlinked or deleted by the caller.
void fwiDeleteReachNode(CanalReachNode* reachNode, CanalReachNode** list) {
    if (!reachNode) return;
    if (reachNode->selected && fwCanalHooks.seRemoveCanalReachNodeFromSelecteds)
        fwCanalHooks.seRemoveCanalReachNodeFromSelecteds(reachNode);
    if (reachNode->prev)
        reachNode->prev->next = reachNode->next;
    else if (list && *list == reachNode)
        *list = reachNode->next;
    if (reachNode->next) reachNode->next->prev = reachNode->prev;
    for (ReachUse* u = reachNode->reaches; u;) {
        ReachUse* next = u->next;
        delete u;
        u = next;
    }
    // A slot still naming the record lets go of it.
    if (FemwaterBC* slot = slotOf(reachNode->node); slot && slot->reachNode == reachNode) removeSlot(reachNode->node);
    delete reachNode;
}

void fwiFreeUnusedReachNodes() {
    for (CanalReachNode* rn = fwReachNodes; rn;) {
        // Read before the record may be freed.
        CanalReachNode* next = rn->next;
        if (!rn->reaches) fwiDeleteReachNode(rn, &fwReachNodes);
        rn = next;
    }
}

// Rebuilds the slots from the two lists, then deletes each reach with an end or vertex left
// without a slot of the right kind, and names their ids in one warning.
void fwRestoreCanalSlots() {
    if (!fwReaches && !fwReachNodes) return;
    bool outOfMemory = false;
    // Reuses a slot that is still there and overwrites its kind and record. A node off the
    // boundary is skipped, and the check below catches its reach.
    auto give = [&](MeshNode* node, std::int32_t type, CanalReachNode* rn) {
        if (!node || !node->boundaryNode) return;
        FemwaterBC*& slot = node->boundaryNode->canal;
        if (!slot) slot = new (std::nothrow) FemwaterBC{};
        if (!slot) {
            outOfMemory = true;
            return;
        }
        slot->type = type;
        slot->reachNode = rn;
    };
    for (CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) give(rn->node, fwCanalReachNodeKind, rn);
    for (CanalReach* r = fwReaches; r; r = r->next)
        for (ReachVertex* v = r->vertices; v; v = v->next) give(v->node, fwCanalReachVertexKind, nullptr);
    if (outOfMemory) gnOutOfMemory("fwRestoreCanalSlots");

    auto whole = [](const CanalReach* r) {
        for (const MeshNode* end : {r->startNode, r->endNode}) {
            const FemwaterBC* slot = slotOf(end);
            if (!slot || slot->type != fwCanalReachNodeKind || !slot->reachNode) return false;
        }
        for (const ReachVertex* v = r->vertices; v; v = v->next) {
            const FemwaterBC* slot = slotOf(v->node);
            if (!slot || slot->type != fwCanalReachVertexKind) return false;
        }
        return true;
    };
    std::string ids;
    // Runs after all slots have been given out. Deleting a reach still finds the record of an end
    // that left the boundary, because fwReachNodeOf falls back to searching the list.
    for (CanalReach* r = fwReaches; r;) {
        CanalReach* next = r->next;
        if (!whole(r)) {
            ids += (ids.empty() ? "" : ", ") + std::to_string(r->id);
            fwDeleteReach(r, &fwReaches);
        }
        r = next;
    }
    // Takes the records that no reach used to begin with; those of deleted reaches went with them.
    fwiFreeUnusedReachNodes();
    if (!ids.empty())
        gnMessage(mkWarning, ("Canal reaches deleted because some of their nodes no longer lie on the mesh "
                              "boundary: " + ids + ".")
                                 .c_str());
}
