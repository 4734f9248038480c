// A SEEP2D section drawn into a real graphics window and kept as a picture:
// the mesh with its condition symbols, the head contours, the flow lines,
// the title and the total flow rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../../render/scene_window.h"
#include "../seep2d_fixture.h"
#include "app/shell.h"
#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "data/mesh/mesh_options.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/style/display_style.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Builds a small seepage model in the global 2D mesh and SEEP2D record, draws it through the real
// scene code and checks the result by counting drawn pixels and keeping a picture. The mesh comes
// first, then the boundary conditions on its nodes, then the head and flow function data sets,
// then the display options, and only then is the view framed and drawn. Everything runs inside the
// callback of the scene window, so the fixture is destroyed and the mesh emptied when that
// callback returns.
TEST(Seep2DPicture, ASectionWithConditionsHeadContoursAndFlowLines) {
    runSceneWindow([](int width, int height) {
        meshConnect();
        seeptest::Seep2D f;
        // These four option records are globals which the fixture does not hold, so they are
        // copied here and written back after the picture is kept.
        const Seep2DDisplayOptions savedDisplay = spDisplay;
        const Mesh2DDisplayOptions savedMesh = mesh2DDisplay;
        const ContourOptions savedContours = contourOptions;
        const DisplayStyle savedTriad = triadStyle;
        // A section of 16 by 6 quadrilaterals, 0..120 by 0..36, with the
        // heads and the flow function of flow round a corner: heads
        // (x^2 - y^2) / 1000, flow function 2xy / 1000.
        constexpr int nx = 16, ny = 6;
        // Indexed by column, then row. There are 17 by 7 nodes for 16 by 6 elements, 119 nodes and
        // 96 elements in all.
        std::vector<std::vector<MeshNode*>> grid(nx + 1, std::vector<MeshNode*>(ny + 1));
        std::vector<float> heads, flows;
        int id = 0;
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) {
                // The far corners give the ranges passed to the data sets below: x = 120, y = 0
                // has head 14.4, x = 0, y = 36 has head -1.296, and x = 120, y = 36 has flow
                // function 8.64.
                const double x = i * 7.5, y = j * 6.0;
                grid[i][j] = f.node(++id, x, y);
                heads.push_back(static_cast<float>((x * x - y * y) / 1000.0));
                flows.push_back(static_cast<float>(2.0 * x * y / 1000.0));
            }
        Material* soil = f.material(1);
        soil->seepK1 = soil->seepK2 = 1.0;
        soil->color = 3;
        int eid = 0;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                f.element(++eid, {grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]}, soil);
        // Nodes are numbered column by column, as the values are.
        for (int j = 0; j <= ny; ++j) spSetNodeBC(grid[nx][j], spHead, heads[nx * (ny + 1) + j]);
        // The exit face covers the right half of the top edge, columns 8 to 16. The corner
        // grid[16][6] was given a head just above, so the order of the two loops decides which
        // call comes last for it.
        for (int i = nx / 2; i <= nx; ++i) spSetNodeBC(grid[i][ny], spExitFace, 0.0);
        spSetNodeBC(grid[0][ny], spFlowRate, 1.5);
        std::vector<MeshNode*> bottom;
        for (int i = 0; i <= nx / 2; ++i) bottom.push_back(grid[i][0]);
        f.fluxString(bottom, 0.2);

        // The counters were raised before each use, so id and eid now equal the numbers of nodes
        // and elements. Changing the grid means changing the minimum and maximum given here too,
        // since they are typed in and not computed.
        fnNewFunctionToScalarList(&me2DMesh.nodes.scalarDataSets, 6, "head", heads.data(), id, eid, -1.3f, 14.4f,
                                  nullptr);
        fnNewFunctionToScalarList(&seep2dModel.flowDataSets, 6, "flow function", flows.data(), id, eid, 0.0f,
                                  8.64f, nullptr);
        noLoadNodeScalarValues(&me2DMesh.nodes, &me2DMesh.elements);
        seep2dModel.baseMaterial = soil;
        seep2dModel.totalFlowrate = 8.64;
        std::snprintf(seep2dModel.title, SP_NAME_SIZE, "%s", "Seepage round a corner");

        currentModule = MODULE_2DMESH;
        mesh2DDisplay = Mesh2DDisplayOptions();
        mesh2DDisplay.displayContours = 1;
        mesh2DDisplay.elements.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.elements, dsLine, 2, 0, 1, 0);
        contourOptions.intervalOption = 1;
        // Heads span about 15.7, so an interval of 1.0 leaves room for some fifteen contour lines.
        contourOptions.contourInterval = 1.0;
        contourOptions.contouringMethod = 0;
        contourOptions.colorOption = 0;
        contourOptions.useSpecifiedRange = 0;
        dpSetDisplayStyle(&contourOptions.lineStyle, dsLine, 11, 0, 1, 0);
        dpSetDisplayStyle(&spDisplay.head, dsSymbol, 15, 7, 12, 0);
        dpSetDisplayStyle(&spDisplay.exitFace, dsSymbol, 9, 6, 10, 0);
        dpSetDisplayStyle(&spDisplay.flowRate, dsSymbol, 18, 8, 12, 0);
        dpSetDisplayStyle(&spDisplay.flux, dsSymbol, 6, 5, 8, 0);
        dpSetDisplayStyle(&spDisplay.flowLines, dsLine, 4, 0, 2, 0);
        dpSetDisplayStyle(&spDisplay.projectTitle, dsText, 1, 2, 0, 0);
        dpSetDisplayStyle(&spDisplay.totalFlowrate, dsText, 1, 2, 0, 0);
        // spDisplay was not reset to defaults as mesh2DDisplay was, so each part the picture needs
        // is switched on explicitly.
        for (DisplayStyle* s : {&spDisplay.head, &spDisplay.exitFace, &spDisplay.flowRate, &spDisplay.flux,
                                &spDisplay.flowLines, &spDisplay.projectTitle, &spDisplay.totalFlowrate})
            s->display = 1;
        spDisplay.bcValues.display = 0;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The middle half of the width and middle third of the height lie inside the section, away
        // from title and edges.
        EXPECT_GT(sceneInkIn(width / 4, height / 3, 3 * width / 4, 2 * height / 3), 200);
        EXPECT_GT(sceneInkIn(0, 0, width, height / 7), 0) << "the title and the total flow rate";
        EXPECT_EQ(me2DMesh.nodes.scalarDataSets.active->name, "head");
        EXPECT_TRUE(keepScenePicture("seep2d-flownet"));

        spDisplay = savedDisplay;
        mesh2DDisplay = savedMesh;
        contourOptions = savedContours;
        triadStyle = savedTriad;
    });
}

}  // namespace
