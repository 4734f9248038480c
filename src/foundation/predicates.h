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
#include <cstdint>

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
// cofactors, when given, gets the signs gmInSphereOrCofactors describes.
int inSphereExact(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e,
                  int* cofactors = nullptr);

inline int signOf(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// Whole numbers below 2^kWholeBits in magnitude: a 3 x 3 determinant of
// them stays below 2^61, exact in 64-bit integers, and the in-sphere sum of
// lifts times such determinants below 2^102, exact in 128 bits. Offsets
// that are such numbers once scaled by one power of two (which changes no
// sign: lattices of power-of-two spacing) get their exact signs here.
constexpr int kWholeBits = 19;

__extension__ typedef __int128 WholeWide;

inline std::int64_t wholeDeterminant3(const std::int64_t* a, const std::int64_t* b, const std::int64_t* c) {
    return a[2] * (b[0] * c[1] - c[0] * b[1]) + b[2] * (c[0] * a[1] - a[0] * c[1]) + c[2] * (a[0] * b[1] - b[0] * a[1]);
}

template <class T>
inline int signOfWhole(T v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The orientation of a - d, b - d, c - d given whole (x, y, z each, in w).
inline int orient3DWhole(const std::int64_t w[9]) { return signOfWhole(wholeDeterminant3(w, w + 3, w + 6)); }

// The in-sphere sign of a - e, b - e, c - e, d - e given whole (in w), with
// the cofactors gmInSphereOrCofactors gives when cofactors is not null.
inline int inSphereWhole(const std::int64_t w[12], int* cofactors) {
    const std::int64_t *a = w, *b = w + 3, *c = w + 6, *d = w + 9;
    const std::int64_t abc = wholeDeterminant3(a, b, c), bcd = wholeDeterminant3(b, c, d);
    const std::int64_t cda = wholeDeterminant3(c, d, a), dab = wholeDeterminant3(d, a, b);
    if (cofactors) {
        cofactors[0] = -signOfWhole(bcd);
        cofactors[1] = signOfWhole(cda);
        cofactors[2] = -signOfWhole(dab);
        cofactors[3] = signOfWhole(abc);
    }
    auto lift = [](const std::int64_t* p) { return WholeWide{p[0] * p[0] + p[1] * p[1] + p[2] * p[2]}; };
    return signOfWhole((lift(d) * abc - lift(c) * dab) + (lift(b) * cda - lift(a) * bcd));
}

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

// The same sign; when it is 0 (the five points cospherical) also, in
// cofactors[i], the sign gmOrient3D gives the four corners with e in place
// of corner i. Those are the determinant's cofactors along its lifted
// column, which the exact evaluation has made already: a tie on the sphere
// broken by a symbolic perturbation of the lifts needs them, and gets them
// without evaluating four orientations again. When the sign is not 0
// cofactors may or may not have been written.
int gmInSphereOrCofactors(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d, const Mpoint3& e,
                          int cofactors[4]);
