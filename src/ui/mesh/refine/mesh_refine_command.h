// Modify Mesh > Refine Elements of the 2D mesh.
#pragma once

// Refines the selected elements of the 2D mesh (after asking, every visible
// element when none is selected) into four each, and the elements around
// them by transition patterns, so that no node hangs. 0 when the
// refinement ran to its end; 1 when the user declined, there was nothing
// to refine or memory ran out (after the report). The caller owns the
// data sets: their deletion before and the elevation data set after.
int mrRefine2DM();

// Meshes > Refine Elements... of the 3D mesh: warns that data sets and
// boundary conditions go, asks for the options, runs the chosen mode and
// rebuilds what depends on the mesh (one fresh elevation data set, the
// boundary lists, zone label points, screen positions) and redraws. A run
// that cannot change the mesh keeps data sets, conditions and lists.
void mrRefine3DM();
// The command past its questions and its dialog: the chosen mode and the
// rebuilding, with the options, ColumnArray, TransArray and the marks as
// the dialog's OK leaves them (a batch run presets them).
void mrRefine3DMWithChosenOptions();
