// Exact signs of the determinants that triangulation, tetrahedralisation
// and point location decide with: the turn of three points in plan, the
// side of a point against the plane through three others, and a point
// against the circle through three or the sphere through four.
//
// Each is evaluated in plain floating point first, with a bound on the
// rounding error of that very evaluation; only when the value lies within
// the bound of zero is it recomputed exactly in expansion arithmetic (a sum
// of non-overlapping doubles, with adaptive precision). The
// common case costs what the plain determinant costs; near-degenerate input
// gets the true sign, so collinear, coplanar, cocircular and cospherical
// points answer 0 and nothing else does. The answers hold for any finite
// coordinates whose products neither overflow nor underflow.
#pragma once

#include <cmath>

#include "foundation/types.h"

namespace gmi {

constexpr double kEpsilon = 0x1p-53;  // half an ulp of one: the unit roundoff
constexpr double kOrient2DBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kOrient3DBound = (7.0 + 56.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;
constexpr double kInSphereBound = (16.0 + 224.0 * kEpsilon) * kEpsilon;

int orient2DExact(double ax, double ay, double bx, double by, double cx, double cy);
int orient3DExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d);
int inCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
int inSphereExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e);

inline int signOf(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

}  // namespace gmi

// +1 when a, b, c turn counter-clockwise (c left of the line from a to b),
// -1 when they turn clockwise, 0 when they are collinear.
inline int gmOrient2D(double ax, double ay, double bx, double by, double cx, double cy) {
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    double sum;
    if (left > 0.0) {
        if (right <= 0.0) return gmi::signOf(det);
        sum = left + right;
    } else if (left < 0.0) {
        if (right >= 0.0) return gmi::signOf(det);
        sum = -left - right;
    } else {
        return gmi::signOf(det);
    }
    const double bound = gmi::kOrient2DBound * sum;
    if (det > bound || -det > bound) return gmi::signOf(det);
    return gmi::orient2DExact(ax, ay, bx, by, cx, cy);
}

// +1 when d lies strictly inside the circle through a, b, c and those turn
// counter-clockwise; the sign is reversed when they turn clockwise. 0 when
// the four points are cocircular (or a, b, c collinear and d on their line).
inline int gmInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
    const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double alift = adx * adx + ady * ady;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double blift = bdx * bdx + bdy * bdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = gmi::kInCircleBound * permanent;
    if (det > bound || -det > bound) return gmi::signOf(det);
    return gmi::inCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

// The sign of det[a - d; b - d; c - d]: +1 when d lies below the plane
// through a, b, c as they turn counter-clockwise seen from above (on the
// side their right-hand normal points away from), -1 above, 0 coplanar.
inline int gmOrient3D(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    const double adx = a.x - d.x, bdx = b.x - d.x, cdx = c.x - d.x;
    const double ady = a.y - d.y, bdy = b.y - d.y, cdy = c.y - d.y;
    const double adz = a.z - d.z, bdz = b.z - d.z, cdz = c.z - d.z;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double det = adz * (bdxcdy - cdxbdy) + bdz * (cdxady - adxcdy) + cdz * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * std::fabs(adz) +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * std::fabs(bdz) +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * std::fabs(cdz);
    const double bound = gmi::kOrient3DBound * permanent;
    if (det > bound || -det > bound) return gmi::signOf(det);
    return gmi::orient3DExact(a, b, c, d);
}

// +1 when e lies strictly inside the sphere through a, b, c, d and
// gmOrient3D(a, b, c, d) is +1; the sign is reversed for the other
// orientation. 0 when the five points are cospherical.
int gmInSphere(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e);
