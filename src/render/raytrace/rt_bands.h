// The bands of a traced picture on every core: workers trace whole bands
// into memory of their own; the calling thread takes the finished ones in
// row order, writes them to the TIFF stream, draws them, shows the
// progress and reads Escape.
#pragma once

#include <functional>

struct RtRayContext;

// How finished rows reach the canvas: one drDrawPixelRow per row (rows
// counted from the canvas's bottom, dithered in order) as each band is
// done, the same rows held until the run ends (the rows not shown as they
// are traced), or one drDrawPixelBlock per band.
enum class RtBandDrawing { rows, rowsHidden, blocks };

// Traces band b (its rows start at y0 + b * bandRows) into out, rows of
// x1 - x0 + 1 colours, three doubles each, top row first; `follows` when
// the same call's worker traced band b - 1 just before it (the bands go to
// the workers in runs of a fixed length that depends on the number of
// workers alone, each run in order), so that what a band shares with the
// one above may be taken over. false: the band failed (out of memory).
using RtBandTrace = std::function<bool(int worker, RtRayContext& ray, int band, bool follows, double* out)>;

enum class RtBandsResult { done, stopped, failed };

// Runs every band of the window; rows finished before a stop or failure
// are drawn and written. The workers' ray counts are added to the image's.
RtBandsResult rtiRunBands(int x0, int x1, int y0, int y1, int bandRows, RtBandDrawing drawing, int workers,
                          const RtBandTrace& trace);

// The number of workers the next image gets.
int rtiImageWorkers(int bands);
