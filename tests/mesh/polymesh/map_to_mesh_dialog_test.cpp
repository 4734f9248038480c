// Feature Objects > Map -> 2D Mesh in the real program, headless: over an
// existing mesh the options dialog, then the inquiry, then the new mesh is
// drawn; and its picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/material.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "data/mesh/mesh.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "polymesh_fixture.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace map_to_mesh_dialog_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// Both tests address the dialog by this number. The item numbers passed with it (1, 6, 7, 9, 10)
// mean something only inside this dialog.
constexpr int kMapToMesh = 243;

// Adds a new point on each call, even where one already stands, so arcs that meet must be given
// the same pointer. A current coverage has to exist. The kinds used here are 'n' for arc ends, 'v'
// for vertices along an arc and 'p' for the refine point.
FeaturePoint* mapNode(double x, double y, char kind = 'n') {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(currentCoverage, &p, kind);
    p->x = x, p->y = y;
    return p;
}

// An arc from a to b with vertices every `step`, selected for the build.
void mapArc(FeaturePoint* a, FeaturePoint* b, double step) {
    FeatureArc* r = nullptr;
    feNewFeatureArc(currentCoverage, &r);
    r->beginNode = a, r->endNode = b;
    // The spacing is rounded to fit the arc: 100 long at step 8 is 12.5, which lround takes to 13
    // pieces, so 12 vertices lie between the nodes. A hole side, 30 long at step 5, gets 6 pieces
    // and 5 vertices.
    const int pieces = std::max(1, static_cast<int>(std::lround(std::hypot(b->x - a->x, b->y - a->y) / step)));
    ArcVertex* last = nullptr;
    // Runs from 1 to pieces - 1 because the two ends are the arc's nodes and don't belong in its
    // vertex list.
    for (int k = 1; k < pieces; ++k) {
        // The zeroed memory leaves next null, which ends the list at the last cell.
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        cell->vertex = mapNode(a->x + (b->x - a->x) * k / pieces, a->y + (b->y - a->y) * k / pieces, 'v');
        cell->prev = last;
        (last ? last->next : r->vertices) = cell;
        last = cell;
    }
    feLinkArcToNodes(r);
    r->selected = 1;
}

// Two polygons sharing an arc, an empty hole in the left one, a refine
// point in the right one; two materials.
void buildMap() {
    currentCoverage->type = ct2DMesh;
    // Counter-clockwise round a 200 x 100 rectangle. c[1] and c[4] are the middles of its long
    // sides, where the shared arc will end.
    FeaturePoint* c[6] = {mapNode(0, 0), mapNode(100, 0), mapNode(200, 0), mapNode(200, 100), mapNode(100, 100),
                          mapNode(0, 100)};
    // The remainder closes the ring: the last arc runs from c[5] back to c[0].
    for (int i = 0; i < 6; ++i) mapArc(c[i], c[(i + 1) % 6], 8);
    mapArc(c[1], c[4], 8);
    FeaturePoint* h[4] = {mapNode(35, 35), mapNode(65, 35), mapNode(65, 65), mapNode(35, 65)};
    for (int i = 0; i < 4; ++i) mapArc(h[i], h[(i + 1) % 4], 5);
    // Needs every arc in place and selected. The lookups by point below work on the polygons it
    // makes.
    feBuildPolygons();
    std::uint8_t created = 0;
    Material* sand = mlGetMaterialById(1, &created);
    Material* clay = mlGetMaterialById(2, &created);
    FeaturePoly* hole = feFindPolygonContainingPoint(50, 50);
    if (hole && hole->id) feDeleteFeaturePoly(currentCoverage, &hole);
    // (10, 10) lies in the left square but clear of the hole, which spans 35 to 65; (150, 10) lies
    // in the right square.
    if (FeaturePoly* left = feFindPolygonContainingPoint(10, 10)) left->atts.material = sand;
    if (FeaturePoly* right = feFindPolygonContainingPoint(150, 10)) right->atts.material = clay;
    FeaturePoint* refine = mapNode(150, 50, 'p');
    // The refine attributes are reached only once feCreateFpointAtts has succeeded, so the order
    // of the conditions matters.
    if (refine->nodeData && feCreateFpointAtts(&refine->nodeData->atts, apRefine)) refine->nodeData->atts.refine->xBaseSize = 3;
}

class MapToMeshCommand : public zuvtest::ProgramRunTest {
protected:
    // The dialog writes to the global settings, so they go back to their defaults before the next
    // test.
    void TearDown() override {
        myMeshingSettings = MeshingSettings{};
        zuvtest::ProgramRunTest::TearDown();
    }
};

TEST_F(MapToMeshCommand, OverAMeshTheDialogThenTheInquiryThenTheNewMesh) {
    // The steps fill these by reference and the checks come after the run, because the last step
    // clears the mesh.
    int before = 0, after = 0, quads = 0, rosetteFan = 0;
    double bias = 0;
    bool merge = false, display = false, asked = false;
    std::string path;
    const Steps steps =
        Steps{step([&] {
            polymeshtest::squareMesh(4, 100.0, 0.0, 1);
            // Counted before the conversion replaces this mesh: 32 elements, against more than 100
            // afterwards.
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) ++before;
            gsSwitchModule(MODULE_MAP);
            buildMap();
            vwView.planView = 1;
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
        }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Feature Objects", "Map -> 2D Mesh"}) +
        Steps{zuvtest::whenShown(kMapToMesh,
                                 [] {
                                     zuvtest::typeInto(kMapToMesh, 6, "0.3");
                                     // A toggle flips the box, so the true values expected for
                                     // merging and display depend on both boxes starting off.
                                     zuvtest::toggleCheck(kMapToMesh, 9);
                                     zuvtest::toggleCheck(kMapToMesh, 10);
                                     zuvtest::clickItem(kMapToMesh, 1);
                                 }),
              [&] {
                  // The box may carry either title. Until one is found the step returns false, and
                  // asked stays false, so a conversion that never asks fails the test.
                  for (const char* title : {"Warning", "Inquiry"})
                      if (zuvtest::findWindow(nullptr, title)) {
                          asked = true;
                          return zuvtest::answer(title)();
                      }
                  return false;
              },
              step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                  bias = myMeshingSettings.sizeBias;
                  merge = myMeshingSettings.mergeAfterMeshing;
                  display = myMeshingSettings.displayMeshingProcess;
                  for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
                      ++after;
                      if (e->nodeCount == 4) ++quads;
                  }
                  // The exact comparison works because the refine point's coordinates are kept
                  // unchanged as a node. Each link is one element at that node, and a rosette has
                  // six.
                  for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
                      if (n->x == 150 && n->y == 50)
                          for (const ElementLink* l = n->elementLinks; l; l = l->next) ++rosetteFan;
                  gsSwitchModule(MODULE_2DMESH);
                  gsRedrawGraphicsWindow(0);
                  zuvtest::pumpUntilIdle();
                  path = zuvtest::savePng(tkGetWindowHandle(0), "map-to-mesh");
                  // The picture is copied only when the variable is set; overwrite_existing lets a
                  // later run replace the earlier copy.
                  if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                      std::filesystem::copy_file(path, std::string(docs) + "/map-to-mesh.png",
                                                 std::filesystem::copy_options::overwrite_existing);
                  polymeshtest::clearMesh();
              })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(asked);
    EXPECT_EQ(before, 32);
    EXPECT_GT(after, 100);
    EXPECT_GT(quads, 0);
    EXPECT_EQ(rosetteFan, 6);
    EXPECT_DOUBLE_EQ(bias, 0.3);
    EXPECT_TRUE(merge);
    EXPECT_TRUE(display);
    EXPECT_NE(path, "");
}

// The merge's smallest interior angle is held to 1 to 89 degrees: 0, -40
// and 400 are refused, each with the field's range, and the angle stays;
// 45 is taken.
TEST(MapToMeshDialog, TheMergeAngleIsHeldToItsRange) {
    constexpr int kAngle = 7;
    // Static so that the message hook, a lambda without captures, can reach it; cleared because it
    // outlives a single run.
    static std::vector<std::string> told;
    told.clear();
    myMeshingSettings = MeshingSettings{};
    myMeshingSettings.mergeAfterMeshing = 1;
    double kept[3] = {0, 0, 0};
    std::vector<std::function<bool()>> steps;
    const char* typed[3] = {"0", "-40", "400"};
    // i is captured by value since the steps run after this loop has ended; kept and typed are
    // still alive then.
    for (int i = 0; i < 3; ++i)
        steps.push_back(zuvtest::whenShown(kMapToMesh, [&kept, &typed, i] {
            zuvtest::typeInto(kMapToMesh, kAngle, typed[i]);
            kept[i] = myMeshingSettings.minInteriorAngle;
        }));
    // The accepted value comes last, and item 1 closes the dialog with OK, which lets
    // myMapToMeshDialog return true.
    steps.push_back(zuvtest::whenShown(kMapToMesh, [] {
        zuvtest::typeInto(kMapToMesh, kAngle, "45");
        zuvtest::clickItem(kMapToMesh, 1);
    }));
    const GnMessageDialogs saved = gnMessageDialogs;
    bool ok = false;
    zuvtest::runInToolkit([&] {
        // The toolkit's boxes are in place now: the messages are kept instead.
        gnMessageDialogs.message = [](int, const char* text) { told.push_back(text); };
        // Must exist before the dialog opens, because the call below returns only when the
        // script's last step has closed it.
        zuvtest::IdleScript script(std::move(steps));
        ok = myMapToMeshDialog();
        EXPECT_TRUE(script.finished());
    });
    gnMessageDialogs = saved;
    EXPECT_TRUE(ok);
    // One message for each refused value and none for 45; the loop below indexes told, so a wrong
    // count ends the test here.
    ASSERT_EQ(told.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(told[static_cast<std::size_t>(i)],
                  "\"" + std::string(typed[i]) + "\" is outside the range 1 to 89. The previous value is kept.");
        // 65 is the default angle. kept starts at 0, so a step that never ran would fail here too.
        EXPECT_DOUBLE_EQ(kept[i], 65.0);
    }
    EXPECT_DOUBLE_EQ(myMeshingSettings.minInteriorAngle, 45.0);
    // This test has no fixture to reset the global settings, so it does so itself.
    myMeshingSettings = MeshingSettings{};
}

}  // namespace
}  // namespace map_to_mesh_dialog_test
