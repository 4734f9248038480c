// The MODFLOW popup: reading, saving and deleting the simulation, its
// basic package set-up, the point sources and sinks of the selected cells,
// the output control, flow and solver package dialogs. Every
// item first brings the grid's elevation data set up to date when the
// elevations were edited, since the flow model's dialogs and files show and
// write them.
#include "ui/models/checker/model_runs_window.h"
#include "ui/models/modflow/ui/modflow_menu.h"

#include "ui/models/checker/checker_window.h"

#include <string>

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "ui/models/modflow/dialogs/barrier_dialogs.h"
#include "ui/models/modflow/dialogs/basic_dialogs.h"
#include "ui/models/modflow/dialogs/bc_list_dialogs.h"
#include "ui/models/modflow/dialogs/bcf_dialog.h"
#include "ui/models/modflow/dialogs/cell_attributes_dialog.h"
#include "ui/models/modflow/dialogs/cell_bc_dialog.h"
#include "ui/models/modflow/dialogs/cell_source_sink_dialogs.h"
#include "ui/models/modflow/dialogs/material_properties_dialog.h"
#include "ui/models/modflow/dialogs/output_control_dialog.h"
#include "ui/models/modflow/dialogs/recharge_et_dialogs.h"
#include "ui/models/modflow/dialogs/solver_dialogs.h"
#include "ui/models/modflow/dialogs/steady_point_dialog.h"
#include "ui/models/modflow/dialogs/stream_dialog.h"
#include "ui/models/modflow/display/display_options_dialog.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/runs/saved_model.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_data.h"
#include "render/scene/scene_extents.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Carries out the commands of the MODFLOW popup by item number. gsiDoModflowMenu first rebuilds
// the elevation data set if needed, then opens a dialog or calls one of the helpers here for
// reading, deleting, the basic package and the barrier. The helpers share the global simulation
// state: the flags for a loaded MODFLOW or MODPATH model, the iunit entries and the saved-model
// notes. Commands that change what is drawn ask for a redraw, in most cases only when their dialog
// was not cancelled.
constexpr int kModule3DGrid = 10;
constexpr int kSuperFileType = 68;

// Replacing a loaded simulation needs the user's consent first, and answer starts at 0 so that it
// counts as no unless the inquiry sets it. The question mentions MODPATH only when such a model is
// defined.
void readSimulation() {
    if (modflowPresent) {
        tkBeep();
        unsigned char answer = 0;
        gnInquiry(mkInquiry,
                  mpModelDefined ? "This will delete all current MODFLOW and MODPATH data."
                                 : "This will delete all current MODFLOW data.",
                  &answer);
        if (!answer) return;
    }
    // Checkers of both models are closed before the data they report on is replaced. This happens
    // ahead of the file dialog, so they stay closed even if the user then cancels it.
    gnCloseModelCheckerOf({mckModflow, mckModpath});
    std::string directory, name;
    ouGetStartDirectory(directory);
    if (!ouGetOpenFileName("Enter a MODFLOW Super File", directory, name, kSuperFileType, "*.mfs")) return;
    mfReadModel(name.c_str(), directory.c_str());
    // What was just read matches its files, so MODFLOW is noted as saved, while any note about a
    // saved MODPATH model no longer applies.
    gnForgetSavedModel(gsmModpath);
    gnNoteModelSaved(gsmModflow);
}

void deleteSimulation() {
    unsigned char answer = 0;
    gnInquiry(mkInquiry, mpModelDefined ? "Delete all current MODFLOW and MODPATH data?" : "Delete all current MODFLOW data?",
              &answer);
    if (!answer) return;
    // The order matters: the checkers go first, then the data of both models, then the flags and
    // notes that describe it. MODPATH is deleted along with MODFLOW, as the question announced.
    gnCloseModelCheckerOf({mckModflow, mckModpath});
    mfDeleteModel();
    mpDeleteModel();
    // The menu rules and the question in readSimulation go by this flag, so after this point the
    // popup falls back to its items for an empty state.
    modflowPresent = 0;
    mpModelDefined = 0;
    gnForgetSavedModel(gsmModflow);
    gnForgetSavedModel(gsmModpath);
    modflowSuperFileName.clear();
    tkRequestRedraw(0);
}

// A new or imported package may come with a new grid: the view is framed
// on it unless the user cancelled.
void basicPackage() {
    // Starts as cancelled, so the view is reframed only if the dialog clears the flag.
    BYTE cancelled = 1;
    mfBasicPackageDialog(&cancelled);
    if (cancelled) return;
    vwFrameImage();
    tkRequestRedraw(0);
}

// The barrier package comes into use first, when the user agrees.
void toggleBarrier() {
    const int slot = mfIunitSlots.hfb1;
    // The same test that the menu uses for its package items: a non-zero iunit entry means in use.
    const bool inUse = mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0;
    if (!inUse) {
        unsigned char answer = 0;
        gnInquiry(mkWarning,
                  "The MODFLOW Barrier Package has not been initialized.  Do you want to continue?", &answer);
        if (!answer || !mfBasic) return;
        // Marks the package as in use before mfInitializeBarrier is called. Without a basic
        // package there is no iunit array to mark, which is why the line above returns in that
        // case.
        mfBasic->iunit[slot] = 18;
    }
    // The barrier dialog opens only once the initialization has reported success.
    if (!mfInitializeBarrier()) return;
    mfBarrierDialog();
}

}  // namespace

void gsiDoModflowMenu(int item) {
    // Clearing the flag after the rebuild keeps the next command from repeating the work. With no
    // cells there is nothing to build from, and the flag stays set until a grid exists.
    if (gd3DGrid.elevationsEdited && gd3DGrid.cells) {
        noBuildGridNodeElevationFunction(&gd3DGrid, kModule3DGrid);
        gd3DGrid.elevationsEdited = 0;
    }
    // Numbers count the separators, as in mfiMenuWishes; 5 and 12 are separators and have no case
    // here.
    switch (item) {
        case 0: readSimulation(); break;
        case 1: mfWriteModel(); break;
        case 2: deleteSimulation(); break;
        case 3: gnCheckSimulation(mckModflow); break;
        case 4: gnRunModelProgram(0); break;
        case 6: mfDisplayOptionsDialog(); break;
        case 7:
            // A simulation that runs one stress period edits it alone.
            if (mfGetNumSP() == 1)
                mfSteadyCellBoundaryConditionDialog();
            else
                mfCellBoundaryConditionDialog();
            break;
        // Split on the number of stress periods in the same way as item 7: exactly one opens the
        // steady form, and any other count the general one.
        case 8:
            if (mfGetNumSP() == 1)
                mfSteadyCellSourceSinkDialog();
            else
                mfCellSourceSinkDialog();
            break;
        case 9: toggleBarrier(); break;
        case 10: {
            // Starts as not cancelled, unlike in item 15: the scene is redrawn here unless the
            // dialog sets the flag.
            BYTE cancelled = 0;
            mfCellAttributesDialog(&cancelled);
            if (!cancelled) tkRequestRedraw(0);
            break;
        }
        case 11: mfMaterialPropertiesDialog(); break;
        case 13: basicPackage(); break;
        case 14: mfOutputControlDialog(); break;
        case 15: {
            // Starts as cancelled, so a redraw follows only if the dialog clears the flag.
            BYTE cancelled = 1;
            mfBCFPackageDialog(&cancelled);
            if (!cancelled) tkRequestRedraw(0);
            break;
        }
        case 16: mfWellPackageDialog(); break;
        case 17: mfDrainPackageDialog(); break;
        case 18: mfRiverPackageDialog(); break;
        case 19: mfETPackageDialog(); break;
        case 20: mfGeneralHeadPackageDialog(); break;
        case 21: mfRechargePackageDialog(); break;
        case 22: mfSIPPackageDialog(); break;
        case 23: mfSSORPackageDialog(); break;
        case 24: mfPCG2PackageDialog(); break;
        case 25: mfHFBPackageDialog(); break;
        case 26: mfStreamPackageDialog(); break;
        case 27: mfCHDPackageDialog(); break;
        default: gsCommandNotBuilt(); break;
    }
}
