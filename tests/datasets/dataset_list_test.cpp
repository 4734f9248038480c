#include <gtest/gtest.h>

#include <filesystem>

#include "../foundation/recorder.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "scratch.h"
#include "data/tin/tin.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

using DataSetLists = ScratchTest;

TEST_F(DataSetLists, ANewDataSetOwnsAScratchFileAndLeavesActiveAlone) {
    DataSetList list;
    fnInitFunctionList(&list);
    DataSet* a = fnNewFunction(&list);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.active, nullptr);
    EXPECT_EQ(a->name, "new_dataset");
    EXPECT_EQ(a->deleteFile, 1);
    EXPECT_EQ(a->max, -1e37);
    EXPECT_EQ(a->min, 1e37);
    EXPECT_TRUE(std::filesystem::exists(a->fileName));  // the placeholder
    EXPECT_EQ(a->fileName.rfind(dir_, 0), 0u);

    DataSetList elevation;
    fnInitFunctionList(&elevation);
    fnNewElevationFunction(&elevation);
    ASSERT_NE(elevation.first, nullptr);
    EXPECT_EQ(elevation.first->name, "elevation");
    EXPECT_EQ(elevation.active, elevation.first);
    EXPECT_EQ(elevation.mapped, elevation.first);

    fnDeleteAllFunctions(&list);
    fnDeleteAllFunctions(&elevation);
    EXPECT_EQ(fileCount(), 0u);  // no scratch file outlives its data set
}

TEST_F(DataSetLists, StepsSortByTimeKeepingEqualTimesInOrder) {
    const struct {
        std::vector<double> times;
        std::vector<double> sorted;
        std::vector<int> order;  // which step (by creation) ends where
    } cases[] = {
        {{5, 1, 3, 1}, {1, 1, 3, 5}, {1, 3, 2, 0}},
        {{}, {}, {}},
        {{2, 2, 2}, {2, 2, 2}, {0, 1, 2}},
        {{3, 2, 1}, {1, 2, 3}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        DataSet d{};
        // Steps are pushed at the head, so push in reverse to list them in
        // the case's order; fileOffset tags each step's creation order.
        for (std::size_t i = c.times.size(); i-- > 0;) {
            DataSetTimeStep* s = fniNewFunctionTimeStep(&d);
            s->time = c.times[i];
            s->fileOffset = static_cast<std::int64_t>(i);
        }
        fnSortFunctionTimeSteps(&d);
        std::vector<int> order;
        EXPECT_EQ(stepTimes(&d), c.sorted);
        for (const DataSetTimeStep* s = d.timeSteps; s; s = s->next) order.push_back(static_cast<int>(s->fileOffset));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(d.numTimeSteps, static_cast<int>(c.times.size()));
        fnFreeFunctionTimeSteps(&d);
        EXPECT_EQ(d.timeSteps, nullptr);
        EXPECT_EQ(d.numTimeSteps, 0);
    }
}

TEST_F(DataSetLists, DeletingMovesActiveMappedAndPartnerAndRemovesOwnFilesOnly) {
    const struct {
        const char* what;
        int deleted;  // 0, 1, 2 of a, b, c
        int active, mapped;
        int expectActive, expectMapped;  // -1 none
    } cases[] = {
        {"the active of three", 1, 1, 2, 0, 2},
        {"the first, active", 0, 0, 0, 1, 1},
        {"the mapped last", 2, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        DataSetList list;
        fnInitFunctionList(&list);
        DataSet* d[3] = {fnNewFunction(&list), fnNewFunction(&list), fnNewFunction(&list)};
        list.active = d[c.active];
        list.mapped = d[c.mapped];
        d[(c.deleted + 1) % 3]->pairedDataSet = d[c.deleted];
        const std::string file = d[c.deleted]->fileName;
        DataSet* victim = d[c.deleted];
        fnDeleteFunction(&list, &victim);
        EXPECT_EQ(victim, nullptr) << c.what;
        EXPECT_EQ(list.count, 2) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        EXPECT_EQ(list.active, d[c.expectActive]) << c.what;
        EXPECT_EQ(list.mapped, d[c.expectMapped]) << c.what;
        EXPECT_EQ(d[(c.deleted + 1) % 3]->pairedDataSet, nullptr) << c.what;
        fnDeleteAllFunctions(&list);
    }

    // The only data set: everything clears. A user's file stays.
    DataSetList list;
    fnInitFunctionList(&list);
    DataSet* only = fnNewFunction(&list);
    const std::string own = only->fileName;
    only->fileName = path("users.dat");
    std::FILE* f = std::fopen(only->fileName.c_str(), "w");
    std::fclose(f);
    only->deleteFile = 0;
    list.active = list.mapped = only;
    fnDeleteFunction(&list, &only);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.active, nullptr);
    EXPECT_EQ(list.mapped, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(std::filesystem::exists(path("users.dat")));
    std::remove(own.c_str());

    // A data set not in the list: a Warning and nothing changes.
    DataSet stray{};
    DataSet* strayPointer = &stray;
    MessageRecorder recorder;
    fnDeleteFunction(&list, &strayPointer);
    EXPECT_TRUE(recorder.said(mkWarning, "Error: attempt to delete a function that doesn't exist"));
    EXPECT_EQ(strayPointer, &stray);
}

TEST_F(DataSetLists, ResettingStorageGivesAFreshFileAndDropsTheSteps) {
    DataSetList list;
    fnInitFunctionList(&list);
    DataSet* d = makeDataSet(&list, "z", {{0.0, {1, 2}, {}}, {1.0, {3, 4}, {}}});
    ASSERT_NE(d, nullptr);
    const std::string old = d->fileName;
    ASSERT_TRUE(fnResetFunctionStorage(d));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_NE(d->fileName, old);
    EXPECT_TRUE(std::filesystem::exists(d->fileName));
    EXPECT_EQ(d->timeSteps, nullptr);
    EXPECT_EQ(d->activeTimeStep, nullptr);
    EXPECT_EQ(d->deleteFile, 1);
    // Without steps nothing changes.
    const std::string fresh = d->fileName;
    ASSERT_TRUE(fnResetFunctionStorage(d));
    EXPECT_EQ(d->fileName, fresh);
    fnDeleteAllFunctions(&list);
}

// The counts of one step follow the current module's object.
TEST_F(DataSetLists, ValueAndCellCountsPerModule) {
    // The lists, grids, hooks and module this test points elsewhere go back
    // at its end: a later New would free the static set below.
    const ScatterSetList saved2D = sc2DScatterSets, saved3D = sc3DScatterSets;
    const FnObjectHooks savedHooks = fnObjectHooks;
    const GridHeader savedGrid2D = gd2DGrid, savedGrid3D = gd3DGrid;
    const int savedModule = ModuleCode;
    // A TIN of 7 vertices.
    Tin tin{};
    tin.vertices.count = 7;
    tnActiveTin = &tin;
    // A 2D mesh with node ids up to 9 and element ids up to 12 (fewer elements).
    static NodeList nodes{};
    static ElementList elements{};
    nodes.maxId = 9;
    nodes.count = 4;
    elements.maxId = 12;
    elements.count = 3;
    fnObjectHooks.meshNodeList = [](int) { return &nodes; };
    fnObjectHooks.meshElementList = [](int) { return &elements; };
    // A scatter set of 11 points.
    static ScatterSet set{};
    set.vertices.count = 11;
    sc2DScatterSets.first = sc2DScatterSets.active = &set;
    sc3DScatterSets.first = sc3DScatterSets.active = &set;
    // A 2D grid of 3 x 4 cells in x and y, a 3D grid of 2 x 3 x 4.
    gd2DGrid.codeI = 1;
    gd2DGrid.codeJ = 2;
    gd2DGrid.countX = 3;
    gd2DGrid.countY = 4;
    gd3DGrid.codeI = 1;
    gd3DGrid.codeJ = 2;
    gd3DGrid.codeK = 3;
    gd3DGrid.countX = 2;
    gd3DGrid.countY = 3;
    gd3DGrid.countZ = 4;

    const struct {
        int module, gridType, values, cells;
    } cases[] = {
        {3, 0, 7, 7},    {6, 0, 9, 12},   {9, 0, 9, 12}, {8, 0, 11, 11}, {11, 0, 11, 11},
        {7, 1, 12, 12},  {7, 0, 20, 12},  {10, 1, 24, 24}, {10, 0, 60, 24},
        {5, 0, -1, -1},  {12, 0, -1, -1},  // solids and maps leave the outputs alone
    };
    for (const auto& c : cases) {
        ModuleCode = c.module;
        gd2DGrid.type = gd3DGrid.type = c.gridType;
        int values = -1, cells = -1;
        fnGetValueCounts(&values, &cells);
        EXPECT_EQ(values, c.values) << "module " << c.module << " type " << c.gridType;
        EXPECT_EQ(cells, c.cells) << "module " << c.module << " type " << c.gridType;
    }
    tnActiveTin = nullptr;
    fnObjectHooks = savedHooks;
    sc2DScatterSets = saved2D;
    sc3DScatterSets = saved3D;
    gd2DGrid = savedGrid2D;
    gd3DGrid = savedGrid3D;
    ModuleCode = savedModule;
}

}  // namespace
