// The rendered picture of one TIN of about a million triangles (707 x 707
// unit squares) with hills, fringed by elevation, in an oblique view on a
// 1920 x 1080 canvas: the smooth picture (mode 4) and the flat scan-line
// picture (mode 2), each a whole shading pass, sweep and rows drawn (mode
// 2's edges, drawn over it by the hidden-line pass, are timed once apart:
// the counter with_lines_ms); the flat z-buffered picture (mode 3) on
// every core; and the finished rows of a 1920 x 1080 z-buffer drawn to the
// canvas.
//
// Modes 2 and 4 are timed on one thread (the worker limit set to 1 around
// their runs and put back after), as their anchor draws on one: the
// program shades a TIN on every core, and that time is kept beside them
// as the counter every_core_ms (the median of three pictures).
//
// The anchor of modes 2 and 4 is Mesa's llvmpipe on one thread
// (LP_NUM_THREADS=1) drawing the same triangles with the same colours and
// view, depth-tested, Gouraud (flat for mode 2), and reading the picture
// back: the "vs_mesa" counter is the median of our timed pictures over the
// median of Mesa's draws, both measured in the same run ("mesa_ms" is
// Mesa's). The anchor is given the triangles our pass stores, already
// projected, lit and coloured: our time holds that work, Mesa's does not.
// The TIN is fringed through the display subsystem's value range, as in
// the program. Without llvmpipe the counter is left out and the bench says
// why. Mode 3 runs on every core and is held against llvmpipe with its own
// default threads, flat, on the same triangles: llvmpipe reads its thread
// count once a process, so that anchor is drawn in a child process started
// before this one first draws with it.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "bench_scenes.h"
#include "data/display/contour_options.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/parallel.h"
#include "render/backends/scanline.h"
#include "render/backends/zbuffer.h"
#include "render/scene/scene_extents.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "support/mesa_reference.h"
#include "ui/display/scene_items.h"
#include "ui/tin/tin_shade.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double hill(double x, double y) {
    return 30.0 * std::sin(x / 57.0) * std::cos(y / 43.0) + 12.0 * std::sin((x + y) / 131.0);
}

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
        return t;
    }();
    return r;
}

struct Scene {
    Tin* tin = nullptr;
    Scene() {
        benchscene::useCanvas1080("renderShadedBench");
        gnSetMessagePresenter([](int, const char*) {});
        std::vector<TinVertex*> vertices;
        tin = benchscene::latticeTin(707, false, 0.0, 0.0, &vertices);
        for (TinVertex* v : vertices) {
            v->z = hill(v->x, v->y);
            v->value = v->z;
        }
        tin->visible = 1;
        tnFirstTin = tnActiveTin = tin;
        tnTinCount = 1;
        tnConnectShading();
        // The fringes' range comes through the display subsystem's hook.
        dpConnectDisplayScene();
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.displayVertices = 0;
        fringeOptions.displayFringes = 1;
        fringeOptions.specifiedRange = 1;
        fringeOptions.minimum = -42.0;
        fringeOptions.maximum = 42.0;
        rdDrawRecorder = &canvas1080();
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
};

Scene& scene() {
    static Scene s;
    return s;
}

// The polygons one pass stores, as triangles for the anchor, and as the
// back end was given them.
struct Stored {
    std::vector<float> xyz, rgb;
    std::vector<ShadeVertex> vertices;
    std::vector<ShadeColor> colours;
};
Stored* gStored = nullptr;
void keep(int n, const ShadeVertex* v, const ShadeColor* c) {
    for (int k = 1; k + 1 < n; ++k)
        for (int i : {0, k, k + 1}) {
            gStored->vertices.push_back(v[i]);
            gStored->colours.push_back(c[i]);
            gStored->xyz.insert(gStored->xyz.end(), {static_cast<float>(v[i].x * kWidth),
                                                     static_cast<float>(v[i].y * kHeight), static_cast<float>(v[i].z)});
            gStored->rgb.insert(gStored->rgb.end(),
                                {static_cast<float>(c[i].red), static_cast<float>(c[i].green), static_cast<float>(c[i].blue)});
        }
}
void noRow(int, int, int, const ShadeColor*) {}

// The groups' hidden-line entries left out while it lives: the picture of
// mode 2 is then its shading alone.
struct SceneWithoutLines {
    SdSceneGroupEntry kept[SD_GROUP_COUNT];
    SceneWithoutLines() {
        std::copy(std::begin(sdSceneGroups), std::end(sdSceneGroups), std::begin(kept));
        leaveOut();
    }
    ~SceneWithoutLines() { restore(); }
    void leaveOut() {
        for (SdSceneGroupEntry& g : sdSceneGroups) g.hiddenLines = nullptr;
    }
    void restore() { std::copy(std::begin(kept), std::end(kept), std::begin(sdSceneGroups)); }
};

// The workers limited to one while it lives, when asked; every core after.
struct OneThreadWhile {
    const bool limited;
    explicit OneThreadWhile(bool limit) : limited(limit) {
        if (limited) gnSetThreadCount(1);
    }
    ~OneThreadWhile() {
        if (limited) gnSetThreadCount(0);
    }
    OneThreadWhile(const OneThreadWhile&) = delete;
    OneThreadWhile& operator=(const OneThreadWhile&) = delete;
};

// The scan-line back end alone on the anchor's input: the stored triangles
// given to it again, one by one, swept and drawn to the canvas, on one
// thread; the median of a few pictures. Beside vs_mesa it shows how much
// of our time is the pass's own work (the TIN walked, lit, coloured and
// placed), which the anchor is handed done.
double scanLineSeconds(const Stored& stored) {
    const std::size_t n = stored.vertices.size() / 3;
    std::vector<double> intensities(stored.vertices.size());
    for (std::size_t i = 0; i < stored.vertices.size(); ++i) intensities[i] = stored.vertices[i].w;
    const OneThreadWhile oneThread(true);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (hsInitHiddenSurface(static_cast<long long>(n)) != 0) return 0.0;
        for (std::size_t t = 0; t < n; ++t)
            if (!hsStorePolygon(3, &stored.vertices[3 * t], nullptr, &stored.colours[3 * t], nullptr,
                                &intensities[3 * t]))
                return 0.0;
        if (hsProcessHiddenSurfaces() != 0) return 0.0;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Mesa's time for the same picture: the median of a few draws.
double mesaSeconds(int mode, std::string* why, double* backEnd) {
    setenv("LP_NUM_THREADS", "1", 1);
    static zuvtest::MesaReference gl(kWidth, kHeight);
    if (!gl.unavailable().empty()) {
        *why = gl.unavailable();
        return 0.0;
    }
    Stored stored;
    gStored = &stored;
    const HsOutput collect{kWidth, kHeight, noRow, keep};
    hsSetOutput(&collect);
    shadingAlgorithm = mode;
    sdiRenderInMode();
    hsSetOutput(nullptr);
    gStored = nullptr;
    // Depths into GL's range; a linear map keeps every order.
    float zMin = 1e30f, zMax = -1e30f;
    for (std::size_t i = 2; i < stored.xyz.size(); i += 3) {
        zMin = std::min(zMin, stored.xyz[i]);
        zMax = std::max(zMax, stored.xyz[i]);
    }
    for (std::size_t i = 2; i < stored.xyz.size(); i += 3)
        stored.xyz[i] = 0.05f + 0.9f * (stored.xyz[i] - zMin) / std::max(zMax - zMin, 1e-12f);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        gl.clear(1, 1, 1);
        gl.drawTriangleArrays(stored.xyz, stored.rgb, mode == 2);
        gl.finish();
        benchmark::DoNotOptimize(gl.readColours());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    if (backEnd) *backEnd = scanLineSeconds(stored);
    return times[times.size() / 2];
}

// The triangles of the flat pass, as the scan-line mode stores them (the
// z-buffer's clipped polygons are the same), drawn flat by llvmpipe with
// its default threads in a child process: the median of a few draws.
double mesaDefaultThreadsSeconds(std::string* why) {
    Stored stored;
    gStored = &stored;
    const HsOutput collect{kWidth, kHeight, noRow, keep};
    hsSetOutput(&collect);
    shadingAlgorithm = 2;
    sdiRenderInMode();
    hsSetOutput(nullptr);
    gStored = nullptr;
    float zMin = 1e30f, zMax = -1e30f;
    for (std::size_t i = 2; i < stored.xyz.size(); i += 3) {
        zMin = std::min(zMin, stored.xyz[i]);
        zMax = std::max(zMax, stored.xyz[i]);
    }
    for (std::size_t i = 2; i < stored.xyz.size(); i += 3)
        stored.xyz[i] = 0.05f + 0.9f * (stored.xyz[i] - zMin) / std::max(zMax - zMin, 1e-12f);
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe to the anchor's process";
        return 0.0;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        unsetenv("LP_NUM_THREADS");
        double result = -1.0;
        {
            zuvtest::MesaReference gl(kWidth, kHeight);
            if (gl.unavailable().empty()) {
                std::vector<double> times;
                for (int run = 0; run < 5; ++run) {
                    const auto start = std::chrono::steady_clock::now();
                    gl.clear(1, 1, 1);
                    gl.drawTriangleArrays(stored.xyz, stored.rgb, true);
                    gl.finish();
                    benchmark::DoNotOptimize(gl.readColours());
                    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                }
                std::sort(times.begin(), times.end());
                result = times[times.size() / 2];
            }
        }
        const ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    double result = -1.0;
    const bool got = child > 0 && read(fds[0], &result, sizeof result) == sizeof result;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    if (!got || result <= 0.0) {
        *why = "no llvmpipe in the anchor's process";
        return 0.0;
    }
    return result;
}

void runShaded(benchmark::State& state, int mode) {
    scene();
    SceneWithoutLines noLines;
    std::string why;
    double backEnd = 0.0;
    const double mesa = mode == 3 ? mesaDefaultThreadsSeconds(&why) : mesaSeconds(mode, &why, &backEnd);
    if (!why.empty()) std::fprintf(stderr, "render_shaded: no Mesa anchor: %s\n", why.c_str());
    shadingAlgorithm = mode;
    sdShadingMethod = mode == 4 ? 2 : 1;
    // The z-buffer keeps its tables' room from one picture to the next, as
    // the scan line does (whose tables the anchor's run has made): one
    // picture first, untimed.
    if (mode == 3) sdiRenderInMode();
    // Modes 2 and 4 on every core, as the program draws them, for the
    // record; then the timed pictures on one thread.
    if (mode != 3) {
        std::vector<double> everyCore;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            sdiRenderInMode();
            everyCore.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(everyCore.begin(), everyCore.end());
        state.counters["every_core_ms"] = 1000.0 * everyCore[1];
    }
    // Mode 2 draws the polygons' edges over the shaded picture through
    // the hidden-line pass, whose time has a bench of its own: one whole
    // picture is timed for the record (on every core, as the program
    // draws it), then the timed runs leave the lines out and hold the
    // shading that the anchor's flat triangles are drawn against.
    if (mode == 2) {
        noLines.restore();
        const auto start = std::chrono::steady_clock::now();
        sdiRenderInMode();
        state.counters["with_lines_ms"] =
            1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        noLines.leaveOut();
    }
    const OneThreadWhile oneThread(mode != 3);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (sdiRenderInMode() != 0) {
            state.SkipWithError("the pass stopped early");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["triangles"] = scene().tin->triangles.count;
    // The anchor's time is the median of its draws: ours is the median of
    // the timed pictures, the same statistic on both sides.
    if (mesa > 0.0 && !times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["vs_mesa"] = times[times.size() / 2] / mesa;
        state.counters["mesa_ms"] = 1000.0 * mesa;
        if (backEnd > 0.0) {
            state.counters["scan_line_ms"] = 1000.0 * backEnd;
            state.counters["scan_line_vs_mesa"] = backEnd / mesa;
        }
    }
}

void BM_ShadedFlatZBuffer_1M_1080(benchmark::State& state) { runShaded(state, 3); }
void BM_ShadedSmooth_1M_1080(benchmark::State& state) { runShaded(state, 4); }

// The rows of a finished 1920 x 1080 z-buffer drawn to the canvas.
void BM_ZBufferRowsToCanvas_1080(benchmark::State& state) {
    scene();
    for (auto _ : state) {
        if (zbInitBuffer() != 0) {
            state.SkipWithError("no rows");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        zbFlushBuffer();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
void BM_ShadedFlatScanLine_1M_1080(benchmark::State& state) { runShaded(state, 2); }

}  // namespace

// The z-buffered picture first: its anchor's process is started before
// this one draws with llvmpipe.
BENCHMARK(BM_ShadedFlatZBuffer_1M_1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ZBufferRowsToCanvas_1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ShadedSmooth_1M_1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ShadedFlatScanLine_1M_1080)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
