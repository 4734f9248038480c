// The map file over a 224 x 224 lattice coverage (50,176 polygons, 100,800
// arcs of three points), written and read into a fresh map; and 20,000
// wells that refer to 10,000 distinct series, read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/mapfile/map_file.h"
#include "data/map/topology/build_polygons.h"
#include "map_lattice.h"

namespace {

constexpr int kCells = 224;

std::string scratch(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base ? base : "/tmp") + "/" + name;
}

// Leaves an empty, initialised map. The benchmarks also end with it, so the next one does not
// inherit their objects.
void fresh() {
    feFreeAllCoverages();
    feFreeFeatureData();
    feInitCoverages();
    feInitFeatureData();
}

void lattice() {
    fresh();
    benchMapLattice(kCells);
}

bool readFile(const std::string& path) {
    DaFile f(std::fopen(path.c_str(), "r"));
    // A file that fails to open gives false without the reader being called.
    return f && feReadMapFile(f.get(), path.c_str());
}

void BM_WriteLattice(benchmark::State& state) {
    lattice();
    const std::string path = scratch("zuv-bench-lattice.map");
    for (auto _ : state) feWriteMapFile(path.c_str());
    // One is taken off the list's count, so 50,177 polygons are reported as 50,176, which is 224 x
    // 224.
    state.counters["polygons"] = currentCoverage->polys.count - 1;
    fresh();
}
BENCHMARK(BM_WriteLattice)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ReadLattice(benchmark::State& state) {
    lattice();
    const std::string path = scratch("zuv-bench-lattice.map");
    // Writes its own input, so this benchmark also works when run without the writing one.
    feWriteMapFile(path.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        fresh();
        state.ResumeTiming();
        readFile(path);
    }
    state.counters["polygons"] = currentCoverage->polys.count - 1;
    std::remove(path.c_str());
    fresh();
}
BENCHMARK(BM_ReadLattice)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ReadWellsWithSeries(benchmark::State& state) {
    const std::string path = scratch("zuv-bench-wells.map");
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fprintf(f, "MAP\n");
        // Series s has three points with values s, s + 1 and s + 2, so no two series are alike:
        // series 5 holds 5, 6 and 7.
        for (int s = 1; s <= 10000; ++s)
            std::fprintf(f, "XY1 %d 3 0 0 0 0.0 \"s%d\"\n0 %d\n1 %d\n2 %d\n", s, s, s, s + 1, s + 2);
        std::fprintf(f, "BEGCOV\nCOVATTS MFLOCAL\n");
        // The remainder wraps the references round: wells 1 and 10,001 both name series 1, and
        // well 20,000 names series 10,000. Each series therefore serves two wells.
        for (int w = 1; w <= 20000; ++w)
            std::fprintf(f, "POINT\nXY %d 0 0\nID %d\nWELLFLUX 0 %d\nWELLCONC 1 0.0\nEND\n", w, w, (w - 1) % 10000 + 1);
        std::fprintf(f, "ENDCOV\n");
        std::fclose(f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied off the clock before reading, so wells do not pile up over passes.
        fresh();
        state.ResumeTiming();
        readFile(path);
    }
    state.counters["points"] = currentCoverage->points.count;
    std::remove(path.c_str());
    fresh();
}
BENCHMARK(BM_ReadWellsWithSeries)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
