// Restyled dialog controls driven by clicks: check boxes, radio groups,
// edits and list boxes in and out of the mixed state (Shift-click in, plain
// click out), the status font, the glyphs, the styling pass and its release,
// saved captions, and the picture of a styled dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "support/scratch.h"

namespace {

// The body runs as the program's main function, which ends as the
// program's own end does, so each test starts afresh.
void run(const std::function<void()>& body) { zuvtest::runAsProgram(body); }

// Window 50 is the template most tests drive: check boxes 10 to 12, group marker 20 with its radio
// buttons 21 to 23, edits 30 and 31, list box 40. A click on 1 or 2 ends waitUntilClosed, 1 with
// EV_ENTER and 2 with EV_CANCEL.
constexpr int kDialog = 50;
constexpr int kStrip = 51;

// The handle is looked up when the call is made and not kept, so a step built before the script
// starts still gets the control as it is when the step runs.
HWND item(int n, int id) { return GetDlgItem(tkGetWindowHandle(n), id); }
// The steps read through the result without testing it, so ask for controls that the dialog is
// known to hold.
ControlRecord* record(int n, int id) { return tkFindWindowControl(n, id, 0); }

// An IdleScript step answers with a bool. This wrapper answers true whatever f did, so it suits
// actions that need not wait for something to appear.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

// A click in the middle of a control, with Shift held around it when asked;
// `outside` releases the button beside the control instead.
void inject(int n, int id, bool shift, bool outside = false) {
    // A failed ASSERT leaves inject alone, not the test: the script goes on with its later steps,
    // and the closing click can still end the wait.
    HWND h = item(n, id);
    ASSERT_NE(h, nullptr) << "control " << id;
    RECT r{};
    GetClientRect(h, &r);
    // Shift goes down before the button and up after it, so that press and release both see it
    // held. Left down, it would turn the next plain click into a Shift-click.
    if (shift) platform::wmInputKey(VK_SHIFT, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    // The pointer is moved off the control while the button is still down, as a user would drag it
    // away before letting go.
    if (outside) zuvtest::injectMove(h, r.right + 40, r.bottom + 40);
    // Both points count from the control's own client corner. For a client area of 100 by 20 the
    // press is at 50, 10 and the release at the same spot, or at 140, 60 when `outside` is set.
    zuvtest::injectButton(h, outside ? r.right + 40 : r.right / 2, outside ? r.bottom + 40 : r.bottom / 2,
                          zuvtest::kLeft, false);
    if (shift) platform::wmInputKey(VK_SHIFT, false);
}

// The arguments are captured by value because the click happens later, from the script, when this
// call has long returned.
std::function<bool()> clickStep(int n, int id, bool shift = false) {
    return act([n, id, shift] { inject(n, id, shift); });
}

// Waits for dialog n alone until OK or Cancel; the codes of the other events.
std::vector<int> waitUntilClosed(int n) {
    // The closing code is stored as the last entry too, so a test can tell OK from Cancel by the
    // end of the list.
    std::vector<int> codes;
    for (;;) {
        int d = -5, w = -5, x, y, mods[6];
        // Dialog n is the one dialog listed and the window list is empty, so events are asked for
        // dialog n alone.
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &d, &w, mods);
        if (code == EV_ENTER || code == EV_CANCEL) {
            codes.push_back(code);
            return codes;
        }
        // Redraws and pointer moves come as painting and the injected pointer happen to cause
        // them. Kept in the list, they would upset the tests that compare the codes exactly.
        if (code != EV_DIALOG_REDRAW && code != EV_WINDOW_REDRAW && code != EV_MOVE) codes.push_back(code);
    }
}

// What a check box or radio button glyph shows, read from the screen.
enum class Look { Unchecked, Checked, Mixed, Greyed, Other };

// The state is read from painted pixels, not from the record or the bound value, so a control that
// keeps the right state but draws the wrong glyph is caught.
Look glyphLook(HWND button, bool radio) {
    platform::Surface s = zuvtest::image(button);
    RECT client{};
    GetClientRect(button, &client);
    // The glyph is taken to be 13 pixels high and centred in the client area. With a client height
    // of 19, top is 3, and the probes below look at row 8 for a radio button and row 9 for a check
    // mark.
    const int top = (client.bottom - 13) / 2;
    if (radio) {
        // The mask drops the top byte and leaves the 24 colour bits. A radio button has no look of
        // its own for the mixed state: in a mixed group each button reads as Unchecked, so the
        // group's record has to tell the two apart.
        const std::uint32_t dot = s.at(5, top + 5) & 0xFFFFFF;
        if (dot == 0x000000) return Look::Checked;
        if (dot == 0xFFFFFF) return Look::Unchecked;
        return Look::Other;
    }
    // One pixel in the middle settles the black and white cases. The corner and the pixel beside
    // it are needed when the mark is grey.
    const std::uint32_t mark = s.at(6, top + 6) & 0xFFFFFF;
    const std::uint32_t corner = s.at(2, top + 2) & 0xFFFFFF;
    if (mark == 0x000000) return Look::Checked;
    if (mark == 0xFFFFFF) return Look::Unchecked;
    // The mixed field is dithered white and button face; a disabled one is
    // plain button face.
    const std::uint32_t beside = s.at(3, top + 2) & 0xFFFFFF;
    // Mixed and greyed boxes agree in mark and corner. They differ in the pixel to the right of
    // the corner, which is white in the dither and button face in a disabled box.
    if (mark == 0x808080 && corner == 0xC0C0C0) return beside == 0xFFFFFF ? Look::Mixed : Look::Greyed;
    return Look::Other;
}

// Words instead of enum values let a failed comparison of two lists show at once which state was
// painted.
const char* name(Look l) {
    switch (l) {
        case Look::Unchecked: return "unchecked";
        case Look::Checked: return "checked";
        case Look::Mixed: return "mixed";
        case Look::Greyed: return "greyed";
        default: return "other";
    }
}

}  // namespace

TEST(StatusFont, FromTheDesktopSectionOfTheProfile) {
    const zuvtest::ScratchDir scratch;
    const std::filesystem::path base = scratch.path() / "styling-font";
    struct Case {
        const char* lines;  // the Desktop section, or null for no profile
        // A negative height in a logical font asks for the height of the characters, not of the
        // whole cell. The cases also show that face and height fall back separately: a height of 0
        // or none gives -10, a missing face name gives MS Sans Serif.
        long height;
        const char* face;
    } cases[] = {
        {nullptr, -10, "MS Sans Serif"},
        {"StatusBarFaceName=Arial\nStatusBarFaceHeight=10\n", -13, "Arial"},
        {"StatusBarFaceHeight=0\n", -10, "MS Sans Serif"},
        // A logical font keeps 31 characters of a face name.
        {"StatusBarFaceName=A very long face name that goes past the forty-nine characters\n", -10,
         "A very long face name that goes"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A directory for each case keeps a case from reading the profile of the one before. The
        // first case gets an empty "zuv" directory, which stands for a user without a profile.
        const std::filesystem::path dir = base / std::to_string(i++);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "zuv");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the font code can look for it.
        if (c.lines) std::ofstream(dir / "zuv" / "profile.ini") << "[Desktop]\n" << c.lines;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        zuvtest::useHeadless();
        HFONT font = tkCreateStatusFont();
        ASSERT_NE(font, nullptr);
        LOGFONTA lf{};
        ASSERT_GT(GetObjectA(font, sizeof lf, &lf), 0);
        EXPECT_EQ(lf.lfHeight, c.height) << (c.lines ? c.lines : "no profile");
        // In the last case the cut falls just after "goes", the 31st character. The 32nd place of
        // lfFaceName holds the terminating null.
        EXPECT_STREQ(lf.lfFaceName, c.face);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_EQ(lf.lfItalic, 0);
        EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
        // The font made by this call belongs to the caller, unlike the shared one from
        // tkStatusFont, which goes with the last styled dialog.
        DeleteObject(font);
    }
    std::filesystem::remove_all(base);
}

TEST(StylingPass, EachControlGetsItsProcedureAndTheStatusFont) {
    run([] {
        // Opening the dialog is enough to have it styled: the use count, the font and the glyph
        // bitmap are checked straight after, with no message loop in between.
        WindowRecord* w = tkFindWindow(kDialog, 1, 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(tkStylingUseCount(), 1);
        ASSERT_NE(tkStatusFont(), nullptr);
        BITMAP glyphs{};
        ASSERT_NE(tkControlsBitmap(), nullptr) << "the CONTROLS bitmap";
        GetObjectA(tkControlsBitmap(), sizeof glyphs, &glyphs);
        EXPECT_EQ(glyphs.bmWidth, 117);
        EXPECT_EQ(glyphs.bmHeight, 27);
        using Proc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
        const struct {
            int id;
            Proc proc;
        } expected[] = {
            {1, tkPushButtonProc},  {2, tkPushButtonProc},     {3, tkGroupBoxProc},   {10, tkCheckBoxProc},
            {21, tkRadioButtonProc}, {23, tkRadioButtonProc},   {24, tkTextStaticProc}, {30, tkStyledEditProc},
            {40, tkListBoxProc},    {5, tkFrameStaticProc},
        };
        for (const auto& e : expected) {
            HWND h = item(kDialog, e.id);
            ASSERT_NE(h, nullptr) << e.id;
            // Styling replaces a control's window procedure, so comparing the stored procedure
            // shows which kind the pass took the control for. The expected list has two push
            // buttons and two radio buttons, but one control of each other kind.
            EXPECT_EQ(reinterpret_cast<Proc>(GetWindowLongPtrA(h, GWLP_WNDPROC)), e.proc) << e.id;
        }
        // The radio group marker is a toolkit control: left alone.
        EXPECT_NE(reinterpret_cast<Proc>(GetWindowLongPtrA(item(kDialog, 20), GWLP_WNDPROC)), tkRadioButtonProc);
        for (int id : {1, 10, 24, 30, 40})
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item(kDialog, id), WM_GETFONT, 0, 0)), tkStatusFont()) << id;
        // A radio button keeps the status font.
        SendMessageA(item(kDialog, 21), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), 1);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item(kDialog, 21), WM_GETFONT, 0, 0)), tkStatusFont());

        // The custom-resource dialog: its field gets the toolkit's own edit.
        tkFindWindow(kStrip, 1, 1);
        // A second styled dialog adds a use to the count. Font and glyphs are shared, so they have
        // to outlive whichever dialog is closed first.
        EXPECT_EQ(tkStylingUseCount(), 2);
        EXPECT_EQ(reinterpret_cast<Proc>(GetWindowLongPtrA(item(kStrip, 3), GWLP_WNDPROC)), tkCheckBoxProc);
        EXPECT_EQ(reinterpret_cast<Proc>(GetWindowLongPtrA(item(kStrip, 4), GWLP_WNDPROC)), tkToolkitEditProc);
        EXPECT_EQ(reinterpret_cast<Proc>(GetWindowLongPtrA(item(kStrip, 5), GWLP_WNDPROC)), tkScrollBarProc);

        // Closed from their close boxes, each releases one use; with the
        // last the font and glyphs go.
        SendMessageA(tkGetWindowHandle(kStrip), WM_CLOSE, 0, 0);
        EXPECT_EQ(tkStylingUseCount(), 1);
        EXPECT_NE(tkStatusFont(), nullptr);
        SendMessageA(tkGetWindowHandle(kDialog), WM_CLOSE, 0, 0);
        EXPECT_EQ(tkStylingUseCount(), 0);
        EXPECT_EQ(tkStatusFont(), nullptr);
        EXPECT_EQ(tkControlsBitmap(), nullptr);
        // These calls come after the checks on purpose: the count is seen to fall to 0 through the
        // close messages alone.
        tkCloseWindow(kStrip);
        tkCloseWindow(kDialog);
    });
}

TEST(CheckBoxes, ClicksToggleTheBoundFlagAndShiftTakesTheMixedState) {
    run([] {
        // The three boxes start differently: 10 unchecked, 11 checked and soon mixed, 12
        // unchecked. Box 12 stays out of the mixed state throughout, even when Shift-clicked.
        std::int8_t show = 0, fill = 1, label = 0;
        tkBindCheck(kDialog, 10, &show);
        tkBindCheck(kDialog, 11, &fill);
        tkBindCheck(kDialog, 12, &label);
        // The objects differ in "Fill between".
        tkSetMixedState(kDialog, 11, 1);
        std::vector<std::string> looks;
        // The id is copied, as the parameter is gone when the step runs. The list is held by
        // reference, which is sound because the script runs inside waitUntilClosed, while the list
        // is still in scope.
        auto look = [&](int id) { return act([&looks, id] { looks.push_back(name(glyphLook(item(kDialog, id), false))); }); };
        // The record's byte has three values: 0 for a control that was never mixed, 2 for one that
        // is mixed now, 1 for one that was mixed and is normal again. Shift has an effect from 1,
        // but not from 0.
        std::vector<int> mixedBytes;
        auto mixedByte = [&](int id) { return act([&mixedBytes, id] { mixedBytes.push_back(record(kDialog, id)->mixed); }); };
        // The script must exist before the wait starts, since its steps run while the wait is
        // idle. Its last click closes the dialog; without it waitUntilClosed would not return.
        zuvtest::IdleScript script({
            look(10), look(11),
            clickStep(kDialog, 10),               // plain click: checked
            look(10),
            clickStep(kDialog, 12, true),         // Shift on a control never mixed: a plain click
            mixedByte(12), look(12),
            clickStep(kDialog, 11),               // out of the mixed state: checked, not unchecked
            mixedByte(11), look(11),
            clickStep(kDialog, 11, true),         // Shift on a checked, normal box: mixed and still checked
            mixedByte(11), look(11),
            clickStep(kDialog, 11),               // out again: normal and checked
            mixedByte(11), look(11),
            clickStep(kDialog, 11),               // now an ordinary toggle
            look(11),
            act([] { inject(kDialog, 10, false, true); }),  // released outside: nothing changes
            look(10),
            clickStep(kDialog, 1),
        });
        const std::vector<int> codes = waitUntilClosed(kDialog);
        // The four 11s are the click out of the mixed state, the Shift-click, the second click out
        // and the ordinary toggle. The click released outside adds no second 10.
        EXPECT_EQ(codes, (std::vector<int>{10, 12, 11, 11, 11, 11, 1}));
        EXPECT_EQ(show, 1);
        EXPECT_EQ(label, 1);
        // The flag goes 1 while mixed, 1 after the click out, 1 after the Shift-click, 1 after the
        // next click out, then 0 by the toggle.
        EXPECT_EQ(fill, 0);
        EXPECT_EQ(looks, (std::vector<std::string>{"unchecked", "mixed", "checked", "checked", "checked", "mixed",
                                                   "checked", "unchecked", "checked"}));
        EXPECT_EQ(mixedBytes, (std::vector<int>{0, 1, 2, 1}));
        // Starting from -1, which is neither answer, shows that the call really wrote its result.
        int mixed = -1;
        tkIsMixedState(kDialog, 11, &mixed);
        EXPECT_EQ(mixed, 0);
        tkCloseWindow(kDialog);
    });
}

TEST(CheckBoxes, QuickSecondClickAndTheKeyboardAlsoToggle) {
    run([] {
        std::int8_t show = 0;
        tkBindCheck(kDialog, 10, &show);
        std::vector<std::int8_t> seen;
        zuvtest::IdleScript script({
            act([] {
                // Two clicks in quick succession make a double click.
                inject(kDialog, 10, false);
                // No other step runs between the two clicks, so they come close enough together.
                // The flag goes from 0 to 1 and back to 0; if the double click were dropped, the
                // first value seen would be 1.
                inject(kDialog, 10, false);
            }),
            act([&] { seen.push_back(show); }),
            act([] {
                // Injected keys go to the window with the focus, so the box needs it before the
                // space bar is pressed.
                SetFocus(item(kDialog, 10));
                platform::wmInputKey(VK_SPACE, true);
                platform::wmInputKey(VK_SPACE, false);
            }),
            act([&] { seen.push_back(show); }),
            clickStep(kDialog, 2),
        });
        waitUntilClosed(kDialog);
        EXPECT_EQ(seen, (std::vector<std::int8_t>{0, 1}));
        tkCloseWindow(kDialog);
    });
}

TEST(CheckBoxes, AGreyedBoxShowsTheGreyGlyphAndIgnoresClicks) {
    run([] {
        // The box starts checked, so the last look tells whether the check mark returns when the
        // box is enabled again.
        std::int8_t label = 1;
        tkBindCheck(kDialog, 12, &label);
        std::vector<std::string> looks;
        auto look = act([&looks] { looks.push_back(name(glyphLook(item(kDialog, 12), false))); });
        zuvtest::IdleScript script({
            act([] { tkDisableControl(kDialog, 12); }), look,
            clickStep(kDialog, 12), look,
            act([] { tkEnableControl(kDialog, 12); }), look,
            clickStep(kDialog, 1),
        });
        const std::vector<int> codes = waitUntilClosed(kDialog);
        EXPECT_EQ(looks, (std::vector<std::string>{"greyed", "greyed", "checked"}));
        // The list holds nothing but the OK button's code: the click on the disabled box changed
        // no flag and reported no event either.
        EXPECT_EQ(codes, (std::vector<int>{1}));
        EXPECT_EQ(label, 1);
        tkCloseWindow(kDialog);
    });
}

TEST(RadioGroups, ClicksChooseAndShiftMakesTheWholeGroupMixed) {
    run([] {
        // The bound value is the position in the group, counted from 0: 0 is button 21, 1 is
        // button 22 and 2 is button 23. It is bound to the marker 20, not to a button.
        std::int32_t interval = 0;
        tkBindSelection(kDialog, 20, &interval);
        std::vector<std::vector<std::string>> looks;
        auto lookAll = act([&] {
            std::vector<std::string> row;
            for (int id = 21; id <= 23; ++id) row.push_back(name(glyphLook(item(kDialog, id), true)));
            looks.push_back(row);
        });
        std::vector<int> groupBytes;
        // The mixed state of a group is kept in the marker's record, with the same values 0, 1 and
        // 2 as for a check box.
        auto groupByte = act([&] { groupBytes.push_back(record(kDialog, 20)->mixed); });
        zuvtest::IdleScript script({
            lookAll,
            clickStep(kDialog, 22),        // a plain click chooses
            lookAll, groupByte,
            clickStep(kDialog, 23, true),  // Shift in a group that never was mixed: a plain click
            lookAll, groupByte,
            act([] { tkSetMixedState(kDialog, 20, 1); }),
            lookAll,
            clickStep(kDialog, 21),        // out of the mixed state: only the clicked one
            lookAll, groupByte,
            clickStep(kDialog, 22, true),  // Shift in a normal group: all of it mixed
            lookAll, groupByte,
            clickStep(kDialog, 23),        // and out again with the clicked one
            lookAll, groupByte,
            clickStep(kDialog, 1),
        });
        const std::vector<int> codes = waitUntilClosed(kDialog);
        // Setting the mixed state from the program adds no code. The Shift-click that makes the
        // group mixed does report the button clicked, here the second 22.
        EXPECT_EQ(codes, (std::vector<int>{22, 23, 21, 22, 23, 1}));
        EXPECT_EQ(interval, 2);
        using Row = std::vector<std::string>;
        const Row none{"unchecked", "unchecked", "unchecked"};
        EXPECT_EQ(looks, (std::vector<Row>{{"checked", "unchecked", "unchecked"},
                                           {"unchecked", "checked", "unchecked"},
                                           {"unchecked", "unchecked", "checked"},
                                           none,
                                           {"checked", "unchecked", "unchecked"},
                                           none,
                                           {"unchecked", "unchecked", "checked"}}));
        EXPECT_EQ(groupBytes, (std::vector<int>{0, 0, 1, 2, 1}));
        // The buttons' own records follow the marker: having been mixed and returned to normal,
        // each ends at 1.
        for (int id = 21; id <= 23; ++id) EXPECT_EQ(record(kDialog, id)->mixed, 1) << id;
        tkCloseWindow(kDialog);
    });
}

TEST(RadioGroups, CancelRestoresTheChoiceAndArrowsChooseToo) {
    run([] {
        std::int32_t interval = 1;
        tkBindSelection(kDialog, 20, &interval);
        // No position is -1, so a step that did not run cannot pass for a choice.
        std::int32_t afterArrow = -1;
        zuvtest::IdleScript script({
            clickStep(kDialog, 23),
            act([] {
                // The arrow key goes to the window with the focus. From button 23, position 2, Up
                // leads to button 22, position 1.
                SetFocus(item(kDialog, 23));
                platform::wmInputKey(VK_UP, true);
                platform::wmInputKey(VK_UP, false);
            }),
            act([&] { afterArrow = interval; }),
            clickStep(kDialog, 2),
        });
        const std::vector<int> codes = waitUntilClosed(kDialog);
        EXPECT_EQ(afterArrow, 1) << "the arrow reached the second button";
        // The list is not compared as a whole, so the test says nothing about the codes that the
        // click and the arrow add before the end.
        EXPECT_EQ(codes.back(), EV_CANCEL);
        tkRestoreBoundValues(kDialog);
        EXPECT_EQ(interval, 1);
        tkCloseWindow(kDialog);
    });
}

TEST(Edits, MultiValueFieldsShowTheHatchUntilAClickReturnsThem) {
    run([] {
        double elevation = 12.5, depth = 3.0;
        tkBindReal(kDialog, 30, &elevation, 2);
        tkBindReal(kDialog, 31, &depth, 2);
        tkSetMixedState(kDialog, 31, 1);
        std::vector<bool> enabled;
        std::vector<int> bytes;
        std::vector<std::uint32_t> centre;
        auto observe = act([&] {
            HWND h = item(kDialog, 31);
            // A mixed edit is a disabled window, yet a click in its middle still brings it back.
            // Code that tests IsWindowEnabled therefore cannot tell a mixed field from one
            // disabled by the program.
            enabled.push_back(IsWindowEnabled(h) != FALSE);
            bytes.push_back(record(kDialog, 31)->mixed);
            // The hatch is grey and button face; a normal field is white
            // beside its text.
            platform::Surface s = zuvtest::image(h);
            // The probe sits 5 pixels from the right edge at half height, clear of a short text
            // such as that of 3.0 at the left. In a field 60 pixels wide it reads column 55.
            centre.push_back(s.at(s.width - 5, s.height / 2) & 0xFFFFFF);
        });
        zuvtest::IdleScript script({
            observe,
            clickStep(kDialog, 31),        // a plain click takes it out
            observe,
            clickStep(kDialog, 31, true),  // Shift puts it back
            observe,
            clickStep(kDialog, 30, true),  // Shift on a field never mixed: an ordinary click
            act([&] { bytes.push_back(record(kDialog, 30)->mixed); }),
            clickStep(kDialog, 1),
        });
        waitUntilClosed(kDialog);
        EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
        // The first three values come from the observing steps on field 31, the last from field
        // 30, which Shift did not make mixed.
        EXPECT_EQ(bytes, (std::vector<int>{2, 1, 2, 0}));
        // The size is asserted first because the lines below index the list, and a missing
        // observation would read past its end.
        ASSERT_EQ(centre.size(), 3u);
        EXPECT_NE(centre[0], 0xFFFFFFu) << "hatch, no white field";
        EXPECT_EQ(centre[1], 0xFFFFFFu);
        EXPECT_NE(centre[2], 0xFFFFFFu);
        EXPECT_DOUBLE_EQ(depth, 3.0) << "a mixed field's value is left alone";
        tkCloseWindow(kDialog);
    });
}

TEST(ListBoxes, ShiftClickMixesAndAPlainClickReports) {
    run([] {
        const char rows[3][255] = {"Clay", "Sand", "Gravel"};
        std::int32_t material = 1;
        tkBindSelection(kDialog, 40, &material);
        tkFillListBox(kDialog, 40, 3, rows);
        tkSetMixedState(kDialog, 40, 1);
        std::vector<std::uint32_t> colours;
        auto observe = act([&] {
            // The middle of the list is sampled because the three short rows leave it clear of
            // text, so the pixel shows the background alone.
            platform::Surface s = zuvtest::image(item(kDialog, 40));
            colours.push_back(s.at(s.width / 2, s.height / 2) & 0xFFFFFF);
        });
        zuvtest::IdleScript script({
            observe,
            clickStep(kDialog, 40),  // out of the mixed state, reported
            observe,
            clickStep(kDialog, 40, true),
            observe,
            clickStep(kDialog, 2),
        });
        const std::vector<int> codes = waitUntilClosed(kDialog);
        ASSERT_EQ(colours.size(), 3u);
        EXPECT_EQ(colours[0], 0x808080u) << "a mixed list is shadowed";
        EXPECT_NE(colours[1], 0x808080u);
        EXPECT_EQ(colours[2], 0x808080u);
        // The test asks that the click on the list is reported, without fixing how often or in
        // what place.
        EXPECT_NE(std::find(codes.begin(), codes.end(), 40), codes.end());
        tkCloseWindow(kDialog);
    });
}

TEST(CustomDialogs, AStyledCheckBoxReportsItsClick) {
    run([] {
        std::int8_t snap = 0;
        tkBindCheck(kStrip, 3, &snap);
        zuvtest::IdleScript script({clickStep(kStrip, 3)});
        // waitUntilClosed does not fit here: the script holds one click and no closing button, so
        // it would wait on after the event. This loop stops at the first code that is neither a
        // redraw nor a move.
        int n = kStrip, code;
        do code = tkWaitEvent(0, &n, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        while (code == EV_DIALOG_REDRAW || code == EV_WINDOW_REDRAW || code == EV_MOVE);
        EXPECT_EQ(code, 3);
        EXPECT_EQ(snap, 1);
        tkCloseWindow(kStrip);
    });
}

TEST(HelpTexts, EnteringAStyledControlShowsItsText) {
    run([] {
        std::vector<std::string> shown;
        // The status callback is a plain function pointer, so its lambda cannot capture. A static
        // pointer is how it reaches the list of this run, and it is set before the callback is
        // installed.
        static std::vector<std::string>* sink;
        sink = &shown;
        tkSetStatusCallback([](int show, const char* text) {
            if (show == 1 && text) sink->push_back(text);
        });
        tkFindWindow(kDialog, 1, 1);
        tkSetHelpText(kDialog, 10, "Draws the contour lines");
        tkSetHelpText(kDialog, 30, "The elevation of the contours");
        tkSetHelpText(kDialog, 1, "Applies the options");
        zuvtest::IdleScript script({
            act([] { zuvtest::injectMove(item(kDialog, 10), 5, 5); }),
            act([] { zuvtest::injectMove(item(kDialog, 10), 6, 5); }),  // still inside: nothing new
            act([] { zuvtest::injectMove(item(kDialog, 30), 5, 5); }),
            act([] { zuvtest::injectMove(item(kDialog, 1), 5, 5); }),
            clickStep(kDialog, 2),
        });
        waitUntilClosed(kDialog);
        std::vector<std::string> texts;
        // Blank and empty texts clear the status line between two controls; they are dropped so
        // that the help texts can be compared in order.
        for (const std::string& s : shown)
            if (s != " " && !s.empty()) texts.push_back(s);
        // The comparison below takes three entries from the front, so fewer must stop the test
        // here. A text repeated by the second move inside box 10 would land in second place and
        // fail it.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                  (std::vector<std::string>{"Draws the contour lines", "The elevation of the contours",
                                            "Applies the options"}));
        // The callback is removed before the list it writes to goes out of scope.
        tkSetStatusCallback(nullptr);
        tkCloseWindow(kDialog);
    });
}

TEST(SavedText, CaptionsAreKeptCutAndFreed) {
    run([] {
        tkFindWindow(kDialog, 1, 1);
        HWND h = item(kDialog, 24);
        char buffer[200] = {};
        EXPECT_EQ(tkGetSavedText(h, buffer, sizeof buffer), -1) << "nothing saved yet";
        EXPECT_EQ(tkSaveText(h), 0);
        SetWindowTextA(h, "Changed");
        // The answer is the length of the saved copy, 10 for "Elevation:". The window's text has
        // changed meanwhile, which shows that the copy is separate from it.
        EXPECT_EQ(tkGetSavedText(h, buffer, sizeof buffer), 10);
        EXPECT_STREQ(buffer, "Elevation:");
        const std::string longText(300, 'x');
        SetWindowTextA(h, longText.c_str());
        tkSaveText(h);  // replaces the first copy
        // A saved caption is cut to 127 characters, whatever the size of the caller's buffer: 300
        // go in, 127 are kept.
        EXPECT_EQ(tkGetSavedText(h, buffer, sizeof buffer), 127);
        char small[8] = {};
        // The answer is still the full saved length when the buffer is smaller. Seven characters
        // and the null fit into 8 bytes, so an answer not below the buffer size tells the caller
        // that the text was cut.
        EXPECT_EQ(tkGetSavedText(h, small, sizeof small), 127);
        EXPECT_STREQ(small, "xxxxxxx");
        tkFreeSavedText(h);
        EXPECT_EQ(tkGetSavedText(h, buffer, sizeof buffer), -1);
        tkFreeSavedText(h);  // twice is harmless
        tkCloseWindow(kDialog);
    });
}

TEST(Picture, AStyledDialogIsSaved) {
    run([] {
        std::int8_t show = 1, fill = 0, label = 1;
        std::int32_t interval = 1, material = 2;
        double elevation = 125.5, depth = 0;
        tkBindCheck(kDialog, 10, &show);
        tkBindCheck(kDialog, 11, &fill);
        tkBindCheck(kDialog, 12, &label);
        tkBindSelection(kDialog, 20, &interval);
        tkBindReal(kDialog, 30, &elevation, 2);
        tkBindReal(kDialog, 31, &depth, 2);
        const char rows[4][255] = {"Clay", "Silty sand", "Gravel", "Bedrock"};
        tkFillListBox(kDialog, 40, 4, rows);
        tkBindSelection(kDialog, 40, &material);
        tkSetMixedState(kDialog, 11, 1);
        tkSetMixedState(kDialog, 31, 1);
        std::string path;
        // Control 26 is disabled in a step ahead of the picture, so that the saved dialog shows a
        // disabled control beside the normal and the mixed ones.
        zuvtest::IdleScript script({
            act([] { tkDisableControl(kDialog, 26); }),
            act([&] { path = zuvtest::savePng(tkGetWindowHandle(kDialog), "styled-dialog"); }),
            clickStep(kDialog, 2),
        });
        waitUntilClosed(kDialog);
        // An empty path means that no picture was saved. The image itself is not compared with
        // anything.
        EXPECT_FALSE(path.empty());
        tkCloseWindow(kDialog);
    });
}
