// The natural-neighbour gradient fit over every point, the default: the
// same bits on one thread and on every core, and the same gradients as the
// fit over a neighbour list that holds every point.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "../frame/frame_fixture.h"
#include "foundation/parallel.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/natnb.h"
#include "data/tin/triangulate.h"

namespace fit_over_all_test {
namespace {

void scatter(PointSet& set, int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(0.0, 500.0);
    for (int k = 0; k < n; ++k) {
        const double x = 612345.0 + pick(random), y = 4123456.0 + pick(random);
        set.add(x, y, 50.0 + 0.01 * (x - 612345.0) + 20.0 * std::sin((y - 4123456.0) / 90.0));
    }
}

struct Gradient {
    double x, y;
    bool operator==(const Gradient& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

class FitOverAll : public ::testing::Test {
protected:
    void SetUp() override {
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 3;
        nbOptions = NaturalNeighborOptions{};
        // Constant beyond the hull: no corner points whose own fits follow.
        nbOptions.extrapolate = 0;
    }
    void TearDown() override {
        inOptions2D = Interpolation2DOptions{};
        nbOptions = NaturalNeighborOptions{};
        gnSetThreadCount(0);
    }
    // The gradients of the set-up, in the points' order (the list put back
    // in that order first, as the drivers do for each time step: the sums
    // run in list order).
    static std::vector<Gradient> fit(PointSet& set) {
        std::vector<Gradient> out;
        tnRelinkVertices(&set.list, set.inOrder);
        EXPECT_TRUE(inInitializeInterpolate2D());
        EXPECT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 8));
        for (TinVertex* v : set.inOrder) out.push_back({inGradX(v), inGradY(v)});
        inEndInterpolate2D(&set.triangles, &set.list);
        inFreeInterpolate2D();
        return out;
    }
};

TEST_F(FitOverAll, OneThreadAndEveryCoreGiveTheSameBits) {
    PointSet set;
    scatter(set, 3001, 11);  // not a whole number of chunks or of blocks of four
    gnSetThreadCount(1);
    const std::vector<Gradient> one = fit(set);
    for (int threads : {3, 0}) {
        SCOPED_TRACE(threads);
        gnSetThreadCount(threads);
        EXPECT_TRUE(fit(set) == one);
    }
}

// The list of every point is the fit's own neighbour set: the two ways of
// summing agree but for rounding.
TEST_F(FitOverAll, TheFitOverEveryPointIsTheFitOverAListOfEveryPoint) {
    PointSet set;
    scatter(set, 700, 5);
    // Two pairs much closer together than the rest.
    set.add(612600.0, 4123700.0, 61.0);
    set.add(612600.0 + 0.05, 4123700.0, 61.3);
    set.add(612400.0, 4123800.0, 55.0);
    set.add(612400.0 + 5e-4, 4123800.0, 55.4);
    const std::vector<Gradient> all = fit(set);
    nbOptions.nodalFunctionsFrom = 1;
    nbOptions.closestPoints = static_cast<int>(set.inOrder.size());
    const std::vector<Gradient> listed = fit(set);
    ASSERT_EQ(all.size(), listed.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_NEAR(all[i].x, listed[i].x, 1e-9 * (1.0 + std::fabs(listed[i].x))) << i;
        EXPECT_NEAR(all[i].y, listed[i].y, 1e-9 * (1.0 + std::fabs(listed[i].y))) << i;
    }
}

}  // namespace
}  // namespace fit_over_all_test
