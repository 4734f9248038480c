// The particle set list: creation, colours, deletion and the current set,
// the path-id lookup and the three lookups of a value or position at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <array>
#include <random>
#include <vector>

#include "data/models/modpath/particles/particle_set.h"
#include "particle_fixture.h"
#include "foundation/trilist.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"

namespace {

using particletest::addSet;
using particletest::ParticleSetsTest;
using particletest::setNames;

// The sets of all cases stay in the list together, so each pass also shows that a newly added set
// becomes the current one.
TEST_F(ParticleSetsTest, NewSetTakesItsTimeRangeAndDefaults) {
    struct Case {
        const char* what;
        std::vector<particletest::PathSpec> paths;
        double minTime, maxTime;
    };
    // Without points the range stays inverted, 1e37 down to -1e37, so minTime > maxTime marks a
    // set without times. Otherwise absolute times count: -5 and 3 give the range 3 to 5.
    const Case cases[] = {
        {"no points", {{1, {}}, {2, {}}}, 1e37, -1e37},
        {"no paths", {}, 1e37, -1e37},
        {"signed times", {{1, {-5.0}}, {2, {3.0}}}, 3.0, 5.0},
        {"one point", {{4, {-2.5}}}, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSet* set = addSet(c.what, c.paths);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(ptCurrentSet, set);
        EXPECT_STREQ(set->name, c.what);
        EXPECT_EQ(set->pathCount, static_cast<int>(c.paths.size()));
        EXPECT_EQ(set->minTime, c.minTime);
        EXPECT_EQ(set->maxTime, c.maxTime);
        EXPECT_EQ(set->beginTime, c.minTime);
        EXPECT_EQ(set->endTime, c.maxTime);
        // The step is a twentieth of the range: times 3 to 5 give 0.1.
        EXPECT_DOUBLE_EQ(set->timeInterval, (c.maxTime - c.minTime) * 0.05);
        EXPECT_EQ(set->type, ptPathFileSet);
        EXPECT_EQ(set->firstPath, 1);
        // Paths are numbered from 1 here, not from 0. A set without paths gets lastPath 0, below
        // firstPath.
        EXPECT_EQ(set->lastPath, set->pathCount);
        EXPECT_EQ(set->pathStep, 1);
        EXPECT_EQ(set->colorMode, 1);
        EXPECT_EQ(set->displayFlags, 9);
        EXPECT_EQ(set->dirtyFlags, 9);
        ASSERT_NE(set->trilist, nullptr);
        EXPECT_EQ(set->trilist->ntris, 0);
        EXPECT_EQ(set->trilist->nverts, 0);
        EXPECT_EQ(set->symbolStyle.kind, dsSymbol);
        EXPECT_EQ(set->symbolStyle.u.symbol.shape, 0);
        EXPECT_EQ(set->symbolStyle.u.symbol.size, 8);
        EXPECT_EQ(set->lineStyle.kind, dsLine);
        EXPECT_EQ(set->lineStyle.u.line.width, 1);
        EXPECT_EQ(set->lineStyle.u.line.style, 0);
        EXPECT_TRUE(set->symbolStyle.display && set->lineStyle.display);
    }
    // The inverted range carries through to the step: (-1e37 - 1e37) * 0.05 = -1e36, so a set
    // without points has a negative interval.
    EXPECT_DOUBLE_EQ(ptSets[0]->timeInterval, -1e36);
    EXPECT_EQ(ptSetCount, 4);
}

// The colours step over the background and the colour just below it, so
// neither the path nor its particle is drawn in the background colour.
TEST_F(ParticleSetsTest, ColourCycleStepsOverTheBackground) {
    struct Case {
        int background, next;
        int line, symbol, nextAfter;
    };
    // If the next colour c or c + 1 is the background, the line takes c + 2, wrapped at 20;
    // otherwise it takes c. The symbol takes the colour after the line, unwrapped, and the next
    // set starts from the symbol's colour, wrapped. With background 3 and c = 2, the line gets 4,
    // the symbol 5, and the next set starts at 5. The comparison of c + 1 does not wrap, so c = 19
    // is kept with background 0.
    const Case cases[] = {
        {3, 2, 4, 5, 5},     // c + 1 is the background
        {3, 3, 5, 6, 6},     // c is the background
        {3, 19, 19, 20, 0},  // the symbol may take colour 20
        {0, 19, 19, 20, 0},
        {0, 0, 2, 3, 3},
        {19, 18, 0, 1, 1},   // 18 + 2 wraps
        {7, 4, 4, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "background " << c.background << ", next " << c.next);
        // Both globals are set for each case, as adding a set moves ptNextColor on. The fixture's
        // SetUp puts them back for the next test.
        backgroundColor = c.background;
        ptNextColor = c.next;
        ParticleSet* set = addSet("colours", {{1, {0.0, 1.0}}});
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->lineStyle.color, c.line);
        EXPECT_EQ(set->symbolStyle.color, c.symbol);
        EXPECT_EQ(ptNextColor, c.nextAfter);
    }
}

// setNames also checks that the separate name list still matches the sets after each deletion.
TEST_F(ParticleSetsTest, DeletingKeepsTheOrderAndPassesTheCurrentSetOn) {
    ParticleSet* a = addSet("a", {{1, {0.0}}});
    addSet("b", {{1, {0.0}}});
    ParticleSet* c = addSet("c", {{1, {0.0}}});
    ASSERT_EQ(ptCurrentSet, c);

    ptDeleteParticleSet(1);  // the middle one, not current
    EXPECT_EQ(setNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ptCurrentSet, c);

    // The same index as before: deleting "b" moved "c" down from slot 2 to slot 1.
    ptDeleteParticleSet(1);  // the current one: the first becomes current
    EXPECT_EQ(setNames(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ptCurrentSet, a);

    // An index outside the list, on either side, is ignored and changes nothing.
    ptDeleteParticleSet(5);  // no such set
    ptDeleteParticleSet(-1);
    EXPECT_EQ(ptSetCount, 1);

    ptDeleteParticleSet(0);  // the last one: no arrays, no current set
    EXPECT_EQ(ptSetCount, 0);
    EXPECT_EQ(ptSets, nullptr);
    EXPECT_EQ(ptSetNames, nullptr);
    EXPECT_EQ(ptCurrentSet, nullptr);

    // The arrays are gone at this point, so adding must be able to start the list again from null.
    // "y" has no paths, which deletion has to cope with as well.
    addSet("x", {{1, {0.0}}});
    addSet("y", {});
    ptDeleteAllParticleSets();
    EXPECT_EQ(ptSetCount, 0);
    EXPECT_EQ(ptCurrentSet, nullptr);
}

TEST_F(ParticleSetsTest, DeletingASetWithDataSetsRemovesItsValueFile) {
    zuvtest::ScratchDir dir;
    const std::string valueFile = dir.write("values.tmp", "12345678");
    ParticleData* data = particletest::makeData("with values", {{1, {0.0, 1.0}}});
    data->dataSetCount = 1;
    // calloc leaves the entry's name empty and its offset 0.
    data->dataSets = static_cast<ParticleDataSet*>(std::calloc(1, sizeof(ParticleDataSet)));
    data->currentDataSet = 0;
    data->valueFileName = valueFile;
    // From here the set owns the data, and deleting the set releases it. Only when this call fails
    // does the caller still have to free it, as addSet does.
    ASSERT_EQ(ptInitializeParticle(data, ptPathFileSet), 1);
    // Shows that initializing left the file alone, so its disappearance below is due to the
    // deletion.
    ASSERT_TRUE(std::filesystem::exists(valueFile));
    ptDeleteParticleSet(0);
    EXPECT_FALSE(std::filesystem::exists(valueFile));
}

// The time is a global that outlives the test, and the first check relies on it being 0. The last
// line restores that for whatever runs next. Negative times are stored with their sign.
TEST(ParticleAnimationTime, IsStoredAndGivenBack) {
    EXPECT_EQ(ptGetAnimationTime(), 0.0);
    ptSetAnimationTime(-12.5);
    EXPECT_EQ(ptGetAnimationTime(), -12.5);
    EXPECT_EQ(ptAnimationTime, -12.5);
    ptSetAnimationTime(0.0);
}

// ptSortValueIndex selects which entry of pointValues is compared, so it must be set before any
// sort using this function. Slot 0 compares 5 with |-1| and gives 1; slot 1 compares |-3| with 3
// and gives 0. The global is put back to 0 at the end.
TEST(ParticleTimeOrder, ComparesTheAbsoluteValueOfTheChosenSlot) {
    double a[2] = {5.0, -3.0};
    double b[2] = {-1.0, 3.0};
    const ParticlePoint pa{0, 0, 0, a};
    const ParticlePoint pb{0, 0, 0, b};
    ptSortValueIndex = 0;
    EXPECT_EQ(ptiCompareTimes(&pa, &pb), 1);
    EXPECT_EQ(ptiCompareTimes(&pb, &pa), -1);
    ptSortValueIndex = 1;
    EXPECT_EQ(ptiCompareTimes(&pa, &pb), 0);
    ptSortValueIndex = 0;
}

// Id 0 marks a free slot and so can never be looked up: it gives -1 even while slot 2 is still
// free. Negative ids are ordinary ids, and -4 claims that slot. An unknown id gives -1 once no
// slot is left, while known ones are still found.
TEST(ParticlePathLookup, ClaimsFreePathsInTheOrderIdsAppear) {
    ParticlePath paths[3] = {};
    EXPECT_EQ(ptiFindPathIndex(7, paths, 3), 0);
    EXPECT_EQ(ptiFindPathIndex(3, paths, 3), 1);
    EXPECT_EQ(ptiFindPathIndex(7, paths, 3), 0);
    EXPECT_EQ(ptiFindPathIndex(0, paths, 3), -1);
    EXPECT_EQ(ptiFindPathIndex(-4, paths, 3), 2);
    EXPECT_EQ(ptiFindPathIndex(9, paths, 3), -1);  // the table is full
    EXPECT_EQ(paths[0].id, 7);
    EXPECT_EQ(paths[1].id, 3);
    EXPECT_EQ(paths[2].id, -4);
}

// The map that the reader uses hands out the same slots as the scan.
TEST(ParticlePathLookup, MapAgreesWithTheScanOnRandomIds) {
    std::mt19937 random(111);
    for (int round = 0; round < 200; ++round) {
        const int count = static_cast<int>(random() % 12);
        // At least one element keeps data() usable when count is 0. The lookups still receive 0,
        // and must then find no slot for any id.
        std::vector<ParticlePath> scanned(count > 0 ? count : 1, ParticlePath{});
        std::vector<ParticlePath> mapped(scanned);
        PtPathIndex index(mapped.data(), count);
        for (int q = 0; q < 40; ++q) {
            // 21 possible ids, including 0, against at most 11 slots, so repeated, refused and
            // surplus ids all turn up. The cast comes before the subtraction because the
            // generator's result is unsigned and would wrap instead of going negative.
            const int id = static_cast<int>(random() % 21) - 10;
            ASSERT_EQ(index.find(id), ptiFindPathIndex(id, scanned.data(), count)) << "id " << id;
        }
        // The index must write claimed ids into the caller's paths and not just remember them
        // itself.
        for (int i = 0; i < count; ++i) EXPECT_EQ(mapped[i].id, scanned[i].id);
    }
}

// Result 0 means a value was found. A time before the series gives the first value, one after it
// gives 1. Halfway, t = 5 gives 1 + 0.5 * (3 - 1) = 2.
TEST(ParticleValueAtTime, EdgeCases) {
    const double times[] = {0.0, 10.0};
    const double values[] = {1.0, 3.0};
    struct Case {
        double t;
        int result;
        double out;
    };
    for (const Case& c : {Case{5.0, 0, 2.0}, Case{-1.0, 0, 1.0}, Case{11.0, 1, -99.0}, Case{10.0, 0, 3.0},
                          Case{0.0, 0, 1.0}}) {
        // The marker value shows that a lookup past the end leaves the output untouched.
        double out = -99.0;
        EXPECT_EQ(ptiGetValueAtTime(c.t, times, 2, values, &out), c.result) << c.t;
        EXPECT_EQ(out, c.out) << c.t;
    }
}

// An interval of no length gives the value or position at its start rather
// than dividing zero by zero.
TEST(ParticleValueAtTime, IntervalsOfNoLengthGiveTheirStart) {
    const double one[] = {4.0};
    const double oneValue[] = {7.0};
    double out = 0.0;
    EXPECT_EQ(ptiGetValueAtTime(4.0, one, 1, oneValue, &out), 0);
    EXPECT_EQ(out, 7.0);
    // With two equal times the interval from the first to the second is used, and its start
    // supplies the value: 7, not 9.
    const double twins[] = {4.0, 4.0};
    const double twinValues[] = {7.0, 9.0};
    EXPECT_EQ(ptiGetValueAtTime(4.0, twins, 2, twinValues, &out), 0);
    EXPECT_EQ(out, 7.0);
    EXPECT_EQ(ptiGetValueAtTime(4.0, one, 0, oneValue, &out), 1);  // nothing to look in

    const double position[1][3] = {{1.0, 2.0, 3.0}};
    // p receives the position at the requested time, at the start of the interval it lies in. With
    // a single point the two coincide.
    double p[3] = {}, at[3] = {};
    EXPECT_EQ(ptiGetVertexAtTime(-4.0, one, 1, position, p, at), 0);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 3.0);
    EXPECT_EQ(at[1], 2.0);
    double x[1] = {8.0};
    ParticlePoint point{5.0, 6.0, 7.0, x};
    EXPECT_EQ(ptiGetPointAtTime(4.0, one, 1, &point, p, at), 0);
    EXPECT_EQ(p[0], 5.0);
    EXPECT_EQ(at[2], 7.0);
    EXPECT_FALSE(std::isnan(p[1]));
}

// 15 lies halfway between |-10| and |-20|, so the result is the midpoint (5, 10, -2), while at
// receives the first point. Filling at with -1 beforehand makes the zeros written there visible. A
// query of exactly -20 still belongs to the series; 21 is past its end.
TEST(ParticlePointAtTime, UsesAbsoluteTimes) {
    const double times[] = {-10.0, -20.0};
    ParticlePoint points[2] = {{0.0, 0.0, 0.0, nullptr}, {10.0, 20.0, -4.0, nullptr}};
    double out[3] = {}, at[3] = {-1, -1, -1};
    EXPECT_EQ(ptiGetPointAtTime(15.0, times, 2, points, out, at), 0);
    EXPECT_EQ(out[0], 5.0);
    EXPECT_EQ(out[1], 10.0);
    EXPECT_EQ(out[2], -2.0);
    EXPECT_EQ(at[0], 0.0);
    EXPECT_EQ(ptiGetPointAtTime(-5.0, times, 2, points, out, at), 0);  // before the first
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(at[1], 0.0);
    EXPECT_EQ(ptiGetPointAtTime(21.0, times, 2, points, out, at), 1);
    EXPECT_EQ(ptiGetPointAtTime(-20.0, times, 2, points, out, at), 0);
    EXPECT_EQ(out[1], 20.0);
}

// The three lookups against a straightforward scan, over random series that
// rise (signed, for the value) or rise in absolute value (for positions),
// with repeated times, and queries inside, on and outside them.
TEST(ParticleLookups, AgreeWithALinearScan) {
    // A fixed seed makes a failure repeatable with the same standard library, and the series
    // number in the failure text tells which round it was.
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> step(0.0, 3.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int series = 0; series < 10000; ++series) {
        const int n = 1 + static_cast<int>(random() % 9);
        std::vector<double> times(n), values(n), absTimes(n);
        std::vector<ParticlePoint> points(n);
        std::vector<std::array<double, 3>> positions(n);
        double t = unit(random) * 10.0;
        double a = std::fabs(t);
        for (int k = 0; k < n; ++k) {
            // About one time in four is left equal to the one before it, which produces intervals
            // of no length.
            if (k > 0 && random() % 4 != 0) t += step(random);
            if (k > 0 && random() % 4 != 0) a += step(random);
            times[k] = t;
            absTimes[k] = random() % 2 ? a : -a;  // any sign, rising in magnitude
            values[k] = unit(random) * 100.0;
            points[k] = ParticlePoint{unit(random), unit(random), unit(random), nullptr};
            // The same coordinates in both layouts, so the vertex and point lookups can be held
            // against each other.
            positions[k] = {points[k].x, points[k].y, points[k].z};
        }
        // Half of the queries fall exactly on a time; the others move by up to 4 either way and
        // may leave the series.
        double query = times[random() % n];
        if (random() % 2) query += unit(random) * 4.0;
        double queryAbs = std::fabs(absTimes[random() % n]);
        if (random() % 2) queryAbs += unit(random) * 4.0;
        if (random() % 2) queryAbs = -queryAbs;

        // The value: the last interval whose start lies below t (the first
        // time at or above t ends it).
        int wantValue = 0;
        double want = 0.0;
        // The end is tested first, which guarantees that the scan below stops: some time is then
        // at or above the query.
        if (times[n - 1] < query) {
            wantValue = 1;
        } else if (query < times[0]) {
            want = values[0];
        } else {
            int hi = 0;
            while (times[hi] < query) ++hi;
            int lo = hi > 0 ? hi - 1 : 0;
            // hi is 0 only when the query equals the first time. The interval then becomes 0 to 1
            // with f = 0, which gives the first value even if both times are equal. With a single
            // time lo and hi stay 0, and the zero span is caught below.
            if (n > 1 && hi == 0) hi = 1;
            const double span = times[hi] - times[lo];
            const double f = span != 0.0 ? (query - times[lo]) / span : 0.0;
            want = (1 - f) * values[lo] + f * values[hi];
        }
        double got = -1234.0;
        ASSERT_EQ(ptiGetValueAtTime(query, times.data(), n, values.data(), &got), wantValue) << series;
        if (wantValue == 0) {
            // The tolerance grows with the value, as the lookup may round differently from the
            // formula used here.
            ASSERT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << series;
        }

        // The same scan for positions, with the sign of the query and of the times dropped
        // throughout.
        const double key = std::fabs(queryAbs);
        int wantPos = 0;
        double wantOut[3] = {}, wantAt[3] = {};
        if (key > std::fabs(absTimes[n - 1])) {
            wantPos = 1;
        } else if (key < std::fabs(absTimes[0])) {
            for (int k = 0; k < 3; ++k) wantOut[k] = wantAt[k] = positions[0][k];
        } else {
            int hi = 0;
            while (std::fabs(absTimes[hi]) < key) ++hi;
            int lo = hi > 0 ? hi - 1 : 0;
            if (n > 1 && hi == 0) hi = 1;
            const double span = std::fabs(absTimes[hi]) - std::fabs(absTimes[lo]);
            const double f = span != 0.0 ? (key - std::fabs(absTimes[lo])) / span : 0.0;
            for (int k = 0; k < 3; ++k) {
                wantOut[k] = (1 - f) * positions[lo][k] + f * positions[hi][k];
                wantAt[k] = positions[lo][k];
            }
        }
        double out[3] = {}, at[3] = {}, out2[3] = {}, at2[3] = {};
        // Relies on a std::array of three doubles being laid out as exactly those doubles, so that
        // the vector can be read as rows of three.
        const auto* raw = reinterpret_cast<const double(*)[3]>(positions.data());
        ASSERT_EQ(ptiGetVertexAtTime(queryAbs, absTimes.data(), n, raw, out, at), wantPos) << series;
        ASSERT_EQ(ptiGetPointAtTime(queryAbs, absTimes.data(), n, points.data(), out2, at2), wantPos) << series;
        // Past the end only the result code is compared; nothing is required of the output arrays.
        if (wantPos == 0) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(out[k], wantOut[k], 1e-9) << series;
                // Compared exactly, because the start of the interval is copied and not
                // calculated. The point lookup must also match the vertex lookup to the last bit,
                // so the two have to use the same arithmetic.
                ASSERT_EQ(at[k], wantAt[k]) << series;
                ASSERT_EQ(out2[k], out[k]) << series;
                ASSERT_EQ(at2[k], at[k]) << series;
            }
        }
    }
}

}  // namespace
