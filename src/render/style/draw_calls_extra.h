// Forwarders of the drawing-layer calls the geometry kits and the plot axes
// need beyond those of render/draw_calls.h: a test puts a recorder in the layer's place through
// rdExtraDrawRecorder, as with rdDrawRecorder.
#pragma once

#include "foundation/types.h"

struct DisplayStyle;

// The drawing layer's calls these forward to (drFillUnitPolygon,
// drMoveToUnit, drLineToUnit, drSetDrawMode, drFlush, drClearCanvas,
// drSetWindowBackground) are declared in toolkit/draw.h: points in unit
// canvas coordinates, colour triples whose first component below -99 names
// palette entry -100 minus it, draw mode 0 copy and 1 exclusive-or.
struct RdExtraDrawRecorder {
    void (*fillUnitPolygon)(int n, const Mpoint2* points, const double* color) = nullptr;
    void (*moveToUnit)(double x, double y) = nullptr;
    void (*lineToUnit)(double x, double y) = nullptr;
    void (*setDrawMode)(int mode) = nullptr;
    void (*flush)() = nullptr;
    void (*clearCanvas)() = nullptr;
    void (*setWindowBackground)(int color, int window, int control) = nullptr;
    void (*filledRectangle)(int x, int y, int width, int height) = nullptr;
    void (*styledText)(const char* text, int x, int y, const DisplayStyle* style, int alignment) = nullptr;
    void (*arc)(int x, int y, int width, int height, int start, int end) = nullptr;
    void (*polygonOutline)(int n, const Mpoint2* points) = nullptr;
};

// Null while the drawing layer draws.
extern const RdExtraDrawRecorder* rdExtraDrawRecorder;

void rdFillUnitPolygon(int n, const Mpoint2* points, const double* color);
void rdMoveToUnit(double x, double y);
void rdLineToUnit(double x, double y);
void rdSetDrawMode(int mode);
void rdFlush();
void rdClearCanvas();
void rdSetWindowBackground(int color, int window, int control);
// A rectangle of canvas pixels filled with the current colour.
void rdDrawFilledRectangle(int x, int y, int width, int height);
// Text in a display style's colour, font and fill (drDrawStyledText).
void rdDrawStyledText(const char* text, int x, int y, const DisplayStyle* style, int alignment);
// An arc of the ellipse in the box, from `start` to `end` degrees, with the
// current pen.
void rdDrawArc(int x, int y, int width, int height, int start, int end);
// The closed outline of the polygon with the current pen.
void rdDrawPolygonOutline(int n, const Mpoint2* points);
