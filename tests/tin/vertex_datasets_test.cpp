// The elevation data set of a vertex list, built, rebuilt, discarded and
// saved back, over a small data set module of the test's own that keeps
// each data set's values in a scratch file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "tin/tin.h"
#include "tin/tin_hooks.h"
#include "tin/tin_options.h"
#include "tin/triangulate.h"
#include "foundation/geom2d.h"
#include "toolkit/messages.h"
#include "toolkit/standard_dialogs.h"

namespace {

std::string scratch;
int fileNumber = 0;
bool failReads = false;

void newFileName(DataSet* d) {
    std::snprintf(d->fileName, sizeof d->fileName, "%s/set%d.bin", scratch.c_str(), ++fileNumber);
}

DataSet* makeSet(const char* name) {
    DataSet* d = new DataSet{};
    std::snprintf(d->name, sizeof d->name, "%s", name);
    d->max = -1e37;
    d->min = 1e37;
    newFileName(d);
    return d;
}

void freeSteps(DataSet* d) {
    while (DataSetTimeStep* s = d->timeSteps) {
        d->timeSteps = s->next;
        delete s;
    }
    d->numTimeSteps = 0;
    d->activeTimeStep = nullptr;
}

void connectFakeDataSets() {
    TinHooks& h = tnHooks;
    h.fnNewFunction = [](DataSetList* list) {
        DataSet* d = makeSet("new_dataset");
        DataSet** at = &list->first;
        while (*at) at = &(*at)->next;
        *at = d;
        ++list->count;
        return d;
    };
    h.fnNewElevationFunction = [](DataSetList* list) {
        DataSet* d = tnHooks.fnNewFunction(list);
        std::snprintf(d->name, sizeof d->name, "elevation");
        list->active = list->mapped = d;
    };
    h.fnDeleteFunction = [](DataSetList* list, DataSet** d) {
        for (DataSet** at = &list->first; *at; at = &(*at)->next)
            if (*at == *d) {
                *at = (*d)->next;
                --list->count;
                break;
            }
        if (list->active == *d) list->active = list->first;
        if (list->mapped == *d) list->mapped = list->first;
        if ((*d)->deleteFile) std::remove((*d)->fileName);
        freeSteps(*d);
        delete *d;
        *d = nullptr;
    };
    h.fnDeleteAllFunctions = [](DataSetList* list) {
        while (DataSet* d = list->first) tnHooks.fnDeleteFunction(list, &d);
        *list = DataSetList{};
    };
    h.fnResetFunction = [](DataSet* d) {
        if (!d->timeSteps) return;
        if (d->deleteFile) std::remove(d->fileName);
        newFileName(d);
        freeSteps(d);
    };
    h.fniNewFunctionTimeStep = [](DataSet* d) {
        DataSetTimeStep* s = new DataSetTimeStep{};
        s->next = d->timeSteps;
        d->timeSteps = s;
        ++d->numTimeSteps;
        return s;
    };
    h.fnSortFunctionTimeSteps = [](DataSet*) {};
    // The file: a 16-byte header, then each step's values.
    h.fnInitializeBinaryFile = [](int, int, const char* path) { return std::fopen(path, "wb"); };
    h.fnWriteScalarInfoToBinaryFile = [](int, int, int, const char*, std::FILE* f) {
        const char header[16] = "test data set";
        std::fwrite(header, 1, sizeof header, f);
    };
    h.fnWriteScalarTimeStepToBinaryFile = [](int count, int, const std::uint8_t*, const float* values, double,
                                             std::FILE* f) -> long {
        const long offset = std::ftell(f);
        return std::fwrite(values, sizeof(float), static_cast<std::size_t>(count), f) ==
                       static_cast<std::size_t>(count)
                   ? offset
                   : 0;
    };
    h.fnGetScalarDataFromBinaryFile = [](const char* path, long offset, int count, int,
                                         std::uint8_t** active) -> float* {
        *active = nullptr;
        if (failReads) return nullptr;
        std::FILE* f = std::fopen(path, "rb");
        if (!f) return nullptr;
        float* values = static_cast<float*>(std::malloc(sizeof(float) * static_cast<std::size_t>(count)));
        const bool ok = std::fseek(f, offset, SEEK_SET) == 0 &&
                        std::fread(values, sizeof(float), static_cast<std::size_t>(count), f) ==
                            static_cast<std::size_t>(count);
        std::fclose(f);
        if (!ok) {
            std::free(values);
            return nullptr;
        }
        return values;
    };
}

std::vector<float> readBack(const DataSet* d, int count) {
    std::uint8_t* active = nullptr;
    float* values = tnHooks.fnGetScalarDataFromBinaryFile(d->fileName, d->activeTimeStep->fileOffset, count, count,
                                                          &active);
    if (!values) return {};
    std::vector<float> out(values, values + count);
    std::free(values);
    return out;
}

class ElevationDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zuv-tin-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        scratch = dir;
        failReads = false;
        ModuleCode = 3;
        gmTolerance = 1e-9;
        connectFakeDataSets();
        gnSetMessagePresenter([](int, const char*) {});
        tin = tnNewTin();
        tnSetActiveTin(tin);
    }
    void TearDown() override {
        tnDeleteAllTins();
        tnHooks = TinHooks{};
        gnSetMessagePresenter(nullptr);
        // The scratch folder and what the data sets left in it.
        for (int i = 1; i <= fileNumber; ++i) std::remove((scratch + "/set" + std::to_string(i) + ".bin").c_str());
        rmdir(scratch.c_str());
    }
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
    EXPECT_STREQ(sets.first->name, "elevation");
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
            EXPECT_STREQ(sets.first->name, "elevation");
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

TEST_F(ElevationDataSet, EditedElevationsAreSavedOrLeftInPlace) {
    addPoints(20);
    vrBuildVertexElevationFunction(&tin->vertices);
    DataSetList& sets = tin->vertices.scalarDataSets;
    DataSet* before = sets.mapped;
    const std::vector<float> original = chainZ();
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z += 100.0;

    failReads = true;
    EXPECT_FALSE(vrSaveEditedElevations(&tin->vertices));
    EXPECT_EQ(sets.mapped, before) << "the mapped data set is back in place";
    EXPECT_EQ(sets.first, before);
    EXPECT_EQ(sets.count, 1);
    failReads = false;
    EXPECT_EQ(readBack(before, 20), original);

    EXPECT_TRUE(vrSaveEditedElevations(&tin->vertices));
    ASSERT_EQ(sets.count, 1);
    EXPECT_NE(sets.mapped, nullptr);
    EXPECT_EQ(sets.first, sets.mapped);
    EXPECT_EQ(sets.active, sets.mapped);
    EXPECT_STREQ(sets.mapped->name, "elevation");
    EXPECT_EQ(readBack(sets.mapped, 20), chainZ());
    EXPECT_GE(sets.mapped->max, 110.0 + 19 * 0.25 - 1e-3);

    // The values loaded for display are the data set's.
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->value = 0.0f;
    vrLoadActiveDataSetValues(&tin->vertices);
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) EXPECT_FLOAT_EQ(v->value, float(v->z));
}

}  // namespace
