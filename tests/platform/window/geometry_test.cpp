// Placement: frames and client areas, moving and sizing, showing,
// minimising and maximising, coordinates.
#include <gtest/gtest.h>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

// The outer rectangle in screen coordinates, frame included.
RECT windowRect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

// A client rectangle starts at (0, 0), so its right and bottom are the width and height.
RECT clientRect(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return r;
}

}  // namespace

TEST(Geometry, FramesOfTheWindows95Metrics) {
    struct Case {
        DWORD style, exStyle;
        BOOL menu;
        RECT expect;  // adjusting (0, 0, 100, 100)
    };
    // The sizing frame is 4 pixels, caption and menu bar 19 each. The first top edge is therefore
    // -(4 + 19) = -23, and with a menu -(4 + 19 + 19) = -42. A caption without a sizing frame has
    // 3 pixels around it, giving -22; a plain border adds 1 and a client edge 2.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, FALSE, RECT{-4, -23, 104, 104}},
        {WS_OVERLAPPEDWINDOW, 0, TRUE, RECT{-4, -42, 104, 104}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, FALSE, RECT{-3, -22, 103, 103}},
        {WS_CHILD | WS_BORDER, 0, FALSE, RECT{-1, -1, 101, 101}},
        {WS_CHILD, WS_EX_CLIENTEDGE, FALSE, RECT{-2, -2, 102, 102}},
        {WS_CHILD, 0, FALSE, RECT{0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, 100, 100};
        AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle);
        EXPECT_EQ(r.left, c.expect.left);
        EXPECT_EQ(r.top, c.expect.top);
        EXPECT_EQ(r.right, c.expect.right);
        EXPECT_EQ(r.bottom, c.expect.bottom);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    // The maximised rectangle in MaximiseMinimiseAndRestore follows from this screen size.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
}

TEST(Geometry, ClientAreaFollowsFrameMenuAndScrollBars) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    // The window is 400 by 300. The width loses two frames of 4, the height two frames and the
    // caption: 4 + 19 + 4 = 27.
    EXPECT_EQ(clientRect(w).right, 400 - 8);
    EXPECT_EQ(clientRect(w).bottom, 300 - 27);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    // Creating the window logs messages too; after clearing, a WM_SIZE in the log comes from
    // SetMenu.
    clearLog();
    SetMenu(w, bar);
    EXPECT_EQ(GetMenu(w), bar);
    EXPECT_EQ(clientRect(w).bottom, 300 - 27 - 19);
    // The program heard of the smaller client area.
    const auto sizes = find(w, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(HIWORD(sizes.back().lParam), 300 - 27 - 19);
    // The client origin lies inside the frame and below caption and menu: 50 + 4 = 54 across, 60 +
    // 4 + 19 + 19 = 102 down.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 54);
    EXPECT_EQ(origin.y, 60 + 4 + 19 + 19);

    // Scroll bars take 16 pixels each out of the client area, so 100 by 80 leaves 84 by 64.
    HWND scroller = makeChild(w, 1, RECT{0, 0, 100, 80}, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    EXPECT_EQ(clientRect(scroller).right, 84);
    EXPECT_EQ(clientRect(scroller).bottom, 64);
}

TEST(Geometry, MovingAndSizingTellTheWindow) {
    zuvtest::useHeadless();
    HWND top = makeTop();
    HWND child = makeChild(top, 1, RECT{10, 10, 110, 60});
    clearLog();
    MoveWindow(child, 20, 30, 200, 100, TRUE);
    // WM_WINDOWPOSCHANGING comes before the change and can still alter it. WM_MOVE and WM_SIZE
    // come out of the default handling of WM_WINDOWPOSCHANGED, so they follow it.
    const int changing = indexOf(child, WM_WINDOWPOSCHANGING), changed = indexOf(child, WM_WINDOWPOSCHANGED);
    const int move = indexOf(child, WM_MOVE), size = indexOf(child, WM_SIZE);
    EXPECT_LT(changing, changed);
    EXPECT_LT(changed, move);
    EXPECT_LT(changed, size);
    EXPECT_EQ(GET_X_LPARAM(find(child, WM_MOVE)[0].lParam), 20);
    EXPECT_EQ(LOWORD(find(child, WM_SIZE)[0].lParam), 200);
    EXPECT_EQ(find(child, WM_SIZE)[0].wParam, SIZE_RESTORED);
    // Moving alone does not size.
    clearLog();
    // SWP_NOSIZE makes the zero width and height count for nothing.
    SetWindowPos(child, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(got(child, WM_MOVE));
    EXPECT_FALSE(got(child, WM_SIZE));
    // A program may change the position on its way.
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The handler edits the structure in place and returns nullopt, so default handling goes
        // on with the new width: 300 is asked for and 77 is what the child gets.
        if (h == child && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
        return std::nullopt;
    };
    MoveWindow(child, 0, 0, 300, 300, TRUE);
    EXPECT_EQ(clientRect(child).right, 77);
    handler() = nullptr;

    POINT p{1, 2};
    // The last MoveWindow put the child at the client origin of top, so mapping between the two
    // leaves the point as it was.
    MapWindowPoints(child, top, &p, 1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    POINT s{3, 4};
    ClientToScreen(child, &s);
    ScreenToClient(child, &s);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(s.y, 4);
    POINT inTop{10, 10};
    EXPECT_EQ(ChildWindowFromPoint(top, inTop), child);
    POINT outside{-1, 5};
    // A point outside the client area of the parent gives null, not the parent itself.
    EXPECT_EQ(ChildWindowFromPoint(top, outside), nullptr);
    RECT r = windowRect(child);
    EXPECT_EQ(WindowFromPoint(POINT{r.left + 2, r.top + 2}), child);
}

TEST(Geometry, MaximiseMinimiseAndRestore) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    clearLog();
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    const RECT max = windowRect(w);
    // A maximised window hangs its 4 pixel frame over each screen edge: from -4 to 1280 + 4 = 1284
    // across and to 1024 + 4 = 1028 down.
    EXPECT_EQ(max.left, -4);
    EXPECT_EQ(max.top, -4);
    EXPECT_EQ(max.right, 1284);
    EXPECT_EQ(max.bottom, 1028);
    auto sizes = find(w, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
    EXPECT_TRUE(got(w, WM_GETMINMAXINFO));

    clearLog();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    sizes = find(w, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MINIMIZED);
    // A minimised window has an empty client area and gives up activation.
    EXPECT_EQ(clientRect(w).right, 0);
    EXPECT_NE(GetActiveWindow(), w);

    // Restoring a window minimised from maximised brings it back maximised,
    // and restoring again brings back the place it had before.
    clearLog();
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    const RECT back = windowRect(w);
    // The normal place (100, 100, 500, 400) has to survive both the maximised and the minimised
    // state.
    EXPECT_EQ(back.left, 100);
    EXPECT_EQ(back.bottom, 400);
    sizes = find(w, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_RESTORED);

    // ShowWindow returns whether the window was visible before the call, so hiding it a second
    // time gives FALSE.
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(ShowWindow(w, SW_HIDE));
}

TEST(Geometry, SizableWindowsKeepToTheirTrackingLimits) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    MoveWindow(w, 0, 0, 20, 10, TRUE);
    // The size asked for is raised to the smallest allowed. The height 27 is the two frames and
    // the caption, with no client area left.
    EXPECT_EQ(windowRect(w).right, 112);
    EXPECT_EQ(windowRect(w).bottom, 27);
    // A program may ask for more.
    handler() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // Just the minimum is written; the other limits stay as they were filled in. The question
        // is asked again on each sizing, so the same 20 by 10 now ends at 200 by 150.
        if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{200, 150};
        return std::nullopt;
    };
    MoveWindow(w, 0, 0, 20, 10, TRUE);
    EXPECT_EQ(windowRect(w).right, 200);
    EXPECT_EQ(windowRect(w).bottom, 150);
    handler() = nullptr;
}

TEST(Geometry, DraggingTheCaptionMovesTheWindow) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    zuvtest::pumpUntilIdle();
    clearLog();
    // Press on the caption; the pointer moves and lets go while the move
    // loop runs (steps inject only: the loop itself reads the input).
    bool moved = false;
    // Points are relative to the top left corner of the window. The move from (150, 10) to (250,
    // 60) shifts the window by 100 and 50, from (100, 100) to (200, 150). The release at (150, 10)
    // is then the same screen point, (350, 160), as the move before it, so it adds no further
    // shift.
    zuvtest::IdleScript script({[&] {
                                    platform::wmInputMouseMove(w, 250, 60);
                                    return true;
                                },
                                [&] {
                                    moved = true;
                                    platform::wmInputMouseButton(w, 150, 10, platform::kButtonLeft, false);
                                    return true;
                                }});
    // The pointer goes to the caption first and then the button goes down. Pumping the press
    // starts the move loop, and the steps above run when that loop is out of input.
    platform::wmInputMouseMove(w, 150, 10);
    platform::wmInputMouseButton(w, 150, 10, platform::kButtonLeft, true);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(moved);
    EXPECT_TRUE(got(w, WM_ENTERSIZEMOVE));
    EXPECT_TRUE(got(w, WM_EXITSIZEMOVE));
    const RECT r = windowRect(w);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 400);
}

TEST(Geometry, CaptionButtonsActOnRelease) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    zuvtest::pumpUntilIdle();
    // The maximise button sits left of the close button, 2 pixels apart.
    const RECT r = windowRect(w);
    // From the right: frame 4, gap 2, close button 16, gap 2 and half a button 8, which gives 500
    // - 32 = 468. Down: frame 4 and about half the caption, 9, which gives 113.
    const POINT maxButton{r.right - 4 - 2 - 16 - 2 - 8, r.top + 4 + 9};
    clearLog();
    zuvtest::clickScreen(maxButton);
    ASSERT_FALSE(find(w, WM_SYSCOMMAND).empty());
    EXPECT_EQ(find(w, WM_SYSCOMMAND)[0].wParam, SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    // Close: WM_SYSCOMMAND SC_CLOSE, WM_CLOSE, and the default procedure destroys it.
    const RECT m = windowRect(w);
    clearLog();
    zuvtest::clickScreen(POINT{m.right - 4 - 2 - 8, m.top + 4 + 9});
    EXPECT_TRUE(got(w, WM_CLOSE));
    EXPECT_FALSE(IsWindow(w));
}

TEST(Geometry, AMinimisedWindowIsAskedBeforeItOpens) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    ShowWindow(w, SW_MINIMIZE);
    // The handler reads this by reference, so changing it later changes the answer to WM_QUERYOPEN
    // without a new handler.
    bool refuse = true;
    handler() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_QUERYOPEN) return refuse ? FALSE : TRUE;
        return std::nullopt;
    };
    clearLog();
    // SC_RESTORE goes through the default procedure, which asks WM_QUERYOPEN first. An answer of
    // FALSE leaves the window minimised.
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(got(w, WM_QUERYOPEN));
    EXPECT_TRUE(IsIconic(w));
    refuse = false;
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(w));
    // The handler refers to the local refuse and must not outlive it, since the window is
    // destroyed after the test body ends.
    handler() = nullptr;
}
