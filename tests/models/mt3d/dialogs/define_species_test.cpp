// The Define Species dialog: mobile-first order, names, new and deleted
// species applied on OK, the question on Cancel, and the starting and areal
// concentrations that every OK starts again from zero.
#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "../../../files/file_dialog_step.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

namespace define_species_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::kInquiry;
using mtdialogtest::pickList;
using zuvtest::clickItem;
using zuvtest::listRows;
using zuvtest::whenShown;

// Plays a user against the modal dialog 282 and then compares the model's own species list with
// what was clicked. A test builds a model, hands runInToolkit a script whose steps wait for a
// numbered dialog, and calls mtDefineSpeciesDialog, which returns once a step presses control 1
// (OK, true) or 2 (Cancel, false). The script has to exist before that call, because the steps run
// while the call is still waiting. The dialog shows its rows in its own order, mobile species
// first, so a row index in pickList is not a position in mtSpecies until OK has written that order
// back.
constexpr int kSpecies = 282, kList = 3, kNew = 5, kDelete = 6, kName = 11, kMobile = 12;

// Adds a starting model and two readers of the live model to the shared fixture, whose TearDown
// puts the dialog globals back. The readers follow mtSpecies and the grid cells without a null
// check, so a model with species arrays must be in place before they are called.
class DefineSpeciesTest : public mtdialogtest::DialogTest {
protected:
    // An RT3D model of a user-defined reaction holding A (immobile) and
    // then B (mobile), with a starting concentration of 5 in every cell.
    void twoSpecies() {
        model(1);
        mtRT3DReactionType = 10;
        mtTrnop.reaction = 1;
        mtNewSpecies(mtSpecies)->name = "A";
        // Set while A is the only species, so head is certain to be A. A new species starts out
        // mobile, which is why B needs no such line.
        mtSpecies->head->mobile = 0;
        mtNewSpecies(mtSpecies)->name = "B";
        // The count and the allocations come after both species are in the list, since they take
        // their sizes from it.
        mtCountMobileSpecies();
        mtAllocateSpeciesArrays();
        // model() already reset the areal arrays, but at that time neither species existed, so the
        // reset is repeated for the finished list.
        mtResetArealSourceSinkArrays(0);
        // Twelve is the default grid of 2 x 3 x 2 cells, and the inner 2 is A and B. A value other
        // than zero is needed so that the tests can tell a fresh start (0.0) from an untouched
        // model (5.0).
        for (int n = 0; n < 12; ++n)
            for (int s = 0; s < 2; ++s) gd3DGrid.cells[n]->modelData->transportValues->startingConcentrations[s] = 5.0;
    }
    // Samples the first species of the first cell, which is enough because twoSpecies gives all
    // cells and both species the same value. With an empty species list there would be no element
    // 0 to read.
    static double firstConcentration() {
        return gd3DGrid.cells[0]->modelData->transportValues->startingConcentrations[0];
    }
    // One flag per species in model order, so it lines up entry by entry with speciesNames().
    static std::vector<int> mobility() {
        std::vector<int> out;
        for (const Species* s = mtSpecies->head; s; s = s->next) out.push_back(s->mobile);
        return out;
    }
};

// B is the only mobile species at first, so the rows read B, A. Clearing its check leaves two
// immobile species, and the rows fall back to the order A, B in which they were made.
TEST_F(DefineSpeciesTest, MobileSpeciesComeFirstAndKeepTheirOrder) {
    twoSpecies();
    std::vector<std::string> before, after;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies,
                                              [&] {
                                                  before = listRows(kSpecies, kList);
                                                  EXPECT_TRUE(enabledItem(kSpecies, kMobile));
                                                  // A, the first of the list, is current.
                                                  EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(kSpecies, kName)), "A");
                                                  // Row 0 is B, not the current A, so the toggle in
                                                  // the next step acts on B.
                                                  pickList(kSpecies, kList, 0);
                                              }),
                                    whenShown(kSpecies, [] { zuvtest::toggleCheck(kSpecies, kMobile); }),
                                    whenShown(kSpecies, [&] {
                                        after = listRows(kSpecies, kList);
                                        clickItem(kSpecies, 1);
                                    })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(before, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(after, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"A", "B"}));
    // Both flags are 0: A was immobile from the start and B lost its mark in the dialog. The
    // stored count must follow, from 1 down to 0.
    EXPECT_EQ(mobility(), (std::vector<int>{0, 0}));
    EXPECT_EQ(mtSpecies->mobileCount, 0);
}

// The refused entry and the accepted one are both aimed at A: first as the current species on
// opening, then picked again as row 1 of B, A. The second try shows that a refusal does not block
// later edits.
TEST_F(DefineSpeciesTest, AClearedNameIsRefusedAndATypedOneApplied) {
    twoSpecies();
    std::vector<std::string> said;
    std::string shownAfterRefusal;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({whenShown(kSpecies, [] { zuvtest::typeInto(kSpecies, kName, ""); }),
                                    whenShown(kSpecies,
                                              [&] {
                                                  shownAfterRefusal = zuvtest::text(zuvtest::dialogItem(kSpecies, kName));
                                                  pickList(kSpecies, kList, 1);
                                              }),
                                    whenShown(kSpecies, [] { zuvtest::typeInto(kSpecies, kName, "Acid"); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, 1); })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
        // Copied out here because the log ends with this lambda, while the checks run after it.
        said = log.texts();
    });
    EXPECT_EQ(said, std::vector<std::string>{"Please refrain from using blank names for species descriptions"});
    EXPECT_EQ(shownAfterRefusal, "A");
    // The names come back as B, Acid although the model was built as A, B: OK stores the dialog's
    // order, not just the edited name.
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"B", "Acid"}));
}

// New makes the added species current, so the typed name goes to it without a pick. C is mobile
// and joins B ahead of A, which leaves B in row 0 for the deletion.
TEST_F(DefineSpeciesTest, NewAndDeleteApplyOnOkAndConcentrationsStartAgain) {
    twoSpecies();
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies, [] { clickItem(kSpecies, kNew); }),
                                    whenShown(kSpecies, [] { zuvtest::typeInto(kSpecies, kName, "C"); }),
                                    // B is deleted; A stays.
                                    whenShown(kSpecies, [] { pickList(kSpecies, kList, 0); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, kDelete); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, 1); })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
    });
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(mobility(), (std::vector<int>{1, 0}));
    // Ids 1 and 2 were both in use when C was made. Deleting B afterwards frees 2 but does not
    // renumber C.
    EXPECT_EQ(mtSpecies->head->id, 3) << "the new species takes the lowest free id";
    EXPECT_EQ(firstConcentration(), 0.0);
    // The starting concentrations cover both remaining species, mobile or not, while the areal
    // count of 1 matches C, the single mobile one.
    for (const TransportBasicLayer& l : mtBasic->layers) EXPECT_EQ(l.sconc.size(), 2u);
    EXPECT_EQ(mtiArealArrayCount(), 1);
}

// The point sources hold one concentration per mobile species: three new
// mobile species give every record of every period four, the first keeping
// its value; deleting them again gives one.
TEST_F(DefineSpeciesTest, PointRecordsFollowTheMobileCount) {
    twoSpecies();
    ASSERT_TRUE(mtiAddPointSourceSinkCell(gd3DGrid.cells[0], kPointWell));
    // B is the only mobile species here, so index 0 is the one entry a record has. The marker 7.0
    // shows later whether resizing kept it.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) p->transportPoints->concentrations[0] = 7.0;
    // Walks the live lists on each call rather than keeping pointers, so the checks after a dialog
    // look at the records as they are then.
    const auto records = [] {
        std::vector<PointSourceSinkCell*> out;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (PointSourceSinkCell* e = p->transportPoints; e; e = e->next) out.push_back(e);
        return out;
    };
    // The loops over records() below would pass without checking anything if there were no
    // records.
    ASSERT_FALSE(records().empty());
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies, [] { clickItem(kSpecies, kNew); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, kNew); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, kNew); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, 1); })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
    });
    ASSERT_EQ(mtCountMobileSpecies(), 4);
    for (const PointSourceSinkCell* e : records()) {
        // The block must have room for four doubles, 32 bytes, before entries 1 to 3 are read. The
        // test is "at least" because the allocator may round a request up.
        ASSERT_GE(malloc_usable_size(e->concentrations), 4 * sizeof(double));
        EXPECT_EQ(e->concentrations[0], 7.0);
        for (int s = 1; s < 4; ++s) EXPECT_EQ(e->concentrations[s], 0.0);
    }
    // A copy reads as many as the records hold.
    PointSourceSinkCell* copy = mtCopyPointSourceSinkCells(mfStressPeriods);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->concentrations[0], 7.0);
    // mtFreePointSourceSinkCells takes a period, not a list, so the copy is hung on an otherwise
    // zeroed one to be released. The model's own periods keep their records.
    StressPeriod scratch{};
    scratch.transportPoints = copy;
    mtFreePointSourceSinkCells(&scratch);
    // Every mobile species but the first deleted: the records shrink to one.
    zuvtest::runInToolkit([&] {
        // The rows are B, the three new species, then A. Each deletion moves the next new species
        // up into row 1, so picking row 1 three times removes all three and leaves B and A.
        zuvtest::IdleScript script({whenShown(kSpecies, [] { pickList(kSpecies, kList, 1); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, kDelete); }),
                                    whenShown(kSpecies, [] { pickList(kSpecies, kList, 1); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, kDelete); }),
                                    whenShown(kSpecies, [] { pickList(kSpecies, kList, 1); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, kDelete); }),
                                    whenShown(kSpecies, [] { clickItem(kSpecies, 1); })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
    });
    EXPECT_EQ(mtCountMobileSpecies(), 1);
    for (const PointSourceSinkCell* e : records()) EXPECT_EQ(e->concentrations[0], 7.0);
}

// Pressing OK at once is not a no-op: the model list changes from A, B to the mobile-first B, A,
// and the 5.0 in the cells is lost.
TEST_F(DefineSpeciesTest, OkWithoutChangesStillZeroesTheConcentrations) {
    twoSpecies();
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies, [] { clickItem(kSpecies, 1); })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
    });
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(firstConcentration(), 0.0);
}

// Two presses of Cancel take the two answers in turn. The first question goes to the recorder,
// which declines, so the dialog stays open; the second is a real question box, where control 1
// consents to dropping the deletion of A.
TEST_F(DefineSpeciesTest, CancelAfterASelectionAsksAndKeepsTheListOnConsent) {
    twoSpecies();
    std::vector<std::string> asked;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({whenShown(kSpecies,
                                              [] {
                                                  pickList(kSpecies, kList, 1);
                                                  clickItem(kSpecies, kDelete);
                                              }),
                                    // The recorder answers Cancel: the dialog stays.
                                    whenShown(kSpecies,
                                              [&] {
                                                  clickItem(kSpecies, 2);
                                              }),
                                    whenShown(kSpecies,
                                              [&] {
                                                  asked = log.texts();
                                                  // With the recorder still in place the next question
                                                  // would be declined as well, and the dialog could
                                                  // never close. Taking it away brings up the question
                                                  // dialog that the last step waits for.
                                                  gnSetMessagePresenter(nullptr);
                                                  clickItem(kSpecies, 2);
                                              }),
                                    whenShown(kInquiry, [] { clickItem(kInquiry, 1); })});
        EXPECT_FALSE(mtDefineSpeciesDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(asked, std::vector<std::string>{"Delete changes made to the species list?"});
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"A", "B"})) << "the list is as it was";
    EXPECT_EQ(firstConcentration(), 5.0);
    // Having compared names alone would miss a leftover link: after Cancel no species may still
    // carry a twin pointer from the editing.
    for (const Species* s = mtSpecies->head; s; s = s->next) EXPECT_EQ(s->twin, nullptr);
}

// Starts from a single species instead of twoSpecies, so one press of Delete empties the list. OK
// is still accepted then, and the model ends up with no species at all.
TEST_F(DefineSpeciesTest, DeletingTheLastSpeciesGreysTheEditing) {
    model(1);
    mtRT3DReactionType = 10;
    mtNewSpecies(mtSpecies)->name = "only";
    std::vector<bool> enabledAfter;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies, [] { clickItem(kSpecies, kDelete); }),
                                    whenShown(kSpecies, [&] {
                                        for (int id : {kList, kName, kMobile, kDelete})
                                            enabledAfter.push_back(enabledItem(kSpecies, id));
                                        clickItem(kSpecies, 1);
                                    })});
        EXPECT_TRUE(mtDefineSpeciesDialog());
    });
    EXPECT_EQ(enabledAfter, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(speciesNames().empty());
    // Even with no species each layer keeps one starting concentration array; the size does not go
    // down to 0.
    for (const TransportBasicLayer& l : mtBasic->layers) EXPECT_EQ(l.sconc.size(), 1u);
}

// The reaction type is cleared after twoSpecies has set it, while mtTrnop.reaction stays 1, so the
// greyed check box follows the type. A and B keep their marks.
TEST_F(DefineSpeciesTest, WithoutAReactionMobilityIsFixed) {
    twoSpecies();
    mtRT3DReactionType = 0;
    // Starts as true so that the test fails if the step never runs.
    bool mobileEnabled = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies, [&] {
            mobileEnabled = enabledItem(kSpecies, kMobile);
            clickItem(kSpecies, 1);
        })});
        mtDefineSpeciesDialog();
    });
    EXPECT_FALSE(mobileEnabled);
}

// Import goes straight into the model, so the Cancel that follows returns false and yet leaves the
// three imported species there. The one question answered here belongs to Import and comes before
// the file dialog.
TEST_F(DefineSpeciesTest, ImportReplacesTheSpeciesAtOnceAndCancelKeepsThem) {
    twoSpecies();
    zuvtest::ScratchDir scratch;
    // The first two lines end in CR LF and the last in LF alone, so the reader has to accept both.
    const std::string super = scratch.write("site.rts", "SPC \"Benzene\" 4 1\r\nSPC \"Sorbed\" 7 0\r\nSPC \"Toluene\" 2 1\n");
    std::string proposed;
    std::vector<std::string> rows;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kSpecies, [] { clickItem(kSpecies, 7); }),
                                    whenShown(kInquiry, [] { clickItem(kInquiry, 1); }),
                                    filestest::answerFileDialog(super, nullptr, &proposed),
                                    whenShown(kSpecies,
                                              [&] {
                                                  rows = listRows(kSpecies, kList);
                                                  clickItem(kSpecies, 2);
                                              })});
        EXPECT_FALSE(mtDefineSpeciesDialog());
        EXPECT_TRUE(script.finished()) << "Cancel closes without a question";
    });
    EXPECT_EQ(proposed, "*.rts");
    // The rows do not follow the file: the first numbers run 2, 4, 7, and the entry flagged 0 is
    // last. The model list checked next keeps the file's order, since no OK has written the
    // dialog's order back.
    EXPECT_EQ(rows, (std::vector<std::string>{"Toluene", "Benzene", "Sorbed"}));
    EXPECT_EQ(speciesNames(), (std::vector<std::string>{"Benzene", "Sorbed", "Toluene"}));
    for (const TransportBasicLayer& l : mtBasic->layers) EXPECT_EQ(l.sconc.size(), 3u) << "arrays for the new list";
    EXPECT_EQ(firstConcentration(), 0.0);
}

}  // namespace
}  // namespace define_species_test
