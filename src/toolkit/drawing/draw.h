// The drawing layer: every picture of the program is drawn through these
// calls onto the current canvas (toolkit/canvas.h), and repeated on the
// current backing and mirror canvases as the own canvas's mirror mode says.
//
// Colours are named three ways: by palette entry (0 to 19 the fixed colours,
// 20 to 235 the render palette), by RGB fractions 0 to 1, where a red below
// zero names palette entry -(red + 100), and by a value 0 to 1 under the
// current colour ramp. Coordinates are canvas pixels; the own canvas's origin
// is added as each call says.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types.h"
#include "platform/types.h"
#include "toolkit/drawing/canvas.h"
#include "foundation/font_record.h"
#include "foundation/palette.h"

struct DisplayStyle;  // render/display_style.h
struct LOGFONTA;      // platform/gdi/gdi.h

// An RGB colour of three fractions, a palette code (red = -(entry + 100)),
// or a ramp position in red: one pixel of a rendered row.
struct ShadeColor {
    double red;
    double green;
    double blue;
};

// ---- State other modules read ----------------------------------------------------

// Colour class of the display: 0, 1 or 2 (the render palette type) on palette
// displays of 4 to 15 bits, 10 for 16 to 23 bits, 20 for 24 bits and more.
extern int drColorMode;
// Depth of images taken from the screen: 0 (below 4 bits), 8, 16 or 24.
extern int drDisplayDepth;
// A palette display is one of colour class 2 or less (with a palette table).
bool drIsPaletteDisplay();

// The mirror mapping, set by printing: a canvas point (x, y) lands on the
// mirror at (x * xScale + xOffset, y * yScale + yOffset), truncated.
extern double drMirrorXScale;
extern double drMirrorXOffset;
extern double drMirrorYScale;
extern double drMirrorYOffset;
// The own canvas's real device context while it records into a metafile;
// null otherwise. While it is set, selection is refused and clearing does
// nothing.
extern HDC drMetafileLock;
// Copies of the current own canvas's size and origin.
extern int drCanvasWidth;
extern int drCanvasHeight;
extern int drCanvasOriginX;
extern int drCanvasOriginY;

// ---- Canvas records ------------------------------------------------------------------

// A font of that height (normal weight, roman family, no face name).
void tkSetCanvasFontHeight(Canvas* canvas, int height);
void tkSetCanvasFont(Canvas* canvas, const LOGFONTA* font);
// Records the four parameters in the canvas and selects a new pen and brush.
bool tkSetPenAndFill(COLORREF color, int width, int lineType, int fillKind, Canvas* canvas);
// A solid brush and a null pen (or a one-pixel solid pen) of one colour.
void tkSetSolidFillNoOutline(Canvas* canvas, COLORREF color);
void tkSetSolidFillAndPen(Canvas* canvas, COLORREF color);

// ---- The current triple ------------------------------------------------------------------

// 0 when the canvases of the window (control -1) or of its control became
// current, 1 when nothing changed. Pending window messages are handled at
// the start and at the end.
int drSelectCanvas(int window, int control);
// The current window number (stored form) and control id.
int drGetCurrentCanvas(int* window, int* control);
void drFlush();

// ---- Sizes, origins, positions ---------------------------------------------------------------

int drGetCanvasSize(int* width, int* height);
void drGetWindowCanvasSize(int* width, int* height, int window, int control);
int drGetWindowClientSize(int* width, int* height, int window, int control);
int drGetCanvasOrigin(int* x, int* y, int window, int control);
int drSetCanvasOrigin(int x, int y, int window, int control);
int drSetCanvasSize(int width, int height, int window, int control);
void drGetScreenSize(int* width, int* height);
int drGetWindowScreenPosition(int* x, int* y, int window, int control);

// ---- Backgrounds and clearing -----------------------------------------------------------------

void drSetWindowBackground(int entry, int window, int control);
void drSetWindowBackgroundRGB(const double* rgb, int window, int control);
void drGetBackgroundColor(double* red, double* green, double* blue);
int drClearCanvas();
int drEraseCanvas();
// Fractions measured from the left and from the bottom edge of the canvas.
void drSetViewport(double left, double right, double bottom, double top);
void drClearViewport();

// ---- Temporary canvases ------------------------------------------------------------------------

void drBeginOffscreenCanvas(int window, int control);
void drShowOffscreenCanvas();
void drEndOffscreenCanvas();
Canvas* drSnapshotCanvas(int window, int control);
int drStretchSnapshotToWindow(Canvas* snapshot, int window, int control);
int drFreeSnapshot(Canvas* snapshot);

// Entry points the program calls that have nothing to do.
void drBeginPixelBlocks(int width, int height);
int drStartupNoOp(int n);
void drOverlayNoOp(int flag);
int drReleaseFrame(int frame);
int drSetPrintWindow(int window, int control);

// ---- Palettes and colours ------------------------------------------------------------------------

void drInitialize();
void drShutdown();  // toolkit/canvas.h
// Type 0 hue ramp (low and high in degrees), 1 tinted ramp (low and high
// intensities; the caller's tint of exactly 0, 0, 0 becomes 1, 1, 1), 2 the
// colour cube; 10, 20 and 30 load nothing.
void drSetRenderPalette(int type, double* tint, double low, double high);
int drGetRenderPaletteType();
// Entry n of the palette table as fractions; n is held to 0..255.
int drGetPaletteColor(int n, double* red, double* green, double* blue);
// The DXF colour number during a DXF export, else 0.
int drSetColor(int n);
int drSetColorRGB(const double* rgb);
void drSetRampColor(double value);
int drGetRampColor(double value, double* red, double* green, double* blue);
void drGetCurrentColorRGB(double* red, double* green, double* blue);
void drSplitColorref(COLORREF color, double* red, double* green, double* blue);
COLORREF drRgbToColorref(double red, double green, double blue);
// Palette displays: the nearest logical palette entry; other displays: the
// colour packed as 5 bits red, 6 green and 5 blue. A red below zero is first
// replaced (in the caller's array) by the colour of the entry it names.
std::uint16_t drGetNearestColorIndex(double* rgb);
std::uint16_t drGetRampColorIndex(double value);
// The same choice for back ends that hold a whole picture before drawing
// it: the nearest palette index on a palette display, else the colour as
// 0x00RRGGBB exactly as drDrawPixelRow would put it on the canvas (a 5-6-5
// colour would shift each channel by up to 7/255). A red below zero names a
// palette entry. On a true-colour display these only read the palette and
// the ramp, so worker threads may call them while neither changes.
std::uint32_t drGetNearestColorCode(const double* rgb);
std::uint32_t drGetRampColorCode(double value);
int drGetDeviceColorComponents(std::uint32_t deviceColor, double* red, double* green, double* blue);

// ---- Line style, fill and draw mode --------------------------------------------------------------

// Code 1 dash, 2 dash-dot, 3 dot, anything else solid; a negative width is 0.
void drSetLineStyle(int code, int width);
void drSetFillEnabled(int on);
// 0 solid, 1 to 6 hatches, 7 to 19 the pattern bitmaps.
void drSetFillPattern(int kind);
// 1 exclusive-or, 2 merge (or), 3 not-mask, anything else copy.
void drSetDrawMode(int mode);
void drSetPointSize(int halfSize);

// ---- Lines, shapes, markers, pixels ----------------------------------------------------------------

// A coordinate in canvas pixels as an int: truncated toward zero and
// saturated far beyond any device (NaN gives the lower bound). Points far
// off the canvas, as at a high zoom, convert safely and stay off it.
int drPixel(double v);
void drMoveTo(double x, double y);
void drLineTo(double x, double y);
void drMoveToRelative(int dx, int dy);
void drLineToRelative(int dx, int dy);
// Points in fractions of the current canvas size.
void drMoveToFraction(const Mpoint2* point);
void drLineToFraction(const Mpoint2* point);
void drDrawPolygon(int n, const Mpoint2* points);
int drDrawPolygonOutline(int n, const Mpoint2* points);
// A red of -99 or more is an RGB colour, below it palette entry -(red + 100).
void drFillPolygonInColor(int n, const int* xs, const int* ys, const double* color);
void drFillPolygonFraction(int n, const Mpoint2* points, const double* color);
void drDrawFilledRectangle(int x, int y, int width, int height);
void drDrawRectangle(int x, int y, int width, int height);
void drDrawEllipse(int x, int y, int width, int height);
void drDrawArc(int x, int y, int width, int height, int start, int end);
void drDrawPie(int x, int y, int width, int height, int start, int sweep);
void drDrawPointMarker(double x, double y, int shape);
void drDrawMarkerOnCanvas(Canvas* canvas, int x, int y, int shape, int halfSize);
int drSetPixelRGB(int x, int y, const double* color);
void drGetPixelRGB(int x, int y, double* color);

// ---- Text ---------------------------------------------------------------------------------------------

// Font 0, 1 or 2 is the default font, any other value a FontRecord.
// Alignment 0 left, 1 centre, 2 right on the baseline; anything else keeps
// the canvas's alignment.
int drDrawTextInColor(const char* text, int x, int y, FontValue font, int alignment, int entry);
int drDrawTextRGB(const char* text, const Mpoint2* point, FontValue font, const double* color, int alignment,
                  int fractions);
int drDrawStyledText(const char* text, int x, int y, const DisplayStyle* style, int alignment);

// ---- Pixel rows, blocks, bitmaps ------------------------------------------------------------------------

// pixels[x0..x1] as one row, y counted from the canvas's bottom edge.
int drDrawPixelRow(int y, int x0, int x1, ShadeColor* pixels);
void drDitherPixelRow(ShadeColor* pixels, int x0, int x1);
void drDitherColor(double* red, double* green, double* blue);
void drResetDither();
// width x height colours, row by row from the top, with the top-left pixel at
// canvas pixel (x, y).
int drDrawPixelBlock(int x, int y, int width, int height, const ShadeColor* pixels);
// Rows of palette indexes, rows[0] at the bottom of the canvas, each as wide
// as the canvas, drawn inside the viewport.
int drDrawPaletteIndexRows(int count, const std::uint8_t* const* rows);
// One such row of colour codes (drGetNearestColorCode), as wide as the
// canvas, at row y counted from the canvas's bottom edge (0 the bottom row),
// drawn inside the viewport. 0 drawn; 1 when there is nothing to draw into
// or the row lies outside the viewport.
int drDrawPaletteIndexRow(int y, const std::uint32_t* row);
// A packed DIB in a movable global memory block, or null.
HGLOBAL drBitmapToDib(HBITMAP bitmap, int bitsPerPixel, HDC dc, int topDown);
// The pixels of a window's or control's canvas area for the TIFF writer:
// 8-bit palette indexes (with a 768-entry colour map of all reds, greens,
// then blues) or blue, green, red bytes; rows from the top without padding.
int drCaptureCanvasPixels(int window, int control, int* colorCount, std::vector<std::uint16_t>* colorMap, int* width,
                          int* height, std::vector<std::uint8_t>* pixels);

// ---- Other names of the same calls ---------------------------------------------------------------------------

inline void drInitDrawingLayer() { drInitialize(); }
inline void drMoveToUnit(const Mpoint2* point) { drMoveToFraction(point); }
inline void drLineToUnit(const Mpoint2* point) { drLineToFraction(point); }
inline void drFillUnitPolygon(int n, const Mpoint2* points, const double* color) {
    drFillPolygonFraction(n, points, color);
}
