// Editing the spreadsheet's cells: the one cell editor put on a cell, typed
// text committed into the cell's variable and checked against its limits,
// the keys and clicks that move the current cell (growing the sheet where
// allowed), binding single cells and blocks, protecting cells, and the
// copies that Cancel restores.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/controls/controls_internal.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

// Set when the editor's text changes, cleared when the change is committed;
// one flag for all sheets, as only one editor has the focus at a time.
bool gChanged = false;
// Set when a check put the editor back on its cell.
bool gRefused = false;

constexpr std::int32_t kProtectedStates = 0x01 | CS_PROTECTED;

int typeOf(const SheetCell& cell) { return cell.binding & BT_TYPE_MASK; }

std::int32_t getLong(const SheetCell& cell) {
    std::int32_t v;
    std::memcpy(&v, cell.variable, sizeof v);
    return v;
}
double getReal(const SheetCell& cell) {
    double v;
    std::memcpy(&v, cell.variable, sizeof v);
    return v;
}
void setLong(SheetCell& cell, std::int32_t v) { std::memcpy(cell.variable, &v, sizeof v); }
void setReal(SheetCell& cell, double v) { std::memcpy(cell.variable, &v, sizeof v); }

std::string longText(std::int32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
    return buffer;
}

// At most `limit` characters of a caller's text, which may lack its end.
std::string boundedText(const char* text, std::size_t limit = 254) {
    return text ? std::string(text, strnlen(text, limit)) : std::string();
}

void queueSheetEvent(HWND sheet, int forced) {
    tkQueueMessage(GetParent(sheet), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(sheet)),
                   reinterpret_cast<LPARAM>(sheet), forced);
}

bool isProtected(HWND sheet, int column, int row) {
    CellTable cells = ssCells(sheet);
    if (!cells || column < 0 || row < 0 || column >= ssColumns(sheet) || row >= ssRows(sheet)) return false;
    return (cells[column][row].state & kProtectedStates) != 0;
}

// The current cell's bound value against its limits; out of range: a beep
// and the editor back on the cell with its text selected.
bool validate(HWND sheet) {
    SheetCell* cell = ssCurrentCell(sheet);
    if (!cell || !cell->variable || !(cell->binding & BF_LIMITS)) return true;
    bool inside = true;
    if (typeOf(*cell) & BT_LONG) {
        const std::int32_t v = getLong(*cell);
        inside = v >= cell->minimum.i && v <= cell->maximum.i;
    } else if (typeOf(*cell) & BT_REAL) {
        const double v = getReal(*cell);
        inside = v >= cell->minimum.d && v <= cell->maximum.d;
    }
    if (inside) return true;
    tkBeep();
    int column, row;
    ssGetCurrentCell(sheet, &column, &row);
    ssOpenCellEditor(sheet, row, column, true);
    gRefused = true;
    return false;
}

HWND sheetOfEditor(HWND editor) { return GetParent(editor); }

// After a refused click or move the editor, when it is on a cell, has the
// focus again, so that the next key goes where the user sees the caret.
void keepEditing(HWND sheet) {
    SheetState* state = ssState(sheet);
    if (state && (state->flags & SS_EDITING) && GetFocus() != state->editor) SetFocus(state->editor);
}

void collapseSelection(HWND editor) {
    DWORD start = 0, end = 0;
    SendMessageA(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageA(editor, EM_SETSEL, end, end);
}

}  // namespace

void ssiCopyText(char* buffer, const std::string& text, int maxEntry) {
    const std::size_t room = static_cast<std::size_t>(std::clamp(maxEntry - 1, 0, 254));
    const std::size_t n = std::min(text.size(), room);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

bool ssiParseLong(const std::string& text, std::int32_t* out) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

bool ssiParseReal(const std::string& text, double* out) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

std::string ssiCellText(SheetCell& cell) {
    if (!cell.variable) return " ";
    const bool limits = (cell.binding & BF_LIMITS) != 0;
    if (typeOf(cell) & BT_LONG) {
        std::int32_t v = getLong(cell);
        if (limits) {
            v = v < cell.minimum.i ? cell.minimum.i : v > cell.maximum.i ? cell.maximum.i : v;
            setLong(cell, v);
        }
        return longText(v);
    }
    if (typeOf(cell) & BT_REAL) {
        double v = getReal(cell);
        if (limits) {
            if (!(v >= cell.minimum.d))
                v = cell.minimum.d;
            else if (v > cell.maximum.d)
                v = cell.maximum.d;
            setReal(cell, v);
        }
        return tkFormatReal(v, cell.digits);
    }
    if (typeOf(cell) & BT_STRING) return boundedText(static_cast<const char*>(cell.variable));
    return " ";
}

void ssiLoadEditor(SheetState* state, const std::string& text) {
    if (!state || !state->editor || gChanged) return;
    char now[256] = {};
    GetWindowTextA(state->editor, now, sizeof now);
    if (text == now) return;
    SetWindowTextA(state->editor, text.c_str());
    gChanged = false;
}

void ssOpenCellEditor(HWND sheet, int row, int column, bool selectAll) {
    SheetState* state = ssState(sheet);
    if (!state) return;
    ssSetCurrentCell(sheet, column, row);
    SheetCell* cell = ssCurrentCell(sheet);
    if (!cell || (cell->state & kProtectedStates)) {
        // A protected cell (or one beyond the table) is never edited.
        SetFocus(sheet);
        ShowWindow(state->editor, SW_HIDE);
        state->flags &= static_cast<std::uint16_t>(~SS_EDITING);
        return;
    }
    SheetRange range = ssGetVisibleRange(sheet);
    if (row < range.firstRow || row > range.lastFullRow || column < range.firstColumn ||
        column > range.lastFullColumn) {
        ssScrollCellIntoView(sheet, row, column);
        range = ssGetVisibleRange(sheet);
    }
    RECT r = ssGetCellRect(sheet, range, column, row);
    r.left += 7;
    r.top += 4;
    r.bottom += 1;
    InflateRect(&r, -2, -2);
    SendMessageA(state->editor, WM_SETFONT, reinterpret_cast<WPARAM>(ssSheetFont()), FALSE);
    SetWindowTextA(state->editor, cell->text.c_str());
    gChanged = false;
    MoveWindow(state->editor, r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
               std::max(0, static_cast<int>(r.bottom - r.top)), FALSE);
    ShowWindow(state->editor, SW_SHOW);
    BringWindowToTop(state->editor);
    SetFocus(state->editor);
    if (selectAll) tkSetEditSelection(state->editor, 0, -1, 0);
    state->flags |= SS_EDITING;
}

void ssHandleEditorCommand(HWND sheet, int notification) {
    SheetState* state = ssState(sheet);
    if (!state) return;
    WindowRecord* dialog = tkWindowFromHandle(GetParent(sheet));
    switch (notification) {
        case EN_CHANGE:
            gChanged = true;
            queueSheetEvent(sheet, 0);
            break;
        case EN_SETFOCUS:
            if (dialog) dialog->focusControl = 1;
            break;
        case EN_KILLFOCUS:
            if (gChanged) {
                gChanged = false;
                ssCommitCellEdit(sheet);
            }
            if (dialog) dialog->focusControl = 0;
            validate(sheet);
            break;
        default: break;
    }
}

void ssCommitCellEdit(HWND sheet) {
    SheetState* state = ssState(sheet);
    if (!state) return;
    char buffer[255] = {};
    GetWindowTextA(state->editor, buffer, sizeof buffer);
    std::string text = buffer;
    if (static_cast<int>(text.size()) >= ssMaxEntry(sheet)) {
        tkBeep();
        return;
    }
    SheetCell* cell = ssCurrentCell(sheet);
    if (!cell) return;
    if (cell->variable) {
        const int type = typeOf(*cell);
        if (type & BT_LONG) {
            std::int32_t v = 0;
            // An entry that is not a number keeps the value the cell had.
            if (!text.empty() && !ssiParseLong(text, &v)) {
                tkiInvalidEntry(nullptr, text);
                v = getLong(*cell);
            }
            setLong(*cell, v);
            text = longText(v);
        } else if (type & BT_REAL) {
            double v = 0.0;
            if (!text.empty() && !ssiParseReal(text, &v)) {
                tkiInvalidEntry(nullptr, text);
                v = getReal(*cell);
            }
            setReal(*cell, v);
            text = tkFormatReal(v, tkExponentDigits(v, cell->digits));
        } else if (type & BT_STRING) {
            ssiCopyText(static_cast<char*>(cell->variable), text, ssMaxEntry(sheet));
        }
    }
    cell->text = text;
    // The cell shows what it now holds as soon as the editor leaves it, not
    // the text it was painted with before the entry.
    int column = 0, row = 0;
    ssGetCurrentCell(sheet, &column, &row);
    ssRepaintCell(sheet, column, row, ssCells(sheet));
}

void ssHandleKey(HWND sheet, int code) {
    if (code != 9 && code != 37 && code != 38 && code != 39 && code != 40) return;
    ssHandleEditorCommand(sheet, EN_KILLFOCUS);
    ssMoveCurrentCell(sheet, code);
    tkDrainMessages();
}

void ssMoveCurrentCell(HWND sheet, int code) {
    SheetState* state = ssState(sheet);
    if (!state) return;
    // Taking the focus commits and checks the entry; when the check gave
    // the focus back to the editor, nothing moves.
    gRefused = false;
    SetFocus(sheet);
    if (gRefused) {
        // The check ran while the focus was moving; it stays on the editor.
        keepEditing(sheet);
        return;
    }
    if (GetFocus() != sheet) return;
    int columns = ssColumns(sheet), rows = ssRows(sheet);
    if (columns <= 0 || rows <= 0) {
        tkBeep();
        return;
    }
    int column, row;
    ssGetCurrentCell(sheet, &column, &row);
    column = std::clamp(column, 0, columns - 1);
    row = std::clamp(row, 0, rows - 1);
    int toColumn = column, toRow = row;
    switch (code) {
        case 9:
        case 39:
            if (column + 1 < columns) {
                toColumn = column + 1;
            } else if ((state->flags & SS_GROW_COLUMNS) &&
                       ssResizeSheet(sheet, columns + 1, rows, ssMaxEntry(sheet)) == 0) {
                toColumn = column + 1;
            } else {
                tkBeep();
            }
            break;
        case 37:
            if (column > 0)
                toColumn = column - 1;
            else
                tkBeep();
            break;
        case 38:
            if (row > 0)
                toRow = row - 1;
            else
                tkBeep();
            break;
        case 40:
            if (row + 1 < rows) {
                toRow = row + 1;
            } else if ((state->flags & SS_GROW_ROWS) && ssResizeSheet(sheet, columns, rows + 1, ssMaxEntry(sheet)) == 0) {
                toRow = row + 1;
            } else {
                tkBeep();
            }
            break;
        default: return;
    }
    if ((toColumn != column || toRow != row) && isProtected(sheet, toColumn, toRow)) {
        // Keys stop before a protected cell: the editor stays where it was.
        tkBeep();
        toColumn = column;
        toRow = row;
    }
    ssOpenCellEditor(sheet, toRow, toColumn, false);
}

void ssHandleClick(HWND sheet, int x, int y) {
    if (!ssState(sheet)) return;
    int column, row;
    if (!ssCellFromPoint(sheet, x, y, &column, &row)) {
        tkBeep();
        keepEditing(sheet);
        return;
    }
    if (!validate(sheet)) return;
    if (isProtected(sheet, column, row)) {
        tkBeep();
        keepEditing(sheet);
        return;
    }
    ssOpenCellEditor(sheet, row, column, false);
    queueSheetEvent(sheet, 0);
}

LRESULT tkSheetEditorProc(HWND editor, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND sheet = sheetOfEditor(editor);
    switch (msg) {
        case WM_PAINT: {
            int column, row;
            ssGetCurrentCell(sheet, &column, &row);
            if (isProtected(sheet, column, row)) {
                ShowWindow(editor, SW_HIDE);
                ValidateRect(editor, nullptr);
                return 0;
            }
            break;
        }
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                collapseSelection(editor);
                SendMessageA(sheet, WM_CHAR, wParam == VK_UP ? 38 : 40, 0);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == '\r') {
                collapseSelection(editor);
                SendMessageA(sheet, WM_CHAR, 40, 0);
                return 0;
            }
            if (wParam == '\t') {
                collapseSelection(editor);
                SendMessageA(sheet, WM_CHAR, GetKeyState(VK_SHIFT) < 0 ? 37 : 9, 0);
                return 0;
            }
            break;
        default: break;
    }
    return tkCallOriginalProc(editor, msg, wParam, lParam);
}

// ---- Binding and protection -------------------------------------------------------------

void ssBindCell(ControlRecord* record, HWND sheet, void* variable, int column, int row, int digits, int type) {
    if (!sheet || !ssState(sheet) || column < 0 || row < 0) return;
    if (column >= ssColumns(sheet) || row >= ssRows(sheet)) {
        if (ssResizeSheet(sheet, std::max(ssColumns(sheet), column + 1), std::max(ssRows(sheet), row + 1),
                          ssMaxEntry(sheet)) != 0)
            return;
    }
    SheetCell& cell = ssCells(sheet)[column][row];
    cell.digits = digits;
    if (record) record->binding |= BT_CELLS;
    cell.binding = static_cast<std::uint16_t>(type & BT_TYPE_MASK);
    if (!variable) return;
    if (type & BT_LONG) {
        cell.variable = variable;
        cell.text = longText(getLong(cell));
    } else if (type & BT_REAL) {
        cell.variable = variable;
        cell.text = tkFormatReal(getReal(cell), digits);
    } else if (type & BT_STRING) {
        cell.variable = variable;
        cell.text = boundedText(static_cast<const char*>(variable));
    } else {
        return;
    }
    ssRepaintCell(sheet, column, row, ssCells(sheet));
}

void ssBindCellBlock(ControlRecord* record, int rows, int columns, int firstRow, int firstColumn,
                     void* const* arrays, int digits, int type) {
    if (!arrays || !record || !record->window || rows <= 0 || columns <= 0 || firstRow < 0 || firstColumn < 0)
        return;
    HWND sheet = record->window;
    if (!ssState(sheet)) return;
    const long long needColumns = static_cast<long long>(firstColumn) + columns;
    const long long needRows = static_cast<long long>(firstRow) + rows;
    if (needColumns > INT_MAX / 2 || needRows > INT_MAX / 2) return;
    if (needColumns > ssColumns(sheet) || needRows > ssRows(sheet)) {
        if (ssResizeSheet(sheet, std::max<int>(ssColumns(sheet), static_cast<int>(needColumns)),
                          std::max<int>(ssRows(sheet), static_cast<int>(needRows)), ssMaxEntry(sheet)) != 0)
            return;
    }
    record->binding |= BT_CELLS;
    CellTable cells = ssCells(sheet);
    for (int i = 0; i < columns; ++i) {
        if (!arrays[i]) continue;
        for (int j = 0; j < rows; ++j) {
            SheetCell& cell = cells[firstColumn + i][firstRow + j];
            cell.binding = static_cast<std::uint16_t>(type & BT_TYPE_MASK);
            if (type & BT_LONG) {
                cell.variable = static_cast<std::int32_t*>(arrays[i]) + j;
                cell.text = longText(getLong(cell));
            } else if (type & BT_REAL) {
                cell.variable = static_cast<double*>(arrays[i]) + j;
                const double v = getReal(cell);
                cell.digits = tkExponentDigits(v, digits);
                cell.text = tkFormatReal(v, cell.digits);
            } else if (type & BT_STRING) {
                cell.variable = static_cast<char**>(arrays[i])[j];
                cell.text = boundedText(static_cast<const char*>(cell.variable));
            } else {
                return;
            }
        }
    }
    ssRedrawSheet(sheet);
}

void ssProtectCells(HWND sheet, int row, int column, int on) {
    CellTable cells = ssCells(sheet);
    const int columns = ssColumns(sheet), rows = ssRows(sheet);
    if (!cells || row < -1 || column < -1 || row >= rows || column >= columns) return;
    auto apply = [on](SheetCell& cell) {
        if (on)
            cell.state |= CS_PROTECTED;
        else
            cell.state &= ~CS_PROTECTED;
    };
    if (row >= 0 && column >= 0) {
        apply(cells[column][row]);
        ssRepaintCell(sheet, column, row, cells);
        return;
    }
    for (int c = column < 0 ? 0 : column; c < (column < 0 ? columns : column + 1); ++c)
        for (int r = row < 0 ? 0 : row; r < (row < 0 ? rows : row + 1); ++r) apply(cells[c][r]);
    ssRedrawSheet(sheet);
}

// ---- Copies for Cancel -------------------------------------------------------------------------

namespace {

template <typename Fn>
void forEachBoundCell(ControlRecord* record, Fn fn) {
    if (!record || !record->window) return;
    CellTable cells = ssCells(record->window);
    if (!cells) return;
    const int columns = ssColumns(record->window), rows = ssRows(record->window);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            SheetCell& cell = cells[c][r];
            const int type = typeOf(cell);
            if (cell.variable && (type == BT_LONG || type == BT_REAL || type == BT_STRING)) fn(cell, type);
        }
}

}  // namespace

// Cells with limits take part as well: their typed values are what Cancel
// must take back.
void ssSaveCellValues(ControlRecord* record) {
    forEachBoundCell(record, [](SheetCell& cell, int type) {
        if (type == BT_LONG)
            cell.saved.i = getLong(cell);
        else if (type == BT_REAL)
            cell.saved.d = getReal(cell);
        else
            cell.savedText = boundedText(static_cast<const char*>(cell.variable));
    });
}

void ssRestoreCellValues(ControlRecord* record) {
    bool any = false;
    forEachBoundCell(record, [&](SheetCell& cell, int type) {
        any = true;
        if (type == BT_LONG) {
            setLong(cell, cell.saved.i);
            cell.text = longText(cell.saved.i);
        } else if (type == BT_REAL) {
            setReal(cell, cell.saved.d);
            cell.text = tkFormatReal(cell.saved.d, cell.digits);
        } else {
            // The buffer held this text before, so it has room for it.
            const std::size_t n = std::min<std::size_t>(cell.savedText.size(), 254);
            std::memcpy(cell.variable, cell.savedText.data(), n);
            static_cast<char*>(cell.variable)[n] = '\0';
            cell.text = cell.savedText.substr(0, n);
        }
    });
    if (any) ssRedrawSheet(record->window);
}
