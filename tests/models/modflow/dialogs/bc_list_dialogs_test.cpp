// The five list package dialogs run headless: the per-period table, the
// period controls, use-previous carry-forward, New, Import, Export, OK and
// Cancel, and what each leaves in the stored lists and the defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "../../../files/file_dialog_step.h"
#include "bc_list_fixture.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "ui/models/modflow/ui/modflow_menu.h"

using namespace bclist;
using zuvtest::clickItem;
using zuvtest::whenShown;

namespace bc_list_dialogs_test {
namespace {

// Drives each list package dialog through scripted steps and compares the screen, the stored lists
// and the exported files with known numbers. A test sets up periods, then a package, then its
// entries, and hands run() a dialog to open and the steps to play in order. Steps copy what they
// see into locals captured by reference, and the checks on them come after run() has returned.
// Packages, stress periods, defaults and the message log are globals that the dialogs change, so
// many tests set the flags they depend on just before opening one.
constexpr int kRiver = 120;
constexpr int kChd = 273;
// Table item in the river and drain dialogs; the specified head dialog has its table at item 23.
// Elsewhere the tests use plain item numbers: 1 OK, 2 Cancel, 4 New, 5 Import, 6 Export, 10 to 12
// the cell-by-cell radios, 13 their unit, 16 the period field, 17 and 18 previous and next, 19 use
// previous, 22 the time text.
constexpr int kTable = 20;

}  // namespace

// Adds a ready river package to the list fixture, because most of these tests start from the same
// two entries.
class BCListDialogs : public BCLists {
protected:
    // A river package of two entries over four periods.
    void rivers(int count = 4) {
        // Periods come first because entries are stored per period. A failed ASSERT here leaves
        // only this helper, not the calling test.
        periods(count);
        ASSERT_TRUE(create(0));
        mfBasic->iunit[mfIunitSlots.riv1] = 15;
        // The last argument is the stage in period 1. It grows by 10 a period and the conductance
        // is one more than the stage, so entry 1 holds 100/101, 110/111, 120/121 and 130/131.
        // Different numbers in each period let a check tell which period a value came from.
        addEntry(0, 1, 2, 1, 100.0);
        addEntry(0, 3, 4, 2, 200.0);
    }
};

// Periods 2 to 4 hold their own numbers at first but are flagged use previous, so OK has to
// overwrite them with period 1's edited entry along the whole chain.
TEST_F(BCListDialogs, EditsInPeriodOneReachTheUsePreviousPeriodsAtOK) {
    rivers();
    for (int p : {2, 3, 4}) mfGetStressPeriod(p)->riverUsePrevious = 1;
    std::string shownStage;
    bool periodTwoProtected = false, checkOn = false;
    // The empty first step only waits for the dialog, since typing needs the table on screen.
    // Cells are addressed by column, then row, both from zero: 3, 0 is the stage of entry 1.
    run(mfRiverPackageDialog,
        Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 3, 0, "7.5") +
            Steps{act([] { clickItem(kRiver, 18); }), act([&] {
                      // Read after the click on next, so this is period 2's view of the cell typed
                      // in period 1.
                      shownStage = cellText(kRiver, kTable, 3, 0);
                      periodTwoProtected = isProtected(kRiver, kTable, 3, 0);
                      checkOn = checked(kRiver, 19);
                  }),
                  act([] { clickItem(kRiver, 1); })});
    // The table shows three decimals, so the typed 7.5 comes back as 7.500.
    EXPECT_EQ(shownStage, "7.500");
    EXPECT_TRUE(periodTwoProtected);
    EXPECT_TRUE(checkOn);
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        // A stored river row holds the position in columns 0 to 2, then the stage in 3, the
        // conductance in 4, another value in 5 and the face code in 6.
        const auto s = stored(0, p);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0][3], 7.5);
        // Period 4 set up its own conductance of 131; finding 101 there shows that the whole row
        // was carried, not just the edited stage.
        EXPECT_EQ(s[0][4], 101.0) << "conductance of period 1";
        EXPECT_EQ(s[1][3], 200.0);
        EXPECT_EQ(s[0][6], 3) << "period 1's face code";
        // Resolving the values must not clear the flags: periods 2 to 4 stay linked to their
        // predecessor.
        EXPECT_EQ(mfGetStressPeriod(p)->riverUsePrevious, p > 1 ? 1 : 0);
    }
    // OK turns a new package into one the user owns, which makes a later New or Import ask first.
    EXPECT_EQ(mfRiver->isDefault, 0);
}

// Walks through all four periods in one session: look at 1, edit 2, look at the flagged 3, then
// tick and untick 4, looking after each. Entry 2 is used, so the values before the edit are 200,
// 210, 220 and 230.
TEST_F(BCListDialogs, StepsShowCarriedValuesAndUsePreviousCopiesAtOnce) {
    rivers();
    mfGetStressPeriod(3)->riverUsePrevious = 1;
    struct Seen {
        std::string stage;
        bool prot = false;
        bool prevOn = false, nextOn = false, checkOn = false;
        std::string time;
    };
    Seen p1, p3, p4ticked, p4unticked;
    // The pointer is captured by value, so each step built here keeps its own Seen to fill when it
    // runs later. All the Seen objects must outlive run().
    auto look = [](Seen* s) {
        return act([s] {
            s->stage = cellText(kRiver, kTable, 3, 1);
            s->prot = isProtected(kRiver, kTable, 3, 1);
            s->prevOn = on(kRiver, 17);
            s->nextOn = on(kRiver, 18);
            s->checkOn = on(kRiver, 19);
            s->time = textOf(kRiver, 22);
        });
    };
    run(mfRiverPackageDialog,
        Steps{whenShown(kRiver, [] {}), look(&p1), act([] { clickItem(kRiver, 18); })} +
            typeIntoCell(kRiver, kTable, 3, 1, "55") +
            Steps{act([] { clickItem(kRiver, 18); }), look(&p3), act([] { clickItem(kRiver, 18); }),
                  act([] { zuvtest::toggleCheck(kRiver, 19); }), look(&p4ticked),
                  act([] { zuvtest::toggleCheck(kRiver, 19); }), look(&p4unticked), act([] { clickItem(kRiver, 2); })});
    EXPECT_EQ(p1.stage, "200.000");
    EXPECT_FALSE(p1.prevOn);
    EXPECT_TRUE(p1.nextOn);
    EXPECT_FALSE(p1.checkOn) << "period 1 never uses previous values";
    // The time text follows the period: 0.00 in period 1, 2.00 in period 3.
    EXPECT_NE(p1.time.find("0.00"), std::string::npos);
    EXPECT_EQ(p3.stage, "55.000") << "period 3 shows period 2's new value";
    EXPECT_TRUE(p3.prot);
    EXPECT_TRUE(p3.prevOn);
    EXPECT_NE(p3.time.find("2.00"), std::string::npos);
    // Period 4 held 230 of its own until the tick replaced it with the 55 carried into period 3.
    EXPECT_EQ(p4ticked.stage, "55.000") << "ticking copies period 3 at once";
    EXPECT_TRUE(p4ticked.prot);
    EXPECT_FALSE(p4ticked.nextOn);
    EXPECT_EQ(p4unticked.stage, "55.000") << "unticking keeps the values";
    EXPECT_FALSE(p4unticked.prot);
    // Cancel drops the table edits.
    EXPECT_EQ(stored(0, 2)[1][3], 210.0);
    EXPECT_EQ(mfGetStressPeriod(4)->riverUsePrevious, 0);
}

// A steady model runs every period: each is reachable, the others keep
// what they hold.
TEST_F(BCListDialogs, ASteadyModelReachesEveryPeriodAndStoresTheOthersAsSetUp) {
    // Three periods give next somewhere to go from period 1, which is what the steady flag must
    // not prevent.
    rivers(3);
    mfBCF->iss = 1;
    bool nextOn = false;
    run(mfRiverPackageDialog, Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 4, 0, "9") +
                                  Steps{act([&] { nextOn = on(kRiver, 18); }), act([] { clickItem(kRiver, 1); })});
    EXPECT_TRUE(nextOn);
    // Only period 1 takes the typed conductance. The other two keep 110 + 1 and 120 + 1 because
    // their use-previous flags are not set by this test.
    EXPECT_EQ(stored(0, 1)[0][4], 9.0);
    EXPECT_EQ(stored(0, 2)[0][4], 111.0);
    EXPECT_EQ(stored(0, 3)[0][4], 121.0);
}

// An entry has one position for all periods but its own values in each, so a move made in period 1
// has to reach period 2 without taking the stage along.
TEST_F(BCListDialogs, AnEditedPositionIsWarnedAboutAndStoredInEveryPeriod) {
    rivers(2);
    // Makes the target cell inactive before the entry is moved onto it, from 1, 2, 1 to 2, 2, 1.
    setIbound(2, 2, 1, 0);
    run(mfRiverPackageDialog, Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 1, 0, "2") +
                                  typeIntoCell(kRiver, kTable, 0, 0, "2") + Steps{act([] { clickItem(kRiver, 1); })});
    // Entries are numbered from one in the message, so table row 0 is river number 1. The warning
    // does not stop OK: the new position is stored all the same.
    EXPECT_TRUE(log_->contains(mkWarning, "Warning- River number 1 refers to a cell which is inactive."));
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(stored(0, p)[0][0], 2);
        EXPECT_EQ(stored(0, p)[0][1], 2);
        // 100 in period 1 and 110 in period 2, as set up.
        EXPECT_EQ(stored(0, p)[0][3], 100.0 + 10.0 * (p - 1));
    }
}

TEST_F(BCListDialogs, APositionBeyondTheGridIsRefusedByTheTable) {
    rivers(1);
    // Types a layer of 9 and then a layer of 2 into the same cell, so the table must still accept
    // a good value after refusing a bad one.
    run(mfRiverPackageDialog, Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 2, 0, "9") +
                                  typeIntoCell(kRiver, kTable, 2, 0, "2") + Steps{act([] { clickItem(kRiver, 1); })});
    EXPECT_EQ(stored(0, 1)[0][2], 2) << "the grid has two layers";
    EXPECT_EQ(stored(0, 1)[1][2], 2);
}

TEST_F(BCListDialogs, TheWellKeepsItsFaceValuesAndTheSpecifiedHeadItsPositions) {
    periods(2);
    ASSERT_TRUE(create(3));
    ASSERT_TRUE(create(5));
    addEntry(3, 1, 1, 1, 5.0);
    addEntry(5, 2, 2, 1, 50.0);
    // Taken before the dialog opens, with every stored column, so that values the table does not
    // show are compared too.
    const auto wells = storedAll(3);
    // OK without an edit still stores the table again, and the list must come out identical.
    run(mfWellPackageDialog, {whenShown(123, [] { clickItem(123, 1); })});
    EXPECT_EQ(storedAll(3), wells);
    bool positionsLocked = false, valuesOpen = false, noCbc = false;
    run(mfSpecHeadPackageDialog, {whenShown(kChd,
                                            [&] {
                                                // Columns 0 to 2 are the position and are locked
                                                // here; column 3 is the first one open to typing.
                                                positionsLocked = isProtected(kChd, 23, 0, 0) &&
                                                                  isProtected(kChd, 23, 1, 0) &&
                                                                  isProtected(kChd, 23, 2, 0);
                                                valuesOpen = !isProtected(kChd, 23, 3, 0);
                                                // This dialog has no cell-by-cell unit field at all,
                                                // rather than a disabled one.
                                                noCbc = zuvtest::dialogItem(kChd, 13) == nullptr;
                                            }),
                                  act([] { clickItem(kChd, 1); })});
    EXPECT_TRUE(positionsLocked);
    EXPECT_TRUE(valuesOpen);
    EXPECT_TRUE(noCbc);
    // The head of 50 grows by 10 a period, so period 2 must still hold 60 after OK.
    EXPECT_EQ(stored(5, 2)[0][3], 60.0);
}

TEST_F(BCListDialogs, AnEmptyPackageShowsOneGreyRowAndStaysEmpty) {
    periods(3);
    ASSERT_TRUE(create(1));
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // checks.
    bool tableOn = true, fieldOn = true, prevOn = true, nextOn = true, labelOn = true;
    int rows = 0, columns = 0;
    run(mfDrainPackageDialog, {whenShown(124,
                                         [&] {
                                             tableOn = on(124, kTable);
                                             fieldOn = on(124, 16);
                                             prevOn = on(124, 17);
                                             nextOn = on(124, 18);
                                             labelOn = on(124, 22);
                                             // Columns are returned before rows.
                                             tkGetSheetSize(124, kTable, &columns, &rows);
                                         }),
                               act([] { clickItem(124, 1); })});
    EXPECT_FALSE(tableOn || fieldOn || prevOn || nextOn || labelOn);
    // Three position columns and the drain's two values. The single row is only a placeholder.
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rows, 1);
    // OK must not turn the placeholder row into a drain, in any period.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) EXPECT_EQ(p->drains, nullptr);
}

// Runs the dialog with output control off and on, and then checks that choosing a radio switches
// the unit field and reaches both the package and the defaults.
TEST_F(BCListDialogs, CellByCellControlsFollowTheOutputControlAndGoToTheDefaults) {
    rivers(1);
    struct Case {
        bool oc;
        bool radiosOn;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.oc);
        // A nonzero unit in this slot is what makes output control present for the dialog.
        mfBasic->iunit[mfIunitSlots.out1] = c.oc ? 22 : 0;
        mfRiver->cbcOption = 0;
        mfRiver->cbcUnit = 41;
        // Starts from the opposite of the expected state, so the values must really have been read
        // from the dialog.
        bool radios = !c.radiosOn, unit = !c.radiosOn;
        run(mfRiverPackageDialog, {whenShown(kRiver,
                                             [&] {
                                                 radios = on(kRiver, 10) && on(kRiver, 11) && on(kRiver, 12);
                                                 unit = on(kRiver, 13);
                                             }),
                                   act([] { clickItem(kRiver, 2); })});
        EXPECT_EQ(radios, c.radiosOn);
        EXPECT_EQ(unit, c.radiosOn);
        EXPECT_EQ(mfDefaults.river.fileUnit, 41) << "stored whichever button closed";
    }
    mfBasic->iunit[mfIunitSlots.out1] = 22;
    bool unitAfterPrint = true;
    // Picks item 12 out of the radios 10 to 12. The stored option is the offset from the first
    // radio, 12 - 10 = 2, and with it the unit field is switched off.
    run(mfRiverPackageDialog,
        {whenShown(kRiver, [] { zuvtest::chooseRadio(kRiver, 10, 12, 12); }),
         act([&] { unitAfterPrint = on(kRiver, 13); }), act([] { clickItem(kRiver, 1); })});
    EXPECT_FALSE(unitAfterPrint);
    EXPECT_EQ(mfRiver->cbcOption, 2);
    EXPECT_EQ(mfDefaults.river.cellByCellOption, 2);
}

TEST_F(BCListDialogs, NewIsSilentOnlyForANewPackageAndCancelRestoresItsOutputSettings) {
    rivers(2);
    mfRiver->cbcOption = 1;
    mfRiver->cbcUnit = 33;
    // The defaults differ from the package's own 1 and 33, so settings taken from the defaults
    // after New would show up in the last two checks.
    mfDefaults.river = {0, 40};
    // A package with data: the recorder answers the question with Cancel.
    mfRiver->isDefault = 0;
    // The refused New leaves the dialog open, so a second step has to close it.
    run(mfRiverPackageDialog, {whenShown(kRiver, [] { clickItem(kRiver, 4); }), act([] { clickItem(kRiver, 2); })});
    EXPECT_TRUE(log_->contains(mkInquiry, "This will delete all current river data"));
    EXPECT_EQ(stored(0, 1).size(), 2u);
    // A new package: no question; Cancel keeps the cells deleted.
    MessageLog::entries().clear();
    // Marks the package as new again, which is the condition for deleting without asking.
    mfRiver->isDefault = 1;
    int rows = 0, columns = 0;
    run(mfRiverPackageDialog, {whenShown(kRiver, [] { clickItem(kRiver, 4); }),
                               act([&] { tkGetSheetSize(kRiver, kTable, &columns, &rows); }),
                               act([] { clickItem(kRiver, 2); })});
    // Holds only because the log was emptied after the first run, which had put its question
    // there.
    EXPECT_TRUE(MessageLog::entries().empty());
    EXPECT_EQ(rows, 1);
    // Cancel brings back the output settings but not the cells, and the package itself must still
    // exist.
    ASSERT_NE(mfRiver, nullptr);
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) EXPECT_EQ(p->rivers, nullptr);
    EXPECT_EQ(mfRiver->cbcOption, 1);
    EXPECT_EQ(mfRiver->cbcUnit, 33);
}

// Export is a commit: it stores the table before it writes, so the button that used to undo the
// edits can only close the dialog afterwards.
TEST_F(BCListDialogs, ExportStoresTheEditsWritesTheWritersBytesAndRelabelsCancel) {
    rivers(3);
    mfGetStressPeriod(3)->riverUsePrevious = 1;
    const std::string path = dir.file("out.riv");
    std::string cancelText, proposed;
    // The relabelled button is read only once the river dialog is back from the file dialog, after
    // the export has run.
    run(mfRiverPackageDialog,
        Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 5, 1, "-3.5") +
            Steps{act([] { clickItem(kRiver, 6); }), filestest::answerFileDialog(path, nullptr, &proposed),
                  whenShown(kRiver, [&] { cancelText = textOf(kRiver, 2); }), act([] { clickItem(kRiver, 2); })});
    EXPECT_EQ(cancelText, "Close");
    // The file dialog suggests the name the package already carries.
    EXPECT_EQ(proposed, mfRiver->rivFile);
    EXPECT_EQ(stored(0, 1)[1][5], -3.5) << "Close keeps what Export stored";
    // Set up as 120 and 220 in period 3 against 110 and 210 in period 2; storing resolves the
    // flag, so the two lists become equal.
    EXPECT_EQ(stored(0, 3), stored(0, 2)) << "the use-previous period holds its predecessor's values";
    const std::string direct = dir.file("direct.riv");
    // Writes the stored lists again without the dialog. Equal bytes show that Export wrote what it
    // stored, through the same format.
    ASSERT_TRUE(mfExportRiver(direct.c_str(), false));
    EXPECT_EQ(readAll(path), readAll(direct));
}

// The rebuild has to be all or nothing: a failure partway must leave the old lists whole, keep the
// dialog open and write no file.
TEST_F(BCListDialogs, OKAndExportKeepEverythingWhenTheRebuildFails) {
    rivers(2);
    const auto before = storedAll(0);
    const std::string path = dir.file("never.riv");
    bool stillOpen = false;
    std::string cancelText;
    run(mfRiverPackageDialog,
        Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 3, 0, "1") +
            Steps{act([] {
                      // Set once the edit has been typed, so the failure falls on the rebuild that
                      // OK starts. The limit stays at 0 for the Export that follows.
                      mfiBCAllocationLimit = 0;
                      clickItem(kRiver, 1);
                  }),
                  act([&] {
                      stillOpen = zuvtest::visible(tkGetWindowHandle(kRiver));
                      clickItem(kRiver, 6);
                  }),
                  filestest::answerFileDialog(path), whenShown(kRiver, [&] {
                      // Still reads Cancel, because nothing was stored that Close would have to
                      // keep.
                      cancelText = textOf(kRiver, 2);
                      // Puts the limit back to -1 before leaving. It is a global, so a limit of 0
                      // would also hit whatever allocates next.
                      mfiBCAllocationLimit = -1;
                      clickItem(kRiver, 2);
                  })});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(cancelText, "Cancel");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(storedAll(0), before);
    // The stop message names the routine that failed, which ties the failure to the rebuild and
    // not to the file.
    EXPECT_TRUE(log_->contains(mkStop, "(mfiReplaceBCValues)"));
}

TEST_F(BCListDialogs, ImportOfATruncatedFileLeavesANewEmptyPackage) {
    rivers(2);
    const std::string full = dir.file("full.riv");
    ASSERT_TRUE(mfExportRiver(full.c_str(), false));
    // The cut below drops the last line. Searching back from size - 2 skips the final newline and
    // finds the one before it: in "a\nb\n" that is index 1, and the kept text is "a\n". The file
    // then ends on a whole line but is one cell short.
    const std::string text = readAll(full);
    // Cut in the middle of period 2's cells.
    const std::string cut = dir.write("cut.riv", text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    // The package is still new, so Import goes straight to the file dialog without a question.
    run(mfRiverPackageDialog, {whenShown(kRiver, [] { clickItem(kRiver, 5); }), filestest::answerFileDialog(cut),
                               whenShown(kRiver, [] { clickItem(kRiver, 1); })});
    ASSERT_NE(mfRiver, nullptr);
    EXPECT_EQ(mfRiver->isDefault, 0) << "OK makes the package the user's";
    // Period 1 was complete in the file, yet its cells are dropped as well: a failed read leaves
    // no partial package.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) EXPECT_EQ(p->rivers, nullptr);
    EXPECT_TRUE(log_->contains(mkStop, "cut.riv"));
}

#ifdef ZUV_LIST_READER
// What each package dialog's Export writes is read by a FORTRAN program
// with the flow model's formats: every period's count and every cell with
// its values, in the period where the model holds them.
TEST_F(BCListDialogs, ItsExportIsReadBackByAFortranProgram) {
    // The reader word selects the package's format, and values is how many numbers follow a cell's
    // position in its file.
    struct Case {
        int kind;
        int dialog;
        void (*open)();
        const char* reader;
        int values;
    };
    const Case cases[] = {
        {0, 120, mfRiverPackageDialog, "RIV", 3}, {3, 123, mfWellPackageDialog, "WEL", 1},
        {1, 124, mfDrainPackageDialog, "DRN", 2}, {2, 126, mfGeneralHeadPackageDialog, "GHB", 2},
        {5, 273, mfSpecHeadPackageDialog, "CHD", 2},
    };
    periods(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        ASSERT_TRUE(create(c.kind));
        addEntry(c.kind, 1, 1, 1, 1.5);
        addEntry(c.kind, 3, 4, 2, -2.25);
        // Clears the flag in each period so that the file lists every period's cells in full; the
        // checks below expect a count of 2 each time. withKind passes an object whose type carries
        // the package's static accessors, hence the decltype.
        mfbc::withKind(c.kind, [](auto k) {
            for (StressPeriod* p = mfStressPeriods; p; p = p->next) decltype(k)::usePrevious(p) = 0;
        });
        const std::string file = dir.file(std::string("exported-") + c.reader), out = dir.file("printed.txt");
        const int d = c.dialog;
        run(c.open, {whenShown(d, [d] { clickItem(d, 6); }), filestest::answerFileDialog(file),
                     whenShown(d, [d] { clickItem(d, 2); })});
        // The program takes the package word and the 3 periods as arguments, reads the export from
        // standard input and prints to a file. The paths are quoted because they may contain
        // spaces.
        const std::string command =
            std::string("\"") + ZUV_LIST_READER + "\" " + c.reader + " 3 0 < \"" + file + "\" > \"" + out + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << readAll(file);
        std::istringstream printed(readAll(out));
        std::string word;
        int mx = 0, icb = 0;
        printed >> word >> mx;
        ASSERT_EQ(word, "MAX");
        EXPECT_EQ(mx, 2);
        // The specified head output has no cell-by-cell number after the maximum, so reading one
        // would swallow the first PERIOD word.
        if (c.kind != 5) printed >> icb;
        for (int period = 1; period <= 3; ++period) {
            int p = 0, itmp = 0;
            printed >> word >> p >> itmp;
            ASSERT_EQ(word, "PERIOD");
            EXPECT_EQ(p, period);
            // Must hold before the loop, which trusts this count for the number of cells to read.
            ASSERT_EQ(itmp, 2);
            std::vector<std::vector<double>> read;
            for (int n = 0; n < itmp; ++n) {
                // Seven numbers are printed for each cell whatever the package; those beyond its
                // own values are read to keep the stream in step and then ignored.
                double v[7];
                for (double& x : v) printed >> x;
                ASSERT_TRUE(printed) << readAll(file);
                // The file gives the layer first, while stored rows have it third, so 2 3 4
                // becomes 3, 4, 2.
                std::vector<double> row{v[1], v[2], v[0]};
                for (int m = 0; m < c.values; ++m) row.push_back(v[3 + m]);
                read.push_back(row);
            }
            std::vector<std::vector<double>> held = stored(c.kind, period);
            // Cuts stored rows to the columns the file carries: a river row keeps 3 + 3 = 6 and
            // loses its face code.
            for (auto& r : held) r.resize(std::size_t(3 + c.values));
            // Both sides are sorted because the order of the cells is not part of what is checked.
            std::sort(read.begin(), read.end());
            std::sort(held.begin(), held.end());
            ASSERT_EQ(read.size(), held.size());
            // The tolerance is relative for values above 1 in size and absolute below that:
            // 2.25e-6 for -2.25, but 1e-6 for 0.5. It allows for the rounding of the text format.
            for (std::size_t r = 0; r < read.size(); ++r)
                for (std::size_t m = 0; m < read[r].size(); ++m)
                    EXPECT_NEAR(read[r][m], held[r][m], 1e-6 * std::max(1.0, std::abs(held[r][m])));
        }
    }
}
#endif

// Takes each package from a file written from known lists, through Import and OK, out through
// Export, and in again, comparing the lists after each import.
TEST_F(BCListDialogs, EveryPackageRoundTripsThroughImportOKAndExport) {
    struct Case {
        int kind;
        int dialog;
        void (*open)();
        bool (*write)(const char*, bool);
        const char* name;
    };
    const Case cases[] = {
        {0, 120, mfRiverPackageDialog, mfExportRiver, "a.riv"},
        {3, 123, mfWellPackageDialog, mfExportWell, "a.wel"},
        {1, 124, mfDrainPackageDialog, mfExportDrain, "a.drn"},
        {2, 126, mfGeneralHeadPackageDialog, mfExportGeneralHead, "a.ghb"},
        {5, 273, mfSpecHeadPackageDialog, mfExportSpecHead, "a.chd"},
    };
    periods(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(create(c.kind));
        addEntry(c.kind, 1, 1, 1, 1.5);
        addEntry(c.kind, 3, 4, 2, -2.25);
        // Period 3 gets its own values in the file instead of a reference to period 2.
        mfbc::withKind(c.kind, [](auto k) { decltype(k)::usePrevious(mfGetStressPeriod(3)) = 0; });
        const std::string fixture = dir.file(std::string("fixture-") + c.name);
        ASSERT_TRUE(c.write(fixture.c_str(), false));
        // Must be taken before the lists are freed below, since it is what the import is compared
        // with.
        const auto lists = storedAll(c.kind);
        // Empties every period so that whatever is found later can only have come from the file.
        // The next pointer is read before the delete, and the head is set to null so that no
        // period points at freed cells.
        mfbc::withKind(c.kind, [](auto k) {
            for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
                auto* cell = decltype(k)::list(p);
                while (cell) {
                    auto* next = cell->next;
                    delete cell;
                    cell = next;
                }
                decltype(k)::list(p) = nullptr;
            }
        });
        const std::string out = dir.file(c.name);
        const int d = c.dialog;
        run(c.open, {whenShown(d, [d] { clickItem(d, 5); }), filestest::answerFileDialog(fixture),
                     whenShown(d, [d] { clickItem(d, 1); })});
        // A second session, so Export works from what OK stored and not from what the import left
        // in the table.
        run(c.open, {whenShown(d, [d] { clickItem(d, 6); }), filestest::answerFileDialog(out),
                     whenShown(d, [d] { clickItem(d, 2); })});
        const auto imported = storedAll(c.kind);
        const std::string direct = dir.file(std::string("direct-") + c.name);
        ASSERT_TRUE(c.write(direct.c_str(), false));
        EXPECT_EQ(readAll(out), readAll(direct));
        // Reading puts each new cell at the head of the lists, so a file
        // read back holds the cells in the opposite order: compare them as
        // sets, without the face codes the file does not carry.
        auto normal = [&](std::vector<std::vector<std::vector<double>>> all) {
            for (auto& period : all) {
                // Keeps three position columns plus the package's values: 6 for rivers, 4 for
                // wells, 5 for the others.
                for (auto& r : period) r.resize(3 + (c.kind == 0 ? 3 : c.kind == 3 ? 1 : 2));
                // Sorts within a period only, so a cell that moved to another period still fails
                // the comparison.
                std::sort(period.begin(), period.end());
            }
            return all;
        };
        EXPECT_EQ(normal(imported), normal(lists));
        // Without the question: the package counts as new again.
        switch (c.kind) {
            // OK has made the package the user's by now. Without this the import below would ask
            // first, and the recorder's Cancel would stop it.
            case 0: mfRiver->isDefault = 1; break;
            case 1: mfDrain->isDefault = 1; break;
            case 2: mfGeneralHead->isDefault = 1; break;
            case 3: mfWell->isDefault = 1; break;
            default: mfSpecHead->isDefault = 1; break;
        }
        // Closed with Cancel this time: imported cells are stored by the import itself and stay.
        run(c.open, {whenShown(d, [d] { clickItem(d, 5); }), filestest::answerFileDialog(out),
                     whenShown(d, [d] { clickItem(d, 2); })});
        EXPECT_EQ(normal(storedAll(c.kind)), normal(imported));
        EXPECT_FALSE(log_->contains(mkInquiry, "This will delete"));
    }
}

// Goes in through menu command 18 instead of calling the dialog. It edits period 1, ticks use
// previous in period 3, steps back to period 2 and exports; the second opening then shows what was
// stored.
TEST_F(BCListDialogs, TheMenuOpensTheRiverDialogAndItsValuesSurviveAReopening) {
    rivers(3);
    const std::string path = dir.file("menu.riv");
    std::string png;
    run([] { gsiDoModflowMenu(18); },
        Steps{whenShown(kRiver, [] {})} + typeIntoCell(kRiver, kTable, 3, 0, "12.25") +
            Steps{act([] { clickItem(kRiver, 18); }), act([] { clickItem(kRiver, 18); }),
                  act([] { zuvtest::toggleCheck(kRiver, 19); }), act([] { clickItem(kRiver, 17); }),
                  act([&] { png = zuvtest::savePng(tkGetWindowHandle(kRiver), "river_package_dialog"); }),
                  act([] { clickItem(kRiver, 6); }), filestest::answerFileDialog(path),
                  whenShown(kRiver, [] { clickItem(kRiver, 2); })});
    EXPECT_FALSE(png.empty());
    std::string first, third;
    run([] { gsiDoModflowMenu(18); },
        {whenShown(kRiver, [&] { first = cellText(kRiver, kTable, 3, 0); }), act([] { clickItem(kRiver, 18); }),
         act([] { clickItem(kRiver, 18); }), act([&] { third = cellText(kRiver, kTable, 3, 0); }),
         act([] { clickItem(kRiver, 2); })});
    EXPECT_EQ(first, "12.250");
    // Period 3 was set up with 120, and period 2 holds 110 because the edit to period 1 did not
    // touch it.
    EXPECT_EQ(third, "110.000") << "period 3 took period 2's values when ticked";
    EXPECT_EQ(mfGetStressPeriod(3)->riverUsePrevious, 1);
}

TEST_F(BCListDialogs, ADialogWithoutItsPackageOpensNothing) {
    periods(1);
    bool opened = false;
    // Calls the dialog directly, since run() plays steps against an open dialog and none may
    // appear here. The null handle shows that no window was made.
    zuvtest::runInToolkit([&] {
        mfGeneralHeadPackageDialog();
        opened = tkGetWindowHandle(126) != nullptr;
    });
    EXPECT_FALSE(opened);
}

// Typing a number into item 16 jumps straight to that period, and the table, the time and both
// step buttons must follow as if next had been clicked.
TEST_F(BCListDialogs, APeriodTypedIntoTheFieldIsShown) {
    rivers();
    std::string stage, time;
    bool nextOn = true, previousOn = false;
    run(mfRiverPackageDialog, {whenShown(kRiver, [] { zuvtest::typeInto(kRiver, 16, "4"); }), act([&] {
                                   stage = cellText(kRiver, kTable, 3, 1);
                                   time = textOf(kRiver, 22);
                                   nextOn = on(kRiver, 18);
                                   previousOn = on(kRiver, 17);
                               }),
                               act([] { clickItem(kRiver, 2); })});
    // Entry 2 in period 4: 200 + 3 * 10.
    EXPECT_EQ(stage, "230.000");
    EXPECT_NE(time.find("3.00"), std::string::npos);
    // Period 4 is the last one, so only previous remains available.
    EXPECT_FALSE(nextOn);
    EXPECT_TRUE(previousOn);
}
}  // namespace bc_list_dialogs_test
