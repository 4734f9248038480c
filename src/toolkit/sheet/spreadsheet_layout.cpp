// Where the spreadsheet's cells lie: the data area, the visible range, cell
// rectangles and hits, the scroll bars (set-up, layout, scrolling) and
// bringing a cell into view.
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

constexpr int kBar = 15;  // thickness of the scroll bars

int position(const SheetState* s, std::uint16_t flag) {
    if (!(s->flags & flag)) return 0;
    return std::max(0, GetScrollPos(flag == SS_VSCROLL ? s->verticalBar : s->horizontalBar, SB_CTL));
}

RECT dataArea(HWND sheet, const SheetState* s) {
    RECT r = tkiClientRect(sheet);
    InflateRect(&r, -6, -6);
    if (s->flags & SS_HSCROLL) r.bottom -= kBar;
    if (s->flags & SS_VSCROLL) r.right -= kBar;
    r.top += s->rowLabels ? s->rowLabels[0].size : 0;
    r.left += s->columnLabels ? s->columnLabels[0].size : 0;
    InflateRect(&r, -3, -3);
    return r;
}

// Sizes are kept at index + 1 in the label arrays.
void walk(const SheetLabel* labels, int count, int first, int start, int end, int* last, int* lastFull) {
    int edge = start;
    int i = first;
    *last = first - 1;
    while (edge < end && i < count) {
        edge += labels ? labels[i + 1].size : 0;
        *last = i;
        ++i;
    }
    // A row that ends exactly on the edge is fully visible.
    *lastFull = (*last >= first && edge <= end) ? *last : *last - 1;
}

SheetRange rangeFrom(HWND sheet, const SheetState* s, int firstRow, int firstColumn) {
    SheetRange range{};
    range.data = dataArea(sheet, s);
    range.firstRow = firstRow;
    range.firstColumn = firstColumn;
    walk(s->rowLabels, ssRows(sheet), firstRow, range.data.top, range.data.bottom, &range.lastRow,
         &range.lastFullRow);
    walk(s->columnLabels, ssColumns(sheet), firstColumn, range.data.left, range.data.right, &range.lastColumn,
         &range.lastFullColumn);
    return range;
}

// Offset of index from first along the label sizes (negative above first).
int offsetOf(const SheetLabel* labels, int first, int index) {
    int offset = 0;
    for (int i = first; i < index; ++i) offset += labels[i + 1].size;
    for (int i = index; i < first; ++i) offset -= labels[i + 1].size;
    return offset;
}

// The inset area that scrolling repaints: the client shrunk by 6, less the
// scroll bar strips.
void redrawInset(HWND sheet, const SheetState* s) {
    RECT r = tkiClientRect(sheet);
    InflateRect(&r, -6, -6);
    if (s->flags & SS_HSCROLL) r.bottom -= kBar;
    if (s->flags & SS_VSCROLL) r.right -= kBar;
    InvalidateRect(sheet, &r, FALSE);
    UpdateWindow(sheet);
}

void setUpScroll(HWND sheet, bool rows) {
    SheetState* s = ssState(sheet);
    if (!s) return;
    const std::uint16_t flag = rows ? SS_VSCROLL : SS_HSCROLL;
    HWND bar = rows ? s->verticalBar : s->horizontalBar;
    s->flags |= flag;
    SetScrollPos(bar, SB_CTL, 0, FALSE);
    const int count = rows ? ssRows(sheet) : ssColumns(sheet);
    const int otherFirst = rows ? position(s, SS_HSCROLL) : position(s, SS_VSCROLL);
    auto lastFullFrom = [&](int first) {
        SheetRange r = rows ? rangeFrom(sheet, s, first, otherFirst) : rangeFrom(sheet, s, otherFirst, first);
        return rows ? r.lastFullRow : r.lastFullColumn;
    };
    // The largest position is the smallest first index from which the last
    // one is fully visible; a last row taller than the area is as visible as
    // it gets when it is the first one.
    int largest = 0;
    if (count > 0) {
        largest = std::max(0, count - (lastFullFrom(0) + 1));
        while (largest < count - 1 && lastFullFrom(largest) < count - 1) ++largest;
        while (largest > 0 && lastFullFrom(largest - 1) >= count - 1) --largest;
    }
    SetScrollRange(bar, SB_CTL, 0, largest, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
}

void place(HWND bar, int x, int y, int width, int height, bool show) {
    if (!bar) return;
    RECT now{};
    GetWindowRect(bar, &now);
    MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&now), 2);
    // Layout runs on every paint: a bar that is already in place is left
    // alone, so that the paint does not ask for another one.
    if (show && (now.left != x || now.top != y || now.right - now.left != width || now.bottom - now.top != height))
        MoveWindow(bar, x, y, std::max(0, width), std::max(0, height), TRUE);
    if ((IsWindowVisible(bar) != FALSE) != show) ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
}

// Scrolls one direction so that `cell` is fully visible where it can be; a
// cell larger than the area is shown from its start. True when the bar moved.
bool scrollToShow(HWND bar, int cell, int first, int lastFull) {
    int to = cell < first || lastFull < first ? cell : first + (cell - lastFull);
    to = std::min(to, cell);
    const int before = GetScrollPos(bar, SB_CTL);
    SetScrollPos(bar, SB_CTL, to, TRUE);
    return GetScrollPos(bar, SB_CTL) != before;
}

}  // namespace

SheetRange ssGetVisibleRange(HWND sheet) {
    SheetState* s = ssState(sheet);
    if (!s) return SheetRange{};
    const int rows = ssRows(sheet), columns = ssColumns(sheet);
    const int firstRow = std::min(position(s, SS_VSCROLL), std::max(rows - 1, 0));
    const int firstColumn = std::min(position(s, SS_HSCROLL), std::max(columns - 1, 0));
    return rangeFrom(sheet, s, firstRow, firstColumn);
}

RECT ssGetCellRect(HWND sheet, const SheetRange& range, int column, int row) {
    SheetState* s = ssState(sheet);
    RECT r{};
    if (!s || column < 0 || row < 0 || column >= ssColumns(sheet) || row >= ssRows(sheet)) return r;
    r.top = range.data.top + offsetOf(s->rowLabels, range.firstRow, row);
    r.bottom = std::min(static_cast<int>(r.top) + s->rowLabels[row + 1].size, static_cast<int>(range.data.bottom));
    r.left = range.data.left + offsetOf(s->columnLabels, range.firstColumn, column);
    r.right =
        std::min(static_cast<int>(r.left) + s->columnLabels[column + 1].size, static_cast<int>(range.data.right));
    return r;
}

bool ssCellFromPoint(HWND sheet, int x, int y, int* column, int* row) {
    SheetState* s = ssState(sheet);
    if (!s) return false;
    const SheetRange range = ssGetVisibleRange(sheet);
    if (x < range.data.left || y < range.data.top || x >= range.data.right || y >= range.data.bottom) return false;
    int hitRow = -1, hitColumn = -1;
    // A point on a boundary belongs to the row above (the column left).
    for (int r = range.firstRow, edge = range.data.top; r <= range.lastRow; ++r) {
        edge += s->rowLabels[r + 1].size;
        if (y <= edge) {
            hitRow = r;
            break;
        }
    }
    for (int c = range.firstColumn, edge = range.data.left; c <= range.lastColumn; ++c) {
        edge += s->columnLabels[c + 1].size;
        if (x <= edge) {
            hitColumn = c;
            break;
        }
    }
    if (hitRow < 0 || hitColumn < 0) return false;
    if (column) *column = hitColumn;
    if (row) *row = hitRow;
    return true;
}

void ssSetUpRowScroll(HWND sheet) { setUpScroll(sheet, true); }
void ssSetUpColumnScroll(HWND sheet) { setUpScroll(sheet, false); }

void ssReviewScrollBars(HWND sheet) {
    SheetState* s = ssState(sheet);
    if (!s) return;
    ShowWindow(s->verticalBar, SW_HIDE);
    ShowWindow(s->horizontalBar, SW_HIDE);
    const int rows = ssRows(sheet), columns = ssColumns(sheet);
    SheetRange range = ssGetVisibleRange(sheet);
    const bool columnsScrolled = columns > 0 && range.lastFullColumn < columns - 1;
    if (columnsScrolled) ssSetUpColumnScroll(sheet);
    range = ssGetVisibleRange(sheet);
    const bool rowsScrolled = rows > 0 && range.lastFullRow < rows - 1;
    if (rowsScrolled) ssSetUpRowScroll(sheet);
    // The vertical bar takes its strip from the width: the columns are
    // looked at again with it.
    if (rowsScrolled) {
        range = ssGetVisibleRange(sheet);
        if (columnsScrolled || (columns > 0 && range.lastFullColumn < columns - 1)) ssSetUpColumnScroll(sheet);
    }
}

void ssLayoutScrollBars(HWND sheet) {
    SheetState* s = ssState(sheet);
    if (!s) return;
    RECT r = tkiClientRect(sheet);
    InflateRect(&r, -6, -6);
    r.top += s->rowLabels ? s->rowLabels[0].size : 0;
    r.left += s->columnLabels ? s->columnLabels[0].size : 0;
    const int width = r.right - r.left, height = r.bottom - r.top;
    const bool vertical = (s->flags & SS_VSCROLL) != 0, horizontal = (s->flags & SS_HSCROLL) != 0;
    if (vertical && horizontal) {
        place(s->horizontalBar, r.left, r.bottom - kBar, width - kBar, kBar, true);
        place(s->verticalBar, r.right - kBar, r.top, kBar, height - kBar, true);
    } else {
        place(s->horizontalBar, r.left, r.bottom - kBar, width, kBar, horizontal);
        place(s->verticalBar, r.right - kBar, r.top, kBar, height, vertical);
    }
}

void ssHandleScroll(HWND sheet, HWND bar, int code) {
    SheetState* s = ssState(sheet);
    if (!s || !bar || (bar != s->verticalBar && bar != s->horizontalBar)) return;
    if (s->flags & SS_EDITING) {
        // Leaving the editor commits (and checks) what was typed.
        SetFocus(sheet);
        tkDrainMessages();
        ShowWindow(s->editor, SW_HIDE);
        s->flags &= static_cast<std::uint16_t>(~SS_EDITING);
    }
    int now = GetScrollPos(bar, SB_CTL);
    bool forced = false;
    SCROLLINFO info{};
    info.fMask = SIF_TRACKPOS;
    switch (code) {
        case SB_LINEUP: now -= 1; break;
        case SB_LINEDOWN: now += 1; break;
        case SB_PAGEUP: now -= 10; break;
        case SB_PAGEDOWN: now += 10; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The position is asked of the bar: the message's 16 bits cannot
            // hold the rows of a long table.
            GetScrollInfo(bar, SB_CTL, &info);
            now = info.nTrackPos;
            forced = code == SB_THUMBPOSITION;
            break;
        case SB_ENDSCROLL: forced = true; break;
        default: return;
    }
    if (code != SB_ENDSCROLL) SetScrollPos(bar, SB_CTL, now, TRUE);
    redrawInset(sheet, s);
    if (forced)
        tkQueueMessage(GetParent(sheet), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(sheet)),
                       reinterpret_cast<LPARAM>(sheet), 1);
}

void ssScrollCellIntoView(HWND sheet, int row, int column) {
    SheetState* s = ssState(sheet);
    if (!s || row < 0 || column < 0 || row >= ssRows(sheet) || column >= ssColumns(sheet)) return;
    for (;;) {
        SheetRange range = ssGetVisibleRange(sheet);
        const bool rowOut = row < range.firstRow || row > range.lastFullRow;
        const bool columnOut = column < range.firstColumn || column > range.lastFullColumn;
        if (rowOut && !(s->flags & SS_VSCROLL)) {
            ssSetUpRowScroll(sheet);
            continue;
        }
        if (columnOut && !(s->flags & SS_HSCROLL)) {
            ssSetUpColumnScroll(sheet);
            continue;
        }
        bool moved = false;
        if (rowOut) moved = scrollToShow(s->verticalBar, row, range.firstRow, range.lastFullRow);
        if (columnOut) moved = scrollToShow(s->horizontalBar, column, range.firstColumn, range.lastFullColumn) || moved;
        if (moved) redrawInset(sheet, s);
        range = ssGetVisibleRange(sheet);
        const bool full = row >= range.firstRow && row <= range.lastFullRow && column >= range.firstColumn &&
                          column <= range.lastFullColumn;
        // A cell larger than the area never becomes fully visible: once
        // nothing moves any more it is as visible as it can be.
        if (full || !moved) break;
    }
}
