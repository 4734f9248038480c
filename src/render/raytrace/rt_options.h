// What is set before a picture is ray-traced: the traced window and view,
// the sampling of the image, the scene lights, the volume transfer table,
// whether the voxels must be made again and whether the picture also goes
// to a TIFF file; and the release of the traced scene after the picture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct RtSampling {
    std::int32_t method = 0;  // 0 adaptive anti-aliasing, 1 area interpolation
    std::int32_t subdivisions = 0;
    std::int32_t shadows = 0;
    std::int32_t reflections = 0;
    std::int32_t transparency = 0;
    std::int32_t writeTiff = 0;
    std::string tiffName;  // the whole path, however long
    std::int32_t showRows = 0;
    std::int32_t stampStartPrim = 0;
    std::int32_t maxDepth = 0;
    std::int32_t voxelResolution = 0;
    double colorTolerance = 0.0;
    std::int32_t blockWidth = 0, blockHeight = 0;
    double blockTolerance = 0.0;
    std::int32_t checkCenter = 0;
};

struct RtSceneLight {
    std::int32_t kind;  // 1 at the eye, 2 directional, 3 point, 4 spot
    double intensity;
    double spare;
    double position[3];
    double direction[3];  // where the light shines
    double spotExponent;
    double color[3];
};

struct RtOptions {
    double viewX0 = 0.0, viewX1 = 0.0, viewY0 = 0.0, viewY1 = 0.0;  // fractions of the canvas
    double eye[3] = {0.0, 0.0, 0.0};  // z already magnified
    double eyeDistance = 0.0;
    double viewWidth = 0.0, viewHeight = 0.0;
    double viewDirection[3] = {0.0, 0.0, 0.0};  // unit, from the look point towards the eye
    double viewUp[3] = {0.0, 0.0, 0.0};
    BYTE parallel = 0;
    RtSceneLight** lights = nullptr;  // rtGetSceneLights gives the count
    std::int32_t transferCount = 0;
    double* transferValues = nullptr;  // owned, std::malloc'd
    double* transferColors = nullptr;  // r, g, b per entry
    double* transferOpacities = nullptr;
    RtSampling sampling;
};

// The start-up defaults; once, before the settings are read.
void rtInitRayTraceOptions();
RtOptions* rtGetRayTraceOptions();
RtSceneLight** rtGetSceneLights(int* count);

int rtGetVoxelsStale();
int rtSetVoxelsStale(int stale);

// on: the traced picture is also written to path.
void rtSetTiffOutput(bool on, const char* path);

// Lights are addressed 1..count. 0, or 1 after the out-of-memory report.
int rtiLightCreate();
// 1 when n (or the kind) is out of range, else 0 with the field set.
int rtiSetLightIntensity(int n, double intensity);
int rtiSetLightColor(int n, double r, double g, double b);
int rtiSetLightKind(int n, int kind);
// 0 always; the direction is set only for a light that exists.
int rtiSetLightDirection(int n, const double direction[3]);
// 1 when n is out of range; else 0, the later lights moving down by one.
int rtiDeleteLight(int n);

// 901 after every ray-traced picture, 900 at shut-down (which also
// releases the opacity curve through the release registered for it).
void rtFreeRayTraceScene(int code);
// The release of the volume opacity curve's points, called at shut-down.
void rtSetOpacityCurveRelease(void (*release)());
