/*
 * Follows one ray and, by recursion, the transmitted and reflected rays it gives rise to, filling
 * the tree of samples the caller has linked. A cast finds the surface, a volume met on the way is
 * marched, the lights then add their terms, and the children start from the hit. The whole tree
 * shares one RtRayContext, which later casts overwrite, so a sample takes what it needs from it
 * before further rays go out.
 */
#include "render/raytrace/rt_sample.h"

#include <cmath>

#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/volume_grid.h"
#include "render/raytrace/voxel_space.h"

namespace {

// Cuts a term to whole steps of 1/255 before adding it and holds the sum at 255, so the byte
// cannot wrap: 200 plus a term of 0.5 is 200 + 127, kept as 255. Negative and NaN terms add
// nothing.
void rtiAddSaturating(std::uint8_t bytes[3], const double terms[3]) {
    for (int a = 0; a < 3; ++a) {
        const double add = std::trunc(255.0 * terms[a]);
        const double sum = bytes[a] + (add > 0.0 ? add : 0.0);
        bytes[a] = static_cast<std::uint8_t>(sum > 255.0 ? 255.0 : sum);
    }
}

}  // namespace

int rtiTraceSample(RtRayContext* ray, RtSample* s, double weight) {
    const RtSampling& options = rtGetRayTraceOptions()->sampling;
    // A volume a ray traced outside a sample met is not this ray's.
    ray->volumeMet = false;
    int cell[3] = {s->startCell[0], s->startCell[1], s->startCell[2]};
    rtiCastRay(ray, s->start, s->direction, s->depth, s->startPrim, &s->distance, &s->hitPrim, s->hitPoint, s->normal,
               cell);
    for (int a = 0; a < 3; ++a) {
        s->cell[a] = cell[a];
        s->specular[a] = s->diffuse[a] = s->volumeColor[a] = 0;
    }
    s->traced = 1;
    s->volume = 0;
    s->opacity = 0;
    s->hasTransmitted = s->hasReflected = 0;
    // A distance of zero or less counts as no hit: node is then null and the sample ends after the
    // volume.
    if (s->distance <= 0.0) s->hitPrim = -1;
    // Texture coordinates first: the shadow rays below overwrite the
    // parameters of the last detailed hit.
    const RtSceneArrays& scene = rtGetSceneArrays();
    RtPrim* prims = nullptr;
    vxGetPrims(&prims);
    const RtNode* node = s->hitPrim >= 0 ? &scene.nodes[prims[s->hitPrim].node] : nullptr;
    if (node && node->texture) {
        double u = 0.0, v = 0.0;
        const int found = rtiHitTexCoords(ray, s->hitPrim, s->hitPoint, &u, &v);
        if (found == 0) {
            s->u = u;
            s->v = v;
        } else if (found == 1) {
            s->u = s->v = 0.0;
        }
    }
    if (ray->volumeMet) {
        s->volume = 1;
        rtiMarchVolumeGrid(ray, s, ray->volumeGrid, scene.nodes[ray->volumeNode].inverse, ray->volumeEntry);
        ray->volumeMet = false;
        // What the volume hides counts less towards the children: an opacity of 51 turns a weight
        // of 1 into 0.8.
        weight = rtiMax(0.0, weight - s->opacity / 255.0);
    }
    if (!node) return 0;

    double R[3];
    rtiReflect(s->direction, s->normal, R);
    const int opaque = node->transparency < 0.001 ? 1 : 0;
    int lightCount = 0;
    RtLight* const* lights = rtGetLights(&lightCount);
    const int groups = (lightCount + 7) / 8;
    // Nine lights make two groups. With shadows off no bit is set although the lights add their
    // terms, so the mask says nothing then.
    s->shadowMask.assign(static_cast<std::size_t>(groups), 0);
    for (int g = 0; g < groups; ++g) {
        for (int i = 8 * g; i < 8 * g + 8 && i < lightCount; ++i) {
            // The light's vector once, for the shadow ray and the terms.
            double L[3];
            const double lightDistance = rtiLightVector(lights[i], s->hitPoint, L);
            if (options.shadows) {
                if (rtiShadowedAlong(ray, s->hitPoint, s->hitPrim, s->cell, L, lightDistance)) continue;
                s->shadowMask[static_cast<std::size_t>(g)] |= static_cast<std::uint8_t>(1u << (i - 8 * g));
            }
            double specular[3], diffuse[3];
            rtiLightTermsAlong(s->direction, s->normal, s->hitPrim, R, lights[i], L, opaque, specular, diffuse);
            rtiAddSaturating(s->specular, specular);
            rtiAddSaturating(s->diffuse, diffuse);
        }
    }
    // The hit is lit before this test: with maxDepth 2, samples of depth 1 and 2 may branch, and
    // one of depth 3 still gets its lighting but no children.
    if (s->depth > options.maxDepth) return 0;

    const double t = node->transparency * weight, r = node->reflectivity * weight;
    auto child = [&](RtSample* c, const double direction[3]) {
        c->depth = s->depth + 1;
        c->startPrim = s->hitPrim;
        for (int a = 0; a < 3; ++a) {
            c->start[a] = s->hitPoint[a];
            c->startCell[a] = s->cell[a];
            c->direction[a] = direction[a];
        }
    };
    // A null child marks the end of the tree the caller built, whatever the depth limit allows.
    if (options.transparency && t > options.colorTolerance && s->transmitted) {
        s->hasTransmitted = 1;
        double T[3];
        if (rtiRefract(s->direction, s->normal, node->refractiveIndex, T) != 0) {
            s->hasTransmitted = 0;
        } else {
            child(s->transmitted, T);
            rtiTraceSample(ray, s->transmitted, node->transparency);
        }
        // Set even when refraction gave no direction; hasTransmitted tells the two cases apart.
        s->transmitted->traced = 1;
    }
    if (options.reflections && r > options.colorTolerance && s->reflected) {
        s->hasReflected = 1;
        child(s->reflected, R);
        rtiTraceSample(ray, s->reflected, node->reflectivity);
    }
    return 0;
}
