// Options of solids and solid primitives, and the borehole module's
// extrapolation polygon flag.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct SolidOptions {
    std::int32_t numDivisionsCylinder = 1;  // 0 4, 1 8, 2 12, 3 16 divisions
    std::int32_t numDivisionsSphere = 1;
    BYTE useMaterialOpacity = 1;
    double opacity = 1.0;
};

extern SolidOptions solidOptions;
extern BYTE extrapolationPolygonExists;
