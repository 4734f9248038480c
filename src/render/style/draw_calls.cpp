/*
 * Sends the scene's drawing calls either to a recorder or to the drawing layer. The choice is made
 * anew at each call and for each entry: with a recorder that sets only polygon, rdDrawPolygon goes
 * to it while rdSetPointSize still reaches drSetPointSize. An entry replaces the layer's call, so
 * its return value and output arguments are what the caller gets.
 */
#include "render/style/draw_calls.h"

// The recorder is used through this pointer and not copied, so it must stay alive until the
// pointer is changed or set back to null.
const RdDrawRecorder* rdDrawRecorder = nullptr;

// The forwarder: the recorder's entry when there is one, else the layer.
#define RD_FORWARD(entry, call, ...)                      \
    if (rdDrawRecorder && rdDrawRecorder->entry)         \
        return rdDrawRecorder->entry(__VA_ARGS__);       \
    return call(__VA_ARGS__)

void rdSetPointSize(int halfSize) { RD_FORWARD(setPointSize, drSetPointSize, halfSize); }
void rdSetLineStyle(int style, int width) { RD_FORWARD(setLineStyle, drSetLineStyle, style, width); }
void rdSetFillPattern(int pattern) { RD_FORWARD(setFillPattern, drSetFillPattern, pattern); }
void rdDrawPolygon(int n, const Mpoint2* points) { RD_FORWARD(polygon, drDrawPolygon, n, points); }
void rdGetWindowCanvasSize(int* width, int* height, int window, int control) {
    RD_FORWARD(canvasSize, drGetWindowCanvasSize, width, height, window, control);
}
int rdGetPaletteColor(int n, double* red, double* green, double* blue) {
    RD_FORWARD(paletteColor, drGetPaletteColor, n, red, green, blue);
}
int rdGetRampColor(double value, double* red, double* green, double* blue) {
    RD_FORWARD(rampColor, drGetRampColor, value, red, green, blue);
}
void rdSetRampColor(double value) { RD_FORWARD(setRampColor, drSetRampColor, value); }
void rdSetRenderPalette(int type, double* tint, double low, double high) {
    RD_FORWARD(setRenderPalette, drSetRenderPalette, type, tint, low, high);
}
// Spelled out because, before C++20, a variadic macro needs at least one argument for its ellipsis
// and this call has none.
int rdGetRenderPaletteType() {
    if (rdDrawRecorder && rdDrawRecorder->renderPaletteType) return rdDrawRecorder->renderPaletteType();
    return drGetRenderPaletteType();
}
int rdGetDeviceColorComponents(std::uint32_t deviceColor, double* red, double* green, double* blue) {
    RD_FORWARD(deviceColor, drGetDeviceColorComponents, deviceColor, red, green, blue);
}
int rdGetCurrentCanvas(int* window, int* control) { RD_FORWARD(currentCanvas, drGetCurrentCanvas, window, control); }
int rdSelectCanvas(int window, int control) { RD_FORWARD(selectCanvas, drSelectCanvas, window, control); }
void rdDrawEllipse(int x, int y, int width, int height) { RD_FORWARD(ellipse, drDrawEllipse, x, y, width, height); }
