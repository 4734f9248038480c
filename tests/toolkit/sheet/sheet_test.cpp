// The spreadsheet control in a dialog: its defaults and resize, layout and
// scrolling, typing into bound cells with Tab, Enter and the arrows (growing
// the sheet where allowed), limits checked with a beep and the editor put
// back, Cancel, blocks of cells read and written, protection, and the
// picture of a sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace {

// The body runs as the program's main function, which ends as the
// program's own end does, so each test starts afresh.
void run(const std::function<void()>& body) { zuvtest::runAsProgram(body); }

constexpr int kDialog = 50;
constexpr int kSheet = 10;

// The handle is looked up on every call, so no helper keeps one from an earlier test body.
HWND sheetOf(int n = kDialog) { return ssGetSpreadsheetWindow(n, kSheet); }
HWND editor() { return ssState(sheetOf())->editor; }
// This is a running total, so tests note it before an input and compare the difference afterwards.
int bells() { return platform::headlessBackend()->bells(); }

// The buffer starts zeroed, so a window without text gives an empty string; longer texts are cut
// at 255 characters.
std::string textOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Cells are indexed by column, then row, both from 0. The label arrays are shifted by one, because
// their entry 0 belongs to the title column or title row.
std::string cellText(int column, int row) { return ssCells(sheetOf())[column][row].text; }

int currentRow() {
    int column, row;
    ssGetCurrentCell(sheetOf(), &column, &row);
    return row;
}
int currentColumn() {
    int column, row;
    ssGetCurrentCell(sheetOf(), &column, &row);
    return column;
}

// Wraps a plain action as a script step that reports true after one run. The action is stored in
// the step, so whatever it captures by reference must outlive the script.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

// Input as the user gives it; the toolkit's own loop handles it.
void clickCell(int column, int row) {
    HWND sheet = sheetOf();
    // The rectangle depends on the current scroll position, so it is worked out at the moment of
    // the click. The cell has to be in view then, or its middle is no point of the visible sheet.
    RECT r = ssGetCellRect(sheet, ssGetVisibleRange(sheet), column, row);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zuvtest::injectButton(sheet, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(sheet, x, y, zuvtest::kLeft, false);
}
// No window is named here, so the key's effect depends on where the earlier steps left the focus.
void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
void typeOver(const std::string& text) {
    // Selecting everything first makes the first character replace the old text. With an empty
    // string nothing is typed and the old text just stays selected.
    SendMessageA(editor(), EM_SETSEL, 0, -1);
    // The cast keeps characters above 127 from becoming negative and being widened to huge codes.
    for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
}
void clickButton(int id) {
    HWND button = GetDlgItem(tkGetWindowHandle(kDialog), id);
    RECT r{};
    // A client rectangle starts at 0, 0, so half of right and bottom is the button's middle.
    GetClientRect(button, &r);
    zuvtest::injectButton(button, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(button, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
}

bool fullyVisible(int column, int row) {
    // The comparison uses the last full row and column, so a cell cut off by the sheet's edge
    // counts as not visible.
    const SheetRange range = ssGetVisibleRange(sheetOf());
    return row >= range.firstRow && row <= range.lastFullRow && column >= range.firstColumn &&
           column <= range.lastFullColumn;
}

// A table of reals as a dialog keeps it: one vector per column, bound as a
// block; when the sheet grows the dialog extends its columns, titles the
// new row and binds the whole block again.
struct Table {
    std::vector<std::vector<double>> columns;
    // These point into the storage of columns, so they hold only until a column is resized; bind()
    // rebuilds them.
    std::vector<double*> pointers;

    // Every cell gets its own value, column * 1000 + row + 0.5, so a value in the wrong place
    // shows at once: cell (3, 3) holds 3003.5. The half is exact in binary.
    Table(int count, int rows) : columns(static_cast<std::size_t>(count)) {
        for (int c = 0; c < count; ++c)
            for (int r = 0; r < rows; ++r) columns[c].push_back(c * 1000 + r + 0.5);
    }
    // Column 0 stands for them all, so a table needs at least one column and all columns must stay
    // equally long.
    int rows() const { return static_cast<int>(columns[0].size()); }
    void bind() {
        pointers.clear();
        for (auto& c : columns) pointers.push_back(c.data());
        tkBindSheetReals(kDialog, kSheet, static_cast<int>(columns.size()), rows(), 0, 0, pointers.data(), 2);
    }
    void followGrowth() {
        int sheetColumns = 0, sheetRows = 0;
        tkGetSheetSize(kDialog, kSheet, &sheetColumns, &sheetRows);
        // Runs after each event of the sheet, and most of those bring no new row. Shrinking is not
        // followed.
        if (sheetRows <= rows()) return;
        // Resizing may move a column's storage and leave the sheet bound to the old addresses, so
        // bind() has to follow before the sheet uses its variables again.
        for (auto& c : columns) c.resize(static_cast<std::size_t>(sheetRows), 0.0);
        char title[16];
        std::snprintf(title, sizeof title, "%d", sheetRows);
        // Just the last row gets a title, which suits growth by one row per event. The index
        // counts from 0 and the title from 1: with 201 rows, row 200 is titled "201".
        tkSetSheetRowTitle(kDialog, kSheet, sheetRows - 1, title);
        bind();
    }
};

// The dialog's loop: until OK or Cancel, following the sheet's growth.
int waitForEnd(Table* table) {
    int code;
    int n = kDialog;
    do {
        int x, y, d, w, mods[6];
        code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &d, &w, mods);
        // The sheet's events arrive with its control number as the code. They have to be followed
        // inside the loop, so that a new row has a variable before the next entry is committed.
        if (code == kSheet && table) table->followGrowth();
    } while (code != EV_ENTER && code != EV_CANCEL);
    return code;
}

// The usual set-up order: size, titles, growth, the block, the current cell.
void setUpTable(Table& table) {
    // The size comes before the binding because a resize unbinds every cell. A failing ASSERT
    // leaves this function but not the test that called it.
    ASSERT_EQ(tkSetSheetSize(kDialog, kSheet, static_cast<int>(table.columns.size()), table.rows()), 0);
    for (int c = 0; c < static_cast<int>(table.columns.size()); ++c) {
        char title[24];
        std::snprintf(title, sizeof title, "Layer %d", c + 1);
        tkSetSheetColumnTitle(kDialog, kSheet, c, title);
    }
    for (int r = 0; r < table.rows(); ++r) {
        char title[16];
        std::snprintf(title, sizeof title, "%d", r + 1);
        tkSetSheetRowTitle(kDialog, kSheet, r, title);
    }
    tkSetSheetGrowRows(kDialog, kSheet, 1);
    tkSetSheetGrowColumns(kDialog, kSheet, 0);
    table.bind();
    tkSetSheetCurrentCell(kDialog, kSheet, 0, 0);
}

}  // namespace

TEST(Sheet, NewSheetHasTheBuiltInDefaultsAndAResourceOverridesThem) {
    run([] {
        HWND sheet = ssGetSpreadsheetWindow(kDialog, kSheet);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(ssColumns(sheet), 20);
        EXPECT_EQ(ssRows(sheet), 20);
        EXPECT_EQ(ssMaxEntry(sheet), 50);
        // Label 0 is the title strip itself, so the sheet's 20 columns have labels 1 to 20.
        EXPECT_EQ(ssState(sheet)->columnLabels[0].size, 50) << "row-title column";
        EXPECT_EQ(ssState(sheet)->rowLabels[0].size, 20) << "column-title row";
        const SheetMetrics m = ssGetSheetMetrics(sheet);
        EXPECT_GT(m.visibleColumns, 0);
        EXPECT_GT(ssState(sheet)->columnLabels[1].size, 0);
        EXPECT_EQ(ssState(sheet)->columnLabels[1].size, ssState(sheet)->columnLabels[20].size);

        // Dialog 52 carries its own settings for the sheet, which replace the built-in 20 by 20
        // cells and the entry limit of 50.
        HWND other = ssGetSpreadsheetWindow(52, kSheet);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(ssColumns(other), 10);
        EXPECT_EQ(ssRows(other), 30);
        EXPECT_EQ(ssMaxEntry(other), 80);

        // The lookup checks the kind of control and not just the number, and the calls built on it
        // report 1 for a control that is no sheet.
        EXPECT_EQ(ssGetSpreadsheetWindow(kDialog, 1), nullptr) << "the OK button is no sheet";
        EXPECT_EQ(tkSetSheetSize(kDialog, 1, 3, 3), 1);
        EXPECT_EQ(tkGetControlType(kDialog, kSheet), -1);
    });
}

TEST(Sheet, ResizeKeepsSizesAndCellSettingsButUnbindsEveryCell) {
    run([] {
        HWND sheet = sheetOf();
        std::int32_t values[3] = {1, 2, 3};
        std::int32_t* columns[1] = {values};
        tkBindSheetLongs(kDialog, kSheet, 1, 3, 0, 0, columns);
        // Limits go to the current cell, so the cell is chosen first. Here it is column 0, row 1,
        // which holds 2.
        tkSetSheetCurrentCell(kDialog, kSheet, 0, 1);
        ASSERT_EQ(tkSetLongLimits(kDialog, kSheet, 0, 5), 0);
        tkProtectSheetCells(kDialog, kSheet, 0, 2, 1);
        tkSetSheetColumnWidth(kDialog, kSheet, 0, 77);
        // Column -1 means the row-title column, whose width is kept in label 0.
        tkSetSheetColumnWidth(kDialog, kSheet, -1, 61);
        tkSetSheetRowHeight(kDialog, kSheet, 1, 33);
        EXPECT_EQ(cellText(0, 1), "2");

        ASSERT_EQ(tkSetSheetSize(kDialog, kSheet, 25, 40), 0);
        const SheetState* s = ssState(sheet);
        EXPECT_EQ(s->columnLabels[1].size, 77);
        EXPECT_EQ(s->columnLabels[0].size, 61) << "the row-title width survives";
        EXPECT_EQ(s->rowLabels[2].size, 33);
        EXPECT_EQ(s->columnLabels[25].size, ssGetSheetMetrics(sheet).columnWidth) << "new columns get the default";
        // The reference is taken after the resize, since cells obtained earlier may have moved.
        // The cell has lost its variable and text but keeps its type and its limits, ready for a
        // new binding.
        const SheetCell& limited = ssCells(sheet)[0][1];
        EXPECT_EQ(limited.variable, nullptr);
        EXPECT_EQ(limited.text, "");
        EXPECT_EQ(limited.binding, BF_LIMITS | BT_LONG);
        EXPECT_EQ(limited.maximum.i, 5);
        EXPECT_EQ(ssCells(sheet)[0][2].state, CS_PROTECTED);
        // Setting the size also brings the longest entry from the built-in 50 to 20, which the
        // test of too long entries relies on.
        EXPECT_EQ(ssMaxEntry(sheet), 20);
        int columnsNow = 0, rowsNow = 0;
        EXPECT_EQ(tkGetSheetSize(kDialog, kSheet, &columnsNow, &rowsNow), 0);
        EXPECT_EQ(columnsNow, 25);
        EXPECT_EQ(rowsNow, 40);
    });
}

TEST(Sheet, ScrollBarRangeEndsAtTheFirstColumnFromWhichTheLastOneShows) {
    run([] {
        HWND sheet = sheetOf();
        ASSERT_EQ(tkSetSheetSize(kDialog, kSheet, 30, 100), 0);
        const SheetState* s = ssState(sheet);
        ASSERT_TRUE(s->flags & SS_HSCROLL);
        ASSERT_TRUE(s->flags & SS_VSCROLL);
        // One body checks both directions; rows tells which count and which end of the visible
        // range belong to the bar.
        for (HWND bar : {s->horizontalBar, s->verticalBar}) {
            const bool rows = bar == s->verticalBar;
            int low = 0, high = 0;
            GetScrollRange(bar, SB_CTL, &low, &high);
            const int count = rows ? 100 : 30;
            // SetScrollPos sends no scroll message, so the visible range must come from the bar's
            // position itself. It is read again after each move.
            SetScrollPos(bar, SB_CTL, high, FALSE);
            SheetRange at = ssGetVisibleRange(sheet);
            EXPECT_EQ(rows ? at.lastFullRow : at.lastFullColumn, count - 1);
            SetScrollPos(bar, SB_CTL, high - 1, FALSE);
            at = ssGetVisibleRange(sheet);
            EXPECT_LT(rows ? at.lastFullRow : at.lastFullColumn, count - 1) << "one less hides the last one";
            // Back to the start, so that the second bar is tested with the first one unscrolled.
            SetScrollPos(bar, SB_CTL, 0, FALSE);
        }
    });
}

TEST(Sheet, TypingTabEnterAndArrowsEditBoundRealsAndGrowTheSheetWhereAllowed) {
    run([] {
        Table table(20, 200);
        setUpTable(table);
        int before = 0;
        // The steps run while waitForEnd waits below, one after another, so each sees the result
        // of the input before it. From (1, 2), Tab goes to (2, 2), Return to (2, 3), Up back to
        // (2, 2) and Shift+Tab to (1, 2).
        zuvtest::IdleScript script({
            act([] { clickCell(1, 2); }),
            act([] { typeOver("12.25"); }),
            act([] { pressKey(VK_TAB); }),
            act([] { typeOver("7"); }),
            act([] { pressKey(VK_RETURN); }),
            act([] { typeOver("-3"); }),
            act([] { pressKey(VK_UP); }),
            act([] {
                // Shift+Tab goes left; Left and Right stay in the editor.
                platform::wmInputKey(VK_SHIFT, true);
                // Shift is held down around the whole key press; releasing it afterwards keeps it
                // from changing the later keys.
                pressKey(VK_TAB);
                platform::wmInputKey(VK_SHIFT, false);
            }),
            act([] { pressKey(VK_LEFT); }),
            act([&] {
                // Left was pressed just before and has moved the caret, not the cell. The editor
                // is then opened directly at row 5, column 19: ssOpenCellEditor takes the row
                // first, unlike the column-first helpers here.
                EXPECT_EQ(currentColumn(), 1);
                EXPECT_EQ(currentRow(), 2);
                // The last column: growth of columns is off.
                ssOpenCellEditor(sheetOf(), 5, 19, false);
                before = bells();
            }),
            act([] { pressKey(VK_TAB); }),
            act([&] {
                // With column growth off, Tab in the last column beeps once and leaves the editor
                // open where it was.
                EXPECT_EQ(bells(), before + 1);
                EXPECT_EQ(currentColumn(), 19);
                EXPECT_TRUE(IsWindowVisible(editor()));
                // The last row: growth of rows is on.
                ssOpenCellEditor(sheetOf(), 199, 4, false);
                EXPECT_TRUE(fullyVisible(4, 199)) << "the editor's cell is brought into view";
            }),
            act([] { typeOver("1.5"); }),
            act([] { pressKey(VK_DOWN); }),
            act([] { typeOver("42"); }),
            act([] { pressKey(VK_RETURN); }),
            act([] { clickButton(1); }),
        });
        EXPECT_EQ(waitForEnd(&table), EV_ENTER);
        EXPECT_TRUE(script.finished());
        EXPECT_DOUBLE_EQ(table.columns[1][2], 12.25);
        EXPECT_DOUBLE_EQ(table.columns[2][2], 7.0);
        EXPECT_DOUBLE_EQ(table.columns[2][3], -3.0);
        EXPECT_DOUBLE_EQ(table.columns[4][199], 1.5);
        // Down on row 199 adds row 200, where 42 is typed, and Return there adds row 201. That
        // makes 202 rows, with the current cell on the last.
        ASSERT_EQ(table.rows(), 202) << "Down on the last row added a row, twice";
        EXPECT_DOUBLE_EQ(table.columns[4][200], 42.0);
        EXPECT_EQ(cellText(4, 200), "42.00");
        EXPECT_EQ(currentRow(), 201);
        EXPECT_EQ(ssColumns(sheetOf()), 20);
        // Row 201 has label 202 because label 0 is the column-title row. The std::string makes
        // this compare the text and not two pointers.
        EXPECT_EQ(ssState(sheetOf())->rowLabels[202].title, std::string("202"));
        tkCloseWindow(kDialog);
    });
}

TEST(Sheet, ValueOutsideLimitsBeepsAndReopensTheEditorAndCancelRestoresEveryCell) {
    run([] {
        Table table(20, 200);
        setUpTable(table);
        // Picks the cell the limits below apply to; its starting value 3003.5 lies inside them.
        tkSetSheetCurrentCell(kDialog, kSheet, 3, 3);
        ASSERT_EQ(tkSetRealLimits(kDialog, kSheet, 0.0, 5000.0), 0);
        int before = 0;
        zuvtest::IdleScript script({
            act([] { clickCell(1, 1); }),
            act([] { typeOver("9"); }),
            act([] { clickCell(3, 3); }),
            act([&] {
                typeOver("6000");
                // Noted after the typing, so the difference counts just what Tab causes.
                before = bells();
            }),
            act([] { pressKey(VK_TAB); }),
            act([&] {
                EXPECT_EQ(bells(), before + 2) << "once for the commit, once as the sheet takes the focus";
                EXPECT_EQ(currentColumn(), 3);
                EXPECT_EQ(currentRow(), 3);
                EXPECT_EQ(GetFocus(), editor());
                // Two decimals were not typed: the text was formatted anew from the stored value.
                // Its 7 characters are the end of the selection checked below.
                EXPECT_EQ(textOf(editor()), "6000.00");
                DWORD start = 0, end = 0;
                SendMessageA(editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, 7u) << "the whole text is selected";
                EXPECT_DOUBLE_EQ(table.columns[3][3], 6000.0) << "the variable holds the typed value";
                before = bells();
            }),
            act([] { clickCell(2, 5); }),
            act([&] {
                // The click may beep more than once on its way through focus and commit, so a
                // lower bound is tested.
                EXPECT_GE(bells(), before + 1);
                EXPECT_EQ(currentColumn(), 3) << "a click cannot leave the bad value";
                EXPECT_EQ(currentRow(), 3);
            }),
            act([] { typeOver("60"); }),
            act([] { pressKey(VK_TAB); }),
            act([] { EXPECT_EQ(currentColumn(), 4); }),
            act([] { typeOver("77"); }),
            act([] { pressKey(VK_TAB); }),
            act([] { clickButton(2); }),
        });
        EXPECT_EQ(waitForEnd(&table), EV_CANCEL);
        // Entries reach the variables when they are committed, and Cancel alone does not take them
        // back: cell (1, 1) still holds 9 after the loop has ended.
        EXPECT_DOUBLE_EQ(table.columns[1][1], 9.0);
        EXPECT_DOUBLE_EQ(table.columns[3][3], 60.0);
        EXPECT_DOUBLE_EQ(table.columns[4][3], 77.0);
        // This call brings the old values back, so a dialog has to make it after Cancel. It comes
        // before the window is closed, while the cells are still bound.
        EXPECT_EQ(tkRestoreBoundValues(kDialog), 0);
        EXPECT_DOUBLE_EQ(table.columns[1][1], 1001.5);
        EXPECT_DOUBLE_EQ(table.columns[3][3], 3003.5) << "a cell with limits is restored too";
        EXPECT_DOUBLE_EQ(table.columns[4][3], 4003.5);
        EXPECT_EQ(cellText(3, 3), "3003.50");
        // Checks all 4000 cells against the constructor's formula, so a neighbour changed by
        // accident is found too. ASSERT stops at the first difference.
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 200; ++r) ASSERT_DOUBLE_EQ(table.columns[c][r], c * 1000 + r + 0.5);
        tkCloseWindow(kDialog);
    });
}

TEST(Sheet, ArrowsKeepTheCurrentCellInViewWhileScrolling) {
    run([] {
        Table table(20, 200);
        setUpTable(table);
        std::vector<std::function<bool()>> steps{act([] { clickCell(0, 0); })};
        // Thirty times Down and ten times Tab lead from (0, 0) to row 30, column 10. Each step
        // checks the cell before pressing its key, so the state after the last key is checked by
        // the step added below.
        for (int i = 0; i < 40; ++i)
            steps.push_back(act([i] {
                // i is captured by value, because the steps run long after the loop has ended.
                EXPECT_TRUE(fullyVisible(currentColumn(), currentRow())) << "step " << i;
                pressKey(i < 30 ? VK_DOWN : VK_TAB);
            }));
        steps.push_back(act([] {
            EXPECT_EQ(currentRow(), 30);
            EXPECT_EQ(currentColumn(), 10);
            EXPECT_TRUE(fullyVisible(10, 30));
            // The cell is far enough out that the view must have moved in both directions;
            // otherwise the checks above would prove nothing about scrolling.
            EXPECT_GT(ssGetVisibleRange(sheetOf()).firstRow, 0);
            EXPECT_GT(ssGetVisibleRange(sheetOf()).firstColumn, 0);
            // The scroll bar moves the rows and hides the editor.
            SendMessageA(sheetOf(), WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(ssState(sheetOf())->verticalBar));
            EXPECT_FALSE(IsWindowVisible(editor()));
            EXPECT_FALSE(ssState(sheetOf())->flags & SS_EDITING);
        }));
        steps.push_back(act([] { clickButton(1); }));
        zuvtest::IdleScript script(steps);
        EXPECT_EQ(waitForEnd(&table), EV_ENTER);
        EXPECT_TRUE(script.finished());
        tkCloseWindow(kDialog);
    });
}

TEST(Sheet, ProtectedCellsAreNeitherClickedIntoNorReachedByKeys) {
    run([] {
        Table table(5, 5);
        setUpTable(table);
        // Row -1 stands for all rows of the column.
        tkProtectSheetCells(kDialog, kSheet, 2, -1, 1);  // column 2
        int before = 0;
        zuvtest::IdleScript script({
            act([&] {
                clickCell(1, 1);
            }),
            act([&] {
                // The count is taken before the click and compared in the next step, because the
                // toolkit's loop handles the click only between the two steps.
                before = bells();
                clickCell(2, 3);
            }),
            act([&] {
                EXPECT_EQ(bells(), before + 1);
                EXPECT_EQ(currentColumn(), 1);
                pressKey(VK_TAB);
            }),
            act([&] {
                // Tab neither enters the protected column nor jumps over it to column 3; it beeps
                // once more and keeps the editor open in column 1.
                EXPECT_EQ(bells(), before + 2);
                EXPECT_EQ(currentColumn(), 1) << "keys stop before a protected cell";
                EXPECT_TRUE(IsWindowVisible(editor()));
            }),
            act([] { clickButton(1); }),
        });
        EXPECT_EQ(waitForEnd(&table), EV_ENTER);
        EXPECT_TRUE(script.finished());
        tkCloseWindow(kDialog);
    });
}

TEST(Sheet, CommitRulesForLongsStringsAndTooLongEntries) {
    run([] {
        std::int32_t counts[2] = {4, 5};
        std::int32_t* longColumns[1] = {counts};
        char name0[21] = "well", name1[21] = "pump";
        char* names[2] = {name0, name1};
        char* const* stringColumns[1] = {names};
        // The size call sets the entry limit to 20, so 19 characters are the most a cell takes. It
        // must come before the two bindings, which it would undo.
        ASSERT_EQ(tkSetSheetSize(kDialog, kSheet, 2, 2), 0);  // entries shorter than 20
        tkBindSheetLongs(kDialog, kSheet, 1, 2, 0, 0, longColumns);
        tkBindSheetStrings(kDialog, kSheet, 1, 2, 1, 0, stringColumns);
        int before = 0;
        zuvtest::IdleScript script({
            act([] { clickCell(0, 0); }),
            act([] { typeOver(""); }),
            act([] {
                // Typing nothing leaves the old text selected, so an x replaces it and a backspace
                // removes the x. That gives a truly empty entry for Down to commit.
                SendMessageA(editor(), WM_CHAR, 'x', 0);
                SendMessageA(editor(), WM_CHAR, '\b', 0);
                pressKey(VK_DOWN);
            }),
            act([] { typeOver("7abc"); }),
            act([] { pressKey(VK_TAB); }),
            act([&] {
                // These 21 characters are over the limit. The cell is (1, 1), reached by Down and
                // then Tab from (0, 0).
                typeOver("a name of twenty char");
                before = bells();
            }),
            act([] { pressKey(VK_UP); }),
            act([&] {
                EXPECT_GE(bells(), before + 1) << "an entry not shorter than the maximum is refused";
                // Although the entry was refused, Up has moved on to (1, 0), so "river" goes into
                // name0 and name1 keeps "pump". Left stays in the editor, and the click on OK
                // commits the text.
                typeOver("river");
            }),
            act([] { pressKey(VK_LEFT); }),
            act([] { clickButton(1); }),
        });
        int n = kDialog, code;
        do {
            int x, y, d, w, mods[6];
            code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &d, &w, mods);
        } while (code != EV_ENTER && code != EV_CANCEL);
        EXPECT_EQ(counts[0], 0) << "a cleared long cell stores 0";
        EXPECT_EQ(cellText(0, 0), "0");
        // The leading number of "7abc" is taken and the rest dropped; the cell then shows the
        // stored 7.
        EXPECT_EQ(counts[1], 7);
        EXPECT_EQ(cellText(0, 1), "7");
        EXPECT_STREQ(name1, "pump");
        EXPECT_STREQ(name0, "river");
        tkCloseWindow(kDialog);
    });
}

TEST(Sheet, BlocksAreReadAndWrittenFromTheirCorner) {
    run([] {
        HWND sheet = sheetOf();
        ASSERT_EQ(tkSetSheetSize(kDialog, kSheet, 6, 6), 0);
        double a[3] = {0.005, 1.5, 2e13}, b[3] = {4, 5, 6};
        double* columns[2] = {a, b};
        // The numbers are columns, rows, then the corner's column and row, then decimals: a fills
        // column 2 from row 1 to 3, and b column 3.
        tkBindSheetReals(kDialog, kSheet, 2, 3, 2, 1, columns, 3);
        // 0.005 lies below 0.01, and 2e13 would need 14 + 3 = 17 digits, so both turn to exponent
        // form while 1.5 between them stays fixed.
        EXPECT_EQ(cellText(2, 1), "5.000e-03");
        EXPECT_EQ(cellText(2, 2), "1.500") << "the switch is per value";
        EXPECT_EQ(cellText(2, 3), "2.000e+13");
        EXPECT_EQ(cellText(3, 3), "6.000");

        const double c[2] = {10.25, 11.25}, d[2] = {12.25, 13.25};
        const double* writes[2] = {c, d};
        // The written block starts one row below the bound one, so c[0] lands in a[1] and d[1],
        // for cell (3, 3), in b[2]. Writing to a bound cell changes its variable as well as its
        // text.
        EXPECT_EQ(tkSetSheetReals(kDialog, kSheet, 2, 2, 2, 2, writes, 2), 0);
        EXPECT_DOUBLE_EQ(a[1], 10.25) << "cell (2, 2) is element 0 of the block's first column";
        EXPECT_DOUBLE_EQ(b[2], 13.25);
        EXPECT_EQ(cellText(3, 3), "13.25");

        // The -1 marks show which elements the read has filled.
        double e[2] = {-1, -1}, f[2] = {-1, -1};
        double* reads[2] = {e, f};
        EXPECT_EQ(tkGetSheetReals(kDialog, kSheet, 2, 2, 2, 2, reads), 0);
        EXPECT_DOUBLE_EQ(e[0], 10.25) << "read into the block's own corner, as written";
        EXPECT_DOUBLE_EQ(e[1], 11.25);
        EXPECT_DOUBLE_EQ(f[0], 12.25);
        EXPECT_DOUBLE_EQ(f[1], 13.25);

        // Cut to the sheet; nothing beyond its end is touched.
        double g[4] = {-1, -1, -1, -1};
        double* cut[1] = {g};
        // Four rows from row 4 would run to row 7, but the sheet ends at row 5. The call still
        // reports success, and elements 2 and 3 keep their marks.
        EXPECT_EQ(tkGetSheetReals(kDialog, kSheet, 1, 4, 2, 4, cut), 0);
        EXPECT_DOUBLE_EQ(g[2], -1.0);
        EXPECT_DOUBLE_EQ(g[3], -1.0);

        // A block ending on the last row does not grow the sheet; one that
        // reaches past it grows it to one more row than it needs.
        const std::int32_t h[2] = {1, 2};
        const std::int32_t* longs[1] = {h};
        EXPECT_EQ(tkSetSheetLongs(kDialog, kSheet, 1, 2, 0, 4, longs), 0);
        EXPECT_EQ(ssRows(sheet), 6);
        // Rows 5 and 6 need 7 rows and the sheet gets 8. The call before ended on row 5, the last
        // one, and left the 6 rows alone.
        EXPECT_EQ(tkSetSheetLongs(kDialog, kSheet, 1, 2, 0, 5, longs), 0);
        EXPECT_EQ(ssRows(sheet), 8);
        EXPECT_EQ(cellText(0, 6), "2");

        const char* words[2] = {"sand", "clay"};
        const char* const* stringColumns[1] = {words};
        // Column 5 was never bound, so the texts live in the cells themselves and are read back
        // from there.
        EXPECT_EQ(tkSetSheetStrings(kDialog, kSheet, 1, 2, 5, 0, stringColumns), 0);
        char w0[21] = "", w1[21] = "";
        char* buffers[2] = {w0, w1};
        char* const* outColumns[1] = {buffers};
        EXPECT_EQ(tkGetSheetStrings(kDialog, kSheet, 1, 2, 5, 0, outColumns), 0);
        EXPECT_STREQ(w0, "sand");
        EXPECT_STREQ(w1, "clay");
        EXPECT_EQ(tkGetSheetReals(kDialog, 1, 1, 1, 0, 0, reads), 1) << "not a spreadsheet";
    });
}

TEST(Sheet, ControlOperationsAddressTheCurrentCell) {
    run([] {
        double value = 2.5;
        tkSetSheetCurrentCell(kDialog, kSheet, 1, 2);
        // Binding reports 1 for success, as does tkShowBoundValue below, while the setters and
        // getters used here report 0.
        ASSERT_EQ(tkBindReal(kDialog, kSheet, &value, 2), 1);
        EXPECT_EQ(cellText(1, 2), "2.50");
        // Setting limits leaves the value alone: 2.5 stays above 2.0 until the cell is shown, and
        // showing it writes the clamped 2.0 back to the variable.
        ASSERT_EQ(tkSetRealLimits(kDialog, kSheet, 0.0, 2.0), 0);
        ASSERT_EQ(tkShowBoundValue(tkFindWindowControl(kDialog, kSheet, 0), 0), 1);
        EXPECT_DOUBLE_EQ(value, 2.0) << "showing the cell clamps";
        // The decimals given here replace the 2 from the binding, so the cell shows "1.250".
        EXPECT_EQ(tkSetReal(kDialog, kSheet, 1.25, 3), 0);
        EXPECT_DOUBLE_EQ(value, 1.25);
        EXPECT_EQ(cellText(1, 2), "1.250");
        double out = 0;
        EXPECT_EQ(tkGetReal(kDialog, kSheet, &out), 0);
        EXPECT_DOUBLE_EQ(out, 1.25);
        std::int32_t l = 0;
        EXPECT_EQ(tkGetLong(kDialog, kSheet, &l), 1) << "the cell is no long";
        EXPECT_EQ(tkSetText(kDialog, kSheet, "note"), 0);
        EXPECT_EQ(cellText(1, 2), "note");
        EXPECT_DOUBLE_EQ(value, 1.25) << "a text leaves the variable";

        int id = 0, column = 0, row = 0;
        // Without being told the control, the call finds the sheet in the dialog and reports its
        // number along with the cell.
        EXPECT_EQ(tkGetSheetCurrentCell(kDialog, &id, &column, &row), 0);
        EXPECT_EQ(id, kSheet);
        EXPECT_EQ(column, 1);
        EXPECT_EQ(row, 2);

        // Greying has to change both the sheet's own flag and the window's enabled state, and
        // ungreying has to undo both.
        tkSetControlGreyed(kDialog, kSheet, 1);
        EXPECT_TRUE(ssState(sheetOf())->flags & SS_GREYED);
        EXPECT_FALSE(IsWindowEnabled(sheetOf()));
        tkSetControlGreyed(kDialog, kSheet, 0);
        EXPECT_FALSE(ssState(sheetOf())->flags & SS_GREYED);
        EXPECT_TRUE(IsWindowEnabled(sheetOf()));
    });
}

TEST(Sheet, LongTitlesAreCutAndACellLargerThanTheSheetComesIntoViewOnce) {
    run([] {
        HWND sheet = sheetOf();
        const std::string longTitle(1000, 'T');
        EXPECT_EQ(tkSetSheetColumnTitle(kDialog, kSheet, 3, longTitle.c_str()), 0);
        // Longer titles are cut without an error. Column 3 has label 4 because label 0 is the
        // title column.
        EXPECT_EQ(std::strlen(ssState(sheet)->columnLabels[4].title), 254u);
        EXPECT_EQ(tkSetSheetRowTitle(kDialog, kSheet, 30, longTitle.c_str()), 0);
        EXPECT_EQ(ssRows(sheet), 31) << "titling a row past the end grows the sheet";

        // Such a cell can never be fully visible, so scrolling until it is would not end. It must
        // settle with the cell as the first row and column.
        tkSetSheetRowHeight(kDialog, kSheet, 12, 5000);
        tkSetSheetColumnWidth(kDialog, kSheet, 15, 9000);
        // This call and ssOpenCellEditor take the row before the column, so the cell is row 12,
        // column 15.
        ssScrollCellIntoView(sheet, 12, 15);
        const SheetRange range = ssGetVisibleRange(sheet);
        EXPECT_EQ(range.firstRow, 12);
        EXPECT_EQ(range.firstColumn, 15);
        ssOpenCellEditor(sheet, 12, 15, true);
        EXPECT_TRUE(ssState(sheet)->flags & SS_EDITING);
        // Reads the editor's own style bit; IsWindowVisible would also depend on the windows above
        // it.
        EXPECT_TRUE(GetWindowLongA(ssState(sheet)->editor, GWL_STYLE) & WS_VISIBLE);
    });
}

TEST(Sheet, ASheetSmallerThanOneCellSizesItsDefaultsWithoutDividingByZero) {
    run([] {
        HWND sheet = ssGetSpreadsheetWindow(51, kSheet);
        ASSERT_NE(sheet, nullptr);
        // No row or column fits here, so dividing the sheet's size by the visible count would
        // divide by zero. The default sizes must still be positive, because the resize below gives
        // them to the new labels.
        const SheetMetrics m = ssGetSheetMetrics(sheet);
        EXPECT_EQ(m.visibleRows, 0);
        EXPECT_EQ(m.visibleColumns, 0);
        EXPECT_GT(m.columnWidth, 0);
        EXPECT_GT(m.rowHeight, 0);
        EXPECT_EQ(tkSetSheetSize(51, kSheet, 24, 24), 0);
        EXPECT_EQ(ssState(sheet)->columnLabels[24].size, m.columnWidth);
        EXPECT_EQ(ssState(sheet)->rowLabels[24].size, m.rowHeight);
        // Neither call has a result to check; the test is that drawing and opening the editor come
        // back in so small a sheet.
        ssRedrawSheet(sheet);
        ssOpenCellEditor(sheet, 3, 3, false);
    });
}

TEST(Sheet, PassingThroughACellKeepsItsFullValueAndScrollingChecksTheEntry) {
    run([] {
        Table table(20, 200);
        // Changed before setUpTable binds the table, so the sheet shows it from the start. The
        // editor shows "0.12", and writing that back on leaving would lose the other digits.
        table.columns[1][1] = 0.123456;
        setUpTable(table);
        tkSetSheetCurrentCell(kDialog, kSheet, 2, 2);
        ASSERT_EQ(tkSetRealLimits(kDialog, kSheet, 0.0, 5000.0), 0);
        int before = 0;
        zuvtest::IdleScript script({
            act([] { clickCell(1, 1); }),
            act([] { EXPECT_EQ(textOf(editor()), "0.12"); }),
            act([] { pressKey(VK_DOWN); }),
            act([] { clickCell(2, 2); }),
            act([&] {
                typeOver("9999");
                before = bells();
            }),
            act([] {
                // The message goes to the sheet with the bar's handle, as the bar itself would
                // send it, and asks for one line down.
                SendMessageA(sheetOf(), WM_VSCROLL, SB_LINEDOWN,
                             reinterpret_cast<LPARAM>(ssState(sheetOf())->verticalBar));
            }),
            act([&] {
                EXPECT_GE(bells(), before + 1) << "the entry is checked as the editor goes";
                EXPECT_FALSE(ssState(sheetOf())->flags & SS_EDITING) << "and the sheet scrolls all the same";
                EXPECT_EQ(ssGetVisibleRange(sheetOf()).firstRow, 1);
            }),
            act([] { clickButton(1); }),
        });
        EXPECT_EQ(waitForEnd(&table), EV_ENTER);
        EXPECT_TRUE(script.finished());
        EXPECT_DOUBLE_EQ(table.columns[1][1], 0.123456) << "showing a cell in the editor is no change of its value";
        // 9999 is above the limit of 5000. The check beeps but does not undo the commit, and OK
        // still ends the dialog.
        EXPECT_DOUBLE_EQ(table.columns[2][2], 9999.0) << "the typed value stays until corrected or cancelled";
        tkCloseWindow(kDialog);
    });
}

TEST(Sheet, ScrollStepIsAFractionOfTheScrollBarScale) {
    run([] {
        EXPECT_EQ(tkSetScrollStep(52, 20, 0.05), 0);
        // The bar's scale is 10000, so a step of 0.05 is kept as 500 in the bar's user data.
        EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(tkGetWindowHandle(52), 20), GWLP_USERDATA), 500);
        EXPECT_EQ(tkSetScrollStep(52, 99, 0.05), 1) << "no such control";
    });
}

TEST(Sheet, ASheetOutsideAToolkitDialogShowsThePlaceholderGrid) {
    run([] {
        // A plain static window is no toolkit dialog, so the sheet inside it finds no dialog data
        // and has to draw without it.
        HWND host = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                    nullptr, nullptr);
        HWND sheet = CreateWindowExA(0, "SpreadSheetCls", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, host, nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(sheet, nullptr);
        ssRedrawSheet(sheet);
        const platform::Surface picture = zuvtest::image(sheet);
        int grey = 0;
        // The mask drops the top byte, so only the colour is compared. A loose lower bound leaves
        // the grid's exact layout free.
        for (std::uint32_t pixel : picture.pixels)
            if ((pixel & 0xFFFFFF) == 0xC0C0C0) ++grey;
        EXPECT_GT(grey, 100) << "grid lines";
        // Destroying the host also destroys the sheet, its child.
        DestroyWindow(host);
    });
}

TEST(Sheet, PictureOfATable) {
    run([] {
        Table table(6, 12);
        // Below 0.01, so the picture contains a cell in exponent form. It is set before the
        // binding, which formats the text.
        table.columns[2][3] = 0.00042;
        setUpTable(table);
        tkProtectSheetCells(kDialog, kSheet, 0, -1, 1);
        tkSetSheetCurrentCell(kDialog, kSheet, 0, 0);
        zuvtest::IdleScript script({
            act([] { clickCell(1, 2); }),
            act([] { typeOver("12.75"); }),
            act([] {
                // Saved while the editor is still open with 12.75 in it, so the picture shows the
                // editor too. The click on OK must come after that.
                std::string path = zuvtest::savePng(tkGetWindowHandle(kDialog), "spreadsheet");
                EXPECT_FALSE(path.empty());
                clickButton(1);
            }),
        });
        EXPECT_EQ(waitForEnd(&table), EV_ENTER);
        tkCloseWindow(kDialog);
    });
}

namespace {

// The pixels inside a cell's borders as the sheet shows them now.
std::vector<std::uint32_t> cellPixels(int column, int row) {
    HWND sheet = sheetOf();
    const RECT r = ssGetCellRect(sheet, ssGetVisibleRange(sheet), column, row);
    const platform::Surface picture = zuvtest::image(sheet);
    std::vector<std::uint32_t> out;
    // Leaves out one pixel on each side, because the borders are shared with the neighbours and
    // may change with them. A cell of two pixels or fewer gives an empty list.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
            out.push_back(picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 0xFFFFFF);
    return out;
}

}  // namespace

// A number typed into a cell shows in it as soon as the editor leaves,
// whichever way it leaves: the cell looks as a fresh paint of the sheet
// draws it, not as it was before the entry.
TEST(Sheet, ACellShowsItsNewValueWhenTheEditorLeavesIt) {
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Tab", [] { pressKey(VK_TAB); }},
        {"Return", [] { pressKey(VK_RETURN); }},
        {"Up", [] { pressKey(VK_UP); }},
        {"a click on another cell", [] { clickCell(3, 4); }},
    };
    // Each way runs as a program of its own with a new table, so no cell drawn for one way can
    // help the next. The trace names the way in a failure message.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        run([&] {
            Table table(20, 200);
            setUpTable(table);
            std::vector<std::uint32_t> before, shown, fresh;
            zuvtest::IdleScript script({
                act([] { clickCell(1, 2); }),
                act([] { typeOver("12.25"); }),
                act([&] {
                    way.leave();
                }),
                act([] {}),
                act([&] {
                    // The pixels are taken before the redraw is asked for. The other order would
                    // compare a fresh paint with itself and never fail.
                    shown = cellPixels(1, 2);
                    ssRedrawSheet(sheetOf());
                }),
                act([&] { fresh = cellPixels(1, 2); }),
                act([] { clickButton(1); }),
            });
            EXPECT_EQ(waitForEnd(&table), EV_ENTER);
            EXPECT_DOUBLE_EQ(table.columns[1][2], 12.25);
            EXPECT_EQ(cellText(1, 2), "12.25");
            // Two empty lists would be equal, so the comparison below means something only when
            // the cell has pixels.
            ASSERT_FALSE(fresh.empty());
            EXPECT_TRUE(shown == fresh) << "the cell still shows what it showed before the entry";
            tkCloseWindow(kDialog);
        });
    }
}
