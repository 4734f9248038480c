// The module, tool and 3D grid selections of the checkers' go-to.
#include "ui/models/checker/checker_goto.h"

#include "data/common/module_codes.h"
#include "data/grid/grid.h"
#include "ui/common/module_state.h"
#include "ui/select/selection/grid_selection.h"

namespace {

constexpr int kSelectCellsTool = 42;
constexpr int kSelectLayerTool = 46;

}  // namespace

// The tool is compared only after the module switch, so the test sees whatever tool that switch
// left current.
void gnGoToModuleTool(int module, int tool) {
    if (currentModule != module) gsHandleToolPaletteButton(module);
    if (currentTool != tool) gsMakeToolCurrent(tool);
}

bool gnGoTo3DGridCell(int cellId) {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // Ids count from 1, so 0 and cells + 1 are both refused, before module or tool is touched.
    if (!gd3DGrid.cells || cellId < 1 || cellId > cells) return false;
    gnGoToModuleTool(MODULE_3DGRID, kSelectCellsTool);
    seSelect3DGridCellByIndex(cellId, 0);
    return true;
}

bool gnGoTo3DGridLayer(int layer) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || layer < 1 || layer > nk) return false;
    gnGoToModuleTool(MODULE_3DGRID, kSelectLayerTool);
    // With ni = 3 and nj = 2, six positions are visited, (1,1), (2,1), (3,1), then (1,2) onward. A
    // position without a cell is skipped, and the layer still counts as selected.
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i)
            if (const GridCell* cell = gdGet3DGridCell(i, j, layer)) seSelect3DGridCellByIndex(cell->id, 0);
    return true;
}
