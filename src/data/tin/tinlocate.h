// Finding things in a TIN in plan: the triangle that holds a point (a
// neighbour walk with a linear search behind it), the nearest vertex, the
// nearest hull edge and the hull edges around; the planes of triangles and
// of the centre triangles of 2D grid cells; a few small TIN queries and the
// diagonal swap of two adjacent triangles.
//
// The in-triangle test and the linear search use the tolerant side test,
// so a point within gmTolerance of an edge counts as inside. The walk
// decides sides exactly inside the triangulation (it ends in a triangle
// that truly holds the point, on its boundary at worst) and tolerantly
// only for the triangle by which it leaves the hull.
#pragma once

#include "foundation/types.h"

#include <cstdint>

struct TinTriangle;
struct TinVertex;
struct TriangleList;
struct VertexList;
struct GridCell;

// The shared start hint of TIN walks: the last triangle located. Cleared
// whenever that triangle may no longer exist.
extern TinTriangle* gmLastTriangle;

bool gmPointInTriangle2D(const TinTriangle* triangle, double px, double py);
// Linear search in list order; not-found 1 (and the triangle null) when no
// triangle holds the point.
void gmFindTriangleContainingPoint(const TriangleList* list, TinTriangle** current, double px, double py,
                                   std::uint8_t* notFound);
// Walks from the current triangle (the list's first when null) across the
// first edge beyond which the point lies. A point beyond the hull but
// within gmTolerance of the hull triangle the walk leaves by is held by
// that triangle. Fails when it leaves the hull (the
// current triangle is then the hull triangle where it left), on an empty
// list, or when it takes more steps than the list has triangles (it is
// going round in circles on a broken triangulation).
void gmWalkToTriangleContainingPoint(const TriangleList* list, TinTriangle** current, double px, double py,
                                     std::uint8_t* failed);
// The walk, then the linear search when the walk fails.
void gmLocateTriangle2D(const TriangleList* list, TinTriangle** current, double px, double py, std::uint8_t* failed);

// The corner nearest in plan (null for a null triangle); the lower corner
// index wins ties.
TinVertex* gmFindNearestCorner(const TinTriangle* triangle, double px, double py);
// The nearest vertex of the whole list; the first of equal distances wins.
void gmFindNearestListVertex(const VertexList* list, double px, double py, TinVertex** vertex);
// The nearest vertex, found through a walk from gmLastTriangle (which it
// updates), or from the whole list when the walk fails.
void gmFindNearestVertex(const VertexList* vertices, const TriangleList* triangles, double px, double py,
                         TinVertex** vertex);

// The nearest hull edge beyond which the point lies; outputs untouched when
// none faces it.
void gmFindNearestBoundaryEdge(const TriangleList* list, double px, double py, TinTriangle** triangle, int* edge);
// The first triangle with a hull edge, and its lowest hull edge.
TinTriangle* gmFindBoundaryTriangle(const TriangleList* list, int* edge);
// From hull edge (triangle, edge) to the hull edge that ends where it
// starts, or starts where it ends. False, with the arguments unchanged,
// when the fan around the shared vertex does not reach the hull (a broken
// triangulation).
bool gmGetPreviousBoundaryEdge(TinTriangle** triangle, int* edge);
bool gmGetNextBoundaryEdge(TinTriangle** triangle, int* edge);

// The plane a x + b y + c z + d = 0 through the corners, with z or with
// the corners' scalar values as height; (a, b, c) = (C - A) x (B - A).
void gmComputeTrianglePlane(const TinTriangle* triangle, double* a, double* b, double* c, double* d);
void gmComputeTriangleValuePlane(const TinTriangle* triangle, double* a, double* b, double* c, double* d);
// The plane through three points with z as height:
// a x + b y + c z + d = 0.
void gmiPlane(const Mpoint3& A, const Mpoint3& B, const Mpoint3& C, double* a, double* b, double* c, double* d);

// Largest and smallest z of the list; 0 and 0 for an empty list.
void gmGetVertexListZRange(const VertexList* list, double* largest, double* smallest);
// The three scalar values differ by less than gmZTolerance (true for null).
bool gmTriangleValuesEqual(const TinTriangle* triangle);
// Swaps the shared diagonal of two adjacent triangles when their
// quadrilateral is strictly convex (not-swapped 0); otherwise, or when they
// are not neighbours, both stay as they are (not-swapped 1).
void gmSwapTriangleEdge(TinTriangle* a, TinTriangle* b, std::uint8_t* notSwapped);
