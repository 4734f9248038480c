// Classify Elements: the elements of a 3D mesh take the materials of the
// solids around their centroids, the newest solid first, hidden ones too.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "data/datasets/material.h"
#include "work/geology/solids/builders.h"
#include "work/geology/solids/mesh_materials.h"
#include "data/geology/solids/solid.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh.h"
#include "mesh/mesh_fixture.h"
#include "foundation/trilist.h"
#include "solid_fixture.h"
#include "support/own_materials.h"

namespace {

class Classify : public testing::Test {
  protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        materials_.emplace();
        std::uint8_t created = 0;
        for (int id = 1; id <= 3; ++id) m[id] = mlGetMaterialById(id, &created);
    }
    void TearDown() override {
        soDeleteAllSolids();
        // Classify Elements built the boundary lists over these nodes.
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        std::swap(me3DMesh.nodes, mesh.nodes);
        std::swap(me3DMesh.elements, mesh.elements);
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        materials_.reset();
    }
    // The block becomes the 3D mesh, every element of material 1.
    void useBlock(int n, meshtest::CellSplit split) {
        meshtest::buildBlock(mesh, n, n, n, split);
        for (Element* e = mesh.elements.first; e; e = e->next) e->material = m[1];
        std::swap(me3DMesh.nodes, mesh.nodes);
        std::swap(me3DMesh.elements, mesh.elements);
    }
    Solid* boxSolid(double x0, double y0, double z0, double x1, double y1, double z1, Material* material) {
        Solid* s = soNewSolid();
        soFinishSolid(s, solidtest::box(x0, y0, z0, x1, y1, z1));
        s->material = material;
        return s;
    }
    int count(Material* material) const {
        int n = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) n += e->material == material;
        return n;
    }
    meshtest::TestMesh mesh;
    Material* m[4] = {};
};

TEST_F(Classify, NewerSolidWinsAndHiddenSolidsCount) {
    for (auto split : {meshtest::CellSplit::hexahedra, meshtest::CellSplit::tetrahedra}) {
        SCOPED_TRACE(split == meshtest::CellSplit::hexahedra ? "hexahedra" : "tetrahedra");
        useBlock(4, split);
        const int elements = me3DMesh.elements.count;
        const int perCell = elements / 64;
        // The older solid covers x < 2; the newer, hidden, covers z < 1.
        boxSolid(-0.5, -0.5, -0.5, 2, 4.5, 4.5, m[2]);
        boxSolid(-0.5, -0.5, -0.5, 4.5, 4.5, 1, m[3])->visible = 0;
        sgAssignMaterialsToMesh();
        EXPECT_EQ(count(m[3]), 16 * perCell);
        EXPECT_EQ(count(m[2]), 2 * 4 * 3 * perCell);
        EXPECT_EQ(count(m[1]), elements - 16 * perCell - 24 * perCell);
        EXPECT_GE(me3DMesh.zoneCount, 2);
        soDeleteAllSolids();
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        std::swap(me3DMesh.nodes, mesh.nodes);
        std::swap(me3DMesh.elements, mesh.elements);
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        noClearNodeElementLinks(&mesh.nodes);
        elFreeElementList(&mesh.elements);
        noFreeNodeList(&mesh.nodes);
        noInitNodeList(&mesh.nodes);
        elInitElementList(&mesh.elements);
    }
}

TEST_F(Classify, ElementsBelowOrBesideASolidKeepTheirMaterial) {
    useBlock(2, meshtest::CellSplit::hexahedra);
    // Above the mesh: every centroid lies below it, inside its plan.
    boxSolid(0, 0, 3, 2, 2, 4, m[2]);
    sgAssignMaterialsToMesh();
    EXPECT_EQ(count(m[1]), 8);
    const double beside[3] = {2.5 + 1e-3, 1, 1};
    EXPECT_TRUE(sgiPointOutsideSolidBox(beside, solidList));
    const double within[3] = {1, 1, 3.5};
    EXPECT_FALSE(sgiPointOutsideSolidBox(within, solidList));
}

}  // namespace
