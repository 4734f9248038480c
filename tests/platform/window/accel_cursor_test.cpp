// Accelerators, cursors and icons, beeps, and the headless backend's limits.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

// The loop of a program with an accelerator table.
void pumpWithAccelerators(HWND frame, HACCEL table) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // The table sees each message before TranslateMessage does. A key it takes skips the rest
        // of the loop body, so no WM_CHAR is made from it.
        if (TranslateAcceleratorA(frame, table, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Queues a full key press, going down and up. Of the modifiers in mods it acts on kCtrl alone,
// which goes down before the key and comes up after it. For Shift or Alt the caller holds the key
// down around the call with wmInputKey, as TablesFromArrays does.
void press(UINT vk, unsigned mods = 0) {
    if (mods & zuvtest::kCtrl) platform::wmInputKey(VK_CONTROL, true);
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
    if (mods & zuvtest::kCtrl) platform::wmInputKey(VK_CONTROL, false);
}

}  // namespace

TEST(Accelerator, KeysBecomeCommandsMarkedAsAccelerators) {
    zuvtest::useHeadless();
    HWND frame = makeTop("Frame");
    SetMenu(frame, LoadMenuA(nullptr, "MainMenu0"));
    HACCEL table = LoadAcceleratorsA(nullptr, "StandardHelpAccelerator");
    ASSERT_TRUE(table);
    SetFocus(frame);
    // Setting the menu and the focus sends messages of its own. They are drained and the log
    // cleared, so that what is checked below comes from the key presses.
    zuvtest::pumpUntilIdle();
    clearLog();
    press(VK_F1);
    press('O', zuvtest::kCtrl);
    press('O');  // no Ctrl: just a key
    press('D', zuvtest::kCtrl);  // the character Ctrl+D
    pumpWithAccelerators(frame, table);
    // The high word 1 marks a command as coming from an accelerator; one picked from a menu
    // carries 0 there. Four presses give three commands, since the plain O matches no entry.
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{MAKEWPARAM(20021, 1), MAKEWPARAM(102, 1), MAKEWPARAM(300, 1)}));
    // A command on the menu is brought up to date first, and a greyed one is not sent.
    EXPECT_TRUE(got(frame, WM_INITMENU));
    EXPECT_TRUE(got(frame, WM_INITMENUPOPUP));
    clearLog();
    press('P');  // "p" stands for Print, which is greyed
    pumpWithAccelerators(frame, table);
    // TranslateAcceleratorA reports a match even when the menu item is greyed, so the loop skips
    // TranslateMessage: neither a command nor a character arrives.
    EXPECT_TRUE(commands(frame).empty());
    EXPECT_TRUE(find(frame, WM_CHAR).empty());  // the key was taken all the same
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The first call ended the handle, so a second one fails. The hand-made F1 message below
    // matched an entry earlier in the test; it now gives 0 because the table is gone.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = VK_F1;
    EXPECT_EQ(TranslateAcceleratorA(frame, table, &m), 0);
}

TEST(Accelerator, TablesFromArrays) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    SetFocus(w);
    // With FVIRTKEY the key field is a virtual key code, and the FSHIFT and FALT flags have to
    // agree with the keys held down.
    ACCEL entries[2];
    entries[0].fVirt = FVIRTKEY | FSHIFT;
    entries[0].key = VK_F5;
    entries[0].cmd = 7;
    entries[1].fVirt = FVIRTKEY | FALT;
    entries[1].key = 'Q';
    entries[1].cmd = 8;
    HACCEL t = CreateAcceleratorTableA(entries, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
    zuvtest::pumpUntilIdle();
    clearLog();
    // If the missing Shift were overlooked, command 7 would turn up twice in the list below.
    press(VK_F5);  // Shift missing
    platform::wmInputKey(VK_SHIFT, true);
    press(VK_F5);
    platform::wmInputKey(VK_SHIFT, false);
    platform::wmInputKey(VK_MENU, true);
    press('Q');
    platform::wmInputKey(VK_MENU, false);
    // Alt going up can make the default procedure open the menu through WM_SYSCOMMAND; answering 0
    // stops that. The keys are still queued here, so setting the handler just before the pump is
    // early enough.
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_SYSCHAR || m == WM_SYSCOMMAND) return 0;
        return std::nullopt;
    };
    pumpWithAccelerators(w, t);
    EXPECT_EQ(commands(w), (std::vector<WPARAM>{MAKEWPARAM(7, 1), MAKEWPARAM(8, 1)}));
    handler() = nullptr;
}

TEST(Cursor, TheWindowUnderThePointerChoosesTheCursor) {
    zuvtest::useHeadless();
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_TRUE(cross);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_CROSS), cross);  // shared
    // No cursor has the number 1, although LoadIconA finds an icon under that number in the
    // resource test below.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    WNDCLASSA wc;
    wc.lpfnWndProc = recordProc;
    wc.hCursor = cross;
    wc.lpszClassName = "Crossed";
    RegisterClassA(&wc);
    HWND top = makeTop("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND canvas = makeChild(top, 1, RECT{0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, "Crossed");
    // The canvas leaves WM_SETCURSOR to default handling, which takes the cursor of its class. The
    // backend keeps the cursor by top-level window, so it is asked about top though the pointer is
    // over the child.
    zuvtest::moveTo(canvas, 10, 10);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(platform::headlessBackend()->cursorOf(top), cross);
    const auto sc = find(canvas, WM_SETCURSOR);
    ASSERT_FALSE(sc.empty());
    // The low word of lParam is the hit test result and the high word is the mouse message that
    // led to the question.
    EXPECT_EQ(LOWORD(sc.back().lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(sc.back().lParam), WM_MOUSEMOVE);
    // Over the sizing border: the sizing cursor; a program may answer itself.
    RECT r;
    GetWindowRect(top, &r);
    // The sizing frame is 4 pixels wide, so with the right edge at 400 it covers 396 to 399 and x
    // = 398 lies on it. 100 pixels down is clear of the corners, which have other cursors.
    zuvtest::moveToScreen(POINT{r.right - 2, r.top + 100});
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_SETCURSOR && h == canvas) {
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            return TRUE;
        }
        return std::nullopt;
    };
    zuvtest::moveTo(canvas, 20, 20);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    // FreshWindows destroys the windows after the test body has ended, and their messages would
    // still reach this handler. It holds canvas by reference, so it has to go first.
    handler() = nullptr;
    // SetCursor returns the cursor it replaces, here the one the handler chose.
    EXPECT_EQ(SetCursor(arrow), LoadCursorA(nullptr, IDC_WAIT));
    // ShowCursor returns the new display count. From 0 it drops to -1 and the backend shows no
    // cursor; back at 0 the arrow returns without being set again.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(platform::headlessBackend()->cursorOf(top), nullptr);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(platform::headlessBackend()->cursorOf(top), arrow);
    POINT p;
    GetCursorPos(&p);
    SetCursorPos(p.x + 1, p.y + 1);
    POINT q;
    GetCursorPos(&q);
    EXPECT_EQ(q.x, p.x + 1);
}

TEST(Cursor, CursorsAndIconsFromResources) {
    HCURSOR zoom = LoadCursorA(GetModuleHandleA(nullptr), "ZOOMIN");
    ASSERT_TRUE(zoom);
    // Names are matched without regard to case, and a second load gives the same handle.
    EXPECT_EQ(LoadCursorA(nullptr, "zoomin"), zoom);
    platform::CursorImage info;
    ASSERT_TRUE(platform::wmCursorImage(zoom, info));
    // A cursor from the resources has systemId 0 and brings its own hot spot and picture. A system
    // cursor is known by its number, as IDC_IBEAM is below.
    EXPECT_EQ(info.systemId, 0);
    EXPECT_EQ(info.hotX, 3);
    EXPECT_EQ(info.hotY, 4);
    // A PNG file opens with an eight byte signature whose second byte is 'P'. The size is asserted
    // first so that indexing stays inside the data.
    ASSERT_GT(info.pngSize, 8u);
    EXPECT_EQ(info.png[1], 'P');
    EXPECT_EQ(LoadCursorA(nullptr, "NOCURSOR"), nullptr);
    ASSERT_TRUE(platform::wmCursorImage(LoadCursorA(nullptr, IDC_IBEAM), info));
    EXPECT_EQ(info.systemId, 32513);
    EXPECT_FALSE(platform::wmCursorImage(nullptr, info));

    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(platform::wmCursorImage(icon, info));
    EXPECT_GT(info.pngSize, 8u);
    EXPECT_TRUE(LoadIconA(nullptr, IDI_APPLICATION));
}

TEST(Headless, BeepsReachTheBackend) {
    zuvtest::useHeadless();
    // The backend may have counted beeps before this test, so the difference is checked and not
    // the total.
    const int before = platform::headlessBackend()->bells();
    MessageBeep(0);
    Beep(440, 10);
    EXPECT_EQ(platform::headlessBackend()->bells(), before + 2);
}

TEST(Headless, TheNativeCloseButtonClosesTheWindow) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    platform::wmInputCloseRequest(w);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(got(w, WM_CLOSE));
    EXPECT_FALSE(IsWindow(w));
}

TEST(HeadlessDeathTest, WaitingForInputThatCannotComeStopsLoudly) {
    // The threadsafe style runs the test program anew for the child instead of going on from a
    // bare fork. The window is made inside the statement, so it exists in the child and not in
    // this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            zuvtest::useHeadless();
            makeTop();
            MSG m;
            while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
        },
        "headless: the program waits for input that will never come");
}

TEST(Headless, AnIdleHookFeedsTheWaitingLoop) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    int asked = 0;
    // The steps run when GetMessageA finds the queue empty. The first posts WM_USER, which the
    // loop counts; when the queue is empty again the second posts the quit message, and the loop
    // ends with exit code 3 left in m.wParam.
    zuvtest::IdleScript script({[&] {
                                    ++asked;
                                    PostMessageA(w, WM_USER, 0, 0);
                                    return true;
                                },
                                [&] {
                                    ++asked;
                                    PostQuitMessage(3);
                                    return true;
                                }});
    MSG m;
    int users = 0;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message == WM_USER) ++users;
        DispatchMessageA(&m);
    }
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(users, 1);
    EXPECT_EQ(asked, 2);
}
