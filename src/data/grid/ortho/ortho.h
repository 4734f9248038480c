// The 3D grid's ortho mode: one layer (k fixed), row (i fixed) or column
// (j fixed) of the grid shown as a flat grid seen straight down the slice
// axis. The palette's slice controls and cube icon are the interface's
// (ui/grid/ortho/ortho_controls.h).
//
// The mode, the slice axis (1 layer, 2 row, 3 column) and the slice number
// are orthoMode, orthoDirection and orthoSlice of grid_display_options.h.
#pragma once

#include <cstdint>
#include <functional>

struct GridCell;

// One run of the slice: a stretch of one grid line between two nodes
// (in-plane node indices A, B) drawn in the colour of one cell's material,
// or in the inactive-cell colour when the cell is null.
struct OrthoRun {
    std::int32_t endA, endB;
    std::int32_t startA, startB;
    GridCell* cell;
};

// The run list of the current slice (the 3D grid's slice buffer) and its
// length.
const OrthoRun* orOrthoRuns(int* count);

void orBuildOrthoSlice();
// Hands each run to draw (when given) as a line in world coordinates, from
// the slab's lower face to its upper face, and recomputes the extents on
// the way while they are out of date; builds the slice first when the 3D
// grid's display is. False when Escape stopped it.
bool orWalkOrthoSlice(const std::function<void(const OrthoRun& run, const double (&ends)[2][3])>& draw);
bool orGetOrthoSliceExtents(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax);
void orFreeOrthoSliceBuffer();
// The 3D grid's material zones for the slice, each labelled in the middle
// of its material's cells of the slice; bounds ni, nj, nk with the slice
// number in place of the fixed direction's count.
void oriUpdateMaterialList(int iBound, int jBound, int kBound, int axis);
void oriFreeMaterialList();

// The slice must be built again at the next drawing.
void orInvalidateOrthoSlice();
