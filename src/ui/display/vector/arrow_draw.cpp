// Drawing arrow lists as coloured outlines.
#include <algorithm>

#include "data/datasets/values.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "foundation/trilist.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"

namespace {

// Draws each triangle of the list as an outline. By magnitude, the passed color is ignored and the
// ramp is used instead; trianglesPerArrow then tells where one arrow ends and the next begins.
void drawList(TriList* list, int color, int trianglesPerArrow) {
    if (!list || !list->tris || !list->verts) return;
    const VectorOptions& o = vectorOptions;
    const bool byMagnitude = o.varyColorWithMagnitude != 0;
    if (!byMagnitude && color != -1) rdSetColor(color);
    double minimum = 0.0, maximum = 0.0;
    if (byMagnitude) {
        arGetVectorColorRange(&minimum, &maximum);
        dpSelectColorRamp(1);
    }
    const bool dxf = dxExporting != 0;
    for (int t = 0; t < list->ntris; ++t) {
        const TriListTriangle& tri = list->tris[t];
        const Mpoint3& a = list->verts[tri.vertex[0]];
        const Mpoint3& b = list->verts[tri.vertex[1]];
        const Mpoint3& c = list->verts[tri.vertex[2]];
        // The ramp colour is set on an arrow's first triangle and holds for the rest of it, so an
        // arrow's triangles must lie together in the list. With 3 triangles per arrow, t = 0, 3
        // and 6 would set it.
        if (byMagnitude && t % trianglesPerArrow == 0) {
            double f = 1.0;
            // A range of 2 to 6 turns magnitude 3 into 0.25 and clamps 9 to 1. Equal limits skip
            // the division and keep 1.0.
            if (minimum != maximum) {
                const double m = list->vertScalars ? list->vertScalars[tri.vertex[0]] : maximum;
                f = std::clamp((m - minimum) / (maximum - minimum), 0.0, 1.0);
            }
            rdSetRampColor(f);
        }
        // Kind 1 leaves the edge from c back to a undrawn, on screen and in the DXF file alike.
        const bool closed = tri.kind != 1;
        vwMoveTo3D(a.x, a.y, a.z);
        vwLineTo3D(b.x, b.y, b.z);
        vwLineTo3D(c.x, c.y, c.z);
        if (closed) vwLineTo3D(a.x, a.y, a.z);
        if (dxf) {
            dxWriteLine(a.x, a.y, a.z, b.x, b.y, b.z);
            dxWriteLine(b.x, b.y, b.z, c.x, c.y, c.z);
            if (closed) dxWriteLine(c.x, c.y, c.z, a.x, a.y, a.z);
        }
    }
}

}  // namespace

int arArrowFormOf(const TriList* list) {
    if (!list || list->ntris <= 0) return -1;
    const long long v = list->nverts, t = list->ntris;
    // Cross-multiplying compares the vertex to triangle ratio without rounding, and long long
    // keeps the products from overflowing int. The test works only while the two forms have
    // different ratios.
    if (v * kArrow2DTriangles == t * kArrow2DVertices) return 0;
    if (v * kArrow3DTriangles == t * kArrow3DVertices) return 1;
    return -1;
}

void ariDraw2DArrows(TriList* list, int color) { drawList(list, color, kArrow2DTriangles); }

void ariDraw3DArrows(TriList* list, int color) { drawList(list, color, kArrow3DTriangles); }

void arDrawArrows(TriList* list, int color) {
    // A list keeps the form it was built with: drawing it by the current
    // form would colour by the wrong triangles after the form changed.
    const int form = arArrowFormOf(list);
    // Form -1 matches neither branch, so an empty or null list draws nothing.
    if (form == 1)
        ariDraw3DArrows(list, color);
    else if (form == 0)
        ariDraw2DArrows(list, color);
}
