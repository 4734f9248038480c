/*
 * Turns mouse input into drawing objects and reshapes existing rectangles and ovals. Input is
 * tracked in whole pixels and echoed in draw mode 1, where drawing the same figure again erases
 * it, so the code must remember exactly what is on the screen. Only when the input ends are the
 * pixels converted to world points, on the drawing plane for new objects and on the shape's own
 * plane for reshaped ones. New objects take their attributes from the mwDefault records, are
 * inserted into the map and then drawn. Draw mode 0 must be restored before anything permanent is
 * drawn.
 */
#include "ui/map/drawing/drawing_tools.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ui/map/drawing/drawing_dialogs.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_plane.h"
#include "ui/map/drawing/drawing_render.h"
#include "data/mesh/mesh.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "ui/select/editwin/edit_window.h"

namespace {

constexpr const char* kLinePrompt =
    "Input polyline, double click to end, backspace to backup one vertex, shift to drag polyline, ESC to abort";

// Positions stay integers until input ends, so an erasing draw covers the same pixels as the draw
// before it and "has it moved" is an exact comparison.
struct Px {
    int x, y;
    bool operator==(const Px& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Px& o) const { return !(*this == o); }
};

void segment(Px a, Px b) {
    rdMoveTo(a.x, a.y);
    rdLineTo(b.x, b.y);
}

void polyline(const std::vector<Px>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) segment(points[i - 1], points[i]);
}

// Uses the same depth conversion as the final vertices, so the coordinates shown are those a click
// at this pixel would give.
void showCoordinates(int x, int y) {
    double p[3];
    mwGetWorldPointAtDepth(x, y, p, nullptr);
    ewShowViewCoordinates(p[0], p[1], p[2]);
}

// Besides leaving mode 1 it replaces the marker style with the default line's attributes, so
// whatever is drawn next appears as a finished line.
void endXor() {
    drSetDrawMode(0);
    mwApplyLineAttributes(&mwDefaultLine);
}

Px pixelOf(const MapPoint3& c) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(c.x, c.y, c.z, &sx, &sy);
    return Px{drPixel(sx), drPixel(sy)};
}

// A new shape lies on the drawing plane; a reshaped one stays in the plane
// it had (through its first corner), whatever the drawing depth is now.
void cornersFromFrame(MapShape* s, int left, int top, int right, int bottom, bool ownPlane = false) {
    // The corner order is left-top, left-bottom, right-bottom, right-top. The reshaping code
    // relies on it: corner (k + 2) % 4 is opposite corner k, and side k runs from corner k to the
    // next.
    const Px frame[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    // Copied before the loop because the first pass overwrites corners[0], while all four points
    // must be found on the same plane.
    const double through[3] = {s->corners[0].x, s->corners[0].y, s->corners[0].z};
    for (int k = 0; k < 4; ++k) {
        double p[3];
        if (ownPlane)
            mwGetWorldPointOnPlaneThrough(frame[k].x, frame[k].y, through, p);
        else
            mwGetWorldPointAtDepth(frame[k].x, frame[k].y, p, nullptr);
        s->corners[k] = MapPoint3{p[0], p[1], p[2]};
    }
}

// Takes any two opposite corners in either order. The same call draws the frame and, repeated with
// the same corners, removes it.
void xorFrame(Px a, Px b) {
    const int left = a.x < b.x ? a.x : b.x, top = a.y < b.y ? a.y : b.y;
    drDrawRectangle(left, top, std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool cursor(Px* at) {
    int fx = 0, fy = 0;
    return tkGetCursorPosition(0, -1, &fx, &fy, &at->x, &at->y) == 0;
}

// Which of the four pixels is nearest to p (the first of equals).
int nearestOf(const Px (&pixels)[4], Px p) {
    int best = 0;
    // Negative means nothing has been measured yet, so the first pixel is accepted whatever its
    // distance.
    long bestDistance = -1;
    for (int k = 0; k < 4; ++k) {
        const long dx = pixels[k].x - p.x, dy = pixels[k].y - p.y;
        const long d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

// The caller ends the drag with drSetDrawMode(0), after erasing the last frame.
void beginFrameDrag() {
    drSelectCanvas(0, -1);
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
}

}  // namespace

MapLineVertex* mwiCreateMapLine(int maximum, int* count, int x, int y) {
    *count = 0;
    std::vector<Px> points;
    try {
        // Room for the whole figure is taken at once, so with a maximum of two or more no later
        // push_back has to allocate, and running out of memory is met before anything is drawn.
        points.reserve(maximum > 1 ? maximum : 1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mwiCreateMapLine");
        return nullptr;
    }
    gnClearPrompt();
    gnShowPrompt(kLinePrompt);
    drSelectCanvas(0, -1);
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
    points.push_back(Px{x, y});
    Px rubber{x, y};  // the rubber segment runs from the last point to here
    bool aborted = false;
    for (;;) {
        // Reset on every pass, so a flag from an earlier event cannot carry over, and an event
        // that sets no window does not pass for one in canvas 0.
        int ex = 0, ey = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int windows[1] = {0};
        const int code = tkWaitEvent(0, nullptr, 0, windows, 1, &ex, &ey, &dialog, &window, modifiers);
        const Px at{ex, ey};
        if (code == EV_MOVE && window == 0) {
            showCoordinates(ex, ey);
            // With this modifier the whole figure follows the cursor: it is erased, every point is
            // shifted by the cursor's step, and it is drawn again. If rubber was (50,50) and the
            // cursor is now at (53,48), each point moves by (3,-2).
            if (modifiers[0]) {
                polyline(points);
                segment(points.back(), rubber);
                const int dx = at.x - rubber.x, dy = at.y - rubber.y;
                for (Px& p : points) p = Px{p.x + dx, p.y + dy};
                rubber = at;
                polyline(points);
                segment(points.back(), rubber);
            } else if (at != rubber) {
                segment(points.back(), rubber);
                rubber = at;
                segment(points.back(), rubber);
            }
            drFlush();
            continue;
        }
        if (code == 0 && window == 0) {
            if (modifiers[3]) break;  // a double click ends without a point
            // A click may arrive without a move to the same pixel before it, so the rubber segment
            // is first brought to the click.
            if (at != rubber) {
                segment(points.back(), rubber);
                rubber = at;
                segment(points.back(), rubber);
            }
            // With a maximum of 1000, the click made when 999 points are held ends the input: the
            // 1000th point is a copy of the first, and the clicked position itself is not stored.
            if (int(points.size()) + 1 >= maximum) {
                // The last point the buffer holds closes the figure.
                segment(points.back(), rubber);
                points.push_back(points.front());
                segment(points[points.size() - 2], points.back());
                rubber = points.back();
                break;
            }
            // A second click on the same pixel adds no vertex. Otherwise the rubber segment simply
            // stays on the screen as the new fixed segment.
            if (rubber != points.back()) points.push_back(rubber);
            drFlush();
            continue;
        }
        if (code == EV_BACKSPACE || code == EV_DELETE) {
            // The starting point cannot be taken back alone, so removing it aborts the input.
            if (points.size() == 1) {
                segment(points.back(), rubber);
                aborted = true;
                break;
            }
            segment(points.back(), rubber);
            // The last fixed segment has to be erased while both of its ends are still in the
            // list; after the pop the rubber segment starts from the point before.
            segment(points[points.size() - 2], points.back());
            points.pop_back();
            segment(points.back(), rubber);
            drFlush();
            continue;
        }
        if (code == EV_ESCAPE || code == EV_CLOSE) {
            segment(points.back(), rubber);
            polyline(points);
            aborted = true;
            break;
        }
    }
    gnClearPrompt();
    if (aborted) {
        drFlush();
        endXor();
        return nullptr;
    }
    // The unfinished segment to the cursor is not part of the line and is erased here. After an
    // automatic close, rubber equals the last point and nothing is left to erase.
    if (rubber != points.back()) segment(points.back(), rubber);
    // The chain runs from the last point entered back to the first.
    MapLineVertex* first = nullptr;
    // Each vertex is put in front of the one before, so points A, B, C give the chain C, B, A. The
    // same loop erases the mode 1 segments one by one, and so has to finish before endXor.
    for (std::size_t i = 0; i < points.size(); ++i) {
        MapLineVertex* v = new (std::nothrow) MapLineVertex;
        if (!v) {
            gnOutOfMemory("mwiCreateMapLine");
            // A partly built chain has no other owner yet, so it is freed here and the caller sees
            // null with a count of zero.
            for (MapLineVertex* f = first; f;) {
                MapLineVertex* following = f->next;
                delete f;
                f = following;
            }
            *count = 0;
            endXor();
            return nullptr;
        }
        double p[3];
        mwGetWorldPointAtDepth(points[i].x, points[i].y, p, nullptr);
        v->x = p[0];
        v->y = p[1];
        v->z = p[2];
        v->next = first;
        if (first) first->prev = v;
        first = v;
        ++*count;
        if (i > 0) segment(points[i - 1], points[i]);
    }
    endXor();
    polyline(points);
    drFlush();
    return first;
}

// The polyline is already on the screen in the default attributes when the input returns, so only
// the arrow heads remain to be drawn here.
void mwAddMapLine(int x, int y) {
    int count = 0;
    MapLineVertex* chain = mwiCreateMapLine(mwMaxLinePoints, &count, x, y);
    if (!chain || count == 0) return;
    MapLine* line = new MapLine;
    line->vertices = chain;
    line->vertexCount = count;
    line->line = mwDefaultLine.line;
    // Set after the whole attribute record is copied, since the copy would overwrite it.
    line->line.kind = laLine;
    line->arrowType = mwDefaultLine.arrowType;
    line->arrowWidth = mwDefaultLine.arrowWidth;
    line->arrowLength = mwDefaultLine.arrowLength;
    mwInsertMapLine(line);
    // A double click straight after the press gives a single vertex, which has no direction for an
    // arrow head.
    if (line->arrowType != 0 && line->vertexCount > 1) {
        MwArrowHead endRoom{}, beginRoom{};
        MwArrowHead* end = &endRoom;
        MwArrowHead* begin = &beginRoom;
        mwComputeArrowHeads(line->vertices, line->vertexCount, &end, &begin, line->arrowType, line->arrowWidth,
                            line->arrowLength);
        // Type 1 draws the beginning head, 2 the end head and 3 both. A head without a direction
        // comes back null and is skipped.
        if (end && (line->arrowType == 2 || line->arrowType == 3)) mwDrawArrowHead(end);
        if (begin && (line->arrowType == 1 || line->arrowType == 3)) mwDrawArrowHead(begin);
    }
    drFlush();
}

void mwAddMapShape(int x, int y, int tool) {
    drSelectCanvas(0, -1);
    ScreenRect r{};
    iaGetRectangle(x, y, &r);
    MapShape* s = new MapShape;
    cornersFromFrame(s, r.left, r.top, r.right, r.bottom);
    s->line = mwDefaultShape.line;
    s->line.kind = tool == 71 ? laOval : laRectangle;
    s->fillPattern = mwDefaultShape.fillPattern;
    s->fillColour = mwDefaultShape.fillColour;
    // The view angles at the time of creation are kept with the shape.
    s->theta = vwView.theta;
    s->alpha = vwView.alpha;
    mwInsertMapShape(s);
    mwDrawMapShape(s);
    drFlush();
}

void mwAddMapText(int x, int y) {
    MapText* t = new MapText;
    mwSetTextString(t, mwDefaultText.string);
    t->line.colour = mwDefaultText.line.colour;
    t->font = mwDefaultText.font;
    t->filled = mwDefaultText.filled;
    t->fillColour = mwDefaultText.fillColour;
    double p[3];
    mwGetWorldPointAtDepth(x, y, p, nullptr);
    t->x = p[0];
    t->y = p[1];
    t->z = p[2];
    t->line.kind = laText;
    t->line.style = 0;
    t->line.width = 1;
    // Marked selected because cancelling the dialog removes the text through the selection; the
    // mark is cleared once the text is accepted.
    t->selected = 1;
    mwInsertMapText(t);
    BYTE cancelled = 0;
    mwMapTextAttributesDialog(&cancelled);
    if (cancelled) {
        mwDeleteSelectedMapTexts();
        return;
    }
    drSelectCanvas(0, -1);
    // The fill goes first so that it does not cover the string. Both are read from the object
    // after the dialog, so changes made there are what is drawn.
    if (t->filled) mwDrawTextFill(t);
    drDrawTextInColor(t->string, x, y, t->font.value, 0, t->line.colour);
    t->selected = 0;
    drFlush();
}

void mwResizeShapeByCorner(double x, double y, double z, MapShape* shape, BYTE keepSquare) {
    Px c[4];
    for (int k = 0; k < 4; ++k) c[k] = pixelOf(shape->corners[k]);
    const Px picked = pixelOf(MapPoint3{x, y, z});
    // The corner opposite the nearest one stays; the handle's own pixel may
    // round differently from the corner's.
    const int k = nearestOf(c, picked);
    Px anchor = c[(k + 2) % 4];
    beginFrameDrag();
    // from and to always hold the frame now on the screen. At first that is the shape's present
    // outline, later the anchor and the moving corner.
    Px from = c[0], to = c[2];
    xorFrame(from, to);
    Px last = picked, moving = picked;
    while (tkIsLeftButtonDown()) {
        Px at = last;
        if (!cursor(&at)) break;
        if (at == last) continue;
        // Stored before the square adjustment, so the next pass compares raw cursor positions; an
        // adjusted one would look like movement while the mouse is still.
        last = at;
        if (keepSquare) {
            // The shorter side decides. With the anchor at (100,100) and the cursor at (160,130)
            // the distances are 60 and 30, so x becomes 130 and the frame is 30 by 30.
            const int dx = std::abs(at.x - anchor.x), dy = std::abs(at.y - anchor.y);
            if (dx < dy)
                at.y = anchor.y + (at.y < anchor.y ? -dx : dx);
            else
                at.x = anchor.x + (at.x < anchor.x ? -dy : dy);
        }
        moving = at;
        xorFrame(from, to);
        from = anchor;
        to = moving;
        xorFrame(from, to);
        drFlush();
    }
    if (from != to) xorFrame(from, to);
    drSetDrawMode(0);
    // Runs even if the mouse never moved, then using the handle's own pixel. Only the corners
    // change; the shape is not redrawn here.
    cornersFromFrame(shape, std::min(anchor.x, moving.x), std::min(anchor.y, moving.y), std::max(anchor.x, moving.x),
                     std::max(anchor.y, moving.y), true);
}

void mwResizeShapeByEdge(double x, double y, double z, MapShape* shape) {
    Px c[4];
    for (int k = 0; k < 4; ++k) c[k] = pixelOf(shape->corners[k]);
    const Px picked = pixelOf(MapPoint3{x, y, z});
    auto mid = [](Px a, Px b) { return Px{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    // The side whose midpoint is nearest the handle; the far corner of the
    // opposite side stays.
    const Px mids[4] = {mid(c[0], c[1]), mid(c[1], c[2]), mid(c[2], c[3]), mid(c[3], c[0])};
    enum { kLeft, kBottom, kRight, kTop } edge = kTop;
    // Preset for the top side, which is index 3 and falls to the default case.
    Px anchor = c[1];
    switch (nearestOf(mids, picked)) {
    case 0:
        edge = kLeft;
        anchor = c[2];
        break;
    case 1:
        edge = kBottom;
        anchor = c[3];
        break;
    case 2:
        edge = kRight;
        anchor = c[0];
        break;
    default: break;
    }
    beginFrameDrag();
    Px from = c[0], to = c[2];
    xorFrame(from, to);
    // The frame's other edges stay; only the dragged one follows the cursor,
    // and it stops at the anchor's coordinate.
    int left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    int top = std::min(c[0].y, c[2].y), bottom = std::max(c[0].y, c[2].y);
    Px last = picked, at = picked;
    while (tkIsLeftButtonDown()) {
        if (!cursor(&at)) break;
        if (at == last) continue;
        last = at;
        if (edge == kLeft || edge == kRight) {
            // Taking the minimum and maximum keeps the frame ordered when the cursor passes the
            // anchor: with the anchor at x 90, a cursor at 120 gives a frame from 90 to 120.
            left = std::min(anchor.x, at.x);
            right = std::max(anchor.x, at.x);
        } else {
            top = std::min(anchor.y, at.y);
            bottom = std::max(anchor.y, at.y);
        }
        xorFrame(from, to);
        from = Px{left, top};
        to = Px{right, bottom};
        xorFrame(from, to);
        drFlush();
    }
    if (from != to) xorFrame(from, to);
    drSetDrawMode(0);
    // On release the frame spans the anchor and the released point, which
    // may lie beyond the anchor.
    Px released{};
    switch (edge) {
    // The coordinate that was not dragged comes from the corner diagonal to the anchor. For
    // corners (10,10), (10,50), (90,50), (90,10), dragging the left side to x 30 pairs the anchor
    // (90,50) with (30,10), so the height stays 10 to 50.
    case kLeft: released = Px{last.x, c[0].y}; break;
    case kRight: released = Px{last.x, c[2].y}; break;
    case kBottom: released = Px{c[1].x, last.y}; break;
    case kTop: released = Px{c[3].x, last.y}; break;
    }
    cornersFromFrame(shape, std::min(anchor.x, released.x), std::min(anchor.y, released.y),
                     std::max(anchor.x, released.x), std::max(anchor.y, released.y), true);
}

// The line tool runs its own event loop, so the call returns only when the line is finished or
// aborted. Other tool numbers do nothing.
void mwDrawingToolClick(int tool, int x, int y) {
    switch (tool) {
    case 69: mwAddMapText(x, y); break;
    case 70:
    case 71: mwAddMapShape(x, y, tool); break;
    case 72: mwAddMapLine(x, y); break;
    default: break;
    }
}
