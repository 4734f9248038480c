// The Data Set Info dialog: a data set's name, time range and the
// statistics of its active step, and the editor of its activity flags.
#include <cstdio>
#include <cstring>
#include <string>

#include "datasets/dataset.h"
#include "datasets/dataset_info.h"
#include "datasets/dataset_objects.h"
#include "datasets/inactive_values.h"
#include "grid/grid.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 190;
constexpr int kDigits = 5;

// The comparison is exact, so "Elevation" with a capital is not reserved.
bool fniReservedName(const char* name) { return std::strcmp(name, "default") == 0 || std::strcmp(name, "elevation") == 0; }

void fniShowNumber(int id, double value) {
    // The sign of the digit count selects the form: negative asks for exponent notation.
    tkSetReal(kDialog, id, value, fniShowInExponentForm(value, kDigits) ? -kDigits : kDigits);
}

// Objects whose scalar data sets carry activity flags of their own.
bool fniHasFlagEditor() {
    return ModuleCode == 8 || ModuleCode == 11 || (ModuleCode == 10 && gd3DGrid.type == 1);
}

// Fills the statistics controls, both on opening and again after the flags were edited. When the
// statistics cannot be computed it returns false before touching any control, and the dialog then
// closes.
bool fniShowStatistics(DataSet* d, int kind, int valueCount, int cellCount) {
    FnDataSetStatistics s;
    if (!fniComputeDataSetStatistics(d, kind, valueCount, cellCount, &s)) return false;
    fniShowNumber(120, s.currentTime);
    fniShowNumber(160, s.minimum);
    fniShowNumber(170, s.maximum);
    fniShowNumber(180, s.maximum - s.minimum);
    // Without active values there is nothing to average.
    if (s.activeCount > 0) {
        fniShowNumber(190, s.mean);
        fniShowNumber(200, s.deviation);
    } else {
        // Blanked rather than skipped, because an earlier pass may have left a mean and deviation
        // here that no longer apply.
        tkSetLabel(kDialog, 190, "");
        tkSetLabel(kDialog, 200, "");
    }
    fniShowNumber(210, s.dataSetMinimum);
    fniShowNumber(220, s.dataSetMaximum);
    // Control 3 opens the flag editor, so it is enabled only for scalar data sets of objects that
    // have flags to edit.
    if (kind != 2000 && fniHasFlagEditor()) {
        tkEnableControl(kDialog, 3);
        tkEnableControl(kDialog, 24);
        fnInactiveFlagsExist = s.flagsExist ? 1 : 0;
        tkSetLabel(kDialog, 24, s.flagsExist ? "Inactive flags exist" : "Inactive flags do not exist");
    } else {
        tkDisableControl(kDialog, 3);
        tkDisableControl(kDialog, 24);
    }
    return true;
}

}  // namespace

// True only when the user confirms with Enter, which is also the only point where the name is
// stored. Cancelling does not undo edits already made in the flag editor.
bool fniDataSetInfoDialog(DataSet* d, int kind, int valueCount, int cellCount) {
    if (!d) {
        tkBeep();
        return false;
    }
    tkSetWindowTitle(kDialog, kind == 2000 ? "Vector Data Set Info" : "Scalar Data Set Info", 7);
    char name[256] = {};
    std::snprintf(name, sizeof name, "%s", d->name.c_str());
    // Decided once, on opening. A reserved name appears as a plain label in place of the edit
    // field, so it cannot be changed here.
    const bool reserved = fniReservedName(name);
    if (reserved) {
        tkHideControl(kDialog, 80);
        tkShowControl(kDialog, 228);
        tkSetLabel(kDialog, 228, name);
    } else {
        tkShowControl(kDialog, 80);
        tkHideControl(kDialog, 228);
        tkBindString(kDialog, 80, name, sizeof name);
    }
    tkSetLong(kDialog, 110, d->numTimeSteps);
    const DataSetTimeStep* last = d->timeSteps;
    while (last && last->next) last = last->next;
    // Shows the times of the first and last steps in list order, without searching for the
    // smallest and largest; a data set without steps shows 0 for both.
    fniShowNumber(130, d->timeSteps ? d->timeSteps->time : 0.0);
    fniShowNumber(140, last ? last->time : 0.0);
    if (!fniShowStatistics(d, kind, valueCount, cellCount)) {
        tkCloseWindow(kDialog);
        return false;
    }
    tkSetLong(kDialog, 150, valueCount);

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == 3) {
            fniEditInactiveFlagsDialog();
            // The flags editor replaces the object's active data set.
            const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
            // From here on the statistics and any new name apply to the replacement, so the
            // pointer the caller passed in may no longer be the data set being edited.
            if (object.exists() && object.scalars->active) d = object.scalars->active;
            if (!fniShowStatistics(d, kind, valueCount, cellCount)) break;
            continue;
        }
        if (code != EV_ENTER) continue;
        if (!reserved) {
            tkGetString(kDialog, 80, name, sizeof name);
            // Refusing the name keeps the dialog open with the data set unchanged, so the user can
            // type another or cancel.
            if (fniReservedName(name)) {
                gnMessage(mkWarning, gnFormatText("The name \"%s\" is reserved by ZUV for internal use.  Please choose "
                                                  "another name.",
                                                  name)
                                         .c_str());
                continue;
            }
            d->name = name;
        }
        ok = true;
        break;
    }
    tkCloseWindow(kDialog);
    return ok;
}
