// The SEEP2D option dialogs reached from the SEEP2D menu: display options
// (with the Materials Editor for the base material), analysis options and
// the checker's options.
#include <gtest/gtest.h>

#include <cstring>

#include "../seep2d_fixture.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "platform/controls/controls.h"
#include "ui/models/seep2d/seep2d_check.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/datasets/material_dialogs.h"

namespace {

// The index of the SEEP2D menu among the menus of the 2D mesh module, as gsiDo2DMeshMenu expects
// it.
constexpr int kSeepMenu = 7;
// Resource numbers of the dialogs. The scripts use them to wait for a dialog and to reach its
// items, so they have to match the resources.
constexpr int kDisplay = 255, kAnalysis = 257, kOptions = 259, kMaterials = 95;

// Sends the choice through the menu handler, so the route from the menu to the dialog is tested
// too. The handler needs somewhere to put its quit flag, which no test here looks at.
void pick(int item) {
    BYTE quit = 0;
    gsiDo2DMeshMenu(&quit, kSeepMenu, item);
}

template <typename Body>
void inProgram(Body body) {
    // The frame, the module's menus and the view matrices are set up before the fixture. The inner
    // block ends the fixture's life before the matrices are freed, so its cleanup can still use
    // the view.
    zuvtest::runWithFrame([&] {
        currentMenuIndex = 3;
        gsLoadModuleMenu(3);
        vwAllocViewMatrices();
        vwBuildViewMatrix();
        {
            seeptest::Seep2D f;
            // One node is enough for the menu to count the mesh as present; on an empty mesh just
            // the reading items and item 4 are enabled.
            f.node(1, 0, 0);
            // The display options are global, so a copy is kept and put back after the body. A
            // failed ASSERT in the body returns from the lambda alone, and the restore still runs.
            const Seep2DDisplayOptions saved = spDisplay;
            body(f);
            spDisplay = saved;
        }
        vwFreeViewMatrices();
    });
}

TEST(Seep2DDialogs, DisplayOptionsCancelPutsEveryStyleBack) {
    inProgram([](seeptest::Seep2D&) {
        // Known starting values that differ from what the script sets, so the comparison after
        // Cancel means something: 8 is changed to 2 and back, and 0 is toggled and back.
        spDisplay.flowRate.u.symbol.shape = 8;
        spDisplay.head.u.symbol.shape = 7;
        spDisplay.flowLines.display = 0;
        // The script is made before the menu choice because its steps run while the dialog is open
        // and pick has not yet returned.
        zuvtest::IdleScript script({zuvtest::whenShown(kDisplay, [&] {
            zuvtest::savePng(GetParent(zuvtest::dialogItem(kDisplay, 1)), "seep2d_display_options");
            zuvtest::toggleCheck(kDisplay, 16);  // flow lines on
            // What the symbol picker leaves in the flow-rate style.
            spDisplay.flowRate.u.symbol.shape = 2;
            // Item 2 is Cancel. The shape was written straight into spDisplay, past the dialog's
            // own controls, so Cancel has to restore the styles from a copy taken when the dialog
            // opened.
            zuvtest::clickItem(kDisplay, 2);
        })});
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(spDisplay.flowRate.u.symbol.shape, 8);
        EXPECT_EQ(spDisplay.head.u.symbol.shape, 7);
        EXPECT_EQ(spDisplay.flowLines.display, 0);

        // The same toggle with OK, item 1. It starts from the 0 that Cancel restored, so one
        // toggle must give 1; a Cancel that had left the flow lines on would make this end at 0.
        zuvtest::IdleScript ok({zuvtest::whenShown(kDisplay, [&] {
            zuvtest::toggleCheck(kDisplay, 16);
            zuvtest::clickItem(kDisplay, 1);
        })});
        pick(10);
        EXPECT_TRUE(ok.finished());
        EXPECT_EQ(spDisplay.flowLines.display, 1);
    });
}

TEST(Seep2DDialogs, TheMaterialShownLastInTheEditorBecomesTheBaseMaterial) {
    inProgram([](seeptest::Seep2D& f) {
        Material* sand = f.material(7);
        std::snprintf(sand->name, sizeof sand->name, "%s", "sand");
        // The default material is the base at first, so the name shown before the edit differs
        // from "sand" and the change can be seen.
        seep2dModel.baseMaterial = mlDefaultListMaterial;
        std::string shownBefore, shownAfter;
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kDisplay,
                                [&] {
                                    // Item 19 shows the name of the base material, and item 3
                                    // opens the Materials Editor on top of the display options.
                                    shownBefore = zuvtest::text(zuvtest::dialogItem(kDisplay, 19));
                                    zuvtest::clickItem(kDisplay, 3);
                                }),
             zuvtest::whenShown(kMaterials,
                                [&] {
                                    // The row of "sand", clicked as the user would.
                                    const auto rows = zuvtest::listRows(kMaterials, 53);
                                    // If no row contains "sand" this stays 0 and the first row is
                                    // clicked, which the later comparison with sand then reports
                                    // unless that row is sand after all.
                                    int row = 0;
                                    for (std::size_t i = 0; i < rows.size(); ++i)
                                        if (rows[i].find("sand") != std::string::npos) row = static_cast<int>(i);
                                    const int height = static_cast<int>(
                                        SendMessageA(zuvtest::dialogItem(kMaterials, 53), LB_GETITEMHEIGHT, 0, 0));
                                    // Aims at the middle of the row: with a row height of 16, row
                                    // 2 is clicked at y = 2 * 16 + 8 = 40. This counts from the
                                    // top of the list, so it holds while the list is not scrolled.
                                    zuvtest::clickAt(kMaterials, 53, 10, row * height + height / 2);
                                }),
             [&] {
                 // OK in the editor is a step of its own, after the click on the row, and
                 // returning true tells the script to go on.
                 zuvtest::clickItem(kMaterials, 1);
                 return true;
             },
             [&] {
                 // The editor has closed by now and the display options are in front again. The
                 // name is read before OK, which shows that the dialog refreshes it at once.
                 shownAfter = zuvtest::text(zuvtest::dialogItem(kDisplay, 19));
                 zuvtest::clickItem(kDisplay, 1);
                 return true;
             }});
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(seep2dModel.baseMaterial, sand);
        EXPECT_EQ(shownAfter, "sand");
        EXPECT_NE(shownBefore, "sand");
    });
}

// Material Properties... edits the SEEP2D values of the material chosen in
// its list; OK writes them back.
TEST(Seep2DDialogs, MaterialPropertiesGiveTheChosenMaterialItsSoilValues) {
    constexpr int kSeepMaterials = 258;
    inProgram([](seeptest::Seep2D& f) {
        Material* sand = f.material(7);
        std::snprintf(sand->name, sizeof sand->name, "%s", "sand");
        // The name was set directly, so the list is put back into name order before the dialog
        // shows it.
        mlSortMaterialsByName(mlMaterialList);
        seep2dModel.unconfined = 1;
        // Type 1 uses seepKro and seepHo and not the van Genuchten values, which decides the edits
        // that must be enabled.
        seep2dModel.modelType = 1;
        // Both start as the opposite of what is expected, so a step that never ran would fail the
        // test.
        bool koEnabled = false, alphaEnabled = true;
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kSeepMaterials,
                                [&] {
                                    const auto rows = zuvtest::listRows(kSeepMaterials, 53);
                                    int row = 0;
                                    for (std::size_t i = 0; i < rows.size(); ++i)
                                        if (rows[i].find("sand") != std::string::npos) row = static_cast<int>(i);
                                    const int height = static_cast<int>(SendMessageA(
                                        zuvtest::dialogItem(kSeepMaterials, 53), LB_GETITEMHEIGHT, 0, 0));
                                    zuvtest::clickAt(kSeepMaterials, 53, 10, row * height + height / 2);
                                }),
             [&] {
                 // Returning false keeps the step waiting. The enabled states and the typing make
                 // sense once the click has made sand the current material of the dialog.
                 if (!mlDialogCurrentMaterial || std::strcmp(mlDialogCurrentMaterial->name, "sand") != 0) return false;
                 koEnabled = zuvtest::enabled(zuvtest::dialogItem(kSeepMaterials, 20));
                 alphaEnabled = zuvtest::enabled(zuvtest::dialogItem(kSeepMaterials, 7));
                 zuvtest::typeInto(kSeepMaterials, 20, "0.25");
                 return true;
             },
             [&] {
                 // Waits until the typed text has reached the material the dialog is working on.
                 // Pressing OK earlier could close the dialog before the edit was taken over.
                 if (mlDialogCurrentMaterial->seepHo != 0.25) return false;
                 zuvtest::clickItem(kSeepMaterials, 1);
                 return true;
             }});
        pick(8);
        EXPECT_TRUE(script.finished());
        // 0.25 is exact in binary, so a plain comparison is enough.
        EXPECT_EQ(sand->seepHo, 0.25);
        EXPECT_EQ(mlCurrentMaterial, sand);
        EXPECT_TRUE(koEnabled);
        EXPECT_FALSE(alphaEnabled);
    });
}

TEST(Seep2DDialogs, AnalysisOptionsEnableTheModelTypeOnlyWhileUnconfined) {
    inProgram([](seeptest::Seep2D&) {
        seep2dModel.unconfined = 0;
        seep2dModel.modelType = 0;
        seep2dModel.datum = 0.0;
        // Both start false, so each must be set by its own step of the script.
        bool greyedWhileConfined = false, enabledWhileUnconfined = false;
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kAnalysis,
                                [&] {
                                    zuvtest::savePng(GetParent(zuvtest::dialogItem(kAnalysis, 1)),
                                                     "seep2d_analysis_options");
                                    greyedWhileConfined = !IsWindowEnabled(zuvtest::dialogItem(kAnalysis, 27));
                                    EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(kAnalysis, 8)),
                                              "Axisymmetric flow");
                                    // The arguments are the first and last button of the group and
                                    // the one to choose. Button 35 is unconfined and 34 confined.
                                    zuvtest::chooseRadio(kAnalysis, 34, 35, 35);
                                }),
             [&] {
                 // Looked at in a later step, once the dialog has dealt with the click and enabled
                 // the group. Button 27, the middle of 26 to 28, stands for model type 1.
                 enabledWhileUnconfined = IsWindowEnabled(zuvtest::dialogItem(kAnalysis, 27));
                 zuvtest::chooseRadio(kAnalysis, 26, 28, 27);
                 zuvtest::typeInto(kAnalysis, 4, "12.5");
                 zuvtest::clickItem(kAnalysis, 1);
                 return true;
             }});
        pick(7);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(greyedWhileConfined);
        EXPECT_TRUE(enabledWhileUnconfined);
        EXPECT_EQ(seep2dModel.unconfined, 1);
        EXPECT_EQ(seep2dModel.modelType, 1);
        EXPECT_DOUBLE_EQ(seep2dModel.datum, 12.5);

        // Cancel puts the values back.
        zuvtest::IdleScript cancel({zuvtest::whenShown(kAnalysis, [&] {
            zuvtest::chooseRadio(kAnalysis, 34, 35, 34);
            zuvtest::typeInto(kAnalysis, 4, "3");
            zuvtest::clickItem(kAnalysis, 2);
        })});
        // The dialog returns true here although it is closed with Cancel, so the result does not
        // tell OK from Cancel; the model's values do.
        EXPECT_TRUE(spAnalysisOptionsDialog());
        EXPECT_EQ(seep2dModel.unconfined, 1);
        EXPECT_DOUBLE_EQ(seep2dModel.datum, 12.5);
    });
}

TEST(Seep2DDialogs, CheckOptionsWorkOnACopyAndTheMaximumFollowsTheChoice) {
    inProgram([](seeptest::Seep2D&) {
        const Seep2DCheckOptions saved = seep2dCheckOptions;
        // Starts from the default options, in which the maximum is in use and warnings are not
        // suppressed. The checks on item 3 and on suppressWarnings depend on this.
        seep2dCheckOptions = Seep2DCheckOptions();
        bool maximumOn = false, maximumOff = true;
        zuvtest::IdleScript script(
            {zuvtest::whenShown(kOptions,
                                [&] {
                                    zuvtest::savePng(GetParent(zuvtest::dialogItem(kOptions, 1)),
                                                     "seep2d_check_options");
                                    maximumOn = IsWindowEnabled(zuvtest::dialogItem(kOptions, 3));
                                    zuvtest::toggleCheck(kOptions, 8);
                                    // Button 15 is the choice without a maximum, so the edit in
                                    // item 3 must become disabled. It is read in the next step,
                                    // after the dialog has handled the click.
                                    zuvtest::chooseRadio(kOptions, 15, 16, 15);
                                }),
             [&] {
                 maximumOff = IsWindowEnabled(zuvtest::dialogItem(kOptions, 3));
                 zuvtest::clickItem(kOptions, 2);
                 return true;
             }});
        spCheckOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(maximumOn);
        EXPECT_FALSE(maximumOff);
        EXPECT_EQ(seep2dCheckOptions.suppressWarnings, 0) << "Cancel drops the copy";

        // Cancel also dropped the choice of button 15, so the maximum is enabled again and the 9
        // can be typed without choosing a button first.
        zuvtest::IdleScript ok({zuvtest::whenShown(kOptions, [&] {
            zuvtest::toggleCheck(kOptions, 8);
            zuvtest::typeInto(kOptions, 3, "9");
            zuvtest::clickItem(kOptions, 1);
        })});
        spCheckOptionsDialog();
        EXPECT_EQ(seep2dCheckOptions.suppressWarnings, 1);
        EXPECT_EQ(seep2dCheckOptions.maximumRepeated, 9);
        // inProgram restores the display options but not these, so the test puts them back for the
        // ones that follow.
        seep2dCheckOptions = saved;
    });
}

}  // namespace
