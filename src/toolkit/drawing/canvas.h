// Canvases: the drawing state of one device context, and the current drawing
// target of the drawing layer.
//
// Every window and control record holds three canvases: its own (on the
// window's device context), a backing canvas (a memory context with a bitmap
// of the client area) and a mirror canvas (a printer while printing). One
// triple is current; the drawing primitives draw on the current own canvas
// and repeat themselves as its mirror mode says.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Canvas {
    HDC dc;
    HBRUSH brush;
    HBRUSH previousBrush;
    HPEN pen;
    HPEN previousPen;
    HFONT font;
    HFONT previousFont;
    HBITMAP bitmap;
    HBITMAP previousBitmap;
    std::uint16_t flags;
    COLORREF penColor;
    std::int32_t penWidth;
    std::int32_t lineType;
    std::int32_t fillKind;
    std::uint16_t originX;
    std::uint16_t originY;
    std::uint16_t width;
    std::uint16_t height;
    Canvas* poolLink;
};

// Canvas flags.
enum : std::uint16_t {
    CF_BACKING_VALID = 0x1,
    CF_WINDOW_DC = 0x2,    // released to its window on release
    CF_CREATED_DC = 0x4,   // deleted on release
    CF_FONT_RESELECT = 0x40,
    CF_MIRROR_MODE = 0xF00,
    CF_MIRROR_ATTACHED = 0x100,
    CF_BACKING_NOT_DRAWN = 0x200,
    CF_BACKING_DRAWN = 0x400,
};

// The current triple and the current window and control.
extern Canvas* drCurrentCanvas;
extern Canvas* drCurrentBacking;
extern Canvas* drCurrentMirror;
extern int drCurrentWindow;   // stored window number; -1 at start
extern int drCurrentControl;  // -1 for a window's own canvas
extern HWND drCurrentHandle;

// The pattern bitmaps "CUSTOMBRUSH0" to "CUSTOMBRUSH12" of fill kinds 7 to
// 19, loaded by the drawing layer's start-up; each pattern brush is made
// from one of them in the colours of the moment. The toolkit deletes those
// that exist at shutdown.
constexpr int DR_PATTERN_BRUSHES = 13;
extern HBITMAP drPatternBrushes[DR_PATTERN_BRUSHES];

// A zero-filled record; running out of memory is fatal.
Canvas* tkNewCanvas();
void tkRecycleCanvas(Canvas* canvas);
void tkFreeCanvasPool();
// Sets a canvas up on the window's device context, or (flags with
// CF_CREATED_DC) on a new memory context compatible with the frame's, with a
// black backing bitmap of the client size when withBitmap is set.
bool tkInitCanvas(Canvas* canvas, HWND hwnd, bool withBitmap, std::uint16_t flags);
// Puts back and deletes the canvas's objects, releases or deletes its device
// context, and returns the record to the pool. False for a null canvas.
bool tkFreeDisplay(Canvas* canvas, HWND hwnd);
// Forgets the current triple (its own canvas is being released).
void drClearCurrentCanvases();
// Releases the drawing layer at exit; also shuts the toolkit down.
void drShutdown();
