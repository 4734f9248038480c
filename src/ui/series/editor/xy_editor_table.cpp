// The editor's table: slots shown as text in twelve rows, typed text taken
// back as values with the check that x never decreases, the row operations
// and the scrolling by keyboard.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// E.xText and E.yText run parallel to the slots of E.current, one string per slot, and a table row
// shows slot E.offset + row.
XyEditorState& E = xyEditor;

double* column(TimeSeries* s, bool x) { return x ? s->x : s->y; }
const double* column(const TimeSeries* s, bool x) { return x ? s->x : s->y; }

// The previous defined value of the column before slot, or none.
int previousDefined(const TimeSeries* s, int slot, bool x) {
    const double* v = column(s, x);
    for (int i = slot - 1; i >= 0; --i)
        if (xyIsValid(v[i])) return i;
    return -1;
}

// The slot whose delta is measured from this one, so its text changes when this value does.
int nextDefined(const TimeSeries* s, int slot, bool x) {
    const double* v = column(s, x);
    for (int i = slot + 1; i < s->capacity; ++i)
        if (xyIsValid(v[i])) return i;
    return -1;
}

bool deltaShown(const TimeSeries* s, bool x) { return x ? s->xDeltaDisplay != 0 : s->yDeltaDisplay != 0; }

std::string format(double v, bool x) {
    char text[64];
    if (x)
        xyiFormatX(v, text, sizeof text);
    else
        xyiFormatY(v, text, sizeof text);
    return text;
}

// The whole text of a field, however long.
std::string fieldText(int id) {
    HWND field = GetDlgItem(tkGetWindowHandle(kXyDialog), id);
    if (!field) return {};
    // The reported length can be larger than the real text, so the buffer gets that length plus a
    // terminator and is cut at the first null afterwards.
    const int length = GetWindowTextLengthA(field);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(field, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A typed value: false for a text that leaves the value empty (empty, a
// leading blank, no number, or an hours:minutes text without its colon).
bool readTyped(const std::string& text, bool x, double* out) {
    // False is not an error for the callers: they store the slot as having no data.
    if (text.empty() || text[0] == ' ') return false;
    if (x && xyTimeAsHoursMinutes) {
        int hours = 0, minutes = 0;
        // Both parts are needed: 1:30 gives 90, while 90 alone is no time and counts as empty.
        if (std::sscanf(text.c_str(), "%d:%d", &hours, &minutes) != 2) return false;
        *out = hours * 60.0 + minutes;
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Text after a number is ignored, so 12abc reads as 12; infinities and NaN are refused.
    if (end == text.c_str() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The change test of a value as shown with `digits` decimals. Compared as
// doubles: an int would overflow for large values.
bool sameShown(double a, double b, int digits) {
    // With 2 digits, 1.234 and 1.23 both become 123 and count as the same, while 1.236 becomes 124
    // and differs.
    const double scale = std::pow(10.0, digits);
    return std::trunc(scale * a + 0.5) == std::trunc(scale * b + 0.5);
}

// The absolute value of a typed delta at slot: the first defined value of
// the column is taken as typed.
double deltaToAbsolute(const TimeSeries* s, bool x, double typed, int slot) {
    // The inverse of the delta in xyiSlotText. With 10 and 15 before the slot, a typed 3 becomes
    // 18; empty slots in between are passed over.
    const int p = previousDefined(s, slot, x);
    return p < 0 ? typed : column(s, x)[p] + typed;
}

void setField(int id, const std::string& text) { tkSetText(kXyDialog, id, text.c_str()); }

int rowOfSlot(int slot) { return slot - E.offset; }

void showSlotFields(int slot) {
    // Slots scrolled out of view or past the shown end have no field to update. The text vectors
    // must already reach the slot.
    const int r = rowOfSlot(slot);
    if (r < 0 || r >= kXyRows || slot >= xyiRowsEnd()) return;
    if (xyValuesOnly)
        setField(xyRowXText(r), E.xText[static_cast<std::size_t>(slot)]);
    else
        setField(xyRowX(r), E.xText[static_cast<std::size_t>(slot)]);
    setField(xyRowY(r), E.yText[static_cast<std::size_t>(slot)]);
}

void stopMessage(const std::string& text) {
    tkBeep();
    gnMessage(mkStop, text.c_str());
}

}  // namespace

// Remembers the field that had the focus before, which xyiTabScroll relies on. Focusing the same
// field again leaves that memory untouched.
void xyiFocusField(int id) {
    tkSetFocusEdit(kXyDialog, id);
    if (id != E.focused) {
        E.focusedBefore = E.focused;
        E.focused = id;
    }
}

// An undefined value gives an empty text. With delta display the first defined value of the column
// is shown in full, as it has nothing to be measured from.
std::string xyiSlotText(const TimeSeries* s, int slot, bool x) {
    const double* v = column(s, x);
    if (!v || slot < 0 || slot >= s->capacity || !xyIsValid(v[slot])) return {};
    if (deltaShown(s, x)) {
        const int p = previousDefined(s, slot, x);
        if (p >= 0) return format(v[slot] - v[p], x);
    }
    return format(v[slot], x);
}

// Rebuilds the texts of all slots from the series; needed after any change of the slot count. It
// does not touch the fields, which xyiShowTimeValueStrings fills.
void xyiInitTimeValueStrings() {
    E.xText.clear();
    E.yText.clear();
    TimeSeries* s = E.current;
    if (!s) return;
    const std::size_t n = static_cast<std::size_t>(s->capacity > 0 ? s->capacity : 0);
    try {
        E.xText.resize(n);
        E.yText.resize(n);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("xyiInitTimeValueStrings");
        // Empty vectors are the sign of a failed build: their size is below the capacity, so
        // refreshing does nothing and the commit functions try the build again.
        E.xText.clear();
        E.yText.clear();
        return;
    }
    // One pass per column keeps the delta texts linear in the slots.
    for (bool x : {true, false}) {
        const double* v = column(s, x);
        if (!v) continue;
        const bool delta = deltaShown(s, x);
        // Holds the last defined slot, so gaps do not break the chain: 10, empty, 15 gives the
        // delta texts 10, empty, 5.
        int p = -1;
        for (int i = 0; i < s->capacity; ++i) {
            if (!xyIsValid(v[i])) continue;
            (x ? E.xText : E.yText)[static_cast<std::size_t>(i)] = format(delta && p >= 0 ? v[i] - v[p] : v[i], x);
            p = i;
        }
    }
}

// Updates one slot after its value changed, which is cheaper than a full rebuild. Under delta
// display the next defined slot changes too, because its delta starts from this one; slots beyond
// it keep theirs.
void xyiRefreshSlotTexts(int slot) {
    TimeSeries* s = E.current;
    if (!s || slot < 0 || slot >= s->capacity || static_cast<int>(E.xText.size()) < s->capacity) return;
    for (bool x : {true, false}) {
        auto& texts = x ? E.xText : E.yText;
        texts[static_cast<std::size_t>(slot)] = xyiSlotText(s, slot, x);
        if (deltaShown(s, x)) {
            const int n = nextDefined(s, slot, x);
            if (n >= 0) {
                texts[static_cast<std::size_t>(n)] = xyiSlotText(s, n, x);
                showSlotFields(n);
            }
        }
    }
    showSlotFields(slot);
}

// The slot after the last one the table shows. With steps a series needs one slot fewer: 8
// required points show 7 slots.
int xyiRowsEnd() {
    const TimeSeries* s = E.current;
    if (!s) return 0;
    int end;
    if (E.requiredCount <= 11) {
        end = E.step ? E.requiredCount - 1 : E.requiredCount;
    } else {
        end = E.offset + kXyRows;
        // With steps the last slot's value is never shown; row 12 still
        // shows its slot whenever that slot is not the last one.
        if (E.step && E.offset + kXyRows - 1 >= s->capacity - 1) end = E.offset + kXyRows - 1;
    }
    // The end never passes the arrays or the twelve visible rows, whichever case set it.
    if (end > s->capacity) end = s->capacity;
    if (end > E.offset + kXyRows) end = E.offset + kXyRows;
    return end;
}

void xyiSetScrollBar() {
    const TimeSeries* s = E.current;
    if (!s || s->capacity <= kXyRows) {
        // When the slots fit the table there is nothing to scroll.
        tkDisableControl(kXyDialog, kXyScroll);
        return;
    }
    tkEnableControl(kXyDialog, kXyScroll);
    HWND bar = GetDlgItem(tkGetWindowHandle(kXyDialog), kXyScroll);
    if (!bar) return;
    SetScrollRange(bar, SB_CTL, 0, s->capacity - kXyRows, FALSE);
    // The position runs against the offset: with 20 slots, offset 0 is position 8 and offset 8 is
    // position 0. Code that turns a position into an offset has to reverse this.
    SetScrollPos(bar, SB_CTL, s->capacity - kXyRows - E.offset, TRUE);
}

// Writes all twelve rows, blanking those past the end so that no text of an earlier offset or
// series remains. The scroll bar needs updating when the offset or slot count may have changed.
void xyiShowTimeValueStrings(bool scrollUpdate) {
    const TimeSeries* s = E.current;
    const int end = xyiRowsEnd();
    for (int r = 0; r < kXyRows; ++r) {
        const int slot = E.offset + r;
        char label[16] = "";
        std::string xt, yt;
        if (s && slot < end && static_cast<std::size_t>(slot) < E.xText.size()) {
            std::snprintf(label, sizeof label, "%d", slot + 1);
            xt = E.xText[static_cast<std::size_t>(slot)];
            yt = E.yText[static_cast<std::size_t>(slot)];
        }
        setField(xyRowLabel(r), label);
        // The x text has two possible fields per row, depending on the mode; the other one is
        // emptied so that it does not show a stale value.
        if (xyValuesOnly) {
            setField(xyRowXText(r), xt);
            setField(xyRowX(r), "");
        } else {
            setField(xyRowXText(r), "");
            setField(xyRowX(r), xt);
        }
        setField(xyRowY(r), yt);
    }
    if (scrollUpdate) xyiSetScrollBar();
}

namespace {

// Stores a typed value of one column at slot; 1 when refused.
int commitValue(int control, int slot, bool x, const std::string& text, bool test, bool* changed) {
    TimeSeries* s = E.current;
    double* v = column(s, x);
    double typed = 0.0;
    // A text without a value empties the slot. That cannot break the order of x, so it is accepted
    // without the neighbour check.
    if (!readTyped(text, x, &typed)) {
        if (xyIsValid(v[slot])) {
            v[slot] = XY_NO_DATA;
            (x ? E.xText : E.yText)[static_cast<std::size_t>(slot)].clear();
            showSlotFields(slot);
        }
        return 0;
    }
    const double value = deltaShown(s, x) ? deltaToAbsolute(s, x, typed, slot) : typed;
    const int digits = x ? xyXDecimalPlaces : xyYDecimalPlaces;
    // Leaving a field untouched must not round its value: a stored 1.23456 shown as 1.23 reads
    // back as 1.23, counts as the same and is kept in full.
    if (test && xyIsValid(v[slot]) && sameShown(v[slot], value, digits)) return 0;
    if (x) {
        const int p = previousDefined(s, slot, true), n = nextDefined(s, slot, true);
        // The huge values stand for a missing neighbour. Equal values are allowed: between 10 and
        // 20 both ends pass, but 9.9 is refused.
        const double before = p >= 0 ? s->x[p] : -1e37, after = n >= 0 ? s->x[n] : 1e37;
        if (value < before || value > after) {
            // The message is formatted twice: the first pass puts the decimals in, so with 2
            // places a number becomes a %.2lf, and the second fills in the numbers. The inserted
            // error text must therefore contain no percent sign.
            const std::string pattern =
                gnFormatText(value < before ? "%s (%%.%dlf is less than %%.%dlf)." : "%s (%%.%dlf is greater than %%.%dlf).",
                             "Error: X values must always increase", xyXDecimalPlaces, xyXDecimalPlaces);
            char message[512];
            std::snprintf(message, sizeof message, pattern.c_str(), value, value < before ? before : after);
            stopMessage(message);
            std::string shown;
            if (xyIsValid(v[slot])) {
                char kept[64];
                std::snprintf(kept, sizeof kept, "%.*lf", xyXDecimalPlaces, v[slot]);
                shown = kept;
            }
            // The stored value has not been touched, so the field goes back to it and gets the
            // focus for another try.
            setField(control, shown);
            xyiFocusField(control);
            return 1;
        }
    }
    v[slot] = value;
    // Only this field's text: with a delta display the later rows keep
    // their deltas, which the whole-table commit that follows reads.
    (x ? E.xText : E.yText)[static_cast<std::size_t>(slot)] = xyiSlotText(s, slot, x);
    showSlotFields(slot);
    if (changed) *changed = true;
    return 0;
}

}  // namespace

// Takes back one field, either the name or a table cell; other controls are ignored. A result of 1
// means the value was refused and the focus is back in the field.
int xyiCommitTimeValueField(int control, bool* changed) {
    TimeSeries* s = E.current;
    if (!s) return 0;
    if (control == kXyName) {
        const std::string name = fieldText(kXyName);
        if (std::strcmp(name.c_str(), s->name) != 0) {
            // A longer name is cut to the room in the record.
            std::snprintf(s->name, sizeof s->name, "%s", name.c_str());
            // Sorting can move the series within the list, so the selection is set by its id and
            // not by a position.
            xySortTimeSeriesList(E.working);
            E.listSelection = s->id;
            if (changed) *changed = true;
            xyiDropSelectedPoint(true);
        }
        return 0;
    }
    if (!xyIsTableField(control)) return 0;
    // Each row owns three control numbers from 8 on, x first and y second: 14 is x of row 2, and
    // 15 is y of the same row.
    const int row = (control - 8) / 3;
    const bool x = (control - 8) % 3 == 0 && !xyValuesOnly;
    const int slot = E.offset + row;
    if (slot >= s->capacity || !s->x || !s->y) return 0;
    // commitValue writes into the text vectors by slot, so they must be full length first.
    if (static_cast<int>(E.xText.size()) < s->capacity) xyiInitTimeValueStrings();
    return commitValue(control, slot, x, fieldText(control), true, changed);
}

// Reads the shown rows back in slot order, with the fields and not the stored numbers as the
// source. The order matters for deltas, as each absolute value builds on the one just stored above
// it. A result of 1 means a refused x.
int xyiCommitTimeValueStrings() {
    TimeSeries* s = E.current;
    if (!s || !s->x || !s->y) return 0;
    if (static_cast<int>(E.xText.size()) < s->capacity) xyiInitTimeValueStrings();
    const int end = xyiRowsEnd();
    double last = E.offset > 0 ? s->x[E.offset - 1] : -1e37;
    for (int slot = E.offset; slot < end; ++slot) {
        const int r = slot - E.offset;
        if (!xyValuesOnly) {
            double typed = 0.0;
            if (!readTyped(fieldText(xyRowX(r)), true, &typed)) {
                s->x[slot] = XY_NO_DATA;
            } else {
                const double value = s->xDeltaDisplay ? deltaToAbsolute(s, true, typed, slot) : typed;
                if (!s->xDeltaDisplay && value < last) {
                    tkBeep();
                    xyiFocusField(xyRowX(r));
                    const std::string pattern = gnFormatText("Error: X values must always increase (%%.%df is less than %%.%df)",
                                                             xyXDecimalPlaces, xyXDecimalPlaces);
                    char message[512];
                    std::snprintf(message, sizeof message, pattern.c_str(), value, last);
                    gnMessage(mkStop, message);
                    // Rows above this one are stored already; this row and those below still hold
                    // their earlier values.
                    return 1;
                }
                s->x[slot] = value;
                last = value;
            }
        }
        double typed = 0.0;
        if (!readTyped(fieldText(xyRowY(r)), false, &typed))
            s->y[slot] = XY_NO_DATA;
        else
            s->y[slot] = s->yDeltaDisplay ? deltaToAbsolute(s, false, typed, slot) : typed;
    }
    // The series remembers the decimals with which its values were last read from the table.
    s->xDecimals = xyXDecimalPlaces;
    s->yDecimals = xyYDecimalPlaces;
    xyiInitTimeValueStrings();
    // Neither the slot count nor the offset changed, so the scroll bar can stay as it is.
    xyiShowTimeValueStrings(false);
    return 0;
}

namespace {

int focusedRow() { return xyIsTableField(E.focused) ? (E.focused - 8) / 3 : -1; }

}  // namespace

// Opens an empty slot at the focused row, or at the first visible row when the focus is outside
// the table. With values only, x is fixed and no line can be added.
void xyiInsertLineIntoTimeSeries() {
    TimeSeries* s = E.current;
    if (!s || xyValuesOnly) return;
    int slot = E.offset + (focusedRow() >= 0 ? focusedRow() : 0);
    if (slot < 0) slot = 0;
    const int capacity = s->capacity + 1;
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(capacity);
    double* nx = static_cast<double*>(std::realloc(s->x, bytes));
    // A successful realloc has invalidated the old block, so the new pointer must be stored before
    // y is tried.
    if (nx) s->x = nx;
    double* ny = nx ? static_cast<double*>(std::realloc(s->y, bytes)) : nullptr;
    if (!nx || !ny) {
        gnOutOfMemory("xyiInsertLineIntoTimeSeries");
        // One array may have grown and the other not, so the series is emptied altogether.
        // Pointers, counts and texts are reset together to keep them consistent.
        std::free(s->x);
        std::free(ny ? ny : s->y);
        s->x = s->y = nullptr;
        s->count = s->capacity = 0;
        E.xText.clear();
        E.yText.clear();
        return;
    }
    s->y = ny;
    // A row past the end appends instead of leaving a gap.
    if (slot > s->capacity) slot = s->capacity;
    // Goes from the top down so that each value is copied before it is overwritten: inserting at 1
    // among 4 slots moves 3, 2 and 1 to 4, 3 and 2.
    for (int i = capacity - 1; i > slot; --i) {
        s->x[i] = s->x[i - 1];
        s->y[i] = s->y[i - 1];
    }
    s->x[slot] = s->y[slot] = XY_NO_DATA;
    s->capacity = capacity;
    xyiInitTimeValueStrings();
}

// Empties the slot without removing it, so later slots keep their numbers. With values only, x
// stays. The texts are rebuilt, but showing them is left to the caller.
void xyiClearTimeValueLine() {
    TimeSeries* s = E.current;
    const int row = focusedRow();
    if (!s || row < 0) return;
    const int slot = E.offset + row;
    if (slot >= s->capacity) return;
    if (!xyValuesOnly) s->x[slot] = XY_NO_DATA;
    s->y[slot] = XY_NO_DATA;
    xyiInitTimeValueStrings();
}

void xyiDeleteSelectedPoints() {
    TimeSeries* s = E.current;
    if (!s) return;
    for (int slot : E.box) {
        // The box holds plain slot numbers, so those that no longer fit the series are skipped.
        if (slot < 0 || slot >= s->capacity) continue;
        if (!xyValuesOnly) s->x[slot] = XY_NO_DATA;
        s->y[slot] = XY_NO_DATA;
    }
    E.box.clear();
    xyiInitTimeValueStrings();
}

// Runs after the focus has already moved on, which is why it looks at the field left last: tabbing
// out of the table's first or last field scrolls by one row.
void xyiTabScroll(bool backwards) {
    TimeSeries* s = E.current;
    if (!s) return;
    const int firstField = xyValuesOnly ? xyRowY(0) : xyRowX(0);
    const int lastField = xyRowY(kXyRows - 1);
    if (backwards) {
        if (E.focusedBefore != firstField || E.offset == 0) return;
        // After scrolling up, row 0 is the slot before the one just left, and its y field is what
        // precedes that slot's x.
        --E.offset;
        xyiShowTimeValueStrings(true);
        xyiFocusField(xyRowY(0));
        return;
    }
    if (E.focusedBefore != lastField) return;
    // With values only the series does not grow: at the last slot the focus simply returns to the
    // last field.
    if (xyValuesOnly) {
        if (E.offset + kXyRows < s->capacity) {
            ++E.offset;
            xyiShowTimeValueStrings(true);
        }
        xyiFocusField(lastField);
        return;
    }
    // Tabbing past the last slot adds an empty one there, so that points can be typed one after
    // another.
    if (E.offset + kXyRows == s->capacity) {
        if (!xyInsertTimeSeriesPoint(s, XY_NO_DATA, XY_NO_DATA, 1, &E.xText, &E.yText)) return;
        E.changed = true;
    }
    if (E.offset + kXyRows < s->capacity) ++E.offset;
    xyiShowTimeValueStrings(true);
    // The last row now shows the slot below the one just left, so typing continues with its x.
    xyiFocusField(xyRowX(kXyRows - 1));
}
