// Rendered frames through drDrawPixelRow: a full 1920 x 1080 frame of rows,
// drawn into a window and its backing canvas as the scene renderers do.
// Target: at least 100 frames per second on a true-colour display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "foundation/util.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A window of the frame's size with an own and a backing canvas, current
// with the backing canvas drawn into (mirror mode 4).
struct Scene {
    HWND window = nullptr;
    Canvas* own = nullptr;
    Canvas* backing = nullptr;
    std::vector<ShadeColor> row = std::vector<ShadeColor>(kWidth);

    Scene() {
        setenv("ZUV_DISPLAY", "headless", 1);
        platform::gdiSetScreenSize(kWidth + 100, kHeight + 100);
        WNDCLASSA wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchCanvas";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "BenchCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                 nullptr, nullptr);
        drInitialize();
        own = tkNewCanvas();
        tkInitCanvas(own, window, false, CF_WINDOW_DC);
        backing = tkNewCanvas();
        tkInitCanvas(backing, window, true, CF_CREATED_DC);
        own->flags |= CF_BACKING_DRAWN;
        drCurrentCanvas = own;
        drCurrentBacking = backing;
        drCanvasWidth = own->width;
        drCanvasHeight = own->height;
        for (int x = 0; x < kWidth; ++x) row[x] = {x / double(kWidth), 0.5, 1.0 - x / double(kWidth)};
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void drawFrame(Scene& s) {
    for (int y = 1; y <= kHeight; ++y) drDrawPixelRow(y, 0, kWidth - 1, s.row.data());
}

// True colour: no dithering, rows straight into the scan-line bitmap.
void PixelRowFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) drawFrame(s);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PixelRowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
