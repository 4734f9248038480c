// The point index against the scans it replaces, on random sets with equal
// distances and coincident points, for targets taken one after another
// along rows (the order a grid run asks in, which the index exploits),
// scattered at random, on data points and outside the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame_fixture.h"

namespace {

struct Target {
    double x, y, z;
};

// Integer coordinates make many equal distances; every seventh point is
// placed again on an earlier one.
void fillWithTies(PointSet& set, int count, unsigned seed, bool threeD, int side) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> u(0, side);
    std::vector<TinVertex*> made;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 6) {
            const TinVertex* twin = made[random() % made.size()];
            made.push_back(set.add(twin->x, twin->y, i, twin->z));
            continue;
        }
        const double x = u(random), y = u(random), z = threeD ? u(random) : 0.0;
        made.push_back(set.add(x, y, i, z));
    }
}

// Rows across and beyond the set, a stretch of targets at random, and
// every tenth data point.
std::vector<Target> targetsFor(const PointSet& set, int side, bool threeD, unsigned seed) {
    std::vector<Target> t;
    const double step = side / 9.0;
    for (int j = -1; j <= 10; ++j)
        for (int i = -1; i <= 10; ++i) t.push_back({i * step + 0.25, j * step, threeD ? side * 0.5 : 0.0});
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(-0.2 * side, 1.2 * side);
    for (int i = 0; i < 40; ++i) t.push_back({u(random), u(random), threeD ? u(random) : 0.0});
    for (std::size_t i = 0; i < set.inOrder.size(); i += 10)
        t.push_back({set.inOrder[i]->x, set.inOrder[i]->y, set.inOrder[i]->z});
    return t;
}

double distance(const TinVertex* v, const Target& t, bool threeD) {
    const double dx = v->x - t.x, dy = v->y - t.y, dz = threeD ? v->z - t.z : 0.0;
    return dx * dx + dy * dy + dz * dz;
}

// The n nearest by sorting every point, equal distances in list order.
std::vector<TinVertex*> bruteNearest(const PointSet& set, const Target& t, int n, bool threeD,
                                     const TinVertex* skip = nullptr) {
    std::vector<TinVertex*> all;
    for (TinVertex* v : set.inOrder)
        if (v != skip) all.push_back(v);
    std::stable_sort(all.begin(), all.end(), [&](const TinVertex* a, const TinVertex* b) {
        return distance(a, t, threeD) < distance(b, t, threeD);
    });
    all.resize(std::min<std::size_t>(all.size(), n));
    return all;
}

struct SearchCase {
    const char* name;
    int points;
    int side;
    unsigned seed;
};

const SearchCase kCases[] = {
    {"dense ties", 400, 12, 3},
    {"sparse", 600, 1000, 5},
    {"few points", 40, 6, 7},
};

class IndexAgainstScans : public ::testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override {
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
    }
    void TearDown() override { inRun().index.clear(); }
};

}  // namespace

TEST_P(IndexAgainstScans, NearestInTwoDimensions) {
    const SearchCase& c = GetParam();
    PointSet set;
    fillWithTies(set, c.points, c.seed, false, c.side);
    const auto targets = targetsFor(set, c.side, false, c.seed);
    for (int n : {1, 3, 16, 17, 50}) {
        SCOPED_TRACE("n " + std::to_string(n));
        ASSERT_TRUE(inRun().index.build(&set.list, 2));
        std::vector<ClosestVertex> list(4 * n + 4);
        for (const Target& t : targets) {
            iniFindClosestVerticesGlobal(set.list, t.x, t.y, n, list.data());
            const auto expected = bruteNearest(set, t, n, false);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(list[i].vertex, expected[i]) << "at " << t.x << ", " << t.y << " entry " << i;
                ASSERT_EQ(list[i].distanceSquared, distance(expected[i], t, false));
            }
        }
        // Around a vertex, the vertex itself left out; then the quadrant
        // blocks with their fill-up against the scan with no index.
        for (std::size_t k = 0; k < set.inOrder.size(); k += 9) {
            TinVertex* v = set.inOrder[k];
            iniFindClosestVerticesToVertexGlobal(set.list, v, n, list.data());
            const auto expected = bruteNearest(set, {v->x, v->y, 0.0}, n, false, v);
            for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list[i].vertex, expected[i]) << k;
        }
        std::vector<ClosestVertex> scan(4 * n + 4);
        for (const Target& t : targets) {
            const int a = iniFindClosestVerticesByQuadrantGlobal(set.list, t.x, t.y, n, list.data());
            inRun().index.clear();
            const int b = iniFindClosestVerticesByQuadrantGlobal(set.list, t.x, t.y, n, scan.data());
            ASSERT_TRUE(inRun().index.build(&set.list, 2));
            ASSERT_EQ(a, b);
            for (int i = 0; i < a; ++i) ASSERT_EQ(list[i].vertex, scan[i].vertex) << "quadrants, entry " << i;
        }
    }
}

TEST_P(IndexAgainstScans, NearestAndOctantsInThreeDimensions) {
    const SearchCase& c = GetParam();
    PointSet set;
    fillWithTies(set, c.points, c.seed, true, c.side);
    const auto targets = targetsFor(set, c.side, true, c.seed);
    for (int n : {1, 4, 32}) {
        SCOPED_TRACE("n " + std::to_string(n));
        std::vector<ClosestVertex> indexed(8 * n), scan(8 * n);
        // Twice over the targets: with the index, then with the scans.
        std::vector<std::vector<TinVertex*>> nearest, octants;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) ASSERT_TRUE(inRun().index.build(&set.list, 3));
            else inRun().index.clear();
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const Target& t = targets[i];
                const int a = iniFindClosestVertices3D(set.list, t.x, t.y, t.z, n, indexed.data());
                const int b = iniFindClosestVerticesByOctant(set.list, t.x, t.y, t.z, n, scan.data());
                std::vector<TinVertex*> near, oct;
                for (int k = 0; k < a; ++k) near.push_back(indexed[k].vertex);
                for (int k = 0; k < b; ++k) oct.push_back(scan[k].vertex);
                if (pass == 0) {
                    nearest.push_back(near);
                    octants.push_back(oct);
                    const auto expected = bruteNearest(set, t, n, true);
                    ASSERT_EQ(near, expected) << "target " << i;
                } else {
                    ASSERT_EQ(near, nearest[i]) << "target " << i;
                    ASSERT_EQ(oct, octants[i]) << "octants, target " << i;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, IndexAgainstScans, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

namespace {

// Sets whose shape bears on how the octant search walks outward: flat or
// thin sets, one point many times over, and a larger uniform cloud where
// targets near a face have octants holding fewer points than asked for.
struct ShapeCase {
    const char* name;
    int points;
    double sx, sy, sz;  // extent on each axis; 0 puts every point on a plane
    bool coincident;
    bool clustered = false;  // all but one point in a unit cube at the origin
};

const ShapeCase kShapes[] = {
    {"flat in z", 300, 100.0, 100.0, 0.0, false},
    {"on a line", 120, 0.0, 50.0, 0.0, false},
    {"one point many times", 40, 1.0, 1.0, 1.0, true},
    {"thin slab", 400, 200.0, 200.0, 3.0, false},
    {"uniform cloud", 3000, 1000.0, 1000.0, 1000.0, false},
    {"cluster and a far point", 1500, 1000.0, 1000.0, 1000.0, false, true},
};

std::vector<TinVertex*> octantList(VertexList list, const Target& t, int n) {
    std::vector<ClosestVertex> out(8 * n);
    const int b = iniFindClosestVerticesByOctant(list, t.x, t.y, t.z, n, out.data());
    std::vector<TinVertex*> found;
    for (int k = 0; k < b; ++k) found.push_back(out[k].vertex);
    return found;
}

// The octant lists of the targets in turn, with the index and then with the
// scans, are the same.
void expectOctantListsAsScanned(PointSet& set, const std::vector<Target>& targets, int n) {
    SCOPED_TRACE("n " + std::to_string(n));
    ASSERT_TRUE(inRun().index.build(&set.list, 3));
    std::vector<std::vector<TinVertex*>> indexed;
    for (const Target& t : targets) indexed.push_back(octantList(set.list, t, n));
    inRun().index.clear();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        ASSERT_EQ(indexed[i], octantList(set.list, t, n))
            << "target " << i << " at " << t.x << ", " << t.y << ", " << t.z;
    }
}

}  // namespace

TEST(OctantSearchShapes, IndexGivesTheScansList) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        inOptions3D = Interpolation3DOptions{};
        PointSet set;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int i = 0; i < c.points; ++i) {
            if (c.coincident || (c.clustered && i == 0)) set.add(c.sx, c.sy, i, c.sz);
            else if (c.clustered) set.add(u(random), u(random), i, u(random));
            else set.add(u(random) * c.sx, u(random) * c.sy, i, u(random) * c.sz);
        }
        std::vector<Target> targets;
        // Rows through the middle, along faces and corners, beyond the set,
        // and on data points (zero differences put a point in octant 1).
        for (double fz : {-0.3, 0.0, 0.5, 1.0})
            for (double fy : {0.0, 0.01, 0.5, 0.99, 1.0})
                for (double fx : {-0.5, 0.0, 0.003, 0.25, 0.5, 0.997, 1.0, 1.7})
                    targets.push_back({fx * c.sx, fy * c.sy, fz * c.sz});
        for (std::size_t i = 0; i < set.inOrder.size(); i += 37)
            targets.push_back({set.inOrder[i]->x, set.inOrder[i]->y, set.inOrder[i]->z});
        targets.push_back({set.inOrder[0]->x, set.inOrder[1]->y, set.inOrder[2]->z});
        for (int n : {1, 5, 32}) ASSERT_NO_FATAL_FAILURE(expectOctantListsAsScanned(set, targets, n));
        inRun().index.clear();
    }
}

// Fits and weighted means take the octant search's points in no particular
// order; only their rounding may differ from the scans'.
TEST(OctantSearchShapes, FitsAndMeansMatchTheScansToRounding) {
    struct Case {
        const char* name;
        int points;
        double side, sz;
        bool ties;
    };
    // A thousand points leave a quarter of the cloud to the widest search
    // and octants short of points near every face, as more would; the scans
    // these are checked against cost the square of the count.
    const Case cases[] = {{"dense ties", 500, 12.0, 12.0, true},
                          {"uniform cloud", 1000, 1000.0, 1000.0, false},
                          {"thin slab", 600, 200.0, 4.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet set;
        std::mt19937 random(21);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        std::uniform_int_distribution<int> grid(0, static_cast<int>(c.side));
        for (int i = 0; i < c.points; ++i) {
            const double x = c.ties ? grid(random) : u(random) * c.side;
            const double y = c.ties ? grid(random) : u(random) * c.side;
            const double z = c.ties ? grid(random) : u(random) * c.sz;
            set.add(x, y, 0.01 * x * x - 0.2 * y + 0.03 * z + std::sin(x + z), z);
        }
        std::vector<Target> targets;
        for (double f : {-0.2, 0.0, 0.02, 0.5, 0.97, 1.0, 1.3})
            for (double g : {0.0, 0.4, 1.0}) targets.push_back({f * c.side, g * c.side, 0.5 * c.sz});
        for (std::size_t i = 0; i < set.inOrder.size(); i += 41)
            targets.push_back({set.inOrder[i]->x, set.inOrder[i]->y, set.inOrder[i]->z});
        for (int nodal : {1, 2})
            for (int n : {3, 32}) {
                SCOPED_TRACE("nodal " + std::to_string(nodal) + " n " + std::to_string(n));
                inOptions3D = Interpolation3DOptions{};
                inOptions3D.idwNodalFunction = nodal;
                inOptions3D.nodalQuadrantOption = 1;
                inOptions3D.weightsQuadrantOption = 1;
                inOptions3D.nodalNumberOfPoints = n;
                inOptions3D.weightsNumberOfPoints = n;
                ASSERT_TRUE(inInitializeInterpolate3D());
                auto fit = [&] {
                    return nodal == 1 ? iniComputeGlobal3DGradientsAtVertices(set.list)
                                      : iniCompute3DQuadraticsUsingLeastSquares(set.list);
                };
                auto means = [&] {
                    std::vector<double> values;
                    for (const Target& t : targets) {
                        std::uint8_t failed = 0;
                        values.push_back(nodal == 1 ? iniIdwGradient3D(set.list, t.x, t.y, t.z, &failed)
                                                    : iniIdwQuadratic3D(set.list, t.x, t.y, t.z, &failed));
                        EXPECT_EQ(failed, 0);
                    }
                    return values;
                };
                // A gradient fit sets the first three.
                const int fitted = nodal == 1 ? 3 : 9;
                auto coefficients = [&] {
                    std::vector<double> all;
                    for (TinVertex* v : set.inOrder)
                        all.insert(all.end(), inCoefficients(v), inCoefficients(v) + fitted);
                    return all;
                };
                ASSERT_TRUE(inRun().index.build(&set.list, 3));
                const bool indexedFit = fit();
                const std::vector<double> indexedCoefficients = coefficients();
                const std::vector<double> indexedMeans = means();
                inRun().index.clear();
                ASSERT_EQ(fit(), indexedFit);
                const std::vector<double> scanCoefficients = coefficients();
                for (std::size_t k = 0; k < scanCoefficients.size(); ++k)
                    ASSERT_NEAR(indexedCoefficients[k], scanCoefficients[k], 1e-8 * (1.0 + std::fabs(scanCoefficients[k])))
                        << "coefficient " << k % fitted << " of point " << k / fitted;
                // The same coefficients on both sides, so that only the means
                // are compared.
                ASSERT_TRUE(inRun().index.build(&set.list, 3));
                const std::vector<double> indexedOnScanFit = means();
                inRun().index.clear();
                const std::vector<double> scanMeans = means();
                for (std::size_t i = 0; i < targets.size(); ++i) {
                    ASSERT_NEAR(indexedOnScanFit[i], scanMeans[i], 1e-12 * (1.0 + std::fabs(scanMeans[i]))) << "target " << i;
                    ASSERT_NEAR(indexedMeans[i], scanMeans[i], 1e-8 * (1.0 + std::fabs(scanMeans[i]))) << "target " << i;
                }
                inFreeInterpolate3D();
            }
    }
}

// Points level with the target on some axis belong to octant 1 however far
// they are; near a corner of the set they are all octant 1 holds. Targets
// that are not finite find nothing, as with the scans.
TEST(OctantSearchShapes, LevelPointsAndTargetsThatAreNotFinite) {
    inOptions3D = Interpolation3DOptions{};
    PointSet set;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> u(0.0, 100.0);
    for (int i = 0; i < 800; ++i) set.add(u(random), u(random), i, u(random));
    set.add(50.0, 0.0, 1, 0.0);
    set.add(50.0, 100.0, 2, 3.0);
    set.add(0.0, 60.5, 3, 100.0);
    set.add(7.0, 60.5, 4, 99.95);
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Target> targets = {{50.0, 99.9, 99.9},       {99.9, 60.5, 99.9}, {50.0, 60.5, 99.95},
                                         {99.99, 99.99, 99.99},    {50.0, 1e9, 1e9},   {std::nan(""), 5.0, 5.0},
                                         {inf, 5.0, 5.0},          {5.0, -inf, 5.0}};
    for (int n : {1, 4, 32}) ASSERT_NO_FATAL_FAILURE(expectOctantListsAsScanned(set, targets, n));
    EXPECT_TRUE(octantList(set.list, targets[5], 4).empty());
    EXPECT_TRUE(octantList(set.list, targets[6], 4).empty());
}

// Targets a little apart, some level with a flat set or with a data point
// alone in a hollow of the set and the next ones not: what the search keeps
// from one target for the next must still hold the points that were level
// with the first.
TEST(OctantSearchShapes, NeighbouringTargetsOffAndOnLevel) {
    inOptions3D = Interpolation3DOptions{};
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat" : "hollow");
        PointSet set;
        std::mt19937 random(9);
        std::uniform_real_distribution<double> u(0.0, 100.0);
        while (set.inOrder.size() < 2000) {
            const double x = u(random), y = u(random), z = flat ? 0.0 : u(random);
            const double dx = x - 50, dy = y - 50, dz = z - 50;
            if (flat || dx * dx + dy * dy + dz * dz > 30 * 30) set.add(x, y, x + y, z);
        }
        const double level = flat ? 0.0 : 50.0;
        if (!flat) set.add(50, 50, 0, 50);
        std::vector<Target> targets;
        for (int k = 0; k < 24; ++k)
            targets.push_back({50.0 + 0.05 * k, k % 3 ? 50.2 : 50.0, k % 2 ? level + 0.1 : level});
        for (int n : {1, 4, 12}) ASSERT_NO_FATAL_FAILURE(expectOctantListsAsScanned(set, targets, n));
    }
}
