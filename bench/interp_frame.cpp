// Interpolation runs, one thread: 100,000 uniform random points and a
// million targets on a 1000 x 1000 lattice over the same square, preparation
// and evaluation timed together. 2D: the default method (gradient IDW over
// 16 points found by rings), the same with global searches, Clough-Tocher
// and linear. 3D: gradient IDW over the 32 nearest, and the octant search
// on 20,000 points and 100,000 targets.
#include <benchmark/benchmark.h>

#include <random>

#include "work/interp/frame/interpolate.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Drives the interpolation calls directly on point lists held in memory, without a grid or data
// set files. Both runners follow the same cycle: set the global options, initialise, prepare,
// evaluate on a lattice, end, free. The whole cycle repeats in every iteration, so preparation is
// paid for each time, while the points are generated once beforehand. The wrappers at the end
// differ only in the arguments they pass. This presenter drops messages.
void quiet(int, const char*) {}

// Initialises the list itself, so callers pass a bare one and free it later. The fixed seed gives
// the same points for equal arguments.
void fill(VertexList* list, int n, bool threeD) {
    vrInitVertexList(list);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
        v->x = u(random);
        v->y = u(random);
        v->z = threeD ? u(random) : 0.0;
        v->value = static_cast<float>(v->x * 0.01 + v->y * v->y * 1e-5 + v->z * 0.002);
    }
}

void run2D(benchmark::State& state, int method, int local) {
    gnSetMessagePresenter(quiet);
    VertexList points;
    TriangleList triangles;
    fill(&points, 100000, false);
    trInitTriangleList(&triangles);
    for (auto _ : state) {
        // Options are reset before the method and search flags are set, so nothing from an earlier
        // run survives.
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = method;
        inOptions2D.nodalSearchLocal = local;
        inOptions2D.weightsSearchLocal = local;
        inInitializeInterpolate2D();
        inPrepareInterpolate2D(&points, &triangles, 0);
        double sum = 0.0;
        std::uint8_t failed = 0;
        for (int j = 0; j < 1000; ++j)
            for (int i = 0; i < 1000; ++i) sum += inInterpolate2D(i + 0.5, j + 0.5, &points, &triangles, &failed);
        benchmark::DoNotOptimize(sum);
        inEndInterpolate2D(&triangles, &points);
        inFreeInterpolate2D();
    }
    vrFreeVertexList(&points);
}

void run3D(benchmark::State& state, int points3, int side, int octants) {
    gnSetMessagePresenter(quiet);
    VertexList points;
    fill(&points, points3, true);
    for (auto _ : state) {
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.weightsQuadrantOption = octants;
        inOptions3D.nodalQuadrantOption = octants;
        inInitializeInterpolate3D();
        inPrepareInterpolate3D(&points, nullptr, 0);
        double sum = 0.0;
        std::uint8_t failed = 0;
        // Spreads side x side targets over the square, whatever their number: side 316 gives a
        // step of about 3.16. All lie in the plane z = 500, halfway up the cloud of points.
        const double step = 1000.0 / side;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                sum += inInterpolate3D((i + 0.5) * step, (j + 0.5) * step, 500.0, &points, nullptr, &failed);
        benchmark::DoNotOptimize(sum);
        inEndInterpolate3D(nullptr, &points);
        inFreeInterpolate3D();
    }
    vrFreeVertexList(&points);
}

void BM_IdwGradientLocal(benchmark::State& s) { run2D(s, 1, 1); }
void BM_IdwGradientGlobal(benchmark::State& s) { run2D(s, 1, 0); }
void BM_CloughTocher(benchmark::State& s) { run2D(s, 2, 1); }
void BM_Linear(benchmark::State& s) { run2D(s, 0, 1); }
void BM_Idw3DNearest32(benchmark::State& s) { run3D(s, 100000, 1000, 0); }
// 316 x 316 is 99,856, the nearest square to 100,000 targets.
void BM_Idw3DOctants(benchmark::State& s) { run3D(s, 20000, 316, 1); }

}  // namespace

// One iteration is enough here, as it already covers a full preparation and a million evaluations.
BENCHMARK(BM_IdwGradientLocal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdwGradientGlobal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CloughTocher)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Linear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Idw3DNearest32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Idw3DOctants)->Unit(benchmark::kMillisecond)->Iterations(1);
