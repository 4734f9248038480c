// A picture of the starting particles in the program's window over the
// published steady sample: its 200 particles (some selected), the cells in
// their zone materials and the zone legend.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/modpath/display/zone_legend.h"
#include "data/models/modpath/display/zone_materials.h"
#include "data/models/modpath/modpath_options.h"
#include "program_fixture.h"
#include "render/scene/scene.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "toolkit/input/interactive_input.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"
#include "support/saved_view.h"

namespace starting_pictures_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

class StartingPictures : public mptest::ModpathProgramTest {
protected:
    void SetUp() override {
        ModpathProgramTest::SetUp();
        savedGrid_ = grid3DDisplay;
        savedView_.emplace();
        savedDisplay_ = mpDisplay;
        savedOrtho_ = {orthoMode, orthoDirection, orthoSlice};
    }
    void TearDown() override {
        mpRestoreOwnMaterials();
        orthoMode = savedOrtho_[0], orthoDirection = savedOrtho_[1], orthoSlice = savedOrtho_[2];
        mpDisplay = savedDisplay_;
        grid3DDisplay = savedGrid_;
        savedView_->restore();
        mpDeleteAllStartingParticles();
        gdFree3DGridShell();  // the picture drew the grid's shell
        resetGrid();
        ModpathProgramTest::TearDown();
    }
private:
    Grid3DDisplayOptions savedGrid_;
    std::optional<zuvtest::SavedView> savedView_;
    MpDisplayOptions savedDisplay_;
    std::vector<std::int32_t> savedOrtho_;
};

TEST_F(StartingPictures, ParticlesOverZonesWithTheLegend) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s2.rsp");
    inProgram([&] {
        EXPECT_EQ(readPublishedSample("path-s2.rsp"), std::vector<std::string>{});
        ASSERT_EQ(mpGetStartingParticleCount(), 200);
        mpDisplay.displayZoneCodes = 1;
        mpDisplay.displayZoneLegend = 1;
        mpSetZoneMaterialDisplay(true);
        ASSERT_TRUE(mpZoneLegendShown());
        dpSetDisplayStyle(&mpDisplay.startingLocations, 4, 12, 1, 3, 0);  // small filled squares
        mpDisplay.startingLocations.display = 1;
        int n = 0;
        for (StartingParticle* p = mpStartingParticles; p; p = p->next) p->selected = n++ % 10 == 0 ? 1 : 0;
        grid3DDisplay.gridShell.display = 1;
        grid3DDisplay.gridShell.color = 1;
        // The sample starts every particle on the faces of the well's cell
        // (row 14, column 14, layer 4): seen obliquely, zoomed on the middle
        // of the model.
        orthoMode = 0;
        vwView.lastObliqueTheta = 35;
        vwView.lastObliqueAlpha = 20;
        gsiDoViewMenu(11);
        int w = 0, h = 0;
        rdGetWindowCanvasSize(&w, &h, 0, -1);
        vwiZoomToRectangle(ScreenRect{h / 2 - h / 70, w / 2 - w / 70, h / 2 + h / 70, w / 2 + w / 70}, false);
        drSelectCanvas(0, -1);
        dpDrawScene();
        // Zone 1 fills the model: hidden, the cells of zones 3 (layer 1)
        // and 2 (layer 4, the well's) stand out.
        for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next)
            if (z->material && z->material->id == 1) z->visible = 0;
        dpDrawScene();
        EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(0), "modpath-starting-particles").empty());
    });
}

}  // namespace
}  // namespace starting_pictures_test
