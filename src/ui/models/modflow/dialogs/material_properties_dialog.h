// The flow values of the materials (dialog 210): edited material by
// material on a working copy of the material list, assigned at once to the
// cells of the highlighted material or to every cell, and copied back into
// the materials by Done.
#pragma once

#include "platform/types.h"

struct MaterialList;
struct Material;

// Menu MODFLOW > Material Properties....
void mfMaterialPropertiesDialog();

// Builds the working list (copies of every material, sorted by name) and
// fills the dialog's material list box. False after the out-of-memory
// report, with no working list left.
bool mfiInitMaterialsDialog();

// Greys the eight rows and clears the use flags, then, for a material in
// use, enables with its use flag set each row the layer types present in
// the grid use (as the cell attributes dialog enables its fields).
void mfiEnableMaterialPropertyFields(const BYTE layerTypes[4], BYTE notBottom, BYTE notInUse, BYTE useFlags[8]);

// Copies the eight flow values of each working copy into the material of
// the global list with the same id.
void mfiSaveMaterialProperties();
