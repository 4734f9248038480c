// The Grids popups of the 2D and 3D grid modules.
#include <cstdio>
#include <initializer_list>

#include "ui/common/delete_hooks.h"
#include "data/datasets/dataset.h"
#include "ui/grid/convert/grid_to_2d.h"
#include "data/grid/edit/grid_interfaces.h"
#include "ui/interp/scatter/scatter_convert.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/tin/tin_convert.h"
#include "ui/files/new_project.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/display/isosurface_data.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "ui/display/iso/iso_ui.h"
#include "ui/select/selection/grid_cell_activation.h"
#include "data/grid/ortho/ortho.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_create_dialog.h"
#include "ui/grid/grid_menus.h"
#include "ui/select/selection/grid_find_cell.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/mt3d/mt3d_data.h"
#include "render/scene/scene_extents.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/models/modpath/modpath_data.h"
#include "ui/common/module_state.h"
#include "ui/mesh/build/mesh_build_commands.h"

namespace {

void deleteGrid(bool is3D) {
    if (is3D)
        daDelete3DGrid();
    else
        daDelete2DGrid();
}

}  // namespace

// The models of the old 3D grid go with it once the user agrees; they are
// dropped only when the new grid is made (fdDropGridModels).
bool fdAskToDropGridModels() {
    // With neither flag set there is nothing to lose, so the result is true without a question,
    // the same value the user's consent gives.
    if (!modflowPresent && !mtModelExists) return true;
    tkBeep();
    const char* models;
    if (mpModelDefined)
        models = modflowPresent && mtModelExists ? "MODFLOW, MODPATH, and MT3D" : modflowPresent ? "MODFLOW and MODPATH" : "MT3D";
    else
        models = modflowPresent && mtModelExists ? "MODFLOW and MT3D" : modflowPresent ? "MODFLOW" : "MT3D";
    // The longest list, "MODFLOW, MODPATH, and MT3D", makes an 89-character text, so 160 bytes
    // leave room; a longer wording has to be checked against this size.
    char text[160];
    std::snprintf(text, sizeof text, "Defining a new grid will delete all current %s data. Delete data?", models);
    // Starts at 0 so that a question which leaves it unset counts as a refusal.
    unsigned char answer = 0;
    gnInquiry(mkInquiry, text, &answer);
    return answer != 0;
}

// Runs as the dropOld callback of fdCreateGrid, after the dialog and prompt are answered. The
// flags are cleared along with the data, because the menu code decides from them whether there are
// models to ask about or to beep for.
void fdDropGridModels() {
    mfDeleteModel();
    mpDeleteModel();
    mtDeleteModel();
    modflowPresent = mpModelDefined = mtModelExists = 0;
}

namespace {

// The old grid (and the models of a 3D one) stays until the new grid is
// asked for whole: Cancel in the dialog or the prompt keeps it.
void createGrid(bool is3D) {
    const GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    if (g.cells) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry,
                  is3D ? "Only one 3D grid can be displayed; delete existing grid?"
                       : "Only one 2D grid can be displayed; delete existing grid?",
                  &answer);
        if (!answer) return;
    }
    // Models matter only to a 3D grid. The flag is taken once, so that the question and the
    // callback below agree: the callback is passed exactly when the user was asked about the
    // models and consented.
    const bool models = is3D && (modflowPresent || mtModelExists);
    if (models && !fdAskToDropGridModels()) return;
    // The argument is want2D, the reverse of is3D. A cancelled dialog returns false, and the view
    // then keeps its framing.
    if (fdCreateGrid(!is3D, models ? fdDropGridModels : nullptr)) {
        vwFrameImage();
        tkRequestRedraw(0);
    }
}

// A grid counts as present only with cells and positive dimensions. The counts start at 0, so a
// dimension left unset reads as no grid.
bool has2DGrid() {
    int ni = 0, nj = 0;
    return gd2DGrid.cells && gdGet2DGridDimensions(&ni, &nj) > 0 && ni > 0;
}

bool has3DGrid() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return gd3DGrid.cells && ni > 0 && nj > 0 && nk > 0;
}

// Edits of the elevations not yet in their data sets are stored first.
bool needGrid(bool is3D) {
    if (!(is3D ? has3DGrid() : has2DGrid())) {
        gnMessage(mkWarning, is3D ? "There must be 3D grid data to perform this operation."
                                  : "There must be 2D grid data to perform this operation.");
        return false;
    }
    // Reached only when the grid exists, so callers that get true go on with the pending edits
    // already stored.
    gsStorePendingElevationEdits();
    return true;
}

// Elevations edited on the grid may be kept in its elevation data set.
void askToSaveEditedElevations(bool is3D) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    if (!g.elevationsEdited) return;
    // Cleared before the question, so No settles the matter too: the same edits are not asked
    // about again until something sets the flag anew.
    g.elevationsEdited = 0;
    unsigned char answer = 0;
    gnInquiryYesNo(mkInquiry,
                   is3D ? "The elevation data set for the 3D grid was edited.  Do you wish to save changes?"
                        : "Two D grid mapped plane values were edited.  Do you wish to save changes?",
                   &answer);
    if (!answer) return;
    if (is3D)
        noStore3DGridElevationsInFunction();
    else
        noStoreGridElevationsInFunction();
}

void askToDeleteGrid(bool is3D) {
    unsigned char answer = 0;
    gnInquiryYesNo(mkInquiry, is3D ? "Delete existing 3D grid data?" : "Delete existing 2D grid data?", &answer);
    if (answer) deleteGrid(is3D);
}

// Order matters: pending edits are stored by needGrid, edited elevations are offered for saving,
// and only then is the grid converted. Deletion is offered only after a conversion that succeeded,
// so a failed one leaves the source grid alone.
void gridToScatter(bool is3D) {
    if (!needGrid(is3D)) return;
    if (is3D) askToSaveEditedElevations(true);
    if (is3D ? scConvert3DGridToData() : scConvert2DGridToData()) askToDeleteGrid(is3D);
    tkRequestRedraw(0);
}

void gridToTin() {
    if (!needGrid(false)) return;
    askToSaveEditedElevations(false);
    // The new TIN is made, not a selected one edited.
    seClearAllSelections(0);
    // Type 1 grids are converted from their cells, other types from their nodes.
    const bool made = gd2DGrid.type == 1 ? tnConvertGridCellsToTin() : tnConvertGridNodesToTin();
    if (made) askToDeleteGrid(false);
    tkRequestRedraw(0);
}

// The interface tools' directions.
int toolDirection(bool is3D, int tool) {
    // Gives 0, 1 or 2 for a direction and -1 for any other tool. Tool 45 is direction 1 in 3D but
    // -1 in 2D, where tool 28 is direction 1.
    if (is3D) return tool == 44 ? 0 : tool == 45 ? 1 : tool == 46 ? 2 : -1;
    return tool == 27 ? 0 : tool == 28 ? 1 : -1;
}

// Only while an interface selection tool is current does a merge act.
void geMerge2DGridInterfaces() {
    const int direction = toolDirection(false, currentTool);
    if (direction >= 0) geiMerge2DGridInterfaces(direction);
}

void geMerge3DGridInterfaces() {
    const int direction = toolDirection(true, currentTool);
    if (direction >= 0) geiMerge3DGridInterfaces(direction);
}

void mergeSelected(bool is3D) {
    const GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    // Scalar and vector sets are counted together, and a single set raises no question: 1 + 0
    // merges at once, 1 + 1 asks first.
    if (g.scalarDataSets.count + g.vectorDataSets.count > 1) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "Merging cells (if successful) will delete all data sets.", &answer);
        if (!answer) return;
    }
    if (!is3D) {
        geMerge2DGridInterfaces();
        return;
    }
    if (modflowPresent || mtModelExists) tkBeep();
    geMerge3DGridInterfaces();
}

// Shared path for activating and inactivating 3D cells; change is the selection command to run.
// Pending elevation edits are stored before it, and what was derived from the old active cells is
// invalidated after it.
void activateSelected3D(void (*change)()) {
    gsStorePendingElevationEdits();
    change();
    // The volumes and the surfaces were taken over the cells active before.
    isInvalidateIsoSurfaceVolumes();
    orInvalidateOrthoSlice();
    // Surfaces are rebuilt at once only if they are displayed and their data is initialised;
    // otherwise the invalidation above is all that happens.
    if (grid3DDisplay.displayIsosurfaces && isoSurfaceData.initialised) isUpdateIsoSurfaces(0);
    tkRequestRedraw(0);
}

}  // namespace

// The case numbers are positions in the popup, so they must change with its layout. Positions
// without a case do nothing.
void gsiDo2DGridGridsMenu(int item) {
    switch (item) {
        case 0: createGrid(false); break;
        case 2: mergeSelected(false); break;
        case 3:
            seActivateSelected2DGridCells();
            tkRequestRedraw(0);
            break;
        case 4:
            seInactivateSelected2DGridCells();
            tkRequestRedraw(0);
            break;
        // The argument is 1 for the 2D grid and 0 for the 3D one, opposite to the is3D flags used
        // elsewhere here.
        case 6: seFindCellDialog(1); break;
        case 8: gridToScatter(false); break;
        case 9: gridToTin(); break;
        case 10: bmGridTo2DMeshCommand(); break;
        default: break;
    }
}

// Positions 0 to 8 match the 2D popup, but 9 and 10 differ: 9 makes a 3D mesh here and a TIN
// there.
void gsiDo3DGridGridsMenu(int item) {
    switch (item) {
        case 0: createGrid(true); break;
        case 2: mergeSelected(true); break;
        case 3: activateSelected3D(seActivateSelected3DGridCells); break;
        case 4: activateSelected3D(seInactivateSelected3DGridCells); break;
        case 6: seFindCellDialog(0); break;
        case 8: gridToScatter(true); break;
        case 9: bmGridTo3DMeshCommand(); break;
        case 10:
            // Redraws only when the conversion reports success, unlike the scatter and TIN
            // commands, which redraw after a failed conversion too.
            if (fdConvert3DGridTo2DGrid()) tkRequestRedraw(0);
            break;
        default: break;
    }
}
