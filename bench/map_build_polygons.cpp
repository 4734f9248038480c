// Build Polygons on a 224 x 224 square lattice (100,800 two-node arcs,
// 50,176 faces): first over bare arcs, then again over the built lattice,
// where every polygon is dissolved, rebuilt and inherits from the old one.
// Each figure is also printed as a ratio to 0.84 s, the time a reference
// polygonizer takes over the same lattice on the machine the target was set on.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/map/coverage/coverage.h"
#include "data/map/topology/build_polygons.h"

namespace {

constexpr int kCells = 224;
constexpr double kReferenceSeconds = 0.84;

void lattice() {
    feFreeAllCoverages();
    feInitCoverages();
    Coverage* c = currentCoverage;
    std::vector<FeaturePoint*> nodes(static_cast<std::size_t>(kCells + 1) * (kCells + 1));
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            FeaturePoint* p = nullptr;
            feNewFeaturePoint(c, &p, 'n');
            p->x = i, p->y = j;
            nodes[static_cast<std::size_t>(j) * (kCells + 1) + i] = p;
        }
    const auto join = [c](FeaturePoint* a, FeaturePoint* b) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(c, &r);
        r->beginNode = a, r->endNode = b;
        feLinkArcToNodes(r);
    };
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            FeaturePoint* p = nodes[static_cast<std::size_t>(j) * (kCells + 1) + i];
            if (i < kCells) join(p, nodes[static_cast<std::size_t>(j) * (kCells + 1) + i + 1]);
            if (j < kCells) join(p, nodes[static_cast<std::size_t>(j + 1) * (kCells + 1) + i]);
        }
}

void selectAll() {
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) a->selected = 1;
}

// The polygons made, the reference time over this one (above 1: faster),
// and an empty map again.
void finish(benchmark::State& state) {
    state.counters["polygons"] = currentCoverage->polys.count - 1;
    state.counters["x_reference"] = benchmark::Counter(kReferenceSeconds, benchmark::Counter::kIsIterationInvariantRate);
    feFreeAllCoverages();
}

void BM_BuildPolygonsFromArcs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        lattice();
        selectAll();
        state.ResumeTiming();
        feBuildPolygons();
    }
    finish(state);
}
BENCHMARK(BM_BuildPolygonsFromArcs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RebuildBuiltLattice(benchmark::State& state) {
    lattice();
    selectAll();
    feBuildPolygons();
    for (auto _ : state) {
        state.PauseTiming();
        selectAll();
        state.ResumeTiming();
        feBuildPolygons();
    }
    finish(state);
}
BENCHMARK(BM_RebuildBuiltLattice)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
