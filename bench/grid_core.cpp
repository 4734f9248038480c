// The 3D grid's hot paths: building a grid of two million cells, and
// locating the cell that contains a point.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"

namespace {

// Times two operations on the global 3D grid, its construction and the search for the cell around
// a point. Both benchmarks go through build, which starts from an empty header, and release, which
// frees the grid's storage and then the pools. A build must be followed by a release before the
// next one, since resetting the header drops its pointers to the old grid.
GridCreationParams params(int nx, int ny, int nz) {
    GridCreationParams p{};
    p.lengthX = 1000, p.lengthY = 1000, p.lengthZ = 100;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = nz;
    return p;
}

void build(int nx, int ny, int nz) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 0;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p = params(nx, ny, nz);
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
}

void release() {
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

// 200 x 200 x 50: two million cells and 2.06 million nodes.
void BM_Build3DGrid(benchmark::State& state) {
    for (auto _ : state) {
        build(200, 200, 50);
        benchmark::DoNotOptimize(gd3DGrid.cells);
        // The release has to happen in every iteration, but with the clock stopped, so that
        // construction alone is measured.
        state.PauseTiming();
        release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200 * 200 * 50);
}
BENCHMARK(BM_Build3DGrid)->Unit(benchmark::kMillisecond);

void BM_Find3DGridCellContaining(benchmark::State& state) {
    build(200, 200, 50);
    std::mt19937 random(7);
    // The ranges reach past 0..1000 in x and y and 0..100 in z, so about 87% of the points fall
    // within those bounds and the search is also timed on points beyond them.
    std::uniform_real_distribution<double> xy(-10, 1010), z(-5, 105);
    std::vector<double> points(3 * 1000000);
    for (std::size_t q = 0; q < points.size(); q += 3) {
        points[q] = xy(random);
        points[q + 1] = xy(random);
        points[q + 2] = z(random);
    }
    for (auto _ : state) {
        for (std::size_t q = 0; q < points.size(); q += 3)
            benchmark::DoNotOptimize(gdFind3DGridCellContaining(points[q], points[q + 1], points[q + 2]));
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    release();
}
BENCHMARK(BM_Find3DGridCellContaining)->Unit(benchmark::kMillisecond);

}  // namespace
