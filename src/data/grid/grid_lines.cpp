// Moving grid lines with a dragged node, and the axis-position maps that
// translate indices between two sets of axis codes.
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_internal.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

using namespace gdi;

namespace {

// For one world axis: per direction (i, j, k) the new node and cell index
// at each position; all-zero for the directions that do not run along it.
struct AxisMaps {
    bool built = false;
    std::vector<int> node[3];
    std::vector<int> cell[3];
};

// Index 0 to 2 is world axis minus 1. The maps last from an initialize call to the matching free
// and are shared by the renumbering look-ups below.
AxisMaps maps2D[3];
AxisMaps maps3D[3];

void freeMaps(AxisMaps maps[3]) {
    for (int a = 0; a < 3; ++a) maps[a] = AxisMaps{};
}

// Fills the maps of one axis of n cells for the direction d whose new code
// names it.
void buildAxis(AxisMaps& m, int n, int d, int code, int directions) {
    for (int e = 0; e < directions; ++e) {
        // Zeros for the directions off this axis let translate add up all directions without
        // asking which one is set.
        m.node[e].assign(static_cast<std::size_t>(n) + 1, 0);
        m.cell[e].assign(static_cast<std::size_t>(n) + 1, 0);
    }
    for (int p = 0; p <= n; ++p) {
        m.node[d][static_cast<std::size_t>(p)] = nodeIndex(code, p, n);
        // Cells use positions 0 to n-1 only; the entry at n lies outside the grid, n+1 for a
        // positive code and 0 for a negative one.
        m.cell[d][static_cast<std::size_t>(p)] = cellIndex(code, p, n);
    }
    m.built = true;
}

// Each old index becomes a position along its world axis, and the map turns that position into the
// new index. With 4 cells along x, node i = 2 under old code 1 is position 1; if the new j has
// code -1, out[1] gains 4 + 1 - 1 = 4 and out[0] gains 0.
void translate(const AxisMaps maps[3], const GridHeader& g, const int old[3], const int oldCodes[3], int used,
               bool nodes, int out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int d = 0; d < used; ++d) {
        if (!validAxis(oldCodes[d])) continue;
        const int a = axisOf(oldCodes[d]);
        const AxisMaps& m = maps[a - 1];
        if (!m.built) continue;
        const int n = countOnAxis(g, a);
        const int p = nodes ? nodePosition(oldCodes[d], old[d], n) : cellPosition(oldCodes[d], old[d], n);
        // The bound is the grid's present count, not the vector's size, so the maps must have been
        // built for the same counts.
        if (p < 0 || p > n) continue;
        for (int e = 0; e < used; ++e) out[e] += (nodes ? m.node[e] : m.cell[e])[static_cast<std::size_t>(p)];
    }
}

// Dragging a node moves the whole grid line through it along each axis the grid spans; a 2D grid
// ignores the coordinate off its plane.
void moveNode(bool is3D, const GridNode* node, double x, double y, double z) {
    if (!node) return;
    GridHeader& g = header(is3D);
    double v[3];
    vwWorldToGridFrame(x, y, z, &v[0], &v[1], &v[2], is3D ? 1 : 0);
    // The origin shift below reads gridToWorld, so it must be current.
    fdComputeGridToWorldMatrix(&g);
    const int codes[3] = {g.codeI, g.codeJ, is3D ? g.codeK : 0};
    const int index[3] = {node->i, node->j, node->k};
    double* lengths[3] = {&g.lengthX, &g.lengthY, &g.lengthZ};
    for (int d = 0; d < (is3D ? 3 : 2); ++d) {
        if (!validAxis(codes[d])) continue;
        const int a = axisOf(codes[d]);
        const int n = countOnAxis(g, a);
        double* X = coordsOnAxis(g, a);
        if (!X || n < 1) continue;
        const int p = nodePosition(codes[d], index[d], n);
        const double value = v[a - 1];
        // Lines at 0, 10, 20, 30 with the first dragged to 4 become 0, 6, 16, 26 while the origin
        // moves by 4, so the second line still lies 10 from the old origin.
        if (p == 0) {
            // The first line carries the origin: every other line keeps its
            // world place.
            for (int q = 1; q <= n; ++q) X[q] -= value;
            if (a == 3) {
                g.originZ = z;
            } else {
                const double ox = a == 1 ? value : 0.0, oy = a == 2 ? value : 0.0;
                // The shift runs along the turned grid axis, so it can change both world x and y.
                // v was taken before the loop, so a corner node's x and y shifts simply add up.
                g.originX += g.gridToWorld[0][0] * ox + g.gridToWorld[0][1] * oy;
                g.originY += g.gridToWorld[1][0] * ox + g.gridToWorld[1][1] * oy;
            }
            *lengths[a - 1] = X[n];
        } else if (p == n) {
            X[n] = value;
            *lengths[a - 1] = value;
        } else if (p > 0 && p < n) {
            // An inner line leaves the origin and the length as they are.
            X[p] = value;
        }
    }
}

}  // namespace

void geMove2DGridNode(const GridNode* node, double x, double y, double z) { moveNode(false, node, x, y, z); }
void geMove3DGridNode(const GridNode* node, double x, double y, double z) { moveNode(true, node, x, y, z); }

void geMove2DGridNodeAndRedraw(const GridNode* node, double x, double y, double z) {
    geMove2DGridNode(node, x, y, z);
    // Cleared before the redraw because the lines have moved.
    gd2DGridZoneListsValid = 0;
    tkRequestRedraw(0);
}

void geMove3DGridNodeAndRedraw(const GridNode* node, double x, double y, double z) {
    geMove3DGridNode(node, x, y, z);
    gd3DGridDisplayValid = 0;
    gd3DGridContourListsValid = 0;
    tkRequestRedraw(0);
}

// Copies the node's value to every node with the same index along z, whichever of i, j or k runs
// along that axis.
void geSet3DGridLayerNodeValues(const GridNode* node) {
    const GridHeader& g = gd3DGrid;
    int ni, nj, nk;
    if (!node || !g.nodes || !dims(g, true, &ni, &nj, &nk)) return;
    const int dir = axisOf(g.codeK) == 3 ? 2 : axisOf(g.codeJ) == 3 ? 1 : axisOf(g.codeI) == 3 ? 0 : -1;
    if (dir < 0) return;
    const int fixed[3] = {node->i, node->j, node->k};
    const int n[3] = {ni + 1, nj + 1, nk + 1};
    int idx[3];
    // The two directions other than dir: 1 and 2 for dir 0, 0 and 2 for dir 1, 0 and 1 for dir 2.
    const int u = dir == 0 ? 1 : 0, w = dir == 2 ? 1 : 2;
    idx[dir] = fixed[dir];
    for (idx[u] = 1; idx[u] <= n[u]; ++idx[u])
        for (idx[w] = 1; idx[w] <= n[w]; ++idx[w])
            if (GridNode* other = nodeAt(true, idx[0], idx[1], idx[2])) other->value = node->value;
}

// Takes the new codes and must run before the 2D renumbering look-ups; axes without coordinates
// stay unbuilt and add nothing to a result.
bool geInitialize2DGridXYZArrays(int codeI, int codeJ) {
    const GridHeader& g = gd2DGrid;
    freeMaps(maps2D);
    try {
        for (int a = 1; a <= 3; ++a) {
            const int n = countOnAxis(g, a);
            if (!coordsOnAxis(g, a) || n < 1) continue;
            // An axis the new code of i does not name goes to j.
            if (axisOf(codeI) == a)
                buildAxis(maps2D[a - 1], n, 0, codeI, 2);
            else
                buildAxis(maps2D[a - 1], n, 1, codeJ, 2);
        }
    } catch (const std::bad_alloc&) {
        // Half-built maps are dropped, so later look-ups give 0 rather than a mix.
        freeMaps(maps2D);
        gnOutOfMemory("geInitialize2DGridXYZArrays");
        return false;
    }
    return true;
}

bool geInitialize3DGridXYZArrays(int codeI, int codeJ, int codeK) {
    const GridHeader& g = gd3DGrid;
    const int codes[3] = {codeI, codeJ, codeK};
    freeMaps(maps3D);
    try {
        for (int a = 1; a <= 3; ++a) {
            const int n = countOnAxis(g, a);
            if (n < 0) continue;
            int d = -1;
            for (int e = 0; e < 3; ++e)
                if (axisOf(codes[e]) == a) d = e;
            if (d < 0) {
                // No new code names this axis, so old indices along it add nothing to any new
                // index.
                for (int e = 0; e < 3; ++e) {
                    maps3D[a - 1].node[e].assign(static_cast<std::size_t>(n) + 1, 0);
                    maps3D[a - 1].cell[e].assign(static_cast<std::size_t>(n) + 1, 0);
                }
                maps3D[a - 1].built = true;
                continue;
            }
            buildAxis(maps3D[a - 1], n, d, codes[d], 3);
        }
    } catch (const std::bad_alloc&) {
        freeMaps(maps3D);
        gnOutOfMemory("geInitialize3DGridXYZArrays");
        return false;
    }
    return true;
}

void geFree2DGridXYZArrays() { freeMaps(maps2D); }
void geFree3DGridXYZArrays() { freeMaps(maps3D); }

// The codes passed here are the old ones, under which i and j are given; the new ones went into
// geInitialize2DGridXYZArrays. A result of 0 means no old index mapped to that direction.
void geGetRenumbered2DGridNodeIndices(int i, int j, int* newI, int* newJ, int codeI, int codeJ) {
    const int old[3] = {i, j, 0}, codes[3] = {codeI, codeJ, 0};
    int out[3];
    translate(maps2D, gd2DGrid, old, codes, 2, true, out);
    *newI = out[0];
    *newJ = out[1];
}

// Cells flip differently from nodes: with 4 cells and code 1 turned to -1, cell 1 becomes 4 but
// node 1 becomes 5.
void geGetRenumbered2DGridCellIndices(int i, int j, int* newI, int* newJ, int codeI, int codeJ) {
    const int old[3] = {i, j, 0}, codes[3] = {codeI, codeJ, 0};
    int out[3];
    translate(maps2D, gd2DGrid, old, codes, 2, false, out);
    *newI = out[0];
    *newJ = out[1];
}

// With 4, 3 and 2 cells along x, y and z, old codes 1, -2, -3 and new codes -2, 1, -3, node (2, 1,
// 1) sits at positions 1, 3, 2 and becomes (1, 2, 1).
void geGetRenumbered3DGridNodeIndices(int i, int j, int k, int* newI, int* newJ, int* newK, int codeI, int codeJ,
                                      int codeK) {
    const int old[3] = {i, j, k}, codes[3] = {codeI, codeJ, codeK};
    int out[3];
    translate(maps3D, gd3DGrid, old, codes, 3, true, out);
    *newI = out[0];
    *newJ = out[1];
    *newK = out[2];
}

void geGetRenumbered3DGridCellIndices(int i, int j, int k, int* newI, int* newJ, int* newK, int codeI, int codeJ,
                                      int codeK) {
    const int old[3] = {i, j, k}, codes[3] = {codeI, codeJ, codeK};
    int out[3];
    translate(maps3D, gd3DGrid, old, codes, 3, false, out);
    *newI = out[0];
    *newJ = out[1];
    *newK = out[2];
}
