// The table of times driven headless: typing into the sheet, growing it by
// moving below its last row, OK with good and bad cells, Cancel, and the
// generator turning Cancel into Close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/models/femwater/dialogs/time_table.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

// The table of times, the sheet inside it, and the generator's dialog that item 3 of the table
// opens.
constexpr int kTable = 70;
constexpr int kSheet = 5;
constexpr int kRules = 84;

HWND sheetOf() { return ssGetSpreadsheetWindow(kTable, kSheet); }
// The cells are indexed by column first and then row; this sheet's times are in column 0.
std::string cellText(int row) { return ssCells(sheetOf())[0][row].text; }
int sheetRows() {
    int columns = 0, rows = 0;
    tkGetSheetSize(kTable, kSheet, &columns, &rows);
    return rows;
}

// The sheet takes an array of columns, so the single column is wrapped in an array of one. Callers
// pass seven strings, blanks included, so that no row keeps an earlier value.
void setRows(const std::vector<const char*>& rows) {
    const char* const* columns[1] = {rows.data()};
    tkSetSheetStrings(kTable, kSheet, 1, static_cast<int>(rows.size()), 0, 0, columns);
}

void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}

// Needs an open cell editor. Selecting everything first makes the first character replace the old
// text, and the cast keeps characters above 127 from turning negative.
void typeOver(const std::string& text) {
    SendMessageA(ssState(sheetOf())->editor, EM_SETSEL, 0, -1);
    for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
}

// Makes a step that is done after one run, whatever is on the screen. `whenShown` instead holds
// its step back until the dialog is up.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

std::string buttonText(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }

// The four step fields, put back after each test.
struct StepFields {
    double saved[4];
    // The destructor reads the four slots in this same order, so the two lists must be changed
    // together. Because it is a destructor, the fields are also put back when an ASSERT leaves the
    // test early.
    StepFields() {
        const FemwaterModelRecord& m = FemwaterModel;
        saved[0] = m.initialStepSize;
        saved[1] = m.stepChangePercent;
        saved[2] = m.maxStepSize;
        saved[3] = m.maxSimulationTime;
    }
    ~StepFields() {
        FemwaterModelRecord& m = FemwaterModel;
        m.initialStepSize = saved[0];
        m.stepChangePercent = saved[1];
        m.maxStepSize = saved[2];
        m.maxSimulationTime = saved[3];
    }
};

TEST(TimeTableDialog, AnEmptyTableShowsSevenRowsAndOkGivesNoTimes) {
    std::vector<double> times;
    int count = 0;
    bool result = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kTable, [] {
            EXPECT_EQ(sheetRows(), 7);
            // A blank cell may read as an empty string or as a single space, so both are accepted.
            for (int r = 0; r < 7; ++r) EXPECT_TRUE(cellText(r).empty() || cellText(r) == " ") << r;
            zuvtest::savePng(tkGetWindowHandle(kTable), "femwater-variable-time-steps");
            clickItem(kTable, 1);
        })});
        result = fwSpreadsheetOptionsDialog(times, count);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(times.empty());
}

TEST(TimeTableDialog, BadCellsAreRefusedUntilEveryTimeScans) {
    std::vector<double> times{9, 8};
    int count = 2;
    bool result = false;
    std::vector<std::string> said;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({
            whenShown(kTable,
                      [] {
                          // A time from the caller's list is shown with six decimals and a
                          // trailing space.
                          EXPECT_EQ(cellText(0), "9.000000 ");
                          setRows({"1", " 2", "x3", "", "", "", ""});
                          clickItem(kTable, 1);
                      }),
            whenShown(kTable,
                      [] {
                          int id = 0, column = 0, row = 0;
                          tkGetSheetCurrentCell(kTable, &id, &column, &row);
                          // Both " 2" in row 1 and "x3" in row 2 fail, yet there is one message
                          // for the whole table and the current cell ends on the later row.
                          EXPECT_EQ(row, 2) << "the last failing row";
                          // Only the start of a cell has to be a number: "5abc" gives 5. Blank
                          // cells between times are skipped, so the result is 1, 5, 7.
                          setRows({"1", "", "5abc", "", "7", "", ""});
                          clickItem(kTable, 1);
                      }),
        });
        result = fwSpreadsheetOptionsDialog(times, count);
        said = log.texts();
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(said, (std::vector<std::string>{"All times must be valid. No preceding blanks or alpha characters."}));
    EXPECT_EQ(times, (std::vector<double>{1, 5, 7}));
    EXPECT_EQ(count, 3);
}

TEST(TimeTableDialog, MovingBelowTheLastRowGrowsTheTable) {
    std::vector<double> times{1, 2, 3, 4, 5, 6, 7};
    int count = 7;
    bool result = false;
    zuvtest::runInToolkit([&] {
        // The editor opens on row 6, the last of seven. Down adds a row, 12.5 is typed there, and
        // Return adds another. Each key is a step of its own, so the sheet can deal with one
        // before the next comes.
        zuvtest::IdleScript script({
            act([] { ssOpenCellEditor(sheetOf(), 6, 0, false); }),
            act([] { pressKey(VK_DOWN); }),
            act([] { typeOver("12.5"); }),
            act([] { pressKey(VK_RETURN); }),
            act([] {
                // Down and then Return each went below the last row.
                EXPECT_EQ(sheetRows(), 9);
                EXPECT_TRUE(cellText(8).empty() || cellText(8) == " ");
                clickItem(kTable, 1);
            }),
        });
        result = fwSpreadsheetOptionsDialog(times, count);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(result);
    // The blank ninth row gives no time, so eight remain.
    EXPECT_EQ(times, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 12.5}));
    EXPECT_EQ(count, 8);
}

TEST(TimeTableDialog, CancelLeavesTheListAsItWas) {
    std::vector<double> times{3, 4};
    int count = 2;
    // Starts as true, so that the false expected below must come from the dialog.
    bool result = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kTable, [] {
            setRows({"10", "", "", "", "", "", ""});
            clickItem(kTable, 2);
        })});
        result = fwSpreadsheetOptionsDialog(times, count);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(times, (std::vector<double>{3, 4}));
    EXPECT_EQ(count, 2);
}

TEST(TimeTableDialog, InitializeValuesFillsTheTableAndCancelBecomesClose) {
    // The generator writes what is typed to the global model, so the fields are saved first.
    StepFields keep;
    std::vector<double> times{3, 4};
    int count = 2;
    bool result = false;
    std::vector<std::string> cells;
    std::string cancelText;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kTable, [] { clickItem(kTable, 3); }),
            whenShown(kRules,
                      [] {
                          zuvtest::typeInto(kRules, 3, "1");
                          zuvtest::typeInto(kRules, 4, "100");
                          zuvtest::typeInto(kRules, 5, "4");
                          zuvtest::typeInto(kRules, 6, "10");
                          zuvtest::savePng(tkGetWindowHandle(kRules), "femwater-initialize-time-steps");
                          clickItem(kRules, 1);
                      }),
            whenShown(kTable,
                      [&] {
                          // The cells and the button text are copied while the dialog is up, as
                          // the window is gone once it returns. They are checked after the run.
                          for (int r = 0; r < sheetRows(); ++r) cells.push_back(cellText(r));
                          cancelText = buttonText(kTable, 2);
                          clickItem(kTable, 2);
                      }),
        });
        result = fwSpreadsheetOptionsDialog(times, count);
        EXPECT_TRUE(script.finished());
    });
    // The result is true although Close leaves `times` alone, so a caller cannot take true to mean
    // that its list has changed.
    EXPECT_TRUE(result) << "regenerated while open";
    EXPECT_EQ(cancelText, "Close");
    EXPECT_EQ(times, (std::vector<double>{3, 4})) << "Close keeps the caller's list";
    EXPECT_EQ(count, 2);
    ASSERT_EQ(cells.size(), 7u);
    // Steps of 1, 2 and 4 give 1, 3, 7, and the end time 10 closes the list. Generated cells have
    // no trailing space, unlike those filled from the caller's list.
    EXPECT_EQ(cells[0], "1.000000");
    EXPECT_EQ(cells[1], "3.000000");
    EXPECT_EQ(cells[2], "7.000000");
    EXPECT_EQ(cells[3], "10.000000");
    for (int r = 4; r < 7; ++r) EXPECT_TRUE(cells[r].empty() || cells[r] == " ") << r;
    // Closing the table does not undo the generator: the values typed there stay in the model.
    EXPECT_EQ(FemwaterModel.initialStepSize, 1.0);
    EXPECT_EQ(FemwaterModel.maxSimulationTime, 10.0);
}

// Calls the generator's dialog directly, without the table. The zero step is refused with the
// dialog still open, so the second step can cancel it.
TEST(TimeTableDialog, TheGeneratorRefusesANonPositiveStepAndCancelRestoresTheFields) {
    StepFields keep;
    // Values unlike the typed ones, so that a field left unrestored would show: the maximum time
    // must come back as 20, not 50.
    FemwaterModel.initialStepSize = 2;
    FemwaterModel.stepChangePercent = 5;
    FemwaterModel.maxStepSize = 3;
    FemwaterModel.maxSimulationTime = 20;
    std::vector<std::string> cells(7);
    int rows = 7;
    bool result = true;
    std::vector<std::string> said;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({
            whenShown(kRules,
                      [] {
                          zuvtest::typeInto(kRules, 3, "0");
                          zuvtest::typeInto(kRules, 6, "50");
                          clickItem(kRules, 1);
                      }),
            whenShown(kRules, [] { clickItem(kRules, 2); }),
        });
        result = fwiSpreadsheetInitDialog(cells, rows);
        said = log.texts();
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(said, (std::vector<std::string>{"The initial time step size must be greater than 0."}));
    // The row count is passed by reference and must be untouched when nothing was generated.
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(FemwaterModel.initialStepSize, 2.0);
    EXPECT_EQ(FemwaterModel.maxSimulationTime, 20.0);
}

}  // namespace
