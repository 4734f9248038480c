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

constexpr int kDialog = 34;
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

bool checked(int id) {
    std::int8_t on = 0;
    tkGetCheck(kDialog, id, &on);
    return on != 0;
}

int selection(int id) {
    std::int32_t index = 0;
    tkGetSelection(kDialog, id, &index);
    return index;
}

// Every group greyed or enabled by the switches that govern it.
void enableGroups() {
    const bool strata = checked(kStratigraphy);
    const bool cylinders = selection(kTypeGroup) == 0;
    tkSetControlEnabled(kDialog, kTypeGroup, strata);
    for (int id : {kMinWidth, kMinLabel, kMaxWidth, kMaxLabel, kFill, kFrame})
        tkSetControlEnabled(kDialog, id, strata && cylinders);
    for (int id : {kLineWidth, kLineWidthLabel}) tkSetControlEnabled(kDialog, id, strata && !cylinders);
    tkSetControlEnabled(kDialog, kPointsRamp, checked(kPoints));
    tkSetControlEnabled(kDialog, kLinesRamp, checked(kLines));
    for (int id : {kPlotLength, kPlotLengthLabel, kPlotOptions}) tkSetControlEnabled(kDialog, id, checked(kPlots));
    for (int id : {kRangeMax, kRangeMaxLabel, kRangeMin, kRangeMinLabel})
        tkSetControlEnabled(kDialog, id, checked(kSpecifiedRange));
    tkSetControlEnabled(kDialog, kOpacityBar, selection(kOpacityGroup) == 1);
}

void showOpacity(double* shown) {
    if (*shown == boreholeDisplay.defaultOpacity) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", boreholeDisplay.defaultOpacity);
    tkSetLabel(kDialog, kOpacityText, text);
    *shown = boreholeDisplay.defaultOpacity;
}

// The largest and smallest value of the active sample data set.
bool activeRange(double* maximum, double* minimum) {
    const DataSet* d = boreholeDataSets.active ? boreholeDataSets.active : boreholeDataSets.first;
    if (!d) return false;
    *maximum = d->max;
    *minimum = d->min;
    return true;
}

void cursorPosition(int control, int* x, int* y) {
    int cx = 0, cy = 0;
    *x = 0;
    *y = 0;
    tkGetCursorPosition(kDialog, control, x, y, &cx, &cy);
}

}  // namespace

void bhiDrawDisplayOptionSamples() {
    BoreholeDisplayOptions& o = boreholeDisplay;
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    apDrawPointSample(kDialog, kPointSample, &o.samplePoints);
    apDrawLineSample(kDialog, kLineSample, &o.sampleLines);
    apDrawLineSample(kDialog, kPlotSample, &o.samplePlotCurve);
    apDrawTextSample(kDialog, kNameSample, &o.holeNames, "ABC");
    gnFillCanvas(kDialog, kWaterSample, o.waterTable.color);
    if (window >= 0) drSelectCanvas(window, control);
}

void bhDisplayOptionsDialog(BYTE* cancelled) {
    BoreholeDisplayOptions& o = boreholeDisplay;
    DisplayStyle saved[5];
    DisplayStyle* styles[5] = {&o.samplePoints, &o.sampleLines, &o.samplePlotCurve, &o.holeNames, &o.waterTable};
    for (int i = 0; i < 5; ++i) dpCopyDisplayStyle(&saved[i], styles[i]);

    tkFindWindow(kDialog, 1, 1);
    auto flag = [](BYTE* b) { return reinterpret_cast<std::int8_t*>(b); };
    tkBindCheck(kDialog, kStratigraphy, flag(&o.displayStratigraphy));
    tkBindSelection(kDialog, kTypeGroup, &o.displayType);
    tkBindReal(kDialog, kMinWidth, &o.minWidth, 2);
    tkBindReal(kDialog, kMaxWidth, &o.maxWidth, 2);
    tkSetLongLimits(kDialog, kLineWidth, 0, 2147483647);
    tkBindLong(kDialog, kLineWidth, &o.polylineWidth);
    tkBindCheck(kDialog, kFill, flag(&o.fillSegments));
    tkBindCheck(kDialog, kFrame, flag(&o.frameSegments));
    tkBindCheck(kDialog, kPoints, flag(&o.samplePoints.display));
    tkBindCheck(kDialog, kPointsRamp, flag(&o.samplePointsUseRamp));
    tkBindCheck(kDialog, kLines, flag(&o.sampleLines.display));
    tkBindCheck(kDialog, kLinesRamp, flag(&o.sampleLinesUseRamp));
    tkBindCheck(kDialog, kPlots, flag(&o.samplePlotCurve.display));
    tkSetRealLimits(kDialog, kPlotLength, 0.0, 1e37);
    tkBindReal(kDialog, kPlotLength, &o.samplePlotScale, 5);
    tkBindCheck(kDialog, kNames, flag(&o.holeNames.display));
    tkBindCheck(kDialog, kWaterTable, flag(&o.waterTable.display));
    tkBindCheck(kDialog, kSpecifiedRange, flag(&o.useSpecifiedRange));
    tkBindReal(kDialog, kRangeMax, &o.colorRangeMax, 5);
    tkBindReal(kDialog, kRangeMin, &o.colorRangeMin, 5);
    double dataMax = 0.0, dataMin = 0.0;
    activeRange(&dataMax, &dataMin);
    double dataDifference = dataMax - dataMin;
    tkBindReal(kDialog, kDataMax, &dataMax, 5);
    tkBindReal(kDialog, kDataMin, &dataMin, 5);
    tkBindReal(kDialog, kDataDifference, &dataDifference, 5);
    std::int32_t opacityIndex = o.useMaterialOpacity ? 0 : 1;
    tkBindSelection(kDialog, kOpacityGroup, &opacityIndex);
    tkSetRealLimits(kDialog, kOpacityBar, 0.0, 1.0);
    tkBindReal(kDialog, kOpacityBar, &o.defaultOpacity, 3);
    tkSetScrollNotify(kDialog, kOpacityBar, 1);
    enableGroups();
    double shown = std::nan("");
    showOpacity(&shown);

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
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
                int chosen = o.waterTable.color;
                apColorPatternDialog(1, sx, sy, o.waterTable.color, &chosen);
                o.waterTable.color = chosen;
                bhiDrawDisplayOptionSamples();
                break;
            }
            case kRampButton:
                // What the ramp dialog changed stays: Cancel becomes Close.
                if (cnColorRampOptionsDialog()) tkSetLabel(kDialog, kCancelButton, "Close");
                break;
            case kPlotOptions:
                if (plPlotOptionsDialog(&o.samplePlot)) tkSetLabel(kDialog, kCancelButton, "Close");
                break;
            case kSpecifiedRange:
                if (checked(kSpecifiedRange) && activeRange(&o.colorRangeMax, &o.colorRangeMin)) {
                    tkSetReal(kDialog, kRangeMax, o.colorRangeMax, 5);
                    tkSetReal(kDialog, kRangeMin, o.colorRangeMin, 5);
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
        showOpacity(&shown);
    }
    if (ok) {
        o.useMaterialOpacity = opacityIndex == 0 ? 1 : 0;
    } else {
        tkRestoreBoundValues(kDialog);
        for (int i = 0; i < 5; ++i) dpCopyDisplayStyle(styles[i], &saved[i]);
    }
    drSelectCanvas(0, -1);
    tkSetLabel(kDialog, kCancelButton, "Cancel");
    tkCloseWindow(kDialog);
    if (cancelled) *cancelled = ok ? 0 : 1;
    if (ok) tkRequestRedraw(0);
}
