// The message queue of the one GUI thread.
//
// A pump takes, in this order: posted messages (first in, first out), the
// quit message once nothing is posted, input from the backend, WM_PAINT for a
// window with an invalid area, and WM_TIMER for a due timer. Sent messages
// are plain calls. Before a pump blocks it presents what changed on screen,
// asks the idle hook, and waits in the backend for input or the next timer.
#include <chrono>

#include "platform/backend/backend.h"
#include "platform/system/process.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

std::uint64_t nowMs64() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

DWORD now() { return static_cast<DWORD>(nowMs64()); }

namespace {

bool inRange(UINT msg, UINT fmin, UINT fmax) { return (fmin == 0 && fmax == 0) || (msg >= fmin && msg <= fmax); }

bool forWindow(HWND target, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return target == nullptr;
    return target == filter || isDescendant(filter, target);
}

bool takeMessage(MSG& m, HWND filter, UINT fmin, UINT fmax, bool remove) {
    auto& S = state();
    for (auto it = S.posted.begin(); it != S.posted.end(); ++it) {
        if (!inRange(it->message, fmin, fmax) || !forWindow(it->hwnd, filter)) continue;
        m = *it;
        if (remove) S.posted.erase(it);
        return true;
    }
    if (S.quitPending && inRange(WM_QUIT, fmin, fmax)) {
        m = MSG{};
        m.message = WM_QUIT;
        m.wParam = static_cast<WPARAM>(S.quitCode);
        m.time = now();
        m.pt = S.cursorPos;
        if (remove) S.quitPending = false;
        return true;
    }
    if (takeInput(m, filter, fmin, fmax, remove)) return true;
    if (inRange(WM_PAINT, fmin, fmax) && takePaint(m, filter)) return true;
    if (inRange(WM_TIMER, fmin, fmax) && takeTimer(m, filter, remove)) return true;
    return false;
}

// Nothing to take: present, give the idle hook its turn, then wait for
// input or the next timer.
void waitForMore() {
    presentAll(true);
    if (backend().pumpNative(0)) return;
    if (runIdleHook()) return;
    int t = msUntilNextTimer();
    // A due timer the caller's filter does not take must not spin the pump.
    if (t == 0) t = 1;
    // Started programs that end meanwhile are collected within a quarter
    // of a second.
    const bool children = platformChildCount() > 0;
    if (children && (t < 0 || t > 250)) t = 250;
    // Where no input can arrive, a wait whose timers only blink a cue (the
    // caret of a dialog nobody answers) would blink for ever: it is a wait
    // for input like one with no timer at all.
    if (!children && t > 0 && !backend().inputCanArrive() && !anyTimerBringsWork()) t = -1;
    backend().pumpNative(t);
    if (children) platformReapChildren();
}

int pumpDepth = 0;

}  // namespace

bool inMessagePump() { return pumpDepth > 0; }

bool runIdleHook() {
    auto& S = state();
    if (!S.idleHook || S.inIdleHook) return false;
    S.inIdleHook = true;
    IdleHook hook = S.idleHook;  // the hook may replace itself
    const bool acted = hook();
    S.inIdleHook = false;
    return acted;
}

void pumpOnce(int timeoutMs) { backend().pumpNative(timeoutMs); }

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        const std::vector<HWND> tops = state().topLevels;
        for (HWND t : tops)
            if (Window* w = win(t)) w->proc(t, msg, wParam, lParam);
        return 0;
    }
    Window* w = win(hwnd);
    if (!w) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& S = state();
    if (hwnd == HWND_BROADCAST) {
        for (HWND t : S.topLevels) PostMessageA(t, msg, wParam, lParam);
        return TRUE;
    }
    if (hwnd && !win(hwnd)) return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = now();
    m.pt = S.cursorPos;
    S.posted.push_back(m);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    auto& S = state();
    S.quitPending = true;
    S.quitCode = exitCode;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)) && !win(hwnd)) return -1;
    ++pumpDepth;
    for (;;) {
        presentAll(false);
        if (takeMessage(*msg, hwnd, filterMin, filterMax, true)) break;
        waitForMore();
    }
    --pumpDepth;
    state().lastMessage = *msg;
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)) && !win(hwnd)) return FALSE;
    presentAll(false);
    backend().pumpNative(0);
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (!takeMessage(*msg, hwnd, filterMin, filterMax, remove)) return FALSE;
    if (remove) state().lastMessage = *msg;
    return TRUE;
}

BOOL WaitMessage() {
    MSG m;
    for (;;) {
        if (takeMessage(m, nullptr, 0, 0, false)) return TRUE;
        waitForMore();
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return (m == WM_KEYUP || m == WM_SYSKEYUP) ? TRUE : FALSE;
    unsigned ch = 0;
    if (!lastKeyChar(*msg, ch) || ch == kKeyCharFromVk)
        ch = usLayoutChar(static_cast<UINT>(msg->wParam), syncDown(VK_SHIFT), syncCapsOn(), syncDown(VK_CONTROL));
    if (ch == 0 || ch > 0xFF) return TRUE;
    PostMessageA(msg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a live timer's own procedure is called.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (!timerExists(msg->hwnd, msg->wParam, proc)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* w = win(msg->hwnd);
    if (!w) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() {
    const MSG& m = state().lastMessage;
    return MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
}

LONG GetMessageTime() { return static_cast<LONG>(state().lastMessage.time); }

UINT RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name) return 0;
    auto& S = state();
    const std::string key = lowerCase(name);
    for (const auto& [n, id] : S.registeredMessages)
        if (n == key) return id;
    if (S.registeredMessages.size() >= 0x4000) return 0;
    const UINT id = 0xC000 + static_cast<UINT>(S.registeredMessages.size());
    S.registeredMessages.emplace_back(key, id);
    return id;
}

namespace platform {

IdleHook setIdleHook(IdleHook hook) {
    IdleHook old = std::move(wm::state().idleHook);
    wm::state().idleHook = std::move(hook);
    return old;
}

}  // namespace platform
