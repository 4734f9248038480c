// Vertical columns, one thread: a 100 x 100 block of columns of 100 layers
// (1 M unit hexahedra). The check with everything selected; the refinement
// of every column (to 4 M); and of the 50 x 50 block of columns at the
// centre, found by the check on that selection. No outside library does
// column refinement: the figures stand alone. Counters: columns elements,
// elements after.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "mesh_block.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

using namespace benchblock;

void quiet(int, const char*) {}

constexpr int kBlock = 100;
constexpr int kLow = 25, kHigh = 75;

void selectColumns(bool all) {
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        const bool inside = e->centroidX > kLow && e->centroidX < kHigh && e->centroidY > kLow && e->centroidY < kHigh;
        e->selected = all || inside;
        e->mark = 0;
    }
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
}

void RefineColumns_CheckAll_1M(benchmark::State& state) {
    gnSetMessagePresenter(quiet);
    std::int32_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBlock(kBlock, false);
        selectColumns(true);
        state.ResumeTiming();
        Element** columns = nullptr;
        if (!mriIsVerticalColumnRefinementPossible(&count, &columns)) state.SkipWithError("no columns");
        state.PauseTiming();
        mriFreeColumnArray();
        mriEmptyTransArray();
        state.ResumeTiming();
    }
    state.counters["column_elements"] = count;
    clearMesh();
}
BENCHMARK(RefineColumns_CheckAll_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void refine(benchmark::State& state, bool all) {
    gnSetMessagePresenter(quiet);
    std::int32_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBlock(kBlock, false);
        selectColumns(all);
        Element** columns = nullptr;
        if (!mriIsVerticalColumnRefinementPossible(&count, &columns)) state.SkipWithError("no columns");
        if (all) mriEmptyTransArray();
        refineMethod = 0;
        refineScope = all ? 0 : 1;
        state.ResumeTiming();
        if (mriRefineVerticalColumn()) state.SkipWithError("refinement failed");
        state.PauseTiming();
        mriFreeColumnArray();
        mriEmptyTransArray();
        state.ResumeTiming();
    }
    state.counters["column_elements"] = count;
    state.counters["elements_after"] = me3DMesh.elements.count;
    clearMesh();
}

void RefineColumns_All_1M(benchmark::State& state) { refine(state, true); }
BENCHMARK(RefineColumns_All_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void RefineColumns_Block50_1M(benchmark::State& state) { refine(state, false); }
BENCHMARK(RefineColumns_Block50_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
