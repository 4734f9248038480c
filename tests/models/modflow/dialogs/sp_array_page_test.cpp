// The per-period areal array operations without a dialog: constants, the
// 2D grid pairing both ways, carrying values forward, interpolating a
// transient data set to the periods, the page's number formats.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "ui/models/modflow/dialogs/sp_array_page.h"
#include "sp_arrays_fixture.h"

namespace sp_array_page_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

std::vector<std::string> warnings(const MessageLog& log) {
    std::vector<std::string> out;
    for (const auto& e : log.entries())
        if (e.first == mkWarning) out.push_back(e.second);
    return out;
}

}  // namespace

TEST_F(SpArrays, ConstantFillsEveryColumnAndKeepsMultiplierAndFormat) {
    buildModel(3, 5, 2, {1.0});
    makeCopy(0.0, 2.5);
    arrays_[0].iprn = 7;
    mfSetArrayValuesToConstant(&arrays_[0], -4.25);
    EXPECT_TRUE(uniform(1, -4.25));
    EXPECT_EQ(arrays_[0].cnstnt, 2.5);
    EXPECT_EQ(arrays_[0].iprn, 7);
}

TEST_F(SpArrays, TwoDGridCellsPairWithColumnsBothWays) {
    buildModel(3, 5, 1, {1.0});
    makeCopy(0.0, 1.0);
    // Cell id (i - 1) * nj + j holds its own id.
    std::vector<float> ids(15);
    for (int n = 0; n < 15; ++n) ids[static_cast<std::size_t>(n)] = static_cast<float>(n + 1);
    DataSet* d = makeDataSet(&gd2DGrid.scalarDataSets, "ids", {{0.0, ids, {}}}, 0, dok2DGrid);
    ASSERT_NE(d, nullptr);
    arrays_[0].cnstnt = 9.0;
    ASSERT_TRUE(mf2DGridDataSetToArrayValues(&arrays_[0], d, d->timeSteps));
    EXPECT_EQ(arrays_[0].cnstnt, 1.0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 5; ++j) EXPECT_EQ(at(1, i, j), (i - 1) * 5 + j) << i << "," << j;

    // Back out with a multiplier: the data set holds value times multiplier
    // in the same pairing, and reading it in again gives those values.
    arrays_[0].values[0][0] = 0.1;  // column (1, 1)
    arrays_[0].cnstnt = 3.0;
    mfArrayValuesTo2DGridDataSet(&arrays_[0], "back");
    DataSet* back = gd2DGrid.scalarDataSets.active;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "back");
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    read(back, 15, &values, &flags);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 5; ++j)
            EXPECT_EQ(values[static_cast<std::size_t>((i - 1) * 5 + j - 1)], static_cast<float>(at(1, i, j) * 3.0));
    EXPECT_FLOAT_EQ(static_cast<float>(back->min), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(back->max), 45.0f);
    ASSERT_TRUE(mf2DGridDataSetToArrayValues(&arrays_[0], back, back->timeSteps));
    EXPECT_EQ(at(1, 1, 1), static_cast<double>(0.3f));
    EXPECT_EQ(at(1, 3, 5), 45.0);
}

TEST_F(SpArrays, AStepThatCannotBeReadLeavesTheArrayAlone) {
    buildModel(3, 5, 1, {1.0});
    makeCopy(6.0, 4.0);
    DataSet* d = uniformDataSet("broken", {{0.0, 1.0f}}, 15);
    ASSERT_NE(d, nullptr);
    d->timeSteps->fileOffset = std::int64_t{1} << 40;
    EXPECT_FALSE(mf2DGridDataSetToArrayValues(&arrays_[0], d, d->timeSteps));
    EXPECT_TRUE(uniform(1, 6.0));
    EXPECT_EQ(arrays_[0].cnstnt, 4.0);
}

TEST_F(SpArrays, CarryingForwardFillsRunsFromTheLastUnflaggedPeriod) {
    buildModel(2, 3, 1, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
    makeCopy(0.0, 1.0);
    const double multipliers[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    for (int p = 1; p <= 6; ++p) {
        mfSetArrayValuesToConstant(&arrays_[static_cast<std::size_t>(p) - 1], 10.0 * p);
        arrays_[static_cast<std::size_t>(p) - 1].cnstnt = multipliers[p - 1];
    }
    arrays_[1].values[1][0] = -1.0;  // period 2 is not uniform
    flags_ = {0, 0, 1, 1, 1, 0};
    mfCopyForwardArrayValues(arrays_, flags_);
    EXPECT_TRUE(uniform(1, 10.0));
    for (int p = 2; p <= 5; ++p) {
        EXPECT_EQ(at(p, 1, 2), -1.0) << p;
        EXPECT_EQ(at(p, 2, 3), 20.0) << p;
        EXPECT_EQ(arrays_[static_cast<std::size_t>(p) - 1].cnstnt, multipliers[p - 1]) << p;
    }
    EXPECT_TRUE(uniform(6, 60.0));
}

TEST_F(SpArrays, InterpolationTakesEachPeriodStartFromTheSteps) {
    // Periods start at 0, 5, ..., 25; the steps at 0, 10, 20.
    buildModel(3, 5, 1, {5.0, 5.0, 5.0, 5.0, 5.0, 5.0});
    makeCopy(9.0, 7.0);
    DataSet* d = uniformDataSet("rch", {{0.0, 1.0f}, {10.0, 2.0f}, {20.0, 3.0f}}, 15);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(mfInterpolateDataSetToSPArrays(arrays_, d, flags_));
    const struct {
        int period;
        double value, multiplier;
        BYTE flag;
    } cases[] = {{1, 1.0, 1.0, 0}, {2, 1.5, 1.0, 0}, {3, 2.0, 1.0, 0},
                 {4, 2.5, 1.0, 0}, {5, 3.0, 1.0, 0}, {6, 9.0, 7.0, 1}};  // 25: after the last step
    for (const auto& c : cases) {
        EXPECT_TRUE(uniform(c.period, c.value)) << c.period << " holds " << at(c.period, 1, 1);
        EXPECT_EQ(arrays_[static_cast<std::size_t>(c.period) - 1].cnstnt, c.multiplier) << c.period;
        EXPECT_EQ(flags_[static_cast<std::size_t>(c.period) - 1], c.flag) << c.period;
    }
    EXPECT_TRUE(warnings(*log_).empty());
}

TEST_F(SpArrays, APeriodWithinATinyTimeOfAStepTakesItExactly) {
    buildModel(2, 2, 1, {10.000004, 5.0});
    makeCopy(9.0, 7.0);
    DataSet* d = uniformDataSet("rch", {{0.0, 1.0f}, {10.0, 2.0f}, {20.0, 1000.0f}}, 4);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(mfInterpolateDataSetToSPArrays(arrays_, d, flags_));
    EXPECT_TRUE(uniform(2, 2.0)) << at(2, 1, 1);
}

TEST_F(SpArrays, StepsOutsideTheSimulationChangeNothing) {
    const struct {
        std::initializer_list<std::pair<double, float>> steps;
        const char* warning;
    } cases[] = {
        {{{100.0, 1.0f}, {200.0, 2.0f}}, "The time steps are all greater than the stress periods."},
        {{{-20.0, 1.0f}, {-10.0, 2.0f}}, "The stress periods are all greater than the time steps."},
    };
    buildModel(2, 2, 1, {5.0, 5.0, 5.0});
    for (const auto& c : cases) {
        mfiFreeArrayCopy(&arrays_);
        makeCopy(9.0, 7.0);
        log_->entries().clear();
        DataSet* d = uniformDataSet("outside", c.steps, 4);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(mfInterpolateDataSetToSPArrays(arrays_, d, flags_));
        EXPECT_EQ(warnings(*log_), std::vector<std::string>{c.warning});
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(uniform(p, 9.0)) << p;
            EXPECT_EQ(arrays_[static_cast<std::size_t>(p) - 1].cnstnt, 7.0);
        }
        EXPECT_EQ(flags_, (std::vector<BYTE>{0, 1, 1}));
    }
}

TEST_F(SpArrays, AnUnreadableStepStopsWithTheEarlierPeriodsFilled) {
    buildModel(3, 5, 1, {5.0, 5.0, 5.0, 5.0, 5.0});
    makeCopy(9.0, 7.0);
    DataSet* d = uniformDataSet("rch", {{0.0, 1.0f}, {10.0, 2.0f}, {20.0, 3.0f}}, 15);
    ASSERT_NE(d, nullptr);
    d->timeSteps->next->next->fileOffset = std::int64_t{1} << 40;
    EXPECT_TRUE(mfInterpolateDataSetToSPArrays(arrays_, d, flags_));
    const std::vector<std::string> told = warnings(*log_);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "Unable to interpolate to stress period 15.00000");
    EXPECT_TRUE(uniform(1, 1.0));
    EXPECT_TRUE(uniform(2, 1.5));
    EXPECT_TRUE(uniform(3, 2.0));
    EXPECT_TRUE(uniform(4, 9.0));
    EXPECT_TRUE(uniform(5, 9.0));
    EXPECT_EQ(flags_, (std::vector<BYTE>{0, 0, 0, 1, 1}));
}

// A copy shares the matrix of a period with the flagged periods after it;
// whatever writes one period must leave the others as they were.
TEST_F(SpArrays, PeriodsSharingValuesStayApartWhenOneIsWritten) {
    buildModel(2, 2, 1, {1.0, 1.0, 1.0, 1.0});
    const BYTE storedFlags[] = {0, 1, 1, 0};
    int p = 0;
    for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
        mfSetArrayValuesToConstant(&sp->rech, 10.0 * (p + 1));
        sp->inrech = storedFlags[p];
    }
    DataSet* d = uniformDataSet("rch", {{1.0, 3.0f}, {50.0, 3.0f}}, 4);
    ASSERT_NE(d, nullptr);
    const struct {
        const char* what;
        std::function<void(std::vector<ArrayControl>&, std::vector<BYTE>&)> act;
        std::vector<double> values;
    } cases[] = {
        {"as made", [](auto&, auto&) {}, {10, 10, 10, 40}},
        {"a constant into period 2",
         [](auto& a, auto&) {
             ASSERT_TRUE(mfiOwnArrayEntry(a, 1));
             mfSetArrayValuesToConstant(&a[1], 7.0);
         },
         {10, 7, 10, 40}},
        {"period 3 unflagged, period 1 edited and carried forward",
         [](auto& a, auto& f) {
             f[2] = 0;
             ASSERT_TRUE(mfiOwnArrayEntry(a, 0));
             mfSetArrayValuesToConstant(&a[0], 5.0);
             mfCopyForwardArrayValues(a, f);
         },
         {5, 5, 10, 40}},
        {"period 2 unflagged, period 1 edited and carried forward",
         [](auto& a, auto& f) {
             f[1] = 0;
             ASSERT_TRUE(mfiOwnArrayEntry(a, 0));
             mfSetArrayValuesToConstant(&a[0], 5.0);
             mfCopyForwardArrayValues(a, f);
         },
         {5, 10, 10, 40}},
        {"interpolated from period 2 on", [&](auto& a, auto& f) { EXPECT_FALSE(mfInterpolateDataSetToSPArrays(a, d, f)); },
         {10, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(mfiMakeArrayCopy(4, &arrays_, &flags_, "test")) << c.what;
        EXPECT_EQ(flags_, (std::vector<BYTE>{0, 1, 1, 0})) << c.what;
        c.act(arrays_, flags_);
        std::vector<double> got;
        for (int q = 1; q <= 4; ++q) {
            EXPECT_TRUE(uniform(q, at(q, 1, 1))) << c.what << ": period " << q;
            got.push_back(at(q, 1, 1));
        }
        EXPECT_EQ(got, c.values) << c.what;
        // A shared matrix is freed once (the sanitizers see a second free).
        mfiFreeArrayCopy(&arrays_);
    }
    for (int q = 1; q <= 4; ++q) EXPECT_EQ(mfGetStressPeriod(q)->rech.values[0][0], 10.0 * q) << "the periods stay";
}

TEST(SpArrayPage, MultiplierSwitchesToExponentFormOutsideItsRange) {
    const struct {
        double m;
        int digits;
    } cases[] = {{0.005, -3}, {-0.005, -3}, {0.01, 3}, {0.0, 3}, {1e-31, 3}, {1.0, 3},
                 {1e6, 3},    {2e6, -3},    {-2e6, -3}};
    for (const auto& c : cases) EXPECT_EQ(mfiMultiplierDigits(c.m), c.digits) << c.m;
}

TEST_F(SpArrays, SheetDecimalsComeFromTheFirstActiveCellOfTheTopLayer) {
    buildModel(3, 2, 2, {1.0});
    makeCopy(5.0, 1.0);
    ArrayControl& a = arrays_[0];
    a.iprn = 3;  // one decimal
    // Columns (1..3, 1) inactive on top: the first active one is (1, 2).
    for (int i = 1; i <= 3; ++i) setIbound(i, 1, 1, 0);
    a.values[0][0] = 0.05;  // inactive: ignored
    EXPECT_EQ(mfiArrayPageDigits(a, 4), 1);
    a.values[1][0] = 0.05;
    EXPECT_EQ(mfiArrayPageDigits(a, 4), -1);
    a.values[1][0] = 2e6;
    EXPECT_EQ(mfiArrayPageDigits(a, 4), -1);
    a.iprn = 0;  // four decimals: exponent below 0.001
    a.values[1][0] = 0.002;
    EXPECT_EQ(mfiArrayPageDigits(a, 4), 4);
    a.values[1][0] = 0.0005;
    EXPECT_EQ(mfiArrayPageDigits(a, 4), -4);
    EXPECT_EQ(mfiArrayPageDigits(a, 5), 0) << "layer numbers";
    // No active cell on top: the print code's decimals.
    for (int i = 1; i <= 3; ++i) setIbound(i, 2, 1, 0);
    EXPECT_EQ(mfiArrayPageDigits(a, 4), 4);
}

TEST_F(SpArrays, AnIncompleteCopyIsFreedAndRefused) {
    buildModel(2, 2, 1, {1.0, 1.0, 1.0});
    mfFreeArrayValues(&mfStressPeriods->next->rech);
    EXPECT_FALSE(mfiMakeArrayCopy(4, &arrays_, &flags_, "test"));
    EXPECT_TRUE(arrays_.empty());
    EXPECT_TRUE(flags_.empty());
}

TEST_F(SpArrays, TheTwoDGridMustMatchTheThreeDGrid) {
    build(3, 5, 1, false);
    EXPECT_FALSE(mfi2DGridMatches3DGrid()) << "no 2D grid";
    grid2_.emplace(false, -2, 1, 0, layerLines(4), layerLines(3), std::vector<double>{});
    ASSERT_TRUE(grid2_->built());
    EXPECT_FALSE(mfiCheck2DGridMatches());
    ASSERT_EQ(log_->entries().size(), 1u);
    EXPECT_EQ(log_->entries()[0], std::make_pair(static_cast<int>(mkStop), std::string("The 2D grid must have as many rows and columns as the 3D grid.")));
    grid2_.reset();
    grid2_.emplace(false, -2, 1, 0, layerLines(5), layerLines(3), std::vector<double>{});
    ASSERT_TRUE(grid2_->built());
    EXPECT_TRUE(mfiCheck2DGridMatches());
}
}  // namespace sp_array_page_test
