/*
 * Runs the dialog in which the opacity curve is edited by dragging points or typing numbers. It
 * works on a copy held in Editor, and the shared curve is overwritten only when the dialog is left
 * with Enter. The event loop passes plot clicks to the pick-and-drag code, then lets the typed
 * edits act on the selected point. Both ways ask rtiCheckCurvePoint before changing a point, which
 * keeps interior values between their neighbours. The selection marker is drawn exclusive-or, so
 * each full redraw wipes it and one further marking brings it back.
 */
#include "ui/display/raytrace/opacity_editor.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "foundation/display_style.h"
#include "foundation/messages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "ui/select/marks/markers.h"
#include "ui/series/plot/plot.h"

namespace {

constexpr int kOpacityEditorDialog = 208;
enum : int { kPlot = 3, kValueLabel = 4, kOpacityLabel = 5, kValueEdit = 6, kOpacityEdit = 7 };

// The working copy: values[i] and opacities[i] together are point i, so the two vectors must keep
// the same length.
struct Editor {
    std::vector<double> values, opacities;
    PlotFrame frame;
    // -1 while no point is selected. rtiShowPoint and rtiTakeTypedEdits index with it untested, so
    // their callers make sure a point is selected.
    int selected = -1;
    // Width of the value axis, set by rtiSetUpFrame; it scales the smallest typed change that
    // counts.
    double axisRange = 0.0;
    // The edits' bound variables.
    double typedValue = 0.0, typedOpacity = 0.0;
    bool end() const { return selected == 0 || selected == static_cast<int>(values.size()) - 1; }
};

void rtiTextStyle(DisplayStyle* style) {
    dpSetDisplayStyle(style, dsText, 1, 1, 0, 0);
    style->display = 1;
}

// Called after the dialog's window has been found, since the plot's size is read from its canvas.
// The axis limits are fixed here once and do not follow later edits; they need not, as the end
// points keep their values.
void rtiSetUpFrame(Editor& e) {
    PlotFrame& f = e.frame;
    f.window = kOpacityEditorDialog;
    f.control = kPlot;
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kOpacityEditorDialog, kPlot);
    f.left = 0, f.top = 0, f.right = w, f.bottom = h;
    for (DisplayStyle* s : {&f.title1Style, &f.title2Style, &f.numberStyle, &f.xTitleStyle, &f.yTitleStyle})
        rtiTextStyle(s);
    dpSetDisplayStyle(&f.frameStyle, dsLine, 1, 0, 1, 0);
    f.leftAxis = f.bottomAxis = f.topAxis = f.rightAxis = 1;
    f.leftTicks = f.bottomTicks = f.leftNumbers = f.bottomNumbers = 1;
    double lo = 1e37, hi = -1e37;
    for (double v : e.values) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    // A constant data set leaves the value axis no width: it is widened
    // around the value so that the points stay where a click can reach them.
    if (!(hi > lo)) {
        // A constant 5 gives an axis from 4.5 to 5.5 and an axisRange of 1, which also keeps the
        // typing threshold above zero.
        lo -= 0.5;
        hi += 0.5;
    }
    e.axisRange = hi - lo;
    f.xScaleMode = 2;
    f.xAxisMin = lo;
    f.xAxisMax = hi;
    f.yScaleMode = 0;
    f.yAxisMin = 0.0;
    f.yAxisMax = 1.0;
    f.yTickInterval = 0.2;
    const DataSet* active = gd3DGrid.scalarDataSets.active;
    if (active && active->activeTimeStep)
        std::snprintf(f.xTitle, sizeof f.xTitle, "%s : %lf", active->name.c_str(), active->activeTimeStep->time);
    else
        std::snprintf(f.xTitle, sizeof f.xTitle, "%s", "function value");
    std::snprintf(f.yTitle, sizeof f.yTitle, "%s", "opacity");
}

void rtiDrawOpacityCurvePlot(Editor& e) {
    int window = -1, control = -1;
    drGetCurrentCanvas(&window, &control);
    drSelectCanvas(kOpacityEditorDialog, kPlot);
    drClearCanvas();
    int l = 0, r = 0, t = 0, b = 0;
    // The axes are drawn from a copy, so that nothing changed in it during drawing carries over to
    // the next redraw.
    PlotFrame frame = e.frame;
    if (plDrawPlotAxes(&frame, 1, &l, &r, &t, &b)) {
        const int n = static_cast<int>(e.values.size());
        plDrawPlotCurve(e.values.data(), e.opacities.data(), n, 9, 0, 1);
        plDrawPlotSymbols(e.values.data(), e.opacities.data(), n, 9, 0, 8);
        drSetColor(9);
        // The two end points, whose values are fixed, get a further symbol on top.
        for (int i : {0, n - 1}) gnDrawSymbol(plXToPixel(e.values[i]), plYToPixel(e.opacities[i]), 1, 8);
    }
    drFlush();
    drSelectCanvas(window, control);
}

// A second call at the same place erases the marker. If the point has moved in between, the plot
// must be redrawn first, or the old marker stays behind.
void rtiMarkCurvePoint(const Editor& e) {
    if (e.selected < 0) return;
    int window = -1, control = -1;
    drGetCurrentCanvas(&window, &control);
    drSelectCanvas(kOpacityEditorDialog, kPlot);
    seDrawMarker(plXToPixel(e.values[e.selected]), plYToPixel(e.opacities[e.selected]));
    drFlush();
    drSelectCanvas(window, control);
}

// Binds again each time because the digits depend on the value: 2500000 is shown in exponent form,
// 12.5 is not. The toolkit gets the variable's address, so it must outlive the binding; the
// callers pass members of Editor.
void rtiShowEdit(int id, double* variable, double value) {
    *variable = value;
    tkBindReal(kOpacityEditorDialog, id, variable, rtiCurveValueDigits(value));
}

void rtiShowPoint(Editor& e) {
    rtiShowEdit(kValueEdit, &e.typedValue, e.values[e.selected]);
    rtiShowEdit(kOpacityEdit, &e.typedOpacity, e.opacities[e.selected]);
}

// A click in the plot: pick a point and drag it while the button is down.
void rtiClickPlot(Editor& e, int x, int y) {
    std::vector<OpacityPoint> points(e.values.size());
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {e.values[i], e.opacities[i]};
    const int picked = rtiPickCurvePoint(points.data(), static_cast<int>(points.size()), x, y);
    if (picked < 0) {
        // The redraw wipes the old marker, so it needs no erasing call.
        e.selected = -1;
        rtiDrawOpacityCurvePlot(e);
        return;
    }
    rtiMarkCurvePoint(e);  // the old marker is drawn exclusive-or: drawn again, it goes
    // Set only after the old marker is erased, because rtiMarkCurvePoint finds its place through
    // this index.
    e.selected = picked;
    rtiShowPoint(e);
    while (tkIsLeftButtonDown()) {
        int fx = 0, fy = 0, cx = 0, cy = 0;
        if (tkGetCursorPosition(kOpacityEditorDialog, kPlot, &fx, &fy, &cx, &cy) != 0) break;
        int px = 0, py = 0;
        plWorldToPlot(&px, &py, e.values[picked], e.opacities[picked]);
        // The point already lies under the pointer. Since a pick may miss by several pixels, a
        // press beside the point can move it at once.
        if (cx == px && cy == py) continue;
        double value = 0.0, opacity = 0.0;
        plPlotToWorld(cx, cy, &value, &opacity);
        bool endPoint = false;
        // A refused position leaves the point at the last accepted one and the drag goes on, so it
        // resumes when the pointer returns to an allowed place.
        if (!rtiCheckCurvePoint(value, opacity, e.values.data(), e.opacities.data(), picked, &endPoint)) continue;
        e.opacities[picked] = opacity;
        // An end point moves in opacity only, which keeps the curve's ends on the data range.
        if (!endPoint) e.values[picked] = value;
        rtiShowPoint(e);
        rtiDrawOpacityCurvePlot(e);
    }
    // One marking serves both a plain click and a drag, as the redraws inside the loop draw no
    // marker.
    rtiMarkCurvePoint(e);
}

// What was typed into the edits, taken when it moves the point far enough.
void rtiTakeTypedEdits(Editor& e) {
    constexpr int n = kOpacityEditorDialog;
    const int i = e.selected;
    bool endPoint = false;
    // Both edits are read before either is shown again: binding one shows
    // every bound field from its variable.
    double typedValue = e.values[i], typedOpacity = e.opacities[i];
    // A field that cannot be read is not taken; the point's own number is put back into it below.
    const bool haveValue = tkGetReal(n, kValueEdit, &typedValue) == 0;
    const bool haveOpacity = tkGetReal(n, kOpacityEdit, &typedOpacity) == 0;
    if (e.end()) {
        tkDisableControl(n, kValueLabel);
        tkDisableControl(n, kValueEdit);
    } else {
        tkEnableControl(n, kValueLabel);
        tkEnableControl(n, kValueEdit);
        const double typed = typedValue;
        // On an axis from 0 to 100 a change must exceed 0.2. Without this margin, the rounded
        // display of 33.3333 read back would count as typing and shift the point.
        if (haveValue && std::fabs(typed - e.values[i]) > e.axisRange / 500) {
            // The point's present opacity is passed along, so the order of the values decides.
            if (rtiCheckCurvePoint(typed, e.opacities[i], e.values.data(), e.opacities.data(), i, &endPoint)) {
                e.values[i] = typed;
                rtiDrawOpacityCurvePlot(e);
                rtiMarkCurvePoint(e);
            } else {
                tkBeep();
            }
        }
        rtiShowEdit(kValueEdit, &e.typedValue, e.values[i]);
    }
    tkEnableControl(n, kOpacityLabel);
    tkEnableControl(n, kOpacityEdit);
    const double typed = typedOpacity;
    if (haveOpacity && std::fabs(typed - e.opacities[i]) > 1e-6) {
        // End points come through here as well; for them the check looks at the opacity alone.
        if (rtiCheckCurvePoint(e.values[i], typed, e.values.data(), e.opacities.data(), i, &endPoint)) {
            e.opacities[i] = typed;
            rtiDrawOpacityCurvePlot(e);
            rtiMarkCurvePoint(e);
        } else {
            tkBeep();
        }
    }
    rtiShowEdit(kOpacityEdit, &e.typedOpacity, e.opacities[i]);
}

}  // namespace

// Returns the first point in curve order within reach, not the nearest, so of two overlapping
// points the lower index wins. An offset of 6 and 7 pixels (about 9.2) hits; 6 and 8 makes exactly
// 10 and misses.
int rtiPickCurvePoint(const OpacityPoint* points, int count, int x, int y) {
    for (int i = 0; i < count; ++i) {
        int px = 0, py = 0;
        plWorldToPlot(&px, &py, points[i].value, points[i].opacity);
        const double dx = px - x, dy = py - y;
        if (std::sqrt(dx * dx + dy * dy) < 10.0) return i;
    }
    return -1;
}

// Returns 0 after Enter and after cancelling alike, and 1 when the curve, the memory or the window
// could not be had. A default curve made here stays even if the dialog is cancelled.
int rtiVolumeRayTraceOpacityCurveDialog() {
    constexpr int n = kOpacityEditorDialog;
    int window = -1, control = -1;
    drGetCurrentCanvas(&window, &control);
    if (!rtOpacityPoints && rtiMakeDefaultOpacityCurve() != 0) return 1;
    Editor e;
    try {
        e.values.resize(rtOpacityPointCount);
        e.opacities.resize(rtOpacityPointCount);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("rtiVolumeRayTraceOpacityCurveDialog");
        return 1;
    }
    for (int i = 0; i < rtOpacityPointCount; ++i) {
        e.values[i] = rtOpacityPoints[i].value;
        e.opacities[i] = rtOpacityPoints[i].opacity;
    }
    if (!tkFindWindow(n, 1, 1)) return 1;
    rtiSetUpFrame(e);
    tkBindReal(n, kValueEdit, &e.typedValue, 3);
    tkBindReal(n, kOpacityEdit, &e.typedOpacity, 3);
    // No field limits: the toolkit would refuse a number outside them with
    // a message of its own, where the curve's rules (opacity 0 to 1, a
    // value between the neighbours, inside the axis) beep and show the
    // point's own value again.
    for (int id : {kValueLabel, kOpacityLabel, kValueEdit, kOpacityEdit}) tkDisableControl(n, id);
    rtiDrawOpacityCurvePlot(e);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, win = -1, ctl = -1, modifiers[6] = {};
        int dialog = n;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &win, &ctl, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        // Drawing the plot clears the canvas, so the marker is drawn once more; with no selection
        // that call does nothing.
        if (code == EV_DIALOG_REDRAW) {
            rtiDrawOpacityCurvePlot(e);
            rtiMarkCurvePoint(e);
        } else if (code == kPlot) {
            rtiClickPlot(e, x, y);
        }
        // Move events stop here, or each would read the edits and bind them again in the middle of
        // typing.
        if (code == EV_MOVE) continue;
        // Runs straight after a click too, and that is what enables the edits for a newly picked
        // point.
        if (e.selected >= 0)
            rtiTakeTypedEdits(e);
        else
            for (int id : {kValueLabel, kOpacityLabel, kValueEdit, kOpacityEdit}) tkDisableControl(n, id);
    }
    // Relies on the shared count being the one the copies were sized with when the dialog opened.
    if (ok)
        for (int i = 0; i < rtOpacityPointCount; ++i) rtOpacityPoints[i] = {e.values[i], e.opacities[i]};
    tkCloseWindow(n);
    drSelectCanvas(window, control);
    return 0;
}
