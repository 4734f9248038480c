// Bitmaps, DIB conversion in every depth, and block transfers with the
// three-operand raster operations and stretching.
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile.h"

using namespace gdi;

namespace {

constexpr long long kMaxPixels = 1LL << 27;  // 512 MiB of pixels: larger fails cleanly
constexpr int kMaxSide = 65535;

// A bitmap of w x h program pixels, each scale x scale pixels of its
// surface (1 when that would be too large).
Bitmap* newBitmap(int w, int h, int bpp, std::uint32_t fill, int scale = 1) {
    // Gives null for a negative or oversized side, for too many pixels and when memory runs out,
    // so callers must test the result.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    if (w == 0 || h == 0) {
        // An empty request gives the 1 x 1 monochrome bitmap, as ever.
        w = h = 1;
        bpp = 1;
        fill = 0;
        scale = 1;
    }
    if (static_cast<long long>(w) * h > kMaxPixels) return nullptr;
    // Too large a scaled surface falls back to scale 1 instead of failing. An 8000 x 8000 bitmap
    // at scale 2 would need 256 million surface pixels, over the limit of about 134 million, so it
    // gets 64 million.
    if (scale < 1 || static_cast<long long>(w) * h * scale * scale > kMaxPixels || w * scale > kMaxSide ||
        h * scale > kMaxSide)
        scale = 1;
    auto* b = new (std::nothrow) Bitmap;
    if (!b) return nullptr;
    try {
        b->surf.scale = scale;
        b->surf.resize(w * scale, h * scale, fill);
    } catch (const std::bad_alloc&) {
        delete b;
        return nullptr;
    }
    b->bpp = bpp;
    // Registration comes last, so a bitmap whose pixels could not be allocated is deleted without
    // ever having been registered.
    registerObject(b);
    return b;
}

// Surface pixels are 0x00RRGGBB, with red in the high byte. Red 255, green 128 and blue 0 give
// 0xFF8000. A COLORREF has red in the low byte, so the two must not be mixed.
inline std::uint32_t rgbOf(const RGBQUAD& q) {
    return (std::uint32_t(q.rgbRed) << 16) | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

inline std::uint32_t rgbOf(const PALETTEENTRY& e) {
    return (std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue;
}

// --- DIB descriptions -------------------------------------------------------

struct DibFormat {
    int width = 0, height = 0;  // height positive
    bool topDown = false;
    int bpp = 0;
    // Distance from one scan line to the next. readFormat rounds it up to 4 bytes for DIBs, while
    // GetBitmapBits and SetBitmapBits fill in rows rounded to 2 bytes.
    std::size_t rowBytes = 0;
    std::vector<std::uint32_t> colors;  // for bpp <= 8
    // Red, green, blue in that order; the row coders derive each channel's place in a pixel from
    // its index as 16 - 8 * c.
    std::uint32_t masks[3] = {0, 0, 0};
    int shifts[3] = {0, 0, 0}, widths[3] = {0, 0, 0};
};

// Number of colours stored after the header. At 4 bits a pixel, a biClrUsed of 5 gives 5, while 0,
// 16 or 200 gives the full 16.
int tableSize(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    const int full = 1 << h.biBitCount;
    return (h.biClrUsed && static_cast<int>(h.biClrUsed) < full) ? static_cast<int>(h.biClrUsed) : full;
}

// Finds the lowest set bit and the length of the run of ones from there: 0x03E0 gives shift 5 and
// width 5. A zero mask must return early, as the search for its first set bit would not end; its
// width of 0 makes expand give 0.
void maskShape(std::uint32_t m, int& shift, int& width) {
    shift = width = 0;
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + width < 32 && ((m >> (shift + width)) & 1)) ++width;
}

const Palette* dcPalette(PlatformDC* dc) {
    return dc && dc->st.palette ? dc->st.palette : defaultPalette();
}

// Reads the header and colour table; false for anything we cannot read.
bool readFormat(const BITMAPINFO* info, UINT usage, PlatformDC* dc, DibFormat& f) {
    // Callers must drop f when this returns false, since the fields are filled as the checks go
    // along.
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxSide) return false;
    // The range is tested before the height is negated below, because negating the smallest LONG
    // would overflow.
    if (h.biHeight < -kMaxSide || h.biHeight > kMaxSide) return false;
    if (h.biPlanes != 1 && h.biPlanes != 0) return false;
    f.width = h.biWidth;
    f.topDown = h.biHeight < 0;
    f.height = f.topDown ? -h.biHeight : h.biHeight;
    if (static_cast<long long>(f.width) * f.height > kMaxPixels) return false;
    f.bpp = h.biBitCount;
    switch (f.bpp) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return false;
    }
    // Run-length compressed DIBs are refused here, so the row coders can count on a fixed rowBytes
    // for each scan line.
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (f.bpp == 16 || f.bpp == 32)))
        return false;
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
    // words, or 16 bytes.
    f.rowBytes = ((static_cast<std::size_t>(f.width) * f.bpp + 31) / 32) * 4;
    const auto* after = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    if (f.bpp <= 8) {
        const int n = tableSize(h);
        // Sized for the full depth even when the file stores fewer colours, so whatever index a
        // pixel holds stays inside the table. Entries that are not stored come out black.
        f.colors.assign(static_cast<std::size_t>(1) << f.bpp, 0);
        if (usage == DIB_PAL_COLORS) {
            const Palette* pal = dcPalette(dc);
            for (int i = 0; i < n; ++i) {
                WORD idx;
                // With DIB_PAL_COLORS the table holds 16-bit palette indices instead of colours.
                // They are copied out with memcpy because the table need not be aligned, and an
                // index past the palette's end leaves black.
                std::memcpy(&idx, after + 2 * i, 2);
                if (idx < pal->entries.size()) f.colors[static_cast<std::size_t>(i)] = rgbOf(pal->entries[idx]);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                RGBQUAD q;
                std::memcpy(&q, after + 4 * i, 4);
                f.colors[static_cast<std::size_t>(i)] = rgbOf(q);
            }
        }
    } else if (h.biCompression == BI_BITFIELDS) {
        std::memcpy(f.masks, after, 12);
    } else if (f.bpp == 16) {
        // Plain 16-bit pixels have five bits a channel, with the top bit unused.
        f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
    } else {
        f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
    }
    for (int c = 0; c < 3; ++c) maskShape(f.masks[c], f.shifts[c], f.widths[c]);
    return true;
}

// Widens a channel of the given width to 8 bits. For 5 bits, 31 becomes 1023 after two rounds and
// 1023 >> 2 is 255; 16 becomes 528 and then 132. A plain shift would turn 31 into 248, so white
// would come out grey.
inline std::uint8_t expand(std::uint32_t v, int width) {
    if (width <= 0) return 0;
    if (width >= 8) return static_cast<std::uint8_t>(v >> (width - 8));
    // Replicate the top bits so full scale maps to 255.
    std::uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        out = (out << width) | v;
        have += width;
    }
    return static_cast<std::uint8_t>(out >> (have - 8));
}

// src must hold a full row of f.rowBytes and out must have room for f.width pixels; neither is
// checked here.
void decodeRow(const DibFormat& f, const std::uint8_t* src, std::uint32_t* out) {
    switch (f.bpp) {
        case 1:
            // The leftmost pixel is the top bit of the first byte: x = 0 reads bit 7 and x = 9
            // reads bit 6 of the second byte.
            for (int x = 0; x < f.width; ++x) out[x] = f.colors[(src[x >> 3] >> (7 - (x & 7))) & 1];
            return;
        case 4:
            // An even x takes the high half of the byte and an odd x the low half.
            for (int x = 0; x < f.width; ++x) out[x] = f.colors[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            return;
        case 8:
            for (int x = 0; x < f.width; ++x) out[x] = f.colors[src[x]];
            return;
        case 24:
            // Bytes are stored blue, green, red.
            for (int x = 0; x < f.width; ++x)
                out[x] = (std::uint32_t(src[3 * x + 2]) << 16) | (std::uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
            return;
        default: {
            const int bytes = f.bpp / 8;
            for (int x = 0; x < f.width; ++x) {
                // The pixel is put together low byte first, whatever the byte order of the host.
                // In a 16-bit pixel of 0x7C00 the red mask then leaves 31, which expands to 255
                // and gives 0xFF0000.
                std::uint32_t v = 0;
                for (int k = 0; k < bytes; ++k) v |= std::uint32_t(src[bytes * x + k]) << (8 * k);
                std::uint32_t rgb = 0;
                for (int c = 0; c < 3; ++c)
                    rgb |= std::uint32_t(expand((v & f.masks[c]) >> f.shifts[c], f.widths[c])) << (16 - 8 * c);
                out[x] = rgb;
            }
            return;
        }
    }
}

// Nearest colour table entry, remembered per colour.
struct Quantizer {
    // Not owned, and it must be set before index is called. The memo holds answers for this one
    // table, so another table needs another Quantizer.
    const std::vector<std::uint32_t>* table = nullptr;
    std::unordered_map<std::uint32_t, std::uint8_t> memo;
    // Gives the entry with the smallest squared distance over red, green and blue. On a tie the
    // lower index wins, because a later entry must be strictly nearer. The memo saves the search
    // for colours that come back, which matters as a row coder asks once per pixel.
    std::uint8_t index(std::uint32_t rgb) {
        auto it = memo.find(rgb);
        if (it != memo.end()) return it->second;
        int best = 0, bestD = 0x7FFFFFFF;
        for (std::size_t i = 0; i < table->size(); ++i) {
            const std::uint32_t c = (*table)[i];
            const int dr = int((c >> 16) & 0xFF) - int((rgb >> 16) & 0xFF);
            const int dg = int((c >> 8) & 0xFF) - int((rgb >> 8) & 0xFF);
            const int db = int(c & 0xFF) - int(rgb & 0xFF);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
                if (!d) break;
            }
        }
        memo.emplace(rgb, static_cast<std::uint8_t>(best));
        return static_cast<std::uint8_t>(best);
    }
};

void encodeRow(const DibFormat& f, const std::uint32_t* in, std::uint8_t* dst, Quantizer& q) {
    // The 1-bit and 4-bit cases or their pixels into the bytes, so the row must start at zero.
    // This also clears the padding at its end.
    std::memset(dst, 0, f.rowBytes);
    switch (f.bpp) {
        case 1:
            for (int x = 0; x < f.width; ++x)
                if (q.index(in[x])) dst[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            return;
        case 4:
            // Two pixels share a byte, the even one in the high half, matching decodeRow.
            for (int x = 0; x < f.width; ++x) dst[x >> 1] |= static_cast<std::uint8_t>(q.index(in[x]) << ((x & 1) ? 0 : 4));
            return;
        case 8:
            for (int x = 0; x < f.width; ++x) dst[x] = q.index(in[x]);
            return;
        case 24:
            for (int x = 0; x < f.width; ++x) {
                dst[3 * x] = static_cast<std::uint8_t>(in[x]);
                dst[3 * x + 1] = static_cast<std::uint8_t>(in[x] >> 8);
                dst[3 * x + 2] = static_cast<std::uint8_t>(in[x] >> 16);
            }
            return;
        default: {
            const int bytes = f.bpp / 8;
            for (int x = 0; x < f.width; ++x) {
                std::uint32_t v = 0;
                for (int c = 0; c < 3; ++c) {
                    const std::uint32_t ch = (in[x] >> (16 - 8 * c)) & 0xFF;
                    const std::uint32_t w = static_cast<std::uint32_t>(f.widths[c]);
                    // Fits the 8-bit channel to the mask by dropping low bits: with 5 bits, 255
                    // becomes 31 and 200 becomes 25. A mask wider than 8 bits gets zeros below the
                    // value.
                    const std::uint32_t scaled = w >= 8 ? ch << (w - 8) : ch >> (8 - w);
                    v |= (scaled << f.shifts[c]) & f.masks[c];
                }
                for (int k = 0; k < bytes; ++k) dst[bytes * x + k] = static_cast<std::uint8_t>(v >> (8 * k));
            }
            return;
        }
    }
}

// The colour table GetDIBits hands out for a depth.
std::vector<std::uint32_t> defaultTable(int bpp, PlatformDC* dc) {
    std::vector<std::uint32_t> t;
    const Palette* pal = dcPalette(dc);
    // Black at 0 and white at 1; encodeRow depends on this order, since it sets a bit for any
    // index other than 0.
    if (bpp == 1) return {0x000000, 0xFFFFFF};
    if (bpp == 4) {
        const Palette* def = defaultPalette();
        // The 16 colours of the classic VGA set: 8 dark, then light.
        const int order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19};
        for (int i : order) t.push_back(rgbOf(def->entries[static_cast<std::size_t>(i)]));
        // The two greys are set outright, so they do not depend on what the default palette holds
        // at the entries copied there.
        t[7] = 0xC0C0C0;
        t[8] = 0x808080;
        return t;
    }
    // A palette other than the default is handed out in its own order, padded with black or cut to
    // 256 entries.
    if (pal != defaultPalette()) {
        for (std::size_t i = 0; i < 256; ++i) t.push_back(i < pal->entries.size() ? rgbOf(pal->entries[i]) : 0);
        return t;
    }
    // Layout for the default palette: 10 fixed colours at 0 to 9, a 6 x 6 x 6 colour cube at 10 to
    // 225, 20 greys at 226 to 245, and the other 10 fixed colours at 246 to 255.
    t.assign(256, 0);
    const Palette* def = defaultPalette();
    for (int i = 0; i < 10; ++i) t[static_cast<std::size_t>(i)] = rgbOf(def->entries[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 10; ++i) t[246 + static_cast<std::size_t>(i)] = rgbOf(def->entries[10 + static_cast<std::size_t>(i)]);
    // Red runs fastest in the cube, so a colour sits at 10 + r + 6 * g + 36 * b with steps of 51:
    // index 11 is 0x330000. The greys that follow go from 8 to 236 in steps of 12.
    int k = 10;
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) t[static_cast<std::size_t>(k++)] = (std::uint32_t(51 * r) << 16) | (std::uint32_t(51 * g) << 8) | (51 * b);
    for (int i = 0; k < 246; ++i, ++k) {
        const std::uint32_t v = static_cast<std::uint32_t>(8 + i * 12);
        t[static_cast<std::size_t>(k)] = (v << 16) | (v << 8) | v;
    }
    return t;
}

std::vector<std::uint32_t> systemTable() {
    // GetBitmapBits and SetBitmapBits use this table at 8 bits, where a byte means a system
    // palette slot and not an entry of the bitmap's own.
    std::vector<std::uint32_t> t(256);
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = rgbOf(systemPaletteEntry(i));
    return t;
}

// Decodes DIB scan lines [first, first + count) into an image of the whole
// DIB (top row first); rows outside stay missing.
bool decodeDib(const BITMAPINFO* info, const void* bits, UINT usage, PlatformDC* dc, int first, int count,
               platform::Surface& out, std::vector<char>& have, DibFormat& f) {
    // The surface has the DIB's own size at one pixel per DIB pixel. On false, out, have and f
    // must not be used.
    if (!bits || !readFormat(info, usage, dc, f)) return false;
    try {
        out.resize(f.width, f.height, 0);
        have.assign(static_cast<std::size_t>(f.height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto* src = static_cast<const std::uint8_t*>(bits);
    for (int i = 0; i < count; ++i) {
        // i counts rows in the caller's buffer and scan counts rows in the DIB. A scan line
        // outside the DIB is skipped, but its bytes still take their place in the buffer.
        const int scan = first + i;
        if (scan < 0 || scan >= f.height) continue;
        const int row = f.topDown ? scan : f.height - 1 - scan;
        decodeRow(f, src + static_cast<std::size_t>(i) * f.rowBytes, out.pixels.data() + static_cast<std::size_t>(row) * f.width);
        have[static_cast<std::size_t>(row)] = 1;
    }
    return true;
}

// --- block transfer ------------------------------------------------------------

struct Source {
    // Borrowed, like haveRow below: both must stay alive until transfer returns.
    const platform::Surface* s = nullptr;
    RECT area{0, 0, 0, 0};    // readable pixels
    int k = 1;                // pixels per device pixel of the source DC
    // When set, zero pixels take the destination's text colour and all others its background
    // colour, unless the destination is monochrome too.
    bool mono = false;
    std::uint32_t bkRgb = 0xFFFFFF;  // source background (colour to monochrome)
    // One flag per surface row, zero where no scan line was supplied. Null means that all rows are
    // there.
    const std::vector<char>* haveRow = nullptr;
};

inline std::uint32_t patternAt(const Paint& p, int x, int y) {
    switch (p.type) {
        case Paint::Solid: return p.fg.rgb;
        case Paint::Hatch: {
            // One byte holds a hatch row, leftmost pixel in the top bit. Set bits show the
            // foreground colour and clear bits the background.
            const std::uint8_t bits = p.hatch[hatchCell(y - p.oy, p.unit)];
            return ((bits >> (7 - hatchCell(x - p.ox, p.unit))) & 1u) ? p.fg.rgb : p.bg.rgb;
        }
        case Paint::Pattern: {
            // The second remainder keeps the index in range left of or above the pattern's origin,
            // where % gives a negative result: for -3 and a size of 8 it is (-3 + 8) % 8 = 5.
            const int py = ((y - p.oy) % p.ph + p.ph) % p.ph, px = ((x - p.ox) % p.pw + p.pw) % p.pw;
            return p.pat[static_cast<std::size_t>(py) * p.pw + px];
        }
        default: return 0;
    }
}

// Bit n of a raster code is the result for pattern, source and destination bits that spell n as 4,
// 2 and 1. Comparing the bits two apart tells whether the source matters. 0xCC gives 0x33 against
// 0, so it does; 0xF0 gives 0x30 on both sides, so it does not.
bool usesSource(std::uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
// The same test for the pattern, comparing bits four apart: 0xF0 gives 0x0F against 0, while 0xCC
// gives 0x0C twice.
bool usesPattern(std::uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// A plain copy between rectangles of one size: the rows the renderers draw
// and every repaint from a backing canvas come this way, so it runs without
// the stretch arithmetic and the raster switch of each pixel. Destination
// pixels whose source lies outside the readable area stay as they are, as
// in the general path.
void copySameSize(const Clip& clip, int dx, int dy, int w, int h, const Source& src, int sx, int sy, bool copySlots) {
    platform::Surface& d = *clip.s;
    const platform::Surface& s = *src.s;
    // The bounds are worked out in 64 bits and narrowed after the comparison, so a far-off
    // rectangle does not overflow on the way.
    auto lo = [](long long a, long long b) { return static_cast<int>(std::max(a, b)); };
    auto hi = [](long long a, long long b) { return static_cast<int>(std::min(a, b)); };
    for (const RECT& cr : clip.rects) {
        // Three limits meet here: the clip, the destination rectangle and the readable source area
        // moved into destination coordinates. With an area starting at 0, sx = -5 and dx = 10,
        // copying starts at column 15. The indexing below has no other bounds check.
        const int x0 = lo(std::max<long long>(cr.left, dx), static_cast<long long>(src.area.left) - sx + dx);
        const int x1 = hi(std::min<long long>(cr.right, static_cast<long long>(dx) + w),
                          static_cast<long long>(src.area.right) - sx + dx);
        const int y0 = lo(std::max<long long>(cr.top, dy), static_cast<long long>(src.area.top) - sy + dy);
        const int y1 = hi(std::min<long long>(cr.bottom, static_cast<long long>(dy) + h),
                          static_cast<long long>(src.area.bottom) - sy + dy);
        if (x0 >= x1 || y0 >= y1) continue;
        const std::size_t n = static_cast<std::size_t>(x1 - x0);
        for (int y = y0; y < y1; ++y) {
            const std::size_t ys = static_cast<std::size_t>(y - dy + sy);
            if (src.haveRow && !(*src.haveRow)[ys]) continue;
            const std::size_t from = ys * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x0 - dx + sx);
            // __restrict promises that the two rows do not overlap. StretchBlt keeps that promise
            // by reading from a snapshot when source and destination are one surface.
            const std::uint32_t* __restrict in = s.pixels.data() + from;
            std::uint32_t* __restrict out = d.pixels.data() + static_cast<std::size_t>(y) * d.width + x0;
            // The top byte is cleared because the rest of the code compares pixels as plain
            // 0xRRGGBB values.
            for (std::size_t i = 0; i < n; ++i) out[i] = in[i] & 0xFFFFFFu;
            std::uint16_t* slots = slotRow(d, y, copySlots);
            // Where there is a slot row, it has to change along with the colours: a slot left from
            // the earlier pixel would no longer match the new one.
            if (!slots) continue;
            if (copySlots)
                std::memcpy(slots + x0, s.paletteSlots.data() + from, n * sizeof(std::uint16_t));
            else
                std::fill(slots + x0, slots + x1, kNoSlot);
        }
    }
}

// A plain copy onto a rectangle whole times as large in both directions:
// each source pixel becomes a square of f x f pixels, as the nearest samples
// of the general path give, without working them out pixel by pixel. This
// is how a bitmap reaches a window surface of scale f.
void copyEnlarged(const Clip& clip, int dx, int dy, int w, int h, const Source& src, int sx, int sy, int f,
                  bool copySlots) {
    platform::Surface& d = *clip.s;
    const platform::Surface& s = *src.s;
    for (const RECT& cr : clip.rects) {
        // As in copySameSize, but the source area's edges are multiplied by f before being moved
        // to the destination.
        const int x0 = static_cast<int>(std::max<long long>(
            {cr.left, dx, dx + (static_cast<long long>(src.area.left) - sx) * f}));
        const int x1 = static_cast<int>(std::min<long long>(
            {cr.right, static_cast<long long>(dx) + w, dx + (static_cast<long long>(src.area.right) - sx) * f}));
        const int y0 = static_cast<int>(std::max<long long>(
            {cr.top, dy, dy + (static_cast<long long>(src.area.top) - sy) * f}));
        const int y1 = static_cast<int>(std::min<long long>(
            {cr.bottom, static_cast<long long>(dy) + h, dy + (static_cast<long long>(src.area.bottom) - sy) * f}));
        if (x0 >= x1 || y0 >= y1) continue;
        for (int y = y0; y < y1; ++y) {
            // y starts no higher than dy, so the division rounds down as intended. With f = 2 and
            // dy = 10, rows 16 and 17 both read source row sy + 3.
            const std::size_t ys = static_cast<std::size_t>(sy + (y - dy) / f);
            if (src.haveRow && !(*src.haveRow)[ys]) continue;
            const std::size_t from = ys * static_cast<std::size_t>(s.width);
            const std::uint32_t* in = s.pixels.data() + from;
            std::uint32_t* out = d.pixels.data() + static_cast<std::size_t>(y) * d.width;
            for (int x = x0; x < x1; ++x) out[x] = in[sx + (x - dx) / f] & 0xFFFFFFu;
            std::uint16_t* slots = slotRow(d, y, copySlots);
            if (!slots) continue;
            for (int x = x0; x < x1; ++x)
                slots[x] = copySlots ? s.paletteSlots[from + static_cast<std::size_t>(sx + (x - dx) / f)] : kNoSlot;
        }
    }
}

// Copies (with stretching, mirroring and the raster operation) the source
// rectangle onto the destination rectangle, both in surface pixels; a
// negative size mirrors.
void transfer(PlatformDC* dst, const Clip& clip, int dx, int dy, int dw, int dh, const Source* src, int sx, int sy,
              int sw, int sh, DWORD rop, int stretchMode) {
    // Bits 16 to 23 of the raster operation hold the 8-bit code that decides everything below.
    const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    const bool needS = usesSource(code) && src && src->s;
    // An operation that needs a source draws nothing without one.
    if (usesSource(code) && !needS) return;
    const Paint pat = usesPattern(code) ? brushPaint(dst, dst->st.brush, R2_COPYPEN, clip) : Paint{};
    // A brush that paints nothing makes an operation with a pattern draw nothing, rather than use
    // black as the pattern.
    if (usesPattern(code) && pat.type == Paint::None) return;
    // Normalise mirroring: the destination runs left to right, top to bottom.
    bool flipX = false, flipY = false;
    // A negative extent runs from its start leftwards (upwards), the start
    // pixel included.
    if (dw < 0) dx += dw + 1, dw = -dw, flipX = !flipX;
    // For example, dy = 10 and dh = -4 become dy = 7 and dh = 4, which covers rows 7 to 10.
    if (dh < 0) dy += dh + 1, dh = -dh, flipY = !flipY;
    // Mirroring the source toggles the same flags, so a negative size on both sides cancels out
    // and the copy is unmirrored.
    if (sw < 0) sx += sw + 1, sw = -sw, flipX = !flipX;
    if (sh < 0) sy += sh + 1, sh = -sh, flipY = !flipY;
    // Must come before the divisions and remainders by these sizes further down.
    if (dw == 0 || dh == 0 || (needS && (sw == 0 || sh == 0))) return;
    // Without a source the sizes are made equal, so the shrink tests below come out false.
    if (!needS) sw = dw, sh = dh;
    const bool dstMono = isMonoTarget(dst);
    const Ink textInk = resolveColor(dst, dst->st.textColor), bkInk = resolveColor(dst, dst->st.bkColor);
    platform::Surface& d = *clip.s;
    // Shrinking is a matter of device pixels: a window surface of scale 2
    // copied to a bitmap of its device size takes one sample per device
    // pixel, as it would at scale 1.
    const long long srcK = needS ? src->k : clip.k;
    // Both sides are compared in device pixels. Copying 200 surface pixels of scale 2 to 100
    // pixels of scale 1 compares 200 * 1 with 100 * 2 and is not a shrink.
    const bool shrinkX = sw * static_cast<long long>(clip.k) > dw * srcK;
    const bool shrinkY = sh * static_cast<long long>(clip.k) > dh * srcK;
    const bool combine = needS && (shrinkX || shrinkY) && stretchMode != COLORONCOLOR;
    // Palette slots travel with copied pixels between palette devices.
    const bool copySlots = needS && code == 0xCC && !combine && !src->mono && isPaletteDevice(dst) &&
                           !src->s->paletteSlots.empty() && src->s->paletteSlots.size() == src->s->pixels.size();
    // The two quick paths leave out colour conversion and mirroring, so a monochrome side or a
    // flip goes through the general loop.
    if (needS && !combine && code == 0xCC && sw == dw && sh == dh && !flipX && !flipY && !src->mono && !dstMono) {
        copySameSize(clip, dx, dy, dw, dh, *src, sx, sy, copySlots);
        return;
    }
    // The factor must be whole and the same in both directions, as copyEnlarged takes just one f.
    if (needS && !combine && code == 0xCC && !flipX && !flipY && !src->mono && !dstMono && dw > sw && dh > sh &&
        dw % sw == 0 && dh % sh == 0 && dw / sw == dh / sh) {
        copyEnlarged(clip, dx, dy, dw, dh, *src, sx, sy, dw / sw, copySlots);
        return;
    }
    // Source pixel as the destination sees it.
    auto fetch = [&](int x, int y, bool& ok) -> std::uint32_t {
        // The area test comes before haveRow is indexed, so y is already known to lie inside the
        // surface. ok = false tells the loop to leave the destination pixel alone.
        ok = x >= src->area.left && x < src->area.right && y >= src->area.top && y < src->area.bottom &&
             (!src->haveRow || (*src->haveRow)[static_cast<std::size_t>(y)]);
        if (!ok) return 0;
        std::uint32_t v = src->s->at(x, y) & 0xFFFFFF;
        if (src->mono && !dstMono) return v ? bkInk.rgb : textInk.rgb;
        // From colour to monochrome, the source DC's background colour becomes white and every
        // other colour black.
        if (!src->mono && dstMono) return v == src->bkRgb ? 0xFFFFFF : 0;
        return v;
    };
    for (const RECT& cr : clip.rects) {
        const int y0 = std::max<int>(cr.top, dy), y1 = std::min<int>(cr.bottom, dy + dh);
        const int x0 = std::max<int>(cr.left, dx), x1 = std::min<int>(cr.right, dx + dw);
        if (x0 >= x1 || y0 >= y1) continue;
        for (int y = y0; y < y1; ++y) {
            // Under mirroring the rows are read backwards: with dh = 4, the first destination row
            // uses ry = 3.
            const int ry = flipY ? dh - 1 - (y - dy) : y - dy;
            // Source rows [syA, syB) fall on this destination row.
            const int syA = sy + static_cast<int>(static_cast<long long>(ry) * sh / dh);
            // The end of one span is the start of the next, so no source row is lost or used twice
            // when shrinking: 10 rows onto 4 give [0, 2), [2, 5), [5, 7) and [7, 10).
            int syB = sy + static_cast<int>(static_cast<long long>(ry + 1) * sh / dh);
            // When enlarging, a span can come out empty; it is widened to one row.
            if (syB <= syA) syB = syA + 1;
            std::uint32_t* row = d.pixels.data() + static_cast<std::size_t>(y) * d.width;
            std::uint16_t* srow = slotRow(d, y, copySlots);
            for (int x = x0; x < x1; ++x) {
                const int rx = flipX ? dw - 1 - (x - dx) : x - dx;
                std::uint32_t S = 0;
                std::uint16_t sSlot = kNoSlot;
                if (needS) {
                    const int sxA = sx + static_cast<int>(static_cast<long long>(rx) * sw / dw);
                    int sxB = sx + static_cast<int>(static_cast<long long>(rx + 1) * sw / dw);
                    if (sxB <= sxA) sxB = sxA + 1;
                    bool ok = false;
                    if (!combine) {
                        // Samples at the middle of the destination pixel: 4 source pixels onto 2
                        // read pixels 1 and 3, not 0 and 2. 64-bit products keep large sizes from
                        // overflowing.
                        const int fx = sx + static_cast<int>((2LL * rx + 1) * sw / (2LL * dw));
                        const int fy = sy + static_cast<int>((2LL * ry + 1) * sh / (2LL * dh));
                        S = fetch(fx, fy, ok);
                        // A pixel without a readable source keeps what the destination already
                        // shows.
                        if (!ok) continue;
                        if (copySlots) sSlot = src->s->paletteSlots[static_cast<std::size_t>(fy) * src->s->width + fx];
                    } else {
                        // Several source pixels meet in one: and, or, or average.
                        std::uint32_t acc = stretchMode == WHITEONBLACK ? 0 : 0xFFFFFF;
                        unsigned long long sr = 0, sg = 0, sb = 0, n = 0;
                        for (int yy = syA; yy < syB; ++yy)
                            for (int xx = sxA; xx < sxB; ++xx) {
                                bool in = false;
                                const std::uint32_t v = fetch(xx, yy, in);
                                if (!in) continue;
                                ok = true;
                                // HALFTONE averages each channel, WHITEONBLACK ors so that light
                                // pixels survive, and the remaining mode ands so that dark ones
                                // do. The accumulator therefore starts at 0 for or and at all ones
                                // for and.
                                if (stretchMode == HALFTONE) {
                                    sr += (v >> 16) & 0xFF, sg += (v >> 8) & 0xFF, sb += v & 0xFF, ++n;
                                } else if (stretchMode == WHITEONBLACK) {
                                    acc |= v;
                                } else {
                                    acc &= v;
                                }
                            }
                        if (!ok) continue;
                        // Adding n / 2 rounds to the nearest value: 10 and 13 give (23 + 1) / 2 =
                        // 12. n cannot be 0 here, since ok was set by at least one pixel that was
                        // counted.
                        S = stretchMode == HALFTONE
                                ? static_cast<std::uint32_t>(((sr + n / 2) / n) << 16 | ((sg + n / 2) / n) << 8 | ((sb + n / 2) / n))
                                : acc;
                    }
                }
                const std::uint32_t P = pat.type == Paint::None ? 0 : patternAt(pat, x, y);
                std::uint32_t out;
                // The common codes are spelled out to spare each pixel the general calculation;
                // rop3 works out the rest from the three operands.
                switch (code) {
                    case 0xCC: out = S; break;
                    case 0xF0: out = P; break;
                    case 0x66: out = S ^ row[x]; break;
                    case 0x88: out = S & row[x]; break;
                    case 0xEE: out = S | row[x]; break;
                    case 0x33: out = ~S & 0xFFFFFF; break;
                    case 0x55: out = ~row[x] & 0xFFFFFF; break;
                    case 0x5A: out = P ^ row[x]; break;
                    case 0x00: out = 0; break;
                    case 0xFF: out = 0xFFFFFF; break;
                    default: out = rop3(code, P, S, row[x]); break;
                }
                if (dstMono) out = out ? 0xFFFFFF : 0;  // one bit per pixel
                row[x] = out & 0xFFFFFF;
                // A blended colour belongs to no palette slot, so codes that mix operands or
                // invert one store kNoSlot.
                if (srow) srow[x] = code == 0xCC ? sSlot : (code == 0xF0 ? pat.fg.slot : kNoSlot);
            }
        }
    }
}

struct DevRect {
    int x, y, w, h;
};

DevRect mapRect(PlatformDC* dc, int x, int y, int w, int h) {
    // Both corners are mapped and then subtracted, so an axis that the mapping turns round gives a
    // negative extent, which transfer takes as mirroring.
    const Mapping m = mapping(dc);
    const POINT a = toDevice(m, x, y), b = toDevice(m, addSat(x, w), addSat(y, h));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A device rectangle as surface pixels at k pixels per device pixel, the
// device origin at surface pixel (ox, oy). A negative extent runs back from
// the far side of its first device pixel, so it covers whole device pixels.
DevRect onSurface(const DevRect& r, int k, int ox, int oy) {
    // For x = 5, w = -2 and k = 2, the start moves from 10 to 11 and the width is -4. transfer
    // then covers surface columns 8 to 11, which are exactly device columns 4 and 5. Without the k
    // - 1 it would cover 7 to 10 and split device pixels.
    DevRect s{r.x * k + ox, r.y * k + oy, r.w * k, r.h * k};
    if (r.w < 0) s.x += k - 1;
    if (r.h < 0) s.y += k - 1;
    return s;
}

bool sourceOf(PlatformDC* src, Source& out, platform::Surface& copy, const RECT& needed) {
    platform::Surface* s = target(src);
    // The copy loops index the pixel array from width and height alone, so a surface whose array
    // does not match them is refused.
    if (!s || s->pixels.size() != static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height)) return false;
    out.s = s;
    out.k = surfaceScale(*s);
    out.mono = isMonoTarget(src);
    out.bkRgb = resolveColor(src, src->st.bkColor).rgb;
    RECT a;
    // A memory DC can be read over its whole bitmap. Any other DC is limited to its own area of
    // the surface, scaled from device to surface pixels.
    if (src->kind == DCKind::Memory)
        a = {0, 0, s->width, s->height};
    else
        a = {src->area.left * out.k, src->area.top * out.k, src->area.right * out.k, src->area.bottom * out.k};
    // The copy loops trust this area as their bounds check, so it is cut down to the surface
    // itself.
    a.left = std::max<LONG>(a.left, 0);
    a.top = std::max<LONG>(a.top, 0);
    a.right = std::min<LONG>(a.right, s->width);
    a.bottom = std::min<LONG>(a.bottom, s->height);
    out.area = a;
    (void)copy;
    (void)needed;
    return true;
}

// Row y of a bitmap in program pixels: the surface's own row at scale 1,
// else the top-left pixel of each square, copied into `line`.
const std::uint32_t* programRow(const Bitmap& b, int y, std::vector<std::uint32_t>& line) {
    // The result points into the bitmap or into line, so it holds until the bitmap's pixels are
    // replaced or line is used for another row.
    const int k = surfaceScale(b.surf);
    const std::uint32_t* row = b.surf.pixels.data() + static_cast<std::size_t>(y) * k * b.surf.width;
    if (k == 1) return row;
    line.resize(static_cast<std::size_t>(bitmapWidth(b)));
    for (std::size_t x = 0; x < line.size(); ++x) line[x] = row[x * static_cast<std::size_t>(k)];
    return line.data();
}

// Pixel (x, y) of a bitmap in program pixels set: its whole square.
template <class T>
void setProgramPixel(std::vector<T>& plane, const platform::Surface& s, int x, int y, T v) {
    // The plane must have one element per surface pixel. At scale 2, program pixel (3, 1) sets
    // columns 6 and 7 of rows 2 and 3.
    const int k = surfaceScale(s);
    for (int j = 0; j < k; ++j) {
        T* row = plane.data() + static_cast<std::size_t>(y * k + j) * s.width + static_cast<std::size_t>(x) * k;
        for (int i = 0; i < k; ++i) row[i] = v;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
    if (planes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) return nullptr;
    Bitmap* b = newBitmap(w, h, static_cast<int>(bpp), 0);
    // The byte count is exactly what SetBitmapBits reads for all rows, each padded to 2 bytes: 9
    // pixels at 1 bit take 2 bytes. newBitmap is called without a scale, so the surface size used
    // here is also the program size.
    if (b && bits) SetBitmapBits(b, static_cast<DWORD>(((static_cast<long long>(b->surf.width) * b->bpp + 15) / 16) * 2 * b->surf.height), bits);
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC h, int w, int hgt) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return nullptr;
    // The depth follows what the DC draws on, so a DC with a monochrome target gives a monochrome
    // bitmap.
    const int bpp = isMonoTarget(dc) ? 1 : deviceBitsPerPixel(dc);
    // The scale of what the DC draws on: a window's backing bitmap keeps
    // the window's resolution.
    const platform::Surface* s = target(dc);
    // A monochrome bitmap gets scale 1 whatever the DC's scale is.
    return newBitmap(w, hgt, bpp, 0, bpp == 1 || !s ? 1 : surfaceScale(*s));
}

HBITMAP CreateDIBitmap(HDC h, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    PlatformDC* dc = liveDC(h);
    if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
    const int hgt = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The bitmap takes the device's depth, not the header's; the header supplies the size. Without
    // a live DC the depth is 32.
    Bitmap* b = newBitmap(header->biWidth, hgt, dc ? deviceBitsPerPixel(dc) : 32, 0);
    // The result of SetDIBits is not looked at: if info cannot be read, the caller still gets the
    // bitmap, filled with 0.
    if (b && (init & CBM_INIT) && bits && info) SetDIBits(h, b, 0, static_cast<UINT>(hgt), bits, info, usage);
    return b;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    Bitmap* b = liveBitmap(bitmap);
    if (!b || size < 0) return 0;
    const int k = surfaceScale(b->surf);
    const std::size_t row = ((static_cast<std::size_t>(bitmapWidth(*b)) * b->bpp + 15) / 16) * 2;
    const std::size_t total = row * bitmapHeight(*b);
    // A null buffer asks for the number of bytes needed; size plays no part then.
    if (!bits) return static_cast<LONG>(total);
    DibFormat f;
    // The format is filled in by hand because these rows are padded to 2 bytes and come top row
    // first, with no header to read.
    f.width = bitmapWidth(*b);
    f.bpp = b->bpp;
    f.rowBytes = row;
    // An 8-bit bitmap holds what the palette device holds: system palette slots.
    std::vector<std::uint32_t> table = b->bpp == 8 ? systemTable() : defaultTable(b->bpp <= 8 ? b->bpp : 8, nullptr);
    // The slot plane is used when it has an entry for each pixel; otherwise the nearest colour
    // stands.
    const bool slots = b->bpp == 8 && b->surf.paletteSlots.size() == b->surf.pixels.size();
    if (b->bpp == 16) f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x1F;
    else f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
    for (int c = 0; c < 3; ++c) maskShape(f.masks[c], f.shifts[c], f.widths[c]);
    Quantizer q;
    q.table = &table;
    std::vector<std::uint8_t> tmp(row);
    auto* out = static_cast<std::uint8_t*>(bits);
    std::size_t done = 0;
    std::vector<std::uint32_t> line;
    // Whole rows only: with rows of 24 bytes, a buffer of 100 gets 4 rows and the call returns 96.
    for (int y = 0; y < bitmapHeight(*b) && done + row <= static_cast<std::size_t>(size); ++y) {
        encodeRow(f, programRow(*b, y, line), tmp.data(), q);
        if (slots)
            for (int x = 0; x < f.width; ++x) {
                const std::uint16_t slot =
                    b->surf.paletteSlots[static_cast<std::size_t>(y) * k * b->surf.width + static_cast<std::size_t>(x) * k];
                // The recorded slot replaces the index found by colour, because several slots can
                // hold the same colour and the search would give the first of them.
                if (slot != kNoSlot) tmp[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(slot);
            }
        std::memcpy(out + done, tmp.data(), row);
        done += row;
    }
    return static_cast<LONG>(done);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    Bitmap* b = liveBitmap(bitmap);
    // Rows beyond what size covers keep their old pixels, and the return value is the number of
    // bytes used.
    if (!b || !bits) return 0;
    const int k = surfaceScale(b->surf);
    const std::size_t row = ((static_cast<std::size_t>(bitmapWidth(*b)) * b->bpp + 15) / 16) * 2;
    DibFormat f;
    f.width = bitmapWidth(*b);
    f.bpp = b->bpp;
    f.rowBytes = row;
    if (b->bpp <= 8) f.colors = b->bpp == 8 ? systemTable() : defaultTable(b->bpp, nullptr);
    if (b->bpp == 16) f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x1F;
    else f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
    for (int c = 0; c < 3; ++c) maskShape(f.masks[c], f.shifts[c], f.widths[c]);
    const auto* in = static_cast<const std::uint8_t*>(bits);
    // Bytes of an 8-bit bitmap are system palette slots and stay so.
    if (b->bpp == 8)
        b->surf.paletteSlots.assign(b->surf.pixels.size(), kNoSlot);
    else
        b->surf.paletteSlots.clear();
    std::size_t done = 0;
    // The extra row is needed just for scaled surfaces; at scale 1 the pixels are decoded straight
    // into the surface.
    std::vector<std::uint32_t> line(k > 1 ? static_cast<std::size_t>(f.width) : 0);
    for (int y = 0; y < bitmapHeight(*b) && done + row <= size; ++y) {
        if (k == 1) {
            // At scale 1 the surface is as wide as the bitmap, so f.width also serves as the row
            // length.
            decodeRow(f, in + done, b->surf.pixels.data() + static_cast<std::size_t>(y) * f.width);
            if (b->bpp == 8)
                for (int x = 0; x < f.width; ++x)
                    b->surf.paletteSlots[static_cast<std::size_t>(y) * f.width + x] = in[done + static_cast<std::size_t>(x)];
        } else {
            decodeRow(f, in + done, line.data());
            for (int x = 0; x < f.width; ++x) {
                // On a scaled surface each decoded pixel, and at 8 bits its slot as well, fills a
                // whole square, so that programRow reads the same value back.
                setProgramPixel(b->surf.pixels, b->surf, x, y, line[static_cast<std::size_t>(x)]);
                if (b->bpp == 8)
                    setProgramPixel<std::uint16_t>(b->surf.paletteSlots, b->surf, x, y, in[done + static_cast<std::size_t>(x)]);
            }
        }
        done += row;
    }
    return static_cast<LONG>(done);
}

int GetDIBits(HDC h, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
    PlatformDC* dc = liveDC(h);
    Bitmap* b = liveBitmap(bitmap);
    if (!dc || !b || !info || info->bmiHeader.biSize < 40) return 0;
    BITMAPINFOHEADER& hd = info->bmiHeader;
    const int W = bitmapWidth(*b), H = bitmapHeight(*b);
    // A bit count of 0 asks for a description: the header is filled in and neither the colour
    // table nor bits is touched.
    if (hd.biBitCount == 0) {
        // Describe the bitmap.
        hd.biWidth = W;
        hd.biHeight = H;
        hd.biPlanes = 1;
        hd.biBitCount = static_cast<WORD>(b->bpp);
        hd.biCompression = BI_RGB;
        hd.biSizeImage = static_cast<DWORD>(((static_cast<std::size_t>(W) * b->bpp + 31) / 32) * 4 * H);
        hd.biClrUsed = 0;
        return H;
    }
    const bool topDown = hd.biHeight < 0;
    // The caller's size is replaced by the bitmap's, but the sign of the height is kept, since it
    // chooses the row order of the output. This must happen before readFormat, which takes the row
    // size from the header.
    hd.biWidth = W;
    hd.biHeight = topDown ? -H : H;
    hd.biPlanes = 1;
    DibFormat f;
    if (!readFormat(info, DIB_RGB_COLORS, dc, f)) return 0;
    hd.biSizeImage = static_cast<DWORD>(f.rowBytes * H);
    std::vector<std::uint32_t> table;
    if (f.bpp <= 8) {
        // The colours that readFormat took from the caller's table are not used; the pixels are
        // matched against this table, which is also the one written back.
        table = defaultTable(f.bpp, dc);
        auto* after = reinterpret_cast<std::uint8_t*>(info) + hd.biSize;
        if (usage == DIB_PAL_COLORS) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                // In this form the table is simply 0, 1, 2 and so on, each an index into the
                // palette of the DC.
                const WORD idx = static_cast<WORD>(i);
                std::memcpy(after + 2 * i, &idx, 2);
            }
        } else {
            for (std::size_t i = 0; i < table.size(); ++i) {
                RGBQUAD q;
                q.rgbRed = static_cast<BYTE>(table[i] >> 16);
                q.rgbGreen = static_cast<BYTE>(table[i] >> 8);
                q.rgbBlue = static_cast<BYTE>(table[i]);
                std::memcpy(after + 4 * i, &q, 4);
            }
        }
        hd.biClrUsed = 0;
    } else if (hd.biCompression == BI_BITFIELDS) {
        // The masks the caller asked for were read; nothing to write back.
    }
    // With no buffer the header and colour table are still filled in, so a caller can ask for them
    // first and for the pixels later.
    if (!bits) return H;
    Quantizer q;
    q.table = &table;
    auto* out = static_cast<std::uint8_t*>(bits);
    int done = 0;
    std::vector<std::uint32_t> line;
    for (UINT i = 0; i < lines; ++i) {
        const long long scan = static_cast<long long>(start) + i;
        if (scan >= H) break;
        // start counts from the DIB's first stored line: in a bottom-up DIB of a bitmap 10 rows
        // high, start 0 is row 9.
        const int row = topDown ? static_cast<int>(scan) : H - 1 - static_cast<int>(scan);
        // The output is placed by i, so the first line asked for lands at the start of the buffer
        // whatever start is.
        encodeRow(f, programRow(*b, row, line), out + static_cast<std::size_t>(i) * f.rowBytes, q);
        ++done;
    }
    return done;
}

int SetDIBits(HDC h, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    PlatformDC* dc = liveDC(h);
    Bitmap* b = liveBitmap(bitmap);
    // The DC may be missing: palette indices are then looked up in the default palette, and white
    // serves as the background colour.
    if (!b || !bits || !info) return 0;
    DibFormat f;
    if (!readFormat(info, usage, dc, f)) return 0;
    const auto* in = static_cast<const std::uint8_t*>(bits);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(f.width));
    int done = 0;
    const bool mono = b->bpp == 1;
    const std::uint32_t monoBk = mono && dc ? resolveColor(dc, dc->st.bkColor).rgb : 0xFFFFFF;
    const int k = surfaceScale(b->surf), W = bitmapWidth(*b), H = bitmapHeight(*b);
    for (UINT i = 0; i < lines; ++i) {
        const long long scan = static_cast<long long>(start) + i;
        if (scan >= f.height || scan >= H) break;
        const int r = f.topDown ? static_cast<int>(scan) : f.height - 1 - static_cast<int>(scan);
        if (r >= H) continue;
        decodeRow(f, in + static_cast<std::size_t>(i) * f.rowBytes, row.data());
        // A DIB wider than the bitmap is cut on the right; a narrower one leaves the remaining
        // columns as they were.
        const int n = std::min(f.width, W);
        std::uint32_t* dst = b->surf.pixels.data() + static_cast<std::size_t>(r) * b->surf.width;
        for (int x = 0; x < n; ++x) {
            std::uint32_t v = row[static_cast<std::size_t>(x)];
            if (mono) {
                const int s = int((v >> 16) & 0xFF) + int((v >> 8) & 0xFF) + int(v & 0xFF);
                // Pixels of the DC's background colour turn white, as do those whose channels add
                // up to 384 or more: 0x808080 sums to 384 and is white, 0x7F7F7F sums to 381 and
                // is black.
                v = (v == monoBk || s >= 384) ? 0xFFFFFF : 0;
            }
            if (k == 1)
                dst[x] = v;
            else
                setProgramPixel(b->surf.pixels, b->surf, x, r, v);
        }
        ++done;
    }
    // The old slots describe the pixels that were just replaced, and GetBitmapBits would prefer
    // them to the new colours.
    b->surf.paletteSlots.clear();
    return done;
}

BOOL PatBlt(HDC h, int x, int y, int w, int hgt, DWORD rop);

BOOL StretchBlt(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, int ws, int hsrc, DWORD rop) {
    PlatformDC* dst = liveDC(hd);
    if (!dst) return FALSE;
    const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    // Decided before the source DC is looked up, so an operation without a source works with a
    // null hs.
    if (!usesSource(code)) return PatBlt(hd, x, y, w, h, rop);
    PlatformDC* src = liveDC(hs);
    // A recording DC has no pixels to read, so it cannot be a source.
    if (!src || isMeta(src)) return FALSE;
    if (recording(dst)) {
        // The picture keeps a copy of the source pixels it shows.
        platform::Surface* s = target(src);
        if (!s) return FALSE;
        const DevRect sr = mapRect(src, xs, ys, ws, hsrc);
        // The left and top edges of the rectangle, whichever way it runs: x = 10 with width -4
        // starts at 7.
        const int sx0 = sr.w < 0 ? sr.x + sr.w + 1 : sr.x, sy0 = sr.h < 0 ? sr.y + sr.h + 1 : sr.y;
        const int sw = std::abs(sr.w), sh = std::abs(sr.h);
        if (static_cast<long long>(sw) * sh > kMaxPixels) return FALSE;
        platform::Surface copy(sw, sh, 0);
        const int ox = src->kind == DCKind::Memory ? 0 : src->origin.x, oy = src->kind == DCKind::Memory ? 0 : src->origin.y;
        // One sample per device pixel of a scaled window surface.
        const long long k = surfaceScale(*s);
        for (int yy = 0; yy < sh; ++yy)
            for (int xx = 0; xx < sw; ++xx) {
                // Device pixels are moved by the DC's origin and multiplied by the scale, which
                // reads the top-left surface pixel of each square. Those off the surface stay 0 in
                // the copy.
                const long long px = (static_cast<long long>(sx0) + ox + xx) * k, py = (static_cast<long long>(sy0) + oy + yy) * k;
                if (px >= 0 && py >= 0 && px < s->width && py < s->height)
                    copy.at(xx, yy) = s->at(static_cast<int>(px), static_cast<int>(py));
            }
        // The destination goes in as logical units so that playback can apply its own mapping. The
        // pixels are stored unmirrored with two flip flags, and the source's colours go along for
        // playback of a monochrome picture.
        metaRecordBlit(dst, {x, y, w, h, (sr.w < 0) ? 1 : 0, (sr.h < 0) ? 1 : 0, static_cast<int>(rop)}, std::move(copy),
                       isMonoTarget(src) ? 1 : 32, src->st.bkColor, src->st.textColor);
        metaTouch(dst, x, y, addSat(x, w), addSat(y, h));
        return TRUE;
    }
    Clip clip;
    // Having nothing visible to draw on counts as success.
    if (!makeClip(dst, clip)) return TRUE;
    const DevRect dr = onSurface(mapRect(dst, x, y, w, h), clip.k, clip.dx, clip.dy);
    Source source;
    platform::Surface scratch;
    if (!sourceOf(src, source, scratch, RECT{})) return FALSE;
    const int sox = src->kind == DCKind::Memory ? 0 : src->origin.x, soy = src->kind == DCKind::Memory ? 0 : src->origin.y;
    const DevRect sr = onSurface(mapRect(src, xs, ys, ws, hsrc), source.k, sox * source.k, soy * source.k);
    // Overlapping copies within one surface read from a snapshot.
    platform::Surface snapshot;
    // Without the snapshot, scrolling a picture within its surface would read pixels that the same
    // call has already overwritten. The readable area found by sourceOf still fits, as the copy
    // has the same size.
    if (source.s == clip.s) {
        snapshot = *source.s;
        snapshot.paletteSlots = source.s->paletteSlots;
        source.s = &snapshot;
    }
    transfer(dst, clip, dr.x, dr.y, dr.w, dr.h, &source, sr.x, sr.y, sr.w, sr.h, rop, dst->st.stretchMode);
    notifyDrawn(dst);
    return TRUE;
}

BOOL BitBlt(HDC hd, int x, int y, int w, int h, HDC hs, int xs, int ys, DWORD rop) {
    // The equal extents are logical units. When the two DCs map them differently, the copy is
    // stretched after all.
    return StretchBlt(hd, x, y, w, h, hs, xs, ys, w, h, rop);
}

namespace gdi {

// Playback of a recorded block transfer.
void playBlit(PlatformDC* dst, const MetaRecord& r) {
    // The seven numbers are x, y, width, height, the two flip flags and the raster operation, in
    // the order in which the recording calls store them.
    if (r.a.size() < 7 || !r.pixels) return;
    // Playing into another recording passes the record on unchanged; nothing is drawn.
    if (recording(dst)) {
        metaRecordBlit(dst, {r.a[0], r.a[1], r.a[2], r.a[3], r.a[4], r.a[5], r.a[6]}, *r.pixels, r.srcBpp, r.srcBk,
                       r.srcText);
        return;
    }
    Clip clip;
    if (!makeClip(dst, clip)) return;
    const DevRect dr = onSurface(mapRect(dst, r.a[0], r.a[1], r.a[2], r.a[3]), clip.k, clip.dx, clip.dy);
    Source source;
    source.s = r.pixels.get();
    source.mono = r.srcBpp == 1;
    // The background colour is the one recorded, as the DC that supplied the pixels plays no part
    // in playback.
    source.bkRgb = colorrefToRgb(r.srcBk);
    source.area = {0, 0, r.pixels->width, r.pixels->height};
    int sw = r.pixels->width, sh = r.pixels->height;
    int sx = 0, sy = 0;
    // A flipped record is handed over as a negative width from the last column: 8 columns become
    // sx = 7 and sw = -8, which transfer turns back into 0 and 8 with its flip flag set.
    if (r.a[4]) sx = sw - 1, sw = -sw;
    if (r.a[5]) sy = sh - 1, sh = -sh;
    transfer(dst, clip, dr.x, dr.y, dr.w, dr.h, &source, sx, sy, sw, sh,
             static_cast<DWORD>(r.a[6]), dst->st.stretchMode);
    notifyDrawn(dst);
}

}  // namespace gdi

namespace {

// Draws a DIB band through a temporary bitmap in a memory DC, so that the
// recording and drawing paths of StretchBlt serve DIBs too.
int dibToDevice(HDC h, int x, int y, int w, int hgt, int xs, int ysTopDown, int ws, int hs, const platform::Surface& img,
                const std::vector<char>* have, DWORD rop) {
    // Returns 0 for a dead DC and 1 otherwise, even when the clip leaves nothing to draw.
    // ysTopDown is counted from the image's top row, so callers convert bottom-up positions first.
    PlatformDC* dc = liveDC(h);
    if (!dc) return 0;
    if (recording(dc)) {
        // Record only the source rectangle.
        const int sx0 = ws < 0 ? addSat(addSat(xs, ws), 1) : xs, sy0 = hs < 0 ? addSat(addSat(ysTopDown, hs), 1) : ysTopDown;
        const int sw = std::abs(ws), sh = std::abs(hs);
        platform::Surface copy(sw, sh, 0);
        // Parts of the rectangle outside the image stay 0 in the recorded copy; the contains test
        // keeps the reads inside the image.
        for (int yy = 0; yy < sh; ++yy)
            for (int xx = 0; xx < sw; ++xx)
                if (img.contains(sx0 + xx, sy0 + yy)) copy.at(xx, yy) = img.at(sx0 + xx, sy0 + yy);
        metaRecordBlit(dc, {x, y, w, hgt, ws < 0 ? 1 : 0, hs < 0 ? 1 : 0, static_cast<int>(rop)}, std::move(copy), 32, 0, 0);
        metaTouch(dc, x, y, addSat(x, w), addSat(y, hgt));
        return 1;
    }
    Clip clip;
    if (!makeClip(dc, clip)) return 1;
    const DevRect dr = onSurface(mapRect(dc, x, y, w, hgt), clip.k, clip.dx, clip.dy);
    Source source;
    source.s = &img;
    source.area = {0, 0, img.width, img.height};
    source.haveRow = have;
    // The source rectangle is passed on unmapped, because it is given in DIB pixels; the DC's
    // mapping applies to the destination alone.
    transfer(dc, clip, dr.x, dr.y, dr.w, dr.h, &source, xs, ysTopDown, ws, hs, rop,
             dc->st.stretchMode);
    notifyDrawn(dc);
    return 1;
}

}  // namespace

int StretchDIBits(HDC h, int x, int y, int w, int hgt, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    PlatformDC* dc = liveDC(h);
    if (!dc) return 0;
    platform::Surface img;
    std::vector<char> have;
    DibFormat f;
    // The whole DIB is decoded, even when a small part is shown. A null info gives a count of 0
    // and is then rejected by readFormat.
    if (!decodeDib(info, bits, usage, dc, 0, info ? std::abs(info->bmiHeader.biHeight) : 0, img, have, f)) return 0;
    // Source y counts from the bottom of a bottom-up DIB.
    const int top = f.topDown ? ys : f.height - ys - hs;
    if (!dibToDevice(h, x, y, w, hgt, xs, top, ws, hs, img, nullptr, rop)) return 0;
    // Reports the source rows asked for, not the number that the clip let through.
    return std::abs(hs);
}

int SetDIBitsToDevice(HDC h, int x, int y, DWORD w, DWORD hgt, int xs, int ys, UINT startLine, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    PlatformDC* dc = liveDC(h);
    // The limits keep the conversions to int below in range and bound the number of scan lines
    // that the decoder loops over.
    if (!dc || w > 0x7FFF || hgt > 0x7FFF || lines > 0x10000) return 0;
    platform::Surface img;
    std::vector<char> have;
    DibFormat f;
    // bits holds just the band from startLine on, though the header describes the whole DIB. The
    // rows of the band are marked in have.
    if (!decodeDib(info, bits, usage, dc, static_cast<int>(startLine), static_cast<int>(lines), img, have, f)) return 0;
    const int iw = static_cast<int>(w), ih = static_cast<int>(hgt);
    const int top = f.topDown ? ys : f.height - ys - ih;
    // Passing have makes transfer skip the missing rows, so a picture sent band by band does not
    // wipe out the bands already drawn.
    if (!dibToDevice(h, x, y, iw, ih, xs, top, iw, ih, img, &have, SRCCOPY)) return 0;
    return static_cast<int>(lines);
}
