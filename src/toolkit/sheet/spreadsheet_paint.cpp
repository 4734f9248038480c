// Painting the spreadsheet: frame, titles, the data area and its cells, all
// drawn into one memory bitmap and copied to the window in one transfer so
// that nothing flickers; the placeholder grid of a sheet without state.
#include <algorithm>
#include <cstdio>

#include "platform/gdi/gdi.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

// Solid brushes of one paint: lines are one-pixel fills.
struct Brushes {
    // The struct owns these five handles from constructor to destructor; fill hands them straight
    // to FillRect, so none is ever selected into a DC when it is deleted.
    HBRUSH highlight, shadow, face, text, white;
    Brushes()
        : highlight(CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT))),
          shadow(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW))),
          face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))),
          text(CreateSolidBrush(GetSysColor(COLOR_BTNTEXT))),
          white(CreateSolidBrush(RGB(255, 255, 255))) {}
    ~Brushes() {
        for (HBRUSH b : {highlight, shadow, face, text, white}) DeleteObject(b);
    }
    // A copy would delete the same five handles a second time.
    Brushes(const Brushes&) = delete;
    Brushes& operator=(const Brushes&) = delete;
};

// The right and bottom edges are exclusive. An empty or inverted rectangle draws nothing, so
// callers can pass strips that have collapsed without checking them first.
void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    if (right <= left || bottom <= top) return;
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// Fills `outer` except `hole`: the parts of a layer that nothing drawn
// later covers, so that each pixel is written about once per paint.
void fillAround(HDC dc, const RECT& outer, RECT hole, HBRUSH brush) {
    // Left and top are clamped first because they are the lower bounds for right and bottom. A
    // hole that lies outside collapses to zero size, and the bottom strip then fills the whole of
    // `outer`.
    hole.left = std::clamp(hole.left, outer.left, outer.right);
    hole.right = std::clamp(hole.right, hole.left, outer.right);
    hole.top = std::clamp(hole.top, outer.top, outer.bottom);
    hole.bottom = std::clamp(hole.bottom, hole.top, outer.bottom);
    // The top and bottom strips take the full width and the side strips only the height of the
    // hole, so the four never overlap.
    fill(dc, outer.left, outer.top, outer.right, hole.top, brush);
    fill(dc, outer.left, hole.bottom, outer.right, outer.bottom, brush);
    fill(dc, outer.left, hole.top, hole.left, hole.bottom, brush);
    fill(dc, hole.right, hole.top, outer.right, hole.bottom, brush);
}

// A filled box with one-pixel lines starting one pixel in from its
// top-left corner; the bottom or right line is left out where the box is
// cut by the data area.
void box(HDC dc, const RECT& r, HBRUSH inside, HBRUSH topLeft, HBRUSH bottomRight, bool cutBottom, bool cutRight) {
    // Neighbouring boxes share no pixels. With one box at 0..50 and the next at 50..100, the first
    // has its lines at 1 and 49, pixel 50 keeps the inside colour, and the next line is at 51.
    fill(dc, r.left, r.top, r.right, r.bottom, inside);
    fill(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 2, topLeft);
    fill(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 1, topLeft);
    if (!cutBottom) fill(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom, bottomRight);
    if (!cutRight) fill(dc, r.right - 1, r.top + 1, r.right, r.bottom, bottomRight);
}

void title(HDC dc, const char* text, RECT r) {
    if (text[0]) DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void paintPlaceholder(HDC dc, HWND sheet) {
    const SheetMetrics m = ssGetSheetMetrics(sheet);
    if (m.visibleRows == 0 || m.visibleColumns == 0) return;
    // The pitch is rounded down to a multiple of ten, so a width of 64 gives 60. Letters, numbers
    // and grid lines all use it and must stay in step.
    const int pitch = (m.columnWidth / 10) * 10;
    const int rowHeight = m.rowHeight;
    SetBkMode(dc, TRANSPARENT);
    // Column 0 is left to the row numbers, so the letters start at column 1. They wrap after Z:
    // column 27 gives (27 - 1) % 26 = 0, which is A again.
    for (int c = 1; c < m.visibleColumns; ++c) {
        char letter[2] = {static_cast<char>('A' + (c - 1) % 26), 0};
        RECT r{c * pitch, 0, (c + 1) * pitch, rowHeight};
        DrawTextA(dc, letter, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int row = 1; row < m.visibleRows; ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", row);
        RECT r{0, row * rowHeight, pitch, (row + 1) * rowHeight};
        DrawTextA(dc, number, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    HPEN pen = CreatePen(PS_SOLID, 2, PALETTERGB(192, 192, 192));
    HGDIOBJ old = SelectObject(dc, pen);
    // The loop runs to visibleRows inclusive because n rows need n + 1 lines to be closed at the
    // bottom; the columns below do the same.
    for (int row = 0; row <= m.visibleRows; ++row) {
        MoveToEx(dc, 0, row * rowHeight, nullptr);
        LineTo(dc, m.visibleColumns * pitch, row * rowHeight);
    }
    for (int c = 0; c <= m.visibleColumns; ++c) {
        MoveToEx(dc, c * pitch, 0, nullptr);
        LineTo(dc, c * pitch, m.visibleRows * rowHeight);
    }
    // The pen has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

// With a state, both of its label arrays must exist, as they are read here without a null check.
// `cells` may be null and is indexed column first, from 0, while the label of index i sits at i +
// 1.
void ssPaintSheet(HDC dc, CellTable cells, SheetState* state, HWND sheet) {
    if (!dc || !sheet) return;
    if (!state) {
        paintPlaceholder(dc, sheet);
        return;
    }
    const RECT client = tkiClientRect(sheet);
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    // Either creation can fail alone, so whichever succeeded is released and nothing is painted.
    if (!mem || !bitmap) {
        if (bitmap) DeleteObject(bitmap);
        if (mem) DeleteDC(mem);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    HGDIOBJ oldFont = ssSheetFont() ? SelectObject(mem, ssSheetFont()) : nullptr;
    {
        Brushes b;
        const int titleHeight = state->rowLabels[0].size;
        const int titleWidth = state->columnLabels[0].size;
        const SheetRange range = ssGetVisibleRange(sheet);
        RECT inner{6, 6, width - 6, height - 6};
        // The area of the data frame, and the part of the data area that
        // the visible cells cover.
        RECT frame = inner;
        // These 15 pixels must equal kBar in the layout code, or the frame and the bars placed by
        // ssLayoutScrollBars no longer meet.
        if (state->flags & SS_HSCROLL) frame.bottom -= 15;
        if (state->flags & SS_VSCROLL) frame.right -= 15;
        frame.left += titleWidth;
        frame.top += titleHeight;
        const RECT& area = range.data;
        // Starts empty at the corner of the area and grows by the visible sizes, then is cut at
        // the area. With an area from 100 to 300 and three columns of 80, the right edge goes to
        // 340 and is cut to 300.
        RECT covered{area.left, area.top, area.left, area.top};
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) covered.right += state->columnLabels[c + 1].size;
        for (int r = range.firstRow; r <= range.lastRow; ++r) covered.bottom += state->rowLabels[r + 1].size;
        covered.right = std::min(covered.right, area.right);
        covered.bottom = std::min(covered.bottom, area.bottom);

        fillAround(mem, RECT{0, 0, width, height}, inner, b.highlight);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, (state->flags & SS_GREYED) ? RGB(128, 128, 128) : GetSysColor(COLOR_BTNTEXT));

        // Frame: three light lines, then three shadow lines at the left and
        // top; two shadow lines outermost at the right and bottom.
        for (int i = 3; i < 6; ++i) {
            fill(mem, i, i, width - i, i + 1, b.shadow);
            fill(mem, i, i, i + 1, height - i, b.shadow);
        }
        fill(mem, width - 2, 0, width, height, b.shadow);
        fill(mem, 0, height - 2, width, height, b.shadow);
        // A frame with no room left is replaced by an empty hole, so the face colour covers all of
        // `inner`.
        fillAround(mem, inner, frame.right > frame.left && frame.bottom > frame.top ? frame : RECT{}, b.face);
        // `inner` shrinks only now, after the fill above has painted the strips under the scroll
        // bars. From here on it bounds the title bands.
        if (state->flags & SS_HSCROLL) inner.bottom -= 15;
        if (state->flags & SS_VSCROLL) inner.right -= 15;

        // Column and row titles: raised boxes, left out where they would
        // reach the end of their band.
        for (int c = range.firstColumn, x = inner.left + titleWidth + 2; c <= range.lastColumn; ++c) {
            const SheetLabel& label = state->columnLabels[c + 1];
            RECT r{x, inner.top, x + label.size, inner.top + titleHeight};
            x += label.size;
            // A title that does not fit is dropped whole, not clipped as a cell is, and the ones
            // after it lie further right still.
            if (r.right >= inner.right - 2) break;
            box(mem, r, b.face, b.highlight, b.shadow, false, false);
            title(mem, label.title, r);
        }
        for (int row = range.firstRow, y = inner.top + titleHeight + 2; row <= range.lastRow; ++row) {
            const SheetLabel& label = state->rowLabels[row + 1];
            RECT r{inner.left, y, inner.left + titleWidth, y + label.size};
            y += label.size;
            if (r.bottom >= inner.bottom - 2) break;
            box(mem, r, b.face, b.highlight, b.shadow, false, false);
            title(mem, label.title, r);
        }

        // The data area: a dark outline, a light line, a shadow strip along
        // the top and left, then the face.
        RECT data = frame;
        fillAround(mem, data, RECT{data.left + 1, data.top + 1, data.right - 1, data.bottom - 1}, b.text);
        InflateRect(&data, -1, -1);
        fillAround(mem, data, RECT{data.left, data.top, data.right - 2, data.bottom - 2}, b.highlight);
        fill(mem, data.left, data.top, data.right, data.top + 2, b.shadow);
        fill(mem, data.left, data.top, data.left + 2, data.bottom, b.shadow);
        // The insets of 1 and 2 add up to the 3 that dataArea takes off, so `data` now matches
        // `area` and the fill leaves out exactly what the cells will paint.
        InflateRect(&data, -2, -2);
        if (data.right > data.left && data.bottom > data.top) fillAround(mem, data, covered, b.face);

        for (int c = range.firstColumn, x = area.left; c <= range.lastColumn; ++c) {
            const int w = state->columnLabels[c + 1].size;
            const int right = std::min(x + w, static_cast<int>(area.right));
            for (int row = range.firstRow, y = area.top; row <= range.lastRow; ++row) {
                const int h = state->rowLabels[row + 1].size;
                const int bottom = std::min(y + h, static_cast<int>(area.bottom));
                RECT r{x, y, right, bottom};
                // The test is strict: a cell that ends exactly on the edge of the area keeps its
                // closing line, in agreement with walk, which counts it as fully visible.
                const bool cutBottom = y + h > area.bottom, cutRight = x + w > area.right;
                const SheetCell* cell = cells ? &cells[c][row] : nullptr;
                // Protected cells get the raised look of the titles; the others swap highlight and
                // shadow and appear sunken. Without a cell table every box is an empty white one.
                if (cell && (cell->state & CS_PROTECTED))
                    box(mem, r, b.face, b.highlight, b.shadow, cutBottom, cutRight);
                else
                    box(mem, r, b.white, b.shadow, b.highlight, cutBottom, cutRight);
                if (cell && !cell->text.empty())
                    ExtTextOutA(mem, x + 9, y + 6, ETO_CLIPPED, &r, cell->text.c_str(),
                                static_cast<UINT>(cell->text.size()), nullptr);
                y += h;
            }
            x += w;
        }
    }
    // The copy has to come before the bitmap is taken out of `mem`, and the bitmap has to be out
    // before it is deleted.
    BitBlt(dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
    if (oldFont) SelectObject(mem, oldFont);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    // While editing, each paint hands the current cell's text to the editor again.
    if (state->flags & SS_EDITING) {
        if (const SheetCell* cell = ssCurrentCell(sheet)) ssiLoadEditor(state, cell->text);
    }
    // Comes last and reads the same scroll flags as the painting above, so the bars land on the
    // strips left for them. The early returns skip it.
    ssLayoutScrollBars(sheet);
}

void ssRepaintCell(HWND sheet, int column, int row, CellTable) {
    if (!ssState(sheet)) return;
    const SheetRange range = ssGetVisibleRange(sheet);
    // The test uses lastRow and lastColumn, not the last full ones, so a cell cut by the edge is
    // repainted too.
    if (row < range.firstRow || row > range.lastRow || column < range.firstColumn || column > range.lastColumn)
        return;
    RECT r = ssGetCellRect(sheet, range, column, row);
    // Nothing is erased first, as ssPaintSheet covers the background itself; UpdateWindow then has
    // the paint done before returning.
    InvalidateRect(sheet, &r, FALSE);
    UpdateWindow(sheet);
}

void ssRedrawSheet(HWND sheet) {
    InvalidateRect(sheet, nullptr, FALSE);
    UpdateWindow(sheet);
}
