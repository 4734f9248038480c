// Node lists: creation and deletion of pooled nodes, ids, the nearest-node
// search, and the element links that chain each node to its elements.

#include "data/datasets/dataset.h"
#include "data/common/pool.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh_internal.h"
#include "data/models/seep2d/seep2d_model.h"

void meiRaiseDataSetsChanged() { fnDataSetsChanged = 1; }

namespace {

// The node set changed: the data sets no longer match it.
void noiDiscardDataSets(NodeList* list) {
    list->dataSetsCurrent = 0;
    fnDeleteAllFunctions(&list->scalarDataSets);
    fnDeleteAllFunctions(&list->vectorDataSets);
    list->elevationStale = 1;
    meiRaiseDataSetsChanged();
}

}  // namespace

NodeList* noInitNodeList(NodeList* list) {
    // Overwrites the head without freeing a node, so it suits a list that owns nothing yet;
    // noFreeNodeList is the one that gives nodes back to the pool.
    list->elevationStale = 0;
    list->dataSetsCurrent = 0;
    list->elevationsEdited = 0;
    fnInitFunctionList(&list->scalarDataSets);
    fnInitFunctionList(&list->vectorDataSets);
    list->count = 0;
    list->maxId = 0;
    list->first = nullptr;
    return list;
}

NodeList* noInitNodeListWithElevation(NodeList* list) {
    noInitNodeList(list);
    fnNewElevationFunction(&list->scalarDataSets);
    return list;
}

void noFreeNodeList(NodeList* list) {
    list->elevationStale = 0;
    list->dataSetsCurrent = 0;
    MeshNode* node = list->first;
    while (node) {
        // The link is read before the node goes back to the pool, since its memory can't be relied
        // on afterwards.
        MeshNode* next = node->next;
        gmFreeg(prMeshNode, node);
        node = next;
    }
    fnDeleteAllFunctions(&list->scalarDataSets);
    fnDeleteAllFunctions(&list->vectorDataSets);
    list->count = 0;
    list->maxId = 0;
    list->first = nullptr;
}

void noNewNode(NodeList* list, MeshNode** node) {
    mdiMeshListsChanged(list);
    auto* n = static_cast<MeshNode*>(gmGalloc(prMeshNode));
    *node = n;
    // When the pool gives nothing, the caller gets null and the list, its count and its data sets
    // stay as they were.
    if (!n) return;
    n->prev = nullptr;
    n->next = list->first;
    if (list->first) list->first->prev = n;
    list->first = n;
    ++list->count;
    // Deletion leaves maxId alone, so ids aren't reused: with nodes 1, 2 and 3, deleting 3 makes
    // the next node 4. After noUpdateMaxNodeId it would be 3 again.
    n->id = ++list->maxId;
    n->value = 0.0f;
    n->vector[0] = n->vector[1] = n->vector[2] = 0.0f;
    n->x = n->y = n->z = 0.0;
    n->screenX = n->screenY = 0;
    n->elementLinks = nullptr;
    n->midside = 0;
    n->mark = 0;
    n->workIndex = 0;
    n->visible = 1;
    n->onBoundary = 0;
    n->onScreen = 1;
    n->relax = 0;
    n->seep2dBC = nullptr;
    n->boundaryNode = nullptr;
    noiDiscardDataSets(list);
}

// The node's element chain is not followed here, so an element that still holds the node would
// keep a pointer to freed memory. Unlinking or deleting such elements is up to the caller.
void noDeleteNode(NodeList* list, MeshNode** node) {
    MeshNode* n = *node;
    if (!n) return;
    // Only 2D mesh nodes carry SEEP2D conditions and sit in flux strings.
    if (list == &me2DMesh.nodes) spForgetSeep2DNode(n);
    mdiMeshListsChanged(list);
    if (n->prev)
        n->prev->next = n->next;
    else if (list->first == n)
        list->first = n->next;
    if (n->next) n->next->prev = n->prev;
    gmFreeg(prMeshNode, n);
    *node = nullptr;
    --list->count;
    // The discard clears dataSetsCurrent, so in a run of deletions only the first one pays for it.
    if (list->dataSetsCurrent) noiDiscardDataSets(list);
}

void noDeleteMidsideNodes(NodeList* list) {
    MeshNode* node = list->first;
    while (node) {
        // noDeleteNode frees the node and nulls the local pointer, so the successor must be saved
        // first.
        MeshNode* next = node->next;
        if (node->midside) noDeleteNode(list, &node);
        node = next;
    }
}

void noUpdateMaxNodeId(NodeList* list) {
    int maxId = 0;
    for (const MeshNode* n = list->first; n; n = n->next)
        if (n->id > maxId) maxId = n->id;
    list->maxId = maxId;
}

void noRenumberNodes(NodeList* list) {
    int id = 0;
    // Numbers follow list order, and noNewNode inserts at the head: nodes made as 1, 2, 3 stand as
    // 3, 2, 1, so the newest becomes 1 and the oldest 3.
    for (MeshNode* n = list->first; n; n = n->next) n->id = ++id;
}

MeshNode* noFindNodeById(const NodeList* list, int id) {
    for (MeshNode* n = list->first; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

// Compares squared distances, which order the same way as true ones and need no root. A tie keeps
// the node nearer the head, and an empty list gives null.
void noFindNearestNode(const NodeList* list, const double point[3], MeshNode** node) {
    MeshNode* best = list->first;
    *node = best;
    if (!best) return;
    const double bx = best->x - point[0], by = best->y - point[1], bz = best->z - point[2];
    double bestDistance = bx * bx + by * by + bz * bz;
    for (MeshNode* n = best->next; n; n = n->next) {
        const double dx = n->x - point[0];
        double d = dx * dx;
        // The partial sum can only grow, so a node is dropped as soon as it exceeds the best: with
        // a best of 4, a dx of 3 gives 9 and y and z are never read.
        if (d > bestDistance) continue;
        const double dy = n->y - point[1];
        d += dy * dy;
        if (d > bestDistance) continue;
        const double dz = n->z - point[2];
        d += dz * dz;
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    *node = best;
}

void noGetNodeListExtents(const NodeList* list, double* xmin, double* ymin, double* zmin, double* xmax,
                          double* ymax, double* zmax) {
    *xmin = *ymin = *zmin = 1e37;
    *xmax = *ymax = *zmax = -1e37;
    // The first node replaces both starting bounds, so a single node at x = 5 gives xmin = xmax =
    // 5. An empty list leaves each minimum at 1e37, above its maximum of -1e37, which callers can
    // test for.
    for (const MeshNode* n = list->first; n; n = n->next) {
        if (n->x < *xmin) *xmin = n->x;
        if (n->y < *ymin) *ymin = n->y;
        if (n->z < *zmin) *zmin = n->z;
        if (n->x > *xmax) *xmax = n->x;
        if (n->y > *ymax) *ymax = n->y;
        if (n->z > *zmax) *zmax = n->z;
    }
}

void noGetNodeZRange(const NodeList* list, double* zmax, double* zmin) {
    *zmax = -1e37;
    *zmin = 1e37;
    for (const MeshNode* n = list->first; n; n = n->next) {
        if (n->z > *zmax)
            *zmax = n->z;
        else if (n->z < *zmin)
            *zmin = n->z;
    }
}

// Splices the whole chain on behind the last node of dest, at the cost of a walk through dest. The
// nodes keep their addresses and ids, so element links to them stay valid.
void noAppendNodeList(NodeList* dest, NodeList* src) {
    if (!src->first) return;
    if (!dest->first) {
        dest->first = src->first;
        dest->count = src->count;
    } else {
        MeshNode* last = dest->first;
        while (last->next) last = last->next;
        last->next = src->first;
        src->first->prev = last;
        dest->count += src->count;
    }
    // Emptying src leaves the nodes with one owner; otherwise freeing both lists would free them
    // twice.
    src->first = nullptr;
    src->count = 0;
}

void noMoveNodeToList(MeshNode* node, NodeList* from, NodeList* to) {
    if (!node) return;
    if (node->prev)
        node->prev->next = node->next;
    else if (from->first == node)
        from->first = node->next;
    if (node->next) node->next->prev = node->prev;
    node->prev = nullptr;
    node->next = to->first;
    if (to->first) to->first->prev = node;
    to->first = node;
    // The node must really be in `from`, because both counts change without a check.
    --from->count;
    ++to->count;
    // Keeps maxId at or above the id that arrives, so that a later noNewNode in this list doesn't
    // hand it out again.
    if (node->id > to->maxId) to->maxId = node->id;
}

void noLinkElementToNode(MeshNode* node, Element* element, int i) {
    // The link is slot i of the element's own array, so nothing is allocated and the element must
    // be unlinked before its memory goes. Linking a slot that already heads the chain would make
    // it point to itself.
    ElementLink* link = &element->links[i];
    link->element = element;
    link->next = node->elementLinks;
    node->elementLinks = link;
}

void noLinkElementToNodes(Element* element) {
    for (int i = 0; i < element->nodeCount; ++i)
        if (element->nodes[i]) noLinkElementToNode(element->nodes[i], element, i);
}

void noUnlinkElementFromNode(MeshNode* node, Element* element) {
    if (!node) return;
    // `at` points to the pointer that leads to the current link, first the node's head and then
    // each `next`, so removing the first link needs no special case. An element that isn't in the
    // chain changes nothing.
    for (ElementLink** at = &node->elementLinks; *at; at = &(*at)->next) {
        if ((*at)->element == element) {
            ElementLink* link = *at;
            *at = link->next;
            link->next = nullptr;
            return;
        }
    }
}

void noUnlinkElementFromNodes(Element* element) {
    for (int i = 0; i < element->nodeCount; ++i) noUnlinkElementFromNode(element->nodes[i], element);
}

void noClearNodeElementLinks(NodeList* list) {
    // Only the heads are dropped; the links stay in their elements' slots with old `next` values,
    // which noLinkElementToNode overwrites when the chains are rebuilt.
    for (MeshNode* n = list->first; n; n = n->next) n->elementLinks = nullptr;
}
