// Posted messages through the queue and the window procedure, per second.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/window/window.h"

namespace {

long gHandled = 0;

LRESULT CALLBACK countingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        ++gHandled;
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

HWND benchWindow() {
    static HWND w = [] {
        setenv("ZUV_DISPLAY", "headless", 1);
        WNDCLASSA wc;
        wc.lpfnWndProc = countingProc;
        wc.lpszClassName = "BenchWindow";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "BenchWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }();
    return w;
}

// Post a batch, then pump it through.
void PostAndDispatch(benchmark::State& state) {
    HWND w = benchWindow();
    const int batch = static_cast<int>(state.range(0));
    MSG m;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) PostMessageA(w, WM_USER, static_cast<WPARAM>(i), 0);
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(PostAndDispatch)->Arg(1)->Arg(64)->Arg(4096);

// Sent messages: a direct call through the registry.
void Send(benchmark::State& state) {
    HWND w = benchWindow();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(w, WM_USER, 0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Send);

}  // namespace
