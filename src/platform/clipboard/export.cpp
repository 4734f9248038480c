// The clipboard's contents as other programs on the desktop take them: text
// as UTF-8, pictures as PNG.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/clipboard_store.h"
#include "platform/clipboard/global_memory.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/system/files.h"

namespace platform::clip {

namespace {

// Pictures larger than this are not offered: a corrupt header must not make
// the export allocate without bound.
constexpr long kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL << 20;
// Metafile pictures are measured in hundredths of a millimetre and drawn at
// the usual screen resolution.
constexpr double kScreenDpi = 96.0;

std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t readU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Text rows on the clipboard end in CR LF, and the program's own copies in
// LF CR; the desktop's text ends lines in LF alone.
std::string unixLineEnds(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += '\n';
        const char pair = c == '\r' ? '\n' : '\r';
        if (i + 1 < in.size() && in[i + 1] == pair) ++i;
    }
    return out;
}

// The PNG file of a surface, as bytes.
bool encodePng(const Surface& s, std::vector<unsigned char>& png) {
    PlatformTempFile file("zcb");
    if (!file.ok() || !writePng(s, file.path())) return false;
    std::ifstream in(file.path(), std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.empty()) return false;
    png.swap(bytes);
    return true;
}

// A 32-bit bitmap of w x h, white, selected into a new memory DC.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        if (!dc || !bitmap) return;
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        if (dc && old) SelectObject(dc, old);
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    bool ok() const { return dc && bitmap && old; }
};

// Checks a packed DIB field by field against the size of its block and
// finds its pixels; false for anything that would read past the block.
bool locateDibBits(const unsigned char* p, std::size_t size, std::size_t& bitsOffset, long& width, long& height) {
    if (size < 40) return false;
    const std::uint32_t headerSize = readU32(p);
    const auto w = static_cast<std::int32_t>(readU32(p + 4));
    const auto h = static_cast<std::int32_t>(readU32(p + 8));
    const std::uint16_t planes = readU16(p + 12), bpp = readU16(p + 14);
    const std::uint32_t compression = readU32(p + 16), used = readU32(p + 32);
    if (headerSize < 40 || headerSize > size) return false;
    if (w <= 0 || w > kMaxSide || h == 0 || h < -kMaxSide || h > kMaxSide || planes != 1) return false;
    const long rows = h < 0 ? -static_cast<long>(h) : h;
    if (static_cast<long long>(w) * rows > kMaxPixels) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    std::uint64_t table = 0;
    if (compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) {
        if (headerSize == 40) table += 12;
    } else if (compression != BI_RGB) {
        return false;
    }
    if (bpp <= 8) {
        const std::uint32_t full = 1u << bpp;
        table += 4ull * (used && used < full ? used : full);
    } else {
        table += 4ull * used;
    }
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(w) * bpp + 31) / 32) * 4;
    const std::uint64_t offset = headerSize + table;
    if (offset > size || rowBytes * static_cast<std::uint64_t>(rows) > size - offset) return false;
    bitsOffset = static_cast<std::size_t>(offset);
    width = w;
    height = rows;
    return true;
}

bool dibToPng(HGLOBAL block, std::vector<unsigned char>& png) {
    const std::size_t size = GlobalSize(block);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(block));
    if (!p) return false;
    std::size_t offset = 0;
    long w = 0, h = 0;
    bool ok = false;
    if (locateDibBits(p, size, offset, w, h)) {
        HBITMAP bitmap = CreateBitmap(static_cast<int>(w), static_cast<int>(h), 1, 32, nullptr);
        const Surface* s = gdiBitmapSurface(bitmap);
        ok = s && SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(h), p + offset,
                            reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS) == h &&
             encodePng(*s, png);
        if (bitmap) DeleteObject(bitmap);
    }
    GlobalUnlock(block);
    return ok;
}

// The size a metafile picture is drawn at: its extents in hundredths of a
// millimetre, or, when they give only the proportions (negative) or nothing
// (zero), a picture of ordinary size.
void pictureSize(const METAFILEPICT& pict, int& w, int& h) {
    auto clampSide = [](double v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 1.0), 4096.0))); };
    if (pict.xExt > 0 && pict.yExt > 0) {
        w = clampSide(pict.xExt * kScreenDpi / 2540.0);
        h = clampSide(pict.yExt * kScreenDpi / 2540.0);
    } else if (pict.xExt < 0 && pict.yExt < 0) {
        const double ax = -static_cast<double>(pict.xExt), ay = -static_cast<double>(pict.yExt);
        const double scale = 640.0 / std::fmax(ax, ay);
        w = clampSide(ax * scale);
        h = clampSide(ay * scale);
    } else {
        w = 640;
        h = 480;
    }
}

bool metafilePictToPng(HGLOBAL block, std::vector<unsigned char>& png) {
    METAFILEPICT pict;
    const auto* p = static_cast<const METAFILEPICT*>(GlobalLock(block));
    if (!p) return false;
    std::memcpy(&pict, p, sizeof pict);
    GlobalUnlock(block);
    int w = 0, h = 0;
    pictureSize(pict, w, h);
    Canvas canvas(w, h);
    if (!canvas.ok()) return false;
    // Scaled pictures fill the image, whose proportions already follow the
    // extents; the fixed modes draw in their own units.
    const bool scaled = pict.mm == MM_ISOTROPIC || pict.mm == MM_ANISOTROPIC;
    SetMapMode(canvas.dc, scaled ? MM_ANISOTROPIC : pict.mm);
    if (scaled) SetViewportExtEx(canvas.dc, w, h, nullptr);
    HPALETTE oldPalette = nullptr;
    if (const Entry* pal = find(CF_PALETTE)) {
        oldPalette = SelectPalette(canvas.dc, static_cast<HPALETTE>(const_cast<void*>(pal->data)), FALSE);
        RealizePalette(canvas.dc);
    }
    const bool played = PlayMetaFile(canvas.dc, pict.hMF) != FALSE;
    if (oldPalette) SelectPalette(canvas.dc, oldPalette, FALSE);
    const Surface* s = gdiBitmapSurface(canvas.bitmap);
    return played && s && encodePng(*s, png);
}

// An enhanced metafile is drawn at the size of its frame on the device it
// was recorded for.
bool enhMetafileToPng(HENHMETAFILE emf, std::vector<unsigned char>& png) {
    SIZE size{};
    if (!gdiEnhMetaFileFrame(emf, nullptr, &size)) return false;
    const int w = static_cast<int>(std::clamp<LONG>(size.cx, 1, 4096));
    const int h = static_cast<int>(std::clamp<LONG>(size.cy, 1, 4096));
    Canvas canvas(w, h);
    if (!canvas.ok()) return false;
    HPALETTE oldPalette = nullptr;
    if (const Entry* pal = find(CF_PALETTE)) {
        oldPalette = SelectPalette(canvas.dc, static_cast<HPALETTE>(const_cast<void*>(pal->data)), FALSE);
        RealizePalette(canvas.dc);
    }
    const RECT r{0, 0, w, h};
    const bool played = PlayEnhMetaFile(canvas.dc, emf, &r) != FALSE;
    if (oldPalette) SelectPalette(canvas.dc, oldPalette, FALSE);
    const Surface* s = gdiBitmapSurface(canvas.bitmap);
    return played && s && encodePng(*s, png);
}

bool bitmapToPng(HBITMAP bitmap, std::vector<unsigned char>& png) {
    const Surface* s = gdiBitmapSurface(bitmap);
    if (!s) return false;
    if (s->scale <= 1) return encodePng(*s, png);
    // A bitmap made for a window on a screen of high resolution goes out at
    // the size the program made it, as it reads it itself.
    Surface own(s->width / s->scale, s->height / s->scale, 0);
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x) own.at(x, y) = s->at(x * s->scale, y * s->scale);
    return encodePng(own, png);
}

}  // namespace

bool readText(std::string& out) {
    out.clear();
    const Entry* e = find(CF_TEXT);
    if (!e) return false;
    const std::size_t size = GlobalSize(e->data);
    const auto* p = static_cast<const char*>(GlobalLock(e->data));
    if (p) {
        const void* nul = std::memchr(p, '\0', size);
        out.assign(p, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p) : size);
        GlobalUnlock(e->data);
    }
    return true;
}

}  // namespace platform::clip

namespace platform {

bool clipboardHasExportText() { return clip::find(CF_TEXT) != nullptr; }

bool clipboardExportText(std::string& utf8) {
    utf8.clear();
    std::string bytes;
    if (!clip::readText(bytes)) return false;
    bytes = clip::unixLineEnds(bytes);
    for (std::uint32_t cp : gdi::decodeText(bytes.data(), bytes.size())) gdi::appendUtf8(utf8, cp);
    return true;
}

bool clipboardHasExportImage() {
    return clip::find(CF_DIB) || clip::find(CF_BITMAP) || clip::find(CF_METAFILEPICT) || clip::find(CF_ENHMETAFILE);
}

bool clipboardExportPng(std::vector<unsigned char>& png) {
    png.clear();
    if (const clip::Entry* e = clip::find(CF_DIB)) return clip::dibToPng(e->data, png);
    if (const clip::Entry* e = clip::find(CF_BITMAP))
        return clip::bitmapToPng(static_cast<HBITMAP>(const_cast<void*>(e->data)), png);
    if (const clip::Entry* e = clip::find(CF_METAFILEPICT)) return clip::metafilePictToPng(e->data, png);
    if (const clip::Entry* e = clip::find(CF_ENHMETAFILE))
        return clip::enhMetafileToPng(static_cast<HENHMETAFILE>(const_cast<void*>(e->data)), png);
    return false;
}

}  // namespace platform
