// Message boxes answered by key and by click.
#include <algorithm>
#include <string>

#include "fixture.h"

namespace {

using namespace ctltest;

// Opens message boxes through MessageBoxA and answers them from inside with injected keys, clicks
// or posted messages. MessageBoxA returns only when the box is answered, so a test passes its
// actions as steps to runBox, which hands them to an idle script that runs them while the box
// waits. A step finds the box by its class and title, notes what it sees in local variables of the
// test and then answers. The checks on those variables follow after the call. A step that gave no
// answer would leave the call waiting.
HWND findBox(const char* title) { return zuvtest::findWindow("#32770", title); }

// Runs MessageBoxA with steps for when the box waits.
int runBox(HWND owner, const char* text, const char* title, UINT type, std::vector<std::function<bool()>> steps) {
    // The script needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the box opens.
    zuvtest::IdleScript script(std::move(steps));
    return MessageBoxA(owner, text, title, type);
}

HWND buttonOf(HWND box, int id) { return GetDlgItem(box, id); }

TEST(MessageBox, KeysGiveTheRightAnswer) {
    setUp();
    // A box without a Cancel button still answers Escape: a plain OK box gives OK and a Yes/No box
    // gives No. The 0 in the Tab row isn't compared; the loop puts IDCANCEL in its place.
    struct Case {
        UINT type;
        UINT key;
        unsigned mods;
        int want;
    } cases[] = {
        {MB_OK, VK_RETURN, 0, IDOK},
        {MB_OK, VK_ESCAPE, 0, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, 0, IDCANCEL},
        {MB_OKCANCEL, VK_RETURN, 0, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, 0, IDCANCEL},
        {MB_YESNO, VK_ESCAPE, 0, IDNO},
        {MB_YESNO, VK_RETURN, 0, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, 0, IDNO},
        {MB_YESNOCANCEL, VK_ESCAPE, 0, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, 0, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 'N', 0, IDNO},        // the mnemonic of No
        {MB_YESNOCANCEL, 'Y', zuvtest::kAlt, IDYES},                    // Alt + mnemonic
        {MB_RETRYCANCEL, VK_RETURN, 0, IDRETRY},
        {MB_RETRYCANCEL, VK_TAB, 0, 0},                         // Tab then Enter: Cancel
        {MB_OKCANCEL | MB_DEFBUTTON3, VK_RETURN, 0, IDOK},      // no third button: the first
    };
    for (const auto& c : cases) {
        bool seen = false;
        const int r = runBox(nullptr, "Proceed?", "Box", c.type, {[&] {
                                 // The look-up must come before the key, because the key closes
                                 // the box. Capturing by reference works since the step runs while
                                 // this scope is still waiting in runBox.
                                 seen = findBox("Box") != nullptr;
                                 injectKey(c.key, c.mods);
                                 // Tab alone gives no answer. It moves the focus from Retry to
                                 // Cancel, and Enter then presses the button that has the focus.
                                 if (c.key == VK_TAB) injectKey(VK_RETURN);
                                 return true;
                             }});
        EXPECT_TRUE(seen);
        const int want = c.key == VK_TAB ? IDCANCEL : c.want;
        EXPECT_EQ(r, want) << "type " << c.type << " key " << c.key;
        EXPECT_EQ(findBox("Box"), nullptr);
    }
}

TEST(MessageBox, ClicksAndTheCloseBoxAnswer) {
    setUp();
    for (int id : {IDYES, IDNO, IDCANCEL}) {
        const int r = runBox(nullptr, "Save changes?", "Clicks", MB_YESNOCANCEL | MB_ICONQUESTION, {[&] {
                                 // The button is looked up inside the step because the box and its
                                 // buttons don't exist until MessageBoxA has started.
                                 HWND b = buttonOf(findBox("Clicks"), id);
                                 EXPECT_TRUE(b);
                                 injectClickCentre(b);
                                 return true;
                             }});
        EXPECT_EQ(r, id);
    }
    // The close box of a Yes/No box answers No.
    const int r = runBox(nullptr, "Really?", "Close", MB_YESNO, {[&] {
                             // This is the command that a window's close box gives. It is posted,
                             // so the step returns before the box handles it and goes away.
                             PostMessageA(findBox("Close"), WM_SYSCOMMAND, SC_CLOSE, 0);
                             return true;
                         }});
    EXPECT_EQ(r, IDNO);
    // A press that leaves the button before the release is no click.
    const int r2 = runBox(nullptr, "Drag off", "Drag", MB_OKCANCEL,
                          {[&] {
                               HWND ok = buttonOf(findBox("Drag"), IDOK);
                               // The press lands inside the OK button and the release 40 pixels
                               // outside its top left corner. If that counted as a click, the box
                               // would return IDOK.
                               zuvtest::injectButton(ok, 5, 5, zuvtest::kLeft, true);
                               zuvtest::injectMove(ok, -40, -40);
                               zuvtest::injectButton(ok, -40, -40, zuvtest::kLeft, false);
                               return true;
                           },
                           [&] {
                               injectKey(VK_ESCAPE);
                               return true;
                           }});
    // The Escape of the second step is what ended the box, which shows that it was still open
    // after the drag.
    EXPECT_EQ(r2, IDCANCEL);
}

TEST(MessageBox, OwnerIsDisabledWhileTheBoxIsUp) {
    setUp();
    HWND owner = makeParent();
    // Starts as true, so the first check below can pass only if the step ran and found the owner
    // disabled.
    bool ownerEnabledDuring = true;
    HWND boxOwner = nullptr;
    const int r = runBox(owner, "Owned", "Owned box", MB_OK | MB_ICONINFORMATION, {[&] {
                             HWND box = findBox("Owned box");
                             // The owner's state is read before the key is sent, since the owner
                             // is enabled again once the box is answered.
                             ownerEnabledDuring = IsWindowEnabled(owner) != FALSE;
                             boxOwner = GetWindow(box, GW_OWNER);
                             injectKey(VK_RETURN);
                             return true;
                         }});
    EXPECT_EQ(r, IDOK);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_EQ(boxOwner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // A child as owner: its top-level window is held off.
    HWND child = makeControl(owner, "Button", "x", BS_PUSHBUTTON, 5, 5, 40, 20, 7);
    // A child can't own a top-level window, so the box has to find the child's top-level parent
    // and disable that one.
    runBox(child, "Owned by a child", "Child owned", MB_OK, {[&] {
               ownerEnabledDuring = IsWindowEnabled(owner) != FALSE;
               injectKey(VK_RETURN);
               return true;
           }});
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Task-modal without an owner holds off the program's windows.
    runBox(nullptr, "Everything waits", "Task modal", MB_OK | MB_TASKMODAL, {[&] {
               ownerEnabledDuring = IsWindowEnabled(owner) != FALSE;
               injectKey(VK_RETURN);
               return true;
           }});
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(MessageBox, LongTextIsWrappedAndNothingIsClipped) {
    setUp();
    std::string text = "First line\nA rather long second line that goes on and on with many words so that it must "
                       "be wrapped to fit within the box without being cut off at the right edge. ";
    // There is no blank to break at in these letters, so wrapping has to split inside the word.
    text += std::string(300, 'W');  // one word wider than any line
    RECT box{}, label{};
    std::string shown;
    runBox(nullptr, text.c_str(), "Long", MB_OK | MB_ICONEXCLAMATION, {[&] {
               HWND b = findBox("Long");
               GetWindowRect(b, &box);
               // 0xFFFF is the id of the label that holds the message text. Reading the label
               // gives the text after wrapping, with the line breaks put in.
               HWND t = GetDlgItem(b, 0xFFFF);
               GetWindowRect(t, &label);
               shown = zuvtest::text(t);
               zuvtest::savePng(b, "msgbox-long");
               injectKey(VK_RETURN);
               return true;
           }});
    EXPECT_LE(box.right - box.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(box.left, 0);
    // The source text has a single line break, so the others come from wrapping. The next check
    // shows that the original break is kept in its place.
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 3);
    EXPECT_EQ(shown.rfind("First line\n", 0), 0u);
    // Every line fits the label.
    HDC dc = GetDC(nullptr);
    std::size_t start = 0;
    // The test uses <= so that an empty last line is measured too. It still ends: the last line
    // sets end to the size, and start then becomes one more than that.
    while (start <= shown.size()) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        SIZE s{};
        // The widths mean something only if this is the font the label is drawn with, so a change
        // of the box's font has to be made here too.
        HFONT f = CreateFontA(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
        HGDIOBJ old = SelectObject(dc, f);
        GetTextExtentPoint32A(dc, shown.c_str() + start, static_cast<int>(end - start), &s);
        // The font has to leave the DC before it is deleted, as a selected object can't be freed.
        SelectObject(dc, old);
        DeleteObject(f);
        EXPECT_LE(s.cx, label.right - label.left) << shown.substr(start, end - start);
        start = end + 1;
    }
    ReleaseDC(nullptr, dc);
}

TEST(MessageBox, HugeAndEmptyTextsAndNullArguments) {
    setUp();
    // One word of 200000 letters can't fit on the screen even when split into lines, so the box
    // must shorten it and mark the cut with three dots.
    const std::string huge(200000, 'x');
    std::string shown;
    RECT box{};
    int r = runBox(nullptr, huge.c_str(), "Huge", MB_OK, {[&] {
                       HWND b = findBox("Huge");
                       GetWindowRect(b, &box);
                       shown = zuvtest::text(GetDlgItem(b, 0xFFFF));
                       injectKey(VK_RETURN);
                       return true;
                   }});
    EXPECT_EQ(r, IDOK);
    EXPECT_LE(box.bottom - box.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_LT(shown.size(), huge.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // Null text and caption.
    std::string title;
    r = runBox(nullptr, nullptr, nullptr, MB_OKCANCEL, {[&] {
                   // The caption is what this run wants to find out, so the box is looked up by
                   // its class alone. A null caption shows as "Error".
                   HWND b = zuvtest::findWindow("#32770", nullptr);
                   title = zuvtest::text(b);
                   injectKey(VK_ESCAPE);
                   return true;
               }});
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(title, "Error");
    // A dead owner is ignored.
    HWND gone = makeParent();
    // The handle now names no window. The box must still open and answer, as if no owner had been
    // given.
    DestroyWindow(gone);
    r = runBox(gone, "x", "Dead owner", MB_OK, {[&] {
                   injectKey(VK_RETURN);
                   return true;
               }});
    EXPECT_EQ(r, IDOK);
}

}  // namespace
