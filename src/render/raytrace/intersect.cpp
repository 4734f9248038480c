/*
 * Solves ray hits on planes, spheres and cylinders in closed form, then turns a hit into texture
 * coordinates. The two steps are linked by the ray's context: a detailed triangle or parallelogram
 * hit leaves two parameters there, a cylinder hit leaves its part number, and the matching texture
 * function reads them back. The context holds one such record, so coordinates must be fetched
 * before another hit is taken with it. The sphere leaves no record and works from the hit point.
 * The tests do their sums in locals and write the outputs once the hit is accepted.
 */
#include "render/raytrace/intersect.h"

#include <cmath>

#include "foundation/geom3d.h"
#include "foundation/transform.h"

namespace {

constexpr double kTwoPi = 6.283185308;
constexpr double kPi = 3.141592654;
// Serves twice: as the lower edge of the parallelogram's window, and in the cylinder test as the
// slack on ray distances and on c.
constexpr double kWindowLow = -0.00001;
constexpr double kWindowHigh = 1.00001;
// Stands for an unbounded interval where the ray runs parallel to the cylinder's side or to its
// end planes.
constexpr double kWholeLine = 100000000.0;

double rtiDot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The two coordinates a projection case keeps.
bool rtiKept(int projection, const double* x, double* a, double* c) {
    // Case n drops axis n and keeps the other two in cyclic order, the order rtiHitTriangleCore
    // uses too. The map rows must be built for that same order, or the two parameters come out
    // wrong.
    switch (projection) {
    case 0: *a = x[1]; *c = x[2]; return true;
    case 1: *a = x[2]; *c = x[0]; return true;
    case 2: *a = x[0]; *c = x[1]; return true;
    default: *a = *c = 0.0; return false;
    }
}

bool rtiInWindow(double w) { return w >= kWindowLow && w <= kWindowHigh; }

// Into [0, 1]; a value that is not a number becomes 0.
double rtiClamp01(double x) {
    if (!(x > 0.0)) return 0.0;
    return x > 1.0 ? 1.0 : x;
}

// Rounding can push a quotient such as a / rho just past 1, where acos would give NaN.
double rtiSafeAcos(double x) { return std::acos(x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x)); }

// The angle around, as a fraction of the full turn, of (a, b): the upper
// half (b > 0, or nz <= 0 for the sphere) going first.
double rtiTurn(double a, double b, bool firstHalf) {
    // acos covers half a turn, so firstHalf picks the side. For (0, 1) with firstHalf true phi is
    // a quarter turn and the result 0.25; for (0, -1) with it false the result is 0.75. A point on
    // the axis has no angle and gets 0.
    const double rho = std::sqrt(a * a + b * b);
    if (rho == 0.0) return 0.0;
    const double phi = rtiSafeAcos(a / rho);
    return (firstHalf ? phi : kTwoPi - phi) / kTwoPi;
}

// The fourth component of 1 lets the matrix's translation act. The result is not divided by its
// fourth component, so m has to be affine.
void rtiTransformPoint4(const double* p, const Mtx4x4 m, double out[3]) {
    double h[4] = {p[0], p[1], p[2], 1.0};
    utMtxTransformVector4(h, m);
    out[0] = h[0];
    out[1] = h[1];
    out[2] = h[2];
}

}  // namespace

void rtiTriangleHitDetails(RtRayContext* ray, const RtTriangle* tri, const Mpoint3* normals, const double x[3],
                           double b0, double b1, double normal[3], double point[3]) {
    for (int a = 0; a < 3; ++a) point[a] = x[a];
    // Shadow and reflected rays share this context and overwrite these two values, so the texture
    // lookup in rtiShade has to stay ahead of them.
    ray->hitParams[0] = b0;
    ray->hitParams[1] = b1;
    const Mpoint3& n0 = normals[tri->vnormal[0]];
    const Mpoint3& n1 = normals[tri->vnormal[1]];
    const Mpoint3& n2 = normals[tri->vnormal[2]];
    // The weights add up to 1: 0.2 and 0.3 leave 0.5 for vertex 2. rtiGetTriangleTexCoords
    // rebuilds it the same way, so two stored values are enough.
    const double b2 = 1.0 - b0 - b1;
    Mpoint3 u;
    if (gmNormalizeVector(b0 * n0.x + b1 * n1.x + b2 * n2.x, b0 * n0.y + b1 * n1.y + b2 * n2.y,
                          b0 * n0.z + b1 * n1.z + b2 * n2.z, &u) != 0)
        u = normals[tri->fnormal];
    normal[0] = u.x;
    normal[1] = u.y;
    normal[2] = u.z;
}

int rtiIntersectTriangle(RtRayContext* ray, const RtTriangle* tri, const Mpoint3* vertices, const Mpoint3* normals,
                         const double origin[3], const double direction[3], int wantDetails, double* tStar, int* hit,
                         double normal[3], double point[3]) {
    *hit = 0;
    const Mpoint3& n = normals[tri->fnormal];
    const Mpoint3& p0 = vertices[tri->vertex[0]];
    const double plane[3] = {n.x, n.y, n.z}, corner[3] = {p0.x, p0.y, p0.z};
    // The core fills x before its box and weight checks, so it gets locals, and a refused hit
    // leaves the caller's point alone.
    double t, x[3], b0, b1;
    if (!rtiHitTriangleCore(plane, corner, tri->box, tri->rows, tri->projection, origin, direction, *tStar, &t, x, &b0,
                            &b1))
        return 1;
    *tStar = t;
    *hit = 1;
    if (wantDetails) rtiTriangleHitDetails(ray, tri, normals, x, b0, b1, normal, point);
    return 0;
}

int rtiIntersectParallelogram(RtRayContext* ray, const RtParallelogram* q, const double origin[3],
                              const double direction[3], int wantDetails, double* tStar, int* hit, double normal[3],
                              double point[3]) {
    *hit = 0;
    const double k = rtiDot(q->normal, direction);
    if (k == 0.0) return 1;
    const double w[3] = {q->corner[0] - origin[0], q->corner[1] - origin[1], q->corner[2] - origin[2]};
    // The normal's length cancels out, so it need not be 1. With normal (0, 0, 1), corner height
    // 0, origin height 5 and direction (0, 0, -2), t is -5 / -2 = 2.5.
    const double t = rtiDot(w, q->normal) / k;
    // The lower limit keeps a ray that starts on this surface from hitting it again at its own
    // start.
    if (t > *tStar || t < 0.0001) return 1;
    const double x[3] = {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
    double A, C;
    double s = 0.0, s2 = 0.0;
    if (rtiKept(q->projection, x, &A, &C)) {
        // The map takes the two kept coordinates to the position along the two sides, 0 to 1
        // inside. The window's slack keeps hits on an edge from being lost to rounding.
        s = q->map[0] * A + q->map[1] * C + q->map[2];
        s2 = q->map[3] * A + q->map[4] * C + q->map[5];
        if (!rtiInWindow(s) || !rtiInWindow(s2)) return 1;
    }
    *tStar = t;
    *hit = 1;
    if (wantDetails) {
        for (int a = 0; a < 3; ++a) {
            point[a] = x[a];
            normal[a] = q->normal[a];
        }
        // Stored unclamped, so a hit on the edge can give a texture coordinate as low as -0.00001
        // or as high as 1.00001.
        ray->hitParams[0] = s;
        ray->hitParams[1] = s2;
    }
    return 0;
}

int rtiIntersectSphere(RtRayContext*, const RtSphere* sp, const double origin[3], const double direction[3],
                       int wantDetails, double* tStar, int* hit, double normal[3], double point[3]) {
    *hit = 0;
    const double w[3] = {origin[0] - sp->center[0], origin[1] - sp->center[1], origin[2] - sp->center[2]};
    const double a = rtiDot(direction, direction);
    const double b = rtiDot(direction, w);
    // A quarter of the usual discriminant, as b leaves out the factor 2. For radius 1 at the
    // origin, a start at height 3 and direction (0, 0, -1): a = 1, b = -3, q = 9 - 8 = 1 and t = 3
    // - 1 = 2.
    const double q = b * b - (rtiDot(w, w) - sp->radius * sp->radius) * a;
    if (q < 0.0 || a == 0.0) return 1;
    // This is the nearer root. From inside the sphere it is negative, so such a ray gets no hit.
    const double t = (-b - std::sqrt(q)) / a;
    if (t > *tStar || t < 0.0001) return 1;
    *tStar = t;
    *hit = 1;
    if (wantDetails)
        for (int k = 0; k < 3; ++k) {
            point[k] = origin[k] + t * direction[k];
            normal[k] = (point[k] - sp->center[k]) * sp->inverseRadius;
        }
    return 0;
}

int rtiIntersectCylinder(RtRayContext* ray, const RtCylinder* cy, const double origin[3], const double direction[3],
                         int, double* tStar, int* hit, double normal[3], double point[3]) {
    *hit = 0;
    // Projecting on uAxis and vAxis reduces the side to a circle round (0, 0). A negative c means
    // the ray starts within the endless cylinder.
    const double du = rtiDot(cy->uAxis, direction), dv = rtiDot(cy->vAxis, direction);
    const double pu = rtiDot(cy->uAxis, origin) + cy->uOffset, pv = rtiDot(cy->vAxis, origin) + cy->vOffset;
    const double a = du * du + dv * dv, b = du * pu + dv * pv, c = pu * pu + pv * pv - cy->radius * cy->radius;

    // The side.
    double tc0, tc1;
    if (a == 0.0) {
        // Along the axis the distance from it stays the same, so the ray is inside for its whole
        // length or misses; one running on the surface itself counts as a miss.
        if (c >= kWindowLow) return 1;
        tc0 = -kWholeLine;
        tc1 = kWholeLine;
    } else {
        const double q = b * b - a * c;
        if (q < 0.0) return 1;
        const double r = std::sqrt(q);
        double t1, t2;
        // The root of the larger magnitude first, the other from their
        // product c / a, so that neither loses its digits to cancellation.
        if (b >= 0.0) {
            t1 = (-b - r) / a;
            // t1 is 0 when b and r both are, a double root at 0 that the quotient could not give.
            t2 = t1 != 0.0 ? c / (a * t1) : t1;
        } else {
            t2 = (r - b) / a;
            t1 = t2 != 0.0 ? c / (a * t2) : t2;
        }
        if (t1 <= kWindowLow && t2 <= kWindowLow) return 1;
        tc0 = std::fmin(t1, t2);
        tc1 = std::fmax(t1, t2);
    }

    // The end planes, each distance with its part (1 or 3).
    const double k = rtiDot(cy->axis, direction);
    const double h0 = rtiDot(cy->axis, origin) + cy->planeOffset0, h1 = rtiDot(cy->axis, origin) + cy->planeOffset1;
    double s0, s1;
    int part0 = 1, part1 = 3;
    if (k == 0.0) {
        // The two offsets may come in either order, so both orders are tried for a start between
        // the planes.
        if (!((h0 <= 0.0 && 0.0 <= h1) || (h1 <= 0.0 && 0.0 <= h0))) return 1;
        s0 = -kWholeLine;
        s1 = kWholeLine;
    } else {
        const double sa = -h0 / k, sb = -h1 / k;
        if (sa <= kWindowLow && sb <= kWindowLow) return 1;
        if (sa <= sb) {
            s0 = sa;
            s1 = sb;
        } else {
            s0 = sb;
            s1 = sa;
            // The part travels with its plane. rtiGetCylinderTexCoords measures part 1 from base
            // and part 3 from top, so planeOffset0 has to belong to the base.
            part0 = 3;
            part1 = 1;
        }
    }
    // The ray is in the solid where the side's interval and the end planes' interval overlap;
    // merely touching intervals are a miss. Which interval supplies the start and the end of the
    // overlap decides the part below.
    if (s0 >= tc1 || s1 <= tc0) return 1;

    double t;
    int part;
    bool leaving;
    // The ray goes in and out through the ends, which an open cylinder does not have.
    if (s0 >= tc0 && s1 <= tc1) {
        if (!cy->capped) return 1;
        if (s0 > kWindowLow) {
            t = s0, part = part0, leaving = false;
        } else {
            t = s1, part = part1, leaving = true;
        }
    } else if (s0 <= tc0 && s1 >= tc1) {
        if (tc0 > kWindowLow) {
            t = tc0, part = 2, leaving = false;
        } else {
            t = tc1, part = 2, leaving = true;
        }
    } else if (s0 > tc0 && s1 >= tc1) {
        // In through an end, out through the side. With s0 = 2, tc0 = 1, tc1 = 4 and s1 = 6, a
        // capped cylinder is hit at 2 on its end, an open one at 4 on the inside of its wall.
        if (cy->capped && s0 > kWindowLow) {
            t = s0, part = part0, leaving = false;
        } else {
            t = tc1, part = 2, leaving = true;
        }
    } else {
        if (tc0 > kWindowLow) {
            t = tc0, part = 2, leaving = false;
        } else {
            if (!cy->capped) return 1;
            t = s1, part = part1, leaving = true;
        }
    }
    if (t > *tStar || t < 0.001) return 1;

    *tStar = t;
    *hit = 1;
    for (int i = 0; i < 3; ++i) point[i] = origin[i] + t * direction[i];
    ray->lastPart = static_cast<std::int16_t>(part);
    if (part != 2) {
        // Turns the axis against the ray. The normal keeps the axis's length, so the axis must be
        // a unit vector for a unit normal.
        const double sign = k >= 0.0 ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i) normal[i] = sign * cy->axis[i];
    } else {
        const double d[3] = {point[0] - cy->base[0], point[1] - cy->base[1], point[2] - cy->base[2]};
        // Taking away the part of d along the axis leaves the radial direction; dividing by the
        // axis's squared length makes that hold for an axis of any length.
        const double along = rtiDot(d, cy->axis) / rtiDot(cy->axis, cy->axis);
        Mpoint3 n;
        gmNormalizeVector(d[0] - along * cy->axis[0], d[1] - along * cy->axis[1], d[2] - along * cy->axis[2], &n);
        const double sign = leaving ? -1.0 : 1.0;
        normal[0] = sign * n.x;
        normal[1] = sign * n.y;
        normal[2] = sign * n.z;
    }
    return 0;
}

int rtiGetTriangleTexCoords(const RtRayContext* ray, const RtTriangle* tri, const double*, double* u, double* v) {
    const double b0 = ray->hitParams[0], b1 = ray->hitParams[1], b2 = 1.0 - b0 - b1;
    *u = b0 * tri->tex[0] + b1 * tri->tex[2] + b2 * tri->tex[4];
    *v = b0 * tri->tex[1] + b1 * tri->tex[3] + b2 * tri->tex[5];
    return 0;
}

int rtiGetParallelogramTexCoords(const RtRayContext* ray, const RtParallelogram*, const double*, double* u, double* v) {
    *u = ray->hitParams[0];
    *v = ray->hitParams[1];
    return 0;
}

int rtiGetSphereTexCoords(const RtSphere* sp, const Mtx4x4 inverse, const double point[3], double* u, double* v) {
    double p[3], c[3];
    rtiTransformPoint4(point, inverse, p);
    rtiTransformPoint4(sp->center, inverse, c);
    const double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const double L = std::sqrt(rtiDot(d, d));
    if (L == 0.0) return 1;
    const double nx = d[0] / L, ny = d[1] / L, nz = d[2] / L;
    *u = rtiClamp01(rtiTurn(nx, nz, nz <= 0.0));
    // v runs from the pole at -y to the one at +y: ny = -1 gives 0, ny = 0 gives 0.5, ny = 1 gives
    // 1.
    const double rho = std::sqrt(nx * nx + nz * nz);
    const double sigma = std::sqrt(ny * ny + rho * rho);
    *v = rtiClamp01(sigma == 0.0 ? 0.5 : rtiSafeAcos(-ny / sigma) / kPi);
    return 0;
}

int rtiGetCylinderTexCoords(const RtRayContext* ray, const RtCylinder* cy, const Mtx4x4 inverse,
                            const double point[3], double* u, double* v) {
    double p[3], base[3], top[3];
    rtiTransformPoint4(point, inverse, p);
    rtiTransformPoint4(cy->base, inverse, base);
    rtiTransformPoint4(cy->top, inverse, top);
    const double bt[3] = {base[0] - top[0], base[1] - top[1], base[2] - top[2]};
    const double L = std::sqrt(rtiDot(bt, bt));
    double R = 0.0, w1 = 0.0, w2 = 1.0;
    if (cy->capped) {
        R = std::fabs(cy->radius);
        // v follows the outline from the base's centre over the side to the top's centre, a length
        // of R + L + R. With R = 1 and L = 2, the side takes 0.25 to 0.75. An open cylinder gives
        // the side the full 0 to 1.
        const double T = std::fabs(2.0 * R + L);
        if (T == 0.0) return 1;
        w1 = R / T;
        w2 = w1 + L / T;
    }
    double d[3];
    double vv;
    switch (ray->lastPart) {
    case 1: {
        if (!cy->capped) return 1;
        for (int i = 0; i < 3; ++i) d[i] = p[i] - base[i];
        vv = R == 0.0 ? 0.0 : std::sqrt(rtiDot(d, d)) / R * w1;
        break;
    }
    case 2: {
        for (int i = 0; i < 3; ++i) d[i] = p[i] - base[i];
        // A side point is one radius from the axis, so by Pythagoras this is its squared height
        // above the base. With R = 1, L = 2 and a squared distance of 2 the height is 1 and v =
        // 0.5. Rounding near the base can make it negative, hence the floor at 0.
        const double across = rtiDot(d, d) - cy->radius * cy->radius;
        vv = L == 0.0 ? w1 : w1 + (w2 - w1) * std::sqrt(across > 0.0 ? across : 0.0) / L;
        break;
    }
    case 3: {
        if (!cy->capped) return 1;
        for (int i = 0; i < 3; ++i) d[i] = p[i] - top[i];
        // Runs inward from w2 at the rim to 1 at the centre: halfway in, with w2 = 0.75, v is
        // 0.875.
        vv = R == 0.0 ? w2 : w2 + (1.0 - w2) * (1.0 - std::sqrt(rtiDot(d, d)) / R);
        break;
    }
    default:
        return 1;
    }
    const double a = rtiDot(cy->uAxis, d), b = rtiDot(cy->vAxis, d);
    *u = rtiClamp01(rtiTurn(a, b, b > 0.0));
    *v = rtiClamp01(vv);
    return 0;
}
