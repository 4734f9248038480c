// The elevation data set of a vertex list, built, rebuilt, discarded and
// saved back, its values read back from its binary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/tin/tin.h"
#include "data/datasets/dataset.h"
#include "support/dataset_scratch.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "foundation/geom2d.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

std::vector<float> readBack(const DataSet* d, int count) {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, count, count, values,
                                       flags))
        return {};
    return values;
}

class ElevationDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleCode = 3;
        gmTolerance = 1e-9;
        gnSetMessagePresenter([](int, const char*) {});
        tin = tnNewTin();
        tnSetActiveTin(tin);
    }
    void TearDown() override {
        tnDeleteAllTins();
        gnSetMessagePresenter(nullptr);
        // Deleting the TINs deleted their data sets' files.
        EXPECT_EQ(scratch_.fileCount(), 0u);
    }
    zuvtest::DataSetScratch scratch_;
    void addPoints(int n) {
        for (int i = 0; i < n; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = (i * 37) % 101;
            v->y = (i * 53) % 97 + 0.5 * (i % 3);
            v->z = 10.0 + i * 0.25;
        }
    }
    std::vector<float> chainZ() const {
        std::vector<float> z;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) z.push_back(static_cast<float>(v->z));
        return z;
    }
    Tin* tin = nullptr;
};

TEST_F(ElevationDataSet, TriangulatingThenBuildingGivesOneElevationDataSetOfTheZValues) {
    // A new TIN starts with an empty "elevation" data set, active and mapped.
    DataSetList& sets = tin->vertices.scalarDataSets;
    ASSERT_EQ(sets.count, 1);
    EXPECT_EQ(sets.first->name, "elevation");
    EXPECT_EQ(sets.active, sets.first);
    EXPECT_EQ(sets.mapped, sets.first);
    EXPECT_EQ(sets.first->timeSteps, nullptr);

    // Adding vertices outside the scatter modules discards it.
    addPoints(60);
    EXPECT_EQ(sets.count, 0);

    for (int method : {0, 1, 2}) {
        tinOptions.triangulationMethod = method;
        tinOptions.displayTriangulationProgress = 0;
        vrClearTriangleLinks(&tin->vertices);
        trFreeTriangleList(&tin->triangles);
        ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
        for (int pass = 0; pass < 2; ++pass) {
            vrBuildVertexElevationFunction(&tin->vertices);
            ASSERT_EQ(sets.count, 1) << "built " << pass + 1 << " times, still one";
            EXPECT_EQ(sets.first->name, "elevation");
            EXPECT_EQ(sets.mapped, sets.first);
            EXPECT_EQ(sets.active, sets.first);
            EXPECT_EQ(tin->vertices.dataSetsCurrent, 1);
            EXPECT_EQ(readBack(sets.first, tin->vertices.count), chainZ());
            EXPECT_FLOAT_EQ(static_cast<float>(sets.first->min), 10.0f);
            EXPECT_FLOAT_EQ(static_cast<float>(sets.first->max), 10.0f + 59 * 0.25f);
        }
    }

    // In the scatter modules a new vertex keeps the data sets.
    ModuleCode = 8;
    TinVertex* v = nullptr;
    vrNewVertex(&tin->vertices, &v);
    EXPECT_EQ(sets.count, 1);
    EXPECT_EQ(tin->vertices.dataSetsCurrent, 0);
    // Deleting a vertex while they are not current keeps them; while they
    // are, discards them.
    vrDeleteVertex(&tin->vertices, &v);
    EXPECT_EQ(sets.count, 1);
    ModuleCode = 3;
    vrClearTriangleLinks(&tin->vertices);
    trFreeTriangleList(&tin->triangles);
    vrBuildVertexElevationFunction(&tin->vertices);
    TinVertex* first = tin->vertices.first;
    vrDeleteVertex(&tin->vertices, &first);
    EXPECT_EQ(sets.count, 0);
    EXPECT_EQ(tin->vertices.elevationStale, 1);
}

TEST_F(ElevationDataSet, RetriangulatingWithLiveDrawingKeepsTheDataSets) {
    // The enclosing methods drawn as they go make three helper vertices;
    // they are not vertices of the TIN and must not cost it its data sets.
    ASSERT_TRUE(vwAllocViewMatrices());
    vwSetIdentity(vwView.viewMatrix);
    addPoints(60);
    DataSetList& sets = tin->vertices.scalarDataSets;
    for (int method : {1, 2})
        for (std::uint8_t drawn : {0, 1}) {
            SCOPED_TRACE("method " + std::to_string(method) + (drawn ? ", drawn" : ""));
            vrClearTriangleLinks(&tin->vertices);
            trFreeTriangleList(&tin->triangles);
            vrBuildVertexElevationFunction(&tin->vertices);
            ASSERT_EQ(sets.count, 1);
            tinOptions.triangulationMethod = method;
            tinOptions.displayTriangulationProgress = drawn;
            ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
            EXPECT_EQ(sets.count, 1);
            EXPECT_EQ(tin->vertices.count, 60);
            EXPECT_EQ(tin->vertices.dataSetsCurrent, 1);
            EXPECT_EQ(readBack(sets.first, tin->vertices.count), chainZ());
        }
    tinOptions.displayTriangulationProgress = 0;
    vwFreeViewMatrices();
}

TEST_F(ElevationDataSet, EditedElevationsAreSavedOrLeftInPlace) {
    addPoints(20);
    vrBuildVertexElevationFunction(&tin->vertices);
    DataSetList& sets = tin->vertices.scalarDataSets;
    DataSet* before = sets.mapped;
    const std::vector<float> original = chainZ();
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z += 100.0;

    // Its file gone for a moment: the save fails and leaves it in place.
    const std::string moved = before->fileName + ".aside";
    ASSERT_EQ(std::rename(before->fileName.c_str(), moved.c_str()), 0);
    EXPECT_FALSE(vrSaveEditedElevations(&tin->vertices));
    ASSERT_EQ(std::rename(moved.c_str(), before->fileName.c_str()), 0);
    EXPECT_EQ(sets.mapped, before) << "the mapped data set is back in place";
    EXPECT_EQ(sets.first, before);
    EXPECT_EQ(sets.active, before);
    EXPECT_EQ(sets.count, 1);
    EXPECT_EQ(readBack(before, 20), original);

    EXPECT_TRUE(vrSaveEditedElevations(&tin->vertices));
    ASSERT_EQ(sets.count, 1);
    EXPECT_NE(sets.mapped, nullptr);
    EXPECT_EQ(sets.first, sets.mapped);
    EXPECT_EQ(sets.active, sets.mapped);
    EXPECT_EQ(sets.mapped->name, "elevation");
    EXPECT_EQ(readBack(sets.mapped, 20), chainZ());
    EXPECT_GE(sets.mapped->max, 110.0 + 19 * 0.25 - 1e-3);

    // The values loaded for display are the data set's.
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->value = 0.0f;
    vrLoadActiveDataSetValues(&tin->vertices);
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_FLOAT_EQ(v->value, float(v->z));
}

}  // namespace

namespace {

// Mapping a data set moves the vertices of the TIN that holds it, even
// when another TIN is active; unreadable values leave z alone.
TEST_F(ElevationDataSet, MappedValuesBecomeTheVertexHeights) {
    addPoints(6);
    vrBuildVertexElevationFunction(&tin->vertices);
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z = 2.0 * v->id;
    ASSERT_TRUE(vrSaveEditedElevations(&tin->vertices));
    DataSet* doubled = tin->vertices.scalarDataSets.mapped;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z = -1.0;

    Tin* other = tnNewTin();
    tnSetActiveTin(other);
    vrSetTinElevationsFromDataSet(tin, doubled);
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_EQ(v->z, 2.0 * v->id);
    EXPECT_EQ(other->vertices.count, 0);

    // Through the active TIN's routine: the active one is changed only.
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z = -1.0;
    vrSetElevationsFromDataSet(doubled);
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_EQ(v->z, -1.0);
    tnSetActiveTin(tin);
    vrSetElevationsFromDataSet(doubled);
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_EQ(v->z, 2.0 * v->id);

    // A file that cannot be read changes nothing.
    const std::string moved = doubled->fileName + ".aside";
    ASSERT_EQ(std::rename(doubled->fileName.c_str(), moved.c_str()), 0);
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z = 7.0;
    vrSetTinElevationsFromDataSet(tin, doubled);
    ASSERT_EQ(std::rename(moved.c_str(), doubled->fileName.c_str()), 0);
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_EQ(v->z, 7.0);
    vrSetTinElevationsFromDataSet(nullptr, doubled);
    vrSetTinElevationsFromDataSet(tin, nullptr);
}

TEST_F(ElevationDataSet, StaleElevationsAreRebuiltForEveryTin) {
    addPoints(8);
    Tin* other = tnNewTin();
    TinVertex* v = nullptr;
    vrNewVertex(&other->vertices, &v);
    v->z = 4.5;
    Tin* fresh = tnNewTin();  // no vertices added: not stale
    ASSERT_EQ(tin->vertices.elevationStale, 1);
    tnRefreshStaleElevations();
    for (Tin* t : {tin, other}) {
        EXPECT_EQ(t->vertices.elevationStale, 0);
        ASSERT_EQ(t->vertices.scalarDataSets.count, 1);
        EXPECT_EQ(t->vertices.scalarDataSets.mapped, t->vertices.scalarDataSets.first);
        EXPECT_EQ(readBack(t->vertices.scalarDataSets.mapped, t->vertices.count), [&] {
            std::vector<float> z;
            for (const TinVertex* w = t->vertices.first; w; w = w->next) z.push_back(float(w->z));
            return z;
        }());
    }
    EXPECT_EQ(fresh->vertices.scalarDataSets.first->timeSteps, nullptr);
}

}  // namespace
