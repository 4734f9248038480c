// The on-screen flags of the records that keep them, refreshed when the view
// window or its z range changes, so that the item drawers can skip what lies
// outside the graphics window. Each kind sets its own flags through its
// steps in rdObjectHooks.
#include <cmath>

#include "render/style/draw_calls.h"
#include "render/render_hooks.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"

namespace {

// The view window and z range of the last refresh; the start values make
// the first call recompute.
double cachedWindow[6] = {1e37, -1e37, 1e37, -1e37, 1e37, -1e37};

}  // namespace

std::uint8_t vwPointOnScreen(double width, double height, double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    sx = std::trunc(sx);
    sy = std::trunc(sy);
    return sx >= 0.0 && sx <= width && sy >= 0.0 && sy <= height;
}

void vwRefreshProjectionCache() {
    const ViewWindow& w = vwView.viewWindow;
    const double now[6] = {w.xMin, w.xMax, w.yMin, w.yMax, vwView.zMin, vwView.zMax};
    bool same = true;
    for (int i = 0; i < 6; ++i)
        if (now[i] != cachedWindow[i]) same = false;
    if (same) return;
    for (int i = 0; i < 6; ++i) cachedWindow[i] = now[i];
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    for (const RdViewSteps& k : rdObjectHooks.kinds)
        if (k.cull) k.cull(static_cast<double>(width), static_cast<double>(height));
}

void vwMarkAllOnScreen() {
    for (const RdViewSteps& k : rdObjectHooks.kinds)
        if (k.markAllOnScreen) k.markAllOnScreen();
}
