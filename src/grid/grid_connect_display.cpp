// The grids' display needs forwarded to the shared menus' entries of the 3D
// grid's ortho mode, which the grid display fills. Kept
// apart from the other connections so that programs without the shell's
// menus can link the grids.
#include "app/shared_menus.h"
#include "grid/grid_create.h"
#include "grid/grid_hooks.h"

void gdConnectGridDisplay() {
    // The grid display fills the shared menus' entries when it lands; the
    // grids reach them through their own table.
    gdGridHooks.orEnterOrthoMode = [] {
        if (gsSharedMenuHooks.orEnterOrthoMode) gsSharedMenuHooks.orEnterOrthoMode();
    };
    gdGridHooks.orUpdateOrthoControls = [](int force) {
        if (gsSharedMenuHooks.orUpdateOrthoControls) gsSharedMenuHooks.orUpdateOrthoControls(force);
    };
}
