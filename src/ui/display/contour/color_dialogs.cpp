// "Color Ramp Options" with its two ramp bars, and "Color Fringe Options",
// which also serves as "Scatter Data Color Options".
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/types.h"
#include "data/datasets/values.h"
#include "ui/display/contour/contour_dialogs.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh_options.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kRamp = 4;
// One window serves both the fringe and the scatter dialog; the scatter one changes its title and
// a label and must put them back.
constexpr int kFringe = 90;

// The hues the ramp dialog edits; the options hold the full circle while
// it is open so that the bars can show any part of it.
double workMinHue = 0.0;
// The maximum may be smaller than the minimum, as after a reversal; the hue bar then runs
// backwards.
double workMaxHue = 360.0;

// Brings an edit up to date after code has changed the variable bound to it.
void showBound(int n, int id) {
    if (WindowRecord* w = tkFindWindow(n, 1, 0))
        if (ControlRecord* c = tkFindControl(w, id, 0)) tkShowBoundValue(c, 0);
}

// Draws the columns of a bar: the ramp colour of fraction(i / w) at each.
template <typename Fraction>
void drawBar(int control, Fraction fraction) {
    int width = 0, height = 0;
    tkGetClientSize(kRamp, control, &width, &height);
    drSelectCanvas(kRamp, control);
    drSetLineStyle(0, 1);
    // Both ends are included, so the fraction runs from 0 to exactly 1: at width 200, column 50
    // gets 0.25. A zero width draws one column at fraction 0 and avoids the division.
    for (int i = 0; i <= width; ++i) {
        drSetRampColor(fraction(width > 0 ? static_cast<double>(i) / width : 0.0));
        drMoveTo(i, 0);
        drLineTo(i, height);
    }
    tkRedrawControl(kRamp, control);
    drFlush();
}

void clearBar(int control) {
    drSetWindowBackground(1, kRamp, control);
    drSelectCanvas(kRamp, control);
    drClearCanvas();
}

// Which module's contours the ramp dialog shows while it is open.
BYTE* moduleContours() {
    switch (currentModule) {
        case MODULE_TIN: return &tinDisplay.displayContours;
        case MODULE_2DMESH: return &mesh2DDisplay.displayContours;
        case MODULE_2DGRID: return &grid2DDisplay.displayContours;
        case MODULE_3DMESH: return &mesh3DDisplay.displayContours;
        case MODULE_3DGRID: return &grid3DDisplay.displayGridContours;
        default: return nullptr;
    }
}

void showHue(int id, double value, double* shown) {
    // Skips the text update when the value is unchanged. The caller starts with NaN, which equals
    // nothing, so the first call always writes.
    if (*shown == value) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", value);
    tkSetText(kRamp, id, text);
    *shown = value;
}

void enableLegendSize() {
    const bool on = cniChecked(kRamp, 12);
    tkSetControlsEnabled(kRamp, 105, 108, on);
    if (on) tkSetFocusEdit(kRamp, 105);
}

void showRange(int n, bool none, double minimum, double maximum) {
    if (none) {
        for (int id = 7; id <= 9; ++id) tkSetText(n, id, "?");
        return;
    }
    const double values[3] = {minimum, maximum, maximum - minimum};
    // Controls 7, 8 and 9 take the minimum, the maximum and their difference, in that order.
    for (int k = 0; k < 3; ++k) tkSetReal(n, 7 + k, values[k], tkExponentDigits(values[k], 4));
}

void showEdit(int n, int id, double value) { tkSetReal(n, id, value, tkExponentDigits(value, 4)); }

}  // namespace

void cniDrawFullRampBar() {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    // Both bars are cleared but only bar 9 is drawn here, so callers in the dialog follow with
    // cniDrawHueRampBar to fill bar 10.
    clearBar(10);
    clearBar(9);
    dpSelectColorRamp(1);
    drawBar(9, [](double t) { return t; });
    // Puts back the canvas that was selected on entry, so a redraw does not divert other drawing
    // into the bar.
    if (window >= 0) drSelectCanvas(window, control);
}

void cniDrawHueRampBar() {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    const double lo = workMinHue, hi = workMaxHue;
    // Maps the bar onto the chosen part of the hue circle: for 60 to 240 the middle column gets
    // 0.5 * 180 / 360 + 60 / 360, about 0.417, which is hue 150. No ramp is selected here; the one
    // chosen by the full bar stays in effect.
    drawBar(10, [lo, hi](double t) { return t * (hi - lo) / 360.0 + lo / 360.0; });
    if (window >= 0) drSelectCanvas(window, control);
}

BYTE cnColorRampOptionsDialog() {
    constexpr int n = kRamp;
    ColorRampOptions& r = colorRampOptions;
    // Remembered for Cancel, because drawing the bars selects ramp 1. A type of 0 is replaced by 1
    // and so is not restored as 0.
    int paletteType = drGetRenderPaletteType();
    if (paletteType == 0) paletteType = 1;
    const std::int32_t savedColor = r.rampColor;
    const BYTE savedReversed = rampReversed;
    BYTE* contours = moduleContours();
    const BYTE savedContours = contours ? *contours : 0;
    // The module's contour flag is forced on while the dialog is open and put back on both ways
    // out.
    if (contours) *contours = 1;
    // The hues must be copied out before the options are widened to the full circle, or the user's
    // range would be lost.
    workMinHue = r.minHue;
    workMaxHue = r.maxHue;
    r.minHue = 0.0;
    r.maxHue = 360.0;

    tkFindWindow(n, 1, 1);
    tkBindSelection(n, 3, &r.rampKind);
    for (int id : {7, 8}) {
        tkSetRealLimits(n, id, 0.0, 360.0);
        tkBindReal(n, id, id == 7 ? &workMinHue : &workMaxHue, 2);
        tkSetScrollNotify(n, id, 1);
    }
    tkBindCheck(n, 12, cniFlag(&r.displayLegend));
    // The settings hold the legend to these sizes; a larger one would have
    // the drawing walk every row of it.
    tkSetLongLimits(n, 105, 3, 200);
    tkBindLong(n, 105, &r.legendWidth);
    tkSetLongLimits(n, 106, 20, 1000);
    tkBindLong(n, 106, &r.legendHeight);
    enableLegendSize();
    double shownMin = std::nan(""), shownMax = std::nan("");
    showHue(110, workMinHue, &shownMin);
    showHue(112, workMaxHue, &shownMax);

    const bool ok = tkRunDialog(n, [&](int code) {
        switch (code) {
            case EV_DIALOG_REDRAW:
                gnFillCanvas(n, 101, r.rampColor);
                cniDrawFullRampBar();
                cniDrawHueRampBar();
                break;
            case 3:
            case 5:
            case 6:
                cniDrawFullRampBar();
                cniDrawHueRampBar();
                break;
            case 7:
            case 8: cniDrawHueRampBar(); break;
            // Swaps the two hues and flips the reversed flag together, so 0 to 240 becomes 240 to
            // 0. The edits are refreshed because their variables changed without typing.
            case 11: {
                const double t = workMinHue;
                workMinHue = workMaxHue;
                workMaxHue = t;
                rampReversed = rampReversed ? 0 : 1;
                showBound(n, 7);
                showBound(n, 8);
                cniDrawHueRampBar();
                break;
            }
            case 12: enableLegendSize(); break;
            case 101: {
                // Starting from the current colour means that a picker closed without a choice
                // changes nothing and redraws nothing.
                int sx = 0, sy = 0, chosen = r.rampColor;
                drGetWindowScreenPosition(&sx, &sy, n, 101);
                apColorPatternDialog(1, sx, sy, r.rampColor, &chosen);
                if (chosen != r.rampColor) {
                    r.rampColor = chosen;
                    gnFillCanvas(n, 101, r.rampColor);
                    cniDrawFullRampBar();
                    cniDrawHueRampBar();
                }
                break;
            }
            default: break;
        }
        // Runs after every event, so the hue texts follow typing, scrolling and reversal alike.
        showHue(110, workMinHue, &shownMin);
        showHue(112, workMaxHue, &shownMax);
    });

    if (contours) *contours = savedContours;
    if (!ok) {
        // Resets the values tied to controls, the working hues among them, so it must come before
        // those are written back below. The ramp colour and the reversed flag are not bound and
        // need their own saved copies.
        tkRestoreBoundValues(n);
        r.rampColor = savedColor;
        rampReversed = savedReversed;
    }
    // Needed after Cancel as well, since the options still hold the full circle at this point.
    r.minHue = workMinHue;
    r.maxHue = workMaxHue;
    drSelectCanvas(0, -1);
    tkCloseWindow(n);
    if (ok) {
        // The contour drawing colour follows the ramp colour only under colour option 1.
        if (contourOptions.colorOption == 1) contourDrawColor = r.rampColor;
        tkRequestRedraw(0);
    } else {
        dpSelectColorRamp(paletteType);
    }
    return ok ? 1 : 0;
}

BYTE cnColorFringeOptionsDialog() {
    constexpr int n = kFringe;
    FringeOptions& f = fringeOptions;
    double maximum = 1.0, minimum = 0.0;
    // A true result means there is no range to show, and the fields then read "?".
    const bool none = fnGetActiveScalarRange(&maximum, &minimum, 2);
    // The limits are edited as copies and reach the options only on OK, while the check box is
    // bound to its option directly and is rolled back on Cancel.
    double workMin = f.minimum, workMax = f.maximum;
    tkFindWindow(n, 1, 1);
    showRange(n, none, minimum, maximum);
    tkBindReal(n, 13, &workMin, tkExponentDigits(workMin, 4));
    tkBindReal(n, 14, &workMax, tkExponentDigits(workMax, 4));
    tkBindCheck(n, 10, cniFlag(&f.specifiedRange));
    tkSetControlsEnabled(n, 11, 14, cniChecked(n, 10));

    auto handle = [&](int code) {
        if (code != 10) return;
        const bool on = cniChecked(n, 10);
        // Switching the range on overwrites both edits with the active data range; switching it
        // off only disables them.
        if (on) {
            workMin = minimum;
            workMax = maximum;
            showEdit(n, 13, workMin);
            showEdit(n, 14, workMax);
        }
        tkSetControlsEnabled(n, 11, 14, on);
    };
    bool ok;
    // Runs the dialog again until the range is valid or the user cancels. A minimum of 5 with a
    // maximum of 3 brings the message; equal limits pass, and an unchecked range is not tested.
    while ((ok = tkRunDialog(n, handle)) && f.specifiedRange && workMin > workMax)
        gnMessage(mkInformation, "The maximum value must be greater than or equal to the minimum value.");
    if (ok) {
        f.minimum = workMin;
        f.maximum = workMax;
    } else {
        tkRestoreBoundValues(n);
    }
    tkCloseWindow(n);
    return ok ? 1 : 0;
}

BYTE cnDataColorOptionsDialog() {
    constexpr int n = kFringe;
    const int module = currentModule;
    // In other modules d is null, so no edit or check box is bound and no options are changed.
    DataColorOptions* d = module == MODULE_2DSCAT ? &dataColor2D : module == MODULE_3DSCAT ? &dataColor3D : nullptr;
    double maximum = 1.0, minimum = 0.0;
    const bool none = fnGetActiveScatterRange(&maximum, &minimum, module);
    tkFindWindow(n, 1, 1);
    showRange(n, none, minimum, maximum);
    if (d) {
        // Unlike the fringe dialog, these edits and the seeding from the data range write straight
        // into the options, so Cancel depends on the bound values being restored.
        tkBindReal(n, 13, &d->minimum, tkExponentDigits(d->minimum, 4));
        tkBindReal(n, 14, &d->maximum, tkExponentDigits(d->maximum, 4));
        tkBindCheck(n, 10, cniFlag(&d->specifiedRange));
    }
    tkSetControlsEnabled(n, 13, 14, d && d->specifiedRange);
    tkSetWindowTitle(n, "Scatter Data Color Options", 7);
    tkSetLabel(n, 10, "Data color specified range");

    const bool ok = tkRunDialog(n, [&](int code) {
        if (code != 10) return;
        const bool on = cniChecked(n, 10);
        if (on && d) {
            d->minimum = minimum;
            d->maximum = maximum;
            showEdit(n, 13, d->minimum);
            showEdit(n, 14, d->maximum);
        }
        tkSetControlsEnabled(n, 13, 14, on);
    });
    if (ok)
        tkRequestRedraw(0);
    else
        tkRestoreBoundValues(n);
    // The fringe dialog does not set its own title or label, so the shared window gets its usual
    // texts back before closing.
    tkSetWindowTitle(n, "Color Fringe Options", 7);
    tkSetLabel(n, 10, "Color fringe specified range");
    tkCloseWindow(n);
    return ok ? 1 : 0;
}
