// Connecting the grids to the settings passes and the deleters.
#include "app/settings/settings_hooks.h"
#include "files/new_project.h"
#include "grid/grid.h"
#include "grid/grid_create.h"
#include "grid/grid_hooks.h"
#include "mesh/mesh.h"

void gdConnectGrids() {
    SettingsHooks& h = gsSettingsHooks;
    h.fdRead2DGridDefaults = fdRead2DGridDefaults;
    h.fdRead3DGridDefaults = fdRead3DGridDefaults;
    h.fdReadGridCreationDefaults = fdReadCreateGridDefaults;
    h.fdWriteGridCreationDefaults = [](const char* file, int) { fdSaveCreateGridDefaults(file); };
    h.grid3DExists = [] { return gd3DGrid.cells != nullptr; };
    // The deleters release the records and then reset the header through
    // the settings (keeping type and codes).
    daDeleteHooks.elFreeGridCells = [](int module, int) { gdiFreeGridCells(module == 10); };
    daDeleteHooks.noFreeGridNodes = [](int module, int count) { noFreeGridNodes(module == 10 ? &gd3DGrid : &gd2DGrid, count); };
    daDeleteHooks.fdRead2DGridDefaults = [] { fdRead2DGridDefaults(nullptr); };
    daDeleteHooks.fdRead3DGridDefaults = [] { fdRead3DGridDefaults(nullptr); };
}
