// The packages dialog (the package switches, the short and the full list of
// RT3D reactions and the rebuild a new reaction makes) and the output
// control dialog with its working copy of the output times.
#include <gtest/gtest.h>

#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "data/models/mt3d/mt3d_options.h"
#include "support/message_log.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

namespace package_dialogs_test {
namespace {

using mtdialogtest::comboCount;
using mtdialogtest::comboSelection;
using mtdialogtest::enabledItem;
using mtdialogtest::pickCombo;
using zuvtest::clickItem;
using zuvtest::whenShown;

// 170, 171 and 70 are windows; 23 and 6 are the reaction list and the reaction switch inside
// window 170. Window 70 is the times table that item 3 of window 171 opens.
constexpr int kPackages = 170, kCombo = 23, kReaction = 6, kOutput = 171, kTable = 70;

// Runs the packages window on a model that already holds species, parameters and a point source,
// so a test can tell from what is left whether OK rebuilt the data.
class PackagesDialogTest : public mtdialogtest::DialogTest {
protected:
    // An RT3D model with the reaction package on, reaction `type`, its
    // species and a point source holding concentrations.
    void rt3d(int type) {
        model(1);
        mtRT3DReactionType = type;
        mtTrnop.reaction = 1;
        // The species go in before the arrays that hold an element for each of them, and the point
        // source comes last because it carries concentrations for those species.
        mtAddDefaultSpecies(type);
        mtAddDefaultParameters(type);
        mtAllocateSpeciesArrays();
        mtResetArealSourceSinkArrays(0);
        // A failed ASSERT leaves only this helper; the calling test would go on.
        ASSERT_TRUE(mtiAddPointSourceSinkCell(gd3DGrid.cells[0], kPointWell));
    }
    // Looks at the first stress period only, and is also false when there is none.
    static bool pointSourcesKept() { return mfStressPeriods && mfStressPeriods->transportPoints != nullptr; }
};

// The short list holds the types 0, 1, 3, 6 and 10 as entries 0 to 4 and shows entry 0 for the
// rest. In the full list the entry is the type itself held within 0 and 10, so 11 shows as 10 and
// -3 as 0.
TEST(MtReactionEntries, EachListShowsItsEntryOfTheType) {
    const struct {
        int type;
        bool full;
        int entry;
    } cases[] = {{0, false, 0}, {1, false, 1}, {3, false, 2}, {6, false, 3}, {10, false, 4}, {5, false, 0},
                 {11, false, 0}, {-1, false, 0}, {5, true, 5}, {10, true, 10}, {11, true, 10}, {-3, true, 0}};
    for (const auto& c : cases) EXPECT_EQ(mtiReactionEntry(c.type, c.full), c.entry) << c.type << " " << c.full;
}

// Type 5 has no entry in the short list, so the window opens on entry 0. OK takes what is shown,
// without a pick by the user: the type becomes 0, and the species, parameters and point sources of
// type 5 go.
TEST_F(PackagesDialogTest, TheShortListShowsAnUnlistedTypeAsNoReactionAndOkRebuilds) {
    rt3d(5);
    int shown = -1, entries = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kPackages, [&] {
            shown = comboSelection(kPackages, kCombo);
            entries = comboCount(kPackages, kCombo);
            clickItem(kPackages, 1);
        })});
        EXPECT_TRUE(mtMt3dPackagesDialog(false));
    });
    EXPECT_EQ(entries, 5);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(mtRT3DReactionType, 0);
    EXPECT_TRUE(speciesNames().empty()) << "the Monod species went";
    EXPECT_EQ(parameterCount(), 0);
    EXPECT_FALSE(pointSourcesKept());
}

TEST_F(PackagesDialogTest, SequentialDecayFromTheFullListBringsItsSpeciesAndParameters) {
    rt3d(1);
    // The vary-all flag and the sorption arrays belong to the old reaction. The change has to
    // clear them, since the new one has other species and parameters.
    mtAllParametersVariable = 1;
    mtrtChemical = nullptr;
    ASSERT_TRUE(mtrtInitializeChemical());
    mtrtChemical->sorption = 1;
    mtrtChemical->sorption1.assign(2, std::vector<double>{1.0});
    int entries = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kPackages, [&] {
            entries = comboCount(kPackages, kCombo);
            EXPECT_EQ(comboSelection(kPackages, kCombo), 1);
            // In the full list the entry number equals the type, so entry 6 is type 6.
            pickCombo(kPackages, kCombo, 6);
            clickItem(kPackages, 1);
        })});
        EXPECT_TRUE(mtMt3dPackagesDialog(true));
    });
    EXPECT_EQ(entries, 11);
    EXPECT_EQ(mtRT3DReactionType, 6);
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"PCE", "TCE", "DCE", "VC"}));
    EXPECT_EQ(parameterCount(), 7);
    EXPECT_EQ(mtAllParametersVariable, 0);
    EXPECT_EQ(mtrtChemical->sorption, 0);
    EXPECT_TRUE(mtrtChemical->sorption1.empty());
    // sconc holds one element per species, so going from the two species of type 1 to four has to
    // remake it in each layer.
    for (const TransportBasicLayer& l : mtBasic->layers) EXPECT_EQ(l.sconc.size(), 4u);
}

// The rebuild hangs on the switch going from on to off, not on its being off when OK is pressed.
// The second opening starts with it off, so the species and the point source added in between must
// outlive OK.
TEST_F(PackagesDialogTest, SwitchingTheReactionOffEmptiesTheSpeciesOnceOnly) {
    rt3d(1);
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript off({whenShown(kPackages, [] {
            EXPECT_TRUE(enabledItem(kPackages, kCombo));
            // The toggle and the look at the list are separate steps, so that the window has dealt
            // with the click before its effect is tested.
            zuvtest::toggleCheck(kPackages, kReaction);
        }),
                                 whenShown(kPackages, [] {
                                     EXPECT_FALSE(enabledItem(kPackages, kCombo));
                                     clickItem(kPackages, 1);
                                 })});
        EXPECT_TRUE(mtMt3dPackagesDialog(false));
        EXPECT_EQ(mtTrnop.reaction, 0);
        EXPECT_TRUE(speciesNames().empty());
        EXPECT_FALSE(pointSourcesKept());
        // The reaction already off: data made since then survive another OK.
        mtTrnop.sourceSink = 1;
        ASSERT_TRUE(mtInitializeSourceSink());
        ASSERT_TRUE(mtiAddPointSourceSinkCell(gd3DGrid.cells[1], kPointWell));
        mtNewSpecies(mtSpecies)->name = "kept";
        zuvtest::IdleScript again({whenShown(kPackages, [] { clickItem(kPackages, 1); })});
        EXPECT_TRUE(mtMt3dPackagesDialog(false));
    });
    EXPECT_TRUE(pointSourcesKept());
    EXPECT_NE(mtSourceSink, nullptr);
    EXPECT_EQ(speciesNames(), std::vector<std::string>{"kept"});
}

TEST_F(PackagesDialogTest, AnUnchangedTypeBeyondTheFullListIsKept) {
    rt3d(1);
    // Set after the species of type 1 were made, so a rebuild would show in their names. The list
    // can show 11 only as entry 10, and OK without a new pick must not write that 10 back.
    mtRT3DReactionType = 11;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kPackages, [] {
            EXPECT_EQ(comboSelection(kPackages, kCombo), 10);
            clickItem(kPackages, 1);
        })});
        EXPECT_TRUE(mtMt3dPackagesDialog(true));
    });
    EXPECT_EQ(mtRT3DReactionType, 11);
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"BTEX", "Oxygen"})) << "nothing changed, nothing rebuilt";
    EXPECT_TRUE(pointSourcesKept());
}

// Model 0 keeps the list grey although the reaction is on, also after the first two steps have
// turned it off and on again. The third step sets the advection switch, item 3, and cancels. The
// later OK finds the reaction on as before, so species and point source stay in spite of the
// leftover type 5.
TEST_F(PackagesDialogTest, MT3DNeverOffersReactionsAndKeepsItsSpecies) {
    model(0);
    mtTrnop.reaction = 1;
    mtNewSpecies(mtSpecies)->name = "tracer";
    mtRT3DReactionType = 5;
    ASSERT_TRUE(mtiAddPointSourceSinkCell(gd3DGrid.cells[0], kPointWell));
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kPackages, [] {
            EXPECT_FALSE(enabledItem(kPackages, kCombo));
            zuvtest::toggleCheck(kPackages, kReaction);
        }),
                                    whenShown(kPackages, [] {
                                        zuvtest::toggleCheck(kPackages, kReaction);
                                    }),
                                    whenShown(kPackages, [] {
                                        EXPECT_FALSE(enabledItem(kPackages, kCombo));
                                        zuvtest::toggleCheck(kPackages, 3);
                                        clickItem(kPackages, 2);
                                    })});
        EXPECT_FALSE(mtMt3dPackagesDialog(false));
        EXPECT_EQ(mtTrnop.advection, 0) << "Cancel restores the switches";
        zuvtest::IdleScript ok({whenShown(kPackages, [] { clickItem(kPackages, 1); })});
        EXPECT_TRUE(mtMt3dPackagesDialog(false));
    });
    EXPECT_EQ(speciesNames(), std::vector<std::string>{"tracer"});
    EXPECT_TRUE(pointSourcesKept());
}

class OutputControlTest : public mtdialogtest::DialogTest {};

// Radios 34, 35 and 36 store print options 0, 1 and 2. Item 3, the times button, is on only for 0
// and item 4, the interval, only for 2. Each pass opens the window anew and accepts it, so the
// last one leaves option 2 for the defaults.
TEST_F(OutputControlTest, TheTimingOptionGreysTimesAndTheInterval) {
    model(0);
    const struct {
        int radio;
        bool times, interval;
    } cases[] = {{34, true, false}, {35, false, false}, {36, false, true}};
    zuvtest::runInToolkit([&] {
        for (const auto& c : cases) {
            zuvtest::IdleScript script(
                {whenShown(kOutput, [&] { zuvtest::chooseRadio(kOutput, 34, 36, c.radio); }), whenShown(kOutput, [&] {
                     EXPECT_EQ(enabledItem(kOutput, 3), c.times) << c.radio;
                     EXPECT_EQ(enabledItem(kOutput, 4), c.interval) << c.radio;
                     clickItem(kOutput, 1);
                 })});
            EXPECT_TRUE(mtMt3dOutputControlDialog());
            EXPECT_EQ(mtOutput->printOption, c.radio - 34);
        }
    });
    EXPECT_EQ(mtOutput->isDefault, 0);
    EXPECT_EQ(mtDefaults.printOption, 2) << "the defaults follow the record on closing";
}

TEST_F(OutputControlTest, EditedTimesSurviveCancelAndTheRestIsRestored) {
    model(0);
    // The times button can be pressed only with print option 0.
    mtOutput->printOption = 0;
    mtOutput->printTimes = {10};
    std::string label;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kOutput,
                      [] {
                          zuvtest::chooseRadio(kOutput, 18, 20, 20);
                          clickItem(kOutput, 3);
                      }),
            whenShown(kTable,
                      [] {
                          const char* rows[] = {"1", "2", "", "", "", "", ""};
                          const char* const* columns[1] = {rows};
                          tkSetSheetStrings(kTable, 5, 1, 7, 0, 0, columns);
                          // OK in the table settles the times. Item 2 of the outer window then
                          // reads Close, and the call returns true although OK was not pressed
                          // there.
                          clickItem(kTable, 1);
                      }),
            whenShown(kOutput,
                      [&] {
                          label = zuvtest::text(zuvtest::dialogItem(kOutput, 2));
                          clickItem(kOutput, 2);
                      }),
        });
        EXPECT_TRUE(mtMt3dOutputControlDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(label, "Close");
    EXPECT_EQ(mtOutput->printTimes, (std::vector<double>{1, 2}));
    EXPECT_EQ(mtOutput->ifmtcn, 0) << "the print code is restored";
    EXPECT_EQ(mtOutput->isDefault, 1) << "only OK accepts the record";
}

TEST_F(OutputControlTest, PlainCancelChangesNothing) {
    model(0);
    mtOutput->printTimes = {10};
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kOutput, [] {
            // savucn must still be 1 after this flip and Cancel. No table was accepted, so the
            // result is false, unlike in the test before.
            zuvtest::toggleCheck(kOutput, 5);
            clickItem(kOutput, 2);
        })});
        EXPECT_FALSE(mtMt3dOutputControlDialog());
    });
    EXPECT_EQ(mtOutput->printTimes, std::vector<double>{10});
    EXPECT_EQ(mtOutput->savucn, 1);
}

}  // namespace
}  // namespace package_dialogs_test
