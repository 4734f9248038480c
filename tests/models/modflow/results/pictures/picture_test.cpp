// Heads contoured on the layers of a 3D grid with the cell flow vectors of
// the same run, both read from the model's binary result files.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../results_fixture.h"
#include "../../../../render/scene_window.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// 12 x 15 x 3 gives 540 cells. The sizes differ so that swapped directions would distort the
// picture.
constexpr int kRows = 12, kCols = 15, kLayers = 3;

// A well drawing the water table down in the middle of the model.
float headAt(int i, int j, int k) {
    // The centre is the middle of rows 1 to 12 (6.5) and of columns 1 to 15 (8). In layer 1 the
    // head at row 6, column 8 is about 100 - 7.83 - 0.4 + 1.2 = 92.97, while at row 1, column 1
    // the dip has nearly vanished and it is about 99.74.
    const double di = i - 6.5, dj = j - 8.0;
    return static_cast<float>(100.0 - 8.0 * std::exp(-(di * di + dj * dj) / 12.0) - 0.4 * k + 0.15 * j);
}

TEST(ResultPicture, HeadContoursWithFlowVectorsOnA3DGrid) {
    runSceneWindow([](int width, int height) {
        zuvtest::DataSetScratch scratch;
        // Declared outside the inner block because the cells keep its address: the grid is
        // destroyed at the end of that block, while the material still exists.
        Material sand{};
        sand.color = 11;
        {
            std::vector<double> x = resultLines(kCols), y = resultLines(kRows), z = resultLines(kLayers);
            for (double& v : z) v *= 2.0;
            // The axis codes make rows run toward -y, columns toward +x and layers toward -z, so
            // row 1 lies at the back and layer 1 on top.
            BuiltGrid grid(true, -2, 1, -3, x, y, z);
            ASSERT_TRUE(grid.built());
            for (int c = 0; c < kRows * kCols * kLayers; ++c) gd3DGrid.cells[c]->material = &sand;

            FortranBytes heads(true, false), flows(true, false);
            std::vector<float> right, front, lower;
            for (int k = 1; k <= kLayers; ++k) {
                std::vector<float> layer;
                for (int i = 1; i <= kRows; ++i)
                    for (int j = 1; j <= kCols; ++j) {
                        // Columns run fastest, then rows. The heads of a layer are collected and
                        // written once per layer, while the three flow arrays grow over all layers
                        // and are written after the loops.
                        layer.push_back(headAt(i, j, k));
                        // Darcy flow to the next cell along each direction.
                        right.push_back(j < kCols ? headAt(i, j, k) - headAt(i, j + 1, k) : 0.0f);
                        // Positive when the head falls toward the next row. The last row has no
                        // next cell, so its front flow is 0, as are the right flow of the last
                        // column and the lower flow of the last layer.
                        front.push_back(i < kRows ? headAt(i, j, k) - headAt(i + 1, j, k) : 0.0f);
                        lower.push_back(k < kLayers ? 0.2f * (headAt(i, j, k) - headAt(i, j, k + 1)) : 0.0f);
                    }
                heads.head(1, 1, 1.0f, "            HEAD", kCols, kRows, k, layer);
            }
            flows.flow(1, 1, "FLOW RIGHT FACE ", kCols, kRows, kLayers, right);
            flows.flow(1, 1, "FLOW FRONT FACE ", kCols, kRows, kLayers, front);
            flows.flow(1, 1, "FLOW LOWER FACE ", kCols, kRows, kLayers, lower);
            for (const auto& [name, bytes, flow] :
                 {std::tuple{"well.hed", heads.bytes(), false}, std::tuple{"well.ccf", flows.bytes(), true}}) {
                std::FILE* f = std::fopen(scratch.write(name, bytes).c_str(), "rb");
                ASSERT_NE(f, nullptr);
                if (flow) mfReadModflowCelltoCellFlowFile(f, name);
                else mfReadModflowScalarFile(f, name);
                std::fclose(f);
            }
            // Looked up by name because the elevation and the flow magnitude share the scalar list
            // with the heads.
            DataSet* headSet = gd3DGrid.scalarDataSets.first;
            while (headSet && headSet->name != "well_Heads") headSet = headSet->next;
            ASSERT_NE(headSet, nullptr);
            ASSERT_NE(gd3DGrid.vectorDataSets.active, nullptr);
            // The flow import makes its magnitude the active scalar set, so the heads have to be
            // made active again to be the ones contoured.
            gd3DGrid.scalarDataSets.active = headSet;

            const Grid3DDisplayOptions saved = grid3DDisplay;
            const ContourOptions savedContours = contourOptions;
            const VectorOptions savedVectors = vectorOptions;
            grid3DDisplay.displayCells = 0;
            grid3DDisplay.gridShell.display = 1;
            dpSetDisplayStyle(&grid3DDisplay.gridShell, dsLine, 1, 0, 1, 0);
            grid3DDisplay.displayLayerContours = 1;
            grid3DDisplay.layerDisplayOption = 2;
            grid3DDisplay.layerOptimizeOption = 1;
            grid3DDisplay.displayVectors = 1;
            grid3DDisplay.vectorColor = 0;
            contourOptions.contouringMethod = 1;
            contourOptions.colorOption = 1;
            contourOptions.numberOfContours = 12;
            // Starts from a fresh record, so the arrows do not depend on settings left by an
            // earlier test.
            vectorOptions = VectorOptions{};
            vectorOptions.optionsRead = 1;
            vectorOptions.arrowForm = 0;
            vectorOptions.arrowLength = 0.9;
            vectorOptions.headWidth = 40;
            vectorOptions.headLength = 30;
            vectorOptions.stemWidth = 6;
            gdAllocGridDisplayArrays(kRows, kCols, kLayers, 1);
            // The display arrays have just been allocated and the options changed, so the cached
            // grid display and its shell are marked out of date and must be built again for this
            // scene.
            gd3DGridDisplayValid = 0;
            gdShellCurrent = 0;
            triadStyle.display = 0;
            backgroundColor = 0;
            drSetWindowBackground(backgroundColor, 0, -1);
            currentModule = MODULE_3DGRID;
            fnRefreshActiveFunction(false, 10);
            fnRefreshActiveFunction(true, 10);
            ASSERT_TRUE(frameSceneView(30.0, 40.0, 1.0));
            ASSERT_EQ(dpDrawScene(), 0);
            // The region is the middle half of the window each way, a quarter of its area, and the
            // limit is a twentieth of the whole. In an 800 x 600 window more than 24000 of 120000
            // pixels must be drawn, so a bare outline is not enough.
            EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), width * height / 20);
            EXPECT_TRUE(keepScenePicture("modflow-heads-and-flows"));
            grid3DDisplay = saved;
            contourOptions = savedContours;
            vectorOptions = savedVectors;
            // The data sets and the boundary and shell data go while the grid still exists, since
            // it is destroyed at the end of this block.
            fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
            fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
            gdFreeGridBoundaryTrilists(&gd3DGrid);
            gdFree3DGridShell();
            gdInvalidate3DGridLayerBoundaryList();
            gdLayerBoundaryRebuild = 0;
        }
    });
}

}  // namespace
