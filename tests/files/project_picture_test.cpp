// A project written from the file formats (a TIN, a 2D mesh, a 2D grid and
// a scatter set) opened as the command line's -f opens it, and the graphics
// window drawn with everything it holds and kept as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../render/scene_window.h"
#include "app/shell.h"
#include "app/settings/settings.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "render/style/display_style.h"
#include "render/scene/scene.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"

namespace project_picture_test {
namespace {

std::vector<std::pair<int, std::string>> told;

struct ScatterDisplayOptionsSnapshot {
    BYTE symbols, ids;
};

// A TIN of a low hill beside a 2D mesh of eight triangles, a 2D grid of
// four by two cells below both, and four scatter points over the TIN.
const char* const kTin =
    "TIN\nBEGT\nTNAM hill\nVERT 5\n0 0 0\n10 0 1\n10 10 2\n0 10 1\n5 5 6\nTRI 4\n1 2 5\n2 3 5\n3 4 5\n4 1 5\nENDT\n";
const char* const kMesh =
    "MESH2D\n"
    "ND 1 12 0 0\nND 2 17 0 0\nND 3 22 0 0\nND 4 12 5 0\nND 5 17 5 0\nND 6 22 5 0\nND 7 12 10 0\nND 8 17 10 0\n"
    "ND 9 22 10 0\n"
    "E3T 1 1 2 5 1\nE3T 2 1 5 4 1\nE3T 3 2 3 6 1\nE3T 4 2 6 5 1\nE3T 5 4 5 8 1\nE3T 6 4 8 7 1\nE3T 7 5 6 9 1\n"
    "E3T 8 5 9 8 1\n";
const char* const kGrid = "GRID2D\nTYPE 0\nIJ +x +y\nORIGIN 0 -12 0\nDIM 5 3\n0\n5.5\n11\n16.5\n22\n0\n5\n10\n";
const char* const kScatter = "SCAT2D\nBEGSET\nNAME \"wells\"\nIXY 4\n1 2 2\n2 8 2\n3 8 8\n4 2 8\nENDSET\n";

TEST(ProjectPicture, AProjectOpenedFromTheCommandLineIsDrawn) {
    zuvtest::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    const std::pair<const char*, const char*> files[] = {
        {"hill.tin", kTin},
        {"cells.2dm", kMesh},
        {"head.2dg", kGrid},
        {"wells.xy", kScatter},
        {"site.sup", "SUPER\nTIN \"hill.tin\"\nMESH2D \"cells.2dm\"\nGRID2D \"head.2dg\"\nSCAT2D \"wells.xy\"\n"},
    };
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;

    runSceneWindow([&](int width, int height) {
        told.clear();
        gnSetMessagePresenter([](int kind, const char* text) { told.emplace_back(kind, text ? text : ""); });
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        startupFiles = {(dir / "site.sup").string()};
        gsOpenStartupFiles();
        EXPECT_TRUE(told.empty()) << told.front().second;
        ASSERT_NE(tnFirstTin, nullptr);
        EXPECT_EQ(tnFirstTin->triangles.count, 4);
        EXPECT_EQ(me2DMesh.elements.count, 8);
        EXPECT_EQ(gd2DGrid.countX, 4);
        EXPECT_EQ(gd2DGrid.countY, 2);
        ASSERT_NE(sc2DScatterSets.active, nullptr);
        EXPECT_EQ(sc2DScatterSets.active->vertices.count, 4);

        // The display options a user turns on to see each object's lines.
        tinDisplay.triangles.display = 1;
        dpSetDisplayStyle(&tinDisplay.triangles, dsLine, 5, 0, 1, 0);
        tinDisplay.boundary.display = 1;
        dpSetDisplayStyle(&tinDisplay.boundary, dsLine, 1, 0, 2, 0);
        mesh2DDisplay.elements.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.elements, dsLine, 11, 0, 1, 0);
        mesh2DDisplay.meshBoundary.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.meshBoundary, dsLine, 1, 0, 2, 0);
        grid2DDisplay.cells.display = 1;
        dpSetDisplayStyle(&grid2DDisplay.cells, dsLine, 12, 0, 1, 0);
        grid2DDisplay.gridBoundary.display = 1;
        dpSetDisplayStyle(&grid2DDisplay.gridBoundary, dsLine, 1, 0, 2, 0);
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The TIN and the mesh side by side in the upper half, the grid in
        // the lower: each draws its lines where it lies, more ink than the
        // scatter points' marks alone would leave.
        EXPECT_GT(sceneInkIn(0, 0, width / 2, height / 2), width / 4) << "the TIN";
        EXPECT_GT(sceneInkIn(width / 2, 0, width, height / 2), width / 4) << "the mesh";
        EXPECT_GT(sceneInkIn(width / 8, height / 2, width, height), width / 4) << "the grid";
        EXPECT_TRUE(keepScenePicture("project-open"));
        daNewProject();
        gnSetMessagePresenter([](int, const char*) {});
    });
}

// `zuv -f` with the settings of a fresh installation: opening the project
// leaves every display option at its default, and those defaults show each
// object.
TEST(ProjectPicture, DefaultDisplayOptionsShowAProjectOpenedFromTheCommandLine) {
    zuvtest::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    const std::pair<const char*, const char*> files[] = {
        {"hill.tin", kTin},
        {"cells.2dm", kMesh},
        {"head.2dg", kGrid},
        {"wells.xy", kScatter},
        {"site.sup", "SUPER\nTIN \"hill.tin\"\nMESH2D \"cells.2dm\"\nGRID2D \"head.2dg\"\nSCAT2D \"wells.xy\"\n"},
        {"empty.ini", ""},
    };
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;

    runSceneWindow([&](int width, int height) {
        told.clear();
        gnSetMessagePresenter([](int kind, const char* text) { told.emplace_back(kind, text ? text : ""); });
        gsInitializeGlobalVariables((dir / "empty.ini").string().c_str());
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        const TinDisplayOptions tinBefore = tinDisplay;
        const Mesh2DDisplayOptions meshBefore = mesh2DDisplay;
        const Grid2DDisplayOptions gridBefore = grid2DDisplay;
        const ScatterDisplayOptionsSnapshot scatterBefore{scatter2DDisplay.displayPointSymbols,
                                                          scatter2DDisplay.pointNumbers.display};
        startupFiles = {(dir / "site.sup").string()};
        gsOpenStartupFiles();
        EXPECT_TRUE(told.empty()) << told.front().second;
        // The defaults of a fresh installation, untouched by the open.
        EXPECT_EQ(tinDisplay.triangles.display, 1);
        EXPECT_EQ(tinDisplay.triangles.display, tinBefore.triangles.display);
        EXPECT_EQ(tinDisplay.boundary.display, tinBefore.boundary.display);
        EXPECT_EQ(mesh2DDisplay.elements.display, meshBefore.elements.display);
        EXPECT_EQ(mesh2DDisplay.meshBoundary.display, meshBefore.meshBoundary.display);
        EXPECT_EQ(grid2DDisplay.cells.display, gridBefore.cells.display);
        EXPECT_EQ(grid2DDisplay.gridBoundary.display, gridBefore.gridBoundary.display);
        EXPECT_EQ(scatter2DDisplay.displayPointSymbols, 1);
        EXPECT_EQ(scatter2DDisplay.displayPointSymbols, scatterBefore.symbols);
        EXPECT_EQ(scatter2DDisplay.pointNumbers.display, scatterBefore.ids);

        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_GT(sceneInkIn(0, 0, width / 2, height / 2), width / 4) << "the TIN";
        EXPECT_GT(sceneInkIn(width / 2, 0, width, height / 2), width / 4) << "the mesh";
        EXPECT_GT(sceneInkIn(width / 8, height / 2, width, height), width / 4) << "the grid";
        daNewProject();
        gnSetMessagePresenter([](int, const char*) {});
    });
}

// Two scatter sets read from one file, drawn with their own symbols and
// the symbol legend naming both.
TEST(ProjectPicture, TwoScatterSetsWithTheirSymbolsAndLegend) {
    zuvtest::ScratchDir scratch;
    const std::filesystem::path file = scratch.path() / "wells.xy";
    std::ofstream(file, std::ios::binary)
        << "SCAT2D\nBEGSET\nNAME \"wells\"\nIXY 5\n1 0 0\n2 10 0\n3 10 10\n4 0 10\n5 5 5\nENDSET\n"
           "BEGSET\nNAME \"springs\"\nIXY 3\n6 2 7\n7 8 3\n8 3 2\nENDSET\n";
    runSceneWindow([&](int width, int height) {
        told.clear();
        gnSetMessagePresenter([](int kind, const char* text) { told.emplace_back(kind, text ? text : ""); });
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        startupFiles = {file.string()};
        gsOpenStartupFiles();
        EXPECT_TRUE(told.empty()) << told.front().second;
        ASSERT_EQ(sc2DScatterSets.count, 2);
        ScatterSet* a = sc2DScatterSets.first;
        ScatterSet* b = a->next;
        // The sets differ in symbol and colour as the set counter gave them.
        EXPECT_TRUE(a->style.color != b->style.color || a->style.u.symbol.shape != b->style.u.symbol.shape);
        for (ScatterSet* set : {a, b}) set->style.u.symbol.size = 9;
        const ScatterDisplayOptions before = scatter2DDisplay;
        scatter2DDisplay.displayPointSymbols = 1;
        scatter2DDisplay.displayPointSymbolsLegend = 1;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_GT(sceneInkIn(0, 0, width, height), 8 * 20) << "eight symbols and the legend";
        EXPECT_TRUE(keepScenePicture("scatter-sets-legend"));
        scatter2DDisplay = before;
        daNewProject();
        gnSetMessagePresenter([](int, const char*) {});
    });
}

}  // namespace
}  // namespace project_picture_test
