// The grid display's lists: the 3D grid's face lists of 100 x 100 x 100
// cells of one material (target 0.4 s) and of a random material of eight
// per cell (2.5 s), its layer boundary list (0.2 s), and the 2D grid's
// material lists of 1000 x 1000 cells (0.5 s). One thread.
#include <benchmark/benchmark.h>

#include <random>

#include "data/datasets/material.h"
#include "data/common/pool.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "foundation/trilist.h"

namespace {

// Times the building of the lists that the grid display draws from. The benchmarks make a global
// grid, give its cells materials from this array, rebuild the lists in the timed loop and release
// everything afterwards. Cells store pointers into the array, so it has to outlive the grids. How
// materials are spread over the cells is what sets the two face-list benchmarks apart.
Material materials[8];

GridCreationParams params(int nx, int ny, int nz) {
    GridCreationParams p{};
    p.lengthX = 1000, p.lengthY = 1000, p.lengthZ = nz > 0 ? 100 : 0;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = nz;
    return p;
}

void build3D(int n, bool mixed) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    GridCreationParams p = params(n, n, n);
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, 7);
    // When not mixed, every cell points to materials[0]. When mixed, neighbours mostly differ, as
    // two random picks out of eight agree one time in eight. The fixed seed repeats the same
    // pattern on each run.
    for (int c = 0; c < n * n * n; ++c) gd3DGrid.cells[c]->material = &materials[mixed ? pick(random) : 0];
}

void release(bool is3D) {
    // The lists hang off the grid headers, so they are freed before the grid's storage goes.
    if (is3D) gdFreeGridBoundaryTrilists(&gd3DGrid);
    else mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
    gdiReleaseGridStorage(is3D);
    gmFreeAllPools();
}

void BM_FaceListsOneMaterial(benchmark::State& state) {
    build3D(100, false);
    for (auto _ : state) benchmark::DoNotOptimize(gdBuildAllGridBoundaryTrilists());
    release(true);
}
BENCHMARK(BM_FaceListsOneMaterial)->Unit(benchmark::kMillisecond);

void BM_FaceListsRandomMaterials(benchmark::State& state) {
    build3D(100, true);
    for (auto _ : state) benchmark::DoNotOptimize(gdBuildAllGridBoundaryTrilists());
    release(true);
}
BENCHMARK(BM_FaceListsRandomMaterials)->Unit(benchmark::kMillisecond);

void BM_LayerBoundaryList(benchmark::State& state) {
    build3D(100, false);
    grid3DDisplay.layerBoundary.display = 1;
    for (auto _ : state) {
        // Invalidating first makes each iteration build the list anew instead of finding the one
        // from the iteration before.
        gdInvalidate3DGridLayerBoundaryList();
        gdBuild3DGridLayerBoundaryList();
        benchmark::DoNotOptimize(gdLayerBoundaryCount);
    }
    gdInvalidate3DGridLayerBoundaryList();
    release(true);
}
BENCHMARK(BM_LayerBoundaryList)->Unit(benchmark::kMillisecond);

void BM_2DGridMaterialLists(benchmark::State& state) {
    gd2DGrid = GridHeader{};
    gd2DGrid.type = 0;
    gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
    GridCreationParams p = params(1000, 1000, 0);
    fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    // Materials alternate from one cell to the next. Because 1000 is even, cells c and c + 1000
    // get the same one, so the pattern is stripes, not a checkerboard.
    for (int c = 0; c < 1000 * 1000; ++c) gd2DGrid.cells[c]->material = &materials[c % 2];
    // The zone list is emptied and then given exactly the two materials that the cells use. The
    // created flag is only there to satisfy the call.
    mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
    std::uint8_t created = 0;
    mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, &materials[0], &created);
    mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, &materials[1], &created);
    for (auto _ : state) bdBuild2DGridMaterialTrilists();
    release(false);
}
BENCHMARK(BM_2DGridMaterialLists)->Unit(benchmark::kMillisecond);

}  // namespace
