// Connecting the grids to the settings passes and the Edit menu.
#include "ui/common/settings_hooks.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"

void gdConnectGrids() {
    SettingsHooks& h = gsSettingsHooks;
    h.fdRead2DGridDefaults = fdRead2DGridDefaults;
    h.fdRead3DGridDefaults = fdRead3DGridDefaults;
    h.fdReadGridCreationDefaults = fdReadCreateGridDefaults;
    h.fdWriteGridCreationDefaults = [](const char* file, int) { fdSaveCreateGridDefaults(file); };
    // Delete All of the 2D grid (menu index 4) and the 3D grid (7).
    gsSharedMenuHooks.deleteAll[4] = daDelete2DGrid;
    gsSharedMenuHooks.deleteAll[7] = daDelete3DGrid;
}
