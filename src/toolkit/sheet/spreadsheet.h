// The spreadsheet control: a grid of cells under a row of column titles and
// beside a column of row titles, with one cell editor that moves from cell to
// cell. Each cell can be bound to a program variable like a simple control;
// the binding and control operations of the toolkit address the sheet's
// current cell. Dialogs drive it through the tk*Sheet* calls below.
//
// Columns and rows count from 0. The cell table is column-major: cell (c, r)
// is element r of column c.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "toolkit/toolkit.h"

// ---- Records ------------------------------------------------------------------------

// Sheet flags.
enum : std::uint16_t {
    SS_VSCROLL = 0x01,      // the vertical scroll bar is in use
    SS_HSCROLL = 0x02,      // the horizontal scroll bar is in use
    SS_EDITING = 0x04,      // the editor is shown on the current cell
    SS_GROW_ROWS = 0x08,    // Down or Enter on the last row adds a row
    SS_GROW_COLUMNS = 0x10, // Tab or Right on the last column adds a column
    SS_GREYED = 0x20,       // held disabled by the toolkit
};

// Cell states.
enum : std::int32_t {
    CS_PROTECTED = 0x10,  // shown raised, text kept, never edited
};

// A row or column title and the row's height or the column's width.
struct SheetLabel {
    char title[255];
    std::int32_t size;
};

struct SheetState {
    SheetLabel* rowLabels;     // R + 1: the header (column-title row height), then one per row
    SheetLabel* columnLabels;  // C + 1: the header (row-title column width), then one per column
    HWND verticalBar;          // id 2, scrolls rows
    HWND horizontalBar;        // id 3, scrolls columns
    HWND editor;               // id 1
    std::uint16_t flags;
};

struct SheetCell {
    void* variable;         // int32 (type 8), double (16) or character buffer (32); null when unbound
    TkValue saved;          // the int32 or double taken at the dialog's first wait
    std::string savedText;  // the text taken then, for a string cell
    TkValue minimum;
    TkValue maximum;
    std::string text;       // what the cell shows and the editor is loaded with
    std::uint16_t binding;  // type in bits 0-6, BF_LIMITS when limits are stored
    std::int32_t state;
    std::int32_t digits;
};

// C pointers, each to R cells.
using CellTable = SheetCell**;

// Extra window bytes of SpreadSheetCls (TK_SS_CELLS and TK_SS_EXTRA are in
// toolkit.h). The size and the current cell take 32 bits per coordinate so
// that tables of more than 65,535 rows can be edited.
constexpr int SS_STATE = 0;       // SheetState*
constexpr int SS_SPARE = 8;       // int32, always 0
constexpr int SS_MAX_ENTRY = 12;  // int32: an edited text must be shorter than this
constexpr int SS_COLUMNS = 24;    // int32 C
constexpr int SS_ROWS = 28;       // int32 R
constexpr int SS_CURRENT_COLUMN = 32;
constexpr int SS_CURRENT_ROW = 36;

// What lies in view: the data area and the first, last and last fully
// visible rows and columns (the last ones are first - 1 when nothing shows).
struct SheetRange {
    RECT data;
    int firstRow, lastRow, lastFullRow;
    int firstColumn, lastColumn, lastFullColumn;
};

struct SheetMetrics {
    int visibleRows;     // VR
    int visibleColumns;  // VC
    int columnWidth;     // default width of a new column
    int rowHeight;       // default height of a new row
};

// ---- The control (window procedure, layout, painting) ----------------------------------
LRESULT ssSheetWindowProc(HWND sheet, UINT msg, WPARAM wParam, LPARAM lParam);
int ssCreateSheet(HWND sheet);
void ssDestroySheet(HWND sheet);
int ssResizeSheet(HWND sheet, int columns, int rows, int maxEntry);
void ssLoadSheetDefaults(HWND sheet, const char* name);
HWND ssGetSpreadsheetWindow(int n, int id);
void ssDeleteSheetFont();
HFONT ssSheetFont();
SheetMetrics ssGetSheetMetrics(HWND sheet);
SheetRange ssGetVisibleRange(HWND sheet);
RECT ssGetCellRect(HWND sheet, const SheetRange& range, int column, int row);
// False when the point lies on no visible cell.
bool ssCellFromPoint(HWND sheet, int x, int y, int* column, int* row);
void ssSetUpRowScroll(HWND sheet);
void ssSetUpColumnScroll(HWND sheet);
void ssLayoutScrollBars(HWND sheet);
void ssHandleScroll(HWND sheet, HWND bar, int code);
void ssScrollCellIntoView(HWND sheet, int row, int column);
// Hides the bars and sets up scrolling again where the last row or column
// no longer fits (after a width or height change).
void ssReviewScrollBars(HWND sheet);
void ssPaintSheet(HDC dc, CellTable cells, SheetState* state, HWND sheet);
void ssRepaintCell(HWND sheet, int column, int row, CellTable cells);
// The whole sheet invalidated without erasing and repainted at once.
void ssRedrawSheet(HWND sheet);

// Fields of the window bytes.
SheetState* ssState(HWND sheet);
CellTable ssCells(HWND sheet);
int ssColumns(HWND sheet);
int ssRows(HWND sheet);
int ssMaxEntry(HWND sheet);
void ssGetCurrentCell(HWND sheet, int* column, int* row);
void ssSetCurrentCell(HWND sheet, int column, int row);
// The current cell, or null when it lies outside the table.
SheetCell* ssCurrentCell(HWND sheet);

// ---- Cell editing and binding -------------------------------------------------------------
void ssOpenCellEditor(HWND sheet, int row, int column, bool selectAll);
void ssHandleEditorCommand(HWND sheet, int notification);
void ssCommitCellEdit(HWND sheet);
void ssHandleKey(HWND sheet, int code);
void ssMoveCurrentCell(HWND sheet, int code);
void ssHandleClick(HWND sheet, int x, int y);
LRESULT tkSheetEditorProc(HWND editor, UINT msg, WPARAM wParam, LPARAM lParam);
void ssBindCell(ControlRecord* record, HWND sheet, void* variable, int column, int row, int digits, int type);
void ssBindCellBlock(ControlRecord* record, int rows, int columns, int firstRow, int firstColumn,
                     void* const* arrays, int digits, int type);
void ssProtectCells(HWND sheet, int row, int column, int on);
// The text a bound cell shows for its variable (limits applied and written
// back when the cell has them); " " for a cell without a variable.
std::string ssiCellText(SheetCell& cell);
// The leading number of a cell's text; false when it does not begin with
// one (or the number does not fit).
bool ssiParseLong(const std::string& text, std::int32_t* out);
bool ssiParseReal(const std::string& text, double* out);
// A text into a caller's buffer, which holds at least the sheet's maximum
// entry length: cut to maxEntry - 1 characters (and never past 254).
void ssiCopyText(char* buffer, const std::string& text, int maxEntry);
// Puts a cell's text into the editor unless the user has changed what the
// editor holds; loading it is not a change of the user's.
void ssiLoadEditor(SheetState* state, const std::string& text);
// The copies Cancel goes back to, taken at the dialog's first wait, and the
// restore itself; every cell bound as a long, double or string takes part.
void ssSaveCellValues(ControlRecord* record);
void ssRestoreCellValues(ControlRecord* record);

// ---- Programming interface -----------------------------------------------------------------
// Block arrays are arrays of column pointers, indexed from the block's
// corner: element j of columns[i] belongs to cell (c0 + i, r0 + j).
int tkBindSheetReals(int n, int id, int columns, int rows, int c0, int r0, double* const* arrays, int digits);
int tkBindSheetLongs(int n, int id, int columns, int rows, int c0, int r0, std::int32_t* const* arrays);
int tkBindSheetStrings(int n, int id, int columns, int rows, int c0, int r0, char* const* const* arrays);
int tkGetSheetReals(int n, int id, int columns, int rows, int c0, int r0, double* const* arrays);
int tkGetSheetLongs(int n, int id, int columns, int rows, int c0, int r0, std::int32_t* const* arrays);
int tkGetSheetStrings(int n, int id, int columns, int rows, int c0, int r0, char* const* const* arrays);
int tkSetSheetReals(int n, int id, int columns, int rows, int c0, int r0, const double* const* arrays, int digits);
int tkSetSheetLongs(int n, int id, int columns, int rows, int c0, int r0, const std::int32_t* const* arrays);
int tkSetSheetStrings(int n, int id, int columns, int rows, int c0, int r0, const char* const* const* arrays);
int tkGetSheetSize(int n, int id, int* columns, int* rows);
int tkSetSheetSize(int n, int id, int columns, int rows);
int tkGetSheetCurrentCell(int n, int* id, int* column, int* row);
int tkSetSheetCurrentCell(int n, int id, int column, int row);
int tkProtectSheetCells(int n, int id, int column, int row, int on);
int tkSetSheetColumnTitle(int n, int id, int column, const char* text);
int tkSetSheetRowTitle(int n, int id, int row, const char* text);
int tkSetSheetColumnWidth(int n, int id, int column, int width);
int tkSetSheetRowHeight(int n, int id, int row, int height);
int tkSetSheetGrowColumns(int n, int id, int on);
int tkSetSheetGrowRows(int n, int id, int on);
void tkSetControlGreyed(int n, int id, std::int8_t grey);
int tkSetScrollStep(int n, int id, double fraction);
