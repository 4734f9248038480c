// The generators' curves against an independent numpy computation of the
// same formulas: one cycle, its end point, its copies and their junctions;
// the curve put into a series by Replace and by Append, with the point that
// repeats the series' last one removed; parameters without a curve and a
// full memory leaving the series as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/series/xy/xy_generator_settings.h"
#include "data/series/xy/xy_series.h"
#include "foundation/heap.h"
#include "support/message_log.h"
#include "support/tool_run.h"
#include "work/series/xy_generators.h"

namespace xy_generators_test {
namespace {

// x and y run in parallel: point i is x[i] with y[i], and both have the same length.
struct Curve {
    std::vector<double> x, y;
};

// One case for the oracle: a harmonic or a growth/decay and its parameters.
struct OracleCase {
    // Chooses which of the two records counts; the other one stays at its defaults and is not sent
    // to the oracle.
    bool harmonic;
    XySimpleHarmonicSettings h;
    int choice = 0;  // xyPeriodOrAngularFrequency
    XyGrowthDecaySettings g;

    std::string json() const {
        std::ostringstream o;
        // 17 significant digits are enough to bring any double back unchanged. With fewer, the
        // oracle would compute from slightly different parameters and the comparison at 1e-12
        // would fail for that reason.
        o.precision(17);
        if (harmonic) {
            // The flags go through int() so that they print as numbers; a flag stored in a
            // character type would print as a character and spoil the JSON.
            o << "{\"kind\":\"harmonic\",\"choice\":" << choice << ",\"frequency\":" << h.frequency
              << ",\"damping\":" << h.dampingFactor << ",\"damp\":" << int(h.dampHarmonic)
              << ",\"displacement\":" << h.displacement << ",\"magnitude\":" << h.magnitude << ",\"phase\":" << h.phaseConstant
              << ",\"density\":" << h.pointDensity << ",\"periods\":" << h.numberOfPeriods << ",\"offset\":" << h.timeOffset
              << ",\"repeat\":" << int(h.repeatHarmonic) << ",\"repetitions\":" << h.numberOfRepetitions << "}";
        } else {
            o << "{\"kind\":\"growth\",\"length\":" << g.curveLength << ",\"points\":" << g.numberOfPoints
              << ",\"tau\":" << g.timeConstant << ",\"asymptote\":" << g.asymptoteDistance
              << ",\"growth\":" << (g.decayOrGrowth == 1 ? "true" : "false") << ",\"displacement\":" << g.displacement
              << ",\"offset\":" << g.timeOffset << ",\"repeat\":" << int(g.repeatCycle)
              << ",\"repetitions\":" << g.numberOfRepetitions << "}";
        }
        return o.str();
    }
};

// The oracle's curves of the cases, in order; empty when it could not run.
std::vector<Curve> oracle(const std::vector<OracleCase>& cases) {
    // The callers compare the number of curves with an ASSERT before they index, so an empty
    // answer ends the test there.
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return {};
    std::string input;
    // One case a line, all in a single run of the script, so Python and numpy start once and not
    // for each case.
    for (const OracleCase& c : cases) input += c.json() + "\n";
    const std::string script = std::string(ZUV_TEST_SOURCE_DIR) + "/generator_oracle.py";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, script}, "", input);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    std::vector<Curve> curves;
    std::string line;
    // Reads up to the end of the line or the first text that is no number. A damaged line gives a
    // short vector, which the comparison of sizes then reports.
    const auto numbers = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<double> v;
        for (double d; in >> d;) v.push_back(d);
        return v;
    };
    while (std::getline(lines, line)) {
        Curve c;
        c.x = numbers(line);
        // A curve takes two lines, x and then y. If the output breaks off between them, the half
        // curve is dropped and the count below no longer matches.
        if (!std::getline(lines, line)) break;
        c.y = numbers(line);
        curves.push_back(c);
    }
    // An EXPECT, because googletest's ASSERT macros can be used only in functions that return
    // void.
    EXPECT_EQ(curves.size(), cases.size());
    return curves;
}

void expectClose(const std::vector<double>& ours, const std::vector<double>& theirs, const char* what) {
    // Stops the loop from reading past the shorter vector. It leaves this function alone; the
    // calling test goes on with its next check.
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    // The tolerance is absolute up to 1 and relative above: 1e-12 for a value of 0.001, 1e-9 for
    // one of 1000. A NaN on either side fails, since no comparison with it holds.
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_LE(std::fabs(ours[i] - theirs[i]), 1e-12 * std::max(1.0, std::fabs(theirs[i])))
            << what << " " << i << ": " << ours[i] << " against " << theirs[i];
}

// Computes the curve without a series. The choice between period and angular frequency is a global
// and not a field of the settings, so it is set for the call and put back at once.
Curve ours(const OracleCase& c) {
    Curve out;
    const std::int32_t kept = xyPeriodOrAngularFrequency;
    xyPeriodOrAngularFrequency = c.choice;
    const XyCurveProblem problem =
        c.harmonic ? xyHarmonicCurve(c.h, false, out.x, out.y) : xyGrowthDecayCurve(c.g, out.x, out.y);
    xyPeriodOrAngularFrequency = kept;
    EXPECT_EQ(problem, XyCurveProblem::None);
    return out;
}

// Starts from the defaults and lets the case change what it is about. With choice 1 the frequency
// field is read as an angular frequency, with 0 as a period.
OracleCase harmonicCase(std::function<void(XySimpleHarmonicSettings&)> set, int choice = 0) {
    OracleCase c{true, {}, choice, {}};
    set(c.h);
    return c;
}
OracleCase growthCase(std::function<void(XyGrowthDecaySettings&)> set) {
    OracleCase c{false, {}, 0, {}};
    set(c.g);
    return c;
}

// A free series of the points, in 12 slots at least.
struct Series {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    TimeSeries* s = nullptr;
    // The count is taken from x, so y must be as long. Slots behind the points stay empty, and the
    // appended curves use them first.
    explicit Series(const std::vector<double>& x, const std::vector<double>& y) {
        s = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), "s", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0,
                            4, 4);
    }
    ~Series() { xyFreeTimeSeriesList(list); }
    std::vector<double> xs() const { return std::vector<double>(s->x, s->x + s->count); }
    std::vector<double> ys() const { return std::vector<double>(s->y, s->y + s->count); }
};

// Compares each curve with the oracle, then pins counts, junctions and ends by number. The second
// part catches a mistake that both computations might share.
TEST(XyGenerators, CurvesMatchTheOracle) {
    // Cut to ten digits. The exact comparison of cases 2 and 3 below depends on this value
    // matching the pi behind XY_TWO_PI, so adding digits here could break it.
    const double pi = 3.141592654;
    struct Named {
        const char* what;
        OracleCase c;
    };
    // The checks after the loop address these cases by position, mine[0] to mine[8]. A new case
    // belongs at the end, or the indices have to move with it.
    const std::vector<Named> cases = {
        {"the defaults: one period of T = 1 at density 4", harmonicCase([](auto&) {})},
        {"1.3 periods at density 1", harmonicCase([](auto& h) {
             // At density 1 a period has 4 steps of 0.25. The grid reaches 1.25, and 1.3 is added
             // as an end point off the grid, which makes 7 points.
             h.numberOfPeriods = 1.3;
             h.pointDensity = 1;
         })},
        {"damped, T = 2", harmonicCase([](auto& h) {
             h.dampHarmonic = 1;
             h.dampingFactor = 0.5;
             h.frequency = 2;
             h.numberOfPeriods = 3;
         })},
        {"damped, w = pi", harmonicCase(
                               [pi](auto& h) {
                                   h.dampHarmonic = 1;
                                   h.dampingFactor = 0.5;
                                   h.frequency = pi;
                                   h.numberOfPeriods = 3;
                               },
                               1)},
        {"offset, phase and copies of a cycle with an end point", harmonicCase([](auto& h) {
             // With density 3 the cycle has 2.3 * 12 = 27.6 steps, so it too ends between grid
             // points. The copies must start from that end and not from the next grid point.
             h.timeOffset = 10;
             h.displacement = 3;
             h.magnitude = 2.5;
             h.phaseConstant = 0.25;
             h.numberOfPeriods = 2.3;
             h.pointDensity = 3;
             h.repeatHarmonic = 1;
             h.numberOfRepetitions = 3;
             h.frequency = 0.7;
         })},
        {"a negative angular frequency", harmonicCase([](auto& h) { h.frequency = -2.0; }, 1)},
        {"growth, 8 points and 2 copies", growthCase([](auto& g) {
             // 8 steps make 9 points, and the original with its 2 copies makes 27.
             g.decayOrGrowth = 1;
             g.repeatCycle = 1;
             g.numberOfRepetitions = 2;
         })},
        {"decay from (5, 2) towards 1", growthCase([](auto& g) {
             g.timeOffset = 5;
             g.displacement = 1;
             g.asymptoteDistance = 1;
             g.curveLength = 3;
             g.numberOfPoints = 30;
         })},
        {"growth from (5, 2) towards 3", growthCase([](auto& g) {
             g.decayOrGrowth = 1;
             g.timeOffset = 5;
             g.displacement = 2;
             g.curveLength = 3;
             g.numberOfPoints = 30;
         })},
        {"a negative time constant", growthCase([](auto& g) {
             // Just 0 is refused as a time constant. With a negative one the exponent changes
             // sign, and the curve moves away from its asymptote instead of towards it.
             g.timeConstant = -0.5;
             g.asymptoteDistance = 0.25;
         })},
    };
    std::vector<OracleCase> list;
    for (const Named& n : cases) list.push_back(n.c);
    const std::vector<Curve> theirs = oracle(list);
    ASSERT_EQ(theirs.size(), cases.size());
    std::vector<Curve> mine;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        mine.push_back(ours(cases[i].c));
        expectClose(mine[i].x, theirs[i].x, "x");
        expectClose(mine[i].y, theirs[i].y, "y");
    }
    // The Part's counts and places.
    ASSERT_EQ(mine[0].x.size(), 17u);
    // Sixteenths are exact in binary, so equality can be asked for without a tolerance.
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(mine[0].x[k], k / 16.0);
    ASSERT_EQ(mine[1].x.size(), 7u);
    EXPECT_EQ(mine[1].x[5], 1.25);
    EXPECT_DOUBLE_EQ(mine[1].x[6], 1.3);
    EXPECT_EQ(mine[2].x, mine[3].x) << "T = 2 is w = pi";
    EXPECT_EQ(mine[2].y, mine[3].y);
    // A negative angular frequency may turn the wave round, but time still has to run forward.
    for (std::size_t k = 1; k < mine[5].x.size(); ++k) EXPECT_GT(mine[5].x[k], mine[5].x[k - 1]);
    ASSERT_EQ(mine[6].x.size(), 27u);
    // Points 8 and 9 share the time 1, the end of one cycle and the start of the next, and differ
    // in y. Such a pair is a jump in the curve and not a repeated point.
    EXPECT_EQ(mine[6].x[8], 1.0);
    EXPECT_EQ(mine[6].x[9], 1.0);
    EXPECT_EQ(mine[6].x[17], 2.0);
    EXPECT_EQ(mine[6].x[18], 2.0);
    EXPECT_NE(mine[6].y[8], mine[6].y[9]) << "the end and the restart";
    EXPECT_EQ(mine[7].y.front(), 2.0);
    // The length of 3 is 15 time constants at the default of 0.2, so what is left of the distance
    // is far below the tolerance.
    EXPECT_NEAR(mine[7].y.back(), 1.0, 0.01);
    EXPECT_EQ(mine[8].y.front(), 2.0);
    EXPECT_NEAR(mine[8].y.back(), 3.0, 0.01);
}

// Puts a curve behind the points of a series in the two calls it takes: compute from the first
// free slot, then remove the repeated point. The displacements are set so that the curve starts on
// the last point; otherwise nothing would repeat and one point too many would stay.
TEST(XyGenerators, AnAppendedCurveContinuesTheSeriesWithoutRepeatingItsLastPoint) {
    struct Case {
        const char* what;
        OracleCase c;
        std::vector<double> x, y;  // the series before
    };
    const std::vector<Case> cases = {
        {"a harmonic after (10, 3)", harmonicCase([](auto& h) {
             h.timeOffset = 10;
             h.displacement = 3;  // 3 - Xm sin(0)
         }),
         {0, 4, 10},
         {1, 2, 3}},
        {"a decay after (5, 2)", growthCase([](auto& g) {
             g.timeOffset = 5;
             g.displacement = 1;  // 2 - K
         }),
         {0, 5},
         {0, 2}},
        {"a growth after (5, 2)", growthCase([](auto& g) {
             g.decayOrGrowth = 1;
             g.timeOffset = 5;
             g.displacement = 2;
         }),
         {0, 5},
         {0, 2}},
    };
    std::vector<OracleCase> list;
    for (const Case& c : cases) list.push_back(c.c);
    const std::vector<Curve> theirs = oracle(list);
    ASSERT_EQ(theirs.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Series series(c.x, c.y);
        // The slot behind the last complete point is where the curve goes; for three full points
        // that is slot 3.
        const int first = xyLastCompleteSlot(series.s) + 1;
        const std::int32_t kept = xyPeriodOrAngularFrequency;
        xyPeriodOrAngularFrequency = c.c.choice;
        // The argument 0 after the harmonic's series says that the frequency still follows the
        // global choice. The 1 that both calls pass next to the slot asks for an append.
        const bool made = c.c.harmonic ? xyiShComputeTimeseries(&c.c.h, series.s, 0, 1, first)
                                       : xyiGdComputeTimeSeries(&c.c.g, series.s, 1, first);
        // Put back before the ASSERT, which would leave the test with the global changed.
        xyPeriodOrAngularFrequency = kept;
        ASSERT_TRUE(made);
        EXPECT_TRUE(xyRemoveRepeatedPoints(series.s));
        std::vector<double> x = c.x, y = c.y;
        // The oracle's curve is joined without its first point, the one that equals the last point
        // of the series.
        x.insert(x.end(), theirs[i].x.begin() + 1, theirs[i].x.end());
        y.insert(y.end(), theirs[i].y.begin() + 1, theirs[i].y.end());
        expectClose(series.xs(), x, "x");
        expectClose(series.ys(), y, "y");
        // Room is made for the whole curve before the repeated point goes, and removing it gives
        // no slots back: 3 + 17 = 20 for the harmonic. The others need 2 + 9 = 11 and get the
        // least number, 12.
        EXPECT_EQ(series.s->capacity, std::max<int>(12, static_cast<int>(c.x.size() + theirs[i].x.size())));
    }
}

// Replaces four points by a cycle and two copies. Replace starts at slot 0, even though the slot
// passed in is 3.
TEST(XyGenerators, ARepeatedHarmonicHasNoDoubledJunctionsAndReplaceStartsAtSlotZero) {
    Series series({0, 1, 2, 3}, {9, 9, 9, 9});
    XySimpleHarmonicSettings h;
    h.frequency = XY_TWO_PI;  // the angular frequency of a period of 1
    h.repeatHarmonic = 1;
    h.numberOfRepetitions = 2;
    // The 1 after the series says that the frequency is already angular, so no conversion takes
    // place and the global choice plays no part.
    ASSERT_TRUE(xyiShComputeTimeseries(&h, series.s, 1, 0, 3));
    // 3 cycles of 17 points. Where two cycles meet, the end of one and the start of the next agree
    // in x and y, unlike in a growth, so the removal takes one of each pair: 51 - 2 = 49.
    EXPECT_EQ(series.s->count, 51);
    EXPECT_EQ(series.s->x[0], 0.0);
    EXPECT_EQ(series.s->y[0], 0.0);
    EXPECT_TRUE(xyRemoveRepeatedPoints(series.s));
    EXPECT_EQ(series.s->count, 49) << "the two junctions repeat the end of the cycle before";
    for (int k = 1; k < series.s->count; ++k) EXPECT_GT(series.s->x[k], series.s->x[k - 1]);
    EXPECT_EQ(series.s->x[48], 3.0);
    // The slots freed by the removal must read as empty, or old points would turn up again when
    // the series is extended.
    for (int k = series.s->count; k < series.s->capacity; ++k) EXPECT_FALSE(xyIsValid(series.s->x[k]));
}

// Gives each case first to the function that computes the curve, which has to name the problem,
// and then to the one that fills a series, which has to refuse without touching it.
TEST(XyGenerators, ParametersWithoutACurveLeaveTheSeriesAsItWas) {
    struct Case {
        const char* what;
        OracleCase c;
        XyCurveProblem problem;
    };
    // Several counts are chosen to overflow if they are formed in 32 bits: 2147483647 points plus
    // the starting one is already too many. A wrapped count could turn negative or small and slip
    // under the limit.
    const Case cases[] = {
        {"tau 0", growthCase([](auto& g) { g.timeConstant = 0; }), XyCurveProblem::TimeConstantZero},
        {"L 0", growthCase([](auto& g) { g.curveLength = 0; }), XyCurveProblem::LengthNotPositive},
        {"L -2", growthCase([](auto& g) { g.curveLength = -2; }), XyCurveProblem::LengthNotPositive},
        {"2147483647 points", growthCase([](auto& g) { g.numberOfPoints = 2147483647; }), XyCurveProblem::TooManyPoints},
        {"a million points in each of 2147483647 copies", growthCase([](auto& g) {
             // 999999 steps make 1000000 points, which is just within the limit for one cycle. The
             // copies alone push it over, so the limit has to be applied to the product.
             g.numberOfPoints = 999999;
             g.repeatCycle = 1;
             g.numberOfRepetitions = 2147483647;
         }),
         XyCurveProblem::TooManyPoints},
        {"T 0", harmonicCase([](auto& h) { h.frequency = 0; }), XyCurveProblem::PeriodZero},
        {"w 0", harmonicCase([](auto& h) { h.frequency = 0; }, 1), XyCurveProblem::AngularFrequencyZero},
        {"0 periods", harmonicCase([](auto& h) { h.numberOfPeriods = 0; }), XyCurveProblem::PeriodsNotPositive},
        {"-1 periods", harmonicCase([](auto& h) { h.numberOfPeriods = -1; }), XyCurveProblem::PeriodsNotPositive},
        {"density 2147483647", harmonicCase([](auto& h) { h.pointDensity = 2147483647; }),
         XyCurveProblem::TooManyPoints},
        {"1e300 periods", harmonicCase([](auto& h) { h.numberOfPeriods = 1e300; }), XyCurveProblem::TooManyPoints},
        {"copies past the limit", harmonicCase([](auto& h) {
             h.repeatHarmonic = 1;
             h.numberOfRepetitions = 2147483647;
         }),
         XyCurveProblem::TooManyPoints},
        {"a damping that overflows", harmonicCase([](auto& h) {
             // 1000 periods at 16 steps give 16001 points, well within the limit, so this case
             // gets past the count. The negative damping makes the exponential grow beyond the
             // range of a double, which shows only in the values.
             h.dampHarmonic = 1;
             h.dampingFactor = -1000;
             h.numberOfPeriods = 1000;
         }),
         XyCurveProblem::NotFinite},
    };
    zuvtest::MessageLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t kept = xyPeriodOrAngularFrequency;
        xyPeriodOrAngularFrequency = c.c.choice;
        std::vector<double> x, y;
        EXPECT_EQ(c.c.harmonic ? xyHarmonicCurve(c.c.h, false, x, y) : xyGrowthDecayCurve(c.c.g, x, y), c.problem);
        // No partial curve may be left in the vectors, also where the problem lies in the values
        // themselves.
        EXPECT_TRUE(x.empty() && y.empty());
        Series series({0, 1}, {5, 6});
        // Keeping the address as well as the values shows that the points were not moved into a
        // new block before the refusal.
        const double* before = series.s->x;
        EXPECT_FALSE(c.c.harmonic ? xyiShComputeTimeseries(&c.c.h, series.s, 0, 0, 0)
                                  : xyiGdComputeTimeSeries(&c.c.g, series.s, 0, 0));
        xyPeriodOrAngularFrequency = kept;
        EXPECT_EQ(series.s->x, before);
        EXPECT_EQ(series.xs(), (std::vector<double>{0, 1}));
        EXPECT_EQ(series.ys(), (std::vector<double>{5, 6}));
        EXPECT_NE(std::string(xyCurveProblemText(c.problem)), "");
    }
    EXPECT_TRUE(log.empty()) << "the dialogs tell why; the computation only refuses";
}

// Lets an allocation fail in each generator, first the very first one and then the second. The
// second matters most: one block has been obtained by then, and the series must still not be half
// changed.
TEST(XyGenerators, AFullMemoryKeepsTheSeriesAndNamesTheComputation) {
    zuvtest::MessageLog log;
    for (bool harmonic : {true, false}) {
        for (long fail : {0L, 1L}) {
            SCOPED_TRACE(std::string(harmonic ? "harmonic" : "growth/decay") + " allocation " + std::to_string(fail));
            // Built before the failure is armed, since making a series needs memory too.
            Series series({0, 1, 2}, {5, 6, 7});
            const double* before = series.s->x;
            const int capacity = series.s->capacity;
            XySimpleHarmonicSettings h;
            XyGrowthDecaySettings g;
            utFailAllocationAfter(fail);
            const bool made = harmonic ? xyiShComputeTimeseries(&h, series.s, 1, 1, 3) : xyiGdComputeTimeSeries(&g, series.s, 1, 3);
            // Turns the failures off at once, before the checks and the clean-up, which may
            // allocate as well.
            utFailAllocationAfter(-1);
            EXPECT_FALSE(made);
            // Address, count and capacity belong together: a new capacity with the old block would
            // lead later code past its end.
            EXPECT_EQ(series.s->x, before);
            EXPECT_EQ(series.s->count, 3);
            EXPECT_EQ(series.s->capacity, capacity);
            EXPECT_EQ(series.ys(), (std::vector<double>{5, 6, 7}));
        }
    }
    // Two generators with two failures each give four messages, the harmonic's first, so texts 0
    // and 3 come from different computations.
    ASSERT_EQ(log.all().size(), 4u);
    EXPECT_NE(log.texts()[0].find("(xyiShComputeTimeseries)"), std::string::npos);
    EXPECT_NE(log.texts()[3].find("(xyiGdComputeTimeSeries)"), std::string::npos);
}

}  // namespace
}  // namespace xy_generators_test
