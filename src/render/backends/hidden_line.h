// Hidden-line removal: line pictures of the scene with the hidden parts of
// the lines left out.
//
// The caller gives a small colour table, then polygons (each with a flag
// per edge saying whether that edge is a drawn line) and free segments.
// Every drawn polygon edge and every segment becomes a vector; polygons
// that pass through each other add their intersection lines as vectors;
// each vector is split where nearer vectors cross it on the screen, and
// each piece is drawn when no polygon hides its midpoint.
//
// Points arrive as (x, y, z, w): x and y fractions of the canvas (y down),
// z the depth 0 (nearest) to 1, w ignored. They are kept as canvas pixels
// and a depth of 0 to 4095, merged within 0.0001 of each other.
//
// One pass at a time: hlInitHiddenLine, hlStoreCol for each colour, any
// number of hlStorePoly and hlStoreVect, then hlHidlin, which draws and
// always ends the pass. hliFreeHiddenLine gives up a pass that is not to
// be drawn.
#pragma once

#include <cstdint>

#include "render/geometry/clip.h"

// A colour of the table, red, green and blue in 0..1.
struct HlCol {
    double red, green, blue;
};

// The fields the tests of the drawing read first come first, so that they
// share a cache line.
struct HlPoly {
    double min[3], max[3];
    double plane[4];      // unit plane through its points, c >= 0: positive values lie behind
    std::int32_t colour;  // 1-based colour index
    std::int32_t count;   // points after merging
    std::int32_t first;   // where its point ids start in the pass's one id array
};

struct HlVect {
    double min[3], max[3];
    std::int32_t colour;        // 1-based colour index; 0 for one dropped with a polygon that failed
    std::int32_t poly0, poly1;  // the polygons it is an edge of, -1 for a free vector
    double a, b, c;             // its screen line a x + b y + c = 0
};

struct HlBin {
    std::int32_t count, capacity;
    std::int32_t* items;
};

// 0 ready, 1 failed (a colour count of 0, or out of memory after the report
// naming "hlInitHiddenLine"). estimate: the polygons expected.
int hlInitHiddenLine(int colourCount, long long estimate);
// The colour's 1-based index, 0 when out of memory.
int hlStoreCol(double red, double green, double blue);
// n points with n edge flags (flag i: the edge from point i to the next,
// the last to the first, is a drawn line) in colour `colour` of the table.
// Labels, the extra pointer and the attributes have no effect. 0 stored or
// nothing to store (points merging to one, a point that is not a finite
// number); 1 for n < 2, a colour outside the table, no pass, or out of
// memory (after the report naming "hlStorePoly").
int hlStorePoly(int n, const ClipVertex* points, const int* vertexLabels, int label, const void* extra,
                const void* attributes, const int* edgeFlags, int colour);
// A segment between two points, belonging to polygons poly0 and poly1 (-1
// for none). The part outside the canvas is cut off; a segment within one
// pixel is not stored. 0 stored or nothing to store, 1 on failure (out of
// memory after the report naming "hlStoreVect").
int hlStoreVect(const ClipVertex* points, const int* labels, int poly0, int poly1, int colour,
                const void* attributes);
// Draws what is stored into the current canvas and ends the pass; the line
// style is solid, width 1, afterwards.
void hlHidlin();
// Ends a pass without drawing it.
void hliFreeHiddenLine();

// (x, y) against the polygon of points (xs[i], ys[i]), i = 0 .. n, the
// first repeated at n: 1 inside, -1 outside, 0 on its outline (within
// 0.001).
int hliClassifyPt2D(const double* xs, const double* ys, int n, double x, double y);

// Every piece the drawing decides on, its ends in canvas pixels with their
// depth (0..4095) and whether it was drawn, also goes to this function
// while one is set (null: none), for holding the choices against a depth
// buffer.
using HlPieceOutput = void (*)(const double* from, const double* to, bool drawn);
void hlSetPieceOutput(HlPieceOutput output);

// Counts of the pass now held, for tests: polygons kept, vectors, points.
void hliPassCounts(int* polygons, int* vectors, int* points);
// Vector i of the pass: its two point ids and the record; false when out of range.
bool hliVectorAt(int i, int* first, int* second, HlVect* record);
