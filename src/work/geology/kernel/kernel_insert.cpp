// Locating a point among the triangles, inserting an existing point by
// splitting a triangle or an edge, and finding the triangles that hold a
// corner or an edge.
#include <cmath>

#include "work/geology/kernel/kernel.h"
#include "work/geology/kernel/kernel_internal.h"

namespace {

// A walk that has not arrived after this many steps is taken as lost.
constexpr int kWalkLimit = 1 << 20;

bool isFailure(int answer) { return answer == 3 || answer == 5 || answer == 6 || answer == 7; }

// An edge of a triangle being replaced, by its end points: where it sits
// now, so that a test after earlier swaps finds it or nothing.
struct EdgeRef {
    int t, u, w;
};

int opposite(int a, int b, const int c[3]) {
    for (int k = 0; k < 3; ++k)
        if (c[k] != a && c[k] != b) return c[k];
    return c[0];
}

// The split of a triangle in three around the point.
void splitInThree(int t, int p, int* count, std::int32_t* triangles, std::int32_t* neighbours,
                  std::int32_t* freeEdges, Mpoint3* normals, const Mpoint3* points) {
    const int A = triangles[3 * t], B = triangles[3 * t + 1], C = triangles[3 * t + 2];
    const int n1 = neighbours[3 * t], n2 = neighbours[3 * t + 1], n3 = neighbours[3 * t + 2];
    const int f = freeEdges[t];
    const int t1 = *count, t2 = *count + 1;
    const int first[3] = {A, B, p}, second[3] = {B, C, p}, third[3] = {C, A, p};
    const int e1[3] = {n1, t1 + 1, t2 + 1}, e2[3] = {n2, t2 + 1, t + 1}, e3[3] = {n3, t + 1, t1 + 1};
    for (int k = 0; k < 3; ++k) {
        triangles[3 * t + k] = first[k];
        triangles[3 * t1 + k] = second[k];
        triangles[3 * t2 + k] = third[k];
        neighbours[3 * t + k] = e1[k];
        neighbours[3 * t1 + k] = e2[k];
        neighbours[3 * t2 + k] = e3[k];
    }
    freeEdges[t] = f <= 2 ? 2 : 3;
    freeEdges[t1] = f <= 1 ? 2 : 3;
    freeEdges[t2] = f == 0 ? 2 : 3;
    normals[t1] = normals[t];
    normals[t2] = normals[t];
    *count += 2;
    teReplaceNeighbour(neighbours, t, n2, t1);
    teReplaceNeighbour(neighbours, t, n3, t2);
    const EdgeRef outer[3] = {{t, A, B}, {t1, B, C}, {t2, C, A}};
    for (const EdgeRef& r : outer) teiCheckEdge(r.t, r.u, r.w, triangles, neighbours, normals, freeEdges, points);
}

// One triangle's halves when the point p splits its edge at slot k: the
// half the triangle keeps and the half a new triangle takes, as corners
// with the state and entry of each edge. The halves of the split edge get
// their links later.
struct Half {
    int corners[3];
    int entries[3];
    bool constrained[3];
};

struct SplitHalves {
    Half kept, added;
    int splitFrom, splitTo;  // the split edge a->b
};

SplitHalves halvesOf(int t, int k, int p, const std::int32_t* triangles, const std::int32_t* neighbours,
                     const std::int32_t* freeEdges) {
    const std::int32_t* v = triangles + 3 * t;
    const int A = v[0], B = v[1], C = v[2];
    int keptCorners[3], addedCorners[3];
    if (k == 1) {
        const int kc[3] = {p, B, C}, ac[3] = {A, p, C};
        for (int i = 0; i < 3; ++i) keptCorners[i] = kc[i], addedCorners[i] = ac[i];
    } else if (k == 2) {
        const int kc[3] = {p, C, A}, ac[3] = {A, B, p};
        for (int i = 0; i < 3; ++i) keptCorners[i] = kc[i], addedCorners[i] = ac[i];
    } else {
        const int kc[3] = {A, B, p}, ac[3] = {B, C, p};
        for (int i = 0; i < 3; ++i) keptCorners[i] = kc[i], addedCorners[i] = ac[i];
    }
    SplitHalves h;
    h.splitFrom = v[k - 1];
    h.splitTo = v[k % 3];
    const int across = opposite(h.splitFrom, h.splitTo, v);
    const bool splitConstrained = teiIsConstrainedSlot(freeEdges, t, k);
    auto fill = [&](Half& half, const int corners[3]) {
        for (int i = 0; i < 3; ++i) {
            const int u = corners[i], w = corners[(i + 1) % 3];
            half.corners[i] = u;
            if (u != p && w != p) {
                const int slot = teiSlotOf(triangles, t, u, w);
                half.entries[i] = neighbours[3 * t + slot - 1];
                half.constrained[i] = teiIsConstrainedSlot(freeEdges, t, slot);
            } else if (u == across || w == across) {
                half.entries[i] = 0;  // the inner edge, linked below
                half.constrained[i] = false;
            } else {
                half.entries[i] = 0;  // a half of the split edge
                half.constrained[i] = splitConstrained;
            }
        }
    };
    fill(h.kept, keptCorners);
    fill(h.added, addedCorners);
    return h;
}

// Sets the entry of half's edge u->w.
void link(Half& half, int u, int w, int entry) {
    for (int i = 0; i < 3; ++i)
        if (half.corners[i] == u && half.corners[(i + 1) % 3] == w) half.entries[i] = entry;
}

void splitEdge(int t, int k, int p, int* count, std::int32_t* triangles, std::int32_t* neighbours,
               std::int32_t* freeEdges, Mpoint3* normals, const Mpoint3* points) {
    const int e = neighbours[3 * t + k - 1];
    int n = e != 0 ? teiAbs(e) - 1 : -1;
    int kn = 0;
    if (n >= 0) {
        kn = teiSlotOf(triangles, n, triangles[3 * t + k % 3], triangles[3 * t + k - 1]);
        if (!kn || n == t) n = -1;
    }
    SplitHalves ht = halvesOf(t, k, p, triangles, neighbours, freeEdges);
    const int a = ht.splitFrom, b = ht.splitTo;
    // The one whose split edge has the higher slot takes the first new index.
    int tNew, nNew = -1;
    if (n < 0) {
        tNew = *count;
        *count += 1;
    } else if (kn > k) {
        nNew = *count;
        tNew = *count + 1;
        *count += 2;
    } else {
        tNew = *count;
        nNew = *count + 1;
        *count += 2;
    }
    // Inner edges: the kept half and the added half of one triangle meet
    // along the edge from p to the far corner.
    auto linkInner = [&](SplitHalves& h, int kept, int added) {
        for (int i = 0; i < 3; ++i) {
            const int u = h.kept.corners[i], w = h.kept.corners[(i + 1) % 3];
            if ((u == p || w == p) && !(u == h.splitFrom || u == h.splitTo || w == h.splitFrom || w == h.splitTo))
                h.kept.entries[i] = added + 1;
        }
        for (int i = 0; i < 3; ++i) {
            const int u = h.added.corners[i], w = h.added.corners[(i + 1) % 3];
            if ((u == p || w == p) && !(u == h.splitFrom || u == h.splitTo || w == h.splitFrom || w == h.splitTo))
                h.added.entries[i] = kept + 1;
        }
    };
    linkInner(ht, t, tNew);
    const int sign = e < 0 ? -1 : 1;
    SplitHalves hn;
    if (n >= 0) {
        hn = halvesOf(n, kn, p, triangles, neighbours, freeEdges);
        linkInner(hn, n, nNew);
        // T's half with p->b meets N's half with b->p, T's a->p N's p->a.
        const bool tKeptHasPB = teiSlotOf(ht.kept.corners, 0, p, b) != 0;
        const int tPB = tKeptHasPB ? t : tNew, tAP = tKeptHasPB ? tNew : t;
        const bool nKeptHasBP = teiSlotOf(hn.kept.corners, 0, b, p) != 0;
        const int nBP = nKeptHasBP ? n : nNew, nPA = nKeptHasBP ? nNew : n;
        link(tKeptHasPB ? ht.kept : ht.added, p, b, sign * (nBP + 1));
        link(tKeptHasPB ? ht.added : ht.kept, a, p, sign * (nPA + 1));
        link(nKeptHasBP ? hn.kept : hn.added, b, p, sign * (tPB + 1));
        link(nKeptHasBP ? hn.added : hn.kept, p, a, sign * (tAP + 1));
    }
    // The outer edge that moves to the added half is told of its new owner.
    auto movedOuter = [&](const SplitHalves& h, int owner, int added) {
        for (int i = 0; i < 3; ++i) {
            const int u = h.added.corners[i], w = h.added.corners[(i + 1) % 3];
            if (u != p && w != p) teReplaceNeighbour(neighbours, owner, h.added.entries[i], added);
        }
    };
    movedOuter(ht, t, tNew);
    if (n >= 0) movedOuter(hn, n, nNew);
    auto store = [&](int index, const Half& h) {
        teiStoreTriangle(index, h.corners, h.entries, h.constrained, triangles, neighbours, freeEdges);
    };
    store(t, ht.kept);
    store(tNew, ht.added);
    normals[tNew] = normals[t];
    if (n >= 0) {
        store(n, hn.kept);
        store(nNew, hn.added);
        normals[nNew] = normals[n];
    }
    // Re-legalise: the outer edges of every half, then the split edge's halves.
    auto outerEdges = [&](const Half& h, int index) {
        for (int i = 0; i < 3; ++i) {
            const int u = h.corners[i], w = h.corners[(i + 1) % 3];
            if (u != p && w != p) teiCheckEdge(index, u, w, triangles, neighbours, normals, freeEdges, points);
        }
    };
    outerEdges(ht.kept, t);
    outerEdges(ht.added, tNew);
    if (n >= 0) {
        outerEdges(hn.kept, n);
        outerEdges(hn.added, nNew);
    }
    const int tPB = teiCorner(triangles, t, b) >= 0 ? t : tNew;
    const int tAP = tPB == t ? tNew : t;
    teiCheckEdge(tPB, p, b, triangles, neighbours, normals, freeEdges, points);
    teiCheckEdge(tAP, a, p, triangles, neighbours, normals, freeEdges, points);
}

}  // namespace

int teLocatePoint(int point, int* start, const Mpoint3* points, const std::int32_t* triangles,
                  const std::int32_t* neighbours, const std::int32_t* freeEdges, const Mpoint3* normals) {
    const Mpoint3& p = points[point];
    int t = *start, before = -1, twoBefore = -1;
    for (int steps = 0;; ++steps) {
        const std::int32_t* v = triangles + 3 * t;
        for (int k = 0; k < 3; ++k)
            if (v[k] == point) {
                *start = t;
                return -(k + 1);
            }
        double d[3];
        int nearBits = 0, outBits = 0;
        for (int k = 0; k < 3; ++k) {
            d[k] = teEdgeDistance(points[v[k]], points[v[(k + 1) % 3]], normals[t], p);
            if (std::fabs(d[k]) < teTolerance) nearBits |= 1 << k;
            if (d[k] < 0.0) outBits |= 1 << k;
        }
        if (!nearBits && !outBits) {
            *start = t;
            return 0;
        }
        int walkBits = 0;
        for (int k = 0; k < 3; ++k) {
            const int e = neighbours[3 * t + k];
            if (!e || !(outBits & (1 << k))) continue;
            if (teiDot(normals[teiAbs(e) - 1], normals[t]) > 0.99) walkBits |= 1 << k;
        }
        const bool stop = !walkBits || t == twoBefore || steps >= kWalkLimit;
        if (!stop) {
            const int k = (walkBits & 4) ? 2 : (walkBits & 2) ? 1 : 0;
            twoBefore = before;
            before = t;
            t = teiAbs(neighbours[3 * t + k]) - 1;
            continue;
        }
        *start = t;
        if (outBits && !nearBits) return 7;
        int answer = 0;
        int nearCount = 0;
        for (int k = 0; k < 3; ++k) {
            if (d[k] <= 0.0) answer |= 1 << k;
            const bool constrained = teiIsConstrainedSlot(freeEdges, t, k + 1) || neighbours[3 * t + k] < 0;
            if (constrained && std::fabs(d[k]) < teTolerance) answer |= 1 << k;
            if (nearBits & (1 << k)) ++nearCount;
        }
        if (answer == 0 && nearCount == 1) answer = nearBits;
        return answer;
    }
}

int teInsertPoint(int* count, int capacity, std::int32_t* triangles, std::int32_t* neighbours,
                  std::int32_t* freeEdges, Mpoint3* normals, const Mpoint3* points, int start, int point) {
    if (*count <= 0) return start;
    if (*count > capacity - 2) {
        teiTrouble("kernel: no room in the arrays for the triangles of an inserted point");
        return -1;
    }
    if (start < 0 || start >= *count) start = 0;
    int t = start;
    int answer = teLocatePoint(point, &t, points, triangles, neighbours, freeEdges, normals);
    if (isFailure(answer)) {
        const Mpoint3& p = points[point];
        for (int j = 0; j < *count; ++j) {
            const int corner = teiCorner(triangles, j, point);
            if (corner >= 0) {
                answer = -(corner + 1);
                t = j;
                break;
            }
            const std::int32_t* v = triangles + 3 * j;
            bool within = true;
            for (int k = 0; k < 3 && within; ++k)
                within = teEdgeDistance(points[v[k]], points[v[(k + 1) % 3]], normals[j], p) > -teTolerance;
            if (!within) continue;
            const Mpoint3& a = points[v[0]];
            const Mpoint3 d = {p.x - a.x, p.y - a.y, p.z - a.z};
            if (!(std::fabs(teiDot(d, normals[j])) < teTolerance)) continue;
            int s = j;
            const int again = teLocatePoint(point, &s, points, triangles, neighbours, freeEdges, normals);
            if (!isFailure(again)) {
                answer = again;
                t = s;
                break;
            }
        }
    }
    if (isFailure(answer)) {
        teiTrouble("kernel: a point could not be placed in the triangles; not inserted");
        return t;
    }
    if (answer < 0) return t;
    if (answer == 0)
        splitInThree(t, point, count, triangles, neighbours, freeEdges, normals, points);
    else
        splitEdge(t, answer == 1 ? 1 : answer == 2 ? 2 : 3, point, count, triangles, neighbours, freeEdges, normals,
                  points);
    return t;
}

int teFindVertexTriangle(int point, int start, int* triangle, const Mpoint3* points, const std::int32_t* triangles,
                         const std::int32_t* neighbours, const std::int32_t* freeEdges, const Mpoint3* normals,
                         int count) {
    *triangle = 0;
    if (count <= 0) return 0;
    if (start < 0 || start >= count) start = 0;
    int t = start;
    int answer = teLocatePoint(point, &t, points, triangles, neighbours, freeEdges, normals);
    if (answer < 0) {
        *triangle = t;
        return -answer;
    }
    for (int k = 0; k < 3; ++k) {
        const int e = neighbours[3 * start + k];
        if (!e) continue;
        t = teiAbs(e) - 1;
        answer = teLocatePoint(point, &t, points, triangles, neighbours, freeEdges, normals);
        if (answer < 0) {
            *triangle = t;
            return -answer;
        }
    }
    // Not reached by walking: every triangle is searched, which settles it.
    for (int j = 0; j < count; ++j) {
        const int c = teiCorner(triangles, j, point);
        if (c >= 0) {
            *triangle = j;
            return c + 1;
        }
    }
    return 0;
}

int teFindTriangleFromEdge(int first, int second, int* triangle, int* edgeCode, const Mpoint3* points,
                           const std::int32_t* triangles, const std::int32_t* neighbours,
                           const std::int32_t* freeEdges, const Mpoint3* normals, int count) {
    auto answer = [&](int t) {
        const int ca = teiCorner(triangles, t, first), cb = teiCorner(triangles, t, second);
        *triangle = t;
        *edgeCode = cb == (ca + 1) % 3 ? ca + 1 : -(cb + 1);
        return 0;
    };
    int start = 0;
    // Without a triangle at the first point only the full search below is left.
    if (teFindVertexTriangle(first, *triangle, &start, points, triangles, neighbours, freeEdges, normals, count)) {
        // Around the first point, one way and, after an open edge, the other.
        for (int direction = 0; direction < 2; ++direction) {
            int t = start;
            bool open = false;
            for (int steps = 0; steps <= count; ++steps) {
                if (teiCorner(triangles, t, second) >= 0) return answer(t);
                const int c = teiCorner(triangles, t, first);
                if (c < 0) break;
                const int slot = direction == 0 ? c : (c + 2) % 3;
                const int e = neighbours[3 * t + slot];
                if (!e) {
                    open = true;
                    break;
                }
                t = teiAbs(e) - 1;
                if (t == start) break;
            }
            if (!open) break;
        }
    }
    for (int j = 0; j < count; ++j)
        if (teiCorner(triangles, j, first) >= 0 && teiCorner(triangles, j, second) >= 0) return answer(j);
    return 1;
}
