// The Histogram Intervals dialog driven headless: adds, typed cut-offs,
// deletes, OK and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/datasets/histogram.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/sheet/spreadsheet.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

// Each test hands a starting list of cut-offs and a series of clicks to one helper, which runs the
// modal dialog and returns its verdict, the cut-offs and the interval count together. Items 3 and
// 4 add a row above or below the current one, item 5 deletes it, and items 1 and 2 close with OK
// or Cancel. The tests compare the whole list, so both the new value and its place are checked.
constexpr int kIntervalsDialog = 194;

// What the dialog left behind. The cut-offs and the count go in as its input and are changed in
// place, so after a Cancel they hold the input again.
struct IntervalsRun {
    bool ok = false;
    std::vector<double> cutoffs;
    int count = 0;
};

IntervalsRun runIntervals(std::vector<double> cutoffs, std::vector<std::function<bool()>> steps) {
    IntervalsRun run;
    run.cutoffs = std::move(cutoffs);
    // There is one interval fewer than there are cut-offs: 10, 20, 30 bound two.
    run.count = static_cast<int>(run.cutoffs.size()) - 1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script(std::move(steps));
        run.ok = fniGetIntervals(&run.cutoffs, &run.count);
    });
    return run;
}

TEST(IntervalsDialog, AddAboveTheFirstRow) {
    // No cell is chosen first, so the add works on the top row. With nothing above it to average
    // with, the new cut-off is half of 10.
    const IntervalsRun run = runIntervals({10, 20, 30}, {whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 3); }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 1); })});
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.cutoffs, (std::vector<double>{5, 10, 20, 30}));
    EXPECT_EQ(run.count, 3);
}

TEST(IntervalsDialog, AddBelowTheLastRowAfterATypedCutoff) {
    const IntervalsRun run = runIntervals({10, 20, 30}, {whenShown(kIntervalsDialog,
                                                          [] {
                                                              const char* row[] = {"25"};
                                                              const char* const* columns[1] = {row};
                                                              // This writes 25 over the 20 in the second row, as
                                                              // typing would. Rows count from 0, so the next call
                                                              // makes the third row current.
                                                              tkSetSheetStrings(kIntervalsDialog, 6, 1, 1, 0, 1, columns);
                                                              tkSetSheetCurrentCell(kIntervalsDialog, 6, 0, 2);
                                                              clickItem(kIntervalsDialog, 4);
                                                          }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 1); })});
    EXPECT_TRUE(run.ok);
    // The 25 shows that the sheet's text is taken in along with the add. Below the last row the
    // new cut-off is twice the old end, 2 * 30 = 60.
    EXPECT_EQ(run.cutoffs, (std::vector<double>{10, 25, 30, 60}));
    EXPECT_EQ(run.count, 3);
}

TEST(IntervalsDialog, DeleteStopsAtTwoRows) {
    // The first delete takes the 10 from the top row. The second finds just two rows, the least
    // that bound an interval, and changes nothing.
    const IntervalsRun run = runIntervals({10, 20, 30}, {whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 5); }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 5); }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 1); })});
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.cutoffs, (std::vector<double>{20, 30}));
    EXPECT_EQ(run.count, 1);
}

TEST(IntervalsDialog, CancelLeavesTheCutoffsAsTheyWere) {
    // Two adds and one delete leave a row more than at the start, so an unchanged list cannot come
    // from the edits undoing each other.
    const IntervalsRun run = runIntervals({10, 20, 30}, {whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 3); }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 4); }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 5); }),
                                                whenShown(kIntervalsDialog, [] { clickItem(kIntervalsDialog, 2); })});
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.cutoffs, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(run.count, 2);
}

}  // namespace
