// The starting-particle tool in the program: which particle a click picks,
// what a box takes, how shift adds and toggles, and the double click that
// opens Release Times only while particles are tracked forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ui/models/modpath/starting/release_times_dialog.h"
#include "ui/models/modpath/starting/starting_tool.h"
#include "program_fixture.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/toolkit.h"

namespace starting_tool_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

class StartingToolTest : public mptest::ModpathProgramTest {
protected:
    void TearDown() override {
        mpDeleteAllStartingParticles();
        ModpathProgramTest::TearDown();
    }
    // Columns 3, 4, 5, 6, 7 wide, rows 2 deep from y 8 down, layers 10
    // thick from z 30 down. Particles at the middle of cells (1, 1, 1) and
    // (4, 5, 3), and one in a layer the grid does not have.
    void setUpParticles() {
        // Run this inside inProgram and before firstAt or secondAt are used. It rebuilds grid,
        // model and particles, so earlier particle pointers are no longer valid.
        resetGrid();
        makeModel(1);
        mpDeleteAllStartingParticles();
        // New particles go to the head, so the list reads in reverse: (1, 1, 1), (4, 5, 3), and
        // the one outside the grid last.
        for (const auto& c : {std::array<int, 3>{9, 1, 1}, {4, 5, 3}, {1, 1, 1}}) {
            StartingParticle* p = nullptr;
            mpNewStartingParticle(&p);
            p->i = static_cast<std::uint16_t>(c[0]);
            p->j = static_cast<std::uint16_t>(c[1]);
            p->k = static_cast<std::uint16_t>(c[2]);
            // Local coordinates run across the cell, so 0.5 in all three is its middle.
            p->localX = p->localY = p->localZ = 0.5;
            const double t = 0.0;
            // One release time of 0, the value the double-click test finds unchanged when tracking
            // backward.
            mpSetReleaseTimes(p, &t, 1);
        }
        first_ = mpStartingParticles;
        second_ = first_->next;
    }
    // The pixel of a world point, as the screen shows it.
    static POINT pixel(double x, double y, double z) {
        double sx = 0.0, sy = 0.0;
        // Needs the view matrices that inProgram builds. The result is rounded to the nearest
        // whole pixel, as a mouse position would be.
        vwWorldToScreen(x, y, z, &sx, &sy);
        return POINT{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
    }
    // Half of column width 3 gives x 1.5, half a row down from 8 gives y 7, and half a layer down
    // from 30 gives z 25.
    static POINT firstAt() { return pixel(1.5, 7.0, 25.0); }
    static POINT secondAt() { return pixel(21.0, 1.0, 5.0); }
    // One digit for each particle from the head, so "110" means the first two. The last digit
    // belongs to the particle outside the grid and stays 0 throughout these tests.
    std::string selected() const {
        std::string s;
        for (const StartingParticle* p = mpStartingParticles; p; p = p->next) s += p->selected ? '1' : '0';
        return s;
    }
    StartingParticle* first_ = nullptr;   // cell (1, 1, 1)
    StartingParticle* second_ = nullptr;  // cell (4, 5, 3)
};

TEST_F(StartingToolTest, ClickPicksTheNearestDrawnParticle) {
    inProgram([&] {
        setUpParticles();
        const POINT a = firstAt(), b = secondAt();
        struct Case {
            const char* what;
            int x, y;
            const StartingParticle* want;
        };
        // The pick has a tolerance: 3 pixels across and 2 up still hit, 40 each way miss and give
        // null.
        const std::vector<Case> cases = {
            {"on the first", a.x, a.y, first_},
            {"a few pixels off the first", a.x + 3, a.y - 2, first_},
            {"on the second", b.x, b.y, second_},
            {"far from both", a.x + 40, a.y + 40, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(mpiFindStartingParticleAt(c.x, c.y), c.want);
        }
    });
}

TEST_F(StartingToolTest, BoxTakesTheParticlesInside) {
    inProgram([&] {
        setUpParticles();
        const POINT a = firstAt(), b = secondAt();
        // ScreenRect is filled as top, left, bottom, right, with y before x. Taking the smaller
        // and larger values keeps the box valid whichever particle is higher or further left.
        const ScreenRect both{std::min(a.y, b.y) - 5, std::min(a.x, b.x) - 5, std::max(a.y, b.y) + 5,
                              std::max(a.x, b.x) + 5};
        const ScreenRect aroundFirst{a.y - 5, a.x - 5, a.y + 5, a.x + 5};
        mpiSelectStartingParticlesIn(aroundFirst);
        EXPECT_EQ(selected(), "100");
        // The particle outside the grid is not taken.
        mpiSelectStartingParticlesIn(both);
        EXPECT_EQ(selected(), "110");
        mpiClearSelectedStartingParticles();
        EXPECT_EQ(selected(), "000");
    });
}

TEST_F(StartingToolTest, ClicksSelectShiftAddsAndToggles) {
    inProgram([&] {
        setUpParticles();
        const POINT a = firstAt(), b = secondAt();
        struct Step {
            int shift, x, y;
            std::string want;
        };
        // Each step starts from the selection the last one left: a plain click selects the first,
        // shift adds the second, shift on the first takes it out, a plain click replaces the
        // selection, and one on empty space clears it.
        const std::vector<Step> steps = {
            {0, a.x, a.y, "100"},           {1, b.x, b.y, "110"}, {1, a.x, a.y, "010"},
            {0, a.x, a.y, "100"},           {0, a.x + 40, a.y + 40, "000"},
        };
        for (const Step& s : steps) {
            // The second argument is the double-click flag, 0 for single clicks.
            mpStartingParticleTool(s.shift, 0, s.x, s.y);
            EXPECT_EQ(selected(), s.want) << s.shift << " at " << s.x << ", " << s.y;
        }
    });
}

TEST_F(StartingToolTest, DoubleClickOpensReleaseTimesOnlyWhenTrackingForward) {
    for (int backward : {0, 1}) {
        SCOPED_TRACE(backward ? "backward" : "forward");
        inProgram([&] {
            setUpParticles();
            mpGeneralOptions->trackBackward = backward;
            const POINT a = firstAt();
            bool opened = false;
            // In the backward round this step never runs, so the test looks at opened and does not
            // ask whether the script finished.
            zuvtest::IdleScript script({zuvtest::whenShown(kMpReleaseTimesDialog, [&] {
                opened = true;
                zuvtest::typeInto(kMpReleaseTimesDialog, 7, "42");
                zuvtest::clickItem(kMpReleaseTimesDialog, 1);
            })});
            mpStartingParticleTool(0, 1, a.x, a.y);
            EXPECT_EQ(opened, backward == 0);
            // The double click selects the particle in both directions, whether or not the dialog
            // opens.
            EXPECT_EQ(selected(), "100");
            // Forward, the typed 42 is stored by OK; backward, the time from setUpParticles stays.
            EXPECT_EQ(first_->releaseTimes, std::vector<double>{backward ? 0.0 : 42.0});
            EXPECT_FALSE(tkFindWindow(kMpReleaseTimesDialog, 1, 0));
        });
    }
}

}  // namespace
}  // namespace starting_tool_test
