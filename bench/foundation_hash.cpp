// Tolerance hash table: a million 3D points found or added, as a triangle
// list merge or a scatter point import does it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "foundation/hash.h"
#include "foundation/types.h"

namespace {

constexpr int kPoints = 1000000;

const std::vector<Mpoint3>& points() {
    static const std::vector<Mpoint3> cloud = [] {
        std::vector<Mpoint3> p(kPoints);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0.0, 1000.0), y(-500.0, 500.0), z(0.0, 50.0);
        for (Mpoint3& q : p) q = {x(random), y(random), z(random)};
        return p;
    }();
    return cloud;
}

// Every point new: each lookup walks its chains and appends.
void BM_HashInsertMillionPoints(benchmark::State& state) {
    const std::vector<Mpoint3>& cloud = points();
    for (auto _ : state) {
        HashTable* table = utHashTableInit(kPoints);
        Mpoint3* values = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table->capacity)));
        int found = 0;
        for (const Mpoint3& p : cloud)
            benchmark::DoNotOptimize(
                utFindOrAddMpoint3(table, &values, p.x, p.y, p.z, 1000.0, 1000.0, 50.0, 0.0, -500.0, 0.0, &found));
        benchmark::DoNotOptimize(values);
        utFreeHashTable(table);
        std::free(values);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_HashInsertMillionPoints)->Unit(benchmark::kMillisecond);

// Each point offered twice, the second time a hair away: half the lookups
// find, and the table starts small and grows.
void BM_HashMergeMillionPoints(benchmark::State& state) {
    const std::vector<Mpoint3>& cloud = points();
    for (auto _ : state) {
        HashTable* table = utHashTableInit(kPoints / 8);
        Mpoint3* values = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table->capacity)));
        int found = 0;
        for (int i = 0; i < kPoints / 2; ++i) {
            const Mpoint3& p = cloud[static_cast<std::size_t>(i)];
            utFindOrAddMpoint3(table, &values, p.x, p.y, p.z, 1000.0, 1000.0, 50.0, 0.0, -500.0, 0.0, &found);
            benchmark::DoNotOptimize(utFindOrAddMpoint3(table, &values, p.x + 1e-9, p.y, p.z - 1e-9, 1000.0, 1000.0,
                                                        50.0, 0.0, -500.0, 0.0, &found));
        }
        utFreeHashTable(table);
        std::free(values);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_HashMergeMillionPoints)->Unit(benchmark::kMillisecond);

}  // namespace
