// Layered geology from horizons, one thread: five horizon TINs over the same
// 1,000 borehole locations, the solids between the four pairs (Fill Between,
// target 0.3 s for the four together), Classify Elements of a 3D mesh of
// 500,000 hexahedra against those solids (1 s), and a section cell by cell
// along a three-point line through a 100 x 100 x 50 grid of four materials
// (1 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "foundation/bbox.h"
#include "data/common/pool.h"
#include "ui/geology/sections/section_cut.h"
#include "data/geology/sections/xsection.h"
#include "work/geology/solids/builders.h"
#include "work/geology/solids/mesh_materials.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/mesh/mesh.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "toolkit/input/interactive_input.h"
#include "ui/common/view_geometry.h"

namespace {

constexpr int kHoles = 1000;
constexpr int kHorizons = 5;
constexpr double kSide = 1000.0;
constexpr double kBase = -10.0;

// Horizon k (0 the highest) 20 apart, each rolling by at most 5 either way,
// so that no two cross.
double horizon(int k, double x, double y) {
    return 100.0 - 20.0 * k + 5.0 * std::sin(x / 150.0 + k) * std::cos(y / 170.0 - k);
}

Material* materials[kHorizons] = {};

// With the object deleters connected, as the program has them: without
// them daDelete3DMesh only says so, and one benchmark's hexahedra would
// stay for the next to build beside.
void setUpMaterials() {
    daConnectObjectDeleters();
    if (mlMaterialList) return;
    mlMaterialList = mlInitializeMaterialList();
    std::uint8_t created = 0;
    for (int id = 1; id < kHorizons; ++id) materials[id] = mlGetMaterialById(id, &created);
}

// The five horizons, highest first, over the same borehole locations.
const std::vector<Tin*>& horizons() {
    static std::vector<Tin*> tins;
    if (!tins.empty()) return tins;
    std::mt19937 random(1000);
    std::uniform_real_distribution<double> at(0.0, kSide);
    std::vector<std::pair<double, double>> holes(kHoles);
    for (auto& h : holes) h = {at(random), at(random)};
    for (int k = 0; k < kHorizons; ++k) {
        Tin* tin = tnNewTin();
        for (const auto& [x, y] : holes) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = x, v->y = y, v->z = horizon(k, x, y);
            v->value = static_cast<float>(v->z);
        }
        tnTriangulate(&tin->vertices, &tin->triangles);
        tins.push_back(tin);
    }
    return tins;
}

// The solids between each pair of horizons, material k + 1 for the pair
// below horizon k; returns whether all four were made.
bool fillBetweenPairs() {
    const std::vector<Tin*>& tins = horizons();
    bool all = true;
    for (int k = 0; k + 1 < kHorizons; ++k) {
        Tin* pair[2] = {tins[static_cast<std::size_t>(k)], tins[static_cast<std::size_t>(k + 1)]};
        bool failed = false;
        Solid* s = spiFillBetween(pair, 2, kBase, &failed);
        if (!s || failed) {
            all = false;
            continue;
        }
        s->material = materials[k + 1];
    }
    return all;
}

void BM_FillBetweenFourPairs(benchmark::State& state) {
    setUpMaterials();
    horizons();
    for (auto _ : state) {
        if (!fillBetweenPairs()) state.SkipWithError("a fill between two horizons failed");
        state.PauseTiming();
        state.counters["solids"] = solidCount;
        soDeleteAllSolids();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillBetweenFourPairs)->Unit(benchmark::kMillisecond)->Iterations(3);

// A block of hexahedra over the horizons' square, 0..120 in z, as the 3D
// mesh: nx x ny x nz elements of material 1.
void buildHexahedra(int nx, int ny, int nz) {
    std::vector<MeshNode*> lattice(static_cast<std::size_t>((nx + 1) * (ny + 1) * (nz + 1)));
    auto at = [&](int i, int j, int k) -> MeshNode*& {
        return lattice[static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i)];
    };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&me3DMesh.nodes, &n);
                n->x = kSide * i / nx, n->y = kSide * j / ny, n->z = 120.0 * k / nz;
                at(i, j, k) = n;
            }
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, materials[1], 8);
                MeshNode* c[8] = {at(i, j, k),     at(i + 1, j, k),     at(i + 1, j + 1, k),     at(i, j + 1, k),
                                  at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
                for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
                e->material = materials[1];
                e->visible = 1;
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
}

void BM_ClassifyHalfAMillionHexahedra(benchmark::State& state) {
    setUpMaterials();
    if (!fillBetweenPairs()) {
        state.SkipWithError("a fill between two horizons failed");
        return;
    }
    buildHexahedra(100, 100, 50);
    for (auto _ : state) {
        sgAssignMaterialsToMesh();
        state.PauseTiming();
        int classified = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) classified += e->material != materials[1];
        state.counters["elements"] = me3DMesh.elements.count;
        state.counters["classified"] = classified;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->material = materials[1];
        state.ResumeTiming();
    }
    daDelete3DMesh();
    soDeleteAllSolids();
}
BENCHMARK(BM_ClassifyHalfAMillionHexahedra)->Unit(benchmark::kMillisecond)->Iterations(3);

// A plan view whose screen pixel (x, y) is the world point (x, y).
void planView() {
    static bool made = false;
    if (!made) made = vwAllocViewMatrices();
    vwSetIdentity(vwView.viewMatrix);
    vwView.planView = 1;
    vwView.frontView = vwView.sideView = 0;
    vwView.xScale = vwView.yScale = 1.0;
    vwView.xOffset = vwView.yOffset = 0.0;
}

void BM_GridSectionCellByCell(benchmark::State& state) {
    setUpMaterials();
    planView();
    gd3DGrid.type = 1;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    if (!fdBuildUnitGrid(100, 100, 50)) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    // Four materials in bands of layers.
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i)
                gd3DGrid.cells[gdGet3DGridCellId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK) - 1]
                    ->material = materials[1 + (k - 1) * 4 / nk];
    for (auto _ : state) {
        auto* points = new InputPoint[4]{};
        points[1] = {-5, 10};
        points[2] = {60, 70};
        points[3] = {105, 20};
        xsComputeGridXSection(gmGet3DGridViewBox(), points, 3);
        state.PauseTiming();
        int pieces = 0;
        if (xsectionList)
            for (const XSectionLayer* l = xsectionList->layers; l; l = l->next) ++pieces;
        state.counters["pieces"] = pieces;
        xsDeleteAllXSections();
        state.ResumeTiming();
    }
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}
BENCHMARK(BM_GridSectionCellByCell)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
