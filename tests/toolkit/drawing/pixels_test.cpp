// Pixel rows, dithering, blocks, palette index rows, packed DIBs and the
// capture of a canvas, on true-colour and emulated 8-bit displays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "drawing_fixture.h"
#include "foundation/util.h"
#include "platform/clipboard/global_memory.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;

// Background 0 clears to white, the colour the tests expect around what they draw. A failed ASSERT
// leaves only this helper, not the test that called it.
void selectClearedSmallWindow() {
    ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
    ASSERT_EQ(drSelectCanvas(5, -1), 0);
    drSetWindowBackground(0, 5, -1);
    drClearCanvas();
}

std::vector<ShadeColor> rowOf(int n, ShadeColor c) { return std::vector<ShadeColor>(static_cast<std::size_t>(n), c); }

// The bytes of a packed DIB and its header.
struct Dib {
    BITMAPINFOHEADER header;
    std::vector<std::uint8_t> bytes;
    // Takes over the block: its contents are copied out, then it is unlocked and freed, so the
    // handle must not be used afterwards.
    explicit Dib(HGLOBAL block) {
        const auto* p = static_cast<const std::uint8_t*>(GlobalLock(block));
        bytes.assign(p, p + GlobalSize(block));
        std::memcpy(&header, p, sizeof header);
        GlobalUnlock(block);
        GlobalFree(block);
    }
};

}  // namespace

TEST(Pixels, RowsCountFromTheBottomEdge) {
    runDrawing(32, [] {
        selectClearedSmallWindow();
        int w, h;
        drGetCanvasSize(&w, &h);
        std::vector<ShadeColor> row = rowOf(10, {1, 0, 0});
        // Row numbers start at 1 at the bottom, so row r is drawn at device row h - r: row 1 at h
        // - 1 and row h at 0. Both column bounds are included, and 0 to 9 draws ten pixels.
        EXPECT_EQ(drDrawPixelRow(1, 0, 9, row.data()), 1);
        EXPECT_EQ(pixelAt(ownCanvas(5), 0, h - 1), kRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 9, h - 1), kRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 10, h - 1), kWhite);
        EXPECT_EQ(pixelAt(backingCanvas(5), 5, h - 1), kRed);
        row = rowOf(10, {0, 0, 1});
        drDrawPixelRow(h, 0, 9, row.data());
        EXPECT_EQ(pixelAt(ownCanvas(5), 3, 0), 0x0000FFu);
        // Only pixels[x0..x1] are drawn, at their own columns.
        row = rowOf(30, {0, 1, 0});
        drDrawPixelRow(5, 20, 25, row.data());
        EXPECT_EQ(pixelAt(ownCanvas(5), 20, h - 5), 0x00FF00u);
        EXPECT_EQ(pixelAt(ownCanvas(5), 19, h - 5), kWhite);
        EXPECT_EQ(pixelAt(ownCanvas(5), 26, h - 5), kWhite);
    });
}

TEST(Pixels, RowColoursAsATable) {
    runDrawing(32, [] {
        selectClearedSmallWindow();
        int w, h;
        drGetCanvasSize(&w, &h);
        // Parts from 0 to 1 are scaled by 255 and cut, so 0.5 gives 127 (0x7F). Values above 1 are
        // held to 255, and negative green and NaN give 0. A red of -100 or below is a colour code
        // instead, and green and blue are then ignored: -109 with 0.7 and 0.7 is plain red.
        const struct {
            ShadeColor in;
            std::uint32_t out;
        } cases[] = {
            {{1, 0.5, 0}, 0xFF7F00},       {{0.2, 0.4, 0.6}, 0x336699},  {{-101, 0, 0}, 0x000000},
            {{-109, 0.7, 0.7}, 0xFF0000},  {{-100, 0, 0}, 0xFFFFFF},     {{1.5, -2, NAN}, 0xFF0000},
            {{-99999, 0, 0}, 0x000000},
        };
        std::vector<ShadeColor> row;
        for (const auto& c : cases) row.push_back(c.in);
        // One pixel a case, all in a single row, so codes and ordinary colours are also seen to
        // work side by side.
        drDrawPixelRow(3, 0, static_cast<int>(row.size()) - 1, row.data());
        for (std::size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(pixelAt(ownCanvas(5), static_cast<int>(i), h - 3), cases[i].out) << i;
    });
}

TEST(Pixels, RowsLongerThanTheOldScanLine) {
    runDrawing(32, [] {
        // No window is involved: the canvas is four rows high, so row 2 lands on device row 4 - 2
        // = 2 and row 1 on device row 3.
        MemoryCanvas canvas(2600, 4);
        std::vector<ShadeColor> row = rowOf(2600, {0, 0, 1});
        // One pixel of another colour far along the row shows that columns keep their place there,
        // and not only that something was drawn.
        row[2400] = {1, 0, 0};
        EXPECT_EQ(drDrawPixelRow(2, 0, 2599, row.data()), 1);
        EXPECT_EQ(pixelAt(canvas.canvas, 2599, 2), 0x0000FFu);
        EXPECT_EQ(pixelAt(canvas.canvas, 2400, 2), kRed);
        EXPECT_EQ(pixelAt(canvas.canvas, 1600, 2), 0x0000FFu);
        // Rows beyond the canvas are clipped, not refused.
        std::vector<ShadeColor> wide = rowOf(4000, {1, 0, 0});
        EXPECT_EQ(drDrawPixelRow(1, 0, 3999, wide.data()), 1);
        EXPECT_EQ(pixelAt(canvas.canvas, 2599, 3), kRed);
        // Nonsense ranges draw nothing.
        EXPECT_EQ(drDrawPixelRow(1, 5, 2, wide.data()), 1);
        EXPECT_EQ(drDrawPixelRow(1, -3, 2, wide.data()), 1);
    });
}

TEST(Pixels, RowsGoToThePrinterStretched) {
    runDrawing(32, [] {
        selectClearedSmallWindow();
        MirrorPage page(5, 3, 5, 3, 2, 600, 600);
        int w, h;
        drGetCanvasSize(&w, &h);
        std::vector<ShadeColor> row = rowOf(10, {1, 0, 0});
        // Row h - 4 is device row 4, and its top on the page is 4 * 3 + 2 = 14. Column 2 starts at
        // 2 * 3 + 5 = 11.
        drDrawPixelRow(h - 4, 2, 5, row.data());
        // Device row 4 from column 2: on the page from (11, 14), 12 by 3 pixels.
        EXPECT_EQ(pagePixel(page.page, 11, 14), kRed);
        // The last red pixel lies just before the place where column 6 and row 5 would begin: 6 *
        // 3 + 5 = 23 across and 5 * 3 + 2 = 17 down.
        EXPECT_EQ(pagePixel(page.page, 22, 16), kRed);
        EXPECT_EQ(pagePixel(page.page, 23, 14), kWhite);
        EXPECT_EQ(pagePixel(page.page, 11, 17), kWhite);
    });
}

// On a page whose printer pixels are not a whole number a canvas pixel
// (the shaded picture at 2.04 across and down), rows drawn one by one, rows
// of colour codes and a block cover every page pixel of what they draw:
// each takes the page's pixels up to where the next row and column begin.
TEST(Pixels, RowsAndBlocksLeaveNoGapsOnAPageOfAnyScale) {
    struct Case {
        const char* what;
        // Each entry fills the same rectangle, with x1 and bottom included, and turns these rows
        // from the top into its own call's way of counting.
        std::function<void(int x0, int x1, int top, int bottom)> draw;  // canvas rows top to bottom
    };
    const Case cases[] = {
        {"pixel rows",
         [](int x0, int x1, int top, int bottom) {
             int w, h;
             drGetCanvasSize(&w, &h);
             std::vector<ShadeColor> row = rowOf(x1 + 1, {1, 0, 0});
             // These rows count from 1 at the bottom, hence h - r.
             for (int r = top; r <= bottom; ++r) drDrawPixelRow(h - r, x0, x1, row.data());
         }},
        {"rows of colour codes",
         [](int x0, int x1, int top, int bottom) {
             int w, h;
             drGetCanvasSize(&w, &h);
             // The call takes no column range, so the viewport limits it to x0 up to x1; the + 1
             // puts the right edge behind the last column.
             drSetViewport(static_cast<double>(x0) / w, static_cast<double>(x1 + 1) / w, 0, 1);
             const std::vector<std::uint32_t> row(static_cast<std::size_t>(w), kRed);
             // Here rows count from 0 at the bottom, one less than for drDrawPixelRow.
             for (int r = top; r <= bottom; ++r) drDrawPaletteIndexRow(h - 1 - r, row.data());
             // Back to the full canvas, as the viewport is shared by everything drawn afterwards.
             drSetViewport(0, 1, 0, 1);
         }},
        {"a block",
         [](int x0, int x1, int top, int bottom) {
             const std::vector<ShadeColor> block =
                 rowOf((x1 - x0 + 1) * (bottom - top + 1), {1, 0, 0});
             drDrawPixelBlock(x0, top, x1 - x0 + 1, bottom - top + 1, block.data());
         }},
    };
    for (const Case& c : cases)
        runDrawing(32, [&c] {
            SCOPED_TRACE(c.what);
            selectClearedSmallWindow();
            // With this scale the rows differ in height on the page: row 7 starts at 15.98, cut to
            // 15, and row 8 at 18.02, cut to 18, so row 7 must fill three page rows where most
            // need two. A fixed height of 2 would leave page row 17 bare.
            const double scale = 2.04, xOffset = 3.3, yOffset = 1.7;
            MirrorPage page(5, scale, xOffset, scale, yOffset, 600, 600);
            int w, h;
            drGetCanvasSize(&w, &h);
            const int x0 = 10, x1 = w - 10, top = 5, bottom = h - 5;
            c.draw(x0, x1, top, bottom);
            int gaps = 0;
            // The end is where the row after bottom would begin, by the same cut, so the last row
            // is checked to its full height.
            for (int y = static_cast<int>(top * scale + yOffset); y < static_cast<int>((bottom + 1) * scale + yOffset); ++y)
                for (int x = static_cast<int>(x0 * scale + xOffset); x < static_cast<int>((x1 + 1) * scale + xOffset); ++x)
                    gaps += pagePixel(page.page, x, y) != kRed;
            EXPECT_EQ(gaps, 0);
        });
}

TEST(Pixels, DitheringOnAPaletteDisplay) {
    runDrawing(8, [] {
        std::vector<ShadeColor> row = {{0.35, 0.35, 0.35}, {-101, 0, 0}, {0.35, 0.0, 1.0}};
        // Forty equal pixels give the carried error room to even out.
        for (int i = 0; i < 40; ++i) row.push_back({0.3, 0.7, 0.5});
        const std::vector<ShadeColor> before = row;
        drDitherPixelRow(row.data(), 0, static_cast<int>(row.size()) - 1);
        // 0.35 + 0.1 = 0.45: 0.4 is kept and 0.05 carried on.
        EXPECT_NEAR(row[0].red, 0.4, 1e-9);
        EXPECT_DOUBLE_EQ(row[1].red, -101) << "palette codes are left alone";
        EXPECT_NEAR(row[2].blue, 1.0, 1e-9) << "held to 1";
        // Every value lands on a level of the cube, and the error carried
        // keeps the row's total where it was.
        double in = 0, out = 0;
        // Starts after the three special pixels, whose code and clamped value would spoil the
        // sums.
        for (std::size_t i = 3; i < row.size(); ++i) {
            const double level = row[i].red / 0.2;
            EXPECT_NEAR(level, std::round(level), 1e-6) << i;
            in += before[i].red;
            out += row[i].red;
        }
        // What is still carried at the end of the row is missing from the sum, so the totals may
        // differ, but by no more than one level.
        EXPECT_NEAR(out, in, 0.2);
        // Single colours have their own carry, from 0 until reset.
        double r = 0.35, g = 0.35, b = 0.35;
        drDitherColor(&r, &g, &b);
        // With nothing carried, 0.35 does not reach the level 0.4 and falls to 0.2.
        EXPECT_NEAR(r, 0.2, 1e-9);
        drResetDither();
        r = 0.35;
        drDitherColor(&r, &g, &b);
        // 0.35 gets to 0.4 only with at least 0.05 added, so the reset does not put the carry back
        // to 0.
        EXPECT_NEAR(r, 0.4, 1e-9);
    });
}

TEST(Pixels, TrueColourRowsAreNotDithered) {
    runDrawing(32, [] {
        // 0.35 is no level of the colour cube, so dithering would have moved it to 0.2 or 0.4.
        std::vector<ShadeColor> row = {{0.35, 0.123, 0.9}};
        drDitherPixelRow(row.data(), 0, 0);
        EXPECT_DOUBLE_EQ(row[0].red, 0.35);
        double r = 0.35, g = 0.1, b = 0.2;
        drDitherColor(&r, &g, &b);
        EXPECT_DOUBLE_EQ(r, 0.35);
    });
}

TEST(Pixels, RowsOnAPaletteDisplayUseTheColourCube) {
    runDrawing(8, [] {
        selectClearedSmallWindow();
        int w, h;
        drGetCanvasSize(&w, &h);
        std::vector<ShadeColor> row = rowOf(40, {0.3, 0.6, 0.9});
        // A colour code in a dithered row must come out as its exact colour; the later loops start
        // at 1 to leave it out.
        row[0] = {-109, 0, 0};
        drDrawPixelRow(2, 0, 39, row.data());
        EXPECT_EQ(pixelAt(ownCanvas(5), 0, h - 2), kRed);
        for (int x = 1; x < 40; ++x) {
            const std::uint32_t c = pixelAt(ownCanvas(5), x, h - 2);
            // The cube's levels are 0.2 apart, which is 51 of 255, so each part must be a multiple
            // of 51.
            for (int shift : {16, 8, 0}) EXPECT_EQ(((c >> shift) & 0xFF) % 51, 0u) << std::hex << c;
            EXPECT_EQ(pixelAt(backingCanvas(5), x, h - 2), c);
        }
        // Dithering mixes neighbouring levels: the row's average stays near the colour.
        double red = 0;
        for (int x = 1; x < 40; ++x) red += ((pixelAt(ownCanvas(5), x, h - 2) >> 16) & 0xFF) / 255.0;
        // 0.3 lies midway between the levels 0.2 and 0.4, so about half of the 39 pixels must take
        // each.
        EXPECT_NEAR(red / 39, 0.3, 0.03);
        // With dithering off every pixel takes the same level.
        uiSetRowDithering(0);
        row = rowOf(40, {0.3, 0.6, 0.9});
        drDrawPixelRow(3, 1, 39, row.data());
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, h - 3), pixelAt(ownCanvas(5), 39, h - 3));
        // Dithering goes back on, as the setting would otherwise stay off for whatever is drawn
        // next.
        uiSetRowDithering(1);
    });
}

TEST(Pixels, BlocksArePlacedWithoutTheOrigin) {
    runDrawing(32, [] {
        selectClearedSmallWindow();
        // An origin other than 0 is set just to show that it does not move the block.
        drSetCanvasOrigin(5, 5, 5, -1);
        std::vector<ShadeColor> block = rowOf(8, {1, 0, 0});
        // Pixels run row by row from the top: in a block of 4 x 2, index 7 is column 3 of row 1,
        // which lands on (23, 31).
        block[7] = {0, 0, 1};
        EXPECT_EQ(drDrawPixelBlock(20, 30, 4, 2, block.data()), 0);
        for (const Canvas* c : {ownCanvas(5), backingCanvas(5)}) {
            EXPECT_EQ(pixelAt(c, 20, 30), kRed);
            EXPECT_EQ(pixelAt(c, 22, 31), kRed);
            EXPECT_EQ(pixelAt(c, 23, 31), 0x0000FFu);
            EXPECT_EQ(pixelAt(c, 24, 30), kWhite);
            EXPECT_EQ(pixelAt(c, 20, 32), kWhite);
        }
        EXPECT_EQ(drDrawPixelBlock(0, 0, 0, 5, block.data()), 1);
        // 70000 * 70000 is 4.9e9, more than a 32-bit int holds, and the buffer has only eight
        // pixels, so the size must be refused before a pixel is read.
        EXPECT_EQ(drDrawPixelBlock(0, 0, 70000, 70000, block.data()), 1);
    });
}

TEST(Pixels, PaletteIndexRowsFillTheViewport) {
    runDrawing(8, [] {
        selectClearedSmallWindow();
        int w, h;
        drGetCanvasSize(&w, &h);
        // Entry 25 is the cube's red; the rows run from the bottom up.
        std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h), std::vector<std::uint8_t>(w, 25));
        // Cube entries start at 20, red counts in steps of 1 and blue in steps of 36. Entry 25 is
        // red at level 5, 255; entry 20 + 144 = 164 is blue at level 4, 4 * 51 = 204.
        rows[static_cast<std::size_t>(h - 1)].assign(static_cast<std::size_t>(w), 20 + 36 * 4);  // top row: (0, 0, 204)
        // The pointers refer into rows, which must stay unchanged while they are in use.
        std::vector<const std::uint8_t*> pointers;
        for (const auto& r : rows) pointers.push_back(r.data());
        drSetViewport(0, 0.5, 0, 1);
        EXPECT_EQ(drDrawPaletteIndexRows(h, pointers.data()), 1);
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, h - 1), kRed);
        EXPECT_EQ(pixelAt(backingCanvas(5), w / 2 - 1, h / 2), kRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, 0), 0x0000CCu);
        EXPECT_EQ(pixelAt(ownCanvas(5), w / 2 + 1, h / 2), kWhite) << "outside the viewport";
        // Fewer rows than the canvas is high: the rows without a source stay.
        drSetViewport(0, 1, 0, 1);
        drClearCanvas();
        // The last row given goes to the top of the canvas and the first one lowest: with 3 rows,
        // row 0 lands on device row 2, and device row 3 keeps its white.
        EXPECT_EQ(drDrawPaletteIndexRows(3, pointers.data()), 1);
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, 2), kRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, 3), kWhite);
    });
}

TEST(Pixels, PackedDibsOfABitmap) {
    runDrawing(32, [] {
        HDC reference = GetDC(tkFrame);
        HBITMAP bitmap = CreateCompatibleBitmap(reference, 10, 3);
        HDC memory = CreateCompatibleDC(reference);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, 10, 3, WHITENESS);
        // A single red pixel in the top left corner shows which way up the rows are stored.
        SetPixelV(memory, 0, 0, RGB(255, 0, 0));
        // GetDIBits, the usual way to read such rows, requires that the bitmap is not selected
        // into a device context, so it is taken out first.
        SelectObject(memory, previous);

        Dib top(drBitmapToDib(bitmap, 24, memory, 1));
        EXPECT_EQ(top.header.biSize, 40u);
        EXPECT_EQ(top.header.biWidth, 10);
        // The last argument 1 asks for rows from the top down, which a DIB marks with a negative
        // height.
        EXPECT_EQ(top.header.biHeight, -3);
        EXPECT_EQ(top.header.biBitCount, 24);
        // DIB rows are padded to a multiple of 4 bytes: 10 pixels of 3 bytes are 30, stored as 32.
        EXPECT_EQ(top.header.biSizeImage, 32u * 3);
        EXPECT_EQ(top.header.biClrUsed, 0u);
        ASSERT_EQ(top.bytes.size(), 40u + 32 * 3);
        EXPECT_EQ(top.bytes[40 + 2], 255) << "the first row is the top one: blue, green, red";
        EXPECT_EQ(top.bytes[40 + 0], 0);

        Dib bottom(drBitmapToDib(bitmap, 24, memory, 0));
        EXPECT_EQ(bottom.header.biHeight, 3);
        // The top row is the third one stored, so it starts after two rows of 32 bytes, at 64
        // behind the header.
        EXPECT_EQ(bottom.bytes[40 + 64 + 2], 255) << "bottom-up: the top row comes last";

        Dib eight(drBitmapToDib(bitmap, 8, memory, 0));
        EXPECT_EQ(eight.header.biClrUsed, 256u);
        EXPECT_EQ(eight.header.biSizeImage, 12u * 3);
        // With 8 bits a pixel, 256 colour entries of 4 bytes stand between the header and the
        // rows, and a row of 10 bytes is padded to 12.
        EXPECT_EQ(eight.bytes.size(), 40u + 4 * 256 + 12 * 3);

        EXPECT_EQ(drBitmapToDib(nullptr, 24, memory, 0), nullptr);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(tkFrame, reference);
    });
}

TEST(Pixels, CapturedCanvasPixelsAreBlueGreenRed) {
    runDrawing(32, [] {
        selectClearedSmallWindow();
        drSetColor(9);
        drDrawFilledRectangle(0, 0, 4, 4);
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int count = -1, width = 0, height = 0;
        std::vector<std::uint16_t> map;
        std::vector<std::uint8_t> pixels;
        ASSERT_EQ(drCaptureCanvasPixels(-1, -1, &count, &map, &width, &height, &pixels), 0);
        int w, h;
        drGetCanvasSize(&w, &h);
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(map.empty());
        // The captured rows are packed without padding, unlike those of a DIB.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h * 3);
        EXPECT_EQ(pixels[0], 0);
        EXPECT_EQ(pixels[2], 255);
        EXPECT_EQ(pixels[3 * 5 + 0], 255) << "white beyond the rectangle";
        EXPECT_EQ(drCaptureCanvasPixels(5, 9, &count, &map, &width, &height, &pixels), 1) << "no such control";
    });
}

TEST(Pixels, CapturedPaletteCanvasHasAColourMap) {
    runDrawing(8, [] {
        selectClearedSmallWindow();
        drSetColor(9);
        drDrawFilledRectangle(0, 0, 4, 4);
        int count = 0, width = 0, height = 0;
        std::vector<std::uint16_t> map;
        std::vector<std::uint8_t> pixels;
        ASSERT_EQ(drCaptureCanvasPixels(-1, -1, &count, &map, &width, &height, &pixels), 0);
        EXPECT_EQ(count, 256);
        // The map is three runs of 256 values, first red, then green, then blue, so an entry's
        // parts are at index, 256 + index and 512 + index.
        ASSERT_EQ(map.size(), 768u);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
        const int index = pixels[0];
        // A part c is stored in 16 bits as c * 256 + 255: full red gives 65535, and the green and
        // blue of 0 give 255.
        EXPECT_EQ(map[index], 255 * 256 + 255);
        EXPECT_EQ(map[256 + index], 255);
        EXPECT_EQ(map[512 + index], 255);
        // The pixel at (10, 10) lies outside the rectangle, so its entry must be the white
        // background.
        const int white = pixels[static_cast<std::size_t>(width) * 10 + 10];
        EXPECT_EQ(map[512 + white], 255 * 256 + 255);
    });
}
