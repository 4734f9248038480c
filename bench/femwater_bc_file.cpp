// Writing and reading the FEMWATER boundary-condition file of a 316 x 316 x 1
// hexahedral slab: a distinct constant head on each of its 200,978 boundary
// nodes and a flux on each of its 99,856 top faces.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/bc_file.h"
#include "foundation/messages.h"

namespace {

// Times fwWriteFemwaterBCData and fwReadFemwaterBCData on a slab one element thick, held in the
// global me3DMesh. World builds the mesh, its boundary lists and the conditions on the first call
// of world(), before any timed loop starts, and both benchmarks then share it and the one file
// path. The read benchmark writes the file itself before it replaces the model, so it does not
// depend on the write benchmark having run.
constexpr int kSide = 316;

struct World {
    std::string dir;
    std::vector<MeshNode*> nodes;
    World() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        mlMaterialList = mlInitializeMaterialList();
        fwInitializeModel();
        const int n = kSide + 1;
        nodes.resize(static_cast<std::size_t>(n * n * 2));
        // Returns a reference to the slot, so the same lambda stores the nodes and later looks
        // them up. With n = 317, at(2, 1, 1) is index (317 + 1) * 317 + 2 = 100,808.
        auto at = [&](int i, int j, int k) -> MeshNode*& { return nodes[static_cast<std::size_t>((k * n + j) * n + i)]; };
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    MeshNode* p = nullptr;
                    noNewNode(&me3DMesh.nodes, &p);
                    p->x = i, p->y = j, p->z = k;
                    at(i, j, k) = p;
                }
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, 8);
                // The corners run round the bottom face and then round the top in the same order,
                // so slot s + 4 lies directly above slot s.
                MeshNode* slots[8] = {at(i, j, 0), at(i + 1, j, 0), at(i + 1, j + 1, 0), at(i, j + 1, 0),
                                      at(i, j, 1), at(i + 1, j, 1), at(i + 1, j + 1, 1), at(i, j + 1, 1)};
                for (int s = 0; s < 8; ++s) e->nodes[s] = slots[s];
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
        // Comes after the last element is linked and before conditions(), which walks the two
        // lists filled here.
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        conditions();
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static void conditions() {
        int count = 0;
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
            b->headCondition = fwNewBC("bench");
            // The heads run 100.000, 100.001 and so on, up to 300.977 at the 200,978th node, so no
            // two nodes share a value.
            b->headCondition->value = 100.0 + 0.001 * count++;
        }
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
            bool top = true;
            // The exact comparison holds because z was set from the integer k, 0 or 1. A side face
            // also has corners at z = 0, so it gets no flux.
            for (int k = 0; k < elGetFaceNodeCount(f->element, f->face); ++k)
                top = top && elGetFaceNode(f->element, f->face, k)->z == 1.0;
            if (!top) continue;
            f->flowCondition = fwNewBC("bench");
            f->flowCondition->type = fwFaceFlux;
            f->flowCondition->value = 0.001;
        }
    }
    std::string path() const { return dir + "/slab.3bc"; }
};

World& world() {
    static World w;
    return w;
}

void BM_WriteBCFile(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) fwWriteFemwaterBCData(w.path().c_str());
}
BENCHMARK(BM_WriteBCFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadBCFile(benchmark::State& state) {
    World& w = world();
    fwWriteFemwaterBCData(w.path().c_str());
    for (auto _ : state) {
        // Replacing the model is kept out of the timing, which covers opening the file and reading
        // it.
        state.PauseTiming();
        fwDeleteModel();
        fwInitializeModel();
        state.ResumeTiming();
        std::FILE* f = std::fopen(w.path().c_str(), "rb");
        if (fwReadFemwaterBCData(f, "slab.3bc") != 0) state.SkipWithError("read failed");
    }
    // Counted once, after the last round, as a check on the read: a complete one gives 200,978.
    int heads = 0;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) heads += b->headCondition != nullptr;
    state.counters["heads"] = heads;
}
BENCHMARK(BM_ReadBCFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
