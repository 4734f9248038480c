// 2D natural neighbour interpolation, one thread, 100,000 uniform random
// points: the set-up with gradient nodal functions from the 64 closest
// points; Watson mode at a million targets on a 1000 x 1000 lattice;
// insertion mode at the 100,000 nodes of a 400 x 250 grid; and the set-up with the default
// (nodal functions from all points) on 10,000 points, and on 150,000 points
// on every core. The evaluation runs time the evaluations only. The insertion-mode run's anchor is CGAL's
// natural-neighbour coordinates at the same targets over the same points
// (when the bench is built with it): "vs_cgal" is our time per target over
// its time per target.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#if ZUV_BENCH_CGAL
#include "anchors/cgal_anchors.h"
#endif

#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "toolkit/services/messages.h"

namespace {

void quiet(int, const char*) {}

void fill(VertexList* list, int n) {
    vrInitVertexList(list);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
        v->x = u(random);
        v->y = u(random);
        v->value = static_cast<float>(v->x * 0.01 + v->y * v->y * 1e-5);
    }
}

struct Run {
    VertexList points;
    TriangleList triangles;
    explicit Run(int n) {
        gnSetMessagePresenter(quiet);
        fill(&points, n);
        trInitTriangleList(&triangles);
    }
    ~Run() { vrFreeVertexList(&points); }
    bool prepare(int weightMode, int from) {
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 3;
        nbOptions = NaturalNeighborOptions{};
        nbOptions.weightMode = weightMode;
        nbOptions.nodalFunctionsFrom = from;
        inInitializeInterpolate2D();
        return inPrepareInterpolate2D(&points, &triangles, 8);
    }
    void end() {
        inEndInterpolate2D(&triangles, &points);
        inFreeInterpolate2D();
    }
};

void setUp(benchmark::State& state, int count, int from) {
    Run run(count);
    for (auto _ : state) {
        if (!run.prepare(0, from)) state.SkipWithError("set-up failed");
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
}

void BM_SetUpClosest64(benchmark::State& state) { setUp(state, 100000, 1); }
void BM_SetUpAllPoints10k(benchmark::State& state) {
    gnSetThreadCount(1);
    setUp(state, 10000, 2);
    gnSetThreadCount(0);
}
// The default on a large set, as the program runs it: every core.
void BM_SetUpAllPoints150kEveryCore(benchmark::State& state) {
    gnSetThreadCount(0);
    state.counters["threads"] = gnThreadCount();
    setUp(state, 150000, 2);
}

void BM_WatsonMillionTargets(benchmark::State& state) {
    Run run(100000);
    for (auto _ : state) {
        state.PauseTiming();
        run.prepare(0, 1);
        state.ResumeTiming();
        double sum = 0.0;
        std::uint8_t failed = 0;
        for (int j = 0; j < 1000; ++j)
            for (int i = 0; i < 1000; ++i)
                sum += inInterpolate2D(i + 0.5, j + 0.5, &run.points, &run.triangles, &failed);
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
}

void BM_Insertion100kTargets(benchmark::State& state) {
    Run run(100000);
    // The nodes of a 400 x 250 grid, row by row, as a grid target gives them.
    std::vector<std::pair<double, double>> targets;
    for (int j = 0; j < 250; ++j)
        for (int i = 0; i < 400; ++i) targets.push_back({(i + 0.5) * 2.5, (j + 0.5) * 4.0});
    double anchor = 0.0, ours = 0.0;
#if ZUV_BENCH_CGAL
    {
        std::vector<std::array<double, 2>> points;
        for (const TinVertex* v = run.points.first; v; v = v->next) points.push_back({v->x, v->y});
        double total = 0.0;
        anchor = cgalNaturalNeighbourSeconds(points, targets, &total);
        benchmark::DoNotOptimize(total);
    }
#endif
    for (auto _ : state) {
        state.PauseTiming();
        run.prepare(1, 1);
        state.ResumeTiming();
        double sum = 0.0;
        std::uint8_t failed = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const auto& t : targets) sum += inInterpolate2D(t.first, t.second, &run.points, &run.triangles, &failed);
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
    state.counters["threads"] = 1;
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = ours / anchor;
        state.counters["ref_threads"] = 1;
    }
}

// Sibson's interpolation from nothing as an interpolation run makes it:
// Watson mode, constant nodal functions, 100,000 points, the set-up
// (triangulation and all) and the evaluation at the million nodes of a
// 1000 x 1000 grid, on the workers of the argument (0: every CPU the
// process may run on). The anchor is CGAL's triangulation and its
// natural-neighbour coordinates blended with the same values at the same
// targets, on one thread: "vs_cgal" our time over its time, "sum" and
// "cgal_sum" the sums of the values (the same interpolation gives nearly
// the same sum; the window's corner points give ours values CGAL leaves
// out beyond the hull).
void BM_Sibson100kTo1M(benchmark::State& state) {
    Run run(100000);
    std::vector<InTarget> targets;
    std::vector<std::pair<double, double>> plain;
    for (int j = 0; j < 1000; ++j)
        for (int i = 0; i < 1000; ++i) {
            targets.push_back(InTarget{i + 0.5, j + 0.5, 0.0});
            plain.push_back({i + 0.5, j + 0.5});
        }
    double anchor = 0.0, anchorSum = 0.0, ours = 0.0, prepared = 0.0;
#if ZUV_BENCH_CGAL
    {
        std::vector<std::array<double, 3>> points;
        for (const TinVertex* v = run.points.first; v; v = v->next) points.push_back({v->x, v->y, v->value});
        anchor = cgalSibsonSeconds(points, plain, &anchorSum);
    }
#endif
    std::vector<double> values(targets.size());
    gnSetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 3;
        nbOptions = NaturalNeighborOptions{};
        nbOptions.weightMode = 0;
        nbOptions.nodalFunction = 0;
        inInitializeInterpolate2D();
        if (!inPrepareInterpolate2D(&run.points, &run.triangles, 8)) state.SkipWithError("set-up failed");
        prepared = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        inInterpolateMany(true, targets.data(), static_cast<int>(targets.size()), values.data(), &run.points,
                          &run.triangles, nullptr, nullptr);
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        run.end();
        state.ResumeTiming();
    }
    double sum = 0.0;
    for (double v : values) sum += v;
    state.counters["sum"] = sum;
    state.counters["seconds"] = ours;
    state.counters["set_up_seconds"] = prepared;
    state.counters["threads"] = gnThreadCount();
    gnSetThreadCount(0);
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = ours / anchor;
        state.counters["ref_threads"] = 1;
        state.counters["cgal_seconds"] = anchor;
        state.counters["cgal_sum"] = anchorSum;
    }
}

}  // namespace

BENCHMARK(BM_Sibson100kTo1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetUpClosest64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetUpAllPoints10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetUpAllPoints150kEveryCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WatsonMillionTargets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Insertion100kTargets)->Unit(benchmark::kMillisecond)->Iterations(1);
