// Editing a large 3D grid: inserting a layer and merging it again, and
// building the ortho slice of a layer.
#include <benchmark/benchmark.h>

#include "data/common/pool.h"
#include "data/grid/edit/grid_interfaces.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"

namespace {

void build(int nx, int ny, int nz) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    p.lengthX = 1000, p.lengthY = 1000, p.lengthZ = 100;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = nz;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
}

void release() {
    orFreeOrthoSliceBuffer();
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

// 200 x 200 x 50 cells: a layer inserted into layer 10, then merged away.
void BM_InsertAndMergeLayer(benchmark::State& state) {
    build(200, 200, 50);
    for (auto _ : state) {
        // k runs down z in cells of 2: layer 10 spans z 80..82.
        if (!geiInsert3DGridInterface(kGridLayerDirection, 10, 81.0)) {
            state.SkipWithError("the insert was refused");
            break;
        }
        for (int n = 0; n < 200 * 200 * 51; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            c->selected = c->k == 10 || c->k == 11;
        }
        geiMerge3DGridInterfaces(kGridLayerDirection);
    }
    release();
}
BENCHMARK(BM_InsertAndMergeLayer)->Unit(benchmark::kMillisecond);

// The runs of one 200 x 200 layer.
void BM_BuildOrthoSlice(benchmark::State& state) {
    build(200, 200, 50);
    orthoMode = 1;
    orthoDirection = 1;
    orthoSlice = 25;
    for (auto _ : state) {
        orBuildOrthoSlice();
        int count = 0;
        benchmark::DoNotOptimize(orOrthoRuns(&count));
    }
    release();
}
BENCHMARK(BM_BuildOrthoSlice)->Unit(benchmark::kMillisecond);

}  // namespace
