// Dialog 156: the picked hole's profile filtered live, then every hole's
// samples made into a 3D scatter set.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_editor.h"
#include "ui/geology/sampledata/sample_charts.h"
#include "ui/geology/sampledata/sample_dialogs.h"
#include "ui/interp/scatter/scatter_convert.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Runs the dialog that filters one borehole's samples live and, after OK, passes the filter
// settings on to the conversion into scatter points. Profile holds the shown hole's raw and
// filtered arrays: read loads them, rebuild filters and redraws them. In the event loop the check
// boxes and typed values go into FilterOptions first, then the event itself is handled, and a
// change ends in a rebuild. The filter functions that take a window are shared with the
// stratigraphy dialog.
constexpr int kScatterPointsDialog = 156;
constexpr int kHoles = 20, kChart = 80, kColumn = 81, kDataSet = 11, kConvert = 44, kMethod = 40;
// The arrow ids also arrive as event codes from tkWaitEvent, which is how bhiStepFilterArrow knows
// them. The stratigraphy dialog repeats the ids 52 to 79 in its own constants while calling the
// shared functions here, so the two lists must agree.
constexpr int kAverage = 52, kAverageUp = 53, kAverageDown = 54;
constexpr int kSkip = 61, kSkipUp = 62, kSkipDown = 63;
constexpr int kAngleCheck = 70, kAngle = 72, kAngleUp = 73, kAngleDown = 74;
constexpr int kPercentCheck = 75, kPercent = 77, kPercentUp = 78, kPercentDown = 79;
constexpr int kSampleCount = 56, kScatterCount = 58;

void setCount(int id, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    tkSetLabel(kScatterPointsDialog, id, text);
}

void setDataSetCaption(const DataSet* d) {
    const std::string caption = std::string("Data Set = ") + (d ? d->name : std::string());
    tkSetLabel(kScatterPointsDialog, kDataSet, caption.c_str());
}

// Every hole's name, the list's selection bound to the shown hole's place.
void fillHoleList(const Borehole* shown, int* position) {
    *position = 0;
    // Counts the holes ahead of the shown one, so the third hole gives 2. The list is bound to the
    // caller's variable, which therefore has to live as long as the dialog.
    for (const Borehole* b = boreholeList; b && b != shown; b = b->next) ++*position;
    bhSetUpHoleNamesWindow(position, kScatterPointsDialog, kHoles);
}

// The shown hole's samples as parallel arrays, with the filter's result beside them: n counts the
// raw pairs and k the filtered ones. Hole and data set are borrowed from the live lists, not
// owned.
struct Profile {
    const Borehole* hole = nullptr;
    const DataSet* dataSet = nullptr;
    std::vector<double> values, elevations, filteredValues, filteredElevations;
    int n = 0, k = 0;

    // Takes elevations from the sample points and values from the data set, then cuts n to the
    // shortest of the three counts, so that an index below n fits both arrays. With 12 samples
    // counted, 10 points and 12 values, n becomes 10. Only a true result promises this.
    bool read() {
        n = hole ? hole->sampleCount : 0;
        elevations.clear();
        for (int i = 0; i < n && i < static_cast<int>(hole->samplePoints.size()); ++i)
            elevations.push_back(hole->samplePoints[static_cast<std::size_t>(i)].z);
        if (!bhGetArrayFromBoreholeDataset(hole, dataSet, values)) return false;
        n = std::min({n, static_cast<int>(values.size()), static_cast<int>(elevations.size())});
        return true;
    }
    // With n 0 the starting values remain, so each minimum (1e37) lies above its maximum (-1e37).
    void extremes(double* vMin, double* vMax, double* eMin, double* eMax) const {
        *vMin = 1e37, *vMax = -1e37, *eMin = 1e37, *eMax = -1e37;
        for (int i = 0; i < n; ++i) {
            *vMin = std::min(*vMin, values[i]);
            *vMax = std::max(*vMax, values[i]);
            *eMin = std::min(*eMin, elevations[i]);
            *eMax = std::max(*eMax, elevations[i]);
        }
    }
};

// Uses the arrays as they stand without filtering again, which is enough when the window merely
// needs repainting.
void draw(Profile& p, PlotFrame* plot) {
    bhiDraw1DChart(kScatterPointsDialog, kChart, p.values.data(), p.elevations.data(), p.n, p.filteredValues.data(),
                   p.filteredElevations.data(), p.k, plot);
    bhiDrawSamplePointColumn(kScatterPointsDialog, kColumn, p.filteredElevations.data(), p.n > 0 ? p.k : 0);
}

// Clears k before filtering, so a hole without samples shows 0 kept points instead of the previous
// hole's count. The closing 1 goes with values against elevation; the stratigraphy dialog passes 0
// there when it filters two data sets against each other.
void rebuild(Profile& p, const FilterOptions& o, PlotFrame* plot) {
    bhiEnableScatterFilterControls(o, p.n);
    p.k = 0;
    if (p.n > 0)
        bhNewFilter(p.values.data(), p.elevations.data(), p.n, p.filteredValues, p.filteredElevations, &p.k, o, 1);
    draw(p, plot);
    setCount(kScatterCount, p.k);
}

}  // namespace

// Enables the block of the chosen method and greys the other two: 51 to 54 for averaging, 60 to 63
// for skipping, 70 to 79 for deviations. An arrow that has reached its limit is greyed after its
// block is enabled, since the other order would switch it on again.
void bhiEnableFilterMethodControls(int d, const FilterOptions& o, int n) {
    switch (o.method) {
        case bhfAverage:
            tkEnableControls(d, 51, 54);
            tkDisableControls(d, 60, 63);
            tkDisableControls(d, 70, 79);
            if (o.averageCount >= n)
                tkDisableControl(d, kAverageUp);
            else if (o.averageCount <= 1)
                tkDisableControl(d, kAverageDown);
            break;
        case bhfSkip:
            tkDisableControls(d, 51, 54);
            tkDisableControls(d, 70, 79);
            tkEnableControls(d, 60, 63);
            // The largest skip is n - 1, the same limit as in bhiStepFilterArrow: with 10 samples
            // the up arrow goes grey at 9.
            if (o.skipCount + 1 >= n)
                tkDisableControl(d, kSkipUp);
            else if (o.skipCount <= 0)
                tkDisableControl(d, kSkipDown);
            break;
        // Both check boxes stay enabled here, because they decide whether their own value fields
        // and arrows can be used.
        default:
            tkDisableControls(d, 51, 54);
            tkDisableControls(d, 60, 63);
            tkEnableControl(d, kAngleCheck);
            tkEnableControl(d, kPercentCheck);
            if (o.removeAngleDeviations) {
                tkEnableControls(d, 71, 74);
                if (o.minAngleDeviation >= 180.0)
                    tkDisableControl(d, kAngleUp);
                else if (o.minAngleDeviation <= 0.0)
                    tkDisableControl(d, kAngleDown);
            } else {
                tkDisableControls(d, 71, 74);
            }
            if (o.removeValueDeviations) {
                tkEnableControls(d, 76, 79);
                if (o.maxDeviationPercent >= 100.0)
                    tkDisableControl(d, kPercentUp);
                else if (o.maxDeviationPercent <= 0.0)
                    tkDisableControl(d, kPercentDown);
            } else {
                tkDisableControls(d, 76, 79);
            }
            break;
    }
}

// Compares with the values last shown, so a field nobody touched does not count as an edit. Fields
// of the other methods are not read, and an entry that cannot be read as a number changes nothing.
// With 10 samples, a typed skip of 25 becomes 9.
bool bhiTakeTypedFilterEdits(int window, FilterOptions& o, int n, const BhFilterFields& last) {
    // Counts an empty hole as one sample. Otherwise the upper skip limit would be -1, below the
    // lower limit 0, and std::clamp requires its limits in order.
    const int limit = std::max(1, n);
    bool changed = false;
    std::int32_t typedLong = 0;
    double typedReal = 0.0;
    if (o.method == bhfAverage && tkGetLong(window, kAverage, &typedLong) && typedLong != last.average)
        o.averageCount = std::clamp(typedLong, 1, limit), changed = true;
    if (o.method == bhfSkip && tkGetLong(window, kSkip, &typedLong) && typedLong != last.skip)
        o.skipCount = std::clamp(typedLong, 0, limit - 1), changed = true;
    if (o.method == bhfDeviation) {
        if (tkGetReal(window, kAngle, &typedReal) && typedReal != last.angle)
            o.minAngleDeviation = std::clamp(typedReal, 0.0, 180.0), changed = true;
        if (tkGetReal(window, kPercent, &typedReal) && typedReal != last.percent)
            o.maxDeviationPercent = std::clamp(typedReal, 0.0, 100.0), changed = true;
    }
    return changed;
}

// Returns true even when the limit stopped the step, so the caller rebuilds in that case too. An
// angle of 178 goes to 180, not 183.
bool bhiStepFilterArrow(int code, FilterOptions& o, int n) {
    const int limit = std::max(1, n);
    switch (code) {
        case kAverageUp: o.averageCount = std::min(o.averageCount + 1, limit); return true;
        case kAverageDown: o.averageCount = std::max(o.averageCount - 1, 1); return true;
        case kSkipUp: o.skipCount = std::min(o.skipCount + 1, limit - 1); return true;
        case kSkipDown: o.skipCount = std::max(o.skipCount - 1, 0); return true;
        case kAngleUp: o.minAngleDeviation = std::min(o.minAngleDeviation + 5.0, 180.0); return true;
        case kAngleDown: o.minAngleDeviation = std::max(o.minAngleDeviation - 5.0, 0.0); return true;
        case kPercentUp: o.maxDeviationPercent = std::min(o.maxDeviationPercent + 1.0, 100.0); return true;
        case kPercentDown: o.maxDeviationPercent = std::max(o.maxDeviationPercent - 1.0, 0.0); return true;
        default: return false;
    }
}

// Writing the clamped values back is what finishes an edit: with 25 typed and 9 stored, the field
// and the remembered value both become 9, and the next event finds no difference.
void bhiShowFilterFields(int window, const FilterOptions& o, BhFilterFields& last) {
    tkSetLong(window, kAverage, o.averageCount);
    tkSetLong(window, kSkip, o.skipCount);
    tkSetReal(window, kAngle, o.minAngleDeviation, 2);
    tkSetReal(window, kPercent, o.maxDeviationPercent, 2);
    last.average = o.averageCount, last.skip = o.skipCount;
    last.angle = o.minAngleDeviation, last.percent = o.maxDeviationPercent;
}

void bhiEnableScatterFilterControls(const FilterOptions& o, int n) {
    const int d = kScatterPointsDialog;
    // Leaves the hole list alone, so another hole can still be picked. The early return also keeps
    // n 0 away from bhiEnableFilterMethodControls, which expects at least one sample.
    if (n <= 0) {
        tkDisableControl(d, kDataSet);
        tkDisableControls(d, 40, 46);
        tkDisableControls(d, 51, 58);
        tkDisableControls(d, 60, 63);
        tkDisableControls(d, 70, 79);
        return;
    }
    tkEnableControl(d, kDataSet);
    tkEnableControls(d, 40, 46);
    tkEnableControls(d, 55, 58);
    bhiEnableFilterMethodControls(d, o, n);
}

// The options, the conversion choice and the check flags are bound to the controls by address, so
// they must stay in scope until the window is closed.
void bhSampleDataToScatterPoints() {
    if (!boreholeList || !boreholeDataSets.active) {
        gnMessage(mkWarning, "There must be boreholes with sample data to perform this operation.");
        return;
    }
    Profile p;
    p.hole = boreholeList;
    p.dataSet = boreholeDataSets.active;
    if (!p.read()) return;
    FilterOptions o = bhDefaultFilterOptions();
    // Set through its binding to the control and read after OK, when it goes to the conversion.
    std::int32_t choice = 0;
    std::int8_t angleOn = 1, percentOn = 1;
    const int limit = std::max(1, p.n);

    tkBindSelection(kScatterPointsDialog, kMethod, &o.method);
    tkBindSelection(kScatterPointsDialog, kConvert, &choice);
    tkBindLong(kScatterPointsDialog, kAverage, &o.averageCount);
    tkSetLongLimits(kScatterPointsDialog, kAverage, 1, limit);
    tkBindLong(kScatterPointsDialog, kSkip, &o.skipCount);
    tkSetLongLimits(kScatterPointsDialog, kSkip, 0, limit - 1);
    tkBindCheck(kScatterPointsDialog, kAngleCheck, &angleOn);
    tkBindReal(kScatterPointsDialog, kAngle, &o.minAngleDeviation, 2);
    tkSetRealLimits(kScatterPointsDialog, kAngle, 0.0, 180.0);
    tkBindCheck(kScatterPointsDialog, kPercentCheck, &percentOn);
    tkBindReal(kScatterPointsDialog, kPercent, &o.maxDeviationPercent, 2);
    tkSetRealLimits(kScatterPointsDialog, kPercent, 0.0, 100.0);
    for (int id : {kAverageUp, kSkipUp, kAngleUp, kPercentUp}) tkSetIconBitmap(kScatterPointsDialog, id, 98, 0, 0, 0);
    for (int id : {kAverageDown, kSkipDown, kAngleDown, kPercentDown}) tkSetIconBitmap(kScatterPointsDialog, id, 99, 0, 0, 0);
    setDataSetCaption(p.dataSet);
    setCount(kSampleCount, p.n);
    int holePosition = 0;
    fillHoleList(p.hole, &holePosition);

    PlotFrame plot;
    double vMin, vMax, eMin, eMax;
    p.extremes(&vMin, &vMax, &eMin, &eMax);
    bhiInit1DChartPlot(kScatterPointsDialog, kChart, &plot, p.dataSet->name.c_str(), vMin, vMax, eMin, eMax);
    rebuild(p, o, &plot);

    BhFilterFields last;
    last.average = o.averageCount, last.skip = o.skipCount;
    last.angle = o.minAngleDeviation, last.percent = o.maxDeviationPercent;
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kScatterPointsDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        o.removeAngleDeviations = angleOn ? 1 : 0;
        o.removeValueDeviations = percentOn ? 1 : 0;
        // Values typed into the fields count once they differ from the last.
        bool changed = bhiTakeTypedFilterEdits(kScatterPointsDialog, o, limit, last);
        // The arrow acts after the typed edits, so it steps from the number just typed: 7 typed,
        // then the up arrow, gives 8.
        if (bhiStepFilterArrow(code, o, limit)) changed = true;
        switch (code) {
            case EV_DIALOG_REDRAW: draw(p, &plot); break;
            case kDataSet: {
                DataSet* chosen = fnSelectDataSetDialog(&boreholeDataSets, 0, nullptr, 0, 0);
                if (chosen && chosen != p.dataSet) {
                    p.dataSet = chosen;
                    setDataSetCaption(chosen);
                    if (!p.read()) break;
                    p.extremes(&vMin, &vMax, &eMin, &eMax);
                    // Another data set changes the values but not the sample elevations, so the y
                    // axis keeps its limits.
                    plot.xAxisMin = vMin, plot.xAxisMax = vMax;
                    std::snprintf(plot.xTitle, sizeof plot.xTitle, "%s", chosen->name.c_str());
                    changed = true;
                }
                break;
            }
            case kHoles: {
                std::int32_t position = -1;
                Borehole* picked = nullptr;
                int at = 0;
                if (!tkGetSelection(kScatterPointsDialog, kHoles, &position) || position < 0) break;
                at = position;
                // With a null pointer and a position, the call looks up the hole at that place in
                // the live list.
                bhiLocateBorehole(boreholeList, &picked, &at);
                if (!picked || picked == p.hole) break;
                p.hole = picked;
                if (!p.read()) break;
                setCount(kSampleCount, p.n);
                p.extremes(&vMin, &vMax, &eMin, &eMax);
                plot.xAxisMin = vMin, plot.xAxisMax = vMax;
                plot.yAxisMin = eMin, plot.yAxisMax = eMax;
                changed = true;
                break;
            }
            // These events need nothing but a rebuild; their new settings come through the
            // bindings and the copies made above.
            case 41: case 42: case 43: case kMethod: case kAngleCheck: case kPercentCheck: changed = true; break;
            default: break;
        }
        if (!changed) continue;
        bhiShowFilterFields(kScatterPointsDialog, o, last);
        rebuild(p, o, &plot);
    }
    // OK leaves the loop before the check boxes are copied, so their final state is taken here.
    o.removeAngleDeviations = angleOn ? 1 : 0;
    o.removeValueDeviations = percentOn ? 1 : 0;
    // Moves drawing off the dialog's canvas before its window goes away.
    drSelectCanvas(0, -1);
    tkCloseWindow(kScatterPointsDialog);
    if (!ok) return;
    // Receives the options and the data set, not the filtered arrays, which belong to the shown
    // hole alone.
    scConvertSampleDataToScatterPoints(o, choice, p.dataSet);
    tkRequestRedraw(0);
}
