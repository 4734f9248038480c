// Reading particle-tracking results on a 10 x 10 x 10 grid under a flow
// model: a compact text pathline file of 1,000,000 records over 10,000
// particles, the same records as a binary file with record markers, and a
// compact text endpoint file of 100,000 particles.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "foundation/messages.h"

namespace {

constexpr int kParticles = 10000;
constexpr int kSteps = 100;
constexpr int kEndpoints = 100000;

// Writes the four bytes in the host's own order, unlike the big-endian files of the flow model
// benchmarks.
void put32(std::FILE* out, const void* value) { std::fwrite(value, 1, 4, out); }
void putInt(std::FILE* out, std::int32_t v) { put32(out, &v); }
void putFloat(std::FILE* out, float v) { put32(out, &v); }

struct World {
    std::string dir;
    std::string pathlineText, pathlineBinary, endpointText;
    // Stays false on each early return of the constructor, so a missing grid or file makes
    // readAndDelete skip the benchmark instead of timing it.
    bool ok = false;

    World() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
        if (!fdBuildUnitGrid(10, 10, 10)) return;
        modflowPresent = 1;
        pathlineText = dir + "/bench.ptl";
        pathlineBinary = dir + "/bench.ptb";
        endpointText = dir + "/bench.end";
        std::FILE* text = std::fopen(pathlineText.c_str(), "w");
        std::FILE* binary = std::fopen(pathlineBinary.c_str(), "wb");
        if (!text || !binary) return;
        std::fprintf(text, "@ [ bench results (COMPACT) ]\n");
        char header[80];
        std::memset(header, ' ', sizeof header);
        // The marker counts the 80 blank characters and the integer after them, 84 bytes, and is
        // repeated at the end of the record.
        putInt(binary, 84);
        std::fwrite(header, 1, sizeof header, binary);
        putInt(binary, 0);
        putInt(binary, 84);
        // Step by step over the particles, as a tracker writes its records.
        for (int s = 0; s < kSteps; ++s)
            for (int p = 1; p <= kParticles; ++p) {
                // For p = 25 and s = 3 this gives x = 5.503, y = 2.5 and lz = 0.03. Over the 100
                // steps x drifts by less than 0.1 and so stays within its unit cell.
                const float x = 0.5f + (p % 10) + 0.001f * s, y = 0.5f + (p / 10 % 10), lz = 0.01f * (s % 100);
                // A particle's times rise by 10 from step to step; with p = 25 and s = 3, t is
                // 30.025.
                const float z = 5.0f, t = 10.0f * s + 0.001f * p;
                const int cell = 1 + (p + s) % 1000;
                std::fprintf(text, "%7d %12.5E %12.5E %12.5E %12.5E %12.5E %7d %3d\n", p, x, y, lz, z, t, cell, 1);
                // Eight values of four bytes, that is the particle, five reals, the cell and a
                // last integer, make 32.
                putInt(binary, 32);
                putInt(binary, p);
                for (float v : {x, y, lz, z, t}) putFloat(binary, v);
                putInt(binary, cell);
                putInt(binary, 1);
                putInt(binary, 32);
            }
        // Closing writes out what is still buffered, which the importers need when they open the
        // files by name.
        std::fclose(text);
        std::fclose(binary);
        std::FILE* end = std::fopen(endpointText.c_str(), "w");
        if (!end) return;
        std::fprintf(end, "@ [ bench endpoints (COMPACT) ]\n");
        for (int p = 1; p <= kEndpoints; ++p)
            std::fprintf(end, "%3d %6d %12.5E %12.5E %12.5E %12.5E %12.5E %12.5E %12.5E %6d %3d %5d %5d %12.5E\n", 1 + p % 3,
                         1 + p % 1000, 0.5 + p % 10, 0.5 + p / 10 % 10, 0.5, 1000.0 + p, 1.5, 2.5, 0.25, 1 + p * 7 % 1000, 1,
                         1, 11, 0.0);
        std::fclose(end);
        // Reached only when the grid and all three files have been made.
        ok = true;
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Built on the first call and destroyed at program exit, so the three benchmarks share one set of
// files.
World& world() {
    static World w;
    return w;
}

// Serves pathlines and endpoints alike: the importer comes in as a function pointer, and paths is
// the number of particles the resulting set must hold.
void readAndDelete(benchmark::State& state, bool (*open)(const char*), const std::string& path, int paths) {
    if (!world().ok) {
        state.SkipWithError("the grid or the files could not be made");
        return;
    }
    for (auto _ : state) {
        // The test order matters: ptCurrentSet is looked at only after the importer has reported
        // success.
        if (!open(path.c_str()) || ptCurrentSet->data->pathCount != paths) {
            state.SkipWithError("the file was not read");
            break;
        }
        state.PauseTiming();
        ptDeleteAllParticleSets();
        state.ResumeTiming();
    }
    // Leaving the loop by break skips the deletion inside it, so this removes whatever a failed or
    // incomplete read left behind.
    ptDeleteAllParticleSets();
}

void BM_PathlineCompactText(benchmark::State& state) {
    // Evaluating the path argument builds the world, so the files are written before the timing
    // loop starts.
    readAndDelete(state, ptiImportMODPATHPathlineFile, world().pathlineText, kParticles);
}
void BM_PathlineBinaryWithMarkers(benchmark::State& state) {
    readAndDelete(state, ptiImportMODPATHPathlineFile, world().pathlineBinary, kParticles);
}
void BM_EndpointCompactText(benchmark::State& state) {
    readAndDelete(state, ptiImportMODPATHEndpointFile, world().endpointText, kEndpoints);
}
BENCHMARK(BM_PathlineCompactText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathlineBinaryWithMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndpointCompactText)->Unit(benchmark::kMillisecond);

}  // namespace
