// The Scatter Points and Interpolation popups of the 2D and 3D scatter
// modules. Items whose commands this build lacks stay greyed by the
// enabling pass (gsCommandBuilt) and say so if reached anyway.
#include "app/shared_menus.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_create_dialog.h"
#include "data/interp/scatter/scatter.h"
#include "render/scene/scene_extents.h"
#include "ui/select/selection/vertex_commands.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/mesh/build/mesh_build_commands.h"
#include "ui/interp/scatter/scatter_active.h"

namespace {

bool gridExists(bool is3D) {
    if (is3D) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        return ni > 0 && nj > 0 && nk > 0;
    }
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    return cells > 0;
}

// A grid laid round the active set's points; the models of the grid are
// left alone. The old grid goes only once the new one is asked for whole.
void boundingGrid(bool is3D) {
    if (gridExists(is3D)) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry,
                  is3D ? "Only one 3D grid can be displayed; delete existing grid?"
                       : "Only one 2D grid can be displayed; delete existing grid?",
                  &answer);
        if (!answer) return;
    }
    if (fdCreateGrid(!is3D)) {
        noBuildGridNodeElevationFunction(is3D ? &gd3DGrid : &gd2DGrid, is3D ? MODULE_3DGRID : MODULE_2DGRID);
        vwFrameImage();
    }
    tkRequestRedraw(0);
}

void scatterMenu(int item, bool is3D) {
    if (!gsCommandBuilt(currentMenuIndex, 5, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0:
            scMakeSelectedScatterSetActive();
            tkRequestRedraw(0);
            break;
        case 2: boundingGrid(is3D); break;
        case 4:
            seActivateSelectedVertices();
            tkRequestRedraw(0);
            break;
        case 5:
            seInactivateSelectedVertices();
            tkRequestRedraw(0);
            break;
        case 7: seFindScatterPointById(); break;
        case 9:
            if (is3D)
                bmScatterToMeshNodesCommand(true);
            else
                bmScatterToTinCommand();
            break;
        case 10:
            if (!is3D) bmScatterToMeshNodesCommand(false);
            break;
        default: break;
    }
}

}  // namespace

void gsiDo2DDataScatterMenu(int item) { scatterMenu(item, false); }
void gsiDo3DDataScatterMenu(int item) { scatterMenu(item, true); }
