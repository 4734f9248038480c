// Activating the grid cells inside a map polygon.
#pragma once

struct Mpoint3;

// Activates the cells (cell-centred grid) or nodes with the cells around
// them (mesh-centred grid) whose centre or position lies inside the polygon
// (x and y only); in the 3D grid only those of layers kLow..kHigh. Nothing
// is deactivated; no polygon does nothing.
void fdActivateCellsInPolygon(const Mpoint3* polygon, int count, bool is2D, int kLow, int kHigh);
