// A copy of the 224 x 224 lattice coverage (100,800 arcs, 50,176 polygons)
// as the Coverages dialog's Copy makes it: every object, arcs found by id
// and polygons rebuilt from them.
#include <benchmark/benchmark.h>

#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/dialogs/coverage_copy.h"
#include "map_lattice.h"

namespace {

void CopyLatticeCoverage(benchmark::State& state) {
    feInitCoverages();
    feInitFeatureData();
    benchMapLattice(224);
    int polygons = 0;
    for (auto _ : state) {
        Coverage* copy = feiCopyCoverage(currentCoverage);
        polygons = copy ? copy->polys.count : 0;
        state.PauseTiming();
        feiFreeUnlinkedCoverage(copy);
        state.ResumeTiming();
    }
    state.counters["polygons"] = polygons;
    feFreeAllCoverages();
    feFreeFeatureData();
}
BENCHMARK(CopyLatticeCoverage)->Unit(benchmark::kMillisecond);

}  // namespace
