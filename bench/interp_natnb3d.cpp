// 3D natural neighbour interpolation, one thread, uniform random points in
// a cube: the set-up's tetrahedralisation of 1,000,000 points (constant
// nodal functions, no corner points, so the tetrahedralisation is what is
// timed); Watson mode over 20,000 points with gradient nodal functions from
// the 64 closest at the 64^3 nodes of a grid; insertion mode over the same
// points at 20,000 random targets. The evaluation runs time the
// evaluations only.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "data/mesh/tetra.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

void quiet(int, const char*) {}

// Holds the points for the whole benchmark, while the tetrahedra last only from prepare() to
// end(). The destructor frees the points alone, so each prepare() needs its end() before the next
// pass. The fixed seed gives the same points for the same n on each run.
struct Run {
    VertexList points;
    TetraList tetras{0, nullptr};
    explicit Run(int n) {
        gnSetMessagePresenter(quiet);
        vrInitVertexList(&points);
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> u(0.0, 1000.0);
        for (int i = 0; i < n; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&points, &v);
            // The commas order the three draws, so x, y and z take successive numbers from the
            // generator.
            v->x = u(random), v->y = u(random), v->z = u(random);
            // A point at (500, 200, 300) gets 5 + 0.6 = 5.6. The y * z term keeps the field from
            // being linear, so its gradient differs from point to point.
            v->value = static_cast<float>(v->x * 0.01 + v->y * v->z * 1e-5);
        }
    }
    ~Run() { vrFreeVertexList(&points); }
    bool prepare(int weightMode, int nodal, int extrapolate) {
        // The options are globals shared by the benchmarks. Both sets go back to their defaults
        // first, so no setting of an earlier benchmark carries over, and they are filled in before
        // the initialisation call.
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.method = 1;
        nbOptions = NaturalNeighborOptions{};
        nbOptions.weightMode = weightMode;
        nbOptions.nodalFunction = nodal;
        nbOptions.nodalFunctionsFrom = 1;
        nbOptions.closestPoints = 64;
        nbOptions.extrapolate = static_cast<std::uint8_t>(extrapolate);
        inInitializeInterpolate3D();
        return inPrepareInterpolate3D(&points, &tetras, 11);
    }
    void end() {
        // Undoes prepare() in reverse: the prepared interpolation ends first, then what the
        // initialisation set up is freed.
        inEndInterpolate3D(&tetras, &points);
        inFreeInterpolate3D();
    }
};

void BM_SetUpMillionPoints(benchmark::State& state) {
    Run run(1000000);
    for (auto _ : state) {
        if (!run.prepare(0, 0, 0)) state.SkipWithError("set-up failed");
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
}

void BM_WatsonGrid64(benchmark::State& state) {
    Run run(20000);
    for (auto _ : state) {
        state.PauseTiming();
        if (!run.prepare(0, 1, 1)) state.SkipWithError("set-up failed");
        state.ResumeTiming();
        double sum = 0.0;
        std::uint8_t failed = 0;
        // Targets are the centres of 64 cells a side, 1000 / 64 = 15.625 wide: the first lies at
        // 7.8125 and the last at 992.1875, inside the cube. With i innermost, successive targets
        // are mostly neighbours.
        for (int k = 0; k < 64; ++k)
            for (int j = 0; j < 64; ++j)
                for (int i = 0; i < 64; ++i)
                    sum += inInterpolate3D((i + 0.5) * 15.625, (j + 0.5) * 15.625, (k + 0.5) * 15.625, &run.points,
                                           &run.tetras, &failed);
        // Nothing else reads the sum; without this the compiler could drop work whose result is
        // unused.
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
}

void BM_Insertion20kTargets(benchmark::State& state) {
    Run run(20000);
    std::vector<std::array<double, 3>> targets;
    // The seed must differ from the 42 in Run. Both draw x, y, z in the same order from the same
    // range, so an equal seed would put each of the 20,000 targets exactly on a data point.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < 20000; ++i) targets.push_back({u(random), u(random), u(random)});
    for (auto _ : state) {
        state.PauseTiming();
        if (!run.prepare(1, 1, 1)) state.SkipWithError("set-up failed");
        state.ResumeTiming();
        double sum = 0.0;
        std::uint8_t failed = 0;
        for (const auto& t : targets) sum += inInterpolate3D(t[0], t[1], t[2], &run.points, &run.tetras, &failed);
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_SetUpMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WatsonGrid64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Insertion20kTargets)->Unit(benchmark::kMillisecond)->Iterations(1);
