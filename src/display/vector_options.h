// Vector arrow options.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct VectorOptions {
    std::int32_t vectorType = 0;  // last chosen: 0 2D arrows, 1 3D arrows
    double headWidth = 20.0;      // percent of the arrow length
    double headLength = 20.0;
    double stemWidth = 2.0;
    BYTE varyLengthWithMagnitude = 0;
    BYTE varyColorWithMagnitude = 0;
    BYTE displayEveryNth = 0;
    std::int32_t nthValue = 3;
    BYTE defaultTinType = 0;
    BYTE default2DMeshType = 0;
    BYTE default2DGridType = 0;
    BYTE default3DMeshType = 1;
    BYTE default3DGridType = 1;
    BYTE defaultXSectionType = 1;
};

extern VectorOptions vectorOptions;
