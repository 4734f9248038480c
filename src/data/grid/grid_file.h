// The 2D and 3D adaptive grid files ("agg2d", "agg3d"): the box, the cell
// counts and the refine points from which the adaptive grid builders make a
// grid. The readers fill a definition the caller has set up
// (fdiInitAdaptiveGridDef) and frees afterwards (fdiFreeAdaptiveGridDef).
#pragma once

#include "data/grid/adaptive_grid.h"

// Read the file at path (null: ask with the open dialog) into def. The 2D
// reader also gives the 2D grid the file's axis codes, type and plane
// coordinate, the 3D reader the 3D grid its axis codes and type, once the
// whole file was read. 0 when the file was read, 1 otherwise (the user was
// told why, except when the dialog was cancelled).
int daRead2DAdaptiveGridFile(AdaptiveGridDef* def, const char* path);
int daRead3DAdaptiveGridFile(AdaptiveGridDef* def, const char* path);
