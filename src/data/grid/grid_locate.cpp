// Neighbours of grid records, the cells around a node or a face, and the
// location of world points in the grid.
#include <algorithm>
#include <cmath>

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_internal.h"
#include "data/grid/grid_locate.h"

using namespace gdi;

namespace {

// Index steps of directions 0..5: +i, -i, +j, -j, +k, -k.
void stepOf(int direction, int* di, int* dj, int* dk) {
    *di = *dj = *dk = 0;
    switch (direction) {
    case 0: *di = 1; break;
    case 1: *di = -1; break;
    case 2: *dj = 1; break;
    case 3: *dj = -1; break;
    case 4: *dk = 1; break;
    case 5: *dk = -1; break;
    default: break;
    }
}

// The point in the grid frame of the header: origin removed, x and y
// turned back by the grid's angle (skipped for an unrotated grid, the
// common case of the per-point loops).
void toFrame(GridHeader& g, double x, double y, double z, double v[3]) {
    const double dx = x - g.originX, dy = y - g.originY;
    if (g.angle == 0.0) {
        v[0] = dx;
        v[1] = dy;
    } else {
        fdComputeWorldToGridMatrix(&g);
        v[0] = g.worldToGrid[0][0] * dx + g.worldToGrid[0][1] * dy;
        v[1] = g.worldToGrid[1][0] * dx + g.worldToGrid[1][1] * dy;
    }
    v[2] = z - g.originZ;
}

// The cell position of v along an axis of n cells: the first interval
// whose upper line is at or above v, so a point on an interior line
// belongs to the lower cell. -1 outside.
int cellPositionOf(const double* X, int n, double v) {
    if (!X || n < 1 || !(v >= X[0] && v <= X[n])) return -1;
    // Most grids are evenly spaced or nearly so: the cell an even spacing
    // puts v in, or one of its neighbours, is the answer, checked against
    // the lines themselves; a binary search's dozen mispredicted branches
    // cost more than the memory access that follows a look-up. The check is
    // the search's own rule, so either way gives the same cell.
    const double span = X[n] - X[0];
    if (span > 0.0 && std::isfinite(span)) {
        int p = static_cast<int>((v - X[0]) / span * n);
        p = p < 0 ? 0 : (p >= n ? n - 1 : p);
        for (int tries = 0; tries < 3; ++tries) {
            if (X[p + 1] < v)
                ++p;
            else if (p > 0 && X[p] >= v)
                --p;
            else
                return p;
        }
    }
    return static_cast<int>(std::lower_bound(X + 1, X + n + 1, v) - (X + 1));
}

// The nearest line of v along an axis; a tie goes to the lower line. -1 outside.
int nodePositionOf(const double* X, int n, double v) {
    const int p = cellPositionOf(X, n, v);
    if (p < 0) return -1;
    return std::fabs(v - X[p]) > std::fabs(v - X[p + 1]) ? p + 1 : p;
}

// The axes a grid spans (codes in direction order) and their count.
int usedCodes(const GridHeader& g, bool is3D, int codes[3]) {
    codes[0] = g.codeI;
    codes[1] = g.codeJ;
    codes[2] = g.codeK;
    return is3D ? 3 : 2;
}

// The grid indices of 0-based world positions (node or cell rule); false
// for codes that name no axis.
bool indicesAt(bool is3D, const int p[3], bool nodes, int index[3]) {
    const GridHeader& g = header(is3D);
    int codes[3];
    const int used = usedCodes(g, is3D, codes);
    index[0] = index[1] = index[2] = 1;
    for (int d = 0; d < used; ++d) {
        if (!validAxis(codes[d])) return false;
        const int n = countAlong(g, codes[d]), q = p[axisOf(codes[d]) - 1];
        index[d] = nodes ? nodeIndex(codes[d], q, n) : cellIndex(codes[d], q, n);
    }
    return true;
}

GridNode* nodeAtPositions(bool is3D, const int p[3]) {
    int index[3];
    return indicesAt(is3D, p, true, index) ? nodeAt(is3D, index[0], index[1], index[2]) : nullptr;
}

GridCell* cellAtPositions(bool is3D, const int p[3]) {
    int index[3];
    return indicesAt(is3D, p, false, index) ? cellAt(is3D, index[0], index[1], index[2]) : nullptr;
}

// Positions of a world point along the used axes (node or cell rule);
// false when it lies outside along any of them.
bool locate(bool is3D, double x, double y, double z, bool nodes, int p[3]) {
    GridHeader& g = header(is3D);
    double v[3];
    toFrame(g, x, y, z, v);
    int codes[3];
    const int used = usedCodes(g, is3D, codes);
    p[0] = p[1] = p[2] = 0;
    for (int d = 0; d < used; ++d) {
        if (!validAxis(codes[d])) return false;
        const int a = axisOf(codes[d]);
        const int n = countOnAxis(g, a);
        const double* X = coordsOnAxis(g, a);
        p[a - 1] = nodes ? nodePositionOf(X, n, v[a - 1]) : cellPositionOf(X, n, v[a - 1]);
        if (p[a - 1] < 0) return false;
    }
    return true;
}

GridNode* nodeNeighbor(bool is3D, const GridNode* r, int direction) {
    if (!r) return nullptr;
    int di, dj, dk;
    stepOf(direction, &di, &dj, &dk);
    return nodeAt(is3D, r->i + di, r->j + dj, r->k + dk);
}

GridCell* cellNeighbor(bool is3D, const GridCell* r, int direction) {
    if (!r) return nullptr;
    int di, dj, dk;
    stepOf(direction, &di, &dj, &dk);
    return cellAt(is3D, r->i + di, r->j + dj, r->k + dk);
}

void nodeNeighbors(bool is3D, int id, int ids[6]) {
    for (int w = 0; w < 6; ++w) ids[w] = -1;
    const GridHeader& g = header(is3D);
    const GridNode* node = g.nodes[id - 1];
    int codes[3];
    const int used = usedCodes(g, is3D, codes);
    for (int d = 0; d < used; ++d) {
        if (!validAxis(codes[d])) continue;
        const int a = axisOf(codes[d]);
        for (int s = 0; s < 2; ++s) {
            // +axis steps forward along a positive code, backward along a negative one.
            const int step = (s == 0 ? 1 : -1) * (codes[d] > 0 ? 1 : -1);
            int idx[3] = {node->i, node->j, node->k};
            idx[d] += step;
            if (const GridNode* n = nodeAt(is3D, idx[0], idx[1], idx[2])) ids[2 * (a - 1) + s] = n->id;
        }
    }
}

int nodeCells(bool is3D, int id, int* ids, bool activeOnly) {
    const GridHeader& g = header(is3D);
    const GridNode* node = g.nodes[id - 1];
    static const int k2D[4][3] = {{0, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {-1, -1, 0}};
    const int count = is3D ? 8 : 4;
    int found = 0;
    for (int c = 0; c < count; ++c) {
        const int* o = is3D ? gd3DGridNodeCellSteps[c] : k2D[c];
        const GridCell* cell = cellAt(is3D, node->i + o[0], node->j + o[1], node->k + o[2]);
        if (cell && (!activeOnly || cell->active)) ids[found++] = cell->id;
    }
    return found;
}

bool displayInactive() { return grid3DDisplay.inactiveCells.display != 0; }

}  // namespace

GridNode* gdGet2DGridNeighborNode(const GridNode* node, int direction) {
    if (direction < 0 || direction > 3) return const_cast<GridNode*>(node);
    return nodeNeighbor(false, node, direction);
}
GridCell* gdGet2DGridNeighborCell(const GridCell* cell, int direction) {
    if (direction < 0 || direction > 3) return const_cast<GridCell*>(cell);
    return cellNeighbor(false, cell, direction);
}
GridNode* gdGet3DGridNeighborNode(const GridNode* node, int direction) {
    if (direction < 0 || direction > 5) return const_cast<GridNode*>(node);
    return nodeNeighbor(true, node, direction);
}
GridCell* gdGet3DGridNeighborCell(const GridCell* cell, int direction) {
    if (direction < 0 || direction > 5) return const_cast<GridCell*>(cell);
    return cellNeighbor(true, cell, direction);
}

const int gd3DGridNodeCellSteps[8][3] = {{0, 0, 0},  {0, 0, -1},  {0, -1, 0},  {0, -1, -1},
                                         {-1, 0, 0}, {-1, 0, -1}, {-1, -1, 0}, {-1, -1, -1}};

void gdGet2DGridNodeNeighbors(int id, int ids[6]) { nodeNeighbors(false, id, ids); }
void gdGet3DGridNodeNeighbors(int id, int ids[6]) { nodeNeighbors(true, id, ids); }

int gdGet2DGridNodeCells(int id, int ids[4]) { return nodeCells(false, id, ids, false); }
int gdGet2DGridNodeActiveCells(int id, int ids[4]) { return nodeCells(false, id, ids, true); }
int gdGet3DGridNodeCells(int id, int ids[8]) { return nodeCells(true, id, ids, false); }
int gdGet3DGridNodeActiveCells(int id, int ids[8]) { return nodeCells(true, id, ids, true); }

void gdGet3DGridFaceCells(const GridNode* a, const GridNode* b, const GridNode* c, const GridNode* d,
                          GridCell** lower, GridCell** upper) {
    if (!a || !b) return;
    int ci[3], cj[3], ck[3];
    int di, dj, dk;
    ci[0] = a->i, cj[0] = a->j, ck[0] = a->k;
    ci[1] = b->i, cj[1] = b->j, ck[1] = b->k;
    if (!c && !d) {
        // The vertical face one layer above the edge a-b.
        ci[2] = a->i, cj[2] = a->j, ck[2] = a->k + 1;
        di = b->i, dj = b->j, dk = b->k + 1;
    } else {
        if (!c || !d) return;
        ci[2] = c->i, cj[2] = c->j, ck[2] = c->k;
        di = d->i, dj = d->j, dk = d->k;
    }
    const int i0 = std::min({ci[0], ci[1], ci[2]}), j0 = std::min({cj[0], cj[1], cj[2]});
    const int k0 = std::min({ck[0], ck[1], ck[2]});
    if (ci[0] == ci[1] && ci[1] == ci[2] && ci[2] == di) {
        *lower = cellAt(true, ci[0] - 1, j0, k0);
        *upper = cellAt(true, ci[0], j0, k0);
    } else if (cj[0] == cj[1] && cj[1] == cj[2] && cj[2] == dj) {
        *lower = cellAt(true, i0, cj[0] - 1, k0);
        *upper = cellAt(true, i0, cj[0], k0);
    } else if (ck[0] == ck[1] && ck[1] == ck[2] && ck[2] == dk) {
        *lower = cellAt(true, i0, j0, ck[0] - 1);
        *upper = cellAt(true, i0, j0, ck[0]);
    }
}

GridNode* gdFind2DGridNodeAtIndices(int px, int py, int pz) {
    const int p[3] = {px, py, pz};
    return nodeAtPositions(false, p);
}
GridNode* gdFind3DGridNodeAtIndices(int px, int py, int pz) {
    const int p[3] = {px, py, pz};
    return nodeAtPositions(true, p);
}
GridCell* gdFind2DGridCellAtPositions(int x1, int x2, int y1, int y2, int z1, int z2) {
    const int p[3] = {std::min(x1, x2), std::min(y1, y2), std::min(z1, z2)};
    return cellAtPositions(false, p);
}
GridCell* gdFind3DGridCellAtPositions(int x1, int x2, int y1, int y2, int z1, int z2) {
    const int p[3] = {std::min(x1, x2), std::min(y1, y2), std::min(z1, z2)};
    return cellAtPositions(true, p);
}

GridNode* gdFindNearest2DGridNode(double x, double y, double z) {
    int p[3];
    return locate(false, x, y, z, true, p) ? nodeAtPositions(false, p) : nullptr;
}
GridNode* gdFindNearest3DGridNode(double x, double y, double z) {
    int p[3];
    return locate(true, x, y, z, true, p) ? nodeAtPositions(true, p) : nullptr;
}
GridCell* gdFind2DGridCellContaining(double x, double y, double z) {
    int p[3];
    return locate(false, x, y, z, false, p) ? cellAtPositions(false, p) : nullptr;
}
GridCell* gdFind3DGridCellContaining(double x, double y, double z) {
    // The per-point path of interpolation and picking: the index of each
    // direction straight from its position, and the id from the indices.
    GridHeader& g = gd3DGrid;
    if (!g.cells) return nullptr;
    double v[3];
    toFrame(g, x, y, z, v);
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    int index[3], n[3];
    int seen = 0;
    for (int d = 0; d < 3; ++d) {
        const int a = axisOf(codes[d]);
        if (a < 1 || a > 3 || (seen & (1 << a))) return nullptr;
        seen |= 1 << a;
        n[d] = countOnAxis(g, a);
        const int p = cellPositionOf(coordsOnAxis(g, a), n[d], v[a - 1]);
        if (p < 0) return nullptr;
        index[d] = cellIndex(codes[d], p, n[d]);
    }
    return g.cells[((index[2] - 1) * n[0] + (index[0] - 1)) * n[1] + index[1] - 1];
}

void gdGet3DGridCellIndicesAtPoint(int* i, int* j, int* k, double x, double y, double z) {
    *i = *j = *k = 0;
    GridHeader& g = gd3DGrid;
    double v[3];
    toFrame(g, x, y, z, v);
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    int* out[3] = {i, j, k};
    for (int d = 0; d < 3; ++d) {
        if (!validAxis(codes[d])) continue;
        const int a = axisOf(codes[d]);
        const int n = countOnAxis(g, a);
        const int p = cellPositionOf(coordsOnAxis(g, a), n, v[a - 1]);
        if (p >= 0) *out[d] = cellIndex(codes[d], p, n);
    }
}

GridCell* gdFindFirstVisible3DGridCell(const double* x, const double* y, const double* z) {
    GridHeader& g = gd3DGrid;
    if (g.angle != 0.0 && (!x || !y)) return nullptr;
    const double* given[3] = {x, y, z};
    const double origin[3] = {g.originX, g.originY, g.originZ};
    double point[3];
    int walk = 0;  // world axis 1..3 of the walk; 0 when nothing is missing
    for (int a = 0; a < 3; ++a) {
        if (given[a]) {
            point[a] = *given[a];
            continue;
        }
        const double* X = coordsOnAxis(g, a + 1);
        if (!X || countOnAxis(g, a + 1) < 1) return nullptr;
        point[a] = (X[0] + X[1]) / 2.0 + origin[a];
        if (!walk) walk = a + 1;
    }
    if (!walk) return nullptr;
    const GridCell* found = gdFind3DGridCellContaining(point[0], point[1], point[2]);
    if (!found) return nullptr;
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    int d = -1;
    for (int c = 0; c < 3; ++c)
        if (axisOf(codes[c]) == walk) d = c;
    if (d < 0) return nullptr;
    const int n = countOnAxis(g, walk);
    const bool downward = walk != 2;  // from the top and from the right, from the front in y
    for (int s = 0; s < n; ++s) {
        const int p = downward ? n - 1 - s : s;
        int idx[3] = {found->i, found->j, found->k};
        idx[d] = cellIndex(codes[d], p, n);
        const GridCell* cell = cellAt(true, idx[0], idx[1], idx[2]);
        // Visible as drawn: cells the active data set flags off count as inactive.
        if (cell && cell->shown && (gdCellShowsScalars(g, cell) || displayInactive()))
            return const_cast<GridCell*>(cell);
    }
    return nullptr;
}

bool gdIs3DGridCellExposed(int id) {
    const GridCell* cell = gd3DGrid.cells[id - 1];
    for (int d = 0; d < 6; ++d) {
        const GridCell* n = gdGet3DGridNeighborCell(cell, d);
        if (!n || !n->shown || (!gdCellShowsScalars(gd3DGrid, n) && !displayInactive())) return true;
    }
    return false;
}

bool gdIs3DGridNodeExposed(int id) {
    const GridNode* node = gd3DGrid.nodes[id - 1];
    for (int d = 0; d < 6; ++d) {
        const GridNode* n = gdGet3DGridNeighborNode(node, d);
        if (!n || !n->shown || (!n->active && !displayInactive())) return true;
    }
    return false;
}

GridCell* gdFind3DGridCellAtPlanePoint(const double* x, const double* y, const double* z) {
    const GridHeader& g = gd3DGrid;
    if (!g.cells) return nullptr;
    const double* given[3] = {x, y, z};
    const double origin[3] = {g.originX, g.originY, g.originZ};
    double point[3];
    int missing = 0;
    for (int a = 0; a < 3; ++a) {
        if (given[a]) {
            point[a] = *given[a];
            continue;
        }
        // A turned grid's first cell along x or y is not one line: only z
        // may be the missing coordinate then.
        if (g.angle != 0.0 && a != 2) return nullptr;
        const double* X = coordsOnAxis(g, a + 1);
        if (!X || countOnAxis(g, a + 1) < 1) return nullptr;
        point[a] = (X[0] + X[1]) / 2.0 + origin[a];
        ++missing;
    }
    if (missing != 1) return nullptr;
    return gdFind3DGridCellContaining(point[0], point[1], point[2]);
}
