/*
 * Draws a triangle list as 2D lines: vertices are projected once into a screen array, then each
 * triangle strokes the edges its mask allows. The mask starts from the triangle's kind; with an
 * angle given, edges between nearly flat neighbours are dropped and silhouette edges added. That
 * silhouette test reads back-face flags stored in the list itself, so they must be marked for the
 * current view before the masks are computed.
 */
#include "render/geometry/trilist_draw.h"

#include <cmath>
#include <new>
#include <vector>

#include "render/style/draw_calls.h"
#include "render/render_hooks.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "foundation/messages.h"

namespace {

constexpr double kPi = 3.141592654;

// Edges drawn by kind: all three (negative kinds and 0), edges 0 and 1,
// edge 0 only, none.
int dpiKindEdges(int kind) {
    // Bit e stands for edge e, so 7 is all three edges and 3 is the first two.
    if (kind <= 0) return 7;
    if (kind == 1) return 3;
    if (kind == 2) return 1;
    return 0;
}

const Mpoint3* dpiFaceNormal(const TriList* list, const TriListTriangle& tri) {
    // Face normal indices count from 0, unlike neighbour numbers, which count from 1.
    if (!list->normals || tri.fnormal < 0 || tri.fnormal >= list->nnormals) return nullptr;
    return &list->normals[tri.fnormal];
}

// Segments pass 2 corners, so their third index is never tested.
bool dpiCornersOk(std::size_t nverts, const TriListTriangle& tri, int corners) {
    for (int c = 0; c < corners; ++c)
        if (tri.vertex[c] < 0 || static_cast<std::size_t>(tri.vertex[c]) >= nverts) return false;
    return true;
}

}  // namespace

int dpiTriListEdges(const TriList* list, int index, double cosLimit, bool useAngle) {
    const TriListTriangle& tri = list->tris[index];
    if (tri.kind >= 4) return 0;
    int edges = dpiKindEdges(tri.kind);
    if (!useAngle) return edges;
    const Mpoint3* normal = dpiFaceNormal(list, tri);
    for (int e = 0; e < 3; ++e) {
        const int across = tri.neighbor[e];
        // Without a valid neighbour, as on an open border, the edge stays as the kind set it.
        if (across <= 0 || across > list->ntris) continue;
        const TriListTriangle& other = list->tris[across - 1];
        const int bit = 1 << e;
        if ((edges & bit) && normal) {
            if (const Mpoint3* n = dpiFaceNormal(list, other)) {
                // The dot product is the cosine of the angle between unit normals, so larger means
                // flatter. With a limit of 30 degrees (0.866), faces 20 degrees apart give 0.94
                // and lose the edge.
                if (n->x * normal->x + n->y * normal->y + n->z * normal->z > cosLimit) edges &= ~bit;
            }
        }
        // A silhouette edge is drawn even where the kind hides it.
        if (other.backface != tri.backface) edges |= bit;
    }
    return edges;
}

void dpMarkBackFacingTriangles(TriList* list) {
    // Without a view matrix the flags keep their earlier values.
    if (!list || !vwView.viewMatrix) return;
    // Many triangles share a face normal: each distinct normal is turned
    // once, with the arithmetic of vwRotateNormal.
    std::vector<Mpoint3> turned;
    try {
        if (list->normals && list->nnormals > 0) turned.assign(list->normals, list->normals + list->nnormals);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("dpMarkBackFacingTriangles");
        return;
    }
    // Works on a copy, so the list's own normals stay in model space.
    vwRotateNormals(turned.data(), static_cast<int>(turned.size()));
    for (int t = 0; t < list->ntris; ++t) {
        TriListTriangle& tri = list->tris[t];
        const bool known = tri.fnormal >= 0 && tri.fnormal < static_cast<int>(turned.size());
        // A triangle without a usable normal counts as facing the viewer.
        tri.backface = known && turned[tri.fnormal].z >= 0.0 ? 1 : 0;
    }
}

bool dpDrawTriList(TriList* list, int color, double angle) {
    if (!list) return false;
    const bool useAngle = angle > 1e-6;
    double cosLimit = 1.0;
    if (useAngle) {
        cosLimit = std::cos(angle * kPi / 180.0);
        // Must precede the loop below, since a turned view makes stored flags stale.
        dpMarkBackFacingTriangles(list);
    }
    if (color != -1) rdSetColor(color);
    // Each vertex is a corner of several triangles (six inside a surface):
    // projected once, each corner's screen point is looked up.
    std::vector<Mpoint2> screen;
    try {
        // A list without vertices leaves this empty, so every corner check fails and nothing is
        // drawn.
        screen.resize(list->verts && list->nverts > 0 ? static_cast<std::size_t>(list->nverts) : 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("dpDrawTriList");
        return false;
    }
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const Mpoint3& p = list->verts[i];
        vwWorldToScreen(p.x, p.y, p.z, &screen[i].x, &screen[i].y);
    }
    const Mpoint2* s = screen.data();
    for (int t = 0; t < list->ntris; ++t) {
        const TriListTriangle& tri = list->tris[t];
        if (tri.kind < 4) {
            if (dpiCornersOk(screen.size(), tri, 3)) {
                const int edges = dpiTriListEdges(list, t, cosLimit, useAngle);
                const Mpoint2& a = s[tri.vertex[0]];
                const Mpoint2& b = s[tri.vertex[1]];
                const Mpoint2& c = s[tri.vertex[2]];
                // A hidden edge becomes a move, so the next one still starts at the right corner:
                // mask 5 draws a to b, moves to c and draws back to a.
                rdMoveTo(a.x, a.y);
                if (edges & 1)
                    rdLineTo(b.x, b.y);
                else
                    rdMoveTo(b.x, b.y);
                if (edges & 2)
                    rdLineTo(c.x, c.y);
                else
                    rdMoveTo(c.x, c.y);
                if (edges & 4) rdLineTo(a.x, a.y);
            }
        } else if (tri.kind == 4) {
            // Kinds above 4 match neither branch and draw nothing.
            if (dpiCornersOk(screen.size(), tri, 2)) {
                const Mpoint2& a = s[tri.vertex[0]];
                const Mpoint2& b = s[tri.vertex[1]];
                rdMoveTo(a.x, a.y);
                rdLineTo(b.x, b.y);
            }
        }
        // Polled after every entry, drawn or skipped; lines already drawn stay.
        if (rdCheckAbort() != 0) return false;
    }
    return true;
}
