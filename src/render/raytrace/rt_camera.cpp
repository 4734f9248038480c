/*
 * Turns the view in the ray-trace options and a canvas size into one shared camera, then makes and
 * traces primary rays from it. Setup must come first: rtiPixelRay reads the stored camera, so
 * later changes to the options have no effect until the next setup. After rtiClearCamera the pixel
 * window is empty, and rtiRenderImage draws nothing.
 */
#include "render/raytrace/rt_camera.h"

#include <cmath>

#include "foundation/geom3d.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_options.h"
#include "toolkit/drawing/draw.h"

namespace {

RtCamera rtiCamera;

void rtiUnitOf(double x, double y, double z, double out[3]) {
    Mpoint3 unit;
    gmNormalizeVector(x, y, z, &unit);
    out[0] = unit.x;
    out[1] = unit.y;
    out[2] = unit.z;
}

}  // namespace

const RtCamera& rtGetCamera() { return rtiCamera; }

void rtiClearCamera() { rtiCamera = RtCamera{}; }

int rtiSetUpCameraForSize(int width, int height) {
    const RtOptions* o = rtGetRayTraceOptions();
    RtCamera& c = rtiCamera;
    double D[3], X[3], Y[3];
    // D points from the look point back to the eye, against the line of sight. X (right in the
    // picture) is up x D and Y (up in the picture) is D x X, so viewUp needs neither unit length
    // nor a right angle to D, but must not be parallel to it.
    rtiUnitOf(o->viewDirection[0], o->viewDirection[1], o->viewDirection[2], D);
    const double* up = o->viewUp;
    rtiUnitOf(up[1] * D[2] - up[2] * D[1], up[2] * D[0] - up[0] * D[2], up[0] * D[1] - up[1] * D[0], X);
    rtiUnitOf(D[1] * X[2] - D[2] * X[1], D[2] * X[0] - D[0] * X[2], D[0] * X[1] - D[1] * X[0], Y);
    for (int a = 0; a < 3; ++a) {
        c.eye[a] = o->eye[a];
        c.lookPoint[a] = o->eye[a] - D[a] * o->eyeDistance;
        c.imageOrigin[a] = c.lookPoint[a] + o->viewHeight / 2 * Y[a] - o->viewWidth / 2 * X[a];
    }
    c.canvasWidth = static_cast<std::int16_t>(width);
    c.canvasHeight = static_cast<std::int16_t>(height);
    // The window's last column and row are the canvas's own, so the
    // picture has the canvas's size.
    c.x0 = static_cast<int>(std::trunc(o->viewX0 * width));
    c.y0 = static_cast<int>(std::trunc(o->viewY0 * height));
    // Minus one makes the end inclusive: fractions 0.25 to 0.5 of 800 columns give 200 to 399.
    c.x1 = static_cast<int>(std::trunc(o->viewX1 * width)) - 1;
    c.y1 = static_cast<int>(std::trunc(o->viewY1 * height)) - 1;
    // The image plane spans the view over the whole canvas; the window
    // cuts its part out, each pixel traced where the whole picture has it
    // (the view squeezed into the window would show another picture).
    for (int a = 0; a < 3; ++a) {
        c.columnStep[a] = width > 0 ? X[a] * (o->viewWidth / width) : 0.0;
        c.rowStep[a] = height > 0 ? -Y[a] * (o->viewHeight / height) : 0.0;
        // Moves the origin from the canvas's corner to the window's, so rtiPixelRay counts from
        // (x0, y0). With viewWidth 200 on 800 columns a step is 0.25, and x0 = 400 shifts the
        // origin by 100.
        c.imageOrigin[a] += c.x0 * c.columnStep[a] + c.y0 * c.rowStep[a];
    }
    c.parallel = o->parallel;
    rtiUnitOf(c.lookPoint[0] - c.eye[0], c.lookPoint[1] - c.eye[1], c.lookPoint[2] - c.eye[2], c.parallelDirection);
    c.background[0] = c.background[1] = c.background[2] = 0.0;
    drGetBackgroundColor(&c.background[0], &c.background[1], &c.background[2]);
    return 0;
}

int rtiSetUpCamera() {
    int width = 0, height = 0;
    // Window 0's canvas must be current before its size and, in rtiSetUpCameraForSize, its
    // background are read.
    drSelectCanvas(0, -1);
    drGetCanvasSize(&width, &height);
    return rtiSetUpCameraForSize(width, height);
}

void rtiPixelRay(double a, double b, double start[3], double direction[3]) {
    const RtCamera& c = rtiCamera;
    double P[3];
    for (int k = 0; k < 3; ++k) P[k] = c.imageOrigin[k] + a * c.columnStep[k] + b * c.rowStep[k];
    if (c.parallel) {
        for (int k = 0; k < 3; ++k) {
            direction[k] = c.parallelDirection[k];
            // Carries the image-plane point back to the eye's depth, so every parallel ray starts
            // level with the eye.
            start[k] = P[k] + (c.eye[k] - c.lookPoint[k]);
        }
    } else {
        rtiUnitOf(P[0] - c.eye[0], P[1] - c.eye[1], P[2] - c.eye[2], direction);
        for (int k = 0; k < 3; ++k) start[k] = c.eye[k];
    }
}

void rtiTracePixel(RtRayContext* ray, double a, double b, double color[3]) {
    double start[3], direction[3], point[3], distance = -1.0;
    rtiPixelRay(a, b, start, direction);
    // Each pixel's ray meets its own volume.
    ray->volumeMet = false;
    int cell[3] = {-1, -1, -1};
    rtiTraceRay(ray, start, direction, 1, -1, cell, &distance, point, color);
    for (int k = 0; k < 3; ++k) color[k] = rtiUnitClamp(color[k]);
}
