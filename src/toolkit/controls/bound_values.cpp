// Binding controls to program variables: the bind calls and links, limits,
// the typed temporary reads and the restore of a dialog's values on Cancel.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/controls/controls.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/services/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

int typeOf(const ControlRecord* c) { return c->binding & BT_TYPE_MASK; }

// Limits of a spreadsheet go to its current cell; showing the cell clamps.
int sheetLimits(ControlRecord* c, int type, const void* minimum, const void* maximum) {
    SheetCell* cell = ssCurrentCell(c->window);
    if (!cell) return 0;
    if (type == BT_LONG) {
        cell->binding &= static_cast<std::uint16_t>(~BT_TYPE_MASK);
        std::memcpy(&cell->minimum.i, minimum, sizeof(std::int32_t));
        std::memcpy(&cell->maximum.i, maximum, sizeof(std::int32_t));
        cell->binding |= BF_LIMITS | BT_LONG;
        return 1;
    }
    if (type == BT_REAL) {
        cell->binding &= static_cast<std::uint16_t>(~BT_TYPE_MASK);
        std::memcpy(&cell->minimum.d, minimum, sizeof(double));
        std::memcpy(&cell->maximum.d, maximum, sizeof(double));
        cell->binding |= BF_LIMITS | BT_REAL;
        return 1;
    }
    return 0;
}

}  // namespace

namespace {

// The dialog whose field warning is on the screen, if any.
HWND warningDialog = nullptr;
// The field of the last refused entry, which takes the focus back.
HWND refocusDialog = nullptr;
HWND refocusField = nullptr;

// The warning of a refused entry, once, then the focus back in the field.
void warnAboutEntry(const ControlRecord* c, const std::string& line) {
    HWND field = c && c->window && IsWindow(c->window) ? c->window : nullptr;
    HWND dialog = field ? GetParent(field) : nullptr;
    if (dialog && dialog == warningDialog) return;
    HWND outer = warningDialog;
    if (dialog) warningDialog = dialog;
    gnMessage(mkWarning, line.c_str());
    warningDialog = outer;
    // The read may come from a focus change still under way (a click in
    // another field, whose own handling goes on after this): the field
    // takes the focus back when the program next waits for the user.
    refocusDialog = dialog;
    refocusField = field;
}

}  // namespace

void tkiApplyPendingRefocus() {
    // The release of the click that moved the focus away would take it
    // again (a field takes the focus on the release): the focus goes back
    // once the button is up.
    if (!refocusField || GetKeyState(VK_LBUTTON) < 0) return;
    HWND dialog = refocusDialog, field = refocusField;
    refocusDialog = refocusField = nullptr;
    if (!field || !IsWindow(field) || GetParent(field) != dialog) return;
    if (!IsWindowVisible(field) || !IsWindowEnabled(field)) return;
    if (GetFocus() != field) SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// The user is told in a warning, which stays in view until answered (a
// status line would be overwritten by the next field's help text).
void tkiInvalidEntry(const ControlRecord* c, const std::string& text) {
    std::string line = text.empty() ? std::string("The entry") : "\"" + text + "\"";
    line += " is not a number. The previous value is kept.";
    warnAboutEntry(c, line);
}

void tkiOutOfRange(const ControlRecord* c, const std::string& text) {
    const bool whole = (c->binding & (BT_LONG | BT_INDEX)) != 0;
    auto shortReal = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    const std::string low = whole ? std::to_string(c->minimum.i) : shortReal(c->minimum.d);
    const std::string high = whole ? std::to_string(c->maximum.i) : shortReal(c->maximum.d);
    const std::string line =
        "\"" + text + "\" is outside the range " + low + " to " + high + ". The previous value is kept.";
    warnAboutEntry(c, line);
}

bool tkiTemporary(ControlRecord& c, int n, int id) { return tkInitControl(&c, n, id); }

void tkiDropTemporary(ControlRecord& c) { tkFreeControlCanvases(&c); }

int tkiShowThrough(ControlRecord* c, void* value, int alsoLinked) {
    c->variable = value;
    const int shown = tkShowBoundValue(c, alsoLinked);
    c->variable = nullptr;
    return shown;
}

std::string tkiBoundText(const ControlRecord* c) {
    if (!c || !c->variable || c->capacity == 0) return std::string();
    const char* text = static_cast<const char*>(c->variable);
    return std::string(text, strnlen(text, c->capacity - 1));
}

void tkiStoreBoundText(ControlRecord* c, std::string_view text) {
    if (!c || !c->variable || c->capacity == 0) return;
    const std::size_t n = std::min<std::size_t>(text.size(), c->capacity - 1);
    char* out = static_cast<char*>(c->variable);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

int tkBindControl(int n, int id, int type, void* variable, int digits, std::size_t capacity) {
    if (!variable) return 0;
    // A text without its size could be written past its end.
    if ((type & BT_TYPE_MASK) == BT_STRING && (capacity == 0 || capacity > UINT32_MAX)) return 0;
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 0;
    ControlRecord* c = tkFindControl(w, id, 1);
    if (!c || !c->window) return 0;
    if ((type & BT_REAL) && digits >= 0 && !(type & BF_LINK)) {
        double v;
        std::memcpy(&v, variable, sizeof v);
        digits = tkExponentDigits(v, digits);
    }
    if (c->kind == CK_SPREADSHEET) {
        int column, row;
        ssGetCurrentCell(c->window, &column, &row);
        ssBindCell(c, c->window, variable, column, row, digits, type & BT_TYPE_MASK);
        return 1;
    }
    if (digits != 0) c->digits = digits;
    c->binding |= static_cast<std::uint16_t>(type);
    if (type & BF_LINK) {
        auto* other = static_cast<ControlRecord*>(variable);
        if (c->link && c->link != other) {
            tkWarning("Multiple Binding");
            return 0;
        }
        if (c->link == other) return 1;
        c->link = other;
        other->binding |= BF_LINKED;
        return 1;
    }
    c->variable = variable;
    c->capacity = static_cast<std::uint32_t>(capacity);
    c->options |= CO_BOUND;
    tkShowBoundValue(c, 1);
    return 1;
}

int tkBindCheck(int n, int id, std::int8_t* flag) { return tkBindControl(n, id, BT_FLAG, flag, 0) & 0xFF; }
int tkBindSelection(int n, int id, std::int32_t* index) {
    return tkBindControl(n, id, BT_INDEX, index, 0) & 0xFF;
}
int tkBindLong(int n, int id, std::int32_t* value) { return tkBindControl(n, id, BT_LONG, value, 0) & 0xFF; }
int tkBindReal(int n, int id, double* value, int digits) {
    return tkBindControl(n, id, BT_REAL, value, digits) & 0xFF;
}
int tkBindString(int n, int id, char* buffer, std::size_t size) {
    return tkBindControl(n, id, BT_STRING, buffer, 0, size) & 0xFF;
}

int tkLinkScrollEdit(int n, int id, int other) {
    ControlRecord* mine = tkFindWindowControl(n, id, 1);
    ControlRecord* theirs = tkFindWindowControl(n, other, 1);
    if (!mine || !theirs) return 1;
    return tkBindControl(n, id, BF_LINK, theirs, 0);
}

int tkSetControlLimits(int n, int id, int type, const void* minimum, const void* maximum) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !minimum || !maximum) return 0;
    // The sheet's own binding word keeps its cell-table mark.
    if (c->kind == CK_SPREADSHEET) return c->window ? sheetLimits(c, type, minimum, maximum) : 0;
    c->binding = static_cast<std::uint16_t>((c->binding & 0xF000) | (type & BT_TYPE_MASK) | BF_LIMITS);
    if (!tkSingleBit(c->binding & 0x3F)) return 0;
    if (c->kind != CK_EDIT && c->kind != CK_SCROLLBAR) return 0;
    if (type == BT_LONG) {
        std::memcpy(&c->minimum.i, minimum, sizeof(std::int32_t));
        std::memcpy(&c->maximum.i, maximum, sizeof(std::int32_t));
        if (c->variable) {
            std::int32_t v;
            std::memcpy(&v, c->variable, sizeof v);
            if (v < c->minimum.i) v = c->minimum.i;
            else if (v > c->maximum.i) v = c->maximum.i;
            std::memcpy(c->variable, &v, sizeof v);
        }
    } else if (type == BT_REAL) {
        std::memcpy(&c->minimum.d, minimum, sizeof(double));
        std::memcpy(&c->maximum.d, maximum, sizeof(double));
        if (c->variable) {
            double v;
            std::memcpy(&v, c->variable, sizeof v);
            if (!(c->minimum.d <= v)) v = c->minimum.d;
            else if (c->maximum.d < v) v = c->maximum.d;
            std::memcpy(c->variable, &v, sizeof v);
        }
    } else {
        return 0;
    }
    // Shown again even when the value stays: the limits decide the text.
    if (c->variable) tkShowBoundValue(c, 1);
    return 1;
}

int tkSetLongLimits(int n, int id, std::int32_t minimum, std::int32_t maximum) {
    return tkSetControlLimits(n, id, BT_LONG, &minimum, &maximum) ? 0 : 1;
}

int tkSetRealLimits(int n, int id, double minimum, double maximum) {
    return tkSetControlLimits(n, id, BT_REAL, &minimum, &maximum) ? 0 : 1;
}

namespace {

int temporaryRead(int n, int id, int type, void* out, std::size_t capacity = 0) {
    WindowRecord* w = tkFindWindow(n, 1, 0);
    if (!w || !w->window) return 1;
    ControlRecord c{};
    tkiTemporary(c, n, id);
    c.binding = static_cast<std::uint16_t>(type);
    c.variable = out;
    c.capacity = static_cast<std::uint32_t>(capacity);
    const int read = tkReadBoundValue(&c, 1);
    tkiDropTemporary(c);
    return read;
}

// tkGetReal and tkGetLong: the value of a control bound (or typed by its
// limits) as a real or a long.
int typedRead(int n, int id, int type, void* out, std::size_t width) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 1;
    ControlRecord* c = tkFindControl(w, id, 0);
    if (!c) return 1;
    if (c->kind == CK_SPREADSHEET) {
        SheetCell* cell = c->window ? ssCurrentCell(c->window) : nullptr;
        if (!cell || !(cell->binding & type) || !cell->variable) return 1;
        if (!tkReadBoundValue(c, 1)) return 1;
        std::memcpy(out, cell->variable, width);
        return 0;
    }
    if (!(typeOf(c) & type)) return 1;
    if (c->variable) {
        if (!tkReadBoundValue(c, 1)) return 1;
        std::memcpy(out, c->variable, width);
        return 0;
    }
    c->variable = out;
    const int read = tkReadBoundValue(c, 1);
    c->variable = nullptr;
    if (!read) std::memset(out, 0, width);
    return read ? 0 : 1;
}

}  // namespace

int tkGetCheck(int n, int id, std::int8_t* flag) { return temporaryRead(n, id, BT_FLAG, flag); }
int tkGetSelection(int n, int id, std::int32_t* index) { return temporaryRead(n, id, BT_INDEX, index); }
int tkGetString(int n, int id, char* buffer, std::size_t size) {
    if (!buffer || size == 0 || size > UINT32_MAX) return 0;
    return temporaryRead(n, id, BT_STRING, buffer, size);
}

int tkGetReal(int n, int id, double* out) {
    if (!out) return 1;
    return typedRead(n, id, BT_REAL, out, sizeof(double));
}

int tkGetLong(int n, int id, std::int32_t* out) {
    if (!out) return 1;
    const int result = typedRead(n, id, BT_LONG, out, sizeof(std::int32_t));
    if (result) *out = 0;
    return result;
}

int tkRestoreBoundValues(int n) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w) return 1;
    for (ControlRecord* c = w->firstControl; c; c = c->next) {
        if (c->kind == CK_SPREADSHEET) {
            ssRestoreCellValues(c);
            continue;
        }
        if (!c->variable) continue;
        const int type = typeOf(c);
        if (type & BT_FLAG) {
            *static_cast<std::int8_t*>(c->variable) = c->saved.flag;
        } else if (type & (BT_INDEX | BT_LONG)) {
            std::memcpy(c->variable, &c->saved.i, sizeof(std::int32_t));
        } else if (type & BT_REAL) {
            std::memcpy(c->variable, &c->saved.d, sizeof(double));
        } else if (type & BT_STRING) {
            if (!((c->options & CO_OWNS_TEXT) && c->saved.text)) continue;
            tkiStoreBoundText(c, c->saved.text);
        } else {
            continue;
        }
        tkShowBoundValue(c, 1);
    }
    tkDrainMessages();
    return 0;
}

int tkCommitSheetEdit(int, int) { return 0; }
