// Timers. A timer is not a queued message: a pump makes WM_TIMER when the
// queue has nothing else and a timer is due, so timers tick inside every
// pump, nested modal ones included, and never pile up.
#include <algorithm>

#include "platform/window/cue_timer.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

// Keeps the timer list and turns a due entry into a WM_TIMER message. SetTimer adds or re-arms
// entries, the pump asks msUntilNextTimer how long it may sleep, and takeTimer picks the longest
// overdue entry that passes the filter. DispatchMessageA asks timerExists before it calls a
// timer's own procedure, so a message already taken does not run the procedure of a timer killed
// since.
bool takeTimer(MSG& msg, HWND filter, bool remove) {
    auto& S = state();
    const std::uint64_t t = nowMs64();
    Timer* best = nullptr;
    for (Timer& tm : S.timers) {
        if (tm.due > t) continue;
        if (filter && (tm.hwnd != filter && !isDescendant(filter, tm.hwnd))) continue;
        if (!best || tm.due < best->due) best = &tm;
    }
    if (!best) return false;
    msg = MSG{};
    msg.hwnd = best->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = best->id;
    msg.lParam = reinterpret_cast<LPARAM>(best->proc);
    msg.time = now();
    msg.pt = S.cursorPos;
    // Counting from now and not from the old due time drops missed ticks: with a period of 100, a
    // timer due at 1000 but taken at 1350 is next due at 1450. A peek leaves it due.
    if (remove) best->due = t + best->period;
    return true;
}

int msUntilNextTimer() {
    auto& S = state();
    // Minus one stands for no timer at all, while 0 means that one is already due.
    if (S.timers.empty()) return -1;
    const std::uint64_t t = nowMs64();
    std::uint64_t next = S.timers.front().due;
    for (const Timer& tm : S.timers) next = std::min(next, tm.due);
    if (next <= t) return 0;
    const std::uint64_t d = next - t;
    return d > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(d);
}

bool anyTimerBringsWork() {
    return std::any_of(state().timers.begin(), state().timers.end(), [](const Timer& t) { return !t.cue; });
}

void killTimersOf(HWND h) {
    auto& timers = state().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [h](const Timer& t) { return t.hwnd == h; }), timers.end());
}

bool timerExists(HWND h, UINT_PTR id, TIMERPROC proc) {
    for (const Timer& t : state().timers)
        if (t.hwnd == h && t.id == id && t.proc == proc) return true;
    return false;
}

}  // namespace platform::wm

using namespace platform::wm;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    auto& S = state();
    if (hwnd && !win(hwnd)) return 0;
    // With a period of 0 the timer would be due again the moment it was taken.
    const UINT period = std::max<UINT>(elapseMs, 1);
    if (!hwnd) {
        bool known = false;
        for (const Timer& t : S.timers) known = known || (!t.hwnd && t.id == id && id != 0);
        if (!known) {
            id = S.nextTimerId++;
            // On wrap-around 0 is skipped, since a return of 0 means failure.
            if (S.nextTimerId == 0) S.nextTimerId = 1;
        }
    }
    for (Timer& t : S.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = nowMs64() + period;
            t.cue = false;
            return hwnd ? (id ? id : 1) : id;
        }
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.period = period;
    t.proc = proc;
    t.due = nowMs64() + period;
    S.timers.push_back(t);
    return hwnd ? (id ? id : 1) : id;
}

UINT_PTR platformSetCueTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    const UINT_PTR made = SetTimer(hwnd, id, elapseMs, nullptr);
    // SetTimer clears the cue mark when it re-arms a timer, so the mark has to be set after it.
    for (Timer& t : state().timers)
        if (made && t.hwnd == hwnd && t.id == made) t.cue = true;
    return made;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = state().timers;
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    return FALSE;
}
