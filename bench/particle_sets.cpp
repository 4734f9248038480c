// Particle sets: reading a particle path file of 10,000 paths of 100 points
// with two data sets, the points of all paths interleaved (1,000,000 point
// lines), and removing the 1,000 paths that start at one point.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/temp_directory.h"
#include "data/models/modpath/particles/particle_set.h"
#include "foundation/messages.h"

namespace {

constexpr int kPaths = 10000;
constexpr int kPoints = 100;

struct Input {
    std::string dir;
    std::string file;
    std::vector<std::string> candidates;
    Input() {
        const char* base = getenv("TEMP") ? getenv("TEMP") : "/tmp";
        dir = std::string(base) + "/zuv-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        file = dir + "/paths.pth";
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (!out) std::abort();
        std::fprintf(out, "pathline\nNAME bench\nNUMPATHS %d\nNUMDS 2\nDSNAMES conc head\nPATHS\n", kPaths);
        // Every tenth path starts at the origin; the others along x. Times
        // run backwards through the file so that every path needs its sort.
        for (int j = kPoints - 1; j >= 0; --j) {
            for (int p = 0; p < kPaths; ++p) {
                const double x0 = p % 10 == 0 ? 0.0 : 10.0 * p;
                std::fprintf(out, "%d %.3f %.3f %.3f %.4f %.5f %.5f\n", p + 1, x0 + j, 0.5 * j, -0.25 * j,
                             0.01 * j * (p % 7 + 1), 0.001 * (p + j), 100.0 - 0.01 * j);
            }
        }
        std::fprintf(out, "CODES\n");
        for (int p = 0; p < kPaths; ++p) std::fprintf(out, "%d 1 2 %d\n", p + 1, p % 10);
        std::fclose(out);
    }
    ~Input() { std::filesystem::remove_all(dir); }
};

Input& input() {
    static Input in;
    return in;
}

void BM_ReadParticlePathFile(benchmark::State& state) {
    const std::string& file = input().file;
    for (auto _ : state) {
        if (!ptiReadParticlePathFile(file.c_str())) state.SkipWithError("read failed");
        state.PauseTiming();
        ptDeleteAllParticleSets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadParticlePathFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeletePathsStartingAt(benchmark::State& state) {
    const std::string& file = input().file;
    for (auto _ : state) {
        state.PauseTiming();
        if (!ptiReadParticlePathFile(file.c_str())) state.SkipWithError("read failed");
        state.ResumeTiming();
        ptDeletePathsStartingAt(0.0, 0.0, 0.0);
        state.PauseTiming();
        if (ptSetCount != 1 || ptSets[0]->data->pathCount != kPaths - kPaths / 10) state.SkipWithError("wrong count");
        ptDeleteAllParticleSets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeletePathsStartingAt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
