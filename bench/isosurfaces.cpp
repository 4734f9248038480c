// Iso-surfaces of the sphere x² + y² + z² = 0.5 in the box [-1, 1]³, one
// thread: the 3D grid of 200³ cells (8,000,000 cells) with one value built
// from nothing (values, gradients, edges, surface, normals, neighbours;
// target 1.09 s), each further value (0.255 s) and one cap over a current
// shell (0.36 s); and a 3D mesh of 998,250 tetrahedra with one value
// (0.8 s). The grid targets are those set for 130³ cells scaled by the
// cell count. The peak resident memory of the process is given with each.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <vector>

#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "data/display/isosurface_data.h"
#include "data/common/pool.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"

namespace {

double sphere(double x, double y, double z) { return x * x + y * y + z * z; }

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void buildGrid(int n) {
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 0;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    GridCreationParams p{};
    p.originX = p.originY = p.originZ = -1.0;
    p.lengthX = p.lengthY = p.lengthZ = 2.0;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = p.numCellsZ = n;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    const int nodes = (n + 1) * (n + 1) * (n + 1);
    for (int id = 1; id <= nodes; ++id) {
        double q[3];
        gdGet3DGridNodeXYZ(q, id);
        gd3DGrid.nodes[id - 1]->value = static_cast<float>(sphere(q[0], q[1], q[2]));
    }
}

void releaseGrid() {
    isFreeIsoSurfaces();
    gdFreeGridBoundaryTrilists(&gd3DGrid);
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

void oneValue(double value) {
    isFreeIsoSurfaces();
    isClearIsoSurfaces();
    isoSurfaceData.surfaces[0]->value = value;
    isoSurfaceData.surfaces[0]->rebuild = 1;
}

void BM_GridOneValue(benchmark::State& state) {
    buildGrid(200);
    // One build first, as a running program has made before it: the
    // process has its memory. Likewise below.
    oneValue(0.5);
    isCreateGridIsoSurfaces();
    for (auto _ : state) {
        oneValue(0.5);
        isCreateGridIsoSurfaces();
        benchmark::DoNotOptimize(isoSurfaceData.surfaces[0]->list);
    }
    state.counters["triangles"] = isoSurfaceData.surfaces[0]->list ? isoSurfaceData.surfaces[0]->list->ntris : 0;
    state.counters["peakMB"] = peakMegabytes();
    releaseGrid();
}
BENCHMARK(BM_GridOneValue)->Unit(benchmark::kMillisecond)->Iterations(3);

// The surface of one more value once the values, edges and gradients of
// the build are there.
void BM_GridFurtherValue(benchmark::State& state) {
    buildGrid(200);
    isiPrepareGridBuild("bench");
    isiHashGridCellEdges(nullptr);
    isiEstimateGradientsAtIsosurfaceCellNodes(isWork.values.data());
    double value = 0.3;
    for (auto _ : state) {
        TriList* l = isiIsoSurfaceFromGrid(value, isWork.values.data());
        benchmark::DoNotOptimize(l);
        soFreeTriList(&l);
        value += 0.1;
    }
    state.counters["peakMB"] = peakMegabytes();
    isiFreeWork();
    releaseGrid();
}
BENCHMARK(BM_GridFurtherValue)->Unit(benchmark::kMillisecond)->Iterations(5);

void oneCap() {
    isFreeIsoSurfaces();
    isClearIsoSurfaces();
    IsoCapRange& c = *isoSurfaceData.caps[1];
    c.shown = c.rebuild = 1;
    c.lower = 1.2;
    c.upper = kIsoUnset;
    isCreateGridIsoSurfaces();
}

void BM_GridOneCap(benchmark::State& state) {
    buildGrid(200);
    gdBuildAllGridBoundaryTrilists();  // as the display keeps it
    oneCap();
    for (auto _ : state) {
        oneCap();
        benchmark::DoNotOptimize(isoSurfaceData.caps[1]->list);
    }
    state.counters["triangles"] = isoSurfaceData.caps[1]->list ? isoSurfaceData.caps[1]->list->ntris : 0;
    state.counters["peakMB"] = peakMegabytes();
    releaseGrid();
}
BENCHMARK(BM_GridOneCap)->Unit(benchmark::kMillisecond)->Iterations(3);

// 55³ cubes of six tetrahedra each about their diagonal.
void buildTetrahedra(int n) {
    meClear3DMesh();
    noInitNodeList(&me3DMesh.nodes);
    elInitElementList(&me3DMesh.elements);
    std::vector<MeshNode*> lattice(static_cast<std::size_t>((n + 1) * (n + 1) * (n + 1)));
    auto at = [&](int i, int j, int k) -> MeshNode*& {
        return lattice[static_cast<std::size_t>((k * (n + 1) + j) * (n + 1) + i)];
    };
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                MeshNode* m = nullptr;
                noNewNode(&me3DMesh.nodes, &m);
                m->x = -1.0 + 2.0 * i / n;
                m->y = -1.0 + 2.0 * j / n;
                m->z = -1.0 + 2.0 * k / n;
                m->value = static_cast<float>(sphere(m->x, m->y, m->z));
                at(i, j, k) = m;
            }
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                std::array<int, 3> order = {0, 1, 2};
                do {
                    int d[3] = {0, 0, 0};
                    MeshNode* t[4] = {at(i, j, k), nullptr, nullptr, nullptr};
                    for (int s = 0; s < 3; ++s) {
                        d[order[static_cast<std::size_t>(s)]] = 1;
                        t[s + 1] = at(i + d[0], j + d[1], k + d[2]);
                    }
                    Element* e = nullptr;
                    elNewElement(&me3DMesh.elements, &e, nullptr, 4);
                    for (int s = 0; s < 4; ++s) e->nodes[s] = t[s];
                    noLinkElementToNodes(e);
                } while (std::next_permutation(order.begin(), order.end()));
            }
    noUpdateMaxNodeId(&me3DMesh.nodes);
    elUpdateMaxElementId(&me3DMesh.elements);
}

void BM_MeshTetrahedraOneValue(benchmark::State& state) {
    buildTetrahedra(55);
    DataSet set{};
    me3DMesh.nodes.scalarDataSets.first = me3DMesh.nodes.scalarDataSets.active = &set;
    me3DMesh.nodes.scalarDataSets.count = 1;
    oneValue(0.5);
    isCreateIsoSurfaces();
    for (auto _ : state) {
        oneValue(0.5);
        isCreateIsoSurfaces();
        benchmark::DoNotOptimize(isoSurfaceData.surfaces[0]->list);
    }
    state.counters["elements"] = me3DMesh.elements.count;
    state.counters["triangles"] = isoSurfaceData.surfaces[0]->list ? isoSurfaceData.surfaces[0]->list->ntris : 0;
    state.counters["peakMB"] = peakMegabytes();
    isFreeIsoSurfaces();
    me3DMesh.nodes.scalarDataSets = DataSetList{};
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    noFreeNodeList(&me3DMesh.nodes);
    meClear3DMesh();
    gmFreeAllPools();
}
BENCHMARK(BM_MeshTetrahedraOneValue)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
