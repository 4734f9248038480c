// The drawing layer is not part of this build yet. Each of its calls that
// the scene makes says so once on the standard error stream and draws
// nothing; queries answer with nothing drawn (black, no canvas).
//
// This file goes when the drawing layer arrives with the real functions.
#include <cstdio>
#include <set>
#include <string>

#include "render/draw_calls.h"

namespace {

void pendingCall(const char* name) {
    static std::set<std::string> said;
    if (said.insert(name).second) std::fprintf(stderr, "drawing layer not built: %s\n", name);
}

void black(double* red, double* green, double* blue) { *red = *green = *blue = 0.0; }

}  // namespace

int drSetColor(int) {
    pendingCall("drSetColor");
    return 0;
}
int drSetColorRGB(const double*) {
    pendingCall("drSetColorRGB");
    return 0;
}
void drMoveTo(double, double) { pendingCall("drMoveTo"); }
void drLineTo(double, double) { pendingCall("drLineTo"); }
void drDrawPointMarker(double, double, int) { pendingCall("drDrawPointMarker"); }
void drSetPointSize(int) { pendingCall("drSetPointSize"); }
void drSetLineStyle(int, int) { pendingCall("drSetLineStyle"); }
void drSetFillPattern(int) { pendingCall("drSetFillPattern"); }
void drDrawPolygon(int, const Mpoint2*) { pendingCall("drDrawPolygon"); }
void drGetWindowCanvasSize(int*, int*, int, int) { pendingCall("drGetWindowCanvasSize"); }
int drGetPaletteColor(int, double* red, double* green, double* blue) {
    pendingCall("drGetPaletteColor");
    black(red, green, blue);
    return 1;
}
int drGetRampColor(double, double* red, double* green, double* blue) {
    pendingCall("drGetRampColor");
    black(red, green, blue);
    return 0;
}
void drSetRampColor(double) { pendingCall("drSetRampColor"); }
void drSetRenderPalette(int, double*, double, double) { pendingCall("drSetRenderPalette"); }
int drGetRenderPaletteType() {
    pendingCall("drGetRenderPaletteType");
    return 2;
}
int drGetDeviceColorComponents(std::uint32_t, double* red, double* green, double* blue) {
    pendingCall("drGetDeviceColorComponents");
    black(red, green, blue);
    return 1;
}
int drGetCurrentCanvas(int* window, int* control) {
    pendingCall("drGetCurrentCanvas");
    *window = -1;
    *control = -1;
    return 0;
}
int drSelectCanvas(int, int) {
    pendingCall("drSelectCanvas");
    return 1;
}
