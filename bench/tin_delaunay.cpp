// Delaunay triangulation of large point sets, one thread: a million uniform
// random points by the enclosing triangle method (1) and with the fill to
// the hull (2), a 1000 x 1000 grid of points, the convex hull method (0)
// on 100,000 points, and two nearly straight parallel lines of 8,000 points
// each at map coordinates by every method (long runs of nearly collinear
// points: a hull of thousands of points, slivers everywhere). Each run
// builds its vertex list afresh (not timed).
//
// The anchor is CGAL's Delaunay triangulation of the same points in the
// same process (when the bench is built with it): the "vs_cgal" counter is
// our time over its time, "cgal_triangles" its count of finite triangles.
#include <benchmark/benchmark.h>

#if ZUV_BENCH_CGAL
#include "anchors/cgal_anchors.h"
#endif

#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/geom2d.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

void quiet(int, const char*) {}

enum class Layout { random, grid, lines };

void fill(VertexList* list, int n, Layout layout) {
    if (layout == Layout::lines) {
        // A bow of a few millimetres over the lines' 2 km and micrometre noise.
        vrInitVertexList(list);
        std::mt19937_64 random(54);
        std::uniform_real_distribution<double> u(-1e-6, 1e-6);
        const int each = n / 2;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < each; ++i) {
                TinVertex* v = nullptr;
                vrNewVertex(list, &v);
                const double s = static_cast<double>(i) / each;
                v->x = 512345.0 + 0.25 * i;
                v->y = 4512345.0 + 3.0 * side + 0.004 * s * (1.0 - s) + u(random);
            }
        return;
    }
    const bool grid = layout == Layout::grid;
    vrInitVertexList(list);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    const int side = grid ? static_cast<int>(std::lround(std::sqrt(static_cast<double>(n)))) : 0;
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
        if (grid) {
            v->x = i % side;
            v->y = i / side;
        } else {
            v->x = u(random);
            v->y = u(random);
        }
    }
}

void triangulate(benchmark::State& state, int method, int n, Layout layout) {
    gnSetMessagePresenter(quiet);
    gmTolerance = 1e-9;
    ModuleCode = 3;
    tinOptions.displayTriangulationProgress = 0;
    tinOptions.triangulationMethod = method;
    double seconds = 0.0, anchor = 0.0;
    double anchorTriangles = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        VertexList list;
        TriangleList triangles;
        fill(&list, n, layout);
        trInitTriangleList(&triangles);
#if ZUV_BENCH_CGAL
        {
            std::vector<std::array<double, 2>> points;
            points.reserve(static_cast<std::size_t>(n));
            for (const TinVertex* v = list.first; v; v = v->next) points.push_back({v->x, v->y});
            anchor = cgalDelaunay2Seconds(points, &anchorTriangles);
        }
#endif
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool failed = tnTriangulate(&list, &triangles);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (failed) state.SkipWithError("triangulation refused");
        state.counters["triangles"] = triangles.count;
        vrClearTriangleLinks(&list);
        trFreeTriangleList(&triangles);
        vrFreeVertexList(&list);
        state.ResumeTiming();
    }
    state.counters["points_per_s"] = n / seconds;
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = seconds / anchor;
        state.counters["cgal_triangles"] = anchorTriangles;
    }
}

void BM_Delaunay_Enclosing_1M(benchmark::State& s) { triangulate(s, 1, 1000000, Layout::random); }
void BM_Delaunay_Fill_1M(benchmark::State& s) { triangulate(s, 2, 1000000, Layout::random); }
void BM_Delaunay_Fill_Grid_1000x1000(benchmark::State& s) { triangulate(s, 2, 1000000, Layout::grid); }
void BM_Delaunay_Hull_100k(benchmark::State& s) { triangulate(s, 0, 100000, Layout::random); }
void BM_Delaunay_ParallelLines_2x8000(benchmark::State& s) {
    triangulate(s, static_cast<int>(s.range(0)), 16000, Layout::lines);
}

BENCHMARK(BM_Delaunay_Enclosing_1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_Fill_1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_Fill_Grid_1000x1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_Hull_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_ParallelLines_2x8000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
