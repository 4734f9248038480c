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
