// The horizontal flow barrier dialogs: the table checked row by row before
// anything stored changes, New, Import and Export of the package, and the
// cell dialog that switches the barrier between two selected cells.
#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "bc_list_fixture.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/modflow_packages.h"
#include "ui/models/modflow/dialogs/barrier_dialogs.h"
#include "work/models/modflow/files/barrier_file.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "ui/select/selection/grid_selection.h"

using namespace bclist;
using zuvtest::clickItem;
using zuvtest::whenShown;

namespace {

// Numbers that the toolkit calls take to find a dialog or a control in it. In the package dialog
// the steps below click item 1 for OK, 2 for Cancel, 4 for New, 5 for Import and 6 for Export.
constexpr int kPackage = 127;
constexpr int kCell = 269;
constexpr int kTable = 7;

// A barrier as (k, i1, j1, i2, j2, hc).
using Row = std::vector<double>;

// Flattens the stored barriers into rows that a test can compare in one expectation. The layer
// number comes from the position in the layer list, and within a layer the rows follow the links.
// The links are followed to their end without a look at the layer's count, so a wrong count does
// not show here; layerCounts() is compared beside it for that reason. No package gives an empty
// result.
std::vector<Row> storedBarriers() {
    std::vector<Row> out;
    int layerNumber = 0;
    for (BarrierLayer* l = mfBarrier ? mfBarrier->layers : nullptr; l; l = l->next) {
        ++layerNumber;
        for (FlowBarrier* b = l->first; b; b = b->next)
            out.push_back({double(layerNumber), double(b->cell1->i), double(b->cell1->j), double(b->cell2->i),
                           double(b->cell2->j), b->hydchr});
    }
    return out;
}

// The stored count of each layer, in list order. Two barriers in layer 1 of a two-layer grid give
// {2, 0}.
std::vector<int> layerCounts() {
    std::vector<int> out;
    for (BarrierLayer* l = mfBarrier ? mfBarrier->layers : nullptr; l; l = l->next) out.push_back(l->count);
    return out;
}

}  // namespace

// Fixture with an 8 by 6 by 2 grid and an empty barrier package. Tests add barriers straight to
// the package, drive a dialog through a list of steps, and then compare storedBarriers(),
// layerCounts() and nhfb, which have to agree with one another.
class BarrierDialogs : public BCLists {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        // Eight rows and six columns (cells are written (row, column)), two
        // layers.
        build(8, 6, 2);
        periods(1);
        // The unit is written through mfBasic, so build() has to come first.
        mfBasic->iunit[mfIunitSlots.hfb1] = 18;
        ASSERT_EQ(mfInitializeBarrier(), 1);
    }
    // The selection and the dialog's working table are globals that outlive a test. They are
    // emptied before the base class tears down the rest, so the next test starts with no cells
    // selected and no rows left in the table.
    void TearDown() override {
        seClearSelected3DGridCells(0);
        mfBarrierWork = BarrierWork{};
        BCLists::TearDown();
    }
    static GridCell* cell(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    // Takes the layer first, as Row does, while cell() takes it last. The assertion leaves this
    // helper but not the test that called it, so a refused barrier is reported and the test goes
    // on.
    static void barrier(int k, int i1, int j1, int i2, int j2, double hc) {
        ASSERT_NE(mfAddNewBarrier(cell(i1, j1, k), cell(i2, j2, k), hc), nullptr);
    }
    // Clears the earlier selection first, so that exactly these two cells are selected when the
    // cell dialog looks for its pair.
    static void select(int i1, int j1, int i2, int j2, int k = 1) {
        seClearSelected3DGridCells(0);
        seSelect3DGridCellByIndex(cell(i1, j1, k)->id, 0);
        seSelect3DGridCellByIndex(cell(i2, j2, k)->id, 0);
    }
};

// Row 1 of the table is valid in each case and row 2 varies. A refusal of row 2 must therefore
// leave row 1 unstored as well: the stored package is compared whole, with its file name, flag and
// counts, not just for the absence of the bad row.
TEST_F(BarrierDialogs, EveryRowIsCheckedBeforeTheStoredBarriersChange) {
    struct Case {
        const char* name;
        Row second;  // k, i1, j1, i2, j2 of row 2
        const char* message;  // null: applied
        // Columns count from 0 in the order k, i1, j1, i2, j2, hc. A second cell in row 9 of the
        // 8-row grid is found in i2, so column 3 becomes current.
        int column;           // the cell made current in row 2; -1 none
    };
    const char* adjacent = "Barrier cells must be adjacent.  The cells specified in row 2 are not adjacent";
    const char* outside = "The cells specified in row 2 lie outside the grid";
    // The grid decides the limits: k up to 2, i up to 8, j up to 6. Cells (7,2) and (8,2) differ
    // by one in one index and pass. Cells (3,4) and (4,5) differ by one in both and are refused,
    // and as neither index alone is at fault the current cell is not moved.
    const Case cases[] = {
        {"side by side in a column", {1, 7, 2, 8, 2}, nullptr, -1},
        {"diagonal", {1, 3, 4, 4, 5}, adjacent, -1},
        {"two columns apart", {1, 3, 4, 3, 6}, adjacent, 4},
        {"two rows apart", {1, 3, 4, 5, 4}, adjacent, 3},
        {"the same cell twice", {1, 3, 4, 3, 4}, adjacent, 4},
        {"one layer too many", {3, 3, 4, 3, 5},
         "The k value specified in row 2 is greater than the number of layers in the grid", 0},
        {"layer 0", {0, 3, 4, 3, 5}, outside, 0},
        {"below the last row", {1, 8, 4, 9, 4}, outside, 3},
        {"column 0", {1, 3, 0, 3, 1}, outside, 2},
        {"beyond the last column", {2, 3, 6, 3, 7}, outside, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two barriers, one per layer, because the case that is
        // applied replaces them.
        mfFreeBarrier();
        ASSERT_EQ(mfInitializeBarrier(), 1);
        barrier(1, 1, 1, 1, 2, 0.5);
        barrier(2, 2, 2, 3, 2, 0.25);
        // The name and the flag serve as markers. Applying a table replaces the name and sets the
        // flag to 1, so finding both untouched shows that a refused table did not get that far.
        mfBarrier->hfbFile = "mine.hfb";
        mfBarrier->isDefault = 0;
        const auto before = storedBarriers();
        MessageLog::entries().clear();
        bool applied = false;
        // No case expects -2, so a callback that never read the current cell cannot pass by
        // chance.
        int column = -2, row = -2;
        run(mfBarrierPackageDialog, {whenShown(kPackage,
                                               [&] {
                                                   BarrierWork& w = mfBarrierWork;
                                                   // The dialog has loaded the two stored barriers into
                                                   // its working table. The vectors are then replaced
                                                   // whole, each with two entries, so that they stay
                                                   // equally long.
                                                   ASSERT_EQ(w.hc.size(), 2u);
                                                   w.k = {1, std::int32_t(c.second[0])};
                                                   w.i1 = {3, std::int32_t(c.second[1])};
                                                   w.j1 = {4, std::int32_t(c.second[2])};
                                                   w.i2 = {3, std::int32_t(c.second[3])};
                                                   w.j2 = {5, std::int32_t(c.second[4])};
                                                   w.hc = {1.5, 2.5};
                                                   // Parks the current cell on hc of the first row, a
                                                   // place no refusal moves to. The diagonal case must
                                                   // find it still there.
                                                   tkSetSheetCurrentCell(kPackage, kTable, 5, 0);
                                                   // Called directly instead of through OK, while the
                                                   // dialog is still open and can be asked for its
                                                   // current cell. The dialog is then left by Cancel,
                                                   // so whatever is stored afterwards comes from this
                                                   // call.
                                                   applied = mfiApplyBarrierTable();
                                                   int id = 0;
                                                   tkGetSheetCurrentCell(kPackage, &id, &column, &row);
                                               }),
                                     act([] { clickItem(kPackage, 2); })});
        if (!c.message) {
            EXPECT_TRUE(applied);
            EXPECT_TRUE(MessageLog::entries().empty());
            // Both new rows lie in layer 1. The former barrier of layer 2 is gone, which is why
            // the counts go from {1, 1} to {2, 0}.
            EXPECT_EQ(storedBarriers(), (std::vector<Row>{{1, 3, 4, 3, 5, 1.5}, {1, 7, 2, 8, 2, 2.5}}));
            EXPECT_EQ(mfBarrier->nhfb, 2);
            EXPECT_EQ(layerCounts(), (std::vector<int>{2, 0}));
            EXPECT_EQ(mfBarrier->isDefault, 1);
            EXPECT_NE(mfBarrier->hfbFile, "mine.hfb");
            continue;
        }
        EXPECT_FALSE(applied);
        EXPECT_TRUE(log_->contains(mkStop, c.message));
        if (c.column < 0) {
            EXPECT_EQ(column, 5);
            EXPECT_EQ(row, 0);
        } else {
            EXPECT_EQ(column, c.column);
            // Sheet rows count from 0 and the message counts from 1, so "row 2" is sheet row 1.
            EXPECT_EQ(row, 1);
        }
        EXPECT_EQ(storedBarriers(), before);
        EXPECT_EQ(mfBarrier->nhfb, 2);
        EXPECT_EQ(layerCounts(), (std::vector<int>{1, 1}));
        EXPECT_EQ(mfBarrier->hfbFile, "mine.hfb");
        EXPECT_EQ(mfBarrier->isDefault, 0);
    }
}

// The barrier of layer 2 is added first but appears in the second row, as the table follows the
// layer list and not the order of adding. OK on an unedited table keeps the name and the flag,
// which applying changed rows would have replaced.
TEST_F(BarrierDialogs, TheTableShowsEveryBarrierByLayerAndOKWithoutEditsKeepsThem) {
    barrier(2, 4, 4, 4, 5, 0.125);
    barrier(1, 1, 1, 2, 1, 3.0);
    mfBarrier->hfbFile = "mine.hfb";
    mfBarrier->isDefault = 0;
    std::vector<std::string> first, second;
    run(mfBarrierPackageDialog, {whenShown(kPackage,
                                           [&] {
                                               // The six columns are read while the dialog is up,
                                               // as the cell texts belong to its sheet. The
                                               // conductance appears with five decimals: 0.125
                                               // reads as "0.12500".
                                               for (int c = 0; c < 6; ++c) {
                                                   first.push_back(cellText(kPackage, kTable, c, 0));
                                                   second.push_back(cellText(kPackage, kTable, c, 1));
                                               }
                                           }),
                                 act([] { clickItem(kPackage, 1); })});
    EXPECT_EQ(first, (std::vector<std::string>{"1", "1", "1", "2", "1", "3.00000"}));
    EXPECT_EQ(second, (std::vector<std::string>{"2", "4", "4", "4", "5", "0.12500"}));
    EXPECT_EQ(mfBarrier->hfbFile, "mine.hfb");
    EXPECT_EQ(mfBarrier->isDefault, 0);
    EXPECT_EQ(mfBarrier->nhfb, 2);
}

// Typing 4 into j2 of the second row turns the pair (7,2)-(8,2) into (7,2)-(8,4), which is not
// adjacent. OK must refuse it and leave the dialog up. Export and then Cancel follow with the bad
// row still in the table.
TEST_F(BarrierDialogs, ARefusedRowKeepsTheDialogOpenAndCancelThenKeepsTheStoredBarriers) {
    barrier(1, 3, 4, 3, 5, 1.0);
    barrier(1, 7, 2, 8, 2, 2.0);
    mfBarrier->isDefault = 0;
    const auto before = storedBarriers();
    const std::string path = dir.file("after.hfb");
    bool open = false;
    // Whether the dialog is still visible is asked in a step of its own, after the click on OK has
    // been dealt with.
    run(mfBarrierPackageDialog,
        Steps{whenShown(kPackage, [] {})} + typeIntoCell(kPackage, kTable, 4, 1, "4") +
            Steps{act([] { clickItem(kPackage, 1); }),
                  act([&] { open = zuvtest::visible(tkGetWindowHandle(kPackage)); }),
                  act([] { clickItem(kPackage, 6); }), filestest::answerFileDialog(path),
                  whenShown(kPackage, [] { clickItem(kPackage, 2); })});
    EXPECT_TRUE(open);
    EXPECT_TRUE(log_->contains(mkStop, "The cells specified in row 2 are not adjacent"));
    EXPECT_EQ(storedBarriers(), before);
    EXPECT_EQ(mfBarrier->nhfb, 2);
    EXPECT_EQ(layerCounts(), (std::vector<int>{2, 0}));
    // Export wrote the stored barriers, not the table.
    const std::string direct = dir.file("direct.hfb");
    // Exports the stored package a second time without the dialog. Equal files show that the
    // edited row did not reach the dialog's export.
    ASSERT_TRUE(mfExportBarrier(direct.c_str(), false));
    EXPECT_EQ(readAll(path), readAll(direct));
}

// The first attempt makes the pair (3,4)-(3,7) and is refused. The second makes (3,4)-(3,3), the
// neighbour on the other side, and is stored with its cells in the order typed, not sorted by
// column.
TEST_F(BarrierDialogs, ACorrectedRowIsStoredWithTheDefaultNameAndFlag) {
    barrier(1, 3, 4, 3, 5, 1.0);
    mfBarrier->hfbFile = "mine.hfb";
    mfBarrier->isDefault = 0;
    std::string png;
    // Opened through the menu entry here, so the path from the menu to the dialog is covered too.
    run([] { gsiDoModflowMenu(25); },
        Steps{whenShown(kPackage, [] {})} + typeIntoCell(kPackage, kTable, 4, 0, "7") +
            Steps{act([] { clickItem(kPackage, 1); })} + typeIntoCell(kPackage, kTable, 4, 0, "3") +
            typeIntoCell(kPackage, kTable, 5, 0, "0.75") +
            Steps{act([] { ssRedrawSheet(ssGetSpreadsheetWindow(kPackage, kTable)); }), act([] {}),
                  act([&] { png = zuvtest::savePng(tkGetWindowHandle(kPackage), "barrier_package_dialog"); }),
                  act([] { clickItem(kPackage, 1); })});
    EXPECT_TRUE(log_->contains(mkStop, "The cells specified in row 1 are not adjacent"));
    EXPECT_EQ(storedBarriers(), (std::vector<Row>{{1, 3, 4, 3, 3, 0.75}}));
    EXPECT_EQ(mfBarrier->isDefault, 1);
    EXPECT_NE(mfBarrier->hfbFile, "mine.hfb");
    EXPECT_FALSE(png.empty());
}

TEST_F(BarrierDialogs, NewAsksForAPackageOfTheUsersAndImportReadsAFile) {
    barrier(1, 3, 4, 3, 5, 1.0);
    // Written while the barrier still exists; New empties the package below, and Import then has
    // this file to bring it back from.
    const std::string file = dir.file("two.hfb");
    ASSERT_TRUE(mfExportBarrier(file.c_str(), false));
    // A flag of 0 marks the package as the user's own, so New asks before deleting. The message
    // recorder answers no and the barrier stays.
    mfBarrier->isDefault = 0;
    run(mfBarrierPackageDialog,
        {whenShown(kPackage, [] { clickItem(kPackage, 4); }), act([] { clickItem(kPackage, 2); })});
    EXPECT_TRUE(log_->contains(mkInquiry, "This will delete all current horizontal flow barrier data"));
    EXPECT_EQ(mfBarrier->nhfb, 1) << "the question refused";
    // With the flag at 1 New goes ahead. A question would have been refused by the recorder as
    // before, so an empty package shows that none stood in the way.
    mfBarrier->isDefault = 1;
    run(mfBarrierPackageDialog,
        {whenShown(kPackage, [] { clickItem(kPackage, 4); }), act([] { clickItem(kPackage, 2); })});
    EXPECT_EQ(mfBarrier->nhfb, 0);
    EXPECT_TRUE(storedBarriers().empty());
    // Import stores the barriers at once: Cancel afterwards does not take them back. The flag
    // becomes 0, since the data is now the user's.
    run(mfBarrierPackageDialog, {whenShown(kPackage, [] { clickItem(kPackage, 5); }), filestest::answerFileDialog(file),
                                 whenShown(kPackage, [] { clickItem(kPackage, 2); })});
    EXPECT_EQ(storedBarriers(), (std::vector<Row>{{1, 3, 4, 3, 5, 1.0}}));
    EXPECT_EQ(mfBarrier->isDefault, 0);
}

// Three runs on one selected pair: ticking the box adds a barrier, editing the field changes it,
// and clearing the box deletes it. Each change is stored when OK is clicked, and nhfb and the
// layer counts have to follow it.
TEST_F(BarrierDialogs, TheCellDialogAddsChangesAndDeletesTheBarrierOfThePair) {
    select(2, 3, 2, 4);
    bool boxOn = true, fieldOn = true;
    std::string field;
    run(mfCellBarrierDialog, {whenShown(kCell,
                                        [&] {
                                            boxOn = checked(kCell, 4);
                                            fieldOn = on(kCell, 6);
                                            field = textOf(kCell, 6);
                                            zuvtest::toggleCheck(kCell, 4);
                                        }),
                              act([&] {
                                  // Read again in the step after the tick, since the field takes
                                  // text once the box is on. This second reading is the one that
                                  // is checked.
                                  fieldOn = on(kCell, 6);
                                  zuvtest::typeInto(kCell, 6, "2.5");
                              }),
                              act([] { clickItem(kCell, 1); })});
    EXPECT_FALSE(boxOn);
    EXPECT_TRUE(fieldOn) << "ticking enables the field";
    EXPECT_EQ(field, "0.00000");
    EXPECT_EQ(storedBarriers(), (std::vector<Row>{{1, 2, 3, 2, 4, 2.5}}));
    EXPECT_EQ(mfBarrier->nhfb, 1);
    EXPECT_EQ(layerCounts(), (std::vector<int>{1, 0}));

    // Stored the other way round, the same barrier is found.
    mfFreeBarrier();
    // The package is made anew but the selection stays (2,3)-(2,4). The barrier is now stored as
    // (2,4)-(2,3), so the dialog has to find it against the order of selection, and the edit must
    // keep the stored order.
    ASSERT_EQ(mfInitializeBarrier(), 1);
    barrier(1, 2, 4, 2, 3, 0.5);
    run(mfCellBarrierDialog, {whenShown(kCell,
                                        [&] {
                                            boxOn = checked(kCell, 4);
                                            field = textOf(kCell, 6);
                                            zuvtest::typeInto(kCell, 6, "4");
                                        }),
                              act([] { clickItem(kCell, 1); })});
    EXPECT_TRUE(boxOn);
    EXPECT_EQ(field, "0.50000");
    EXPECT_EQ(storedBarriers(), (std::vector<Row>{{1, 2, 4, 2, 3, 4.0}}));
    run(mfCellBarrierDialog, {whenShown(kCell, [] { zuvtest::toggleCheck(kCell, 4); }), act([] { clickItem(kCell, 1); })});
    EXPECT_TRUE(storedBarriers().empty());
    EXPECT_EQ(mfBarrier->nhfb, 0);
    EXPECT_EQ(layerCounts(), (std::vector<int>{0, 0}));
}

TEST_F(BarrierDialogs, FindingABarrierTakesTheCellsInEitherOrderWithinTheCounts) {
    barrier(1, 2, 3, 2, 4, 1.0);
    barrier(2, 5, 5, 6, 5, 2.0);
    EXPECT_EQ(mfFindBarrier(cell(2, 3, 1), cell(2, 4, 1))->hydchr, 1.0);
    EXPECT_EQ(mfFindBarrier(cell(2, 4, 1), cell(2, 3, 1))->hydchr, 1.0);
    EXPECT_EQ(mfFindBarrier(cell(6, 5, 2), cell(5, 5, 2))->hydchr, 2.0);
    // The same rows and columns in layer 2 hold no barrier, so the search has to go by layer as
    // well as by position.
    EXPECT_FALSE(mfBarrierExists(cell(2, 3, 2), cell(2, 4, 2)));
    mfBarrier->layers->count = 0;  // a barrier beyond its layer's count is not looked at
    EXPECT_FALSE(mfBarrierExists(cell(2, 3, 1), cell(2, 4, 1)));
    // Brings the count back in line with the one barrier still linked in the layer before the
    // package is torn down.
    mfBarrier->layers->count = 1;
}

TEST_F(BarrierDialogs, ASelectionThatIsNoPairOfNeighboursOpensNothing) {
    // First one cell alone, then two cells of one row with column 2 between them. Neither is a
    // pair that can share a barrier.
    for (auto pick : {std::vector<int>{1}, std::vector<int>{1, 3}}) {
        seClearSelected3DGridCells(0);
        for (int j : pick) seSelect3DGridCellByIndex(cell(1, j, 1)->id, 0);
        // Starts true, so the expectation holds only if the lookup after the call really ran and
        // found no window.
        bool opened = true;
        zuvtest::runInToolkit([&] {
            mfCellBarrierDialog();
            opened = tkGetWindowHandle(kCell) != nullptr;
        });
        EXPECT_FALSE(opened);
    }
}

// Starts with neither a barrier package nor a unit for it. Agreeing to the question must create
// the package, give it unit 18 and go straight on to the cell dialog for the pair (4,1)-(5,1) of
// layer 2.
TEST_F(BarrierDialogs, ToggleBarrierFromTheMenuStartsThePackageWhenTheUserAgrees) {
    mfFreeBarrier();
    mfBasic->iunit[mfIunitSlots.hfb1] = 0;
    select(4, 1, 5, 1, 2);
    // Takes the recorder away for this run, so that the question comes up as dialog 17 and can be
    // answered with its button 1. The recorder would have answered it without a window.
    GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
    std::string question;
    run([] { gsiDoModflowMenu(9); }, {whenShown(17,
                                                [&] {
                                                    question = textOf(17, 3);
                                                    clickItem(17, 1);
                                                }),
                                      whenShown(kCell, [] { zuvtest::toggleCheck(kCell, 4); }),
                                      act([] { zuvtest::typeInto(kCell, 6, "0.01"); }),
                                      act([] { clickItem(kCell, 1); })});
    gnSetMessagePresenter(recorder);
    EXPECT_NE(question.find("The MODFLOW Barrier Package has not been initialized."), std::string::npos);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.hfb1], 18);
    ASSERT_NE(mfBarrier, nullptr);
    EXPECT_EQ(storedBarriers(), (std::vector<Row>{{2, 4, 1, 5, 1, 0.01}}));
}
