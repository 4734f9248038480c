// Boreholes with their sample data sets: deleting 100 of 1,000 holes of 500
// samples each with 10 data sets, reading a borehole file of 1,000 holes and
// 500,000 samples, and importing a Hogentogler file of 200,000 rows.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/temp_directory.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/boreholes/borehole_file.h"
#include "ui/geology/boreholes/sample_import.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/messages.h"

namespace {

// Three benches work on the global borehole list and data sets, and each empties them before it
// starts and when it ends. makeHoles fills them directly for the deletion and file benches; the
// import bench writes a text file of its own instead. Setting up and clearing away are mostly kept
// out of the figures with PauseTiming. Scratch must be fetched first, as it gives the directory,
// silences messages and makes the material list that makeHoles looks its material up in.
constexpr int kHoles = 1000;
constexpr int kSamples = 500;
constexpr int kDataSets = 10;
constexpr int kRows = 200000;

struct Scratch {
    std::string dir;
    std::vector<std::string> candidates;
    Scratch() {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name into it.
        // If it fails, /tmp itself is used.
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        candidates = {dir};
        // Takes the address of a member, which stays good because the one Scratch is static.
        daiSetTempDirectoryCandidates(&candidates);
        gnSetMessagePresenter([](int, const char*) {});
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
    }
    static Scratch& get() {
        static Scratch s;
        return s;
    }
};

// 1,000 holes of two contacts and 500 samples, and 10 data sets of all
// their values, made directly.
void makeHoles() {
    std::uint8_t created = 0;
    Material* sand = mlGetMaterialById(1, &created);
    for (int h = 0; h < kHoles; ++h) {
        Borehole* b = nullptr;
        bhNewBorehole(&boreholeList, &b);
        std::snprintf(b->name, sizeof b->name, "hole %d", h);
        // Rows of 40 holes, 25 units apart: hole 87 has column 7 and row 2, so x = 175 and y = 50.
        const double x = (h % 40) * 25.0, y = (h / 40) * 25.0;
        BoreholeContact* top = nullptr;
        BoreholeContact* bottom = nullptr;
        // The assignments below replace every field of both contacts, links and owner included, so
        // the two are chained by hand and the hole is pointed at the upper one.
        bhNewInterface(&top, b);
        bhNewInterface(&bottom, b);
        *top = {x, y, 100.0, 0, 0, 0, b, nullptr, bottom, sand};
        *bottom = {x, y, 50.0, 0, 0, 0, b, top, nullptr, sand};
        b->contacts = top;
        b->topPoint = {x, y, 100.0};
        b->bottomPoint = {x, y, 50.0};
        // The last sample lies at 100 - 499 * 0.1 = 50.1, just above the bottom contact at 50.
        for (int s = 0; s < kSamples; ++s) b->samplePoints.push_back({x, y, 100.0 - s * 0.1});
        b->sampleCount = kSamples;
        // Samples of all holes are numbered in one run, hole by hole, so hole 3 starts at 1,500.
        // The values array below follows the same numbering and has kHoles * kSamples entries.
        b->firstSampleIndex = h * kSamples;
    }
    std::vector<float> values(static_cast<std::size_t>(kHoles) * kSamples);
    for (int d = 0; d < kDataSets; ++d) {
        // The data set's number shifts the phase, so no two sets hold the same values.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(std::sin(i * 0.01 + d));
        bhiWriteSampleDataSet(&boreholeDataSets, "set " + std::to_string(d), values);
    }
    boreholeDataSets.active = boreholeDataSets.mapped = boreholeDataSets.first;
}

void BM_DeleteSelectedHoles(benchmark::State& state) {
    Scratch::get();
    for (auto _ : state) {
        state.PauseTiming();
        // The timed call uses up its input, so every iteration starts from a fresh set of 1,000
        // holes.
        bhDeleteAllBoreholes();
        makeHoles();
        SelectionList list{};
        int k = 0;
        // Picks holes 3, 13 and so on to 993, which makes 100. A hole is selected through its
        // first contact.
        for (Borehole* b = boreholeList; b; b = b->next, ++k)
            if (k % 10 == 3) seInsertBoreholeIntoSelectedBoreholes(&list, b->contacts, 0);
        state.ResumeTiming();
        bhDeleteSelectedBoreholes(&list, &boreholeList);
        state.PauseTiming();
        seClearSelectedBoreholes(&list, 0);
        state.ResumeTiming();
    }
    state.counters["holes left"] = bhCountBoreholes(boreholeList);
    bhDeleteAllBoreholes();
}
BENCHMARK(BM_DeleteSelectedHoles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadBoreholeFile(benchmark::State& state) {
    Scratch& s = Scratch::get();
    bhDeleteAllBoreholes();
    makeHoles();
    const std::string path = s.dir + "/holes.bor";
    int error = 0;
    // The input is written by the program's own writer, so the bench reads the format as it stands
    // now.
    daiWriteBoreholeData(&error, path.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each read, so that the holes of the last iteration do not add to this
        // one.
        bhDeleteAllBoreholes();
        DaFile file(std::fopen(path.c_str(), "rb"));
        state.ResumeTiming();
        daiReadBoreholeData(file.get(), "holes.bor");
    }
    state.counters["samples"] = bhCountAllSamplePoints(boreholeList);
    bhDeleteAllBoreholes();
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadBoreholeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportHogentoglerRows(benchmark::State& state) {
    Scratch& s = Scratch::get();
    const std::string path = s.dir + "/sounding.int";
    {
        // Two heading lines, then ten columns a row. The depth is printed with seven significant
        // digits, enough to keep rows apart that differ by 1.5 parts in 10,000; it grows from 0.1
        // to about 1e12 over the rows.
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("\"Sounding\"\n\"Depth  Qc  Fs\"\n", f);
        // Depths a constant ratio apart: rows closer than 1e-4 of their
        // depth would be duplicates.
        for (int r = 0; r < kRows; ++r)
            std::fprintf(f, "%.6e %.2f %.3f %.2f %d %.1f %.1f %d %d %.2f\n", 0.1 * std::pow(1.00015, r),
                         50 + 20 * std::sin(r * 0.003),
                         0.5 + 0.2 * std::cos(r * 0.002), 1.2, r % 9, 60.0, 35.0, 10 + r % 20, 12 + r % 20, 0.8);
        std::fclose(f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        bhDeleteAllBoreholes();
        state.ResumeTiming();
        BhImportFile in(path.c_str(), nullptr);
        BhImport im;
        // The callback agrees at once, so nothing waits for an answer. The import is finished only
        // when the reading succeeded.
        if (bhiReadHogentoglerFile(in, im, [](BhImport&, bool) { return true; })) bhiFinishImport(im);
    }
    state.counters["samples"] = bhCountAllSamplePoints(boreholeList);
    bhDeleteAllBoreholes();
    std::remove(path.c_str());
}
BENCHMARK(BM_ImportHogentoglerRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
