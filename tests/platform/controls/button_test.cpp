// Buttons driven by mouse and keyboard: check states and notifications.
#include "fixture.h"

namespace {

using namespace ctltest;

// A client rectangle starts at 0, 0, so half of right and bottom is the centre whatever the
// control's size.
void clickCentre(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    zuvtest::click(w, r.right / 2, r.bottom / 2);
}

TEST(Button, ClicksChangeStatesAsEachKindDoes) {
    setUp();
    HWND p = makeParent();
    // Quick second clicks are double clicks: a radio button reports those
    // as such, the other kinds as one more click.
    struct Case {
        // Each row gives a style, the number of clicks, the check state expected after them and
        // the BN_CLICKED count. Three-state buttons go 0, 1, 2 and back to 0. Two clicks on an
        // automatic radio button count as one BN_CLICKED, because the second is reported as a
        // double click.
        DWORD style;
        int clicks;
        WPARAM wantCheck;
        int wantClicked;
    } cases[] = {
        {BS_PUSHBUTTON, 1, 0, 1},      {BS_DEFPUSHBUTTON, 2, 0, 2},     {BS_CHECKBOX, 1, 0, 1},  // a plain check box waits for its owner
        {BS_AUTOCHECKBOX, 1, 1, 1},    {BS_AUTOCHECKBOX, 2, 0, 2},      {BS_3STATE, 1, 0, 1},
        {BS_AUTO3STATE, 1, 1, 1},      {BS_AUTO3STATE, 2, 2, 2},        {BS_AUTO3STATE, 3, 0, 3},
        {BS_RADIOBUTTON, 1, 0, 1},     {BS_AUTORADIOBUTTON, 1, 1, 1},   {BS_AUTORADIOBUTTON, 2, 1, 1},
    };
    // Each button gets its own id, from 101 up, so notifications counted by id can't come from an
    // earlier case.
    int id = 100;
    for (const auto& c : cases) {
        HWND b = makeControl(p, "Button", "&Caption", c.style | WS_TABSTOP, 10, 10, 120, 24, ++id);
        // Cleared after creation, so that just the clicks are counted.
        notes().clear();
        for (int k = 0; k < c.clicks; ++k) clickCentre(b);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.wantCheck)) << "style " << c.style;
        EXPECT_EQ(countCode(id, BN_CLICKED), c.wantClicked) << "style " << c.style;
        EXPECT_EQ(GetFocus(), b);
        EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_FOCUS);
        // The next button takes the same place, so this one has to go first.
        DestroyWindow(b);
    }
    DestroyWindow(p);
}

TEST(Button, SpaceClicksAndAPressDraggedOffDoesNot) {
    setUp();
    HWND p = makeParent();
    HWND b = makeControl(p, "Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 120, 24, 5);
    SetFocus(b);
    zuvtest::keyDown(VK_SPACE);
    // Key down pushes the button without any notification; the click and the new check state come
    // with key up.
    EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(codesFrom(5).empty());
    zuvtest::keyUp(VK_SPACE);
    EXPECT_EQ(codesFrom(5), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Pressed inside, released outside: nothing.
    notes().clear();
    // The button is 120 x 24, so 300, 200 lies well outside it.
    zuvtest::drag(b, POINT{10, 10}, POINT{300, 200});
    EXPECT_TRUE(codesFrom(5).empty());
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Out and back in again before the release: a click.
    zuvtest::press(b, 10, 10);
    zuvtest::moveTo(b, 300, 200);
    // The pushed look follows the mouse while the press lasts, and the position at release decides
    // whether it was a click.
    EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    zuvtest::moveTo(b, 12, 12);
    EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    zuvtest::release(b, 12, 12);
    // The list was last cleared before the drag, so this single entry also shows that the drag
    // sent nothing. The box was checked, so the click clears it.
    EXPECT_EQ(codesFrom(5), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A disabled button takes no click.
    EnableWindow(b, FALSE);
    notes().clear();
    clickCentre(b);
    EXPECT_TRUE(codesFrom(5).empty());
    DestroyWindow(p);
}

TEST(Button, AutomaticRadioButtonsOfAGroupExcludeEachOther) {
    setUp();
    HWND p = makeParent();
    // WS_GROUP starts a group that runs to the next control with that style: One, Two and Three
    // belong together, and the fourth button starts a new group.
    HWND r1 = makeControl(p, "Button", "One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 100, 20, 11);
    HWND r2 = makeControl(p, "Button", "Two", BS_AUTORADIOBUTTON, 10, 35, 100, 20, 12);
    HWND r3 = makeControl(p, "Button", "Three", BS_AUTORADIOBUTTON, 10, 60, 100, 20, 13);
    HWND other = makeControl(p, "Button", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 85, 100, 20, 14);
    // Checked beforehand, so a click that wrongly reached across the groups would clear it.
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    clickCentre(r2);
    EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    clickCentre(r3);
    EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(r3, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
    // The checked radio button is the one Tab stops at.
    EXPECT_TRUE(GetWindowLongA(r3, GWL_STYLE) & WS_TABSTOP);
    // One was created with WS_TABSTOP and Three without it, so the style has moved along with the
    // check.
    EXPECT_FALSE(GetWindowLongA(r1, GWL_STYLE) & WS_TABSTOP);
    // A double click on a radio button reports itself.
    notes().clear();
    RECT rc{};
    GetClientRect(r1, &rc);
    zuvtest::doubleClick(r1, 5, rc.bottom / 2);
    EXPECT_EQ(countCode(11, BN_DOUBLECLICKED), 1);
    DestroyWindow(p);
}

TEST(Button, MessagesSetAndReadTheState) {
    setUp();
    HWND p = makeParent();
    HWND check = makeControl(p, "Button", "Check", BS_CHECKBOX, 10, 10, 100, 20, 1);
    HWND tri = makeControl(p, "Button", "Three", BS_3STATE, 10, 40, 100, 20, 2);
    HWND push = makeControl(p, "Button", "Push", BS_PUSHBUTTON, 10, 70, 100, 24, 3);
    // The rows run in order on the same three buttons. Before the value 7 is sent the three-state
    // button is indeterminate, so the checked result shows that an unknown value is turned into
    // checked and not ignored.
    struct Case {
        HWND b;
        WPARAM set;
        LRESULT want;
    } cases[] = {
        {check, BST_CHECKED, BST_CHECKED},     {check, BST_INDETERMINATE, BST_CHECKED},  // two states only
        {check, BST_UNCHECKED, BST_UNCHECKED}, {tri, BST_INDETERMINATE, BST_INDETERMINATE},
        {tri, 7, BST_CHECKED},                 {push, BST_CHECKED, 0},                     // no check on a push button
    };
    for (const auto& c : cases) {
        SendMessageA(c.b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageA(c.b, BM_GETCHECK, 0, 0), c.want);
    }
    SendMessageA(push, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageA(push, BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongA(push, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    // The dialog code follows the style changed just above, not the one the button was created
    // with.
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // Drops whatever the earlier messages may have sent, so the list holds the result of BM_CLICK
    // alone.
    notes().clear();
    SendMessageA(push, BM_CLICK, 0, 0);
    EXPECT_EQ(codesFrom(3), std::vector<WORD>{BN_CLICKED});
    // The dialog helpers.
    EXPECT_TRUE(CheckDlgButton(p, 1, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(p, 1), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(p, 999, BST_CHECKED));  // no such control
    // A missing control reads as 0, the same as an unchecked one, so the result can't tell them
    // apart.
    EXPECT_EQ(IsDlgButtonChecked(p, 999), 0u);
    DestroyWindow(p);
}

TEST(Button, DrawnLookOfEachKind) {
    setUp();
    HWND p = makeParent(300, 200);
    HWND push = makeControl(p, "Button", "OK", BS_DEFPUSHBUTTON, 10, 10, 75, 23, 1);
    HWND check = makeControl(p, "Button", "Check", BS_AUTOCHECKBOX, 10, 45, 100, 20, 2);
    HWND group = makeControl(p, "Button", "Group", BS_GROUPBOX, 120, 10, 160, 100, 3);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    // Painting waits in the message queue, so it must be finished before pixels are read.
    zuvtest::pumpUntilIdle();
    const platform::Surface img = zuvtest::image(push);
    ASSERT_EQ(img.width, 75);
    // Pixel positions count from the control's own top left corner, not the parent's.
    EXPECT_EQ(img.at(0, 5), 0x000000u);          // the default button's black outline
    EXPECT_EQ(img.at(1, 5), 0xFFFFFFu);          // then the lit edge
    EXPECT_EQ(img.at(37, 3), 0xC0C0C0u);         // the face
    const platform::Surface ci = zuvtest::image(check);
    // Six pixels in is on the mark; three pixels in is still inside the box but beside it.
    EXPECT_EQ(ci.at(6, 10), 0x000000u);          // the check mark
    EXPECT_EQ(ci.at(3, 6), 0xFFFFFFu);           // the white field
    const platform::Surface gi = zuvtest::image(group);
    // The etched line is two pixels wide, dark then light. Row 60 of 100 is far from the caption
    // and the corners.
    EXPECT_EQ(gi.at(0, 60), 0x808080u);          // etched frame
    EXPECT_EQ(gi.at(1, 60), 0xFFFFFFu);
    // A group box lets a click through to its parent.
    EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    // The picture is saved for viewing; no assertion depends on it.
    zuvtest::savePng(p, "buttons");
    DestroyWindow(p);
}

}  // namespace
