// The observation tabular import of 100,000 rows: a point with a name,
// a location and two measured types, each with its interval and
// confidence, per row, every location different.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/map/coverage/coverage.h"
#include "foundation/messages.h"
#include "ui/map/coverage/map_menus.h"
#include "ui/series/observation/observation_import.h"

namespace {

constexpr int kRows = 100000;

struct World {
    std::string dir, path;
    World() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        path = dir + "/wells.csv";
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f, "name,x,y,z,head,int,conf,conc,stdev\n");
        // Row 1234 reads w1234,234.5,1.25,2,101.234,0.5,0.95,0.1234,0.02. The remainder and the
        // quotient of r by 1000 form a different pair for each row, which keeps the locations
        // distinct.
        for (int r = 0; r < kRows; ++r)
            std::fprintf(f, "w%d,%d.5,%d.25,%d,%.3f,0.5,0.95,%.4f,0.02\n", r, r % 1000, r / 1000, r % 7, 100.0 + r * 1e-3,
                         r * 1e-4);
        std::fclose(f);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_TabularImport(benchmark::State& state) {
    // Static, so the file is written once even if the library calls this function again.
    static World world;
    for (auto _ : state) {
        state.PauseTiming();
        // Each import starts from newly initialised coverages; without this and the freeing below,
        // later iterations would add to the points of earlier ones.
        feInitCoverages();
        feInitFeatureData();
        state.ResumeTiming();
        if (!obImportTabularFile(world.path.c_str())) state.SkipWithError("the import failed");
        benchmark::DoNotOptimize(currentCoverage->points.count);
        state.PauseTiming();
        feFreeAllCoverages();
        feFreeFeatureData();
        state.ResumeTiming();
    }
    // A plain count shown beside the time, not a rate.
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_TabularImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
