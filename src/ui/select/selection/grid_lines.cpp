// The I, J and K tools: whole lines of the 2D grid and slabs of the 3D grid
// through the record the user points at, boxes or crosses.
#include <vector>

#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "ui/mesh/mesh_locate.h"
#include "render/view/view.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

using sesel::Pixel;
using sesel::SelectionPolygon;

namespace {

bool cellCentred2D() { return gd2DGrid.type == 1; }

// The 2D grid's counts along I and J of its records (cells, or nodes of a
// mesh-centred grid); false when the grid has no cells.
bool lineCounts2D(int* ni, int* nj) {
    int ci = 0, cj = 0;
    if (gdGet2DGridDimensions(&ci, &cj) <= 0 || ci < 1 || cj < 1) return false;
    // The array that matches the grid's type must exist, because selectLine indexes it without a
    // further test.
    if (cellCentred2D() ? !gd2DGrid.cells : !gd2DGrid.nodes) return false;
    *ni = cellCentred2D() ? ci : ci + 1;
    *nj = cellCentred2D() ? cj : cj + 1;
    return true;
}

int id2D(int i, int j) {
    return cellCentred2D() ? gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ)
                           : gdGet2DGridNodeId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
}

Mpoint3 point2D(int i, int j) {
    // A cell is reached through its id, a node directly through its indices. Both give a world
    // position that the box and polygon tests project to a pixel.
    if (cellCentred2D()) return gdGet2DGridCellCenter(id2D(i, j));
    Mpoint3 p{0.0, 0.0, 0.0};
    gdGet2DGridNodeXYZFromIJ(&p.x, &p.y, &p.z, i, j);
    return p;
}

// The line (fixed J when sameJ, else fixed I) through record (i, j).
void selectLine(int i, int j, bool sameJ) {
    // Ids start at 1 and the arrays at 0, hence the minus one: the record with id 12 is in slot
    // 11.
    if (cellCentred2D())
        seiSelect2DGridCellLine(gd2DGrid.cells[id2D(i, j) - 1], sameJ);
    else
        seiSelect2DGridNodeLine(gd2DGrid.nodes[id2D(i, j) - 1], sameJ);
}

// Lines in the order of the box and polygon loops: for same J, J outer
// and I inner; the first record of a line that passes selects the line.
template <class Test>
void selectPassingLines(bool sameJ, Test passes) {
    int ni = 0, nj = 0;
    if (!lineCounts2D(&ni, &nj)) return;
    const int outer = sameJ ? nj : ni, inner = sameJ ? ni : nj;
    for (int a = 1; a <= outer; ++a)
        for (int b = 1; b <= inner; ++b) {
            const int i = sameJ ? b : a, j = sameJ ? a : b;
            if (!passes(i, j)) continue;
            // One hit per line must be enough. The line functions toggle their records, so a
            // second passing record of the same line would switch the whole line off again; the
            // break after this call prevents that.
            selectLine(i, j, sameJ);
            break;
        }
}

// Picks the cell or node under the pixel by the grid's type and selects its line. A miss just
// beeps and leaves the selection as it was.
void clickLine(int px, int py, bool sameJ) {
    int ni = 0, nj = 0;
    if (!lineCounts2D(&ni, &nj)) return;
    if (cellCentred2D()) {
        GridCell* c = nullptr;
        if (seFind2DGridCellAtPoint(px, py, &c)) {
            seiSelect2DGridCellLine(c, sameJ);
            return;
        }
    } else {
        GridNode* n = nullptr;
        if (seFind2DGridNodeAtPoint(px, py, &n)) {
            seiSelect2DGridNodeLine(n, sameJ);
            return;
        }
    }
    tkBeep();
}

void boxLines(int px, int py, bool sameJ) {
    int ni = 0, nj = 0;
    if (!lineCounts2D(&ni, &nj)) return;
    ScreenRect r{};
    // The counts are checked before this point, so no box is dragged on a grid without records. A
    // false result from the drag ends the command with nothing selected.
    if (!sesel::dragBox(px, py, &r)) return;
    selectPassingLines(sameJ, [&](int i, int j) {
        const Mpoint3 p = point2D(i, j);
        return sesel::inBox(r, sesel::projectedPixel(p.x, p.y, p.z));
    });
}

void polyLines(InputPoint* points, int count, bool sameJ) {
    // The name of the public function is given by hand, since __func__ would name this shared
    // helper for both commands.
    SelectionPolygon poly(points, count, sameJ ? "sePolySelect2DGridSameJ" : "sePolySelect2DGridSameI");
    if (poly.empty()) return;
    selectPassingLines(sameJ, [&](int i, int j) {
        const Mpoint3 p = point2D(i, j);
        return poly.inside(sesel::projectedPixel(p.x, p.y, p.z));
    });
}

// A grid point in the units of the rubber line: world x, y in a plan view,
// else its whole screen pixel mapped back.
Mpoint3 lineUnits(const Mpoint3& p) {
    // The corners must be in the same units as the ends from dragLine. Outside plan view the
    // projected position is rounded to a whole pixel before being mapped back, just as the ends of
    // the dragged line come from whole pixels.
    if (vwView.planView) return Mpoint3{p.x, p.y, 0.0};
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
    return Mpoint3{vwPixelToWorldX(drPixel(sx)), vwPixelToWorldY(drPixel(sy)), 0.0};
}

Mpoint3 nodeUnits(int i, int j) {
    Mpoint3 p{0.0, 0.0, 0.0};
    gdGet2DGridNodeXYZFromIJ(&p.x, &p.y, &p.z, i, j);
    return lineUnits(p);
}

bool crosses(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    double x = 0.0, y = 0.0, z1 = 0.0, z2 = 0.0;
    int hit = 0;
    // Only the hit flag matters here; the intersection point and the two elevations are outputs
    // the call demands.
    meIntersectSegments(a, b, c, d, &x, &y, &z1, &z2, &hit);
    return hit != 0;
}

// The two ends of the dragged line in world x and y, with z at 0 as in lineUnits.
struct RubberLine {
    Mpoint3 a, b;
};

RubberLine dragLine(int px, int py) {
    const InputPoint end = sesel::dragRubberLine(px, py);
    return RubberLine{{vwPixelToWorldX(px), vwPixelToWorldY(py), 0.0}, {vwPixelToWorldX(end.x), vwPixelToWorldY(end.y), 0.0}};
}

// Tests the line against the four edges of the cell's outline. A line that begins and ends inside
// one cell meets no edge and therefore does not hit that cell.
bool cellCrossed(const RubberLine& l, int cellId) {
    int ids[4];
    gdGet2DGridCellNodeIds(cellId, ids);
    Mpoint3 corner[4];
    for (int k = 0; k < 4; ++k) corner[k] = lineUnits(gdGet2DGridNodeXYZ(ids[k]));
    // The corner ids are taken as running round the outline; the modulo closes it, pairing corner
    // 3 with corner 0.
    for (int k = 0; k < 4; ++k)
        if (crosses(l.a, l.b, corner[k], corner[(k + 1) % 4])) return true;
    return false;
}

// A node of a mesh-centred grid with the grid segments to the neighbours
// given (di, dj pairs), those that exist.
bool nodeCrossed(const RubberLine& l, int i, int j, int ni, int nj, const int (*steps)[2], int count) {
    const Mpoint3 here = nodeUnits(i, j);
    // The neighbours depend on the caller: two along one axis for whole lines, all four for single
    // nodes. A step that leaves 1..ni or 1..nj has no segment and is skipped, as for i = 1 with
    // the step -1.
    for (int s = 0; s < count; ++s) {
        const int oi = i + steps[s][0], oj = j + steps[s][1];
        if (oi < 1 || oj < 1 || oi > ni || oj > nj) continue;
        if (crosses(l.a, l.b, here, nodeUnits(oi, oj))) return true;
    }
    return false;
}

void lineLines(int px, int py, bool sameJ) {
    int ni = 0, nj = 0;
    if (!lineCounts2D(&ni, &nj)) return;
    const RubberLine l = dragLine(px, py);
    if (cellCentred2D()) {
        // A cell line is selected as soon as one of its cells has an edge crossed by the dragged
        // line.
        selectPassingLines(sameJ, [&](int i, int j) { return cellCrossed(l, id2D(i, j)); });
        return;
    }
    static const int alongI[2][2] = {{-1, 0}, {1, 0}}, alongJ[2][2] = {{0, -1}, {0, 1}};
    selectPassingLines(sameJ, [&](int i, int j) {
        // The segments tested lie along the line being selected, so the drag must cut the grid
        // line itself. Inner nodes suffice, as each looks both ways: with ni = 5, nodes 2, 3 and 4
        // cover the segments from 1-2 up to 4-5.
        if (sameJ) return i >= 2 && i <= ni - 1 && nodeCrossed(l, i, j, ni, nj, alongI, 2);
        return j >= 2 && j <= nj - 1 && nodeCrossed(l, i, j, ni, nj, alongJ, 2);
    });
}

// ---- 3D -------------------------------------------------------------------------------

bool cellCentred3D() { return gd3DGrid.type == 1; }

bool counts3D(int* ni, int* nj, int* nk) {
    gdGet3DGridDimensions(ni, nj, nk);
    if (*ni < 1 || *nj < 1 || *nk < 1) return false;
    if (cellCentred3D() ? !gd3DGrid.cells : !gd3DGrid.nodes) return false;
    // Raised to node counts only after the test, so that a grid without cells cannot pass as one
    // with a single node.
    if (!cellCentred3D()) ++*ni, ++*nj, ++*nk;
    return true;
}

bool inSlice(int i, int j, int k) {
    if (orthoMode != 1 || !cellCentred3D()) return true;
    switch (orthoDirection) {
        case 1: return k == orthoSlice;
        case 2: return i == orthoSlice;
        case 3: return j == orthoSlice;
        default: return true;
    }
}

// Every record of a 3D grid's kind passing the test, with its id and its
// box screen pixel, handed to the slab selection.
template <class Test>
void slabsOfExposed(int component, Test passes) {
    int ni = 0, nj = 0, nk = 0;
    if (!counts3D(&ni, &nj, &nk)) return;
    const int total = ni * nj * nk;
    const GridHeader& g = gd3DGrid;
    for (int id = 1; id <= total; ++id) {
        Mpoint3 p{0.0, 0.0, 0.0};
        if (cellCentred3D()) {
            GridCell* c = g.cells[id - 1];
            // Hidden, non-selectable and unexposed cells cannot start a slab, though the slab that
            // an exposed cell starts also reaches cells behind it.
            if (!c || !seIs3DGridRecordSelectable(c->shown, c->active) || !gdIs3DGridCellExposed(id)) continue;
            p = gdGet3DGridCellCenter(id);
            // Several cells of one slab may pass the test. The first selects the slab, and the
            // call returns at once for a cell already selected, so the later ones do not toggle it
            // back.
            if (passes(sesel::transformedPixel(p.x, p.y, p.z))) seSelect3DGridSameComponent(c, nullptr, component);
        } else {
            GridNode* n = g.nodes[id - 1];
            if (!n || !seIs3DGridRecordSelectable(n->shown, n->active) || !gdIs3DGridNodeExposed(id)) continue;
            double q[3];
            gdGet3DGridNodeXYZ(q, id);
            if (passes(sesel::transformedPixel(q[0], q[1], q[2]))) seSelect3DGridSameComponent(nullptr, n, component);
        }
    }
}

}  // namespace

// Toggles the given cell once, then walks from neighbour to neighbour in both directions until the
// grid ends. Directions 0 and 1 follow the line of equal J, 2 and 3 that of equal I. The
// comparison with the starting cell stops a walk that comes back to it, which would toggle it
// twice.
void seiSelect2DGridCellLine(GridCell* cell, int sameJ) {
    if (!cell) return;
    seSelect2DGridCellById(cell->id, 1);
    for (int direction : sameJ ? std::vector<int>{0, 1} : std::vector<int>{2, 3})
        for (GridCell* c = gdGet2DGridNeighborCell(cell, direction); c && c != cell;
             c = gdGet2DGridNeighborCell(c, direction))
            seSelect2DGridCellById(c->id, 1);
}

// The same walk over nodes. The cell function can be called with a node's id because the id is
// resolved as a cell or a node by the grid's type.
void seiSelect2DGridNodeLine(GridNode* node, int sameJ) {
    if (!node) return;
    seSelect2DGridCellById(node->id, 1);
    for (int direction : sameJ ? std::vector<int>{0, 1} : std::vector<int>{2, 3})
        for (GridNode* n = gdGet2DGridNeighborNode(node, direction); n && n != node;
             n = gdGet2DGridNeighborNode(n, direction))
            seSelect2DGridCellById(n->id, 1);
}

void seClickSelect2DGridSameI(int px, int py) { clickLine(px, py, false); }
void seClickSelect2DGridSameJ(int px, int py) { clickLine(px, py, true); }
void seBoxSelect2DGridSameI(int px, int py) { boxLines(px, py, false); }
void seBoxSelect2DGridSameJ(int px, int py) { boxLines(px, py, true); }
void sePolySelect2DGridSameI(InputPoint* points, int count) { polyLines(points, count, false); }
void sePolySelect2DGridSameJ(InputPoint* points, int count) { polyLines(points, count, true); }
void seLineSelect2DGridSameI(int px, int py) { lineLines(px, py, false); }
void seLineSelect2DGridSameJ(int px, int py) { lineLines(px, py, true); }

// Toggles just the records the dragged line meets, without extending them to whole lines. The
// double loop visits each record once, so a record crossed on several edges is still toggled one
// time.
void seLineSelect2DGridCells(int px, int py) {
    int ni = 0, nj = 0;
    if (!lineCounts2D(&ni, &nj)) return;
    const RubberLine l = dragLine(px, py);
    // Single nodes look at all four neighbours, and border nodes take part too, since here the
    // node itself must be hit rather than its line.
    static const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i) {
            const bool hit = cellCentred2D() ? cellCrossed(l, id2D(i, j)) : nodeCrossed(l, i, j, ni, nj, around, 4);
            if (hit) seSelect2DGridCellById(id2D(i, j), 1);
        }
}

// Selects the records sharing one index with the given one: component 0 holds I, 1 holds J, any
// other value K. The argument that does not fit the grid's type is ignored. An already selected
// record ends the call, which slabsOfExposed relies on.
void seSelect3DGridSameComponent(GridCell* cell, GridNode* node, int component) {
    const bool byCell = cellCentred3D();
    int i = 0, j = 0, k = 0;
    if (byCell) {
        if (!cell || cell->selected) return;
        i = cell->i, j = cell->j, k = cell->k;
    } else {
        if (!node || node->selected) return;
        i = node->i, j = node->j, k = node->k;
    }
    int ni = 0, nj = 0, nk = 0;
    if (!counts3D(&ni, &nj, &nk)) return;
    const GridHeader& g = gd3DGrid;
    for (int kk = 1; kk <= nk; ++kk)
        for (int jj = 1; jj <= nj; ++jj)
            for (int ii = 1; ii <= ni; ++ii) {
                // The difference is 0 exactly on the slab: with component 1 and j = 3, only
                // records with jj = 3 remain. Ortho mode narrows a cell slab further to the
                // displayed slice.
                const int fixed = component == 0 ? ii - i : component == 1 ? jj - j : kk - k;
                if (fixed != 0 || !inSlice(ii, jj, kk)) continue;
                const int id = byCell ? gdGet3DGridCellId(ii, jj, kk, g.codeI, g.codeJ, g.codeK)
                                      : gdGet3DGridNodeId(ii, jj, kk, g.codeI, g.codeJ, g.codeK);
                seSelect3DGridCellByIndex(id, 1);
            }
    // Flushed once after the whole slab rather than once per record.
    drFlush();
}

// Axis and face coordinate are needed by the pickers but not used here. The beep marks a click
// that met no record; a click on a selected record is a hit and stays silent.
void seClickSelect3DGridSameComponent(int px, int py, int component) {
    int axis = 0;
    double face = 0.0;
    if (cellCentred3D()) {
        GridCell* c = nullptr;
        if (seFind3DGridCellAtPoint(px, py, &c, &axis, &face)) {
            seSelect3DGridSameComponent(c, nullptr, component);
            return;
        }
    } else {
        GridNode* n = nullptr;
        if (seFind3DGridNodeAtPoint(px, py, &n, &axis, &face)) {
            seSelect3DGridSameComponent(nullptr, n, component);
            return;
        }
    }
    tkBeep();
}

void seBoxSelect3DGridSameComponent(int px, int py, int component) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    // The drag comes first and the grid is tested afterwards inside slabsOfExposed, which does
    // nothing when there are no records.
    slabsOfExposed(component, [&](Pixel p) { return sesel::inBox(r, p); });
}

void sePolySelect3DGridSameComponent(InputPoint* points, int count, int component) {
    SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    slabsOfExposed(component, [&](Pixel p) { return poly.inside(p); });
}
