// The Plot Options dialog: every chart's frame edited in one place, the
// controls of one side and one axis at a time.
#include <climits>
#include <cstdint>

#include "platform/window/window.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

// Side being edited, stored in the row order of the table in plBindAxisControls: 0 top, 1 bottom,
// 2 left, 3 right. As a global it outlives the dialog, so the next opening starts on the side last
// chosen.
std::int32_t plOptionsSide = 2;
// 0 edits the x axis and 1 the y axis; kept between openings like the side.
std::int32_t plOptionsAxis = 0;

namespace {

constexpr int kPlotPlotOptionsDialog = 150;
constexpr int kDigits = 6;

// Gives the address of the frame's own byte, retyped for tkBindCheck, so no copy has to be written
// back later.
std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// Pointer position in screen coordinates, used to place the attribute dialogs. The point starts
// zeroed, so a failed call still yields defined numbers.
void pliCursor(int* x, int* y) {
    POINT p{};
    GetCursorPos(&p);
    *x = p.x;
    *y = p.y;
}

}  // namespace

void plDrawOptionSamples(const PlotFrame* frame, int axis) {
    const bool x = axis == 0;
    apDrawLineSample(kPlotPlotOptionsDialog, 58, &frame->frameStyle);
    apDrawTextSample(kPlotPlotOptionsDialog, 60, &frame->numberStyle, "123");
    apDrawTextSample(kPlotPlotOptionsDialog, 51, &frame->title1Style, "ABC");
    apDrawTextSample(kPlotPlotOptionsDialog, 54, &frame->title2Style, "ABC");
    apDrawTextSample(kPlotPlotOptionsDialog, 14, x ? &frame->xTitleStyle : &frame->yTitleStyle, "ABC");
    // A colour of -1 means no background, so there is nothing to fill the sample with.
    if (frame->backgroundColour != -1) gnFillCanvas(kPlotPlotOptionsDialog, 56, frame->backgroundColour);
    apDrawLineSample(kPlotPlotOptionsDialog, 11, x ? &frame->xGridStyle : &frame->yGridStyle);
}

// Points one set of controls at the fields of the chosen axis and side. It has to run again
// whenever the side, axis, scale mode or log flag changes, because both the bound addresses and
// the enabled state depend on them.
void plBindAxisControls(PlotFrame* frame, int side, int axis) {
    PlotFrame& f = *frame;
    const bool x = axis == 0;
    tkBindCheck(kPlotPlotOptionsDialog, 12, flag(x ? &f.xGridStyle.display : &f.yGridStyle.display));
    // One size serves both titles: plCopyPlotFrame's text helper accepts only char[80] arrays, and
    // it takes both.
    tkBindString(kPlotPlotOptionsDialog, 15, x ? f.xTitle : f.yTitle, sizeof f.xTitle);
    tkBindSelection(kPlotPlotOptionsDialog, 16, x ? &f.xScaleMode : &f.yScaleMode);
    tkBindReal(kPlotPlotOptionsDialog, 20, x ? &f.xAxisMin : &f.yAxisMin, kDigits);
    tkBindReal(kPlotPlotOptionsDialog, 22, x ? &f.xAxisMax : &f.yAxisMax, kDigits);
    tkBindReal(kPlotPlotOptionsDialog, 24, x ? &f.xTickInterval : &f.yTickInterval, kDigits);
    tkSetLongLimits(kPlotPlotOptionsDialog, 26, 1, INT32_MAX);
    tkBindLong(kPlotPlotOptionsDialog, 26, x ? &f.xLabelEvery : &f.yLabelEvery);
    tkSetLongLimits(kPlotPlotOptionsDialog, 28, 1, INT32_MAX);
    tkBindLong(kPlotPlotOptionsDialog, 28, x ? &f.xGridEvery : &f.yGridEvery);
    tkBindCheck(kPlotPlotOptionsDialog, 19, flag(x ? &f.xLog : &f.yLog));

    // Scale mode 0 is the manual one; in the other modes the log check, limits, tick interval and
    // spacing controls are disabled.
    const bool manual = (x ? f.xScaleMode : f.yScaleMode) == 0;
    tkSetControlsEnabled(kPlotPlotOptionsDialog, 19, 29, manual);
    // A logarithmic axis takes no tick interval from the user. This must follow the range call
    // above, which would otherwise enable control 24 again.
    if (manual && (x ? f.xLog : f.yLog)) tkDisableControls(kPlotPlotOptionsDialog, 24, 25);

    BYTE* sides[4][3] = {{&f.topAxis, &f.topTicks, &f.topNumbers},
                         {&f.bottomAxis, &f.bottomTicks, &f.bottomNumbers},
                         {&f.leftAxis, &f.leftTicks, &f.leftNumbers},
                         {&f.rightAxis, &f.rightTicks, &f.rightNumbers}};
    // An index outside the table falls back to the left side instead of reading past its rows.
    const int s = side >= 0 && side <= 3 ? side : 2;
    tkBindCheck(kPlotPlotOptionsDialog, 5, flag(sides[s][0]));
    tkBindCheck(kPlotPlotOptionsDialog, 6, flag(sides[s][1]));
    tkBindCheck(kPlotPlotOptionsDialog, 10, flag(sides[s][2]));

    if (f.backgroundColour == -1) tkDisableControls(kPlotPlotOptionsDialog, 56, 57);
    plDrawOptionSamples(frame, axis);
}

// Edits the caller's frame directly while the dialog runs and undoes the edits from a copy if it
// is cancelled. Returns 1 when accepted, 0 when cancelled or when there is no frame.
int plPlotOptionsDialog(PlotFrame* frame) {
    if (!frame) return 0;
    PlotFrame kept;
    plCopyPlotFrame(&kept, frame);
    int canvasWindow = 0, canvasControl = -1;
    drGetCurrentCanvas(&canvasWindow, &canvasControl);
    // Comes after the copy is taken, so cancelling brings mode 2 back, while accepting leaves the
    // frame at mode 1.
    if (frame->yScaleMode == 2) frame->yScaleMode = 1;
    if (plOptionsSide < 0 || plOptionsSide > 3) plOptionsSide = 2;
    if (plOptionsAxis < 0 || plOptionsAxis > 1) plOptionsAxis = 0;

    tkFindWindow(kPlotPlotOptionsDialog, 1, 1);
    tkBindString(kPlotPlotOptionsDialog, 52, frame->title1, sizeof frame->title1);
    tkBindString(kPlotPlotOptionsDialog, 55, frame->title2, sizeof frame->title2);
    tkBindSelection(kPlotPlotOptionsDialog, 111, &plOptionsSide);
    tkBindSelection(kPlotPlotOptionsDialog, 117, &plOptionsAxis);
    tkBindLong(kPlotPlotOptionsDialog, 62, &frame->tickSize);
    plBindAxisControls(frame, plOptionsSide, plOptionsAxis);

    // Control codes fall into three groups: those that rebind, those that open an attribute dialog
    // and then redraw the samples, and the rest, which need neither.
    const bool ok = tkRunDialog(kPlotPlotOptionsDialog, [frame](int code) {
        // Read again for every event, since the axis selection may have changed since the last
        // one.
        const bool x = plOptionsAxis == 0;
        int sx = 0, sy = 0;
        switch (code) {
            case EV_DIALOG_REDRAW:
            case 6:
            case 17:
            case 18:
            case 19:
            case 112:
            case 113:
            case 114:
            case 115:
            case 118:
            // Returns instead of breaking because plBindAxisControls already ends by drawing the
            // samples.
            case 119: plBindAxisControls(frame, plOptionsSide, plOptionsAxis); return;
            case 11:
                pliCursor(&sx, &sy);
                apLineAttributesDialog(sx, sy, x ? &frame->xGridStyle : &frame->yGridStyle);
                break;
            case 14:
                pliCursor(&sx, &sy);
                apTextAttributesDialog(sx, sy, x ? &frame->xTitleStyle : &frame->yTitleStyle);
                break;
            case 51:
            case 54:
            case 60:
                pliCursor(&sx, &sy);
                apTextAttributesDialog(sx, sy, code == 51   ? &frame->title1Style
                                               : code == 54 ? &frame->title2Style
                                                            : &frame->numberStyle);
                break;
            case 56: {
                pliCursor(&sx, &sy);
                // Starts as the present colour, so a picker that stores nothing leaves the
                // background unchanged.
                int chosen = frame->backgroundColour;
                apColorPatternDialog(1, sx, sy, frame->backgroundColour, &chosen);
                frame->backgroundColour = chosen;
                break;
            }
            case 58:
                pliCursor(&sx, &sy);
                apLineAttributesDialog(sx, sy, &frame->frameStyle);
                break;
            default: return;
        }
        plDrawOptionSamples(frame, plOptionsAxis);
    });
    // Restores the fields that plCopyPlotFrame lists; a field missing there would keep its edited
    // value after a cancel.
    if (!ok) plCopyPlotFrame(frame, &kept);
    tkCloseWindow(kPlotPlotOptionsDialog);
    // Selects the canvas that was current on entry, so the caller can go on drawing where it was.
    drSelectCanvas(canvasWindow, canvasControl);
    return ok ? 1 : 0;
}
