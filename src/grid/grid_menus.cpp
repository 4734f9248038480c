// The Grids popups of the 2D and 3D grid modules.
#include <cstdio>
#include <initializer_list>

#include "app/shell.h"
#include "files/new_project.h"
#include "app/shared_menus.h"
#include "grid/grid.h"
#include "grid/grid_create.h"
#include "grid/grid_hooks.h"
#include "models/model_flags.h"
#include "render/scene/scene_extents.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

void deleteGrid(bool is3D) {
    if (is3D)
        daDelete3DGrid();
    else
        daDelete2DGrid();
}

// The models of the old 3D grid go with it once the user agrees.
bool askToDropModels() {
    if (!mfModelExists && !mtModelExists) return true;
    tkBeep();
    const char* models;
    if (mpModelExists)
        models = mfModelExists && mtModelExists ? "MODFLOW, MODPATH, and MT3D" : mfModelExists ? "MODFLOW and MODPATH" : "MT3D";
    else
        models = mfModelExists && mtModelExists ? "MODFLOW and MT3D" : mfModelExists ? "MODFLOW" : "MT3D";
    char text[160];
    std::snprintf(text, sizeof text, "Defining a new grid will delete all current %s data. Delete data?", models);
    unsigned char answer = 0;
    gnInquiry(mkInquiry, text, &answer);
    if (!answer) return false;
    // The model modules reach the deleters through the same entries.
    for (void (*remove)() : {daDeleteHooks.mfDeleteModel, daDeleteHooks.mpDeleteModel, daDeleteHooks.mtDeleteModel})
        if (remove) remove();
    mfModelExists = mpModelExists = mtModelExists = 0;
    return true;
}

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
    if (is3D && !askToDropModels()) return;
    deleteGrid(is3D);
    if (fdCreateGrid(!is3D)) {
        vwFrameImage();
        tkRequestRedraw(0);
    } else {
        deleteGrid(is3D);
    }
}

}  // namespace

// The other items of the popups come with the grid editing commands; until
// then the enabling pass keeps them greyed.
void gsiDo2DGridGridsMenu(int item) {
    if (item == 0) createGrid(false);
}

void gsiDo3DGridGridsMenu(int item) {
    if (item == 0) createGrid(true);
}
