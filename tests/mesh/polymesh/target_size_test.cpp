// The fast target size against the plain double loop over every point, and
// the same bits whichever threads ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/parallel.h"
#include "polymesh_fixture.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace target_size_test {
namespace {

using P3 = std::array<double, 3>;

// Over 5,000 points: an outer boundary of 2,400 points with a wavy edge,
// three holes, breaklines and 40 refine hexagons.
void buildPointSets(std::mt19937& rng) {
    // Every random value comes from the one generator in a fixed order, so a seed settles the
    // whole layout; a draw added anywhere shifts all that follow.
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<P3> outer;
    for (int k = 0; k < 2400; ++k) {
        const double a = 2 * M_PI * k / 2400;
        // The radius swings in seven waves between 960 and 1040, plus up to 5 of jitter for each
        // point.
        const double r = 1000 + 40 * std::sin(7 * a) + 5 * u(rng);
        outer.push_back({1e5 + r * std::cos(a), 2e5 + r * std::sin(a), 0});
    }
    polymeshtest::addLoop(outer);
    for (int h = 0; h < 3; ++h) {
        std::vector<P3> hole;
        // The holes have radii 60, 100 and 140 and 300, 500 and 700 points. Neighbouring centres
        // are about 427 apart, so the holes stay clear of each other.
        const double cx = 1e5 - 400 + 400 * h, cy = 2e5 + 150 * (h - 1), r = 60 + 40 * h;
        const int n = 300 + 200 * h;
        for (int k = 0; k < n; ++k) {
            // The minus sign runs the holes clockwise, against the outer boundary's direction.
            const double a = -2 * M_PI * k / n;
            hole.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
        }
        polymeshtest::addLoop(hole);
    }
    for (int b = 0; b < 10; ++b) {
        std::vector<P3> line;
        const double x0 = 1e5 - 600 + u(rng) * 1200, y0 = 2e5 - 600 + u(rng) * 1200;
        const double dx = u(rng) - 0.5, dy = u(rng) - 0.5;
        // The x factor is drawn anew for each point, between 2 and 3, while y advances evenly, so
        // the line is jagged.
        for (int k = 0; k < 100; ++k) line.push_back({x0 + dx * k * (2 + u(rng)), y0 + dy * k * 2, 0});
        polymeshtest::addPolyline(&myBreaklineList, line);
    }
    // The outer boundary, holes and breaklines hold 2,400 + 1,500 + 1,000 = 4,900 points; the
    // hexagons take the total past 5,000.
    for (int r = 0; r < 40; ++r)
        polymeshtest::addRefineHexagon(1e5 - 700 + u(rng) * 1400, 2e5 - 700 + u(rng) * 1400, 0.5 + u(rng) * 20);
    // Sizes are computed last, when all three lists are complete.
    myiComputePointSizes();
}

class TargetSize : public polymeshtest::WithPolylines {
protected:
    void TearDown() override {
        polymeshtest::WithPolylines::TearDown();
        gnSetThreadCount(0);
    }
};

TEST_F(TargetSize, WithinAThousandthOfThePlainSum) {
    std::mt19937 rng(1580);
    buildPointSets(rng);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::array<double, 2>> queries;
    // Over the extents and beyond them.
    for (int k = 0; k < 10000; ++k) queries.push_back({1e5 - 1300 + u(rng) * 2600, 2e5 - 1300 + u(rng) * 2600});
    // At points, within 1e-4 of them, and inside the refine hexagons.
    const Polystruct* lists[] = {myLoopList, myBreaklineList, myRefineList};
    for (const Polystruct* list : lists)
        for (const Polystruct* p = list; p; p = p->next)
            for (int i = 0; i < p->count; i += 7) {
                // Here the distance to one point is exactly zero, the edge case of a sum weighted
                // by distance; the next query lies just beside it.
                queries.push_back({p->points[i].x, p->points[i].y});
                queries.push_back({p->points[i].x + (u(rng) - 0.5) * 2e-4, p->points[i].y + (u(rng) - 0.5) * 2e-4});
            }
    for (const Polystruct* p = myRefineList; p; p = p->next) {
        const double size = p->points[0].size;
        // Points 0 and 3 are opposite corners, so their mean is the hexagon's centre.
        const double cx = (p->points[0].x + p->points[3].x) / 2, cy = (p->points[0].y + p->points[3].y) / 2;
        // Each offset is at most 0.4 of the size, about 0.57 along the diagonal, which stays
        // within a hexagon whose radius is the size.
        for (int k = 0; k < 20; ++k) queries.push_back({cx + (u(rng) - 0.5) * size * 0.8, cy + (u(rng) - 0.5) * size * 0.8});
    }
    for (double bias : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(bias);
        // The plain sum takes the bias as an argument but the fast one reads this setting, so both
        // must get the same value.
        myMeshingSettings.sizeBias = bias;
        double worst = 0.0;
        for (const auto& q : queries) {
            const double plain = polymeshtest::plainTargetSize(q[0], q[1], bias);
            const double fast = myiGetTargetSize(q[0], q[1]);
            // The error is relative: where the plain size is 20, the fast one may be off by less
            // than 0.02.
            worst = std::max(worst, std::fabs(fast - plain) / plain);
        }
        EXPECT_LT(worst, 1e-3);
    }
}

TEST_F(TargetSize, TheSameOnOneThreadAsOnMany) {
    std::mt19937 rng(159);
    buildPointSets(rng);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> xs, ys;
    for (int k = 0; k < 20000; ++k) {
        xs.push_back(1e5 - 1100 + u(rng) * 2200);
        ys.push_back(2e5 - 1100 + u(rng) * 2200);
    }
    std::vector<std::vector<double>> results;
    for (int workers : {1, 8}) {
        // A fresh field: its cells are made as the threads come to them.
        myiPointsChanged();
        std::vector<double> out(xs.size());
        const GnParallelResult r = gnRunParallel(
            static_cast<int>(xs.size()), 64, workers,
            [&](int, int begin, int end) {
                // Each index writes only its own slot of out, so the threads need no lock and the
                // order in which they finish does not matter.
                for (int i = begin; i < end; ++i) out[i] = myiGetTargetSize(xs[i], ys[i]);
                return true;
            },
            [](double) { return true; });
        ASSERT_EQ(r, GnParallelResult::done);
        results.push_back(out);
    }
    // The values are compared exactly, without a tolerance, so even a different order of summing
    // that changed the rounding would fail.
    EXPECT_TRUE(results[0] == results[1]);
}

}  // namespace
}  // namespace target_size_test
