// The drawing and snap grid.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct DrawingGridOptions {
    double spacing = 10.0;       // base spacing in view-space units; the snap step
    BYTE snapToGrid = 0;
    std::int32_t color = 1;
    BYTE displayLines = 0;
    std::int32_t lineSpacing = 5;   // lines every this many spacings
    BYTE displayPoints = 0;
    std::int32_t pointSpacing = 1;  // points every this many spacings
    BYTE shown = 0;                 // lines or points are drawn
};

extern DrawingGridOptions drawingGrid;
