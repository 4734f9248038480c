// A large DXF drawing: an R12 file of 1,000,000 LINEs on 10 layers (about
// 130 MB, written once by the benchmark), read, drawn at 1920 x 1080 into
// a drawing layer that discards every call, measured for the view's
// extents and turned into the ray tracer's lists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "foundation/trilist.h"
#include "ui/map/dxf/dxf_trilists.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "foundation/messages.h"

namespace {

constexpr int kLines = 1000000;

// The static's initialiser runs once per process, so the file is written on the first call and
// later calls only return its path. The file stays in the temporary directory, and the next
// process to run this writes over it.
std::string drawingPath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "zuv_bench_lines.dxf").string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fputs("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n10\n", f);
        for (int l = 0; l < 10; ++l) std::fprintf(f, "  0\nLAYER\n  2\nL%d\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n", l, l + 1);
        std::fputs("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", f);
        for (int i = 0; i < kLines; ++i) {
            // Lines start on a 1000 x 1000 lattice with 1.5 between starts. For i = 2345, x = 345
            // x 1.5 = 517.5 and y = 2 x 1.5 = 3, on layer L5, ending at (518.5, 3.5). The largest
            // coordinate is 1499.5, just inside the 1500 window used for display.
            const double x = (i % 1000) * 1.5, y = (i / 1000) * 1.5;
            std::fprintf(f,
                         "  0\nLINE\n  8\nL%d\n 10\n%.6f\n 20\n%.6f\n 30\n0.0\n 11\n%.6f\n 21\n%.6f\n 31\n0.0\n",
                         i % 10, x, y, x + 1.0, y + 0.5);
        }
        std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
        std::fclose(f);
        return p;
    }();
    return path;
}

void quiet(int, const char*) {}

// A drawing layer that takes every call and draws nothing.
RdDrawRecorder discard() {
    RdDrawRecorder r;
    r.setColor = [](int) {};
    r.moveTo = [](double, double) {};
    r.lineTo = [](double, double) {};
    r.pointMarker = [](double, double, int) {};
    r.setPointSize = [](int) {};
    r.setLineStyle = [](int, int) {};
    r.canvasSize = [](int* w, int* h, int, int) { *w = 1920, *h = 1080; };
    // Makes up a colour from n with each part between 0 and 1: n = 4 gives red 0.5, green 1 and
    // blue 0.667.
    r.paletteColor = [](int n, double* red, double* green, double* blue) {
        *red = (n % 3) / 2.0, *green = (n % 5) / 4.0, *blue = (n % 7) / 6.0;
        return 1;
    };
    return r;
}

// Holds the drawing and view for the length of one benchmark run. The global recorder points into
// this object, so the object must stay where it is until the destructor clears that pointer.
struct Loaded {
    RdDrawRecorder table = discard();
    Loaded() {
        gnSetMessagePresenter(quiet);
        rdDrawRecorder = &table;
        vwAllocViewMatrices();
        vwView.theta = 0, vwView.alpha = 90, vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {0, 1500, 0, 1500};
        vwSetUpViewMapping();
        dxFreeDXFData();
        dxReadDXFFile(drawingPath().c_str());
    }
    ~Loaded() {
        dxFreeDXFData();
        vwFreeViewMatrices();
        rdDrawRecorder = nullptr;
    }
};

void BM_ReadDXF(benchmark::State& state) {
    // Fetched before the loop so that writing the file is never timed.
    const std::string path = drawingPath();
    gnSetMessagePresenter(quiet);
    for (auto _ : state) {
        // Freeing is inside the timed loop, so the second and third passes also count the release
        // of the drawing read before.
        dxFreeDXFData();
        benchmark::DoNotOptimize(dxReadDXFFile(path.c_str()));
    }
    dxFreeDXFData();
}
BENCHMARK(BM_ReadDXF)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DisplayDXF(benchmark::State& state) {
    Loaded l;
    for (auto _ : state) dxDisplayDXF();
}
BENCHMARK(BM_DisplayDXF)->Unit(benchmark::kMillisecond);

void BM_DXFExtents(benchmark::State& state) {
    Loaded l;
    for (auto _ : state) {
        double b[6];
        // Both flags are set again on each pass, so no pass starts from the box of the one before.
        BYTE first = 1, viewFirst = 1;
        dxGetDXFExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, &viewFirst);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_DXFExtents)->Unit(benchmark::kMillisecond);

void BM_CreateTrilists(benchmark::State& state) {
    Loaded l;
    for (auto _ : state) {
        TriList* s[20];
        TriList* g[20];
        benchmark::DoNotOptimize(dxCreateTrilists(s, g));
        // Freed within the timed loop, so the figure covers building and releasing the lists, and
        // memory does not grow from pass to pass.
        dxFreeTrilists(s, g);
    }
}
BENCHMARK(BM_CreateTrilists)->Unit(benchmark::kMillisecond);

}  // namespace
