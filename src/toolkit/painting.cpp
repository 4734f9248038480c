// Painting shared by the toolkit's window procedures: the colour swatch and
// light grey panel, the etched frame around canvas controls, the greyed look
// of disabled bitmaps, and the edge code of a point against a rectangle.
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

// Paints borders, fills and bitmaps through GDI, either on a device context the caller passes in
// or on one taken with GetDC and released before returning. Most edges are built from one-pixel
// lines that pass through tkiLine, so its habit of leaving out the end point shapes the corners.
// Drawing and erasing a control's frame use the same offsets around the window rectangle and must
// change together. The edge code stands apart: 8 is left, 4 right, 2 bottom and 1 top, a point on
// a boundary counts as outside, and 0 means strictly inside. A point left of and below the
// rectangle gets 8 + 2 = 10.
std::uint16_t tkOutcode(int x, int y, int left, int top, int right, int bottom) {
    std::uint16_t code = 0;
    if (x <= left)
        code |= 8;
    else if (x >= right)
        code |= 4;
    if (y >= bottom)
        code |= 2;
    else if (y <= top)
        code |= 1;
    return code;
}

// LineTo leaves out the end point, so a line from x 0 to x 5 paints pixels 0 to 4. The old pen
// goes back into the context before DeleteObject, because a pen still selected cannot be deleted.
void tkiLine(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

namespace {

void line(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) { tkiLine(dc, colour, x0, y0, x1, y1); }

// A rectangle outlined in black with a pen of `width` and filled with `fill`.
void outlinedRect(HDC dc, int width, COLORREF fill, int l, int t, int r, int b) {
    HPEN black = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldPen = SelectObject(dc, black);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Rectangle uses the pen for the outline and the brush for the inside, so both must be
    // selected by now. Its right and bottom are exclusive: with a one-pixel pen and r = 100 the
    // right edge is drawn at x 99.
    Rectangle(dc, l, t, r, b);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(black);
}

// Highlight along the top and left, shadow along the bottom and right.
void raisedEdge(HDC dc, const RECT& r) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    line(dc, light, r.left, r.top, r.right, r.top);
    line(dc, light, r.left, r.top, r.left, r.bottom);
    // The right and bottom of r are exclusive, hence the - 1. The shadow is drawn after the
    // highlight and so takes the top right and bottom left corners, which both colours share.
    line(dc, dark, r.left, r.bottom - 1, r.right, r.bottom - 1);
    line(dc, dark, r.right - 1, r.top, r.right - 1, r.bottom);
}

}  // namespace

// The rectangle is both input and output: it comes back shrunk to what is left inside the edges,
// for the caller to draw in. A rectangle of 0, 0, 20, 20 returns as 2, 2, 18, 18 when sunken and
// as 3, 3, 16, 16 when raised.
void tkDrawColorSwatch(HWND, HDC dc, COLORREF colour, int raised, RECT* rect) {
    if (!dc || !rect) return;
    RECT& r = *rect;
    // Polyline draws on the coordinates it is given, while a RECT excludes its right and bottom,
    // so both move in by one to keep the outline inside the caller's rectangle.
    r.right -= 1;
    r.bottom -= 1;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Polyline does not close a figure by itself; the fifth point repeats the first.
    POINT outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    Polyline(dc, outline, 5);
    SelectObject(dc, oldPen);
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
    HBRUSH fill = CreateSolidBrush(colour);
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    // A sunken swatch is shaded along the top and left alone, so just those two sides move in
    // before returning.
    if (!raised) {
        const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
        line(dc, dark, r.left, r.top, r.right, r.top);
        line(dc, dark, r.left, r.top, r.left, r.bottom);
        r.left += 1;
        r.top += 1;
        return;
    }
    raisedEdge(dc, r);
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
    // The second edge lies one pixel inside the first and makes the bevel two pixels thick.
    raisedEdge(dc, r);
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
}

void tkDrawControlFrame(HWND control) {
    HWND parent = control ? GetParent(control) : nullptr;
    if (!parent) return;
    RECT w{};
    GetWindowRect(control, &w);
    // The frame starts three pixels outside the control. A control at 100, 100 to 150, 120 on the
    // screen gives lines at x 97 and 151 and at y 97 and 121.
    POINT p[2] = {{w.left - 3, w.top - 3}, {w.left - 3 + (w.right - w.left) + 4, w.top - 3 + (w.bottom - w.top) + 4}};
    // GetWindowRect answers in screen coordinates, but the frame is drawn on the parent, so the
    // corners are converted to its client area.
    MapWindowPoints(nullptr, parent, p, 2);
    const int x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y;
    HDC dc = GetDC(parent);
    if (!dc) return;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    // Two rings are drawn, one pixel apart: white runs along the outer top and left and the inner
    // bottom and right, black along the opposite sides.
    line(dc, white, x0, y1, x0, y0);
    line(dc, white, x0, y0, x1, y0);
    line(dc, white, x0 + 1, y1 - 1, x1 - 1, y1 - 1);
    line(dc, white, x1 - 1, y1 - 1, x1 - 1, y0 + 1);
    line(dc, black, x0, y1, x1, y1);
    line(dc, black, x1, y1, x1, y0);
    line(dc, black, x0 + 1, y1 - 1, x0 + 1, y0 + 1);
    line(dc, black, x0 + 1, y0 + 1, x1 - 1, y0 + 1);
    ReleaseDC(parent, dc);
}

void tkiGreyDisabled(HDC dc, const RECT& area) {
    HBITMAP mask = tkiLoadBitmap("DISABLE_MASK");
    if (!mask) return;
    HBRUSH pattern = CreatePatternBrush(mask);
    // PatBlt paints with the brush selected in the context, so the pattern must be selected first.
    // Without the mask bitmap the function has already returned and the area keeps its look.
    HGDIOBJ old = SelectObject(dc, pattern);
    PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0xFA0089);
    SelectObject(dc, old);
    DeleteObject(pattern);
    DeleteObject(mask);
}

void tkiDrawBitmap(HDC dc, HBITMAP bitmap, const RECT& to, bool stretch) {
    if (!dc || !bitmap) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAP info{};
    // The bitmap's own size is the source size in both cases. Without stretch just the top left
    // corner of the target counts: a bitmap of 32 x 32 covers 32 x 32 pixels even if the target is
    // 16 x 16.
    GetObjectA(bitmap, sizeof info, &info);
    if (stretch)
        StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory, 0, 0, info.bmWidth,
                   info.bmHeight, SRCCOPY);
    else
        BitBlt(dc, to.left, to.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap stays the caller's. It must leave the memory context before that is deleted,
    // since a bitmap can be selected into one context at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void tkDrawSunkenPanel(HWND hwnd, HDC dc) {
    if (!dc) return;
    const RECT c = tkiClientRect(hwnd);
    outlinedRect(dc, 1, RGB(192, 192, 192), c.left, c.top, c.right, c.bottom);
    const COLORREF dark = RGB(96, 96, 96), white = RGB(255, 255, 255);
    for (int inset : {1, 2}) {
        line(dc, dark, c.left + inset, c.bottom - inset, c.left + inset, c.top + inset);
        line(dc, dark, c.left + inset, c.top + inset, c.right - inset, c.top + inset);
    }
    // White follows the dark lines and therefore takes the corners where the two meet.
    for (int inset : {2, 1}) {
        line(dc, white, c.right - inset, c.top + inset, c.right - inset, c.bottom - inset);
        line(dc, white, c.left + inset, c.bottom - inset, c.right - inset, c.bottom - inset);
    }
}

void tkEraseControlFrame(HWND control) {
    HWND parent = control ? GetParent(control) : nullptr;
    if (!parent) return;
    RECT w{};
    GetWindowRect(control, &w);
    POINT p{w.left - 3, w.top - 3};
    MapWindowPoints(nullptr, parent, &p, 1);
    // One more than the frame's + 4, because FillRect leaves out the right and bottom: a frame
    // line at x 151 needs an area that ends at 152. The fill covers the whole rectangle, not just
    // the lines.
    RECT area{p.x, p.y, p.x + (w.right - w.left) + 5, p.y + (w.bottom - w.top) + 5};
    HDC dc = GetDC(parent);
    if (!dc) return;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &area, face);
    DeleteObject(face);
    ReleaseDC(parent, dc);
}

void tkDrawGreyBox(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    const RECT c = tkiClientRect(hwnd);
    outlinedRect(dc, 2, RGB(192, 192, 192), c.left, c.top, c.right, c.bottom);
    ReleaseDC(hwnd, dc);
}

void tkFillBordered(HWND hwnd, HDC dc, COLORREF colour) {
    if (!dc) return;
    const RECT c = tkiClientRect(hwnd);
    // The window supplies just the size; client coordinates start at 0, 0.
    outlinedRect(dc, 1, colour, 0, 0, c.right, c.bottom);
}
