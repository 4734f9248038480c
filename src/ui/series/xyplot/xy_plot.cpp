/*
 * Draws a series as a joined line with markers or as steps, and maps between its world range and
 * canvas pixels. The range lives in the series record, and drawing, zooming and the cursor
 * read-out all use it from there. Pan and zoom change only those limits, so the caller has to draw
 * again to show the result. Every mapping asks for the size of the current canvas, so the right
 * canvas must be selected first, and the range must have a width and height other than zero.
 */
#include "ui/series/xyplot/xy_plot.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "data/series/xy/xy_series.h"
#include "toolkit/controls/controls.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

struct CanvasSize {
    int width = 1, height = 1;
};

// Sizes below 1 are raised to 1, because the pixel-to-world mapping divides by them.
CanvasSize currentCanvasSize() {
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    CanvasSize size;
    rdGetWindowCanvasSize(&size.width, &size.height, window, control);
    if (size.width < 1) size.width = 1;
    if (size.height < 1) size.height = 1;
    return size;
}

// Pixel of a world value: truncated towards zero after adding a half, as
// the table's texts round, and saturated far off the canvas.
int toPixel(double v) { return drPixel(v); }

// Rows count downwards, so yMax falls on row 0. With both ranges 0 to 10 on a 200 by 100 canvas,
// the point (2.5, 4) gives 50.5 and 60.5, hence pixel (50, 60).
void worldToCanvas(const TimeSeries* s, const CanvasSize& c, double x, double y, int* px, int* py) {
    *px = toPixel((x - s->xMin) * c.width / (s->xMax - s->xMin) + 0.5);
    *py = toPixel(c.height - (y - s->yMin) * c.height / (s->yMax - s->yMin) + 0.5);
}

// A slot is drawn only when both of its values are valid.
bool complete(const TimeSeries* s, int i) { return xyIsValid(s->x[i]) && xyIsValid(s->y[i]); }

void warnResolution() {
    tkBeep();
    gnMessage(mkWarning, "Resolution of zoom exceeded");
}

// The digits are significant digits, not decimals: 123.456 with 4 gives 123.5. Negative counts
// become 0, since printf would take a negative precision as none given and use six.
void formatValue(double v, int digits, char* text, int size) {
    if (size <= 0) return;
    std::snprintf(text, static_cast<std::size_t>(size), "%.*g", digits < 0 ? 0 : digits, v);
}

}  // namespace

void xyiWorldToCanvas(const TimeSeries* series, double x, double y, int* px, int* py) {
    worldToCanvas(series, currentCanvasSize(), x, y, px, py);
}

// Inverse of the mapping without the added half: pixel 50 of 200 over a range of 0 to 10 gives
// 2.5.
void xyiCanvasToWorld(const TimeSeries* s, int px, int py, double* x, double* y) {
    const CanvasSize c = currentCanvasSize();
    *x = s->xMin + px * (s->xMax - s->xMin) / c.width;
    *y = s->yMin + (c.height - py) * (s->yMax - s->yMin) / c.height;
}

// The canvas is cleared even when the series has no points, so an old curve does not stay visible.
void xyDrawTimeSeries(TimeSeries* s, unsigned char stepValues) {
    if (!s) return;
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    rdClearCanvas();
    if (s->x && s->y && s->capacity > 0) {
        const CanvasSize c = currentCanvasSize();
        // Indices of the complete slots only. Gaps are bridged: if slots 0, 1 and 4 are complete,
        // 1 is joined directly to 4.
        std::vector<int> slots;
        slots.reserve(static_cast<std::size_t>(s->capacity));
        for (int i = 0; i < s->capacity; ++i)
            if (complete(s, i)) slots.push_back(i);
        rdSetColor(XY_SERIES_COLOUR);
        rdSetLineStyle(0, 1);
        rdSetPointSize(2);
        const std::size_t n = slots.size();
        if (!stepValues) {
            // A dense series puts many points on one pixel: a line to the
            // pixel the pen is on, or a marker where the last one was,
            // would draw the same pixels again.
            std::vector<std::pair<int, int>> pixels(n);
            for (std::size_t k = 0; k < n; ++k)
                worldToCanvas(s, c, s->x[slots[k]], s->y[slots[k]], &pixels[k].first, &pixels[k].second);
            for (std::size_t k = 0; k < n; ++k) {
                if (k == 0)
                    rdMoveTo(pixels[k].first, pixels[k].second);
                else if (pixels[k] != pixels[k - 1])
                    rdLineTo(pixels[k].first, pixels[k].second);
            }
            // A second pass, so the markers lie on top of the finished line.
            for (std::size_t k = 0; k < n; ++k)
                if (k == 0 || pixels[k] != pixels[k - 1]) rdDrawPointMarker(pixels[k].first, pixels[k].second, 1);
        } else {
            // Each period's step from its own x to the next one's; the
            // riser joins the previous step's height, and where the value
            // does not change a short tick keeps the boundary visible.
            for (std::size_t k = 0; k + 1 < n; ++k) {
                const int i = slots[k], j = slots[k + 1];
                int px, py, qx, qy;
                worldToCanvas(s, c, s->x[i], s->y[i], &px, &py);
                // The step ends at the next slot's x but keeps this slot's y, which makes it
                // horizontal.
                worldToCanvas(s, c, s->x[j], s->y[i], &qx, &qy);
                if (k > 0) {
                    const int p = slots[k - 1];
                    if (s->y[i] == s->y[p]) {
                        rdMoveTo(px, py);
                        rdLineTo(px, py - 2);
                        // Brings the pen back from the tick, so the horizontal line starts at the
                        // step's own height.
                        rdMoveTo(px, py);
                    } else {
                        int ox, oy;
                        // The previous value taken at this x gives the row where the last step
                        // ended; the riser runs from there to py and leaves the pen ready for the
                        // next line.
                        worldToCanvas(s, c, s->x[i], s->y[p], &ox, &oy);
                        rdMoveTo(px, oy);
                        rdLineTo(px, py);
                    }
                } else {
                    rdMoveTo(px, py);
                }
                rdLineTo(qx, qy);
            }
        }
    }
    rdFlush();
    // Only a canvas control that is there is repainted: asking for one by
    // number would otherwise make its dialog.
    if (tkFindWindowControl(window, control, 0)) tkRedrawControl(window, control);
}

// The shift is computed once and added to both limits, so the width stays the same: 0 to 50
// becomes 5 to 55.
void xyiPanRight(TimeSeries* s) {
    const double d = 0.1 * (s->xMax - s->xMin);
    s->xMin += d, s->xMax += d;
}
void xyiPanLeft(TimeSeries* s) {
    const double d = 0.1 * (s->xMax - s->xMin);
    s->xMin -= d, s->xMax -= d;
}
// Raising the limits makes the curve itself move down on the canvas.
void xyiPanUp(TimeSeries* s) {
    const double d = 0.1 * (s->yMax - s->yMin);
    s->yMin += d, s->yMax += d;
}
void xyiPanDown(TimeSeries* s) {
    const double d = 0.1 * (s->yMax - s->yMin);
    s->yMin -= d, s->yMax -= d;
}

// The limit is half a unit of the last decimal: with 2 digits, 0.004 gives 0.9, truncated to 0 and
// so too fine, while 0.006 gives 1.1 and passes.
bool xyiBelowResolution(double width, int digits) {
    // Compared as doubles: an int would overflow for wide ranges and many
    // decimals, where the width is plainly resolved.
    return std::trunc(std::pow(10.0, digits) * width + 0.5) == 0.0;
}

void xyiZoomToRectangle(TimeSeries* s, const ScreenRect& r) {
    // Taken before the limits change, so both sides of an axis move by the same amount.
    const double w = s->xMax - s->xMin, h = s->yMax - s->yMin;
    if (iaPointsAreNear(r.top, r.left, r.bottom, r.right)) {
        if (xyiBelowResolution(w, xyXDecimalPlaces) || xyiBelowResolution(h, xyYDecimalPlaces)) warnResolution();
        s->xMin += 0.1 * w, s->xMax -= 0.1 * w;
        s->yMin += 0.1 * h, s->yMax -= 0.1 * h;
        return;
    }
    double x0, y0, x1, y1;
    // The bottom row gives the lower y limit. Both corners are converted before any limit is
    // stored, because the conversion reads the limits.
    xyiCanvasToWorld(s, r.left, r.bottom, &x0, &y0);
    xyiCanvasToWorld(s, r.right, r.top, &x1, &y1);
    if (xyiBelowResolution(x1 - x0, xyXDecimalPlaces) || xyiBelowResolution(y1 - y0, xyYDecimalPlaces)) {
        warnResolution();
        return;
    }
    s->xMin = x0, s->xMax = x1;
    s->yMin = y0, s->yMax = y1;
}

void xyiZoomIn(TimeSeries* s, int x, int y) {
    if (!s) return;
    // The rectangle is converted with the size of the current canvas, so the editor's must be
    // selected first; it stays selected afterwards.
    rdSelectCanvas(XY_EDITOR_DIALOG, XY_EDITOR_CANVAS);
    ScreenRect r{};
    iaGetRectangle(x, y, &r);
    xyiZoomToRectangle(s, r);
}

// Widens by a tenth of the present size on each side, so it does not exactly undo a click: 0 to
// 100 shrinks to 10 to 90, then grows to 2 to 98.
void xyiZoomOut(TimeSeries* s) {
    const double w = s->xMax - s->xMin, h = s->yMax - s->yMin;
    s->xMin -= 0.1 * w, s->xMax += 0.1 * w;
    s->yMin -= 0.1 * h, s->yMax += 0.1 * h;
}

void xyiFormatX(double x, char* text, int size) {
    if (xyTimeAsHoursMinutes) {
        int hours = 0, minutes = 0;
        xyMinutesToHoursMinutes(x, &hours, &minutes);
        // Minutes are padded to two digits, so 2 hours and 5 minutes read 2:05.
        std::snprintf(text, static_cast<std::size_t>(size), "%d:%02d", hours, minutes);
    } else {
        formatValue(x, xyXDecimalPlaces, text, size);
    }
}

void xyiFormatY(double y, char* text, int size) { formatValue(y, xyYDecimalPlaces, text, size); }

// Without a series both controls keep their texts.
void xyShowCursorPosition(const TimeSeries* s, int window, int xControl, int yControl, int px, int py) {
    if (!s) return;
    double x, y;
    xyiCanvasToWorld(s, px, py, &x, &y);
    char text[64];
    xyiFormatX(x, text, sizeof text);
    tkSetText(window, xControl, text);
    xyiFormatY(y, text, sizeof text);
    tkSetText(window, yControl, text);
}

// Does not select the editor's canvas itself; it must already be current for the pixel to convert
// correctly.
void xyiShowCursorReadout(const TimeSeries* s, int px, int py) {
    xyShowCursorPosition(s, XY_EDITOR_DIALOG, XY_EDITOR_XPOSITION, XY_EDITOR_YPOSITION, px, py);
}
