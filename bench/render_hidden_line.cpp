// The hidden-line picture (display mode 0) on a 1920 x 1080 canvas in an
// oblique view: a 100,352-triangle lattice TIN with hills and a tilted
// 20,000-triangle TIN passing through it, so that the picture holds their
// intersection lines; and the 1 M-triangle TIN with hills of the shaded
// pictures' bench. The whole pass is timed, census to the last piece; the
// pieces go to a recorder that counts them instead of a window. No other
// program draws hidden-line pieces to hold the time against, so the
// targets are absolute.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench_scenes.h"
#include "data/display/contour_options.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/messages.h"
#include "render/scene/scene_extents.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/tin/tin_shade.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double hill(double x, double y) {
    return 30.0 * std::sin(x / 57.0) * std::cos(y / 43.0) + 12.0 * std::sin((x + y) / 131.0);
}

long gLines = 0;

const RdDrawRecorder& canvas1080() {
    static const RdDrawRecorder r = [] {
        RdDrawRecorder t;
        t.canvasSize = [](int* w, int* h, int, int) {
            *w = kWidth;
            *h = kHeight;
        };
        t.currentCanvas = [](int* w, int* c) {
            *w = 0;
            *c = -1;
            return 0;
        };
        t.moveTo = [](double, double) {};
        t.lineTo = [](double, double) { ++gLines; };
        t.setColorRGB = [](const double*) {};
        t.setLineStyle = [](int, int) {};
        return t;
    }();
    return r;
}

void frameOblique() {
    vwAllocViewMatrices();
    vwView.theta = 30.0;
    vwView.alpha = 35.0;
    vwView.zMagnification = 3.0;
    vwDeriveViewFlags();
    vwInitViewWindow();
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    vwFrameImage();
}

void useTins(std::vector<Tin*> tins) {
    tnFirstTin = nullptr;
    for (auto it = tins.rbegin(); it != tins.rend(); ++it) {
        (*it)->visible = 1;
        (*it)->next = tnFirstTin;
        tnFirstTin = *it;
    }
    tnActiveTin = tnFirstTin;
    tnTinCount = static_cast<int>(tins.size());
}

struct Scenes {
    Tin* lattice = nullptr;  // 224 x 224 squares with hills
    Tin* tilted = nullptr;   // 100 x 100 squares over the same ground, tilted through it
    Tin* million = nullptr;  // 707 x 707 squares with hills
    Scenes() {
        benchscene::useCanvas1080("renderHiddenLineBench");
        gnSetMessagePresenter([](int, const char*) {});
        for (SdSceneGroupEntry& g : sdSceneGroups) g = SdSceneGroupEntry{};
        tnConnectShading();
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.displayVertices = 0;
        fringeOptions.displayFringes = 0;
        std::vector<TinVertex*> vertices;
        lattice = benchscene::latticeTin(224, false, 0.0, 0.0, &vertices);
        for (TinVertex* v : vertices) v->z = hill(v->x, v->y);
        vertices.clear();
        tilted = benchscene::latticeTin(100, true, 0.0, 0.0, &vertices);
        for (TinVertex* v : vertices) {
            v->x *= 2.24;
            v->y *= 2.24;
            v->z = 0.35 * (v->x - 112.0) - 0.2 * (v->y - 112.0);
        }
        vertices.clear();
        million = benchscene::latticeTin(707, false, 0.0, 0.0, &vertices);
        for (TinVertex* v : vertices) v->z = hill(v->x, v->y);
        rdDrawRecorder = &canvas1080();
        shadingAlgorithm = 0;
        sdShadingMethod = 0;
    }
};

Scenes& scenes() {
    static Scenes s;
    return s;
}

void timePicture(benchmark::State& state, std::vector<Tin*> tins) {
    useTins(tins);
    frameOblique();
    long triangles = 0;
    for (const Tin* t : tins) triangles += t->triangles.count;
    for (auto _ : state) {
        gLines = 0;
        const auto start = std::chrono::steady_clock::now();
        sdiDrawHiddenLines(false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["pieces_drawn"] = static_cast<double>(gLines);
}

void BM_HiddenLine_100kWith20kThrough_1080(benchmark::State& state) {
    timePicture(state, {scenes().lattice, scenes().tilted});
}

void BM_HiddenLine_1M_1080(benchmark::State& state) { timePicture(state, {scenes().million}); }

}  // namespace

BENCHMARK(BM_HiddenLine_100kWith20kThrough_1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_HiddenLine_1M_1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
