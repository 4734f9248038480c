// Refining every element of a 3D mesh of hexahedra, one thread: keeping the
// kind (100^3 hexahedra into 8 M), coarse into tetrahedra on jittered
// hexahedra (five, six and twelve mixed), and fine into tetrahedra (50^3
// into 6 M). The anchor of the first is Gmsh's uniform refinement of the
// same hexahedra in the same process (when the bench is built with it):
// "vs_gmsh" is our time over its time. Counters: elements before and
// after, nodes after.
#include <benchmark/benchmark.h>

#if ZUV_BENCH_GMSH
#include <gmsh.h>
#endif

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "data/mesh/mesh.h"
#include "mesh_block.h"
#include "foundation/messages.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

using namespace benchblock;

void quiet(int, const char*) {}

#if ZUV_BENCH_GMSH
// The same hexahedra refined uniformly by Gmsh (each into eight).
double gmshSeconds(int n) {
    gmsh::initialize();
    gmsh::option::setNumber("General.Terminal", 0);
    gmsh::model::add("block");
    const int volume = gmsh::model::addDiscreteEntity(3);
    const std::vector<double> xyz = blockCorners(n, false);
    std::vector<std::size_t> nodeTags(xyz.size() / 3);
    for (std::size_t p = 0; p < nodeTags.size(); ++p) nodeTags[p] = p + 1;
    gmsh::model::mesh::addNodes(3, volume, nodeTags, xyz);
    std::vector<std::size_t> elementTags, corners;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                elementTags.push_back(elementTags.size() + 1);
                for (std::size_t c : cellCorners(n, i, j, k)) corners.push_back(c + 1);
            }
    gmsh::model::mesh::addElementsByType(volume, 5, elementTags, corners);
    const auto t0 = std::chrono::steady_clock::now();
    gmsh::model::mesh::refine();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gmsh::finalize();
    return seconds;
}
#endif

void refineBlock(benchmark::State& state, int n, bool jitter, int (*mode)(), bool anchored) {
    gnSetMessagePresenter(quiet);
    double ours = 0.0;
    int before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildBlock(n, jitter);
        before = me3DMesh.elements.count;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (mode() != 0) state.SkipWithError("the refinement failed");
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["elements"] = before;
    state.counters["elements_after"] = me3DMesh.elements.count;
    state.counters["nodes_after"] = me3DMesh.nodes.count;
    clearMesh();
#if ZUV_BENCH_GMSH
    if (anchored) state.counters["vs_gmsh"] = ours / static_cast<double>(state.iterations()) / gmshSeconds(n);
#else
    (void)ours, (void)anchored;
#endif
}

void Refine3D_RetainAll_Hexahedra_1M(benchmark::State& state) {
    refineBlock(state, 100, false, mriRefineAll3DElementsFineAndRetainTypes, true);
}
BENCHMARK(Refine3D_RetainAll_Hexahedra_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void Refine3D_Coarse_JitteredHexahedra_1M(benchmark::State& state) {
    refineBlock(state, 100, true, mriRefineAll3DElementsCoarse, false);
}
BENCHMARK(Refine3D_Coarse_JitteredHexahedra_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void Refine3D_Fine_Hexahedra_125k(benchmark::State& state) {
    refineBlock(state, 50, false, mriRefineAll3DElementsFine, false);
}
BENCHMARK(Refine3D_Fine_Hexahedra_125k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
