// Triangle location in a TIN of about a million triangles: a 708 x 708 grid
// of squares, each split in two, with slightly jittered vertices. About
// 200 MB of vertex and triangle records.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "data/tin/tinlocate.h"
#include "data/tin/tin.h"

namespace {

constexpr int kSquares = 708;

struct BigTin {
    std::vector<TinVertex> vertices;
    TriangleList triangles{0, nullptr};

    BigTin() : vertices(static_cast<std::size_t>((kSquares + 1) * (kSquares + 1))) {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> jitter(-0.2, 0.2);
        auto at = [&](int i, int j) -> TinVertex* { return &vertices[static_cast<std::size_t>(j * (kSquares + 1) + i)]; };
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i <= kSquares; ++i) {
                TinVertex* v = at(i, j);
                *v = {};
                const bool inside = i > 0 && j > 0 && i < kSquares && j < kSquares;
                v->x = i + (inside ? jitter(random) : 0.0);
                v->y = j + (inside ? jitter(random) : 0.0);
                v->active = v->visible = 1;
            }
        for (int j = 0; j < kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                add(at(i, j), at(i + 1, j + 1), at(i + 1, j));
                add(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            }
    }
    ~BigTin() { trFreeTriangleList(&triangles); }
    void add(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&triangles, &t);
        t->corners[0] = a;
        t->corners[1] = b;
        t->corners[2] = c;
        trAttachToVertices(t);
    }
};

BigTin& bigTin() {
    static BigTin tin;
    return tin;
}

// Scattered queries, each walk starting where the last one ended.
void BM_LocateScatteredPoints(benchmark::State& state) {
    BigTin& tin = bigTin();
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(0.5, kSquares - 0.5);
    TinTriangle* current = nullptr;
    std::uint8_t failed = 0;
    for (auto _ : state) {
        gmLocateTriangle2D(&tin.triangles, &current, coordinate(random), coordinate(random), &failed);
        benchmark::DoNotOptimize(current);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocateScatteredPoints);

// Queries that follow a path, as cursor tracking and interpolation onto a
// grid do: short walks from the shared hint.
void BM_LocateAlongAPath(benchmark::State& state) {
    BigTin& tin = bigTin();
    TinTriangle* current = nullptr;
    std::uint8_t failed = 0;
    double x = 1.0, y = 1.0;
    for (auto _ : state) {
        x += 0.37;
        if (x > kSquares - 1) {
            x = 1.0;
            y += 1.13;
            if (y > kSquares - 1) y = 1.0;
        }
        gmLocateTriangle2D(&tin.triangles, &current, x, y, &failed);
        benchmark::DoNotOptimize(current);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocateAlongAPath);

}  // namespace
