// Selection at size, one thread: Select All of a 1,000,000-vertex TIN, a
// box over half of it and one vertex toggled off and on again at the end
// of the full list, with the markers handed to a counting recorder; and
// 100,000 standard markers XOR-drawn on a 1920 x 1080 canvas. Targets:
// 0.3 s, 0.3 s, 10 us and 0.3 s.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include <cstdlib>
#include <random>
#include <vector>

#include "app/shell.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/region_select.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kVertices = 1000000;
long figures = 0;

void countFigure(const Mpoint2*, int) { ++figures; }

// A TIN of a million vertices on a 1000 x 1000 grid of one unit, seen one
// unit per pixel: the screen y of a vertex is 1000 - y.
Tin* bigTin() {
    static Tin* tin = [] {
        currentModule = MODULE_TIN;
        benchscene::usePlanViewOneUnitPerPixel();
        Tin* t = tnNewTin();
        for (int i = 0; i < kVertices; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&t->vertices, &v);
            v->x = i % 1000;
            v->y = i / 1000;
        }
        tnActiveTin = t;
        return t;
    }();
    return tin;
}

void SelectAllVertices(benchmark::State& state) {
    Tin* tin = bigTin();
    seMarkerRecorder = countFigure;
    for (auto _ : state) {
        seSelectAllVertices(&tin->vertices);
        state.PauseTiming();
        if (seSelectedVertexList.count != kVertices) state.SkipWithError("not every vertex selected");
        seClearSelectedVertices(1);
        state.ResumeTiming();
    }
    seMarkerRecorder = nullptr;
    state.counters["markers"] = static_cast<double>(figures) / static_cast<double>(state.iterations());
    figures = 0;
}
BENCHMARK(SelectAllVertices)->Unit(benchmark::kMillisecond)->Iterations(4);

void BoxOverHalf(benchmark::State& state) {
    Tin* tin = bigTin();
    seMarkerRecorder = countFigure;
    // The lower half: y 0 .. 499, screen rows 501 .. 1000.
    const ScreenRect half{501, 0, 1000, 999};
    for (auto _ : state) {
        seiBoxSelectVertices(&tin->vertices, half);
        state.PauseTiming();
        if (seSelectedVertexList.count != kVertices / 2) state.SkipWithError("not half the vertices");
        seClearSelectedVertices(1);
        state.ResumeTiming();
    }
    seMarkerRecorder = nullptr;
    figures = 0;
}
BENCHMARK(BoxOverHalf)->Unit(benchmark::kMillisecond)->Iterations(4);

// The vertex is near the end of the full list: a search from the head would
// walk it all.
void ToggleOneOffTheFullList(benchmark::State& state) {
    Tin* tin = bigTin();
    seMarkerRecorder = countFigure;
    seSelectAllVertices(&tin->vertices);
    TinVertex* v = tin->vertices.first;
    for (int i = 0; i < kVertices - 10; ++i) v = v->next;
    for (auto _ : state) {
        seInsertVertexIntoSelectedVertices(v, 1);
        seInsertVertexIntoSelectedVertices(v, 1);
    }
    state.SetItemsProcessed(2 * state.iterations());
    seClearSelectedVertices(1);
    seMarkerRecorder = nullptr;
    figures = 0;
}
BENCHMARK(ToggleOneOffTheFullList)->Unit(benchmark::kMicrosecond);

// A 1920 x 1080 canvas current, as the graphics window's is.
struct Canvas1080 {
    Canvas1080() { benchscene::useCanvas1080("BenchSelectionCanvas"); }
};

void HundredThousandMarkers(benchmark::State& state) {
    static Canvas1080 canvas;
    std::mt19937 random(3);
    std::vector<Mpoint2> at(100000);
    for (Mpoint2& p : at) p = Mpoint2{5.0 + random() % 1910, 5.0 + random() % 1070};
    for (auto _ : state)
        for (const Mpoint2& p : at) seDrawMarker(p.x, p.y);
    state.SetItemsProcessed(static_cast<long>(at.size()) * state.iterations());
}
BENCHMARK(HundredThousandMarkers)->Unit(benchmark::kMillisecond);

}  // namespace
