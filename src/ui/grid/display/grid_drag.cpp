// The rubber-band lines of a grid node being dragged: the grid lines that
// move with the node, drawn in the drag tool's XOR mode so that a second
// drawing with the same arguments erases them.
#include <cstdlib>

#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"

namespace {

// Turns a dragged node into line segments: the node is taken into the grid's local frame, the line
// ends are found on the grid's sides, and the points go back to world coordinates for the view's
// move and line calls. The codes passed in say which corner, edge, face or side the node lies on,
// and so which lines exist. No state is kept between calls, and the grid headers are read each
// time, so the grid and the view must stay unchanged between drawing and erasing.
struct P3 {
    double x, y, z;
};

void segment(const P3& a, const P3& b) {
    vwMoveTo3D(a.x, a.y, a.z);
    vwLineTo3D(b.x, b.y, b.z);
}

// Used for a corner node: b is the node, where the two grid sides meet.
void polyline(const P3& a, const P3& b, const P3& c) {
    vwMoveTo3D(a.x, a.y, a.z);
    vwLineTo3D(b.x, b.y, b.z);
    vwLineTo3D(c.x, c.y, c.z);
}

// A local point of the grid's frame (u, v) at world height z.
P3 frameToWorld(double u, double v, double z, int is3D) {
    // Only the plan position is converted; the height that comes back is dropped because z is
    // already in world terms. is3D is 1 for the 3D grid's frame and 0 for the 2D grid's.
    P3 p{};
    double ignored;
    gdGridFrameToWorld(u, v, 0.0, &p.x, &p.y, &ignored, is3D);
    p.z = z;
    return p;
}

// Bounds of the 3D grid along its local x, y and world z, with the sides
// the node lies on moved to it.
struct Bounds {
    // x and y are local to the grid while z is world height; u and v are the node's local
    // position.
    double xs, xe, ys, ye, zs, ze;
    double u, v;
};

// Starts from the full extent of the grid and stretches or shrinks it to the node. If several
// codes are set, the corner wins over the edge and the edge over the face.
Bounds nodeBounds(double x, double y, double z, int cornerCode, int edgeCode, int faceCode) {
    const GridHeader& g = gd3DGrid;
    Bounds b{0.0, g.lengthX, 0.0, g.lengthY, g.originZ, g.originZ + g.lengthZ, 0.0, 0.0};
    double w;
    gdWorldToGridFrame(x, y, z, &b.u, &b.v, &w, 1);
    // side: -1 min, +1 max, 0 none, per axis x, y, z.
    int side[3] = {0, 0, 0};
    if (cornerCode >= 1 && cornerCode <= 8) {
        // The bits of code - 1 give the sides: bit 0 for z, bit 1 for y, bit 2 for x. Code 6 gives
        // 5, binary 101: x max, y min, z max.
        const int c = cornerCode - 1;
        side[2] = (c & 1) ? 1 : -1;
        side[1] = (c & 2) ? 1 : -1;
        side[0] = (c & 4) ? 1 : -1;
    } else if (edgeCode >= 1 && edgeCode <= 12) {
        // Edges come in fours: 1 to 4 run along y, 5 to 8 along x, 9 to 12 along z, and the two
        // other axes are fixed. Code 7 gives e = 2, so y max and z min.
        const int e = (edgeCode - 1) % 4;
        const int first = (e & 2) ? 1 : -1, second = (e & 1) ? 1 : -1;
        if (edgeCode <= 4)
            side[0] = first, side[2] = second;
        else if (edgeCode <= 8)
            side[1] = first, side[2] = second;
        else
            side[0] = first, side[1] = second;
    } else if (faceCode >= 1 && faceCode <= 6) {
        // Faces come in pairs per axis, odd for min and even for max: code 4 is y max.
        side[(faceCode - 1) / 2] = (faceCode % 2) ? -1 : 1;
    }
    const double at[3] = {b.u, b.v, z};
    double* starts[3] = {&b.xs, &b.ys, &b.zs};
    double* ends[3] = {&b.xe, &b.ye, &b.ze};
    for (int a = 0; a < 3; ++a) {
        // With lengthX 100 and a node on the x max side dragged to u = 120, xe becomes 120 and xs
        // stays 0.
        if (side[a] < 0) *starts[a] = at[a];
        if (side[a] > 0) *ends[a] = at[a];
    }
    return b;
}

void xLine(const Bounds& b, double z) { segment(frameToWorld(b.xs, b.v, z, 1), frameToWorld(b.xe, b.v, z, 1)); }
void yLine(const Bounds& b, double z) { segment(frameToWorld(b.u, b.ys, z, 1), frameToWorld(b.u, b.ye, z, 1)); }
// Vertical lines need no conversion, since x, y and both heights are world values already.
void zLine(const Bounds& b, double x, double y) { segment(P3{x, y, b.zs}, P3{x, y, b.ze}); }

}  // namespace

void gdDraw2DGridNodeDragLines(double x, double y, double z, int cornerCode, int sideCode) {
    const GridHeader& g = gd2DGrid;
    const double x0 = g.originX, y0 = g.originY, z0 = g.originZ;
    const double lx = g.lengthX, ly = g.lengthY, lz = g.lengthZ;
    const int plane = std::abs(g.codeI) + std::abs(g.codeJ);
    if (plane == 3) {
        // The grid lies at its origin height, so the z passed in is ignored; the other two planes
        // ignore y and x in the same way.
        const double e = z0;
        double u, v, w;
        gdWorldToGridFrame(x, y, e, &u, &v, &w, 0);
        const P3 p{x, y, e};
        // a and b are the ends at y max and y min, c and d those at x max and x min. Corner 1
        // joins a and c, so it is the corner at both minima.
        const P3 a = frameToWorld(u, ly, e, 0), b = frameToWorld(u, 0.0, e, 0);
        const P3 c = frameToWorld(lx, v, e, 0), d = frameToWorld(0.0, v, e, 0);
        switch (cornerCode) {
            case 1: polyline(a, p, c); break;
            case 2: polyline(b, p, c); break;
            case 3: polyline(a, p, d); break;
            case 4: polyline(b, p, d); break;
            default:
                // Draws to all four sides except the one the node lies on, where the line would
                // have no length. Side 0 draws all four.
                if (sideCode != 1) segment(p, d);
                if (sideCode != 2) segment(p, c);
                if (sideCode != 3) segment(p, b);
                if (sideCode != 4) segment(p, a);
                break;
        }
    } else if (plane == 4) {
        // This plane and the next work in world axes from the origin, without the frame conversion
        // the xy plane uses.
        const double e = y0;
        const P3 p{x, e, z};
        switch (cornerCode) {
            case 5: polyline(P3{x, e, z0 + lz}, p, P3{x0 + lx, e, z}); break;
            case 6: polyline(P3{x, e, z0}, p, P3{x0 + lx, e, z}); break;
            case 7: polyline(P3{x, e, z0 + lz}, p, P3{x0, e, z}); break;
            case 8: polyline(P3{x, e, z0}, p, P3{x0, e, z}); break;
            default:
                if (sideCode != 1) segment(p, P3{x0, e, z});
                if (sideCode != 2) segment(p, P3{x0 + lx, e, z});
                if (sideCode != 5) segment(p, P3{x, e, z0});
                if (sideCode != 6) segment(p, P3{x, e, z0 + lz});
                break;
        }
    } else if (plane == 5) {
        const double e = x0;
        const P3 p{e, y, z};
        switch (cornerCode) {
            case 9: polyline(P3{e, y, z0 + lz}, p, P3{e, y0 + ly, z}); break;
            case 10: polyline(P3{e, y, z0}, p, P3{e, y0 + ly, z}); break;
            case 11: polyline(P3{e, y, z0 + lz}, p, P3{e, y0, z}); break;
            case 12: polyline(P3{e, y, z0}, p, P3{e, y0, z}); break;
            default:
                if (sideCode != 3) segment(p, P3{e, y0, z});
                if (sideCode != 4) segment(p, P3{e, y0 + ly, z});
                if (sideCode != 5) segment(p, P3{e, y, z0});
                if (sideCode != 6) segment(p, P3{e, y, z0 + lz});
                break;
        }
    }
    rdFlush();
}

// Three lines through the node and no flush; gdDraw3DGridNodeDragLines flushes for both variants.
void gdiDraw3DGridNodeDragLinesOrtho(double x, double y, double z, int cornerCode, int edgeCode, int faceCode) {
    const Bounds b = nodeBounds(x, y, z, cornerCode, edgeCode, faceCode);
    xLine(b, z);
    yLine(b, z);
    zLine(b, x, y);
}

// Outlines the three planes through the node, then adds lines according to how often the outlines
// already cover them. In XOR mode a line drawn twice vanishes, so each line must be drawn an odd
// number of times.
void gdiDraw3DGridNodeDragBox(double x, double y, double z, int cornerCode, int edgeCode, int faceCode) {
    const Bounds b = nodeBounds(x, y, z, cornerCode, edgeCode, faceCode);
    auto rectangle = [](const P3 (&c)[4]) {
        vwMoveTo3D(c[0].x, c[0].y, c[0].z);
        for (int q = 1; q < 4; ++q) vwLineTo3D(c[q].x, c[q].y, c[q].z);
        vwLineTo3D(c[0].x, c[0].y, c[0].z);
    };
    const P3 horizontal[4] = {frameToWorld(b.xs, b.ys, z, 1), frameToWorld(b.xs, b.ye, z, 1),
                              frameToWorld(b.xe, b.ye, z, 1), frameToWorld(b.xe, b.ys, z, 1)};
    rectangle(horizontal);
    const P3 xz[4] = {frameToWorld(b.xs, b.v, b.zs, 1), frameToWorld(b.xs, b.v, b.ze, 1),
                      frameToWorld(b.xe, b.v, b.ze, 1), frameToWorld(b.xe, b.v, b.zs, 1)};
    rectangle(xz);
    const P3 yz[4] = {frameToWorld(b.u, b.ys, b.zs, 1), frameToWorld(b.u, b.ys, b.ze, 1),
                      frameToWorld(b.u, b.ye, b.ze, 1), frameToWorld(b.u, b.ye, b.zs, 1)};
    rectangle(yz);
    // On an edge, two outlines share the line along that edge and cancel it, so a third drawing
    // brings it back. The other two lines are each drawn once already.
    if (cornerCode == 0 && edgeCode >= 1 && edgeCode <= 12) {
        if (edgeCode <= 4)
            yLine(b, z);
        else if (edgeCode <= 8)
            xLine(b, z);
        else
            zLine(b, x, y);
    } else if (cornerCode == 0 && edgeCode == 0 && faceCode >= 1 && faceCode <= 6) {
        // On a face, the two lines lying in the face are sides of an outline; only the one running
        // into the grid is missing.
        if (faceCode <= 2)
            xLine(b, z);
        else if (faceCode <= 4)
            yLine(b, z);
        else
            zLine(b, x, y);
    } else {
        // At a corner all three lines are covered twice, and inside the grid not at all, so both
        // cases need one more drawing of each.
        xLine(b, z);
        yLine(b, z);
        zLine(b, x, y);
    }
}

void gdDraw3DGridNodeDragLines(double x, double y, double z, int cornerCode, int edgeCode, int faceCode) {
    // Seen edge on, an outline folds onto a single line and would erase itself in XOR mode, so
    // these views get plain lines.
    if (vwView.planView || vwView.frontView || vwView.sideView)
        gdiDraw3DGridNodeDragLinesOrtho(x, y, z, cornerCode, edgeCode, faceCode);
    else
        gdiDraw3DGridNodeDragBox(x, y, z, cornerCode, edgeCode, faceCode);
    rdFlush();
}
