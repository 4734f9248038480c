// Window and control records by number, and windows and dialogs built from
// the program's resources: lookup rules, the strips docked in the frame,
// control chains, re-placement when the frame is resized, closing, and the
// fatal failures of missing resources.
#include <gtest/gtest.h>

#include <cstdio>

#include "harness.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/toolkit.h"

namespace windows_test {
namespace {

// The result is in the client coordinates of the window's parent. For a docked strip that is the
// frame, but for a control it is the strip or dialog that holds it, so places of windows with
// different parents cannot be compared directly.
RECT placeInFrame(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // A null source window means screen coordinates, which is what GetWindowRect gives. The two
    // corners are mapped as a pair of points.
    MapWindowPoints(nullptr, GetParent(hwnd), p, 2);
    return RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

std::string textOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// In a child process: answers the warning box by writing its texts to the
// standard error stream (where the death test reads them) and pressing OK.
void answerWarningsOnStderr() {
    // Eight copies of the same step let a program that puts up several boxes in a row be answered
    // up to eight times.
    std::vector<std::function<bool()>> steps(8, [] {
        HWND top = topmostWindow();
        // With no box on top there is nothing to press yet, and the step answers false to say that
        // it is not done.
        if (!top || top == tkFrame) return false;
        // The texts are written and flushed before OK is pressed, because a fatal box ends the
        // process once it is answered and nothing could be printed after that.
        std::fprintf(stderr, "box: %s\n", windowTexts(top).c_str());
        std::fflush(stderr);
        return clickButtonIn(top, "OK");
    });
    new zuvtest::IdleScript(std::move(steps));  // lives until the process ends
}

// Meant for the child process of a death test. The answering script has to be in place before the
// action, since a fatal box waits for its button inside that call. Coming back from the action
// gives exit code 0, which does not match the 255 the tests expect.
void fatalDuring(std::function<void()> action) {
    runProgram("", [&](int, char**) {
        answerWarningsOnStderr();
        action();
    });
    std::exit(0);  // the action was not fatal
}

}  // namespace

TEST(Records, NumbersNameTheSameWindow) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(0, 0, 1);
        ASSERT_NE(r, nullptr);
        // A graphic window is kept under its number plus 1000, so window 0 has number 1000. The
        // lookups below reach the same record by 1000 and by 2000, the latter even with the dialog
        // argument set.
        EXPECT_EQ(r->number, 1000);
        EXPECT_EQ(tkFindWindow(1000, 0, 0), r);
        EXPECT_EQ(tkFindWindow(2000, 1, 0), r);
        EXPECT_EQ(tkWindowFromHandle(r->window), r);
        EXPECT_EQ(tkWindowFromHandle(tkFrame), nullptr) << "the frame has no record";
        EXPECT_FALSE(tkIsWindowShown(0));
        // Window 999 is never opened, and leaves no record.
        EXPECT_EQ(tkFindWindow(999, 0, 1), nullptr);
        EXPECT_EQ(tkFindWindow(999, 0, 0), nullptr);
    });
}

TEST(Records, AControlOfAMissingWindowOpensItAsADialog) {
    runProgram("", [&](int, char**) {
        // The dialog must not be open yet, or the next call would prove nothing about opening it.
        ASSERT_EQ(tkFindWindow(26, 0, 0), nullptr);
        ControlRecord* c = tkFindWindowControl(26, 10, 1);
        ASSERT_NE(c, nullptr);
        WindowRecord* r = tkFindWindow(26, 0, 0);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->flags & WF_DIALOG);
        EXPECT_EQ(c->kind, CK_EDIT);
        EXPECT_EQ(tkFindWindowControl(26, 10, 1), c);
        // A control the dialog does not hold still gets a record, without a
        // window.
        ControlRecord* ghost = tkFindControl(r, 77, 1);
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->window, nullptr);
        // A lookup that may not create finds the same record, so the one without a window has
        // joined the dialog's controls. Code that walks the controls must expect a null window.
        EXPECT_EQ(tkFindControl(r, 77, 0), ghost);
    });
}

TEST(Records, ClosingTheCachedWindowEmptiesTheCache) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(26, 1, 1);
        ASSERT_NE(r, nullptr);
        // The handle is copied now because the record is not to be used after the close.
        HWND old = r->window;
        EXPECT_TRUE(tkCloseWindow(26));
        EXPECT_FALSE(IsWindow(old));
        // A cache still pointing at the closed window would hand out its old record here.
        EXPECT_EQ(tkFindWindow(26, 1, 0), nullptr);
        WindowRecord* again = tkFindWindow(26, 1, 1);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->window, old);
        EXPECT_TRUE(tkCloseWindow(26));
        EXPECT_TRUE(tkCloseWindow(26)) << "no record is no failure";
    });
}

TEST(Records, TemplateDialogsGetControlRecordsByClass) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(26, 1, 1);
        ASSERT_NE(r, nullptr);
        struct Expect {
            int id;
            std::uint32_t kind;
        } expect[] = {{10, CK_EDIT},       {13, CK_EDIT},      {5, CK_RADIOGROUP}, {6, CK_RADIOBUTTON},
                      {7, CK_RADIOBUTTON}, {8, CK_CHECKBOX},   {9, CK_LISTBOX},    {11, CK_SCROLLBAR},
                      {14, CK_SCROLLBAR},  {1, CK_PUSHBUTTON}, {2, CK_PUSHBUTTON}};
        for (const Expect& e : expect) {
            ControlRecord* c = tkFindControl(r, e.id, 0);
            ASSERT_NE(c, nullptr) << e.id;
            EXPECT_EQ(c->kind, e.kind) << e.id;
        }
        EXPECT_EQ(tkFindControl(r, 12, 0), nullptr) << "statics of templates get no record";
        ControlRecord* group = tkFindControl(r, 5, 0);
        // A group's digits field holds the ids of its first and last button, in the high and the
        // low half: 6 * 65536 + 7 = 393223. The lookup below finds group 5 from button 7, which
        // lies in that range.
        EXPECT_EQ(group->digits, (6 << 16) | 7);
        EXPECT_EQ(tkFindRadioGroup(r, 7), group);
        EXPECT_EQ(SendMessageA(GetDlgItem(r->window, 6), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(r->focusControl, 10) << "the first edit field";
        EXPECT_EQ(GetScrollPos(GetDlgItem(r->window, 11), SB_CTL), 0);
        EXPECT_EQ(GetScrollPos(GetDlgItem(r->window, 14), SB_CTL), 10001);
        // The label has the id after its scroll bar, 12 after 11. It has no record of its own, so
        // its text is read through the window handle.
        EXPECT_EQ(textOf(GetDlgItem(r->window, 12)), "0") << "a horizontal bar's value label";
    });
}

TEST(Records, ATemplateWinsOverACustomResourceOfTheSameNumber) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(27, 1, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(GetDlgItem(r->window, 1), nullptr);
        char cls[64];
        // The class name tells which resource the dialog was built from: windows made from a
        // custom resource would have the class CustomDialogCls.
        GetClassNameA(r->window, cls, sizeof cls);
        EXPECT_STRNE(cls, "CustomDialogCls");
    });
}

TEST(Strips, ToolPaletteAndEditStripAreBuiltFromTheirChains) {
    runProgram("", [&](int, char**) {
        RECT frame{};
        GetClientRect(tkFrame, &frame);
        WindowRecord* palette = tkFindWindow(1, 1, 1);
        WindowRecord* strip = tkFindWindow(2, 1, 1);
        ASSERT_NE(palette, nullptr);
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(palette->flags & WF_PLACED);
        // The palette takes the left 98 pixels over the full height of the frame. The edit strip
        // begins where it ends and fills the rest of the width, 73 pixels high along the bottom
        // edge.
        RECT p = placeInFrame(palette->window);
        EXPECT_EQ(p.left, 0);
        EXPECT_EQ(p.right, 98);
        EXPECT_EQ(p.top, 0);
        EXPECT_EQ(p.bottom, frame.bottom);
        RECT s = placeInFrame(strip->window);
        EXPECT_EQ(s.top, frame.bottom - 73);
        EXPECT_EQ(s.left, 98);
        EXPECT_EQ(s.right, frame.right);

        int controls = 0;
        // The controls hang in a list from firstControl through next, ended by null.
        for (ControlRecord* c = palette->firstControl; c; c = c->next) ++controls;
        EXPECT_EQ(controls, 46);
        ControlRecord* tin = tkFindControl(palette, 3, 0);
        ASSERT_NE(tin, nullptr);
        EXPECT_EQ(tin->kind, CK_CANVAS);
        EXPECT_TRUE(tin->options & 0x40) << "palette buttons react to presses";
        ASSERT_NE(tin->ownCanvas, nullptr);
        EXPECT_EQ(tin->ownCanvas->width, 30);
        EXPECT_EQ(textOf(GetDlgItem(palette->window, 67)), "None");
        EXPECT_EQ(tkFindControl(palette, 66, 0)->kind, CK_EDIT);

        ControlRecord* status = tkFindControl(strip, 41, 0);
        ASSERT_NE(status, nullptr);
        ASSERT_NE(status->ownCanvas, nullptr);
        // This place is relative to the strip. The status canvas starts at 467 and stops 3 pixels
        // short of the strip's right edge, so it grows with the frame, while its rows 2 to 70 stay
        // within the strip's height of 73.
        RECT c = placeInFrame(status->window);
        EXPECT_EQ(c.top, 2);
        EXPECT_EQ(c.bottom, 70);
        EXPECT_EQ(c.left, 467);
        EXPECT_EQ(c.right, (s.right - s.left) - 3);
        ControlRecord* raise = tkFindControl(strip, 50, 0);
        ASSERT_NE(raise, nullptr);
        EXPECT_EQ(raise->kind, CK_GRAPHICBUTTON);
        EXPECT_EQ(GetWindowWord(raise->window, TK_GB_TARGET), 2);
        EXPECT_EQ(textOf(GetDlgItem(strip->window, 4)), "X:");
        EXPECT_EQ(tkFindControl(strip, 22, 0)->kind, CK_EDIT);
    });
}

TEST(Strips, AFrameResizeReplacesStripsAndTheirControls) {
    runProgram("", [&](int, char**) {
        WindowRecord* strip = tkFindWindow(2, 1, 1);
        WindowRecord* chain = tkFindWindow(29, 1, 1);
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(chain, nullptr);
        HWND label = GetDlgItem(chain->window, 3);
        HWND list = GetDlgItem(chain->window, 4);
        HWND bar = GetDlgItem(chain->window, 5);
        // The places are taken before the frame changes, as the checks at the end need something
        // to compare with.
        RECT labelBefore = placeInFrame(label), listBefore = placeInFrame(list), barBefore = placeInFrame(bar);
        ShowWindow(tkFrame, SW_SHOWNORMAL);
        // MoveWindow has the frame handle its new size before it returns, so the places can be
        // read at once without running messages.
        MoveWindow(tkFrame, 0, 0, 900, 700, TRUE);
        RECT frame{};
        GetClientRect(tkFrame, &frame);
        RECT s = placeInFrame(strip->window);
        EXPECT_EQ(s.top, frame.bottom - 73);
        EXPECT_EQ(s.right, frame.right);
        ControlRecord* status = tkFindControl(strip, 41, 0);
        // The canvas has to follow its window. In a strip 802 pixels wide it would measure 802 - 3
        // - 467 = 332.
        EXPECT_EQ(status->ownCanvas->width, (s.right - s.left) - 3 - 467);
        // The static before the list box follows the dialog's new width; the
        // list box ends the walk, so it and what follows keep their places.
        EXPECT_NE(placeInFrame(label).right, labelBefore.right);
        EXPECT_EQ(placeInFrame(list).right, listBefore.right);
        EXPECT_EQ(placeInFrame(bar).right, barBefore.right);
    });
}

TEST(Strips, ChainControlsStartAsTheirResourcesSay) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(29, 1, 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(textOf(GetDlgItem(r->window, 3)), "") << "an empty first text sets no text";
        EXPECT_EQ(GetScrollPos(GetDlgItem(r->window, 5), SB_CTL), 0);
        EXPECT_EQ(GetScrollPos(GetDlgItem(r->window, 6), SB_CTL), 10001);
        EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(r->window, 5), GWLP_USERDATA), 100);
        EXPECT_EQ(tkFindControl(r, 4, 0)->kind, CK_LISTBOX);
        EXPECT_EQ(tkFindControl(r, 7, 0)->kind, CK_CANVAS);
        // No control was picked for the focus here, whereas dialog 26 picks its first edit field.
        EXPECT_EQ(r->focusControl, 0);
    });
}

TEST(Windows, GraphicWindowsOfEveryKind) {
    runProgram("", [&](int, char**) {
        WindowRecord* main = tkFindWindow(0, 0, 1);
        ASSERT_NE(main, nullptr);
        // Window numbers lead to different kinds of window: 0 is a child of the MDI client area,
        // 138 is topmost, and 32 stands on its own outside the frame.
        EXPECT_TRUE(main->flags & WF_MDICHILD);
        EXPECT_TRUE(main->flags & WF_PLACED);
        ASSERT_NE(main->ownCanvas, nullptr);
        ASSERT_NE(main->backingCanvas, nullptr);
        EXPECT_TRUE(main->backingCanvas->flags & CF_BACKING_VALID);
        EXPECT_EQ(GetParent(main->window), tkClient);

        WindowRecord* plot = tkFindWindow(138, 0, 1);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(textOf(plot->window), "Plot Window");
        EXPECT_TRUE(GetWindowLongA(plot->window, GWL_EXSTYLE) & WS_EX_TOPMOST);

        WindowRecord* top = tkFindWindow(32, 0, 1);
        ASSERT_NE(top, nullptr);
        EXPECT_FALSE(GetWindowLongA(top->window, GWL_STYLE) & WS_CHILD);
        // For a popup window GetParent gives the owner, so this also shows that window 32 has no
        // owner, which the style test above could not tell.
        EXPECT_EQ(GetParent(top->window), nullptr);
    });
}

// A top-level graphic window closed by its close command or by a close
// sent to it alone: the program gets one close event for it, and its
// record is gone.
TEST(Windows, AGraphicWindowClosedEitherWayTellsTheProgramOnce) {
    runProgram("", [&](int, char**) {
        const struct {
            const char* what;
            UINT msg;
            WPARAM command;
        } cases[] = {{"close command", WM_SYSCOMMAND, SC_CLOSE}, {"bare close", WM_CLOSE, 0}};
        // The second case opens the same two numbers again, so it also shows that a closed window
        // can be rebuilt.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (int n : {32, 138}) {
                WindowRecord* r = tkFindWindow(n, 0, 1);
                ASSERT_NE(r, nullptr);
                // Messages left from opening the window are handled first, so that what is counted
                // below comes from the close.
                tkDrainMessages();
                SendMessageA(r->window, c.msg, c.command, 0);
                int closes = 0;
                // The queue is walked without taking anything out, which leaves the event for the
                // wait further down.
                for (const EventRecord* e = tkQueueHead(); e; e = e->next)
                    if (e->code == EV_CLOSE) ++closes;
                EXPECT_EQ(closes, 1) << "window " << n;
                EXPECT_EQ(tkFindWindow(n, 0, 0), nullptr) << "window " << n;
                int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
                const int windows[1] = {n};
                // The record is already gone, yet the event still reaches a wait that lists the
                // window's number: events name their window by number and do not need the record.
                EXPECT_EQ(tkWaitEvent(0, nullptr, 0, windows, 1, &x, &y, &dialog, &window, modifiers), EV_CLOSE);
                EXPECT_EQ(window, n);
            }
        }
    });
}

TEST(Windows, AnMdiDialogWithAClassOfItsOwnKeepsItWhenOpenedAgain) {
    runProgram("", [&](int, char**) {
        for (int round = 0; round < 2; ++round) {
            WindowRecord* r = tkFindWindow(30, 1, 1);
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(r->flags & WF_MDICHILD);
            char cls[64];
            GetClassNameA(r->window, cls, sizeof cls);
            // The class name ends in the dialog's number plus 1000, 1030 for dialog 30. In the
            // second round the class has been used before, and opening must cope with that and end
            // with the same name.
            EXPECT_STREQ(cls, "MDIClass1030");
            EXPECT_EQ(tkFindControl(r, 1, 0)->kind, CK_PUSHBUTTON);
            tkCloseWindow(30);
        }
    });
}

TEST(Windows, RedrawRequestsOnlyForShownWindows) {
    runProgram("", [&](int, char**) {
        EXPECT_EQ(tkRequestRedraw(41), 1) << "no such window";
        WindowRecord* r = tkFindWindow(0, 0, 1);
        ASSERT_NE(r, nullptr);
        // Opening the window may have queued events of its own. They are dropped so that an empty
        // queue below speaks for the request alone.
        tkFreeQueuedEvents();
        // The answer 0 says that the window exists, not that a redraw was queued. A window not yet
        // shown queues nothing.
        EXPECT_EQ(tkRequestRedraw(0), 0);
        EXPECT_EQ(tkQueueHead(), nullptr) << "not shown yet";
        tkShowWindow(r);
        while (tkQueueHead()) tkUnlinkEvent(const_cast<EventRecord*>(tkQueueHead()));
        EXPECT_EQ(tkRequestRedraw(0), 0);
        // 0 and 1000 name the same window, so the second request finds the first one waiting and
        // the queue keeps a single event, with window 0 in it.
        EXPECT_EQ(tkRequestRedraw(1000), 0);
        ASSERT_NE(tkQueueHead(), nullptr);
        EXPECT_EQ(tkQueueHead()->code, EV_WINDOW_REDRAW);
        EXPECT_EQ(tkQueueHead()->window, 0);
        EXPECT_EQ(tkQueueHead()->next, nullptr) << "a second request merges";
        EXPECT_EQ(tkCancelRedraw(0), 0);
        EXPECT_EQ(tkQueueHead(), nullptr);
    });
}

TEST(Windows, RedrawNowPaintsTheDialogAndItsControlsBeforeItReturns) {
    runProgram("", [&](int, char**) {
        EXPECT_EQ(tkRedrawNow(41), 1) << "no such window";
        WindowRecord* r = tkFindWindow(26, 1, 1);
        ASSERT_NE(r, nullptr);
        tkShowWindow(r);
        // Pending painting is finished first, so that the areas marked below are the ones
        // tkRedrawNow has to deal with.
        tkDrainMessages();
        const HWND controls[] = {GetDlgItem(r->window, 10), GetDlgItem(r->window, 1), GetDlgItem(r->window, 9)};
        InvalidateRect(r->window, nullptr, TRUE);
        for (HWND c : controls) {
            ASSERT_NE(c, nullptr);
            InvalidateRect(c, nullptr, TRUE);
            // GetUpdateRect is true while something waits to be painted. Without this check, the
            // false answers after the redraw could come from controls that were never marked.
            EXPECT_TRUE(GetUpdateRect(c, nullptr, FALSE));
        }
        EXPECT_EQ(tkRedrawNow(26), 0);
        EXPECT_FALSE(GetUpdateRect(r->window, nullptr, FALSE));
        for (HWND c : controls) EXPECT_FALSE(GetUpdateRect(c, nullptr, FALSE)) << GetDlgCtrlID(c);
        tkCloseWindow(26);
    });
}

TEST(Windows, ToolkitFontChangeMarksCanvases) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(0, 0, 1);
        WindowRecord* palette = tkFindWindow(1, 1, 1);
        tkMarkFontChange();
        // The call marks the canvases of both kinds, the one a graphic window owns and those of
        // controls in a strip.
        EXPECT_TRUE(r->ownCanvas->flags & CF_FONT_RESELECT);
        EXPECT_TRUE(tkFindControl(palette, 63, 0)->ownCanvas->flags & CF_FONT_RESELECT);
        int h = 0, w = 0;
        tkSetDefaultFont("Fonts.inc");
        EXPECT_EQ(tkGetFontSize(&h, &w), -13);
    });
}

using FatalDeathTest = ::testing::Test;

TEST(FatalDeathTest, AMissingGraphicWindowResourceEndsTheProgram) {
    // EXPECT_EXIT looks for the pattern in what the child wrote to the standard error stream,
    // which is where the answering script puts the box's texts. The class of non-letters bridges
    // whatever separates title and message. Graphic window 77 is reported as resource 1077.
    EXPECT_EXIT(fatalDuring([] { tkFindWindow(77, 0, 1); }), ::testing::ExitedWithCode(255),
                "Fatal ZUV Error[^A-Za-z]*Resource 1077 Not Found");
}

TEST(FatalDeathTest, WindowMinusOneLooksForResourceNineHundredNinetyNine) {
    // The sum is -1 + 1000 = 999. Unlike a lookup of window 999 itself, which just returns null,
    // this one is fatal.
    EXPECT_EXIT(fatalDuring([] { tkFindWindow(-1, 0, 1); }), ::testing::ExitedWithCode(255),
                "Resource 999 Not Found");
}

TEST(FatalDeathTest, AMissingDialogEndsTheProgram) {
    // A dialog is reported under its plain number, 77, without the 1000 added for graphic windows.
    EXPECT_EXIT(fatalDuring([] { tkFindWindow(77, 1, 1); }), ::testing::ExitedWithCode(255),
                "Fatal ZUV Error[^A-Za-z]*Loading Modeless Dialog 77");
}

TEST(FatalDeathTest, AChainWithAnUnknownControlKindEndsTheProgram) {
    EXPECT_EXIT(fatalDuring([] { tkFindWindow(31, 1, 1); }), ::testing::ExitedWithCode(255),
                "Fatal ZUV Error[^A-Za-z]*Finding Resource 12, 60");
}
}  // namespace windows_test
