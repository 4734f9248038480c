/*
 * Projects a 2D grid cell's corners and centre to the screen, finds the centre triangle that holds
 * the given point, and fits a plane to it. Both public functions share one hit test on the real
 * positions; they differ in whether the plane takes coordinates or data values. The view and the
 * grid are globals, read afresh at each call.
 */
#include "ui/common/cell_picking.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/tin/tinlocate.h"
#include "foundation/geom2d.h"
#include "render/view/view.h"

namespace {

// Converting an out-of-range double to int is undefined, so far-off points are clamped to the int
// limits. NaN fails the first comparison too and becomes 0; other values truncate toward zero,
// 10.9 to 10.
int gmiScreenCoordinate(double s) {
    if (!(s > -2147483648.0)) return std::isnan(s) ? 0 : -2147483647 - 1;
    if (s > 2147483647.0) return 2147483647;
    return static_cast<int>(s);
}

POINT gmiToScreen(const Mpoint3& p) {
    double sx, sy;
    if (vwView.planView) {
        sx = vwWorldToScreenX(p.x);
        sy = vwWorldToScreenY(p.y);
    } else {
        vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
    }
    return {gmiScreenCoordinate(sx), gmiScreenCoordinate(sy)};
}

// Corners (i, j), (i+1, j), (i+1, j+1), (i, j+1) and the centre of a 2D
// cell; the centre triangle k under the screen point, or -1.
int gmiCellTriangleUnder(const GridCell* cell, Mpoint3 corners[4], Mpoint3* centre, int ids[4], int sx, int sy) {
    gdGet2DGridCellNodeIds(cell->id, ids);
    for (int k = 0; k < 4; ++k) corners[k] = gdGet2DGridNodeXYZ(ids[k]);
    *centre = gdGet2DGridCellCenter(cell->id);
    POINT screen[4];
    for (int k = 0; k < 4; ++k) screen[k] = gmiToScreen(corners[k]);
    const POINT middle = gmiToScreen(*centre);
    for (int k = 0; k < 4; ++k) {
        const POINT triangle[3] = {screen[k], screen[(k + 1) % 4], middle};
        // A result of 0 counts as a hit, and the lowest k wins if several triangles accept the
        // point.
        if (gmPointInScreenPolygon(triangle, 3, sx, sy) >= 0) return k;
    }
    return -1;
}

// The value takes the place of the coordinate along the axis that the 2D
// grid does not span.
Mpoint3 gmiWithValue(const Mpoint3& p, double value) {
    // The signs of the codes do not matter: 1 and -3 add to 4, so the value replaces y.
    switch (std::abs(gd2DGrid.codeI) + std::abs(gd2DGrid.codeJ)) {
    case 4: return {p.x, value, p.z};
    case 5: return {value, p.y, p.z};
    default: return {p.x, p.y, value};
    }
}

}  // namespace

int gmGetCellTrianglePlane(const GridCell* cell, double* a, double* b, double* c, double* d, int sx, int sy) {
    Mpoint3 corners[4], centre;
    int ids[4];
    const int k = gmiCellTriangleUnder(cell, corners, &centre, ids, sx, sy);
    if (k < 0) return 0;
    gmiPlane(corners[k], corners[(k + 1) % 4], centre, a, b, c, d);
    return 1;
}

int gmGetCellTriangleDataPlane(const GridCell* cell, double* a, double* b, double* c, double* d, int sx, int sy) {
    Mpoint3 corners[4], centre;
    int ids[4];
    const int k = gmiCellTriangleUnder(cell, corners, &centre, ids, sx, sy);
    if (k < 0) return 0;
    double values[4];
    // Node ids start at 1, the array at 0. The values keep the corner order, so k indexes both.
    for (int n = 0; n < 4; ++n) values[n] = gd2DGrid.nodes[ids[n] - 1]->value;
    double centreValue;
    if (gd2DGrid.type == 1) {
        const DataSet* active = gd2DGrid.scalarDataSets.active;
        if (!active || !active->activeTimeStep) return 0;
        int cells = 0, nodes = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        std::uint8_t activeFlag = 1;
        centreValue = fnGetScalarDatumFromBinaryFile(active->fileName.c_str(), active->activeTimeStep->fileOffset, cell->id,
                                                     &activeFlag, cells);
    } else {
        // Corner values 2, 4, 6 and 8 give 5 at the centre.
        centreValue = (values[0] + values[1] + values[2] + values[3]) / 4.0;
    }
    // For k = 3 the second corner wraps round to 0.
    gmiPlane(gmiWithValue(corners[k], values[k]), gmiWithValue(corners[(k + 1) % 4], values[(k + 1) % 4]),
             gmiWithValue(centre, centreValue), a, b, c, d);
    return 1;
}
