// Sizes, bounds, centres, corner orders, faces and normals of grid cells,
// computed from the header and the grid-line arrays on demand.
#include <algorithm>
#include <cmath>

#include "data/grid/grid.h"
#include "data/grid/grid_internal.h"

using namespace gdi;

namespace {


// The offsets are 0 or 1 along I, J and K: cell (2, 3, 1) with offset (1, 0, 0) asks for node (3,
// 3, 1).
int cornerNodeId(const GridCell* cell, int di, int dj, int dk) {
    const GridHeader& g = gd3DGrid;
    return gdGet3DGridNodeId(cell->i + di, cell->j + dj, cell->k + dk, g.codeI, g.codeJ, g.codeK);
}

// The world unit vector of a code's axis, with the code's sign.
void unitOf(int code, double v[3]) {
    v[0] = v[1] = v[2] = 0.0;
    // An unused code leaves the zero vector, which callers must expect.
    if (validAxis(code)) v[axisOf(code) - 1] = code > 0 ? 1.0 : -1.0;
}

}  // namespace

void gdGet3DGridNodeLocalXYZ(double* x, double* y, double* z, int i, int j, int k) {
    const GridHeader& g = gd3DGrid;
    // An axis without a valid code or without a coordinate array keeps 0.
    double local[3] = {0.0, 0.0, 0.0};
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const int index[3] = {i, j, k};
    for (int d = 0; d < 3; ++d) {
        if (!validAxis(codes[d])) continue;
        const int n = countAlong(g, codes[d]);
        const double* coords = coordsOnAxis(g, axisOf(codes[d]));
        if (!coords) continue;
        // A direction with n cells has n + 1 nodes, counted from 1. With 10 cells, index 12 is
        // taken as 11 and index 0 as 1, so the array is not read outside its nodes.
        const int a = std::clamp(index[d], 1, n + 1);
        // The result is filed by world axis, not by index direction: when codeI stands for y, the
        // i index sets local y.
        local[axisOf(codes[d]) - 1] = coords[nodePosition(codes[d], a, n)];
    }
    *x = local[0];
    *y = local[1];
    *z = local[2];
}

void gdGet3DGridCellBounds(int i, int j, int k, double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                           double* zmax) {
    // The two corners are sorted axis by axis, because an index that runs against its axis puts
    // the first corner on the high side.
    double a[3], b[3];
    gdiGet3DGridCellCornersXYZ(i, j, k, a, b);
    *xmin = std::fmin(a[0], b[0]);
    *xmax = std::fmax(a[0], b[0]);
    *ymin = std::fmin(a[1], b[1]);
    *ymax = std::fmax(a[1], b[1]);
    *zmin = std::fmin(a[2], b[2]);
    *zmax = std::fmax(a[2], b[2]);
}

void gdGet2DGridCellSize(int i, int j, double* sx, double* sy, double* sz) {
    double a[3], b[3];
    // Nodes (i, j) and (i + 1, j + 1) are diagonal corners, so one difference gives the size on
    // all axes; fabs covers indices that run backwards.
    gdGet2DGridNodeXYZFromIJ(&a[0], &a[1], &a[2], i, j);
    gdGet2DGridNodeXYZFromIJ(&b[0], &b[1], &b[2], i + 1, j + 1);
    *sx = std::fabs(b[0] - a[0]);
    *sy = std::fabs(b[1] - a[1]);
    *sz = std::fabs(b[2] - a[2]);
}

// Works on local coordinates, as the origin cancels out in a difference. Past the last cell both
// nodes clamp to the same one and the size is 0.
void gdGet3DGridCellSize(int i, int j, int k, double* sx, double* sy, double* sz) {
    double a[3], b[3];
    gdGet3DGridNodeLocalXYZ(&a[0], &a[1], &a[2], i, j, k);
    gdGet3DGridNodeLocalXYZ(&b[0], &b[1], &b[2], i + 1, j + 1, k + 1);
    *sx = std::fabs(b[0] - a[0]);
    *sy = std::fabs(b[1] - a[1]);
    *sz = std::fabs(b[2] - a[2]);
}

double gdGet3DGridCellElevationAtFraction(int i, int j, int k, double t) {
    double x, y, z1, z2;
    gdGet3DGridNodeLocalXYZ(&x, &y, &z1, i, j, k);
    gdGet3DGridNodeLocalXYZ(&x, &y, &z2, i + 1, j + 1, k + 1);
    // Local heights lack the grid's origin, so it is added here. The fraction runs from the bottom
    // whatever the direction of K: between 10 and 14, 0.25 gives 11. It is not clamped, so values
    // outside 0 to 1 extrapolate.
    const double low = gd3DGrid.originZ + std::fmin(z1, z2);
    const double high = gd3DGrid.originZ + std::fmax(z1, z2);
    return low + t * (high - low);
}

// Takes an index from 0, whereas gdGet3DGridCellCenter and the hex functions take ids from 1.
void gdGet3DGridCellFaceAreas(int index, double* areaX, double* areaY, double* areaZ) {
    const GridHeader& g = gd3DGrid;
    const GridCell* cell = g.cells[index];
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const int indices[3] = {cell->i, cell->j, cell->k};
    double width[3] = {0.0, 0.0, 0.0};
    for (int d = 0; d < 3; ++d) {
        if (!validAxis(codes[d])) continue;
        const int n = countAlong(g, codes[d]);
        const double* coords = coordsOnAxis(g, axisOf(codes[d]));
        if (!coords) continue;
        const int p = cellPosition(codes[d], indices[d], n);
        width[axisOf(codes[d]) - 1] = coords[p + 1] - coords[p];
    }
    *areaX = width[1] * width[2];
    *areaY = width[2] * width[0];
    *areaZ = width[1] * width[0];
}

Mpoint3 gdGet3DGridCellCenter(int id) {
    const GridCell* cell = gd3DGrid.cells[id - 1];
    double xmin, xmax, ymin, ymax, zmin, zmax;
    gdGet3DGridCellBounds(cell->i, cell->j, cell->k, &xmin, &xmax, &ymin, &ymax, &zmin, &zmax);
    return {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0, (zmin + zmax) / 2.0};
}

void gdGet2DGridCellNodeIdsCCW(int id, int ids[4]) {
    int corners[4];
    gdGet2DGridCellNodeIds(id, corners);
    double ui[3], uj[3];
    unitOf(gd2DGrid.codeI, ui);
    unitOf(gd2DGrid.codeJ, uj);
    const double n[3] = {ui[1] * uj[2] - ui[2] * uj[1], ui[2] * uj[0] - ui[0] * uj[2], ui[0] * uj[1] - ui[1] * uj[0]};
    const int out = outOfPlaneAxis(gd2DGrid);
    const bool forward = out == 0 || n[out - 1] >= 0.0;
    ids[0] = corners[0];
    ids[1] = forward ? corners[1] : corners[3];
    ids[2] = corners[2];
    ids[3] = forward ? corners[3] : corners[1];
}

void gdGet3DGridCellHexNodeIds(int id, int ids[8]) {
    // Signs of x, y, z of each corner in the fixed world order.
    static const int kSigns[8][3] = {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1},
                                     {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1}};
    const GridHeader& g = gd3DGrid;
    const GridCell* cell = g.cells[id - 1];
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    for (int h = 0; h < 8; ++h) {
        int offset[3] = {0, 0, 0};
        for (int d = 0; d < 3; ++d) {
            if (!validAxis(codes[d])) continue;
            const int sign = kSigns[h][axisOf(codes[d]) - 1];
            // The higher index lies on the positive side only when the code is positive, so the
            // offset is 1 when both signs agree. For a code of -1, the corner on the +x side gets
            // offset 0.
            offset[d] = (sign > 0) == (codes[d] > 0) ? 1 : 0;
        }
        ids[h] = cornerNodeId(cell, offset[0], offset[1], offset[2]);
    }
}

void gdGet3DGridCellHexFaceNodeIds(const GridCell* cell, int face, int ids[4]) {
    // Faces in world terms: low z, high z, high x, high y, low x, low y, each wound
    // counter-clockwise seen from outside. This numbering differs from that of
    // gdGet3DGridCellFaceNodeIds, so face numbers cannot be passed between the two.
    static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    if (face < 0 || face > 5) return;
    int hex[8];
    gdGet3DGridCellHexNodeIds(cell->id, hex);
    for (int c = 0; c < 4; ++c) ids[c] = hex[kFaces[face][c]];
}

void gdGet3DGridCellFaceNodeIds(const GridCell* cell, int face, int ids[4]) {
    static const int kFaces[6][4][3] = {
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}},
        {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}};
    // A face out of range leaves ids unwritten, here and in the other face functions.
    if (face < 0 || face > 5) return;
    const GridHeader& g = gd3DGrid;
    // Negative when an odd number of the three directions is reversed. Such a mirroring flips the
    // winding, so the table is read forwards then and backwards otherwise.
    const long product = static_cast<long>(g.codeI) * g.codeJ * g.codeK;
    for (int c = 0; c < 4; ++c) {
        const int* o = kFaces[face][product < 0 ? c : 3 - c];
        ids[c] = cornerNodeId(cell, o[0], o[1], o[2]);
    }
}

// Ordered +I, -I, +J, -J, in the grid's own axes without its rotation.
void gdGet2DGridSideDirections(double directions[4][3]) {
    unitOf(gd2DGrid.codeI, directions[0]);
    unitOf(-gd2DGrid.codeI, directions[1]);
    unitOf(gd2DGrid.codeJ, directions[2]);
    unitOf(-gd2DGrid.codeJ, directions[3]);
}

void gdGet3DGridFaceNormals(double normals[6][3]) {
    GridHeader& g = gd3DGrid;
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    // Has to come before the loop that reads gridToWorld; it also means this query writes to the
    // grid header.
    fdComputeGridToWorldMatrix(&g);
    for (int d = 0; d < 3; ++d) {
        // Pairs of +direction and -direction, matching the face / 2 and face % 2 used in
        // gdGet3DGridCellFaceCorners.
        unitOf(codes[d], normals[2 * d]);
        unitOf(-codes[d], normals[2 * d + 1]);
    }
    for (int f = 0; f < 6; ++f) {
        double* v = normals[f];
        // Vertical and zero vectors are unaffected by a turn about z.
        if (v[0] == 0.0 && v[1] == 0.0) continue;
        // Kept in a local because the y line still needs the old v[0]. Only the rotation part of
        // the matrix is used, as a direction has no position.
        const double x = g.gridToWorld[0][0] * v[0] + g.gridToWorld[0][1] * v[1];
        const double y = g.gridToWorld[1][0] * v[0] + g.gridToWorld[1][1] * v[1];
        v[0] = x;
        v[1] = y;
    }
}

void gdGet3DGridCellFaceCorners(const GridCell* cell, int face, double corners[4][3]) {
    if (face < 0 || face > 5) return;
    const GridHeader& g = gd3DGrid;
    double lo[3], hi[3];
    gdGet3DGridCellBounds(cell->i, cell->j, cell->k, &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]);
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const int code = codes[face / 2];
    if (!validAxis(code)) return;
    const int a = axisOf(code) - 1;
    const int sign = face % 2 == 0 ? 1 : -1;
    // An even face is the one at the higher index, which is the high side only for a positive
    // code: face 1 of a direction with code -1 also lies at hi.
    const double side = sign * code > 0 ? hi[a] : lo[a];
    // The cyclic choice makes the corners run counter-clockwise seen from the positive end of axis
    // a, on the low side as well as the high one.
    const int b1 = (a + 1) % 3, b2 = (a + 2) % 3;
    const double u[4] = {lo[b1], hi[b1], hi[b1], lo[b1]};
    const double v[4] = {lo[b2], lo[b2], hi[b2], hi[b2]};
    for (int c = 0; c < 4; ++c) {
        corners[c][a] = side;
        corners[c][b1] = u[c];
        corners[c][b2] = v[c];
    }
}

int gdGet3DGridWorldOrderIndex(int i, int j, int k, int nodeFlag) {
    const GridHeader& g = gd3DGrid;
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const int indices[3] = {i, j, k};
    int p[3] = {0, 0, 0};
    for (int d = 0; d < 3; ++d) {
        if (!validAxis(codes[d])) continue;
        const int n = countAlong(g, codes[d]);
        p[axisOf(codes[d]) - 1] =
            nodeFlag ? nodePosition(codes[d], indices[d], n) : cellPosition(codes[d], indices[d], n);
    }
    // Counts from 0 with x fastest, then y, then z. With countX 4 and countY 3, position (1, 2, 1)
    // gives 5 * (2 + 1 * 4) + 1 = 31. Cells use the node strides too, so their indices have gaps
    // and must not be taken as consecutive.
    return (g.countX + 1) * (p[1] + p[2] * (g.countY + 1)) + p[0];
}
