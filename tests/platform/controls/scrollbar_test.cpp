// Scroll bars: the values, and the codes a press on each part sends.
#include "fixture.h"

namespace {

using namespace ctltest;

// Drives scroll bars with clicks, keys and drags and checks the WM_HSCROLL and WM_VSCROLL messages
// their parent gets. The fixture's notes() list holds what was sent, and the helpers here pick out
// the scroll messages in the order they came. A bar reports a request and the parent hook sets the
// new position, so the positions checked after a click depend on both. The hook and the notes are
// shared between tests: each test has to set its own hook, clear old notes before acting, and
// remove the hook at the end.
std::vector<Note> scrollNotes() {
    std::vector<Note> out;
    for (const Note& n : notes())
        if (n.msg == WM_HSCROLL || n.msg == WM_VSCROLL) out.push_back(n);
    return out;
}

std::vector<WORD> scrollCodes() {
    std::vector<WORD> out;
    for (const Note& n : scrollNotes()) out.push_back(n.code);
    return out;
}

// Counts afresh from the notes on each call, so an idle step can poll it while a press is still
// going on.
int countScroll(WORD code) {
    int k = 0;
    for (WORD c : scrollCodes()) k += c == code;
    return k;
}

// Gives each test a parent with one horizontal and one vertical bar, both starting at position 0,
// and a hook that moves them.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUp();
        parent = makeParent();
        // A horizontal bar 200 long, 17 thick; a vertical one beside it.
        hbar = makeControl(parent, "ScrollBar", "", SBS_HORZ, 10, 10, 200, 17, 70);
        vbar = makeControl(parent, "ScrollBar", "", SBS_VERT, 230, 10, 17, 200, 71);
        SetScrollRange(hbar, SB_CTL, 0, 100, TRUE);
        SetScrollRange(vbar, SB_CTL, 0, 10001, TRUE);
        // The owner moves the bar in answer, as owners do.
        parentHook() = [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
            // The long parameter holds the handle of a scroll bar control and is null for a
            // window's own bar, which this hook leaves alone.
            if ((m == WM_HSCROLL || m == WM_VSCROLL) && l) {
                HWND bar = reinterpret_cast<HWND>(l);
                const int pos = GetScrollPos(bar, SB_CTL);
                switch (LOWORD(w)) {
                case SB_LINEDOWN: SetScrollPos(bar, SB_CTL, pos + 1, TRUE); break;
                case SB_LINEUP: SetScrollPos(bar, SB_CTL, pos - 1, TRUE); break;
                case SB_PAGEDOWN: SetScrollPos(bar, SB_CTL, pos + 10, TRUE); break;
                case SB_PAGEUP: SetScrollPos(bar, SB_CTL, pos - 10, TRUE); break;
                // The position is the signed high word, so only values up to 32767 can travel this
                // way; the vertical bar's 10001 fits. SB_THUMBTRACK falls to the default, so
                // during a drag the position stays put until the release.
                case SB_THUMBPOSITION: SetScrollPos(bar, SB_CTL, static_cast<SHORT>(HIWORD(w)), TRUE); break;
                default: break;
                }
            }
            return std::nullopt;
        };
        // Drops whatever was noted during the set-up, so that a test sees just its own messages.
        notes().clear();
    }
    void TearDown() override {
        // The hook outlives the fixture object, so it is removed before the window goes and cannot
        // act in a later test.
        parentHook() = nullptr;
        DestroyWindow(parent);
    }
    HWND parent = nullptr, hbar = nullptr, vbar = nullptr;
};

TEST_F(ScrollTest, ValuesFollowTheRules) {
    EXPECT_EQ(GetScrollPos(hbar, SB_CTL), 0);
    EXPECT_EQ(SetScrollPos(hbar, SB_CTL, 40, TRUE), 0);  // the previous position
    // The return value is the old position, 40, even though the 500 asked for is cut to 100.
    EXPECT_EQ(SetScrollPos(hbar, SB_CTL, 500, TRUE), 40);
    EXPECT_EQ(GetScrollPos(hbar, SB_CTL), 100);  // kept in the range
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(hbar, SB_CTL, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    SCROLLINFO si;
    si.fMask = SIF_PAGE | SIF_POS;
    si.nPage = 20;
    si.nPos = 100;
    EXPECT_EQ(SetScrollInfo(hbar, SB_CTL, &si, TRUE), 81);  // 100 - (20 - 1)
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(hbar, SB_CTL, &got));
    EXPECT_EQ(got.nPage, 20u);
    EXPECT_EQ(got.nPos, 81);
    EXPECT_EQ(SendMessageA(hbar, SBM_GETPOS, 0, 0), 81);
    SendMessageA(hbar, SBM_SETPOS, 5, TRUE);
    EXPECT_EQ(GetScrollPos(hbar, SB_CTL), 5);
    // The position was 5, below the new minimum, and is pulled up to 10.
    SendMessageA(hbar, SBM_SETRANGE, 10, 20);
    EXPECT_EQ(GetScrollPos(hbar, SB_CTL), 10);
    // Not a scroll bar, or no such bar: refused.
    EXPECT_EQ(GetScrollPos(parent, SB_CTL), 0);
    EXPECT_FALSE(GetScrollInfo(parent, SB_CTL, &got));
    EXPECT_EQ(SetScrollPos(nullptr, SB_VERT, 3, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(hbar, SB_CTL, nullptr, TRUE), 0);
    // 7 is none of the SB_ bar codes.
    EXPECT_EQ(GetScrollPos(hbar, 7), 0);
}

TEST_F(ScrollTest, ArrowsPagesAndKeys) {
    SetScrollPos(hbar, SB_CTL, 50, TRUE);
    // The cases run in order and each starts where the last one ended: 50, 49, 50, 40, 50. On the
    // bar of 200 pixels, 5 and 195 hit the arrows at the ends, while 25 and 175 hit the shaft on
    // either side of the thumb near the middle.
    struct Case {
        int x;
        WORD code;
        int wantPos;
    } cases[] = {
        {5, SB_LINEUP, 49}, {195, SB_LINEDOWN, 50}, {25, SB_PAGEUP, 40}, {175, SB_PAGEDOWN, 50},
    };
    for (const auto& c : cases) {
        notes().clear();
        zuvtest::click(hbar, c.x, 8);
        EXPECT_EQ(scrollCodes(), (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.x;
        EXPECT_EQ(GetScrollPos(hbar, SB_CTL), c.wantPos);
        for (const Note& n : scrollNotes()) {
            EXPECT_EQ(n.msg, static_cast<UINT>(WM_HSCROLL));
            EXPECT_EQ(n.from, hbar);  // the bar's own handle comes along
        }
    }
    notes().clear();
    zuvtest::click(vbar, 8, 195);
    EXPECT_EQ(scrollNotes().front().msg, static_cast<UINT>(WM_VSCROLL));
    // Keys, with the focus on the bar.
    SetFocus(hbar);
    // Only the codes are compared here. The hook does nothing on SB_TOP and SB_BOTTOM, so Home and
    // End do not move this bar.
    struct Key {
        UINT vk;
        WORD code;
    } keys[] = {{VK_RIGHT, SB_LINEDOWN}, {VK_LEFT, SB_LINEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP}, {VK_END, SB_BOTTOM}};
    for (const auto& k : keys) {
        notes().clear();
        zuvtest::key(k.vk);
        EXPECT_EQ(scrollCodes(), (std::vector<WORD>{k.code, SB_ENDSCROLL}));
    }
    // A disabled bar takes no press.
    EnableWindow(hbar, FALSE);
    notes().clear();
    // The same spot sent SB_LINEUP while the bar was enabled.
    zuvtest::click(hbar, 5, 8);
    EXPECT_TRUE(scrollNotes().empty());
}

TEST_F(ScrollTest, HeldArrowRepeatsUntilReleased) {
    // The script has to exist before the press, because its step lets the button go while the
    // press is still being handled. Returning false makes the step run again later.
    zuvtest::IdleScript script({[&] {
        // Let the repeat timer run until a few lines have gone by.
        if (countScroll(SB_LINEDOWN) < 4) return false;
        zuvtest::injectButton(hbar, 195, 8, zuvtest::kLeft, false);
        return true;
    }});
    zuvtest::press(hbar, 195, 8);
    EXPECT_TRUE(script.finished());
    EXPECT_GE(countScroll(SB_LINEDOWN), 4);
    EXPECT_EQ(scrollCodes().back(), SB_ENDSCROLL);
    // However many lines the repeat sends, the end is reported once, on release.
    EXPECT_EQ(countScroll(SB_ENDSCROLL), 1);
}

TEST_F(ScrollTest, ThumbTracksAndLandsWhereItIsLetGo) {
    // Thumb of the vertical bar (range 0..10001) at the top; drag it down
    // half way.
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = 0;
    // With SIF_POS alone the range set in SetUp stays as it was.
    SetScrollInfo(vbar, SB_CTL, &si, TRUE);
    std::vector<int> tracked;
    zuvtest::IdleScript script({[&] {
                                    // Two separate moves, so that at least two SB_THUMBTRACK codes
                                    // can be expected below.
                                    zuvtest::injectMove(vbar, 8, 60);
                                    return true;
                                },
                                [&] {
                                    zuvtest::injectMove(vbar, 8, 108);
                                    return true;
                                },
                                [&] {
                                    // While tracking, the bar reports the place.
                                    SCROLLINFO t;
                                    // The tracked place is asked for by itself, since the hook has
                                    // not set the position yet at this point.
                                    t.fMask = SIF_TRACKPOS;
                                    GetScrollInfo(vbar, SB_CTL, &t);
                                    tracked.push_back(t.nTrackPos);
                                    // Released exactly where the last move ended, so the landing
                                    // position must equal the one just tracked.
                                    zuvtest::injectButton(vbar, 8, 108, zuvtest::kLeft, false);
                                    return true;
                                }});
    // Takes hold of the thumb just below the top arrow. From 25 to 108 it travels 83 pixels, about
    // half of its way, which is why the result is checked against a band around 5000.
    zuvtest::press(vbar, 8, 25);
    const auto codes = scrollCodes();
    // Stops the test here if there are too few codes, as the next line indexes the last but one.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_GE(countScroll(SB_THUMBTRACK), 2);
    const int landed = GetScrollPos(vbar, SB_CTL);
    EXPECT_GT(landed, 4000);
    EXPECT_LT(landed, 6000);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0], landed);
    // The position rides in the high word of the thumb codes.
    for (const Note& n : scrollNotes()) {
        if (n.code == SB_THUMBPOSITION) {
            EXPECT_EQ(n.pos, landed);
        }
    }
}

TEST(FrameScrollBar, WindowBarsComeAndGoAndReportWithoutAHandle) {
    setUp();
    HWND w = makeParent();
    // Returning 0 ends the message here, while nullopt leaves it to be handled as usual.
    parentHook() = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        // What the window manager does with a press on a frame's bar.
        if (m == WM_NCLBUTTONDOWN && platform::ctlTrackFrameScrollBar(h, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}))
            return 0;
        if (m == WM_NCPAINT) {
            DefWindowProcA(h, m, wp, lp);
            return 0;
        }
        return std::nullopt;
    };
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    // The range 0 to 99 has 100 values against a page of 10, so there is something to scroll.
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);  // something to scroll: the bar shows
    RECT wr{}, cr{};
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT co{0, 0};
    ClientToScreen(w, &co);
    notes().clear();
    // The bar lies outside the client area, so the point is 8 pixels beyond its right edge and 4
    // above its bottom, in screen coordinates.
    zuvtest::clickScreen(POINT{co.x + cr.right + 8, co.y + cr.bottom - 4});  // the down arrow
    ASSERT_FALSE(notes().empty());
    EXPECT_EQ(notes().front().msg, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(notes().front().code, SB_LINEDOWN);
    EXPECT_EQ(notes().front().from, nullptr);
    // The page of 10 is kept from the earlier call; 0 to 5 is only 6 values, so all of it fits.
    si.fMask = SIF_RANGE;
    si.nMax = 5;  // fits the page: the bar goes
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;  // unless asked to stay
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(ShowScrollBar(w, SB_BOTH, FALSE));
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    // This test has no fixture to tidy up after it, so it removes the hook itself.
    parentHook() = nullptr;
    DestroyWindow(w);
}

}  // namespace
