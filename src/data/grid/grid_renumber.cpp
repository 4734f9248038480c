// Renumbering a grid under new axis codes: every record keeps its place in
// the world and takes the indices and id that the new codes give it.
#include <cstdlib>

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_internal.h"
#include "foundation/messages.h"

using namespace gdi;

namespace {

void dropAllDataSets(GridHeader& g) {
    fnDeleteAllFunctions(&g.scalarDataSets);
    fnDeleteAllFunctions(&g.vectorDataSets);
}

void rebuildElevations(GridHeader& g, int kind) {
    noBuildGridNodeElevationFunction(&g, kind);
    g.elevationStale = 0;
}

// Both new arrays before any record changes, so that a lack of memory
// leaves the grid as it was.
bool allocateArrays(const char* name, std::size_t nodes, std::size_t cells, GridNode*** newNodes,
                    GridCell*** newCells) {
    *newNodes = static_cast<GridNode**>(std::calloc(nodes ? nodes : 1, sizeof(GridNode*)));
    *newCells = static_cast<GridCell**>(std::calloc(cells ? cells : 1, sizeof(GridCell*)));
    // Both requests are for at least one element, so a null means a lack of memory and not an
    // empty grid.
    if (*newNodes && *newCells) return true;
    // One of the two may have succeeded; free accepts the null of the other.
    std::free(*newNodes);
    std::free(*newCells);
    gnOutOfMemory(name);
    return false;
}

}  // namespace

// Sorts the existing node and cell records into new pointer arrays. The records are changed in
// place and not copied, so pointers to them stay good, while ids and indices noted earlier do not.
void geRenumber3DGrid(int newI, int newJ, int newK, int oldI, int oldJ, int oldK) {
    GridHeader& g = gd3DGrid;
    if (!g.cells || !g.nodes) return;
    int ni, nj, nk;
    if (!dims(g, true, &ni, &nj, &nk)) return;
    // After this succeeds, each way out has to call geFree3DGridXYZArrays.
    if (!geInitialize3DGridXYZArrays(newI, newJ, newK)) return;
    // Reordering the axes leaves these products unchanged, so counts taken under the old codes
    // size the new arrays: 2 x 3 x 4 cells make 24 cells and 60 nodes in whatever order. The cast
    // comes first so that the multiplication is not done in int.
    const std::size_t nodeCount = static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1);
    const std::size_t cellCount = static_cast<std::size_t>(ni) * nj * nk;
    GridNode** nodes;
    GridCell** cells;
    if (!allocateArrays("geRenumber3DGrid", nodeCount, cellCount, &nodes, &cells)) {
        geFree3DGridXYZArrays();
        return;
    }
    dropAllDataSets(g);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        GridNode* node = g.nodes[n];
        int i, j, k;
        // Must read the old indices before the lines below overwrite them.
        geGetRenumbered3DGridNodeIndices(node->i, node->j, node->k, &i, &j, &k, oldI, oldJ, oldK);
        node->i = static_cast<std::int16_t>(i);
        node->j = static_cast<std::int16_t>(j);
        node->k = static_cast<std::int16_t>(k);
        node->id = gdGet3DGridNodeId(i, j, k, newI, newJ, newK);
        // Ids start at 1. The mapping has to be one to one: two nodes with the same new id would
        // leave one slot null and drop a record.
        nodes[node->id - 1] = node;
    }
    for (std::size_t c = 0; c < cellCount; ++c) {
        GridCell* cell = g.cells[c];
        int i, j, k;
        geGetRenumbered3DGridCellIndices(cell->i, cell->j, cell->k, &i, &j, &k, oldI, oldJ, oldK);
        cell->i = static_cast<std::int16_t>(i);
        cell->j = static_cast<std::int16_t>(j);
        cell->k = static_cast<std::int16_t>(k);
        cell->id = gdGet3DGridCellId(i, j, k, newI, newJ, newK);
        cells[cell->id - 1] = cell;
    }
    // Frees the pointer arrays alone; the records live on in the new ones.
    std::free(g.nodes);
    std::free(g.cells);
    g.codeI = newI;
    g.codeJ = newJ;
    g.codeK = newK;
    g.nodes = nodes;
    g.cells = cells;
    geFree3DGridXYZArrays();
    // Comes after the new codes and arrays are in g, because the elevation function is built from
    // g.
    rebuildElevations(g, 10);
    gd3DGridDisplayValid = 0;
    gd3DGridContourListsValid = 0;
}

void geRenumber2DGrid(int newI, int newJ, int oldI, int oldJ) {
    GridHeader& g = gd2DGrid;
    // Both pairs of codes must span the same plane, which the sum of their absolute values tells:
    // 1 and 2 give 3, 1 and 3 give 4, 2 and 3 give 5. The test for equal axes is still needed, as
    // 2 and 2 also give 4.
    if (std::abs(newI) + std::abs(newJ) != std::abs(oldI) + std::abs(oldJ) || !validAxis(newI) || !validAxis(newJ) ||
        axisOf(newI) == axisOf(newJ)) {
        gnMessage(mkStop, "Incompatible renumbering matrix");
        return;
    }
    if (!g.cells || !g.nodes) return;
    int ni, nj, nk;
    if (!dims(g, false, &ni, &nj, &nk)) return;
    if (!geInitialize2DGridXYZArrays(newI, newJ)) return;
    const std::size_t nodeCount = static_cast<std::size_t>(ni + 1) * (nj + 1);
    const std::size_t cellCount = static_cast<std::size_t>(ni) * nj;
    GridNode** nodes;
    GridCell** cells;
    if (!allocateArrays("geRenumber2DGrid", nodeCount, cellCount, &nodes, &cells)) {
        geFree2DGridXYZArrays();
        return;
    }
    // Nothing above this line has changed the grid's records, so the earlier returns leave its
    // data sets in place.
    dropAllDataSets(g);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        GridNode* node = g.nodes[n];
        int i, j;
        geGetRenumbered2DGridNodeIndices(node->i, node->j, &i, &j, oldI, oldJ);
        node->i = static_cast<std::int16_t>(i);
        node->j = static_cast<std::int16_t>(j);
        node->id = gdGet2DGridNodeId(i, j, newI, newJ);
        nodes[node->id - 1] = node;
    }
    for (std::size_t c = 0; c < cellCount; ++c) {
        GridCell* cell = g.cells[c];
        int i, j;
        geGetRenumbered2DGridCellIndices(cell->i, cell->j, &i, &j, oldI, oldJ);
        cell->i = static_cast<std::int16_t>(i);
        cell->j = static_cast<std::int16_t>(j);
        cell->id = gdGet2DGridCellId(i, j, newI, newJ);
        cells[cell->id - 1] = cell;
    }
    std::free(g.nodes);
    std::free(g.cells);
    g.codeI = newI;
    g.codeJ = newJ;
    g.nodes = nodes;
    g.cells = cells;
    geFree2DGridXYZArrays();
    rebuildElevations(g, 7);
    gd2DGridZoneListsValid = 0;
}
