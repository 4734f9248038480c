// The "ListBox" class, and "ComboLBox", the list of a combo box (a child of
// a simple combo box, or a top-level popup while a drop-down combo box is
// open).
#include <algorithm>
#include <cstring>

#include "platform/controls/ctl_internal.h"
#include "platform/controls/list_model.h"
#include "platform/controls/look.h"

namespace platform::ctl {

namespace {

// What one list window keeps, from WM_NCCREATE to WM_NCDESTROY. A notification, SetFocus or a
// resize can run code that destroys the window, so after such a call the state has to be fetched
// or checked again before it is used.
struct ListState {
    ListModel model;
    // Set by WM_SETFONT and not deleted here; null stands for the default dialog font.
    HFONT font = nullptr;
    int itemHeight = 0;      // 0: from the font
    bool focused = false;
    bool tracking = false;   // the left button is down in the list
    bool noRedraw = false;
    bool sizing = false;     // making the height a whole number of items
    HWND combo = nullptr;    // the combo box this list belongs to
    bool popup = false;      // the dropped list of a combo box
};

// The ctl:: is needed: the plain name would find this function and hide the template.
ListState* stateOf(HWND h) { return ctl::stateOf<ListState>(h); }

// LBS_EXTENDEDSEL wins when both bits are set.
ListModel::Mode modeOf(DWORD style) {
    if (style & LBS_EXTENDEDSEL) return ListModel::Mode::Extended;
    if (style & LBS_MULTIPLESEL) return ListModel::Mode::Multiple;
    return ListModel::Mode::Single;
}

// At least 1, since callers divide by it.
int itemHeightOf(const ListState& s) {
    if (s.itemHeight > 0) return s.itemHeight;
    return std::max(1, fontHeight(s.font ? s.font : defaultDialogFont()));
}

// A part row at the bottom is not counted: 70 pixels with rows of 13 give 5. An area lower than
// one row still gives 1.
int visibleRows(HWND h, const ListState& s) {
    const RECT r = clientRectOf(h);
    return std::max(1, static_cast<int>(r.bottom) / itemHeightOf(s));
}

// Whole rows that fit (at least one).
int fullRows(HWND h, const ListState& s) { return visibleRows(h, s); }

// No erasing is asked for, because paint fills the whole client area itself.
void redraw(HWND h, const ListState& s) {
    if (!s.noRedraw) InvalidateRect(h, nullptr, FALSE);
}

// Has to run after a change of the item count, row height or window size. It also pulls top back
// when the list has become too short for it, so no needless blank rows remain: 20 items in 5 rows
// allow a top of at most 15.
void updateScrollBar(HWND h, ListState& s) {
    const DWORD style = styleOf(h);
    const int rows = fullRows(h, s);
    const int maxTop = std::max(0, s.model.count() - rows);
    if (s.model.top() > maxTop) s.model.setTop(maxTop);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    // This is the last index, not the last position. A scroll bar stops at nMax - nPage + 1, so 20
    // items and 5 rows give 19 - 5 + 1 = 15, the same as maxTop.
    si.nMax = std::max(0, s.model.count() - 1);
    si.nPage = static_cast<UINT>(rows);
    si.nPos = s.model.top();
    // Only a list made with a scroll bar has one to keep up to date.
    if (GetPropA(h, "ctlListVBar") || (style & WS_VSCROLL)) {
        // The property is tested beside WS_VSCROLL, so a list that once had the style is still
        // kept up to date if the style bit is later cleared.
        SetPropA(h, "ctlListVBar", reinterpret_cast<HANDLE>(1));
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
}

// Limits top itself, so callers may pass top - 1 or the item count unchecked. When the limited row
// is already the top, nothing is redrawn.
void scrollTo(HWND h, ListState& s, int top) {
    const int maxTop = std::max(0, s.model.count() - fullRows(h, s));
    top = std::clamp(top, 0, maxTop);
    if (top == s.model.top()) return;
    s.model.setTop(top);
    updateScrollBar(h, s);
    redraw(h, s);
}

void showItem(HWND h, ListState& s, int i) { scrollTo(h, s, s.model.topToShow(i, fullRows(h, s))); }

// A combo box is told whatever the style says; without one, the parent hears of it only under
// LBS_NOTIFY.
void notify(HWND h, ListState& s, WORD code) {
    if (s.combo) {
        comboListNotify(s.combo, code);
        return;
    }
    if (styleOf(h) & LBS_NOTIFY) notifyParent(h, code);
}

int itemAt(const ListState& s, int y) {
    // Integer division rounds toward zero, so without this test y = -5 would hit the top row.
    if (y < 0) return -1;
    // With top 3 and rows of 13, y = 30 gives 3 + 2 = 5. The blank space below the last item gives
    // -1.
    const int i = s.model.top() + y / itemHeightOf(s);
    return s.model.valid(i) ? i : -1;
}

// Selects item i the way a click (or a key) does; true when the selection
// changed.
bool pick(HWND h, ListState& s, int i, bool shift, bool ctrl, bool toggleMultiple) {
    if (!s.model.valid(i)) return false;
    // Compared with the selection at the end, so callers notify only on a real change. Clicking
    // the selected item again returns false, though the caret and the view are still brought up to
    // date.
    const std::vector<int> before = s.model.selItems();
    switch (s.model.mode()) {
    case ListModel::Mode::Single: s.model.setCurSel(i); break;
    case ListModel::Mode::Multiple:
        // Without toggleMultiple, as for a typed letter, only the caret moves in this mode.
        if (toggleMultiple) s.model.setSel(!s.model.isSelected(i), i);
        break;
    case ListModel::Mode::Extended:
        if (shift && s.model.anchor() >= 0) {
            // The anchor stays, so the next shift click turns on the same item: from anchor 3, a
            // click on 7 selects 3 to 7 and one on 1 then selects 1 to 3. With ctrl the earlier
            // selection is kept as well.
            s.model.selectRange(s.model.anchor(), i, ctrl);
        } else if (ctrl) {
            if (toggleMultiple) s.model.setSel(!s.model.isSelected(i), i);
            s.model.setAnchor(i);
        } else {
            s.model.selectRange(i, i, false);
            s.model.setAnchor(i);
        }
        break;
    }
    s.model.setCaret(i);
    showItem(h, s, i);
    redraw(h, s);
    return s.model.selItems() != before;
}

void keyDown(HWND h, ListState& s, WPARAM vk) {
    const int n = s.model.count();
    if (n == 0) return;
    const int caret = std::max(0, s.model.caret());
    // One row less than the view, so that a row stays in sight from page to page.
    const int page = std::max(1, fullRows(h, s) - 1);
    int target = caret;
    switch (vk) {
    case VK_UP: target = caret - 1; break;
    // With no caret yet, Down goes to the first item, not the second.
    case VK_DOWN: target = s.model.caret() < 0 ? 0 : caret + 1; break;
    case VK_PRIOR: target = caret - page; break;
    case VK_NEXT: target = caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_SPACE:
        if (s.model.mode() != ListModel::Mode::Single) {
            // ctrl is passed as true so that Extended mode toggles this one item instead of
            // replacing the selection.
            if (pick(h, s, caret, false, true, true)) notify(h, s, LBN_SELCHANGE);
        }
        return;
    default: return;
    }
    target = std::clamp(target, 0, n - 1);
    const bool shift = ctl::keyDown(VK_SHIFT), ctrl = ctl::keyDown(VK_CONTROL);
    if (s.model.mode() == ListModel::Mode::Multiple || (s.model.mode() == ListModel::Mode::Extended && ctrl && !shift)) {
        // The caret moves alone.
        s.model.setCaret(target);
        showItem(h, s, target);
        redraw(h, s);
        return;
    }
    // Shift extends the selection from the anchor. In Single mode the same call simply selects the
    // target.
    if (pick(h, s, target, shift, false, false)) notify(h, s, LBN_SELCHANGE);
}

// Typing a letter goes to the next item that begins with it.
void typeAhead(HWND h, ListState& s, unsigned c) {
    if (c < 0x20 || c > 0x7E || s.model.count() == 0) return;
    const char text[2] = {static_cast<char>(c), 0};
    // The search starts after the caret, so typing the same letter again steps through the items
    // that begin with it and then wraps round.
    const int i = s.model.find(s.model.caret(), text, false);
    if (i >= 0 && pick(h, s, i, false, false, false)) notify(h, s, LBN_SELCHANGE);
}

void paint(HWND h, ListState& s) {
    PaintScope ps(h);
    HDC dc = ps.dc();
    if (!dc) return;
    const RECT client = clientRectOf(h);
    FontScope fs(dc, s.font ? s.font : defaultDialogFont());
    HWND colourOwner = s.combo ? GetParent(s.combo) : nullptr;
    HBRUSH bg = controlBrush(h, dc, WM_CTLCOLORLISTBOX, colourOwner);
    FillRect(dc, &client, bg);
    // Read after controlBrush, because a handler of WM_CTLCOLORLISTBOX may set the text colour in
    // dc.
    const COLORREF textColour = GetTextColor(dc);
    const bool enabled = IsWindowEnabled(h) != FALSE;
    const int ih = itemHeightOf(s);
    SetBkMode(dc, TRANSPARENT);
    // A part row at the bottom is drawn too, and the loop ends at the lower edge, so a long list
    // costs no more than one view.
    for (int i = s.model.top(), y = 0; i < s.model.count() && y < client.bottom; ++i, y += ih) {
        const RECT r{0, y, client.right, y + ih};
        const bool sel = s.model.isSelected(i);
        if (sel) fillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        RECT tr{r.left + 2, r.top, r.right - 1, r.bottom};
        const std::string& text = s.model.item(i).text;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (s.focused && i == s.model.caret()) DrawFocusRect(dc, &r);
    }
}

void contentChanged(HWND h, ListState& s) {
    updateScrollBar(h, s);
    redraw(h, s);
}

// The message carries no buffer size: the caller must provide the length from LB_GETTEXTLEN plus
// one byte for the terminator, which the returned length leaves out.
LRESULT getText(const ListState& s, WPARAM index, LPARAM buffer) {
    // Cutting to 32 bits first makes -1 come out as -1 whether or not the caller widened it with
    // its sign. The LB_ handlers below treat their indices the same way.
    const int i = static_cast<int>(static_cast<LONG>(index));
    if (!s.model.valid(i) || !buffer) return LB_ERR;
    const std::string& t = s.model.item(i).text;
    std::memcpy(reinterpret_cast<char*>(buffer), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

const char* textArg(LPARAM lParam) { return lParam ? reinterpret_cast<LPCSTR>(lParam) : ""; }

// Keeps the height a whole number of rows unless told otherwise.
void integralHeight(HWND h, ListState& s) {
    if ((styleOf(h) & LBS_NOINTEGRALHEIGHT) || s.popup || s.sizing) return;
    const RECT c = clientRectOf(h);
    // A client height of 100 with rows of 13 leaves 9 over, so the window is made 9 lower and
    // shows 7 whole rows.
    const int extra = static_cast<int>(c.bottom) % itemHeightOf(s);
    if (extra == 0 || c.bottom <= itemHeightOf(s)) return;
    RECT w{};
    GetWindowRect(h, &w);
    // SetWindowPos leads to WM_SIZE, which calls this function again; the flag ends that inner
    // call at once.
    s.sizing = true;
    SetWindowPos(h, nullptr, 0, 0, w.right - w.left, (w.bottom - w.top) - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The state is looked up again because the list may have been destroyed during the resize.
    if (ListState* again = stateOf(h)) again->sizing = false;
}

}  // namespace

LRESULT listBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListState* s = stateOf(h);
    // Messages that come before WM_NCCREATE or after the state is deleted get the default handling
    // only.
    if (!s) {
        if (msg == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            const DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
            auto* n = new ListState;
            n->model = ListModel(modeOf(style), (style & LBS_SORT) != 0);
            if (isClass(h, "combolbox") && cs) {
                // Whoever creates a "combolbox" has to pass the combo box as the creation
                // parameter. WS_POPUP then tells the dropped list from the one inside a simple
                // combo box.
                n->combo = static_cast<HWND>(cs->lpCreateParams);
                n->popup = (style & WS_POPUP) != 0;
            }
            setStateOf(h, n);
        }
        return DefWindowProcA(h, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_CREATE:
        updateScrollBar(h, *s);
        return 0;
    case WM_NCDESTROY:
        // Cleared before the delete, so that a message sent during the default handling below
        // finds no state.
        setStateOf(h, nullptr);
        delete s;
        RemovePropA(h, "ctlListVBar");
        return DefWindowProcA(h, msg, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NCPAINT:
        DefWindowProcA(h, msg, wParam, lParam);
        paintOwnFrameScrollBars(h);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (handleFrameScrollPress(h, wParam, lParam)) return 0;
        break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, *s); return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        integralHeight(h, *s);
        contentChanged(h, *s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        s->noRedraw = wParam == 0;
        // Catches up on the changes made while drawing was off.
        if (wParam) contentChanged(h, *s);
        return 0;
    case WM_SIZE:
        integralHeight(h, *s);
        // Fetched again, because integralHeight may have resized the window and run other code.
        if ((s = stateOf(h)) != nullptr) contentChanged(h, *s);
        return 0;
    case WM_ENABLE: redraw(h, *s); return 0;
    case WM_SETFOCUS:
        s->focused = true;
        redraw(h, *s);
        notify(h, *s, LBN_SETFOCUS);
        // The notification may have destroyed the list, so IsWindow has to come before s is read
        // again.
        if (IsWindow(h) && !s->combo) dlgControlFocused(h);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        redraw(h, *s);
        notify(h, *s, LBN_KILLFOCUS);
        return 0;
    case WM_VSCROLL: {
        const int top = s->model.top(), page = std::max(1, fullRows(h, *s) - 1);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: scrollTo(h, *s, top - 1); break;
        case SB_LINEDOWN: scrollTo(h, *s, top + 1); break;
        case SB_PAGEUP: scrollTo(h, *s, top - page); break;
        case SB_PAGEDOWN: scrollTo(h, *s, top + page); break;
        case SB_TOP: scrollTo(h, *s, 0); break;
        case SB_BOTTOM: scrollTo(h, *s, s->model.count()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(h, SB_VERT, &si);
            scrollTo(h, *s, LOWORD(wParam) == SB_THUMBTRACK ? si.nTrackPos : static_cast<SHORT>(HIWORD(wParam)));
            break;
        }
        default: break;
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A click gives the list the focus; in a simple combo box the
        // focus goes to the combo box (its edit field) instead.
        const HWND focus = GetFocus();
        if (s->combo ? (focus != s->combo && !IsChild(s->combo, focus)) : !s->focused) {
            SetFocus(s->combo ? s->combo : h);
            if (!(s = stateOf(h))) return 0;
        }
        const int i = itemAt(*s, GET_Y_LPARAM(lParam));
        const bool changed = pick(h, *s, i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, true);
        // Set even when the click hit no item, so a drag that starts in the blank space can move
        // onto the items.
        s->tracking = true;
        SetCapture(h);
        if (changed) notify(h, *s, LBN_SELCHANGE);
        // The handler of LBN_SELCHANGE may have closed the window, so both window and state are
        // checked before the second notification.
        if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(h) && (s = stateOf(h))) notify(h, *s, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!s->tracking || GetCapture() != h || s->model.mode() == ListModel::Mode::Multiple) return 0;
        int y = GET_Y_LPARAM(lParam);
        const RECT c = clientRectOf(h);
        // Dragging past the top or bottom scrolls the list along.
        if (y < 0) {
            // One row for each mouse message beyond the edge; y is then put back inside so that
            // the row at the edge is picked.
            scrollTo(h, *s, s->model.top() - 1);
            y = 0;
        } else if (y >= c.bottom) {
            scrollTo(h, *s, s->model.top() + 1);
            y = c.bottom - 1;
        }
        const int i = itemAt(*s, y);
        // The caret test skips moves within one row. Extended mode passes shift, so the drag
        // spreads from the anchor that the click set.
        if (i >= 0 && i != s->model.caret() &&
            pick(h, *s, i, s->model.mode() == ListModel::Mode::Extended, false, false))
            notify(h, *s, LBN_SELCHANGE);
        return 0;
    }
    case WM_LBUTTONUP:
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED: s->tracking = false; return 0;
    case WM_KEYDOWN: keyDown(h, *s, wParam); return 0;
    case WM_CHAR: typeAhead(h, *s, static_cast<unsigned>(wParam)); return 0;

    // The LB_ messages from here on work on the model without calling notify. LBN_SELCHANGE comes
    // from the mouse and keys alone, so a parent can set the selection from its own handler
    // without starting a loop.
    case LB_ADDSTRING: {
        const int i = s->model.add(textArg(lParam));
        contentChanged(h, *s);
        return i;
    }
    case LB_INSERTSTRING: {
        const int i = s->model.insert(static_cast<int>(static_cast<LONG>(wParam)), textArg(lParam));
        if (i < 0) return LB_ERR;
        contentChanged(h, *s);
        return i;
    }
    case LB_DELETESTRING: {
        const int left = s->model.remove(static_cast<int>(static_cast<LONG>(wParam)));
        if (left < 0) return LB_ERR;
        contentChanged(h, *s);
        return left;
    }
    case LB_RESETCONTENT:
        s->model.clear();
        contentChanged(h, *s);
        return 0;
    case LB_GETCOUNT: return s->model.count();
    case LB_GETTEXT: return getText(*s, wParam, lParam);
    case LB_GETTEXTLEN: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        return s->model.valid(i) ? static_cast<LRESULT>(s->model.item(i).text.size()) : LB_ERR;
    }
    case LB_SETCURSEL: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        if (s->model.mode() != ListModel::Mode::Single) return LB_ERR;
        if (!s->model.setCurSel(i)) return LB_ERR;
        if (i >= 0) showItem(h, *s, i);
        redraw(h, *s);
        // Clearing with -1 succeeds and still answers LB_ERR, as the Win32 list box does.
        return i >= 0 ? i : LB_ERR;
    }
    case LB_GETCURSEL: {
        const int i = s->model.curSel();
        return i >= 0 ? i : LB_ERR;
    }
    case LB_SETSEL: {
        // Here wParam is the on or off value and lParam the index, where -1 means every item.
        if (!s->model.setSel(wParam != 0, static_cast<int>(static_cast<LONG>(lParam)))) return LB_ERR;
        redraw(h, *s);
        return 0;
    }
    case LB_GETSEL: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        if (!s->model.valid(i)) return LB_ERR;
        return s->model.isSelected(i) ? 1 : 0;
    }
    case LB_GETSELCOUNT:
        if (s->model.mode() == ListModel::Mode::Single) return LB_ERR;
        return s->model.selCount();
    case LB_GETSELITEMS: {
        if (s->model.mode() == ListModel::Mode::Single) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        const std::vector<int> sel = s->model.selItems();
        const int n = std::min(static_cast<int>(wParam), static_cast<int>(sel.size()));
        // A null buffer is an error only when there is something to copy.
        if (!out) return n > 0 ? LB_ERR : 0;
        for (int k = 0; k < n; ++k) out[k] = sel[static_cast<std::size_t>(k)];
        return n;
    }
    case LB_SETITEMDATA:
        return s->model.setData(static_cast<int>(static_cast<LONG>(wParam)), lParam) ? 0 : LB_ERR;
    case LB_GETITEMDATA: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        return s->model.valid(i) ? s->model.item(i).data : LB_ERR;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const int i = s->model.find(static_cast<int>(static_cast<LONG>(wParam)), textArg(lParam), msg == LB_FINDSTRINGEXACT);
        return i >= 0 ? i : LB_ERR;
    }
    case LB_SELECTSTRING: {
        if (s->model.mode() != ListModel::Mode::Single) return LB_ERR;
        const int i = s->model.find(static_cast<int>(static_cast<LONG>(wParam)), textArg(lParam), false);
        if (i < 0) return LB_ERR;
        s->model.setCurSel(i);
        showItem(h, *s, i);
        redraw(h, *s);
        return i;
    }
    case LB_SETTOPINDEX: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        // Index 0 is accepted for an empty list, where no index is valid.
        if (!s->model.valid(i) && !(i == 0 && s->model.count() == 0)) return LB_ERR;
        scrollTo(h, *s, i);
        return 0;
    }
    case LB_GETTOPINDEX: return s->model.top();
    case LB_SETCARETINDEX: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        if (!s->model.setCaret(i)) return LB_ERR;
        // In Single mode the caret and the selection move together.
        if (s->model.mode() == ListModel::Mode::Single) s->model.setCurSel(i);
        showItem(h, *s, i);
        redraw(h, *s);
        return 0;
    }
    case LB_GETCARETINDEX: return s->model.caret() >= 0 ? s->model.caret() : 0;
    case LB_GETITEMHEIGHT: return itemHeightOf(*s);
    case LB_SETITEMHEIGHT: {
        const int ih = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        if (ih < 1 || ih > 255) return LB_ERR;
        s->itemHeight = ih;
        contentChanged(h, *s);
        return 0;
    }
    case LB_GETITEMRECT: {
        const int i = static_cast<int>(static_cast<LONG>(wParam));
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!s->model.valid(i) || !out) return LB_ERR;
        const int ih = itemHeightOf(*s);
        // Relative to the view, so an item above it gets negative coordinates: item 2 with top 5
        // and rows of 13 gives y = -39.
        const int y = (i - s->model.top()) * ih;
        *out = RECT{0, y, clientRectOf(h).right, y + ih};
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

LRESULT comboListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListState* s = stateOf(h);
    // The list inside a simple combo box acts like an ordinary list box.
    if (!s || !s->popup) return listBoxProc(h, msg, wParam, lParam);
    // The dropped list: it holds the mouse while open; a click on an item
    // picks it, a click anywhere else closes the list.
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Makes the list behave as if the button had been pressed in it, so that a later release over
    // an item picks that item.
    case kComboListTrackPress: s->tracking = true; return 0;
    case WM_MOUSEMOVE: {
        const RECT c = clientRectOf(h);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&c, p)) {
            const int i = itemAt(*s, p.y);
            // Moving over an item highlights it without any button and without notifying the combo
            // box; the choice is reported on release.
            if (i >= 0 && i != s->model.curSel()) pick(h, *s, i, false, false, false);
        } else if (s->tracking) {
            // With the button held outside the list, the ordinary drag code scrolls it along.
            return listBoxProc(h, msg, wParam, lParam);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const RECT c = clientRectOf(h);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!PtInRect(&c, p)) {
            // Outside the list, or on its scroll bar: the scroll bar works,
            // anywhere else ends the drop.
            POINT sp = p;
            ClientToScreen(h, &sp);
            RECT wr{};
            GetWindowRect(h, &wr);
            if (PtInRect(&wr, sp) && (styleOf(h) & WS_VSCROLL)) {
                ReleaseCapture();
                trackFrameScrollBar(h, SB_VERT, sp);
                if (IsWindow(h) && IsWindowVisible(h)) SetCapture(h);
                return 0;
            }
            comboListDone(s->combo, false);
            return 0;
        }
        s->tracking = true;
        const int i = itemAt(*s, p.y);
        // This only highlights the item. WM_LBUTTONUP makes the choice, so the user can still
        // slide to another one.
        if (i >= 0) pick(h, *s, i, false, false, false);
        return 0;
    }
    case WM_LBUTTONUP: {
        const RECT c = clientRectOf(h);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A release counts as a choice only after a tracked press; the release of any other press
        // leaves the item unpicked.
        if (s->tracking && PtInRect(&c, p) && itemAt(*s, p.y) >= 0) {
            s->tracking = false;
            comboListDone(s->combo, true);
            return 0;
        }
        s->tracking = false;
        comboListReleased(s->combo);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the mouse to someone else while open cancels the drop.
        if (reinterpret_cast<HWND>(lParam) != h && IsWindowVisible(h) && !s->tracking) {
            comboListDone(s->combo, false);
        }
        s->tracking = false;
        return 0;
    default: break;
    }
    return listBoxProc(h, msg, wParam, lParam);
}

}  // namespace platform::ctl
