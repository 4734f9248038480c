// The boundary conditions drawn by the scene into a real graphics window:
// a 20 x 20 x 3 model with every kind, a barrier line, dry cells and the
// legend, in plan view and in an ortho slice; the scene's DXF export of
// the symbols on the grid's "_bcs" layer; a selection marker erased over a
// well giving the well back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../render/scene_window.h"
#include "../../../render/geometry/canvas_recorder.h"
#include "../bc/bc_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/display/bc_display.h"
#include "data/models/modflow/modflow_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

Material ground{};

// The model of the pictures, set up inside the scene window and put back
// when it goes: packages on, every kind placed, the settings' defaults.
class PictureModel {
public:
    PictureModel() : model_(3, 20, 20, 2) {
        if (!model_.built()) return;
        ground.color = 2;
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        for (int n = 0; n < cells; ++n) gd3DGrid.cells[n]->material = &ground;
        mfInitializeBasic(&mfBasic);
        const MfIunitSlots& s = mfIunitSlots;
        for (int slot : {s.wel1, s.drn1, s.riv1, s.str1, s.ghb1, s.chd1, s.hfb1, s.bcf3}) mfBasic->iunit[slot] = 30 + slot;
        ok_ = mfInitializeWell() && mfInitializeDrain() && mfInitializeRiver() && mfInitializeGeneralHead() &&
              mfInitializeSpecHead() && mfInitializeBarrier() && mfInitializeBCF() && mfInitializeCellData(cells);
        modflowPresent = 1;
        mfReadDisplayOptions("/nonexistent/zuv-settings.ini");
        mfDisplay.showSymbolLegend = 1;
        // Wells in the middle of every layer, a river down column 3, drains
        // along row 17, general heads on the right edge, constant heads on
        // the left, time-variant heads in a corner, a barrier line between
        // columns 12 and 13, and a patch of dry cells.
        for (int k = 1; k <= 3; ++k) {
            ok_ = ok_ && mfiAddWellCell(gdGet3DGridCell(8, 8, k)) && mfiAddWellCell(gdGet3DGridCell(14, 6, k));
            for (int i = 1; i <= 20; ++i) constantHead(i, 1, k);
        }
        for (int i = 3; i <= 18; ++i) ok_ = ok_ && mfiAddRiverCell(gdGet3DGridCell(i, 3, 1));
        for (int j = 5; j <= 18; ++j) ok_ = ok_ && mfiAddDrainCell(gdGet3DGridCell(17, j, 1));
        for (int i = 1; i <= 20; ++i) ok_ = ok_ && mfiAddGeneralHeadCell(gdGet3DGridCell(i, 20, 1));
        for (int i = 2; i <= 4; ++i) ok_ = ok_ && mfiAddSpecHeadCell(gdGet3DGridCell(i, 17, 2));
        for (int k = 1; k <= 2; ++k)
            for (int i = 4; i <= 14; ++i)
                ok_ = ok_ && mfAddNewBarrier(gdGet3DGridCell(i, 12, k), gdGet3DGridCell(i, 13, k), 0.01) != nullptr;
        std::vector<float> values(static_cast<std::size_t>(cells), 50.0f);
        for (int i = 4; i <= 7; ++i)
            for (int j = 14; j <= 17; ++j) values[gdGet3DGridCell(i, j, 1)->id - 1] = mfBCF ? mfBCF->hdry : 0.0f;
        fnNewFunctionToScalarList(&gd3DGrid.scalarDataSets, 10, "head", values.data(), cells, cells, -888, 50, nullptr);
    }
    ~PictureModel() {
        mfFreeCellData();
        mfDisplay = display_;
        grid3DDisplay = grid_;
        modflowPresent = present_;
        orthoMode = 0;
    }
    PictureModel(const PictureModel&) = delete;
    PictureModel& operator=(const PictureModel&) = delete;

    bool ok() const { return model_.built() && ok_; }

private:
    static void constantHead(int i, int j, int k) {
        gdGet3DGridCell(i, j, k)->modelData->modflowValues->ibound = -1;
    }

    BCDisplaySettings display_ = mfDisplay;
    Grid3DDisplayOptions grid_ = grid3DDisplay;
    BYTE present_ = modflowPresent;
    BcModel model_;
    bool ok_ = false;
};

void sceneSetUp() {
    grid3DDisplay.displayCells = 1;
    grid3DDisplay.gridShell.display = 0;
    gd3DGridDisplayValid = 0;
    triadStyle.display = 0;
    backgroundColor = 1;
    drSetWindowBackground(backgroundColor, 0, -1);
    currentModule = MODULE_3DGRID;
}

// Plan view framed on the grid with room on the right for the legend.
void planView() {
    ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
    ViewWindow& w = vwView.viewWindow;
    w.xMax += 0.35 * (w.xMax - w.xMin);
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    vwMarkAllOnScreen();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(BcPicture, EveryKindWithBarriersDryCellsAndTheLegendInPlanAndInAnOrthoSlice) {
    runSceneWindow([](int width, int height) {
        PictureModel model;
        ASSERT_TRUE(model.ok());
        sceneSetUp();
        planView();
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 40);
        EXPECT_TRUE(keepScenePicture("modflow-bc-plan"));
        // Layer 2 alone: its wells, constant heads, time-variant heads and
        // barriers; the rivers, drains, general heads and dry cells of layer
        // 1 are gone.
        orthoMode = 1;
        orthoDirection = 1;
        orthoSlice = 2;
        gd3DGridDisplayValid = 0;
        planView();
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_TRUE(keepScenePicture("modflow-bc-ortho"));
        orthoMode = 0;
        gd3DGridDisplayValid = 0;
    });
}

TEST(BcPicture, TheSceneExportsOneSymbolGroupPerSymbolOnTheGridsBcLayer) {
    runSceneWindow([](int, int) {
        PictureModel model;
        ASSERT_TRUE(model.ok());
        sceneSetUp();
        // Round symbols: one CIRCLE entity each.
        for (DisplayStyle* s : {&mfDisplay.wells, &mfDisplay.drains, &mfDisplay.rivers, &mfDisplay.streams,
                                &mfDisplay.generalHeads, &mfDisplay.constantHeads, &mfDisplay.transientHeads,
                                &mfDisplay.dryCells})
            s->u.symbol.shape = 5;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        zuvtest::ScratchDir dir;
        const std::string path = dir.file("scene.dxf");
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
        ASSERT_EQ(dpDrawScene(), 0);
        dxExporting = 0;
        const std::string dxf = readAll(path);
        // 6 wells, 60 constant heads, 16 rivers, 14 drains, 20 general
        // heads, 3 time-variant heads and 16 dry cells.
        int circles = 0;
        for (std::size_t at = dxf.find("\nCIRCLE\n"); at != std::string::npos; at = dxf.find("\nCIRCLE\n", at + 1)) {
            ++circles;
            EXPECT_EQ(dxf.compare(at + 8, 3, "  8"), 0);
            const std::size_t layer = dxf.find('\n', at + 8) + 1;
            EXPECT_EQ(dxf.compare(layer, 14, "zuv_3dgrid_bcs"), 0);
        }
        EXPECT_EQ(circles, 6 + 60 + 16 + 14 + 20 + 3 + 16);
    });
}

TEST(BcPicture, AMarkerErasedOverAWellGivesTheWellBack) {
    runSceneWindow([](int, int) {
        PictureModel model;
        ASSERT_TRUE(model.ok());
        sceneSetUp();
        for (bool plan : {true, false}) {
            SCOPED_TRACE(plan ? "plan: every layer's well" : "oblique: the one cell");
            ASSERT_TRUE(frameSceneView(plan ? 0.0 : 30.0, plan ? 90.0 : 35.0, 1.0));
            const GridCell* well = gdGet3DGridCell(8, 8, 2);
            CanvasRecorder r;
            seErase3DGridCellMarker(well->id);
            int wells = 0, colour = -1;
            for (const CanvasCall& c : r.calls) {
                if (c.op == "color") colour = c.n;
                if (c.op == "rect" && colour == mfDisplay.wells.color) ++wells;
            }
            EXPECT_EQ(wells, plan ? 3 : 1);
        }
    });
}
