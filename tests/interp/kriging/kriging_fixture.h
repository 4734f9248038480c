// Models, point sets and a reference kriging system for the kriging tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "interp/frame/frame_fixture.h"
#include "interp/kriging/kriging.h"

// Puts the kriging settings and the current model back after a test.
class KrigingTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = krigingSettings;
        savedCurrent_ = currentKrigingData;
        data_ = ikNewKrigingDataType();
        currentKrigingData = data_;
    }
    void TearDown() override {
        ikEndKriging();
        krigingSettings = saved_;
        currentKrigingData = savedCurrent_;
        ikFreeKrigingData(data_);
    }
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
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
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
    for (std::size_t i = n; i-- > 0;) {
        long double v = b[i];
        for (std::size_t j = i + 1; j < n; ++j) v -= a[i][j] * xl[j];
        xl[i] = v / a[i][i];
        x[i] = static_cast<double>(xl[i]);
    }
    return x;
}
