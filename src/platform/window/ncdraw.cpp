// Drawing of the non-client area in the Windows 95 look: 3-D frames, the
// caption (navy when active, grey when not, with the title in white bold),
// its buttons and icon, the menu bar and the client edge.
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/window/menu_internal.h"

namespace platform::wm {

namespace {

// Draws a window's frame, caption, menu bar space and client edge from filled rectangles, text and
// decoded icon images. ncPaint takes the geometry from ncLayout once, in window coordinates, and
// paints from the outside in on a DC for the whole window. The edge, glyph, icon and text helpers
// take that DC and leave no state of their own behind, while fonts, decoded icons and a measuring
// DC are made on first use and kept. Text is measured with the same fonts that draw it, so a title
// cut to fit really fits.
int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Kept after the first call, so text can be measured without a window. The measuring functions put
// the old font back because they share this one DC.
HDC measureDC() {
    static HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

// FillRect leaves out the right and bottom edges, so exactly w by h pixels are filled: x 4 and w 6
// cover columns 4 to 9.
void px(HDC dc, int x, int y, int w, int h, HBRUSH b) {
    RECT r{x, y, x + w, y + h};
    FillRect(dc, &r, b);
}

// The glyph cell is centred in the button, and shift moves it right and down by the same amount,
// for a pushed button or the light copy of a disabled glyph.
void drawGlyph(HDC dc, const RECT& r, Glyph g, HBRUSH b, int shift) {
    // Shapes for a 16 x 14 button, as the system draws them.
    const int x = r.left + (width(r) - 16) / 2 + shift, y = r.top + (height(r) - 14) / 2 + shift;
    switch (g) {
    case Glyph::Close:
        // Two strokes, each two pixels wide, run in opposite directions over seven rows and meet
        // at column 7 when i is 3.
        for (int i = 0; i < 7; ++i) {
            px(dc, x + 4 + i, y + 3 + i, 2, 1, b);
            px(dc, x + 10 - i, y + 3 + i, 2, 1, b);
        }
        break;
    case Glyph::Minimize: px(dc, x + 4, y + 9, 6, 2, b); break;
    case Glyph::Maximize:
        px(dc, x + 3, y + 2, 9, 2, b);
        px(dc, x + 3, y + 4, 1, 7, b);
        px(dc, x + 11, y + 4, 1, 7, b);
        px(dc, x + 3, y + 10, 9, 1, b);
        break;
    case Glyph::Restore:
        // The rear window comes first, and only the parts that show past the front one are drawn.
        // The front window then takes columns 3 to 8 and rows 5 to 10.
        px(dc, x + 5, y + 2, 6, 2, b);
        px(dc, x + 10, y + 4, 1, 4, b);
        px(dc, x + 5, y + 4, 1, 1, b);
        px(dc, x + 9, y + 7, 1, 1, b);
        px(dc, x + 3, y + 5, 6, 2, b);
        px(dc, x + 3, y + 7, 1, 4, b);
        px(dc, x + 8, y + 7, 1, 4, b);
        px(dc, x + 3, y + 10, 6, 1, b);
        break;
    }
}

// The image of an icon, decoded once.
struct IconCache {
    HICON icon;
    Surface image;
};

// An icon that can't be decoded is cached with an empty image, so the attempt isn't repeated. The
// pointer leads into the vector and lasts only until a new icon is added, so use it at once.
const Surface* iconImage(HICON icon) {
    static std::vector<IconCache> cache;
    for (const auto& c : cache)
        if (c.icon == icon) return c.image.width ? &c.image : nullptr;
    IconCache c{icon, Surface()};
    CursorImage info;
    if (wmCursorImage(icon, info) && info.png) readPng(info.png, info.pngSize, c.image);
    cache.push_back(std::move(c));
    return cache.back().image.width ? &cache.back().image : nullptr;
}

// The caption title, cut with "..." to fit.
std::string fitText(const std::string& text, int room, bool bold) {
    if (uiTextWidth(text, bold) <= room) return text;
    // The dots are measured together with the shortened text. If not even one character fits
    // beside them, or the room is negative, the result is empty rather than bare dots.
    std::string t = text;
    while (!t.empty() && uiTextWidth(t + "...", bold) > room) t.pop_back();
    return t.empty() ? std::string() : t + "...";
}

}  // namespace

// Both fonts are created on the first call and shared by all callers, who must not delete them.
// The negative height asks for a character height of 11, not a cell height.
HFONT uiFont(bool bold) {
    static HFONT normal = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    static HFONT heavy = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    return bold ? heavy : normal;
}

// Measures the characters exactly as given, so an '&' that marks a shortcut counts towards the
// width unless the caller removed it.
int uiTextWidth(const std::string& visible, bool bold) {
    HDC dc = measureDC();
    HGDIOBJ old = SelectObject(dc, uiFont(bold));
    SIZE s;
    GetTextExtentPoint32A(dc, visible.c_str(), static_cast<int>(visible.size()), &s);
    SelectObject(dc, old);
    return s.cx;
}

int uiTextHeight() {
    HDC dc = measureDC();
    HGDIOBJ old = SelectObject(dc, uiFont(false));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    return tm.tmHeight;
}

void fillSys(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

// The top and left lines stop one pixel short and the other two run the full length, so the
// top-right and bottom-left corners take the bottomRight colour.
void frameEdge(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    if (width(r) <= 0 || height(r) <= 0) return;
    HBRUSH tl = GetSysColorBrush(topLeft), br = GetSysColorBrush(bottomRight);
    px(dc, r.left, r.top, width(r) - 1, 1, tl);
    px(dc, r.left, r.top, 1, height(r) - 1, tl);
    px(dc, r.left, r.bottom - 1, width(r), 1, br);
    px(dc, r.right - 1, r.top, 1, height(r), br);
}

// Light grey lies outside and white inside here; a raised caption button has these two the other
// way round.
void raisedEdge(HDC dc, RECT r) {
    frameEdge(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    frameEdge(dc, r, COLOR_3DHILIGHT, COLOR_3DSHADOW);
}

void sunkenEdge(HDC dc, RECT r) {
    frameEdge(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    frameEdge(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void drawCaptionButton(HDC dc, const RECT& r, Glyph g, bool pushed, bool disabled) {
    fillSys(dc, r, COLOR_3DFACE);
    if (pushed) {
        frameEdge(dc, r, COLOR_3DDKSHADOW, COLOR_3DHILIGHT);
        frameEdge(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DSHADOW, COLOR_3DLIGHT);
    } else {
        frameEdge(dc, r, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
        frameEdge(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DLIGHT, COLOR_3DSHADOW);
    }
    if (disabled) {
        // The light copy goes first, one pixel right and down, and the grey copy covers most of
        // it. What remains visible gives the engraved look.
        drawGlyph(dc, r, g, GetSysColorBrush(COLOR_3DHILIGHT), 1);
        drawGlyph(dc, r, g, GetSysColorBrush(COLOR_3DSHADOW), 0);
    } else {
        drawGlyph(dc, r, g, GetSysColorBrush(COLOR_BTNTEXT), pushed ? 1 : 0);
    }
}

void drawSmallIcon(HDC dc, const RECT& r, HICON icon) {
    const Surface* img = icon ? iconImage(icon) : nullptr;
    if (!img) {
        // The plain application icon: a little window with a navy title.
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        px(dc, r.left + 1, r.top + 2, 14, 12, black);
        px(dc, r.left + 2, r.top + 3, 12, 10, GetSysColorBrush(COLOR_WINDOW));
        px(dc, r.left + 2, r.top + 3, 12, 2, GetSysColorBrush(COLOR_ACTIVECAPTION));
        return;
    }
    const int w = width(r), h = height(r);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nearest-pixel scaling: with a 32-pixel image in a 16-pixel box, x 5 reads column 10.
            // The surface keeps red in bits 16 to 23 while a COLORREF has it lowest, so RGB
            // rebuilds the value.
            const std::uint32_t p = img->at(x * img->width / w, y * img->height / h);
            SetPixelV(dc, r.left + x, r.top + y, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
}

void drawMenuItemText(HDC dc, const RECT& r, const std::string& text, COLORREF colour, UINT format) {
    HGDIOBJ oldFont = SelectObject(dc, uiFont(false));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    // DrawTextA takes a rectangle it may change, so it gets a copy.
    RECT rr = r;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rr, format | DT_SINGLELINE | DT_VCENTER);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void ncPaint(HWND h) {
    Window* w = win(h);
    if (!w) return;
    const NcLayout L = ncLayout(h);
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    w = win(h);
    const int ww = width(w->rect), wh = height(w->rect);
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    const bool active = w->ncActive;
    const RECT all{0, 0, ww, wh};

    // Frame.
    const int f = L.frame;
    if (f >= 3) {
        raisedEdge(dc, all);
        RECT inner{2, 2, ww - 2, wh - 2};
        // The raised edge used up two pixels, and each further pixel of frame is one ring in the
        // border colour: a frame of 4 gets two rings.
        for (int i = 2; i < f; ++i) {
            frameEdge(dc, inner, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER,
                      active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            inner = RECT{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
        }
    } else if (f >= 1) {
        frameEdge(dc, all, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    }

    // Caption.
    if (width(L.caption) > 0) {
        fillSys(dc, L.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        // The layout leaves one row free below the caption; this fills it.
        if (!minimized) fillSys(dc, RECT{L.caption.left, L.caption.bottom, L.caption.right, L.caption.bottom + 1}, COLOR_3DFACE);
        int textLeft = L.caption.left + 2;
        if (width(L.sysIcon) > 0) {
            drawSmallIcon(dc, L.sysIcon, w->icon ? w->icon : (w->cls->iconSmall ? w->cls->iconSmall : w->cls->icon));
            textLeft = L.sysIcon.right + 2;
        }
        int textRight = L.caption.right - 2;
        // The minimize button is the leftmost one when it exists, so the title ends there; a
        // window with only a close button has more room.
        if (width(L.minButton) > 0) textRight = L.minButton.left - 2;
        else if (width(L.closeButton) > 0) textRight = L.closeButton.left - 2;
        if (!(w = win(h))) return;
        const std::string title = fitText(w->text, textRight - textLeft, true);
        HGDIOBJ oldFont = SelectObject(dc, uiFont(true));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr{textLeft, L.caption.top, textRight, L.caption.bottom};
        // DT_NOPREFIX shows an '&' in a title as it is instead of underlining the next letter.
        DrawTextA(dc, title.c_str(), static_cast<int>(title.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        SelectObject(dc, oldFont);
        // trackCaptionButton keeps the hit code of the held button here, and 0 while the pointer
        // is off it.
        const int pressed = w->pressedButton;
        if (width(L.closeButton) > 0)
            drawCaptionButton(dc, L.closeButton, Glyph::Close, pressed == HTCLOSE, (w->cls->style & CS_NOCLOSE) != 0);
        // The layout gives both boxes if the window has either style, so the one without its style
        // is drawn disabled.
        if (width(L.maxButton) > 0)
            drawCaptionButton(dc, L.maxButton, (w->style & WS_MAXIMIZE) ? Glyph::Restore : Glyph::Maximize,
                              pressed == HTMAXBUTTON, !(w->style & WS_MAXIMIZEBOX));
        if (width(L.minButton) > 0)
            drawCaptionButton(dc, L.minButton, minimized ? Glyph::Restore : Glyph::Minimize, pressed == HTMINBUTTON,
                              !(w->style & WS_MINIMIZEBOX));
    }

    // Menu bar.
    if (height(L.menuBar) > 0) drawMenuBar(h, dc, L.menuBar);

    // Scroll bar space; the bars themselves are drawn by the scroll bar code.
    if ((w = win(h))) {
        if (width(L.vscroll) > 0) fillSys(dc, L.vscroll, COLOR_SCROLLBAR);
        if (width(L.hscroll) > 0) fillSys(dc, L.hscroll, COLOR_SCROLLBAR);
        if (width(L.vscroll) > 0 || width(L.hscroll) > 0) platform::ctlPaintFrameScrollBars(h, dc, L.vscroll, L.hscroll);
        if (width(L.sizeBox) > 0) fillSys(dc, L.sizeBox, COLOR_3DFACE);
        // Client edge around the client area and its scroll bars.
        RECT area = L.client;
        // The client rectangle leaves out the scroll bars, so it is widened again before the edge
        // is drawn around both.
        if (width(L.vscroll) > 0) area.right = L.vscroll.right;
        if (width(L.hscroll) > 0) area.bottom = L.hscroll.bottom;
        if (w->exStyle & WS_EX_CLIENTEDGE) {
            // This must match the inset that ncLayout took from the client area, or the edge would
            // overlap the content or leave a gap.
            const int e = GetSystemMetrics(SM_CXEDGE) + ((w->exStyle & WS_EX_STATICEDGE) ? 1 : 0);
            sunkenEdge(dc, RECT{area.left - e, area.top - e, area.right + e, area.bottom + e});
        } else if (w->exStyle & WS_EX_STATICEDGE) {
            frameEdge(dc, RECT{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1}, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        }
    }
    ReleaseDC(h, dc);
}

}  // namespace platform::wm
