// Fonts and text: extents agree with drawn pixels, alignment, backgrounds,
// rotation, metrics and formatted drawing.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"

namespace text_test {
namespace {

// Edges are half-open: r and b lie one past the last inked pixel, so r - l is the width. The
// starting values are chosen so that the first pixel replaces all four, and r stays -1 when there
// is none.
struct Box {
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
    bool empty() const { return r < 0; }
};

// Grows the box over every pixel that differs from the background. A single pixel at (3, 4) gives
// l 3, t 4, r 4, b 5. With no ink the starting values remain, and their differences mean nothing,
// so check empty() before using a width or height.
Box inkBox(const Canvas& c, std::uint32_t background = 0xFFFFFF) {
    Box b;
    for (auto p : c.painted(background)) {
        b.l = std::min(b.l, p.first);
        b.t = std::min(b.t, p.second);
        b.r = std::max(b.r, p.first + 1);
        b.b = std::max(b.b, p.second + 1);
    }
    return b;
}

// The caller owns the font: select another one into the device context, then delete it. A negative
// height is the character height, a positive one the height of the whole cell; escapement is in
// tenths of a degree.
HFONT makeFont(int height, const char* face, int weight = FW_NORMAL, int escapement = 0) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreateFontIndirectA(&lf);
}

}  // namespace

TEST(Text, DialogFontIsThirteenPixelCells) {
    Canvas c(10, 10);
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    // A positive height asks for the cell, a negative one for the character.
    HFONT cell = makeFont(13, "MS Sans Serif");
    SelectObject(c.dc, cell);
    TEXTMETRICA tm2;
    GetTextMetricsA(c.dc, &tm2);
    EXPECT_EQ(tm2.tmHeight, 13);
    // Character height is the cell less its internal leading, so the 13 pixel cell must hold 2
    // pixels of leading to leave 11.
    EXPECT_EQ(tm2.tmHeight - tm2.tmInternalLeading, 11);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(cell);
}

TEST(Text, ExtentsContainTheDrawnPixels) {
    for (const char* face : {"MS Sans Serif", "Arial", "Courier New", "Times New Roman"}) {
        // Both signs of height are covered, so the extent must agree with the pixels whether the
        // font was asked for by character or by cell.
        for (int height : {-11, -16, 24}) {
            Canvas c(400, 60);
            HFONT f = makeFont(height, face);
            SelectObject(c.dc, f);
            SetBkMode(c.dc, TRANSPARENT);
            const char* text = "Wavy fjord, Qx|";
            SIZE sz;
            ASSERT_TRUE(GetTextExtentPoint32A(c.dc, text, static_cast<int>(std::strlen(text)), &sz));
            TextOutA(c.dc, 10, 5, text, -1);
            const Box b = inkBox(c);
            ASSERT_FALSE(b.empty());
            // Glyphs may overhang their cell by a pixel at most.
            EXPECT_GE(b.l, 10 - 1) << face << " " << height;
            EXPECT_LE(b.r, 10 + sz.cx + 1) << face << " " << height;
            EXPECT_GE(b.t, 5) << face << " " << height;
            EXPECT_LE(b.b, 5 + sz.cy) << face << " " << height;
            // The text spans most of its measured width.
            EXPECT_GT(b.r - b.l, sz.cx * 8 / 10);
            SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(f);
        }
    }
}

TEST(Text, AlignmentMovesTheReferencePoint) {
    HFONT f = makeFont(-12, "Arial");
    SIZE sz;
    TEXTMETRICA tm;
    {
        // The expected positions below are worked out from the text's size, so it is measured
        // first on a throwaway canvas. The font outlives that canvas and is deleted once, after
        // the last case.
        Canvas c(10, 10);
        SelectObject(c.dc, f);
        GetTextExtentPoint32A(c.dc, "Hello", 5, &sz);
        GetTextMetricsA(c.dc, &tm);
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    }
    struct Case {
        UINT align;
        int left, top;  // where the cell starts for reference point (100, 30)
    };
    // Each start is the reference point less the part of the cell lying before it. For an extent
    // of 25 and an ascent of 12, centred text starts at x = 100 - 12 = 88, right-aligned text at
    // 75, and baseline text has its top at 18.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 100, 30},
        {TA_CENTER | TA_TOP, 100 - sz.cx / 2, 30},
        {TA_RIGHT | TA_TOP, 100 - sz.cx, 30},
        {TA_LEFT | TA_BASELINE, 100, 30 - tm.tmAscent},
        {TA_LEFT | TA_BOTTOM, 100, 30 - tm.tmHeight},
    };
    for (const Case& k : cases) {
        Canvas c(200, 60);
        SelectObject(c.dc, f);
        SetTextAlign(c.dc, k.align);
        SetBkColor(c.dc, RGB(0, 0, 255));  // opaque: the cell shows
        // White glyphs on a white canvas do not count as ink, so the box found is that of the blue
        // cell. That is why its size can be compared exactly with the extent.
        SetTextColor(c.dc, RGB(255, 255, 255));
        TextOutA(c.dc, 100, 30, "Hello", 5);
        const Box b = inkBox(c);
        EXPECT_EQ(b.l, k.left) << k.align;
        EXPECT_EQ(b.t, k.top) << k.align;
        EXPECT_EQ(b.r - b.l, sz.cx) << k.align;
        EXPECT_EQ(b.b - b.t, sz.cy) << k.align;
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(f);
}

TEST(Text, TransparentKeepsTheBackgroundAndColourIsExact) {
    Canvas c(100, 30, 0x336699);
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(c.dc, TRANSPARENT);
    // A COLORREF keeps red in its low byte while the surface keeps it in the high one, so 250, 10,
    // 20 is looked for as 0xFA0A14. Smoothed glyph edges would bring in mixed colours and fail the
    // loop below.
    SetTextColor(c.dc, RGB(250, 10, 20));
    TextOutA(c.dc, 2, 2, "Menu", 4);
    // Only two colours: the background and exactly the text colour.
    for (auto p : c.surface().pixels) EXPECT_TRUE(p == 0x336699u || p == 0xFA0A14u);
    EXPECT_GT(c.count(0xFA0A14), 20);
}

TEST(Text, RotatedTextRunsUpwardsAndDownwards) {
    // In tenths of a degree anticlockwise: straight up, straight down, and slanting up to the
    // right. The slanted case can only be checked by its box being large both ways.
    for (int esc : {900, 2700, 450}) {
        Canvas c(120, 120);
        HFONT f = makeFont(-14, "Arial", FW_NORMAL, esc);
        SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        TextOutA(c.dc, 60, 60, "Rotated text", -1);
        const Box b = inkBox(c);
        ASSERT_FALSE(b.empty());
        if (esc == 900) {
            EXPECT_LT(b.b, 62);          // runs up from the reference point
            EXPECT_GT(b.b - b.t, 50);    // tall
            EXPECT_LT(b.r - b.l, 20);    // narrow
            EXPECT_GE(b.l, 60);          // the cell hangs right of it (top alignment)
        } else if (esc == 2700) {
            EXPECT_GT(b.t, 58);
            EXPECT_GT(b.b - b.t, 50);
            // Turned downwards, the cell hangs to the left of the reference point. The right edge
            // is exclusive, so 61 still allows ink in column 60.
            EXPECT_LE(b.r, 61);
        } else {
            EXPECT_GT(b.r - b.l, 40);
            EXPECT_GT(b.b - b.t, 40);
        }
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(Text, UnderlineStrikeOutAndBold) {
    LOGFONTA lf;
    lf.lfHeight = -14;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    HFONT plain = CreateFontIndirectA(&lf);
    lf.lfUnderline = 1;
    HFONT under = CreateFontIndirectA(&lf);
    // Cleared again so that the bold font differs from the plain one in weight alone.
    lf.lfUnderline = 0;
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&lf);
    // Counts the black pixels of one font on a fresh canvas, so the three results can be compared.
    // Dots have little ink of their own, which makes an added underline stand out clearly.
    auto ink = [](HFONT f) {
        Canvas c(200, 30);
        SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        TextOutA(c.dc, 5, 5, "....", 4);
        const int n = c.count(0);
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        return n;
    };
    const int p = ink(plain), u = ink(under), b = ink(bold);
    EXPECT_GT(u, p + 10);  // a line under the dots
    EXPECT_GT(b, p);
    DeleteObject(plain);
    DeleteObject(under);
    DeleteObject(bold);
}

TEST(Text, DrawTextFormats) {
    Canvas c(200, 100);
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm;
    GetTextMetricsA(c.dc, &tm);
    const char* para = "one two three four five six seven eight nine ten";
    RECT r{0, 0, 80, 0};
    // When measuring with word breaks, the given width of 80 is the limit for each line and the
    // height is the result. It must be a whole number of line heights: with 13 pixel lines, four
    // of them make 52.
    const int h = DrawTextA(c.dc, para, -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GT(h, tm.tmHeight * 2);
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_LE(r.right, 80);
    EXPECT_EQ(c.painted().size(), 0u);  // measuring draws nothing
    // A single line is not held to the rectangle's width, so the empty rectangle is widened to the
    // text's full extent.
    RECT one{0, 0, 0, 0};
    EXPECT_EQ(DrawTextA(c.dc, "single", -1, &one, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    SIZE sz;
    GetTextExtentPoint32A(c.dc, "single", 6, &sz);
    EXPECT_EQ(one.right, sz.cx);

    // Centred in both directions.
    RECT box{0, 0, 200, 100};
    SetBkMode(c.dc, TRANSPARENT);
    DrawTextA(c.dc, "Centre", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const Box b = inkBox(c);
    // The cell is what gets centred, and the ink need not fill it evenly, hence the tolerance.
    // Dividing by 2.0 keeps the half pixel of an odd sum.
    EXPECT_NEAR((b.l + b.r) / 2.0, 100, 3);
    EXPECT_NEAR((b.t + b.b) / 2.0, 50, 4);

    // Clipped to the rectangle unless told otherwise.
    c.clear(0xFFFFFF);
    RECT narrow{10, 10, 30, 30};
    DrawTextA(c.dc, "A very long line that overflows", -1, &narrow, DT_SINGLELINE);
    const Box nb = inkBox(c);
    EXPECT_GE(nb.l, 10);
    EXPECT_LE(nb.r, 30);

    // Prefix: "&File" underlines F and shows no ampersand; "&&" shows one.
    SIZE withPrefix, plain;
    RECT pr{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &pr, DT_SINGLELINE | DT_CALCRECT);
    GetTextExtentPoint32A(c.dc, "File", 4, &plain);
    // The ampersand must take no room, so the prefixed text is as wide as "File" alone; with
    // DT_NOPREFIX it is an ordinary character and widens the text.
    withPrefix.cx = pr.right;
    EXPECT_EQ(withPrefix.cx, plain.cx);
    RECT np{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &np, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(np.right, plain.cx);
    Canvas u1(60, 20), u2(60, 20);
    // The two canvases differ only in the ampersand, so any extra black pixels in the first come
    // from the underline.
    for (Canvas* k : {&u1, &u2}) {
        SelectObject(k->dc, GetStockObject(DEFAULT_GUI_FONT));
        RECT rr{0, 0, 60, 20};
        DrawTextA(k->dc, k == &u1 ? "&File" : "File", -1, &rr, DT_SINGLELINE);
    }
    EXPECT_GT(u1.count(0), u2.count(0));  // the underline

    // Tabs expand to stops of eight average characters.
    RECT tr{0, 0, 0, 0};
    DrawTextA(c.dc, "a\tb", -1, &tr, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    SIZE b1;
    GetTextExtentPoint32A(c.dc, "b", 1, &b1);
    // "a" ends before the first stop, so "b" starts exactly there: with an average width of 5 that
    // is x = 40, and the right edge is 40 plus the width of "b".
    EXPECT_EQ(tr.right, 8 * tm.tmAveCharWidth + b1.cx);
    // No tab stops are passed, which selects the default spacing of eight average characters. The
    // result packs the width in the low word and the height in the high word.
    const DWORD ext = GetTabbedTextExtentA(c.dc, "a\tb", 3, 0, nullptr);
    EXPECT_EQ(LOWORD(ext), 8 * tm.tmAveCharWidth + b1.cx);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
}

TEST(Text, FaceMatchingAndNames) {
    Canvas c(10, 10);
    for (const char* face : {"Arial", "MS Sans Serif", "Helv", "System", "Courier New", "No Such Face"}) {
        HFONT f = makeFont(-12, face);
        SelectObject(c.dc, f);
        char name[LF_FACESIZE];
        EXPECT_GT(GetTextFaceA(c.dc, sizeof name, name), 0);
        // The name reported is the one asked for, even for a face that does not exist, so it does
        // not tell which font was really matched.
        EXPECT_STREQ(name, face);
        TEXTMETRICA tm;
        GetTextMetricsA(c.dc, &tm);
        // -12 asks for the character height; the cell adds internal leading and so must be taller
        // than 12.
        EXPECT_GT(tm.tmHeight, 12);
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    // Courier New is fixed pitch: i and W advance alike.
    HFONT mono = makeFont(-12, "Courier New");
    SelectObject(c.dc, mono);
    SIZE i, w;
    GetTextExtentPoint32A(c.dc, "iiii", 4, &i);
    GetTextExtentPoint32A(c.dc, "WWWW", 4, &w);
    EXPECT_EQ(i.cx, w.cx);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(mono);
}

TEST(Text, OpaqueRectangleAndClipOfExtTextOut) {
    Canvas c(100, 40);
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(c.dc, RGB(0, 255, 0));
    RECT r{5, 5, 40, 25};
    // The fill covers the whole rectangle and the text is cut to it, so the ink box must equal the
    // rectangle on all four sides. Text running on past x = 40 would push the right edge out.
    ExtTextOutA(c.dc, 6, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "Clipped text runs on", 20, nullptr);
    const Box b = inkBox(c);
    EXPECT_EQ(b.l, 5);
    EXPECT_EQ(b.t, 5);
    EXPECT_EQ(b.r, 40);
    EXPECT_EQ(b.b, 25);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
}

TEST(Text, ManyFontSizesStayUsable) {
    // More sizes than the instance cache keeps: old ones are dropped and
    // made again on demand, measuring the same.
    Canvas c(10, 10);
    // Widths from the first round, indexed by h - 6: height 6 is entry 0 and height 105 entry 99.
    // The second round walks the heights in the same order and compares each with its entry.
    std::vector<LONG> first;
    for (int round = 0; round < 2; ++round)
        for (int h = 6; h < 106; ++h) {
            HFONT f = makeFont(-h, "Arial");
            SelectObject(c.dc, f);
            SIZE sz;
            GetTextExtentPoint32A(c.dc, "Size", 4, &sz);
            if (round == 0)
                first.push_back(sz.cx);
            else
                EXPECT_EQ(sz.cx, first[static_cast<std::size_t>(h - 6)]);
            SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(f);
        }
}
}  // namespace text_test
