// The profile filters against results worked out by hand, and the
// filtering of whole sample data set lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "geology/boreholes/boreholes_fixture.h"
#include "data/geology/sampledata/sample_filters.h"
#include "data/interp/scatter/scatter.h"

namespace {

using Vec = std::vector<double>;

// Each element is computed from its index rather than from the one before, so rounding does not
// build up. iota(10, 100.0, -1.5) runs from 100 down to 86.5.
Vec iota(int n, double start, double step) {
    Vec v;
    for (int i = 0; i < n; ++i) v.push_back(start + step * i);
    return v;
}

// Both bounds are inclusive, so a window {3, 5} averages three points and {4, 4} gives back point
// 4 itself. The window must hold at least one point, as the divisor is its length.
double mean(const Vec& v, int from, int to) {
    double s = 0.0;
    for (int i = from; i <= to; ++i) s += v[static_cast<std::size_t>(i)];
    return s / (to - from + 1);
}

// An expected result is written as index windows, not as numbers. One row can then be checked
// against both the values and the elevations, and its number of windows is also the expected point
// count.
struct FilterCase {
    const char* what;
    FilterOptions options;
    int keepEnds;
    // Kept points given by the input indices they average.
    std::vector<std::pair<int, int>> windows;
};

// Starts from the defaults so that the deviation fields stay defined for the methods that do not
// set them. deviations() builds on this and fills those fields in.
FilterOptions with(int method, int average, int skip) {
    FilterOptions o = bhDefaultFilterOptions();
    o.method = method;
    o.averageCount = average;
    o.skipCount = skip;
    return o;
}

TEST(SampleFilters, AveragingAndSkippingKeepTheExpectedWindows) {
    // Values and elevations differ so that a mix-up of the two shows.
    const Vec values{3, 8, 1, 9, 4, 7, 2, 6, 5, 10};
    const Vec elev = iota(10, 100.0, -1.5);
    // Ten points show the remainders. Averaging by 3 leaves point 9 alone in a short last window.
    // With the ends kept, points 0 and 9 stand alone and the inner points 1 to 8 split into 1-3,
    // 4-6 and a short 7-8. Skipping 2 drops points 0 and 1 before keeping 2, but with the ends
    // kept the count begins at point 0, which gives 0, 3, 6, 9.
    const std::vector<FilterCase> cases = {
        {"defaults", bhDefaultFilterOptions(), 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {"defaults, ends kept", bhDefaultFilterOptions(), 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {"average 3", with(bhfAverage, 3, 0), 0, {{0, 2}, {3, 5}, {6, 8}, {9, 9}}},
        {"average 3, ends kept", with(bhfAverage, 3, 0), 1, {{0, 0}, {1, 3}, {4, 6}, {7, 8}, {9, 9}}},
        {"zero window taken as 1", with(bhfAverage, 0, 0), 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {"skip 2", with(bhfSkip, 1, 2), 0, {{2, 2}, {5, 5}, {8, 8}}},
        {"skip 2, ends kept", with(bhfSkip, 1, 2), 1, {{0, 0}, {3, 3}, {6, 6}, {9, 9}}},
        {"negative skip taken as 0", with(bhfSkip, 1, -3), 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Vec fv{99.0}, fe{99.0, 98.0};  // whatever the caller held is replaced
        int k = -1;
        ASSERT_EQ(bhNewFilter(values.data(), elev.data(), 10, fv, fe, &k, c.options, c.keepEnds), 1);
        // The sizes are asserted, not just expected, because the loop below indexes both result
        // vectors by the window count.
        ASSERT_EQ(k, static_cast<int>(c.windows.size()));
        ASSERT_EQ(fv.size(), c.windows.size());
        ASSERT_EQ(fe.size(), c.windows.size());
        for (std::size_t i = 0; i < c.windows.size(); ++i) {
            // For averaging by 3 with ends kept, the second point is (8 + 1 + 9) / 3 = 6 at
            // elevation (98.5 + 97 + 95.5) / 3 = 97.
            EXPECT_DOUBLE_EQ(fv[i], mean(values, c.windows[i].first, c.windows[i].second)) << i;
            EXPECT_DOUBLE_EQ(fe[i], mean(elev, c.windows[i].first, c.windows[i].second)) << i;
        }
    }
}

// With one point the first and the last are the same sample, and with two there is nothing between
// them. Keeping the ends must then give back n points, not the same sample twice. For n = 0 the
// call still succeeds and sets the count to 0.
TEST(SampleFilters, ShortProfilesWithEndsKeptDoNotRepeatAPoint) {
    const Vec v{4.0, 5.0};
    for (int n : {0, 1, 2}) {
        for (const FilterOptions& o : {with(bhfAverage, 3, 0), with(bhfSkip, 1, 2)}) {
            Vec fv, fe;
            int k = -1;
            ASSERT_EQ(bhNewFilter(v.data(), v.data(), n, fv, fe, &k, o, 1), 1);
            EXPECT_EQ(k, n) << "n " << n << " method " << o.method;
        }
    }
}

// The two tests have separate switches, so a limit can be given while its test is off. The average
// and skip counts are set to 1 and 0, values that thin nothing in the other methods.
FilterOptions deviations(bool angle, double minAngle, bool jump, double percent) {
    FilterOptions o = with(bhfDeviation, 1, 0);
    o.removeAngleDeviations = angle;
    o.minAngleDeviation = minAngle;
    o.removeValueDeviations = jump;
    o.maxDeviationPercent = percent;
    return o;
}

// The result is a subset of the input points, never averages, so the expected points are plain
// input indices. In the 50 % case the step of 4.9 between points 2 and 3 keeps both of its ends,
// while point 1 has steps of 0.1 on either side and goes.
TEST(SampleFilters, DeviationMethod) {
    struct Case {
        const char* what;
        Vec values, elev;
        FilterOptions options;
        std::vector<int> kept;  // input indices
    };
    const std::vector<Case> cases = {
        {"straight profile, angle test alone", {0, 1, 2, 3, 4, 5}, {10, 9, 8, 7, 6, 5},
         deviations(true, 1.0, false, 0.0), {0, 5}},
        {"a bend of 90 degrees is kept, one of 0 is not", {0, 1, 2, 2, 2}, {10, 9, 8, 7, 6},
         deviations(true, 10.0, false, 0.0), {0, 2, 4}},
        // Repeated points make zero-length steps on both sides of point 2.
        {"jump test at 0 %", {1, 2, 2, 2, 5}, {10, 9, 9, 9, 6}, deviations(false, 0.0, true, 0.0), {0, 1, 3, 4}},
        {"jump test at 50 % drops small steps", {0, 0.1, 0.2, 5, 5.1}, {0, 0, 0, 0, 0},
         deviations(false, 0.0, true, 50.0), {0, 2, 3, 4}},
        {"both tests off copy", {3, 1, 2}, {3, 2, 1}, deviations(false, 0.0, false, 0.0), {0, 1, 2}},
        {"fewer than 3 points copy", {3, 1}, {3, 2}, deviations(true, 90.0, true, 90.0), {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec fv, fe;
        int k = -1;
        const int n = static_cast<int>(c.values.size());
        // The ends flag is 0 here, yet the first and last index appear in each expected list: this
        // method holds on to the ends by itself.
        ASSERT_EQ(bhNewFilter(c.values.data(), c.elev.data(), n, fv, fe, &k, c.options, 0), 1);
        ASSERT_EQ(k, static_cast<int>(c.kept.size()));
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_DOUBLE_EQ(fv[i], c.values[static_cast<std::size_t>(c.kept[i])]) << i;
            EXPECT_DOUBLE_EQ(fe[i], c.elev[static_cast<std::size_t>(c.kept[i])]) << i;
        }
    }
}

// Filtering one data set may leave elevations at which another has no sample, so the other is
// interpolated linearly. Elevation 7 lies between the samples 2 and 4, giving 3, while 10 and 4
// hit the end samples exactly and must not fall outside the range.
TEST(SampleFilters, SecondDataSetTakenAtKeptElevations) {
    const Vec elev{10, 8, 6, 4};
    const Vec values{1, 2, 4, 8};
    const Vec kept{10, 7, 4};
    Vec out;
    ASSERT_EQ(bhiFilterDataset(elev.data(), 4, kept.data(), 3, values.data(), out), 1);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 3.0);  // halfway between 8 and 6
    EXPECT_DOUBLE_EQ(out[2], 8.0);
}

// ---- Whole lists ----------------------------------------------------------------------------

class FilterListTest : public bhtest::BoreholeTest {
protected:
    // The global 3D scatter list is set aside by plain copy and replaced with an empty one, so the
    // tests neither see nor change sets that were there before.
    void SetUp() override {
        bhtest::BoreholeTest::SetUp();
        fnInitFunctionList(&out);
        saved3D = sc3DScatterSets;
        sc3DScatterSets = ScatterSetList{};
    }
    // The sets made by the test are deleted before the saved list goes back. In the other order
    // the delete would free the saved sets and lose the test's own.
    void TearDown() override {
        fnDeleteAllFunctions(&out);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        sc3DScatterSets = saved3D;
        bhtest::BoreholeTest::TearDown();
    }
    // The caller gives the number of values it expects over all holes. A failed read marks the
    // test as failed but still returns, so the comparison that follows reports too.
    static std::vector<float> values(const DataSet* d, int n) {
        std::vector<float> v;
        EXPECT_TRUE(bhiReadSampleValues(d, n, v));
        return v;
    }
    // The kind is taken from the header of the file behind the data set, not from memory. A file
    // that cannot be opened or has no readable header gives -1.
    static int objectKind(const DataSet* d) {
        std::FILE* f = std::fopen(d->fileName.c_str(), "rb");
        DaBinaryHeader h{};
        const bool ok = f && daReadBinaryHeader(f, d->fileName.c_str(), &h);
        if (f) std::fclose(f);
        return ok ? h.objectKind : -1;
    }
    DataSetList out{};
    ScatterSetList saved3D;
};

TEST_F(FilterListTest, EveryDataSetFilteredIntoReverseOrderWithTheActiveOneByName) {
    Borehole* a = hole("A", {100, 90});
    samples(a, {{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}, {7, 7, 7, 7, 7, 7}}, {"qc", "fs", "u"});
    hole("empty", {50, 40});  // no samples: contributes nothing
    Borehole* c = hole("C", {80, 70});
    samples(c, {{9, 8, 7, 6}, {90, 80, 70, 60}, {1, 1, 1, 1}}, {"qc", "fs", "u"});
    ASSERT_EQ(boreholeDataSets.count, 3);
    // The middle set is made active because the output order is reversed. The middle place stays
    // the same, so the name is what the test compares.
    boreholeDataSets.active = boreholeDataSets.first->next;  // "fs"

    ASSERT_TRUE(bhFilterDatasetList(&out, &boreholeDataSets, with(bhfAverage, 2, 0), true, boreholeDataSets.first));
    ASSERT_EQ(out.count, 3);
    std::vector<std::string> names;
    for (const DataSet* d = out.first; d; d = d->next) names.push_back(d->name);
    EXPECT_EQ(names, (std::vector<std::string>{"u", "fs", "qc"}));
    ASSERT_NE(out.active, nullptr);
    EXPECT_EQ(out.active->name, "fs");

    // Hole A, ends kept: 1, mean(2,3), mean(4,5), 6; hole C: 9, mean(8,7), 6.
    const DataSet* qc = out.first->next->next;
    EXPECT_EQ(objectKind(qc), dok3DScatter);
    // The 7 values are the 4 kept points of hole A followed by the 3 of hole C. The hole without
    // samples leaves no gap between them.
    EXPECT_EQ(values(qc, 7), (std::vector<float>{1, 2.5f, 4.5f, 6, 9, 7.5f, 6}));
    EXPECT_EQ(values(out.first, 7), (std::vector<float>{7, 7, 7, 7, 1, 1, 1}));
    // The limits span both holes: the least value comes from A and the greatest from C.
    EXPECT_FLOAT_EQ(static_cast<float>(qc->min), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(qc->max), 9.0f);
}

// The points to keep are chosen once, on the selected set, and then applied to the others.
// Filtered by its own shape, the straight "line" would shrink to its two ends. Here it follows
// "bend", loses sample 3 alone, and gives 1, 2, 3, 5.
TEST_F(FilterListTest, DeviationKeepsTheSelectedProfilesElevationsForEveryDataSet) {
    Borehole* a = hole("A", {100, 90});
    // The selected set is straight between its ends except at sample 2.
    samples(a, {{0, 0, 5, 5, 5}, {1, 2, 3, 4, 5}}, {"bend", "line"});
    FilterOptions o = deviations(true, 10.0, false, 0.0);
    ASSERT_TRUE(bhFilterDatasetList(&out, &boreholeDataSets, o, true, boreholeDataSets.first));
    ASSERT_EQ(out.count, 2);
    // Samples at 100, 99, 98, 97, 96; "bend" bends at samples 1 and 2.
    const DataSet* line = out.first;
    const DataSet* bend = out.first->next;
    EXPECT_EQ(line->name, "line");
    EXPECT_EQ(values(bend, 4), (std::vector<float>{0, 0, 5, 5}));
    EXPECT_EQ(values(line, 4), (std::vector<float>{1, 2, 3, 5}));
}

TEST_F(FilterListTest, SelectedDataSetAloneBecomesActive) {
    Borehole* a = hole("A", {100, 90});
    samples(a, {{1, 2, 3}, {4, 5, 6}}, {"one", "two"});
    ScatterSet* set = scNewScatteredDataSet(&sc3DScatterSets);
    ASSERT_NE(set, nullptr);
    // With the all-sets flag off, just the last argument is filtered. The default options keep all
    // points, so the values come through unchanged.
    ASSERT_TRUE(bhFilterDatasetList(&out, &boreholeDataSets, bhDefaultFilterOptions(), false,
                                    boreholeDataSets.first->next));
    ASSERT_EQ(out.count, 1);
    EXPECT_EQ(out.active, out.first);
    EXPECT_EQ(out.first->name, "two");
    EXPECT_EQ(values(out.first, 3), (std::vector<float>{4, 5, 6}));
}

TEST_F(FilterListTest, HoleArrayWithoutSamplesIsEmpty) {
    Borehole* a = hole("A", {100, 90});
    Borehole* b = hole("B", {80, 70});
    samples(b, {{3, 4}}, {"v"});
    // The vector starts with a leftover value to show that a hole without samples clears it.
    // Neither that case nor a null data set counts as a failure: both return 1 with an empty
    // array.
    std::vector<double> v{1.0};
    EXPECT_EQ(bhGetArrayFromBoreholeDataset(a, boreholeDataSets.first, v), 1);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(bhGetArrayFromBoreholeDataset(b, nullptr, v), 1);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(bhGetArrayFromBoreholeDataset(b, boreholeDataSets.first, v), 1);
    EXPECT_EQ(v, (std::vector<double>{3, 4}));
}

}  // namespace
