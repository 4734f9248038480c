// Canvas records, their pool, and setting a canvas up on a window's device
// context or on a memory context with a backing bitmap.
#include "toolkit/drawing/canvas.h"

#include <algorithm>
#include <new>

#include "platform/gdi/gdi.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/toolkit_internal.h"

Canvas* drCurrentCanvas = nullptr;
Canvas* drCurrentBacking = nullptr;
Canvas* drCurrentMirror = nullptr;
int drCurrentWindow = -1;
int drCurrentControl = -1;
HWND drCurrentHandle = nullptr;
HBITMAP drPatternBrushes[DR_PATTERN_BRUSHES] = {};

namespace {

Canvas* gCanvasPool;

// Palette displays (4 to 15 bits) take palette-relative colours.
bool paletteDisplay(HDC dc) {
    int depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
    return depth >= 4 && depth < 16;
}

std::uint16_t clampSize(LONG v) { return static_cast<std::uint16_t>(std::clamp<LONG>(v, 0, 0xFFFF)); }

}  // namespace

Canvas* tkNewCanvas() {
    Canvas* canvas = gCanvasPool;
    if (canvas) {
        gCanvasPool = canvas->poolLink;
        *canvas = Canvas{};
        return canvas;
    }
    canvas = new (std::nothrow) Canvas{};
    if (!canvas) tkiFatal("ZUV Message\nDisplay Stack Error!");
    return canvas;
}

void tkRecycleCanvas(Canvas* canvas) {
    if (!canvas) return;
    canvas->poolLink = gCanvasPool;
    gCanvasPool = canvas;
}

void tkFreeCanvasPool() {
    while (gCanvasPool) {
        Canvas* c = gCanvasPool;
        gCanvasPool = c->poolLink;
        delete c;
    }
}

bool tkInitCanvas(Canvas* canvas, HWND hwnd, bool withBitmap, std::uint16_t flags) {
    if (!canvas) return false;
    *canvas = Canvas{};
    // Memory contexts and bitmaps are made compatible with the frame's
    // context, which the toolkit always has once the program runs.
    HDC reference = GetDC(tkFrame);
    if (flags & CF_CREATED_DC)
        canvas->dc = CreateCompatibleDC(reference);
    else
        canvas->dc = GetDC(hwnd);
    canvas->flags |= flags;
    if (!canvas->dc) {
        ReleaseDC(tkFrame, reference);
        return false;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    canvas->width = clampSize(client.right);
    canvas->height = clampSize(client.bottom);
    if (withBitmap) {
        canvas->bitmap = CreateCompatibleBitmap(reference, canvas->width, canvas->height);
        if (canvas->bitmap) canvas->previousBitmap = static_cast<HBITMAP>(SelectObject(canvas->dc, canvas->bitmap));
        PatBlt(canvas->dc, 0, 0, canvas->width, canvas->height, BLACKNESS);
        canvas->flags |= CF_BACKING_VALID;
        COLORREF white = paletteDisplay(reference) ? 0x02FFFFFFu : 0x00FFFFFFu;
        canvas->pen = CreatePen(PS_SOLID, 1, white);
        canvas->brush = CreateSolidBrush(white);
        canvas->previousPen = static_cast<HPEN>(SelectObject(canvas->dc, canvas->pen));
        canvas->previousBrush = static_cast<HBRUSH>(SelectObject(canvas->dc, canvas->brush));
    }
    ReleaseDC(tkFrame, reference);
    return true;
}

bool tkFreeDisplay(Canvas* canvas, HWND hwnd) {
    if (!canvas) return false;
    struct Slot {
        HGDIOBJ object;
        HGDIOBJ previous;
    } slots[] = {
        {canvas->bitmap, canvas->previousBitmap},
        {canvas->pen, canvas->previousPen},
        {canvas->brush, canvas->previousBrush},
        {canvas->font, canvas->previousFont},
    };
    for (const Slot& s : slots) {
        if (s.previous && canvas->dc) SelectObject(canvas->dc, s.previous);
        if (s.object) DeleteObject(s.object);
    }
    if (canvas->dc) {
        if (canvas->flags & CF_WINDOW_DC)
            ReleaseDC(hwnd, canvas->dc);
        else if (canvas->flags & CF_CREATED_DC)
            DeleteDC(canvas->dc);
    }
    if (canvas == drCurrentCanvas || canvas == drCurrentBacking || canvas == drCurrentMirror)
        drClearCurrentCanvases();
    tkRecycleCanvas(canvas);
    return true;
}

void drClearCurrentCanvases() {
    drCurrentCanvas = nullptr;
    drCurrentBacking = nullptr;
    drCurrentMirror = nullptr;
}

void drShutdown() {
    // The toolkit's records go first: their canvases hold the palette.
    tkShutdownToolkit();
    driShutdownLayer();
    // No canvas is current any more: a later selection of this one would
    // make its window again.
    drCurrentWindow = -1;
    drCurrentControl = -1;
}
