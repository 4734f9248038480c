// An ARC/INFO grid with a hole of no-data cells, imported and drawn with
// colour-filled contours: the inactive cells stay blank.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../render/scene_window.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/map/gis/gis_grid.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/view/view.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

// Builds a small terrain as text, reads it with giReadGIS2DGrid inside a scene window, and judges
// the result by counting inactive cells and drawn pixels. The display settings, module and view
// are set after the read and before dpDrawScene, because they are globals that the drawing works
// from. The saved display and contour options go back at the end and the grid is deleted, since
// both outlive the test.
TEST(GisGridPicture, AnImportedGridWithInactiveCells) {
    zuvtest::ScratchDir dir;
    // 40 x 30 cells of 25 m: a mound, a lake of no data in the middle.
    std::ostringstream text;
    text << "ncols 40\nnrows 30\nxllcorner 300000\nyllcorner 4500000\ncellsize 25\nNODATA_value -9999\n";
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 40; ++col) {
            const double dx = col - 14.0, dy = row - 12.0;
            // The comparison is strict, so a cell exactly 5 away, such as column 30 of row 17,
            // stays land.
            const bool lake = std::hypot(col - 25.0, row - 17.0) < 5.0;
            text << (lake ? -9999.0 : 100.0 + 40.0 * std::exp(-(dx * dx + dy * dy) / 60.0) - 0.3 * row) << ' ';
        }
        text << '\n';
    }
    const std::string path = (dir.path() / "mound.asc").string();
    std::ofstream(path) << text.str();
    runSceneWindow([&](int width, int height) {
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        ASSERT_TRUE(giReadGIS2DGrid(1, path.c_str()));
        int inactive = 0;
        for (int k = 0; k < 40 * 30; ++k) inactive += gd2DGrid.cells[k]->active ? 0 : 1;
        // The lake covers 69 cells, in columns 21 to 29 and rows 13 to 21, so 50 is a loose floor.
        EXPECT_GT(inactive, 50);
        const Grid2DDisplayOptions saved = grid2DDisplay;
        const ContourOptions savedContours = contourOptions;
        grid2DDisplay.displayContours = 1;
        grid2DDisplay.gridBoundary.display = 1;
        contourOptions.contouringMethod = 1;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        currentModule = MODULE_2DGRID;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The rectangle is a quarter of the window, so an eighth of the window means more than
        // half of the rectangle must be drawn.
        EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), width * height / 8);
        EXPECT_TRUE(keepScenePicture("gis-grid-import"));
        grid2DDisplay = saved;
        contourOptions = savedContours;
        daDelete2DGrid();
    });
}
