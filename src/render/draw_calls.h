// The drawing-layer calls through which the scene reaches the canvas.
//
// The functions below are the drawing layer's own, declared here with the
// signatures it provides. The render module calls them through the rd*
// forwarders, so that a test or a benchmark can put a recorder in the
// drawing layer's place and look at what the scene would draw.
#pragma once

#include <cstdint>

#include "foundation/types.h"

// Palette entry n becomes the drawing colour; the DXF colour number during
// a DXF export, else 0.
int drSetColor(int n);
// RGB fractions 0..1 become the drawing colour; the DXF colour number
// during a DXF export, else 0.
int drSetColorRGB(const double* rgb);
// Doubles in canvas pixels, rounded and clamped by the layer.
void drMoveTo(double x, double y);
void drLineTo(double x, double y);
// A point marker of the current point size: shape 1 round, else square.
void drDrawPointMarker(double x, double y, int shape);
void drSetPointSize(int halfSize);
// Style 0 solid, 1 dash, 2 dash-dot, 3 dot; width in pixels.
void drSetLineStyle(int style, int width);
void drSetFillPattern(int pattern);
// Fills (current brush) and outlines (current pen) n points in canvas pixels.
void drDrawPolygon(int n, const Mpoint2* points);
// Size of the own canvas of a window (control -1) or of a control; the
// outputs are left untouched when there is none.
void drGetWindowCanvasSize(int* width, int* height, int window, int control);
// Palette entry n as fractions; returns 1.
int drGetPaletteColor(int n, double* red, double* green, double* blue);
// The colour of the current ramp at a position 0..1; returns 0.
int drGetRampColor(double value, double* red, double* green, double* blue);
void drSetRampColor(double value);
// Type 0 hue ramp (low and high in degrees), 1 tint ramp of the colour
// (low and high intensities 0..1; the tint may be rewritten), 2 colour cube.
void drSetRenderPalette(int type, double* tint, double low, double high);
int drGetRenderPaletteType();
// A device colour as fractions; 0, or 1 when it cannot be read.
int drGetDeviceColorComponents(std::uint32_t deviceColor, double* red, double* green, double* blue);
int drGetCurrentCanvas(int* window, int* control);
int drSelectCanvas(int window, int control);

// Stands in for the drawing layer: each entry that is set receives the
// calls of its kind from the render module; an entry left null lets the
// call through to the drawing layer.
struct RdDrawRecorder {
    void (*setColor)(int n) = nullptr;
    void (*setColorRGB)(const double* rgb) = nullptr;
    void (*moveTo)(double x, double y) = nullptr;
    void (*lineTo)(double x, double y) = nullptr;
    void (*pointMarker)(double x, double y, int shape) = nullptr;
    void (*setPointSize)(int halfSize) = nullptr;
    void (*setLineStyle)(int style, int width) = nullptr;
    void (*setFillPattern)(int pattern) = nullptr;
    void (*polygon)(int n, const Mpoint2* points) = nullptr;
    void (*canvasSize)(int* width, int* height, int window, int control) = nullptr;
    int (*paletteColor)(int n, double* red, double* green, double* blue) = nullptr;
    int (*rampColor)(double value, double* red, double* green, double* blue) = nullptr;
    void (*setRampColor)(double value) = nullptr;
    void (*setRenderPalette)(int type, double* tint, double low, double high) = nullptr;
    int (*renderPaletteType)() = nullptr;
    int (*deviceColor)(std::uint32_t deviceColor, double* red, double* green, double* blue) = nullptr;
    int (*currentCanvas)(int* window, int* control) = nullptr;
    int (*selectCanvas)(int window, int control) = nullptr;
};

// Null while the drawing layer draws.
extern const RdDrawRecorder* rdDrawRecorder;

inline void rdSetColor(int n) {
    if (rdDrawRecorder && rdDrawRecorder->setColor)
        rdDrawRecorder->setColor(n);
    else
        drSetColor(n);
}
inline void rdSetColorRGB(const double* rgb) {
    if (rdDrawRecorder && rdDrawRecorder->setColorRGB)
        rdDrawRecorder->setColorRGB(rgb);
    else
        drSetColorRGB(rgb);
}
inline void rdMoveTo(double x, double y) {
    if (rdDrawRecorder && rdDrawRecorder->moveTo)
        rdDrawRecorder->moveTo(x, y);
    else
        drMoveTo(x, y);
}
inline void rdLineTo(double x, double y) {
    if (rdDrawRecorder && rdDrawRecorder->lineTo)
        rdDrawRecorder->lineTo(x, y);
    else
        drLineTo(x, y);
}
inline void rdDrawPointMarker(double x, double y, int shape) {
    if (rdDrawRecorder && rdDrawRecorder->pointMarker)
        rdDrawRecorder->pointMarker(x, y, shape);
    else
        drDrawPointMarker(x, y, shape);
}
void rdSetPointSize(int halfSize);
void rdSetLineStyle(int style, int width);
void rdSetFillPattern(int pattern);
void rdDrawPolygon(int n, const Mpoint2* points);
void rdGetWindowCanvasSize(int* width, int* height, int window, int control);
int rdGetPaletteColor(int n, double* red, double* green, double* blue);
int rdGetRampColor(double value, double* red, double* green, double* blue);
void rdSetRampColor(double value);
void rdSetRenderPalette(int type, double* tint, double low, double high);
int rdGetRenderPaletteType();
int rdGetDeviceColorComponents(std::uint32_t deviceColor, double* red, double* green, double* blue);
int rdGetCurrentCanvas(int* window, int* control);
int rdSelectCanvas(int window, int control);
