// Model values on the cells of the 3D grid for the tests: every cell gets
// MODFLOW, MT3D (one species) and MODPATH values, all zero, which the cell
// frees with itself.
#pragma once

#include <cstdlib>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"

inline void giveCellsModelValues() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    for (int n = 0; gd3DGrid.cells && n < ni * nj * nk; ++n) {
        GridCell* cell = gd3DGrid.cells[n];
        if (!cell || cell->modelData) continue;
        auto* holder = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
        holder->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
        holder->transportValues = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
        holder->transportValues->startingConcentrations = static_cast<double*>(std::calloc(1, sizeof(double)));
        holder->particleValues = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
        cell->modelData = holder;
    }
}
