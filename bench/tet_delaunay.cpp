// 3D Delaunay tetrahedralisation, one thread: a million uniform random
// points in a cube in the spatially sorted order natural neighbour
// interpolation uses (target 15 s), and 100,000 points in list order as
// the tessellation of mesh nodes takes them. Each run builds its vertex
// list afresh (not timed). The anchor is CGAL's Delaunay tetrahedralisation
// of the same points in the same process (when the bench is built with it):
// "vs_cgal" is our time over its time.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <random>
#include <vector>

#if ZUV_BENCH_CGAL
#include "delaunay3/delaunay3.h"
#endif

#include "data/mesh/tetra.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Messages (inverted or failed insertions) are counted, not shown.
int messagesShown = 0;
void quiet(int, const char*) { ++messagesShown; }

void fill(VertexList* list, int n) {
    vrInitVertexList(list);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(list, &v);
        v->x = u(random);
        v->y = u(random);
        v->z = u(random);
    }
}

void run(benchmark::State& state, bool (*driver)(VertexList*, TetraList*)) {
    gnSetMessagePresenter(quiet);
    messagesShown = 0;
    const int n = static_cast<int>(state.range(0));
    double ours = 0.0, anchor = 0.0, anchorCells = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        VertexList vertices;
        fill(&vertices, n);
        TetraList tetras;
        taInitTetraList(&tetras);
#if ZUV_BENCH_CGAL
        {
            std::vector<std::array<double, 3>> points;
            points.reserve(static_cast<std::size_t>(n));
            for (const TinVertex* v = vertices.first; v; v = v->next) points.push_back({v->x, v->y, v->z});
            anchor = zuvDelaunay3Seconds(points, &anchorCells);
        }
#endif
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        driver(&vertices, &tetras);
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        state.counters["tetrahedra"] = tetras.count;
        state.counters["messages"] = messagesShown;
        taFreeTetraList(&tetras);
        vrClearTetraLinks(&vertices);
        vrFreeVertexList(&vertices);
        state.ResumeTiming();
    }
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = ours / anchor;
        state.counters["cgal_tetrahedra"] = anchorCells;
    }
}

void BM_SpatialOrder(benchmark::State& state) { run(state, ttTetrahedralizePoints); }
void BM_ListOrder(benchmark::State& state) { run(state, ttTesselateVertices); }

BENCHMARK(BM_SpatialOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ListOrder)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
