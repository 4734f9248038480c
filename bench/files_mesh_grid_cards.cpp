// Writing and reading the card files of a 2D mesh of 1,000,000 nodes and
// about 2,000,000 triangles, and of a 200 x 200 x 250 3D grid (ten million
// cells) whose cells carry materials, activity and visibility (so every
// block is written).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/temp_directory.h"
#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "data/grid/grid_create.h"
#include "ui/files/new_project.h"
#include "ui/grid/grid_menus.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "toolkit/services/messages.h"

namespace {

constexpr int kSide = 1000;  // nodes per side of the mesh

struct Scratch {
    std::string dir;
    std::vector<std::string> candidates;
    Scratch() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        mlMaterialList = mlInitializeMaterialList();
        gdConnectGrids();
        // A grid read replaces the one there, as in the program: without
        // the deleters the old one would stay, and every read would build
        // in fresh memory beside it.
        daConnectObjectDeleters();
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const char* name) const { return dir + "/" + name; }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

void freeMesh() {
    Mesh& m = me2DMesh;
    noClearNodeElementLinks(&m.nodes);
    mlFreeMaterialzoneList(&m.materialZones, &m.zoneCount);
    elFreeElementList(&m.elements);
    noFreeNodeList(&m.nodes);
    meClearMesh(&m);
}

// The lattice mesh as a file, read once into the 2D mesh.
std::string meshFile() {
    static std::string path;
    if (!path.empty()) return path;
    path = scratch().path("lattice.2dm");
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("MESH2D\n", f);
    int id = 0;
    for (int i = 0; i + 1 < kSide; ++i)
        for (int j = 0; j + 1 < kSide; ++j) {
            const int a = i * kSide + j + 1, b = a + 1, c = a + kSide, d = c + 1;
            std::fprintf(f, "E3T %d %d %d %d %d\n", ++id, a, c, b, 1 + (i / 100));
            std::fprintf(f, "E3T %d %d %d %d %d\n", ++id, b, c, d, 1 + (i / 100));
        }
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            std::fprintf(f, "ND %d %.8e %.8e %.8e\n", i * kSide + j + 1, j * 10.0, i * 10.0, (i * j) * 0.001);
    std::fclose(f);
    return path;
}

bool readMesh(const std::string& path) {
    freeMesh();
    DaFile file(std::fopen(path.c_str(), "r"));
    return daRead2DMeshData(file.get(), "lattice.2dm");
}

void BM_Write2DMesh(benchmark::State& state) {
    const std::string in = meshFile();
    if (!readMesh(in)) state.SkipWithError("the mesh was not read");
    const std::string out = scratch().path("written.2dm");
    for (auto _ : state) benchmark::DoNotOptimize(daWrite2DMeshData(out.c_str()));
    state.counters["elements"] = me2DMesh.elements.count;
}
BENCHMARK(BM_Write2DMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Read2DMesh(benchmark::State& state) {
    const std::string in = meshFile();
    for (auto _ : state) {
        state.PauseTiming();
        freeMesh();
        state.ResumeTiming();
        if (!readMesh(in)) state.SkipWithError("the mesh was not read");
    }
    state.counters["nodes"] = me2DMesh.nodes.count;
}
BENCHMARK(BM_Read2DMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 3D grid with a pattern of materials and some cells inactive and
// hidden, written once for the reading benchmark.
std::string gridFile() {
    static std::string path;
    if (!path.empty()) return path;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3, gd3DGrid.type = 1;
    if (!fdBuildUnitGrid(200, 200, 250)) return path;
    const long cells = 200L * 200 * 250;
    std::uint8_t created = 0;
    Material* materials[3] = {mlGetMaterialById(1, &created), mlGetMaterialById(2, &created),
                              mlGetMaterialById(3, &created)};
    for (long c = 0; c < cells; ++c) {
        gd3DGrid.cells[c]->material = materials[c % 3];
        gd3DGrid.cells[c]->active = c % 7 != 0;
        gd3DGrid.cells[c]->shown = c % 11 != 0;
    }
    path = scratch().path("block.3dg");
    if (!daiWrite3DGridData(path.c_str())) path.clear();
    return path;
}

void BM_Write3DGrid(benchmark::State& state) {
    if (gridFile().empty()) state.SkipWithError("the grid was not built");
    const std::string out = scratch().path("written.3dg");
    for (auto _ : state) benchmark::DoNotOptimize(daiWrite3DGridData(out.c_str()));
}
BENCHMARK(BM_Write3DGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Read3DGrid(benchmark::State& state) {
    const std::string in = gridFile();
    if (in.empty()) state.SkipWithError("the grid was not built");
    for (auto _ : state) {
        DaFile file(std::fopen(in.c_str(), "r"));
        if (daiRead3DGridData(file.get(), "block.3dg") != 0) state.SkipWithError("the grid was not read");
    }
    state.counters["cells"] = static_cast<double>(gd3DGrid.countX) * gd3DGrid.countY * gd3DGrid.countZ;
}
BENCHMARK(BM_Read3DGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
