// The cursor read-out in plan view over a TIN of about a million triangles
// and a 2D mesh of about a million triangular elements: 100,000 positions
// along a wandering path, as the mouse gives them. The look-ups alone (walk
// from the last hit, then the planes of z and of the value), and the whole
// read-out from the pixel (here without the strip open, so no field is
// written). The grids' read-out over the same path: a 2D grid of a million
// cells and a 3D grid of a million cells, each cell's value read from the
// active data set's file as the cursor reaches it.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/tin/tinlocate.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "render/view/view.h"
#include "ui/select/editwin/cursor_readout.h"
#include "data/tin/tin.h"
#include "data/tin/tin_cursor.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kSquares = 708;
constexpr int kPositions = 100000;

// The path: a slow walk with small random turns, in lattice units.
std::vector<std::pair<double, double>> path() {
    std::vector<std::pair<double, double>> p;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    double x = 10, y = 10, heading = 0.4;
    for (int n = 0; n < kPositions; ++n) {
        heading += turn(random);
        x += 0.8 * std::cos(heading);
        y += 0.8 * std::sin(heading);
        if (x < 1 || x > kSquares - 1) heading = 3.14159265 - heading, x = std::fmin(std::fmax(x, 1.0), kSquares - 1.0);
        if (y < 1 || y > kSquares - 1) heading = -heading, y = std::fmin(std::fmax(y, 1.0), kSquares - 1.0);
        p.emplace_back(x, y);
    }
    return p;
}

struct BigTin {
    std::vector<TinVertex> vertices;
    Tin tin{};

    BigTin() : vertices(static_cast<std::size_t>((kSquares + 1) * (kSquares + 1))) {
        auto at = [&](int i, int j) { return &vertices[static_cast<std::size_t>(j * (kSquares + 1) + i)]; };
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i <= kSquares; ++i) {
                TinVertex* v = at(i, j);
                *v = {};
                v->x = i;
                v->y = j;
                v->z = 0.01 * i + 0.02 * j;
                v->value = static_cast<float>(i - j);
                v->active = v->visible = 1;
                v->next = tin.vertices.first;
                tin.vertices.first = v;
                ++tin.vertices.count;
            }
        for (int j = 0; j < kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                add(at(i, j), at(i + 1, j + 1), at(i + 1, j));
                add(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            }
        tnActiveTin = &tin;
    }
    ~BigTin() {
        tnActiveTin = nullptr;
        gmLastTriangle = nullptr;
        trFreeTriangleList(&tin.triangles);
    }
    void add(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&tin.triangles, &t);
        t->corners[0] = a;
        t->corners[1] = b;
        t->corners[2] = c;
        trAttachToVertices(t);
    }
};

struct BigMesh {
    BigMesh() {
        std::vector<MeshNode*> at(static_cast<std::size_t>((kSquares + 1) * (kSquares + 1)));
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i <= kSquares; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&me2DMesh.nodes, &n);
                n->x = i;
                n->y = j;
                n->z = 0.01 * i + 0.02 * j;
                n->value = static_cast<float>(i - j);
                at[static_cast<std::size_t>(j * (kSquares + 1) + i)] = n;
            }
        auto node = [&](int i, int j) { return at[static_cast<std::size_t>(j * (kSquares + 1) + i)]; };
        for (int j = 0; j < kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                element(node(i, j), node(i + 1, j), node(i + 1, j + 1));
                element(node(i, j), node(i + 1, j + 1), node(i, j + 1));
            }
    }
    ~BigMesh() {
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        noClearNodeElementLinks(&me2DMesh.nodes);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
    }
    static void element(MeshNode* a, MeshNode* b, MeshNode* c) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, 3);
        e->nodes[0] = a;
        e->nodes[1] = b;
        e->nodes[2] = c;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
    }
};

BigTin& bigTin() {
    static BigTin t;
    return t;
}
BigMesh& bigMesh() {
    static BigMesh m;
    return m;
}
const std::vector<std::pair<double, double>>& positions() {
    static const std::vector<std::pair<double, double>> p = path();
    return p;
}

void BM_TinLookups(benchmark::State& state) {
    bigTin();
    const auto& p = positions();
    std::size_t n = 0;
    double z = 0, value = 0;
    for (auto _ : state) {
        const auto& q = p[n++ % p.size()];
        benchmark::DoNotOptimize(ewiTinValueAt(q.first, q.second, &z, &value));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TinLookups);

void BM_MeshLookups(benchmark::State& state) {
    bigMesh();
    const auto& p = positions();
    std::size_t n = 0;
    double z = 0, value = 0;
    int id = 0;
    for (auto _ : state) {
        const auto& q = p[n++ % p.size()];
        benchmark::DoNotOptimize(ewiMeshValueAt(q.first, q.second, &z, &value, &id));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeshLookups);

// The cursor beyond the TIN's hull, followed no further: the nearest vertex
// (a scan of the vertex list) and the triangles around it, at every move.
void BM_TinOutsideTracking(benchmark::State& state) {
    const BigTin& big = bigTin();
    const auto& p = positions();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& q = p[n++ % p.size()];
        double x = -1.0 - q.first, y = q.second;
        TinTriangle* t = nullptr;
        int outside = 0;
        tnTrackCursorOutsideHull(&big.tin, &x, &y, [](double*, double*) { return false; }, &t, &outside);
        benchmark::DoNotOptimize(outside);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TinOutsideTracking);

// The whole read-out from the pixel, about three pixels a world unit, the
// pixel grid off the lattice and its diagonals, as a real view almost always
// is.
void readOut(benchmark::State& state, int module) {
    if (module == MODULE_TIN)
        bigTin();
    else if (module == MODULE_2DMESH)
        bigMesh();
    vwAllocViewMatrices();
    vwSetIdentity(vwView.viewMatrix);
    vwView.planView = 1;
    vwView.frontView = vwView.sideView = 0;
    vwView.xScale = 3.1;
    vwView.xOffset = 0.37;
    vwView.yScale = -2.9;
    vwView.yOffset = 3000.23;
    currentModule = module;
    const auto& p = positions();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& q = p[n++ % p.size()];
        ewTrackCursor(false, static_cast<int>(3.1 * q.first), static_cast<int>(3000.0 - 2.9 * q.second));
    }
    state.SetItemsProcessed(state.iterations());
    vwFreeViewMatrices();
}

void BM_TinReadOut(benchmark::State& state) { readOut(state, MODULE_TIN); }
BENCHMARK(BM_TinReadOut);
void BM_MeshReadOut(benchmark::State& state) { readOut(state, MODULE_2DMESH); }
BENCHMARK(BM_MeshReadOut);

// A cell-centred grid over the path's square: the 2D grid 1000 x 1000 cells
// in x and y, the 3D grid 100 x 100 x 100; its active data set holds one
// value a cell in a file of the program's own format.
struct BigGrid {
    std::string dir;
    std::vector<std::string> candidates;
    bool twoD;

    explicit BigGrid(bool twoD) : twoD(twoD) {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        GridHeader& g = twoD ? gd2DGrid : gd3DGrid;
        g = GridHeader{};
        g.type = 1;
        g.codeI = 1;
        g.codeJ = 2;
        g.codeK = twoD ? 0 : 3;
        const int across = twoD ? 1000 : 100;
        GridCreationParams p{};
        p.biasX = p.biasY = p.biasZ = 1.0;
        auto lines = [](int cells, double length) {
            auto* at = static_cast<double*>(std::malloc((static_cast<std::size_t>(cells) + 1) * sizeof(double)));
            for (int q = 0; q <= cells; ++q) at[q] = length * q / cells;
            return at;
        };
        g.coordX = lines(across, kSquares);
        g.coordY = lines(across, kSquares);
        p.lengthX = p.lengthY = kSquares;
        p.numCellsX = p.numCellsY = across;
        if (!twoD) {
            g.coordZ = lines(100, 100.0);
            p.lengthZ = 100.0;
            p.numCellsZ = 100;
        }
        if (!fdBuildGrid(&p, 1, nullptr, nullptr, nullptr, twoD)) std::abort();
        int cells = 0, nodes = 0;
        twoD ? gdGet2DGridCellAndNodeCounts(&cells, &nodes) : gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        DataSet* d = fnNewFunction(&g.scalarDataSets);
        if (!d) std::abort();
        d->name = "heads";
        std::FILE* f = fnInitializeBinaryFile(3000, twoD ? dok2DGrid : dok3DGrid, d->fileName.c_str());
        if (!f) std::abort();
        fnWriteScalarInfoToBinaryFile(cells, cells, 0, "heads", f);
        std::vector<float> values(static_cast<std::size_t>(cells));
        for (int i = 0; i < cells; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(i % 977) * 0.5f;
        DataSetTimeStep* t = fniNewFunctionTimeStep(d);
        t->fileOffset = fnWriteScalarTimeStepToBinaryFile(cells, 0, nullptr, values.data(), 0.0, f);
        std::fclose(f);
        d->activeTimeStep = t;
        g.scalarDataSets.active = d;
    }
    ~BigGrid() {
        gdiReleaseGridStorage(!twoD);
        // Forgotten before it goes, or the next use would warn that it was lost.
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        std::filesystem::remove_all(dir);
    }
};

void gridReadOut(benchmark::State& state, bool twoD) {
    BigGrid grid(twoD);
    readOut(state, twoD ? MODULE_2DGRID : MODULE_3DGRID);
}

void BM_2DGridReadOut(benchmark::State& state) { gridReadOut(state, true); }
BENCHMARK(BM_2DGridReadOut);
void BM_3DGridReadOut(benchmark::State& state) { gridReadOut(state, false); }
BENCHMARK(BM_3DGridReadOut);

}  // namespace
