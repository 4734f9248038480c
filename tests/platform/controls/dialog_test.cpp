// The dialog manager: dialogs from templates, modal and modeless, the
// dialog keyboard, the default button, and the dialog item helpers.
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/resource/templates.h"

namespace {

using namespace ctltest;

// The tests rely on the ids in this template: 10 is an edit, 20 to 22 a radio group, 30 a check
// box, 40 a list box, 50 a combo box, 61 a static and 9 a push button.
constexpr int kSample = 100;

// Carries data both ways between a test and sampleProc: the procedure fills in the commands and
// the WM_INITDIALOG arguments, while staticBrush is set by the test for the procedure to hand out.
struct Seen {
    std::vector<int> commands;
    HWND initFocus = nullptr;
    LPARAM initParam = 0;
    HBRUSH staticBrush = nullptr;
};

// Points to a Seen on the running test's stack, so a test that sets it puts it back to null before
// it returns. While it is null, sampleProc records nothing and still works.
Seen* seen = nullptr;

// TRUE means the message was dealt with, FALSE leaves it to the dialog manager. The colour message
// is the exception: there the return value is the brush itself.
INT_PTR CALLBACK sampleProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        if (seen) {
            seen->initFocus = reinterpret_cast<HWND>(wParam);
            seen->initParam = lParam;
        }
        SendDlgItemMessageA(dlg, 40, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Heads"));
        SendDlgItemMessageA(dlg, 40, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Concentration"));
        SendDlgItemMessageA(dlg, 50, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Rainbow"));
        SendDlgItemMessageA(dlg, 50, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Grey"));
        SendDlgItemMessageA(dlg, 50, CB_SETCURSEL, 0, 0);
        // TRUE lets the dialog manager put the focus on the control named in wParam, the first tab
        // stop. The tests that count Tabs start from there.
        return TRUE;
    case WM_COMMAND:
        // The notification code in the high word is not looked at, so controls that merely report
        // a change land here too. That is why the tests search the list for an id instead of
        // comparing it whole.
        if (seen) seen->commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The command's id becomes the result of DialogBoxParamA, so a modal test can tell OK
            // from Cancel by the return value.
            EndDialog(dlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_USER + 5:
        // A dialog procedure's own return value says only whether it handled the message. The
        // answer for the sender is stored here and takes effect because TRUE follows.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1234);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Just control 61 gets the brush; for other statics, or with no brush set, FALSE keeps the
        // default colours.
        if (seen && seen->staticBrush && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == 61)
            return reinterpret_cast<INT_PTR>(seen->staticBrush);
        return FALSE;
    default: return FALSE;
    }
}

// "#32770" is the system's window class for dialogs. The result is null once the dialog is gone,
// which one test uses as proof that it was destroyed.
HWND theDialog() { return zuvtest::findWindow("#32770", "Interpolation Options"); }
int focusId() { return GetDlgCtrlID(GetFocus()); }

// Runs the sample dialog modally with steps for its idle moments.
INT_PTR runSample(std::vector<std::function<bool()>> steps, HWND owner = nullptr, LPARAM param = 0) {
    // DialogBoxParamA runs its own message loop and returns only when the dialog ends, so the
    // script must exist before the call. One of the steps has to lead to EndDialog, or the call
    // would not come back.
    zuvtest::IdleScript script(std::move(steps));
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSample), owner, sampleProc, param);
}

TEST(Dialog, TabOrderFocusAndTheDefaultButton) {
    setUp();
    Seen s;
    seen = &s;
    std::vector<int> order;
    std::vector<int> back;
    LRESULT defId = 0;
    bool helpShownDefault = false, okShownDefault = true;
    const INT_PTR r = runSample({[&] {
                                     // The first tab stop has the focus, its text selected.
                                     order.push_back(focusId());
                                     // Twelve Tabs for twelve stops lead back to the edit, 10. The
                                     // injected keys are handled by the dialog's loop after this
                                     // step returns, so the focus is read in the next one.
                                     for (int i = 0; i < 12; ++i) injectKey(VK_TAB);
                                     return true;
                                 },
                                 [&] {
                                     order.push_back(focusId());
                                     // Backwards from the first stop wraps round to the last,
                                     // button 9.
                                     injectKey(VK_TAB, zuvtest::kShift);
                                     return true;
                                 },
                                 [&] {
                                     back.push_back(focusId());
                                     HWND dlg = theDialog();
                                     // The answer holds the id in the low word and DC_HASDEFID in
                                     // the high word. It still names OK while button 9 has the
                                     // focus and is drawn as the default: the look moves, the
                                     // stored id does not.
                                     defId = SendMessageA(dlg, DM_GETDEFID, 0, 0);
                                     // The focused push button shows as the default.
                                     helpShownDefault = (GetWindowLongA(GetDlgItem(dlg, 9), GWL_STYLE) & BS_TYPEMASK) ==
                                                        static_cast<LONG>(BS_DEFPUSHBUTTON);
                                     okShownDefault = (GetWindowLongA(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK) ==
                                                      static_cast<LONG>(BS_DEFPUSHBUTTON);
                                     injectKey(VK_TAB);  // back to the edit: OK is the default again
                                     return true;
                                 },
                                 [&] {
                                     HWND dlg = theDialog();
                                     okShownDefault = (GetWindowLongA(GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK) ==
                                                      static_cast<LONG>(BS_DEFPUSHBUTTON);
                                     // The focus is in the edit again, so Enter presses the
                                     // default button and the dialog ends with IDOK.
                                     injectKey(VK_RETURN);
                                     return true;
                                 }},
                                nullptr, 42);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(s.initParam, 42);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], 10);
    EXPECT_EQ(order[1], 10);  // twelve stops round the dialog
    EXPECT_EQ(back, std::vector<int>{9});
    EXPECT_EQ(defId, MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_TRUE(helpShownDefault);
    EXPECT_TRUE(okShownDefault);
    EXPECT_NE(std::find(s.commands.begin(), s.commands.end(), IDOK), s.commands.end());
    seen = nullptr;
}

TEST(Dialog, EachTabStopInTurn) {
    setUp();
    std::vector<int> stops;
    std::vector<std::function<bool()>> steps;
    // Each step notes the focus first and then moves on, so the first entry is the starting
    // control and the twelfth Tab is not recorded. Escape as a thirteenth step ends the dialog.
    for (int i = 0; i < 12; ++i)
        steps.push_back([&] {
            stops.push_back(focusId());
            injectKey(VK_TAB);
            return true;
        });
    steps.push_back([&] {
        injectKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(runSample(steps), IDCANCEL);
    // The order does not follow the ids: 1001 comes between 50 and 60, and 9 comes last. The radio
    // buttons 20 to 22 count as one stop, because within the group the arrows do the moving.
    EXPECT_EQ(stops, (std::vector<int>{10, 20, 30, 31, 32, 40, 50, 1001, 60, IDOK, IDCANCEL, 9}));
}

TEST(Dialog, ArrowsMoveInARadioGroupAndMnemonicsJump) {
    setUp();
    Seen s;
    seen = &s;
    int checkedAfterDown = 0, checkedAfterUp = 0, afterKriging = 0, afterLabel = 0, focusAfterBox = 0;
    const INT_PTR r = runSample({[&] {
                                     // Tab goes from 10 to 20, then the two Downs go to 21 and 22.
                                     // Moving by arrow also checks the button, which is what the
                                     // next step reads.
                                     injectKey(VK_TAB);  // to the radio group
                                     injectKey(VK_DOWN);
                                     injectKey(VK_DOWN);
                                     return true;
                                 },
                                 [&] {
                                     HWND dlg = theDialog();
                                     checkedAfterDown = IsDlgButtonChecked(dlg, 22) ? 22 : 0;
                                     injectKey(VK_UP);
                                     return true;
                                 },
                                 [&] {
                                     HWND dlg = theDialog();
                                     checkedAfterUp = IsDlgButtonChecked(dlg, 21) ? 21 : 0;
                                     injectKey('L', zuvtest::kAlt);  // Alt+L: Linear
                                     return true;
                                 },
                                 [&] {
                                     // Holds two checks in one number: the focused id if radio
                                     // button 20 is checked, otherwise -1. The expected 20
                                     // therefore needs both the check and the focus.
                                     afterKriging = IsDlgButtonChecked(theDialog(), 20) ? focusId() : -1;
                                     injectKey('S', zuvtest::kAlt);  // a check box: toggled
                                     // A label cannot take the focus, so its mnemonic passes it to
                                     // the next control, the edit 10.
                                     injectKey('N', zuvtest::kAlt);  // a label: the control after it
                                     return true;
                                 },
                                 [&] {
                                     afterLabel = focusId();
                                     // Despite its name this is the state of check box 30, where 1
                                     // is BST_CHECKED.
                                     focusAfterBox = IsDlgButtonChecked(theDialog(), 30);
                                     // The command of button 9 is recorded but does not end the
                                     // dialog, so one more step with Escape is needed.
                                     injectKey('H', zuvtest::kAlt);  // a push button: its command
                                     return true;
                                 },
                                 [&] {
                                     injectKey(VK_ESCAPE);
                                     return true;
                                 }});
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(checkedAfterDown, 22);
    EXPECT_EQ(checkedAfterUp, 21);
    EXPECT_EQ(afterKriging, 20);
    EXPECT_EQ(afterLabel, 10);
    EXPECT_EQ(focusAfterBox, 1);
    ASSERT_GE(s.commands.size(), 2u);
    EXPECT_NE(std::find(s.commands.begin(), s.commands.end(), 9), s.commands.end());
    seen = nullptr;
}

TEST(Dialog, EnterOnAButtonAndEscapeAndTheCloseBox) {
    setUp();
    // The keys of a row are pressed in one dialog, and each row opens a new one with the focus on
    // 10. Two Shift+Tabs go to 9 and then to Cancel, where Enter presses the focused button and
    // not OK.
    struct Case {
        std::vector<std::pair<UINT, unsigned>> keys;
        INT_PTR want;
    } cases[] = {
        {{{VK_RETURN, 0}}, IDOK},
        {{{VK_ESCAPE, 0}}, IDCANCEL},
        {{{VK_TAB, zuvtest::kShift}, {VK_TAB, zuvtest::kShift}, {VK_RETURN, 0}}, IDCANCEL},  // Enter on Cancel
        {{{VK_TAB, zuvtest::kShift}, {VK_TAB, zuvtest::kShift}, {VK_SPACE, 0}}, IDCANCEL},   // Space on Cancel
    };
    for (const auto& c : cases) {
        const INT_PTR r = runSample({[&] {
            for (auto [vk, mods] : c.keys) injectKey(vk, mods);
            return true;
        }});
        EXPECT_EQ(r, c.want);
    }
    const INT_PTR closed = runSample({[&] {
        // Posted, not sent, so the close is handled by the dialog's loop after the step has
        // returned.
        PostMessageA(theDialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }});
    EXPECT_EQ(closed, IDCANCEL);
    // A disabled Cancel button: Escape and the close box do nothing.
    const INT_PTR r = runSample({[&] {
                                     // With Cancel disabled, neither Escape nor WM_CLOSE may end
                                     // the dialog. It then survives to the second step, where
                                     // Enter ends it, so a final IDOK shows that both were
                                     // ignored.
                                     EnableWindow(GetDlgItem(theDialog(), IDCANCEL), FALSE);
                                     injectKey(VK_ESCAPE);
                                     PostMessageA(theDialog(), WM_CLOSE, 0, 0);
                                     return true;
                                 },
                                 [&] {
                                     injectKey(VK_RETURN);
                                     return true;
                                 }});
    EXPECT_EQ(r, IDOK);
}

TEST(Dialog, ModalLoopEndedFromIdleOwnerHeldOff) {
    setUp();
    HWND owner = makeParent();
    // Both flags start as the opposite of what is expected, so a step that never ran would fail
    // the test.
    bool ownerEnabled = true;
    bool visible = false;
    const INT_PTR r = runSample({[&] {
                                     HWND dlg = theDialog();
                                     visible = IsWindowVisible(dlg) != FALSE;
                                     ownerEnabled = IsWindowEnabled(owner) != FALSE;
                                     // Ends the dialog from outside its procedure, with a number
                                     // that is no button's id, to show that the result is passed
                                     // through as given.
                                     EndDialog(dlg, 77);
                                     return true;
                                 }},
                                owner);
    EXPECT_EQ(r, 77);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(ownerEnabled);
    // The owner is disabled only while the dialog is up; by the time the call returns it takes
    // input again.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(theDialog(), nullptr);
    // Without a procedure, OK and Cancel end the dialog by themselves.
    zuvtest::IdleScript script({[&] {
        injectKey(VK_ESCAPE);
        return true;
    }});
    // runSample() always passes sampleProc, so the script is set up by hand for this dialog
    // without a procedure.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(102), owner, nullptr, 0), IDCANCEL);
    DestroyWindow(owner);
}

TEST(Dialog, ModelessDialogWithTheProgramsLoop) {
    setUp();
    Seen s;
    seen = &s;
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kSample), nullptr, sampleProc, 5);
    ASSERT_TRUE(dlg);
    // The modal run of the same template is seen to be visible, so showing it is done by
    // DialogBoxParamA. After CreateDialogParamA it is up to the program.
    EXPECT_FALSE(IsWindowVisible(dlg));  // the template has no WS_VISIBLE
    EXPECT_EQ(GetDlgCtrlID(s.initFocus), 10);
    ShowWindow(dlg, SW_SHOWNORMAL);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(focusId(), 10);
    // The program's own loop passes messages through IsDialogMessageA.
    auto pumpDialog = [&] {
        MSG m;
        // Takes messages until the queue is empty. When IsDialogMessageA returns TRUE it has
        // already processed the message, so translating and dispatching it as well would handle it
        // twice.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    };
    injectText("Grid 1");
    injectKey(VK_TAB);
    pumpDialog();
    EXPECT_EQ(focusId(), 20);
    char buf[32];
    EXPECT_EQ(GetDlgItemTextA(dlg, 10, buf, sizeof buf), 6u);
    EXPECT_STREQ(buf, "Grid 1");
    // The dialog result message and the item helpers.
    EXPECT_EQ(SendMessageA(dlg, WM_USER + 5, 0, 0), 1234);
    // The value travels as unsigned bits; the final TRUE has them read as signed, so the field
    // shows "-42" and not 4294967254.
    EXPECT_TRUE(SetDlgItemInt(dlg, 10, static_cast<UINT>(-42), TRUE));
    BOOL ok = FALSE;
    // The flag is what tells a real 0 from a failure, which is why each reading below checks it.
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, 10, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    GetDlgItemInt(dlg, 10, &ok, FALSE);
    EXPECT_FALSE(ok);  // negative is no unsigned number
    // Blanks around the number are accepted, whereas a trailing letter, as in "17x", makes the
    // whole text invalid.
    SetDlgItemTextA(dlg, 10, " 17 ");
    EXPECT_EQ(GetDlgItemInt(dlg, 10, &ok, FALSE), 17u);
    EXPECT_TRUE(ok);
    SetDlgItemTextA(dlg, 10, "17x");
    GetDlgItemInt(dlg, 10, &ok, FALSE);
    EXPECT_FALSE(ok);
    // Larger than 4294967295, the highest 32-bit value: reported as a failure, not wrapped or cut.
    SetDlgItemTextA(dlg, 10, "99999999999");
    GetDlgItemInt(dlg, 10, &ok, FALSE);
    EXPECT_FALSE(ok);
    // Checks 22 and clears the rest of the range 20 to 22 in one call.
    EXPECT_TRUE(CheckRadioButton(dlg, 20, 22, 22));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 22), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 20), 0u);
    // Unknown ids are refused quietly.
    EXPECT_EQ(GetDlgItem(dlg, 4242), nullptr);
    EXPECT_FALSE(SetDlgItemTextA(dlg, 4242, "x"));
    EXPECT_EQ(GetDlgItemTextA(dlg, 4242, buf, sizeof buf), 0u);
    // The buffer still held "Grid 1"; the failed call empties it, so old text is not taken for an
    // answer.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(SendDlgItemMessageA(dlg, 4242, WM_GETTEXTLENGTH, 0, 0), 0);
    GetDlgItemInt(dlg, 4242, &ok, TRUE);
    EXPECT_FALSE(ok);
    // Group and tab neighbours.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, 22), FALSE), GetDlgItem(dlg, 20));  // round the group
    // TRUE searches backwards, and from the first of the group that wraps to the last.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, 20), TRUE), GetDlgItem(dlg, 22));
    EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, 9), FALSE), GetDlgItem(dlg, 10));
    // Dialog units: the font's base units, four and eight to the unit.
    RECT du{0, 0, 4, 8};
    // Four units across and eight down make up exactly one base unit each way, so the result is
    // the base unit itself: 8 * 13 / 8 gives 13 for the height. The width depends on the font,
    // hence a range.
    EXPECT_TRUE(MapDialogRect(dlg, &du));
    EXPECT_GE(du.right, 5);
    EXPECT_LE(du.right, 9);
    EXPECT_EQ(du.bottom, 13);
    // An edit is a window but not a dialog, and so has no units to map by.
    EXPECT_FALSE(MapDialogRect(GetDlgItem(dlg, 10), &du));
    EXPECT_EQ(HIWORD(static_cast<DWORD>(GetDialogBaseUnits())), 13);
    DestroyWindow(dlg);
    seen = nullptr;
}

TEST(Dialog, ControlColoursComeFromTheDialog) {
    setUp();
    Seen s;
    seen = &s;
    // Set before the dialog is created, so that the first painting already uses it. Magenta has
    // equal red and blue, so the pixel reads 0xFF00FF in either channel order.
    s.staticBrush = CreateSolidBrush(RGB(255, 0, 255));
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kSample), nullptr, sampleProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOWNORMAL);
    zuvtest::pumpUntilIdle();
    const platform::Surface label = zuvtest::image(GetDlgItem(dlg, 61));
    EXPECT_EQ(label.at(1, 1), 0xFF00FFu);                    // the dialog's brush
    const platform::Surface other = zuvtest::image(GetDlgItem(dlg, 10));
    EXPECT_EQ(other.at(other.width / 2, other.height / 2), 0xFFFFFFu);  // an edit: white
    DestroyWindow(dlg);
    // The dialog paints with this brush, so it is deleted only after the window is gone.
    DeleteObject(s.staticBrush);
    seen = nullptr;
}

TEST(Dialog, BadTemplatesAndArguments) {
    setUp();
    // The modal calls report a failure as -1 and the modeless ones as a null handle.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9999), nullptr, sampleProc, 0), -1);
    EXPECT_EQ(CreateDialogParamA(nullptr, "NoSuchDialog", nullptr, sampleProc, 0), nullptr);
    // Template 101 exists to fail. The search for its title on the next line makes sure that no
    // half-built window stays behind.
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, sampleProc, 0), nullptr);
    EXPECT_EQ(zuvtest::findWindow(nullptr, "Broken"), nullptr);  // nothing left behind
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, sampleProc, 0), nullptr);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, sampleProc, 0), -1);
    EXPECT_FALSE(EndDialog(nullptr, 1));
    EXPECT_FALSE(IsDialogMessageA(nullptr, nullptr));
    MSG m{};
    EXPECT_FALSE(IsDialogMessageA(nullptr, &m));
    EXPECT_EQ(GetNextDlgTabItem(nullptr, nullptr, FALSE), nullptr);
    EXPECT_FALSE(CheckRadioButton(nullptr, 1, 2, 1));
    // A template built in the program, empty: a dialog without controls.
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.title = "Empty";
    t.cx = 50;
    t.cy = 20;
    HWND dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, nullptr, 0);
    ASSERT_TRUE(dlg);
    // The search for a tab stop has to end with null when there are no controls to go round.
    EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), nullptr);
    // A message built by hand, without the queue. The dialog takes the Tab as its own even though
    // there is nowhere to move to.
    MSG tab{dlg, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageA(dlg, &tab));
    DestroyWindow(dlg);
}

}  // namespace
