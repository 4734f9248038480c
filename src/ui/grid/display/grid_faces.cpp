// Drawing the 3D grid's visible cell faces (data/grid/grid_faces.h),
// and its shell of twelve box edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_faces.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/style/display_style.h"
#include "render/geometry/edge_quad.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"

namespace {

// The frame the shell was built from: a moved or resized grid rebuilds it
// even when no edit cleared the flag.
struct ShellFrame {
    // Seven doubles leave no padding, which lets sameFrame compare the raw bytes. A member of
    // another size would break that.
    double origin[3], length[3], angle;
};
ShellFrame shellFrame{};

ShellFrame currentFrame() {
    const GridHeader& g = gd3DGrid;
    return ShellFrame{{g.originX, g.originY, g.originZ}, {g.lengthX, g.lengthY, g.lengthZ}, g.angle};
}

// Compares bit patterns, so 0.0 and -0.0 count as different; that costs one needless rebuild and
// nothing else.
bool sameFrame(const ShellFrame& a, const ShellFrame& b) { return std::memcmp(&a, &b, sizeof(ShellFrame)) == 0; }

// The eight shell corners in world coordinates.
void shellCorners(Mpoint3 c[8]) {
    const GridHeader& g = gd3DGrid;
    const double lx = g.lengthX, ly = g.lengthY, lz = g.lengthZ;
    // Corners 0 to 3 go round the y = 0 side and 4 to 7 repeat them at y = ly, so i and i + 4 are
    // joined by an edge. The edge table and the raytracer's list depend on this order.
    const double local[8][3] = {{0, 0, 0}, {lx, 0, 0}, {lx, 0, lz}, {0, 0, lz},
                                {0, ly, 0}, {lx, ly, 0}, {lx, ly, lz}, {0, ly, lz}};
    for (int i = 0; i < 8; ++i) gdGridFrameToWorld(local[i][0], local[i][1], local[i][2], &c[i].x, &c[i].y, &c[i].z, 1);
}

// Four edges round the y = 0 side, four round the opposite side, then the four joining them.
constexpr int kShellEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

// Draws one triangle list per material zone and stops with false at the first list that fails to
// draw. Zones that are hidden or have no triangles are passed over.
bool gdDisplayGridBoundaryTrilists() {
    GridHeader& g = gd3DGrid;
    rdSetLineStyle(0, 1);
    // Done before the displayCells test, so the lists are refreshed even while cells are hidden.
    gdRefreshGridBoundaryTrilists();
    if (!grid3DDisplay.displayCells) return true;
    for (MaterialZone* z = g.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles) continue;
        int color;
        if (z->material) {
            // An inactive zone earlier in the list may have left its own line style set, so it is
            // reset for each material.
            rdSetLineStyle(0, 1);
            color = z->material->color;
        } else {
            // A zone without material holds the inactive cells, which have their own switch, style
            // and colour.
            if (!grid3DDisplay.inactiveCells.display) continue;
            dpApplyDisplayStyle(&grid3DDisplay.inactiveCells);
            color = grid3DDisplay.inactiveCells.color;
        }
        if (!dpDrawTriList(z->triangles, color, 0.0)) return false;
        if (dxExporting) dxWrite3DFaces(z->triangles, color);
    }
    return true;
}

// Builds the shell's edge list and stores it in the grid header; the drawing itself is done by
// gdDraw3DGridShell.
void gdDisplay3DGridShell() {
    GridHeader& g = gd3DGrid;
    fdComputeGridToWorldMatrix(&g);
    TriList* old = static_cast<TriList*>(g.shellDisplay);
    soFreeTriList(&old);
    // Pointer and flag are cleared before anything is allocated, so a failure below leaves no
    // shell instead of a pointer to freed memory.
    g.shellDisplay = nullptr;
    gdShellCurrent = 0;
    TriList* list = soInitTriList();
    if (!list) return;
    list->verts = static_cast<Mpoint3*>(std::malloc(8 * sizeof(Mpoint3)));
    // Zeroed memory, because the loop below sets only some of each triangle's fields.
    list->tris = static_cast<TriListTriangle*>(std::calloc(12, sizeof(TriListTriangle)));
    list->normals = static_cast<Mpoint3*>(std::malloc(6 * sizeof(Mpoint3)));
    if (!list->verts || !list->tris || !list->normals) {
        gnOutOfMemory("gdDisplay3DGridShell");
        soFreeTriList(&list);
        return;
    }
    Mpoint3 c[8];
    shellCorners(c);
    for (int i = 0; i < 8; ++i) list->verts[i] = c[i];
    list->nverts = 8;
    for (int e = 0; e < 12; ++e) {
        TriListTriangle& t = list->tris[e];
        // An edge is stored as a triangle whose third vertex repeats the first: edge 0 becomes 0,
        // 1, 0.
        t.vertex[0] = kShellEdges[e][0];
        t.vertex[1] = kShellEdges[e][1];
        t.vertex[2] = kShellEdges[e][0];
        t.kind = 4;
        t.backface = 1;
    }
    list->ntris = 12;
    double n[6][3];
    gdGet3DGridFaceNormals(n);
    for (int f = 0; f < 6; ++f) list->normals[f] = Mpoint3{n[f][0], n[f][1], n[f][2]};
    list->nnormals = 0;
    soComputeTriListBounds(list);
    g.shellDisplay = list;
    // Frame and flag are set only once the list is complete. After a failure the flag stays 0, so
    // the next request tries again.
    shellFrame = currentFrame();
    gdShellCurrent = 1;
}

// The remembered frame may stay as it is, because the cleared flag alone forces a rebuild.
void gdFree3DGridShell() {
    TriList* shell = static_cast<TriList*>(gd3DGrid.shellDisplay);
    soFreeTriList(&shell);
    gd3DGrid.shellDisplay = nullptr;
    gdShellCurrent = 0;
}

// Hands out the stored list without checking it, so it may be null or out of date;
// gdCurrent3DGridShell is the checked way.
TriList* gdGridShellTriList() { return static_cast<TriList*>(gd3DGrid.shellDisplay); }

// Rebuilds when the flag is down or the grid has moved, turned or been resized since. Returns null
// without cells or when the build failed; the grid keeps ownership of the list.
TriList* gdCurrent3DGridShell() {
    if (!gd3DGrid.cells) return nullptr;
    if (!gdShellCurrent || !sameFrame(shellFrame, currentFrame())) gdDisplay3DGridShell();
    return gdGridShellTriList();
}

void gdDraw3DGridShell() {
    TriList* shell = gdCurrent3DGridShell();
    if (!shell) return;
    const DisplayStyle& style = grid3DDisplay.gridShell;
    dpApplyDisplayStyle(&style);
    dpDrawTriList(shell, style.color, 0.0);
    if (dxExporting) {
        // Applied again so that the exported lines carry the shell's style whatever the drawing
        // call left set.
        dpApplyDisplayStyle(&style);
        for (int e = 0; e < shell->ntris; ++e) {
            // The first two vertices are the whole edge, as the third only repeats the first.
            const Mpoint3& a = shell->verts[shell->tris[e].vertex[0]];
            const Mpoint3& b = shell->verts[shell->tris[e].vertex[1]];
            dxWriteLine(a.x, a.y, a.z, b.x, b.y, b.z);
        }
    }
}

// Returns false and leaves both outputs untouched when there are no boundary edges.
bool gdGet3DGridLayerBoundaryExtents(double* minimum, double* maximum) {
    if (!gdLayerBoundaryEdges || gdLayerBoundaryCount < 1) return false;
    // Start values far outside any usual coordinate, so the first edge replaces them. fmin and
    // fmax pass over a NaN coordinate when the other operand is a number.
    double lo[3] = {1e37, 1e37, 1e37}, hi[3] = {-1e37, -1e37, -1e37};
    for (int e = 0; e < gdLayerBoundaryCount; ++e) {
        const LayerBoundaryEdge& edge = gdLayerBoundaryEdges[e];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::fmin(lo[a], std::fmin(edge.start[a], edge.end[a]));
            hi[a] = std::fmax(hi[a], std::fmax(edge.start[a], edge.end[a]));
        }
    }
    for (int a = 0; a < 3; ++a) {
        minimum[a] = lo[a];
        maximum[a] = hi[a];
    }
    return true;
}

// Fills the caller's list with each shell edge as a flat quad of two triangles. The array pointers
// are overwritten without being freed, so the list must come in empty, and its arrays belong to
// the caller afterwards.
void gdBuildShellTrilistForRaytracer(TriList* list) {
    if (!list) return;
    fdComputeGridToWorldMatrix(&gd3DGrid);
    Mpoint3 c[8];
    shellCorners(c);
    list->nverts = 0;
    list->nnormals = 24;
    list->ntris = 24;
    // Twelve edges with four corners each make 48 vertices, and two triangles each make 24
    // triangles with one normal apiece.
    list->verts = static_cast<Mpoint3*>(std::malloc(48 * sizeof(Mpoint3)));
    list->normals = static_cast<Mpoint3*>(std::malloc(24 * sizeof(Mpoint3)));
    list->tris = static_cast<TriListTriangle*>(std::calloc(24, sizeof(TriListTriangle)));
    std::vector<double> work(12);
    if (!list->verts || !list->normals || !list->tris) {
        gnOutOfMemory("gdBuildShellTrilistForRaytracer");
        // free accepts null, so whichever arrays were allocated are released, and the caller gets
        // an empty list with zero counts.
        std::free(list->verts);
        std::free(list->normals);
        std::free(list->tris);
        list->verts = list->normals = nullptr;
        list->tris = nullptr;
        list->nverts = list->nnormals = list->ntris = 0;
        return;
    }
    vwInvertViewMatrix();
    int edge = 0;
    for (int group = 0; group < 3; ++group) {
        for (int e = 0; e < 4; ++e, ++edge) {
            int a, b;
            if (group == 0) {
                // The modulo closes the ring: in group 1, e = 3 joins corner 7 back to corner 4.
                a = e, b = (e + 1) % 4;
            } else if (group == 1) {
                a = 4 + e, b = 4 + (e + 1) % 4;
            } else {
                a = e, b = e + 4;
            }
            const double p1[3] = {c[a].x, c[a].y, c[a].z};
            const double p2[3] = {c[b].x, c[b].y, c[b].z};
            // work takes the quad's four corners as x, y, z triples, hence its twelve doubles.
            rtBuildEdgeQuad(p1, p2, work.data());
            Mpoint3 q[4];
            for (int k = 0; k < 4; ++k) q[k] = Mpoint3{work[3 * k], work[3 * k + 1], work[3 * k + 2]};
            const int n = list->nverts;
            // Each group owns eight slots, first triangles in the lower four and second ones in
            // the upper: group 1 with e = 2 gives 10 and 14. Together they fill 0 to 23 without
            // gaps.
            const int first = group * 8 + e, second = group * 8 + e + 4;
            TriListTriangle& t1 = list->tris[first];
            TriListTriangle& t2 = list->tris[second];
            // The two triangles share the diagonal from corner 0 to corner 2.
            t1.vertex[0] = n, t1.vertex[1] = n + 1, t1.vertex[2] = n + 2;
            t2.vertex[0] = n, t2.vertex[1] = n + 3, t2.vertex[2] = n + 2;
            t1.kind = t2.kind = 1;
            t1.backface = t2.backface = 1;
            for (int k = 0; k < 3; ++k) {
                // All three vertices use their triangle's own normal, stored at the triangle's
                // index, so each triangle is shaded flat.
                t1.vnormal[k] = first;
                t2.vnormal[k] = second;
            }
            t1.fnormal = first;
            t2.fnormal = second;
            list->normals[first] = gmVecTriangleNormal(q[0], q[1], q[2]);
            list->normals[second] = gmVecTriangleNormal(q[0], q[3], q[2]);
            for (int k = 0; k < 4; ++k) list->verts[n + k] = q[k];
            list->nverts += 4;
        }
    }
    // Has to come last, since the bounds depend on the finished vertices.
    soComputeTriListBounds(list);
}
