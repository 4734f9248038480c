// Kriging on sites of every scale and with points closer than the model
// tells apart: universal kriging against an independent long-double solve
// of the same neighbourhood, the estimates of a run with a near-coincident
// pair and its one message, the solver's condition test and the closest
// pair of a point set.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "foundation/recorder.h"
#include "interp/kriging/kriging_fixture.h"
#include "ui/interp/kriging/kriging_ui.h"

namespace {

// A jittered lattice of side x side points over a square of the given size
// at projected-map coordinates, with the value of the field there.
template <class Field>
void fillSite(PointSet& set, int side, double size, double x0, double y0, unsigned seed, Field field) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    const double step = size / side;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const double x = x0 + (i + 0.5 + jitter(random)) * step;
            const double y = y0 + (j + 0.5 + jitter(random)) * step;
            set.add(x, y, field(x, y));
        }
}

// The settings the Kriging Options dialog makes for the points: ten search
// blocks a side over their bounds and the radius raised to their diagonal.
double dialogSearchSetup(const PointSet& set, bool is2D) {
    double b[6] = {1e15, -1e15, 1e15, -1e15, 1e15, -1e15};
    for (const TinVertex* v = set.list.first; v; v = v->next) {
        const double c[3] = {v->x, v->y, is2D ? 0.0 : v->z};
        for (int a = 0; a < 3; ++a) b[2 * a] = std::min(b[2 * a], c[a]), b[2 * a + 1] = std::max(b[2 * a + 1], c[a]);
    }
    const double diagonal = std::hypot(b[1] - b[0], b[3] - b[2], b[5] - b[4]);
    KrigingSettings& k = krigingSettings;
    for (int a = 0; a < 3; ++a) k.searchGrid[a].blockCount = is2D && a == 2 ? 1 : 10;
    if (is2D) k.searchGrid[2].blockSize = 1.0;
    const int modes[3] = {1, 1, 1};
    ikiSetSearchGrid(modes, b);
    k.searchRadius = std::max(k.searchRadius, diagonal);
    return k.searchRadius;
}

struct SiteCase {
    int model;          // 0 spherical, 1 exponential
    double nugget;
    double size;        // metres a side
    double radiusFactor;  // times the radius the dialog sets
};

std::string nameOf(const SiteCase& c) {
    char text[96];
    std::snprintf(text, sizeof text, "%s_%gm_radius%g", c.model == 0 ? "spherical" : "exponential", c.size,
                  c.radiusFactor);
    return text;
}

class UniversalSiteTest : public KrigingTest, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(UniversalSiteTest, EveryRegularSystemAgreesWithALongDoubleSolve) {
    const SiteCase& c = GetParam();
    const double x0 = 512000.0, y0 = 4130000.0, size = c.size;
    // Heads of 50 to about 92 m: a regional gradient and a local swell.
    auto head = [&](double x, double y) {
        const double u = (x - x0) / size, v = (y - y0) / size;
        return 50.0 + 30.0 * u + 8.0 * v + 4.0 * std::sin(7.0 * u) * std::cos(5.0 * v);
    };
    PointSet set;
    fillSite(set, 45, size, x0, y0, 3u, head);
    addStructure(c.model, c.nugget, 60.0, size / 4.0);
    KrigingSettings& k = krigingSettings;
    k.krigingType = 1;
    for (int t = 0; t < 9; ++t) k.driftTerms[t] = t < 2 ? 1 : 0;
    k.defaultValue = 0.0;
    k.outputMode = 0;
    k.searchRadius = 1.0;
    k.searchRadius = dialogSearchSetup(set, true) * c.radiusFactor;
    const int drift[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    const double centred[3] = {0.0, 0.0, 0.0};

    MessageRecorder recorder;
    ikBeginKrigingRun();
    ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
    std::mt19937 random(41);
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    double worst = 0.0;
    for (int target = 0; target < 40; ++target) {
        const double t[3] = {x0 + size * pick(random), y0 + size * pick(random), 0.0};
        std::uint8_t skip = 0;
        const double estimate = ikKrigeAtPoint(true, &skip, t[0], t[1], 0.0);
        double xs[64], ys[64], zs[64], vs[64];
        const int n = ikiSearchForTests(t[0], t[1], 0.0, xs, ys, zs, vs, 64);
        ASSERT_EQ(n, 32);
        std::vector<std::array<double, 4>> near;
        double extent = 0.0;
        for (int i = 0; i < n; ++i) {
            near.push_back({xs[i], ys[i], zs[i], vs[i]});
            extent = std::max({extent, std::fabs(xs[i] - t[0]), std::fabs(ys[i] - t[1])});
        }
        // The drift in a unit of its own: the same system in another basis.
        const Textbook ref = textbook(data_, near, t, centred, drift, 0.37 * extent);
        ASSERT_NE(estimate, 0.0) << nameOf(c) << " target " << target;
        worst = std::max(worst, std::fabs(estimate - ref.estimate) / std::fabs(ref.estimate));
    }
    EXPECT_LE(worst, 1e-9) << nameOf(c);
    ikEndKrigingRun();
    EXPECT_TRUE(recorder.silent()) << recorder.texts()[0];
}

std::vector<SiteCase> siteCases() {
    std::vector<SiteCase> cases;
    for (int model : {0, 1})
        for (double size : {100.0, 1000.0, 3000.0, 10000.0})
            for (double factor : {1.0, 3.0}) cases.push_back({model, model == 0 ? 0.0 : 2.0, size, factor});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sites, UniversalSiteTest, ::testing::ValuesIn(siteCases()),
                         [](const ::testing::TestParamInfo<SiteCase>& info) { return nameOf(info.param); });

// ---- A pair of readings 2 mm apart ---------------------------------------------

struct PairCase {
    const char* name;
    bool is2D;
    double nugget;
    int type;         // 0 ordinary, 1 universal with x and y drift
    double offset;    // between the two readings, metres
    bool singular;    // closer than the model tells points apart
};

class NearPairTest : public KrigingTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(NearPairTest, EstimatesStayNearTheDataAndTheMessageNamesThePair) {
    const PairCase& c = GetParam();
    const double x0 = 640000.0, y0 = 2250000.0, size = 1000.0;
    // A 50 to 88 m head field over a 1 km site.
    auto head = [&](double x, double y) {
        return 69.0 + 19.0 * std::sin(6.2831853 * (x - x0) / size) * std::cos(5.2 * (y - y0) / size);
    };
    PointSet set;
    if (c.is2D) {
        fillSite(set, 40, size, x0, y0, 9u, head);
    } else {
        std::mt19937 random(9);
        std::uniform_real_distribution<double> pick(0.0, 1.0);
        for (int i = 0; i < 1500; ++i) {
            const double x = x0 + size * pick(random), y = y0 + size * pick(random), z = 100.0 * pick(random);
            set.add(x, y, head(x, y) - 0.02 * z, z);
        }
    }
    // Repeated readings of one well.
    const double a[3] = {x0 + 401.25, y0 + 377.5, c.is2D ? 0.0 : 40.0};
    const double b[3] = {a[0] + (c.is2D ? c.offset : 0.0), a[1], a[2] + (c.is2D ? 0.0 : c.offset)};
    set.add(a[0], a[1], 63.545, a[2]);
    set.add(b[0], b[1], 63.242, b[2]);
    double lo = 1e300, hi = -1e300;
    for (const TinVertex* v = set.list.first; v; v = v->next) lo = std::min<double>(lo, v->value), hi = std::max<double>(hi, v->value);
    const double spread = hi - lo;

    addStructure(0, c.nugget, 150.0, 400.0);
    ikNewSamplevariogram(data_);
    KrigingSettings& k = krigingSettings;
    k.krigingType = c.type;
    for (int t = 0; t < 9; ++t) k.driftTerms[t] = c.type == 1 && t < 2 ? 1 : 0;
    k.defaultValue = 0.0;
    k.outputMode = 0;
    dialogSearchSetup(set, c.is2D);
    inOptions2D = Interpolation2DOptions{};
    inOptions3D = Interpolation3DOptions{};
    inOptions2D.method = 4;
    inOptions3D.method = 2;

    MessageRecorder recorder;
    ASSERT_TRUE(c.is2D ? inInitializeInterpolate2D() : inInitializeInterpolate3D());
    ASSERT_TRUE(c.is2D ? inCheckMinimumPoints2D(set.list) : inCheckMinimumPoints3D(set.list));
    // Two preparations, as two time steps or two jackknife points make, end
    // in one message.
    double furthest = 0.0;
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(c.is2D ? inPrepareInterpolate2D(&set.list, &set.triangles, 0)
                           : inPrepareInterpolate3D(&set.list, nullptr, 0));
        for (int i = 0; i < 41; ++i)
            for (int j = 0; j < 41; ++j) {
                // A fine patch around the pair and a coarse view of the site.
                const double x = i < 21 ? a[0] - 10.0 + i : x0 + 50.0 * (i - 21) + 25.0;
                const double y = j < 21 ? a[1] - 10.0 + j : y0 + 50.0 * (j - 21) + 25.0;
                std::uint8_t failed = 0;
                const double v = c.is2D ? inInterpolate2D(x, y, &set.list, &set.triangles, &failed)
                                        : inInterpolate3D(x, y, a[2], &set.list, nullptr, &failed);
                ASSERT_EQ(failed, 0);
                furthest = std::max({furthest, lo - v, v - hi});
            }
        if (c.is2D)
            inEndInterpolate2D(&set.triangles, &set.list);
        else
            inEndInterpolate3D(nullptr, &set.list);
    }
    EXPECT_LE(furthest, spread) << c.name;
    EXPECT_TRUE(recorder.silent());  // nothing before the run ends
    if (c.is2D)
        inFreeInterpolate2D();
    else
        inFreeInterpolate3D();
    inOptions2D = Interpolation2DOptions{};
    inOptions3D = Interpolation3DOptions{};

    if (!c.singular) {
        // Farther apart, the covariances are the model's own and every
        // system is regular.
        EXPECT_TRUE(recorder.silent()) << c.name;
        return;
    }
    ASSERT_EQ(recorder.texts().size(), 1u) << c.name;
    const std::string text = recorder.texts()[0];
    EXPECT_EQ(recorder.messages()[0].kind, mkWarning);
    long affected = 0, total = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%ld of the %ld", &affected, &total), 2) << text;
    EXPECT_GT(affected, 0);
    EXPECT_EQ(total, 2 * 41 * 41);
    EXPECT_NE(text.find("took the value of the nearest data point"), std::string::npos) << text;
    auto point = [&](const double* p) {
        char s[96];
        if (c.is2D)
            std::snprintf(s, sizeof s, "(%.10g, %.10g)", p[0], p[1]);
        else
            std::snprintf(s, sizeof s, "(%.10g, %.10g, %.10g)", p[0], p[1], p[2]);
        return std::string(s);
    };
    char apart[32];
    std::snprintf(apart, sizeof apart, "%.3g apart", c.offset);
    const std::string pair = point(a) + " and " + point(b) + ", " + apart;
    EXPECT_NE(text.find(pair), std::string::npos) << text << "\nwanted " << pair;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, NearPairTest,
    ::testing::Values(PairCase{"ordinary", true, 0.0, 0, 0.002, true},
                      PairCase{"ordinaryNugget", true, 5.0, 0, 0.002, true},
                      PairCase{"universal", true, 0.0, 1, 0.002, true},
                      PairCase{"universalNugget", true, 5.0, 1, 0.002, true},
                      PairCase{"ordinary3D", false, 0.0, 0, 0.002, true},
                      PairCase{"sameSpot", true, 5.0, 0, 0.0, true},
                      PairCase{"fiveMillimetres", true, 0.0, 0, 0.005, false},
                      PairCase{"fiveMillimetresUniversal", true, 0.0, 1, 0.005, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The variance of a singular system is the default value, and says so.
TEST_F(KrigingTest, ASingularVarianceTakesTheDefaultValueAndTheMessageSaysSo) {
    addStructure(0, 0.0, 10.0, 300.0);
    grid(4, 100.0);
    krigingSettings.searchRadius = 1000.0;
    krigingSettings.defaultValue = -9.5;
    krigingSettings.outputMode = 1;
    PointSet set;
    set.add(100, 100, 1.0);
    set.add(100, 100, 2.0);
    set.add(300, 200, 3.0);
    MessageRecorder recorder;
    ikBeginKrigingRun();
    ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
    std::uint8_t skip = 0;
    EXPECT_EQ(ikKrigeAtPoint(true, &skip, 150, 150, 0), -9.5);
    EXPECT_EQ(skip, 1);
    ikEndKrigingRun();
    EXPECT_EQ(recorder.texts(),
              (std::vector<std::string>{"1 of the 1 kriging estimates met a singular or ill-conditioned system and "
                                        "took the default value -9.5. The closest pair of points in the data is "
                                        "(100, 100) and (100, 100), 0 apart; points this close together make the "
                                        "systems around them singular."}));
    // The next run starts afresh.
    ikBeginKrigingRun();
    ikEndKrigingRun();
    EXPECT_EQ(recorder.texts().size(), 1u);
}

// ---- The solver ------------------------------------------------------------------

TEST(KrigingSolve, TheConditionEstimateDecidesWhatIsSingular) {
    struct Case {
        const char* name;
        std::vector<double> matrix;
        double rcond;  // the exact reciprocal condition number (1-norm)
        int code;
    };
    auto hilbert = [](int n) {
        std::vector<double> h;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) h.push_back(1.0 / (i + j + 1));
        return h;
    };
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0, 0},
        {"scaled", {1e-20, 0, 0, 2e-20}, 0.5, 0},
        {"diagonal", {1, 0, 0, 1e-3}, 1e-3, 0},
        {"saddle", {0, 1, 1, 0}, 1.0, 0},
        {"nearlyEqualRows", {1, 1, 1, 1 + 1e-14}, 0.0, 2},
        {"hilbert5", hilbert(5), 1.0 / 943656.0, 0},
        {"hilbert14", hilbert(14), 0.0, 2},
        {"zero", {0, 0, 0, 0}, 0.0, 1},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(c.matrix.size()))));
        std::vector<double> a = c.matrix, b(static_cast<std::size_t>(n), 1.0), x(static_cast<std::size_t>(n), 0.0);
        double rcond = -1.0;
        EXPECT_EQ(ikiSolveKrigingSystem(n, a.data(), b.data(), x.data(), &rcond), c.code) << c.name;
        // A lower bound of the norm of the inverse: the estimate may be
        // larger than the truth but by little on such small matrices.
        if (c.code == 0) {
            EXPECT_GE(rcond, c.rcond * (1 - 1e-9)) << c.name;
            EXPECT_LE(rcond, c.rcond * 3) << c.name;
            std::vector<double> r(static_cast<std::size_t>(n), 1.0);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) r[i] -= c.matrix[static_cast<std::size_t>(i * n + j)] * x[j];
            for (int i = 0; i < n; ++i) EXPECT_NEAR(r[i], 0.0, 1e-9) << c.name;
        }
    }
}

// ---- Closest pair ------------------------------------------------------------------

TEST(KrigingClosestPairTest, AgreesWithEveryPairCompared) {
    struct Case {
        const char* name;
        int count;
        bool flat;         // z all 0
        bool line;         // x all equal
        double plantedGap;  // a pair this far apart added; < 0 for none
    };
    const Case cases[] = {
        {"random2D", 600, true, false, -1.0},   {"random3D", 600, false, false, -1.0},
        {"planted2D", 900, true, false, 0.002}, {"duplicate3D", 500, false, false, 0.0},
        {"oneLine", 400, true, true, -1.0},     {"two", 2, true, false, -1.0},
    };
    for (const Case& c : cases) {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> pick(0.0, 1000.0);
        std::vector<double> x, y, z;
        for (int i = 0; i < c.count; ++i) {
            x.push_back(c.line ? 250.0 : 512000.0 + pick(random));
            y.push_back(4130000.0 + pick(random));
            z.push_back(c.flat ? 0.0 : pick(random));
        }
        if (c.plantedGap >= 0.0) {
            x.push_back(x[17] + c.plantedGap * 0.6);
            y.push_back(y[17] + c.plantedGap * 0.8);
            z.push_back(z[17]);
        }
        const int n = static_cast<int>(x.size());
        double best = 1e300;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) best = std::min(best, std::hypot(x[p] - x[q], y[p] - y[q], z[p] - z[q]));
        const KrigingClosestPair pair = ikiClosestPair(n, x.data(), y.data(), z.data());
        ASSERT_GE(pair.first, 0) << c.name;
        EXPECT_LT(pair.first, pair.second) << c.name;
        EXPECT_EQ(pair.distance, best) << c.name;
        EXPECT_EQ(std::hypot(x[pair.first] - x[pair.second], y[pair.first] - y[pair.second],
                             z[pair.first] - z[pair.second]),
                  best)
            << c.name;
        if (c.plantedGap >= 0.0) {
            EXPECT_EQ(pair.first, 17) << c.name;
            EXPECT_EQ(pair.second, n - 1) << c.name;
        }
    }
    // Fewer than two usable points have no pair.
    const double one[1] = {1.0}, nan[2] = {std::nan(""), 0.0}, zero[2] = {0.0, 0.0};
    EXPECT_EQ(ikiClosestPair(1, one, one, one).first, -1);
    EXPECT_EQ(ikiClosestPair(2, nan, zero, zero).first, -1);
}

}  // namespace
