// The source/sink mixing file at model size: 12 stress periods, 10,000
// point sources (one per cell of a 100 x 100 layer) and two mobile
// species, written and read back into a model without point records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "foundation/messages.h"

namespace {

// Times export and import of the source/sink mixing file on a model shared by both benchmarks.
// model() builds it once per process, with a point record in each cell. The read benchmark exports
// those records first, then drops them before each import, so the import has to create them anew.
constexpr int kSide = 100;
constexpr int kPeriods = 12;

void dropMessage(int, const char*) {}

void model() {
    static const bool made = [] {
        gnSetMessagePresenter(dropMessage);
        gd3DGrid.type = 1;
        gd3DGrid.codeI = -2;
        gd3DGrid.codeJ = 1;
        gd3DGrid.codeK = -3;
        if (!fdBuildUnitGrid(kSide, kSide, 1)) std::fprintf(stderr, "no grid\n");
        mtRenewSpeciesList();
        mtNewSpecies(mtSpecies);
        mtNewSpecies(mtSpecies);
        mtCountMobileSpecies();
        mtInitializeCellData(kSide * kSide);
        mtInitializeBasic();
        mtInitializeOutput();
        StressPeriod* last = nullptr;
        for (int p = 0; p < kPeriods; ++p) last = mfInsertSP(last, 100.0, 1, 1.0, 0.0, 1000, 3);
        // Must come before the flags below, which are written through mtSourceSink.
        mtInitializeSourceSink();
        mtSourceSink->fwel = 1;
        mtSourceSink->frch = mtSourceSink->fevt = mtSourceSink->friv = mtSourceSink->fghb = 0;
        std::vector<std::vector<double>> values(2, std::vector<double>(kPeriods));
        for (int i = 1; i <= kSide; ++i)
            for (int j = 1; j <= kSide; ++j) {
                for (int p = 0; p < kPeriods; ++p) {
                    // One value per period for each species: the first rises by 1 per period, the
                    // second falls by 1. Cell i = 2, j = 4 in period index 3 gets 4.0 and -2.0.
                    values[0][static_cast<std::size_t>(p)] = i * 0.5 + p;
                    values[1][static_cast<std::size_t>(p)] = j * 0.25 - p;
                }
                const double* rows[2] = {values[0].data(), values[1].data()};
                // No period is named here; each row carries values for the 12 periods instead. The
                // types alternate like a chessboard, giving 5,000 wells and 5,000 constant heads:
                // (1, 1) is a constant head, (1, 2) a well.
                mtSetPointSourceSinkCell(nullptr, i, j, 1, 2, rows, (i + j) % 2 ? kPointWell : kPointConstantHead);
            }
        return true;
    }();
    (void)made;
}

std::string path() {
    static const std::string p = "/tmp/zuv-bench-transport-" + std::to_string(getpid()) + ".ssm";
    return p;
}

void BM_WriteSourceSink(benchmark::State& state) {
    model();
    for (auto _ : state) benchmark::DoNotOptimize(mtExportSourceSink(path().c_str()));
}
BENCHMARK(BM_WriteSourceSink)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadSourceSink(benchmark::State& state) {
    model();
    // Has to precede the loop, whose first step frees the records this file is written from.
    mtExportSourceSink(path().c_str());
    for (auto _ : state) {
        state.PauseTiming();
        mtFreeAllPointSourceSinkCells();
        state.ResumeTiming();
        benchmark::DoNotOptimize(mtImportSourceSink(path().c_str()));
    }
    std::remove(path().c_str());
}
BENCHMARK(BM_ReadSourceSink)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
