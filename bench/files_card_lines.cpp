// The card-file layer under every text reader: a 200,000-node mesh file
// read line by line, each line's card looked up and its values taken.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "data/files/card_file.h"

namespace {

constexpr int kLines = 200000;

std::FILE* meshFile() {
    static std::FILE* file = [] {
        std::FILE* f = std::tmpfile();
        for (int i = 1; i <= kLines; ++i)
            std::fprintf(f, "ND %d %1.15e %1.15e %1.15e\r\n", i, i * 0.37, i * 1.91, 12.5 + i * 0.001);
        return f;
    }();
    return file;
}

void BM_ReadMeshNodeCards(benchmark::State& state) {
    std::FILE* f = meshFile();
    for (auto _ : state) {
        std::rewind(f);
        DaLine line;
        double sum = 0.0;
        while (daReadLine(line, f)) {
            if (daiLookup2DMeshCard(line) != 4) continue;
            int id = 0;
            double x = 0, y = 0, z = 0;
            daGetIntToken(line, &id);
            daGetDoubleToken(line, &x);
            daGetDoubleToken(line, &y);
            daGetDoubleToken(line, &z);
            sum += x + y + z + id;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadMeshNodeCards)->Unit(benchmark::kMillisecond);

}  // namespace
