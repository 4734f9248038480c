// The MODFLOW popup of the 3D grid module.
#pragma once

// Carries out item `item` of the popup (separators counted); the items
// this build does not carry out say so.
void gsiDoModflowMenu(int item);

// MODFLOW > Save: the save dialog, then the writing sequence.
void mfWriteModel();
