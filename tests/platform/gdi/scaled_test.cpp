// Window surfaces of a higher resolution (scale 2: four surface pixels for
// each device pixel): what the program draws takes the same place as at
// scale 1, text is rendered at the surface's resolution, lines are as wide
// as the scale makes them, and XOR drawing still takes itself away.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/gdi/window_dc.h"
#include "support/headless.h"

namespace scaled_test {
namespace {

// A window DC over a surface of scale k (as the window manager makes for a
// screen of high resolution), its device origin at `origin` inside a w x h
// window.
struct Target {
    platform::Surface surf;
    HDC dc = nullptr;
    Target(int w, int h, int k, POINT origin = {0, 0}, std::uint32_t fill = 0xFFFFFF) : surf(w * k, h * k, fill) {
        surf.scale = k;
        dc = platform::gdiCreateWindowDC(nullptr, &surf, origin, RECT{origin.x, origin.y, w, h});
    }
    ~Target() { platform::gdiReleaseWindowDC(dc); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    void save(const std::string& name) const {
        const char* dir = std::getenv("ZUV_TEST_OUTPUT");
        if (dir && *dir) platform::writePng(surf, std::string(dir) + "/" + name);
    }
};

// Each pixel as a k x k square.
platform::Surface enlarged(const platform::Surface& s, int k) {
    platform::Surface out(s.width * k, s.height * k, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = s.at(x / k, y / k);
    return out;
}

int countOf(const platform::Surface& s, std::uint32_t rgb) {
    int n = 0;
    for (auto p : s.pixels) n += p == rgb;
    return n;
}

struct Box {
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
};

Box inkBox(const platform::Surface& s, std::uint32_t background) {
    Box b;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) != background) {
                b.l = std::min(b.l, x), b.t = std::min(b.t, y);
                b.r = std::max(b.r, x + 1), b.b = std::max(b.b, y + 1);
            }
    return b;
}

HBITMAP checkerBitmap(int n) {
    HBITMAP b = CreateBitmap(n, n, 1, 32, nullptr);
    platform::Surface& s = *platform::gdiBitmapSurface(b);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) s.at(x, y) = ((x + y) % 2) ? 0x2050A0u : static_cast<std::uint32_t>(0x10000 * x * 20 + y * 20);
    return b;
}

using Draw = std::function<void(HDC)>;

struct Case {
    const char* name;
    Draw draw;
};

void withPen(HDC dc, int style, int width, COLORREF colour, const Draw& draw) {
    HPEN pen = CreatePen(style, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    draw(dc);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void withBrush(HDC dc, HBRUSH brush, const Draw& draw) {
    HGDIOBJ old = SelectObject(dc, brush);
    draw(dc);
    SelectObject(dc, old);
    DeleteObject(brush);
}

}  // namespace

// Everything that runs along the pixel grid (lines across and down in every
// direction, boxes, frames, dashes, hatches, patterns, pixels, bitmaps,
// clips) is exactly the scale-1 picture twice as large, wherever the
// window's device origin lies; and read back into a bitmap of the device
// size it is the scale-1 picture again.
TEST(ScaledSurface, DrawingAlongThePixelGridIsTheSamePictureTwiceAsLarge) {
    const Case cases[] = {
        {"lines in four directions",
         [](HDC dc) {
             const POINT path[] = {{5, 5}, {40, 5}, {40, 30}, {8, 30}, {8, 9}, {30, 9}};
             MoveToEx(dc, path[0].x, path[0].y, nullptr);
             for (const POINT& p : path) LineTo(dc, p.x, p.y);
         }},
        {"rectangle outline and fill",
         [](HDC dc) {
             withBrush(dc, CreateSolidBrush(RGB(90, 140, 200)), [](HDC d) { Rectangle(d, 3, 4, 37, 26); });
         }},
        {"rectangle without a pen",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             Rectangle(dc, 3, 4, 37, 26);
             SelectObject(dc, GetStockObject(BLACK_PEN));
         }},
        {"dashed and dotted outlines",
         [](HDC dc) {
             SetBkMode(dc, OPAQUE);
             SetBkColor(dc, RGB(250, 220, 40));
             withPen(dc, PS_DASH, 1, RGB(200, 0, 0), [](HDC d) { Rectangle(d, 2, 2, 44, 30); });
             withPen(dc, PS_DOT, 1, RGB(0, 0, 200), [](HDC d) {
                 MoveToEx(d, 4, 33, nullptr);
                 LineTo(d, 46, 33);
                 LineTo(d, 46, 5);
             });
         }},
        {"frame, fill, inversion and focus rectangle",
         [](HDC dc) {
             RECT r{4, 4, 30, 20};
             FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_HIGHLIGHT + 1)));
             RECT f{2, 2, 40, 34};
             FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
             RECT i{10, 10, 36, 30};
             InvertRect(dc, &i);
             RECT focus{6, 24, 44, 33};
             DrawFocusRect(dc, &focus);
         }},
        {"hatch and pattern brushes",
         [](HDC dc) {
             SetBkColor(dc, RGB(255, 255, 200));
             withBrush(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0)),
                       [](HDC d) { PatBlt(d, 1, 1, 22, 30, PATCOPY); });
             HBITMAP pattern = checkerBitmap(8);
             withBrush(dc, CreatePatternBrush(pattern), [](HDC d) { PatBlt(d, 24, 3, 21, 28, PATCOPY); });
             DeleteObject(pattern);
         }},
        {"pixels",
         [](HDC dc) {
             for (int i = 0; i < 40; ++i) SetPixelV(dc, i, (i * 7) % 33, RGB(i * 6, 200 - i * 4, 90));
         }},
        {"bitmaps copied, stretched and mirrored",
         [](HDC dc) {
             HBITMAP b = checkerBitmap(10);
             HDC mem = CreateCompatibleDC(dc);
             HGDIOBJ old = SelectObject(mem, b);
             BitBlt(dc, 2, 3, 10, 10, mem, 0, 0, SRCCOPY);
             StretchBlt(dc, 14, 3, 20, 20, mem, 0, 0, 10, 10, SRCCOPY);
             StretchBlt(dc, 45, 25, -10, -10, mem, 0, 0, 10, 10, SRCCOPY);
             BitBlt(dc, 2, 20, 10, 10, mem, 0, 0, SRCINVERT);
             SelectObject(mem, old);
             DeleteDC(mem);
             DeleteObject(b);
         }},
        {"copies within the window",
         [](HDC dc) {
             withBrush(dc, CreateSolidBrush(RGB(200, 40, 40)), [](HDC d) { Rectangle(d, 2, 2, 14, 12); });
             BitBlt(dc, 8, 6, 14, 12, dc, 0, 0, SRCCOPY);
             StretchBlt(dc, 24, 2, 20, 30, dc, 0, 0, 10, 15, SRCCOPY);
         }},
        {"clip rectangles and regions",
         [](HDC dc) {
             IntersectClipRect(dc, 5, 5, 40, 30);
             ExcludeClipRect(dc, 15, 10, 25, 20);
             RECT all{0, 0, 48, 36};
             FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
             HRGN rgn = CreateRectRgn(0, 0, 20, 36);
             SelectClipRgn(dc, rgn);
             DeleteObject(rgn);
             MoveToEx(dc, 0, 33, nullptr);
             LineTo(dc, 48, 33);
             SelectClipRgn(dc, nullptr);
         }},
    };
    for (const POINT origin : {POINT{0, 0}, POINT{3, 5}}) {
        for (const Case& c : cases) {
            Target one(48, 36, 1, origin), two(48, 36, 2, origin);
            c.draw(one.dc);
            c.draw(two.dc);
            ASSERT_EQ(two.surf.width, 96);
            EXPECT_TRUE(two.surf.pixels == enlarged(one.surf, 2).pixels) << c.name << " at " << origin.x;
            // Read back at the device size: the scale-1 picture.
            Canvas back(48 - origin.x, 36 - origin.y, 0);
            BitBlt(back.dc, 0, 0, back.w, back.h, two.dc, 0, 0, SRCCOPY);
            Canvas backOne(48 - origin.x, 36 - origin.y, 0);
            BitBlt(backOne.dc, 0, 0, backOne.w, backOne.h, one.dc, 0, 0, SRCCOPY);
            EXPECT_TRUE(back.surface().pixels == backOne.surface().pixels) << c.name << " read back";
            EXPECT_EQ(GetPixel(two.dc, 8, 9), GetPixel(one.dc, 8, 9)) << c.name;
            if (origin.x == 3 && c.name == cases[4].name) two.save("scaled-grid.png");
        }
    }
}

// A pen of w device pixels draws 2w surface pixels across at scale 2, in
// every direction; slanted lines and curves step at the surface's own
// resolution instead of in squares of four.
TEST(ScaledSurface, LinesAreAsWideAsTheScaleMakesThemAtTheSurfacesResolution) {
    const struct {
        const char* name;
        POINT from, to;
    } lines[] = {
        {"across", {4, 20}, {56, 20}},   {"down", {30, 3}, {30, 37}},     {"shallow", {3, 8}, {57, 30}},
        {"steep", {12, 2}, {40, 38}},    {"diagonal", {5, 5}, {37, 37}},  {"back and up", {55, 35}, {6, 12}},
    };
    for (int width : {1, 3}) {
        for (const auto& l : lines) {
            Target w(60, 40, 2);
            withPen(w.dc, PS_SOLID, width, RGB(0, 0, 0), [&](HDC d) {
                MoveToEx(d, l.from.x, l.from.y, nullptr);
                LineTo(d, l.to.x, l.to.y);
            });
            // Across the main direction, half-way along the line.
            const bool xMajor = std::abs(l.to.x - l.from.x) >= std::abs(l.to.y - l.from.y);
            const int mx = l.from.x + l.to.x, my = l.from.y + l.to.y;  // the middle, in surface pixels
            int across = 0;
            for (int t = 0; t < (xMajor ? w.surf.height : w.surf.width); ++t)
                across += (xMajor ? w.surf.at(mx, t) : w.surf.at(t, my)) == 0;
            const bool slanted = l.from.x != l.to.x && l.from.y != l.to.y;
            if (!slanted) {
                EXPECT_EQ(across, 2 * width) << l.name << ", pen " << width;
                continue;
            }
            // A slanted line is cut at a slant: a one-pixel pen's two surface
            // pixels in each column (or row), a wider pen's band a little more.
            EXPECT_NEAR(across, width == 1 ? 2 : 2 * width * 1.3, width == 1 ? 0 : 2.5) << l.name << ", pen " << width;
            EXPECT_GT(zuvtest::finerSquares(w.surf), 10) << l.name << ", pen " << width << ": drawn in squares";
        }
    }
    // An ellipse's outline: two surface pixels at its sides, smooth curves.
    Target w(60, 40, 2);
    SelectObject(w.dc, GetStockObject(NULL_BRUSH));
    Ellipse(w.dc, 5, 5, 55, 35);
    int left = 0, top = 0;
    for (int x = 0; x < w.surf.width; ++x) left += w.surf.at(x, 40) == 0;
    for (int y = 0; y < w.surf.height; ++y) top += w.surf.at(60, y) == 0;
    EXPECT_EQ(left, 4);  // both sides
    EXPECT_EQ(top, 4);
    EXPECT_GT(zuvtest::finerSquares(w.surf), 20);
    w.save("scaled-lines.png");
}

// Text is rasterised at twice the size: the glyphs have edges at every
// surface pixel, not in steps of two, while the text takes exactly the
// place it takes at scale 1 and measures the same.
TEST(ScaledSurface, TextIsRenderedAtTwiceTheResolutionInTheSamePlace) {
    const char* text = "Wavy grid 0123 sharp AVW";
    for (const char* face : {"MS Sans Serif", "Times New Roman", "Courier New"}) {
        LOGFONTA lf;
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
        HFONT font = CreateFontIndirectA(&lf);
        Target one(200, 24, 1), two(200, 24, 2);
        SIZE sizes[2];
        TEXTMETRICA metrics[2];
        int i = 0;
        for (Target* w : {&one, &two}) {
            SelectObject(w->dc, font);
            SetTextColor(w->dc, RGB(0, 0, 0));
            SetBkMode(w->dc, TRANSPARENT);
            TextOutA(w->dc, 4, 5, text, static_cast<int>(std::strlen(text)));
            GetTextExtentPoint32A(w->dc, text, static_cast<int>(std::strlen(text)), &sizes[i]);
            GetTextMetricsA(w->dc, &metrics[i]);
            ++i;
        }
        EXPECT_EQ(sizes[0].cx, sizes[1].cx) << face;
        EXPECT_EQ(sizes[0].cy, sizes[1].cy) << face;
        EXPECT_EQ(metrics[0].tmAscent, metrics[1].tmAscent) << face;
        EXPECT_EQ(metrics[0].tmAveCharWidth, metrics[1].tmAveCharWidth) << face;
        // The same place: the ink's box is the scale-1 box twice as large,
        // give or take a surface pixel or two where a glyph's edge falls.
        const Box b1 = inkBox(one.surf, 0xFFFFFF), b2 = inkBox(two.surf, 0xFFFFFF);
        EXPECT_NEAR(b2.l, 2 * b1.l, 2) << face;
        EXPECT_NEAR(b2.r, 2 * b1.r, 3) << face;
        EXPECT_NEAR(b2.t, 2 * b1.t, 3) << face;
        EXPECT_NEAR(b2.b, 2 * b1.b, 3) << face;
        // Twice the resolution: about as many edges between ink and paper
        // fall on odd surface pixels as on even ones. A picture drawn at
        // scale 1 and doubled has them all on even ones.
        int odd = 0, even = 0;
        for (int y = 0; y < two.surf.height; ++y)
            for (int x = 1; x < two.surf.width; ++x)
                if ((two.surf.at(x, y) == 0) != (two.surf.at(x - 1, y) == 0)) ++(x % 2 ? odd : even);
        EXPECT_GT(odd, even / 3) << face << ": " << odd << " odd edges, " << even << " even";
        EXPECT_GT(zuvtest::finerSquares(two.surf), 40) << face;
        // More ink detail than the doubled scale-1 picture: the two differ.
        EXPECT_FALSE(two.surf.pixels == enlarged(one.surf, 2).pixels) << face;
        if (std::string(face) == "MS Sans Serif") {
            one.save("scaled-text-1x.png");
            two.save("scaled-text-2x.png");
        }
        DeleteObject(font);
    }
    // Formatted text with a prefix and an opaque cell: the background and
    // the underline keep to the device pixels, the glyphs are sharp.
    Target one(120, 20, 1, {0, 0}, 0xC0C0C0), two(120, 20, 2, {0, 0}, 0xC0C0C0);
    for (Target* w : {&one, &two}) {
        SelectObject(w->dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkColor(w->dc, RGB(0, 0, 128));
        SetTextColor(w->dc, RGB(255, 255, 255));
        SetBkMode(w->dc, OPAQUE);
        RECT r{0, 0, 120, 20};
        DrawTextA(w->dc, "&File  Edit", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EXPECT_EQ(countOf(two.surf, 0x000080) + countOf(two.surf, 0xFFFFFF),
              4 * (countOf(one.surf, 0x000080) + countOf(one.surf, 0xFFFFFF)));
    const Box cell1 = inkBox(one.surf, 0xC0C0C0), cell2 = inkBox(two.surf, 0xC0C0C0);
    EXPECT_EQ(cell2.l, 2 * cell1.l);
    EXPECT_EQ(cell2.t, 2 * cell1.t);
    EXPECT_EQ(cell2.r, 2 * cell1.r);
    EXPECT_EQ(cell2.b, 2 * cell1.b);
    EXPECT_GT(zuvtest::finerSquares(two.surf), 20);
}

// Rubber bands and other XOR drawing at scale 2, over sharp text and
// slanted lines (squares of four pixels that do not share one colour):
// drawn a second time, every pixel is as it was.
TEST(ScaledSurface, XorDrawingUndoesItselfExactly) {
    const Case cases[] = {
        {"rubber band lines",
         [](HDC dc) {
             const POINT band[] = {{7, 5}, {71, 43}, {13, 50}, {7, 5}};
             Polyline(dc, band, 4);
             MoveToEx(dc, 60, 3, nullptr);
             LineTo(dc, 2, 30);
         }},
        {"rubber band box",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 5, 6, 66, 47);
             Ellipse(dc, 9, 4, 70, 50);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
         }},
        {"wide and dashed pens",
         [](HDC dc) {
             withPen(dc, PS_SOLID, 3, RGB(200, 30, 90), [](HDC d) {
                 const POINT band[] = {{5, 40}, {30, 5}, {70, 44}, {2, 15}};
                 Polyline(d, band, 4);
             });
             SetBkMode(dc, OPAQUE);
             withPen(dc, PS_DASHDOT, 1, RGB(10, 220, 90), [](HDC d) {
                 SelectObject(d, GetStockObject(NULL_BRUSH));
                 Rectangle(d, 3, 3, 60, 40);
                 Arc(d, 10, 5, 60, 30, 0, 0, 60, 30);
                 Pie(d, 0, 0, 40, 40, 40, 20, 20, 0);
             });
             SetBkMode(dc, TRANSPARENT);
         }},
        {"focus rectangle, inversions and a pixel mixed through a brush",
         [](HDC dc) {
             RECT r{3, 4, 50, 41};
             DrawFocusRect(dc, &r);
             RECT i{10, 12, 30, 22};
             InvertRect(dc, &i);
             PatBlt(dc, 40, 10, 25, 30, DSTINVERT);
             withBrush(dc, CreateSolidBrush(RGB(30, 200, 100)), [](HDC d) {
                 PatBlt(d, 20, 30, 30, 15, PATINVERT);
                 PatBlt(d, 33, 21, 1, 1, PATINVERT);
             });
         }},
    };
    for (const POINT origin : {POINT{0, 0}, POINT{1, 3}}) {
        for (int rop : {R2_XORPEN, R2_NOT}) {
            for (const Case& c : cases) {
                Target w(74, 54, 2, origin);
                // Sharp text and slanted lines underneath.
                SelectObject(w.dc, GetStockObject(DEFAULT_GUI_FONT));
                SetBkMode(w.dc, TRANSPARENT);
                for (int row = 0; row < 4; ++row) TextOutA(w.dc, 2, 2 + 12 * row, "Heads 12.75 m grid", 18);
                withPen(w.dc, PS_SOLID, 1, RGB(0, 90, 200), [](HDC d) {
                    for (int x = 0; x < 70; x += 9) {
                        MoveToEx(d, x, 0, nullptr);
                        LineTo(d, x + 17, 50);
                    }
                });
                HRGN clip = CreateRectRgn(2, 1, 66, 47);
                SelectClipRgn(w.dc, clip);
                DeleteObject(clip);
                ASSERT_GT(zuvtest::finerSquares(w.surf), 50);
                const std::vector<std::uint32_t> before = w.surf.pixels;
                SetROP2(w.dc, rop);
                withPen(w.dc, PS_SOLID, 1, RGB(230, 180, 40), [&](HDC d) {
                    c.draw(d);
                    EXPECT_FALSE(w.surf.pixels == before) << c.name;
                    c.draw(d);
                });
                EXPECT_TRUE(w.surf.pixels == before) << c.name << ", mix " << rop << ", origin " << origin.x;
            }
        }
    }
}
}  // namespace scaled_test
