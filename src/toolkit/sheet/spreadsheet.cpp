// The spreadsheet control's window: its procedure, creation and destruction,
// the resize of the cell table and the labels, the defaults resource, the
// shared sheet font and the default sizes.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

HFONT gSheetFont = nullptr;

constexpr int kDefaultColumns = 20;
constexpr int kDefaultRows = 20;
constexpr int kDefaultMaxEntry = 50;

void freeTable(CellTable cells, int columns) {
    if (!cells) return;
    for (int c = 0; c < columns; ++c) delete[] cells[c];
    delete[] cells;
}

void createSheetFont(HWND sheet) {
    if (gSheetFont) return;
    char face[51] = {};
    GetProfileStringA("Desktop", "StatusBarFaceName", "MS Sans Serif", face, sizeof face);
    const int points = static_cast<int>(GetProfileIntA("Desktop", "StatusBarFaceHeight", 8));
    HDC dc = GetDC(sheet);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(sheet, dc);
    gSheetFont = CreateFontA(dpi * points / -72, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                             face);
}

// The sheet's control record in its dialog, when the dialog has one yet.
ControlRecord* recordOf(HWND sheet) {
    WindowRecord* w = tkWindowFromHandle(GetParent(sheet));
    if (!w) return nullptr;
    for (ControlRecord* c = w->firstControl; c; c = c->next)
        if (c->window == sheet) return c;
    return nullptr;
}

}  // namespace

// ---- Fields of the window bytes -----------------------------------------------------------

SheetState* ssState(HWND sheet) {
    return sheet ? reinterpret_cast<SheetState*>(GetWindowLongPtrA(sheet, SS_STATE)) : nullptr;
}
CellTable ssCells(HWND sheet) {
    return sheet ? reinterpret_cast<CellTable>(GetWindowLongPtrA(sheet, TK_SS_CELLS)) : nullptr;
}
int ssColumns(HWND sheet) { return sheet ? GetWindowLongA(sheet, SS_COLUMNS) : 0; }
int ssRows(HWND sheet) { return sheet ? GetWindowLongA(sheet, SS_ROWS) : 0; }
int ssMaxEntry(HWND sheet) { return sheet ? GetWindowLongA(sheet, SS_MAX_ENTRY) : 0; }

void ssGetCurrentCell(HWND sheet, int* column, int* row) {
    if (column) *column = GetWindowLongA(sheet, SS_CURRENT_COLUMN);
    if (row) *row = GetWindowLongA(sheet, SS_CURRENT_ROW);
}

void ssSetCurrentCell(HWND sheet, int column, int row) {
    SetWindowLongA(sheet, SS_CURRENT_COLUMN, column);
    SetWindowLongA(sheet, SS_CURRENT_ROW, row);
}

SheetCell* ssCurrentCell(HWND sheet) {
    CellTable cells = ssCells(sheet);
    int column, row;
    ssGetCurrentCell(sheet, &column, &row);
    if (!cells || column < 0 || row < 0 || column >= ssColumns(sheet) || row >= ssRows(sheet)) return nullptr;
    return &cells[column][row];
}

HFONT ssSheetFont() { return gSheetFont; }

void ssDeleteSheetFont() {
    if (gSheetFont) DeleteObject(gSheetFont);
    gSheetFont = nullptr;
}

// ---- Default sizes ---------------------------------------------------------------------------

SheetMetrics ssGetSheetMetrics(HWND sheet) {
    RECT r = tkiClientRect(sheet);
    InflateRect(&r, -6, -6);
    const int width = std::max(0, static_cast<int>(r.right - r.left));
    const int height = std::max(0, static_cast<int>(r.bottom - r.top));
    int cx = 8;
    if (HDC dc = GetDC(sheet)) {
        HGDIOBJ old = gSheetFont ? SelectObject(dc, gSheetFont) : nullptr;
        SIZE size{};
        if (GetTextExtentPoint32A(dc, "X", 1, &size) && size.cx > 0) cx = size.cx;
        if (old) SelectObject(dc, old);
        ReleaseDC(sheet, dc);
    }
    const int nominal = std::max(1, static_cast<int>(1.5 * GetSystemMetrics(SM_CYMENU)));
    SheetMetrics m{};
    m.visibleRows = height / nominal;
    m.visibleColumns = width / (10 * cx);
    // A sheet too small for one nominal row or one ten-character column
    // sizes its cells by the nominal measures instead of dividing by zero.
    m.columnWidth = m.visibleColumns > 0 ? width / m.visibleColumns : 10 * cx;
    m.rowHeight = m.visibleRows > 0 ? height / m.visibleRows : nominal;
    return m;
}

// ---- Creation, destruction, resize -------------------------------------------------------------

int ssCreateSheet(HWND sheet) {
    for (int offset = 0; offset + 4 <= TK_SS_EXTRA; offset += 4) SetWindowLongA(sheet, offset, 0);
    // A failure here makes the creation fail, which destroys the sheet.
    auto* state = new (std::nothrow) SheetState{};
    if (!state) return 0;
    HWND editor = CreateWindowExA(0, "Edit", nullptr, WS_CHILD | ES_AUTOHSCROLL, 0, 0, 10, 10, sheet,
                                  reinterpret_cast<HMENU>(1), tkInstance, nullptr);
    HWND vertical = editor ? CreateWindowExA(0, "ScrollBar", nullptr, WS_CHILD | SBS_VERT, 0, 0, 15, 10, sheet,
                                             reinterpret_cast<HMENU>(2), tkInstance, nullptr)
                           : nullptr;
    HWND horizontal = vertical ? CreateWindowExA(0, "ScrollBar", nullptr, WS_CHILD | SBS_HORZ, 0, 0, 10, 15, sheet,
                                                 reinterpret_cast<HMENU>(3), tkInstance, nullptr)
                               : nullptr;
    if (!horizontal) {
        if (vertical) DestroyWindow(vertical);
        if (editor) DestroyWindow(editor);
        delete state;
        return 0;
    }
    tkSubclassWindow(editor, tkSheetEditorProc);
    state->editor = editor;
    state->verticalBar = vertical;
    state->horizontalBar = horizontal;
    SetWindowLongPtrA(sheet, SS_STATE, reinterpret_cast<LONG_PTR>(state));
    ssResizeSheet(sheet, kDefaultColumns, kDefaultRows, kDefaultMaxEntry);
    createSheetFont(sheet);
    return 1;
}

void ssDestroySheet(HWND sheet) {
    SheetState* state = ssState(sheet);
    if (!state) return;
    // Without its state the sheet ignores what its children say while they go.
    SetWindowLongPtrA(sheet, SS_STATE, 0);
    for (HWND child : {state->editor, state->verticalBar, state->horizontalBar}) {
        if (!child || !IsWindow(child)) continue;
        if (child == state->editor) tkUnsubclassWindow(child);
        DestroyWindow(child);
    }
    delete[] state->rowLabels;
    delete[] state->columnLabels;
    freeTable(ssCells(sheet), ssColumns(sheet));
    delete state;
    if (ControlRecord* c = recordOf(sheet)) c->variable = nullptr;
    for (int offset = 0; offset + 4 <= TK_SS_EXTRA; offset += 4) SetWindowLongA(sheet, offset, 0);
}

namespace {

// A label array of count + 1 entries keeping the first old ones; new
// entries get `fresh` as their size, a new header `header`.
SheetLabel* resizeLabels(SheetLabel* old, int oldCount, int count, int header, int fresh) {
    auto* labels = new (std::nothrow) SheetLabel[static_cast<std::size_t>(count) + 1]();
    if (!labels) return nullptr;
    const int kept = old ? std::min(oldCount, count) + 1 : 0;
    if (kept > 0) std::memcpy(labels, old, sizeof(SheetLabel) * static_cast<std::size_t>(kept));
    if (!old) labels[0].size = header;
    for (int i = std::max(kept, 1); i <= count; ++i) labels[i].size = fresh;
    return labels;
}

}  // namespace

int ssResizeSheet(HWND sheet, int columns, int rows, int maxEntry) {
    SheetState* state = ssState(sheet);
    if (!state || columns < 0 || rows < 0) return 1;
    const int oldColumns = ssColumns(sheet);
    const int oldRows = ssRows(sheet);
    const SheetMetrics m = ssGetSheetMetrics(sheet);
    SheetLabel* columnLabels = resizeLabels(state->columnLabels, oldColumns, columns, 50, m.columnWidth);
    SheetLabel* rowLabels = resizeLabels(state->rowLabels, oldRows, rows, 20, m.rowHeight);
    auto* cells = new (std::nothrow) SheetCell*[static_cast<std::size_t>(std::max(columns, 1))]();
    bool ok = columnLabels && rowLabels && cells;
    for (int c = 0; ok && c < columns; ++c) {
        cells[c] = new (std::nothrow) SheetCell[static_cast<std::size_t>(std::max(rows, 1))]();
        ok = cells[c] != nullptr;
    }
    if (!ok) {
        // The old table stays as it was; the user hears of the failure.
        delete[] columnLabels;
        delete[] rowLabels;
        freeTable(cells, columns);
        gnOutOfMemory("ssResizeSheet");
        return 1;
    }
    CellTable old = ssCells(sheet);
    if (old) {
        const int keptRows = std::min(rows, oldRows);
        for (int c = 0; c < std::min(columns, oldColumns); ++c)
            for (int r = 0; r < keptRows; ++r) cells[c][r] = std::move(old[c][r]);
    }
    freeTable(old, oldColumns);
    // A resize keeps each cell's binding word, limits, state and digits but
    // unbinds it: the program binds again after a resize.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            cells[c][r].variable = nullptr;
            cells[c][r].text.clear();
        }
    delete[] state->columnLabels;
    delete[] state->rowLabels;
    state->columnLabels = columnLabels;
    state->rowLabels = rowLabels;
    SetWindowLongPtrA(sheet, TK_SS_CELLS, reinterpret_cast<LONG_PTR>(cells));
    if (ControlRecord* c = recordOf(sheet)) {
        c->variable = cells;
        c->binding |= BT_CELLS;
    }
    SetWindowLongA(sheet, SS_COLUMNS, columns);
    SetWindowLongA(sheet, SS_ROWS, rows);
    SetWindowLongA(sheet, SS_MAX_ENTRY, maxEntry);
    state->flags &= static_cast<std::uint16_t>(~(SS_VSCROLL | SS_HSCROLL | SS_EDITING));
    ShowWindow(state->verticalBar, SW_HIDE);
    ShowWindow(state->horizontalBar, SW_HIDE);
    ShowWindow(state->editor, SW_HIDE);
    ssReviewScrollBars(sheet);
    ssLayoutScrollBars(sheet);
    return 0;
}

void ssLoadSheetDefaults(HWND sheet, const char* name) {
    const void* data = nullptr;
    DWORD size = 0;
    if (HRSRC found = FindResourceA(tkInstance, name, "SPREADSHEETDEFAULTS")) {
        if (HGLOBAL loaded = LoadResource(tkInstance, found)) {
            data = LockResource(loaded);
            size = SizeofResource(tkInstance, found);
        }
    }
    if (data && size >= 12) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        auto field = [bytes](int at) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) |
                                             static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                                             static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                                             static_cast<std::uint32_t>(bytes[at + 3]) << 24);
        };
        const int rows = field(0), columns = field(4), maxEntry = field(8);
        // Values no sheet can have leave the built-in defaults.
        if (rows >= 0 && columns >= 0 && maxEntry > 0 && rows <= 1000000 && columns <= 65535 &&
            ssResizeSheet(sheet, columns, rows, maxEntry) == 0)
            return;
    }
    // Without the resource the sheet has the built-in size; the table always
    // matches the size it is stored with.
    if (ssColumns(sheet) != kDefaultColumns || ssRows(sheet) != kDefaultRows)
        ssResizeSheet(sheet, kDefaultColumns, kDefaultRows, kDefaultMaxEntry);
    else
        SetWindowLongA(sheet, SS_MAX_ENTRY, kDefaultMaxEntry);
}

HWND ssGetSpreadsheetWindow(int n, int id) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c || !c->window) return nullptr;
    return tkiClassName(c->window) == tkSpreadSheetCls ? c->window : nullptr;
}

// ---- Window procedure -------------------------------------------------------------------------

LRESULT ssSheetWindowProc(HWND sheet, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: return ssCreateSheet(sheet) ? 0 : -1;
        case WM_DESTROY: ssDestroySheet(sheet); return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(sheet, &ps);
            SheetState* state = ssState(sheet);
            if (state && tkWindowFromHandle(GetParent(sheet)))
                ssPaintSheet(dc, ssCells(sheet), state, sheet);
            else
                ssPaintSheet(dc, nullptr, nullptr, sheet);
            EndPaint(sheet, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTTAB;
        case WM_CHAR: ssHandleKey(sheet, static_cast<int>(wParam)); return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == 1) ssHandleEditorCommand(sheet, HIWORD(wParam));
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: ssHandleScroll(sheet, reinterpret_cast<HWND>(lParam), LOWORD(wParam)); return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (SheetState* state = ssState(sheet); state && (state->flags & SS_EDITING)) {
                SetFocus(sheet);
                tkDrainMessages();
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: ssHandleClick(sheet, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        default: return DefWindowProcA(sheet, msg, wParam, lParam);
    }
}

LRESULT tkSpreadSheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ssSheetWindowProc(hwnd, msg, wParam, lParam);
}
