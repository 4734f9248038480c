// The cell attributes dialog driven as the user drives it: the fields the
// layer types enable, the display of small and large values, mixed fields
// over several cells and what OK and Cancel write, and a model without a
// block-centred-flow package.
#include "layer_fixture.h"

#include "bcf_dialog_fixture.h"
#include "ui/grid/display/grid_display.h"
#include "ui/models/modflow/dialogs/cell_attributes_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "ui/select/selection/grid_selection.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

using bcftest::act;
using bcftest::on;
using bcftest::Steps;
using bcftest::textOf;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace cell_attributes_dialog_test {
namespace {

constexpr int kDialog = 145;
constexpr int kSf1 = 41, kTran = 51, kHy = 61, kBot = 71, kVcont = 81, kSf2 = 91, kTop = 101, kWetdry = 111;
constexpr int kIbound = 121, kHead = 131;
constexpr int kFields[10] = {kSf1, kTran, kHy, kBot, kVcont, kSf2, kTop, kWetdry, kIbound, kHead};

bool mixed(int id) {
    int state = 0;
    tkIsMixedState(kDialog, id, &state);
    return state != 0;
}

}  // namespace

class CellAttributes : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        shell_ = gdShellCurrent;
    }
    void TearDown() override {
        seClearSelected3DGridCells(0);
        gdShellCurrent = shell_;
        LayerArrays::TearDown();
    }
    static void select(std::initializer_list<GridCell*> cells) {
        seClearSelected3DGridCells(0);
        for (GridCell* c : cells) seSelect3DGridCellByIndex(c->id, 0);
    }
    static void setLayerTypes(std::initializer_list<std::int32_t> types) {
        int k = 0;
        for (std::int32_t t : types) mfBCF->layers[static_cast<std::size_t>(k++)].laycon = t;
    }
    // Runs the dialog with the user's steps; the result flag starts at 7 to
    // show whether the dialog set it.
    static BYTE run(Steps steps) {
        BYTE cancelled = 7;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mfCellAttributesDialog(&cancelled);
            EXPECT_TRUE(script.finished());
        });
        return cancelled;
    }
    // The enabled state of the ten fields (and that each label follows its
    // edit) as the dialog opens; Cancel then.
    static std::vector<bool> enabledFields() {
        std::vector<bool> out;
        run({whenShown(kDialog, [&] {
            for (int id : kFields) {
                out.push_back(on(kDialog, id));
                EXPECT_EQ(on(kDialog, id), on(kDialog, id - 1)) << id;
            }
            clickItem(kDialog, 2);
        })});
        return out;
    }

    std::uint8_t shell_ = 0;
};

// Layer types, steady or transient, wetting, and the cell's layer: the
// fields that the cell's layer type uses are the ones enabled.
TEST_F(CellAttributes, TheLayerTypeOfTheCellsEnablesTheirFields) {
    struct Case {
        const char* what;
        std::int32_t laycon;
        int k;
        std::int32_t iss;
        bool wetting;
        std::vector<bool> fields;  // sf1 tran hy bot vcont sf2 top wetdry ibound head
    };
    const Case cases[] = {
        {"unconfined top layer, transient, no wetting", 1, 1, 0, false,
         {true, false, true, true, true, false, false, false, true, true}},
        {"unconfined bottom layer", 1, 2, 0, false, {true, false, true, true, false, false, false, false, true, true}},
        {"unconfined with wetting", 1, 1, 0, true, {true, false, true, true, true, false, false, true, true, true}},
        {"confined, steady", 0, 1, 1, false, {false, true, false, false, true, false, false, false, true, true}},
        {"convertible 2, transient", 2, 1, 0, false, {true, true, false, false, true, true, true, false, true, true}},
        {"convertible 3, steady, wetting", 3, 2, 1, true,
         {false, false, true, true, false, false, true, true, true, true}},
        {"unknown type", 7, 1, 0, false, {false, false, false, false, false, false, false, false, true, true}},
    };
    build(2, 1, 2);
    for (const Case& c : cases) {
        setLayerTypes({c.laycon, c.laycon});
        mfBCF->iss = c.iss;
        mfBCF->iwdflg = c.wetting ? 1 : 0;
        mfBasic->iunit[mfIunitSlots.bcf2] = 11;
        select({cell(1, 1, c.k)});
        EXPECT_EQ(enabledFields(), c.fields) << c.what;
    }
    // Wetting needs the second or third flow package in use as well.
    setLayerTypes({1, 1});
    mfBCF->iss = 0;
    mfBCF->iwdflg = 1;
    mfBasic->iunit[mfIunitSlots.bcf2] = 0;
    mfBasic->iunit[mfIunitSlots.bcf3] = 0;
    select({cell(1, 1, 1)});
    EXPECT_FALSE(enabledFields()[7]);
}

TEST_F(CellAttributes, SmallAndLargeValuesShowInExponentForm) {
    // 0.1 cubed in double precision lies just above a thousandth.
    for (double v : {0.0005, -2500000.0, 1e-29, 0.001})
        EXPECT_EQ(mfiCellAttributeDigits(v), -4) << v;
    for (double v : {0.002, 0.0010000000000001, 1000000.0, 0.0, 1e-31})
        EXPECT_EQ(mfiCellAttributeDigits(v), 4) << v;

    build(1, 1, 1);
    ModflowCellValues* v = flow(1, 1, 1);
    v->hy = 0.0005;
    v->tran = 0.002;
    v->top = 2500000;
    v->ibound = -3;
    select({cell(1, 1, 1)});
    std::vector<std::string> shown;
    run({whenShown(kDialog, [&] {
        for (int id : {kHy, kTran, kTop, kIbound}) shown.push_back(textOf(kDialog, id));
        zuvtest::savePng(tkGetWindowHandle(kDialog), "cell_attributes_dialog_145");
        clickItem(kDialog, 2);
    })});
    EXPECT_EQ(shown, (std::vector<std::string>{tkFormatReal(0.0005, -4), "0.0020", tkFormatReal(2500000, -4), "-3"}));
}

// Two cells with IBOUND 1 and 0: the field is mixed; left alone both keep
// theirs, typed 0 turns both inactive and the shell is rebuilt.
TEST_F(CellAttributes, AMixedIboundIsKeptUntilTyped) {
    build(2, 1, 1);
    for (bool type : {false, true}) {
        // Selected while both were active, as with inactive cells shown.
        setIbound(1, 1, 1, 1);
        setIbound(2, 1, 1, 1);
        select({cell(1, 1, 1), cell(2, 1, 1)});
        setIbound(2, 1, 1, 0);
        flow(1, 1, 1)->hy = 5;
        flow(2, 1, 1)->hy = 5;
        flow(2, 1, 1)->startingHead = flow(1, 1, 1)->startingHead + 1;
        mfBasic->isDefault = mfBCF->isDefault = 1;
        gdShellCurrent = 1;
        bool iboundMixed = false, hyMixed = true, headMixed = false;
        const BYTE cancelled = run({whenShown(kDialog, [&] {
            iboundMixed = mixed(kIbound);
            hyMixed = mixed(kHy);
            headMixed = mixed(kHead);
            if (type) {
                clickItem(kDialog, kIbound);
                typeInto(kDialog, kIbound, "0");
            }
            typeInto(kDialog, kHy, "7");
            clickItem(kDialog, 1);
        })});
        EXPECT_EQ(cancelled, 0);
        EXPECT_TRUE(iboundMixed);
        EXPECT_FALSE(hyMixed);
        EXPECT_TRUE(headMixed);
        EXPECT_EQ(flow(1, 1, 1)->ibound, type ? 0 : 1) << type;
        EXPECT_EQ(flow(2, 1, 1)->ibound, 0);
        EXPECT_EQ(cell(1, 1, 1)->active, type ? 0 : 1);
        EXPECT_EQ(cell(2, 1, 1)->active, 0);
        EXPECT_EQ(gdShellCurrent, type ? 0 : 1);
        // The untouched mixed head keeps each cell's own; the typed value
        // goes into both.
        EXPECT_EQ(flow(2, 1, 1)->startingHead, flow(1, 1, 1)->startingHead + 1);
        EXPECT_EQ(flow(1, 1, 1)->hy, 7);
        EXPECT_EQ(flow(2, 1, 1)->hy, 7);
        EXPECT_EQ(mfBasic->isDefault, 0);
        EXPECT_EQ(mfBCF->isDefault, 0);
    }
}

TEST_F(CellAttributes, CancelWritesNothing) {
    build(1, 1, 1);
    select({cell(1, 1, 1)});
    const ModflowCellValues before = *flow(1, 1, 1);
    const BYTE cancelled = run({whenShown(kDialog, [&] {
        typeInto(kDialog, kIbound, "0");
        typeInto(kDialog, kHead, "42");
        clickItem(kDialog, 2);
    })});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(flow(1, 1, 1)->ibound, before.ibound);
    EXPECT_EQ(flow(1, 1, 1)->startingHead, before.startingHead);
    EXPECT_EQ(cell(1, 1, 1)->active, 1);
    EXPECT_EQ(mfBasic->isDefault, 1);
}

// A model whose packages name no block-centred-flow package: only IBOUND
// and the starting head are editable, and OK touches the basic package alone.
TEST_F(CellAttributes, WithoutAFlowPackageOnlyIboundAndHeadAreEditable) {
    build(1, 1, 2);
    mfFreeBCF(&mfBCF);
    ASSERT_EQ(mfBCF, nullptr);
    select({cell(1, 1, 1)});
    EXPECT_EQ(enabledFields(), (std::vector<bool>{false, false, false, false, false, false, false, false, true, true}));
    const BYTE cancelled = run({whenShown(kDialog, [&] {
        typeInto(kDialog, kHead, "42");
        clickItem(kDialog, 1);
    })});
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(flow(1, 1, 1)->startingHead, 42);
    EXPECT_EQ(mfBasic->isDefault, 0);
}

TEST_F(CellAttributes, WithoutASelectedCellOnlyTheWarningShows) {
    build(1, 1, 1);
    seClearSelected3DGridCells(0);
    EXPECT_EQ(run({}), 7);
    ASSERT_EQ(MessageLog::entries().size(), 1u);
    EXPECT_TRUE(log_->contains(mkWarning, "Must first select a cell(s) to assign attributes"));
}

// MODFLOW > Cell Attributes...: IBOUND 0 typed turns the cell inactive and
// leaves the grid's shell to be rebuilt without it.
TEST_F(CellAttributes, TheMenuCommandTakesTheCellOutOfTheShell) {
    build(2, 1, 1);
    select({cell(2, 1, 1)});
    gdShellCurrent = 1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kDialog, [] {
            typeInto(kDialog, kIbound, "0");
            clickItem(kDialog, 1);
        })});
        gsiDoModflowMenu(10);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(flow(2, 1, 1)->ibound, 0);
    EXPECT_EQ(cell(2, 1, 1)->active, 0);
    EXPECT_EQ(cell(1, 1, 1)->active, 1);
    EXPECT_EQ(gdShellCurrent, 0);
}
}  // namespace cell_attributes_dialog_test
