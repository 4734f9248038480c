// Display options of cross sections.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct CrossSectionOptions {
    BYTE interiorEdgeRemoval = 0;
    BYTE displayFringes = 0;
    BYTE displayContours = 0;
    BYTE displayVectors = 0;
    BYTE useMaterialOpacity = 1;
    double opacity = 1.0;
    std::int32_t vectorColor = 1;
    std::int32_t flowTraceMode = 0;  // 0 none; else the mode of the flow trace options (not kept in the settings)
};

extern CrossSectionOptions crossSectionOptions;
