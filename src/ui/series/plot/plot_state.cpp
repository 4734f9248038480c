/*
 * Converts between world values and pixels for the chart described by one shared frame, and clips
 * line segments to its plot area. The conversions read the frame's axis minima and log flags
 * together with the global scales and offsets, so all of these must be set before a point is
 * converted. Both directions finish by classifying the pixel against the area bounds, and the
 * resulting bits are what the clipping works from. A field-by-field frame copy lets callers save
 * and restore a chart's settings.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/numeric.h"
#include "ui/series/plot/plot.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/drawing/draw.h"

PlotFrame plState;
// Pixel = (axis value - axis minimum) * scale + offset. The y scale starts negative because pixel
// rows count downwards while values grow upwards.
double plXScale = 1.0, plYScale = -1.0;
int plXOffset = 0, plYOffset = 0;
int plAreaLeft = 0, plAreaRight = 0, plAreaTop = 0, plAreaBottom = 0;

namespace {

// On a log axis the minimum is an exponent too: with x = 1000, minimum 1, scale 50 and offset 40
// the pixel is (3 - 1) * 50 + 40 = 140. The value must be positive, which plWorldToPlot tests
// before converting.
double pliAxisValue(double v, bool logarithmic) { return logarithmic ? std::log10(v) : v; }

}  // namespace

// The clamp keeps huge and infinite values within what a 32-bit int can hold before they are
// rounded.
int plRoundPixel(double v) { return gnRound(std::clamp(v, -1.0e9, 1.0e9)); }

double plXToPixel(double x) { return (pliAxisValue(x, plState.xLog) - plState.xAxisMin) * plXScale + plXOffset; }

double plYToPixel(double y) { return (pliAxisValue(y, plState.yLog) - plState.yAxisMin) * plYScale + plYOffset; }

// Returns the outcode of the pixel, 0 when inside the area, or -1 when a log axis gets a value of
// zero or less. In that case px and py are not written. Test for -1 first: as a bit mask it would
// claim all four sides at once.
int plWorldToPlot(int* px, int* py, double x, double y) {
    if ((plState.xLog && x <= 0.0) || (plState.yLog && y <= 0.0)) {
        plShowLogError();
        return -1;
    }
    *px = drPixel(plXToPixel(x) + 0.5);
    *py = drPixel(plYToPixel(y) + 0.5);
    // Classifies the rounded pixel, not the exact position, so the code agrees with the point
    // handed back.
    const double fx = *px, fy = *py;
    return plGetOutcode(&fx, &fy);
}

// Undoes the mapping: pixel 140 with offset 40, scale 50 and minimum 1 gives 3, or 1000 on a log
// axis. The world values are written even for a pixel outside the area; the returned outcode tells
// the two apart.
int plPlotToWorld(int px, int py, double* x, double* y) {
    // A degenerate layout has no inverse; the range start is the nearest answer.
    const double u = plXScale != 0.0 ? (px - plXOffset) / plXScale + plState.xAxisMin : plState.xAxisMin;
    const double v = plYScale != 0.0 ? (py - plYOffset) / plYScale + plState.yAxisMin : plState.yAxisMin;
    *x = plState.xLog ? std::pow(10.0, u) : u;
    *y = plState.yLog ? std::pow(10.0, v) : v;
    const double fx = px, fy = py;
    return plGetOutcode(&fx, &fy);
}

// Bits are 1 left, 2 right, 8 above and 4 below, so a point beyond the top left corner gets 9. A
// point exactly on a bound counts as inside.
int plGetOutcode(const double* x, const double* y) {
    int code = 0;
    if (*x < plAreaLeft) code |= 1;
    if (*x > plAreaRight) code |= 2;
    if (*y < plAreaTop) code |= 8;
    if (*y > plAreaBottom) code |= 4;
    return code;
}

// Shortens the segment in place to its part inside the area and returns 0, or returns 1 when no
// part is inside; the ends may have moved by then. Points are {x, y}, and the codes must come from
// plGetOutcode for these same points.
int plClipSegment(double* p1, double* p2, int code1, int code2) {
    if (code1 == 0 && code2 == 0) return 0;
    // A shared bit means both ends lie beyond the same edge, so the segment cannot cross the area.
    if (code1 & code2) return 1;
    // Each edge once, left, right, top, bottom: the end outside it moves
    // along the segment onto the edge.
    struct Edge {
        int bit;
        bool vertical;
        double at;
    };
    const Edge edges[] = {{1, true, static_cast<double>(plAreaLeft)},
                          {2, true, static_cast<double>(plAreaRight)},
                          {8, false, static_cast<double>(plAreaTop)},
                          {4, false, static_cast<double>(plAreaBottom)}};
    for (const Edge& e : edges) {
        // At most one end can have this bit, because a bit common to both has already returned 1.
        double* moved = (code1 & e.bit) ? p1 : (code2 & e.bit) ? p2 : nullptr;
        if (!moved) continue;
        const double* other = moved == p1 ? p2 : p1;
        const int axis = e.vertical ? 0 : 1;
        const double span = other[axis] - moved[axis];
        // With the left edge at 0, moving (-50, 50) towards (50, 100) gives t = 50 / 100 = 0.5 and
        // the new end (0, 75).
        const double t = span != 0.0 ? (e.at - moved[axis]) / span : 0.0;
        moved[1 - axis] += t * (other[1 - axis] - moved[1 - axis]);
        // Assigned exactly, not computed, so rounding cannot leave the end a trace outside the
        // edge.
        moved[axis] = e.at;
        int& code = moved == p1 ? code1 : code2;
        // The moved end may still lie beyond another edge, so its code is worked out afresh.
        code = plGetOutcode(&moved[0], &moved[1]);
        if (code1 == 0 && code2 == 0) return 0;
        if (code1 & code2) return 1;
    }
    return 0;
}

// Replaces whatever the chart's canvas showed with a two-line message around its middle, and
// leaves that canvas selected.
void plShowLogError() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, plState.window, plState.control);
    rdSelectCanvas(plState.window, plState.control);
    rdClearCanvas();
    DisplayStyle text;
    dpSetDisplayStyle(&text, dsText, 9, 1, 0, 0);
    rdDrawStyledText("Error: log of a", w / 2, h / 2 - 10, &text, 1);
    rdDrawStyledText("negative number or zero.", w / 2, h / 2 + 10, &text, 1);
}

// Copies only the fields named here; others keep the target's values. A new frame setting must be
// added, or cancelling the options dialog will not restore it.
void plCopyPlotFrame(PlotFrame* target, const PlotFrame* source) {
    if (target == source) return;
    // Reads at most 79 characters and always terminates the copy.
    auto text = [](char (&to)[80], const char (&from)[80]) { std::snprintf(to, sizeof to, "%.*s", 79, from); };
    auto textStyle = [](DisplayStyle& to, const DisplayStyle& from) {
        to.color = from.color;
        to.kind = from.kind;
        to.u.text.font = from.u.text.font;
        to.u.text.fill = from.u.text.fill;
    };
    auto lineStyle = [](DisplayStyle& to, const DisplayStyle& from) {
        to.color = from.color;
        to.kind = from.kind;
        to.u.line.width = from.u.line.width;
        to.u.line.style = from.u.line.style;
    };
    PlotFrame& t = *target;
    const PlotFrame& s = *source;
    t.window = s.window;
    t.control = s.control;
    t.top = s.top, t.left = s.left, t.bottom = s.bottom, t.right = s.right;
    text(t.title1, s.title1);
    text(t.title2, s.title2);
    text(t.xTitle, s.xTitle);
    text(t.yTitle, s.yTitle);
    textStyle(t.title1Style, s.title1Style);
    textStyle(t.title2Style, s.title2Style);
    textStyle(t.numberStyle, s.numberStyle);
    textStyle(t.xTitleStyle, s.xTitleStyle);
    textStyle(t.yTitleStyle, s.yTitleStyle);
    lineStyle(t.frameStyle, s.frameStyle);
    lineStyle(t.xGridStyle, s.xGridStyle);
    lineStyle(t.yGridStyle, s.yGridStyle);
    // The lineStyle helper leaves display out, so the grids' on/off flags are copied separately.
    t.xGridStyle.display = s.xGridStyle.display;
    t.yGridStyle.display = s.yGridStyle.display;
    t.backgroundColour = s.backgroundColour;
    t.tickSize = s.tickSize;
    t.topAxis = s.topAxis, t.topTicks = s.topTicks, t.topNumbers = s.topNumbers;
    t.bottomAxis = s.bottomAxis, t.bottomTicks = s.bottomTicks, t.bottomNumbers = s.bottomNumbers;
    t.leftAxis = s.leftAxis, t.leftTicks = s.leftTicks, t.leftNumbers = s.leftNumbers;
    t.rightAxis = s.rightAxis, t.rightTicks = s.rightTicks, t.rightNumbers = s.rightNumbers;
    t.xLog = s.xLog, t.yLog = s.yLog;
    t.xScaleMode = s.xScaleMode, t.yScaleMode = s.yScaleMode;
    t.xAxisMin = s.xAxisMin, t.xAxisMax = s.xAxisMax, t.yAxisMin = s.yAxisMin, t.yAxisMax = s.yAxisMax;
    t.xTickInterval = s.xTickInterval, t.yTickInterval = s.yTickInterval;
    t.xLabelEvery = s.xLabelEvery, t.yLabelEvery = s.yLabelEvery;
    t.xGridEvery = s.xGridEvery, t.yGridEvery = s.yGridEvery;
    t.fixedArea = s.fixedArea;
}
