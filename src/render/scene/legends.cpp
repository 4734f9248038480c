// Colour-ramp and symbol legends, and the orientation triad.
#include "render/scene/legends.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene_hooks.h"
#include "render/axes/plot_axes_ticks.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"

DpSymbolLegend dpSymbolLegends[DP_SYMBOL_LEGEND_COUNT];
DpColorLegendSource dpColorLegendSources[DP_COLOR_LEGEND_COUNT];

const char* dpSymbolLegendName(int slot) {
    // The order must match the slots of dpSymbolLegends, since the slot is the index.
    static const char* const names[DP_SYMBOL_LEGEND_COUNT] = {
        "MODFLOW symbols", "MODPATH zones", "MODPATH codes", "MT3D symbols",
        "FEMWATER symbols", "scatter symbols", "map symbols", "materials"};
    return slot >= 0 && slot < DP_SYMBOL_LEGEND_COUNT ? names[slot] : "";
}

const char* dpColorLegendName(int slot) {
    static const char* const names[DP_COLOR_LEGEND_COUNT] = {"samples", "3D scatter", "2D scatter",
                                                              "scalars", "vectors",    "particles"};
    return slot >= 0 && slot < DP_COLOR_LEGEND_COUNT ? names[slot] : "";
}

namespace {

constexpr FontValue kLegendFont = 2;

// The drawing toolkit takes fonts as pointers; here the font number itself is carried in the
// pointer and is not an address to read.
const void* fontOf(FontValue f) { return reinterpret_cast<const void*>(f); }

// ---- Symbol legends ------------------------------------------------------------------------------

bool symbolLegendShown(const DpSymbolLegend& l) { return l.shown && l.shown(); }

struct WidthContext {
    int width = 0;
};

void measure(const char* s, bool isTitle, void* context) {
    auto* c = static_cast<WidthContext*>(context);
    // A title counts 29 pixels less than its text, so a title of 100 pixels asks for no more room
    // than an entry of 71.
    const int w = tkGetTextWidth(s, fontOf(kLegendFont)) - (isTitle ? 29 : 0);
    if (w > c->width) c->width = w;
}

void drawSymbolLegends(BYTE rendered) {
    // The first pass finds the widest text of the shown legends, so that the second can give them
    // all one left edge. Legends left out over a rendered picture are still measured.
    WidthContext c;
    for (const DpSymbolLegend& l : dpSymbolLegends)
        if (symbolLegendShown(l) && l.texts) l.texts(measure, &c);
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    // On a canvas 800 pixels wide with a widest text of 100, the legends start at x = 651.
    const int x = width - (c.width + 49);
    // Starts at the canvas bottom and is passed by address, so each drawer can move it for the
    // next one.
    int y = height;
    for (int slot = 0; slot < DP_SYMBOL_LEGEND_COUNT; ++slot) {
        const DpSymbolLegend& l = dpSymbolLegends[slot];
        if (!symbolLegendShown(l)) continue;
        // A legend without a shownOverRendered entry is hidden over a rendered picture.
        if (rendered && !(l.shownOverRendered && l.shownOverRendered())) continue;
        if (l.draw)
            l.draw(x, &y);
        else
            dpNoteEmptyDrawer(dpSymbolLegendName(slot));
    }
}

// ---- Colour-ramp legends ---------------------------------------------------------------------------

void drawColorLegends(const DpLegendRequest& request) {
    // One box serves all sources in turn. What a source does not overwrite, such as the title or
    // range, is still there from the one before.
    ColorLegendBox box{};
    box.x = 10;
    box.y = 15;
    box.width = colorRampOptions.legendWidth;
    box.height = colorRampOptions.legendHeight;
    box.font = static_cast<int>(kLegendFont);
    box.textColor = backgroundColor == 1 ? 0 : 1;
    // Each drawn legend moves box.x past itself, so the next stands to its right. One that returns
    // early leaves no gap.
    for (DpColorLegendSource source : dpColorLegendSources)
        if (source && source(request, &box)) dpiDrawColorLegend(&box);
}

// Positive remainder semantics of the widening to whole steps.
double floorToStep(double v, double s) {
    // With steps of 5, 7 becomes 5 and -7 becomes -10, because fmod keeps the sign of v.
    const double r = std::fmod(v, s);
    if (r > 0.0) return v - r;
    if (r < 0.0) return v - r - s;
    return v;
}

double ceilToStep(double v, double s) {
    // With steps of 5, 7 becomes 10 and -7 becomes -5. A value already on a step is not widened.
    const double r = std::fmod(v, s);
    if (r > 0.0) return v - r + s;
    if (r < 0.0) return v - r;
    return v;
}

}  // namespace

bool dpiLegendNeedsExponent(double minimum, double maximum) {
    // A minimum of exactly 0 is let through; otherwise each range starting at zero would ask for
    // exponents.
    return (std::fabs(minimum) < 0.0001 && minimum != 0.0) || std::fabs(maximum) > 1000000.0;
}

void dpiDrawColorLegend(ColorLegendBox* legend) {
    const double minimum = legend->minimum, maximum = legend->maximum;
    // An empty or non-finite range has no scale to draw. Returning here leaves legend->x
    // unchanged.
    if (maximum - minimum == 0.0 || !std::isfinite(maximum - minimum) || legend->height <= 0) return;
    const FontValue font = legend->font;
    int titleWidth = 0, ascent = 0, descent = 0;
    tkMeasureText(legend->title, fontOf(font), &titleWidth, &ascent, &descent);
    // Bounds the number of intervals by the label lines that fit: a height of 200 with 15 pixels
    // of text plus 5 of gap gives 10, and a fewest of 2. The inner test prevents a division by
    // zero.
    int most = legend->height / (ascent + descent + 5 > 0 ? ascent + descent + 5 : 1);
    if (most < 2) most = 2;
    const int fewest = most / 4;
    const int shift = plGetPowerOfTenShift(maximum - minimum);
    double step = 0.0;
    int count = 0;
    plComputeAxisTickSpacing(shift, maximum - minimum, fewest, most, &step, &count);
    // No nice step fits (a range the tick table cannot divide): one
    // interval over the whole range.
    if (!(step > 0.0)) step = std::fabs(maximum - minimum);
    const double lo = floorToStep(minimum, step);
    const double hi = ceilToStep(maximum, step);
    // The 0.1 keeps a quotient such as 4.9999 from losing an interval. For values 3 to 47 with a
    // step of 10, lo is 0, hi is 50 and n is 5.
    const int n = static_cast<int>((hi - lo) / step + 0.1);
    if (n <= 0 || !(hi > lo)) return;

    const int x = legend->x, height = legend->height, width = legend->width;
    drDrawTextInColor(legend->title, x, legend->y + ascent, font, 0, legend->textColor);
    const int top = legend->y + ascent + descent + 5;

    // Rows count down from hi at the top. With 3 to 47 inside 0 to 50 and a height of 200, rows is
    // 176, minimumRow is 188 and maximumRow is 12. The margins that the widening added take the
    // end colours.
    const int rows = drPixel((maximum - minimum) * height / (hi - lo));
    const int minimumRow = drPixel((hi - minimum) * height / (hi - lo));
    const int maximumRow = drPixel((hi - maximum) * height / (hi - lo));
    using Rgb = double[3];
    // The table comes from std::malloc, so the pointer frees it with std::free on each way out.
    std::unique_ptr<Rgb[], void (*)(void*)> table(nullptr, std::free);
    const bool cube = rdGetRenderPaletteType() == 2;
    if (cube) {
        table.reset(static_cast<Rgb*>(std::malloc(sizeof(Rgb) * (rows + 1))));
        if (!table) {
            gnOutOfMemory("dpiDrawColorLegend");
            return;
        }
        // Ramp 1 is selected just while the table is filled, and ramp 2 before the first row is
        // drawn. Index 0 is the low end.
        dpSelectColorRamp(1);
        for (int k = rows; k >= 0; --k)
            rdGetRampColor(static_cast<double>(k) / (rows + 1), &table[k][0], &table[k][1], &table[k][2]);
        dpSelectColorRamp(2);
    }
    // Runs from the bottom row upwards and includes both ends, so height + 1 rows are painted.
    for (int offset = height; offset >= 0; --offset) {
        int k;  // index into the C + 1 colours
        double t;
        if (offset >= minimumRow) {
            k = 0;
            t = 0.0;
        } else if (offset < maximumRow) {
            k = rows;
            t = 1.0;
        } else {
            // In the example above, offset 187 gives k = 1 and offset 12 gives k = 176. The three
            // pixel values are converted separately and can differ by one, so k is limited to the
            // last table entry.
            k = minimumRow - offset;
            if (k > rows) k = rows;
            t = static_cast<double>(k) / (rows + 1);
        }
        if (cube)
            rdSetColorRGB(table[k]);
        else
            rdSetRampColor(t);
        drDrawFilledRectangle(x, top + offset, width, 1);
    }

    rdSetColor(legend->textColor);
    // The frame comes after the colour rows so that they do not paint over it.
    drDrawRectangle(x, top, width + 1, height);

    const int precision = std::abs(plGetPowerOfTenShift(maximum - minimum) + 1);
    char format[32];
    // The doubled percent sign survives this first formatting: a precision of 2 yields "%-.2e" or
    // "%-0.2lf", which then formats each label.
    std::snprintf(format, sizeof format, legend->exponent ? "%%-.%de" : "%%-0.%dlf", precision);
    int widest = 0;
    char label[64];
    for (int k = 0; k <= n; ++k) {
        // Computed from k each time, so rounding does not add up down the bar. With a height of
        // 200 and n = 5, the labels stand 40 pixels apart, from hi down to lo.
        const int row = top + drPixel(k * (static_cast<double>(height) / n));
        // The first and last values lie on the frame, so only those between get a line.
        if (k > 0 && k < n) {
            rdMoveTo(x, row);
            rdLineTo(x + width, row);
        }
        std::snprintf(label, sizeof label, format, hi - k * step);
        drDrawTextInColor(label, x + width + 5, row + ascent / 2, font, 0, legend->textColor);
        const int w = tkGetTextWidth(label, fontOf(font));
        if (w > widest) widest = w;
    }
    const int used = width + widest + 5;
    // Advances by the wider of bar with labels and title: a bar of 20 with labels of 40 uses 65,
    // but a title of 80 wins and x grows by 95.
    legend->x += (used > titleWidth ? used : titleWidth) + 15;
}

// The displayLegend option governs the colour ramps alone; symbol legends follow their own shown
// entries.
void dpDrawLegends(BYTE sampleRamp, BYTE isoSurfaces, BYTE contours, BYTE vectors, BYTE fringesXsect, BYTE fringes,
                   BYTE rendered, BYTE noFringeLegend) {
    rdSetLineStyle(0, 1);
    drawSymbolLegends(rendered);
    if (colorRampOptions.displayLegend)
        drawColorLegends(
            DpLegendRequest{sampleRamp, isoSurfaces, contours, vectors, fringesXsect, fringes, rendered, noFringeLegend});
}

// ---- Orientation triad --------------------------------------------------------------------------------

namespace {

// 4 + 3 * 6 vertices and 3 + 3 * 6 triangles; both counts must follow the layout built in
// TriadModel.
constexpr int kTriadVertices = 22;
constexpr int kTriadTriangles = 21;

// The model: origin, the three axis ends, and for each axis a hexagonal
// ring of six points at 0.75 around it; three segments and three cones of
// six faces.
struct TriadModel {
    Mpoint3 verts[kTriadVertices];
    TriListTriangle tris[kTriadTriangles];
    TriadModel() : verts(), tris() {
        verts[0] = {0, 0, 0};
        verts[1] = {1, 0, 0};
        verts[2] = {0, 1, 0};
        verts[3] = {0, 0, 1};
        static const double ring[6][2] = {{0, 0.075},       {0.065, 0.0375},   {0.065, -0.0375},
                                          {0, -0.075},      {-0.065, -0.0375}, {-0.065, 0.0375}};
        for (int axis = 0; axis < 3; ++axis) {
            // Taking the other two axes in cyclic order (Y, Z for X; Z, X for Y; X, Y for Z) gives
            // the three cones the same winding.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int i = 0; i < 6; ++i) {
                double p[3] = {0, 0, 0};
                p[axis] = 0.75;
                p[u] = ring[i][0];
                p[v] = ring[i][1];
                verts[4 + axis * 6 + i] = {p[0], p[1], p[2]};
            }
            TriListTriangle& s = tris[axis];
            s.vertex[0] = 0;
            s.vertex[1] = 1 + axis;
            // A segment has two ends, so the third corner repeats the second; kind 4 sets it apart
            // from the cone faces of kind 0.
            s.vertex[2] = 1 + axis;
            s.kind = 4;
            for (int i = 0; i < 6; ++i) {
                TriListTriangle& t = tris[3 + axis * 6 + i];
                t.vertex[0] = 1 + axis;
                t.vertex[1] = 4 + axis * 6 + i;
                t.vertex[2] = 4 + axis * 6 + (i + 1) % 6;
                t.kind = 0;
                // Faces of one cone are neighbours across their side edges.
                t.neighbor[0] = 3 + axis * 6 + (i + 5) % 6 + 1;
                // Neighbour numbers are the triangle index plus one. The first X face, tris[3],
                // gets 9 (tris[8]) and 5 (tris[4]). The edge on the ring keeps the 0 from
                // initialization.
                t.neighbor[2] = 3 + axis * 6 + (i + 1) % 6 + 1;
            }
        }
    }
};

const TriadModel& triadModel() {
    // Built on the first call and shared afterwards, so users must work on copies.
    static const TriadModel model;
    return model;
}

}  // namespace

void dpDrawOrientationTriad(int window, int control, int erase) {
    if (!triadStyle.display) return;
    if (!vwView.viewMatrix) return;
    int savedWindow = 0, savedControl = -1;
    rdGetCurrentCanvas(&savedWindow, &savedControl);
    const bool other = savedWindow != window || savedControl != control;
    if (other) rdSelectCanvas(window, control);

    const double savedMagnification = vwView.zMagnification;
    // A magnification of 1 keeps the Z axis as long as the others. The matrix must be rebuilt
    // after the change and before it is inverted.
    vwView.zMagnification = 1.0;
    vwBuildViewMatrix();
    vwInvertViewMatrix();
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);

    const double length = std::fabs(vwScreenToWorldX(triadLength) - vwScreenToWorldX(0));
    double axis[3] = {length, 0.0, 0.0};
    double zero[3] = {0.0, 0.0, 0.0};
    vwUntransformPoint(axis);
    vwUntransformPoint(zero);
    // Taking both points back and measuring between them cancels any shift of the view. S is the
    // world length that shows as triadLength pixels.
    const double S = std::sqrt((axis[0] - zero[0]) * (axis[0] - zero[0]) + (axis[1] - zero[1]) * (axis[1] - zero[1]) +
                               (axis[2] - zero[2]) * (axis[2] - zero[2]));

    double ox, oy;
    vwWorldToScreen(0.0, 0.0, 0.0, &ox, &oy);
    // Moves each axis end sideways by 0.065 S, about the half-width of a cone, so the measured
    // extent leaves room for the arrowheads.
    const double d = -0.065 * S;
    const double ends[3][3] = {{S, d, d}, {d, S, d}, {d, d, S}};
    // Starting from the projected origin, finds how far the triad reaches to the left and, as
    // screen y grows downwards, below it.
    double mx = ox, my = oy;
    for (const auto& e : ends) {
        double sx, sy;
        vwWorldToScreen(e[0], e[1], e[2], &sx, &sy);
        if (sx < mx) mx = sx;
        if (sy > my) my = sy;
    }
    // Places the triad in the lower left corner with a margin of 15 pixels. If it reaches 30
    // pixels left of and 10 below its origin, the origin goes to x = 45, y = h - 25.
    const int ax = drPixel(std::fabs(std::trunc(mx) - ox)) + 15;
    const int ay = h - 15 - drPixel(std::fabs(std::trunc(my) - oy));
    // The depth is the middle of the view's z range; the point is then taken back to world
    // coordinates, where the model is scaled and moved.
    double origin[3] = {vwScreenToWorldX(ax), vwScreenToWorldY(ay), (vwView.zMin + vwView.zMax) / 2.0};
    vwUntransformPoint(origin);

    // Erasing draws the same shape and letters again in the background colour.
    const int color = erase ? backgroundColor : triadStyle.color;
    rdSetLineStyle(0, 1);
    const TriadModel& model = triadModel();
    Mpoint3 verts[kTriadVertices];
    TriListTriangle tris[kTriadTriangles];
    for (int i = 0; i < kTriadVertices; ++i)
        verts[i] = {origin[0] + S * model.verts[i].x, origin[1] + S * model.verts[i].y,
                    origin[2] + S * model.verts[i].z};
    std::memcpy(tris, model.tris, sizeof tris);
    // The list points to arrays of this call, so it is valid only until the method returns.
    TriList list{};
    list.ntris = kTriadTriangles;
    list.nverts = kTriadVertices;
    list.tris = tris;
    list.verts = verts;
    dpDrawTriList(&list, color, 0.0);

    double px = origin[0], py = origin[1], pz = origin[2];
    vwTransformXYZ(&px, &py, &pz);
    const double sox = px * vwView.xScale + vwView.xOffset, soy = py * vwView.yScale + vwView.yOffset;
    static const char* const names[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        double tip[3] = {origin[0], origin[1], origin[2]};
        tip[a] += S;
        vwTransformXYZ(&tip[0], &tip[1], &tip[2]);
        const double sx = tip[0] * vwView.xScale + vwView.xOffset;
        const double sy = tip[1] * vwView.yScale + vwView.yOffset;
        // Puts each letter beyond its tip: X and Y go to the left when the axis points left, while
        // Z stays on the right.
        const int dx = (a != 2 && sx < sox) ? -10 : 5;
        const int dy = sy > soy ? 10 : -5;
        drDrawTextInColor(names[a], drPixel(sx) + dx, drPixel(sy) + dy, 1, 0, color);
    }
    rdFlush();
    vwView.zMagnification = savedMagnification;
    vwBuildViewMatrix();
    if (other) rdSelectCanvas(savedWindow, savedControl);
}
