/*
 * Routes FEMWATER menu items to the condition dialogs, the deletion of conditions and the reversal
 * of canal reaches, and plugs the same deletions into the shell's Delete. Menu items act at once
 * on the current selection, while the Delete hooks are only stored and take effect when the shell
 * calls them. fwConnectFemwater has to run before Delete can reach these records.
 */
#include "models/femwater/femwater_menu.h"

#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "mesh/mesh.h"
#include "mesh/mesh_boundary.h"
#include "models/femwater/canals/canal_network.h"
#include "models/femwater/conditions/conditions.h"
#include "models/femwater/dialogs/condition_dialogs.h"
#include "select/selection/canal_selection.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kAssignNodeFaceBC = 18;
constexpr int kPointSourceBC = 19;
constexpr int kDeleteBC = 20;
constexpr int kReverseReachDirection = 25;

// Looks only at the selected flags, so a selected node without a condition counts too.
bool anyConditionHolderSelected() {
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->selected) return true;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->selected) return true;
    for (const FemwaterWell* w = fwWells; w; w = w->next)
        if (w->selected) return true;
    return false;
}

}  // namespace

void gsiDoFemwaterMenu(int item) {
    // The simulation's files and the other items are not part of this
    // build yet: their items say so.
    if (item == kAssignNodeFaceBC) {
        fwAssignBoundaryCondition();
    } else if (item == kPointSourceBC) {
        // A result of 0 covers Cancel as well as a successful apply, so both redraw.
        if (fwAssignPointSourceBC() == 0) tkRequestRedraw(0);
    } else if (item == kDeleteBC) {
        fwDeleteSelectedBCs();
        tkRequestRedraw(0);
    } else if (item == kReverseReachDirection) {
        fwReverseReachDirection(&seSelectedCanalReaches);
    } else {
        gsCommandNotBuilt();
    }
}

void fwConnectFemwater() {
    GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_3DMESH_BCS];
    row.selected = anyConditionHolderSelected;
    row.remove = fwDeleteSelectedBCs;
    GsExtraDeleteRow& reaches = gsDeleteHooks.extras[GS_DELETE_CANAL_REACHES];
    // The selection is looked up when the hook is called, not when it is connected.
    reaches.selected = [] { return seSelectedCanalReaches.first != nullptr; };
    reaches.remove = [] { fwDeleteSelectedReaches(&seSelectedCanalReaches); };
}
