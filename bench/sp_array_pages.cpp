// The per-stress-period array pages on a 200 x 200 grid with 120 periods:
// the evapotranspiration dialog's set-up (four working copies carried
// forward and the first page shown), one full carry-forward of the four
// copies, the store back into the periods, and the interpolation of a
// 50-step data set to every period. Targets: 0.3 s each for the first
// three, 1 s for the interpolation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/dialogs/recharge_et_dialogs.h"
#include "ui/models/modflow/dialogs/sp_array_page.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kSide = 200;
constexpr int kPeriods = 120;
constexpr int kSteps = 50;

// The toolkit's entry points take no benchmark argument, so inToolkit leaves the running state and
// the body here for zuvMain to pick up.
benchmark::State* gState = nullptr;
void (*gBody)(benchmark::State&) = nullptr;

// Expects no model to be standing: each call is paired with releaseModel. The grid comes first,
// since the cell loop below looks its cells up.
void buildModel() {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    p.lengthX = p.lengthY = 1000, p.lengthZ = 100;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = kSide, p.numCellsZ = 2;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    mfInitializeBasic(&mfBasic);
    // One record per cell, 200 x 200 x 2 = 80,000. The count has to follow numCellsZ above and the
    // layer loop below.
    mfInitializeCellData(kSide * kSide * 2);
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= kSide; ++j)
            for (int i = 1; i <= kSide; ++i)
                gdGet3DGridCell(i, j, k)->modelData->modflowValues->ibound = (i + j) % 9 == 0 ? 0 : 1;
    // Each call is given the period the last one returned, so the 120 periods are chained in
    // order. Their 10.0 is repeated in makeTransient, which spreads its steps over 120 x 10 =
    // 1200.
    StressPeriod* last = nullptr;
    for (int n = 0; n < kPeriods; ++n) last = mfInsertSP(last, 10.0, 1, 1.0, 0.0, 1000, 3);
    mfInitializeET();
    mfInitializeRecharge();
}

void releaseModel() {
    mfDeleteModel();
    mfDeleteAllSP(3);
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

void setUpET(benchmark::State& state) {
    for (auto _ : state) {
        // A new work object each round, so every set-up starts from empty copies; freeing them is
        // left out of the time.
        AreaPackageWork work;
        if (!mfiSetUpETPackageDialog(&work)) state.SkipWithError("the set-up failed");
        state.PauseTiming();
        mfiFreeETDialog(&work);
        state.ResumeTiming();
    }
    tkCloseWindow(125);
}

// Every copy of the dialog flagged after period 1, as a new package is.
void fullCarryForward(benchmark::State& state) {
    AreaPackageWork work;
    for (int kind : {0, 1, 2, 3}) mfiMakeArrayCopy(kind, &work.arrays[kind], &work.flags[kind], "bench");
    for (auto _ : state) {
        for (int kind : {0, 1, 2, 3}) {
            // Index 0 is period 1, which stays the source of the values. The flags are set again
            // in each round, inside the timed part, so that every round carries forward through
            // all later periods.
            for (std::size_t p = 1; p < work.flags[kind].size(); ++p) work.flags[kind][p] = 1;
            mfCopyForwardArrayValues(work.arrays[kind], work.flags[kind]);
        }
    }
    mfiFreeETDialog(&work);
}

void storeET(benchmark::State& state) {
    AreaPackageWork work;
    for (int kind : {0, 1, 2, 3}) mfiMakeArrayCopy(kind, &work.arrays[kind], &work.flags[kind], "bench");
    // The copies are made once, outside the loop, so only the store is timed.
    for (auto _ : state) mfiStoreETArrays(work);
    mfiFreeETDialog(&work);
}

// A 2D grid over the 3D grid with a data set of 50 steps spanning the
// simulation.
DataSet* makeTransient() {
    gd2DGrid = GridHeader{};
    gd2DGrid.type = 1;
    gd2DGrid.codeI = -2, gd2DGrid.codeJ = 1;
    GridCreationParams p{};
    p.lengthX = p.lengthY = 1000;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = kSide;
    fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    DataSet* d = fnNewFunction(&gd2DGrid.scalarDataSets);
    d->name = "rate";
    // The header goes in first, then the steps one after another, each keeping the offset its
    // write returned. The file is closed before the data set is handed on, so no values are left
    // in the stream's buffer.
    std::FILE* f = fnInitializeBinaryFile(3000, dok2DGrid, d->fileName.c_str());
    const int n = kSide * kSide;
    fnWriteScalarInfoToBinaryFile(n, n, 0, "rate", f);
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int s = 0; s < kSteps; ++s) {
        for (int c = 0; c < n; ++c) values[static_cast<std::size_t>(c)] = static_cast<float>(s + c % 7);
        DataSetTimeStep* t = fniNewFunctionTimeStep(d);
        // Step 0 falls at 0.5 and step 49 at 1200.5, about 24.5 apart, so most of the 10-long
        // periods have no step of their own and need values from between two steps.
        t->time = s * (kPeriods * 10.0 / (kSteps - 1)) + 0.5;
        t->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, nullptr, values.data(), t->time, f);
    }
    std::fclose(f);
    fnSortFunctionTimeSteps(d);
    return d;
}

void interpolate(benchmark::State& state) {
    DataSet* d = makeTransient();
    std::vector<ArrayControl> arrays;
    std::vector<BYTE> flags;
    mfiMakeArrayCopy(4, &arrays, &flags, "bench");
    for (auto _ : state)
        if (mfInterpolateDataSetToSPArrays(arrays, d, flags)) state.SkipWithError("the interpolation stopped");
    mfiFreeArrayCopy(&arrays);
    fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
}

// The state and body must be set and the model built before WinMain, because the body runs inside
// it, through zuvMain. The model is released only after WinMain has returned.
void inToolkit(benchmark::State& state, void (*body)(benchmark::State&)) {
    setenv("ZUV_DISPLAY", "headless", 1);
    gState = &state;
    gBody = body;
    buildModel();
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    releaseModel();
    gState = nullptr;
}

void SetUpET200x200x120(benchmark::State& state) { inToolkit(state, setUpET); }
void CarryForwardFour200x200x120(benchmark::State& state) { inToolkit(state, fullCarryForward); }
void StoreET200x200x120(benchmark::State& state) { inToolkit(state, storeET); }
void Interpolate50StepsTo120Periods(benchmark::State& state) { inToolkit(state, interpolate); }

}  // namespace

int zuvMain(int, char**) {
    // Does nothing unless inToolkit has set both pointers.
    if (gState && gBody) gBody(*gState);
    return 0;
}

// With a fixed iteration count the library need not call the function repeatedly to find one,
// which would rebuild the model each time. Wall-clock time is reported instead of the thread's CPU
// time.
BENCHMARK(SetUpET200x200x120)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CarryForwardFour200x200x120)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreET200x200x120)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Interpolate50StepsTo120Periods)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
