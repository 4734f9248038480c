// The mesh's hot paths. The cursor read-out locates the point under the
// mouse on every move: 100,000 locations along a cursor path over a 2D mesh
// of a million quadrilaterals, each search starting from the last hit
// (target: 2 million a second or more). The wireframe's edge list and the
// boundary lists of a 100 x 100 x 100 hexahedral mesh (target: each under a
// second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"

namespace {

// A lattice of nodes and one element per cell, in a node and element list.
struct Lattice {
    NodeList nodes{};
    ElementList elements{};
    std::vector<MeshNode*> at;

    Lattice(int nx, int ny, int nz) {
        noInitNodeList(&nodes);
        elInitElementList(&elements);
        const int layers = nz > 0 ? nz + 1 : 1;
        at.resize(static_cast<std::size_t>((nx + 1) * (ny + 1) * layers));
        for (int k = 0; k < layers; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) {
                    MeshNode* n = nullptr;
                    noNewNode(&nodes, &n);
                    n->x = i, n->y = j, n->z = k;
                    node(i, j, k, nx, ny) = n;
                }
        for (int k = 0; k < (nz > 0 ? nz : 1); ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    Element* e = nullptr;
                    elNewElement(&elements, &e, nullptr, nz > 0 ? 8 : 4);
                    MeshNode* c[8] = {node(i, j, k, nx, ny),         node(i + 1, j, k, nx, ny),
                                      node(i + 1, j + 1, k, nx, ny), node(i, j + 1, k, nx, ny),
                                      nullptr, nullptr, nullptr, nullptr};
                    if (nz > 0) {
                        c[4] = node(i, j, k + 1, nx, ny);
                        c[5] = node(i + 1, j, k + 1, nx, ny);
                        c[6] = node(i + 1, j + 1, k + 1, nx, ny);
                        c[7] = node(i, j + 1, k + 1, nx, ny);
                    }
                    for (int s = 0; s < e->nodeCount; ++s) e->nodes[s] = c[s];
                    noLinkElementToNodes(e);
                    elComputeCentroid(e);
                }
    }
    MeshNode*& node(int i, int j, int k, int nx, int ny) {
        return at[static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i)];
    }
};

void BM_CursorPathLocation(benchmark::State& state) {
    static Lattice mesh(1000, 1000, 0);
    constexpr int kLocations = 100000;
    // A wandering cursor: a few hundredths of a cell per move.
    std::vector<std::pair<double, double>> path(kLocations);
    for (int i = 0; i < kLocations; ++i) {
        const double t = i * 0.0005;
        path[static_cast<std::size_t>(i)] = {500.0 + 400.0 * std::cos(t) + 3.0 * std::sin(17 * t),
                                             500.0 + 400.0 * std::sin(1.3 * t)};
    }
    // The cursor arrives at the start of the path once, before timing.
    SubTriangle start{};
    int missed = 1;
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    meFindElementContainingPoint(&mesh.elements, &start, path[0].first, path[0].second, &missed);
    int found = 0;
    for (auto _ : state) {
        meLastHitSubTriangle = start;
        for (const auto& [x, y] : path) {
            SubTriangle s{};
            int notFound = 1;
            meFindElementContainingPoint(&mesh.elements, &s, x, y, &notFound);
            if (!notFound) {
                meLastHitSubTriangle = s;  // as the cursor read-out does
                ++found;
            }
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kLocations);
}
BENCHMARK(BM_CursorPathLocation)->Unit(benchmark::kMillisecond);

Lattice& hexahedra() {
    static Lattice mesh(100, 100, 100);
    return mesh;
}

void BM_EdgeListOfAMillionHexahedra(benchmark::State& state) {
    Lattice& mesh = hexahedra();
    for (auto _ : state) {
        mdiHashElementEdges(&mesh.elements);
        benchmark::DoNotOptimize(mdEdgeCount);
    }
    mdiFreeEdgeList();
}
BENCHMARK(BM_EdgeListOfAMillionHexahedra)->Unit(benchmark::kMillisecond);

void BM_BoundaryListsOfAMillionHexahedra(benchmark::State& state) {
    Lattice& mesh = hexahedra();
    me3DMesh.nodes = mesh.nodes;
    me3DMesh.elements = mesh.elements;
    for (auto _ : state) {
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        benchmark::DoNotOptimize(me3DMesh.boundaryFaces);
    }
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
}
BENCHMARK(BM_BoundaryListsOfAMillionHexahedra)->Unit(benchmark::kMillisecond);

}  // namespace
