// Textures: 10 million colour look-ups with footprints through a map list
// on a mipmapped 2,048 x 2,048 texture, as a renderer makes them, and the
// pyramid of a 4,096 x 4,096 image built in place; the flow trace of a
// 20,000-triangle section in frame 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/trilist.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace {

// Writes a generated picture to a TIFF file, makes a texture of it and assigns that to a map list,
// all outside the timed loop. Only the look-ups through the list are timed.
void BM_TextureLookUpsWithFootprints(benchmark::State& state) {
    constexpr int kSide = 2048;
    const std::string path = (std::filesystem::temp_directory_path() / "zuv_bench_texture.tif").string();
    std::vector<std::uint8_t> bgr(std::size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The first byte keeps the low eight bits of x ^ y, which gives fine detail. The other
            // two are slow ramps: x / 8 runs from 0 to 255 as x goes from 0 to 2047.
            std::uint8_t* p = &bgr[3 * (std::size_t(y) * kSide + x)];
            p[0] = static_cast<std::uint8_t>(x ^ y), p[1] = static_cast<std::uint8_t>(x / 8), p[2] = static_cast<std::uint8_t>(y / 8);
        }
    if (tfWriteCapturedPixels(path.c_str(), 0, {}, kSide, kSide, bgr) ||
        txCreateTexture("bench", path, 2, 1, 0, nullptr))
        return state.SkipWithError("the texture was not made");
    TexMap* maps = nullptr;
    const double extents[6] = {0, 1, 0, 1, 0, 1};
    txAssignTexture(&maps, "bench", 2, extents, 1);
    // Coordinates across a sheet seen at a slant: the footprint grows with v,
    // so every level is visited.
    std::mt19937 random(5);
    // The range reaches half a texture past each side, so about three quarters of the points have
    // a coordinate outside 0 to 1.
    std::uniform_real_distribution<double> unit(-0.5, 1.5);
    std::vector<double> coords(3 * 4096);
    for (std::size_t i = 0; i < coords.size(); i += 3) {
        coords[i] = unit(random), coords[i + 1] = unit(random);
        // The footprint follows the entry's index, doubling through ten widths from 1 to 512
        // texels and then starting over. Entry 3 gets 8 / 2048 = 1 / 256.
        coords[i + 2] = 1.0 / kSide * (1 << (i / 3 % 10));
    }
    double sum = 0;
    for (auto _ : state) {
        double colour[3];
        for (int n = 0; n < 10000000; ++n) {
            // The mask wraps n at 4096 and works only because that is a power of two; it must
            // change along with the size of coords.
            const double* c = &coords[3 * (n & 4095)];
            if (!txGetTextureColor(maps, c[0], c[1], c[2], c[2], colour)) sum += colour[0];
        }
    }
    // Using the sum keeps the compiler from dropping the look-ups as dead code.
    benchmark::DoNotOptimize(sum);
    // The maps are let go before the table that holds their texture is freed.
    txUnassignAllTextures(&maps);
    txFreeTexTable();
    std::filesystem::remove(path);
}
BENCHMARK(BM_TextureLookUpsWithFootprints)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MipMapPyramid4096(benchmark::State& state) {
    constexpr int kSide = 4096;
    Texture shape;
    shape.mode = 1;
    shape.image.width = shape.image.height = kSide;
    // This Texture has no pixels; it only carries the mode and size from which the store's length
    // in texels is worked out, at four bytes each.
    const long long texels = txiTexImageSize(&shape);
    std::vector<std::uint8_t> store(static_cast<std::size_t>(texels) * 4);
    std::mt19937 random(5);
    // Only the full-size level is filled, with every fourth byte zero; the rest of the store keeps
    // the vector's zeros. The fixed seed gives the same image in every run.
    for (std::size_t i = 0; i < std::size_t(kSide) * kSide * 4; ++i) store[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(random());
    TexImage image;
    image.texels = store.data();
    image.width = image.height = kSide;
    for (auto _ : state) {
        txiReduceMipLevels(&image);
        benchmark::ClobberMemory();
    }
    // Twelve halvings take 4096 down to 1, so levels counts the reduced images without the
    // full-size one.
    if (image.levels != 12) state.SkipWithError("not every level was built");
}
BENCHMARK(BM_MipMapPyramid4096)->Unit(benchmark::kMillisecond)->Iterations(5);

// A flat 100 x 100 sheet of 20,000 triangles in a swirl, seen from above at
// five pixels a unit: a 1,000 x 1,000 trace image.
void BM_FlowTrace20000Triangles(benchmark::State& state) {
    constexpr int kCells = 100;
    TriList* list = soInitTriList();
    const int nverts = (kCells + 1) * (kCells + 1), ntris = 2 * kCells * kCells;
    list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * nverts));
    list->vertVectors = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * nverts));
    // calloc leaves each triangle field that is not set below at zero.
    list->tris = static_cast<TriListTriangle*>(std::calloc(ntris, sizeof(TriListTriangle)));
    for (int j = 0, v = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i, ++v) {
            list->verts[v] = {double(i), double(j), 0};
            // The vector is at right angles to the offset from the centre (50, 50), and its length
            // is 0.02 times the distance: (0, 1) at vertex (100, 50), (-1, 0) at (50, 100).
            list->vertVectors[v] = {-(j - kCells / 2.0) * 0.02, (i - kCells / 2.0) * 0.02, 0};
        }
    for (int j = 0, t = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const int a = j * (kCells + 1) + i;
            // Both triangles run counter-clockwise and share the diagonal from a. With a = 0 they
            // are (0, 1, 102) and (0, 102, 101), as a row holds 101 vertices.
            const int corners[2][3] = {{a, a + 1, a + kCells + 2}, {a, a + kCells + 2, a + kCells + 1}};
            for (const auto& c : corners) {
                TriListTriangle& tri = list->tris[t++];
                for (int k = 0; k < 3; ++k) tri.vertex[k] = c[k];
            }
        }
    list->nverts = nverts;
    list->ntris = ntris;
    mlMaterialList = mlInitializeMaterialList();
    mlHooks.freeTexture = [](void* maps) {
        auto* head = static_cast<TexMap*>(maps);
        txUnassignAllTextures(&head);
    };
    flOptions = FlowOptions{};
    flViewHooks.transform = [](double*, double*, double*) {};
    // As scale and offset, this maps x = 100 to 500, and y = 0 and 100 to 600 and 100, so y is
    // flipped.
    flViewHooks.screenMapping = [](double* xs, double* xo, double* ys, double* yo) { *xs = 5, *xo = 0, *ys = -5, *yo = 600; };
    for (auto _ : state) {
        // Fetched anew in each pass, because the call below gets the pointer's address and could
        // change it.
        Material* surface = mlMaterialList->first;
        flGenFlowData(list, &surface);
        if (!surface->texture) state.SkipWithError("no trace texture was made");
        flSetFlowFrame(-999);
    }
    soFreeTriList(&list);
    mlDeleteMaterialList();
}
BENCHMARK(BM_FlowTrace20000Triangles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
