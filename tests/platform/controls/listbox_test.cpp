// List boxes: the list messages, selection by mouse and keys, scrolling.
#include <string>

#include "fixture.h"

namespace {

using namespace ctltest;

LRESULT lb(HWND h, UINT msg, WPARAM w = 0, const char* text = nullptr) {
    return SendMessageA(h, msg, w, reinterpret_cast<LPARAM>(text));
}

std::string itemText(HWND h, int i) {
    const LRESULT n = lb(h, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    if (n < 0) return "<err>";
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    lb(h, LB_GETTEXT, static_cast<WPARAM>(i), s.data());
    s.resize(static_cast<std::size_t>(n));
    return s;
}

RECT itemRect(HWND h, int i) {
    RECT r{};
    SendMessageA(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
}

void clickItem(HWND h, int i, unsigned mods = 0) {
    const RECT r = itemRect(h, i);
    zuvtest::click(h, r.left + 5, (r.top + r.bottom) / 2, zuvtest::kLeft, mods);
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUp();
        parent = makeParent();
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND make(DWORD style, int id = 50, int height = 100) {
        return makeControl(parent, "ListBox", "", style | WS_TABSTOP, 10, 10, 160, height, id, WS_EX_CLIENTEDGE);
    }
    void fill(HWND h, std::initializer_list<const char*> items) {
        for (const char* s : items) lb(h, LB_ADDSTRING, 0, s);
    }
    HWND parent = nullptr;
};

TEST_F(ListTest, ListMessages) {
    HWND h = make(LBS_NOTIFY | LBS_SORT);
    fill(h, {"pear", "Apple", "fig", "banana"});
    EXPECT_EQ(lb(h, LB_GETCOUNT), 4);
    EXPECT_EQ(itemText(h, 0), "Apple");
    EXPECT_EQ(itemText(h, 3), "pear");
    EXPECT_EQ(lb(h, LB_INSERTSTRING, 1, "cherry"), 1);  // no sorting for inserts
    EXPECT_EQ(lb(h, LB_INSERTSTRING, static_cast<WPARAM>(-1), "zz"), 5);
    EXPECT_EQ(lb(h, LB_INSERTSTRING, 99, "bad"), LB_ERR);
    EXPECT_EQ(lb(h, LB_DELETESTRING, 5), 5);
    EXPECT_EQ(lb(h, LB_DELETESTRING, 5), LB_ERR);
    EXPECT_EQ(SendMessageA(h, LB_SETITEMDATA, 2, 1234), 0);
    EXPECT_EQ(lb(h, LB_GETITEMDATA, 2), 1234);
    EXPECT_EQ(lb(h, LB_GETITEMDATA, 9), LB_ERR);
    struct Find {
        UINT msg;
        int start;
        const char* text;
        LRESULT want;
    } finds[] = {
        {LB_FINDSTRING, -1, "BAN", 2},      {LB_FINDSTRING, -1, "f", 3},        {LB_FINDSTRINGEXACT, -1, "fi", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, "FIG", 3}, {LB_FINDSTRING, 3, "a", 0},          {LB_FINDSTRING, -1, "kiwi", LB_ERR},
    };
    for (const auto& f : finds)
        EXPECT_EQ(lb(h, f.msg, static_cast<WPARAM>(f.start), f.text), f.want) << f.text;
    EXPECT_EQ(lb(h, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(lb(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), "ch"), 1);
    EXPECT_EQ(lb(h, LB_GETCURSEL), 1);
    EXPECT_EQ(lb(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), "kiwi"), LB_ERR);
    EXPECT_EQ(lb(h, LB_GETCURSEL), 1);  // unchanged
    EXPECT_EQ(lb(h, LB_SETCURSEL, 3), 3);
    EXPECT_EQ(lb(h, LB_GETSEL, 3), 1);
    EXPECT_EQ(lb(h, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);  // clears, and says so
    EXPECT_EQ(lb(h, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(lb(h, LB_SETCURSEL, 42), LB_ERR);
    EXPECT_EQ(lb(h, LB_GETSELCOUNT), LB_ERR);  // single selection
    EXPECT_EQ(itemText(h, 40), "<err>");
    EXPECT_GT(lb(h, LB_GETITEMHEIGHT), 8);
    EXPECT_EQ(SendMessageA(h, LB_SETITEMHEIGHT, 0, 20), 0);
    EXPECT_EQ(lb(h, LB_GETITEMHEIGHT), 20);
    EXPECT_EQ(SendMessageA(h, LB_SETITEMHEIGHT, 0, 0), LB_ERR);
    lb(h, LB_RESETCONTENT);
    EXPECT_EQ(lb(h, LB_GETCOUNT), 0);
    // Program changes send no notification.
    EXPECT_TRUE(codesFrom(50).empty());
}

TEST_F(ListTest, SingleSelectionByMouseAndKeys) {
    HWND h = make(LBS_NOTIFY);
    fill(h, {"one", "two", "three", "four", "five"});
    clickItem(h, 2);
    EXPECT_EQ(lb(h, LB_GETCURSEL), 2);
    EXPECT_EQ(GetFocus(), h);
    EXPECT_EQ(codesFrom(50), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    notes().clear();
    clickItem(h, 2);  // the same item again: no change
    EXPECT_EQ(countCode(50, LBN_SELCHANGE), 0);
    struct Case {
        UINT vk;
        int want;
    } keys[] = {{VK_DOWN, 3}, {VK_DOWN, 4}, {VK_DOWN, 4}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, 4}, {VK_PRIOR, 0}};
    for (const auto& k : keys) {
        zuvtest::key(k.vk);
        EXPECT_EQ(lb(h, LB_GETCURSEL), k.want) << k.vk;
    }
    zuvtest::type("t");  // the next item beginning with t
    EXPECT_EQ(lb(h, LB_GETCURSEL), 1);
    zuvtest::type("t");
    EXPECT_EQ(lb(h, LB_GETCURSEL), 2);
    notes().clear();
    const RECT r = itemRect(h, 4);
    zuvtest::doubleClick(h, 5, (r.top + r.bottom) / 2);
    EXPECT_EQ(lb(h, LB_GETCURSEL), 4);
    EXPECT_EQ(countCode(50, LBN_DBLCLK), 1);
    // A click below the last item changes nothing.
    notes().clear();
    zuvtest::click(h, 5, 95);
    EXPECT_EQ(lb(h, LB_GETCURSEL), 4);
    // Without LBS_NOTIFY the parent hears nothing.
    HWND quiet = makeControl(parent, "ListBox", "", 0, 200, 10, 100, 80, 51);
    fill(quiet, {"a", "b"});
    notes().clear();
    clickItem(quiet, 1);
    EXPECT_EQ(lb(quiet, LB_GETCURSEL), 1);
    EXPECT_TRUE(codesFrom(51).empty());
}

TEST_F(ListTest, MultipleAndExtendedSelection) {
    HWND multi = make(LBS_NOTIFY | LBS_MULTIPLESEL, 52);
    fill(multi, {"a", "b", "c", "d"});
    clickItem(multi, 1);
    clickItem(multi, 3);
    EXPECT_EQ(lb(multi, LB_GETSELCOUNT), 2);
    int items[8] = {};
    EXPECT_EQ(SendMessageA(multi, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 3);
    EXPECT_EQ(SendMessageA(multi, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(items)), 1);  // room for one
    clickItem(multi, 1);  // toggles off
    EXPECT_EQ(lb(multi, LB_GETSELCOUNT), 1);
    EXPECT_EQ(SendMessageA(multi, LB_SETSEL, TRUE, -1), 0);
    EXPECT_EQ(lb(multi, LB_GETSELCOUNT), 4);
    EXPECT_EQ(SendMessageA(multi, LB_SETSEL, TRUE, 9), LB_ERR);
    EXPECT_EQ(lb(multi, LB_SETCURSEL, 1), LB_ERR);  // not for this kind
    zuvtest::key(VK_HOME);
    zuvtest::key(VK_SPACE);  // the caret item toggles
    EXPECT_EQ(lb(multi, LB_GETSEL, 0), 0);

    HWND ext = makeControl(parent, "ListBox", "", LBS_NOTIFY | LBS_EXTENDEDSEL | WS_TABSTOP, 200, 10, 160, 150, 53,
                           WS_EX_CLIENTEDGE);
    fill(ext, {"a", "b", "c", "d", "e", "f"});
    clickItem(ext, 1);
    clickItem(ext, 4, zuvtest::kShift);
    EXPECT_EQ(lb(ext, LB_GETSELCOUNT), 4);
    clickItem(ext, 2, zuvtest::kCtrl);
    EXPECT_EQ(lb(ext, LB_GETSELCOUNT), 3);
    EXPECT_EQ(lb(ext, LB_GETSEL, 2), 0);
    clickItem(ext, 5);
    EXPECT_EQ(lb(ext, LB_GETSELCOUNT), 1);
    zuvtest::key(VK_UP, zuvtest::kShift);
    zuvtest::key(VK_UP, zuvtest::kShift);
    EXPECT_EQ(lb(ext, LB_GETSELCOUNT), 3);
    EXPECT_EQ(lb(ext, LB_GETCARETINDEX), 3);
    // Dragging selects the range passed over.
    zuvtest::drag(ext, POINT{5, (itemRect(ext, 0).top + itemRect(ext, 0).bottom) / 2},
                  POINT{5, (itemRect(ext, 2).top + itemRect(ext, 2).bottom) / 2});
    EXPECT_EQ(lb(ext, LB_GETSELCOUNT), 3);
    EXPECT_EQ(lb(ext, LB_GETSEL, 3), 0);
}

TEST_F(ListTest, ScrollingKeepsTheCaretInView) {
    HWND h = make(LBS_NOTIFY | WS_VSCROLL, 54, 100);
    for (int i = 0; i < 50; ++i) lb(h, LB_ADDSTRING, 0, ("item " + std::to_string(i)).c_str());
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_VSCROLL);
    RECT client{};
    GetClientRect(h, &client);
    const int rows = static_cast<int>(client.bottom / lb(h, LB_GETITEMHEIGHT));
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 49);
    EXPECT_EQ(static_cast<int>(si.nPage), rows);
    lb(h, LB_SETCURSEL, 30);
    EXPECT_LE(lb(h, LB_GETTOPINDEX), 30);
    EXPECT_GT(lb(h, LB_GETTOPINDEX) + rows, 30);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), lb(h, LB_GETTOPINDEX));
    EXPECT_EQ(lb(h, LB_SETTOPINDEX, 0), 0);
    EXPECT_EQ(lb(h, LB_GETTOPINDEX), 0);
    EXPECT_EQ(lb(h, LB_SETTOPINDEX, 99), LB_ERR);
    SetFocus(h);
    zuvtest::key(VK_END);
    EXPECT_EQ(lb(h, LB_GETTOPINDEX), 50 - rows);
    SendMessageA(h, LB_SETCARETINDEX, 5, FALSE);
    EXPECT_EQ(lb(h, LB_GETTOPINDEX), 5);
    // The frame's scroll bar: a click on its down arrow scrolls a line.
    RECT wr{};
    GetWindowRect(h, &wr);
    lb(h, LB_SETTOPINDEX, 0);
    zuvtest::clickScreen(POINT{wr.right - 6, wr.bottom - 6});
    EXPECT_EQ(lb(h, LB_GETTOPINDEX), 1);
    // Few items: the bar goes away.
    lb(h, LB_RESETCONTENT);
    lb(h, LB_ADDSTRING, 0, "alone");
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & WS_VSCROLL);
    zuvtest::savePng(parent, "listbox");
}

TEST_F(ListTest, EmptyListTakesKeysAndClicks) {
    HWND h = make(LBS_NOTIFY | WS_VSCROLL);
    SetFocus(h);
    for (UINT vk : {VK_DOWN, VK_UP, VK_HOME, VK_END, VK_NEXT, VK_SPACE}) zuvtest::key(vk);
    zuvtest::type("q");
    zuvtest::click(h, 10, 10);
    EXPECT_EQ(lb(h, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(lb(h, LB_GETCOUNT), 0);
    EXPECT_EQ(lb(h, LB_DELETESTRING, 0), LB_ERR);
    EXPECT_EQ(lb(h, LB_FINDSTRING, static_cast<WPARAM>(-1), "x"), LB_ERR);
    EXPECT_EQ(lb(h, LB_ADDSTRING, 0, nullptr), 0);  // a null text is an empty item
    EXPECT_EQ(itemText(h, 0), "");
    const std::string huge(200000, 'm');
    EXPECT_EQ(lb(h, LB_ADDSTRING, 0, huge.c_str()), 1);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(lb(h, LB_GETTEXTLEN, 1), 200000);
}

}  // namespace
