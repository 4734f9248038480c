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
