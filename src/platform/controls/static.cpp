// The "Static" class: text labels, and the frames, rectangles and etched
// lines that group a dialog's controls. Statics are not there for the mouse:
// clicks pass through to whatever lies beneath.
#include "platform/controls/ctl_internal.h"
#include "platform/controls/look.h"

namespace platform::ctl {

namespace {

// The font handle lives at offset 0 of the window's extra bytes, where WM_SETFONT puts it, so the
// window class must reserve a LONG_PTR there. Zero means no font was set.
HFONT fontOf(HWND h) { return reinterpret_cast<HFONT>(GetWindowLongPtrA(h, 0)); }

// Right and bottom are exclusive bounds, hence the - 1: a client 10 pixels wide has its last
// column at 9.
void frameRect(HDC dc, const RECT& r, COLORREF colour) {
    hLine(dc, r.left, r.right, r.top, colour);
    hLine(dc, r.left, r.right, r.bottom - 1, colour);
    vLine(dc, r.left, r.top, r.bottom, colour);
    vLine(dc, r.right - 1, r.top, r.bottom, colour);
}

void paintText(HWND h, HDC dc, RECT r, DWORD style) {
    const DWORD type = style & SS_TYPEMASK;
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // This assigns instead of adding, so SS_SIMPLE loses DT_EXPANDTABS as well as word wrapping.
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    // Tested after the switch so that it also reaches SS_SIMPLE, whose case overwrites format.
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    const std::string text = windowText(h);
    if (text.empty()) return;
    // paint has already filled the background with the parent's brush; opaque text would cover it
    // with the DC's background colour.
    SetBkMode(dc, TRANSPARENT);
    if (IsWindowEnabled(h)) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    else drawGrayText(dc, text.c_str(), static_cast<int>(text.size()), r, format);
}

void paint(HWND h) {
    PaintScope ps(h);
    HDC dc = ps.dc();
    if (!dc) return;
    RECT r = clientRectOf(h);
    const DWORD style = styleOf(h);
    const DWORD type = style & SS_TYPEMASK;
    // A control without a font of its own draws in the default dialog font.
    FontScope fs(dc, fontOf(h) ? fontOf(h) : defaultDialogFont());
    switch (type) {
    // The solid rectangles cover the whole client area themselves, so they return before the
    // parent is asked for a brush.
    case SS_BLACKRECT: fillSolid(dc, r, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: fillSolid(dc, r, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: fillSolid(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    default: break;
    }
    // Everything else shows the background its parent asks for.
    HBRUSH bg = controlBrush(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, bg);
    switch (type) {
    case SS_BLACKFRAME: frameRect(dc, r, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: frameRect(dc, r, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: frameRect(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDFRAME: drawEdge(dc, r, Edge::Etched); return;
    case SS_ETCHEDHORZ:
        hLine(dc, r.left, r.right, r.top, GetSysColor(COLOR_BTNSHADOW));
        hLine(dc, r.left, r.right, r.top + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDVERT:
        vLine(dc, r.left, r.top, r.bottom, GetSysColor(COLOR_BTNSHADOW));
        vLine(dc, r.left + 1, r.top, r.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ICON: return;  // no icons are shown by statics here
    default: break;
    }
    // Frames, etched lines and icons have returned by now, so the sunken edge is drawn for the
    // text types, over the background and under the text.
    if (style & SS_SUNKEN) drawEdge(dc, r, Edge::ThinSunken);
    paintText(h, dc, r, style);
}

}  // namespace

LRESULT staticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Claiming the erase is done avoids a flash of another colour, because paint fills the whole
    // client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_SETFONT:
        // The handle is stored but not owned: no message here deletes the font.
        SetWindowLongPtrA(h, 0, static_cast<LONG_PTR>(wParam));
        if (lParam) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(h, 0);
    case WM_SETTEXT: {
        // The default procedure runs before the repaint is requested, and its result is what the
        // caller gets.
        const LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    // Wrapping, centring and frames all depend on the client size, so the whole area is repainted,
    // not just the newly exposed part.
    case WM_SIZE: InvalidateRect(h, nullptr, FALSE); return 0;
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace platform::ctl
