// The hexahedron transitions, one thread: a 100^3 block of jittered
// hexahedra (1 M) all classified, with the nodes of the 50^3 block at its
// centre flagged at random (a chance of 0.3) and those 125,000 hexahedra
// replaced by the templates of their cases (the whole-element ones for 0
// and -2), under both methods. The point sharing is set up and seeded
// before the clock starts, as a command does before its pass. No outside
// library does these templates: the figure stands alone. Counters:
// hexahedra classified and replaced, elements after, and the seconds of
// the classification and of the replacement apart.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "data/common/module_codes.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "mesh_block.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

namespace {

using namespace benchblock;

void quiet(int, const char*) {}

constexpr int kBlock = 100;
constexpr int kLow = 25, kHigh = 75;  // the flagged cells: [kLow, kHigh) on each axis

void transitions(benchmark::State& state, int method) {
    gnSetMessagePresenter(quiet);
    int replaced = 0;
    double classifying = 0.0, replacing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBlock(kBlock, true);
        // Both lists hold the newest first.
        std::vector<MeshNode*> nodes(static_cast<std::size_t>(me3DMesh.nodes.count));
        std::size_t at = nodes.size();
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) nodes[--at] = n;
        std::vector<Element*> hexahedra(static_cast<std::size_t>(me3DMesh.elements.count));
        at = hexahedra.size();
        for (Element* e = me3DMesh.elements.first; e; e = e->next) hexahedra[--at] = e;
        std::mt19937 rng(3);
        std::bernoulli_distribution flagged(0.3);
        for (int k = kLow; k <= kHigh; ++k)
            for (int j = kLow; j <= kHigh; ++j)
                for (int i = kLow; i <= kHigh; ++i)
                    nodes[static_cast<std::size_t>((k * (kBlock + 1) + j) * (kBlock + 1) + i)]->mark = flagged(rng);
        refineScope = 0;
        refineMethod = method;
        showRefineProgress = 0;
        if (mriSetUpWorldNodesHashing(MODULE_3DMESH)) state.SkipWithError("no point sharing");
        for (MeshNode* n : nodes) mriEnterNodeIntoHashing(n);
        std::vector<std::int32_t> cases(hexahedra.size());
        std::vector<std::array<std::int32_t, 8>> rotations(hexahedra.size());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t h = 0; h < hexahedra.size(); ++h) {
            cases[h] = -1;
            mriClassifyHexahedron(hexahedra[h], &cases[h], rotations[h].data());
        }
        const auto t1 = std::chrono::steady_clock::now();
        replaced = 0;
        for (int k = kLow; k < kHigh; ++k)
            for (int j = kLow; j < kHigh; ++j)
                for (int i = kLow; i < kHigh; ++i) {
                    const std::size_t h = static_cast<std::size_t>((k * kBlock + j) * kBlock + i);
                    Element* e = hexahedra[h];
                    const int c = cases[h];
                    int result = 0;
                    if (c == 0) result = mriRefineHexToTets(e, 1);
                    else if (c == -2) result = mriRefineHexRetainType(e, 1);
                    else if (RefineHexTransition t = mriiHexTransitionTemplate(c, method)) result = t(e, rotations[h].data(), 1);
                    else continue;
                    if (result) state.SkipWithError("a template failed");
                    ++replaced;
                }

        const auto t2 = std::chrono::steady_clock::now();
        classifying += std::chrono::duration<double>(t1 - t0).count();
        replacing += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        mriFreeWorldNodesHashing();
        state.ResumeTiming();
    }
    state.counters["classified"] = kBlock * kBlock * kBlock;
    state.counters["replaced"] = replaced;
    state.counters["elements_after"] = me3DMesh.elements.count;
    state.counters["classify_s"] = classifying / static_cast<double>(state.iterations());
    state.counters["replace_s"] = replacing / static_cast<double>(state.iterations());
    clearMesh();
}

void RefineHexTransitions_Tets_1M(benchmark::State& state) { transitions(state, 1); }
BENCHMARK(RefineHexTransitions_Tets_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void RefineHexTransitions_Retain_1M(benchmark::State& state) { transitions(state, 2); }
BENCHMARK(RefineHexTransitions_Retain_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
