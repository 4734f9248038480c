// The 3D grid's ortho mode: one layer (k fixed), row (i fixed) or column
// (j fixed) of the grid shown as a flat grid seen straight down the slice
// axis, with the palette's slice controls and cube icon.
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

// Palette view button of a slice axis: 38 layer, 41 column, 42 row.
int orButtonOfAxis(int axis);
// Makes the button's axis the slice axis and refreshes slice, view and
// controls (force: also when the axis stays).
void orStepOrthoSlice(int button, int force);
int oriChooseSliceNumber(int previousAxis);
void oriSetOrthoView();
int orGetPreviousSliceAxis();
int orGetOrthoCountI();
int orGetOrthoCountJ();
int orGetOrthoCountK();
// The count along the current slice axis and the sign of its code.
int orSliceCount();
bool orSliceCodeNegative();
// Enables the step buttons 64 and 65 by the slice number and the count.
void oriEnableStepButtons();
// Behind daUpdateOrthoControls (data/common/view_hooks.h).
void orUpdateOrthoControls(int reset);
void oriUpdateViewButtons();
void orDrawSliceIcon(int axis, int slice);
void oriDrawSliceIconCube();
// Ortho mode switched on: the view turned down the slice axis (behind
// daEnterOrthoMode).
void orEnterOrthoMode();
// Forgets the slice numbers remembered per axis, the previous axis and the
// axis the palette last named: the 3D grid they belonged to is gone.
void orForgetSliceNumbers();
// The slice must be built again at the next drawing.
void orInvalidateOrthoSlice();

