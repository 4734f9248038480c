/*
 * Finds the 3D cells on both sides of a plan edge from the indices of its end nodes, and looks up
 * a node by id.
 */
#include "data/grid/grid_node_edges.h"

#include <algorithm>
#include <cstdlib>

#include "data/grid/grid.h"

void gdGetCellsAcrossNodeEdge(const GridNode* a, const GridNode* b, const void*, const void*, GridCell** first,
                              GridCell** second) {
    *first = *second = nullptr;
    if (!a || !b || a->k != b->k) return;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Node levels run one past the cell layers: with nk = 5, an edge at level 6 takes layer 5.
    const int k = std::min<int>(a->k, nk);
    const int di = std::abs(a->i - b->i), dj = std::abs(a->j - b->j);
    if (di == 1 && dj == 0) {
        // The edge from node i = 3 to 4 at j = 2 lies between cells (3, 1) and (3, 2).
        const int i = std::min(a->i, b->i);
        *first = gdGet3DGridCell(i, a->j - 1, k);
        *second = gdGet3DGridCell(i, a->j, k);
    } else if (di == 0 && dj == 1) {
        const int j = std::min(a->j, b->j);
        *first = gdGet3DGridCell(a->i - 1, j, k);
        *second = gdGet3DGridCell(a->i, j, k);
    }
}

GridNode* gdGet3DGridNodeById(int id) {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    if (!gd3DGrid.nodes || id < 1 || id > nodes) return nullptr;
    return gd3DGrid.nodes[id - 1];
}
