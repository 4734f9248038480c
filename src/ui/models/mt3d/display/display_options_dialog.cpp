/*
 * Edits mtDisplay in place: most controls are bound to its fields, and the symbol pickers change
 * its two styles directly. The chosen contour value steers the rest of the window, because it
 * decides which stress-period field is live and which species the combo lists. Events reach one
 * handler in mtMt3dDisplayOptionsDialog, which passes the period arrows to stepPeriod and the
 * samples to the pickers. OK applies the side effects on cell activity and layer contours, while
 * Cancel restores the bound values and the saved styles.
 */
#include "ui/models/mt3d/display/display_options_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/species.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kMt3dDisplayOptionsDialog = kMtDisplayOptionsDialog;
enum : int {
    kRechargeDown = 3,
    kRechargeUp = 4,
    kEtDown = 5,
    kEtUp = 6,
    kPointSample = 8,
    kRechargeEdit = 9,
    kEtEdit = 10,
    kPointShown = 12,
    kLegend = 13,
    kRechargeLabel = 15,
    kEtLabel = 16,
    kContourGroup = 21,
    kFirstContourRadio = 22,
    kLastContourRadio = 28,
    kActivityGroup = 29,
    kConstantShown = 32,
    kConstantSample = 33,
    kSpeciesCombo = 34,
};

// Contour values that read a stress period or a species.
constexpr int kStartingConcentration = 0;
constexpr int kRecharge = 5;
constexpr int kEvapotranspiration = 6;

// One stress-period field with its arrows and label.
struct PeriodRow {
    // The pointer to member lets the same functions serve both rows, each working on its own field
    // of mtDisplay.
    int value;  // the contour value it serves
    int edit, down, up, label;
    std::int32_t TransportDisplayOptions::*period;
};
// The event handler picks rows by index, 0 for recharge and 1 for evapotranspiration, so this
// order has to stay.
constexpr PeriodRow kPeriodRows[] = {
    {kRecharge, kRechargeEdit, kRechargeDown, kRechargeUp, kRechargeLabel, &TransportDisplayOptions::rechargeStressPeriod},
    {kEvapotranspiration, kEtEdit, kEtDown, kEtUp, kEtLabel, &TransportDisplayOptions::etStressPeriod},
};

// The toolkit wants a signed byte where the options hold a BYTE. The cast keeps the address, so a
// bound box writes directly into the option.
std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// Never below 1, even with no stress period, because std::clamp needs an upper bound that is not
// less than its lower bound of 1.
int periodCount() { return std::max(1, mfGetNumSP()); }

void drawSamples() {
    // The current canvas is noted and selected again at the end, so drawing the samples does not
    // redirect whatever the caller draws next.
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    apDrawSymbolSample(kMt3dDisplayOptionsDialog, kPointSample, &mtDisplay.pointSourcesSinks);
    apDrawSymbolSample(kMt3dDisplayOptionsDialog, kConstantSample, &mtDisplay.constantConcentration);
    drSelectCanvas(window, control);
}

// Greyed at either end, both with a single period.
void enableArrows(const PeriodRow& row) {
    const int p = mtDisplay.*row.period, last = periodCount();
    tkSetControlEnabled(kMt3dDisplayOptionsDialog, row.down, last >= 2 && p > 1);
    tkSetControlEnabled(kMt3dDisplayOptionsDialog, row.up, last >= 2 && p < last);
}

// Only the field of the chosen contour value is live, and it has the focus.
void enablePeriodControls(int value) {
    for (const PeriodRow& row : kPeriodRows) {
        // For the values 0 to 4 neither row matches, and the controls of both go grey.
        if (row.value == value) {
            tkEnableControl(kMt3dDisplayOptionsDialog, row.edit);
            tkEnableControl(kMt3dDisplayOptionsDialog, row.label);
            tkSetFocusEdit(kMt3dDisplayOptionsDialog, row.edit);
            enableArrows(row);
        } else {
            for (int id : {row.edit, row.down, row.up, row.label}) tkDisableControl(kMt3dDisplayOptionsDialog, id);
        }
    }
}

bool readsSpecies(int value) {
    return value == kStartingConcentration || value == kRecharge || value == kEvapotranspiration;
}

// The combo lists all species for starting concentrations and the mobile
// ones for the source/sink concentrations; greyed for the other values.
void fillSpecies(int value) {
    // The list is filled even when the value reads no species; the combo is then only greyed. An
    // empty list keeps it disabled whatever the value.
    const bool any = mtiFillSpeciesCombo(kMt3dDisplayOptionsDialog, kSpeciesCombo, value == kStartingConcentration);
    tkSetControlEnabled(kMt3dDisplayOptionsDialog, kSpeciesCombo, any && readsSpecies(value));
}

void stepPeriod(const PeriodRow& row, int delta) {
    std::int32_t& p = mtDisplay.*row.period;
    // The edit is read first, so that a step starts from the number on show, including one just
    // typed.
    tkGetLong(kMt3dDisplayOptionsDialog, row.edit, &p);
    // At period 3 of 3 a step up gives 4, which is cut back to 3; at period 1 a step down gives 0
    // and returns to 1.
    p = std::clamp(p + delta, 1, periodCount());
    tkSetLong(kMt3dDisplayOptionsDialog, row.edit, p);
    enableArrows(row);
    tkSetFocusEdit(kMt3dDisplayOptionsDialog, row.edit);
}

}  // namespace

bool mtiFillSpeciesCombo(int window, int control, bool allSpecies) {
    mtCountMobileSpecies();
    std::vector<std::string> names;
    if (mtSpecies && mtSpecies->head) {
        // Running out of memory here ends like an empty list: after the message the names are
        // cleared and the branch below disables the control.
        try {
            names = mtSpeciesListNames(window, allSpecies);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mtiFillSpeciesCombo");
            names.clear();
        }
    }
    if (names.empty()) {
        tkDisableControl(window, control);
        return false;
    }
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[names.size()][255]);
    if (!rows) {
        gnOutOfMemory("mtiFillSpeciesCombo");
        tkDisableControl(window, control);
        return false;
    }
    // A row holds 254 characters and the terminator; snprintf cuts a longer name there.
    for (std::size_t n = 0; n < names.size(); ++n) std::snprintf(rows[n], 255, "%s", names[n].c_str());
    tkFillComboBox(window, control, static_cast<int>(names.size()), rows.get(), 1);
    return true;
}

void mtMt3dDisplayOptionsDialog() {
    // A reference and not a copy, so changes count at once, and Cancel has to undo them actively.
    TransportDisplayOptions& o = mtDisplay;
    // The pickers change the styles in place; Cancel puts them back.
    const DisplayStyle savedPoint = o.pointSourcesSinks, savedConstant = o.constantConcentration;
    const int count = periodCount();
    tkFindWindow(kMt3dDisplayOptionsDialog, 1, 1);
    tkSetIconBitmap(kMt3dDisplayOptionsDialog, kRechargeDown, 105, 0, 0, 0);
    tkSetIconBitmap(kMt3dDisplayOptionsDialog, kEtDown, 105, 0, 0, 0);
    tkSetIconBitmap(kMt3dDisplayOptionsDialog, kRechargeUp, 106, 0, 0, 0);
    tkSetIconBitmap(kMt3dDisplayOptionsDialog, kEtUp, 106, 0, 0, 0);
    for (const PeriodRow& row : kPeriodRows) {
        // A period beyond the current list shows the last one.
        o.*row.period = std::clamp(o.*row.period, 1, count);
        tkBindLong(kMt3dDisplayOptionsDialog, row.edit, &(o.*row.period));
        tkSetLongLimits(kMt3dDisplayOptionsDialog, row.edit, 1, count);
    }
    // Keeps the value within the seven radio buttons, whose ids run from 22 to 28.
    o.layerContourValue = std::clamp(o.layerContourValue, 0, 6);
    tkBindSelection(kMt3dDisplayOptionsDialog, kContourGroup, &o.layerContourValue);
    tkBindSelection(kMt3dDisplayOptionsDialog, kActivityGroup, &o.activeInactiveUsingIcbund);
    tkBindCheck(kMt3dDisplayOptionsDialog, kPointShown, flag(&o.pointSourcesSinks.display));
    tkBindCheck(kMt3dDisplayOptionsDialog, kConstantShown, flag(&o.constantConcentration.display));
    tkBindCheck(kMt3dDisplayOptionsDialog, kLegend, flag(&o.displaySymbolLegend));
    // Which array decides the cells' activity is a choice only while both
    // models exist.
    const bool activityChoice = modflowPresent && mtBasic;
    tkSetControlEnabled(kMt3dDisplayOptionsDialog, kActivityGroup, activityChoice);
    // Remembered so that OK touches the cells only when the choice has really changed.
    const std::int32_t activityBefore = o.activeInactiveUsingIcbund;
    int value = o.layerContourValue;
    fillSpecies(value);
    // Has to follow the same rule as fillSpecies, since currentSpecies is a row of the list the
    // combo holds: all species for starting concentrations, otherwise the mobile ones.
    const int speciesShown = value == kStartingConcentration ? (mtSpecies ? mtSpecies->count : 0)
                                                             : mtCountMobileSpecies();
    // Rows count from 0, so with two species listed a stored 2 is out of range and becomes 0. This
    // is settled before the combo is bound to the field.
    if (o.currentSpecies < 0 || o.currentSpecies >= speciesShown) o.currentSpecies = 0;
    tkBindSelection(kMt3dDisplayOptionsDialog, kSpeciesCombo, &o.currentSpecies);
    enablePeriodControls(value);
    const bool ok = tkRunDialog(kMt3dDisplayOptionsDialog, [&](int code) {
        if (code >= kFirstContourRadio && code <= kLastContourRadio) {
            // The radio ids are consecutive, so the distance from the first is the contour value:
            // 27 gives 5, recharge.
            value = code - kFirstContourRadio;
            o.layerContourValue = value;
            if (readsSpecies(value)) {
                // The new value may list other species than the last one, so an old row number
                // could mean a different species or none. The choice returns to the first row.
                o.currentSpecies = 0;
                fillSpecies(value);
                tkSetSelection(kMt3dDisplayOptionsDialog, kSpeciesCombo, 0);
            } else {
                // The rows and currentSpecies stay as they are; the control is only greyed.
                tkDisableControl(kMt3dDisplayOptionsDialog, kSpeciesCombo);
            }
            enablePeriodControls(value);
            return;
        }
        switch (code) {
            case EV_DIALOG_REDRAW: drawSamples(); break;
            case kPointSample:
                // The sample is redrawn only when the picker reports a change.
                if (apSymbolPickerDialog(&o.pointSourcesSinks, backgroundColor)) drawSamples();
                break;
            case kConstantSample:
                if (apSymbolPickerDialog(&o.constantConcentration, backgroundColor)) drawSamples();
                break;
            case kRechargeDown: stepPeriod(kPeriodRows[0], -1); break;
            case kRechargeUp: stepPeriod(kPeriodRows[0], +1); break;
            case kEtDown: stepPeriod(kPeriodRows[1], -1); break;
            case kEtUp: stepPeriod(kPeriodRows[1], +1); break;
            default: break;
        }
    });
    if (ok) {
        if (activityChoice && o.activeInactiveUsingIcbund != activityBefore)
            mtSetCellActivity(o.activeInactiveUsingIcbund != 0);
        // The layer contours show another value now.
        const int option = grid3DDisplay.layerContouringOption;
        // The contours are marked out of date only under options 1 to 3; with another option the
        // flag is left alone.
        if (option >= 1 && option <= 3) layerContoursValid = 0;
        tkRequestRedraw(0);
    } else {
        // Runs while the window is still open, because the bindings belong to it. Of the two
        // styles only the display flags are bound, so the rest comes back from the saved copies.
        tkRestoreBoundValues(kMt3dDisplayOptionsDialog);
        o.pointSourcesSinks = savedPoint;
        o.constantConcentration = savedConstant;
    }
    // Selects window 0 before the dialog closes, so that no canvas of the closed window stays
    // selected.
    drSelectCanvas(0, -1);
    tkCloseWindow(kMt3dDisplayOptionsDialog);
}
