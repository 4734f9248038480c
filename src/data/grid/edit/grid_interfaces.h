// Inserting and merging grid interfaces: the grid lines (2D) or planes (3D)
// between rows (i), columns (j) and layers (k).
//
// Both edits take every array and record they need before they change
// anything, so a lack of memory leaves the grid as it was. Afterwards the
// grid's data sets are gone and only its elevation data set is rebuilt.
#pragma once

// Directions of an edit: 0 i (rows), 1 j (columns), 2 k (layers).
constexpr int kGridRowDirection = 0;
constexpr int kGridColumnDirection = 1;
constexpr int kGridLayerDirection = 2;

// Splits cell index s along the direction with a new grid line at the
// grid-frame coordinate (relative to the origin, before rotation) along
// that direction's world axis; new cells and nodes copy the records at
// index s; in the 3D grid the model data of the split cells follow them.
// False (nothing changed) when the coordinate does not lie inside cell s,
// the grid would hold too many cells or memory ran out.
bool geiInsert2DGridInterface(int direction, int s, double coordinate);
bool geiInsert3DGridInterface(int direction, int s, double coordinate);

// A new "default" data set of the 2D grid from its node values (the mean
// of the four corners per cell in a cell-centred grid), active and mapped.
void geBuild2DGridElevationFunction();

// Grids > Merge Selected: the run of selected rows, columns or layers in
// the direction (of the current interface selection tool) becomes one.
void geiMerge2DGridInterfaces(int direction);
void geiMerge3DGridInterfaces(int direction);

// Linear interpolation of the value at c between c1 (value e1) and c2 (e2).
double geiInterpolateElevation(double e1, double e2, double c1, double c, double c2);
