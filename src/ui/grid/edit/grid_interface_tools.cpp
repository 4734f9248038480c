// The insert tools: a click in the graphics window picks the cell and the
// place of the new grid line or plane.
#include <cmath>

#include "data/grid/edit/grid_interfaces.h"
#include "ui/grid/edit/grid_interface_tools.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

int axisOf(int code) { return code < 0 ? -code : code; }

// Inserting deletes the grid's data sets beyond its elevation data set.
bool insertAllowed(const GridHeader& g) {
    if (g.scalarDataSets.count + g.vectorDataSets.count <= 1) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, "Inserting new interface will delete all data sets.  Proceed anyway?", &answer);
    return answer != 0;
}

int cellIndexAlong(const GridCell* c, int direction) { return direction == 0 ? c->i : direction == 1 ? c->j : c->k; }

void insert2DAt(int direction, int x, int y) {
    GridHeader& g = gd2DGrid;
    if (!g.cells || !(vwView.planView || vwView.frontView || vwView.sideView)) return;
    const int a = axisOf(g.codeI), b = axisOf(g.codeJ);
    const int out = 6 - a - b;
    if (a < 1 || a > 3 || b < 1 || b > 3 || a == b) return;
    // The grid's plane in world coordinates: its normal turned with the grid.
    fdComputeWorldToGridMatrix(&g);
    fdComputeGridToWorldMatrix(&g);
    double normal[3] = {0.0, 0.0, out == 3 ? 1.0 : 0.0};
    if (out != 3) {
        const double t = g.angle * 3.141592654 / 180.0;
        const double gx = out == 1 ? 1.0 : 0.0, gy = out == 2 ? 1.0 : 0.0;
        normal[0] = gx * std::cos(t) - gy * std::sin(t);
        normal[1] = gx * std::sin(t) + gy * std::cos(t);
    }
    const double d = -(normal[0] * g.originX + normal[1] * g.originY + normal[2] * g.originZ);
    double p[3];
    if (!vwPickPointOnPlane(x, y, normal[0], normal[1], normal[2], d, p)) {
        tkBeep();
        return;
    }
    const GridCell* cell = gdFind2DGridCellContaining(p[0], p[1], p[2]);
    if (!cell) {
        tkBeep();
        return;
    }
    if (!insertAllowed(g)) return;
    double frame[3];
    gdWorldToGridFrame(p[0], p[1], p[2], &frame[0], &frame[1], &frame[2], 0);
    const int axis = axisOf(direction == 0 ? g.codeI : g.codeJ);
    if (!geiInsert2DGridInterface(direction, cellIndexAlong(cell, direction), frame[axis - 1])) tkBeep();
}

void insert3DAt(int direction, int x, int y) {
    GridHeader& g = gd3DGrid;
    if (!g.cells) return;
    fdComputeWorldToGridMatrix(&g);
    fdComputeGridToWorldMatrix(&g);
    // The view looks at one face of the first visible cell: the top in plan
    // view, the front (y) or the side (x) of an unturned grid otherwise.
    int faceAxis;
    double normal[3] = {0.0, 0.0, 0.0};
    if (vwView.planView)
        faceAxis = 2;
    else if (vwView.frontView && g.angle == 0.0)
        faceAxis = 1;
    else if (vwView.sideView && g.angle == 0.0)
        faceAxis = 0;
    else {
        tkBeep();
        return;
    }
    normal[faceAxis] = 1.0;
    double p[3];
    if (!vwPickPointOnPlane(x, y, normal[0], normal[1], normal[2], 0.0, p)) {
        tkBeep();
        return;
    }
    const GridCell* cell = gdFindFirstVisible3DGridCell(faceAxis == 0 ? nullptr : &p[0], faceAxis == 1 ? nullptr : &p[1],
                                                        faceAxis == 2 ? nullptr : &p[2]);
    if (!cell) {
        tkBeep();
        return;
    }
    const int axis = axisOf(direction == 0 ? g.codeI : direction == 1 ? g.codeJ : g.codeK);
    // No interface in the plane of the face that was clicked.
    if (axis == faceAxis + 1) {
        tkBeep();
        return;
    }
    if (!insertAllowed(g)) return;
    double lo[3], hi[3];
    gdGet3DGridCellBounds(cell->i, cell->j, cell->k, &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]);
    // The visible face: the top, the front (low y) or the right side.
    const double v = faceAxis == 1 ? lo[1] : hi[faceAxis];
    if (!vwPickPointOnPlane(x, y, normal[0], normal[1], normal[2], -v, p)) {
        tkBeep();
        return;
    }
    double frame[3];
    gdWorldToGridFrame(p[0], p[1], p[2], &frame[0], &frame[1], &frame[2], 1);
    if (!geiInsert3DGridInterface(direction, cellIndexAlong(cell, direction), frame[axis - 1])) {
        tkBeep();
        return;
    }
    noBuildGridNodeElevationFunction(&g, 10);
    g.elevationStale = 0;
}

}  // namespace

void geInsert2DGridRowInterface(int x, int y) { insert2DAt(kGridRowDirection, x, y); }
void geInsert2DGridColumnInterface(int x, int y) { insert2DAt(kGridColumnDirection, x, y); }
void geInsert3DGridRowInterface(int x, int y) { insert3DAt(kGridRowDirection, x, y); }
void geInsert3DGridColumnInterface(int x, int y) { insert3DAt(kGridColumnDirection, x, y); }
void geInsert3DGridLayerInterface(int x, int y) { insert3DAt(kGridLayerDirection, x, y); }
