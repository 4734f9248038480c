// The kernel's plane tests: every signed answer is taken in the projection
// plane of a triangle normal, so that a triangle need not lie in a
// coordinate plane and "left" always means counter-clockwise seen from the
// tip of the normal.
#include <cmath>
#include <string>

#include "foundation/geom3d.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/kernel/kernel_internal.h"

double teTolerance = 0.0001;

void teSetTolerance(double tolerance) { teTolerance = tolerance; }

namespace {

// The two coordinates kept by the projection along the normal's dominant
// axis, in the order that makes the plane right-handed about that axis,
// and -1 when the dominant component is not positive.
struct Projection {
    int u, v;
    double sign;
};

Projection project(const Mpoint3& n) {
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (az >= ax && az >= ay) return {0, 1, n.z > 0.0 ? 1.0 : -1.0};
    if (ay >= ax) return {2, 0, n.y > 0.0 ? 1.0 : -1.0};
    return {1, 2, n.x > 0.0 ? 1.0 : -1.0};
}

double coordinate(const Mpoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

}  // namespace

double teEdgeDistance(const Mpoint3& a, const Mpoint3& b, const Mpoint3& normal, const Mpoint3& p) {
    const Projection pr = project(normal);
    const double eu = coordinate(b, pr.u) - coordinate(a, pr.u), ev = coordinate(b, pr.v) - coordinate(a, pr.v);
    const double length = std::sqrt(eu * eu + ev * ev);
    // A zero-length edge has no side: every point counts as on its line.
    if (!(length > 0.0)) return 0.0;
    const double du = coordinate(p, pr.u) - coordinate(a, pr.u), dv = coordinate(p, pr.v) - coordinate(a, pr.v);
    return pr.sign * (eu * dv - ev * du) / length;
}

double teProjectedDistanceSquared(const Mpoint3& a, const Mpoint3& b, const Mpoint3& normal) {
    const Projection pr = project(normal);
    const double du = coordinate(b, pr.u) - coordinate(a, pr.u), dv = coordinate(b, pr.v) - coordinate(a, pr.v);
    return du * du + dv * dv;
}

bool teiInCircle(const Mpoint3& S, const Mpoint3& R, const Mpoint3& X, const Mpoint3& p, const Mpoint3& normal) {
    const Projection pr = project(normal);
    auto uv = [&](const Mpoint3& q, const Mpoint3& o, double* u, double* w) {
        *u = coordinate(q, pr.u) - coordinate(o, pr.u);
        *w = coordinate(q, pr.v) - coordinate(o, pr.v);
    };
    double rsu, rsv, xsu, xsv, rpu, rpv, xpu, xpv;
    uv(R, S, &rsu, &rsv);
    uv(X, S, &xsu, &xsv);
    uv(R, p, &rpu, &rpv);
    uv(X, p, &xpu, &xpv);
    const double sinS = rsu * xsv - rsv * xsu;
    const double sinP = rpu * xpv - rpv * xpu;
    if (sinS * sinP <= 0.0) return false;
    const double cosS = rsu * xsu + rsv * xsv;
    const double cosP = rpu * xpu + rpv * xpv;
    if (cosS * cosP < 0.0) return cosP < 0.0;
    const double k = cosP * sinS - cosS * sinP;
    return (k < 0.0 && sinS > 0.0) || (k > 0.0 && sinS < 0.0);
}

bool teInCircle(const std::int32_t* triangles, int t, int slot, const Mpoint3& p, const Mpoint3& normal,
                const Mpoint3* points) {
    const std::int32_t* v = triangles + 3 * t;
    return teiInCircle(points[v[slot - 1]], points[v[slot % 3]], points[v[(slot + 1) % 3]], p, normal);
}

double teiDot(const Mpoint3& a, const Mpoint3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool teiTriangleNormal(const std::int32_t* triangles, int t, const Mpoint3* points, Mpoint3* normal) {
    const Mpoint3& A = points[triangles[3 * t]];
    const Mpoint3& B = points[triangles[3 * t + 1]];
    const Mpoint3& C = points[triangles[3 * t + 2]];
    Mpoint3 cross;
    gmComputeCrossProduct(B.x - A.x, B.y - A.y, B.z - A.z, C.x - A.x, C.y - A.y, C.z - A.z, &cross);
    return gmNormalizeVector(cross.x, cross.y, cross.z, normal) == 0;
}

void teiStoreTriangle(int t, const int corners[3], const int entries[3], const bool constrained[3],
                      std::int32_t* triangles, std::int32_t* neighbours, std::int32_t* freeEdges) {
    const int held = (constrained[0] ? 1 : 0) + (constrained[1] ? 1 : 0) + (constrained[2] ? 1 : 0);
    int first = 0;
    if (held == 1)
        first = constrained[0] ? 0 : constrained[1] ? 1 : 2;
    else if (held == 2)
        first = !constrained[0] ? 1 : !constrained[1] ? 2 : 0;
    for (int k = 0; k < 3; ++k) {
        triangles[3 * t + k] = corners[(first + k) % 3];
        neighbours[3 * t + k] = entries[(first + k) % 3];
    }
    freeEdges[t] = 3 - held;
}

namespace {
// The first trouble since the last clearing; the caller's entry point reads it.
std::string teiFirstTrouble;
}  // namespace

void teiTrouble(const char* text) {
    if (teiFirstTrouble.empty() && text) teiFirstTrouble = text;
}

const std::string& teLastTrouble() { return teiFirstTrouble; }

void teClearTroubles() { teiFirstTrouble.clear(); }
