// Grids and map polygons: the cells of a grid that lie inside a polygon
// activated.
#pragma once

#include "foundation/types.h"

// Activates the cells (cell-centred grid) or nodes with the cells around
// them (mesh-centred grid) whose centre or position lies inside the polygon
// (x and y only); in the 3D grid only those of layers kLow..kHigh. Nothing
// is deactivated; no polygon does nothing.
void fdActivateCellsInPolygon(const Mpoint3* polygon, int count, bool is2D, int kLow, int kHigh);
