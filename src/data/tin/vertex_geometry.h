// Plan geometry of TIN vertices and triangles: lines, sides, distances,
// areas and circumcircles, within the global tolerance (foundation/geom2d.h
// has the same on plain points).
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct TinVertex;
struct TinTriangle;

// P within gmTolerance of the line through A and B; when A and B lie within
// gmTolerance of each other, P equal to A.
bool gmPointOnVertexLine2D(const TinVertex* a, const TinVertex* b, double px, double py);
// P on line AB within gmTolerance, or strictly on the same side as C. A
// reference exactly on the line makes every P off the line false.
bool gmPointsOnSameSide2D(const TinVertex* a, const TinVertex* b, const TinVertex* c, double px, double py);
bool gmVerticesCollinear2D(const TinVertex* a, const TinVertex* b, const TinVertex* c);
double gmDistanceVertexToSegment2D(const TinVertex* a, const TinVertex* b, const TinVertex* p);
double gmDistancePointToVertexSegment2D(const TinVertex* a, const TinVertex* b, Mpoint3 p);
double gmDistanceVertices2D(const TinVertex* a, const TinVertex* b);
// Minus the signed plan area of the corners: positive for a clockwise triangle.
double gmComputeTriangleArea2D(const TinTriangle* triangle);
// Circumcircle in plan. Three collinear corners set the degenerate flag and
// the centre is computed with the second corner moved off the line by
// thousandths of the first edge. False, with the centre at the first corner
// and radius 0, when no such move helps (the first corner coincides with
// another).
bool gmComputeCircumcenter2D(const TinTriangle* triangle, double* cx, double* cy, double* radiusSquared,
                             std::uint8_t* degenerate);
Mpoint3 gmVertexToPoint(const TinVertex* vertex);
// Segments V1V2 and V3V4, in view coordinates when project is set (through
// daViewHooks; as they are without it): crossed 1 with the crossing point
// and the height on each segment, else 0.
void gmIntersectVertexSegments(const TinVertex* v1, const TinVertex* v2, const TinVertex* v3, const TinVertex* v4,
                               double* x, double* y, double* z1, double* z2, int project, std::uint8_t* crossed);
