// The rulers of the Particles/Paths dialog without the dialog: the
// distinct times of a time series, the value under a column, and where the
// ticks and labels of a ruler go for a range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "particle_fixture.h"
#include "support/dialog_driver.h"
#include "toolkit/controls/controls.h"

namespace {

using particletest::addSet;
using particletest::PathSpec;

// Fixture for tests that fill the global list of series times as well as the particle sets, so
// both have to be put back between tests.
class Rulers : public particletest::ParticleSetsTest {
protected:
    // The collected times are globals and outlive a test. The vector and its count are reset
    // together because the tests hold the count equal to the vector's size; the base class then
    // cleans up the rest.
    void TearDown() override {
        ptSeriesTimes.clear();
        ptSeriesTimeCount = 0;
        ParticleSetsTest::TearDown();
    }
};

// Keeps the layout's own order and drops the minor ticks, so comparing the result with an expected
// list checks order as well as position.
std::vector<int> majors(const PtRulerLayout& layout) {
    std::vector<int> out;
    for (const PtRulerTick& t : layout.ticks)
        if (t.major) out.push_back(t.x);
    return out;
}

// x of value v on a ruler of width w spanning lo..hi.
int column(double v, double lo, double hi, int w) {
    // The margin is 5% of the width, rounded to the nearest pixel: 20 for 400, 6 for 120.
    const int m = static_cast<int>(std::floor(0.05 * w + 0.5));
    // The range is spread over the width less both margins. For 300 in 0..1000 on width 400 this
    // is 0.3 * 360 + 20 = 128. The caller must pass hi different from lo, since their difference
    // is the divisor.
    return static_cast<int>(std::floor((v - lo) / (hi - lo) * (w - 2 * m) + m + 0.5));
}

TEST_F(Rulers, SeriesTimesAreDistinctAndAscending) {
    struct Case {
        const char* what;
        std::vector<PathSpec> paths;
        std::vector<double> expected;
    };
    // The second case needs a real merge: the first path lacks 0 and 10, so copying its times
    // would not do. The third gives 4 before 2 and expects them sorted.
    const std::vector<Case> cases = {
        {"a time just above 0 in every path is 0",
         {{1, {0, 0.0004, 5, 10}}, {2, {0, 0.0004, 5, 10}}},
         {0, 5, 10}},
        {"a first path starting late",
         {{1, {20, 30}}, {2, {0, 10, 20, 30}}},
         {0, 10, 20, 30}},
        {"times that are not numbers are left out",
         {{1, {std::numeric_limits<double>::quiet_NaN(), 4, std::numeric_limits<double>::infinity(), 2}}},
         {2, 4}},
        {"no points", {{1, {}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(addSet("series", c.paths, ptTimeSeriesSet), nullptr);
        EXPECT_EQ(ptiCollectSeriesTimes(), static_cast<int>(c.expected.size()));
        // Exact comparison, so 0.0004 has to come out as 0 itself and not merely close to it. The
        // loop does not empty the list directly, yet the last case expects nothing left of the 2
        // and 4 before it.
        EXPECT_EQ(ptSeriesTimes, c.expected);
        EXPECT_EQ(ptSeriesTimeCount, static_cast<int>(ptSeriesTimes.size()));
        // The collector takes no argument and finds its set through global state, so the set of
        // one case must be gone before the next is added.
        ptDeleteAllParticleSets();
    }
}

// The time points a particle never reached hold zeros and no time.
TEST_F(Rulers, UnfilledPointsOfATimeSeriesGiveNoTime) {
    // Both leading zeros of the first path stand for points not reached. Taken as times they would
    // add a 0 and make four distinct times instead of three.
    ParticleSet* set = addSet("late", {{1, {0, 0, 20}}, {2, {5, 10, 20}}}, ptTimeSeriesSet);
    ASSERT_NE(set, nullptr);
    ParticlePath& first = set->data->paths[0];
    // One byte per time point, zeroed by calloc, so every point starts as unfilled; the next line
    // marks just the last one, at time 20.
    first.filled = static_cast<std::uint8_t*>(std::calloc(3, 1));
    first.filled[2] = 1;
    EXPECT_EQ(ptiCollectSeriesTimes(), 3);
    EXPECT_EQ(ptSeriesTimes, (std::vector<double>{5, 10, 20}));
}

// Columns in the margins or off the ruler give the nearer end of the range, and an upper end that
// is not a number gives the lower end.
TEST_F(Rulers, ValueUnderAColumnStaysWithinTheRange) {
    const int w = 400;  // margin 20
    EXPECT_DOUBLE_EQ(ptiRulerValueAt(w, 0, 100, 0), 0.0);
    EXPECT_DOUBLE_EQ(ptiRulerValueAt(w, 0, 100, 399), 100.0);  // exactly hi beyond the end
    EXPECT_DOUBLE_EQ(ptiRulerValueAt(w, 0, 100, 5000), 100.0);
    // Inside the axis the value is not quite the inverse of the tick position: column 200 is where
    // 50 is drawn, but it reads back as about 49.79. Hence the expected formula is written out
    // here.
    EXPECT_NEAR(ptiRulerValueAt(w, 0, 100, 200), (200 - 20.5) / 360.5 * 100, 1e-9);
    EXPECT_DOUBLE_EQ(ptiRulerValueAt(w, 3, 7, -50), 3.0);
    EXPECT_DOUBLE_EQ(ptiRulerValueAt(w, 3, std::numeric_limits<double>::quiet_NaN(), 100), 3.0);
}

TEST_F(Rulers, TicksFollowTheRoundStep) {
    // An ASSERT that fails in this lambda returns from the lambda alone, not from the test
    // function around it.
    zuvtest::runInToolkit([&] {
        const int w = 400, h = 60;
        struct Case {
            const char* what;
            int ruler;
            double lo, hi;
            std::vector<double> values;
        };
        // The particle ruler starts at 1, which is no multiple of the step 2. Its ticks are
        // therefore 1, 2, 4 and so on to 36, and the last path, 37, gets none.
        std::vector<double> hundreds, twentieths, evens{1};
        for (int k = 0; k <= 10; ++k) hundreds.push_back(100.0 * k);
        for (int k = 0; k <= 14; ++k) twentieths.push_back(0.05 * k);
        for (int k = 2; k <= 36; k += 2) evens.push_back(k);
        const std::vector<Case> cases = {
            {"times 0 to 1000", kPtTimeRuler, 0, 1000, hundreds},
            {"times 0 to 0.7", kPtTimeRuler, 0, 0.7, twentieths},
            {"37 paths: 1, step, 2 step", kPtParticleRuler, 1, 37, evens},
            {"5 paths: a step of 0.2 becomes 1", kPtParticleRuler, 1, 5, {1, 2, 3, 4, 5}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<PathSpec> paths;
            // The particle ruler runs from 1 to the number of paths, so hi decides how many to
            // make. For the time ruler two paths suffice, each spanning lo to hi.
            const int count = c.ruler == kPtParticleRuler ? static_cast<int>(c.hi) : 2;
            for (int i = 0; i < count; ++i) paths.push_back({i + 1, {c.lo, c.hi}});
            ParticleSet* set = addSet("ruler", paths, ptPathlineSet);
            ASSERT_NE(set, nullptr);
            const PtRulerLayout layout = ptiLayoutRuler(set, c.ruler, w, h);
            std::vector<int> expected;
            for (double v : c.values) expected.push_back(column(v, c.lo, c.hi, w));
            // Pixel columns are compared, not values, so a tick must also be rounded the way
            // column() rounds.
            EXPECT_EQ(majors(layout), expected);
            // A minor tick half-way back from each major tick after the first.
            EXPECT_EQ(layout.ticks.size(), 2 * expected.size() - 1);
            EXPECT_TRUE(layout.showsRange);
            ptDeleteAllParticleSets();
        }
    });
}

// Labels alternate between the rows above and below the axis; a label
// that would touch the last one of its row is left out and the same row
// tries again with the next.
TEST_F(Rulers, LabelsTakeTurnsAndSkipWhatDoesNotFit) {
    zuvtest::runInToolkit([&] {
        // The same 15 ticks at both widths: about 26 pixels apart at 400, under 8 at 120, where
        // labels have to be dropped.
        for (int w : {120, 400}) {
            SCOPED_TRACE(w);
            ParticleSet* set = addSet("labels", {{1, {0, 0.7}}}, ptPathlineSet);
            ASSERT_NE(set, nullptr);
            const int h = 60;
            const PtRulerLayout layout = ptiLayoutRuler(set, kPtTimeRuler, w, h);
            ASSERT_FALSE(layout.labels.empty());
            EXPECT_EQ(layout.labels.front().text, "0.0");
            EXPECT_EQ(layout.labels.front().y, 17);  // upper row, h/3 - 3
            const int space = tkGetTextWidth(" ", reinterpret_cast<const void*>(2));
            // Right edge of the last label seen in each row.
            int upperRight = 0, lowerRight = 0;
            for (std::size_t i = 0; i < layout.labels.size(); ++i) {
                const PtRulerLabel& l = layout.labels[i];
                const int width = tkGetTextWidth(l.text.c_str(), reinterpret_cast<const void*>(2));
                // A label is centred on its x. The right edge is later taken as left + width, so
                // an odd width loses no pixel to the halving: 11 gives 5 to the left and 6 to the
                // right.
                const int left = l.x - width / 2;
                // Rows can be told from the index because a label left out is not in the list and
                // its row tries again, so the alternation has no gaps.
                EXPECT_EQ(l.y, i % 2 == 0 ? 17 : 52) << l.text;
                if (i % 2 == 0) {
                    // The first label has no neighbour on its left and may begin close to the
                    // edge, so it is exempt from the gap check.
                    if (i > 0) {
                        EXPECT_GT(left - space, upperRight) << l.text;
                    }
                    upperRight = left + width;
                } else {
                    // A lower label must also have its centre no further left than the end of the
                    // upper label before it, although the two are in different rows.
                    EXPECT_GE(l.x, upperRight) << l.text;
                    EXPECT_GT(left - space, lowerRight) << l.text;
                    lowerRight = left + width;
                }
            }
            // Fifteen ticks do not all get a label on a narrow ruler.
            if (w == 120) {
                EXPECT_LT(layout.labels.size(), 15u);
            }
            ptDeleteAllParticleSets();
        }
    });
}

TEST_F(Rulers, RangesWithoutSpanDrawNoTicks) {
    zuvtest::runInToolkit([&] {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        ParticleSet* empty = addSet("empty", {{1, {}}}, ptPathlineSet);
        ParticleSet* flat = addSet("flat", {{1, {5, 5}}, {2, {5, 5}}}, ptPathlineSet);
        ParticleSet* single = addSet("single", {{1, {0, 10}}}, ptPathlineSet);
        ParticleSet* endpoints = addSet("endpoints", {{1, {10, 0}}, {2, {12, 0}}}, ptEndpointSet);
        ParticleSet* huge = addSet("huge", {{1, {0, 10}}}, ptPathlineSet);
        ASSERT_TRUE(empty && flat && single && endpoints && huge);
        huge->pathCount = 2000000000;
        struct Case {
            const char* what;
            const ParticleSet* set;
            int ruler;
            bool range;
            // Bounds on the tick count; equal bounds demand an exact number. Two endpoint paths
            // give majors at 1 and 2 with one minor between, hence 3. The huge set is held to 42
            // ticks, however many paths it counts.
            std::size_t fewestTicks, mostTicks;
        };
        const std::vector<Case> cases = {
            {"no points", empty, kPtTimeRuler, false, 0, 0},
            {"one time", flat, kPtTimeRuler, false, 0, 0},
            {"one path", single, kPtParticleRuler, false, 0, 0},
            {"an endpoint set's time ruler", endpoints, kPtTimeRuler, false, 0, 0},
            {"an endpoint set's particle ruler", endpoints, kPtParticleRuler, true, 3, 3},
            {"two billion paths", huge, kPtParticleRuler, true, 3, 2 * 21},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const PtRulerLayout layout = ptiLayoutRuler(c.set, c.ruler, 400, 60);
            EXPECT_EQ(layout.showsRange, c.range);
            EXPECT_GE(layout.ticks.size(), c.fewestTicks);
            EXPECT_LE(layout.ticks.size(), c.mostTicks);
        }
        // NaN compares unequal to everything, itself included, so a check for equal ends would not
        // catch this range.
        flat->minTime = nan;
        EXPECT_TRUE(ptiLayoutRuler(flat, kPtTimeRuler, 400, 60).ticks.empty());
    });
}

TEST_F(Rulers, TimeSeriesTicksSitOnEveryKthTime) {
    zuvtest::runInToolkit([&] {
        for (int n : {3, 15, 40}) {
            SCOPED_TRACE(n);
            std::vector<double> times;
            for (int k = 0; k < n; ++k) times.push_back(10.0 * k);
            ASSERT_NE(addSet("series", {{1, times}}, ptTimeSeriesSet), nullptr);
            // The times have to be collected before the layout, which places its ticks on the
            // collected times.
            ASSERT_EQ(ptiCollectSeriesTimes(), n);
            const PtRulerLayout layout = ptiLayoutRuler(ptCurrentSet, kPtTimeRuler, 400, 60);
            // Integer division: 40 times give every 2nd one, so 20 ticks at 0, 20 up to 380, and
            // the last time, 390, has none. With 3 or 15 times each gets a tick.
            const int k = n < 16 ? 1 : n / 15;
            std::vector<int> expected;
            for (int i = 0; i < n; i += k) expected.push_back(column(times[i], 0, times.back(), 400));
            EXPECT_EQ(majors(layout), expected);
            // Equal to the number of major ticks, so a time series has no minor ticks between its
            // times.
            EXPECT_EQ(layout.ticks.size(), expected.size());
            ptDeleteAllParticleSets();
        }
    });
}

}  // namespace
