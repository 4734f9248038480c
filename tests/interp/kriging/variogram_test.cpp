// Sample variograms against a pair-by-pair reference of the eight measures,
// and the edge cases of lag classes, directions and cutoff limits.
#include <cmath>
#include <map>

#include "foundation/recorder.h"
#include "interp/kriging/kriging_fixture.h"

namespace {

// Checks the variogram calculation against a slow, direct version that visits the pairs one by
// one. The reference sorts pairs into numbered lag classes, adds them up in this struct and turns
// the sums into a mean distance and a measure per class. Random point sets compare the two for the
// eight types, and small hand-made sets cover class limits, double counting, cutoffs and refused
// parameters. Class 1 holds pairs at practically no distance, and lag r goes to class r + 2.
struct Sums {
    double n = 0, h = 0, m = 0, head = 0, tail = 0, head2 = 0, tail2 = 0;
};

// Every ordered pair along the direction (both orders when it is
// omnidirectional), by the measure's definition.
std::map<int, std::pair<double, double>> reference(const std::vector<std::array<double, 4>>& p, bool is2D, int type,
                                                   int lags, double sep, double tol, double az, double azTol,
                                                   double band) {
    std::map<int, Sums> classes;
    // Azimuth is measured clockwise from the y axis: 0 gives the direction (0, 1), 90 gives (1,
    // 0), and 30 gives about (0.5, 0.87).
    const double a = (90.0 - az) * M_PI / 180.0, ux = std::cos(a), uy = std::sin(a);
    const bool omni = azTol >= 90.0;
    // The inner loop starts at j = i, so a point is also paired with itself; these self-pairs fill
    // class 1.
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i; j < p.size(); ++j) {
            const double dx = p[j][0] - p[i][0], dy = p[j][1] - p[i][1], dz = is2D ? 0 : p[j][2] - p[i][2];
            const double h = std::sqrt(dx * dx + dy * dy + dz * dz);
            int k = 1;
            if (h > 1e-5) {
                // Nearest lag, with halves going up. For h = 100 and sep = 40, 2.5 becomes r = 3;
                // the distance from 120 is 20, which a tolerance of 20 still admits, so the pair
                // lands in class 5.
                const int r = static_cast<int>(std::floor(h / sep + 0.5));
                if (r > lags || std::fabs(h - r * sep) > tol) continue;
                k = r + 2;
            }
            const double along = dx * ux + dy * uy;
            const double hxy = std::hypot(dx, dy);
            if (k != 1 && !omni) {
                // For a vertical 3D pair this divides 0 by 0. With 1.0 as its first argument
                // std::min then returns 1.0, so the angle is 0 and the pair is kept; swapping the
                // arguments would let the NaN through.
                const double angle = std::acos(std::min(1.0, std::fabs(along) / (is2D ? h : hxy))) * 180.0 / M_PI;
                if (angle > azTol + 1e-9) continue;
            }
            // Distance of the pair from the direction line, measured in plan.
            if (std::fabs(ux * dy - uy * dx) > band) continue;
            // The tail is the point further along the direction.
            double tail = p[j][3], head = p[i][3];
            // At along == 0 nothing is swapped, so point j, the later one, stays the tail.
            if (along < 0) std::swap(tail, head);
            // An omnidirectional pair is counted once in each order, which makes head and tail
            // sums equal. Self-pairs are doubled too.
            for (int twice = 0; twice < (omni ? 2 : 1); ++twice) {
                const double t = twice ? head : tail, hd = twice ? tail : head;
                double m = 0;
                switch (type) {
                case 0:
                case 3: m = (hd - t) * (hd - t) / 2; break;
                case 1:
                case 2: m = t * hd; break;
                case 4:
                    // continue leaves the pair out before n is raised, so a near-zero sum neither
                    // divides nor dilutes the mean.
                    if (std::fabs(t + hd) <= 1e-5) continue;
                    m = std::pow(2 * (t - hd) / (t + hd), 2) / 2;
                    break;
                case 5:
                    if (t <= 1e-5 || hd <= 1e-5) continue;
                    m = std::pow(std::log(t) - std::log(hd), 2) / 2;
                    break;
                case 6: m = std::sqrt(std::fabs(hd - t)) / 2; break;
                default: m = std::fabs(hd - t) / 2; break;
                }
                Sums& s = classes[k];
                s.n += 1;
                s.h += h;
                s.m += m;
                s.head += hd;
                s.tail += t;
                s.head2 += hd * hd;
                s.tail2 += t * t;
            }
        }
    std::map<int, std::pair<double, double>> out;
    for (auto& [k, s] : classes) {
        const double hm = s.head / s.n, tm = s.tail / s.n;
        double m = s.m / s.n;
        // Types 1 and 2 collected plain products; taking off the product of the two means turns
        // them into a covariance, which type 2 then divides by both standard deviations.
        if (type == 1) m -= hm * tm;
        if (type == 2) {
            const double sh = std::sqrt(s.head2 / s.n - hm * hm), st = std::sqrt(s.tail2 / s.n - tm * tm);
            // Classes with practically constant values get 0 instead of a division by nearly
            // nothing. The comparison is also false for a NaN from a slightly negative root.
            m = sh * st >= 1e-5 ? (m - hm * tm) / (sh * st) : 0;
        }
        if (type == 3) {
            const double mean = (hm + tm) / 2;
            // Type 3 is the type 0 result divided by the squared mean. One pair of values 1 and 3,
            // counted both ways, gives 2 / 4 = 0.5.
            m = mean * mean >= 1e-5 ? m / (mean * mean) : 0;
        }
        out[k] = {s.h / s.n, m};
    }
    return out;
}

class VariogramTest : public KrigingTest {};

// Compares every type over five searches: omnidirectional and narrow ones in 2D and 3D, with and
// without a tight bandwidth.
TEST_F(VariogramTest, EightMeasuresEqualThePairReference) {
    struct Case {
        bool is2D;
        double az, azTol, band;
    };
    const Case cases[] = {{true, 0, 90, 1e9}, {true, 30, 20, 1e9}, {true, 120, 30, 60}, {false, 0, 90, 1e9}, {false, 30, 20, 150}};
    for (const Case& c : cases) {
        PointSet set;
        // Seeded anew with a fixed number for each case, so a failure can be repeated.
        std::mt19937 random(5);
        std::uniform_real_distribution<double> at(0, 500), value(1, 40);
        std::vector<std::array<double, 4>> pts;
        for (int i = 0; i < 80; ++i) {
            std::array<double, 4> q = {at(random), at(random), c.is2D ? 0 : at(random), std::round(value(random))};
            // In 3D every other point stands above the one before: a pair
            // with no plan length, whose tail is the later point.
            if (!c.is2D && i % 2 == 1) {
                q[0] = pts.back()[0];
                q[1] = pts.back()[1];
            }
            pts.push_back(q);
        }
        // Added from last to first. Order matters for vertical pairs in a directional search,
        // where the later point is taken as the tail.
        for (auto it = pts.rbegin(); it != pts.rend(); ++it) set.add((*it)[0], (*it)[1], (*it)[3], (*it)[2]);
        for (int type = 0; type < 8; ++type) {
            SampleVariogram* v = ikNewSamplevariogram(data_);
            v->type = type;
            v->lagCount = 8;
            v->lagSeparation = 40;
            // Half the separation, so neighbouring classes meet without a gap.
            v->lagTolerance = 20;
            v->azimuth = c.az;
            v->azimuthTolerance = c.azTol;
            v->azimuthBandwidth = c.band;
            // The dip limits are opened wide because the reference has no dip test.
            v->dipTolerance = 90;
            v->dipBandwidth = 1e9;
            ikiCalculateSamplevariogram(c.is2D, v, &set.list);
            const auto ref = reference(pts, c.is2D, type, 8, 40, 20, c.az, c.azTol, c.band);
            std::vector<std::pair<double, double>> expected;
            for (const auto& [k, dm] : ref) {
                // Class 1 and classes without a real distance give no point of their own.
                if (k < 2 || !(dm.first > 1e-4)) continue;
                if (expected.empty()) {
                    // The result begins with the class just below the first usable one, or with
                    // (0, 0) if that is empty. If class 4 is the first, the leading point comes
                    // from class 3.
                    auto below = ref.find(k - 1);
                    expected.push_back(below == ref.end() ? std::make_pair(0.0, 0.0) : below->second);
                }
                expected.push_back(dm);
            }
            // Fatal on a mismatch, since the loop below indexes both lists by count.
            ASSERT_EQ(v->count, static_cast<int>(expected.size())) << "type " << type << " az " << c.az;
            for (int i = 0; i < v->count; ++i) {
                EXPECT_NEAR(v->distances[i], expected[i].first, 1e-9 * (1 + expected[i].first)) << type;
                EXPECT_NEAR(v->values[i], expected[i].second, 1e-9 * (1 + std::fabs(expected[i].second)))
                    << "type " << type << " az " << c.az << " point " << i;
            }
        }
    }
}

// Calls the pair accumulation directly to look at single classes, then runs the full calculation
// on the same kind of pair.
TEST_F(VariogramTest, LagClassesHalvesAndDoubleCounting) {
    const double s = 1.0;
    struct Case {
        double distance;
        int firstClass;  // class of the result's second point
    };
    // 2.2 separations: class 4; exactly 2.5: halves go up to class 5.
    const Case cases[] = {{2.2, 4}, {2.5, 5}};
    for (const Case& c : cases) {
        const double x[3] = {0, 0, 0}, y[3] = {0, c.distance, 0}, z[3] = {0, 0, 0}, val[3] = {1, 3, 0};
        std::vector<double> w[7];
        // Ten lags reach class 12, so 15 entries leave room for every index.
        for (auto& a : w) a.assign(15, 0.0);
        ikiVariogramPairs(true, 2, x, y, z, val, -1e15, 1e15, 10, s, s / 2, 0, 90, 1e9, 0, 90, 50, 1, w[0].data(),
                          w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(), w[6].data());
        // Omnidirectional: every pair counted twice, self-pairs included.
        EXPECT_EQ(w[0][1], 4.0);
        // The one pair is counted in both orders. The two checks below show that entries 1 and 2
        // hold means and not sums: the value is 2, not 4.
        EXPECT_EQ(w[0][static_cast<std::size_t>(c.firstClass)], 2.0);
        EXPECT_DOUBLE_EQ(w[2][static_cast<std::size_t>(c.firstClass)], 2.0);  // (3 - 1)^2 / 2
        EXPECT_DOUBLE_EQ(w[1][static_cast<std::size_t>(c.firstClass)], c.distance);
    }
    // The whole computation on two points 2.2 apart: the empty class below
    // and the class of the pair.
    PointSet set;
    set.add(0, 0, 1);
    set.add(2.2, 0, 3);
    SampleVariogram* v = ikNewSamplevariogram(data_);
    v->lagSeparation = 1;
    v->lagTolerance = 0.5;
    v->azimuthBandwidth = 10;
    ikiCalculateSamplevariogram(true, v, &set.list);
    ASSERT_EQ(v->count, 2);
    // The pair falls in class 4 and class 3 has no pairs, so the leading point is (0, 0).
    EXPECT_EQ(v->distances[0], 0.0);
    EXPECT_EQ(v->values[0], 0.0);
    EXPECT_DOUBLE_EQ(v->distances[1], 2.2);
    EXPECT_DOUBLE_EQ(v->values[1], 2.0);
}

// Goes through the ways a calculation can end without points and the message for each.
TEST_F(VariogramTest, CutoffAndBadParametersLeaveNoPoints) {
    PointSet set;
    set.add(0, 0, 1);
    set.add(1, 0, 5);
    set.add(2, 0, 9);
    krigingSettings.effectiveMin = 0;
    krigingSettings.effectiveMax = 5;
    // The point of value 5 is taken, but no pair with it counts: only the
    // self-pairs of point 1 are left, so no lag has a distance.
    {
        // Confined to this block so that it is gone before the next recorder is made.
        MessageRecorder recorder;
        SampleVariogram* v = ikNewSamplevariogram(data_);
        v->lagSeparation = 1;
        v->lagTolerance = 0.5;
        ikiCalculateSamplevariogram(true, v, &set.list);
        EXPECT_EQ(v->count, 0);
        EXPECT_TRUE(recorder.said(mkWarning, "There were no points calculated; bad lag parameters!"));
    }
    // Lifts the upper cutoff again, so the cases below fail on their lag parameters and not for
    // want of points.
    krigingSettings.effectiveMax = 1e15;
    struct Case {
        int lags;
        double sep, tol;
        const char* said;
    };
    const Case cases[] = {{0, 1, 0.5, "There are no lags defined!"},
                          {5, 0, 0.5, "The lag distance is defined as zero or less!"},
                          {5, 1, 0, "The lag tolerance is defined as zero or less!"}};
    for (const Case& c : cases) {
        MessageRecorder recorder;
        SampleVariogram* v = ikNewSamplevariogram(data_);
        v->lagCount = c.lags;
        v->lagSeparation = c.sep;
        v->lagTolerance = c.tol;
        ikiCalculateSamplevariogram(true, v, &set.list);
        EXPECT_EQ(v->count, 0);
        // Comparing the whole list also shows that the first problem found is the single one
        // reported.
        EXPECT_EQ(recorder.texts(), std::vector<std::string>{c.said});
    }
    // Above the values 1, 5 and 9, so no point passes the cutoff.
    krigingSettings.effectiveMin = 100;
    MessageRecorder recorder;
    ikiCalculateSamplevariogram(true, data_->samplevariograms, &set.list);
    EXPECT_TRUE(recorder.said(mkWarning, "There are no points; bad cutoff parameters!"));
}

}  // namespace
