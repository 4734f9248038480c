// The 2D grid's layers: material fills, cell outlines, the outline of the
// active region and the markers at its computational points.
#include <cmath>

#include "data/datasets/material.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/style/display_style.h"
#include "render/scene/item_draw.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"

namespace {

// Draws the 2D grid in layers, each a separate walk over the cells or nodes of gd2DGrid that
// filters them, picks a style where the layer has one, and hands each item to a drawing helper.
// cellCount and nodeCount give 0 when the array or the dimensions are missing, so the walks then
// do nothing. gdCellShowsScalars decides whether a cell counts as active. Outlines and markers
// also write DXF records during an export, when items outside the view take part too.
int cellCount() {
    int ni = 0, nj = 0;
    if (!gd2DGrid.cells || !gdGet2DGridDimensions(&ni, &nj)) return 0;
    return ni * nj;
}

// Nodes lie on the grid lines, one more than the cells in each direction: 3 by 2 cells have 4 * 3
// = 12 nodes.
int nodeCount() {
    int ni = 0, nj = 0;
    if (!gd2DGrid.nodes || !gdGet2DGridDimensions(&ni, &nj)) return 0;
    return (ni + 1) * (nj + 1);
}

void cellCorners(const GridCell* cell, Mpoint3 corners[4]) {
    int ids[4];
    gdGet2DGridCellNodeIds(cell->id, ids);
    for (int q = 0; q < 4; ++q) corners[q] = gdGet2DGridNodeXYZ(ids[q]);
}

// Inactive cells (their own flag or the active data set's) take part only
// while their style is shown.
bool drawable(const GridCell* cell) {
    return gdCellShowsScalars(gd2DGrid, cell) || grid2DDisplay.inactiveCells.display;
}

}  // namespace

void gdGet2DGridCellScreenPolygon(const GridCell* cell, double points[5][2], int* count) {
    Mpoint3 c[4];
    cellCorners(cell, c);
    for (int q = 0; q < 4; ++q) {
        double sx, sy;
        vwWorldToScreen(c[q].x, c[q].y, c[q].z, &sx, &sy);
        // Rounds to whole pixels, so 12.6 becomes 13 and 12.4 becomes 12. The fifth point repeats
        // the first to close the polygon, which is why points needs room for five.
        points[q][0] = std::trunc(sx + 0.5);
        points[q][1] = std::trunc(sy + 0.5);
    }
    points[4][0] = points[0][0];
    points[4][1] = points[0][1];
    *count = 5;
}

void gdDisplay2DGridCellMaterial(const GridCell* cell) {
    const Material* m = cell->material;
    // The pattern comes from the material for active and inactive cells alike and is set before
    // the inactive style is applied. A cell without a material uses pattern 0, and colour 0 if
    // active.
    rdSetFillPattern(m ? m->pattern : 0);
    if (gdCellShowsScalars(gd2DGrid, cell))
        rdSetColor(m ? m->color : 0);
    else
        dpApplyDisplayStyle(&grid2DDisplay.inactiveCells);
    double points[5][2];
    int count = 0;
    gdGet2DGridCellScreenPolygon(cell, points, &count);
    Mpoint2 polygon[5];
    for (int q = 0; q < count; ++q) polygon[q] = Mpoint2{points[q][0], points[q][1]};
    rdDrawPolygon(count, polygon);
}

void gdDisplay2DGridMaterials(BYTE* abort) {
    *abort = 0;
    drSetFillEnabled(1);
    const int n = cellCount();
    for (int c = 0; c < n; ++c) {
        const GridCell* cell = gd2DGrid.cells[c];
        // The fill is a screen polygon with no DXF record, so onScreen is required here even
        // during an export.
        if (!cell || !cell->onScreen || !cell->shown || !drawable(cell)) continue;
        gdDisplay2DGridCellMaterial(cell);
    }
    // Filling is switched on for this layer alone and must be off again before other layers draw.
    drSetFillEnabled(0);
}

void gdDraw2DGridCellOutline(const GridCell* cell) {
    Mpoint3 c[4];
    cellCorners(cell, c);
    vwMoveTo3D(c[0].x, c[0].y, c[0].z);
    // The screen outline returns to corner 0 explicitly, while the DXF polyline lists the four
    // corners once.
    for (int q = 1; q < 4; ++q) vwLineTo3D(c[q].x, c[q].y, c[q].z);
    vwLineTo3D(c[0].x, c[0].y, c[0].z);
    if (dxExporting) {
        dxWritePolylineHeader(1);
        for (const Mpoint3& p : c) dxWriteVertex(p.x, p.y, p.z);
        dxWriteSeqend();
    }
}

void gdDisplay2DGridCells(BYTE* abort) {
    *abort = 0;
    const int n = cellCount();
    for (int c = 0; c < n; ++c) {
        const GridCell* cell = gd2DGrid.cells[c];
        if (!cell || !cell->shown || !(cell->onScreen || dxExporting)) continue;
        if (gdCellShowsScalars(gd2DGrid, cell)) {
            dpApplyDisplayStyle(&grid2DDisplay.cells);
            // The material's colour must follow the style, which would otherwise replace it.
            // Inactive cells keep their style's colour whatever their material.
            if (grid2DDisplay.gridDisplayMethod == 1 && cell->material) rdSetColor(cell->material->color);
        } else if (grid2DDisplay.inactiveCells.display) {
            dpApplyDisplayStyle(&grid2DDisplay.inactiveCells);
        } else {
            continue;
        }
        gdDraw2DGridCellOutline(cell);
    }
}

// Draws the sides of an active cell that have no active cell beyond them. A cell at i = 1, j = 1
// with active neighbours at +i and +j gets two lines: corners 3 to 0 and 0 to 1.
void gdDraw2DGridCellBoundaryEdges(const GridCell* cell) {
    Mpoint3 c[4];
    cellCorners(cell, c);
    // The corners of each side, by direction +i, -i, +j, -j.
    constexpr int kSides[4][2] = {{1, 2}, {3, 0}, {2, 3}, {0, 1}};
    for (int d = 0; d < 4; ++d) {
        const GridCell* w = gdGet2DGridNeighborCell(cell, d);
        // A neighbour lookup that returns the cell itself counts as no neighbour, so that side is
        // drawn.
        if (w == cell) w = nullptr;
        if (gdCellShowsScalars(gd2DGrid, w)) continue;
        const Mpoint3& a = c[kSides[d][0]];
        const Mpoint3& b = c[kSides[d][1]];
        dpDrawLine3D(a.x, a.y, a.z, b.x, b.y, b.z);
    }
}

// Only active cells are passed on, so a side between an active and an inactive cell is drawn once,
// and one between two active cells not at all. No style is set here; the lines use the current
// one.
void gdDisplay2DGridBoundary() {
    const int n = cellCount();
    for (int c = 0; c < n; ++c) {
        const GridCell* cell = gd2DGrid.cells[c];
        // Hidden cells still bound the active region.
        if (!cell || !gdCellShowsScalars(gd2DGrid, cell) || !(cell->onScreen || dxExporting)) continue;
        gdDraw2DGridCellBoundaryEdges(cell);
    }
}

void gdDraw2DGridPointMarker(double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    // The size comes from the node style even for inactive markers. It is set after the caller has
    // applied a style, so it holds for this marker.
    rdSetPointSize(grid2DDisplay.nodes.u.point.radius);
    if (dxExporting) dxWritePoint(x, y, z);
    rdDrawPointMarker(sx, sy, 1);
}

void gdDisplay2DGridNodes() {
    const bool inactiveShown = grid2DDisplay.inactiveCells.display != 0;
    // Type 1 grids are computed at cell centres, so the markers go there; other types mark the
    // nodes, whose activity is their own flag.
    if (gd2DGrid.type == 1) {
        const int n = cellCount();
        for (int c = 0; c < n; ++c) {
            const GridCell* cell = gd2DGrid.cells[c];
            if (!cell || !cell->shown || !(cell->onScreen || dxExporting)) continue;
            const bool active = gdCellShowsScalars(gd2DGrid, cell);
            if (!active && !inactiveShown) continue;
            dpApplyDisplayStyle(active ? &grid2DDisplay.nodes : &grid2DDisplay.inactiveCells);
            const Mpoint3 p = gdGet2DGridCellCenter(cell->id);
            gdDraw2DGridPointMarker(p.x, p.y, p.z);
        }
        return;
    }
    const int n = nodeCount();
    for (int i = 0; i < n; ++i) {
        const GridNode* node = gd2DGrid.nodes[i];
        if (!node || !node->shown || !(node->onScreen || dxExporting)) continue;
        if (!node->active && !inactiveShown) continue;
        dpApplyDisplayStyle(node->active ? &grid2DDisplay.nodes : &grid2DDisplay.inactiveCells);
        const Mpoint3 p = gdGet2DGridNodeXYZ(node->id);
        gdDraw2DGridPointMarker(p.x, p.y, p.z);
    }
}
