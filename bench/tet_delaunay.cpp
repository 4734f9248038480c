// 3D Delaunay tetrahedralisation, one thread: a million uniform random
// points in a cube in the spatially sorted order natural neighbour
// interpolation uses (target 15 s), and 100,000 points in list order as
// the tessellation of mesh nodes takes them. Each run builds its vertex
// list afresh (not timed).
#include <benchmark/benchmark.h>

#include <random>

#include "mesh/tetra.h"
#include "mesh/tetra/tetrahedralize.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"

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
    for (auto _ : state) {
        state.PauseTiming();
        VertexList vertices;
        fill(&vertices, n);
        TetraList tetras;
        taInitTetraList(&tetras);
        state.ResumeTiming();
        driver(&vertices, &tetras);
        state.PauseTiming();
        state.counters["tetrahedra"] = tetras.count;
        state.counters["messages"] = messagesShown;
        taFreeTetraList(&tetras);
        vrClearTetraLinks(&vertices);
        vrFreeVertexList(&vertices);
        state.ResumeTiming();
    }
}

void BM_SpatialOrder(benchmark::State& state) { run(state, ttTetrahedralizePoints); }
void BM_ListOrder(benchmark::State& state) { run(state, ttTesselateVertices); }

BENCHMARK(BM_SpatialOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ListOrder)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
