// The palette's controls of the 3D grid's ortho mode: the slice axis
// buttons, the step buttons, the slice number and the cube icon, and the
// view turned down the slice axis. The slice itself is the data tier's
// (data/grid/ortho/ortho.h).
#pragma once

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
