// The View menu's dialogs that change the view: Set Window Boundaries,
// Z Magnification and View Angle.
#include <cmath>

#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "toolkit/controls/dialog_steps.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "render/view/view_options.h"

namespace {

constexpr int kBoundsDialog = 29;
constexpr int kRealDialog = 23;
constexpr int kAngleDialog = 28;

const int kOkCancelAndRadios[] = {EV_ENTER, EV_CANCEL, 12, 13, 14};
const int kOkCancel[] = {EV_ENTER, EV_CANCEL};

// False when a field refused its text (the user was told).
bool vwiReadEdits(int n, const int* ids, int count) {
    bool all = true;
    for (int i = 0; i < count; ++i)
        if (ControlRecord* c = tkFindWindowControl(n, ids[i], 0)) all = tkReadBoundValue(c, 0) && all;
    return all;
}

// Option 0 asks for the x range, 1 for the y range, 2 for both: the
// other edge's edit and label are greyed.
void vwiEnableBoundsEdits(int option) {
    const bool right = option != 1;
    const bool top = option != 0;
    for (int id : {8, 4}) right ? tkEnableControl(kBoundsDialog, id) : tkDisableControl(kBoundsDialog, id);
    for (int id : {9, 5}) top ? tkEnableControl(kBoundsDialog, id) : tkDisableControl(kBoundsDialog, id);
}

}  // namespace

// ---- Set Window Boundaries ------------------------------------------------------------

void vwiApplyWindowBounds(int option, int w, int h) {
    if (w <= 0 || h <= 0) return;
    ViewState& v = vwView;
    ViewWindow& vw = v.viewWindow;
    const double aspect = static_cast<double>(h) / w;
    if (option == 0) {
        vw.yMax = vw.yMin + (vw.xMax - vw.xMin) * aspect;
        vwSetUpViewMapping();
    } else if (option == 1) {
        vw.xMax = vw.xMin + (vw.yMax - vw.yMin) / aspect;
        vwSetUpViewMapping();
    } else {
        // The given window fills the canvas: the scene is stretched. An
        // empty range would divide by zero; it keeps the scale it had.
        if (vw.xMax != vw.xMin) {
            v.xScale = w / (vw.xMax - vw.xMin);
            v.xOffset = -(v.xScale * vw.xMin);
        }
        if (vw.yMax != vw.yMin) {
            v.yScale = -h / (vw.yMax - vw.yMin);
            v.yOffset = h - v.yScale * vw.yMin;
        }
    }
}

void vwWindowBoundsDialog(BYTE* changed) {
    const int n = kBoundsDialog;
    if (changed) *changed = 0;
    if (!tkFindWindow(n, 1, 1)) return;
    ViewWindow& vw = vwView.viewWindow;
    if (windowBoundsOption < 0 || windowBoundsOption > 2) windowBoundsOption = 0;
    tkBindSelection(n, 11, &windowBoundsOption);
    tkBindReal(n, 7, &vw.xMin, 2);
    tkBindReal(n, 8, &vw.xMax, 2);
    tkBindReal(n, 9, &vw.yMax, 2);
    tkBindReal(n, 10, &vw.yMin, 2);
    vwSavePreviousView();
    const ViewWindow opened = vw;
    vwiEnableBoundsEdits(windowBoundsOption);
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    for (;;) {
        const int code = gniWaitFor(n, kOkCancelAndRadios, 5);
        if (code >= 12 && code <= 14) {
            windowBoundsOption = code - 12;
            vwiEnableBoundsEdits(windowBoundsOption);
            continue;
        }
        if (code == EV_CANCEL) {
            tkRestoreBoundValues(n);
            break;
        }
        const int edits[] = {7, 8, 9, 10};
        vwiReadEdits(n, edits, 4);
        // An empty or inverted range would turn the scene inside out or
        // divide by zero: refused, the values the dialog opened with kept
        // (the fields are read as the focus leaves them).
        const char* refused = nullptr;
        if (windowBoundsOption != 1 && !(vw.xMin < vw.xMax))
            refused = "The left boundary must be less than the right boundary.";
        else if (windowBoundsOption != 0 && !(vw.yMin < vw.yMax))
            refused = "The bottom boundary must be less than the top boundary.";
        if (refused) {
            vw = opened;
            for (int id : edits)
                if (ControlRecord* c = tkFindWindowControl(n, id, 0)) tkShowBoundValue(c, 0);
            gnMessage(mkWarning, refused);
            continue;
        }
        vwiApplyWindowBounds(windowBoundsOption, w, h);
        if (changed) *changed = 1;
        break;
    }
    tkCloseWindow(n);
}

// ---- Z Magnification ------------------------------------------------------------------

void vwZMagnificationDialog(BYTE* cancelled) {
    const int n = kRealDialog;
    if (cancelled) *cancelled = 1;
    if (!tkFindWindow(n, 1, 1)) return;
    double& z = vwView.zMagnification;
    tkSetWindowTitle(n, "Z Magnification", 7);
    gniSetText(n, 6, "Enter the Z magnification factor:");
    const double m = std::fabs(z);
    const int digits = m > 1000000.0 || (m > 1e-30 && m < 0.0001) ? -5 : 5;
    tkBindReal(n, 3, &z, digits);
    tkSetRealLimits(n, 3, -1e37, 1e37);
    for (;;) {
        if (gniWaitFor(n, kOkCancel, 2) == EV_CANCEL) {
            tkRestoreBoundValues(n);
            break;
        }
        const int edit[] = {3};
        vwiReadEdits(n, edit, 1);
        if (std::fabs(z) > 1e-30) {
            vwBuildViewMatrix();
            if (cancelled) *cancelled = 0;
            break;
        }
        gnMessage(mkWarning, "Z magnification can be positive or negative, but not zero.");
    }
    tkCloseWindow(n);
}

// ---- View Angle -----------------------------------------------------------------------

void vwiNormalizeViewAngles() {
    ViewState& v = vwView;
    double a = v.alpha;
    if (a > 360.0) {
        const double whole = std::floor(a);
        a = std::fmod(whole, 360.0) + (a - whole);
    } else if (a < -360.0) {
        const double whole = std::floor(-a);
        a = -(std::fmod(whole, 360.0) + (-a - whole));
    }
    if (a > 180.0)
        a -= 360.0;
    else if (a < -180.0)
        a += 360.0;
    v.alpha = a;
    v.theta -= std::floor(v.theta / 360.0) * 360.0;
    if (!v.planView && !v.frontView && !v.sideView) {
        v.lastObliqueTheta = v.theta;
        v.lastObliqueAlpha = v.alpha;
    }
    v.planView = v.theta == 0.0 && v.alpha == 90.0;
}

void vwViewAngleDialog(BYTE* cancelled) {
    const int n = kAngleDialog;
    if (cancelled) *cancelled = 1;
    if (!tkFindWindow(n, 1, 1)) return;
    tkBindReal(n, 5, &vwView.theta, 2);
    tkBindReal(n, 6, &vwView.alpha, 2);
    // A dip beyond the vertical is no view from above or below: it is
    // refused like any entry outside its range. A dip the rotate tool left
    // outside shows at the nearest end; it stays until OK.
    const double dip = vwView.alpha;
    tkSetRealLimits(n, 6, -90.0, 90.0);
    vwView.alpha = dip;
    for (;;) {
        if (gniWaitFor(n, kOkCancel, 2) == EV_CANCEL) {
            tkRestoreBoundValues(n);
            break;
        }
        const int edits[] = {5, 6};
        // A refused entry keeps the dialog open with the value it had.
        if (!vwiReadEdits(n, edits, 2)) continue;
        vwiNormalizeViewAngles();
        if (cancelled) *cancelled = 0;
        break;
    }
    tkCloseWindow(n);
}
