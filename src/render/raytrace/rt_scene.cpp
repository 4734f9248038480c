/*
 * Holds the tracer's own lights, the ambient colour and the borrowed pointers to the voxel space's
 * arrays, all as state of this module. Before a picture the scene lights are converted, which sets
 * up the camera first, then the ambient colour and light groups are taken, and the array pointers
 * are fetched once the voxel space has its arrays. The rays then read this state through the
 * getters, while their own marks live in RtRayContext.
 */
#include "render/raytrace/rt_scene.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/lighting_options.h"

namespace {

// A table of separately allocated lights, both owned here and released by rtiFreeLights.
RtLight** rtiLights = nullptr;
int rtiLightCount = 0;
// Follows rtiLightCount only when rtiPrecomputePrimInfo runs, not as lights are appended.
int rtiLightGroups = 0;
double rtiAmbient[3] = {0.0, 0.0, 0.0};
RtSceneArrays rtiScene;

}  // namespace

RtPrimStorage rtiPrimStorage(int type) {
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
    case 9: case 10: case 11: case 12: case 25: case 32: case 34:
        return RtPrimStorage::stored;
    case 7: case 8: case 30: case 33:
        return RtPrimStorage::refusedSilently;
    default:
        return RtPrimStorage::refusedWithMessage;
    }
}

// Type 12 shares geometry 11, and a type from 0 to 34 without a case of its own, such as 5, is
// kept as triangles. Types that rtiPrimStorage refuses with a message, such as 13, also give 0
// here, so storage has to be asked first.
int rtiPrimGeometry(int type) {
    switch (type) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 11: case 12: return 11;
    case 32: return 32;
    case 7: case 8: case 30: case 33: return -1;
    default: return (type >= 0 && type <= 34) ? 0 : -1;
    }
}

// Stamps and ray number both start at 0, so nextRay must run before testedBefore: until then every
// primitive would pass for tested.
void RtRayContext::reset(int primCount) {
    stamps.assign(static_cast<std::size_t>(primCount > 0 ? primCount : 0), 0);
    rayNumber = 0;
    hitParams[0] = hitParams[1] = 0.0;
    lastPart = 0;
}

std::int32_t RtRayContext::nextRay() {
    // Counting on past INT_MAX would overflow, and restarting without clearing would let old
    // stamps match new rays.
    if (rayNumber == INT_MAX) {
        std::fill(stamps.begin(), stamps.end(), 0);
        rayNumber = 0;
    }
    return ++rayNumber;
}

// ---- Lights ----------------------------------------------------------------------------------

int rtiConvertLight(const RtSceneLight* scene) {
    if (!scene) {
        gnMessage(mkStop, "Given NULL pointer instead of valid pointer in rt_main");
        return 1;
    }
    // The result goes to a local first, so that a null does not overwrite the pointer through
    // which the existing lights are freed.
    RtLight** grown =
        static_cast<RtLight**>(utRealloc(rtiLights, sizeof(RtLight*) * static_cast<std::size_t>(rtiLightCount + 1)));
    if (!grown) {
        gnOutOfMemory("rtiConvertLight");
        return 1;
    }
    rtiLights = grown;
    RtLight* light = static_cast<RtLight*>(utCalloc(1, sizeof(RtLight)));
    if (!light) {
        gnOutOfMemory("rtiConvertLight");
        rtiFreeLights();
        return 1;
    }
    // Counted before its kind is known: an unknown kind returns 1 with a zeroed, disabled light
    // left in the table, which rtiFreeLights still releases.
    rtiLights[rtiLightCount++] = light;
    const RtOptions* options = rtGetRayTraceOptions();
    switch (scene->kind) {
    case 1:
        light->kind = 0;
        for (int a = 0; a < 3; ++a) light->position[a] = options->eye[a];
        break;
    case 2:
        light->kind = 1;
        for (int a = 0; a < 3; ++a) light->direction[a] = scene->direction[a];
        break;
    case 3:
        light->kind = 0;
        for (int a = 0; a < 3; ++a) light->position[a] = scene->position[a];
        break;
    case 4:
        light->kind = 2;
        for (int a = 0; a < 3; ++a) {
            light->position[a] = scene->position[a];
            light->direction[a] = scene->direction[a];
        }
        light->spotExponent = scene->spotExponent;
        break;
    default:
        return 1;
    }
    for (int a = 0; a < 3; ++a) light->color[a] = scene->color[a];
    light->intensity = scene->intensity;
    light->enabled = 1;
    return 0;
}

int rtiConvertLights() {
    // Lights at the eye take the camera's eye.
    rtiSetUpCamera();
    // rtiConvertLight appends, so without this a second picture would add its lights to those of
    // the first.
    rtiFreeLights();
    int count = 0;
    RtSceneLight** lights = rtGetSceneLights(&count);
    for (int i = 0; i < count && lights; ++i)
        if (rtiConvertLight(lights[i]) != 0) return 1;
    return 0;
}

void rtiFreeLights() {
    for (int i = 0; i < rtiLightCount; ++i) std::free(rtiLights[i]);
    std::free(rtiLights);
    rtiLights = nullptr;
    rtiLightCount = 0;
    rtiLightGroups = 0;
}

// Run this after rtiConvertLights: the group count comes from the lights present now, nine giving
// 2, and rtiFreeLights sets it back to 0.
int rtiPrecomputePrimInfo() {
    rtiAmbient[0] = rtiAmbient[1] = rtiAmbient[2] = ambientLight;
    rtiLightGroups = (rtiLightCount + 7) / 8;
    return 0;
}

void rtiClearAmbientColor() { rtiAmbient[0] = rtiAmbient[1] = rtiAmbient[2] = 0.0; }

// The table may move when a light is appended and is gone after rtiFreeLights, so the pointer must
// not be kept across either.
RtLight* const* rtGetLights(int* count) {
    *count = rtiLightCount;
    return rtiLights;
}

int rtGetLightGroupCount() { return rtiLightGroups; }

const double* rtGetAmbientColor() { return rtiAmbient; }

// ---- Scene arrays ----------------------------------------------------------------------------

void rtiFetchSceneArrays() {
    // Only pointers are copied, so this has to run again whenever the voxel space has replaced its
    // arrays. gridStale is left as it was.
    RtTriangle* triangles = nullptr;
    RtParallelogram* parallelograms = nullptr;
    RtCylinder* cylinders = nullptr;
    RtSphere* spheres = nullptr;
    RtVolumeGrid* grids = nullptr;
    RtNode* nodes = nullptr;
    vxGetTriangles(&triangles);
    vxGetParallelograms(&parallelograms);
    vxGetCylinders(&cylinders);
    vxGetSpheres(&spheres);
    vxGetVolumeGrids(&grids);
    rtiScene.triangles = triangles;
    rtiScene.parallelograms = parallelograms;
    rtiScene.cylinders = cylinders;
    rtiScene.spheres = spheres;
    rtiScene.volumeGrids = grids;
    rtiScene.nodeCount = vxGetNodes(&nodes);
    rtiScene.nodes = nodes;
    Mpoint3* vertices = nullptr;
    Mpoint3* normals = nullptr;
    vxGetVertices(&vertices);
    vxGetNormals(&normals);
    rtiScene.vertices = vertices;
    rtiScene.normals = normals;
}

// Drops the pointers without freeing what they point to, and marks the grid stale both here and in
// the voxel space, so that its parameters are not carried over to the next scene.
void rtiForgetSceneArrays() {
    rtiScene = RtSceneArrays{};
    rtiScene.gridStale = true;
    rtSetVoxelGridStale(1);
}

RtSceneArrays& rtGetSceneArrays() { return rtiScene; }
