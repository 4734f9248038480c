// The particle-tracking values of the selected 3D grid cells: zone code,
// aquifer and confining-bed porosity, with the flow model's top and bottom
// elevations of the cells.
#pragma once

#include "platform/types.h"

// Edits the selected cells; *cancelled is 0 after OK, 1 after Cancel or
// when nothing was selected (a beep and a warning then).
void mpCellAttributesDialog(BYTE* cancelled);
