// The "ComboBox" class: a selection field with a list. CBS_SIMPLE keeps an
// edit and its list always shown; CBS_DROPDOWN (edit) and CBS_DROPDOWNLIST
// (a display field) drop their list as a top-level popup window below (or,
// near the bottom of the screen, above) the field.
//
// The list is a "ComboLBox" window; the list messages (CB_ADDSTRING ...) are
// passed on to it, and its selection is shown in the field.
#include <algorithm>

#include "platform/controls/ctl_internal.h"
#include "platform/controls/look.h"

namespace platform::ctl {

namespace {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;

// One per window, made at WM_NCCREATE and deleted at WM_NCDESTROY. The items and the current
// selection live in the list window, so curSel() asks it each time.
struct ComboState {
    DWORD type = CBS_SIMPLE;
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    int droppedHeight = 0;   // the whole height the template gave, field included
    int droppedWidth = 0;
    bool dropped = false;
    // Set while closeUp() makes its window calls, so that a close triggered from inside them
    // returns at once.
    bool closing = false;
    bool focused = false;
    bool buttonDown = false;
    bool settingText = false;  // the field shows a selection: not an edit by the user
    // List index that a cancel returns to, and the one closeUp() compares with to decide on
    // CBN_SELCHANGE; -1 for no selection.
    int selBeforeDrop = -1;
    RECT dropRect{};         // screen rectangle of the dropped list
};

ComboState* stateOf(HWND h) { return ctl::stateOf<ComboState>(h); }

int itemHeight(const ComboState& s) { return std::max(1, fontHeight(s.font ? s.font : defaultDialogFont())); }
// The text height plus 8 pixels of room: a 16-pixel font gives a 24-pixel field.
int fieldHeight(const ComboState& s) { return itemHeight(s) + 8; }
int buttonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT fieldRect(HWND h, const ComboState& s) {
    const RECT c = clientRectOf(h);
    return RECT{0, 0, c.right, std::min<LONG>(c.bottom, fieldHeight(s))};
}

RECT buttonRect(HWND h, const ComboState& s) {
    const RECT f = fieldRect(h, s);
    // Inset 2 pixels within the field: a field of 100 by 24 with a 17-pixel scroll bar width gives
    // 81 to 98 across and 2 to 22 down. The max keeps the left edge inside a very narrow field.
    return RECT{std::max<LONG>(f.left + 2, f.right - 2 - buttonWidth()), f.top + 2, f.right - 2, f.bottom - 2};
}

RECT displayRect(HWND h, const ComboState& s) {
    const RECT f = fieldRect(h, s);
    const RECT b = buttonRect(h, s);
    return RECT{f.left + 2, f.top + 2, s.type == CBS_SIMPLE ? f.right - 2 : b.left, f.bottom - 2};
}

LRESULT toList(const ComboState& s, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    // CB_ERR and LB_ERR are both -1, so without a list callers see the same answer as for a failed
    // call or no selection.
    return s.list ? SendMessageA(s.list, msg, w, l) : CB_ERR;
}

int curSel(const ComboState& s) { return static_cast<int>(toList(s, LB_GETCURSEL)); }

std::string itemText(const ComboState& s, int i) { return s.list ? listItemText(s.list, i) : std::string(); }

// The field shows the selected item.
void showSelection(HWND h, ComboState& s) {
    const int i = curSel(s);
    if (s.edit) {
        const std::string t = i >= 0 ? itemText(s, i) : std::string();
        // The edit sends EN_UPDATE and EN_CHANGE before SetWindowTextA returns; the flag keeps
        // WM_COMMAND from reporting them as typing.
        s.settingText = true;
        SetWindowTextA(s.edit, t.c_str());
        s.settingText = false;
        if (s.focused || GetFocus() == s.edit) SendMessageA(s.edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(h, nullptr, FALSE);
}

void notify(HWND h, WORD code) { notifyParent(h, code); }

void layout(HWND h, ComboState& s) {
    const RECT c = clientRectOf(h);
    const int fh = fieldHeight(s);
    if (s.edit) {
        const RECT d = displayRect(h, s);
        MoveWindow(s.edit, d.left + 1, d.top, std::max<LONG>(1, d.right - d.left - 1), d.bottom - d.top, TRUE);
    }
    // Only a simple list is placed here, in what remains under the field; a popup list gets its
    // place when it drops.
    if (s.type == CBS_SIMPLE && s.list)
        MoveWindow(s.list, 0, fh, c.right, std::max<LONG>(1, c.bottom - fh), TRUE);
    InvalidateRect(h, nullptr, FALSE);
}

// Where the dropped list goes: below the field, or above it when the screen
// ends first; as wide as the field at least, as tall as its items at most.
RECT dropPlace(HWND h, ComboState& s) {
    RECT wr{};
    GetWindowRect(h, &wr);
    // An empty list counts as one item, so it drops with one blank row.
    const int count = static_cast<int>(std::max<LRESULT>(1, toList(s, LB_GETCOUNT)));
    const int ih = static_cast<int>(toList(s, LB_GETITEMHEIGHT));
    const int border = 2;
    // The template height less the field is the room asked for, cut to the items there are but
    // never below one row. With 16-pixel items, a 24-pixel field and a template height of 100 the
    // room is 76: three items take 3 * 16 + 2 = 50, while ten would need 162 and get 76.
    int height = std::max(s.droppedHeight - fieldHeight(s), ih + border);
    height = std::min(height, count * ih + border);
    height = std::max(height, ih + border);
    const int width = std::max<int>(s.droppedWidth, wr.right - wr.left);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    int top = wr.bottom;
    // Flips only if the list fits above. On a 600-pixel screen a 50-pixel list under a field from
    // 566 to 590 would end at 640, so it starts at 516 instead. With no room on either side it
    // stays below.
    if (top + height > screenH && wr.top - height >= 0) top = wr.top - height;
    return RECT{wr.left, top, wr.left + width, top + height};
}

void dropDown(HWND h, ComboState& s, bool byMouse) {
    if (s.type == CBS_SIMPLE || s.dropped || !s.list) return;
    // The parent hears first so that it can fill the list now. The selection and item count are
    // therefore read afterwards, once it is certain that the combo box still exists.
    notify(h, CBN_DROPDOWN);
    if (!(IsWindow(h) && (stateOf(h) == &s))) return;
    s.selBeforeDrop = curSel(s);
    s.dropRect = dropPlace(h, s);
    // SWP_NOACTIVATE shows the list without taking the activation away from the field's window.
    SetWindowPos(s.list, HWND_TOPMOST, s.dropRect.left, s.dropRect.top, s.dropRect.right - s.dropRect.left,
                 s.dropRect.bottom - s.dropRect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const int sel = curSel(s);
    if (sel >= 0) toList(s, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, sel)));
    s.dropped = true;
    // With the capture on the list, clicks outside it reach the list and not the window under the
    // pointer.
    SetCapture(s.list);
    if (byMouse) toList(s, kComboListTrackPress);
    InvalidateRect(h, nullptr, FALSE);
}

// Ends a drop. ok: the list's highlighted item becomes the selection
// (Enter, a click on an item); cancel (Escape, a click elsewhere) goes back
// to the selection from before the drop; keep leaves it as it is
// (CB_SHOWDROPDOWN FALSE).
enum class Close { Ok, Cancel, Keep };

void closeUp(HWND h, ComboState& s, Close how) {
    if (!s.dropped || s.closing) return;
    // Releasing the capture and hiding the window can send messages that lead back here. Both
    // flags change first, so a nested call does nothing.
    s.closing = true;
    s.dropped = false;
    s.buttonDown = false;
    // Copied because a handler run by the notifications below may change selBeforeDrop, for
    // instance with CB_SETCURSEL.
    const int before = s.selBeforeDrop;
    if (GetCapture() == s.list) ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    // Has to precede the comparison further down: once the old selection is back, no CBN_SELCHANGE
    // follows a cancel.
    if (how == Close::Cancel && curSel(s) != before) toList(s, LB_SETCURSEL, static_cast<WPARAM>(before));
    s.closing = false;
    InvalidateRect(h, nullptr, FALSE);
    // An accepted new item is reported as CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE. The
    // parent may destroy the combo box in answer, so the window is tested again between them.
    if (how == Close::Ok) notify(h, CBN_SELENDOK);
    else if (how == Close::Cancel) notify(h, CBN_SELENDCANCEL);
    if (!IsWindow(h)) return;
    notify(h, CBN_CLOSEUP);
    if (!IsWindow(h) || stateOf(h) != &s) return;
    if (curSel(s) != before) {
        showSelection(h, s);
        notify(h, CBN_SELCHANGE);
    } else if (how == Close::Ok && s.edit) {
        // The same item was accepted again, but the edit may hold typed text, so it is set back to
        // the item.
        showSelection(h, s);
    }
}

// A key moves the selection: closed or open, the new item is the selection
// at once, as users expect of these fields.
void moveSelection(HWND h, ComboState& s, WPARAM vk) {
    const int count = static_cast<int>(toList(s, LB_GETCOUNT));
    if (count <= 0) return;
    const int cur = curSel(s);
    // A page is one row less than the dropped list shows: 82 pixels with 16-pixel items give 82 /
    // 16 - 1 = 4. Before the first drop dropRect is empty and a page is one row.
    const int page = std::max(1, static_cast<int>((s.dropRect.bottom - s.dropRect.top) / std::max(1, itemHeight(s))) - 1);
    int next = cur;
    switch (vk) {
    // Without a selection cur is -1: Up picks the first item explicitly, and Down reaches it as -1
    // + 1.
    case VK_UP: next = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: next = cur + 1; break;
    case VK_PRIOR: next = cur - page; break;
    case VK_NEXT: next = cur < 0 ? page : cur + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
    }
    // Paging past either end stops at the first or last item. If that is the current one, the
    // parent is not told.
    next = std::clamp(next, 0, count - 1);
    if (next == cur) return;
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(next));
    showSelection(h, s);
    // While closed, the new item becomes the one to return to; an open list keeps the index from
    // before its drop.
    if (!s.dropped) s.selBeforeDrop = next;
    notify(h, CBN_SELCHANGE);
}

// True means that the key was used; on false comboBoxProc passes the message to DefWindowProcA.
bool handleKey(HWND h, ComboState& s, UINT msg, WPARAM vk) {
    const bool alt = msg == WM_SYSKEYDOWN;
    // WM_SYSKEYDOWN means that Alt is held. Alt+Up and Alt+Down toggle the list as F4 does, while
    // Alt+F4 is left to the system, where it closes the window.
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (s.dropped) closeUp(h, s, Close::Ok);
        else dropDown(h, s, false);
        return true;
    }
    if (alt) return false;
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        moveSelection(h, s, vk);
        return true;
    case VK_HOME:
    case VK_END:
        // In an edit field these keys belong to the text.
        if (s.edit) return false;
        moveSelection(h, s, vk);
        return true;
    case VK_RETURN:
        if (!s.dropped) return false;
        closeUp(h, s, Close::Ok);
        return true;
    case VK_ESCAPE:
        if (!s.dropped) return false;
        closeUp(h, s, Close::Cancel);
        return true;
    default: return false;
    }
}

void typeAhead(HWND h, ComboState& s, unsigned c) {
    if (c < 0x20 || c > 0x7E) return;
    const char text[2] = {static_cast<char>(c), 0};
    // The search starts after the current item and wraps, so repeating a letter steps through the
    // items that begin with it. If only the current item matches, nothing changes.
    const LRESULT i = toList(s, LB_FINDSTRING, static_cast<WPARAM>(curSel(s)), reinterpret_cast<LPARAM>(text));
    if (i < 0 || i == curSel(s)) return;
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(i));
    showSelection(h, s);
    notify(h, CBN_SELCHANGE);
}

void paint(HWND h, ComboState& s) {
    PaintScope ps(h);
    HDC dc = ps.dc();
    if (!dc) return;
    const RECT client = clientRectOf(h);
    FontScope fs(dc, s.font ? s.font : defaultDialogFont());
    const bool enabled = IsWindowEnabled(h) != FALSE;
    HBRUSH around = controlBrush(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, around);
    RECT field = fieldRect(h, s);
    drawEdge(dc, field, Edge::Sunken);
    // The field itself has the colours of an edit (the parent may make it
    // grey; it sees the combo box as the control asking).
    HBRUSH bg = controlBrush(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    // Read right after controlBrush(), before the SetTextColor call below replaces it; it serves
    // an enabled field that shows no focus.
    const COLORREF textColour = GetTextColor(dc);
    FillRect(dc, &field, bg);
    if (s.type != CBS_SIMPLE) drawArrowButton(dc, buttonRect(h, s), Arrow::Down, s.buttonDown, !enabled);
    // The other two types have an edit, which draws its own text.
    if (s.type != CBS_DROPDOWNLIST) return;
    RECT d = displayRect(h, s);
    const int sel = curSel(s);
    const std::string text = sel >= 0 ? itemText(s, sel) : std::string();
    RECT hi{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1};
    // While the list is open the highlight belongs to the list, not to the field.
    const bool showFocus = s.focused && !s.dropped;
    if (showFocus) fillSolid(dc, hi, GetSysColor(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : showFocus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
    RECT tr{d.left + 3, d.top, d.right - 2, d.bottom};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (showFocus) DrawFocusRect(dc, &hi);
}

bool create(HWND h, ComboState& s, const CREATESTRUCTA& cs) {
    // The low two bits hold the type: 1 simple, 2 drop-down, 3 drop-down list. A style with
    // neither bit counts as simple.
    s.type = static_cast<DWORD>(cs.style) & 3;
    if (s.type == 0) s.type = CBS_SIMPLE;
    // Saved before fitHeight() shrinks the window to its field, since dropPlace() works from the
    // original height.
    s.droppedHeight = cs.cy;
    HINSTANCE inst = cs.hInstance;
    const DWORD listStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | ((cs.style & CBS_SORT) ? LBS_SORT : 0) |
                            ((cs.style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0) | WS_VSCROLL;
    if (s.type == CBS_SIMPLE) {
        s.list = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 1, 1, h,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), inst, h);
    } else {
        // A child window would be clipped to the combo box, so the dropped list is a popup created
        // under the top-level window.
        s.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", WS_POPUP | WS_BORDER | listStyle, 0,
                                 0, 1, 1, topLevelOf(h), nullptr, inst, h);
    }
    if (!s.list) return false;
    if (s.type != CBS_DROPDOWNLIST) {
        const DWORD editStyle = WS_CHILD | WS_VISIBLE | ((cs.style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        s.edit = CreateWindowExA(0, "Edit", "", editStyle, 0, 0, 1, 1, h,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), inst, nullptr);
        // WM_CREATE then answers -1, which makes the window creation fail.
        if (!s.edit) return false;
    }
    return true;
}

// The dropping types are as tall as their field, which depends on the font, so this runs at
// creation and after each WM_SETFONT.
void fitHeight(HWND h, ComboState& s) {
    if (s.type == CBS_SIMPLE) return;
    RECT wr{};
    GetWindowRect(h, &wr);
    const int want = fieldHeight(s);
    if (wr.bottom - wr.top != want)
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void comboListNotify(HWND combo, WORD code) {
    ComboState* s = stateOf(combo);
    // The class is checked before s is used, because a window of another class would not hold a
    // ComboState.
    if (!s || !isClass(combo, "combobox")) return;
    // A dropped list only highlights while the mouse moves over it; the
    // selection changes when the drop ends.
    if (s->dropped) return;
    if (code == LBN_SELCHANGE) {
        showSelection(combo, *s);
        notify(combo, CBN_SELCHANGE);
    } else if (code == LBN_DBLCLK) {
        notify(combo, CBN_DBLCLK);
    }
}

// Only draws the arrow raised again; a dropped list stays open.
void comboListReleased(HWND combo) {
    ComboState* s = stateOf(combo);
    if (!s || !isClass(combo, "combobox") || !s->buttonDown) return;
    s->buttonDown = false;
    InvalidateRect(combo, nullptr, FALSE);
}

// Ends the drop, accepting or cancelling; closeUp() ignores the call when nothing is dropped.
void comboListDone(HWND combo, bool ok) {
    ComboState* s = stateOf(combo);
    if (!s || !isClass(combo, "combobox")) return;
    closeUp(combo, *s, ok ? Close::Ok : Close::Cancel);
}

LRESULT comboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* s = stateOf(h);
    // Before WM_NCCREATE and after WM_NCDESTROY there is no state, and messages get the default
    // handling.
    if (!s) {
        if (msg == WM_NCCREATE) {
            setStateOf(h, new ComboState);
            // Scroll bars asked of a combo box are its list's, not its own.
            const DWORD style = styleOf(h);
            if (style & (WS_VSCROLL | WS_HSCROLL))
                SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        }
        return DefWindowProcA(h, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (!cs || !create(h, *s, *cs)) return -1;
        fitHeight(h, *s);
        layout(h, *s);
        return 0;
    }
    case WM_NCDESTROY:
        // Detached first, so that messages caused by destroying the list find no state and not one
        // about to be deleted.
        setStateOf(h, nullptr);
        // A popup list is not a child, so it would not be destroyed along with the combo box.
        if (s->list && !(styleOf(s->list) & WS_CHILD)) DestroyWindow(s->list);
        delete s;
        return DefWindowProcA(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // While the list is open all keys are claimed, so that Enter and Escape end the drop and
        // do not act on the dialog.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, *s); return 0;
    case WM_SIZE: layout(h, *s); return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (s->edit) SendMessageA(s->edit, WM_SETFONT, wParam, lParam);
        if (s->list) SendMessageA(s->list, WM_SETFONT, wParam, lParam);
        fitHeight(h, *s);
        // Called directly because fitHeight() leaves the window alone, and so causes no WM_SIZE,
        // when the height already fits.
        layout(h, *s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
        if (s->edit) EnableWindow(s->edit, wParam ? TRUE : FALSE);
        if (s->list && s->type == CBS_SIMPLE) EnableWindow(s->list, wParam ? TRUE : FALSE);
        if (!wParam) closeUp(h, *s, Close::Cancel);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        // The edit takes the focus, and its EN_SETFOCUS below does the bookkeeping and the
        // notification.
        if (s->edit) {
            SetFocus(s->edit);
            return 0;
        }
        s->focused = true;
        InvalidateRect(h, nullptr, FALSE);
        notify(h, CBN_SETFOCUS);
        if (IsWindow(h)) dlgControlFocused(h);
        return 0;
    case WM_KILLFOCUS:
        if (s->edit) return 0;  // the edit reports for the combo box
        s->focused = false;
        closeUp(h, *s, Close::Cancel);
        if (!IsWindow(h)) return 0;
        InvalidateRect(h, nullptr, FALSE);
        notify(h, CBN_KILLFOCUS);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The colours of the combo box's own edit come from its parent,
        // which sees the edit (lying in the combo box) as the control.
        if (HWND parent = GetParent(h)) return SendMessageA(parent, msg, wParam, lParam);
        break;
    case WM_COMMAND: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        if (from && from == s->edit) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                if (!s->settingText) notify(h, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!s->settingText) notify(h, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                s->focused = true;
                // Selects the whole text, so that typing replaces it.
                SendMessageA(s->edit, EM_SETSEL, 0, -1);
                notify(h, CBN_SETFOCUS);
                if (IsWindow(h)) dlgControlFocused(h);
                break;
            case EN_KILLFOCUS:
                s->focused = false;
                closeUp(h, *s, Close::Cancel);
                if (IsWindow(h)) notify(h, CBN_KILLFOCUS);
                break;
            default: break;
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT b = buttonRect(h, *s);
        if (s->type == CBS_SIMPLE) return 0;
        // With an edit only the arrow drops the list; a drop-down list opens on a click anywhere
        // in it.
        if (s->type == CBS_DROPDOWN && !PtInRect(&b, p)) return 0;
        if (GetFocus() != h && GetFocus() != s->edit) SetFocus(h);
        // SetFocus runs handlers that may destroy the combo box, so both the window and its state
        // are looked up again.
        if (!IsWindow(h) || !(s = stateOf(h))) return 0;
        if (s->dropped) {
            closeUp(h, *s, Close::Cancel);
        } else {
            // Set before dropDown(), whose repaint then shows the arrow pressed.
            // comboListReleased() or closeUp() clears it.
            s->buttonDown = true;
            dropDown(h, *s, true);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (handleKey(h, *s, msg, wParam)) return 0;
        break;
    case WM_CHAR:
        if (s->edit) return SendMessageA(s->edit, msg, wParam, lParam);
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        typeAhead(h, *s, static_cast<unsigned>(wParam));
        return 0;
    case WM_SETTEXT:
        if (s->edit) return SendMessageA(s->edit, WM_SETTEXT, wParam, lParam);
        {
            // Without an edit the field can show only list items, so setting the text selects an
            // exact match, searched from the top, and any other text fails. The parent is not
            // notified.
            const LRESULT i = toList(*s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
            if (i < 0) return CB_ERR;
            toList(*s, LB_SETCURSEL, static_cast<WPARAM>(i));
            showSelection(h, *s);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (s->edit) return SendMessageA(s->edit, msg, wParam, lParam);
        const int sel = curSel(*s);
        const std::string t = sel >= 0 ? itemText(*s, sel) : std::string();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
        if (!lParam || wParam == 0) return 0;
        // One byte is kept for the terminator: a 5-byte buffer receives "Cour" from "Courier", and
        // the answer is 4.
        const std::size_t n = std::min<std::size_t>(wParam - 1, t.size());
        std::copy_n(t.data(), n, reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }

    case CB_ADDSTRING: return toList(*s, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return toList(*s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const int before = curSel(*s);
        const LRESULT r = toList(*s, LB_DELETESTRING, wParam);
        // Only deleting the selected item changes what the field should show.
        if (r >= 0 && before == static_cast<int>(static_cast<LONG>(wParam))) showSelection(h, *s);
        else if (r >= 0) InvalidateRect(h, nullptr, FALSE);
        return r;
    }
    case CB_RESETCONTENT:
        toList(*s, LB_RESETCONTENT);
        showSelection(h, *s);
        return CB_OKAY;
    case CB_GETCOUNT: return toList(*s, LB_GETCOUNT);
    case CB_GETLBTEXT: return toList(*s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return toList(*s, LB_GETTEXTLEN, wParam);
    case CB_SETITEMDATA: return toList(*s, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMDATA: return toList(*s, LB_GETITEMDATA, wParam);
    case CB_FINDSTRING: return toList(*s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return toList(*s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETCURSEL: return toList(*s, LB_GETCURSEL);
    case CB_SETCURSEL: {
        const LRESULT r = toList(*s, LB_SETCURSEL, wParam);
        // The program's choice becomes the one a cancel returns to. The result is not tested
        // first, because LB_SETCURSEL also answers LB_ERR for -1, the valid request to clear the
        // selection.
        s->selBeforeDrop = curSel(*s);
        showSelection(h, *s);
        return r;
    }
    case CB_SELECTSTRING: {
        const LRESULT r = toList(*s, LB_SELECTSTRING, wParam, lParam);
        if (r >= 0) {
            s->selBeforeDrop = static_cast<int>(r);
            showSelection(h, *s);
        }
        return r;
    }
    case CB_SHOWDROPDOWN:
        if (wParam) dropDown(h, *s, false);
        else closeUp(h, *s, Close::Keep);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: {
        if (static_cast<LONG>(wParam) < 0) return CB_ERR;
        // Only recorded here and used at the next drop. The answer is the width in effect: 50 on a
        // field 120 wide gives 120.
        s->droppedWidth = static_cast<int>(wParam);
        RECT wr{};
        GetWindowRect(h, &wr);
        return std::max<LRESULT>(s->droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr{};
        GetWindowRect(h, &wr);
        return std::max<LRESULT>(s->droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        // A closed list reports the place it would take if it dropped now.
        if (!out) return FALSE;
        *out = s->dropped ? s->dropRect : dropPlace(h, *s);
        return TRUE;
    }
    case CB_GETITEMHEIGHT:
        // Index -1 means the field itself. Its height follows the font, so CB_SETITEMHEIGHT
        // refuses that index.
        if (static_cast<LONG>(wParam) == -1) return fieldHeight(*s);
        return toList(*s, LB_GETITEMHEIGHT, wParam);
    case CB_SETITEMHEIGHT:
        if (static_cast<LONG>(wParam) == -1) return CB_ERR;
        return toList(*s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_LIMITTEXT:
        if (!s->edit) return CB_ERR;
        SendMessageA(s->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!s->edit) return CB_ERR;
        return SendMessageA(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!s->edit) return CB_ERR;
        // Start and end come as two 16-bit halves and are widened with their sign, so that -1
        // survives: 0xFFFF0000 becomes 0 and -1, which selects everything.
        SendMessageA(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))));
        return TRUE;
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace platform::ctl
