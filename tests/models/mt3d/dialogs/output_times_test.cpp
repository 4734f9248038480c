// The output times: the series generator with the percent value used as the
// factor, the reading of the table's rows, and both dialogs driven headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/models/mt3d/dialogs/output_times.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace output_times_test {
namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

// 70 and 84 are windows, 5 is the sheet item inside window 70. In both windows item 1 accepts and
// item 2 cancels; item 3 of the table opens the rules window.
constexpr int kTable = 70, kSheet = 5, kRules = 84;

// The cells are indexed by column and then row. Nothing checks the row here, so it has to be below
// sheetRows().
std::string cellText(int row) { return ssCells(ssGetSpreadsheetWindow(kTable, kSheet))[0][row].text; }
int sheetRows() {
    int columns = 0, rows = 0;
    tkGetSheetSize(kTable, kSheet, &columns, &rows);
    return rows;
}
// Overwrites only as many rows as are given, from the top cell down. The callers pass seven
// entries, one for each row of the sheet, so that blanks replace what the dialog had put there.
void setRows(const std::vector<const char*>& rows) {
    const char* const* columns[1] = {rows.data()};
    tkSetSheetStrings(kTable, kSheet, 1, static_cast<int>(rows.size()), 0, 0, columns);
}

// The generator's four values, put back after each test.
struct KeptRules {
    MtTimeSeriesRules saved = mtTimeSeriesRules;
    ~KeptRules() { mtTimeSeriesRules = saved; }
};

// The expected times are exact in binary, so whole vectors can be compared with EXPECT_EQ. In the
// second case each step is half the time before it: 1 + 0.5, 1.5 + 0.75, 2.25 + 1.125. The next
// sum, 5.0625, passes the end, so 5 itself closes the series. In the third, 1 * 2 is cut to 1.5,
// which gives 2.5 and then 4.
TEST(MtOutputTimes, SeriesFollowTheFactorAsTyped) {
    const struct {
        MtTimeSeriesRules rules;
        std::vector<double> expected;
    } cases[] = {
        {{1, 1, 1, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {{1, 0.5, 10, 5}, {1, 1.5, 2.25, 3.375, 5}},
        // The maximum step caps the growth.
        {{1, 2, 1.5, 4}, {1, 2.5, 4}},
        // A maximum time not above the first still ends the series.
        {{3, 1, 1, 2}, {3, 2}},
        {{3, 1, 1, 3}, {3, 3}},
    };
    for (const auto& c : cases) {
        std::vector<double> times;
        EXPECT_TRUE(mtiGenerateTimeSeries(c.rules, times));
        EXPECT_EQ(times, c.expected) << c.rules.initialStep << " " << c.rules.percentChange;
    }
}

// A double near 1 cannot hold a change of 1e-30, so only the count limit stops the loop. The
// generator returns false but leaves the times it made, so a caller has to look at the result and
// not at the vector.
TEST(MtOutputTimes, ASeriesThatCannotReachTheEndIsCut) {
    std::vector<double> times;
    // Steps of 1e-30 on 1 leave the time where it is.
    EXPECT_FALSE(mtiGenerateTimeSeries({1, 1e-30, 1e-30, 2}, times));
    EXPECT_EQ(static_cast<int>(times.size()), MT_MAX_SERIES_TIMES);
}

// Times come back in the order typed, unsorted. Text after a number is dropped, so 5a reads as 5;
// an empty cell, or a number behind a blank, adds nothing and is no error. Blanks alone, a word,
// nan and inf are refused, yet the good rows around them are still returned. Of several bad rows
// the last is named: abc in row 1 and blanks in row 3 give 3.
TEST(MtOutputTimes, RowsAreReadInOrderAndBadRowsNamed) {
    const struct {
        std::vector<std::string> rows;
        bool ok;
        std::vector<double> times;
        int badRow;
    } cases[] = {
        {{}, true, {}, -1},
        {{"", "", ""}, true, {}, -1},
        {{" 5", "2"}, true, {2}, -1},
        {{"5a", "3", "1"}, true, {5, 3, 1}, -1},
        {{"1", "abc", "2", "   ", ""}, false, {1, 2}, 3},
        {{"nan"}, false, {}, 0},
        {{"inf", "2"}, false, {2}, 0},
    };
    for (const auto& c : cases) {
        std::vector<double> times;
        int bad = -1;
        EXPECT_EQ(mtiReadTimeRows(c.rows, times, &bad), c.ok) << testing::PrintToString(c.rows);
        EXPECT_EQ(times, c.times) << testing::PrintToString(c.rows);
        EXPECT_EQ(bad, c.badRow) << testing::PrintToString(c.rows);
    }
}

// The dialog call returns only when the window closes, so the script has to exist before it. The
// first OK is refused and leaves the window open, which is why the second step waits for the same
// window.
TEST(MtOutputTimesDialog, OkKeepsOnlyNumbersAndRefusesTheRest) {
    std::vector<double> times{9, 8};
    int count = 2;
    bool result = false;
    std::vector<std::string> said;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({
            whenShown(kTable,
                      [] {
                          EXPECT_EQ(sheetRows(), 7);
                          EXPECT_EQ(cellText(0), "9.000000 ");
                          EXPECT_EQ(cellText(1), "8.000000 ");
                          setRows({"4", "abc", " 5", "   ", "", "", ""});
                          clickItem(kTable, 1);
                      }),
            whenShown(kTable,
                      [] {
                          int id = 0, column = 0, row = 0;
                          tkGetSheetCurrentCell(kTable, &id, &column, &row);
                          EXPECT_EQ(row, 3) << "the last refused row";
                          // The 5 behind a blank stays in row 2 and is passed over, so 4, 2 and
                          // the 5 of 5a make the three times.
                          setRows({"4", "2", " 5", "5a", "", "", ""});
                          clickItem(kTable, 1);
                      }),
        });
        result = mtiSpreadsheetOptionsDialog(times, count);
        EXPECT_TRUE(script.finished());
        said = log.texts();
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(said, (std::vector<std::string>{"All times must be valid. No preceding blanks or alpha characters."}));
    EXPECT_EQ(times, (std::vector<double>{4, 2, 5}));
    EXPECT_EQ(count, 3);
}

TEST(MtOutputTimesDialog, AnEmptyTableGivesNoTimesAndCancelKeepsThem) {
    std::vector<double> times;
    int count = 0;
    bool okResult = false, cancelResult = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript ok({whenShown(kTable, [] { clickItem(kTable, 1); })});
        okResult = mtiSpreadsheetOptionsDialog(times, count);
        // Filled in again so that Cancel has times it could lose; the 7 typed below must not
        // arrive.
        times = {1, 2};
        count = 2;
        zuvtest::IdleScript cancel({whenShown(kTable, [] {
            setRows({"7", "", "", "", "", "", ""});
            clickItem(kTable, 2);
        })});
        cancelResult = mtiSpreadsheetOptionsDialog(times, count);
    });
    EXPECT_TRUE(okResult);
    EXPECT_FALSE(cancelResult);
    EXPECT_EQ(times, (std::vector<double>{1, 2}));
    EXPECT_EQ(count, 2);
}

TEST(MtOutputTimesDialog, InitializeFillsTheTableAndTurnsCancelIntoClose) {
    KeptRules kept;
    // The values are global, and the script types only three of the four, so the first has to
    // start from its default of 1.
    mtTimeSeriesRules = MtTimeSeriesRules();
    std::vector<double> times{3};
    int count = 1;
    bool result = false;
    std::string label;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kTable, [] { clickItem(kTable, 3); }),
            whenShown(kRules,
                      [] {
                          zuvtest::typeInto(kRules, 4, "0.5");
                          zuvtest::typeInto(kRules, 5, "10");
                          zuvtest::typeInto(kRules, 6, "5");
                          clickItem(kRules, 1);
                      }),
            whenShown(kTable,
                      [&] {
                          EXPECT_EQ(sheetRows(), 7);
                          // The rules are now 1, 0.5, 10 and 5, the second series case above, and
                          // blanks fill up the seven rows.
                          const char* expected[] = {"1.000000", "1.500000", "2.250000", "3.375000", "5.000000", "", ""};
                          for (int r = 0; r < 7; ++r) {
                              const std::string t = cellText(r);
                              // A blank cell can come back as a single space, which counts as
                              // empty here.
                              EXPECT_EQ(t == " " ? std::string() : t, expected[r]) << r;
                          }
                          label = zuvtest::text(zuvtest::dialogItem(kTable, 2));
                          clickItem(kTable, 2);
                      }),
        });
        result = mtiSpreadsheetOptionsDialog(times, count);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(label, "Close");
    EXPECT_TRUE(result) << "Close after Initialize Values... reports a change";
    EXPECT_EQ(times, (std::vector<double>{3})) << "the times stay until OK";
    EXPECT_DOUBLE_EQ(mtTimeSeriesRules.percentChange, 0.5) << "the values are kept for the next opening";
}

TEST(MtOutputTimesDialog, CancelledInitializeKeepsItsValues) {
    KeptRules kept;
    mtTimeSeriesRules = MtTimeSeriesRules();
    std::vector<std::string> rows{"1", "2"};
    int rowCount = 2;
    bool result = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kRules, [] {
            // This window runs alone, without the table. Neither the caller's rows nor the global
            // first value may take up the typed 4.
            zuvtest::typeInto(kRules, 3, "4");
            clickItem(kRules, 2);
        })});
        result = mtiSpreadsheetInitDialog(rows, rowCount);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(rows, (std::vector<std::string>{"1", "2"}));
    EXPECT_DOUBLE_EQ(mtTimeSeriesRules.initialStep, 1.0);
}

}  // namespace
}  // namespace output_times_test
