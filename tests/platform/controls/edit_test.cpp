// Edit fields driven by keyboard and mouse.
#include <string>

#include "fixture.h"
#include "platform/controls/text_clipboard.h"

namespace {

using namespace ctltest;

// A range of character positions, end not included; equal values mean a bare caret.
struct Sel {
    DWORD start = 0, end = 0;
};

// Reads the range through the two pointers. The return value of EM_GETSEL packs both into 16-bit
// halves, too small for the 100000 characters that one test uses.
Sel selOf(HWND e) {
    Sel s;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s.start), reinterpret_cast<LPARAM>(&s.end));
    return s;
}

// The focus change is pumped through and the record cleared before a test begins, so the setup's
// own notifications do not enter the counts.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUp();
        parent = makeParent();
        edit = makeControl(parent, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 200, 22, 40, WS_EX_CLIENTEDGE);
        SetFocus(edit);
        zuvtest::pumpUntilIdle();
        notes().clear();
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND parent = nullptr, edit = nullptr;
};

TEST_F(EditTest, TypingAndEditingKeys) {
    zuvtest::type("hello world");
    EXPECT_EQ(textOf(edit), "hello world");
    // One report for each typed character, and "hello world" has 11.
    EXPECT_EQ(countCode(40, EN_CHANGE), 11);
    EXPECT_EQ(countCode(40, EN_UPDATE), 11);
    // Each EN_UPDATE comes before its EN_CHANGE.
    const auto codes = codesFrom(40);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], EN_UPDATE);
    EXPECT_EQ(codes[1], EN_CHANGE);

    // The rows build on each other. Shift+Left twice from the end selects 9 to 11, the "ld" that
    // Backspace removes in the next row. In "ello wor" Ctrl+Right jumps from 0 to 5, the start of
    // "wor", and Shift+End extends from there to 8.
    struct Case {
        std::vector<std::pair<UINT, unsigned>> keys;
        std::string wantText;
        DWORD wantStart, wantEnd;
    } cases[] = {
        {{{VK_HOME, 0}}, "hello world", 0, 0},
        {{{VK_END, 0}, {VK_LEFT, zuvtest::kShift}, {VK_LEFT, zuvtest::kShift}}, "hello world", 9, 11},
        {{{VK_BACK, 0}}, "hello wor", 9, 9},
        {{{VK_HOME, 0}, {VK_DELETE, 0}}, "ello wor", 0, 0},
        {{{VK_RIGHT, zuvtest::kCtrl}}, "ello wor", 5, 5},
        {{{VK_END, zuvtest::kShift}}, "ello wor", 5, 8},
        {{{'A', zuvtest::kCtrl}}, "ello wor", 0, 8},
        {{{'X', 0}}, "x", 1, 1},                     // typing replaces the selection
        {{{VK_BACK, 0}, {VK_BACK, 0}}, "", 0, 0},    // nothing left to delete: no fault
        {{{VK_DELETE, 0}}, "", 0, 0},
    };
    for (const auto& c : cases) {
        for (auto [vk, mods] : c.keys) zuvtest::key(vk, mods);
        EXPECT_EQ(textOf(edit), c.wantText);
        const Sel s = selOf(edit);
        EXPECT_EQ(s.start, c.wantStart) << c.wantText;
        EXPECT_EQ(s.end, c.wantEnd) << c.wantText;
    }
}

TEST_F(EditTest, ClipboardKeys) {
    zuvtest::type("copy me");
    zuvtest::key('A', zuvtest::kCtrl);
    zuvtest::key('C', zuvtest::kCtrl);
    std::string clip;
    // Reads the clipboard past the control, so a copy that failed could not be hidden by a paste
    // that also failed.
    EXPECT_TRUE(platform::ctlGetClipboardText(nullptr, clip));
    EXPECT_EQ(clip, "copy me");
    // End drops the selection, so the paste is added after the text; with the selection still
    // there it would replace it.
    zuvtest::key(VK_END);
    zuvtest::key('V', zuvtest::kCtrl);
    EXPECT_EQ(textOf(edit), "copy mecopy me");
    zuvtest::key(VK_HOME);
    zuvtest::key(VK_END, zuvtest::kShift);
    zuvtest::key('X', zuvtest::kCtrl);
    EXPECT_EQ(textOf(edit), "");
    EXPECT_TRUE(platform::ctlGetClipboardText(nullptr, clip));
    EXPECT_EQ(clip, "copy mecopy me");
    // Pasting several lines keeps the first.
    platform::ctlPutClipboardText(nullptr, "line one\r\nline two");
    zuvtest::key('V', zuvtest::kCtrl);
    EXPECT_EQ(textOf(edit), "line one");
    // Shift+Insert and Ctrl+Insert, the other clipboard keys.
    zuvtest::key('A', zuvtest::kCtrl);
    zuvtest::key(VK_INSERT, zuvtest::kCtrl);
    zuvtest::key(VK_END);
    zuvtest::key(VK_INSERT, zuvtest::kShift);
    EXPECT_EQ(textOf(edit), "line oneline one");
}

TEST_F(EditTest, LimitReadOnlyAndSelectionMessages) {
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // The limit of 5 stops the input after "abcde", and the refused keys are reported with
    // EN_MAXTEXT.
    zuvtest::type("abcdefg");
    EXPECT_EQ(textOf(edit), "abcde");
    EXPECT_GE(countCode(40, EN_MAXTEXT), 1);
    // The limit does not stop the program.
    SetWindowTextA(edit, "much longer than five");
    EXPECT_EQ(textOf(edit), "much longer than five");
    // Positions 5 to 11 cover "longer". Putting the seven letters of "SHORTER" in place of those
    // six takes the text from 21 to 22 characters, the end that the select-all below gives.
    SendMessageA(edit, EM_SETSEL, 5, 11);
    Sel s = selOf(edit);
    EXPECT_EQ(s.start, 5u);
    EXPECT_EQ(s.end, 11u);
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(5, 11));
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);  // back to the largest limit
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("SHORTER"));
    EXPECT_EQ(textOf(edit), "much SHORTER than five");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    s = selOf(edit);
    EXPECT_EQ(s.end, 22u);
    // A start of -1 removes the selection, whatever the end says.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    s = selOf(edit);
    EXPECT_EQ(s.start, s.end);

    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    // Starts the count afresh, so the zero below speaks for the three keys pressed while the field
    // is read-only.
    notes().clear();
    zuvtest::type("x");
    zuvtest::key(VK_BACK);
    zuvtest::key(VK_DELETE);
    EXPECT_EQ(textOf(edit), "much SHORTER than five");
    EXPECT_EQ(countCode(40, EN_CHANGE), 0);
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    zuvtest::type("x");
    EXPECT_EQ(countCode(40, EN_CHANGE), 1);

    // The program's text changes report too; the window text follows.
    notes().clear();
    SetWindowTextA(edit, "set");
    EXPECT_EQ(codesFrom(40), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    // Room for two characters and the terminating zero. The length query further down still gives
    // the full 3.
    char buf[3];
    EXPECT_EQ(GetWindowTextA(edit, buf, sizeof buf), 2);  // cut to the buffer
    EXPECT_STREQ(buf, "se");
    EXPECT_EQ(GetWindowTextLengthA(edit), 3);
}

TEST_F(EditTest, MouseSelectsAndFocusIsReported) {
    HWND other = makeControl(parent, "Edit", "", ES_AUTOHSCROLL, 10, 50, 200, 22, 41, WS_EX_CLIENTEDGE);
    SetWindowTextA(edit, "alpha beta gamma");
    // Setting the text is itself reported, so the record is cleared before the focus moves.
    notes().clear();
    SetFocus(other);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(countCode(40, EN_KILLFOCUS), 1);
    EXPECT_EQ(countCode(41, EN_SETFOCUS), 1);
    // A click far right puts the caret at the end; a drag back selects.
    zuvtest::click(edit, 190, 8);
    EXPECT_EQ(GetFocus(), edit);
    Sel s = selOf(edit);
    // "alpha beta gamma" has 16 characters, and a click to the right of the text lands after the
    // last one.
    EXPECT_EQ(s.start, 16u);
    EXPECT_EQ(s.end, 16u);
    zuvtest::drag(edit, POINT{170, 8}, POINT{2, 8});  // away from the click: no double click
    s = selOf(edit);
    // The drag ran from right to left, yet the lower position comes back as the start.
    EXPECT_EQ(s.start, 0u);
    EXPECT_EQ(s.end, 16u);
    // Shift+click extends from the caret; a double click takes a word.
    zuvtest::click(edit, 2, 8);
    zuvtest::click(edit, 190, 8, zuvtest::kLeft, zuvtest::kShift);
    s = selOf(edit);
    EXPECT_EQ(s.start, 0u);
    EXPECT_EQ(s.end, 16u);
    zuvtest::doubleClick(edit, 60, 8);
    s = selOf(edit);
    EXPECT_LT(s.start, s.end);
    char word[32] = {};
    GetWindowTextA(edit, word, sizeof word);
    const std::string picked = std::string(word).substr(s.start, s.end - s.start);
    // Which word lies at pixel 60 depends on the font, so each of the three is accepted, but it
    // must be a whole word without a blank.
    EXPECT_TRUE(picked == "alpha" || picked == "beta" || picked == "gamma") << picked;
}

TEST_F(EditTest, LongTextScrollsAndStaysWhole) {
    const std::string big(100000, 'x');
    SetWindowTextA(edit, big.c_str());
    EXPECT_EQ(GetWindowTextLengthA(edit), 100000);
    zuvtest::key(VK_END);
    EXPECT_EQ(selOf(edit).end, 100000u);
    // Longer than the user may type: typing is refused and reported.
    zuvtest::type("y");
    EXPECT_EQ(GetWindowTextLengthA(edit), 100000);
    EXPECT_GE(countCode(40, EN_MAXTEXT), 1);
    // Zero lifts the limit to the largest there is, so the same typing now goes in and makes
    // 100002.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    zuvtest::type("yz");
    EXPECT_EQ(GetWindowTextLengthA(edit), 100002);
    zuvtest::pumpUntilIdle();
    const platform::Surface img = zuvtest::image(edit);
    EXPECT_GT(img.width, 0);
    zuvtest::key(VK_HOME);
    EXPECT_EQ(selOf(edit).end, 0u);
    // Without ES_AUTOHSCROLL the field takes no more than it can show.
    HWND narrow = makeControl(parent, "Edit", "", WS_TABSTOP, 10, 80, 40, 22, 42, WS_EX_CLIENTEDGE);
    SetFocus(narrow);
    zuvtest::type("abcdefghijklmnopqrstuvwxyz");
    // How many letters fit in 40 pixels depends on the font; what is certain is some of them, but
    // not all 26.
    const int len = GetWindowTextLengthA(narrow);
    EXPECT_GT(len, 0);
    EXPECT_LT(len, 26);
}

TEST(Edit, MultiLineIsRefusedLoudly) {
    setUp();
    HWND p = makeParent();
    // Creation fails with a null handle, so a program asking for several lines finds out at once
    // instead of getting a single-line field.
    EXPECT_EQ(CreateWindowExA(0, "Edit", "", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, p, nullptr, nullptr, nullptr),
              nullptr);
    DestroyWindow(p);
}

}  // namespace
