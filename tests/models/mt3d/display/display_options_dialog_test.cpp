// The "MT3D/RT3D Display Options" dialog driven as the user drives it: a
// symbol picked and the recharge contours of a later period from the
// MT3D/RT3D menu, the period field and arrows by choice and period count,
// the species combo by contour value, Cancel putting the styles back, and
// OK handing the cells' activity to IBOUND, which the elevation data set's
// loading then follows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../files/package_files_fixture.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/mt3d/display/display_options_dialog.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "data/datasets/values.h"
#include "platform/controls/controls.h"
#include "render/style/display_style.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;

// Scripts play the user against the modal dialog: each step runs at idle, waits for its window
// where it names one, reads the state of controls into captured locals and clicks, and the
// expectations follow once the dialog call has returned. A script has to exist before the dialog
// is opened, because that call does not come back until a step closes the dialog. Plain numbers
// are control ids, 1 for OK and 2 for Cancel. withModel builds the model and resets the display
// options, so what OK or Cancel left in mtDisplay is checked after it.
constexpr int kDialog = kMtDisplayOptionsDialog;
constexpr int kPicker = AP_SYMBOL_DIALOG;

// Answers only for a dialog that is on the screen, so the scripts call it from inside their steps
// and keep the result in locals for the expectations.
bool on(int id) { return zuvtest::enabled(dialogItem(kDialog, id)); }

// Asks the species combo, control 34, for its row count; like on(), it needs the dialog to be
// open.
int comboRows() { return static_cast<int>(SendMessageA(dialogItem(kDialog, 34), CB_GETCOUNT, 0, 0)); }

// Saves three grid display globals that these tests and the dialog's OK change, so that a cleared
// valid flag or another contour option does not leak into the next test.
class MtDisplayOptions : public pkgtest::PackageFileTest {
protected:
    void SetUp() override {
        PackageFileTest::SetUp();
        option_ = grid3DDisplay.layerContouringOption;
        valid_ = layerContoursValid;
        gridValid_ = gd3DGridDisplayValid;
    }
    void TearDown() override {
        // Put back before the base class tears down, the reverse of the order in SetUp.
        grid3DDisplay.layerContouringOption = option_;
        layerContoursValid = valid_;
        gd3DGridDisplayValid = gridValid_;
        PackageFileTest::TearDown();
    }
    // A one-layer model of `periods` periods, two mobile species and one
    // immobile, with the settings' defaults.
    void withModel(int periods, const std::function<void()>& body) {
        model(1, 2, 1, periods);
        // The path names no file, so each key is missing and takes its default; the recharge and
        // evapotranspiration periods go back to 1. Options a test needs must therefore be set
        // inside the body, after this call.
        mtReadDisplayOptions("/nonexistent/zuv-settings.ini");
        // A failed ASSERT inside the body leaves only the body; the expectations written after
        // withModel still run.
        zuvtest::runInToolkit(body);
    }
    std::int32_t option_ = 0;
    BYTE valid_ = 0, gridValid_ = 0;
};

// Walks the whole route: menu, dialog, symbol picker, dialog again, then the period arrow and OK.
// Each whenShown step holds the script until its window is up, which keeps the clicks from
// reaching the wrong dialog.
TEST_F(MtDisplayOptions, APickedSymbolAndRechargeOfPeriodTwoAreKeptByOk) {
    withModel(3, [] {
        grid3DDisplay.layerContouringOption = 1;
        // Starts at 1 so that the 0 expected at the end can come only from OK noticing that the
        // contour value changed.
        layerContoursValid = 1;
        // Every flag starts at its failing value, so a step that never ran cannot pass for a good
        // one.
        bool greyedBefore = false, enabledAfter = false, downAtTwo = false, upAtTwo = false;
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          // The dialog window is reached as the parent of its OK button.
                          zuvtest::savePng(GetParent(dialogItem(kDialog, 1)), "mt3d_display_options");
                          // As long as recharge is not the contour value, its field 9, its control
                          // 15 and its arrows 3 and 4 are greyed; the evapotranspiration field 10
                          // is greyed as well.
                          greyedBefore = !on(9) && !on(3) && !on(4) && !on(15) && !on(10);
                          clickItem(kDialog, 8);  // the point sources' sample
                      }),
            whenShown(kPicker,
                      [] {
                          // The arguments are the group's first and last radio ids and the one to
                          // choose. The shape kept is the offset from the first: 126 - 120 = 6.
                          chooseRadio(kPicker, 120, 129, 126);  // square outline
                          clickItem(kPicker, 1);
                      }),
            whenShown(kDialog, [] { chooseRadio(kDialog, 22, 28, 27); }),
            [&] {
                // Radio 27 stands for contour value 27 - 22 = 5, recharge. The period is still 1
                // of 3, so the up arrow 4 is live and the down arrow 3 is not. The state is read
                // one step after the choice.
                enabledAfter = on(9) && on(15) && on(4) && !on(3) && !on(10);
                clickItem(kDialog, 4);
                return true;
            },
            [&] {
                // One click on the up arrow took the period from 1 to 2 of 3, which leaves room
                // both ways.
                downAtTwo = on(3);
                upAtTwo = on(4);
                clickItem(kDialog, 1);
                return true;
            },
        });
        gsiDoMt3dMenu(6);  // MT3D/RT3D > Display Opts...
        // Fails when a step was left waiting, for instance because the picker never opened.
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(greyedBefore);
        EXPECT_TRUE(enabledAfter);
        EXPECT_TRUE(downAtTwo);
        EXPECT_TRUE(upAtTwo);
    });
    EXPECT_EQ(mtDisplay.pointSourcesSinks.u.symbol.shape, 6);
    EXPECT_EQ(mtDisplay.layerContourValue, 5);
    EXPECT_EQ(mtDisplay.rechargeStressPeriod, 2);
    EXPECT_EQ(mtDisplay.currentSpecies, 0);
    EXPECT_EQ(layerContoursValid, 0) << "the layer contours show another value";
}

// The down arrow is live above period 1 and the up arrow below the last period. With one period
// both are grey; at 2 of 3 both are live. A stored period 7 of 3 is brought back to 3, so only the
// down arrow is live and OK keeps 3.
TEST_F(MtDisplayOptions, ThePeriodArrowsFollowThePeriodAndItsCount) {
    const struct {
        int periods, value, recharge, et;
        bool down, up;  // of the live field
        int kept;       // the period OK keeps
    } cases[] = {
        {1, 5, 1, 1, false, false, 1}, {3, 5, 1, 1, false, true, 1}, {3, 6, 1, 2, true, true, 2},
        {3, 6, 1, 3, true, false, 3},  {3, 5, 7, 1, true, false, 3},  // beyond the count: the last period
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.periods) + " periods, value " + std::to_string(c.value));
        withModel(c.periods, [&] {
            mtDisplay.layerContourValue = c.value;
            mtDisplay.rechargeStressPeriod = c.recharge;
            mtDisplay.etStressPeriod = c.et;
            // Value 5 uses the recharge controls 3, 4, 9 and 15, value 6 the evapotranspiration
            // controls 5, 6, 10 and 16. The field of the kind not chosen must be greyed.
            const bool recharge = c.value == 5;
            // The opposite of what is expected, so the row fails if the dialog step does not run.
            bool down = !c.down, up = !c.up, field = false, other = true;
            zuvtest::IdleScript script({whenShown(kDialog, [&] {
                down = on(recharge ? 3 : 5);
                up = on(recharge ? 4 : 6);
                field = on(recharge ? 9 : 10) && on(recharge ? 15 : 16);
                other = on(recharge ? 10 : 9);
                clickItem(kDialog, 1);
            })});
            mtMt3dDisplayOptionsDialog();
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(down, c.down);
            EXPECT_EQ(up, c.up);
            EXPECT_TRUE(field);
            EXPECT_FALSE(other);
        });
        EXPECT_EQ(c.value == 5 ? mtDisplay.rechargeStressPeriod : mtDisplay.etStressPeriod, c.kept);
        // Gives the next row a new model and restored globals. The SetUp after the last row is
        // matched by the test framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Value 0 lists all three species, value 1 (HTOP) greys the combo, and value 6 lists only the two
// mobile ones. Starting from species index 2, the final 0 shows that refilling the list moves the
// selection to its first row.
TEST_F(MtDisplayOptions, TheSpeciesComboFollowsTheContourValue) {
    withModel(2, [] {
        mtDisplay.layerContourValue = 0;
        mtDisplay.currentSpecies = 2;
        bool startOn = false, htopOff = true, rechargeOn = false;
        int all = 0, mobile = 0;
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          startOn = on(34);
                          all = comboRows();
                          chooseRadio(kDialog, 22, 28, 23);  // HTOP
                      }),
            [&] {
                htopOff = on(34);
                chooseRadio(kDialog, 22, 28, 28);  // evapotranspiration
                return true;
            },
            [&] {
                // Radio 28 gives value 28 - 22 = 6, evapotranspiration; rechargeOn holds the
                // combo's state for it.
                rechargeOn = on(34);
                mobile = comboRows();
                clickItem(kDialog, 1);
                return true;
            },
        });
        mtMt3dDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(startOn);
        EXPECT_FALSE(htopOff);
        EXPECT_TRUE(rechargeOn);
        EXPECT_EQ(all, 3);
        EXPECT_EQ(mobile, 2);
    });
    EXPECT_EQ(mtDisplay.layerContourValue, 6);
    EXPECT_EQ(mtDisplay.currentSpecies, 0) << "a new list starts at its first species";
}

TEST_F(MtDisplayOptions, AnEmptySpeciesListGreysTheCombo) {
    withModel(1, [] {
        mtRenewSpeciesList();
        // Value 0 enables the combo when there are species, as the test before shows, so the
        // greying here comes from the empty list alone.
        mtDisplay.layerContourValue = 0;
        bool combo = true;
        zuvtest::IdleScript script({whenShown(kDialog, [&] {
            combo = on(34);
            clickItem(kDialog, 1);
        })});
        mtMt3dDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(combo);
        // The fill function reports an empty list by returning false.
        EXPECT_FALSE(mtiFillSpeciesCombo(kDialog, 34, true));
    });
}

TEST_F(MtDisplayOptions, CancelPutsThePickedSymbolAndEveryChoiceBack) {
    withModel(2, [] {
        // Colour 15, shape 8 and size 10 are the known state that Cancel has to bring back.
        dpSetDisplayStyle(&mtDisplay.constantConcentration, dsSymbol, 15, 8, 10, 0);
        mtDisplay.constantConcentration.display = 1;
        mtDisplay.layerContourValue = 3;
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { clickItem(kDialog, 33); }),
            whenShown(kPicker,
                      [] {
                          // Picks shape 121 - 120 = 1. The picker is closed with its own OK, so
                          // Cancel in the outer dialog must undo a choice that was already
                          // accepted.
                          chooseRadio(kPicker, 120, 129, 121);
                          clickItem(kPicker, 1);
                      }),
            whenShown(kDialog,
                      [] {
                          // Two check boxes and the contour radio change too, giving Cancel more
                          // to undo than the symbol; radio 27 alone would turn value 3 into 5.
                          zuvtest::toggleCheck(kDialog, 32);
                          zuvtest::toggleCheck(kDialog, 13);
                          chooseRadio(kDialog, 22, 28, 27);
                      }),
            [] {
                clickItem(kDialog, 2);
                return true;
            },
        });
        mtMt3dDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(mtDisplay.constantConcentration.u.symbol.shape, 8);
    EXPECT_EQ(mtDisplay.constantConcentration.display, 1);
    EXPECT_EQ(mtDisplay.displaySymbolLegend, 0);
    EXPECT_EQ(mtDisplay.layerContourValue, 3);
}

// Runs the dialog twice on one model: first without flow data, where the activity choice is
// greyed, then with both models present, where radio 30 selects IBOUND.
TEST_F(MtDisplayOptions, OkHandsTheCellsActivityToIbound) {
    withModel(1, [] {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        bool choiceWithoutFlow = true;
        zuvtest::IdleScript first({whenShown(kDialog, [&] {
            choiceWithoutFlow = on(30) || on(31);
            clickItem(kDialog, 1);
        })});
        mtMt3dDisplayOptionsDialog();
        EXPECT_FALSE(choiceWithoutFlow) << "only with both models";

        ASSERT_TRUE(mfInitializeCellData(cells));
        modflowPresent = 1;
        // The two cells are set to disagree with the outcome. Cell (1, 1, 1) has IBOUND 0 and must
        // turn inactive; cell (2, 2, 1) is inactive with ICBUND 0 and must turn active through its
        // IBOUND, left as initialised.
        gdGet3DGridCell(1, 1, 1)->modelData->modflowValues->ibound = 0;
        gdGet3DGridCell(2, 2, 1)->modelData->transportValues->icbund = 0;
        gdGet3DGridCell(2, 2, 1)->active = 0;
        // Set to 1 so that the final 0 shows OK asking for the grid display to be rebuilt.
        gd3DGridDisplayValid = 1;
        bool choice = false;
        zuvtest::IdleScript script({whenShown(kDialog,
                                              [&] {
                                                  choice = on(30) && on(31);
                                                  chooseRadio(kDialog, 30, 31, 30);
                                              }),
                                    [] {
                                        clickItem(kDialog, 1);
                                        return true;
                                    }});
        mtMt3dDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(choice);
    });
    EXPECT_EQ(mtDisplay.activeInactiveUsingIcbund, 0);
    EXPECT_EQ(gdGet3DGridCell(1, 1, 1)->active, 0);
    EXPECT_EQ(gdGet3DGridCell(2, 2, 1)->active, 1);
    EXPECT_EQ(gd3DGridDisplayValid, 0);
}

// The cells' activity that loading the elevation data set takes from the
// models: ICBUND while the display options say so, IBOUND once the user
// chooses it there, and IBOUND whenever there is no transport model.
TEST_F(MtDisplayOptions, TheElevationDataSetTakesTheActivityArrayChosen) {
    withModel(1, [] {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        ASSERT_TRUE(mfInitializeCellData(cells));
        modflowPresent = 1;
        GridCell* cell = gdGet3DGridCell(1, 1, 1);
        // The two arrays disagree on purpose, IBOUND 0 against ICBUND 1, so the loaded flag tells
        // which one was used.
        cell->modelData->modflowValues->ibound = 0;
        cell->modelData->transportValues->icbund = 1;
        DataSetList& list = gd3DGrid.scalarDataSets;
        ASSERT_NE(list.mapped, nullptr);
        // Makes the mapped data set the active one before it is loaded.
        list.active = list.mapped;
        auto loadedActivity = [cell] {
            fnRefreshActiveFunction(false, 10);
            // Cell ids start at 1 and the flags at 0. A flag array too short to hold the cell
            // counts as active, 1.
            const std::size_t at = static_cast<std::size_t>(cell->id) - 1;
            return gd3DGrid.scalarCellFlags.size() > at ? gd3DGrid.scalarCellFlags[at] : 1;
        };
        EXPECT_EQ(loadedActivity(), 1) << "ICBUND decides";
        zuvtest::IdleScript script({whenShown(kDialog, [] { chooseRadio(kDialog, 30, 31, 30); }),
                                    [] {
                                        clickItem(kDialog, 1);
                                        return true;
                                    }});
        mtMt3dDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(loadedActivity(), 0) << "IBOUND chosen";
        // Switches back directly, without the dialog, to show that loading reads the option afresh
        // each time.
        mtDisplay.activeInactiveUsingIcbund = 1;
        EXPECT_EQ(loadedActivity(), 1);
        // The option still says ICBUND here, yet IBOUND decides once the transport model is marked
        // absent.
        mtModelExists = 0;
        EXPECT_EQ(loadedActivity(), 0) << "without the transport model";
        // Both presence flags are put back before the fixture tears the model down.
        mtModelExists = 1;
        modflowPresent = 0;
    });
}

}  // namespace
