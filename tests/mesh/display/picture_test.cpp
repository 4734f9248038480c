// The meshes drawn into a real graphics window and saved as pictures: a 2D
// mesh with materials, boundary, thin elements and numbers, and a 3D mesh
// as a wireframe and as boundary faces with its shell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../../render/scene_window.h"
#include "../mesh_fixture.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/node_commands.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "render/style/display_style.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "data/display/contour_options.h"
#include "foundation/trilist.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using meshtest::CellSplit;
using meshtest::TestMesh;

namespace {

TEST(MeshPicture, A2DMeshWithMaterialsBoundaryThinElementsAndNumbers) {
    runSceneWindow([](int width, int height) {
        meshConnect();
        // Static, so the materials outlive the callback in which the elements point at them.
        static Material sand{}, clay{};
        sand.color = 11;
        clay.color = 5;
        TestMesh m;
        // Six by four quadrilaterals, the right column split into
        // triangles of which one is a sliver.
        MeshNode* grid[7][5];
        // Nodes 10 units apart, making a patch 60 wide and 40 high.
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 4; ++j) grid[i][j] = m.node(i * 10.0, j * 10.0, 0.0);
        // Fills the first five columns with quadrilaterals, three columns of sand and two of clay;
        // the sixth is left for the triangles below.
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) {
                Element* e = m.element({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]});
                e->material = i < 3 ? &sand : &clay;
            }
        // Half a unit above the lower right corner, so the triangle on the bottom edge is 10 long
        // and 0.5 high, with a sharpest angle of about 3 degrees, thin enough to show the thin
        // element style.
        MeshNode* sliverTip = m.node(60.0, 0.5, 0.0);
        for (int j = 0; j < 4; ++j) {
            // The bottom triangle starts at the sliver's tip instead of the corner, so the two
            // share an edge and the mesh has neither a gap nor an overlap there.
            MeshNode* low = j == 0 ? sliverTip : grid[6][j];
            m.element({grid[5][j], low, grid[6][j + 1]})->material = &clay;
            m.element({grid[5][j], grid[6][j + 1], grid[5][j + 1]})->material = &clay;
        }
        m.element({grid[5][0], grid[6][0], sliverTip})->material = &clay;
        // The mesh record borrows the test mesh's lists for the drawing; it is cleared at the end,
        // while the test mesh still exists.
        me2DMesh.nodes = m.nodes;
        me2DMesh.elements = m.elements;
        currentModule = MODULE_2DMESH;
        // The display options are global; the copy is put back once the picture is kept.
        const Mesh2DDisplayOptions saved = mesh2DDisplay;
        mesh2DDisplay.displayElementMaterials = 1;
        mesh2DDisplay.elements.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.elements, dsLine, 1, 0, 1, 0);
        mesh2DDisplay.meshBoundary.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.meshBoundary, dsLine, 1, 0, 3, 0);
        mesh2DDisplay.thinElements.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.thinElements, dsLine, 12, 0, 2, 0);
        mesh2DDisplay.nodes.display = 1;
        mesh2DDisplay.elementNumbers.display = 1;
        mesh2DDisplay.elementNumbers.color = 1;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The middle ninth of the window has to be about 45 percent covered (1/20 against 1/9 of
        // its area), more than thin lines and numbers alone should reach.
        EXPECT_GT(sceneInkIn(width / 3, height / 3, 2 * width / 3, 2 * height / 3), width * height / 20)
            << "the material fills cover the middle";
        EXPECT_TRUE(keepScenePicture("mesh-2d"));
        mesh2DDisplay = saved;
        meClearMesh(&me2DMesh);
    });
}

TEST(MeshPicture, A3DMeshAsWireframeAndAsBoundaryFacesWithItsShell) {
    runSceneWindow([](int width, int height) {
        meshConnect();
        static Material upper{}, lower{};
        upper.color = 10;
        lower.color = 12;
        TestMesh m;
        meshtest::buildBlock(m, 6, 4, 3, CellSplit::hexahedra);
        for (Element* e = m.elements.first; e; e = e->next) {
            // The material choice on the next line reads the centroid, so it is computed first.
            // Layer centres lie at z = 0.5, 1.5 and 2.5, which puts only the top layer in the
            // upper material.
            elComputeCentroid(e);
            e->material = e->centroidZ > 2.0 ? &upper : &lower;
        }
        me3DMesh.nodes = m.nodes;
        me3DMesh.elements = m.elements;
        std::uint8_t created = 0;
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &lower, &created);
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &upper, &created);
        // The shell drawn in the second picture is derived from this list, so it is made before
        // the scene is drawn.
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        currentModule = MODULE_3DMESH;
        const Mesh3DDisplayOptions saved = mesh3DDisplay;
        const int savedMethod = elementDisplayMethod;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);

        elementDisplayMethod = 0;
        // The edge list may still describe another mesh; marking it stale has the wireframe made
        // from this one.
        mdEdgeListStale = 1;
        ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // Kept for comparison with the boundary faces, counted over the same middle part of the
        // window.
        const int wireframe = sceneInkIn(width / 3, height / 3, 2 * width / 3, 2 * height / 3);
        EXPECT_GT(wireframe, 200);
        EXPECT_TRUE(keepScenePicture("mesh-3d-wireframe"));

        elementDisplayMethod = 1;
        // The mesh was put in place by direct assignment, so the boundary and shell flags are
        // cleared by hand to have both built for it.
        bd3DMeshBoundaryValid = 0;
        mesh3DDisplay.meshShell.display = 1;
        dpSetDisplayStyle(&mesh3DDisplay.meshShell, dsLine, 1, 0, 2, 0);
        bd3DMeshShellValid = 0;
        // The same angles and scale as for the wireframe, otherwise the two ink counts could not
        // be compared.
        ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // This test never builds the shell itself, so a list found here was made by drawing the
        // scene.
        ASSERT_NE(me3DMesh.shellList, nullptr);
        EXPECT_GT(me3DMesh.shellList->ntris, 0);
        // The faces are outlined: only the outer surface's lines, fewer than
        // the wireframe's.
        const int faces = sceneInkIn(width / 3, height / 3, 2 * width / 3, 2 * height / 3);
        EXPECT_GT(faces, 200);
        EXPECT_LT(faces, wireframe);
        EXPECT_TRUE(keepScenePicture("mesh-3d-faces"));

        mesh3DDisplay = saved;
        elementDisplayMethod = savedMethod;
        // What the drawing and the test attached to the mesh is freed before the record is
        // cleared, because clearing comes last and the pointers are reached through the record.
        mdiFreeEdgeList();
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        soFreeTriList(&me3DMesh.shellList);
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        meClearMesh(&me3DMesh);
    });
}

// Colour-fill contours of a field running across the block and up it, on
// the boundary faces seen from above and the front.
TEST(MeshPicture, A3DMeshWithFilledContoursOnItsBoundaryFaces) {
    runSceneWindow([](int width, int height) {
        meshConnect();
        static Material rock{};
        rock.color = 7;
        TestMesh m;
        meshtest::buildBlock(m, 6, 4, 3, CellSplit::hexahedra);
        // Runs from 0.3 at the origin to 6 + 0.5 * 4 + 3 + 0.3 = 11.3 at the far top corner, the
        // same limits as the time step given below.
        for (MeshNode* n = m.nodes.first; n; n = n->next) n->value = static_cast<float>(n->x + 0.5 * n->y + n->z + 0.3);
        for (Element* e = m.elements.first; e; e = e->next) e->material = &rock;
        me3DMesh.nodes = m.nodes;
        me3DMesh.elements = m.elements;
        // The range the scene contours over comes from the active step.
        DataSetTimeStep step{nullptr, 0, 0.0, 11.3, 0.3, nullptr};
        DataSet values{};
        // Both the step and the data set are locals of this callback, which is why the mesh's
        // pointer to them is taken away before it ends.
        values.activeTimeStep = &step;
        me3DMesh.nodes.scalarDataSets.active = &values;
        std::uint8_t created = 0;
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &rock, &created);
        currentModule = MODULE_3DMESH;
        const Mesh3DDisplayOptions saved = mesh3DDisplay;
        const ContourOptions savedContours = contourOptions;
        const int savedMethod = elementDisplayMethod;
        mesh3DDisplay.displayContours = 1;
        contourOptions.contouringMethod = 1;
        contourOptions.intervalOption = 1;
        // The field spans 11 units, so bands 0.75 wide give nearly fifteen steps of colour across
        // the block.
        contourOptions.contourInterval = 0.75;
        elementDisplayMethod = 1;
        bd3DMeshBoundaryValid = 0;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_GT(sceneInkIn(width / 3, height / 3, 2 * width / 3, 2 * height / 3), width * height / 20)
            << "the bands cover the faces seen";
        EXPECT_TRUE(keepScenePicture("mesh-3d-boundary-contours"));

        mesh3DDisplay = saved;
        contourOptions = savedContours;
        elementDisplayMethod = savedMethod;
        // Must be reset before the local data set goes out of scope, or the mesh record would keep
        // a dangling pointer.
        me3DMesh.nodes.scalarDataSets.active = nullptr;
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        meClearMesh(&me3DMesh);
    });
}

// Add Breaklines over a triangulated patch: the string from the left edge
// over a middle node to the right edge becomes a chain of element edges.
TEST(MeshPicture, A2DMeshAfterAddBreaklines) {
    runSceneWindow([](int, int) {
        meshConnect();
        // This mesh is built in the record's own lists instead of a borrowed test mesh, because
        // adding breaklines edits it. The test therefore has to free the records itself.
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        const int nx = 12, ny = 8;
        std::vector<std::vector<MeshNode*>> at(nx + 1, std::vector<MeshNode*>(ny + 1));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) {
                noNewNode(&me2DMesh.nodes, &at[i][j]);
                // Odd rows are shifted by 3 units, so the patch is not a plain rectangular grid:
                // node [6][7] lies at (63, 70) and node [6][6] at (60, 60).
                at[i][j]->x = 10.0 * i + (j % 2) * 3.0;
                at[i][j]->y = 10.0 * j;
                at[i][j]->z = 0.0;
            }
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                MeshNode* q[4] = {at[i][j], at[i + 1][j], at[i + 1][j + 1], at[i][j + 1]};
                // Splits the quadrilateral along the diagonal from its first corner: corners 0, 1,
                // 2 for t = 0 and 0, 2, 3 for t = 1.
                for (int t = 0; t < 2; ++t) {
                    Element* e = nullptr;
                    elNewElement(&me2DMesh.elements, &e, nullptr, 3);
                    e->nodes[0] = q[0], e->nodes[1] = q[t + 1], e->nodes[2] = q[t + 2];
                    // The nodes must be set before this call, which records the element at each of
                    // them; adjacency between nodes is found through these links.
                    noLinkElementToNodes(e);
                    elComputeCentroid(e);
                }
            }
        // The string runs from (3, 10) over (63, 70) to (120, 20). Its nodes are many cells apart,
        // so no two in a row share an edge until the breakline is worked in.
        seStartNodeString(&seSelectedNodeStrings, at[0][1]);
        seAddNodeToNodeString(&seSelectedNodeStrings, at[6][7]);
        seAddNodeToNodeString(&seSelectedNodeStrings, at[12][2]);
        currentModule = MODULE_2DMESH;
        const Mesh2DDisplayOptions saved = mesh2DDisplay;
        mesh2DDisplay.elements.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.elements, dsLine, 1, 0, 1, 0);
        mesh2DDisplay.nodes.display = 1;
        mesh2DDisplay.meshBoundary.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.meshBoundary, dsLine, 1, 0, 3, 0);
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        // Run before the scene is drawn, so the picture shows the changed mesh.
        ASSERT_TRUE(meProcessBreaklines(1, 0, 0, 1));
        // Walks the string in pairs; the test on next ends it at the last node, which has no
        // partner. Each pair must now be joined by an element edge.
        for (const SelectionCell* c = seSelectedNodeStrings->first; c && c->next; c = c->next)
            EXPECT_TRUE(meAreCornersAdjacent(static_cast<MeshNode*>(c->item), static_cast<MeshNode*>(c->next->item)));
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_TRUE(keepScenePicture("mesh-breaklines"));
        mesh2DDisplay = saved;
        // The selected string points at mesh nodes, so it is dropped before they are freed. The
        // links go next, then the elements, and last the nodes the elements refer to.
        seClearAllSelections(1);
        noClearNodeElementLinks(&me2DMesh.nodes);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
        meClearMesh(&me2DMesh);
    });
}

}  // namespace

