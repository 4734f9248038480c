// Selection commands at size, one thread: Select Boundary Triangles with
// ratio 0 on a TIN of about a million triangles, where every triangle is
// taken and the walk from the first boundary triangle is as deep as it gets.
// Markers go to a counting recorder. Target: 0.6 s.
// Display > Hide of one material zone of a mesh-centred 130 x 130 x 130
// grid, half its cells of that material: every cell of the material and
// every node all of whose cells carry it are hidden. Target: 0.4 s.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/select/marks/hide_show.h"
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

constexpr int kGridCells = 130;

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

}  // namespace
