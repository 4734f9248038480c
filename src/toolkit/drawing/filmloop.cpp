// The frame stream on the display: frames written from bitmaps and canvases,
// and frames shown again. The file side of the stream is filmloop_stream.cpp.
#include "toolkit/drawing/filmloop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/clipboard/global_memory.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw_internal.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Turns pictures into frame records and records back into pictures on the window, the backing
// canvas and the mirror canvas. Both writers draw into a bitmap compatible with the display and
// hand it to appendFrame, which adds the current render palette and passes the rows to the open
// stream. Both display calls begin with prepare, which reads the frame, loads its palette and
// leaves its bitmap selected in a memory context that Shown releases on every return path. The
// flag below affects drShowFrame; drDrawFramePart takes its rectangles from the caller.
int gStretch = 0;

// Appends the bitmap as one frame record; the new frame count, or -1.
int appendFrame(HBITMAP bitmap, const char* caller) {
    BITMAP bm;
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return -1;
    // dataCount stays unset here: driAppendFrameRecord fills it in its own copy, since the count
    // depends on whether the rows are stored raw or as runs.
    DrFrameHeader h;
    h.width = bm.bmWidth;
    h.height = bm.bmHeight;
    h.bytesPerRow = bm.bmWidthBytes;
    const std::size_t size = static_cast<std::size_t>(h.bytesPerRow) * static_cast<std::size_t>(h.height);
    std::vector<std::uint8_t> bits;
    try {
        // The 10 bytes beyond the rows never reach the file: the record's length is worked out
        // again from the header.
        bits.resize(size + 10);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(caller);
        return -1;
    }
    // GetBitmapBits delivers rows padded to 16 bits, the layout driFrameBitsPerPixel recognises on
    // reading: 3 pixels of 24 bits take 10 bytes, not 9.
    GetBitmapBits(bitmap, static_cast<LONG>(size), bits.data());
    DrFramePalette palette;
    palette.colorClass = drColorMode;
    palette.low = drRender.low;
    palette.range = drRender.range;
    for (int c = 0; c < 3; ++c) palette.tint[c] = drRender.tint[c];
    return driAppendFrameRecord(tkFilmFrameFormat, palette, h, bits.data(), caller);
}

// A compatible bitmap of the frame's size holding its picture, or null.
HBITMAP frameBitmap(HDC dc, const DrFrame& f, int n) {
    HBITMAP bitmap = CreateCompatibleBitmap(dc, f.header.width, f.header.height);
    if (!bitmap) return nullptr;
    BITMAP bm;
    GetObjectA(bitmap, sizeof bm, &bm);
    // Both tests are needed, because narrow frames can share a row length at different depths: one
    // pixel takes 2 bytes at 8 bits and at 16 bits.
    if (bm.bmWidthBytes == f.header.bytesPerRow && bm.bmBitsPixel == f.bitsPerPixel) {
        SetBitmapBits(bitmap, static_cast<DWORD>(f.bits.size()), f.bits.data());
        return bitmap;
    }
    if (f.bitsPerPixel >= 16) {
        // True-colour rows of another display: handed over as a DIB of their
        // own depth, whose rows are padded to 32 bits.
        const std::size_t stride = ((static_cast<std::size_t>(f.header.width) * f.bitsPerPixel + 31) / 32) * 4;
        // For 3 pixels of 24 bits the stored row has 10 bytes and the DIB row 12; the 2 left over
        // stay zero.
        std::vector<std::uint8_t> dib(stride * static_cast<std::size_t>(f.header.height));
        for (int y = 0; y < f.header.height; ++y)
            std::memcpy(dib.data() + stride * y, f.bits.data() + static_cast<std::size_t>(f.header.bytesPerRow) * y,
                        std::min<std::size_t>(stride, static_cast<std::size_t>(f.header.bytesPerRow)));
        BITMAPINFO info{};
        info.bmiHeader.biWidth = f.header.width;
        // A negative height marks the rows as running from the top down, the order in which frames
        // are stored.
        info.bmiHeader.biHeight = -f.header.height;
        info.bmiHeader.biBitCount = static_cast<WORD>(f.bitsPerPixel);
        SetDIBits(dc, bitmap, 0, static_cast<UINT>(f.header.height), dib.data(), &info, DIB_RGB_COLORS);
        return bitmap;
    }
    // Frames of 8 bits end here when the layouts differ, since their bytes are palette indices
    // rather than colours.
    DeleteObject(bitmap);
    gnMessage(mkStop, gnFormatText("Frame %d of the film loop file was recorded on a display of 256 colours and cannot "
                                   "be shown on this display.",
                                   n + 1)
                          .c_str());
    return nullptr;
}

}  // namespace

// Reloads the render palette from a frame's palette record when it differs.
void drLoadFramePalette(const DrFramePalette& p) {
    bool reload = p.colorClass != drRender.type || p.low != drRender.low || p.range != drRender.range;
    for (int c = 0; c < 3 && !reload; ++c) {
        // The first tint component counts for colour class 1 alone; in other classes a difference
        // there does not cause a reload.
        if (c == 0 && p.colorClass != 1) continue;
        reload = std::fabs(p.tint[c] - drRender.tint[c]) > 0.0001;
    }
    if (!reload) return;
    double tint[3] = {p.tint[0], p.tint[1], p.tint[2]};
    // The record keeps a low end and a width, while the setter is given both ends: low 20 and
    // range 100 become 20 and 120.
    drSetRenderPalette(p.colorClass, tint, p.low, p.low + p.range);
}

namespace {

// What showing and drawing a frame share: the window's handle, its client
// rectangle and device context, a memory context holding the frame's bitmap.
struct Shown {
    HWND handle = nullptr;
    RECT client{};
    HDC windowDC = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    // Null means the bitmap is not selected in the memory context, so the destructor has nothing
    // to put back.
    HGDIOBJ previous = nullptr;
    DrFrame frame;

    ~Shown() {
        // The bitmap must leave the context first, as GDI does not delete a bitmap that is still
        // selected.
        if (memory && previous) SelectObject(memory, previous);
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        if (windowDC) ReleaseDC(handle, windowDC);
    }
};

// Steps shared by showing and drawing: 1 ready, otherwise the result to
// return (`missing` for an unusable frame number or window).
int prepare(int n, int window, int control, int missing, Shown& s) {
    // Without an open stream the count is -1, so this test refuses every frame number as well.
    if (n < 0 || n >= drGetFrameCount()) return missing;
    DrSlots slots;
    if (!driFindSlots(window, control, DrLookup::Create, slots) || !slots.handle) return 1;
    s.handle = slots.handle;
    GetClientRect(s.handle, &s.client);
    s.windowDC = GetDC(s.handle);
    s.memory = s.windowDC ? CreateCompatibleDC(s.windowDC) : nullptr;
    if (!s.memory) return -1;
    driRealizePalette(s.memory);
    if (!driReadFrame(n, s.frame)) return -1;
    // Frames with the other tags carry no palette record and are drawn with the render palette
    // already loaded.
    if (s.frame.tag == DR_FRAME_PALETTE) drLoadFramePalette(s.frame.palette);
    // The window's context serves as the model: a fresh memory context holds a monochrome bitmap,
    // and a bitmap compatible with it would be monochrome too.
    s.bitmap = frameBitmap(s.windowDC, s.frame, n);
    if (!s.bitmap) return 1;
    s.previous = SelectObject(s.memory, s.bitmap);
    // Repeated because drLoadFramePalette may have changed the render palette since the first
    // call.
    driRealizePalette(s.memory);
    // Both callers go on only at 0 and return any other value as their own result.
    return 0;
}

}  // namespace

// ---- Stream ------------------------------------------------------------------------------

int drSetFrameStretch(int flag) {
    gStretch = flag;
    return 0;
}

// A missing stream or a record cut short leaves the render palette alone. A successful read moves
// the stream on by one palette record.
void drReadFramePalette() {
    DrFramePalette p;
    if (driReadFramePaletteRecord(p)) drLoadFramePalette(p);
}

// ---- Writing ------------------------------------------------------------------------------

int drWriteImageFrame(int width, int height, const std::uint8_t* rgb) {
    // The product is formed in long long, since 65536 x 65536 would overflow an int before the
    // limit is checked.
    if (!drGetFrameStream() || !rgb || width <= 0 || height <= 0 || static_cast<long long>(width) * height > DR_FRAME_MAX_PIXELS)
        return -1;
    HDC reference = driReferenceDC();
    HDC memory = CreateCompatibleDC(reference);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(reference, width, height) : nullptr;
    driReleaseReferenceDC(reference);
    int result = -1;
    if (bitmap) {
        driRealizePalette(memory);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * width * 3;
            driWriteLine(memory, bitmap, y, width, [row](int i) {
                const std::uint8_t* p = row + 3 * static_cast<std::size_t>(i);
                return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            });
        }
        // The bitmap is deselected before appendFrame reads its bits, and has to be before
        // DeleteObject below.
        SelectObject(memory, previous);
        const int count = appendFrame(bitmap, "drWriteImageFrame");
        // Frame numbers start at 0, so the first frame gives count 1 and result 0.
        // drWriteCanvasFrame returns the count itself.
        result = count < 0 ? -1 : count - 1;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return result;
}

int drWriteCanvasFrame(int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !s.handle || !*s.own) return 1;
    if (!drGetFrameStream() || !drCurrentBacking || !drCurrentBacking->dc) return -1;
    const Canvas* own = *s.own;
    const int w = own->width, h = own->height;
    if (w <= 0 || h <= 0) return -1;
    HDC windowDC = GetDC(s.handle);
    if (!windowDC) return -1;
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(windowDC, w, h) : nullptr;
    int result = -1;
    if (bitmap) {
        driRealizePalette(memory);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // The size comes from the window's own canvas, but the pixels come from the backing
        // canvas, at the origin where that area lies.
        BitBlt(memory, 0, 0, w, h, drCurrentBacking->dc, own->originX, own->originY, SRCCOPY);
        SelectObject(memory, previous);
        result = appendFrame(bitmap, "drWriteCanvasFrame");
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(s.handle, windowDC);
    return result;
}

// ---- Showing --------------------------------------------------------------------------------

int drShowFrame(int n, int window, int control) {
    Shown s;
    const int ready = prepare(n, window, control, -1, s);
    if (ready != 0) return ready;
    const int fw = s.frame.header.width, fh = s.frame.header.height;
    const int cw = s.client.right, ch = s.client.bottom;
    // A frame larger than the client area gets a negative corner and is cut on both sides: width
    // 400 in 300 gives 150 - 200 = -50.
    const int cx = cw / 2 - fw / 2, cy = ch / 2 - fh / 2;
    Canvas* backing = drCurrentBacking && drCurrentBacking->dc ? drCurrentBacking : nullptr;
    if (gStretch) {
        if (backing) StretchBlt(backing->dc, 0, 0, cw, ch, s.memory, 0, 0, fw, fh, SRCCOPY);
        StretchBlt(s.windowDC, 0, 0, cw, ch, s.memory, 0, 0, fw, fh, SRCCOPY);
    } else {
        if (backing) BitBlt(backing->dc, cx, cy, fw, fh, s.memory, 0, 0, SRCCOPY);
        BitBlt(s.windowDC, cx, cy, fw, fh, s.memory, 0, 0, SRCCOPY);
    }
    const int mode = driMirrorMode();
    // Mode 3 belongs to both groups: it invalidates the backing here and draws on the mirror
    // below, while mode 2 only invalidates and modes 1 and 5 only draw.
    if (mode == 2 || mode == 3) driInvalidateBacking();
    Canvas* mirror = drCurrentMirror && drCurrentMirror->dc ? drCurrentMirror : nullptr;
    if (mirror && (mode == 1 || mode == 3 || mode == 5)) {
        HDC mirrorMemory = CreateCompatibleDC(mirror->dc);
        // The mirror's context may have another pixel layout than the window's, so the frame is
        // converted afresh for it. A failure here skips the mirror, and the result stays 1.
        HBITMAP mirrorBitmap = mirrorMemory ? frameBitmap(mirror->dc, s.frame, n) : nullptr;
        if (mirrorBitmap) {
            driRealizePalette(mirrorMemory);
            HGDIOBJ previous = SelectObject(mirrorMemory, mirrorBitmap);
            if (gStretch)
                StretchBlt(mirror->dc, 0, 0, cw, ch, mirrorMemory, 0, 0, fw, fh, SRCCOPY);
            else
                BitBlt(mirror->dc, driMirrorX(cx), driMirrorY(cy), fw, fh, mirrorMemory, 0, 0, SRCCOPY);
            SelectObject(mirrorMemory, previous);
            DeleteObject(mirrorBitmap);
        }
        if (mirrorMemory) DeleteDC(mirrorMemory);
    }
    return 1;
}

int drDrawFramePart(int n, int window, int control, int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    Shown s;
    const int ready = prepare(n, window, control, 1, s);
    if (ready != 0) return ready;
    // Unlike drShowFrame, this draws on canvases and not directly through the window's context.
    for (Canvas* c : {driOwn(), drCurrentBacking && drCurrentBacking->dc ? drCurrentBacking : nullptr})
        if (c) StretchBlt(c->dc, x, y, w, h, s.memory, sx, sy, sw, sh, SRCCOPY);
    const int mode = driMirrorMode();
    if (mode == 2 || mode == 3) driInvalidateBacking();
    Canvas* mirror = drCurrentMirror && drCurrentMirror->dc ? drCurrentMirror : nullptr;
    if (!mirror || !(mode == 1 || mode == 3 || mode == 5)) return 1;
    int bits = 8;
    if (!drIsPaletteDisplay()) {
        const int resolution = GetDeviceCaps(s.memory, COLORRES);
        // Another reported depth falls back on the colour mode: 18 bits give 16 in mode 5 and 24
        // in mode 12.
        bits = resolution == 8 || resolution == 16 || resolution == 24 || resolution == 32 ? resolution
               : drColorMode < 11                                                         ? 16
                                                                                          : 24;
    }
    // GDI wants a bitmap out of any context while its bits are fetched as a DIB. Clearing previous
    // keeps the destructor from restoring it twice; it still deletes the bitmap.
    SelectObject(s.memory, s.previous);
    s.previous = nullptr;
    HGLOBAL dib = drBitmapToDib(s.bitmap, bits, s.memory, 0);
    // By now the own and backing canvases have been drawn; 0 reports that the mirror was left out.
    if (!dib) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // The pixels follow the 40-byte header and the colour table: 8 bits put them at 40 + 4 * 256 =
    // 1064, 24 bits at 40. In a frame 100 rows high, 30 rows from row 10 start at 100 - 10 - 30 =
    // 60 from the bottom.
    const std::size_t colors = header.biBitCount <= 8 ? std::size_t(1) << header.biBitCount : 0;
    // A bottom-up DIB counts source rows from its bottom edge.
    StretchDIBits(mirror->dc, driMirrorX(x), driMirrorY(y), drPixel(w * drMirrorXScale), drPixel(h * drMirrorYScale),
                  sx, s.frame.header.height - sy - sh, sw, sh, bytes + 40 + 4 * colors,
                  reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS, SRCCOPY);
    // The DIB's memory belongs to this function, and the pointer into it is invalid from here on.
    GlobalUnlock(dib);
    GlobalFree(dib);
    return 1;
}
