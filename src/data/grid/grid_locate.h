// Locating 3D grid cells from two coordinates of a view (the rest of the
// grid's look-ups are declared in grid.h).
#pragma once

struct GridCell;

// The 3D grid cell at the two given coordinates (the missing one null),
// the third taken in the middle of the first cell along its axis; null
// outside.
GridCell* gdFind3DGridCellAtPlanePoint(const double* x, const double* y, const double* z);
