// The "MODFLOW Display Options" dialog driven as the user drives it, from
// the MODFLOW menu: a symbol picked for one kind, the recharge contours of
// a later stress period, the legend switched on; Cancel putting every
// style back; the stress-period field and arrows by choice and period.
#include "ui/models/modflow/display/display_options_dialog.h"

#include <functional>
#include <string>

#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "render/style/display_style.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "../bc/bc_fixture.h"

namespace {

using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::dialogItem;
using zuvtest::whenShown;

// Ids by which the dialog driver finds the two windows. Every control number used below counts
// within one of them, so 1 is the OK button in the dialog and in the picker alike.
constexpr int kDialog = 143;
constexpr int kPicker = AP_SYMBOL_DIALOG;

// The control is looked up afresh on each call, so the answer holds for that moment only and the
// dialog has to be open.
bool enabledItem(int id) { return zuvtest::enabled(dialogItem(kDialog, id)); }

// A flow model of `periods` transient stress periods with the display
// settings, the layer-contour state and the simulation flag put back after.
void withModel(int periods, const std::function<void()>& body) {
    zuvtest::runInToolkit([&] {
        // Copies by value, taken before the model is built, because the model, the defaults and
        // the test bodies all write to these globals.
        const BCDisplaySettings savedDisplay = mfDisplay;
        const std::int32_t savedOption = grid3DDisplay.layerContouringOption;
        const BYTE savedValid = layerContoursValid, savedPresent = modflowPresent;
        {
            // Two layers of three rows and three columns. The inner braces end the model's life
            // before the saved globals are put back.
            BcModel model(2, 3, 3, periods);
            ASSERT_TRUE(model.built());
            ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
            ASSERT_EQ(mfInitializeBCF(), 1);
            mfBCF->iss = 0;
            modflowPresent = 1;
            // The settings' defaults, as a user without a settings file has them.
            mfReadDisplayOptions("/nonexistent/zuv-settings.ini");
            // The body runs after the defaults are read, so what a test assigns to mfDisplay is
            // what the dialog opens with.
            body();
        }
        mfDisplay = savedDisplay;
        grid3DDisplay.layerContouringOption = savedOption;
        layerContoursValid = savedValid;
        modflowPresent = savedPresent;
    });
}

}  // namespace

TEST(MfDisplayOptionsDialog, APickedSymbolRechargeOfPeriodTwoAndTheLegendAreKeptByOk) {
    withModel(3, [] {
        mfDisplay.wells.u.symbol.shape = 1;
        mfDisplay.showSymbolLegend = 0;
        // Array 0 is the first radio button, 36. With it chosen the four period controls, 45 to
        // 48, are expected to be greyed.
        mfDisplay.layerContourArray = 0;
        mfDisplay.layerContourPeriod = 1;
        grid3DDisplay.layerContouringOption = 1;
        // Starts as valid, so the 0 expected at the end has to come from the dialog.
        layerContoursValid = 1;
        // The controls exist only while the dialog is open, so their states are noted here by the
        // script and checked after the dialog has closed.
        bool greyedBefore = false, enabledAfter = false, previousAtTwo = false, nextAtTwo = false;
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          // The parent of the OK button is the dialog window itself. The picture
                          // is taken before the first click and shows the dialog as it opened.
                          zuvtest::savePng(GetParent(dialogItem(kDialog, 1)), "modflow_display_options");
                          greyedBefore = !enabledItem(45) && !enabledItem(46) && !enabledItem(47) && !enabledItem(48);
                          clickItem(kDialog, 7);  // the wells' sample
                      }),
            whenShown(kPicker,
                      [] {
                          // The shape is the button's distance from the first of its group: 125 -
                          // 120 = 5, the value expected in the wells' style below.
                          chooseRadio(kPicker, 120, 129, 125);  // circle
                          clickItem(kPicker, 1);
                      }),
            whenShown(kDialog, [] { chooseRadio(kDialog, 36, 44, 44); }),
            [&] {
                // Button 44 gives array 44 - 36 = 8, which has a period to choose. At period 1 of
                // 3 the field and the next arrow, 47, are live and the previous arrow, 46, stays
                // greyed.
                enabledAfter = enabledItem(45) && enabledItem(48) && enabledItem(47) && !enabledItem(46);
                clickItem(kDialog, 47);
                return true;
            },
            [&] {
                // The click on the next arrow in the step before moved the period from 1 to 2.
                // With a period on either side of it both arrows are live.
                previousAtTwo = enabledItem(46);
                nextAtTwo = enabledItem(47);
                zuvtest::toggleCheck(kDialog, 49);
                clickItem(kDialog, 1);
                return true;
            },
        });
        // The script has to be in place before this call, since it is the script's last step that
        // closes the dialog.
        gsiDoModflowMenu(6);  // MODFLOW > Display Opts...
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(greyedBefore);
        EXPECT_TRUE(enabledAfter);
        EXPECT_TRUE(previousAtTwo);
        EXPECT_TRUE(nextAtTwo);
        EXPECT_EQ(mfDisplay.wells.u.symbol.shape, 5);
        EXPECT_EQ(mfDisplay.layerContourArray, 8);
        EXPECT_EQ(mfDisplay.layerContourPeriod, 2);
        EXPECT_EQ(mfDisplay.showSymbolLegend, 1);
        EXPECT_EQ(layerContoursValid, 0) << "the layer contours use the flow model's arrays";
    });
}

TEST(MfDisplayOptionsDialog, CancelPutsEveryStyleAndChoiceBack) {
    withModel(3, [] {
        dpSetDisplayStyle(&mfDisplay.rivers, dsSymbol, 15, 4, 8, 0);
        mfDisplay.rivers.display = 1;
        // The third number, 3, is the line width that Cancel has to bring back.
        dpSetDisplayStyle(&mfDisplay.barrier, dsLine, 8, 0, 3, 0);
        mfDisplay.layerContourArray = 2;
        // Taken after the settings above, so it holds what the dialog opens with and not the
        // defaults.
        const BCDisplaySettings before = mfDisplay;
        // The question marks differ from every expected text. An empty start would let the
        // dry-cell check pass without the step having run.
        std::string wellsHelp = "?", dryHelp = "?", legendHelp = "?";
        zuvtest::IdleScript script({whenShown(kDialog, [&] {
            // The status-line help of a sample, of the dry-cell sample (none)
            // and of the legend's check box.
            wellsHelp = tkFindWindowControl(kDialog, 7, 0)->helpText;
            dryHelp = tkFindWindowControl(kDialog, 53, 0)->helpText;
            legendHelp = tkFindWindowControl(kDialog, 49, 0)->helpText;
            // What the pickers leave in two styles, then the controls.
            mfDisplay.rivers.u.symbol.shape = 9;
            // Both styles are changed in the live settings while the dialog is open. Cancel
            // therefore has to write the old values back; leaving the controls unread would not be
            // enough.
            mfDisplay.barrier.u.line.width = 7;
            zuvtest::toggleCheck(kDialog, 19);
            // Button 41 stands for array 41 - 36 = 5; after Cancel the 2 from above must still be
            // there.
            chooseRadio(kDialog, 36, 44, 41);
            clickItem(kDialog, 2);
        })});
        mfDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(mfDisplay.rivers.u.symbol.shape, before.rivers.u.symbol.shape);
        EXPECT_EQ(mfDisplay.rivers.display, before.rivers.display);
        EXPECT_EQ(mfDisplay.barrier.u.line.width, 3);
        EXPECT_EQ(mfDisplay.layerContourArray, 2);
        EXPECT_EQ(wellsHelp, "Change the display color, symbol, and size of wells.");
        EXPECT_EQ(dryHelp, "");
        EXPECT_EQ(legendHelp, "Toggle the display of a legend of the boundary condition symbols.");
    });
}

TEST(MfDisplayOptionsDialog, AClickOnTheDryCellSampleEditsOnlyTheDryCellSymbol) {
    withModel(3, [] {
        dpSetDisplayStyle(&mfDisplay.dryCells, dsSymbol, 9, 8, 8, 0);
        mfDisplay.layerContourArray = 8;
        // The last period of three, which has to survive an OK that did not touch it.
        mfDisplay.layerContourPeriod = 3;
        const BCDisplaySettings before = mfDisplay;
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { clickItem(kDialog, 53); }),
            whenShown(kPicker,
                      [] {
                          // 126 - 120 = 6, the shape expected for the dry cells.
                          chooseRadio(kPicker, 120, 129, 126);
                          clickItem(kPicker, 1);
                      }),
            whenShown(kDialog, [] { clickItem(kDialog, 1); }),
        });
        mfDisplayOptionsDialog();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(mfDisplay.dryCells.u.symbol.shape, 6);
        EXPECT_EQ(mfDisplay.layerContourPeriod, 3);
        EXPECT_EQ(mfDisplay.layerContourArray, 8);
        // The seven other symbol kinds, reached through pointers to members. The barrier is left
        // out because its style is a line and has no symbol to compare.
        for (auto style : {&BCDisplaySettings::wells, &BCDisplaySettings::drains, &BCDisplaySettings::rivers,
                           &BCDisplaySettings::streams, &BCDisplaySettings::generalHeads,
                           &BCDisplaySettings::constantHeads, &BCDisplaySettings::transientHeads}) {
            EXPECT_EQ((mfDisplay.*style).u.symbol.shape, (before.*style).u.symbol.shape);
            EXPECT_EQ((mfDisplay.*style).color, (before.*style).color);
        }
    });
}

// The previous arrow needs a period before the current one and the next arrow a period after it,
// so with one period both are greyed.
TEST(MfDisplayOptionsDialog, ThePeriodArrowsStopAtEitherEndAndWithOnePeriod) {
    const struct {
        int periods, period;
        bool previous, next;
    } cases[] = {{1, 1, false, false}, {3, 1, false, true}, {3, 2, true, true}, {3, 3, true, false}};
    for (const auto& c : cases) {
        // Shows a failing case as two digits: 32 is period 2 of 3.
        SCOPED_TRACE(c.periods * 10 + c.period);
        withModel(c.periods, [&] {
            mfDisplay.layerContourArray = 8;
            mfDisplay.layerContourPeriod = c.period;
            // Each starts as the opposite of what is expected, so a script step that does not run
            // fails the checks.
            bool previous = !c.previous, next = !c.next, field = false;
            zuvtest::IdleScript script({whenShown(kDialog, [&] {
                previous = enabledItem(46);
                next = enabledItem(47);
                field = enabledItem(45);
                // An arrow past the end changes nothing.
                if (c.period == c.periods) clickItem(kDialog, 47);
                // Closed with OK and not Cancel, since Cancel would put the period back and hide a
                // change made by the arrow.
                clickItem(kDialog, 1);
            })});
            mfDisplayOptionsDialog();
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(previous, c.previous);
            EXPECT_EQ(next, c.next);
            // The field stays live with a single period too; only the arrows depend on the
            // position.
            EXPECT_TRUE(field);
            EXPECT_EQ(mfDisplay.layerContourPeriod, c.period);
        });
    }
}
