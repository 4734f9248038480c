// The selection's hot paths on large meshes and grids, one thread:
// contiguous faces from a top face of a 700 x 700 x 1 hexahedral slab
// (490,000 of 982,800 boundary faces; target 0.4 s), Select Thin Triangles
// on 1,000,000 triangles (0.25 s), a 3D cell pick in a 200³ grid (0.1 ms)
// and a box over its 8,000,000 cells (1.46 s: 0.4 s for the 2,197,000 cells
// of 130³, scaled by the cell count; markers to a counting recorder), and a
// click missing a vertical 1000 x 1000 2D grid (0.1 s).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/shell.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Lives at file scope because the recorder set in planView captures nothing. BM_3DCellBox reports
// it and sets it back to zero after each pass.
long markers = 0;

// A plan view of one unit per pixel, y up from 1000, markers counted.
void planView() {
    static bool made = false;
    // The matrices are allocated once and shared by the benchmarks; a failed allocation is tried
    // again on the next call. Everything below is set on each call, because BM_2DGridMissedClick
    // leaves a front view behind.
    if (!made) made = vwAllocViewMatrices();
    vwSetIdentity(vwView.viewMatrix);
    vwView.planView = 1;
    vwView.frontView = vwView.sideView = 0;
    vwView.xScale = 1.0, vwView.xOffset = 0.0;
    // Screen y is 1000 - y, so the point (350, 350) is at pixel (350, 650). That is why the
    // callers pass their second coordinate as 1000 minus the value they mean.
    vwView.yScale = -1.0, vwView.yOffset = 1000.0;
    seMarkerRecorder = [](const Mpoint2*, int) { ++markers; };
}

MeshNode* newNode(Mesh& m, double x, double y, double z) {
    MeshNode* n = nullptr;
    noNewNode(&m.nodes, &n);
    n->x = x, n->y = y, n->z = z;
    return n;
}

// The number of slots sets the element's node count, and the order of the list is its corner
// order. The slots must be filled before the linking and the centroid, which work from the
// element's nodes.
Element* newElement(Mesh& m, std::initializer_list<MeshNode*> slots) {
    Element* e = nullptr;
    elNewElement(&m.elements, &e, nullptr, static_cast<int>(slots.size()));
    int i = 0;
    for (MeshNode* n : slots) e->nodes[i++] = n;
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

void BM_ContiguousFaces(benchmark::State& state) {
    planView();
    currentModule = MODULE_3DMESH;
    // The slab has 700 x 700 = 490,000 hexahedra. Its boundary is 2 x 490,000 faces above and
    // below plus 4 x 700 around the sides, 982,800 in all.
    const int n = 700;
    std::vector<MeshNode*> at(static_cast<std::size_t>((n + 1) * (n + 1) * 2));
    // The lower layer takes the first 701 x 701 slots, so idx(1, 0, 1) is 491,402.
    auto idx = [&](int i, int j, int k) { return static_cast<std::size_t>((k * (n + 1) + j) * (n + 1) + i); };
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) at[idx(i, j, k)] = newNode(me3DMesh, i, j, k);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            newElement(me3DMesh, {at[idx(i, j, 0)], at[idx(i + 1, j, 0)], at[idx(i + 1, j + 1, 0)],
                                  at[idx(i, j + 1, 0)], at[idx(i, j, 1)], at[idx(i + 1, j, 1)],
                                  at[idx(i + 1, j + 1, 1)], at[idx(i, j + 1, 1)]});
    // The selection marks faces of this list, so it has to exist before the loop; building it is
    // not timed.
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    for (auto _ : state) {
        // The pixel stands for the point (350, 350), the middle of the slab.
        seSelectContiguousBoundaryFaces(350, 1000 - 350);
        state.PauseTiming();
        // Counts the selected faces and clears them in the same pass, with the clock stopped, so
        // that the next iteration again starts with nothing selected.
        int selected = 0;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
            selected += f->selected;
            f->selected = 0;
        }
        state.counters["faces"] = selected;
        state.ResumeTiming();
    }
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    noFreeNodeList(&me3DMesh.nodes);
}
BENCHMARK(BM_ContiguousFaces)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectThinTriangles(benchmark::State& state) {
    planView();
    currentModule = MODULE_2DMESH;
    // 500 x 1000 cells, each split into two triangles; the rows squashed so
    // that a chain of slivers runs in from the boundary.
    const int nx = 500, ny = 1000;
    std::vector<MeshNode*> at(static_cast<std::size_t>((nx + 1) * (ny + 1)));
    // Cells are 20 wide and 1 high, so every triangle has legs of 20 and 1.
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) at[static_cast<std::size_t>(j * (nx + 1) + i)] = newNode(me2DMesh, i * 20.0, j, 0);
    auto a = [&](int i, int j) { return at[static_cast<std::size_t>(j * (nx + 1) + i)]; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Both triangles contain the diagonal from (i, j) to (i + 1, j + 1), and both turn
            // counterclockwise.
            newElement(me2DMesh, {a(i, j), a(i + 1, j), a(i + 1, j + 1)});
            newElement(me2DMesh, {a(i, j), a(i + 1, j + 1), a(i, j + 1)});
        }
    mesh2DOptions.minimumElementAspectRatio = 0.04;
    for (auto _ : state) {
        seSelectThinTriangles();
        state.PauseTiming();
        // The count must come before the unmarking, which also readies the mesh for the next
        // iteration.
        state.counters["selected"] = seCountSelected2DMeshElements();
        seUnmark2DMeshElements();
        state.ResumeTiming();
    }
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
}
BENCHMARK(BM_SelectThinTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

void cube200() {
    // The pick and the box share one grid: whichever runs first builds its 8,000,000 cells, and
    // the other finds them here. The type and the axis codes are set before the build.
    if (gd3DGrid.cells) return;
    gd3DGrid.type = 1;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    fdBuildUnitGrid(200, 200, 200);
}

void BM_3DCellPick(benchmark::State& state) {
    planView();
    currentModule = MODULE_3DGRID;
    cube200();
    GridCell* cell = nullptr;
    int axis = 0;
    double face = 0.0;
    for (auto _ : state) {
        // Looks through the point (65, 65) in plan. The pick needs no clean-up between iterations,
        // unlike the box selection below.
        seFind3DGridCellAtPoint(65, 1000 - 65, &cell, &axis, &face);
        benchmark::DoNotOptimize(cell);
    }
}
BENCHMARK(BM_3DCellPick)->Unit(benchmark::kMicrosecond);

void BM_3DCellBox(benchmark::State& state) {
    planView();
    currentModule = MODULE_3DGRID;
    cube200();
    const ScreenRect all{0, -10, 2000, 2000};
    for (auto _ : state) {
        seiBoxSelect3DGridCells(all);
        state.PauseTiming();
        // Each pass overwrites the counter, so the figure reported is that of the last one.
        // Markers and selection are then cleared with the clock stopped, and every pass starts
        // from the same state.
        state.counters["markers"] = static_cast<double>(markers);
        markers = 0;
        seClearSelected3DGridCells(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_3DCellBox)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_2DGridMissedClick(benchmark::State& state) {
    planView();
    currentModule = MODULE_2DGRID;
    // A vertical grid: I along x, J along z, seen from the front.
    gd2DGrid = GridHeader{};
    gd2DGrid.type = 1;
    gd2DGrid.codeI = 1, gd2DGrid.codeJ = 3;
    std::vector<double> lines(1001);
    for (int i = 0; i <= 1000; ++i) lines[static_cast<std::size_t>(i)] = i;
    GridCreationParams p{};
    p.lengthX = p.lengthZ = 1000.0;
    p.numCellsX = p.numCellsZ = 1000;
    // 1000 cells need 1001 grid lines in each direction, at 0, 1, ... 1000. The header and both
    // line arrays are filled before fdBuildGrid makes the cells.
    gd2DGrid.coordX = static_cast<double*>(std::malloc(1001 * sizeof(double)));
    gd2DGrid.coordZ = static_cast<double*>(std::malloc(1001 * sizeof(double)));
    for (int i = 0; i <= 1000; ++i) gd2DGrid.coordX[i] = gd2DGrid.coordZ[i] = i;
    fdBuildGrid(&p, 1, nullptr, nullptr, nullptr, true);
    vwView.planView = 0;
    vwView.frontView = 1;
    // Starting from the identity that planView sets, these four entries exchange the second and
    // third axes and leave x alone, so z runs up the screen and the vertical grid is seen face on.
    vwView.viewMatrix[2][2] = 0.0;
    vwView.viewMatrix[3][2] = 1.0;
    vwView.viewMatrix[2][3] = 1.0;
    vwView.viewMatrix[3][3] = 0.0;
    GridCell* cell = nullptr;
    for (auto _ : state) {
        // The pixel (1500, -500) stands for x = 1500 and z = 1500, beyond the grid's 0 to 1000
        // both ways, so the search cannot stop early at a hit.
        seFind2DGridCellAtPoint(1500, 1000 - 1500, &cell);
        benchmark::DoNotOptimize(cell);
    }
}
BENCHMARK(BM_2DGridMissedClick)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
