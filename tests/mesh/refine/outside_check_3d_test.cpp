// The results of the all-elements modes checked by outside programs on
// their exports: VTK's filters (tools/mesh-check), Gmsh's Jacobians, and
// for meshes of tetrahedra TetGen's reconstruction of the boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/refine/outside_checks.h"
#include "mesh/refine/refine_3d_fixture.h"
#include "support/mesh_export.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"

namespace outside_check_3d_test {
namespace {

class OutsideCheck3D : public refine3dtest::Refine3DFixture {};

TEST_F(OutsideCheck3D, TheModesResultsPassVtkGmshAndTetgen) {
    if (!zuvtest::requirePythonModule("vtk", "python3-vtk9") || !zuvtest::requireTool("/usr/bin/gmsh", "gmsh") ||
        !zuvtest::requireTool("/usr/bin/tetgen", "tetgen"))
        return;
    struct Mode {
        const char* name;
        int (*run)();
        bool tetrahedraOnly;
    };
    for (const Mode& mode : {Mode{"fine", mriRefineAll3DElementsFine, true},
                             Mode{"retain", mriRefineAll3DElementsFineAndRetainTypes, false},
                             Mode{"coarse", mriRefineAll3DElementsCoarse, true}}) {
        SCOPED_TRACE(mode.name);
        clear();
        buildMixedMesh(4);
        zuvtest::ScratchDir dir;
        const std::string before = (dir.path() / "before.vtk").string();
        const std::string after = (dir.path() / "after.vtk").string();
        ASSERT_TRUE(zuvtest::writeMeshVtk(before, me3DMesh.nodes, me3DMesh.elements, false));
        ASSERT_EQ(mode.run(), 0);
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        ASSERT_TRUE(zuvtest::writeMeshVtk(after, me3DMesh.nodes, me3DMesh.elements, false));

        // VTK (the sub-hexahedra's warped faces give their volumes only to
        // within their warp) and Gmsh.
        refine3dtest::expectVtkCheckPasses(before, after, mode.tetrahedraOnly ? "1e-9" : "1e-3");
        refine3dtest::expectGmshJacobiansPositive(dir.path());

        if (mode.tetrahedraOnly) refine3dtest::expectTetgenFindsOurBoundary(dir.path());
    }
}

}  // namespace
}  // namespace outside_check_3d_test
