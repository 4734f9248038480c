// The Data Set Info dialog: a data set's name, time range and the
// statistics of its active step, and the editor of its activity flags.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "data/datasets/dataset_objects.h"
#include "ui/datasets/histogram.h"
#include "data/datasets/inactive_values.h"
#include "ui/datasets/inactive_flags_dialog.h"
#include "data/grid/grid.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kDatasetInfoDialog = 190;
// fniShowNumber passes this count negated when a value is to appear in exponent form.
constexpr int kDigits = 5;

// The histogram's controls.
constexpr int kHistogram = 50;
constexpr int kIntervalsButton = 5;
constexpr int kModeGroup = 63;
constexpr int kAutomaticButton = 64;
constexpr int kSpecifiedButton = 65;
constexpr int kNormalise = 70;
constexpr int kOutlineCheck = 71;
constexpr int kFillCheck = 72;
constexpr int kOutlineSample = 90;
constexpr int kColourSample = 91;
constexpr int kPatternSample = 92;
constexpr int kCountEdit = 221;
constexpr int kCountLabel = 226;

// The match is exact and case-sensitive: "default" is reserved, "Default" is not.
bool fniReservedName(const char* name) { return std::strcmp(name, "default") == 0 || std::strcmp(name, "elevation") == 0; }

void fniShowNumber(int id, double value) {
    tkSetReal(kDatasetInfoDialog, id, value, fniShowInExponentForm(value, kDigits) ? -kDigits : kDigits);
}

// Objects whose scalar data sets carry activity flags of their own.
bool fniHasFlagEditor() {
    return ModuleCode == 8 || ModuleCode == 11 || (ModuleCode == 10 && gd3DGrid.type == 1);
}

// Computes everything before it touches a control, so a false return leaves the dialog's numbers
// as they were; the callers then end the dialog. It runs at opening and again after the flags
// editor.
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
        tkSetLabel(kDatasetInfoDialog, 190, "");
        tkSetLabel(kDatasetInfoDialog, 200, "");
    }
    fniShowNumber(210, s.dataSetMinimum);
    fniShowNumber(220, s.dataSetMaximum);
    // Vector data sets never get the flags editor, whatever the module. The global
    // fnInactiveFlagsExist is written only on this branch.
    if (kind != 2000 && fniHasFlagEditor()) {
        tkEnableControl(kDatasetInfoDialog, 3);
        tkEnableControl(kDatasetInfoDialog, 24);
        fnInactiveFlagsExist = s.flagsExist ? 1 : 0;
        tkSetLabel(kDatasetInfoDialog, 24, s.flagsExist ? "Inactive flags exist" : "Inactive flags do not exist");
    } else {
        tkDisableControl(kDatasetInfoDialog, 3);
        tkDisableControl(kDatasetInfoDialog, 24);
    }
    return true;
}

// What the Info dialog needs to draw the histogram again.
struct HistogramSource {
    // Has to be pointed at the new data set when the flags editor replaces the old one.
    const DataSet* dataSet;
    int kind, valueCount, cellCount;
};

// Interval button and count field exclude each other: specified mode enables the button and
// disables the count with its label, automatic mode does the reverse. The samples follow their own
// check boxes.
void fniEnableHistogramControls() {
    const FnHistogramSettings& h = fnHistogramSettings;
    const bool specified = h.mode == 1;
    (specified ? tkEnableControl : tkDisableControl)(kDatasetInfoDialog, kIntervalsButton);
    (specified ? tkDisableControl : tkEnableControl)(kDatasetInfoDialog, kCountEdit);
    (specified ? tkDisableControl : tkEnableControl)(kDatasetInfoDialog, kCountLabel);
    (h.outline.display ? tkEnableControl : tkDisableControl)(kDatasetInfoDialog, kOutlineSample);
    for (int id : {kColourSample, kPatternSample}) (h.fill ? tkEnableControl : tkDisableControl)(kDatasetInfoDialog, id);
}

void fniDrawHistogramSamples() {
    const FnHistogramSettings& h = fnHistogramSettings;
    if (h.outline.display) apDrawLineSample(kDatasetInfoDialog, kOutlineSample, &h.outline);
    if (h.fill) {
        gnFillCanvas(kDatasetInfoDialog, kColourSample, h.fillColour);
        DisplayStyle pattern;
        dpSetDisplayStyle(&pattern, dsFill, 1, h.fillPattern, 0, 0);
        apDrawFillSample(kDatasetInfoDialog, kPatternSample, &pattern);
    }
}

bool fniRedrawHistogram(const HistogramSource& s) {
    FnHistogramSettings& h = fnHistogramSettings;
    // Only automatic mode refreshes the count here. In specified mode count and breaks were
    // already set together by the set-up or the event handler.
    if (h.mode == 0) h.count = h.automaticCount;
    // The breaks go in by address because automatic mode rebuilds them; that is what lets a later
    // switch to specified mode start from the intervals on show.
    return fniDrawHistogram(kDatasetInfoDialog, kHistogram, s.dataSet, s.kind, s.valueCount, s.cellCount, &h.outline,
                            h.fill != 0, h.fillColour, h.fillPattern, h.mode == 0, &h.breaks, h.count,
                            h.normalise != 0);
}

void fniSetUpHistogramControls() {
    FnHistogramSettings& h = fnHistogramSettings;
    // The settings outlive the dialog, so the default outline is applied at the first opening
    // only; doing it each time would discard the user's choice.
    if (!h.outlineSet) {
        dpSetDisplayStyle(&h.outline, dsLine, 1, 0, 1, 0);
        h.outline.display = 1;
        h.outlineSet = true;
    }
    tkBindCheck(kDatasetInfoDialog, kOutlineCheck, reinterpret_cast<std::int8_t*>(&h.outline.display));
    tkBindCheck(kDatasetInfoDialog, kFillCheck, reinterpret_cast<std::int8_t*>(&h.fill));
    tkBindSelection(kDatasetInfoDialog, kModeGroup, &h.mode);
    tkBindCheck(kDatasetInfoDialog, kNormalise, reinterpret_cast<std::int8_t*>(&h.normalise));
    tkSetLongLimits(kDatasetInfoDialog, kCountEdit, 0, 100);
    tkBindLong(kDatasetInfoDialog, kCountEdit, &h.automaticCount);
    // The working breaks are emptied whenever the dialog closes, so specified mode must copy its
    // cut-offs back in before the first drawing. Automatic mode needs only the count.
    if (h.mode == 1) {
        h.count = h.specifiedCount;
        h.breaks = h.specified;
    } else {
        h.count = h.automaticCount;
    }
    fniEnableHistogramControls();
}

// A histogram control's event; false when the histogram cannot be drawn.
bool fniHistogramEvent(int code, const HistogramSource& s) {
    FnHistogramSettings& h = fnHistogramSettings;
    int sx = 0, sy = 0;
    switch (code) {
    case kIntervalsButton:
        // On Cancel the list is unchanged and the redraw shows the same intervals.
        if (fniGetIntervals(&h.specified, &h.specifiedCount)) {
            h.count = h.specifiedCount;
            h.breaks = h.specified;
        }
        break;
    case kAutomaticButton:
        h.mode = 0;
        h.count = h.automaticCount;
        break;
    case kSpecifiedButton:
        h.mode = 1;
        // The first time, the cut-offs start as the intervals on show.
        if (!h.specifiedSet) {
            // With 20 automatic intervals over 0 to 100 this copies the 21 breaks 0, 5, ..., 100
            // and a count of 20. specifiedSet then holds for the rest of the run, so other data
            // sets open with these same cut-offs.
            h.specified = h.breaks;
            h.specifiedCount = h.count;
            h.specifiedSet = true;
        }
        h.count = h.specifiedCount;
        h.breaks = h.specified;
        break;
    case kCountEdit:
        // The field admits 0; fniComputeHistogramBreaks raises that to one interval.
        tkGetLong(kDatasetInfoDialog, kCountEdit, &h.automaticCount);
        h.count = h.automaticCount;
        break;
    // Nothing to fetch here: these fields are bound to their controls in
    // fniSetUpHistogramControls, and only the shared redraw is needed.
    case kNormalise:
    case kOutlineCheck:
    case kFillCheck:
        break;
    case kOutlineSample:
        drGetWindowScreenPosition(&sx, &sy, kDatasetInfoDialog, kOutlineSample);
        apLineAttributesDialog(sx, sy, &h.outline);
        break;
    case kColourSample:
    case kPatternSample: {
        drGetWindowScreenPosition(&sx, &sy, kDatasetInfoDialog, code);
        // One reference serves both pickers. chosen starts at the present value, so a picker that
        // leaves it alone changes nothing.
        std::int32_t& value = code == kColourSample ? h.fillColour : h.fillPattern;
        int chosen = value;
        apColorPatternDialog(code == kColourSample ? 1 : 2, sx, sy, value, &chosen);
        value = chosen;
        break;
    }
    default:
        return true;
    }
    fniEnableHistogramControls();
    fniDrawHistogramSamples();
    return fniRedrawHistogram(s);
}

}  // namespace

// Fills the fixed fields and the statistics, sets up the histogram, then handles events until OK,
// Cancel or a step that cannot be read. The name is written only on OK. Every way out of the loop
// passes the clean-up at the end, and all but OK return false.
bool fniDataSetInfoDialog(DataSet* d, int kind, int valueCount, int cellCount) {
    if (!d) {
        tkBeep();
        return false;
    }
    tkSetWindowTitle(kDatasetInfoDialog, kind == 2000 ? "Vector Data Set Info" : "Scalar Data Set Info", 7);
    char name[256] = {};
    std::snprintf(name, sizeof name, "%s", d->name.c_str());
    // Decided once from the name at opening. A reserved name appears as the plain label 228 in
    // place of the edit field 80, and OK then leaves it alone.
    const bool reserved = fniReservedName(name);
    if (reserved) {
        tkHideControl(kDatasetInfoDialog, 80);
        tkShowControl(kDatasetInfoDialog, 228);
        tkSetLabel(kDatasetInfoDialog, 228, name);
    } else {
        tkShowControl(kDatasetInfoDialog, 80);
        tkHideControl(kDatasetInfoDialog, 228);
        tkBindString(kDatasetInfoDialog, 80, name, sizeof name);
    }
    tkSetLong(kDatasetInfoDialog, 110, d->numTimeSteps);
    // The walk finds the last step for the end of the time range; a data set without steps shows 0
    // for both ends.
    const DataSetTimeStep* last = d->timeSteps;
    while (last && last->next) last = last->next;
    fniShowNumber(130, d->timeSteps ? d->timeSteps->time : 0.0);
    fniShowNumber(140, last ? last->time : 0.0);
    if (!fniShowStatistics(d, kind, valueCount, cellCount)) {
        tkCloseWindow(kDatasetInfoDialog);
        return false;
    }
    tkSetLong(kDatasetInfoDialog, 150, valueCount);

    // Cancel gives back the bars' styles as they were; the intervals keep
    // what the user chose.
    FnHistogramSettings& h = fnHistogramSettings;
    // Comes before the styles are saved, because the first opening sets the outline here; saving
    // earlier would make Cancel bring back the style from before that set-up.
    fniSetUpHistogramControls();
    const DisplayStyle savedOutline = h.outline;
    const std::int32_t savedFillColour = h.fillColour, savedFillPattern = h.fillPattern;
    HistogramSource source{d, kind, valueCount, cellCount};

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kDatasetInfoDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) {
            h.outline.display = savedOutline.display;
            h.outline.color = savedOutline.color;
            h.outline.u.line = savedOutline.u.line;
            h.fillColour = savedFillColour;
            h.fillPattern = savedFillPattern;
            break;
        }
        // A redraw event repaints samples and histogram, which are drawn by this code; a failed
        // drawing ends the dialog as if cancelled.
        if (code == EV_DIALOG_REDRAW) {
            fniDrawHistogramSamples();
            if (!fniRedrawHistogram(source)) break;
            continue;
        }
        if (code == 3) {
            fniEditInactiveFlagsDialog();
            // The flags editor replaces the object's active data set.
            const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
            // From here on d is the replacement, so the statistics, the histogram and the name
            // written on OK all go to it.
            if (object.exists() && object.scalars->active) d = object.scalars->active;
            if (!fniShowStatistics(d, kind, valueCount, cellCount)) break;
            // Must precede the redraw, which would otherwise read through the pointer to the
            // replaced data set.
            source.dataSet = d;
            if (!fniRedrawHistogram(source)) break;
            continue;
        }
        if (code != EV_ENTER) {
            if (!fniHistogramEvent(code, source)) break;
            continue;
        }
        if (!reserved) {
            tkGetString(kDatasetInfoDialog, 80, name, sizeof name);
            // A reserved name typed by the user keeps the dialog open after the warning, with the
            // data set's name still unchanged.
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
    // Only the working breaks are released. The specified cut-offs stay for the next opening,
    // which copies them back.
    h.breaks.clear();
    h.breaks.shrink_to_fit();
    tkCloseWindow(kDatasetInfoDialog);
    drSelectCanvas(0, -1);
    return ok;
}
