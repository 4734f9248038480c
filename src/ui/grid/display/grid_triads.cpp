// The orientation triads: three small arrows along the world axes that
// carry a grid's index directions, of constant size on screen, just outside
// the corner of the grid's box where the indices start.
#include <cmath>
#include <cstdlib>

#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/grid/grid_display_options.h"
#include "render/style/draw_calls.h"
#include "foundation/display_style.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"

namespace {

// Draws small axis arrows with index letters beside the 2D or 3D grid from two constant tables of
// unit arrows. The entry points check that the grid has cells and share one routine, which works
// out the starting corner, the arrow directions and the world length of the wanted pixel size and
// gathers them in a Triad. Table vertices and letter positions then pass through symbolPoint with
// that Triad. The view's vertical magnification is 1 while the symbol is drawn, so an added early
// exit must restore it as the normal end does.
constexpr double kTriadVertices[22][3] = {
    {0, 0, 0},           {1, 0, 0},          {0, 1, 0},           {0, 0, 1},
    {0.75, 0.065, 0.0375}, {0.75, 0.065, -0.0375}, {0.75, 0, -0.075}, {0.75, -0.065, -0.0375},
    {0.75, -0.065, 0.0375}, {0.75, 0, 0.075},   {0.065, 0.75, 0.0375}, {0.065, 0.75, -0.0375},
    {0, 0.75, -0.075},   {-0.065, 0.75, -0.0375}, {-0.065, 0.75, 0.0375}, {0, 0.75, 0.075},
    {0.065, 0.0375, 0.75}, {0.065, -0.0375, 0.75}, {0, -0.075, 0.75}, {-0.065, -0.0375, 0.75},
    {-0.065, 0.0375, 0.75}, {0, 0.075, 0.75},
};

// Segments (third index -1) and arrowhead triangles.
constexpr int kTriadElements[21][3] = {
    {0, 1, -1},  {0, 2, -1},  {0, 3, -1},  {1, 5, 4},   {1, 4, 9},   {1, 9, 8},   {1, 8, 7},
    {1, 7, 6},   {1, 6, 5},   {2, 11, 10}, {2, 10, 15}, {2, 15, 14}, {2, 14, 13}, {2, 13, 12},
    {2, 12, 11}, {3, 17, 16}, {3, 16, 21}, {3, 21, 20}, {3, 20, 19}, {3, 19, 18}, {3, 18, 17},
};

// The world axis (0 x, 1 y, 2 z) an element belongs to.
int elementAxis(int e) { return e < 3 ? e : (e - 3) / 6; }

// Anchor and sign are in the grid's own frame. Here m is the part of the vertical anchor that
// magnification must not stretch, w the world length of a unit arrow and z0 the elevation of the
// frame's origin.
struct Triad {
    int is3D;
    double anchor[3];
    double m;
    double sign[3];  // -1 along a mirrored axis
    double w;
    double z0;
    double magnification;
};

// The drawing position of a symbol point given in unit symbol coordinates.
void symbolPoint(const Triad& t, const double v[3], double* x, double* y, double* z) {
    const double lx = t.anchor[0] + t.w * t.sign[0] * v[0];
    const double ly = t.anchor[1] + t.w * t.sign[1] * v[1];
    const double lz = t.w * t.sign[2] * v[2];
    double zw = 0.0;
    // The vertical anchor is left out of lz because it is magnified separately below. With z0 =
    // 100, anchor and m both -2 and magnification 5, the symbol's origin lands at (100 - 2 + 2) *
    // 5 - 2 = 498.
    gdGridFrameToWorld(lx, ly, lz, x, y, &zw, t.is3D);
    // The anchor follows the magnified grid; the symbol keeps its size.
    *z = (t.z0 + t.anchor[2] - t.m) * t.magnification + t.m + (zw - t.z0);
}

void drawTriad(int is3D) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    const DisplayStyle& style = is3D ? grid3DDisplay.ijkOrientation : grid2DDisplay.ijOrientation;
    const int pixels = is3D ? grid3DDisplay.ijkAxisLength : grid2DDisplay.ijAxisLength;
    const int codes[3] = {g.codeI, g.codeJ, is3D ? g.codeK : 0};

    Triad t{};
    t.is3D = is3D;
    t.magnification = vwView.zMagnification;
    // The view stops magnifying here because symbolPoint multiplies the anchor itself; otherwise
    // the arrows would be stretched as well. The matrices must be rebuilt before the pixel size is
    // measured below.
    vwView.zMagnification = 1.0;
    vwBuildViewMatrix();
    vwInvertViewMatrix();

    const double lengths[3] = {g.lengthX, g.lengthY, g.lengthZ};
    // The gap to the box is 2% of its diagonal: lengths 300, 400 and 0 give 500 and a gap of 10.
    const double off = 0.02 * std::sqrt(lengths[0] * lengths[0] + lengths[1] * lengths[1] + lengths[2] * lengths[2]);
    bool follows[3] = {false, false, false};
    char letters[3] = {0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) t.sign[axis] = 1.0;
    for (int index = 0; index < (is3D ? 3 : 2); ++index) {
        const int axis = std::abs(codes[index]) - 1;
        // Code 0 gives axis -1 and is skipped, and the first index to claim an axis keeps it.
        if (axis < 0 || axis > 2 || follows[axis]) continue;
        follows[axis] = true;
        letters[axis] = static_cast<char>("IJK"[index]);
        const bool reversed = codes[index] < 0;
        // A negative code means that the index starts at the far end: code -1 with length 500 and
        // gap 10 anchors at x = 510, and the arrow points back toward smaller x.
        t.anchor[axis] = reversed ? lengths[axis] + off : -off;
        if (reversed) t.sign[axis] = -1.0;
        if (axis == 2) t.m = reversed ? off : -off;
    }

    const double x0 = vwScreenToWorldX(0.0), x1 = vwScreenToWorldX(static_cast<double>(pixels));
    double span[3] = {std::fabs(x1 - x0), 0.0, 0.0};
    vwUntransformPoint(span);
    // Taking the length of the converted vector makes the size independent of how the view is
    // turned.
    t.w = std::sqrt(span[0] * span[0] + span[1] * span[1] + span[2] * span[2]);
    double ox, oy;
    gdGridFrameToWorld(0.0, 0.0, 0.0, &ox, &oy, &t.z0, is3D);

    // A 2D grid shows only the two axes of its plane.
    int leftOut = -1;
    if (!is3D) {
        // The codes of two different axes add up to a sum that names the third: 1 and -3 give 4,
        // so y is left out.
        const int sum = std::abs(codes[0]) + std::abs(codes[1]);
        leftOut = sum == 3 ? 2 : sum == 4 ? 1 : sum == 5 ? 0 : -1;
    }

    rdSetColor(style.color);
    for (int e = 0; e < 21; ++e) {
        if (elementAxis(e) == leftOut) continue;
        const int* el = kTriadElements[e];
        double p[3][3];
        const int corners = el[2] < 0 ? 2 : 3;
        for (int q = 0; q < corners; ++q) symbolPoint(t, kTriadVertices[el[q]], &p[q][0], &p[q][1], &p[q][2]);
        vwMoveTo3D(p[0][0], p[0][1], p[0][2]);
        for (int q = 1; q < corners; ++q) vwLineTo3D(p[q][0], p[q][1], p[q][2]);
        if (corners == 3) vwLineTo3D(p[0][0], p[0][1], p[0][2]);
    }

    DisplayStyle letterStyle;
    letterStyle.display = 1;
    letterStyle.kind = dsText;
    letterStyle.color = style.color;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == leftOut || (!is3D && leftOut < 0 && axis == 2)) continue;
        double origin[3] = {0, 0, 0}, unit[3] = {0, 0, 0};
        unit[axis] = 1.0;
        double a[3], tip[3];
        symbolPoint(t, origin, &a[0], &a[1], &a[2]);
        symbolPoint(t, unit, &tip[0], &tip[1], &tip[2]);
        vwTransformXYZ(&a[0], &a[1], &a[2]);
        vwTransformXYZ(&tip[0], &tip[1], &tip[2]);
        // The letter is shifted away from the arrow's origin, to the side on which the tip lies in
        // the view, so that it does not cover the arrow.
        const int dx = tip[0] > a[0] ? 5 : -10;
        const int dy = tip[1] > a[1] ? -5 : 10;
        const int px = static_cast<int>(tip[0] * vwView.xScale + dx + vwView.xOffset);
        const int py = static_cast<int>(tip[1] * vwView.yScale + dy + vwView.yOffset);
        char letter[2] = {letters[axis], 0};
        if (!letter[0]) letter[0] = is3D ? 'K' : 'J';
        drDrawStyledText(letter, px, py, &letterStyle, 0);
    }

    vwView.zMagnification = t.magnification;
    vwBuildViewMatrix();
}

}  // namespace

void gdDisplay2DGridOrientation() {
    if (gd2DGrid.cells) drawTriad(0);
}

void gdDisplay3DGridOrientation() {
    if (gd3DGrid.cells) drawTriad(1);
}
