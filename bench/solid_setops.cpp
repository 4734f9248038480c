// Set operations of two extruded terrains on offset, turned grids (80 x 80
// and 234 x 234 points, about 13,400 and 111,000 triangles each), and a
// million point tests on the larger one. Each operation also reports the
// time of an exact corefinement of the same operands, where one is
// installed, as the counter "corefine/ours".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>

#include "../tests/geology/solids/solid_fixture.h"
#include "corefinement/corefinement.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"

namespace {

double hills(double x, double y) { return 3.0 + 0.6 * std::sin(0.9 * x) * std::cos(0.7 * y) + 0.05 * x; }
double ridges(double x, double y) { return 3.1 + 0.5 * std::cos(0.8 * x + 0.4 * y) - 0.03 * y; }

struct Operands {
    TriList* a;
    TriList* b;
};

// The same ground, 6 x 6 units, sampled by n points a side.
const Operands& operands(int n) {
    static std::map<int, Operands> made;
    auto found = made.find(n);
    if (found != made.end()) return found->second;
    const double h = 6.0 / (n - 1);
    const solidtest::Terrain A{n, h, 0.0, 0.0, 0.0, 0.0, hills};
    const solidtest::Terrain B{n, h * 1.02, 1.3, 0.9, 30.0, 0.4, ridges};
    const Operands o = {A.solid(), B.solid()};
    // One run first, so that no operation pays for the process's first
    // touch of its memory.
    TriList* warm = soInitTriList();
    sgPerformOperation(o.a, o.b, sgUnion, warm);
    soFreeTriList(&warm);
    return made[n] = o;
}

// Seconds of the best of three corefinements.
double corefineSeconds(int n, int operation) {
    static std::map<std::pair<int, int>, double> timed;
    const auto key = std::make_pair(n, operation);
    if (timed.count(key)) return timed[key];
    double best = 1e300;
    for (int run = 0; run < 3; ++run) best = std::min(best, zuvCorefine(operands(n).a, operands(n).b, operation).seconds);
    return timed[key] = best;
}

void BM_SetOperation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), operation = static_cast<int>(state.range(1));
    const Operands& o = operands(n);
    double seconds = 1e300;
    for (auto _ : state) {
        TriList* out = soInitTriList();
        const auto start = std::chrono::steady_clock::now();
        const int answer = sgPerformOperation(o.a, o.b, operation, out);
        seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(answer);
        state.counters["triangles"] = out->ntris;
        state.counters["best ms"] = seconds * 1e3;
        soFreeTriList(&out);
    }
    state.counters["operand triangles"] = o.a->ntris;
    if (zuvHaveCorefinement()) state.counters["corefine/ours"] = corefineSeconds(n, operation) / seconds;
}
BENCHMARK(BM_SetOperation)
    ->ArgsProduct({{80, 234}, {sgUnion, sgDifference, sgIntersection}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_MillionPointTests(benchmark::State& state) {
    const TriList* solid = operands(234).a;
    sgiInitializeAndStoreSolid(solid);
    SgiOperand& s = sgState.a;
    teBuildNeighbours(s.triangles, s.count, s.kinds, s.neighbors);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-0.5, 6.5), z(-0.5, 4.5);
    std::vector<Mpoint3> points(1000000);
    for (Mpoint3& p : points) p = {x(random), x(random), z(random)};
    long inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const Mpoint3& p : points)
            inside += sgiPointInSolid(p.x, p.y, p.z, s.count, s.triangles, s.neighbors, s.normals, s.classes);
    }
    state.counters["inside"] = static_cast<double>(inside);
    sgiFreeAll();
}
BENCHMARK(BM_MillionPointTests)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
