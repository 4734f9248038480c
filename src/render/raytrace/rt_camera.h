// The tracer's camera: the image plane of the view in the options, the
// pixel window of the canvas being traced, and the primary ray through a
// corner of the image plane.
#pragma once

#include <cstdint>

#include "render/raytrace/rt_scene.h"

struct RtCamera {
    double eye[3] = {0, 0, 0};
    double lookPoint[3] = {0, 0, 0};
    double imageOrigin[3] = {0, 0, 0};  // the top-left corner of the image plane
    double columnStep[3] = {0, 0, 0};
    double rowStep[3] = {0, 0, 0};  // downwards
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the pixel window, inclusive
    std::int16_t canvasWidth = 0, canvasHeight = 0;
    std::uint8_t parallel = 1;
    // The parallel rays' one direction, unit(lookPoint - eye), worked out
    // once for the picture's million rays.
    double parallelDirection[3] = {0, 0, 0};
    // What a ray that meets nothing shows: the canvas's background as the
    // camera was set up (black without a canvas). The workers read it here:
    // the current canvas is the calling thread's, which selects the status
    // strip's while it draws the progress.
    double background[3] = {0, 0, 0};
};

// From the options and the size and background of window 0's canvas. 0.
int rtiSetUpCamera();
// The same for a canvas of the given size, with the current canvas's
// background.
int rtiSetUpCameraForSize(int width, int height);
const RtCamera& rtGetCamera();
// Back to no window, no canvas and an empty view.
void rtiClearCamera();

// The primary ray through image-plane corner (a, b): a counts columns to
// the right, b rows downwards from the top-left corner.
void rtiPixelRay(double a, double b, double start[3], double direction[3]);
// The colour of that ray, each component clamped to 0..1.
void rtiTracePixel(RtRayContext* ray, double a, double b, double color[3]);
