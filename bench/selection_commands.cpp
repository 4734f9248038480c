// Selection commands at size, one thread: Select Boundary Triangles with
// ratio 0 on a TIN of about a million triangles, where every triangle is
// taken and the walk from the first boundary triangle is as deep as it gets.
// Markers go to a counting recorder. Target: 0.6 s.
#include <benchmark/benchmark.h>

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
        Tin* t = tnNewTin();
        std::vector<TinVertex*> at;
        at.reserve(static_cast<std::size_t>((kSquares + 1) * (kSquares + 1)));
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i <= kSquares; ++i) {
                TinVertex* v = nullptr;
                vrNewVertex(&t->vertices, &v);
                v->x = i;
                v->y = j;
                at.push_back(v);
            }
        auto vertex = [&](int i, int j) { return at[static_cast<std::size_t>(j * (kSquares + 1) + i)]; };
        auto add = [&](TinVertex* a, TinVertex* b, TinVertex* c) {
            TinTriangle* tr = nullptr;
            trNewTriangle(&t->triangles, &tr);
            tr->corners[0] = a;
            tr->corners[1] = b;
            tr->corners[2] = c;
            trAttachToVertices(tr);
        };
        for (int j = 0; j < kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                add(vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j));
                add(vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1));
            }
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
