// The map image's resampling: a 1,920 x 1,080 graphics canvas sampled from
// an 8,000 x 6,000 image (read as a paged image, strip by strip) that fills
// the view, one thread: target 0.25 s at most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/media/image/map_image.h"
#include "work/media/tiff/tiff.h"

namespace {

// Carries the benchmark's state across WinMain to zuvMain, whose parameters have no room for it.
// It is non-null only while WinMain runs, and zuvMain skips the measurement when it is null.
benchmark::State* gState = nullptr;

// The process id in the name keeps two runs at the same time from writing the same file.
std::string imagePath() {
    return (std::filesystem::temp_directory_path() / ("zuv-bench-" + std::to_string(getpid()) + "-image.tif")).string();
}

// A banded picture written row by row.
bool writeImage(const std::string& path, int width, int height) {
    if (tfBeginTiffStream(path.c_str(), width, 24, 1)) return false;
    std::vector<double> row(3 * static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double* p = row.data() + 3 * static_cast<std::size_t>(x);
            // Red and green are ramps that repeat every 256 pixels, and blue is a checkerboard of
            // 64-pixel squares at 0 or 0.8. At x = 300, y = 0 red is 44 / 255, and blue is (4 + 0)
            // % 2 * 0.8 = 0.
            p[0] = (x % 256) / 255.0, p[1] = (y % 256) / 255.0, p[2] = ((x / 64 + y / 64) % 2) * 0.8;
        }
        if (tfPutColorRow(0, row.data())) return false;
    }
    return tfEndTiffStream() == 0;
}

void sampleImage(benchmark::State& state) {
    const int width = 8000, height = 6000;
    const std::string path = imagePath();
    // The read is tried only after the whole file has been written and ended.
    if (!writeImage(path, width, height) || tmReadTiffImageFile(path.c_str()) != 1) {
        state.SkipWithError("the image could not be made");
        std::remove(path.c_str());
        return;
    }
    WindowRecord* r = tkFindWindow(0, 0, 1);
    if (r && r->window) ShowWindow(r->window, SW_SHOWNORMAL);
    drSelectCanvas(0, -1);
    drSetCanvasSize(1920, 1080, 0, -1);
    vwView.planView = 1;
    // The view inside the image: every canvas pixel is an image pixel.
    const MapImage& m = tmMapImage;
    // x comes from corners 0 and 1, y from corners 0 and 3, each drawn in by one unit.
    vwView.viewWindow = ViewWindow{m.corners[0][0] + 1, m.corners[1][0] - 1, m.corners[0][1] + 1, m.corners[3][1] - 1};
    for (auto _ : state) {
        // Set before each call, so that every pass starts with the flag raised, whatever the last
        // one left in it.
        tmMapImage.cornersChanged = 1;
        if (tmSampleImage() != 0) {
            state.SkipWithError("the image was not sampled");
            break;
        }
    }
    state.counters["columns"] = tmMapImage.sampledColumns;
    state.counters["rows"] = tmMapImage.sampledRows;
    tmDeleteImage();
    std::remove(path.c_str());
}

void Sample1920x1080From8000x6000(benchmark::State& state) {
    setenv("ZUV_DISPLAY", "headless", 1);
    platform::gdiSetScreenSize(1920, 1200);
    gState = &state;
    // WinMain takes a writable char*, so an empty array is passed, not a string literal.
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gState = nullptr;
}

}  // namespace

int zuvMain(int, char**) {
    // Both calls come before the body, which looks up a window record and selects a canvas
    // straight away.
    tkResetWindowTable();
    drInitialize();
    if (gState) sampleImage(*gState);
    return 0;
}

// With a fixed count the library does not call the function repeatedly to find one, which would
// enter WinMain again each time.
BENCHMARK(Sample1920x1080From8000x6000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
