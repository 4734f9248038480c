// The calls through which dialogs set up and use a spreadsheet: size,
// titles, widths and heights, protection, growth, bound blocks of cells and
// the current cell; greying a control by a flag and the line step of a
// scroll bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

// The block's arrays hold element j of block column i for cell (c0 + i, r0 + j).
int bindBlock(int n, int id, int columns, int rows, int c0, int r0, void* const* arrays, int digits, int type) {
    ControlRecord* c = tkFindWindowControl(tkStoredNumber(n), id, 1);
    if (!c || !c->window) return 0;
    ssBindCellBlock(c, rows, columns, r0, c0, arrays, digits, type);
    return 0;
}

// The sheet of a set or get call and its cell table; null when (n, id) is
// no spreadsheet.
HWND sheetOf(int n, int id) {
    HWND sheet = ssGetSpreadsheetWindow(n, id);
    return sheet && ssState(sheet) && ssCells(sheet) ? sheet : nullptr;
}

// Reads the display texts of a block cut to the sheet; a text that does not
// scan leaves its element unchanged. The arrays are indexed from the
// block's corner, as the bind and set calls index them.
int readBlock(int n, int id, int columns, int rows, int c0, int r0, void* const* arrays, int type) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    if (!arrays || c0 < 0 || r0 < 0) return 0;
    CellTable cells = ssCells(sheet);
    const int lastColumn = static_cast<int>(std::min<long long>(static_cast<long long>(c0) + columns, ssColumns(sheet)));
    const int lastRow = static_cast<int>(std::min<long long>(static_cast<long long>(r0) + rows, ssRows(sheet)));
    const int maxEntry = ssMaxEntry(sheet);
    for (int c = c0; c < lastColumn; ++c) {
        void* column = arrays[c - c0];
        if (!column) continue;
        for (int r = r0; r < lastRow; ++r) {
            const std::string& text = cells[c][r].text;
            if (type == BT_LONG) {
                std::int32_t v;
                if (ssiParseLong(text, &v)) static_cast<std::int32_t*>(column)[r - r0] = v;
            } else if (type == BT_REAL) {
                double v;
                if (ssiParseReal(text, &v)) static_cast<double*>(column)[r - r0] = v;
            } else if (char* buffer = static_cast<char**>(column)[r - r0]) {
                ssiCopyText(buffer, text, maxEntry);
            }
        }
    }
    return 0;
}

// Writes values into a block of (normally bound) cells; the sheet grows to
// one more column or row than a block reaching past its end needs.
int writeBlock(int n, int id, int columns, int rows, int c0, int r0, const void* const* arrays, int digits,
               int type) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    if (!arrays || c0 < 0 || r0 < 0 || columns < 0 || rows < 0) return 0;
    const long long endColumn = static_cast<long long>(c0) + columns;
    const long long endRow = static_cast<long long>(r0) + rows;
    if (endColumn >= INT32_MAX / 2 || endRow >= INT32_MAX / 2) return 0;
    int wantColumns = ssColumns(sheet), wantRows = ssRows(sheet);
    if (endColumn > wantColumns) wantColumns = static_cast<int>(endColumn) + 1;
    if (endRow > wantRows) wantRows = static_cast<int>(endRow) + 1;
    if ((wantColumns != ssColumns(sheet) || wantRows != ssRows(sheet)) &&
        ssResizeSheet(sheet, wantColumns, wantRows, ssMaxEntry(sheet)) != 0)
        return 0;
    CellTable cells = ssCells(sheet);
    const int maxEntry = ssMaxEntry(sheet);
    for (int i = 0; i < columns; ++i) {
        const void* column = arrays[i];
        if (!column) continue;
        for (int j = 0; j < rows; ++j) {
            SheetCell& cell = cells[c0 + i][r0 + j];
            if (type == BT_LONG) {
                const std::int32_t v = static_cast<const std::int32_t*>(column)[j];
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
                cell.text = buffer;
                if (cell.variable) std::memcpy(cell.variable, &v, sizeof v);
            } else if (type == BT_REAL) {
                const double v = static_cast<const double*>(column)[j];
                cell.digits = digits >= 0 ? tkExponentDigits(v, digits) : digits;
                cell.text = tkFormatReal(v, cell.digits);
                if (cell.variable) std::memcpy(cell.variable, &v, sizeof v);
            } else if (type == BT_STRING) {
                const char* text = static_cast<const char* const*>(column)[j];
                cell.text = text ? std::string(text, strnlen(text, 254)) : std::string();
                if (cell.variable) ssiCopyText(static_cast<char*>(cell.variable), cell.text, maxEntry);
            } else {
                return 0;
            }
        }
    }
    ssRedrawSheet(sheet);
    return 0;
}

void copyTitle(SheetLabel& label, const char* text) {
    // A title longer than the label holds is cut, never written past it.
    std::snprintf(label.title, sizeof label.title, "%s", text ? text : "");
}

// Grows the sheet so that it holds column (or row) `index`.
bool holdIndex(HWND sheet, bool column, int index) {
    const int columns = ssColumns(sheet), rows = ssRows(sheet);
    if (column && index >= columns) return ssResizeSheet(sheet, index + 1, rows, ssMaxEntry(sheet)) == 0;
    if (!column && index >= rows) return ssResizeSheet(sheet, columns, index + 1, ssMaxEntry(sheet)) == 0;
    return true;
}

int setTitle(int n, int id, bool column, int index, const char* text) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    if (index < -1 || !holdIndex(sheet, column, index)) return 0;
    SheetState* s = ssState(sheet);
    copyTitle(column ? s->columnLabels[index + 1] : s->rowLabels[index + 1], text);
    return 0;
}

int setSize(int n, int id, bool column, int index, int size) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    if (index < -1 || !holdIndex(sheet, column, index)) return 0;
    SheetState* s = ssState(sheet);
    (column ? s->columnLabels[index + 1] : s->rowLabels[index + 1]).size = std::max(0, size);
    ssReviewScrollBars(sheet);
    InvalidateRect(sheet, nullptr, FALSE);
    return 0;
}

int setFlag(int n, int id, std::uint16_t flag, int on) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    SheetState* s = ssState(sheet);
    if (on)
        s->flags |= flag;
    else
        s->flags &= static_cast<std::uint16_t>(~flag);
    return 0;
}

}  // namespace

int tkBindSheetReals(int n, int id, int columns, int rows, int c0, int r0, double* const* arrays, int digits) {
    return bindBlock(n, id, columns, rows, c0, r0, reinterpret_cast<void* const*>(arrays), digits, BT_REAL);
}
int tkBindSheetLongs(int n, int id, int columns, int rows, int c0, int r0, std::int32_t* const* arrays) {
    return bindBlock(n, id, columns, rows, c0, r0, reinterpret_cast<void* const*>(arrays), 0, BT_LONG);
}
int tkBindSheetStrings(int n, int id, int columns, int rows, int c0, int r0, char* const* const* arrays) {
    return bindBlock(n, id, columns, rows, c0, r0, reinterpret_cast<void* const*>(const_cast<char***>(arrays)), 0,
                     BT_STRING);
}

int tkGetSheetReals(int n, int id, int columns, int rows, int c0, int r0, double* const* arrays) {
    return readBlock(n, id, columns, rows, c0, r0, reinterpret_cast<void* const*>(arrays), BT_REAL);
}
int tkGetSheetLongs(int n, int id, int columns, int rows, int c0, int r0, std::int32_t* const* arrays) {
    return readBlock(n, id, columns, rows, c0, r0, reinterpret_cast<void* const*>(arrays), BT_LONG);
}
int tkGetSheetStrings(int n, int id, int columns, int rows, int c0, int r0, char* const* const* arrays) {
    return readBlock(n, id, columns, rows, c0, r0, reinterpret_cast<void* const*>(const_cast<char***>(arrays)),
                     BT_STRING);
}

int tkSetSheetReals(int n, int id, int columns, int rows, int c0, int r0, const double* const* arrays, int digits) {
    return writeBlock(n, id, columns, rows, c0, r0, reinterpret_cast<const void* const*>(arrays), digits, BT_REAL);
}
int tkSetSheetLongs(int n, int id, int columns, int rows, int c0, int r0, const std::int32_t* const* arrays) {
    return writeBlock(n, id, columns, rows, c0, r0, reinterpret_cast<const void* const*>(arrays), 0, BT_LONG);
}
int tkSetSheetStrings(int n, int id, int columns, int rows, int c0, int r0, const char* const* const* arrays) {
    return writeBlock(n, id, columns, rows, c0, r0, reinterpret_cast<const void* const*>(arrays), 0, BT_STRING);
}

int tkGetSheetSize(int n, int id, int* columns, int* rows) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    if (columns) *columns = ssColumns(sheet);
    if (rows) *rows = ssRows(sheet);
    return 0;
}

int tkSetSheetSize(int n, int id, int columns, int rows) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    ssResizeSheet(sheet, columns, rows, 20);
    return 0;
}

int tkGetSheetCurrentCell(int n, int* id, int* column, int* row) {
    WindowRecord* w = tkFindWindow(n, 1, 0);
    if (!w) return 1;
    for (ControlRecord* c = w->firstControl; c; c = c->next) {
        if (c->kind != CK_SPREADSHEET) continue;
        if (!c->window) return 1;
        if (id) *id = c->id;
        ssGetCurrentCell(c->window, column, row);
        return 0;
    }
    return 1;
}

int tkSetSheetCurrentCell(int n, int id, int column, int row) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    ssSetCurrentCell(sheet, column, row);
    return 0;
}

int tkProtectSheetCells(int n, int id, int column, int row, int on) {
    HWND sheet = sheetOf(n, id);
    if (!sheet) return 1;
    ssProtectCells(sheet, row, column, on);
    return 0;
}

int tkSetSheetColumnTitle(int n, int id, int column, const char* text) { return setTitle(n, id, true, column, text); }
int tkSetSheetRowTitle(int n, int id, int row, const char* text) { return setTitle(n, id, false, row, text); }
int tkSetSheetColumnWidth(int n, int id, int column, int width) { return setSize(n, id, true, column, width); }
int tkSetSheetRowHeight(int n, int id, int row, int height) { return setSize(n, id, false, row, height); }
int tkSetSheetGrowColumns(int n, int id, int on) { return setFlag(n, id, SS_GROW_COLUMNS, on); }
int tkSetSheetGrowRows(int n, int id, int on) { return setFlag(n, id, SS_GROW_ROWS, on); }

void tkSetControlGreyed(int n, int id, std::int8_t grey) {
    if (grey)
        tkDisableControl(n, id);
    else
        tkEnableControl(n, id);
}

int tkSetScrollStep(int n, int id, double fraction) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    if (!w || !w->window) return 1;
    ControlRecord* c = tkFindControl(w, id, 1);
    if (!c || !c->window) return 1;
    const double step = std::trunc(fraction * 10001.0);
    SetWindowLongPtrA(c->window, GWLP_USERDATA,
                      static_cast<LONG_PTR>(std::isfinite(step) ? std::clamp(step, -1e9, 1e9) : 0.0));
    return 0;
}
