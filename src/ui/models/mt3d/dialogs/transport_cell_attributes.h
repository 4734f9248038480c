// The transport values of the selected 3D grid cells edited together
// (dialog 180): ICBUND, HTOP, thickness, porosity, longitudinal
// dispersivity, the starting concentrations and, for RT3D, the cell values
// of the spatially variable reaction parameters. A value on which the cells
// differ stays mixed and each cell keeps its own unless the user types one.
#pragma once

#include "platform/types.h"

// Sets *cancelled to 1 after Cancel and 0 after OK; leaves it alone when
// no cell is selected (the warning "No cell(s) selected!").
void mtCellAttributesDialog(BYTE* cancelled);
