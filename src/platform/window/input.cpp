// Input from the backend: recorded raw, made into window messages when a
// pump takes it. Making the message late is what lets a window that took the
// capture on a button press receive every later move, even those already
// waiting in the queue.
#include <cstdlib>

#include "platform/window/window_internal.h"

namespace platform::wm {

namespace {

constexpr DWORD kDoubleClickMs = 500;

// What one recorded event would become if it were delivered now. Nothing is committed while it is
// filled in, so takeInput can drop it and convert the same event again later.
struct Converted {
    MSG msg;
    HWND target = nullptr;
    LRESULT hit = HTNOWHERE;
    bool error = false;  // over a disabled top-level window
    bool doubleClick = false;
    UINT downMessage = 0;  // the plain button-down message of a press
};

// Finds the frontmost window at a point, passing over minimised ones, which should not receive
// mouse input.
HWND topLevelAt(POINT p) {
    for (HWND t : state().topLevels) {
        Window* w = win(t);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        const RECT r = windowScreenRect(t);
        if (p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom) return t;
    }
    return nullptr;
}

UINT buttonVk(int button) { return button == kButtonRight ? VK_RBUTTON : button == kButtonMiddle ? VK_MBUTTON : VK_LBUTTON; }

// Works out target, hit code and message for a mouse event from the windows as they stand now. It
// changes no input state, so a peek may repeat it. False means that no window takes the event.
bool convertMouse(const RawInput& r, Converted& c) {
    auto& S = state();
    HWND target = nullptr;
    LRESULT hit = HTNOWHERE;
    // With capture, everything goes to that window as client input and no hit test is made, even
    // when the pointer is outside it.
    if (win(S.capture)) {
        target = S.capture;
        hit = HTCLIENT;
    } else {
        HWND top = r.top;
        Window* tw = win(top);
        bool inside = false;
        // r.top is the window the event was recorded for. It may have moved, hidden or gone since,
        // so it counts only if the point still lies inside it; otherwise the search starts anew.
        if (tw && isTopLevel(tw) && IsWindowVisible(top)) {
            const RECT wr = windowScreenRect(top);
            inside = r.screen.x >= wr.left && r.screen.y >= wr.top && r.screen.x < wr.right && r.screen.y < wr.bottom;
        }
        if (!inside) top = topLevelAt(r.screen);
        if (!top) return false;
        target = hitWindow(top, r.screen, &hit);
        if (!target) return false;
    }
    c.target = target;
    c.hit = hit;
    c.error = hit == HTERROR;
    const bool client = hit == HTCLIENT;
    UINT message;
    if (r.kind == RawInput::Move) {
        message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    } else {
        // Each button has three consecutive messages: down, up, double click. Button number 1
        // gives WM_LBUTTONDOWN + 3, which is WM_RBUTTONDOWN; the non-client messages follow the
        // same pattern.
        const UINT base = (client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN) + 3 * static_cast<UINT>(r.button);
        c.downMessage = base;
        UINT offset = r.down ? 0 : 1;
        if (r.down) {
            Window* w = win(target);
            // Outside the client area double clicks are always made; inside, only for classes with
            // CS_DBLCLKS.
            const bool wantsDouble = !client || (w && (w->cls->style & CS_DBLCLKS));
            const auto& lc = S.lastClick;
            // The plain down message is compared, so presses of different buttons, or one in the
            // client and one in the frame, do not pair. A second press 500 ms later still counts,
            // 501 ms does not, and it may lie at most 4 / 2 = 2 units away in each direction.
            if (wantsDouble && lc.valid && lc.hwnd == target && lc.message == base && r.time - lc.time <= kDoubleClickMs &&
                std::abs(r.screen.x - lc.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                std::abs(r.screen.y - lc.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
                offset = 2;
                c.doubleClick = true;
            }
        }
        message = base + offset;
    }
    c.msg = MSG{};
    c.msg.hwnd = target;
    c.msg.message = message;
    c.msg.time = r.time;
    c.msg.pt = r.screen;
    if (client) {
        WPARAM flags = mouseKeyFlags();
        if (r.kind == RawInput::Button) {
            const WPARAM bit = r.button == kButtonRight ? MK_RBUTTON : r.button == kButtonMiddle ? MK_MBUTTON : MK_LBUTTON;
            // The event is not committed yet, so its own button is added or removed by hand: a
            // press reports its button as held, a release does not.
            flags = r.down ? (flags | bit) : (flags & ~bit);
        }
        const POINT o = clientScreenOrigin(target);
        c.msg.wParam = flags;
        // Client coordinates may be negative under capture: a point 5 left of the client area is
        // sent as 0xFFFB.
        c.msg.lParam = MAKELPARAM(static_cast<WORD>(r.screen.x - o.x), static_cast<WORD>(r.screen.y - o.y));
    } else {
        // Non-client messages carry the hit code and screen coordinates instead of key flags and
        // client coordinates.
        c.msg.wParam = static_cast<WPARAM>(hit);
        c.msg.lParam = MAKELPARAM(static_cast<WORD>(r.screen.x), static_cast<WORD>(r.screen.y));
    }
    return true;
}

// Turns a key or character event into a message for the focus window, or for the active window
// when nothing has the focus. With neither there is no target and the result is false.
bool convertKey(const RawInput& r, Converted& c) {
    auto& S = state();
    const bool noFocus = !win(S.focus);
    HWND target = noFocus ? (win(S.active) ? S.active : nullptr) : S.focus;
    if (!target) return false;
    c.target = target;
    c.msg = MSG{};
    c.msg.hwnd = target;
    c.msg.time = r.time;
    c.msg.pt = r.screen;
    if (r.kind == RawInput::Char) {
        c.msg.message = WM_CHAR;
        c.msg.wParam = r.character;
        c.msg.lParam = 1;
        return true;
    }
    const UINT vk = r.vk;
    // syncDown gives the key state as of the messages taken so far. Keys pressed since then but
    // still queued must not affect this message.
    const bool altBefore = syncDown(VK_MENU);
    const bool altAfter = vk == static_cast<UINT>(VK_MENU) ? r.down : altBefore;
    const bool ctrl = vk == static_cast<UINT>(VK_CONTROL) ? r.down : syncDown(VK_CONTROL);
    // Alt counts if it was down before or is down after the event, so its own release is still a
    // system key: before is true, after is false, and the message is WM_SYSKEYUP.
    const bool alt = altBefore || altAfter;
    // Alt with Ctrl is AltGr on many keyboards: an ordinary key.
    const bool sys = (alt && !ctrl) || vk == static_cast<UINT>(VK_F10) || noFocus;
    c.msg.message = r.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    c.msg.wParam = vk;
    LPARAM lp = 1;
    // The low word is a repeat count of 1. Bit 29 marks Alt held, bit 30 that the key was already
    // down (a repeat or a release), bit 31 a release.
    if (alt && sys) lp |= 1 << 29;
    if (syncDown(static_cast<int>(vk))) lp |= 1 << 30;
    if (!r.down) lp |= static_cast<LPARAM>(1u << 31);
    // Going through 32 unsigned bits keeps bit 31 from spreading as a sign where LPARAM is wider.
    c.msg.lParam = static_cast<LPARAM>(static_cast<std::uint32_t>(lp));
    return true;
}

bool convert(const RawInput& r, Converted& c) {
    if (r.kind == RawInput::Move || r.kind == RawInput::Button) return convertMouse(r, c);
    return convertKey(r, c);
}

bool matches(const MSG& m, HWND filter, UINT fmin, UINT fmax) {
    // A range of 0 to 0 means no limit; otherwise both ends are included.
    if (!((fmin == 0 && fmax == 0) || (m.message >= fmin && m.message <= fmax))) return false;
    if (!filter) return true;
    // The filter -1 asks for messages that belong to no window. Input always has a target, so
    // nothing matches.
    if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return false;
    return m.hwnd == filter || isDescendant(filter, m.hwnd);
}

// The state changes that belong to an input event whatever becomes of its message.
void commitState(const RawInput& r) {
    auto& S = state();
    if (r.kind == RawInput::Button) {
        keySync(buttonVk(r.button), r.down);
        // altTap stays true only while Alt is pressed and released with nothing between; a button
        // press or another key clears it.
        if (r.down) S.altTap = false;
    } else if (r.kind == RawInput::Key) {
        const bool prev = syncDown(static_cast<int>(r.vk));
        keySync(r.vk, r.down);
        if (r.down) {
            if (r.vk == static_cast<UINT>(VK_MENU)) {
                // Only the first press sets it. After Alt, F and then a repeat of Alt, prev is
                // true and the flag stays cleared.
                if (!prev) S.altTap = true;
            } else {
                S.altTap = false;
            }
        }
    }
}

// A press in a window that is not the active one (or in an MDI child that is
// not the active child) activates it, unless the window says otherwise.
// True when the press is to be eaten.
bool mouseActivate(const Converted& c) {
    auto& S = state();
    const HWND top = rootOf(c.target);
    const bool needTop = S.active != top;
    HWND mdiChild = nullptr;
    // Walks up from the target to the nearest MDI child that is not the active one in its client
    // window.
    for (HWND h = c.target; h && win(h); h = win(h)->parent)
        if ((win(h)->exStyle & WS_EX_MDICHILD) && isMdiClient(win(h)->parent) && mdiActiveChild(win(h)->parent) != h) {
            mdiChild = h;
            break;
        }
    if (!needTop && !mdiChild) return false;
    // The high word is the plain button-down message, even when the press will be delivered as a
    // double click.
    const LRESULT r = send(c.target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                           MAKELPARAM(static_cast<WORD>(c.hit), static_cast<WORD>(c.downMessage)));
    // Other answers activate nothing; MA_NOACTIVATEANDEAT still eats the press.
    if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) {
        if (needTop && win(top)) activateWindow(top, WA_CLICKACTIVE);
        if (mdiChild && win(mdiChild)) send(mdiChild, WM_CHILDACTIVATE);
    }
    return r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
}

// Marks a change the desktop made, so that it is not sent back to it.
struct NativeChange {
    // The earlier value is put back on destruction, so a change applied within another one leaves
    // the outer mark intact.
    HWND before;
    explicit NativeChange(HWND h) : before(state().nativeChange) { state().nativeChange = h; }
    ~NativeChange() { state().nativeChange = before; }
    NativeChange(const NativeChange&) = delete;
    NativeChange& operator=(const NativeChange&) = delete;
};

void applyNativeEvents() {
    auto& S = state();
    while (!S.nativeEvents.empty()) {
        // Copied and removed before it is acted on, because handlers may pump messages and come
        // back here; the nested call then goes on with the next event.
        const State::NativeEvent e = S.nativeEvents.front();
        S.nativeEvents.pop_front();
        Window* w = win(e.top);
        if (!w || !isTopLevel(w)) continue;
        // Lasts until the end of this turn of the loop, covering all the calls in the switch.
        NativeChange change(e.top);
        switch (e.kind) {
        case State::NativeEvent::Placed:
            // The desktop may move its icon; the window keeps its restore place.
            if (w->style & WS_MINIMIZE) break;
            setWindowPos(e.top, nullptr, e.rect.left, e.rect.top, e.rect.right - e.rect.left, e.rect.bottom - e.rect.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case State::NativeEvent::Minimized:
            // Here and below the style is compared first, so a report of a state the window
            // already has does nothing.
            if (!(w->style & WS_MINIMIZE)) ShowWindow(e.top, SW_SHOWMINNOACTIVE);
            break;
        case State::NativeEvent::Restored:
            if (w->style & WS_MINIMIZE) ShowWindow(e.top, SW_RESTORE);
            break;
        case State::NativeEvent::Maximized:
            if (!(w->style & WS_MAXIMIZE)) ShowWindow(e.top, SW_SHOWMAXIMIZED);
            break;
        case State::NativeEvent::Unmaximized:
            if ((w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE)) ShowWindow(e.top, SW_RESTORE);
            break;
        case State::NativeEvent::Activated: activateWindow(e.top, WA_ACTIVE); break;
        case State::NativeEvent::Deactivated: {
            // Focus moving between two of our windows comes as a leave and an
            // enter; only a leave with no enter after it leaves the program.
            bool enterFollows = false;
            // With a leave of A and an enter of B both waiting, the leave is ignored and B's
            // activation does the rest. A leave alone deactivates the program.
            for (const auto& later : S.nativeEvents) enterFollows = enterFollows || later.kind == State::NativeEvent::Activated;
            if (!enterFollows && S.active == e.top) activateWindow(nullptr, WA_INACTIVE);
            break;
        }
        }
    }
}

}  // namespace

bool hasInput() { return !state().input.empty(); }

void dropQueuedKey(UINT vk) {
    auto& in = state().input;
    // The index moves on only when nothing was erased, since an erase brings the next event to the
    // same place.
    for (std::size_t i = 0; i < in.size();) {
        const RawInput& r = in[i];
        // The releases stay, so the key's message state ends up.
        if (r.kind == RawInput::Key && r.vk == vk && r.down)
            in.erase(in.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Finds the first queued event that becomes a message matching the filter. With remove it commits
// the key state and does what belongs to delivery (activation, cursor); without it the input queue
// and key state are left alone. Waiting desktop events are applied first in either case.
bool takeInput(MSG& m, HWND filter, UINT fmin, UINT fmax, bool remove) {
    auto& S = state();
    applyNativeEvents();
    for (std::size_t i = 0; i < S.input.size(); ++i) {
        const RawInput r = S.input[i];
        Converted c;
        // An event nobody can take is dropped when removing, but its key state is still committed,
        // or a key released then would seem held for ever.
        if (!convert(r, c)) {
            if (remove) {
                S.input.erase(S.input.begin() + static_cast<std::ptrdiff_t>(i));
                commitState(r);
                // Makes up for the erased entry. At index 0 the unsigned value wraps, and the
                // loop's increment brings it back to 0.
                --i;
            }
            continue;
        }
        if (c.error) {
            if (!remove) continue;
            S.input.erase(S.input.begin() + static_cast<std::ptrdiff_t>(i));
            commitState(r);
            --i;
            if (r.kind == RawInput::Button && r.down) {
                MessageBeep(0);
                // A window held off by a box it owns brings the box to the
                // front, where it can be answered.
                if (HWND box = enabledOwnedPopup(rootOf(c.target))) {
                    activateWindow(box, WA_CLICKACTIVE);
                    bringToTop(box);
                    raiseNativeWithOwned(box);
                }
            }
            continue;
        }
        // Events outside the filter stay queued and uncommitted, so a later call with another
        // filter still finds them.
        if (!matches(c.msg, filter, fmin, fmax)) continue;
        if (!remove) {
            m = c.msg;
            return true;
        }
        S.input.erase(S.input.begin() + static_cast<std::ptrdiff_t>(i));
        commitState(r);
        --i;
        if (r.kind == RawInput::Key) setLastKeyChar(c.msg, r.character);
        if (r.kind == RawInput::Button && r.down) {
            // A double click ends the series: a third quick press is a plain one and starts anew.
            if (c.doubleClick) S.lastClick.valid = false;
            else S.lastClick = State::LastClick{c.target, c.downMessage, r.time, r.screen, true};
        }
        if (r.kind == RawInput::Move || r.kind == RawInput::Button) {
            S.cursorTop = rootOf(c.target);
            const bool captured = win(S.capture) != nullptr;
            // While the mouse is captured no press activates anything. An eaten press is already
            // out of the queue, and the search goes on with the next event.
            if (r.kind == RawInput::Button && r.down && !captured && mouseActivate(c)) continue;
            if (!win(c.target)) continue;
            // Moves and presses ask for the cursor, releases do not; under capture the question is
            // skipped.
            if (!captured && (r.kind == RawInput::Move || r.down)) {
                send(c.target, WM_SETCURSOR, reinterpret_cast<WPARAM>(c.target),
                     MAKELPARAM(static_cast<WORD>(c.hit), static_cast<WORD>(c.msg.message)));
                if (!win(c.target)) continue;
            }
        }
        m = c.msg;
        return true;
    }
    return false;
}

}  // namespace platform::wm

namespace platform {

using namespace wm;

namespace {

void pushInput(const RawInput& r) {
    auto& in = state().input;
    // Moves between other input coalesce: only the latest position matters.
    if (r.kind == RawInput::Move && !in.empty() && in.back().kind == RawInput::Move) {
        in.back() = r;
        return;
    }
    in.push_back(r);
}

// The backend reports positions relative to the top-level window's corner. They are made absolute
// on arrival, so a later move of the window does not shift them.
POINT screenPoint(HWND top, int x, int y) {
    const POINT o = windowScreenOrigin(top);
    return POINT{o.x + x, o.y + y};
}

}  // namespace

void wmInputMouseMove(HWND top, int x, int y) {
    if (!win(top)) return;
    RawInput r;
    r.kind = RawInput::Move;
    r.top = top;
    r.screen = screenPoint(top, x, y);
    r.time = now();
    // The pointer position is updated at once, while the message is made only when a pump takes
    // the event.
    state().cursorPos = r.screen;
    pushInput(r);
}

void wmInputMouseButton(HWND top, int x, int y, int button, bool down) {
    if (!win(top) || button < kButtonLeft || button > kButtonMiddle) return;
    RawInput r;
    r.kind = RawInput::Button;
    r.top = top;
    r.screen = screenPoint(top, x, y);
    r.button = button;
    r.down = down;
    r.time = now();
    state().cursorPos = r.screen;
    // The live state changes on arrival; the state that messages see follows in commitState when
    // the event is taken.
    keyLive(button == kButtonRight ? VK_RBUTTON : button == kButtonMiddle ? VK_MBUTTON : VK_LBUTTON, down);
    pushInput(r);
}

void wmInputKey(UINT vk, bool down, unsigned character) {
    // A code that folds to 0 stands for no key and is dropped before any state changes.
    vk = foldVk(vk);
    if (vk == 0) return;
    RawInput r;
    r.kind = RawInput::Key;
    r.vk = vk;
    r.down = down;
    // The character travels with the key press, and takeInput hands it to setLastKeyChar along
    // with the message.
    r.character = character;
    r.time = now();
    r.screen = state().cursorPos;
    keyLive(vk, down);
    pushInput(r);
}

// For text that comes without a key: convertKey makes a WM_CHAR directly, and no key state
// changes.
void wmInputChar(unsigned codepoint) {
    if (codepoint == 0) return;
    RawInput r;
    r.kind = RawInput::Char;
    r.character = codepoint;
    r.time = now();
    r.screen = state().cursorPos;
    pushInput(r);
}

namespace {

// Only records the event; applyNativeEvents acts on it at the next takeInput, so no window code
// runs inside the backend's call. Handles that are not top-level windows are ignored.
void pushNative(State::NativeEvent::Kind kind, HWND top, RECT rect = RECT{}) {
    Window* w = win(top);
    if (!w || !isTopLevel(w)) return;
    State::NativeEvent e;
    e.kind = kind;
    e.top = top;
    e.rect = rect;
    state().nativeEvents.push_back(e);
}

}  // namespace

void wmInputPlaced(HWND top, const RECT& screenRect) { pushNative(State::NativeEvent::Placed, top, screenRect); }

void wmInputCloseRequest(HWND top) {
    // Posted as the system command, so the window's own procedure decides whether it closes.
    if (Window* w = win(top); w && isTopLevel(w)) PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void wmInputActivate(HWND top, bool active) {
    pushNative(active ? State::NativeEvent::Activated : State::NativeEvent::Deactivated, top);
}

void wmInputMinimized(HWND top, bool minimized) {
    pushNative(minimized ? State::NativeEvent::Minimized : State::NativeEvent::Restored, top);
}

void wmInputMaximized(HWND top, bool maximized) {
    pushNative(maximized ? State::NativeEvent::Maximized : State::NativeEvent::Unmaximized, top);
}

void wmInputExposed(HWND top) {
    Window* w = win(top);
    if (!w || !isTopLevel(w)) return;
    // The whole image goes out again with the next present.
    markDrawn(top);
}

}  // namespace platform
