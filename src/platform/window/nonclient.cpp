// The non-client area: frame, caption and its buttons, menu bar, scroll bar
// space and client edge; their layout, hit testing, and what a press on them
// does (moving, sizing, the caption buttons, the system commands).
#include <algorithm>

#include "platform/window/window_internal.h"

namespace platform::wm {

namespace {

// Computes where each non-client part lies and turns presses on them into system commands.
// ncLayout is the single source of geometry, with (0,0) at the window's corner; client size, hit
// testing, button tracking and painting all depend on it. A press travels from defaultHitTest's
// code through ncButtonDown to WM_SYSCOMMAND, which defSysCommand carries out. Moving, sizing and
// caption buttons run message loops of their own under mouse capture. Any message sent or
// dispatched may destroy the window, so its pointer is fetched again with win(h) afterwards.
int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }
// Right and bottom are outside, so neighbouring parts don't both claim a pixel, and a part the
// layout left empty matches no point.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom; }

}  // namespace

// Only one frame kind counts, the sizing frame first, but the two edges add to it: a frame of 4
// with a client edge of 2 gives 6. The horizontal metrics serve for both directions.
int frameWidth(DWORD style, DWORD exStyle) {
    int f = 0;
    if (style & WS_THICKFRAME) f = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) f = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER) f = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) f += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) f += GetSystemMetrics(SM_CXBORDER);
    return f;
}

NcLayout ncLayout(HWND h) {
    NcLayout L;
    Window* w = win(h);
    if (!w) return L;
    const int ww = width(w->rect), wh = height(w->rect);
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
    // nonzero test would give every bordered window a caption. A minimised window has one whatever
    // its style.
    const bool hasCaption = (w->style & WS_CAPTION) == WS_CAPTION || minimized;
    // The outer frame alone; a client edge lies inside the menu bar.
    int f = 0;
    if (minimized) f = GetSystemMetrics(SM_CXDLGFRAME);
    else f = frameWidth(w->style, w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    L.frame = f;
    int y = f;
    if (hasCaption) {
        // The metric includes the row below the caption, which is taken off here and added back in
        // y. With a metric of 19 and a frame of 4, the caption covers rows 4 to 21 and the next
        // part starts at 23.
        const int ch = GetSystemMetrics((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION) - 1;
        L.caption = RECT{f, f, ww - f, f + ch};
        y = f + ch + 1;
        if (w->style & WS_SYSMENU) {
            const int bw = GetSystemMetrics(SM_CXSIZE) - 2, bh = GetSystemMetrics(SM_CYSIZE) - 4;
            const int by = L.caption.top + (ch - bh) / 2;
            // Buttons are placed from the right. With 16-pixel buttons and a caption ending at
            // 196, close takes 178 to 194, maximize 160 to 176 and minimize 144 to 160, the last
            // two touching.
            L.closeButton = RECT{L.caption.right - 2 - bw, by, L.caption.right - 2, by + bh};
            if ((w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) || minimized) {
                L.maxButton = RECT{L.closeButton.left - 2 - bw, by, L.closeButton.left - 2, by + bh};
                L.minButton = RECT{L.maxButton.left - bw, by, L.maxButton.left, by + bh};
            }
            if (!(w->exStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW))) {
                const int is = GetSystemMetrics(SM_CXSMICON);
                const int iy = L.caption.top + (ch - is) / 2;
                L.sysIcon = RECT{L.caption.left + 2, iy, L.caption.left + 2 + is, iy + is};
            }
        }
    }
    // A minimised window ends here with an empty client area and has no menu bar or scroll bars.
    if (minimized) {
        L.client = RECT{f, wh - f, f, wh - f};
        return L;
    }
    if (isTopLevel(w) && w->menu) {
        // The height is asked for the width inside the frame, so the frame has to be known first.
        const int mh = menuBarHeight(h, ww - 2 * f);
        L.menuBar = RECT{f, y, ww - f, y + mh};
        y += mh;
    }
    int e = 0;
    if (w->exStyle & WS_EX_CLIENTEDGE) e += GetSystemMetrics(SM_CXEDGE);
    if (w->exStyle & WS_EX_STATICEDGE) e += GetSystemMetrics(SM_CXBORDER);
    RECT c{f + e, y + e, ww - f - e, wh - f - e};
    const int sv = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
    // A scroll bar that doesn't fit is left out, although its style stays set.
    if ((w->style & WS_VSCROLL) && width(c) >= sv) {
        L.vscroll = RECT{c.right - sv, c.top, c.right, c.bottom};
        c.right -= sv;
    }
    if ((w->style & WS_HSCROLL) && height(c) >= sh) {
        L.hscroll = RECT{c.left, c.bottom - sh, c.right, c.bottom};
        c.bottom -= sh;
        // With both bars, the corner belongs to neither. In an area of 200 by 100 with 16-pixel
        // bars, the vertical one ends at y 84, the horizontal one at x 184, and the size box fills
        // the 16 by 16 left over.
        if (!(L.vscroll.right <= L.vscroll.left)) {
            L.vscroll.bottom -= sh;
            L.sizeBox = RECT{L.vscroll.left, L.vscroll.bottom, L.vscroll.right, L.vscroll.bottom + sh};
        }
    }
    // A window smaller than its own frame gets an empty client area instead of one with negative
    // size.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    L.client = c;
    return L;
}

RECT defaultNcCalcSize(HWND h, const RECT& windowRect) {
    Window* w = win(h);
    if (!w) return windowRect;
    // Lay out against the proposed rectangle.
    const RECT keep = w->rect;
    // ncLayout reads the size from the window itself, so the proposed rectangle is put in for the
    // call and the old one restored afterwards. The layout is relative to the window's corner,
    // hence the shift in the result: a window at (100,50) with its client at (4,23) gives
    // (104,73).
    w->rect = windowRect;
    const NcLayout L = ncLayout(h);
    if ((w = win(h))) w->rect = keep;
    return RECT{windowRect.left + L.client.left, windowRect.top + L.client.top, windowRect.left + L.client.right,
                windowRect.top + L.client.bottom};
}

LRESULT defaultHitTest(HWND h, POINT screen) {
    Window* w = win(h);
    if (!w) return HTNOWHERE;
    const RECT wr = windowScreenRect(h);
    if (!contains(wr, screen)) return HTNOWHERE;
    const POINT p{screen.x - wr.left, screen.y - wr.top};
    const NcLayout L = ncLayout(h);
    const int ww = width(wr), wh = height(wr);
    if (contains(L.client, p)) return HTCLIENT;
    // Maximised and minimised windows offer no sizing border; their frame ends up as HTBORDER
    // below.
    if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        const int f = L.frame;
        // Corners reach along the border beyond the frame's own thickness. With a button size of
        // 18 and a frame of 4, a point on the top border counts as the corner up to x 21 and as
        // HTTOP from x 22.
        const int corner = GetSystemMetrics(SM_CXSIZE) + f;
        if (p.y < f || p.y >= wh - f || p.x < f || p.x >= ww - f) {
            const bool top = p.y < corner, bottom = p.y >= wh - corner;
            const bool left = p.x < corner, right = p.x >= ww - corner;
            if (p.y < f) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
            if (p.y >= wh - f) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
            if (p.x < f) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
            return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
        }
    }
    if (contains(L.caption, p)) {
        // The icon and buttons lie inside the caption, so they are tested before it is reported as
        // a whole. Disabled buttons are reported too.
        if (contains(L.sysIcon, p)) return HTSYSMENU;
        if (contains(L.closeButton, p)) return HTCLOSE;
        if (contains(L.maxButton, p)) return HTMAXBUTTON;
        if (contains(L.minButton, p)) return HTMINBUTTON;
        return HTCAPTION;
    }
    if (contains(L.menuBar, p)) return HTMENU;
    if (contains(L.vscroll, p)) return HTVSCROLL;
    if (contains(L.hscroll, p)) return HTHSCROLL;
    if (contains(L.sizeBox, p)) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTBORDER;
    return HTBORDER;
}

namespace {

// Follows the mouse (or the arrow keys) while a window is moved or sized,
// in a pump of its own: timers and painting go on meanwhile.
void trackMoveSize(HWND h, WPARAM cmd) {
    Window* w = win(h);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    const bool moving = (cmd & 0xFFF0) == SC_MOVE;
    int edge = static_cast<int>(cmd & 0x0F);  // 1 left ... 8 bottom-right; 0 from the keyboard
    // Sizing from the keyboard names no edge, so the bottom-right corner moves.
    if (!moving && edge == 0) edge = 8;
    const bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
    const bool top = edge == 3 || edge == 4 || edge == 5, bottom = edge == 6 || edge == 7 || edge == 8;
    // Each step is computed from this rectangle and the total distance from the start point, so
    // errors don't add up and Escape can put the window back.
    const RECT orig = w->rect;
    POINT start;
    GetCursorPos(&start);
    POINT offset{0, 0};
    send(h, WM_ENTERSIZEMOVE);
    // The program's handler may have destroyed the window.
    if (!win(h)) return;
    SetCapture(h);
    MINMAXINFO mmi;
    minMaxInfo(h, mmi);
    auto apply = [&](int dx, int dy) {
        RECT r = orig;
        if (moving) {
            r = RECT{orig.left + dx, orig.top + dy, orig.right + dx, orig.bottom + dy};
        } else {
            // The moving edge stops where the window would become too small, and the opposite edge
            // stays put. With edges at 100 and 300 and a minimum of 120, dragging the left one by
            // 150 stops it at 180, not 250.
            if (left) r.left = std::min<LONG>(orig.left + dx, orig.right - mmi.ptMinTrackSize.x);
            if (right) r.right = std::max<LONG>(orig.right + dx, orig.left + mmi.ptMinTrackSize.x);
            if (top) r.top = std::min<LONG>(orig.top + dy, orig.bottom - mmi.ptMinTrackSize.y);
            if (bottom) r.bottom = std::max<LONG>(orig.bottom + dy, orig.top + mmi.ptMinTrackSize.y);
        }
        setWindowPos(h, nullptr, r.left, r.top, width(r), height(r), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // A mouse drag carries a code in the low four bits. Without one no button is being held, so a
    // press ends the tracking as well as a release.
    const bool byKeyboard = (cmd & 0x0F) == 0;
    MSG m;
    for (;;) {
        if (!win(h) || GetCapture() != h) break;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // This loop has swallowed the quit message, so it is posted again for the program's
            // main loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            // Steps made with the arrow keys stay in offset and add to the mouse distance.
            apply(m.pt.x - start.x + offset.x, m.pt.y - start.y + offset.y);
        } else if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP ||
                   (byKeyboard && (m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN))) {
            break;
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            const int step = 8;
            if (m.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
                setWindowPos(h, nullptr, orig.left, orig.top, width(orig), height(orig), SWP_NOZORDER | SWP_NOACTIVATE);
                break;
            }
            if (m.wParam == static_cast<WPARAM>(VK_RETURN)) break;
            if (m.wParam == static_cast<WPARAM>(VK_LEFT)) offset.x -= step;
            else if (m.wParam == static_cast<WPARAM>(VK_RIGHT)) offset.x += step;
            else if (m.wParam == static_cast<WPARAM>(VK_UP)) offset.y -= step;
            else if (m.wParam == static_cast<WPARAM>(VK_DOWN)) offset.y += step;
            else continue;
            POINT now;
            GetCursorPos(&now);
            apply(now.x - start.x + offset.x, now.y - start.y + offset.y);
        } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR ||
                   m.message == WM_SYSCHAR || m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONUP) {
            // Other keys and right clicks are dropped so that the program doesn't act on them in
            // the middle of a move.
            continue;
        } else {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    if (GetCapture() == h) ReleaseCapture();
    if (win(h)) send(h, WM_EXITSIZEMOVE);
}

// A press on a caption button: it shows pushed while the pointer is over it
// and acts when released there.
bool trackCaptionButton(HWND h, LRESULT hit) {
    // Computed afresh at each use, because the loop dispatches messages and the window may move or
    // change meanwhile. The result is in screen coordinates, like the message's point.
    auto buttonRect = [&]() -> RECT {
        const NcLayout L = ncLayout(h);
        const RECT r = hit == HTCLOSE ? L.closeButton : hit == HTMAXBUTTON ? L.maxButton : L.minButton;
        const POINT o = windowScreenOrigin(h);
        return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    };
    Window* w = win(h);
    if (!w) return false;
    w->pressedButton = static_cast<int>(hit);
    // Nothing is drawn here: the mark makes the next non-client pass send WM_NCPAINT, which reads
    // pressedButton.
    w->ncDirty = true;
    SetCapture(h);
    bool inside = true;
    MSG m;
    for (;;) {
        // Losing the capture to another window cancels the press.
        if (!win(h) || GetCapture() != h) {
            inside = false;
            break;
        }
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            inside = false;
            break;
        }
        if (m.message == WM_MOUSEMOVE) {
            const bool now = contains(buttonRect(), m.pt);
            if (now != inside && win(h)) {
                inside = now;
                win(h)->pressedButton = inside ? static_cast<int>(hit) : 0;
                win(h)->ncDirty = true;
            }
        } else if (m.message == WM_LBUTTONUP) {
            // The place of the release decides, even if no mouse move was seen before it.
            inside = contains(buttonRect(), m.pt);
            break;
        } else if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            inside = false;
            break;
        } else if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) {
            continue;
        } else {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    if (GetCapture() == h) ReleaseCapture();
    if (Window* ww = win(h)) {
        ww->pressedButton = 0;
        ww->ncDirty = true;
    }
    return inside && win(h);
}

}  // namespace

LRESULT ncButtonDown(HWND h, WPARAM hit, LPARAM lParam) {
    Window* w = win(h);
    if (!w) return 0;
    const LRESULT code = static_cast<LRESULT>(hit);
    switch (code) {
    case HTCAPTION:
        if (!(w->style & WS_MAXIMIZE)) send(h, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The eight hit codes from HTLEFT to HTBOTTOMRIGHT are consecutive, so this gives 1 to 8,
        // the edge numbers trackMoveSize expects; HTBOTTOMRIGHT becomes 8.
        send(h, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(code - HTLEFT + 1), lParam);
        return 0;
    case HTSYSMENU:
        // The hit code in the low bits tells defSysCommand to open the system menu; a press on the
        // menu bar sends them as zero.
        send(h, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
        return 0;
    case HTMENU:
        send(h, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE: {
        if (!trackCaptionButton(h, code)) return 0;
        w = win(h);
        WPARAM cmd = SC_CLOSE;
        if (code == HTMINBUTTON) cmd = (w->style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
        else if (code == HTMAXBUTTON) cmd = (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
        // A button drawn disabled can still be pressed, but it has no effect. Restoring isn't
        // subject to this check.
        if (cmd == SC_MAXIMIZE && !(w->style & WS_MAXIMIZEBOX)) return 0;
        if (cmd == SC_MINIMIZE && !(w->style & WS_MINIMIZEBOX)) return 0;
        send(h, WM_SYSCOMMAND, cmd, lParam);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT ncButtonDblClk(HWND h, WPARAM hit, LPARAM lParam) {
    Window* w = win(h);
    if (!w) return 0;
    if (static_cast<LRESULT>(hit) == HTCAPTION) {
        // Restoring comes first, so a double click on a maximised window brings it back even
        // without a maximize box.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) send(h, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (w->style & WS_MAXIMIZEBOX) send(h, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
    } else if (static_cast<LRESULT>(hit) == HTSYSMENU) {
        send(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
    }
    return 0;
}

// The question is sent only to a minimised window; a zero answer, or the window's end during the
// call, means no.
bool mayOpenIcon(HWND h) {
    // A minimised window is asked before it opens; it may refuse.
    return !IsIconic(h) || (send(h, WM_QUERYOPEN) && win(h));
}

LRESULT defSysCommand(HWND h, WPARAM cmd, LPARAM lParam) {
    if (!win(h)) return 0;
    // The low four bits carry an edge or hit code, so they are masked off to find the command.
    switch (cmd & 0xFFF0) {
    case SC_CLOSE: send(h, WM_CLOSE); return 0;
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE:
        if (mayOpenIcon(h)) ShowWindow(h, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        if (mayOpenIcon(h)) ShowWindow(h, SW_RESTORE);
        return 0;
    case SC_MOVE:
    case SC_SIZE: trackMoveSize(h, cmd); return 0;
    case SC_MOUSEMENU:
        if ((cmd & 0x0F) == static_cast<WPARAM>(HTSYSMENU)) systemMenuPopup(h, true);
        else menuMouse(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case SC_KEYMENU:
        // Alt+Space arrives here with a space and opens the system menu; any other key goes to the
        // menu bar.
        if (lParam == ' ') systemMenuPopup(h, false);
        else menuKeyboard(h, static_cast<unsigned>(lParam));
        return 0;
    default: return 0;
    }
}

}  // namespace platform::wm
