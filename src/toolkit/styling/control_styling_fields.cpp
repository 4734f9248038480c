// Restyled fields and statics: edit fields and list boxes with the mixed
// state, combo boxes, grey disabled texts and raised frames.
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/styling/control_styling_internal.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

bool shiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// A control that swallows the release of a press its class took also lets
// go of the mouse its class captured.
void dropCapture(HWND hwnd) {
    if (GetCapture() == hwnd) ReleaseCapture();
}

void fillFace(HDC dc, const RECT& area) {
    HBRUSH face = tkSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &area, face);
    DeleteObject(face);
}

void redrawWhole(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW); }

// A mixed edit field: button face, the hatch inside less 3 pixels, and the
// sunken edge; its value is not shown. Drawn over the whole window, edge
// included, so that the look does not depend on the parent's painting.
void paintMixedEdit(HWND hwnd) {
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    RECT r{};
    GetWindowRect(hwnd, &r);
    OffsetRect(&r, -r.left, -r.top);
    fillFace(dc, r);
    RECT inside = r;
    InflateRect(&inside, -3, -3);
    if (inside.right > inside.left && inside.bottom > inside.top) {
        HBITMAP mask = tkiLoadBitmap("EDIT_MULT_MASK");
        HBRUSH hatch = mask ? CreatePatternBrush(mask) : CreateHatchBrush(HS_BDIAGONAL, GetSysColor(COLOR_BTNSHADOW));
        if (hatch) {
            FillRect(dc, &inside, hatch);
            DeleteObject(hatch);
        }
        if (mask) DeleteObject(mask);
    }
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT), faceColour = GetSysColor(COLOR_BTNFACE);
    tkiLine(dc, shadow, r.left, r.bottom - 1, r.left, r.top);
    tkiLine(dc, shadow, r.left, r.top, r.right, r.top);
    tkiLine(dc, light, r.left, r.bottom - 1, r.right, r.bottom - 1);
    tkiLine(dc, light, r.right - 1, r.bottom - 1, r.right - 1, r.top - 1);
    tkiLine(dc, text, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
    tkiLine(dc, text, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    tkiLine(dc, faceColour, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2);
    tkiLine(dc, faceColour, r.right - 2, r.bottom - 2, r.right - 2, r.top);
    ReleaseDC(hwnd, dc);
}

void paintDisabledText(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        RECT client = tkiClientRect(hwnd);
        fillFace(dc, client);
        char text[128] = {};
        const int length = GetWindowTextA(hwnd, text, sizeof text);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(128, 128, 128));
        if (length > 0) DrawTextA(dc, text, length, &client, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK);
        if (old) SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT tkStyledEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_MOUSEMOVE: tkiStyledHover(hwnd); break;
        case WM_LBUTTONUP: {
            ControlRecord* c = tkiStyledRecord(hwnd);
            if (c && !c->disabled) {
                if (c->mixed == 1 && shiftHeld()) {
                    c->mixed = 2;
                    dropCapture(hwnd);
                    EnableWindow(hwnd, FALSE);
                    redrawWhole(hwnd);
                    return 0;
                }
                if (c->mixed == 2) {
                    c->mixed = 1;
                    dropCapture(hwnd);
                    EnableWindow(hwnd, TRUE);
                    redrawWhole(hwnd);
                    return 0;
                }
            }
            if (IsWindowEnabled(hwnd) && GetFocus() != hwnd) SetFocus(hwnd);
            break;
        }
        case WM_PAINT: {
            const ControlRecord* c = tkiStyledRecord(hwnd);
            if (c && c->mixed == 2) {
                paintMixedEdit(hwnd);
                ValidateRect(hwnd, nullptr);
                return 0;
            }
            break;
        }
        default: break;
    }
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}

LRESULT tkTextStaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENABLE && !wParam) {
        tkCallOriginalProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return 0;
    }
    if (msg == WM_PAINT && !IsWindowEnabled(hwnd)) {
        paintDisabledText(hwnd);
        return 0;
    }
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}

LRESULT tkFrameStaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) {
                RECT client = tkiClientRect(hwnd);
                FillRect(dc, &client, tkiStyledBackground(hwnd, dc));
                tkDrawRaisedFrame(dc, &client);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONUP: {
            // A click on a greyed mixed control lying in the frame still
            // reaches it.
            HWND child = ChildWindowFromPoint(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (child && child != hwnd) {
                const ControlRecord* c = tkiStyledRecord(child);
                if (c && c->mixed == 2) {
                    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    MapWindowPoints(hwnd, child, &p, 1);
                    return SendMessageA(child, WM_LBUTTONUP, wParam, MAKELPARAM(p.x, p.y));
                }
            }
            break;
        }
        default: break;
    }
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}

LRESULT tkListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ControlRecord* c = tkiStyledRecord(hwnd);
    const bool mixed = c && c->mixed == 2;
    switch (msg) {
        case WM_PAINT:
            if (mixed) {
                // The objects differ: a shadowed field and no items.
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                if (dc) {
                    RECT client = tkiClientRect(hwnd);
                    HBRUSH shadow = tkSysColorBrush(COLOR_BTNSHADOW);
                    FillRect(dc, &client, shadow);
                    DeleteObject(shadow);
                }
                EndPaint(hwnd, &ps);
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            tkiStyledHover(hwnd);
            if (mixed) return 0;
            break;
        case WM_LBUTTONUP:
            if (c && !c->disabled) {
                if (c->mixed == 1 && shiftHeld()) {
                    c->mixed = 2;
                    dropCapture(hwnd);
                    redrawWhole(hwnd);
                    return 0;
                }
                if (mixed) {
                    c->mixed = 1;
                    dropCapture(hwnd);
                    EnableWindow(hwnd, TRUE);
                    // Out of the shadow: the items are painted again in full.
                    redrawWhole(hwnd);
                    if (HWND parent = GetParent(hwnd))
                        tkQueueMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), 0, 0);
                    return 0;
                }
            }
            break;
        default: break;
    }
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}

LRESULT tkComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEMOVE) tkiStyledHover(hwnd);
    if (msg == WM_PAINT && !(GetWindowLongPtrA(hwnd, GWLP_USERDATA) & 0x200)) {
        // A combo box on the button-face look (tkSetControlLook): face
        // behind it, then the box paints its field and button.
        HDC dc = GetDC(hwnd);
        if (dc) {
            fillFace(dc, tkiClientRect(hwnd));
            ReleaseDC(hwnd, dc);
        }
    }
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}
