// Arrows for 500,000 random vectors: building the 2D and the 3D form (the
// 3D one with its face normals), and drawing a list into a recorder that
// only counts.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "work/display/iso/triangle_normals.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "foundation/trilist.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"

namespace {

// Three benches share one Input, made on first use, which fills the random vectors and sets the
// global recorder, view and vector options. build turns the vectors into a triangle list in the
// form asked for; the two build benches time that with the freeing, while Draw3D makes one list
// and times only its drawing. The recorder's lineTo counts into drawn, which Draw3D reports.
constexpr int kCount = 500000;
long drawn = 0;

struct Input {
    std::vector<float> vectors;
    std::vector<double> positions;
    RdDrawRecorder table;
    Input() {
        // A fixed seed gives the same vectors in every run, and a braced list draws its numbers
        // from left to right.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> any(-1.0, 1.0);
        for (int i = 0; i < kCount; ++i) {
            vectors.insert(vectors.end(), {float(any(random)), float(any(random)), float(any(random))});
            positions.insert(positions.end(), {any(random) * 1000, any(random) * 1000, any(random) * 100});
        }
        table.moveTo = [](double, double) {};
        table.lineTo = [](double, double) { ++drawn; };
        table.setColor = [](int) {};
        table.setRampColor = [](double) {};
        table.setLineStyle = [](int, int) {};
        table.canvasSize = [](int* w, int* h, int, int) { *w = *h = 1000; };
        // The global keeps a pointer to this member, so Input must outlive all drawing; the static
        // in input() sees to that.
        rdDrawRecorder = &table;
        vwAllocViewMatrices();
        vwView.theta = 30;
        vwView.alpha = 35;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {-1000, 1000, -1000, 1000};
        vwSetUpViewMapping();
        vectorOptions.optionsRead = 1;
        vectorOptions.arrowLength = 10;
        vectorOptions.viewDirection[0] = 0.3;
        vectorOptions.viewDirection[1] = -0.4;
        vectorOptions.viewDirection[2] = 0.866;
    }
};

Input& input() {
    static Input in;
    return in;
}

// The form is a global option and must be set before the list is created. The caller owns the list
// and frees it with soFreeTriList.
TriList* build(int form, bool normals) {
    Input& in = input();
    vectorOptions.arrowForm = form;
    TriList* list = soInitTriList();
    ariCreateArrowTrilist(kCount, list, in.vectors.data(), in.positions.data());
    if (normals) isComputeTriangleNormals(list);
    return list;
}

void Build2D(benchmark::State& state) {
    input();  // the random vectors are made before the clock starts
    for (auto _ : state) {
        TriList* list = build(0, false);
        benchmark::DoNotOptimize(list->ntris);
        soFreeTriList(&list);
    }
}
BENCHMARK(Build2D)->Unit(benchmark::kMillisecond);

void Build3DWithNormals(benchmark::State& state) {
    input();
    for (auto _ : state) {
        TriList* list = build(1, true);
        benchmark::DoNotOptimize(list->ntris);
        soFreeTriList(&list);
    }
}
BENCHMARK(Build3DWithNormals)->Unit(benchmark::kMillisecond);

void Draw3D(benchmark::State& state) {
    TriList* list = build(1, false);
    vectorOptions.varyColorWithMagnitude = 1;
    vectorOptions.useSpecifiedRange = 1;
    vectorOptions.rangeMin = 0;
    // Components lie between -1 and 1, so magnitudes reach at most the root of 3, about 1.73.
    vectorOptions.rangeMax = 1.7;
    for (auto _ : state) {
        // Reset each time, so the counter holds the lines of one drawing.
        drawn = 0;
        arDrawArrows(list, 1);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["lines"] = double(drawn);
    soFreeTriList(&list);
}
BENCHMARK(Draw3D)->Unit(benchmark::kMillisecond);

}  // namespace
