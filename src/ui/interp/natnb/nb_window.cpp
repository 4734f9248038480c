/*
 * Draws a box given by its x, y and z limits as red edges in the graphics window. The drawing
 * function is private and is reached through nbHooks, so nbConnectInterface has to run before the
 * hook can show anything.
 */
#include "ui/interp/natnb/nb_window.h"

#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "work/interp/natnb/natnb.h"

namespace {

// The window's twelve edges in red on the graphics window, where there is
// one.
void nbiShowInsertionWindow(const NbWindow& w, double scale) {
    if (!tkFindWindow(0, 0, 0)) return;
    const double red[3] = {1.0, 0.0, 0.0};
    drSetColorRGB(red);
    const double c[8][3] = {{w.xmin, w.ymin, w.zmin}, {w.xmax, w.ymin, w.zmin}, {w.xmax, w.ymax, w.zmin},
                            {w.xmin, w.ymax, w.zmin}, {w.xmin, w.ymin, w.zmax}, {w.xmax, w.ymin, w.zmax},
                            {w.xmax, w.ymax, w.zmax}, {w.xmin, w.ymax, w.zmax}};
    // Corners 0 to 3 go round the zmin face and 4 to 7 round the zmax face in the same order, so
    // the last four edges join corner i to i + 4.
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) {
        // The z limits are divided by scale, which must not be zero: zmax 20 with scale 2 is drawn
        // at 10.
        vwMoveTo3D(c[e[0]][0], c[e[0]][1], c[e[0]][2] / scale);
        vwLineTo3D(c[e[1]][0], c[e[1]][1], c[e[1]][2] / scale);
    }
    drFlush();
}

}  // namespace

void nbConnectInterface() { nbHooks.showInsertionWindow = nbiShowInsertionWindow; }
