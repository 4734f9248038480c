// Options of the ray tracer.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct RtSettings {
    BYTE doVolumeRayTrace = 0;
    BYTE doSurfaceRayTrace = 1;
    BYTE computeShadows = 1;
    std::int32_t volumeRayTraceMethod = 0;  // 0 cloud, 1 maximum value
    double cloudDensity = 3.0;
};

extern RtSettings rtSettings;
