// What one ray sees: the walk through the voxel grid to the nearest hit,
// and the colour a ray brings back (local lighting with shadow rays, then
// reflected and refracted rays down to the depth limit).
//
// Primitives are addressed by their index in the voxel space's primitive
// array (-1: none). A ray's depth is 0 for an occlusion (shadow) ray, 1 for
// a primary ray and 2 and more for reflected and transmitted rays. A cell
// of (-1, -1, -1) means the ray's cell is yet to be found; after a hit the
// cast leaves the hit's cell there, so rays leaving the hit start in it.
#pragma once

#include <cstdint>

#include "render/raytrace/rt_scene.h"

struct TexMap;

// The axis a walk through cells leaves its cell by: the one whose next
// plane is nearest, ties going to z, then y.
inline int rtiLeavingAxis(const double tMax[3]) {
    if (tMax[0] < tMax[1] && tMax[0] < tMax[2]) return 0;
    return tMax[1] < tMax[2] ? 1 : 2;
}

// 1: the next cast fetches the grid's cells and parameters again.
void rtSetVoxelGridStale(int flag);

// The nearest hit: 0 with *distance > 0, or *distance -1.0 when nothing is
// hit (also for a ray that is not made of numbers or has no direction).
int rtiCastRay(RtRayContext* ray, const double start[3], const double direction[3], int depth, int startPrim,
               double* distance, int* hitPrim, double point[3], double normal[3], int cell[3]);

// Tests the count primitives of one cell list for ray rayNumber, against
// the running nearest distance; low and high bound the ray's segment in
// the cell. 1 when the list held a hit nearer than *nearest (which then
// holds its distance), else 0 with the outputs untouched.
int rtiTestCellList(RtRayContext* ray, const double start[3], const double direction[3], int depth,
                    const std::int32_t* list, std::int64_t count, std::int32_t rayNumber, double* nearest,
                    const double low[3], const double high[3], int* hitPrim, double* distance, double point[3],
                    double normal[3]);

// Casts, then shades when the ray is not an occlusion ray. The colour is
// the background's when nothing is hit.
int rtiTraceRay(RtRayContext* ray, const double start[3], const double direction[3], int depth, int startPrim,
                int cell[3], double* distance, double point[3], double color[3]);
int rtiShade(RtRayContext* ray, const double start[3], const double direction[3], int hitPrim, const double point[3],
             const double normal[3], int depth, int cell[3], double color[3]);
// Adds nothing to color; writes the light's share of the surface's colour
// into it and returns the light's kind.
int rtiLightContribution(RtRayContext* ray, const double point[3], const double direction[3],
                         const double reflected[3], const double normal[3], int hitPrim, int cell[3],
                         const RtLight* light, double color[3], int opaque, const double surface[3]);
// 0 with the texture's colour, 1 with the node's colour.
int rtiSurfaceColor(RtRayContext* ray, int hitPrim, const double point[3], double color[3]);
// The texture coordinates of a hit: 0 found, 1 not found, 2 a type that
// has none.
int rtiHitTexCoords(RtRayContext* ray, int hitPrim, const double point[3], double* u, double* v);
// The unit direction towards the light from point; returns the light's
// distance (the largest double for a directional light).
double rtiLightVector(const RtLight* light, const double point[3], double L[3]);
// One light's specular and diffuse colours at a hit, without shadows and
// without the surface colour.
int rtiLightTerms(const double point[3], const double direction[3], const double normal[3], int hitPrim,
                  const double reflected[3], const RtLight* light, int opaque, double specular[3], double diffuse[3]);
// The same with the light's vector from the point given (rtiLightVector's).
int rtiLightTermsAlong(const double direction[3], const double normal[3], int hitPrim, const double reflected[3],
                       const RtLight* light, const double L[3], int opaque, double specular[3], double diffuse[3]);
// 1 when something opaque lies between point and the light.
int rtiSampleShadowed(RtRayContext* ray, const double point[3], int hitPrim, const int cell[3], const RtLight* light);
// The same along the light's vector and distance from the point given.
int rtiShadowedAlong(RtRayContext* ray, const double point[3], int hitPrim, const int cell[3], const double L[3],
                     double lightDistance);
void rtiReflect(const double direction[3], const double normal[3], double reflected[3]);
// 0 with the unit refracted direction, 1 for total internal reflection.
int rtiRefract(const double direction[3], const double normal[3], double index, double refracted[3]);

// The texture look-up the shading uses: 0 with the map list's colour at
// (u, v) over a footprint of du x dv (0 x 0: the texel there), else 1.
// Registered by the application; none: surfaces keep their node colour.
using RtTextureLookup = int (*)(const TexMap* maps, double u, double v, double du, double dv, double color[3]);
void rtSetTextureLookup(RtTextureLookup lookup);
RtTextureLookup rtGetTextureLookup();

// Shows "Unknown primitive type in rt_main" once when a ray of the context
// met such a primitive, and clears the mark. Called by the thread that
// owns the toolkit, after the picture.
void rtiReportUnknownPrimitives(RtRayContext* ray);
