// Which of a 2D grid cell's four triangles lies under a point of the
// screen, and its plane.
#pragma once

struct GridCell;

// A 2D grid cell is four triangles about its centre: 1 and the plane of the
// one under the screen point, 0 (plane untouched) when none holds it. The
// data form takes the values as height: the corner nodes' values and, for a
// cell-centred grid, the cell's own value at the centre (0 when the grid
// has no active data set step to read it from).
int gmGetCellTrianglePlane(const GridCell* cell, double* a, double* b, double* c, double* d, int sx, int sy);
int gmGetCellTriangleDataPlane(const GridCell* cell, double* a, double* b, double* c, double* d, int sx, int sy);
