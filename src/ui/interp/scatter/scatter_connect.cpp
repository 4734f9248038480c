// How the scatter sets plug into the shell and the file layer.
#include "ui/common/delete_hooks.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/files/new_project.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_connect.h"
#include "work/interp/scatter/interp_object.h"
#include "ui/interp/scatter/interp_script.h"
#include "ui/interp/scatter/scatter_display_dialog.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

// Stops at the first selected set; an empty list gives false.
bool anySelected(const ScatterSetList& list) {
    for (const ScatterSet* s = list.first; s; s = s->next)
        if (s->selected) return true;
    return false;
}

// The redraw is requested whether or not a set was selected, since the result of the deletion is
// not looked at.
void deleteSelected(ScatterSetList* list) {
    scDeleteSelectedScatteredDataSets(list);
    tkRequestRedraw(0);
}

void deleteAll(ScatterSetList* list) {
    scDeleteAllScatteredDataSets(list);
    tkRequestRedraw(0);
}

}  // namespace

// Only fills hook entries, so running it again leaves the same state. The lambdas name the global
// lists and look at them when called, so sets added later are seen.
void scConnectScatter() {
    scInterpHooks.scInterpolateToObjectDialog = scInterpolateToObjectDialog;
    scInterpHooks.scWriteInterpolationScript = scWriteInterpolationScript;
    GsDeleteRow& sets2D = gsDeleteHooks.rows[GS_DELETE_2DSCATTER_SETS];
    sets2D.selected = [] { return anySelected(sc2DScatterSets); };
    sets2D.remove = [] { deleteSelected(&sc2DScatterSets); };
    GsDeleteRow& sets3D = gsDeleteHooks.rows[GS_DELETE_3DSCATTER_SETS];
    sets3D.selected = [] { return anySelected(sc3DScatterSets); };
    sets3D.remove = [] { deleteSelected(&sc3DScatterSets); };
    // Index 0 of these tables belongs to module code 3, so 2D scatter (8) uses entry 5 and 3D
    // scatter (11) entry 8.
    gsSharedMenuHooks.deleteAll[MODULE_2DSCAT - 3] = [] { deleteAll(&sc2DScatterSets); };
    gsSharedMenuHooks.deleteAll[MODULE_3DSCAT - 3] = [] { deleteAll(&sc3DScatterSets); };
    // One function serves both entries because it looks up the current module each time it opens.
    gsSharedMenuHooks.displayOptions[MODULE_2DSCAT - 3] = scScatterDisplayOptionsDialog;
    gsSharedMenuHooks.displayOptions[MODULE_3DSCAT - 3] = scScatterDisplayOptionsDialog;
}
