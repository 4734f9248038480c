// What the grid contour files share: where each contoured triangle goes,
// the in-plane coordinates of the grids and the reading of a grid's
// active data set.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/matrix.h"
#include "data/grid/grid.h"

// Receives every triangle the grid contour routes contour; null sends them
// to the contour lines or colour bands of the contour method. The tests set
// it to watch the triangles and their values.
using GdContourTriangleSink = void (*)(const double* a, const double* b, const double* c, double va, double vb,
                                       double vc, double maximum, double minimum);
extern GdContourTriangleSink gdiContourTriangleSink;

// World axis (0 x, 1 y, 2 z) of a signed axis code; -1 for none.
inline int gdiWorldAxis(int code) {
    const int a = code < 0 ? -code : code;
    return a >= 1 && a <= 3 ? a - 1 : -1;
}

// The in-plane axes (u before v in x, y, z order) of a plane spanned by
// two world axes.
inline void gdiPlaneAxes(int axisA, int axisB, int* u, int* v) {
    *u = axisA < axisB ? axisA : axisB;
    *v = axisA < axisB ? axisB : axisA;
}

// The world positions of the 2D grid's nodes and cell centres, worked out
// once for a whole drawing. For a grid in the x-y plane the in-plane
// coordinates come from one table per node, built with the grid's own
// frame-to-world transform, and the elevations are added as the grid adds
// them, so every point is exactly where the grid puts it; a grid standing
// in another plane is placed point by point by the grid itself.
class Gd2DGridPlacement {
public:
    // Without room for the table each point comes from the grid.
    void build();
    // Only what places one row of nodes at a time (placeRow), for a pass
    // that keeps a few rows instead of the whole table; false for a grid
    // standing in another plane, whose points the grid places itself.
    bool buildRows();
    Mpoint3 node(int id) const;
    Mpoint3 cellCentre(int id) const;
    // After buildRows or build: the x and y of the nodes of row i (nj + 1
    // pairs from j = 1), as the table holds them. It reads the grid and
    // writes nothing else, so rows may be placed on several threads.
    void placeRow(int i, double* xy) const;
    // Node id at the x and y placeRow gave it.
    Mpoint3 nodeAt(const double* xy, int id) const {
        const double elevation = gd2DGrid.nodeElevations ? gd2DGrid.nodeElevations[id - 1] : 0.0;
        return {xy[0], xy[1], elevation + gd2DGrid.originZ};
    }
    // The centre of cell (i, j) from its corners (i, j) and (i + 1, j + 1).
    // Here, not in the source: the passes over the whole grid place every
    // cell of it.
    Mpoint3 centreFrom(const Mpoint3& a, const Mpoint3& b, int i, int j) const {
        return centreOf(a, b, gd2DGrid.nodeElevations, (i - 1) * (nj_ + 1) + j, i * (nj_ + 1) + j, gd2DGrid.originZ);
    }
    // The same from what a pass over a row keeps at hand: the nodes'
    // elevations (null for none), the ids of nodes (i, j) and (i + 1, j)
    // and the grid's origin z.
    static Mpoint3 centreOf(const Mpoint3& a, const Mpoint3& b, const double* elevations, int first, int below,
                            double originZ) {
        const double* e = elevations;
        // With elevations, the mean of the corners (i, j), (i + 1, j),
        // (i + 1, j + 1) and (i, j + 1), summed in that order.
        const double z = e ? (0.0 + e[first - 1] + e[below - 1] + e[below] + e[first]) / 4.0 + originZ
                           : halfway(a.z, b.z);
        return {halfway(a.x, b.x), halfway(a.y, b.y), z};
    }

private:
    // Between two numbers the sum is the same in either order, so only a
    // missing one (NaN, which fmin and fmax pass over) needs the library's
    // calls.
    static double halfway(double a, double b) {
        if (a == a && b == b) return (a + b) / 2.0;
        return (std::fmin(a, b) + std::fmax(a, b)) / 2.0;
    }

    bool ready_ = false;
    Mtx4x4 toWorld_ = {};  // the grid's frame-to-world rotation, worked out once
    int a_ = 0;  // the axis of the grid's I direction
    int nj_ = 0;
    std::vector<double> fi_, fj_;  // frame coordinate of each index along I and J
    std::vector<double> xy_;       // per node id - 1
};

// The active step of the grid's active scalar data set, count values; false
// (after the reader's message, if any) when there is none or it cannot be
// read.
bool gdiReadActiveGridValues(GridHeader& grid, int count, std::vector<float>& values,
                             std::vector<std::uint8_t>& flags);

// One 2 x 2 weighted least-squares plane through a cell's value: the
// neighbours' offsets (du, dv) and values; returns false with (0, 0) when
// the system is singular. With fewer than two neighbours (1e-20, 1e-20).
struct GdGradientNeighbour {
    float value;
    double u, v;
    double distanceSquared;
    std::int32_t id;
};
void gdiSolveCellGradient(double centreU, double centreV, double cellValue, GdGradientNeighbour* neighbours,
                          int count, DoubleMatrix2D matrix, DoubleVector rhs, DoubleVector solution, float* gu,
                          float* gv);
