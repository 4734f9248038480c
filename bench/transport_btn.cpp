// The basic transport file at model size: 500 x 500 cells in 10 layers,
// two species, every layer array varying by cell, written and read back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/mt3d/files/btn_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "foundation/messages.h"

namespace {

// Times export and import of the basic transport file on one shared model of 2,500,000 cells. Both
// benchmarks call model(), which builds the data on first use and leaves it in global state. They
// use the same temporary file, and the read benchmark writes it first, so it also works when run
// alone.
constexpr int kSide = 500;
constexpr int kLayers = 10;

void dropMessage(int, const char*) {}

// The model in memory, made once: values differ from cell to cell.
void model() {
    // The static initialiser runs once per process, so later calls cost almost nothing and stay
    // out of the timings.
    static const bool made = [] {
        gnSetMessagePresenter(dropMessage);
        gd3DGrid.type = 1;
        gd3DGrid.codeI = -2;
        gd3DGrid.codeJ = 1;
        gd3DGrid.codeK = -3;
        if (!fdBuildUnitGrid(kSide, kSide, kLayers)) std::fprintf(stderr, "no grid\n");
        mtRenewSpeciesList();
        mtNewSpecies(mtSpecies);
        mtNewSpecies(mtSpecies)->mobile = 0;
        mtCountMobileSpecies();
        mtInitializeCellData(kSide * kSide * kLayers);
        mtInitializeBasic();
        mtInitializeOutput();
        mfInsertSP(nullptr, 100.0, 1, 1.0, 0.0, 1000, 3);
        for (int n = 0; n < kSide * kSide * kLayers; ++n) {
            TransportCellData* v = gd3DGrid.cells[n]->modelData->transportValues;
            // Different divisors keep the arrays from repeating together. Cell 200 gets thickness
            // 1.06, porosity 0.205, icbund 1 and concentrations 49.5 and 1.0.
            v->htop = 100.0 - n * 1e-4;
            v->thickness = 1.0 + (n % 97) * 0.01;
            v->porosity = 0.2 + (n % 13) * 0.001;
            v->icbund = n % 31 == 0 ? -1 : 1;
            v->startingConcentrations[0] = (n % 101) * 0.5;
            v->startingConcentrations[1] = (n % 7) * 0.25;
        }
        return true;
    }();
    (void)made;
}

std::string path() {
    // The process id keeps benchmarks running at the same time from overwriting each other's file.
    static const std::string p = "/tmp/zuv-bench-transport-" + std::to_string(getpid()) + ".btn";
    return p;
}

void BM_WriteBasicTransport(benchmark::State& state) {
    model();
    for (auto _ : state) benchmark::DoNotOptimize(mtExportBasic(path().c_str()));
}
BENCHMARK(BM_WriteBasicTransport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadBasicTransport(benchmark::State& state) {
    model();
    mtExportBasic(path().c_str());
    // Each import goes into the model that produced the file, with no reset between iterations.
    for (auto _ : state) benchmark::DoNotOptimize(mtImportBasic(path().c_str()));
    std::remove(path().c_str());
}
BENCHMARK(BM_ReadBasicTransport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
