// A full scene pass over one TIN of 1,000,000 triangles (708 x 706 squares,
// two triangles each), drawn as a wire frame: the triangles in plan and
// in an oblique view, and with the boundary and the vertices as well. The
// drawing layer is a no-op recorder, so the numbers are the scene walk,
// the projections and the pen calls handed on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/wiring.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"

namespace {

// Builds a lattice surface once, then times whole scene passes over it under three view and
// display settings. Each benchmark enters runScene, which makes the TIN, installs the counting
// recorders, sets the view and the display options, and only then starts the timed loop. The TIN,
// view, options and recorders are globals, because dpDrawScene takes no arguments and has to find
// them in place. Pen calls are counted during the passes and reported as an average.
constexpr int kColumns = 708;
constexpr int kRows = 706;  // 2 x 708 x 706 = 999,696 triangles, near enough to a million

// At namespace scope because the recorder's lambdas capture nothing; runScene zeroes it before its
// loop.
long long penCalls = 0;

const RdDrawRecorder& noDrawing() {
    static const RdDrawRecorder r = [] {
        RdDrawRecorder t;
        t.setColor = [](int) {};
        t.setColorRGB = [](const double*) {};
        t.moveTo = [](double, double) { ++penCalls; };
        t.lineTo = [](double, double) { ++penCalls; };
        t.pointMarker = [](double, double, int) { ++penCalls; };
        t.setPointSize = [](int) {};
        t.setLineStyle = [](int, int) {};
        t.canvasSize = [](int* w, int* h, int, int) {
            *w = 1280;
            *h = 960;
        };
        t.currentCanvas = [](int* w, int* c) {
            *w = 0;
            *c = -1;
            return 0;
        };
        t.selectCanvas = [](int, int) { return 0; };
        return t;
    }();
    return r;
}

const RdExtraDrawRecorder& noExtra() {
    static const RdExtraDrawRecorder r = [] {
        RdExtraDrawRecorder t;
        t.flush = [] {};
        t.clearCanvas = [] {};
        return t;
    }();
    return r;
}

// The TIN, made once and kept for the run.
struct BigTin {
    // Sized once in the constructor, 709 x 707 = 501,263 entries, and must not grow afterwards:
    // next, tin.vertices.first and the triangles' corners hold raw addresses into it.
    std::vector<TinVertex> vertices;
    Tin tin{};
    BigTin() : vertices((kColumns + 1) * (kRows + 1)) {
        for (int j = 0; j <= kRows; ++j)
            for (int i = 0; i <= kColumns; ++i) {
                TinVertex& v = vertices[j * (kColumns + 1) + i];
                v.x = i;
                v.y = j;
                v.z = 20.0 * std::sin(i * 0.02) * std::cos(j * 0.017);
                v.visible = 1;
                v.active = 1;
                // Row by row with ids from 1: i = 0, j = 1 gives index 709 and id 710.
                v.id = j * (kColumns + 1) + i + 1;
                v.next = (&v == &vertices.back()) ? nullptr : &v + 1;
            }
        tin.vertices.first = vertices.data();
        tin.vertices.count = static_cast<int>(vertices.size());
        auto at = [&](int i, int j) { return &vertices[j * (kColumns + 1) + i]; };
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                // Both halves share the diagonal from (i, j) to (i + 1, j + 1) and run clockwise
                // in plan, so the whole surface has one orientation.
                add(at(i, j), at(i, j + 1), at(i + 1, j + 1));
                add(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
        std::snprintf(tin.name, sizeof tin.name, "big");
        tin.visible = 1;
        tnFirstTin = &tin;
        tnActiveTin = &tin;
        tnTinCount = 1;
    }
    // The globals are cleared before the triangles go, so they don't point at a half-freed TIN.
    // The vertices are freed by the vector itself after this body.
    ~BigTin() {
        tnFirstTin = tnActiveTin = nullptr;
        trFreeTriangleList(&tin.triangles);
    }
    void add(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&tin.triangles, &t);
        t->corners[0] = a;
        t->corners[1] = b;
        t->corners[2] = c;
        t->visible = 1;
        // Needs the corners set above, since it is given only the triangle.
        trAttachToVertices(t);
    }
};

BigTin& bigTin() {
    static BigTin t;
    return t;
}

void setView(double theta, double alpha) {
    static bool made = vwAllocViewMatrices();
    (void)made;
    zuvConnectScene();  // the TINs draw in their slot of the pass, as in the program
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwView.zMagnification = 5.0;
    vwView.viewWindow = {-20.0, kColumns + 20.0, -20.0, kRows + 20.0};
    // Angles and window are set before these three calls, which work from vwView; a later change
    // would leave their results stale.
    vwDeriveViewFlags();
    vwSetUpViewMapping();
    vwBuildViewMatrix();
}

void runScene(benchmark::State& state, double theta, double alpha, bool extras) {
    bigTin();
    rdDrawRecorder = &noDrawing();
    rdExtraDrawRecorder = &noExtra();
    setView(theta, alpha);
    // Back to the defaults first, so that no option left by an earlier benchmark stays in force.
    tinDisplay = TinDisplayOptions();
    tinDisplay.triangles.display = 1;
    tinDisplay.boundary.display = extras ? 1 : 0;
    tinDisplay.displayVertices = extras ? 1 : 0;
    triadStyle.display = 1;
    // The library may call this function several times with different iteration counts; starting
    // from zero makes the division below hold for this call alone.
    penCalls = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dpDrawScene());
    state.counters["triangles"] = bigTin().tin.triangles.count;
    state.counters["penCalls/pass"] = static_cast<double>(penCalls) / state.iterations();
    rdDrawRecorder = nullptr;
    rdExtraDrawRecorder = nullptr;
}

void BM_SceneWireframePlan(benchmark::State& state) { runScene(state, 0.0, 90.0, false); }
void BM_SceneWireframeOblique(benchmark::State& state) { runScene(state, 30.0, 35.0, false); }
void BM_SceneWireframeBoundaryAndVertices(benchmark::State& state) { runScene(state, 30.0, 35.0, true); }

}  // namespace

BENCHMARK(BM_SceneWireframePlan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneWireframeOblique)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneWireframeBoundaryAndVertices)->Unit(benchmark::kMillisecond)->MinTime(2.0);
