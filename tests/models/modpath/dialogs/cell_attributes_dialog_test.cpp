// The cell attributes dialog on selected cells of a small grid: the first
// cell's values with the fields that differ mixed, what OK writes, the
// number forms, the elevations greyed for a rectangular grid, zones the
// field cannot show, and the warning without a selected cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cell_dialogs_fixture.h"
#include "ui/models/modpath/dialogs/cell_attributes_dialog.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::enabled;
using mptest::mixed;
using mptest::shown;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Dialog and item ids. The item numbered one below each elevation id is greyed together with it,
// which the rectangular-grid test checks through kTop - 1 and kBottom - 1.
constexpr int kDialog = 162;
constexpr int kZone = 41, kTop = 51, kBottom = 61, kAquifer = 71, kConfining = 81;
// Compared as the whole content of a message log, so the warning has to match letter for letter
// and come exactly once.
constexpr const char* kNoSelection = "Must first select a cell(s) to assign attributes";

// The tests share one pattern: cube() builds the model, setCell() fills cells, select() marks
// them, and run() opens the dialog and plays the steps inside it. Results are then read back from
// the model data, not from the dialog.
class CellAttributesDialog : public mptest::CellDialogsTest {
protected:
    // Runs the dialog on the selection with the steps; the cancelled flag.
    static BYTE run(std::vector<std::function<bool()>> steps) {
        // The script has to exist before the dialog is called, because the call returns only after
        // the steps have closed the dialog.
        zuvtest::IdleScript script(std::move(steps));
        // Starts at 2, which is neither the 0 of OK nor the 1 of Cancel, so a flag the dialog left
        // unwritten fails the comparisons.
        BYTE cancelled = 2;
        mpCellAttributesDialog(&cancelled);
        EXPECT_TRUE(script.finished());
        return cancelled;
    }
    // Fills one cell in its two places: zone and porosities live in the particle-tracking values,
    // top and bottom in the flow values. Both exist only after cube().
    static void setCell(int i, int j, int k, int zone, double aquifer, double confining, double top, double bot) {
        ModpathCellValues* p = particle(i, j, k);
        p->zoneCode = zone;
        p->aquiferPorosity = aquifer;
        p->confiningPorosity = confining;
        flow(i, j, k)->top = top;
        flow(i, j, k)->bot = bot;
    }
    // Clicks a mixed field out of the mixed state and types into it.
    static void retype(int id, const std::string& text) {
        // The click is made only while the field is mixed; a field that already shows a plain
        // value is typed into directly.
        if (mixed(kDialog, id)) clickItem(kDialog, id);
        zuvtest::typeInto(kDialog, id, text);
    }
};

// The two cells differ in the zone alone, 3 against 5, so one field opens mixed while the other
// four show a common value.
TEST_F(CellAttributesDialog, FieldsDifferingAmongCellsAreMixedAndKeptAtOk) {
    inProgram([&] {
        cube();
        setCell(1, 1, 1, 3, 0.25, 0.1, 30.0, 20.0);
        setCell(2, 2, 1, 5, 0.25, 0.1, 30.0, 20.0);
        select(1, 1, 1);
        select(2, 2, 1);
        const BYTE cancelled = run({whenShown(kDialog, [] {
            // A mixed field still carries a text, that of the first selected cell, here (1, 1, 1).
            EXPECT_EQ(shown(kDialog, kZone), "3");
            EXPECT_TRUE(mixed(kDialog, kZone));
            for (int id : {kTop, kBottom, kAquifer, kConfining}) EXPECT_FALSE(mixed(kDialog, id)) << id;
            EXPECT_EQ(shown(kDialog, kAquifer), "0.2500");
            zuvtest::savePng(tkGetWindowHandle(kDialog), "modpath-cell-attributes");
            // The zone is left in its mixed state, so OK has to write the new porosity to both
            // cells and leave zones 3 and 5 apart.
            zuvtest::typeInto(kDialog, kAquifer, "0.35");
            clickItem(kDialog, 1);
        })});
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(particle(1, 1, 1)->zoneCode, 3);
        EXPECT_EQ(particle(2, 2, 1)->zoneCode, 5);
        EXPECT_EQ(particle(1, 1, 1)->aquiferPorosity, 0.35);
        EXPECT_EQ(particle(2, 2, 1)->aquiferPorosity, 0.35);
        // Exact comparison works whether the value was left alone or read back from the field,
        // since "0.1000" parses to the same double as 0.1.
        EXPECT_EQ(particle(2, 2, 1)->confiningPorosity, 0.1);
        EXPECT_EQ(flow(2, 2, 1)->top, 30.0);

        // A zone typed into the mixed field goes to both; Cancel writes nothing.
        run({whenShown(kDialog, [] {
            // The selection from the first run still stands. The zones are still 3 and 5, so the
            // field opens mixed again and needs retype().
            retype(kZone, "7");
            clickItem(kDialog, 1);
        })});
        EXPECT_EQ(particle(1, 1, 1)->zoneCode, 7);
        EXPECT_EQ(particle(2, 2, 1)->zoneCode, 7);
        const BYTE again = run({whenShown(kDialog, [] {
            // No retype() here: both zones are 7 by now, so the field opens with a plain value.
            zuvtest::typeInto(kDialog, kZone, "9");
            zuvtest::typeInto(kDialog, kConfining, "0.5");
            clickItem(kDialog, 2);
        })});
        EXPECT_EQ(again, 1);
        EXPECT_EQ(particle(1, 1, 1)->zoneCode, 7);
        EXPECT_EQ(particle(1, 1, 1)->confiningPorosity, 0.1);
    });
}

// Goes through menu item 8 instead of calling the dialog directly. pickWith() hands back no
// cancelled flag, so the outcome shows only in the cell's data.
TEST_F(CellAttributesDialog, OneCellIsWrittenCompletelyThroughTheMenu) {
    inProgram([&] {
        cube();
        setCell(2, 3, 2, 4, 0.2, 0.05, 20.0, 10.0);
        select(2, 3, 2);
        pickWith(8, {whenShown(kDialog, [] {
            // Counterpart of the rectangular-grid test: on the grid as cube() leaves it, the
            // elevations can be edited.
            EXPECT_TRUE(enabled(kDialog, kTop));
            EXPECT_TRUE(enabled(kDialog, kBottom));
            zuvtest::typeInto(kDialog, kZone, "12");
            zuvtest::typeInto(kDialog, kTop, "21.5");
            zuvtest::typeInto(kDialog, kBottom, "9.25");
            zuvtest::typeInto(kDialog, kAquifer, "0.3");
            zuvtest::typeInto(kDialog, kConfining, "0.15");
            clickItem(kDialog, 1);
        })});
        const ModpathCellValues* p = particle(2, 3, 2);
        EXPECT_EQ(p->zoneCode, 12);
        EXPECT_EQ(p->aquiferPorosity, 0.3);
        EXPECT_EQ(p->confiningPorosity, 0.15);
        // The elevations arrive in the flow model's values, so this dialog changes data that the
        // flow packages use too.
        EXPECT_EQ(flow(2, 3, 2)->top, 21.5);
        EXPECT_EQ(flow(2, 3, 2)->bot, 9.25);
        // Its neighbours keep theirs.
        EXPECT_EQ(particle(2, 3, 1)->zoneCode, 1);
        // Zone 1 and porosity 0.0 are what cells hold after cube(); the test sets nothing on these
        // two.
        EXPECT_EQ(particle(2, 2, 2)->aquiferPorosity, 0.0);
    });
}

// Pins the change of number form: 0.001 is still fixed as "0.0010" while 0.0005 goes to an
// exponent, and 2.5e6 is fixed while 2.5e11 is not. A value as tiny as 1e-31 counts as zero.
TEST_F(CellAttributesDialog, SmallPorositiesShowInExponentFormAndZeroWithFourDigits) {
    // A null text marks the exponent cases, where the number is compared instead of the exact
    // spelling.
    const struct {
        double value;
        bool exponent;
        const char* text;  // when fixed
    } cases[] = {{0.0005, true, nullptr}, {0.0, false, "0.0000"}, {0.001, false, "0.0010"},
                 {2.5e11, true, nullptr}, {2.5e6, false, "2500000.0000"}, {0.3, false, "0.3000"},
                 {1e-31, false, "0.0000"}};
    inProgram([&] {
        cube();
        select(1, 2, 3);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value);
            // Set before the dialog opens, as the field is filled on opening; the one selected
            // cell serves all cases.
            particle(1, 2, 3)->aquiferPorosity = c.value;
            std::string text;
            run({whenShown(kDialog, [&] {
                // The text is taken before the click that closes the dialog, while the field still
                // exists.
                text = shown(kDialog, kAquifer);
                clickItem(kDialog, 2);
            })});
            const bool hasExponent = text.find_first_of("eE") != std::string::npos;
            EXPECT_EQ(hasExponent, c.exponent) << text;
            if (c.text) {
                EXPECT_EQ(text, c.text);
            } else {
                // The tolerance is relative, because the shown digits are rounded: 5e-8 for 0.0005
                // and 2.5e7 for 2.5e11.
                EXPECT_NEAR(std::stod(text), c.value, c.value * 1e-4) << text;
            }
        }
    });
}

TEST_F(CellAttributesDialog, ARectangularGridGreysTheElevations) {
    inProgram([&] {
        cube();
        // Set after cube() and before the dialog opens, which decides on opening what to grey.
        mpLayerData->igrid = 1;
        select(1, 1, 1);
        run({whenShown(kDialog, [] {
            for (int id : {kTop, kTop - 1, kBottom, kBottom - 1}) EXPECT_FALSE(enabled(kDialog, id)) << id;
            for (int id : {kZone, kAquifer, kConfining}) EXPECT_TRUE(enabled(kDialog, id)) << id;
            clickItem(kDialog, 2);
        })});
    });
}

// With a single cell selected nothing can differ among cells, so the mixed state here means that
// the stored zone does not fit the field. It protects the value from being overwritten at OK.
TEST_F(CellAttributesDialog, AZoneTheFieldCannotShowIsKeptUnlessTyped) {
    inProgram([&] {
        cube();
        for (int zone : {-3, 0, 1001}) {
            SCOPED_TRACE(zone);
            // Clears the selection of the pass before, so each zone is tried with exactly one
            // selected cell.
            seClearSelected3DGridCells(0);
            setCell(3, 3, 1, zone, 0.2, 0.0, 30.0, 20.0);
            select(3, 3, 1);
            bool wasMixed = false;
            run({whenShown(kDialog, [&] {
                wasMixed = mixed(kDialog, kZone);
                // Only the porosity is typed, so OK runs with the zone still mixed: 0.4 is written
                // while -3, 0 or 1001 stays.
                zuvtest::typeInto(kDialog, kAquifer, "0.4");
                clickItem(kDialog, 1);
            })});
            EXPECT_TRUE(wasMixed);
            EXPECT_EQ(particle(3, 3, 1)->zoneCode, zone);
            EXPECT_EQ(particle(3, 3, 1)->aquiferPorosity, 0.4);
        }
        // Typed, it is written.
        run({whenShown(kDialog, [] {
            // The cell still holds 1001 from the last pass, so the field opens mixed and has to be
            // clicked out of that state first.
            retype(kZone, "6");
            clickItem(kDialog, 1);
        })});
        EXPECT_EQ(particle(3, 3, 1)->zoneCode, 6);
    });
}

// Three ways to have no usable cell: nothing selected, a selected cell without particle-tracking
// values, and a selected node. No script is set up, as the call should return after the warning
// without opening the dialog.
TEST_F(CellAttributesDialog, WithoutASelectedCellOnlyTheWarning) {
    inProgram([&] {
        cube();
        const int bells = platform::headlessBackend()->bells();
        {
            // Each attempt has its own block and log, so a message from one cannot count for the
            // next.
            zuvtest::MessageLog log;
            // Starts at 0, so the 1 expected below must come from the dialog function.
            BYTE cancelled = 0;
            mpCellAttributesDialog(&cancelled);
            EXPECT_EQ(cancelled, 1);
            EXPECT_EQ(log.texts(), std::vector<std::string>{kNoSelection});
        }
        EXPECT_GT(platform::headlessBackend()->bells(), bells);
        // A cell without particle-tracking values is passed over.
        CellModelData* data = gdGet3DGridCell(1, 1, 1)->modelData;
        // The pointer is put aside, not freed, and goes back below. The checks in between are
        // EXPECTs, which do not leave the function, so the restoring line is reached.
        ModpathCellValues* kept = data->particleValues;
        data->particleValues = nullptr;
        select(1, 1, 1);
        {
            zuvtest::MessageLog log;
            BYTE cancelled = 0;
            mpCellAttributesDialog(&cancelled);
            EXPECT_EQ(log.texts(), std::vector<std::string>{kNoSelection});
        }
        data->particleValues = kept;
        // The selection is cleared before the grid type changes, and again before it changes back,
        // so that no selected cell or node outlasts the type it was selected under.
        seClearSelected3DGridCells(0);
        // Nodes of a mesh-centred grid are no cells.
        gd3DGrid.type = 0;
        seSelect3DGridCellByIndex(1, 0);
        {
            zuvtest::MessageLog log;
            BYTE cancelled = 0;
            mpCellAttributesDialog(&cancelled);
            EXPECT_EQ(log.texts(), std::vector<std::string>{kNoSelection});
        }
        seClearSelected3DGridCells(0);
        gd3DGrid.type = 1;
    });
}

}  // namespace
