// The automatic drawing depth with a TIN of about a million triangles shown
// (a 708 x 708 grid of squares, 502,681 vertices): the depth needs only the
// world box of the scene walk, against the full walk that also fills the
// view-space box.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/wiring.h"
#include "ui/map/drawing/drawing_plane.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"

namespace {

constexpr int kSquares = 708;

struct ShownTin {
    std::vector<TinVertex> vertices;
    Tin tin{};
    ShownTin() : vertices(static_cast<std::size_t>((kSquares + 1) * (kSquares + 1))) {
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i <= kSquares; ++i) {
                TinVertex& v = vertices[static_cast<std::size_t>(j * (kSquares + 1) + i)];
                v = {};
                v.x = i;
                v.y = j;
                v.z = (i * 7 + j * 3) % 50;
                v.active = v.visible = 1;
            }
        for (std::size_t k = 0; k + 1 < vertices.size(); ++k) vertices[k].next = &vertices[k + 1];
        tin.vertices.first = vertices.data();
        tin.vertices.count = static_cast<int>(vertices.size());
        tin.visible = 1;
        tnFirstTin = &tin;
        tinDisplay.displayVertices = 1;
        zuvConnectScene();  // the TINs' step of the walk, as in the program
        vwAllocViewMatrices();
        vwView.theta = 30;
        vwView.alpha = 40;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        // No window: the mapping is set by hand (800 x 600 pixels).
        vwView.viewWindow = {0, 800, 0, 600};
        vwView.xScale = 1;
        vwView.xOffset = 0;
        vwView.yScale = -1;
        vwView.yOffset = 600;
        vwBuildViewMatrix();
    }
};

ShownTin& shownTin() {
    static ShownTin t;
    return t;
}

void BM_AutomaticDepthOblique(benchmark::State& state) {
    shownTin();
    mwDrawingDepth = mwAutomaticDepth;
    for (auto _ : state) {
        double depth = 0.0;
        mwComputeAutomaticDepth(&depth);
        benchmark::DoNotOptimize(depth);
    }
}
BENCHMARK(BM_AutomaticDepthOblique)->Unit(benchmark::kMillisecond);

void BM_FullSceneExtentsWalk(benchmark::State& state) {
    shownTin();
    for (auto _ : state) {
        BYTE empty = 1;
        vwComputeSceneExtents(&empty, 0);
        benchmark::DoNotOptimize(empty);
    }
}
BENCHMARK(BM_FullSceneExtentsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
