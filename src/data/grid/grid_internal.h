// Helpers shared by the grid's source files: axes named by codes, positions
// along world axes and the record arrays.
#pragma once

#include <cstdlib>

#include "data/grid/grid.h"

// The world places of the 3D grid's nodes (i, j, k) and (i+1, j+1, k+1),
// the corners of cell (i, j, k), as gdGet3DGridNodeXYZFromIJK gives each.
void gdiGet3DGridCellCornersXYZ(int i, int j, int k, double low[3], double high[3]);

namespace gdi {

// A point of the grid's frame in the world, through the rotation last
// refreshed (fdComputeGridToWorldMatrix): the rotation turns x and y only,
// so the matrix's other terms, all zero, are left out of the sums.
inline void turnToWorld(const GridHeader& g, double gx, double gy, double gz, double* x, double* y, double* z) {
    *x = g.gridToWorld[0][0] * gx + g.gridToWorld[0][1] * gy + g.originX;
    *y = g.gridToWorld[1][0] * gx + g.gridToWorld[1][1] * gy + g.originY;
    *z = gz + g.originZ;
}

inline int axisOf(int code) { return std::abs(code); }
inline bool validAxis(int code) { return axisOf(code) >= 1 && axisOf(code) <= 3; }

// Cells along world axis 1..3; -1 for another number.
inline int countOnAxis(const GridHeader& g, int axis) {
    switch (axis) {
    case 1: return g.countX;
    case 2: return g.countY;
    case 3: return g.countZ;
    default: return -1;
    }
}
inline int countAlong(const GridHeader& g, int code) { return countOnAxis(g, axisOf(code)); }

inline double* coordsOnAxis(const GridHeader& g, int axis) {
    switch (axis) {
    case 1: return g.coordX;
    case 2: return g.coordY;
    case 3: return g.coordZ;
    default: return nullptr;
    }
}

// 0-based world position of a node or cell index along a code's axis, and back.
inline int nodePosition(int code, int index, int n) { return code > 0 ? index - 1 : n + 1 - index; }
inline int cellPosition(int code, int index, int n) { return code > 0 ? index - 1 : n - index; }
inline int nodeIndex(int code, int position, int n) { return code > 0 ? position + 1 : n + 1 - position; }
inline int cellIndex(int code, int position, int n) { return code > 0 ? position + 1 : n - position; }

// The axis (1..3) that the 2D grid does not span; 0 when its codes do not
// name two different axes.
inline int outOfPlaneAxis(const GridHeader& g) {
    const int a = axisOf(g.codeI), b = axisOf(g.codeJ);
    if (a < 1 || a > 3 || b < 1 || b > 3 || a == b) return 0;
    return 6 - a - b;
}

// ni, nj, nk of a grid (nk 1 for the 2D grid); false when the codes do not
// name different axes.
inline bool dims(const GridHeader& g, bool is3D, int* ni, int* nj, int* nk) {
    if (!validAxis(g.codeI) || !validAxis(g.codeJ) || axisOf(g.codeI) == axisOf(g.codeJ)) return false;
    *ni = countAlong(g, g.codeI);
    *nj = countAlong(g, g.codeJ);
    *nk = 1;
    if (is3D) {
        if (!validAxis(g.codeK) || axisOf(g.codeK) == axisOf(g.codeI) || axisOf(g.codeK) == axisOf(g.codeJ))
            return false;
        *nk = countAlong(g, g.codeK);
    }
    return true;
}

inline GridHeader& header(bool is3D) { return is3D ? gd3DGrid : gd2DGrid; }

inline int nodeId(bool is3D, int i, int j, int k) {
    const GridHeader& g = header(is3D);
    return is3D ? gdGet3DGridNodeId(i, j, k, g.codeI, g.codeJ, g.codeK) : gdGet2DGridNodeId(i, j, g.codeI, g.codeJ);
}
inline int cellId(bool is3D, int i, int j, int k) {
    const GridHeader& g = header(is3D);
    return is3D ? gdGet3DGridCellId(i, j, k, g.codeI, g.codeJ, g.codeK) : gdGet2DGridCellId(i, j, g.codeI, g.codeJ);
}

// The record at indices, or null when they lie outside the grid.
inline GridNode* nodeAt(bool is3D, int i, int j, int k) {
    const GridHeader& g = header(is3D);
    int ni, nj, nk;
    if (!g.nodes || !dims(g, is3D, &ni, &nj, &nk)) return nullptr;
    if (i < 1 || i > ni + 1 || j < 1 || j > nj + 1) return nullptr;
    if (is3D ? (k < 1 || k > nk + 1) : k != 1) return nullptr;
    return g.nodes[nodeId(is3D, i, j, k) - 1];
}
inline GridCell* cellAt(bool is3D, int i, int j, int k) {
    const GridHeader& g = header(is3D);
    int ni, nj, nk;
    if (!g.cells || !dims(g, is3D, &ni, &nj, &nk)) return nullptr;
    if (i < 1 || i > ni || j < 1 || j > nj || k < 1 || k > nk) return nullptr;
    return g.cells[cellId(is3D, i, j, k) - 1];
}

}  // namespace gdi
