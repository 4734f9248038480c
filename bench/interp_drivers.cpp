// The interpolation drivers end to end, one thread: 100,000 random scatter
// points onto a 1000 x 1000 mesh-centred 2D grid with the default options
// (active-point copy, preparation, table look-ups, evaluation, the data
// set file), and the table look-ups alone; the jackknife of 1,000 points
// with gradient inverse distance weighting and with linear interpolation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/files/temp_directory.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/interp_object.h"
#include "work/interp/scatter/interp_table.h"
#include "data/tin/tin.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// Runs whole interpolation drivers on a synthetic scatter set. The drivers take their input from
// global state, so makeSet fills the set, writes its values to a data set file, loads them back
// and registers the set as the active one. A Scratch object must exist before that, because it
// names the folder meant for such files. The timed loops reset the options, call a driver and
// remove its result with the clock stopped. This presenter swallows messages, so none interrupt a
// run.
void quiet(int, const char*) {}

// At namespace scope because sc2DScatterSets keeps a pointer to it after makeSet returns.
ScatterSet benchSet;

// A scratch folder of the benchmark's own for the data set files.
class Scratch {
public:
    Scratch() {
        std::string name = (std::filesystem::temp_directory_path() / "zuv-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place. If it fails, path_ stays empty and the destructor
        // removes nothing.
        if (mkdtemp(name.data())) path_ = name;
        candidates_ = {path_};
        // Only the address of the list is handed over, so the list is a member, and the destructor
        // withdraws the pointer before the member dies.
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    ~Scratch() {
        daiSetTempDirectoryCandidates(nullptr);
        std::error_code ec;
        // The overload with an error code is used so that a failed removal does not throw out of a
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
    std::vector<std::string> candidates_;
};

// Makes n points in a square of the given side, the same for equal arguments. It overwrites
// benchSet without freeing it, so callers free the vertex list when they are done.
void makeSet(int n, double side) {
    gnSetMessagePresenter(quiet);
    ModuleCode = 8;
    benchSet = ScatterSet{};
    vrInitVertexList(&benchSet.vertices);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, side);
    std::vector<float> values;
    for (int i = 0; i < n; ++i) {
        TinVertex* v = nullptr;
        vrNewVertex(&benchSet.vertices, &v);
        v->x = u(random);
        v->y = u(random);
    }
    values.resize(static_cast<std::size_t>(n));
    for (TinVertex* v = benchSet.vertices.first; v; v = v->next)
        values[static_cast<std::size_t>(v->id - 1)] = static_cast<float>(v->x * 0.01 + v->y * v->y * 1e-5);
    DataSet* d = fnNewFunction(&benchSet.vertices.scalarDataSets);
    d->name = "head";
    std::FILE* f = fnInitializeBinaryFile(3000, dok2DScatter, d->fileName.c_str());
    fnWriteScalarInfoToBinaryFile(n, n, 1, "head", f);
    DataSetTimeStep* t = fniNewFunctionTimeStep(d);
    t->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, nullptr, values.data(), 0.0, f);
    // The file is closed before the values are loaded, so buffered output has reached it by then.
    // The time step keeps the offset at which its values were written.
    std::fclose(f);
    d->activeTimeStep = t;
    d->numTimeSteps = 1;
    benchSet.vertices.scalarDataSets.active = d;
    vrLoadActiveDataSetValues(&benchSet.vertices);
    benchSet.id = 1;
    sc2DScatterSets.first = sc2DScatterSets.active = &benchSet;
    sc2DScatterSets.count = 1;
}

void BM_InterpolateToMeshCentred2DGrid(benchmark::State& state) {
    Scratch scratch;
    makeSet(100000, 1000.0);
    gd2DGrid = GridHeader{};
    gd2DGrid.type = 0;
    gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
    GridCreationParams p{};
    p.lengthX = p.lengthY = 1000;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = 1000;
    fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    for (auto _ : state) {
        inOptions2D = Interpolation2DOptions{};
        interpolatedDataSetName = "head_interp";
        scInterpolateFromScatteredDataToGrid(true, 7);
        state.PauseTiming();
        // The interpolated data set is removed off the clock, so results do not pile up on the
        // grid from one iteration to the next.
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        state.ResumeTiming();
    }
    gdiReleaseGridStorage(false);
    gmFreeAllPools();
    vrFreeVertexList(&benchSet.vertices);
}
BENCHMARK(BM_InterpolateToMeshCentred2DGrid)->Unit(benchmark::kMillisecond);

// The table alone: 100,000 scatter points offered, then a million targets.
void BM_ScatterPointTableLookups(benchmark::State& state) {
    Scratch scratch;
    makeSet(100000, 1000.0);
    for (auto _ : state) {
        ScatterPointTable table;
        bool shown = false;
        // The last argument, 1001 * 1001, matches the number of look-ups below, since both loops
        // run from 0 to 1000 inclusive.
        table.build(benchSet.vertices, true, &shown, 1001 * 1001);
        int found = 0;
        for (int j = 0; j <= 1000; ++j)
            for (int i = 0; i <= 1000; ++i) benchmark::DoNotOptimize(table.lookup(i, j, 0.0, &found));
    }
    vrFreeVertexList(&benchSet.vertices);
}
BENCHMARK(BM_ScatterPointTableLookups)->Unit(benchmark::kMillisecond);

// The jackknife of 1,000 points with the default options but the method.
void runJackknife(benchmark::State& state, int method) {
    Scratch scratch;
    makeSet(1000, 1000.0);
    for (auto _ : state) {
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = method;
        interpolatedDataSetName = "head_jk";
        scJackknife(true);
        state.PauseTiming();
        // The active data set is taken to be the one the jackknife has just made. After deleting
        // it, the first set, "head", becomes active again, so the next iteration works on the
        // original values and not on estimates.
        DataSet* made = benchSet.vertices.scalarDataSets.active;
        fnDeleteFunction(&benchSet.vertices.scalarDataSets, &made);
        benchSet.vertices.scalarDataSets.active = benchSet.vertices.scalarDataSets.first;
        state.ResumeTiming();
    }
    // Puts the defaults back, so the chosen method does not carry over into a later benchmark.
    inOptions2D = Interpolation2DOptions{};
    vrFreeVertexList(&benchSet.vertices);
}

void BM_JackknifeGradientIdw(benchmark::State& state) { runJackknife(state, 1); }
BENCHMARK(BM_JackknifeGradientIdw)->Unit(benchmark::kMillisecond);

// A method that prepares in full for every left-out point.
void BM_JackknifeLinear(benchmark::State& state) { runJackknife(state, 0); }
BENCHMARK(BM_JackknifeLinear)->Unit(benchmark::kMillisecond);

}  // namespace
