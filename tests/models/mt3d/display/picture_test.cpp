// The transport symbols drawn by the scene into a real graphics window: a
// 10 x 10 x 3 model with wells, constant-concentration cells and the legend
// in plan view, reached through MT3D/RT3D > Display Opts... with a symbol
// picked and the recharge contours of period 2; a selection marker erased
// over a well giving the symbols of its column back.
#include <gtest/gtest.h>

#include "../../../render/geometry/canvas_recorder.h"
#include "../../../render/scene_window.h"
#include "../files/package_files_fixture.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/mt3d/display/display_options_dialog.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "data/models/mt3d/source_sink_data.h"
#include "render/scene/legend_options.h"
#include "render/geometry/trilist_draw.h"
#include "render/scene/scene.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "support/dialog_driver.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Builds a 10 x 10 x 3 transport model and lets the scene draw it in a graphics window. One test
// goes through the menu dialog, draws the full scene and checks the amount of ink; the other
// records the drawing calls made when a marker is erased and counts the well symbols. The model
// comes first, then the scene settings, then the view, since framing needs the grid. The grid's
// cells hold a pointer to this one material, so it has to outlive them.
Material ground{};

// Saves the whole grid display structure and the background, which sceneSetUp overwrites. The
// helpers used inside the window callbacks are static because those lambdas capture nothing.
class TransportPicture : public pkgtest::PackageFileTest {
protected:
    void SetUp() override {
        PackageFileTest::SetUp();
        grid_ = grid3DDisplay;
        background_ = backgroundColor;
    }
    void TearDown() override {
        grid3DDisplay = grid_;
        backgroundColor = background_;
        gd3DGridDisplayValid = 0;
        PackageFileTest::TearDown();
    }
    // 10 rows by 10 columns by 3 layers, two periods; wells in every layer
    // at two places, constant concentrations along column 1.
    void picture() {
        makeGrid(lines(10), lines(10), lines(3));
        makeModel(1, 0, 2);
        // The package is marked in use and initialised before any point is added to it.
        mtTrnop.sourceSink = 1;
        mtInitializeTrnopPackages();
        ground.color = 2;
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        for (int n = 0; n < cells; ++n) gd3DGrid.cells[n]->material = &ground;
        for (int k = 1; k <= 3; ++k) {
            // Wells in all three layers at (4, 4) and (7, 6) make six; the three at (4, 4) are
            // what the marker test counts.
            ASSERT_TRUE(mtiAddPointSourceSinkCell(gdGet3DGridCell(4, 4, k), kPointWell));
            ASSERT_TRUE(mtiAddPointSourceSinkCell(gdGet3DGridCell(7, 6, k), kPointWell));
            // A negative ICBUND marks a constant-concentration cell; 10 rows in 3 layers give 30
            // of them.
            for (int i = 1; i <= 10; ++i) cellValues(i, 1, k)->icbund = -1;
        }
        // Reading replaces the display options with defaults, so the test's own choices must come
        // after it.
        mtReadDisplayOptions("/nonexistent/zuv-settings.ini");
        mtDisplay.displaySymbolLegend = 1;
        mtDisplay.pointSourcesSinks.color = 6;
    }
    static void sceneSetUp() {
        grid3DDisplay.displayCells = 1;
        // The grid shell and the triad are switched off to keep the picture to the cells, symbols
        // and legend.
        grid3DDisplay.gridShell.display = 0;
        gd3DGridDisplayValid = 0;
        triadStyle.display = 0;
        backgroundColor = 1;
        drSetWindowBackground(backgroundColor, 0, -1);
        currentModule = MODULE_3DGRID;
    }
    // Plan view framed on the grid with room on the right for the legend.
    static void planView() {
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ViewWindow& w = vwView.viewWindow;
        // Widens the view to the right by half its width: a window from 0 to 20 becomes 0 to 30,
        // leaving a third free for the legend.
        w.xMax += 0.5 * (w.xMax - w.xMin);
        // The mapping and the matrix are rebuilt because the window changed after framing.
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        vwMarkAllOnScreen();
    }
    Grid3DDisplayOptions grid_{};
    int background_ = 0;
};

TEST_F(TransportPicture, DisplayOptionsFromTheMenuThenTheSceneWithSymbolsAndLegend) {
    picture();
    runSceneWindow([](int width, int height) {
        sceneSetUp();
        planView();
        zuvtest::IdleScript script({
            zuvtest::whenShown(kMtDisplayOptionsDialog, [] { zuvtest::clickItem(kMtDisplayOptionsDialog, 8); }),
            zuvtest::whenShown(AP_SYMBOL_DIALOG,
                               [] {
                                   zuvtest::chooseRadio(AP_SYMBOL_DIALOG, 120, 129, 123);  // filled triangle
                                   zuvtest::clickItem(AP_SYMBOL_DIALOG, 1);
                               }),
            zuvtest::whenShown(kMtDisplayOptionsDialog,
                               [] { zuvtest::chooseRadio(kMtDisplayOptionsDialog, 22, 28, 27); }),
            [] {
                // The up arrow takes the recharge period from 1 to 2, the last one of this model.
                zuvtest::clickItem(kMtDisplayOptionsDialog, 4);
                return true;
            },
            [] {
                zuvtest::clickItem(kMtDisplayOptionsDialog, 1);
                return true;
            },
        });
        gsiDoMt3dMenu(6);
        EXPECT_TRUE(script.finished());
        // Radio 123 is shape 123 - 120 = 3.
        EXPECT_EQ(mtDisplay.pointSourcesSinks.u.symbol.shape, 3);
        EXPECT_EQ(mtDisplay.layerContourValue, 5);
        EXPECT_EQ(mtDisplay.rechargeStressPeriod, 2);
        ASSERT_EQ(dpDrawScene(), 0);
        // More than one pixel in a hundred must carry ink; for 800 x 600 that is above 4800.
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 100);
        EXPECT_TRUE(keepScenePicture("mt3d-symbols-plan"));
    });
}

TEST_F(TransportPicture, AMarkerErasedOverAWellGivesItsColumnBack) {
    picture();
    runSceneWindow([](int, int) {
        sceneSetUp();
        // Shape 1 is a filled square, which the recorder reports as a rect in colour 6.
        dpSetDisplayStyle(&mtDisplay.pointSourcesSinks, dsSymbol, 6, 1, 8, 0);
        mtDisplay.pointSourcesSinks.display = 1;
        // In plan view the line of sight runs through the layers, so erasing the marker of layer 2
        // redraws all three wells. In an oblique view no grid line matches it and only the cell
        // itself is redrawn.
        for (bool plan : {true, false}) {
            SCOPED_TRACE(plan ? "plan: every layer's well" : "oblique: the one cell");
            ASSERT_TRUE(frameSceneView(plan ? 0.0 : 30.0, plan ? 90.0 : 35.0, 1.0));
            // Created after framing, so that it holds only the calls made by the erasing.
            CanvasRecorder r;
            seErase3DGridCellMarker(gdGet3DGridCell(4, 4, 2)->id);
            int wells = 0, colour = -1;
            for (const CanvasCall& c : r.calls) {
                // A rect carries no colour of its own; the last colour set before it tells whose
                // it is.
                if (c.op == "color") colour = c.n;
                if (c.op == "rect" && colour == 6) ++wells;
            }
            EXPECT_EQ(wells, plan ? 3 : 1);
        }
    });
}

}  // namespace
