// Editing the 2D and 3D meshes: midside nodes, node neighbour lists, node
// deletion with refill, renumbering, merging, splitting and swapping
// elements, linear and quadratic conversion and node interpolation.
#pragma once

#include "mesh/mesh.h"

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

// Deletes the 2D mesh's contour labels (they no longer match its elements).
void meiDelete2DContourLabels();

// ---- Merging, splitting and swapping ---------------------------------------------------------

// Results of merging two triangles.
enum MergeResult : int { meMerged = 0, meMergeRefused = 1, meMergeMaterialsDiffer = 2 };

double meiMinQuadAngle(const Element* triangle, const Element* adjacent);
// Merges two adjacent triangles of the 2D mesh into one quadrilateral
// (4 or 8 nodes); the new element is put in *merged when not null.
void meiMergeTwoTriangles(Element* triangle, Element* adjacent, int* result, Element** merged = nullptr);
// Merges over the whole 2D mesh with the minimum interior angle; with
// onlyMarked, both triangles of a pair must carry the mark.
void meiMergeAllTriangles(bool onlyMarked = false);
bool meiMergeSelectedTriangles();
void meMergeTrianglesCommand();
bool meiSplitQuadrilateral(Element* quadrilateral);
void meSplitQuadrilateralsCommand();
void meiSwapTriangleDiagonal(Element* triangle, Element* adjacent, int* refused);

// ---- Linear and quadratic elements -------------------------------------------------------------

void meConvertElements();

// ---- Deleting nodes ------------------------------------------------------------------------------

struct SelectionList;
// Deletes one 2D mesh node and its elements and fills the hole; false when
// the fill stopped (the rest of the hole stays open, the mesh valid).
bool meiDeleteNodeAndRefill(MeshNode* node);
void meDeleteSelectedNodes(SelectionList* selection, NodeList* nodes, ElementList* elements);
void meDeleteSelected2DNodes(SelectionList* selection, NodeList* nodes, ElementList* elements);
void meRedrawMarkedNodes(NodeList* nodes);
// Deletes the 2D elements whose selected flag is set.
void meDeleteSelectedElements(NodeList* nodes, ElementList* elements);

// Fills the delete rows of the mesh nodes and 2D mesh elements.
void meEditConnect();

// ---- Renumbering ---------------------------------------------------------------------------------

// Renumbers the 2D mesh from the first selected node string.
void meRenumber2DMesh();

// ---- Node interpolation --------------------------------------------------------------------------

MeshNode* meFindNearestNodeInPlan(const NodeList* list, double x, double y);
void meInterpolateNodes();

// ---- Breaklines -----------------------------------------------------------------------------------

// Forces the segments of the selected node strings into corner edges of
// the 2D mesh; true when done (or no string), false when a step failed.
bool meProcessBreaklines(int project, int zFromMesh, int draw, int checkBoundary);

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

// ---- Creating nodes -------------------------------------------------------------------------------

void meiPromptForZValue(double* z, std::uint8_t* cancelled);
// The create-node tool at a world point; the new node (selected), or null
// when the place is taken, the prompt was cancelled or the pool is empty.
MeshNode* meCreateNodeAt(NodeList* nodes, ElementList* elements, double x, double y);
void meCreateNode(NodeList* nodes, ElementList* elements, int sx, int sy);
