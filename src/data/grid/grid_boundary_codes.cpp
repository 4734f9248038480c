// Where on a grid's outline a node lies, told in world directions whatever
// the grid's axis codes, for the checks of the node drag.
#include "data/grid/grid.h"
#include "data/grid/grid_internal.h"

using namespace gdi;

namespace {

// Ends of the world axes reached by a node: -1 at the minimum, 1 at the
// maximum, 0 inside (index x, y, z).
struct Ends {
    int at[3] = {0, 0, 0};
    bool min(int axis) const { return at[axis - 1] < 0; }
    bool max(int axis) const { return at[axis - 1] > 0; }
    bool end(int axis) const { return at[axis - 1] != 0; }
};

int endOf(int index, int n) { return index == 1 ? -1 : index == n + 1 ? 1 : 0; }

// The plane of the 2D grid (3 xy, 4 xz, 5 yz) and its fixed codes.
int plane2D(int* fixedI, int* fixedJ) {
    const int sum = axisOf(gd2DGrid.codeI) + axisOf(gd2DGrid.codeJ);
    switch (sum) {
    case 3: *fixedI = 2, *fixedJ = 1; break;
    case 4: *fixedI = 3, *fixedJ = 1; break;
    case 5: *fixedI = 2, *fixedJ = 3; break;
    default: return 0;
    }
    return sum;
}

bool ends2D(const GridNode* node, Ends* e, int* plane) {
    int fi = 1, fj = 1;
    *plane = plane2D(&fi, &fj);
    if (!*plane || !node) return false;
    if (!geInitialize2DGridXYZArrays(fi, fj)) return false;
    int i, j;
    geGetRenumbered2DGridNodeIndices(node->i, node->j, &i, &j, gd2DGrid.codeI, gd2DGrid.codeJ);
    geFree2DGridXYZArrays();
    e->at[fi - 1] = endOf(i, countOnAxis(gd2DGrid, fi));
    e->at[fj - 1] = endOf(j, countOnAxis(gd2DGrid, fj));
    return true;
}

bool ends3D(const GridNode* node, Ends* e) {
    const GridHeader& g = gd3DGrid;
    if (!node || !geInitialize3DGridXYZArrays(2, 1, 3)) return false;
    int i, j, k;
    geGetRenumbered3DGridNodeIndices(node->i, node->j, node->k, &i, &j, &k, g.codeI, g.codeJ, g.codeK);
    geFree3DGridXYZArrays();
    e->at[1] = endOf(i, g.countY);
    e->at[0] = endOf(j, g.countX);
    e->at[2] = endOf(k, g.countZ);
    return true;
}

}  // namespace

int geGet2DGridCornerNodeCode(const GridNode* node) {
    Ends e;
    int plane;
    if (!ends2D(node, &e, &plane)) return 0;
    int fi = 1, fj = 1;
    plane2D(&fi, &fj);
    if (!e.end(fi) || !e.end(fj)) return 0;
    const int base = plane == 3 ? 1 : plane == 4 ? 5 : 9;
    return base + (e.max(fi) ? 1 : 0) + (e.max(fj) ? 2 : 0);
}

int geGet2DGridBoundaryNodeSide(const GridNode* node) {
    Ends e;
    int plane;
    if (!ends2D(node, &e, &plane)) return 0;
    int fi = 1, fj = 1;
    plane2D(&fi, &fj);
    // Side codes: 1 x min, 2 x max, 3 y min, 4 y max, 5 z min, 6 z max.
    if (e.min(fi)) return 2 * fi - 1;
    if (e.max(fi)) return 2 * fi;
    if (e.min(fj)) return 2 * fj - 1;
    if (e.max(fj)) return 2 * fj;
    return 0;
}

int geGet3DGridCornerNodeCode(const GridNode* node) {
    Ends e;
    if (!ends3D(node, &e) || !e.end(1) || !e.end(2) || !e.end(3)) return 0;
    return 1 + (e.max(3) ? 1 : 0) + (e.max(2) ? 2 : 0) + (e.max(1) ? 4 : 0);
}

int geGet3DGridEdgeNodeCode(const GridNode* node) {
    Ends e;
    if (!ends3D(node, &e)) return 0;
    int code = 0;
    // Four groups; a later group's match replaces an earlier one.
    if (e.min(2)) {
        if (e.min(3)) code = 5;
        else if (e.max(3)) code = 6;
        else if (e.min(1)) code = 9;
        else if (e.max(1)) code = 11;
    }
    if (e.max(2)) {
        if (e.min(3)) code = 7;
        else if (e.max(3)) code = 8;
        else if (e.min(1)) code = 10;
        else if (e.max(1)) code = 12;
    }
    if (e.min(1)) {
        if (e.min(3)) code = 1;
        else if (e.max(3)) code = 2;
    }
    if (e.max(1)) {
        if (e.min(3)) code = 3;
        else if (e.max(3)) code = 4;
    }
    return code;
}

int geGet3DGridFaceNodeSide(const GridNode* node) {
    Ends e;
    if (!ends3D(node, &e)) return 0;
    if (e.min(2)) return 3;
    if (e.max(2)) return 4;
    if (e.min(1)) return 1;
    if (e.max(1)) return 2;
    if (e.min(3)) return 5;
    if (e.max(3)) return 6;
    return 0;
}
