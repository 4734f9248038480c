/*
 * Draws the drawing grid in canvas window 0 and runs its options dialog and colour picker. A
 * drawing multiplies the base spacing by the line or dot factor, finds the multiples of that step
 * around the visible area, and converts each one back to pixels. A step of about a pixel fills the
 * canvas instead. The working values go through the shared vwSnapGridLines, whose step must be set
 * before its bounds are computed. The dialog edits drawingGrid in place, so Cancel has to put the
 * old values back.
 */
#include "render/scene/drawing_grid.h"

#include <cmath>
#include <cstdint>

#include "foundation/numeric.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/drawing_grid_options.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/services/messages.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

SnapGridLines vwSnapGridLines;
void (*vwColorPatternDialog)(int mode, int x, int y, int current, int* chosen) = apColorPatternDialog;

namespace {

constexpr int kGridDialog = 12;

// Steps of one pixel or less would touch: the whole canvas is filled
// instead of drawing a line or dot per step.
bool vwiStepTooSmall(double d) {
    // With a positive scale, a step of 1.4 pixels gives trunc(1.9) = 1 and is too small, while 1.5
    // gives 2 and is drawn. One axis failing is enough.
    return std::fabs(std::trunc(d * vwView.xScale + 0.5)) <= 1.0 ||
           std::fabs(std::trunc(vwView.yScale * d + 0.5)) <= 1.0;
}

// Forms the same products as vwDrawSnapGrid, so the dialog judges the steps that would be drawn. A
// kind that is switched off does not count.
bool vwiGridTooDense(const DrawingGridOptions& o) {
    return (o.displayLines && vwiStepTooSmall(o.lineSpacing * o.spacing)) ||
           (o.displayPoints && vwiStepTooSmall(o.pointSpacing * o.spacing));
}

void vwiFillCanvas() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    // vwComputeSnapGridLines is not run on this path, so the canvas size is recorded here.
    vwSnapGridLines.width = w;
    vwSnapGridLines.height = h;
    rdDrawFilledRectangle(0, 0, w, h);
}

double vwiScreenX(double x) { return vwWorldToScreenX(x) + 0.5; }
double vwiScreenY(double y) { return vwWorldToScreenY(y) + 0.5; }

void vwiDrawLines(double d) {
    SnapGridLines& g = vwSnapGridLines;
    // The step goes in first, because vwComputeSnapGridLines reads it from the shared record.
    g.step = d;
    vwComputeSnapGridLines();
    // Counting starts at 1 because yLow lies on or below the canvas edge. With a step of 10 and 3
    // to 47 visible, the bounds are 0 and 50, ny is 4, and the lines fall at 10, 20, 30 and 40.
    for (int i = 1; i <= g.ny; ++i) {
        const double y = vwiScreenY(g.yLow + i * d);
        rdMoveTo(vwiScreenX(g.xLow), y);
        rdLineTo(vwiScreenX(g.xHigh), y);
    }
    for (int i = 1; i <= g.nx; ++i) {
        const double x = vwiScreenX(g.xLow + i * d);
        rdMoveTo(x, vwiScreenY(g.yLow));
        rdLineTo(x, vwiScreenY(g.yHigh));
    }
}

void vwiDrawPoints(double d) {
    SnapGridLines& g = vwSnapGridLines;
    g.step = d;
    vwComputeSnapGridLines();
    // Replaces the (1, 1) style that vwDrawSnapGrid set for the lines, which is why the lines are
    // drawn before the dots.
    rdSetLineStyle(0, 1);
    for (int i = 1; i <= g.ny; ++i) {
        const double y = vwiScreenY(g.yLow + i * d);
        for (int j = 1; j <= g.nx; ++j) {
            const double x = vwiScreenX(g.xLow + j * d);
            rdMoveTo(x, y);
            rdLineTo(x + 1.0, y);
        }
    }
}

// The multiple of d at or below v (down) or at or above it (up).
double vwiLowMultiple(double v, double d) {
    // fmod takes the sign of v, so negative values need the extra step: with d = 5, 7 gives 5, but
    // -7 leaves -2 and gives -10.
    const double r = std::fmod(v, d);
    return r < 0.0 ? v - r - d : v - r;
}
double vwiHighMultiple(double v, double d) {
    // Here positive values need the extra step: with d = 5, 7 gives 10 and -7 gives -5. An exact
    // multiple stays as it is.
    const double r = std::fmod(v, d);
    return r > 0.0 ? v - r + d : v - r;
}

// Reads the flags from drawingGrid, so a changed check box must be read into it first.
void vwiEnableGridEdits() {
    drawingGrid.displayLines ? tkEnableControl(kGridDialog, 8) : tkDisableControl(kGridDialog, 8);
    drawingGrid.displayPoints ? tkEnableControl(kGridDialog, 14) : tkDisableControl(kGridDialog, 14);
}

// Gives the same storage under the type passed to tkBindCheck; no copy is made.
std::int8_t* vwiFlag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

}  // namespace

void vwComputeSnapGridLines() {
    SnapGridLines& g = vwSnapGridLines;
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    g.width = w;
    g.height = h;
    const double d = g.step;
    // Written this way round so that a step that is not a number is refused too. The bounds keep
    // their earlier values, but the zero counts stop the drawing loops.
    if (!(d > 0.0)) {
        g.nx = g.ny = 0;
        return;
    }
    const double x0 = vwPixelToWorldX(0), x1 = vwPixelToWorldX(w);
    // Pixel rows run downwards, so row h is the bottom edge and row 0 the top.
    const double yBottom = vwPixelToWorldY(h), yTop = vwPixelToWorldY(0);
    g.yLow = vwiLowMultiple(yBottom, d);
    g.yHigh = vwiHighMultiple(yTop, d);
    g.xLow = vwiLowMultiple(x0, d);
    g.xHigh = vwiHighMultiple(x1, d);
    // Rounding absorbs a quotient such as 4.9999. Equal bounds, as for an empty canvas lying on a
    // multiple, give -1, which is raised to 0 below.
    g.nx = gnRound((g.xHigh - g.xLow) / d) - 1;
    g.ny = gnRound((g.yHigh - g.yLow) / d) - 1;
    if (g.nx < 0) g.nx = 0;
    if (g.ny < 0) g.ny = 0;
}

void vwDrawSnapGrid() {
    const DrawingGridOptions& o = drawingGrid;
    rdSetLineStyle(1, 1);
    rdSetColor(o.color);
    if (o.displayLines) {
        const double d = o.lineSpacing * o.spacing;
        if (vwiStepTooSmall(d))
            vwiFillCanvas();
        else
            vwiDrawLines(d);
    }
    // With equal factors each dot would fall on a crossing of two lines, so the dots are left out.
    if (o.displayPoints && (!o.displayLines || o.pointSpacing != o.lineSpacing)) {
        const double d = o.pointSpacing * o.spacing;
        if (vwiStepTooSmall(d))
            vwiFillCanvas();
        else
            vwiDrawPoints(d);
    }
    rdFlush();
    rdSetLineStyle(0, 1);
}

int vwPickColor(int current) {
    if (!vwColorPatternDialog) {
        rdNoteEmptyHook("the colour picker");
        return current;
    }
    int fx = 0, fy = 0, x = 0, y = 0;
    tkGetCursorPosition(0, -1, &fx, &fy, &x, &y);
    int chosen = current;
    vwColorPatternDialog(1, fx, fy, current, &chosen);
    // Only indices 0 to 20 are accepted; anything else keeps the current colour.
    return chosen < 0 || chosen > 20 ? current : chosen;
}

void vwDrawingGridDialog() {
    const int n = kGridDialog;
    if (!tkFindWindow(n, 1, 1)) return;
    DrawingGridOptions& o = drawingGrid;
    // The colour is not bound to a control, so tkRestoreBoundValues cannot bring it back; this
    // copy does.
    const std::int32_t rememberedColor = o.color;
    const double openedSpacing = o.spacing;
    tkBindReal(n, 4, &o.spacing, 2);
    tkSetRealLimits(n, 4, 1e-6, 1e37);
    tkBindCheck(n, 7, vwiFlag(&o.snapToGrid));
    tkBindCheck(n, 11, vwiFlag(&o.displayLines));
    tkBindLong(n, 8, &o.lineSpacing);
    tkSetLongLimits(n, 8, 1, 2147483647);
    tkBindCheck(n, 12, vwiFlag(&o.displayPoints));
    tkBindLong(n, 14, &o.pointSpacing);
    tkSetLongLimits(n, 14, 1, 2147483647);
    vwiEnableGridEdits();
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == 11 || code == 12) {
            if (ControlRecord* c = tkFindWindowControl(n, code, 0)) tkReadBoundValue(c, 0);
            vwiEnableGridEdits();
        } else if (code == 15) {
            const int chosen = vwPickColor(o.color);
            if (chosen != o.color) {
                o.color = chosen;
                gnFillCanvas(n, 15, o.color);
            }
        } else if (code == EV_DIALOG_REDRAW) {
            gnFillCanvas(n, 15, o.color);
        } else if (code == EV_ENTER) {
            // Reads the three number fields first, so that the check below works on what they show
            // now.
            for (int id : {4, 8, 14})
                if (ControlRecord* c = tkFindWindowControl(n, id, 0)) tkReadBoundValue(c, 0);
            // A grid whose steps come to a pixel or less in the view would
            // cover the whole picture in the grid colour: refused, the
            // spacing the dialog opened with kept.
            if (vwiGridTooDense(o)) {
                // Only the base spacing goes back; the line and dot factors keep their new values
                // and the dialog stays open. At a scale of 1, spacing 0.2 with factor 5 makes a
                // step of 1 pixel and is refused.
                o.spacing = openedSpacing;
                if (ControlRecord* c = tkFindWindowControl(n, 4, 0)) tkShowBoundValue(c, 0);
                gnMessage(mkWarning,
                          "The grid spacing is too small for the current view: grid lines or points would be a "
                          "pixel or less apart. The previous spacing is kept.");
                continue;
            }
            tkRequestRedraw(0);
            o.shown = o.displayLines || o.displayPoints;
            break;
        } else if (code == EV_CANCEL) {
            tkRestoreBoundValues(n);
            o.color = rememberedColor;
            break;
        }
    }
    tkCloseWindow(n);
}
