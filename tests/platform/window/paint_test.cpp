// Painting: when WM_PAINT comes, erasing, update areas, retained images and
// composing children.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

// The image is indexed from the window's corner, not the client area's, so the point goes by way
// of the screen. With the window at 100,100 and its client area at 104,123, client 50,50 is
// 154,173 on the screen and 54,73 in the image.
std::uint32_t pixelAt(HWND w, int clientX, int clientY) {
    const platform::Surface s = zuvtest::image(w);
    POINT p{clientX, clientY};
    ClientToScreen(w, &p);
    RECT r;
    GetWindowRect(w, &r);
    return s.at(p.x - r.left, p.y - r.top);
}

// Draws through GetDC, outside WM_PAINT, so the update area stays as it is. The brush is not
// selected into the DC and can be deleted right after FillRect.
void fill(HWND w, COLORREF c) {
    HDC dc = GetDC(w);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
}

}  // namespace

TEST(Paint, PaintComesOnlyWhenNothingElseIsWaiting) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    zuvtest::pumpUntilIdle();
    clearLog();
    InvalidateRect(w, nullptr, TRUE);
    PostMessageA(w, WM_USER, 0, 0);
    zuvtest::pumpUntilIdle();
    EXPECT_LT(indexOf(w, WM_USER), indexOf(w, WM_PAINT));
    // BeginPaint sends the erase while the paint is being handled, so it is searched for from the
    // paint's index on.
    EXPECT_LT(indexOf(w, WM_PAINT), indexOf(w, WM_ERASEBKGND, indexOf(w, WM_PAINT)) + 1);
    // The default procedure validated it: no second paint.
    EXPECT_EQ(find(w, WM_PAINT).size(), 1u);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST(Paint, BeginPaintErasesWithTheClassBrushAndReportsTheArea) {
    zuvtest::useHeadless();
    HWND w = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200});
    zuvtest::pumpUntilIdle();
    // The red goes on after the pump, since the first paint would otherwise erase it.
    fill(w, RGB(255, 0, 0));
    EXPECT_EQ(pixelAt(w, 50, 50), 0xFF0000u);
    RECT part{40, 40, 60, 60};
    InvalidateRect(w, &part, TRUE);
    RECT seen{};
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            seen = ps.rcPaint;
            EXPECT_FALSE(ps.fErase);  // erased already
            EndPaint(h, &ps);
            return 0;
        }
        // An empty result leaves the message to the usual handling, while the 0 above answers
        // WM_PAINT here.
        return std::nullopt;
    };
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(seen.left, 40);
    EXPECT_EQ(seen.bottom, 60);
    // Erased inside the area with the class's white; the rest kept its red.
    EXPECT_EQ(pixelAt(w, 50, 50), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(w, 70, 70), 0xFF0000u);
    // The handler refers to locals of this test and would outlive them, so it has to be cleared
    // before they go.
    handler() = nullptr;
}

TEST(Paint, UpdateWindowPaintsAtOnceAndValidateCancels) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    zuvtest::pumpUntilIdle();
    clearLog();
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    // No pump ran in between: UpdateWindow calls the window procedure directly.
    EXPECT_EQ(find(w, WM_PAINT).size(), 1u);
    clearLog();
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(find(w, WM_PAINT).empty());
    // A rectangle that covers the whole update area validates it.
    RECT a{0, 0, 10, 10}, all{0, 0, 1000, 1000};
    InvalidateRect(w, &a, FALSE);
    ValidateRect(w, &all);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    // RedrawWindow with children invalidates them too.
    HWND child = makeChild(w, 1, RECT{0, 0, 20, 20});
    zuvtest::pumpUntilIdle();
    clearLog();
    // RDW_UPDATENOW paints before the call returns, so the two checks below need no pump.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(got(w, WM_PAINT));
    EXPECT_TRUE(got(child, WM_PAINT));
}

TEST(Paint, ImagesAreKeptAndGrowingRepaintsOnlyWhatIsNew) {
    zuvtest::useHeadless();
    registerRecorder("Keeps", 0);
    registerRecorder("Redraws", CS_HREDRAW | CS_VREDRAW);
    HWND top = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND keeps = makeChild(top, 1, RECT{0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, "Keeps");
    HWND redraws = makeChild(top, 2, RECT{150, 0, 250, 100}, WS_CHILD | WS_VISIBLE, "Redraws");
    zuvtest::pumpUntilIdle();
    std::vector<RECT> painted;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT && h == keeps) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            painted.push_back(ps.rcPaint);
            EndPaint(h, &ps);
            return 0;
        }
        return std::nullopt;
    };
    clearLog();
    // Covering and moving windows paints nothing: every window keeps its image.
    SetWindowPos(redraws, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    // Back beside the other child, uncovering it. The zero size is ignored because of SWP_NOSIZE,
    // the nullptr because of SWP_NOZORDER.
    SetWindowPos(redraws, nullptr, 150, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(find(keeps, WM_PAINT).empty());
    EXPECT_TRUE(find(redraws, WM_PAINT).empty());
    // Growing: the new strip only, unless the class asks for all.
    MoveWindow(keeps, 0, 0, 120, 100, TRUE);
    MoveWindow(redraws, 150, 0, 120, 100, TRUE);
    zuvtest::pumpUntilIdle();
    ASSERT_EQ(painted.size(), 1u);
    // The child grew from 100 to 120 wide at the same height, so its update area is the strip
    // between the two.
    EXPECT_EQ(painted[0].left, 100);
    EXPECT_EQ(painted[0].right, 120);
    EXPECT_EQ(find(redraws, WM_PAINT).size(), 1u);
    handler() = nullptr;
}

TEST(Paint, ChildrenAreComposedOverTheirParentAndClippedToIt) {
    zuvtest::useHeadless();
    // Without borders the window and its client area share one corner, so the image can be indexed
    // with client coordinates.
    HWND top = makeTop("T", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND child = makeChild(top, 1, RECT{150, 150, 250, 250});
    HWND hidden = makeChild(top, 2, RECT{0, 0, 50, 50}, WS_CHILD);
    zuvtest::pumpUntilIdle();
    fill(top, RGB(0, 0, 255));
    fill(child, RGB(0, 255, 0));
    fill(hidden, RGB(255, 0, 0));
    const platform::Surface s = zuvtest::image(top);
    ASSERT_EQ(s.width, 200);
    EXPECT_EQ(s.at(10, 10), 0x0000FFu);   // the hidden child does not show
    EXPECT_EQ(s.at(160, 160), 0x00FF00u);
    EXPECT_EQ(s.at(199, 199), 0x00FF00u);  // and the visible one ends at the parent's edge
    // The child begins at column 150, so 149 is the last one that still shows the parent's blue.
    EXPECT_EQ(s.at(149, 160), 0x0000FFu);
    ShowWindow(child, SW_HIDE);
    // The parent's blue comes back without a pump, out of the image it kept.
    EXPECT_EQ(zuvtest::image(top).at(160, 160), 0x0000FFu);
}

TEST(Paint, ClassOwnedDCsKeepTheirStateAndFollowTheWindow) {
    zuvtest::useHeadless();
    registerRecorder("Own", CS_OWNDC);
    HWND top = makeTop("T", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND own = makeChild(top, 1, RECT{0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, "Own");
    HDC a = GetDC(own);
    HDC b = GetDC(own);
    EXPECT_EQ(a, b);
    EXPECT_EQ(WindowFromDC(a), own);
    SetTextColor(a, RGB(1, 2, 3));
    // Releasing a class-owned DC resets nothing, so the text colour must still be there after the
    // next GetDC.
    ReleaseDC(own, a);
    MoveWindow(own, 10, 10, 150, 150, TRUE);
    HDC c = GetDC(own);
    EXPECT_EQ(c, a);
    EXPECT_EQ(GetTextColor(c), RGB(1, 2, 3));
    // It draws over the whole new size.
    RECT r{140, 140, 150, 150};
    // This square lies wholly outside the old 50 by 50 area, so the black arrives only if the DC's
    // clipping grew with the window.
    FillRect(c, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(own, c);
    EXPECT_EQ(pixelAt(own, 145, 145), 0x000000u);
    DestroyWindow(own);
    // The DC went with its window, so there is nothing left to release.
    EXPECT_EQ(ReleaseDC(own, c), 0);
}
