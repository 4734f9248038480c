// The FEMWATER menu of the 3D mesh module and the model's place in the
// shell's Delete.
#pragma once

// Runs item `item` (its position) of the FEMWATER menu.
void gsiDoFemwaterMenu(int item);
// Fills the Delete row of boundary nodes, faces and wells.
void fwConnectFemwater();
// Greys Save and Delete Simulation while there is no 3D mesh.
void fwUpdateMenu();
