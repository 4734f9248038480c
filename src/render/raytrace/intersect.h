// A ray against one primitive: triangle, parallelogram, sphere, or a
// cylinder closed or open at its end planes; and the texture coordinates
// of a hit.
//
// A ray is origin O and direction D (any length; distances are in units
// of D). tStar is the nearest hit so far: a hit farther away is refused, a
// hit at exactly tStar is taken and becomes the new tStar. Each test
// returns 0 on a hit, else 1 with hit 0 and every output untouched.
// The parameters of a detailed triangle or parallelogram hit, and the part
// of a cylinder hit, go into the ray's context, where the texture routines
// read them.
#pragma once

#include "foundation/types.h"
#include "render/raytrace/rt_scene.h"

// The triangle test alone, on the face normal, corner 0, box, barycentric
// rows and projection of a triangle: true for a hit at t in [0.0001,
// tStar], with the point and the weights of vertices 0 and 1. Inline so
// that the walk's own copy of the triangles gives the same bits.
inline bool rtiHitTriangleCore(const double n[3], const double p0[3], const double box[6], const double rows[6],
                               int projection, const double origin[3], const double direction[3], double tStar,
                               double* t, double x[3], double* b0, double* b1) {
    const double k = n[0] * direction[0] + n[1] * direction[1] + n[2] * direction[2];
    if (k == 0.0) return false;
    const double tt = ((p0[0] - origin[0]) * n[0] + (p0[1] - origin[1]) * n[1] + (p0[2] - origin[2]) * n[2]) / k;
    if (tt > tStar || tt < 0.0001) return false;
    x[0] = origin[0] + tt * direction[0];
    x[1] = origin[1] + tt * direction[1];
    x[2] = origin[2] + tt * direction[2];
    for (int a = 0; a < 3; ++a)
        if (x[a] < box[a] || x[a] > box[a + 3]) return false;
    double A, C;
    switch (projection) {
    case 0: A = x[1]; C = x[2]; break;
    case 1: A = x[2]; C = x[0]; break;
    case 2: A = x[0]; C = x[1]; break;
    default: *b0 = *b1 = 0.0; *t = tt; return true;
    }
    const double w0 = rows[0] * A + rows[1] * C + rows[2];
    const double w1 = rows[3] * A + rows[4] * C + rows[5];
    if (!(w0 >= -0.00001 && w0 <= 1.00001 && w1 >= -0.00001 && w0 + w1 <= 1.00001)) return false;
    *b0 = w0;
    *b1 = w1;
    *t = tt;
    return true;
}

// What a detailed triangle hit gives: the point, the weights in the ray's
// context and the normal interpolated from the vertex normals (the face
// normal where they cancel).
void rtiTriangleHitDetails(RtRayContext* ray, const RtTriangle* triangle, const Mpoint3* normals, const double x[3],
                           double b0, double b1, double normal[3], double point[3]);

// vertices and normals: the voxel space's shared arrays.
int rtiIntersectTriangle(RtRayContext* ray, const RtTriangle* triangle, const Mpoint3* vertices,
                         const Mpoint3* normals, const double origin[3], const double direction[3], int wantDetails,
                         double* tStar, int* hit, double normal[3], double point[3]);
int rtiIntersectParallelogram(RtRayContext* ray, const RtParallelogram* parallelogram, const double origin[3],
                              const double direction[3], int wantDetails, double* tStar, int* hit, double normal[3],
                              double point[3]);
int rtiIntersectSphere(RtRayContext* ray, const RtSphere* sphere, const double origin[3], const double direction[3],
                       int wantDetails, double* tStar, int* hit, double normal[3], double point[3]);
// Writes point, normal (facing the ray) and the part hit on every hit.
int rtiIntersectCylinder(RtRayContext* ray, const RtCylinder* cylinder, const double origin[3],
                         const double direction[3], int wantDetails, double* tStar, int* hit, double normal[3],
                         double point[3]);

int rtiGetTriangleTexCoords(const RtRayContext* ray, const RtTriangle* triangle, const double point[3], double* u,
                            double* v);
int rtiGetParallelogramTexCoords(const RtRayContext* ray, const RtParallelogram* parallelogram,
                                 const double point[3], double* u, double* v);
// 1 when the hit has no coordinates (at the centre); u and v in [0, 1].
int rtiGetSphereTexCoords(const RtSphere* sphere, const Mtx4x4 inverse, const double point[3], double* u, double* v);
// 1 for no coordinates (radius and length adding up to 0, an end plane of
// an open cylinder, no part recorded); u and v in [0, 1].
int rtiGetCylinderTexCoords(const RtRayContext* ray, const RtCylinder* cylinder, const Mtx4x4 inverse,
                            const double point[3], double* u, double* v);
