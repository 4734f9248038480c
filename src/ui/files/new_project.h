// Deleting objects: one deleter per single object (before a new one is
// read or built) and daNewProject, which empties the whole project for
// File > New. Each deleter first detaches what points into the object and
// then frees it with its data sets.
#pragma once

#include <cstdint>

#include "data/files/object_deleters.h"

// Callees of other subsystems. An empty entry of a subsystem not built yet
// means nothing of that kind exists, and its step is skipped; data sets are
// deleted here whatever the entries hold, so no scratch file outlives its
// object.
struct DaDeleteHooks {
    // Grids
    void (*gdFreeGridDisplayLists)(int module) = nullptr;
    // Models
    void (*obClearObjectLinks)(int object) = nullptr;  // 0 2D mesh, 1 2D grid, 2 3D mesh, 3 3D grid
    // Map, images, plots
    bool (*tmImageRegistered)() = nullptr;
    void (*tmDeleteImage)() = nullptr;
    void (*obFreePlotData)() = nullptr;
    // Imported gage and observation data, the plot window closed with them
    // (the map's Delete All).
    void (*obDeleteAllGageData)() = nullptr;
};
extern DaDeleteHooks daDeleteHooks;

void daNewProject();
void daClearTins();
void daClearSolids();
// The deleters behind daDelete2DMesh, daDelete3DMesh, daDelete2DGrid and
// daDelete3DGrid (data/files/object_deleters.h), which the readers call;
// daConnectObjectDeleters puts them there.
void daiDelete2DMesh();
void daiDelete3DMesh();
void daiDelete2DGrid();
void daiDelete3DGrid();
void daConnectObjectDeleters();
void daDeleteAllCoverages();
