// The item drawers of TINs and meshes, and the points and lines every
// editor draws.
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/common/item_draw.h"

#include <cmath>
#include <cstdio>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "foundation/geom2d.h"
#include "data/geology/borehole_options.h"
#include "data/grid/grid_display_options.h"
#include "ui/interp/scatter/scatter_scene.h"
#include "data/interp/scatter_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "data/tin/vertex_geometry.h"

namespace {

// The map's point size until the map module keeps its own.
constexpr int kMapPointSize = 2;

void project(const TinVertex* v, double* sx, double* sy) { vwProjectVertex(v, sx, sy); }

void applyVertexStyle(const TinVertex* v) {
    dpApplyDisplayStyle(v->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
}

// Passes on only the shape and size, so the symbol comes out in whatever colour is current; a
// caller that wants the style's own colour sets it first, as dpDrawVertexSymbol does.
void symbolAt(double sx, double sy, const DisplayStyle* style) {
    apDrawSymbolShape(sx, sy, style->u.symbol.shape, style->u.symbol.size);
}

// Screen position of a label: the plan mapping in plan view, else the
// projection.
void labelPosition(const TinVertex* v, double* sx, double* sy) {
    // In plan view a label needs only scale and offset: x = 10 with xScale 2 and xOffset 5 lands
    // at 25. z plays no part there.
    if (vwView.planView) {
        *sx = v->x * vwView.xScale + vwView.xOffset;
        *sy = v->y * vwView.yScale + vwView.yOffset;
    } else {
        project(v, sx, sy);
    }
}

// The triangles incident on a vertex, each once.
template <class F>
void forEachIncident(const TinVertex* vertex, F f) {
    if (!vertex) return;
    // l->next is read after f returns, so f may draw the triangle but must not free or relink the
    // vertex's links. A link without a triangle is passed over, and a null vertex yields nothing.
    for (TriangleCornerLink* l = vertex->triangles; l; l = l->next)
        if (l->triangle) f(l->triangle);
}

}  // namespace

int dpiTinMaterialColor(const Tin* tin) {
    if (tin && tin->material) return tin->material->color;
    return tinDisplay.triangles.color;
}

// ---- Single items -------------------------------------------------------------------------------

void dpDrawVertex(const TinVertex* vertex) {
    // Sets neither colour nor point size: the caller applies a style first, as
    // dpDrawTriangleVertices and dpEraseTriangleVertices do. That is what lets the same routine
    // both draw and erase a marker.
    double sx, sy;
    project(vertex, &sx, &sy);
    rdDrawPointMarker(sx, sy, 1);
}

void dpDrawVertexSymbol(const TinVertex* vertex, const DisplayStyle* style) {
    rdSetColor(style->color);
    dpDrawVertexSymbolShape(vertex, style);
}

void dpDrawVertexSymbolShape(const TinVertex* vertex, const DisplayStyle* style) {
    double sx, sy;
    project(vertex, &sx, &sy);
    symbolAt(sx, sy, style);
    // The export gets the vertex's world coordinates, not sx and sy, so the exported position does
    // not depend on the current view.
    if (dxExporting)
        dxWriteSymbol(vertex->x, vertex->y, vertex->z, style->u.symbol.shape, style->u.symbol.size);
}

void dpDrawPoint3D(double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    // Only the size follows the module; the colour stays as the caller left it. The scatter
    // modules share the node size of the grid options of their dimension, and a module without a
    // case keeps the point size already in force.
    switch (currentModule) {
        case MODULE_TIN: rdSetPointSize(tinDisplay.unlockedVertices.u.point.radius); break;
        case MODULE_BOREHOLE: rdSetPointSize(boreholeDisplay.samplePoints.u.point.radius); break;
        case MODULE_2DMESH: rdSetPointSize(mesh2DDisplay.nodes.u.point.radius); break;
        case MODULE_2DGRID:
        case MODULE_2DSCAT: rdSetPointSize(grid2DDisplay.nodes.u.point.radius); break;
        case MODULE_3DMESH: rdSetPointSize(mesh3DDisplay.nodes.u.point.radius); break;
        case MODULE_3DGRID:
        case MODULE_3DSCAT: rdSetPointSize(grid3DDisplay.nodes.u.point.radius); break;
        case MODULE_MAP: rdSetPointSize(kMapPointSize); break;
        default: break;
    }
    rdDrawPointMarker(sx, sy, 1);
}

void dpDrawNodeEdge(const MeshNode* a, const MeshNode* b) {
    vwMoveTo3D(a->x, a->y, a->z);
    vwLineTo3D(b->x, b->y, b->z);
}

void dpDrawVertexEdge(const TinVertex* a, const TinVertex* b) {
    vwMoveTo3D(a->x, a->y, a->z);
    vwLineTo3D(b->x, b->y, b->z);
}

void dpDrawLine3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    vwMoveTo3D(x1, y1, z1);
    vwLineTo3D(x2, y2, z2);
    if (dxExporting) dxWriteLine(x1, y1, z1, x2, y2, z2);
}

void dpDrawTriangle(const TinTriangle* t) {
    double x[3], y[3];
    // All three corners are projected before the pen moves; the fourth line below returns to
    // corner 0 to close the outline. Nothing is written to a DXF export here, which is why
    // dpDrawTriangles writes the triangle itself.
    for (int k = 0; k < 3; ++k) project(t->corners[k], &x[k], &y[k]);
    rdMoveTo(x[0], y[0]);
    rdLineTo(x[1], y[1]);
    rdLineTo(x[2], y[2]);
    rdLineTo(x[0], y[0]);
}

void dpFillTriangle(const TinTriangle* t) {
    Mpoint2 p[3];
    for (int k = 0; k < 3; ++k) project(t->corners[k], &p[k].x, &p[k].y);
    rdDrawPolygon(3, p);
}

void dpDrawTriangleVertices(const TinTriangle* t) {
    // The style is applied per corner because one triangle can mix locked and unlocked vertices.
    // The last corner's style stays current on return, so a caller that goes on drawing lines or
    // fills must set its own again.
    for (const TinVertex* v : t->corners) {
        applyVertexStyle(v);
        dpDrawVertex(v);
    }
}

// ---- Lists ------------------------------------------------------------------------------------

void dpDrawTriangles(TinTriangle* first, BYTE* interrupt) {
    *interrupt = 0;
    // The flag is tested before each triangle and set after one, so an Escape noticed after the
    // third triangle leaves three handled and the fourth untouched. The caller must pass a valid
    // interrupt pointer, as it is cleared without a test.
    for (TinTriangle* t = first; t && !*interrupt; t = t->next) {
        // The export comes before the visibility test, so hidden triangles reach the DXF file
        // though they are not drawn.
        if (dxExporting) dxWriteTinTriangle(t);
        if (t->visible) dpDrawTriangle(t);
        if (tkCheckEscape()) *interrupt = 1;
    }
}

void dpDrawTinVertices(const VertexList& vertices) {
    const TinVertex* head = vertices.first;
    if (!head) return;
    const DisplayStyle* table[2] = {&tinDisplay.unlockedVertices, &tinDisplay.lockedVertices};
    const DisplayStyle* current = table[head->locked ? 0 : 1];
    dpApplyDisplayStyle(current);
    for (const TinVertex* v = head; v; v = v->next) {
        // A hidden vertex is skipped only while no export runs; during an export it goes on to
        // dxWritePoint without being drawn.
        if (!v->visible && !dxExporting) continue;
        const DisplayStyle* own = table[v->locked ? 1 : 0];
        if (current->color != own->color) {
            current = own;
            dpApplyDisplayStyle(current);
        }
        if (v->visible) {
            dpApplyDisplayStyle(own);
            dpDrawVertex(v);
        }
        if (dxExporting) dxWritePoint(v->x, v->y, v->z);
    }
}

void dpDrawTinBoundary(TinTriangle* first) {
    for (TinTriangle* t = first; t; t = t->next) {
        if (!t->visible && !dxExporting) continue;
        for (int k = 0; k < 3; ++k) {
            // Edge k runs from corner k to the corner after it. An edge with a triangle on its
            // other side is interior and is skipped, so what remains is the outer outline and the
            // rims of holes.
            if (trGetAdjacentTriangle(t, k)) continue;
            const TinVertex* a = t->corners[k];
            const TinVertex* b = t->corners[trNextIndex(k)];
            if (t->visible) dpDrawVertexEdge(a, b);
            if (dxExporting) dxWriteLine(a->x, a->y, a->z, b->x, b->y, b->z);
        }
    }
}

void dpDrawCircumcircles(TinTriangle* first) {
    // The circle is drawn with the plan scale and offset alone, which match the picture only in
    // plan view; in other views nothing is drawn.
    if (!vwView.planView) return;
    for (TinTriangle* t = first; t; t = t->next) {
        if (!t->visible) continue;
        double cx, cy, r2;
        std::uint8_t degenerate = 0;
        // A triangle with no usable circumcentre, such as one with its corners in line, is left
        // out before its centre and radius are used.
        if (!gmComputeCircumcenter2D(t, &cx, &cy, &r2, &degenerate) || degenerate) continue;
        const int sx = drPixel(cx * vwView.xScale + vwView.xOffset + 0.5);
        const int sy = drPixel(cy * vwView.yScale + vwView.yOffset + 0.5);
        const double r = std::sqrt(r2);
        // The half axes are scaled separately, so unequal scales give an ellipse, and fabs keeps
        // them positive when an axis is flipped. With r2 = 25, xScale 2 and yScale -4, r is 5 and
        // drPixel receives 10.5 and 20.5. The export below gets the true circle in world units.
        const int hx = drPixel(std::fabs(vwView.xScale) * r + 0.5);
        const int hy = drPixel(std::fabs(vwView.yScale) * r + 0.5);
        if (dxExporting) dxWriteCircle(cx, cy, r);
        drDrawArc(sx - hx, sy - hy, 2 * hx, 2 * hy, 0, 360);
    }
}

void dpDrawThiessenPolygons(TinTriangle* first) {
    if (!vwView.planView) return;
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    // Rays out of boundary edges have no natural end, so they are made as long as the larger side
    // of the canvas, in pixels.
    const double reach = width > height ? width : height;
    auto centre = [](const TinTriangle* t, double* sx, double* sy) {
        double cx, cy, r2;
        std::uint8_t degenerate = 0;
        gmComputeCircumcenter2D(t, &cx, &cy, &r2, &degenerate);
        *sx = cx * vwView.xScale + vwView.xOffset;
        *sy = cy * vwView.yScale + vwView.yOffset;
    };
    for (TinTriangle* t = first; t; t = t->next) {
        double sx, sy;
        centre(t, &sx, &sy);
        for (int k = 0; k < 3; ++k) {
            // The pen returns to this triangle's centre for each edge, because the previous edge
            // left it at a neighbour's centre or at the end of a ray.
            rdMoveTo(sx, sy);
            // Across a shared edge the Voronoi edge joins the two circumcentres. The neighbour
            // draws the same line again when its own turn comes, which changes nothing on screen.
            if (const TinTriangle* n = trGetAdjacentTriangle(t, k)) {
                double nx, ny;
                centre(n, &nx, &ny);
                rdLineTo(nx, ny);
                continue;
            }
            const TinVertex* a = t->corners[k];
            const TinVertex* b = t->corners[trNextIndex(k)];
            const double dx = b->x - a->x, dy = b->y - a->y;
            const double length = std::sqrt(dx * dx + dy * dy);
            if (length <= 0.0) continue;  // coincident corners have no outward direction
            // The ray uses only the unit direction of the edge, turned by a right angle, so its
            // length does not depend on the edge or the view scale. For dx = 3, dy = 4 and reach =
            // 1000 the length is 5 and drPixel receives -799.5 and -599.5.
            const int rx = drPixel(reach * (-dy / length) + 0.5);
            const int ry = drPixel(-reach * (dx / length) + 0.5);
            rdLineTo(sx + rx, sy + ry);
        }
    }
    rdSetColor(1);
}

void dpDrawTinVertexElevations(const VertexList& vertices) {
    char text[64];
    for (const TinVertex* v = vertices.first; v; v = v->next) {
        double sx, sy;
        labelPosition(v, &sx, &sy);
        // Two decimals, so 12.5 reads "12.50"; snprintf cuts a longer text to the buffer instead
        // of running over it.
        std::snprintf(text, sizeof text, "%1.2f", v->z);
        drDrawStyledText(text, drPixel(sx + 0.5), drPixel(sy + 0.5), &tinDisplay.elevations, 0);
        if (dxExporting) dxWriteText(text, v->x, v->y, v->z, &tinDisplay.elevations);
    }
}

void dpDrawTinVertexNumbers(const VertexList& vertices, const DisplayStyle* style) {
    char text[32];
    for (const TinVertex* v = vertices.first; v; v = v->next) {
        double sx, sy;
        project(v, &sx, &sy);
        // The shift keeps the number clear of the vertex marker: a vertex at pixel 100, 50 is
        // labelled at 104, 46. The export places the text at the vertex itself, without the shift.
        const int x = drPixel(sx) + 4, y = drPixel(sy) - 4;
        rdMoveTo(x, y);
        std::snprintf(text, sizeof text, "%1d", static_cast<int>(v->id));
        drDrawStyledText(text, x, y, style, 0);
        if (dxExporting) dxWriteText(text, v->x, v->y, v->z, style);
    }
}

// ---- Erasing and redrawing ---------------------------------------------------------------

namespace {

// The scratch style in the background colour with a line style and width.
void scratchLine(int lineStyle, int width) {
    // Erasing here means drawing the same shape again in the background colour. dpScratchStyle is
    // shared and overwritten by each erase, so it is applied at once and its contents must not be
    // relied on later.
    dpSetDisplayStyle(&dpScratchStyle, dsLine, backgroundColor, lineStyle, width, 0);
    dpApplyDisplayStyle(&dpScratchStyle);
}

void scratchTriangleStyle() {
    scratchLine(tinDisplay.triangles.u.line.style, tinDisplay.triangles.u.line.width);
}

void contourTriangle(const TinTriangle* t, int color) {
    cnContourTriangle(t, color);
}

}  // namespace

void dpRedrawTriangle(const VertexList& /*vertices*/, const TinTriangle* t) {
    if (!t) return;
    // The order is the stacking order: contours lie lowest, then the triangle's edges, the
    // boundary over them, and the vertex markers on top. Drawing them in another order would let
    // lines cut through the markers.
    if (tinDisplay.displayContours) contourTriangle(t, contourDrawColor);
    if (tinDisplay.triangles.display) {
        rdSetLineStyle(tinDisplay.triangles.u.line.style, tinDisplay.triangles.u.line.width);
        rdSetColor(dpiTinMaterialColor(tnActiveTin));
        dpDrawTriangle(t);
    }
    if (tinDisplay.boundary.display) {
        dpApplyDisplayStyle(&tinDisplay.boundary);
        dpDrawTriangleBoundaryEdges(t);
    }
    if (tinDisplay.displayVertices) dpDrawTriangleVertices(t);
}

void dpRedrawTrianglesAtVertex(const VertexList& vertices, const TinVertex* vertex) {
    forEachIncident(vertex, [&](const TinTriangle* t) { dpRedrawTriangle(vertices, t); });
}

void dpDrawTriangleBoundaryEdges(const TinTriangle* t) {
    for (int k = 0; k < 3; ++k)
        if (!trGetAdjacentTriangle(t, k)) dpDrawVertexEdge(t->corners[k], t->corners[trNextIndex(k)]);
}

void dpEraseTriangle(const VertexList& /*vertices*/, const TinTriangle* t) {
    if (!t) return;
    if (tinDisplay.triangles.display) {
        scratchLine(0, 1);
        dpDrawTriangle(t);
    }
    if (tinDisplay.boundary.display) {
        scratchLine(tinDisplay.boundary.u.line.style, tinDisplay.boundary.u.line.width);
        dpDrawTriangleBoundaryEdges(t);
    }
    if (tinDisplay.displayVertices) dpEraseTriangleVertices(t);
}

void dpEraseTrianglesAroundVertex(const VertexList& vertices, const TinVertex* vertex) {
    // dpEraseTriangle leaves contours alone, so they are erased afterwards for all the triangles
    // around the vertex, and only if they are displayed.
    forEachIncident(vertex, [&](const TinTriangle* t) { dpEraseTriangle(vertices, t); });
    if (tinDisplay.displayContours) dpEraseContoursAroundVertex(vertices, vertex);
}

void dpEraseContoursAroundVertex(const VertexList& vertices, const TinVertex* vertex) {
    // With this method the triangles are painted over whole, fill and outline, instead of having
    // their contours traced again.
    if (contourOptions.contouringMethod == 1) {
        dpEraseTrianglesAtVertex(vertex);
        return;
    }
    // colorOption is global and is set to 0 only while the contours are retraced in the background
    // colour. It must be put back, or later contour drawing would keep the temporary setting.
    const std::int32_t saved = contourOptions.colorOption;
    contourOptions.colorOption = 0;
    dpContourTrianglesAtVertex(vertices, vertex, backgroundColor);
    contourOptions.colorOption = saved;
}

void dpContourTrianglesAtVertex(const VertexList& /*vertices*/, const TinVertex* vertex, int color) {
    rdSetLineStyle(0, 1);
    forEachIncident(vertex, [&](const TinTriangle* t) { contourTriangle(t, color); });
}

void dpEraseTriangleVertices(const TinTriangle* t) {
    for (const TinVertex* v : t->corners) {
        // The marker is drawn over with the radius of the vertex's own style, locked or unlocked;
        // a smaller one would leave a ring of the old marker.
        const DisplayStyle& own = v->locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices;
        dpSetDisplayStyle(&dpScratchStyle, dsPoint, backgroundColor, 0, own.u.point.radius, 0);
        dpApplyDisplayStyle(&dpScratchStyle);
        dpDrawVertex(v);
    }
}

void dpEraseTriangleArea(const TinTriangle* t) {
    // Only the interior is filled, without the outline pass that dpEraseTrianglesAtVertex adds.
    // The triangle style is applied again at the end, so that later drawing does not go on in the
    // background colour.
    scratchTriangleStyle();
    dpFillTriangle(t);
    dpApplyDisplayStyle(&tinDisplay.triangles);
}

void dpEraseTrianglesAtVertex(const TinVertex* vertex) {
    scratchTriangleStyle();
    forEachIncident(vertex, [](const TinTriangle* t) {
        dpFillTriangle(t);
        dpDrawTriangle(t);
    });
    dpApplyDisplayStyle(&tinDisplay.triangles);
}

void dpEraseTrianglesAtVertexKeepVertices(const TinVertex* vertex) {
    scratchTriangleStyle();
    forEachIncident(vertex, [](const TinTriangle* t) {
        // Needed for each triangle: dpDrawTriangleVertices at the end of the previous pass left a
        // vertex style current, and without this the next fill would take that colour. Redrawing
        // the corners in every pass also restores markers shared with a triangle that was just
        // painted over.
        rdSetColor(backgroundColor);
        dpFillTriangle(t);
        dpDrawTriangle(t);
        dpDrawTriangleVertices(t);
    });
    dpApplyDisplayStyle(&tinDisplay.triangles);
}
