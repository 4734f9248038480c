// The histogram's breaks, counts and the cut-off sheet's row edits.
#include "ui/datasets/histogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "../render/geometry/canvas_recorder.h"
#include "scratch.h"
#include "support/dataset_scratch.h"

namespace {

// These tests check the histogram from the bottom up: first the plain functions that make breaks,
// count values and edit cut-offs, then the same work done on a data set's active step read from
// its file, and last the drawn chart. An interval holds its lower bound but not its upper one,
// except the last, which holds both. With automatic intervals the breaks are an output worked out
// from the step's range, and with specified ones they are the input. The values 0 to 10 serve as
// the common sample.
std::vector<double> zeroToTen() {
    std::vector<double> v;
    for (int i = 0; i <= 10; ++i) v.push_back(i);
    return v;
}

TEST(Histogram, EqualIntervalsCountTheMaximumInTheLastOne) {
    const std::vector<double> breaks = fniComputeHistogramBreaks(0.0, 10.0, 5);
    EXPECT_EQ(breaks, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    // Each interval is 2 wide, so 0 and 1 fall in the first. The last takes 8, 9 and also 10,
    // which would otherwise be lost.
    EXPECT_EQ(fniCountHistogramValues(zeroToTen(), breaks), (std::vector<double>{2, 2, 2, 2, 3}));
}

TEST(Histogram, IntervalCountIsHeldToOneToAHundred) {
    EXPECT_EQ(fniComputeHistogramBreaks(0.0, 10.0, 0), (std::vector<double>{0, 10}));
    EXPECT_EQ(fniComputeHistogramBreaks(0.0, 10.0, -3), (std::vector<double>{0, 10}));
    const std::vector<double> many = fniComputeHistogramBreaks(0.0, 1.0, 500);
    // 500 is held to 100 intervals, which need 101 breaks.
    ASSERT_EQ(many.size(), 101u);
    // The comparison is exact on purpose: a last break that rounding had left a hair under the
    // maximum would shut the largest value out of the count.
    EXPECT_EQ(many.back(), 1.0);
    EXPECT_EQ(fniCountHistogramValues(zeroToTen(), fniComputeHistogramBreaks(0.0, 10.0, 0)),
              (std::vector<double>{11}));
}

TEST(Histogram, ValuesOutsideOrOutOfOrderCutoffs) {
    // Below the first and above the last cut-off: not counted.
    EXPECT_EQ(fniCountHistogramValues({-1, 0, 5, 10, 11}, {0, 5, 10}), (std::vector<double>{1, 2}));
    // Cut-offs out of order: the first interval whose bounds hold the value.
    EXPECT_EQ(fniCountHistogramValues({1, 4, 6}, {5, 0, 10}), (std::vector<double>{0, 3}));
    // A single cut-off bounds no interval, so there are no counts at all, not one count of zero.
    EXPECT_TRUE(fniCountHistogramValues({1, 2}, {3}).empty());
}

TEST(Histogram, EqualValuesToleranceFollowsTheMinimum) {
    // The tolerance grows with the size of the minimum: a gap of 1e-12 counts as a difference at
    // 5, while the far larger 1e-7 does not at 2e6. At a minimum of 0 it does not shrink to
    // nothing, as 1e-38 still counts as equal.
    struct Case {
        double minimum, maximum;
        bool equal;
    } cases[] = {
        {5.0, 5.0, true},
        {5.0, 5.0 + 1e-17, true},
        {5.0, 5.0 + 1e-12, false},
        {2e6, 2e6 + 1e-7, true},
        {2e6, 2e6 + 1e-5, false},
        {0.0, 1e-38, true},
        {0.0, 1e-30, false},
        {-3.0, -3.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fniHistogramValuesEqual(c.minimum, c.maximum), c.equal) << c.minimum << " " << c.maximum;
}

TEST(Histogram, CutoffSheetRowEdits) {
    enum Op { above, below, remove };
    // A new cut-off between two rows is their midpoint, so 10 and 20 give 15. At the ends there is
    // no neighbour, and the first value is halved or the last one doubled.
    struct Case {
        Op op;
        int row;
        std::vector<double> before, after;
        // The row the edit returns as current. An add above returns the new row, which has taken
        // the old one's index, while an add below stays on the old row.
        int current;
    } cases[] = {
        {above, 0, {10, 20, 30}, {5, 10, 20, 30}, 0},
        {above, 1, {10, 20, 30}, {10, 15, 20, 30}, 1},
        {above, 7, {10, 20, 30}, {10, 20, 25, 30}, 2},  // row clamped to the last
        {below, 2, {10, 20, 30}, {10, 20, 30, 60}, 2},
        {below, 0, {10, 20, 30}, {10, 15, 20, 30}, 0},
        {remove, 1, {10, 20, 30}, {10, 30}, 1},
        {remove, 2, {10, 20, 30}, {10, 20}, 1},  // current row clamped to the new last
        {remove, 0, {10, 20}, {10, 20}, 0},      // two rows always stay
    };
    for (const Case& c : cases) {
        std::vector<double> cutoffs = c.before;
        int current = 0;
        if (c.op == above)
            current = fniAddCutoffAbove(&cutoffs, c.row);
        else if (c.op == below)
            current = fniAddCutoffBelow(&cutoffs, c.row);
        else
            current = fniDeleteCutoff(&cutoffs, c.row);
        EXPECT_EQ(cutoffs, c.after) << "op " << c.op << " row " << c.row;
        EXPECT_EQ(current, c.current) << "op " << c.op << " row " << c.row;
    }
}

}  // namespace

namespace {

// A scratch folder and an empty data set list for the tests that read steps from files.
class StepHistogram : public ::testing::Test {
protected:
    // TearDown runs before the members are destroyed, so the data sets are deleted while their
    // folder still exists.
    void TearDown() override { fnDeleteAllFunctions(&list_); }
    zuvtest::DataSetScratch scratch_;
    DataSetList list_{};
};

TEST_F(StepHistogram, AutomaticIntervalsOverTheActiveStepCountInactiveValuesToo) {
    std::vector<float> values;
    for (int i = 0; i <= 10; ++i) values.push_back(static_cast<float>(i));
    std::vector<std::uint8_t> flags(11, 1);
    flags[3] = 0;
    // The first step is all ones and the second, made active by the last argument, runs from 0 to
    // 10. Breaks up to 10 therefore show that the active step was read.
    DataSet* d = makeDataSet(&list_, "conc", {{0.0, std::vector<float>(11, 1.0f), flags}, {1.0, values, flags}}, 1);
    ASSERT_NE(d, nullptr);
    std::vector<double> breaks;
    FnHistogram h;
    ASSERT_TRUE(fniComputeHistogram(d, 1000, 11, 11, true, 5, false, &breaks, &h));
    EXPECT_FALSE(h.allEqual);
    EXPECT_EQ(breaks, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    // The value 3 is flagged inactive, yet the second interval still counts both 2 and 3.
    EXPECT_EQ(h.counts, (std::vector<double>{2, 2, 2, 2, 3}));
    EXPECT_EQ(h.top, 3.0);

    ASSERT_TRUE(fniComputeHistogram(d, 1000, 11, 11, true, 5, true, &breaks, &h));
    // As fractions the counts are divided by all 11 values. The top of the axis is then 1, not the
    // tallest bar's 3/11.
    EXPECT_DOUBLE_EQ(h.counts[0], 2.0 / 11.0);
    EXPECT_EQ(h.top, 1.0);

    // Specified cut-offs are used as they stand.
    breaks = {0, 5, 20};
    // With automatic intervals off, the asked count of 5 plays no part and the two intervals given
    // decide. 0 to 4 fall in the first and 5 to 10 in the second.
    ASSERT_TRUE(fniComputeHistogram(d, 1000, 11, 11, false, 5, false, &breaks, &h));
    EXPECT_EQ(breaks, (std::vector<double>{0, 5, 20}));
    EXPECT_EQ(h.counts, (std::vector<double>{5, 6}));
}

TEST_F(StepHistogram, VectorMagnitudesAndEqualValues) {
    // The nine numbers are three vectors of three components: (3, 4, 0), (0, 0, 0) and (0, 0, 10).
    DataSet* v = makeDataSet(&list_, "flow", {{0.0, {3, 4, 0, 0, 0, 0, 0, 0, 10}, {}}}, 0, dok2DScatter, true);
    ASSERT_NE(v, nullptr);
    // The stored range of a vector step is its magnitudes'.
    v->activeTimeStep->min = 0;
    v->activeTimeStep->max = 10;
    std::vector<double> breaks;
    FnHistogram h;
    // Two intervals over 0 to 10 break at 5, and the magnitude 5 on that break belongs to the
    // upper one.
    ASSERT_TRUE(fniComputeHistogram(v, 2000, 3, 3, true, 2, false, &breaks, &h));
    EXPECT_EQ(h.counts, (std::vector<double>{1, 2}));  // magnitudes 5, 0 and 10

    DataSet* five = makeDataSet(&list_, "five", {{0.0, {5, 5, 5}, {}}});
    ASSERT_NE(five, nullptr);
    ASSERT_TRUE(fniComputeHistogram(five, 1000, 3, 3, true, 20, false, &breaks, &h));
    // Equal values still make a successful call. The flag tells the caller that there is nothing
    // to divide into intervals.
    EXPECT_TRUE(h.allEqual);
    EXPECT_TRUE(h.counts.empty());
}

TEST_F(StepHistogram, AStepThatCannotBeReadShowsNothing) {
    DataSet* d = makeDataSet(&list_, "conc", {{0.0, {1, 2, 3}, {}}});
    ASSERT_NE(d, nullptr);
    // Cut to 20 bytes, the file still exists but no longer holds the step's values.
    std::filesystem::resize_file(d->fileName, 20);
    std::vector<double> breaks;
    FnHistogram h;
    EXPECT_FALSE(fniComputeHistogram(d, 1000, 3, 3, true, 2, false, &breaks, &h));
    EXPECT_TRUE(h.counts.empty());
}

TEST_F(StepHistogram, TheChartHasABarPerIntervalWithValuesOrSaysAllAreEqual) {
    std::vector<float> values = {1, 1, 1, 2, 4, 4};
    DataSet* d = makeDataSet(&list_, "conc", {{0.0, values, {}}});
    ASSERT_NE(d, nullptr);
    CanvasRecorder r(400, 300);
    DisplayStyle outline;
    dpSetDisplayStyle(&outline, dsLine, 1, 0, 1, 0);
    outline.display = 1;
    std::vector<double> breaks;
    ASSERT_TRUE(fniDrawHistogram(190, 50, d, 1000, 6, 6, &outline, true, 9, 0, true, &breaks, 3, false));
    EXPECT_EQ(breaks, (std::vector<double>{1, 2, 3, 4}));
    // Counts 3, 1 and 2 (the maximum in the last interval): three bars.
    EXPECT_EQ(r.count("rect"), 3);
    bool titled = false;
    // The chart writes other texts too, so the title is looked for among all of them.
    for (const std::string& t : r.texts) titled = titled || t == "Histogram";
    EXPECT_TRUE(titled);
    EXPECT_EQ(r.only("select").front().a, 190);

    DataSet* same = makeDataSet(&list_, "same", {{0.0, {2, 2, 2}, {}}});
    // The recorder keeps adding to its lists, so they are emptied to let the counts below speak
    // for the next drawing only.
    r.calls.clear();
    r.texts.clear();
    ASSERT_TRUE(fniDrawHistogram(190, 50, same, 1000, 3, 3, &outline, true, 9, 0, true, &breaks, 3, false));
    // The message is the only text, so the title is left out along with the bars.
    ASSERT_EQ(r.count("text"), 1);
    EXPECT_EQ(r.texts[0], "All values are equal.");
    EXPECT_EQ(r.count("rect"), 0);

    // A step that cannot be read draws nothing.
    std::filesystem::resize_file(d->fileName, 20);
    r.calls.clear();
    // This data set was drawn above without trouble, so the failure shows that each drawing reads
    // the file again.
    EXPECT_FALSE(fniDrawHistogram(190, 50, d, 1000, 6, 6, &outline, true, 9, 0, true, &breaks, 3, false));
    EXPECT_EQ(r.count("rect") + r.count("text"), 0);
}

}  // namespace
