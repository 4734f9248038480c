// Iso-caps: the part of the boundary of the 3D mesh or the 3D grid whose
// value lies in a band, on blocks of two unit cells along x with the value
// z; and the closing orientation the volumes rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/datasets/material.h"
#include "data/geology/solids/solid.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "iso_fixture.h"

using namespace isotest;

namespace {

// Builds cap k alone, over the band given.
const TriList* buildCap(bool grid, int k, double lower, double upper) {
    setValues({});
    IsoCapRange* c = isoSurfaceData.caps[k];
    c->shown = 1;
    c->rebuild = 1;
    c->lower = lower;
    c->upper = upper;
    if (grid)
        isCreateGridIsoSurfaces();
    else
        isCreateIsoSurfaces();
    return c->list;
}

struct Band {
    const char* name;
    int cap;
    double lower, upper;
    double area;  // of the cap over the boundary of the block 2 x 1 x 1
    double scalarLow, scalarHigh;
};

// The value is z over the block [0, 2] x [0, 1] x [0, 1].
const Band kBands[] = {
    {"a band holding every value: the whole boundary", 3, -1.0, 2.0, 10.0, 0.0, 1.0},
    {"edges running through the band: two points each", 3, 0.25, 0.75, 3.0, 0.25, 0.75},
    {"cap 0 runs up to value 0", 0, 0.0, 0.5, 2.0 + 3.0, 0.0, 0.5},
    {"cap 12 runs from value 11 up", 12, 0.5, kIsoUnset, 2.0 + 3.0, 0.5, 1.0},
    {"a band open upwards", 4, 0.25, kIsoUnset, 2.0 + 4.5, 0.25, 1.0},
    {"an unset lower value with a set upper one: empty", 5, kIsoUnset, 0.5, 0.0, 0.0, 0.0},
    {"a band beyond the values", 6, 1.5, 2.5, 0.0, 0.0, 0.0},
};

void expectBand(const TriList* l, const Band& b) {
    if (b.area == 0.0) {
        EXPECT_EQ(l, nullptr);
        return;
    }
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(area(l), b.area, 1e-12);
    for (int v = 0; v < l->nverts; ++v) {
        EXPECT_NEAR(l->vertScalars[v], l->verts[v].z, 1e-6);
        EXPECT_GE(l->vertScalars[v], b.scalarLow - 1e-6);
        EXPECT_LE(l->vertScalars[v], b.scalarHigh + 1e-6);
    }
    for (int t = 0; t < l->ntris; ++t) {
        const TriListTriangle& tri = l->tris[t];
        EXPECT_GE(tri.fnormal, 0);
        EXPECT_LT(tri.fnormal, l->nnormals);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(tri.vnormal[k], 0);
            EXPECT_LT(tri.vnormal[k], l->nnormals);
        }
    }
}

class Caps : public ::testing::Test {
protected:
    FreshOptions options;
};

TEST_F(Caps, MeshBandsCoverTheBoundaryWhereTheValueLiesInThem) {
    for (Kind kind : {Kind::hexahedra, Kind::tetrahedra}) {
        MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), kind);
        block.values([](double, double, double z) { return z; });
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 1.0);
        for (const Band& b : kBands) {
            SCOPED_TRACE(b.name);
            expectBand(buildCap(false, b.cap, b.lower, b.upper), b);
        }
    }
}

TEST_F(Caps, GridBandsCoverTheBoundaryWhereTheValueLiesInThem) {
    BuiltGrid grid(true, 1, 2, 3, lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    gridValues([](double, double, double z) { return z; });
    for (const Band& b : kBands) {
        SCOPED_TRACE(b.name);
        const TriList* l = buildCap(true, b.cap, b.lower, b.upper);
        expectBand(l, b);
        if (!l) continue;
        // The corners carry the shell's own normals, which come first.
        const TriList* shell = gd3DGrid.materialZones->triangles;
        ASSERT_GE(l->nnormals, shell->nnormals);
        for (int i = 0; i < shell->nnormals; ++i) EXPECT_EQ(l->normals[i].z, shell->normals[i].z);
    }
}

TEST_F(Caps, HiddenElementsAndCellsLeaveTheBoundaryOfTheVisiblePart) {
    struct Case {
        BYTE visibleOnly;
        double area;
    };
    const Case cases[] = {{1, 6.0}, {0, 10.0}};
    {
        MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
        block.values([](double, double, double z) { return z; });
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 1.0);
        me3DMesh.elements.first->visible = 0;
        MeshBlock::markExposedFaces();
        for (const Case& c : cases) {
            isoSurfaceOptions.visibleRegionOnly = c.visibleOnly;
            EXPECT_NEAR(area(buildCap(false, 3, -1.0, 2.0)), c.area, 1e-12) << int(c.visibleOnly);
        }
    }
    BuiltGrid grid(true, 1, 2, 3, lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    gridValues([](double, double, double z) { return z; });
    grid.cell(2, 1, 1)->shown = 0;
    for (const Case& c : cases) {
        isoSurfaceOptions.visibleRegionOnly = c.visibleOnly;
        gd3DGridDisplayValid = 0;
        EXPECT_NEAR(area(buildCap(true, 3, -1.0, 2.0)), c.area, 1e-12) << int(c.visibleOnly);
        // The shell is the visible part's again.
        EXPECT_EQ(grid.cell(2, 1, 1)->shown, 0);
    }
}

// Two cells of two materials: the shell is one list per material, and the
// face between them lies in both, once each way round.
TEST_F(Caps, AGridCapSpansTheShellListsOfEveryMaterial) {
    BuiltGrid grid(true, 1, 2, 3, lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    Material sand{}, clay{};
    sand.id = 1;
    clay.id = 2;
    grid.cell(1, 1, 1)->material = &sand;
    grid.cell(2, 1, 1)->material = &clay;
    gridValues([](double, double, double z) { return z; });
    gd3DGridDisplayValid = 0;
    const TriList* cap = buildCap(true, 3, -1.0, 2.0);
    ASSERT_NE(cap, nullptr);
    int lists = 0;
    for (const MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) lists += z->triangles != nullptr;
    EXPECT_EQ(lists, 2);
    EXPECT_NEAR(area(cap), 12.0, 1e-12);
    // The shared face counts both ways round: the enclosed volume is the
    // block's, and the cap faces into it. Each face's corners carry that
    // face's own outward normal, also along the edges of the shared face.
    EXPECT_NEAR(soComputeVolume(cap), -2.0, 1e-12);
    for (int t = 0; t < cap->ntris; ++t) {
        const TriListTriangle& tri = cap->tris[t];
        const Mpoint3& a = cap->verts[tri.vertex[0]];
        const Mpoint3& b = cap->verts[tri.vertex[1]];
        const Mpoint3& c = cap->verts[tri.vertex[2]];
        const Mpoint3& n = cap->normals[tri.vnormal[0]];
        // (A - B) x (C - B) lies along the shell's outward normal.
        const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z, vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
        EXPECT_GT((uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z, 0.0);
    }
    gdFreeGridBoundaryTrilists(&gd3DGrid);
}

TEST_F(Caps, WithoutBoundaryFacesTheMeshCapsWaitAndTheGridCapsAreEmpty) {
    {
        // Both fixtures free the pools: the mesh goes before the grid comes.
        MeshBlock block(lines(0, 1, 1), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
        block.values([](double, double, double z) { return z; });
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 1.0);
        me3DMesh.elements.first->exteriorFaces = 0;
        EXPECT_EQ(buildCap(false, 3, -1.0, 2.0), nullptr);
        EXPECT_EQ(isoSurfaceData.caps[3]->rebuild, 1);
    }
    BuiltGrid grid(true, 1, 2, 3, lines(0, 1, 1), lines(0, 1, 1), lines(0, 1, 1), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    grid.cell(1, 1, 1)->shown = 0;
    gd3DGridDisplayValid = 0;
    EXPECT_EQ(buildCap(true, 3, -1.0, 2.0), nullptr);
    EXPECT_EQ(isoSurfaceData.caps[3]->rebuild, 0);
}

}  // namespace
