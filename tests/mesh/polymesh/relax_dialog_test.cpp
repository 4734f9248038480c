// Modify Mesh > Relax Opts... in the real program, headless: OK relaxes the
// mesh with the iteration count typed and redraws it, Cancel changes
// nothing; and the picture of a mesh beside its relaxed copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "data/mesh/mesh.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "polymesh_fixture.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/select/selection/element_selection.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "work/mesh/polymesh/relax.h"

namespace relax_dialog_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// Names the dialog to whenShown, typeInto and clickItem alike, so the wait and the input reach the
// same window.
constexpr int kRelaxDialog = 160;

// The helpers only build lists of steps, which a test joins with + and hands to run. The work sits
// in lambdas that run later, so locals a test captures by reference must outlive that call.
class RelaxCommand : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        // OK stores the typed count in this global, so it is put back before another test can read
        // it.
        mdRelaxSettings = RelaxSettings{};
        zuvtest::ProgramRunTest::TearDown();
    }
    // The 2D mesh module on, in plan view, framed on the mesh the body
    // builds, and drawn.
    static Steps start(std::function<void()> build, std::function<void()> select = [] {}) {
        // The step holds copies of build and select, because start has returned by the time it
        // runs. The mesh is built first, since select walks its elements and the framing needs its
        // extents.
        return {step([build, select] {
                    mdRelaxSettings = RelaxSettings{};
                    build();
                    gsSwitchModule(MODULE_2DMESH);
                    select();
                    vwView.planView = 1;
                    vwFrameImage();
                    gsRedrawGraphicsWindow(0);
                }),
                step([] { zuvtest::pumpUntilIdle(); })};
    }
    // The iteration text is kept as a bare pointer until the dialog shows, so it must still be
    // valid then; string literals are.
    static Steps relaxWith(const char* iterations, bool ok) {
        return menu({"Modify Mesh", "Relax Opts..."}) +
               Steps{zuvtest::whenShown(kRelaxDialog,
                                        [iterations, ok] {
                                            // The count is typed for Cancel as well, so that there
                                            // is an edit to discard. It must come before the
                                            // click, which ends the dialog.
                                            zuvtest::typeInto(kRelaxDialog, 3, iterations);
                                            zuvtest::clickItem(kRelaxDialog, ok ? 1 : 2);
                                        }),
                     step([] { zuvtest::pumpUntilIdle(); })};
    }
    static HWND graphics() { return tkGetWindowHandle(0); }
};

TEST_F(RelaxCommand, OkRelaxesAndRedrawsCancelChangesNothing) {
    // Both rounds build the mesh from the same arguments, so only the button differs.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        polymeshtest::Positions before;
        platform::Surface pictureBefore, pictureAfter;
        // No finished count can be -1, so an expected 0 cannot pass merely because the measuring
        // step never ran.
        int moved = -1, boundaryMoved = -1, iterations = -1;
        const Steps steps =
            start([] { polymeshtest::squareMesh(8, 100.0, 0.35, 21); }) + Steps{step([&] {
                // Places are looked up later by node address, so this works only while relaxing
                // moves the existing nodes and does not replace them.
                before = polymeshtest::positions();
                pictureBefore = zuvtest::image(graphics());
            })} +
            relaxWith("5", ok) + Steps{step([&] {
                pictureAfter = zuvtest::image(graphics());
                moved = boundaryMoved = 0;
                for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
                    if (polymeshtest::samePlace(before.at(n), n)) continue;
                    if (meIsBoundaryNode(n))
                        ++boundaryMoved;
                    else
                        ++moved;
                }
                iterations = mdRelaxSettings.iterations;
                polymeshtest::clearMesh();
            })};
        ASSERT_TRUE(run(steps));
        EXPECT_EQ(boundaryMoved, 0);
        // start put the defaults back, so 3 is the default count, which Cancel must keep although
        // 5 was typed.
        EXPECT_EQ(iterations, ok ? 5 : 3);
        if (ok) {
            // Eight cells a side give 9 x 9 nodes; without the outer ring 7 x 7 = 49 are left, and
            // each must move.
            EXPECT_EQ(moved, 7 * 7);
            EXPECT_FALSE(pictureAfter.pixels == pictureBefore.pixels) << "the relaxed mesh is drawn";
        } else {
            EXPECT_EQ(moved, 0);
        }
    }
}

// Two copies of a mesh, the right one's elements selected: only its nodes
// relax, and the picture shows both.
TEST_F(RelaxCommand, APictureOfAMeshBesideItsRelaxedCopy) {
    std::string path;
    int movedLeft = -1, movedRight = -1;
    polymeshtest::Positions before;
    const Steps steps =
        start([] {
            polymeshtest::squareMesh(10, 100.0, 0.35, 8);
            // The copy, 120 to the right.
            std::vector<MeshNode*> copies;
            std::map<const MeshNode*, MeshNode*> twin;
            std::vector<const Element*> originals;
            // Nodes and elements are gathered before any are added, because the loops below add to
            // the same lists and a direct walk could reach the copies too.
            for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) copies.push_back(const_cast<MeshNode*>(n));
            for (MeshNode* n : copies) twin[n] = polymeshtest::node(n->x + 120.0, n->y, n->z);
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) originals.push_back(e);
            // The corners keep their order, so each copied element winds the same way as its
            // original.
            for (const Element* e : originals)
                polymeshtest::element({twin[e->nodes[0]], twin[e->nodes[1]], twin[e->nodes[2]]});
        },
              [] {
                  // The left mesh ends at x = 100 and the right one starts at 120, so 110 parts
                  // them with no element astride.
                  for (Element* e = me2DMesh.elements.first; e; e = e->next)
                      if (e->centroidX > 110.0) seInsertElementIntoSelecteds(e, 0);
              }) +
        Steps{step([&] { before = polymeshtest::positions(); })} + relaxWith("3", true) + Steps{step([&] {
            movedLeft = movedRight = 0;
            // The selection has done its work by now, and dropping it before the redraw keeps it
            // out of the picture.
            seClearAllSelections(0);
            for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
                if (!polymeshtest::samePlace(before.at(n), n)) ++(n->x > 110.0 ? movedRight : movedLeft);
            gsRedrawGraphicsWindow(0);
            zuvtest::pumpUntilIdle();
            path = zuvtest::savePng(graphics(), "mesh-relax");
            // Copying happens only when the variable is set. Without overwrite_existing, copy_file
            // would fail on the picture of an earlier run.
            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                std::filesystem::copy_file(path, std::string(docs) + "/mesh-relax.png",
                                           std::filesystem::copy_options::overwrite_existing);
            polymeshtest::clearMesh();
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(movedLeft, 0);
    // Ten cells a side give 11 x 11 nodes, of which 9 x 9 = 81 lie off the boundary.
    EXPECT_EQ(movedRight, 9 * 9);
    EXPECT_NE(path, "");
}

}  // namespace
}  // namespace relax_dialog_test
