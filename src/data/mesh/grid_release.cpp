// Release of the node storage of the 2D and 3D grid headers, their contour
// labels, and the volume of a 3D grid cell.
#include <cmath>
#include <cstdlib>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh_internal.h"

void noFreeGridNodes(GridHeader* grid, int nodeCount) {
    if (grid->nodes) {
        for (int i = 0; i < nodeCount; ++i)
            if (grid->nodes[i]) gmFreeg(prGridNode, grid->nodes[i]);
        std::free(grid->nodes);
        grid->nodes = nullptr;
    }
    grid->elevationStale = 0;
    grid->hasDataSets = 0;
    fnDeleteAllFunctions(&grid->scalarDataSets);
    fnDeleteAllFunctions(&grid->vectorDataSets);
    if (grid == &gd2DGrid && grid->nodeElevations) {
        std::free(grid->nodeElevations);
        grid->nodeElevations = nullptr;
    }
}

void elInitGridContourLabels(GridHeader* grid) {
    grid->contourLabels = nullptr;
    grid->contourLabelsFlag = 0;
}

double elGet3DGridCellVolume(int cellId) {
    const GridHeader& grid = gd3DGrid;
    const int cells = grid.countX * grid.countY * grid.countZ;
    if (!grid.cells || cellId < 1 || cellId > cells || !grid.cells[cellId - 1]) return 0.0;
    const GridCell* cell = grid.cells[cellId - 1];
    const int i = cell->i, j = cell->j, k = cell->k;
    double o[3], a[3], b[3], c[3];
    gdGet3DGridNodeXYZFromIJK(&o[0], &o[1], &o[2], i, j, k);
    gdGet3DGridNodeXYZFromIJK(&a[0], &a[1], &a[2], i + 1, j, k);
    gdGet3DGridNodeXYZFromIJK(&b[0], &b[1], &b[2], i, j + 1, k);
    gdGet3DGridNodeXYZFromIJK(&c[0], &c[1], &c[2], i, j, k + 1);
    // The cell is a box in the grid's frame: the product of its three edge
    // lengths, whatever the grid's rotation.
    auto length = [&o](const double* p) { return std::hypot(p[0] - o[0], p[1] - o[1], p[2] - o[2]); };
    return length(a) * length(b) * length(c);
}
