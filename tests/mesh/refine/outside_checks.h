// The checks of a refined 3D mesh by outside programs on its export: VTK's
// filters (tools/mesh-check) and Gmsh's Jacobians.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/mesh/mesh.h"
#include "support/mesh_export.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"

namespace refine3dtest {

// VTK: positive volumes adding up to within tolerance, surface faces on the
// surface, no open or non-manifold edge, between the two exports.
inline void expectVtkCheckPasses(const std::string& before, const std::string& after, const char* tolerance) {
    const std::string script = std::string(zuvTestSourceDir) + "/tools/mesh-check/check_mesh.py";
    const zuvtest::ToolRun vtk = zuvtest::runToolArgv({zuvtest::kPython, script, before, after, tolerance}, ".");
    EXPECT_EQ(vtk.status, 0) << vtk.output << vtk.errors;
    EXPECT_EQ(vtk.output.rfind("ok:", 0), 0u) << vtk.output;
}

// Gmsh: the smallest Jacobian determinant of every element of the 3D mesh
// positive (written to dir/after.msh).
inline void expectGmshJacobiansPositive(const std::filesystem::path& dir) {
    ASSERT_TRUE(zuvtest::writeMeshGmsh((dir / "after.msh").string(), me3DMesh.nodes, me3DMesh.elements, false));
    {
        std::ofstream geo(dir / "quality.geo");
        geo << "Merge \"after.msh\";\nPlugin(AnalyseMeshQuality).JacobianDeterminant = 1;\n"
               "Plugin(AnalyseMeshQuality).CreateView = 0;\nPlugin(AnalyseMeshQuality).Run;\n";
    }
    const zuvtest::ToolRun gmsh = zuvtest::runToolArgv({"/usr/bin/gmsh", "quality.geo", "-0", "-nopopup"}, dir.string());
    ASSERT_EQ(gmsh.status, 0) << gmsh.output << gmsh.errors;
    const std::string text = gmsh.output + gmsh.errors;
    EXPECT_EQ(text.find("nverted"), std::string::npos) << text;
    const std::size_t at = text.find("minJ      =");
    ASSERT_NE(at, std::string::npos) << text;
    double minJ = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "minJ      = %lf", &minJ), 1) << text.substr(at, 80);
    EXPECT_GT(minJ, 0) << text.substr(at, 80);
}

using Triple = std::array<int, 3>;

// The faces used by one tetrahedron only, as sorted node ids.
inline std::set<Triple> onceUsedFaces() {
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

inline bool writeTetgen(const std::string& stem) {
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

// TetGen rebuilds the mesh (of tetrahedra only) from its tetrahedra; it
// keeps faces that do not match as facets and turns inverted tetrahedra
// round, so its own verdict proves nothing: every face it lists as boundary
// must be one of ours, and all of ours are on the surface (the checker).
inline void expectTetgenFindsOurBoundary(const std::filesystem::path& dir) {
    const std::string stem = (dir / "after").string();
    ASSERT_TRUE(writeTetgen(stem));
    const zuvtest::ToolRun tetgen = zuvtest::runToolArgv({"/usr/bin/tetgen", "-rCQ", stem}, dir.string());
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

}  // namespace refine3dtest
