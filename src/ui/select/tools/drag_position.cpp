// The position every drag shares: from the cursor pixel to a world point in
// the plane of the view, and the edit strip's part in it.
#include <cmath>

#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/tools/drags.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

// An exact comparison: at alpha 89.9 the view counts as oblique and a drag can change z.
bool ewiViewStraightDown() { return vwView.alpha == 90.0; }

}  // namespace

// The button is asked about before the cursor is read, so a movement between the last read and the
// release is not taken.
bool ewiNextDragPixel(DragCursor* cursor, bool* moved) {
    *moved = false;
    // The first read takes the cursor where the press was seen to become a
    // drag, before the button is asked about again.
    const bool first = !cursor->started;
    cursor->started = true;
    if (!first && !tkIsLeftButtonDown()) return false;
    int fx = 0, fy = 0, x = cursor->x, y = cursor->y;
    // A failed read counts as no movement, and the drag goes on while the button is held.
    if (tkGetCursorPosition(0, -1, &fx, &fy, &x, &y) != 0) return first || tkIsLeftButtonDown() != 0;
    if (x == cursor->x && y == cursor->y) return true;
    cursor->x = x;
    cursor->y = y;
    *moved = true;
    return true;
}

bool ewiPositionFromCursor(int* px, int* py, const double current[3], int control, bool parallel, DragPosition* out) {
    const ViewState& v = vwView;
    const bool down = ewiViewStraightDown();
    double vx = 0.0, vy = 0.0;
    double snapped[3] = {0.0, 0.0, 0.0};
    // In an oblique view snapping also needs control, even when parallel asks for the
    // screen-parallel motion.
    const bool snap = drawingGrid.snapToGrid && (down || control);
    if (snap) {
        int pixel[2] = {*px, *py};
        vwSnapScreenPoint(pixel, snapped);
        *px = pixel[0];
        *py = pixel[1];
    }
    // Undoes the view's offset and scale: with offset 100 and scale 2, pixel 300 gives 100. The
    // pixel may already be the snapped one.
    vx = (*px - v.xOffset) / v.xScale;
    vy = (*py - v.yOffset) / v.yScale;
    out->px = *px;
    out->py = *py;
    if (down) {
        out->x = snap ? snapped[0] : vx;
        out->y = snap ? snapped[1] : vy;
        out->z = current[2];
        return true;
    }
    if (parallel) {
        // Parallel to the screen: the point keeps its own view depth.
        double depth[3] = {current[0], current[1], current[2]};
        // The depth has to come from the current point, as a pixel fixes only two of the three
        // view coordinates.
        vwTransformPoint(depth);
        if (!vwInvertViewMatrix()) return false;
        double p[3] = {vx, vy, depth[2]};
        vwUntransformPoint(p);
        out->x = p[0];
        out->y = p[1];
        out->z = p[2];
    } else {
        unsigned char failed = 0;
        double z = current[2];
        vwSolveZForViewY(current[0], current[1], vy, &z, &failed);
        // No z brings the point under the cursor; out then holds only the pixel and must not be
        // used as a position.
        if (failed) return false;
        out->x = current[0];
        out->y = current[1];
        out->z = z;
    }
    double sx = 0.0, sy = 0.0;
    // The pixel is taken again from the point found, which with a fixed x and y need not lie
    // exactly under the cursor.
    vwWorldToScreen(out->x, out->y, out->z, &sx, &sy);
    out->px = static_cast<int>(std::lround(sx));
    out->py = static_cast<int>(std::lround(sy));
    return true;
}

bool ewiNextDragPosition(DragCursor* cursor, const double current[3], int control, bool parallel, DragPosition* out) {
    bool moved = false;
    while (ewiNextDragPixel(cursor, &moved)) {
        if (!moved) continue;
        int px = cursor->x, py = cursor->y;
        // A pixel that gives no position is dropped and the wait goes on. The caller updates
        // current between calls, so each position builds on the last one it accepted.
        if (ewiPositionFromCursor(&px, &py, current, control, parallel, out)) return true;
    }
    return false;
}

// The range only grows: limits 60 to 100 become 60 to 120 for z 120 and stay so when the point
// comes back.
void ewiWidenDragZLimits(double z) {
    EditWindowState& w = editWindow;
    if (z < w.zMin) w.zMin = z;
    if (z > w.zMax) w.zMax = z;
}

void ewiSetDragCoordinates(double x, double y, double z) {
    editWindow.x = x;
    editWindow.y = y;
    editWindow.z = z;
    ewiWidenDragZLimits(z);
    ewBindEditFields();
    const bool plane = vwView.planView || vwView.frontView || vwView.sideView;
    ewShowCoordinates(x, y, z, nullptr, plane, plane, plane);
}
