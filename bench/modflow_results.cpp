// The flow model's binary result files read into data sets of a 3D grid of
// 100 x 100 x 100 cells: a head file of 50 steps (200 MB, record markers,
// the other byte order) and a cell-by-cell flow file of 20 steps of four
// terms each, the way a user imports them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "work/models/modflow/results/modflow_results.h"
#include "render/view/view.h"

namespace {

constexpr int kSide = 100;
constexpr int kCells = kSide * kSide * kSide;

void grid() {
    // The lambda runs on the first call only, so the benchmarks share one grid for the whole
    // process. Each must therefore call forget() to leave the grid as it found it.
    static bool built = [] {
        vwAllocViewMatrices();
        gdConnectGrids();
        mlMaterialList = mlInitializeMaterialList();
        gd3DGrid = GridHeader{};
        gd3DGrid.type = 1;
        gd3DGrid.codeI = -2;
        gd3DGrid.codeJ = 1;
        gd3DGrid.codeK = -3;
        GridCreationParams p{};
        double** arrays[3] = {&gd3DGrid.coordX, &gd3DGrid.coordY, &gd3DGrid.coordZ};
        // 100 cells along an axis have 101 boundaries, hence kSide + 1 coordinates, running from 0
        // to 100 in unit steps.
        for (double** a : arrays) {
            *a = static_cast<double*>(std::malloc((kSide + 1) * sizeof(double)));
            for (int n = 0; n <= kSide; ++n) (*a)[n] = n;
        }
        p.lengthX = p.lengthY = p.lengthZ = kSide;
        p.numCellsX = p.numCellsY = p.numCellsZ = kSide;
        return fdBuildGrid(&p, 1, nullptr, nullptr, nullptr, false);
    }();
    if (!built) std::abort();
}

// Big-endian words, as a machine of the other byte order writes them.
struct BigEndianFile {
    std::FILE* f;
    std::vector<unsigned char> buffer;
    void word(std::uint32_t v) {
        // Shifting takes the bytes out highest first whatever the host's own order: 44 becomes 00
        // 00 00 2C.
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        buffer.insert(buffer.end(), b, b + 4);
    }
    void real(float x) {
        std::uint32_t v;
        // Copies the float's bits rather than converting its value, so 1.0f is written as 3F 80 00
        // 00.
        std::memcpy(&v, &x, 4);
        word(v);
    }
    // Takes exactly 16 bytes and no terminator, so each label passed in must be padded with blanks
    // to 16 characters.
    void text(const char* t) { buffer.insert(buffer.end(), t, t + 16); }
    void flush() {
        std::fwrite(buffer.data(), 1, buffer.size(), f);
        // Clearing keeps the capacity, so later records of the same size need no new allocation.
        buffer.clear();
    }
};

const std::string& headFile() {
    // Written once per process; later callers get the path of the file already made.
    static const std::string path = [] {
        const std::string p = "/tmp/zuv-bench-heads.hed";
        BigEndianFile out{std::fopen(p.c_str(), "wb"), {}};
        for (int step = 1; step <= 50; ++step)
            for (int k = 1; k <= kSide; ++k) {
                // The marker gives the header's length in bytes and is repeated after it: two
                // integers (8), two reals (8), the label (16) and three integers (12) make 44.
                out.word(44);
                out.word(static_cast<std::uint32_t>(step));
                out.word(1);
                out.real(static_cast<float>(step));
                out.real(static_cast<float>(step));
                out.text("            HEAD");
                out.word(kSide);
                out.word(kSide);
                out.word(static_cast<std::uint32_t>(k));
                out.word(44);
                // The layer's values form a record of their own, 4 x 100 x 100 = 40,000 bytes
                // between its two markers.
                out.word(4 * kSide * kSide);
                // Values differ by cell, layer and step; the first one, with q = 0, k = 1 and step
                // = 1, is 98.9.
                for (int q = 0; q < kSide * kSide; ++q) out.real(100.0f + 0.01f * q - k - 0.1f * step);
                out.word(4 * kSide * kSide);
                out.flush();
            }
        std::fclose(out.f);
        return p;
    }();
    return path;
}

const std::string& flowFile() {
    static const std::string path = [] {
        const std::string p = "/tmp/zuv-bench-flows.ccf";
        BigEndianFile out{std::fopen(p.c_str(), "wb"), {}};
        const char* labels[4] = {"         STORAGE", "FLOW RIGHT FACE ", "FLOW FRONT FACE ", "FLOW LOWER FACE "};
        for (int step = 1; step <= 20; ++step)
            for (const char* label : labels) {
                // This header carries no times, so it is 8 bytes shorter than the head file's: 8 +
                // 16 + 12 = 36.
                out.word(36);
                out.word(static_cast<std::uint32_t>(step));
                out.word(1);
                out.text(label);
                out.word(kSide);
                out.word(kSide);
                out.word(kSide);
                out.word(36);
                // One record holds a term for the whole grid, 4,000,000 bytes, where the head file
                // has a record for each layer.
                out.word(4u * kCells);
                for (int q = 0; q < kCells; ++q) out.real(0.001f * (q % 977) - 0.2f * step);
                out.word(4u * kCells);
                out.flush();
            }
        std::fclose(out.f);
        return p;
    }();
    return path;
}

void read(const std::string& path, bool flow) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (flow) mfReadModflowCelltoCellFlowFile(f, path.c_str());
    else mfReadModflowScalarFile(f, path.c_str());
    std::fclose(f);
}

void forget() {
    // The grid's own elevation data set stays; the results go.
    while (gd3DGrid.scalarDataSets.count > 1) {
        // The list is walked to its tail on each pass, so data sets go from the newest end and the
        // first one is what remains when the count reaches 1.
        DataSet* last = gd3DGrid.scalarDataSets.first;
        while (last->next) last = last->next;
        fnDeleteFunction(&gd3DGrid.scalarDataSets, &last);
    }
    fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
}

void BM_ModflowHeadFile_1M_50Steps(benchmark::State& state) {
    grid();
    // Asked for before the loop, so that writing the file on first use is not timed.
    const std::string& path = headFile();
    for (auto _ : state) {
        read(path, false);
        state.PauseTiming();
        // The step count has to be looked at before forget() deletes the data set it belongs to.
        if (gd3DGrid.scalarDataSets.active->numTimeSteps != 50) state.SkipWithError("steps");
        forget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModflowHeadFile_1M_50Steps)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ModflowFlowFile_1M_20Steps(benchmark::State& state) {
    grid();
    const std::string& path = flowFile();
    for (auto _ : state) {
        read(path, true);
        state.PauseTiming();
        // The pointer is tested first, since an import that made no vector data set may leave none
        // active.
        if (!gd3DGrid.vectorDataSets.active || gd3DGrid.vectorDataSets.active->numTimeSteps != 20)
            state.SkipWithError("steps");
        forget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModflowFlowFile_1M_20Steps)->Unit(benchmark::kMillisecond)->Iterations(2);

// What of the flow import is the displays' rebuild (1,000,000 arrows and
// the magnitudes' contours) rather than the reading.
void BM_ModflowFlowFile_DisplayRefreshOnly(benchmark::State& state) {
    grid();
    // One untimed import supplies the data that both refreshes work on; it must stay loaded until
    // the loop ends.
    read(flowFile(), true);
    for (auto _ : state) {
        fnRefreshActiveFunction(true, 10);
        fnRefreshActiveFunction(false, 10);
    }
    forget();
}
BENCHMARK(BM_ModflowFlowFile_DisplayRefreshOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: the head file read and swapped in whole records, nothing made.
void BM_ModflowHeadFile_RawReadAndSwap(benchmark::State& state) {
    const std::string& path = headFile();
    std::vector<std::uint32_t> record(kSide * kSide + 17);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::uint64_t sum = 0;
        while (std::fread(record.data(), 4, record.size(), f) == record.size()) {
            for (std::uint32_t& w : record) w = __builtin_bswap32(w);
            sum += record[20];
        }
        std::fclose(f);
        // Using the sum keeps the compiler from dropping the byte swapping as work without a
        // result.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ModflowHeadFile_RawReadAndSwap)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
