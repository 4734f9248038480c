// The basic package, packages and IUNIT set-up dialogs driven as the user
// drives them: the provisional package, New, Import with and without the
// grid's reorientation, the sub-dialogs, the unit and slot checks, OK and
// Cancel; the records, the inactive values and the messages afterwards.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../files/package_reader_support.h"
#include "ui/files/new_project.h"
#include "data/common/pool.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "ui/grid/display/grid_display.h"
#include "work/models/modflow/files/super_file.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "toolkit/sheet/spreadsheet.h"
#include "ui/models/modflow/dialogs/basic_dialogs.h"
#include "ui/models/modflow/dialogs/stress_periods_dialog.h"
#include "platform/controls/commdlg.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "support/scratch.h"
#include "layer_fixture.h"
#include "../files/super_file_globals.h"
#include "support/test_data.h"
#include "../../../files/file_dialog_step.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using zuvtest::clickItem;
using zuvtest::whenShown;

// Dialog numbers for the toolkit calls. In the basic dialog the steps below use item 1 for OK, 2
// for Cancel or Close, 3 for New, 4 for Import, 5 for Export, 6 for the stress periods, 7 for the
// packages and 8 for IBOUND.
constexpr int kBasic = 111;
constexpr int kPackages = 113;
constexpr int kIunit = 147;

// The texts of the recorded messages in the order they were given, without their kinds. Tests that
// compare the whole list also prove that no further message appeared.
std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& e : MessageLog::entries()) out.push_back(e.second);
    return out;
}

// Asks the live control, so both helpers have to be called from a step while the dialog is up, and
// before the click that closes it.
bool enabledItem(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }
std::string itemText(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

// The open file dialog, once it is up.
HWND fileDialog() {
    // Looks for a visible window of the standard dialog class that also holds the file list
    // control, which tells the file dialog apart from other dialogs of that class. A class name
    // too long for the buffer is cut by the call and then does not match.
    for (HWND w : zuvtest::allWindows()) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (std::string(cls) == "#32770" && GetDlgItem(w, kFileDlgFiles) && IsWindowVisible(w)) return w;
    }
    return nullptr;
}
// A step that chooses the file by its full path.
std::function<bool()> chooseFile(const std::string& path) {
    // The path is captured by value because the step runs after this function has returned. False
    // means that the file dialog is not up yet.
    return [path] {
        HWND d = fileDialog();
        if (!d) return false;
        // The focus has to be on the name field before Return is sent, as key input goes to the
        // focused window. Return then accepts the name as a user's key press would.
        SetFocus(GetDlgItem(d, kFileDlgName));
        SetWindowTextA(GetDlgItem(d, kFileDlgName), path.c_str());
        platform::wmInputKey(VK_RETURN, true);
        platform::wmInputKey(VK_RETURN, false);
        return true;
    };
}

// Fixture for the basic, packages and IUNIT dialogs. These dialogs write to globals that the base
// class knows nothing of in this code: the slot table, the list of inactive values and the current
// period index. They are saved before each test and put back after it.
class BasicDialogs : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        slots_ = mfIunitSlots;
        inactive_ = fnInactiveValues;
        // Emptied after it has been saved, so that a test sees just the values that its own dialog
        // adds.
        fnInactiveValues.clear();
        index_ = currentPeriodIndex;
    }
    void TearDown() override {
        // Put back before the base class tears down, in the reverse of the order in SetUp.
        mfIunitSlots = slots_;
        fnInactiveValues = inactive_;
        currentPeriodIndex = index_;
        LayerArrays::TearDown();
    }
    // A cell-centred 3D grid without a flow model, in the given axis order.
    void gridOnly(int ni, int nj, int nk, int codeI = -2, int codeJ = 1, int codeK = -3) {
        // The lines along j are passed before those along i. Codes -2, 1, -3 are the flow model's
        // own order; other codes make the dialog ask for a reorientation. Clearing modflowPresent
        // makes the dialog start as it does on a grid that has no model.
        grid_.emplace(true, codeI, codeJ, codeK, layerLines(nj), layerLines(ni), layerLines(nk));
        ASSERT_TRUE(grid_->built());
        modflowPresent = 0;
    }
    // Runs the basic dialog under a list of steps and returns its cancelled flag: 0 after OK, 1
    // after Cancel or Close. The check on the script fails a test whose dialog closed before the
    // last step was reached.
    static BYTE runBasic(std::vector<std::function<bool()>> steps) {
        // The value 7 is neither of the two answers, so a dialog that never set the flag would
        // show up in the comparison.
        BYTE cancelled = 7;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mfBasicPackageDialog(&cancelled);
            EXPECT_TRUE(script.finished());
        });
        return cancelled;
    }
    // Compares whole messages, not parts of them, so trailing blanks in the expected text matter.
    bool logged(const std::string& text) const {
        const std::vector<std::string> t = texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // The saved globals; see SetUp and TearDown.
    MfIunitSlots slots_;
    std::vector<double> inactive_;
    std::int32_t index_ = 1;
};

}  // namespace

// On a grid without a model the dialog makes a package just to have something to show. Leaving by
// either button must remove it again, along with any trace in modflowPresent and in the list of
// inactive values. The two buttons differ in the flag alone: 0 for OK, 1 for Cancel.
TEST_F(BasicDialogs, AProvisionalPackageIsDroppedByOkAndCancelWithTheInactiveValuesAsTheyWere) {
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button == 1 ? "OK" : "Cancel");
        gridOnly(3, 4, 2);
        // A marker: if the provisional package's own inactive value stayed behind, the list would
        // no longer be {5.0}.
        fnInactiveValues = {5.0};
        bool made = false, oneUnitPeriod = false;
        std::vector<bool> on;
        const BYTE cancelled = runBasic({whenShown(kBasic, [&] {
            made = mfBasic != nullptr;
            // The provisional package comes with one stress period of length 1, one step and
            // multiplier 1, so the dialog has a period to work with.
            oneUnitPeriod = mfCountSP() == 1 && mfStressPeriods->perlen == 1.0 && mfStressPeriods->nstp == 1 &&
                            mfStressPeriods->tsmult == 1.0;
            // While the package is provisional New and Import are the two enabled items of this
            // list; the rest stay grey until there is a real package. The states are read before
            // the click, since the controls go with the dialog.
            for (int id : {3, 4, 5, 6, 7, 8, 9, 10, 12, 36}) on.push_back(enabledItem(kBasic, id));
            clickItem(kBasic, button);
        })});
        EXPECT_TRUE(made);
        EXPECT_TRUE(oneUnitPeriod);
        EXPECT_EQ(on, (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
        EXPECT_EQ(mfBasic, nullptr);
        EXPECT_EQ(modflowPresent, 0);
        EXPECT_EQ(fnInactiveValues, (std::vector<double>{5.0}));
        EXPECT_EQ(cancelled, button == 1 ? 0 : 1);
        // The grid goes before the second button is tried, so both rounds start alike.
        grid_.reset();
    }
}

TEST_F(BasicDialogs, NewIsSilentOnAFreshPackageAndAsksOverAnEditedOne) {
    gridOnly(3, 4, 2);
    // A value unlike the usual default, so that finding -777 among the inactive values shows that
    // New took it from mfDefaults.
    mfDefaults.noFlowHead = -777.0f;
    std::string rows;
    // New turns the provisional package into a real one without a question, and the dialog is
    // shown again on it. OK then keeps it with isDefault at 0, which is what makes the next New
    // ask.
    EXPECT_EQ(runBasic({whenShown(kBasic, [] { clickItem(kBasic, 3); }), whenShown(kBasic, [&] {
                            rows = itemText(kBasic, 19);
                            zuvtest::typeInto(kBasic, 10, "First heading");
                            clickItem(kBasic, 1);
                        })}),
              0);
    EXPECT_TRUE(MessageLog::entries().empty());
    ASSERT_NE(mfBasic, nullptr);
    EXPECT_EQ(mfBasic->isDefault, 0);
    EXPECT_EQ(mfBasic->heading1, "First heading");
    EXPECT_EQ(rows, "3");
    EXPECT_EQ(fnInactiveValues, (std::vector<double>{-777.0}));
    // Over a package the user has accepted, New asks first; declined (the
    // log answers no), the package stays.
    BasicPackage* kept = mfBasic;
    runBasic({whenShown(kBasic, [] { clickItem(kBasic, 3); }), whenShown(kBasic, [] { clickItem(kBasic, 2); })});
    EXPECT_TRUE(logged("This will delete all current Basic data "));
    EXPECT_EQ(mfBasic, kept);
    EXPECT_EQ(mfBasic->heading1, "First heading");
}

// New and Import both need the grid in the flow model's axis order and ask before they turn it.
// The recorder answers no, so both must stop there: the axis codes stay, no package is kept, and
// Import does not get as far as its file dialog.
TEST_F(BasicDialogs, NewAndImportStopWhenTheUserKeepsAGridOutOfOrder) {
    // Rows along +x, columns along +y, layers up: not the flow model's order.
    gridOnly(3, 4, 2, 1, 2, 3);
    // Copied before the loop, since gd3DGrid itself is what a reorientation would change.
    const std::int32_t codes[] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
    for (const int button : {3, 4}) {
        SCOPED_TRACE(button);
        MessageLog::entries().clear();
        runBasic({whenShown(kBasic, [button] { clickItem(kBasic, button); }),
                  whenShown(kBasic, [] {
                      EXPECT_EQ(fileDialog(), nullptr);
                      clickItem(kBasic, 2);
                  })});
        EXPECT_TRUE(logged("Current orientation does not match modflow format.  Reorient grid?"));
        EXPECT_EQ(mfBasic, nullptr);
        EXPECT_EQ(gd3DGrid.codeI, codes[0]);
        EXPECT_EQ(gd3DGrid.codeJ, codes[1]);
        EXPECT_EQ(gd3DGrid.codeK, codes[2]);
    }
}

// A steady model runs every period too: its periods stay reachable.
TEST_F(BasicDialogs, StressPeriodsAreReachableSteadyOrNot) {
    build(3, 3, 1);
    // The package counts as accepted by the user, not as a provisional one, whose stress period
    // button is grey.
    mfBasic->isDefault = 0;
    ASSERT_NE(mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 1000, 3), nullptr);
    for (const int iss : {1, 0}) {
        // Steady (1) and transient (0) are both tried on the same model, and the button has to be
        // enabled in each.
        mfBCF->iss = iss;
        bool on = true;
        runBasic({whenShown(kBasic, [&] {
            on = enabledItem(kBasic, 6);
            clickItem(kBasic, 2);
        })});
        EXPECT_TRUE(on) << iss;
    }
}

// The river package is switched on in the packages dialog and accepted there, and the basic dialog
// is then left by its button 2. That button reads "Close" by then, as it no longer undoes what the
// sub-dialog did: the unit stays and the river record is made although the flag returned is 1.
TEST_F(BasicDialogs, CloseKeepsSubDialogChangesAndMakesTheRecordsOfTheUnitsInUse) {
    build(3, 3, 1);
    mfBasic->isDefault = 0;
    ASSERT_NE(mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 1000, 3), nullptr);
    std::string label;
    std::string png111, png113;
    const BYTE cancelled = runBasic({whenShown(kBasic,
                                               [&] {
                                                   png111 = zuvtest::savePng(tkGetWindowHandle(kBasic),
                                                                             "modflow-basic-package-dialog");
                                                   clickItem(kBasic, 7);
                                               }),
                                     whenShown(kPackages, [&] {
                                         png113 = zuvtest::savePng(tkGetWindowHandle(kPackages),
                                                                   "modflow-packages-dialog");
                                         zuvtest::toggleCheck(kPackages, 21);
                                         clickItem(kPackages, 1);
                                     }),
                                     whenShown(kBasic, [&] {
                                         // The label is read before the click, which closes the
                                         // dialog and destroys its controls.
                                         label = itemText(kBasic, 2);
                                         clickItem(kBasic, 2);
                                     })});
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(png111.empty());
    EXPECT_FALSE(png113.empty());
    EXPECT_EQ(label, "Close");
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.riv1], 15);
    EXPECT_NE(mfRiver, nullptr);
}

// ---- Packages and IUNIT set-up ----------------------------------------------------------------

namespace {

// Runs the packages dialog on the caller's own array of units, so a test can look at the units
// without a basic package. The result is the dialog's own: true after OK, false after Cancel.
bool runPackages(std::int32_t* iunit, std::vector<std::function<bool()>> steps, BYTE* cancelled) {
    bool result = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script(std::move(steps));
        result = mfPackagesDialog(iunit, cancelled);
        EXPECT_TRUE(script.finished());
    });
    return result;
}

}  // namespace

// Follows one unit field through its states. Ticking the river box fills in 15, the user types 33,
// clearing the box greys the field, and ticking it again must bring back 33 and not 15. The steps
// are separate so that each toggle has been dealt with before its result is read.
TEST_F(BasicDialogs, AToggledPackageFillsItsUnitOnceAndKeepsTheOneTyped) {
    // Slots are used from index 1, so 25 entries hold 24 units.
    std::int32_t iunit[25] = {};
    iunit[mfIunitSlots.bas1] = 1;
    iunit[mfIunitSlots.bcf3] = 11;
    iunit[mfIunitSlots.pcg2] = 12;
    std::string first, again, helpRewet, helpChd;
    // Receives the enabled state of the unit field, so false is the value that means greyed.
    bool greyedOff = true;
    BYTE cancelled = 1;
    EXPECT_TRUE(runPackages(iunit,
                            {whenShown(kPackages,
                                       [&] {
                                           zuvtest::toggleCheck(kPackages, 21);
                                       }),
                             whenShown(kPackages,
                                       [&] {
                                           first = itemText(kPackages, 9);
                                           helpRewet = tkFindWindowControl(kPackages, 35, 0)->helpText;
                                           helpChd = tkFindWindowControl(kPackages, 55, 0)->helpText;
                                           zuvtest::typeInto(kPackages, 9, "33");
                                           zuvtest::toggleCheck(kPackages, 21);
                                       }),
                             whenShown(kPackages,
                                       [&] {
                                           greyedOff = enabledItem(kPackages, 9);
                                           zuvtest::toggleCheck(kPackages, 21);
                                       }),
                             whenShown(kPackages,
                                       [&] {
                                           again = itemText(kPackages, 9);
                                           // Switching the solver hands its unit over: PCG2 had
                                           // 12, so SOR ends with 12 and PCG2 with 0. Ticking the
                                           // well box in the same step gives that package its unit
                                           // 13.
                                           zuvtest::chooseRadio(kPackages, 39, 41, 41);
                                           zuvtest::toggleCheck(kPackages, 23);
                                       }),
                             whenShown(kPackages, [] { clickItem(kPackages, 1); })},
                            &cancelled));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(first, "15");
    EXPECT_NE(helpRewet.find("after they have dried."), std::string::npos) << helpRewet;
    EXPECT_TRUE(helpChd.ends_with("segments.  It is used to allow constant-head cells to take on different values."))
        << helpChd;
    EXPECT_FALSE(greyedOff);
    EXPECT_EQ(again, "33");
    EXPECT_EQ(iunit[mfIunitSlots.riv1], 33);
    EXPECT_EQ(iunit[mfIunitSlots.wel1], 13);
    // A package that was not touched keeps the unit it came with.
    EXPECT_EQ(iunit[mfIunitSlots.bcf3], 11);
    EXPECT_EQ(iunit[mfIunitSlots.sor1], 12);
    EXPECT_EQ(iunit[mfIunitSlots.pcg2], 0);
}

// Units must lie between 1 and 999 and no two packages may share one. Each case types both fields,
// clicks OK, notes where the focus went and then cancels. A refusal must give exactly one message
// and leave the caller's array with 15 and 16.
TEST_F(BasicDialogs, OkRefusesUnitsOutOfRangeOrSharedAndFocusesTheLaterPackage) {
    struct Case {
        const char* name;
        std::int32_t river, well;
        // The item of the field to be corrected: 9 for the river, 11 for the well. When two
        // packages clash it is the later one, so river and well both on 13 point to the well,
        // while a river on the basic package's unit 1 points to the river.
        int focused;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"well on the river's unit", 13, 13, 11,
         "River (RIV1) and Well (WEL1) use the same unit, 13.  Give each package its own unit."},
        {"river on the basic unit", 1, 13, 9,
         "Basic package and River (RIV1) use the same unit, 1.  Give each package its own unit."},
        {"unit above 999", 1000, 13, 9, "The unit of River (RIV1) must lie between 1 and 999."},
        {"unit 0", 15, 0, 11, "The unit of Well (WEL1) must lie between 1 and 999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog::entries().clear();
        // Filled anew for each case, with units that are all different, so the typed values are
        // the sole cause of a refusal.
        std::int32_t iunit[25] = {};
        iunit[mfIunitSlots.bas1] = 1;
        iunit[mfIunitSlots.bcf3] = 11;
        iunit[mfIunitSlots.pcg2] = 12;
        iunit[mfIunitSlots.riv1] = 15;
        iunit[mfIunitSlots.wel1] = 16;
        int focused = 0;
        BYTE cancelled = 0;
        EXPECT_FALSE(runPackages(iunit,
                                 {whenShown(kPackages,
                                            [&] {
                                                zuvtest::typeInto(kPackages, 9, std::to_string(c.river));
                                                zuvtest::typeInto(kPackages, 11, std::to_string(c.well));
                                                clickItem(kPackages, 1);
                                            }),
                                  whenShown(kPackages,
                                            [&] {
                                                // Read in the step after the click on OK, when the
                                                // dialog is back from its message and has placed the
                                                // focus.
                                                focused = tkGetFocusControl(kPackages);
                                                clickItem(kPackages, 2);
                                            })},
                                 &cancelled));
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(texts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(iunit[mfIunitSlots.riv1], 15);
        EXPECT_EQ(iunit[mfIunitSlots.wel1], 16);
    }
}

// The slots start with the river at 4 and the well at 2. The same clash is made from both sides,
// and the later field is named each time, whichever one was edited. Slot 22 is refused even when
// no other package uses it.
TEST_F(BasicDialogs, IunitSetUpRefusesDuplicatesAndTheHeadFlowSlot) {
    struct Case {
        int edit;
        const char* value;
        int focused;
        const char* message;
    };
    const std::vector<Case> cases = {
        {11, "4", 11, "Duplicate IUNIT value found."},  // the well onto the river's slot
        {9, "2", 11, "Duplicate IUNIT value found."},   // the river onto the well's: still the well reported
        {13, "22", 13, "IUNIT slot 22 is kept for the MT3D head and flow file.  Choose another slot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MessageLog::entries().clear();
        // Each case starts from the slots saved by the fixture, so an edit left behind by one case
        // could not cause the refusal in the next.
        mfIunitSlots = slots_;
        int focused = 0;
        bool result = true;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({whenShown(kIunit,
                                                  [&] {
                                                      zuvtest::typeInto(kIunit, c.edit, c.value);
                                                      clickItem(kIunit, 1);
                                                  }),
                                        whenShown(kIunit, [&] {
                                            focused = tkGetFocusControl(kIunit);
                                            zuvtest::savePng(tkGetWindowHandle(kIunit), "modflow-iunit-dialog");
                                            // Cancel is what ends the dialog here, as the refused
                                            // OK left it open; that is why the result is false.
                                            clickItem(kIunit, 2);
                                        })});
            result = mfIUNITSetUpDialog();
            EXPECT_TRUE(script.finished());
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(texts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(focused, c.focused);
        // Cancel puts the slots back.
        EXPECT_EQ(mfIunitSlots.riv1, 4);
        EXPECT_EQ(mfIunitSlots.wel1, 2);
        EXPECT_EQ(mfIunitSlots.evt1, 5);
    }
}

// ---- Real input ----------------------------------------------------------------------------

TEST_F(BasicDialogs, ImportOfAPublishedBasicFileBuildsTheGridAndOkMakesThePackages) {
    // Reads a published file through the dialog as a user would, then checks the grid, the
    // periods, the units and the package records against what the file describes.
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    const std::string path = zuvtest::testData("modflow-data/mf88/bcf2ss.bas");
    // Deliberately a different size from the file's grid, so that 10 rows, 15 columns and 2 layers
    // can only come from the import.
    gridOnly(2, 2, 1);
    int ni = 0, nj = 0, nk = 0;
    std::vector<double> lengths;
    const BYTE cancelled = runBasic({whenShown(kBasic, [] { clickItem(kBasic, 4); }), chooseFile(path),
                                     whenShown(kBasic, [&] {
                                         // Read before OK, which shows that Import replaces the
                                         // grid and the periods at once and does not wait for the
                                         // dialog to be accepted.
                                         gdGet3DGridDimensions(&ni, &nj, &nk);
                                         for (StressPeriod* p = mfStressPeriods; p; p = p->next)
                                             lengths.push_back(p->perlen);
                                         clickItem(kBasic, 1);
                                     })});
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(ni, 10);
    EXPECT_EQ(nj, 15);
    EXPECT_EQ(nk, 2);
    EXPECT_EQ(lengths, (std::vector<double>{1.0, 1.0}));
    ASSERT_NE(mfBasic, nullptr);
    const MfIunitSlots& s = mfIunitSlots;
    EXPECT_EQ(mfBasic->iunit[s.bcf3], 11);
    EXPECT_EQ(mfBasic->iunit[s.wel1], 12);
    EXPECT_EQ(mfBasic->iunit[s.riv1], 14);
    EXPECT_EQ(mfBasic->iunit[s.rch1], 18);
    EXPECT_EQ(mfBasic->iunit[s.out1], 20);
    EXPECT_EQ(mfBasic->iunit[s.pcg2], 19);
    // The import has to enter the file's no-flow head in the list of inactive values; a negative
    // index would mean that it was not found.
    EXPECT_GE(mfiFindInactiveValue(999.99), 0);
    // OK makes a record for each of these packages that the file gave a unit. The drain has none
    // and must stay null.
    EXPECT_NE(mfBCF, nullptr);
    EXPECT_NE(mfWell, nullptr);
    EXPECT_NE(mfRiver, nullptr);
    EXPECT_NE(mfRecharge, nullptr);
    EXPECT_NE(mfOutput, nullptr);
    EXPECT_NE(mfPCG2, nullptr);
    EXPECT_EQ(mfDrain, nullptr);
}

namespace {

// A basic file of 1 layer, 2 rows and 3 columns: IBOUND and the starting
// heads given by the lines passed, then `periods` period lines of `nper`.
std::string basicFile(const std::string& ibound, const std::string& heads, int nper, int periods) {
    std::string text = "heading one\nheading two\n";
    char line[64];
    // Five fields of ten characters, 50 in all: layers, rows, columns, periods and one more. The
    // test that runs out of memory replaces exactly these 50 characters.
    std::snprintf(line, sizeof line, "%10d%10d%10d%10d%10d\n", 1, 2, 3, nper, 4);
    text += line;
    text += " 11  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
    text += "         0         0\n";
    text += ibound;
    text += "   -999.99\n";
    text += heads;
    // The count in the sizes line and the number of lines written are separate on purpose: nper 3
    // with 2 lines makes a file that ends inside its periods.
    for (int p = 0; p < periods; ++p) text += "       1.0         1       1.0\n";
    return text;
}

// A control line that gives the value 1 to the whole array, so no rows of numbers follow it.
const char* const kIbound = "         0         1\n";
// A control line followed by one line per row, three values of ten characters each. The last cell,
// (2, 3), gets 6.
const char* const kHeads = "INTERNAL 1.0 (3F10.0) 0\n       1.0       2.0       3.0\n       4.0       5.0       6.0\n";

// The bar's hook that takes Escape at the first move.
unsigned char escapeAtOnce(double, const char*, int mode) { return mode == 1 ? 0 : 1; }

// Counts how often the import asked for the file of an external unit.
int declinedChoices = 0;
bool declineUnitFile(const char*, std::string&, std::string&, int, const char*) {
    // Counts the question and answers it as a user who chooses no file.
    ++declinedChoices;
    return false;
}

}  // namespace

// Ten imports that must fail or stop, each on a fresh 3 by 4 by 2 model. Import first checks the
// whole file and gives up the old grid after that, so the same grid, package and starting heads
// have to be there afterwards, whatever part of the file was at fault.
TEST_F(BasicDialogs, AnImportOfNoBasicFileOrCancelledKeepsTheGridAndTheModel) {
    zuvtest::ScratchDir dir;
    struct Case {
        const char* name;
        std::string content;
        bool cancel;
        // How many messages name the file; a text shown exactly once.
        int named;
        // A text that must appear in exactly one message, or null where the case does not look for
        // one. It catches an error reported twice, once by the check and once by a caller.
        const char* once;
        bool escape;
    };
    // Each period line takes 31 characters with its line end, so 1200 of them come to 37200 and
    // pass the size below.
    const std::string big = basicFile(kIbound, kHeads, 1200, 1200);
    ASSERT_GT(big.size(), 30000u);  // the bar shows
    const Case cases[] = {
        {"cancel.bas", "", true, 0, nullptr, false},
        {"empty.bas", "", false, 1, nullptr, false},
        {"headings.bas", "heading one\nheading two\n", false, 1, nullptr, false},
        {"letters.bas", "heading one\nheading two\n         x         3         1         1         4\n", false, 1,
         nullptr, false},
        {"huge.bas", "heading one\nheading two\n     99999     99999     99999         1         4\n", false, 1,
         nullptr, false},
        // Failures in the body, found before anything goes.
        {"cutsizes.bas", "heading one\nheading two\n         1         3         2         1         4\n", false, 1,
         nullptr, false},
        {"deepvalue.bas",
         basicFile(kIbound, "INTERNAL 1.0 (3F10.0) 0\n       1.0       2.0       3.0\n       4.0      five       6.0\n",
                   2, 2),
         false, 1, "deepvalue.bas at line 10. \"      five\" is not a number in 2D float array.", false},
        {"inperiod.bas", basicFile(kIbound, kHeads, 3, 2), false, 1, "Failed to read stress period info.", false},
        {"declined.bas", basicFile("EXTERNAL 55 1 (FREE) 0\n", kHeads, 1, 1), false, 0,
         "Select the external file for unit number 55.", false},
        {"escape.bas", big, false, 0, nullptr, true},
    };
    const UnitFileChooser chooser = mfUnitFileChooser;
    // Stands in for the file dialog of an external unit. It must be put back after the loop, since
    // it is a global that other tests use as well.
    mfUnitFileChooser = declineUnitFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(3, 4, 2);
        mfBasic->isDefault = 1;  // no question before the file dialog
        // The addresses are kept, not copies: an equal grid or package built again in place of the
        // old one would fail the comparison.
        BasicPackage* const kept = mfBasic;
        GridCell* const first = gd3DGrid.cells[0];
        MessageLog::entries().clear();
        declinedChoices = 0;
        const std::string path = dir.write(c.name, c.content);
        const auto progress = gnWorkHooks.progress;
        const BYTE cancelled = runBasic({whenShown(kBasic,
                                                   [&] {
                                                       // Set just before the click on Import, so that the
                                                       // Escape meets the import's own bar and not one
                                                       // shown while the model was built.
                                                       if (c.escape) gnWorkHooks.progress = escapeAtOnce;
                                                       clickItem(kBasic, 4);
                                                   }),
                                         c.cancel ? filestest::answerFileDialog("") : chooseFile(path),
                                         whenShown(kBasic, [] { clickItem(kBasic, 2); })});
        // Put back before any check, so no later progress bar of this test is stopped by it.
        gnWorkHooks.progress = progress;
        EXPECT_EQ(cancelled, 1);
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(ni, 3);
        EXPECT_EQ(nj, 4);
        EXPECT_EQ(nk, 2);
        EXPECT_EQ(gd3DGrid.cells[0], first);
        // The last cell of the grid must still hold the head that the fixture gave it, which shows
        // that the check wrote nothing into the model.
        EXPECT_EQ(flow(3, 2, 2)->startingHead, head(3, 2, 2));
        EXPECT_EQ(mfBasic, kept);
        EXPECT_EQ(mfBasic->nlay, 2);
        int named = 0;
        // Counts messages, not occurrences: a cancelled or declined import names the file in none,
        // a faulty file in exactly one.
        for (const std::string& t : texts()) named += t.find(c.name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(named, c.named);
        if (c.once) {
            int shown = 0;
            for (const std::string& t : texts()) shown += t.find(c.once) != std::string::npos ? 1 : 0;
            EXPECT_EQ(shown, 1) << c.once;
        }
        EXPECT_EQ(declinedChoices, c.once && std::string(c.name) == "declined.bas" ? 1 : 0);
        // The model, its periods and the grid all go, so that build() starts from nothing in the
        // next case.
        mfDeleteModel();
        mfDeleteAllSP(3);
        grid_.reset();
    }
    mfUnitFileChooser = chooser;
}

// A file the check passes whose grid finds no memory for its records: the
// old grid and the model on it stay (they once went before the grid was
// built), and the report says what did not fit.
TEST_F(BasicDialogs, AnImportWithoutMemoryForItsGridKeepsTheOldOne) {
    zuvtest::ScratchDir dir;
    build(3, 4, 2);
    mfBasic->isDefault = 1;
    BasicPackage* const kept = mfBasic;
    GridCell* const first = gd3DGrid.cells[0];
    // More cells than the pool holds free and gets back from the old grid.
    int blocks = 0, freeRecords = 0, stack = 0;
    // The number of free cell records decides how wide the new grid has to be, so it is read after
    // the old grid has been built.
    ASSERT_TRUE(gmiGetPoolCounts(prGridCell, &blocks, &freeRecords, &stack));
    // The old grid gives back 3 x 4 x 2 = 24 cells and the new one has two rows. With 1000 records
    // free this makes 1024 / 2 + 50 = 562 columns, or 1124 cells, which is 100 more than could be
    // had without a new block.
    const int columns = (freeRecords + 24) / 2 + 50;
    // The heads are one value for the whole array, as rows of three numbers would not fill a grid
    // this wide.
    std::string text = basicFile(kIbound, "         0        5.\n", 1, 1);
    char sizes[64];
    std::snprintf(sizes, sizeof sizes, "%10d%10d%10d%10d%10d", 1, 2, columns, 1, 4);
    // Overwrites the whole sizes line but its line end. The search text is its first three fields,
    // and 50 is the length of all five.
    text.replace(text.find("         1         2         3"), 50, sizes);
    const std::string path = dir.write("wide.bas", text);
    MessageLog::entries().clear();
    // Refuses new blocks for cells and nodes and allows the other kinds, so the shortage strikes
    // while the grid is being built. It is set after the model and the file are ready, and taken
    // away again before the checks.
    gmiSetAllocationGate([](int kind, std::size_t) { return kind != prGridCell && kind != prGridNode; });
    const BYTE cancelled = runBasic({whenShown(kBasic, [] { clickItem(kBasic, 4); }), chooseFile(path),
                                     whenShown(kBasic, [] { clickItem(kBasic, 2); })});
    gmiSetAllocationGate(nullptr);
    EXPECT_EQ(cancelled, 1);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Packs the three sizes into one number: 3 rows, 4 columns and 2 layers make 342.
    EXPECT_EQ(ni * 100 + nj * 10 + nk, 342);
    EXPECT_EQ(gd3DGrid.cells[0], first);
    EXPECT_EQ(mfBasic, kept);
    EXPECT_EQ(flow(3, 2, 2)->startingHead, head(3, 2, 2));
    const std::vector<std::string> told = texts();
    ASSERT_EQ(told.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this tests how the
    // message begins.
    EXPECT_EQ(told[0].rfind("Not enough memory for", 0), 0u) << told[0];
    mfDeleteModel();
    mfDeleteAllSP(3);
    grid_.reset();
}

namespace {

// The full path that the chooser below hands out; a test sets it before it starts the import.
std::string externalValues;
int unitChoices = 0;
bool chooseExternalValues(const char*, std::string& directory, std::string& name, int, const char*) {
    // Counted so that a test can tell one question from two. The directory is left empty because
    // the name already holds the full path.
    ++unitChoices;
    directory.clear();
    name = externalValues;
    return true;
}

}  // namespace

// The file is gone through twice, once by the check and once by the read that fills the model. The
// user must be asked for unit 55 once, and the second pass must start at the top of the values
// file again; otherwise it would find no numbers left after the six that the first pass took.
TEST_F(BasicDialogs, AnImportAsksForAnExternalUnitOnceAndReadsItsValuesFromTheStart) {
    zuvtest::ScratchDir dir;
    externalValues = dir.write("heads.dat", "1 2 3\n4 5 6\n");
    const std::string path =
        dir.write("external.bas", basicFile(kIbound, "EXTERNAL 55 1.0 (FREE) 0\n", 2, 2));
    const UnitFileChooser chooser = mfUnitFileChooser;
    mfUnitFileChooser = chooseExternalValues;
    unitChoices = 0;
    build(3, 4, 2);
    mfBasic->isDefault = 1;
    std::vector<double> heads;
    const BYTE cancelled = runBasic({whenShown(kBasic, [] { clickItem(kBasic, 4); }), chooseFile(path),
                                     whenShown(kBasic, [&] {
                                         // Collected row by row while the dialog is still open, in
                                         // the order of the values file, so the expected list is
                                         // simply 1 to 6.
                                         for (int i = 1; i <= 2; ++i)
                                             for (int j = 1; j <= 3; ++j)
                                                 heads.push_back(flow(i, j, 1)->startingHead);
                                         clickItem(kBasic, 1);
                                     })});
    mfUnitFileChooser = chooser;
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(unitChoices, 1);
    EXPECT_EQ(heads, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(std::vector<int>({ni, nj, nk}), std::vector<int>({2, 3, 1}));
    EXPECT_EQ(mfGetNumSP(), 2);
}

namespace {

// Escape at every move of the second bar shown: the read after the check.
int barsStarted = 0;
// Mode 0 starts a bar and mode 1 moves it; returning 0 on a move stands for Escape. In the first
// bar the moves return 1 and the check runs to its end. From the second start on each move returns
// 0.
unsigned char escapeInTheSecondBar(double, const char*, int mode) {
    if (mode == 0) ++barsStarted;
    return mode == 1 && barsStarted >= 2 ? 0 : 1;
}

}  // namespace

// Once the check has passed, the old grid is given up and there is nothing to go back to, so an
// Escape during the read that follows must be ignored. The file is long enough for the bar to
// show.
TEST_F(BasicDialogs, EscapeAfterTheCheckDoesNotStopTheReadThatReplacedTheGrid) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.write("big.bas", basicFile(kIbound, kHeads, 1200, 1200));
    build(3, 4, 2);
    mfBasic->isDefault = 1;
    barsStarted = 0;
    const auto progress = gnWorkHooks.progress;
    int periods = 0;
    const BYTE cancelled = runBasic({whenShown(kBasic,
                                               [] {
                                                   gnWorkHooks.progress = escapeInTheSecondBar;
                                                   clickItem(kBasic, 4);
                                               }),
                                     chooseFile(path), whenShown(kBasic, [&] {
                                         periods = mfGetNumSP();
                                         clickItem(kBasic, 1);
                                     })});
    gnWorkHooks.progress = progress;
    // Proves that the second bar did start. Without it no Escape would have been sent and the
    // remaining checks would say nothing.
    EXPECT_EQ(barsStarted, 2);
    EXPECT_EQ(cancelled, 0);
    ASSERT_NE(mfBasic, nullptr);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(std::vector<int>({ni, nj, nk}), std::vector<int>({2, 3, 1}));
    // The last value of kHeads and all 1200 periods are there, so the read went on to the end of
    // the file.
    EXPECT_EQ(flow(2, 3, 1)->startingHead, 6.0);
    EXPECT_EQ(periods, 1200);
}

// The same kind of broken file as above, but on a grid that has no model. The dialog has to fall
// back to its provisional state, with New and Import enabled and the rest grey, and Cancel then
// leaves no package.
TEST_F(BasicDialogs, AFailedImportLeavesTheProvisionalStateAndNamesTheFile) {
    zuvtest::ScratchDir dir;
    // Sound headings and sizes; the file ends before the units: found by
    // the check, so the old grid stays.
    const std::string path =
        dir.write("cut.bas", "heading one\nheading two\n         1         3         2         1         4\n");
    gridOnly(2, 2, 1);
    std::vector<bool> on;
    const BYTE cancelled = runBasic({whenShown(kBasic, [] { clickItem(kBasic, 4); }), chooseFile(path),
                                     whenShown(kBasic, [&] {
                                         for (int id : {3, 4, 5, 6, 7}) on.push_back(enabledItem(kBasic, id));
                                         clickItem(kBasic, 2);
                                     })});
    // Nothing changed: no redraw; no package is kept.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(on, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(mfBasic, nullptr);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    EXPECT_EQ(std::vector<int>({ni, nj, nk}), std::vector<int>({2, 2, 1}));
    bool named = false;
    for (const std::string& t : texts()) named = named || t.find("cut.bas") != std::string::npos;
    EXPECT_TRUE(named);
}

// Export has to write what the fields show, not what was last accepted. The typed heading
// therefore appears in the file, while Cancel afterwards gives the record back "Old" and -999, the
// values from before the dialog.
TEST_F(BasicDialogs, ExportWritesTheEditedFieldsAndCancelGivesTheRecordItsOwnBack) {
    zuvtest::ScratchDir dir;
    build(3, 3, 1);
    mfBasic->isDefault = 0;
    mfBasic->heading1 = "Old";
    ASSERT_NE(mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 1000, 3), nullptr);
    const std::string path = dir.file("out.bas");
    runBasic({whenShown(kBasic,
                        [] {
                            zuvtest::typeInto(kBasic, 10, "Exported heading");
                            zuvtest::typeInto(kBasic, 12, "-55.5");
                            clickItem(kBasic, 5);
                        }),
              chooseFile(path), whenShown(kBasic, [] { clickItem(kBasic, 2); })});
    std::ifstream in(path);
    std::string first;
    // The first line of a basic file is its first heading, so one line is enough to compare.
    std::getline(in, first);
    EXPECT_EQ(first, "Exported heading");
    EXPECT_EQ(mfBasic->heading1, "Old");
    EXPECT_EQ(mfBasic->hnoflo, -999.0f);
}

#ifdef ZUV_PACKAGE_READER
// The dialog's Export read by a FORTRAN program with the flow model's
// formats: dimensions, units, every IBOUND and starting head, the typed
// HNOFLO and each stress period's length, steps and multiplier.
TEST_F(BasicDialogs, ItsExportIsReadBackByAFortranProgram) {
    zuvtest::ScratchDir dir;
    build(3, 3, 1);
    if (!mfBCF) {
        ASSERT_EQ(mfInitializeBCF(), 1);
    }
    mfBasic->isDefault = 0;
    // Three different values, none of them 1, so that a length, step count or multiplier written
    // in another's place would be noticed.
    ASSERT_NE(mfInsertSP(nullptr, 2.5, 4, 1.2, 0.0, 1000, 3), nullptr);
    const std::string path = dir.file("exported.bas");
    runBasic({whenShown(kBasic,
                        [] {
                            zuvtest::typeInto(kBasic, 12, "-55.5");
                            clickItem(kBasic, 5);
                        }),
              chooseFile(path), whenShown(kBasic, [] { clickItem(kBasic, 2); })});
    ASSERT_TRUE(std::filesystem::exists(path));
    // The record as the dialog showed it when it wrote the file.
    mfBasic->hnoflo = -55.5f;
    expectNear(fortranRead("BAS", path, dir.file("printed.txt")), expectedBasic(), path);
}
#endif

// ---- A simulation from nothing ----------------------------------------------------------------

namespace {

constexpr int kLayer = 116;
constexpr int kSave = 142;

// Looked up afresh at each use, as the window exists only while the layer dialog is up.
HWND layerSheet() { return ssGetSpreadsheetWindow(kLayer, 14); }
// Steps that type a value into cell (row i, column j) of the layer array
// table as the user does: a click on the cell, the text, Return.
std::vector<std::function<bool()>> typeIntoTable(int i, int j, const std::string& text) {
    // Three steps, because the click has to open the cell's editor before text can go into it, and
    // the text has to arrive before Return stores it. Rows and columns count from 1 here and from
    // 0 in the sheet: cell (2, 3) is sheet column 2, row 1. The lambdas copy their values, as they
    // run after this function has returned.
    return {whenShown(kLayer,
                      [=] {
                          HWND sheet = layerSheet();
                          RECT r = ssGetCellRect(sheet, ssGetVisibleRange(sheet), j - 1, i - 1);
                          const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
                          zuvtest::injectButton(sheet, x, y, zuvtest::kLeft, true);
                          zuvtest::injectButton(sheet, x, y, zuvtest::kLeft, false);
                      }),
            whenShown(kLayer,
                      [=] {
                          // Selects the old text of the cell, so that the typed characters replace
                          // it instead of being added to it.
                          SendMessageA(ssState(layerSheet())->editor, EM_SETSEL, 0, -1);
                          for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
                      }),
            whenShown(kLayer, [] {
                platform::wmInputKey(VK_RETURN, true);
                platform::wmInputKey(VK_RETURN, false);
            })};
}

}  // namespace

// Goes the whole way from an empty grid header to a saved model: create the grid, start the
// package, choose packages, define periods, edit IBOUND, save, delete and read back. Each part
// relies on what the one before it left in the globals, so the order of the blocks cannot be
// changed.
TEST_F(BasicDialogs, AMenuBuiltSimulationSavesAndReadsBackTheSame) {
    SuperFileGlobals globals;
    zuvtest::ScratchDir dir;
    MessageLog::entries().clear();
    // Without the recorder the questions come up as dialog 17, which the script answers with
    // button 1. It also means that a question without a step for it would hold up the script.
    log_.reset();  // the questions are answered in their dialogs
    // Grids > Create Grid... of 4 rows, 5 columns and 2 layers in the flow
    // model's axis order.
    modflowPresent = 0;
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    // A path that does not exist, so the dialog's starting values do not depend on settings stored
    // on the machine that runs the test.
    fdReadCreateGridDefaults("/nonexistent-zuv-folder/zuv.ini");
    zuvtest::runInToolkit([] {
        zuvtest::IdleScript script({
            whenShown(55, [] { zuvtest::typeInto(55, 110, "5"); }),
            whenShown(55, [] { zuvtest::typeInto(55, 210, "4"); }),
            whenShown(55, [] { zuvtest::typeInto(55, 310, "2"); }),
            whenShown(55, [] { clickItem(55, 1); }),
        });
        gsiDo3DGridGridsMenu(0);
        EXPECT_TRUE(script.finished());
    });
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    ASSERT_EQ(std::vector<int>({ni, nj, nk}), (std::vector<int>{4, 5, 2}));
    std::vector<double> lengthsInside;
    // Both start at -1, so the 0 expected later must have been read in the step after the IBOUND
    // dialog.
    int shellAfterIbound = -1, facesAfterIbound = -1;
    zuvtest::runInToolkit([&] {
        // The periods dialog (114) opens 115, where 3 periods of length 10 with 2 steps are asked
        // for. A question is confirmed, and button 4 of 114 then adds one more, which is why 4
        // periods are expected at the end.
        std::vector<std::function<bool()>> steps({
            whenShown(kBasic, [] { clickItem(kBasic, 3); }),
            whenShown(kBasic, [] { clickItem(kBasic, 7); }),
            whenShown(kPackages,
                      [] {
                          for (int id : {21, 23, 22}) zuvtest::toggleCheck(kPackages, id);
                      }),
            whenShown(kPackages, [] { clickItem(kPackages, 1); }),
            whenShown(kBasic, [] { clickItem(kBasic, 6); }),
            whenShown(114, [] { clickItem(114, 6); }),
            whenShown(115,
                      [] {
                          zuvtest::typeInto(115, 3, "3");
                          zuvtest::typeInto(115, 4, "10");
                          zuvtest::typeInto(115, 5, "2");
                          clickItem(115, 1);
                      }),
            whenShown(17, [] { clickItem(17, 1); }),
            whenShown(114, [] { clickItem(114, 4); }),
            whenShown(114,
                      [&] {
                          for (const StressPeriodEntry& e : mfSPWork.entries) lengthsInside.push_back(e.perlen);
                          clickItem(114, 1);
                      }),
            whenShown(kBasic,
                      [] {
                          // Both flags are set by hand just before IBOUND is opened. Finding them
                          // at 0 afterwards shows that the edit cleared them so that the display
                          // is built again.
                          gdShellCurrent = 1;
                          gd3DGridDisplayValid = 1;
                          clickItem(kBasic, 8);
                      }),
        });
        // Sets IBOUND of row 2, column 3 to 0 in layer 1. The neighbour in column 2 is checked
        // later to show that the value went to this one cell.
        std::vector<std::function<bool()>> rest = typeIntoTable(2, 3, "0");
        rest.push_back(whenShown(kLayer, [] { clickItem(kLayer, 1); }));
        rest.push_back(whenShown(kBasic, [&] {
            shellAfterIbound = gdShellCurrent;
            facesAfterIbound = gd3DGridDisplayValid;
            clickItem(kBasic, 1);
        }));
        steps.insert(steps.end(), rest.begin(), rest.end());
        zuvtest::IdleScript script(std::move(steps));
        gsiDoModflowMenu(13);
        EXPECT_TRUE(script.finished());
    });
    ASSERT_NE(mfBasic, nullptr);
    EXPECT_EQ(mfBasic->isDefault, 0);
    EXPECT_EQ(mfBasic->nper, 4);
    EXPECT_EQ(lengthsInside.size(), 4u);
    const MfIunitSlots& s = mfIunitSlots;
    const std::int32_t units[] = {mfBasic->iunit[s.riv1], mfBasic->iunit[s.wel1], mfBasic->iunit[s.rch1]};
    EXPECT_EQ(std::vector<std::int32_t>(units, units + 3), (std::vector<std::int32_t>{15, 13, 20}));
    EXPECT_NE(mfRiver, nullptr);
    EXPECT_NE(mfWell, nullptr);
    EXPECT_NE(mfRecharge, nullptr);
    EXPECT_NE(mfBCF, nullptr);
    std::vector<std::pair<double, int>> periods;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) periods.emplace_back(p->perlen, p->nstp);
    EXPECT_EQ(periods.size(), 4u);
    EXPECT_EQ(periods[0], (std::pair<double, int>{10.0, 2}));
    EXPECT_EQ(flow(2, 3, 1)->ibound, 0);
    // The grid cell's own activity has to follow IBOUND, as it is a separate field from the flow
    // record's.
    EXPECT_EQ(cell(2, 3, 1)->active, 0);
    EXPECT_EQ(flow(2, 2, 1)->ibound, 1);
    // The shell and the faces by material are drawn again from the new activity.
    EXPECT_EQ(shellAfterIbound, 0);
    EXPECT_EQ(facesAfterIbound, 0);

    // MODFLOW > Save, then a fresh read of what was written.
    ASSERT_TRUE(mfiSetModflowDirectory(dir.path().string() + "/"));
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSave, [] {
            zuvtest::typeInto(kSave, 7, "menu");
            clickItem(kSave, 8);
        }),
                                    whenShown(kSave, [] { clickItem(kSave, 1); })});
        mfWriteModel();
        EXPECT_TRUE(script.finished());
    });
    ASSERT_TRUE(std::filesystem::exists(dir.file("menu.mfs")));
    // The units are copied before the model is deleted, since mfBasic goes with it.
    std::int32_t iunit[25];
    std::copy(std::begin(mfBasic->iunit), std::end(mfBasic->iunit), iunit);
    // The model and its periods are deleted first, so what is compared below must come from the
    // saved files and not from memory.
    mfDeleteModel();
    mfDeleteAllSP(3);
    bool read = false;
    zuvtest::runInToolkit([&] { read = mfReadModelWithFilename(dir.file("menu.mfs").c_str()); });
    ASSERT_TRUE(read);
    ASSERT_NE(mfBasic, nullptr);
    // Starts at 1 because index 0 is not a slot.
    for (int n = 1; n < 25; ++n) EXPECT_EQ(mfBasic->iunit[n], iunit[n]) << n;
    std::vector<std::pair<double, int>> again;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) again.emplace_back(p->perlen, p->nstp);
    EXPECT_EQ(again, periods);
    EXPECT_EQ(flow(2, 3, 1)->ibound, 0);
    EXPECT_EQ(cell(2, 3, 1)->active, 0);
}
