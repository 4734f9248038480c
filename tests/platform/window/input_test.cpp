// Input: mouse routing, capture, double clicks, keys and key state, focus
// and activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

POINT clientPoint(LPARAM l) { return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

}  // namespace

TEST(Input, ClicksGoToTheDeepestEnabledVisibleChild) {
    zuvtest::useHeadless();
    HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND panel = makeChild(top, 1, RECT{10, 10, 210, 110});
    HWND button = makeChild(panel, 2, RECT{20, 20, 70, 50});
    HWND hidden = makeChild(panel, 3, RECT{100, 20, 150, 50}, WS_CHILD);
    HWND disabled = makeChild(panel, 4, RECT{160, 20, 190, 50}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    zuvtest::pumpUntilIdle();
    clearLog();
    zuvtest::click(panel, 30, 30);  // over the button
    auto downs = find(nullptr, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, button);
    EXPECT_EQ(clientPoint(downs[0].lParam).x, 10);
    EXPECT_EQ(clientPoint(downs[0].lParam).y, 10);
    EXPECT_TRUE(downs[0].wParam & MK_LBUTTON);
    auto ups = find(nullptr, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_FALSE(ups[0].wParam & MK_LBUTTON);

    // Hidden and disabled children take nothing: their parent gets the click.
    for (HWND skipped : {hidden, disabled}) {
        clearLog();
        RECT r;
        GetWindowRect(skipped, &r);
        POINT p{r.left + 5, r.top + 5};
        ScreenToClient(panel, &p);
        zuvtest::click(panel, p.x, p.y);
        downs = find(nullptr, WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, panel);
    }
    (void)top;
}

TEST(Input, TransparentHitTestPassesTheClickOnToWhatIsBelow) {
    zuvtest::useHeadless();
    HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND below = makeChild(top, 1, RECT{10, 10, 110, 110});
    HWND label = makeChild(top, 2, RECT{10, 10, 110, 110});
    SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == label && m == WM_NCHITTEST) return HTTRANSPARENT;
        return std::nullopt;
    };
    zuvtest::pumpUntilIdle();
    clearLog();
    zuvtest::click(top, 50, 50);
    auto downs = find(nullptr, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, below);
    handler() = nullptr;
}

TEST(Input, CaptureKeepsTheMouseEvenOutsideTheWindow) {
    zuvtest::useHeadless();
    HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND canvas = makeChild(top, 1, RECT{10, 10, 110, 110});
    HWND other = makeChild(top, 2, RECT{200, 10, 300, 110});
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == canvas && m == WM_LBUTTONDOWN) SetCapture(h);
        if (h == canvas && m == WM_LBUTTONUP) ReleaseCapture();
        return std::nullopt;
    };
    zuvtest::pumpUntilIdle();
    clearLog();
    // Press in the canvas and move over the other child before the program
    // reads either: the move is routed when read, after the press took the
    // capture. Then out of the frame, and release there.
    zuvtest::injectButton(canvas, 50, 50, zuvtest::kLeft, true);
    zuvtest::injectMove(other, 50, 50);
    zuvtest::pumpUntilIdle();
    zuvtest::moveTo(canvas, 500, -40);
    zuvtest::release(canvas, 500, -40);
    EXPECT_FALSE(got(other, WM_MOUSEMOVE));
    const auto moves = find(canvas, WM_MOUSEMOVE);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(clientPoint(moves[0].lParam).x, 240);  // over `other`, in canvas coordinates
    EXPECT_EQ(clientPoint(moves.back().lParam).x, 500);
    EXPECT_EQ(clientPoint(moves.back().lParam).y, -40);
    EXPECT_TRUE(moves.back().wParam & MK_LBUTTON);
    const auto ups = find(canvas, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(clientPoint(ups[0].lParam).y, -40);
    EXPECT_TRUE(got(canvas, WM_CAPTURECHANGED));
    EXPECT_EQ(GetCapture(), nullptr);
    // Without the capture, the other child gets its own moves again.
    zuvtest::moveTo(other, 20, 20);
    EXPECT_TRUE(got(other, WM_MOUSEMOVE));
    handler() = nullptr;
}

TEST(Input, DoubleClicksNeedTheClassStyleTimeAndPlace) {
    zuvtest::useHeadless();
    HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND dbl = makeChild(top, 1, RECT{0, 0, 100, 100});
    registerRecorder("NoDouble", 0);
    HWND plain = makeChild(top, 2, RECT{150, 0, 250, 100}, WS_CHILD | WS_VISIBLE, "NoDouble");
    zuvtest::pumpUntilIdle();
    clearLog();
    zuvtest::doubleClick(dbl, 10, 10);
    EXPECT_EQ(find(dbl, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(find(dbl, WM_LBUTTONDBLCLK).size(), 1u);
    zuvtest::doubleClick(plain, 10, 10);
    EXPECT_EQ(find(plain, WM_LBUTTONDOWN).size(), 2u);
    EXPECT_TRUE(find(plain, WM_LBUTTONDBLCLK).empty());
    // Too far apart: two single clicks.
    clearLog();
    zuvtest::click(dbl, 10, 10);
    zuvtest::click(dbl, 30, 10);
    EXPECT_EQ(find(dbl, WM_LBUTTONDOWN).size(), 2u);
    EXPECT_TRUE(find(dbl, WM_LBUTTONDBLCLK).empty());
    // A third quick click starts a new pair rather than another double click.
    clearLog();
    zuvtest::doubleClick(dbl, 60, 60);
    zuvtest::click(dbl, 60, 60);
    EXPECT_EQ(find(dbl, WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(find(dbl, WM_LBUTTONDOWN).size(), 2u);
}

TEST(Input, ModifierStateTravelsWithTheMessage) {
    zuvtest::useHeadless();
    HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    SHORT shiftAtClick = 0, asyncAtClick = 0;
    handler() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN) {
            shiftAtClick = GetKeyState(VK_SHIFT);
            asyncAtClick = GetAsyncKeyState(VK_SHIFT);
        }
        return std::nullopt;
    };
    zuvtest::pumpUntilIdle();
    clearLog();
    // The whole shift-click is queued before the program reads any of it.
    zuvtest::click(top, 20, 20, zuvtest::kLeft, zuvtest::kShift | zuvtest::kCtrl);
    const auto downs = find(top, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_TRUE(downs[0].wParam & MK_SHIFT);
    EXPECT_TRUE(downs[0].wParam & MK_CONTROL);
    EXPECT_TRUE(shiftAtClick & 0x8000);    // as it was at the click
    EXPECT_FALSE(asyncAtClick & 0x8000);   // as it is now: released
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    handler() = nullptr;
}

TEST(Input, KeyStatePollingAndCapsLockToggle) {
    zuvtest::useHeadless();
    makeTop();
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(GetAsyncKeyState(VK_ESCAPE) & 0x8000);
    platform::wmInputKey(VK_ESCAPE, true);
    // Live at once, for polling loops; the message state follows when read.
    EXPECT_TRUE(GetAsyncKeyState(VK_ESCAPE) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_ESCAPE) & 0x8000);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(GetKeyState(VK_ESCAPE) & 0x8000);
    zuvtest::keyUp(VK_ESCAPE);
    EXPECT_FALSE(GetKeyState(VK_ESCAPE) & 0x8000);

    EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 1);
    zuvtest::key(VK_CAPITAL);
    EXPECT_TRUE(GetKeyState(VK_CAPITAL) & 1);
    EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 0x8000);
    zuvtest::key(VK_CAPITAL);
    EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 1);

    platform::wmInputMouseButton(zuvtest::findWindow("Recorder", nullptr), 50, 50, platform::kButtonRight, true);
    EXPECT_TRUE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    platform::wmInputMouseButton(zuvtest::findWindow("Recorder", nullptr), 50, 50, platform::kButtonRight, false);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    // Left and right keys count as the key.
    zuvtest::keyDown(VK_LSHIFT);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    zuvtest::keyUp(VK_LSHIFT);
}

TEST(Input, KeysReachTheFocusAndTranslateIntoCharacters) {
    zuvtest::useHeadless();
    HWND top = makeTop();
    HWND edit = makeChild(top, 1, RECT{0, 0, 100, 20});
    SetFocus(edit);
    zuvtest::pumpUntilIdle();
    clearLog();
    zuvtest::type("aB1!\n");
    std::string chars;
    for (const Msg& m : find(edit, WM_CHAR)) chars.push_back(static_cast<char>(m.wParam));
    EXPECT_EQ(chars, "aB1!\r");
    EXPECT_FALSE(find(edit, WM_KEYDOWN).empty());
    EXPECT_TRUE(find(top, WM_CHAR).empty());
    // Arrows type nothing; Ctrl+C types 3; Alt+F is a system key and character.
    clearLog();
    zuvtest::key(VK_LEFT);
    zuvtest::key('C', zuvtest::kCtrl);
    EXPECT_EQ(find(edit, WM_CHAR).size(), 1u);
    EXPECT_EQ(find(edit, WM_CHAR)[0].wParam, 3u);
    clearLog();
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_SYSCHAR || m == WM_SYSCOMMAND) return 0;  // no menu for this test
        return std::nullopt;
    };
    zuvtest::key('F', zuvtest::kAlt);
    EXPECT_FALSE(find(edit, WM_SYSKEYDOWN).empty());
    ASSERT_EQ(find(edit, WM_SYSCHAR).size(), 1u);
    EXPECT_EQ(find(edit, WM_SYSCHAR)[0].wParam, static_cast<WPARAM>('f'));
    EXPECT_TRUE(find(edit, WM_SYSCHAR)[0].lParam & (1 << 29));
    handler() = nullptr;
}

TEST(Input, FocusAndActivationMessages) {
    zuvtest::useHeadless();
    HWND a = makeTop("A");
    HWND b = makeTop("B");
    HWND editA = makeChild(a, 1, RECT{0, 0, 10, 10});
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), b);  // shown last
    clearLog();
    EXPECT_EQ(SetFocus(editA), b);
    // Focus on a window of A activates A first: B deactivates, A activates, then the focus moves.
    const int ncB = indexOf(b, WM_NCACTIVATE), actB = indexOf(b, WM_ACTIVATE);
    const int ncA = indexOf(a, WM_NCACTIVATE), actA = indexOf(a, WM_ACTIVATE);
    const int killB = indexOf(b, WM_KILLFOCUS), setEdit = indexOf(editA, WM_SETFOCUS);
    EXPECT_LT(ncB, actB);
    EXPECT_LT(actB, ncA);
    EXPECT_LT(ncA, actA);
    EXPECT_LT(actA, setEdit);
    EXPECT_GE(killB, 0);
    EXPECT_EQ(LOWORD(find(b, WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(find(b, WM_ACTIVATE)[0].lParam), a);
    EXPECT_EQ(LOWORD(find(a, WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    EXPECT_EQ(GetFocus(), editA);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    // The application became active once, with its first window.
    EXPECT_TRUE(find(nullptr, WM_ACTIVATEAPP).empty());

    // A click in B activates it and says it was a click.
    clearLog();
    zuvtest::click(b, 5, 5);
    ASSERT_FALSE(find(b, WM_ACTIVATE).empty());
    EXPECT_EQ(LOWORD(find(b, WM_ACTIVATE)[0].wParam), WA_CLICKACTIVE);
    EXPECT_TRUE(got(b, WM_MOUSEACTIVATE));
    EXPECT_TRUE(got(editA, WM_KILLFOCUS));
    EXPECT_EQ(GetFocus(), b);

    // Destroying the active window hands activation on; the last one leaves the application.
    clearLog();
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(Input, ApplicationActivationComesWithTheFirstActiveWindow) {
    zuvtest::useHeadless();
    clearLog();
    HWND a = makeTop("A", WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(find(nullptr, WM_ACTIVATEAPP).empty());
    ShowWindow(a, SW_SHOW);
    const auto app = find(a, WM_ACTIVATEAPP);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_LT(indexOf(a, WM_ACTIVATEAPP), indexOf(a, WM_ACTIVATE));
    // The desktop took the focus away, then gave it back.
    clearLog();
    platform::wmInputActivate(a, false);
    zuvtest::pumpUntilIdle();
    ASSERT_EQ(find(a, WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(find(a, WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    platform::wmInputActivate(a, true);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), a);
    // Focus moving between two of the program's windows does not leave it.
    HWND b = makeTop("B");
    zuvtest::pumpUntilIdle();
    clearLog();
    platform::wmInputActivate(b, false);
    platform::wmInputActivate(a, true);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(find(nullptr, WM_ACTIVATEAPP).empty());
    // The desktop moved a window: the program hears of it.
    clearLog();
    platform::wmInputPlaced(a, RECT{10, 20, 310, 220});
    zuvtest::pumpUntilIdle();
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 220);
    EXPECT_TRUE(got(a, WM_MOVE));
    platform::wmInputMinimized(a, true);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(IsIconic(a));
    platform::wmInputMinimized(a, false);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(IsIconic(a));
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 10);
}

TEST(Input, AWindowOnItsWayOutCannotTakeActivationBack) {
    zuvtest::useHeadless();
    HWND owner = makeTop("Owner");
    HWND popup = CreateWindowExA(0, "Recorder", "Popup", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, owner, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    SetActiveWindow(popup);
    ASSERT_EQ(GetActiveWindow(), popup);
    // The owner, given activation back, passes the focus on to the popup it
    // remembers, as a frame does to its current dialog.
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (h == owner && m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE && IsWindow(popup)) SetFocus(popup);
        return std::nullopt;
    };
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    handler() = nullptr;
    clearLog();
    DestroyWindow(owner);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // The program left, and comes back with its next window.
    EXPECT_FALSE(find(owner, WM_ACTIVATEAPP).empty());
    clearLog();
    HWND next = makeTop("Next");
    ASSERT_EQ(find(next, WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(find(next, WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(TRUE));
}

TEST(Input, DisabledWindowsRefuseClicksWithABeep) {
    zuvtest::useHeadless();
    HWND a = makeTop("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200});
    zuvtest::pumpUntilIdle();
    EnableWindow(a, FALSE);
    const int bells = platform::headlessBackend()->bells();
    clearLog();
    zuvtest::click(a, 20, 20);
    EXPECT_TRUE(find(a, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(platform::headlessBackend()->bells(), bells + 1);
    EXPECT_TRUE(EnableWindow(a, TRUE));  // it was disabled
    zuvtest::click(a, 20, 20);
    EXPECT_EQ(find(a, WM_LBUTTONDOWN).size(), 1u);
}

// Long work polls the keyboard between steps: a tap whose press and release
// both come between two polls still counts, once; a press the program read
// as a message does not count again.
TEST(Input, AKeyTappedBetweenTwoPollsIsTakenOnce) {
    zuvtest::useHeadless();
    makeTop();
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(platformTakeKeyPress(VK_ESCAPE));

    platform::wmInputKey(VK_ESCAPE, true);
    platform::wmInputKey(VK_ESCAPE, false);
    EXPECT_FALSE(GetAsyncKeyState(VK_ESCAPE) & 0x8000);  // up again already
    EXPECT_TRUE(platformTakeKeyPress(VK_ESCAPE));
    EXPECT_FALSE(platformTakeKeyPress(VK_ESCAPE));
    // The press is spent: it reaches no window afterwards.
    clearLog();
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(find(nullptr, WM_KEYDOWN).empty());
    EXPECT_EQ(find(nullptr, WM_KEYUP).size(), 1u);
    EXPECT_FALSE(GetKeyState(VK_ESCAPE) & 0x8000);

    // Read as a message (a dialog's Escape), the press is not taken later.
    zuvtest::key(VK_ESCAPE);
    EXPECT_FALSE(platformTakeKeyPress(VK_ESCAPE));

    // A key held down counts at every poll.
    platform::wmInputKey(VK_ESCAPE, true);
    EXPECT_TRUE(platformTakeKeyPress(VK_ESCAPE));
    EXPECT_TRUE(platformTakeKeyPress(VK_ESCAPE));
    platform::wmInputKey(VK_ESCAPE, false);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(platformTakeKeyPress(VK_ESCAPE));
}

// A window held off by a box it owns (disabled while the box is up): a click
// on it beeps and brings the box back to the front, above every window.
TEST(Input, AClickOnAWindowHeldByItsBoxRaisesTheBox) {
    zuvtest::useHeadless();
    HWND owner = makeTop("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND box = CreateWindowExA(0, "Recorder", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100, owner,
                               nullptr, nullptr, nullptr);
    HWND other = makeTop("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{500, 0, 800, 300});
    zuvtest::pumpUntilIdle();
    EnableWindow(owner, FALSE);
    SetActiveWindow(other);
    zuvtest::pumpUntilIdle();
    const int bells = platform::headlessBackend()->bells();
    zuvtest::click(owner, 20, 20);  // beside the box
    EXPECT_EQ(platform::headlessBackend()->bells(), bells + 1);
    EXPECT_EQ(GetActiveWindow(), box);
    const std::vector<HWND> order = platform::wmTopLevelWindows();
    const auto at = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    EXPECT_LT(at(box), at(other));
    EXPECT_LT(at(box), at(owner));

    // A box given to another owner stands above it.
    EnableWindow(owner, TRUE);
    SetActiveWindow(other);
    SetWindowLongPtrA(box, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(other));
    EXPECT_EQ(GetWindow(box, GW_OWNER), other);
    BringWindowToTop(other);
    const std::vector<HWND> later = platform::wmTopLevelWindows();
    EXPECT_LT(std::find(later.begin(), later.end(), box) - later.begin(),
              std::find(later.begin(), later.end(), other) - later.begin());
    DestroyWindow(other);
    DestroyWindow(owner);
}
