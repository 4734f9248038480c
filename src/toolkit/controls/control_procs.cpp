// Window procedures of the toolkit's control classes: canvases (and the
// bitmap buttons drawn on them), radio group markers, two-bitmap graphic
// buttons, icon buttons and colour buttons.
#include <cstdio>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

// One graphic button is tracked at a time.
bool gGraphicButtonHeld;

// The records behind a child window, as found by ownerOf. Either may be null, so the procedures
// test them before use.
struct Owner {
    WindowRecord* window = nullptr;
    ControlRecord* control = nullptr;
};

// Looks the records up anew for each message, by the parent window and the control id, and keeps
// nothing in the child window itself.
Owner ownerOf(HWND hwnd) {
    Owner o;
    o.window = tkWindowFromHandle(GetParent(hwnd));
    o.control = tkFindControl(o.window, GetDlgCtrlID(hwnd), 0);
    return o;
}

// The coordinates are read as signed values, because a captured pointer left of or above the
// window gives negative ones. Right and bottom do not belong to the area: in a client 24 wide, 23
// is inside and 24 is not.
bool insideClient(HWND hwnd, LPARAM lParam) {
    RECT client = tkiClientRect(hwnd);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// Both the type and the ownership bit are needed. The bitmap itself may still be null, so those
// who draw it test that separately.
bool isBitmapButton(const ControlRecord* c) {
    return c && (c->binding & BT_TYPE_MASK) == BT_BITMAP && (c->options & CO_OWNS_BITMAP);
}

// A bitmap button without this option bit still draws its picture, but a press on it is reported
// at once, as on a plain canvas.
bool reactsToPresses(const ControlRecord* c) { return isBitmapButton(c) && (c->options & 0x40); }

bool isButtonDown(UINT msg) { return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN; }
bool isButtonUp(UINT msg) { return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP; }
bool isDoubleClick(UINT msg) {
    return msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}

// The pointer entered a button: it becomes its window's hover control and
// its help text goes to the status line.
void hover(HWND hwnd) {
    Owner o = ownerOf(hwnd);
    // Leaving early while the pointer stays on the same button sends the help text once on entry
    // and not with each move.
    if (!o.window || o.window->hoverControl == hwnd) return;
    o.window->hoverControl = hwnd;
    if (o.control) tkiStatus(1, o.control->helpText);
}

void repaint(HWND hwnd, BOOL erase = FALSE) {
    InvalidateRect(hwnd, nullptr, erase);
    UpdateWindow(hwnd);
}

}  // namespace

// Turns the control into a bitmap button or changes its picture, by loading the resource for its
// number and state: number 12 gives ICONUP12 when up and ICONDOWN12 when down. The record owns the
// loaded bitmap from then on, and the window is painted before the call returns.
void tkShowButtonBitmap(WindowRecord*, ControlRecord* c, int up) {
    if (!c) return;
    char name[32];
    std::snprintf(name, sizeof name, up ? "ICONUP%d" : "ICONDOWN%d", c->bitmapNumber & 0xFFFF);
    HBITMAP bitmap = tkiLoadBitmap(name);
    // The ownership bit is tested before it is set below. A bitmap that the record merely refers
    // to must not be deleted here.
    if ((c->options & CO_OWNS_BITMAP) && c->bitmap) DeleteObject(c->bitmap);
    c->binding = BT_BITMAP;
    c->bitmap = bitmap;
    c->options |= CO_OWNS_BITMAP;
    if (c->window) repaint(c->window);
}

// Handles two sorts of control. A plain canvas reports presses, releases, double clicks, moves and
// keys through tkQueueMessage. A bitmap button with the press option follows the mouse with its
// own pictures and reports a press only on release. GWLP_USERDATA is 1 while such a button is
// shown down.
LRESULT tkCanvasWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isButtonDown(msg)) {
        Owner o = ownerOf(hwnd);
        if (reactsToPresses(o.control)) {
            tkShowButtonBitmap(o.window, o.control, 0);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 1);
            // With the capture, the moves and the release still arrive when the pointer has left
            // the button, which is what lets the press be given up.
            SetCapture(hwnd);
        } else {
            SetFocus(hwnd);
            tkQueueMessage(hwnd, TKM_PRESS, wParam, lParam, 1);
        }
        return 0;
    }
    if (isButtonUp(msg)) {
        // The capture tells a button being held from a plain canvas, which does not take it when
        // pressed.
        if (GetCapture() == hwnd) {
            Owner o = ownerOf(hwnd);
            if (isBitmapButton(o.control)) {
                tkShowButtonBitmap(o.window, o.control, 1);
                SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            }
            // Letting go outside restores the picture but reports nothing, so dragging off the
            // button cancels the click.
            if (insideClient(hwnd, lParam)) {
                SetFocus(hwnd);
                tkQueueMessage(hwnd, TKM_PRESS, wParam, lParam, 1);
            }
            ReleaseCapture();
        } else {
            tkQueueMessage(hwnd, TKM_RELEASE, wParam, lParam, 1);
        }
        return 0;
    }
    if (isDoubleClick(msg)) {
        tkQueueMessage(hwnd, TKM_DBLCLK, wParam, lParam, 1);
        return 0;
    }
    switch (msg) {
        case WM_CREATE: return 0;
        case WM_PAINT: {
            Owner o = ownerOf(hwnd);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (isBitmapButton(o.control) && o.control->bitmap) {
                RECT client = tkiClientRect(hwnd);
                tkiDrawBitmap(dc, o.control->bitmap, client, true);
                if (!IsWindowEnabled(hwnd)) tkiGreyDisabled(dc, client);
            }
            EndPaint(hwnd, &ps);
            // A button whose bitmap is missing shows the frame of a plain canvas.
            if (!isBitmapButton(o.control) || !o.control->bitmap) tkDrawControlFrame(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE: {
            Owner o = ownerOf(hwnd);
            if (o.control) tkiStatus(1, o.control->helpText);
            if (reactsToPresses(o.control) && GetCapture() == hwnd) {
                const bool inside = insideClient(hwnd, lParam);
                // The former state is compared so that a bitmap is loaded only when the edge is
                // crossed. On leaving, 1 becomes 0 and the up picture is loaded; further moves
                // outside find 0 and load nothing.
                const LONG_PTR held = GetWindowLongPtrA(hwnd, GWLP_USERDATA);
                if (inside && held == 0) tkShowButtonBitmap(o.window, o.control, 0);
                if (!inside && held == 1) tkShowButtonBitmap(o.window, o.control, 1);
                SetWindowLongPtrA(hwnd, GWLP_USERDATA, inside ? 1 : 0);
            }
            // Moves are reported only for the current dialog's own children. The style bit with
            // value 2 stops the report, but the window's cursor, or the arrow when it has none, is
            // set either way.
            if (tkCurrentDialog && GetParent(hwnd) == tkCurrentDialog) {
                if (!(GetWindowLongA(hwnd, GWL_STYLE) & 2)) tkQueueMessage(hwnd, TKM_MOVE, wParam, lParam, 1);
                SetCursor(o.window && o.window->cursor ? o.window->cursor : LoadCursorA(nullptr, IDC_ARROW));
                return 0;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        case WM_CHAR: tkQueueMessage(hwnd, TKM_KEY, wParam, lParam, 1); return 0;
        // A canvas with the focus takes the arrows itself (a swatch grid
        // moves its choice); the dialog keeps Tab, Enter and Escape.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // The four arrow keys have consecutive codes, left, up, right and down, so one range
            // test covers them. Characters come through WM_CHAR, and both end up as TKM_KEY.
            if (wParam < VK_LEFT || wParam > VK_DOWN) return DefWindowProcA(hwnd, msg, wParam, lParam);
            tkQueueMessage(hwnd, TKM_KEY, wParam, lParam, 1);
            return 0;
        case 1027:
        case 1033: return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The marker paints nothing itself. It passes its creation and mouse moves on to the parent and
// leaves the rest to the default handling, apart from a few messages it swallows.
LRESULT tkRadioGroupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
        case WM_MOUSEMOVE:
            if (HWND parent = GetParent(hwnd)) SendMessageA(parent, msg, wParam, lParam);
            return 0;
        case WM_DESTROY:
        case WM_INITDIALOG:
        case WM_COMMAND: return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

// Picks the bitmap from the window's own storage, by the state passed in and not by the stored
// pressed word, so callers keep the two in step.
void drawGraphicButton(HWND hwnd, HDC dc, bool pressed) {
    auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(hwnd, pressed ? TK_GB_DOWN_BITMAP : TK_GB_UP_BITMAP));
    RECT client = tkiClientRect(hwnd);
    tkiDrawBitmap(dc, bitmap, client, false);
    if (!IsWindowEnabled(hwnd)) tkiGreyDisabled(dc, client);
}

// Draws at once, outside WM_PAINT, for immediate feedback. Later paints go by TK_GB_PRESSED, so
// the word has to be set as well.
void drawGraphicButtonNow(HWND hwnd, bool pressed) {
    HDC dc = GetDC(hwnd);
    drawGraphicButton(hwnd, dc, pressed);
    ReleaseDC(hwnd, dc);
}

}  // namespace

// The pressed word belongs to the button, while gGraphicButtonHeld is shared by all buttons of the
// class and says that a press is under way. A press sets both, moves change only the word, and the
// release clears both and sends the command if the word was still set.
LRESULT tkGraphicButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isButtonDown(msg) || msg == WM_COMMAND) {
        const WORD before = GetWindowWord(hwnd, TK_GB_PRESSED);
        SetWindowWord(hwnd, TK_GB_PRESSED, 1);
        gGraphicButtonHeld = true;
        drawGraphicButtonNow(hwnd, true);
        SetCapture(hwnd);
        // A WM_COMMAND presses the button just as the mouse does. When it carries TKM_ACTIVATE,
        // the answer is the state before the press, so the sender learns whether it was already
        // down.
        return (msg == WM_COMMAND && LOWORD(wParam) == TKM_ACTIVATE) ? before : 0;
    }
    switch (msg) {
        case WM_CREATE: SetWindowWord(hwnd, TK_GB_PRESSED, 0); return 0;
        case WM_DESTROY:
            // Storing 0 returns the handle that was there, so each bitmap is taken out and deleted
            // in one step and no stale handle stays behind.
            for (int index : {TK_GB_UP_BITMAP, TK_GB_DOWN_BITMAP})
                if (auto b = reinterpret_cast<HBITMAP>(SetWindowLongPtrA(hwnd, index, 0))) DeleteObject(b);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            drawGraphicButton(hwnd, dc, GetWindowWord(hwnd, TK_GB_PRESSED) != 0);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            hover(hwnd);
            // While a press is under way, the button goes up when the pointer leaves it and down
            // again when it returns. It is redrawn only when that changes.
            if (gGraphicButtonHeld) {
                if (HWND parent = GetParent(hwnd)) SendMessageA(parent, msg, wParam, lParam);
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(hwnd, &at);
                // WindowFromPoint needs screen coordinates. A spot covered by another window
                // counts as off the button, even inside its rectangle.
                const bool over = WindowFromPoint(at) == hwnd;
                const bool pressed = GetWindowWord(hwnd, TK_GB_PRESSED) != 0;
                if (over && !pressed) {
                    drawGraphicButtonNow(hwnd, true);
                    SetWindowWord(hwnd, TK_GB_PRESSED, 1);
                } else if (!over && pressed) {
                    drawGraphicButtonNow(hwnd, false);
                    SetWindowWord(hwnd, TK_GB_PRESSED, 0);
                }
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            // The press ends whatever the outcome. The command depends on the pressed word, which
            // is 0 when the pointer was last seen off the button.
            gGraphicButtonHeld = false;
            ReleaseCapture();
            if (GetWindowWord(hwnd, TK_GB_PRESSED)) {
                SetWindowWord(hwnd, TK_GB_PRESSED, 0);
                // The command goes to the window named in the button's
                // resource, which need not be its parent.
                HWND target = tkGetWindowHandle(static_cast<SHORT>(GetWindowWord(hwnd, TK_GB_TARGET)));
                tkQueueMessage(target, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), 0, 1);
                drawGraphicButtonNow(hwnd, false);
            }
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

// Draws the panel first, raised or sunken by the state in GWLP_USERDATA, and the picture over it.
// A button without a bitmap is just the panel.
void drawIconButton(HWND hwnd, HDC dc) {
    const bool pressed = GetWindowLongPtrA(hwnd, GWLP_USERDATA) != 0;
    RECT r = tkiClientRect(hwnd);
    tkDrawColorSwatch(nullptr, dc, TK_PANEL_GREY, pressed ? 0 : 1, &r);
    Owner o = ownerOf(hwnd);
    if (isBitmapButton(o.control) && o.control->bitmap) {
        RECT client = tkiClientRect(hwnd);
        RECT to = client;
        // When pressed, the picture gets a smaller area set towards the lower right: a client of
        // 24 by 24 leaves 2,2 to 23,23.
        if (pressed) to = RECT{client.left + 2, client.top + 2, client.right - 1, client.bottom - 1};
        tkiDrawBitmap(dc, o.control->bitmap, to, true);
        if (!IsWindowEnabled(hwnd)) tkiGreyDisabled(dc, to);
    }
}

}  // namespace

LRESULT tkIconButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isButtonDown(msg) || msg == WM_COMMAND) {
        const LONG_PTR before = GetWindowLongPtrA(hwnd, GWLP_USERDATA);
        // The state is stored before the repaint, because repaint draws at once and drawIconButton
        // reads it.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 1);
        SetCapture(hwnd);
        repaint(hwnd);
        SetFocus(hwnd);
        return (msg == WM_COMMAND && LOWORD(wParam) == TKM_ACTIVATE) ? before : 0;
    }
    switch (msg) {
        case WM_CREATE: SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0); return 0;
        case WM_DESTROY:
            // As with the graphic button, each object is taken out of the window's storage before
            // it is deleted.
            for (int index : {TK_IB_OBJECT1, TK_IB_OBJECT2})
                if (auto o = reinterpret_cast<HGDIOBJ>(SetWindowLongPtrA(hwnd, index, 0))) DeleteObject(o);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            drawIconButton(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (GetCapture() == hwnd) {
                ReleaseCapture();
                // Only a release over the button brings it up and sends its command. The up state
                // is stored and painted before the command goes to the parent.
                if (insideClient(hwnd, lParam)) {
                    SetFocus(hwnd);
                    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
                    repaint(hwnd);
                    tkQueueMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), 0, 1);
                }
            }
            return 0;
        case WM_MOUSEMOVE: {
            Owner o = ownerOf(hwnd);
            if (o.window && o.window->hoverControl == hwnd) return 0;
            hover(hwnd);
            if (GetCapture() == hwnd) {
                const LONG_PTR pressed = insideClient(hwnd, lParam) ? 1 : 0;
                if (pressed != GetWindowLongPtrA(hwnd, GWLP_USERDATA)) {
                    SetWindowLongPtrA(hwnd, GWLP_USERDATA, pressed);
                    repaint(hwnd);
                }
            }
            return 0;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

void drawColorButton(HWND hwnd, HDC dc) {
    RECT r = tkiClientRect(hwnd);
    const bool pressed = GetWindowWord(hwnd, TK_CB_PRESSED) != 0;
    tkDrawColorSwatch(nullptr, dc, static_cast<COLORREF>(GetWindowLongA(hwnd, TK_CB_COLOR)), pressed ? 0 : 1, &r);
}

// Shows a changed pressed word without waiting for WM_PAINT; the word must be set beforehand,
// since drawColorButton reads it from the window.
void drawColorButtonNow(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    drawColorButton(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

}  // namespace

// Keeps its colour and pressed word in the window's own storage. Unlike the icon button, it sends
// its command straight to the parent instead of using tkQueueMessage.
LRESULT tkColorButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // A new button starts in the system's button face colour until TKM_SETCOLOR gives it
        // another. Only -1 from WM_CREATE would stop the creation, so 1 lets it go on.
        case WM_CREATE:
            SetWindowLongA(hwnd, TK_CB_COLOR, static_cast<LONG>(GetSysColor(COLOR_BTNFACE)));
            SetWindowWord(hwnd, TK_CB_PRESSED, 0);
            return 1;
        case WM_DESTROY: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            drawColorButton(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case TKM_SETCOLOR:
            SetWindowLongA(hwnd, TK_CB_COLOR, static_cast<LONG>(lParam));
            // The repaint is immediate, so the new colour is visible when the sender gets its
            // answer.
            repaint(hwnd, TRUE);
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            SetWindowWord(hwnd, TK_CB_PRESSED, 1);
            drawColorButtonNow(hwnd);
            SetCapture(hwnd);
            return 1;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            ReleaseCapture();
            // The word is cleared and the button drawn up before the command is sent, because
            // SendMessageA returns only after the parent has handled it, and the button should not
            // stand pressed during that time.
            if (GetWindowWord(hwnd, TK_CB_PRESSED)) {
                SetWindowWord(hwnd, TK_CB_PRESSED, 0);
                drawColorButtonNow(hwnd);
                SendMessageA(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                             reinterpret_cast<LPARAM>(hwnd));
            }
            return 1;
        case WM_MOUSEMOVE: {
            hover(hwnd);
            if (HWND parent = GetParent(hwnd)) SendMessageA(parent, msg, wParam, lParam);
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &at);
            // Sliding off gives up the press for good. Moving back does not set the word again, so
            // the release then sends no command.
            if (GetWindowWord(hwnd, TK_CB_PRESSED) && WindowFromPoint(at) != hwnd) {
                SetWindowWord(hwnd, TK_CB_PRESSED, 0);
                return 1;
            }
            return 0;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

