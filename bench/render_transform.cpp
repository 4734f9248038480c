// Projection of a million world points through the view: the per-vertex
// cost of every redraw.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/types.h"
#include "render/view/view.h"

namespace {

// Times two per-point view calls over one fixed cloud of points: vwTransformPoint, which rewrites
// the point, and vwWorldToScreen, which hands back a screen position. Both benchmarks call setView
// first, as the projection depends on the shared vwView state.
constexpr int kPoints = 1000000;

const std::vector<Mpoint3>& points() {
    static const std::vector<Mpoint3> p = [] {
        std::vector<Mpoint3> v(kPoints);
        // The fixed seed gives both benchmarks, and repeated runs of one build, the same points.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> d(-5000.0, 5000.0);
        for (Mpoint3& q : v) q = {d(random), d(random), d(random) * 0.1};
        return v;
    }();
    return p;
}

void setView(double theta, double alpha) {
    static bool made = vwAllocViewMatrices();
    (void)made;
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwView.zMagnification = 5.0;
    vwDeriveViewFlags();
    vwBuildViewMatrix();
    vwView.xScale = 0.08;
    vwView.xOffset = 400.0;
    vwView.yScale = -0.08;
    vwView.yOffset = 300.0;
}

void BM_TransformPoint(benchmark::State& state) {
    setView(30.0, 40.0);
    std::vector<Mpoint3> work = points();
    for (auto _ : state) {
        for (Mpoint3& p : work) vwTransformPoint(&p.x);
        benchmark::ClobberMemory();
        // The pass has overwritten its input, so the world points are copied back off the clock;
        // otherwise the next pass would project already projected points.
        state.PauseTiming();
        work = points();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformPoint)->Unit(benchmark::kMillisecond);

// Screen positions in an oblique view (through the matrix) and in plan
// view (the 2D mapping alone).
void BM_WorldToScreen(benchmark::State& state) {
    // Argument 1 gives the plan view, 0 the oblique one.
    const bool plan = state.range(0) != 0;
    setView(plan ? 0.0 : 30.0, plan ? 90.0 : 40.0);
    const std::vector<Mpoint3>& p = points();
    for (auto _ : state) {
        // Summing both coordinates and handing on the sum keeps the calls from being optimised
        // away.
        double sum = 0.0;
        for (const Mpoint3& q : p) {
            double sx, sy;
            vwWorldToScreen(q.x, q.y, q.z, &sx, &sy);
            sum += sx + sy;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_WorldToScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
