/*
 * Selects the objects that lie in a dragged box or a given polygon, and the triangles whose edges
 * a dragged line crosses. The box functions run the drag themselves, while the polygon functions
 * receive points already gathered; both then walk an object list and test screen pixels. Vertices
 * and triangles go through add functions that can stop the walk by returning false, and icons go
 * to the insert functions with toggle 0. The line works in view-plane units instead and inserts
 * with toggle 1.
 */
#include "ui/select/selection/region_select.h"
#include "ui/select/selection/screen_tests.h"

#include <vector>

#include "platform/types.h"
#include "foundation/geom2d.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/interp/scatter/scatter.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/pick.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "data/tin/vertex_geometry.h"
#include "ui/common/view_geometry.h"

namespace {

using sesel::Pixel;
using sesel::screenPixel;
using sesel::dragBox;
using sesel::inBox;
using sesel::SelectionPolygon;

// The polygon form of vertices projects through the view matrix always.
Pixel projectedPixel(const TinVertex* v) {
    double sx = 0.0, sy = 0.0;
    vwProjectVertex(v, &sx, &sy);
    return Pixel{drPixel(sx), drPixel(sy)};
}

// Solid icons are taken half a pixel further: negative positions move one
// pixel toward zero.
Pixel solidPixel(const Solid* s) {
    // A position of 7 becomes 7.5 and stays 7, while -3 becomes -2.5 and ends as -2. The box and
    // the polygon both use this pixel, so they agree on where a solid is.
    const Pixel p = screenPixel(s->centroid[0], s->centroid[1], s->centroid[2]);
    return Pixel{drPixel(p.x + 0.5), drPixel(p.y + 0.5)};
}

// All three corners must lie in the box. A triangle that covers the whole box but has its corners
// outside is not taken, nor is one with a missing corner.
bool triangleInBox(const ScreenRect& r, const TinTriangle* t) {
    for (const TinVertex* v : t->corners)
        if (!v || !inBox(r, screenPixel(v))) return false;
    return true;
}

// Only a negative result from where rejects a corner, whereas single vertices and icons go through
// inside.
bool triangleInPolygon(const SelectionPolygon& poly, const TinTriangle* t) {
    for (const TinVertex* v : t->corners)
        if (!v || poly.where(projectedPixel(v)) < 0) return false;
    return true;
}

// Callers dereference tnActiveTin straight after this test, so it has to come first in each of
// them.
bool activeTinHasTriangles() { return tnActiveTin && tnActiveTin->triangles.first; }

template <class Fn>
void forEachXSectionOfModule(Fn fn) {
    // These numbers must match xsectionKindOfModule in pick.cpp, or a click and a box would select
    // different sections in the same module. With -1 no section is visited.
    const int kind = currentModule == MODULE_SOLID ? 0 : currentModule == MODULE_3DMESH ? 1
                     : currentModule == MODULE_3DGRID                                ? 2
                                                                                      : -1;
    for (XSection* s = xsectionList; s; s = s->next)
        if (s->kind == kind) fn(s);
}

}  // namespace

// ---- Boxes ------------------------------------------------------------------------------

void seiBoxSelectVertices(VertexList* vertices, const ScreenRect& r) {
    // Read once before the loop: after the first add the list is no longer empty, and the flag
    // must still say how the selection stood at the start.
    const bool fresh = seSelectedVertexList.first == nullptr;
    // The add call comes last in the condition, so it runs only for selectable vertices in the
    // box, and its false result ends the whole scan.
    for (TinVertex* v = vertices ? vertices->first : nullptr; v; v = v->next)
        if (seIsVertexSelectable(v) && inBox(r, screenPixel(v)) && !seiAddVertexToSelection(v, fresh)) return;
}

void seiBoxSelectTriangles(const ScreenRect& r) {
    if (!activeTinHasTriangles()) return;
    const bool fresh = seSelectedTriangleList.first == nullptr;
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next)
        if (triangleInBox(r, t) && !seiAddTriangleToSelection(t, fresh)) return;
}

void seBoxSelectVertices(int px, int py) {
    drSelectCanvas(0, -1);
    // Fetched before the drag, so that with no usable vertices the user hears the beep at once
    // instead of drawing a box for nothing.
    VertexList* list = seiGetPickVertexList();
    if (!list) return;
    ScreenRect r{};
    // When dragBox returns false, r is not used and the selection stays as it is.
    if (dragBox(px, py, &r)) seiBoxSelectVertices(list, r);
}

void seBoxSelectTriangles(int px, int py) {
    drSelectCanvas(0, -1);
    if (!activeTinHasTriangles()) {
        tkBeep();
        return;
    }
    ScreenRect r{};
    if (dragBox(px, py, &r)) seiBoxSelectTriangles(r);
}

void seBoxSelectTins(int px, int py) {
    // With no TIN at all the press is ignored without a beep, unlike the vertex and triangle
    // boxes.
    if (!tnFirstTin) return;
    ScreenRect r{};
    if (!dragBox(px, py, &r)) return;
    // Toggle 0, where a click passes 1: dragging over a TIN that is already selected must not take
    // it out.
    for (Tin* t = tnFirstTin; t; t = t->next)
        if (inBox(r, screenPixel(t->iconPoint[0], t->iconPoint[1], t->iconPoint[2]))) seInsertTinIntoSelectedTins(t, 0);
}

void seBoxSelectSolids(int px, int py) {
    if (!solidList) return;
    ScreenRect r{};
    if (!dragBox(px, py, &r)) return;
    for (Solid* s = solidList; s; s = s->next)
        if (inBox(r, solidPixel(s))) seInsertSolidIntoSelectedSolids(s, 0);
}

void seBoxSelectXSections(int px, int py) {
    if (!xsectionList) return;
    ScreenRect r{};
    if (!dragBox(px, py, &r)) return;
    // The lambda holds r by reference, which works because forEachXSectionOfModule calls it at
    // once and does not keep it.
    forEachXSectionOfModule([&](XSection* s) {
        if (inBox(r, screenPixel(s->centre[0], s->centre[1], s->centre[2])))
            seInsertXSectionIntoSelectedXSections(s, 0);
    });
}

// The caller chooses the set list; the current module is not consulted here.
void seBoxSelectScatterSets(int px, int py, ScatterSetList* list) {
    drSelectCanvas(0, -1);
    if (!list || !list->first) {
        tkBeep();
        return;
    }
    ScreenRect r{};
    if (!dragBox(px, py, &r)) return;
    for (ScatterSet* s = list->first; s; s = s->next)
        if (inBox(r, screenPixel(s->center[0], s->center[1], s->center[2]))) seInsertScatterSetIntoSelecteds(s, 0);
}

// ---- Polygons ---------------------------------------------------------------------------

void sePolySelectVertices(VertexList* vertices, InputPoint* points, int count) {
    // __func__ hands this function's name to the polygon, so each caller passes its own.
    const SelectionPolygon poly(points, count, __func__);
    if (!vertices || poly.empty()) return;
    const bool fresh = seSelectedVertexList.first == nullptr;
    // Uses projectedPixel where the box form uses screenPixel, so the two forms take different
    // routes from vertex to pixel.
    for (TinVertex* v = vertices->first; v; v = v->next)
        if (seIsVertexSelectable(v) && poly.inside(projectedPixel(v)) && !seiAddVertexToSelection(v, fresh)) return;
}

void sePolySelectTriangles(InputPoint* points, int count) {
    const SelectionPolygon poly(points, count, __func__);
    if (!activeTinHasTriangles() || poly.empty()) return;
    // Sampled after the guards and before the first add, as in the box form.
    const bool fresh = seSelectedTriangleList.first == nullptr;
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next)
        if (triangleInPolygon(poly, t) && !seiAddTriangleToSelection(t, fresh)) return;
}

void sePolySelectTins(InputPoint* points, int count) {
    const SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    // No test for an empty TIN list is needed, as the loop then does nothing.
    for (Tin* t = tnFirstTin; t; t = t->next)
        if (poly.inside(screenPixel(t->iconPoint[0], t->iconPoint[1], t->iconPoint[2])))
            seInsertTinIntoSelectedTins(t, 0);
}

void sePolySelectSolids(InputPoint* points, int count) {
    const SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    for (Solid* s = solidList; s; s = s->next)
        if (poly.inside(solidPixel(s))) seInsertSolidIntoSelectedSolids(s, 0);
}

void sePolySelectXSections(InputPoint* points, int count) {
    const SelectionPolygon poly(points, count, __func__);
    if (poly.empty()) return;
    forEachXSectionOfModule([&](XSection* s) {
        if (poly.inside(screenPixel(s->centre[0], s->centre[1], s->centre[2])))
            seInsertXSectionIntoSelectedXSections(s, 0);
    });
}

void sePolySelectScatterSets(ScatterSetList* list, InputPoint* points, int count) {
    const SelectionPolygon poly(points, count, __func__);
    // Tested before the polygon, so missing sets give the beep, while an empty polygon returns in
    // silence.
    if (!list || !list->first) {
        tkBeep();
        return;
    }
    if (poly.empty()) return;
    for (ScatterSet* s = list->first; s; s = s->next)
        if (poly.inside(screenPixel(s->center[0], s->center[1], s->center[2]))) seInsertScatterSetIntoSelecteds(s, 0);
}

// ---- Line -------------------------------------------------------------------------------

namespace {

// An edge end in the view plane: the vertex as it is in a plan view,
// otherwise its screen pixel taken back into the view plane.
TinVertex lineEnd(const TinVertex* v) {
    // A zeroed temporary that belongs to no TIN. Outside a plan view its z stays 0, and only x and
    // y are filled in.
    TinVertex e{};
    if (vwView.planView) {
        e.x = v->x;
        e.y = v->y;
        e.z = v->z;
        return e;
    }
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(v->x, v->y, v->z, &sx, &sy);
    // Going through a whole pixel puts the edge end on the same pixel grid as the ends of the
    // dragged line, which are also converted from whole pixels.
    e.x = vwPixelToWorldX(drPixel(sx));
    e.y = vwPixelToWorldY(drPixel(sy));
    return e;
}

}  // namespace

// Selection goes by edge crossings, so a line drawn wholly inside one triangle selects nothing.
void seLineSelectTriangles(int px, int py) {
    if (!activeTinHasTriangles()) {
        tkBeep();
        return;
    }
    const InputPoint end = sesel::dragRubberLine(px, py);
    const int ex = end.x, ey = end.y;

    // Only x and y are set. The z values stay 0, and the z1 and z2 that come back from the
    // intersection are not used.
    TinVertex a{}, b{};
    a.x = vwPixelToWorldX(px);
    a.y = vwPixelToWorldY(py);
    b.x = vwPixelToWorldX(ex);
    b.y = vwPixelToWorldY(ey);
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next) {
        // Walks the edges 0-1, 1-2 and 2-0, with trNextIndex wrapping the last corner round to the
        // first.
        for (int i = 0; i < 3; ++i) {
            const TinVertex* p = t->corners[i];
            const TinVertex* q = t->corners[trNextIndex(i)];
            // A missing corner gives up the rest of this triangle, not the whole line.
            if (!p || !q) break;
            const TinVertex c = lineEnd(p), d = lineEnd(q);
            double x = 0.0, y = 0.0, z1 = 0.0, z2 = 0.0;
            std::uint8_t crossed = 0;
            gmIntersectVertexSegments(&a, &b, &c, &d, &x, &y, &z1, &z2, 0, &crossed);
            if (!crossed) continue;
            // The triangle is toggled, so drawing across a selected one takes it out. A false
            // result ends the whole scan.
            if (!seiInsertTriangleIntoSelectedTriangles(t, 1)) return;
            // A line that passes through a triangle crosses two of its edges. Without this break
            // the second crossing would toggle the triangle again and undo the first.
            break;
        }
    }
}
