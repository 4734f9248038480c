// The pathline display of 10,000 paths of 100 points: rebuilding the
// geometry, and drawing its 990,000 segments (about 10 pixels each, spread
// over the canvas) into a 1000 x 800 memory canvas, plainly and showing
// only the paths in visible cells of a grid over the whole picture.
// Targets: rebuild 0.1 s, drawing 0.6 s, visible cells within 1.2 x that
// (its counter "vs_plain").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "data/models/modpath/particles/particle_set.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "foundation/trilist.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kPaths = 10000;
constexpr int kPoints = 100;

struct Scene {
    HWND window = nullptr;
    Canvas* canvas = nullptr;
    ParticleSet* set = nullptr;
    RdDrawRecorder sizeOnly;  // the canvas's size for the view; the lines go to the canvas

    Scene() {
        setenv("ZUV_DISPLAY", "headless", 1);
        platform::gdiSetScreenSize(kWidth + 100, kHeight + 100);
        WNDCLASSA wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchPathlines";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "BenchPathlines", "", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                 nullptr, nullptr);
        drInitialize();
        canvas = tkNewCanvas();
        tkInitCanvas(canvas, window, true, CF_CREATED_DC);
        drCurrentCanvas = canvas;
        drCanvasWidth = canvas->width;
        drCanvasHeight = canvas->height;

        sizeOnly.canvasSize = [](int* w, int* h, int, int) {
            *w = kWidth;
            *h = kHeight;
        };
        rdDrawRecorder = &sizeOnly;
        // Plan view, one world unit a pixel.
        vwAllocViewMatrices();
        vwView.theta = 0;
        vwView.alpha = 90;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {0, double(kWidth), 0, double(kHeight)};
        vwSetUpViewMapping();

        // Random walks of 10-unit steps from anywhere on the canvas.
        std::mt19937 random(11);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        ParticleData* data = ptiNewParticleData();
        data->pathCount = kPaths;
        data->paths = static_cast<ParticlePath*>(std::calloc(kPaths, sizeof(ParticlePath)));
        for (int i = 0; i < kPaths; ++i) {
            ParticlePath& p = data->paths[i];
            p.id = i + 1;
            p.pointCount = kPoints;
            p.points = static_cast<ParticlePoint*>(std::calloc(kPoints, sizeof(ParticlePoint)));
            p.values = static_cast<double*>(std::malloc(kPoints * sizeof(double)));
            p.times = static_cast<double*>(std::malloc(kPoints * sizeof(double)));
            double x = u(random) * kWidth, y = u(random) * kHeight, heading = u(random) * 6.283;
            for (int j = 0; j < kPoints; ++j) {
                p.points[j] = {x, y, 0.5, nullptr};
                p.times[j] = p.values[j] = j;
                heading += (u(random) - 0.5);
                x = std::fmod(x + 10 * std::cos(heading) + kWidth, double(kWidth));
                y = std::fmod(y + 10 * std::sin(heading) + kHeight, double(kHeight));
            }
        }
        backgroundColor = 0;
        ptInitializeParticle(data, ptPathFileSet);
        set = ptCurrentSet;
        ptUpdatePathlineGeometry();

        // A 3D grid of 50 x 40 x 1 cells over the picture, all shown.
        GridHeader& g = gd3DGrid;
        g = GridHeader{};
        g.type = 1;
        g.codeI = 1;
        g.codeJ = 2;
        g.codeK = 3;
        const int counts[3] = {50, 40, 1};
        const double lengths[3] = {double(kWidth), double(kHeight), 1.0};
        double** lines[3] = {&g.coordX, &g.coordY, &g.coordZ};
        for (int a = 0; a < 3; ++a) {
            *lines[a] = static_cast<double*>(std::malloc((counts[a] + 1) * sizeof(double)));
            for (int q = 0; q <= counts[a]; ++q) (*lines[a])[q] = lengths[a] * q / counts[a];
        }
        GridCreationParams params{};
        params.lengthX = kWidth;
        params.lengthY = kHeight;
        params.lengthZ = 1;
        params.numCellsX = 50;
        params.numCellsY = 40;
        params.numCellsZ = 1;
        fdBuildGrid(&params, 1, nullptr, nullptr, nullptr, false);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void Rebuild(benchmark::State& state) {
    Scene& s = scene();
    s.set->displayFlags = 9;
    for (auto _ : state) {
        s.set->dirtyFlags = 1;
        ptUpdatePathlineGeometry();
        benchmark::DoNotOptimize(s.set->trilist->ntris);
    }
    state.counters["segments"] = s.set->trilist->ntris;
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond);

void Draw(benchmark::State& state) {
    Scene& s = scene();
    s.set->displayFlags = 9;
    for (auto _ : state) ptiDrawPathlines(s.set);
}
BENCHMARK(Draw)->Unit(benchmark::kMillisecond);

// Mean seconds of a drawing with the set's present flags.
double drawingSeconds(Scene& s, int drawings) {
    const auto began = std::chrono::steady_clock::now();
    for (int n = 0; n < drawings; ++n) ptiDrawPathlines(s.set);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / drawings;
}

// "vs_plain": the mean drawing here over the plain drawing's, timed in the
// same run just before.
void DrawVisibleCells(benchmark::State& state) {
    Scene& s = scene();
    s.set->displayFlags = 9;
    const double plain = drawingSeconds(s, 3);
    s.set->displayFlags = 10;
    ptiDrawPathlines(s.set);  // the cells are looked up once, here
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) ptiDrawPathlines(s.set);
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["vs_plain"] = ours / static_cast<double>(state.iterations()) / plain;
    s.set->displayFlags = 9;
}
BENCHMARK(DrawVisibleCells)->Unit(benchmark::kMillisecond);

}  // namespace
