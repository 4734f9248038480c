// Models, point sets and a reference kriging system for the kriging tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "interp/frame/frame_fixture.h"
#include "data/interp/kriging/kriging.h"

// Puts the kriging settings and the current model back after a test.
class KrigingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from a clean run, then saves the globals before the test's own empty model
        // becomes the current one. Tests change krigingSettings freely and rely on this copy.
        ikBeginKrigingRun();
        saved_ = krigingSettings;
        savedCurrent_ = currentKrigingData;
        data_ = ikNewKrigingDataType();
        currentKrigingData = data_;
    }
    void TearDown() override {
        // Drops the estimation and whatever singular systems the test met.
        ikBeginKrigingRun();
        krigingSettings = saved_;
        // The global pointer is moved off data_ before the model is freed, so it never refers to
        // freed memory.
        currentKrigingData = savedCurrent_;
        ikFreeKrigingData(data_);
    }
    // Adds a structure to data_ and returns it for further changes. It belongs to the model, so
    // tests do not free it. The defaults make it isotropic: no rotation and both axis ratios 1.
    // For type 3 range holds the exponent.
    NestedStructure* addStructure(int type, double nugget, double contribution, double range,
                                  double azimuth = 0, double dip = 0, double plunge = 0, double a1 = 1,
                                  double a2 = 1) {
        NestedStructure* s = ikNewNestedStructure(data_);
        s->modelType = type;
        s->nugget = nugget;
        s->contribution = contribution;
        s->range = range;
        s->azimuth = azimuth;
        s->dip = dip;
        s->plunge = plunge;
        s->anisotropy1 = a1;
        s->anisotropy2 = a2;
        return s;
    }
    // A search grid of n blocks of the given size per axis from 0.
    static void grid(int n, double size, int nz = -1) {
        for (int a = 0; a < 3; ++a) {
            // A negative nz means the same count as the other axes. Zero is a real value and
            // leaves the z axis without blocks, as the input checks need.
            krigingSettings.searchGrid[a].blockCount = a == 2 && nz >= 0 ? nz : n;
            krigingSettings.searchGrid[a].blockSize = size;
            krigingSettings.searchGrid[a].origin = 0.0;
        }
    }
    KrigingData* data_ = nullptr;

private:
    KrigingSettings saved_;
    KrigingData* savedCurrent_ = nullptr;
};

// Random points well apart in [0, 1000]^d with random values.
inline void fillSpread(PointSet& set, int count, unsigned seed, bool is2D, double lo = 0.0, double hi = 1000.0) {
    // Draws points and rejects those closer than 5 to an accepted one, which keeps coincident
    // points and near-singular systems out of the tests. A seed repeats the same set within one
    // standard library. The loop ends only when count points are found, so the area must have room
    // for them. Values are whole numbers from -50 to 50.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(lo, hi), value(-50.0, 50.0);
    std::vector<std::array<double, 3>> taken;
    while (static_cast<int>(taken.size()) < count) {
        const std::array<double, 3> p = {pick(random), pick(random), is2D ? 0.0 : pick(random)};
        bool apart = true;
        for (const auto& q : taken)
            if (std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) < 5.0) apart = false;
        if (!apart) continue;
        taken.push_back(p);
        set.add(p[0], p[1], std::round(value(random)), p[2]);
    }
}

// Dense Gaussian elimination in long double with full row pivoting.
inline std::vector<double> referenceSolve(std::vector<std::vector<long double>> a, std::vector<long double> b) {
    // Both arguments are copies, so the caller's right-hand side survives the elimination;
    // textbook() needs it again for the variance. A singular matrix is not detected and would
    // divide by zero.
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Row exchanges are essential here: gamma is 0 on the diagonal of a kriging matrix, and so
        // is the block of the conditions.
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        std::swap(b[k], b[p]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const long double f = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    std::vector<long double> xl(n);
    // Counts down with an unsigned index: the test comes before the decrement, so n = 3 visits 2,
    // 1, 0 and stops without wrapping.
    for (std::size_t i = n; i-- > 0;) {
        long double v = b[i];
        for (std::size_t j = i + 1; j < n; ++j) v -= a[i][j] * xl[j];
        xl[i] = v / a[i][i];
        x[i] = static_cast<double>(xl[i]);
    }
    return x;
}

// The variogram shape for a contribution of 1. The spherical model tests h >= a before dividing,
// so a range of 0 gives 1. With a = 400, h = 200 gives 0.75 - 0.0625 = 0.6875. For the power model
// a is the exponent.
inline double unitTerm(int type, double a, double h) {
    switch (type) {
    case 0: return h >= a ? 1.0 : 1.5 * h / a - 0.5 * std::pow(h / a, 3);
    case 1: return 1.0 - std::exp(-3.0 * h / a);
    case 2: return 1.0 - std::exp(-3.0 * h * h / (a * a));
    default: return std::pow(h, a);
    }
}

struct Textbook {
    double estimate;
    double variance;
};

// [Gamma F; F' 0][lambda; mu] = [gamma0; f0] over the given neighbours, with
// gamma(h) = c0 + sum cc_i g_i(h_i) for h > 0 and the drift terms evaluated
// at each point's position relative to the target plus half a block, in
// units of driftUnit.
inline Textbook textbook(const KrigingData* data, const std::vector<std::array<double, 4>>& near, const double t[3],
                  const double half[3], const int drift[9], double driftUnit = 1.0) {
    // The model needs at least one structure, since the nugget structure is dereferenced and
    // rot[0] is read below.
    const NestedStructure* nuggetStructure = ikiFindNuggetStructure(data);
    const double c0 = nuggetStructure->nugget;
    std::vector<const NestedStructure*> list;
    std::vector<KrigingRotation> rot;
    for (const NestedStructure* s = data->nestedStructures; s; s = s->next) {
        list.push_back(s);
        KrigingRotation r;
        ikiSetRotation(s->azimuth, s->dip, s->plunge, s->anisotropy1, s->anisotropy2, &r);
        rot.push_back(r);
    }
    // Points with a squared distance under 1e-5, about 0.003 in length, count as the same place
    // and give 0 instead of the nugget. That test uses the first structure's rotation, whereas
    // each structure's term measures h with its own.
    auto gamma = [&](const double* p, const double* q) {
        if (ikiSquaredAnisotropicDistance(p[0], p[1], p[2], q[0], q[1], q[2], rot[0]) < 1e-5) return 0.0L;
        long double g = c0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const double h = std::sqrt(ikiSquaredAnisotropicDistance(p[0], p[1], p[2], q[0], q[1], q[2], rot[i]));
            g += (list[i]->contribution - c0) * unitTerm(list[i]->modelType, list[i]->range, h);
        }
        return g;
    };
    auto term = [&](int k, const double* position) {
        const double r[3] = {position[0] / driftUnit, position[1] / driftUnit, position[2] / driftUnit};
        switch (k) {
        case 0: return r[0];
        case 1: return r[1];
        case 2: return r[2];
        case 3: return r[0] * r[0];
        case 4: return r[1] * r[1];
        case 5: return r[2] * r[2];
        case 6: return r[0] * r[1];
        case 7: return r[0] * r[2];
        default: return r[1] * r[2];
        }
    };
    std::vector<int> terms;
    for (int k = 0; k < 9; ++k)
        if (drift[k]) terms.push_back(k);
    // One row per neighbour, one for the weights' sum of 1 and one per drift term: 16 neighbours
    // with 5 terms give 22.
    const std::size_t n = near.size(), m = n + 1 + terms.size();
    std::vector<std::vector<long double>> a(m, std::vector<long double>(m, 0.0L));
    std::vector<long double> b(m, 0.0L);
    const double origin[3] = {half[0], half[1], half[2]};
    std::vector<std::array<double, 3>> rel(n);
    // Moves the target to half. With the target at 250, a neighbour at 300 and half a block of
    // 62.5, the neighbour lies at 112.5 and the target at 62.5.
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) rel[i][c] = near[i][c] - t[c] + half[c];
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) a[i][j] = gamma(rel[i].data(), rel[j].data());
        a[i][n] = a[n][i] = 1.0L;
        b[i] = gamma(rel[i].data(), origin);
        for (std::size_t k = 0; k < terms.size(); ++k) a[i][n + 1 + k] = a[n + 1 + k][i] = term(terms[k], rel[i].data());
    }
    b[n] = 1.0L;
    for (std::size_t k = 0; k < terms.size(); ++k) b[n + 1 + k] = term(terms[k], origin);
    const std::vector<double> x = referenceSolve(a, b);
    Textbook r{0.0, 0.0};
    long double e = 0.0L, v = 0.0L;
    // The estimate uses the n weights only. The variance runs over all m unknowns, because the
    // multipliers of the conditions contribute to it as well.
    for (std::size_t i = 0; i < n; ++i) e += x[i] * near[i][3];
    for (std::size_t i = 0; i < m; ++i) v += x[i] * b[i];
    r.estimate = static_cast<double>(e);
    r.variance = static_cast<double>(v);
    return r;
}
