// How the borehole module plugs into the shell's Delete, Delete All and
// Display Options.
#include "ui/common/delete_hooks.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/geology/boreholes/borehole_display_dialog.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// A cell whose contact went with an earlier deletion names nothing.
bool bhiAnyLiveCell(const SelectionList& list) {
    for (const SelectionCell* c = list.first; c; c = c->next)
        if (c->item) return true;
    return false;
}

}  // namespace

void bhConnectBoreholes() {
    GsDeleteRow& holes = gsDeleteHooks.rows[GS_DELETE_BOREHOLES];
    holes.selected = [] { return seSelectedBoreholes.first != nullptr; };
    holes.remove = [] { bhDeleteSelectedBoreholes(&seSelectedBoreholes, &boreholeList); };
    // A region's cell names its upper contact, which is what goes.
    GsDeleteRow& contacts = gsDeleteHooks.rows[GS_DELETE_CONTACTS];
    contacts.selected = [] { return bhiAnyLiveCell(seSelectedInterfaces); };
    contacts.remove = [] { bhDeleteSelectedContacts(&seSelectedInterfaces); };
    GsDeleteRow& segments = gsDeleteHooks.rows[GS_DELETE_SEGMENTS];
    segments.selected = [] { return bhiAnyLiveCell(seSelectedBhRegions); };
    segments.remove = [] { bhDeleteSelectedContacts(&seSelectedBhRegions); };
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
