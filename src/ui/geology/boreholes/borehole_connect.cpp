// How the borehole module plugs into the shell's Delete, Delete All and
// Display Options.
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_display_dialog.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

void bhConnectBoreholes() {
    GsDeleteRow& holes = gsDeleteHooks.rows[GS_DELETE_BOREHOLES];
    holes.selected = [] { return seSelectedBoreholes.first != nullptr; };
    holes.remove = [] { bhDeleteSelectedBoreholes(&seSelectedBoreholes, &boreholeList); };
    gsSharedMenuHooks.deleteAll[MODULE_BOREHOLE - 3] = [] {
        bhDeleteAllBoreholes();
        tkRequestRedraw(0);
    };
    gsSharedMenuHooks.displayOptions[MODULE_BOREHOLE - 3] = [] {
        BYTE cancelled = 0;
        bhDisplayOptionsDialog(&cancelled);
        return cancelled == 0;
    };
}
