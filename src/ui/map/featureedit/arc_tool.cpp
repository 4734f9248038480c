// The arc tool: its own event loop on the graphics window with an XOR
// rubber band from the last point given to the cursor. A press on a point
// or an arc ends the arc there and the next arc starts at that press; a
// double press ends it anywhere; Backspace takes a point back; Escape
// cancels, leaving nothing the tool made.
#include <cmath>
#include <new>
#include <vector>

#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_tools.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/input_internal.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"


namespace {

// Pick radii in pixels around the press, first for points and then for arcs.
constexpr int kPickPixels = 8;
constexpr int kArcPixels = 10;
const char* const kArcPrompt =
    "Select remaining feature points - ESC to cancel, Backspace to backup one feature vertex, enter to create "
    "vertex, double click to end.";

bool same(InputPoint a, InputPoint b) { return a.x == b.x && a.y == b.y; }

// In XOR mode a second drawing of the same segment removes it, so each segment has to be drawn in
// matching pairs with unchanged ends. A segment of no length is skipped both times, which keeps
// the pairs matched.
void segment(InputPoint a, InputPoint b) {
    if (same(a, b)) return;
    drMoveTo(a.x, a.y);
    drLineTo(b.x, b.y);
}

// The snap call gives back both the moved pixel and its world position. A caller that needs only
// the pixel passes null for world.
InputPoint snapped(int x, int y, double* world) {
    int pixel[2] = {x, y};
    double w[3] = {0.0, 0.0, 0.0};
    vwSnapScreenPoint(pixel, w);
    if (world) world[0] = w[0], world[1] = w[1], world[2] = w[2];
    return InputPoint{pixel[0], pixel[1]};
}

InputPoint pixelOf(const FeaturePoint* p) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(p->x, p->y, p->z, &sx, &sy);
    return InputPoint{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
}

void showCoordinates(const double* world) { ewShowViewCoordinates(world[0], world[1], world[2]); }

// The vertex the tool inserts on the arc under the press, or the point it
// falls on; null without an arc there.
FeaturePoint* pointOnArc(int x, int y, bool* inserted) {
    Coverage* c = currentCoverage;
    *inserted = false;
    int segmentIndex = 0;
    FeatureArc* arc = feiPickFeatureArc(x, y, kArcPixels, &segmentIndex);
    if (!arc) return nullptr;
    double world[3];
    snapped(x, y, world);
    FeaturePoint* nearest = nullptr;
    // The nearest point has to be looked up before the insertion; afterwards the new vertex itself
    // would be the closest. If the two coincide, the new vertex is removed again and the existing
    // point is used.
    feFindClosestFeaturePoint(world[0], world[1], c->elevation, &nearest);
    FeaturePoint* v = feInsertVertex(c, arc, segmentIndex, world[0], world[1], c->elevation, 1);
    if (!v) return nullptr;
    if (nearest && feFeaturePointsCoincide(v->x, v->y, v->z, nearest->x, nearest->y, nearest->z)) {
        feDeleteFeaturePoint(&c->nodes, &v);
        return nearest;
    }
    *inserted = true;
    return v;
}

// Carries one arc from its first press to its end. The flags are never reset, so an object serves
// for a single run. The fixed points are kept as snapped pixels with the start at index 0, and the
// moving band always runs from the last of them to end_.
class ArcInput {
public:
    explicit ArcInput(InputPoint press) : press_(press) {}

    // Returns 1 with the press for the next arc in next, or 0 when the tool is finished; next is
    // then left as it was.
    int run(InputPoint* next) {
        Coverage* c = currentCoverage;
        // Old marks are cleared first, so that the work mark given to a new node below is not
        // confused with one left from earlier.
        for (FeaturePointList* list : {&c->nodes, &c->points})
            for (FeaturePoint* p = list->head; p; p = p->next) p->work = 0, p->selected = 0;
        for (FeatureArc* a = c->arcs.head; a; a = a->next) a->selected = 0;

        double world[3];
        InputPoint first = snapped(press_.x, press_.y, world);
        start_ = feiPickFeaturePoint(press_.x, press_.y, kPickPixels);
        if (!start_) start_ = pointOnArc(press_.x, press_.y, &startMade_);
        if (!start_) {
            feNewFeaturePoint(c, &start_, 'n');
            start_->x = world[0], start_->y = world[1], start_->z = c->elevation;
            start_->work = 1;
            startMade_ = true;
        } else {
            // When an existing point was picked, the band starts at that point's own pixel and not
            // at the press, which may be up to eight pixels away.
            first = pixelOf(start_);
        }
        gnShowPrompt(kArcPrompt);
        iaiBeginRubberBand();
        showCoordinates(world);
        points_.push_back(first);
        // The band starts with no length, so the first rubber() call has nothing to erase.
        end_ = first;
        while (!done_ && !cancelled_) step();
        // Redraws the band and every fixed segment once more, which removes them from the screen.
        // This has to happen before XOR mode ends, or the lines would be painted for good.
        rubber();
        for (std::size_t i = 0; i + 1 < points_.size(); ++i) segment(points_[i], points_[i + 1]);
        iaiEndRubberBand();
        gnClearPrompt();
        drFlush();

        if (cancelled_) {
            // A start the tool made is removed only while no arc ends at it; otherwise that arc
            // would lose its node.
            if (startMade_ && (!start_->nodeData || !start_->nodeData->arcEnds))
                feDeleteFeaturePoint(start_->kind == 'p' ? &c->points : &c->nodes, &start_);
            return 0;
        }
        if (!endPoint_) return 0;  // a double press on the start alone
        std::vector<Mpoint3> between;
        // Index 0 is the start itself and is left out. The pixels are turned back into world
        // positions here, with the coverage's elevation as z.
        for (std::size_t i = 1; i < points_.size(); ++i) {
            double w[3];
            snapped(points_[i].x, points_[i].y, w);
            between.push_back({w[0], w[1], c->elevation});
        }
        feiCreateArcThrough(start_, endPoint_, between, startMade_);
        if (chain_) *next = chainPress_;
        return chain_ ? 1 : 0;
    }

private:
    int wait(int* x, int* y, int* mods) {
        int dialog = -1, window = -1;
        const int windows[1] = {0};
        return tkWaitEvent(0, nullptr, 0, windows, 1, x, y, &dialog, &window, mods);
    }
    void rubber() { segment(points_.back(), end_); }

    void step() {
        int x = 0, y = 0, mods[6] = {};
        const int code = wait(&x, &y, mods);
        switch (code) {
            case EV_MOVE:
            case EV_DRAG: follow(x, y); break;
            case EV_BACKSPACE:
            case EV_DELETE: takeBack(); break;
            case EV_ESCAPE:
            case EV_CLOSE: cancelled_ = true; break;
            // Enter acts as a press at the band's end, which is already snapped, so the vertex
            // lands where the user sees the line stop.
            case EV_ENTER: press(end_.x, end_.y); break;
            // Code 0 is a press in the window, and a nonzero mods[3] marks it as a double press.
            case 0: mods[3] ? doublePress(x, y) : press(x, y); break;
            default: break;
        }
        drFlush();
    }

    void follow(int x, int y) {
        double world[3];
        const InputPoint p = snapped(x, y, world);
        // Cursor moves that snap to the same pixel change nothing, so the band is not redrawn.
        if (same(p, end_)) return;
        showCoordinates(world);
        // The first call erases the old band and the second draws the new one; end_ may change
        // only between the two.
        rubber();
        end_ = p;
        rubber();
    }

    void takeBack() {
        // With only the start left there is no vertex to give back, so Backspace cancels the arc.
        if (points_.size() == 1) {
            cancelled_ = true;
            return;
        }
        // Band and last segment are erased while the last point is still stored, since both are
        // drawn from it. After the pop the band runs from the point before to the same cursor
        // position.
        rubber();
        segment(points_[points_.size() - 2], points_.back());
        points_.pop_back();
        rubber();
    }

    // The point the press falls on: a feature point, or a vertex put on
    // the arc there.
    FeaturePoint* existingAt(int x, int y) {
        // Points come before arcs: a press within eight pixels of a node takes the node even if an
        // arc lies closer.
        if (FeaturePoint* p = feiPickFeaturePoint(x, y, kPickPixels)) return p;
        bool inserted = false;
        return pointOnArc(x, y, &inserted);
    }

    void press(int x, int y) {
        const InputPoint p = snapped(x, y, nullptr);
        if (!same(p, end_)) {
            rubber();
            end_ = p;
            rubber();
        }
        // This call can insert a vertex into an arc, so it is made just once per press.
        FeaturePoint* at = existingAt(x, y);
        // Once end_ is stored the band has no length, so the next redraw leaves the fixed segment
        // alone. A second press on the same pixel adds no point.
        if (!at) {
            // The rubber segment stays as the new fixed one.
            if (!same(end_, points_.back())) points_.push_back(end_);
            return;
        }
        // A press on the start before any vertex is given would make an arc without extent and is
        // ignored. With vertices in between, the same press closes the arc into a loop.
        if (at == start_ && points_.size() == 1) return;
        endPoint_ = at;
        chain_ = true;
        // The raw press is handed on, so that the next run picks the same point again and starts
        // from it.
        chainPress_ = InputPoint{x, y};
        done_ = true;
    }

    void doublePress(int x, int y) {
        Coverage* c = currentCoverage;
        double world[3];
        const InputPoint p = snapped(x, y, world);
        // The first press of the double press stored the point already.
        if (points_.size() > 1 && same(points_.back(), p)) {
            rubber();
            segment(points_[points_.size() - 2], points_.back());
            points_.pop_back();
            end_ = p;
            rubber();
        }
        FeaturePoint* at = existingAt(x, y);
        if (at == start_ && points_.size() == 1) {
            done_ = true;  // no arc; what the tool made stays
            return;
        }
        if (!at) {
            feNewFeaturePoint(c, &at, 'n');
            at->x = world[0], at->y = world[1], at->z = c->elevation;
            at->work = 1;
        }
        endPoint_ = at;
        done_ = true;
    }

    InputPoint press_;
    std::vector<InputPoint> points_;  // grows as the user gives points
    InputPoint end_{0, 0};
    FeaturePoint* start_ = nullptr;
    FeaturePoint* endPoint_ = nullptr;
    // True for a new node as well as for a vertex put on an arc; it decides whether cancelling may
    // remove the start.
    bool startMade_ = false;
    bool done_ = false;
    bool cancelled_ = false;
    bool chain_ = false;
    InputPoint chainPress_{0, 0};
};

}  // namespace

FeaturePoint* feiPickFeaturePoint(int x, int y, int pixels) {
    const Coverage* c = currentCoverage;
    if (!c) return nullptr;
    FeaturePoint* best = nullptr;
    double bestD = 1e300;
    for (const FeaturePointList* list : {&c->points, &c->nodes})
        for (FeaturePoint* p = list->head; p; p = p->next) {
            if (!p->shown) continue;
            double sx = 0.0, sy = 0.0;
            vwWorldToScreen(p->x, p->y, p->z, &sx, &sy);
            const double d = std::hypot(sx - x, sy - y);
            // The nearest shown point within the radius wins: of two at 6 and 3 pixels, the
            // second. On a tie the one met first stays, so points go before nodes. A position that
            // does not project to a finite distance is passed over.
            if (std::isfinite(d) && d <= pixels && d < bestD) best = p, bestD = d;
        }
    return best;
}

// A result of 1 means that sx and sy now hold the press that starts the next arc, so the caller
// can call again with them. On 0 they keep their values.
int feCreateArcsTool(int* sx, int* sy) {
    if (!currentCoverage || !sx || !sy) return 0;
    ArcInput input(InputPoint{*sx, *sy});
    InputPoint next{*sx, *sy};
    int result = 0;
    try {
        result = input.run(&next);
    } catch (const std::bad_alloc&) {
        tkBeep();
        gnOutOfMemory("iaGetPolygon");
        return 0;
    }
    *sx = next.x, *sy = next.y;
    return result;
}
