// Subclassing: a window's previous procedure kept in its "schi" property,
// and the procedure of the edit fields of the toolkit's own dialogs.
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {
constexpr const char* kPrevious = "schi";

WNDPROC previousOf(HWND hwnd) { return reinterpret_cast<WNDPROC>(GetPropA(hwnd, kPrevious)); }

// The sunken edge of a toolkit edit field, drawn in its parent; a mixed
// field gets a smaller edge filled with button face and no text.
void drawEditEdge(HWND edit, bool mixed) {
    HWND parent = GetParent(edit);
    if (!parent) return;
    RECT w{};
    GetWindowRect(edit, &w);
    POINT p[2] = {{w.left - 2, w.top - 2}, {w.right + 1, w.top - 2 + 19}};
    MapWindowPoints(nullptr, parent, p, 2);
    RECT r{p[0].x, p[0].y, p[1].x, p[1].y};
    if (mixed) InflateRect(&r, -2, -2);
    HDC dc = GetDC(parent);
    if (!dc) return;
    HBRUSH fill = CreateSolidBrush(GetSysColor(mixed ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT), face = GetSysColor(COLOR_BTNFACE);
    tkiLine(dc, shadow, r.left, r.bottom - 1, r.left, r.top);
    tkiLine(dc, shadow, r.left, r.top, r.right, r.top);
    tkiLine(dc, light, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    tkiLine(dc, light, r.right - 1, r.bottom - 1, r.right - 1, r.top);
    tkiLine(dc, text, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
    tkiLine(dc, text, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    tkiLine(dc, face, r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2);
    tkiLine(dc, face, r.right - 2, r.bottom - 2, r.right - 2, r.top + 1);
    ReleaseDC(parent, dc);
}

}  // namespace

int tkSubclassWindow(HWND hwnd, LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM)) {
    if (!hwnd || !procedure || GetPropA(hwnd, kPrevious)) return 0;
    auto previous = reinterpret_cast<HANDLE>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    SetPropA(hwnd, kPrevious, previous);
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return 1;
}

void tkUnsubclassWindow(HWND hwnd) {
    if (WNDPROC previous = previousOf(hwnd))
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

LRESULT tkCallOriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = previousOf(hwnd);
    if (!previous) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) tkUnsubclassWindow(hwnd);
    return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

LRESULT tkToolkitEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            WindowRecord* w = tkWindowFromHandle(GetParent(hwnd));
            ControlRecord* c = tkFindControl(w, GetDlgCtrlID(hwnd), 0);
            if (!c) break;
            drawEditEdge(hwnd, c->mixed == 2);
            ValidateRect(hwnd, nullptr);
            if (c->mixed == 2) return 0;
            RECT client = tkiClientRect(hwnd);
            if (client.bottom > 16) client.bottom = 16;
            InvalidateRect(hwnd, &client, FALSE);
            break;
        }
        case WM_CHAR:
            if (wParam == 13) {
                if (tkFrame) SetFocus(tkFrame);
                tkQueueMessage(GetParent(hwnd), WM_COMMAND, 1, 0, 1);
                return 0;
            }
            if (wParam == 9) {
                // Shift-Tab goes back; the field reached tells its dialog
                // that the focus came by Tab (tkiFocusByTab).
                const bool back = GetKeyState(VK_SHIFT) < 0;
                if (HWND next = GetNextDlgTabItem(GetParent(hwnd), hwnd, back ? TRUE : FALSE)) {
                    tkiFocusByTab = back ? 2 : 1;
                    SetFocus(next);
                    tkiFocusByTab = 0;
                }
                return 0;
            }
            break;
        default: break;
    }
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}
