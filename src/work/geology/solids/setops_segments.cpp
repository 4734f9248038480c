// The first phase of a set operation: every segment where a triangle of A
// meets a triangle of B, the overlaps of coplanar triangles included.
//
// The pairs are visited in the plain loop's order (A's triangles in index
// order, for each B's in index order), but B's triangles come from a grid
// of boxes, so that only pairs whose boxes come near each other are tried.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "foundation/messages.h"

namespace {

struct Box {
    double lo[3], hi[3];
};

// Reads sgState.points at the moment of the call, so the operand's vertices must already be
// stored; the box holds copies and survives a later move of that array.
Box triangleBox(const SgiOperand& o, int t) {
    const std::int32_t* v = o.triangles + 3L * t;
    Box b;
    const Mpoint3* p = sgState.points;
    b.lo[0] = std::min({p[v[0]].x, p[v[1]].x, p[v[2]].x});
    b.lo[1] = std::min({p[v[0]].y, p[v[1]].y, p[v[2]].y});
    b.lo[2] = std::min({p[v[0]].z, p[v[1]].z, p[v[2]].z});
    b.hi[0] = std::max({p[v[0]].x, p[v[1]].x, p[v[2]].x});
    b.hi[1] = std::max({p[v[0]].y, p[v[1]].y, p[v[2]].y});
    b.hi[2] = std::max({p[v[0]].z, p[v[1]].z, p[v[2]].z});
    return b;
}

double diagonal(const Box& b) {
    return std::sqrt((b.hi[0] - b.lo[0]) * (b.hi[0] - b.lo[0]) + (b.hi[1] - b.lo[1]) * (b.hi[1] - b.lo[1]) +
                     (b.hi[2] - b.lo[2]) * (b.hi[2] - b.lo[2]));
}

// sgiTriangleOverlapsBox: the triangle's box against B's box.
bool overlapsB(const Box& b) {
    // Boxes that touch or lie within the tolerance count as overlapping. When B has no vertices,
    // bMin is 1e300 and bMax is -1e300, so every triangle of A is turned away here.
    const double t = sgState.engineTolerance;
    for (int k = 0; k < 3; ++k)
        if (sgState.bMin[k] - b.hi[k] > t || b.lo[k] - sgState.bMax[k] > t) return false;
    return true;
}

// Pairs whose boxes lie farther apart than this cannot meet: the distance
// tolerance, and the reach of the barycentric tolerance over both triangles.
double pairMargin(const Box& a, const Box& b) {
    // baryTolerance has no unit; multiplying it by the box diagonals turns it into a length that
    // can be added to engineTolerance.
    return sgState.engineTolerance + 4.0 * sgState.baryTolerance * (diagonal(a) + diagonal(b));
}

bool boxesNear(const Box& a, const Box& b, double margin) {
    for (int k = 0; k < 3; ++k)
        if (a.lo[k] - b.hi[k] > margin || b.lo[k] - a.hi[k] > margin) return false;
    return true;
}

// A grid of cells over B's box; each cell lists, in index order, the B
// triangles whose box (widened by their own margin) reaches into it.
class PairIndex {
  public:
    // Must run before query, with one box per triangle of B in index order and sgState.bMin and
    // bMax set. The lists are packed into one array: cell c owns items_ from starts_[c] up to, but
    // not including, starts_[c + 1].
    bool build(const SgiOperand& b, const std::vector<Box>& boxes) {
        const long n = b.count;
        for (int k = 0; k < 3; ++k) {
            lo_[k] = sgState.bMin[k];
            // A flat B has no extent along some axis; the tiny floor keeps size_ above zero, since
            // cellOf divides by it.
            span_[k] = std::max(sgState.bMax[k] - sgState.bMin[k], 1e-300);
        }
        const double volume = span_[0] * span_[1] * span_[2];
        // Aims at about one cell per triangle: a box of 10 by 10 by 10 with 1000 triangles gives
        // an edge of 1 and 10 cells along each axis.
        const double cell = std::cbrt(volume / std::max(1.0, static_cast<double>(n)));
        for (int k = 0; k < 3; ++k) {
            const double cells = cell > 0.0 ? std::ceil(span_[k] / cell) : 1.0;
            // The clamp comes before the cast because the quotient can be far beyond int. Spans of
            // 10, 10 and 1e-300 with 100 triangles give an edge of about 1e-100 and a grid of 256
            // by 256 by 1.
            dims_[k] = static_cast<int>(std::clamp(cells, 1.0, 256.0));
            size_[k] = span_[k] / dims_[k];
        }
        starts_.assign(static_cast<std::size_t>(dims_[0]) * dims_[1] * dims_[2] + 1, 0);
        auto range = [&](const Box& box, double margin, int from[3], int to[3]) {
            for (int k = 0; k < 3; ++k) {
                from[k] = cellOf(box.lo[k] - margin, k);
                to[k] = cellOf(box.hi[k] + margin, k);
            }
        };
        margins_.resize(static_cast<std::size_t>(n));
        maxDiagonal_ = 0.0;
        for (long t = 0; t < n; ++t) maxDiagonal_ = std::max(maxDiagonal_, diagonal(boxes[t]));
        // Two passes: count, then fill.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                // The first pass counted cell c in entry c + 1, so a running sum yields the
                // starts: counts of 2, 0 and 3 stand as 0, 2, 0, 3 and become 0, 2, 2, 5.
                for (std::size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
                items_.resize(starts_.back());
                // One write cursor per cell; starts_ itself must keep the beginnings for query.
                fill_ = std::vector<std::int64_t>(starts_.begin(), starts_.end() - 1);
            }
            // Both passes must arrive at the same cell ranges, or the fill would run past what was
            // counted. Taking t upwards keeps each cell's list ascending.
            for (long t = 0; t < n; ++t) {
                const double margin = sgState.engineTolerance + 4.0 * sgState.baryTolerance * diagonal(boxes[t]);
                int from[3], to[3];
                range(boxes[t], margin, from, to);
                for (int z = from[2]; z <= to[2]; ++z)
                    for (int y = from[1]; y <= to[1]; ++y)
                        for (int x = from[0]; x <= to[0]; ++x) {
                            const std::size_t c = index(x, y, z);
                            if (pass == 0)
                                ++starts_[c + 1];
                            else
                                items_[fill_[c]++] = static_cast<std::int32_t>(t);
                        }
            }
        }
        // No triangle of A has the index -1, so at first every triangle of B counts as unseen.
        seen_.assign(static_cast<std::size_t>(n), -1);
        return true;
    }

    // The B triangles near the box, ascending.
    void query(const Box& box, int a, std::vector<std::int32_t>* out) {
        out->clear();
        // With maxDiagonal_ in it, this margin is at least pairMargin for any triangle of B. The
        // result may hold too many triangles, which the caller sorts out with boxesNear.
        const double margin = sgState.engineTolerance + 4.0 * sgState.baryTolerance * (diagonal(box) + maxDiagonal_);
        int from[3], to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = cellOf(box.lo[k] - margin, k);
            to[k] = cellOf(box.hi[k] + margin, k);
        }
        for (int z = from[2]; z <= to[2]; ++z)
            for (int y = from[1]; y <= to[1]; ++y)
                for (int x = from[0]; x <= to[0]; ++x) {
                    const std::size_t c = index(x, y, z);
                    for (std::int64_t i = starts_[c]; i < starts_[c + 1]; ++i) {
                        const std::int32_t t = items_[i];
                        // A triangle listed in several cells is handed out once, because it is
                        // stamped with a. That works as long as each query on one index brings a
                        // different a.
                        if (seen_[t] == a) continue;
                        seen_[t] = a;
                        out->push_back(t);
                    }
                }
        // The cells deliver triangles out of order. The order matters to the caller: it decides
        // which points are entered first and which pair a shared segment is stored under.
        std::sort(out->begin(), out->end());
    }

  private:
    int cellOf(double v, int k) const {
        // Values outside B's box go to the border cells. The result never falls as v grows, so
        // ranges that overlap still share a cell. With lo_ 0, size_ 2.5 and 4 cells, 6 gives cell
        // 2, while 10 gives q = 4 and is held to cell 3.
        const double q = (v - lo_[k]) / size_[k];
        if (!(q > 0.0)) return 0;
        if (q >= dims_[k]) return dims_[k] - 1;
        return static_cast<int>(q);
    }
    std::size_t index(int x, int y, int z) const {
        return (static_cast<std::size_t>(z) * dims_[1] + y) * dims_[0] + x;
    }
    double lo_[3], span_[3], size_[3];
    int dims_[3];
    double maxDiagonal_ = 0.0;
    std::vector<std::int64_t> starts_, fill_;
    std::vector<std::int32_t> items_;
    std::vector<double> margins_;
    std::vector<int> seen_;
};

// Indexes of two points entered into the point table; -1 when memory ran out.
int enter(const Mpoint3& p) {
    SgiState& s = sgState;
    int found = 0;
    // The table receives the address of s.points because it may move the array, so no reference
    // into it may be kept across this call.
    return utFindOrAddMpoint3(s.pointTable, &s.points, p.x, p.y, p.z, s.extent[0], s.extent[1], s.extent[2],
                              s.origin[0], s.origin[1], s.origin[2], &found);
}

// Collects where the edges of one triangle meet the other's plane.
int collect(const Mpoint3* q, const double* d, Mpoint3* out, int have) {
    // d holds the signed distances of q's corners from the other plane. At most two points are
    // written, from out[have] on; a result of 1 means that a single corner touches the plane.
    const double t = sgState.engineTolerance;
    int n = have;
    for (int e = 0; e < 3 && n - have < 2; ++e) {
        const Mpoint3& p0 = q[e];
        const Mpoint3& p1 = q[(e + 1) % 3];
        const double dp = d[e], dq = d[(e + 1) % 3];
        if (((dp > 0.0 && dq < 0.0) || (dp < 0.0 && dq > 0.0)) && std::fabs(dp) > t && std::fabs(dq) > t) {
            // Distances of 1 and -3 give f = 0.25, a quarter of the way from p0 to p1.
            const double f = std::fabs(dp) / (std::fabs(dp) + std::fabs(dq));
            out[n++] = {p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f, p0.z + (p1.z - p0.z) * f};
        } else if (std::fabs(dp) < t && std::fabs(dq) < t) {
            // An edge lying in the plane is the whole answer and replaces a point found before it.
            // With distances 0, 5, 0 the first edge gives corner 0, and the third overwrites it
            // with corners 2 and 0.
            out[have] = p0;
            out[have + 1] = p1;
            n = have + 2;
        } else if (std::fabs(dp) < t) {
            // Just the edge's first corner is taken; its end corner gets its turn as the start of
            // the next edge and so is not counted twice.
            out[n++] = p0;
        }
    }
    return n - have;
}

double axisValue(const Mpoint3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

}  // namespace

// sgiIntersectTriangles: 0 none, 1 a segment (into out[0..1]), 2 coplanar
// facing the same way, 3 coplanar facing opposite ways.
int sgiIntersectTriangles(const Mpoint3 a[3], const Mpoint3& nA, const Mpoint3 b[3], const Mpoint3& nB,
                          Mpoint3 out[2]) {
    const double t = sgState.engineTolerance;
    double dB[3], dA[3];
    for (int k = 0; k < 3; ++k) {
        // The normals must have unit length, or these values would not be distances comparable
        // with engineTolerance.
        dB[k] = nA.x * (b[k].x - a[0].x) + nA.y * (b[k].y - a[0].y) + nA.z * (b[k].z - a[0].z);
        dA[k] = nB.x * (a[k].x - b[0].x) + nB.y * (a[k].y - b[0].y) + nB.z * (a[k].z - b[0].z);
    }
    bool coplanar = true;
    for (int k = 0; k < 3; ++k) coplanar = coplanar && std::fabs(dB[k]) < t && std::fabs(dA[k]) < t;
    if (coplanar) {
        const double c = nA.x * nB.x + nA.y * nB.y + nA.z * nB.z;
        if (1.0 - c < sgState.angleTolerance) return 2;
        if (std::fabs(1.0 + c) < sgState.angleTolerance) return 3;
        sgiNote("set operations: two triangles are coplanar within the distance tolerance but not parallel");
        return 0;
    }
    Mpoint3 p[4];
    // B's points go to p[0] and p[1], A's to p[2] and p[3]; the overlap test below tells the
    // owners apart by index.
    if (collect(b, dB, p, 0) < 2) return 0;
    if (collect(a, dA, p, 2) < 2) return 0;
    double spread[3];
    int second[3], secondLargest[3], smallestPair[3][2];
    for (int k = 0; k < 3; ++k) {
        auto v = [&](int i) { return axisValue(p[i], k); };
        int s = 0, l = 1;
        if (v(1) < v(0)) s = 1, l = 0;
        // Of two points, the larger is also the second smallest and the smaller also the second
        // largest; points 2 and 3 are then sorted in.
        int ss = l, sl = s;
        for (int q = 2; q < 4; ++q) {
            if (v(q) < v(s)) {
                ss = s;
                s = q;
            } else if (v(q) < v(ss)) {
                ss = q;
            }
            if (v(q) > v(l)) {
                sl = l;
                l = q;
            } else if (v(q) > v(sl)) {
                sl = q;
            }
        }
        spread[k] = v(l) - v(s);
        second[k] = ss;
        secondLargest[k] = sl;
        smallestPair[k][0] = s;
        smallestPair[k][1] = ss;
    }
    // The axis with the widest spread separates the points best. A tie between y and z goes to z,
    // and x must be strictly widest.
    const int axis = spread[0] > spread[1] && spread[0] > spread[2] ? 0 : spread[2] >= spread[1] ? 2 : 1;
    const int s0 = smallestPair[axis][0], s1 = smallestPair[axis][1];
    // If the two smallest values belong to one triangle, its interval ends before the other
    // begins. Otherwise the overlap runs from the second smallest to the second largest: B from 0
    // to 4 and A from 1 to 6 give 1 to 4.
    if ((s0 < 2) == (s1 < 2)) return 0;
    out[0] = p[second[axis]];
    out[1] = p[secondLargest[axis]];
    return 1;
}

// sgiClipSegmentToTriangle: clips the segment between two points given in
// barycentric coordinates to the triangle. -1 rejected (both unchanged),
// else which ends moved: 0 none, 1 the first, 2 the second, 3 both.
int sgiClipSegmentToTriangle(double P[3], double Q[3]) {
    const double b = sgState.baryTolerance;
    const double savedP[3] = {P[0], P[1], P[2]}, savedQ[3] = {Q[0], Q[1], Q[2]};
    auto restore = [&] {
        for (int k = 0; k < 3; ++k) P[k] = savedP[k], Q[k] = savedQ[k];
        return -1;
    };
    auto out = [&](const double* X, int k) { return X[k] < -b; };
    auto zero = [&](const double* X, int k) { return std::fabs(X[k]) < b; };
    // The segment misses the triangle if, for one edge, both ends are outside, or one is outside
    // and the other lies on the edge.
    auto rejected = [&] {
        for (int k = 0; k < 3; ++k)
            if ((out(Q, k) && (out(P, k) || zero(P, k))) || (zero(Q, k) && out(P, k))) return true;
        return false;
    };
    auto anyOut = [&](const double* X) { return out(X, 0) || out(X, 1) || out(X, 2); };
    if (rejected()) return -1;
    if (!anyOut(P) && !anyOut(Q)) return 0;
    int result = 0;
    for (int k = 0; k < 3; ++k) {
        if (!out(P, k)) continue;
        // P[k] = -0.5 and Q[k] = 0.5 give s = 0.5. Moving the other two coordinates by the same
        // fraction keeps their sum unchanged at 1.
        const double s = std::fabs(P[k] / (Q[k] - P[k]));
        if (s > 1.0) return restore();
        for (int j = 0; j < 3; ++j)
            if (j != k) P[j] += s * (Q[j] - P[j]);
        P[k] = 0.0;
        result = 1;
        // The move can reveal a miss past a corner: P (-0.5, 0.5, 1) and Q (0.5, -1.5, 2) pass the
        // first test, but P becomes (0, -0.5, 1.5), and now both ends are outside edge 1.
        if (rejected()) return restore();
        if (!anyOut(P) && !anyOut(Q)) return result;
    }
    bool movedQ = false;
    for (int k = 0; k < 3; ++k) {
        if (!out(Q, k)) continue;
        const double s = std::fabs(Q[k] / (P[k] - Q[k]));
        for (int j = 0; j < 3; ++j)
            if (j != k) Q[j] += s * (P[j] - Q[j]);
        Q[k] = 0.0;
        movedQ = true;
        if (!anyOut(Q)) return result + 2;
    }
    if (anyOut(Q)) return restore();
    return movedQ ? result + 2 : result;
}

namespace {

// One pair: the segments it gives stored. false when a store failed.
bool intersectPair(int i, int j, const Mpoint3 A[3], const Mpoint3& minimum, const double c[6], int axis) {
    SgiState& s = sgState;
    const std::int32_t* vb = s.b.triangles + 3L * j;
    // Copied, because entering the new points may move the array.
    const Mpoint3 B[3] = {s.points[vb[0]], s.points[vb[1]], s.points[vb[2]]};
    Mpoint3 out[2];
    const int r = sgiIntersectTriangles(A, s.a.normals[i], B, s.b.normals[j], out);
    if (r == 1) {
        const int p = enter(out[0]);
        if (p < 0) return false;
        const int q = enter(out[1]);
        if (q < 0) return false;
        if (p != q && sgiStoreSegment(p, q, i, j) < 0) return false;
        return true;
    }
    if (r != 2 && r != 3) return true;
    bool stored = false;
    // Coplanar pair: the edges of j are clipped to triangle i. An end that was not moved keeps its
    // original coordinates instead of being evaluated anew.
    for (int e = 0; e < 3; ++e) {
        const Mpoint3& from = B[e];
        const Mpoint3& to = B[(e + 1) % 3];
        double P[3], Q[3];
        gmComputeBarycentric(&from, &minimum, c, axis, P);
        gmComputeBarycentric(&to, &minimum, c, axis, Q);
        const int moved = sgiClipSegmentToTriangle(P, Q);
        if (moved < 0) continue;
        Mpoint3 ends[2] = {from, to};
        if (moved & 1) gmEvaluateBarycentric(&A[0], &A[1], &A[2], P, &ends[0]);
        if (moved & 2) gmEvaluateBarycentric(&A[0], &A[1], &A[2], Q, &ends[1]);
        const int p = enter(ends[0]);
        if (p < 0) return false;
        const int q = enter(ends[1]);
        if (q < 0) return false;
        if (p == q) continue;
        // The negative number marks a segment from a coplanar pair; the added 1 lets triangle 0 be
        // marked too, as -1. sgiStoreSegment lets a real crossing replace such an entry.
        if (sgiStoreSegment(p, q, -(i + 1), j) < 0) return false;
        stored = true;
    }
    if (stored) return true;
    // No edge of j reaches into i: i may lie within j.
    Mpoint3 minimumB;
    double cB[6];
    int axisB;
    gmPrepareBarycentric(&B[0], &B[1], &B[2], &s.b.normals[j], &minimumB, cB, &axisB);
    for (int k = 0; k < 3; ++k) {
        double w[3];
        gmComputeBarycentric(&A[k], &minimumB, cB, axisB, w);
        // One corner of i outside j means there is nothing to store, which is no failure. The
        // negated form also sends NaN this way.
        if (!(w[0] > -s.baryTolerance && w[1] > -s.baryTolerance && w[2] > -s.baryTolerance)) return true;
    }
    const std::int32_t* va = s.a.triangles + 3L * i;
    for (int e = 0; e < 3; ++e)
        if (sgiStoreSegment(va[e], va[(e + 1) % 3], -(i + 1), j) < 0) return false;
    return true;
}

}  // namespace

// Needs both operands stored with their normals. Returns 0 when all pairs were visited and 1 when
// memory ran out, in which case the segment table holds just a part.
int sgiFindSegments() {
    SgiState& s = sgState;
    s.segmentCount = 0;
    std::vector<Box> boxesB;
    std::vector<std::int32_t> candidates;
    PairIndex index;
    const bool indexed = !sgiPlainSearch;
    try {
        if (indexed) {
            boxesB.resize(static_cast<std::size_t>(s.b.count));
            for (int j = 0; j < s.b.count; ++j) boxesB[j] = triangleBox(s.b, j);
            index.build(s.b, boxesB);
        }
        for (int i = 0; i < s.a.count; ++i) {
            const Box boxA = triangleBox(s.a, i);
            if (!overlapsB(boxA)) continue;
            const std::int32_t* va = s.a.triangles + 3L * i;
            // The table may move the points while pairs are stored: a copy.
            const Mpoint3 A[3] = {s.points[va[0]], s.points[va[1]], s.points[va[2]]};
            Mpoint3 minimum;
            double c[6];
            int axis;
            // Prepared once per triangle of A and reused for each of its partners.
            gmPrepareBarycentric(&A[0], &A[1], &A[2], &s.a.normals[i], &minimum, c, &axis);
            if (!indexed) {
                for (int j = 0; j < s.b.count; ++j)
                    if (!intersectPair(i, j, A, minimum, c, axis)) return 1;
                continue;
            }
            index.query(boxA, i, &candidates);
            for (const std::int32_t j : candidates) {
                // The query widened by B's largest diagonal; this repeats the test with the pair's
                // own margin.
                if (!boxesNear(boxA, boxesB[j], pairMargin(boxA, boxesB[j]))) continue;
                if (!intersectPair(i, j, A, minimum, c, axis)) return 1;
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("sgiBuildAndClassifyNeighborhoods");
        return 1;
    }
    return 0;
}
