// Putting values and texts into controls, bound or not; greying and
// enabling with the toolkit's own disabled mark and the mixed state; showing
// and hiding; edit focus and selection; filling list and combo boxes; small
// queries.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

void repaint(HWND hwnd, BOOL erase) {
    InvalidateRect(hwnd, nullptr, erase);
    UpdateWindow(hwnd);
}

// A radio group keeps the id range of its buttons packed in digits, first id in the high word and
// last id in the low word. A value of 0x000A000C gives 10 here and 12 from lastOf.
int firstOf(const ControlRecord* group) { return (static_cast<std::uint32_t>(group->digits) >> 16) & 0xFFFF; }
int lastOf(const ControlRecord* group) { return group->digits & 0xFFFF; }

void repaintCurrentCell(HWND sheet);

// A value put into a control through a record made for the moment.
int showTemporary(int n, int id, int type, void* value, int alsoLinked, int digits = 0, std::uint32_t capacity = 0) {
    ControlRecord c{};
    // The record is dropped on this path as well, so a record that could not be completed is still
    // given back.
    if (!tkiTemporary(c, n, id)) {
        tkiDropTemporary(c);
        return 0;
    }
    c.binding = static_cast<std::uint16_t>(type);
    c.capacity = capacity;
    // A digits of 0 leaves the record as tkiTemporary filled it.
    if (digits) c.digits = digits;
    const int shown = tkiShowThrough(&c, value, alsoLinked);
    tkiDropTemporary(c);
    return shown;
}

// tkSetLong and tkSetReal: `value` points to an int32 or a double.
int setNumber(int n, int id, int type, const void* value, std::size_t width, int digits) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w) return 1;
    ControlRecord* c = tkFindControl(w, id, 0);
    double scratch = 0;
    // The double serves as raw storage. For BT_LONG only its first four bytes are filled, with the
    // int32 itself and not a converted number, so the type handed on beside it must match what was
    // copied.
    std::memcpy(&scratch, value, width);
    if (!c) return showTemporary(n, id, type, &scratch, 1, digits) ? 0 : 1;
    if (c->kind == CK_SPREADSHEET) {
        // The current cell: its variable, when it has one, and its text.
        SheetCell* cell = c->window ? ssCurrentCell(c->window) : nullptr;
        if (!cell) return 1;
        // The variable is reached through an untyped pointer, so it must be an int32 for BT_LONG
        // and a double for BT_REAL; exactly width bytes are overwritten.
        if (cell->variable) std::memcpy(cell->variable, value, width);
        if (type == BT_REAL) {
            cell->digits = digits;
            cell->text = tkFormatReal(scratch, digits);
        } else {
            std::int32_t v;
            std::memcpy(&v, value, sizeof v);
            // The longest value, -2147483648, takes 11 characters and a terminator, so 16 are
            // enough.
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v));
            cell->text = buffer;
        }
        repaintCurrentCell(c->window);
        return 0;
    }
    c->binding |= static_cast<std::uint16_t>(type);
    if (type == BT_REAL) c->digits = digits;
    // The variable is written first and the display is then made from it, so that both hold the
    // same number.
    if (c->variable) {
        std::memcpy(c->variable, value, width);
        return tkShowBoundValue(c, 1) ? 0 : 1;
    }
    return tkiShowThrough(c, &scratch, 1) ? 0 : 1;
}

// Asks the sheet for the position of its current cell and repaints that cell alone, which spares a
// redraw of the whole sheet after one value has changed.
void repaintCurrentCell(HWND sheet) {
    int column, row;
    ssGetCurrentCell(sheet, &column, &row);
    ssRepaintCell(sheet, column, row, ssCells(sheet));
}

bool isEditClass(HWND hwnd) { return tkiClassIs(hwnd, "Edit") || tkiClassIs(hwnd, "SuperEditCls"); }

}  // namespace

// A control with a bound variable has it written and shown, and a record without one shows the
// flag directly. With no record at all, a temporary one is made, and then only a check box is
// accepted; other kinds give 1.
int tkSetCheck(int n, int id, int flag) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 1;
    ControlRecord* c = tkFindControl(w, id, 0);
    // Bound check variables are one byte wide, so the flag is narrowed before it is stored. Only
    // the low eight bits count: 1 stays 1, but 256 becomes 0.
    auto value = static_cast<std::int8_t>(flag);
    if (c && c->variable) {
        *static_cast<std::int8_t*>(c->variable) = value;
        return tkShowBoundValue(c, 1);
    }
    if (c) {
        c->binding |= BT_FLAG;
        return tkiShowThrough(c, &value, 1);
    }
    ControlRecord t{};
    tkiTemporary(t, n, id);
    tkDrainMessages();
    int result = 1;
    // The kind in the temporary record decides whether anything is shown; the result of
    // tkiTemporary itself is not looked at.
    if (t.kind == CK_CHECKBOX) {
        t.binding = BT_FLAG;
        result = tkiShowThrough(&t, &value, 1);
    }
    tkiDropTemporary(t);
    return result;
}

// A bound control gets the index through its variable. Without a variable, lists and combo boxes
// are told by message and radio groups go through a temporary record, even when the control has a
// record of its own.
int tkSetSelection(int n, int id, int index) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 1;
    ControlRecord* c = tkFindControl(w, id, 0);
    std::int32_t value = index;
    if (c && c->variable) {
        // The kind is checked before the copy because four bytes are about to be written. The
        // variable of a check box, for one, has only a single byte, and the copy would run over
        // what follows it.
        if (c->kind != CK_RADIOGROUP && c->kind != CK_LISTBOX && c->kind != CK_COMBOBOX) return 1;
        std::memcpy(c->variable, &value, sizeof value);
        return tkShowBoundValue(c, 1);
    }
    ControlRecord t{};
    tkiTemporary(t, n, id);
    tkDrainMessages();
    int result = 1;
    if (t.kind == CK_LISTBOX || t.kind == CK_COMBOBOX) {
        // An unbound list selects by position.
        const UINT msg = t.kind == CK_LISTBOX ? LB_SETCURSEL : CB_SETCURSEL;
        const LRESULT r = SendMessageA(t.window, msg, static_cast<WPARAM>(index), 0);
        // LB_ERR and CB_ERR are both -1, so one comparison covers both boxes. An index of -1
        // clears the selection, and the call still returns 1 for it.
        result = (r == LB_ERR || index < 0) ? 1 : 0;
    } else if (t.kind == CK_RADIOGROUP) {
        t.binding = BT_INDEX;
        result = tkiShowThrough(&t, &value, 1);
    }
    tkiDropTemporary(t);
    return result;
}

int tkSetLong(int n, int id, std::int32_t value) { return setNumber(n, id, BT_LONG, &value, sizeof value, 0); }

// The digits are first passed through tkExponentDigits together with the value, and the outcome is
// what setNumber stores in the record or the cell.
int tkSetReal(int n, int id, double value, int digits) {
    return setNumber(n, id, BT_REAL, &value, sizeof value, tkExponentDigits(value, digits));
}

// Null counts as an empty text. The text is cut to 254 characters, and because it is copied before
// anything is stored, a caller may pass the very variable that the control is bound to.
int tkSetText(int n, int id, const char* text) {
    if (!text) text = "";
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w) return 1;
    ControlRecord* c = tkFindControl(w, id, 0);
    char buffer[255];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    // Only a string variable receives the text. A control bound to a number or an index keeps its
    // variable unchanged, and the text goes into the window alone, through the temporary record
    // below.
    if (c && c->variable && (c->binding & BT_TYPE_MASK) == BT_STRING) {
        tkiStoreBoundText(c, buffer);
        return tkShowBoundValue(c, 1) ? 0 : 1;
    }
    if (c && c->kind == CK_SPREADSHEET) {
        // The current cell shows the text; its variable is not changed.
        SheetCell* cell = c->window ? ssCurrentCell(c->window) : nullptr;
        if (!cell) return 1;
        cell->text = buffer;
        repaintCurrentCell(c->window);
        return 0;
    }
    // This is false in one case only: a record of string type without a variable. A control with
    // no record, or with a binding of another type, takes the linked way and has the messages
    // drained first.
    const bool alsoLinked = !(c && !c->variable && (c->binding & BT_TYPE_MASK) == BT_STRING);
    if (alsoLinked) tkDrainMessages();
    return showTemporary(n, id, BT_STRING, buffer, alsoLinked ? 1 : 0, 0, sizeof buffer) ? 0 : 1;
}

int tkSetLabel(int n, int id, const char* text) { return tkSetText(n, id, text); }

// The mark is 2 for mixed and 0 for not mixed. A state of 1 sets it and any other state clears it.
// Kinds other than the four tested here are refused with 1.
int tkSetMixedState(int n, int id, int state) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return 1;
    if (c->kind != CK_RADIOGROUP && c->kind != CK_CHECKBOX && c->kind != CK_EDIT && c->kind != CK_LISTBOX) return 1;
    if (state == 1) {
        c->mixed = 2;
        // Only the window is disabled; the record's disabled mark stays as it was. That keeps the
        // two reasons for a dead field apart when the mixed state ends.
        if (c->kind == CK_EDIT) EnableWindow(c->window, FALSE);
        if (c->kind == CK_CHECKBOX) SendMessageA(c->window, BM_SETCHECK, BST_CHECKED, 0);
    } else {
        c->mixed = 0;
        // A control that tkDisableControl has marked must stay greyed when the mixed state ends,
        // hence the look at disabled before the window is enabled.
        if ((c->kind == CK_EDIT || c->kind == CK_LISTBOX) && !c->disabled) EnableWindow(c->window, TRUE);
    }
    repaint(c->window, FALSE);
    // The buttons of a group are windows of their own in the dialog, so repainting the group's
    // marker does not reach them. They are brought up to date starting from the first button.
    if (c->kind == CK_RADIOGROUP) {
        HWND dialog = GetParent(c->window);
        tkApplyRadioGroupState(dialog, GetDlgItem(dialog, firstOf(c)), c);
    }
    return 0;
}

// The state is written even when no control is found, as 0. The return value tells that case from
// a control that is simply not mixed.
int tkIsMixedState(int n, int id, int* state) {
    ControlRecord* c = tkFindWindowControl(n, id, 0);
    if (state) *state = c && c->mixed == 2 ? 1 : 0;
    return c ? 0 : 1;
}

// Disables the window and sets the disabled mark in the record. The mark is separate from the
// window's enabled state because hiding and the mixed state disable windows too, and tkShowControl
// and tkSetMixedState read it to learn whether they may enable the window again.
int tkDisableControl(int n, int id) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window || !GetDlgItem(w->window, id)) return 1;
    ControlRecord* c = tkFindControl(w, id, 0);
    // A group is disabled button by button, and the marks go on the buttons' records. The group's
    // own record is left unmarked, which tkEnableControl meets again at its end.
    if (c && c->kind == CK_RADIOGROUP) {
        tkDisableControls(n, firstOf(c), lastOf(c));
        tkDrainMessages();
        return 0;
    }
    if (!c) c = tkFindControl(w, id, 1);
    if (!c || !c->window) return 1;
    // A group that only the second lookup turned up starts the call over, to go through the range
    // branch above.
    if (c->kind == CK_RADIOGROUP) return tkDisableControl(n, id);
    if (c->kind == CK_SPREADSHEET) {
        // Disabling twice does nothing more. The two scroll bars are separate windows and have to
        // follow the sheet, and SS_GREYED is set before the redraw so that the redraw finds it.
        if (!c->disabled) {
            EnableWindow(c->window, FALSE);
            c->disabled = 1;
            if (SheetState* s = ssState(c->window)) {
                EnableWindow(s->verticalBar, FALSE);
                EnableWindow(s->horizontalBar, FALSE);
                s->flags |= SS_GREYED;
                if (c->binding & BT_CELLS) ssRedrawSheet(c->window);
            }
        }
        tkDrainMessages();
        return 0;
    }
    if (c->mixed == 2) repaint(c->window, TRUE);
    if (!c->disabled) {
        EnableWindow(c->window, FALSE);
        c->disabled = 1;
        // These classes draw their own disabled look from the window's enabled state, so the
        // repaint has to come after EnableWindow. They are repainted once with the background
        // erased before the ordinary repaint.
        if (tkiClassIs(c->window, tkIconButtonCls) || tkiClassIs(c->window, tkGraphicButtonCls) ||
            tkiClassIs(c->window, tkCanvasWndCls))
            repaint(c->window, TRUE);
        repaint(c->window, FALSE);
    }
    tkDrainMessages();
    return 0;
}

// Undoes tkDisableControl. Groups pass through their range of buttons and then show their choice;
// other controls are enabled and unmarked, with extra steps for sheets, radio buttons and scroll
// bars. The last steps are for controls whose own record carried the mark.
int tkEnableControl(int n, int id) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 1;
    ControlRecord* c = tkFindControl(w, id, 1);
    if (!c || !c->window) return 1;
    // Kept aside because the mark is cleared on the way, while the steps at the end still need to
    // know how the call began.
    const bool wasDisabled = c->disabled != 0;
    if (c->kind == CK_RADIOGROUP) {
        tkEnableControls(n, firstOf(c), lastOf(c));
        // The choice is shown after the buttons are enabled. A bound group shows its variable, and
        // an unbound one goes back to index 0, its first button.
        if (c->variable) {
            tkShowBoundValue(c, 1);
        } else {
            std::int32_t zero = 0;
            c->binding |= BT_INDEX;
            tkiShowThrough(c, &zero, 1);
        }
    } else {
        if (GetWindowLongPtrA(c->window, GWLP_USERDATA) == 1) {
            SetWindowLongPtrA(c->window, GWLP_USERDATA, 2);
            repaint(c->window, FALSE);
        }
        if (wasDisabled) {
            // A mixed control loses its disabled mark but its window stays disabled. Once the
            // mixed state is cleared, tkSetMixedState finds no mark and enables an edit or list
            // box.
            if (c->mixed != 2) EnableWindow(c->window, TRUE);
            c->disabled = 0;
            if (c->kind == CK_SPREADSHEET) {
                if (SheetState* s = ssState(c->window)) {
                    EnableWindow(s->verticalBar, TRUE);
                    EnableWindow(s->horizontalBar, TRUE);
                    s->flags &= static_cast<std::uint16_t>(~SS_GREYED);
                    if (c->binding & BT_CELLS) ssRedrawSheet(c->window);
                }
            } else if (c->kind == CK_RADIOBUTTON) {
                // The group markers before the button, backwards round the
                // dialog: a bound group shows its value and ends the visit,
                // an unbound one checks its first button.
                HWND dialog = w->window;
                for (HWND p = GetWindow(c->window, GW_HWNDPREV);; p = GetWindow(p, GW_HWNDPREV)) {
                    // Before the first sibling comes null, and the walk goes on from the last one.
                    // Reaching the button itself ends it, so each sibling is met at most once.
                    if (!p) p = GetWindow(c->window, GW_HWNDLAST);
                    if (!p || p == c->window) break;
                    if (!tkiClassIs(p, tkRadioGroupCls)) continue;
                    ControlRecord* g = tkFindControl(w, GetDlgCtrlID(p), 1);
                    if (!g) continue;
                    if (g->variable) {
                        tkShowBoundValue(g, 1);
                        break;
                    }
                    std::int32_t zero = 0;
                    g->binding |= BT_INDEX;
                    tkiShowThrough(g, &zero, 1);
                }
                (void)dialog;
            } else if (c->kind == CK_SCROLLBAR && c->variable) {
                tkShowBoundValue(c, 0);
            }
        }
    }
    // A control that was not marked is finished here. This includes a group disabled by
    // tkDisableControl, since its marks sit on its buttons.
    if (!wasDisabled) return 0;
    c->disabled = 0;
    tkShowBoundValue(c, 1);
    tkDrainMessages();
    tkRedrawControl(n, id);
    return 0;
}

// Both ends are included, so 10 to 12 makes three calls, and a first above last makes none. Ids
// without a control are passed over, as single failures are not reported.
int tkDisableControls(int n, int first, int last) {
    for (int id = first; id <= last; ++id) tkDisableControl(n, id);
    return 0;
}

int tkEnableControls(int n, int first, int last) {
    for (int id = first; id <= last; ++id) tkEnableControl(n, id);
    return 0;
}

// Shows the window and enables it again, unless something else still holds it disabled. A group
// stands for its buttons, which are shown one by one.
int tkShowControl(int n, int id) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return 1;
    if (c->kind == CK_RADIOGROUP) {
        for (int b = firstOf(c); b <= lastOf(c); ++b) tkShowControl(n, b);
        return 0;
    }
    ShowWindow(c->window, SW_SHOW);
    const bool heldMixed = c->mixed == 2 && (c->kind == CK_EDIT || c->kind == CK_LISTBOX);
    // tkHideControl disables the window without marking the record, so it must be enabled here.
    // Controls marked as disabled stay dead, and so do edits and list boxes in the mixed state.
    if (!c->disabled && !heldMixed) EnableWindow(c->window, TRUE);
    if (c->kind == CK_CANVAS) {
        // Hiding erases the frame of a canvas, so it is drawn again here.
        tkDrawControlFrame(c->window);
        InvalidateRect(c->window, nullptr, FALSE);
    }
    return 0;
}

// Hides and disables the window and clears what was drawn around it. The record's disabled mark is
// not touched, so that tkShowControl can later restore the state the control had.
int tkHideControl(int n, int id) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return 1;
    if (c->kind == CK_RADIOGROUP) {
        for (int b = firstOf(c); b <= lastOf(c); ++b) tkHideControl(n, b);
        return 0;
    }
    HWND parent = GetParent(c->window);
    if (IsWindowVisible(c->window) && parent && (c->kind == CK_EDIT || c->kind == CK_COMBOBOX)) {
        // The sunken edge drawn round the field in its parent goes too.
        RECT r{};
        GetWindowRect(c->window, &r);
        // The area is two pixels larger on each side, and three at the top of a combo box. An edit
        // at 100,50 to 200,70 gives 98,48 to 202,72; a combo box there would start at 47.
        POINT p[2] = {{r.left - 2, r.top - 2 - (c->kind == CK_COMBOBOX ? 1 : 0)}, {r.right + 2, r.bottom + 2}};
        // GetWindowRect delivers screen coordinates, while the parent's device context draws in
        // client coordinates.
        MapWindowPoints(nullptr, parent, p, 2);
        RECT area{p[0].x, p[0].y, p[1].x, p[1].y};
        HDC dc = GetDC(parent);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &area, face);
        DeleteObject(face);
        ReleaseDC(parent, dc);
        if (c->kind == CK_COMBOBOX) ValidateRect(c->window, nullptr);
    }
    if (c->kind == CK_CANVAS) {
        tkEraseControlFrame(c->window);
        // A canvas may draw its frame while painting, so a paint still pending is cancelled before
        // it can bring back what was just erased.
        ValidateRect(c->window, nullptr);
    }
    ShowWindow(c->window, SW_HIDE);
    EnableWindow(c->window, FALSE);
    return 0;
}

void tkShowControls(int n, int first, int last) {
    for (int id = first; id <= last; ++id) tkShowControl(n, id);
}

void tkHideControls(int n, int first, int last) {
    for (int id = first; id <= last; ++id) tkHideControl(n, id);
}

// Paints the window at once, drains the messages, and then shows a bound variable again, so that
// the control ends up with the variable's present value.
int tkRedrawControl(int n, int id) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return 1;
    repaint(c->window, FALSE);
    tkDrainMessages();
    if (c->variable) tkShowBoundValue(c, 1);
    return 0;
}

int tkSetFocusEdit(int n, int id) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 1;
    // An id of -1 forgets the remembered field and leaves the keyboard focus where it is.
    if (id == -1) {
        w->focusControl = 0;
        return 0;
    }
    HWND edit = GetDlgItem(w->window, id);
    if (!edit || !isEditClass(edit)) return 1;
    w->focusControl = static_cast<std::uint16_t>(id);
    // Until the window is shown, the wish is only recorded, in the window and in the control's
    // options; the focus is not moved yet.
    if (!(w->flags & WF_SHOWN)) {
        if (ControlRecord* c = tkFindControl(w, id, 1)) c->options |= CO_FOCUS_WANTED;
        return 0;
    }
    // The whole text is selected only when the focus really moves. A field that already has it
    // keeps its caret and selection.
    if (GetFocus() != edit) {
        SetFocus(edit);
        tkSetEditSelection(edit, 0, -1, 0);
    }
    return 0;
}

// Gives the id remembered in the window's record, not the control that holds the keyboard focus at
// the moment.
int tkGetFocusControl(int n) {
    WindowRecord* w = tkFindWindow(n, 1, 0);
    return w ? w->focusControl : 1;
}

// A start of 0 with an end of -1 selects the whole text; equal values only place the caret.
int tkSetEditSelection(HWND edit, int start, int end, int scroll) {
    // Our platform is the one whose edits take start and end directly.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    if (scroll) SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    return 0;
}

int tkSelectEditText(int n, int id, int start, int length) {
    HWND edit = tkGetControlHandle(n, id);
    if (!edit) return 1;
    // The end is the position after the last selected character: start 3 and length 4 give 3 to 7.
    // The caret is scrolled into view.
    return tkSetEditSelection(edit, start, start + length, 1);
}

namespace {

// Replaces the whole content of a list or combo box. A count of 0 empties it, and only then may
// rows be null.
int fillBox(int n, int id, int count, const char (*rows)[255], bool list, int fit) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window || count < 0 || (count > 0 && !rows)) return 1;
    const UINT reset = list ? LB_RESETCONTENT : CB_RESETCONTENT;
    const UINT add = list ? LB_ADDSTRING : CB_ADDSTRING;
    const UINT data = list ? LB_SETITEMDATA : CB_SETITEMDATA;
    SendMessageA(c->window, reset, 0, 0);
    std::size_t longest = 0;
    for (int i = 0; i < count; ++i) {
        // The length is limited to 254, so a row without a terminator does not run on into the
        // next one.
        const std::string text(rows[i], strnlen(rows[i], 254));
        longest = std::max(longest, text.size());
        const LRESULT at = SendMessageA(c->window, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // A sorted box may put the text at another position than its row, so the row number is
        // kept with the item. If row 0 lands at position 3, item 3 carries 0. Negative results
        // mean that nothing was added.
        if (at >= 0) SendMessageA(c->window, data, static_cast<WPARAM>(at), i);
    }
    // Emptying the box dropped its selection, so it is taken again from the bound index. An
    // unbound list box only has its caret put on the last row, with nothing selected.
    if ((c->binding & BT_TYPE_MASK) == BT_INDEX && c->variable) {
        std::int32_t at;
        std::memcpy(&at, c->variable, sizeof at);
        if (list) SendMessageA(c->window, LB_SETCARETINDEX, static_cast<WPARAM>(at), 0);
        SendMessageA(c->window, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    } else if (list && count > 0) {
        SendMessageA(c->window, LB_SETCARETINDEX, static_cast<WPARAM>(count - 1), 0);
    }
    if (!list && fit) {
        HDC dc = GetDC(c->window);
        // A fresh device context starts with the system font. The box's own font is selected for
        // measuring and the former one put back before the release.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(c->window, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(c->window, dc);
        // The width is an estimate from the average character, with one to spare: 7 pixels and a
        // longest row of 20 characters give 147.
        SendMessageA(c->window, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(tm.tmAveCharWidth * (longest + 1)), 0);
    }
    return 0;
}

}  // namespace

int tkFillListBox(int n, int id, int count, const char (*rows)[255]) { return fillBox(n, id, count, rows, true, 0); }

int tkFillComboBox(int n, int id, int count, const char (*rows)[255], int fit) {
    return fillBox(n, id, count, rows, false, fit);
}

// Hands the caller a new array of rows, to be freed with delete[]. An empty list is a success with
// a count of 0 and null rows.
int tkGetListBoxStrings(int n, int id, int* count, char (**rows)[255]) {
    if (rows) *rows = nullptr;
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window || !count || !rows) return 1;
    const LRESULT items = SendMessageA(c->window, LB_GETCOUNT, 0, 0);
    *count = items > 0 ? static_cast<int>(items) : 0;
    if (*count == 0) return 0;
    auto* out = new (std::nothrow) char[*count][255];
    if (!out) {
        *count = 0;
        return 1;
    }
    for (int i = 0; i < *count; ++i) {
        out[i][0] = '\0';
        const LRESULT length = SendMessageA(c->window, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // An item whose length cannot be read stays as an empty row, so row numbers still match
        // list positions.
        if (length < 0) continue;
        // LB_GETTEXT writes a terminator too, hence the extra character. The full text is fetched
        // first and only then cut to the 254 characters of a row.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        SendMessageA(c->window, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        std::snprintf(out[i], 255, "%s", text.c_str());
    }
    *rows = out;
    return 0;
}

// The text is copied into the record and cut to its field; null clears it. The procedures of the
// buttons and canvases put it on the status line when the pointer comes over them.
int tkSetHelpText(int n, int id, const char* text) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c) return 1;
    std::snprintf(c->helpText, sizeof c->helpText, "%s", text ? text : "");
    return 0;
}

int tkSetScrollNotify(int n, int id, int flag) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c) return 1;
    if (flag)
        c->options |= CO_SCROLL_SECOND_EVENT;
    else
        c->options &= ~CO_SCROLL_SECOND_EVENT;
    return 0;
}

int tkSetWindowTitle(int n, const char* title, int type) {
    WindowRecord* w = tkFindWindow(n, type == 7 ? 1 : 0, 1);
    if (!w || !w->window) return 1;
    SetWindowTextA(w->window, title ? title : "");
    return 0;
}

int tkIsLeftButtonDown() {
    // What reading the button delivers is no event, and the flag goes back
    // as found: a drag tracked after a click of the main loop, outside any
    // wait, left it raised, so the next dialog's first focus was queued as
    // if the user had entered a field (a Cancel then asked about changes
    // that no one made).
    const int waiting = tkWaiting;
    tkWaiting = 0;
    // The high bit tells whether the button is down now. The low bit, about presses since an
    // earlier call, is masked out.
    const bool down = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    tkWaiting = waiting;
    return down ? 1 : 0;
}

// Drops the link and its bits in the binding, leaving the type and the variable alone. A control
// without a record has nothing to unlink and still gives 0.
int tkUnlinkControl(int n, int id) {
    if (ControlRecord* c = tkFindWindowControl(n, id, 0)) {
        c->link = nullptr;
        c->binding &= static_cast<std::uint16_t>(~(BF_LINK | 0x0F80));
    }
    return 0;
}

int tkUnlinkControls(int n, int first, int last) {
    for (int id = first; id <= last; ++id) tkUnlinkControl(n, id);
    return 0;
}

int tkDeleteControlFont(int n, int id) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return 1;
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(c->window, WM_GETFONT, 0, 0));
    if (!font) return 0;
    // The control must let go of the font before it is deleted, or it would go on drawing with a
    // dead handle.
    SendMessageA(c->window, WM_SETFONT, 0, 0);
    DeleteObject(font);
    return 1;
}

int tkGetClientSize(int n, int id, int* width, int* height) {
    HWND hwnd = id == -1 ? tkGetWindowHandle(n) : tkGetControlHandle(n, id);
    if (!hwnd) return 1;
    RECT r = tkiClientRect(hwnd);
    if (width) *width = r.right - r.left;
    if (height) *height = r.bottom - r.top;
    return 0;
}

// Gives the corner of the client area, in the frame's coordinates for a window (id -1) and in the
// parent's for a control. The point lies just past the last pixel, as right and bottom of a
// rectangle do.
int tkGetBottomRight(int n, int id, int* x, int* y) {
    HWND hwnd = nullptr;
    HWND space = nullptr;
    if (id == -1) {
        WindowRecord* w = tkFindWindow(n, 0, 1);
        hwnd = w ? w->window : nullptr;
        space = tkFrame;
    } else {
        hwnd = tkGetControlHandle(n, id);
        space = hwnd ? GetParent(hwnd) : nullptr;
    }
    if (!hwnd) return 1;
    RECT r = tkiClientRect(hwnd);
    POINT p{r.right, r.bottom};
    MapWindowPoints(hwnd, space, &p, 1);
    if (x) *x = p.x;
    if (y) *y = p.y;
    return 0;
}

int tkGetControlType(int n, int id) {
    WindowRecord* w = tkFindWindow(n, 1, 0);
    if (!w) w = tkFindWindow(n, 0, 0);
    if (!w || !w->window) return -1;
    if (id == -1) return (w->flags & WF_DIALOG) ? 7 : 8;
    ControlRecord t{};
    // A temporary record finds the kind even for a control that has no record of its own. It is
    // dropped only after the switch, which still needs its window.
    tkiTemporary(t, n, id);
    int type = -1;
    switch (t.kind) {
        case CK_PUSHBUTTON:
        case CK_GRAPHICBUTTON:
        case CK_COLORBUTTON: type = 1; break;
        case CK_CHECKBOX: type = 5; break;
        case CK_RADIOBUTTON: type = 12; break;
        case CK_SCROLLBAR: {
            RECT r = tkiClientRect(t.window);
            // The direction of a scroll bar is judged by its shape: 16 wide and 200 high gives 17,
            // while a wide or square one gives 2.
            type = r.bottom - r.top > r.right - r.left ? 17 : 2;
            break;
        }
        case CK_CANVAS: type = 3; break;
        case CK_EDIT: type = 4; break;
        case CK_STATIC: type = 6; break;
        case CK_LISTBOX:
        case CK_COMBOBOX: type = 9; break;
        case CK_RADIOGROUP: type = 13; break;
        default: type = -1; break;
    }
    tkiDropTemporary(t);
    return type;
}

int tkSetButtonColor(int n, int id, double red, double green, double blue) {
    tkSetColorButton(n, id, red, green, blue);
    return 0;
}

int tkSetControlLook(int n, int id, int flag) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return 1;
    SetWindowLongPtrA(c->window, GWLP_USERDATA, flag ? 256 : 512);
    return 0;
}
