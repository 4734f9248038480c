// The depth-sorted polygon list: the shaded display hands its visible
// triangles and wide lines here, and the list draws them from the farthest
// to the nearest (the painter's algorithm), each filled in its colour and
// then outlined. Points are unit canvas coordinates of the graphics window.
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct ClipVertex;

// A clipped wide line has up to 8 points, a clipped triangle 7.
constexpr int pfMaxPoints = 8;

struct FillPolygon {
    double depth;     // sort key (a wide line: the mean z of its points)
    double color[3];  // (ramp position 0..1, 0, 0) or (-100 - palette index, 0, 0)
    std::int32_t count;
    std::int32_t skip;                  // trailing edges left without outline
    Mpoint2 points[pfMaxPoints + 1];    // the points, then point 0 again
};

// Makes an empty list for n entries and reads the canvas size of window 0.
// 1 and nothing done for n 0 (or below); 0 when made; 1 after the
// out-of-memory report.
int pfInitPolyFill(int n);
// Appends n points (x and y of each) with depth, colour and outline skip.
// Nothing for n 0; refused (false) for more than pfMaxPoints points or a
// full list.
bool pfAddPolygon(int n, const ClipVertex* points, double depth, const double color[3], int skip);
// Appends the segment between two points in canvas pixels (z their
// depth) as a filled quadrilateral of the given width in pixels, clipped
// to the canvas; it is never outlined.
void pfAddWideLine(const ClipVertex* p0, const ClipVertex* p1, const double color[3], double width);
// Draws the list on the current canvas, farthest first, and frees it.
void pfDrawPolygons();
// Frees the list undrawn (a picture given up).
void pfFreePolygons();

// The entries added so far, in the order added (for checks).
int pfGetPolygonCount();
const FillPolygon* pfGetPolygon(int index);
