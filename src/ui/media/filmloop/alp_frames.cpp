// Film-loop frames onto the display and into an AVI stream: each frame is
// decoded, drawn into a bitmap compatible with the window, shown, and
// appended through the AVI layer at the depth it chooses for the display.
#include <cstring>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"
#include "ui/media/filmloop/alp.h"

namespace {

// The window's or control's handle, or null.
HWND handleOf(int window, int control) {
    // Control -1 stands for the window itself. The handle still belongs to the toolkit's record,
    // so callers must not destroy it.
    if (control == -1) {
        WindowRecord* r = tkFindWindow(window, 0, 0);
        return r ? r->window : nullptr;
    }
    ControlRecord* c = tkFindWindowControl(window, control, 0);
    return c ? c->window : nullptr;
}

// Draws the colours into a bitmap compatible with the window, shows it at
// (x, y) of the window and appends it to the stream as sample n: 1, or -2.
int showAndWrite(HWND handle, const std::vector<std::uint32_t>& colors, int width, int height, int x, int y, int n,
                 VidStream* stream) {
    HDC windowDC = GetDC(handle);
    if (!windowDC) return -2;
    const int depth = avChooseFrameDepth(windowDC);
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(windowDC, width, height) : nullptr;
    // Stays -2 unless the AVI layer accepts the bitmap, so a failure to create the memory context
    // or the bitmap falls through to the same cleanup.
    int result = -2;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BITMAPINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = width;
        // A negative height marks the rows as running from the top down, so the first colour is
        // the top left pixel. At 32 bits a row needs no padding, and colors must hold width times
        // height entries.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), colors.data(), &info, DIB_RGB_COLORS);
        BitBlt(windowDC, x, y, width, height, memory, 0, 0, SRCCOPY);
        // The bitmap is taken out of the context before it is handed on, because GDI does not read
        // the bits of a bitmap or delete it properly while it is selected.
        SelectObject(memory, previous);
        result = aviWriteBitmap(stream, bitmap, memory, depth, n) ? 1 : -2;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(handle, windowDC);
    return result;
}

// Shared by both type-2 variants. Frames are read one after another from the current file
// position, and n only rewinds at 0 and numbers the sample, so calls must run 0, 1, 2 and so on.
int writeFrame2(int n, int window, VidStream* stream, bool wide) {
    std::FILE* f = drGetFrameStream();
    if (!f) return -2;
    if (n == 0 && std::fseek(f, 0, SEEK_SET) != 0) return -2;
    HWND handle = handleOf(window, -1);
    if (!handle) return -2;
    AlpFrame2 frame;
    const int read = aviReadAlpFrame2(f, wide, frame);
    if (read == 0) return wide ? -2 : 1;
    if (read < 0) {
        drTellFrameDamaged(n, frame.damage.c_str());
        return -1;
    }
    if (frame.hasPalette) {
        // The record's two parameters are the palette's low and high ends.
        double tint[3] = {frame.palette.tint[0], frame.palette.tint[1], frame.palette.tint[2]};
        drSetRenderPalette(frame.palette.colorClass, tint, frame.palette.low, frame.palette.range);
    }
    return showAndWrite(handle, frame.pixels, frame.width, frame.height, 0, 0, n, stream);
}

}  // namespace

int avWriteAlpFrame1(int n, int window, int control, VidStream* stream) {
    if (!drGetFrameStream()) return -2;
    HWND handle = handleOf(window, control);
    if (!handle) return -2;
    DrFrame frame;
    // Type-1 records are fetched by number, unlike type 2, which depends on the file position.
    if (!driReadFrame(n, frame)) return -1;
    // Must come before the table is built, since the table is read from the palette in force. A
    // frame without its own palette uses the one already loaded.
    if (frame.tag == DR_FRAME_PALETTE) drLoadFramePalette(frame.palette);
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        double r, g, b;
        drGetPaletteColor(i, &r, &g, &b);
        // Red and blue trade places in the next step: pure red arrives as 0x0000FF and is stored
        // as 0xFF0000.
        palette[i] = drRgbToColorref(r, g, b);
        // A COLORREF holds blue high; the table is 0x00RRGGBB.
        palette[i] = (palette[i] & 0xFF) << 16 | (palette[i] & 0xFF00) | ((palette[i] >> 16) & 0xFF);
    }
    std::vector<std::uint32_t> colors;
    try {
        // A frame too large for memory is reported as -2 instead of letting the exception reach
        // the caller.
        colors = aviFrame1Colors(frame, palette);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    RECT client;
    GetClientRect(handle, &client);
    const int w = frame.header.width, h = frame.header.height;
    // Centres the frame: 640 by 480 in a client area of 800 by 600 lands at 80, 60. A larger frame
    // gets a negative position and loses its edges on screen, but the AVI sample is still whole.
    const int x = client.right / 2 - w / 2, y = client.bottom / 2 - h / 2;
    return showAndWrite(handle, colors, w, h, x, y, n, stream);
}

// Counts by walking the record headers and skipping the pixel data. The stream is left open at its
// start, ready for the writing of frame 0.
int avCountAlpFrames2(const char* fileName, int unitSize) {
    if (drOpenFrameStream(fileName) < 0) return -1;
    std::FILE* f = drGetFrameStream();
    if (!f || std::fseek(f, 0, SEEK_SET) != 0) return -1;
    const bool wide = unitSize == 3;
    int count = 0;
    std::uint8_t b[4];
    bool swap = false;
    bool first = true;
    // Builds the number from bytes, low byte first, so the result does not depend on the host.
    // Once swap is set, it applies to every later read.
    const auto u32 = [&](std::uint32_t& v) {
        if (std::fread(b, 1, 4, f) != 4) return false;
        v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        if (swap) v = avSwap32(v);
        return true;
    };
    // Refuses negative lengths, so a bad count ends the walk instead of moving backwards and
    // reading the same records again.
    const auto skip = [&](long long bytes) { return bytes >= 0 && fseeko(f, static_cast<off_t>(bytes), SEEK_CUR) == 0; };
    for (;;) {
        std::uint32_t marker;
        if (first) {
            if (std::fread(b, 1, 4, f) != 4) break;
            marker = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
            // The first marker settles the byte order for the whole file: if it matches neither
            // known value, everything is swapped. The wide variant is never swapped.
            swap = !wide && marker != ALP2_MARKER_PALETTE && marker != ALP2_MARKER_PLAIN;
            if (swap) marker = avSwap32(marker);
            first = false;
        } else if (!u32(marker)) {
            break;
        }
        const long long unit = wide ? 8 : 4;
        std::uint32_t n, m;
        if (marker == ALP2_MARKER_PALETTE && !skip(44)) break;
        // Each record holds two counted runs, and the order of the tests is the order in the file.
        // A count of 10 skips 40 bytes, or 80 in the wide variant. Counts are taken as signed, so
        // one with the top bit set is refused by skip.
        if (!skip(8) || !u32(n) || !skip(static_cast<long long>(static_cast<std::int32_t>(n)) * unit) || !u32(m) ||
            !skip(static_cast<long long>(static_cast<std::int32_t>(m)) * unit))
            break;
        // Reached only when all parts of the record were passed, so the count stops at the first
        // record that fails.
        ++count;
    }
    // The walk normally ends by running into the end of the file, so the stream's flags are
    // cleared before it is reused.
    std::clearerr(f);
    std::fseek(f, 0, SEEK_SET);
    return count;
}

int avWriteAlpFrame2(int n, int window, VidStream* stream) { return writeFrame2(n, window, stream, false); }

int avWriteAlpFrame2Wide(int n, int window, VidStream* stream) { return writeFrame2(n, window, stream, true); }
