// The published steady-state sample with 200 starting particles (path-s2)
// read through its response file, then shown: the zone codes as materials
// with their legend, the layers reshaped from the sample's layer data, and
// one symbol for each starting particle.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../../render/geometry/canvas_recorder.h"
#include "../files/mp_files_fixture.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modpath/display/layer_resize.h"
#include "ui/models/modpath/display/starting_display.h"
#include "ui/models/modpath/display/zone_legend.h"
#include "data/models/modpath/display/zone_materials.h"
#include "work/models/modpath/files/response_file.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "support/message_log.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/drawing/draw.h"
#include "support/test_data.h"
#include "support/saved_view.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

const std::string kSamples = zuvtest::testData("modpath-3.2/data/");

class DemoSample : public mptest::MpFilesTest {
protected:
    void SetUp() override {
        MpFilesTest::SetUp();
        display_ = mpDisplay;
        view_.emplace();
        ortho_ = orthoMode;
        background_ = backgroundColor;
        origin_ = gd3DGrid.originZ;
        ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s2.rsp");
        // The sample names its files "../data/...": it is read from a
        // scratch copy of that folder.
        const std::filesystem::path data = dir_.path() / "data";
        std::filesystem::create_directories(data);
        for (const auto& e : std::filesystem::directory_iterator(kSamples))
            std::filesystem::copy_file(e.path(), data / e.path().filename());
        data_ = data.string() + "/";
        ouSetStartDirectory(data_.c_str());
        sampleFlowModel(false);
        zuvtest::MessageLog log;
        ASSERT_TRUE(mpiImportResponseFile((data_ + "path-s2.rsp").c_str()));
        ASSERT_TRUE(log.empty()) << log.texts().front();
    }
    void TearDown() override {
        mpRestoreOwnMaterials();
        mpDeleteAllStartingParticles();
        mpDisplay = display_;
        view_->restore();
        orthoMode = ortho_;
        backgroundColor = background_;
        gd3DGrid.originZ = origin_;
        MpFilesTest::TearDown();
    }
    std::string data_;
    MpDisplayOptions display_;
    std::optional<zuvtest::SavedView> view_;
    BYTE ortho_ = 0;
    std::int32_t background_ = 0;
    double origin_ = 0.0;
};

TEST_F(DemoSample, ZoneLegendLayersAndStartingParticles) {
    // Zone codes shown: layer 1's zone 3 comes before layer 4's zone 2.
    mpDisplay.displayZoneCodes = 1;
    mpDisplay.displayZoneLegend = 1;
    mpSetZoneMaterialDisplay(true);
    ASSERT_TRUE(mpZoneLegendShown());
    {
        CanvasRecorder r;
        int y = 800;
        mpDrawZoneLegend(600, &y);
        EXPECT_EQ(r.texts, (std::vector<std::string>{"zonecode 1", "zonecode 3", "zonecode 2", "MODPATH Zones"}));
    }

    // The sample's rectangular layer data: ZBL1 220, thicknesses 100, 50,
    // 50, 50, 50.
    ASSERT_EQ(mpLayerData->igrid, 1);
    EXPECT_EQ(mpLayerData->bottomElevation, 220.0);
    EXPECT_EQ(mpLayerData->aquiferThickness, (std::vector<double>{100, 50, 50, 50, 50}));
    ASSERT_TRUE(mpiResizeLayersForDisplay());
    EXPECT_EQ(gd3DGrid.originZ, 20.0);
    EXPECT_EQ(std::vector<double>(gd3DGrid.coordZ, gd3DGrid.coordZ + 6),
              (std::vector<double>{0, 50, 100, 150, 200, 300}));

    // Every one of the 200 particles gets its symbol, seen from above at
    // 0.05 pixels a unit: the grid's 8060 units square fills 403 pixels.
    ASSERT_EQ(mpGetStartingParticleCount(), 200);
    dpSetDisplayStyle(&mpDisplay.startingLocations, 4, 12, 1, 4, 0);  // filled squares, size 4
    mpDisplay.startingLocations.display = 1;
    orthoMode = 0;
    vwView.planView = 1;
    vwView.frontView = vwView.sideView = 0;
    vwView.xScale = 0.05, vwView.xOffset = 0.0;
    vwView.yScale = -0.05, vwView.yOffset = 400.0;
    CanvasRecorder r;
    r.recordSymbols();
    mpDrawStartingParticles();
    const std::vector<CanvasCall> squares = r.only("rect");
    EXPECT_EQ(squares.size(), 200u);
    for (const CanvasCall& c : squares) {
        EXPECT_GE(c.a + c.c / 2.0, 0.0);
        EXPECT_LE(c.a + c.c / 2.0, 403.0);
        EXPECT_GE(c.b + c.n / 2.0, -3.0);
        EXPECT_LE(c.b + c.n / 2.0, 400.0);
    }
}

}  // namespace
