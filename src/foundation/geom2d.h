// Plan geometry: the global tolerances, and the predicates, distances,
// intersections, areas and angles that TIN editing, triangulation, map
// cleaning, picking and interpolation lean on. Everything works on x and y;
// z is carried along unless an operation says otherwise. A second family
// works on integer screen points for hit-testing.
//
// Every predicate reads the tolerances at the moment it is called.
#pragma once

#include <cstdint>

#include "foundation/types.h"
#include "platform/types.h"


// The plan tolerance in world (view) units; 1e-9 until the scene extents
// set it from what is displayed.
extern double gmTolerance;
// The vertical tolerance; 1e-10 until the scene extents set it.
extern double gmZTolerance;

// Sets gmTolerance for as long as it lives and puts the previous value back
// on every way out, so an operation with a tolerance of its own leaves the
// scene's as it found it.
class GmToleranceScope {
public:
    explicit GmToleranceScope(double tolerance) : saved_(gmTolerance) { gmTolerance = tolerance; }
    ~GmToleranceScope() { gmTolerance = saved_; }
    GmToleranceScope(const GmToleranceScope&) = delete;
    GmToleranceScope& operator=(const GmToleranceScope&) = delete;

private:
    double saved_;
};

// Both coordinates within gmTolerance (a square test, not a circle).
bool gmPointsEqual2D(double x1, double y1, double x2, double y2);
bool gmPointOnLine2D(Mpoint3 a, Mpoint3 b, Mpoint3 p);

// Plan distance of P from segment AB.
double gmDistancePointToSegment2D(Mpoint3 a, Mpoint3 b, Mpoint3 p);
int gmScreenDistancePointToSegment(int x1, int y1, int x2, int y2, int px, int py);
// 3D distance of P from segment AB; c receives the closest point.
double gmDistancePointToSegment3D(Mpoint3 a, Mpoint3 b, Mpoint3 p, Mpoint3* c);

// Segments P1P2 and P3P4: 0 no crossing, 1 crossing (x, y filled; touching
// at an end counts), 2 parallel or collinear.
int gmIntersectSegments2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double* x, double* y);

// Polygons are closed implicitly (the last point joins the first).
double gmComputeSignedArea2D(const Mpoint3* polygon, int n);
double gmComputeScreenPolygonArea(const POINT* polygon, int n);
void gmMakePolygonCounterClockwise(Mpoint3* polygon, int n);
void gmMakePolygonClockwise(Mpoint3* polygon, int n);
void gmMakeScreenPolygonCounterClockwise(POINT* polygon, int n);
void gmMakeScreenPolygonClockwise(POINT* polygon, int n);
// 1 inside, 0 on the boundary (within gmTolerance), -1 outside.
int gmPointInPolygon2D(const Mpoint3* polygon, int n, double px, double py);
// The same on integers, exactly.
int gmPointInScreenPolygon(const POINT* polygon, int n, int px, int py);

double gmCross2D(double ax, double ay, double bx, double by);
// Counter-clockwise angle from u to v, 0 <= angle < 6.283185308.
double gmComputeVectorAngle2D(double ux, double uy, double vx, double vy);
// Counter-clockwise angle at P0 from P0P1 to P0P2.
double gmComputeAngle2D(Mpoint3 p1, Mpoint3 p0, Mpoint3 p2);
double gmComputeBisectorDirection2D(Mpoint3 p1, Mpoint3 p0, Mpoint3 p2);
// Unsigned angle between u and v, 0..pi.
double gmComputeVectorAngle3D(double ux, double uy, double uz, double vx, double vy, double vz);

bool gmPointInScreenRect(int x, int y, int top, int left, int bottom, int right);
bool gmEqualScreenPoints(int x1, int y1, int x2, int y2);

// The line through A and B, normalised so that a x + b y + c is the signed
// distance from it, through the anchor; degenerate when A and B are within
// gmTolerance. Shared with the vertex forms (data/tin/vertex_geometry.h).
struct gmiLine {
    bool degenerate;
    double a, b, c;
};
gmiLine gmiLineThrough(double ax, double ay, double bx, double by, double anchorX, double anchorY);
bool gmiPointOnLine(double ax, double ay, double bx, double by, double px, double py);
double gmiDistanceToSegment(double ax, double ay, double bx, double by, double px, double py);
