// Connecting the grids to the settings passes.
#include "app/settings/settings_hooks.h"
#include "grid/grid.h"
#include "grid/grid_create.h"
#include "grid/grid_hooks.h"

// Fills the settings table with the grids' default readers and writer; the writer's second
// argument is dropped, as saving needs the file name alone.
void gdConnectGrids() {
    SettingsHooks& h = gsSettingsHooks;
    h.fdRead2DGridDefaults = fdRead2DGridDefaults;
    h.fdRead3DGridDefaults = fdRead3DGridDefaults;
    h.fdReadGridCreationDefaults = fdReadCreateGridDefaults;
    h.fdWriteGridCreationDefaults = [](const char* file, int) { fdSaveCreateGridDefaults(file); };
}
