// Parallelograms, spheres and cylinders set up as the scene conversion
// sets them up, for the ray tracer's tests.
#pragma once

#include <cmath>
#include <cstdlib>

#include "foundation/geom3d.h"
#include "render/raytrace/rt_scene.h"

namespace rtshape {

// Builds parallelogram, sphere, cylinder and one-cell volume records from plain dimensions,
// filling in the derived values beside the given ones. The first three come back by value and the
// volume as a heap block with two arrays of its own. Inputs are not checked: edges must not be
// parallel, and radius and axis length must not be zero. Changing a base field afterwards leaves
// the derived ones stale.
inline RtParallelogram parallelogram(const double corner[3], const double e1[3], const double e2[3]) {
    RtParallelogram q{};
    for (int a = 0; a < 3; ++a) {
        q.corner[a] = corner[a];
        q.edge1[a] = e1[a];
        q.edge2[a] = e2[a];
    }
    Mpoint3 cross, n;
    gmComputeCrossProduct(e1[0], e1[1], e1[2], e2[0], e2[1], e2[2], &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &n);
    q.normal[0] = n.x;
    q.normal[1] = n.y;
    q.normal[2] = n.z;
    const double an[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    // Drops the axis where the normal is largest; a floor with normal (0, 0, 1) gives 2 and keeps
    // x and y. The determinant below equals the cross product's component on that axis, so this
    // choice keeps it furthest from zero.
    q.projection = (an[0] > an[1] && an[0] > an[2]) ? 0 : (an[1] > an[2] ? 1 : 2);
    const int ka = (q.projection + 1) % 3, kc = (q.projection + 2) % 3;
    // [e1a e2a; e1c e2c] (s, t) = (A - Pa, C - Pc)
    const double det = e1[ka] * e2[kc] - e2[ka] * e1[kc];
    // Inverse of the 2 x 2 system, one row each for s and t. With edges of 10 along x and y from
    // the origin, det is 100 and the point (5, 2) maps to (0.5, 0.2).
    q.map[0] = e2[kc] / det;
    q.map[1] = -e2[ka] / det;
    q.map[2] = -(q.map[0] * corner[ka] + q.map[1] * corner[kc]);
    q.map[3] = -e1[kc] / det;
    q.map[4] = e1[ka] / det;
    q.map[5] = -(q.map[3] * corner[ka] + q.map[4] * corner[kc]);
    return q;
}

inline RtSphere sphere(const double c[3], double r) {
    RtSphere s{};
    for (int a = 0; a < 3; ++a) s.center[a] = c[a];
    s.radius = r;
    s.inverseRadius = 1.0 / r;
    s.radiusSquared = r * r;
    return s;
}

inline RtCylinder cylinder(bool capped, const double base[3], const double top[3], double r) {
    RtCylinder c{};
    c.capped = capped ? 1 : 0;
    double axis[3];
    for (int a = 0; a < 3; ++a) {
        c.base[a] = base[a];
        c.top[a] = top[a];
        axis[a] = top[a] - base[a];
        c.axis[a] = axis[a];
    }
    // The axis keeps its full length, and the offsets scale with it: base (7, 3, 0) and top (7, 3,
    // 3) give 0 and -9. Whoever rescales the axis must recompute both.
    c.planeOffset0 = -(axis[0] * base[0] + axis[1] * base[1] + axis[2] * base[2]);
    c.planeOffset1 = -(axis[0] * top[0] + axis[1] * top[1] + axis[2] * top[2]);
    c.radius = r;
    // Two unit vectors across the axis.
    Mpoint3 along, u, v, helper;
    gmNormalizeVector(axis[0], axis[1], axis[2], &along);
    // A helper parallel to the axis would give a zero cross product, so y replaces x when the axis
    // runs nearly along x.
    helper = std::fabs(along.x) < 0.9 ? Mpoint3{1, 0, 0} : Mpoint3{0, 1, 0};
    Mpoint3 cross;
    gmComputeCrossProduct(along.x, along.y, along.z, helper.x, helper.y, helper.z, &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &u);
    gmComputeCrossProduct(along.x, along.y, along.z, u.x, u.y, u.z, &v);
    c.uAxis[0] = u.x, c.uAxis[1] = u.y, c.uAxis[2] = u.z;
    c.vAxis[0] = v.x, c.vAxis[1] = v.y, c.vAxis[2] = v.z;
    // These offsets put the base centre at (0, 0) in the u, v plane.
    c.uOffset = -(u.x * base[0] + u.y * base[1] + u.z * base[2]);
    c.vOffset = -(v.x * base[0] + v.y * base[1] + v.z * base[2]);
    return c;
}

// A volume of one cell (2 x 2 x 2 nodes) from low over size, node i at
// low + ((i & 1), (i >> 1) & 1, (i >> 2) & 1) * size with values[i]; the
// heap description vxStoreVolumeGrid takes over.
inline RtVolumeDescription* oneCellVolume(const double low[3], const double size[3], const double values[8]) {
    auto* d = static_cast<RtVolumeDescription*>(std::calloc(1, sizeof(RtVolumeDescription)));
    d->nodeCountX = d->nodeCountY = d->nodeCountZ = 2;
    d->highI = d->highJ = d->highK = 1;
    d->values = static_cast<double*>(std::malloc(8 * sizeof(double)));
    d->points = static_cast<Mpoint3*>(std::malloc(8 * sizeof(Mpoint3)));
    for (int i = 0; i < 8; ++i) {
        d->values[i] = values[i];
        // The bits of i pick the corner: i = 5 is high in x, low in y and high in z.
        d->points[i] = {low[0] + (i & 1) * size[0], low[1] + ((i >> 1) & 1) * size[1],
                        low[2] + ((i >> 2) & 1) * size[2]};
    }
    return d;
}

}  // namespace rtshape
