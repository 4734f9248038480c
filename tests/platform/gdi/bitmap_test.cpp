// Bitmaps, DIB conversion, block transfers and raster operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "canvas.h"
#include "platform/gdi/window_dc.h"
#include "support/full_disk.h"

namespace {

// A BITMAPINFO with room for a full colour table or masks.
struct Info {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    BITMAPINFOHEADER& h() { return get()->bmiHeader; }
    Info(int w, int hgt, int bpp) {
        BITMAPINFOHEADER hd;
        hd.biWidth = w;
        hd.biHeight = hgt;
        hd.biBitCount = static_cast<WORD>(bpp);
        std::memcpy(bytes.data(), &hd, sizeof hd);
    }
};

std::uint32_t quant(std::uint32_t rgb, int bpp) {
    if (bpp != 16) return rgb;
    // 5 bits a channel, widened back by repeating the top bits.
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t v = (rgb >> (16 - 8 * c)) & 0xF8;
        out |= (v | (v >> 5)) << (16 - 8 * c);
    }
    return out;
}

}  // namespace

TEST(Dib, RoundTripsInEveryDepthAndOrientation) {
    std::mt19937 rng(3);
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            const int W = 13, H = 7;  // odd sizes exercise the row padding
            Canvas c(W, H);
            Info info(W, topDown ? -H : H, bpp);
            // Colours the depth can hold: table colours at 8 bits and less.
            std::vector<std::uint32_t> colours;
            if (bpp <= 8) {
                const int n = 1 << bpp;
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t v = rng() & 0xFFFFFF;
                    colours.push_back(v);
                    RGBQUAD q;
                    q.rgbRed = static_cast<BYTE>(v >> 16);
                    q.rgbGreen = static_cast<BYTE>(v >> 8);
                    q.rgbBlue = static_cast<BYTE>(v);
                    std::memcpy(info.bytes.data() + 40 + 4 * i, &q, 4);
                }
            }
            const std::size_t row = ((static_cast<std::size_t>(W) * bpp + 31) / 32) * 4;
            std::vector<std::uint8_t> bits(row * H);
            for (auto& b : bits) b = static_cast<std::uint8_t>(rng());
            ASSERT_EQ(SetDIBits(c.dc, c.bmp, 0, H, bits.data(), info.get(), DIB_RGB_COLORS), H);
            // What the pixels must be: row 0 of a bottom-up DIB is the bottom row.
            for (int y = 0; y < H; ++y) {
                const int scan = topDown ? y : H - 1 - y;
                const std::uint8_t* r = bits.data() + row * scan;
                for (int x = 0; x < W; ++x) {
                    std::uint32_t want;
                    switch (bpp) {
                        case 1: want = colours[(r[x / 8] >> (7 - x % 8)) & 1]; break;
                        case 4: want = colours[(r[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
                        case 8: want = colours[r[x]]; break;
                        case 16: {
                            const unsigned v = r[2 * x] | (r[2 * x + 1] << 8);
                            const unsigned R = (v >> 10) & 31, G = (v >> 5) & 31, B = v & 31;
                            want = ((R << 3 | R >> 2) << 16) | ((G << 3 | G >> 2) << 8) | (B << 3 | B >> 2);
                            break;
                        }
                        case 24: want = (r[3 * x + 2] << 16) | (r[3 * x + 1] << 8) | r[3 * x]; break;
                        default: want = (r[4 * x + 2] << 16) | (r[4 * x + 1] << 8) | r[4 * x]; break;
                    }
                    ASSERT_EQ(c.at(x, y), want) << bpp << " bits, top-down " << topDown << " at " << x << "," << y;
                }
            }
            // And back: at 16 bits and more the bytes come back (bar the
            // unused top bit and the padding); at 8 and less the indexes name
            // the same colours in the table handed out.
            Info back(W, topDown ? -H : H, bpp);
            std::vector<std::uint8_t> out(row * H, 0);
            ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, H, out.data(), back.get(), DIB_RGB_COLORS), H);
            Canvas again(W, H);
            ASSERT_EQ(SetDIBits(again.dc, again.bmp, 0, H, out.data(), back.get(), DIB_RGB_COLORS), H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    if (bpp <= 8) {
                        // The handed-out table is the default one: nearest colours.
                        continue;
                    }
                    ASSERT_EQ(again.at(x, y), quant(c.at(x, y), bpp)) << bpp << " at " << x << "," << y;
                }
        }
    }
}

TEST(Dib, LowDepthsKeepTableColours) {
    // Pixels in the colours of the handed-out table survive 8, 4 and 1 bits.
    for (int bpp : {1, 4, 8}) {
        Canvas c(16, 4);
        Info info(16, 4, bpp);
        std::vector<std::uint8_t> tmp(4 * 16 * 4);
        GetDIBits(c.dc, c.bmp, 0, 4, nullptr, info.get(), DIB_RGB_COLORS);  // the table
        const int n = 1 << bpp;
        for (int i = 0; i < 64; ++i) {
            RGBQUAD q;
            std::memcpy(&q, info.bytes.data() + 40 + 4 * (i % n), 4);
            c.surface().pixels[static_cast<std::size_t>(i)] = (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
        }
        const std::vector<std::uint32_t> before = c.surface().pixels;
        const std::size_t row = ((16 * static_cast<std::size_t>(bpp) + 31) / 32) * 4;
        std::vector<std::uint8_t> bits(row * 4);
        ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, 4, bits.data(), info.get(), DIB_RGB_COLORS), 4);
        c.clear(0x808080);
        ASSERT_EQ(SetDIBits(c.dc, c.bmp, 0, 4, bits.data(), info.get(), DIB_RGB_COLORS), 4);
        EXPECT_EQ(c.surface().pixels, before) << bpp << " bits";
    }
}

TEST(Dib, HeaderQueryAndBitmapToDibLayout) {
    Canvas c(10, 3);
    Info info(0, 0, 0);
    EXPECT_EQ(GetDIBits(c.dc, c.bmp, 0, 0, nullptr, info.get(), DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.h().biWidth, 10);
    EXPECT_EQ(info.h().biHeight, 3);
    EXPECT_EQ(info.h().biBitCount, 32);
    Info i24(10, 3, 24);
    GetDIBits(c.dc, c.bmp, 0, 3, nullptr, i24.get(), DIB_RGB_COLORS);
    EXPECT_EQ(i24.h().biSizeImage, 32u * 3);  // 10 pixels of 3 bytes, padded to 32
    Info i8(10, -3, 8);
    GetDIBits(c.dc, c.bmp, 0, 3, nullptr, i8.get(), DIB_RGB_COLORS);
    EXPECT_EQ(i8.h().biSizeImage, 12u * 3);
    EXPECT_EQ(i8.h().biHeight, -3);
}

TEST(Dib, StretchDibitsPlacesTheBottomUpSource) {
    Canvas c(8, 8);
    Info info(2, 2, 24);
    // Bottom row red, top row blue.
    std::vector<std::uint8_t> bits = {0, 0, 255, 0, 0, 255, 0, 0,    // bottom: red, red, padding
                                      255, 0, 0, 255, 0, 0, 0, 0};  // top: blue, blue
    EXPECT_EQ(StretchDIBits(c.dc, 2, 2, 4, 4, 0, 0, 2, 2, bits.data(), info.get(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(c.at(2, 2), 0x0000FFu);
    EXPECT_EQ(c.at(5, 3), 0x0000FFu);
    EXPECT_EQ(c.at(2, 4), 0xFF0000u);
    EXPECT_EQ(c.at(5, 5), 0xFF0000u);
    EXPECT_EQ(c.at(6, 6), 0xFFFFFFu);
    // Only the source rectangle's lower row (y 0 counts from the bottom).
    c.clear(0xFFFFFF);
    SetDIBitsToDevice(c.dc, 0, 0, 2, 1, 0, 0, 0, 2, bits.data(), info.get(), DIB_RGB_COLORS);
    EXPECT_EQ(c.at(0, 0), 0xFF0000u);
    EXPECT_EQ(c.at(0, 1), 0xFFFFFFu);
}

TEST(Blit, StretchSizesAndModes) {
    Canvas src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.surface().at(x, y) = static_cast<std::uint32_t>(x * 0x40 + y * 0x4000);
    struct Size {
        int w, h;
    };
    for (Size s : {Size{8, 8}, Size{12, 4}, Size{2, 2}, Size{3, 5}, Size{1, 1}}) {
        Canvas dst(16, 16, 0x777777);
        SetStretchBltMode(dst.dc, COLORONCOLOR);
        StretchBlt(dst.dc, 1, 1, s.w, s.h, src.dc, 0, 0, 4, 4, SRCCOPY);
        // Exactly the destination rectangle is written, with nearest samples.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool in = x >= 1 && x < 1 + s.w && y >= 1 && y < 1 + s.h;
                if (!in) {
                    ASSERT_EQ(dst.at(x, y), 0x777777u);
                    continue;
                }
                const int sx = static_cast<int>((2 * (x - 1) + 1) * 4 / (2 * s.w));
                const int sy = static_cast<int>((2 * (y - 1) + 1) * 4 / (2 * s.h));
                EXPECT_EQ(dst.at(x, y), src.at(sx, sy)) << s.w << "x" << s.h << " at " << x << "," << y;
            }
    }
    // Mirroring with a negative width.
    Canvas m(4, 4);
    StretchBlt(m.dc, 3, 0, -4, 4, src.dc, 0, 0, 4, 4, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(m.at(x, 2), src.at(3 - x, 2));
    // Shrinking two to one: AND, OR or the average of what meets.
    Canvas two(2, 1);
    two.surface().at(0, 0) = 0x0F0F0F;
    two.surface().at(1, 0) = 0x313131;
    const std::pair<int, std::uint32_t> modes[] = {
        {BLACKONWHITE, 0x010101}, {WHITEONBLACK, 0x3F3F3F}, {HALFTONE, 0x202020}};
    for (auto [mode, want] : modes) {
        Canvas one(1, 1);
        SetStretchBltMode(one.dc, mode);
        StretchBlt(one.dc, 0, 0, 1, 1, two.dc, 0, 0, 2, 1, SRCCOPY);
        EXPECT_EQ(one.at(0, 0), want) << "mode " << mode;
    }
}

TEST(Blit, ThreeOperandCodesFollowTheirTruthTable) {
    const std::uint32_t P = 0x0033CCF0, S = 0x00AA55C3, D = 0x005AA50F;  // P is RGB(0x33, 0xCC, 0xF0)
    auto truth = [&](std::uint8_t code) {
        std::uint32_t out = 0;
        for (int bit = 0; bit < 24; ++bit) {
            const int k = ((P >> bit) & 1) * 4 + ((S >> bit) & 1) * 2 + ((D >> bit) & 1);
            if ((code >> k) & 1) out |= 1u << bit;
        }
        return out;
    };
    std::vector<DWORD> codes = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGECOPY,
                                MERGEPAINT, PATCOPY, PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00FA0089};
    for (int k = 0; k < 256; k += 7) codes.push_back(static_cast<DWORD>(k) << 16);
    Canvas src(2, 2, S);
    for (DWORD rop : codes) {
        Canvas dst(2, 2, D);
        HBRUSH b = CreateSolidBrush(RGB(0x33, 0xCC, 0xF0));
        SelectObject(dst.dc, b);
        BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, rop);
        EXPECT_EQ(dst.at(1, 1), truth(static_cast<std::uint8_t>(rop >> 16))) << std::hex << rop;
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
}

TEST(Blit, MonochromeConversions) {
    // Monochrome to colour: black bits in the text colour, white in the background colour.
    Canvas colour(2, 1);
    HDC mdc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(mdc, 2, 1);  // a memory DC starts monochrome
    BITMAP bm;
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mdc, mono);
    SetPixel(mdc, 1, 0, RGB(255, 255, 255));
    SetPixel(mdc, 0, 0, RGB(10, 10, 10));
    SetTextColor(colour.dc, RGB(255, 0, 0));
    SetBkColor(colour.dc, RGB(0, 255, 0));
    BitBlt(colour.dc, 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.at(0, 0), 0xFF0000u);
    EXPECT_EQ(colour.at(1, 0), 0x00FF00u);
    // Colour to monochrome: the source background colour becomes white.
    colour.surface().at(0, 0) = 0x123456;
    colour.surface().at(1, 0) = 0x00FF00;
    SetBkColor(colour.dc, RGB(0, 255, 0));
    BitBlt(mdc, 0, 0, 2, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mdc, 1, 0), RGB(255, 255, 255));
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST(Blit, OverlappingCopyWithinOneSurface) {
    Canvas c(10, 1);
    for (int x = 0; x < 10; ++x) c.surface().at(x, 0) = static_cast<std::uint32_t>(x);
    BitBlt(c.dc, 2, 0, 6, 1, c.dc, 0, 0, SRCCOPY);
    const std::uint32_t want[10] = {0, 1, 0, 1, 2, 3, 4, 5, 8, 9};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c.at(x, 0), want[x]);
}

// Same-size copies take a path of their own: it must honour the clip, the
// destination origin, and leave pixels whose source lies outside the source
// bitmap as they were, exactly as the stretching path does.
TEST(Blit, SameSizeCopyHonoursClipAndSourceEdges) {
    Canvas src(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) src.surface().at(x, y) = static_cast<std::uint32_t>(0x010000 * (x + 1) + 0x0100 * (y + 1));
    struct Case {
        int dx, dy, w, h, sx, sy;
        bool hole;  // a clip with a hole in the middle (several rectangles)
    };
    for (Case c : {Case{1, 1, 8, 6, -2, -1, true}, Case{0, 0, 6, 5, 0, 0, false}, Case{3, 2, 4, 3, 4, 3, false},
                   Case{-2, -1, 9, 9, 0, 0, true}}) {
        Canvas dst(10, 8, 0x777777);
        if (c.hole) ExcludeClipRect(dst.dc, 4, 3, 6, 5);
        ASSERT_TRUE(BitBlt(dst.dc, c.dx, c.dy, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const int fx = x - c.dx + c.sx, fy = y - c.dy + c.sy;
                const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
                const bool clipped = c.hole && x >= 4 && x < 6 && y >= 3 && y < 5;
                const bool readable = fx >= 0 && fx < 6 && fy >= 0 && fy < 5;
                const std::uint32_t want = inside && !clipped && readable ? src.at(fx, fy) : 0x777777u;
                ASSERT_EQ(dst.at(x, y), want) << "case " << c.dx << "," << c.dy << " at " << x << "," << y;
            }
    }
}

// On the emulated palette display a same-size copy carries the palette slots
// of its pixels, so animating the palette recolours the copy too; a copy of
// plain colours over them drops the slots.
TEST(Blit, SameSizeCopyCarriesPaletteSlots) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(8));
    platform::Surface a(8, 4, 0xFFFFFF), b(8, 4, 0xFFFFFF), plain(8, 4, 0x123456);
    HWND wa = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x2001));
    HWND wb = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x2002));
    HWND wp = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x2003));
    HDC da = platform::gdiCreateWindowDC(wa, &a, POINT{0, 0}, RECT{0, 0, 8, 4});
    HDC db = platform::gdiCreateWindowDC(wb, &b, POINT{0, 0}, RECT{0, 0, 8, 4});
    HDC dp = platform::gdiCreateWindowDC(wp, &plain, POINT{0, 0}, RECT{0, 0, 8, 4});
    std::vector<std::uint8_t> mem(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = {255, 0, 0, PC_RESERVED};
    (&lp->palPalEntry[0])[1] = {0, 0, 255, PC_RESERVED};
    HPALETTE pal = CreatePalette(lp);
    for (HDC dc : {da, db}) {
        SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
    }
    const RECT all{0, 0, 8, 4};
    HBRUSH idx = CreateSolidBrush(PALETTEINDEX(1));
    FillRect(da, &all, idx);
    BitBlt(db, 0, 0, 8, 4, da, 0, 0, SRCCOPY);
    BitBlt(db, 4, 0, 4, 4, dp, 0, 0, SRCCOPY);  // plain colour over the right half
    EXPECT_EQ(b.at(1, 1), 0x0000FFu);
    const PALETTEENTRY now[1] = {{0, 200, 0, PC_RESERVED}};
    EXPECT_TRUE(AnimatePalette(pal, 1, 1, now));
    EXPECT_EQ(b.at(1, 1), 0x00C800u);  // the copy follows the palette
    EXPECT_EQ(b.at(5, 1), 0x123456u);  // the plain copy does not
    for (HDC dc : {da, db, dp}) platform::gdiReleaseWindowDC(dc);
    DeleteObject(idx);
    DeleteObject(pal);
    platform::gdiSetDisplayDepth(32);
}

TEST(Png, WritesAndReadsBack) {
    platform::Surface s(5, 3, 0);
    for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint32_t>(i * 0x0A0B0C) & 0xFFFFFF;
    const std::string path = testing::TempDir() + "/gdi_png_test.png";
    ASSERT_TRUE(platform::writePng(s, path));
    const auto bytesOf = [](const std::string& p) {
        std::vector<std::uint8_t> bytes(1 << 16);
        std::FILE* f = std::fopen(p.c_str(), "rb");
        bytes.resize(f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0);
        if (f) std::fclose(f);
        return bytes;
    };
    const std::vector<std::uint8_t> data = bytesOf(path);
    ASSERT_FALSE(data.empty());
    platform::Surface back;
    ASSERT_TRUE(platform::readPng(data.data(), data.size(), back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.pixels, s.pixels);
    // Truncated and foreign data fail cleanly.
    platform::Surface untouched(1, 1, 42);
    for (std::size_t cut : {std::size_t(0), std::size_t(8), std::size_t(30), data.size() - 10})
        EXPECT_FALSE(platform::readPng(data.data(), cut, untouched));
    const char junk[] = "not a png at all, not at all";
    EXPECT_FALSE(platform::readPng(junk, sizeof junk, untouched));
    EXPECT_EQ(untouched.pixels[0], 42u);
    EXPECT_FALSE(platform::writePng(s, "/nonexistent-dir/x.png"));
    // A picture the disk has no room for leaves the one before it.
    {
        platform::Surface other(40, 40, 0x336699);
        zuvtest::FullDisk disk(static_cast<long long>(data.size()) / 2);
        EXPECT_FALSE(platform::writePng(other, path));
    }
    EXPECT_EQ(bytesOf(path), data);
    std::remove(path.c_str());
}
