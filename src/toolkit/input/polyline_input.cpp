// Polyline and polygon input vertex by vertex, and the wait for one click:
// both run their own event loops on the graphics window, the figure drawn
// in XOR segment by segment so that drawing any segment again erases it.
#include <new>
#include <vector>

#include "toolkit/drawing/draw.h"
#include "toolkit/input/input_internal.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

namespace {

PolylineServices iaiServices;

const char* const kPolylinePrompt =
    "Input polyline, double click to end, backspace to backup one vertex, shift to drag polyline, ESC to abort";
// The polygon's corners may run either way round: its users test which
// side a point lies on by crossings, not by turn.
const char* const kPolygonPrompt =
    "Input polygon, double click to end, backspace to backup one vertex, shift to drag polyline, ESC to abort";

bool same(InputPoint a, InputPoint b) { return a.x == b.x && a.y == b.y; }

// Every segment runs from a point to the next one, in that direction, so
// that a segment drawn again covers exactly the same pixels. A segment of
// no length draws nothing (the pen would leave its one pixel behind).
void segment(InputPoint a, InputPoint b) {
    if (same(a, b)) return;
    drMoveTo(a.x, a.y);
    drLineTo(b.x, b.y);
}

InputPoint snapped(int x, int y) {
    if (iaiServices.snap) iaiServices.snap(&x, &y);
    return InputPoint{x, y};
}

void show(InputPoint p) {
    if (iaiServices.showPosition) iaiServices.showPosition(p.x, p.y);
}

class PolylineInput {
public:
    PolylineInput(int maxPoints, bool isPolyline, bool useStart, InputPoint start)
        : max_(maxPoints), polyline_(isPolyline), useStart_(useStart), start_(start) {
        int control = -1;
        if (drGetCurrentCanvas(&window_, &control) != 0 || window_ < 0) window_ = 0;
    }

    // The points 0 .. n, n after the input; false when aborted.
    bool run() {
        while (!takeFirstPoint()) {
            if (aborted_) return false;
        }
        while (!done_ && !aborted_) step();
        return !aborted_;
    }
    std::vector<InputPoint> points;
    int n = 0;

private:
    // The next event of the graphics window; codes of other windows never
    // come, as only it is listed.
    int wait(int* x, int* y, int* mods) {
        int dialog = -1, window = -1;
        const int windows[1] = {window_};
        const int code = tkWaitEvent(0, nullptr, 0, windows, 1, x, y, &dialog, &window, mods);
        if (iaiServices.afterEvent && window == window_) iaiServices.afterEvent();
        return code;
    }

    void drawFixed() {
        for (int i = 1; i < n; ++i) segment(points[i], points[i + 1]);
    }
    void rubber() { segment(points[n], end_); }

    // Step 2 and 3: the first vertex; false when input must start again or
    // was aborted.
    bool takeFirstPoint() {
        if (useStart_) {
            begin(snapped(start_.x, start_.y));
            return true;
        }
        InputPoint cursor{0, 0};
        int fx = 0, fy = 0;
        if (tkGetCursorPosition(window_, -1, &fx, &fy, &cursor.x, &cursor.y) == 0) show(snapped(cursor.x, cursor.y));
        for (;;) {
            int x = 0, y = 0, mods[6] = {};
            const int code = wait(&x, &y, mods);
            if (code == EV_ESCAPE || code == EV_CLOSE) {
                aborted_ = true;
                return false;
            }
            if (code == EV_MOVE || code == EV_DRAG) show(snapped(x, y));
            if (code == 0) {
                begin(snapped(x, y));
                return true;
            }
        }
    }

    void begin(InputPoint first) {
        n = 1;
        points[1] = first;
        end_ = first;
    }

    void step() {
        int x = 0, y = 0, mods[6] = {};
        const int code = wait(&x, &y, mods);
        switch (code) {
            case EV_MOVE:
            case EV_DRAG: mods[0] ? dragFigure(x, y) : follow(x, y); break;
            case EV_BACKSPACE:
            case EV_DELETE: takeBack(); break;
            case EV_ESCAPE:
            case EV_CLOSE:
                rubber();
                drawFixed();
                aborted_ = true;
                break;
            case 0: mods[3] ? doubleClick(snapped(x, y)) : press(snapped(x, y)); break;
            default: break;
        }
        drFlush();
    }

    void follow(int x, int y) {
        const InputPoint p = snapped(x, y);
        if (same(p, end_)) return;
        show(p);
        rubber();
        end_ = p;
        rubber();
    }

    // Shift held: the whole figure follows the cursor.
    void dragFigure(int x, int y) {
        rubber();
        drawFixed();
        const int dx = x - end_.x, dy = y - end_.y;
        for (int i = 1; i <= n; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
        end_ = InputPoint{x, y};
        drawFixed();
        rubber();
    }

    void takeBack() {
        rubber();
        if (n == 1) {
            // Only the first vertex: input starts again.
            while (!takeFirstPoint()) {
                if (aborted_) return;
            }
            return;
        }
        segment(points[n - 1], points[n]);
        --n;
        rubber();
    }

    // The double click's point is a corner, as the arc tool takes it: the
    // press before it has stored it already, unless the figure was full.
    void doubleClick(InputPoint p) {
        if (polyline_) {
            rubber();
            done_ = true;
            return;
        }
        if (!same(p, points[n]) && n + 1 < max_) {
            rubber();
            end_ = p;
            rubber();
            ++n;
            points[n] = p;
        }
        if (n < 3) {
            gnMessage(mkWarning, "You must input at least three points");
            return;
        }
        rubber();
        ++n;
        points[n] = points[1];
        segment(points[n - 1], points[n]);
        done_ = true;
    }

    void press(InputPoint p) {
        if (n + 1 >= max_) {
            // Full: the figure closes back to its first point.
            rubber();
            ++n;
            points[n] = points[1];
            segment(points[n - 1], points[n]);
            done_ = true;
            return;
        }
        if (!same(p, end_)) {
            rubber();
            end_ = p;
            rubber();
        }
        if (same(end_, points[n])) return;
        // The rubber segment stays: it is the new fixed one.
        ++n;
        points[n] = end_;
    }

    int max_;
    bool polyline_;
    bool useStart_;
    InputPoint start_;
    int window_ = 0;
    InputPoint end_{0, 0};
    bool done_ = false;
    bool aborted_ = false;
};

}  // namespace

void iaSetPolylineServices(const PolylineServices& services) { iaiServices = services; }

InputPoint* iaGetPolygon(int maxPoints, bool isPolyline, int* count, bool useStartPoint, InputPoint startPoint) {
    if (count) *count = 0;
    if (maxPoints < 2) maxPoints = 2;
    PolylineInput input(maxPoints, isPolyline, useStartPoint, startPoint);
    try {
        input.points.assign(static_cast<std::size_t>(maxPoints) + 1, InputPoint{0, 0});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("iaGetPolygon");
        return nullptr;
    }
    gnShowPrompt(isPolyline ? kPolylinePrompt : kPolygonPrompt);
    iaiBeginRubberBand();
    const bool ok = input.run();
    gnClearPrompt();
    iaiEndRubberBand();
    if (!ok) return nullptr;
    auto* result = new (std::nothrow) InputPoint[static_cast<std::size_t>(input.n) + 1];
    if (!result) {
        gnOutOfMemory("iaGetPolygon");
        return nullptr;
    }
    for (int i = 0; i <= input.n; ++i) result[i] = input.points[static_cast<std::size_t>(i)];
    if (count) *count = input.n;
    return result;
}

void iaDrawXorPolyline(const InputPoint* points, int count) {
    if (!points || count < 2) return;
    iaiBeginRubberBand();
    for (int i = 1; i < count; ++i) segment(points[i], points[i + 1]);
    iaiEndRubberBand();
}

void iaFreePoints(InputPoint** points) {
    if (!points) return;
    delete[] *points;
    *points = nullptr;
}

void iaGetClickPoint(InputPoint* point) {
    const int windows[1] = {0};
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, mods[6] = {};
        const int code = tkWaitEvent(1, nullptr, 0, windows, 1, &x, &y, &dialog, &window, mods);
        if (code == EV_MENU) {
            tkBeep();
            continue;
        }
        if (code == EV_CLOSE) return;
        if (code == 0 && window == 0) {
            if (point) *point = InputPoint{x, y};
            return;
        }
    }
}
