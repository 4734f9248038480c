// How the solids plug into the shell: the Delete row of selected solids and
// Delete All of the solid module (through the file layer's routine, which
// also takes the cross sections cut through solids).
#include "ui/common/delete_hooks.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/common/module_state.h"
#include "platform/types.h"
#include "ui/files/new_project.h"
#include "data/geology/solids/solid.h"
#include "ui/geology/solids/solid_commands.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

void soConnectSolids() {
    GsDeleteRow& solids = gsDeleteHooks.rows[GS_DELETE_SOLIDS];
    solids.selected = [] { return seSelectedSolids.first != nullptr; };
    solids.remove = soDeleteSelectedSolids;
    gsSharedMenuHooks.displayOptions[MODULE_SOLID - 3] = [] {
        std::uint8_t cancelled = 1;
        soDisplayOptionsDialog(&cancelled);
        return cancelled == 0;
    };
    gsSharedMenuHooks.deleteAll[MODULE_SOLID - 3] = [] {
        daClearSolids();
        tkRequestRedraw(0);
    };
}
