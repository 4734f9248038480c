// A whole traced picture: 1,280 x 960 of the terrain and boreholes with
// shadows by the adaptive method (corner rays, no subdivision), the voxels
// made afresh each time, on every core and on one thread; and the same
// picture of a TIN alone of 100,352 triangles and of 1,800, on every core.
// Where POV-Ray is installed it renders the same triangles, light, camera
// and size without anti-aliasing as an anchor, on as many threads;
// vs_povray and vs_povray_1t are our time over its bounding and trace time
// (from its own statistics). cores_busy is the process's CPU time over the
// picture's wall time; the TIN's pictures take one thread for each core the
// process may run on (taskset), as POV-Ray does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include "foundation/parallel.h"
#include "raytrace_terrain.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_image.h"
#include "render/shading/lighting_options.h"
#include "support/povray_scene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 960;

// Nine doubles a triangle: a lattice TIN of squares x squares cells over
// the terrain's 200 x 200, with its wavy surface.
std::vector<double> tinCorners(int squares) {
    std::vector<double> corners;
    Tin* tin = benchscene::latticeTin(squares, true, 0.0, 0.0);
    const double scale = 200.0 / squares;
    for (TinTriangle* t = tin->triangles.first; t; t = t->next)
        for (TinVertex* v : t->corners) {
            const double x = v->x * scale, y = v->y * scale;
            corners.push_back(x);
            corners.push_back(y);
            corners.push_back(10 * std::sin(0.05 * x) * std::cos(0.07 * y) + 5 * std::sin(0.13 * (x + y)));
        }
    tnDeleteTin(&tin);
    return corners;
}

// The scene in the voxel space, its lights and camera: 0 the terrain and
// boreholes, else a lattice TIN of that many squares a side.
void setUp(int squares) {
    static int ready = -1;
    if (ready == squares) return;
    const int node = squares == 0 ? benchscene::storeTerrain(benchscene::terrainCorners())
                                  : benchscene::storeTerrain(tinCorners(squares), true);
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
    // Rows go to the drawing layer as the program's do (there is no canvas).
    s.showRows = 1;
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
    ready = squares;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// POV-Ray's bounding and trace seconds for the scene (its file's text) on
// threads threads, or 0 when it is not installed or failed.
double povraySeconds(const std::string& scene, int threads) {
    if (!zuvtest::povrayInstalled()) return 0.0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuv-bench-povray-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const zuvtest::PovrayRun run = zuvtest::runPovray(folder.string(), scene, kWidth, kHeight, threads);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return run.ran ? run.boundingSeconds + run.traceSeconds : 0.0;
}

std::string povrayScene() {
    const double background[3] = {0, 0, 0};
    return zuvtest::povrayScene(background);
}

// Our picture: the voxels made afresh and the image traced; its wall and
// process CPU seconds.
void ourPicture(double* wall, double* cpu) {
    const double cpuBegin = processSeconds();
    const auto begin = std::chrono::steady_clock::now();
    vxGenerateVoxel();
    rtSetVoxelGridStale(1);
    // The picture's time line goes nowhere: the bench's own output is on
    // standard output too.
    std::fflush(stdout);
    const int saved = dup(1), sink = open("/dev/null", O_WRONLY);
    dup2(sink, 1);
    const int result = rtiRenderImage();
    std::fflush(stdout);
    dup2(saved, 1);
    close(sink);
    close(saved);
    benchmark::DoNotOptimize(result);
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    *cpu = processSeconds() - cpuBegin;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_TracedPicture(benchmark::State& state) {
    setUp(0);
    const int threads = static_cast<int>(state.range(0));
    gnSetThreadCount(threads);
    double ours = 0.0, cpu = 0.0;
    for (auto _ : state) {
        double wall = 0.0, used = 0.0;
        ourPicture(&wall, &used);
        ours += wall;
        cpu += used;
    }
    state.counters["cores_busy"] = ours > 0.0 ? cpu / ours : 0.0;
    gnSetThreadCount(0);
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(rtGetImageRayCount()) * state.iterations(), benchmark::Counter::kIsRate);
    const double anchor = povraySeconds(povrayScene(), threads == 0 ? gnThreadCount() : threads);
    if (anchor > 0.0) state.counters[threads == 1 ? "vs_povray_1t" : "vs_povray"] = ours / state.iterations() / anchor;
}
BENCHMARK(BM_TracedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The TIN alone, 2 x squares^2 triangles, on every core: each picture of
// ours followed by POV-Ray's of the same scene on as many threads, so that
// a machine shared with other work weighs on both alike; vs_povray is the
// median of the pairs' ratios.
void BM_TracedTin(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    // Every core the process may run on (taskset pins it), one thread each.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int allowed = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    gnSetThreadCount(allowed > 0 ? allowed : 0);
    const std::string scene = povrayScene();
    std::vector<double> ratios, walls;
    double cpu = 0.0, wallSum = 0.0;
    for (auto _ : state) {
        double wall = 0.0, used = 0.0;
        ourPicture(&wall, &used);
        state.SetIterationTime(wall);
        walls.push_back(wall);
        wallSum += wall;
        cpu += used;
        const double anchor = povraySeconds(scene, gnThreadCount());
        if (anchor > 0.0) ratios.push_back(wall / anchor);
    }
    state.counters["cores_busy"] = wallSum > 0.0 ? cpu / wallSum : 0.0;
    state.counters["median_ms"] = 1e3 * median(walls);
    state.counters["threads"] = gnThreadCount();
    if (!ratios.empty()) state.counters["vs_povray"] = median(ratios);
    gnSetThreadCount(0);
}
BENCHMARK(BM_TracedTin)->Arg(224)->Arg(30)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
