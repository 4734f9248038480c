// Arrows drawn through the real scene into a graphics window and saved as
// pictures: 2D arrows coloured by magnitude on a 2D grid, and 3D arrows on
// a 3D mesh seen obliquely.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../../grid/grid_fixture.h"
#include "../../../mesh/mesh_fixture.h"
#include "../../../render/scene_window.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "foundation/trilist.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/style/display_style.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// One steady step whose magnitudes run from min to max.
struct Step {
    DataSetTimeStep step{};
    DataSet set{};
    // The set's timeSteps and activeTimeStep point at the step member of this same object. A Step
    // therefore has to stay where it was built: a memberwise copy would have a set that still
    // points into the original.
    Step(double min, double max) {
        step.min = min;
        step.max = max;
        set.name = "velocity";
        set.timeSteps = &step;
        set.activeTimeStep = &step;
    }
};

// Gives n + 1 positions starting at 0, the borders of n equal cells: lines(12, 10) runs from 0 to
// 120 in 13 values.
std::vector<double> lines(int n, double size) {
    std::vector<double> v;
    for (int i = 0; i <= n; ++i) v.push_back(i * size);
    return v;
}

TEST(ArrowPicture, TwoDArrowsByMagnitudeOnA2DGrid) {
    runSceneWindow([](int width, int height) {
        const VectorOptions savedOptions = vectorOptions;
        const Grid2DDisplayOptions saved = grid2DDisplay;
        BuiltGrid g(false, 1, 2, 0, lines(12, 10), lines(8, 10), {}, 0, 0, 0, 0, 0);
        ASSERT_TRUE(g.built());
        // A swirl about the middle: faster further out.
        int nodes = 0, cells = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        // Node ids start at 1 while the nodes array starts at 0, hence the id - 1 for the array
        // and the plain id for the coordinates.
        for (int id = 1; id <= nodes; ++id) {
            GridNode* n = gd2DGrid.nodes[id - 1];
            const Mpoint3 p = gdGet2DGridNodeXYZ(id);
            // The vector is the offset from (60, 40) turned a quarter turn counterclockwise and
            // divided by 10. At (120, 80) it is (-4, 6), of magnitude about 7.21, which is why the
            // step below is given the range 0 to 7.2.
            n->vector[0] = float(-(p.y - 40) / 10);
            n->vector[1] = float((p.x - 60) / 10);
            n->active = n->shown = 1;
        }
        Step data(0.0, 7.2);
        gd2DGrid.vectorDataSets.active = &data.set;
        grid2DDisplay.cells.display = 1;
        grid2DDisplay.cells.color = 8;
        grid2DDisplay.displayVectors = 1;
        grid2DDisplay.vectorColor = 1;
        vectorOptions = VectorOptions{};
        vectorOptions.optionsRead = 1;
        vectorOptions.arrowForm = 0;
        vectorOptions.varyLengthWithMagnitude = 1;
        vectorOptions.lengthRatio = 1.3;
        vectorOptions.headWidth = 40;
        vectorOptions.headLength = 30;
        vectorOptions.stemWidth = 6;
        vectorOptions.varyColorWithMagnitude = 1;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        currentModule = MODULE_2DGRID;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        arCreateArrows(ak2DGrid);
        ASSERT_NE(gridVectorTriList(0), nullptr);
        EXPECT_EQ(arArrowFormOf(gridVectorTriList(0)), 0);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // A lower bound fails on an empty picture but does not tie the test to an exact pixel
        // count.
        EXPECT_GT(sceneInkIn(0, 0, width, height), 2000);
        EXPECT_TRUE(keepScenePicture("vector-arrows-2d-grid"));
        // The active pointer refers to data, which is local to this lambda, so it is cleared
        // before data is destroyed.
        gd2DGrid.vectorDataSets.active = nullptr;
        arFreeGridArrows(0);
        grid2DDisplay = saved;
        vectorOptions = savedOptions;
    });
}

TEST(ArrowPicture, ThreeDArrowsOnA3DMeshSeenObliquely) {
    runSceneWindow([](int width, int height) {
        meshConnect();
        const VectorOptions savedOptions = vectorOptions;
        const Mesh3DDisplayOptions saved = mesh3DDisplay;
        const int savedMethod = elementDisplayMethod;
        {
            meshtest::TestMesh m;
            meshtest::buildBlock(m, 6, 4, 3, meshtest::CellSplit::hexahedra);
            // Flow rising towards +x, faster near the top.
            for (MeshNode* n = m.nodes.first; n; n = n->next) {
                // At z = 3 and y = 4 this gives (2.5, 0.6, 0.4), of magnitude about 2.60, the
                // upper end of the range handed to Step below.
                n->vector[0] = float(1.0 + n->z * 0.5);
                n->vector[1] = float(0.3 * (n->y - 2));
                n->vector[2] = float(0.4);
            }
            me3DMesh.nodes = m.nodes;
            me3DMesh.elements = m.elements;
            Step data(0.0, 2.6);
            me3DMesh.nodes.vectorDataSets.active = &data.set;
            mesh3DDisplay.displayVectors = 1;
            mesh3DDisplay.vectorColor = 1;
            elementDisplayMethod = 0;
            // Raised after the new elements are in the global mesh, so that edges listed for an
            // earlier mesh are not taken for this one's.
            mdEdgeListStale = 1;
            vectorOptions = VectorOptions{};
            vectorOptions.optionsRead = 1;
            vectorOptions.arrowForm = 1;
            vectorOptions.arrowLength = 0.8;
            vectorOptions.headWidth = 30;
            vectorOptions.headLength = 30;
            vectorOptions.stemWidth = 6;
            vectorOptions.varyColorWithMagnitude = 1;
            triadStyle.display = 0;
            backgroundColor = 0;
            drSetWindowBackground(backgroundColor, 0, -1);
            currentModule = MODULE_3DMESH;
            ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
            arCreateArrows(ak3DMesh);
            ASSERT_NE(me3DMesh.arrowList, nullptr);
            // A block of 6 by 4 by 3 cells has 7 * 5 * 4 = 140 nodes. With 11 vertices to an arrow
            // the list must hold 1540, so one node without its arrow already fails here.
            EXPECT_EQ(me3DMesh.arrowList->nverts, 7 * 5 * 4 * 11);
            ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
            ASSERT_EQ(dpDrawScene(), 0);
            // Only the middle half of the window in each direction is counted, so drawing near the
            // borders cannot satisfy the check.
            EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), 1000);
            EXPECT_TRUE(keepScenePicture("vector-arrows-3d-mesh"));
            me3DMesh.nodes.vectorDataSets.active = nullptr;
            soFreeTriList(&me3DMesh.arrowList);
            mdiFreeEdgeList();
            // The global lists are emptied while m still exists, because they were set from m's
            // lists and m ends with this block.
            me3DMesh.nodes = NodeList{};
            me3DMesh.elements = ElementList{};
        }
        mesh3DDisplay = saved;
        elementDisplayMethod = savedMethod;
        vectorOptions = savedOptions;
    });
}

}  // namespace
