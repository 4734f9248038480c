/*
 * Draws control edges, button faces, glyphs, message icons and greyed text straight onto a device
 * context. Edges, faces and arrows rest on fillSolid: hLine and vLine are one-pixel fills, frame2
 * makes an outline of four of them, and drawEdge nests outlines. The edge functions shrink the
 * caller's rectangle to what is left inside, so the edge must be drawn before the inside is filled
 * or labelled. No state is kept between calls.
 */
#include "platform/controls/look.h"

#include <algorithm>

namespace platform::ctl {

namespace {

COLORREF sys(int index) { return GetSysColor(index); }

// The pixels of a glyph given as rows of letters; each letter names a
// colour, '.' leaves the pixel alone.
struct GlyphInk {
    char letter;
    COLORREF colour;
};

// Each row ends at its terminating null, so rows may differ in length. A letter without an entry
// in inks leaves its pixel alone, just as '.' does.
template <std::size_t Rows, std::size_t Inks>
void plotGlyph(HDC dc, int x, int y, const char* const (&rows)[Rows], const GlyphInk (&inks)[Inks]) {
    for (std::size_t j = 0; j < Rows; ++j)
        for (int i = 0; rows[j][i]; ++i)
            for (const GlyphInk& ink : inks)
                if (rows[j][i] == ink.letter) SetPixelV(dc, x + i, y + static_cast<int>(j), ink.colour);
}

// Holds a pen and a brush selected into dc for the life of the object. Two of these on one DC must
// end in the reverse order of their creation, or the wrong objects are put back.
class SelectPenBrush {
public:
    SelectPenBrush(HDC dc, COLORREF pen, int width, COLORREF brush, bool hollow = false) : dc_(dc) {
        pen_ = CreatePen(PS_SOLID, width, pen);
        brush_ = hollow ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(brush);
        ownBrush_ = !hollow;
        oldPen_ = SelectObject(dc, pen_);
        oldBrush_ = SelectObject(dc, brush_);
    }
    // The old objects go back first, because a GDI object must not be deleted while it is selected
    // into a DC. The stock brush was not created here and is not deleted.
    ~SelectPenBrush() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        if (ownBrush_) DeleteObject(brush_);
    }
    SelectPenBrush(const SelectPenBrush&) = delete;
    SelectPenBrush& operator=(const SelectPenBrush&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    bool ownBrush_;
    HGDIOBJ oldPen_, oldBrush_;
};

// Two colours round a rectangle: topLeft along the top and left edges,
// bottomRight along the bottom and right ones (which own the corners they
// share), one pixel wide.
void frame2(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    // In a 1 x 1 rectangle both topLeft lines are empty, and just the bottomRight pixel appears.
    hLine(dc, r.left, r.right - 1, r.top, topLeft);
    vLine(dc, r.left, r.top, r.bottom - 1, topLeft);
    hLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
    vLine(dc, r.right - 1, r.top, r.bottom - 1, bottomRight);
}

void shrink(RECT& r, int by) {
    r.left += by;
    r.top += by;
    r.right -= by;
    r.bottom -= by;
    // A rectangle too small for its edge becomes empty instead of inverted: left 0 and right 3
    // shrunk by 2 give 2 and 1, and right is then set to 2.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
}

}  // namespace

void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
    // Zero lengths from hLine, vLine and frame2 end here, so those need no checks of their own.
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void hLine(HDC dc, int x0, int x1, int y, COLORREF colour) { fillSolid(dc, RECT{x0, y, x1, y + 1}, colour); }

void vLine(HDC dc, int x, int y0, int y1, COLORREF colour) { fillSolid(dc, RECT{x, y0, x + 1, y1}, colour); }

// Works from the outside in: outline, shrink, next outline. On return r has lost two pixels a
// side, or one for the thin edges; the inside is not painted.
void drawEdge(HDC dc, RECT& r, Edge edge) {
    switch (edge) {
    case Edge::Raised:
        frame2(dc, r, sys(COLOR_3DHILIGHT), sys(COLOR_3DDKSHADOW));
        shrink(r, 1);
        frame2(dc, r, sys(COLOR_3DLIGHT), sys(COLOR_3DSHADOW));
        shrink(r, 1);
        break;
    case Edge::Sunken:
        frame2(dc, r, sys(COLOR_3DSHADOW), sys(COLOR_3DHILIGHT));
        shrink(r, 1);
        frame2(dc, r, sys(COLOR_3DDKSHADOW), sys(COLOR_3DLIGHT));
        shrink(r, 1);
        break;
    case Edge::Pushed:
        frame2(dc, r, sys(COLOR_3DDKSHADOW), sys(COLOR_3DDKSHADOW));
        shrink(r, 1);
        frame2(dc, r, sys(COLOR_3DSHADOW), sys(COLOR_3DSHADOW));
        shrink(r, 1);
        break;
    case Edge::Etched: {
        // Grey outline, white outline one pixel in and down; the white one
        // shows on the right and bottom, the grey one on the left and top.
        RECT grey{r.left, r.top, r.right - 1, r.bottom - 1};
        RECT white{r.left + 1, r.top + 1, r.right, r.bottom};
        // White goes first so that grey wins where the outlines cross, as at (8, 1) in a 10 x 10
        // rectangle at the origin.
        frame2(dc, white, sys(COLOR_3DHILIGHT), sys(COLOR_3DHILIGHT));
        frame2(dc, grey, sys(COLOR_3DSHADOW), sys(COLOR_3DSHADOW));
        shrink(r, 2);
        break;
    }
    case Edge::ThinRaised:
        frame2(dc, r, sys(COLOR_3DHILIGHT), sys(COLOR_3DSHADOW));
        shrink(r, 1);
        break;
    case Edge::ThinSunken:
        frame2(dc, r, sys(COLOR_3DSHADOW), sys(COLOR_3DHILIGHT));
        shrink(r, 1);
        break;
    }
}

// A raised default button leaves its caption area three pixels in, a plain one two. When pushed,
// both show the same two lines and differ in nothing.
void drawPushButtonFrame(HDC dc, RECT& r, bool pushed, bool isDefault) {
    if (isDefault) {
        frame2(dc, r, sys(COLOR_3DDKSHADOW), sys(COLOR_3DDKSHADOW));
        shrink(r, 1);
    }
    if (pushed) {
        // The default outline already serves as the outer dark line of Edge::Pushed, so just the
        // inner line is added.
        if (isDefault) {
            frame2(dc, r, sys(COLOR_3DSHADOW), sys(COLOR_3DSHADOW));
            shrink(r, 1);
        } else {
            drawEdge(dc, r, Edge::Pushed);
        }
    } else {
        drawEdge(dc, r, Edge::Raised);
    }
    fillSolid(dc, r, sys(COLOR_BTNFACE));
    // Moved after the face is filled; earlier, the face would miss a column and a row.
    if (pushed) {
        r.left += 1;
        r.top += 1;
    }
}

// The sunken edge leaves a 9 x 9 field, so the 7 x 7 mark at offset 3 has one clear pixel around
// it. State 2 draws the same mark as state 1, in the shadow colour.
void drawCheckGlyph(HDC dc, int x, int y, int state, bool pushed, bool disabled) {
    RECT r{x, y, x + kCheckGlyphSize, y + kCheckGlyphSize};
    drawEdge(dc, r, Edge::Sunken);
    const bool greyField = pushed || disabled;
    fillSolid(dc, r, greyField ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW));
    if (state == 2 && !greyField) {
        // Indeterminate: the field dithered half grey.
        for (int j = r.top; j < r.bottom; ++j)
            for (int i = r.left; i < r.right; ++i)
                if (((i + j) & 1) != 0) SetPixelV(dc, i, j, sys(COLOR_BTNFACE));
    }
    if (state == 0) return;
    static const char* const mark[] = {
        "......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x....",
    };
    const COLORREF ink = (disabled || state == 2) ? sys(COLOR_3DSHADOW) : sys(COLOR_WINDOWTEXT);
    const GlyphInk inks[] = {{'x', ink}};
    plotGlyph(dc, x + 3, y + 3, mark, inks);
}

void drawRadioGlyph(HDC dc, int x, int y, bool checked, bool pushed, bool disabled) {
    static const char* const ring[] = {
        "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwwwwwwio", "oiwwwwwwwwio",
        "oiwwwwwwwwio", "oiwwwwwwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
    };
    const COLORREF field = (pushed || disabled) ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW);
    // The loops index ring by kRadioGlyphSize, so the table and the constant must change together.
    for (int j = 0; j < kRadioGlyphSize; ++j)
        for (int i = 0; i < kRadioGlyphSize; ++i) {
            const char c = ring[j][i];
            if (c == '.') continue;
            // The top-left half is in shadow, the bottom-right half in light.
            const bool upper = i + j < kRadioGlyphSize - 1;
            COLORREF colour = field;
            // 'o' is the outer ring, 'i' the inner one, and 'w' keeps the field colour. In row 4,
            // column 0 has i + j = 4 and is shadow; column 11 has 15 and is light.
            if (c == 'o') colour = upper ? sys(COLOR_3DSHADOW) : sys(COLOR_3DHILIGHT);
            else if (c == 'i') colour = upper ? sys(COLOR_3DDKSHADOW) : sys(COLOR_3DLIGHT);
            SetPixelV(dc, x + i, y + j, colour);
        }
    if (!checked) return;
    static const char* const dot[] = {".xx.", "xxxx", "xxxx", ".xx."};
    const GlyphInk inks[] = {{'x', disabled ? sys(COLOR_3DSHADOW) : sys(COLOR_WINDOWTEXT)}};
    plotGlyph(dc, x + 4, y + 4, dot, inks);
}

void drawArrow(HDC dc, const RECT& r, Arrow arrow, bool disabled) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int size = std::min(w, h);
    if (size < 4) return;
    // The triangle's base (odd) and height: 7 x 4 in a 16-pixel button.
    int base = std::max(3, (size * 7 + 8) / 16);
    if ((base & 1) == 0) --base;
    const int depth = (base + 1) / 2;
    auto draw = [&](int ox, int oy, COLORREF colour) {
        const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
        // Sideways arrows swap base and depth. A down arrow in a 16 x 16 square at the origin gets
        // cx = 4 and cy = 6.
        const int cx = r.left + (w - (vertical ? base : depth)) / 2 + ox;
        const int cy = r.top + (h - (vertical ? depth : base)) / 2 + oy;
        // k runs from the base to the tip: base 7 gives lengths 7, 5, 3 and 1. Up and Left have
        // their base at the far side, hence depth - 1 - k.
        for (int k = 0; k < depth; ++k) {
            const int len = base - 2 * k;
            switch (arrow) {
            case Arrow::Up: hLine(dc, cx + k, cx + k + len, cy + depth - 1 - k, colour); break;
            case Arrow::Down: hLine(dc, cx + k, cx + k + len, cy + k, colour); break;
            case Arrow::Left: vLine(dc, cx + depth - 1 - k, cy + k, cy + k + len, colour); break;
            case Arrow::Right: vLine(dc, cx + k, cy + k, cy + k + len, colour); break;
            }
        }
    };
    if (disabled) {
        // The light copy goes first; the grey one then covers it except for a rim at the lower
        // right.
        draw(1, 1, sys(COLOR_3DHILIGHT));
        draw(0, 0, sys(COLOR_3DSHADOW));
    } else {
        draw(0, 0, sys(COLOR_BTNTEXT));
    }
}

void drawArrowButton(HDC dc, const RECT& r, Arrow arrow, bool pushed, bool disabled) {
    RECT inner = r;
    if (pushed) {
        frame2(dc, inner, sys(COLOR_3DSHADOW), sys(COLOR_3DSHADOW));
        shrink(inner, 1);
    } else {
        // Light grey outside and white inside, so that the button stands
        // apart from a white field beside it.
        frame2(dc, inner, sys(COLOR_3DLIGHT), sys(COLOR_3DDKSHADOW));
        shrink(inner, 1);
        frame2(dc, inner, sys(COLOR_3DHILIGHT), sys(COLOR_3DSHADOW));
        shrink(inner, 1);
    }
    fillSolid(dc, inner, sys(COLOR_BTNFACE));
    // Sized from the whole button, not from inner, so the arrow keeps its size when the edge width
    // changes. Moving all four sides shifts it by exactly one pixel.
    RECT glyph = r;
    if (pushed) {
        glyph.left += 1;
        glyph.top += 1;
        glyph.right += 1;
        glyph.bottom += 1;
    }
    drawArrow(dc, glyph, arrow, disabled);
}

void drawMessageIcon(HDC dc, int x, int y, unsigned kind) {
    // Bits outside the mask are ignored, and an unlisted kind draws nothing.
    switch (kind & 0xF0) {
    case 0x10: {  // stop: a red disc with a white cross
        {
            SelectPenBrush pb(dc, RGB(128, 0, 0), 1, RGB(255, 0, 0));
            Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
        }
        SelectPenBrush pb(dc, RGB(255, 255, 255), 3, 0, true);
        MoveToEx(dc, x + 10, y + 10, nullptr);
        LineTo(dc, x + 21, y + 21);
        MoveToEx(dc, x + 21, y + 10, nullptr);
        LineTo(dc, x + 10, y + 21);
        break;
    }
    case 0x20:    // question: a white balloon with a blue question mark
    case 0x40: {  // information: the same balloon with a blue "i"
        {
            SelectPenBrush pb(dc, RGB(0, 0, 0), 1, RGB(255, 255, 255));
            Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
        }
        if ((kind & 0xF0) == 0x40) {
            fillSolid(dc, RECT{x + 14, y + 7, x + 18, y + 11}, RGB(0, 0, 255));
            fillSolid(dc, RECT{x + 14, y + 13, x + 18, y + 24}, RGB(0, 0, 255));
            fillSolid(dc, RECT{x + 12, y + 13, x + 14, y + 15}, RGB(0, 0, 255));
            fillSolid(dc, RECT{x + 12, y + 22, x + 20, y + 24}, RGB(0, 0, 255));
        } else {
            HFONT f = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                                  VARIABLE_PITCH | FF_SWISS, "Arial");
            HGDIOBJ old = SelectObject(dc, f);
            // Keeps the text from painting a background box over the balloon.
            const int oldMode = SetBkMode(dc, TRANSPARENT);
            const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 255));
            RECT t{x, y + 1, x + 32, y + 32};
            DrawTextA(dc, "?", 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SetTextColor(dc, oldColour);
            SetBkMode(dc, oldMode);
            SelectObject(dc, old);
            DeleteObject(f);
        }
        break;
    }
    case 0x30: {  // exclamation: a yellow triangle with a black "!"
        {
            SelectPenBrush pb(dc, RGB(0, 0, 0), 1, RGB(255, 255, 0));
            // Each corner is given as two neighbouring points, which blunts it slightly.
            const POINT tri[] = {{x + 15, y + 1}, {x + 16, y + 1}, {x + 31, y + 29}, {x + 30, y + 30},
                                 {x + 1, y + 30},  {x + 0, y + 29}};
            Polygon(dc, tri, 6);
        }
        fillSolid(dc, RECT{x + 14, y + 9, x + 18, y + 21}, RGB(0, 0, 0));
        fillSolid(dc, RECT{x + 14, y + 23, x + 18, y + 27}, RGB(0, 0, 0));
        break;
    }
    default: break;
    }
}

void drawGrayText(HDC dc, const char* text, int length, const RECT& r, unsigned format) {
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, sys(COLOR_3DHILIGHT));
    // The light pass must come first so that the grey text lies on top. Both passes use copies,
    // since DrawTextA may write to its rectangle, for instance under DT_CALCRECT.
    RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    DrawTextA(dc, text, length, &shifted, format);
    SetTextColor(dc, sys(COLOR_GRAYTEXT));
    RECT plain = r;
    DrawTextA(dc, text, length, &plain, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

}  // namespace platform::ctl
