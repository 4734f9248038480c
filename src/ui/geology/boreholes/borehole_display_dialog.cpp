// Dialog 34 "Borehole Display Options".
#include "ui/geology/boreholes/borehole_display_dialog.h"

#include <cmath>
#include <cstdio>

#include "data/datasets/dataset.h"
#include "ui/display/contour/contour_dialogs.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "foundation/display_style.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

namespace {

// Edits the global boreholeDisplay in place through a modal event loop. bhDisplayOptionsDialog
// copies five styles aside, binds the controls to the settings and then answers events until
// Enter, Cancel or Close ends the loop. Control numbers double as event codes, so the constants
// below serve both the bindings and the switch. After a governing control is clicked, enableGroups
// reads the controls again to grey or enable the rest. Cancel works in two ways, the toolkit
// restoring bound values and the saved copies restoring styles, so a setting covered by neither
// keeps its change.
constexpr int kBoreholeDisplayDialog = 34;
constexpr int kCancelButton = 2;
constexpr int kRampButton = 3;
constexpr int kPointSample = 11, kLineSample = 12, kPlotSample = 13, kNameSample = 14, kWaterSample = 15;
constexpr int kMinWidth = 20, kMaxWidth = 21, kLineWidth = 22, kPlotLength = 23, kRangeMax = 24, kRangeMin = 25;
constexpr int kStratigraphy = 30, kFill = 32, kFrame = 33;
constexpr int kPoints = 34, kPointsRamp = 35, kLines = 36, kLinesRamp = 37, kPlots = 38;
constexpr int kNames = 42, kWaterTable = 43, kSpecifiedRange = 44;
constexpr int kMinLabel = 51, kMaxLabel = 52, kLineWidthLabel = 53, kPlotLengthLabel = 55;
constexpr int kRangeMaxLabel = 56, kRangeMinLabel = 57;
constexpr int kDataMax = 61, kDataMin = 62, kDataDifference = 63;
constexpr int kTypeGroup = 100, kCylinders = 101, kPolylines = 102;
constexpr int kOpacityGroup = 204, kMaterialOpacity = 205, kDefaultOpacity = 206, kOpacityBar = 208;
constexpr int kPlotOptions = 210;
constexpr int kOpacityText = 1001;

// Reads the control itself, not the setting bound to it. The value starts at 0, so a call that
// writes nothing counts as unchecked.
bool checked(int id) {
    std::int8_t on = 0;
    tkGetCheck(kBoreholeDisplayDialog, id, &on);
    return on != 0;
}

// Indexes count from 0: in the type group 0 means cylinders, in the opacity group 0 means the
// material's opacity and 1 the default one.
int selection(int id) {
    std::int32_t index = 0;
    tkGetSelection(kBoreholeDisplayDialog, id, &index);
    return index;
}

// Every group greyed or enabled by the switches that govern it.
void enableGroups() {
    const bool strata = checked(kStratigraphy);
    // The type decides which width fields are live, but only while stratigraphy is on. With
    // stratigraphy on and polylines chosen, the minimum and maximum widths are greyed and the line
    // width is enabled; with stratigraphy off all of them are greyed.
    const bool cylinders = selection(kTypeGroup) == 0;
    tkSetControlEnabled(kBoreholeDisplayDialog, kTypeGroup, strata);
    for (int id : {kMinWidth, kMinLabel, kMaxWidth, kMaxLabel, kFill, kFrame})
        tkSetControlEnabled(kBoreholeDisplayDialog, id, strata && cylinders);
    for (int id : {kLineWidth, kLineWidthLabel}) tkSetControlEnabled(kBoreholeDisplayDialog, id, strata && !cylinders);
    tkSetControlEnabled(kBoreholeDisplayDialog, kPointsRamp, checked(kPoints));
    tkSetControlEnabled(kBoreholeDisplayDialog, kLinesRamp, checked(kLines));
    for (int id : {kPlotLength, kPlotLengthLabel, kPlotOptions}) tkSetControlEnabled(kBoreholeDisplayDialog, id, checked(kPlots));
    for (int id : {kRangeMax, kRangeMaxLabel, kRangeMin, kRangeMinLabel})
        tkSetControlEnabled(kBoreholeDisplayDialog, id, checked(kSpecifiedRange));
    tkSetControlEnabled(kBoreholeDisplayDialog, kOpacityBar, selection(kOpacityGroup) == 1);
}

// Rewrites the label only when the opacity differs from the one last shown, so it can be called
// after every event without needless repainting. An opacity of 0.5 is shown as 0.50, padded on the
// right to six characters.
void showOpacity(double* shown) {
    if (*shown == boreholeDisplay.defaultOpacity) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", boreholeDisplay.defaultOpacity);
    tkSetLabel(kBoreholeDisplayDialog, kOpacityText, text);
    *shown = boreholeDisplay.defaultOpacity;
}

// The largest and smallest value of the active sample data set.
bool activeRange(double* maximum, double* minimum) {
    // Falls back to the first data set when none is active. With no data set it returns false and
    // leaves both outputs as they were, which callers rely on to keep their present values.
    const DataSet* d = boreholeDataSets.active ? boreholeDataSets.active : boreholeDataSets.first;
    if (!d) return false;
    *maximum = d->max;
    *minimum = d->min;
    return true;
}

// Gives the position at which an attribute dialog is opened. The last two outputs of the toolkit
// call are required by it but dropped here.
void cursorPosition(int control, int* x, int* y) {
    int cx = 0, cy = 0;
    *x = 0;
    *y = 0;
    tkGetCursorPosition(kBoreholeDisplayDialog, control, x, y, &cx, &cy);
}

}  // namespace

// Drawing the samples can change the current canvas, so the one in use is noted first and selected
// again at the end; a negative window means there is none to go back to.
void bhiDrawDisplayOptionSamples() {
    BoreholeDisplayOptions& o = boreholeDisplay;
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    apDrawPointSample(kBoreholeDisplayDialog, kPointSample, &o.samplePoints);
    apDrawLineSample(kBoreholeDisplayDialog, kLineSample, &o.sampleLines);
    apDrawLineSample(kBoreholeDisplayDialog, kPlotSample, &o.samplePlotCurve);
    apDrawTextSample(kBoreholeDisplayDialog, kNameSample, &o.holeNames, "ABC");
    gnFillCanvas(kBoreholeDisplayDialog, kWaterSample, o.waterTable.color);
    if (window >= 0) drSelectCanvas(window, control);
}

// Some controls are bound to locals of this function (the data range and the opacity index), so
// the window has to be closed before it returns.
void bhDisplayOptionsDialog(BYTE* cancelled) {
    BoreholeDisplayOptions& o = boreholeDisplay;
    DisplayStyle saved[5];
    DisplayStyle* styles[5] = {&o.samplePoints, &o.sampleLines, &o.samplePlotCurve, &o.holeNames, &o.waterTable};
    // The copies must be taken before any control or attribute dialog can change a style. The
    // restore pairs saved[i] with styles[i], so both keep one order.
    for (int i = 0; i < 5; ++i) dpCopyDisplayStyle(&saved[i], styles[i]);

    tkFindWindow(kBoreholeDisplayDialog, 1, 1);
    // Checks bind to a signed byte while the settings are BYTE; the size is the same, so only the
    // pointer type changes.
    auto flag = [](BYTE* b) { return reinterpret_cast<std::int8_t*>(b); };
    tkBindCheck(kBoreholeDisplayDialog, kStratigraphy, flag(&o.displayStratigraphy));
    tkBindSelection(kBoreholeDisplayDialog, kTypeGroup, &o.displayType);
    tkBindReal(kBoreholeDisplayDialog, kMinWidth, &o.minWidth, 2);
    tkBindReal(kBoreholeDisplayDialog, kMaxWidth, &o.maxWidth, 2);
    tkSetLongLimits(kBoreholeDisplayDialog, kLineWidth, 0, 2147483647);
    tkBindLong(kBoreholeDisplayDialog, kLineWidth, &o.polylineWidth);
    tkBindCheck(kBoreholeDisplayDialog, kFill, flag(&o.fillSegments));
    tkBindCheck(kBoreholeDisplayDialog, kFrame, flag(&o.frameSegments));
    tkBindCheck(kBoreholeDisplayDialog, kPoints, flag(&o.samplePoints.display));
    tkBindCheck(kBoreholeDisplayDialog, kPointsRamp, flag(&o.samplePointsUseRamp));
    tkBindCheck(kBoreholeDisplayDialog, kLines, flag(&o.sampleLines.display));
    tkBindCheck(kBoreholeDisplayDialog, kLinesRamp, flag(&o.sampleLinesUseRamp));
    tkBindCheck(kBoreholeDisplayDialog, kPlots, flag(&o.samplePlotCurve.display));
    tkSetRealLimits(kBoreholeDisplayDialog, kPlotLength, 0.0, 1e37);
    tkBindReal(kBoreholeDisplayDialog, kPlotLength, &o.samplePlotScale, 5);
    tkBindCheck(kBoreholeDisplayDialog, kNames, flag(&o.holeNames.display));
    tkBindCheck(kBoreholeDisplayDialog, kWaterTable, flag(&o.waterTable.display));
    tkBindCheck(kBoreholeDisplayDialog, kSpecifiedRange, flag(&o.useSpecifiedRange));
    tkBindReal(kBoreholeDisplayDialog, kRangeMax, &o.colorRangeMax, 5);
    tkBindReal(kBoreholeDisplayDialog, kRangeMin, &o.colorRangeMin, 5);
    double dataMax = 0.0, dataMin = 0.0;
    // The result can be ignored: without a data set both values stay 0.0 and the three fields show
    // zeros.
    activeRange(&dataMax, &dataMin);
    double dataDifference = dataMax - dataMin;
    tkBindReal(kBoreholeDisplayDialog, kDataMax, &dataMax, 5);
    tkBindReal(kBoreholeDisplayDialog, kDataMin, &dataMin, 5);
    tkBindReal(kBoreholeDisplayDialog, kDataDifference, &dataDifference, 5);
    // The group's index is the inverse of the flag, so it is held in a local and turned back only
    // on acceptance. Cancel therefore has nothing to undo for it.
    std::int32_t opacityIndex = o.useMaterialOpacity ? 0 : 1;
    tkBindSelection(kBoreholeDisplayDialog, kOpacityGroup, &opacityIndex);
    tkSetRealLimits(kBoreholeDisplayDialog, kOpacityBar, 0.0, 1.0);
    tkBindReal(kBoreholeDisplayDialog, kOpacityBar, &o.defaultOpacity, 3);
    tkSetScrollNotify(kBoreholeDisplayDialog, kOpacityBar, 1);
    enableGroups();
    // NaN is unequal to every number, so the first call always writes the label.
    double shown = std::nan("");
    showOpacity(&shown);

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kBoreholeDisplayDialog;
        // The code is either one of the EV_ events or the number of the control that was used.
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            // The widths are already in the settings by now, so the dialog stays open until they
            // are in order. Equal widths pass: 4 and 4 are accepted, a minimum of 5 with a maximum
            // of 3 is not.
            if (o.maxWidth >= o.minWidth) {
                ok = true;
                break;
            }
            gnMessage(mkWarning, "Minimum width should be less than maximum width.");
            continue;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        int sx = 0, sy = 0;
        switch (code) {
            case EV_DIALOG_REDRAW: bhiDrawDisplayOptionSamples(); break;
            case kPointSample:
                cursorPosition(code, &sx, &sy);
                apPointAttributesDialog(sx, sy, &o.samplePoints);
                bhiDrawDisplayOptionSamples();
                break;
            case kLineSample:
            case kPlotSample:
                cursorPosition(code, &sx, &sy);
                apLineAttributesDialog(sx, sy, code == kLineSample ? &o.sampleLines : &o.samplePlotCurve);
                bhiDrawDisplayOptionSamples();
                break;
            case kNameSample:
                cursorPosition(code, &sx, &sy);
                apTextAttributesDialog(sx, sy, &o.holeNames);
                bhiDrawDisplayOptionSamples();
                break;
            case kWaterSample: {
                cursorPosition(code, &sx, &sy);
                // Starts as the present colour, so the style keeps it if the picker writes
                // nothing.
                int chosen = o.waterTable.color;
                apColorPatternDialog(1, sx, sy, o.waterTable.color, &chosen);
                o.waterTable.color = chosen;
                bhiDrawDisplayOptionSamples();
                break;
            }
            case kRampButton:
                // What the ramp dialog changed stays: Cancel becomes Close.
                if (cnColorRampOptionsDialog()) tkSetLabel(kBoreholeDisplayDialog, kCancelButton, "Close");
                break;
            case kPlotOptions:
                // The plot options are neither bound nor among the saved styles, so accepted
                // changes outlast Cancel and the button is renamed here too.
                if (plPlotOptionsDialog(&o.samplePlot)) tkSetLabel(kBoreholeDisplayDialog, kCancelButton, "Close");
                break;
            case kSpecifiedRange:
                // Turning the switch on replaces the range with that of the data, whatever was
                // typed before; without a data set the old numbers stay. The settings are written
                // directly, so the two fields have to be set as well.
                if (checked(kSpecifiedRange) && activeRange(&o.colorRangeMax, &o.colorRangeMin)) {
                    tkSetReal(kBoreholeDisplayDialog, kRangeMax, o.colorRangeMax, 5);
                    tkSetReal(kBoreholeDisplayDialog, kRangeMin, o.colorRangeMin, 5);
                }
                enableGroups();
                break;
            case kStratigraphy:
            case kTypeGroup:
            case kCylinders:
            case kPolylines:
            case kPoints:
            case kLines:
            case kPlots:
            case kOpacityGroup:
            case kMaterialOpacity:
            case kDefaultOpacity: enableGroups(); break;
            default: break;
        }
        // Reached after each event that neither ends the loop nor is refused, which lets the label
        // follow the opacity bar.
        showOpacity(&shown);
    }
    if (ok) {
        o.useMaterialOpacity = opacityIndex == 0 ? 1 : 0;
    } else {
        // The display flags inside the styles are bound as well; copying the saved styles
        // afterwards brings back the whole style, colours and sizes included.
        tkRestoreBoundValues(kBoreholeDisplayDialog);
        for (int i = 0; i < 5; ++i) dpCopyDisplayStyle(styles[i], &saved[i]);
    }
    drSelectCanvas(0, -1);
    // Undoes a possible "Close", so the button has its usual caption the next time.
    tkSetLabel(kBoreholeDisplayDialog, kCancelButton, "Cancel");
    tkCloseWindow(kBoreholeDisplayDialog);
    // Callers that do not need the answer may pass null.
    if (cancelled) *cancelled = ok ? 0 : 1;
    if (ok) tkRequestRedraw(0);
}
