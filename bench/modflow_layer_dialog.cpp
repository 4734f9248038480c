// The layer array dialog on a 250 x 250 x 10 grid: showing one layer (its
// matrix made from the cells, the table bound and the inactive cells
// protected), and OK committing ten such layers into the cells. Targets:
// a layer shown in 0.2 s at most, ten layers committed in 0.1 s at most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "data/models/modflow/modflow_packages.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

// The table has kSide rows and kSide columns, one entry for each cell of a layer, so the grid's
// 250 x 250 x 10 = 625,000 cells make ten full tables.
constexpr int kSide = 250;
constexpr int kLayers = 10;
constexpr int kDialog = 116;
constexpr int kSheet = 14;
constexpr int kCode = 11;

// The hand-over from inToolkit to zuvMain, whose signature has no room for the benchmark's state.
// Both are set before WinMain runs and read from inside it.
benchmark::State* gState = nullptr;
void (*gBody)(benchmark::State&) = nullptr;

void buildModel() {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    p.lengthX = p.lengthY = 1000, p.lengthZ = 100;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = kSide, p.numCellsZ = kLayers;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    mfInitializeBasic(&mfBasic);
    // The cells need their values allocated before the loop below writes through modflowValues.
    mfInitializeCellData(kSide * kSide * kLayers);
    for (int k = 1; k <= kLayers; ++k)
        for (int j = 1; j <= kSide; ++j)
            for (int i = 1; i <= kSide; ++i) {
                ModflowCellValues* m = gdGet3DGridCell(i, j, k)->modelData->modflowValues;
                // Heads vary along both axes: 50.09 at i = j = 1 and 72.5 at i = j = 250.
                m->startingHead = 50.0 + 0.1 * i - 0.01 * j;
                m->ibound = (i + j) % 9 == 0 ? 0 : 1;  // one cell in nine inactive
            }
}

void releaseModel() {
    mfDeleteModel();
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

void setUpTable() {
    tkSetSheetSize(kDialog, kSheet, kSide, kSide);
    tkSetSheetColumnWidth(kDialog, kSheet, -1, 40);
    for (int n = 0; n < kSide; ++n) {
        // Titles count from 1 while the sheet's indices count from 0, so column 0 is headed "1".
        tkSetSheetColumnTitle(kDialog, kSheet, n, std::to_string(n + 1).c_str());
        tkSetSheetColumnWidth(kDialog, kSheet, n, 80);
        tkSetSheetRowTitle(kDialog, kSheet, n, std::to_string(n + 1).c_str());
        tkSetSheetRowHeight(kDialog, kSheet, n, 25);
    }
}

void showLayer(benchmark::State& state) {
    setUpTable();
    LayerArrayState s;
    int k = 0;
    for (auto _ : state) {
        // Cycles through 1 to 10: k = 0 gives 1, and k = 10 gives 1 again. The 20 iterations show
        // each layer twice.
        k = k % kLayers + 1;
        state.PauseTiming();
        // Dropping the layer's values off the clock makes the timed call build the matrix from the
        // cells. Otherwise the second round could find values left by the first.
        mfFreeArrayValues(mfiLayerArrayControl(kCode, k, -1));
        state.ResumeTiming();
        if (!mfiUpdateLayer(kCode, k, nullptr, &s, -1)) state.SkipWithError("the layer could not be shown");
    }
    LayerArrayState discard = s;
    mfiDiscardLayerArrays(kCode, &discard, -1);
    tkCloseWindow(kDialog);
}

void commitLayers(benchmark::State& state) {
    LayerArrayState s;
    s.multipliers.assign(kLayers, 1.0);
    s.printCodes.assign(kLayers, 0);
    for (auto _ : state) {
        state.PauseTiming();
        // All ten arrays are refilled from the cells before each commit, so every iteration
        // commits the same values and the filling is not timed.
        for (int k = 1; k <= kLayers; ++k) mfFillArrayFromCellData(mfiLayerArrayControl(kCode, k, -1), kCode, k, -1);
        // The store call takes the state by pointer, so each iteration hands it a fresh copy and s
        // keeps its ten multipliers and print codes.
        LayerArrayState working = s;
        state.ResumeTiming();
        mfiLayerValuesToCellData(kCode, -1);
        mfiStoreLayerArrayControls(kCode, &working, -1);
    }
}

// The toolkit runs once per benchmark; its loop runs inside the main function.
void inToolkit(benchmark::State& state, void (*body)(benchmark::State&)) {
    // This has to be set before WinMain starts the toolkit; the last argument makes it replace a
    // value already in the environment.
    setenv("ZUV_DISPLAY", "headless", 1);
    gState = &state;
    gBody = body;
    buildModel();
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    releaseModel();
    gState = nullptr;
}

void ShowLayer250x250(benchmark::State& state) { inToolkit(state, showLayer); }
void CommitTenLayers250x250(benchmark::State& state) { inToolkit(state, commitLayers); }

}  // namespace

int zuvMain(int, char**) {
    // Runs the body on the toolkit's main function, and does nothing when no benchmark has set the
    // two pointers.
    if (gState && gBody) gBody(*gState);
    return 0;
}

// The fixed count spares the library its trial runs, each of which would start the toolkit and
// build the model again. Wall-clock time is reported, not CPU time.
BENCHMARK(ShowLayer250x250)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CommitTenLayers250x250)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
