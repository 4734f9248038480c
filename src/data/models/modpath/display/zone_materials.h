// The 3D grid's cells shown in the materials of their particle-tracking
// zone codes, and their own materials given back.
#pragma once

#include "platform/types.h"

// Set while the cells carry zone materials and keep their own in
// savedMaterial. It is the state of the cells, not the display setting:
// the setting may say zone codes are shown before any cell was given its
// zone material (it is read at start-up), and only this flag tells
// whether savedMaterial holds anything to give back.
extern BYTE mpZoneMaterialsApplied;

// Every cell with a particle-tracking block gets the zone material of its
// zone code; the own materials are kept only when they are not kept yet.
void mpApplyZoneMaterials();
// Every cell gets its kept material back and the flag is cleared; nothing
// happens while no zone material is applied. Called before the zone
// materials or the cells' blocks go.
void mpRestoreOwnMaterials();
// The zone display switched by the display options: applied or given back
// as `show` says, the grid's face lists marked for rebuilding.
void mpSetZoneMaterialDisplay(bool show);
