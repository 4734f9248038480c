/*
 * Supplies vector arithmetic and, built on it, planes, barycentric weights, triangle cuts, polygon
 * tests and clipping. Barycentric work has two stages: a prepare call reduces a triangle to an
 * axis and six coefficients, and a compute call then turns each point into weights with those same
 * values. The polygon test and the barycentric code both drop one coordinate axis to work in two
 * dimensions. Tolerances here are fixed numbers, independent of the adjustable plan tolerances.
 */
#include "foundation/geom3d.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "foundation/crossing.h"
#include "foundation/hsv.h"

namespace {

double gmiSnapCosine(double cosine) {
    if (cosine > 0.99999) return 1.0;
    if (cosine < -0.99999) return -1.0;
    return cosine;
}

double gmiComponent(const Mpoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The writable overload lets the clipper change a coordinate chosen by index.
double& gmiComponent(Mpoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The two coordinates kept for an axis: (y, z), (z, x) or (x, y).
void gmiKept(const Mpoint3& p, int axis, double* u, double* v) {
    *u = gmiComponent(p, (axis + 1) % 3);
    *v = gmiComponent(p, (axis + 2) % 3);
}

// Picks the axis where the normal is largest: dropping it leaves the biggest projected triangle
// and keeps the later divisor away from zero. On a tie for largest, z wins over the others and y
// over x.
int gmiBarycentricAxis(const Mpoint3* normal) {
    const double nx = std::fabs(normal->x), ny = std::fabs(normal->y), nz = std::fabs(normal->z);
    if (nx > ny && nx > nz) return 0;
    return ny > nz ? 1 : 2;
}

void gmiBarycentricCoefficients(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, int axis, double k[6]) {
    double au, av, bu, bv, cu, cv;
    gmiKept(a, axis, &au, &av);
    gmiKept(b, axis, &bu, &bv);
    gmiKept(c, axis, &cu, &cv);
    // The divisor is twice the signed area of the projected triangle, so the three corners must
    // not be collinear.
    const double inverse = 1.0 / ((av - cv) * (bu - cu) - (bv - cv) * (au - cu));
    // The first three coefficients give the weight of a as k0 u + k1 v + k2, which is 1 at a and 0
    // at b and c. The last three do the same for b; the weight of c needs none, since the weights
    // sum to 1.
    k[0] = (cv - bv) * inverse;
    k[1] = (bu - cu) * inverse;
    k[2] = (bv * cu - cv * bu) * inverse;
    k[3] = (av - cv) * inverse;
    k[4] = (cu - au) * inverse;
    k[5] = (au * cv - av * cu) * inverse;
}

// Low code: a bit per axis at or below the margin; out code: below minus it.
int gmiLowCode(const Mpoint3& p) {
    return (p.x <= 0.0001 ? 1 : 0) | (p.y <= 0.0001 ? 2 : 0) | (p.z <= 0.0001 ? 4 : 0);
}

int gmiOutCode(const Mpoint3& p) {
    return (p.x < -0.0001 ? 1 : 0) | (p.y < -0.0001 ? 2 : 0) | (p.z < -0.0001 ? 4 : 0);
}

}  // namespace

// The order is second minus first: the result is the vector from a to b. Callers below rely on
// this direction.
Mpoint3 gmVecSubtract(Mpoint3 a, Mpoint3 b) { return {b.x - a.x, b.y - a.y, b.z - a.z}; }

Mpoint3 gmVecAdd(Mpoint3 a, Mpoint3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

double gmVecLength(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

double gmVecDot(Mpoint3 a, Mpoint3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Mpoint3 gmVecDirection(Mpoint3 a, Mpoint3 b) {
    Mpoint3 d = gmVecSubtract(a, b);
    gmVecNormalize(&d);
    return d;
}

void gmVecNormalize(Mpoint3* v) {
    // The floor avoids dividing by zero, so a zero vector stays zero instead of turning into NaN.
    const double length = std::fmax(gmVecLength(v->x, v->y, v->z), 1e-20);
    v->x /= length;
    v->y /= length;
    v->z /= length;
}

double gmVecAngle(Mpoint3 a, Mpoint3 b) {
    // With the floor, a zero vector gives cosine 0 and thus an angle of pi/2.
    const double la = std::fmax(gmVecLength(a.x, a.y, a.z), 1e-20);
    const double lb = std::fmax(gmVecLength(b.x, b.y, b.z), 1e-20);
    return std::acos(gmiSnapCosine(gmVecDot(a, b) / (la * lb)));
}

// Right-handed: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Swapping two corners flips the normal, and
// exactly collinear corners can give a zero vector.
Mpoint3 gmVecTriangleNormal(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3) {
    const Mpoint3 u = gmVecSubtract(p1, p2), v = gmVecSubtract(p1, p3);
    Mpoint3 n;
    gmComputeCrossProduct(u.x, u.y, u.z, v.x, v.y, v.z, &n);
    gmVecNormalize(&n);
    return n;
}

double gmComputeDotProduct(double ax, double ay, double az, double bx, double by, double bz) {
    return ax * bx + ay * by + az * bz;
}

int gmComputeCrossProduct(double ax, double ay, double az, double bx, double by, double bz, Mpoint3* result) {
    *result = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    return 0;
}

int gmComputeCrossProductInt(const int a[3], const int b[3], int result[3]) {
    // Unsigned arithmetic wraps where signed overflow would be undefined; the result is right
    // whenever the true value fits an int.
    auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    // `result` must not be the array `a` or `b`, because the next two lines still read their first
    // elements.
    result[0] = static_cast<int>(u(a[1]) * u(b[2]) - u(a[2]) * u(b[1]));
    result[1] = static_cast<int>(u(a[2]) * u(b[0]) - u(a[0]) * u(b[2]));
    result[2] = static_cast<int>(u(a[0]) * u(b[1]) - u(a[1]) * u(b[0]));
    return 0;
}

double gmComputeDistance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    return gmVecLength(x2 - x1, y2 - y1, z2 - z1);
}

int gmNormalizeVector(double x, double y, double z, Mpoint3* result) {
    double length;
    return gmNormalizeVectorLength(x, y, z, result, &length);
}

int gmNormalizeVectorLength(double x, double y, double z, Mpoint3* result, double* length) {
    *length = gmVecLength(x, y, z);
    // Too short to have a direction: the result is zero and the return value 1, but *length still
    // holds the measured length.
    if (*length < 1e-9) {
        *result = {0.0, 0.0, 0.0};
        return 1;
    }
    *result = {x / *length, y / *length, z / *length};
    return 0;
}

// `direction` is used as given, so t is a distance only when it has length one.
int gmComputePointOnLine(double t, Mpoint3 base, Mpoint3 direction, Mpoint3* result) {
    *result = {base.x + t * direction.x, base.y + t * direction.y, base.z + t * direction.z};
    return 0;
}

int gmSetPoint(Mpoint3* result, double x, double y, double z) {
    *result = {x, y, z};
    return 0;
}

bool gmPointsEqualAbs3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::fabs(x1 - x2) < 0.0001 && std::fabs(y1 - y2) < 0.0001 && std::fabs(z1 - z2) < 0.0001;
}

// The point is clamped to the segment but the returned parameter is not: for a (0,0), b (4,0) and
// p (6,0) the point is b and the return value 1.5. A caller can thus tell an end from an interior
// hit.
double gmClosestPointOnSegment2D(Mpoint2 a, Mpoint2 b, Mpoint2 p, Mpoint2* result) {
    if (a.x == b.x && a.y == b.y) {
        *result = a;
        return 0.0;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    if (t < 0.0)
        *result = a;
    else if (t > 1.0)
        *result = b;
    else
        *result = {a.x + t * dx, a.y + t * dy};
    return t;
}

void gmClosestPointOnSegment3D(Mpoint3 a, Mpoint3 b, Mpoint3 p, Mpoint3* result) {
    const Mpoint3 d = gmVecSubtract(a, b);
    const double lengthSquared = gmVecDot(d, d);
    if (lengthSquared == 0.0) {
        *result = a;
        return;
    }
    // Both differences start at a, so t is 0 there and 1 at b; outside that range the nearer end
    // is taken.
    const double t = gmVecDot(gmVecSubtract(a, p), d) / lengthSquared;
    if (t < 0.0)
        *result = a;
    else if (t > 1.0)
        *result = b;
    else
        *result = {a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
}

// The sum p x (a - b) + a x b equals (a - p) x (b - p), so the normal follows the order p, a, b
// and its length is twice the triangle's area.
void gmComputePlaneFromPoints(const Mpoint3* p, const Mpoint3* a, const Mpoint3* b, double plane[4]) {
    Mpoint3 pxab, axb;
    gmComputeCrossProduct(p->x, p->y, p->z, a->x - b->x, a->y - b->y, a->z - b->z, &pxab);
    gmComputeCrossProduct(a->x, a->y, a->z, b->x, b->y, b->z, &axb);
    plane[0] = pxab.x + axb.x;
    plane[1] = pxab.y + axb.y;
    plane[2] = pxab.z + axb.z;
    // p is perpendicular to its own cross product, so only the a x b part contributes to the
    // offset.
    plane[3] = -gmVecDot(*p, axb);
}

void gmComputeUnitPlaneFromPoints(const Mpoint3* p, const Mpoint3* a, const Mpoint3* b, double plane[4]) {
    gmComputePlaneFromPoints(p, a, b, plane);
    const double length = gmVecLength(plane[0], plane[1], plane[2]);
    // Scaling the offset too makes the plane equation yield signed distances. The points must not
    // be collinear, or the length is zero.
    for (int i = 0; i < 4; ++i) plane[i] /= length;
}

int gmPrepareBarycentric(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const Mpoint3* normal,
                         Mpoint3* minimum, double c[6], int* axis) {
    *axis = gmiBarycentricAxis(normal);
    *minimum = {std::fmin(p1->x, std::fmin(p2->x, p3->x)), std::fmin(p1->y, std::fmin(p2->y, p3->y)),
                std::fmin(p1->z, std::fmin(p2->z, p3->z))};
    // Shifting the triangle to its minimum corner keeps the products small, which saves digits
    // when coordinates are large. The same minimum must be given to gmComputeBarycentric, or the
    // weights belong to another place.
    const Mpoint3 a = {p1->x - minimum->x, p1->y - minimum->y, p1->z - minimum->z};
    const Mpoint3 b = {p2->x - minimum->x, p2->y - minimum->y, p2->z - minimum->z};
    const Mpoint3 d = {p3->x - minimum->x, p3->y - minimum->y, p3->z - minimum->z};
    gmiBarycentricCoefficients(a, b, d, *axis, c);
    return 0;
}

int gmPrepareBarycentricAbsolute(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const Mpoint3* normal,
                                 double c[6], int* axis) {
    *axis = gmiBarycentricAxis(normal);
    // No shift here, so these coefficients apply to raw coordinates; with gmComputeBarycentric
    // they need a minimum of zero.
    gmiBarycentricCoefficients(*p1, *p2, *p3, *axis, c);
    return 0;
}

int gmComputeBarycentric(const Mpoint3* point, const Mpoint3* minimum, const double c[6], int axis, double w[3]) {
    const Mpoint3 d = {point->x - minimum->x, point->y - minimum->y, point->z - minimum->z};
    double u, v;
    gmiKept(d, axis, &u, &v);
    w[0] = c[0] * u + c[1] * v + c[2];
    w[1] = c[3] * u + c[4] * v + c[5];
    // Taken as the remainder, so the weights sum to one. For (0,0,0), (4,0,0), (0,4,0) and the
    // point (1,1,0) they are 0.5, 0.25 and 0.25; a negative weight means the point is beyond the
    // opposite edge.
    w[2] = 1.0 - w[0] - w[1];
    return 0;
}

int gmEvaluateBarycentric(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const double w[3],
                          Mpoint3* result) {
    *result = {w[0] * p1->x + w[1] * p2->x + w[2] * p3->x, w[0] * p1->y + w[1] * p2->y + w[2] * p3->y,
               w[0] * p1->z + w[1] * p2->z + w[2] * p3->z};
    return 0;
}

bool gmBoxesIntersect3D(double aMinX, double aMinY, double aMinZ, double aMaxX, double aMaxY, double aMaxZ,
                        double bMinX, double bMinY, double bMinZ, double bMaxX, double bMaxY, double bMaxZ) {
    // Strict comparisons: boxes that only share a face do not intersect, nor do two flat boxes in
    // the same plane.
    return aMinX < bMaxX && bMinX < aMaxX && aMinY < bMaxY && bMinY < aMaxY && aMinZ < bMaxZ && bMinZ < aMaxZ;
}

int gmConvertHsvToRgb(double hue, double saturation, double value, double rgb[3]) {
    gmHsvToRgb(hue, saturation, value, rgb);
    return 0;
}

bool gmConvertRgbToHsv(double red, double green, double blue, double* hue, double* saturation, double* value) {
    const double r = gmClampUnit(red);
    const double g = gmClampUnit(green);
    const double b = gmClampUnit(blue);
    int maxChannel = 0;
    double maximum = r;
    // Strict, so on a tie the earlier channel remains the maximum.
    if (g > maximum) {
        maximum = g;
        maxChannel = 1;
    }
    if (b > maximum) {
        maximum = b;
        maxChannel = 2;
    }
    // Clamped, none is a NaN.
    const double minimum = r <= g ? (r <= b ? r : b) : (g <= b ? g : b);
    *value = maximum;
    *saturation = maximum != 0.0 ? (maximum - minimum) / maximum : 0.0;
    // A grey has no hue, marked by -1; leaving here also avoids dividing by a zero delta.
    if (*saturation == 0.0) {
        *hue = -1.0;
    } else {
        const double delta = maximum - minimum;
        // Each channel owns a 120 degree sector centred on it. For (1, 0, 0.5) red leads and h is
        // -0.5, or -30 degrees, which wraps to 330.
        double h = maxChannel == 0 ? (g - b) / delta : maxChannel == 1 ? 2.0 + (b - r) / delta : 4.0 + (r - g) / delta;
        h *= 60.0;
        if (h < 0.0) h += 360.0;
        *hue = h;
    }
    // The return value is not a success flag: true marks a colour that is dark or weakly
    // saturated.
    return *value < 0.5 || *saturation < 0.33;
}

int gmIntersectTriangleWithPlane(const double cut[4], const Mpoint3 p[3], const double triangle[4], Mpoint3 out[3]) {
    bool same = true, opposite = true;
    for (int i = 0; i < 4; ++i) {
        // Coefficients are compared directly, so both planes must be scaled alike, for instance to
        // unit normals. Coinciding planes return 2, or 3 when they face opposite ways.
        if (std::fabs(triangle[i] - cut[i]) >= 0.0001) same = false;
        if (std::fabs(triangle[i] + cut[i]) >= 0.0001) opposite = false;
    }
    if (same) return 2;
    if (opposite) return 3;
    const double tol = 0.0001;
    double s[3];
    for (int i = 0; i < 3; ++i) s[i] = cut[0] * p[i].x + cut[1] * p[i].y + cut[2] * p[i].z + cut[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double si = std::fabs(s[i]), sj = std::fabs(s[j]);
        if (s[i] * s[j] < 0.0 && si > tol && sj > tol) {
            // The fraction of the way from p[i] to the plane: values 1 and -3 give 0.25.
            const double f = si / (si + sj);
            out[count++] = {p[i].x + f * (p[j].x - p[i].x), p[i].y + f * (p[j].y - p[i].y),
                            p[i].z + f * (p[j].z - p[i].z)};
        } else if (si < tol && sj < tol) {
            // The whole edge lies in the plane and replaces anything found so far. The next edge
            // may then add its start point as out[2], so the array needs three slots although only
            // the first two are the answer.
            out[0] = p[i];
            out[1] = p[j];
            count = 2;
        } else if (si < tol) {
            // A corner on the plane is recorded only by the edge starting at it, so it is not
            // counted twice.
            out[count++] = p[i];
        }
    }
    // A single touching corner is no cut.
    if (count < 2) return 0;
    const Mpoint3 d = gmVecSubtract(out[0], out[1]);
    Mpoint3 across;
    gmComputeCrossProduct(d.x, d.y, d.z, triangle[0], triangle[1], triangle[2], &across);
    // Orders the ends so that their direction crossed with the triangle's normal points along the
    // cut's normal. Cuts of similarly facing triangles therefore run in a consistent direction.
    if (across.x * cut[0] + across.y * cut[1] + across.z * cut[2] < 0.0) std::swap(out[0], out[1]);
    return 1;
}

int gmClassifyPointInPolygon3D(Mpoint3 p, int n, const Mpoint3* points, const int* indices, const double normal[3]) {
    const double a[3] = {std::fabs(normal[0]), std::fabs(normal[1]), std::fabs(normal[2])};
    int test;
    // The axis with the smallest normal component becomes the test axis and the next smallest the
    // ray axis, so the largest is dropped. For (0.1, 0.2, 0.97) x is the test axis, y the ray
    // axis, and z goes.
    if (a[0] <= a[1] && a[0] <= a[2])
        test = 0;
    else if (a[1] <= a[0] && a[1] <= a[2])
        test = 1;
    else
        test = 2;
    const int other1 = test == 0 ? 1 : 0, other2 = test == 2 ? 1 : 2;
    const int ray = a[other2] < a[other1] ? other2 : other1;
    // The test axis plays y, the ray axis x.
    const auto x = [&](int i) { return gmiComponent(points[indices[i]], ray); };
    const auto y = [&](int i) { return gmiComponent(points[indices[i]], test); };
    const double px = gmiComponent(p, ray), py = gmiComponent(p, test);
    const auto abscissa = [&](int i, int j) { return (py - y(i)) * (x(j) - x(i)) / (y(j) - y(i)) + x(i); };
    switch (crossing::classify<double>(n, x, y, px, py, 0.0001, abscissa)) {
    case crossing::Result::inside: return 1;
    case crossing::Result::boundary: return 0;
    case crossing::Result::outside: return -1;
    default:
        std::printf("error here in CLPT");
        return -1;
    }
}

int gmClipSegmentToOctant(Mpoint3 segment[2]) {
    const Mpoint3 saved[2] = {segment[0], segment[1]};
    // Both ends at or below the margin on one axis reject the segment, so one lying in a boundary
    // plane also returns -1.
    if (gmiLowCode(segment[0]) & gmiLowCode(segment[1])) return -1;
    if (!(gmiOutCode(segment[0]) | gmiOutCode(segment[1]))) return 0;
    int result = 0;
    // Clipping edits the segment in place, so a late rejection has to put both ends back.
    auto restore = [&]() {
        segment[0] = saved[0];
        segment[1] = saved[1];
        return -1;
    };
    // Moves end `e` along the segment onto the plane of each axis it lies
    // beyond; 1 when done with the segment inside, -1 when it turned out to
    // be outside, 0 to go on.
    auto moveEnd = [&](int e) {
        Mpoint3& end = segment[e];
        const Mpoint3& other = segment[1 - e];
        for (int axis = 0; axis < 3; ++axis) {
            // The code is worked out afresh for each axis, because the previous move shifted all
            // three coordinates.
            if (!(gmiOutCode(end) & (1 << axis))) continue;
            const Mpoint3 d = gmVecSubtract(end, other);
            // The low-code test has already shown that the other end is above the margin on this
            // axis, so the divisor is not zero. An end at -2 with the other at 6 gives 2/8 = 0.25.
            const double f = std::fabs(gmiComponent(end, axis) / gmiComponent(d, axis));
            for (int k = 0; k < 3; ++k) gmiComponent(end, k) += f * gmiComponent(d, k);
            // Set exactly, so rounding cannot leave the end beyond the plane.
            gmiComponent(end, axis) = 0.0;
            if (gmiLowCode(segment[0]) & gmiLowCode(segment[1])) return -1;
            if (!(gmiOutCode(segment[0]) | gmiOutCode(segment[1]))) return 1;
        }
        return 0;
    };
    if (gmiOutCode(segment[0])) {
        result = 1;
        const int moved = moveEnd(0);
        if (moved < 0) return restore();
        if (moved > 0) return result;
    }
    if (gmiOutCode(segment[1])) {
        // The result is a bit set: 1 for a moved first end, 2 for the second, 3 for both. This end
        // is clipped against the first end's new position.
        result += 2;
        const int moved = moveEnd(1);
        if (moved < 0) return restore();
        if (moved > 0) return result;
    }
    if (gmiOutCode(segment[0]) | gmiOutCode(segment[1])) return restore();
    return result;
}
