// Dragging a grid node with the Move Boundary tools: the grid lines through
// the node follow it as a rubber-band outline of the cells around it, a
// position that would fold the grid is refused, and the grid lines move for
// good at the release.
#include <cmath>
#include <cstdlib>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/grid/display/grid_display.h"
#include "ui/geology/sections/section_cut.h"
#include "data/grid/grid.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/editwin/move_checks.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/tools/drags.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

struct Range {
    int corner = 0, edge = 0, face = 0;
};

bool ewiValueIsElevation(const DataSetList& scalars) { return scalars.active && scalars.active == scalars.mapped; }

void ewiDrawCells(bool twoD, const double p[3], const Range& r) {
    if (twoD)
        gdDraw2DGridNodeDragLines(p[0], p[1], p[2], r.corner, r.edge);
    else
        gdDraw3DGridNodeDragLines(p[0], p[1], p[2], r.corner, r.edge, r.face);
}

// The coordinate across the grid's plane: z for an x-y grid (and always
// for the 3D grid), y for an x-z grid, x for a y-z grid.
int ewiOffPlaneAxis(bool twoD) {
    if (!twoD) return 2;
    const int a = std::abs(gd2DGrid.codeI), b = std::abs(gd2DGrid.codeJ);
    return 6 - a - b - 1;
}

// The point of the picked face of the 3D grid under the cursor: the face
// is the plane through the node normal to the grid's axis (turned with the
// grid); false when the view ray runs along it.
bool ewiPointOnFace(int px, int py, const double node[3], int axis, double coordinate, double out[3]) {
    if (axis == 2) return vwPickPointOnPlane(px, py, 0.0, 0.0, 1.0, -coordinate, out);
    double o[3], e[3];
    vwGridFrameToWorld(0.0, 0.0, 0.0, &o[0], &o[1], &o[2], 1);
    vwGridFrameToWorld(axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, 0.0, &e[0], &e[1], &e[2], 1);
    double n[3] = {e[0] - o[0], e[1] - o[1], 0.0};
    const double length = std::hypot(n[0], n[1]);
    if (length <= 0.0) return false;
    n[0] /= length;
    n[1] /= length;
    const double d = -(n[0] * node[0] + n[1] * node[1]);
    return vwPickPointOnPlane(px, py, n[0], n[1], 0.0, d, out);
}

bool ewiTakeGridNodeSelection(SelectionList* list, GridNode* node, bool twoD) {
    if (list->count == 1 && list->first->item == node) {
        twoD ? seToggle2DGridNodeMarker(node) : seToggle3DGridNodeMarker(node);
        return true;
    }
    if (list->first) seClearAllSelections(0);
    if (!seAppendToSelection(list, node)) {
        gnOutOfMemory("ewDragGridNode");
        return false;
    }
    return true;
}

void ewiDeleteGridContourLabels(GridHeader& grid) {
    if (!grid.contourLabels && !grid.contourLabelsFlag) return;
    auto* labels = static_cast<ContourLabel*>(grid.contourLabels);
    cnDeleteContourLabels(&labels, &grid.contourLabelsFlag);
    grid.contourLabels = nullptr;
    grid.contourLabelsFlag = 0;
}

}  // namespace

void ewDragGridNode(SelectionList* selection, GridNode* node, int control, int axis, double coordinate) {
    if (!selection || !node) return;
    const bool twoD = currentModule == MODULE_2DGRID;
    GridHeader& grid = twoD ? gd2DGrid : gd3DGrid;
    if (!ewiTakeGridNodeSelection(selection, node, twoD)) return;
    ewUpdateEditWindow(0, 0, false);

    double at[3];
    if (twoD) {
        const Mpoint3 p = gdGet2DGridNodeXYZ(node->id);
        at[0] = p.x;
        at[1] = p.y;
        at[2] = p.z;
    } else {
        gdGet3DGridNodeXYZ(at, node->id);
    }
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(at[0], at[1], at[2], &sx, &sy);
    DragCursor cursor{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};

    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
    const bool down = vwView.alpha == 90.0;
    const int offAxis = ewiOffPlaneAxis(twoD);
    bool drawn = false, valueSet = false;
    Range range;
    bool moved = false;
    while (ewiNextDragPixel(&cursor, &moved)) {
        if (!moved) continue;
        int px = cursor.x, py = cursor.y;
        DragPosition p{};
        if (!down && !twoD && !control) {
            double q[3];
            if (!ewiPointOnFace(px, py, at, axis, coordinate, q)) continue;
            p = DragPosition{q[0], q[1], q[2], px, py};
        } else if (!ewiPositionFromCursor(&px, &py, at, control, twoD || control, &p)) {
            continue;
        }
        ewiWidenDragZLimits(p.z);
        Range next;
        const bool invalid = twoD ? ewi2DGridNodeMoveInvalid(node, p.x, p.y, p.z, &next.corner, &next.edge)
                                  : ewi3DGridNodeMoveInvalid(node, p.x, p.y, p.z, &next.corner, &next.edge, &next.face);
        if (invalid) continue;
        ewiSetDragCoordinates(p.x, p.y, p.z);
        if (drawn) ewiDrawCells(twoD, at, range);
        at[0] = p.x;
        at[1] = p.y;
        at[2] = p.z;
        range = next;
        if (!vwView.planView) {
            if (ewiValueIsElevation(grid.scalarDataSets)) {
                drSetDrawMode(0);
                node->value = ewiTakeElevationValue(at[offAxis], at[2], true);
                drSetDrawMode(1);
                valueSet = true;
            }
            grid.elevationsEdited = 1;
            if (twoD) {
                fnGridDisplayChanged(MODULE_2DGRID);
            } else {
                grid.elevationStale = 1;
                fnDataSetsChanged = 1;
            }
            fnExtendMappedFunctionRange(at[2]);
        }
        ewiDrawCells(twoD, at, range);
        drawn = true;
        drFlush();
    }
    if (drawn) ewiDrawCells(twoD, at, range);
    drSetDrawMode(0);
    drFlush();

    ewiDeleteGridContourLabels(grid);
    if (twoD) {
        geMove2DGridNodeAndRedraw(node, at[0], at[1], at[2]);
        if (grid.nodeElevations) {
            double g[3];
            vwWorldToGridFrame(at[0], at[1], at[2], &g[0], &g[1], &g[2], 0);
            grid.nodeElevations[node->id - 1] = g[offAxis];
        }
    } else {
        if (valueSet) geSet3DGridLayerNodeValues(node);
        geMove3DGridNodeAndRedraw(node, at[0], at[1], at[2]);
        // Cut after the move: the sections must show the grid as it now is.
        xsUpdateGridXSections();
    }
    twoD ? seDraw2DGridNodeMarker(node) : seDraw3DGridNodeMarker(node);
    fnUpdateMappedFunctionRange();
}
