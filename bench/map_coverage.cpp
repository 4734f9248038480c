// A large coverage: a 1000 x 1000 lattice of nodes joined by two-node arcs
// to their right and upper neighbours (about two million arcs) built, its
// arcs sorted from a shuffled order, 10,000 arcs deleted one by one with
// their free nodes, 20,000 gaps in its ids filled, and the whole coverage
// deleted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "data/map/coverage/coverage.h"

namespace {

constexpr int kSide = 1000;

struct Lattice {
    std::vector<FeaturePoint*> nodes;
};

void build(Coverage* c, Lattice& l) {
    l.nodes.assign(static_cast<std::size_t>(kSide) * kSide, nullptr);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            FeaturePoint* p = nullptr;
            feNewFeaturePoint(c, &p, 'n');
            p->x = i, p->y = j;
            l.nodes[static_cast<std::size_t>(j) * kSide + i] = p;
        }
    auto join = [c](FeaturePoint* a, FeaturePoint* b) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(c, &r);
        r->beginNode = a, r->endNode = b;
        feLinkArcToNodes(r);
    };
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            FeaturePoint* p = l.nodes[static_cast<std::size_t>(j) * kSide + i];
            if (i + 1 < kSide) join(p, l.nodes[static_cast<std::size_t>(j) * kSide + i + 1]);
            if (j + 1 < kSide) join(p, l.nodes[static_cast<std::size_t>(j + 1) * kSide + i]);
        }
}

Coverage* fresh() {
    feInitCoverages();
    return currentCoverage;
}

// The first `most` arcs of the coverage in list order.
std::vector<FeatureArc*> arcsOf(const Coverage* c, std::size_t most) {
    std::vector<FeatureArc*> arcs;
    for (FeatureArc* a = c->arcs.head; a && arcs.size() < most; a = a->next) arcs.push_back(a);
    return arcs;
}

void BM_BuildLattice(benchmark::State& state) {
    for (auto _ : state) {
        Coverage* c = fresh();
        Lattice l;
        build(c, l);
        state.PauseTiming();
        feFreeAllCoverages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLattice)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortShuffledArcs(benchmark::State& state) {
    Coverage* c = fresh();
    Lattice l;
    build(c, l);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FeatureArc*> arcs = arcsOf(c, SIZE_MAX);
        std::shuffle(arcs.begin(), arcs.end(), std::mt19937(7));
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            arcs[i]->prev = i ? arcs[i - 1] : nullptr;
            arcs[i]->next = i + 1 < arcs.size() ? arcs[i + 1] : nullptr;
        }
        c->arcs.head = arcs.front();
        c->arcs.tail = arcs.back();
        state.ResumeTiming();
        feSortFeatureArcs(&c->arcs);
    }
    feFreeAllCoverages();
}
BENCHMARK(BM_SortShuffledArcs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteTenThousandArcsWithFreeNodes(benchmark::State& state) {
    Coverage* c = fresh();
    Lattice l;
    build(c, l);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<FeatureArc*> arcs = arcsOf(c, 10000);
        state.ResumeTiming();
        for (FeatureArc* a : arcs) feDeleteFeatureArc(c, &a, 1);
    }
    feFreeAllCoverages();
}
BENCHMARK(BM_DeleteTenThousandArcsWithFreeNodes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arcs placed in a coverage whose list has gaps all along it: one arc in
// every hundred deleted, then as many new arcs, each taking the first gap.
void BM_FillTwentyThousandGaps(benchmark::State& state) {
    Coverage* c = fresh();
    Lattice l;
    build(c, l);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FeatureArc*> arcs = arcsOf(c, SIZE_MAX);
        std::size_t gaps = 0;
        for (std::size_t i = 50; i < arcs.size() && gaps < 20000; i += 100, ++gaps) feDeleteFeatureArc(c, &arcs[i], 0);
        state.ResumeTiming();
        for (std::size_t i = 0; i < gaps; ++i) {
            FeatureArc* a = nullptr;
            feNewFeatureArc(c, &a);
            a->beginNode = l.nodes[0], a->endNode = l.nodes[1];
            feLinkArcToNodes(a);
        }
    }
    feFreeAllCoverages();
}
BENCHMARK(BM_FillTwentyThousandGaps)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteCoverage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Coverage* c = fresh();
        Lattice l;
        build(c, l);
        state.ResumeTiming();
        feDeleteCoverage(&c);
    }
}
BENCHMARK(BM_DeleteCoverage)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
