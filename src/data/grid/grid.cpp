/*
 * Numbers the cells and nodes of the two global grids, places them in world space, and creates and
 * frees their pooled records. The signed axis codes steer it: a code selects the cell count and
 * grid-line array of one world axis, a node is built from these in the unrotated grid frame, and
 * the grid's angle then turns it into world coordinates. The codes, counts and grid lines of
 * gd2DGrid and gd3DGrid must therefore be set before a position is asked for, and lookups by id
 * also need the record arrays filled.
 */
#include "data/grid/grid.h"

#include <cmath>
#include <cstdlib>

#include "data/common/pool.h"
#include "data/grid/grid_internal.h"
#include "data/grid/grid_local_frame.h"
#include "data/models/mt3d/mt3d_data.h"

GridHeader gd2DGrid{};
GridHeader gd3DGrid{};

namespace {

constexpr double kPi = 3.141592654;

// The cell count along the world axis that a code names; -1 for a code
// that names no axis.
int gdiCountAlong(const GridHeader& grid, int code) {
    switch (code < 0 ? -code : code) {
    case 1: return grid.countX;
    case 2: return grid.countY;
    case 3: return grid.countZ;
    default: return -1;
    }
}

// Expects the code without its sign: a value other than 1 or 2 falls through to z.
const double* gdiCoordinates(const GridHeader& grid, int axis) {
    switch (axis) {
    case 1: return grid.coordX;
    case 2: return grid.coordY;
    default: return grid.coordZ;
    }
}

// Places a node index along the axis of its code into the grid-frame point.
void gdiPlaceNodeIndex(const GridHeader& grid, int code, int index, double frame[3]) {
    const int axis = code < 0 ? -code : code;
    const int n = gdiCountAlong(grid, code);
    // A negative code counts from the far end. With n = 4, index 1 gives position 0 for code 1 but
    // position 4 for code -1, and index 5 gives 4 and 0. The code must name an axis, since axis -
    // 1 indexes the point.
    const int position = code > 0 ? index - 1 : n + 1 - index;
    const double* coordinates = gdiCoordinates(grid, axis);
    frame[axis - 1] = coordinates ? coordinates[position] : 0.0;
}

void gdiRotation(Mtx4x4 m, double degrees) {
    // Every node position asks for the grid's rotation, and the angle
    // hardly ever changes: the last one's sine and cosine are kept.
    thread_local double lastDegrees = 0.0, lastCos = 1.0, lastSin = 0.0;
    // The starting values are those of angle 0, so an unrotated grid needs no trigonometry. The
    // cache is per thread, so threads don't disturb each other's pair.
    if (degrees != lastDegrees) {
        const double a = degrees * kPi / 180.0;
        lastCos = std::cos(a);
        lastSin = std::sin(a);
        lastDegrees = degrees;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = 0.0;
    // Applied to a column vector, 90 degrees takes (1, 0) to (0, 1). The z and w diagonal entries
    // stay 0, so this is not a complete 4 x 4 transform.
    m[0][0] = lastCos;
    m[0][1] = -lastSin;
    m[1][0] = lastSin;
    m[1][1] = lastCos;
}

// The axis (1..3) that the 2D grid does not span.
int gdiOutOfPlaneAxis(const GridHeader& grid) {
    // The axis numbers add up to 6, so codes 1 and -3 leave 6 - 4 = 2, the y axis. Unset codes can
    // give a result outside 1..3, which callers test before indexing.
    const int used = std::abs(grid.codeI) + std::abs(grid.codeJ);
    return 6 - used;
}

}  // namespace

void fdComputeGridToWorldMatrix(GridHeader* grid) { gdiRotation(grid->gridToWorld, grid->angle); }

// The inverse of a rotation is the rotation by the negated angle.
void fdComputeWorldToGridMatrix(GridHeader* grid) { gdiRotation(grid->worldToGrid, -grid->angle); }

int gdGet2DGridDimensions(int* ni, int* nj) {
    const int a = std::abs(gd2DGrid.codeI), b = std::abs(gd2DGrid.codeJ);
    if (a < 1 || a > 3 || b < 1 || b > 3 || a == b) return 0;
    *ni = gdiCountAlong(gd2DGrid, a);
    *nj = gdiCountAlong(gd2DGrid, b);
    return *nj;
}

void gdGet2DGridCellAndNodeCounts(int* cells, int* nodes) {
    int ni = 0, nj = 0;
    const int a = std::abs(gd2DGrid.codeI), b = std::abs(gd2DGrid.codeJ);
    // Tested here because a 0 from gdGet2DGridDimensions is ambiguous: it can also mean valid
    // codes with no cells along j. With ni = 3 and nj = 0 there are 0 cells but 4 nodes.
    if (a < 1 || a > 3 || b < 1 || b > 3 || a == b) return;
    gdGet2DGridDimensions(&ni, &nj);
    *cells = ni * nj;
    *nodes = (ni + 1) * (nj + 1);
}

void gdGet3DGridCellAndNodeCounts(int* cells, int* nodes) {
    // The zeros matter: a direction whose code names no axis is not written and then counts as 0
    // cells and one node.
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    *cells = ni * nj * nk;
    *nodes = (ni + 1) * (nj + 1) * (nk + 1);
}

void gdGet3DGridDimensions(int* ni, int* nj, int* nk) {
    const int n[3] = {gdiCountAlong(gd3DGrid, gd3DGrid.codeI), gdiCountAlong(gd3DGrid, gd3DGrid.codeJ),
                      gdiCountAlong(gd3DGrid, gd3DGrid.codeK)};
    if (n[0] >= 0) *ni = n[0];
    if (n[1] >= 0) *nj = n[1];
    if (n[2] >= 0) *nk = n[2];
}

int gdGet2DGridNodeId(int i, int j, int /*codeI*/, int codeJ) {
    const int nj = gdiCountAlong(gd2DGrid, codeJ);
    // A column holds nj + 1 nodes, so with nj = 3 node (2, 1) has id 5. The caller's code is used,
    // not the header's, so ids can be computed for another numbering.
    const int stride = nj < 0 ? 0 : nj + 1;
    return (i - 1) * stride + j;
}

int gdGet2DGridCellId(int i, int j, int /*codeI*/, int codeJ) {
    const int nj = gdiCountAlong(gd2DGrid, codeJ);
    const int stride = nj < 0 ? 0 : nj;
    return (i - 1) * stride + j;
}

int gdGet3DGridNodeId(int i, int j, int k, int codeI, int codeJ, int /*codeK*/) {
    const int ni = gdiCountAlong(gd3DGrid, codeI), nj = gdiCountAlong(gd3DGrid, codeJ);
    // With ni = 2 and nj = 3 a layer holds 3 * 4 = 12 nodes, so node (1, 1, 2) has id 13.
    return ((k - 1) * (ni + 1) + (i - 1)) * (nj + 1) + j;
}

GridCell* gdGet3DGridCell(int i, int j, int k) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || i < 1 || i > ni || j < 1 || j > nj || k < 1 || k > nk) return nullptr;
    // The array index is the cell's id minus 1, the same rule as gdGet3DGridCellId, with the
    // products taken in size_t rather than int.
    return gd3DGrid.cells[((static_cast<std::size_t>(k) - 1) * static_cast<std::size_t>(ni) + (i - 1)) *
                              static_cast<std::size_t>(nj) +
                          (j - 1)];
}

int gdGet3DGridCellId(int i, int j, int k, int codeI, int codeJ, int /*codeK*/) {
    const int ni = gdiCountAlong(gd3DGrid, codeI), nj = gdiCountAlong(gd3DGrid, codeJ);
    return ((k - 1) * ni + (i - 1)) * nj + j;
}

void gdGet2DGridNodeXYZFromIJ(double* x, double* y, double* z, int i, int j) {
    double frame[3] = {0.0, 0.0, 0.0};
    gdiPlaceNodeIndex(gd2DGrid, gd2DGrid.codeI, i, frame);
    gdiPlaceNodeIndex(gd2DGrid, gd2DGrid.codeJ, j, frame);
    const int out = gdiOutOfPlaneAxis(gd2DGrid);
    // Elevations are stored by node id - 1 and fill the one component the two indices leave open.
    // Without them it stays 0 in the grid frame.
    if (out >= 1 && out <= 3 && gd2DGrid.nodeElevations)
        frame[out - 1] = gd2DGrid.nodeElevations[gdGet2DGridNodeId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ) - 1];
    gdGridFrameToWorld(frame[0], frame[1], frame[2], x, y, z, 0);
}

Mpoint3 gdGet2DGridNodeXYZ(int id) {
    const GridNode* node = gd2DGrid.nodes[id - 1];
    Mpoint3 p;
    gdGet2DGridNodeXYZFromIJ(&p.x, &p.y, &p.z, node->i, node->j);
    return p;
}

namespace {

// Node (i, j, k) of the 3D grid in the grid's own frame.
void gdiPlace3DGridNode(int i, int j, int k, double frame[3]) {
    const GridHeader& g = gd3DGrid;
    frame[0] = frame[1] = frame[2] = 0.0;
    gdiPlaceNodeIndex(g, g.codeI, i, frame);
    gdiPlaceNodeIndex(g, g.codeJ, j, frame);
    gdiPlaceNodeIndex(g, g.codeK, k, frame);
}

}  // namespace

void gdGet3DGridNodeXYZFromIJK(double* x, double* y, double* z, int i, int j, int k) {
    double frame[3];
    gdiPlace3DGridNode(i, j, k, frame);
    gdGridFrameToWorld(frame[0], frame[1], frame[2], x, y, z, 1);
}

// Low and high follow the indices, not the coordinates: under a negative code the low corner has
// the larger coordinate on that axis.
void gdiGet3DGridCellCornersXYZ(int i, int j, int k, double low[3], double high[3]) {
    double a[3], b[3];
    gdiPlace3DGridNode(i, j, k, a);
    gdiPlace3DGridNode(i + 1, j + 1, k + 1, b);
    // One refresh of the rotation serves both corners.
    fdComputeGridToWorldMatrix(&gd3DGrid);
    gdi::turnToWorld(gd3DGrid, a[0], a[1], a[2], &low[0], &low[1], &low[2]);
    gdi::turnToWorld(gd3DGrid, b[0], b[1], b[2], &high[0], &high[1], &high[2]);
}

double* gdGet3DGridNodeXYZ(double* xyz, int id) {
    const GridNode* node = gd3DGrid.nodes[id - 1];
    gdGet3DGridNodeXYZFromIJK(&xyz[0], &xyz[1], &xyz[2], node->i, node->j, node->k);
    return xyz;
}

void gdGet2DGridCellBounds(int i, int j, double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                           double* zmax) {
    double a[3], b[3];
    // Node i + 1 can lie at the smaller coordinate when a code is negative, hence the fmin and
    // fmax on each axis.
    gdGet2DGridNodeXYZFromIJ(&a[0], &a[1], &a[2], i, j);
    gdGet2DGridNodeXYZFromIJ(&b[0], &b[1], &b[2], i + 1, j + 1);
    *xmin = std::fmin(a[0], b[0]);
    *xmax = std::fmax(a[0], b[0]);
    *ymin = std::fmin(a[1], b[1]);
    *ymax = std::fmax(a[1], b[1]);
    *zmin = std::fmin(a[2], b[2]);
    *zmax = std::fmax(a[2], b[2]);
}

Mpoint3 gdGet2DGridCellCenter(int id) {
    const GridCell* cell = gd2DGrid.cells[id - 1];
    double xmin, xmax, ymin, ymax, zmin, zmax;
    gdGet2DGridCellBounds(cell->i, cell->j, &xmin, &xmax, &ymin, &ymax, &zmin, &zmax);
    // The middle of the box is the midpoint of the cell's diagonal, so it is the in-plane centre
    // even when the grid is rotated.
    double centre[3] = {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0, (zmin + zmax) / 2.0};
    const int out = gdiOutOfPlaneAxis(gd2DGrid);
    if (gd2DGrid.nodeElevations && out >= 1 && out <= 3) {
        int ids[4];
        gdGet2DGridCellNodeIds(id, ids);
        double sum = 0.0;
        for (int n : ids) sum += gd2DGrid.nodeElevations[n - 1];
        const double origin[3] = {gd2DGrid.originX, gd2DGrid.originY, gd2DGrid.originZ};
        // The box saw only two corners' elevations; this takes all four. Corners 1, 2, 3, 6 over
        // an origin of 10 give 3 + 10 = 13, where the diagonal alone would give 12. The origin is
        // added here because the raw elevations are relative to it.
        centre[out - 1] = sum / 4.0 + origin[out - 1];
    }
    return {centre[0], centre[1], centre[2]};
}

void gdGet2DGridCellNodeIds(int id, int ids[4]) {
    const GridCell* cell = gd2DGrid.cells[id - 1];
    const int i = cell->i, j = cell->j, ci = gd2DGrid.codeI, cj = gd2DGrid.codeJ;
    // The corners run around the cell rather than in id order: with nj = 3, cell (1, 1) gives 1,
    // 5, 6, 2.
    ids[0] = gdGet2DGridNodeId(i, j, ci, cj);
    ids[1] = gdGet2DGridNodeId(i + 1, j, ci, cj);
    ids[2] = gdGet2DGridNodeId(i + 1, j + 1, ci, cj);
    ids[3] = gdGet2DGridNodeId(i, j + 1, ci, cj);
}

int gdGet3DGridCellNodeIds(int id, int ids[8]) {
    const GridCell* cell = gd3DGrid.cells[id - 1];
    const int ci = gd3DGrid.codeI, cj = gd3DGrid.codeJ, ck = gd3DGrid.codeK;
    static const int offsets[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int c = 0; c < 8; ++c)
        ids[c] = gdGet3DGridNodeId(cell->i + offsets[c][0], cell->j + offsets[c][1], cell->k + offsets[c][2], ci, cj, ck);
    return ids[7];
}

namespace {

// A change of the node layout of a grid that carries data sets deletes
// them: they no longer match the records.
void noiDropDataSets(GridHeader* grid) {
    // Clearing the flag makes the deletion happen once, so creating or deleting many nodes in a
    // row pays for it only the first time.
    if (!grid->hasDataSets) return;
    grid->hasDataSets = 0;
    fnDeleteAllFunctions(&grid->scalarDataSets);
    fnDeleteAllFunctions(&grid->vectorDataSets);
    grid->elevationStale = 1;
    fnDataSetsChanged = 1;
}

}  // namespace

void noNewGridNode(GridHeader* grid, GridNode** node) {
    GridNode* n = static_cast<GridNode*>(gmGalloc(prGridNode));
    *node = n;
    if (n) {
        *n = GridNode{};
        // The id and indices are still 0; the caller has to number the node.
        n->active = 1;
        n->shown = 1;
        n->onScreen = 1;
    }
    // Runs even when the pool gave no node.
    noiDropDataSets(grid);
}

void noDeleteGridNode(GridHeader* grid, GridNode** node) {
    if (!*node) return;
    gmFreeg(prGridNode, *node);
    *node = nullptr;
    noiDropDataSets(grid);
}

void noInitGridNodeData(GridHeader* grid) {
    gdClearCellValueFlags(grid);
    grid->elevationStale = 0;
    grid->elevationsEdited = 0;
    grid->hasDataSets = 0;
    fnInitFunctionList(&grid->scalarDataSets);
    fnInitFunctionList(&grid->vectorDataSets);
    // Must follow the list initialisation above, as the elevation data set goes into the scalar
    // list.
    fnNewElevationFunction(&grid->scalarDataSets);
}

void elNewCell(GridCell** cell, Material* material) {
    GridCell* c = static_cast<GridCell*>(gmGalloc(prGridCell));
    *cell = c;
    if (!c) return;
    *c = GridCell{};
    // The cell only points to the material; elDeleteCell does not free it.
    c->material = material;
    c->active = 1;
    c->shown = 1;
    c->onScreen = 1;
}

void elDeleteCell(GridCell** cell) {
    GridCell* c = *cell;
    if (!c) return;
    if (CellModelData* data = c->modelData) {
        std::free(data->modflowValues);
        // Needs the block that holds the transport pointer, so it must run before that block is
        // freed. Absent models need no test for the plain frees, since std::free accepts null.
        mtiFreeCellValues(data);
        std::free(data->particleValues);
        std::free(data);
        c->modelData = nullptr;
    }
    gmFreeg(prGridCell, c);
    *cell = nullptr;
}
