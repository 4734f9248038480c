// The mesh display's lists on a 100 x 100 x 100 hexahedral mesh of one
// material: the boundary-face lists and the shell of feature edges
// (target: each under a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"
#include "render/view/view.h"

namespace {

// Every element and the one material zone are created with the address of this object, so they
// share a single material. File scope keeps it alive for longer than any Block.
Material rock{};

// The block of hexahedra in the 3D mesh, with its zone and a view.
struct Block {
    // Fills the global me3DMesh rather than a mesh of its own, so two Blocks must not be alive at
    // once. With n = 100 it makes 101 x 101 x 101 = 1,030,301 nodes and 1,000,000 hexahedra.
    Block(int n) {
        meClearMesh(&me3DMesh);
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
        std::vector<MeshNode*> at(static_cast<std::size_t>((n + 1) * (n + 1) * (n + 1)));
        // i runs fastest, then j, then k: for n = 100, node(1, 2, 3) is slot (3 * 101 + 2) * 101 +
        // 1 = 30,806. It returns a reference so that the first loop can store through it.
        auto node = [&](int i, int j, int k) -> MeshNode*& {
            return at[static_cast<std::size_t>((k * (n + 1) + j) * (n + 1) + i)];
        };
        for (int k = 0; k <= n; ++k)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    MeshNode* p = nullptr;
                    noNewNode(&me3DMesh.nodes, &p);
                    p->x = i, p->y = j, p->z = k;
                    node(i, j, k) = p;
                }
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    Element* e = nullptr;
                    elNewElement(&me3DMesh.elements, &e, &rock, 8);
                    // The four corners of the lower face come first, then those of the upper face
                    // in the same turn, so corner s + 4 lies directly above corner s.
                    MeshNode* c[8] = {node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),
                                      node(i, j + 1, k), node(i, j, k + 1),     node(i + 1, j, k + 1),
                                      node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                    for (int s = 0; s < 8; ++s) e->nodes[s] = c[s];
                    noLinkElementToNodes(e);
                    elComputeCentroid(e);
                }
        noUpdateMaxNodeId(&me3DMesh.nodes);
        std::uint8_t created = 0;
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &rock, &created);
        vwAllocViewMatrices();
        // The two calls below take no arguments: the angles and the magnification have to be in
        // vwView before them.
        vwView.theta = 30.0;
        vwView.alpha = 35.0;
        vwView.zMagnification = 1.0;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
    }
    // Takes the mesh down from the derived lists to the nodes. The links go while both nodes and
    // elements exist, and the nodes go last because the elements point to them.
    ~Block() {
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        soFreeTriList(&me3DMesh.shellList);
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        meClearMesh(&me3DMesh);
        vwFreeViewMatrices();
    }
};

// The block is built once, outside the timed loop. Its surface has 6 x 100 x 100 = 60,000 faces.
void BM_BoundaryFaceListsOfAMillionHexahedra(benchmark::State& state) {
    Block block(100);
    for (auto _ : state) {
        bdBuildAllMeshboundaryTrilists();
        benchmark::DoNotOptimize(me3DMesh.materialZones->triangles);
    }
}
BENCHMARK(BM_BoundaryFaceListsOfAMillionHexahedra)->Unit(benchmark::kMillisecond);

void BM_ShellOfAMillionHexahedra(benchmark::State& state) {
    Block block(100);
    // Built before the loop so that only the shell's own construction is timed.
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    for (auto _ : state) {
        bdBuildMeshshellTrilist();
        benchmark::DoNotOptimize(me3DMesh.shellList);
    }
}
BENCHMARK(BM_ShellOfAMillionHexahedra)->Unit(benchmark::kMillisecond);

}  // namespace
