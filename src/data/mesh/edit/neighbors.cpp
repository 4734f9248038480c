// Node neighbour lists: the nodes joined to a node by element edges, kept
// by the node drag tools, and the midside nodes that follow a moved node.
#include <new>

#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "foundation/messages.h"

void meFreeNeighborList(NodeNeighbor** list) {
    while (*list) {
        // The successor is read before its owner is deleted. The loop ends with the caller's
        // pointer null, so freeing an empty or already freed list does nothing.
        NodeNeighbor* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

bool meiInsertNode(NodeNeighbor** list, MeshNode* neighbor, MeshNode* midside) {
    for (const NodeNeighbor* n = *list; n; n = n->next)
        if (n->neighbor == neighbor) return true;
    // The new item takes the old head as its successor, and the head changes only after the
    // allocation succeeded, so a failure leaves the list as it was.
    auto* item = new (std::nothrow) NodeNeighbor{neighbor, midside, *list};
    if (!item) {
        gnOutOfMemory("meiInsertNode");
        return false;
    }
    *list = item;
    return true;
}

void meGetNodeNeighbors(MeshNode* node, NodeNeighbor** list) {
    *list = nullptr;
    for (ElementLink* l = node->elementLinks; l; l = l->next) {
        const Element* e = l->element;
        const int n = e->nodeCount;
        const int a = elGetNodeIndex(e, node);
        // An index outside the element's slots means the node was not found in it.
        if (a >= n) continue;
        const bool quadratic = n == 6 || n == 8;
        // Each element gives two neighbours, the corners on either side of the node. In a
        // quadratic element the midside nodes are the adjacent slots: for slot 0 of 6, slot 1
        // towards the next corner and slot 5 towards the previous one.
        if (!meiInsertNode(list, e->nodes[elNextCornerIndex(e, a)], quadratic ? e->nodes[(a + 1) % n] : nullptr))
            return;
        if (!meiInsertNode(list, e->nodes[elPreviousCornerIndex(e, a)], quadratic ? e->nodes[(a + n - 1) % n] : nullptr))
            return;
    }
}

void meGet3DNodeNeighbors(MeshNode* node, NodeNeighbor** list) {
    meFreeNeighborList(list);
    for (ElementLink* l = node->elementLinks; l; l = l->next) {
        const Element* e = l->element;
        const int a = elGetNodeIndex(e, node);
        if (a >= e->nodeCount) continue;
        // Four is the largest count needed, reached at the apex of a pyramid.
        int slots[4];
        int count = 0;
        switch (e->nodeCount) {
            case 4:
                for (int i = 0; i < 4; ++i)
                    if (i != a) slots[count++] = i;
                break;
            case 5:
                if (a == 4) {
                    for (int i = 0; i < 4; ++i) slots[count++] = i;
                } else {
                    // Slots 0 to 3 form the base ring and 4 is the apex, so slot 0 gives 1, 3 and
                    // 4.
                    slots[count++] = (a + 1) % 4;
                    slots[count++] = (a + 3) % 4;
                    slots[count++] = 4;
                }
                break;
            case 6: {
                // The triangles are slots 0 to 2 and 3 to 5. Slot 4 gives 5 and 3 in its own
                // triangle and 1 across.
                const int base = a < 3 ? 0 : 3;
                slots[count++] = base + (a - base + 1) % 3;
                slots[count++] = base + (a - base + 2) % 3;
                slots[count++] = a < 3 ? a + 3 : a - 3;
                break;
            }
            case 8: {
                // The same with two rings of four: slot 6 gives 7 and 5 in its ring and 2 across.
                const int base = a < 4 ? 0 : 4;
                slots[count++] = base + (a - base + 1) % 4;
                slots[count++] = base + (a - base + 3) % 4;
                slots[count++] = a < 4 ? a + 4 : a - 4;
                break;
            }
            default: break;
        }
        for (int i = 0; i < count; ++i)
            if (!meiInsertNode(list, e->nodes[slots[i]], nullptr)) return;
    }
}

void mePlaceMidsideNodes(MeshNode* node, const NodeNeighbor* list) {
    // The list must have been built around this same node, as each midpoint is taken between it
    // and the listed neighbour. Entries from linear elements have no midside node and are passed
    // over.
    for (const NodeNeighbor* n = list; n; n = n->next)
        if (n->midside) meiPlaceMidsideNode(&me2DMesh.nodes, n->midside, node, n->neighbor);
}

void meUpdateNodeElementCentroids(MeshNode* node) {
    for (ElementLink* l = node->elementLinks; l; l = l->next) elComputeCentroid(l->element);
}
