// The 3D frame: its checks, the nearest-n and octant searches against
// brute force and against the index, exactness of the three means, the
// fits' failure message, and truncation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>

#include "foundation/recorder.h"
#include "frame_fixture.h"

namespace {

double linear3(double x, double y, double z) { return 1 + 2 * x - 3 * y + 0.5 * z; }
// All ten terms of a quadratic are present and the six second-degree coefficients differ, so a fit
// that drops or swaps one of them shows. On the 1/8 lattice the finest step is 0.25 / 64 = 1/256,
// which a float holds at these sizes.
double quadratic3(double x, double y, double z) {
    return 2 + x - y + 3 * z + 0.5 * x * y - x * z + 2 * y * z + x * x - 0.25 * y * y + 1.5 * z * z;
}

// Distinct points of the 1/8 lattice of [0, 8]^3, values exact in floats.
void fillLattice3D(PointSet& set, int count, unsigned seed, double (*f)(double, double, double)) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 64);
    std::set<std::tuple<int, int, int>> used;
    // Counts distinct points only; a repeated triple is drawn again. The count must not exceed the
    // 65 * 65 * 65 lattice points, or the loop would not end.
    while (static_cast<int>(used.size()) < count) {
        const int i = pick(random), j = pick(random), k = pick(random);
        if (!used.insert({i, j, k}).second) continue;
        // PointSet::add takes the value before z, so the height comes last.
        set.add(i / 8.0, j / 8.0, f(i / 8.0, j / 8.0, k / 8.0), k / 8.0);
    }
}

// Returns an empty vector if initialisation or preparation fails. When initialisation fails,
// prepared is left untouched, so a caller's starting value decides how that case reads. Once
// initialised, the run is ended and freed even if preparation was refused.
std::vector<double> run3D(PointSet& set, const std::vector<std::array<double, 3>>& targets, bool* prepared = nullptr) {
    std::vector<double> out;
    if (!inInitializeInterpolate3D()) return out;
    const bool ok = inPrepareInterpolate3D(&set.list, nullptr, 0);
    if (prepared) *prepared = ok;
    if (ok)
        for (const auto& t : targets) {
            std::uint8_t failed = 0;
            out.push_back(inInterpolate3D(t[0], t[1], t[2], &set.list, nullptr, &failed));
        }
    inEndInterpolate3D(nullptr, &set.list);
    inFreeInterpolate3D();
    return out;
}

std::vector<std::array<double, 3>> targets3D(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(2.0, 6.0);
    std::vector<std::array<double, 3>> t;
    // Braces evaluate from left to right, so x, y and z are drawn in a fixed order; the arguments
    // of a function call would not promise that.
    for (int k = 0; k < count; ++k) t.push_back({pick(random), pick(random), pick(random)});
    return t;
}

}  // namespace

TEST(Interpolation3D, MinimumPointCheck) {
    struct Case {
        int method, nodal, count;
        bool passes;
        const char* message;
    };
    // Each limit is tried on both sides: 0 and 1, 4 and 5, 8 and 9 points. The unknown method gets
    // 50 points, so a shortage cannot be what stops it.
    const Case cases[] = {
        {0, 0, 0, false, "Error: can't interpolate. No active scattered data points "},
        {0, 0, 1, true, nullptr},
        {0, 1, 4, false,
         "Sorry: At least 5 active scattered data points are required to use IDW interpolation with gradient nodal "
         "functions.  You only have 4"},
        {0, 1, 5, true, nullptr},
        {0, 2, 8, false,
         "Sorry: At least 9 active scattered data points are required to use IDW interpolation with quadratic nodal "
         "functions.  You only have 8"},
        {0, 2, 9, true, nullptr},
        {7, 1, 50, false, "Unrecognized interpolation scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.nodal) + "/" + std::to_string(c.count));
        MessageRecorder recorder;
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.method = c.method;
        inOptions3D.idwNodalFunction = c.nodal;
        VertexList points;
        vrInitVertexList(&points);
        // Only the count is set and the list holds no vertices, so this works as long as the check
        // goes by the count and does not walk the list.
        points.count = c.count;
        EXPECT_EQ(inCheckMinimumPoints3D(points), c.passes);
        if (c.message) EXPECT_TRUE(recorder.said(mkWarning, c.message));
        else EXPECT_TRUE(recorder.silent());
    }
}

TEST(Interpolation3D, MeansReproduceWhatTheirNodalFunctionsHold) {
    struct Case {
        const char* name;
        int nodal, weights, octants;
        double (*f)(double, double, double);
    };
    const Case cases[] = {
        {"gradient, linear field", 1, 0, 0, linear3},
        {"gradient by octants, linear field", 1, 0, 1, linear3},
        {"gradient from all, linear field", 1, 1, 0, linear3},
        {"quadratic, linear field", 2, 0, 0, linear3},
        {"quadratic, quadratic field", 2, 0, 0, quadratic3},
        {"quadratic by octants, quadratic field", 2, 0, 1, quadratic3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet set;
        fillLattice3D(set, 300, 3, c.f);
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.idwNodalFunction = c.nodal;
        inOptions3D.weightsComputation = c.weights;
        inOptions3D.weightsQuadrantOption = c.octants;
        // 4 for each of eight octants matches the 32 of the plain search.
        inOptions3D.weightsNumberOfPoints = c.octants ? 4 : 32;
        const auto targets = targets3D(100, 8);
        bool prepared = false;
        const auto got = run3D(set, targets, &prepared);
        ASSERT_TRUE(prepared);
        ASSERT_EQ(got.size(), targets.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const double expected = c.f(targets[i][0], targets[i][1], targets[i][2]);
            EXPECT_NEAR(got[i], expected, 1e-9 * std::max(1.0, std::fabs(expected)));
        }
    }
}

TEST(Interpolation3D, ValueAtADataPointForEveryNodalFunction) {
    for (int nodal = 0; nodal <= 2; ++nodal) {
        PointSet set;
        fillLattice3D(set, 200, 12, [](double x, double y, double z) { return std::sin(x) + y * z; });
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.idwNodalFunction = nodal;
        std::vector<std::array<double, 3>> targets;
        for (int k = 0; k < 20; ++k) {
            // Every seventh vertex, up to index 133 of 200. The same indices are used again below
            // to find the expected values, so the two loops must stay in step.
            TinVertex* v = set.inOrder[k * 7];
            targets.push_back({v->x, v->y, v->z});
        }
        MessageRecorder recorder;
        const auto got = run3D(set, targets);
        ASSERT_EQ(got.size(), targets.size());
        for (int k = 0; k < 20; ++k) EXPECT_NEAR(got[k], set.inOrder[k * 7]->value, 1e-5);
        EXPECT_TRUE(recorder.silent());
    }
}

// All points lie above the target, so four of the eight octants are empty. The search still
// returns 8 * 4 = 32 points, not 16: the occupied octants fill the places the empty ones leave.
TEST(Interpolation3D, OctantsAboveTheTargetAreTakenRankByRank) {
    PointSet set;
    std::mt19937 random(4);
    std::uniform_real_distribution<double> pick(-5, 5), up(0.5, 5);
    for (int k = 0; k < 200; ++k) set.add(pick(random), pick(random), 0, up(random));
    TinVertex* onAxis = set.add(0, 0.1, 0, 0.2);  // dx = 0: octant 1
    inOptions3D = Interpolation3DOptions{};
    const int n = 4;
    std::vector<ClosestVertex> list(8 * n);
    const int found = iniFindClosestVerticesByOctant(set.list, 0, 0, 0, n, list.data());
    EXPECT_EQ(found, 32);
    // Brute force: the blocks of octants 1, 3, 5, 7, ranks taken in turn.
    std::vector<std::vector<std::pair<double, TinVertex*>>> blocks(9);
    for (TinVertex* v : set.inOrder) {
        const int o = iniOctantOf(v, 0, 0, 0);
        EXPECT_TRUE(o == 1 || o == 3 || o == 5 || o == 7);
        // Octants are numbered from 1, so blocks has nine entries and entry 0 stays empty.
        blocks[o].push_back({iniDistance3D(v, 0, 0, 0), v});
    }
    EXPECT_EQ(iniOctantOf(onAxis, 0, 0, 0), 1);
    std::vector<std::pair<double, TinVertex*>> taken;
    // A stable sort keeps equal distances in list order, because inOrder mirrors the list.
    for (auto& b : blocks) std::stable_sort(b.begin(), b.end(), [](auto& a, auto& c) { return a.first < c.first; });
    // Takes the nearest of each octant, then the second nearest of each, and so on. With at least
    // eight points in each of the four occupied octants, ranks 0 to 7 give the 32. The 201 points
    // ensure that the loop ends.
    for (std::size_t k = 0; taken.size() < 32; ++k)
        for (int o = 1; o <= 8 && taken.size() < 32; ++o)
            if (k < blocks[o].size()) taken.push_back(blocks[o][k]);
    // The ranks decide which points are taken, but the search lists them by distance, so the
    // selection is sorted once more before comparing.
    std::stable_sort(taken.begin(), taken.end(), [](auto& a, auto& c) { return a.first < c.first; });
    for (int i = 0; i < 32; ++i) EXPECT_EQ(list[i].vertex, taken[i].second) << i;
}

TEST(Interpolation3D, IndexAnswersExactlyAsTheScans) {
    PointSet set;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 8; ++k) set.add(i, j, 0, k);
    // The unit lattice makes ties on purpose: (3.5, 3.5, 3.5) has eight points at the same
    // distance, so with n = 4 scan and index must break ties alike. (-2, 9, 3) lies outside the
    // lattice.
    const double targets[][3] = {{3.5, 3.5, 3.5}, {0, 0, 0}, {3, 4, 5}, {-2, 9, 3}, {7, 0.5, 2}};
    for (int n : {1, 4, 10, 32}) {
        for (const auto& t : targets) {
            std::vector<ClosestVertex> scan(8 * n), indexed(8 * n);
            // The same search function is called with the index cleared and then built, which is
            // what separates scan from indexed. The index must be cleared again before the octant
            // scan, or both octant calls would use it.
            inRun().index.clear();
            const int a = iniFindClosestVertices3D(set.list, t[0], t[1], t[2], n, scan.data());
            ASSERT_TRUE(inRun().index.build(&set.list, 3));
            const int b = iniFindClosestVertices3D(set.list, t[0], t[1], t[2], n, indexed.data());
            ASSERT_EQ(a, b);
            for (int i = 0; i < a; ++i) EXPECT_EQ(scan[i].vertex, indexed[i].vertex);
            inRun().index.clear();
            const int c = iniFindClosestVerticesByOctant(set.list, t[0], t[1], t[2], n, scan.data());
            ASSERT_TRUE(inRun().index.build(&set.list, 3));
            const int d = iniFindClosestVerticesByOctant(set.list, t[0], t[1], t[2], n, indexed.data());
            ASSERT_EQ(c, d);
            for (int i = 0; i < c; ++i) EXPECT_EQ(scan[i].vertex, indexed[i].vertex) << "octants n " << n;
        }
    }
    // The run state is shared, so no index over this test's vertices may remain once they are
    // freed.
    inRun().index.clear();
}

// 36 points are enough for either fit's minimum, but with every z equal nothing determines the
// slope in z, so the failure comes from the fit and not from the count.
TEST(Interpolation3D, PlanarNeighboursStopTheFitsWithTheirMessage) {
    for (int nodal : {1, 2}) {
        PointSet set;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) set.add(i, j, i + j, 2.0);  // every point on z = 2
        MessageRecorder recorder;
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.idwNodalFunction = nodal;
        // Starts as true so that the check below passes only if preparation was reached and
        // refused; a failed initialisation would leave it true.
        bool prepared = true;
        run3D(set, {{1, 1, 1}}, &prepared);
        EXPECT_FALSE(prepared);
        EXPECT_TRUE(recorder.said(mkStop, "Error computing nodal functions. (Try using more scatter points in your "
                                          "subset definition)."));
    }
}

TEST(Interpolation3D, TruncationClampsMaximumFirstThenMinimum) {
    PointSet set;
    fillLattice3D(set, 50, 1, linear3);
    inOptions3D = Interpolation3DOptions{};
    inOptions3D.idwNodalFunction = 0;
    inOptions3D.truncate = 1;
    // The limits of a 3D run are read from inOptions2D, while the switch is in inOptions3D. The
    // data lie between -23 and 21, so capping at 20 and then raising to 30 gives 30; the reverse
    // order would give 20.
    inOptions2D.truncateMin = 30;
    inOptions2D.truncateMax = 20;  // min above max: the minimum is applied last
    const auto got = run3D(set, {{4, 4, 4}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], 30.0);
    // Puts the shared limits back to their defaults, since the other 3D tests here reset only
    // inOptions3D.
    inOptions2D = Interpolation2DOptions{};
}
