// What the grids ask of the data sets, the materials and the model, cross
// section and grid display modules. Each entry is filled by its module when
// it is connected; an empty entry is named once on stderr and its step is
// skipped (the grid records themselves stay consistent).
#pragma once

#include "platform/types.h"

struct DataSetList;
struct GridHeader;
struct Material;
struct MaterialZone;

struct GdGridHooks {
    // Raises the program-wide flag by which stale elevation data sets are
    // rebuilt.
    void (*fnRaiseDataSetsChanged)() = nullptr;
    // Cross sections cut through the 3D grid (kind 2), each deleted.
    void (*xsDelete3DGridXSections)() = nullptr;
    // The model's per-stress-period areal arrays (nj x ni) put into the
    // order of new i and j codes after a renumbering swapped ni and nj.
    void (*mfReorderArealArrays)(int oldNi, int oldNj, int oldCodeI, int oldCodeJ, int newCodeI, int newCodeJ) = nullptr;
};

extern GdGridHooks gdGridHooks;

// Says once per run that an entry is empty.
void gdiHookMissing(const char* name);
