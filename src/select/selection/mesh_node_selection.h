// The selected nodes of the 2D and 3D meshes, in pick order, and the
// selected node strings of the 2D mesh.
#pragma once

#include <cstdint>

#include "select/selection/selection_lists.h"

struct MeshNode;
struct NodeList;

extern SelectionList seSelected2DNodes;
extern SelectionList seSelected3DNodes;
// Set by Select All of mesh nodes; cleared when a node leaves a selection
// and by seClearAllSelections.
extern std::uint8_t seAllNodesSelected;

// Not listed: appended. Listed and toggle set: removed (and the all-nodes
// flag cleared). Listed and toggle clear: nothing.
void seInsertNodeIntoSelected(SelectionList* list, MeshNode* node, int toggle);
void seClearNodeSelectionList(SelectionList* list);
// Every shown node of the list appended, then the all-nodes flag set.
void seSelectAllNodesOf(SelectionList* selection, const NodeList* nodes);


// An ordered chain of 2D mesh nodes; cells hold MeshNode pointers.
struct NodeString {
    SelectionCell* first;
    NodeString* next;
};

// Newest string first.
extern NodeString* seSelectedNodeStrings;

// Appends the node to the first string of the list, making that string
// when the list is empty. 0 on success, 1 after an allocation failure (the
// first string is then dropped).
int seAddNodeToNodeString(NodeString** list, MeshNode* node);
// Starts a new string at the front of the list holding the node; 0 on
// success.
int seStartNodeString(NodeString** list, MeshNode* node);
// Unlinks the first cell of the first string that holds the node; 0.
int seRemoveNodeFromNodeString(NodeString** list, MeshNode* node);
void seFreeNodeStringList(NodeString** first, int keepMarkers);
void seClearSelectedNodeStrings(int keepMarkers);
// Inserts a cell holding node after cell; null when out of memory.
SelectionCell* seInsertNodeStringCellAfter(SelectionCell* cell, MeshNode* node);
