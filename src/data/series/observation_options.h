// Display options of observation coverages.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct ObservationDisplayOptions {
    DisplayStyle pointIds;
    DisplayStyle pointNames;
    DisplayStyle pointSymbols;
    BYTE displayTargets = 1;
    std::int32_t targetStat = 0;  // the interval, or two standard deviations
    double targetScale = 1.0;
    // Observation arcs; set on a fresh start, not kept in the file.
    DisplayStyle arcIds;
    DisplayStyle arcNodes;
    DisplayStyle arcVertices;
    DisplayStyle arcEdges;
};

extern ObservationDisplayOptions obDisplayOptions;
