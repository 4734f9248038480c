// The grid modules' menu commands: the Grids popups of the 2D and 3D grid
// modules, the question that drops the grid models before a new 3D grid is
// made, and the grids' connection to the settings passes and the Edit menu
// (grid_connect.cpp).
#pragma once

// A new 3D grid drops the MODFLOW, MODPATH and MT3D data: the question
// (true when none exists or the user agrees) and the deletion.
bool fdAskToDropGridModels();
void fdDropGridModels();

// Connects the grids to the settings passes and the deleters.
void gdConnectGrids();
// The Grids popups of the 2D and 3D grid modules, by item index.
void gsiDo2DGridGridsMenu(int item);
void gsiDo3DGridGridsMenu(int item);
