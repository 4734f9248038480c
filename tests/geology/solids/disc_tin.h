// A flat TIN over a disc: n points on the rim (a digitised circle, whose
// corners turn by very little when n is large) and rings of points inside,
// triangulated over the convex hull so that the rim is every corner of the
// polygon. In the TIN list; the test deletes it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"

namespace solidtest {

inline Tin* discTin(int n, double radius, double top, const char* name, int ringPoints = 24) {
    Tin* tin = tnNewTin();
    std::snprintf(tin->name, sizeof tin->name, "%s", name);
    auto add = [&](double x, double y) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        v->x = x, v->y = y, v->z = top;
        v->value = static_cast<float>(top);
    };
    for (int k = 0; k < n; ++k) add(radius * std::cos(2 * M_PI * k / n), radius * std::sin(2 * M_PI * k / n));
    // The rings stay inside the rim's inscribed circle.
    const double inner = radius * std::cos(M_PI / n);
    for (double ring : {0.3, 0.6, 0.85})
        for (int k = 0; k < ringPoints; ++k)
            add(ring * inner * std::cos(2 * M_PI * (k + 0.5) / ringPoints),
                ring * inner * std::sin(2 * M_PI * (k + 0.5) / ringPoints));
    add(0, 0);
    const std::int32_t method = tinOptions.triangulationMethod;
    tinOptions.triangulationMethod = 0;
    tnTriangulate(&tin->vertices, &tin->triangles);
    tinOptions.triangulationMethod = method;
    return tin;
}

}  // namespace solidtest
