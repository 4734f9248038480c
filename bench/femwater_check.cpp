// Every check of the FEMWATER model checker on a 100 x 100 x 100 hexahedral
// mesh (1,000,000 elements) with a constant head on every boundary node and
// constant flux and concentration conditions on every boundary face. The
// two materials alternate like a chequerboard so that every face
// neighbour pair goes through the conductivity contrast test.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "work/models/femwater/check/femwater_check.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

// Times fwRunFemwaterCheck on a model kept in globals: the material list, the curve lists and
// me3DMesh. World fills them in order, first materials with their curves, then nodes, elements and
// boundary lists, and last the conditions hung on those lists. The benchmark forces that set-up
// before its loop, so only the checker is timed, and reports how many records it left.
constexpr int kSide = 100;

// Adds a curve of two points, (-10, 0.1) and (0, 0.3), to the given list and returns the series
// for a material to point at.
TimeSeries* curve(TimeSeriesList* list) {
    const double x[2] = {-10.0, 0.0};
    const double y[2] = {0.1, 0.3};
    return xyAddTimeSeries(list, x, y, 2, "c", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.0, 0, 4, 4);
}

// Has no members: the constructor works on globals alone, and the static instance in world()
// serves to run it just once.
struct World {
    World() {
        gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
        mlMaterialList = mlInitializeMaterialList();
        fwInitializeModel();
        Material* a = mlMaterialList->first;
        Material* b = mlNewMaterial(mlMaterialList);
        // Each material gets a curve of its own in each of the three lists, six in all.
        for (Material* m : {a, b}) {
            m->properties.bulkDensity = 1.5;
            m->moistureContentCurve = curve(fwMoistureContentCurves);
            m->relativeConductivityCurve = curve(fwRelativeConductivityCurves);
            m->waterCapacityCurve = curve(fwWaterCapacityCurves);
        }
        // The factor of ten is the contrast in kxx met at every face between two elements.
        b->properties.kxx = 10.0 * a->properties.kxx;
        const int n = kSide + 1;
        std::vector<MeshNode*> nodes(static_cast<std::size_t>(n) * n * n);
        auto at = [&](int i, int j, int k) -> MeshNode*& {
            // Widened before multiplying. With n = 101, node (1, 2, 3) is index (3 * 101 + 2) *
            // 101 + 1 = 30,806.
            return nodes[(static_cast<std::size_t>(k) * n + j) * n + i];
        };
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    MeshNode* p = nullptr;
                    noNewNode(&me3DMesh.nodes, &p);
                    p->x = i, p->y = j, p->z = k;
                    at(i, j, k) = p;
                }
        for (int k = 0; k < kSide; ++k)
            for (int j = 0; j < kSide; ++j)
                for (int i = 0; i < kSide; ++i) {
                    Element* e = nullptr;
                    // One step along any axis changes i + j + k by one and so flips the material:
                    // (0, 0, 0) takes a, (1, 0, 0) takes b.
                    elNewElement(&me3DMesh.elements, &e, (i + j + k) % 2 ? b : a, 8);
                    MeshNode* slots[8] = {at(i, j, k),         at(i + 1, j, k),     at(i + 1, j + 1, k),
                                          at(i, j + 1, k),     at(i, j, k + 1),     at(i + 1, j, k + 1),
                                          at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
                    for (int s = 0; s < 8; ++s) e->nodes[s] = slots[s];
                    noLinkElementToNodes(e);
                }
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        // The cube has 101^3 - 99^3 = 60,002 boundary nodes, and each gets two separate condition
        // objects, shared with no other node.
        for (BoundaryNode* p = me3DMesh.boundaryNodes; p; p = p->next) {
            p->headCondition = fwNewBC("bench");
            p->headCondition->value = 100.0;
            p->headConcentrationCondition = fwNewBC("bench");
            p->headConcentrationCondition->value = 1.0;
        }
        // Six sides of 100 x 100 give 60,000 faces, again with two conditions each.
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
            f->flowCondition = fwNewBC("bench");
            f->flowCondition->type = fwFaceFlux;
            f->flowCondition->value = 0.001;
            f->transportCondition = fwNewBC("bench");
            f->transportCondition->value = 1.0;
        }
    }
};

World& world() {
    static World w;
    return w;
}

void BM_FemwaterCheckAll(benchmark::State& state) {
    world();
    // The options are global, so they are put back to their defaults here, whatever ran earlier.
    femwaterCheckOptions = FemwaterCheckOptions();
    std::vector<CheckerError> records;
    for (auto _ : state) benchmark::DoNotOptimize(fwRunFemwaterCheck(records));
    // The size after the last round, since the same vector is handed to every round.
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_FemwaterCheckAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
