// The pixels of lines, held to fingerprints of whole surfaces: every octant,
// lines clipped at each edge and corner, lines far outside, zero-length
// lines, wide, dashed and mixed pens, clip regions, mapping modes, window
// DCs with an origin and a scale, the palette display, a monochrome bitmap
// and a metafile played back. A fingerprint that changes names its case and
// the picture differs somewhere: ZUV_TEST_OUTPUT keeps each picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/gdi/window_dc.h"
#include "support/surface_fingerprint.h"

namespace line_pixels_test {
namespace {

constexpr int kW = 64, kH = 48;

void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// Lines out of (cx, cy) every 7.5 degrees, of lengths that run from a few
// pixels to past the canvas: every octant and both sides of each diagonal.
void star(HDC dc, int cx = kW / 2, int cy = kH / 2) {
    for (int k = 0; k < 48; ++k) {
        const double a = k * 3.14159265358979 / 24.0;
        const double r = 3.0 + (k % 6) * 7.0;
        line(dc, cx, cy, cx + static_cast<int>(std::lround(r * std::cos(a))),
             cy + static_cast<int>(std::lround(r * std::sin(a))));
    }
}

// Lines that leave through each edge and each corner, cross the canvas from
// outside to outside, miss it, and run far beyond the device range.
void clippedLines(HDC dc) {
    const int w = kW, h = kH;
    line(dc, 10, 20, -7, 23);
    line(dc, 10, 20, w + 9, 12);
    line(dc, 30, 5, 27, -11);
    line(dc, 30, 5, 41, h + 3);
    line(dc, 20, 20, -5, -9);
    line(dc, 20, 20, w + 4, -3);
    line(dc, 20, 20, -2, h + 7);
    line(dc, 20, 20, w + 13, h + 2);
    line(dc, -9, 3, w + 8, 40);
    line(dc, 7, -6, 55, h + 11);
    line(dc, -20, -5, -3, h + 10);
    line(dc, w + 1, 0, w + 30, h);
    line(dc, 0, -1, w, -1);
    line(dc, -1, 0, -1, h);
    line(dc, 0, 0, w - 1, h - 1);
    line(dc, w - 1, 0, 0, h - 1);
    line(dc, 0, h - 1, w - 1, h - 1);
    line(dc, w - 1, 0, w - 1, h - 1);
    line(dc, -40000, 17, 40000, 31);
    line(dc, 5, -50000, 9, 50000);
    line(dc, -32800, -32800, 32800, 32800);
}

// Lines of no length, also between lines of a polyline.
void zeroLengthLines(HDC dc) {
    line(dc, 5, 5, 5, 5);
    line(dc, -3, 8, -3, 8);
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 20, 14);
    LineTo(dc, 20, 14);
    LineTo(dc, 20, 30);
    LineTo(dc, 20, 30);
    LineTo(dc, 9, 30);
}

// A random picture for the modes that mix with what is there.
void noise(platform::Surface& s) {
    std::mt19937 rng(11);
    for (std::uint32_t& p : s.pixels) p = rng() & 0xFFFFFF;
}

struct LineCase {
    const char* name;
    std::function<void(HDC)> draw;
    std::uint64_t expected;
    bool noisy = false;
};

void withPen(HDC dc, int style, int width, COLORREF color, const std::function<void()>& draw) {
    HPEN pen = CreatePen(style, width, color);
    HGDIOBJ old = SelectObject(dc, pen);
    draw();
    SelectObject(dc, old);
    DeleteObject(pen);
}

void saveAs(const platform::Surface& s, const std::string& name) {
    const char* dir = std::getenv("ZUV_TEST_OUTPUT");
    if (dir && *dir) platform::writePng(s, std::string(dir) + "/lines_" + name + ".png");
}

const std::vector<LineCase>& memoryCases() {
    static const std::vector<LineCase> cases = {
        {"black star", [](HDC dc) { star(dc); }, 0x09B707318DF14333ULL},
        {"coloured star of a one-pixel pen",
         [](HDC dc) { withPen(dc, PS_SOLID, 1, RGB(200, 40, 90), [dc] { star(dc); }); }, 0x4E4FF3CFC10B54CBULL},
        {"clipped at every edge", [](HDC dc) { clippedLines(dc); }, 0x7DEA6508A5F1A2D3ULL},
        {"zero-length lines", [](HDC dc) { zeroLengthLines(dc); }, 0x3F18876FE4E59ACEULL},
        {"wide pens",
         [](HDC dc) {
             withPen(dc, PS_SOLID, 3, RGB(0, 0, 255), [dc] { star(dc, 20, 20); });
             withPen(dc, PS_SOLID, 6, RGB(0, 128, 0), [dc] { clippedLines(dc); });
             withPen(dc, PS_DASH, 2, RGB(90, 0, 0), [dc] { line(dc, 3, 44, 60, 30); });
         },
         0xAC4E41F18C185A64ULL},
        {"dashed pens",
         [](HDC dc) {
             const int styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_INSIDEFRAME};
             int y = 2;
             for (int style : styles)
                 for (int mode : {TRANSPARENT, OPAQUE}) {
                     SetBkMode(dc, mode);
                     SetBkColor(dc, RGB(250, 200, 0));
                     withPen(dc, style, 1, RGB(0, 0, 160), [dc, y] {
                         MoveToEx(dc, 1, y, nullptr);
                         LineTo(dc, 40, y + 2);
                         LineTo(dc, 52, y + 1);
                         LineTo(dc, 60, -5);
                         line(dc, 63, y, 44, y + 20);
                     });
                     y += 4;
                 }
             SetBkMode(dc, OPAQUE);
         },
         0x64DA354A865B075AULL},
        {"exclusive or over a picture",
         [](HDC dc) {
             SetROP2(dc, R2_XORPEN);
             withPen(dc, PS_SOLID, 1, RGB(255, 255, 255), [dc] {
                 star(dc);
                 clippedLines(dc);
             });
             withPen(dc, PS_DOT, 1, RGB(17, 99, 201), [dc] { star(dc, 10, 40); });
         },
         0x5523E68E9194E4A8ULL, true},
        {"merge, not-mask and not over a picture",
         [](HDC dc) {
             const int rops[] = {R2_MERGEPEN, R2_NOTMASKPEN, R2_NOT, R2_MASKPEN};
             int x = 12;
             for (int rop : rops) {
                 SetROP2(dc, rop);
                 withPen(dc, PS_SOLID, 0, RGB(60, 120, 240), [dc, x] { star(dc, x, 24); });
                 x += 14;
             }
         },
         0xB0D00FEE16420E2CULL, true},
        {"clip region of two boxes less a hole",
         [](HDC dc) {
             HRGN a = CreateRectRgn(2, 3, 30, 30);
             HRGN b = CreateRectRgn(20, 15, 60, 44);
             HRGN u = CreateRectRgn(0, 0, 0, 0);
             CombineRgn(u, a, b, RGN_OR);
             SelectClipRgn(dc, u);
             ExcludeClipRect(dc, 24, 20, 34, 26);
             star(dc);
             clippedLines(dc);
             DeleteObject(a);
             DeleteObject(b);
             DeleteObject(u);
         },
         0x75E4BCE58A4134D3ULL},
        {"one clip box inside the canvas",
         [](HDC dc) {
             IntersectClipRect(dc, 9, 7, 50, 39);
             star(dc);
             clippedLines(dc);
         },
         0xF38A7F789EE5D413ULL},
        {"moved and scaled mappings",
         [](HDC dc) {
             SetViewportOrgEx(dc, 7, -3, nullptr);
             star(dc);
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 10, 10, nullptr);
             SetViewportExtEx(dc, 13, 7, nullptr);
             SetViewportOrgEx(dc, 0, 0, nullptr);
             withPen(dc, PS_SOLID, 1, RGB(255, 0, 0), [dc] { star(dc, 20, 30); });
         },
         0xF31FC6014F985D03ULL},
        {"polyline calls",
         [](HDC dc) {
             const POINT pts[] = {{2, 2}, {60, 9}, {33, 45}, {-4, 30}, {2, 2}};
             Polyline(dc, pts, 5);
             withPen(dc, PS_DASHDOT, 1, RGB(0, 90, 0), [dc, &pts] {
                 MoveToEx(dc, 30, 20, nullptr);
                 PolylineTo(dc, pts, 5);
             });
         },
         0x6600A052ACE3A6A0ULL},
    };
    return cases;
}

}  // namespace

TEST(LinePixels, MemoryBitmapsKeepTheirFingerprints) {
    for (const LineCase& k : memoryCases()) {
        Canvas c(kW, kH);
        if (k.noisy) noise(c.surface());
        k.draw(c.dc);
        const std::uint64_t got = zuvtest::surfaceFingerprint(c.surface());
        EXPECT_EQ(got, k.expected) << k.name << ": " << zuvtest::fingerprintText(got);
        saveAs(c.surface(), k.name);
    }
}

// Window DCs: the device origin inside the window, the clip at its client
// area, and at scale 2 every line two surface pixels wide.
TEST(LinePixels, WindowSurfacesOfScaleOneAndTwo) {
    struct WindowCase {
        int scale;
        POINT origin;
        RECT area;
        std::uint64_t expected;
    };
    const WindowCase cases[] = {
        {1, {0, 0}, {0, 0, kW, kH}, 0x7F55C3F564BC3205ULL},
        {1, {5, 4}, {5, 4, kW - 6, kH - 3}, 0x62CAB0E658D36374ULL},
        {2, {0, 0}, {0, 0, kW, kH}, 0xB4E6931FBD222232ULL},
        {2, {3, 2}, {3, 2, kW - 1, kH - 5}, 0x78C0AFA8A0410E4EULL},
    };
    for (const WindowCase& k : cases) {
        platform::Surface surf(kW * k.scale, kH * k.scale, 0xFFFFFF);
        surf.scale = k.scale;
        HDC dc = platform::gdiCreateWindowDC(nullptr, &surf, k.origin, k.area);
        star(dc);
        clippedLines(dc);
        SetROP2(dc, R2_XORPEN);
        withPen(dc, PS_DASH, 1, RGB(0, 255, 255), [dc] { star(dc, 15, 30); });
        platform::gdiReleaseWindowDC(dc);
        const std::uint64_t got = zuvtest::surfaceFingerprint(surf);
        EXPECT_EQ(got, k.expected) << "scale " << k.scale << " origin " << k.origin.x << ": " << zuvtest::fingerprintText(got);
    }
}

// The palette display keeps a slot for each pixel a palette colour drew; a
// monochrome bitmap takes each pen as black or white.
TEST(LinePixels, PaletteDisplayAndMonochromeBitmap) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(8));
    {
        platform::Surface surf(kW, kH, 0xFFFFFF);
        HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x3001));
        HDC dc = platform::gdiCreateWindowDC(owner, &surf, POINT{0, 0}, RECT{0, 0, kW, kH});
        withPen(dc, PS_SOLID, 1, PALETTEINDEX(3), [dc] { star(dc); });
        SetROP2(dc, R2_XORPEN);
        withPen(dc, PS_SOLID, 1, RGB(10, 200, 30), [dc] { clippedLines(dc); });
        platform::gdiReleaseWindowDC(dc);
        const std::uint64_t got = zuvtest::surfaceFingerprint(surf);
        EXPECT_EQ(got, 0xDF9D93AF69D86532ULL) << "palette display: " << zuvtest::fingerprintText(got);
    }
    platform::gdiSetDisplayDepth(32);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(kW, kH, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    PatBlt(dc, 0, 0, kW, kH, WHITENESS);
    withPen(dc, PS_SOLID, 1, RGB(90, 90, 90), [dc] { star(dc); });
    withPen(dc, PS_SOLID, 1, RGB(220, 220, 220), [dc] { clippedLines(dc); });
    const std::uint64_t got = zuvtest::surfaceFingerprint(*platform::gdiBitmapSurface(mono));
    EXPECT_EQ(got, 0x2160DBE0FE04BBBEULL) << "monochrome bitmap: " << zuvtest::fingerprintText(got);
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}

// A metafile records the lines instead of drawing them, and played back
// draws what drawing them directly did.
TEST(LinePixels, MetafileRecordsAndPlaysBackTheSameLines) {
    auto scene = [](HDC dc) {
        star(dc);
        clippedLines(dc);
        SetPixel(dc, 3, 40, RGB(0, 0, 255));
    };
    Canvas direct(kW, kH);
    scene(direct.dc);
    HDC rec = CreateMetaFileA(nullptr);
    ASSERT_NE(rec, nullptr);
    scene(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    Canvas played(kW, kH);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    DeleteMetaFile(mf);
    const std::uint64_t got = zuvtest::surfaceFingerprint(played.surface());
    EXPECT_EQ(got, 0x52A1FC67F9C1287CULL) << zuvtest::fingerprintText(got);
    EXPECT_EQ(played.surface().pixels, direct.surface().pixels);
}

}  // namespace line_pixels_test
