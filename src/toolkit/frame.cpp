// The frame window procedure: the MDI client and the standard popups at
// creation, menu picks and the close button as menu events, the Window and
// Help commands, status-line texts of menu items, and the two frame timers.
#include <algorithm>
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/resource/resource_header.h"
#include "toolkit/toolkit_internal.h"

void tkiReleaseFrameResources();  // program.cpp

namespace {

void queueMenuPickTwice(HWND frame, int code) {
    // The wait returns on the first copy; tkGetMenuPick takes the second.
    tkQueueMessage(frame, TKM_MENUPICK, static_cast<WPARAM>(code), 0, 1);
    tkQueueMessage(frame, TKM_MENUPICK, static_cast<WPARAM>(code), 0, 1);
}

LRESULT createFrame(HWND hwnd) {
    // Set while the window is still being created, so code that runs before CreateWindow returns
    // can already use the handle.
    tkFrame = hwnd;
    SetFocus(hwnd);
    tkAccelerators = LoadAcceleratorsA(tkInstance, "StandardHelpAccelerator");
    tkWindowPopup = LoadMenuA(tkInstance, "StandardWindowMenu");
    tkHelpPopup = LoadMenuA(tkInstance, "StandardHelpMenu");
    tkHelpMessageId = RegisterWindowMessageA("commdlg_help");

    HRSRC found = FindResourceA(tkInstance, MAKEINTRESOURCEA(1), "MDICLIENTWINDOW");
    if (!found) {
        // Returning 0 from WM_CREATE lets the frame come up without an MDI client; only -1 would
        // stop it. For this reason several handlers below test tkClient first.
        MessageBoxA(nullptr, "MDIClient Resource could not be found.", "Error", MB_OK);
        return 0;
    }
    HGLOBAL loaded = LoadResource(tkInstance, found);
    if (!loaded) {
        MessageBoxA(nullptr, "Resource could not be loaded", "Error", MB_OK);
        return 0;
    }
    const void* data = LockResource(loaded);
    ResourceHeader head;
    // The resource size goes along so that the header can be checked against the bytes there are.
    if (!data || !resReadHeader(data, SizeofResource(tkInstance, found), head)) {
        MessageBoxA(nullptr, "Resource could not be locked", "Error", MB_OK);
        return 0;
    }
    RECT client = tkiClientRect(hwnd);
    RECT place = tkPlaceRect(head, client.left, client.top, client.right, client.bottom);
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = tkWindowPopup;
    // Windows numbers the MDI children upwards from here in the Window menu, and command() relies
    // on the same limit.
    ccs.idFirstChild = 32000;
    tkClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES,
                               place.left, place.top, place.right - place.left, place.bottom - place.top, hwnd,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1)), tkInstance, &ccs);
    HMENU bar = GetMenu(hwnd);
    if (bar) {
        if (tkWindowPopup) AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tkWindowPopup), "&Window");
        if (tkHelpPopup) AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tkHelpPopup), "&Help");
        // Windows does not redraw a menu bar by itself when items are added to it.
        DrawMenuBar(hwnd);
    }
    return 0;
}

// Moves an MDI child to where its resource places it inside the client.
void placeMdiChild(HWND child, int resourceId) {
    const void* data = nullptr;
    std::size_t size = 0;
    ResourceHeader head;
    // Looks for the window's number among the GRAPHWIN resources first, then among CUSTOMDIALOG.
    // If neither has it, the child stays where it is.
    if (!tkiLoadCustom(resourceId, "GRAPHWIN", data, size) && !tkiLoadCustom(resourceId, "CUSTOMDIALOG", data, size))
        return;
    if (!resReadHeader(data, size, head)) return;
    RECT client = tkiClientRect(tkClient);
    // Starts at 0, 0 because a child's position is relative to the MDI client, not to the frame.
    RECT place = tkPlaceRect(head, 0, 0, client.right, client.bottom);
    MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void restoreMdiChildren(bool place) {
    if (!tkClient) return;
    for (HWND child = GetWindow(tkClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WindowRecord* r = tkWindowFromHandle(child);
        // Windows inside the client that have no record are passed over.
        if (!r) continue;
        SendMessageA(tkClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
        ShowWindow(child, SW_SHOW);
        if (place) placeMdiChild(child, r->number);
    }
}

LRESULT menuSelect(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (IsIconic(hwnd) || !tkStatusCallback) return 0;
    char text[256] = {};
    // A high word of 0xFFFF with a null menu handle means that the menu has closed; text 1999 then
    // takes the place of an item's text.
    UINT id = (HIWORD(wParam) == 0xFFFF && lParam == 0) ? 1999 : LOWORD(wParam);
    if (LoadStringA(tkInstance, id, text, sizeof text) > 0) tkStatusCallback(1, text);
    return 0;
}

int menuCode(WPARAM command) {
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    HMENU popup = bar ? GetSubMenu(bar, tkPopupIndex) : nullptr;
    int position = 0;
    if (popup) {
        int count = GetMenuItemCount(popup);
        for (int pos = 0; pos < count; ++pos) {
            // An item that opens a submenu reports the id 0xFFFFFFFF, which no 16-bit command id
            // can equal.
            if (GetMenuItemID(popup, pos) == LOWORD(command)) {
                position = pos;
                break;
            }
        }
    }
    // Hundreds stand for the menu, the rest for the item: the third item (position 2) of popup 2
    // gives 100 * 3 + 2 = 302. With tkMaximisedChild at 1 the same menu is popup 3, and the code
    // is still 302. An item that is not found counts as position 0.
    return 100 * (tkPopupIndex - tkMaximisedChild + 1) + position;
}

LRESULT command(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WORD id = LOWORD(wParam);
    // Ids from 32000 up are the MDI children in the Window menu, and DefFrameProcA activates the
    // one picked.
    if (id >= 32000) return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
    switch (id) {
        case 20011: SendMessageA(tkClient, WM_MDITILE, static_cast<WPARAM>(tkTileMode), 0); return 0;
        case 20012: SendMessageA(tkClient, WM_MDIICONARRANGE, 0, 0); return 0;
        case 20013: restoreMdiChildren(false); return 0;
        case 20014: tkChooseFont(); return 0;
        case 20021: tkiOpenHelp(kHelpContents, 0); return 0;
        case 20022: tkiOpenHelp(kHelpOnHelp, 0); return 0;
        case 20023: tkiOpenHelp(kHelpSearch, 0); return 0;
        case 20024: DialogBoxParamA(tkInstance, MAKEINTRESOURCEA(666), hwnd, tkAboutBoxProc, 0); return 0;
        default: queueMenuPickTwice(hwnd, menuCode(wParam)); return 0;
    }
}

}  // namespace

LRESULT tkFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The id is known only at run time, so it cannot be a case label. It is 0 if registration
    // failed, and without the first test message 0 would then be swallowed.
    if (tkHelpMessageId && msg == tkHelpMessageId) return 0;
    switch (msg) {
        case WM_ACTIVATEAPP:
            if (wParam) {
                tkPaintEvent(tkWindowFromHandle(tkCurrentDialog), 1);
                tkiStatus(1, " ");
            } else {
                tkiSaveScreens();
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                if (tkCurrentDialog) SetFocus(tkCurrentDialog);
                tkiStatus(1, " ");
            } else {
                tkiSaveScreens();
            }
            return 0;
        case WM_CREATE: return createFrame(hwnd);
        case WM_DESTROY:
            tkiReleaseFrameResources();
            tkUnregisterClasses();
            PostQuitMessage(0);
            return 0;
        case WM_GETMINMAXINFO: {
            // Never so small that the palette or the edit strip is cut.
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
            const SIZE need = tkMinimumFrameClient();
            // The need is given as a client area; AdjustWindowRectEx adds borders, caption and
            // menu. With 8-pixel borders a need of 600 becomes -8 to 608, or 616 wide.
            RECT outer{0, 0, need.cx, need.cy};
            AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), GetMenu(hwnd) != nullptr,
                               static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
            // The larger limit wins, so a minimum already set by Windows is never lowered.
            if (mmi && need.cx > 0) mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, outer.right - outer.left);
            if (mmi && need.cy > 0) mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, outer.bottom - outer.top);
            return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
        }
        case WM_MOVE: return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                tkiSaveScreens();
                return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
            }
            // The client is placed here and the message ends here, because DefFrameProcA would
            // stretch the MDI client over the whole frame.
            tkPlaceMdiClient(hwnd);
            if (wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED) restoreMdiChildren(true);
            tkiStatus(1, " ");
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the pair marks the area as painted; without it Windows would
            // keep sending WM_PAINT.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE: {
            // The close button is the File menu's last item, wherever a
            // maximised child's system menu has pushed the File menu.
            HMENU bar = GetMenu(hwnd);
            HMENU file = bar ? GetSubMenu(bar, tkMaximisedChild) : nullptr;
            int count = file ? GetMenuItemCount(file) : 0;
            // Matches the codes of menuCode: in a File menu of 8 items the last has position 7, so
            // 100 + 7 = 99 + 8 = 107. An empty or absent menu gives 99.
            queueMenuPickTwice(hwnd, 99 + (count > 0 ? count : 0));
            return 0;
        }
        case WM_QUERYOPEN:
            if (tkClient)
                for (HWND child = GetWindow(tkClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                    if (WindowRecord* r = tkWindowFromHandle(child)) tkRequestRedraw(r->number);
            return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
        case WM_WINDOWPOSCHANGING:
            // This message also arrives while the frame is being created, before there is an MDI
            // client to pass on.
            if (!tkClient) return 0;
            tkiSaveScreens();
            return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
        case WM_ENTERSIZEMOVE:
            tkiSaveScreens();
            return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR: tkQueueMessage(hwnd, msg, wParam, lParam, 1); return 0;
        case WM_MENUSELECT: return menuSelect(hwnd, wParam, lParam);
        case WM_COMMAND: return command(hwnd, msg, wParam, lParam);
        case WM_INITMENUPOPUP:
            // Remembered because WM_COMMAND brings only the item's id; menuCode needs to know
            // which popup was opened last.
            tkPopupIndex = LOWORD(static_cast<std::uintptr_t>(lParam));
            return 0;
        case WM_TIMER:
            // Timer 1 fires once, ends the message loop and is removed. Timer 2 keeps running and
            // calls the callback each time, if one is set.
            if (wParam == 1) {
                PostQuitMessage(0);
                KillTimer(hwnd, 1);
            } else if (wParam == 2 && tkTimerCallback) {
                tkTimerCallback();
            }
            return 0;
        // Lets a queued message end the running message loop: GetMessage returns 0 once it meets
        // the quit message.
        case TKM_ENDPUMP: PostQuitMessage(0); return 0;
        default: return DefFrameProcA(hwnd, tkClient, msg, wParam, lParam);
    }
}
