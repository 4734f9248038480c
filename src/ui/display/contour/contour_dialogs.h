// The option dialogs of contours and colours, and the routines that throw
// away built contour strings and labels when their options change.
#pragma once

#include "platform/types.h"

// "Contour Options" (dialog 6). The source picks the data range shown: 1
// MODFLOW, 2 MODPATH, 3 MT3D layer-contour values, any other the active
// scalar data sets. True after OK, or after Cancel once a sub-dialog
// applied changes.
BYTE cnContourOptionsDialog(int source);
// "Contour Values" (dialog 7): true after OK.
BYTE cnContourValuesDialog();
// Sorts the specified contour values ascending; equal values keep their
// order, and each entry's decimals and marks move with it.
void cniSortSpecifiedContours();
// "Contour Label Options" (dialog 5): true after OK.
BYTE cnContourLabelOptionsDialog();
// "Color Ramp Options" (dialog 4): true after OK.
BYTE cnColorRampOptionsDialog();
void cniDrawFullRampBar();
void cniDrawHueRampBar();
// "Color Fringe Options" (dialog 90): true after OK.
BYTE cnColorFringeOptionsDialog();
// The same dialog as "Scatter Data Color Options" for the current scatter
// module: true after OK.
BYTE cnDataColorOptionsDialog();

// Frees every piece's labels of every cross section and clears its flag.
void cnDeleteCrossSectionLabels();
// Every contour label of every object: the meshes' and grids' lists, the
// TINs' (whose contours are rebuilt) and the cross sections'.
void cnDeleteAllContourLabels();
// Whether a TIN, mesh or grid holds contour labels.
bool cnContourLabelsExist();
// The fewest decimals (at most 9) whose text reads back as the same float:
// how a value that came without its typed decimals is shown.
int cnShortestDecimals(float value);
// Marks the specified values by position, label every labelNth and bold
// every boldNth; an n of 0 or less marks nothing.
void cnMarkSpecifiedContours();
