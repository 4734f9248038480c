// The ray-traced picture: the driver that readies the lights, voxels and
// camera and runs one of the two image methods (adaptive anti-aliasing
// through pixel corners, or area interpolation of blocks) over the pixel
// window, drawing finished rows into the canvas and, when asked, a TIFF
// file.
//
// Rows are cut into bands of a fixed height, whatever the number of
// threads; each band starts afresh (its own first corner row, its own
// sample trees), so one thread and eight give the same bits. Workers trace
// bands; only the calling thread draws, writes the file, shows the
// progress and reads Escape, always in row order.
#pragma once

#include <cstddef>
#include <cstdint>

// The row-by-row TIFF stream the picture may be written to (the media
// register it; without it a picture asked for a file fails). Each returns 0
// when done.
struct RtTiffHooks {
    int (*begin)(const char* fileName, int width, int bits, int compression) = nullptr;
    int (*putRow)(int x0, const double* colours) = nullptr;
    int (*putRows)(int x0, int rowCount, int rowWidth, const double* colours) = nullptr;
    int (*end)() = nullptr;
};
extern RtTiffHooks rtTiffHooks;

// The current view of the scene, traced into window 0's canvas. 0 success
// (also after Escape), 1 failure.
int rtRaytrace();
// The image method of the options over the camera's pixel window, and the
// time line. 0 success, 1 failure.
int rtiRenderImage();
// The name of the node the primary ray through canvas pixel (x, y) meets
// first, or null. Needs the scene, lights and voxels of an earlier trace.
const char* rtSingleRay(int x, int y);
// Frees every ray-tracer and voxel datum, refills the sampling tables and
// clears the tracer's state. 0.
int rtInitRaytracer();
// Whole seconds of wall-clock time since the last call; restarts the watch.
unsigned rtiElapsedSeconds();

// Image method 0 over the pixel window: 0 done (also after Escape), 1 failed.
int rtiAdaptiveAntiAlias(int x0, int x1, int y0, int y1);
// Image method 1: 0 done (also after Escape), 1 out of memory.
int rtiInterpolateArea(int x0, int x1, int y0, int y1);

// Rays cast by the workers of the last image (primary, secondary and
// shadow rays), for tests and benches.
std::int64_t rtGetImageRayCount();
// Limits on sample memory, in bytes (0: none but the machine's): the
// largest piece that can be had at once (a row's trees are asked for in
// one piece, and cut into column strips when that is more), and what one
// worker's midpoint pool may hold.
void rtSetSampleMemoryLimits(std::size_t piece, std::size_t pool);
// Rows per band of the adaptive method (and of the area method, rounded
// up to whole blocks).
constexpr int rtBandRows = 8;
