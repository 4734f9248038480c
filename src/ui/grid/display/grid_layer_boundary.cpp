// The layer boundaries of the 3D grid: in each layer, row or column of the
// chosen orientation, the sides where the displayed region ends, the
// material changes or active cells meet inactive ones, drawn through the
// middle of each cell.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/mt3d/mt3d_options.h"
#include "render/style/display_style.h"
#include "ui/common/item_draw.h"
#include "toolkit/services/messages.h"

// Builds, keeps and draws a list of line segments around the displayed cells of each layer, row or
// column. gdInvalidate3DGridLayerBoundaryList frees the list and raises the rebuild flag; the next
// gdDisplay3DGridLayerBoundary sees the flag and has the list built before drawing it. The build
// walks the cells plane by plane, and addCell tests a cell's four in-plane neighbours and hands
// the segments to gdiAddEdgeToBoundaryList, which grows the list as needed. The four globals are
// the shared state; during a build the capacity lives in a local variable and reaches its global
// at the end.
LayerBoundaryEdge* gdLayerBoundaryEdges = nullptr;
int gdLayerBoundaryCount = 0;
int gdLayerBoundaryCapacity = 0;
// Cleared when a build reaches its end. A build asked for while the display option is off returns
// early and leaves it raised, so the list is made once the option is on.
std::uint8_t gdLayerBoundaryRebuild = 0;

namespace {

enum Family { kNone, kLayers, kColumns, kRows };

// Face corners (indices into the eight cell corners) and the sides with
// their direction, start and end corner, per family.
struct FamilyShape {
    // Each side is the neighbour direction to look in, then the corners where its line starts and
    // ends: {0, 2, 1} looks in direction 0 and draws from corner 2 to corner 1.
    int sides[4][3];
};
constexpr FamilyShape kLayerShape{{{0, 2, 1}, {1, 0, 3}, {2, 3, 2}, {3, 0, 1}}};
constexpr FamilyShape kColumnShape{{{0, 5, 1}, {1, 0, 4}, {4, 4, 5}, {5, 0, 1}}};
constexpr FamilyShape kRowShape{{{4, 7, 4}, {5, 0, 3}, {2, 3, 7}, {3, 0, 4}}};

// While this holds, the build takes the cells with k = 1, whether shown or not, in place of the
// shown cells.
bool arealValues() {
    const int source = grid3DDisplay.layerContouringOption;
    return (source == 1 && mfDisplay.layerContourArray == 8) ||
           (source == 3 && (mtDisplay.layerContourValue == 5 || mtDisplay.layerContourValue == 6));
}

// Node positions of the whole grid, each worked out once: every node is a
// corner of up to eight cells, and each cell wants its eight corners and
// its centre.
class NodePositions {
public:
    static NodePositions none() { return NodePositions(0); }
    NodePositions() {
        const GridHeader& g = gd3DGrid;
        const long long count = (static_cast<long long>(g.countX) + 1) * (g.countY + 1) * (g.countZ + 1);
        if (!g.nodes || count <= 0) return;
        try {
            xyz_.resize(static_cast<std::size_t>(count));
        } catch (...) {
            // An empty table is no failure: get then asks gdGet3DGridNodeXYZ for each node, slower
            // but with the same position.
            xyz_.clear();
            return;
        }
        for (long long id = 1; id <= count; ++id)
            if (g.nodes[id - 1]) gdGet3DGridNodeXYZ(xyz_[static_cast<std::size_t>(id - 1)].p, static_cast<int>(id));
    }
    // The position of a node, as gdGet3DGridNodeXYZ gives it.
    void get(int id, double out[3]) const {
        if (xyz_.empty()) {
            gdGet3DGridNodeXYZ(out, id);
            return;
        }
        const double* p = xyz_[static_cast<std::size_t>(id - 1)].p;
        out[0] = p[0], out[1] = p[1], out[2] = p[2];
    }

private:
    explicit NodePositions(int) {}
    struct Point {
        double p[3];
    };
    std::vector<Point> xyz_;
};

void addCell(const GridCell* cell, Family family, int* capacity, const NodePositions& nodes) {
    const GridHeader& g = gd3DGrid;
    int ids[8];
    gdGet3DGridCellNodeIds(cell->id, ids);
    double c[8][3];
    for (int q = 0; q < 8; ++q) nodes.get(ids[q], c[q]);
    // The centre as gdGet3DGridCellCenter has it: the middle of the box
    // of the nodes at the cell's own and its opposite corner.
    double low[3], high[3];
    nodes.get(gdGet3DGridNodeId(cell->i, cell->j, cell->k, g.codeI, g.codeJ, g.codeK), low);
    nodes.get(gdGet3DGridNodeId(cell->i + 1, cell->j + 1, cell->k + 1, g.codeI, g.codeJ, g.codeK), high);
    double centreXYZ[3];
    for (int a = 0; a < 3; ++a) centreXYZ[a] = (std::fmin(low[a], high[a]) + std::fmax(low[a], high[a])) / 2.0;
    const FamilyShape& shape = family == kLayers ? kLayerShape : family == kColumns ? kColumnShape : kRowShape;
    const int code = family == kLayers ? g.codeK : family == kColumns ? g.codeJ : g.codeI;
    // The size of the code names the coordinate axis and its sign is dropped: 3 or -3 gives axis
    // 2. Every corner takes the centre's value on that axis, so the lines run halfway through the
    // cell; with nodes at 4 and 10 they lie at 7.
    const int axis = std::abs(code) - 1;
    if (axis >= 0 && axis < 3)
        for (auto& corner : c) corner[axis] = centreXYZ[axis];
    for (const auto& side : shape.sides) {
        const int d = side[0];
        const GridCell* w = gdGet3DGridNeighborCell(cell, d);
        if (w == cell) w = nullptr;
        const bool boundary =
            !w || !w->shown || w->material != cell->material ||
            gdCellShowsScalars(gd3DGrid, w) != gdCellShowsScalars(gd3DGrid, cell);
        if (!boundary) continue;
        const double* a = c[side[1]];
        const double* b = c[side[2]];
        // Kind 1 is later drawn in the layer boundary style, kind 2 in the inactive cell style. An
        // inactive cell adds nothing while inactive cells are not displayed, yet a taken active
        // cell beside it still enters the shared side.
        if (gdCellShowsScalars(gd3DGrid, cell))
            gdiAddEdgeToBoundaryList(a[0], a[1], a[2], b[0], b[1], b[2], 1, capacity);
        else if (grid3DDisplay.inactiveCells.display)
            gdiAddEdgeToBoundaryList(a[0], a[1], a[2], b[0], b[1], b[2], 2, capacity);
    }
}

}  // namespace

void gdiAddEdgeToBoundaryList(double x1, double y1, double z1, double x2, double y2, double z2, int kind,
                              int* capacity) {
    // After a failed allocation the list is null and the rest of the build passes through here
    // without effect.
    if (!gdLayerBoundaryEdges) return;
    if (gdLayerBoundaryCount >= *capacity) {
        int grown = static_cast<int>(*capacity * 1.5);
        // Half as much again can round down to no growth: from capacity 1, 1.5 becomes 1, and this
        // makes it 2.
        if (grown <= gdLayerBoundaryCount) grown = gdLayerBoundaryCount + 1;
        // realloc leaves the old block in place when it fails, so the result is kept apart until
        // it is known and the old block is then freed by hand.
        void* p = std::realloc(gdLayerBoundaryEdges, static_cast<std::size_t>(grown) * sizeof(LayerBoundaryEdge));
        if (!p) {
            gnOutOfMemory("gdiAddEdgeToBoundaryList");
            std::free(gdLayerBoundaryEdges);
            gdLayerBoundaryEdges = nullptr;
            gdLayerBoundaryCount = 0;
            *capacity = 0;
            return;
        }
        gdLayerBoundaryEdges = static_cast<LayerBoundaryEdge*>(p);
        *capacity = grown;
    }
    LayerBoundaryEdge& e = gdLayerBoundaryEdges[gdLayerBoundaryCount++];
    e.start[0] = x1, e.start[1] = y1, e.start[2] = z1;
    e.end[0] = x2, e.end[1] = y2, e.end[2] = z2;
    e.kind = kind;
}

void gdInvalidate3DGridLayerBoundaryList() {
    std::free(gdLayerBoundaryEdges);
    gdLayerBoundaryEdges = nullptr;
    gdLayerBoundaryCount = 0;
    gdLayerBoundaryCapacity = 0;
    gdLayerBoundaryRebuild = 1;
}

void gdBuild3DGridLayerBoundaryList() {
    if (!grid3DDisplay.layerBoundary.display) return;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const bool areal = arealValues();
    const int orientation = grid3DDisplay.layerDisplayOption;
    const bool ortho = orthoMode != 0;
    Family family = kNone;
    // In the ortho mode the slice direction picks the family, otherwise the layer display option
    // does. If nothing matches, the list is left as it is and only the flag is cleared.
    if ((!ortho && orientation == 2) || (ortho && orthoDirection == 1))
        family = kLayers;
    else if ((!ortho && orientation == 1) || (ortho && orthoDirection == 3))
        family = kColumns;
    else if ((!ortho && orientation == 0) || (ortho && orthoDirection == 2))
        family = kRows;
    const GridHeader& g = gd3DGrid;
    if (family != kNone && g.cells && ni > 0 && nj > 0 && nk > 0) {
        // Planes along the family's normal index, then the two in-plane
        // indices, outer then inner.
        int planes = 0, outer = 0, inner = 0;
        long long capacity = 0;
        switch (family) {
            case kLayers:
                planes = nk, outer = ni, inner = nj;
                // A first guess, the outer rim of each plane: 10 by 8 cells in 3 layers give 2 *
                // 18 * 3 = 108 segments, one ortho slice 36. Inner boundaries can need more, and
                // the list then grows.
                capacity = ortho ? 2LL * ni + 2LL * nj : 2LL * (ni + nj) * nk;
                break;
            case kColumns:
                planes = nj, outer = ni, inner = nk;
                capacity = ortho ? 2LL * ni + 2LL * nk : 2LL * (ni + nk) * nj;
                break;
            default:
                planes = ni, outer = nj, inner = nk;
                capacity = ortho ? 2LL * nj + 2LL * nk : 2LL * (nj + nk) * ni;
                break;
        }
        if (capacity < 1) capacity = 1;
        int cap = capacity > 0x3fffffff ? 0x3fffffff : static_cast<int>(capacity);
        std::free(gdLayerBoundaryEdges);
        gdLayerBoundaryCount = 0;
        gdLayerBoundaryEdges =
            static_cast<LayerBoundaryEdge*>(std::malloc(static_cast<std::size_t>(cap) * sizeof(LayerBoundaryEdge)));
        // One slice has too few cells to pay for every node's position.
        const NodePositions nodes = ortho ? NodePositions::none() : NodePositions();
        const int firstPlane = ortho ? orthoSlice : 1;
        const int lastPlane = ortho ? orthoSlice : planes;
        for (int p = firstPlane; p <= lastPlane && p >= 1 && p <= planes; ++p)
            for (int a = 1; a <= outer; ++a)
                for (int b = 1; b <= inner; ++b) {
                    int i, j, k;
                    if (family == kLayers)
                        i = a, j = b, k = p;
                    else if (family == kColumns)
                        i = a, k = b, j = p;
                    else
                        j = a, k = b, i = p;
                    const GridCell* cell = g.cells[gdGet3DGridCellId(i, j, k, g.codeI, g.codeJ, g.codeK) - 1];
                    if (!cell) continue;
                    const bool taken = areal ? cell->k == 1 : cell->shown != 0;
                    if (taken) addCell(cell, family, &cap, nodes);
                }
        gdLayerBoundaryCapacity = gdLayerBoundaryEdges ? cap : 0;
    }
    gdLayerBoundaryRebuild = 0;
}

bool gdDisplay3DGridLayerBoundary() {
    // A list left from a grid since deleted is not drawn.
    if (!gd3DGrid.cells) return false;
    if (gdLayerBoundaryRebuild) gdBuild3DGridLayerBoundaryList();
    // The option is tested here too, since a build with it off returns without touching an older
    // list.
    if (!gdLayerBoundaryEdges || !grid3DDisplay.layerBoundary.display || gdLayerBoundaryCount < 1) return false;
    for (int e = 0; e < gdLayerBoundaryCount; ++e) {
        const LayerBoundaryEdge& edge = gdLayerBoundaryEdges[e];
        dpApplyDisplayStyle(edge.kind == 1 ? &grid3DDisplay.layerBoundary : &grid3DDisplay.inactiveCells);
        dpDrawLine3D(edge.start[0], edge.start[1], edge.start[2], edge.end[0], edge.end[1], edge.end[2]);
    }
    return true;
}
