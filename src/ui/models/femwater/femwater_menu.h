// The FEMWATER menu of the 3D mesh module and the model's place in the
// shell's Delete.
#pragma once

// Runs item `item` (its position) of the FEMWATER menu.
void gsiDoFemwaterMenu(int item);
// Fills the Delete row of boundary nodes, faces and wells.
void fwConnectFemwater();
// The items of the menu, separators counted.
constexpr int FW_MENU_ITEM_COUNT = 27;
// Which items the model state allows, by position: Read Simulation always;
// the rest need a 3D mesh, and some a run type, a closed model checker or a
// canal selection.
void fwiMenuWishes(bool on[FW_MENU_ITEM_COUNT]);
// Enables the items the state allows and this build carries out, greys
// the others; the run's item is left to the run.
void fwUpdateMenu();

// Save Simulation of the FEMWATER menu (its dialog).
void fwWriteFemwaterSimulation();
