// The mesh edits that work on the selected nodes and node strings: deleting
// nodes with the refill of their holes, renumbering, interpolating node
// elevations and forcing breaklines.
#pragma once

#include "data/mesh/mesh.h"
#include "work/mesh/edit/delete_nodes.h"
#include "work/mesh/edit/interpolate_nodes.h"

struct SelectionList;

void meDeleteSelectedNodes(SelectionList* selection, NodeList* nodes, ElementList* elements);
void meDeleteSelected2DNodes(SelectionList* selection, NodeList* nodes, ElementList* elements);

// Find Duplicate Nodes of the 2D mesh (module 6) or else the 3D mesh.
void meFindDuplicateNodes();

// Renumbers the 2D mesh from the first selected node string.
void meRenumber2DMesh();
// Renumbers the 3D mesh from the selected boundary faces.
void meRenumber3DMesh();

void meInterpolateNodes();

// Forces the segments of the selected node strings into corner edges of
// the 2D mesh; true when done (or no string), false when a step failed.
bool meProcessBreaklines(int project, int zFromMesh, int draw, int checkBoundary);
