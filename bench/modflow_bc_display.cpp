// The flow model's boundary conditions drawn over a 1920 x 1080 canvas:
// 200,000 well symbols, a well in every cell of a 100 x 100 x 20 grid, in
// plan view (target: under 0.3 s on one thread).
#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "ui/models/modflow/display/bc_display.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "render/view/view.h"

namespace {

// Builds the scene step by step and returns at the first failure, which leaves ready false for the
// benchmark to report. The order matters: the grid comes before its cells get wells, and mfBasic
// is initialised before its iunit entry is set.
struct WellField {
    WellField() {
        benchscene::useCanvas1080("zuv_bench_modflow_bcs");
        gd3DGrid.type = 1;
        gd3DGrid.codeI = 1;
        gd3DGrid.codeJ = 2;
        gd3DGrid.codeK = 3;
        if (!fdBuildUnitGrid(100, 100, 20)) return;
        mfStressPeriods = mfNewSP();
        if (!mfStressPeriods || !mfInitializeBasic(&mfBasic)) return;
        mfBasic->iunit[mfIunitSlots.wel1] = 32;
        if (!mfInitializeWell()) return;
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        for (int n = 0; n < cells; ++n)
            if (!mfiAddWellCell(gd3DGrid.cells[n])) return;
        mfReadDisplayOptions("/nonexistent/zuv-settings.ini");
        modflowPresent = 1;
        // World x = 100 lands at 10 * 100 + 10 = 1010 and y = 100 at -10 * 100 + 1050 = 50, so the
        // whole plan fits the canvas. The negative y scale turns the upward axis into rows counted
        // downward.
        vwView.planView = 1;
        vwView.xScale = 10.0;
        vwView.xOffset = 10.0;
        vwView.yScale = -10.0;
        vwView.yOffset = 1050.0;
        ready = true;
    }
    bool ready = false;
};

// The static field is built once, ahead of the timed loop, and kept if the library calls the
// function again to settle its iteration count.
void BM_WellInEveryCell(benchmark::State& state) {
    static WellField field;
    if (!field.ready) {
        state.SkipWithError("the grid or the wells could not be made");
        return;
    }
    for (auto _ : state) mfDrawBoundaryConditions();
    // The 200,000 is 100 * 100 * 20 and has to follow the grid's size.
    state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_WellInEveryCell)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
