// The multiple-document interface, set up the way the toolkit sets up its
// frame: a frame with a module menu, the Window and Help popups appended, and
// an MDI client with the Window popup as its window menu and 32000 as the
// first child id.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "recorder.h"
#include "support/headless.h"

using namespace wmtest;

namespace {

HWND gClient = nullptr;
HMENU gWindowMenu = nullptr;

LRESULT CALLBACK frameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    log().push_back(Msg{h, m, w, l});
    if (m == WM_CREATE) {
        gWindowMenu = GetSubMenu(LoadMenuA(nullptr, "StandardWindowMenu"), 0);
        HMENU help = GetSubMenu(LoadMenuA(nullptr, "StandardHelpMenu"), 0);
        CLIENTCREATESTRUCT ccs;
        ccs.hWindowMenu = gWindowMenu;
        ccs.idFirstChild = 32000;
        RECT r;
        GetClientRect(h, &r);
        gClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0, 0,
                                  r.right, r.bottom, h, reinterpret_cast<HMENU>(1), nullptr, &ccs);
        AppendMenuA(GetMenu(h), MF_POPUP, reinterpret_cast<UINT_PTR>(gWindowMenu), "&Window");
        AppendMenuA(GetMenu(h), MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
        DrawMenuBar(h);
        return 0;
    }
    return DefFrameProcA(h, gClient, m, w, l);
}

LRESULT CALLBACK childProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    log().push_back(Msg{h, m, w, l});
    if (handler())
        if (auto r = handler()(h, m, w, l)) return *r;
    return DefMDIChildProcA(h, m, w, l);
}

struct Mdi {
    HWND frame = nullptr;
    HWND client = nullptr;

    Mdi() {
        zuvtest::useHeadless();
        WNDCLASSA wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = frameProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszMenuName = "MainMenu0";
        wc.lpszClassName = "MainWndCls";
        RegisterClassA(&wc);
        WNDCLASSA cc;
        cc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        cc.lpfnWndProc = childProc;
        cc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        cc.lpszClassName = "MDIGraphicWndCls";
        RegisterClassA(&cc);
        frame = CreateWindowExA(0, "MainWndCls", "ZUV 2.1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr,
                                nullptr, nullptr, nullptr);
        client = gClient;
        ShowWindow(frame, SW_SHOWNORMAL);
        zuvtest::pumpUntilIdle();
    }

    HWND child(const char* title, DWORD style = 0x00CF0001 | WS_VISIBLE, int x = CW_USEDEFAULT, int y = 0, int cx = CW_USEDEFAULT,
               int cy = 0, LPARAM param = 0) {
        MDICREATESTRUCTA mcs;
        mcs.szClass = "MDIGraphicWndCls";
        mcs.szTitle = title;
        mcs.x = x;
        mcs.y = y;
        mcs.cx = cx;
        mcs.cy = cy;
        mcs.style = style | WS_CLIPSIBLINGS;
        mcs.lParam = param;
        HWND h = reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        zuvtest::pumpUntilIdle();
        return h;
    }

    HWND active(BOOL* maximized = nullptr) const {
        return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }
};

std::string barText(HMENU bar, int pos) {
    char buf[128] = {};
    GetMenuStringA(bar, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

RECT parentRect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST(Mdi, TheFrameHoldsItsMenuBarAndTheClientFillsIt) {
    Mdi mdi;
    ASSERT_TRUE(mdi.frame);
    ASSERT_TRUE(mdi.client);
    HMENU bar = GetMenu(mdi.frame);
    ASSERT_EQ(GetMenuItemCount(bar), 5);  // the class menu, then Window and Help
    EXPECT_EQ(barText(bar, 3), "&Window");
    EXPECT_EQ(GetSubMenu(bar, 3), gWindowMenu);
    RECT fc, cr;
    GetClientRect(mdi.frame, &fc);
    GetWindowRect(mdi.client, &cr);
    EXPECT_EQ(cr.right - cr.left, fc.right);
    EXPECT_EQ(cr.bottom - cr.top, fc.bottom);
    EXPECT_EQ(fc.bottom, 600 - 8 - 19 - 19);
    // Resizing the frame re-places the client through the default frame procedure.
    MoveWindow(mdi.frame, 0, 0, 700, 500, TRUE);
    GetWindowRect(mdi.client, &cr);
    EXPECT_EQ(cr.right - cr.left, 700 - 8);
    EXPECT_EQ(GetDlgCtrlID(mdi.client), 1);
}

TEST(Mdi, ChildrenGetTheirCreateParametersAndIdsAndAreListed) {
    Mdi mdi;
    int record = 0;
    const void* seen = nullptr;
    handler() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(l);
            seen = reinterpret_cast<const void*>(static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams)->lParam);
        }
        return std::nullopt;
    };
    HWND a = mdi.child("Graphics", 0x00CF0001 | WS_VISIBLE, 0, 0, 300, 200, reinterpret_cast<LPARAM>(&record));
    ASSERT_TRUE(a);
    EXPECT_EQ(seen, &record);
    handler() = nullptr;
    EXPECT_TRUE(GetWindowLongPtrA(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_EQ(GetDlgCtrlID(a), 32000);
    HWND b = mdi.child("Plot");
    EXPECT_EQ(GetDlgCtrlID(b), 32001);
    EXPECT_EQ(mdi.active(), b);
    // The window menu lists the children after a separator, the active one checked.
    const int n = GetMenuItemCount(gWindowMenu);
    ASSERT_EQ(n, 3 + 1 + 2);
    EXPECT_EQ(GetMenuState(gWindowMenu, 3, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    char buf[64];
    GetMenuStringA(gWindowMenu, 32000, buf, sizeof buf, MF_BYCOMMAND);
    EXPECT_STREQ(buf, "&1 Graphics");
    EXPECT_EQ(GetMenuState(gWindowMenu, 32001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // Picking an entry activates its child.
    clearLog();
    ASSERT_TRUE(zuvtest::pickMenu(mdi.frame, {"Window", "1 Graphics"}));
    EXPECT_EQ(mdi.active(), a);
    // Hidden children are not listed; a closed child leaves the list and its ids close up.
    HWND hidden = mdi.child("Hidden", 0x00CF0001);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(GetMenuItemCount(gWindowMenu), 6);
    SendMessageA(mdi.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetDlgCtrlID(b), 32000);
    EXPECT_EQ(GetMenuItemCount(gWindowMenu), 5);
    EXPECT_EQ(mdi.active(), b);
}

TEST(Mdi, ActivationTellsBothChildren) {
    Mdi mdi;
    HWND a = mdi.child("A");
    HWND b = mdi.child("B");
    ASSERT_EQ(mdi.active(), b);
    clearLog();
    SendMessageA(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    const auto toB = find(b, WM_MDIACTIVATE), toA = find(a, WM_MDIACTIVATE);
    ASSERT_EQ(toB.size(), 1u);
    ASSERT_EQ(toA.size(), 1u);
    for (const Msg& m : {toA[0], toB[0]}) {
        EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), b);  // the one deactivated
        EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), a);  // the one activated
    }
    EXPECT_LT(indexOf(b, WM_MDIACTIVATE), indexOf(a, WM_MDIACTIVATE));
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(GetWindow(mdi.client, GW_CHILD), a);  // brought to the top
    // Next and previous.
    SendMessageA(mdi.client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(mdi.active(), b);
    // A click in an inactive child activates it, and the click still arrives.
    clearLog();
    RECT ar;
    GetClientRect(a, &ar);
    SetWindowPos(a, nullptr, 650, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    zuvtest::click(a, 10, 10);
    EXPECT_EQ(mdi.active(), a);
    EXPECT_EQ(find(a, WM_LBUTTONDOWN).size(), 1u);
}

TEST(Mdi, AMaximisedChildJoinsTheFrameMenuBar) {
    Mdi mdi;
    HWND a = mdi.child("Graphics");
    HWND b = mdi.child("Plot");
    HMENU bar = GetMenu(mdi.frame);
    const int before = GetMenuItemCount(bar);
    ASSERT_EQ(before, 5);
    clearLog();
    SendMessageA(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(mdi.active(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(IsZoomed(b));
    ASSERT_FALSE(find(b, WM_SIZE).empty());
    EXPECT_EQ(find(b, WM_SIZE).back().wParam, SIZE_MAXIMIZED);
    // The bar: the child's system menu first, the module popups, Window, Help
    // and the child's restore entry last.
    ASSERT_EQ(GetMenuItemCount(bar), before + 2);
    const HMENU sys = GetSubMenu(bar, 0);
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys, GetSystemMenu(b, FALSE));
    EXPECT_EQ(GetMenuItemID(sys, 0), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(barText(bar, 1), "&File");
    EXPECT_EQ(GetSubMenu(bar, GetMenuItemCount(bar) - 3), gWindowMenu);
    EXPECT_EQ(barText(bar, GetMenuItemCount(bar) - 2), "&Help");
    EXPECT_EQ(GetMenuItemID(bar, GetMenuItemCount(bar) - 1), static_cast<UINT>(SC_RESTORE));
    // The toolkit's arithmetic: popup m of the module is at bar position m + 1,
    // valid while m <= count - 5; count - 4 module entries follow position 0.
    const int count = GetMenuItemCount(bar);
    EXPECT_EQ(count - 5, 2);
    EXPECT_EQ(barText(bar, 2 + 1), "&Display");
    EXPECT_EQ(count - 4, 3);
    EXPECT_EQ(zuvtest::text(mdi.frame), "ZUV 2.1 - [Plot]");
    // The child's client area fills the MDI client.
    RECT cc, mc;
    GetClientRect(b, &cc);
    GetClientRect(mdi.client, &mc);
    EXPECT_EQ(cc.right, mc.right);
    EXPECT_EQ(cc.bottom, mc.bottom);

    // Swapping module popups in place, as the toolkit does while a child is maximised.
    HMENU other = LoadMenuA(nullptr, "MainMenu1");
    for (int i = 0; i < count - 4; ++i) DeleteMenu(bar, 1, MF_BYPOSITION);
    for (int i = GetMenuItemCount(other) - 1; i >= 0; --i) {
        char text[64];
        GetMenuStringA(other, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(other, i);
        RemoveMenu(other, static_cast<UINT>(i), MF_BYPOSITION);
        InsertMenuA(bar, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
    }
    DestroyMenu(other);
    DrawMenuBar(mdi.frame);
    EXPECT_EQ(barText(bar, 2), "&Grid");
    EXPECT_EQ(GetSubMenu(bar, 0), sys);
    EXPECT_EQ(GetMenuItemID(bar, GetMenuItemCount(bar) - 1), static_cast<UINT>(SC_RESTORE));

    // Another child activated takes over the maximised state.
    SendMessageA(mdi.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
    EXPECT_EQ(GetMenuItemCount(bar), 7);
    EXPECT_EQ(zuvtest::text(mdi.frame), "ZUV 2.1 - [Graphics]");

    // Restored: the bar and the title are the frame's own again.
    SendMessageA(mdi.client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 5);
    EXPECT_EQ(barText(bar, 0), "&File");
    EXPECT_EQ(zuvtest::text(mdi.frame), "ZUV 2.1");
    EXPECT_EQ(find(a, WM_SIZE).back().wParam, SIZE_RESTORED);
}

TEST(Mdi, TheBarsRestoreButtonAndSystemMenuActOnTheChild) {
    Mdi mdi;
    HWND a = mdi.child("Graphics");
    SendMessageA(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    zuvtest::pumpUntilIdle();
    HMENU bar = GetMenu(mdi.frame);
    RECT entry;
    ASSERT_TRUE(platform::wmMenuItemScreenRect(mdi.frame, bar, GetMenuItemCount(bar) - 1, entry));
    // The entry's three buttons, right to left: close, restore, minimise.
    clearLog();
    zuvtest::clickScreen(POINT{entry.right - 2 - 16 - 2 - 8, (entry.top + entry.bottom) / 2});
    ASSERT_FALSE(find(a, WM_SYSCOMMAND).empty());
    EXPECT_EQ(find(a, WM_SYSCOMMAND)[0].wParam, SC_RESTORE);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_TRUE(find(mdi.frame, WM_COMMAND).empty());

    // Maximised again, the system menu's Minimize reaches the child as a system command.
    SendMessageA(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    zuvtest::pumpUntilIdle();
    clearLog();
    ASSERT_TRUE(zuvtest::pickMenuByPosition(mdi.frame, {0, 3}));
    ASSERT_FALSE(find(a, WM_SYSCOMMAND).empty());
    EXPECT_EQ(find(a, WM_SYSCOMMAND)[0].wParam, SC_MINIMIZE);
    EXPECT_TRUE(IsIconic(a));
    EXPECT_TRUE(find(mdi.frame, WM_COMMAND).empty());
    // The popup was announced to the frame as bar position 0.
    ASSERT_FALSE(find(mdi.frame, WM_INITMENUPOPUP).empty());
    EXPECT_EQ(LOWORD(find(mdi.frame, WM_INITMENUPOPUP)[0].lParam), 0);
}

TEST(Mdi, TileCascadeAndArrangeIcons) {
    Mdi mdi;
    HWND a = mdi.child("A");
    HWND b = mdi.child("B");
    HWND c = mdi.child("C");
    RECT area;
    GetClientRect(mdi.client, &area);
    // Vertical: side by side, each as tall as the client.
    EXPECT_TRUE(SendMessageA(mdi.client, WM_MDITILE, MDITILE_VERTICAL, 0));
    std::vector<RECT> rs;
    for (HWND h : {a, b, c}) rs.push_back(parentRect(h));
    int totalWidth = 0;
    for (const RECT& r : rs) {
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, area.bottom);
        totalWidth += r.right - r.left;
    }
    EXPECT_EQ(totalWidth, area.right);
    // Horizontal: stacked, each as wide as the client.
    EXPECT_TRUE(SendMessageA(mdi.client, WM_MDITILE, MDITILE_HORIZONTAL, 0));
    int totalHeight = 0;
    for (HWND h : {a, b, c}) {
        const RECT r = parentRect(h);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, area.right);
        totalHeight += r.bottom - r.top;
    }
    EXPECT_EQ(totalHeight, area.bottom);
    // Four windows tile as a 2 x 2 grid.
    HWND d = mdi.child("D");
    SendMessageA(mdi.client, WM_MDITILE, MDITILE_VERTICAL, 0);
    EXPECT_EQ(parentRect(d).right - parentRect(d).left, area.right / 2);
    // Disabled windows can be left out.
    EnableWindow(d, FALSE);
    SendMessageA(mdi.client, WM_MDITILE, MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 0);
    EXPECT_EQ(parentRect(a).bottom - parentRect(a).top, area.bottom);
    EnableWindow(d, TRUE);

    // Cascade: each one step down and right of the one behind it.
    EXPECT_TRUE(SendMessageA(mdi.client, WM_MDICASCADE, 0, 0));
    const HWND front = GetWindow(mdi.client, GW_CHILD);
    const HWND next = GetWindow(front, GW_HWNDNEXT);
    EXPECT_EQ(parentRect(front).left - parentRect(next).left, 23);
    EXPECT_EQ(parentRect(front).top - parentRect(next).top, 23);

    // Minimised children become small title bars along the bottom, side by side.
    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    SendMessageA(mdi.client, WM_MDIICONARRANGE, 0, 0);
    const RECT ia = parentRect(a), ib = parentRect(b);
    EXPECT_EQ(ia.bottom - ia.top, GetSystemMetrics(SM_CYMINIMIZED));
    EXPECT_EQ(ia.right - ia.left, GetSystemMetrics(SM_CXMINIMIZED));
    EXPECT_EQ(ia.bottom, area.bottom);
    EXPECT_EQ(ib.top, ia.top);
    EXPECT_NE(ib.left, ia.left);
    // Tiling leaves their row free.
    SendMessageA(mdi.client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    EXPECT_LE(parentRect(c).bottom, ia.top);
    // A double click on a minimised child's title restores it.
    RECT wr;
    GetWindowRect(a, &wr);
    platform::wmInputMouseMove(mdi.frame, 0, 0);
    zuvtest::pumpUntilIdle();
    const POINT title{wr.left + 60, wr.top + 10};
    for (int i = 0; i < 2; ++i) {
        zuvtest::injectClickScreen(title);
    }
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(IsIconic(a));
}

TEST(Mdi, SystemKeysReachTheActiveChild) {
    Mdi mdi;
    HWND a = mdi.child("A");
    HWND b = mdi.child("B");
    ASSERT_EQ(mdi.active(), b);
    // The loop of a program that offers keys to the MDI client first.
    auto translateAndDispatch = [&] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateMDISysAccel(mdi.client, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    };
    platform::wmInputKey(VK_CONTROL, true);
    platform::wmInputKey(VK_F6, true);
    platform::wmInputKey(VK_F6, false);
    platform::wmInputKey(VK_CONTROL, false);
    translateAndDispatch();
    EXPECT_EQ(mdi.active(), a);
    clearLog();
    platform::wmInputKey(VK_CONTROL, true);
    platform::wmInputKey(VK_F4, true);
    platform::wmInputKey(VK_F4, false);
    platform::wmInputKey(VK_CONTROL, false);
    translateAndDispatch();
    EXPECT_TRUE(got(a, WM_CLOSE));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(mdi.active(), b);
}

TEST(Mdi, TheFrameLooksLikeAWindows95Frame) {
    Mdi mdi;
    HWND c = mdi.child("Minimised", 0x00CF0001 | WS_VISIBLE | WS_MINIMIZE, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
    HWND a = mdi.child("Graphics", 0x00CF0001 | WS_VISIBLE, 10, 10, 300, 200);
    HWND b = mdi.child("Plot Window", 0x00CF0001 | WS_VISIBLE, 200, 120, 320, 220);
    ASSERT_TRUE(a && b && c);
    zuvtest::pumpUntilIdle();
    const std::string path = zuvtest::savePng(mdi.frame, "mdi_frame");
    EXPECT_FALSE(path.empty());
    const platform::Surface s = zuvtest::image(mdi.frame);
    // Navy caption of the active frame, grey menu bar, grey workspace.
    EXPECT_EQ(s.at(200, 10), 0x000080u);
    EXPECT_EQ(s.at(500, 30), 0xC0C0C0u);
    RECT cr;
    GetWindowRect(mdi.client, &cr);
    RECT fr;
    GetWindowRect(mdi.frame, &fr);
    EXPECT_EQ(s.at(cr.right - fr.left - 10, cr.top - fr.top + 10), 0x808080u);
    // The active child's caption is navy, the inactive one's grey.
    RECT ar, br;
    GetWindowRect(a, &ar);
    GetWindowRect(b, &br);
    EXPECT_EQ(s.at(br.left - fr.left + 100, br.top - fr.top + 10), 0x000080u);
    EXPECT_EQ(s.at(ar.left - fr.left + 100, ar.top - fr.top + 10), 0x808080u);
    SendMessageA(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(zuvtest::savePng(mdi.frame, "mdi_frame_maximized").empty());
}

TEST(Mdi, SetMenuMovesTheChildsEntriesAndTheWindowList) {
    Mdi mdi;
    HWND a = mdi.child("Graphics");
    SendMessageA(mdi.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    HMENU old = GetMenu(mdi.frame);
    HMENU next = LoadMenuA(nullptr, "MainMenu1");
    HMENU windows = CreatePopupMenu();
    AppendMenuA(windows, MF_STRING, 1, "&Cascade");
    AppendMenuA(next, MF_POPUP, reinterpret_cast<UINT_PTR>(windows), "&Windows");
    const LRESULT previous = SendMessageA(mdi.client, WM_MDISETMENU, reinterpret_cast<WPARAM>(next), reinterpret_cast<LPARAM>(windows));
    EXPECT_EQ(reinterpret_cast<HMENU>(previous), old);
    EXPECT_EQ(GetMenu(mdi.frame), next);
    // The maximised child's entries moved to the new bar and left the old one.
    EXPECT_EQ(GetSubMenu(next, 0), GetSystemMenu(a, FALSE));
    EXPECT_EQ(GetMenuItemID(next, GetMenuItemCount(next) - 1), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(GetMenuItemCount(old), 5);
    // The list moved to the new window menu.
    EXPECT_EQ(GetMenuItemCount(gWindowMenu), 3);
    EXPECT_EQ(GetMenuItemCount(windows), 3);
    EXPECT_EQ(GetMenuItemID(windows, 2), 32000u);
}
