#include "data/datasets/datum_active.h"

#include "data/grid/grid.h"

namespace {

// Cell flags around node (i, j, k) of a grid of ni x nj x nk cells (nk 0
// for the 2D grid); node ids run j fastest, then i, then k, as cell ids do.
std::uint8_t gniAnyCellAround(int index, const std::uint8_t* flags, int ni, int nj, int nk) {
    if (ni <= 0 || nj <= 0 || index < 0) return 0;
    const int perLayer = (ni + 1) * (nj + 1);
    const int k = nk > 0 ? index / perLayer + 1 : 1;
    const int inLayer = index % perLayer;
    const int i = inLayer / (nj + 1) + 1, j = inLayer % (nj + 1) + 1;
    if (nk > 0 && k > nk + 1) return 0;
    if (nk <= 0 && index >= perLayer) return 0;
    const int kFrom = nk > 0 ? k - 1 : 1, kTo = nk > 0 ? k : 1;
    for (int ck = kFrom; ck <= kTo; ++ck) {
        if (nk > 0 && (ck < 1 || ck > nk)) continue;
        for (int ci = i - 1; ci <= i; ++ci) {
            if (ci < 1 || ci > ni) continue;
            for (int cj = j - 1; cj <= j; ++cj) {
                if (cj < 1 || cj > nj) continue;
                const int cell = ((ck - 1) * ni + (ci - 1)) * nj + cj;
                if (flags[cell - 1]) return 1;
            }
        }
    }
    return 0;
}

// With the grid's node records, the cells around the node come from the
// grid itself, which knows how the axis codes number them.
std::uint8_t gniAnyCellAroundNode(bool is3D, int index, const std::uint8_t* flags) {
    int cells = 0, nodes = 0;
    if (is3D)
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    else
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (index < 0 || index >= nodes || !(is3D ? gd3DGrid : gd2DGrid).nodes[index]) return 0;
    int ids[8];
    const int n = is3D ? gdGet3DGridNodeCells(index + 1, ids) : gdGet2DGridNodeCells(index + 1, ids);
    for (int c = 0; c < n; ++c)
        if (ids[c] >= 1 && ids[c] <= cells && flags[ids[c] - 1]) return 1;
    return 0;
}

}  // namespace

std::uint8_t gnIsDatumActive(int index, const std::uint8_t* flags, int module) {
    switch (module) {
        case 3:   // TIN
        case 4:   // borehole
        case 8:   // 2D scatter
        case 11:  // 3D scatter
            return flags[index] ? 1 : 0;
        case 6:  // meshes carry no activity
        case 9:
            return 1;
        case 7: {
            if (gd2DGrid.type == 1) return flags[index] ? 1 : 0;
            if (gd2DGrid.nodes) return gniAnyCellAroundNode(false, index, flags);
            int ni = 0, nj = 0;
            gdGet2DGridDimensions(&ni, &nj);
            return gniAnyCellAround(index, flags, ni, nj, 0);
        }
        case 10: {
            if (gd3DGrid.type == 1) return flags[index] ? 1 : 0;
            if (gd3DGrid.nodes) return gniAnyCellAroundNode(true, index, flags);
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            return gniAnyCellAround(index, flags, ni, nj, nk);
        }
        default:
            return 0;
    }
}
