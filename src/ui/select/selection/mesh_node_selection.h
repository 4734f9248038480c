// The selected nodes of the 2D and 3D meshes, in pick order, and the
// selected node strings of the 2D mesh.
#pragma once

#include <cstdint>

#include "ui/select/selection/selection_lists.h"

struct MeshNode;
struct NodeList;
struct InputPoint;

extern SelectionList seSelected2DNodes;
extern SelectionList seSelected3DNodes;
// Set by Select All of mesh nodes; cleared when a node leaves a selection
// and by seClearAllSelections.
extern std::uint8_t allNodesSelected;

// Not listed: appended. Listed and toggle set: removed (and the all-nodes
// flag cleared). Listed and toggle clear: nothing.
void seInsertNodeIntoSelected(SelectionList* list, MeshNode* node, int toggle);
void seClearNodeSelectionList(SelectionList* list);
// Every shown node of the list appended, then the all-nodes flag set.
void seSelectAllNodesOf(SelectionList* selection, const NodeList* nodes);

// The picks of the Select Nodes tools in the current mesh (the 2D mesh in
// its module, else the 3D mesh): the nearest node within 8 pixels toggled,
// the shown nodes in a box or strictly inside a polygon added.
void seClickSelectMeshNode(int px, int py);
void seBoxSelectMeshNodes(int px, int py);
void sePolySelectMeshNodes(InputPoint* points, int count);
void seSelectAllMeshNodes();
// The first node with the id of the mesh the list belongs to (the 2D mesh
// for seSelected2DNodes, else the 3D mesh) added to the list, hidden or not.
bool seSelectMeshNodeById(SelectionList* list, int id);
void seFindNodeDialog();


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
void seFreeNodeStringList(NodeString** first, int keepMarkers);
void seClearSelectedNodeStrings(int keepMarkers);
// Inserts a cell holding node after cell; null when out of memory.
SelectionCell* seInsertNodeStringCellAfter(SelectionCell* cell, MeshNode* node);

// The string being built is the first of the list; its last cell.
extern std::uint8_t nodeStringOpen;
extern SelectionCell* lastNodeStringCell;

// Event codes of the node string tool: a press, Enter and the keys.
constexpr int seStringPress = 0, seStringEnter = 1, seStringBackspace = -9992, seStringDelete = -9984,
              seStringEscape = -9991;

// One event of the Select Node Strings tool (codes above; mesh 2 is the 2D
// mesh, the only one whose boundary a control-click follows).
void seUpdateNodeStringSelection(NodeString** list, int mesh, int code, int shift, int capsLock, int control,
                                 int doubleClick, int spare1, int spare2, int px, int py);
