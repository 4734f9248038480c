/*
 * Runs the dialog that sets the boundary-condition symbols, their legend and the array used for
 * layer contours. The controls are bound to mfDisplay and the pickers change its styles directly,
 * so samples and arrows are refreshed from the live settings. A copy taken at the start brings
 * everything back on Cancel, while OK asks for a redraw and, where needed, invalidates the layer
 * contours.
 */
#include "ui/models/modflow/display/display_options_dialog.h"

#include <algorithm>
#include <cstdint>

#include "data/grid/grid_display_options.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kModflowDisplayOptionsDialog = 143;
constexpr int kBarrierSample = 15;
constexpr int kContourGroup = 34;
constexpr int kFirstContourRadio = 36;
constexpr int kRechargeRadio = 44;
constexpr int kPeriodField = 45;
constexpr int kPreviousPeriod = 46;
constexpr int kNextPeriod = 47;
constexpr int kPeriodLabel = 48;
constexpr int kLegendCheck = 49;
constexpr int kRecharge = 8;

// Each symbol kind: its sample canvas and its check box.
struct SymbolRow {
    int sample;
    int check;
    // A pointer to member keeps the table constant: a row names which style is meant, and the
    // object is supplied where it is used.
    DisplayStyle BCDisplaySettings::*style;
};
constexpr SymbolRow kSymbolRows[] = {
    {7, 17, &BCDisplaySettings::wells},          {8, 18, &BCDisplaySettings::drains},
    {9, 19, &BCDisplaySettings::rivers},         {10, 20, &BCDisplaySettings::streams},
    {13, 24, &BCDisplaySettings::generalHeads},  {32, 31, &BCDisplaySettings::constantHeads},
    {50, 51, &BCDisplaySettings::transientHeads}, {53, 52, &BCDisplaySettings::dryCells},
};

// Null means the control is not a symbol sample, which lets the event handler go on to its other
// cases.
const SymbolRow* rowOfSample(int control) {
    for (const SymbolRow& r : kSymbolRows)
        if (r.sample == control) return &r;
    return nullptr;
}

// Never below 1, so that the range 1 to periodCount() remains valid for std::clamp even when there
// are no periods.
int periodCount() { return std::max(1, mfGetNumSP()); }

void drawSamples() {
    int window = 0, control = -1;
    // Drawing the samples may change the current canvas, so it is remembered here and selected
    // again at the end.
    drGetCurrentCanvas(&window, &control);
    for (const SymbolRow& r : kSymbolRows) apDrawSymbolSample(kModflowDisplayOptionsDialog, r.sample, &(mfDisplay.*r.style));
    apDrawLineSample(kModflowDisplayOptionsDialog, kBarrierSample, &mfDisplay.barrier);
    drSelectCanvas(window, control);
}

// The arrows follow the period: greyed at either end and with a single
// period.
void enableArrows() {
    // With 3 periods, period 1 enables only the next arrow, period 2 both and period 3 only the
    // previous one.
    const int p = mfDisplay.layerContourPeriod, last = periodCount();
    tkSetControlEnabled(kModflowDisplayOptionsDialog, kPreviousPeriod, last >= 2 && p > 1);
    tkSetControlEnabled(kModflowDisplayOptionsDialog, kNextPeriod, last >= 2 && p < last);
}

// The stress period matters only for recharge.
void enablePeriodControls() {
    if (mfDisplay.layerContourArray == kRecharge) {
        tkEnableControl(kModflowDisplayOptionsDialog, kPeriodField);
        tkEnableControl(kModflowDisplayOptionsDialog, kPeriodLabel);
        tkSetFocusEdit(kModflowDisplayOptionsDialog, kPeriodField);
        enableArrows();
    } else {
        for (int id : {kPeriodField, kPeriodLabel, kPreviousPeriod, kNextPeriod}) tkDisableControl(kModflowDisplayOptionsDialog, id);
    }
}

void stepPeriod(int delta) {
    std::int32_t& p = mfDisplay.layerContourPeriod;
    // Reads the field first, so a number just typed is the starting point. With 5 periods, typing
    // 4 and pressing next gives 5, and pressing it again stays at 5.
    tkGetLong(kModflowDisplayOptionsDialog, kPeriodField, &p);
    p = std::clamp(p + delta, 1, periodCount());
    tkSetLong(kModflowDisplayOptionsDialog, kPeriodField, p);
    enableArrows();
    tkSetFocusEdit(kModflowDisplayOptionsDialog, kPeriodField);
}

void pickerPosition(int control, int* x, int* y) {
    *x = 0;
    *y = 0;
    drGetWindowScreenPosition(x, y, kModflowDisplayOptionsDialog, control);
}

}  // namespace

void mfDisplayOptionsDialog() {
    BCDisplaySettings& o = mfDisplay;
    // The pickers change the styles in place; Cancel puts every one back.
    BCDisplaySettings saved = o;
    tkFindWindow(kModflowDisplayOptionsDialog, 1, 1);
    // The check boxes are bound through byte pointers, so the display flags must stay one byte
    // wide.
    for (const SymbolRow& r : kSymbolRows)
        tkBindCheck(kModflowDisplayOptionsDialog, r.check, reinterpret_cast<std::int8_t*>(&(o.*r.style).display));
    tkBindCheck(kModflowDisplayOptionsDialog, 25, reinterpret_cast<std::int8_t*>(&o.barrier.display));
    tkBindCheck(kModflowDisplayOptionsDialog, kLegendCheck, reinterpret_cast<std::int8_t*>(&o.showSymbolLegend));
    tkBindSelection(kModflowDisplayOptionsDialog, kContourGroup, &o.layerContourArray);
    // The stored period may exceed the present count: 12 becomes 5 in a model with 5 periods. This
    // precedes the binding, so the field starts within its limits.
    o.layerContourPeriod = std::clamp(o.layerContourPeriod, 1, periodCount());
    tkBindLong(kModflowDisplayOptionsDialog, kPeriodField, &o.layerContourPeriod);
    tkSetLongLimits(kModflowDisplayOptionsDialog, kPeriodField, 1, periodCount());
    tkSetIconBitmap(kModflowDisplayOptionsDialog, kPreviousPeriod, 105, 0, 0, 0);
    tkSetIconBitmap(kModflowDisplayOptionsDialog, kNextPeriod, 106, 0, 0, 0);
    enablePeriodControls();
    const bool ok = tkRunDialog(kModflowDisplayOptionsDialog, [&](int code) {
        if (const SymbolRow* r = rowOfSample(code)) {
            if (apSymbolPickerDialog(&(o.*r->style), backgroundColor)) drawSamples();
            return;
        }
        if (code >= kFirstContourRadio && code <= kRechargeRadio) {
            // The radio controls 36 to 44 become the array codes 0 to 8. Control 44 gives 8, which
            // is kRecharge, and so turns the period controls on.
            o.layerContourArray = code - kFirstContourRadio;
            enablePeriodControls();
            return;
        }
        switch (code) {
            case EV_DIALOG_REDRAW: drawSamples(); break;
            case kBarrierSample: {
                int x = 0, y = 0;
                pickerPosition(code, &x, &y);
                apLineAttributesDialog(x, y, &o.barrier);
                drawSamples();
                break;
            }
            case kPreviousPeriod: stepPeriod(-1); break;
            case kNextPeriod: stepPeriod(+1); break;
            default: break;
        }
    });
    if (ok) {
        tkRequestRedraw(0);
        drSelectCanvas(0, -1);
        const int option = grid3DDisplay.layerContouringOption;
        // The array or period may have changed, so layer contours made with the old choice must
        // not be reused.
        if (option >= 1 && option <= 3) layerContoursValid = 0;
    } else {
        // The copy is assigned after the bound values are restored, so it has the last word and
        // also covers the styles changed by the pickers, which are not bound to any control.
        tkRestoreBoundValues(kModflowDisplayOptionsDialog);
        o = saved;
        drSelectCanvas(0, -1);
    }
    tkCloseWindow(kModflowDisplayOptionsDialog);
}
