/*
 * Holds the single RtOptions that the conversion, camera and image code share, along with the
 * scene's light list and the stale flag for voxels. Lights are numbered from 1 and stored at n -
 * 1. An empty list is a null array, and the count means nothing while the array is null.
 * rtFreeRayTraceScene releases what a picture used, but leaves the view and sampling settings for
 * the next one.
 */
#include "render/raytrace/rt_options.h"

#include <cstdlib>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "render/raytrace/voxel_space.h"

namespace {

RtOptions rtiOptions;
int rtiSceneLightCount = 0;
int rtiVoxelsStale = 0;
void (*rtiOpacityCurveRelease)() = nullptr;

// The pointer is tested as well as the count, because the conversion clears the array without
// resetting the count.
bool rtiLightExists(int n) { return n >= 1 && n <= rtiSceneLightCount && rtiOptions.lights; }

}  // namespace

// Sets the window fractions, projection and sampling defaults only; the eye, the lights, the
// transfer tables and the TIFF name keep their values.
void rtInitRayTraceOptions() {
    RtOptions& o = rtiOptions;
    o.viewX0 = 0.0;
    o.viewY0 = 0.0;
    o.viewX1 = 1.0;
    o.viewY1 = 1.0;
    o.parallel = 1;
    RtSampling& s = o.sampling;
    s.method = 0;
    s.subdivisions = 0;
    s.reflections = 0;
    s.transparency = 1;
    s.writeTiff = 0;
    s.showRows = 1;
    s.stampStartPrim = 0;
    s.maxDepth = 5;
    s.colorTolerance = 0.1;
    s.blockWidth = 4;
    s.blockHeight = 4;
    s.blockTolerance = 0.1;
    s.checkCenter = 1;
}

RtOptions* rtGetRayTraceOptions() { return &rtiOptions; }

RtSceneLight** rtGetSceneLights(int* count) {
    *count = rtiSceneLightCount;
    return rtiOptions.lights;
}

int rtGetVoxelsStale() { return rtiVoxelsStale; }

int rtSetVoxelsStale(int stale) {
    rtiVoxelsStale = stale;
    return 0;
}

void rtSetTiffOutput(bool on, const char* path) {
    rtiOptions.sampling.writeTiff = on ? 1 : 0;
    // Switching output off keeps the old name, which rtiRenderImage reads only while writeTiff is
    // set.
    if (on) rtiOptions.sampling.tiffName = path ? path : "";
}

int rtiLightCreate() {
    RtSceneLight** lights = rtiOptions.lights;
    // The conversion forgets an emptied list by clearing the pointer, so a
    // null array means an empty list.
    const int count = lights ? rtiSceneLightCount : 0;
    RtSceneLight** grown =
        static_cast<RtSceneLight**>(utRealloc(lights, sizeof(RtSceneLight*) * static_cast<std::size_t>(count + 1)));
    if (!grown) {
        gnOutOfMemory("rtiLightCreate");
        return 1;
    }
    // Stored before the next allocation, because growing may have moved the array and left the old
    // pointer invalid.
    rtiOptions.lights = grown;
    RtSceneLight* light = static_cast<RtSceneLight*>(utMalloc(sizeof(RtSceneLight)));
    if (!light) {
        gnOutOfMemory("rtiLightCreate");
        // An empty list has to go back to null. With lights already present the larger array
        // simply stays, its extra slot outside the count.
        if (count == 0) {
            std::free(grown);
            rtiOptions.lights = nullptr;
        }
        rtiSceneLightCount = count;
        return 1;
    }
    *light = RtSceneLight{1, 0.9, 0.0, {0.0, 0.0, 1.0}, {0.0, 0.0, -1.0}, 20.0, {1.0, 1.0, 1.0}};
    grown[count] = light;
    rtiSceneLightCount = count + 1;
    return 0;
}

int rtiSetLightIntensity(int n, double intensity) {
    if (!rtiLightExists(n)) return 1;
    rtiOptions.lights[n - 1]->intensity = intensity;
    return 0;
}

int rtiSetLightColor(int n, double r, double g, double b) {
    if (!rtiLightExists(n)) return 1;
    double* c = rtiOptions.lights[n - 1]->color;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    return 0;
}

int rtiSetLightKind(int n, int kind) {
    if (!rtiLightExists(n) || kind < 1 || kind > 4) return 1;
    rtiOptions.lights[n - 1]->kind = kind;
    return 0;
}

// Stores the vector as given, so the caller normalizes it. A missing light or null direction is
// ignored and still returns 0, unlike in the other setters.
int rtiSetLightDirection(int n, const double direction[3]) {
    if (rtiLightExists(n) && direction)
        for (int a = 0; a < 3; ++a) rtiOptions.lights[n - 1]->direction[a] = direction[a];
    return 0;
}

int rtiDeleteLight(int n) {
    if (!rtiLightExists(n)) return 1;
    RtSceneLight** lights = rtiOptions.lights;
    std::free(lights[n - 1]);
    // Closes the gap, so later lights are renumbered: after deleting 2 of 3, the old light 3
    // answers to 2.
    for (int i = n; i < rtiSceneLightCount; ++i) lights[i - 1] = lights[i];
    --rtiSceneLightCount;
    if (rtiSceneLightCount == 0) {
        std::free(lights);
        rtiOptions.lights = nullptr;
        return 0;
    }
    RtSceneLight** shrunk =
        static_cast<RtSceneLight**>(utRealloc(lights, sizeof(RtSceneLight*) * static_cast<std::size_t>(rtiSceneLightCount)));
    // The larger array serves as well.
    if (!shrunk)
        gnOutOfMemory("rtiDeleteLight");
    else
        rtiOptions.lights = shrunk;
    return 0;
}

void rtSetOpacityCurveRelease(void (*release)()) { rtiOpacityCurveRelease = release; }

void rtFreeRayTraceScene(int code) {
    if (rtiSceneLightCount > 0) rtiDeleteLight(rtiSceneLightCount);
    // These arrays must come from the malloc family, not new[]. Clearing the pointers afterwards
    // lets a repeated call free nothing twice.
    std::free(rtiOptions.transferValues);
    std::free(rtiOptions.transferColors);
    std::free(rtiOptions.transferOpacities);
    rtiOptions.transferValues = nullptr;
    rtiOptions.transferColors = nullptr;
    rtiOptions.transferOpacities = nullptr;
    rtiOptions.transferCount = 0;
    vxFreeSpace();
    if (code == 900 && rtiOpacityCurveRelease) rtiOpacityCurveRelease();
}
