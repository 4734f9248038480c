// Data set storage: 100 steps of a million values written to a scratch
// file and read back step by step (SetBytesProcessed gives the rate each
// way), single values read by direct positioning, and the material list
// text with a ten-million-cell 3D grid behind the used marks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/grid/grid.h"

namespace {

constexpr int kValues = 1000000;
constexpr int kSteps = 100;

class ScratchFile {
public:
    ScratchFile() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zuv-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) dir_ = buffer.data();
    }
    ~ScratchFile() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    std::string path() const { return dir_ + "/steps.bin"; }

private:
    std::string dir_;
};

std::vector<std::int64_t> writeSteps(const std::string& path, const std::vector<float>& values) {
    std::vector<std::int64_t> offsets;
    std::FILE* f = fnInitializeBinaryFile(3000, dok3DGrid, path.c_str());
    if (!f) return offsets;
    fnWriteScalarInfoToBinaryFile(kValues, kValues, 0, "bench", f);
    for (int s = 0; s < kSteps; ++s)
        offsets.push_back(fnWriteScalarTimeStepToBinaryFile(kValues, kValues, nullptr, values.data(), s, f));
    std::fclose(f);
    return offsets;
}

void BM_WriteHundredStepsOfAMillionValues(benchmark::State& state) {
    ScratchFile scratch;
    const std::vector<float> values(kValues, 1.5f);
    for (auto _ : state) {
        // A fresh file each time, as a new data set gets: truncating the
        // last one would be timed too.
        const auto offsets = writeSteps(scratch.path(), values);
        if (offsets.size() != kSteps) state.SkipWithError("write failed");
        state.PauseTiming();
        std::remove(scratch.path().c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kSteps * static_cast<std::int64_t>(kValues) * 4);
}
BENCHMARK(BM_WriteHundredStepsOfAMillionValues)->Unit(benchmark::kMillisecond);

void BM_ReadHundredStepsOfAMillionValues(benchmark::State& state) {
    ScratchFile scratch;
    const auto offsets = writeSteps(scratch.path(), std::vector<float>(kValues, 1.5f));
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    for (auto _ : state)
        for (std::int64_t offset : offsets)
            if (!fnGetScalarDataFromBinaryFile(scratch.path().c_str(), offset, kValues, kValues, values, flags))
                state.SkipWithError("read failed");
    state.SetBytesProcessed(state.iterations() * kSteps * static_cast<std::int64_t>(kValues) * 4);
}
BENCHMARK(BM_ReadHundredStepsOfAMillionValues)->Unit(benchmark::kMillisecond);

// The value under the moving cursor: one value of one step per call.
void BM_SingleValueFromANativeFile(benchmark::State& state) {
    ScratchFile scratch;
    const auto offsets = writeSteps(scratch.path(), std::vector<float>(kValues, 1.5f));
    int index = 1;
    for (auto _ : state) {
        std::uint8_t active = 0;
        benchmark::DoNotOptimize(
            fnGetScalarDatumFromBinaryFile(scratch.path().c_str(), offsets[index % kSteps], index, &active, kValues));
        index = index * 7 % kValues + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleValueFromANativeFile);

// 100 materials, every one in the list box; a 3D grid of 10^7 cells whose
// layers take the materials in turn.
void BM_MaterialListTextWithTenMillionCells(benchmark::State& state) {
    mlMaterialList = mlInitializeMaterialList();
    std::vector<Material*> materials = {mlMaterialList->first};
    while (materials.size() < 100) materials.push_back(mlNewMaterial(mlMaterialList));
    constexpr int ni = 250, nj = 400, nk = 100;
    std::vector<GridCell> cells(static_cast<std::size_t>(ni) * nj * nk);
    std::vector<GridCell*> table(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        cells[c].material = materials[(c / (ni * nj)) % 50];  // half of them used
        table[c] = &cells[c];
    }
    gd3DGrid = GridHeader{};
    gd3DGrid.codeI = 1;
    gd3DGrid.codeJ = 2;
    gd3DGrid.codeK = 3;
    gd3DGrid.countX = ni;
    gd3DGrid.countY = nj;
    gd3DGrid.countZ = nk;
    gd3DGrid.cells = table.data();
    std::unique_ptr<char[][255]> rows(new char[100][255]);
    for (auto _ : state) {
        mlMaterialListLines(mlMaterialList, rows.get());
        benchmark::DoNotOptimize(rows[0][0]);
    }
    gd3DGrid = GridHeader{};
    mlDeleteMaterialList();
}
BENCHMARK(BM_MaterialListTextWithTenMillionCells)->Unit(benchmark::kMillisecond);

}  // namespace
