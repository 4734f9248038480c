// Iso-surfaces and iso-caps of the 3D mesh and the 3D grid: building them
// for the records of display/iso/isosurface_data.h and the plane cuts that
// cross sections are made of.
#pragma once

#include "platform/types.h"

struct Material;
struct TriList;

// Rebuilds, for the 3D mesh, every surface and cap whose rebuild flag is
// set; the mesh becomes the owner. Nothing without nodes, without an active
// scalar data set or without a record to rebuild.
void isCreateIsoSurfaces();
// The same for the 3D grid from its nodes' current values.
void isCreateGridIsoSurfaces();

// The cut of the plane a x + b y + c z + d = 0 through the active elements
// or cells of the material (none: all): a list whose vertices lie on the
// plane with scalar 0 and the element or cell id they were cut from; none
// when the plane misses. The caller computes its box and colour cache.
TriList* isDefineGridCrossSection(double a, double b, double c, double d, const Material* material);
TriList* isDefineMeshCrossSection(double a, double b, double c, double d, const Material* material);

// Face normals and neighbours are in display/iso/triangle_normals.h and here:
// fills the triangles' neighbour links.
void isGetTrilistNeighbors(TriList* list);
