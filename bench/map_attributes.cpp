// The point attributes dialog's two passes over a large selection: 100,000
// selected wells (every tenth also a river, every fifth refined) gathered
// into the dialog's working record, and that record applied back to all.
#include <benchmark/benchmark.h>

#include "data/map/attributes/feature_attributes.h"
#include "ui/map/attributes/point_attributes.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"

namespace {

constexpr int kPoints = 100000;

// Fills the global current coverage, so each call is paired with freeWells() once the timing loop
// is over.
void makeWells() {
    feInitCoverages();
    feInitFeatureData();
    currentCoverage->type = ctMfLocal;
    for (int i = 0; i < kPoints; ++i) {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(currentCoverage, &p, 'p');
        // Integer arithmetic lays the points out in rows of 1000, each at its own place: i = 12345
        // goes to (345, 12).
        p->x = i % 1000, p->y = i / 1000;
        FpointAtts& a = p->nodeData->atts;
        AttPartMask parts = apWell;
        // Multiples of ten are multiples of five too, so point 10 has all three parts, point 5 a
        // well and refinement, and point 3 a well only.
        if (i % 10 == 0) parts |= apRiver;
        if (i % 5 == 0) parts |= apRefine;
        feCreateFpointAtts(&a, parts);
        // Flux cycles through 0 to -6 (i = 8 gives -1), so the selected wells don't all agree.
        a.well->flux = -(i % 7);
        if (a.refine) a.refine->refineX = 1;
        p->selected = 1;
    }
}

void freeWells() {
    feFreeAllCoverages();
    feFreeFeatureData();
}

void GatherSelectedPoints(benchmark::State& state) {
    makeWells();
    std::size_t gathered = 0;
    for (auto _ : state) {
        FpointAttsEdit edit;
        // The scratch record gets all its parts before the gathering. Making it is timed here;
        // freeing it is not.
        feCreateFpointAtts(&edit.scratch, kAllAttParts);
        feiGatherFpointAtts(edit, currentCoverage);
        gathered = edit.points.size();
        benchmark::DoNotOptimize(edit.marks);
        state.PauseTiming();
        feFreeFpointAtts(&edit.scratch, kAllAttParts);
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(gathered);
    freeWells();
}
BENCHMARK(GatherSelectedPoints)->Unit(benchmark::kMillisecond);

void ApplyToSelectedPoints(benchmark::State& state) {
    makeWells();
    for (auto _ : state) {
        state.PauseTiming();
        FpointAttsEdit edit;
        feCreateFpointAtts(&edit.scratch, kAllAttParts);
        // Gathering is repeated for each pass with the clock stopped, leaving only the apply in
        // the figure. The edits below come after it because gathering works on the same record.
        feiGatherFpointAtts(edit, currentCoverage);
        edit.kind = akWell;
        edit.scratch.well->conc = 2.5;
        state.ResumeTiming();
        feiApplyManyFpointAtts(edit);
        state.PauseTiming();
        feFreeFpointAtts(&edit.scratch, kAllAttParts);
        state.ResumeTiming();
    }
    freeWells();
}
BENCHMARK(ApplyToSelectedPoints)->Unit(benchmark::kMillisecond);

}  // namespace
