// The message queue: sending, posting, quitting, filters, broadcasts and
// registered messages.
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

// The three lie between WM_USER and WM_APP, the range that userMessages keeps, so traffic such as
// painting stays out of the comparisons.
constexpr UINT kA = WM_USER + 1, kB = WM_USER + 2, kC = WM_USER + 3;

std::vector<UINT> userMessages(HWND h) {
    std::vector<UINT> out;
    for (UINT m : messagesOf(h))
        if (m >= WM_USER && m < WM_APP) out.push_back(m);
    return out;
}

}  // namespace

TEST(WindowQueue, SendIsImmediateAndPostWaitsForThePump) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    clearLog();
    // A send made while handling a posted message runs inside it, before the
    // next posted message.
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The order expected below relies on the recorder logging kA before it calls this handler.
        if (m == kA) SendMessageA(h, kB, 0, 0);
        return std::nullopt;
    };
    PostMessageA(w, kA, 0, 0);
    PostMessageA(w, kC, 0, 0);
    EXPECT_TRUE(userMessages(w).empty());
    // The send is answered at once, with the two posts still waiting in the queue.
    EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 3);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(userMessages(w), (std::vector<UINT>{kA, kB, kC}));
    handler() = nullptr;
}

TEST(WindowQueue, QuitArrivesOnlyAfterEveryPendingPostedMessage) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    clearLog();
    PostMessageA(w, kA, 0, 0);
    // Quit is asked for before kB is posted, yet kB still comes first: a pending quit shows up
    // once no posted message is left.
    PostQuitMessage(7);
    PostMessageA(w, kB, 0, 0);
    MSG m;
    std::vector<UINT> seen;
    // GetMessageA returns 0 for WM_QUIT but fills in m first, which is why m can be checked after
    // the loop.
    while (GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message >= WM_USER && m.message < WM_APP) seen.push_back(m.message);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(seen, (std::vector<UINT>{kA, kB}));
    // Quit is delivered once.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(WindowQueue, PeekFiltersByWindowAndRangeAndCanLeaveMessages) {
    zuvtest::useHeadless();
    HWND a = makeTop("A");
    HWND b = makeTop("B");
    HWND child = makeChild(a, 5, RECT{0, 0, 10, 10});
    zuvtest::pumpUntilIdle();
    PostMessageA(b, kA, 0, 0);
    PostMessageA(child, kB, 1, 2);
    PostMessageA(a, kC, 0, 0);
    MSG m;
    // The filter window takes its children's messages too, in posting order.
    ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_NOREMOVE));
    // kA is ahead in the queue but belongs to b, so the filter passes over it. PM_NOREMOVE leaves
    // kB in place, and it turns up again below.
    EXPECT_EQ(m.hwnd, child);
    EXPECT_EQ(m.message, kB);
    // The range takes kC out from behind the other two, which then come in posting order.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, kC, kC, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kA);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kB);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.lParam, 2);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_APP, PM_REMOVE));
}

TEST(WindowQueue, BroadcastReachesEveryTopLevelWindowAndNoChild) {
    zuvtest::useHeadless();
    HWND a = makeTop("A");
    // This one lacks WS_VISIBLE: a hidden top-level window has to get broadcasts as well.
    HWND b = makeTop("B", WS_POPUP);
    HWND child = makeChild(a, 1, RECT{0, 0, 5, 5});
    zuvtest::pumpUntilIdle();
    clearLog();
    const UINT splash = RegisterWindowMessageA("CloseZUVTempSplashWindow");
    // One message goes out by send and one by post, since a broadcast has to leave out children
    // either way.
    SendMessageA(HWND_BROADCAST, splash, 0, 0);
    PostMessageA(HWND_BROADCAST, kA, 0, 0);
    zuvtest::pumpUntilIdle();
    for (HWND h : {a, b}) {
        EXPECT_TRUE(got(h, splash));
        EXPECT_TRUE(got(h, kA));
    }
    EXPECT_FALSE(got(child, splash));
    EXPECT_FALSE(got(child, kA));
}

TEST(WindowQueue, RegisteredMessagesAreStableAndCaseInsensitive) {
    const UINT a = RegisterWindowMessageA("commdlg_help");
    const UINT b = RegisterWindowMessageA("CloseZUVTempSplashWindow");
    // Registered identifiers lie from 0xC000 to 0xFFFF, clear of the WM_USER and WM_APP ranges.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessageA("COMMDLG_HELP"), a);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

TEST(WindowQueue, DeadWindowsTakeNothing) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    PostMessageA(w, kA, 0, 0);
    ASSERT_TRUE(DestroyWindow(w));
    MSG m;
    // Its posted messages went with it; the handle stays invalid.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, kA, kA, PM_REMOVE));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(PostMessageA(w, kA, 0, 0));
    // A live window from makeTop answers 3 here, as in the first test; a dead one gives 0.
    EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE), 0);
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    // A new window never takes over the old handle.
    HWND again = makeTop();
    // If handles were reused, a stale copy could reach the wrong window.
    EXPECT_NE(again, w);
}

TEST(WindowQueue, ThreadMessagesHaveNoWindow) {
    zuvtest::useHeadless();
    PostMessageA(nullptr, kA, 3, 4);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.message, kA);
    // No window means no procedure to call, so a loop that wants such a message has to look at it
    // before dispatching.
    EXPECT_EQ(DispatchMessageA(&m), 0);
}
