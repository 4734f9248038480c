// The XY Series Editor on large lists: opening on 2,000 series of 500
// points and leaving by Cancel (copies, name sort, texts of the current
// series) or by OK (the same and the write-back with its sort); drawing a
// series of 100,000 points in the editor's canvas; one step of dragging a
// point of that series. Targets: opening and OK at most 0.1 s each, the
// drawing at most 20 ms, a drag step at most 2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/style/draw_calls.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

benchmark::State* gState = nullptr;
int gWhich = 0;

// Series of a slowly varying value, as measured heads or stages are.
TimeSeriesList* bigList(int series, int points) {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    std::vector<double> x(static_cast<std::size_t>(points)), y(x.size());
    for (int i = 0; i < points; ++i)
        x[static_cast<std::size_t>(i)] = i, y[static_cast<std::size_t>(i)] = 10.0 + 3.0 * std::sin(i * 1e-4) + 0.5 * std::sin(i * 3e-3);
    char name[32];
    for (int k = 0; k < series; ++k) {
        std::snprintf(name, sizeof name, "series %d", (k * 7919) % series);
        xyAddTimeSeries(list, x.data(), y.data(), points, name, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
    }
    xySortTimeSeriesList(list);
    return list;
}

void openAndLeave(int button) {
    TimeSeriesList* list = bigList(2000, 500);
    TimeSeries* current = list->head;
    for (auto _ : *gState) {
        tkFindWindow(kXyDialog, 1, 1);
        tkQueueMessage(tkGetWindowHandle(kXyDialog), WM_COMMAND, static_cast<WPARAM>(button), 0, 1);
        xyXYSeriesEditorDialog(list, &current, 500, 0, 0, "Time", "Value", 0);
    }
    xyFreeTimeSeriesList(list);
}

void drawing() {
    TimeSeriesList* list = bigList(1, 100000);
    tkFindWindow(kXyDialog, 1, 1);
    drSelectCanvas(kXyDialog, kXyCanvas);
    xyComputeTimeSeriesPlotRange(list->head, 0);
    for (auto _ : *gState) xyDrawTimeSeries(list->head, 0);
    xyFreeTimeSeriesList(list);
}

void dragStep() {
    TimeSeriesList* list = bigList(1, 100000);
    tkFindWindow(kXyDialog, 1, 1);
    drSelectCanvas(kXyDialog, kXyCanvas);
    TimeSeries* s = list->head;
    xyComputeTimeSeriesPlotRange(s, 0);
    xyEditor = XyEditorState{};
    xyEditor.current = s;
    xyEditor.requiredCount = 500;
    xyiInitTimeValueStrings();
    xyDrawTimeSeries(s, 0);
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    xyEditor.canvasWidth = w, xyEditor.canvasHeight = h;
    const int slot = 50000;
    int px = 0, py = 0;
    xyiWorldToCanvas(s, s->x[slot], s->y[slot], &px, &py);
    int k = 0;
    for (auto _ : *gState) xyiDragDataPoint(slot, px, py + (++k % 2 ? 3 : -3), false, true);
    xyEditor = XyEditorState{};
    xyFreeTimeSeriesList(list);
}

void run(benchmark::State& state, int which) {
    setenv("ZUV_DISPLAY", "headless", 1);
    gState = &state;
    gWhich = which;
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gState = nullptr;
}

void OpenAndCancel2000x500(benchmark::State& state) { run(state, 0); }
void OpenAndOk2000x500(benchmark::State& state) { run(state, 1); }
void Draw100000(benchmark::State& state) { run(state, 2); }
void DragStep100000(benchmark::State& state) { run(state, 3); }

}  // namespace

int zuvMain(int, char**) {
    if (!gState) return 0;
    switch (gWhich) {
        case 0: openAndLeave(2); break;
        case 1: openAndLeave(1); break;
        case 2: drawing(); break;
        default: dragStep(); break;
    }
    return 0;
}

BENCHMARK(OpenAndCancel2000x500)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenAndOk2000x500)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Draw100000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DragStep100000)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
