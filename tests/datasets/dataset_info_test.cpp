// The statistics the Data Set Info dialog shows, and its number format rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../grid/grid_fixture.h"
#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "data/files/temp_directory.h"
#include "scratch.h"
#include "support/scratch.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// Both limits are exclusive: 1e6 and 1e-4 stay plain, while 1.5e6 and 9.9e-5 switch to exponent
// form. The sign plays no part, and 1e-31 is small enough to be treated like 0.0, which stays
// plain too.
TEST(DataSetInfoFormat, ExponentFormAboveAMillionAndBelowTheLastDigit) {
    const struct {
        double value;
        bool exponent;
    } cases[] = {{0.0, false}, {1e-4, false}, {9.9e-5, true}, {-9.9e-5, true}, {1e-31, false},
                 {1e6, false}, {1.5e6, true}, {-2e7, true},   {12345.0, false}};
    for (const auto& c : cases) EXPECT_EQ(fniShowInExponentForm(c.value, 5), c.exponent) << c.value;
}

class DataSetInfo : public ::testing::Test {
protected:
    void SetUp() override {
        candidates_ = {scratch_.path().string()};
        // The candidates must be in place before the remembered folder is forgotten, so that the
        // next lookup picks the scratch folder.
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    void TearDown() override {
        ModuleCode = 0;
        // The global setting points at a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
    }
    zuvtest::ScratchDir scratch_;
    std::vector<std::string> candidates_;
};

TEST_F(DataSetInfo, AFlaggedCellCentredGridCountsItsActiveCellsOnly) {
    ModuleCode = 10;
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1}, {0, 1}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    DataSetList& list = gd3DGrid.scalarDataSets;
    DataSet* d = makeDataSet(&list, "head",
                             {{0.0, {10, 14, 99}, {1, 1, 0}}, {1.0, {5, 7, -50}, {1, 0, 0}}, {2.0, {1, 2, 3}, {0, 0, 0}}},
                             0, dok3DGrid);
    FnDataSetStatistics s;
    ASSERT_TRUE(fniComputeDataSetStatistics(d, 1000, 3, 3, &s));
    EXPECT_EQ(s.minimum, 10.0);
    EXPECT_EQ(s.maximum, 14.0);
    EXPECT_EQ(s.dataSetMinimum, 5.0);  // the inactive 99 and -50 never count
    EXPECT_EQ(s.dataSetMaximum, 14.0);
    EXPECT_EQ(s.activeCount, 2);
    EXPECT_DOUBLE_EQ(s.mean, 12.0);
    // The divisor is n - 1: the mean of 10 and 14 is 12, the squared differences are 4 + 4 = 8,
    // and 8 / 1 leaves sqrt(8). Dividing by n would give 2.
    EXPECT_DOUBLE_EQ(s.deviation, std::sqrt(8.0));
    EXPECT_TRUE(s.flagsExist);

    // One active value: deviation 0; none: nothing to average.
    d->activeTimeStep = d->timeSteps->next;
    // With one active value n - 1 is zero, so the deviation is defined as 0 rather than divided
    // out.
    ASSERT_TRUE(fniComputeDataSetStatistics(d, 1000, 3, 3, &s));
    EXPECT_EQ(s.activeCount, 1);
    EXPECT_EQ(s.mean, 5.0);
    EXPECT_EQ(s.deviation, 0.0);
    EXPECT_EQ(s.currentTime, 1.0);
    d->activeTimeStep = d->timeSteps->next->next;
    ASSERT_TRUE(fniComputeDataSetStatistics(d, 1000, 3, 3, &s));
    EXPECT_EQ(s.activeCount, 0);

    // A step that cannot be read: no statistics.
    std::filesystem::resize_file(d->fileName, 40);
    // The file is cut to 40 bytes while the third step is active, so its values can no longer be
    // read.
    EXPECT_FALSE(fniComputeDataSetStatistics(d, 1000, 3, 3, &s));
    fnDeleteAllFunctions(&list);
}

}  // namespace
