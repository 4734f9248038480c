// Combo boxes: the list messages, dropping the list, picking by mouse and
// keys, and the notifications in their order.
#include <string>

#include "fixture.h"

namespace {

using namespace ctltest;

// The text goes out as the lParam, so one helper serves messages that take a string, and a buffer
// or a bare zero can go the same way. The LRESULT comes back untouched, which lets CB_ERR be
// compared directly.
LRESULT cb(HWND h, UINT msg, WPARAM w = 0, const char* text = nullptr) {
    return SendMessageA(h, msg, w, reinterpret_cast<LPARAM>(text));
}

// The dropped list of a combo box: the visible top-level "ComboLBox".
HWND droppedList() {
    // The style test passes over a list that is a child window, like the one a CBS_SIMPLE combo
    // box keeps inside itself. A null result therefore means that no list is dropped at the
    // moment, and the tests use it that way.
    for (HWND w : zuvtest::allWindows())
        if (IsWindowVisible(w) && !(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) {
            // Zeroed first, so that a failed class query leaves an empty string, which matches
            // nothing.
            char cls[32] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (std::string(cls) == "ComboLBox") return w;
        }
    return nullptr;
}

// Each test gets a fresh parent window. The combo boxes are its children, so destroying the parent
// in TearDown takes them along and a test need not clean up after itself.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUp();
        parent = makeParent(420, 320);
    }
    void TearDown() override { DestroyWindow(parent); }
    // Adds five items without CBS_SORT, so they keep the order of the loop: red is 0, green 1,
    // blue 2, cyan 3 and magenta 4. The tests count on these indexes. The record of notifications
    // is cleared last, so what a test reads from it starts after the setup.
    HWND make(DWORD type, int id = 60) {
        HWND h = makeControl(parent, "ComboBox", "", type | WS_VSCROLL | WS_TABSTOP, 10, 10, 150, 120, id);
        for (const char* s : {"red", "green", "blue", "cyan", "magenta"}) cb(h, CB_ADDSTRING, 0, s);
        notes().clear();
        return h;
    }
    // Clicks six pixels in from the right edge at half the height, where the drop-down arrow is.
    // The client rectangle starts at 0,0, so right and bottom are also the width and height. The
    // click toggles: on an open list it closes it.
    void clickButton(HWND h) {
        RECT r{};
        GetClientRect(h, &r);
        zuvtest::click(h, r.right - 6, r.bottom / 2);
    }
    HWND parent = nullptr;
};

TEST_F(ComboTest, ListMessagesAndTheField) {
    HWND h = make(CBS_DROPDOWNLIST);
    RECT wr{};
    GetWindowRect(h, &wr);
    EXPECT_LT(wr.bottom - wr.top, 40);  // only the field stays; the rest is the dropped list's
    EXPECT_EQ(cb(h, CB_GETCOUNT), 5);
    // Filling the list selects nothing; the index stays CB_ERR until a selection is made.
    EXPECT_EQ(cb(h, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(cb(h, CB_SETCURSEL, 2), 2);
    EXPECT_EQ(textOf(h), "blue");
    // Lengths leave out the terminating zero: "magenta" is 7, and the copy below needs 8 of the 16
    // bytes in buf.
    EXPECT_EQ(cb(h, CB_GETLBTEXTLEN, 4), 7);
    char buf[16];
    EXPECT_EQ(SendMessageA(h, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf)), 7);
    EXPECT_STREQ(buf, "magenta");
    EXPECT_EQ(cb(h, CB_GETLBTEXT, 9, buf), CB_ERR);
    EXPECT_EQ(SendMessageA(h, CB_SETITEMDATA, 1, 77), 0);
    EXPECT_EQ(cb(h, CB_GETITEMDATA, 1), 77);
    // The wParam is the item after which the search starts, and -1 means from the top.
    // CB_FINDSTRING matches a beginning and ignores case, so "CY" finds cyan at 3; the exact form
    // wants the whole string, so "cy" finds nothing.
    EXPECT_EQ(cb(h, CB_FINDSTRING, static_cast<WPARAM>(-1), "CY"), 3);
    EXPECT_EQ(cb(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "cy"), CB_ERR);
    EXPECT_EQ(cb(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), "gr"), 1);
    EXPECT_EQ(textOf(h), "green");
    // Clearing the selection with -1 answers CB_ERR although it worked. The return value cannot
    // tell it from the refused index 99 below, so the emptied field is checked as well.
    EXPECT_EQ(cb(h, CB_SETCURSEL, static_cast<WPARAM>(-1)), CB_ERR);
    EXPECT_EQ(textOf(h), "");
    EXPECT_EQ(cb(h, CB_SETCURSEL, 99), CB_ERR);
    EXPECT_EQ(cb(h, CB_INSERTSTRING, 0, "amber"), 0);
    // Inserting answers with the new item's index, deleting with the number of items left: amber
    // makes six, and removing it leaves 5.
    EXPECT_EQ(cb(h, CB_DELETESTRING, 0), 5);
    EXPECT_EQ(cb(h, CB_SETDROPPEDWIDTH, 300), 300);
    EXPECT_EQ(cb(h, CB_GETDROPPEDWIDTH), 300);
    EXPECT_EQ(cb(h, CB_LIMITTEXT, 3), CB_ERR);  // no edit in a drop-down list
    cb(h, CB_RESETCONTENT);
    EXPECT_EQ(cb(h, CB_GETCOUNT), 0);
    EXPECT_TRUE(codesFrom(60).empty());  // none of this is the user's doing
}

TEST_F(ComboTest, DropDownListPickedByMouse) {
    HWND h = make(CBS_DROPDOWNLIST);
    cb(h, CB_SETCURSEL, 0);
    clickButton(h);
    EXPECT_EQ(cb(h, CB_GETDROPPEDSTATE), TRUE);
    // The list is looked up again after each drop, since droppedList() finds it only while it is
    // visible.
    HWND list = droppedList();
    ASSERT_TRUE(list);
    RECT lr{}, fr{};
    GetWindowRect(list, &lr);
    GetWindowRect(h, &fr);
    EXPECT_EQ(lr.top, fr.bottom);  // just below the field
    EXPECT_GE(lr.right - lr.left, fr.right - fr.left);
    // The click gives the combo box the focus before it drops the list, hence this order.
    EXPECT_EQ(codesFrom(60), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    zuvtest::saveScreenPng("combo-dropped");
    notes().clear();
    RECT ir{};
    // The row's rectangle is in the list's client coordinates. Aiming halfway between top and
    // bottom hits row 3 whatever the height of a row.
    SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&ir));
    zuvtest::click(list, 10, (ir.top + ir.bottom) / 2);
    EXPECT_EQ(cb(h, CB_GETDROPPEDSTATE), FALSE);
    EXPECT_EQ(droppedList(), nullptr);
    EXPECT_EQ(cb(h, CB_GETCURSEL), 3);
    EXPECT_EQ(textOf(h), "cyan");
    // CBN_SELCHANGE comes last, so a parent that handles it does so after CBN_CLOSEUP.
    EXPECT_EQ(codesFrom(60), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // Dropped, then a click elsewhere: cancelled, the selection stays.
    clickButton(h);
    // Drops the CBN_DROPDOWN of the reopening, so that the exact comparison below sees just the
    // cancelling.
    notes().clear();
    list = droppedList();
    ASSERT_TRUE(list);
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&ir));
    zuvtest::moveTo(list, 10, (ir.top + ir.bottom) / 2);  // only highlights
    zuvtest::click(parent, 380, 280);
    EXPECT_EQ(cb(h, CB_GETDROPPEDSTATE), FALSE);
    EXPECT_EQ(cb(h, CB_GETCURSEL), 3);
    EXPECT_EQ(codesFrom(60), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // Pressing on the button and releasing over an item picks it.
    RECT r{};
    GetClientRect(h, &r);
    // The button goes down on the combo box and comes up over the list, one gesture across two
    // windows. The move in between puts the mouse on row 4 before the release.
    zuvtest::press(h, r.right - 6, r.bottom / 2);
    list = droppedList();
    ASSERT_TRUE(list);
    SendMessageA(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&ir));
    zuvtest::moveTo(list, 10, (ir.top + ir.bottom) / 2);
    zuvtest::release(list, 10, (ir.top + ir.bottom) / 2);
    EXPECT_EQ(cb(h, CB_GETCURSEL), 4);
    EXPECT_FALSE(cb(h, CB_GETDROPPEDSTATE));
}

TEST_F(ComboTest, KeysMoveTheSelectionAndOpenTheList) {
    HWND h = make(CBS_DROPDOWNLIST);
    SetFocus(h);
    zuvtest::pumpUntilIdle();
    notes().clear();
    // The rows run in sequence on one combo box, each starting from what the last one left. From
    // no selection Down gives 0, then 1; End gives 4, Home 0, and Up at the top stays at 0.
    // Alt+Down opens the list without moving, Down goes to 2, and Escape returns to 1.
    struct Case {
        UINT vk;
        unsigned mods;
        int wantSel;
        bool wantDropped;
    } cases[] = {
        {VK_DOWN, 0, 0, false},          {VK_DOWN, 0, 1, false},  {VK_END, 0, 4, false},
        {VK_HOME, 0, 0, false},          {VK_UP, 0, 0, false},    {VK_F4, 0, 0, true},
        {VK_DOWN, 0, 1, true},           {VK_RETURN, 0, 1, false}, {VK_DOWN, zuvtest::kAlt, 1, true},
        {VK_DOWN, 0, 2, true},           {VK_ESCAPE, 0, 1, false},  // Escape goes back to before the drop
    };
    for (const auto& c : cases) {
        zuvtest::key(c.vk, c.mods);
        EXPECT_EQ(cb(h, CB_GETCURSEL), c.wantSel) << c.vk;
        EXPECT_EQ(cb(h, CB_GETDROPPEDSTATE) != 0, c.wantDropped) << c.vk;
    }
    // Down, Down, End and Home on the closed list change the selection four times. The lower bound
    // leaves open how many reports the moves in the dropped list add.
    EXPECT_GE(countCode(60, CBN_SELCHANGE), 4);
    // A typed letter selects the item that begins with it, here from green to magenta.
    zuvtest::type("m");
    EXPECT_EQ(textOf(h), "magenta");
    // Losing the focus while open closes the list.
    cb(h, CB_SHOWDROPDOWN, TRUE);
    EXPECT_TRUE(cb(h, CB_GETDROPPEDSTATE));
    SetFocus(parent);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(cb(h, CB_GETDROPPEDSTATE));
    EXPECT_EQ(droppedList(), nullptr);
}

TEST_F(ComboTest, DropDownWithEditAndSimple) {
    HWND h = make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = GetWindow(h, GW_CHILD);
    ASSERT_TRUE(edit);
    zuvtest::click(edit, 5, 5);
    EXPECT_EQ(GetFocus(), edit);
    notes().clear();
    zuvtest::type("bl");
    EXPECT_EQ(textOf(h), "bl");
    EXPECT_EQ(countCode(60, CBN_EDITCHANGE), 2);
    EXPECT_EQ(countCode(60, CBN_EDITUPDATE), 2);
    zuvtest::key(VK_DOWN);  // the edit hands the arrows to the combo box
    // Typing "bl" did not select blue. With no selection yet, Down starts at the first item.
    EXPECT_EQ(cb(h, CB_GETCURSEL), 0);
    EXPECT_EQ(textOf(h), "red");
    EXPECT_EQ(countCode(60, CBN_EDITCHANGE), 2);  // a selection shown is no edit
    zuvtest::key(VK_F4);
    EXPECT_TRUE(cb(h, CB_GETDROPPEDSTATE));
    zuvtest::key(VK_DOWN);
    zuvtest::key(VK_RETURN);
    EXPECT_FALSE(cb(h, CB_GETDROPPEDSTATE));
    EXPECT_EQ(textOf(h), "green");
    // The counterpart of the CB_ERR for a drop-down list: here there is an edit to limit.
    EXPECT_EQ(cb(h, CB_LIMITTEXT, 3), TRUE);
    cb(h, CB_SETEDITSEL, 0, nullptr);

    HWND simple = makeControl(parent, "ComboBox", "", CBS_SIMPLE | WS_TABSTOP, 200, 10, 150, 120, 61);
    for (const char* s : {"north", "south"}) cb(simple, CB_ADDSTRING, 0, s);
    HWND list = nullptr;
    // A simple combo box shows its list permanently as a child, so droppedList() would not find
    // it. The children are walked by class name, whatever their order.
    for (HWND c = GetWindow(simple, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (std::string(cls) == "ComboLBox") list = c;
    }
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    notes().clear();
    RECT ir{};
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&ir));
    zuvtest::click(list, 5, (ir.top + ir.bottom) / 2);
    EXPECT_EQ(cb(simple, CB_GETCURSEL), 1);
    EXPECT_EQ(textOf(simple), "south");
    // Whether the edit or the list holds the focus is left open; it must be one of the combo box's
    // children.
    EXPECT_TRUE(IsChild(simple, GetFocus()));  // the click took the focus into the combo box
    EXPECT_EQ(countCode(61, CBN_SELCHANGE), 1);
    // Passes if the message is refused or if the state still reads as not dropped, since a simple
    // list has nothing to drop.
    EXPECT_FALSE(cb(simple, CB_SHOWDROPDOWN, TRUE) && cb(simple, CB_GETDROPPEDSTATE));
}

TEST_F(ComboTest, EmptyComboTakesKeysAndClicks) {
    HWND h = makeControl(parent, "ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 10, 10, 150, 120, 62);
    SetFocus(h);
    for (UINT vk : {VK_DOWN, VK_UP, VK_F4, VK_DOWN, VK_RETURN, VK_END}) zuvtest::key(vk);
    clickButton(h);
    // The clicks come as a pair: the first opens the empty list and the second closes it, which is
    // why the dropped state is false below.
    clickButton(h);
    EXPECT_EQ(cb(h, CB_GETCURSEL), CB_ERR);
    EXPECT_FALSE(cb(h, CB_GETDROPPEDSTATE));
    DestroyWindow(h);
    EXPECT_EQ(droppedList(), nullptr);
}

}  // namespace

namespace {

using namespace ctltest;

// The edit's colour question goes to its own parent, the combo box, which has to pass it on to the
// window that holds it. The hook on that outer window answers with a grey brush, and the painted
// pixel shows that the answer got back to the edit.
TEST(ComboColours, TheEditOfAComboBoxAsksTheComboBoxsParent) {
    setUp();
    HWND p = makeParent();
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    HWND askedFor = nullptr;
    parentHook() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CTLCOLOREDIT) {
            askedFor = reinterpret_cast<HWND>(l);
            return reinterpret_cast<LRESULT>(grey);
        }
        return std::nullopt;
    };
    HWND combo = makeControl(p, "ComboBox", "", CBS_DROPDOWN, 10, 10, 150, 100, 63);
    HWND edit = GetWindow(combo, GW_CHILD);
    // Forces a repaint with erasing, so that the background is filled with the brush while the
    // hook is in place.
    InvalidateRect(edit, nullptr, TRUE);
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(askedFor == edit || askedFor == combo);
    const platform::Surface img = zuvtest::image(edit);
    // A spot near the right edge of an empty edit, clear of any text. 192 is 0xC0 in each channel.
    EXPECT_EQ(img.at(img.width - 3, 2), 0xC0C0C0u);
    // The hook refers to locals of this test, so it goes before they do. The brush is deleted
    // last, once no window can paint with it.
    parentHook() = nullptr;
    DestroyWindow(p);
    DeleteObject(grey);
}

}  // namespace
