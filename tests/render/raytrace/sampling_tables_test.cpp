// The sampling tables from a fixed seed: what they hold, the jitter pairs
// and samples, and random directions in a cone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "render/raytrace/sampling_tables.h"

namespace {

// A generator in the state the tables leave theirs in.
std::minstd_rand afterTables(unsigned long seed, double u[1024], double v[1024], int p[1024]) {
    std::minstd_rand g(static_cast<std::minstd_rand::result_type>(seed));
    for (int i = 0; i < 1024; ++i) u[i] = g() / 2147483647.0;
    for (int i = 0; i < 1024; ++i) v[i] = g() / 2147483647.0;
    for (int i = 0; i < 1024; ++i) p[i] = static_cast<int>(g() % 1024);
    return g;
}

TEST(SamplingTables, JitterPairsAndSamples) {
    static double U[1024], V[1024];
    static int P[1024];
    afterTables(4242, U, V, P);
    ASSERT_EQ(rtSeedJitterTables(4242), 0);
    // Seeding the standard generator changes nothing here.
    std::srand(1);
    const int cases[][3] = {{0, 0, 1}, {5, 7, 1}, {5, 7, 2}, {1023, 1, 3}, {2000, 4000, 9}, {-3, 2, 1}};
    for (const auto& c : cases) {
        const int x = c[0], y = c[1], s = c[2];
        double u = -1, v = -1;
        rtiJitterPair(x, y, s, &u, &v);
        EXPECT_EQ(u, U[(P[(x + s) & 1023] + 4 * y + x) & 1023]) << x << " " << y << " " << s;
        EXPECT_EQ(v, V[(P[(y + s) & 1023] + 4 * x + y) & 1023]) << x << " " << y << " " << s;
        double u2, v2;
        rtiJitterPair(x, y, s, &u2, &v2);
        EXPECT_EQ(u, u2);
        EXPECT_EQ(v, v2);
        EXPECT_GT(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    // Four samples: c = 0, 1, 0, 1 along both axes.
    const int expectC[4] = {0, 1, 0, 1};
    for (int s = 1; s <= 4; ++s) {
        double px, py, u, v;
        rtiJitterSample(10, 20, s, 4, &px, &py);
        rtiJitterPair(10, 20, s, &u, &v);
        EXPECT_DOUBLE_EQ(px, 10 + expectC[s - 1] * 0.5 + 0.5 * u) << s;
        EXPECT_DOUBLE_EQ(py, 20 + expectC[s - 1] * 0.5 + 0.5 * v) << s;
    }
    // No samples asked for: one, inside the pixel.
    double px, py;
    rtiJitterSample(3, 4, 1, 0, &px, &py);
    EXPECT_GE(px, 3.0);
    EXPECT_LT(px, 4.0);
    EXPECT_GE(py, 4.0);
    EXPECT_LT(py, 5.0);
}

TEST(SamplingTables, RandomDirectionsInACone) {
    static double U[1024], V[1024];
    static int P[1024];
    struct Case {
        double n[3];
        double spread, used;
        double u[3], w[3];  // e x n and n x u, unit
    };
    const Case cases[] = {
        {{0, 0, 1}, 0.7, 0.7, {1, 0, 0}, {0, 1, 0}},        // auxiliary axis y
        {{1, 0, 0}, -0.5, 0.5, {0, 1, 0}, {0, 0, 1}},       // z; a negative spread is its size
        {{0, 2, 1}, 3.0, 1.0, {0, -1 / std::sqrt(5.0), 2 / std::sqrt(5.0)}, {1, 0, 0}},  // x; spread at most 1
        {{0, 0, 5}, 0.0, 0.0, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        std::minstd_rand g = afterTables(99, U, V, P);
        ASSERT_EQ(rtSeedJitterTables(99), 0);
        double out[3];
        rtiRandomDirectionInCone(c.n, c.spread, out);
        const double theta = 6.283185308 * (g() / 2147483647.0);
        const double rho = c.used * (g() / 2147483647.0);
        double e[3], len = 0.0;
        for (int a = 0; a < 3; ++a) {
            e[a] = c.n[a] + rho * (std::cos(theta) * c.u[a] + std::sin(theta) * c.w[a]);
            len += e[a] * e[a];
        }
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(out[a], e[a] / std::sqrt(len), 1e-12) << c.spread << " axis " << a;
    }
}

}  // namespace
