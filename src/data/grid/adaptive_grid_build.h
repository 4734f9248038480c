// Turning an adaptive grid definition into the 2D or 3D grid: the checks of
// its refine points, the grid lines of one axis, and the two builders.
#pragma once

#include "data/grid/adaptive_grid.h"

// Opens an adaptive grid file (null: ask for one) and builds the grid. The
// grid in memory is replaced only by a file read whole and found sound; a
// refused file leaves it as it was.
bool fdOpen2DAdaptiveGridFile(const char* path);
bool fdOpen3DAdaptiveGridFile(const char* path);

// Drops, with a warning each, the refine points outside 0..length and those
// whose base size, bias or maximum cell size is 0 or less. false only when
// out of memory.
bool fdiCheckRefinePointsRange(double length, int* numCenter, RefinePoint** centers, int* numBoundary,
                               RefinePoint** boundaries, int axis);
// True when every axis the grid spans has refine points or a cell count.
bool fdiCheck2DRefineInfo(const AdaptiveGridDef* def);
bool fdiCheck3DRefineInfo(const AdaptiveGridDef* def);
int fdiCompareRefinePoints(const RefinePoint* a, const RefinePoint* b);
// The grid lines of one axis around its refine points; returns the number
// of cells (0 when out of memory or when the axis cannot be divided).
int fdiDefineStepsAndNumCells(double origin, double length, int numCenter, RefinePoint* centers, int numBoundary,
                              RefinePoint* boundaries, double** coordinates);
bool fdiBuild2DAdaptiveGrid(AdaptiveGridDef* def);
bool fdiBuild3DAdaptiveGrid(AdaptiveGridDef* def);
