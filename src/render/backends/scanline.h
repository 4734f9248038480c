// The scan-line back end of the shaded pictures: the shading pass hands it
// every visible polygon (clipped to the canvas, with a depth, a colour and,
// where an image is draped, texture coordinates and a light intensity at
// each vertex) and every thick line as a thin quadrilateral. It keeps only
// the polygons' edges, bucketed by the canvas row where each begins, then
// sweeps the canvas from the top row to the bottom: on each row every
// active polygon gives one span, the spans are resolved against each other
// by depth in a buffer of one cell per column, and the visible pixels go to
// the drawing layer as runs.
//
// One pass at a time: hsInitHiddenSurface, any number of hsStorePolygon and
// hsStoreLine, then hsProcessHiddenSurfaces (which always ends the pass) or,
// when the caller gives the picture up, hsFreeHiddenSurface. A pass that
// ends normally keeps its tables' room for the next picture; after a
// failure, and on hsFreeHiddenSurface, every table is given back.
#pragma once

#include "render/geometry/clip.h"
#include "toolkit/drawing/draw.h"

// A vertex of a shaded polygon: x and y as fractions of the canvas (y = 0
// at the bottom), depth 0 nearest the viewer; w is the caller's.
using ShadeVertex = ClipVertex;

// The pass's tables for about `estimate` polygons, for the current canvas.
// 0 ready; 1 for an estimate of 0 or less, or after the out-of-memory
// report naming "hsInitHiddenSurface" (nothing is then held).
int hsInitHiddenSurface(long long estimate);
// Stores one convex polygon of n vertices with a colour for each, and, when
// `image` is not null (an image draped on it), a texture pair and a light
// intensity for each. A polygon of fewer than three vertices, or with a
// vertex that is not a finite number, is left out; vertices a rounding step
// outside the canvas are held to its edge. True when stored or left out; false when the edge table
// could not grow: the out-of-memory report naming "hsiStoreEdge" has then
// been made and everything of the pass released.
bool hsStorePolygon(int n, const ShadeVertex* vertices, const Mpoint2* texture, const ShadeColor* colors,
                    const void* image, const double* intensities);
// Untextured polygons stored from worker threads: hsBeginShares(count)
// opens `count` shares (0; 1 when they cannot be had, or when the output
// must be told of each polygon in order: then store one by one); each
// share takes hsStorePolygonInShare from one thread at a time, as
// hsStorePolygon would; hsEndShares joins them to the pass in share
// order, as if every polygon had been stored by hsStorePolygon in that
// order. It is false after the out-of-memory report naming "hsiStoreEdge"
// (everything of the pass then released). A share's store is false only
// when its room ran out.
int hsBeginShares(int count);
bool hsStorePolygonInShare(int share, int n, const ShadeVertex* vertices, const ShadeColor* colors);
bool hsEndShares();
// Triangles whose vertices many of them share (a TIN's) may have each
// vertex placed once: its place in pixels and the row line its y rounds to,
// as hsStorePolygon places a vertex of the canvas. The vertex must be a
// finite point; the place is that of the canvas of the pass begun.
struct HsPlacedVertex {
    double x, y, z;
    double row;
};
HsPlacedVertex hsPlaceVertex(const ShadeVertex& vertex);
// The triangle of three placed vertices with a colour at each, stored as
// hsStorePolygon (share -1) or hsStorePolygonInShare (share 0 or more)
// would store the triangle of the vertices placed; results as theirs.
bool hsStorePlacedTriangle(int share, const HsPlacedVertex& a, const HsPlacedVertex& b, const HsPlacedVertex& c,
                           const ShadeColor* colors);
// True when the output is told of every polygon as it was given: placed
// triangles do not carry what it is told, so they go through
// hsStorePolygon then.
bool hsTellsOfEveryPolygon();
// A line `width` pixels wide between two ends given in canvas pixels (y
// downward, z the depth), with a colour at each end. Its quadrilateral is
// offset by the direction divided by |dx| + |dy|, so a diagonal line comes
// out narrower than a level one. Result as hsStorePolygon.
bool hsStoreLine(const ShadeVertex* ends, const ShadeColor* colors, double width);
// Sweeps, draws and releases. 0 done (also when nothing was stored); 1
// stopped by the Escape key (the rows drawn so far stay) or for want of
// memory (after the report naming "hsProcessHiddenSurfaces").
int hsProcessHiddenSurfaces();
// Ends the pass and gives back every table, the room kept included.
void hsFreeHiddenSurface();

// Where the rows go: the current canvas (null, the default), or, for tests
// and benchmarks, a sink of that size that receives each run as the
// drawing layer would (y counted from the bottom row, pixels[x0..x1]).
struct HsOutput {
    int width;
    int height;
    void (*row)(int y, int x0, int x1, const ShadeColor* pixels);
    // When set, told of every polygon stored, as it was given.
    void (*stored)(int n, const ShadeVertex* vertices, const ShadeColor* colors) = nullptr;
};
void hsSetOutput(const HsOutput* output);

// The polygons stored by the pass so far (for checks).
int hsStoredPolygonCount();
// For checks: the polygons that begin on a row are put in the sweep's
// order by a comparison sort alone (on), or, where there are many, by
// counting passes (off, the default); the pictures are the same.
void hsOrderRowsByComparisons(bool on);
// For checks: a polygon that covers no column on any row it lives is left
// out of the sweep (on, the default) or swept like the others (off); the
// pictures are the same.
void hsLeaveOutUnseenPolygons(bool on);
