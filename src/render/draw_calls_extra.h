// Drawing-layer calls the geometry kits and the plot axes need beyond
// those of render/draw_calls.h, declared with the layer's signatures, and
// their forwarders: a test puts a recorder in the layer's place through
// rdExtraDrawRecorder, as with rdDrawRecorder.
#pragma once

#include "foundation/types.h"

// n points in unit canvas coordinates (multiplied by the current canvas's
// width and height) filled in a colour triple: a first component of -99
// or more is RGB, any other palette entry -100 minus that component.
void drFillUnitPolygon(int n, const Mpoint2* points, const double* color);
// Pen moves and lines to points in unit canvas coordinates.
void drMoveToUnit(double x, double y);
void drLineToUnit(double x, double y);
// 0 copy, 1 exclusive-or.
void drSetDrawMode(int mode);
// Ends a drawing sequence on the current canvas.
void drFlush();
// Fills the current canvas with its background colour.
int drClearCanvas();
// The background (palette entry) of the canvas of (window, control).
void drSetWindowBackground(int color, int window, int control);

struct RdExtraDrawRecorder {
    void (*fillUnitPolygon)(int n, const Mpoint2* points, const double* color) = nullptr;
    void (*moveToUnit)(double x, double y) = nullptr;
    void (*lineToUnit)(double x, double y) = nullptr;
    void (*setDrawMode)(int mode) = nullptr;
    void (*flush)() = nullptr;
    void (*clearCanvas)() = nullptr;
    void (*setWindowBackground)(int color, int window, int control) = nullptr;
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
