// 3D Delaunay tetrahedralisation: a million uniform random points in a
// cube in the spatially sorted order natural neighbour interpolation uses
// (target 15 s), 100,000 points in list order as the tessellation of mesh
// nodes takes them, and whole-unit lattices of 30^3 and 40^3 points in list
// order (every cell cospherical: the exact tests decide almost every
// conflict there). Each run builds its vertex list afresh (not timed). The
// second argument is the workers our run may use (0: every core the
// process may run on). The anchor is CGAL's Delaunay tetrahedralisation of
// the same points in the same process (when the bench is built with it):
// on one thread against our one worker, and its own parallel insertion on
// as many threads as our workers otherwise. "vs_cgal" is our time over its
// time; "threads" and "ref_threads" say how many threads each side used.
//
// The first run of each benchmark also compares the tetrahedra with the
// anchor's: "same_cells" is 1 when both sets are equal. A cospherical set
// has many Delaunay tetrahedralisations, and there the counts of the two
// ("tetrahedra", "cgal_tetrahedra") are what must agree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <unordered_map>
#include <vector>

#if ZUV_BENCH_CGAL
#include "delaunay3/delaunay3.h"
#endif

#include "data/mesh/tetra.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"

namespace {

// Messages (inverted or failed insertions) are counted, not shown.
int messagesShown = 0;
void quiet(int, const char*) { ++messagesShown; }

enum class Layout { random, lattice };

void fill(VertexList* list, int n, Layout layout) {
    vrInitVertexList(list);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    const int count = layout == Layout::lattice ? n * n * n : n;
    for (int i = 0; i < count; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
        if (layout == Layout::lattice) {
            v->x = i % n;
            v->y = (i / n) % n;
            v->z = i / (n * n);
        } else {
            v->x = u(random);
            v->y = u(random);
            v->z = u(random);
        }
    }
}

#if ZUV_BENCH_CGAL
// Our tetrahedra as sorted corner indices, sorted; index holds each
// vertex's place in the list as it was filled (the run reorders it).
std::vector<std::array<int, 4>> cellsOf(const std::unordered_map<const TinVertex*, int>& index,
                                        const TetraList* tetras) {
    std::vector<std::array<int, 4>> cells;
    for (const Tetra* t = tetras->first; t; t = t->next) {
        std::array<int, 4> cell{};
        for (int i = 0; i < 4; ++i) cell[static_cast<std::size_t>(i)] = index.at(t->vertices[i]);
        std::sort(cell.begin(), cell.end());
        cells.push_back(cell);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}
#endif

void run(benchmark::State& state, bool (*driver)(VertexList*, TetraList*), Layout layout) {
    gnSetMessagePresenter(quiet);
    messagesShown = 0;
    const int n = static_cast<int>(state.range(0));
    gnSetThreadCount(static_cast<int>(state.range(1)));
    double ours = 0.0, anchor = 0.0, anchorCells = 0.0, same = -1.0;
    int anchorThreads = 1;
    for (auto _ : state) {
        state.PauseTiming();
        VertexList vertices;
        fill(&vertices, n, layout);
        TetraList tetras;
        taInitTetraList(&tetras);
#if ZUV_BENCH_CGAL
        std::vector<std::array<double, 3>> points;
        points.reserve(static_cast<std::size_t>(vertices.count));
        std::unordered_map<const TinVertex*, int> index;
        for (const TinVertex* v = vertices.first; v; v = v->next) {
            index.emplace(v, static_cast<int>(points.size()));
            points.push_back({v->x, v->y, v->z});
        }
        const int workers = gnThreadCount();
        double parallelCells = 0.0;
        const double parallel = workers > 1 ? zuvDelaunay3ParallelSeconds(points, workers, &parallelCells) : 0.0;
        if (parallel > 0.0) {
            anchor = parallel;
            anchorCells = parallelCells;
            anchorThreads = workers;
        } else {
            anchor = zuvDelaunay3Seconds(points, &anchorCells);
            anchorThreads = 1;
        }
#endif
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        driver(&vertices, &tetras);
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
#if ZUV_BENCH_CGAL
        if (same < 0.0) same = cellsOf(index, &tetras) == zuvDelaunayCells(points) ? 1.0 : 0.0;
#endif
        state.counters["tetrahedra"] = tetras.count;
        state.counters["messages"] = messagesShown;
        taFreeTetraList(&tetras);
        vrClearTetraLinks(&vertices);
        vrFreeVertexList(&vertices);
        state.ResumeTiming();
    }
    state.counters["threads"] = gnThreadCount();
    gnSetThreadCount(0);
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = ours / anchor;
        state.counters["ref_threads"] = anchorThreads;
        state.counters["cgal_tetrahedra"] = anchorCells;
        state.counters["same_cells"] = same;
    }
}

void BM_SpatialOrder(benchmark::State& state) { run(state, ttTetrahedralizePoints, Layout::random); }
void BM_ListOrder(benchmark::State& state) { run(state, ttTesselateVertices, Layout::random); }
void BM_Lattice(benchmark::State& state) { run(state, ttTesselateVertices, Layout::lattice); }

BENCHMARK(BM_SpatialOrder)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_ListOrder)->Args({100000, 1})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Lattice)->Args({30, 1})->Args({40, 1})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
