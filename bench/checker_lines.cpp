// The checker window's message lines for 200,000 findings listed in full
// (no repeat limit): the build of the lines from the records and their wrap
// to the window's 320 pixels. Most lines fit and are measured once; one in
// five is a long material message that wraps to several rows. Target: build
// and wrap together in 1 s at most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "ui/models/checker/checker_window.h"
#include "ui/models/seep2d/seep2d_check.h"

namespace {

constexpr int kRecords = 200000;

benchmark::State* gState = nullptr;

std::vector<CheckerError> findings() {
    // Node and element gaps, loose nodes, material and contrast findings,
    // and heads below the elevation, in turn.
    const int codes[] = {2, 4, 5, 6, 15};
    std::vector<CheckerError> records;
    records.reserve(kRecords);
    for (int n = 0; n < kRecords; ++n) records.push_back({codes[n % 5], n + 1, n + 2});
    return records;
}

void buildAndWrap(benchmark::State& state) {
    const Seep2DCheckOptions saved = seep2dCheckOptions;
    seep2dCheckOptions.repeatedMessages = 0;
    const std::vector<CheckerError> records = findings();
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::vector<const CheckerError*> pointers;
        if (spBuildSeep2DCheck(records, kRecords, lines, pointers) != kRecords) {
            state.SkipWithError("the lines could not be built");
            break;
        }
        if (!gnWrapCheckerMessages(lines, &pointers)) {
            state.SkipWithError("the lines could not be wrapped");
            break;
        }
        rows = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    seep2dCheckOptions = saved;
}

// The toolkit (and its default font) runs once per benchmark; its loop
// runs inside the main function.
void BuildAndWrap200000Lines(benchmark::State& state) {
    setenv("ZUV_DISPLAY", "headless", 1);
    gState = &state;
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gState = nullptr;
}

}  // namespace

int zuvMain(int, char**) {
    if (gState) buildAndWrap(*gState);
    return 0;
}

BENCHMARK(BuildAndWrap200000Lines)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
