// Selection commands at size, one thread: Select Boundary Triangles with
// ratio 0 on a TIN of about a million triangles, where every triangle is
// taken and the walk from the first boundary triangle is as deep as it gets.
// Markers go to a counting recorder. Target: 0.6 s.
// Display > Hide of one material zone of a mesh-centred 200 x 200 x 200
// grid, half its cells of that material: every cell of the material and
// every node all of whose cells carry it are hidden. Target: 1.46 s, the
// 0.4 s set for 130 x 130 x 130 cells scaled by the cell count.
// Delete of 3D mesh elements on a 100 x 100 x 100 hexahedral mesh in ten
// material layers: every tenth element selected, then the boundary lists
// rebuilt; and the bottom layer's zone (100,000 hexahedra, the nodes only
// it uses going with it). Targets: 1 s each.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "data/common/pool.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/select/marks/hide_show.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_commands.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/services/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kSquares = 708;  // 2 x 708 x 708 = 1,002,528 triangles

long figures = 0;
void countFigure(const Mpoint2*, int) { ++figures; }

Tin* bigTin() {
    static Tin* tin = [] {
        currentModule = MODULE_TIN;
        benchscene::usePlanViewOneUnitPerPixel();
        Tin* t = benchscene::latticeTin(kSquares, false, 0.0, 0.0);
        tnActiveTin = t;
        return t;
    }();
    return tin;
}

void SelectBoundaryTrianglesRatioZero(benchmark::State& state) {
    Tin* tin = bigTin();
    seMarkerRecorder = countFigure;
    tinOptions.minLengthRatio = 0.0;
    long selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seClearSelectedTriangles();
        state.ResumeTiming();
        seSelectBoundaryTriangles();
        state.PauseTiming();
        selected = 0;
        for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) ++selected;
        state.ResumeTiming();
    }
    seClearSelectedTriangles();
    state.counters["triangles"] = tin->triangles.count;
    state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(SelectBoundaryTrianglesRatioZero)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kGridCells = 200;

Material lowerMaterial{};
Material upperMaterial{};

MaterialZone* upperZone() {
    static MaterialZone* zone = [] {
        gnSetMessagePresenter([](int, const char*) {});
        gd3DGrid.type = 0;
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        if (!fdBuildUnitGrid(kGridCells, kGridCells, kGridCells)) std::abort();
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        for (int id = 1; id <= cells; ++id) {
            GridCell* c = gd3DGrid.cells[id - 1];
            c->material = c->k <= kGridCells / 2 ? &lowerMaterial : &upperMaterial;
        }
        BYTE created = 0;
        mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, &lowerMaterial, &created);
        return mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, &upperMaterial, &created);
    }();
    return zone;
}

void HideMaterialZoneOfMeshCentredGrid(benchmark::State& state) {
    MaterialZone* zone = upperZone();
    currentModule = MODULE_3DGRID;
    currentTool = 51;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    long hidden = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int id = 1; id <= cells; ++id) gd3DGrid.cells[id - 1]->shown = 1;
        for (int id = 1; id <= nodes; ++id) gd3DGrid.nodes[id - 1]->shown = 1;
        for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) z->visible = 1;
        zone->selected = 1;
        state.ResumeTiming();
        seHideSelectedObjects();
        state.PauseTiming();
        hidden = 0;
        for (int id = 1; id <= nodes; ++id) hidden += gd3DGrid.nodes[id - 1]->shown == 0;
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["hidden nodes"] = static_cast<double>(hidden);
}
BENCHMARK(HideMaterialZoneOfMeshCentredGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kHexSide = 100;
Material hexLayers[10];

// The 3D mesh of kHexSide^3 unit hexahedra, ten materials in layers of ten
// and their zones, with its boundary lists.
// A zone's elements go through the mesh's own element deletion, and each
// round's old mesh through the program's deleter: unconnected, the deleter
// refuses and the pools would be freed under a live mesh.
void connectMeshDeletion() {
    gnSetMessagePresenter([](int, const char*) {});
    static const bool connected = (meshConnect(), daConnectObjectDeleters(), true);
    (void)connected;
}

void hexMesh() {
    connectMeshDeletion();
    const int n = kHexSide + 1;
    std::vector<MeshNode*> at(static_cast<std::size_t>(n) * n * n);
    auto node = [&](int i, int j, int k) -> MeshNode*& { return at[(static_cast<std::size_t>(k) * n + j) * n + i]; };
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                noNewNode(&me3DMesh.nodes, &node(i, j, k));
                node(i, j, k)->x = i, node(i, j, k)->y = j, node(i, j, k)->z = k;
            }
    for (int k = 0; k < kHexSide; ++k)
        for (int j = 0; j < kHexSide; ++j)
            for (int i = 0; i < kHexSide; ++i) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, &hexLayers[k / 10], 8);
                MeshNode* c[8] = {node(i, j, k),         node(i + 1, j, k),         node(i + 1, j + 1, k),
                                  node(i, j + 1, k),     node(i, j, k + 1),         node(i + 1, j, k + 1),
                                  node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
    BYTE created = 0;
    for (Material& m : hexLayers) mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &m, &created);
    mlComputeMaterialzoneCentroids(&me3DMesh.elements, &me3DMesh.materialZones, &me3DMesh.zoneCount);
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
}

void DeleteEveryTenthHexahedron(benchmark::State& state) {
    currentModule = MODULE_3DMESH;
    connectMeshDeletion();
    long left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As after File > New: the mesh is built in fresh pools, not in
        // the records the last round freed, in whatever order they went.
        daDelete3DMesh();
        gmFreeAllPools();
        hexMesh();
        int index = 0;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = index++ % 10 == 0;
        state.ResumeTiming();
        meDeleteSelected3DElements();
        state.PauseTiming();
        left = me3DMesh.elements.count;
        state.ResumeTiming();
    }
    daDelete3DMesh();
    state.counters["elements left"] = static_cast<double>(left);
}
BENCHMARK(DeleteEveryTenthHexahedron)->Unit(benchmark::kMillisecond)->Iterations(2);

void DeleteOneOfTenMaterialZones(benchmark::State& state) {
    currentModule = MODULE_3DMESH;
    connectMeshDeletion();
    long nodes = 0, elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As after File > New: the mesh is built in fresh pools, not in
        // the records the last round freed, in whatever order they went.
        daDelete3DMesh();
        gmFreeAllPools();
        hexMesh();
        for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) z->selected = z->material == &hexLayers[0];
        state.ResumeTiming();
        meDeleteSelected3DMaterialZones();
        state.PauseTiming();
        nodes = me3DMesh.nodes.count;
        elements = me3DMesh.elements.count;
        state.ResumeTiming();
    }
    daDelete3DMesh();
    state.counters["nodes left"] = static_cast<double>(nodes);
    state.counters["elements left"] = static_cast<double>(elements);
}
BENCHMARK(DeleteOneOfTenMaterialZones)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
