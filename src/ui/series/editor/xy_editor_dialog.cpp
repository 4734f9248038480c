// The XY Series Editor's dialog: opening on copies of the caller's series,
// the event loop, accepting the copies back and discarding them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/files/xy_series_file.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "render/style/draw_calls.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

// Runs a modal editing session on working copies of the caller's series. Opening copies each
// series, links the original to its copy and turns delta columns into running sums. The event loop
// then commits the focused field before it acts on a control, and both the table and the plot are
// rebuilt from the current copy. OK completes or compacts the copies, turns them back into deltas
// and writes them through the links, while Cancel clears the links and frees the copies. The one
// state record is reset at each opening, so its settings must be stored before the copies are
// made.
std::int32_t xyEditTool = 1;
XyEditorState xyEditor;

namespace {

XyEditorState& E = xyEditor;

// The normal curve, Disp Opts and Assign are never offered.
constexpr int kNeverEnabled[] = {48, 56, 70};

bool neverEnabled(int id) { return std::find(std::begin(kNeverEnabled), std::end(kNeverEnabled), id) != std::end(kNeverEnabled); }

// A request to enable one of the never-offered controls disables it instead, so callers can pass
// whole id lists without sorting those out.
void enable(int id, bool on) {
    if (on && !neverEnabled(id))
        tkEnableControl(kXyDialog, id);
    else
        tkDisableControl(kXyDialog, id);
}

// The first row whose fields stay greyed: rows past the required count
// (one fewer with steps) when it is below 12.
int firstGreyRow() {
    // With 8 required points rows 0 to 7 stay open, and with steps rows 0 to 6. A count of 12 or
    // more returns here, so steps take no row away; a count of 0 greys every row.
    if (E.requiredCount >= kXyRows) return kXyRows;
    const int n = E.step ? E.requiredCount - 1 : E.requiredCount;
    return std::clamp(n, 0, kXyRows);
}

// Ids 66 (new series) and 68 (import) are left out on purpose: they are the two ways to get a
// series into an empty list.
void xyiDisableEditorControls() {
    for (int id : {kXyList, kXyName, kXyScroll, 44, 46, 47, 48, 49, 50, 51, 52, kXyCanvas, 54, 55, 76, 59, 62, 80, 56,
                   67, 69, 70, 79, 73, 74, 77, 78, 75})
        tkDisableControl(kXyDialog, id);
    for (int r = 0; r < kXyRows; ++r) {
        tkDisableControl(kXyDialog, xyRowX(r));
        tkDisableControl(kXyDialog, xyRowY(r));
        if (xyValuesOnly) tkSetText(kXyDialog, xyRowXText(r), "  ");
    }
}

void xyiEnableEditorControls() {
    for (int id : {kXyList, kXyName, 44, 46, 47, 48, 49, 50, 51, 52, kXyCanvas, 54, 55, 76, 59, 62, 80, 56, 66, 67, 68,
                   69, 70, 79, 73, 74, 77, 78, 75})
        enable(id, true);
    // Must follow the general pass, which has just enabled these four. Compacting, inserting a
    // line and the two curve generators could change the fixed number of points or their x values.
    if (xyValuesOnly)
        for (int id : {78, 74, 46, 47}) tkDisableControl(kXyDialog, id);
    const int grey = firstGreyRow();
    for (int r = 0; r < kXyRows; ++r) {
        enable(xyRowX(r), r < grey && !xyValuesOnly);
        enable(xyRowY(r), r < grey);
    }
}

void xyiSetEditorBitmaps() {
    tkSetIconBitmap(kXyDialog, 54, 50, 0, 0, 0);
    tkSetIconBitmap(kXyDialog, 55, 51, 0, 0, 0);
    tkSetIconBitmap(kXyDialog, 76, 41, 0, 0, 0);
    // These icon buttons take the bitmap six above their own id: 46 shows 52, and 52 shows 58.
    for (int id = 46; id <= 52; ++id) tkSetIconBitmap(kXyDialog, id, id + 6, 0, 0, 0);
}

void xyiSetPlotCursor() {
    const int type = xyEditTool == 1 ? TK_CURSOR_CROSS : xyEditTool == 2 ? TK_CURSOR_ZOOMIN : 0;
    tkSetWindowCursor(kXyDialog, kXyCanvas, type);
}

}  // namespace

// Also called with xyEditTool itself, to set the buttons and cursor again after opening, a redraw
// or a new series.
void xyiSetEditTool(int tool) {
    xyEditTool = std::clamp(tool, 0, 2);
    // In the order of the tool numbers, so the index is the tool; the cases for 54, 55 and 76 in
    // handle use the same mapping.
    const int buttons[3] = {54, 55, 76};
    for (int i = 0; i < 3; ++i) tkSetIconButtonState(kXyDialog, buttons[i], i == xyEditTool ? 0 : 1);
    xyiSetPlotCursor();
}

namespace {

// The list box holds the names whole, however long.
void xyiUpdateTimeSeriesNames() {
    HWND box = GetDlgItem(tkGetWindowHandle(kXyDialog), kXyList);
    if (!box) return;
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    int i = 0;
    for (const TimeSeries* s = E.working ? E.working->head : nullptr; s; s = s->next, ++i) {
        const LRESULT at = SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->name));
        if (at >= 0) SendMessageA(box, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
    // The series id serves as the row index here, and pickFromList compares the selected row with
    // ids. Ids must therefore run 0, 1, 2 and so on in list order, which is why the list is sorted
    // before it is shown. With no current series, -1 removes the selection.
    E.listSelection = E.current ? E.current->id : -1;
    SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(E.listSelection), 0);
}

// Another series becomes current: its name, texts from row 1, plot and
// scroll bar.
void makeCurrent(TimeSeries* s, bool computeRange) {
    // Passing false leaves the old highlights on the canvas, since the full redraw at the end
    // replaces the picture anyway.
    xyiClearPointSelection(false);
    E.selectedPoint = -1;
    E.current = s;
    E.offset = 0;
    // An import asks for a new range. Picking, creating or deleting a series keeps the range
    // stored in the series, so a view set earlier is still there on return.
    if (s && computeRange) xyComputeTimeSeriesPlotRange(s, E.step ? 1 : 0);
    tkSetText(kXyDialog, kXyName, s ? s->name : "");
    // The texts are built from E.current, so it must be set before this, and the table can be
    // shown only once the texts exist.
    xyiInitTimeValueStrings();
    xyiShowTimeValueStrings(true);
    xyiUpdateTimeSeriesNames();
    xyiRedrawPlot();
}

void clearCanvas() {
    rdSelectCanvas(kXyDialog, kXyCanvas);
    drClearCanvas();
    tkRedrawControl(kXyDialog, kXyCanvas);
}

// Gives a values-only series the required count of slots: the x of its
// last point repeated, the y empty.
bool fitFixedSlots(TimeSeries* c) {
    // The arrays get at least 12 slots so that each table row has one behind it, even when fewer
    // points are required. With 5 required and 3 points ending at x = 2, slots 3 to 11 get x = 2
    // and an empty y.
    const int slots = std::max(E.requiredCount, kXyRows);
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(slots);
    double* nx = static_cast<double*>(std::realloc(c->x, bytes));
    // Stored at once, because a successful realloc has already released the old block. If the y
    // array then fails, c->x is still a valid pointer to free.
    if (nx) c->x = nx;
    double* ny = nx ? static_cast<double*>(std::realloc(c->y, bytes)) : nullptr;
    if (!ny) {
        gnOutOfMemory("xyiInitTimeValueStrings");
        std::free(c->x);
        std::free(c->y);
        c->x = c->y = nullptr;
        c->count = c->capacity = 0;
        return false;
    }
    c->y = ny;
    const int points = std::clamp(c->count, 0, slots);
    const double lastX = points > 0 ? c->x[points - 1] : XY_NO_DATA;
    for (int i = points; i < slots; ++i) {
        c->x[i] = lastX;
        c->y[i] = XY_NO_DATA;
    }
    // The capacity is the required count, not the allocated size, so the spare table slots are not
    // counted as part of the series.
    c->capacity = E.requiredCount;
    return true;
}

TimeSeries* copyInto(TimeSeriesList* list, const TimeSeries* s) {
    // A series that lacks either array is added with a count of 0, so its missing values are not
    // read.
    TimeSeries* c = xyAddTimeSeries(list, s->x, s->y, s->x && s->y ? s->count : 0, s->name, s->xDeltaDisplay,
                                    s->xBegin, s->xIncrement, s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement,
                                    s->yGrowth, s->repeat, s->cycleStart, s->id, s->xDecimals, s->yDecimals);
    if (!c) return nullptr;
    // The plot range and the mark are not among the arguments above, so they are carried over
    // separately.
    c->xMin = s->xMin, c->xMax = s->xMax, c->yMin = s->yMin, c->yMax = s->yMax;
    c->keepMark = s->keepMark;
    return c;
}

void xyiInitTimeSeriesDialog(TimeSeriesList* list, TimeSeries* callerCurrent, const char* xHeading,
                             const char* yHeading) {
    xyiSetEditorBitmaps();
    tkSetText(kXyDialog, 4, xHeading ? xHeading : "");
    tkSetText(kXyDialog, 6, yHeading ? yHeading : "");
    // The decimal places are shared globals, taken from the caller's current series, or 4 when
    // there is none.
    xyXDecimalPlaces = callerCurrent ? callerCurrent->xDecimals : 4;
    xyYDecimalPlaces = callerCurrent ? callerCurrent->yDecimals : 4;
    // Each row has two x controls in the same place: an edit field, and a plain text for
    // values-only use, where x cannot be changed.
    for (int r = 0; r < kXyRows; ++r) {
        if (xyValuesOnly) {
            tkHideControl(kXyDialog, xyRowX(r));
            tkShowControl(kXyDialog, xyRowXText(r));
        } else {
            tkShowControl(kXyDialog, xyRowX(r));
            tkHideControl(kXyDialog, xyRowXText(r));
        }
    }
    E.working = xyNewTimeSeriesList(list->kind, E.requiredCount);
    E.current = nullptr;
    // With nothing to edit, the controls other than new and import stay off until one of those two
    // brings in a series.
    if (!E.working || !list->head) {
        xyiDisableEditorControls();
        xyiUpdateTimeSeriesNames();
        return;
    }
    xyiEnableEditorControls();
    for (TimeSeries* s = list->head; s; s = s->next) {
        TimeSeries* c = copyInto(E.working, s);
        // This link is how OK finds the copy that belongs to each original. It must be cleared
        // before the working list is freed.
        s->copy = c;
        if (!c) continue;
        if (s == callerCurrent) E.current = c;
        if (xyValuesOnly) fitFixedSlots(c);
        xyComputeTimeSeriesPlotRange(c, E.step ? 1 : 0);
    }
    // Used when the caller named no current series, or one that is not in its list.
    if (!E.current) E.current = E.working->head;
    xySortTimeSeriesList(E.working);
    // From here until OK the copies hold absolute values. OK must therefore turn them back, and an
    // export writes running sums.
    for (TimeSeries* c = E.working->head; c; c = c->next) xyiDeltasToAbsolute(c);
}

// Completion or compaction before a series leaves the editor.
void finishSeries(TimeSeries* s) {
    if (xyValuesOnly)
        xyiCompleteFixedTimeSeries(s, E.requiredCount);
    else
        xyCompactTimeSeries(s);
}

void xyiAcceptTimeSeriesEdits() {
    TimeSeriesList* list = E.callerList;
    TimeSeries* chosen = nullptr;
    // Completion or compaction has to come first: a delta is the difference of neighbouring slots,
    // and an empty slot between two points would enter the subtraction as if it were a value.
    for (TimeSeries* c = E.working->head; c; c = c->next) {
        finishSeries(c);
        xyiAbsoluteToDeltas(c);
    }
    for (TimeSeries* s = list->head; s; s = s->next) {
        // A copy deleted in the editor has had its link cleared.
        TimeSeries* c = s->copy;
        // Marked, not removed: the caller deletes these series after the dialog returns 1.
        if (!c) {
            s->deleteMark = 1;
            s->copy = nullptr;
            continue;
        }
        const std::size_t slots = static_cast<std::size_t>(std::max(c->capacity, 0));
        // At least one element is requested, because malloc of 0 bytes may return null, which
        // would look like running out of memory.
        const std::size_t bytes = sizeof(double) * (slots > 0 ? slots : 1);
        double* nx = static_cast<double*>(std::malloc(bytes));
        double* ny = static_cast<double*>(std::malloc(bytes));
        if (!nx || !ny) {
            std::free(nx);
            std::free(ny);
            gnOutOfMemory("xyiAcceptTimeSeriesEdits");
            continue;
        }
        // The values go into fresh arrays because the copy's own arrays are released with the
        // working list below.
        if (slots > 0 && c->x && c->y) {
            std::memcpy(nx, c->x, sizeof(double) * slots);
            std::memcpy(ny, c->y, sizeof(double) * slots);
        }
        // The structure assignment below overwrites everything, including the list links and array
        // pointers. The links are kept here and put back, so the series holds its place in the
        // caller's list.
        TimeSeries* prev = s->prev;
        TimeSeries* next = s->next;
        std::free(s->x);
        std::free(s->y);
        *s = *c;
        s->prev = prev;
        s->next = next;
        s->x = nx;
        s->y = ny;
        s->copy = c;
        s->deleteMark = 0;
        if (c == E.current) chosen = s;
        c->copy = c;  // written back
    }
    // Copies without the written-back mark were made in the editor and are added to the caller's
    // list. This comes after the loop over that list, which would otherwise walk over the added
    // series too and look for their copies.
    for (TimeSeries* c = E.working->head; c; c = c->next) {
        if (c->copy == c) continue;
        TimeSeries* added = copyInto(list, c);
        if (!added) continue;
        added->id = c->id;
        if (c == E.current) chosen = added;
    }
    // Clears the links while the copies still exist, so none is left pointing at freed memory.
    for (TimeSeries* s = list->head; s; s = s->next) s->copy = nullptr;
    xySortTimeSeriesList(list);
    xyFreeTimeSeriesList(E.working);
    // Points at the caller's series instead of the freed copy; the dialog hands this pointer out
    // after OK.
    E.current = chosen;
}

void xyiDiscardTimeSeriesEdits() {
    for (TimeSeries* s = E.callerList->head; s; s = s->next) s->copy = nullptr;
    xyFreeTimeSeriesList(E.working);
    E.current = nullptr;
}

// Commits the focused field before an event; false when the value was
// refused (the event is dropped).
bool commitFocused(int code) {
    // Cancel (2), deleting the series (67) and deleting a line (73) skip the commit. Their text is
    // about to be dropped, and a refused value must not block them.
    if (E.focused < 0 || code == 2 || code == 67 || code == 73) return true;
    bool changed = false;
    const int oldId = E.current ? E.current->id : -1;
    if (xyiCommitTimeValueField(E.focused, &changed)) return false;
    if (changed) {
        E.changed = true;
        // In a delta column one value enters the running sums of the slots after it, so the whole
        // table is committed before the plot is drawn.
        if (E.current && (E.current->xDeltaDisplay || E.current->yDeltaDisplay)) xyiCommitTimeValueStrings();
        xyiRedrawPlot();
        E.selectedPoint = -1;
        E.box.clear();
        // A rename re-sorts the list: the box shows the new name in its place.
        if (E.focused == kXyName || (E.current && E.current->id != oldId)) xyiUpdateTimeSeriesNames();
    } else if (code != 74 && code != 73) {
        // Insert keeps the row of the focused field.
        xyiDropSelectedPoint(true);
        xyiClearPointSelection(true);
    }
    return true;
}

bool startsNewSeries() {
    if (E.working && E.working->head) {
        // A value refused in the present series stops the new one, so the user stays where the bad
        // value is.
        if (E.current && xyiCommitTimeValueStrings()) return false;
    } else {
        // The list was empty, so most controls had been disabled.
        xyiEnableEditorControls();
    }
    return true;
}

void showNewCurrent(TimeSeries* s) {
    // Sorting comes before the list box is refilled, because the box selects its row by the series
    // id.
    xySortTimeSeriesList(E.working);
    makeCurrent(s, false);
    xyiFocusField(kXyName);
    xyiSetScrollBar();
    xyiSetEditTool(xyEditTool);
    E.changed = true;
}

void newSeries() {
    if (!startsNewSeries()) return;
    TimeSeries* s = xyNewTimeSeries(E.working);
    if (!s) return;
    std::snprintf(s->name, sizeof s->name, "%s", "new series");
    if (xyValuesOnly) {
        // All series of a values-only list are meant to share their x values, so a new one takes
        // them from the caller's first series.
        const TimeSeries* model = E.callerList->head;
        const int slots = std::max(E.requiredCount, kXyRows);
        s->x = static_cast<double*>(std::malloc(sizeof(double) * slots));
        s->y = static_cast<double*>(std::malloc(sizeof(double) * slots));
        if (!s->x || !s->y) {
            // Either both arrays exist or neither does; other code here tests the pair that way.
            std::free(s->x);
            std::free(s->y);
            s->x = s->y = nullptr;
            gnOutOfMemory("xyiInitTimeValueStrings");
        } else {
            for (int i = 0; i < slots; ++i) {
                // With 5 required points and a model of capacity 5, slots 0 to 4 take its x and
                // slots 5 to 11 stay empty.
                s->x[i] = model && model->x && i < model->capacity ? model->x[i] : XY_NO_DATA;
                s->y[i] = XY_NO_DATA;
            }
            s->capacity = model ? std::min(model->capacity, slots) : E.requiredCount;
            if (s->capacity <= 0) s->capacity = E.requiredCount;
        }
    } else if (s->capacity <= 0 || !s->x) {
        // A series without storage starts with one empty slot for each of the 12 table rows.
        s->x = static_cast<double*>(std::malloc(sizeof(double) * kXyRows));
        s->y = static_cast<double*>(std::malloc(sizeof(double) * kXyRows));
        if (!s->x || !s->y) {
            std::free(s->x);
            std::free(s->y);
            s->x = s->y = nullptr;
            s->capacity = 0;
            gnOutOfMemory("xyiInitTimeValueStrings");
        } else {
            for (int i = 0; i < kXyRows; ++i) s->x[i] = s->y[i] = XY_NO_DATA;
            s->capacity = kXyRows;
        }
    }
    s->count = 0;
    showNewCurrent(s);
    clearCanvas();
}

void deleteSeries() {
    unsigned char answer = 0;
    gnInquiry(mkInquiry, "Delete the current XY series?", &answer);
    if (!answer || !E.current) return;
    // Done while the series still exists, since the selection refers to its slots.
    xyiClearPointSelection(false);
    E.selectedPoint = -1;
    TimeSeries* gone = E.current;
    E.current = nullptr;
    // The caller's series loses its copy: a later series made in the editor
    // may be given the same address.
    for (TimeSeries* s = E.callerList->head; s; s = s->next)
        if (s->copy == gone) s->copy = nullptr;
    xyDeleteTimeSeries(gone, E.working);
    E.changed = true;
    // The text still in the field belonged to the deleted series. With no focused field, the next
    // event does not commit it into another one.
    E.focused = -1;
    if (!E.working->head) {
        clearCanvas();
        // No series is left for the texts to describe, so they are emptied before the table is
        // shown again.
        E.xText.clear();
        E.yText.clear();
        tkSetText(kXyDialog, kXyName, "");
        xyiShowTimeValueStrings(false);
        xyiUpdateTimeSeriesNames();
        xyiDisableEditorControls();
        return;
    }
    xySortTimeSeriesList(E.working);
    makeCurrent(E.working->head, false);
}

void importSeries() {
    const bool wasEmpty = !E.working->head;
    TimeSeries* before = E.working->head;
    if (!daImportXYseriesFile(E.working)) return;
    TimeSeries* head = E.working->head;
    // An imported series is recognised by a changed head of the list; an unchanged head means
    // nothing was added.
    if (!head || head == before) return;
    // The count must match exactly: with 24 required, a file of 12 points is refused. The series
    // is removed again before the current one or the table changes.
    if (xyValuesOnly && head->count != E.requiredCount) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("XY series not compatable. %d data points required for series (This file "
                                       "contains %d).",
                                       E.requiredCount, head->count)
                              .c_str());
        xyDeleteTimeSeries(head, E.working);
        return;
    }
    if (wasEmpty) xyiEnableEditorControls();
    if (xyValuesOnly) fitFixedSlots(head);
    E.changed = true;
    xySortTimeSeriesList(E.working);
    // The pointer was taken before the sort and still names the imported series, wherever it now
    // stands in the list.
    makeCurrent(head, true);
}

void exportSeries(bool all) {
    if (!E.current) return;
    const std::string path = daChooseXYseriesFileName(E.current->name);
    // The name is asked for first, so giving up here leaves the series as they were; the
    // completion below alters them.
    if (path.empty()) return;
    TimeSeries* first = all ? E.working->head : E.current;
    // The values written are the absolute ones the editor holds; an import
    // takes them back as they are.
    for (TimeSeries* s = first; s; s = all ? s->next : nullptr) finishSeries(s);
    daWriteXYseriesFile(path.c_str(), first, all, E.working->kind);
    // Completion or compaction may have filled or moved slots, so the texts, table and plot are
    // built again.
    xyiInitTimeValueStrings();
    xyiShowTimeValueStrings(true);
    xyiRedrawPlot();
}

void duplicateSeries() {
    // Typed values are committed first so that the duplicate includes them; a refused value stops
    // the duplication.
    if (!E.current || xyiCommitTimeValueStrings()) return;
    TimeSeries* s = xyDuplicateTimeSeries(E.current, E.working);
    if (!s) return;
    showNewCurrent(s);
}

void pickFromList() {
    int id = E.listSelection;
    tkGetSelection(kXyDialog, kXyList, &id);
    TimeSeries* pick = nullptr;
    for (TimeSeries* s = E.working->head; s; s = s->next)
        if (s->id == id) pick = s;
    if (!pick || pick == E.current) return;
    if (xyiCommitTimeValueStrings()) {
        // The click has already moved the highlight in the box. Refilling it puts the highlight
        // back on the series that stays current.
        xyiUpdateTimeSeriesNames();
        return;
    }
    makeCurrent(pick, false);
    xyiFocusField(kXyName);
}

// A generator's curve into the current series.
void generateCurve(bool harmonic) {
    if (!E.current) return;
    const int step = E.step ? 1 : 0;
    const bool made = harmonic ? xyidefineTimeseriesHarmonic(E.current, &E.xText, &E.yText, step)
                               : xyidefineTimeseriesGrowthDecay(E.current, &E.xText, &E.yText, step);
    if (!made) return;
    // The redraw below takes every highlight away.
    E.selectedPoint = -1;
    xyiClearPointSelection(false);
    // The curve may have changed the number of slots, so the table starts again from the first
    // one.
    E.offset = 0;
    xyiInitTimeValueStrings();
    xyiShowTimeValueStrings(true);
    E.changed = true;
    xyComputeTimeSeriesPlotRange(E.current, step);
    xyiRedrawPlot();
}

// The options applied: Cancel becomes Close, which asks before it drops
// them with the other edits.
void seriesOptions() {
    if (!E.current) return;
    if (xyiXYOptionsDialog(E.xHeading.c_str(), E.yHeading.c_str(), E.current, &E.offset, E.step ? 1 : 0) != 1) return;
    E.optionsAccepted = true;
    tkSetLabel(kXyDialog, 2, "Close");
    E.selectedPoint = -1;
    xyiClearPointSelection(false);
    xyiRedrawPlot();
    E.changed = true;
}

// Handles one event; true when the dialog ends.
bool handle(int code, int x, int y, const int* modifiers, int control, int* result) {
    const bool shift = modifiers[0] != 0, ctrl = modifiers[2] != 0;
    // The focus event of the field the editor has just focused itself
    // (it may arrive after the handling that moved the focus) is no move.
    if ((code == kXyName || xyIsTableField(code)) && code == E.focused && modifiers[4] == 0) return false;
    const bool controlEvent = code > 0 || code == kXyName;
    // Has to run before E.focused moves on, because it commits the field being left. On a refusal
    // the event is dropped and that field stays noted as focused.
    if (controlEvent && !commitFocused(code)) return false;
    if (xyEditTool == 2 && E.current) tkSetWindowCursor(kXyDialog, kXyCanvas, shift ? TK_CURSOR_ZOOMOUT : TK_CURSOR_ZOOMIN);
    if (code == kXyName || xyIsTableField(code)) {
        E.focusedBefore = E.focused;
        E.focused = code;
    }
    switch (code) {
        case 1:
            // A refused value keeps the dialog open, with nothing yet written to the caller.
            if (E.current && xyiCommitTimeValueStrings()) return false;
            xyiAcceptTimeSeriesEdits();
            *result = 1;
            return true;
        case 2:
            // The question comes only after a recorded change. Refusing it returns false and
            // editing goes on.
            if (E.changed) {
                unsigned char answer = 0;
                gnInquiry(mkInquiry, "Delete changes made to XY series?", &answer);
                if (!answer) return false;
            }
            xyiDiscardTimeSeriesEdits();
            *result = 2;
            return true;
        case kXyName:
            // The focus came round by Tab: scrolling the table.
            if (modifiers[4] == 1) xyiTabScroll(false);
            if (modifiers[4] == 2) xyiTabScroll(true);
            return false;
        case kXyScroll: {
            HWND bar = GetDlgItem(tkGetWindowHandle(kXyDialog), kXyScroll);
            if (!E.current || !bar) return false;
            // The bar counts from the opposite end to the table offset. With a capacity of 30,
            // position 18 gives offset 0 and position 0 gives offset 18. A series shorter than the
            // table gives a negative value, which is ignored.
            const int now = (E.current->capacity - kXyRows) - GetScrollPos(bar, SB_CTL);
            if (now != E.offset && now >= 0) {
                E.offset = now;
                xyiShowTimeValueStrings(false);
            }
            return false;
        }
        case 44:
            if (E.current && !xyiCommitTimeValueStrings()) xyiRedrawPlot();
            return false;
        case 49:
        case 50:
        case 51:
        case 52:
            if (!E.current) return false;
            if (code == 49) xyiPanRight(E.current);
            if (code == 50) xyiPanLeft(E.current);
            if (code == 51) xyiPanUp(E.current);
            if (code == 52) xyiPanDown(E.current);
            xyiRedrawPlot();
            // Redrawing the plot wipes the highlights, so the selected point and the boxed points
            // are marked again.
            if (E.selectedPoint >= 0) xyiHighlightDataPoint(E.selectedPoint);
            xyiHighlightSelectedPoints();
            return false;
        case kXyCanvas: xyiPlotPress(x, y, shift); return false;
        case 54:
        case 55:
        case 76: {
            const int tool = code == 54 ? 0 : code == 55 ? 1 : 2;
            // The highlights are taken off here, passing true, because no redraw follows a change
            // of tool.
            xyiDropSelectedPoint(true);
            xyiClearPointSelection(true);
            xyiSetEditTool(tool);
            return false;
        }
        case kXyList: pickFromList(); return false;
        case 66: newSeries(); return false;
        case 67: deleteSeries(); return false;
        case 68: importSeries(); return false;
        case 69: exportSeries(shift); return false;
        case 70: E.changed = true; return false;
        case 73:
        case 74: {
            if (!E.current) return false;
            const int keep = E.focused;
            if (code == 74) {
                xyiInsertLineIntoTimeSeries();
            } else if (!E.box.empty()) {
                xyiDeleteSelectedPoints();
            } else {
                // With no boxed points and no table field in focus there is no line to clear, so
                // this leaves before the edit is recorded as a change.
                if (!xyIsTableField(E.focused)) return false;
                xyiClearTimeValueLine();
            }
            xyiShowTimeValueStrings(true);
            if (code == 73) xyiRedrawPlot();
            if (keep >= 0) xyiFocusField(keep);
            E.changed = true;
            return false;
        }
        case 77:
        case 78:
            if (!E.current) return false;
            if (code == 77)
                xyFillTimeSeriesGaps(E.current);
            else
                xyCompactTimeSeries(E.current);
            // Filling and compacting change which slot holds which point. The texts are rebuilt,
            // and the selections, which are slot numbers, are dropped.
            xyiInitTimeValueStrings();
            xyiShowTimeValueStrings(false);
            xyiRedrawPlot();
            xyiDropSelectedPoint(false);
            xyiClearPointSelection(false);
            E.changed = true;
            return false;
        case 75:
            if (!E.current) return false;
            // Only the view changes here, as with panning, so E.changed stays as it was and this
            // alone does not make Cancel ask.
            xyComputeTimeSeriesPlotRange(E.current, E.step ? 1 : 0);
            xyiRedrawPlot();
            E.selectedPoint = -1;
            E.box.clear();
            return false;
        case 79: duplicateSeries(); return false;
        case 46:
        case 47: generateCurve(code == 46); return false;
        case 80: seriesOptions(); return false;
        case EV_DIALOG_REDRAW:
            xyiSetEditTool(xyEditTool);
            E.selectedPoint = -1;
            E.box.clear();
            drSetWindowBackground(XY_BACKGROUND_COLOUR, kXyDialog, kXyCanvas);
            xyiRedrawPlot();
            return false;
        case EV_MOVE:
        case EV_DRAG:
            if (control != kXyCanvas || !E.current) return false;
            // A drag moves a point just with tool 0 and a selected point; otherwise it shows the
            // cursor readout, as a plain move does.
            if (code == EV_DRAG && E.selectedPoint >= 0 && xyEditTool == 0) {
                xyiDragDataPoint(E.selectedPoint, x, y, ctrl, shift);
                return false;
            }
            rdSelectCanvas(kXyDialog, kXyCanvas);
            xyiShowCursorReadout(E.current, x, y);
            return false;
        case EV_BUTTON_UP:
            if (E.dragging) {
                E.dragging = false;
                xyiHighlightDataPoint(E.selectedPoint);
            }
            return false;
        default: return false;
    }
}

}  // namespace

int xyXYSeriesEditorDialog(TimeSeriesList* list, TimeSeries** current, int count, unsigned char valuesOnly,
                           unsigned char hoursAndMinutes, const char* xHeading, const char* yHeading,
                           unsigned char stepValues) {
    // A missing list counts as Cancel, so the caller has nothing to process.
    if (!list) return 2;
    // Both display modes are globals, so the values from before the call are kept here and put
    // back at the end.
    const BYTE keptValuesOnly = xyValuesOnly, keptHours = xyTimeAsHoursMinutes;
    xyValuesOnly = valuesOnly ? 1 : 0;
    xyTimeAsHoursMinutes = hoursAndMinutes ? 1 : 0;
    int window = 0, control = -1;
    // The canvas in use before the dialog is remembered, because the editor selects its own; it is
    // selected again on leaving.
    drGetCurrentCanvas(&window, &control);

    // Nothing but xyEditTool carries over from an earlier opening in this state; the fields set
    // next are read while the copies are made.
    E = XyEditorState{};
    E.callerList = list;
    E.requiredCount = count;
    E.step = stepValues != 0;
    E.xHeading = xHeading ? xHeading : "";
    E.yHeading = yHeading ? yHeading : "";
    tkFindWindow(kXyDialog, 1, 1);
    tkBindSelection(kXyDialog, kXyList, &E.listSelection);
    xyiInitTimeSeriesDialog(list, current ? *current : nullptr, xHeading, yHeading);
    xyiUpdateTimeSeriesNames();
    if (E.current) tkSetText(kXyDialog, kXyName, E.current->name);
    xyiInitTimeValueStrings();
    E.offset = 0;
    xyiShowTimeValueStrings(true);
    tkSetScrollNotify(kXyDialog, kXyScroll, 1);
    xyiSetEditTool(xyEditTool);
    if (E.current) xyiFocusField(kXyName);

    int result = 2;
    for (;;) {
        int x = 0, y = 0, dialog = kXyDialog, w = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &w, &w, modifiers);
        if (code == EV_CLOSE) {
            // The close box is Cancel.
            int r = 2;
            // A refused question about the changes returns false, and the loop then goes on as if
            // the box had not been pressed.
            if (handle(2, x, y, modifiers, -1, &r)) {
                result = r;
                break;
            }
            continue;
        }
        if (handle(code, x, y, modifiers, tkCurrentEvent.control, &result)) break;
    }

    drSelectCanvas(window, control);
    // Applying options renames this button to Close, so the label is put back for the next
    // opening.
    tkSetLabel(kXyDialog, 2, "Cancel");
    tkCloseWindow(kXyDialog);
    // The state record outlives the dialog, so the texts' memory is given back as well as their
    // contents.
    E.xText.clear();
    E.yText.clear();
    E.xText.shrink_to_fit();
    E.yText.shrink_to_fit();
    E.box.clear();
    if (result == 1) {
        // After OK, E.current already points into the caller's list, or is null when no series is
        // current.
        if (current) *current = E.current;
        list->current = E.current;
    }
    E.working = nullptr;
    E.current = nullptr;
    E.callerList = nullptr;
    xyValuesOnly = keptValuesOnly;
    xyTimeAsHoursMinutes = keptHours;
    return result;
}

// ---- Deltas and completion --------------------------------------------------------------------

void xyiDeltasToAbsolute(TimeSeries* s) {
    if (!s || !s->x || !s->y) return;
    for (bool x : {true, false}) {
        if (!(x ? s->xDeltaDisplay : s->yDeltaDisplay)) continue;
        double* v = x ? s->x : s->y;
        // Runs upwards so that each value adds a predecessor that is already a sum: 5, 2, 3
        // becomes 5, 7, 10. The first value is the starting point and stays.
        for (int i = 1; i < s->count && i < s->capacity; ++i) v[i] += v[i - 1];
    }
}

void xyiAbsoluteToDeltas(TimeSeries* s) {
    if (!s || !s->x || !s->y) return;
    for (bool x : {true, false}) {
        if (!(x ? s->xDeltaDisplay : s->yDeltaDisplay)) continue;
        double* v = x ? s->x : s->y;
        const int n = std::min(s->count, s->capacity);
        // Runs downwards so that each predecessor is still absolute when subtracted: 5, 7, 10
        // becomes 5, 2, 3. Upwards, the 10 would lose 2 instead of 7.
        for (int i = n - 1; i >= 1; --i) v[i] -= v[i - 1];
    }
}

void xyiCompleteFixedTimeSeries(TimeSeries* s, int required) {
    if (!s || !s->x || !s->y) return;
    const int n = std::min(required, s->capacity);
    int first = -1;
    for (int i = 0; i < n; ++i)
        if (xyIsValid(s->y[i])) {
            first = i;
            break;
        }
    // Leading empty slots take the first defined value, so empty, empty, 4 becomes 4, 4, 4. If no
    // slot is defined, first stays -1 and the last step fills with 0.
    if (first > 0)
        for (int i = 0; i < first; ++i) s->y[i] = s->y[first];
    xyFillTimeSeriesGaps(s);
    int defined = 0;
    for (int i = 0; i < n; ++i)
        if (xyIsValid(s->y[i])) ++defined;
    if (defined != required) {
        int last = -1;
        for (int i = 0; i < n && xyIsValid(s->y[i]); ++i) last = i;
        // The slots after the last value get it with its fraction cut off: 7.9 fills with 7 and
        // -7.9 with -7.
        const double fill = last >= 0 ? static_cast<double>(static_cast<long long>(s->y[last])) : 0.0;
        for (int i = last + 1; i < n; ++i) s->y[i] = fill;
    }
    s->count = required;
}
