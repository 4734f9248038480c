// The 3D grid's face lists: which faces are drawn, the sharing of vertices
// between zones, cell ids beside the triangles, hidden zones across
// rebuilds, and the shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "display_fixture.h"
#include "foundation/parallel.h"

using griddisp::Block;
using griddisp::triangleCount;
using griddisp::zoneCount;
using griddisp::zoneOf;

namespace faces_test {
namespace {

// Zones are told apart by the address of their material, as zoneOf compares pointers, so two
// zero-filled objects are enough to stand for two materials.
Material sand{}, clay{};

TEST(NextPrime, IsTheSmallestPrimeNotBelow) {
    // A prime comes back unchanged (13 gives 13); otherwise the search goes upwards, so 8 passes 9
    // and 10 and stops at 11. An input of 1, below the first prime, gives 2.
    const int cases[][2] = {{2, 2}, {3, 3}, {4, 5}, {8, 11}, {13, 13}, {24, 29}, {1000, 1009}, {1, 2}};
    for (const auto& c : cases) EXPECT_EQ(gdNextPrime(c[0]), c[1]) << c[0];
}

TEST(FaceFlags, BitsPerDirectionAndTheOppositeOnTheNeighbour) {
    std::uint8_t flags = 0;
    gdSetCellFaceDone(&flags, 3);
    // Setting the same face twice must leave the value at 8, which is 1 << 3. Adding the bit
    // instead of or-ing it would give 16, the flag of direction 4.
    gdSetCellFaceDone(&flags, 3);
    EXPECT_EQ(flags, 8);
    EXPECT_TRUE(gdIsCellFaceDone(flags, 3));
    EXPECT_FALSE(gdIsCellFaceDone(flags, 2));
    GridCell cell{};
    // Directions come in opposite pairs 0/1, 2/3 and 4/5. Marking across direction 2 therefore
    // sets bit 3 on the neighbour, the value 8.
    const int opposite[6] = {1, 0, 3, 2, 5, 4};
    for (int d = 0; d < 6; ++d) {
        cell.faceFlags = 0;
        gdMarkNeighborFaceDone(&cell, d);
        EXPECT_EQ(cell.faceFlags, 1 << opposite[d]) << d;
    }
}

// Surface faces, surface nodes and each triangle's cell on the face it
// stands for.
TEST(FaceLists, BlocksOfOneMaterialGiveTheirOuterFacesOnce) {
    const int sizes[][3] = {{1, 1, 1}, {2, 1, 1}, {3, 2, 4}, {5, 5, 1}};
    for (const auto& n : sizes) {
        SCOPED_TRACE(testing::Message() << n[0] << "x" << n[1] << "x" << n[2]);
        Block b(n[0], n[1], n[2], &sand);
        ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
        EXPECT_EQ(zoneCount(), 1);
        // One face of each opposite pair is counted here; the other side and the two triangles per
        // face make the factor 4 below. For 3x2x4 that is 6 + 8 + 12 = 26, hence 104 triangles.
        const int faces = n[0] * n[1] + n[1] * n[2] + n[0] * n[2];
        EXPECT_EQ(triangleCount(), 4 * faces);
        const int all = (n[0] + 1) * (n[1] + 1) * (n[2] + 1);
        // Nodes strictly inside the block touch no outer face and must not appear in the list. For
        // 3x2x4 there are 60 nodes, 2 * 1 * 3 = 6 of them inside, which leaves 54 vertices.
        const int inner = std::max(0, n[0] - 1) * std::max(0, n[1] - 1) * std::max(0, n[2] - 1);
        TriList* list = gd3DGrid.materialZones->triangles;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->nverts, all - inner);
        ASSERT_NE(list->triTags, nullptr);
        for (int t = 0; t < list->ntris; ++t) {
            const TriListTriangle& tri = list->tris[t];
            EXPECT_EQ(tri.kind, 1);
            EXPECT_EQ(tri.backface, 1);
            // Tags hold cell ids, which start at 1, while the cells array starts at 0.
            const GridCell* cell = gd3DGrid.cells[list->triTags[t] - 1];
            // The face's direction looks out of the block.
            EXPECT_EQ(gdGet3DGridNeighborCell(cell, tri.fnormal), nullptr) << "triangle " << t;
            int ids[8];
            gdGet3DGridCellNodeIds(cell->id, ids);
            // A triangle's vertex numbers index the list's own vertices; vertIds turns them into
            // grid node ids, which can then be matched with the eight nodes of the tagged cell.
            const std::set<int> corners(ids, ids + 8);
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(corners.count(list->vertIds[tri.vertex[k]])) << "triangle " << t;
                EXPECT_EQ(tri.vnormal[k], tri.fnormal);
            }
            // The two triangles of a face stand next to each other, the even one first. They share
            // the diagonal 2-0 and run the same way round, so the second starts where the first
            // ended and ends where it began.
            if (t % 2 == 1) {
                // The pair of one face: corners 0 1 2 and 2 3 0.
                const TriListTriangle& first = list->tris[t - 1];
                EXPECT_EQ(tri.vertex[0], first.vertex[2]);
                EXPECT_EQ(tri.vertex[2], first.vertex[0]);
                EXPECT_EQ(list->triTags[t], list->triTags[t - 1]);
            }
        }
    }
}

TEST(FaceLists, VerticesHoldTheirNodesPositionsAndAreSharedByEveryZone) {
    Block b(3, 2, 2, &sand);
    b.cell(3, 2, 2)->material = &clay;
    b.cell(1, 1, 1)->active = 0;
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    // The zones are active sand, clay, and one for the inactive cell, which leaves the sand zone
    // although its material pointer still says sand.
    ASSERT_EQ(zoneCount(), 3);
    const TriList* first = gd3DGrid.materialZones->triangles;
    for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
        ASSERT_NE(z->triangles, nullptr);
        // The pointers are compared, not the contents: all zones refer to one vertex array and one
        // id array, so code that edits or frees them through one zone affects the others.
        EXPECT_EQ(z->triangles->verts, first->verts);
        EXPECT_EQ(z->triangles->vertIds, first->vertIds);
        EXPECT_EQ(z->triangles->nverts, first->nverts);
        // One normal per face direction, which is why fnormal can serve both as a normal index and
        // as a direction from 0 to 5.
        EXPECT_EQ(z->triangles->nnormals, 6);
    }
    for (int v = 0; v < first->nverts; ++v) {
        double p[3];
        gdGet3DGridNodeXYZ(p, first->vertIds[v]);
        EXPECT_DOUBLE_EQ(first->verts[v].x, p[0]);
        EXPECT_DOUBLE_EQ(first->verts[v].y, p[1]);
        EXPECT_DOUBLE_EQ(first->verts[v].z, p[2]);
    }
    // The inactive cell's zone has no material; its label point is the
    // middle of its box.
    MaterialZone* inactive = zoneOf(nullptr);
    ASSERT_NE(inactive, nullptr);
    // All six faces of the corner cell, two triangles each. The three faces that touch active sand
    // cells count too, since those neighbours lie in another zone.
    EXPECT_EQ(inactive->triangles->ntris, 12);
    EXPECT_DOUBLE_EQ(inactive->labelX, 5.0);
    EXPECT_DOUBLE_EQ(inactive->labelZ, 5.0);
}

// Two cells side by side: what their shared face becomes.
TEST(FaceLists, TheSharedFaceOfUnlikeNeighboursIsDrawnFromBothSides) {
    struct Case {
        const char* what;
        Material* second;
        std::uint8_t secondActive, secondShown;
        int zones, triangles;
        bool flaggedOff = false;  // by the active data set, the cell itself active
    };
    // Two boxes have 12 faces. Like neighbours lose both sides of the shared one, leaving 10 faces
    // or 20 triangles; unlike ones keep all 12, or 24. With the second cell hidden only the first
    // box remains, closed on all six sides, with 12 triangles.
    const Case cases[] = {
        {"like neighbours", &sand, 1, 1, 1, 20},
        {"another material", &clay, 1, 1, 2, 24},
        {"an inactive neighbour", &sand, 0, 1, 2, 24},
        {"a hidden neighbour", &sand, 1, 0, 1, 12},
        {"a neighbour the data set flags off", &sand, 1, 1, 2, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b(2, 1, 1, &sand);
        b.cell(2, 1, 1)->material = c.second;
        b.cell(2, 1, 1)->active = c.secondActive;
        b.cell(2, 1, 1)->shown = c.secondShown;
        // The flags belong to the global grid and outrank the cells' own active state, so each
        // case starts and ends without them.
        gdClearCellValueFlags(&gd3DGrid);
        if (c.flaggedOff) {
            gd3DGrid.scalarCellFlags = {1, 1};
            gd3DGrid.scalarCellFlags[static_cast<std::size_t>(b.cell(2, 1, 1)->id - 1)] = 0;
        }
        ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
        EXPECT_EQ(zoneCount(), c.zones);
        EXPECT_EQ(triangleCount(), c.triangles);
        // The first cell's face towards the second (+i, direction 0).
        int facing = 0;
        for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next)
            for (int t = 0; t < z->triangles->ntris; ++t)
                if (z->triangles->triTags[t] == b.cell(1, 1, 1)->id && z->triangles->tris[t].fnormal == 0) ++facing;
        // The conditional applies to the whole chain of && terms: the face vanishes only if the
        // second cell is shown, sand, active and not flagged off. In the other cases the face
        // gives its two triangles.
        EXPECT_EQ(facing, c.secondShown && c.second == &sand && c.secondActive && !c.flaggedOff ? 0 : 2);
        gdClearCellValueFlags(&gd3DGrid);
    }
}

TEST(FaceLists, NothingToBuildFromAGridWithoutCellsOrWithEveryCellHidden) {
    gdFreeGridBoundaryTrilists(&gd3DGrid);
    // The two situations return different results: without cells the build reports false, while a
    // grid whose cells are all hidden builds successfully and has no zones. Callers can't take
    // true to mean that materialZones is set.
    EXPECT_FALSE(gdBuildAllGridBoundaryTrilists());
    EXPECT_EQ(gd3DGrid.materialZones, nullptr);
    Block b(2, 2, 2, &sand);
    for (int c = 0; c < 8; ++c) gd3DGrid.cells[c]->shown = 0;
    EXPECT_TRUE(gdBuildAllGridBoundaryTrilists());
    EXPECT_EQ(gd3DGrid.materialZones, nullptr);
    EXPECT_EQ(gd3DGrid.materialZoneCount, 0);
}

TEST(FaceLists, RebuildingReplacesTheListsWithoutLeavingTheOldOnes) {
    Block b(2, 2, 2, &sand);
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    b.cell(1, 1, 1)->material = &clay;
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    EXPECT_EQ(zoneCount(), 2);
    EXPECT_EQ(gd3DGrid.materialZoneCount, 2);
    EXPECT_EQ(zoneOf(&clay)->triangles->ntris, 12);
    // The whole block has 24 outer faces, or 4 * 12 = 48 triangles. The clay corner takes away its
    // 3 outer faces (6 triangles) and uncovers 3 sand faces turned towards it (6 more), so the
    // total is 48 again.
    EXPECT_EQ(zoneOf(&sand)->triangles->ntris, 4 * 12 - 6 + 6);
}

// Display options are global, so the fixture keeps a copy and puts it back even when an assertion
// ends a test early. A Block made in a test body is destroyed before the fixture, while the view
// still exists.
class Drawn : public ::testing::Test {
protected:
    Drawn() : view(0.0, 90.0, 1.0, ViewWindow{-10.0, 40.0, -10.0, 30.0}), saved(grid3DDisplay) {}
    ~Drawn() override { grid3DDisplay = saved; }
    RenderView view;
    Grid3DDisplayOptions saved;
};

TEST_F(Drawn, AZoneHiddenByTheUserStaysHiddenAfterARebuild) {
    Block b(2, 1, 1, &sand);
    b.cell(2, 1, 1)->material = &clay;
    // Writing to a cell directly can't mark the lists as stale, so the test clears this flag after
    // each edit to have the next drawing rebuild them.
    gd3DGridDisplayValid = 0;
    ASSERT_TRUE(gdDisplayGridBoundaryTrilists());
    zoneOf(&clay)->visible = 0;
    // An edit: the lists are rebuilt at the next drawing.
    gd3DGridDisplayValid = 0;
    ASSERT_TRUE(gdDisplayGridBoundaryTrilists());
    // The zone is looked up again after each drawing; a pointer kept from before could refer to a
    // zone the rebuild has replaced.
    ASSERT_NE(zoneOf(&clay), nullptr);
    EXPECT_EQ(zoneOf(&clay)->visible, 0);
    EXPECT_EQ(zoneOf(&sand)->visible, 1);
    // Its cells hidden, the material has no faces; its zone is kept hidden
    // so that the cells come back hidden.
    b.cell(2, 1, 1)->shown = 0;
    gd3DGridDisplayValid = 0;
    ASSERT_TRUE(gdDisplayGridBoundaryTrilists());
    ASSERT_NE(zoneOf(&clay), nullptr);
    // A zone may thus have no triangle list at all, and code that walks the zones has to test for
    // null, as triangleCount does.
    EXPECT_EQ(zoneOf(&clay)->triangles, nullptr);
    EXPECT_EQ(zoneOf(&clay)->visible, 0);
    // The count includes the zone kept without faces, so it is not the number of zones that can be
    // drawn.
    EXPECT_EQ(gd3DGrid.materialZoneCount, 2);
    b.cell(2, 1, 1)->shown = 1;
    gd3DGridDisplayValid = 0;
    ASSERT_TRUE(gdDisplayGridBoundaryTrilists());
    EXPECT_EQ(zoneOf(&clay)->visible, 0);
    EXPECT_EQ(zoneOf(&clay)->triangles->ntris, 12);
}

TEST_F(Drawn, InactiveCellsAreDrawnOnlyWhileTheirStyleIsShown) {
    Block b(2, 1, 1, &sand);
    sand.color = 4;
    b.cell(2, 1, 1)->active = 0;
    grid3DDisplay.displayCells = 1;
    // Sand uses colour 4, so a colour call with 9 can only come from the inactive cell's style.
    grid3DDisplay.inactiveCells.color = 9;
    for (const BYTE shown : {BYTE{0}, BYTE{1}}) {
        grid3DDisplay.inactiveCells.display = shown;
        gd3DGridDisplayValid = 0;
        view.recorder.clear();
        ASSERT_TRUE(gdDisplayGridBoundaryTrilists());
        int inactiveColour = 0;
        for (const DrawnCall& c : view.recorder.only("color"))
            if (c.n == 9) ++inactiveColour;
        EXPECT_EQ(inactiveColour > 0, shown == 1);
    }
    grid3DDisplay.displayCells = 0;
    view.recorder.clear();
    gd3DGridDisplayValid = 0;
    ASSERT_TRUE(gdDisplayGridBoundaryTrilists());
    // Turning cells off affects the drawing only: the call still succeeds and the zones exist for
    // other users of the lists.
    EXPECT_EQ(view.recorder.count("line"), 0) << "Cells off: built but not drawn";
    EXPECT_NE(gd3DGrid.materialZones, nullptr);
}

TEST_F(Drawn, TheShellIsTheTwelveEdgesOfTheRotatedBox) {
    Block b(2, 3, 1, &sand);
    gd3DGrid.angle = 30.0;
    gdDisplay3DGridShell();
    TriList* shell = gdGridShellTriList();
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shell->nverts, 8);
    ASSERT_EQ(shell->ntris, 12);
    EXPECT_EQ(shell->nnormals, 0);
    // The box is 20 x 30 x 10, so the far corner lands at about (2.32, 35.98, 10) after the turn
    // by 30 degrees; z is untouched.
    const double c = std::cos(30.0 * 3.141592654 / 180.0), s = std::sin(30.0 * 3.141592654 / 180.0);
    // c6: the far top corner (Lx, Ly, Lz) turned about the origin.
    EXPECT_NEAR(shell->verts[6].x, 20.0 * c - 30.0 * s, 1e-6);
    EXPECT_NEAR(shell->verts[6].y, 20.0 * s + 30.0 * c, 1e-6);
    EXPECT_NEAR(shell->verts[6].z, 10.0, 1e-9);
    // Corners 0 to 3 form one loop, 4 to 7 the opposite one, and the last four edges join corner k
    // to k + 4.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < 12; ++e) {
        EXPECT_EQ(shell->tris[e].kind, 4);
        EXPECT_EQ(shell->tris[e].vertex[0], edges[e][0]);
        EXPECT_EQ(shell->tris[e].vertex[1], edges[e][1]);
        // An edge is stored as a triangle whose third vertex repeats the first, so kind 4 entries
        // have no area and need no normal.
        EXPECT_EQ(shell->tris[e].vertex[2], edges[e][0]);
    }
    // A moved grid gets a new shell at the next drawing.
    gd3DGrid.originX = 100.0;
    grid3DDisplay.gridShell.display = 1;
    gdDraw3DGridShell();
    // The list is fetched again because the drawing may have replaced the earlier one. Corner 0 is
    // the point the grid turns about, so its x equals the origin in spite of the 30 degrees.
    EXPECT_NEAR(gdGridShellTriList()->verts[0].x, 100.0, 1e-9);
    gd3DGrid.originX = 0.0;
    gd3DGrid.angle = 0.0;
}

TEST_F(Drawn, TheRayTracersShellIsTwoTrianglesPerEdgeQuad) {
    Block b(2, 2, 2, &sand);
    view.set(30.0, 40.0, 1.0);
    TriList* list = soInitTriList();
    gdBuildShellTrilistForRaytracer(list);
    // Each of the 12 edges has a quad with four vertices of its own, 48 in all, and two triangles,
    // 24 in all. Nothing is shared between quads.
    ASSERT_EQ(list->nverts, 48);
    ASSERT_EQ(list->ntris, 24);
    EXPECT_EQ(list->nnormals, 24);
    for (int t = 0; t < 24; ++t) {
        EXPECT_EQ(list->tris[t].kind, 1);
        EXPECT_EQ(list->tris[t].fnormal, t);
        const Mpoint3& n = list->normals[t];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-6);
    }
    // Edge 0 of the bottom rectangle is c0-c1 and its triangles are 0 and 4.
    EXPECT_EQ(list->tris[0].vertex[0], 0);
    // Edge 0 uses vertices 0 to 3: its first triangle starts at 0 and its second, four places
    // later, reaches 3.
    EXPECT_EQ(list->tris[4].vertex[1], 3);
    EXPECT_DOUBLE_EQ(list->verts[1].x, 20.0);
    EXPECT_DOUBLE_EQ(list->verts[1].y, 0.0);
    // The verticals c_e - c_(e+4) fill triangles 16 to 23: c0 (0,0,0) to c4 (0, Ly, 0).
    const int n = list->tris[16].vertex[0];
    EXPECT_DOUBLE_EQ(list->verts[n + 1].y, 20.0);
    // This list was made by the test and does not belong to the grid, so the test must free it.
    soFreeTriList(&list);
}

}  // namespace

namespace {

TEST(FaceLists, ARotatedGridMergesNothingButItsOwnCorners) {
    Block b(3, 2, 2, &sand);
    gd3DGrid.angle = 37.0;
    gd3DGrid.originX = -500.0;
    ASSERT_TRUE(gdBuildAllGridBoundaryTrilists());
    // 36 nodes less the 2 inner ones gives 34. Rounding in the turned coordinates must neither
    // split a corner shared by several faces nor join two different ones.
    EXPECT_EQ(gd3DGrid.materialZones->triangles->nverts, 4 * 3 * 3 - 2 * 1 * 1);
    gd3DGrid.angle = 0.0;
    gd3DGrid.originX = 0.0;
}

// Flat grids (every layer of zero height) and grids whose cells are all
// inactive: built and drawn without a fault, nothing divided by zero.
TEST(FaceLists, FlatAndInactiveGridsAreDrawnWithoutFault) {
    RenderView view(30.0, 40.0, 1.0, ViewWindow{-10.0, 40.0, -10.0, 30.0});
    const Grid3DDisplayOptions saved = grid3DDisplay;
    grid3DDisplay.layerBoundary.display = 1;
    grid3DDisplay.inactiveCells.display = 1;
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat);
        // Two z lines at 0 give one layer without height, so both passes have 2 x 2 x 1 cells and
        // the loop over four cells fits either.
        BuiltGrid g(true, 1, 2, 3, griddisp::lines(2), griddisp::lines(2), flat ? std::vector<double>{0, 0} : griddisp::lines(1));
        for (int c = 0; c < 4; ++c) {
            gd3DGrid.cells[c]->material = &sand;
            // Each pass tests one difficulty: the flat grid is fully active, and the grid with
            // height has no active cell.
            gd3DGrid.cells[c]->active = flat ? 1 : 0;
        }
        gd3DGridDisplayValid = 0;
        EXPECT_TRUE(gdDisplayGridBoundaryTrilists());
        gdInvalidate3DGridLayerBoundaryList();
        gdDisplay3DGridLayerBoundary();
        gdDisplay3DGridShell();
        gdDraw3DGridShell();
        gdDisplay3DGridOrientation();
        gdDisplayAllMeshCentered3DCellNumbers();
        // BuiltGrid is used without Block here, so the lists, shell and layer boundary that
        // Block's destructor would release are released by hand before the next grid is built.
        gdFreeGridBoundaryTrilists(&gd3DGrid);
        gdFree3DGridShell();
        gdInvalidate3DGridLayerBoundaryList();
    }
    grid3DDisplay = saved;
}

}  // namespace

namespace {

// Deep copies of one build, needed because the next build replaces the grid's lists. There is one
// entry per zone with triangles, in zone order, and a single vertex array, since the zones share
// it.
struct BuiltFaces {
    std::vector<std::vector<TriListTriangle>> triangles;
    std::vector<std::vector<std::int32_t>> tags;
    std::vector<Mpoint3> vertices;
};

BuiltFaces buildFaces(int threads) {
    gnSetThreadCount(threads);
    const bool built = gdBuildAllGridBoundaryTrilists();
    gnSetThreadCount(0);
    // The thread count is put back before the result is checked. An ASSERT would not compile here,
    // because it returns without a value from a function that has to return one.
    EXPECT_TRUE(built);
    BuiltFaces out;
    for (const MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
        const TriList* l = z->triangles;
        if (!l) continue;
        out.triangles.emplace_back(l->tris, l->tris + l->ntris);
        out.tags.emplace_back(l->triTags, l->triTags + l->ntris);
        if (out.vertices.empty()) out.vertices.assign(l->verts, l->verts + l->nverts);
    }
    return out;
}

}  // namespace

// More cells than one slice of the counting walk, in several materials
// with holes: the lists are the same whatever the number of threads.
TEST(FaceLists, EveryThreadCountBuildsTheSameLists) {
    static Material kinds[4]{};
    Block b(50, 40, 40, &sand);
    for (int c = 0; c < 50 * 40 * 40; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        // The product wraps as a 32-bit unsigned number, and bits 7 and 8 choose the material:
        // cells 0, 1 and 2 get kinds 0, 3 and 2. The mix is scattered but the same on each run.
        cell->material = &kinds[(c * 2654435761u >> 7) % 4];
        if (c % 11 == 0) cell->shown = 0;
    }
    const BuiltFaces one = buildFaces(1);
    // Without this check, two empty builds would compare as equal and the test would pass without
    // testing anything.
    ASSERT_FALSE(one.triangles.empty());
    for (int threads : {2, 6}) {
        const BuiltFaces many = buildFaces(threads);
        // Differing sizes must end the test here and in the two similar checks below, since the
        // indexing and memcmp that follow would read past the end of the shorter vector.
        ASSERT_EQ(many.triangles.size(), one.triangles.size()) << threads;
        for (std::size_t z = 0; z < one.triangles.size(); ++z) {
            ASSERT_EQ(many.triangles[z].size(), one.triangles[z].size()) << threads << " threads, zone " << z;
            // A byte comparison also fixes the order of the triangles and their vertices, so
            // threads may not append faces in the order they happen to finish.
            EXPECT_EQ(std::memcmp(many.triangles[z].data(), one.triangles[z].data(),
                                  one.triangles[z].size() * sizeof(TriListTriangle)),
                      0)
                << threads << " threads, zone " << z;
            EXPECT_EQ(many.tags[z], one.tags[z]) << threads << " threads, zone " << z;
        }
        ASSERT_EQ(many.vertices.size(), one.vertices.size()) << threads;
        EXPECT_EQ(std::memcmp(many.vertices.data(), one.vertices.data(), one.vertices.size() * sizeof(Mpoint3)), 0)
            << threads;
    }
}
}  // namespace faces_test
