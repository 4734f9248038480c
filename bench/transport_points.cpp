// Transport point sources and sinks: 10,000 sources set into 12 stress
// periods one period at a time, as the source/sink mixing reader enters
// them.
#include <benchmark/benchmark.h>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"

namespace {

// Times 120,000 single-period calls that set point sources on a one-layer grid. The benchmark
// builds the grid, species and periods itself and releases them at the end, because the library
// may call it several times while choosing an iteration count.
void build(int nx, int ny) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 0;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    p.lengthX = 1000, p.lengthY = 1000, p.lengthZ = 10;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = 1;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
}

void BM_SetPointSourcesPeriodByPeriod(benchmark::State& state) {
    build(100, 100);
    mtRenewSpeciesList();
    mtNewSpecies(mtSpecies);
    StressPeriod* last = nullptr;
    for (int p = 0; p < 12; ++p) last = mfInsertSP(last, 1.0, 1, 1.0, 0.0, 0, 3);
    for (auto _ : state) {
        int period = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++period)
            for (int j = 1; j <= 100; ++j)
                for (int i = 1; i <= 100; ++i) {
                    // Neighbouring periods always differ: cell (1, 1) gets 2 in even periods and 0
                    // in odd ones.
                    const double value = (i + j + period % 2) % 3;
                    // One pointer per species, here to a single value because the call names one
                    // period.
                    const double* rows[1] = {&value};
                    mtSetPointSourceSinkCell(p, i, j, 1, 1, rows, kPointWell);
                }
        state.PauseTiming();
        // Removed off the clock, so the next iteration has to create the records again.
        mtFreeAllPointSourceSinkCells();
        state.ResumeTiming();
    }
    // Repeats the 12 periods and 100 x 100 cells above; change them together.
    state.SetItemsProcessed(state.iterations() * 12 * 10000);
    mfDeleteAllSP(3);
    mtFreeSpeciesList();
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}
BENCHMARK(BM_SetPointSourcesPeriodByPeriod)->Unit(benchmark::kMillisecond);

}  // namespace
