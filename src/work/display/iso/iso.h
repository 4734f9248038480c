// Iso-surfaces and iso-caps of the 3D mesh and the 3D grid: building them
// for the records of display/iso/isosurface_data.h, drawing them, the plane
// cuts that cross sections are made of, the "Iso-surface Options" dialog
// (75) and the "Iso-surface Volumes" dialog (220).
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

// Marks every set value and every cap for rebuilding and rebuilds them for
// the mesh (1) or the grid (0); the volumes are out of date afterwards.
void isUpdateIsoSurfaces(int meshFlag);
// A film-loop frame: surface 0 at the value, with cap 0 below it and cap 1
// above it as asked, built for the mesh (any flag but 0) or the grid (0).
void isSetSingleIsoSurface(double value, int meshFlag, BYTE capBelow, BYTE capAbove);
// Draws the surfaces and caps of the mesh (1) or the grid (0); false when
// there was nothing to draw or the user interrupted the drawing.
bool isDisplayIsoSurfaces(int meshFlag);

// The "Iso-surface Options" dialog for the mesh (1) or the grid (0); true
// when anything that affects the surfaces changed.
bool isIsoSurfaceOptionsDialog(int meshFlag);
// The Data menu command: the mesh in the 3D mesh module, else the grid.
void isIsoSurfaceOptions();

// The "Iso-surface Volumes" dialog: the volume of each band and the total.
void isIsoSurfaceVolumesDialog();
// The closing caps of bands 0 to n whose cap record has no list, into
// caps[band] (freed by the caller).
void isCreateTempMeshIsocaps(TriList** caps, int n);
void isCreateTempGridIsocaps(TriList** caps, int n);
