// Clipping: triangles and small polygons against the unit canvas square
// (the drawing area, 0 <= x <= 1 and 0 <= y <= 1, a pixel position divided
// by the canvas width and height), and arbitrary world polygons against an
// axis-aligned rectangle in x and y.
#pragma once

#include "foundation/types.h"

// x and y in unit canvas coordinates, z the depth; w rides along (the
// shaded renderer keeps its own per-vertex value there).
struct ClipVertex {
    double x, y, z, w;
};

// Outcode bits: outside x >= 0, x <= 1, y >= 0, y <= 1. Depth never clips.
enum CpOutcode : int {
    cpLeft = 1,
    cpRight = 2,
    cpBelow = 4,
    cpAbove = 8,
};

// The largest polygon a clipped triangle can become: each side of the
// square cuts off at most one corner and adds two.
constexpr int cpMaxTriangleClip = 7;
// The largest input of cpClipPolygonToUnitSquare: four more points can
// appear, and no stage holds more than 11.
constexpr int cpMaxPolygonInput = 7;
constexpr int cpMaxPolygonClip = 11;

// The six boundary coordinates x, 1 - x, y, 1 - y, z, 1 - z (inside a
// boundary when 0 or more) and the outcode. Returns 1.
int cpiComputeBoundaryCodes(double x, double y, double z, double boundary[6], int* outcode);

// Clips a triangle with its vertex attributes. Every array holds
// cpMaxTriangleClip entries and is overwritten with the result, in order:
// positions, normals, vertex flags (0 for a new vertex), boundary
// coordinates and outcodes of the vertices, the edge flags (edge k runs
// from vertex k to vertex k + 1, the last back to the first; a new edge
// along the square's side gets 1, a piece of an old edge keeps that edge's
// flag), and, when texture is not null, texture coordinates.
// Returns the vertex count: 3 with nothing changed when the triangle lies
// inside, 0 when nothing of it does, else 3 to 7.
int cpClipTriangleToUnitSquare(ClipVertex* vertices, Mpoint3* normals, int* vertexFlags, double (*boundary)[6],
                               int* outcodes, Mpoint2* texture, int* edgeFlags);

// Clips a polygon in place, side by side (x >= 0, y >= 0, x <= 1,
// y <= 1); a point on a side counts as inside. points holds
// cpMaxPolygonClip entries. z and w of a new point are interpolated along
// its edge. False, with nothing changed, for a count outside 0 to
// cpMaxPolygonInput.
bool cpClipPolygonToUnitSquare(int* count, ClipVertex* points);

// Clips the polygon (closed from its last point back to the first) to the
// rectangle, given as x maximum, x minimum, y maximum, y minimum. Frees
// what *out holds (std::free), then builds the result there with
// std::malloc: z of every output point is 0. An empty result leaves *out
// null and *outCount 0. False, after the out-of-memory report, when the
// array cannot be made or grown.
bool cpClipMpoint3PolyToRect(const Mpoint3* polygon, int count, Mpoint3** out, int* outCount, double xMax,
                             double xMin, double yMax, double yMin);

// Appends (x, y, 0), growing the array by 25 points when it is full; false
// after the out-of-memory report when it cannot grow.
bool cpiOutputVert(Mpoint3** points, int* count, int* capacity, double x, double y);
