// The 3D vector library: differences, sums, lengths, unit vectors, dot and
// cross products, angles, triangle normals, planes, closest points,
// barycentric coordinates in a 3D triangle, box overlap, HSV and RGB
// colours, and three larger operations: a triangle cut by a plane, a point
// against a planar polygon, and a segment clipped to the positive octant.
//
// Two families with different zero guards: the gmVec family (display and
// ray tracing) floors lengths at 1e-20; the general family treats lengths
// below 1e-9 as zero.
#pragma once

#include "foundation/types.h"

Mpoint3 gmVecSubtract(Mpoint3 a, Mpoint3 b);  // b - a
Mpoint3 gmVecAdd(Mpoint3 a, Mpoint3 b);
double gmVecLength(double x, double y, double z);
double gmVecDot(Mpoint3 a, Mpoint3 b);
Mpoint3 gmVecDirection(Mpoint3 a, Mpoint3 b);  // unit b - a
void gmVecNormalize(Mpoint3* v);
double gmVecAngle(Mpoint3 a, Mpoint3 b);
Mpoint3 gmVecTriangleNormal(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3);

double gmComputeDotProduct(double ax, double ay, double az, double bx, double by, double bz);
int gmComputeCrossProduct(double ax, double ay, double az, double bx, double by, double bz, Mpoint3* result);
// In 32-bit integers (wrapping as such).
int gmComputeCrossProductInt(const int a[3], const int b[3], int result[3]);
double gmComputeDistance3D(double x1, double y1, double z1, double x2, double y2, double z2);
// 1 and the zero vector when the length is below 1e-9, else 0 and the unit vector.
int gmNormalizeVector(double x, double y, double z, Mpoint3* result);
int gmNormalizeVectorLength(double x, double y, double z, Mpoint3* result, double* length);
int gmComputePointOnLine(double t, Mpoint3 base, Mpoint3 direction, Mpoint3* result);
int gmSetPoint(Mpoint3* result, double x, double y, double z);
bool gmPointsEqualAbs3D(double x1, double y1, double z1, double x2, double y2, double z2);

// The closest point of segment AB to P, and the unclamped parameter t.
double gmClosestPointOnSegment2D(Mpoint2 a, Mpoint2 b, Mpoint2 p, Mpoint2* result);
void gmClosestPointOnSegment3D(Mpoint3 a, Mpoint3 b, Mpoint3 p, Mpoint3* result);

// Plane a x + b y + c z + d = 0 through P, A, B; the unit form divides by
// the normal's length.
void gmComputePlaneFromPoints(const Mpoint3* p, const Mpoint3* a, const Mpoint3* b, double plane[4]);
void gmComputeUnitPlaneFromPoints(const Mpoint3* p, const Mpoint3* a, const Mpoint3* b, double plane[4]);

// Barycentric coordinates in a 3D triangle: prepare once per triangle (the
// axis of the normal's largest component is dropped; ties go to the later
// axis), then compute weights per point. The shifted form works relative
// to the triangle's minimum corner; the absolute form on plain coordinates
// (compute with a zero corner).
int gmPrepareBarycentric(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const Mpoint3* normal,
                         Mpoint3* minimum, double c[6], int* axis);
int gmPrepareBarycentricAbsolute(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const Mpoint3* normal,
                                 double c[6], int* axis);
int gmComputeBarycentric(const Mpoint3* point, const Mpoint3* minimum, const double c[6], int axis, double w[3]);
int gmEvaluateBarycentric(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const double w[3],
                          Mpoint3* result);

// Strict overlap on all three axes: boxes that only touch do not intersect.
bool gmBoxesIntersect3D(double aMinX, double aMinY, double aMinZ, double aMaxX, double aMaxY, double aMaxZ,
                        double bMinX, double bMinY, double bMinZ, double bMaxX, double bMaxY, double bMaxZ);

int gmConvertHsvToRgb(double hue, double saturation, double value, double rgb[3]);
// True for a dark (value below 0.5) or weakly saturated (below 0.33) colour.
bool gmConvertRgbToHsv(double red, double green, double blue, double* hue, double* saturation, double* value);

// The cut of triangle p[0..2] (lying in plane `triangle`) by plane `cut`:
// 0 none, 1 a segment in out[0..1] oriented by the two normals, 2 the same
// plane, 3 the same plane facing the other way. out needs room for three.
int gmIntersectTriangleWithPlane(const double cut[4], const Mpoint3 p[3], const double triangle[4], Mpoint3 out[3]);
// P against the planar polygon of points[indices[0..n-1]] with the given
// normal: 1 inside, 0 on the boundary, -1 outside (tolerance 0.0001).
int gmClassifyPointInPolygon3D(Mpoint3 p, int n, const Mpoint3* points, const int* indices, const double normal[3]);
// Clips the segment to x, y, z >= 0 (margin 0.0001) in place: -1 outside
// (unchanged), 0 inside, else 1 when the first end moved, 2 the second, 3 both.
int gmClipSegmentToOctant(Mpoint3 segment[2]);
