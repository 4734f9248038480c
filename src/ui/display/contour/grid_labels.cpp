// Contour labels of the grids: placed and removed by hand on the 2D grid,
// and the 3D grid's list thrown away when its layer contours go stale.
#include <new>

#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/display/contour/label_tools.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "data/tin/tinlocate.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "ui/common/cell_picking.h"

namespace {

// The height of the plane a x + b y + c z + d = 0 over the pair of
// coordinates the view shows, and the coordinate it hides, for a point of
// the world read from the screen. False on a plane seen edge-on.
bool completePoint(double a, double b, double c, double d, double* w) {
    if (vwView.frontView) {
        if (b == 0.0) return false;
        w[1] = -(a * w[0] + c * w[2] + d) / b;
    } else if (vwView.sideView) {
        if (a == 0.0) return false;
        w[0] = -(b * w[1] + c * w[2] + d) / a;
    } else {
        if (c == 0.0) return false;
        w[2] = -(a * w[0] + b * w[1] + d) / c;
    }
    return true;
}

}  // namespace

void cnPlaceGridContourLabel(InputPoint point) {
    const bool planeView = vwView.planView || vwView.frontView || vwView.sideView;
    if (!gd2DGrid.cells || !planeView) {
        tkBeep();
        return;
    }
    double w[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(point.x, point.y, w);
    const GridCell* cell = gdFind2DGridCellContaining(w[0], w[1], w[2]);
    double a = 0, b = 0, c = 0, d = 0;
    if (!cell || !gmGetCellTrianglePlane(cell, &a, &b, &c, &d, point.x, point.y) || !completePoint(a, b, c, d, w)) {
        tkBeep();
        return;
    }
    const double z = w[2];
    if (!gmGetCellTriangleDataPlane(cell, &a, &b, &c, &d, point.x, point.y) || c == 0.0) {
        tkBeep();
        return;
    }
    const double v = -(a * w[0] + b * w[1] + d) / c;
    const double value = cniPlacedLabelValue(v, &grid2DDisplay.displayContours);
    char text[64];
    cnFormatContourLabel(value, text, sizeof text);
    iaDragTextLabel(&point, text, contourOptions.labelStyle.u.text.font);
    double end[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(point.x, point.y, end);
    // The label keeps the coordinates the view shows of where the drag
    // ended, and the grid's height where it was clicked.
    const double x = vwView.sideView ? w[0] : end[0];
    const double y = vwView.frontView ? w[1] : end[1];
    const double lz = vwView.planView ? z : end[2];
    ContourLabel* label = new (std::nothrow) ContourLabel{nullptr, x, y, lz, value};
    if (!label) {
        gnOutOfMemory("cnPlaceTinContourLabel");
        return;
    }
    const ContourLabel drawn = *label;
    ContourLabel* labels = static_cast<ContourLabel*>(gd2DGrid.contourLabels);
    cnInsertContourLabel(label, &labels);
    gd2DGrid.contourLabels = labels;
    gd2DGrid.contourLabelsFlag = labels ? 1 : 0;
    cnDrawContourLabel(&drawn);
}

void cnDeleteGridContourLabel(int x, int y) {
    if (!gd2DGrid.cells) {
        tkBeep();
        return;
    }
    ContourLabel* labels = static_cast<ContourLabel*>(gd2DGrid.contourLabels);
    cnDeleteContourLabelAt(&labels, x, y);
    gd2DGrid.contourLabels = labels;
    if (!labels) gd2DGrid.contourLabelsFlag = 0;
}

void cnFreeGridLayerContourLabels() {
    ContourLabel* labels = static_cast<ContourLabel*>(gd3DGrid.contourLabels);
    cnDeleteContourLabels(&labels, &gd3DGrid.contourLabelsFlag);
    gd3DGrid.contourLabels = labels;
}
