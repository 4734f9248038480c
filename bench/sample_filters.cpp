// Sample data filtering: bhFilterDatasetList over 1,000 holes of 500
// samples with 10 data sets (deviation method, so every data set is
// interpolated at the selected one's kept elevations), and the contacts of
// every hole rebuilt from a range set of three lines; the stratigraphy
// dialog's OK over the same holes (target 0.3 s each for the filtering and
// the OK).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/files/temp_directory.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/sample_filters.h"
#include "data/geology/sampledata/stratigraphy.h"
#include "data/geology/sampledata/stratigraphy_state.h"
#include "foundation/messages.h"

namespace {

constexpr int kHoles = 1000;
constexpr int kSamples = 500;
constexpr int kDataSets = 10;

struct Holes {
    std::string dir;
    std::vector<std::string> candidates;
    RangeSet* ranges = nullptr;
    Holes() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        gnSetMessagePresenter([](int, const char*) {});
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        std::uint8_t created = 0;
        ranges = bhiNewRangeSet();
        ranges->values = {-0.5, 0.0, 0.5};
        for (int id : {2, 3, 4}) ranges->materials.push_back(mlGetMaterialById(id, &created));
        ranges->lineCount = 3;
        Material* sand = mlGetMaterialById(1, &created);
        for (int h = 0; h < kHoles; ++h) {
            Borehole* b = nullptr;
            bhNewBorehole(&boreholeList, &b);
            const double x = (h % 40) * 25.0, y = (h / 40) * 25.0;
            BoreholeContact* top = nullptr;
            BoreholeContact* bottom = nullptr;
            bhNewInterface(&top, b);
            bhNewInterface(&bottom, b);
            *top = {x, y, 100.0, 0, 0, 0, b, nullptr, bottom, sand};
            *bottom = {x, y, 50.0, 0, 0, 0, b, top, nullptr, sand};
            b->contacts = top;
            b->topPoint = {x, y, 100.0};
            b->bottomPoint = {x, y, 50.0};
            for (int s = 0; s < kSamples; ++s) b->samplePoints.push_back({x, y, 100.0 - s * 0.1});
            b->sampleCount = kSamples;
            b->firstSampleIndex = h * kSamples;
            b->rangeSet = ranges;
        }
        std::vector<float> values(static_cast<std::size_t>(kHoles) * kSamples);
        for (int d = 0; d < kDataSets; ++d) {
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = static_cast<float>(std::sin(i * 0.05 + d) + 0.1 * std::sin(i * 1.7));
            bhiWriteSampleDataSet(&boreholeDataSets, "set " + std::to_string(d), values);
        }
        boreholeDataSets.active = boreholeDataSets.first;
    }
    static Holes& get() {
        static Holes h;
        return h;
    }
};

void BM_FilterDatasetListDeviations(benchmark::State& state) {
    Holes::get();
    FilterOptions o = bhDefaultFilterOptions();
    o.method = bhfDeviation;
    o.minAngleDeviation = 10.0;
    o.maxDeviationPercent = 5.0;
    for (auto _ : state) {
        DataSetList out;
        fnInitFunctionList(&out);
        benchmark::DoNotOptimize(bhFilterDatasetList(&out, &boreholeDataSets, o, true, boreholeDataSets.first));
        state.PauseTiming();
        fnDeleteAllFunctions(&out);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FilterDatasetListDeviations)->Unit(benchmark::kMillisecond);

// Every hole filtered (averaging by 5) and its contacts rebuilt from the
// range set, each data set read once for all holes.
void BM_ContactsFromRangeSets(benchmark::State& state) {
    Holes::get();
    FilterOptions o = bhDefaultFilterOptions();
    o.averageCount = 5;
    std::vector<float> all;
    std::vector<double> values, elevations, fv, fe;
    for (auto _ : state) {
        bhiReadAllBoreholeValues(boreholeDataSets.first, all);
        for (Borehole* b = boreholeList; b; b = b->next) {
            bhiSliceBoreholeValues(b, all, values);
            elevations.clear();
            for (const Mpoint3& p : b->samplePoints) elevations.push_back(p.z);
            int k = 0;
            bhNewFilter(values.data(), elevations.data(), kSamples, fv, fe, &k, o, 0);
            Borehole* hole = b;
            bhiCreateStratigraphyFromBreaklines(&hole, fv.data(), fe.data(), k);
        }
    }
}
BENCHMARK(BM_ContactsFromRangeSets)->Unit(benchmark::kMillisecond);

// The stratigraphy dialog's OK: every hole's contacts rebuilt in the 1D
// mode with the dialog's first filter settings, then the backup the opening
// took (the holes with their ten data sets, the range sets) freed. The
// backup is taken outside the timing, as the opening does.
void BM_StratigraphyDialogOk(benchmark::State& state) {
    Holes::get();
    const FilterOptions o = bhDefaultFilterOptions();
    for (auto _ : state) {
        state.PauseTiming();
        BhStratigraphyBackup backup;
        const bool taken = bhiTakeStratigraphyBackup(&backup);
        state.ResumeTiming();
        if (!taken) {
            state.SkipWithError("the backup could not be taken");
            break;
        }
        if (!bhiApplyStratigraphy(bhc1D, o, boreholeDataSets.first, nullptr, nullptr))
            state.SkipWithError("the OK failed");
        bhiFreeStratigraphyBackup(&backup);
    }
}
BENCHMARK(BM_StratigraphyDialogOk)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The reading alone: every data set's values once, as the filtering does.
void BM_ReadAllDataSets(benchmark::State& state) {
    Holes::get();
    std::vector<float> all;
    for (auto _ : state)
        for (const DataSet* d = boreholeDataSets.first; d; d = d->next) bhiReadAllBoreholeValues(d, all);
}
BENCHMARK(BM_ReadAllDataSets)->Unit(benchmark::kMillisecond);

}  // namespace
