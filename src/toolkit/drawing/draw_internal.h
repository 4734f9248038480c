// State of the drawing layer shared by its own source files only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "toolkit/drawing/draw.h"

// The drawing parameters, applied to whichever canvas is current.
struct DrParameters {
    COLORREF color = 0;
    int lineWidth = 1;
    int lineType = 0;
    int fillKind = 0;
    int fillEnabled = 0;
    int drawMode = R2_COPYPEN;
    int pointSize = 0;
    POINT lastPen{};  // device point of the own canvas, origin included
};
extern DrParameters drParams;

// The palette table: red, green, blue and flags of 256 entries.
extern PALETTEENTRY drPaletteTable[256];
// The logical palette (palette displays only).
extern HPALETTE drPalette;

// Fills the fixed entries of the palette table and, on palette displays,
// makes the logical palette.
void drCreatePalette();

// The render palette and colour ramp.
struct DrRenderPalette {
    int type = 0;
    double low = 0;
    double range = 0;
    double tint[3] = {1, 1, 1};
};
extern DrRenderPalette drRender;

// Dithering: the quantum and the scan-line and single-colour carries.
extern double drDitherQuantum;

// The scan-line device context and its bitmap (null below 4 bits per pixel).
extern HDC drScanDC;
extern HBITMAP drScanBitmap;
extern HBITMAP drScanPreviousBitmap;
extern int drScanWidth;

// Viewport fractions: left, right, bottom, top.
extern double drViewport[4];

// Canvases of the text font cache and the temporary off-screen canvas.
extern Canvas* drTextCanvas;
extern FontValue drTextFont;
extern Canvas* drOffscreen;
extern HWND drOffscreenHandle;

// ---- Helpers ------------------------------------------------------------------------

// The device context compatible memory contexts and bitmaps are made for:
// the frame window's, or the screen's when there is no frame.
HDC driReferenceDC();
void driReleaseReferenceDC(HDC dc);

// A palette-relative colour on palette displays, the plain one elsewhere.
COLORREF driDisplayColor(BYTE red, BYTE green, BYTE blue);
// The colour of palette table entry n (held to 0..255), as the display takes it.
COLORREF driEntryColor(int n);
// n held to 0..255.
int driEntry(int n);

// Selects and realises the program's palette into dc on palette displays.
void driRealizePalette(HDC dc);

// The mirror mode of the current own canvas (0 to 5); 0 without one.
int driMirrorMode();
// The other canvases a drawing repeats on, by the own canvas's mirror mode,
// in drawing order (mirror first): each null when it gets nothing or has no
// device context. Modes 2 and 3 clear the backing canvas's valid bit here.
struct DrRepeat {
    Canvas* mirror = nullptr;
    Canvas* backing = nullptr;
};
DrRepeat driRepeatTargets();
void driInvalidateBacking();

// The current own canvas when it has a device context, else null.
Canvas* driOwn();
// The pen and brush of a canvas made again from the current parameters.
void driRemakePen(Canvas* canvas);

// Mirror-mapped coordinates of a canvas point.
int driMirrorX(double x);
int driMirrorY(double y);

// The window handle and canvas slots of a window (control -1) or control.
struct DrSlots {
    HWND handle = nullptr;
    Canvas** own = nullptr;
    Canvas** backing = nullptr;
    Canvas** mirror = nullptr;
};
// How to find the records: create what is missing (as drawing into a window
// for the first time does), find what exists without creating anything, or
// find the window alone.
enum class DrLookup { Create, Existing, WindowOnly };
bool driFindSlots(int window, int control, DrLookup lookup, DrSlots& out);

// A 0x00RRGGBB colour as the display takes it.
inline COLORREF driRgbColor(std::uint32_t rgb) {
    return driDisplayColor(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// Writes n colours (0x00RRGGBB, colorAt(i)) into one line of a bitmap that is
// selected into dc. True-colour displays write the pixels directly; palette
// displays go through the context so that each pixel keeps its palette slot.
template <typename ColorAt>
void driWriteLine(HDC dc, HBITMAP bitmap, int line, int n, ColorAt colorAt) {
    platform::Surface* s = drIsPaletteDisplay() ? nullptr : platform::gdiBitmapSurface(bitmap);
    // A bitmap made for a window on a screen of high resolution holds k x k
    // pixels for each of the row's.
    const int k = s && s->scale > 1 ? s->scale : 1;
    if (s && line >= 0 && line < s->height / k && n <= s->width / k) {
        std::uint32_t* row = s->pixels.data() + static_cast<std::size_t>(line) * k * s->width;
        if (k == 1) {
            for (int i = 0; i < n; ++i) row[i] = colorAt(i);
        } else {
            for (int i = 0; i < n; ++i) std::fill(row + i * k, row + (i + 1) * k, colorAt(i));
            for (int j = 1; j < k; ++j) std::copy(row, row + n * k, row + static_cast<std::size_t>(j) * s->width);
        }
        s->paletteSlots.clear();
        return;
    }
    for (int i = 0; i < n; ++i) SetPixelV(dc, i, line, driRgbColor(colorAt(i)));
}

// The scan-line context and bitmap of drInitialize.
void driMakeScanLine();
// Grows the scan-line bitmap to at least width pixels; false when it cannot.
bool driEnsureScanWidth(int width);

// Releases what drInitialize set up, the off-screen canvas and the frame
// stream; called by drShutdown after the toolkit has shut down.
void driShutdownLayer();
void driShutdownColors();
void driShutdownCanvases();
void driShutdownPixels();
