// The 2D grid's material triangle lists for the shaded display: which
// cells and nodes each zone takes, the centre values, and the zones that
// get no list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "display_fixture.h"
#include "foundation/parallel.h"
#include "foundation/trilist.h"
#include "render/render_hooks.h"
#include "data/common/module_codes.h"

using griddisp::lines;

namespace material_lists_test {
namespace {

// Zones and cells are matched to these by address, so both can stay zero-filled.
Material sand{}, clay{};

// A 3 x 2 grid has 6 cells and 4 x 3 = 12 nodes. Nodes are numbered along j first, so node (i, j)
// sits at index 3 (i - 1) + (j - 1), which gives cell (1, 1) the corners 0, 3, 4 and 1. Type 0
// stands for a mesh-centred grid and type 1 for a cell-centred one.
struct Zones {
    explicit Zones(int type = 0) : grid(false, 1, 2, 0, lines(3), lines(2), {}, 0, 0, 0, 0, type) {
        // The grid member is built before this body runs, so its cells and nodes already exist.
        // Emptying the list first leaves exactly the three zones made below.
        mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
        std::uint8_t created = 0;
        inactive = mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, nullptr, &created);
        clayZone = mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, &clay, &created);
        sandZone = mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, &sand, &created);
        // Every cell starts as active sand, so a test only has to set its exceptions.
        for (int c = 0; c < 6; ++c) gd2DGrid.cells[c]->material = &sand;
        for (int n = 0; n < 12; ++n) gd2DGrid.nodes[n]->value = static_cast<float>(n);
    }
    // A destructor body runs before the members are destroyed, so the zones go while the grid they
    // belong to still stands.
    ~Zones() { mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount); }
    GridCell* cell(int i, int j) const { return grid.cell(i, j); }
    BuiltGrid grid;
    MaterialZone *inactive, *clayZone, *sandZone;
};

TEST(MaterialLists, EachZoneTakesItsShownCellsAndTheNodesAroundThem) {
    struct Case {
        const char* what;
        int sandTriangles, sandVertices, clayTriangles, clayVertices, inactiveTriangles;
    };
    Zones z;
    z.cell(3, 2)->material = &clay;
    z.cell(1, 1)->active = 0;  // sand, but inactive: the zone without material
    bdBuild2DGridMaterialTrilists();
    EXPECT_EQ(gd2DGridZoneListsValid, 1);
    ASSERT_NE(z.sandZone->triangles, nullptr);
    // Sand keeps 6 - 1 - 1 = 4 cells. Each is split into four triangles, one per side, which meet
    // at an added vertex in the cell's centre.
    EXPECT_EQ(z.sandZone->triangles->ntris, 4 * 4);
    // Nodes of the four sand cells (all but the far corner node of the
    // clay cell and the near corner of the inactive one) plus 4 centres.
    EXPECT_EQ(z.sandZone->triangles->nverts, 10 + 4);
    // A single cell shares nothing: four sides, four corners and one centre.
    EXPECT_EQ(z.clayZone->triangles->ntris, 4);
    EXPECT_EQ(z.clayZone->triangles->nverts, 4 + 1);
    EXPECT_EQ(z.inactive->triangles->ntris, 4);
    // Node vertices come first and centres after them, so here 0 to 9 are nodes and 10 to 13 are
    // centres.
    for (int t = 0; t < z.sandZone->triangles->ntris; ++t) {
        EXPECT_EQ(z.sandZone->triangles->tris[t].kind, 2);
        EXPECT_GE(z.sandZone->triangles->tris[t].vertex[2], 10) << "the third corner is a centre";
    }
    EXPECT_GT(z.sandZone->triangles->nnormals, 0);
}

// Hiding differs from deactivating: a hidden cell stays in its material's zone and only loses its
// triangles and centre, while an inactive cell moves to the zone without material.
TEST(MaterialLists, HiddenNodesAndCells) {
    Zones z;
    z.cell(3, 2)->material = &clay;
    // Every node of the clay cell hidden: no list at all.
    int ids[4];
    // The ids count from 1 and the node array from 0, hence the id - 1 below.
    gdGet2DGridCellNodeIds(z.cell(3, 2)->id, ids);
    for (const int id : ids) gd2DGrid.nodes[id - 1]->shown = 0;
    // A hidden sand cell: its shown nodes still become vertices.
    z.cell(1, 1)->shown = 0;
    bdBuild2DGridMaterialTrilists();
    EXPECT_EQ(z.clayZone->triangles, nullptr);
    // No cell is inactive in this test, and a zone with nothing to show gets a null pointer
    // instead of an empty list.
    EXPECT_EQ(z.inactive->triangles, nullptr);
    ASSERT_NE(z.sandZone->triangles, nullptr);
    // 4 shown cells, but the triangles that would reach a hidden node of
    // the clay cell's corners are left out.
    const TriList* list = z.sandZone->triangles;
    // Five cells are sand but one is hidden, so four centres end the vertex array and the rest are
    // nodes.
    const int nodes = list->nverts - 4;
    for (int t = 0; t < list->ntris; ++t)
        for (int k = 0; k < 3; ++k) EXPECT_LT(list->tris[t].vertex[k], list->nverts);
    EXPECT_EQ(nodes, 12 - 4);  // the clay cell's corners are all hidden
    // Node (1,1) belongs only to the hidden cell yet is shown: a vertex no
    // triangle uses.
    bool used = false;
    // Node vertices keep the grid's node order, so node (1, 1) is vertex 0.
    for (int t = 0; t < list->ntris; ++t)
        for (int k = 0; k < 3; ++k) used |= list->tris[t].vertex[k] == 0;
    EXPECT_FALSE(used);
    EXPECT_DOUBLE_EQ(list->verts[0].x, 0.0);
}

TEST(MaterialLists, CentreValuesAreTheCornerMeanOnAMeshCentredGrid) {
    Zones z;
    float values[12];
    for (int n = 0; n < 12; ++n) values[n] = static_cast<float>(n);
    // Twelve values for twelve nodes, with 0 and 11 as their range. The build takes its scalars
    // from the active data set, so the new set must have become active before it runs.
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, MODULE_2DGRID, "values", values, 12, 6, 0, 11, nullptr);
    ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);
    bdBuild2DGridMaterialTrilists();
    // All six cells are sand, so all twelve nodes are vertices 0 to 11 and the centres start at
    // 12.
    const TriList* list = z.sandZone->triangles;
    ASSERT_NE(list->vertScalars, nullptr);
    EXPECT_EQ(list->vertVectors, nullptr) << "no vector data set, no vectors";
    // The first centre: cell (1,1) with corner nodes 0, 3, 4, 1 (values
    // equal to their index).
    EXPECT_DOUBLE_EQ(list->vertScalars[12], (0 + 3 + 4 + 1) / 4.0);
    // A node vertex carries its own node's value unchanged.
    EXPECT_DOUBLE_EQ(list->vertScalars[5], 5.0);
}

TEST(MaterialLists, CentreValuesAreTheCellsOwnOnACellCentredGrid) {
    Zones z(1);
    float values[6] = {10, 11, 12, 13, 14, 15};
    // Six values for six cells: the centres can take them directly, with no averaging over
    // corners.
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, MODULE_2DGRID, "cells", values, 6, 6, 10, 15, nullptr);
    ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);
    bdBuild2DGridMaterialTrilists();
    const TriList* list = z.sandZone->triangles;
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->vertScalars, nullptr);
    // Centres follow the cell order, so cell index c is vertex 12 + c; the last one, 17, must read
    // 15.
    for (int c = 0; c < 6; ++c) EXPECT_DOUBLE_EQ(list->vertScalars[12 + c], 10.0 + c);
}

TEST(MaterialLists, AGridWithoutCellsGivesNoLists) {
    // Drops whatever 2D grid is present, so the zone made below is the only thing the build finds.
    // With no fixture here, the test also frees the zone list itself.
    BuiltGrid::release(false);
    std::uint8_t created = 0;
    MaterialZone* zone = mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, &sand, &created);
    bdBuild2DGridMaterialTrilists();
    EXPECT_EQ(zone->triangles, nullptr);
    mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
}

}  // namespace

namespace {

// Only the five distinct addresses matter, as each one becomes a zone of its own.
Material materials[5]{};

// A grid of a few thousand cells in five materials with some cells
// inactive and hidden, and every zone's list made with the given threads.
struct ManyZones {
    // 60 x 40 gives 2400 cells and 61 x 41 = 2501 nodes, the bounds of the two loops below.
    ManyZones() : grid(false, 1, 2, 0, lines(60), lines(40), {}, 0, 0, 0, 0, 0) {
        mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
        std::uint8_t created = 0;
        mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, nullptr, &created);
        for (Material& m : materials)
            mlNewMaterialzone(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount, &m, &created);
        for (int c = 0; c < 60 * 40; ++c) {
            GridCell* cell = gd2DGrid.cells[c];
            // Consecutive cells never share a material, because 7 mod 5 moves the index on by 2,
            // or by 3 where c / 60 steps up. Cell 61 gets (427 + 1) % 5 = 3. Each zone is thus
            // scattered over the whole grid.
            cell->material = &materials[(c * 7 + c / 60) % 5];
            // 13 and 17 have no common factor, so the two patterns drift apart and meet only at
            // multiples of 221. Most inactive cells are still shown and most hidden ones still
            // active.
            if (c % 13 == 0) cell->active = 0;
            if (c % 17 == 0) cell->shown = 0;
        }
        for (int n = 0; n < 61 * 41; ++n) gd2DGrid.nodes[n]->value = static_cast<float>(std::sin(n * 0.37) * 10);
    }
    ~ManyZones() { mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount); }
    BuiltGrid grid;
};

// Two null arrays count as equal, and a null never equals a real array. The rest is compared byte
// by byte, so floating-point values must agree to the last bit, not just within a tolerance.
template <typename T>
bool sameArray(const T* a, const T* b, int count) {
    if (!a || !b) return a == b;
    return count <= 0 || std::memcmp(a, b, sizeof(T) * static_cast<std::size_t>(count)) == 0;
}

}  // namespace

// The lists made by one thread are the reference. Equal counts alone would not do: the order of
// triangles, vertices and normals must not depend on how the work was shared out.
TEST(MaterialLists, EveryThreadCountBuildsTheSameLists) {
    ManyZones z;
    gnSetThreadCount(1);
    ASSERT_TRUE(bdBuild2DGridMaterialTrilists());
    std::vector<TriList*> one;
    for (MaterialZone* zone = gd2DGrid.materialZones; zone; zone = zone->next) {
        // Taking the pointer out of the zone passes ownership to the vector, so the next build
        // cannot free or replace the reference list.
        one.push_back(zone->triangles);
        zone->triangles = nullptr;  // kept for the comparison
    }
    // Five materials and the zone without material.
    ASSERT_EQ(one.size(), 6u);
    for (int threads : {2, 4, 7}) {
        gnSetThreadCount(threads);
        ASSERT_TRUE(bdBuild2DGridMaterialTrilists()) << threads;
        std::size_t i = 0;
        // The zone list itself is not touched between builds, so position i names the same zone in
        // each pass.
        for (MaterialZone* zone = gd2DGrid.materialZones; zone; zone = zone->next, ++i) {
            const TriList* a = one[i];
            const TriList* b = zone->triangles;
            ASSERT_EQ(a == nullptr, b == nullptr) << threads << " threads, zone " << i;
            if (!a) continue;
            EXPECT_GT(a->ntris, 0);
            EXPECT_EQ(b->ntris, a->ntris) << threads << " threads, zone " << i;
            EXPECT_EQ(b->nverts, a->nverts) << threads << " threads, zone " << i;
            EXPECT_EQ(b->nnormals, a->nnormals) << threads << " threads, zone " << i;
            EXPECT_TRUE(sameArray(a->tris, b->tris, a->ntris)) << threads << " threads, zone " << i;
            EXPECT_TRUE(sameArray(a->verts, b->verts, a->nverts)) << threads << " threads, zone " << i;
            EXPECT_TRUE(sameArray(a->vertScalars, b->vertScalars, a->nverts)) << threads << " threads, zone " << i;
            EXPECT_TRUE(sameArray(a->normals, b->normals, a->nnormals)) << threads << " threads, zone " << i;
        }
    }
    gnSetThreadCount(0);
    // These lists were detached from their zones, so the zone list's cleanup will not reach them.
    for (TriList* list : one) soFreeTriList(&list);
}

// The build must be all or nothing: when it is aborted, each zone keeps the very list it had,
// whether one thread or several were at work.
TEST(MaterialLists, EscapeKeepsTheListsThatWereThere) {
    ManyZones z;
    for (int threads : {1, 4}) {
        gnSetThreadCount(0);
        ASSERT_TRUE(bdBuild2DGridMaterialTrilists());
        // Borrowed pointers, compared by address only; the zones still own the lists.
        std::vector<const TriList*> before;
        for (const MaterialZone* zone = gd2DGrid.materialZones; zone; zone = zone->next) before.push_back(zone->triangles);
        // A completed build sets this flag to 1. Clearing it by hand lets the last check show that
        // an aborted build does not set it.
        gd2DGridZoneListsValid = 0;
        gnSetThreadCount(threads);
        // A nonzero answer from the hook stands for the user's escape. The hook must be cleared
        // again before the next round, whose first build has to succeed.
        rdHooks.gnCheckAbort = [] { return -1; };
        EXPECT_FALSE(bdBuild2DGridMaterialTrilists()) << threads;
        rdHooks.gnCheckAbort = nullptr;
        gnSetThreadCount(0);
        std::size_t i = 0;
        for (const MaterialZone* zone = gd2DGrid.materialZones; zone; zone = zone->next, ++i)
            EXPECT_EQ(zone->triangles, before[i]) << threads << " threads, zone " << i;
        EXPECT_EQ(gd2DGridZoneListsValid, 0) << threads;
    }
}
}  // namespace material_lists_test
