// Window records: creation and destruction, the tree, window longs and extra
// bytes, subclassing, text and properties, classes.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

// Drives the window manager through its Win32-style calls on a headless backend and checks return
// values, handles and the order of recorded messages. Windows of the recorder classes send their
// messages to recordProc, which logs each one and then lets handler() answer before the default
// procedure does. A test that needs a special reply installs a lambda there and sets it back to
// null, because such lambdas capture locals by reference. Tests that look for messages from one
// particular step clear the log just before it, so that earlier traffic cannot satisfy the check.
TEST(Window, CreationSendsItsMessagesInOrderWithTheCreateParameters) {
    zuvtest::useHeadless();
    registerRecorder();
    int param = 42;
    const void* seen = nullptr;
    handler() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // lParam points to the CREATESTRUCTA only while the message is being handled, so the one
        // field needed is copied out here instead of keeping the pointer.
        if (m == WM_CREATE) seen = reinterpret_cast<const CREATESTRUCTA*>(l)->lpCreateParams;
        return std::nullopt;
    };
    clearLog();
    // No WS_VISIBLE here: a window shown at creation would get its size and move messages before
    // the checks below that expect none.
    HWND w = CreateWindowExA(0, "Recorder", "Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr, nullptr, &param);
    ASSERT_TRUE(w);
    EXPECT_EQ(seen, &param);
    const auto msgs = messagesOf(w);
    const int nc = indexOf(w, WM_NCCREATE), calc = indexOf(w, WM_NCCALCSIZE), create = indexOf(w, WM_CREATE);
    // indexOf gives -1 for a missing message, which would pass a bare less-than check. Pinning the
    // first position at 0 or above makes the rising chain below prove that the later messages
    // arrived too.
    EXPECT_GE(nc, 0);
    EXPECT_LT(nc, calc);
    EXPECT_LT(calc, create);
    // The default procedure took the title at WM_NCCREATE.
    EXPECT_EQ(zuvtest::text(w), "Title");
    // Not shown yet: WM_SIZE and WM_MOVE come with the first show.
    EXPECT_FALSE(got(w, WM_SIZE));
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_TRUE(got(w, WM_SHOWWINDOW));
    EXPECT_TRUE(got(w, WM_SIZE));
    EXPECT_TRUE(got(w, WM_MOVE));
    handler() = nullptr;
}

TEST(Window, RefusingCreationLeavesNoWindow) {
    zuvtest::useHeadless();
    registerRecorder();
    // -1 from WM_CREATE and FALSE from WM_NCCREATE both fail the creation.
    for (UINT refuse : {WM_CREATE, WM_NCCREATE}) {
        // A refused creation returns null, so the handler is the one place where the short-lived
        // handle can be seen. It is kept to ask afterwards whether that window is really gone.
        HWND made = nullptr;
        handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            made = h;
            // The two messages refuse with different values: WM_CREATE fails on -1, while 0 would
            // let it continue; WM_NCCREATE fails on 0.
            if (m == refuse) return refuse == WM_CREATE ? -1 : 0;
            return std::nullopt;
        };
        // Each round starts with an empty log, so the WM_NCDESTROY found below belongs to this
        // refusal and not to the round before.
        clearLog();
        HWND w = CreateWindowExA(0, "Recorder", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(w, nullptr);
        EXPECT_FALSE(IsWindow(made));
        EXPECT_TRUE(got(made, WM_NCDESTROY));
    }
    handler() = nullptr;
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A child needs a live parent.
    EXPECT_EQ(makeChild(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7770)), 1, RECT{0, 0, 5, 5}), nullptr);
}

// Builds top, child and grandchild plus a popup owned by top, then destroys top alone. The
// expected record is the owned window's end, WM_DESTROY going down the tree, then WM_NCDESTROY
// coming back up.
TEST(Window, DestructionGoesDownTheTreeAndTakesOwnedWindows) {
    zuvtest::useHeadless();
    HWND top = makeTop("Top");
    HWND child = makeChild(top, 1, RECT{0, 0, 50, 50});
    HWND grandchild = makeChild(child, 2, RECT{0, 0, 10, 10});
    registerRecorder();
    // With WS_POPUP instead of WS_CHILD the parent argument names an owner. The popup is therefore
    // not part of top's child tree, yet GetParent still reports top for it.
    HWND owned = CreateWindowExA(0, "Recorder", "Owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    EXPECT_EQ(GetParent(owned), top);
    // Focus and capture are placed on two different descendants, so destroying the top window has
    // to release both, although neither belongs to the window passed to DestroyWindow.
    SetFocus(grandchild);
    SetCapture(child);
    clearLog();
    ASSERT_TRUE(DestroyWindow(top));
    // Owned windows first; WM_DESTROY parent first, WM_NCDESTROY children first.
    const int ownedNc = indexOf(owned, WM_NCDESTROY);
    const int dTop = indexOf(top, WM_DESTROY), dChild = indexOf(child, WM_DESTROY), dGrand = indexOf(grandchild, WM_DESTROY);
    const int nTop = indexOf(top, WM_NCDESTROY), nChild = indexOf(child, WM_NCDESTROY), nGrand = indexOf(grandchild, WM_NCDESTROY);
    // A message that never came has index -1. Starting the chain at 0 or above and demanding a
    // strict rise through to nTop means that one missing message anywhere breaks a check.
    EXPECT_GE(ownedNc, 0);
    EXPECT_LT(ownedNc, dTop);
    EXPECT_LT(dTop, dChild);
    EXPECT_LT(dChild, dGrand);
    EXPECT_LT(dGrand, nGrand);
    EXPECT_LT(nGrand, nChild);
    EXPECT_LT(nChild, nTop);
    EXPECT_TRUE(got(child, WM_CAPTURECHANGED));
    for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// The child's procedure destroys its parent, so the child is gone before its own message has been
// answered. The dispatch code must cope with a handle that died during the call it is returning
// from.
TEST(Window, DestroyingAWindowFromItsOwnProcedureIsSafe) {
    zuvtest::useHeadless();
    HWND w = makeTop();
    HWND child = makeChild(w, 3, RECT{0, 0, 10, 10});
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // DestroyWindow sends further messages through this same handler while it is still
        // running. Testing for both WM_USER and the child lets those fall through to the default
        // procedure instead of starting the destruction again.
        if (m == WM_USER && h == child) {
            DestroyWindow(w);  // the parent, and with it the window whose message this is
            return 5;
        }
        return std::nullopt;
    };
    // Posting makes the message go through the queue and the pump, so it is the pump's dispatch
    // that returns into a destroyed window.
    PostMessageA(child, WM_USER, 0, 0);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(child));
    handler() = nullptr;
}

TEST(Window, TreeRelationsFollowCreationOrderAndZOrder) {
    zuvtest::useHeadless();
    HWND top = makeTop();
    HWND a = makeChild(top, 10, RECT{0, 0, 10, 10});
    HWND b = makeChild(top, 11, RECT{0, 0, 10, 10});
    HWND c = makeChild(top, 12, RECT{0, 0, 10, 10});
    // New children go to the bottom, so creation order is tab order.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
    EXPECT_EQ(GetParent(b), top);
    EXPECT_EQ(GetDlgItem(top, 11), b);
    EXPECT_EQ(GetDlgItem(top, 99), nullptr);
    EXPECT_EQ(GetDlgCtrlID(c), 12);
    EXPECT_TRUE(IsChild(top, b));
    // The three flags leave position, size and activation alone, so the zeros are ignored and only
    // the order changes, from a, b, c to c, a, b.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);

    HWND inner = makeChild(a, 20, RECT{0, 0, 5, 5});
    std::vector<HWND> seen;
    EnumChildWindows(
        top,
        [](HWND h, LPARAM p) {
            // The callback has no captures, so the vector travels through the LPARAM. Returning
            // TRUE keeps the enumeration going; FALSE would end it after the first window.
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    // The walk is depth first in the current Z order: c was raised to the front, a follows, then
    // a's child inner before a's sibling b.
    EXPECT_EQ(seen, (std::vector<HWND>{c, a, inner, b}));

    HWND other = makeTop("Other");
    // SetParent returns the former parent, here a. Since inner leaves a for another top-level
    // window, it also stops being a descendant of top.
    EXPECT_EQ(SetParent(inner, other), a);
    EXPECT_EQ(GetParent(inner), other);
    EXPECT_FALSE(IsChild(top, inner));
    // A window cannot become its own descendant's child.
    EXPECT_EQ(SetParent(top, a), nullptr);
}

TEST(Window, WindowLongsAndExtraBytes) {
    zuvtest::useHeadless();
    // The 24 extra bytes set the limits for the offsets below: an access is valid only if its
    // whole width ends at or before byte 24.
    registerRecorder("Extra", 0, 24);
    HWND w = CreateWindowExA(WS_EX_TOPMOST, "Extra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    // Pointer-wide values at any offset, and the narrower views of the same bytes.
    int target = 0;
    // The setters return the previous value, so 0 also shows that extra bytes start out zeroed. A
    // pointer-wide value at offset 4 covers bytes 4 to 11 and leaves bytes 0 to 3 for the word
    // checks.
    EXPECT_EQ(SetWindowLongPtrA(w, 4, reinterpret_cast<LONG_PTR>(&target)), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, 4), reinterpret_cast<LONG_PTR>(&target));
    EXPECT_EQ(SetWindowWord(w, 0, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 0xBEEF);
    EXPECT_EQ(SetWindowWord(w, 2, 7), 0);
    // The words at offsets 0 and 2 read back as one little-endian LONG: 0xBEEF forms the low half
    // and 7 the high half, giving 0x0007BEEF.
    EXPECT_EQ(GetWindowLongA(w, 0), static_cast<LONG>(0x0007BEEF));
    SetWindowLongA(w, 16, -5);
    EXPECT_EQ(GetWindowLongA(w, 16), -5);
    // Past the end: nothing read or written.
    EXPECT_EQ(SetWindowLongPtrA(w, 20, 1), 0);
    // Offset 20 lies inside the block, but eight bytes from there would end at 28, past 24.
    // Likewise a word at 23 would end at 25.
    EXPECT_EQ(GetWindowLongPtrA(w, 20), 0);
    EXPECT_EQ(GetWindowWord(w, 23), 0);
    EXPECT_EQ(GetWindowLongA(w, -100), 0);

    EXPECT_EQ(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_TOPMOST, static_cast<LONG_PTR>(WS_EX_TOPMOST));
    SetWindowLongPtrA(w, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
    SetWindowLongPtrA(w, GWLP_ID, 77);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), 77);
    // Creation and the earlier calls have already filled the log; clearing it ties the two style
    // messages to the GWL_STYLE change.
    clearLog();
    const LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
    SetWindowLongPtrA(w, GWL_STYLE, style | WS_BORDER);
    EXPECT_TRUE(got(w, WM_STYLECHANGING));
    EXPECT_TRUE(got(w, WM_STYLECHANGED));
    EXPECT_TRUE(GetWindowLongPtrA(w, GWL_STYLE) & WS_BORDER);
}

namespace {

// A window procedure is a plain function pointer and cannot capture, so the procedure to forward
// to is kept in a global.
WNDPROC gPrevious = nullptr;
std::vector<std::string> gChain;

// Notes only the test's own message but forwards every message, so the window keeps its normal
// behaviour and the result of the inner procedure is passed back unchanged.
LRESULT CALLBACK subclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 9) gChain.push_back("subclass");
    return CallWindowProcA(gPrevious, h, m, w, l);
}

}  // namespace

TEST(Window, SubclassingChainsToThePreviousProcedure) {
    zuvtest::useHeadless();
    gChain.clear();
    HWND w = makeTop();
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 9) {
            gChain.push_back("class");
            return 17;
        }
        return std::nullopt;
    };
    // subclassProc forwards through gPrevious, so the returned procedure has to be stored before
    // the next message reaches the window.
    gPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    EXPECT_EQ(gPrevious, recordProc);
    // The message passes subclassProc, then recordProc, then the handler, whose 17 comes back
    // through both procedures.
    EXPECT_EQ(SendMessageA(w, WM_USER + 9, 0, 0), 17);
    EXPECT_EQ(gChain, (std::vector<std::string>{"subclass", "class"}));
    // Through the queue as well.
    gChain.clear();
    PostMessageA(w, WM_USER + 9, 0, 0);
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(gChain, (std::vector<std::string>{"subclass", "class"}));
    // Putting the old procedure back ends the chain; a null procedure is refused.
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPrevious));
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_WNDPROC, 0), 0);
    gChain.clear();
    SendMessageA(w, WM_USER + 9, 0, 0);
    EXPECT_EQ(gChain, (std::vector<std::string>{"class"}));
    handler() = nullptr;
}

TEST(Window, TextAndProperties) {
    zuvtest::useHeadless();
    HWND w = makeTop("First");
    EXPECT_TRUE(SetWindowTextA(w, "A longer title"));
    EXPECT_EQ(GetWindowTextLengthA(w), 14);
    char small[5];
    // The size counts the terminating null: five bytes hold four characters of the title, and the
    // return value counts only those four.
    EXPECT_EQ(GetWindowTextA(w, small, sizeof small), 4);
    EXPECT_STREQ(small, "A lo");
    EXPECT_EQ(GetWindowTextA(w, small, 0), 0);
    SetWindowTextA(w, nullptr);
    EXPECT_EQ(zuvtest::text(w), "");

    int a = 1, b = 2;
    EXPECT_TRUE(SetPropA(w, "schi", &a));
    EXPECT_EQ(GetPropA(w, "SCHI"), &a);  // names compare without regard to case
    // Setting an existing name replaces its value instead of adding a second entry, which is why
    // one removal below is enough to make the name unknown.
    EXPECT_TRUE(SetPropA(w, "schi", &b));
    EXPECT_EQ(GetPropA(w, "schi"), &b);
    EXPECT_EQ(RemovePropA(w, "schi"), &b);
    EXPECT_EQ(GetPropA(w, "schi"), nullptr);
    EXPECT_EQ(RemovePropA(w, "schi"), nullptr);
}

TEST(Window, ClassesRegisterOnceAndStayWhileTheyHaveWindows) {
    zuvtest::useHeadless();
    WNDCLASSA wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = recordProc;
    wc.cbWndExtra = 12;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(16));  // COLOR_BTNFACE + 1
    wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    wc.lpszClassName = "MainWndCls";
    const ATOM atom = RegisterClassA(&wc);
    EXPECT_NE(atom, 0);
    EXPECT_EQ(RegisterClassA(&wc), 0);  // already there
    WNDCLASSA info;
    // The lookup uses other letter case than the registration, so class names must compare without
    // regard to case.
    ASSERT_TRUE(GetClassInfoA(nullptr, "mainwndcls", &info));
    EXPECT_EQ(info.cbWndExtra, 12);
    EXPECT_EQ(info.style, wc.style);
    EXPECT_TRUE(GetClassInfoA(nullptr, "MDICLIENT", nullptr));
    EXPECT_FALSE(GetClassInfoA(nullptr, "Nothing", nullptr));

    // The atom stands in for the class name, packed into the pointer argument. GetClassNameA must
    // still return the registered name of ten characters.
    HWND w = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    char name[32];
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 10);
    EXPECT_STREQ(name, "MainWndCls");
    EXPECT_EQ(GetClassLongPtrA(w, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(wc.hCursor));
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // Returns the class's former cursor and replaces it in the class record; the local wc is
    // untouched, so it still holds the value to compare with.
    EXPECT_EQ(SetClassLongPtrA(w, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(arrow)), reinterpret_cast<ULONG_PTR>(wc.hCursor));
    EXPECT_EQ(GetClassLongPtrA(w, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(arrow));

    // A class with a living window cannot be unregistered. The same call succeeds once the window
    // has been destroyed.
    EXPECT_FALSE(UnregisterClassA("MainWndCls", nullptr));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA("MainWndCls", nullptr));
    EXPECT_FALSE(GetClassInfoA(nullptr, "MainWndCls", nullptr));
}

// A session registers and unregisters its classes at every start: far more
// registrations than there are class atoms, while an atom still held by a
// registered class is never handed out again.
TEST(Window, ClassAtomsGivenBackAreTakenAgain) {
    zuvtest::useHeadless();
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordProc;
    wc.lpszClassName = "KeptClass";
    const ATOM kept = RegisterClassA(&wc);
    ASSERT_NE(kept, 0);
    wc.lpszClassName = "PassingClass";
    // KeptClass stays registered throughout, so its atom must be skipped on each pass. The
    // assertions stop at the first failure and name the round, rather than reporting thousands of
    // follow-on errors.
    for (int i = 0; i < 40000; ++i) {
        const ATOM atom = RegisterClassA(&wc);
        ASSERT_NE(atom, 0) << "registration " << i;
        ASSERT_NE(atom, kept) << "registration " << i;
        ASSERT_TRUE(UnregisterClassA("PassingClass", nullptr));
    }
    // Creating a window by the kept atom shows that it still leads to KeptClass after all the
    // reuse around it.
    HWND w = CreateWindowExA(0, MAKEINTRESOURCEA(kept), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    char name[32];
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 9);
    EXPECT_STREQ(name, "KeptClass");
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA("KeptClass", nullptr));
}
