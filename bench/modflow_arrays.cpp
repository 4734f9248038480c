// The FORTRAN array layer of the model files: ten layers of 500 x 500
// reals (2.5 million values) written in (10G15.6) and read back,
// formatted and free.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/fortran/unit_files.h"

namespace {

// Ten layers of 250,000 values each. The writers and the readers below share these constants, so a
// file and the matrices it is read into have the same shape.
constexpr int kSide = 500;
constexpr int kLayers = 10;
constexpr int kUnit = 11;

// Owns the ten matrices, which are allocated in the constructor and freed in the destructor.
struct Layers {
    std::vector<ArrayControl> records;
    Layers() : records(kLayers) {
        for (int k = 0; k < kLayers; ++k) {
            ArrayControl& a = records[static_cast<std::size_t>(k)];
            a.values = mxDoubleMatrix2D(0, kSide - 1, 0, kSide - 1);
            // Values run from about 14.7 to 464.8. For i = 10, j = 2, k = 3 the sum is 100 + 7.31
            // - 0.114 + 0.003 = 107.199. In layer 0 the j term vanishes, so its values vary with i
            // alone.
            for (int j = 0; j < kSide; ++j)
                for (int i = 0; i < kSide; ++i) a.values[j][i] = 100.0 + 0.731 * i - 0.019 * j * k + 1e-3 * (i % 7);
        }
    }
    ~Layers() {
        for (ArrayControl& a : records) mfFreeArrayValues(&a);
    }
};

Layers& layers() {
    static Layers l;
    return l;
}

// Writes the file on the first call and returns the same open stream afterwards, left at its end.
// The call is made before the timed loop of the reading benchmark, so the writing is not measured.
std::FILE* written() {
    static std::FILE* file = [] {
        std::FILE* f = std::tmpfile();
        for (ArrayControl& a : layers().records) mfWrite2DFloatArray(f, &a, 14, 1, kUnit);
        return f;
    }();
    return file;
}

std::FILE* freeForm() {
    static std::FILE* file = [] {
        std::FILE* f = std::tmpfile();
        for (ArrayControl& a : layers().records) {
            std::fprintf(f, "INTERNAL 1.0 (FREE) 0\n");
            // A line of text holds one i with j running along it, so the second field of the first
            // line is values[1][0]. No separator is printed: the blanks within the 15-column
            // fields keep the numbers apart.
            for (int i = 0; i < kSide; ++i) {
                for (int j = 0; j < kSide; ++j) {
                    char field[32];
                    mfFormatFortranReal(a.values[j][i], field, 15, 6);
                    std::fputs(field, f);
                }
                std::fputc('\n', f);
            }
        }
        return f;
    }();
    return file;
}

void BM_WriteLayers(benchmark::State& state) {
    Layers& l = layers();
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        for (ArrayControl& a : l.records) mfWrite2DFloatArray(f, &a, 14, 1, kUnit);
        std::fclose(f);
    }
    // Counts single values: three iterations give 7.5 million items.
    state.SetItemsProcessed(state.iterations() * kLayers * kSide * kSide);
}
BENCHMARK(BM_WriteLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

void readAll(benchmark::State& state, std::FILE* f) {
    std::vector<ArrayControl> into(kLayers);
    for (ArrayControl& a : into) a.values = mxDoubleMatrix2D(0, kSide - 1, 0, kSide - 1);
    for (auto _ : state) {
        // The stream stands at its end after the writing and again after each pass. C also
        // requires a repositioning between writing to a stream and reading from it.
        std::rewind(f);
        int line = 0;
        for (ArrayControl& a : into)
            mfRead2DFloatArray("layers", f, &a, 14, 1, -1, &line, kUnit, mfUnitFiles, mfFindOrOpenUnitFile);
        benchmark::DoNotOptimize(into[kLayers - 1].values[kSide - 1][kSide - 1]);
    }
    for (ArrayControl& a : into) mfFreeArrayValues(&a);
    state.SetItemsProcessed(state.iterations() * kLayers * kSide * kSide);
}

void BM_ReadFormattedLayers(benchmark::State& state) { readAll(state, written()); }
BENCHMARK(BM_ReadFormattedLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadFreeLayers(benchmark::State& state) { readAll(state, freeForm()); }
BENCHMARK(BM_ReadFreeLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
