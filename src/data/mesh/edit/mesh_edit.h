// Editing the 2D and 3D meshes: midside nodes, node neighbour lists, the 3D
// renumbering's start string, the results of a merge, linear and quadratic
// conversion. The tools and commands (merging, splitting and swapping at a
// click, deleting, creating nodes and elements, the node dialogs) are the
// interface's (ui/mesh/edit/mesh_edit_ui.h), and so are the edits of the
// selected nodes and strings (ui/mesh/edit/node_commands.h).
#pragma once

#include <vector>

#include "data/mesh/mesh.h"

// ---- Midside nodes ------------------------------------------------------------------------

// A new midside node in list at the midpoint of a and b; its value is its z
// while the list's active scalar data set is its elevation data set, else
// the mean of a's and b's values. Null when the pool is empty.
MeshNode* meiNewMidsideNode(NodeList* list, const MeshNode* a, const MeshNode* b);
// Moves an existing midside node to the midpoint of a and b, value as above.
void meiPlaceMidsideNode(const NodeList* list, MeshNode* midside, const MeshNode* a, const MeshNode* b);
// Fills the midside slots of a quadratic 2D element whose corner slots are
// set: a quadratic neighbour's midside node is shared, otherwise a new one
// is made. A linear neighbour (or an empty pool) sets failed and removes
// the midside nodes this call made.
void elCreateMidsideNodes(NodeList* list, Element* element, int* failed);

// Deletes a mesh's contour labels (they no longer match its elements).
void meiDeleteContourLabels(ElementList* list);
void meiDelete2DContourLabels();

// ---- Merging ------------------------------------------------------------------------------------

// Results of merging two triangles.
enum MergeResult : int { meMerged = 0, meMergeRefused = 1, meMergeMaterialsDiffer = 2 };

// ---- Linear and quadratic elements -------------------------------------------------------------

void meConvertElements();

// ---- Renumbering ---------------------------------------------------------------------------------

// The 3D start string: the longest straight run of the selection's border,
// then the other nodes of the selected faces row by row. False, after a
// message, when the selection gives none. Leaves the swept faces unselected.
bool meiCreate3dNodeStringFromBoundaryFaces(std::vector<MeshNode*>* string);

// ---- Node neighbour lists --------------------------------------------------------------------------

// One node joined to another by an element edge, with the midside node of
// that edge in a quadratic 2D element (else null). Newest first; a node is
// listed once, with the midside node of its first insertion.
struct NodeNeighbor {
    MeshNode* neighbor;
    MeshNode* midside;
    NodeNeighbor* next;
};

void meFreeNeighborList(NodeNeighbor** list);
// True when listed already or added; false after the out-of-memory report.
bool meiInsertNode(NodeNeighbor** list, MeshNode* neighbor, MeshNode* midside);
// The caller frees an old list first; the list is set to empty here.
void meGetNodeNeighbors(MeshNode* node, NodeNeighbor** list);
// An old list is freed here.
void meGet3DNodeNeighbors(MeshNode* node, NodeNeighbor** list);
// After the node moved: the midside nodes of its edges back to their midpoints.
void mePlaceMidsideNodes(MeshNode* node, const NodeNeighbor* list);
void meUpdateNodeElementCentroids(MeshNode* node);
