// Interpolation on several threads gives the same bits as on one, for every
// method in 2D and 3D, and a stop between chunks ends the run.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/parallel.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "interp/kriging/kriging_fixture.h"
#include "work/interp/natnb/natnb.h"
#include "data/mesh/tetra.h"
#include "toolkit/services/messages.h"

namespace {

struct ThreadCase {
    const char* name;
    bool is2D;
    int method;
    int nodal;      // IDW nodal function
    int weights;    // IDW weights computation
    bool lattice = false;  // points on a lattice: ties everywhere, so the ring searches run
};

class Threads : public KrigingTest {
protected:
    void SetUp() override {
        KrigingTest::SetUp();
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        nbOptions = NaturalNeighborOptions{};
        addStructure(1, 1.0, 30.0, 400.0);
        grid(5, 200.0);
        krigingSettings.searchRadius = 2000.0;
        krigingSettings.maxPoints = 16;
    }
    void TearDown() override {
        gnSetThreadCount(0);
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        nbOptions = NaturalNeighborOptions{};
        KrigingTest::TearDown();
    }
    static std::vector<InTarget> targets(bool is2D) {
        std::vector<InTarget> t;
        // Beyond the points' hull too, where the triangle methods extrapolate.
        for (int i = 0; i < 41; ++i)
            for (int j = 0; j < 41; ++j)
                for (int k = 0; k < (is2D ? 1 : 5); ++k)
                    t.push_back(InTarget{-40.0 + i * 27.0, -40.0 + j * 27.0, is2D ? 0.0 : 100.0 + k * 200.0});
        return t;
    }
};

// Natural neighbour is not in the table: its Watson weights jitter each
// target by numbers of a random sequence, and its insertion mode stays on
// one thread (the test after this one).
TEST_F(Threads, EachMethodGivesTheSameBitsOnOneAndOnFourThreads) {
    const ThreadCase cases[] = {
        {"2D linear", true, 0, 1, 0},
        {"2D IDW constant", true, 1, 0, 0},
        {"2D IDW gradient", true, 1, 1, 0},
        {"2D IDW quadratic", true, 1, 2, 0},
        {"2D IDW gradient, all points", true, 1, 1, 1},
        {"2D IDW gradient, lattice", true, 1, 1, 0, true},
        {"2D IDW quadratic, lattice", true, 1, 2, 0, true},
        {"2D IDW quadratic, triangle blend", true, 1, 2, 2},
        {"2D Clough-Tocher", true, 2, 1, 0},
        {"2D kriging", true, 4, 1, 0},
        {"3D IDW constant", false, 0, 0, 0},
        {"3D IDW gradient", false, 0, 1, 0},
        {"3D IDW quadratic", false, 0, 2, 0},
        {"3D kriging", false, 2, 1, 0},
    };
    for (const ThreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet set;
        if (c.lattice) {
            for (int i = 0; i < 18; ++i)
                for (int j = 0; j < 18; ++j) set.add(i * 50.0 + 20.0, j * 50.0 + 20.0, (i * 7 + j * 3) % 11);
        } else {
            fillSpread(set, 300, 11, c.is2D);
        }
        TetraList tetrahedra{0, nullptr};
        if (c.is2D) {
            inOptions2D.method = c.method;
            inOptions2D.idwNodalFunction = c.nodal;
            inOptions2D.weightsComputation = c.weights;
            ASSERT_TRUE(inInitializeInterpolate2D());
            ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 3));
        } else {
            inOptions3D.method = c.method;
            inOptions3D.idwNodalFunction = c.nodal;
            ASSERT_TRUE(inInitializeInterpolate3D());
            ASSERT_TRUE(inPrepareInterpolate3D(&set.list, &tetrahedra, 10));
        }
        const std::vector<InTarget> t = targets(c.is2D);
        const int n = static_cast<int>(t.size());
        std::vector<double> one(t.size(), -1.0), four(t.size(), -2.0);
        gnSetThreadCount(1);
        EXPECT_EQ(inInterpolateMany(c.is2D, t.data(), n, one.data(), &set.list, &set.triangles, &tetrahedra, nullptr),
                  GnParallelResult::done);
        gnSetThreadCount(4);
        EXPECT_EQ(inInterpolateMany(c.is2D, t.data(), n, four.data(), &set.list, &set.triangles, &tetrahedra, nullptr),
                  GnParallelResult::done);
        EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * sizeof(double)), 0);
        // And, without ties, the same as the frame's evaluations one after
        // another. (At a tie on a lattice the ring search's order decides,
        // which starts from the triangle the walk found last: a run takes
        // it afresh at each chunk, a plain loop from the target before.)
        if (c.lattice) {
            inEndInterpolate2D(&set.triangles, &set.list);
            inFreeInterpolate2D();
            continue;
        }
        int differ = 0;
        for (int i = 0; i < n; ++i) {
            std::uint8_t failed = 0;
            const double v = c.is2D ? inInterpolate2D(t[i].x, t[i].y, &set.list, &set.triangles, &failed)
                                    : inInterpolate3D(t[i].x, t[i].y, t[i].z, &set.list, &tetrahedra, &failed);
            if (std::memcmp(&v, &one[static_cast<std::size_t>(i)], sizeof v) != 0) ++differ;
        }
        EXPECT_EQ(differ, 0);
        if (c.is2D) {
            inEndInterpolate2D(&set.triangles, &set.list);
            inFreeInterpolate2D();
        } else {
            inEndInterpolate3D(&tetrahedra, &set.list);
            inFreeInterpolate3D();
        }
    }
}

// Watson-mode natural neighbour runs on every worker and gives the bits of
// the evaluations one after another from the same set-up: each target's
// jitter is its own draws of the run's sequence (targets without a
// position draw none), and the sequence goes on after the run as after the
// loop. The insertion mode, which reorders the triangle chains later
// evaluations sum in, stays on one thread.
TEST_F(Threads, WatsonNaturalNeighbourOnFourWorkersGivesTheBitsOfOneEvaluationAfterAnother) {
    PointSet set;
    fillSpread(set, 400, 13, true);
    inOptions2D.method = 3;
    nbOptions.weightMode = 1;
    EXPECT_FALSE(inEvaluationThreadSafe(true)) << "insertion mode";
    nbOptions.weightMode = 0;
    EXPECT_TRUE(inEvaluationThreadSafe(true)) << "Watson mode";
    std::vector<InTarget> t = targets(true);
    for (std::size_t i = 5; i < t.size(); i += 97) t[i].x = std::nan("");
    for (int i = 0; i < 3000; ++i) t.push_back(InTarget{100.0 + i * 0.29, 200.0 + i * 0.17, 0.0});
    const int n = static_cast<int>(t.size());
    const InTarget after{333.3, 444.4, 0.0};
    // One set-up for all three (another triangulates afresh, and the
    // triangles' corners may come in another turn), the sequence wound back
    // to where the set-up left it before each.
    ASSERT_TRUE(inInitializeInterpolate2D());
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 3));
    const std::uint64_t start = nbiJitterState();
    struct Run {
        std::vector<double> values;
        double after = 0.0;
    };
    auto runOn = [&](int workers) {
        Run r;
        r.values.assign(t.size(), -1.0);
        nbiSetJitterState(start);
        std::uint8_t failed = 0;
        if (workers > 0) {
            gnSetThreadCount(workers);
            EXPECT_EQ(inInterpolateMany(true, t.data(), n, r.values.data(), &set.list, &set.triangles, nullptr,
                                        nullptr),
                      GnParallelResult::done);
        } else {
            for (int i = 0; i < n; ++i)
                r.values[static_cast<std::size_t>(i)] = inInterpolate2D(t[i].x, t[i].y, &set.list, &set.triangles, &failed);
        }
        r.after = inInterpolate2D(after.x, after.y, &set.list, &set.triangles, &failed);
        return r;
    };
    const Run loop = runOn(0), one = runOn(1), four = runOn(4);
    inEndInterpolate2D(&set.triangles, &set.list);
    inFreeInterpolate2D();
    int differOne = 0, differFour = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        differOne += std::memcmp(&loop.values[i], &one.values[i], sizeof(double)) != 0;
        differFour += std::memcmp(&loop.values[i], &four.values[i], sizeof(double)) != 0;
    }
    EXPECT_EQ(differOne, 0);
    EXPECT_EQ(differFour, 0);
    EXPECT_EQ(std::memcmp(&loop.after, &one.after, sizeof(double)), 0) << "the sequence goes on after the run";
    EXPECT_EQ(std::memcmp(&loop.after, &four.after, sizeof(double)), 0);
}

// A stop from the calling thread ends a threaded run between chunks; the
// run says so, and the chunks not begun leave their values alone.
TEST_F(Threads, AStopBetweenChunksEndsAThreadedRun) {
    PointSet set;
    fillSpread(set, 300, 5, true);
    inOptions2D.method = 4;
    ASSERT_TRUE(inInitializeInterpolate2D());
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 3));
    std::vector<InTarget> t;
    for (int i = 0; i < 400; ++i)
        for (int j = 0; j < 400; ++j) t.push_back(InTarget{i * 2.5, j * 2.5, 0.0});
    std::vector<double> values(t.size(), -12345.0);
    gnSetThreadCount(4);
    int polls = 0;
    const GnParallelResult r =
        inInterpolateMany(true, t.data(), static_cast<int>(t.size()), values.data(), &set.list, &set.triangles,
                          nullptr, [&](double) { return ++polls < 2; });
    EXPECT_EQ(r, GnParallelResult::stopped);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(values.back(), -12345.0);
    inEndInterpolate2D(&set.triangles, &set.list);
    inFreeInterpolate2D();
}

// The sample variogram through its grid of cells: the same bits on one and
// on four threads, and in every class the pairs a scan of all of them
// counts. The lattices put points on the cells' borders (cells are half the
// reach wide) and, far from the origin, a rounding away from them;
// duplicates give pairs at no distance.
TEST_F(Threads, TheSampleVariogramIsTheSameOnOneAndOnFourThreads) {
    enum class Layout { uniform, lattice, duplicates };
    struct Case {
        const char* name;
        bool is2D;
        Layout layout;
        double offset;  // added to every coordinate
    };
    const int lags = 10;
    const double separation = 25.0;
    const double reach = (lags + 0.49999) * separation;
    const Case cases[] = {
        {"2D uniform", true, Layout::uniform, 0.0},
        {"3D uniform", false, Layout::uniform, 0.0},
        {"2D lattice on cell borders", true, Layout::lattice, 0.0},
        {"2D lattice far from the origin", true, Layout::lattice, 4.5e6},
        {"3D lattice far from the origin", false, Layout::lattice, 7.3e5},
        {"2D duplicates", true, Layout::duplicates, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> pick(0.0, 1000.0);
        std::vector<double> x, y, z, value;
        auto add = [&](double px, double py, double pz) {
            x.push_back(px + c.offset);
            y.push_back(py + c.offset);
            z.push_back(c.is2D ? 0.0 : pz + c.offset);
            value.push_back(pick(random) * 0.01);
        };
        if (c.layout == Layout::uniform) {
            for (int i = 0; i < 3000; ++i) add(pick(random), pick(random), pick(random));
        } else if (c.layout == Layout::lattice) {
            // Steps of a quarter and of a half of the reach.
            const double step = reach / 4.0;
            const int across = c.is2D ? 30 : 12;
            for (int i = 0; i < across; ++i)
                for (int j = 0; j < across; ++j)
                    for (int k = 0; k < (c.is2D ? 1 : across); ++k) add(i * step, j * step, k * step);
        } else {
            for (int i = 0; i < 400; ++i) {
                const double px = pick(random), py = pick(random);
                add(px, py, 0.0);
                add(px, py, 0.0);
            }
        }
        const int n = static_cast<int>(x.size());
        std::vector<double> bins[2][7];
        for (int t = 0; t < 2; ++t) {
            gnSetThreadCount(t == 0 ? 1 : 4);
            for (auto& b : bins[t]) b.assign(lags + 5, 0.0);
            ASSERT_TRUE(ikiVariogramPairs(c.is2D, n, x.data(), y.data(), z.data(), value.data(), -1e15, 1e15, lags,
                                          separation, separation / 2, 0, 90, 1e9, 0, 90, 1e9, 1, bins[t][0].data(),
                                          bins[t][1].data(), bins[t][2].data(), bins[t][3].data(), bins[t][4].data(),
                                          bins[t][5].data(), bins[t][6].data()));
        }
        for (int a = 0; a < 7; ++a)
            EXPECT_EQ(std::memcmp(bins[0][a].data(), bins[1][a].data(), bins[0][a].size() * sizeof(double)), 0) << a;
        // Pairs reach half a class past the last lag, no further.
        std::vector<double> counted(lags + 5, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) {
                const double h2 = (x[j] - x[i]) * (x[j] - x[i]) + (y[j] - y[i]) * (y[j] - y[i]) +
                                  (z[j] - z[i]) * (z[j] - z[i]);
                if (h2 > reach * reach) continue;
                const double h = std::sqrt(h2);
                int k = 1;
                if (h > 0.00001) {
                    const int r = static_cast<int>(h / separation + 0.5);
                    if (r > lags || std::fabs(h - r * separation) > separation / 2) continue;
                    k = r + 2;
                }
                counted[static_cast<std::size_t>(k)] += 2.0;
            }
        EXPECT_EQ(bins[0][0], counted);
    }
}

// What a worker thread says is held for the calling thread, which shows
// each text once after the run.
TEST(ThreadMessages, AWorkersMessagesShowOnceOnTheCallingThread) {
    static std::vector<std::string> shown;
    shown.clear();
    const GnMessagePresenter previous =
        gnSetMessagePresenter([](int, const char* text) { shown.emplace_back(text); });
    std::vector<GnHeldMessage> held;
    std::thread worker([&] {
        gnHoldMessages(&held);
        gnOutOfMemory("worker");
        gnOutOfMemory("worker");
        gnMessage(mkWarning, "second");
        gnHoldMessages(nullptr);
    });
    worker.join();
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(held.size(), 3u);
    gnShowHeldMessages(held);
    gnSetMessagePresenter(previous);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("(worker)"), std::string::npos);
    EXPECT_EQ(shown[1], "second");
}

}  // namespace
