// Triangulation of a planar polygon in 3D by ear clipping, for the caps of
// prisms and extrusions.
#include <cmath>

#include "foundation/geom3d.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/kernel/kernel_internal.h"

namespace {

enum State { kClipped = -2, kReflex = -1, kFlat = 0, kConvex = 1 };

Mpoint3 difference(const Mpoint3& from, const Mpoint3& to) { return {to.x - from.x, to.y - from.y, to.z - from.z}; }

Mpoint3 cross(const Mpoint3& a, const Mpoint3& b) {
    Mpoint3 c;
    gmComputeCrossProduct(a.x, a.y, a.z, b.x, b.y, b.z, &c);
    return c;
}

// True when a point of the polygon other than the three corners (by point
// index) lies in the triangle, in the projection plane of the normal.
template <typename Alive>
bool holdsOtherPoint(const Mpoint3* points, const std::int32_t* polygon, int n, int a, int b, int c,
                     const Mpoint3& normal, Alive alive) {
    Mpoint3 minimum;
    double k[6];
    int axis;
    gmPrepareBarycentric(&points[a], &points[b], &points[c], &normal, &minimum, k, &axis);
    for (int j = 0; j < n; ++j) {
        if (!alive(j)) continue;
        const int q = polygon[j];
        if (q == a || q == b || q == c) continue;
        double w[3];
        gmComputeBarycentric(&points[q], &minimum, k, axis, w);
        if (w[0] > -teTolerance && w[1] > -teTolerance && w[2] > -teTolerance) return true;
    }
    return false;
}

}  // namespace

int teTriangulatePolygon(const Mpoint3* points, int n, std::int32_t* polygon, int* count, std::int32_t* triangles,
                         std::int32_t* freeEdges, const std::int32_t* edgeFlags, std::int32_t* state,
                         Mpoint3* turnNormals) {
    *count = 0;
    // Repeated points are dropped one at a time, and the test starts over.
    for (;;) {
        if (n < 3) return 0;
        if (n == 3) {
            for (int k = 0; k < 3; ++k) triangles[k] = polygon[k];
            freeEdges[0] = 0;
            *count = 1;
            return 0;
        }
        const Mpoint3 closing = difference(points[polygon[n - 1]], points[polygon[0]]);
        if (gmVecLength(closing.x, closing.y, closing.z) < 1e-9) {
            --n;
            continue;
        }
        bool restart = false;
        for (int i = 0; i < n && !restart; ++i) {
            const int prev = (i + n - 1) % n, next = (i + 1) % n;
            Mpoint3 in, out, turn;
            const Mpoint3 din = difference(points[polygon[prev]], points[polygon[i]]);
            const Mpoint3 dout = difference(points[polygon[i]], points[polygon[next]]);
            gmNormalizeVector(din.x, din.y, din.z, &in);
            if (gmNormalizeVector(dout.x, dout.y, dout.z, &out) != 0) {
                for (int j = i; j + 1 < n; ++j) polygon[j] = polygon[j + 1];
                --n;
                restart = true;
                break;
            }
            const Mpoint3 c = cross({-in.x, -in.y, -in.z}, out);
            double sine = 0.0;
            const bool ok = gmNormalizeVectorLength(c.x, c.y, c.z, &turn, &sine) == 0;
            turnNormals[i] = turn;
            state[i] = ok && sine >= 0.05 ? kConvex : kFlat;
        }
        if (!restart) break;
    }

    int flat = 0, reflex = 0, firstTurn = -1;
    for (int i = 0; i < n; ++i) {
        if (state[i] == kFlat)
            ++flat;
        else if (firstTurn < 0)
            firstTurn = i;
    }
    if (firstTurn < 0) return 1;

    Mpoint3 reference = turnNormals[firstTurn];
    bool convex = true;
    double last = 1.0;
    for (int i = 0; i < n; ++i) {
        if (state[i] == kFlat) continue;
        last = teiDot(turnNormals[i], reference);
        if (last <= 0.0) {
            convex = false;
            break;
        }
    }
    if (last < teTolerance) convex = false;
    auto everyEntry = [](int) { return true; };
    if (!convex) {
        // The side of the polygon's interior from a corner whose triangle
        // is empty: its diagonal's midpoint lies inside exactly when the
        // corner is convex.
        int corner = -1;
        for (int i = 0; i < n; ++i) {
            if (state[i] == kFlat) continue;
            corner = i;
            const int a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n];
            if (!holdsOtherPoint(points, polygon, n, a, b, c, turnNormals[i], everyEntry)) break;
        }
        const Mpoint3& pa = points[polygon[(corner + n - 1) % n]];
        const Mpoint3& pc = points[polygon[(corner + 1) % n]];
        const Mpoint3 middle = {(pa.x + pc.x) / 2, (pa.y + pc.y) / 2, (pa.z + pc.z) / 2};
        const Mpoint3& tn = turnNormals[corner];
        const double normal[3] = {tn.x, tn.y, tn.z};
        if (gmClassifyPointInPolygon3D(middle, n, points, polygon, normal) == -1)
            reference = {-tn.x, -tn.y, -tn.z};
        else
            reference = tn;
        for (int i = 0; i < n; ++i)
            if (state[i] != kFlat && teiDot(turnNormals[i], reference) < teTolerance) {
                state[i] = kReflex;
                ++reflex;
            }
    }

    auto alive = [&](int j) { return state[j] != kClipped; };
    auto previousAlive = [&](int i) {
        int j = (i + n - 1) % n;
        while (!alive(j)) j = (j + n - 1) % n;
        return j;
    };
    auto nextAlive = [&](int i) {
        int j = (i + 1) % n;
        while (!alive(j)) j = (j + 1) % n;
        return j;
    };
    auto consecutive = [&](int from, int to) { return to == (from + 1) % n; };
    auto reclassify = [&](int e) {
        if (state[e] == kConvex) return;
        const Mpoint3& p = points[polygon[e]];
        Mpoint3 toPrev, toNext, turn;
        const Mpoint3 dp = difference(p, points[polygon[previousAlive(e)]]);
        const Mpoint3 dn = difference(p, points[polygon[nextAlive(e)]]);
        gmNormalizeVector(dp.x, dp.y, dp.z, &toPrev);
        gmNormalizeVector(dn.x, dn.y, dn.z, &toNext);
        const Mpoint3 c = cross(toPrev, toNext);
        double sine = 0.0;
        const bool ok = gmNormalizeVectorLength(c.x, c.y, c.z, &turn, &sine) == 0;
        int now = kFlat;
        // A corner where the polygon folds back is decided by its turn too.
        if ((ok && sine >= 0.05) || teiDot(toPrev, toNext) > teTolerance)
            now = teiDot(turn, reference) >= teTolerance ? kConvex : kReflex;
        if (state[e] == kReflex) --reflex;
        if (state[e] == kFlat) --flat;
        if (now == kReflex) ++reflex;
        if (now == kFlat) ++flat;
        state[e] = now;
        turnNormals[e] = turn;
    };

    int remaining = n;
    while (remaining > 2) {
        int ear = -1, lastCandidate = -1;
        for (int c = 0; c < n && ear < 0; ++c) {
            if (state[c] != kConvex) continue;
            lastCandidate = c;
            if (reflex > 0 || flat > 0) {
                const int a = polygon[previousAlive(c)], b = polygon[c], d = polygon[nextAlive(c)];
                if (holdsOtherPoint(points, polygon, n, a, b, d, turnNormals[c], alive)) continue;
            }
            ear = c;
        }
        if (ear < 0) ear = lastCandidate;
        // Only flat and reflex corners left: what remains has no area.
        if (ear < 0) break;
        const int prev = previousAlive(ear), next = nextAlive(ear);
        const int corners[3] = {polygon[prev], polygon[ear], polygon[next]};
        const bool constrained[3] = {edgeFlags[prev] != 0 && consecutive(prev, ear),
                                     edgeFlags[ear] != 0 && consecutive(ear, next),
                                     edgeFlags[next] != 0 && consecutive(next, prev)};
        const int entries[3] = {0, 0, 0};
        std::int32_t unusedNeighbours[3];
        teiStoreTriangle(0, corners, entries, constrained, triangles + 3 * *count, unusedNeighbours,
                         freeEdges + *count);
        ++*count;
        state[ear] = kClipped;
        --remaining;
        if (remaining >= 3) {
            reclassify(prev);
            reclassify(next);
        }
    }
    return 0;
}
