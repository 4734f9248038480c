// The grid frame on the screen: its handles, a new frame over the view or
// the coverage, its drawing and the "Grid Frame" dialog with the drags in
// the graphics window. Its geometry in the world is data/grid/grid_frame.h's.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "foundation/geom2d.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "ui/grid/frame/grid_frame_edit.h"
#include "ui/grid/map/grid_map_source.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_render.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Lets the user place the single global frame, either by dragging it in the graphics window or by
// typing seven numbers. All the code here works on gridFrame itself; the dialog's fields are a
// copy, reloaded after a drag changes the frame and written back after an edit. A press goes
// through the hit test, whose handle code selects a move, rotate or resize loop that polls the
// mouse until the button is up. Erasing means drawing the same shape again, so an outline has to
// be erased before the frame's values change. Cancel puts back a copy made on opening.
constexpr int kGridFrameEditDialog = 227;
// The order is that of FrameValues: 3, 6, 9 are the origin, 12, 15, 18 the lengths and the height,
// 21 the angle.
constexpr int kFields[7] = {3, 6, 9, 12, 15, 18, 21};  // each with its up (+1) and down (+2) arrows
constexpr int kPlanButton = 24, kFrontButton = 25, kSideButton = 26, kNewButton = 27, kDeleteButton = 28;
constexpr int kHitPixels = 8;

// Adding 0.5 and taking the floor rounds negative positions properly too: -3.7 becomes -4, where a
// plain cast would give -3.
void toScreen(const double p[3], POINT* out) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(p[0], p[1], p[2], &sx, &sy);
    out->x = static_cast<LONG>(std::floor(sx + 0.5));
    out->y = static_cast<LONG>(std::floor(sy + 0.5));
}

bool sideOrFront() { return vwView.frontView || vwView.sideView; }

// The frame's values as the dialog's seven fields hold them.
struct FrameValues {
    double v[7];
    // This order has to match into() and kFields, since the three are tied together only by index.
    static FrameValues of(const GridFrame& f) {
        return {{f.originX, f.originY, f.originZ, f.lengthX, f.lengthY, f.height, f.angle}};
    }
    void into(GridFrame& f) const {
        f.originX = v[0], f.originY = v[1], f.originZ = v[2];
        f.lengthX = v[3], f.lengthY = v[4], f.height = v[5];
        f.angle = v[6];
    }
    // The comparison is exact, so a change too small to show in the field's decimals still counts
    // as a change.
    bool operator==(const FrameValues& o) const {
        for (int k = 0; k < 7; ++k)
            if (v[k] != o.v[k]) return false;
        return true;
    }
};

// Points 0 to 3 are the bottom ring, 4 to 7 the top ring, and corner k stands under corner k + 4.
// Point 8, the rotation handle, is not part of the outline.
void drawOutline(const POINT p[9]) {
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) {
        drMoveTo(p[e[0]].x, p[e[0]].y);
        drLineTo(p[e[1]].x, p[e[1]].y);
    }
}

// The background colour is set after the frame's line attributes, so that they cannot override it.
void applyLine(const GridFrame& f, bool erase) {
    drSetDrawMode(0);
    mwApplyLineAttributes(&f);
    if (erase) drSetColor(backgroundColor);
}

POINT midpoint(const POINT& a, const POINT& b) { return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The markers are XOR drawings: a second call at the same points removes them. They sit where
// gdiFindGridFrameHandle looks for them, so the two must change together.
void drawHandles(const POINT p[9]) {
    drSetDrawMode(1);
    drSetLineStyle(0, 1);
    if (vwView.planView) {
        for (int k = 0; k < 4; ++k) {
            seDrawMarker(p[k].x, p[k].y);
            const POINT m = midpoint(p[k], p[(k + 1) % 4]);
            seDrawMarker(m.x, m.y);
        }
        // The markers leave copy mode on; the centre ring is XOR as well.
        drSetDrawMode(1);
        drDrawArc(p[8].x - 10, p[8].y - 10, 20, 20, 0, 360);
    } else {
        for (int k = 0; k < 4; ++k) {
            const POINT bottom = midpoint(p[k], p[(k + 1) % 4]);
            const POINT top = midpoint(p[4 + k], p[4 + (k + 1) % 4]);
            seDrawMarker(bottom.x, bottom.y);
            seDrawMarker(top.x, top.y);
        }
    }
    drSetDrawMode(0);
}

}  // namespace

// With the handles flag off, points[8] is left as the caller had it, which is why callers clear
// the array first. Without a frame nothing is written.
void gdiGetGridFrameScreenPoints(POINT points[9]) {
    if (!gridFrame) return;
    double world[9][3];
    gdiGetGridFrameWorldPoints(*gridFrame, world);
    for (int k = 0; k < (gridFrame->handles ? 9 : 8); ++k) toScreen(world[k], &points[k]);
}

// The codes depend on the view. In plan view 0 to 3 are corners and 4 to 7 the edges from corner k
// to k + 1; in front or side view 4 to 7 are top edges and 8 to 11 bottom edges, as
// gdiResizeGridFrame expects. On false, code is left untouched.
bool gdiFindGridFrameHandle(int x, int y, int* code) {
    if (!gridFrame) return false;
    POINT p[9] = {};
    const BYTE handles = gridFrame->handles;
    // The flag is raised just for this call so that point 8 is computed even while the handles are
    // hidden.
    gridFrame->handles = 1;
    gdiGetGridFrameScreenPoints(p);
    gridFrame->handles = handles;
    struct Candidate {
        POINT at;
        int code;
    };
    Candidate candidates[9];
    int count = 0;
    if (vwView.planView) {
        for (int k = 0; k < 4; ++k) candidates[count++] = {p[k], k};
        for (int k = 0; k < 4; ++k) candidates[count++] = {midpoint(p[(k + 1) % 4], p[k]), 4 + k};
    } else if (sideOrFront()) {
        // Top edges come first: where a flat frame puts top and bottom on the same pixel, the
        // first candidate wins and the drag raises the top.
        for (int k = 0; k < 4; ++k) candidates[count++] = {midpoint(p[4 + k], p[4 + (k + 1) % 4]), 4 + k};
        for (int k = 0; k < 4; ++k) candidates[count++] = {midpoint(p[k], p[(k + 1) % 4]), 8 + k};
    } else {
        return false;
    }
    auto nearest = [&](const Candidate* list, int n) {
        long best = -1;
        for (int k = 0; k < n; ++k) {
            const long dx = list[k].at.x - x, dy = list[k].at.y - y;
            // The reach is a square, not a circle: an offset of (8, 8) is a hit, (9, 0) is not.
            // Among the hits the smallest squared distance wins, and a tie keeps the earlier one.
            if (std::labs(dx) > kHitPixels || std::labs(dy) > kHitPixels) continue;
            const long d = dx * dx + dy * dy;
            if (best < 0 || d < best) {
                best = d;
                *code = list[k].code;
            }
        }
        return best >= 0;
    };
    if (nearest(candidates, count)) return true;
    if (vwView.planView) {
        // Tested only after the corners and edges, so on a small frame a corner within reach wins
        // even if the rotation handle is nearer.
        const Candidate rotation{p[8], kGridFrameRotation};
        if (nearest(&rotation, 1)) return true;
    }
    // The inside, a little larger than the outline.
    auto insideOf = [&](const int corners[4]) {
        // The offsets go by place in the list, not by geometry: the first corner must be the one
        // at small x and small y, the next at small x and large y, and so on round. A first corner
        // at (100, 50) moves to (97, 47).
        static const int offsets[4][2] = {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}};
        POINT quad[4];
        for (int k = 0; k < 4; ++k)
            quad[k] = POINT{p[corners[k]].x + offsets[k][0], p[corners[k]].y + offsets[k][1]};
        return gmPointInScreenPolygon(quad, 4, x, y) >= 0;
    };
    if (vwView.planView) {
        const int base[4] = {3, 0, 1, 2};
        if (insideOf(base)) return *code = kGridFrameInside, true;
    } else {
        // A face seen edge-on has no area to hit. These three sides run along the corners 3, 0, 1,
        // 2, so together they span the frame's whole width in a front or side view at any angle.
        const int faces[3][4] = {{4, 0, 1, 5}, {5, 1, 2, 6}, {0, 3, 7, 4}};
        for (const auto& face : faces)
            if (insideOf(face)) return *code = kGridFrameInside, true;
    }
    return false;
}

GridFrame gdiNewGridFrameValues() {
    GridFrame f;
    f.shown = 1;
    double lo[3], hi[3];
    if (fdiActiveCoverageExtents(lo, hi)) {
        f.originX = lo[0], f.originY = lo[1], f.originZ = lo[2];
        f.lengthX = hi[0] - lo[0], f.lengthY = hi[1] - lo[1], f.height = hi[2] - lo[2];
    } else {
        // Without coverage points the frame is centred in the window: for x from 0 to 300 the
        // origin is 50.01 and the length 200.1, which gives a height of 60.03. The middle of the
        // world's z range becomes the frame's bottom, not its centre.
        const ViewWindow& w = vwView.viewWindow;
        const double width = w.xMax - w.xMin, height = w.yMax - w.yMin;
        f.lengthX = 0.667 * width;
        f.originX = w.xMin + 0.1667 * width;
        f.lengthY = 0.667 * height;
        f.originY = w.yMin + 0.1667 * height;
        f.height = 0.3 * f.lengthX;
        f.originZ = worldExtentsFirst ? 0.0 : (worldExtents.zmin + worldExtents.zmax) / 2.0;
    }
    f.angle = 0.0;
    f.handles = 1;
    return f;
}

// Selects the graphics window and puts the caller's canvas back afterwards. As the handles are
// XOR, a drawing with handles on must be followed by an erase at the same values before the next
// one, or the markers cancel out.
void gdDrawGridFrame(int erase) {
    if (!gridFrame) return;
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    drSelectCanvas(0, -1);
    POINT p[9] = {};
    gdiGetGridFrameScreenPoints(p);
    applyLine(*gridFrame, erase != 0);
    drawOutline(p);
    if (gridFrame->handles) {
        drawHandles(p);
        // The handles changed the draw mode and line style, so the frame's own attributes are set
        // again.
        applyLine(*gridFrame, erase != 0);
    }
    drFlush();
    drSelectCanvas(window, control);
}

// ---- Drags ---------------------------------------------------------------------------------

namespace {

// The cursor of the graphics window while the left button is held; false
// once it is released.
bool nextCursor(POINT* at) {
    if (!tkIsLeftButtonDown()) return false;
    int fx = 0, fy = 0, x = 0, y = 0;
    tkGetCursorPosition(0, -1, &fx, &fy, &x, &y);
    at->x = x, at->y = y;
    return true;
}

// Two calls with unchanged values leave the picture as it was. A drag therefore calls it, changes
// the frame, and calls it again.
void xorOutline() {
    POINT p[9] = {};
    gdiGetGridFrameScreenPoints(p);
    drSetDrawMode(1);
    drSetColor(gridFrame->line.colour);
    drSetLineStyle(0, 1);
    drawOutline(p);
    drSetDrawMode(0);
    drFlush();
}

// The world point of a pixel in the current plane view, with the third
// coordinate of the press.
void pixelToWorld(int x, int y, const double press[3], double out[3]) {
    const double vx = vwPixelToWorldX(x), vy = vwPixelToWorldY(y);
    out[0] = press[0], out[1] = press[1], out[2] = press[2];
    // The vertical screen axis shows z times the magnification, so it is divided out: at 5, a
    // height of 50 in the view is z = 10. A magnification of 0 counts as 1 to avoid dividing by
    // zero.
    const double m = vwView.zMagnification != 0.0 ? vwView.zMagnification : 1.0;
    if (vwView.planView) {
        out[0] = vx, out[1] = vy;
    } else if (vwView.frontView) {
        out[0] = vx, out[2] = vy / m;
    } else {
        out[1] = vx, out[2] = vy / m;
    }
}

void gdiMoveGridFrame(int x, int y) {
    double press[3];
    vwScreenToWorld(x, y, press);
    gdDrawGridFrame(1);
    gridFrame->handles = 0;
    xorOutline();
    double last[3] = {press[0], press[1], press[2]};
    // Starting from the press position means that a click without movement leaves the frame where
    // it is.
    POINT at{x, y}, previous{x, y};
    while (nextCursor(&at)) {
        if (at.x == previous.x && at.y == previous.y) continue;
        previous = at;
        double now[3];
        pixelToWorld(at.x, at.y, press, now);
        xorOutline();
        // Each step adds the difference from the last position. The coordinate the view cannot
        // show keeps the press value, so it contributes nothing.
        gridFrame->originX += now[0] - last[0];
        gridFrame->originY += now[1] - last[1];
        gridFrame->originZ += now[2] - last[2];
        for (int k = 0; k < 3; ++k) last[k] = now[k];
        xorOutline();
    }
    // Takes the last XOR outline away before the frame is drawn solid again with its handles.
    xorOutline();
    gridFrame->handles = 1;
    gdDrawGridFrame(0);
}

void gdiRotateGridFrame() {
    POINT at{}, previous{-1, -1};
    while (nextCursor(&at)) {
        if (at.x == previous.x && at.y == previous.y) continue;
        previous = at;
        double w[3];
        vwScreenToWorld(at.x, at.y, w);
        xorOutline();
        gridFrame->angle = gdiGridFrameRotationAngle(w[0] - gridFrame->originX, w[1] - gridFrame->originY, gridFrame->angle);
        xorOutline();
    }
    gdDrawGridFrame(0);
}

void gdiResizeGridFrame(int code) {
    gdDrawGridFrame(1);
    const GridFrame start = *gridFrame;
    // No real position has been seen yet, so the first pass runs even if the mouse has not moved
    // since the press.
    POINT at{}, previous{-1, -1};
    bool valid = false;
    double rect[4] = {0, 0, start.lengthX, start.lengthY};
    double top = start.originZ + start.height, bottom = start.originZ;
    xorOutline();
    // Every step starts again from the frame as it was at the press, so the result depends on the
    // present cursor and rounding does not add up. A refused position keeps the last accepted
    // rectangle or height.
    while (nextCursor(&at)) {
        if (at.x == previous.x && at.y == previous.y) continue;
        previous = at;
        double w[3];
        vwScreenToWorld(at.x, at.y, w);
        xorOutline();
        *gridFrame = start;
        if (vwView.planView) {
            double u, v;
            gdiGridFrameAxes(*gridFrame, w, &u, &v);
            double candidate[4];
            if (gdiDragGridFrameRectangle(*gridFrame, code, u, v, candidate)) {
                valid = true;
                for (int k = 0; k < 4; ++k) rect[k] = candidate[k];
            }
            // The top may not pass below the bottom, nor the bottom above the top. With z from 10
            // to 30, dragging a top edge to 5 is refused and the last accepted top stays.
            if (valid) gdiPlaceGridFrameRectangle(gridFrame, rect);
        } else if (code >= 4 && code <= 7 && w[2] >= bottom) {
            top = w[2];
            valid = true;
        } else if (code >= 8 && code <= 11 && w[2] <= top) {
            bottom = w[2];
            valid = true;
        }
        if (!vwView.planView) {
            gridFrame->originZ = bottom;
            gridFrame->height = top - bottom;
        }
        xorOutline();
    }
    xorOutline();
    // Recomputing the height as top minus bottom can change its last digits, so a drag without an
    // accepted position gets the exact start values back. The dialog's exact comparison then sees
    // no change.
    if (!valid) *gridFrame = start;
    gdDrawGridFrame(0);
}

// ---- The dialog ----------------------------------------------------------------------------

struct Dialog {
    FrameValues fields{};
    std::unique_ptr<GridFrame> kept;  // the frame as it was, for Cancel
    // Tells Cancel whether a frame present at the end was made in this dialog and has to go.
    bool hadFrame = false;

    // The toolkit gets the addresses of the fields, so the Dialog object must stay in place while
    // the window is open. Binding again also shows values changed in code.
    void bind() {
        for (int k = 0; k < 7; ++k) {
            tkBindReal(kGridFrameEditDialog, kFields[k], &fields.v[k], 4);
            if (k >= 3 && k <= 5) tkSetRealLimits(kGridFrameEditDialog, kFields[k], 1.0, 1e37);
        }
    }
    // Without a frame the fields keep what they last held.
    void load() {
        if (gridFrame) fields = FrameValues::of(*gridFrame);
        bind();
    }
    void switchControls() {
        const bool exists = gridFrame != nullptr;
        for (int k = 0; k < 7; ++k)
            (exists ? tkEnableControls : tkDisableControls)(kGridFrameEditDialog, kFields[k], kFields[k] + 2);
        (exists ? tkEnableControls : tkDisableControls)(kGridFrameEditDialog, kDeleteButton, kDeleteButton);
        (exists ? tkDisableControls : tkEnableControls)(kGridFrameEditDialog, kNewButton, kNewButton);
    }
    // Runs at the end of a pass through the event loop. The old position is erased before the new
    // values go in, and equal values return early so that the frame does not flicker.
    void sync() {
        if (!gridFrame) return;
        if (FrameValues::of(*gridFrame) == fields) return;
        gdDrawGridFrame(1);
        fields.into(*gridFrame);
        gdDrawGridFrame(0);
    }
};

void setView(int button) {
    // Has to come first, while the current view is still the one to be saved.
    vwSavePreviousView();
    if (button == kPlanButton)
        vwSetPlanView();
    else if (button == kFrontButton)
        vwSetFrontView();
    else
        vwSetSideView();
    vwBuildViewMatrix();
    if (orthoMode == 1) orStepOrthoSlice(button == kPlanButton ? 38 : button == kFrontButton ? 41 : 42, 1);
    vwFrameImage();
    tkRequestRedraw(0);
}

}  // namespace

void gdGridFrameDialog() {
    Dialog d;
    drSelectCanvas(0, -1);
    d.hadFrame = gridFrame != nullptr;
    if (gridFrame) {
        d.kept.reset(new (std::nothrow) GridFrame(*gridFrame));
        if (!d.kept) {
            gnOutOfMemory("gdGridFrameDialog");
            return;
        }
        gridFrame->handles = 1;
        gdDrawGridFrame(0);
    }
    d.load();
    d.switchControls();
    bool ok = false;
    for (;;) {
        int n = kGridFrameEditDialog;
        const int windows[1] = {0};
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, windows, 1, &x, &y, &dialog, &window, modifiers);
        if (window == 0 && code == 0) {
            if (!gridFrame) continue;
            if (!vwView.planView && !sideOrFront()) {
                tkBeep();
                continue;
            }
            int handle = -1;
            if (!gdiFindGridFrameHandle(x, y, &handle)) continue;
            const FrameValues before = FrameValues::of(*gridFrame);
            if (handle == kGridFrameInside)
                gdiMoveGridFrame(x, y);
            else if (handle == kGridFrameRotation)
                gdiRotateGridFrame();
            else
                gdiResizeGridFrame(handle);
            // The fields must take over the dragged values; otherwise the next sync would write
            // the old numbers back over the drag.
            if (!(FrameValues::of(*gridFrame) == before)) d.load();
            continue;
        }
        if (window == 0 && code == EV_WINDOW_REDRAW) {
            drSelectCanvas(0, -1);
            dpDrawScene();
            tkCancelRedraw(0);
            continue;
        }
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL) break;
        // Code 7 adds 1 to the origin's y, code 8 takes 1 off; the sync at the end of the pass
        // moves the frame.
        for (int k = 0; k < 7; ++k) {
            if (code == kFields[k] + 1 || code == kFields[k] + 2) {
                d.fields.v[k] += code == kFields[k] + 1 ? 1.0 : -1.0;
                d.bind();
            }
        }
        if (code == kPlanButton || code == kFrontButton || code == kSideButton) setView(code);
        if (code == kNewButton && !gridFrame) {
            gridFrame = new (std::nothrow) GridFrame(gdiNewGridFrameValues());
            if (!gridFrame) {
                gnOutOfMemory("gdGridFrameDialog");
                // Leaves with ok still false, so running out of memory ends like Cancel.
                break;
            }
            d.load();
            d.switchControls();
            gdDrawGridFrame(0);
        }
        if (code == kDeleteButton && gridFrame) {
            // Erasing needs the frame's values, so it comes before the deletion.
            gdDrawGridFrame(1);
            gdDeleteGridFrame();
            d.switchControls();
        }
        d.sync();
    }
    if (ok) {
        if (gridFrame) {
            // Erased while the handles are still on, so that the markers vanish too. Enter leaves
            // the loop before the sync, so the fields are written here once more.
            gdDrawGridFrame(1);
            d.fields.into(*gridFrame);
            gridFrame->handles = 0;
            gdDrawGridFrame(0);
        }
    } else {
        if (gridFrame) gdDrawGridFrame(1);
        if (d.kept) {
            // The user may have deleted the frame in the dialog; Cancel then makes a new record to
            // hold the kept values.
            if (!gridFrame) gridFrame = new (std::nothrow) GridFrame();
            if (gridFrame) {
                *gridFrame = *d.kept;
                gridFrame->shown = 1;
                gridFrame->handles = 0;
                gdDrawGridFrame(0);
            }
        } else if (!d.hadFrame) {
            gdDeleteGridFrame();
        }
        tkRestoreBoundValues(kGridFrameEditDialog);
    }
    tkCloseWindow(kGridFrameEditDialog);
    drSetLineStyle(0, 1);
    tkRequestRedraw(0);
}

