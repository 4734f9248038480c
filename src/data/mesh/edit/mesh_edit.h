// Editing the 2D and 3D meshes: midside nodes, node neighbour lists, the 3D
// renumbering's start string, merging, splitting and swapping elements,
// linear and quadratic conversion. The edits of the selected nodes and
// strings are the interface's (ui/mesh/edit/node_commands.h).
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
// The click tools of the 2D mesh: the swap of the triangle edge nearest the
// click, and the merge of a triangle with the neighbour across that edge
// or the split of a quadrilateral under the click. Refusals beep.
void meSwapEdgeAtPoint(int sx, int sy);
void meMergeOrSplitAtPoint(int sx, int sy);

// ---- Linear and quadratic elements -------------------------------------------------------------

void meConvertElements();

// ---- Deleting nodes and elements ---------------------------------------------------------------

void meRedrawMarkedNodes(NodeList* nodes);
// Erases and frees every element that `take` chooses, unlinking it from its
// nodes and marking them (the caller clears the node marks first).
void meFreeElementsMarkingNodes(ElementList* elements, bool (*take)(const Element*));
// Deletes the 2D elements whose selected flag is set.
void meDeleteSelectedElements(NodeList* nodes, ElementList* elements);

// Deletes the selected 3D mesh elements; their nodes stay, those left
// without elements too. The FEMWATER conditions of the elements' boundary
// faces go with them; the boundary lists are rebuilt.
void meDeleteSelected3DElements();
// Whether deleting the 3D mesh's selected material zones frees nodes (the
// nodes that only their elements use).
bool meSelectedZonesTakeNodes();
// Deletes the 3D mesh's selected material zones with their elements and
// the nodes only they used. What stands on those nodes goes first: wells,
// canal reaches through them, their conditions; the rest of the FEMWATER
// model stays. The boundary lists are rebuilt.
void meDeleteSelected3DMaterialZones();

// Fills the delete rows of the mesh nodes, mesh elements and material
// zones.
void meEditConnect();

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

// ---- Creating nodes -------------------------------------------------------------------------------

void meiPromptForZValue(double* z, std::uint8_t* cancelled);
// The create-node tool at a world point; the new node (selected), or null
// when the place is taken, the prompt was cancelled or the pool is empty.
MeshNode* meCreateNodeAt(NodeList* nodes, ElementList* elements, double x, double y);
void meCreateNode(NodeList* nodes, ElementList* elements, int sx, int sy);

// ---- Creating elements ----------------------------------------------------------------------------

struct ScreenRect;
// The click tools: the first corner is under the press point, the others
// are picked in the graphics window (Escape cancels, Backspace or Delete
// takes the last pick back). 2D: n = 3, 4, 6 or 8; 3D: n = 4, 5, 6 or 8,
// every node picked in element order.
void meCreate2DElementTool(NodeList* nodes, ElementList* elements, int sx, int sy, int n);
void meCreate3DElementTool(NodeList* nodes, ElementList* elements, int sx, int sy, int n);
// The rectangle form of the 2D tools: the corners are the unflagged nodes
// inside the rectangle dragged from the press point.
void meCreate2DElementByBox(NodeList* nodes, ElementList* elements, int sx, int sy, int n);
// What the tools do with their picks: the checked element joined to the
// mesh, or null after the Stop message (and the beep).
Element* meCreate2DElementFromPicks(NodeList* nodes, ElementList* elements, MeshNode* const* picks, int n);
Element* meCreate2DElementFromCorners(NodeList* nodes, ElementList* elements, MeshNode* const* found, int n);
Element* meCreate3DElementFromPicks(NodeList* nodes, ElementList* elements, MeshNode* const* picks, int n);
// The unflagged nodes whose plan screen position lies in r (edges
// included), in chain order; counting stops past k, and at most k are
// stored in found.
int meCollectNodesInRectangle(const NodeList* nodes, const ScreenRect& r, int k, MeshNode** found);
void meErasePicked2DNodes(MeshNode* const* picks, int count);
void meErasePicked3DNodes(MeshNode* const* picks, int count);
void meDraw3DElementRubberBand(MeshNode* const* picks, int count, int n);
// Waits for a click on a node of the list in the graphics window: a corner
// node within 8 pixels (a miss beeps and waits again), Escape (beeps) or
// Backspace/Delete. Mouse moves keep the cursor read-out current.
enum class MeshPick { node, cancelled, backUp };
MeshPick meWaitForNodePick(const NodeList* nodes, MeshNode** node);

// ---- Node dialogs ----------------------------------------------------------------------------------

// Node Opts...: how Create Nodes makes a node (Cancel restores).
void meNodeOptionsDialog();
// Node Interp Opts...: the string counts; true when cancelled. With two
// nodes selected at its opening, OK interpolates at once.
bool meNodeInterpolationOptionsDialog();
struct Mesh2DEditOptions;
// The two counts not chosen (option 1 intervals, 2 interpolated nodes,
// 3 total nodes) derived from the chosen one.
void meDeriveStringCounts(int option, Mesh2DEditOptions* options);
