// Selection commands at size, one thread: Select Boundary Triangles with
// ratio 0 on a TIN of about a million triangles, where every triangle is
// taken and the walk from the first boundary triangle is as deep as it gets.
// Markers go to a counting recorder. Target: 0.6 s.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "render/view/view.h"
#include "select/marks/markers.h"
#include "select/selection/tin_selection.h"
#include "select/selection/vertex_commands.h"
#include "tin/tin.h"
#include "tin/tin_options.h"
#include "toolkit/services/messages.h"

namespace {

constexpr int kSquares = 708;  // 2 x 708 x 708 = 1,002,528 triangles

long figures = 0;
void countFigure(const Mpoint2*, int) { ++figures; }

Tin* bigTin() {
    static Tin* tin = [] {
        gnSetMessagePresenter([](int, const char*) {});
        currentModule = MODULE_TIN;
        vwAllocViewMatrices();
        vwSetIdentity(vwView.viewMatrix);
        vwView.planView = 1;
        vwView.xScale = 1.0;
        vwView.yScale = -1.0;
        vwView.yOffset = 1000.0;
        Tin* t = benchscene::latticeTin(kSquares, false, 0.0, 0.0);
        tnActiveTin = t;
        return t;
    }();
    return tin;
}

void SelectBoundaryTrianglesRatioZero(benchmark::State& state) {
    Tin* tin = bigTin();
    seMarkerRecorder = countFigure;
    tinOptions.minLengthRatio = 0.0;
    long selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seClearSelectedTriangles();
        state.ResumeTiming();
        seSelectBoundaryTriangles();
        state.PauseTiming();
        selected = 0;
        for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) ++selected;
        state.ResumeTiming();
    }
    seClearSelectedTriangles();
    state.counters["triangles"] = tin->triangles.count;
    state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(SelectBoundaryTrianglesRatioZero)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
