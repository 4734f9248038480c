// The program entry: start-up up to the program's main function, the frame
// with its menu bar, menu picks as events and the close button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "platform/gdi/gdi.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace program_test {
namespace {

// Starts the toolkit through runProgram with a test body as the main function, then checks the
// frame, its menus and the events that input turns into. Scripted steps inject the input while
// tkWaitEvent waits, so a script must be set up before the wait begins. The bodies call waitAll in
// a loop and throw away codes until the expected one arrives. A menu pick is queued twice: the
// wait takes the first copy and tkGetMenuPick the second. Details that the wait does not hand back
// are read from toolkit globals such as tkCurrentEvent.
int waitAll(int accept, std::vector<int> dialogs, std::vector<int> windows, int* dialog = nullptr,
            int* window = nullptr, int* x = nullptr, int* y = nullptr, int* modifiers = nullptr) {
    // The start value -5 is neither a window used here nor the -1 that means none, so an output
    // the wait did not write shows up in the checks. A caller's own modifiers array needs six
    // entries, like mods.
    int d = -5, w = -5, px = 0, py = 0, mods[6] = {};
    int code = tkWaitEvent(accept, dialogs.data(), static_cast<int>(dialogs.size()), windows.data(),
                           static_cast<int>(windows.size()), &px, &py, &d, &w, modifiers ? modifiers : mods);
    if (dialog) *dialog = d;
    if (window) *window = w;
    if (x) *x = px;
    if (y) *y = py;
    return code;
}

// Window 0 fills the client; a point well inside it.
HWND window0() { return tkGetWindowHandle(0); }

}  // namespace

TEST(ToolkitProgram, StartupReachesMainWithTheArgumentVector) {
    int calls = 0;
    std::vector<std::string> args;
    bool frameHidden = false, clientMade = false;
    int result = runProgram("  -dm tin  -f x ", [&](int argc, char** argv) {
        ++calls;
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        // As in C's main, the vector ends with a null pointer after the last argument.
        EXPECT_EQ(argv[argc], nullptr);
        // The state is noted here because it is the one at entry to main; the first event wait
        // shows the frame.
        frameHidden = tkFrame && !IsWindowVisible(tkFrame);
        clientMade = tkClient != nullptr;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 1);
    // The program name comes first. Leading and trailing spaces add nothing, but the two spaces
    // between "tin" and "-f" give an empty argument.
    EXPECT_EQ(args, (std::vector<std::string>{"zuv", "-dm", "tin", "", "-f", "x"}));
    EXPECT_TRUE(frameHidden);
    EXPECT_TRUE(clientMade);
}

// Registering the classes again while they are (the warning "Already
// running") makes no brushes, and every brush a run made is gone once it
// ends: the old pair was left behind at each such start.
TEST(ToolkitProgram, ClassRegistrationLeavesNoBrushBehind) {
    HBRUSH before[2] = {}, after[2] = {};
    int again = -1;
    std::string warning;
    runProgram("", [&](int, char**) {
        before[0] = tkGreyBrush, before[1] = tkCyanBrush;
        zuvtest::IdleScript script({[&] {
            HWND top = topmostWindow();
            // The warning may not be up yet, and false makes the script try again. Enter then
            // closes the box, which lets tkRegisterClasses return.
            if (!top || windowTexts(top).find("Already running") == std::string::npos) return false;
            warning = windowTexts(top);
            platform::wmInputKey(VK_RETURN, true);
            platform::wmInputKey(VK_RETURN, false);
            return true;
        }});
        again = tkRegisterClasses();
        after[0] = tkGreyBrush, after[1] = tkCyanBrush;
    });
    EXPECT_EQ(again, 0);
    EXPECT_NE(warning.find("Already running"), std::string::npos);
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(before[k], nullptr);
        // Equal handles show that the second registration kept the brushes it found.
        EXPECT_EQ(after[k], before[k]) << "brush " << k;
        // GetObjectType gives 0 for a handle that no longer names an object. This can be checked
        // only after runProgram has returned, since the brushes live as long as the run.
        EXPECT_EQ(GetObjectType(before[k]), 0u) << "brush " << k << " outlived its run";
        EXPECT_EQ(GetObjectType(after[k]), 0u) << "brush " << k << " outlived its run";
    }
}

TEST(ToolkitProgram, AnEmptyCommandLineGivesOneArgument) {
    std::vector<std::string> args;
    runProgram("   ", [&](int argc, char** argv) {
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    });
    // Spaces alone add no empty argument, unlike a double space between two arguments.
    EXPECT_EQ(args, std::vector<std::string>{"zuv"});
}

TEST(ToolkitProgram, FrameCarriesTheModuleMenuWindowAndHelp) {
    runProgram("", [&](int, char**) {
        char title[64] = {};
        GetWindowTextA(tkFrame, title, sizeof title);
        EXPECT_STREQ(title, "ZUV 2.1");
        EXPECT_EQ(tkGetAppTitle(), "ZUV 2.1");
        EXPECT_EQ(tkHelpFile, "zuv.hlp");
        EXPECT_EQ(tkIniFile, "[ZUV 2.1");
        EXPECT_EQ(tkTileMode, 0);
        EXPECT_EQ(tkBackingStore, 1);
        HMENU bar = GetMenu(tkFrame);
        ASSERT_NE(bar, nullptr);
        // Five popups of the module menu come first, then Window at position 5 and Help at 6.
        ASSERT_EQ(GetMenuItemCount(bar), 7);
        char text[32];
        GetMenuStringA(bar, 5, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, "&Window");
        GetMenuStringA(bar, 6, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, "&Help");
        EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 5), 4), 20014u);
        EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 6), 0), 20021u);
        // The MDI client sits right of the palette and above the edit strip.
        RECT frame{}, client{};
        GetClientRect(tkFrame, &frame);
        GetWindowRect(tkClient, &client);
        POINT at{client.left, client.top};
        // GetWindowRect gives screen coordinates, so the corner is converted before it is compared
        // with offsets inside the frame.
        ScreenToClient(tkFrame, &at);
        EXPECT_EQ(at.x, 98);
        EXPECT_EQ(at.y, 1);
        EXPECT_EQ(client.right - client.left, frame.right - 98);
        // The client starts 1 pixel down and stops 74 above the bottom: a frame with 700 pixels
        // inside leaves it 625.
        EXPECT_EQ(client.bottom - client.top, frame.bottom - 74 - 1);
    });
}

TEST(ToolkitProgram, ALeftClickInWindowZeroIsEventZero) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script({act([] {
            // Shift is held around the whole click so that the event carries it, and released so
            // that it does not stay down for later input.
            platform::wmInputKey(VK_SHIFT, true);
            clickAt(window0(), 30, 40);
            platform::wmInputKey(VK_SHIFT, false);
        })});
        int dialog, window, x, y, mods[6];
        int code;
        // Showing the window brings redraws, sizes and pointer moves ahead of the click. Any other
        // code ends the loop and is judged below.
        do code = waitAll(1, {}, {0}, &dialog, &window, &x, &y, mods);
        while (code == EV_WINDOW_REDRAW || code == EV_RESIZE || code == EV_MOVE);
        EXPECT_TRUE(IsZoomed(tkFrame)) << "the frame is shown maximised at the first wait";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
        EXPECT_EQ(window, 0);
        EXPECT_EQ(dialog, -1);
        EXPECT_EQ(mods[0], 1);  // shift
        EXPECT_EQ(mods[2], 0);  // ctrl
        EXPECT_EQ(mods[3], 0);  // not a double click
    });
}

TEST(ToolkitProgram, AMenuPickIsQueuedTwiceAndTheSecondCopyIsTheMenuPick) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script({[] { return clickMenuBar(tkFrame, 3); }, [] { return clickOpenPopupItem(5); }});
        int dialog = 0, window = 0, code;
        do code = waitAll(1, {}, {0}, &dialog, &window);
        while (code != EV_MENU);
        // The code is 100 * (popup + 1) + item, both counted from 0: popup 3, item 5 gives 405.
        EXPECT_EQ(tkCurrentEvent.control, 405);
        EXPECT_EQ(dialog, -1);
        EXPECT_EQ(window, -1);
        // The wait removed one copy; its twin must still be at the head, where tkGetMenuPick looks
        // for it.
        ASSERT_NE(tkQueueHead(), nullptr);
        EXPECT_EQ(tkQueueHead()->code, EV_MENU);
        int popup = -1, item = -1;
        EXPECT_EQ(tkGetMenuPick(&popup, &item), 0);
        EXPECT_EQ(popup, 3);
        EXPECT_EQ(item, 5);
        // The twin was used up by the call before, so a second call finds no pick and returns 1.
        EXPECT_EQ(tkGetMenuPick(&popup, &item), 1);
    });
}

TEST(ToolkitProgram, AMaximisedChildShiftsThePopupsButNotTheMenuCodes) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script(
            {act([] { SendMessageA(tkClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window0()), 0); }),
             [] { return clickMenuBar(tkFrame, 4); }, [] { return clickOpenPopupItem(5); }});
        int code;
        do code = waitAll(1, {}, {0});
        while (code != EV_MENU);
        EXPECT_EQ(tkMaximisedChild, 1);
        // A maximised MDI child puts its system menu at position 0 of the bar, so popup 3 was
        // clicked at position 4. The code must still be 405, as without the maximised child.
        EXPECT_EQ(tkCurrentEvent.control, 405);
        int popup, item;
        EXPECT_EQ(tkGetMenuPick(&popup, &item), 0);
        EXPECT_EQ(popup, 3);
    });
    // The program ended with its child maximised: started again, its bar
    // holds its own popups only.
    runProgram("", [&](int, char**) {
        EXPECT_EQ(tkMaximisedChild, 0);
        ASSERT_EQ(tkLoadMainMenu(0), 0);
        EXPECT_EQ(GetMenuItemCount(GetMenu(tkFrame)), 7);
    });
}

TEST(ToolkitProgram, TheCloseButtonIsTheLastItemOfTheFileMenu) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script(
            {act([] { SendMessageA(tkClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window0()), 0); }),
             act([] { platform::wmInputCloseRequest(tkFrame); })});
        int code;
        do code = waitAll(1, {}, {0});
        while (code != EV_MENU);
        // File holds New, Open, a separator and Exit: 99 + 4.
        EXPECT_EQ(tkCurrentEvent.control, 103);
        int popup, item;
        ASSERT_EQ(tkGetMenuPick(&popup, &item), 0);
        // Code 103 splits into popup 103 / 100 - 1 = 0 and item 103 % 100 = 3; the separator
        // counts as an item.
        EXPECT_EQ(popup, 0);
        EXPECT_EQ(item, 3);
    });
}

TEST(ToolkitProgram, EnterInAGraphicWindowIsTheOkCode) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script({act([] {
            // The click makes window 0 the one that gets the key. Its own event has code 0, which
            // the loop below passes over.
            clickAt(window0(), 5, 5);
            platform::wmInputKey(VK_RETURN, true);
            platform::wmInputKey(VK_RETURN, false);
        })});
        int code;
        do code = waitAll(1, {}, {0});
        while (code != EV_ENTER);
        SUCCEED();
    });
}

TEST(ToolkitProgram, AWaitWithNothingListedReturnsOnceEnterIsDown) {
    runProgram("", [&](int, char**) {
        bool pressed = false;
        zuvtest::IdleScript script({act([&] {
            pressed = true;
            // Only the press is sent, because the wait is to end while Enter is down. The release
            // follows after the wait, so the key does not stay down.
            platform::wmInputKey(VK_RETURN, true);
        })});
        EXPECT_EQ(tkWaitEvent(0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_TRUE(pressed);
        platform::wmInputKey(VK_RETURN, false);
    });
}

TEST(ToolkitProgram, SwappingTheModuleMenuUnderAMaximisedChild) {
    runProgram("", [&](int, char**) {
        SendMessageA(tkClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(tkFindWindow(0, 0, 1)->window), 0);
        HMENU bar = GetMenu(tkFrame);
        const int before = GetMenuItemCount(bar);
        ASSERT_EQ(tkSwapModuleMenu(1), 0);
        // Five module popups go and two come. With the child's system menu the bar had 8 entries
        // and now has 5, of which Window, Help and the system menu stayed.
        EXPECT_EQ(GetMenuItemCount(bar), before - 5 + 2);
        char text[32];
        // Position 0 is the maximised child's system menu, so the module's first popup is at 1.
        GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, "&File");
        GetMenuStringA(bar, 2, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, "&Mesh");
        GetMenuStringA(bar, 3, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, "&Window");
    });
}

// OK, Escape and the close box each end the About box.
TEST(ToolkitProgram, TheAboutBoxClosesOnOkEscapeOrItsCloseBox) {
    const struct {
        const char* how;
        std::function<bool(HWND)> act;
    } cases[] = {
        {"OK", [](HWND box) { return clickButtonIn(box, "OK"); }},
        {"Escape",
         [](HWND) {
             platform::wmInputKey(VK_ESCAPE, true);
             platform::wmInputKey(VK_ESCAPE, false);
             return true;
         }},
        {"close box",
         [](HWND box) {
             PostMessageA(box, WM_CLOSE, 0, 0);
             return true;
         }},
    };
    // Each way of closing gets a run of its own, and the trace names it in a failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        runProgram("", [&](int, char**) {
            std::string date;
            // Gives the box only while it is the topmost window, so the same helper tells both
            // when it has opened and when it has closed.
            auto aboutBox = [] {
                HWND top = topmostWindow();
                return top && zuvtest::text(top) == "About ZUV" ? top : nullptr;
            };
            zuvtest::IdleScript script({act([] { PostMessageA(tkFrame, WM_COMMAND, 20024, 0); }),
                                        [&] {
                                            HWND box = aboutBox();
                                            if (!box) return false;
                                            date = zuvtest::text(GetDlgItem(box, 7));
                                            return c.act(box);
                                        },
                                        [&] { return aboutBox() == nullptr; },
                                        act([] { clickAt(window0(), 3, 3); })});
            int code;
            // The script clicks window 0 only once the box is gone, and that click's code 0 ends
            // the loop.
            do code = waitAll(1, {}, {0});
            while (code != 0);
            EXPECT_EQ(date, "Feb 23 1998");
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(aboutBox(), nullptr);
        });
    }
}

TEST(ToolkitProgram, HelpCommandsSayThatHelpIsMissing) {
    runProgram("", [&](int, char**) {
        std::string said;
        zuvtest::IdleScript script({act([] { PostMessageA(tkFrame, WM_COMMAND, 20021, 0); }),
                                    [&] {
                                        HWND box = topmostWindow();
                                        // Until the message box opens, the topmost window can be
                                        // the frame itself, so the step waits for another one. The
                                        // texts are read before OK, which closes the box.
                                        if (!box || box == tkFrame) return false;
                                        said = windowTexts(box);
                                        return clickButtonIn(box, "OK");
                                    },
                                    act([] { clickAt(window0(), 3, 3); })});
        int code;
        do code = waitAll(1, {}, {0});
        while (code != 0);
        EXPECT_NE(said.find("Help is not installed (zuv.hlp)."), std::string::npos) << said;
    });
}

namespace {
int gTicks = 0;
// The toolkit is given this plain function, which can capture nothing, so the count is kept
// outside the test.
void tick() { ++gTicks; }
}  // namespace

TEST(ToolkitProgram, TheTimerCallbackRunsInsideTheEventWait) {
    runProgram("", [&](int, char**) {
        tkSetTimerCallback(tick);
        // The click that ends the loop is held back until three ticks have come, so they must have
        // run during the wait.
        zuvtest::IdleScript script({[] { return gTicks >= 3; }, act([] { clickAt(window0(), 3, 3); })});
        int code;
        do code = waitAll(1, {}, {0});
        while (code != 0);
        EXPECT_GE(gTicks, 3);
        tkSetTimerCallback(nullptr);
        const int stopped = gTicks;
        // Messages are pumped for a while so that a timer still calling back would raise the
        // count.
        zuvtest::pumpFor(30);
        EXPECT_EQ(gTicks, stopped);
    });
}

namespace {
// Shown as far as the window itself goes (the frame is still hidden).
bool shown(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }
}  // namespace

TEST(ToolkitProgram, RelayoutPutsMdiChildrenBackInTheirPlaces) {
    runProgram("", [&](int, char**) {
        HWND w = tkFindWindow(0, 0, 1)->window;
        RECT client{};
        GetClientRect(tkClient, &client);
        // Moves the window out of its place first, so that the layout has something to put right.
        MoveWindow(w, 40, 30, 100, 80, TRUE);
        tkRelayoutWindows(0);
        RECT r{};
        GetWindowRect(w, &r);
        // A client rectangle starts at 0,0, so its right and bottom are the width and height.
        EXPECT_EQ(r.right - r.left, client.right);
        EXPECT_EQ(r.bottom - r.top, client.bottom);
        EXPECT_TRUE(shown(w));
        tkRelayoutWindows(1);
        EXPECT_FALSE(shown(w)) << "the second layout hides the graphics window";
        tkRelayoutWindows(0);
        EXPECT_TRUE(shown(w));
        tkRelayoutWindows(1);
        tkRelayoutWindows(-1);
        EXPECT_FALSE(shown(w)) << "-1 repeats the layout used last";
    });
}

TEST(ToolkitProgram, AWaitListingWindowZeroTakesMenuEventsEvenWhenMenusAreRefused) {
    runProgram("", [&](int, char**) {
        zuvtest::IdleScript script({act([] { PostMessageA(tkFrame, WM_CLOSE, 0, 0); })});
        int dialog = 0, window = 0, code;
        // Menus are refused by the 0 passed as accept; window 0 in the list is what lets the menu
        // event through. WM_CLOSE arrives as 103, the same code the close button gives.
        do code = waitAll(0, {}, {0}, &dialog, &window);
        while (code != EV_MENU);
        EXPECT_EQ(dialog, -1);
        EXPECT_EQ(window, -1);
        EXPECT_EQ(tkCurrentEvent.control, 103);
    });
}
}  // namespace program_test
