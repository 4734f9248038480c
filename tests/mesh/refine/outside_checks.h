// The checks of a refined 3D mesh by outside programs on its export: VTK's
// filters (tools/mesh-check) and Gmsh's Jacobians.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace refine3dtest
