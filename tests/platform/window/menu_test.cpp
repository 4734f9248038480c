// Menus: building and changing them, loading them from resources, and using
// them with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

// Positions count from zero. The result of GetMenuStringA is not looked at, so callers pass a
// position that exists.
std::string itemText(HMENU m, UINT pos) {
    char buf[256];
    GetMenuStringA(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

// The bar goes in as the menu argument of CreateWindowExA, and the frame owns it from then on. The
// pump drains the messages of creation and first painting, so a clearLog in the caller starts from
// a quiet queue.
HWND frameWithMenu(HMENU bar) {
    registerRecorder("Frame");
    HWND w = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 640, 480, nullptr, bar,
                             nullptr, nullptr);
    zuvtest::pumpUntilIdle();
    return w;
}

}  // namespace

TEST(Menu, ItemStatesByPositionAndByCommand) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    // File ends up as Open at 0, a separator at 1, Recent at 2 and Print at 3; the separator takes
    // a position too. Command 11 sits two levels below the bar.
    AppendMenuA(recent, MF_STRING, 11, "First");
    AppendMenuA(file, MF_STRING, 1, "&Open");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    AppendMenuA(file, MF_STRING | MF_GRAYED, 2, "&Print");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");

    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetMenuItemID(file, 0), 1u);
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(-1));  // a popup
    EXPECT_EQ(GetMenuItemID(file, 9), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(file, 0), nullptr);
    EXPECT_EQ(itemText(file, 2), "&Recent");

    // Greying by position returns the earlier state; by command reaches into popups.
    EXPECT_EQ(EnableMenuItem(file, 3, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // The return value is the state before the call: Print was appended greyed, so the first call
    // reports MF_GRAYED, and this one reports what the first call set.
    EXPECT_EQ(EnableMenuItem(file, 3, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    // The search starts at the bar and finds command 11 by way of File and Recent.
    EXPECT_EQ(EnableMenuItem(bar, 11, MF_BYCOMMAND | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(recent, 0, MF_BYPOSITION), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(file, 99, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(file, 9, MF_BYPOSITION | MF_GRAYED), -1);
    // Both calls reach the same item, Open: first as command 1 from the bar, then as position 0 in
    // File. The second therefore finds the check mark that the first one set, and takes it away.
    EXPECT_EQ(CheckMenuItem(bar, 1, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(file, 99, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    // A popup's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), (1u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // As a UINT, -1 has all bits set, so a caller has to compare with it before testing flags: a
    // missing item would otherwise look greyed and checked at once.
    EXPECT_EQ(GetMenuState(file, 77, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Inserting, changing and removing.
    EXPECT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_STRING, 5, "&New"));
    EXPECT_EQ(GetMenuItemID(file, 0), 5u);
    EXPECT_TRUE(InsertMenuA(bar, 2, MF_BYCOMMAND | MF_STRING, 6, "Setup"));  // before Print, in File
    // With New in at 0, the order was New, Open, separator, Recent, Print. Inserting before Print
    // puts Setup at 4 and moves Print to 5.
    EXPECT_EQ(GetMenuItemID(file, 4), 6u);
    EXPECT_TRUE(ModifyMenuA(file, 6, MF_BYCOMMAND | MF_STRING, 7, "Print Setup"));
    EXPECT_EQ(itemText(file, 4), "Print Setup");
    // RemoveMenu detaches the popup and leaves it alive, while DeleteMenu destroys it as well.
    // That is why the same handle can go back in at position 3 and is dead after the deletion.
    EXPECT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));  // Recent survives
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_TRUE(InsertMenuA(file, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent"));
    EXPECT_TRUE(DeleteMenu(file, 3, MF_BYPOSITION));  // Recent goes with it
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(AppendMenuA(recent, MF_STRING, 1, "x"));
    // A menu cannot hold itself; unknown popups are refused.
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "Self"));
    EXPECT_FALSE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Gone"));
    // Destroying the bar takes its popups along, so File's handle dies too. From then on the stale
    // bar handle gives -1 as a count and FALSE from a second destroy.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST(Menu, LoadedFromResources) {
    HMENU bar = LoadMenuA(nullptr, "MainMenu0");
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(itemText(bar, 0), "&File");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(itemText(file, 1), "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 3)), 2);
    // Command 103 is looked up from File itself, 203 from the bar, so the second search has to go
    // down into a popup.
    EXPECT_EQ(GetMenuState(file, 103, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 203, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(LoadMenuA(nullptr, "NoSuchMenu"), nullptr);
    EXPECT_TRUE(LoadMenuA(nullptr, "mainmenu1"));  // names ignore case
}

TEST(Menu, APickWithTheMouseSendsTheMessagesInOrder) {
    zuvtest::useHeadless();
    HWND frame = frameWithMenu(LoadMenuA(nullptr, "MainMenu0"));
    HMENU bar = GetMenu(frame);
    clearLog();
    ASSERT_TRUE(zuvtest::pickMenu(frame, {"Edit", "Cut"}));
    const int enter = indexOf(frame, WM_ENTERMENULOOP);
    const int init = indexOf(frame, WM_INITMENU);
    const int popup = indexOf(frame, WM_INITMENUPOPUP);
    const int exit = indexOf(frame, WM_EXITMENULOOP);
    const int command = indexOf(frame, WM_COMMAND);
    // One check for presence is enough: once enter is at least 0, the chain of strict comparisons
    // forces the four later indexes above 0, so a missing message cannot slip through as a
    // negative index.
    ASSERT_GE(enter, 0);
    EXPECT_LT(enter, init);
    EXPECT_LT(init, popup);
    EXPECT_LT(popup, exit);
    EXPECT_LT(exit, command);
    EXPECT_EQ(find(frame, WM_INITMENU)[0].wParam, reinterpret_cast<WPARAM>(bar));
    const Msg ip = find(frame, WM_INITMENUPOPUP)[0];
    EXPECT_EQ(ip.wParam, reinterpret_cast<WPARAM>(GetSubMenu(bar, 1)));
    EXPECT_EQ(LOWORD(ip.lParam), 1);  // its place on the bar
    EXPECT_EQ(HIWORD(ip.lParam), 0);
    // Selections, then the closing notice: 0xFFFF and no menu, just before the loop ends.
    const auto selects = find(frame, WM_MENUSELECT);
    // Three is the least a pick can give: Edit on the bar, Cut in the popup, and the closing
    // notice.
    ASSERT_GE(selects.size(), 3u);
    EXPECT_EQ(LOWORD(selects[0].wParam), 1);  // the Edit popup, by position
    EXPECT_TRUE(HIWORD(selects[0].wParam) & MF_POPUP);
    bool sawCut = false;
    // The low word holds a position for a popup but a command for a plain item, hence 1 for Edit
    // above and 202 for Cut here.
    for (const Msg& s : selects) sawCut = sawCut || LOWORD(s.wParam) == 202;
    EXPECT_TRUE(sawCut);
    EXPECT_EQ(HIWORD(selects.back().wParam), 0xFFFF);
    EXPECT_EQ(selects.back().lParam, 0);
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{202}));
    EXPECT_FALSE(platform::wmInMenuMode());
    EXPECT_TRUE(platform::wmOpenPopupMenus().empty());

    // Through a cascading popup, and by positions.
    clearLog();
    ASSERT_TRUE(zuvtest::pickMenu(frame, {"&File", "&Recent", "Second"}));
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{112}));
    clearLog();
    ASSERT_TRUE(zuvtest::pickMenuByPosition(frame, {2, 0}));
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{301}));
    // A path that does not exist fails and leaves no menu open.
    clearLog();
    // "File" does exist, so the attempt can get as far as an open popup before "Nothing" fails to
    // match.
    EXPECT_FALSE(zuvtest::pickMenu(frame, {"File", "Nothing"}));
    EXPECT_FALSE(platform::wmInMenuMode());
    EXPECT_TRUE(commands(frame).empty());
}

TEST(Menu, GreyedAndDisabledItemsCannotBePicked) {
    zuvtest::useHeadless();
    HWND frame = frameWithMenu(LoadMenuA(nullptr, "MainMenu0"));
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    EnableMenuItem(file, 0, MF_BYPOSITION | MF_DISABLED);
    clearLog();
    // Clicks on "Print" (greyed) and "New" (disabled) do nothing and the
    // menu stays, until Escape.
    int escapes = 0;
    // Clicks the centre of an item in the first open popup. A false result means there was no
    // popup or item to click, as would happen if the click before had closed the menu.
    auto clickItem = [&](int pos) {
        RECT r;
        const auto open = platform::wmOpenPopupMenus();
        if (open.empty() || !platform::wmMenuItemScreenRect(frame, open[0], pos, r)) return false;
        return zuvtest::injectClickScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
    // The menu runs its own loop, and the click that opens it does not return until that loop
    // ends. The script must therefore exist before the click, and its steps run from inside the
    // loop.
    zuvtest::IdleScript script({[&] { return clickItem(4); }, [&] { return clickItem(0); },
                                [&] {
                                    ++escapes;
                                    // It takes two Escapes: the first closes the popup and goes
                                    // back to the bar, the second leaves the bar.
                                    platform::wmInputKey(VK_ESCAPE, true);
                                    platform::wmInputKey(VK_ESCAPE, false);
                                    platform::wmInputKey(VK_ESCAPE, true);
                                    platform::wmInputKey(VK_ESCAPE, false);
                                    return true;
                                }});
    RECT bar;
    ASSERT_TRUE(platform::wmMenuItemScreenRect(frame, GetMenu(frame), 0, bar));
    zuvtest::clickScreen(POINT{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2});
    // Without this check the test could pass with no menu opened, since no command would have been
    // sent then either.
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(commands(frame).empty());
    EXPECT_FALSE(platform::wmInMenuMode());
}

TEST(Menu, KeyboardNavigationAndMnemonics) {
    zuvtest::useHeadless();
    HWND frame = frameWithMenu(LoadMenuA(nullptr, "MainMenu0"));
    SetFocus(frame);
    clearLog();
    // Alt and a mnemonic from the frame, then a mnemonic in the popup.
    ASSERT_TRUE(zuvtest::pickMenuByKeys(frame, {"File", "Exit"}));
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{104}));

    // Alt alone selects the bar; Right, Down, Down and Enter pick the Edit menu's second item.
    clearLog();
    bool done = false;
    zuvtest::IdleScript script({[&] {
        // Right moves from File to Edit. The first Down opens the popup on item 0, the second
        // moves to item 1, and Enter picks it, which gives 202.
        for (UINT k : {static_cast<UINT>(VK_RIGHT), static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_DOWN),
                       static_cast<UINT>(VK_RETURN)}) {
            platform::wmInputKey(k, true);
            platform::wmInputKey(k, false);
        }
        done = true;
        return true;
    }});
    zuvtest::key(VK_MENU);
    EXPECT_TRUE(done);
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{202}));
    EXPECT_TRUE(got(frame, WM_ENTERMENULOOP));
    // F10 does the same; a second F10 leaves the bar without a command.
    clearLog();
    zuvtest::IdleScript leave({[&] {
        platform::wmInputKey(VK_F10, true);
        platform::wmInputKey(VK_F10, false);
        return true;
    }});
    zuvtest::key(VK_F10);
    EXPECT_TRUE(got(frame, WM_EXITMENULOOP));
    EXPECT_TRUE(commands(frame).empty());
    EXPECT_FALSE(platform::wmInMenuMode());
}

TEST(Menu, TrackPopupMenuReturnsThePickedCommand) {
    zuvtest::useHeadless();
    HWND w = frameWithMenu(nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 51, "&Alpha");
    AppendMenuA(popup, MF_STRING, 52, "&Beta");
    clearLog();
    zuvtest::IdleScript script({[&] {
        RECT r;
        const auto open = platform::wmOpenPopupMenus();
        if (open.empty() || !platform::wmMenuItemScreenRect(w, open[0], 1, r)) return false;
        const POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The popup is a top-level window of its own.
        const HWND popupWnd = WindowFromPoint(c);
        RECT pr;
        GetWindowRect(popupWnd, &pr);
        // The input calls get coordinates counted from the window's own corner. With that corner
        // at 200,200, a centre at 240,230 goes in as 40,30.
        platform::wmInputMouseMove(popupWnd, c.x - pr.left, c.y - pr.top);
        platform::wmInputMouseButton(popupWnd, c.x - pr.left, c.y - pr.top, platform::kButtonLeft, true);
        platform::wmInputMouseButton(popupWnd, c.x - pr.left, c.y - pr.top, platform::kButtonLeft, false);
        return true;
    }});
    // With TPM_RETURNCMD the BOOL result carries the identifier itself: the script clicks position
    // 1, which is Beta, so 52.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, w, nullptr), 52);
    EXPECT_TRUE(commands(w).empty());  // returned, not sent
    // TRUE marks a loop started by TrackPopupMenu; a menu opened from the bar has FALSE here.
    EXPECT_EQ(find(w, WM_ENTERMENULOOP)[0].wParam, static_cast<WPARAM>(TRUE));
    // Without TPM_RETURNCMD the pick arrives as a command.
    zuvtest::IdleScript again({[&] {
        // Nothing is selected when the popup opens, so a single Down lands on Alpha.
        platform::wmInputKey(VK_DOWN, true);
        platform::wmInputKey(VK_DOWN, false);
        platform::wmInputKey(VK_RETURN, true);
        platform::wmInputKey(VK_RETURN, false);
        return true;
    }});
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 200, 200, 0, w, nullptr));
    zuvtest::pumpUntilIdle();
    // The log was not cleared between the two calls, so a list of just 51 also shows that the
    // first pick left no late command behind.
    EXPECT_EQ(commands(w), (std::vector<WPARAM>{51}));
}

TEST(Menu, TheBarLaysItsItemsOutLeftToRight) {
    zuvtest::useHeadless();
    HWND frame = frameWithMenu(LoadMenuA(nullptr, "MainMenu0"));
    HMENU bar = GetMenu(frame);
    RECT prev{};
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        RECT r;
        ASSERT_TRUE(platform::wmMenuItemScreenRect(frame, bar, i, r));
        EXPECT_EQ(r.bottom - r.top, 18);
        if (i > 0) {
            EXPECT_EQ(r.left, prev.right);
        }
        prev = r;
    }
    // Right under the caption.
    RECT w;
    GetWindowRect(frame, &w);
    RECT first;
    platform::wmMenuItemScreenRect(frame, bar, 0, first);
    // The frame sits at 50,50, so the first item starts at 54,73.
    EXPECT_EQ(first.top, w.top + 4 + 19);
    EXPECT_EQ(first.left, w.left + 4);
    // Too narrow for one line: the bar wraps and the client area shrinks.
    RECT c1;
    GetClientRect(frame, &c1);
    MoveWindow(frame, 50, 50, 120, 300, TRUE);
    RECT c2;
    GetClientRect(frame, &c2);
    // 27 is 4 + 19 + 4. With a client height of 235, 300 - 235 - 27 leaves 38: two bar rows of 19,
    // one pixel more than the height of an item.
    EXPECT_EQ((300 - c2.bottom) - 27, 2 * 19);
}

TEST(Menu, DraggingAcrossTheBarAndReleasingOnAnItemPicksIt) {
    zuvtest::useHeadless();
    HWND frame = frameWithMenu(LoadMenuA(nullptr, "MainMenu0"));
    HMENU bar = GetMenu(frame);
    RECT file, edit;
    ASSERT_TRUE(platform::wmMenuItemScreenRect(frame, bar, 0, file));
    ASSERT_TRUE(platform::wmMenuItemScreenRect(frame, bar, 1, edit));
    RECT wr;
    GetWindowRect(frame, &wr);
    clearLog();
    std::vector<HMENU> opened;
    // Press on File, drag over Edit (its popup replaces File's), down onto
    // "Copy", release there.
    zuvtest::IdleScript script({[&] {
                                    platform::wmInputMouseMove(frame, (edit.left + edit.right) / 2 - wr.left, edit.top + 5 - wr.top);
                                    return true;
                                },
                                [&] {
                                    // Read a step after the move, when the menu has reacted to it.
                                    // Exactly one open popup means that File's was closed and not
                                    // left beside Edit's.
                                    opened = platform::wmOpenPopupMenus();
                                    RECT copy;
                                    if (opened.size() != 1 || !platform::wmMenuItemScreenRect(frame, opened[0], 2, copy)) return false;
                                    const POINT c{(copy.left + copy.right) / 2, (copy.top + copy.bottom) / 2};
                                    // The events stay addressed to the frame, where the button
                                    // went down, even though the point lies over the popup.
                                    platform::wmInputMouseMove(frame, c.x - wr.left, c.y - wr.top);
                                    platform::wmInputMouseButton(frame, c.x - wr.left, c.y - wr.top, platform::kButtonLeft, false);
                                    return true;
                                }});
    platform::wmInputMouseMove(frame, file.left + 5 - wr.left, file.top + 5 - wr.top);
    // The button goes down here and comes up in the script's last step, so this is one long drag
    // with no click on the bar.
    platform::wmInputMouseButton(frame, file.left + 5 - wr.left, file.top + 5 - wr.top, platform::kButtonLeft, true);
    zuvtest::pumpUntilIdle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GetSubMenu(bar, 1));
    EXPECT_EQ(find(frame, WM_INITMENUPOPUP).size(), 2u);
    EXPECT_EQ(commands(frame), (std::vector<WPARAM>{203}));
}

TEST(Menu, AClickOutsideClosesTheMenu) {
    zuvtest::useHeadless();
    HWND frame = frameWithMenu(LoadMenuA(nullptr, "MainMenu0"));
    RECT r;
    ASSERT_TRUE(platform::wmMenuItemScreenRect(frame, GetMenu(frame), 0, r));
    clearLog();
    zuvtest::IdleScript script({[&] {
        RECT wr;
        GetWindowRect(frame, &wr);
        // The point lies 30 pixels in from the frame's lower right corner, away from the bar and
        // the popup. With no menu open, a click there would reach the frame as WM_LBUTTONDOWN.
        return zuvtest::injectClickScreen(POINT{wr.right - 30, wr.bottom - 30});
    }});
    zuvtest::clickScreen(POINT{r.left + 5, r.top + 5});
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(platform::wmInMenuMode());
    EXPECT_TRUE(got(frame, WM_EXITMENULOOP));
    EXPECT_TRUE(commands(frame).empty());
    // The click that closed the menu went nowhere else.
    EXPECT_TRUE(find(frame, WM_LBUTTONDOWN).empty());
}
