// What the scene drawing's own files share: the legend flags of one pass
// and the flow-net interval.
#pragma once

#include "platform/types.h"

struct LegendFlags {
    BYTE sampleRamp = 0;
    BYTE isoSurfaces = 0;
    BYTE contours = 0;
    BYTE vectors = 0;
};

// The contour interval of a flow net's flow lines: the flow-line range
// divided by the number of flow channels, which is the number of head
// intervals scaled by Q / (H sqrt(kx ky)), or the head intervals themselves
// when kx or ky is 0. 0 when no flow line can be drawn (no head drop, no
// flow, no range).
double dpiFlowLineInterval(double headIntervals, double headRange, double kx, double ky, double totalFlow,
                           double flowRange);
