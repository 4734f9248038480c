/*
 * Turns a polyline picked on the screen into cutting quads in world space and intersects them with
 * the visible solids. Screen points become view-space points, each neighbouring pair becomes a
 * quad, and each solid and quad whose boxes overlap may give one layer of a new section. The view
 * matrix has to be inverted before quads are built, since their corners are transformed back
 * through it. The quads are temporary and belong to xsComputeXSection, while the resulting section
 * stays in the shared list.
 */
#include "ui/geology/sections/section_cut.h"

#include <cmath>
#include <cstdlib>

#include "foundation/bbox.h"
#include "foundation/numeric.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "foundation/trilist.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

// Undoes the view's offset and scale, then rounds to the grid if snapping is on. With offset 100,
// scale 50 and spacing 0.5, screen x 230 gives 2.6, which is 5.2 spacings and snaps to 2.5. A zero
// spacing skips the snap, which divides by it.
void xsiScreenToViewPoint(int sx, int sy, double* out) {
    out[0] = (sx - vwView.xOffset) / vwView.xScale;
    out[1] = (sy - vwView.yOffset) / vwView.yScale;
    out[2] = 0.0;
    if (drawingGrid.snapToGrid && drawingGrid.spacing > 0.0) {
        const double s = drawingGrid.spacing;
        out[0] = gnRound(out[0] / s) * s;
        out[1] = gnRound(out[1] / s) * s;
    }
}

TriList* xsiMakeQuadFromCorners(const Mpoint3 corners[4]) {
    TriList* quad = soInitTriList();
    if (!quad) return nullptr;
    quad->verts = static_cast<Mpoint3*>(std::malloc(4 * sizeof(Mpoint3)));
    quad->tris = static_cast<TriListTriangle*>(std::calloc(2, sizeof(TriListTriangle)));
    if (!quad->verts || !quad->tris) {
        gnOutOfMemory("xsComputeXSection ");
        soFreeTriList(&quad);
        return nullptr;
    }
    for (int k = 0; k < 4; ++k) quad->verts[k] = corners[k];
    quad->nverts = 4;
    // Both triangles share the diagonal between vertices 1 and 3 and run along it in opposite
    // directions, which gives them the same facing.
    const int tris[2][3] = {{1, 0, 3}, {3, 2, 1}};
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) quad->tris[t].vertex[k] = tris[t][k];
        quad->tris[t].kind = 1;
    }
    quad->ntris = 2;
    soComputeTriListBounds(quad);
    return quad;
}

TriList* xsiMakeCuttingQuad(const double a[2], const double b[2], double zmin, double zmax) {
    // The margin of 10 carries the quad past both depth limits: zmin -2 and zmax 5 give a quad
    // from 15 down to -12, so faces lying right at a limit are still crossed.
    double p[4][3] = {{a[0], a[1], zmax + 10}, {b[0], b[1], zmax + 10}, {b[0], b[1], zmin - 10}, {a[0], a[1], zmin - 10}};
    Mpoint3 corners[4];
    for (int k = 0; k < 4; ++k) {
        vwUntransformPoint(p[k]);
        corners[k] = {p[k][0], p[k][1], p[k][2]};
    }
    return xsiMakeQuadFromCorners(corners);
}

namespace {

BoundingBox boxOf(const TriList* list) {
    return {list->bmin[0], list->bmax[0], list->bmin[1], list->bmax[1], list->bmin[2], list->bmax[2]};
}

}  // namespace

// Layers are pushed at the head, so the last piece cut comes first in the section. The quads are
// only borrowed, though their bounds are recomputed here.
XSection* xsiCutSolids(const std::vector<TriList*>& quads) {
    XSection* section = xsNewXSection();
    if (!section) return nullptr;
    bool first = true;
    for (Solid* solid = solidList; solid; solid = solid->next) {
        if (!solid->visible || !solid->trilist) continue;
        soComputeTriListBounds(solid->trilist);
        for (TriList* quad : quads) {
            if (!quad) continue;
            soComputeTriListBounds(quad);
            // The box test is a cheap rejection that saves the allocation and the full
            // intersection for pairs that cannot meet.
            if (!gmBoxesOverlap(boxOf(solid->trilist), boxOf(quad))) continue;
            XSectionLayer* layer = xsNewXLayer(section->layers);
            TriList* list = layer ? soInitTriList() : nullptr;
            if (!list) {
                // A partly built section is not left behind.
                delete layer;
                xsDeleteXSection(&section);
                return nullptr;
            }
            layer->material = solid->material;
            layer->trilist = list;
            section->layers = layer;
            if (sgPerformCrossSection(quad, solid->trilist, list) == 0 && list->nverts > 0) {
                double centre[3];
                soComputeTriListCentroid(centre, list);
                // The section's centre is the centroid of the first piece that succeeded, not an
                // average over the pieces.
                if (first) {
                    for (int k = 0; k < 3; ++k) section->centre[k] = centre[k];
                    section->kind = 0;
                    first = false;
                }
            } else {
                // The layer was already linked as the head, so it is unlinked before its list and
                // itself are freed.
                section->layers = layer->next;
                soFreeTriList(&layer->trilist);
                delete layer;
            }
        }
    }
    if (!section->layers) {
        xsDeleteXSection(&section);
        return nullptr;
    }
    return section;
}

void xsComputeXSection(BoundingBox box, InputPoint* points, int n) {
    gnBusyCursor(1);
    if (points) iaDrawXorPolyline(points, n);
    drSetLineStyle(0, 1);
    std::vector<TriList*> quads;
    bool ok = points && n >= 2 && vwInvertViewMatrix();
    // Points count from 1, so segment i joins points i and i + 1, and n = 3 gives two quads. A
    // failed quad stops the loop and no cut is made.
    for (int i = 1; ok && i < n; ++i) {
        double a[3], b[3];
        xsiScreenToViewPoint(points[i].x, points[i].y, a);
        xsiScreenToViewPoint(points[i + 1].x, points[i + 1].y, b);
        TriList* quad = xsiMakeCuttingQuad(a, b, box.zmin, box.zmax);
        if (!quad) ok = false;
        quads.push_back(quad);
    }
    if (ok) xsiCutSolids(quads);
    for (TriList*& q : quads) soFreeTriList(&q);
    iaFreePoints(&points);
    tkRequestRedraw(0);
    gnBusyCursor(0);
}
