// The two drawings of the Generate Particles dialog: the face legend (axes
// and the numbers of a cell's six faces) and the preview of one cell with
// the particles the settings would place in it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/models/modpath/starting/generate_particles_dialog.h"
#include "platform/gdi/gdi.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr int kGeneratePreviewDialog = kMpGenerateParticlesDialog;
constexpr int kInk = 1, kOther = 2, kOpenFace = 9, kHiddenFace = 10;
constexpr int kSolid = 0, kDashed = 1;

struct Size {
    double w = 0.0, h = 0.0;
};

// Selects the canvas on the dialog's own face and clears it.
Size startCanvas(int canvas) {
    double face[3] = {0.0, 0.0, 0.0};
    drSplitColorref(GetSysColor(COLOR_BTNFACE), &face[0], &face[1], &face[2]);
    drSetWindowBackgroundRGB(face, kGeneratePreviewDialog, canvas);
    rdSelectCanvas(kGeneratePreviewDialog, canvas);
    rdClearCanvas();
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, kGeneratePreviewDialog, canvas);
    return {static_cast<double>(std::max(w, 0)), static_cast<double>(std::max(h, 0))};
}

void line(double x0, double y0, double x1, double y1) {
    rdMoveTo(x0, y0);
    rdLineTo(x1, y1);
}

void circle(double x, double y) { rdDrawPointMarker(x, y, 1); }

DisplayStyle labelStyle() {
    DisplayStyle s{};
    dpSetDisplayStyle(&s, dsText, kInk, 1, 0, 0);
    return s;
}

// An axis from the origin to its tip, ending in a filled arrowhead 7
// pixels long along the axis.
void axis(double x0, double y0, double x1, double y1, const char* name, int labelDx, int labelDy,
          const DisplayStyle& text) {
    line(x0, y0, x1, y1);
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::max(1e-9, std::hypot(dx, dy));
    const double ux = dx / length, uy = dy / length;
    const double back = 7.0, half = 3.0;
    const Mpoint2 head[3] = {{x1, y1},
                             {x1 - back * ux - half * uy, y1 - back * uy + half * ux},
                             {x1 - back * ux + half * uy, y1 - back * uy - half * ux}};
    rdSetFillPattern(0);
    rdDrawPolygon(3, head);
    rdDrawStyledText(name, drPixel(x1) + labelDx, drPixel(y1) + labelDy, &text, 1);
}

// A pair of face numbers joined by a line with a circle at both ends.
void facePair(double x0, double y0, double x1, double y1, const char* first, int firstDx, int firstDy,
              const char* second, int secondDx, int secondDy, const DisplayStyle& text) {
    line(x0, y0, x1, y1);
    circle(x0, y0);
    circle(x1, y1);
    rdDrawStyledText(first, drPixel(x0) + firstDx, drPixel(y0) + firstDy, &text, 1);
    rdDrawStyledText(second, drPixel(x1) + secondDx, drPixel(y1) + secondDy, &text, 1);
}

// One box of the preview: its front face from (left, top) to (right,
// bottom) and the depth offset (dx, dy) to its back face.
struct Box {
    double left, top, right, bottom, dx, dy;
    // The screen point of a local position: x along the front width, y
    // along the depth offset, z up the box height, each 0..1.
    void at(double x, double y, double z, double* sx, double* sy) const {
        *sx = left + x * (right - left) + y * dx;
        *sy = bottom - z * (bottom - top) + y * dy;
    }
};

// The box's twelve edges: visible ones solid, the three behind it dashed.
// With topOnly the top face's four edges take `colour` and the others
// `other`.
void drawBox(const Box& b, int colour, int other, bool topOnly) {
    const double l = b.left, t = b.top, r = b.right, btm = b.bottom, dx = b.dx, dy = b.dy;
    struct Edge {
        double x0, y0, x1, y1;
        bool hidden, top;
    };
    const Edge edges[] = {
        {l, t, r, t, false, true},                        // front top
        {r, t, r, btm, false, false},                     // front right
        {r, btm, l, btm, false, false},                   // front bottom
        {l, btm, l, t, false, false},                     // front left
        {l, t, l + dx, t + dy, false, true},              // depth, top left
        {r, t, r + dx, t + dy, false, true},              // depth, top right
        {r, btm, r + dx, btm + dy, false, false},         // depth, bottom right
        {l, btm, l + dx, btm + dy, true, false},          // depth, bottom left
        {l + dx, t + dy, r + dx, t + dy, false, true},    // back top
        {r + dx, t + dy, r + dx, btm + dy, false, false}, // back right
        {l + dx, btm + dy, l + dx, t + dy, true, false},  // back left
        {l + dx, btm + dy, r + dx, btm + dy, true, false} // back bottom
    };
    for (const Edge& e : edges) {
        rdSetColor(!topOnly || e.top ? colour : other);
        rdSetLineStyle(e.hidden ? kDashed : kSolid, 1);
        line(e.x0, e.y0, e.x1, e.y1);
    }
    rdSetLineStyle(kSolid, 1);
}

double at(int m, int n) { return (m + 0.5) / n; }

struct Marker {
    double x, y, z;
    int colour;
};

// One cell's particles in local coordinates of the receiving box (z 0..1
// within it, whichever box that is).
std::vector<Marker> markers(const MpGenerationSettings& s) {
    std::vector<Marker> out;
    auto grid = [&out](int na, int nb, auto position, int colour) {
        for (int b = 0; b < nb; ++b)
            for (int a = 0; a < na; ++a) {
                Marker m = position(at(a, na), at(b, nb));
                m.colour = colour;
                out.push_back(m);
            }
    };
    if (s.method == kDistributeInCell) {
        for (int z = 0; z < s.nz; ++z)
            for (int y = 0; y < s.ny; ++y)
                for (int x = 0; x < s.nx; ++x) out.push_back({at(x, s.nx), at(y, s.ny), at(z, s.nz), kOpenFace});
    } else if (s.method == kDistributeOnFaces) {
        grid(s.face1NY, s.face1NZ, [](double y, double z) { return Marker{0.0, y, z, 0}; }, kHiddenFace);
        grid(s.face2NY, s.face2NZ, [](double y, double z) { return Marker{1.0, y, z, 0}; }, kOpenFace);
        grid(s.face3NX, s.face3NZ, [](double x, double z) { return Marker{x, 0.0, z, 0}; }, kOpenFace);
        grid(s.face4NX, s.face4NZ, [](double x, double z) { return Marker{x, 1.0, z, 0}; }, kHiddenFace);
        grid(s.face5NX, s.face5NY, [](double x, double y) { return Marker{x, y, 0.0, 0}; }, kHiddenFace);
        grid(s.face6NX, s.face6NY, [](double x, double y) { return Marker{x, y, 1.0, 0}; }, kOpenFace);
    } else if (s.method == kDistributeOnWaterTable) {
        grid(s.face6NX, s.face6NY, [](double x, double y) { return Marker{x, y, 1.0, 0}; }, kOpenFace);
    }
    return out;
}

}  // namespace

void mpiDrawFaceLegend() {
    const Size c = startCanvas(kMpGenerateFaceLegendCanvas);
    const double W = c.w, H = c.h;
    const DisplayStyle text = labelStyle();
    rdSetColor(kInk);
    rdSetLineStyle(kSolid, 1);
    rdSetPointSize(2);
    const double ox = 0.125 * W, oy = 0.75 * H;
    axis(ox, oy, 0.125 * W, 0.25 * H, "z", 0, -12, text);
    axis(ox, oy, 0.375 * W, 0.75 * H, "x", 8, -5, text);
    axis(ox, oy, 0.25 * W, 0.5 * H, "y", 7, -10, text);
    facePair(0.625 * W, 0.5 * H, 0.875 * W, 0.5 * H, "1", -8, -5, "2", 8, -5, text);
    facePair(0.75 * W, 0.75 * H, 0.75 * W, 0.25 * H, "5", 6, 2, "6", 6, -12, text);
    facePair(0.6875 * W, 0.625 * H, 0.8125 * W, 0.375 * H, "3", -9, -2, "4", 6, -12, text);
}

void mpiDrawParticlePreview(const MpGenerationSettings& s) {
    const Size c = startCanvas(kMpGeneratePreviewCanvas);
    const double W = c.w, H = c.h;
    const Box cell{0.2 * W, 0.3 * H, 0.6 * W, 0.7 * H, 0.2 * W, -0.2 * H};
    const Box bed{0.2 * W, 0.7 * H, 0.6 * W, 0.9 * H, 0.2 * W, -0.2 * H};
    const bool onTable = s.method == kDistributeOnWaterTable;
    const bool inBed = s.quasi3D != 0 && !onTable;
    // The receiving box last, so that the edge the boxes share shows its
    // colour.
    if (onTable) {
        drawBox(bed, kOther, kOther, false);
        drawBox(cell, kInk, kOther, true);
    } else if (inBed) {
        drawBox(cell, kOther, kOther, false);
        drawBox(bed, kInk, kInk, false);
    } else {
        drawBox(bed, kOther, kOther, false);
        drawBox(cell, kInk, kInk, false);
    }
    const Box& receiving = inBed ? bed : cell;
    rdSetPointSize(2);
    for (const Marker& m : markers(s)) {
        double x = 0.0, y = 0.0;
        receiving.at(m.x, m.y, m.z, &x, &y);
        rdSetColor(m.colour);
        circle(x, y);
    }
    rdSetColor(kInk);
}
