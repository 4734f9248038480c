// The colour ramp and its legend.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ColorRampOptions {
    std::int32_t rampKind = 0;  // 0 the ramp sweeps hues, 1 intensities of one colour
    std::int32_t rampColor = 18;      // palette colour of an intensity ramp
    BYTE displayLegend = 0;
    std::int32_t legendWidth = 15;    // pixels
    std::int32_t legendHeight = 200;  // pixels
    double minHue = 240.0;            // degrees
    double maxHue = 0.0;
};

extern ColorRampOptions colorRampOptions;
// Toggled by the ramp dialog's reverse button; not kept in the file.
extern BYTE rampReversed;
