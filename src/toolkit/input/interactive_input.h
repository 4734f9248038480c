// Direct mouse input in the graphics window: telling a click from a drag,
// the rubber-band rectangle, the rubber-band arrow, the continuous pan
// feedback, polyline and polygon input and the wait for one click. Feedback is drawn in exclusive-or with the rubber-band pen, so
// drawing a figure twice erases it and the scene under it is never redrawn
// during input. Positions are pixels of the current canvas.
//
// The routines poll the mouse while the left button is held instead of
// waiting for events; the toolkit queues no events meanwhile. Polyline input
// and the click wait run event loops of their own instead.
#pragma once

#include <cstdint>

#include "foundation/font_record.h"

struct InputPoint {
    std::int32_t x, y;
};

// Bounds inclusive; top <= bottom and left <= right.
struct ScreenRect {
    std::int32_t top, left, bottom, right;
};

// The pen the feedback is drawn with: set by the selection module, which
// owns the marker style the user picks; without one the canvas's current
// pen is used.
void iaSetRubberBandPen(void (*apply)());
// Applies that pen (nothing without one), for feedback drawn outside the
// input routines, such as a dialog graph's highlight.
void iaApplyRubberBandPen();

// True once the cursor has moved more than 4 pixels in x or in y from the
// press point (x, y in the coordinates of the window's control, -1 the
// window itself) with the left button held; false when the button is not
// down or comes up first.
bool iaIsDrag(int window, int control, int x, int y);
// A rubber-band rectangle from the press point until the button is
// released; the rectangle of the last cursor position.
void iaGetRectangle(int x0, int y0, ScreenRect* rect);
// True when the rectangle is degenerate: a box that is really a click.
bool iaPointsAreNear(int top, int left, int bottom, int right);
// A rubber-band line with a 15-pixel arrow head from the press point; the
// release point.
void iaGetArrow(int x0, int y0, InputPoint* end);
// The continuous pan: while the button is held, pan(dx, dy) draws the
// scene panned by the cursor's offset from the press point (and must leave
// the view where it was), and the rubber-band line goes over it; the
// release point.
void iaTrackPanLine(int x0, int y0, InputPoint* end, void (*pan)(int dx, int dy));
// A filled arrow head of `length` pixels at (x1, y1) on the segment from
// (x0, y0); nothing when the segment is shorter than the head.
void iaDrawArrowHead(int x0, int y0, int x1, int y1, int length);

// The box of a text centred on (x, y) in the font, and the drawing origin
// (left end of the baseline) that centres it there.
ScreenRect iaGetTextRect(int x, int y, const char* text, FontValue font);
InputPoint iaGetTextOrigin(int x, int y, const char* text, FontValue font);
// While the left button is held, the text's box at the cursor and a leader
// line from the start point to it follow the cursor; point (in: the start,
// out: the release point).
void iaDragTextLabel(InputPoint* point, const char* text, FontValue font);

// What polyline input cannot know below the view: how a cursor pixel snaps
// to the drawing grid (moved in place), how its world position is shown
// while the user points, and what follows every event of the input (the
// tools that cut sections keep their cursor). Each may be left null.
struct PolylineServices {
    void (*snap)(int* x, int* y) = nullptr;
    void (*showPosition)(int x, int y) = nullptr;
    void (*afterEvent)() = nullptr;
};
void iaSetPolylineServices(const PolylineServices& services);

// A polyline, or a polygon (closed back to its first point), clicked vertex
// by vertex in the graphics window: double click ends, Backspace or Delete
// takes back a vertex, Shift drags the figure, Escape aborts. With
// useStartPoint the first vertex is startPoint. At most maxPoints points;
// reaching them closes the figure. The result holds count points at 1 ..
// count (index 0 is unused) and stays drawn in XOR; null (count 0) when
// aborted or out of memory. Free it with iaFreePoints.
InputPoint* iaGetPolygon(int maxPoints, bool isPolyline, int* count, bool useStartPoint, InputPoint startPoint);
// Draws the 1-based figure once in XOR with the rubber-band pen: drawing it
// after the input erases it.
void iaDrawXorPolyline(const InputPoint* points, int count);
// Frees the points and sets the pointer to null.
void iaFreePoints(InputPoint** points);
// Waits for the next press in the graphics window; menu picks meanwhile
// beep and are ignored.
void iaGetClickPoint(InputPoint* point);
