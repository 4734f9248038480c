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

using Triple = std::array<int, 3>;

// The faces used by one tetrahedron only, as sorted node ids.
std::set<Triple> onceUsedFaces() {
    std::map<Triple, int> uses;
    static constexpr int kFaces[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        for (const auto& f : kFaces) {
            Triple t{e->nodes[f[0]]->id, e->nodes[f[1]]->id, e->nodes[f[2]]->id};
            std::sort(t.begin(), t.end());
            ++uses[t];
        }
    std::set<Triple> out;
    for (const auto& [t, n] : uses)
        if (n == 1) out.insert(t);
    return out;
}

bool writeTetgen(const std::string& stem) {
    std::ofstream node(stem + ".node"), ele(stem + ".ele");
    node.precision(17);
    // TetGen wants the points in index order and the tetrahedra numbered
    // from 1 without gaps.
    std::vector<const MeshNode*> byId;
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) byId.push_back(n);
    std::sort(byId.begin(), byId.end(), [](const MeshNode* a, const MeshNode* b) { return a->id < b->id; });
    node << byId.size() << " 3 0 0\n";
    for (const MeshNode* n : byId) node << n->id << ' ' << n->x << ' ' << n->y << ' ' << n->z << '\n';
    ele << me3DMesh.elements.count << " 4 0\n";
    int index = 0;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        ele << ++index << ' ' << e->nodes[0]->id << ' ' << e->nodes[1]->id << ' ' << e->nodes[2]->id << ' ' << e->nodes[3]->id
            << '\n';
    return static_cast<bool>(node) && static_cast<bool>(ele);
}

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

        // TetGen rebuilds the mesh from its tetrahedra; it keeps faces that
        // do not match as facets and turns inverted tetrahedra round, so its
        // own verdict proves nothing: every face it lists as boundary must
        // be one of ours, and all of ours are on the surface (the checker).
        if (!mode.tetrahedraOnly) continue;
        const std::string stem = (dir.path() / "after").string();
        ASSERT_TRUE(writeTetgen(stem));
        const zuvtest::ToolRun tetgen = zuvtest::runToolArgv({"/usr/bin/tetgen", "-rCQ", stem}, dir.path().string());
        ASSERT_EQ(tetgen.status, 0) << tetgen.output << tetgen.errors;
        std::ifstream faces(stem + ".1.face");
        ASSERT_TRUE(faces) << "no .1.face";
        int count = 0, marker = 0;
        faces >> count >> marker;
        const std::set<Triple> ours = onceUsedFaces();
        EXPECT_EQ(static_cast<std::size_t>(count), ours.size());
        for (int i = 0; i < count; ++i) {
            int index = 0;
            Triple t{};
            faces >> index >> t[0] >> t[1] >> t[2];
            if (marker) faces >> index;
            std::sort(t.begin(), t.end());
            EXPECT_TRUE(ours.count(t)) << "face " << t[0] << ' ' << t[1] << ' ' << t[2];
        }
    }
}

}  // namespace
}  // namespace outside_check_3d_test
