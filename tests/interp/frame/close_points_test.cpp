// A smooth head field with one pair of points much closer together than the
// rest whose values disagree by 0.3 m: no method with fitted nodal
// functions leaves the data's range over a grid of the field, whatever the
// pair's spacing, and a pair within the set's duplicate tolerance is
// reported once as merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frame_fixture.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/natnb.h"
#include "support/message_log.h"

namespace close_points_test {
namespace {

constexpr double kExtent = 1000.0;

// 47 m at the origin rising to 82 m at the far corner.
double head(double x, double y) {
    const double u = x / kExtent, v = y / kExtent;
    return 47.0 + 35.0 * (0.5 * u + 0.3 * v + 0.2 * u * v);
}

// A 20 x 20 lattice over the extent and the pair, its second point
// `spacing` east of the first and 0.3 m higher.
void fill(PointSet& set, double spacing) {
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const double x = i * kExtent / 19.0, y = j * kExtent / 19.0;
            set.add(x, y, head(x, y));
        }
    const double ax = 503.7, ay = 511.3;
    set.add(ax, ay, head(ax, ay));
    set.add(ax + spacing, ay, head(ax, ay) + 0.3);
}

struct Method {
    const char* name;
    int method, idwNodal, nnNodal, nnFrom;
};

const Method kMethods[] = {
    {"Clough-Tocher", 2, 1, 1, 2},
    {"IDW gradients", 1, 1, 1, 2},
    {"IDW quadratics", 1, 2, 1, 2},
    {"natural neighbours, gradients from every point", 3, 1, 1, 2},
    {"natural neighbours, gradients from the closest", 3, 1, 1, 1},
    {"natural neighbours, quadratics from the closest", 3, 1, 2, 1},
};

class ClosePoints : public ::testing::Test {
protected:
    void SetUp() override {
        saved2D_ = inOptions2D;
        savedNb_ = nbOptions;
    }
    void TearDown() override {
        inOptions2D = saved2D_;
        nbOptions = savedNb_;
    }
    static void choose(const Method& m) {
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = m.method;
        inOptions2D.idwNodalFunction = m.idwNodal;
        inOptions2D.defaultExtrapolationValue = -9999.0;
        nbOptions = NaturalNeighborOptions{};
        nbOptions.nodalFunction = m.nnNodal;
        nbOptions.nodalFunctionsFrom = m.nnFrom;
    }
    // The lowest and highest value on a 201 x 201 grid over the extent.
    static std::pair<double, double> gridRange(PointSet& set, bool* prepared) {
        std::vector<std::pair<double, double>> targets;
        for (int j = 0; j <= 200; ++j)
            for (int i = 0; i <= 200; ++i) targets.push_back({i * kExtent / 200.0, j * kExtent / 200.0});
        const std::vector<double> values = run2D(set, targets, prepared);
        if (values.empty()) return {NAN, NAN};
        double lo = values[0], hi = values[0];
        for (double v : values) {
            if (!std::isfinite(v)) return {NAN, NAN};
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return {lo, hi};
    }
    Interpolation2DOptions saved2D_;
    NaturalNeighborOptions savedNb_;
};

// From 1 m down to a micrometre of a 1 km field (2 mm among them), each
// method stays within the values it was given. A pair the triangulation
// takes for one vertex is refused by the methods that need it, with the
// triangulation's message, and nothing is computed.
TEST_F(ClosePoints, EveryMethodStaysWithinTheDataForAnySpacingOfThePair) {
    const double spacings[] = {1e-3, 1e-4, 2e-6, 1e-6, 1e-7, 1e-8, 1e-9};
    for (const Method& m : kMethods)
        for (double share : spacings) {
            char trace[160];
            std::snprintf(trace, sizeof trace, "%s, spacing %g of the extent", m.name, share);
            SCOPED_TRACE(trace);
            choose(m);
            PointSet set;
            fill(set, share * kExtent);
            double lo = set.list.first->value, hi = lo;
            for (const TinVertex* v = set.list.first; v; v = v->next)
                lo = std::min<double>(lo, v->value), hi = std::max<double>(hi, v->value);
            zuvtest::MessageLog log;
            bool prepared = false;
            const auto [low, high] = gridRange(set, &prepared);
            if (!prepared) {
                EXPECT_NE(m.method, 1) << "inverse distance weighting needs no triangulation";
                const std::vector<std::string> said = log.texts();
                EXPECT_NE(std::find(said.begin(), said.end(), "Please remove duplicate vertices."), said.end());
                continue;
            }
            EXPECT_GE(low, lo - 1e-9 * (hi - lo));
            EXPECT_LE(high, hi + 1e-9 * (hi - lo));
        }
}

// A pair within the duplicate tolerance (about a tenth of a millimetre on a
// kilometre) is told once a run; a pair outside it is neither merged nor
// told.
TEST_F(ClosePoints, APairWithinTheToleranceIsReportedOnceAsMerged) {
    const std::string merged =
        "1 pair of scatter points lies closer together than the set's duplicate tolerance. For the nodal functions "
        "the pair was taken as one point, with the mean of its values.";
    struct Case {
        double spacing;
        bool told;
    } cases[] = {{5e-5, true}, {1e-6, true}, {2e-4, false}, {2e-3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        choose(kMethods[1]);  // no triangulation to refuse the pair
        PointSet set;
        fill(set, c.spacing);
        zuvtest::MessageLog log;
        ASSERT_TRUE(inInitializeInterpolate2D());
        // Two preparations of one run (two time steps): told once.
        for (int step = 0; step < 2; ++step) {
            ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
            inEndInterpolate2D(&set.triangles, &set.list);
        }
        inFreeInterpolate2D();
        const std::vector<std::string> said = log.texts();
        EXPECT_EQ(std::count(said.begin(), said.end(), merged), c.told ? 1 : 0);
    }
}

}  // namespace
}  // namespace close_points_test
