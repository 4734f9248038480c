/*
 * Keeps the node selections of both meshes and a stack of node strings. Plain selections go
 * through the shared list functions, while strings are singly linked cells built and cut here.
 * Adding and removing act on the front string, so seStartNodeString decides which string later
 * calls extend. Nodes belong to the mesh; only cells and string heads are freed.
 */
#include "select/selection/mesh_node_selection.h"

#include <new>

#include "mesh/mesh.h"
#include "toolkit/services/messages.h"

SelectionList seSelected2DNodes = {nullptr, nullptr, 0, nullptr};
SelectionList seSelected3DNodes = {nullptr, nullptr, 0, nullptr};
std::uint8_t seAllNodesSelected = 0;
NodeString* seSelectedNodeStrings = nullptr;

namespace {

void seiFreeCells(SelectionCell* c) {
    while (c) {
        SelectionCell* next = c->next;
        seFreeSelectionCell(c);
        c = next;
    }
}

}  // namespace

void seInsertNodeIntoSelected(SelectionList* list, MeshNode* node, int toggle) {
    // Only a removal clears the flag; appending a node or leaving a listed one alone does not.
    if (seInsertIntoSelection(list, node, toggle ? 1 : 0, nullptr, "seInsertNodeIntoSelected") == seInsertRemoved)
        seAllNodesSelected = 0;
}

void seClearNodeSelectionList(SelectionList* list) { seFreeSelectionCells(list); }

void seSelectAllNodesOf(SelectionList* selection, const NodeList* nodes) {
    // Toggle 0 keeps nodes that are already selected. The first failed insertion returns before
    // the flag is set, so a partial selection is not marked as complete.
    for (MeshNode* n = nodes->first; n; n = n->next)
        if (n->visible && seInsertIntoSelection(selection, n, 0, nullptr, "seInsertNodeIntoSelected") == seInsertFailed)
            return;
    seAllNodesSelected = 1;
}

int seStartNodeString(NodeString** list, MeshNode* node) {
    auto* string = new (std::nothrow) NodeString{nullptr, *list};
    SelectionCell* cell = seNewSelectionCell(node);
    // Both allocations are tested together and the list is changed only after both succeed, so a
    // failure leaves it as it was.
    if (!string || !cell) {
        delete string;
        seFreeSelectionCell(cell);
        gnOutOfMemory("seAddNodeToNodeString");
        return 1;
    }
    string->first = cell;
    *list = string;
    return 0;
}

int seAddNodeToNodeString(NodeString** list, MeshNode* node) {
    if (!*list) return seStartNodeString(list, node);
    // Follows the links rather than the cells, so a string emptied by removals takes its new cell
    // at first without a special case.
    SelectionCell** at = &(*list)->first;
    while (*at) at = &(*at)->next;
    *at = seNewSelectionCell(node);
    if (*at) return 0;
    gnOutOfMemory("seAddNodeToNodeString");
    NodeString* dropped = *list;
    *list = nullptr;
    seiFreeCells(dropped->first);
    delete dropped;
    return 1;
}

int seRemoveNodeFromNodeString(NodeString** list, MeshNode* node) {
    if (!*list) return 0;
    // Holding the address of the link makes the first cell no exception. Removing B from A, B, C
    // sets A's next to C. A string that loses its last cell stays in the list, empty.
    for (SelectionCell** at = &(*list)->first; *at; at = &(*at)->next) {
        if ((*at)->item != node) continue;
        SelectionCell* cell = *at;
        *at = cell->next;
        seFreeSelectionCell(cell);
        break;
    }
    return 0;
}

// The marker argument is ignored: nothing is drawn or erased here.
void seFreeNodeStringList(NodeString** first, int) {
    while (*first) {
        NodeString* s = *first;
        *first = s->next;
        seiFreeCells(s->first);
        delete s;
    }
}

void seClearSelectedNodeStrings(int keepMarkers) { seFreeNodeStringList(&seSelectedNodeStrings, keepMarkers); }

SelectionCell* seInsertNodeStringCellAfter(SelectionCell* cell, MeshNode* node) {
    SelectionCell* added = seNewSelectionCell(node);
    if (!added) return nullptr;
    added->next = cell->next;
    cell->next = added;
    return added;
}
