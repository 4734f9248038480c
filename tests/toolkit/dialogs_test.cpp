// The dialog pattern: a dialog waited for alone with menus refused until OK
// or Cancel; the command translation of its controls; scroll bars and their
// values; dialog placement.
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

namespace {

// One wait for dialog n alone: the leading 0 refuses menus, and the null list with count 0 names
// no graphic window. The -5 presets stay in place if the wait writes nothing, so a dialog number
// that was not reported fails the caller's comparison with 26.
int waitDialog(int n, int* dialog = nullptr) {
    int d = -5, w = -5, x, y, mods[6];
    int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &d, &w, mods);
    if (dialog) *dialog = d;
    return code;
}

// Waits until an event other than a redraw arrives.
int nextDialogEvent(int n, int* dialog = nullptr) {
    int code;
    // A redraw can arrive between two scripted actions, and a caller that expects exactly one
    // code, such as 7, would fail on it. A code other than a redraw is handed over as it is.
    do code = waitDialog(n, dialog);
    while (code == EV_DIALOG_REDRAW || code == EV_WINDOW_REDRAW);
    return code;
}

// Gives null when dialog n has no child with this id. The handle is looked up afresh on each call,
// so none is kept from an earlier dialog.
HWND item(int n, int id) { return GetDlgItem(tkGetWindowHandle(n), id); }

void clickItem(int n, int id) { clickCentre(item(n, id)); }

// The buffer is zeroed first, so a failed read gives an empty string. Text longer than 255
// characters is cut.
std::string textOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Dialog n shown, its commands accepted as during a wait, the queue empty.
WindowRecord* shownAndWaiting(int n) {
    WindowRecord* r = tkFindWindow(n, 1, 1);
    tkShowWindow(r);
    // The flag is raised after showing and the queue is emptied last, so what showing the dialog
    // queued is gone and tkQueueHead() can only come from the command under test. tkWaiting is
    // global; the tests that call this put it back to 0.
    tkWaiting = 1;
    tkFreeQueuedEvents();
    return r;
}

// The control keeps the bare pointer, so value must outlive the dialog's use of it. digits sets
// the decimals of the rewritten text: 0.5 with 3 digits becomes "0.500". CO_BOUND is added with |=
// so that the control's other options survive.
void bindReal(int n, int id, double* value, int digits) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    c->variable = value;
    c->binding = BT_REAL;
    c->digits = digits;
    c->options |= CO_BOUND;
}

}  // namespace

TEST(DialogWait, ADialogWaitedAloneRefusesMenusAndOtherWindowsUntilCancel) {
    runProgram("", [&](int, char**) {
        // The list of graphic windows whose events the wait reports. It holds window 0, so a click
        // there comes back as code 0, and both loops on this list run until they see it.
        const int graphics[] = {0};
        {
            // The program's own wait comes first, with menus accepted.
            zuvtest::IdleScript script({act([] { clickAt(tkGetWindowHandle(0), 10, 10); })});
            int code;
            do code = tkWaitEvent(1, nullptr, 0, graphics, 1, nullptr, nullptr, nullptr, nullptr, nullptr);
            while (code != 0);
        }
        // The first two actions try to reach past the dialog, by a click in window 0 and by
        // closing the frame. The third clicks control 2, which ends the loop with EV_CANCEL;
        // without it the loop would go on waiting.
        zuvtest::IdleScript script({act([] { clickAt(tkGetWindowHandle(0), 10, 10); }),
                                    act([] { PostMessageA(tkFrame, WM_CLOSE, 0, 0); }),
                                    act([] { clickItem(26, 2); })});
        // Every code is kept, because a click or menu pick that slipped through would come before
        // the cancel and the last code alone would not show it.
        std::vector<int> codes;
        int dialog = -5, code;
        do {
            code = waitDialog(26, &dialog);
            codes.push_back(code);
        } while (code != EV_ENTER && code != EV_CANCEL);
        EXPECT_EQ(code, EV_CANCEL);
        EXPECT_EQ(dialog, 26);
        for (int c : codes) {
            EXPECT_NE(c, 0) << "a click in window 0";
            EXPECT_NE(c, EV_MENU) << "a menu pick";
        }
        // Cancel ends the wait but leaves the dialog current.
        EXPECT_EQ(tkCurrentDialog, tkGetWindowHandle(26));
        // The menu bar was disabled for the dialog's wait, without greying.
        HMENU bar = GetMenu(tkFrame);
        EXPECT_TRUE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_DISABLED);
        EXPECT_FALSE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_TRUE(platform::wmOpenPopupMenus().empty());
        // The next wait with menus accepted enables the bar again.
        zuvtest::IdleScript again({act([] { clickAt(tkGetWindowHandle(0), 10, 10); })});
        // The same call as at the start, so the bar's state depends on what the latest wait
        // accepts and not on the dialog having been shown once.
        do code = tkWaitEvent(1, nullptr, 0, graphics, 1, nullptr, nullptr, nullptr, nullptr, nullptr);
        while (code != 0);
        EXPECT_FALSE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_DISABLED);
    });
}

TEST(DialogWait, OkWhileAnEditFieldHasTheFocusStoresItsValueFirst) {
    runProgram("", [&](int, char**) {
        double value = 2.5;
        bindReal(26, 10, &value, 2);
        // The click on the field gives it the focus. The text is then replaced and OK clicked
        // while the focus is still there, so 7.25 reaches the variable only if OK first does what
        // leaving the field does.
        zuvtest::IdleScript script({act([] { clickItem(26, 10); }), act([] {
                                        SetWindowTextA(item(26, 10), "7.25");
                                        clickItem(26, 1);
                                    })});
        int code;
        // Entering field 10 reports an event of its own before OK does, so the loop passes over
        // codes until EV_ENTER.
        do code = nextDialogEvent(26);
        while (code != EV_ENTER);
        EXPECT_DOUBLE_EQ(value, 7.25);
        // 0 means that no edit field is being entered any more.
        EXPECT_EQ(tkFindWindow(26, 1, 0)->focusControl, 0);
    });
}

TEST(DialogCommands, EnteringAnEditQueuesAnEventAndLeavingItRewritesTheText) {
    runProgram("", [&](int, char**) {
        double value = 1.0 / 3.0;
        bindReal(26, 13, &value, 3);
        WindowRecord* r = shownAndWaiting(26);
        // The low word is the control's id and the high word its notification: 256 is entering the
        // field here, 512 is leaving it below. The command is called directly, so no mouse or
        // focus handling takes part.
        tkDialogCommand(r->window, MAKEWPARAM(13, 256), item(26, 13));
        // ASSERT and not EXPECT, since the next line reads through the pointer.
        ASSERT_NE(tkQueueHead(), nullptr);
        EXPECT_EQ(tkQueueHead()->code, 13);
        EXPECT_EQ(r->focusControl, 13);
        // Both ends start at 9, so a start of 0 proves that EM_GETSEL wrote it. The selection from
        // 0 to the text's length is the whole field, so typing replaces the old value.
        DWORD start = 9, end = 9;
        SendMessageA(item(26, 13), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, textOf(item(26, 13)).size());
        tkFreeQueuedEvents();
        // Leaving reads "0.5" into the variable and writes it back with the 3 digits bound above,
        // as "0.500".
        SetWindowTextA(item(26, 13), "0.5");
        tkDialogCommand(r->window, MAKEWPARAM(13, 512), item(26, 13));
        EXPECT_EQ(tkQueueHead(), nullptr) << "leaving a field queues nothing";
        EXPECT_EQ(textOf(item(26, 13)), "0.500");
        EXPECT_DOUBLE_EQ(value, 0.5);
        EXPECT_EQ(r->focusControl, 0);
        tkWaiting = 0;
    });
}

TEST(DialogCommands, ListBoxesReportOnlyASelectionChange) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = shownAndWaiting(26);
        // Notification 4 must leave the queue empty; notification 1 is the selection change and
        // queues the list's id, 9.
        tkDialogCommand(r->window, MAKEWPARAM(9, 4), item(26, 9));
        EXPECT_EQ(tkQueueHead(), nullptr);
        tkDialogCommand(r->window, MAKEWPARAM(9, 1), item(26, 9));
        ASSERT_NE(tkQueueHead(), nullptr);
        EXPECT_EQ(tkQueueHead()->code, 9);
        tkWaiting = 0;
    });
}

TEST(DialogCommands, ARadioButtonReadsItsGroupAndReportsItsOwnId) {
    runProgram("", [&](int, char**) {
        std::int32_t choice = 0;
        // Control 5 is the group that owns the variable, while 6 and 7 are its buttons. BT_INDEX
        // stores the position in the group from 0, so button 7 gives 1, yet the event carries the
        // id 7.
        ControlRecord* group = tkFindWindowControl(26, 5, 1);
        group->variable = &choice;
        group->binding = BT_INDEX;
        // A styled radio button reports its click as a press (1048).
        zuvtest::IdleScript script({act([] {
            // The press message is sent by hand, without a click that would move the check mark,
            // so both buttons are set first to the state the group is read from.
            SendMessageA(item(26, 6), BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageA(item(26, 7), BM_SETCHECK, BST_CHECKED, 0);
            SendMessageA(tkGetWindowHandle(26), TKM_PRESS, 7, reinterpret_cast<LPARAM>(item(26, 7)));
        })});
        EXPECT_EQ(nextDialogEvent(26), 7);
        EXPECT_EQ(choice, 1);
    });
}

TEST(DialogCommands, AClickedRadioButtonAndCheckBoxSetTheirVariables) {
    runProgram("", [&](int, char**) {
        std::int32_t choice = 0;
        // A BT_FLAG variable is one byte, while the BT_INDEX one above is 32 bits wide; the types
        // must match the bindings because the controls write through the pointers.
        std::int8_t flag = 0;
        ControlRecord* group = tkFindWindowControl(26, 5, 1);
        group->variable = &choice;
        group->binding = BT_INDEX;
        ControlRecord* check = tkFindWindowControl(26, 8, 1);
        check->variable = &flag;
        check->binding = BT_FLAG;
        zuvtest::IdleScript script({act([] { clickItem(26, 7); }), act([] { clickItem(26, 8); })});
        // Each call takes one event, so the checks follow the order of the clicks: first the radio
        // button, then the check box.
        EXPECT_EQ(nextDialogEvent(26), 7);
        EXPECT_EQ(choice, 1);
        EXPECT_EQ(SendMessageA(item(26, 6), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(nextDialogEvent(26), 8);
        EXPECT_EQ(flag, 1);
    });
}

TEST(DialogCommands, RadioButtonsWithoutAGroupControlStillReport) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = shownAndWaiting(28);
        // The group is walked round once and the command goes on.
        EXPECT_EQ(tkDialogCommand(r->window, MAKEWPARAM(4, 0), item(28, 4)), 1);
        ASSERT_NE(tkQueueHead(), nullptr);
        EXPECT_EQ(tkQueueHead()->code, 4);
        tkWaiting = 0;
    });
}

TEST(DialogCommands, CommandsOfDialogsNotShownAreRefused) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(26, 1, 1);
        // The record exists but the dialog was never shown, so even OK returns 0, where a handled
        // command returns 1. The second call passes the frame, which is no dialog.
        EXPECT_EQ(tkDialogCommand(r->window, MAKEWPARAM(1, 0), item(26, 1)), 0);
        EXPECT_EQ(tkDialogCommand(tkFrame, MAKEWPARAM(1, 0), nullptr), 0);
    });
}

TEST(ScrollBars, PositionsBecomeValues) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(26, 1, 1);
        // Control 11 is the horizontal bar, 12 the label linked to show its value and 14 the
        // vertical bar.
        ControlRecord* bar = tkFindControl(r, 11, 0);
        ControlRecord* label = tkFindControl(r, 12, 1);
        ControlRecord* vertical = tkFindControl(r, 14, 0);
        std::int32_t whole = -1;
        double real = -1;
        bar->variable = &whole;
        bar->binding = BT_LONG | BF_LIMITS;
        bar->minimum.i = 0;
        bar->maximum.i = 100;
        bar->link = label;
        // The bar's travel ends at 10001, so 5000 is about half of it and gives 50 in the range 0
        // to 100. The end itself must give exactly 100.
        SetScrollPos(bar->window, SB_CTL, 5000, FALSE);
        EXPECT_EQ(tkScrollToValue(bar), 1);
        EXPECT_EQ(whole, 50);
        EXPECT_EQ(textOf(label->window), "50");
        SetScrollPos(bar->window, SB_CTL, 10001, FALSE);
        tkScrollToValue(bar);
        EXPECT_EQ(whole, 100);

        bar->variable = &real;
        bar->binding = BT_REAL | BF_LIMITS;
        bar->digits = 2;
        bar->minimum.d = 0;
        bar->maximum.d = 1;
        // The bar still stands at 10001 from above, so the new limits 0 to 1 give 1.0, and 2
        // digits make the label read "1.00".
        tkScrollToValue(bar);
        EXPECT_EQ(real, 1.0);
        EXPECT_EQ(textOf(label->window), "1.00");

        vertical->variable = &whole;
        vertical->binding = BT_LONG | BF_LIMITS;
        vertical->minimum.i = -5;
        vertical->maximum.i = 25;
        // Position 0 is the top, so a vertical bar counts down from its maximum: here 25 and not
        // -5.
        SetScrollPos(vertical->window, SB_CTL, 0, FALSE);
        tkScrollToValue(vertical);
        EXPECT_EQ(whole, 25) << "the top of a vertical bar is the largest value";

        // Without a variable the bar keeps its value itself.
        bar->variable = nullptr;
        bar->binding = 0;
        SetScrollPos(bar->window, SB_CTL, 1234, FALSE);
        tkScrollToValue(bar);
        // With no binding the raw position is stored, not scaled by the limits that are still set.
        EXPECT_EQ(bar->saved.i, 1234);
        EXPECT_EQ(tkScrollToValue(nullptr), 0);
    });
}

TEST(ScrollBars, ScrollCodesMoveTheBarAndThumbReleaseReports) {
    runProgram("", [&](int, char**) {
        WindowRecord* r = tkFindWindow(26, 1, 1);
        tkShowWindow(r);
        ControlRecord* bar = tkFindControl(r, 11, 0);
        HWND h = bar->window;
        tkWaiting = 1;
        tkFreeQueuedEvents();
        SetScrollPos(h, SB_CTL, 500, FALSE);
        // Each step starts where the one before left the bar, so their order matters. From 500,
        // code 1 adds 100 and code 0 takes it off again; code 3 adds 1000 and code 2 takes it off.
        // Code 5 goes to the position given with it, 6 to the start and 7 to the end, 10001.
        struct Step {
            int code, position, expect;
        } steps[] = {{1, 0, 600}, {0, 0, 500}, {3, 0, 1500}, {2, 0, 500}, {5, 4321, 4321}, {6, 0, 0}, {7, 0, 10001}};
        for (const Step& s : steps) {
            EXPECT_EQ(tkDialogScroll(r->window, MAKEWPARAM(s.code, s.position), h), 1);
            EXPECT_EQ(GetScrollPos(h, SB_CTL), s.expect) << "code " << s.code;
        }
        EXPECT_EQ(tkQueueHead(), nullptr) << "only release and end report";
        // Code 4 is the release of the thumb, and the event it queues carries the bar's id, 11.
        tkDialogScroll(r->window, MAKEWPARAM(4, 200), h);
        ASSERT_NE(tkQueueHead(), nullptr);
        EXPECT_EQ(tkQueueHead()->code, 11);
        // A scroll code that is not handled, or a message without a bar's window, returns 0.
        EXPECT_EQ(tkDialogScroll(r->window, MAKEWPARAM(9, 0), h), 0);
        EXPECT_EQ(tkDialogScroll(r->window, MAKEWPARAM(1, 0), nullptr), 0);
        tkWaiting = 0;
    });
}

TEST(Placement, DialogPlacementResourcesPlaceTemplateDialogs) {
    runProgram("", [&](int, char**) {
        ShowWindow(tkFrame, SW_SHOWMAXIMIZED);
        RECT frame{};
        GetClientRect(tkFrame, &frame);
        // 86 and 87 differ in placement: 86 is centred vertically with its left edge at the right
        // end of the client area, and 87 starts 10 from the left and 50 above the bottom.
        for (int n : {86, 87}) {
            WindowRecord* r = tkFindWindow(n, 1, 1);
            ASSERT_NE(r, nullptr);
            tkShowWindow(r);
            RECT w{};
            GetWindowRect(r->window, &w);
            POINT at{w.left, w.top};
            // GetWindowRect gives screen coordinates, while the frame's rectangle is in client
            // coordinates. Without the conversion the frame's own position would be added to both
            // values.
            ScreenToClient(tkFrame, &at);
            if (n == 86) {
                // For a client height of 700 and a dialog 200 high this is (700 - 200) / 2 = 250.
                EXPECT_EQ(at.y, (frame.bottom - (w.bottom - w.top)) / 2);
                EXPECT_EQ(at.x, frame.right);
            } else {
                EXPECT_EQ(at.y, frame.bottom - 50);
                EXPECT_EQ(at.x, 10);
            }
        }
    });
}
