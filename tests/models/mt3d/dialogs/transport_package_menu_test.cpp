// The advection, dispersion and chemical reaction package dialogs reached
// from the MT3D/RT3D menu of the program on an MT3D model with every
// optional package switched on.
#include <gtest/gtest.h>

#include <optional>

#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "work/models/mt3d/files/super_file.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "ui/select/selection/grid_selection.h"
#include "support/scratch.h"
#include "render/view/view.h"
#include "support/frame_runner.h"
#include "support/message_log.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "ui/common/module_state.h"
#include "support/own_materials.h"

namespace transport_package_menu_test {
namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

// kMtMenu is the menu number handed to the menu handler; the other constants are dialog numbers
// that the steps wait for.
constexpr int kMtMenu = 8, kAdvection = 172, kParticles = 174, kDispersion = 175, kReaction = 179,
              kLayerArray = 116;

// Starts from a 2 x 2 x 2 MT3D model and drives the dialogs through the program's own menu
// handler, so each test covers the path from the menu item to the stored data.
class TransportPackageMenuTest : public mtdialogtest::DialogTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        DialogTest::SetUp();
        materials_.emplace();
        model(0, 2, 2, 2);
        // The switches must be on before mtInitializeTrnopPackages runs, since the tests go on to
        // use the packages it sets up for them.
        mtTrnop.advection = mtTrnop.dispersion = mtTrnop.reaction = 1;
        mtInitializeTrnopPackages();
    }
    // The base class goes first here, so the materials outlive its teardown; grid cells hold
    // pointers to them.
    void TearDown() override {
        DialogTest::TearDown();
        materials_.reset();
    }
    // Picks item of the MT3D/RT3D menu with the steps playing the user.
    void pick(int item, std::vector<std::function<bool()>> steps) {
        // Everything from loading the menu to freeing the matrices happens inside the frame. The
        // item's state is checked after mtUpdateMenu has set it for the current model.
        zuvtest::runWithFrame([&] {
            currentMenuIndex = 7;
            gsLoadModuleMenu(7);
            vwAllocViewMatrices();
            vwBuildViewMatrix();
            mtUpdateMenu();
            EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, item)) << item;
            // The script has to exist before the handler is called, because the dialogs it opens
            // wait for these steps. Once the handler is back, finished() shows that no step was
            // left over.
            zuvtest::IdleScript script(std::move(steps));
            BYTE quit = 0;
            gsiDo3DGridMenu(&quit, kMtMenu, item);
            EXPECT_TRUE(script.finished());
            vwFreeViewMatrices();
        });
    }
};

TEST_F(TransportPackageMenuTest, EachPackageItemOpensItsDialog) {
    std::string png, label;
    std::vector<std::string> pngs;
    // The number and the name are captured by value because the step runs after this lambda has
    // returned; pngs belongs to the test and can be held by reference.
    auto picture = [&pngs](int n, const char* name) {
        return whenShown(n, [&pngs, n, name] { pngs.push_back(zuvtest::savePng(tkGetWindowHandle(n), name)); });
    };
    // The particle dialog opens from button 4 on top of the advection dialog. It is confirmed
    // first, and the advection dialog's own OK comes last.
    pick(13, {picture(kAdvection, "mt3d-advection"),
              whenShown(kAdvection, [] { zuvtest::chooseRadio(kAdvection, 8, 11, 11); }),
              whenShown(kAdvection, [] { clickItem(kAdvection, 4); }),
              whenShown(kParticles, [] { zuvtest::chooseRadio(kParticles, 13, 14, 14); }),
              whenShown(kParticles,
                        [&] {
                            png = zuvtest::savePng(tkGetWindowHandle(kParticles), "mt3d-particles");
                            clickItem(kParticles, 1);
                        }),
              whenShown(kAdvection, [] { clickItem(kAdvection, 1); })});
    EXPECT_FALSE(png.empty());
    // The radio buttons run from 8 to 11 and 11 was chosen, so the stored code is 11 - 8 = 3. In
    // the same way 14 out of 13 and 14 gives an initialPlacement of 1.
    EXPECT_EQ(mtAdvection->mixelm, 3);
    EXPECT_EQ(mtAdvection->initialPlacement, 1);
    EXPECT_EQ(mtAdvection->isDefault, 0);

    // Button 14 opens the layer array dialog, which is confirmed unchanged. Back in the dispersion
    // dialog, the label of button 2 is read before the click, as the click closes the dialog.
    pick(14, {picture(kDispersion, "mt3d-dispersion"), whenShown(kDispersion, [] { clickItem(kDispersion, 14); }),
              whenShown(kLayerArray, [] { clickItem(kLayerArray, 1); }),
              whenShown(kDispersion,
                        [&] {
                            label = zuvtest::text(zuvtest::dialogItem(kDispersion, 2));
                            clickItem(kDispersion, 2);
                        })});
    EXPECT_EQ(label, "Close");

    // The box is ticked before the picture is taken, so the picture shows the dialog with sorption
    // on.
    pick(16, {whenShown(kReaction, [] { zuvtest::toggleCheck(kReaction, 7); }), picture(kReaction, "mt3d-reaction"),
              whenShown(kReaction, [] { clickItem(kReaction, 1); })});
    EXPECT_EQ(mtChemical->sorption, 1);
    EXPECT_EQ(mtChemical->isDefault, 0);
    for (const std::string& p : pngs) EXPECT_FALSE(p.empty());
}

// An RT3D model of a user-defined reaction: its own reaction dialog, the
// parameters defined in it, a layer array of the variable one, sorption
// on two layers, all there when the dialog opens again.
TEST_F(TransportPackageMenuTest, AnRT3DModelEditsItsReactionPackage) {
    constexpr int kRt = 281, kDefine = 282, kInput = 23;
    // The package made by SetUp is freed while the model is still of kind 0. Only then does the
    // kind change, followed by the species, their arrays and the RT3D package, whose own
    // initializer must succeed.
    mtFreeChemical();
    mtModelKind = 1;
    mtRT3DReactionType = 10;
    addSpecies(2, 0);
    mtAllocateSpeciesArrays();
    ASSERT_TRUE(mtrtInitializeChemical());
    // Button 16 of the reaction dialog opens Define Parameters. There, button 5 adds a parameter
    // and edit 11 takes its name, one pair of steps for each of the three names.
    std::vector<std::function<bool()>> define{whenShown(kRt, [] { clickItem(kRt, 16); })};
    for (const char* name : {"rate", "yield", "decay"}) {
        define.push_back(whenShown(kDefine, [] { clickItem(kDefine, 5); }));
        // The name is captured by value, since the step runs long after the loop variable is gone.
        define.push_back(whenShown(kDefine, [name] { zuvtest::typeInto(kDefine, 11, name); }));
    }
    std::string png;
    std::vector<std::function<bool()>> steps{whenShown(kDefine, [] { zuvtest::toggleCheck(kDefine, 12); }),  // decay, the current one
              whenShown(kDefine, [] { clickItem(kDefine, 1); }),
              whenShown(kRt, [] { clickItem(kRt, 19); }),  // decay, variable, comes first
              whenShown(kLayerArray, [] { clickItem(kLayerArray, 4); }),
              whenShown(kInput,
                        [] {
                            // Sets the whole text in one call, replacing whatever value the input
                            // box opened with.
                            SetWindowTextA(zuvtest::dialogItem(kInput, 3), "4.5");
                            clickItem(kInput, 1);
                        }),
              whenShown(kLayerArray, [] { clickItem(kLayerArray, 1); }),
              whenShown(kRt, [] { mtdialogtest::pickList(kRt, 15, 1); }),
              whenShown(kRt, [] { zuvtest::typeInto(kRt, 18, "0.75"); }),
              whenShown(kRt, [] { zuvtest::toggleCheck(kRt, 26); }),
              whenShown(kRt, [] { zuvtest::chooseRadio(kRt, 28, 30, 29); }),
              whenShown(kRt,
                        [] {
                            // 0.5 and 0.9 belong to the first sorption layer; button 36 then moves
                            // on to the second, which gets 1.5 and 0.8 in the next step. The move
                            // must not lose the first pair.
                            zuvtest::typeInto(kRt, 38, "0.5");
                            zuvtest::typeInto(kRt, 40, "0.9");
                            clickItem(kRt, 36);
                        }),
              whenShown(kRt,
                        [&] {
                            zuvtest::typeInto(kRt, 38, "1.5");
                            zuvtest::typeInto(kRt, 40, "0.8");
                            png = zuvtest::savePng(tkGetWindowHandle(kRt), "rt3d-reaction");
                            clickItem(kRt, 1);
                        })};
    // Appended here so that all steps form one script: the three definitions and the edits after
    // them happen in a single opening of the reaction dialog.
    define.insert(define.end(), steps.begin(), steps.end());
    pick(16, define);
    EXPECT_FALSE(png.empty());
    ASSERT_EQ(mtParameters->count, 3);
    // Added last but listed first: the variable parameter moves ahead of the constant ones, and
    // rate and yield keep their order behind it. The cells' values for decay are therefore at
    // index 0.
    EXPECT_EQ(mtParameters->head->name, "decay");
    EXPECT_EQ(mtParameters->head->spatiallyVariable, 1);
    EXPECT_DOUBLE_EQ(gd3DGrid.cells[3]->modelData->transportValues->reactionParameterValues[0], 4.5);
    // Row 1 of the list, where 0.75 was typed, is rate, the entry after decay.
    EXPECT_DOUBLE_EQ(mtParameters->head->next->constantValue, 0.75);
    // Radio 29 in the group from 28 to 30 gives 29 - 28 = 1.
    EXPECT_EQ(mtrtChemical->sorptionType, 1);

    std::vector<std::string> rows;
    std::vector<std::string> second;
    std::string constant, first;
    pick(16, {whenShown(kRt,
                        [&] {
                            rows = zuvtest::listRows(kRt, 15);
                            // Read as the dialog opens: the second layer's pair is expected here,
                            // as the dialog returns to the layer shown last.
                            first = zuvtest::text(zuvtest::dialogItem(kRt, 38)) + " " +
                                    zuvtest::text(zuvtest::dialogItem(kRt, 40));
                            mtdialogtest::pickList(kRt, 15, 1);
                        }),
              whenShown(kRt,
                        [&] {
                            // Read in a step after the one that picked row 1, so the edit shows
                            // rate's constant and not what stood there at opening.
                            constant = zuvtest::text(zuvtest::dialogItem(kRt, 18));
                            clickItem(kRt, 35);  // the sorption layer shown last was the second
                        }),
              whenShown(kRt,
                        [&] {
                            second.push_back(zuvtest::text(zuvtest::dialogItem(kRt, 38)));
                            second.push_back(zuvtest::text(zuvtest::dialogItem(kRt, 40)));
                            clickItem(kRt, 2);
                        })});
    EXPECT_EQ(rows, (std::vector<std::string>{"decay (variable)", "rate", "yield"}));
    EXPECT_EQ(first, "1.500 0.800");
    EXPECT_EQ(constant, "0.7500");
    // Button 35 went back one layer, so these are the first layer's values, written with three
    // decimals, while the constant above has four.
    EXPECT_EQ(second, (std::vector<std::string>{"0.500", "0.900"}));
}

// Cell attributes of two selected cells, then a material's values assigned
// to its cells: both in the cells, the material's in the super file.
TEST_F(TransportPackageMenuTest, CellAttributesAndMaterialPropertiesReachTheCellsAndTheSuperFile) {
    constexpr int kAttributes = 180, kMaterials = 211;
    Material* sand = mlNewMaterial(mlMaterialList);
    std::snprintf(sand->name, sizeof sand->name, "%s", "sand");
    for (int n = 0; n < 8; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        // The material given to the layer 2 cells must not be sand, or the assignment further down
        // would reach them too.
        c->material = c->k == 1 ? sand : mlMaterialList->first->next;
        // Gives the eight cells different porosities, 0.1 to 0.8, so a value written to the wrong
        // cell stands out.
        c->modelData->transportValues->porosity = 0.1 * (n + 1);
    }
    GridCell* a = gd3DGrid.cells[0];
    GridCell* b = gd3DGrid.cells[1];
    seClearSelected3DGridCells(0);
    seSelect3DGridCellByIndex(a->id, 0);
    seSelect3DGridCellByIndex(b->id, 0);
    std::string png;
    pick(9, {whenShown(kAttributes,
                       [&] { png = zuvtest::savePng(tkGetWindowHandle(kAttributes), "transport-cell-attributes"); }),
             whenShown(kAttributes,
                       [] {
                           // The two cells hold 0.1 and 0.2, so the edit has no common value to
                           // show; it is clicked before the new one is typed.
                           clickItem(kAttributes, 6);
                           zuvtest::typeInto(kAttributes, 6, "0.35");
                       }),
             whenShown(kAttributes, [] { clickItem(kAttributes, 1); })});
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(a->modelData->transportValues->porosity, 0.35);
    EXPECT_EQ(b->modelData->transportValues->porosity, 0.35);
    // Written as 0.1 * 3 to repeat the arithmetic of the loop above for n = 2. In doubles this is
    // not equal to the literal 0.3, so the exact comparison would fail with it.
    EXPECT_EQ(gd3DGrid.cells[2]->modelData->transportValues->porosity, 0.1 * 3);
    seClearSelected3DGridCells(0);

    // Stays at -1 if no row contains the name; the ASSERT_GE after the dialog reports that.
    int sandRow = -1;
    pick(10, {whenShown(kMaterials,
                        [&] {
                            const std::vector<std::string> rows = zuvtest::listRows(kMaterials, 3);
                            for (std::size_t r = 0; r < rows.size(); ++r)
                                if (rows[r].find("sand") != std::string::npos) sandRow = static_cast<int>(r);
                            mtdialogtest::pickList(kMaterials, 3, sandRow);
                        }),
              whenShown(kMaterials,
                        [&] {
                            // The dialog's edits are spaced three ids apart from 15: 15 + 3 * 1 =
                            // 18 is the thickness and 15 + 3 * 2 = 21 the porosity.
                            zuvtest::typeInto(kMaterials, 18, "4");
                            zuvtest::typeInto(kMaterials, 21, "0.27");
                            png = zuvtest::savePng(tkGetWindowHandle(kMaterials), "transport-material-properties");
                            // Button 9 writes the values to sand's cells at once, and the OK in
                            // the next step stores them in the material. Both are needed: the loop
                            // below checks the cells, the super file lines the material.
                            clickItem(kMaterials, 9);
                        }),
              whenShown(kMaterials, [] { clickItem(kMaterials, 1); })});
    ASSERT_GE(sandRow, 0);
    EXPECT_FALSE(png.empty());
    for (int n = 0; n < 8; ++n) {
        const TransportCellData& t = *gd3DGrid.cells[n]->modelData->transportValues;
        // Cells 0 and 1 held 0.35 from the first half. The check holds because they lie in layer 1
        // and now get sand's 0.27; the layer 2 cells keep their starting values.
        EXPECT_EQ(t.porosity, gd3DGrid.cells[n]->k == 1 ? 0.27 : 0.1 * (n + 1)) << n;
        if (gd3DGrid.cells[n]->k == 1) {
            EXPECT_EQ(t.thickness, 4) << n;
        }
    }
    zuvtest::ScratchDir scratch;
    // Directory and file name are passed separately, so the directory carries its own trailing
    // slash.
    ASSERT_TRUE(mtiWriteSuperFile(scratch.path().string() + "/", "model.mts", ""));
    const std::string text = zuvtest::readWholeFile(scratch.file("model.mts"));
    // The id follows the keyword in each expected line, then the use flag 1 and the value: for an
    // id of 3 the porosity line is "MPOR 3 1 0.27". The MTE text stops after the flag, leaving its
    // value unchecked.
    const std::string id = std::to_string(sand->id);
    // The dispersion package is on: the dispersivity row is used too.
    for (const std::string& line : {"MTHK " + id + " 1 4\n", "MPOR " + id + " 1 0.27\n", "MTE " + id + " 1 ",
                                    "MLD " + id + " 1 0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
}  // namespace transport_package_menu_test
