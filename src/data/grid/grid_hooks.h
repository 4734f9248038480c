// What the grids ask of the model modules. Each entry is filled by its
// module when it is connected; an empty entry is named once on stderr and
// its step is skipped (the grid records themselves stay consistent).
#pragma once

#include "platform/types.h"

struct DataSetList;
struct GridHeader;
struct Material;
struct MaterialZone;

struct GdGridHooks {
    // The model's per-stress-period areal arrays (nj x ni) put into the
    // order of new i and j codes after a renumbering swapped ni and nj.
    void (*mfReorderArealArrays)(int oldNi, int oldNj, int oldCodeI, int oldCodeJ, int newCodeI, int newCodeJ) = nullptr;
};

extern GdGridHooks gdGridHooks;

// Says once per run that an entry is empty.
void gdiHookMissing(const char* name);
