// The transport properties of the materials (dialog 211): top elevation,
// thickness, porosity and longitudinal dispersivity, edited material by
// material on working copies, assigned at once to the cells of the
// highlighted material or to every cell, and stored in the materials by OK.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Menu MT3D/RT3D > Material Properties....
void mtMaterialPropertiesDialog();

// Greys every row and clears the four use flags for a material not in use;
// otherwise enables thickness and porosity, the top elevation when the
// material occurs in layer 1 and the dispersivity when the dispersion
// package exists, each enabled row with its flag set.
void mtiEnableMaterialPropertyRows(bool inLayer1, bool notInUse, std::int8_t useFlags[4]);

// Copies the four values and use flags of every working copy into the
// material it was made from (its link).
void mtiStoreMaterialProperties();
