// Modify Mesh > Refine Elements picked in the real program, headless: a
// quadratic mesh whose selected middle elements are refined, with the
// transition elements around them, drawn (docs/mesh-2d-refined.png with
// ZUV_DOCS_PICTURES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/mesh/mesh.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/mesh_conformity.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/select/selection/element_selection.h"
#include "mesh_2d.h"

namespace {

using zuvtest::menu;
using zuvtest::operator+;
using zuvtest::step;
using zuvtest::Steps;

// Runs the whole scene as a list of program steps that hand their results out through captured
// locals. The first step builds, selects and measures the mesh, the menu step refines it, and the
// last step checks and draws the result and then empties the mesh. The expectations are read only
// after the run has ended.
class RefinePicture : public zuvtest::ProgramRunTest {};

TEST_F(RefinePicture, TheMenuRefinesTheSelectionOfAQuadraticMeshWithTransitions) {
    std::string path;
    int before = 0, after = 0;
    zuvtest::MeshBefore shape;
    zuvtest::ConformityReport report;
    // The steps hold references to the locals above, so those must stay alive until run() returns.
    const Steps steps =
        Steps{step([&] {
                  refinetest::buildMixedGrid(8, 6, true, 11, 0.6);
                  gsSwitchModule(MODULE_2DMESH);
                  // The window is open on all sides: a centroid exactly at 2.5 or 5.5 leaves its
                  // element unselected.
                  for (Element* e = me2DMesh.elements.first; e; e = e->next)
                      if (e->centroidX > 2.5 && e->centroidX < 5.5 && e->centroidY > 1.5 && e->centroidY < 4.5)
                          seInsertElementIntoSelecteds(e, 0);
                  before = me2DMesh.elements.count;
                  // Taken before the menu step, because the refinement changes this same global
                  // mesh.
                  shape = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
                  vwView.planView = 1;
                  vwFrameImage();
                  gsRedrawGraphicsWindow(0);
              }),
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Modify Mesh", "Refine Elements"}) + Steps{step([&] {
            zuvtest::pumpUntilIdle();
            after = me2DMesh.elements.count;
            report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, shape);
            gsRedrawGraphicsWindow(0);
            zuvtest::pumpUntilIdle();
            path = zuvtest::savePng(tkGetWindowHandle(0), "mesh-2d-refined");
            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                std::filesystem::copy_file(path, std::string(docs) + "/mesh-2d-refined.png",
                                           std::filesystem::copy_options::overwrite_existing);
            // Emptied last, since the count, the report and the picture all read the mesh.
            refinetest::clear2DMesh();
        })};
    ASSERT_TRUE(run(steps));
    // A menu pick that refined nothing would leave both counts equal and fail here.
    EXPECT_GT(after, before + 20);
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_NE(path, "");
}

}  // namespace
