// The editor's two curve generators: the dialogs that set a harmonic's or a
// growth/decay's parameters with a preview of the curve, and the filling of
// the current series with the accepted curve. The dialogs bind their
// controls to the settings records themselves, so the values outlive the
// dialog; nothing reaches the series before OK.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "data/series/xy/xy_generator_settings.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"
#include "render/style/draw_calls.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "ui/series/xyplot/xy_plot.h"
#include "work/series/xy_generators.h"

namespace {

constexpr int kHarmonicDialog = 76, kGrowthDecayDialog = 77;

// Controls the two dialogs share.
enum : int {
    // These numbers are control ids and also event codes: handleCommon and the two dialogs'
    // handlers switch on them.
    kPicture = 4,
    kEquation = 5,
    kChoice = 7,
    kFirstChoice = 70,
    kSecondChoice = 71,
    kDensityOrPoints = 12,
    kRepeat = 13,
    kRepetitions = 14,
    kRepetitionsLabel = 140,
    kTimeOffset = 15,
    kCycleLength = 16,
    kDisplacement = 17,
    kMode = 18,
    kAppend = 180,
    kReplace = 181,
    kPreview = 19,
    kUpdate = 20,
    kXValue = 250,
    kYValue = 260,
};
// The harmonic's own.
enum : int { kMagnitude = 6, kFrequency = 8, kUnit = 9, kPhase = 10, kDamp = 23, kDamping = 24, kDampingLabel = 240 };
// The growth/decay's own.
enum : int { kTimeConstant = 6, kAsymptote = 10 };

// Lets a check box write straight into the record's flag; both types are one byte wide.
std::int8_t* flagOf(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// Needed after code has changed a bound variable, as the control would otherwise go on showing the
// old value. A control that is not found is passed over.
void showBound(int n, int id) {
    if (ControlRecord* c = tkFindWindowControl(n, id, 0)) tkShowBoundValue(c, 1);
}

// Switches a field and its label together. If the field being disabled has the focus, the focus
// moves to the cycle length, which both dialogs have and neither disables.
void enablePair(int n, int field, int label, bool on) {
    for (int id : {field, label}) {
        if (on)
            tkEnableControl(n, id);
        else
            tkDisableControl(n, id);
    }
    if (!on && tkGetFocusControl(n) == field) tkSetFocusEdit(n, kCycleLength);
}

// The lower limit of 1 keeps zero and negative counts out of the curve computation.
void bindCount(int n, int id, std::int32_t* value) {
    tkBindLong(n, id, value);
    tkSetLongLimits(n, id, 1, 2147483647);
}

// What both dialogs do around their own parameters: the preview series,
// Append or Replace from the series' last point, the event loop with the
// read-out of the preview, and the leaving.
struct Generator {
    // Both dialogs fill the members from here to dialogName by position, so a change of their
    // order or number must be made in both initialisers too.
    int n;
    double lastX, lastY;
    int step;
    // Counted from 1 as the user sees it; 0 means that no values follow the complete rows.
    int incompleteRow;
    std::int32_t* mode;     // the record's appendOrReplace
    double* timeOffset;     // the record's timeOffset
    double* displacement;   // the record's displacement
    void (*continueFrom)(double lastY);  // the displacement that starts the curve at lastY
    bool (*preview)(TimeSeries* series);  // the record's curve in Replace form
    XyCurveProblem (*check)();            // the record's curve as OK would take it
    const char* dialogName;
    TimeSeriesList* previewList = nullptr;
    TimeSeries* previewSeries = nullptr;
    int canvasWindow = 0, canvasControl = -1;  // the canvas current before

    // The stored mode is 0 for Append and 1 for Replace.
    bool appending() const { return *mode == 0; }

    // Brings offset, displacement and their fields in line with the mode, without writing the mode
    // itself: open sets that, and afterwards the bound control does. In Append both values follow
    // from the last point, so their fields are locked; Replace starts them at 0 and frees them.
    void setAppend(bool on) {
        if (on) {
            *timeOffset = lastX;
            continueFrom(lastY);
            tkDisableControl(n, kTimeOffset);
            tkDisableControl(n, kDisplacement);
            const int focus = tkGetFocusControl(n);
            if (focus == kTimeOffset || focus == kDisplacement) tkSetFocusEdit(n, kCycleLength);
        } else {
            *timeOffset = 0.0;
            *displacement = 0.0;
            tkEnableControl(n, kTimeOffset);
            tkEnableControl(n, kDisplacement);
        }
        showBound(n, kTimeOffset);
        showBound(n, kDisplacement);
    }

    // In Append the displacement depends on the other parameters, which may have been typed over
    // since. In Replace it is the user's own value and must stay.
    void recomputeDisplacement() {
        if (!appending()) return;
        continueFrom(lastY);
        showBound(n, kDisplacement);
    }

    void drawPreview() {
        rdSelectCanvas(n, kPreview);
        xyDrawTimeSeries(previewSeries, static_cast<unsigned char>(step));
    }

    // Replaces the preview's points with the curve of the current record and draws the result,
    // also when there is none.
    void computePreview() {
        if (!previewSeries) return;
        if (preview(previewSeries)) {
            xyComputeTimeSeriesPlotRange(previewSeries, step);
        } else {
            // Parameters without a curve show none.
            std::free(previewSeries->x);
            std::free(previewSeries->y);
            // The cursor read-out tests x for null, so pointers and counts have to be cleared
            // along with the memory.
            previewSeries->x = previewSeries->y = nullptr;
            previewSeries->count = previewSeries->capacity = 0;
        }
        drawPreview();
    }

    // The Stop that refuses parameters without a curve; true when there is one.
    bool curveAllowed() {
        // Computes the curve for its verdict alone. Running out of memory is reported apart from
        // bad parameters, because the user cannot cure it by typing other values.
        const XyCurveProblem problem = check();
        if (problem == XyCurveProblem::None) return true;
        if (problem == XyCurveProblem::OutOfMemory) {
            gnOutOfMemory(dialogName);
        } else {
            tkBeep();
            gnMessage(mkStop, xyCurveProblemText(problem));
        }
        return false;
    }

    // Opens the dialog: the mode from the series' last point, the preview.
    bool open() {
        // Remembered so that close can give the drawing back to the canvas that was current.
        drGetCurrentCanvas(&canvasWindow, &canvasControl);
        previewList = xyNewTimeSeriesList(1, 0);
        previewSeries = previewList ? xyNewTimeSeries(previewList) : nullptr;
        if (!previewSeries) {
            // The series belongs to the list, so freeing the list is the whole clean-up, here and
            // in close.
            xyFreeTimeSeriesList(previewList);
            return false;
        }
        tkFindWindow(n, 1, 1);
        // Both at 0 stands for a series without a last point, which is what SeriesEnd leaves when
        // it finds none. There is then nothing to continue, and the dialog starts in Replace.
        const bool canAppend = lastX != 0.0 || lastY != 0.0;
        *mode = canAppend ? 0 : 1;
        tkBindSelection(n, kMode, mode);
        tkBindReal(n, kTimeOffset, timeOffset, 3);
        tkBindReal(n, kDisplacement, displacement, 3);
        // Comes after the bindings, since it redisplays the two bound values.
        setAppend(canAppend);
        // Without a point to continue from, Append must not be selectable at all.
        if (!canAppend) tkDisableControl(n, kAppend);
        return true;
    }

    // The events both dialogs handle alike; true when handled.
    bool handleCommon(int code, int x, int y, int control) {
        switch (code) {
            case kAppend:
                setAppend(true);
                return true;
            case kReplace:
                setAppend(false);
                return true;
            case kUpdate:
                // Parameters typed since the last update shift the start of an appended curve, so
                // the displacement is renewed before the check and the drawing.
                recomputeDisplacement();
                // Tested before the canvas is cleared, so refused parameters leave the previous
                // preview standing. The event still counts as handled.
                if (!curveAllowed()) return true;
                rdSelectCanvas(n, kPreview);
                drClearCanvas();
                computePreview();
                return true;
            case EV_DIALOG_REDRAW:
                drSetWindowBackground(XY_BACKGROUND_COLOUR, n, kPreview);
                drawPreview();
                return true;
            case EV_MOVE:
            case EV_DRAG:
                // A preview without a curve has no points to read out.
                if (control == kPreview && previewSeries->x) {
                    rdSelectCanvas(n, kPreview);
                    xyShowCursorPosition(previewSeries, n, kXValue, kYValue, x, y);
                }
                return true;
            default: return false;
        }
    }

    // OK: the curve must be one, and an Append over rows that hold values
    // is asked about first.
    bool accept() {
        // The user may press OK without Update, so the start of the curve is matched to the last
        // point once more.
        recomputeDisplacement();
        if (!curveAllowed()) return false;
        if (appending() && incompleteRow > 0) {
            unsigned char answer = 0;
            gnInquiry(mkInquiry,
                      gnFormatText("Rows after row %d are incomplete; the curve will replace them. Continue?",
                                   incompleteRow)
                          .c_str(),
                      &answer);
            // Answering no returns to the open dialog with the parameters as typed.
            if (!answer) return false;
        }
        return true;
    }

    template <typename Handler>
    int run(Handler handle) {
        int result = 0;
        for (;;) {
            int x = 0, y = 0, dialog = n, w = -1, modifiers[6] = {};
            int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &w, &w, modifiers);
            // Closing the window is treated as Cancel.
            if (code == EV_CLOSE) code = 2;
            if (code == 1) {
                // A refused OK keeps the loop going, so the parameters can be corrected.
                if (!accept()) continue;
                result = 1;
                break;
            }
            if (code == 2) {
                // The controls write directly into the settings records, so leaving by Cancel has
                // to undo what was typed.
                tkRestoreBoundValues(n);
                break;
            }
            // The shared events come first; the dialog's own handler sees just what is left.
            if (!handleCommon(code, x, y, tkCurrentEvent.control)) handle(code);
        }
        return result;
    }

    void close() {
        drSelectCanvas(canvasWindow, canvasControl);
        tkCloseWindow(n);
        xyFreeTimeSeriesList(previewList);
        // The series was freed with its list, so the pointer must not survive.
        previewSeries = nullptr;
    }
};

// ---- The harmonic ----

XySimpleHarmonicSettings& H = xySimpleHarmonicSettings;

// The phase is given in units of pi. With magnitude 2, phase 0.5 and a last value of 5, the curve
// would start at 2, so the displacement becomes 3.
void harmonicContinueFrom(double lastY) {
    double start = H.magnitude * std::sin(H.phaseConstant * XY_PI);
    // The sine of a rounded multiple of pi is not quite 0; without this a phase of 1 would leave a
    // tiny remainder in the displacement.
    if (std::fabs(start) < 0.00001) start = 0.0;
    H.displacement = lastY - start;
}

bool harmonicPreview(TimeSeries* s) { return xyiShComputeTimeseries(&H, s, 0, 0, 0); }

XyCurveProblem harmonicCheck() {
    std::vector<double> x, y;
    // False goes with the dialog's record, whose frequency field may hold a period. The accepted
    // copy has an angular frequency, and the filling passes true for it.
    return xyHarmonicCurve(H, false, x, y);
}

void showUnit(int n) { tkSetText(n, kUnit, xyPeriodOrAngularFrequency == 0 ? "1/(t)" : "rad/(t)"); }

// ---- The growth/decay ----

XyGrowthDecaySettings& G = xyGrowthDecaySettings;

void growthDecayContinueFrom(double lastY) {
    // One curve starts at the displacement itself, the other at the displacement plus the
    // asymptote distance. For the latter, a last value of 10 and a distance of 4 give 6.
    G.displacement = G.decayOrGrowth == 1 ? lastY : lastY - G.asymptoteDistance;
}

bool growthDecayPreview(TimeSeries* s) { return xyiGdComputeTimeSeries(&G, s, 0, 0); }

XyCurveProblem growthDecayCheck() {
    std::vector<double> x, y;
    return xyGrowthDecayCurve(G, x, y);
}

void showCurvePicture(int n) { tkSetIconBitmap(n, kPicture, G.decayOrGrowth == 1 ? 67 : 66, 0, 0, 0); }

// The curve into the series with the texts sized to it first, so that a
// failure leaves the series as it was.
template <typename Curve, typename Put>
bool fill(TimeSeries* s, std::vector<XyCellText>* xTexts, std::vector<XyCellText>* yTexts, bool append, int first,
          Curve curve, Put put, const char* computer, const char* name) {
    std::vector<double> x, y;
    // This first computation tells whether there is a curve and how many points it has; put
    // computes it again when it writes the series.
    const XyCurveProblem problem = curve(x, y);
    if (problem == XyCurveProblem::OutOfMemory) gnOutOfMemory(computer);
    if (problem != XyCurveProblem::None) return false;
    // Never fewer than 12 slots. An appended curve of 30 points from slot 5 needs 35, while a
    // replacing one of 7 points gets 12.
    const std::size_t slots = std::max<std::size_t>(12, (append ? static_cast<std::size_t>(first) : 0) + x.size());
    try {
        // Texts are only ever lengthened, and a caller without texts may pass null.
        if (xTexts && xTexts->size() < slots) xTexts->resize(slots);
        if (yTexts && yTexts->size() < slots) yTexts->resize(slots);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        return false;
    }
    // Just the size was needed, so the memory is given back before put allocates for the series.
    x.clear();
    x.shrink_to_fit();
    y.clear();
    y.shrink_to_fit();
    if (!put(append ? 1 : 0, first)) return false;
    // An appended curve begins at the time and value of the series' last point, which would
    // otherwise stand there twice.
    xyRemoveRepeatedPoints(s);
    return true;
}

// The last point of the series' leading run of complete slots, and the
// row after which an Append would drop values.
struct SeriesEnd {
    // Is -1 when there is no complete slot, so that last + 1 is the first slot to fill in either
    // case.
    int last;
    double x = 0.0, y = 0.0;
    int incompleteRow = 0;
    explicit SeriesEnd(const TimeSeries* s) : last(xyLastCompleteSlot(s)) {
        if (last < 0) return;
        x = s->x[last];
        y = s->y[last];
        // With slots 0 to 4 complete and a value in slot 6, last is 4 and the row is 5, counted
        // from 1. Append would write from slot 5 on, over that value.
        if (xyNextUsedSlot(last, s) != -1) incompleteRow = last + 1;
    }
};

}  // namespace

// Returns 1 and fills out when the curve was accepted. On Cancel, or when the preview could not be
// created, it returns 0 and leaves out untouched.
int xyiXYSimpleHarmonicDialog(XySimpleHarmonicSettings* out, double lastX, double lastY, int step, int incompleteRow) {
    constexpr int n = kHarmonicDialog;
    Generator g{n,         lastX, lastY, step, incompleteRow, &H.appendOrReplace, &H.timeOffset, &H.displacement,
                harmonicContinueFrom, harmonicPreview, harmonicCheck, "xyiXYSimpleHarmonicDialog"};
    if (!g.open()) return 0;
    tkSetIconBitmap(n, kPicture, 64, 0, 0, 0);
    tkSetIconBitmap(n, kEquation, 65, 0, 0, 0);
    tkBindReal(n, kCycleLength, &H.numberOfPeriods, 3);
    tkBindReal(n, kMagnitude, &H.magnitude, 3);
    tkBindSelection(n, kChoice, &xyPeriodOrAngularFrequency);
    tkBindReal(n, kFrequency, &H.frequency, 4);
    tkBindReal(n, kPhase, &H.phaseConstant, 3);
    tkBindReal(n, kDamping, &H.dampingFactor, 3);
    tkBindCheck(n, kRepeat, flagOf(&H.repeatHarmonic));
    tkBindCheck(n, kDamp, flagOf(&H.dampHarmonic));
    bindCount(n, kDensityOrPoints, &H.pointDensity);
    bindCount(n, kRepetitions, &H.numberOfRepetitions);
    showUnit(n);
    // The dependent fields must match the check boxes from the start, as the record keeps its
    // flags from the previous use.
    enablePair(n, kRepetitions, kRepetitionsLabel, H.repeatHarmonic != 0);
    enablePair(n, kDamping, kDampingLabel, H.dampHarmonic != 0);
    tkSetFocusEdit(n, kCycleLength);
    g.computePreview();

    // Choosing the option that is already set also raises an event. Comparing with the choice last
    // shown keeps the frequency from being inverted again each time.
    std::int32_t shownChoice = xyPeriodOrAngularFrequency;
    const int result = g.run([&](int code) {
        switch (code) {
            case kRepeat: enablePair(n, kRepetitions, kRepetitionsLabel, H.repeatHarmonic != 0); break;
            case kDamp: enablePair(n, kDamping, kDampingLabel, H.dampHarmonic != 0); break;
            case kFirstChoice:
            case kSecondChoice:
                if (xyPeriodOrAngularFrequency != shownChoice) {
                    // A period becomes its angular frequency and back; 0 has neither.
                    if (H.frequency != 0.0) H.frequency = XY_TWO_PI / H.frequency;
                    shownChoice = xyPeriodOrAngularFrequency;
                    showBound(n, kFrequency);
                }
                showUnit(n);
                break;
            default: break;
        }
    });
    // The record itself keeps what the user typed, for the next opening; just the copy is
    // converted, so a period of 2 leaves as about 3.1416.
    if (result == 1 && out) {
        *out = H;
        if (xyPeriodOrAngularFrequency == 0) out->frequency = XY_TWO_PI / H.frequency;
    }
    g.close();
    return result;
}

// Follows the same course and the same results as the harmonic's dialog, but hands the record out
// unconverted.
int xyiXYGrowthDecayDialog(XyGrowthDecaySettings* out, double lastX, double lastY, int step, int incompleteRow) {
    constexpr int n = kGrowthDecayDialog;
    Generator g{n,         lastX, lastY, step, incompleteRow, &G.appendOrReplace, &G.timeOffset, &G.displacement,
                growthDecayContinueFrom, growthDecayPreview, growthDecayCheck, "xyiXYGrowthDecayDialog"};
    if (!g.open()) return 0;
    showCurvePicture(n);
    tkBindReal(n, kCycleLength, &G.curveLength, 3);
    tkBindReal(n, kTimeConstant, &G.timeConstant, 3);
    tkBindReal(n, kAsymptote, &G.asymptoteDistance, 3);
    tkBindSelection(n, kChoice, &G.decayOrGrowth);
    tkBindCheck(n, kRepeat, flagOf(&G.repeatCycle));
    bindCount(n, kDensityOrPoints, &G.numberOfPoints);
    bindCount(n, kRepetitions, &G.numberOfRepetitions);
    enablePair(n, kRepetitions, kRepetitionsLabel, G.repeatCycle != 0);
    tkSetFocusEdit(n, kCycleLength);
    g.computePreview();

    const int result = g.run([&](int code) {
        switch (code) {
            case kRepeat: enablePair(n, kRepetitions, kRepetitionsLabel, G.repeatCycle != 0); break;
            case kFirstChoice:
            case kSecondChoice:
                showCurvePicture(n);
                // The two curves start at different heights, so an appended one needs a new
                // displacement before it is drawn. Unlike typed parameters, this choice shows in
                // the preview without Update.
                g.recomputeDisplacement();
                g.computePreview();
                break;
            default: break;
        }
    });
    if (result == 1 && out) *out = G;
    g.close();
    return result;
}

// Finds the end of the series, lets the user set the curve and then fills the series. False covers
// Cancel as well as failure.
bool xyidefineTimeseriesHarmonic(TimeSeries* s, std::vector<XyCellText>* xTexts, std::vector<XyCellText>* yTexts,
                                 int step) {
    if (!s) return false;
    const SeriesEnd end(s);
    XySimpleHarmonicSettings p;
    if (!xyiXYSimpleHarmonicDialog(&p, end.x, end.y, step, end.incompleteRow)) return false;
    // Works on the accepted copy p, whose frequency is already angular. Filling starts right after
    // the last complete slot when appending.
    return fill(
        s, xTexts, yTexts, p.appendOrReplace == 0, end.last + 1,
        [&](std::vector<double>& x, std::vector<double>& y) { return xyHarmonicCurve(p, true, x, y); },
        [&](int append, int first) { return xyiShComputeTimeseries(&p, s, 1, append, first); }, "xyiShComputeTimeseries",
        "xyidefineTimeseriesHarmonic");
}

// The same sequence for the growth/decay: the end of the series, the dialog, then the filling with
// the accepted copy.
bool xyidefineTimeseriesGrowthDecay(TimeSeries* s, std::vector<XyCellText>* xTexts,
                                    std::vector<XyCellText>* yTexts, int step) {
    if (!s) return false;
    const SeriesEnd end(s);
    XyGrowthDecaySettings p;
    if (!xyiXYGrowthDecayDialog(&p, end.x, end.y, step, end.incompleteRow)) return false;
    return fill(
        s, xTexts, yTexts, p.appendOrReplace == 0, end.last + 1,
        [&](std::vector<double>& x, std::vector<double>& y) { return xyGrowthDecayCurve(p, x, y); },
        [&](int append, int first) { return xyiGdComputeTimeSeries(&p, s, append, first); }, "xyiGdComputeTimeSeries",
        "xyidefineTimeseriesHarmonic");
}
