// The source/sink mixing table: OK storing 5,000 rows over 12 stress
// periods and 2 mobile species into the periods, and collecting the
// constant-head candidates of a 100 x 100 x 10 grid with 20,000
// constant-head cells and 5,000 existing point sources/sinks. Targets:
// 0.3 s for the store, 0.05 s for the collection.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/mt3d/dialogs/ssm_mixing_dialog.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "data/models/mt3d/ssm_from_modflow.h"

namespace {

// Times the store and the candidate search on a model kept in global state: the grid header, the
// species list and the stress period list. Each benchmark calls buildModel, runs its loop and ends
// with releaseModel, so the next one can build from nothing. The table is generated separately and
// is used by the store alone.
constexpr int kSide = 100;
constexpr int kLayers = 10;

// The order matters: the grid must exist before cell data is attached to its cells, and the cell
// data before the loop that writes ibound through it.
void buildModel(int periods) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    p.lengthX = p.lengthY = 1000, p.lengthZ = 100;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = kSide, p.numCellsZ = kLayers;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    const int cells = kSide * kSide * kLayers;
    mfInitializeCellData(cells);
    mtRenewSpeciesList();
    for (int s = 0; s < 2; ++s) mtNewSpecies(mtSpecies)->mobile = 1;
    mtCountMobileSpecies();
    mtInitializeCellData(cells);
    // Every fifth cell becomes a constant head: 100,000 / 5 = 20,000 cells with -1, the other
    // 80,000 with 1.
    for (int c = 0; c < cells; ++c) gd3DGrid.cells[c]->modelData->modflowValues->ibound = c % 5 == 0 ? -1 : 1;
    StressPeriod* last = nullptr;
    // Each call gets the period the previous call returned, which chains them in order; the first
    // gets null.
    for (int n = 0; n < periods; ++n) last = mfInsertSP(last, 10.0, 1, 1.0, 0.0, 1000, 3);
    mtInitializeSourceSink();
}

void releaseModel() {
    mtDeleteModel();
    mfDeleteModel();
    // The 3 matches the last argument the periods were inserted with. Pools are emptied last,
    // after the calls that release the objects themselves.
    mfDeleteAllSP(3);
    mtFreeSpeciesList();
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

// 5,000 wells in distinct active cells, each period its own values.
PointSourceSinkTable table(int rows, int periods) {
    PointSourceSinkTable t;
    t.rows = rows, t.periods = periods, t.species = 2;
    t.flags.assign(static_cast<std::size_t>(periods), 0);
    t.typeCodes.assign(static_cast<std::size_t>(periods), std::vector<std::int32_t>(static_cast<std::size_t>(rows), 1));
    t.typeNames.assign(static_cast<std::size_t>(periods),
                       std::vector<std::array<char, 255>>(static_cast<std::size_t>(rows)));
    // Indexed by species, then period, then row, while the type arrays go by period, then row. The
    // cell indices are kept once per row and serve each period.
    t.concentrations.assign(2, std::vector<std::vector<double>>(static_cast<std::size_t>(periods),
                                                                std::vector<double>(static_cast<std::size_t>(rows))));
    for (int r = 0; r < rows; ++r) {
        const int c = r * 2 + 1;  // never a multiple of 5 apart: active cells
        // Splits the zero-based cell number into one-based indices: row 75 gives c = 151, hence i
        // = 52, j = 2, k = 1.
        t.i.push_back(c % kSide + 1);
        t.j.push_back((c / kSide) % kSide + 1);
        t.k.push_back(c / (kSide * kSide) + 1);
        for (int p = 0; p < periods; ++p) {
            std::snprintf(t.typeNames[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)].data(), 255, "well");
            for (int s = 0; s < 2; ++s)
                t.concentrations[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)][static_cast<std::size_t>(r)] =
                    r + p + s;
        }
    }
    return t;
}

void StoreTable5000x12x2(benchmark::State& state) {
    buildModel(12);
    PointSourceSinkTable t = table(5000, 12);
    for (auto _ : state) {
        // The check is inside the loop and so part of the measured time. Neither table nor model
        // is reset, so later iterations store over periods filled before.
        if (!mtiValidatePointSourceSinkTable(&t, false)) state.SkipWithError("the table did not pass its checks");
        mtiStorePointSourceSinkTable(t);
    }
    releaseModel();
}

void CollectConstantHeads100x100x10(benchmark::State& state) {
    buildModel(1);
    // 5,000 existing point sources/sinks, half of them on constant heads.
    for (int n = 0; n < 5000; ++n) mtiAddPointSourceSinkCell(gd3DGrid.cells[n * 10], kPointWell);
    std::vector<PointSourceSinkCandidate> found;
    for (auto _ : state) {
        const int count = mtiNumberNonInitializedFromModflow(&found, kPointConstantHead);
        benchmark::DoNotOptimize(count);
    }
    // Read after the loop, so it reports what the last call left in the vector.
    state.counters["candidates"] = static_cast<double>(found.size());
    releaseModel();
}

}  // namespace

BENCHMARK(StoreTable5000x12x2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CollectConstantHeads100x100x10)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
