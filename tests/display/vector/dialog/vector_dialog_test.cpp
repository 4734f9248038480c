// The "Vector Options" dialog driven headless through the real program's
// Data menu: what it shows, what greys, the suffix of n, Cancel, Defaults
// and the rebuild on OK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../datasets/scratch.h"
#include "../../../grid/grid_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "data/grid/grid_display_options.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "foundation/trilist.h"
#include "render/scene/scene_extents.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

constexpr int kDialog = 74;

// Looks the control up on each call, so it also works after the dialog has been closed and opened
// again.
std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kDialog, id)); }
bool enabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

class VectorDialog : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the options are saved and
        // restored while it is in place.
        ProgramRunTest::SetUp();
        saved_ = vectorOptions;
        savedDisplay_ = grid2DDisplay;
        // Starts with optionsRead at 0, which lets the first test see that opening the dialog and
        // pressing OK leaves it at 1.
        vectorOptions = VectorOptions{};
    }
    void TearDown() override {
        vectorOptions = saved_;
        grid2DDisplay = savedDisplay_;
        ProgramRunTest::TearDown();
    }

private:
    VectorOptions saved_;
    Grid2DDisplayOptions savedDisplay_;
};

TEST_F(VectorDialog, VaryColourThenOkRebuildsTheGridsArrows) {
    // The steps run only inside run(), long after they are written down here, and capture these
    // locals by reference. The grid is a pointer because the first step builds it and it must
    // outlive that step.
    std::unique_ptr<BuiltGrid> grid;
    DataSetList& list = gd2DGrid.vectorDataSets;
    bool greyBefore = false, liveAfter = false;
    std::string suffix, title;
    const Steps steps =
        Steps{step([&] {
            // A mesh-centred grid of 2 x 1 cells: six nodes, each with a vector.
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 10, 20},
                                               std::vector<double>{0, 10}, std::vector<double>{}, 0, 0, 0, 0, 0);
            ASSERT_TRUE(grid->built());
            std::vector<float> values;
            for (int id = 1; id <= 6; ++id) {
                GridNode* n = gd2DGrid.nodes[id - 1];
                n->vector[0] = float(id);
                n->vector[1] = 1.0f;
                n->active = n->shown = 1;
                // The data set takes three floats for each node and repeats the vector stored on
                // the node itself.
                values.insert(values.end(), {float(id), 1.0f, 0.0f});
            }
            list.active = makeDataSet(&list, "flow", {{0.0, values, {}}}, 0, dok2DGrid, true);
            ASSERT_NE(list.active, nullptr);
            grid2DDisplay.displayVectors = 1;
            gsSwitchModule(7);
            // The default length follows the size of the scene.
            BYTE empty = 0;
            // Must follow the building of the grid, or the extents would not include it.
            vwComputeSceneExtents(&empty, 0);
        })} +
        menu({"Data", "Vector Opts..."}) +
        Steps{zuvtest::whenShown(kDialog,
                                 [&] {
                                     title = zuvtest::text(tkGetWindowHandle(kDialog));
                                     // The untouched n is 3, hence the "rd" checked at the end.
                                     suffix = shown(24);
                                     // Items 26, 32 and 28 depend on check box 21 and are grey
                                     // while it is off. The state is kept in a variable and tested
                                     // after the run.
                                     greyBefore = !enabled(26) && !enabled(32) && !enabled(28);
                                     zuvtest::toggleCheck(kDialog, 21);
                                 }),
              step([&] {
                  // Read in a step of its own, after the one that toggled the box.
                  liveAfter = enabled(26) && enabled(32) && enabled(28);
                  EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(kDialog), "vector-options-dialog").empty());
                  // Item 1 is OK, and item 2 in the next test is Cancel.
                  zuvtest::clickItem(kDialog, 1);
              }),
              [] { return !tkIsWindowShown(kDialog); },
              step([&] {
                  EXPECT_EQ(vectorOptions.varyColorWithMagnitude, 1);
                  EXPECT_EQ(vectorOptions.optionsRead, 1);
                  const TriList* arrows = gridVectorTriList(0);
                  ASSERT_NE(arrows, nullptr);
                  // Six nodes with 7 vertices for each flat arrow make 42.
                  EXPECT_EQ(arrows->nverts, 6 * 7);
                  EXPECT_EQ(vectorOptions.default2DGridType, 0);
              })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(title, "Vector Options");
    EXPECT_EQ(suffix, "rd vector");
    EXPECT_TRUE(greyBefore);
    EXPECT_TRUE(liveAfter);
    // The list sits in the global grid header, so its data sets are deleted before the grid is let
    // go, and both only after the run has ended.
    fnDeleteAllFunctions(&list);
    grid.reset();
}

TEST_F(VectorDialog, SuffixCancelAndDefaultsWithoutData) {
    // Options read before: the ratio shows in exponent form.
    vectorOptions.optionsRead = 1;
    // Small enough to be shown with an exponent; the test looks only for the letter e, not for the
    // exact digits.
    vectorOptions.lengthRatio = 2.5e-4;
    vectorOptions.arrowLength = 7.0;
    vectorOptions.default3DGridType = 1;
    std::string ratio, afterTwo, afterFive, lengthAfterDefaults, ratioAfterDefaults;
    const Steps steps =
        Steps{step([] { gsSwitchModule(3); })} + menu({"Data", "Vector Opts..."}) +
        Steps{zuvtest::whenShown(kDialog,
                                 [&] {
                                     ratio = shown(19);
                                     // Changes the head width and n in the dialog only; the Cancel
                                     // further down must leave both globals as they were.
                                     zuvtest::typeInto(kDialog, 9, "55");
                                     zuvtest::typeInto(kDialog, 23, "2");
                                 }),
              step([&] {
                  // The suffix follows the typed number at once, without OK: 2 gives "nd" and 5
                  // gives "th".
                  afterTwo = shown(24);
                  zuvtest::typeInto(kDialog, 23, "5");
              }),
              step([&] {
                  afterFive = shown(24);
                  zuvtest::clickItem(kDialog, 2);
              }),
              [] { return !tkIsWindowShown(kDialog); },
              step([&] {
                  // These are the initial values from SetUp, not the typed 55 and 5.
                  EXPECT_EQ(vectorOptions.headWidth, 20.0) << "Cancel restores";
                  EXPECT_EQ(vectorOptions.nthValue, 3);
                  EXPECT_EQ(vectorOptions.arrowLength, 7.0);
              })} +
        menu({"Data", "Vector Opts..."}) +
        Steps{zuvtest::whenShown(kDialog, [&] { zuvtest::clickItem(kDialog, 25); }),
              step([&] {
                  // Read after the Defaults button, item 25, has done its work. The preset length
                  // of 7 and ratio of 2.5e-4 must have given way to 1.
                  lengthAfterDefaults = shown(6);
                  ratioAfterDefaults = shown(19);
                  zuvtest::clickItem(kDialog, 2);
              }),
              [] { return !tkIsWindowShown(kDialog); }};
    EXPECT_TRUE(run(steps));
    EXPECT_NE(ratio.find('e'), std::string::npos) << ratio;
    EXPECT_EQ(afterTwo, "nd vector");
    EXPECT_EQ(afterFive, "th vector");
    // No TIN: the defaults give a length and ratio of 1.
    EXPECT_EQ(lengthAfterDefaults, "1.00");
    EXPECT_EQ(ratioAfterDefaults, "1.0000");
}

}  // namespace
