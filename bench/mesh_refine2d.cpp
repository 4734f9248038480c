// Refining a whole 2D mesh: 1 M triangles and 1 M quadrilaterals on a
// lattice, every element selected, one thread. The anchor for triangles is
// CGAL's Loop subdivision (one step) of the same triangles in the same
// process (when the bench is built with it): "vs_cgal" is our time over
// its time. Counters: elements before and after, and nodes after.
#include <benchmark/benchmark.h>

#if ZUV_BENCH_CGAL
#include "anchors/cgal_anchors.h"
#endif

#include <array>
#include <chrono>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "render/view/view.h"
#include "ui/common/module_state.h"
#include "ui/mesh/refine/mesh_refine_command.h"
#include "work/mesh/refine/mesh_refine.h"
#include "data/common/module_codes.h"

namespace {

void quiet(int, const char*) {}

// The command asks before a refinement that takes much of the free memory,
// which a busy machine may make it do: the bench goes on.
void answerYes() {
    gnSetMessagePresenter(nullptr);
    gnMessageDialogs.ready = [] { return true; };
    gnMessageDialogs.message = quiet;
    gnMessageDialogs.inquiry = [](int, const char*, const char*, const char*) { return true; };
}

void clearMesh() {
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
}

// An n x n lattice of cells, each a quadrilateral or two triangles, every
// element selected.
void buildLattice(int n, bool triangles) {
    clearMesh();
    std::vector<MeshNode*> at(static_cast<std::size_t>(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            MeshNode* p = nullptr;
            noNewNode(&me2DMesh.nodes, &p);
            p->x = i + 0.1 * ((i * 7 + j * 3) % 5) / 5.0;
            p->y = j;
            p->z = 0.01 * i;
            at[static_cast<std::size_t>(j) * (n + 1) + i] = p;
        }
    auto node = [&](int i, int j) { return at[static_cast<std::size_t>(j) * (n + 1) + i]; };
    auto element = [](std::initializer_list<MeshNode*> corners) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(corners.size()));
        int k = 0;
        for (MeshNode* c : corners) e->nodes[k++] = c;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        e->selected = 1;
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (triangles) {
                element({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
                element({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
            } else {
                element({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
            }
        }
}

#if ZUV_BENCH_CGAL
// The same lattice's triangles through one step of Loop subdivision.
double cgalSeconds(int n) {
    std::vector<std::array<double, 3>> points;
    points.reserve(static_cast<std::size_t>(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) points.push_back({i + 0.1 * ((i * 7 + j * 3) % 5) / 5.0, double(j), 0.01 * i});
    auto at = [&](int i, int j) { return j * (n + 1) + i; };
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(static_cast<std::size_t>(n) * n * 2);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return cgalLoopSubdivisionSeconds(points, triangles);
}
#endif

void refineLattice(benchmark::State& state, int n, bool triangles) {
    answerYes();
    currentModule = MODULE_2DMESH;
    refineScope = 0;
    vwAllocViewMatrices();
    double ours = 0.0;
    int before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildLattice(n, triangles);
        before = me2DMesh.elements.count;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (mrRefine2DM() != 0) state.SkipWithError("the refinement failed");
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["elements"] = before;
    state.counters["elements_after"] = me2DMesh.elements.count;
    state.counters["nodes_after"] = me2DMesh.nodes.count;
#if ZUV_BENCH_CGAL
    if (triangles) state.counters["vs_cgal"] = ours / static_cast<double>(state.iterations()) / cgalSeconds(n);
#else
    (void)ours;
#endif
    clearMesh();
    vwFreeViewMatrices();
}

// 708 x 708 cells of two triangles: 1,002,528 triangles.
void Refine2D_Triangles_1M(benchmark::State& state) { refineLattice(state, 708, true); }
BENCHMARK(Refine2D_Triangles_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void Refine2D_Quadrilaterals_1M(benchmark::State& state) { refineLattice(state, 1000, false); }
BENCHMARK(Refine2D_Quadrilaterals_1M)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
