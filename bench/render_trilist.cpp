// Wire-frame drawing decisions on a 200,000-triangle surface: which edges
// the kinds, the feature angle and the silhouettes leave, and the pen
// moves and lines they give, with the drawing layer replaced by a no-op
// recorder. Also the normals every shaded list is finished with. And the
// wire frame of a surface of a million triangles drawn for real onto a
// 1920 x 1080 canvas (target: at least 5 million triangles a second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench_scenes.h"
#include "render/style/draw_calls.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"

namespace {

constexpr int kSide = 316;         // 316 x 316 squares, two triangles each: 199,712
constexpr int kMillionSide = 708;  // 708 x 708 squares: 1,002,528 triangles

long long penCalls = 0;

const RdDrawRecorder& noDrawing() {
    static const RdDrawRecorder r = [] {
        RdDrawRecorder t;
        t.setColor = [](int) {};
        t.moveTo = [](double, double) { ++penCalls; };
        t.lineTo = [](double, double) { ++penCalls; };
        t.canvasSize = [](int* w, int* h, int, int) {
            *w = 800;
            *h = 600;
        };
        return t;
    }();
    return r;
}

// A rolling surface: squares split along a diagonal (kind 1, the diagonal
// as edge 2), neighbours across every shared edge.
TriList* surface(int side) {
    TriList* l = soInitTriList();
    const int n = side + 1;
    l->nverts = n * n;
    l->ntris = 2 * side * side;
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * l->nverts));
    l->tris = static_cast<TriListTriangle*>(std::calloc(l->ntris, sizeof(TriListTriangle)));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            l->verts[j * n + i] = {double(i), double(j), 8.0 * std::sin(i * 0.15) * std::cos(j * 0.11)};
    int t = 0;
    auto add = [&](int a, int b, int c) {
        TriListTriangle& tr = l->tris[t++];
        tr.vertex[0] = a;
        tr.vertex[1] = b;
        tr.vertex[2] = c;
        tr.kind = 1;
    };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const int v = j * n + i;
            add(v + n + 1, v + 1, v);  // diagonal v -> v + n + 1 as edge 2
            add(v, v + n, v + n + 1);
        }
    std::map<std::pair<int, int>, int> owner;
    for (int k = 0; k < l->ntris; ++k)
        for (int e = 0; e < 3; ++e) owner[{l->tris[k].vertex[e], l->tris[k].vertex[(e + 1) % 3]}] = k;
    for (int k = 0; k < l->ntris; ++k)
        for (int e = 0; e < 3; ++e) {
            auto it = owner.find({l->tris[k].vertex[(e + 1) % 3], l->tris[k].vertex[e]});
            l->tris[k].neighbor[e] = it == owner.end() ? 0 : it->second + 1;
        }
    l->normals = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &l->nnormals);
    soComputeTriListBounds(l);
    return l;
}

TriList* sharedSurface() {
    static TriList* l = surface(kSide);
    return l;
}

// The oblique view over a surface of side squares.
void setView(int side = kSide) {
    rdDrawRecorder = &noDrawing();
    static bool made = vwAllocViewMatrices();
    (void)made;
    vwView.theta = 30.0;
    vwView.alpha = 40.0;
    vwView.zMagnification = 2.0;
    vwDeriveViewFlags();
    vwBuildViewMatrix();
    const double margin = side / 30.0;
    vwView.viewWindow = {-margin, side + margin, -margin, side + margin};
    vwSetUpViewMapping();
}

// Argument: the feature angle in degrees (0: no angle, no back faces).
void BM_DrawTriList(benchmark::State& state) {
    TriList* l = sharedSurface();
    setView();
    const double angle = static_cast<double>(state.range(0));
    penCalls = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dpDrawTriList(l, 3, angle));
    state.SetItemsProcessed(state.iterations() * l->ntris);
    state.counters["pen calls per pass"] = static_cast<double>(penCalls) / state.iterations();
}
BENCHMARK(BM_DrawTriList)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_MarkBackFaces(benchmark::State& state) {
    TriList* l = sharedSurface();
    setView();
    for (auto _ : state) dpMarkBackFacingTriangles(l);
    state.SetItemsProcessed(state.iterations() * l->ntris);
}
BENCHMARK(BM_MarkBackFaces)->Unit(benchmark::kMillisecond);

void BM_AveragePartNormals(benchmark::State& state) {
    TriList* l = sharedSurface();
    for (auto _ : state) {
        int count = 0;
        Mpoint3* n = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &count);
        benchmark::DoNotOptimize(n);
        std::free(n);
    }
    state.SetItemsProcessed(state.iterations() * l->ntris);
}
BENCHMARK(BM_AveragePartNormals)->Unit(benchmark::kMillisecond);

// The same oblique wire frame of a million triangles, every line drawn by
// the drawing layer onto the canvas.
void BM_DrawTriListOnCanvas(benchmark::State& state) {
    static const bool canvas = (benchscene::useCanvas1080("BenchTriListCanvas"), true);
    (void)canvas;
    static TriList* l = surface(kMillionSide);
    setView(kMillionSide);
    rdDrawRecorder = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(dpDrawTriList(l, 3, 0.0));
    state.SetItemsProcessed(state.iterations() * l->ntris);
    rdDrawRecorder = &noDrawing();
}
BENCHMARK(BM_DrawTriListOnCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
