// Grid contouring, one thread: the layer contour information of a
// cell-centred 3D grid of 200 x 200 x 50 cells in Quality (target 1.5 s)
// and Speed (0.8 s); the cell gradients of a 1000 x 1000 2D grid (0.6 s);
// the direct road of a 1000 x 1000 2D grid into a counting sink (0.3 s)
// and the build of its temporary TIN (1.5 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/display/contour_options.h"
#include "data/common/pool.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_contours_ui.h"
#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/tin/tin.h"

namespace {

// Runs the contouring routines on grids that carry a smooth analytic field, so the contours have
// real shape to follow. The builders fill the global grid headers and options, the timed loops
// call the routines that read them, and release tears the grid down at the end of a benchmark.
// This shared state means that the benchmarks must run one after another, with a release between
// two builds. The counter here sits at namespace scope because the sink that raises it captures
// nothing.
long sentTriangles = 0;

// An nz of 0 asks for a flat grid, with no cells and no length in z; build2D relies on this.
GridCreationParams params(int nx, int ny, int nz) {
    GridCreationParams p{};
    p.lengthX = 1000, p.lengthY = 1000, p.lengthZ = nz > 0 ? 100 : 0;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = nz;
    return p;
}

double field(double x, double y, double z) { return std::sin(x * 0.01) * std::cos(y * 0.008) + 0.01 * z; }

// Returns one value per cell, taken at the cell's centre. Cell ids start at 1, so the value of
// cell id is at index id - 1. The header is overwritten without freeing what it pointed to, so an
// earlier grid must have been released.
std::vector<float> build3D(int n, int nz, int optimize) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    grid3DDisplay.layerDisplayOption = 2;
    grid3DDisplay.layerOptimizeOption = optimize;
    contourOptions.intervalOption = 2;
    GridCreationParams p = params(n, n, nz);
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    std::vector<float> v(static_cast<std::size_t>(n) * n * nz);
    for (std::size_t id = 1; id <= v.size(); ++id) {
        const Mpoint3 c = gdGet3DGridCellCenter(static_cast<int>(id));
        v[id - 1] = static_cast<float>(field(c.x, c.y, c.z));
    }
    return v;
}

void build2D(int n, int type) {
    gd2DGrid = GridHeader{};
    gd2DGrid.type = type;
    gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
    GridCreationParams p = params(n, n, 0);
    fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    // A grid of n x n cells has (n + 1) x (n + 1) nodes: 1,002,001 for n = 1000. Ids count from 1,
    // the node array from 0.
    for (int id = 1; id <= (n + 1) * (n + 1); ++id) {
        const Mpoint3 q = gdGet2DGridNodeXYZ(id);
        gd2DGrid.nodes[id - 1]->value = static_cast<float>(field(q.x, q.y, 0));
    }
}

// The pools go last, so the three calls before it still find them intact.
void release(bool is3D) {
    gdFreeGridDisplayArrays(3);
    gdFreeGridValueBuffers();
    gdiReleaseGridStorage(is3D);
    gmFreeAllPools();
}

void layerInfo(benchmark::State& state, int optimize) {
    const std::vector<float> v = build3D(200, 50, optimize);
    for (auto _ : state) {
        // The display arrays are set up inside the timed loop, so their cost is part of the
        // result.
        gdAllocGridDisplayArrays(0, 0, 0, -1);
        gdiGenerateLayerContourInfo(v.data(), 1);
    }
    release(true);
}

void BM_LayerContourInfoQuality(benchmark::State& state) { layerInfo(state, 1); }
BENCHMARK(BM_LayerContourInfoQuality)->Unit(benchmark::kMillisecond);

void BM_LayerContourInfoSpeed(benchmark::State& state) { layerInfo(state, 0); }
BENCHMARK(BM_LayerContourInfoSpeed)->Unit(benchmark::kMillisecond);

void BM_CellGradients2D(benchmark::State& state) {
    build2D(1000, 1);
    std::vector<float> v(1000u * 1000u);
    for (int id = 1; id <= 1000 * 1000; ++id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        v[static_cast<std::size_t>(id) - 1] = static_cast<float>(field(c.x, c.y, 0));
    }
    for (auto _ : state) gdCalc2DGridCellContourInfo(v.data());
    release(false);
}
BENCHMARK(BM_CellGradients2D)->Unit(benchmark::kMillisecond);

void BM_DirectRoad2D(benchmark::State& state) {
    build2D(1000, 0);
    // With a sink in place the triangles are counted instead of drawn. It is cleared after the
    // loop, so that later benchmarks do not send their triangles here.
    gdiContourTriangleSink = [](const double*, const double*, const double*, double, double, double, double, double) {
        ++sentTriangles;
    };
    for (auto _ : state) gdDisplay2DGridContours(nullptr);
    gdiContourTriangleSink = nullptr;
    benchmark::DoNotOptimize(sentTriangles);
    release(false);
}
BENCHMARK(BM_DirectRoad2D)->Unit(benchmark::kMillisecond);

void BM_TinRoadBuild2D(benchmark::State& state) {
    build2D(1000, 0);
    for (auto _ : state) {
        Tin* tin = tnNewGenericTin();
        gdBuild2DGridContourLists(&tin->triangles, &tin->vertices);
        // Deleting the TIN is kept off the clock. A new one is made per iteration, so the build
        // starts from new lists.
        state.PauseTiming();
        tnDeleteTin(&tin);
        state.ResumeTiming();
    }
    release(false);
}
BENCHMARK(BM_TinRoadBuild2D)->Unit(benchmark::kMillisecond);

}  // namespace
