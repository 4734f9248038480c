// Enabling of the Scatter Points (popup 5) and Interpolation (popup 6)
// items of the scatter modules from the sets, the selection and the
// objects that can receive interpolated values.
#include "ui/common/shell_services.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_connect.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "ui/select/selection/tin_selection.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/interp/scatter/scatter_active.h"

namespace {

void setItem(int popup, int item, bool want) {
    const bool enable = want && gsCommandBuilt(currentMenuIndex, popup, item);
    if (enable != gsMenuItemEnabled(popup, item)) gsEnableMenuItem(popup, item, enable);
}

bool meshHasNodes(bool is3D) {
    const NodeList& nodes = is3D ? me3DMesh.nodes : me2DMesh.nodes;
    return nodes.count > 0;
}

}  // namespace

void scUpdateScatterMenuItems() {
    const bool is2D = currentModule == MODULE_2DSCAT;
    const ScatterSetList& list = *scCurrentList();
    const bool sets = list.first != nullptr;
    // The count of selected sets stops at two: only "exactly one" matters.
    int selected = 0;
    for (const ScatterSet* s = list.first; s && selected < 2; s = s->next)
        if (s->selected) ++selected;
    setItem(5, 0, sets && selected == 1);
    setItem(5, 2, sets);
    // The point selection tools fill the vertex selection.
    const bool pointsSelected = sets && seSelectedVertexList.first != nullptr;
    setItem(5, 4, pointsSelected);
    setItem(5, 5, pointsSelected);
    setItem(5, 7, sets);
    setItem(5, 9, sets);
    if (is2D) setItem(5, 10, sets);
    setItem(6, 0, sets);
    setItem(6, 2, sets);
    const bool data = sets && list.active && list.active->vertices.scalarDataSets.count > 0;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    setItem(6, 4, data && tnActiveTin && tnActiveTin->vertices.count > 0);
    setItem(6, 5, data && meshHasNodes(false));
    setItem(6, 6, data && cells > 0);
    setItem(6, 7, data && meshHasNodes(true));
    setItem(6, 8, data && ni > 0 && nj > 0 && nk > 0);
    setItem(6, 10, data);
}
