// A whole traced picture: 1,280 x 960 of the terrain and boreholes with
// shadows by the adaptive method (corner rays, no subdivision), the voxels
// made afresh each time, on every core and on one thread. Where POV-Ray is
// installed it renders the same triangles, light, camera and size without
// anti-aliasing as an anchor, on as many threads; vs_povray and
// vs_povray_1t are our time over its bounding and trace time (from its own
// statistics).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/parallel.h"
#include "raytrace_terrain.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_image.h"
#include "render/shading/lighting_options.h"
#include "support/povray_scene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 960;

void setUp() {
    static bool ready = false;
    if (ready) return;
    const int node = benchscene::storeTerrain(benchscene::terrainCorners());
    RtNode* nodes = nullptr;
    vxGetNodes(&nodes);
    RtNode& n = nodes[node];
    n.color[0] = 0.6, n.color[1] = 0.5, n.color[2] = 0.35;
    n.ambient = 0.3, n.diffuse = 0.7, n.specular = 0.4;
    n.specularExponent = 6;
    RtSampling& s = rtGetRayTraceOptions()->sampling;
    s.method = 0;
    s.subdivisions = 0;
    s.shadows = 1;
    s.reflections = s.transparency = 0;
    s.showRows = 0;
    s.writeTiff = 0;
    s.maxDepth = 5;
    s.colorTolerance = 0.1;
    ambientLight = 0.4;
    rtiLightCreate();
    rtiSetLightKind(1, 2);
    rtiSetLightDirection(1, benchscene::kTerrainSun);
    rtiSetLightIntensity(1, 1.0);
    rtiFetchSceneArrays();
    rtiConvertLights();
    rtiPrecomputePrimInfo();
    benchscene::terrainCamera(kWidth, kHeight);
    ready = true;
}

// POV-Ray's bounding and trace seconds for the scene on threads threads, or
// 0 when it is not installed or failed.
double povraySeconds(int threads) {
    if (!zuvtest::povrayInstalled()) return 0.0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuv-bench-povray-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const double background[3] = {0, 0, 0};
    const zuvtest::PovrayRun run =
        zuvtest::runPovray(folder.string(), zuvtest::povrayScene(background), kWidth, kHeight, threads);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return run.ran ? run.boundingSeconds + run.traceSeconds : 0.0;
}

void BM_TracedPicture(benchmark::State& state) {
    setUp();
    const int threads = static_cast<int>(state.range(0));
    gnSetThreadCount(threads);
    double ours = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        vxGenerateVoxel();
        rtSetVoxelGridStale(1);
        // The picture's time line goes nowhere: the bench's own output is
        // on standard output too.
        std::fflush(stdout);
        const int saved = dup(1), sink = open("/dev/null", O_WRONLY);
        dup2(sink, 1);
        const int result = rtiRenderImage();
        std::fflush(stdout);
        dup2(saved, 1);
        close(sink);
        close(saved);
        benchmark::DoNotOptimize(result);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    gnSetThreadCount(0);
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(rtGetImageRayCount()) * state.iterations(), benchmark::Counter::kIsRate);
    const double anchor = povraySeconds(threads == 0 ? gnThreadCount() : threads);
    if (anchor > 0.0) state.counters[threads == 1 ? "vs_povray_1t" : "vs_povray"] = ours / state.iterations() / anchor;
}
BENCHMARK(BM_TracedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
