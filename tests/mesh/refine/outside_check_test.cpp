// Refined meshes checked by an outside program (tools/mesh-check, VTK's
// filters and numpy) on their legacy VTK export; skipped where Python lacks
// those modules (tools/install-deps brings them).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "render/view/view.h"
#include "support/mesh_export.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "ui/common/module_state.h"
#include "ui/mesh/refine/mesh_refine_command.h"
#include "work/mesh/refine/mesh_refine.h"
#include "mesh_2d.h"

namespace {

// One import statement covers the whole comma-separated list, so a single module that fails to
// load makes the answer false, as does an interpreter that cannot be started.
bool pythonHas(const char* modules) {
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", std::string("import ") + modules}, ".");
    return run.started && run.status == 0;
}

TEST(RefineOutsideCheck, RefinedMeshesPassVtksChecks) {
    // Skipping comes before the view matrices are allocated, so there is nothing to release on
    // this path.
    if (!pythonHas("numpy, vtk")) GTEST_SKIP() << "python3-numpy and python3-vtk9 are not installed";
    currentModule = MODULE_2DMESH;
    refineScope = 0;
    // mrRefine2DM brings cached screen positions up to date and needs these matrices.
    ASSERT_TRUE(vwAllocViewMatrices());
    zuvtest::ScratchDir dir;
    const std::string script = std::string(zuvTestSourceDir) + "/tools/mesh-check/check_mesh.py";
    for (bool quadratic : {false, true})
        for (unsigned seed : {5u, 6u}) {
            SCOPED_TRACE(std::string(quadratic ? "quadratic" : "linear") + ", seed " + std::to_string(seed));
            refinetest::clear2DMesh();
            refinetest::buildMixedGrid(7, 6, quadratic, seed);
            std::mt19937 rng(seed);
            // Picks about one element in three, so refined elements border unrefined ones and the
            // transition templates run too. The generator restarts from the seed each round, which
            // keeps a failing selection repeatable.
            for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = rng() % 3 == 0;
            const std::string before = (dir.path() / "before.vtk").string();
            const std::string after = (dir.path() / "after.vtk").string();
            // Has to be written first: the refinement changes me2DMesh in place.
            ASSERT_TRUE(zuvtest::writeMeshVtk(before, me2DMesh.nodes, me2DMesh.elements, true));
            ASSERT_EQ(mrRefine2DM(), 0);
            ASSERT_TRUE(zuvtest::writeMeshVtk(after, me2DMesh.nodes, me2DMesh.elements, true));
            const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, script, before, after}, ".");
            EXPECT_EQ(run.status, 0) << run.output << run.errors;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(run.output.rfind("ok:", 0), 0u) << run.output;
            // The Gmsh file names every element with its kind.
            const std::string msh = (dir.path() / "after.msh").string();
            ASSERT_TRUE(zuvtest::writeMeshGmsh(msh, me2DMesh.nodes, me2DMesh.elements, true));
            std::ifstream in(msh);
            std::stringstream text;
            text << in.rdbuf();
            // The newline after the count makes the match exact: with 57 elements, a header saying
            // 570 fails.
            EXPECT_NE(text.str().find("$Elements\n" + std::to_string(me2DMesh.elements.count) + "\n"), std::string::npos);
        }
    refinetest::clear2DMesh();
    vwFreeViewMatrices();
}

}  // namespace
