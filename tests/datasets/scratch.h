// A scratch directory of the test's own that the data sets' scratch files go
// to, and helpers that build data sets with real files in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "support/dataset_scratch.h"

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no scratch folder could be made"; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::size_t fileCount() const { return scratch_.fileCount(); }

    zuvtest::DataSetScratch scratch_;
    std::string dir_ = scratch_.path().string();
};

struct StepSpec {
    double time;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;  // empty: no flags
};

// A data set appended to the list whose file holds the steps as given
// (written in list order, then sorted); activeIndex names the active step
// by its place in `steps`.
inline DataSet* makeDataSet(DataSetList* list, const char* name, const std::vector<StepSpec>& steps,
                            int activeIndex = 0, int objectKind = dok2DScatter, bool vector = false) {
    DataSet* d = fnNewFunction(list);
    if (!d) return nullptr;
    d->name = name;
    std::FILE* f = fnInitializeBinaryFile(3000, objectKind, d->fileName.c_str());
    if (!f) return nullptr;
    const int n = steps.empty() ? 0 : static_cast<int>(steps[0].values.size()) / (vector ? 3 : 1);
    const int cells = steps.empty() || steps[0].flags.empty() ? n : static_cast<int>(steps[0].flags.size());
    if (vector)
        fnWriteVectorInfoToBinaryFile(n, cells, 0, 2, name, f);
    else
        fnWriteScalarInfoToBinaryFile(n, cells, 0, name, f);
    std::vector<DataSetTimeStep*> made;
    for (const StepSpec& s : steps) {
        DataSetTimeStep* t = fniNewFunctionTimeStep(d);
        t->time = s.time;
        for (float v : s.values) {
            if (v < t->min) t->min = v;
            if (v > t->max) t->max = v;
        }
        if (t->min < d->min) d->min = t->min;
        if (t->max > d->max) d->max = t->max;
        const std::uint8_t* flags = s.flags.empty() ? nullptr : s.flags.data();
        t->fileOffset = vector ? fnWriteVectorTimeStepToBinaryFile(n, cells, flags, s.values.data(), s.time, f)
                               : fnWriteScalarTimeStepToBinaryFile(n, cells, flags, s.values.data(), s.time, f);
        made.push_back(t);
    }
    std::fclose(f);
    if (activeIndex >= 0 && activeIndex < static_cast<int>(made.size())) d->activeTimeStep = made[static_cast<std::size_t>(activeIndex)];
    fnSortFunctionTimeSteps(d);
    return d;
}

// The values and flags of a step as read back from its file.
inline std::vector<float> stepValues(const DataSet* d, const DataSetTimeStep* s, int valueCount, int cellCount,
                                     std::vector<std::uint8_t>* flags = nullptr, bool vector = false) {
    std::vector<float> values;
    std::vector<std::uint8_t> f;
    const bool ok = vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount, values, f)
                           : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount, values, f);
    EXPECT_TRUE(ok);
    if (flags) *flags = f;
    return values;
}

inline std::vector<double> stepTimes(const DataSet* d) {
    std::vector<double> times;
    for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) times.push_back(s->time);
    return times;
}
