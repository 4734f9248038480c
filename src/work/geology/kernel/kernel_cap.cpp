// The cap of a solid: a planar polygon cut into triangles by ear clipping
// and made constrained Delaunay by edge flips, every side decision taken by
// the exact predicates in the plane the polygon faces most. A corner whose
// turn is tiny (a digitised circle of thousands of points) is still a turn,
// and a corner exactly in line with its neighbours is simply never an ear
// tip, so a convex polygon of any size caps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/predicates.h"
#include "work/geology/kernel/kernel.h"

namespace {

struct Plane {
    int u = 0, v = 1;  // the two coordinates kept
    double x(const Mpoint3& p) const { return u == 0 ? p.x : u == 1 ? p.y : p.z; }
    double y(const Mpoint3& p) const { return v == 0 ? p.x : v == 1 ? p.y : p.z; }
};

double coordinate(const Mpoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

std::uint64_t edgeKey(std::int32_t a, std::int32_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

int triangulate(const Mpoint3* points, int n, const std::int32_t* polygon, std::vector<std::int32_t>& triangles,
                std::vector<std::int32_t>& freeEdges) {
    if (n < 3) return -1;
    // The Newell normal picks the plane of projection; its sign keeps the
    // polygon's own turning direction as counter-clockwise in that plane.
    double normal[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const Mpoint3& a = points[polygon[i]];
        const Mpoint3& b = points[polygon[(i + 1) % n]];
        normal[0] += (a.y - b.y) * (a.z + b.z);
        normal[1] += (a.z - b.z) * (a.x + b.x);
        normal[2] += (a.x - b.x) * (a.y + b.y);
    }
    int axis = 2;
    if (std::fabs(normal[0]) > std::fabs(normal[axis])) axis = 0;
    if (std::fabs(normal[1]) > std::fabs(normal[axis])) axis = 1;
    if (!(std::fabs(normal[axis]) > 0.0) || !std::isfinite(normal[axis])) return -1;
    Plane plane;
    plane.u = (axis + 1) % 3;
    plane.v = (axis + 2) % 3;
    if (normal[axis] < 0.0) std::swap(plane.u, plane.v);
    auto orient = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        const Mpoint3 &pa = points[a], &pb = points[b], &pc = points[c];
        return gmOrient2D(plane.x(pa), plane.y(pa), plane.x(pb), plane.y(pb), plane.x(pc), plane.y(pc));
    };
    for (int i = 0; i < n; ++i) {
        const Mpoint3& a = points[polygon[i]];
        const Mpoint3& b = points[polygon[(i + 1) % n]];
        // Two corners in one place leave an edge of no length: no cap.
        if (coordinate(a, plane.u) == coordinate(b, plane.u) && coordinate(a, plane.v) == coordinate(b, plane.v))
            return -1;
    }

    // Ear clipping over a ring of entries. Only corners that do not turn
    // left can lie in an ear, so only they are tested against it.
    std::vector<int> prev(n), next(n);
    std::vector<int> turn(n);  // +1 convex, 0 in line, -1 reflex
    for (int i = 0; i < n; ++i) prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
    auto classify = [&](int i) { turn[i] = orient(polygon[prev[i]], polygon[i], polygon[next[i]]); };
    std::vector<int> blockers;  // entries that are not convex, possibly stale
    for (int i = 0; i < n; ++i) {
        classify(i);
        if (turn[i] <= 0) blockers.push_back(i);
    }
    std::vector<char> alive(n, 1);
    auto isEar = [&](int i) {
        if (turn[i] <= 0) return false;
        const std::int32_t a = polygon[prev[i]], b = polygon[i], c = polygon[next[i]];
        for (int j : blockers) {
            if (!alive[j] || turn[j] > 0 || j == prev[i] || j == i || j == next[i]) continue;
            const std::int32_t q = polygon[j];
            if (orient(a, b, q) >= 0 && orient(b, c, q) >= 0 && orient(c, a, q) >= 0) return false;
        }
        return true;
    };
    triangles.reserve(3 * static_cast<std::size_t>(n - 2));
    int remaining = n, at = 0, misses = 0;
    while (remaining > 3) {
        if (misses > remaining) return -1;  // no ear: the outline crosses itself or folds back
        if (!isEar(at)) {
            at = next[at];
            ++misses;
            continue;
        }
        const int p = prev[at], q = next[at];
        triangles.insert(triangles.end(), {polygon[p], polygon[at], polygon[q]});
        alive[at] = 0;
        next[p] = q;
        prev[q] = p;
        --remaining;
        const int before[2] = {turn[p], turn[q]};
        classify(p);
        classify(q);
        if (before[0] > 0 && turn[p] <= 0) blockers.push_back(p);
        if (before[1] > 0 && turn[q] <= 0) blockers.push_back(q);
        // Going on two corners further spreads the ears round the ring, so
        // a convex outline is cut in layers rather than into one fan.
        at = next[q];
        misses = 0;
        if (blockers.size() > 64 && blockers.size() > 2 * static_cast<std::size_t>(remaining)) {
            blockers.erase(std::remove_if(blockers.begin(), blockers.end(),
                                          [&](int j) { return !alive[j] || turn[j] > 0; }),
                           blockers.end());
        }
    }
    {
        int a = at;
        while (!alive[a]) a = next[a];
        const int b = next[a], c = next[b];
        // The last three: in line means the outline had no area there.
        if (orient(polygon[a], polygon[b], polygon[c]) <= 0) return -1;
        triangles.insert(triangles.end(), {polygon[a], polygon[b], polygon[c]});
    }
    const int count = static_cast<int>(triangles.size() / 3);
    for (int t = 0; t < count; ++t)
        if (orient(triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]) <= 0) return -1;

    // Lawson flips across the diagonals until every one is locally
    // Delaunay; the outline's edges stay.
    std::unordered_set<std::uint64_t> outline;
    outline.reserve(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        outline.insert(edgeKey(polygon[i], polygon[(i + 1) % n]));
        outline.insert(edgeKey(polygon[(i + 1) % n], polygon[i]));
    }
    std::unordered_map<std::uint64_t, int> owner;  // directed edge -> triangle holding it
    owner.reserve(3 * static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) owner[edgeKey(triangles[3 * t + k], triangles[3 * t + (k + 1) % 3])] = t;
    std::vector<std::uint64_t> pending;
    for (const auto& [key, t] : owner)
        if (!outline.count(key)) pending.push_back(key);
    auto inCircle = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        const Mpoint3 &pa = points[a], &pb = points[b], &pc = points[c], &pd = points[d];
        return gmInCircle(plane.x(pa), plane.y(pa), plane.x(pb), plane.y(pb), plane.x(pc), plane.y(pc), plane.x(pd),
                          plane.y(pd));
    };
    // Each flip makes the triangulation strictly better, so the work ends;
    // the bound only guards against a broken input reaching here.
    long budget = 64L * count + 1024;
    while (!pending.empty() && budget-- > 0) {
        const std::uint64_t key = pending.back();
        pending.pop_back();
        const std::int32_t a = static_cast<std::int32_t>(key >> 32), b = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
        const auto one = owner.find(edgeKey(a, b));
        const auto two = owner.find(edgeKey(b, a));
        if (one == owner.end() || two == owner.end()) continue;
        const int t1 = one->second, t2 = two->second;
        auto third = [&](int t, std::int32_t x, std::int32_t y) {
            for (int k = 0; k < 3; ++k) {
                const std::int32_t w = triangles[3 * t + k];
                if (w != x && w != y) return w;
            }
            return x;
        };
        const std::int32_t c = third(t1, a, b), d = third(t2, a, b);
        if (inCircle(a, b, c, d) <= 0) continue;
        // (a, b, c) and (b, a, d) become (a, d, c) and (d, b, c).
        for (int t : {t1, t2})
            for (int k = 0; k < 3; ++k) owner.erase(edgeKey(triangles[3 * t + k], triangles[3 * t + (k + 1) % 3]));
        const std::int32_t first[3] = {a, d, c}, second[3] = {d, b, c};
        for (int k = 0; k < 3; ++k) triangles[3 * t1 + k] = first[k], triangles[3 * t2 + k] = second[k];
        for (int t : {t1, t2})
            for (int k = 0; k < 3; ++k) owner[edgeKey(triangles[3 * t + k], triangles[3 * t + (k + 1) % 3])] = t;
        for (const std::uint64_t e : {edgeKey(a, d), edgeKey(d, b), edgeKey(b, c), edgeKey(c, a)})
            if (!outline.count(e)) pending.push_back(e);
    }

    // Outline edges first, as the kernel stores them: the free-edge count
    // tells how many trailing slots are diagonals.
    freeEdges.assign(static_cast<std::size_t>(count), 0);
    for (int t = 0; t < count; ++t) {
        std::int32_t* v = triangles.data() + 3 * t;
        bool fixed[3];
        for (int k = 0; k < 3; ++k) fixed[k] = outline.count(edgeKey(v[k], v[(k + 1) % 3])) > 0;
        const int constrained = fixed[0] + fixed[1] + fixed[2];
        int lead = 0;
        if (constrained == 1) lead = fixed[0] ? 0 : fixed[1] ? 1 : 2;
        if (constrained == 2) lead = !fixed[2] ? 0 : !fixed[0] ? 1 : 2;
        std::rotate(v, v + lead, v + 3);
        freeEdges[static_cast<std::size_t>(t)] = 3 - constrained;
    }
    return count;
}

}  // namespace

int teTriangulateCap(const Mpoint3* points, int n, const std::int32_t* polygon, std::vector<std::int32_t>& triangles,
                     std::vector<std::int32_t>& freeEdges) {
    triangles.clear();
    freeEdges.clear();
    const int count = points && polygon ? triangulate(points, n, polygon, triangles, freeEdges) : -1;
    if (count < 0) {
        triangles.clear();
        freeEdges.clear();
    }
    return count;
}
