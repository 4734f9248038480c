// Midside nodes of quadratic 2D elements.
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"

namespace {

bool meiValueIsElevation(const NodeList* list) {
    // The first test keeps two null pointers from counting as a match.
    return list->scalarDataSets.active && list->scalarDataSets.active == list->scalarDataSets.mapped;
}

}  // namespace

void meiPlaceMidsideNode(const NodeList* list, MeshNode* midside, const MeshNode* a, const MeshNode* b) {
    // The position is set before the value, which may be read from the new z. With z 2 and 4 and
    // values 10 and 20, the value becomes 3 on elevation data and 15 otherwise.
    midside->x = (a->x + b->x) / 2.0;
    midside->y = (a->y + b->y) / 2.0;
    midside->z = (a->z + b->z) / 2.0;
    midside->value = meiValueIsElevation(list) ? static_cast<float>(midside->z)
                                               : static_cast<float>((double(a->value) + double(b->value)) / 2.0);
}

MeshNode* meiNewMidsideNode(NodeList* list, const MeshNode* a, const MeshNode* b) {
    MeshNode* node = nullptr;
    noNewNode(list, &node);
    if (!node) return nullptr;
    node->midside = 1;
    meiPlaceMidsideNode(list, node, a, b);
    return node;
}

void elCreateMidsideNodes(NodeList* list, Element* element, int* failed) {
    *failed = 0;
    const int n = element->nodeCount;
    if (n != 6 && n != 8) return;
    // The midside nodes made here, by slot: only these are removed again.
    MeshNode* made[8] = {};
    auto undo = [&](int upTo) {
        for (int s = 1; s < upTo; s += 2) {
            // Shared nodes are not in made, so they only leave the slot; a node made here is
            // deleted unless an element already links to it.
            if (made[s] && !made[s]->elementLinks) noDeleteNode(list, &made[s]);
            element->nodes[s] = nullptr;
        }
        *failed = 1;
    };
    // Edge p joins corner slots 2p - 2 and 2p, with its midside node between them in 2p - 1. The
    // modulo closes the ring: with n = 6, p = 3 joins slots 4 and 0 through slot 5.
    for (int p = 1; p <= n / 2; ++p) {
        MeshNode* from = element->nodes[2 * p - 2];
        MeshNode* to = element->nodes[(2 * p) % n];
        MeshNode* shared = nullptr;
        int linear = 0;
        meFindMidsideNodeOnEdge(to, from, &shared, &linear);
        if (linear) {
            // Only the slots before this edge's own are undone, since this one has not been filled
            // yet.
            undo(2 * p - 1);
            return;
        }
        if (!shared) {
            shared = meiNewMidsideNode(list, from, to);
            if (!shared) {
                undo(2 * p - 1);
                return;
            }
            made[2 * p - 1] = shared;
        }
        element->nodes[2 * p - 1] = shared;
    }
}
