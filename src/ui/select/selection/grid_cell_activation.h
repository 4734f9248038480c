// Activate Selected and Inactivate Selected of the Grids menus: the
// selected cells (cell-centred grid) or nodes (mesh-centred grid) that are
// shown change their active flag and leave the selection.
#pragma once

void seActivateSelected2DGridCells();
void seInactivateSelected2DGridCells();
void seActivateSelected3DGridCells();
void seInactivateSelected3DGridCells();
