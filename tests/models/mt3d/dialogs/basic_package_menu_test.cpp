// A transport model made from the MT3D/RT3D menu of the program: New, RT3D,
// a user-defined reaction from the full list, two species, output times
// from the series and ICBUND, after which the menu offers the packages.
#include <gtest/gtest.h>

#include <optional>

#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "platform/window/input.h"
#include "render/view/view.h"
#include "support/frame_runner.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "ui/common/module_state.h"
#include "support/own_materials.h"

namespace basic_package_menu_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::pickCombo;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Dialog numbers as the toolkit calls take them, except kMtMenu, which is the menu whose items are
// run and queried below.
constexpr int kBasic = 169, kPackages = 170, kOutput = 171, kSpecies = 282, kTable = 70, kRules = 84,
              kLayerArray = 116, kMtMenu = 8;

class BasicPackageMenuTest : public mtdialogtest::DialogTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        DialogTest::SetUp();
        // Emplaced only after the base fixture is set up, and reset only after it is torn down, so
        // the test's materials outlast everything the base does in between.
        materials_.emplace();
    }
    void TearDown() override {
        DialogTest::TearDown();
        materials_.reset();
    }
};

TEST_F(BasicPackageMenuTest, ART3DModelMadeThroughEveryDialogEnablesThePackageItems) {
    makeGrid(lines(10), lines(10), lines(3));
    // Filled inside the frame and checked after runWithFrame returns, when the dialogs are gone
    // and can no longer be asked.
    bool defineSpeciesOffered = false;
    std::string png;
    std::vector<bool> packageItems;
    zuvtest::runWithFrame([&] {
        currentMenuIndex = 7;
        gsLoadModuleMenu(7);
        vwAllocViewMatrices();
        vwBuildViewMatrix();
        // The steps run in this order, each waiting for its dialog to show. The script has to
        // exist before the menu call, because that call runs the whole chain of dialogs and the
        // steps are done by the time it returns.
        zuvtest::IdleScript script({
            whenShown(kBasic, [] { clickItem(kBasic, 3); }),
            whenShown(kBasic, [] { zuvtest::chooseRadio(kBasic, 49, 50, 50); }),
            whenShown(kBasic,
                      [] {
                          // Shift goes down before the click that opens the packages dialog and
                          // comes up in the next step, once that dialog is shown, so it is held
                          // while the reaction list is filled.
                          platform::wmInputKey(VK_SHIFT, true);
                          clickItem(kBasic, 7);
                      }),
            whenShown(kPackages,
                      [] {
                          platform::wmInputKey(VK_SHIFT, false);
                          zuvtest::toggleCheck(kPackages, 6);
                      }),
            whenShown(kPackages,
                      [] {
                          // Entries count from 0, so with eleven of them the pick of 10 is the
                          // last one, and it comes back below as reaction type 10.
                          EXPECT_EQ(mtdialogtest::comboCount(kPackages, 23), 11) << "Shift asks for the full list";
                          pickCombo(kPackages, 23, 10);
                          clickItem(kPackages, 1);
                      }),
            whenShown(kBasic,
                      [&] {
                          // Read before the click, since the click moves on to the species dialog.
                          defineSpeciesOffered = enabledItem(kBasic, 47);
                          clickItem(kBasic, 47);
                      }),
            whenShown(kSpecies, [] { clickItem(kSpecies, 5); }),
            whenShown(kSpecies, [] { clickItem(kSpecies, 5); }),
            whenShown(kSpecies, [] { zuvtest::toggleCheck(kSpecies, 12); }),
            whenShown(kSpecies, [] { clickItem(kSpecies, 1); }),
            whenShown(kBasic, [] { clickItem(kBasic, 8); }),
            whenShown(kOutput, [] { zuvtest::chooseRadio(kOutput, 34, 36, 34); }),
            whenShown(kOutput, [] { clickItem(kOutput, 3); }),
            whenShown(kTable, [] { clickItem(kTable, 3); }),
            whenShown(kRules, [] { clickItem(kRules, 1); }),
            whenShown(kTable, [] { clickItem(kTable, 1); }),
            whenShown(kOutput, [] { clickItem(kOutput, 1); }),
            whenShown(kBasic, [] { clickItem(kBasic, 11); }),
            whenShown(kLayerArray, [] { clickItem(kLayerArray, 1); }),
            whenShown(kBasic,
                      [&] {
                          // The picture is taken first because the next click closes the dialog.
                          png = zuvtest::savePng(tkGetWindowHandle(kBasic), "mt3d-basic-transport-package");
                          clickItem(kBasic, 1);
                      }),
        });
        BYTE quit = 0;
        gsiDo3DGridMenu(&quit, kMtMenu, 12);
        EXPECT_TRUE(script.finished());
        // The package items ask to be enabled by the model's state; those
        // whose dialogs this build carries are.
        bool wished[kMtMenuItemCount];
        mtiMenuWishes(wished);
        // The vector starts at item 12, so position 0 is item 12 and position 4 is item 16.
        for (int item : {12, 13, 14, 15, 16}) packageItems.push_back(wished[item]);
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 12));
        EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, 1)) << "Save Simulation";
        vwFreeViewMatrices();
    });
    EXPECT_TRUE(defineSpeciesOffered);
    EXPECT_FALSE(png.empty());
    // Stops the test here if no model was made, as the checks below dereference mtSpecies and
    // mtOutput.
    ASSERT_NE(mtBasic, nullptr);
    EXPECT_EQ(mtModelKind, 1);
    EXPECT_EQ(mtRT3DReactionType, 10);
    EXPECT_EQ(mtTrnop.reaction, 1);
    // One species for each of the two clicks on item 5; the single toggle of item 12 leaves one of
    // the two mobile.
    EXPECT_EQ(speciesNames().size(), 2u);
    EXPECT_EQ(mtSpecies->mobileCount, 1);
    // The script types no times: all twelve come from accepting the rules dialog, opened from the
    // table, as it stands.
    EXPECT_EQ(mtOutput->printTimes.size(), 12u);
    EXPECT_NE(mtrtChemical, nullptr) << "OK makes the packages switched on";
    // Basic Transport Package, and of the packages only the reaction.
    EXPECT_EQ(packageItems, (std::vector<bool>{true, false, false, false, true}));
}

}  // namespace
}  // namespace basic_package_menu_test
