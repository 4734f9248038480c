// The z-buffer back end of the flat pictures through a depth buffer
// (display mode 3): every polygon the shading pass fills and every segment
// it draws goes into one buffer of depths and colours the size of the
// canvas, and the fill draws polygon edges and the outlines where a polygon
// passes behind a nearer one, so that the picture shows both surfaces and
// their edges.
//
// Rows are counted from the bottom of the canvas (row 0), with one guard row
// on top and one guard column on the right that clipped vertices on the far
// edges can reach. A depth is the vertex depth (0 nearest .. 1) x 32000 as a
// 16-bit integer; 32500 is empty. A pixel is written only when its depth is
// strictly smaller than the one held: of two polygons at one depth, the
// first keeps the pixel. A colour is a code of the drawing layer
// (drGetNearestColorCode): 0x00RRGGBB on a true-colour display, the palette
// index on a palette display.
//
// One picture at a time: zbInitBuffer, zbSetFillStyle, any number of
// zbFillPolygon and zbDrawLine, then zbFlushBuffer, which draws the rows and
// ends the picture; zbReleaseBuffer gives up a picture without drawing it.
// A picture that ends keeps the tables' room for the next one (a million
// polygons take a hundred megabytes); zbReleaseBuffer and a failure give
// every table back.
// The fill and the segments are recorded in call order and rasterised by
// zbFlushBuffer in row bands of fixed height on every core, each band
// walking every recorded polygon and segment over its own rows in that
// order: the picture is the same on one thread and on many.
#pragma once

#include <cstdint>

#include "render/backends/scanline.h"

// Depths as the buffer holds them.
constexpr std::int16_t zbEmptyDepth = 32500;
constexpr double zbDepthScale = 32000.0;
// The height of the row bands the flush rasterises in parallel.
constexpr int zbBandRows = 32;

// What the fill needs of the material of a polygon: its palette colour (the
// edges of style 1) and the image draped on it, or null.
struct ZbMaterial {
    int color = 1;
    const void* image = nullptr;
};

// Makes the rows for the current canvas and clears them; a picture given up
// before its flush is dropped first, its rows never drawn. When
// the rows cannot be had, nothing is held (the out-of-memory report names
// "zbInitBuffer"), the fill and the segments are ignored, and 1 is
// returned; else 0.
int zbInitBuffer();
// 0 faces shaded without edges; 1 faces in the background colour with edges
// and outlines in the material's colour; 2 shaded faces with edges and
// outlines. Any other style: 1, nothing changed; else 0.
int zbSetFillStyle(int style);
// A convex polygon of n vertices (x and y fractions of the canvas, y = 0 at
// the bottom, depth 0..1), a colour at each vertex (palette codes, ramp
// positions, or colour-cube colours), edge flags (edge i from vertex i to
// vertex i + 1, the last back to vertex 0; 1 draws it), and, when the
// material carries an image, texture pairs with colour factors and offsets
// at each vertex (null: 1 and 0) applied to the image's colours. A polygon
// with fewer than three vertices or a vertex that is not finite is skipped.
void zbFillPolygon(int n, const ShadeVertex* vertices, const ShadeColor* colors, const int* edgeFlags,
                   const Mpoint2* texture, const Mpoint3* factors, const Mpoint3* offsets, const ZbMaterial* material);
// A segment between two ends given like polygon vertices, with a colour at
// each end; a point of it is written by the depth rule, without edges.
void zbDrawLine(const ShadeVertex* ends, const ShadeColor* colors);
// Shares of a picture's polygons recorded apart, one to a worker thread:
// recording into a share reads the buffer's size and the fill style and
// changes nothing else of the buffer, so that several shares can be
// recorded at once while nothing else calls the z-buffer. The shares join
// the picture in their order, after what was recorded before them, and
// the picture is the one the same calls in that order would give.
// zbBeginShares opens `count` shares on the thread that made the buffer (0;
// 1 when memory ran out: the report naming "zbFillPolygon" is made and
// the picture given up).
int zbBeginShares(int count);
// Whether shares may be recorded on worker threads: not on a palette
// display, whose nearest colour asks the system.
bool zbSharesOnWorkers();
// zbFillPolygon into share `share` (0 .. count - 1) of those open; memory
// that runs out is reported by zbEndShares.
void zbRecordPolygonInShare(int share, int n, const ShadeVertex* vertices, const ShadeColor* colors,
                            const int* edgeFlags, const Mpoint2* texture, const Mpoint3* factors,
                            const Mpoint3* offsets, const ZbMaterial* material);
// Closes the shares on the thread that opened them: later calls record
// after them. 0; 1 when a share ran out of memory (the report naming
// "zbFillPolygon" is made here and the picture given up).
int zbEndShares();

// Rasterises what was recorded, hands the rows to the drawing layer (row
// 0 at the bottom of the canvas), and releases the rows. 0 drawn (also when
// nothing is held); 1 when the Escape key stopped the rasterising (the rows
// drawn by then stay: the caller asks for the redraw) or after the
// out-of-memory report.
int zbFlushBuffer();
// Gives up the picture: the rows and the recorded polygons are released
// without drawing, and every table's room given back.
void zbReleaseBuffer();

// Where the rows go: the current canvas (null, the default), or, for tests
// and benchmarks, a sink of that size that receives each finished row (y
// from the bottom, width + 1 codes, the last the guard column; the guard
// row is y = height).
struct ZbOutput {
    int width;
    int height;
    void (*row)(int y, const std::uint32_t* codes);
};
void zbSetOutput(const ZbOutput* output);

// Whether rows are held, and how many polygons and segments are recorded.
bool zbBufferHeld();
int zbRecordedCount();
