// The scatter modules' Display Options dialog driven headless: it edits the
// options of the module's dimension, Cancel puts everything back, OK keeps
// it, the Options... buttons follow their switches, and without a set of
// the module's dimension a warning comes instead.
#include "../scatter_fixture.h"
#include "../in_program.h"
#include "app/shell.h"
#include "data/display/contour_options.h"
#include "ui/interp/scatter/scatter_display_dialog.h"
#include "data/interp/scatter_options.h"
#include "support/dialog_driver.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Item numbers the tests rely on: 1 is OK, 2 Cancel, 4 the label naming the active set, 7 the
// point symbols switch, 9 point numbers, 12 the symbols legend, 15 data colours with its
// Options... button 14, and 16 fringes with its button 17.
constexpr int kDialog = 85;

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)) != 0; }
bool checked(int id) {
    std::int8_t on = 0;
    tkGetCheck(kDialog, id, &on);
    return on != 0;
}

// The dialog edits program-wide option globals, so the fixture copies them before each test and
// writes them back after it. Of fringeOptions and dataColor2D it keeps just the display switch: a
// test that alters another field of those two must restore that field itself.
class DisplayDialog : public ScatterTest {
protected:
    void SetUp() override {
        ScatterTest::SetUp();
        saved2D_ = scatter2DDisplay;
        saved3D_ = scatter3DDisplay;
        savedFringes_ = fringeOptions.displayFringes;
        savedColors_ = dataColor2D.displayDataColors;
        currentModule = MODULE_2DSCAT;
    }
    void TearDown() override {
        scatter2DDisplay = saved2D_;
        scatter3DDisplay = saved3D_;
        fringeOptions.displayFringes = savedFringes_;
        dataColor2D.displayDataColors = savedColors_;
        currentModule = 0;
        ScatterTest::TearDown();
    }
    ScatterDisplayOptions saved2D_, saved3D_;
    BYTE savedFringes_ = 0, savedColors_ = 0;
};

TEST_F(DisplayDialog, CancelPutsBackWhatTheDialogChangedAndOkKeepsIt) {
    // Point symbols start on, while numbers, legend and fringes start off, so one click flips each
    // of them to a value that Cancel visibly has to undo.
    scatter2DDisplay.displayPointSymbols = 1;
    scatter2DDisplay.pointNumbers.display = 0;
    scatter2DDisplay.displayPointSymbolsLegend = 0;
    fringeOptions.displayFringes = 0;
    set_.style.color = 4;
    set_.style.u.symbol.shape = 3;
    set_.style.u.symbol.size = 9;
    runInProgram([&] {
        std::string label;
        bool state[2] = {};
        {
            // Both steps are queued before the dialog opens, because the dialog call below returns
            // only once the dialog is closed. whenShown holds the first step until the dialog is
            // up; the second step ends it with Cancel.
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog,
                                                           [&] {
                                                               label = zuvtest::text(zuvtest::dialogItem(kDialog, 4));
                                                               state[0] = checked(7);
                                                               state[1] = checked(9);
                                                               zuvtest::clickItem(kDialog, 15);
                                                               zuvtest::clickItem(kDialog, 16);
                                                           }),
                                        [&] {
                                            zuvtest::clickItem(kDialog, 7);
                                            zuvtest::clickItem(kDialog, 9);
                                            zuvtest::clickItem(kDialog, 12);
                                            // Written straight to the live options with no switch
                                            // clicked, so the colour check below holds only if
                                            // Cancel restores more than the switches.
                                            scatter2DDisplay.pointNumbers.color = 11;  // as the text dialog would
                                            zuvtest::clickItem(kDialog, 2);
                                            return true;
                                        }});
            EXPECT_FALSE(scScatterDisplayOptionsDialog());
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(label, "Active scatter point set:   new data set");
        EXPECT_TRUE(state[0]);
        EXPECT_FALSE(state[1]);
        EXPECT_EQ(scatter2DDisplay.displayPointSymbols, 1);
        EXPECT_EQ(scatter2DDisplay.pointNumbers.display, 0);
        EXPECT_EQ(scatter2DDisplay.pointNumbers.color, saved2D_.pointNumbers.color);
        EXPECT_EQ(scatter2DDisplay.displayPointSymbolsLegend, 0);
        EXPECT_EQ(fringeOptions.displayFringes, 0);
        EXPECT_EQ(dataColor2D.displayDataColors, savedColors_);
        // The inactive sample took the set's symbol and size.
        EXPECT_EQ(scatter2DDisplay.inactivePoints.u.symbol.shape, saved2D_.inactivePoints.u.symbol.shape);

        // Relies on the Cancel above: numbers, legend and fringes are back at 0, so a single click
        // turns each to 1. Had one stayed at 1, its click would switch it off and the checks after
        // OK would fail.
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] {
            zuvtest::clickItem(kDialog, 9);
            zuvtest::clickItem(kDialog, 12);
            zuvtest::clickItem(kDialog, 16);
            zuvtest::clickItem(kDialog, 1);
        })});
        EXPECT_TRUE(scScatterDisplayOptionsDialog());
        EXPECT_EQ(scatter2DDisplay.pointNumbers.display, 1);
        EXPECT_EQ(scatter2DDisplay.displayPointSymbolsLegend, 1);
        // The fringe switch is the program's one switch.
        EXPECT_EQ(fringeOptions.displayFringes, 1);
        // The 3D options were not touched.
        EXPECT_EQ(scatter3DDisplay.pointNumbers.display, saved3D_.pointNumbers.display);
        EXPECT_EQ(scatter3DDisplay.displayPointSymbolsLegend, saved3D_.displayPointSymbolsLegend);
    });
}

TEST_F(DisplayDialog, OptionButtonsFollowTheirSwitches) {
    int colorRuns = 0;
    // The two switches start opposite, so one click on each covers both directions: button 14 goes
    // from disabled to enabled, button 17 from enabled to disabled.
    dataColor2D.displayDataColors = 0;
    fringeOptions.displayFringes = 1;
    runInProgram([&] {
        bool before[2] = {}, after[2] = {};
        std::string cancel;
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog,
                                                       [&] {
                                                           before[0] = enabled(14);
                                                           before[1] = enabled(17);
                                                           zuvtest::clickItem(kDialog, 15);
                                                           zuvtest::clickItem(kDialog, 16);
                                                       }),
                                    [&] {
                                        after[0] = enabled(14);
                                        after[1] = enabled(17);
                                        zuvtest::clickItem(kDialog, 14);
                                        return true;
                                    },
                                    // The data colour options, confirmed.
                                    zuvtest::whenShown(90,
                                                       [&] {
                                                           ++colorRuns;
                                                           zuvtest::clickItem(90, 1);
                                                       }),
                                    [&] {
                                        // Returning false keeps this step waiting until dialog 90
                                        // has closed; only then is the caption of item 2 read,
                                        // since confirming those options is what changes it.
                                        if (tkIsWindowShown(90)) return false;
                                        cancel = zuvtest::text(zuvtest::dialogItem(kDialog, 2));
                                        zuvtest::clickItem(kDialog, 2);
                                        return true;
                                    }});
        EXPECT_FALSE(scScatterDisplayOptionsDialog());
        EXPECT_FALSE(before[0]);
        EXPECT_TRUE(before[1]);
        EXPECT_TRUE(after[0]);
        EXPECT_FALSE(after[1]);
        EXPECT_EQ(colorRuns, 1);
        // Confirmed options turn Cancel into Close, which still restores.
        EXPECT_EQ(cancel, "Close");
        // The clicks had moved these two to 1 and 0, so finding 0 and 1 again shows the restore.
        EXPECT_EQ(dataColor2D.displayDataColors, 0);
        EXPECT_EQ(fringeOptions.displayFringes, 1);
    });
}

TEST_F(DisplayDialog, WithoutASetOfTheModulesDimensionAWarning) {
    std::vector<std::string> told;
    // The presenter lambda has no capture, so it reaches told through a static pointer. The
    // pointer is assigned on its own line because a static initialiser runs only once and would
    // leave it on a dead vector if the test were repeated.
    static std::vector<std::string>* sink = nullptr;
    sink = &told;
    const GnMessagePresenter previous = gnSetMessagePresenter([](int, const char* t) { sink->push_back(t); });
    // SetUp chose the 2D module; switching here makes the fixture's set the wrong dimension. The
    // call is expected to return without opening a dialog, so no idle script is set up.
    currentModule = MODULE_3DSCAT;
    EXPECT_FALSE(scScatterDisplayOptionsDialog());
    // Put back before told goes out of scope, since the lambda writes to it through sink.
    gnSetMessagePresenter(previous);
    EXPECT_EQ(told, std::vector<std::string>{"No 3D scattered data currently defined."});
}

}  // namespace
