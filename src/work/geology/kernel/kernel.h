// The triangulation kernel: re-triangulates planar pieces of closed surfaces
// in 3D on plain arrays that the caller owns and sizes.
//
// Arrays, all indexed by 0-based triangle or point numbers:
// - points: one Mpoint3 per point; the kernel never moves or creates one.
// - triangles: three point indices per triangle (3 * t + k); the order is
//   the orientation. Edge slot 1 runs from corner 0 to 1, slot 2 from 1 to
//   2, slot 3 from 2 to 0.
// - neighbours: three entries per triangle, one per slot: 0 an open edge,
//   k + 1 triangle k across a free edge, -(k + 1) triangle k across a
//   constrained edge. Both sides of an edge carry the same sign.
// - freeEdges: per triangle the number of unconstrained edges, 0 to 3. The
//   constrained edges are always the leading slots (3 none, 2 slot 1, 1
//   slots 1 and 2, 0 all); every operation rotates a triangle it changes so
//   that this stays true.
// - normals: a unit normal per triangle, which picks the plane in which the
//   tests are made. Splitting a triangle copies its normal.
//
// The insertion operations append triangles and update the caller's count;
// the caller passes the arrays' capacity, and an insertion without room for
// two more triangles changes nothing and fails. One
// module tolerance serves every distance test; the set-operation engine
// sets it for its run and puts it back. Not re-entrant.
//
// What an operation cannot do is never printed: the first such trouble is
// kept until teClearTroubles, and the caller fails its run on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/types.h"

// The point list that teForceSwap forces as constrained edges; it grows by
// 10 entries at a time (std::realloc) as points lying on the path are
// inserted. items belongs to the caller, who frees it with std::free.
struct TePolyline {
    std::int32_t* items;
    std::int32_t capacity;
    std::int32_t count;
};

extern double teTolerance;  // 0.0001 until set
void teSetTolerance(double tolerance);

// The first trouble since teClearTroubles (a segment left unforced, a point
// not placed, a swap cascade cut short, no room for a split), or empty.
const std::string& teLastTrouble();
void teClearTroubles();

// ---- Plane tests -----------------------------------------------------------------------------

// Signed distance of p from the line a->b in the projection plane of the
// normal: positive when p lies left of a->b seen from the normal's tip.
double teEdgeDistance(const Mpoint3& a, const Mpoint3& b, const Mpoint3& normal, const Mpoint3& p);
// Squared distance of two points in the projection plane of the normal.
double teProjectedDistanceSquared(const Mpoint3& a, const Mpoint3& b, const Mpoint3& normal);
// True when p lies strictly inside the circumcircle of triangle t, whose
// edge at slot (1 to 3) is shared with the triangle p belongs to.
bool teInCircle(const std::int32_t* triangles, int t, int slot, const Mpoint3& p, const Mpoint3& normal,
                const Mpoint3* points);

// ---- Swaps and neighbours --------------------------------------------------------------------

// The swap type 1 to 25 of two triangles sharing an edge at the given
// slots, with their free-edge counts; -1 when the shared edge is not free
// in both.
int teGetSwapType(int slot1, int slot2, int free1, int free2);
// Swaps the diagonal of the pair; first has the smaller free-edge count.
// A type of -1 leaves both as they are.
void teSwapEdge(int first, int second, int swapType, std::int32_t* triangles, std::int32_t* neighbours,
                std::int32_t* freeEdges);
// In the triangle that the entry e names, the entry naming o becomes one
// naming m, with the same sign.
void teReplaceNeighbour(std::int32_t* neighbours, int o, int e, int m);
// The Delaunay test of triangle t across the edge whose entry is given
// (normals optional: null computes them from the points); swaps and goes
// on with the edges around the new diagonal. True when it swapped.
bool teCheckSwap(int t, int entry, std::int32_t* triangles, std::int32_t* neighbours, const Mpoint3* normals,
                 std::int32_t* freeEdges, const Mpoint3* points);
// Fills the neighbours of count triangles; each pair is signed by the
// free-edge count of its lower-numbered triangle.
void teBuildNeighbours(const std::int32_t* triangles, int count, const std::int32_t* freeEdges,
                       std::int32_t* neighbours);
// teBuildNeighbours, then at most two sweeps of Delaunay swaps.
void teMakeDelaunay(int count, std::int32_t* triangles, std::int32_t* neighbours, std::int32_t* freeEdges,
                    const Mpoint3* points);

// ---- Polygons --------------------------------------------------------------------------------

// Ear clipping of a planar polygon of n point indices (the list may be
// shortened where points repeat). edgeFlags[i] nonzero constrains the edge
// from entry i to the next; state and turnNormals are n-sized work arrays.
// Writes up to n - 2 triangles with their free-edge counts. 0, or 1 when
// every corner is flat (no triangle).
int teTriangulatePolygon(const Mpoint3* points, int n, std::int32_t* polygon, int* count, std::int32_t* triangles,
                         std::int32_t* freeEdges, const std::int32_t* edgeFlags, std::int32_t* state,
                         Mpoint3* turnNormals);

// The cap of a closed surface: the planar polygon of n point indices (in
// the order that faces it outward, not repeated at the end) cut into n - 2
// triangles of that orientation, constrained Delaunay, each stored with
// the outline's edges first and its free-edge count. Every side decision is
// exact, so a corner of tiny turn still counts. The triangle count, or -1
// (both vectors empty) when the polygon has an edge of no length, no area,
// or an outline that crosses or touches itself.
int teTriangulateCap(const Mpoint3* points, int n, const std::int32_t* polygon, std::vector<std::int32_t>& triangles,
                     std::vector<std::int32_t>& freeEdges);

// ---- Point insertion and forced edges --------------------------------------------------------

// Where a point lies, walking from *start (updated): -1..-3 a corner (its
// slot), 0 inside, 1, 2 or 4 on that edge's slot bit; 3, 5, 6 and 7 fail.
int teLocatePoint(int point, int* start, const Mpoint3* points, const std::int32_t* triangles,
                  const std::int32_t* neighbours, const std::int32_t* freeEdges, const Mpoint3* normals);
// Inserts an existing point: splits the triangle it falls in, or the edge
// it lies on, and re-legalises. Returns the triangle where it was found,
// or -1 (nothing changed) when the arrays' capacity, in triangles, has no
// room for the two triangles a split may add. A point that no triangle
// holds changes nothing and is kept as the kernel's trouble.
int teInsertPoint(int* count, int capacity, std::int32_t* triangles, std::int32_t* neighbours, std::int32_t* freeEdges,
                  Mpoint3* normals, const Mpoint3* points, int start, int point);
// A triangle with the point as a corner, from start: its slot 1 to 3 and
// the triangle, or 0 (and triangle 0) when no triangle has it.
int teFindVertexTriangle(int point, int start, int* triangle, const Mpoint3* points, const std::int32_t* triangles,
                         const std::int32_t* neighbours, const std::int32_t* freeEdges, const Mpoint3* normals,
                         int count);
// The triangle holding the edge first-second, searched from *triangle:
// 0 with the triangle and the edge code (+slot for first->second, -slot
// for second->first), or 1 when no triangle holds it.
int teFindTriangleFromEdge(int first, int second, int* triangle, int* edgeCode, const Mpoint3* points,
                           const std::int32_t* triangles, const std::int32_t* neighbours,
                           const std::int32_t* freeEdges, const Mpoint3* normals, int count);
// Forces the polyline's segments as edges (marked constrained in both
// triangles with the flag set, only their links negated without it),
// splitting the polyline at points lying on it. *start is the walk's start
// in and the last triangle used out. 0, or 1 when memory ran out. A segment
// that cannot be made an edge is left, and kept as the kernel's trouble.
int teForceSwap(TePolyline* polyline, int* start, const Mpoint3* points, std::int32_t* triangles,
                std::int32_t* neighbours, std::int32_t* freeEdges, Mpoint3* normals, int count, int mark);
