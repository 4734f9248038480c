// Editing in the editor's plot: picking a point or a step, box selection,
// the exclusive-or highlight, dragging a point between its neighbours, and
// the new-point and zoom tools.
#include <climits>
#include <cmath>
#include <vector>

#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/select/marks/markers.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"

namespace {

// Slot numbers kept in this shared state (selectedPoint, box, offset) index the arrays of
// E.current.
XyEditorState& E = xyEditor;

// Picking, highlighting and dragging work on complete slots; a slot with just one of its two
// values is stepped over. Both arrays must exist when this is called.
bool complete(const TimeSeries* s, int i) { return xyIsValid(s->x[i]) && xyIsValid(s->y[i]); }

// Skips gaps: with slots 2 and 5 complete and 3 and 4 empty, the neighbour after 2 is 5. Gives -1
// when no complete slot follows.
int nextComplete(const TimeSeries* s, int i) {
    for (int j = i + 1; j < s->capacity; ++j)
        if (complete(s, j)) return j;
    return -1;
}

int previousComplete(const TimeSeries* s, int i) {
    for (int j = i - 1; j >= 0; --j)
        if (complete(s, j)) return j;
    return -1;
}

void pixel(const TimeSeries* s, int i, int* px, int* py) { xyiWorldToCanvas(s, s->x[i], s->y[i], px, py); }

// Measures whichever canvas is current, so the caller has to select the plot first.
void canvasSize(int* w, int* h) {
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    rdGetWindowCanvasSize(w, h, window, control);
}

}  // namespace

void xyiRedrawPlot() {
    rdSelectCanvas(kXyDialog, kXyCanvas);
    if (E.current) xyDrawTimeSeries(E.current, E.step ? 1 : 0);
    // The size kept here is the limit xyiDragDataPoint checks the pointer against.
    canvasSize(&E.canvasWidth, &E.canvasHeight);
}

// Returns a slot or -1. Without steps it takes the nearest complete point, the lower slot on a
// tie; with steps it takes the first slot whose horizontal line passes under the pointer.
int xyiFindDataPointAt(int x, int y) {
    const TimeSeries* s = E.current;
    if (!s || !s->x || !s->y) return -1;
    if (!E.step) {
        int best = -1;
        // Squares are summed in 64 bits because a point far outside the canvas could overflow an
        // int.
        long long bestDistance = 0;
        for (int i = 0; i < s->capacity; ++i) {
            if (!complete(s, i)) continue;
            int px, py;
            pixel(s, i, &px, &py);
            const long long dx = px - x, dy = py - y;
            const long long d = dx * dx + dy * dy;
            if (best < 0 || d < bestDistance) best = i, bestDistance = d;
        }
        // The limit is 8 pixels, squared: a point 6 across and 5 down gives 61 and is hit, 6 and 6
        // gives 72 and is not.
        return best >= 0 && bestDistance <= 64 ? best : -1;
    }
    for (int p = 0; p < s->capacity; ++p) {
        if (!complete(s, p)) continue;
        int px, py;
        pixel(s, p, &px, &py);
        // The step starts at the point's own column, and the pointer may be up to 3 pixels above
        // or below it.
        if (px > x || std::abs(y - py) >= 4) continue;
        const int q = nextComplete(s, p);
        // The step ends at the next complete point; the last one has no right end.
        if (q >= 0) {
            int qx, qy;
            pixel(s, q, &qx, &qy);
            if (x > qx) continue;
        }
        return p;
    }
    return -1;
}

// Drawing is exclusive-or, so a second call for the same unmoved slot takes the highlight away.
// Calls must therefore be paired, and the point must not move between them.
void xyiHighlightDataPoint(int slot) {
    const TimeSeries* s = E.current;
    if (!s || slot < 0 || slot >= s->capacity || !complete(s, slot)) return;
    rdSelectCanvas(kXyDialog, kXyCanvas);
    int px, py;
    pixel(s, slot, &px, &py);
    if (!E.step) {
        seDrawMarker(px, py);
        return;
    }
    // The last step is highlighted up to the right edge of the canvas; a following complete point
    // replaces that end.
    int endX = 0, h = 0;
    canvasSize(&endX, &h);
    const int q = nextComplete(s, slot);
    if (q >= 0) {
        int qy;
        pixel(s, q, &endX, &qy);
    }
    rdSetDrawMode(1);
    rdSetColor(XY_BACKGROUND_COLOUR);
    rdSetLineStyle(0, 5);
    rdMoveTo(px, py);
    rdLineTo(endX, py);
    // Mode and line style go back to normal, or later drawing would also be exclusive-or.
    rdSetDrawMode(0);
    rdSetLineStyle(0, 1);
    rdFlush();
}

void xyiHighlightSelectedPoints() {
    for (int slot : E.box) xyiHighlightDataPoint(slot);
}

void xyiClearPointSelection(bool unhighlight) {
    // Drawing the highlights again erases them, which has to happen while the box still lists the
    // slots.
    if (unhighlight) xyiHighlightSelectedPoints();
    E.box.clear();
}

void xyiDropSelectedPoint(bool unhighlight) {
    if (unhighlight && E.selectedPoint >= 0) xyiUnhighlightDataPoint(E.selectedPoint);
    E.selectedPoint = -1;
}

// Complements the pick limit in xyiFindDataPointAt: a distance of exactly 8 pixels still counts as
// near. An invalid slot is reported as not far.
bool xyiIsFarFromDataPoint(int slot, int x, int y) {
    const TimeSeries* s = E.current;
    if (!s || slot < 0 || slot >= s->capacity) return false;
    int px, py;
    pixel(s, slot, &px, &py);
    const long long dx = px - x, dy = py - y;
    return dx * dx + dy * dy > 64;
}

// Scrolls no further than needed to show the slot, then focuses its field. With twelve rows and
// offset 0, slot 15 gives offset 4 and row 11, hence field 41, or 42 when only values are edited.
void xyiFocusSlot(int slot) {
    if (slot < E.offset)
        E.offset = slot;
    else if (slot >= E.offset + kXyRows)
        E.offset = slot - (kXyRows - 1);
    xyiShowTimeValueStrings(true);
    xyiFocusField(3 * (slot - E.offset) + (xyValuesOnly ? 9 : 8));
}

namespace {

// Draws the neighbourhood of a point in the current colour: its marker and
// the segments to its neighbours, or with steps the tick or riser at it,
// the end of the previous step and its own step with the next riser.
void drawAround(const TimeSeries* s, int slot) {
    int px, py;
    pixel(s, slot, &px, &py);
    const int p = previousComplete(s, slot), n = nextComplete(s, slot);
    if (!E.step) {
        if (p >= 0) {
            int ax, ay;
            pixel(s, p, &ax, &ay);
            rdMoveTo(ax, ay);
            rdLineTo(px, py);
        } else {
            rdMoveTo(px, py);
        }
        if (n >= 0) {
            int bx, by;
            pixel(s, n, &bx, &by);
            rdLineTo(bx, by);
        }
        rdDrawPointMarker(px, py, 1);
        return;
    }
    // Both branches must leave the pen at the point, because its own step is drawn onward from
    // there.
    if (p >= 0) {
        int ax, ay;
        pixel(s, p, &ax, &ay);
        rdMoveTo(ax, ay);
        rdLineTo(px, ay);
        // Equal values have no riser between them, so a 2 pixel tick marks where the point is.
        if (s->y[p] == s->y[slot]) {
            rdLineTo(px, py - 2);
            rdMoveTo(px, py);
        } else {
            rdLineTo(px, py);
        }
    } else {
        rdMoveTo(px, py);
    }
    int endX = 0, h = 0;
    canvasSize(&endX, &h);
    if (n >= 0) {
        int bx, by;
        pixel(s, n, &bx, &by);
        endX = bx;
        rdLineTo(bx, py);
        if (s->y[n] == s->y[slot])
            rdLineTo(bx, py - 2);
        else
            rdLineTo(bx, by);
    } else {
        rdLineTo(endX, py);
    }
}

}  // namespace

// Moves the point in place and never reorders slots. Ctrl keeps the value, Shift keeps x, and Ctrl
// wins when both are held; with values only, x stays fixed whatever the keys.
void xyiDragDataPoint(int slot, int x, int y, bool ctrl, bool shift) {
    TimeSeries* s = E.current;
    if (!s || slot < 0 || slot >= s->capacity || !complete(s, slot)) return;
    if (x < 0 || y < 0 || x >= E.canvasWidth || y >= E.canvasHeight) return;
    // The highlight must be erased at the old position, before the first change of the values.
    if (!E.dragging) {
        xyiUnhighlightDataPoint(slot);
        E.dragging = true;
    }
    bool moveX = true, moveY = true;
    // With steps, a pointer more than 8 pixels from the point has hold of the line rather than its
    // end, so just the value follows.
    if (ctrl && !xyValuesOnly)
        moveY = false;
    else if (xyValuesOnly || shift || (E.step && xyiIsFarFromDataPoint(slot, x, y)))
        moveX = false;
    const int p = previousComplete(s, slot), n = nextComplete(s, slot);
    if (moveX) {
        // The extremes leave the first and last point free on their open side. Otherwise x must
        // lie strictly between the neighbours' pixels: between 100 and 140, columns 101 to 139
        // pass, and any other drops the whole move, value included.
        int ax = INT_MIN, bx = INT_MAX, unused;
        if (p >= 0) pixel(s, p, &ax, &unused);
        if (n >= 0) pixel(s, n, &bx, &unused);
        if (!(ax < x && x < bx)) return;
    }
    rdSelectCanvas(kXyDialog, kXyCanvas);
    // The old shape is painted over in the background colour while the series still holds the old
    // values; drawAround reads them from there.
    rdSetColor(XY_BACKGROUND_COLOUR);
    drawAround(s, slot);
    double wx, wy;
    xyiCanvasToWorld(s, x, y, &wx, &wy);
    if (moveX) s->x[slot] = wx;
    if (moveY) s->y[slot] = wy;
    rdSetColor(XY_SERIES_COLOUR);
    drawAround(s, slot);
    rdFlush();
    E.changed = true;
    xyiRefreshSlotTexts(slot);
    xyiShowCursorReadout(s, x, y);
}

void xyiPlotPress(int x, int y, bool shift) {
    TimeSeries* s = E.current;
    if (!s) return;
    if (xyEditTool == 2) {
        if (shift)
            xyiZoomOut(s);
        else
            xyiZoomIn(s, x, y);
        xyiRedrawPlot();
        // The slot is just forgotten: after a zoom its pixels differ, and another exclusive-or
        // would paint a highlight instead of removing one.
        E.selectedPoint = -1;
        return;
    }
    if (xyEditTool == 1) {
        xyCompactTimeSeries(s);
        int points = 0;
        for (int i = 0; i < s->capacity && s->x && s->y; ++i)
            if (xyValuesOnly ? xyIsValid(s->y[i]) : complete(s, i)) ++points;
        // A series that already has the required number of points takes no more: with 5 required
        // and 5 present, the press beeps.
        if (points >= E.requiredCount) {
            tkBeep();
            return;
        }
        double wx, wy;
        xyiCanvasToWorld(s, x, y, &wx, &wy);
        if (xyValuesOnly) {
            xySetValueNearTime(s, wx, wy);
        } else if (!xyInsertTimeSeriesPoint(s, wx, wy, 0, &E.xText, &E.yText)) {
            return;
        }
        // The texts are rebuilt before they are shown, since the table displays the strings and
        // not the series.
        xyiInitTimeValueStrings();
        xyiShowTimeValueStrings(true);
        xyiRedrawPlot();
        E.changed = true;
        return;
    }
    const int hit = xyiFindDataPointAt(x, y);
    if (hit >= 0) {
        // Old highlights go first. If the hit point is already selected, it is erased here and
        // drawn again below; without this the second drawing would switch it off.
        xyiDropSelectedPoint(true);
        xyiClearPointSelection(true);
        E.selectedPoint = hit;
        xyiHighlightDataPoint(hit);
        xyiFocusSlot(hit);
        return;
    }
    xyiDropSelectedPoint(true);
    rdSelectCanvas(kXyDialog, kXyCanvas);
    ScreenRect r{};
    iaGetRectangle(x, y, &r);
    // A rectangle with its corners close together is a click on empty ground, not a box.
    if (iaPointsAreNear(r.top, r.left, r.bottom, r.right)) {
        tkBeep();
        return;
    }
    E.box.clear();
    for (int i = 0; i < s->capacity; ++i) {
        if (!complete(s, i)) continue;
        int px, py;
        pixel(s, i, &px, &py);
        if (px < r.left || px > r.right || py < r.top || py > r.bottom) continue;
        E.box.push_back(i);
        xyiHighlightDataPoint(i);
    }
    // Slots were added in ascending order, so the front is the lowest one in the box.
    if (!E.box.empty()) xyiFocusSlot(E.box.front());
}
