// An independent check of a 3D Delaunay tetrahedralisation: orientation,
// empty circumspheres (computed here in long double, found through a
// uniform grid of the points), neighbour symmetry, convex hull faces and
// the use of every point. It shares no geometry with the code under test.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/mesh/tetra.h"
#include "data/tin/tin.h"

namespace tetracheck {

using Real = long double;

struct Sphere {
    Real x, y, z, r2;
    bool ok;
};

inline Real orient(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* d) {
    const Real bx = b->x - a->x, by = b->y - a->y, bz = b->z - a->z;
    const Real cx = c->x - a->x, cy = c->y - a->y, cz = c->z - a->z;
    const Real dx = d->x - a->x, dy = d->y - a->y, dz = d->z - a->z;
    return (by * cz - bz * cy) * dx + (bz * cx - bx * cz) * dy + (bx * cy - by * cx) * dz;
}

// Centre relative to vertex a solves 2 M c = |rows|^2 by Cramer's rule.
inline Sphere sphere(const Tetra* t) {
    const TinVertex* a = t->vertices[0];
    Real m[3][3], rhs[3];
    for (int i = 0; i < 3; ++i) {
        const TinVertex* v = t->vertices[i + 1];
        m[i][0] = v->x - a->x;
        m[i][1] = v->y - a->y;
        m[i][2] = v->z - a->z;
        rhs[i] = (m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2]) / 2;
    }
    auto det = [](Real q[3][3]) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
               q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    const Real d = det(m);
    if (d == 0) return {0, 0, 0, 0, false};
    Real c[3];
    for (int k = 0; k < 3; ++k) {
        Real q[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) q[i][j] = (j == k) ? rhs[i] : m[i][j];
        c[k] = det(q) / d;
    }
    return {a->x + c[0], a->y + c[1], a->z + c[2], c[0] * c[0] + c[1] * c[1] + c[2] * c[2], true};
}

struct Options {
    Real sphereTolerance = 0;  // a vertex counts as inside when r^2 - d^2 exceeds this
    int inputCount = -1;       // points before duplicates were dropped, when known
    int duplicates = -1;       // duplicates expected, when known
};

// Empty when the tetrahedralisation is sound, else the first defect found.
inline std::string check(const VertexList& vertices, const TetraList& tetras, const Options& options = {}) {
    char buf[256];
    int counted = 0;
    for (const Tetra* t = tetras.first; t; t = t->next) ++counted;
    if (counted != tetras.count) return "list count differs from its chain";
    if (tetras.count == 0) return "no tetrahedra";

    // Orientation and neighbour symmetry.
    for (const Tetra* t = tetras.first; t; t = t->next) {
        if (orient(t->vertices[0], t->vertices[1], t->vertices[2], t->vertices[3]) <= 0) {
            std::snprintf(buf, sizeof buf, "tetrahedron %d is not positively oriented", t->id);
            return buf;
        }
        for (int i = 0; i < 4; ++i) {
            const Tetra* n = t->neighbors[i];
            if (!n) continue;
            int back = 0, shared = 0;
            for (int j = 0; j < 4; ++j) back += n->neighbors[j] == t;
            for (int j = 0; j < 4; ++j)
                if (j != i)
                    for (int k = 0; k < 4; ++k) shared += n->vertices[k] == t->vertices[j];
            if (back != 1 || shared != 3) {
                std::snprintf(buf, sizeof buf, "tetrahedron %d and its neighbour %d disagree", t->id, n->id);
                return buf;
            }
            // The neighbour's fourth vertex lies beyond the shared face.
            const Tetra* far = n;
            const TinVertex* apex = nullptr;
            for (int k = 0; k < 4; ++k) {
                bool inT = false;
                for (int j = 0; j < 4; ++j) inT = inT || far->vertices[k] == t->vertices[j];
                if (!inT) apex = far->vertices[k];
            }
            const TinVertex* face[3];
            int m = 0;
            for (int j = 0; j < 4; ++j)
                if (j != i) face[m++] = t->vertices[j];
            const Real own = orient(face[0], face[1], face[2], t->vertices[i]);
            const Real other = orient(face[0], face[1], face[2], apex);
            if (own * other >= 0) {
                std::snprintf(buf, sizeof buf, "tetrahedra %d and %d overlap", t->id, n->id);
                return buf;
            }
        }
    }

    // Every listed vertex is a corner; gather hull faces.
    std::vector<const TinVertex*> points;
    for (const TinVertex* v = vertices.first; v; v = v->next) points.push_back(v);
    std::unordered_map<const TinVertex*, int> used;
    used.reserve(points.size() * 2);
    for (const Tetra* t = tetras.first; t; t = t->next)
        for (const TinVertex* v : t->vertices) ++used[v];
    for (const TinVertex* v : points)
        if (!used.count(v)) {
            std::snprintf(buf, sizeof buf, "point %d (%g, %g, %g) is in no tetrahedron", v->id, v->x, v->y, v->z);
            return buf;
        }
    if (used.size() != points.size()) return "a tetrahedron uses a point that is not in the list";
    if (options.inputCount >= 0 && options.duplicates >= 0 &&
        static_cast<int>(points.size()) != options.inputCount - options.duplicates)
        return "points lost or kept beyond the duplicates";

    // Hull faces are convex: every hull vertex on the inner side of each
    // (the other points lie in tetrahedra, inside the hull).
    std::vector<const TinVertex*> hullPoints;
    {
        std::unordered_map<const TinVertex*, bool> onHull;
        for (const Tetra* t = tetras.first; t; t = t->next)
            for (int i = 0; i < 4; ++i)
                if (!t->neighbors[i])
                    for (int j = 0; j < 4; ++j)
                        if (j != i) onHull[t->vertices[j]] = true;
        for (const auto& entry : onHull) hullPoints.push_back(entry.first);
    }
    for (const Tetra* t = tetras.first; t; t = t->next)
        for (int i = 0; i < 4; ++i) {
            if (t->neighbors[i]) continue;
            const TinVertex* face[3];
            int m = 0;
            for (int j = 0; j < 4; ++j)
                if (j != i) face[m++] = t->vertices[j];
            const Real inner = orient(face[0], face[1], face[2], t->vertices[i]);
            const Real scale = std::fabs(inner);
            for (const TinVertex* v : hullPoints) {
                const Real s = orient(face[0], face[1], face[2], v);
                if (s * inner < 0 && std::fabs(s) > 1e-9L * scale) {
                    std::snprintf(buf, sizeof buf, "point %d lies outside hull face of tetrahedron %d", v->id, t->id);
                    return buf;
                }
            }
        }

    // Empty circumspheres through a uniform grid over the points.
    Real lo[3] = {1e300L, 1e300L, 1e300L}, hi[3] = {-1e300L, -1e300L, -1e300L};
    for (const TinVertex* v : points) {
        const Real c[3] = {v->x, v->y, v->z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::fmin(lo[k], c[k]);
            hi[k] = std::fmax(hi[k], c[k]);
        }
    }
    const int cells = std::max(1, static_cast<int>(std::cbrt(points.size() / 2.0)));
    auto cellOf = [&](Real c, int k) {
        const Real span = hi[k] - lo[k];
        int i = span > 0 ? static_cast<int>((c - lo[k]) / span * cells) : 0;
        return std::min(std::max(i, 0), cells - 1);
    };
    // The points of cell c are byCell[start[c]] up to byCell[start[c + 1]],
    // in list order: flat arrays rather than a map of lists, as the
    // cells are read a few dozen times a tetrahedron.
    auto key = [&](int i, int j, int k) { return (static_cast<std::size_t>(i) * cells + j) * cells + k; };
    std::vector<std::size_t> cellOfPoint(points.size());
    std::vector<std::size_t> start(static_cast<std::size_t>(cells) * cells * cells + 1, 0);
    for (std::size_t q = 0; q < points.size(); ++q) {
        const TinVertex* v = points[q];
        cellOfPoint[q] = key(cellOf(v->x, 0), cellOf(v->y, 1), cellOf(v->z, 2));
        ++start[cellOfPoint[q] + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<const TinVertex*> byCell(points.size());
    {
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t q = 0; q < points.size(); ++q) byCell[fill[cellOfPoint[q]]++] = points[q];
    }
    for (const Tetra* t = tetras.first; t; t = t->next) {
        const Sphere s = sphere(t);
        if (!s.ok) return "a flat tetrahedron";
        const Real r = std::sqrt(s.r2);
        const int i0 = cellOf(s.x - r, 0), i1 = cellOf(s.x + r, 0);
        const int j0 = cellOf(s.y - r, 1), j1 = cellOf(s.y + r, 1);
        const int k0 = cellOf(s.z - r, 2), k1 = cellOf(s.z + r, 2);
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                for (int k = k0; k <= k1; ++k) {
                    // Skip cells the sphere misses: the huge spheres of flat
                    // hull tetrahedra span the box but cut few cells.
                    const int idx[3] = {i, j, k};
                    const Real centre[3] = {s.x, s.y, s.z};
                    Real gap = 0;
                    for (int a = 0; a < 3; ++a) {
                        const Real size = (hi[a] - lo[a]) / cells;
                        const Real cLo = lo[a] + idx[a] * size, cHi = cLo + size;
                        const Real d = centre[a] < cLo ? cLo - centre[a] : (centre[a] > cHi ? centre[a] - cHi : 0);
                        gap += d * d;
                    }
                    if (gap > s.r2 * (1 + 1e-9L)) continue;
                    const std::size_t c = key(i, j, k);
                    for (std::size_t q = start[c]; q < start[c + 1]; ++q) {
                        const TinVertex* v = byCell[q];
                        const Real dx = v->x - s.x, dy = v->y - s.y, dz = v->z - s.z;
                        const Real inside = s.r2 - (dx * dx + dy * dy + dz * dz);
                        // Relative slack for the rounding of nearly flat hull
                        // tetrahedra, whose spheres are huge.
                        if (inside > options.sphereTolerance + 1e-12L * s.r2) {
                            std::snprintf(buf, sizeof buf, "point %d lies inside the circumsphere of tetrahedron %d "
                                          "(by %Lg of r^2 %Lg)",
                                          v->id, t->id, inside, s.r2);
                            return buf;
                        }
                    }
                }
    }
    return {};
}

inline Real totalVolume(const TetraList& tetras) {
    Real sum = 0;
    for (const Tetra* t = tetras.first; t; t = t->next)
        sum += orient(t->vertices[0], t->vertices[1], t->vertices[2], t->vertices[3]) / 6;
    return sum;
}

}  // namespace tetracheck
