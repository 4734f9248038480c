// Refining selected elements of a 3D mesh with transitions, one thread: a
// 100^3 block of hexahedra (1 M, plane faces) with a 100 x 100 x 10 slab
// selected, kept in kind and into tetrahedra, and 1,000 scattered single
// hexahedra kept in kind (each with its 26 neighbours in transition). The
// time is the whole mode: seeding, the selected elements, the transition
// pass and the relink of the mesh. No outside library refines with
// transitions: the figures stand alone. Counters: selected, elements after.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "mesh_block.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

using namespace benchblock;

void quiet(int, const char*) {}

constexpr int kBlock = 100;

// Selects the cells (i, j, k) the rule picks; the count.
template <typename Rule>
int selectCells(Rule rule) {
    std::vector<Element*> cells(static_cast<std::size_t>(me3DMesh.elements.count));
    std::size_t at = cells.size();
    for (Element* e = me3DMesh.elements.first; e; e = e->next) cells[--at] = e;
    int n = 0;
    for (int k = 0; k < kBlock; ++k)
        for (int j = 0; j < kBlock; ++j)
            for (int i = 0; i < kBlock; ++i)
                if (rule(i, j, k)) {
                    cells[static_cast<std::size_t>((k * kBlock + j) * kBlock + i)]->selected = 1;
                    ++n;
                }
    return n;
}

template <typename Rule>
void refineSelected(benchmark::State& state, int method, Rule rule) {
    gnSetMessagePresenter(quiet);
    int selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBlock(kBlock, false);
        selected = selectCells(rule);
        refineScope = 1;
        refineMethod = method;
        refineFineness = 1;
        state.ResumeTiming();
        if (mriRefineSelected3DElementsFineAndRetainTypes() != 0) state.SkipWithError("the refinement failed");
    }
    state.counters["selected"] = selected;
    state.counters["elements_after"] = me3DMesh.elements.count;
    clearMesh();
}

void RefineSelected_Slab_Retain_1M(benchmark::State& state) {
    refineSelected(state, 2, [](int, int, int k) { return k >= 45 && k < 55; });
}
BENCHMARK(RefineSelected_Slab_Retain_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void RefineSelected_Slab_Tets_1M(benchmark::State& state) {
    refineSelected(state, 1, [](int, int, int k) { return k >= 45 && k < 55; });
}
BENCHMARK(RefineSelected_Slab_Tets_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// 1,000 cells on a lattice of every tenth cell, none touching another.
void RefineSelected_Scattered_Retain_1M(benchmark::State& state) {
    refineSelected(state, 2, [](int i, int j, int k) { return i % 10 == 5 && j % 10 == 5 && k % 10 == 5; });
}
BENCHMARK(RefineSelected_Scattered_Retain_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
