// The starting particles in the scene: one symbol of the display style at
// each particle's position, markers for the selected ones, nothing for a
// particle whose cell the grid no longer has, and nothing while hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "../../../render/geometry/canvas_recorder.h"
#include "../modpath_fixture.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/modpath/display/starting_display.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "toolkit/drawing/draw.h"
#include "support/saved_view.h"

namespace starting_display_test {
namespace {

using mptest::ModpathTest;

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

int markerFigures = 0;
void countFigure(const Mpoint2*, int) { ++markerFigures; }

class StartingDisplay : public ModpathTest {
protected:
    void SetUp() override {
        ModpathTest::SetUp();
        display_ = mpDisplay;
        view_.emplace();
        ortho_ = orthoMode;
        background_ = backgroundColor;
        // Columns 10 wide, two rows, one layer; seen from above at 1 pixel
        // per unit with y up the screen.
        makeGrid(even(3, 10.0), even(2, 10.0), even(1, 10.0));
        dpSetDisplayStyle(&mpDisplay.startingLocations, 4, 12, 1, 4, 0);  // filled squares, size 4, colour 12
        mpDisplay.startingLocations.display = 1;
        vwView.planView = 1;
        vwView.frontView = vwView.sideView = 0;
        vwView.xScale = 1.0, vwView.xOffset = 0.0;
        vwView.yScale = -1.0, vwView.yOffset = 100.0;
        orthoMode = 0;
        backgroundColor = 0;
    }
    void TearDown() override {
        seMarkerRecorder = nullptr;
        mpDeleteAllStartingParticles();
        mpDisplay = display_;
        view_->restore();
        orthoMode = ortho_;
        backgroundColor = background_;
        ModpathTest::TearDown();
    }
    static StartingParticle* add(int i, int j, bool selected) {
        StartingParticle* p = nullptr;
        mpNewStartingParticle(&p);
        p->i = static_cast<std::uint16_t>(i);
        p->j = static_cast<std::uint16_t>(j);
        p->k = 1;
        p->localX = p->localY = p->localZ = 0.5;
        p->selected = selected ? 1 : 0;
        return p;
    }
    MpDisplayOptions display_;
    std::optional<zuvtest::SavedView> view_;
    BYTE ortho_ = 0;
    std::int32_t background_ = 0;
};

TEST_F(StartingDisplay, OneSymbolPerParticleInTheGridAndMarkersForTheSelected) {
    add(1, 1, false);  // centre (5, 15)
    add(2, 3, true);   // centre (25, 5)
    add(5, 1, true);   // row 5: the grid has two
    ASSERT_TRUE(mpStartingParticlesShown());
    CanvasRecorder r;
    r.recordSymbols();
    seMarkerRecorder = countFigure;
    markerFigures = 0;
    mpDrawStartingParticles();
    seMarkerRecorder = nullptr;
    const std::vector<CanvasCall> rects = r.only("rect");
    ASSERT_EQ(rects.size(), 2u);
    // Each square centred on its particle's screen point: x as world x, y
    // 100 - world y. The list runs from the last particle added.
    std::vector<std::pair<double, double>> centres;
    for (const CanvasCall& c : rects) centres.emplace_back(c.a + c.c / 2.0, c.b + c.n / 2.0);
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(centres, (std::vector<std::pair<double, double>>{{5.0, 85.0}, {25.0, 95.0}}));
    EXPECT_GT(markerFigures, 0);  // only the selected particle inside the grid
    const int oneMarker = markerFigures;
    markerFigures = 0;
    seMarkerRecorder = countFigure;
    mpDrawStartingParticles();
    seMarkerRecorder = nullptr;
    EXPECT_EQ(markerFigures, oneMarker);
    std::vector<int> colours;
    for (const CanvasCall& c : r.only("color")) colours.push_back(c.n);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), 12);
}

TEST_F(StartingDisplay, HiddenOrEmptyIsNotShown) {
    EXPECT_FALSE(mpStartingParticlesShown());
    add(1, 1, false);
    EXPECT_TRUE(mpStartingParticlesShown());
    mpDisplay.startingLocations.display = 0;
    EXPECT_FALSE(mpStartingParticlesShown());
}

}  // namespace
}  // namespace starting_display_test
