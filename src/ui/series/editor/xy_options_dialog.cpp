// The editor's "XY Series Options": the current series' display precision,
// absolute or delta columns, repeat and cycle value, the filling of a
// column from a beginning and an increment, and the slots of a free series.
// The dialog works on a copy of the series' fields; OK applies them all at
// once, Cancel leaves the series as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/series/xy/xy_series.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"

namespace {

constexpr int kOptions = 66;

// The enabling calls below pass a first and a last id, such as kXBegin and kXGrowthLabel (6 and
// 11) for a column's filling fields. Renumbering a control therefore has to keep these pairs in
// order, with the fields that belong together between them.
enum : int {
    kXHeading = 4,
    kFillX = 5,
    kXBegin = 6,
    kXIncrement = 8,
    kXGrowth = 10,
    kXGrowthLabel = 11,
    kXDelta = 12,
    kXDecimals = 14,
    kYHeading = 17,
    kFillY = 18,
    kYBegin = 19,
    kYIncrement = 21,
    kYGrowth = 23,
    kYGrowthLabel = 24,
    kYDelta = 25,
    kYDecimals = 27,
    kRepeat = 29,
    kFields = 30,
    kFieldsLabel = 31,
    kCycle = 33,
    kCycleLabel = 34,
};

constexpr int kEdits[] = {kXBegin, kXIncrement, kXGrowth, kXDecimals, kYBegin, kYIncrement,
                          kYGrowth, kYDecimals, kFields, kCycle};

// The event loop uses this to follow which edit field the user is in: an event code that is one of
// these ids becomes the focused field, while codes of checks and buttons leave it alone.
bool isEdit(int code) { return std::find(std::begin(kEdits), std::end(kEdits), code) != std::end(kEdits); }

// The series' fields the dialog shows, with the display precision.
struct OptionFields {
    double xBegin, xIncrement, xGrowth;
    std::int32_t xDelta, xDecimals;
    double yBegin, yIncrement, yGrowth;
    std::int32_t yDelta, yDecimals;
    BYTE repeat;
    double cycleStart;
    std::int32_t fields;

    // The braces fill the members by position, so the order here must match the declaration order
    // above. The decimals come from the display globals and not from the series, and the number of
    // slots is the series' capacity.
    static OptionFields of(const TimeSeries* s) {
        return {s->xBegin,    s->xIncrement,    s->xGrowth,   s->xDeltaDisplay, xyXDecimalPlaces,
                s->yBegin,    s->yIncrement,    s->yGrowth,   s->yDeltaDisplay, xyYDecimalPlaces,
                s->repeat,    s->cycleStart,    s->capacity};
    }
    // The slot count is left out on purpose of order: capacity may change only together with the
    // arrays, which xyiApplyXYOptions reallocates. The decimals go to the series and to the
    // display globals, so both agree afterwards.
    void store(TimeSeries* s) const {
        s->xBegin = xBegin, s->xIncrement = xIncrement, s->xGrowth = xGrowth, s->xDeltaDisplay = xDelta;
        s->yBegin = yBegin, s->yIncrement = yIncrement, s->yGrowth = yGrowth, s->yDeltaDisplay = yDelta;
        s->repeat = repeat, s->cycleStart = cycleStart;
        xyXDecimalPlaces = s->xDecimals = xDecimals;
        xyYDecimalPlaces = s->yDecimals = yDecimals;
    }
};

std::int8_t* flagOf(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// The minutes are padded to two digits: 1 hour and 5 minutes give "1:05". Only whole minutes
// appear, so the text can hold less than the value it was made from.
std::string hoursMinutes(double minutes) {
    int hours = 0, rest = 0;
    xyMinutesToHoursMinutes(minutes, &hours, &rest);
    return gnFormatText("%d:%02d", hours, rest);
}

std::string fieldText(int n, int id) {
    HWND field = tkGetControlHandle(n, id);
    if (!field) return {};
    const int length = GetWindowTextLengthA(field);
    // One character more than the reported length leaves room for the terminating zero, which the
    // resize below cuts off again.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowTextA(field, text.data(), static_cast<int>(text.size()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// A column whose delta display changed holds other values for the same
// table: running sums of the defined values when it now shows deltas,
// differences of neighbours when it shows them absolute again.
void reinterpretColumn(double* v, int slots, bool nowDelta) {
    // Undefined slots are skipped and neighbours are the nearest defined ones. Turned to deltas,
    // 1, 2, 3 become 1, 3, 6, and turned back, 1, 3, 6 become 1, 2, 3. The first defined value
    // stays as it is. Sums build on the already rewritten slot v[previous], but differences need
    // the value from before rewriting, hence previousOld.
    int previous = -1;
    double previousOld = 0.0;
    for (int i = 0; i < slots; ++i) {
        if (!xyIsValid(v[i])) continue;
        const double old = v[i];
        if (previous >= 0) v[i] = nowDelta ? v[previous] + old : old - previousOld;
        previous = i;
        previousOld = old;
    }
}

}  // namespace

// Expects the new options to be stored in the series already; the old delta settings come as
// arguments because the series no longer holds them. False means that the series is null or memory
// ran out, and in both cases its arrays, capacity and count are untouched.
bool xyiApplyXYOptions(TimeSeries* s, int kind, int fillX, int fillY, int fields, int oldXDelta, int oldYDelta,
                       int step) {
    if (!s) return false;
    if (kind == 1) {
        // At least 12 slots are allocated even for a shorter series: 5 fields give arrays of 12
        // but a capacity of 5.
        const int slots = std::max(fields, 12);
        const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(slots);
        double* nx = static_cast<double*>(utMalloc(bytes));
        double* ny = nx ? static_cast<double*>(utMalloc(bytes)) : nullptr;
        // The second allocation is tried only after the first succeeded, so this one test covers
        // both; freeing a null nx does nothing.
        if (!ny) {
            std::free(nx);
            gnOutOfMemory("xyiApplyXYOptions");
            return false;
        }
        // Going from 20 slots to 8 keeps the first 8; going from 5 to 8 keeps 5 and marks the rest
        // as undefined. With either array missing nothing is copied. The clamp needs fields to be
        // at least 0, which the dialog's lower limit of 1 provides.
        const int kept = s->x && s->y ? std::clamp(s->capacity, 0, fields) : 0;
        std::copy(s->x, s->x + kept, nx);
        std::copy(s->y, s->y + kept, ny);
        std::fill(nx + kept, nx + slots, XY_NO_DATA);
        std::fill(ny + kept, ny + slots, XY_NO_DATA);
        // The old arrays are given up only now, after both new ones exist and hold the copied
        // values.
        std::free(s->x);
        std::free(s->y);
        s->x = nx;
        s->y = ny;
        s->capacity = fields;
        s->count = std::min(s->count, fields);
    }
    // Generated values and filled gaps come first, so the delta conversion below works on the
    // finished columns. The plot range follows after that, since it has to see the converted
    // values.
    xyGenerateTimeSeriesValues(s, fillX, fillY);
    xyFillTimeSeriesGaps(s);
    // Both settings are compared as yes or no, so a change from one nonzero value to another does
    // not convert the column.
    if (s->x && (s->xDeltaDisplay != 0) != (oldXDelta != 0)) reinterpretColumn(s->x, s->capacity, s->xDeltaDisplay != 0);
    if (s->y && (s->yDeltaDisplay != 0) != (oldYDelta != 0)) reinterpretColumn(s->y, s->capacity, s->yDeltaDisplay != 0);
    xyEditor.offset = 0;
    xyiInitTimeValueStrings();
    xyiShowTimeValueStrings(true);
    xyComputeTimeSeriesPlotRange(s, step);
    xyiRedrawPlot();
    return true;
}

// Returns 1 after a successful OK and 2 after Cancel, closing, or a null series. The offset may be
// null; it is set to 0 only on success.
int xyiXYOptionsDialog(const char* xHeading, const char* yHeading, TimeSeries* s, int* offset, int step) {
    if (!s) return 2;
    constexpr int n = kOptions;
    const int kind = xyEditor.working ? xyEditor.working->kind : 1;
    // This untouched snapshot serves twice: it supplies the delta settings from before the dialog,
    // and it puts the options back when applying fails.
    const OptionFields opened = OptionFields::of(s);
    OptionFields f = opened;
    BYTE fillX = kind == 2 ? 1 : 0, fillY = 0;
    const bool hours = xyTimeAsHoursMinutes != 0;
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);

    tkFindWindow(n, 1, 1);
    tkSetText(n, kXHeading, xHeading ? xHeading : "");
    tkSetText(n, kYHeading, yHeading ? yHeading : "");
    tkBindCheck(n, kFillX, flagOf(&fillX));
    // Times in hours and minutes are texts the dialog reads itself.
    std::string shownBegin, shownIncrement;
    if (hours) {
        tkSetText(n, kXBegin, (shownBegin = hoursMinutes(f.xBegin)).c_str());
        tkSetText(n, kXIncrement, (shownIncrement = hoursMinutes(f.xIncrement)).c_str());
    } else {
        tkBindReal(n, kXBegin, &f.xBegin, f.xDecimals);
        tkBindReal(n, kXIncrement, &f.xIncrement, f.xDecimals);
    }
    tkBindReal(n, kXGrowth, &f.xGrowth, f.xDecimals);
    tkBindSelection(n, kXDelta, &f.xDelta);
    tkBindLong(n, kXDecimals, &f.xDecimals);
    tkSetLongLimits(n, kXDecimals, 0, 15);
    tkBindCheck(n, kFillY, flagOf(&fillY));
    tkBindReal(n, kYBegin, &f.yBegin, f.yDecimals);
    tkBindReal(n, kYIncrement, &f.yIncrement, f.yDecimals);
    tkBindReal(n, kYGrowth, &f.yGrowth, f.yDecimals);
    tkBindSelection(n, kYDelta, &f.yDelta);
    tkBindLong(n, kYDecimals, &f.yDecimals);
    tkSetLongLimits(n, kYDecimals, 0, 15);
    // Bound as it is: Cancel must leave the series' repeat as it found it.
    tkBindCheck(n, kRepeat, flagOf(&f.repeat));
    tkBindReal(n, kCycle, &f.cycleStart, f.xDecimals);
    tkBindLong(n, kFields, &f.fields);
    tkSetLongLimits(n, kFields, 1, 10000);
    tkSetControlsEnabled(n, kXBegin, kXGrowthLabel, false);
    tkSetControlsEnabled(n, kYBegin, kYGrowthLabel, false);
    tkSetControlsEnabled(n, kCycle, kCycleLabel, f.repeat != 0);
    // Only kind 1 lets the user change the number of slots, matching xyiApplyXYOptions, which
    // reallocates for that kind alone.
    tkSetControlsEnabled(n, kFields, kFieldsLabel, kind == 1);
    tkSetFocusEdit(n, kXDecimals);

    // A time text the user changed becomes minutes; one that does not read
    // as hours and minutes keeps the value it had.
    const auto takeTime = [&](int id) {
        double& value = id == kXBegin ? f.xBegin : f.xIncrement;
        std::string& shown = id == kXBegin ? shownBegin : shownIncrement;
        const std::string text = fieldText(n, id);
        int h = 0, m = 0;
        // Text equal to what was shown is not converted, so a begin of 90.5 minutes does not lose
        // its half minute just because the user passed through the field.
        if (text != shown && std::sscanf(text.c_str(), "%d:%d", &h, &m) == 2) value = xyHoursMinutesToMinutes(h, m);
        // The field is rewritten from the value, which also replaces an unreadable entry by the
        // time still in force.
        shown = hoursMinutes(value);
        tkSetText(n, id, shown.c_str());
    };

    // Must name the same field as the tkSetFocusEdit call above, as no event has reported the
    // focus yet.
    int focused = kXDecimals;
    int result = 2;
    for (;;) {
        int x = 0, y = 0, dialog = n, w = -1, modifiers[6] = {};
        int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &w, &w, modifiers);
        if (code == EV_CLOSE) code = 2;
        // A time field is read when an event with another code arrives. OK counts as one, so a
        // time typed just before it is converted before the store below; Cancel skips the reading.
        if (hours && code != 2 && code != focused && (focused == kXBegin || focused == kXIncrement)) takeTime(focused);
        if (isEdit(code)) focused = code;
        if (code == 2) {
            tkRestoreBoundValues(n);
            break;
        }
        if (code == 1) {
            f.store(s);
            // When memory runs out the earlier options return to the series, and the dialog stays
            // open with the user's entries still in f.
            if (!xyiApplyXYOptions(s, kind, fillX, fillY, f.fields, opened.xDelta, opened.yDelta, step)) {
                opened.store(s);
                continue;
            }
            if (offset) *offset = 0;
            result = 1;
            break;
        }
        switch (code) {
            case kFillX:
                // A list of one point per step always takes its x from the
                // beginning and increment.
                if (kind == 2) {
                    fillX = 1;
                    tkSetCheck(n, kFillX, 1);
                } else {
                    tkSetControlsEnabled(n, kXBegin, kXGrowthLabel, fillX != 0);
                }
                break;
            case kFillY: tkSetControlsEnabled(n, kYBegin, kYGrowthLabel, fillY != 0); break;
            case kRepeat: tkSetControlsEnabled(n, kCycle, kCycleLabel, f.repeat != 0); break;
            case EV_DIALOG_REDRAW:
                xyiSetEditTool(xyEditTool);
                xyiRedrawPlot();
                break;
            default: break;
        }
    }
    // Both ways out of the loop pass here, so the canvas that was current on entry is selected
    // again before the window closes.
    drSelectCanvas(window, control);
    tkCloseWindow(n);
    return result;
}
