// Drags and chains at size, one thread: 1,000 steps of a vertex drag around
// an inner vertex of a TIN of about a million triangles, drawn on a 1920 x
// 1080 canvas (each step tests and redraws only the triangles at the
// vertex); and the chain selection through 100,000 connected arcs of one
// type, markers handed to a counting recorder. Targets: 50 ms and 0.1 s.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/feature_pick.h"
#include "ui/select/tools/drags.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kSquares = 708;  // 2 x 708 x 708 = 1,002,528 triangles
constexpr int kSteps = 1000;
constexpr int kArcs = 100000;

long figures = 0;
void countFigure(const Mpoint2*, int) { ++figures; }

// A 1920 x 1080 canvas current, as the graphics window's is.
struct Canvas1080 {
    Canvas1080() { benchscene::useCanvas1080("BenchDragsCanvas"); }
};

// A plan view of 20 pixels per unit with the lattice's middle at the middle
// of the canvas; each bench sets it up, so that either runs alone.
void planView() {
    gnSetMessagePresenter([](int, const char*) {});
    if (!vwView.viewMatrix) vwAllocViewMatrices();
    vwSetIdentity(vwView.viewMatrix);
    vwView.planView = 1;
    vwView.alpha = 90.0;
    vwView.xScale = 20.0;
    vwView.yScale = -20.0;
    vwView.xOffset = 960.0 - 20.0 * (kSquares / 2);
    vwView.yOffset = 540.0 + 20.0 * (kSquares / 2);
}

// The TIN on a lattice of one unit with the middle vertex at the middle of
// the canvas.
TinVertex* middleVertex = nullptr;

Tin* bigTin() {
    static Tin* tin = [] {
        planView();
        currentModule = MODULE_TIN;
        // Diagonals alternate square by square, so that every other inner
        // vertex meets eight triangles.
        std::vector<TinVertex*> at;
        Tin* t = benchscene::latticeTin(kSquares, true, 0.01, 0.02, &at);
        middleVertex = at[static_cast<std::size_t>((kSquares / 2) * (kSquares + 1) + kSquares / 2)];
        tnActiveTin = t;
        return t;
    }();
    return tin;
}

void VertexDragSteps(benchmark::State& state) {
    static Canvas1080 canvas;
    Tin* tin = bigTin();
    planView();
    currentModule = MODULE_TIN;
    editWindow.zMin = -1e37;
    editWindow.zMax = 1e37;
    TinVertex* middle = middleVertex;
    if (!middle) {
        state.SkipWithError("the middle vertex was not made");
        return;
    }
    int incident = 0;
    for (const TriangleCornerLink* l = middle->triangles; l; l = l->next) ++incident;
    // A wandering circle of a third of a unit round the vertex's place.
    std::vector<std::pair<int, int>> pixels;
    for (int n = 0; n < kSteps; ++n) {
        const double a = n * 0.05;
        pixels.emplace_back(960 + static_cast<int>(std::lround(6.0 * std::cos(a))),
                            540 + static_cast<int>(std::lround(6.0 * std::sin(a))));
    }
    long accepted = 0;
    for (auto _ : state) {
        double shown[3] = {middle->x, middle->y, middle->z};
        for (const auto& [px, py] : pixels)
            accepted += ewiDragVertexStep(&tin->vertices, middle, false, px, py, 0, shown) ? 1 : 0;
    }
    state.counters["incident"] = incident;
    state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
BENCHMARK(VertexDragSteps)->Unit(benchmark::kMillisecond);

// 100,000 arcs of one type end to end: the chain from the first takes them
// all (and the next iteration, toggling against them, takes them off).
void ChainThroughHundredThousandArcs(benchmark::State& state) {
    static Canvas1080 canvas;
    planView();
    currentModule = MODULE_MAP;
    static bool ready = [] {
        feInitCoverages();
        feInitFeatureData();
        FeaturePoint* previous = nullptr;
        feNewFeaturePoint(currentCoverage, &previous, 'n');
        for (int n = 1; n <= kArcs; ++n) {
            FeaturePoint* next = nullptr;
            feNewFeaturePoint(currentCoverage, &next, 'n');
            next->x = n;
            FeatureArc* a = nullptr;
            feNewFeatureArc(currentCoverage, &a);
            a->beginNode = previous;
            a->endNode = next;
            a->shown = 1;
            feLinkArcToNodes(a);
            previous = next;
        }
        return true;
    }();
    (void)ready;
    seMarkerRecorder = countFigure;
    FeatureArc* first = currentCoverage->arcs.head;
    while (first && first->beginNode && first->beginNode->x != 0.0) first = first->next;
    for (auto _ : state) seSelectFeatureArcChain(first);
    seMarkerRecorder = nullptr;
    state.counters["markers"] = static_cast<double>(figures) / static_cast<double>(state.iterations());
}
BENCHMARK(ChainThroughHundredThousandArcs)->Unit(benchmark::kMillisecond);

}  // namespace
