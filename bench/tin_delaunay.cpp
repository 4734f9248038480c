// Delaunay triangulation of large point sets, one thread: a million uniform
// random points by the enclosing triangle method (1) and with the fill to
// the hull (2), a 1000 x 1000 grid of points, the convex hull method (0)
// on 100,000 points, and two nearly straight parallel lines of 8,000 points
// each at map coordinates by every method (long runs of nearly collinear
// points: a hull of thousands of points, slivers everywhere). Each run
// builds its vertex list afresh (not timed).
//
// The million-point runs take the workers they may use as their argument
// (0: every CPU the process may run on, 1: one worker).
//
// The anchor is CGAL's Delaunay triangulation of the same points in the
// same process, on one thread (when the bench is built with it): the
// "vs_cgal" counter is our time over its time, "cgal_triangles" its count
// of finite triangles, "threads" and "ref_threads" the threads each side
// used. The first run also compares the triangles: "same_triangles" is 1
// when both sets are equal. Cocircular points (the lattice) have many
// Delaunay triangulations; there the counts must agree.
#include <benchmark/benchmark.h>

#if ZUV_BENCH_CGAL
#include "anchors/cgal_anchors.h"
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <unordered_map>
#include <vector>

#include "foundation/geom2d.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/services/messages.h"
#include "foundation/parallel.h"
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

#if ZUV_BENCH_CGAL
// Our triangles as sorted corner indices, sorted; index holds each
// vertex's place in the list as it was filled.
std::vector<std::array<int, 3>> trianglesOf(const std::unordered_map<const TinVertex*, int>& index,
                                            const TriangleList* triangles) {
    std::vector<std::array<int, 3>> out;
    for (const TinTriangle* t = triangles->first; t; t = t->next) {
        std::array<int, 3> corners{index.at(t->corners[0]), index.at(t->corners[1]), index.at(t->corners[2])};
        std::sort(corners.begin(), corners.end());
        out.push_back(corners);
    }
    std::sort(out.begin(), out.end());
    return out;
}
#endif

void triangulate(benchmark::State& state, int method, int n, Layout layout, int workers = 0) {
    gnSetThreadCount(workers);
    gnSetMessagePresenter(quiet);
    gmTolerance = 1e-9;
    ModuleCode = 3;
    tinOptions.displayTriangulationProgress = 0;
    tinOptions.triangulationMethod = method;
    double seconds = 0.0, anchor = 0.0;
    double anchorTriangles = 0.0, same = -1.0;
    for (auto _ : state) {
        state.PauseTiming();
        VertexList list;
        TriangleList triangles;
        fill(&list, n, layout);
        trInitTriangleList(&triangles);
#if ZUV_BENCH_CGAL
        std::vector<std::array<double, 2>> points;
        std::unordered_map<const TinVertex*, int> index;
        points.reserve(static_cast<std::size_t>(n));
        for (const TinVertex* v = list.first; v; v = v->next) {
            index.emplace(v, static_cast<int>(points.size()));
            points.push_back({v->x, v->y});
        }
        anchor = cgalDelaunay2Seconds(points, &anchorTriangles);
#endif
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool failed = tnTriangulate(&list, &triangles);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (failed) state.SkipWithError("triangulation refused");
#if ZUV_BENCH_CGAL
        if (same < 0.0 && !failed) same = trianglesOf(index, &triangles) == cgalDelaunay2Triangles(points) ? 1.0 : 0.0;
#endif
        state.counters["triangles"] = triangles.count;
        vrClearTriangleLinks(&list);
        trFreeTriangleList(&triangles);
        vrFreeVertexList(&list);
        state.ResumeTiming();
    }
    state.counters["points_per_s"] = n / seconds;
    state.counters["threads"] = gnThreadCount();
    gnSetThreadCount(0);
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = seconds / anchor;
        state.counters["ref_threads"] = 1;
        state.counters["cgal_triangles"] = anchorTriangles;
        state.counters["same_triangles"] = same;
    }
}

void BM_Delaunay_Enclosing_1M(benchmark::State& s) {
    triangulate(s, 1, 1000000, Layout::random, static_cast<int>(s.range(0)));
}
void BM_Delaunay_Fill_1M(benchmark::State& s) { triangulate(s, 2, 1000000, Layout::random, static_cast<int>(s.range(0))); }
void BM_Delaunay_Fill_Grid_1000x1000(benchmark::State& s) {
    triangulate(s, 2, 1000000, Layout::grid, static_cast<int>(s.range(0)));
}
void BM_Delaunay_Hull_100k(benchmark::State& s) { triangulate(s, 0, 100000, Layout::random); }
void BM_Delaunay_ParallelLines_2x8000(benchmark::State& s) {
    triangulate(s, static_cast<int>(s.range(0)), 16000, Layout::lines);
}

BENCHMARK(BM_Delaunay_Enclosing_1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_Fill_1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_Fill_Grid_1000x1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_Hull_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Delaunay_ParallelLines_2x8000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
