#include "select/selection/mesh_node_selection.h"

#include <new>
#include <unordered_set>

#include "mesh/mesh.h"
#include "toolkit/services/messages.h"

SelectionList seSelected2DNodes = {nullptr, nullptr};
SelectionList seSelected3DNodes = {nullptr, nullptr};
std::uint8_t seAllNodesSelected = 0;
NodeString* seSelectedNodeStrings = nullptr;

namespace {

void seiFreeCells(SelectionCell* c) {
    while (c) {
        SelectionCell* next = c->next;
        delete c;
        c = next;
    }
}

bool seiAppend(SelectionList* list, MeshNode* node, const char* caller) {
    auto* cell = new (std::nothrow) SelectionCell{node, nullptr};
    if (!cell) {
        gnOutOfMemory(caller);
        return false;
    }
    (list->last ? list->last->next : list->first) = cell;
    list->last = cell;
    return true;
}

}  // namespace

void seInsertNodeIntoSelected(SelectionList* list, MeshNode* node, int toggle) {
    if (!list || !node) return;
    SelectionCell* before = nullptr;
    for (SelectionCell* c = list->first; c; before = c, c = c->next) {
        if (c->object != node) continue;
        if (!toggle) return;
        (before ? before->next : list->first) = c->next;
        if (list->last == c) list->last = before;
        delete c;
        seAllNodesSelected = 0;
        return;
    }
    seiAppend(list, node, "seInsertNodeIntoSelected");
}

void seClearNodeSelectionList(SelectionList* list) {
    seiFreeCells(list->first);
    list->first = list->last = nullptr;
}

void seSelectAllNodesOf(SelectionList* selection, const NodeList* nodes) {
    // A set keeps Select All linear on large meshes.
    std::unordered_set<const void*> listed;
    for (const SelectionCell* c = selection->first; c; c = c->next) listed.insert(c->object);
    for (MeshNode* n = nodes->first; n; n = n->next)
        if (n->visible && !listed.count(n) && !seiAppend(selection, n, "seInsertNodeIntoSelected")) return;
    seAllNodesSelected = 1;
}

int seCountSelection(const SelectionList* list) {
    int n = 0;
    for (const SelectionCell* c = list->first; c; c = c->next) ++n;
    return n;
}

int seStartNodeString(NodeString** list, MeshNode* node) {
    auto* string = new (std::nothrow) NodeString{nullptr, *list};
    auto* cell = new (std::nothrow) SelectionCell{node, nullptr};
    if (!string || !cell) {
        delete string;
        delete cell;
        gnOutOfMemory("seAddNodeToNodeString");
        return 1;
    }
    string->first = cell;
    *list = string;
    return 0;
}

int seAddNodeToNodeString(NodeString** list, MeshNode* node) {
    if (!*list) return seStartNodeString(list, node);
    SelectionCell** at = &(*list)->first;
    while (*at) at = &(*at)->next;
    *at = new (std::nothrow) SelectionCell{node, nullptr};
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
    for (SelectionCell** at = &(*list)->first; *at; at = &(*at)->next) {
        if ((*at)->object != node) continue;
        SelectionCell* cell = *at;
        *at = cell->next;
        delete cell;
        break;
    }
    return 0;
}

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
    auto* added = new (std::nothrow) SelectionCell{node, cell->next};
    if (!added) return nullptr;
    cell->next = added;
    return added;
}
