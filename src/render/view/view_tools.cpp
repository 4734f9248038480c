// The zoom, pan and rotate tools of the graphics window.
#include "render/view/view_tools.h"

#include "render/style/draw_calls.h"
#include "render/scene/legends.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

void (*vwTriadDrawer)(int window, int control, int erase) = dpDrawOrientationTriad;

namespace {

// Both sizes start at zero, so a size the call does not write reads as no canvas.
void vwiCanvasSize(int* w, int* h) {
    *w = 0;
    *h = 0;
    rdGetWindowCanvasSize(w, h, 0, -1);
}

// factor is the new half-width as a fraction of the old full width: about x = 500, 0.25 turns
// 0..1000 into 250..750 and 1.0 turns it into -500..1500.
void vwiZoomAbout(int px, int py, double factor) {
    vwSavePreviousView();
    ViewWindow& vw = vwView.viewWindow;
    // The centre is read through the mapping still in force, before vwSetUpViewMapping replaces
    // it.
    const double cx = vwScreenToWorldX(px);
    const double cy = vwScreenToWorldY(py);
    const double halfWidth = (vw.xMax - vw.xMin) * factor;
    const double halfHeight = (vw.yMax - vw.yMin) * factor;
    vw = ViewWindow{cx - halfWidth, cx + halfWidth, cy - halfHeight, cy + halfHeight};
    vwSetUpViewMapping();
}

// The scene, drawn on window 0's canvas with the mesh nodes' cached
// positions brought up to date first.
void vwiDrawScene() {
    rdSelectCanvas(0, -1);
    vwProjectScreenPositions();
    dpDrawScene();
}

void vwiTriad(int erase) {
    if (vwTriadDrawer)
        vwTriadDrawer(0, -1, erase);
    else
        rdNoteEmptyHook("the orientation triad of the rotate tool");
}

}  // namespace

// ---- Zoom -------------------------------------------------------------------------------

void vwZoomIn(int px, int py) { vwiZoomAbout(px, py, 0.25); }

void vwZoomOut(int px, int py) { vwiZoomAbout(px, py, 1.0); }

void vwiZoomToRectangle(const ScreenRect& rect, bool escaped) {
    // Tested before Escape, so a tiny box beeps even when the drag was escaped.
    if (iaPointsAreNear(rect.top, rect.left, rect.bottom, rect.right)) {
        tkBeep();
        return;
    }
    if (escaped) return;
    // The corners are sorted below because a drag can run in either direction, and because the top
    // pixel row has the larger view y.
    const double x0 = vwScreenToWorldX(rect.left), x1 = vwScreenToWorldX(rect.right);
    const double y0 = vwScreenToWorldY(rect.top), y1 = vwScreenToWorldY(rect.bottom);
    vwView.viewWindow = ViewWindow{x0 < x1 ? x0 : x1, x0 < x1 ? x1 : x0, y0 < y1 ? y0 : y1, y0 < y1 ? y1 : y0};
    vwSetUpViewMapping();
}

void vwZoomBox(int px, int py, BYTE* redraw) {
    vwSavePreviousView();
    rdSelectCanvas(0, -1);
    // Starts as an empty box at the press, which vwiZoomToRectangle refuses if it never grows.
    ScreenRect rect{py, px, py, px};
    iaGetRectangle(px, py, &rect);
    const bool escaped = tkCheckEscape() != 0;
    vwiZoomToRectangle(rect, escaped);
    if (redraw) *redraw = 1;
}

// ---- Pan --------------------------------------------------------------------------------

void vwPanBy(int dx, int dy, BYTE redraw) {
    vwSavePreviousView();
    int w = 0, h = 0;
    vwiCanvasSize(&w, &h);
    ViewState& v = vwView;
    if (v.xScale != 0.0 && v.yScale != 0.0) {
        // Pixels become view units: at 2 pixels per unit, dx = 100 moves the window 50 units left
        // and the scene 100 pixels right. yScale is negative, so a positive dy raises the window
        // and lowers the scene.
        const double sx = dx / v.xScale, sy = dy / v.yScale;
        v.viewWindow.xMin -= sx;
        v.viewWindow.xMax -= sx;
        v.viewWindow.yMin -= sy;
        v.viewWindow.yMax -= sy;
        // Only the offsets are redone, putting xMin at pixel 0 and yMin at pixel h.
        // vwSetUpViewMapping would widen a window stretched by Set Window Boundaries and lose its
        // separate scales.
        v.xOffset = -(v.viewWindow.xMin * v.xScale);
        v.yOffset = h - v.viewWindow.yMin * v.yScale;
    }
    rdSelectCanvas(0, -1);
    vwRefreshProjectionCache();
    // Needed even without a redraw, since the cached node positions depend on the offsets.
    vwProjectScreenPositions();
    if (redraw) dpDrawScene();
}

void vwPan(int dx, int dy) {
    gnBusyCursor(1);
    vwPanBy(dx, dy, 1);
    gnBusyCursor(0);
}

void vwPanTool(int px, int py, BYTE live) {
    vwSavePreviousView();
    int w = 0, h = 0;
    vwiCanvasSize(&w, &h);
    if (!iaIsDrag(0, -1, px, py)) {
        // On a canvas 800 wide, a click at 600 pans by -200 and brings that point to 400.
        vwPan(w / 2 - px, h / 2 - py);
        return;
    }
    InputPoint end{px, py};
    if (live) {
        // The scene is drawn panned, and the view goes back without drawing.
        iaTrackPanLine(px, py, &end, [](int dx, int dy) {
            // Undoing each preview keeps the offsets of successive calls from adding up.
            vwPanBy(dx, dy, 1);
            vwPanBy(-dx, -dy, 0);
        });
    } else {
        iaGetArrow(px, py, &end);
        if (tkCheckEscape()) return;
    }
    // Saves the unpanned view again, replacing the panned one that the last preview's undo stored
    // as the previous view.
    vwPan(end.x - px, end.y - py);
}

// ---- Rotate -----------------------------------------------------------------------------

void vwiRotateStep(int dx, int dy, int w, int h) {
    ViewState& v = vwView;
    // With w = 800, a drag 200 pixels right lowers the bearing by 45 degrees. The size tests
    // prevent a division by zero.
    if (w > 0) v.theta -= dx * 180.0 / w;
    if (h > 0) v.alpha += dy * 180.0 / h;
    v.planView = v.theta == 0.0 && v.alpha == 90.0;
    v.lastObliqueTheta = v.theta;
    v.lastObliqueAlpha = v.alpha;
    // Must precede vwTransformXYZ below, which takes the scene centre through this matrix.
    vwBuildViewMatrix();
    if (axPlotAxes.displayAxes) axBuildPlotAxes();
    BYTE empty = 0;
    vwComputeSceneExtents(&empty, 0);
    double cx = sceneCentre[0], cy = sceneCentre[1], cz = sceneCentre[2];
    vwTransformXYZ(&cx, &cy, &cz);
    ViewWindow& vw = v.viewWindow;
    // The window keeps its size and only its centre moves, so turning does not zoom.
    const double halfWidth = (vw.xMax - vw.xMin) / 2.0;
    const double halfHeight = (vw.yMax - vw.yMin) / 2.0;
    vw = ViewWindow{cx - halfWidth, cx + halfWidth, cy - halfHeight, cy + halfHeight};
    vwSetUpViewMapping();
}

void vwRotateTool(int px, int py, BYTE live) {
    vwSavePreviousView();
    vwMarkAllOnScreen();
    int w = 0, h = 0;
    vwiCanvasSize(&w, &h);
    int refX = px, refY = py;
    while (tkIsLeftButtonDown()) {
        // x and y start at the last position, so a call that leaves them alone counts as no
        // movement.
        int fx = 0, fy = 0, x = refX, y = refY;
        if (tkGetCursorPosition(0, -1, &fx, &fy, &x, &y) != 0) break;
        const int dx = x - refX, dy = y - refY;
        if (dx == 0 && dy == 0) continue;
        // The old triad is erased before the step changes the angles it was drawn with.
        if (!live) vwiTriad(1);
        vwiRotateStep(dx, dy, w, h);
        if (live)
            vwiDrawScene();
        else
            vwiTriad(0);
        // Each step is measured from the last one, because vwiRotateStep adds to the current
        // angles.
        refX = x;
        refY = y;
    }
    if (!live && (refX != px || refY != py)) {
        gnBusyCursor(1);
        vwiDrawScene();
        gnBusyCursor(0);
    }
}
