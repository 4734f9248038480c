// One XY series drawn bare (no axes) over a canvas control, and the plot
// range it keeps in its own record: the pixel mappings, pan, zoom and the
// read-out of the pointer's world position. The XY Series Editor, the curve
// generators' previews and the model dialogs' series canvases all draw
// through here, on the canvas the caller made current.
#pragma once

struct ScreenRect;
struct TimeSeries;

// The editor's dialog and its plot canvas; the read-out fields of the
// pointer's position.
constexpr int XY_EDITOR_DIALOG = 57;
constexpr int XY_EDITOR_CANVAS = 53;
constexpr int XY_EDITOR_XPOSITION = 59;
constexpr int XY_EDITOR_YPOSITION = 62;

// Palette entries: the series and the plot's background.
constexpr int XY_SERIES_COLOUR = 9;
constexpr int XY_BACKGROUND_COLOUR = 2;

// Clears the current canvas, draws the series over it (as steps with
// stepValues: slot k holds the value from x[k] to x[k+1], the last y not
// shown) and repaints the canvas control. The canvas stays current.
void xyDrawTimeSeries(TimeSeries* series, unsigned char stepValues);

// Pixel of a world point on the current canvas, and back.
void xyiWorldToCanvas(const TimeSeries* series, double x, double y, int* px, int* py);
void xyiCanvasToWorld(const TimeSeries* series, int px, int py, double* x, double* y);

// Shift the range by a tenth of its width or height.
void xyiPanRight(TimeSeries* series);
void xyiPanLeft(TimeSeries* series);
void xyiPanUp(TimeSeries* series);
void xyiPanDown(TimeSeries* series);

// A rubber-band box (or a click) from the press pixel on the editor's
// plot, then xyiZoomToRectangle.
void xyiZoomIn(TimeSeries* series, int x, int y);
// The zoom for a dragged rectangle of the current canvas: a click (corners
// within 2 pixels) shrinks the range by a tenth on every side, warning
// first when it is already finer than the shown decimals resolve; a box
// becomes the range unless it is that fine, when it warns and keeps it.
void xyiZoomToRectangle(TimeSeries* series, const ScreenRect& rect);
void xyiZoomOut(TimeSeries* series);
// True when a width shows as 0 with `digits` decimals.
bool xyiBelowResolution(double width, int digits);

// The world position of a pixel of the editor's plot as texts in two
// controls of a window: x as hours:minutes while xyTimeAsHoursMinutes is
// set, else with xyXDecimalPlaces significant digits; y with
// xyYDecimalPlaces.
void xyShowCursorPosition(const TimeSeries* series, int window, int xControl, int yControl, int px, int py);
// The same into the editor's fields "xposition" and "yposition".
void xyiShowCursorReadout(const TimeSeries* series, int px, int py);
// The texts of a value as the table and the read-out show them.
void xyiFormatX(double x, char* text, int size);
void xyiFormatY(double y, char* text, int size);
