// The 2D and 3D mesh files: elements, nodes and the elements' visibility of
// one mesh in a card file ("MESH2D" or "MESH3D" first). The 3D reader also
// takes the element and node cards of the finite-element geometry file
// ("GE4" ... "GE8", "GN") and its three title lines.
#pragma once

#include <cstdio>

struct ElementList;
struct NodeList;

// Reads the open file into the 2D mesh, which the caller has deleted. True
// when the mesh was read; false when reading stopped (the 2D mesh is then
// deleted, after a message unless the user cancelled). The caller closes
// the file.
bool daRead2DMeshData(std::FILE* file, const char* name);
// The same for the 3D mesh. 1 when reading stopped (the 3D mesh deleted and
// the model's geometry data re-initialised), 0 when read; after a complete
// read this reader closes the file itself, otherwise the caller does.
int daRead3DMeshData(std::FILE* file, const char* name);

// Write the mesh to the file at path; true when the file was written.
bool daWrite2DMeshData(const char* path);
bool daWrite3DMeshData(const char* path);

// Relink the list in ascending id order (a list already in non-decreasing
// order is left alone). *failed is set to 1 only when the sort could not
// get its memory (after the report); the list is then unchanged.
void daSortNodesById(NodeList* list, int* failed);
void daSortElementsById(ElementList* list, int* failed);

// The titles of the geometry file's "T1" to "T3" cards, kept by the last
// 3D mesh read.
extern char daMeshTitles[3][256];
