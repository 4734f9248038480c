// The material properties dialog driven as the user drives it: the working
// copies, the rows the grid's layer types enable, the opening fallback to
// the first cell, assignment to the highlighted material's cells or to
// every cell, Done and dismissal.
#include "layer_fixture.h"

#include <cstring>

#include "bcf_dialog_fixture.h"
#include "data/datasets/material.h"
#include "ui/models/modflow/dialogs/material_properties_dialog.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

using bcftest::act;
using bcftest::checked;
using bcftest::on;
using bcftest::Steps;
using bcftest::textOf;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace material_properties_dialog_test {
namespace {

constexpr int kDialog = 210, kList = 3, kAssign = 8, kInUse = 39, kHighlighted = 6, kAllCells = 7;
constexpr int checkOf(int row) { return 14 + 3 * row; }
constexpr int editOf(int row) { return 15 + 3 * row; }
enum { kSf1, kTran, kHy, kBot, kVcont, kSf2, kTop, kWetdry };

// A click on a list row (0-based), as the user's.
void pickRow(int row) {
    const int height = static_cast<int>(SendMessageA(zuvtest::dialogItem(kDialog, kList), LB_GETITEMHEIGHT, 0, 0));
    zuvtest::clickAt(kDialog, kList, 10, height * row + height / 2);
}
std::vector<bool> rowsOn() {
    std::vector<bool> out;
    for (int r = 0; r < 8; ++r) out.push_back(on(kDialog, editOf(r)) && on(kDialog, checkOf(r)));
    return out;
}
std::vector<bool> rowsTicked() {
    std::vector<bool> out;
    for (int r = 0; r < 8; ++r) out.push_back(checked(kDialog, checkOf(r)));
    return out;
}
// Escape: the dialog has no Cancel button, but the toolkit's Cancel code
// still ends it.
void dismiss() {
    platform::wmInputKey(VK_ESCAPE, true);
    platform::wmInputKey(VK_ESCAPE, false);
}

}  // namespace

// A 2 x 1 x 2 grid: the top layer (type 1) of "zeta", the bottom layer
// (type 0) of material_1; "alpha" is on no cell. The list is in name order
// as the Materials Editor leaves it, so "zeta" opens highlighted.
class FlowMaterialDialog : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        build(2, 1, 2);
        alpha_ = named("alpha");
        zeta_ = named("zeta");
        mlSortMaterialsByName(mlMaterialList);
        material1_ = mlFindMaterialById(mlMaterialList, 1);
        forEachCell([&](int i, int j, int k, ModflowCellValues*) { cell(i, j, k)->material = k == 1 ? zeta_ : material1_; });
        mfBCF->layers[0].laycon = 1;
        mfBCF->layers[1].laycon = 0;
        mfBCF->iss = 0;
    }
    static Material* named(const char* name) {
        Material* m = mlNewMaterial(mlMaterialList);
        std::snprintf(m->name, sizeof m->name, "%s", name);
        return m;
    }
    static void run(Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mfMaterialPropertiesDialog();
            EXPECT_TRUE(script.finished());
        });
    }
    Material *alpha_ = nullptr, *zeta_ = nullptr, *material1_ = nullptr;
};

// zeta's values are all 0: the fields show its first cell's; typed values
// go to zeta's cells by Assign and into zeta by Done.
TEST_F(FlowMaterialDialog, AnAllZeroMaterialOpensOnItsFirstCellAndDoneKeepsWhatWasAssigned) {
    flow(1, 1, 1)->hy = 3.5;
    flow(2, 1, 1)->hy = 4.5;
    std::string inUse, hy, selectedRow;
    std::vector<bool> enabled, ticked;
    run({whenShown(kDialog,
                   [&] {
                       inUse = textOf(kDialog, kInUse);
                       hy = textOf(kDialog, editOf(kHy));
                       enabled = rowsOn();
                       ticked = rowsTicked();
                       zuvtest::savePng(tkGetWindowHandle(kDialog), "material_properties_dialog_210");
                       typeInto(kDialog, editOf(kTran), "250");
                       clickItem(kDialog, kAssign);
                   }),
         act([] { clickItem(kDialog, 1); })});
    EXPECT_EQ(inUse, "In use");
    EXPECT_EQ(hy, "3.50");
    // Types 0 and 1 in a transient two-layer grid.
    const std::vector<bool> expected{true, true, true, true, true, false, false, false};
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(ticked, expected);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(flow(i, 1, 1)->tran, 250);
        EXPECT_EQ(flow(i, 1, 1)->hy, 3.5);
        EXPECT_EQ(flow(i, 1, 2)->tran, 0);
    }
    EXPECT_EQ(zeta_->properties.transmissivity, 250);
    EXPECT_EQ(zeta_->properties.hydraulicConductivity, 3.5);
    EXPECT_EQ(material1_->properties.transmissivity, 0);
}

TEST_F(FlowMaterialDialog, AMaterialNotInUseHasEveryRowOffAndAssignsNothing) {
    alpha_->properties.hydraulicConductivity = 8;
    std::string inUse, hy;
    std::vector<bool> enabled, ticked;
    run({whenShown(kDialog, [] { pickRow(0); }),
         act([&] {
             inUse = textOf(kDialog, kInUse);
             hy = textOf(kDialog, editOf(kHy));
             enabled = rowsOn();
             ticked = rowsTicked();
             zuvtest::chooseRadio(kDialog, kHighlighted, kAllCells, kAllCells);
             clickItem(kDialog, kAssign);
         }),
         act([] { clickItem(kDialog, 1); })});
    EXPECT_EQ(inUse, "Not in use");
    EXPECT_EQ(hy, "8.00");
    EXPECT_EQ(enabled, std::vector<bool>(8, false));
    EXPECT_EQ(ticked, std::vector<bool>(8, false));
    forEachCell([](int, int, int, ModflowCellValues* v) { EXPECT_EQ(v->hy, 0); });
}

// "Assign to all cells" with transmissivity unticked: every cell gets the
// conductivity and keeps its transmissivity; the next pick ticks it again.
TEST_F(FlowMaterialDialog, AllCellsTakeTheTickedRowsOnly) {
    zeta_->properties.transmissivity = 1;
    forEachCell([](int, int, int, ModflowCellValues* v) { v->tran = 5; });
    bool tranTickedAgain = false;
    run({whenShown(kDialog,
                   [] {
                       zuvtest::chooseRadio(kDialog, kHighlighted, kAllCells, kAllCells);
                       zuvtest::toggleCheck(kDialog, checkOf(kTran));
                       typeInto(kDialog, editOf(kHy), "9");
                       typeInto(kDialog, editOf(kTran), "77");
                       clickItem(kDialog, kAssign);
                   }),
         act([] { pickRow(1); }), act([&] {
             tranTickedAgain = checked(kDialog, checkOf(kTran));
             clickItem(kDialog, 1);
         })});
    forEachCell([](int, int, int, ModflowCellValues* v) {
        EXPECT_EQ(v->hy, 9);
        EXPECT_EQ(v->tran, 5);
    });
    EXPECT_TRUE(tranTickedAgain);
    EXPECT_EQ(zeta_->properties.transmissivity, 77);
}

TEST_F(FlowMaterialDialog, ValuesShowWithTwoDecimals) {
    zeta_->properties.hydraulicConductivity = 0.25;
    zeta_->properties.transmissivity = 12500.5;
    std::string hy, tran;
    run({whenShown(kDialog, [&] {
        hy = textOf(kDialog, editOf(kHy));
        tran = textOf(kDialog, editOf(kTran));
        clickItem(kDialog, 1);
    })});
    EXPECT_EQ(hy, "0.25");
    EXPECT_EQ(tran, "12500.50");
}

// Steady, one layer, or no flow package: the rows the grid cannot use.
TEST_F(FlowMaterialDialog, TheGridsLayerTypesChooseTheRows) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::vector<bool> rows;
    };
    const Case cases[] = {
        {"steady", [] { mfBCF->iss = 1; }, {false, true, true, true, true, false, false, false}},
        {"one layer", [] { mfBasic->nlay = 1; }, {true, true, true, true, true, false, false, false}},
        {"no flow package", [] { mfFreeBCF(&mfBCF); }, {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        c.setUp();
        std::vector<bool> enabled;
        run({whenShown(kDialog, [&] {
            enabled = rowsOn();
            clickItem(kDialog, 1);
        })});
        EXPECT_EQ(enabled, c.rows) << c.what;
        if (!mfBCF) {
            ASSERT_EQ(mfInitializeBCF(), 1);
        }
        mfBCF->layers[0].laycon = 1;
        mfBCF->layers[1].laycon = 0;
        mfBCF->iss = 0;
        mfBasic->nlay = 2;
    }
}

TEST_F(FlowMaterialDialog, DismissalKeepsTheCellsButNotTheMaterials) {
    run({whenShown(kDialog,
                   [] {
                       typeInto(kDialog, editOf(kHy), "6");
                       clickItem(kDialog, kAssign);
                   }),
         act([] { dismiss(); })});
    EXPECT_EQ(flow(1, 1, 1)->hy, 6);
    EXPECT_EQ(flow(1, 1, 2)->hy, 0);
    EXPECT_EQ(zeta_->properties.hydraulicConductivity, 0);
}

TEST_F(FlowMaterialDialog, TheMenuCommandAssignsAndDoneKeepsTheValues) {
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kDialog,
                                              [] {
                                                  typeInto(kDialog, editOf(kBot), "-20");
                                                  clickItem(kDialog, kAssign);
                                              }),
                                    act([] { clickItem(kDialog, 1); })});
        gsiDoModflowMenu(11);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(flow(1, 1, 1)->bot, -20);
    EXPECT_EQ(flow(2, 1, 1)->bot, -20);
    EXPECT_EQ(flow(1, 1, 2)->bot, 0);
    EXPECT_EQ(zeta_->properties.bottomElevation, -20);
}
}  // namespace material_properties_dialog_test
