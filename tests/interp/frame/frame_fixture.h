// Point sets for the interpolation tests: a vertex list and its triangle
// list, freed at the end, and the fields the tests sample.
#pragma once

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "work/interp/frame/interpolate.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/tin/tin.h"

struct PointSet {
    VertexList list;
    TriangleList triangles;
    std::vector<TinVertex*> inOrder;  // list order (newest first, as the list holds them)

    PointSet() {
        vrInitVertexList(&list);
        trInitTriangleList(&triangles);
    }
    ~PointSet() {
        trFreeTriangleList(&triangles);
        vrClearTriangleLinks(&list);
        vrFreeVertexList(&list);
    }
    PointSet(const PointSet&) = delete;
    PointSet& operator=(const PointSet&) = delete;

    TinVertex* add(double x, double y, double value, double z = 0.0) {
        TinVertex* v = nullptr;
        vrNewVertex(&list, &v);
        v->x = x;
        v->y = y;
        v->z = z;
        v->value = static_cast<float>(value);
        inOrder.insert(inOrder.begin(), v);
        return v;
    }
};

using Field2 = std::function<double(double, double)>;
using Field3 = std::function<double(double, double, double)>;

inline double linearField(double x, double y) { return 2 * x + 3 * y + 1; }
inline double quadraticField(double x, double y) { return 1 + 2 * x + 3 * y + 4 * x * x + 5 * x * y + 6 * y * y; }

// Points on the 1/8 lattice of [0, 10]^2 (so every field value above is
// exact in single precision), distinct, with a fixed seed.
inline void fillLattice2D(PointSet& set, int count, unsigned seed, const Field2& f) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 80);
    std::set<std::pair<int, int>> used;
    while (static_cast<int>(used.size()) < count) {
        const int i = pick(random), j = pick(random);
        if (!used.insert({i, j}).second) continue;
        set.add(i / 8.0, j / 8.0, f(i / 8.0, j / 8.0));
    }
}

inline void fillUniform2D(PointSet& set, int count, unsigned seed, const Field2& f) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(0.0, 10.0);
    for (int k = 0; k < count; ++k) {
        const double x = pick(random), y = pick(random);
        set.add(x, y, f(x, y));
    }
}

// A 2D run from initialisation to the end; values at the targets.
inline std::vector<double> run2D(PointSet& set, const std::vector<std::pair<double, double>>& targets,
                                 bool* prepared = nullptr) {
    std::vector<double> out;
    if (!inInitializeInterpolate2D()) return out;
    const bool ok = inPrepareInterpolate2D(&set.list, &set.triangles, 0);
    if (prepared) *prepared = ok;
    if (ok) {
        for (const auto& t : targets) {
            std::uint8_t failed = 0;
            out.push_back(inInterpolate2D(t.first, t.second, &set.list, &set.triangles, &failed));
            if (failed) out.back() = NAN;
        }
    }
    inEndInterpolate2D(&set.triangles, &set.list);
    inFreeInterpolate2D();
    return out;
}

inline std::vector<std::pair<double, double>> interiorTargets(int count, unsigned seed, double lo = 3.0,
                                                              double hi = 7.0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(lo, hi);
    std::vector<std::pair<double, double>> t;
    for (int k = 0; k < count; ++k) t.push_back({pick(random), pick(random)});
    return t;
}
