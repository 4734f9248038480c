// An arc's places in plan, from its begin node to its end node, for
// comparing with what a test expects.
#pragma once

#include <cstdlib>
#include <utility>
#include <vector>

#include "data/map/coverage/point_arrays.h"

namespace featureedittest {

using XY = std::pair<double, double>;

inline std::vector<XY> pointsOf(const FeatureArc* arc) {
    Mpoint3* p = nullptr;
    int n = 0;
    feGetArcMpoints(arc, &p, &n);
    std::vector<XY> out;
    for (int i = 0; i < n; ++i) out.emplace_back(p[i].x, p[i].y);
    std::free(p);
    return out;
}

}  // namespace featureedittest
