// Vertical columns, one thread: a 100 x 100 block of columns of 100 layers
// (1 M unit hexahedra). The check with everything selected; the refinement
// of every column (to 4 M); and of the 50 x 50 block of columns at the
// centre, found by the check on that selection; and Meshes > Refine
// Elements... past its dialog on every column (options preset as the
// dialog's OK leaves them): the mode and the rebuilding of the elevation
// data set, the boundary lists and the zones. No outside library does
// column refinement: the figures stand alone. Counters: columns elements,
// elements after.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "data/datasets/dataset.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/messages.h"
#include "mesh_block.h"
#include "ui/mesh/refine/mesh_refine_command.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

using namespace benchblock;

void quiet(int, const char*) {}

// The command asks before a refinement that takes much of the free memory,
// which a busy machine may make it do: the bench goes on.
void answerYes() {
    gnSetMessagePresenter(nullptr);
    gnMessageDialogs.ready = [] { return true; };
    gnMessageDialogs.message = quiet;
    gnMessageDialogs.inquiry = [](int, const char*, const char*, const char*) { return true; };
}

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

void RefineColumns_Command_All_1M(benchmark::State& state) {
    answerYes();
    std::int32_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBlock(kBlock, false);
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        fnNewElevationFunction(&me3DMesh.nodes.scalarDataSets);
        selectColumns(true);
        Element** columns = nullptr;
        if (!mriIsVerticalColumnRefinementPossible(&count, &columns)) state.SkipWithError("no columns");
        // What OK leaves for every column: all selected, no neighbours.
        mriEmptyTransArray();
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1;
        refineMethod = 0;
        refineScope = 0;
        state.ResumeTiming();
        mrRefine3DMWithChosenOptions();
        state.PauseTiming();
        if (me3DMesh.elements.count != 4 * kBlock * kBlock * kBlock) state.SkipWithError("not every column refined");
        state.ResumeTiming();
    }
    state.counters["column_elements"] = count;
    state.counters["elements_after"] = me3DMesh.elements.count;
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    fnDeleteAllFunctions(&me3DMesh.nodes.scalarDataSets);
    clearMesh();
}
BENCHMARK(RefineColumns_Command_All_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
