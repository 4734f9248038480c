// The point boundary-condition package files at model size: a well file of
// 100,000 wells over 12 stress periods (three of them reusing the previous
// one) read and written, and a river file of 50,000 rivers over 12 periods
// read, on a 1 x 400 x 400 grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"

namespace {

constexpr int kSide = 400;
constexpr int kPeriods = 12;

// Builds the grid and a doubly linked chain of twelve periods once per process; later calls do
// nothing. The first period becomes the head, mfStressPeriods, and the others hang on their
// predecessor's next.
void model() {
    static const bool made = [] {
        gd3DGrid.type = 1;
        gd3DGrid.codeI = 1;
        gd3DGrid.codeJ = 2;
        gd3DGrid.codeK = 3;
        if (!fdBuildUnitGrid(kSide, kSide, 1)) std::fprintf(stderr, "no grid\n");
        StressPeriod* prev = nullptr;
        for (int n = 0; n < kPeriods; ++n) {
            StressPeriod* p = mfNewSP();
            p->perlen = 1.0;
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
        return true;
    }();
    (void)made;
}

// Cells spread over the grid, each named once per period; periods 4, 8
// and 12 reuse their predecessor.
std::string writeFile(const char* name, int cells, int values) {
    // The process id keeps the files of two runs at the same time apart.
    const std::string path = std::string(P_tmpdir) + "/zuv-bench-" + std::to_string(::getpid()) + "-" + name;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "%10d%10d\n", cells, 40);
    for (int p = 1; p <= kPeriods; ++p) {
        // A count of -1 is MODFLOW's sign to reuse the previous period's list, so nine of the
        // twelve periods carry rows: 900,000 for the wells.
        if (p % 4 == 0) {
            std::fprintf(f, "%10d\n", -1);
            continue;
        }
        std::fprintf(f, "%10d\n", cells);
        for (int c = 0; c < cells; ++c) {
            // 7919 shares no factor with 160,000, so the ids do not repeat while cells is at most
            // 160,000. For c = 21, 166,299 leaves 6,299, which is row 16 and column 300.
            const int id = static_cast<int>((static_cast<long long>(c) * 7919) % (kSide * kSide));
            std::fprintf(f, "%10d%10d%10d", 1, 1 + id / kSide, 1 + id % kSide);
            // The values depend on the period, so successive lists differ. c = 3 in period 2 gives
            // -3.5, then -4.5 and -5.5 for a river. The lowest is -502.000, which still leaves
            // blanks in its ten columns.
            for (int v = 0; v < values; ++v) std::fprintf(f, "%10.3f", -(c % 977) * 0.5 - p - v);
            std::fputc('\n', f);
        }
    }
    std::fclose(f);
    // Declared before cleanup and therefore destroyed after it, so the destructor still finds the
    // paths when it removes the files at exit.
    static std::vector<std::string> made;
    static struct Cleanup {
        ~Cleanup() {
            for (const std::string& p : made) std::remove(p.c_str());
        }
    } cleanup;
    made.push_back(path);
    return path;
}

void BM_ReadWellFile(benchmark::State& state) {
    model();
    static const std::string path = writeFile("wells.wel", 100000, 1);
    for (auto _ : state) {
        // Each pass reads into a freshly initialised package instead of adding to the last one's
        // wells; the freeing is part of the measured time.
        mfFreeWell();
        mfInitializeWell();
        benchmark::DoNotOptimize(mfImportWell(path.c_str(), mfWell, false));
    }
}
BENCHMARK(BM_ReadWellFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteWellFile(benchmark::State& state) {
    model();
    static const std::string path = writeFile("wells-in.wel", 100000, 1);
    // Drops wells an earlier benchmark may have left, then loads the file once, outside the timed
    // loop.
    mfFreeWell();
    mfInitializeWell();
    mfImportWell(path.c_str(), mfWell, false);
    const std::string out = path + ".out";
    for (auto _ : state) benchmark::DoNotOptimize(mfExportWell(out.c_str(), false));
    // The output's path is not in writeFile's list, so it is removed here.
    std::remove(out.c_str());
}
BENCHMARK(BM_WriteWellFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadRiverFile(benchmark::State& state) {
    model();
    static const std::string path = writeFile("rivers.riv", 50000, 3);
    for (auto _ : state) {
        mfFreeRiver();
        mfInitializeRiver();
        benchmark::DoNotOptimize(mfImportRiver(path.c_str(), mfRiver, false));
    }
}
BENCHMARK(BM_ReadRiverFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
