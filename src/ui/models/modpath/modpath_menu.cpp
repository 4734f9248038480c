/*
 * Decides which menu items the current state allows and carries out the chosen one. mpiMenuWishes
 * derives the wishes from the simulation, the grid selection and the MODFLOW packages;
 * mpUpdateMenu narrows them to the commands that are built and passes on the differences.
 * gsiDoModpathMenu runs an item by the same numbering, separators included, so the numbers in the
 * three functions must change together. The commands that replace or remove the simulation ask
 * first when there is data to lose.
 */
#include "ui/models/checker/model_runs_window.h"
#include "ui/models/modpath/modpath_menu.h"

#include <cstdlib>
#include <string>

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/models/checker/checker_window.h"
#include "ui/common/shell_services.h"
#include "data/grid/grid.h"
#include "work/models/check/check_options.h"
#include "work/models/runs/saved_model.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/modpath/dialogs/cell_attributes_dialog.h"
#include "ui/models/modpath/display/display_options_dialog.h"
#include "ui/models/modpath/dialogs/general_options_dialog.h"
#include "ui/models/modpath/dialogs/iface_itop_dialogs.h"
#include "ui/models/modpath/dialogs/layer_data_dialog.h"
#include "ui/models/modpath/dialogs/option_dialogs.h"
#include "ui/models/modpath/dialogs/save_dialog.h"
#include "work/models/modpath/files/name_file.h"
#include "data/models/modpath/modpath_data.h"
#include "ui/models/modpath/starting/generate_particles_dialog.h"
#include "ui/models/modpath/starting/release_times_dialog.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "render/scene/scene_extents.h"
#include "ui/select/selection/grid_selection.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kMenuIndex3DGrid = 7;

// The slot is checked against the 25 entries of iunit before it is used, so a slot number out of
// range counts as a package that is off, as does a missing basic package.
bool packageOn(int slot) { return mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0; }

// A selected cell carries a well, river, drain or general-head condition, or
// a stream reach, of the first stress period.
bool selectedCellHasPointCondition(GridCell* const* cells, int count) {
    const StressPeriod* first = mfStressPeriods;
    if (!first) return false;
    // Cells are matched by pointer, with a linear search of the selection for each condition; the
    // lists below are left at the first match.
    const auto selected = [&](const GridCell* c) {
        for (int n = 0; n < count; ++n)
            if (cells[n] == c) return true;
        return false;
    };
    for (const WellCell* w = first->wells; w; w = w->next)
        if (selected(w->cell)) return true;
    for (const RiverCell* r = first->rivers; r; r = r->next)
        if (selected(r->cell)) return true;
    for (const DrainCell* d = first->drains; d; d = d->next)
        if (selected(d->cell)) return true;
    for (const GeneralHeadCell* g = first->generalHeads; g; g = g->next)
        if (selected(g->cell)) return true;
    for (const StreamSegment* s = first->streamSegments; s; s = s->next)
        for (const StreamReach& r : s->reaches)
            if (selected(r.cell)) return true;
    return false;
}

// Deletes the simulation after the question; false when cancelled.
bool confirmDelete(const char* question, bool beep) {
    if (beep) tkBeep();
    // Starts as no, so only an answer that sets it lets the deletion go on.
    unsigned char ok = 0;
    gnInquiry(mkInquiry, question, &ok);
    return ok != 0;
}

}  // namespace

void mpiMenuWishes(bool on[kMpMenuItemCount]) {
    for (int item = 0; item < kMpMenuItemCount; ++item) on[item] = false;
    // Item 5 is wished for in every state, even without a grid or simulation.
    on[5] = true;
    if (modflowPresent && mpModelDefined) {
        for (int item : {0, 1, 2, 3, 7, 10, 11, 12, 17}) on[item] = true;
        // The check is offered only while no model checker is open, of whichever kind.
        on[4] = modelCheckerKind == mckNone;
        GridCell** cells = nullptr;
        GridNode** nodes = nullptr;
        // Both arrays belong to this function after the call and are freed below, though only the
        // cells are looked at.
        const int count = seGetSelectedGridCells(&cells, &nodes);
        if (count > 0) {
            on[8] = true;
            // Generating particles needs a selection and is ruled out while the endpoint file
            // supplies them; missing particle options do not rule it out.
            on[18] = !(mpParticleOptions && mpParticleOptions->useEndpointFile);
            on[14] = selectedCellHasPointCondition(cells, count);
        }
        std::free(cells);
        std::free(nodes);
        // One of the two packages being on is enough.
        on[15] = packageOn(mfIunitSlots.rch1) || packageOn(mfIunitSlots.evt1);
        on[19] = mpHasSelectedStartingParticle() && mpGeneralOptions && mpGeneralOptions->trackBackward == 0;
        return;
    }
    // Without a simulation only items 0 and 1 can be enabled besides item 5, and they need a grid
    // with cells, of type 1 and in MODFLOW's orientation.
    const bool creatable =
        modflowPresent && gd3DGrid.cells && gd3DGrid.type == 1 && mpGridHasModflowOrientation();
    on[0] = on[1] = creatable;
}

void mpUpdateMenu() {
    bool on[kMpMenuItemCount];
    mpiMenuWishes(on);
    for (int item = 0; item < kMpMenuItemCount; ++item) {
        // These are the separators, which have no state to set.
        if (item == 6 || item == 9 || item == 13 || item == 16) continue;
        const bool enable = on[item] && gsCommandBuilt(kMenuIndex3DGrid, kMpMenuPopup, item);
        // The toolkit is called only for an item whose state differs from the one wanted.
        if (enable != gsMenuItemEnabled(kMpMenuPopup, item)) gsEnableMenuItem(kMpMenuPopup, item, enable);
    }
}

void gsiDoModpathMenu(int item) {
    // Tested again here, so a command that arrives without passing through the greyed menu is
    // refused as well.
    if (!gsCommandBuilt(kMenuIndex3DGrid, kMpMenuPopup, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0:
            if (mpModelDefined) {
                // Refusing leaves before anything is touched.
                if (!confirmDelete("Delete all current MODPATH data?", false)) return;
                mpDeleteModel();
            }
            gnCloseModelCheckerOf({mckModpath});
            // A failed initialization ends the command before the simulation is flagged as
            // defined.
            if (!mpInitializeModel()) return;
            mpModelDefined = 1;
            gnForgetSavedModel(gsmModpath);
            gsRedrawGraphicsWindow(0);
            break;
        case 1:
            // The question is asked only when a simulation exists, but the deletion below runs
            // either way, so reading starts from cleared data.
            if (mpModelDefined && !confirmDelete("This will delete all current MODPATH data.", true)) return;
            gnCloseModelCheckerOf({mckModpath});
            mpDeleteModel();
            mpReadModel();
            mpCloseExternalUnitFiles();
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
            break;
        case 2: mpWriteModel(); break;
        case 4: gnCheckSimulation(mckModpath); break;
        case 5: gnRunModelProgram(1); break;
        case 3:
            if (!confirmDelete("Delete all current MODPATH data?", false)) return;
            gnCloseModelCheckerOf({mckModpath});
            mpDeleteModel();
            mpModelDefined = 0;
            // Emptied so that the name does not carry over to the next simulation.
            mpResponseFileName[0] = '\0';
            gnForgetSavedModel(gsmModpath);
            gsRedrawGraphicsWindow(0);
            break;
        case 7: mpDisplayOptionsDialog(); break;
        case 8: {
            // Starts as cancelled, so the scene is redrawn only when the dialog reports otherwise.
            BYTE cancelled = 1;
            mpCellAttributesDialog(&cancelled);
            if (!cancelled) gsRedrawGraphicsWindow(0);
            break;
        }
        case 10: mpGeneralOptionsDialog(); break;
        case 11: mpLayerDataDialog(); break;
        case 12: mpOutputOptionsDialog(); break;
        case 14: mpIfaceDialog(); break;
        case 15: mpItopDialog(); break;
        case 17: mpParticleOptionsDialog(); break;
        case 18: mpGenerateStartingPoints(); break;
        case 19:
            // Repeats the menu's forward-tracking condition; the selected particle that the menu
            // also asks for is not tested here.
            if (mpGeneralOptions && mpGeneralOptions->trackBackward == 0) mpReleaseTimesDialog();
            break;
        default: gsCommandNotBuilt(); break;
    }
}
