// TIN editing at size, one thread: uniform subdivision by 4 of a TIN of
// about 100,000 triangles (some 750,000 new vertices inserted), and the
// intersection lines of two such TINs crossing each other, drawn into a
// counting recorder. Each run builds its TINs afresh (not timed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "foundation/geom2d.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// Measures two editing operations that take their input from globals rather than arguments. setUp
// fixes the options and the view, makeTin builds reproducible surfaces, and each benchmark then
// registers its TINs as active or selected before starting the clock. Intersection lines go to a
// recorder whose callbacks count them instead of drawing. Building and deleting happen while the
// benchmark's timer is paused.
void quiet(int, const char*) {}

long segments = 0;
// One count per line-to call: a polyline through five points adds four, since its opening move
// goes to ignoreMove.
void countLine(double, double) { ++segments; }
void ignoreMove(double, double) {}

// About 2 n triangles over a 1000 x 1000 square; z a tilted, wavy surface.
Tin* makeTin(int n, unsigned seed, double tilt) {
    Tin* tin = tnNewTin();
    // A fixed seed repeats the same points in each run; different seeds give the two crossing TINs
    // different vertices.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        v->x = u(random);
        v->y = u(random);
        // The waves do not depend on tilt, so surfaces with tilts 0.0 and 0.2 differ by 0.2 * (x -
        // 500): -100 at x = 0, 100 at x = 1000. They therefore cross near x = 500.
        v->z = tilt * (v->x - 500.0) + 10.0 * std::sin(v->y / 37.0) + 5.0 * std::cos(v->x / 23.0);
    }
    tnTriangulate(&tin->vertices, &tin->triangles);
    return tin;
}

// Must run before makeTin, whose triangulation depends on these options. The matrices are
// allocated before the identity is written into one.
void setUp() {
    gnSetMessagePresenter(quiet);
    gmTolerance = 1e-9;
    ModuleCode = 3;
    tinOptions.displayTriangulationProgress = 0;
    tinOptions.triangulationMethod = 2;
    vwAllocViewMatrices();
    vwSetIdentity(vwView.viewMatrix);
    vwView.planView = 1;
    vwView.xScale = vwView.yScale = 1.0;
}

void BM_Subdivide_By4_100k(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        state.PauseTiming();
        Tin* tin = makeTin(50000, 7, 0.1);
        tnSetActiveTin(tin);
        // Taken before the call because the same TIN is subdivided in place and counted again
        // afterwards.
        const int before = tin->triangles.count;
        tnSubdivisionFactor = 4;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        tnSubdivideTin();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["triangles_before"] = before;
        state.counters["triangles_after"] = tin->triangles.count;
        // A ratio to 2.5 seconds: a run of 2 s shows 0.8, and values above 1 are slower than that
        // mark.
        state.counters["vs_2.5s"] = seconds / 2.5;
        tnDeleteAllTins();
        state.ResumeTiming();
    }
}

void BM_IntersectTins_2x100k(benchmark::State& state) {
    setUp();
    RdDrawRecorder recorder;
    recorder.moveTo = ignoreMove;
    recorder.lineTo = countLine;
    rdDrawRecorder = &recorder;
    for (auto _ : state) {
        state.PauseTiming();
        Tin* a = makeTin(50000, 7, 0.0);
        Tin* b = makeTin(50000, 8, 0.2);
        seInsertTinIntoSelectedTins(a, 0);
        seInsertTinIntoSelectedTins(b, 0);
        // Reset after both TINs are built, so the counter covers this iteration's intersection
        // alone.
        segments = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        tnIntersectTins();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["triangles"] = a->triangles.count + b->triangles.count;
        state.counters["segments"] = static_cast<double>(segments);
        state.counters["vs_1s"] = seconds;
        tnDeleteAllTins();
        state.ResumeTiming();
    }
    // The recorder is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    rdDrawRecorder = nullptr;
}

BENCHMARK(BM_Subdivide_By4_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IntersectTins_2x100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
