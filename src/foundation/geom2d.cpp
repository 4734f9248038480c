/*
 * Answers plan questions by putting points into line equations and comparing the results with the
 * tolerances. Polygon tests share one crossing classifier, which gets the coordinates and an
 * edge-intersection function as callbacks. The screen versions take integers and widen them before
 * multiplying, while orientation is settled by the sign of the area and an in-place reversal.
 */
#include "foundation/geom2d.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "foundation/crossing.h"
#include "foundation/numeric.h"

double gmTolerance = 1e-9;
double gmZTolerance = 1e-10;

// The unit normal form of the line through A and B: s(Q) = a Qx + b Qy + c,
// with c taken at the given anchor. Degenerate when A and B lie within the
// tolerance of each other.
gmiLine gmiLineThrough(double ax, double ay, double bx, double by, double anchorX, double anchorY) {
    const double dx = bx - ax, dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= gmTolerance) return {true, 0.0, 0.0, 0.0};
    // (a, b) is AB turned a quarter left and scaled to length one, so s is positive to the left of
    // A to B. For A (0,0) and B (2,0) it is (0, 1), and s(Q) is simply Qy.
    const double a = -dy / length, b = dx / length;
    return {false, a, b, -(a * anchorX + b * anchorY)};
}

bool gmiPointOnLine(double ax, double ay, double bx, double by, double px, double py) {
    // Tests the unbounded line: with A (0,0) and B (2,0), the point (10,0) is on it. Only the
    // degenerate case falls back to comparing P with A.
    const gmiLine line = gmiLineThrough(ax, ay, bx, by, bx, by);
    if (line.degenerate) return gmPointsEqual2D(ax, ay, px, py);
    return std::fabs(line.a * px + line.b * py + line.c) <= gmTolerance;
}

double gmiDistanceToSegment(double ax, double ay, double bx, double by, double px, double py) {
    const double dx = bx - ax, dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    const Mpoint3 a = {ax, ay, 0.0}, b = {bx, by, 0.0}, p = {px, py, 0.0};
    // The guard is exact zero, not gmTolerance, so a very short segment is still measured as a
    // segment.
    if (length == 0.0) return gnDistance2D(p, a);
    const double na = -dy / length, nb = dx / length;
    const double d = std::fabs(na * px + nb * py - (na * ax + nb * ay));
    // u is the projection of P as a fraction of AB. For A (0,0), B (4,0) and P (6,0) it is 24/16 =
    // 1.5, past B, so the nearer end decides and the result is 2.
    const double u = ((px - ax) * dx + (py - ay) * dy) / (length * length);
    if (u >= 0.0 && u <= 1.0) return d;
    const double toA = gnDistance2D(p, a), toB = gnDistance2D(p, b);
    return toB < toA ? toB : toA;
}

namespace {

// Snapping keeps rounding from pushing the cosine outside the domain of acos, and makes angles
// under about 0.0045 radians exactly 0 (likewise near pi). `lengths` must not be zero: 0/0 passes
// both comparisons and comes back as NaN.
double gmiSnappedAngle(double dot, double lengths) {
    double cosine = dot / lengths;
    if (cosine > 0.99999) cosine = 1.0;
    if (cosine < -0.99999) cosine = -1.0;
    return std::acos(cosine);
}

template <typename P>
void gmiReverse(P* polygon, int n) {
    for (int i = 0; i < n / 2; ++i) std::swap(polygon[i], polygon[n - 1 - i]);
}

}  // namespace

bool gmPointsEqual2D(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= gmTolerance && std::fabs(y1 - y2) <= gmTolerance;
}

bool gmPointOnLine2D(Mpoint3 a, Mpoint3 b, Mpoint3 p) { return gmiPointOnLine(a.x, a.y, b.x, b.y, p.x, p.y); }

double gmDistancePointToSegment2D(Mpoint3 a, Mpoint3 b, Mpoint3 p) {
    return gmiDistanceToSegment(a.x, a.y, b.x, b.y, p.x, p.y);
}

int gmScreenDistancePointToSegment(int x1, int y1, int x2, int y2, int px, int py) {
    // Widened before subtracting, so distant integer coordinates cannot overflow.
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ax = x1, ay = y1, qx = px, qy = py;
    double distance;
    if (length == 0.0) {
        distance = std::hypot(qx - ax, qy - ay);
    } else {
        // Outside 0 to 1, u is negative or above 1, so the later comparison with 0.5 merely picks
        // the end.
        const double u = ((qx - ax) * dx + (qy - ay) * dy) / (length * length);
        if (u >= 0.0 && u <= 1.0)
            distance = std::fabs(-dy / length * qx + dx / length * qy - (-dy / length * ax + dx / length * ay));
        else if (u <= 0.5)
            distance = std::hypot(qx - ax, qy - ay);
        else
            distance = std::hypot(qx - x2, qy - y2);
    }
    // Truncates, so a distance of 2.9 pixels counts as 2.
    return static_cast<int>(distance);
}

double gmDistancePointToSegment3D(Mpoint3 a, Mpoint3 b, Mpoint3 p, Mpoint3* c) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double lengthSquared = dx * dx + dy * dy + dz * dz;
    Mpoint3 closest = a;
    // When A and B coincide, the closest point stays at A and no division takes place.
    if (lengthSquared > 0.0) {
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / lengthSquared;
        if (t >= 1.0)
            closest = b;
        else if (t > 0.0)
            closest = {a.x + t * dx, a.y + t * dy, a.z + t * dz};
    }
    *c = closest;
    return gnDistance3D(p.x, p.y, p.z, closest.x, closest.y, closest.z);
}

int gmIntersectSegments2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double* x, double* y) {
    // The line through P1 and P2 as a1 x + b1 y + c1 = 0, not normalised. Equal signs at P3 and P4
    // put both on one side, which rules out a crossing.
    const double a1 = y2 - y1, b1 = x1 - x2, c1 = x2 * y1 - y2 * x1;
    if ((a1 * x3 + b1 * y3 + c1) * (a1 * x4 + b1 * y4 + c1) > 0.0) return 0;
    const double a2 = y4 - y3, b2 = x3 - x4, c2 = x4 * y3 - y4 * x3;
    const double r1 = a2 * x1 + b2 * y1 + c2, r2 = a2 * x2 + b2 * y2 + c2;
    // Here a value within gmTolerance counts as touching whatever its sign. The values grow with
    // the length of P3P4, so this is not a plain distance.
    if (std::fabs(r1) > gmTolerance && std::fabs(r2) > gmTolerance && r1 * r2 > 0.0) return 0;
    const double den = a1 * b2 - b1 * a2;
    // den is the cross product of the two directions. Parallel segments lying apart have already
    // returned 0, and x and y stay unset on 2. For (0,0)-(4,0) and (2,-1)-(2,1) den is 8, giving
    // the point (2, 0).
    if (std::fabs(den) < gmTolerance) return 2;
    *x = (b1 * c2 - b2 * c1) / den;
    *y = (a2 * c1 - a1 * c2) / den;
    return 1;
}

double gmComputeSignedArea2D(const Mpoint3* polygon, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const Mpoint3& p = polygon[i];
        const Mpoint3& q = polygon[(i + 1) % n];
        // Shoelace term; the sum is positive for counter-clockwise order. The unit square from
        // (0,0) gives 0 + 1 + 1 + 0, hence area 1.
        sum += p.x * q.y - p.y * q.x;
    }
    return sum / 2.0;
}

double gmComputeScreenPolygonArea(const POINT* polygon, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const POINT& p = polygon[i];
        const POINT& q = polygon[(i + 1) % n];
        // A product of two 32-bit coordinates needs 64 bits.
        sum += static_cast<double>(static_cast<std::int64_t>(p.x) * q.y - static_cast<std::int64_t>(p.y) * q.x);
    }
    return sum / 2.0;
}

void gmMakePolygonCounterClockwise(Mpoint3* polygon, int n) {
    // Reversal also moves the first vertex to the end, so indices held by a caller change meaning.
    // A zero area leaves the order alone.
    if (gmComputeSignedArea2D(polygon, n) < 0.0) gmiReverse(polygon, n);
}

void gmMakePolygonClockwise(Mpoint3* polygon, int n) {
    if (gmComputeSignedArea2D(polygon, n) > 0.0) gmiReverse(polygon, n);
}

void gmMakeScreenPolygonCounterClockwise(POINT* polygon, int n) {
    // The sign follows the raw coordinates: where y grows downwards, a positive area looks
    // clockwise to the viewer.
    if (gmComputeScreenPolygonArea(polygon, n) < 0.0) gmiReverse(polygon, n);
}

void gmMakeScreenPolygonClockwise(POINT* polygon, int n) {
    if (gmComputeScreenPolygonArea(polygon, n) > 0.0) gmiReverse(polygon, n);
}

int gmPointInPolygon2D(const Mpoint3* polygon, int n, double px, double py) {
    const auto x = [polygon](int i) { return polygon[i].x; };
    const auto y = [polygon](int i) { return polygon[i].y; };
    // The x at which edge ij meets the horizontal through the point; it has a value only for edges
    // that are not horizontal.
    const auto abscissa = [&](int i, int j) { return (py - y(i)) * (x(j) - x(i)) / (y(j) - y(i)) + x(i); };
    switch (crossing::classify<double>(n, x, y, px, py, gmTolerance, abscissa)) {
    case crossing::Result::inside: return 1;
    case crossing::Result::boundary: return 0;
    default: return -1;
    }
}

int gmPointInScreenPolygon(const POINT* polygon, int n, int px, int py) {
    // Exact integer arithmetic, with truncating division for the abscissa.
    const auto x = [polygon](int i) { return static_cast<std::int64_t>(polygon[i].x); };
    const auto y = [polygon](int i) { return static_cast<std::int64_t>(polygon[i].y); };
    // Multiplying before the division keeps precision: from (0,0) to (5,3) at height 2 this gives
    // 10/3 = 3, while dividing the slope first would give 2.
    const auto abscissa = [&](int i, int j) { return x(i) + ((x(j) - x(i)) * (py - y(i))) / (y(j) - y(i)); };
    switch (crossing::classify<std::int64_t>(n, x, y, px, py, 0, abscissa)) {
    case crossing::Result::inside: return 1;
    case crossing::Result::boundary: return 0;
    default: return -1;
    }
}

double gmCross2D(double ax, double ay, double bx, double by) { return ax * by - bx * ay; }

double gmComputeVectorAngle2D(double ux, double uy, double vx, double vy) {
    const double angle = gmiSnappedAngle(ux * vx + uy * vy, std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy));
    // acos covers only half a turn; a negative cross product means v lies clockwise of u. For u
    // (1,0) and v (0,-1), a quarter turn becomes about 4.712. The test against 0 keeps a snapped
    // angle from becoming a full turn.
    if (angle != 0.0 && gmCross2D(ux, uy, vx, vy) < 0.0) return 6.283185308 - angle;
    return angle;
}

double gmComputeAngle2D(Mpoint3 p1, Mpoint3 p0, Mpoint3 p2) {
    return gmComputeVectorAngle2D(p1.x - p0.x, p1.y - p0.y, p2.x - p0.x, p2.y - p0.y);
}

double gmComputeBisectorDirection2D(Mpoint3 p1, Mpoint3 p0, Mpoint3 p2) {
    const double ux = p1.x - p0.x, uy = p1.y - p0.y;
    // Starts at the direction of P0P1 and adds half the counter-clockwise angle. The sum is not
    // brought back into a range, so it can exceed pi.
    return std::atan2(uy, ux) + gmComputeVectorAngle2D(ux, uy, p2.x - p0.x, p2.y - p0.y) / 2.0;
}

double gmComputeVectorAngle3D(double ux, double uy, double uz, double vx, double vy, double vz) {
    return gmiSnappedAngle(ux * vx + uy * vy + uz * vz,
                           std::sqrt(ux * ux + uy * uy + uz * uz) * std::sqrt(vx * vx + vy * vy + vz * vz));
}

bool gmPointInScreenRect(int x, int y, int top, int left, int bottom, int right) {
    // All four edges belong to the rectangle; note the order top, left, bottom, right.
    return left <= x && x <= right && top <= y && y <= bottom;
}

bool gmEqualScreenPoints(int x1, int y1, int x2, int y2) { return x1 == x2 && y1 == y2; }
