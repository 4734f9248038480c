// Markers at the 3D grid's computational points, cell and node numbers,
// and the index labels of both grids. Outside the ortho slice the 3D labels
// follow the drawn faces, so that the hidden inside of the grid stays bare.
#include <cstdio>
#include <vector>

#include "data/datasets/material.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/style/display_style.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"

namespace {

// Draws point markers, id numbers and (i,j,k) texts for the 3D grid and (i,j) texts for the 2D
// one, at cell centres when the grid's type is 1 and at nodes otherwise. The 3D functions pass
// through label3D, which needs both the cell and node arrays and then walks the ortho slice or the
// triangles of the material zones. Both walks end in labelCell or labelNode, which project a world
// point and draw in pixels. While dxExporting is set, the same items are also written out at their
// world positions. Node labels follow the faces even in the ortho mode.
enum class Label { Marker, Number, Indices };

// A centred text is measured first and shifted left by half its width and in y by half its ascent;
// dy then moves it off the point. With a width of 30, an ascent of 10 and dy -12, a point at (200,
// 100) goes to drPixel as (185, 93). An uncentred text takes rightDx and dy alone. The exported
// text gets the bare world point, without these pixel shifts.
void drawText(const char* text, double x, double y, double z, const DisplayStyle* style, bool centred, int dy,
              int rightDx) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    int px, py;
    if (centred) {
        int w = 0, a = 0, d = 0;
        tkMeasureTextInFont(text, style->u.text.font, &w, &a, &d);
        px = drPixel(sx - w / 2);
        py = drPixel(sy + a / 2 + dy);
    } else {
        px = drPixel(sx + rightDx);
        py = drPixel(sy + dy);
    }
    rdMoveTo(px, py);
    drDrawStyledText(text, px, py, style, 0);
    if (dxExporting) dxWriteText(text, x, y, z, style);
}

void drawMarker(double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    rdDrawPointMarker(sx, sy, 1);
    if (dxExporting) dxWritePoint(x, y, z);
}

// One label of a 3D cell (by id) or node (by id, at p).
void labelCell(Label kind, const GridCell* cell) {
    const Mpoint3 p = gdGet3DGridCellCenter(cell->id);
    char text[64];
    switch (kind) {
        case Label::Marker: drawMarker(p.x, p.y, p.z); break;
        case Label::Number:
            std::snprintf(text, sizeof text, "%1d", cell->id);
            // Number and indices use opposite offsets, -12 and 10, so that both can stand at one
            // cell centre: 22 pixels apart when their fonts have the same ascent.
            drawText(text, p.x, p.y, p.z, &grid3DDisplay.cellNumbers, true, -12, 0);
            break;
        case Label::Indices:
            std::snprintf(text, sizeof text, "(%1d,%1d,%1d)", cell->i, cell->j, cell->k);
            drawText(text, p.x, p.y, p.z, &grid3DDisplay.ijkIndices, true, 10, 0);
            break;
    }
}

void labelNode(Label kind, const GridNode* node, const Mpoint3& p) {
    char text[64];
    switch (kind) {
        case Label::Marker: drawMarker(p.x, p.y, p.z); break;
        case Label::Number:
            std::snprintf(text, sizeof text, "%1d", node->id);
            drawText(text, p.x, p.y, p.z, &grid3DDisplay.cellNumbers, false, -5, 4);
            break;
        case Label::Indices:
            std::snprintf(text, sizeof text, "(%1d,%1d,%1d)", node->i, node->j, node->k);
            drawText(text, p.x, p.y, p.z, &grid3DDisplay.ijkIndices, false, 15, 4);
            break;
    }
}

// Decides by zone, not by cell. A zone without a material is taken only while inactive cells are
// displayed, and for markers not even then.
bool zoneTaken(const MaterialZone* z, Label kind) {
    if (!z->visible || !z->triangles) return false;
    if (z->material) return true;
    return kind != Label::Marker && grid3DDisplay.inactiveCells.display;
}

// Walks the drawn triangles and labels the cell each one is tagged with, or the nodes at its three
// corners. A cell or node can turn up in several triangles, so one byte per id in done keeps its
// label to one.
void labelFromFaces(Label kind, bool cellCentred, const char* name) {
    const GridHeader& g = gd3DGrid;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The first factor is widened before multiplying, so the product is formed in size_t. A 10 by
    // 10 by 5 grid has 500 cells but 11 * 11 * 6 = 726 nodes.
    const std::size_t count = cellCentred ? static_cast<std::size_t>(ni) * nj * nk
                                          : static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1);
    std::vector<std::uint8_t> done;
    try {
        done.assign(count, 0);
    } catch (...) {
        gnOutOfMemory(name);
        return;
    }
    for (const MaterialZone* z = g.materialZones; z; z = z->next) {
        if (!zoneTaken(z, kind)) continue;
        const TriList* list = z->triangles;
        for (int t = 0; t < list->ntris; ++t) {
            // A list without tags, or a triangle tagged 0, names no cell and is passed over, for
            // node labels too.
            const int cellId = list->triTags ? list->triTags[t] : 0;
            if (cellId == 0) continue;
            if (cellCentred) {
                // Ids count from 1 and the arrays from 0, so id 1 is entry 0. The range test must
                // stay ahead of the look at done, which it guards.
                if (cellId < 1 || static_cast<std::size_t>(cellId) > count || done[cellId - 1]) continue;
                done[cellId - 1] = 1;
                const GridCell* cell = g.cells[cellId - 1];
                if (cell) labelCell(kind, cell);
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const int v = list->tris[t].vertex[k];
                if (v < 0 || v >= list->nverts || !list->vertIds) continue;
                const int nodeId = list->vertIds[v];
                if (nodeId < 1 || static_cast<std::size_t>(nodeId) > count || done[nodeId - 1]) continue;
                done[nodeId - 1] = 1;
                const GridNode* node = g.nodes[nodeId - 1];
                // The label goes to the list's own vertex, so it sits on the face as drawn.
                if (node) labelNode(kind, node, list->verts[v]);
            }
        }
    }
}

// The cells of the ortho slice.
void labelSlice(Label kind) {
    const GridHeader& g = gd3DGrid;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int n = ni * nj * nk;
    for (int c = 0; c < n; ++c) {
        const GridCell* cell = g.cells[c];
        // Cells that fail gdCellShowsScalars are left out here even while inactive ones are
        // displayed. The on-screen flag is waived during an export, so that cells outside the
        // window are written too.
        if (!gdCellShowsScalars(g, cell) || !cell->shown || !(cell->onScreen || dxExporting)) continue;
        // The direction picks the index that the slice holds fixed: 1 is k, 2 is i, anything else
        // j. With direction 2 and orthoSlice 4, the cells with i = 4 remain.
        const int index = orthoDirection == 1 ? cell->k : orthoDirection == 2 ? cell->i : cell->j;
        if (index != orthoSlice) continue;
        labelCell(kind, cell);
    }
}

void label3D(Label kind, bool cellCentred, const char* name) {
    if (!gd3DGrid.cells || !gd3DGrid.nodes) return;
    dpApplyDisplayStyle(&grid3DDisplay.nodes);
    if (cellCentred && orthoMode)
        labelSlice(kind);
    else
        labelFromFaces(kind, cellCentred, name);
}

bool inactive2DShown() { return grid2DDisplay.inactiveCells.display != 0; }

}  // namespace

void gdDisplayAllCellCentered3DCellNodes() {
    label3D(Label::Marker, true, "gdDisplayAllCellCentered3DCellNodes");
}
void gdDisplayAllMeshCentered3DCellNodes() {
    label3D(Label::Marker, false, "gdDisplayAllMeshCentered3DCellNodes");
}
void gdDisplayAllCellCentered3DCellNumbers() {
    label3D(Label::Number, true, "gdDisplayAllCellCentered3DCellNumbers");
}
void gdDisplayAllMeshCentered3DCellNumbers() {
    label3D(Label::Number, false, "gdDisplayAllMeshCentered3DCellNumbers");
}
void gdiDisplayAllCellCentered3DOrientationIndices() {
    label3D(Label::Indices, true, "gdiDisplayAllCellCentered3DOrientationIndices");
}
void gdiDisplayAllMeshCentered3DOrientationIndices() {
    label3D(Label::Indices, false, "gdiDisplayAllMeshCentered3DOrientationIndices");
}

void gdDisplay3DGridNodes() {
    if (gd3DGrid.type == 1)
        gdDisplayAllCellCentered3DCellNodes();
    else
        gdDisplayAllMeshCentered3DCellNodes();
}

void gdDisplay3DGridCellNumbers() {
    if (gd3DGrid.type == 1)
        gdDisplayAllCellCentered3DCellNumbers();
    else
        gdDisplayAllMeshCentered3DCellNumbers();
}

void gdDisplay3DGridOrientationIndices() {
    if (gd3DGrid.type == 1)
        gdiDisplayAllCellCentered3DOrientationIndices();
    else
        gdiDisplayAllMeshCentered3DOrientationIndices();
}

void gdiDisplayAllCellCentered2DOrientationIndices() {
    int ni = 0, nj = 0;
    if (!gd2DGrid.cells || !gdGet2DGridDimensions(&ni, &nj)) return;
    for (int c = 0; c < ni * nj; ++c) {
        const GridCell* cell = gd2DGrid.cells[c];
        if (!cell || !cell->shown || !(cell->onScreen || dxExporting)) continue;
        if (!gdCellShowsScalars(gd2DGrid, cell) && !inactive2DShown()) continue;
        const Mpoint3 p = gdGet2DGridCellCenter(cell->id);
        char text[48];
        std::snprintf(text, sizeof text, "(%d,%d)", cell->i, cell->j);
        drawText(text, p.x, p.y, p.z, &grid2DDisplay.ijIndices, true, -12, 0);
    }
}

void gdiDisplayAllMeshCentered2DOrientationIndices() {
    int ni = 0, nj = 0;
    if (!gd2DGrid.nodes || !gdGet2DGridDimensions(&ni, &nj)) return;
    for (int n = 0; n < (ni + 1) * (nj + 1); ++n) {
        const GridNode* node = gd2DGrid.nodes[n];
        if (!node || !node->shown || !(node->onScreen || dxExporting)) continue;
        // Here the node's own active flag decides, where the cell-centred labels ask
        // gdCellShowsScalars.
        if (!node->active && !inactive2DShown()) continue;
        const Mpoint3 p = gdGet2DGridNodeXYZ(node->id);
        char text[48];
        std::snprintf(text, sizeof text, "(%d,%d)", node->i, node->j);
        drawText(text, p.x, p.y, p.z, &grid2DDisplay.ijIndices, false, -4, 4);
    }
}

void gdDisplay2DGridOrientationIndices() {
    if (gd2DGrid.type == 1)
        gdiDisplayAllCellCentered2DOrientationIndices();
    else
        gdiDisplayAllMeshCentered2DOrientationIndices();
}
