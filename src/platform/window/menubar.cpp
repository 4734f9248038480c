// The menu bar of a top-level window: layout (with line wrapping, and items
// from the first right-justified one on at the right end), drawing, and
// finding the item under a point.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/window/menu_internal.h"

namespace platform::wm {

namespace {

// Lays out a window's menu bar and uses that one layout for measuring, hit testing and drawing, so
// a click lands on what is shown. layoutBar works in coordinates relative to the bar; the hit
// tests add or subtract the window origin and the bar's offset, and drawing adds the rectangle it
// is given. Nothing is cached: boxes are computed afresh from the menu records on each call, so
// edits to a menu need no extra step here. The entries for a maximised MDI child are laid out like
// other items but have their own widths and drawing.
constexpr int kItemPad = 7;  // text to item edge, each side

int width(const RECT& r) { return r.right - r.left; }

int itemWidth(const MenuItem& it) {
    switch (it.special) {
    case Special::ChildSystemMenu: return GetSystemMetrics(SM_CXSMICON) + 4;
    // Three buttons, a gap of 2 before close, and a margin of 2 at each end. With SM_CXSIZE at 18
    // that is 3 * 16 + 2 + 4 = 54, and childButtonRects must split the box the same way.
    case Special::ChildButtons: return 3 * (GetSystemMetrics(SM_CXSIZE) - 2) + 2 + 4;
    default: break;
    }
    if (it.flags & MF_SEPARATOR) return 8;
    return uiTextWidth(visibleText(it.text), false) + 2 * kItemPad;
}

// Rectangles of the three buttons inside the buttons entry, relative to its box.
void childButtonRects(const RECT& box, RECT out[3]) {
    const int bw = GetSystemMetrics(SM_CXSIZE) - 2, bh = GetSystemMetrics(SM_CYSIZE) - 4;
    const int y = box.top + (box.bottom - box.top - bh) / 2;
    const int right = box.right - 2;
    out[2] = RECT{right - bw, y, right, y + bh};                  // close
    out[1] = RECT{out[2].left - 2 - bw, y, out[2].left - 2, y + bh};  // restore
    out[0] = RECT{out[1].left - bw, y, out[1].left, y + bh};      // minimise
}

}  // namespace

std::vector<BarBox> layoutBar(HMENU bar, int barWidth, int* heightOut) {
    std::vector<BarBox> boxes;
    Menu* m = menuRec(bar);
    const int row = GetSystemMetrics(SM_CYMENU);
    if (!m) {
        // No menu takes no height, while an existing menu without items still gets one row.
        if (heightOut) *heightOut = 0;
        return boxes;
    }
    // Boxes are one pixel shorter than the row, which leaves a line free below each.
    const int itemH = row - 1;
    int x = 0, y = 0;
    std::size_t i = 0;
    for (; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // The first MF_HELP item ends the left-hand run; it and everything after it form the tail
        // placed below.
        if (it.flags & MF_HELP) break;
        const int w = itemWidth(it);
        // Requiring x > 0 keeps an item wider than the bar, or a break on the first item, from
        // leaving an empty line. With a bar of 100 and three items of 40, the third would end at
        // 120 and wraps.
        if ((x > 0 && x + w > barWidth) || (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK) && x > 0)) {
            x = 0;
            y += row;
        }
        boxes.push_back(BarBox{static_cast<int>(i), RECT{x, y, x + w, y + itemH}});
        x += w;
    }
    // The right-justified tail, kept together on the last line when it fits.
    int tail = 0;
    for (std::size_t j = i; j < m->items.size(); ++j) tail += itemWidth(m->items[j]);
    if (i < m->items.size()) {
        if (x > 0 && x + tail > barWidth) y += row;
        // A tail wider than the bar starts at 0 and runs past the right edge rather than taking
        // negative positions.
        int right = std::max(barWidth, tail);
        // Placed from the last item backwards: widths 60 and 54 in a bar of 200 give 146 to 200
        // for the last, then 86 to 146.
        for (std::size_t j = m->items.size(); j-- > i;) {
            const int w = itemWidth(m->items[j]);
            boxes.push_back(BarBox{static_cast<int>(j), RECT{right - w, y, right, y + itemH}});
            right -= w;
        }
        // The tail was added in reverse, so sorting puts the boxes back in item order.
        std::sort(boxes.begin(), boxes.end(), [](const BarBox& a, const BarBox& b) { return a.pos < b.pos; });
    }
    if (heightOut) *heightOut = m->items.empty() ? row : y + row;
    return boxes;
}

int menuBarHeight(HWND h, int barWidth) {
    Window* w = win(h);
    if (!w || w->parent || !menuRec(w->menu)) return 0;
    int height = 0;
    layoutBar(w->menu, barWidth, &height);
    return height;
}

int menuBarItemAt(HWND h, POINT screen) {
    Window* w = win(h);
    if (!w || w->parent || !menuRec(w->menu)) return -1;
    const NcLayout L = ncLayout(h);
    const POINT o = windowScreenOrigin(h);
    const POINT p{screen.x - o.x - L.menuBar.left, screen.y - o.y - L.menuBar.top};
    if (p.x < 0 || p.y < 0 || p.x >= width(L.menuBar) || p.y >= L.menuBar.bottom - L.menuBar.top) return -1;
    // The extra pixel at the bottom gives the free line under a box to the item above, so there is
    // no dead strip between rows.
    for (const BarBox& b : layoutBar(w->menu, width(L.menuBar), nullptr))
        if (p.x >= b.r.left && p.x < b.r.right && p.y >= b.r.top && p.y < b.r.bottom + 1) return b.pos;
    return -1;
}

// Returns false and leaves out untouched when the window shows no bar or pos has no box.
bool barItemScreenRect(HWND h, int pos, RECT& out) {
    Window* w = win(h);
    if (!w || w->parent || !menuRec(w->menu)) return false;
    const NcLayout L = ncLayout(h);
    const POINT o = windowScreenOrigin(h);
    for (const BarBox& b : layoutBar(w->menu, width(L.menuBar), nullptr))
        if (b.pos == pos) {
            out = RECT{o.x + L.menuBar.left + b.r.left, o.y + L.menuBar.top + b.r.top, o.x + L.menuBar.left + b.r.right,
                       o.y + L.menuBar.top + b.r.bottom};
            return true;
        }
    return false;
}

bool mdiBarButtonAt(HWND frame, POINT screen, WPARAM* command) {
    Window* w = win(frame);
    if (!w) return false;
    Menu* m = menuRec(w->menu);
    if (!m) return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (m->items[i].special != Special::ChildButtons) continue;
        RECT box;
        if (!barItemScreenRect(frame, static_cast<int>(i), box)) return false;
        RECT b[3];
        childButtonRects(box, b);
        // The order must match childButtonRects: minimise, restore, close.
        static const WPARAM cmds[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
        for (int k = 0; k < 3; ++k)
            if (screen.x >= b[k].left && screen.x < b[k].right && screen.y >= b[k].top && screen.y < b[k].bottom) {
                if (command) *command = cmds[k];
                return true;
            }
    }
    return false;
}

void drawMenuBar(HWND h, HDC dc, const RECT& barRect) {
    Window* w = win(h);
    if (!w) return;
    fillSys(dc, barRect, COLOR_MENU);
    Menu* m = menuRec(w->menu);
    if (!m) return;
    // The -1 defaults match no item and no button, so nothing is highlighted if the tracking calls
    // leave them unset.
    int selected = -1;
    bool open = false;
    barTrackState(h, &selected, &open);
    int pressedButton = -1;
    barButtonPressed(h, &pressedButton);
    // The width must equal that of the bar in ncLayout, which the hit tests use, or wrapped items
    // would be drawn in one place and clicked in another.
    for (const BarBox& b : layoutBar(w->menu, width(barRect), nullptr)) {
        const MenuItem& it = m->items[static_cast<std::size_t>(b.pos)];
        RECT r{barRect.left + b.r.left, barRect.top + b.r.top, barRect.left + b.r.right, barRect.top + b.r.bottom};
        if (it.special == Special::ChildSystemMenu) {
            Window* child = win(it.specialOwner);
            const int is = GetSystemMetrics(SM_CXSMICON);
            // Only left and top matter here; the size is added in the call below.
            const RECT ir{r.left + (width(r) - is) / 2, r.top + (r.bottom - r.top - is) / 2, 0, 0};
            drawSmallIcon(dc, RECT{ir.left, ir.top, ir.left + is, ir.top + is},
                          child ? (child->icon ? child->icon : child->cls->icon) : nullptr);
            continue;
        }
        if (it.special == Special::ChildButtons) {
            RECT bt[3];
            childButtonRects(r, bt);
            drawCaptionButton(dc, bt[0], Glyph::Minimize, pressedButton == 0, false);
            drawCaptionButton(dc, bt[1], Glyph::Restore, pressedButton == 1, false);
            drawCaptionButton(dc, bt[2], Glyph::Close, pressedButton == 2, false);
            continue;
        }
        if (it.flags & MF_SEPARATOR) continue;
        const bool isSelected = b.pos == selected;
        if (isSelected) {
            // Swapping the two colours makes the frame look sunken while the popup is open and
            // raised when the item is only selected.
            if (open) frameEdge(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
            else frameEdge(dc, r, COLOR_3DHILIGHT, COLOR_3DSHADOW);
        }
        RECT tr = r;
        if (isSelected && open) OffsetRect(&tr, 1, 1);
        if (it.flags & MF_GRAYED) {
            RECT sh = tr;
            OffsetRect(&sh, 1, 1);
            // The light copy goes first, one pixel down and right, so that the gray text drawn
            // over it looks engraved. MF_DISABLED alone keeps the normal text colour.
            drawMenuItemText(dc, sh, it.text, GetSysColor(COLOR_3DHILIGHT), DT_CENTER);
            drawMenuItemText(dc, tr, it.text, GetSysColor(COLOR_GRAYTEXT), DT_CENTER);
        } else {
            drawMenuItemText(dc, tr, it.text, GetSysColor(COLOR_MENUTEXT), DT_CENTER);
        }
    }
}

}  // namespace platform::wm
