// Iso-surfaces of the 3D grid: every cell is a hexahedron of the mesh
// builder's tables. A grid edge is named by its lower node and its
// direction, so the crossings shared by the cells around an edge need no
// hash table; only cells whose corners lie on both sides of a value are
// walked.
#include <cmath>
#include <cstdlib>
#include <new>

#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "data/display/isosurface_data.h"
#include "foundation/hash.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/datasets/material.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// The hexahedron's edges as corner pairs, with the corner nearer the
// grid's origin along the edge's direction (0 i, 1 j, 2 k) first.
struct CellEdge {
    int lower, upper, direction;
};
// The row order is the edge numbering that isiIsoSurfaceFromGrid hands to isiContourElement, so
// rows can't be reordered here alone. In each row the upper corner's id is the lower one's plus
// isiStride(direction): row 2 runs from corner 1 (b + si) to corner 2 (b + si + 1) along j.
constexpr CellEdge kCellEdges[12] = {{0, 3, 1}, {0, 1, 0}, {1, 2, 1}, {3, 2, 0}, {4, 7, 1}, {7, 6, 0},
                                     {5, 6, 1}, {4, 5, 0}, {1, 5, 2}, {0, 4, 2}, {2, 6, 2}, {3, 7, 2}};

long long isiNodeCount() {
    // The cast on the first factor makes the whole product 64-bit, so a large grid gives its true
    // count and isiPrepareGridBuild can reject it.
    return static_cast<long long>(isWork.ni + 1) * (isWork.nj + 1) * (isWork.nk + 1);
}
long long isiCellCount() { return static_cast<long long>(isWork.ni) * isWork.nj * isWork.nk; }

// The node id steps along i, j and k.
long long isiStride(int direction) {
    // One step along i passes a whole row of nj + 1 nodes, and one along k a whole layer of such
    // rows. With ni = 2 and nj = 3 the steps are 4, 1 and 12.
    switch (direction) {
        case 0: return isWork.nj + 1;
        case 1: return 1;
        default: return static_cast<long long>(isWork.ni + 1) * (isWork.nj + 1);
    }
}

// Calls f(cell id, ids of its eight corners) for every cell in id order
// (ids run j fastest, then i, then k); the corners in the order of
// gdGet3DGridCellNodeIds.
template <typename F>
void isiForEachCell(F f) {
    const long long si = isiStride(0), sk = isiStride(2);
    long long cell = 0;
    long long ids[8];
    for (int k = 0; k < isWork.nk; ++k)
        for (int i = 0; i < isWork.ni; ++i) {
            // Id of the row's first node, counted from 1. With ni = 2, nj = 3, k = 0 and i = 1 it
            // is (0 * 3 + 1) * 4 + 1 = 5, and the cell there has the lower corners 5, 9, 10 and 6.
            const long long base = (static_cast<long long>(k) * (isWork.ni + 1) + i) * (isWork.nj + 1) + 1;
            for (int j = 0; j < isWork.nj; ++j) {
                const long long b = base + j;
                ids[0] = b, ids[1] = b + si, ids[2] = b + si + 1, ids[3] = b + 1;
                ids[4] = b + sk, ids[5] = b + sk + si, ids[6] = b + sk + si + 1, ids[7] = b + sk + 1;
                // Counting up before the call makes cell ids start at 1, so callers index the cell
                // arrays with id - 1.
                f(++cell, ids);
            }
        }
}

// The world positions of the eight corners of cell (i, j, k) (from 0), as
// isiNodePosition gives them.
void isiCellCornerPositions(int i, int j, int k, Mpoint3 corners[8]) {
    // Steps along i, j and k in the same corner order as the ids of isiForEachCell; kCellEdges
    // indexes both, so the two orders must stay equal.
    static constexpr int kOffsets[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int counts[3] = {isWork.ni, isWork.nj, isWork.nk};
    const int index[3] = {i, j, k};
    const double* coords[3] = {gd3DGrid.coordX, gd3DGrid.coordY, gd3DGrid.coordZ};
    const auto& m = isWork.gridTurn;
    for (int q = 0; q < 8; ++q) {
        double frame[3] = {0.0, 0.0, 0.0};
        for (int d = 0; d < 3; ++d) {
            const int axis = isWork.gridAxis[d];
            // A direction without a frame axis or coordinates adds nothing, and that frame
            // coordinate stays 0.
            if (axis < 0 || !coords[axis]) continue;
            const int at = index[d] + kOffsets[q][d];
            // A backwards direction reads its coordinates from the far end: with counts[d] = 4,
            // index 0 takes entry 4 and index 1 takes entry 3.
            frame[axis] = coords[axis][isWork.gridBackwards[d] ? counts[d] - at : at];
        }
        // The turn is about z only, so x and y mix while z is just shifted by the origin.
        corners[q] = {m[0][0] * frame[0] + m[0][1] * frame[1] + isWork.gridOrigin[0],
                      m[1][0] * frame[0] + m[1][1] * frame[1] + isWork.gridOrigin[1], frame[2] + isWork.gridOrigin[2]};
    }
}

// Null and inactive cells are left out whatever the options say. A hidden cell is left out only
// under visibleRegionOnly, and a null material accepts every material.
bool isiCellTakesPart(const GridCell* cell, const Material* material) {
    if (!cell || !cell->active) return false;
    if (!cell->shown && isoSurfaceOptions.visibleRegionOnly) return false;
    return !material || cell->material == material;
}

// There is no range check: callers test the grid's borders first, since an id one step past a
// row's end names a node of the next row.
bool isiNodeActive(long long id) { return isWork.nodeActive[static_cast<std::size_t>(id - 1)] != 0; }

}  // namespace

// The slope at xb of the parabola through the three points, which need not be evenly spaced but
// must all differ, or a divisor is 0. For x squared at 3, 1 and 0: 1.5 + 0.5 + 0 = 2, the exact
// slope at 1.
double isiThreePointDerivative(double xa, double xb, double xc, double fa, double fb, double fc) {
    return (xb - xc) * fa / ((xa - xb) * (xa - xc)) + (2.0 * xb - xa - xc) * fb / ((xb - xa) * (xb - xc)) +
           (xb - xa) * fc / ((xc - xa) * (xc - xb));
}

void isiGridRegion(double origin[3], double extent[3]) {
    // The box starts inside out, so the first point or shell box taken in replaces both ends.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    bool any = false;
    for (const MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
        const TriList* l = z->triangles;
        // A list without triangles, or whose box is still inside out, would spoil the union and is
        // passed over.
        if (!l || l->ntris <= 0 || l->bmin[0] > l->bmax[0]) continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::fmin(lo[a], l->bmin[a]);
            hi[a] = std::fmax(hi[a], l->bmax[a]);
        }
        any = true;
    }
    if (!any) {
        // No shell built yet: the box of the grid's corners.
        const GridHeader& g = gd3DGrid;
        const double* coords[3] = {g.coordX, g.coordY, g.coordZ};
        const int counts[3] = {g.countX, g.countY, g.countZ};
        double from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            from[a] = coords[a] ? coords[a][0] : 0.0;
            // The coordinate arrays hold one entry more than there are cells along the axis, so
            // the entry at the count is the last node.
            to[a] = coords[a] ? coords[a][counts[a]] : 0.0;
        }
        // The bits of q choose the low or high end per axis: q = 5 takes high x, low y and high z.
        // All eight corners are needed because the grid may be turned, and two opposite corners
        // then don't span its world box.
        for (int q = 0; q < 8; ++q) {
            double p[3];
            gdGridFrameToWorld(q & 1 ? to[0] : from[0], q & 2 ? to[1] : from[1], q & 4 ? to[2] : from[2], &p[0], &p[1],
                               &p[2], 1);
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::fmin(lo[a], p[a]);
                hi[a] = std::fmax(hi[a], p[a]);
            }
        }
    }
    for (int a = 0; a < 3; ++a) {
        origin[a] = lo[a];
        extent[a] = hi[a] - lo[a];
    }
}

// First step of a grid build: it fills the sizes, axes, turn, node values and region that the
// other grid steps read from isWork. False means there is nothing to build or no memory, and the
// caller has nothing to free.
bool isiPrepareGridBuild(const char* routine) {
    isiFreeWork();
    isWork.object = iobGrid;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni <= 0 || nj <= 0 || nk <= 0 || !gd3DGrid.cells || !gd3DGrid.nodes) return false;
    // The sizes must be in place before isiNodeCount and isiStride are used, as both read them
    // from isWork.
    isWork.ni = ni;
    isWork.nj = nj;
    isWork.nk = nk;
    GridHeader& g = gd3DGrid;
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    for (int d = 0; d < 3; ++d) {
        const int axis = std::abs(codes[d]) - 1;
        // A direction code holds the axis number from 1 and, in its sign, the sense: -2 becomes
        // axis 1 running backwards. Codes outside 1 to 3 in size give -1, no axis.
        isWork.gridAxis[d] = axis >= 0 && axis <= 2 ? axis : -1;
        isWork.gridBackwards[d] = codes[d] < 0;
    }
    // The matrix is brought up to date before its turn is copied, so that the build doesn't work
    // with an old one.
    fdComputeGridToWorldMatrix(&g);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) isWork.gridTurn[r][c] = g.gridToWorld[r][c];
    isWork.gridOrigin[0] = g.originX;
    isWork.gridOrigin[1] = g.originY;
    isWork.gridOrigin[2] = g.originZ;
    const long long nodes = isiNodeCount();
    // An edge key is 3 * (id - 1) + direction and is kept in 32 bits. At the limit of 715827882
    // nodes the largest key is 2147483645, which still fits; the limit also lets node ids be cast
    // to int.
    if (nodes > 0x7FFFFFFF / 3) {
        gnOutOfMemory(routine);
        return false;
    }
    try {
        isWork.values.assign(static_cast<std::size_t>(nodes), 0.0);
        isWork.nodeActive.assign(static_cast<std::size_t>(nodes), 0);
    } catch (const std::bad_alloc&) {
        isiFreeWork();
        gnOutOfMemory(routine);
        return false;
    }
    bool first = true;
    isWork.allNodesActive = true;
    for (long long id = 1; id <= nodes; ++id) {
        // A null node counts as inactive with the value 0. Inactive and null nodes take part in
        // the smallest and largest value too, so they influence the nudge distance of
        // isiIsoSurfaceFromGrid.
        const GridNode* n = gd3DGrid.nodes[id - 1];
        const double v = n ? n->value : 0.0;
        isWork.values[static_cast<std::size_t>(id - 1)] = v;
        const bool active = n && n->active;
        isWork.nodeActive[static_cast<std::size_t>(id - 1)] = active ? 1 : 0;
        isWork.allNodesActive = isWork.allNodesActive && active;
        if (first || v < isWork.smallest) isWork.smallest = v;
        if (first || v > isWork.largest) isWork.largest = v;
        first = false;
    }
    isiGridRegion(isWork.origin, isWork.extent);
    return true;
}

// Marks the cells that take part and their nodes, and sets up the edge slots. It needs the sizes
// of isiPrepareGridBuild and must run before isiIsoSurfaceFromGrid, which reads all three arrays.
bool isiHashGridCellEdges(const Material* material) {
    const long long cells = isiCellCount(), nodes = isiNodeCount();
    try {
        isWork.cellTaken.assign(static_cast<std::size_t>(cells), 0);
        isWork.nodeTaken.assign(static_cast<std::size_t>(nodes), 0);
        // Three slots for every node, one per direction, each starting as -1, not looked at yet.
        // Nodes on the far borders own slots for edges that don't exist; no cell asks for them.
        isWork.crossingOfEdge.assign(static_cast<std::size_t>(3 * nodes), -1);
        isWork.touchedEdges.clear();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiHashGridCellEdges");
        return false;
    }
    isWork.prime = isiNextPrime(static_cast<int>(cells));
    // The pointer is moved back by one so that ids from 1 index it directly; entry 0 must not be
    // touched.
    std::uint8_t* taken = isWork.nodeTaken.data() - 1;  // by id
    isiForEachCell([&](long long c, const long long* ids) {
        if (!isiCellTakesPart(gd3DGrid.cells[c - 1], material)) return;
        isWork.cellTaken[static_cast<std::size_t>(c - 1)] = 1;
        for (int q = 0; q < 8; ++q) taken[ids[q]] = 1;
    });
    return true;
}

namespace {

// The frame gradient turned into the world (the grid's turn about z) and
// made a unit vector.
Mpoint3 isiTurnAndNormalise(const double frame[3]) {
    const auto& m = isWork.gridTurn;
    Mpoint3 gw{m[0][0] * frame[0] + m[0][1] * frame[1], m[1][0] * frame[0] + m[1][1] * frame[1], frame[2]};
    const double length = std::sqrt(gw.x * gw.x + gw.y * gw.y + gw.z * gw.z);
    // A gradient of practically no length is returned as it is, which avoids dividing by 0 in a
    // flat field.
    if (length > 1e-20) gw = {gw.x / length, gw.y / length, gw.z / length};
    return gw;
}

// The estimate for one node that looks at each neighbour's active flag. It is the slower way, used
// where the ready-made weights of isiDirectionWeights don't hold.
Mpoint3 isiCellNodeGradient(const double* values, int id) {
    if (!isiNodeActive(id)) return {0.0, 0.0, 0.0};
    const GridHeader& g = gd3DGrid;
    const int n[3] = {isWork.ni, isWork.nj, isWork.nk};
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const double* coords[3] = {g.coordX, g.coordY, g.coordZ};
    const int c = id - 1;
    // Undoes the id order. With ni = 2 and nj = 3, id 10 gives c = 9, so i = (9 / 4) % 3 = 2, j =
    // 9 % 4 = 1 and k = 9 / 12 = 0.
    const int index[3] = {(c / (isWork.nj + 1)) % (isWork.ni + 1), c % (isWork.nj + 1),
                          c / ((isWork.nj + 1) * (isWork.ni + 1))};
    const double v = values[c];
    // Derivatives along the grid's own axes, with distances along them, so
    // that a turned grid gives the same gradient as an upright one; then
    // turned into the world.
    double frame[3] = {0.0, 0.0, 0.0};
    for (int d = 0; d < 3; ++d) {
        const int axis = std::abs(codes[d]) - 1;
        if (axis < 0 || axis > 2 || !coords[axis]) continue;
        const int sign = codes[d] > 0 ? 1 : -1;
        // From here on the work is in positions along the frame axis, which run against the index
        // when the direction is backwards. The step takes the same sign, so id + step is always
        // the neighbour at position + 1.
        const int position = sign > 0 ? index[d] : n[d] - index[d];
        const long long step = sign * isiStride(d);
        // The border test must come first: beyond the border the id would belong to another row or
        // lie outside the arrays.
        const bool plus = position < n[d] && isiNodeActive(id + step);
        const bool minus = position > 0 && isiNodeActive(id - step);
        const double p = coords[axis][position];
        double derivative = 0.0;
        // A missing neighbour is replaced by the mirror image of the other one, which makes the
        // result the plain one-sided slope. With p = 10, xm = 8, v = 5 and vm = 1 the mirrored
        // point is 12 with value 9, and the slope is 2. With neither neighbour the derivative
        // stays 0.
        if (!plus && minus) {
            const double xm = coords[axis][position - 1], vm = values[c - step];
            derivative = isiThreePointDerivative(2.0 * p - xm, p, xm, 2.0 * v - vm, v, vm);
        } else if (plus && !minus) {
            const double xp = coords[axis][position + 1], vp = values[c + step];
            derivative = isiThreePointDerivative(xp, p, 2.0 * p - xp, vp, v, 2.0 * v - vp);
        } else if (plus && minus) {
            derivative = isiThreePointDerivative(coords[axis][position + 1], p, coords[axis][position - 1],
                                                 values[c + step], v, values[c - step]);
        }
        frame[axis] = derivative;
    }
    return isiTurnAndNormalise(frame);
}

}  // namespace

Mpoint3 isiEstimateGradientsAtCellNode(const double* values, int id) {
    return isiCellNodeGradient(values, id);
}

namespace {

// The weights of the derivative along one grid direction at each index of
// it, by the values at index - 1, the index and index + 1, where every
// node is active: the three-point derivative inside, the one-sided one at
// the ends.
struct IsoDirectionWeights {
    int axis = -1;  // the frame axis the direction runs along; -1 none
    // Each holds n + 1 entries by grid index, not by position along the axis.
    std::vector<double> previous, self, next;
};

IsoDirectionWeights isiDirectionWeights(int direction) {
    const GridHeader& g = gd3DGrid;
    const int codes[3] = {g.codeI, g.codeJ, g.codeK};
    const int counts[3] = {isWork.ni, isWork.nj, isWork.nk};
    const double* coords[3] = {g.coordX, g.coordY, g.coordZ};
    IsoDirectionWeights w;
    const int axis = std::abs(codes[direction]) - 1;
    // Without a usable axis the vectors stay empty, so callers must test axis before indexing
    // them.
    if (axis < 0 || axis > 2 || !coords[axis]) return w;
    w.axis = axis;
    const int n = counts[direction];
    const int sign = codes[direction] > 0 ? 1 : -1;
    w.previous.assign(static_cast<std::size_t>(n) + 1, 0.0);
    w.self.assign(static_cast<std::size_t>(n) + 1, 0.0);
    w.next.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int index = 0; index <= n; ++index) {
        const int position = sign > 0 ? index : n - index;
        const double p = coords[axis][position];
        // Weights of the values one position further along the axis and
        // one position back.
        double plus = 0.0, own = 0.0, minus = 0.0;
        // The same three weights as in isiThreePointDerivative, with xa the next position and xc
        // the one before. For coordinates 0, 1 and 3 at p = 1 they are 1/6, 1/2 and -2/3; their
        // sum is 0, so a constant field has no slope.
        if (position > 0 && position < n) {
            const double xa = coords[axis][position + 1], xc = coords[axis][position - 1];
            plus = (p - xc) / ((xa - p) * (xa - xc));
            own = (2.0 * p - xa - xc) / ((p - xa) * (p - xc));
            minus = (p - xa) / ((xc - xa) * (xc - p));
        } else if (position > 0) {
            const double h = p - coords[axis][position - 1];
            own = 1.0 / h;
            minus = -1.0 / h;
        } else if (position < n) {
            const double h = coords[axis][position + 1] - p;
            plus = 1.0 / h;
            own = -1.0 / h;
        }
        const std::size_t at = static_cast<std::size_t>(index);
        w.self[at] = own;
        // In a backwards direction the node at index + 1 lies one position back along the axis, so
        // the two outer weights change places.
        w.next[at] = sign > 0 ? plus : minus;
        w.previous[at] = sign > 0 ? minus : plus;
    }
    return w;
}

}  // namespace

// Fills one unit gradient per node from values. The weights depend only on the index along each
// direction, so they are worked out once and each node costs a few products.
bool isiEstimateGradientsAtIsosurfaceCellNodes(const double* values) {
    const long long nodes = isiNodeCount();
    try {
        isWork.gradients.resize(static_cast<std::size_t>(nodes));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiEstimateGradientsAtIsosurfaceCellNodes");
        return false;
    }
    isWork.uniform = false;
    const IsoDirectionWeights w[3] = {isiDirectionWeights(0), isiDirectionWeights(1), isiDirectionWeights(2)};
    const long long stride[3] = {isiStride(0), isiStride(1), isiStride(2)};
    const int counts[3] = {isWork.ni, isWork.nj, isWork.nk};
    Mpoint3* out = isWork.gradients.data() - 1;  // by id
    const double* v = values - 1;
    long long id = 0;
    int index[3];
    // The id is merely counted up, so the loops must nest in id order: k outermost, then i, with j
    // fastest.
    for (index[2] = 0; index[2] <= isWork.nk; ++index[2])
        for (index[0] = 0; index[0] <= isWork.ni; ++index[0])
            for (index[1] = 0; index[1] <= isWork.nj; ++index[1]) {
                ++id;
                // Beside an inactive node the differences are one-sided or
                // none: the node's own estimate.
                bool plain = isWork.allNodesActive;
                // The ready-made weights need the node and all its existing neighbours active.
                // When the whole grid is active these checks are skipped.
                if (!plain) {
                    plain = isiNodeActive(id);
                    for (int d = 0; d < 3 && plain; ++d) {
                        if (index[d] > 0) plain = isiNodeActive(id - stride[d]);
                        if (plain && index[d] < counts[d]) plain = isiNodeActive(id + stride[d]);
                    }
                    if (!plain) {
                        out[id] = isiCellNodeGradient(values, static_cast<int>(id));
                        continue;
                    }
                }
                double frame[3] = {0.0, 0.0, 0.0};
                for (int d = 0; d < 3; ++d) {
                    if (w[d].axis < 0) continue;
                    const std::size_t at = static_cast<std::size_t>(index[d]);
                    double g = w[d].self[at] * v[id];
                    // The border tests keep the reads inside the array; the weight left out there
                    // is 0 anyway.
                    if (index[d] > 0) g += w[d].previous[at] * v[id - stride[d]];
                    if (index[d] < counts[d]) g += w[d].next[at] * v[id + stride[d]];
                    frame[w[d].axis] = g;
                }
                out[id] = isiTurnAndNormalise(frame);
            }
    return true;
}

// Walks the taken cells, finds each edge's crossing once and contours every cell from its twelve
// edges. It writes nudged numbers back into values. The edge slots must all be -1 on entry and are
// left that way, so it can be called again for the next value. Null means failure or an empty
// surface.
TriList* isiIsoSurfaceFromGrid(double value, double* values) {
    TriList* list = isiInitIsoSurfaceTrilist();
    if (!list) return nullptr;
    HashTable* points = nullptr;
    HashTable* normals = nullptr;
    if (!isiOpenCrossingTables(list, &points, &normals, "isiComputeCellEdgeCrossings")) {
        soFreeTriList(&list);
        return nullptr;
    }
    // The nudge of every node of the cells taken, and each node's side of
    // the value: 1 below, 2 above, 0 on it (a flat field at the value).
    const double epsilon = (isWork.largest - isWork.smallest) * 1e-6;
    const long long nodes = isiNodeCount();
    UtLargeVector<std::uint8_t> side;
    struct Crossing {
        std::int32_t vertex, normal;
    };
    std::vector<Crossing> crossings;
    bool failed = false;
    try {
        side.resize(static_cast<std::size_t>(nodes) + 1);
        for (long long id = 1; id <= nodes; ++id) {
            double& v = values[id - 1];
            // Only nodes of taken cells are nudged, which must happen before the sides are worked
            // out, since both the sides and the crossings read the changed numbers.
            if (isWork.nodeTaken[static_cast<std::size_t>(id - 1)]) isiNudgeValue(&v, value, epsilon);
            side[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>((v < value ? 1 : 0) | (v > value ? 2 : 0));
        }
        std::int32_t vertex[12], normal[12];
        const std::uint8_t* taken = isWork.cellTaken.data();
        const double* v = values - 1;
        const long long si = isiStride(0), sk = isiStride(2);
        const int nj = isWork.nj;
        long long cell = 0;
        for (int k = 0; k < isWork.nk && !failed; ++k)
            for (int i = 0; i < isWork.ni && !failed; ++i, cell += nj) {
                const long long base = (static_cast<long long>(k) * (isWork.ni + 1) + i) * (nj + 1) + 1;
                // The four node rows along j that the row of cells spans: a
                // cell whose eight corners all lie on one side is passed by.
                const std::uint8_t* r0 = &side[static_cast<std::size_t>(base)];
                const std::uint8_t* r1 = r0 + si;
                const std::uint8_t* r2 = r0 + sk;
                const std::uint8_t* r3 = r2 + si;
                for (int j = 0; j < nj && !failed; ++j) {
                    // The common bits of eight corners: 1 when all are below, 2 when all are
                    // above, and 0 when they are mixed (1 & 2) or one lies on the value. Only 0
                    // goes on to the edges.
                    const int same = r0[j] & r0[j + 1] & r1[j] & r1[j + 1] & r2[j] & r2[j + 1] & r3[j] & r3[j + 1];
                    if (same || !taken[cell + j]) continue;
                    const long long b = base + j;
                    const long long ids[8] = {b, b + si, b + si + 1, b + 1, b + sk, b + sk + si, b + sk + si + 1, b + sk + 1};
                    const long long c = cell + j + 1;
                    Mpoint3 corners[8];
                    isiCellCornerPositions(i, j, k, corners);
                    for (int s = 0; s < 12 && !failed; ++s) {
                        const CellEdge& e = kCellEdges[s];
                        const long long a = ids[e.lower], bb = ids[e.upper];
                        // All the cells around an edge arrive at the same key: the edge along k
                        // from node 5 has 4 * 3 + 2 = 14.
                        const std::size_t key = static_cast<std::size_t>(a - 1) * 3 + static_cast<std::size_t>(e.direction);
                        std::int32_t& slot = isWork.crossingOfEdge[key];
                        // A slot is -1 until the edge is looked at, then -2 when the value doesn't
                        // cross it, or else an index into crossings. The first cell to arrive does
                        // the work and is given as the crossing's owner.
                        if (slot == -1) {
                            // Noted before the outcome is known, so that the reset at the end also
                            // covers edges without a crossing and one that failed.
                            isWork.touchedEdges.push_back(static_cast<std::int32_t>(key));
                            // Both comparisons are strict, so an edge with an end exactly on the
                            // value is treated as crossed.
                            if ((v[a] < value && v[bb] < value) || (v[a] > value && v[bb] > value)) {
                                slot = -2;
                            } else {
                                Crossing x{-1, -1};
                                if (isiEdgeCrossAt(list, static_cast<int>(a), static_cast<int>(bb), corners[e.lower],
                                                   corners[e.upper], static_cast<int>(c), value, values, points, normals,
                                                   &x.vertex, &x.normal, "isiCellEdgeCross")) {
                                    failed = true;
                                    break;
                                }
                                slot = static_cast<std::int32_t>(crossings.size());
                                crossings.push_back(x);
                            }
                        }
                        // The contouring step takes -1 as an edge without a crossing, so the -2 of
                        // the slots must not be passed on.
                        vertex[s] = slot >= 0 ? crossings[static_cast<std::size_t>(slot)].vertex : -1;
                        normal[s] = slot >= 0 ? crossings[static_cast<std::size_t>(slot)].normal : -1;
                    }
                    if (!failed && !isiContourElement(list, vertex, normal, 12)) failed = true;
                }
            }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("isiComputeCellEdgeCrossings");
        failed = true;
    }
    // Runs after failures too, as the next value relies on clean slots. Resetting the touched ones
    // avoids refilling three entries for every node of the grid.
    for (std::int32_t key : isWork.touchedEdges) isWork.crossingOfEdge[static_cast<std::size_t>(key)] = -1;
    isWork.touchedEdges.clear();
    // The tables serve only to merge equal points and normals during this pass, and are freed
    // whether or not it succeeded.
    utFreeHashTable(points);
    utFreeHashTable(normals);
    if (failed) {
        soFreeTriList(&list);
        return nullptr;
    }
    // On false the list has already been freed by the call, so it is not freed again here.
    if (!isiFinishIsoSurfaceTrilist(&list)) return nullptr;
    return list;
}

// Rebuilds the flagged surfaces and then the caps from one preparation. Each early return before
// the loop leaves the rebuild flags set, so a later call tries again.
void isCreateGridIsoSurfaces() {
    IsoSurfaceData& d = isoSurfaceData;
    if (!d.initialised) return;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni <= 0 || nj <= 0 || nk <= 0) return;
    bool anySurface = false, anyCap = false;
    for (const IsoSurfaceValue* s : d.surfaces) anySurface = anySurface || (s && s->rebuild);
    for (const IsoCapRange* c : d.caps) anyCap = anyCap || (c && c->rebuild);
    if (!anySurface && !anyCap) return;
    if (!isiPrepareGridBuild("isCreateGridIsoSurfaces")) return;
    if (anySurface) {
        // The gradients are estimated once, before the first surface nudges any value, and serve
        // all the surfaces. The nudges stay in isWork.values, so each later surface starts from
        // them.
        if (!isiHashGridCellEdges(nullptr) || !isiEstimateGradientsAtIsosurfaceCellNodes(isWork.values.data())) {
            isiFreeWork();
            return;
        }
        for (IsoSurfaceValue* s : d.surfaces) {
            if (!s || !s->rebuild) continue;
            // Cleared before building: a surface that fails or comes out empty is not tried again
            // until its flag is set anew.
            s->rebuild = 0;
            soFreeTriList(&s->list);
            // For a value that isn't set the old list is gone by now and no new one is made.
            if (!isIsoValueSet(s->value)) continue;
            s->list = isiIsoSurfaceFromGrid(s->value, isWork.values.data());
            // A surface is kept only together with its colour cache; without one the new list is
            // dropped.
            if (s->list && !isiGiveColorCache(s->list, "isCreateGridIsoSurfaces")) soFreeTriList(&s->list);
        }
        // The surfaces' own arrays are emptied here, while the values, node flags and region stay
        // in place through the cap step.
        isWork.cellTaken = {};
        isWork.nodeTaken = {};
        isWork.crossingOfEdge = {};
        isWork.gradients = {};
    }
    if (anyCap) isiBuildCaps();
    isiFreeWork();
    // The grid becomes the owner once the build has run through, even if a single surface failed
    // on the way.
    d.owner = ioGrid;
}
