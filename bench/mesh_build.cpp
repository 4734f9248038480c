// Building meshes from other objects, one thread: Grid -> 3D Mesh of a
// 100 x 100 x 100 grid (target 2 s); the layered run of Fill Between TINs
// over a 100,000-node 2D mesh between two 100,000-vertex TINs in 4 layers
// (target 1.5 s); Tesselate of 1,000,000 random 3D mesh nodes, anchored by
// CGAL's Delaunay tetrahedralisation of the same points in the same run
// (when the bench is built with it): "vs_cgal" is our time over its time,
// target 1.6.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#if ZUV_BENCH_CGAL
#include "delaunay3/delaunay3.h"
#endif

#include "data/datasets/material.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "ui/files/new_project.h"
#include "work/mesh/build/mesh_build.h"
#include "work/mesh/tetra/tetra_mesh.h"

namespace {

int messagesShown = 0;
void quiet(int, const char*) { ++messagesShown; }

// Each run starts quiet and with the deleters of the objects connected, as
// the program has them: without them daDelete3DMesh only says so, and one
// run's mesh would stay for the next to build on.
void startRun() {
    gnSetMessagePresenter(quiet);
    daConnectObjectDeleters();
}

// The scratch files of the data sets go to a folder of the run's own.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zuv-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) dir_ = buffer.data();
        candidates_ = {dir_};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    ~ScratchFolder() {
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
    std::vector<std::string> candidates_;
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_GridTo3DMesh(benchmark::State& state) {
    startRun();
    ScratchFolder scratch;
    const int n = static_cast<int>(state.range(0));
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    fdBuildUnitGrid(n, n, n);
    for (auto _ : state) {
        state.PauseTiming();
        daDelete3DMesh();
        state.ResumeTiming();
        bmBuild3DMeshFromGrid();
        state.PauseTiming();
        state.counters["elements"] = me3DMesh.elements.count;
        state.ResumeTiming();
    }
    daDelete3DMesh();
    daDelete3DGrid();
}

// A TIN of n x n vertices over [0, 1000]^2 at z = f, triangulated.
Tin* planeTin(int n, double base, double slope) {
    Tin* tin = tnNewTin();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = 1000.0 * i / (n - 1);
            v->y = 1000.0 * j / (n - 1);
            v->z = base + slope * v->x + 0.01 * v->y;
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    return tin;
}

void BM_FillBetweenTins(benchmark::State& state) {
    startRun();
    ScratchFolder scratch;
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    Tin* top = planeTin(side, 200.0, 0.02);
    Tin* bottom = planeTin(side, 50.0, -0.01);
    // The 2D mesh: a lattice of side x side nodes in scrambled list order,
    // two triangles per cell.
    std::vector<MeshNode*> at(static_cast<std::size_t>(side) * side);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            MeshNode* m = nullptr;
            noNewNode(&me2DMesh.nodes, &m);
            const double step = 1000.0 / (side - 1);
            const bool edge = i == 0 || j == 0 || i == side - 1 || j == side - 1;
            m->x = step * i + (edge ? 0.0 : jitter(random) * step);
            m->y = step * j + (edge ? 0.0 : jitter(random) * step);
            at[static_cast<std::size_t>(i) * side + j] = m;
        }
    auto node = [&](int i, int j) { return at[static_cast<std::size_t>(i) * side + j]; };
    for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j) {
            for (int half = 0; half < 2; ++half) {
                Element* e = nullptr;
                elNewElement(&me2DMesh.elements, &e, nullptr, 3);
                e->nodes[0] = node(i, j);
                e->nodes[1] = half ? node(i + 1, j + 1) : node(i + 1, j);
                e->nodes[2] = half ? node(i, j + 1) : node(i + 1, j + 1);
                noLinkElementToNodes(e);
            }
        }
    for (auto _ : state) {
        state.PauseTiming();
        daDelete3DMesh();
        state.ResumeTiming();
        bmiGenerate3DMesh(&top->vertices, &top->triangles, &bottom->vertices, &bottom->triangles, 4, 1);
        state.PauseTiming();
        state.counters["elements"] = me3DMesh.elements.count;
        state.counters["nodes_2d"] = me2DMesh.nodes.count;
        state.ResumeTiming();
    }
    daDelete3DMesh();
    daDelete2DMesh();
    daClearTins();
}

void BM_Tesselate(benchmark::State& state) {
    startRun();
    ScratchFolder scratch;
    const int n = static_cast<int>(state.range(0));
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < n; ++i) {
        MeshNode* m = nullptr;
        noNewNode(&me3DMesh.nodes, &m);
        m->x = u(random), m->y = u(random), m->z = u(random);
    }
    double ours = 0.0, anchor = 0.0, anchorCells = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        elDeleteAllElements(&me3DMesh.elements);
#if ZUV_BENCH_CGAL
        {
            std::vector<std::array<double, 3>> points;
            points.reserve(static_cast<std::size_t>(n));
            for (const MeshNode* m = me3DMesh.nodes.first; m; m = m->next) points.push_back({m->x, m->y, m->z});
            anchor = zuvDelaunay3Seconds(points, &anchorCells);
        }
#endif
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ttTesselateMeshNodes();
        ours = seconds(start);
        state.PauseTiming();
        state.counters["elements"] = me3DMesh.elements.count;
        state.ResumeTiming();
    }
    if (anchor > 0.0) {
        state.counters["vs_cgal"] = ours / anchor;
        state.counters["cgal_tetrahedra"] = anchorCells;
    }
    state.counters["messages"] = messagesShown;
    daDelete3DMesh();
}

BENCHMARK(BM_GridTo3DMesh)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FillBetweenTins)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Tesselate)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
