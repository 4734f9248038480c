/*
 * Sets or clears the active flag of the selected records of one grid and takes those records out
 * of the selection. The four public functions hand a grid and a flag to changeSelected, which
 * walks the cell or node array by the grid's type. A 3D cell passes the flag on to its model
 * words, while a node passes it on to the cells around it. Drawing is flushed and the data ranges
 * are taken again once, after the whole pass.
 */
#include "ui/select/selection/grid_cell_activation.h"

#include "data/datasets/values.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/models/modflow/modflow_values.h"
#include "ui/select/marks/markers.h"
#include "toolkit/drawing/draw.h"

namespace {

// The model flag words follow the cell, so that a model written afterwards
// agrees with the grid.
void setModelFlags(GridCell* cell, int active) {
    CellModelData* data = cell->modelData;
    // A cell may have no model data, or just one of the two value blocks, so each pointer is
    // tested by itself.
    if (!data) return;
    if (data->modflowValues) data->modflowValues->ibound = active;
    if (data->transportValues) data->transportValues->icbund = active;
}

// The ranges (and, for a cell-centred 2D grid, the cell gradients) are
// taken again over the records now active.
void refreshRanges(GridHeader& grid, int module) {
    fnUpdateGridScalarRange(nullptr, module, nullptr, nullptr);
    if (grid.vectorDataSets.active) fnUpdateGridVectorRange(nullptr, module);
    if (module == 7 && grid.type == 1) gdCalc2DGridCellContourInfo(nullptr);
}

// The record leaves the selection, so its square goes from the scene.
void eraseSquare(bool is3D, int id) {
    if (is3D)
        seErase3DGridCellMarker(id);
    else
        seErase2DGridCellMarker(id);
}

void changeSelected(bool is3D, int active) {
    GridHeader& grid = is3D ? gd3DGrid : gd2DGrid;
    int ni = 0, nj = 0, nk = 1;
    if (is3D) {
        gdGet3DGridDimensions(&ni, &nj, &nk);
    } else if (gdGet2DGridDimensions(&ni, &nj) <= 0) {
        return;
    }
    if (ni <= 0 || nj <= 0 || nk <= 0) return;
    const bool cellCentred = grid.type == 1;
    if (cellCentred) {
        if (!grid.cells) return;
        // The cast comes first so that the product is formed in 64 bits; three int factors of a
        // large grid could overflow before being widened.
        const long long count = static_cast<long long>(ni) * nj * nk;
        for (long long c = 0; c < count; ++c) {
            GridCell* cell = grid.cells[c];
            // A selected record that is hidden is passed over, so it keeps both its flag and its
            // place in the selection.
            if (!cell || !cell->selected || !cell->shown) continue;
            cell->active = static_cast<std::uint8_t>(active);
            cell->selected = 0;
            eraseSquare(is3D, static_cast<int>(c + 1));
            if (is3D) setModelFlags(cell, active);
        }
    } else {
        if (!grid.nodes) return;
        // Nodes outnumber cells by one along each axis: 2 by 3 cells have 3 * 4 = 12 nodes, and
        // the same cells in one 3D layer have 24.
        const long long count = static_cast<long long>(ni + 1) * (nj + 1) * (is3D ? nk + 1 : 1);
        for (long long n = 0; n < count; ++n) {
            GridNode* node = grid.nodes[n];
            if (!node || !node->selected || !node->shown) continue;
            node->active = static_cast<std::uint8_t>(active);
            node->selected = 0;
            const int id = static_cast<int>(n + 1);
            eraseSquare(is3D, id);
            if (active) {
                if (is3D)
                    gdActivate3DGridNodeCells(id);
                else
                    gdActivate2DGridNodeCells(id);
            } else if (is3D) {
                gdInactivate3DGridNodeCells(id);
                gdInactivate3DGridOrphanNodes(id);
            } else {
                gdInactivate2DGridNodeCells(id);
                gdInactivate2DGridOrphanNodes(id);
            }
        }
    }
    drFlush();
    refreshRanges(grid, is3D ? 10 : 7);
}

}  // namespace

void seActivateSelected2DGridCells() { changeSelected(false, 1); }
void seInactivateSelected2DGridCells() { changeSelected(false, 0); }
void seActivateSelected3DGridCells() { changeSelected(true, 1); }
void seInactivateSelected3DGridCells() { changeSelected(true, 0); }
