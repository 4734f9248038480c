/*
 * Carries out the commands of the FEMWATER menu by item position and decides which of them are
 * open. Most commands run a dialog or one model operation, and several that change what is drawn
 * then ask for a redraw. fwUpdateMenu takes the state's wishes from fwiMenuWishes, narrows them to
 * the commands this build has and touches just the items whose state differs. fwDeleteSelectedBCs
 * serves both the menu and the shell's Delete, which reaches it through the row that
 * fwConnectFemwater fills.
 */
#include "ui/models/checker/model_runs_window.h"
#include "ui/models/femwater/femwater_menu.h"

#include "ui/common/delete_hooks.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/common/shell_services.h"
#include "ui/datasets/material_dialogs.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "work/models/check/check_options.h"
#include "ui/models/checker/checker_window.h"
#include "ui/models/femwater/canals/canal_dialogs.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/conditions/conditions.h"
#include "ui/models/femwater/dialogs/condition_dialogs.h"
#include "ui/models/femwater/dialogs/run_options.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/super_file.h"
#include "render/scene/scene_extents.h"
#include "foundation/messages.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/canal_selection.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// Both numbers are 6 but play different parts: the popup is where items are enabled, the menu
// index goes with it to gsCommandBuilt.
constexpr int kFemwaterPopup = 6;
constexpr int kMeshMenuIndex3D = 6;
// The values are positions in the popup with separators counted, which is why 5, 15 and 21 have no
// constant. An item put in between shifts the later constants, FW_MENU_ITEM_COUNT and the literal
// positions used further down.
constexpr int kReadSimulation = 0;
constexpr int kSaveSimulation = 1;
constexpr int kDeleteSimulation = 2;
constexpr int kCheckSimulation = 3;
constexpr int kRunFemwater = 4;
constexpr int kTitles = 6;
constexpr int kRunOptions = 7;
constexpr int kInitialConditions = 8;
constexpr int kIterationParameters = 9;
constexpr int kParticleTracking = 10;
constexpr int kTimeControl = 11;
constexpr int kOutputControl = 12;
constexpr int kFluidProperties = 13;
constexpr int kMaterialProperties = 14;
constexpr int kVariableBCOptions = 17;
constexpr int kAssignNodeFaceBC = 18;
constexpr int kPointSourceBC = 19;
constexpr int kDeleteBC = 20;
constexpr int kReverseReachDirection = 25;
constexpr int kBCDisplayOptions = 16;
constexpr int kReachAttributes = 22, kReachNodeAttributes = 23, kToggleReachNodeVertex = 24;
constexpr int kCanalSimulationOptions = 26;

// The Delete row's test before fwDeleteSelectedBCs: it stops at the first selected node, face or
// well, and three empty lists give false.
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

// Does not ask whether the item is enabled; greying is left to fwUpdateMenu. A position without a
// branch, such as separator 5, ends in gsCommandNotBuilt.
void gsiDoFemwaterMenu(int item) {
    if (item == kRunFemwater) {
        gnRunModelProgram(3);
    } else if (item == kCheckSimulation) {
        gnCheckSimulation(mckFemwater);
    } else if (item == kReadSimulation) {
        // The checker's findings were made on the simulation before the read, so its window closes
        // once the read has returned 0; any other result leaves window and view alone.
        if (fwOpenFemwaterFile() == 0) {
            gnCloseModelCheckerOf({mckFemwater});
            vwFrameImage();
            tkRequestRedraw(0);
        }
    } else if (item == kSaveSimulation) {
        fwWriteFemwaterSimulation();
    } else if (item == kDeleteSimulation) {
        tkBeep();
        // Starts at 0, so an answer that is never written counts as a refusal.
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "Delete current FEMWATER simulation?", &ok);
        if (!ok) return;
        // The checker goes before the model its findings are about, and the super file path goes
        // with the simulation it belonged to.
        gnCloseModelCheckerOf({mckFemwater});
        fwDeleteModel();
        fwDeleteAllReaches();
        fwInitializeModel();
        fwSuperFilePath.clear();
        tkRequestRedraw(0);
    } else if (item == kTitles) {
        fwTitlesDialog();
    } else if (item == kRunOptions) {
        fwRunOptionsDialog();
    } else if (item == kInitialConditions) {
        fwInitialConditionsDialog();
    } else if (item == kIterationParameters) {
        fwIterationParametersDialog();
    } else if (item == kParticleTracking) {
        fwParticleTrackingDialog();
    } else if (item == kTimeControl) {
        fwTimeControlDialog();
    } else if (item == kOutputControl) {
        fwOutputControlDialog();
    } else if (item == kFluidProperties) {
        fwFluidPropertiesDialog();
    } else if (item == kMaterialProperties) {
        // The result reads the other way round from fwCanalReachAttributesDialog's: here false
        // asks for the redraw, there true does.
        if (!mlFemwaterMaterialsDialog()) tkRequestRedraw(0);
    } else if (item == kVariableBCOptions) {
        fwVariableBCOptionsDialog();
    } else if (item == kAssignNodeFaceBC) {
        fwAssignBoundaryCondition();
    } else if (item == kPointSourceBC) {
        if (fwAssignPointSourceBC() == 0) tkRequestRedraw(0);
    } else if (item == kDeleteBC) {
        fwDeleteSelectedBCs();
        tkRequestRedraw(0);
    } else if (item == kReverseReachDirection) {
        fwReverseReachDirection(&seSelectedCanalReaches);
    } else if (item == kBCDisplayOptions) {
        // Starts as cancelled, so only a dialog that clears it causes a redraw.
        BYTE cancelled = 1;
        fwBCDisplayOptionsDialog(&cancelled);
        if (!cancelled) tkRequestRedraw(0);
    } else if (item == kReachAttributes) {
        if (fwCanalReachAttributesDialog()) tkRequestRedraw(0);
    } else if (item == kReachNodeAttributes) {
        fwCanalReachNodeAttributesDialog();
    } else if (item == kToggleReachNodeVertex) {
        fwToggleReachNodeVertex();
    } else if (item == kCanalSimulationOptions) {
        fwCanalSimulationOptionsDialog();
    } else {
        gsCommandNotBuilt();
    }
}

void fwConnectFemwater() {
    GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_3DMESH_BCS];
    row.selected = anyConditionHolderSelected;
    row.remove = fwDeleteSelectedBCs;
    GsExtraDeleteRow& reaches = gsDeleteHooks.extras[GS_DELETE_CANAL_REACHES];
    // Reads the selection when Delete asks, not when the row is filled, so connecting once is
    // enough.
    reaches.selected = [] { return seSelectedCanalReaches.first != nullptr; };
    reaches.remove = [] { fwDeleteSelectedReaches(&seSelectedCanalReaches); };
}

void fwiMenuWishes(bool on[FW_MENU_ITEM_COUNT]) {
    for (int item = 0; item < FW_MENU_ITEM_COUNT; ++item) on[item] = false;
    on[kReadSimulation] = true;
    // A run reads its super file from disk: nothing in memory is needed.
    on[kRunFemwater] = true;
    // Nodes alone or elements alone already count as a mesh. Without either, only positions 0 and
    // 4 stay on.
    const bool hasMesh = me3DMesh.nodes.first || me3DMesh.elements.first;
    if (!hasMesh) return;
    const FemwaterModelRecord& m = FemwaterModel;
    on[kSaveSimulation] = on[kDeleteSimulation] = true;
    // The checker of any model blocks this item, not just FEMWATER's own.
    on[kCheckSimulation] = modelCheckerKind == mckNone;
    for (int item = kTitles; item <= kIterationParameters; ++item) on[item] = true;
    on[kParticleTracking] = m.simulationType != 0;
    on[kTimeControl] = m.transient == 1;
    for (int item = kOutputControl; item <= kMaterialProperties; ++item) on[item] = true;
    // 16 is kBCDisplayOptions, so the range runs from the display options to Delete and does not
    // depend on a selection.
    for (int item = 16; item <= kDeleteBC; ++item) on[item] = true;
    const bool reach = seSelectedCanalReaches.first != nullptr;
    const bool reachNode = seSelectedCanalReachNodes.first != nullptr;
    // 22, 23, 24 and 26 are kReachAttributes, kReachNodeAttributes, kToggleReachNodeVertex and
    // kCanalSimulationOptions.
    on[22] = on[kReverseReachDirection] = reach;
    on[23] = reachNode;
    // The toggle accepts either a selected reach node or a selected reach vertex, hence the second
    // test.
    on[24] = reachNode || seIsReachVertexSelected();
    on[26] = true;
}

void fwUpdateMenu() {
    bool on[FW_MENU_ITEM_COUNT];
    fwiMenuWishes(on);
    for (int item = 0; item < FW_MENU_ITEM_COUNT; ++item) {
        // Separators have no state.
        if (item == 5 || item == 15 || item == 21) continue;
        // An item the state allows is still greyed when this build has no command behind it.
        const bool enable = on[item] && gsCommandBuilt(kMeshMenuIndex3D, kFemwaterPopup, item);
        if (enable != gsMenuItemEnabled(kFemwaterPopup, item)) gsEnableMenuItem(kFemwaterPopup, item, enable);
    }
}
