// Whether the FEMWATER material values are hydraulic conductivities (0,
// the start value) or permeabilities (1). One choice for the whole
// material list, kept apart from the materials themselves.
#pragma once

#include <cstdio>

extern int mlMaterialPropertyFlag;

void mlSetMaterialPropertyFlag(int value);
// Writes the MP1 card of the FEMWATER boundary-condition file; false when
// the write failed.
bool mlWriteMaterialPropertyFlag(std::FILE* file);
