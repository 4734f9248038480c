// Window procedures of graphic windows and dialogs: painting from the
// backing canvas or asking the program for a redraw, the messages that
// become toolkit events, the maximised state of MDI children, template
// dialogs with their placement, and the About box.
#include <algorithm>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

// Template dialogs open now, the last opened last.
std::vector<HWND> gDialogStack;

// The button-face brush of the toolkit's dialogs, shared by every dialog
// alive and deleted with the last one.
HBRUSH gDialogBrush;
// Raised when a dialog is created and lowered when it is destroyed. dialogBrush() leaves it alone,
// so the brush can exist while this is 0.
int gDialogBrushUsers;

// Each call needs one releaseDialogBrush() to match it. The dialog procedures pair them on
// WM_CREATE or WM_INITDIALOG and WM_DESTROY. With two dialogs open the count is 2, and closing one
// leaves 1, so the other goes on painting with the same brush.
HBRUSH acquireDialogBrush() {
    if (!gDialogBrush) gDialogBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    ++gDialogBrushUsers;
    return gDialogBrush;
}

void releaseDialogBrush() {
    // The count is tested before it is lowered, so a surplus release leaves it at 0. The brush
    // goes just on the step from 1 to 0.
    if (gDialogBrushUsers > 0 && --gDialogBrushUsers == 0 && gDialogBrush) {
        DeleteObject(gDialogBrush);
        // The null handle makes the next acquireDialogBrush() or dialogBrush() create a new brush
        // instead of handing out the deleted one.
        gDialogBrush = nullptr;
    }
}

// Lends the brush for colour messages without counting a user. It creates the brush on demand
// because the About box asks for it and takes no count of its own. The caller must not delete what
// it gets.
HBRUSH dialogBrush() {
    if (!gDialogBrush) gDialogBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return gDialogBrush;
}

// Reads the pointer that WM_CREATE stored in the window's extra bytes; it is null before that. It
// needs no search by handle, so it also works while the window is still being created and its
// record has no handle yet.
WindowRecord* mdiRecord(HWND hwnd) {
    return reinterpret_cast<WindowRecord*>(GetWindowLongPtrA(hwnd, TK_MDIGRAPHIC_RECORD));
}

HWND activeMdiChild() {
    return tkClient ? reinterpret_cast<HWND>(SendMessageA(tkClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

// SIZE_MAXSHOW and SIZE_MAXHIDE reach a window because another one was restored or maximised, so a
// message to either window sets the shared flag correctly. SIZE_MINIMIZED matches neither test and
// leaves the flag as it was.
void updateMaximisedFlag(WPARAM sizeType) {
    if (sizeType == SIZE_RESTORED || sizeType == SIZE_MAXSHOW)
        tkMaximisedChild = 0;
    else if (sizeType == SIZE_MAXIMIZED || sizeType == SIZE_MAXHIDE)
        tkMaximisedChild = 1;
}

// The buttons of a graphic window that give it the focus and an event; the
// middle button's press and release are left to the default processing.
bool takesButton(UINT msg) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: return true;
        default: return false;
    }
}

// Focus to the window and the press or release queued as an event.
LRESULT queueButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SetFocus(hwnd);
    tkQueueMessage(hwnd, msg, wParam, lParam, 1);
    return 0;
}

// The numbers are virtual-key codes from WM_KEYUP, 46 being VK_DELETE. The callers queue them
// under WM_CHAR with the number unchanged.
bool isBackspaceEnterEscapeDelete(WPARAM key) { return key == 8 || key == 13 || key == 27 || key == 46; }

// A window without a record, or a record without a cursor, gets the standard arrow.
void showRecordCursor(HWND hwnd) {
    WindowRecord* r = tkWindowFromHandle(hwnd);
    SetCursor(r && r->cursor ? r->cursor : LoadCursorA(nullptr, IDC_ARROW));
}

void clearHover(HWND hwnd) {
    if (WindowRecord* r = tkWindowFromHandle(hwnd)) r->hoverControl = nullptr;
    tkiStatus(0, "");
}

// The next control with a tab stop before (or after) `from` among the
// dialog's children, round the ends.
HWND tabNeighbour(HWND dialog, HWND from, bool previous) {
    // Collects the candidates afresh on each call, in window order, which is the tab order. Hidden
    // and disabled controls are left out, and so are children of children.
    std::vector<HWND> stops;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(c) && IsWindowEnabled(c)) stops.push_back(c);
    if (stops.empty()) return nullptr;
    auto at = std::find(stops.begin(), stops.end(), from);
    // When the focus is outside the list, going back starts at the last stop and going forward at
    // the first.
    if (at == stops.end()) return previous ? stops.back() : stops.front();
    std::size_t i = static_cast<std::size_t>(at - stops.begin());
    // The size is added before 1 is taken off because the index is unsigned. With three stops,
    // going back from 0 gives (0 + 3 - 1) % 3 = 2, and going forward from 2 gives 0.
    return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

void paintPanel(HWND hwnd, bool repaintChildren) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client = tkiClientRect(hwnd);
    // The call shrinks `client` to the swatch's inner area, so the rectangle no longer holds the
    // full client size afterwards.
    tkDrawColorSwatch(nullptr, dc, TK_PANEL_GREY, 1, &client);
    if (repaintChildren) {
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::string cls = tkiClassName(c);
            if (cls == tkCanvasWndCls || cls == tkGraphicButtonCls || cls == tkIconButtonCls || cls == "Edit") {
                // The child is invalidated without erasing, and UpdateWindow then sends its
                // WM_PAINT at once instead of leaving it to wait in the message loop.
                InvalidateRect(c, nullptr, FALSE);
                UpdateWindow(c);
            }
        }
    }
    EndPaint(hwnd, &ps);
    WindowRecord* r = tkWindowFromHandle(hwnd);
    // The callback runs after EndPaint, so whatever it draws lies on top of the panel and is not
    // clipped to the region of this paint.
    if (r && r->paintCallback) r->paintCallback();
}

// Background of a control in a toolkit dialog. Edit fields are white unless
// they are, or lie in, a combo box that asks for the dialog's look.
LRESULT controlColour(UINT msg, HDC dc, HWND control, bool whiteLists) {
    // Everything but an edit field starts with the dialog's look. List boxes lose it below when
    // the caller asks for white lists, which the template dialogs do and the custom and MDI
    // dialogs do not.
    bool dialogLook = msg != WM_CTLCOLOREDIT;
    if (msg == WM_CTLCOLOREDIT || (msg == WM_CTLCOLORLISTBOX && whiteLists)) {
        dialogLook = false;
        // Looks at the control and then at its parent, no further. For the edit inside a combo box
        // the first turn finds no match and goes on, and the second finds the combo box. The
        // message test in the condition skips the loop for list boxes.
        for (HWND w = control; w && msg == WM_CTLCOLOREDIT; w = GetParent(w)) {
            if (tkiClassIs(w, "ComboBox")) {
                // Bit 0x100 of the combo box's user data asks for the dialog's look. Combo boxes
                // start with 512 (0x200) there, which leaves the bit clear, so their edit part is
                // white at first.
                dialogLook = (GetWindowLongPtrA(w, GWLP_USERDATA) & 0x100) != 0;
                break;
            }
            if (w != control) break;
        }
    }
    if (dialogLook) {
        // The text background is set to the colour of the returned brush; otherwise the letters
        // would stand on boxes of another shade.
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        if (msg == WM_CTLCOLOREDIT) SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(dialogBrush());
    }
    SetBkColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

// WM_CTLCOLORMSGBOX is not in this set; tkMdiDialogProc answers it on its own.
bool isControlColour(UINT msg) {
    return msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX || msg == WM_CTLCOLORBTN ||
           msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORSCROLLBAR;
}

// Whether another MDI child covers part of this window: each child is
// tested by the edge codes of its four corners against the client area.
bool coveredByAnotherChild(HWND hwnd) {
    RECT mine = tkiClientRect(hwnd);
    for (HWND other = GetWindow(tkClient, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == hwnd) continue;
        RECT r{};
        GetWindowRect(other, &r);
        POINT p[4] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
        // The corners go from screen to this window's client coordinates, the system that `mine`
        // is given in. Stacking order is not consulted, so a sibling lying behind counts as well.
        MapWindowPoints(nullptr, hwnd, p, 4);
        std::uint16_t code[4];
        for (int i = 0; i < 4; ++i) code[i] = tkOutcode(p[i].x, p[i].y, mine.left, mine.top, mine.right, mine.bottom);
        // A code of 0 means the corner lies strictly inside the client area, which settles the
        // overlap by itself.
        const bool cornerInside = !code[0] || !code[1] || !code[2] || !code[3];
        // Two corners that share a bit lie beyond the same edge. In a 100 by 100 area, a sibling
        // spanning x 150 to 250 and y 20 to 60 gives 4 four times and is apart. One spanning x -50
        // to 150 gives 8 and 4 along its top, shares nothing and covers. One that surrounds the
        // area gives 9, 5, 10 and 6: each pair shares a bit, and only the combined 0xF shows that
        // it is not apart.
        const bool apart = (code[0] & code[1]) && (code[2] & code[3]) && (code[1] & code[3]) && (code[0] & code[2]) &&
                           (code[0] | code[1] | code[2] | code[3]) != 0xF;
        if (cornerInside || !apart) return true;
    }
    return false;
}

// Copies the window's pixels from the screen to its backing canvas, so that a later WM_PAINT can
// be answered without the program. An image already marked valid is kept and not copied again.
void saveScreenImage(HWND hwnd) {
    if (tkBackingStore) return;
    WindowRecord* r = mdiRecord(hwnd);
    Canvas* backing = r ? r->backingCanvas : nullptr;
    if (!backing || !backing->dc || !backing->bitmap || (backing->flags & CF_BACKING_VALID)) return;
    // The copy reads the screen itself, so an overlapping sibling's pixels would be stored as this
    // window's. The active child lies in front of its siblings and skips the test.
    if (hwnd != activeMdiChild() && coveredByAnotherChild(hwnd)) return;
    RECT area = tkiClientRect(hwnd);
    RECT clientArea = tkiClientRect(tkClient);
    POINT p[2] = {{clientArea.left, clientArea.top}, {clientArea.right, clientArea.bottom}};
    // Limits the copy to the part inside the MDI client, since the rest is not on screen. For a
    // child hanging 50 pixels over the client's left edge, p[0].x becomes 50 and the copy starts
    // at column 50.
    MapWindowPoints(tkClient, hwnd, p, 2);
    area.left = std::max(area.left, p[0].x);
    area.top = std::max(area.top, p[0].y);
    area.right = std::min(area.right, p[1].x);
    area.bottom = std::min(area.bottom, p[1].y);
    if (area.right <= area.left || area.bottom <= area.top) return;
    HDC screen = GetDC(hwnd);
    // Source and target use the same offsets, so a partial copy lands where WM_PAINT will look for
    // it.
    BitBlt(backing->dc, area.left, area.top, area.right - area.left, area.bottom - area.top, screen, area.left,
           area.top, SRCCOPY);
    ReleaseDC(hwnd, screen);
    backing->flags |= CF_BACKING_VALID;
}

// The palette goes into the window's DC and the backing canvas's DC alike, so that copies between
// the two use the same colours. A null palette changes nothing.
void realisePalette(HWND hwnd, HPALETTE palette, WindowRecord* r) {
    if (!palette) return;
    HDC dc = GetDC(hwnd);
    SelectPalette(dc, palette, TRUE);
    RealizePalette(dc);
    ReleaseDC(hwnd, dc);
    if (r && r->backingCanvas && r->backingCanvas->dc) {
        SelectPalette(r->backingCanvas->dc, palette, TRUE);
        RealizePalette(r->backingCanvas->dc);
    }
}

// The caller must have checked that r->ownCanvas is set, because the end of this method writes to
// it without a test. A missing backing canvas is allowed.
void resizeBacking(HWND hwnd, WindowRecord* r) {
    RECT client = tkiClientRect(hwnd);
    // Canvas sizes are kept in 16 bits. Clamping turns a width of 70000 into 65535, where a bare
    // cast would wrap it to 4464.
    const auto w = static_cast<std::uint16_t>(std::clamp<LONG>(client.right, 0, 0xFFFF));
    const auto h = static_cast<std::uint16_t>(std::clamp<LONG>(client.bottom, 0, 0xFFFF));
    Canvas* backing = r->backingCanvas;
    if (backing && backing->dc) {
        HDC reference = GetDC(tkFrame);
        // The bitmap is made to match a window DC. A memory DC that still holds its initial bitmap
        // would yield a monochrome one.
        HBITMAP bitmap = CreateCompatibleBitmap(reference, w, h);
        ReleaseDC(tkFrame, reference);
        if (bitmap) {
            // The new bitmap is selected first, because GDI does not delete a bitmap that is still
            // selected into a DC. On the first call the displaced one is the DC's own initial
            // bitmap, so it is kept in previousBitmap and not deleted.
            HGDIOBJ displaced = SelectObject(backing->dc, bitmap);
            if (backing->bitmap)
                DeleteObject(backing->bitmap);
            else
                backing->previousBitmap = static_cast<HBITMAP>(displaced);
            backing->bitmap = bitmap;
            PatBlt(backing->dc, 0, 0, w, h, BLACKNESS);
            // The old picture is not carried over. Black counts as the valid image, so a WM_PAINT
            // that comes before the program has redrawn shows black.
            backing->flags |= CF_BACKING_VALID;
        }
        backing->width = w;
        backing->height = h;
    }
    r->ownCanvas->width = w;
    r->ownCanvas->height = h;
}

}  // namespace

void tkCentreOnDesktop(HWND hwnd) {
    // Over the program's main window while it is shown (on a wide or double
    // screen the dialog comes up where the user works), else on the screen;
    // wholly on the screen either way.
    RECT desktop = tkiClientRect(GetDesktopWindow());
    RECT around = desktop;
    if (tkFrame && hwnd != tkFrame && IsWindowVisible(tkFrame) && !IsIconic(tkFrame)) GetWindowRect(tkFrame, &around);
    RECT w{};
    GetWindowRect(hwnd, &w);
    const LONG width = w.right - w.left, height = w.bottom - w.top;
    POINT p{(around.left + around.right) / 2 - width / 2, (around.top + around.bottom) / 2 - height / 2};
    // The far limit is applied first and the near edge last, so a window larger than the screen
    // starts at its top left. On a screen 1920 wide, a 400 wide dialog that centres at 1700 is
    // moved to 1520; a 2000 wide one gets the limit -80 and then 0.
    p.x = std::max<LONG>(desktop.left, std::min<LONG>(p.x, desktop.right - width));
    p.y = std::max<LONG>(desktop.top, std::min<LONG>(p.y, desktop.bottom - height));
    SetWindowPos(hwnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

// The values come in the order top, left. tkDialogPlacementValue turns each into a position within
// the frame's client area from the frame's extent and the dialog's size, and the result is then
// converted to screen coordinates.
void tkPlaceDialog(HWND dialog, int top, int left) {
    RECT frame = tkiClientRect(tkFrame);
    RECT w{};
    GetWindowRect(dialog, &w);
    POINT p{tkDialogPlacementValue(left, frame.right, w.right - w.left),
            tkDialogPlacementValue(top, frame.bottom, w.bottom - w.top)};
    if (tkFrame) ClientToScreen(tkFrame, &p);
    SetWindowPos(dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

LRESULT tkMdiGraphicWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (takesButton(msg)) return queueButton(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            auto* mcs = cs ? static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams) : nullptr;
            // createMdiChild puts the record in the MDI structure's lParam. It is stored now
            // because sizing and painting can come before the creating call returns and the record
            // learns its handle.
            SetWindowLongPtrA(hwnd, TK_MDIGRAPHIC_RECORD, mcs ? mcs->lParam : 0);
            return 0;
        }
        case WM_SIZE: {
            WindowRecord* r = mdiRecord(hwnd);
            // Sizes sent during creation arrive before giveCanvases has run. ownCanvas is still
            // null then, so no bitmap is made and no event is queued.
            if (r && r->ownCanvas) {
                resizeBacking(hwnd, r);
                tkQueueMessage(hwnd, msg, wParam, lParam, 1);
            }
            updateMaximisedFlag(wParam);
            // An MDI child has to pass WM_SIZE to DefMDIChildProcA, which keeps the maximised
            // state and the frame's menu in step.
            return DefMDIChildProcA(hwnd, msg, wParam, lParam);
        }
        case WM_PAINT: {
            WindowRecord* r = mdiRecord(hwnd);
            if (tkMaximisedChild && activeMdiChild() != hwnd) {
                // A child behind the maximised one draws nothing, but its region must be validated
                // or Windows would keep sending WM_PAINT.
                ValidateRect(hwnd, nullptr);
                return 0;
            }
            Canvas* backing = r ? r->backingCanvas : nullptr;
            if (backing && backing->dc && (backing->flags & CF_BACKING_VALID)) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                RECT client = tkiClientRect(hwnd);
                BitBlt(dc, 0, 0, client.right, client.bottom, backing->dc, 0, 0, SRCCOPY);
                EndPaint(hwnd, &ps);
            } else if (r && tkWindowFromHandle(hwnd) == r) {
                tkPaintEvent(r, 0);
            } else {
                // Not yet a window of the table (it is being opened): its
                // background is all there is to show.
                return DefMDIChildProcA(hwnd, msg, wParam, lParam);
            }
            return 0;
        }
        case WM_CLOSE:
        // Answering 0 keeps the window on WM_CLOSE and refuses the end of the session on
        // WM_QUERYENDSESSION.
        case WM_QUERYENDSESSION: return 0;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
            // still compares as SC_CLOSE, 0xF060. The default processing then sends WM_CLOSE,
            // which is refused above, so the queued event is what carries the request.
            if ((wParam & 0xFFF0) == SC_CLOSE) tkQueueMessage(hwnd, msg, wParam, lParam, 1);
            return DefMDIChildProcA(hwnd, msg, wParam, lParam);
        case WM_KEYUP:
            if (isBackspaceEnterEscapeDelete(wParam)) tkQueueMessage(hwnd, WM_CHAR, wParam, lParam, 1);
            return 0;
        case WM_MOUSEMOVE: {
            WindowRecord* r = tkWindowFromHandle(hwnd);
            // The status text is cleared just on the first move after a hover, not on every move.
            if (r && r->hoverControl) {
                r->hoverControl = nullptr;
                tkiStatus(0, "");
            }
            if (tkCurrentDialog) return 0;
            tkQueueMessage(hwnd, msg, wParam, lParam, 1);
            showRecordCursor(hwnd);
            return 0;
        }
        case TKM_SAVESCREEN: saveScreenImage(hwnd); return 0;
        case TKM_REALIZEPALETTE: realisePalette(hwnd, reinterpret_cast<HPALETTE>(wParam), mdiRecord(hwnd)); return 0;
        default: return DefMDIChildProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT tkGraphicWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (takesButton(msg)) return queueButton(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
        case WM_DESTROY: return 0;
        case WM_NCCREATE:
            // WM_NCCREATE comes before the new window is shown, so the other windows' images are
            // saved while it does not yet cover them. The default processing must still answer,
            // because a zero result would stop the creation.
            tkiSaveScreens();
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_PAINT:
            // Validating ends the stream of WM_PAINT messages. The drawing comes later, through
            // the redraw requested by window number.
            ValidateRect(hwnd, nullptr);
            if (WindowRecord* r = tkWindowFromHandle(hwnd)) tkRequestRedraw(r->number);
            return 0;
        case WM_CLOSE:
            // However the window is closed (its close box, its menu, a close
            // sent to it alone), the program is told before its record goes.
            // The close command comes here through the default processing.
            if (WindowRecord* r = tkWindowFromHandle(hwnd)) {
                tkQueueMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, 1);
                tkFreeWindow(r);
            }
            return 0;
        case WM_SYSCOMMAND: return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_MOUSEMOVE:
            // Moves become events only for windows with neither parent nor owner, such as those
            // tkCreateGraphicWindow makes outside the frame. The others just get their cursor.
            if (!GetParent(hwnd) && !GetWindow(hwnd, GW_OWNER) && !tkCurrentDialog)
                tkQueueMessage(hwnd, msg, wParam, lParam, 1);
            if (!tkCurrentDialog) showRecordCursor(hwnd);
            return 0;
        case WM_NCMOUSEMOVE:
            if (!tkCurrentDialog) showRecordCursor(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_KEYUP:
            if (isBackspaceEnterEscapeDelete(wParam)) tkQueueMessage(hwnd, WM_CHAR, wParam, lParam, 1);
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

// What custom dialogs and MDI dialogs share.
bool commonDialogMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Returns true when the message is dealt with and `result` holds the answer. On false the
    // caller must use its own default procedure, which is a different one for custom dialogs and
    // MDI dialogs.
    switch (msg) {
        case WM_CHAR:
            if (wParam == 9) {
                if (HWND to = tabNeighbour(hwnd, GetFocus(), true)) SetFocus(to);
            } else if (wParam == 13) {
                // The OK command follows the release of Enter, so that the
                // key does not reach whatever takes the focus next.
                tkiWaitKeyState(VK_RETURN, false);
                tkQueueMessage(hwnd, WM_COMMAND, 1, 0, 1);
            }
            result = 0;
            return true;
        case WM_COMMAND: result = tkDialogCommand(hwnd, wParam, reinterpret_cast<HWND>(lParam)); return true;
        case TKM_PRESS:
            // A styled check box reports its click this way, not by a command.
            result = tkDialogCommand(hwnd, wParam, reinterpret_cast<HWND>(lParam));
            return true;
        case WM_HSCROLL:
        case WM_VSCROLL: result = tkDialogScroll(hwnd, wParam, reinterpret_cast<HWND>(lParam)); return true;
        case WM_CLOSE:
            // Command 2 is IDCANCEL. It is sent, not posted, so the dialog's Cancel has been
            // handled by the time this returns.
            SendMessageA(hwnd, WM_COMMAND, 2, 0);
            result = 0;
            return true;
        default:
            if (isControlColour(msg)) {
                result = controlColour(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), false);
                return true;
            }
            return false;
    }
}

}  // namespace

LRESULT tkCustomDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (msg) {
        case WM_CREATE:
            ShowWindow(hwnd, SW_HIDE);
            acquireDialogBrush();
            return 0;
        case WM_DESTROY: releaseDialogBrush(); return 0;
        case WM_SIZE:
            if (WindowRecord* r = tkWindowFromHandle(hwnd)) tkRequestRedraw(r->number);
            return 0;
        case WM_PAINT: paintPanel(hwnd, true); return 0;
        case WM_CLOSE:
            SendMessageA(hwnd, WM_COMMAND, 2, 0);
            // The styling is released after the Cancel command has run, since that command may
            // still work with the controls.
            tkReleaseControlStyling(hwnd);
            return 0;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            clearHover(hwnd);
            if (!tkCurrentDialog) showRecordCursor(hwnd);
            return msg == WM_MOUSEMOVE ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
        default:
            if (commonDialogMessage(hwnd, msg, wParam, lParam, result)) return result;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT tkMdiDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (msg) {
        case WM_CREATE:
            if (HWND ok = GetDlgItem(hwnd, 1)) SetActiveWindow(ok);
            acquireDialogBrush();
            return 0;
        case WM_DESTROY: releaseDialogBrush(); return 0;
        case WM_SIZE:
            if (WindowRecord* r = tkWindowFromHandle(hwnd)) tkRequestRedraw(r->number);
            updateMaximisedFlag(wParam);
            return DefMDIChildProcA(hwnd, msg, wParam, lParam);
        case WM_PAINT: paintPanel(hwnd, false); return 0;
        // 128 is DLGC_WANTCHARS: the window asks to receive the characters itself.
        case WM_GETDLGCODE: return 128;
        case WM_MOUSEMOVE:
            if (!tkCurrentDialog) showRecordCursor(hwnd);
            return 0;
        case WM_CLOSE:
            // Closing is the dialog's Cancel; while the toolkit shuts down
            // the window may go.
            SendMessageA(hwnd, WM_COMMAND, 2, 0);
            return tkShuttingDown ? 1 : 0;
        case WM_QUERYENDSESSION: return tkShuttingDown ? 1 : 0;
        case WM_CTLCOLORMSGBOX: return reinterpret_cast<LRESULT>(dialogBrush());
        default:
            if (commonDialogMessage(hwnd, msg, wParam, lParam, result)) return result;
            return DefMDIChildProcA(hwnd, msg, wParam, lParam);
    }
}

// As a dialog procedure it returns 0 to leave a message to the dialog manager's default handling,
// and nonzero where that should not follow.
INT_PTR tkTemplateDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            tkCentreOnDesktop(hwnd);
            tkStyleDialogControls(tkInstance, hwnd, 1, 0);
            gDialogStack.push_back(hwnd);
            acquireDialogBrush();
            if (HWND ok = GetDlgItem(hwnd, 1)) SetFocus(ok);
            // The 0 tells the dialog manager that the focus has been set here; a nonzero answer
            // would make it choose the first control itself.
            return 0;
        case TKM_DIALOGSHOWN: {
            tkiSaveScreens();
            const void* data = nullptr;
            std::size_t size = 0;
            int step = 0;
            // wParam is the number of the placement resource. Four bytes are needed for its two
            // 16-bit values.
            if (tkiLoadCustom(static_cast<int>(wParam), "DIALOGPLACEMENT", data, size, &step) && size >= 4) {
                auto bytes = static_cast<const unsigned char*>(data);
                // Low byte first, then read as signed: the bytes 9C FF make 0xFF9C, which is -100.
                auto top = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
                auto left = static_cast<std::int16_t>(bytes[2] | (bytes[3] << 8));
                tkPlaceDialog(hwnd, top, left);
            } else if (step == 1) {
                // Step 1 means that no placement resource exists, which is an ordinary case, so
                // the dialog is centred without a warning.
                tkCentreOnDesktop(hwnd);
            } else if (step == 3) {
                tkWarning("Resource could not be locked");
            } else {
                tkWarning("An Error Occoured While Placing A Dialog");
            }
            return 1;
        }
        case WM_COMMAND: {
            HWND control = reinterpret_cast<HWND>(lParam);
            if (!control) return 0;
            // Button types 0 and 1, the push buttons, have neither bit of the mask 6 and go on.
            // Check boxes (2, 3) and radio buttons (4) stop here; a styled check box reports its
            // click through TKM_PRESS, and passing both on would handle it twice.
            if (tkiClassIs(control, "Button") && (GetWindowLongA(control, GWL_STYLE) & 6)) return 0;
            return tkDialogCommand(hwnd, wParam, control);
        }
        case TKM_PRESS: return tkDialogCommand(hwnd, wParam, reinterpret_cast<HWND>(lParam));
        case WM_HSCROLL:
        case WM_VSCROLL: return tkDialogScroll(hwnd, wParam, reinterpret_cast<HWND>(lParam));
        case WM_CHAR: {
            HWND active = GetActiveWindow();
            if (active && tkiClassIs(active, "SpreadSheetEditCls")) {
                SendMessageA(GetParent(active), WM_CHAR, wParam, lParam);
                return 1;
            }
            if (wParam == 9)
                if (HWND to = tabNeighbour(hwnd, GetFocus(), true)) SetFocus(to);
            return 0;
        }
        case WM_LBUTTONUP: {
            // A click on a greyed mixed-state control still reaches it.
            WindowRecord* r = tkWindowFromHandle(hwnd);
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Windows gives clicks on a disabled child to its parent, so the dialog has to find
            // the control itself. The point goes to screen coordinates to match GetWindowRect.
            ClientToScreen(hwnd, &at);
            for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT rc{};
                GetWindowRect(c, &rc);
                if (!PtInRect(&rc, at) || !(tkiClassIs(c, "Edit") || tkiClassIs(c, "Button"))) continue;
                ControlRecord* cr = tkFindControl(r, GetDlgCtrlID(c), 0);
                if (cr && cr->mixed == 2) SendMessageA(c, WM_LBUTTONUP, wParam, lParam);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            clearHover(hwnd);
            if (!tkCurrentDialog) showRecordCursor(hwnd);
            return 0;
        case WM_ERASEBKGND: {
            RECT client = tkiClientRect(hwnd);
            HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            FillRect(reinterpret_cast<HDC>(wParam), &client, face);
            DeleteObject(face);
            return 1;
        }
        case WM_GETDLGCODE: return 128;
        case WM_CLOSE:
            SendMessageA(hwnd, WM_COMMAND, 2, 0);
            tkReleaseControlStyling(hwnd);
            return 1;
        case WM_MOVE:
            if (WindowRecord* r = tkWindowFromHandle(hwnd)) tkPaintEvent(r, 1);
            return 0;
        case WM_DESTROY: {
            releaseDialogBrush();
            auto at = std::find(gDialogStack.begin(), gDialogStack.end(), hwnd);
            // The dialog takes itself off first, so the loop below cannot pick it for the redraw.
            // Handles without a record are dropped on the way down.
            if (at != gDialogStack.end()) gDialogStack.erase(at);
            // The dialog below the one that went gets its redraw.
            while (!gDialogStack.empty()) {
                WindowRecord* below = tkWindowFromHandle(gDialogStack.back());
                if (below) {
                    tkPaintEvent(below, 1);
                    break;
                }
                gDialogStack.pop_back();
            }
            return 0;
        }
        default:
            if (isControlColour(msg))
                return controlColour(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), true);
            return 0;
    }
}

INT_PTR tkAboutBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Held across messages: loaded on WM_INITDIALOG, drawn on WM_PAINT and deleted when the box
    // ends.
    static HBITMAP picture;
    switch (msg) {
        case WM_INITDIALOG:
            picture = tkiLoadBitmap(MAKEINTRESOURCEA(6660));
            SetDlgItemTextA(hwnd, 7, "Feb 23 1998");
            tkCentreOnDesktop(hwnd);
            return 1;
        case WM_COMMAND:
            // OK, Escape (Cancel) and the close box all end the box.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, 1);
                if (picture) DeleteObject(picture);
                // EndDialog destroys the box only after this procedure returns, so more messages
                // may come. The null keeps WM_PAINT from drawing the deleted bitmap and a second
                // command from deleting it again.
                picture = nullptr;
            }
            return 1;
        case WM_ERASEBKGND: {
            RECT client = tkiClientRect(hwnd);
            HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            FillRect(reinterpret_cast<HDC>(wParam), &client, face);
            DeleteObject(face);
            return 1;
        }
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(dialogBrush());
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // Control 10 serves as a placeholder: its rectangle, turned from screen to client
            // coordinates, is the area the picture is stretched over.
            if (HWND frame = GetDlgItem(hwnd, 10); frame && picture) {
                RECT r{};
                GetWindowRect(frame, &r);
                POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
                MapWindowPoints(nullptr, hwnd, p, 2);
                tkiDrawBitmap(dc, picture, RECT{p[0].x, p[0].y, p[1].x, p[1].y}, true);
            }
            EndPaint(hwnd, &ps);
            return 1;
        }
        // Posted as IDCANCEL, so the close box runs through the same branch that ends the box and
        // frees the picture.
        case WM_CLOSE: PostMessageA(hwnd, WM_COMMAND, 2, 0); return 1;
        default: (void)lParam; return 0;
    }
}
