// Scroll bars: the "ScrollBar" control and the scroll bars of a window's
// frame (WS_HSCROLL, WS_VSCROLL), which share their values, their look and
// the way a press on them is followed.
//
// A press is followed in a loop of its own until the button comes up: the
// arrows and page areas repeat while held (after a pause, then quickly),
// the thumb reports SB_THUMBTRACK as it moves and SB_THUMBPOSITION where it
// is let go, and every press ends with SB_ENDSCROLL. The owner moves the
// bar (SetScrollPos) in answer, as it always has.
#include <algorithm>
#include <unordered_map>

#include "platform/controls/ctl_internal.h"
#include "platform/controls/look.h"
#include "platform/controls/scroll_math.h"

namespace platform::ctl {

namespace {

constexpr UINT_PTR kRepeatTimer = 0x5C01;
// A held arrow or page area steps once at the press, again after 400 ms and then about every 50
// ms, so one second makes roughly 14 steps.
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 50;

// State of one bar, either a control's, kept with its window, or one of the two in FrameBars.
// pressedPart and pressedIn describe the press that track follows: the part stays the same for the
// whole press, while pressedIn goes false when the mouse leaves an arrow or page area. A part is
// drawn pressed only when both agree.
struct BarState {
    ScrollValues v;
    UINT disabledArrows = 0;  // ESB_DISABLE_LTUP / RTDN
    int pressedPart = 0;      // a ScrollPart while pressed
    bool pressedIn = false;
};

// The scroll bars of window frames, by window. Handles are never reused, so
// an entry of a destroyed window is only dead weight until it is swept.
struct FrameBars {
    BarState bar[2];  // SB_HORZ, SB_VERT
};
std::unordered_map<HWND, FrameBars>& frameBars() {
    static std::unordered_map<HWND, FrameBars> map;
    return map;
}

// Makes the entry on first use, even for a mere read. Entries of destroyed windows are swept once
// the map holds more than 64. References to other entries survive both the sweep and the growth of
// an unordered_map, so a BarState pointer stays good as long as its window lives.
FrameBars& framesOf(HWND h) {
    auto& map = frameBars();
    if (map.size() > 64) {
        for (auto it = map.begin(); it != map.end();)
            it = IsWindow(it->first) ? std::next(it) : map.erase(it);
    }
    auto [it, added] = map.try_emplace(h);
    if (added) {
        // A frame's bars start at 0 .. 100.
        it->second.bar[0].v.max = 100;
        it->second.bar[1].v.max = 100;
    }
    return it->second;
}

bool isScrollBarControl(HWND h) { return h && isClass(h, "scrollbar"); }

// Leads the scroll calls and track from a window and bar constant to the bar's values, or to
// nullptr when there are none. The class is checked for SB_CTL because the state of another kind
// of control is not a BarState and would be read as one. SB_BOTH is not accepted, as it names no
// single bar.
BarState* barOf(HWND h, int bar) {
    if (!IsWindow(h)) return nullptr;
    if (bar == SB_CTL) return isScrollBarControl(h) ? ctl::stateOf<BarState>(h) : nullptr;
    if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
    return &framesOf(h).bar[bar];
}

bool controlVertical(HWND h) { return (styleOf(h) & SBS_VERT) != 0; }

// Where a frame's scroll bar lies, in window coordinates (empty without
// it): beside and below the client area.
RECT frameBarRect(HWND h, int bar) {
    const DWORD style = styleOf(h);
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return RECT{};
    RECT wr{}, cr{};
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    POINT co{0, 0};
    ClientToScreen(h, &co);
    // The client area's offset inside the window. With the window at (100, 100) and its client
    // area at (104, 123), 200 wide and 150 high, the offset is (4, 23), and the vertical bar
    // starts at x 204 and runs from y 23 to 173.
    const int x = co.x - wr.left, y = co.y - wr.top;
    if (bar == SB_VERT) return RECT{x + cr.right, y, x + cr.right + GetSystemMetrics(SM_CXVSCROLL), y + cr.bottom};
    return RECT{x, y + cr.bottom, x + cr.right, y + cr.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void redrawBar(HWND h, int bar) {
    if (bar == SB_CTL) InvalidateRect(h, nullptr, FALSE);
    else {
        // Only the frame: the client keeps its image.
        const RECT none{0, 0, 0, 0};
        RedrawWindow(h, &none, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    }
}

// A frame's bar appears when there is something to scroll and goes when
// there is not (unless asked to stay, disabled).
void showFrameBarFor(HWND h, int bar, const BarState& s, bool keepDisabled) {
    const bool wanted = !scrollIsIdle(s.v) || keepDisabled;
    const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool has = (styleOf(h) & flag) != 0;
    // Acting only on a change matters: ShowScrollBar alters the client size, and an owner that
    // sets its scroll range on WM_SIZE comes straight back here. The second time the style already
    // matches, so it ends.
    if (wanted != has) ShowScrollBar(h, bar, wanted ? TRUE : FALSE);
}

ScrollGeometry geometryOf(const RECT& r, bool vertical, const ScrollValues& v) {
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    return scrollGeometry(v, length, thickness);
}

// The part rectangle along the bar.
RECT partRect(const RECT& r, bool vertical, int from, int to) {
    return vertical ? RECT{r.left, r.top + from, r.right, r.top + to} : RECT{r.left + from, r.top, r.left + to, r.bottom};
}

// The owner hears the scroll: the parent of a control (with the control's
// handle), the window itself for its frame's bars (with none).
void sendScroll(HWND h, int bar, bool vertical, WORD code, int pos) {
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The message carries 16 bits of the position: 70000 arrives as 4464. An owner with a larger
    // range can read the whole value with GetScrollInfo and SIF_TRACKPOS.
    const WPARAM w = MAKEWPARAM(code, static_cast<WORD>(pos));
    if (bar == SB_CTL) {
        if (HWND parent = GetParent(h)) SendMessageA(parent, msg, w, reinterpret_cast<LPARAM>(h));
    } else {
        SendMessageA(h, msg, w, 0);
    }
}

// The codes for up and down have the same values as those for left and right, so one table serves
// both directions.
WORD codeFor(ScrollPart part) {
    switch (part) {
    case ScrollPart::ArrowBack: return SB_LINEUP;
    case ScrollPart::ArrowForward: return SB_LINEDOWN;
    case ScrollPart::PageBack: return SB_PAGEUP;
    case ScrollPart::PageForward: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// Each arrow is disabled together with the page area on its side. The thumb is stuck only when
// both sides are disabled.
bool partEnabled(const BarState& s, ScrollPart part) {
    if (part == ScrollPart::ArrowBack || part == ScrollPart::PageBack) return !(s.disabledArrows & ESB_DISABLE_LTUP);
    if (part == ScrollPart::ArrowForward || part == ScrollPart::PageForward)
        return !(s.disabledArrows & ESB_DISABLE_RTDN);
    return s.disabledArrows != ESB_DISABLE_BOTH;
}

// The bar's rectangle in the coordinates of the mouse messages the window
// gets while it holds the capture (its client area).
RECT barInClient(HWND h, int bar) {
    if (bar == SB_CTL) return clientRectOf(h);
    RECT r = frameBarRect(h, bar);
    RECT wr{};
    GetWindowRect(h, &wr);
    POINT co{0, 0};
    ClientToScreen(h, &co);
    const int dx = wr.left - co.x, dy = wr.top - co.y;
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Follows one press and returns when the button comes up, the window goes, the capture is lost or
// the program quits. Messages sent or dispatched on the way can run owner code that changes the
// range or destroys the window, which is why s and g are fetched anew in the loop and the window
// is tested again after it.
void track(HWND h, int bar, POINT clientPt) {
    BarState* s = barOf(h, bar);
    if (!s) return;
    const bool vertical = bar == SB_CTL ? controlVertical(h) : bar == SB_VERT;
    const RECT r = barInClient(h, bar);
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    auto along = [&](POINT p) { return vertical ? p.y - r.top : p.x - r.left; };
    ScrollGeometry g = geometryOf(r, vertical, s->v);
    const ScrollPart part = scrollHitTest(g, length, along(clientPt));
    if (part == ScrollPart::None || !partEnabled(*s, part) || !IsWindowEnabled(h)) return;

    // The distance from the thumb's start to the mouse. Taking it off again while dragging keeps
    // the thumb from jumping to the pointer.
    const int grab = along(clientPt) - g.thumbStart;
    s->pressedPart = static_cast<int>(part);
    s->pressedIn = true;
    if (part == ScrollPart::Thumb) {
        // From here the thumb is drawn at trackPos, not pos, so it follows the mouse even when the
        // owner does not move the bar. Starting from pos keeps it in place until the first move.
        s->v.tracking = true;
        s->v.trackPos = s->v.pos;
    }
    redrawBar(h, bar);
    SetCapture(h);
    if (part != ScrollPart::Thumb) {
        sendScroll(h, bar, vertical, codeFor(part), 0);
        SetTimer(h, kRepeatTimer, kFirstDelayMs, nullptr);
    }
    bool repeating = false;
    MSG msg;
    for (;;) {
        // Tested before each wait, since the message just handled may have destroyed the window or
        // taken the capture, and the release of the button might then not arrive here.
        if (!IsWindow(h) || GetCapture() != h) break;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT is posted again, because the program's own message loop has to see it as
            // well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.hwnd == h && msg.message == WM_TIMER && msg.wParam == kRepeatTimer) {
            s = barOf(h, bar);
            if (!s) break;
            if (!repeating) {
                repeating = true;
                // The first tick ends the long pause; setting the same timer id again replaces its
                // interval with the short one.
                SetTimer(h, kRepeatTimer, kRepeatMs, nullptr);
            }
            // A page area repeats only until the thumb reaches the mouse.
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(h, &p);
            g = geometryOf(r, vertical, s->v);
            const ScrollPart now = scrollHitTest(g, length, along(p));
            if (s->pressedIn && now == part) sendScroll(h, bar, vertical, codeFor(part), 0);
            continue;
        }
        if (msg.hwnd == h && msg.message == WM_MOUSEMOVE) {
            s = barOf(h, bar);
            if (!s) break;
            const POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (part == ScrollPart::Thumb) {
                g = geometryOf(r, vertical, s->v);
                const int pos = scrollPosFromThumb(s->v, g, along(p) - grab);
                if (pos != s->v.trackPos) {
                    // trackPos is set before the message goes out, so an owner that asks for
                    // SIF_TRACKPOS in its handler gets the new position. Moves that give the same
                    // position send nothing.
                    s->v.trackPos = pos;
                    redrawBar(h, bar);
                    sendScroll(h, bar, vertical, SB_THUMBTRACK, pos);
                }
            } else {
                g = geometryOf(r, vertical, s->v);
                // scrollHitTest knows only the place along the bar, so the other direction is
                // checked here. Leaving the part releases it on screen and pauses the steps
                // without ending the press.
                const bool in = scrollHitTest(g, length, along(p)) == part &&
                                (vertical ? (p.x >= r.left && p.x < r.right) : (p.y >= r.top && p.y < r.bottom));
                if (in != s->pressedIn) {
                    s->pressedIn = in;
                    redrawBar(h, bar);
                }
            }
            continue;
        }
        if (msg.hwnd == h && msg.message == WM_LBUTTONUP) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (!IsWindow(h)) return;
    KillTimer(h, kRepeatTimer);
    if (GetCapture() == h) ReleaseCapture();
    s = barOf(h, bar);
    if (!s) return;
    s->pressedPart = 0;
    s->pressedIn = false;
    if (part == ScrollPart::Thumb) {
        const int pos = s->v.trackPos;
        // tracking stays on while SB_THUMBPOSITION is handled, so SIF_TRACKPOS still gives the
        // full drop position. Once it is off the thumb is drawn at pos again: if the owner did not
        // call SetScrollPos, it returns to where it was.
        sendScroll(h, bar, vertical, SB_THUMBPOSITION, pos);
        if ((s = barOf(h, bar)) != nullptr) s->v.tracking = false;
    }
    if (IsWindow(h)) sendScroll(h, bar, vertical, SB_ENDSCROLL, 0);
    if (IsWindow(h)) redrawBar(h, bar);
}

HBRUSH trackBrushFor(HWND h, HDC dc, int bar) {
    // The owner may colour the track; the system's own answer gets the
    // usual light dither instead of flat grey.
    HWND owner = bar == SB_CTL ? GetParent(h) : h;
    HBRUSH b = controlBrush(h, dc, WM_CTLCOLORSCROLLBAR, owner);
    // Either system brush counts as no colour of the owner's own; nullptr then makes
    // paintScrollBar draw the dither.
    if (b == GetSysColorBrush(COLOR_3DFACE) || b == GetSysColorBrush(COLOR_SCROLLBAR)) return nullptr;
    return b;
}

void paintControl(HWND h) {
    PaintScope ps(h);
    HDC dc = ps.dc();
    BarState* s = ctl::stateOf<BarState>(h);
    if (!dc || !s) return;
    const RECT r = clientRectOf(h);
    paintScrollBar(dc, r, controlVertical(h), s->v, IsWindowEnabled(h) && s->disabledArrows != ESB_DISABLE_BOTH,
                   s->pressedPart, s->pressedIn, trackBrushFor(h, dc, SB_CTL));
}

// Keys only tell the parent; the position changes when the parent answers with SetScrollPos. Left
// and up are taken alike for both directions, and each key handled closes with SB_ENDSCROLL just
// as a press does.
void keyScroll(HWND h, WPARAM vk) {
    const bool vertical = controlVertical(h);
    WORD code;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
    }
    sendScroll(h, SB_CTL, vertical, code, 0);
    if (IsWindow(h)) sendScroll(h, SB_CTL, vertical, SB_ENDSCROLL, 0);
}

}  // namespace

// Draws a bar from the values passed in, for controls and frames alike. A bar that is disabled or
// has nothing to scroll still shows its arrows, drawn as unusable, and its track, but no thumb.
void paintScrollBar(HDC dc, const RECT& r, bool vertical, const ScrollValues& v, bool enabled, int pressedPart,
                    bool pressedIn, HBRUSH trackBrush) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const ScrollGeometry g = geometryOf(r, vertical, v);
    const bool usable = enabled && !scrollIsIdle(v);
    auto pressed = [&](ScrollPart p) { return pressedPart == static_cast<int>(p) && pressedIn; };
    drawArrowButton(dc, partRect(r, vertical, 0, g.arrow), vertical ? Arrow::Up : Arrow::Left,
                    pressed(ScrollPart::ArrowBack), !usable);
    drawArrowButton(dc, partRect(r, vertical, length - g.arrow, length), vertical ? Arrow::Down : Arrow::Right,
                    pressed(ScrollPart::ArrowForward), !usable);
    const RECT trackRect = partRect(r, vertical, g.trackStart, g.trackEnd);
    if (trackBrush) {
        FillRect(dc, &trackRect, trackBrush);
    } else {
        // The light dither of a scroll bar's track.
        fillSolid(dc, trackRect, GetSysColor(COLOR_3DHILIGHT));
        // Colours the pixels whose x and y are both even or both odd. The start of each row makes
        // up for the left edge: with left 3, row 4 starts at x 4 and row 5 at x 3. The pattern
        // thus hangs on the device coordinates and not on where the track begins.
        for (int y = trackRect.top; y < trackRect.bottom; ++y)
            for (int x = trackRect.left + ((y + trackRect.left) & 1); x < trackRect.right; x += 2)
                SetPixelV(dc, x, y, GetSysColor(COLOR_3DFACE));
    }
    if (!usable || !g.hasThumb) return;
    if (pressed(ScrollPart::PageBack))
        fillSolid(dc, partRect(r, vertical, g.trackStart, g.thumbStart), GetSysColor(COLOR_3DDKSHADOW));
    if (pressed(ScrollPart::PageForward))
        fillSolid(dc, partRect(r, vertical, g.thumbStart + g.thumbLength, g.trackEnd), GetSysColor(COLOR_3DDKSHADOW));
    RECT thumb = partRect(r, vertical, g.thumbStart, g.thumbStart + g.thumbLength);
    drawEdge(dc, thumb, Edge::Raised);
    fillSolid(dc, thumb, GetSysColor(COLOR_BTNFACE));
}

void paintFrameScrollBars(HWND h, HDC windowDC, const RECT& vbar, const RECT& hbar) {
    FrameBars& f = framesOf(h);
    const bool enabled = IsWindowEnabled(h) != FALSE;
    if (vbar.right > vbar.left) {
        const BarState& s = f.bar[SB_VERT];
        paintScrollBar(windowDC, vbar, true, s.v, enabled && s.disabledArrows != ESB_DISABLE_BOTH, s.pressedPart,
                       s.pressedIn, trackBrushFor(h, windowDC, SB_VERT));
    }
    if (hbar.right > hbar.left) {
        const BarState& s = f.bar[SB_HORZ];
        paintScrollBar(windowDC, hbar, false, s.v, enabled && s.disabledArrows != ESB_DISABLE_BOTH, s.pressedPart,
                       s.pressedIn, trackBrushFor(h, windowDC, SB_HORZ));
    }
    // The corner between two bars.
    if (vbar.right > vbar.left && hbar.right > hbar.left)
        fillSolid(windowDC, RECT{vbar.left, hbar.top, vbar.right, hbar.bottom}, GetSysColor(COLOR_3DFACE));
}

void trackFrameScrollBar(HWND h, int bar, POINT screen) {
    if (bar != SB_HORZ && bar != SB_VERT) return;
    ScreenToClient(h, &screen);
    track(h, bar, screen);
}

// The non-client painting of the controls that carry frame scroll bars.
void paintOwnFrameScrollBars(HWND h) {
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    paintFrameScrollBars(h, dc, frameBarRect(h, SB_VERT), frameBarRect(h, SB_HORZ));
    ReleaseDC(h, dc);
}

// True means the hit was on a frame bar, and by then track has run the whole press. Any other hit
// code gives false and nothing happens.
bool handleFrameScrollPress(HWND h, WPARAM hit, LPARAM screenPoint) {
    const int bar = hit == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : hit == static_cast<WPARAM>(HTHSCROLL) ? SB_HORZ : -1;
    if (bar < 0) return false;
    trackFrameScrollBar(h, bar, POINT{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)});
    return true;
}

// The state lives from WM_NCCREATE to WM_NCDESTROY; a message outside that span finds none and
// gets the default handling. The window's pointer is cleared before the delete, so that a later
// message does not reach freed memory. The SBM_ messages go through the public scroll calls with
// SB_CTL, so both ways in share the same limits and redrawing.
LRESULT scrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    BarState* s = ctl::stateOf<BarState>(h);
    if (!s) {
        if (msg == WM_NCCREATE) setStateOf(h, new BarState);  // a control's range starts empty
        return DefWindowProcA(h, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCDESTROY:
        setStateOf(h, nullptr);
        delete s;
        return DefWindowProcA(h, msg, wParam, lParam);
    // Without this a dialog would take the arrow keys to move the focus, and keyScroll would not
    // see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paintControl(h); return 0;
    case WM_ENABLE:
    case WM_SIZE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks comes as a double click; it must
    // count as a press or that click would be lost.
    case WM_LBUTTONDBLCLK:
        if (styleOf(h) & WS_TABSTOP) SetFocus(h);
        if (IsWindow(h)) track(h, SB_CTL, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN: keyScroll(h, wParam); return 0;
    case WM_SETFOCUS:
        dlgControlFocused(h);
        return 0;
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, static_cast<int>(wParam), lParam ? TRUE : FALSE);
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before the call, since a new range can move pos: with pos 80 and a new range of 0
        // to 50 the answer is 80, while pos becomes 50.
        const int old = s->v.pos;
        SetScrollRange(h, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE: {
        int lo = 0, hi = 0;
        GetScrollRange(h, SB_CTL, &lo, &hi);
        if (wParam) *reinterpret_cast<int*>(wParam) = lo;
        if (lParam) *reinterpret_cast<int*>(lParam) = hi;
        return 0;
    }
    case SBM_ENABLE_ARROWS: return EnableScrollBar(h, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(h, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam), wParam ? TRUE : FALSE);
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace platform::ctl

using namespace platform::ctl;

void platform::ctlPaintFrameScrollBars(HWND hwnd, HDC windowDC, const RECT& vbar, const RECT& hbar) {
    if (IsWindow(hwnd) && windowDC) paintFrameScrollBars(hwnd, windowDC, vbar, hbar);
}

bool platform::ctlTrackFrameScrollBar(HWND hwnd, WPARAM hit, POINT screen) {
    if (!IsWindow(hwnd)) return false;
    // The point is packed into 16 bit halves and GET_X_LPARAM extends the sign, so small negative
    // screen coordinates come through: -5 is packed as 65531 and read as -5.
    return handleFrameScrollPress(hwnd, hit, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

// The calls that set range or position end here. Only the fields named in fMask are taken, then
// scrollNormalize brings them in line, so setting the range alone can also move page and pos. The
// return value is the position after that, while SetScrollPos returns the one before.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    BarState* s = barOf(hwnd, bar);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->v.min = info->nMin;
        s->v.max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->v.page = static_cast<int>(std::min<UINT>(info->nPage, 0x7FFFFFFF));
    if (info->fMask & SIF_POS) s->v.pos = info->nPos;
    scrollNormalize(s->v);
    // Kept before the bar is shown or hidden, which sends messages and may let the owner change
    // the position or destroy the window.
    const int pos = s->v.pos;
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE)))
        showFrameBarFor(hwnd, bar, *s, (info->fMask & SIF_DISABLENOSCROLL) != 0);
    if (redraw && IsWindow(hwnd)) redrawBar(hwnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    const BarState* s = barOf(hwnd, bar);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->v.min;
        info->nMax = s->v.max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(s->v.page);
    if (info->fMask & SIF_POS) info->nPos = s->v.pos;
    // Outside a drag there is no track position of its own, so pos is given instead.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->v.tracking ? s->v.trackPos : s->v.pos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    BarState* s = barOf(hwnd, bar);
    if (!s) return 0;
    const int old = s->v.pos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    const BarState* s = barOf(hwnd, bar);
    return s ? s->v.pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!barOf(hwnd, bar)) return FALSE;
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = min;
    si.nMax = max;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    const BarState* s = barOf(hwnd, bar);
    if (min) *min = s ? s->v.min : 0;
    if (max) *max = s ? s->v.max : 0;
    return s ? TRUE : FALSE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    DWORD flags = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) flags |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) flags |= WS_VSCROLL;
    if (!flags) return FALSE;
    const DWORD style = styleOf(hwnd);
    const DWORD next = show ? (style | flags) : (style & ~flags);
    if (next != style) {
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(next));
        // SWP_FRAMECHANGED makes the window work out its client area again; a style change alone
        // would leave the old layout.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    auto apply = [&](int b) {
        BarState* s = barOf(hwnd, b);
        if (!s) return false;
        // This replaces the former state rather than adding to it: ESB_ENABLE_BOTH, which is 0,
        // turns both arrows on again.
        s->disabledArrows = arrows & ESB_DISABLE_BOTH;
        redrawBar(hwnd, b);
        return true;
    };
    if (bar == SB_BOTH) return (apply(SB_HORZ) && apply(SB_VERT)) ? TRUE : FALSE;
    return apply(static_cast<int>(bar)) ? TRUE : FALSE;
}
