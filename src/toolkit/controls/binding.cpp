// Showing a bound variable in its control and reading the control back into
// the variable, for every kind of standard control; the number format and
// the switch to exponent form of bound doubles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/controls/controls.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

HWND tkiPreviousInGroup(HWND hwnd);  // windows.cpp

int tkExponentDigits(double value, int digits) {
    if (digits <= 0) return digits;
    const double a = std::fabs(value);
    // A large value keeps its digits while its fixed form shows no more
    // significant digits than a double holds (15): a UTM northing of
    // 4,500,000 with 6 decimals shows 13.
    const double large = std::pow(10.0, std::max(15 - digits, 6));
    // 1 / 10^(n-1) is the exact double of 0.01, 0.001, ...; 0.1^(n-1) is not.
    if (a >= large || (a < 1.0 / std::pow(10.0, digits - 1) && a > 1e-30)) return -digits;
    return digits;
}

namespace {

std::int32_t getLong(const ControlRecord* c) {
    std::int32_t v;
    std::memcpy(&v, c->variable, sizeof v);
    return v;
}
void setLong(ControlRecord* c, std::int32_t v) { std::memcpy(c->variable, &v, sizeof v); }
double getReal(const ControlRecord* c) {
    double v;
    std::memcpy(&v, c->variable, sizeof v);
    return v;
}
void setReal(ControlRecord* c, double v) { std::memcpy(c->variable, &v, sizeof v); }

int type(const ControlRecord* c) { return c->binding & BT_TYPE_MASK; }
bool limits(const ControlRecord* c) { return (c->binding & BF_LIMITS) != 0; }

// Clamps a bound long or double to the limits and writes it back; the text
// it shows comes back.
std::string clampedText(ControlRecord* c, bool* numeric) {
    *numeric = true;
    if (type(c) & (BT_LONG | BT_INDEX)) {
        std::int32_t v = getLong(c);
        if (limits(c)) {
            if (v < c->minimum.i) v = c->minimum.i;
            else if (v > c->maximum.i) v = c->maximum.i;
            setLong(c, v);
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v));
        return buffer;
    }
    if (type(c) & BT_REAL) {
        double v = getReal(c);
        if (!limits(c)) return tkFormatReal(v, c->digits);
        if (!(v >= c->minimum.d)) v = c->minimum.d;
        else if (v > c->maximum.d) v = c->maximum.d;
        setReal(c, v);
        return tkiLimitedRealText(v, c->digits, c->minimum.d, c->maximum.d);
    }
    *numeric = false;
    return std::string();
}

// The whole text must be the number, blanks around it aside: "12abc" is
// not twelve.
bool onlyBlanks(const char* rest) {
    while (*rest == ' ' || *rest == '\t') ++rest;
    return *rest == '\0';
}

bool tkiParseWhole(const char* text, long* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || !onlyBlanks(end) || v < INT32_MIN || v > INT32_MAX) return false;
    *out = v;
    return true;
}

bool tkiParseNumber(const char* text, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !onlyBlanks(end) || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

bool showScrollBar(ControlRecord* c) {
    if (type(c) & BT_STRING) {
        HWND label = tkiPreviousInGroup(c->window);
        if (label && label != c->window) SetWindowTextA(label, tkiBoundText(c).c_str());
        return true;
    }
    bool numeric = false;
    clampedText(c, &numeric);
    if (!numeric) return false;
    double low = 0, high = 10001, value = 0;
    if (type(c) & BT_REAL) {
        value = getReal(c);
        if (limits(c)) low = c->minimum.d, high = c->maximum.d;
    } else {
        value = getLong(c);
        if (limits(c)) low = c->minimum.i, high = c->maximum.i;
    }
    int position = high != low ? static_cast<int>((value - low) * 10001 / (high - low)) : 0;
    if (GetWindowLongA(c->window, GWL_STYLE) & SBS_VERT) position = 10001 - position;
    if (c->disabled) {
        EnableWindow(c->window, FALSE);
        SetScrollPos(c->window, SB_CTL, position, FALSE);
    } else {
        SetScrollPos(c->window, SB_CTL, position, TRUE);
    }
    tkShowScrollValue(c);
    return true;
}

bool showListSelection(ControlRecord* c) {
    const bool list = c->kind == CK_LISTBOX;
    const UINT setSel = list ? LB_SETCURSEL : CB_SETCURSEL;
    const std::int32_t n = getLong(c);
    if (n < 0) {
        SendMessageA(c->window, setSel, static_cast<WPARAM>(-1), 0);
        return true;
    }
    const int count = static_cast<int>(SendMessageA(c->window, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LRESULT data = SendMessageA(c->window, list ? LB_GETITEMDATA : CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if ((data & 0xFFFF) == (n & 0xFFFF)) {
            SendMessageA(c->window, setSel, static_cast<WPARAM>(i), 0);
            break;
        }
    }
    return true;
}

bool showRadioGroup(ControlRecord* c) {
    HWND dialog = GetParent(c->window);
    const int first = (static_cast<std::uint32_t>(c->digits) >> 16) & 0xFFFF;
    const int last = c->digits & 0xFFFF;
    const int id = first + getLong(c);
    if (id < first || id > last) return false;
    HWND button = GetDlgItem(dialog, id);
    if (!button || !IsWindowEnabled(button)) return true;
    tkApplyRadioGroupState(dialog, button, c);
    return true;
}

int radioGroupOffset(ControlRecord* c) {
    HWND dialog = GetParent(c->window);
    const int first = (static_cast<std::uint32_t>(c->digits) >> 16) & 0xFFFF;
    const int last = c->digits & 0xFFFF;
    for (int id = first; id <= last; ++id) {
        HWND b = GetDlgItem(dialog, id);
        if (b && SendMessageA(b, BM_GETCHECK, 0, 0) == BST_CHECKED) return id - first;
    }
    return -1;
}

// The current cell of a sheet read into its variable: the editor's text
// while a cell is edited, else the cell's own text. Limits are left to the
// next show of the cell.
int readSheetCell(ControlRecord* c) {
    SheetState* state = ssState(c->window);
    SheetCell* cell = ssCurrentCell(c->window);
    if (!state || !cell || !cell->variable) return 0;
    std::string text = cell->text;
    if (state->flags & SS_EDITING) {
        char buffer[255] = {};
        GetWindowTextA(state->editor, buffer, sizeof buffer);
        text = buffer;
    }
    const int t = cell->binding & BT_TYPE_MASK;
    if (t & BT_LONG) {
        std::int32_t v = 0;
        if (!ssiParseLong(text, &v)) return 0;
        std::memcpy(cell->variable, &v, sizeof v);
    } else if (t & BT_REAL) {
        double v = 0;
        if (!ssiParseReal(text, &v)) return 0;
        std::memcpy(cell->variable, &v, sizeof v);
        cell->digits = tkExponentDigits(v, cell->digits);
    } else if (t & BT_STRING) {
        const std::size_t n = std::min<std::size_t>(text.size(), 254);
        std::memcpy(cell->variable, text.data(), n);
        static_cast<char*>(cell->variable)[n] = '\0';
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

std::string tkiLimitedRealText(double value, int digits, double minimum, double maximum) {
    // A limit finer than the field's digits ("0.000" for 0.0001) would show
    // a text that the field refuses when it is read back, and every read of
    // the unchanged field would warn again: the exponent form, then every
    // digit, keep the text inside the limits.
    const int decimals = digits < 0 ? -digits : digits;
    const std::string candidates[] = {tkFormatReal(value, digits), tkFormatReal(value, -(decimals > 0 ? decimals : 3)),
                                      tkFormatReal(value, -16)};
    for (const std::string& text : candidates) {
        double back = 0.0;
        if (tkiParseNumber(text.c_str(), &back) && back >= minimum && back <= maximum) return text;
    }
    return candidates[2];
}

namespace {

// The text tkShowBoundValue gives a bound real, without storing anything.
std::string shownRealText(const ControlRecord* c) {
    double v = getReal(c);
    if (!limits(c)) return tkFormatReal(v, c->digits);
    if (!(v >= c->minimum.d)) v = c->minimum.d;
    else if (v > c->maximum.d) v = c->maximum.d;
    return tkiLimitedRealText(v, c->digits, c->minimum.d, c->maximum.d);
}

}  // namespace

int tkShowBoundValue(ControlRecord* c, int alsoLinked) {
    if (!c || !c->variable || !c->window) return 0;
    const int waiting = tkWaiting;
    // Writing the control makes notifications; none of them is an event.
    tkWaiting = 0;
    bool shown = true;
    switch (c->kind) {
        case CK_STATIC:
        case CK_EDIT: {
            bool numeric = false;
            std::string text = clampedText(c, &numeric);
            if (!numeric && (type(c) & BT_STRING)) text = tkiBoundText(c);
            if (numeric || (type(c) & BT_STRING)) {
                SetWindowTextA(c->window, text.c_str());
                redraw(c->window);
            }
            break;
        }
        case CK_PUSHBUTTON:
        case CK_RADIOBUTTON:
            if (type(c) & BT_STRING) SetWindowTextA(c->window, tkiBoundText(c).c_str());
            tkDrainMessages();
            break;
        case CK_CHECKBOX:
            if (type(c) & BT_FLAG) {
                if (IsWindowEnabled(c->window)) {
                    const int state = *static_cast<const std::int8_t*>(c->variable);
                    SendMessageA(c->window, BM_SETCHECK, static_cast<WPARAM>(state), 0);
                    redraw(c->window);
                }
            } else if (type(c) & BT_STRING) {
                SetWindowTextA(c->window, tkiBoundText(c).c_str());
            }
            tkDrainMessages();
            break;
        case CK_LISTBOX:
        case CK_COMBOBOX: shown = showListSelection(c); break;
        case CK_SCROLLBAR: shown = showScrollBar(c); break;
        case CK_RADIOGROUP: shown = showRadioGroup(c); break;
        case CK_SPREADSHEET:
            if (SheetCell* cell = ssCurrentCell(c->window)) {
                cell->text = ssiCellText(*cell);
                int column, row;
                ssGetCurrentCell(c->window, &column, &row);
                ssRepaintCell(c->window, column, row, ssCells(c->window));
            } else {
                shown = false;
            }
            break;
        default: shown = false; break;
    }
    if (!shown) {
        tkWaiting = waiting;
        return 0;
    }
    tkDrainMessages();
    tkWaiting = waiting;
    if (alsoLinked && (c->binding & BF_LINK) && c->link) tkShowBoundValue(c->link, 0);
    return 1;
}

int tkReadBoundValue(ControlRecord* c, int alsoLinked) {
    if (!c || !c->variable || !c->window) return 0;
    const int waiting = tkWaiting;
    tkWaiting = 0;
    long asLong = 0;
    double asReal = 0;
    std::string text;
    bool longValid = true, realValid = true;
    auto fromInteger = [&](long v) {
        asLong = v;
        asReal = static_cast<double>(v);
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%ld", v);
        text = buffer;
    };
    switch (c->kind) {
        case CK_EDIT:
        case CK_PUSHBUTTON: {
            char buffer[255] = {};
            GetWindowTextA(c->window, buffer, sizeof buffer);
            text = buffer;
            longValid = tkiParseWhole(buffer, &asLong);
            realValid = tkiParseNumber(buffer, &asReal);
            break;
        }
        case CK_CHECKBOX: fromInteger(static_cast<long>(SendMessageA(c->window, BM_GETCHECK, 0, 0))); break;
        case CK_LISTBOX:
        case CK_COMBOBOX: {
            const bool list = c->kind == CK_LISTBOX;
            LRESULT selected = SendMessageA(c->window, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
            // Nothing selected reads as no selection (-1), the value that
            // clears the selection when shown, never as item 65535.
            if (selected < 0) {
                fromInteger(-1);
                break;
            }
            LRESULT data = SendMessageA(c->window, list ? LB_GETITEMDATA : CB_GETITEMDATA,
                                        static_cast<WPARAM>(selected & 0xFFFF), 0);
            fromInteger(data < 0 ? -1 : static_cast<long>(data & 0xFFFF));
            break;
        }
        case CK_SCROLLBAR: {
            const bool bound = (c->options & CO_BOUND) != 0;
            if (type(c) & BT_REAL) {
                double v = bound ? getReal(c) : c->saved.d;
                asReal = v;
                asLong = static_cast<long>(v);
                text = tkFormatReal(v, c->digits);
            } else {
                fromInteger(bound ? getLong(c) : c->saved.i);
            }
            break;
        }
        case CK_RADIOGROUP: fromInteger(radioGroupOffset(c)); break;
        case CK_SPREADSHEET: {
            const int read = readSheetCell(c);
            tkWaiting = waiting;
            return read;
        }
        default: tkWaiting = waiting; return 0;
    }
    const int t = type(c);
    // A text that is not a number, or a typed number outside the field's
    // limits, leaves the variable as it was: the field shows the value again
    // and the user is told. A field read without a variable of its own keeps
    // the text for its caller, who knows the value to show.
    const bool notNumber = ((t & (BT_INDEX | BT_LONG)) && !longValid) || ((t & BT_REAL) && !realValid);
    const bool outside = !notNumber && c->kind == CK_EDIT && limits(c) &&
                         (((t & (BT_INDEX | BT_LONG)) && (asLong < c->minimum.i || asLong > c->maximum.i)) ||
                          ((t & BT_REAL) && (asReal < c->minimum.d || asReal > c->maximum.d)));
    if (notNumber || outside) {
        if (c->options & CO_BOUND) tkShowBoundValue(c, 0);
        if (notNumber)
            tkiInvalidEntry(c, text);
        else
            tkiOutOfRange(c, text);
        tkWaiting = waiting;
        return 0;
    }
    if (t & BT_FLAG) {
        *static_cast<std::int8_t*>(c->variable) = static_cast<std::int8_t>(asLong & 0xFF);
    } else if (t & (BT_INDEX | BT_LONG)) {
        {
            std::int32_t v = static_cast<std::int32_t>(asLong);
            if (limits(c)) {
                if (v < c->minimum.i) v = c->minimum.i;
                else if (v > c->maximum.i) v = c->maximum.i;
            }
            setLong(c, v);
        }
        if (limits(c)) tkShowBoundValue(c, 0);
    } else if (t & BT_REAL) {
        // A field left as it was shown keeps its value: the text holds only
        // the field's digits, and passing through a field (a refused entry
        // gives the focus back to it) must not round what it holds.
        const bool unchanged = c->kind == CK_EDIT && text == shownRealText(c);
        if (!unchanged) {
            setReal(c, asReal);
            if (c->kind == CK_EDIT) c->digits = tkExponentDigits(getReal(c), c->digits);
        }
        tkShowBoundValue(c, 0);
    } else if (t & BT_STRING) {
        tkiStoreBoundText(c, text);
    } else {
        tkWaiting = waiting;
        return 0;
    }
    if (alsoLinked && (c->binding & BF_LINK) && c->link) tkShowBoundValue(c->link, 0);
    tkDrainMessages();
    tkWaiting = waiting;
    return 1;
}

void tkShowBoundValues(WindowRecord* record) {
    if (!record) return;
    for (ControlRecord* c = record->firstControl; c; c = c->next)
        if (c->variable && c->kind != CK_SPREADSHEET) tkShowBoundValue(c, 0);
}
