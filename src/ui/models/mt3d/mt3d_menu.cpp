/*
 * Keeps the transport popup of the 3D grid menu bar in step with the model and carries out its
 * commands. mtiMenuWishes works out from the model, its packages, the cell selection and the open
 * checker which items make sense, and mtUpdateMenu narrows that to the commands that are built and
 * applies it. gsiDoMt3dMenu first settles pending grid elevations, tests again that the command is
 * built, and then opens the dialog or changes the model. The item numbers count the separators, so
 * all three functions must change together when the popup does.
 */
#include "ui/models/checker/model_runs_window.h"
#include "ui/models/mt3d/mt3d_menu.h"

#include "ui/common/shell_services.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "work/models/check/check_options.h"
#include "ui/models/checker/checker_window.h"
#include "data/models/model_flags.h"
#include "ui/models/mt3d/dialogs/advection_dialogs.h"
#include "ui/models/mt3d/dialogs/areal_cell_dialog.h"
#include "ui/models/mt3d/dialogs/basic_package_dialog.h"
#include "ui/models/mt3d/dialogs/chemical_reaction_dialog.h"
#include "ui/models/mt3d/dialogs/dispersion_dialog.h"
#include "ui/models/mt3d/dialogs/point_cell_dialog.h"
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "ui/models/mt3d/dialogs/save_simulation.h"
#include "ui/models/mt3d/dialogs/ssm_mixing_dialog.h"
#include "ui/models/mt3d/dialogs/transport_cell_attributes.h"
#include "ui/models/mt3d/dialogs/transport_material_properties.h"
#include "ui/models/mt3d/display/display_options_dialog.h"
#include "work/models/mt3d/files/super_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "data/models/mt3d/unit_files.h"
#include "render/scene/scene_extents.h"
#include "ui/select/selection/grid_selection.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Position of the 3D grid module's menu bar as gsCommandBuilt expects it; it is passed together
// with kMtMenuPopup and the item.
constexpr int kMenuIndex3DGrid = 7;

}  // namespace

void mtiMenuWishes(bool on[kMtMenuItemCount]) {
    // Starting from false leaves the separators 5 and 11 false, as no later line sets them.
    for (int item = 0; item < kMtMenuItemCount; ++item) on[item] = false;
    on[4] = true;
    // Without a basic package only items 0, 4 and 12 are on; returning here also keeps the package
    // flags below from being read.
    if (!mtBasic) {
        on[0] = on[12] = true;
        return;
    }
    for (int item : {0, 1, 2, 6, 10, 12}) on[item] = true;
    GridCell* cell = nullptr;
    GridNode* node = nullptr;
    if (seGetFirstSelected3DGridCell(&cell, &node)) {
        // Items 7 and 8 need both a selected cell and the source/sink package, while item 9 needs
        // the cell alone.
        on[7] = on[8] = mtTrnop.sourceSink != 0;
        on[9] = true;
    }
    on[13] = mtTrnop.advection != 0;
    on[14] = mtTrnop.dispersion != 0;
    on[15] = mtTrnop.sourceSink != 0;
    on[16] = mtTrnop.reaction != 0;
    // One checker at a time: the item stays off while a checker of whatever model is open.
    on[3] = modelCheckerKind == mckNone;
}

const char* mtiRunItemText() { return mtModelKind == 1 ? "Run RT3D..." : "Run MT3D..."; }

void mtUpdateMenu() {
    gsSetMenuItemText(kMtMenuPopup, 4, mtiRunItemText(), 'u');
    bool on[kMtMenuItemCount];
    mtiMenuWishes(on);
    for (int item = 0; item < kMtMenuItemCount; ++item) {
        if (item == 5 || item == 11) continue;
        // An item is enabled when the state wants it and the command is built, so a wish alone
        // never enables it.
        const bool enable = on[item] && gsCommandBuilt(kMenuIndex3DGrid, kMtMenuPopup, item);
        // The menu is touched only where its state differs, which spares needless updates when
        // this runs often.
        if (enable != gsMenuItemEnabled(kMtMenuPopup, item)) gsEnableMenuItem(kMtMenuPopup, item, enable);
    }
}

void gsiDoMt3dMenu(int item) {
    // The package data read and written here follow the grid's elevations,
    // so edits still pending go into the elevation data set first.
    if (gd3DGrid.elevationsEdited && gd3DGrid.cells) {
        noBuildGridNodeElevationFunction(&gd3DGrid, MODULE_3DGRID);
        // Clearing the flag keeps the next command from writing the same elevations again.
        gd3DGrid.elevationsEdited = 0;
    }
    if (!gsCommandBuilt(kMenuIndex3DGrid, kMtMenuPopup, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: {
            // The question comes only when there is a model to lose; answering No returns before
            // anything is closed or deleted.
            if (mtModelExists) {
                tkBeep();
                unsigned char ok = 0;
                gnInquiry(mkInquiry, "This will delete all current MT3D data.", &ok);
                if (!ok) return;
            }
            // The checker is closed before the model goes, as its findings are about the data
            // deleted below.
            gnCloseModelCheckerOf({mckMt3d});
            mtRenewSpeciesList();
            mtRenewParameterList();
            mtDeleteModel();
            mtOpenSuperFile();
            mtCloseExternalUnitFiles();
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
            break;
        }
        case 1: mtWriteModel(); break;
        case 2: {
            unsigned char ok = 0;
            gnInquiry(mkInquiry, "Delete all current MT3D data?", &ok);
            if (!ok) return;
            gnCloseModelCheckerOf({mckMt3d});
            mtDeleteModel();
            // The flag and the super file name are reset with the data, so a later item 0 starts
            // without asking.
            mtModelExists = 0;
            mtSuperFileName.clear();
            gsRedrawGraphicsWindow(0);
            break;
        }
        case 3: gnCheckSimulation(mckMt3d); break;
        case 4: gnRunModelProgram(2); break;
        case 6: mtMt3dDisplayOptionsDialog(); break;
        case 7: mtCellPointSourceSinkDialog(); break;
        case 8: mtiSetUpArealBCDialog(); break;
        case 9: {
            // Starts as cancelled, so a redraw is requested only if the dialog clears it.
            BYTE cancelled = 1;
            mtCellAttributesDialog(&cancelled);
            if (!cancelled) tkRequestRedraw(0);
            break;
        }
        case 10: mtMaterialPropertiesDialog(); break;
        case 12: {
            BYTE nothingChanged = 1;
            mtMt3dBasicPackageDialog(&nothingChanged);
            if (nothingChanged) return;
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
            break;
        }
        case 13: mtAdvectionPackageDialog(); break;
        case 14: mtDispersionPackageDialog(); break;
        case 15:
            // The result 0 is the one that means a redraw is needed.
            if (mtMt3dSourceSinkMixingPackageDialog() == 0) gsRedrawGraphicsWindow(0);
            break;
        case 16:
            // Kind 0 gets the MT3D reaction dialog and every other kind the RT3D one.
            if (mtModelKind == 0)
                mtMt3dChemicalReactionPackageDialog();
            else
                mtRt3dChemicalReactionPackageDialog();
            break;
        default: gsCommandNotBuilt(); break;
    }
}
