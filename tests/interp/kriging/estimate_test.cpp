// Kriging estimates and variances against a dense textbook system built for
// the same neighbours, the search against an exhaustive scan, and the
// variogram formulas against hand values.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/recorder.h"
#include "interp/kriging/kriging_fixture.h"

namespace {

// One kriging model to compare with the reference. points also feeds the random seed, and drift
// lists term indexes as textbook() numbers them: 0 to 2 are x, y, z, 3 to 5 their squares, 6 xy, 7
// xz, 8 yz. In a structures row the fourth number is a range for types 0 to 2 but the exponent for
// type 3.
struct ModelCase {
    const char* name;
    bool is2D;
    int points;
    int type;  // 0 ordinary, 1 universal
    std::vector<int> drift;
    std::vector<std::array<double, 9>> structures;  // type, nugget, contribution, range, az, dip, plunge, a1, a2
};

class EstimateTest : public KrigingTest, public ::testing::WithParamInterface<ModelCase> {};

// The reference is built on the neighbours that ikiSearchForTests returns, so this test checks the
// assembly and solution of the system and leaves the choice of neighbours to SearchTest. The grid
// of 8 blocks of 125 spans the 1000 wide point area, and the search arrays of 64 leave room above
// maxPoints = 16.
TEST_P(EstimateTest, EqualsTheTextbookSystemForTheSameNeighbours) {
    const ModelCase& c = GetParam();
    for (const auto& s : c.structures) addStructure(static_cast<int>(s[0]), s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
    PointSet set;
    fillSpread(set, c.points, 7u + static_cast<unsigned>(c.points), c.is2D);
    grid(8, 125.0);
    KrigingSettings& k = krigingSettings;
    k.searchRadius = 450.0;
    k.maxPoints = 16;
    k.minPoints = 1;
    k.krigingType = c.type;
    for (int t = 0; t < 9; ++t) k.driftTerms[t] = 0;
    // All nine flags are cleared first, so that the terms of this case alone are on. Term 2 is
    // switched on here even for universal2D, which leaves it to the kriging code to cope with a z
    // term in 2D.
    for (int t : c.drift) k.driftTerms[t] = 1;
    int drift[9] = {};
    // With every z equal to 0, the terms z, z², xz and yz would add all-zero rows to the system
    // and make it singular, so the 2D reference leaves them out.
    for (int t : c.drift)
        if (!(c.is2D && (t == 2 || t == 5 || t == 7 || t == 8))) drift[t] = 1;
    // Half a block of 125 in each axis. textbook() shifts positions by this much, which matters to
    // the drift terms only, since gamma depends on differences between positions.
    const double half[3] = {62.5, 62.5, c.is2D ? 0.0 : 62.5};
    std::mt19937 random(99);
    std::uniform_real_distribution<double> pick(0.0, 1000.0);
    int compared = 0;
    for (int target = 0; target < 25; ++target) {
        const double t[3] = {pick(random), pick(random), c.is2D ? 0.0 : pick(random)};
        ASSERT_TRUE(ikKrigingPreparation(c.is2D, &set.list));
        double xs[64], ys[64], zs[64], vs[64];
        const int n = ikiSearchForTests(t[0], t[1], t[2], xs, ys, zs, vs, 64);
        std::vector<std::array<double, 4>> near;
        for (int i = 0; i < n; ++i) near.push_back({xs[i], ys[i], zs[i], vs[i]});
        int driftCount = 1;
        for (int d : drift) driftCount += d;
        // The system has one unbiasedness condition plus one per drift term, and a target is
        // compared only with more neighbours than that. universal2D keeps the terms 0, 1, 3, 4 and
        // 6, so driftCount is 6 and at least 7 neighbours are needed.
        if (n <= driftCount) continue;
        const Textbook ref = textbook(data_, near, t, half, drift);
        std::uint8_t skip = 0;
        // outputMode selects what the same call returns: 0 the estimate, 1 the variance. The flag
        // stays 0 for an estimate and comes back 1 for a variance, so the two calls must run in
        // this order for both checks to mean something.
        k.outputMode = 0;
        const double estimate = ikKrigeAtPoint(c.is2D, &skip, t[0], t[1], t[2]);
        EXPECT_EQ(skip, 0);
        k.outputMode = 1;
        const double variance = ikKrigeAtPoint(c.is2D, &skip, t[0], t[1], t[2]);
        EXPECT_EQ(skip, 1);
        // The tolerance is relative above 1 and absolute below it: an estimate of 40 may be off by
        // 4e-8, one of 0.2 by 1e-9.
        EXPECT_NEAR(estimate, ref.estimate, 1e-9 * std::max(1.0, std::fabs(ref.estimate))) << c.name << " " << target;
        EXPECT_NEAR(variance, ref.variance, 1e-9 * std::max(1.0, std::fabs(ref.variance))) << c.name << " " << target;
        ++compared;
        ikEndKriging();
    }
    // Targets with too few neighbours are passed over above. At least 16 of the 25 must really be
    // compared, or a case could pass without having tested anything.
    EXPECT_GT(compared, 15) << c.name;
}

// The power rows carry exponents of 1.5 and 1.2 where the others carry a range. In nested2D the
// rows have nuggets 0 and 3, but the reference takes its nugget from the single structure that
// ikiFindNuggetStructure returns. The lambda supplies the test names, which GoogleTest requires to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Models, EstimateTest,
    ::testing::Values(
        ModelCase{"spherical2D", true, 120, 0, {}, {{0, 2, 30, 400, 0, 0, 0, 1, 1}}},
        ModelCase{"nested2D", true, 200, 0, {},
                  {{0, 0, 3, 250, 30, 0, 0, 0.5, 1}, {1, 3, 20, 600, 0, 0, 0, 1, 1}, {2, 0, 10, 300, 60, 0, 0, 0.7, 1}}},
        ModelCase{"power2D", true, 60, 0, {}, {{3, 1, 0.5, 1.5, 0, 0, 0, 1, 1}}},
        ModelCase{"universal2D", true, 150, 1, {0, 1, 2, 3, 4, 6}, {{1, 1, 40, 500, 20, 0, 0, 0.6, 1}}},
        ModelCase{"nested3D", false, 200, 0, {},
                  {{0, 0.5, 6, 500, 30, 20, 10, 0.6, 0.4}, {2, 0, 4, 700, 0, 0, 0, 1, 1}, {1, 0, 8, 900, 0, 0, 0, 1, 1}}},
        ModelCase{"power3D", false, 100, 0, {}, {{3, 2, 3, 1.2, 0, 0, 0, 1, 1}}},
        ModelCase{"universal3D", false, 200, 1, {0, 1, 2, 5},
                  {{0, 1, 30, 800, 45, 10, 0, 0.8, 0.5}}}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// At a datum the right-hand side equals that datum's own column of the matrix, so its weight is 1
// and all other unknowns are 0. The estimate is then the value itself and the variance gamma(0) =
// 0. This holds despite the nugget of 2, because gamma jumps to the nugget only for h > 0. The
// tolerances scale with the largest value, 50, and with the contribution, 30.
TEST_F(KrigingTest, AtADataPointTheEstimateIsTheValueAndTheVarianceZero) {
    addStructure(1, 2.0, 30.0, 400.0);
    for (bool is2D : {true, false}) {
        PointSet set;
        fillSpread(set, 40, 3, is2D);
        grid(5, 200.0);
        krigingSettings.searchRadius = 2000.0;
        krigingSettings.maxPoints = 20;
        ASSERT_TRUE(ikKrigingPreparation(is2D, &set.list));
        for (TinVertex* v = set.list.first; v; v = v->next) {
            std::uint8_t skip = 0;
            krigingSettings.outputMode = 0;
            EXPECT_NEAR(ikKrigeAtPoint(is2D, &skip, v->x, v->y, v->z), v->value, 1e-9 * 50);
            krigingSettings.outputMode = 1;
            EXPECT_NEAR(ikKrigeAtPoint(is2D, &skip, v->x, v->y, v->z), 0.0, 1e-9 * 30.0);
        }
        ikEndKriging();
    }
}

TEST_F(KrigingTest, CoincidentPointsTakeTheNearestDatumAndTooFewPointsTheDefaultValue) {
    addStructure(0, 0.0, 10.0, 300.0);
    krigingSettings.defaultValue = -777.0;
    grid(4, 100.0);
    krigingSettings.searchRadius = 1000.0;
    {
        // Two points at one place: the system is singular. The estimate is
        // the nearest datum, the variance the default value.
        PointSet set;
        set.add(100, 100, 1.0);
        set.add(100, 100, 2.0);
        set.add(300, 200, 3.0);
        ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
        std::uint8_t skip = 0;
        krigingSettings.outputMode = 0;
        // From (150, 150) the squared distance is 5000 to the coincident pair and 25000 to (300,
        // 200). Both points of the pair are equally near, so either value is accepted. From (290,
        // 190) the nearest datum is the third point, and its value must come back exactly.
        const double estimate = ikKrigeAtPoint(true, &skip, 150, 150, 0);
        EXPECT_TRUE(estimate == 1.0 || estimate == 2.0) << estimate;
        EXPECT_EQ(ikKrigeAtPoint(true, &skip, 290, 190, 0), 3.0);
        krigingSettings.outputMode = 1;
        EXPECT_EQ(ikKrigeAtPoint(true, &skip, 150, 150, 0), -777.0);
    }
    {
        // Universal kriging with x and y drift needs more than three points.
        krigingSettings.outputMode = 0;
        krigingSettings.krigingType = 1;
        // The constant and the x and y terms make three conditions. Three points are therefore
        // still too few and give the default value, while the fourth point added below makes the
        // system solvable.
        krigingSettings.driftTerms[0] = krigingSettings.driftTerms[1] = 1;
        PointSet set;
        set.add(100, 100, 1.0);
        set.add(300, 120, 2.0);
        set.add(150, 330, 3.0);
        ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
        std::uint8_t skip = 0;
        EXPECT_EQ(ikKrigeAtPoint(true, &skip, 180, 180, 0), -777.0);
        set.add(320, 310, 4.0);
        // The set has grown, so it is prepared again before the next estimate.
        ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
        EXPECT_NE(ikKrigeAtPoint(true, &skip, 180, 180, 0), -777.0);
    }
}

TEST_F(KrigingTest, TheNuggetIsTheStructureWithIdZeroWhereverItStands) {
    // Read from a card file, the nugget structure may come last.
    NestedStructure* nugget = addStructure(0, 4.0, 20.0, 300.0);
    NestedStructure* second = addStructure(1, 9.0, 15.0, 500.0);
    // The ids are set by hand and the list is relinked as second, then nugget, so that position
    // and id disagree. Both structures stay reachable from data_, and the null at the end matters:
    // textbook() walks the list until it meets one, and a leftover link back to second would make
    // a ring.
    nugget->id = 0;
    second->id = 1;
    data_->nestedStructures = second;
    second->next = nugget;
    nugget->next = nullptr;
    PointSet set;
    fillSpread(set, 50, 11, true);
    grid(5, 200.0);
    // The radius exceeds the diagonal of the point area, about 1414, so maxPoints limits the
    // neighbours here and not the distance.
    krigingSettings.searchRadius = 2000.0;
    krigingSettings.maxPoints = 12;
    ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
    const double t[3] = {500.0, 400.0, 0.0};
    double xs[16], ys[16], zs[16], vs[16];
    const int n = ikiSearchForTests(t[0], t[1], t[2], xs, ys, zs, vs, 16);
    std::vector<std::array<double, 4>> near;
    for (int i = 0; i < n; ++i) near.push_back({xs[i], ys[i], zs[i], vs[i]});
    const double half[3] = {100, 100, 0};
    const int drift[9] = {};
    // textbook() also finds its nugget through ikiFindNuggetStructure, so agreement with it does
    // not show by itself which structure was chosen. The hand value for the curve below does. At h
    // = 1000 the spherical structure is past its range of 300 and gives its full 20, and the
    // exponential one gives 15 (1 - exp(-3 * 1000 / 500)).
    const Textbook ref = textbook(data_, near, t, half, drift);
    std::uint8_t skip = 0;
    krigingSettings.outputMode = 1;
    EXPECT_NEAR(ikKrigeAtPoint(true, &skip, t[0], t[1], t[2]), ref.variance, 1e-9 * ref.variance);
    // The drawn curve agrees: its nugget is 4, not 9.
    EXPECT_DOUBLE_EQ(ikiVariogramCurve(data_, 1000.0), 4.0 + 20.0 + 15.0 * (1.0 - std::exp(-6.0)));
}

TEST(VariogramModel, CurveAtZeroHalfRangeRangeAndTwiceRange) {
    struct Case {
        int type;
        double c, a;
        std::array<double, 4> expected;  // at 0, a/2, a, 2a
    };
    // The exponents follow from h/a = 0.5, 1 and 2. The exponential model uses 3h/a, giving 1.5, 3
    // and 6, and the Gaussian model 3(h/a)², giving 0.75, 3 and 12.
    const double e3 = 1.0 - std::exp(-3.0), e15 = 1.0 - std::exp(-1.5), e6 = 1.0 - std::exp(-6.0);
    const double g75 = 1.0 - std::exp(-0.75), g12 = 1.0 - std::exp(-12.0);
    const Case cases[] = {
        {0, 10.0, 200.0, {0.0, 10.0 * (0.75 - 0.0625), 10.0, 10.0}},
        {1, 10.0, 200.0, {0.0, 10.0 * e15, 10.0 * e3, 10.0 * e6}},
        {2, 10.0, 200.0, {0.0, 10.0 * g75, 10.0 * e3, 10.0 * g12}},
        {3, 2.0, 1.5, {0.0, 2.0 * std::pow(0.75, 1.5), 2.0 * std::pow(1.5, 1.5), 2.0 * std::pow(3.0, 1.5)}},
    };
    for (const Case& c : cases) {
        // For the power model a is the exponent and merely reused as a length here, so its 1.5
        // gives h = 0, 0.75, 1.5 and 3. The spherical model at half its range gives 1.5 * 0.5 -
        // 0.5 * 0.125 = 0.6875 of the contribution.
        const double hs[4] = {0.0, c.a / 2, c.a, 2 * c.a};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ikiStructureCurve(c.type, c.c, c.a, hs[i]), c.expected[i], 1e-12) << c.type << " " << i;
    }
    // A spherical range of 0 gives the full contribution everywhere.
    EXPECT_EQ(ikiStructureCurve(0, 7.0, 0.0, 0.3), 7.0);
}

// Lengths along the major axis keep their size, while those along the two minor axes are divided
// by a1 and a2. With azimuth 30 and a1 = 0.5, a unit step across the axis therefore counts as 2. A
// plunge of 90 swaps the roles of the minor axes: a unit step in z is divided by a1 = 0.5 and one
// in x by a2 = 0.25.
TEST(VariogramModel, AnisotropicDistancesAgainstHandValues) {
    struct Case {
        double az, dip, plunge, a1, a2;
        double dx, dy, dz;
        double h;
    };
    const double r3 = std::sqrt(3.0) / 2.0;
    const Case cases[] = {
        {30, 0, 0, 0.5, 1, 0.5, r3, 0, 1.0},       // along azimuth 30
        {30, 0, 0, 0.5, 1, r3, -0.5, 0, 2.0},      // across it: 1 / 0.5
        {0, 30, 0, 0.5, 0.25, 0, r3, 0.5, 1.0},    // along the dipping major axis
        {0, 30, 0, 1, 0.25, 0, -0.5, r3, 4.0},     // the vertical minor axis
        {0, 0, 90, 0.5, 0.25, 0, 0, 1, 2.0},       // plunge 90 turns the minor axes
        {0, 0, 90, 0.5, 0.25, 1, 0, 0, 4.0},
        {300, 0, 0, 1, 1, 3, 4, 0, 5.0},           // isotropic
    };
    for (const Case& c : cases) {
        KrigingRotation r;
        ikiSetRotation(c.az, c.dip, c.plunge, c.a1, c.a2, &r);
        // The function returns the square, so the root is taken before comparing with h.
        EXPECT_NEAR(std::sqrt(ikiSquaredAnisotropicDistance(c.dx, c.dy, c.dz, 0, 0, 0, r)), c.h, 1e-7)
            << c.az << " " << c.dip << " " << c.plunge;
    }
}

// ---- Search ---------------------------------------------------------------

struct SearchCase {
    const char* name;
    bool is2D;
    int blocks;
    // Block size and origin apply to all three axes alike. The radius is an anisotropic distance,
    // so across the major axis it reaches only a1 or a2 times as far.
    double blockSize, origin, radius;
    double az, dip, plunge, a1, a2;
    double pointLo, pointHi, targetLo, targetHi;
};

class SearchTest : public KrigingTest, public ::testing::WithParamInterface<SearchCase> {};

// The expected set uses the same distance function and rotation as the settings describe, so a
// difference points to how the search finds, limits or orders its candidates rather than to the
// geometry.
TEST_P(SearchTest, CandidatesEqualAnExhaustiveScan) {
    const SearchCase& c = GetParam();
    addStructure(0, 0, 1, 100);
    PointSet set;
    fillSpread(set, 300, 5, c.is2D, c.pointLo, c.pointHi);
    for (int a = 0; a < 3; ++a) {
        krigingSettings.searchGrid[a] = {1, c.blocks, c.origin, c.blockSize};
    }
    KrigingSettings& k = krigingSettings;
    k.searchRadius = c.radius;
    k.searchAzimuth = c.az;
    k.searchDip = c.dip;
    k.searchPlunge = c.plunge;
    k.searchAnisotropy1 = c.a1;
    k.searchAnisotropy2 = c.a2;
    // More than the 300 points in the set, so the limit never cuts the result and every point
    // within the radius must be found.
    k.maxPoints = 400;
    ASSERT_TRUE(ikKrigingPreparation(c.is2D, &set.list));
    KrigingRotation r;
    ikiSetRotation(c.az, c.dip, c.plunge, c.a1, c.a2, &r);
    std::mt19937 random(17);
    std::uniform_real_distribution<double> pick(c.targetLo, c.targetHi);
    for (int t = 0; t < 40; ++t) {
        const double x = pick(random), y = pick(random), z = c.is2D ? 0.0 : pick(random);
        std::vector<std::pair<double, TinVertex*>> expected;
        for (TinVertex* v = set.list.first; v; v = v->next) {
            const double d = ikiSquaredAnisotropicDistance(v->x, v->y, v->z, x, y, z, r);
            if (d <= c.radius * c.radius) expected.push_back({d, v});
        }
        // The pairs compare by squared distance first, so the expected points stand nearest first,
        // and the search is held to that order as well as to the same set.
        std::sort(expected.begin(), expected.end());
        std::vector<double> xs(400), ys(400), zs(400), vs(400);
        const int n = ikiSearchForTests(x, y, z, xs.data(), ys.data(), zs.data(), vs.data(), 400);
        // This has to stop the test on a mismatch, because the loop below indexes expected up to
        // n.
        ASSERT_EQ(n, static_cast<int>(expected.size())) << c.name << " target " << t;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(xs[i], expected[i].second->x, 1e-9) << c.name;
            EXPECT_NEAR(ys[i], expected[i].second->y, 1e-9) << c.name;
            EXPECT_EQ(vs[i], expected[i].second->value) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, SearchTest,
    ::testing::Values(
        SearchCase{"smallBlocks2D", true, 50, 20.0, 0.0, 150.0, 0, 0, 0, 1, 1, 0, 1000, 0, 1000},
        SearchCase{"largeBlocks2D", true, 3, 400.0, 0.0, 60.0, 0, 0, 0, 1, 1, 0, 1000, 0, 1000},
        SearchCase{"rotated2D", true, 20, 50.0, 0.0, 300.0, 30, 0, 0, 0.1, 1, 0, 1000, 0, 1000},
        SearchCase{"outsideGrid2D", true, 6, 50.0, 300.0, 200.0, 0, 0, 0, 1, 1, 0, 1000, -200, 1200},
        SearchCase{"smallBlocks3D", false, 20, 50.0, 0.0, 200.0, 0, 0, 0, 1, 1, 0, 1000, 0, 1000},
        SearchCase{"rotated3D", false, 12, 80.0, 0.0, 400.0, 30, 40, 20, 0.3, 0.1, 0, 1000, 0, 1000},
        SearchCase{"outsideGrid3D", false, 4, 60.0, 400.0, 300.0, 60, 10, 0, 0.5, 0.5, 0, 1000, -100, 1100}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(KrigingTest, SearchRadiusIsInclusiveAndOctantsKeepOnePointEach) {
    addStructure(0, 0, 1, 100);
    grid(10, 100.0);
    krigingSettings.searchRadius = 500.0;
    krigingSettings.maxPoints = 50;
    PointSet set;
    set.add(300, 400, 1.0);  // exactly 500 away from the origin
    set.add(301, 400, 2.0);
    ASSERT_TRUE(ikKrigingPreparation(true, &set.list));
    double xs[8], ys[8], zs[8], vs[8];
    ASSERT_EQ(ikiSearchForTests(0, 0, 0, xs, ys, zs, vs, 8), 1);
    EXPECT_EQ(vs[0], 1.0);

    // Quadrants: the nearest point of each, at most four.
    PointSet quad;
    // Squared distances from (500, 500) decide each quadrant. Upper right: 200, 1300 and 25 for
    // values 1, 2 and 9, so 9 stays. Upper left: 6100 and 4000 for 3 and 4. Lower left: 2500 and
    // 8500 for 5 and 6. Lower right: 6100 and 7300 for 7 and 8.
    const double pts[][3] = {{510, 510, 1}, {520, 530, 2}, {450, 560, 3}, {440, 520, 4}, {460, 470, 5},
                             {430, 440, 6}, {560, 450, 7}, {530, 420, 8}, {505, 500, 9}};
    for (const auto& p : pts) quad.add(p[0], p[1], p[2]);
    krigingSettings.maxPerOctant = 1;
    ASSERT_TRUE(ikKrigingPreparation(true, &quad.list));
    const int n = ikiSearchForTests(500, 500, 0, xs, ys, zs, vs, 8);
    std::vector<double> kept(vs, vs + n);
    std::sort(kept.begin(), kept.end());
    // (505, 500) lies on the dy = 0 line, in the quadrant of (510, 510) and
    // nearer; (560, 450) is nearer than (530, 420) in theirs.
    EXPECT_EQ(kept, (std::vector<double>{4, 5, 7, 9}));
}

TEST_F(KrigingTest, ChecksUseTheStepModelInAFreshSession) {
    // With no current model and none passed in, the check has nothing to work on and must stop.
    // The later calls pass step explicitly while the current model stays null. The fixture puts
    // the pointer back afterwards.
    currentKrigingData = nullptr;
    grid(10, 100.0);
    krigingSettings.searchRadius = 500.0;
    {
        MessageRecorder recorder;
        std::uint8_t ok = 1;
        ikCheckKrigingInput(&ok, true, nullptr);
        EXPECT_EQ(ok, 0);
        EXPECT_TRUE(recorder.said(mkStop, "No kriging data exists!"));
    }
    KrigingData* step = ikNewKrigingDataType();
    SampleVariogram* v = ikNewSamplevariogram(step);
    std::snprintf(v->name, sizeof v->name, "semivariogram_0");
    NestedStructure* s = ikNewNestedStructure(step);
    s->contribution = 5.0;
    s->range = 200.0;
    {
        MessageRecorder recorder;
        std::uint8_t ok = 1;
        ikCheckKrigingInput(&ok, true, step);
        EXPECT_EQ(ok, 1) << (recorder.texts().empty() ? "" : recorder.texts()[0]);
    }
    struct Case {
        int blocksZ;
        double sizeX;
        int maxPoints;
        double radius;
        bool is2D;
        std::vector<std::string> said;
    };
    // A 2D check ignores an empty z axis, while a 3D check reports it. A block size of 0 counts as
    // no grid. The last row expects two messages in this order, so the check must go on after the
    // first problem.
    const Case cases[] = {
        {0, 100.0, 32, 500.0, true, {}},
        {0, 100.0, 32, 500.0, false, {"There is no search grid defined!"}},
        {10, 0.0, 32, 500.0, true, {"There is no search grid defined!"}},
        {10, 100.0, 0, 0.0, true, {"The maximum number of points to Krig is 0!", "The maximum search radius is an invalid value!"}},
    };
    for (const Case& c : cases) {
        grid(10, 100.0, c.blocksZ);
        // Must follow grid(), which writes the block size of every axis and would undo the 0.
        krigingSettings.searchGrid[0].blockSize = c.sizeX;
        krigingSettings.maxPoints = c.maxPoints;
        krigingSettings.searchRadius = c.radius;
        MessageRecorder recorder;
        std::uint8_t ok = 1;
        ikCheckKrigingInput(&ok, c.is2D, step);
        EXPECT_EQ(recorder.texts(), c.said);
        EXPECT_EQ(ok, c.said.empty() ? 1 : 0);
    }
    // Universal kriging still needs a structure.
    grid(10, 100.0);
    // The last case left both the point limit and the radius at 0. They are set again so that the
    // missing structure is the only thing to report.
    krigingSettings.maxPoints = 32;
    krigingSettings.searchRadius = 500.0;
    krigingSettings.krigingType = 1;
    KrigingData* empty = ikNewKrigingDataType();
    {
        MessageRecorder recorder;
        std::uint8_t ok = 1;
        ikCheckKrigingInput(&ok, true, empty);
        EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"There is no nested structure defined!"}));
    }
    // The fixture frees only data_, so the two models made here are freed by the test.
    ikFreeKrigingData(empty);
    ikFreeKrigingData(step);
}

TEST(KrigingSolve, PivotsAndReportsSingularSystems) {
    // A zero leading entry needs a row exchange.
    double a[9] = {0, 2, 1, 1, 1, 1, 2, 1, 0};
    double b[3] = {7, 6, 4};
    double x[3] = {};
    ASSERT_EQ(ikiSolveKrigingSystem(3, a, b, x), 0);
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(x[1], 2, 1e-12);
    EXPECT_NEAR(x[2], 3, 1e-12);
    // The second row is twice the first, so elimination leaves a zero pivot and the solver must
    // return a nonzero code. An empty system returns -1.
    double s[4] = {1, 2, 2, 4};
    double sb[2] = {1, 2};
    EXPECT_NE(ikiSolveKrigingSystem(2, s, sb, x), 0);
    EXPECT_EQ(ikiSolveKrigingSystem(0, s, sb, x), -1);
}

}  // namespace

namespace {

// Through the frames: a variance is never truncated, an estimate is.
TEST_F(KrigingTest, FramesKrigeAndLeaveVariancesUntruncated) {
    addStructure(0, 1.0, 20.0, 500.0);
    ikNewSamplevariogram(data_);
    grid(5, 200.0);
    krigingSettings.searchRadius = 2000.0;
    for (bool is2D : {true, false}) {
        PointSet set;
        fillSpread(set, 30, 21, is2D);
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        // Method 4 in 2D and method 2 in 3D select kriging.
        inOptions2D.method = 4;
        inOptions3D.method = 2;
        inOptions2D.truncate = inOptions3D.truncate = 1;
        // The data lie within -50 and 50, so an estimate falls below the lower limit and must come
        // back as exactly 1000. A variance under 100 shows that the limit was not applied to it.
        // The limits are set in inOptions2D alone, and the 3D estimate is expected at 1000 too.
        inOptions2D.truncateMin = 1000.0;
        inOptions2D.truncateMax = 2000.0;
        ASSERT_TRUE(is2D ? inCheckMinimumPoints2D(set.list) : inCheckMinimumPoints3D(set.list));
        for (int mode : {0, 1}) {
            krigingSettings.outputMode = mode;
            std::uint8_t failed = 0;
            double value = 0.0;
            if (is2D) {
                ASSERT_TRUE(inInitializeInterpolate2D());
                ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
                value = inInterpolate2D(480.0, 510.0, &set.list, &set.triangles, &failed);
                inEndInterpolate2D(&set.triangles, &set.list);
                inFreeInterpolate2D();
            } else {
                ASSERT_TRUE(inInitializeInterpolate3D());
                ASSERT_TRUE(inPrepareInterpolate3D(&set.list, nullptr, 0));
                value = inInterpolate3D(480.0, 510.0, 490.0, &set.list, nullptr, &failed);
                inEndInterpolate3D(nullptr, &set.list);
                inFreeInterpolate3D();
            }
            if (mode == 0) {
                EXPECT_EQ(value, 1000.0) << is2D;
            } else {
                EXPECT_GT(value, 0.0) << is2D;
                EXPECT_LT(value, 100.0) << is2D;
            }
        }
    }
    // The fixture restores the kriging settings but not these global options, so they go back to
    // their defaults here.
    inOptions2D = Interpolation2DOptions{};
    inOptions3D = Interpolation3DOptions{};
}

}  // namespace
