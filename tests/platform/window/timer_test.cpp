// Timers: window timers, timer procedures, and ticking inside nested pumps.
#include <gtest/gtest.h>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

int gProcTicks = 0;
void CALLBACK countTicks(HWND, UINT, UINT_PTR, DWORD) { ++gProcTicks; }

}  // namespace

TEST(Timer, AOneShotStartupTimerEndsAPump) {
    // The pattern of the toolkit's start-up: a 1 ms timer that posts quit
    // and kills itself, after everything queued before it has been handled.
    zuvtest::useHeadless();
    HWND w = makeTop();
    handler() = [](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && id == 1) {
            KillTimer(h, 1);
            PostQuitMessage(0);
            return 0;
        }
        return std::nullopt;
    };
    PostMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(SetTimer(w, 1, 1, nullptr), 1u);
    MSG m;
    int ticks = 0;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message == WM_TIMER) ++ticks;
        DispatchMessageA(&m);
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_LT(indexOf(w, WM_USER), indexOf(w, WM_TIMER));
    EXPECT_FALSE(KillTimer(w, 1));
    handler() = nullptr;
}

TEST(Timer, TimersTickInsideANestedModalPump) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    int ticks = 0;
    handler() = [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && id == 2) ++ticks;
        if (m == WM_USER + 5) {
            // A modal loop of the program's own, like a dialog's.
            MSG msg;
            while (ticks < 5 && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
            KillTimer(h, 2);
            return 0;
        }
        return std::nullopt;
    };
    SetTimer(w, 2, 1, nullptr);
    SendMessageA(w, WM_USER + 5, 0, 0);
    EXPECT_GE(ticks, 5);
    handler() = nullptr;
}

TEST(Timer, TimersTickWhileAPopupMenuIsTracked) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 41, "&One");
    AppendMenuA(popup, MF_STRING, 42, "&Two");
    int ticks = 0;
    handler() = [&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && id == 3) ++ticks;
        return std::nullopt;
    };
    SetTimer(w, 3, 1, nullptr);
    // The menu stays open until the timer has ticked a few times; then Escape.
    zuvtest::IdleScript script({[&] {
        if (ticks < 3) return false;  // wait for the timer
        platform::wmInputKey(VK_ESCAPE, true);
        platform::wmInputKey(VK_ESCAPE, false);
        return true;
    }});
    const BOOL picked = TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr);
    EXPECT_EQ(picked, 0);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(script.finished());
    handler() = nullptr;
}

TEST(Timer, TimerProceduresAndThreadTimers) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    gProcTicks = 0;
    SetTimer(w, 9, 1, countTicks);
    const UINT_PTR thread = SetTimer(nullptr, 0, 1, countTicks);
    EXPECT_NE(thread, 0u);
    // A loaded machine may not schedule us within a few milliseconds: wait
    // for the ticks, not for a fixed time.
    for (int i = 0; i < 300 && gProcTicks < 2; ++i) zuvtest::pumpFor(10);
    EXPECT_GE(gProcTicks, 2);
    EXPECT_FALSE(got(w, WM_TIMER));  // the procedure took them
    EXPECT_TRUE(KillTimer(nullptr, thread));
    EXPECT_TRUE(KillTimer(w, 9));
    const int before = gProcTicks;
    zuvtest::pumpFor(10);
    EXPECT_EQ(gProcTicks, before);
    // A timer dies with its window.
    SetTimer(w, 10, 1, nullptr);
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 10));
    EXPECT_EQ(SetTimer(w, 11, 1, nullptr), 0u);
}
