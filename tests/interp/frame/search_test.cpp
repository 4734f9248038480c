// The point searches and the weighted means against lists and sums made
// here by brute force: sorted neighbour lists with ties in list order, the
// Shepard means over them, and the five-term fits solved densely.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <cmath>

#include "foundation/recorder.h"
#include "frame_fixture.h"

namespace {

// Holds a pointer into a PointSet, which must outlive it. d is the squared distance, so a radius
// needs a square root first, as the Shepard test takes.
struct Near {
    TinVertex* v;
    double d;
};

// Every point by squared distance, equal distances in list order.
std::vector<Near> sortedByDistance(const PointSet& set, double x, double y, const TinVertex* skip = nullptr) {
    // This is the reference answer the searches are held to. The squared distance is left
    // unrounded and unrooted, because several tests compare it with the searched distanceSquared
    // by exact equality.
    std::vector<Near> all;
    for (TinVertex* v : set.inOrder)
        if (v != skip) all.push_back({v, (v->x - x) * (v->x - x) + (v->y - y) * (v->y - y)});
    // The sort has to be stable: the tie rule is list order, and a plain sort could put two
    // equally distant points either way round. This relies on inOrder running in the same order as
    // the list.
    std::stable_sort(all.begin(), all.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    return all;
}

class SearchFixture : public ::testing::Test {
protected:
    // The options are global, so each test starts from default ones and sets only what it needs. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        inOptions2D = Interpolation2DOptions{};
        ASSERT_TRUE(inInitializeInterpolate2D());
    }
    // Ending comes before freeing and takes the addresses of the set's own list heads. That works
    // because gtest destroys the fixture, and set with it, only after TearDown.
    void TearDown() override {
        inEndInterpolate2D(&set.triangles, &set.list);
        inFreeInterpolate2D();
    }
    PointSet set;
};

}  // namespace

// Each search runs twice with the same arguments, first with the index cleared and then with it
// built, and both answers must agree entry by entry. Equal distances make the order matter: at
// (7.5, 7.5) four lattice points lie at squared distance 0.5 and eight more at 2.5, so n = 3 cuts
// through the first tie and n = 8 through the second.
TEST_F(SearchFixture, IndexAnswersExactlyAsTheScansIncludingTies) {
    // Points on a coarse lattice give many equal distances.
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) set.add(i, j, i + j);
    // In turn: a lattice point, the middle of a cell, a corner, a place outside the lattice, the
    // middle of a lattice edge, and the middle of an edge on the lattice's rim.
    const double targets[][2] = {{7, 7}, {7.5, 7.5}, {0, 0}, {-3, 4}, {3.5, 9}, {14, 7.5}};
    for (int n : {1, 3, 8, 16, 32}) {
        for (const auto& t : targets) {
            // A quadrant search can return n points from each of four quadrants, hence 4 * n. The
            // plain searches below share the same buffers and fill only the first n entries.
            std::vector<ClosestVertex> scan(4 * n + 4), indexed(4 * n + 4);
            inRun().index.clear();
            iniFindClosestVerticesGlobal(set.list, t[0], t[1], n, scan.data());
            ASSERT_TRUE(inRun().index.build(&set.list, 2));
            iniFindClosestVerticesGlobal(set.list, t[0], t[1], n, indexed.data());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(scan[i].vertex, indexed[i].vertex) << "n " << n << " entry " << i;
                EXPECT_EQ(scan[i].distanceSquared, indexed[i].distanceSquared);
            }
            inRun().index.clear();
            const int a = iniFindClosestVerticesByQuadrantGlobal(set.list, t[0], t[1], n, scan.data());
            ASSERT_TRUE(inRun().index.build(&set.list, 2));
            const int b = iniFindClosestVerticesByQuadrantGlobal(set.list, t[0], t[1], n, indexed.data());
            ASSERT_EQ(a, b);
            // Only the first a entries are compared, since the buffers still hold results of the
            // plain search above.
            for (int i = 0; i < a; ++i) EXPECT_EQ(scan[i].vertex, indexed[i].vertex) << "quadrants, entry " << i;
            // Entry 112 of 225 is the middle one, so it is (7, 7) whether the points are counted
            // from the front or the back: 112 = 7 * 15 + 7.
            TinVertex* centre = set.inOrder[112];
            inRun().index.clear();
            iniFindClosestVerticesToVertexGlobal(set.list, centre, n, scan.data());
            ASSERT_TRUE(inRun().index.build(&set.list, 2));
            iniFindClosestVerticesToVertexGlobal(set.list, centre, n, indexed.data());
            for (int i = 0; i < n; ++i) EXPECT_EQ(scan[i].vertex, indexed[i].vertex);
        }
    }
    // Each pass ends with a built index, so the last one is dropped before the points it was built
    // over go away.
    inRun().index.clear();
}

TEST_F(SearchFixture, GlobalSearchKeepsListOrderAmongEqualDistancesAndAscends) {
    fillUniform2D(set, 40, 4, linearField);
    TinVertex* a = set.add(6, 5, 0);  // a, then b: b comes first in the list
    TinVertex* b = set.add(4, 5, 0);
    std::vector<ClosestVertex> list(8);
    iniFindClosestVerticesGlobal(set.list, 5, 5, 5, list.data());
    const auto expected = sortedByDistance(set, 5, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i].vertex, expected[i].v);
    // Both added points lie at distance 1 from (5, 5). Should a change of seed or count put a
    // random point nearer, the tie would no longer fill entries 0 and 1, and the test stops here
    // instead of blaming the order.
    ASSERT_EQ(list[0].distanceSquared, 1.0);
    EXPECT_EQ(list[0].vertex, b);
    EXPECT_EQ(list[1].vertex, a);
}

// The axis points have squared distance 0.25 and are nearer than any other point, yet they belong
// to no quadrant. With n = 1 the four quadrants fill all 4 slots; with n = 2 they give 2 + 1 + 1 +
// 1 = 5 of 8, and the two axis points bring the count to 7.
TEST_F(SearchFixture, QuadrantsSkipAxisPointsUntilTheFillUp) {
    // Two points on the axes through (0, 0), one per quadrant elsewhere.
    TinVertex* onX = set.add(0.5, 0, 1);
    TinVertex* onY = set.add(0, -0.5, 1);
    set.add(2, 2, 0);
    set.add(2, -2, 0);
    set.add(-2, 2, 0);
    set.add(-2, -2, 0);
    set.add(3, 3, 0);
    std::vector<ClosestVertex> list(4 * 1 + 4);
    // One per quadrant fills all four slots: the axis points stay out.
    int count = iniFindClosestVerticesByQuadrantGlobal(set.list, 0, 0, 1, list.data());
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(list[i].vertex, onX);
        EXPECT_NE(list[i].vertex, onY);
    }
    // Two per quadrant leave three slots, filled by the nearest others.
    list.assign(4 * 2 + 4, ClosestVertex{nullptr, 0});
    // The list was reset to null entries just before, so the check on entry 7 shows that the
    // eighth slot was not filled when the points ran out.
    count = iniFindClosestVerticesByQuadrantGlobal(set.list, 0, 0, 2, list.data());
    EXPECT_EQ(count, 7);
    // Five from the quadrants (two, one, one, one), then the fill-up: the
    // two axis points at equal distance, the later-added one first in the list.
    EXPECT_EQ(list[5].vertex, onY);
    EXPECT_EQ(list[6].vertex, onX);
    EXPECT_EQ(list[7].vertex, nullptr);
}

// The same targets are evaluated with global and with local searches for every subset size from 1
// to 32. Both search options are switched together, so one run is wholly local and the other
// wholly global.
TEST_F(SearchFixture, LocalAndGlobalSearchesGiveTheSameMeans) {
    fillUniform2D(set, 400, 17, [](double x, double y) { return std::sin(x) + y * y / 10; });
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = 0;
    const auto targets = interiorTargets(60, 23, 1.0, 9.0);
    for (int n = 1; n <= 32; ++n) {
        SCOPED_TRACE(n);
        inOptions2D.weightsNumberOfPoints = n;
        std::vector<double> values[2];
        for (int local = 0; local <= 1; ++local) {
            inOptions2D.weightsSearchLocal = local;
            inOptions2D.nodalSearchLocal = local;
            values[local] = run2D(set, targets);
            ASSERT_EQ(values[local].size(), targets.size());
            ASSERT_TRUE(inInitializeInterpolate2D());  // the fixture frees once more
        }
        // A small tolerance is needed because the two searches may deliver the same points in a
        // different order, and the sums then round differently.
        for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_NEAR(values[0][i], values[1][i], 1e-12);
    }
}

TEST_F(SearchFixture, RingSearchesReturnAtMostNTheNearestFirstSeeded) {
    fillUniform2D(set, 200, 8, linearField);
    inOptions2D.method = 0;
    // The ring search walks the triangulation, so preparation has to come before the first search.
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    for (int n : {1, 2, 3, 5}) {
        for (const auto& t : interiorTargets(20, 40 + n)) {
            std::vector<ClosestVertex> heap(n + 4);
            std::uint8_t failed = 0;
            const int found =
                iniFindClosestVerticesLocal(set.triangles, set.list, t.first, t.second, n, heap.data(), -1, &failed);
            // With 200 points and n at most 5, the search can always find n, so a smaller count is
            // an error and not a shortage of data.
            ASSERT_FALSE(failed);
            ASSERT_EQ(found, n);
            const auto expected = sortedByDistance(set, t.first, t.second);
            // The farthest of the n is last; the set is the n nearest.
            EXPECT_EQ(heap[n - 1].distanceSquared, expected[n - 1].d);
            // Only the last entry has a fixed place. The others may come in any order, so each is
            // looked up among the n nearest instead of being compared by position.
            for (int i = 0; i < n; ++i) {
                bool listed = false;
                for (int k = 0; k < n; ++k) listed = listed || expected[k].v == heap[i].vertex;
                EXPECT_TRUE(listed) << "n " << n;
            }
        }
    }
}

// The counter and every vertex stamp are set to the same huge value, as after a very long run. The
// next search must start the count again and still not take the old stamps for its own visits.
TEST_F(SearchFixture, StampsStartAgainPastTwoBillion) {
    fillUniform2D(set, 100, 3, linearField);
    inOptions2D.method = 0;
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    // This is set after the preparation, so the search below is the first to meet these stamps.
    inRing.stampCounter = 2000000001;
    for (TinVertex* v : set.inOrder) inVisitStamp(v) = 2000000001;
    std::vector<ClosestVertex> heap(8 + 4);
    std::uint8_t failed = 0;
    EXPECT_EQ(iniFindClosestVerticesLocal(set.triangles, set.list, 5, 5, 8, heap.data(), -1, &failed), 8);
    // A counter that had simply gone on would be above 2000000001; a value below 100 shows that it
    // started again.
    EXPECT_LT(inRing.stampCounter, 100);
    const auto expected = sortedByDistance(set, 5, 5);
    EXPECT_EQ(heap[7].distanceSquared, expected[7].d);
}

TEST_F(SearchFixture, ShepardMeansMatchSumsOverBruteForceLists) {
    fillUniform2D(set, 150, 31, [](double x, double y) { return std::cos(x) * 4 + y; });
    // Nodal coefficients written here, so the means are checked alone.
    int k = 0;
    for (TinVertex* v : set.inOrder) {
        // The periods 7, 5, 3 and 4 repeat together only after 420 points, so no two of the 150
        // share the same set of coefficients, and a coefficient taken from the wrong vertex or
        // slot shows in the means.
        inGradX(v) = 0.1 * (k % 7) - 0.3;
        inGradY(v) = 0.05 * (k % 5);
        inQuadXX(v) = 0.01 * (k % 3);
        inQuadXY(v) = -0.02 * (k % 4);
        inQuadYY(v) = 0.03;
        ++k;
    }
    inOptions2D.weightsSearchLocal = 0;
    inOptions2D.weightsNumberOfPoints = 12;
    for (const auto& t : interiorTargets(30, 77, 0.5, 9.5)) {
        const double x = t.first, y = t.second;
        const auto near = sortedByDistance(set, x, y);
        double sums[3] = {0, 0, 0}, weights[3] = {0, 0, 0};
        // The radius is the distance of the twelfth and farthest point of the subset.
        const double r = std::sqrt(near[11].d);
        for (int i = 0; i < 12; ++i) {
            TinVertex* v = near[i].v;
            // Offsets run from the vertex to the target, since each nodal function is expanded
            // about its own vertex. Reversed, they would flip the sign of the gradient terms but
            // not of the quadratic ones.
            const double dx = x - v->x, dy = y - v->y;
            const double plane = v->value + inGradX(v) * dx + inGradY(v) * dy;
            const double quad = plane + inQuadXX(v) * dx * dx + inQuadXY(v) * dx * dy + inQuadYY(v) * dy * dy;
            // near[i].d is already squared, so this is the inverse square distance. A target
            // exactly on a point would divide by zero here.
            const double w = 1.0 / near[i].d;
            const double d = std::sqrt(near[i].d);
            // This weight falls to zero at the radius: with r = 2, d = 1 gives 0.25 and d = 2
            // gives 0. The twelfth point therefore sets the radius but adds nothing to the
            // quadratic mean.
            const double wq = std::pow((r - d) / (r * d), 2);
            sums[0] += w * v->value;
            weights[0] += w;
            sums[1] += w * plane;
            weights[1] += w;
            sums[2] += wq * quad;
            weights[2] += wq;
        }
        std::uint8_t failed = 0;
        EXPECT_NEAR(iniIdw2D(set.triangles, set.list, x, y, &failed), sums[0] / weights[0], 1e-12);
        EXPECT_NEAR(inIdwGradient2D(set.triangles, set.list, x, y, &failed), sums[1] / weights[1], 1e-12);
        EXPECT_NEAR(iniIdwQuadratic2D(set.triangles, set.list, x, y, &failed), sums[2] / weights[2], 1e-12);
        EXPECT_FALSE(failed);
    }
}

TEST_F(SearchFixture, SubsetLargerThanTheSetUsesEveryPoint) {
    // The second coordinates run 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, so all points are distinct and not
    // on one line. Sixteen are asked for below, but only ten exist.
    for (int i = 0; i < 10; ++i) set.add(i, (i * 7) % 10, i);
    inOptions2D.weightsSearchLocal = 0;
    inOptions2D.weightsNumberOfPoints = 16;
    // The call sets this pointer itself; the test neither provides the storage nor frees it.
    ClosestVertex* list = nullptr;
    std::uint8_t failed = 0;
    EXPECT_EQ(iniGetWeightVertices(3.3, 4.4, set.list, set.triangles, &list, &failed, 1, 0, 0, 16), 10);
    // All points: every one, the farthest last.
    const int all = iniGetWeightVertices(3.3, 4.4, set.list, set.triangles, &list, &failed, 0, 0, 0, 16);
    ASSERT_EQ(all, 10);
    for (int i = 0; i < all - 1; ++i) EXPECT_LE(list[i].distanceSquared, list[all - 1].distanceSquared);
}

namespace {

// Dense Gaussian elimination with partial pivoting.
bool solveDense(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x) {
    const int n = static_cast<int>(b.size());
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        // The last column is tested too, so the back substitution never divides by a zero pivot.
        if (std::fabs(a[p][k]) < 1e-300) return false;
        std::swap(a[p], a[k]);
        std::swap(b[p], b[k]);
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i][k] / a[k][k];
            for (int j = k; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    x.assign(n, 0.0);
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return true;
}

}  // namespace

// Rebuilds each vertex's fit from its normal equations and compares the five coefficients. There
// is no constant term: the right side uses differences from the vertex's own value, which makes
// the surface pass through it.
TEST_F(SearchFixture, FitsAreTheWeightedFiveTermFitThroughTheVertex) {
    fillUniform2D(set, 120, 12, [](double x, double y) { return std::sin(x) * std::cos(0.5 * y) * 3; });
    inOptions2D.idwNodalFunction = 2;
    inOptions2D.nodalSearchLocal = 0;
    inOptions2D.weightsSearchLocal = 0;
    inOptions2D.nodalNumberOfPoints = 12;
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    int checked = 0;
    for (TinVertex* v : set.inOrder) {
        // The vertex itself is skipped; its zero offsets would add nothing to the fit but would
        // take one of the twelve places.
        const auto near = sortedByDistance(set, v->x, v->y, v);
        const double r2 = near[11].d;
        std::vector<std::vector<double>> a(5, std::vector<double>(5, 0.0));
        std::vector<double> b(5, 0.0), c;
        // Eleven neighbours are summed although twelve are configured: the twelfth only supplies
        // the radius r2.
        for (int k = 0; k < 11; ++k) {
            const double dx = near[k].v->x - v->x, dy = near[k].v->y - v->y;
            const double basis[5] = {dx, dy, dx * dx, dx * dy, dy * dy};
            const double w = iniShepardWeight(r2, near[k].d);
            for (int i = 0; i < 5; ++i) {
                for (int j = 0; j < 5; ++j) a[i][j] += w * basis[i] * basis[j];
                b[i] += w * (static_cast<double>(near[k].v->value) - v->value) * basis[i];
            }
        }
        ASSERT_TRUE(solveDense(a, b, c));
        const double got[5] = {inGradX(v), inGradY(v), inQuadXX(v), inQuadXY(v), inQuadYY(v)};
        // The tolerance is relative for large coefficients and absolute for small ones: 40 allows
        // 4e-6, while 0.01 allows 1e-7. It is wider than for the means because solving a system
        // magnifies rounding.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[i], c[i], 1e-7 * std::max(1.0, std::fabs(c[i])));
        ++checked;
    }
    // Guards against a loop that passes because it had no vertices to check.
    EXPECT_EQ(checked, 120);
}

TEST_F(SearchFixture, DegenerateDataGiveFiniteValuesNeverLeftovers) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> points;
    };
    // On the line dx equals dy, so the five terms collapse to two; for coincident points every
    // offset is zero. Seen from a circle point v, the other circle points all satisfy dx² + dy² +
    // 2(v.x dx + v.y dy) = 0, and only the centre breaks that dependence. From (1, 0) to (0, 1): 1
    // + 1 - 2 = 0.
    const Case cases[] = {
        {"all on a line", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 6}, {6, 6, 7}}},
        {"coincident", {{1, 1, 5}, {1, 1, 5}, {1, 1, 5}, {1, 1, 5}, {1, 1, 5}, {1, 1, 5}}},
        {"on a circle", {{1, 0, 1}, {0, 1, 2}, {-1, 0, 3}, {0, -1, 4}, {0.6, 0.8, 5}, {-0.6, -0.8, 6}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        for (int nodal = 0; nodal <= 2; ++nodal) {
            for (int local = 0; local <= 1; ++local) {
                SCOPED_TRACE(std::string(c.name) + " nodal " + std::to_string(nodal) + " local " +
                             std::to_string(local));
                // A fresh set for every combination, so no coefficients carry over from the one
                // before.
                PointSet points;
                for (const auto& p : c.points) {
                    TinVertex* v = points.add(p[0], p[1], p[2]);
                    // NaN spreads through any sum it enters, so a slot read before it is written
                    // shows up in the finiteness checks; a zero would go unnoticed.
                    for (double& w : v->work.values) w = NAN;  // leftovers of an earlier run
                }
                MessageRecorder recorder;
                inOptions2D.method = 1;
                inOptions2D.idwNodalFunction = nodal;
                inOptions2D.nodalSearchLocal = local;
                inOptions2D.weightsSearchLocal = local;
                bool prepared = false;
                // (1, 1) falls exactly on a point in the first two cases, which makes a distance
                // zero, and (-4, 7) lies outside all three.
                const auto got = run2D(points, {{0.5, 0.5}, {2.5, 2.5}, {1, 1}, {-4, 7}}, &prepared);
                // This comes before the check on prepared, because a failed ASSERT goes straight
                // to TearDown, which frees once more.
                ASSERT_TRUE(inInitializeInterpolate2D());
                ASSERT_TRUE(prepared);
                for (double v : got) EXPECT_TRUE(std::isfinite(v));
                if (nodal > 0)
                    for (TinVertex* v : points.inOrder) {
                        EXPECT_TRUE(std::isfinite(inGradX(v)));
                        EXPECT_TRUE(std::isfinite(inGradY(v)));
                    }
            }
        }
    }
}

// The local searches are called without an index and then with one, for free targets and for
// vertices. Unlike the lattice test, only the sets and the farthest entry must agree, as the order
// of the rest is open.
TEST_F(SearchFixture, RingsAndTheIndexFindTheSameNearestSets) {
    fillUniform2D(set, 500, 61, linearField);
    inOptions2D.method = 0;
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    // Takes its list by value, so the caller's keeps its order for the farthest-last check. The
    // resize drops the spare slots, which hold no results and would otherwise be sorted in among
    // them.
    auto sorted = [](std::vector<ClosestVertex> l, int count) {
        l.resize(count);
        std::sort(l.begin(), l.end(), [](const ClosestVertex& a, const ClosestVertex& b) {
            return a.distanceSquared < b.distanceSquared;
        });
        return l;
    };
    // Targets inside, on the rim and well outside the hull, and every vertex.
    auto targets = interiorTargets(40, 2, -3.0, 13.0);
    for (int n = 1; n <= 32; ++n) {
        for (const auto& t : targets) {
            std::vector<ClosestVertex> rings(n + 4), direct(n + 4);
            std::uint8_t failed = 0;
            inRun().index.clear();
            const int a = iniFindClosestVerticesLocal(set.triangles, set.list, t.first, t.second, n, rings.data(), -1,
                                                      &failed);
            ASSERT_TRUE(inRun().index.build(&set.list, 2));
            const int b = iniFindClosestVerticesLocal(set.triangles, set.list, t.first, t.second, n, direct.data(), -1,
                                                      &failed);
            ASSERT_EQ(a, b);
            EXPECT_EQ(rings[a - 1].distanceSquared, direct[b - 1].distanceSquared) << "farthest last";
            const auto x = sorted(rings, a), y = sorted(direct, b);
            for (int i = 0; i < a; ++i) EXPECT_EQ(x[i].vertex, y[i].vertex);
        }
        // A step of 37 picks 14 vertices, 0 to 481, to keep the 32 rounds short.
        for (int k = 0; k < 500; k += 37) {
            TinVertex* v = set.inOrder[k];
            std::vector<ClosestVertex> rings(n + 4), direct(n + 4);
            std::uint8_t failed = 0;
            inRun().index.clear();
            const int a = iniFindClosestVerticesToVertexLocal(set.list, v, n, rings.data(), &failed);
            ASSERT_TRUE(inRun().index.build(&set.list, 2));
            const int b = iniFindClosestVerticesToVertexLocal(set.list, v, n, direct.data(), &failed);
            ASSERT_EQ(a, b);
            const auto x = sorted(rings, a), y = sorted(direct, b);
            for (int i = 0; i < a; ++i) EXPECT_EQ(x[i].vertex, y[i].vertex);
            EXPECT_EQ(rings[a - 1].distanceSquared, direct[b - 1].distanceSquared);
        }
    }
    inRun().index.clear();
}
