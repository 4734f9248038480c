// Placing starting particles in bulk: 100,000 particles in 1,000 cells
// (10 x 10 x 1 each), then the same pattern again with a second release
// time, every particle merging into the one already there.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/starting_particles.h"

namespace {

std::vector<GridCell*> unitGridCells() {
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    if (!gd3DGrid.cells && !fdBuildUnitGrid(10, 10, 10)) return {};
    return std::vector<GridCell*>(gd3DGrid.cells, gd3DGrid.cells + 1000);
}

void generate(std::vector<GridCell*>& cells, double time) {
    mpiGenerateParticlesInCells(false, kDistributeInCell, 10, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, &time,
                                static_cast<int>(cells.size()), cells.data());
}

void BM_GenerateThenMergeAll(benchmark::State& state) {
    std::vector<GridCell*> cells = unitGridCells();
    if (cells.size() != 1000) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    for (auto _ : state) {
        generate(cells, 0.0);
        generate(cells, 10.0);
        if (mpGetStartingParticleCount() != 100000 || mpStartingParticles->releaseTimeCount != 2) {
            state.SkipWithError("the particles did not merge");
            break;
        }
        state.PauseTiming();
        mpDeleteAllStartingParticles();
        state.ResumeTiming();
    }
    mpDeleteAllStartingParticles();
}
BENCHMARK(BM_GenerateThenMergeAll)->Unit(benchmark::kMillisecond);

}  // namespace
