// The ray-traced scene of a TIN of 999 x 999 unit squares (1,996,002
// triangles): its triangles into the voxel space on one thread, with
// shared vertices and normals, and the voxels made from them on every core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_scenes.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/transform.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/voxel_space.h"
#include "render/view/view.h"

namespace {

constexpr int kSquares = 999;

// The lattice TIN, made once, on a gentle slope.
Tin* scene() {
    static Tin* tin = [] {
        gnSetMessagePresenter([](int, const char*) {});
        return benchscene::latticeTin(kSquares, false, 0.01, 0.02);
    }();
    return tin;
}

// The scene as the conversion opens it: bounds, one node, the TIN.
void convert(Tin* tin) {
    vwView.zMagnification = 1.0;
    vxReinitSpace(tin->triangles.count);
    const double lo[3] = {0, 0, 0}, hi[3] = {kSquares, kSquares, kSquares * 0.03};
    vxSetSpaceBounds(lo, hi);
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    const double white[3] = {1, 1, 1};
    const int node = vxStoreNode("lattice", 0, nullptr, white, identity, 0);
    const TinTriangle* t = tin->triangles.first;
    vxConvertTinTriangle(
        tin->triangles.count,
        [&](double c[9]) {
            if (!t) return false;
            for (int k = 0; k < 3; ++k) {
                c[3 * k] = t->corners[k]->x;
                c[3 * k + 1] = t->corners[k]->y;
                c[3 * k + 2] = t->corners[k]->z;
            }
            t = t->next;
            return true;
        },
        node, identity);
}

void BM_ConvertLatticeTinOneThread(benchmark::State& state) {
    Tin* tin = scene();
    for (auto _ : state) {
        convert(tin);
        state.PauseTiming();
        vxFreeSpace();
        state.ResumeTiming();
    }
    RtTriangle* triangles = nullptr;
    convert(tin);
    state.counters["triangles"] = vxGetTriangles(&triangles);
    vxFreeSpace();
}
BENCHMARK(BM_ConvertLatticeTinOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateVoxelsEveryCore(benchmark::State& state) {
    Tin* tin = scene();
    gnSetThreadCount(0);
    for (auto _ : state) {
        state.PauseTiming();
        convert(tin);
        RtPrim* prims = nullptr;
        const int count = vxGetPrims(&prims);
        rtGetRayTraceOptions()->sampling.voxelResolution = static_cast<int>(std::cbrt(static_cast<double>(count)));
        state.ResumeTiming();
        vxGenerateVoxel();
    }
    state.counters["resolution"] = rtGetRayTraceOptions()->sampling.voxelResolution;
    state.counters["threads"] = gnThreadCount();
    vxFreeSpace();
}
BENCHMARK(BM_GenerateVoxelsEveryCore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
