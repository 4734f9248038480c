// The default window procedure: what a window does with a message its own
// procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/window/window_internal.h"

using namespace platform::wm;

namespace {

// The size counts the terminator. With an 11-character text and size 5, four characters are
// copied, the zero goes to out[4] and 4 is returned. Size 0 is turned away first, as size - 1
// would wrap to a huge count.
LRESULT copyText(HWND h, WPARAM size, LPARAM buffer) {
    Window* w = win(h);
    if (!w || !buffer || size == 0) return 0;
    auto* out = reinterpret_cast<char*>(buffer);
    const std::size_t n = std::min<std::size_t>(w->text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(out, w->text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// The result tells the sender whether the background was erased: 0 when the class yields no brush,
// which leaves the erasing to the painting code.
LRESULT eraseBackground(HWND h, HDC dc) {
    Window* w = win(h);
    if (!w || !dc) return 0;
    HBRUSH brush = classBrush(w->cls->background);
    if (!brush) return 0;
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, brush);
    return 1;
}

// Asks upwards before acting: a parent that also ends up here asks its own parent first, so the
// outermost ancestor has the first say. TRUE ends the search, FALSE hands the choice back to the
// child that asked.
LRESULT setCursorFor(HWND h, WPARAM wParam, LPARAM lParam) {
    Window* w = win(h);
    if (!w) return FALSE;
    // A parent may choose the cursor for its children.
    if (w->parent && send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's handler may have destroyed this window, so the record is fetched again.
    if (!(w = win(h))) return FALSE;
    // Hit codes are signed. HTERROR is -2 and arrives as 0xFFFE; without the cast through SHORT it
    // would read as 65534 and miss its case.
    const auto hit = static_cast<LRESULT>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    const UINT mouseMsg = HIWORD(static_cast<std::uintptr_t>(lParam));
    switch (hit) {
    case HTERROR:
        // Only a button press beeps; mere movement over such a spot just shows the arrow.
        if (mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN) MessageBeep(0);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    case HTCLIENT:
        // Only the window under the pointer sets its class cursor; a parent
        // asked on behalf of a child leaves that to the child.
        if (reinterpret_cast<HWND>(wParam) != h) return FALSE;
        // With no class cursor the result is FALSE and the current cursor stays, so a program can
        // set its own on mouse moves.
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    // The border cases do not check wParam: a parent asked for its child picks the same sizing
    // cursor the child would.
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursorA(nullptr, IDC_SIZEWE)); return TRUE;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursorA(nullptr, IDC_SIZENS)); return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursorA(nullptr, IDC_SIZENESW)); return TRUE;
    default:
        if (reinterpret_cast<HWND>(wParam) != h) return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
}

// Sets the text and background colours in the control's DC and returns the brush of the same
// background colour, so the area behind the text blends with the rest. The brush belongs to the
// system, and the receiver must not delete it.
HBRUSH controlColour(UINT msg, HDC dc) {
    const bool white = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    const int back = white ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(white ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(back));
    return GetSysColorBrush(back);
}

}  // namespace

// The record w is looked up once, before the switch. Any case that sends a message may lose the
// window to the handler and must call win again before it touches w afterwards.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(hwnd);
    if (!w) return 0;
    auto& S = state();
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name that is really a resource number is not a string pointer and must not be read as
        // text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) setTextNoNotify(hwnd, cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE:
        if (lParam) {
            // For either value of wParam the data starts with the proposed window rectangle, so
            // one cast serves both forms; it is replaced by the client rectangle.
            auto* r = reinterpret_cast<RECT*>(lParam);
            *r = defaultNcCalcSize(hwnd, *r);
        }
        return 0;
    case WM_NCHITTEST: return defaultHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: ncPaint(hwnd); return 0;
    case WM_NCACTIVATE:
        // The frame is marked for repainting only when the state really changes, so repeated
        // messages cause no extra drawing.
        if (w->ncActive != (wParam != 0)) {
            w->ncActive = wParam != 0;
            w->ncDirty = true;
        }
        return TRUE;
    case WM_NCLBUTTONDOWN: return ncButtonDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return ncButtonDblClk(hwnd, wParam, lParam);
    case WM_SYSCOMMAND: return defSysCommand(hwnd, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT:
        setTextNoNotify(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return TRUE;
    case WM_GETTEXT: return copyText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return eraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // A sizable top-level window keeps to its tracking limits.
        if (wp && !(wp->flags & SWP_NOSIZE) && isTopLevel(w) && (w->style & WS_THICKFRAME) &&
            !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
            MINMAXINFO mmi;
            minMaxInfo(hwnd, mmi);
            // std::clamp needs a lower bound no greater than the upper one, and the program may
            // supply limits that cross. With a minimum of 300 and a maximum of 200 the upper bound
            // becomes 300, so the minimum wins.
            wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
            wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        if (!(wp->flags & SWP_NOCLIENTMOVE)) {
            // The client rectangle is kept relative to the window's corner: a window at (100, 50)
            // with its client area at (4, 24) reports (104, 74).
            POINT o{w->rect.left + w->client.left, w->rect.top + w->client.top};
            send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x), static_cast<WORD>(o.y)));
        }
        // WM_MOVE may have destroyed the window, hence the new lookup before its size is read.
        if (!(wp->flags & SWP_NOCLIENTSIZE) && (w = win(hwnd))) {
            const WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            send(hwnd, WM_SIZE, type,
                 MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                            static_cast<WORD>(w->client.bottom - w->client.top)));
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The high word is set for a minimized window, which gets no focus. The window is already
        // the active one when activateWindow sends this, so SetFocus does not activate it a second
        // time.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            // A nonzero answer from the parent decides; zero counts as no opinion and falls
            // through to MA_ACTIVATE.
            if (const LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: return setCursorFor(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window even when a child has the focus. The message is
        // posted, so the window is not closed in the middle of handling the key.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29)))
            PostMessageA(rootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        if ((wParam == static_cast<WPARAM>(VK_MENU) && S.altTap) || wParam == static_cast<WPARAM>(VK_F10)) {
            // Cleared before the send, since the menu handling may run further messages that look
            // at the flag.
            S.altTap = false;
            send(rootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        if (lParam & (1 << 29)) {
            // The typed character travels in lParam so that the menu can pick the matching item; a
            // bare Alt or F10 sends 0 there.
            send(rootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        } else {
            MessageBeep(0);
        }
        return 0;
    case WM_CANCELMODE:
        // Capture held by another window is left alone.
        if (S.capture == hwnd) ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(controlColour(msg, reinterpret_cast<HDC>(wParam)));
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION: return TRUE;
    // An icon set on the window itself goes before that of its class.
    case WM_GETICON: return reinterpret_cast<LRESULT>(w->icon ? w->icon : w->cls->icon);
    case WM_SETICON: {
        HICON old = w->icon;
        w->icon = reinterpret_cast<HICON>(lParam);
        w->ncDirty = true;
        return reinterpret_cast<LRESULT>(old);
    }
    default: return 0;
    }
}
