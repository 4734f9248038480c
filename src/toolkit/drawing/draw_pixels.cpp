// Rendered pixels: rows through the scan-line bitmap with error-diffusion
// dithering, rectangular blocks, rows of palette indexes, packed DIBs of a
// bitmap and the capture of a canvas's pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/util.h"
#include "platform/clipboard/global_memory.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/toolkit.h"

// Turns colours given as 0-to-1 channels or palette codes into device pixels and copies them to
// the current canvas, its backing and, in some modes, the mirror. Rows are built in the top row of
// one shared bitmap that stays selected in drScanDC; a block borrows that DC for a bitmap of its
// own and then puts the shared one back. Drawing gives up while drScanDC is null, so the scan line
// has to be made first. Dithering keeps its rounding error in two separate carries, for rows and
// for single colours. Capture works the other way, reading the backing's pixels out through a
// packed DIB or the raw bitmap bits.
HDC drScanDC = nullptr;
HBITMAP drScanBitmap = nullptr;
HBITMAP drScanPreviousBitmap = nullptr;
int drScanWidth = 0;

namespace {

// The error carried from one dithered pixel to the next: the scan-line carry
// runs on across rows and calls; the single-colour carry starts at 0.
struct Carry {
    double c[3] = {0, 0, 0};
    // Asks the next ditherStep to replace the carry with half a quantum before using it.
    bool start = false;
};
Carry gRowCarry{{0, 0, 0}, true};
Carry gColorCarry;

// Adds the carry to each channel, cuts the sum down to a multiple of the quantum and keeps the
// remainder for the next pixel. With a quantum of 0.25, a carry of 0.125 and a steady 0.30, the
// sums 0.425, 0.475 and 0.525 give 0.25, 0.25 and 0.5. The quantum must be above 0, because fmod
// by 0 is NaN and would stay in the carry; both callers check this.
void ditherStep(double* channels, Carry& carry) {
    const double q = drDitherQuantum;
    if (carry.start) {
        // Half a quantum makes the first pixel round to the nearest level instead of down.
        carry.c[0] = carry.c[1] = carry.c[2] = q / 2;
        carry.start = false;
    }
    for (int k = 0; k < 3; ++k) {
        double v = channels[k] + carry.c[k];
        carry.c[k] = std::fmod(v, q);
        v -= carry.c[k];
        // The remainder is taken before this limit, so what is cut off above 1.0 is dropped and
        // does not brighten the following pixels.
        channels[k] = std::min(v, 1.0);
    }
}

// Decodes a negative red as palette entry -red - 100 and packs it as 0x00RRGGBB: -105 gives entry
// 5. Codes outside the table are held to its ends, so -0.5 gives entry 0 and -400 gives entry 255.
std::uint32_t paletteRgb(double red) {
    const double code = -red - 100.0;
    const PALETTEENTRY& e = drPaletteTable[code > 0 ? (code < 255 ? static_cast<int>(code) : 255) : 0];
    return std::uint32_t(e.peRed) << 16 | std::uint32_t(e.peGreen) << 8 | e.peBlue;
}

// Rendered pixels as 0x00RRGGBB: each channel 0 to 1 as a byte, truncated,
// out-of-range and undefined values held to the byte's range; a negative red
// names a palette entry. Two channels are converted at a time where the
// processor has SSE2.
void convertRow(const ShadeColor* __restrict in, std::uint32_t* __restrict out, int n) {
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(255.0), low = _mm_setzero_pd();
    for (int i = 0; i < n; ++i) {
        // Reads the pixel as an array of doubles, which relies on red, green and blue lying next
        // to each other in that order.
        const double* p = &in[i].red;
        // max returns its second operand for NaN, so undefined channels give 0.
        const __m128d rg = _mm_min_pd(_mm_max_pd(_mm_mul_pd(_mm_loadu_pd(p), scale), low), scale);
        // Blue is loaded alone, so nothing that follows it in memory is read.
        const __m128d b = _mm_min_sd(_mm_max_sd(_mm_mul_sd(_mm_load_sd(p + 2), scale), low), scale);
        const __m128i irg = _mm_cvttpd_epi32(rg);
        // The sign is tested on the raw red, since the clamped value has already lost it. The low
        // lane holds red and the next one green, hence the shift by 4 bytes.
        out[i] = p[0] < 0 ? paletteRgb(p[0])
                          : static_cast<std::uint32_t>(_mm_cvtsi128_si32(irg)) << 16 |
                                static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(irg, 4))) << 8 |
                                static_cast<std::uint32_t>(_mm_cvttsd_si32(b));
    }
#else
    for (int i = 0; i < n; ++i) {
        const double c[3] = {in[i].red * 255.0, in[i].green * 255.0, in[i].blue * 255.0};
        std::uint32_t v = 0;
        for (double x : c) {
            // Written so that NaN fails the comparison and becomes 0, as in the SSE2 branch;
            // converting NaN to int would be undefined.
            x = x > 0.0 ? x : 0.0;
            x = x < 255.0 ? x : 255.0;
            // Red goes in first and is shifted up twice more, ending in bits 16 to 23. A channel
            // of 0.5 is 127.5 here and truncates to 127.
            v = v << 8 | static_cast<std::uint32_t>(static_cast<int>(x));
        }
        out[i] = in[i].red < 0 ? paletteRgb(in[i].red) : v;
    }
#endif
}

// Sends a single pixel through the row conversion, so that a colour computed alone matches the
// same colour in a row.
std::uint32_t pixelRgb(const ShadeColor& p) {
    std::uint32_t v;
    convertRow(&p, &v, 1);
    return v;
}

// Limits a block to sides of 1 to 65535 and 2^27 pixels in total: 65535 by 2048 passes, 65535 by
// 2049 does not. The long long parameters keep the product from overflowing.
bool bigEnough(long long w, long long h) {
    return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= (1LL << 27);
}

}  // namespace

// ---- The scan-line bitmap ----------------------------------------------------------------

void driMakeScanLine() {
    HDC reference = driReferenceDC();
    drScanDC = CreateCompatibleDC(reference);
    // The bitmap is made to match the reference DC, not drScanDC: a new memory DC holds a
    // monochrome bitmap, and one compatible with it would be monochrome too.
    drScanBitmap = drScanDC ? CreateCompatibleBitmap(reference, 1500, 3) : nullptr;
    driReleaseReferenceDC(reference);
    // On failure drScanDC goes back to null, which is the sign the drawing functions test for.
    if (!drScanBitmap) {
        if (drScanDC) DeleteDC(drScanDC);
        drScanDC = nullptr;
        return;
    }
    drScanWidth = 1500;
    // The DC's original bitmap is kept, because ours can be deleted only after another one has
    // been selected in its place.
    drScanPreviousBitmap = static_cast<HBITMAP>(SelectObject(drScanDC, drScanBitmap));
    driRealizePalette(drScanDC);
}

// Widens the scan line when a row needs more room and does not shrink it again. The old pixels are
// not carried over, so callers ask for the width before they write the row. On false the existing
// bitmap remains in use.
bool driEnsureScanWidth(int width) {
    if (!drScanDC) return false;
    if (width <= drScanWidth) return true;
    // Rows as wide as today's screens and wider canvases get a scan line of
    // their own width.
    if (width > 65535) return false;
    HDC reference = driReferenceDC();
    HBITMAP wider = CreateCompatibleBitmap(reference, width, 3);
    driReleaseReferenceDC(reference);
    if (!wider) return false;
    // Selecting the wider bitmap releases the old one, which GDI would not delete while selected.
    // The bitmap this call returns is drScanBitmap itself, so drScanPreviousBitmap stays as it
    // was.
    SelectObject(drScanDC, wider);
    DeleteObject(drScanBitmap);
    drScanBitmap = wider;
    drScanWidth = width;
    return true;
}

void driShutdownPixels() {
    // The carries are reset before the test of drScanDC, so they start afresh even if the scan
    // line was never made.
    gRowCarry = Carry{{0, 0, 0}, true};
    gColorCarry = Carry{};
    if (!drScanDC) return;
    SelectObject(drScanDC, drScanPreviousBitmap);
    DeleteObject(drScanBitmap);
    DeleteDC(drScanDC);
    drScanDC = nullptr;
    drScanBitmap = nullptr;
    drScanPreviousBitmap = nullptr;
    drScanWidth = 0;
}

// ---- Dithering --------------------------------------------------------------------------------

void drDitherPixelRow(ShadeColor* pixels, int x0, int x1) {
    // The range x0 to x1 includes both ends and indexes the caller's array directly; the pixels
    // are changed in place.
    if (drColorMode > 10 || !pixels || drDitherQuantum <= 0) return;
    for (int x = x0; x <= x1; ++x) {
        ShadeColor& p = pixels[x];
        // A palette code is not an intensity, so it is left alone and the carry passes over it to
        // the next RGB pixel.
        if (p.red < 0) continue;
        double c[3] = {p.red, p.green, p.blue};
        ditherStep(c, gRowCarry);
        p.red = c[0];
        p.green = c[1];
        p.blue = c[2];
    }
}

// Dithers one colour in place with a carry of its own, so that calls made between rows do not
// disturb the pattern of the rows.
void drDitherColor(double* red, double* green, double* blue) {
    if (drColorMode > 10 || !red || !green || !blue || drDitherQuantum <= 0) return;
    double c[3] = {*red, *green, *blue};
    ditherStep(c, gColorCarry);
    *red = c[0];
    *green = c[1];
    *blue = c[2];
}

// Takes effect at the next drDitherColor that dithers, and leaves the row carry untouched.
void drResetDither() { gColorCarry.start = true; }

// ---- Rows ---------------------------------------------------------------------------------------

namespace {

// The scan row's pixels sx.. (n of them) put at (x, r) of the canvas, its
// backing, and the mirror (the printed page) where the mirror mode repeats
// drawing there; a metafile being recorded gets the row as a stretched
// copy, which is what it can hold. colorOf(i) is pixel i's colour, for a
// mirror that cannot stretch a copy.
template <typename ColorOf>
void driPutScanRow(Canvas* own, int x, int r, int n, int sx, ColorOf colorOf) {
    if (drMetafileLock)
        StretchBlt(own->dc, x, r, n, 1, drScanDC, sx, 0, n, 1, SRCCOPY);
    else
        BitBlt(own->dc, x, r, n, 1, drScanDC, sx, 0, SRCCOPY);
    // The backing canvas gets every row, whatever the mirror mode, so that
    // it can repaint the window; once is enough.
    if (drCurrentBacking && drCurrentBacking->dc) BitBlt(drCurrentBacking->dc, x, r, n, 1, drScanDC, sx, 0, SRCCOPY);
    // While a metafile is recorded, the row goes no further than the recording and the backing.
    if (drMetafileLock) return;

    const int mode = driMirrorMode();
    if (mode == 2 || mode == 3) driInvalidateBacking();
    Canvas* mirror = (mode == 1 || mode == 3 || mode == 5) && drCurrentMirror && drCurrentMirror->dc ? drCurrentMirror : nullptr;
    if (!mirror) return;
    // A row covers the page up to where the next row and the next column
    // begin: at a scale that is no whole number, a height and width of
    // their own, truncated, would leave a line of paper every few rows.
    const int top = driMirrorY(r), left = driMirrorX(x);
    // Width and height are the distance between neighbouring mapped edges, so adjacent rows meet
    // exactly whatever the scale.
    if (GetDeviceCaps(mirror->dc, RASTERCAPS) & RC_STRETCHBLT) {
        StretchBlt(mirror->dc, left, top, driMirrorX(x + n) - left, driMirrorY(r + 1) - top, drScanDC, sx, 0, n, 1,
                   SRCCOPY);
        return;
    }
    // Without stretching, each pixel becomes a filled rectangle between the same mapped edges,
    // with its colour taken from colorOf.
    for (int i = 0; i < n; ++i) {
        const RECT cell{driMirrorX(x + i), top, driMirrorX(x + i + 1), driMirrorY(r + 1)};
        HBRUSH brush = CreateSolidBrush(colorOf(i));
        FillRect(mirror->dc, &cell, brush);
        DeleteObject(brush);
    }
}

}  // namespace

// Draws pixels[x0] to pixels[x1], both included, on the row y counted up from the bottom: y = 1 is
// the lowest row of the canvas and y = height the top one. Returns 1 whether or not anything was
// drawn. With row dithering on, the caller's pixels are overwritten by their dithered values.
int drDrawPixelRow(int y, int x0, int x1, ShadeColor* pixels) {
    Canvas* own = driOwn();
    if (!own || !drScanDC || !pixels || x1 < x0 || x0 < 0) return 1;
    // Counted in 64 bits, because x1 - x0 + 1 overflows an int when x0 is 0 and x1 is the largest
    // int.
    const long long count = static_cast<long long>(x1) - x0 + 1;
    if (count > 65535 || !driEnsureScanWidth(static_cast<int>(count))) return 1;
    const int n = static_cast<int>(count);
    if (uiGetRowDithering()) drDitherPixelRow(pixels, x0, x1);
    const int r = own->originY + own->height - y;
    const ShadeColor* row = pixels + x0;
    // On a display without a palette the row can be converted straight into the bitmap's own
    // storage, whose first n pixels are the top row; otherwise it is written through driWriteLine.
    platform::Surface* scan = drIsPaletteDisplay() ? nullptr : platform::gdiBitmapSurface(drScanBitmap);
    if (scan && n <= scan->width) {
        convertRow(row, scan->pixels.data(), n);
        scan->paletteSlots.clear();
    } else {
        driWriteLine(drScanDC, drScanBitmap, 0, n, [row](int i) { return pixelRgb(row[i]); });
    }

    driPutScanRow(own, x0 + own->originX, r, n, 0, [row](int i) { return driRgbColor(pixelRgb(row[i])); });
    return 1;
}

// ---- Blocks -------------------------------------------------------------------------------------

int drDrawPixelBlock(int x, int y, int width, int height, const ShadeColor* pixels) {
    Canvas* own = driOwn();
    // Returns 1 when nothing could be drawn and 0 once the block is drawn.
    if (!own || !drScanDC || !pixels || !bigEnough(width, height)) return 1;
    HDC reference = driReferenceDC();
    HBITMAP block = CreateCompatibleBitmap(reference, width, height);
    driReleaseReferenceDC(reference);
    if (!block) return 1;
    // The block takes the scan line's place in drScanDC, so there must be no return between here
    // and the SelectObject that restores it.
    SelectObject(drScanDC, block);
    for (int j = 0; j < height; ++j) {
        const ShadeColor* row = pixels + static_cast<std::size_t>(j) * width;
        // Block pixels are always RGB: a negative red is no palette code here.
        driWriteLine(drScanDC, block, j, width, [row](int i) {
            ShadeColor p = row[i];
            if (p.red < 0) p.red = 0;
            return pixelRgb(p);
        });
    }
    BitBlt(own->dc, x, y, width, height, drScanDC, 0, 0, SRCCOPY);
    if (drCurrentBacking && drCurrentBacking->dc) BitBlt(drCurrentBacking->dc, x, y, width, height, drScanDC, 0, 0, SRCCOPY);
    const DrRepeat r = driRepeatTargets();
    if (r.mirror)
        StretchBlt(r.mirror->dc, driMirrorX(x), driMirrorY(y), driMirrorX(x + width) - driMirrorX(x),
                   driMirrorY(y + height) - driMirrorY(y), drScanDC, 0, 0, width, height, SRCCOPY);
    // Later rows expect the scan bitmap in this DC, and the block cannot be deleted while it is
    // still selected.
    SelectObject(drScanDC, drScanBitmap);
    DeleteObject(block);
    return 0;
}

// ---- Palette index rows -------------------------------------------------------------------------

int drDrawPaletteIndexRows(int count, const std::uint8_t* const* rows) {
    Canvas* own = driOwn();
    if (!own || !drScanDC || !rows || count <= 0) return 1;
    const int w = drCanvasWidth, h = drCanvasHeight;
    if (w <= 0 || h <= 0 || !driEnsureScanWidth(w)) return 1;
    const int xa = drPixel(w * drViewport[0]);
    const int span = drPixel(w * drViewport[1]) - xa;
    // Viewport heights are fractions measured from the bottom, while device rows count from the
    // top. With h = 200 and a viewport from 0.25 to 0.75, the rows 50 to 149 are drawn.
    const int first = std::max(0, drPixel((1 - drViewport[3]) * h));
    const int last = drPixel((1 - drViewport[2]) * h);
    for (int i = first; i < last; ++i) {
        // The caller's rows run from the bottom up: with count = 200, device row 50 takes
        // rows[149].
        const int source = count - 1 - i;
        // Device rows the caller gave no row for stay as they are.
        if (source < 0 || source >= count || !rows[source]) continue;
        const std::uint8_t* row = rows[source];
        // The full canvas width is written, so each row supplied needs w indexes even when the
        // viewport is narrower; the copy below then takes just the viewport's columns.
        for (int j = w - 1; j >= 0; --j) SetPixelV(drScanDC, j, 0, PALETTEINDEX(row[j]));
        BitBlt(own->dc, xa, i, span, 1, drScanDC, xa, 0, SRCCOPY);
        if (drCurrentBacking && drCurrentBacking->dc) BitBlt(drCurrentBacking->dc, xa, i, span, 1, drScanDC, xa, 0, SRCCOPY);
    }
    return 1;
}

// ---- Colour codes and rows of them -----------------------------------------------------------

std::uint32_t drGetNearestColorCode(const double* rgb) {
    // The code is a palette index on a palette display and 0x00RRGGBB elsewhere, where {1, 0.5, 0}
    // gives 0xFF7F00. drDrawPaletteIndexRow makes the same distinction when it draws such codes.
    // Null gives 0.
    if (!rgb) return 0;
    if (drIsPaletteDisplay()) {
        double c[3] = {rgb[0], rgb[1], rgb[2]};
        return drGetNearestColorIndex(c);
    }
    return pixelRgb(ShadeColor{rgb[0], rgb[1], rgb[2]});
}

std::uint32_t drGetRampColorCode(double value) {
    double rgb[3];
    drGetRampColor(value, &rgb[0], &rgb[1], &rgb[2]);
    return drGetNearestColorCode(rgb);
}

// Draws one row of codes as drGetNearestColorCode makes them, with y = 0 at the bottom of the
// canvas. Returns 0 if drawn and 1 if not, which includes rows outside the viewport.
int drDrawPaletteIndexRow(int y, const std::uint32_t* row) {
    Canvas* own = driOwn();
    if (!own || !drScanDC || !row) return 1;
    const int w = drCanvasWidth, h = drCanvasHeight;
    if (w <= 0 || h <= 0 || y < 0 || y >= h || !driEnsureScanWidth(w)) return 1;
    const int i = h - 1 - y;
    const int first = std::max(0, drPixel((1 - drViewport[3]) * h));
    const int last = drPixel((1 - drViewport[2]) * h);
    if (i < first || i >= last) return 1;
    const int xa = drPixel(w * drViewport[0]);
    const int span = drPixel(w * drViewport[1]) - xa;
    if (drIsPaletteDisplay()) {
        for (int j = w - 1; j >= 0; --j) SetPixelV(drScanDC, j, 0, PALETTEINDEX(row[j] & 0xFF));
    } else {
        driWriteLine(drScanDC, drScanBitmap, 0, w, [row](int j) { return row[j]; });
    }
    // A printed page and a metafile take the rows of a z-buffered picture
    // as they take any other rendered rows.
    const bool palette = drIsPaletteDisplay();
    // The scan row was filled from canvas column 0, so the copy starts at column xa in the source
    // too, and pixel k of the span is row[xa + k].
    driPutScanRow(own, xa, i, span, xa, [row, xa, palette](int k) {
        const std::uint32_t c = row[xa + k];
        return palette ? PALETTEINDEX(c & 0xFF) : driRgbColor(c);
    });
    return 0;
}

// ---- Packed DIBs ------------------------------------------------------------------------------------

HGLOBAL drBitmapToDib(HBITMAP bitmap, int bits, HDC dc, int topDown) {
    BITMAP bm;
    // Null is returned for a missing bitmap, an unsupported depth or failed allocation; otherwise
    // the caller owns the block and must release it with GlobalFree.
    if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) == 0) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
    const std::size_t width = static_cast<std::size_t>(bm.bmWidth), height = static_cast<std::size_t>(bm.bmHeight);
    // DIB rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 4 words
    // or 16 bytes.
    const std::size_t rowSize = ((static_cast<std::size_t>(bits) * width + 31) / 32) * 4;
    const std::size_t colors = bits <= 8 ? std::size_t(1) << bits : 0;
    const std::size_t image = rowSize * height;
    // The packed layout is the 40-byte header, then 4 bytes per table colour, then the rows.
    // Depths above 8 bits have no table.
    HGLOBAL block = GlobalAlloc(GHND, 40 + 4 * colors + image);
    if (!block) return nullptr;
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
    static_assert(sizeof(BITMAPINFOHEADER) == 40);
    BITMAPINFOHEADER header;
    header.biSize = 40;
    header.biWidth = bm.bmWidth;
    // A negative height tells GDI to store the top row first.
    header.biHeight = topDown ? -bm.bmHeight : bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(image);
    header.biClrUsed = static_cast<DWORD>(colors);
    std::memcpy(bytes, &header, sizeof header);
    if (bits == 8) driRealizePalette(dc);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bytes + 40 + 4 * colors, reinterpret_cast<BITMAPINFO*>(bytes),
              DIB_RGB_COLORS);
    // The system may have changed the count of colours used.
    const DWORD used = static_cast<DWORD>(colors);
    std::memcpy(bytes + offsetof(BITMAPINFOHEADER, biClrUsed), &used, sizeof used);
    GlobalUnlock(block);
    return block;
}

// ---- Capture ----------------------------------------------------------------------------------------

int drCaptureCanvasPixels(int window, int control, int* colorCount, std::vector<std::uint16_t>* colorMap, int* width,
                          int* height, std::vector<std::uint8_t>* pixels) {
    if (!colorCount || !colorMap || !width || !height || !pixels) return 1;
    // Passing -1 selects the current window.
    if (window == -1) window = drCurrentWindow;
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::WindowOnly, s) || !s.handle || !*s.own) return 1;
    const Canvas* own = *s.own;
    const int x0 = own->originX, y0 = own->originY, w = own->width, h = own->height;
    if (!drCurrentBacking || !drCurrentBacking->dc || w <= 0 || h <= 0) return 1;
    HDC windowDC = GetDC(s.handle);
    if (!windowDC) return 1;
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(windowDC, w, h) : nullptr;
    // Shared by the exits from here on; it copes with a DC or bitmap that was not created.
    auto release = [&] {
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        ReleaseDC(s.handle, windowDC);
    };
    if (!bitmap) {
        release();
        return 1;
    }
    driRealizePalette(windowDC);
    driRealizePalette(memory);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, drCurrentBacking->dc, x0, y0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected in a DC, so it is taken out before its
    // bits are read.
    SelectObject(memory, previous);

    BITMAP bm;
    GetObjectA(bitmap, sizeof bm, &bm);
    const int B = bm.bmBitsPixel, R = bm.bmWidthBytes, H = bm.bmHeight;
    *width = w;
    *height = H;
    *colorCount = B < 16 ? 256 : 0;
    colorMap->clear();
    pixels->clear();
    if (tkIsFullWin32() && B != 8) {
        HGLOBAL dib = drBitmapToDib(bitmap, drIsPaletteDisplay() ? 8 : 24, memory, 1);
        if (!dib) {
            release();
            return 1;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        const std::size_t colors = header.biBitCount <= 8 ? std::size_t(1) << header.biBitCount : 0;
        const std::uint8_t* image = bytes + 40 + 4 * colors;
        const std::size_t L = H > 0 ? header.biSizeImage / static_cast<std::size_t>(H) : 0;
        // A 24-bit row without padding allows one copy of the whole image: width 4 gives 12 bytes.
        // Width 5 gives 15 bytes padded to 16, so the rows are copied singly and the padding is
        // left behind. The bytes keep the DIB order of blue, green, red.
        if (L % 3 == 0 && L / 3 == static_cast<std::size_t>(w)) {
            pixels->assign(image, image + header.biSizeImage);
        } else {
            pixels->resize(static_cast<std::size_t>(H) * w * 3);
            for (int row = 0; row < H; ++row)
                std::memcpy(pixels->data() + static_cast<std::size_t>(row) * w * 3, image + row * L,
                            static_cast<std::size_t>(w) * 3);
        }
        GlobalUnlock(dib);
        GlobalFree(dib);
    } else {
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(R) * H);
        GetBitmapBits(bitmap, static_cast<LONG>(raw.size()), raw.data());
        const int bytesPerPixel = B == 8 ? 1 : 3;
        // Tells 4-byte from 3-byte pixels by the row size: R = 20 at width 5 means 4 bytes, of
        // which the first 3 are kept.
        const int stride = B == 8 ? 1 : (R / w == 4 ? 4 : 3);
        pixels->resize(static_cast<std::size_t>(H) * w * bytesPerPixel);
        for (int row = 0; row < H; ++row)
            for (int x = 0; x < w; ++x)
                std::memcpy(pixels->data() + (static_cast<std::size_t>(row) * w + x) * bytesPerPixel,
                            raw.data() + static_cast<std::size_t>(row) * R + static_cast<std::size_t>(x) * stride,
                            static_cast<std::size_t>(bytesPerPixel));
    }
    if (*colorCount == 256) {
        // The map is three runs of 256 values, reds, then greens, then blues; the 20 entries after
        // the first 236 stay 0.
        colorMap->assign(768, 0);
        PALETTEENTRY entries[256];
        const UINT got = std::min<UINT>(GetSystemPaletteEntries(windowDC, 0, 236, entries), 236);
        // Widens a byte to 16 bits as value * 256 + 255, so 255 becomes 65535 and 0 becomes 255.
        for (UINT i = 0; i < got; ++i) {
            (*colorMap)[i] = static_cast<std::uint16_t>(entries[i].peRed * 256 + 255);
            (*colorMap)[256 + i] = static_cast<std::uint16_t>(entries[i].peGreen * 256 + 255);
            (*colorMap)[512 + i] = static_cast<std::uint16_t>(entries[i].peBlue * 256 + 255);
        }
    }
    release();
    return 0;
}
