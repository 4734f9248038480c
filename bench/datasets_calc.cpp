// The Data Calculator: "a+b" on two data sets of a million values and 20
// time steps each, the second at times between the first's so that every
// step of it is interpolated; the result's scratch file is written inside
// the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/datasets/calc/calc.h"
#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kValues = 1000000;

DataSet* transient(DataSetList* list, const char* name, double firstTime, int steps) {
    DataSet* d = fnNewFunction(list);
    if (!d) return nullptr;
    d->name = name;
    std::FILE* f = fnInitializeBinaryFile(3000, dok2DScatter, d->fileName.c_str());
    if (!f) return nullptr;
    fnWriteScalarInfoToBinaryFile(kValues, kValues, 0, name, f);
    std::vector<float> values(kValues);
    for (int s = 0; s < steps; ++s) {
        for (int i = 0; i < kValues; ++i) values[i] = static_cast<float>(i % 1000) + static_cast<float>(s);
        DataSetTimeStep* t = fniNewFunctionTimeStep(d);
        t->time = firstTime + s;
        t->min = s;
        t->max = 999 + s;
        t->fileOffset = fnWriteScalarTimeStepToBinaryFile(kValues, kValues, nullptr, values.data(), t->time, f);
    }
    std::fclose(f);
    fnSortFunctionTimeSteps(d);
    d->activeTimeStep = d->timeSteps;
    return d;
}

void BM_SumOfTwoTransientDataSets(benchmark::State& state) {
    ModuleCode = 8;
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    set->vertices.count = kValues;
    DataSetList list;
    fnInitFunctionList(&list);
    // a at 0..19; b at -0.5..19.5: each of a's times falls between two of b's.
    if (!transient(&list, "a", 0.0, 20) || !transient(&list, "b", -0.5, 21)) {
        state.SkipWithError("could not write the data sets");
        return;
    }
    for (auto _ : state) {
        if (!fniComputeDataSet("a+b", &list) || list.count != 3 || list.active->numTimeSteps != 20)
            state.SkipWithError("calculation failed");
        state.PauseTiming();
        DataSet* result = list.active;
        fnDeleteFunction(&list, &result);
        state.ResumeTiming();
    }
    fnDeleteAllFunctions(&list);
    set->vertices.count = 0;
    scDeleteScatteredDataSet(&sc2DScatterSets, &set);
}
BENCHMARK(BM_SumOfTwoTransientDataSets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
