// Operands for the solid tests: boxes with their faces split in two, turned
// and moved, and the checks every result must pass.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/types.h"
#include "foundation/trilist.h"

namespace solidtest {

struct Pose {
    double axis[3] = {0, 0, 1};
    double degrees = 0;
    double shift[3] = {0, 0, 0};
    Mpoint3 apply(Mpoint3 p) const {
        const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        const double u = axis[0] / len, v = axis[1] / len, w = axis[2] / len;
        const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        const double d = u * p.x + v * p.y + w * p.z;
        const Mpoint3 r = {u * d * (1 - c) + p.x * c + (-w * p.y + v * p.z) * s,
                           v * d * (1 - c) + p.y * c + (w * p.x - u * p.z) * s,
                           w * d * (1 - c) + p.z * c + (-v * p.x + u * p.y) * s};
        return {r.x + shift[0], r.y + shift[1], r.z + shift[2]};
    }
};

// A list from points and triangles, owned by the caller (soFreeTriList).
inline TriList* makeList(const std::vector<Mpoint3>& points, const std::vector<std::array<int, 4>>& tris) {
    TriList* l = soInitTriList();
    l->nverts = static_cast<int>(points.size());
    l->ntris = static_cast<int>(tris.size());
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * (points.size() + 1)));
    l->tris = static_cast<TriListTriangle*>(std::calloc(tris.size() + 1, sizeof(TriListTriangle)));
    for (std::size_t i = 0; i < points.size(); ++i) l->verts[i] = points[i];
    for (std::size_t i = 0; i < tris.size(); ++i) {
        for (int k = 0; k < 3; ++k) l->tris[i].vertex[k] = tris[i][k];
        l->tris[i].kind = tris[i][3];
    }
    soComputeTriListBounds(l);
    return l;
}

// The box lo..hi, its faces facing out, each face two triangles whose
// shared diagonal is free (kind 1: the two face edges first).
inline TriList* box(const double lo[3], const double hi[3], const Pose& pose = {}, bool inward = false) {
    std::vector<Mpoint3> p;
    for (int i = 0; i < 8; ++i)
        p.push_back(pose.apply({(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]}));
    // Each face counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<std::array<int, 4>> tris;
    for (const auto& f : faces) {
        std::array<int, 4> t1 = {f[0], f[1], f[2], 1}, t2 = {f[2], f[3], f[0], 1};
        if (inward) {
            t1 = {f[2], f[1], f[0], 1};
            t2 = {f[0], f[3], f[2], 1};
        }
        tris.push_back(t1);
        tris.push_back(t2);
    }
    return makeList(p, tris);
}

inline TriList* box(double x0, double y0, double z0, double x1, double y1, double z1, const Pose& pose = {}) {
    const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    return box(lo, hi, pose);
}

// Closed: every directed edge of the list (by position, so that merged
// points count as one) has exactly one reverse. The number of directed
// edges without one, or with more than one.
inline int unmatchedEdges(const TriList* l) {
    std::map<std::pair<int, int>, int> edges;
    for (int t = 0; t < l->ntris; ++t)
        for (int k = 0; k < 3; ++k) ++edges[{l->tris[t].vertex[k], l->tris[t].vertex[(k + 1) % 3]}];
    int bad = 0;
    for (const auto& [e, n] : edges) {
        auto r = edges.find({e.second, e.first});
        if (n != 1 || r == edges.end() || r->second != 1) ++bad;
    }
    return bad;
}

}  // namespace solidtest

#include "work/geology/kernel/kernel.h"

namespace solidtest {

// A terrain z = f(x, y) on an n x n grid of spacing h over a footprint
// turned by `degrees` about its corner (x0, y0), extruded down to a flat
// base at `base`: the top's triangles all constrained (kind 0), the side
// walls' diagonals free (kind 1), the base triangulated by the kernel.
struct Terrain {
    int n;
    double h, x0, y0, degrees, base;
    double (*f)(double, double);
    Mpoint3 at(int i, int j) const {
        const double a = degrees * M_PI / 180.0, u = i * h, v = j * h;
        const double x = x0 + u * std::cos(a) - v * std::sin(a), y = y0 + u * std::sin(a) + v * std::cos(a);
        return {x, y, f(x, y)};
    }
    int top(int i, int j) const { return j * n + i; }
    // The top's triangles, counter-clockwise from above.
    std::vector<std::array<int, 3>> topTriangles() const {
        std::vector<std::array<int, 3>> t;
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                t.push_back({top(i, j), top(i + 1, j), top(i + 1, j + 1)});
                t.push_back({top(i, j), top(i + 1, j + 1), top(i, j + 1)});
            }
        return t;
    }
    std::vector<Mpoint3> topPoints() const {
        std::vector<Mpoint3> p;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) p.push_back(at(i, j));
        return p;
    }
    // The boundary of the top counter-clockwise from above.
    std::vector<int> ring() const {
        std::vector<int> r;
        for (int i = 0; i + 1 < n; ++i) r.push_back(top(i, 0));
        for (int j = 0; j + 1 < n; ++j) r.push_back(top(n - 1, j));
        for (int i = n - 1; i > 0; --i) r.push_back(top(i, n - 1));
        for (int j = n - 1; j > 0; --j) r.push_back(top(0, j));
        return r;
    }
    TriList* solid() const {
        std::vector<Mpoint3> p = topPoints();
        std::vector<std::array<int, 4>> tris;
        for (const auto& t : topTriangles()) tris.push_back({t[0], t[1], t[2], 0});
        const std::vector<int> r = ring();
        const int m = static_cast<int>(r.size()), first = static_cast<int>(p.size());
        for (int k = 0; k < m; ++k) p.push_back({p[r[k]].x, p[r[k]].y, base});
        for (int k = 0; k < m; ++k) {
            const int G = r[k], J = r[(k + 1) % m], bG = first + k, bJ = first + (k + 1) % m;
            tris.push_back({bG, bJ, J, 1});
            tris.push_back({J, G, bG, 1});
        }
        // The base cap, clockwise from above so that it faces down.
        std::vector<std::int32_t> polygon, flags(m, 1), state(m);
        for (int k = m - 1; k >= 0; --k) polygon.push_back(first + k);
        std::vector<Mpoint3> turns(m);
        std::vector<std::int32_t> capTris(3 * m), capFree(m), capNeighbours(3 * m);
        int count = 0;
        teTriangulatePolygon(p.data(), m, polygon.data(), &count, capTris.data(), capFree.data(), flags.data(),
                             state.data(), turns.data());
        teMakeDelaunay(count, capTris.data(), capNeighbours.data(), capFree.data(), p.data());
        for (int t = 0; t < count; ++t) tris.push_back({capTris[3 * t], capTris[3 * t + 1], capTris[3 * t + 2], capFree[t]});
        return makeList(p, tris);
    }
};

}  // namespace solidtest
