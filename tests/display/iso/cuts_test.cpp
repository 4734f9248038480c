// Plane cuts for cross sections: the zero surface of a x + b y + c z + d
// over the elements or cells of one material, or of all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/datasets/material.h"
#include "iso_fixture.h"
#include "toolkit/services/messages.h"

using namespace isotest;

namespace {

// Cuts blocks of mesh elements or grid cells with planes and checks the triangle list that comes
// back. Both the mesh and the grid test give sand to the half with x below 1 and clay to the rest,
// run the same table of planes, and hand each result to expectCut, which checks its area, its
// vertices and the material they were cut from, then frees it. The remaining tests cover a plane
// through nodes, hidden elements and a mesh emptied of elements.
struct PlaneCase {
    const char* name;
    // The normal need not have unit length. The tilted plane z = 0.4 - 0.25 x falls from 0.4 to
    // 0.15 across the sand, so its area is the 1 x 1 footprint times sqrt(1 + 0.0625).
    double a, b, c, d;
    bool firstMaterial;  // else all
    double area;         // 0: no cut
};

// The block [0, 2] x [0, 1] x [0, 1]; the cells with x below 1 are sand,
// the others clay.
const PlaneCase kPlanes[] = {
    {"level plane through all", 0, 0, 1, -0.3125, false, 2.0},
    {"level plane through the sand", 0, 0, 1, -0.3125, true, 1.0},
    {"upright plane across both", 1, 0, 0, -1.625, false, 1.0},
    {"upright plane outside the sand", 1, 0, 0, -1.625, true, 0.0},
    {"tilted plane through the sand", 0.25, 0, 1, -0.4, true, std::sqrt(1.0 + 0.0625)},
    {"a plane that misses the block", 0, 0, 1, -3.0, false, 0.0},
};

// Takes over the list and frees it, so callers can pass a cut straight in.
void expectCut(TriList* cut, const PlaneCase& p, const Material* sand, bool grid) {
    if (p.area == 0.0) {
        EXPECT_EQ(cut, nullptr);
        // Still needed when the expectation above fails, as the list is then not null.
        soFreeTriList(&cut);
        return;
    }
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(area(cut), p.area, 1e-9);
    // Dividing by the normal's length turns the plane's value at a vertex into a distance.
    const double length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    for (int v = 0; v < cut->nverts; ++v) {
        const Mpoint3& q = cut->verts[v];
        EXPECT_NEAR((p.a * q.x + p.b * q.y + p.c * q.z + p.d) / length, 0.0, 1e-9);
        EXPECT_EQ(cut->vertScalars[v], 0.0);
        // The id names the element or cell the vertex was cut from.
        const int id = cut->vertIds[v];
        if (grid) {
            const GridCell* cell = gd3DGrid.cells[id - 1];
            if (p.firstMaterial) {
                EXPECT_EQ(cell->material, sand);
            }
            // Cells are 0.5 wide and i counts from 1: the plane x = 1.625 must come from cells
            // with i = 4, which span 1.5 to 2.
            EXPECT_LE((cell->i - 1) * 0.5, q.x + 1e-9);
            EXPECT_GE(cell->i * 0.5, q.x - 1e-9);
        } else {
            const Element* e = me3DMesh.elements.first;
            while (e && e->id != id) e = e->next;
            ASSERT_NE(e, nullptr);
            if (p.firstMaterial) {
                EXPECT_EQ(e->material, sand);
            }
        }
    }
    soFreeTriList(&cut);
}

class Cuts : public ::testing::Test {
protected:
    FreshOptions options;
    MessageLog log;
    // Elements and cells point at these, so they live in the fixture and outlast the block or grid
    // local to a test.
    Material sand{}, clay{};
};

TEST_F(Cuts, MeshCutsFollowTheMaterialsOfTheElements) {
    for (Kind kind : {Kind::tetrahedra, Kind::hexahedra, Kind::pyramids}) {
        SCOPED_TRACE(int(kind));
        MeshBlock block(lines(0, 2, 4), lines(0, 1, 2), lines(0, 1, 2), kind);
        // The block has a layer of nodes at x = 1, so no element straddles the border and the
        // centroid decides.
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->material = e->centroidX < 1.0 ? &sand : &clay;
        for (const PlaneCase& p : kPlanes) {
            SCOPED_TRACE(p.name);
            expectCut(isDefineMeshCrossSection(p.a, p.b, p.c, p.d, p.firstMaterial ? &sand : nullptr), p, &sand, false);
        }
    }
}

TEST_F(Cuts, GridCutsFollowTheMaterialsOfTheCells) {
    BuiltGrid grid(true, 1, 2, 3, lines(0, 2, 4), lines(0, 1, 2), lines(0, 1, 2), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    for (int id = 1; id <= 16; ++id) {
        GridCell* c = gd3DGrid.cells[id - 1];
        c->material = c->i <= 2 ? &sand : &clay;
    }
    for (const PlaneCase& p : kPlanes) {
        SCOPED_TRACE(p.name);
        expectCut(isDefineGridCrossSection(p.a, p.b, p.c, p.d, p.firstMaterial ? &sand : nullptr), p, &sand, true);
    }
}

TEST_F(Cuts, APlaneThroughALayerOfNodesPassesBesideThemOnTheNegativeSide) {
    MeshBlock block(lines(0, 1, 2), lines(0, 1, 2), lines(0, 1, 2), Kind::hexahedra);
    // The plane z = 0.5 coincides with the middle layer of nodes.
    TriList* cut = isDefineMeshCrossSection(0, 0, 1, -0.5, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(area(cut), 1.0, 1e-9);
    for (int v = 0; v < cut->nverts; ++v) {
        // Strictly below, by less than 2e-6: the vertices never land on the nodes themselves.
        EXPECT_LT(cut->verts[v].z, 0.5);
        EXPECT_GT(cut->verts[v].z, 0.5 - 2e-6);
    }
    soFreeTriList(&cut);
}

TEST_F(Cuts, HiddenPartsAreNotCutWhenOnlyTheVisibleRegionCounts) {
    MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
    // Hides one of the two unit elements, which halves the level cut from 2 to 1.
    me3DMesh.elements.first->visible = 0;
    struct Case {
        BYTE visibleOnly;
        double area;
    };
    for (const Case& c : {Case{1, 1.0}, Case{0, 2.0}}) {
        isoSurfaceOptions.visibleRegionOnly = c.visibleOnly;
        TriList* cut = isDefineMeshCrossSection(0, 0, 1, -0.5, nullptr);
        EXPECT_NEAR(area(cut), c.area, 1e-9);
        soFreeTriList(&cut);
    }
}

TEST_F(Cuts, AMeshWithoutElementsCannotBeCut) {
    MeshBlock block(lines(0, 1, 1), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
    // Strips the block of its boundary lists and node links before the elements they were built
    // from are freed.
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    EXPECT_EQ(isDefineMeshCrossSection(0, 0, 1, -0.5, nullptr), nullptr);
    EXPECT_TRUE(log.contains(mkStop, "Cannot cut cross section without any elements."));
}

}  // namespace
