/*
 * Works out the elevation of every layer boundary of the 3D grid and writes them into the grid as
 * heights above the lowest one. The boundaries are computed from the top down, each from the one
 * above it, but stored from the bottom up. Thicknesses come either from the layer data or from
 * averages over the cells' flow values. All checks come before the first write to the grid, and
 * the display flags are cleared after the last.
 */
#include "data/models/modpath/display/layer_resize.h"

#include <algorithm>
#include <vector>

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modpath/modpath_layer_data.h"

namespace {

const ModflowCellValues* flowValues(int i, int j, int k) {
    const GridCell* c = gdGet3DGridCell(i, j, k);
    return c && c->modelData ? c->modelData->modflowValues : nullptr;
}

}  // namespace

double mpiGetLayerMeanValue(int k) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The mean top (k = 0) is read from the cells of layer 1, so both 0 and 1 visit the same
    // cells.
    const int layer = std::max(k, 1);
    if (!gd3DGrid.cells || layer > nk) return 0.0;
    double sum = 0.0;
    long count = 0;
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            const ModflowCellValues* v = flowValues(i, j, layer);
            if (!v) continue;
            if (k == 0) {
                sum += v->top;
                ++count;
            } else if (v->top - v->bot >= 0.0) {
                sum += v->top - v->bot;
                ++count;
            }
        }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

bool mpiResizeLayersForDisplay() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    GridHeader& g = gd3DGrid;
    if (!g.cells || !g.coordZ || !mpLayerData || nk < 1 || g.countZ != nk) return false;
    const ModpathLayerData& l = *mpLayerData;
    // A layer the thickness list does not reach is taken as flat.
    auto aquifer = [&l](int layer) {
        return layer >= 0 && layer < static_cast<int>(l.aquiferThickness.size()) ? l.aquiferThickness[layer] : 0.0;
    };
    // z[0] is the bottom boundary, z[nk] the top; layer r (from 1) lies
    // between z[nk - r + 1] and z[nk - r].
    std::vector<double> z(static_cast<std::size_t>(nk) + 1, 0.0);
    // For igrid 1 with two layers, bottomElevation 50 and thicknesses 10 and 20, z[2] = 60, z[1] =
    // 50 and z[0] = 30. The grid then gets originZ 30, coordZ 0, 20, 30 and lengthZ 30. z[i + 1]
    // must already be set when z[i] is computed, hence the walk from the top.
    for (int r = 0; r <= nk; ++r) {
        const int i = nk - r;
        if (l.igrid == 1) {
            if (r == 0)
                z[i] = l.bottomElevation + aquifer(0);
            else if (r == 1)
                z[i] = l.bottomElevation;
            else
                z[i] = z[i + 1] - aquifer(r - 1);
        } else {
            z[i] = r == 0 ? mpiGetLayerMeanValue(0) : z[i + 1] - mpiGetLayerMeanValue(r);
        }
    }
    g.originZ = z[0];
    for (int i = 0; i <= nk; ++i) g.coordZ[i] = z[i] - z[0];
    g.lengthZ = g.coordZ[nk];
    gd3DGridDisplayValid = 0;
    gdShellCurrent = 0;
    gd3DGridContourListsValid = 0;
    layerContoursValid = 0;
    return true;
}
