// The point test: whether a point lies inside a closed surface, by the
// crossings of the upward vertical ray from it, counted once where the ray
// passes through an edge or a vertex shared by several triangles and not at
// all where it only grazes a silhouette.
//
// Only triangles whose plan view comes within reach of the point can count,
// so each operand gets a plan-view grid of its non-vertical triangles, and
// the triangles are marked as visited by a run number instead of flags
// cleared for every test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"

namespace {

// Triangles in index order per cell of a grid over the plan view.
struct PlanIndex {
    const std::int32_t* triangles = nullptr;
    const Mpoint3* points = nullptr;
    int count = -1;
    double x0 = 0, y0 = 0, cell = 1;
    int nx = 1, ny = 1;
    std::vector<std::int64_t> starts;
    std::vector<std::int32_t> items;
    std::vector<std::uint32_t> visited;
    std::uint32_t run = 0;
};

PlanIndex planIndexes[2];

int cellOf(double v, double origin, double cell, int n) {
    const double q = (v - origin) / cell;
    if (!(q > 0.0)) return 0;
    if (q >= n) return n - 1;
    return static_cast<int>(q);
}

// The x range of the triangle within the horizontal band y0..y1.
bool bandRange(const Mpoint3* c, double y0, double y1, double* xmin, double* xmax) {
    *xmin = 1e300;
    *xmax = -1e300;
    auto take = [&](double x) {
        *xmin = std::min(*xmin, x);
        *xmax = std::max(*xmax, x);
    };
    for (int k = 0; k < 3; ++k) {
        const Mpoint3& p = c[k];
        const Mpoint3& q = c[(k + 1) % 3];
        if (p.y >= y0 && p.y <= y1) take(p.x);
        for (double y : {y0, y1})
            if ((p.y < y && q.y > y) || (p.y > y && q.y < y)) take(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y));
    }
    return *xmin <= *xmax;
}

bool vertical(const Mpoint3& n) { return std::fabs(n.z) < sgState.angleTolerance; }

// Builds the grid of the triangles: each is entered in every cell that
// comes within its reach, the tolerance and the reach of the edge tests.
bool build(PlanIndex& index, int count, const std::int32_t* triangles, const Mpoint3* normals) {
    const Mpoint3* points = sgState.points;
    const double t = sgState.engineTolerance;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (vertical(normals[i])) continue;
        ++used;
        for (int k = 0; k < 3; ++k) {
            const Mpoint3& p = points[triangles[3L * i + k]];
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
    }
    index.triangles = triangles;
    index.points = points;
    index.count = count;
    index.visited.assign(static_cast<std::size_t>(count), 0);
    index.run = 0;
    if (used == 0) {
        index.nx = index.ny = 1;
        index.starts.assign(2, 0);
        index.items.clear();
        return true;
    }
    const double w = std::max(hi[0] - lo[0], 1e-300), h = std::max(hi[1] - lo[1], 1e-300);
    double cell = std::sqrt(w * h / used);
    if (!(cell > 0.0)) cell = std::max(w, h);
    index.nx = static_cast<int>(std::clamp(std::ceil(w / cell), 1.0, 4096.0));
    index.ny = static_cast<int>(std::clamp(std::ceil(h / cell), 1.0, 4096.0));
    index.cell = std::max(w / index.nx, h / index.ny);
    index.nx = static_cast<int>(std::clamp(std::ceil(w / index.cell), 1.0, 4096.0));
    index.ny = static_cast<int>(std::clamp(std::ceil(h / index.cell), 1.0, 4096.0));
    index.x0 = lo[0];
    index.y0 = lo[1];
    index.starts.assign(static_cast<std::size_t>(index.nx) * index.ny + 1, 0);
    std::vector<std::int64_t> fill;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            for (std::size_t c = 1; c < index.starts.size(); ++c) index.starts[c] += index.starts[c - 1];
            index.items.resize(static_cast<std::size_t>(index.starts.back()));
            fill.assign(index.starts.begin(), index.starts.end() - 1);
        }
        for (int i = 0; i < count; ++i) {
            if (vertical(normals[i])) continue;
            const Mpoint3 c[3] = {points[triangles[3L * i]], points[triangles[3L * i + 1]],
                                  points[triangles[3L * i + 2]]};
            // An edge value below the tolerance reaches tolerance / length
            // away from the edge's line.
            double reach = t;
            for (int k = 0; k < 3; ++k) {
                const double len = std::hypot(c[(k + 1) % 3].x - c[k].x, c[(k + 1) % 3].y - c[k].y);
                reach = std::max(reach, len > 0.0 ? t / len : 1e300);
            }
            const double bx0 = std::min({c[0].x, c[1].x, c[2].x}) - t, bx1 = std::max({c[0].x, c[1].x, c[2].x}) + t;
            const double by0 = std::min({c[0].y, c[1].y, c[2].y}) - t, by1 = std::max({c[0].y, c[1].y, c[2].y}) + t;
            reach = std::min(reach, std::max(bx1 - bx0, by1 - by0));
            const int row0 = cellOf(by0, index.y0, index.cell, index.ny);
            const int row1 = cellOf(by1, index.y0, index.cell, index.ny);
            for (int row = row0; row <= row1; ++row) {
                const double ya = index.y0 + row * index.cell - reach, yb = index.y0 + (row + 1) * index.cell + reach;
                double xa, xb;
                if (!bandRange(c, std::max(ya, by0), std::min(yb, by1), &xa, &xb)) {
                    // The band holds no corner and no crossing: the whole
                    // triangle's span in x is the safe answer.
                    xa = bx0;
                    xb = bx1;
                }
                const int col0 = cellOf(std::max(xa - reach, bx0), index.x0, index.cell, index.nx);
                const int col1 = cellOf(std::min(xb + reach, bx1), index.x0, index.cell, index.nx);
                for (int col = col0; col <= col1; ++col) {
                    const std::size_t at = static_cast<std::size_t>(row) * index.nx + col;
                    if (pass == 0)
                        ++index.starts[at + 1];
                    else
                        index.items[static_cast<std::size_t>(fill[at]++)] = i;
                }
            }
        }
    }
    return true;
}

PlanIndex* indexFor(int count, const std::int32_t* triangles, const Mpoint3* normals) {
    for (PlanIndex& index : planIndexes)
        if (index.triangles == triangles && index.count == count && index.points == sgState.points) return &index;
    PlanIndex& slot = planIndexes[triangles == sgState.a.triangles ? 0 : 1];
    try {
        build(slot, count, triangles, normals);
    } catch (const std::bad_alloc&) {
        slot = PlanIndex{};
        return nullptr;
    }
    return &slot;
}

bool facesDown(const Mpoint3& n) { return n.z < 0.0; }

}  // namespace

void sgiFreePlanIndexes() {
    for (PlanIndex& index : planIndexes) index = PlanIndex{};
}

int sgiLocatePointInTriangle(const Mpoint3& p, const Mpoint3& v0, const Mpoint3& v1, const Mpoint3& v2) {
    const double t = sgState.engineTolerance;
    if (p.x < std::min({v0.x, v1.x, v2.x}) - t || p.x > std::max({v0.x, v1.x, v2.x}) + t ||
        p.y < std::min({v0.y, v1.y, v2.y}) - t || p.y > std::max({v0.y, v1.y, v2.y}) + t ||
        p.z > std::max({v0.z, v1.z, v2.z}) + t)
        return 2;
    const double w[3] = {(p.y - v0.y) * (v1.x - v0.x) - (p.x - v0.x) * (v1.y - v0.y),
                         (p.y - v1.y) * (v2.x - v1.x) - (p.x - v1.x) * (v2.y - v1.y),
                         (p.y - v2.y) * (v0.x - v2.x) - (p.x - v2.x) * (v0.y - v2.y)};
    int bits = 0;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(w[k]) < t) bits |= 1 << k;
    auto sameSide = [&](int i, int j) { return (w[i] > 0.0 && w[j] > 0.0) || (w[i] < 0.0 && w[j] < 0.0); };
    switch (bits) {
        case 0: return sameSide(0, 1) && sameSide(1, 2) ? 1 : 2;
        // On an edge's line counts only beside the edge itself, where the
        // other two values agree; past its ends the point is outside.
        case 1: return sameSide(1, 2) ? 5 : 2;
        case 2: return sameSide(0, 2) ? 6 : 2;
        case 4: return sameSide(0, 1) ? 7 : 2;
        case 3: return 9;
        case 5: return 8;
        case 6: return 10;
        default: return 7;
    }
}

namespace {

// sgiCountRayCrossing for triangle i found at code c.
int countCrossing(int i, int code, const std::int32_t* triangles, const std::int32_t* neighbors,
                  const Mpoint3* normals, PlanIndex& index) {
    const bool down = facesDown(normals[i]);
    index.visited[i] = index.run;
    if (code == 1) return 1;
    if (code >= 5 && code <= 7) {
        const int e = neighbors[3L * i + (code - 5)];
        if (e == 0) return 1;
        const int n = (e < 0 ? -e : e) - 1;
        index.visited[n] = index.run;
        return facesDown(normals[n]) == down ? 1 : 0;
    }
    const int vertex = triangles[3L * i + (code - 8)];
    int current = i;
    for (int steps = 0; steps <= index.count; ++steps) {
        const std::int32_t* v = triangles + 3L * current;
        const int corner = v[0] == vertex ? 0 : v[1] == vertex ? 1 : v[2] == vertex ? 2 : -1;
        if (corner < 0) return 1;
        const int e = neighbors[3L * current + corner];
        if (e == 0) return 1;
        const int n = (e < 0 ? -e : e) - 1;
        index.visited[n] = index.run;
        if (n == i) return 1;
        if (facesDown(normals[n]) != down) return 0;
        current = n;
    }
    return 1;
}

}  // namespace

int sgiPointInSolid(double x, double y, double z, int count, const std::int32_t* triangles,
                    const std::int32_t* neighbors, const Mpoint3* normals, std::uint8_t* classes) {
    (void)classes;  // the visited marks are kept as run numbers in the index
    if (count <= 0) return 0;
    PlanIndex* index = indexFor(count, triangles, normals);
    if (!index) return 0;
    if (++index->run == 0) {
        std::fill(index->visited.begin(), index->visited.end(), 0u);
        index->run = 1;
    }
    const Mpoint3 p = {x, y, z};
    const double t = sgState.engineTolerance;
    const Mpoint3* points = sgState.points;
    int crossings = 0;
    auto test = [&](int i) {
        if (index->visited[i] == index->run) return;
        const Mpoint3& n = normals[i];
        if (vertical(n)) return;
        const Mpoint3& v0 = points[triangles[3L * i]];
        const int code = sgiLocatePointInTriangle(p, v0, points[triangles[3L * i + 1]], points[triangles[3L * i + 2]]);
        if (code == 2) return;
        const double plane = v0.z - ((p.y - v0.y) * n.y + (p.x - v0.x) * n.x) / n.z;
        if (plane - p.z > -t) crossings += countCrossing(i, code, triangles, neighbors, normals, *index);
    };
    if (sgiPlainSearch) {
        for (int i = 0; i < count; ++i) test(i);
    } else if (std::isfinite(x) && std::isfinite(y)) {
        const int col = cellOf(x, index->x0, index->cell, index->nx);
        const int row = cellOf(y, index->y0, index->cell, index->ny);
        const std::size_t at = static_cast<std::size_t>(row) * index->nx + col;
        for (std::int64_t k = index->starts[at]; k < index->starts[at + 1]; ++k) test(index->items[k]);
    }
    return crossings % 2 == 1 ? 1 : 0;
}
