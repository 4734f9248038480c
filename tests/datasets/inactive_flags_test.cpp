// Activity flags from key values: the rows of key values, the rewrite of a
// scatter set's or 3D grid's active data set, and the grid cells' flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../grid/grid_fixture.h"
#include "data/datasets/dataset.h"
#include "data/datasets/inactive_values.h"
#include "data/datasets/values.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_values.h"
#include "data/files/temp_directory.h"
#include "data/interp/scatter/scatter.h"
#include "scratch.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// Key values mark points or cells as inactive, and these tests follow them from typed rows to the
// rewritten data set file and on to what a grid shows. Rows are parsed into a list of numbers,
// fnInactiveValues holds the keys in force, and fniApplyInactiveFlags rewrites the active data set
// with flags for its active step, or without them when the mode is 0. A separate call flags grid
// cells without touching the file. Module code, mode, key values and object lists are globals, so
// they have to be set before each call and put back afterwards.
TEST(InactiveValueRows, BlanksAndLettersAreRefusedAndTrailingTextIsNot) {
    const struct {
        std::vector<std::string> rows;
        bool ok;
        std::vector<double> values;
        int bad;
    } cases[] = {
        {{"-999 ", "0"}, true, {-999, 0}, -1},
        {{"", "5abc", ""}, true, {5}, -1},
        {{"1", " 5"}, false, {}, 1},
        {{"abc"}, false, {}, 0},
        {{"", ""}, true, {}, -1},
    };
    for (const auto& c : cases) {
        // The list starts with a 42 in it, so the case of empty rows passes only if parsing clears
        // what was there.
        std::vector<double> values{42};
        int bad = -1;
        EXPECT_EQ(fniParseInactiveValueRows(c.rows, &values, &bad), c.ok);
        if (c.ok) EXPECT_EQ(values, c.values);
        else EXPECT_EQ(bad, c.bad);
    }
}

// One scatter set that stands in both scatter lists, with temporary files sent to a scratch
// folder. A test sets ModuleCode itself before it applies flags.
class InactiveFlags : public ::testing::Test {
protected:
    void SetUp() override {
        candidates_ = {scratch_.path().string()};
        // The list is passed by address. As a member it stays valid until TearDown passes null in
        // its place.
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
        fnRefreshHooks = FnRefreshHooks{};
        fnInactiveFlagsMode = 1;
        set_ = ScatterSet{};
        // The set is the active one of both scatter modules.
        sc2DScatterSets = ScatterSetList{&set_, &set_, 1};
        sc3DScatterSets = ScatterSetList{&set_, &set_, 1};
    }
    void TearDown() override {
        // The data sets go first, while the scatter lists and the temporary folder they were made
        // under are still set up.
        fnDeleteAllFunctions(&set_.vertices.scalarDataSets);
        fnObjectHooks = FnObjectHooks{};
        fnRefreshHooks = FnRefreshHooks{};
        modflowPresent = 0;
        sc2DScatterSets = ScatterSetList{};
        sc3DScatterSets = ScatterSetList{};
        fnClearInactiveValues();
        ModuleCode = 0;
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
    }
    // Links n points into the set with ids running from 1 up. Each goes to the head of the list,
    // so they are made from the highest id down, and points_ holds them the other way round: with
    // four points, points_[3] is id 1.
    void points(int n) {
        for (int id = n; id >= 1; --id) {
            points_.push_back(std::make_unique<TinVertex>());
            TinVertex* p = points_.back().get();
            *p = TinVertex{};
            p->id = id;
            p->next = set_.vertices.first;
            set_.vertices.first = p;
        }
        set_.vertices.count = n;
    }
    zuvtest::ScratchDir scratch_;
    std::vector<std::string> candidates_;
    ScatterSet set_{};
    std::vector<std::unique_ptr<TinVertex>> points_;
};

TEST_F(InactiveFlags, KeyValuesFlagTheActiveStepOfAScatterSetOnly) {
    ModuleCode = 11;
    points(4);
    DataSetList& list = set_.vertices.scalarDataSets;
    // Near 999 neighbouring floats lie about 0.00006 apart, so the second value is the very next
    // one after -999 and still matches the key. The third is 0.001 away and does not.
    const std::vector<float> values{-999.0f, -999.00005f, -999.001f, 0.0f};
    list.active = makeDataSet(&list, "conc (active)",
                              {{0.0, {1, 2, 3, 4}, {1, 1, 0, 1}}, {1.0, values, {}}, {2.0, {5, 6, 7, 8}, {}}}, 1,
                              dok3DScatter);
    const std::string path = list.active->fileName;
    fnInactiveValues = {-999.0, 0.0};
    fniApplyInactiveFlags(4, 4, false);
    // The active data set is read from the list again, since applying the flags may have put a new
    // object in place of the old one.
    DataSet* d = list.active;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(d->name, "conc");
    EXPECT_EQ(d->fileName, path);  // the scratch file is replaced in place
    ASSERT_EQ(stepTimes(d), (std::vector<double>{0.0, 1.0, 2.0}));
    std::vector<std::uint8_t> flags;
    const DataSetTimeStep* first = d->timeSteps;
    stepValues(d, first, 4, 4, &flags);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1, 0, 1}));  // kept as it was
    stepValues(d, first->next, 4, 4, &flags);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0, 1, 0}));
    EXPECT_EQ(d->activeTimeStep, first->next);
    // Only the third value is still active, so it is both the minimum and the maximum of the step.
    EXPECT_FLOAT_EQ(static_cast<float>(d->activeTimeStep->min), -999.001f);
    EXPECT_FLOAT_EQ(static_cast<float>(d->activeTimeStep->max), -999.001f);
    stepValues(d, first->next->next, 4, 4, &flags);
    // This step had no flags before and gets none, though the file was rewritten around it.
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(points_[3]->active, 0);  // the point of id 1
    EXPECT_EQ(points_[1]->active, 1);  // id 3

    // No key values: every point active again, the flags say so.
    fnClearInactiveValues();
    fniApplyInactiveFlags(4, 4, false);
    stepValues(list.active, list.active->activeTimeStep, 4, 4, &flags);
    // In this mode the step keeps a full set of ones. Flags that are gone altogether would read as
    // an empty list.
    EXPECT_EQ(flags, std::vector<std::uint8_t>(4, 1));
}

TEST_F(InactiveFlags, AUsersFileReadInPlaceIsNeverRewritten) {
    ModuleCode = 8;
    points(2);
    DataSetList& list = set_.vertices.scalarDataSets;
    DataSet* source = makeDataSet(&list, "user", {{0.0, {1, 2}, {}}}, 0, dok2DScatter);
    const std::string user = (scratch_.path() / "user.dat").string();
    std::filesystem::copy_file(source->fileName, user);
    std::filesystem::remove(source->fileName);
    // The data set now reads from the copy, and a zero deleteFile marks that file as not its own
    // to delete.
    source->fileName = user;
    source->deleteFile = 0;
    list.active = source;
    const auto before = std::filesystem::file_size(user);
    fnInactiveValues = {2.0};
    fniApplyInactiveFlags(2, 2, true);
    ASSERT_NE(list.active, nullptr);
    // The result goes to a new file instead, and that one does belong to the data set.
    EXPECT_NE(list.active->fileName, user);
    EXPECT_EQ(list.active->deleteFile, 1);
    EXPECT_EQ(std::filesystem::file_size(user), before);
    // The name is kept aside because the data set holding it is about to be deleted.
    const std::string scratchFile = list.active->fileName;
    fnDeleteAllFunctions(&list);
    EXPECT_FALSE(std::filesystem::exists(scratchFile));
    EXPECT_TRUE(std::filesystem::exists(user));
}

TEST_F(InactiveFlags, DeletingFlagsOnAGridLeavesTheModelsInactiveCells) {
    ModuleCode = 10;
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    // MODFLOW's IBOUND leaves the second cell inactive.
    for (int i = 1; i <= 2; ++i) {
        GridCell* cell = grid.cell(i, 1, 1);
        // The memory is zeroed, so of the model's values only ibound is given a meaning here.
        cell->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
        cell->modelData->modflowValues = static_cast<ModflowCellValues*>(std::calloc(1, sizeof(ModflowCellValues)));
        cell->modelData->modflowValues->ibound = i == 2 ? 0 : 1;
    }
    modflowPresent = 1;
    DataSetList& list = gd3DGrid.scalarDataSets;
    // In the active step the data set's own flags hide the first cell and show the second, just
    // the opposite of what the model says.
    list.active = makeDataSet(&list, "head", {{0.0, {1, 2}, {0, 0}}, {1.0, {3, 4}, {0, 1}}}, 1, dok3DGrid);
    fnInactiveFlagsMode = 0;
    fniApplyInactiveFlags(2, 2, false);
    DataSet* d = list.active;
    std::vector<std::uint8_t> flags;
    stepValues(d, d->timeSteps, 2, 2, &flags);
    // The step that is not active keeps its flags, as with key values.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0}));
    stepValues(d, d->activeTimeStep, 2, 2, &flags);
    EXPECT_TRUE(flags.empty());
    // The grid shows the model's inactive cell; the cells' own flags stay.
    EXPECT_TRUE(gdCellShowsScalars(gd3DGrid, grid.cell(1, 1, 1)));
    EXPECT_FALSE(gdCellShowsScalars(gd3DGrid, grid.cell(2, 1, 1)));
    // What a cell shows and its own active field are separate: the model hides this cell while the
    // field stays 1.
    EXPECT_EQ(grid.cell(2, 1, 1)->active, 1);

    // Flagging the cells from the key values changes no file.
    fnInactiveValues = {3.0};
    const auto size = std::filesystem::file_size(d->fileName);
    fnFlagInactiveGridCells();
    EXPECT_FALSE(gdCellShowsScalars(gd3DGrid, grid.cell(1, 1, 1)));
    EXPECT_TRUE(gdCellShowsScalars(gd3DGrid, grid.cell(2, 1, 1)));
    EXPECT_EQ(grid.cell(1, 1, 1)->active, 1);
    // The range in memory shrinks to the one value left, 4, while the file keeps its size.
    EXPECT_EQ(d->activeTimeStep->min, 4.0);
    EXPECT_EQ(d->activeTimeStep->max, 4.0);
    EXPECT_EQ(std::filesystem::file_size(d->fileName), size);
    // TearDown empties only the scatter set's list, so the grid's list is emptied here, while the
    // grid still exists.
    fnDeleteAllFunctions(&list);
}

}  // namespace
