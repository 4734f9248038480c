// The pooled allocator: five million mesh nodes taken and given back, as
// building and deleting a large mesh does. The records are not written, so
// the blocks stay mostly uncommitted.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/common/pool.h"

namespace {

constexpr int kNodes = 5000000;

void BM_PoolAllocateFiveMillionNodes(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) benchmark::DoNotOptimize(gmGalloc(prMeshNode));
        state.PauseTiming();
        gmFreeAllPools();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PoolAllocateFiveMillionNodes)->Unit(benchmark::kMillisecond);

// Free every node and take them all again: the free stack at full size.
void BM_PoolFreeAndReuseFiveMillionNodes(benchmark::State& state) {
    std::vector<void*> nodes(kNodes);
    for (void*& node : nodes) node = gmGalloc(prMeshNode);
    for (auto _ : state) {
        for (void* node : nodes) gmFreeg(prMeshNode, node);
        for (void*& node : nodes) node = gmGalloc(prMeshNode);
        benchmark::DoNotOptimize(nodes.data());
    }
    gmFreeAllPools();
    state.SetItemsProcessed(state.iterations() * 2 * kNodes);
}
BENCHMARK(BM_PoolFreeAndReuseFiveMillionNodes)->Unit(benchmark::kMillisecond);

void BM_PoolReleaseAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kNodes; ++i) gmGalloc(prMeshNode);
        state.ResumeTiming();
        gmFreeAllPools();
    }
}
// The release takes under a millisecond and each round's untimed
// allocations many times that: the benchmark's own choice of rounds made
// the program run for minutes.
BENCHMARK(BM_PoolReleaseAll)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
