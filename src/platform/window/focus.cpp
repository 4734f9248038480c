// Keyboard focus, window activation and mouse capture.
#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

namespace {

bool inTree(HWND root, HWND h) { return h && (h == root || isDescendant(root, h)); }

bool isMenuPopup(const Window* w) { return w && w->cls->name == "#32768"; }

// The window that takes over activation from `leaving`: its owner when that
// can be active, else the topmost window that can.
HWND nextActivation(HWND leaving) {
    // Also rules out windows beneath the leaving one, which would go away with it, and minimized
    // windows and menu popups.
    auto usable = [leaving](HWND t) {
        Window* tw = win(t);
        return tw && t != leaving && !tw->destroying && (tw->style & WS_VISIBLE) && !(tw->style & WS_DISABLED) &&
               !(tw->style & WS_MINIMIZE) && !isMenuPopup(tw) && !isDescendant(leaving, t);
    };
    if (Window* w = win(leaving); w && w->owner && usable(w->owner)) return w->owner;
    for (HWND t : state().topLevels)
        if (usable(t)) return t;
    return nullptr;
}

void sendActivateApp(bool active) {
    // Walks a copy, because the handlers may create or destroy windows and so change the list;
    // those gone by their turn are skipped.
    const std::vector<HWND> tops = state().topLevels;
    for (HWND t : tops)
        if (win(t)) send(t, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Chains of owners are short; a program that made a loop of them must not
// send these walks round it for ever.
constexpr int kOwnerDepth = 32;

void raiseNativeWithOwned(HWND h, int depth) {
    backend().raiseNative(h);
    if (depth >= kOwnerDepth) return;
    const std::vector<HWND> tops = state().topLevels;  // top first
    // Goes from the bottom up, as each raise puts a window above the earlier ones. With a list of
    // B, A, O, where O owns A and B, the raises run O, A, B, and B stays on top.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (Window* tw = win(*it); tw && tw->owner == h && (tw->style & WS_VISIBLE) && !isMenuPopup(tw))
            raiseNativeWithOwned(*it, depth + 1);
}

// Searches depth first. If h owns a disabled dialog that in turn owns an enabled message box, the
// message box is returned; hidden windows are skipped together with whatever they own.
HWND enabledOwnedPopupFrom(HWND h, int depth) {
    if (depth >= kOwnerDepth) return nullptr;
    for (HWND t : state().topLevels) {
        Window* tw = win(t);
        if (!tw || tw->owner != h || !(tw->style & WS_VISIBLE) || isMenuPopup(tw)) continue;
        if (!(tw->style & WS_DISABLED)) return t;
        if (HWND deeper = enabledOwnedPopupFrom(t, depth + 1)) return deeper;
    }
    return nullptr;
}

}  // namespace

void raiseNativeWithOwned(HWND h) { raiseNativeWithOwned(h, 0); }

HWND enabledOwnedPopup(HWND h) { return enabledOwnedPopupFrom(h, 0); }

// Moves activation in a fixed order: the old window is told, the active window is recorded, focus
// outside the new tree is dropped, the program-wide state is updated, and the new window is raised
// and told. A child stands for its top-level window, and null leaves nothing active. Each send can
// destroy windows or change activation again, so the handles are checked after it.
void activateWindow(HWND h, WORD how) {
    auto& S = state();
    if (h) {
        h = rootOf(h);
        Window* w = win(h);
        // A window on its way out cannot take activation back: it would be
        // freed as the active window, and the program would go on as active
        // with nothing active.
        if (!w || h == S.desktop || isMenuPopup(w) || w->destroying) return;
    }
    const HWND old = S.active;
    if (old == h) return;
    if (old && win(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        if (win(old))
            send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(h));
    }
    // If the old window's handlers destroyed the target, the change goes on as a deactivation.
    if (h && !win(h)) h = nullptr;
    S.active = h;
    if (S.focus && (!h || rootOf(S.focus) != h)) {
        const HWND f = S.focus;
        // Cleared before the message, so that the handler no longer finds itself holding the
        // focus.
        S.focus = nullptr;
        if (win(f)) send(f, WM_KILLFOCUS, 0, 0);
    }
    // WM_ACTIVATEAPP goes out only when the program as a whole gains or loses activation, not on a
    // switch between two of its windows.
    if (h && !S.appActive) {
        S.appActive = true;
        sendActivateApp(true);
    } else if (!h && S.appActive) {
        S.appActive = false;
        sendActivateApp(false);
    }
    // A handler may have activated another window meanwhile; that later choice stands and this
    // call stops.
    if (!h || !win(h) || S.active != h) return;
    setWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Raised above the program's other windows, unless the desktop raised it;
    // its owned windows go above it again.
    if (win(h) && (win(h)->style & WS_VISIBLE) && S.nativeChange != h) {
        backend().showNative(h, true);
        raiseNativeWithOwned(h);
    }
    if (win(h)) send(h, WM_NCACTIVATE, TRUE, 0);
    if (win(h) && S.active == h)
        send(h, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(h) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

// Changes the focus without touching activation; SetFocus makes the root active beforehand. The
// target is looked up only after WM_KILLFOCUS, and if that handler destroyed it nothing has the
// focus.
void setFocusInternal(HWND h) {
    auto& S = state();
    const HWND old = S.focus;
    if (old == h) return;
    if (old && win(old)) {
        S.focus = nullptr;
        send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    }
    if (h && win(h)) {
        S.focus = h;
        send(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old && win(old) ? old : nullptr), 0);
    } else {
        S.focus = nullptr;
    }
}

// Withdraws capture, focus and activation from a window and everything beneath it, in that order.
// The window must still have its record when this is called, and the record is fetched again after
// each step because the handlers may free it.
void windowGoneOrHidden(HWND h) {
    auto& S = state();
    Window* w = win(h);
    if (!w) return;
    if (inTree(h, S.capture)) ReleaseCapture();
    if (!(w = win(h))) return;
    if (inTree(h, S.focus) && w->parent && win(w->parent)) {
        const HWND parent = w->parent;
        // Focus goes to the parent only while that is visible; otherwise nothing has it.
        setFocusInternal(win(parent) && IsWindowVisible(parent) ? parent : nullptr);
    }
    if (!(w = win(h))) return;
    // When no other window can take over, nextActivation returns null and the program becomes
    // inactive.
    if (isTopLevel(w) && S.active && (S.active == h || isDescendant(h, S.active))) activateWindow(nextActivation(h), WA_ACTIVE);
}

}  // namespace platform::wm

using namespace platform::wm;

// Returns the previous focus window, or null when there was none, it has since gone, or the focus
// could not be given.
HWND SetFocus(HWND hwnd) {
    auto& S = state();
    const HWND old = S.focus;
    if (!hwnd) {
        setFocusInternal(nullptr);
        return old;
    }
    Window* w = win(hwnd);
    if (!w || hwnd == S.desktop) return nullptr;
    if (S.focus == hwnd) return hwnd;
    const HWND root = rootOf(hwnd);
    if (S.active != root) {
        activateWindow(root, WA_ACTIVE);
        // By default, activation puts the focus on the root itself, and the call below then moves
        // it on to hwnd. If a handler destroyed hwnd or activated something else, the request is
        // dropped.
        if (!win(hwnd) || S.active != root) return nullptr;
    }
    setFocusInternal(hwnd);
    return old && win(old) ? old : nullptr;
}

HWND GetFocus() { return win(state().focus) ? state().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    auto& S = state();
    const HWND old = S.active;
    if (!win(hwnd)) return nullptr;
    activateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return win(state().active) ? state().active : nullptr; }

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
    if (!win(hwnd)) return FALSE;
    activateWindow(hwnd, WA_ACTIVE);
    // Activation can be refused or redirected by a handler, so success is judged by the window
    // that is active afterwards.
    return state().active == rootOf(hwnd) ? TRUE : FALSE;
}

HWND SetCapture(HWND hwnd) {
    auto& S = state();
    const HWND old = win(S.capture) ? S.capture : nullptr;
    if (!win(hwnd) || hwnd == S.desktop) return old;
    // Recorded before the old holder is told, so GetCapture already names the new window inside
    // its handler.
    S.capture = hwnd;
    if (old && old != hwnd) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    auto& S = state();
    const HWND old = S.capture;
    // Cleared first, so that a handler of WM_CAPTURECHANGED may take the capture anew without
    // having it wiped out here.
    S.capture = nullptr;
    if (old && win(old)) send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return win(state().capture) ? state().capture : nullptr; }
