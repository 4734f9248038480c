// The mesh-building commands in the real program, headless: their menu
// rows, the questions they ask and what they leave; and the picture of a
// layered mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "ui/mesh/edit/mesh_menus.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "ui/tin/tin_menus.h"
#include "build_fixture.h"
#include "data/common/module_codes.h"
#include "data/geology/boreholes/borehole.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/tin/tin.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/select/selection/selection_lists.h"

namespace build_commands_test {
namespace {

using zuvtest::answer;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// The same dialog number serves both "Fill Between TINs -> 3D Mesh" and "Regions -> 3D Mesh...".
// In it item 6 takes the number of layers and item 1 accepts.
constexpr int kLayerDialog = 52;

// Each test builds its objects in a first step inside the running program, then drives a menu row
// and the windows it raises. The last step copies results into locals, which are checked once the
// run is over.
class BuildCommands : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        // The layer count is a global that the dialog writes, so the 3 typed by one test would
        // otherwise carry over. The borehole test accepts the dialog without typing and relies on
        // finding 2 here.
        mesh3DOptions.numberOf3DMeshLayers = 2;
        zuvtest::ProgramRunTest::TearDown();
    }
};

// True once a message box or dialog of that title is up, answered with
// Return.
std::function<bool()> whenTitled(const char* title, bool* seen) {
    // The lambda is a condition to be tried repeatedly: false means the window is not up yet. It
    // keeps both pointers, so the title should be a literal and the flag must outlive the run.
    return [title, seen] {
        if (!zuvtest::findWindow(nullptr, title)) return false;
        *seen = true;
        // The flag is set before answering, so it records that the window appeared; the step
        // itself is done only when the answer reports success.
        return answer(title)();
    };
}

// The old mesh has 2 x 2 = 4 quadrilaterals and the TIN 3 x 3 cells of two triangles, 18 in all.
// Equal counts at the end therefore show that the old elements went: kept beside the new ones they
// would make 22.
TEST_F(BuildCommands, TinToMeshOverAnExistingMeshAsksThenTakesTheTin) {
    int triangles = 0, elements = 0;
    bool asked = false, tinGone = false;
    const Steps steps =
        Steps{step([&] {
            buildtest::squareMesh(2, 0.0, 10.0, true);
            Tin* tin = buildtest::latticeTin(3, 0.0, 30.0, [](double x, double y) { return x - y; });
            // Counted now, because the command is expected to remove the TIN and nothing would be
            // left to count afterwards.
            triangles = tin->triangles.count;
            gsSwitchModule(MODULE_TIN);
            // The TIN was put straight into the program's lists, not made through a command, so
            // the menu is brought up to date by hand before its row is chosen.
            tnUpdateBuildTinMenu();
        }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Build TIN", "TIN -> 2D Mesh"}) +
        Steps{whenTitled("Inquiry", &asked), answer("Inquiry"), step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                  elements = me2DMesh.elements.count;
                  tinGone = tnFirstTin == nullptr && tnActiveTin == nullptr;
              })};
    // If a step never completes, the locals still hold their starting values, so the test stops
    // here instead of comparing them.
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(asked);
    EXPECT_EQ(elements, triangles);
    EXPECT_TRUE(tinGone);
}

TEST_F(BuildCommands, GridToMeshOverNodesAloneAsksThenOffersTheTwoWays) {
    bool askedMesh = false, offered = false;
    int quads = 0, nodes = 0;
    const Steps steps = Steps{step([] {
                                  // A 2D mesh of nodes alone, whose ids the grid's
                                  // would repeat.
                                  for (int k = 0; k < 2; ++k) {
                                      MeshNode* n = nullptr;
                                      noNewNode(&me2DMesh.nodes, &n);
                                      // At x = 50 and 51 these nodes lie far outside the grid,
                                      // which spans 0 to 3, so neither can coincide with a cell
                                      // centre.
                                      n->x = 50 + k;
                                  }
                                  // Three by three cells have nine centres, and joining
                                  // neighbouring centres gives 2 x 2 quadrilaterals.
                                  buildtest::grid2D(3, 3, 1);
                                  gsSwitchModule(MODULE_2DGRID);
                              }),
                              step([] { zuvtest::pumpUntilIdle(); })} +
                        menu({"Grids", "Grid -> 2D Mesh"}) +
                        Steps{whenTitled("Inquiry", &askedMesh), whenTitled("Mesh Creation", &offered),
                              answer("Inquiry"), step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                                  for (const Element* e = me2DMesh.elements.first; e; e = e->next)
                                      if (e->nodeCount == 4) ++quads;
                                  nodes = me2DMesh.nodes.count;
                              })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(askedMesh);
    EXPECT_TRUE(offered);
    EXPECT_EQ(quads, 4);  // between the nine cell centres
    // The two old nodes are gone as well; had they stayed, the count would be 11.
    EXPECT_EQ(nodes, 9);
}

// The mesh has 2 x 2 cells of two triangles, 8 in plan, so two accepted layers make 16 elements.
// The refused 0 must add none to that.
TEST_F(BuildCommands, TheLayerDialogRefusesNoLayersAndStaysOpen) {
    bool warned = false;
    int elements = 0;
    const Steps steps =
        Steps{step([] {
            buildtest::squareMesh(2, 0.0, 10.0, false);
            // The last argument keeps these TINs from becoming the active one; they reach the
            // command through the selection instead.
            Tin* top = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 10.0; }, false);
            Tin* bottom = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 0.0; }, false);
            gsSwitchModule(MODULE_TIN);
            seInsertTinIntoSelectedTins(top, 0);
            seInsertTinIntoSelectedTins(bottom, 0);
            tnUpdateBuildTinMenu();
        }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Build TIN", "Fill Between TINs -> 3D Mesh"}) +
        Steps{zuvtest::whenShown(kLayerDialog,
                                 [] {
                                     zuvtest::typeInto(kLayerDialog, 6, "0");
                                     zuvtest::clickItem(kLayerDialog, 1);
                                 }),
              whenTitled("Warning", &warned), zuvtest::whenShown(kLayerDialog,
                                                                 [] {
                                                                     // The menu row is not chosen again, so this step can
                                                                     // complete only if the dialog is still up after the
                                                                     // warning.
                                                                     zuvtest::typeInto(kLayerDialog, 6, "2");
                                                                     zuvtest::clickItem(kLayerDialog, 1);
                                                                 }),
              step([] { zuvtest::pumpUntilIdle(); }), step([&] { elements = me3DMesh.elements.count; })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(warned);
    EXPECT_EQ(elements, 8 * 2);
}

TEST_F(BuildCommands, FillBetweenTinsAsksForTheLayersAndFramesTheMesh) {
    int layers = 0, elements = 0, outside = 0;
    std::string path;
    const Steps steps =
        Steps{step([] {
            buildtest::squareMesh(4, 0.0, 400.0, false);
            // Both TINs run from -5 to 405 and so reach 5 beyond the mesh on each side, giving
            // every mesh node a height on each. The gap between them is 100 + 0.08x - 0.08y, at
            // least 67.2 over that square, so the surfaces do not cross.
            Tin* top = buildtest::latticeTin(4, -5.0, 410.0,
                                             [](double x, double y) { return 120.0 + 0.05 * x + 0.02 * y; }, false);
            Tin* bottom = buildtest::latticeTin(4, -5.0, 410.0,
                                                [](double x, double y) { return 20.0 + 0.1 * y - 0.03 * x; }, false);
            gsSwitchModule(MODULE_TIN);
            // The bottom goes in first here and the top first in the refusal test, so both orders
            // of selection are run.
            seInsertTinIntoSelectedTins(bottom, 0);
            seInsertTinIntoSelectedTins(top, 0);
            tnUpdateBuildTinMenu();
        }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Build TIN", "Fill Between TINs -> 3D Mesh"}) +
        Steps{zuvtest::whenShown(kLayerDialog,
                                 [] {
                                     zuvtest::typeInto(kLayerDialog, 6, "3");
                                     zuvtest::clickItem(kLayerDialog, 1);
                                 }),
              step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                  layers = mesh3DOptions.numberOf3DMeshLayers;
                  elements = me3DMesh.elements.count;
                  RECT r{};
                  GetClientRect(tkGetWindowHandle(0), &r);
                  // Measured before the view is altered below, so it tests the framing left by the
                  // command itself. After the later call to vwFrameImage it would prove nothing
                  // about the command.
                  for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
                      double sx = 0, sy = 0;
                      vwWorldToScreen(n->x, n->y, n->z, &sx, &sy);
                      if (sx < r.left || sx > r.right || sy < r.top || sy > r.bottom) ++outside;
                  }
                  gsSwitchModule(MODULE_3DMESH);
                  vwView.planView = 0;
                  vwView.theta = 30.0;
                  vwView.alpha = 25.0;
                  vwView.zMagnification = 2.0;
                  // The angles and magnification above are plain fields; the matrix has to be
                  // rebuilt from them before the image is framed and drawn.
                  vwBuildViewMatrix();
                  vwFrameImage();
                  gsRedrawGraphicsWindow(0);
                  // Lets pending painting finish, so that the saved picture shows the new view.
                  zuvtest::pumpUntilIdle();
                  path = zuvtest::savePng(tkGetWindowHandle(0), "layered-mesh");
                  // Without this variable a run leaves the documentation pictures alone. With it,
                  // overwriting must be asked for, since copy_file otherwise fails on a file that
                  // exists.
                  if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                      std::filesystem::copy_file(path, std::string(docs) + "/layered-mesh.png",
                                                 std::filesystem::copy_options::overwrite_existing);
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(layers, 3);
    // 4 x 4 cells of two triangles are 32 in plan, each becoming one element per layer: 96.
    EXPECT_EQ(elements, 32 * 3);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(path, "");
}

// Four boreholes at the corners of the 2D mesh, contacts at 30, 20 and 5:
// the top region, selected on one hole, is meshed between 30 and 20 on all.
TEST_F(BuildCommands, RegionsToMeshLayersTheSelectedRegionOfEveryBorehole) {
    int elements = 0, columnsRight = 0, columns = 0;
    const Steps steps =
        Steps{step([] {
            // Nine nodes on 0 to 100, inside the square of boreholes from -10 to 110, so no node
            // needs a value from beyond the holes.
            buildtest::squareMesh(2, 0.0, 100.0, true);
            Borehole* last = nullptr;
            BoreholeContact* picked = nullptr;
            for (const auto& xy : {std::array<double, 2>{-10, -10}, {110, -10}, {110, 110}, {-10, 110}}) {
                Borehole* b = nullptr;
                bhNewBorehole(&boreholeList, &b);
                BoreholeContact* above = nullptr;
                int id = 0;
                for (const double z : {30.0, 20.0, 5.0}) {
                    BoreholeContact* c = nullptr;
                    bhNewInterface(&c, b);
                    c->x = xy[0], c->y = xy[1], c->z = z;
                    std::uint8_t created = 0;
                    // The numbering restarts at each hole, so materials 1, 2 and 3 come in the
                    // same order from the top down in all four.
                    c->material = mlGetMaterialById(++id, &created);
                    // The contacts are linked by hand in both directions. The topmost has none
                    // above it and becomes the head of the hole's list, so they must be made from
                    // the top down.
                    c->prev = above;
                    (above ? above->next : b->contacts) = c;
                    above = c;
                }
                b->topPoint = {xy[0], xy[1], 30.0};
                b->bottomPoint = {xy[0], xy[1], 5.0};
                // Only the first hole's top contact is kept, the one at 30; the other three holes
                // are never selected.
                if (!picked) picked = b->contacts;
                last = b;
            }
            (void)last;
            gsSwitchModule(MODULE_BOREHOLE);
            seInsertBhRegionIntoSelectedBhRegions(picked, 0);
            bhUpdateBoreholeMenu();
        }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Boreholes", "Regions -> 3D Mesh..."}) +
        Steps{zuvtest::whenShown(kLayerDialog, [] { zuvtest::clickItem(kLayerDialog, 1); }),
              step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                  elements = me3DMesh.elements.count;
                  // Nodes are grouped by exact x and y. A node even slightly off its column would
                  // open a column of its own and push the count past 9.
                  std::map<std::pair<double, double>, std::vector<double>> at;
                  for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) at[{n->x, n->y}].push_back(n->z);
                  for (auto& [xy, zs] : at) {
                      ++columns;
                      std::sort(zs.begin(), zs.end());
                      // Two layers between 20 and 30 are 5 thick each, which puts a column's nodes
                      // at 20, 25 and 30. The sort is needed because nodes may be listed in any
                      // order of height.
                      if (zs.size() == 3 && std::fabs(zs[0] - 20) < 1e-6 && std::fabs(zs[1] - 25) < 1e-6 &&
                          std::fabs(zs[2] - 30) < 1e-6)
                          ++columnsRight;
                  }
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(elements, 4 * 2);
    EXPECT_EQ(columns, 9);
    EXPECT_EQ(columnsRight, 9);
}

TEST_F(BuildCommands, TesselateReplacesTheElementsAfterTheQuestion) {
    bool asked = false;
    int elements = 0, oldIds = 0;
    const Steps steps =
        Steps{step([] {
            // One element standing in for the old mesh.
            Element* e = buildtest::cubeCornersAndATetrahedron();
            // A mark to recognise the old element by: nine nodes make at most 27 tetrahedra, so
            // new ones numbered from 1 would not reach 77.
            e->id = 77;
            MeshNode* c = nullptr;
            noNewNode(&me3DMesh.nodes, &c);
            c->x = 4, c->y = 5, c->z = 6;
            gsSwitchModule(MODULE_3DMESH);
            meUpdate3DMeshMenu();
        }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Meshes", "Tesselate"}) +
        Steps{whenTitled("Inquiry", &asked), step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                  elements = me3DMesh.elements.count;
                  for (const Element* e = me3DMesh.elements.first; e; e = e->next)
                      if (e->id == 77) ++oldIds;
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(asked);
    // Six faces of two triangles each, all joined to the inner point, give 12 tetrahedra.
    EXPECT_GE(elements, 12);  // the cube's corners and one point inside
    EXPECT_EQ(oldIds, 0);
}

}  // namespace
}  // namespace build_commands_test
