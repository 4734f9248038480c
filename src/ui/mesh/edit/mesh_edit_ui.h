// The mesh editing tools and commands: merging, splitting and swapping
// elements at a click or over the selection, deleting elements and material
// zones, creating nodes and elements in the graphics window, and the node
// dialogs. The edits on the records alone are the data tier's
// (data/mesh/edit/mesh_edit.h).
#pragma once

#include <cstdint>

#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "work/mesh/edit/merge_split.h"

// ---- Merging, splitting and swapping ---------------------------------------------------------

// The edits themselves are work/mesh/edit/merge_split.h's.
bool meiMergeSelectedTriangles();
void meMergeTrianglesCommand();
void meSplitQuadrilateralsCommand();
// The click tools of the 2D mesh: the swap of the triangle edge nearest the
// click, and the merge of a triangle with the neighbour across that edge
// or the split of a quadrilateral under the click. Refusals beep.
void meSwapEdgeAtPoint(int sx, int sy);
void meMergeOrSplitAtPoint(int sx, int sy);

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
