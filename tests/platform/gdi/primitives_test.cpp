// Primitives against hand-computed pixel sets on small canvases.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "canvas.h"

namespace {

// The box is half-open like a RECT: column r and row b stay out, so rect(1, 1, 4, 3) holds 3 x 2 =
// 6 pixels. A box with r <= l or b <= t gives an empty set.
PixelSet rect(int l, int t, int r, int b) {
    PixelSet s;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) s.insert({x, y});
    return s;
}

// Works on its own copy of a, and erasing a point that a lacks does nothing, so b may reach past
// a: rect(0, 0, 6, 6) less rect(2, 2, 8, 8) loses 16 of its 36 pixels and keeps 20.
PixelSet minus(PixelSet a, const PixelSet& b) {
    for (auto& p : b) a.erase(p);
    return a;
}

// The expected set is the whole picture: an extra pixel fails a case just as a missing one does.
// White drawn on the white canvas does not count as painted, which is why the rectangle drawn with
// the white brush expects its outline alone.
struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    PixelSet expected;
};

}  // namespace

TEST(Primitives, PixelSetsOfSmallShapes) {
    const std::vector<Case> cases = {
        {"horizontal line leaves out its end",
         [](HDC dc) { MoveToEx(dc, 1, 2, nullptr), LineTo(dc, 5, 2); },
         {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"line drawn right to left",
         [](HDC dc) { MoveToEx(dc, 5, 2, nullptr), LineTo(dc, 1, 2); },
         {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {"vertical line", [](HDC dc) { MoveToEx(dc, 3, 0, nullptr), LineTo(dc, 3, 3); }, {{3, 0}, {3, 1}, {3, 2}}},
        {"diagonal", [](HDC dc) { MoveToEx(dc, 0, 0, nullptr), LineTo(dc, 3, 3); }, {{0, 0}, {1, 1}, {2, 2}}},
        {"slope one half rounds at the midpoint",
         [](HDC dc) { MoveToEx(dc, 0, 0, nullptr), LineTo(dc, 4, 2); },
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {"zero-length line draws nothing", [](HDC dc) { MoveToEx(dc, 3, 3, nullptr), LineTo(dc, 3, 3); }, {}},
        {"polyline joins without gaps",
         [](HDC dc) {
             // Each segment leaves out its end, and the next one starts there: the corner (3, 0)
             // comes from the second segment, while the last point (3, 3) stays unpainted.
             POINT p[3] = {{0, 0}, {3, 0}, {3, 3}};
             Polyline(dc, p, 3);
         },
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}},
        {"rectangle outline with the white brush",
         [](HDC dc) { Rectangle(dc, 1, 1, 5, 4); },
         minus(rect(1, 1, 5, 4), rect(2, 2, 4, 3))},
        {"filled rectangle with the null pen is one pixel smaller",
         [](HDC dc) {
             // With no outline the last column and row of the box, x = 4 and y = 3, stay
             // unpainted, so the fill covers 3 x 2 pixels where the outlined shape covers 4 x 3.
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Rectangle(dc, 1, 1, 5, 4);
         },
         rect(1, 1, 4, 3)},
        {"FillRect covers right and bottom exclusive",
         [](HDC dc) {
             RECT r{2, 1, 6, 3};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         rect(2, 1, 6, 3)},
        {"FrameRect", [](HDC dc) {
             // The border is one pixel thick and lies inside the box: of 4 x 3 = 12 pixels only
             // (1, 1) and (2, 1) stay open.
             RECT r{0, 0, 4, 3};
             FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         minus(rect(0, 0, 4, 3), rect(1, 1, 3, 2))},
        {"polygon fill: pixel centres inside, right and bottom edges out",
         [](HDC dc) {
             // The null pen leaves the fill alone to be measured; an outline would also paint
             // column 5 and row 4 and hide where the fill stops.
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             POINT p[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
             Polygon(dc, p, 4);
         },
         rect(1, 1, 5, 4)},
        {"polygon outline closes back to the start",
         [](HDC dc) {
             // With the null brush only the outline paints. The vertices sit on pixels, so corners
             // at x = 4 and y = 3 span the same box as rect(1, 1, 5, 4).
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             POINT p[4] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
             Polygon(dc, p, 4);
         },
         minus(rect(1, 1, 5, 4), rect(2, 2, 4, 3))},
        {"ellipse in a 1 x 1 box is one pixel",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, 3, 3, 4, 4);
         },
         {{3, 3}}},
        {"circle of 4 x 4", [](HDC dc) {
             // The brush matches the default black pen, so outline and inside make one solid
             // shape: 16 pixels less the four corners.
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, 0, 0, 4, 4);
         },
         minus(rect(0, 0, 4, 4), {{0, 0}, {3, 0}, {0, 3}, {3, 3}})},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 7, 6, 0); }, {{7, 6}}},
        {"PatBlt with the black brush", [](HDC dc) {
             // PatBlt takes a width and a height, not a right and bottom edge: 6 + 2 = 8 and 4 + 3
             // = 7 bound the expected box.
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             PatBlt(dc, 6, 4, 2, 3, PATCOPY);
         },
         rect(6, 4, 8, 7)},
    };
    for (const Case& k : cases) {
        // A new canvas for each case keeps pens, brushes and the current position selected by one
        // case out of the next.
        Canvas c(10, 8);
        k.draw(c.dc);
        EXPECT_EQ(c.painted(), k.expected) << k.name;
    }
}

TEST(Primitives, ClippingKeepsExactlyTheLinePixelsInside) {
    // A steep line clipped by a rectangle gives the unclipped line's pixels
    // inside the rectangle, no more and no fewer.
    Canvas full(40, 40), clipped(40, 40);
    MoveToEx(full.dc, 2, 37, nullptr);
    LineTo(full.dc, 31, 3);
    // Both lines get the same end points, so the clipped one has to keep the rounding of the full
    // line. One started afresh at the clip edge could step to the next column at other rows.
    IntersectClipRect(clipped.dc, 8, 9, 25, 30);
    MoveToEx(clipped.dc, 2, 37, nullptr);
    LineTo(clipped.dc, 31, 3);
    PixelSet expect;
    for (auto p : full.painted())
        if (p.first >= 8 && p.first < 25 && p.second >= 9 && p.second < 30) expect.insert(p);
    // Guards the comparison below: if no line pixel fell inside the box, two empty sets would
    // pass.
    EXPECT_FALSE(expect.empty());
    EXPECT_EQ(clipped.painted(), expect);
}

TEST(Primitives, ClipRegionsAndExclusions) {
    Canvas c(12, 12);
    HRGN a = CreateRectRgn(0, 0, 6, 6);
    HRGN b = CreateRectRgn(4, 4, 10, 10);
    // CombineRgn writes into an existing region, so u has to be created first; its empty box is
    // replaced by the result.
    HRGN u = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(u, a, b, RGN_OR), COMPLEXREGION);
    // The DC takes a copy of the region, so the exclusion that follows changes the clip of the DC
    // and leaves u as it was.
    SelectClipRgn(c.dc, u);
    ExcludeClipRect(c.dc, 2, 2, 8, 8);
    RECT all{0, 0, 12, 12};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The overlap of the two boxes, (4, 4) to (6, 6), lies within the hole, so the two remainders
    // share no pixel: 20 from each box, 40 in all.
    PixelSet expect = minus(rect(0, 0, 6, 6), rect(2, 2, 8, 8));
    for (auto p : minus(rect(4, 4, 10, 10), rect(2, 2, 8, 8))) expect.insert(p);
    EXPECT_EQ(c.painted(), expect);
    RECT box;
    // The clip box is the bounding box of the region, hole or not, so it runs from the left of the
    // first box to the right of the second.
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    // A null region removes the clip altogether, which leaves the whole bitmap, a single
    // rectangle.
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(u);
}

TEST(Primitives, MappingModesScaleAndMove) {
    Canvas c(40, 40);
    // The mode has to come before the extents, which MM_TEXT ignores. The scales are 20 / 10 = 2
    // across and 40 / 10 = 4 down, with 5 added to x: the box 1..3 by 1..2 lands on 7..11 by 4..8.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 20, 40, nullptr);
    SetViewportOrgEx(c.dc, 5, 0, nullptr);
    RECT r{1, 1, 3, 2};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.painted(), rect(7, 4, 11, 8));

    // Isotropic keeps units square: the smaller scale wins.
    SetMapMode(c.dc, MM_ISOTROPIC);
    // The window extent goes first, because the viewport extent is trimmed against it: scales of 2
    // and 4 both become 2, which cuts the viewport height from 40 to 20.
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 20, 40, nullptr);
    SIZE v;
    GetViewportExtEx(c.dc, &v);
    EXPECT_EQ(v.cx, 20);
    EXPECT_EQ(v.cy, 20);
    // The viewport origin of (5, 0) outlives the change of mode: x = 3 * 2 + 5 = 11 and y = 4 * 2
    // = 8, and the way back undoes both steps.
    POINT p{3, 4};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 8);
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);

    // MM_TEXT puts the scale back to one to one but keeps the origins, so the viewport origin is
    // reset by hand. A window origin of -10 then moves logical 0 to device 0 - (-10) = 10.
    SetMapMode(c.dc, MM_TEXT);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    SetWindowOrgEx(c.dc, -10, -10, nullptr);
    c.clear(0xFFFFFF);
    SetPixel(c.dc, 0, 0, 0);
    EXPECT_EQ(c.painted(), PixelSet({{10, 10}}));
}

TEST(Primitives, XorTwiceRestoresEveryPixel) {
    std::mt19937 rng(7);
    Canvas c(64, 48);
    // The mask keeps the top byte of each pixel zero, and the fixed seed gives the same picture on
    // every run.
    for (auto& p : c.surface().pixels) p = rng() & 0xFFFFFF;
    const std::vector<std::uint32_t> before = c.surface().pixels;
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(200, 30, 90));
    HPEN dash = CreatePen(PS_DASHDOT, 1, RGB(10, 220, 90));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(50, 60, 70));
    // Mixing twice with the same pen value cancels: 0x3C ^ 0xFF = 0xC3, and 0xC3 ^ 0xFF = 0x3C.
    // Shapes may overlap within the scene, since the second pass hits each pixel as often as the
    // first.
    SetROP2(c.dc, R2_XORPEN);
    SetBkMode(c.dc, TRANSPARENT);
    // The scene selects its pens and brushes and sets the current position itself, so the second
    // pass does not depend on what the first left selected.
    auto scene = [&] {
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        MoveToEx(c.dc, -5, 3, nullptr);
        LineTo(c.dc, 70, 40);
        LineTo(c.dc, 10, 47);
        Rectangle(c.dc, 3, 3, 30, 20);
        SelectObject(c.dc, wide);
        POINT poly[5] = {{5, 40}, {30, 5}, {60, 40}, {2, 15}, {62, 15}};
        Polyline(c.dc, poly, 5);
        SelectObject(c.dc, dash);
        SelectObject(c.dc, hatch);
        Polygon(c.dc, poly, 5);
        Ellipse(c.dc, 20, 10, 50, 45);
        Pie(c.dc, 0, 0, 40, 40, 40, 20, 20, 0);
        SelectObject(c.dc, wide);
        Arc(c.dc, 10, 5, 60, 30, 0, 0, 60, 30);
        RoundRect(c.dc, 30, 20, 63, 47, 10, 8);
    };
    scene();
    // Without this check a scene that drew nothing would pass the comparison that follows.
    EXPECT_NE(c.surface().pixels, before);
    scene();
    EXPECT_EQ(c.surface().pixels, before);
    // Block inversions undo themselves too.
    PatBlt(c.dc, 3, 4, 20, 30, PATINVERT);
    // Same box and same brush as the call before: the hatch brush is still selected from the
    // scene, and PATINVERT mixes it in by exclusive or.
    PatBlt(c.dc, 3, 4, 20, 30, PATINVERT);
    RECT r{10, 10, 40, 30};
    InvertRect(c.dc, &r);
    DrawFocusRect(c.dc, &r);
    DrawFocusRect(c.dc, &r);
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.surface().pixels, before);
    // An object still selected into a DC must not be deleted, so stock objects take the places of
    // the pen and the brush first.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(wide);
    DeleteObject(dash);
    DeleteObject(hatch);
}

TEST(Primitives, AllSixteenMixModes) {
    // The two values hold all four pairings of a pen bit and a surface bit, so each mode has its
    // full truth table tested; the top bytes A5 and 3C alone already cover them.
    const std::uint32_t P = 0x00A5C30F, D = 0x003C5AF0;
    // Worked example: R2_XORPEN is 7, so the table is 6, binary 0110. Its set bits are 1 (p = 0, d
    // = 1) and 2 (p = 1, d = 0), which is exclusive or.
    auto expect = [&](int rop) {
        // Bit 2P + D of (rop - 1) gives each result bit.
        std::uint32_t out = 0;
        for (int bit = 0; bit < 24; ++bit) {
            const int p = (P >> bit) & 1, d = (D >> bit) & 1;
            if (((rop - 1) >> (2 * p + d)) & 1) out |= 1u << bit;
        }
        return out;
    };
    // The mode constants run without gaps from R2_BLACK = 1 to R2_WHITE = 16, so the loop meets
    // each of them once.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        Canvas c(4, 1, D);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xA5, 0xC3, 0x0F));  // colour words hold red low
        SelectObject(c.dc, pen);
        SetROP2(c.dc, rop);
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 4, 0);
        EXPECT_EQ(c.at(1, 0), expect(rop)) << "mix mode " << rop;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(Primitives, StarFillRules) {
    // A five-pointed star drawn as one self-intersecting outline: the
    // centre pentagon is crossed twice, so alternate leaves it empty and
    // winding fills it.
    const POINT star[5] = {{20, 2}, {32, 38}, {1, 15}, {39, 15}, {8, 38}};
    Canvas alt(40, 40), wind(40, 40);
    for (Canvas* c : {&alt, &wind}) {
        SelectObject(c->dc, GetStockObject(NULL_PEN));
        SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c->dc, c == &alt ? ALTERNATE : WINDING);
        Polygon(c->dc, star, 5);
    }
    EXPECT_EQ(alt.at(20, 22), 0xFFFFFFu);  // centre
    EXPECT_EQ(wind.at(20, 22), 0u);
    EXPECT_EQ(alt.at(20, 6), 0u);  // a point
    EXPECT_EQ(wind.at(20, 6), 0u);
    // Winding covers everything alternate does, plus the centre.
    for (auto p : alt.painted()) EXPECT_EQ(wind.at(p.first, p.second), 0u);
    // The margin asks for a whole filled centre, not a few stray pixels along the edges.
    EXPECT_GT(wind.painted().size(), alt.painted().size() + 50);
}

TEST(Primitives, DashedStylesAndTheirGaps) {
    // Even entries of runs are drawn and odd ones are gaps. The entries add up to 24, 6, 24 and
    // 24, all divisors of 48, so the line below holds whole repeats of each pattern.
    struct Style {
        int style;
        std::vector<int> runs;  // on, off, on, off... in pixels
    };
    const std::vector<Style> styles = {
        {PS_DASH, {18, 6}}, {PS_DOT, {3, 3}}, {PS_DASHDOT, {9, 6, 3, 6}}, {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}};
    for (const Style& s : styles) {
        for (int mode : {TRANSPARENT, OPAQUE}) {
            // Green differs from the black pen and from the red background colour, so a gap left
            // alone can be told from a gap painted.
            Canvas c(60, 3, 0x00FF00);
            HPEN pen = CreatePen(s.style, 1, 0);
            SelectObject(c.dc, pen);
            SetBkMode(c.dc, mode);
            SetBkColor(c.dc, RGB(255, 0, 0));
            MoveToEx(c.dc, 0, 1, nullptr);
            LineTo(c.dc, 48, 1);
            int x = 0;
            // x runs on across repeats, and each of the three loops stops at 48, so every pixel of
            // the line is checked once against its place in the pattern.
            for (int rep = 0; x < 48; ++rep) {
                for (std::size_t k = 0; k < s.runs.size() && x < 48; ++k) {
                    for (int i = 0; i < s.runs[k] && x < 48; ++i, ++x) {
                        const std::uint32_t want = k % 2 == 0 ? 0u : (mode == OPAQUE ? 0xFF0000u : 0x00FF00u);
                        ASSERT_EQ(c.at(x, 1), want) << "style " << s.style << " mode " << mode << " x " << x;
                    }
                }
            }
            // The end point stays out for dashed pens too, even in opaque mode.
            EXPECT_EQ(c.at(48, 1), 0x00FF00u);
            SelectObject(c.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
        }
    }
}

TEST(Primitives, HatchAndPatternFills) {
    // The predicate tells whether the hatch colour covers a pixel, with a cell of 8 x 8 counted
    // from the canvas corner. HS_FDIAGONAL at (3, 11), for example, compares 3 with 11 % 8 = 3 and
    // is on.
    struct HatchCase {
        int hatch;
        std::function<bool(int, int)> on;
    };
    const std::vector<HatchCase> hatches = {
        {HS_HORIZONTAL, [](int, int y) { return y % 8 == 0; }},
        {HS_VERTICAL, [](int x, int) { return x % 8 == 0; }},
        {HS_FDIAGONAL, [](int x, int y) { return x % 8 == y % 8; }},
        {HS_BDIAGONAL, [](int x, int y) { return x % 8 == 7 - y % 8; }},
        {HS_CROSS, [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
        {HS_DIAGCROSS, [](int x, int y) { return x % 8 == y % 8 || x % 8 == 7 - y % 8; }},
    };
    for (const HatchCase& h : hatches) {
        Canvas c(24, 24);
        HBRUSH b = CreateHatchBrush(h.hatch, RGB(0, 0, 255));
        SetBkColor(c.dc, RGB(255, 255, 0));
        RECT r{0, 0, 24, 24};
        FillRect(c.dc, &r, b);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(c.at(x, y), h.on(x, y) ? 0x0000FFu : 0xFFFF00u) << "hatch " << h.hatch << " at " << x << "," << y;
        // Transparent background leaves the gaps alone.
        c.clear(0x123456);
        SetBkMode(c.dc, TRANSPARENT);
        FillRect(c.dc, &r, b);
        // The pixel (1, 1) lies on the line for HS_FDIAGONAL and HS_DIAGCROSS and in a gap for the
        // other four, so both outcomes are met.
        EXPECT_EQ(c.at(1, 1), h.on(1, 1) ? 0x0000FFu : 0x123456u);
        DeleteObject(b);
    }

    // A pattern brush tiles its bitmap from the brush origin.
    HBITMAP tile = CreateBitmap(3, 2, 1, 32, nullptr);
    platform::Surface& t = *platform::gdiBitmapSurface(tile);
    // Six different greys, 0x101010 to 0x606060, so a tile that is shifted or turned cannot match
    // by chance. They are written before the brush is made from the bitmap.
    for (int i = 0; i < 6; ++i) t.pixels[static_cast<std::size_t>(i)] = 0x101010u * static_cast<unsigned>(i + 1);
    HBRUSH pb = CreatePatternBrush(tile);
    Canvas c(9, 6);
    SetBrushOrgEx(c.dc, 1, 0, nullptr);
    RECT r{0, 0, 9, 6};
    FillRect(c.dc, &r, pb);
    // The brush origin of 1 shifts the tile right by one column. Adding 3 before the second
    // remainder keeps the index from going negative: x = 0 gives -1, then 2, the last column of
    // the tile.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(c.at(x, y), t.at(((x - 1) % 3 + 3) % 3, y % 2));

    // Of a larger bitmap the top-left 8 x 8 make the pattern.
    HBITMAP big = CreateBitmap(10, 10, 1, 32, nullptr);
    platform::Surface& bs = *platform::gdiBitmapSurface(big);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bs.at(x, y) = 0xFFFFFF;  // the rest stays black
    HBRUSH bigBrush = CreatePatternBrush(big);
    Canvas tiled(20, 20);
    RECT all{0, 0, 20, 20};
    FillRect(tiled.dc, &all, bigBrush);
    // All white means that columns and rows 8 and 9 of the bitmap, which are black, never reached
    // the canvas.
    EXPECT_EQ(tiled.painted().size(), 0u);
    DeleteObject(bigBrush);
    DeleteObject(big);

    // A monochrome pattern draws black in the text colour, white in the background colour.
    const BYTE bits[2] = {0xA0, 0};  // 1 0 1 / 0 0 0, rows word-aligned
    // Each row takes two bytes with the leftmost pixel in the highest bit: 0xA0 begins 1 0 1, and
    // 0x40 begins 0 1 0.
    const BYTE mono[4] = {bits[0], 0, 0x40, 0};
    HBITMAP m = CreateBitmap(3, 2, 1, 1, mono);
    HBRUSH mb = CreatePatternBrush(m);
    // The origin was moved for the coloured tile above; back at (0, 0), canvas pixels and tile
    // pixels line up for the checks below.
    SetBrushOrgEx(c.dc, 0, 0, nullptr);
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkColor(c.dc, RGB(0, 0, 255));
    FillRect(c.dc, &r, mb);
    EXPECT_EQ(c.at(0, 0), 0x0000FFu);
    EXPECT_EQ(c.at(1, 0), 0xFF0000u);
    EXPECT_EQ(c.at(1, 1), 0x0000FFu);
    EXPECT_EQ(c.at(0, 1), 0xFF0000u);
    DeleteObject(pb);
    DeleteObject(mb);
    DeleteObject(tile);
    DeleteObject(m);
}

TEST(Primitives, WidePensAndInsideFrame) {
    Canvas c(30, 30);
    HPEN p3 = CreatePen(PS_SOLID, 3, 0);
    SelectObject(c.dc, p3);
    // A width of 3 centred on y = 10 covers rows 9 to 11. The columns checked stay within the end
    // points, because the round caps of a wide pen change the shape there.
    MoveToEx(c.dc, 5, 10, nullptr);
    LineTo(c.dc, 20, 10);
    // Three rows thick along the middle of the line.
    for (int x = 6; x < 20; ++x) {
        EXPECT_EQ(c.at(x, 9), 0u);
        EXPECT_EQ(c.at(x, 10), 0u);
        EXPECT_EQ(c.at(x, 11), 0u);
        EXPECT_EQ(c.at(x, 8), 0xFFFFFFu);
        EXPECT_EQ(c.at(x, 12), 0xFFFFFFu);
    }
    c.clear(0xFFFFFF);
    // An inside-frame pen keeps its full width within the box: 2 + 3 = 5 and 12 - 3 = 9 bound the
    // open middle. A solid pen of this width would be centred on the edge and spill outside.
    HPEN inside = CreatePen(PS_INSIDEFRAME, 3, 0);
    SelectObject(c.dc, inside);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 2, 2, 12, 12);
    EXPECT_EQ(c.painted(), minus(rect(2, 2, 12, 12), rect(5, 5, 9, 9)));
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p3);
    DeleteObject(inside);
}

TEST(Primitives, ArcsPiesAndChords) {
    // A quarter arc from the right-hand point up to the top point lies in
    // the upper right quarter of its box.
    Canvas c(41, 41);
    // Arcs run counterclockwise by default, from the ray through (40, 20) to the ray through (20,
    // 0); swapping the two points would give the other three quarters.
    Arc(c.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    const PixelSet arc = c.painted();
    ASSERT_FALSE(arc.empty());
    for (auto p : arc) {
        EXPECT_GE(p.first, 20);
        EXPECT_LE(p.second, 21);
    }
    // The full-circle arc is the ellipse outline.
    Canvas full(41, 41), ell(41, 41);
    // Equal start and end points mean the whole ellipse, not an empty arc.
    Arc(full.dc, 0, 0, 41, 41, 40, 20, 40, 20);
    SelectObject(ell.dc, GetStockObject(NULL_BRUSH));
    Ellipse(ell.dc, 0, 0, 41, 41);
    EXPECT_EQ(full.painted(), ell.painted());
    // A pie of a quarter is filled only in its quarter.
    Canvas pie(41, 41);
    SelectObject(pie.dc, GetStockObject(BLACK_BRUSH));
    Pie(pie.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(pie.at(30, 10), 0u);
    EXPECT_EQ(pie.at(10, 30), 0xFFFFFFu);
    EXPECT_EQ(pie.at(10, 10), 0xFFFFFFu);
    Canvas chord(41, 41);
    SelectObject(chord.dc, GetStockObject(BLACK_BRUSH));
    Chord(chord.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    // The chord joins (40, 20) and (20, 0), the line x - y = 20. At (33, 7) the difference is 26,
    // on the arc side; at (24, 16) it is 8, on the side of the centre.
    EXPECT_EQ(chord.at(33, 7), 0u);       // between chord and arc
    EXPECT_EQ(chord.at(24, 16), 0xFFFFFFu);  // the centre side of the chord
}

TEST(Primitives, TrianglePathMatchesTheGeneralFiller) {
    // Triangles take a path of their own; a repeated vertex sends the same
    // shape through the general edge lists.
    std::mt19937 rng(5);
    for (int i = 0; i < 300; ++i) {
        Canvas fast(32, 32), general(32, 32);
        POINT p[4];
        // Coordinates run from -6 to 37 on a canvas of 0 to 31, so many triangles cross its edges.
        // The cast comes before the subtraction so that the result can go below zero.
        for (int k = 0; k < 3; ++k) p[k] = {static_cast<LONG>(rng() % 44) - 6, static_cast<LONG>(rng() % 44) - 6};
        p[3] = p[2];
        for (Canvas* c : {&fast, &general}) {
            // Only the fills are compared; an outline would cover differences along the edges.
            SelectObject(c->dc, GetStockObject(NULL_PEN));
            SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
        }
        Polygon(fast.dc, p, 3);
        Polygon(general.dc, p, 4);
        ASSERT_EQ(fast.painted(), general.painted()) << i;
    }
}
