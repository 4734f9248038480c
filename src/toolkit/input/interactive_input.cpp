/*
 * While the left button is held, these routines poll the cursor in a tight loop and draw a figure
 * that follows it. Each loop keeps the last position drawn, since an XOR figure goes away only
 * when it is drawn again with the same coordinates. iaiBeginRubberBand and iaiEndRubberBand
 * bracket the drawing, and the canvas is noted before the loop starts. Losing the cursor reading
 * ends a loop just as a release does, and the last good position becomes the result.
 */
#include "toolkit/input/interactive_input.h"

#include <cmath>
#include <cstdlib>

#include "foundation/numeric.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/input_internal.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kArrowHead = 15;

void (*iaiRubberBandPen)() = nullptr;

}  // namespace

// The pen goes first and mode 1 second, so a draw mode set by the pen callback cannot outlast this
// call.
void iaiBeginRubberBand() {
    if (iaiRubberBandPen) iaiRubberBandPen();
    drSetDrawMode(1);
}

void iaiEndRubberBand() {
    drSetDrawMode(0);
    drFlush();
}

namespace {

// The canvas the feedback is drawn on, remembered at the start, so that the
// cursor is read in the same pixels it is drawn in.
struct CurrentCanvas {
    int window = 0;
    int control = -1;
};

// The struct is reset as a whole on failure, because the call may have filled one field already;
// input then falls back to window 0 itself.
CurrentCanvas iaiCurrentCanvas() {
    CurrentCanvas c;
    if (drGetCurrentCanvas(&c.window, &c.control) != 0 || c.window < 0) c = CurrentCanvas{};
    return c;
}

// The cursor in the canvas's pixels; false when the window is gone.
bool iaiCursor(const CurrentCanvas& c, int* x, int* y) {
    int fx = 0, fy = 0;
    return tkGetCursorPosition(c.window, c.control, &fx, &fy, x, y) == 0;
}

// The corners may come in any order: (10, 20) and (4, 26) give left 4, top 20, width 6 and height
// 6.
void iaiDrawBox(int x0, int y0, int x1, int y1) {
    const int left = x0 < x1 ? x0 : x1;
    const int top = y0 < y1 ? y0 : y1;
    drDrawRectangle(left, top, std::abs(x1 - x0), std::abs(y1 - y0));
}

// The line from the cursor to the start, with its head at the start.
void iaiDrawArrow(int x0, int y0, int x, int y) {
    drMoveTo(x, y);
    drLineTo(x0, y0);
    iaDrawArrowHead(x, y, x0, y0, kArrowHead);
}

}  // namespace

// Blocks until the cursor has moved far enough or the button comes up, so a plain click returns
// only on release. An offset of 4 is still a click, 5 is a drag.
bool iaIsDrag(int window, int control, int x, int y) {
    if (!tkIsLeftButtonDown()) return false;
    bool drag = false;
    do {
        int fx = 0, fy = 0, cx = x, cy = y;
        if (tkGetCursorPosition(window, control, &fx, &fy, &cx, &cy) != 0) break;
        if (std::abs(cx - x) > 4 || std::abs(cy - y) > 4) drag = true;
    } while (!drag && tkIsLeftButtonDown());
    return drag;
}

void iaGetRectangle(int x0, int y0, ScreenRect* rect) {
    const CurrentCanvas canvas = iaiCurrentCanvas();
    iaiBeginRubberBand();
    int lastX = x0, lastY = y0;
    // This first box has no size, but it must be drawn: the loop begins by erasing a box at lastX,
    // lastY.
    iaiDrawBox(x0, y0, lastX, lastY);
    while (tkIsLeftButtonDown()) {
        int x = lastX, y = lastY;
        if (!iaiCursor(canvas, &x, &y)) break;
        // Redrawing at an unchanged position would only make the figure flicker.
        if (x == lastX && y == lastY) continue;
        iaiDrawBox(x0, y0, lastX, lastY);
        iaiDrawBox(x0, y0, x, y);
        drFlush();
        lastX = x;
        lastY = y;
    }
    // Both ways out of the loop arrive here with exactly one box on the screen, the one at lastX,
    // lastY.
    iaiDrawBox(x0, y0, lastX, lastY);
    iaiEndRubberBand();
    if (!rect) return;
    // A press at (50, 40) released at (20, 70) gives top 40, left 20, bottom 70, right 50.
    rect->top = y0 < lastY ? y0 : lastY;
    rect->left = x0 < lastX ? x0 : lastX;
    rect->bottom = y0 > lastY ? y0 : lastY;
    rect->right = x0 > lastX ? x0 : lastX;
}

bool iaPointsAreNear(int top, int left, int bottom, int right) {
    return std::abs(left - right) <= 2 && std::abs(top - bottom) <= 2;
}

// Steps back from the tip by length along the unit vector, then w to either side. From (0, 0) to
// (20, 0) with length 10, w is 3 and the base corners are (10, 3) and (10, -3).
void iaDrawArrowHead(int x0, int y0, int x1, int y1, int length) {
    if (length <= 0) return;
    const double dx = x1 - x0, dy = y1 - y0;
    const double d = std::sqrt(dx * dx + dy * dy);
    // This also keeps a zero distance away from the divisions below.
    if (length > gnRound(d) || d <= 0.0) return;
    const double ux = dx / d, uy = dy / d;
    const double w = gnRound(0.3 * length);
    const double bx = x1 - length * ux, by = y1 - length * uy;
    const Mpoint2 head[4] = {{double(x1), double(y1)},
                             {double(gnRound(bx - w * uy)), double(gnRound(by + w * ux))},
                             {double(gnRound(bx + w * uy)), double(gnRound(by - w * ux))},
                             {double(x1), double(y1)}};
    drDrawPolygon(4, head);
}

void iaGetArrow(int x0, int y0, InputPoint* end) {
    const CurrentCanvas canvas = iaiCurrentCanvas();
    iaiBeginRubberBand();
    int lastX = x0, lastY = y0;
    // Nothing is on the screen until the first pass, so drawn decides whether there is an arrow to
    // erase, here and after the loop.
    bool drawn = false;
    while (tkIsLeftButtonDown()) {
        int x = lastX, y = lastY;
        if (!iaiCursor(canvas, &x, &y)) break;
        if (x == lastX && y == lastY && drawn) continue;
        if (drawn) iaiDrawArrow(x0, y0, lastX, lastY);
        iaiDrawArrow(x0, y0, x, y);
        drFlush();
        drawn = true;
        lastX = x;
        lastY = y;
    }
    if (drawn) iaiDrawArrow(x0, y0, lastX, lastY);
    iaiEndRubberBand();
    if (end) *end = InputPoint{lastX, lastY};
}

void iaSetRubberBandPen(void (*apply)()) { iaiRubberBandPen = apply; }

void iaApplyRubberBandPen() {
    if (iaiRubberBandPen) iaiRubberBandPen();
}

// pan receives the whole offset from the press point, not the step since the last call: a press at
// x 100 with the cursor at 110 and then 115 passes 10 and then 15.
void iaTrackPanLine(int x0, int y0, InputPoint* end, void (*pan)(int dx, int dy)) {
    const CurrentCanvas canvas = iaiCurrentCanvas();
    int lastX = x0, lastY = y0;
    bool drawn = false;
    while (tkIsLeftButtonDown()) {
        int x = lastX, y = lastY;
        if (!iaiCursor(canvas, &x, &y)) break;
        if (x == lastX && y == lastY) continue;
        // The panned scene replaces the whole picture, so the old line
        // needs no erasing.
        pan(x - x0, y - y0);
        // pan may have made another canvas current. XOR mode is switched on only around the line,
        // so pan itself draws in copy mode.
        drSelectCanvas(canvas.window, canvas.control);
        iaiBeginRubberBand();
        iaiDrawArrow(x0, y0, x, y);
        iaiEndRubberBand();
        drawn = true;
        lastX = x;
        lastY = y;
    }
    // No further pan will cover the last line, so it is erased by XOR and the last panned scene
    // stays.
    if (drawn) {
        iaiBeginRubberBand();
        iaiDrawArrow(x0, y0, lastX, lastY);
        iaiEndRubberBand();
    }
    if (end) *end = InputPoint{lastX, lastY};
}

namespace {

struct TextSize {
    int w = 0, h = 0, e = 0, d = 0;
};

// If measuring fails, the sizes stay zero and the box shrinks to the point itself.
TextSize iaiMeasure(const char* text, FontValue font) {
    TextSize t;
    int ascent = 0;
    tkMeasureTextInFont(text, font, &t.w, &ascent, &t.d);
    t.h = ascent + t.d;
    t.e = gnRound(t.h / 2.0);
    return t;
}

}  // namespace

ScreenRect iaGetTextRect(int x, int y, const char* text, FontValue font) {
    const TextSize t = iaiMeasure(text, font);
    // Width and height are each split as a half and the remainder, so odd sizes lose no pixel: w 7
    // at x 100 gives left 97 and right 104.
    return ScreenRect{y - t.e, x - t.w / 2, y - t.e + t.h, x + t.w - t.w / 2};
}

InputPoint iaGetTextOrigin(int x, int y, const char* text, FontValue font) {
    const TextSize t = iaiMeasure(text, font);
    // The baseline lies one descent above the box's bottom. With ascent 12 and descent 4 at y 100,
    // the box runs from 92 to 108 and the baseline is 104.
    return InputPoint{x - t.w / 2, y + t.h - t.e - t.d};
}

namespace {

void iaiDrawTextBox(int x0, int y0, int x, int y, const char* text, FontValue font) {
    const ScreenRect r = iaGetTextRect(x, y, text, font);
    drDrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    drMoveTo(x0, y0);
    drLineTo(x, y);
}

}  // namespace

void iaDragTextLabel(InputPoint* point, const char* text, FontValue font) {
    if (!point || !tkIsLeftButtonDown()) return;
    const CurrentCanvas canvas = iaiCurrentCanvas();
    // The start is copied because the leader line needs it throughout, while point is overwritten
    // at the end.
    const int x0 = point->x, y0 = point->y;
    int lastX = x0, lastY = y0;
    iaiBeginRubberBand();
    iaiDrawTextBox(x0, y0, lastX, lastY, text, font);
    while (tkIsLeftButtonDown()) {
        int x = lastX, y = lastY;
        if (!iaiCursor(canvas, &x, &y)) break;
        if (x == lastX && y == lastY) continue;
        iaiDrawTextBox(x0, y0, lastX, lastY, text, font);
        iaiDrawTextBox(x0, y0, x, y, text, font);
        drFlush();
        lastX = x;
        lastY = y;
    }
    iaiDrawTextBox(x0, y0, lastX, lastY, text, font);
    iaiEndRubberBand();
    point->x = lastX;
    point->y = lastY;
}
