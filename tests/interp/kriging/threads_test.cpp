// Interpolation on several threads gives the same bits as on one, for every
// method in 2D and 3D, and a stop between chunks ends the run.
#include <cstring>
#include <vector>

#include "foundation/parallel.h"
#include "interp/frame/interp_options.h"
#include "interp/frame/interpolate.h"
#include "interp/kriging/kriging_fixture.h"
#include "interp/natnb/natnb.h"
#include "mesh/tetra.h"

namespace {

struct ThreadCase {
    const char* name;
    bool is2D;
    int method;
    int nodal;      // IDW nodal function
    int weights;    // IDW weights computation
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

// Natural neighbour is not in the table: it runs on one thread, and its
// Watson weights jitter each target by the next number of a random
// sequence, so no two runs of it agree bit for bit.
TEST_F(Threads, EachMethodGivesTheSameBitsOnOneAndOnFourThreads) {
    const ThreadCase cases[] = {
        {"2D linear", true, 0, 1, 0},
        {"2D IDW constant", true, 1, 0, 0},
        {"2D IDW gradient", true, 1, 1, 0},
        {"2D IDW quadratic", true, 1, 2, 0},
        {"2D IDW gradient, all points", true, 1, 1, 1},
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
        fillSpread(set, 300, 11, c.is2D);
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
        // And the same as the frame's evaluations one after another.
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

}  // namespace
