// Repainting a spreadsheet: a window of 40 rows by 15 columns in view of a
// table of 100,000 rows of bound reals, painted through the sheet's memory
// bitmap as every scroll and edit does. Target: at least 200 repaints per
// second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 60;
constexpr int kSheet = 10;
constexpr int kRows = 100000;
constexpr int kColumns = 15;
constexpr int kVisibleRows = 40;
constexpr int kWidth = 60;
constexpr int kHeight = 18;

benchmark::State* gState = nullptr;

void repaintLoop() {
    HWND sheet = ssGetSpreadsheetWindow(kDialog, kSheet);
    if (!sheet) {
        gState->SkipWithError("no spreadsheet");
        return;
    }
    tkSetSheetSize(kDialog, kSheet, kColumns, kRows);
    SheetState* s = ssState(sheet);
    for (int c = 1; c <= kColumns; ++c) s->columnLabels[c].size = kWidth;
    for (int r = 1; r <= kRows; ++r) s->rowLabels[r].size = kHeight;
    // Client: frame 6 + title column 50 + data inset 3 on each side, and the
    // vertical bar's 15 pixels; the title row is 20 high.
    MoveWindow(sheet, 0, 0, 6 + 50 + 3 + kColumns * kWidth + 3 + 15 + 6, 6 + 20 + 3 + kVisibleRows * kHeight + 3 + 6,
               FALSE);
    s->flags &= static_cast<std::uint16_t>(~(SS_VSCROLL | SS_HSCROLL));
    ssReviewScrollBars(sheet);

    std::vector<std::vector<double>> values(kColumns, std::vector<double>(kRows));
    std::vector<double*> columns;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) values[c][r] = c * 1.5 + r * 0.01;
        columns.push_back(values[c].data());
    }
    tkBindSheetReals(kDialog, kSheet, kColumns, kRows, 0, 0, columns.data(), 3);
    ShowWindow(tkGetWindowHandle(kDialog), SW_SHOW);
    SetScrollPos(s->verticalBar, SB_CTL, kRows / 2, FALSE);
    const SheetRange range = ssGetVisibleRange(sheet);
    if (range.lastFullRow - range.firstRow + 1 != kVisibleRows ||
        range.lastFullColumn - range.firstColumn + 1 != kColumns) {
        std::fprintf(stderr, "rows %d..%d columns %d..%d flags %x\n", range.firstRow, range.lastFullRow,
                     range.firstColumn, range.lastFullColumn, s->flags);
        gState->SkipWithError("the window does not show 40 x 15 cells");
        return;
    }
    for (auto _ : *gState) {
        InvalidateRect(sheet, nullptr, FALSE);
        UpdateWindow(sheet);
    }
    gState->counters["repaints/s"] = benchmark::Counter(static_cast<double>(gState->iterations()),
                                                        benchmark::Counter::kIsRate);
    tkCloseWindow(kDialog);
}

// The toolkit runs once; the benchmark's loop runs inside its main function.
void SheetRepaint40x15(benchmark::State& state) {
    setenv("ZUV_DISPLAY", "headless", 1);
    gState = &state;
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gState = nullptr;
}

}  // namespace

int zuvMain(int, char**) {
    if (gState) repaintLoop();
    return 0;
}

BENCHMARK(SheetRepaint40x15)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
