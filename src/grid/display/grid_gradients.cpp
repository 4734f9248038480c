// Cell gradients of a cell-centred 2D grid and the values built on them, the
// arrays of the 3D grid's layer contour information, and what the grid
// contour files share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "display/contour/contour.h"
#include "display/contour_options.h"
#include "grid/display/grid_contours.h"
#include "grid/display/grid_contours_internal.h"
#include "grid/grid.h"
#include "grid/grid_display_options.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"

// Shared work space: the 2 by 2 system of the gradient fit, one u and one v gradient per cell at
// id - 1, and one saved pair of gradient arrays.
CellGradientBuffers gdCellGradients;
LayerContourInfo gdLayerContourInfo;
// While null, contour triangles are drawn at once; otherwise they go to this function instead.
GdContourTriangleSink gdiContourTriangleSink = nullptr;

// The sink comes first and replaces drawing altogether; it is not given the contour colour.
// Without one, contouring method 1 fills bands and other methods draw lines.
void gdiSendContourTriangle(const double* a, const double* b, const double* c, double va, double vb, double vc,
                            double maximum, double minimum) {
    if (gdiContourTriangleSink) {
        gdiContourTriangleSink(a, b, c, va, vb, vc, maximum, minimum);
    } else if (contourOptions.contouringMethod == 1) {
        cnFillTriangleBands(a, b, c, va, vb, vc, contourDrawColor, maximum, minimum);
    } else {
        cnContourTriangleLines(a, b, c, va, vb, vc, contourDrawColor, maximum, minimum);
    }
}

// Reads the active time step of the active data set, count values and count flags. Both vectors
// are emptied first, so old contents never survive a failure.
bool gdiReadActiveGridValues(GridHeader& grid, int count, std::vector<float>& values,
                             std::vector<std::uint8_t>& flags) {
    values.clear();
    flags.clear();
    const DataSet* set = grid.scalarDataSets.active;
    if (count <= 0 || !set || !set->activeTimeStep) return false;
    if (!fnGetScalarDataFromBinaryFile(set->fileName.c_str(), set->activeTimeStep->fileOffset, count, count, values,
                                       flags))
        return false;
    // A read that succeeds but brings fewer values still fails here, because the caller indexes up
    // to count.
    return values.size() >= static_cast<std::size_t>(count);
}

// Weighted least-squares fit of a plane through the cell's own value: it finds gu and gv so that
// gu * du + gv * dv comes closest to the value differences of the neighbours. The neighbour array
// is reordered, and neighbours must not lie on the centre, since the weight divides by their
// distance.
void gdiSolveCellGradient(double centreU, double centreV, double cellValue, GdGradientNeighbour* n, int count,
                          DoubleMatrix2D a, DoubleVector rhs, DoubleVector solution, float* gu, float* gv) {
    // One neighbour cannot fix two slopes, so the gradient becomes a tiny non-zero number, in
    // effect flat.
    if (count < 2) {
        *gu = *gv = 1e-20f;
        return;
    }
    int farthest = 0;
    for (int q = 1; q < count; ++q)
        if (n[q].distanceSquared > n[farthest].distanceSquared) farthest = q;
    // The farthest neighbour goes last: its distance sets the reach, where the weight falls to
    // zero, so the loop can leave it out. With just two neighbours both are needed and both weigh
    // 1.
    std::swap(n[farthest], n[count - 1]);
    const int used = count == 2 ? 2 : count - 1;
    const double reach = std::sqrt(n[count - 1].distanceSquared);
    double a11 = 0, a12 = 0, a22 = 0, r1 = 0, r2 = 0;
    for (int q = 0; q < used; ++q) {
        double w = 1.0;
        if (count != 2) {
            const double d = std::sqrt(n[q].distanceSquared);
            // This equals 1/d - 1/reach. With reach 2, a neighbour at distance 1 gets t = 0.5 and
            // weight 0.25, one at distance 2 gets 0.
            const double t = (reach - d) / (reach * d);
            w = t * t;
        }
        const double du = n[q].u - centreU, dv = n[q].v - centreV;
        const double df = static_cast<double>(n[q].value) - cellValue;
        a11 += w * du * du;
        a12 += w * du * dv;
        a22 += w * dv * dv;
        r1 += w * df * du;
        r2 += w * df * dv;
    }
    // Symmetric band storage with indices from 1: each row starts with its diagonal term, so a22
    // stands in a[2][1], and a[2][2] lies outside the matrix. The equal off-diagonal term a12 is
    // stored once.
    a[1][1] = a11, a[1][2] = a12, a[2][1] = a22, a[2][2] = 0.0;
    rhs[1] = r1, rhs[2] = r2;
    solution[1] = solution[2] = 0.0;
    // When the solver reports failure the gradient is zero, and interpolation then uses the cell's
    // plain value.
    if (mxSolveBandSystem(a, solution, rhs, 2, 2)) {
        *gu = static_cast<float>(solution[1]);
        *gv = static_cast<float>(solution[2]);
    } else {
        *gu = *gv = 0.0f;
    }
}

// ---- 2D cell gradients ---------------------------------------------------------------------

namespace {

// The world axes (0 x, 1 y, 2 z) of the 2D grid's plane, u before v.
void planeAxes(int* au, int* av) {
    *au = 0, *av = 1;
    gdiPlaneAxes(gdiWorldAxis(gd2DGrid.codeI), gdiWorldAxis(gd2DGrid.codeJ), au, av);
    // A negative u axis means that no usable pair was found; the x, y plane is taken instead.
    if (*au < 0) *au = 0, *av = 1;
}

double component(const Mpoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Whether the cell takes part: it shows the active data set's values.
bool cell2DActive(int id) {
    // Ids start at 1 and the array at 0. The upper end is not tested, so the id must not exceed
    // the cell count.
    const GridCell* c = (gd2DGrid.cells && id >= 1) ? gd2DGrid.cells[id - 1] : nullptr;
    return gdCellShowsScalars(gd2DGrid, c);
}

// An id beyond the buffer gives 0, so with no gradients at hand the blend becomes a plain
// inverse-square average of cell values.
float gradientOf(const std::vector<float>& g, int id) {
    return id >= 1 && static_cast<std::size_t>(id) <= g.size() ? g[static_cast<std::size_t>(id) - 1] : 0.0f;
}

// Inverse-square weighted blend of the planes of the cells at the point,
// (au, av) the plane's axes.
float blendCells(const int* ids, int count, const Mpoint3* centres, const float* values, double x, double y,
                 double z, int au, int av) {
    // No cell around the point gives 0. The caller passes at most four cells, the size of the
    // weights array.
    if (count == 0) return 0.0f;
    const Mpoint3 p{x, y, z};
    const double pu = component(p, au), pv = component(p, av);
    float weights[4];
    float total = 0.0f;
    for (int q = 0; q < count; ++q) {
        const double dx = x - centres[q].x, dy = y - centres[q].y, dz = z - centres[q].z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        // A point on a cell centre takes that cell's own value.
        if (d2 == 0.0) return values[ids[q] - 1];
        // Distances 1 and 2 give weights 1 and 0.25, so shares of 0.8 and 0.2. The distance uses
        // all three axes, the plane below just u and v.
        weights[q] = static_cast<float>(1.0 / d2);
        total += weights[q];
    }
    double result = 0.0;
    for (int q = 0; q < count; ++q) {
        const double cu = component(centres[q], au), cv = component(centres[q], av);
        // The cell's value carried along its gradient to the point: value 10 with a u gradient of
        // 2 gives 11 at half a unit further along u.
        const double plane = values[ids[q] - 1] + gradientOf(gdCellGradients.cellGradientU, ids[q]) * (pu - cu) +
                             gradientOf(gdCellGradients.cellGradientV, ids[q]) * (pv - cv);
        result += (weights[q] / total) * plane;
    }
    return static_cast<float>(result);
}

// Every cell's centre and whether it shows the data set's values, found
// once for a pass over the whole grid: the neighbour searches then look
// them up instead of placing each cell again for every neighbour.
struct CellTable {
    std::vector<Mpoint3> centres;     // by cell id - 1
    std::vector<std::uint8_t> shows;  // by cell id - 1
};

// False after the out-of-memory report.
bool buildCellTable(int cells, const char* caller, CellTable* table) {
    // Reserving both arrays here keeps the push_back calls below from allocating, so they need no
    // handler of their own.
    try {
        table->centres.reserve(static_cast<std::size_t>(cells));
        table->shows.reserve(static_cast<std::size_t>(cells));
    } catch (const std::bad_alloc&) {
        *table = CellTable{};
        gnOutOfMemory(caller);
        return false;
    }
    Gd2DGridPlacement place;
    place.build();
    for (int id = 1; id <= cells; ++id) {
        // A missing record is left out, as a neighbour and as a cell.
        const bool present = gd2DGrid.cells[id - 1] != nullptr;
        // A missing cell still gets an entry, which keeps the later cells at index id - 1.
        table->centres.push_back(present ? place.cellCentre(id) : Mpoint3{});
        table->shows.push_back(present && cell2DActive(id) ? 1 : 0);
    }
    return true;
}

}  // namespace

void gdMidpoint3D(double x1, double y1, double z1, double x2, double y2, double z2, double* result) {
    result[0] = (x1 + x2) / 2.0;
    result[1] = (y1 + y2) / 2.0;
    result[2] = (z1 + z2) / 2.0;
}

// May be called again at any time, since the handles are reset after release. The index bounds
// must match those used in gdAllocGridValueBuffers. The saved gradient pair is not touched.
void gdFreeGridValueBuffers() {
    CellGradientBuffers& b = gdCellGradients;
    if (b.matrix) mxFreeDoubleMatrix2D(b.matrix, 1, 2, 1, 2);
    if (b.rightHandSide) mxFreeDoubleVector(b.rightHandSide, 1, 2);
    if (b.solution) mxFreeDoubleVector(b.solution, 1, 2);
    b.matrix = DoubleMatrix2D{};
    b.rightHandSide = DoubleVector{};
    b.solution = DoubleVector{};
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<float>().swap(b.cellGradientU);
    std::vector<float>().swap(b.cellGradientV);
}

bool gdAllocGridValueBuffers(int cellCount, int /*nodeCount*/) {
    // Other grid types use no cell gradients: this is success, and existing buffers stay as they
    // are.
    if (gd2DGrid.type != 1) return true;
    gdFreeGridValueBuffers();
    CellGradientBuffers& b = gdCellGradients;
    b.matrix = mxDoubleMatrix2D(1, 2, 1, 2);
    b.rightHandSide = mxDoubleVector(1, 2);
    b.solution = mxDoubleVector(1, 2);
    if (!b.matrix || !b.rightHandSide || !b.solution) {
        gdFreeGridValueBuffers();
        return false;
    }
    b.solution[1] = b.solution[2] = 0.0;
    try {
        // Zero is also the gradient that cells left out of the later calculation keep; a negative
        // count is taken as 0.
        b.cellGradientU.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
        b.cellGradientV.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
    } catch (const std::bad_alloc&) {
        gdFreeGridValueBuffers();
        gnOutOfMemory("gdAllocGridValueBuffers");
        return false;
    }
    return true;
}

// Sets the current gradients aside and starts zeroed ones for another cell count, while the matrix
// and vectors stay shared. There is one saved level: a second push before gdPopGridValueBuffers
// overwrites the first.
void gdPushGridValueBuffers(int cellCount) {
    CellGradientBuffers& b = gdCellGradients;
    b.savedGradientU = std::move(b.cellGradientU);
    b.savedGradientV = std::move(b.cellGradientV);
    try {
        b.cellGradientU.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
        b.cellGradientV.assign(static_cast<std::size_t>(cellCount > 0 ? cellCount : 0), 0.0f);
    } catch (const std::bad_alloc&) {
        // Empty arrays fail the size test in gdCalc2DGridCellContourInfo for a grid with cells, so
        // nothing is written to them; the saved pair can still be popped.
        b.cellGradientU.clear();
        b.cellGradientV.clear();
        gnOutOfMemory("gdPushGridValueBuffers");
    }
}

// Drops the current gradients and brings back the saved ones. Without a push before it, the
// current arrays end up empty.
void gdPopGridValueBuffers() {
    CellGradientBuffers& b = gdCellGradients;
    b.cellGradientU = std::move(b.savedGradientU);
    b.cellGradientV = std::move(b.savedGradientV);
    std::vector<float>().swap(b.savedGradientU);
    std::vector<float>().swap(b.savedGradientV);
}

// Fills the gradient of each cell that shows values, from neighbours up to two cells away in i and
// j. gdAllocGridValueBuffers must have run for the same cell count, or nothing happens. Cells that
// show no values keep the gradients they had.
void gdCalc2DGridCellContourInfo(const float* values) {
    CellGradientBuffers& b = gdCellGradients;
    int ni = 0, nj = 0;
    if (!gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.cells) return;
    const int cells = ni * nj;
    const int nodes = (ni + 1) * (nj + 1);
    // Gradients only for buffers made for this grid.
    if (b.cellGradientU.size() != static_cast<std::size_t>(cells) ||
        b.cellGradientV.size() != static_cast<std::size_t>(cells) || !b.matrix)
        return;
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    // Null asks for the active data set's values from its file; the local vector must then outlive
    // the loop that reads through this pointer.
    if (!values) {
        if (!gdiReadActiveGridValues(gd2DGrid, cells, read, flags)) return;
        values = read.data();
    }
    CellTable table;
    if (!buildCellTable(cells, "gdCalc2DGridCellContourInfo", &table)) return;
    int au = 0, av = 1;
    planeAxes(&au, &av);
    const bool progress = cells > 2000 || nodes > 2000;
    // The early returns all lie above this call, so a progress display that is started is also
    // ended by the call with 2.
    if (progress) gnProgress(0.0, "Calculating cell contour information", 0);
    int shownPercent = -1;
    // The search window is 5 by 5 cells without its centre, at most 24 neighbours.
    GdGradientNeighbour neighbours[25];
    for (int id = 1; id <= cells; ++id) {
        const GridCell* cell = gd2DGrid.cells[id - 1];
        if (table.shows[static_cast<std::size_t>(id) - 1]) {
            const Mpoint3& centre = table.centres[static_cast<std::size_t>(id) - 1];
            const double cu = component(centre, au), cv = component(centre, av);
            int count = 0;
            // The neighbours in the order of the search: rows of i, then j.
            for (int i = std::max(1, cell->i - 2); i <= std::min(ni, cell->i + 2); ++i) {
                for (int j = std::max(1, cell->j - 2); j <= std::min(nj, cell->j + 2); ++j) {
                    if (i == cell->i && j == cell->j) continue;
                    // Ids run through j first: with nj = 4, the cell i = 2, j = 3 has id 7. The
                    // table and the values rely on this order.
                    const int other = (i - 1) * nj + j;
                    if (!table.shows[static_cast<std::size_t>(other) - 1]) continue;
                    const Mpoint3& at = table.centres[static_cast<std::size_t>(other) - 1];
                    GdGradientNeighbour& n = neighbours[count++];
                    n.u = component(at, au);
                    n.v = component(at, av);
                    n.value = values[other - 1];
                    n.id = other;
                    // Measured within the grid's plane; an offset along the third axis does not
                    // count.
                    n.distanceSquared = (n.u - cu) * (n.u - cu) + (n.v - cv) * (n.v - cv);
                }
            }
            gdiSolveCellGradient(cu, cv, values[id - 1], neighbours, count, b.matrix, b.rightHandSide, b.solution,
                                 &b.cellGradientU[id - 1], &b.cellGradientV[id - 1]);
        }
        if (progress) {
            const int percent = static_cast<int>(100.0 * id / cells);
            // With 4000 cells, ids 200 to 239 all come to 5 percent; remembering the last figure
            // reports it once.
            if (percent % 5 == 0 && percent != shownPercent) {
                shownPercent = percent;
                gnProgress(static_cast<double>(id) / cells, "Calculating cell contour information", 1);
            }
        }
    }
    if (progress) gnProgress(1.0, "Calculating cell contour information", 2);
}

// Blends the cells that meet at the node, but at the given point, which need not be the node
// itself. Gradients must be calculated beforehand to have an effect. Bad input, or no showing cell
// around the node, gives 0.
float gdInterpolateCellValuesAtPoint(double x, double y, double z, int nodeId, const float* values) {
    int ni = 0, nj = 0;
    if (!values || !gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.nodes || nodeId < 1 ||
        nodeId > (ni + 1) * (nj + 1))
        return 0.0f;
    const GridNode* node = gd2DGrid.nodes[nodeId - 1];
    if (!node) return 0.0f;
    int ids[4];
    Mpoint3 centres[4];
    int count = 0;
    // Node (i, j) touches cells (i-1, j-1) to (i, j). The corner node (1, 1) keeps just cell (1,
    // 1), the other three being off the grid.
    const int offsets[4][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
    for (const auto& o : offsets) {
        const int i = node->i + o[0], j = node->j + o[1];
        if (i < 1 || i > ni || j < 1 || j > nj) continue;
        const int id = gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
        if (!cell2DActive(id)) continue;
        ids[count] = id;
        centres[count++] = gdGet2DGridCellCenter(id);
    }
    int au = 0, av = 1;
    planeAxes(&au, &av);
    return blendCells(ids, count, centres, values, x, y, z, au, av);
}

// Does for all nodes what gdInterpolateCellValuesAtPoint does for one, with the centres found once
// in a table. On failure the output is empty.
bool gdInterpolateCellValuesAtNodes(const float* values, std::vector<float>& out) {
    out.clear();
    int ni = 0, nj = 0;
    if (!values || !gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.nodes || !gd2DGrid.cells) return false;
    const int cells = ni * nj, nodes = (ni + 1) * (nj + 1);
    CellTable table;
    if (!buildCellTable(cells, "gdInterpolateCellValuesAtNodes", &table)) return false;
    try {
        // The new entries are 0, the value that missing and inactive nodes keep.
        out.resize(static_cast<std::size_t>(nodes));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gdInterpolateCellValuesAtNodes");
        return false;
    }
    int au = 0, av = 1;
    planeAxes(&au, &av);
    Gd2DGridPlacement place;
    place.build();
    const int offsets[4][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
    for (int id = 1; id <= nodes; ++id) {
        const GridNode* node = gd2DGrid.nodes[id - 1];
        if (!node || !node->active) continue;
        int ids[4];
        Mpoint3 centres[4];
        int count = 0;
        for (const auto& o : offsets) {
            const int i = node->i + o[0], j = node->j + o[1];
            if (i < 1 || i > ni || j < 1 || j > nj) continue;
            const int cell = (i - 1) * nj + j;
            if (!table.shows[static_cast<std::size_t>(cell) - 1]) continue;
            ids[count] = cell;
            centres[count++] = table.centres[static_cast<std::size_t>(cell) - 1];
        }
        const Mpoint3 p = place.node(id);
        out[static_cast<std::size_t>(id) - 1] = blendCells(ids, count, centres, values, p.x, p.y, p.z, au, av);
    }
    return true;
}

// Value at a point on the side between two cells. Cell A must take part, as it is used untested;
// cell B is -1 at the grid's edge, and then A's plane alone decides.
float gdCalc2DGridMidsideValue(const float* values, double x, double y, double z, const double* centreA, int idA,
                               int idB, double minimum, double maximum) {
    int ids[2] = {idA, idB};
    Mpoint3 centres[2] = {{centreA[0], centreA[1], centreA[2]}, {}};
    int count = 1;
    if (idB != -1 && cell2DActive(idB)) {
        centres[1] = gdGet2DGridCellCenter(idB);
        count = 2;
    }
    int au = 0, av = 1;
    planeAxes(&au, &av);
    float value = blendCells(ids, count, centres, values, x, y, z, au, av);
    // Planes can overshoot the data: value 10 with gradient 2 gives 16 three units away, and a
    // maximum of 12 brings it back to 12.
    if (value < minimum) value = static_cast<float>(minimum);
    if (value > maximum) value = static_cast<float>(maximum);
    return value;
}

// ---- Layer contour arrays ------------------------------------------------------------------

void gdFreeGridDisplayArrays(int /*mode*/) {
    // Releases the memory but leaves isCurrent alone; gdAllocGridDisplayArrays clears that itself.
    std::vector<float>().swap(gdLayerContourInfo.nodeValues);
    std::vector<float>().swap(gdLayerContourInfo.midsideValues);
}

// Which index is constant in the drawn layers: 2 for k, 1 for j, 0 for i. An orthogonal view
// decides by its direction, otherwise the display option does, with 2 for values out of range.
int gdiLayerOrientation() {
    if (orthoMode) return orthoDirection == 1 ? 2 : orthoDirection == 3 ? 1 : 0;
    const int o = grid3DDisplay.layerDisplayOption;
    return o >= 0 && o <= 2 ? o : 2;
}

void gdAllocGridDisplayArrays(int ni, int nj, int nk, int mode) {
    LayerContourInfo& info = gdLayerContourInfo;
    // Mode -1 marks the values as out of date and keeps the arrays for refilling.
    if (mode == -1) {
        info.isCurrent = 0;
        return;
    }
    if (mode == 2 || gd3DGrid.type != 1) return;
    // The old arrays go first, so after bad dimensions or a failed allocation none are left from
    // an earlier grid.
    info.isCurrent = 0;
    gdFreeGridDisplayArrays(mode);
    if (ni < 1 || nj < 1 || nk < 1) return;
    const std::size_t i1 = static_cast<std::size_t>(ni) + 1, j1 = static_cast<std::size_t>(nj) + 1,
                      k1 = static_cast<std::size_t>(nk) + 1;
    std::size_t nodes = i1 * j1 * k1;
    // An orthogonal view needs the nodes of one layer, not of the whole grid: for 3 by 2 by 1
    // cells seen in direction 1, 4 * 3 = 12 instead of 24.
    if (orthoMode) nodes = orthoDirection == 1 ? i1 * j1 : orthoDirection == 3 ? i1 * k1 : j1 * k1;
    std::size_t sides = 0;
    if (grid3DDisplay.layerOptimizeOption == 1) {
        const std::size_t I = static_cast<std::size_t>(ni), J = static_cast<std::size_t>(nj),
                          K = static_cast<std::size_t>(nk);
        switch (gdiLayerOrientation()) {
            // Cell sides within each layer, times the number of layers. For 3 by 2 by 1 cells: 1 *
            // (3 * 3 + 4 * 2) = 17, a shared side counted once.
            case 2: sides = K * (I * (J + 1) + (I + 1) * J); break;
            case 1: sides = J * (I * (K + 1) + (I + 1) * K); break;
            default: sides = I * (J * (K + 1) + (J + 1) * K); break;
        }
    }
    try {
        // The unset markers tell entries not yet calculated from real values.
        info.nodeValues.assign(nodes, kLayerNodeUnset);
        info.midsideValues.assign(sides, kLayerMidsideUnset);
    } catch (const std::bad_alloc&) {
        // The node array may already exist when the midside array fails; both are dropped
        // together.
        gdFreeGridDisplayArrays(mode);
        gnOutOfMemory("gdAllocGridDisplayArrays");
    }
}
