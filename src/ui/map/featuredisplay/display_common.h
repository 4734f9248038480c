// Shared by the feature drawers.
#pragma once

#include <cmath>

#include "data/map/coverage/coverage.h"
#include "render/view/view.h"

// The rounded pixel of a world point, where texts are placed.
inline void dpiTextPixel(double x, double y, double z, int* px, int* py) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    *px = static_cast<int>(std::floor(sx + 0.5));
    *py = static_cast<int>(std::floor(sy + 0.5));
}

inline bool dpiFinite(const FeaturePoint* p) {
    return p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
}
