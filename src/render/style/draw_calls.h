// The drawing-layer calls through which the scene reaches the canvas.
//
// The render module calls the drawing layer (toolkit/draw.h) through the
// rd* forwarders below, so that a test or a benchmark can put a recorder in
// the drawing layer's place and look at what the scene would draw.
#pragma once

#include <cstdint>

#include "foundation/types.h"
#include "toolkit/drawing/draw.h"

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
    void (*ellipse)(int x, int y, int width, int height) = nullptr;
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
// A filled ellipse in the box with the current pen and fill.
void rdDrawEllipse(int x, int y, int width, int height);
