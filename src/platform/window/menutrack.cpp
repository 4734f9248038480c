// Menu tracking: the modal loop that runs while a menu bar or popup menu is
// in use, the popup menu windows, and TrackPopupMenu.
//
// The loop reads the queue like any pump (timers, paint and posted messages
// go on), takes the mouse and keyboard for itself, and tells the owner what
// happens in the order programs expect: WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP before each popup shows, WM_MENUSELECT on every change of
// selection, WM_MENUSELECT with 0xFFFF and no menu when it closes,
// WM_EXITMENULOOP, and then the posted WM_COMMAND (or WM_SYSCOMMAND for a
// system menu's items) of the picked item.
#include <algorithm>
#include <cctype>

#include "platform/gdi/gdi.h"
#include "platform/window/menu_internal.h"

namespace platform::wm {

// Declared outside the unnamed namespace so that it refers to the external definition and not to a
// function local to this file.
bool barItemScreenRect(HWND h, int pos, RECT& out);

namespace {

constexpr int kBorder = 3;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kAccelGap = 12;
const char* const kPopupClass = "#32768";

// The rectangle is relative to the popup window's top left corner. The popup has no frame of its
// own outside the client area, so hitTest and drawPopup can use the same boxes.
struct PopupBox {
    int pos;
    RECT r;
};

// One box per item, separators included, stacked from top to bottom. accelX is the left edge of
// the column where shortcut texts such as those after a tab are drawn.
struct PopupLayout {
    std::vector<PopupBox> boxes;
    SIZE size;
    int accelX = 0;
};

// Nothing is cached: painting, hit testing and placement each measure the menu again, so they
// agree with the items as they are now. With a widest label of 60 and a widest shortcut of 40, the
// inner width is 18 + 60 + 12 + 40 + 16 = 146, the window is 152 wide and accelX is 93.
PopupLayout layoutPopup(HMENU menu) {
    PopupLayout L;
    Menu* m = menuRec(menu);
    int textW = 0, accelW = 0;
    if (m)
        for (const MenuItem& it : m->items) {
            // Separators have no text and so take no part in the column widths.
            if (it.flags & MF_SEPARATOR) continue;
            textW = std::max(textW, uiTextWidth(visibleText(it.text), false));
            accelW = std::max(accelW, uiTextWidth(accelText(it.text), false));
        }
    // The gap before the shortcut column is only paid for when some item has a shortcut.
    const int inner = kCheckColumn + textW + (accelW ? kAccelGap + accelW : 0) + kArrowColumn;
    int y = kBorder;
    if (m)
        for (std::size_t i = 0; i < m->items.size(); ++i) {
            const int h = (m->items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
            L.boxes.push_back(PopupBox{static_cast<int>(i), RECT{kBorder, y, kBorder + inner, y + h}});
            y += h;
        }
    // An empty or destroyed menu still gets a small box, 40 wide and 7 + 3 = 10 high, so the
    // window never has a zero size.
    L.size = SIZE{inner + 2 * kBorder, std::max(y, kBorder + 4) + kBorder};
    L.accelX = kBorder + kCheckColumn + textW + kAccelGap;
    return L;
}

// One open popup. A sel of -1 means that no item is highlighted.
struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    int sel = -1;
};

// The state of one tracking session. It lives on the stack of the function that starts the
// session. levels[0] is the outermost popup and levels.back() the deepest, which is the one the
// keyboard acts on.
struct Tracker {
    HWND owner = nullptr;
    HMENU bar = nullptr;  // null when a popup is tracked alone
    int barSel = -1;
    std::vector<Level> levels;
    bool notify = true;
    bool returnCommand = false;
    bool rightButton = false;
    // While no popup is open, moving along the bar opens items only if this is set. barTrackState
    // also reports the bar as open because of it.
    bool buttonHeld = false;
    // Set when Alt or F10 goes down and cleared by another key, so that releasing Alt ends the
    // menu only if nothing was pressed in between.
    bool altUpEnds = false;
    // Which MDI child button on the bar took the mouse press: 0 for minimise, 1 for restore, 2 for
    // the remaining one, -1 for none.
    int pressedBarButton = -1;
    bool done = false;
    // Tells a pick from a cancel. done is set in both cases, and command and commandTarget mean
    // something only when picked is true.
    bool picked = false;
    UINT_PTR command = 0;
    HWND commandTarget = nullptr;
    bool systemCommand = false;
};

// Points to the running session, and is null outside run(). It also keeps sessions from nesting:
// the functions that start one return early while it is set.
Tracker* gTracker = nullptr;

bool isSystem(HMENU m) { return systemMenuOwner(m, nullptr); }

// Gives null for a position out of range, -1 included, so callers can pass "no selection" straight
// in. The pointer goes into the menu's item vector, so fetch it again after anything that may
// change the menu.
MenuItem* itemAt(HMENU menu, int pos) {
    Menu* m = menuRec(menu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return nullptr;
    return &m->items[static_cast<std::size_t>(pos)];
}

// Grayed items count as selectable: the highlight and WM_MENUSELECT reach them, while enabled()
// decides whether they can be opened or picked.
bool selectable(const MenuItem* it) { return it && !(it->flags & MF_SEPARATOR); }
bool enabled(const MenuItem* it) { return it && !(it->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

void redrawBar(Tracker& t) {
    if (Window* w = win(t.owner)) w->ncDirty = true;
}

// An item with a submenu is reported by position, any other by its command id. The third item, at
// position 2, sends 2 if it opens a popup, but its id, say 100, if it is a command.
void sendSelect(Tracker& t, HMENU menu, int pos, bool mouse) {
    if (!t.notify || !win(t.owner)) return;
    const MenuItem* it = itemAt(menu, pos);
    if (!it) return;
    UINT flags = (it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_BITMAP | MF_OWNERDRAW | MF_HELP)) | MF_HILITE;
    if (mouse) flags |= MF_MOUSESELECT;
    if (isSystem(menu) && menu != t.bar) flags |= MF_SYSMENU;
    const WORD idOrPos = it->sub ? static_cast<WORD>(pos) : static_cast<WORD>(it->id);
    send(t.owner, WM_MENUSELECT, MAKEWPARAM(idOrPos, static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
}

// Keeps the first n levels and closes the deeper ones, deepest first: 0 closes everything, level +
// 1 keeps a popup and its parents.
void closeLevelsFrom(Tracker& t, std::size_t n) {
    while (t.levels.size() > n) {
        const HWND w = t.levels.back().wnd;
        // The level is removed before its window is destroyed, so code that runs during the
        // destruction no longer finds it in the list.
        t.levels.pop_back();
        if (win(w)) DestroyWindow(w);
    }
    redrawBar(t);
}

void selectInLevel(Tracker& t, std::size_t level, int pos, bool mouse) {
    if (level >= t.levels.size()) return;
    Level& L = t.levels[level];
    // An unchanged position returns here, so small mouse moves inside one item do not repeat
    // WM_MENUSELECT.
    if (L.sel == pos) return;
    L.sel = pos;
    // No erase is needed because drawPopup fills the whole background itself.
    if (win(L.wnd)) InvalidateRect(L.wnd, nullptr, FALSE);
    // Copied because the owner's handler runs inside sendSelect, and the reference L should not be
    // relied on past that point.
    const HMENU menu = L.menu;
    if (pos >= 0) sendSelect(t, menu, pos, mouse);
}

void selectBar(Tracker& t, int pos, bool mouse) {
    if (t.barSel == pos) return;
    t.barSel = pos;
    redrawBar(t);
    if (pos >= 0) sendSelect(t, t.bar, pos, mouse);
}

// Places a popup under its anchor (bar item, caption or point) or beside it (submenu), flipping to
// the other side when it does not fit.
void placePopup(RECT& r, SIZE size, const RECT& anchor, bool below, UINT align) {
    const SIZE screen = screenSize();
    int x, y;
    if (below) {
        x = anchor.left;
        y = anchor.bottom;
        // On a screen 600 high, a popup of 150 under an anchor from 500 to 518 would end at 668,
        // so it goes above, at 500 - 150 = 350.
        if (y + size.cy > screen.cy) y = std::max<int>(0, anchor.top - size.cy);
    } else {
        // A submenu overlaps its parent by three pixels and starts one border higher than its
        // item, which puts its first row level with that item.
        x = anchor.right - 3;
        y = anchor.top - kBorder;
        // On a screen 800 wide, with a parent from 600 to 750 and a submenu of 120, x = 747 would
        // reach 867, so it opens to the left at 600 - 120 + 3 = 483.
        if (x + size.cx > screen.cx) x = std::max<int>(0, anchor.left - size.cx + 3);
        if (y + size.cy > screen.cy) y = std::max<int>(0, screen.cy - size.cy);
    }
    if (align & TPM_CENTERALIGN) x -= size.cx / 2;
    else if (align & TPM_RIGHTALIGN) x -= size.cx;
    if (align & TPM_VCENTERALIGN) y -= size.cy / 2;
    else if (align & TPM_BOTTOMALIGN) y -= size.cy;
    // The last word after flipping and alignment. The inner max pins a popup larger than the
    // screen to 0, and keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.cx - size.cx));
    y = std::clamp<int>(y, 0, std::max<int>(0, screen.cy - size.cy));
    r = RECT{x, y, x + size.cx, y + size.cy};
}

// A system menu shows what can be done to its window now.
void updateSystemMenu(HMENU sys) {
    HWND owner = nullptr;
    // Other menus are left alone, which lets openPopup call this for whatever it is about to show.
    if (!systemMenuOwner(sys, &owner)) return;
    Window* w = win(owner);
    if (!w) return;
    const bool minimized = (w->style & WS_MINIMIZE) != 0, maximized = (w->style & WS_MAXIMIZE) != 0;
    auto set = [&](UINT id, bool on) { EnableMenuItem(sys, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    set(SC_RESTORE, minimized || maximized);
    set(SC_MOVE, !maximized);
    set(SC_SIZE, !minimized && !maximized && (w->style & WS_THICKFRAME));
    set(SC_MINIMIZE, !minimized && (w->style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !maximized && (w->style & WS_MAXIMIZEBOX));
    set(SC_CLOSE, !(w->cls->style & CS_NOCLOSE));
}

// Opens `sub` as the next level; `parentPos` is its position in the menu it
// hangs from (the bar or the level before).
bool openPopup(Tracker& t, HMENU sub, int parentPos, const RECT& anchor, bool below, UINT align, bool selectFirst) {
    if (!menuRec(sub)) return false;
    updateSystemMenu(sub);
    // The high word of WM_INITMENUPOPUP marks a system menu. A child's system menu opened from the
    // first item of the frame's bar is the exception and is reported with 0, like an ordinary bar
    // popup.
    const bool sysFlag = isSystem(sub) && sub != t.bar && !(t.bar && t.levels.empty() && parentPos == 0 && itemAt(t.bar, 0) &&
                                                            itemAt(t.bar, 0)->special == Special::ChildSystemMenu);
    if (t.notify && win(t.owner))
        send(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(static_cast<WORD>(parentPos), sysFlag ? 1 : 0));
    // The handler of WM_INITMENUPOPUP may have destroyed the menu or the owner, so both are
    // checked again. Measuring comes after it too, so that items the handler added or removed are
    // counted.
    if (!menuRec(sub) || !win(t.owner)) return false;
    const PopupLayout L = layoutPopup(sub);
    RECT r;
    placePopup(r, L.size, anchor, below, align);
    // Created hidden, then shown further down without activation, so the owner's window stays
    // active while the menu is up.
    const HWND wnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, rootOf(t.owner), nullptr, nullptr, nullptr);
    if (!wnd) return false;
    // Stored before the window is shown: popupProc finds its menu here when it paints and when it
    // answers MN_GETHMENU.
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sub));
    t.levels.push_back(Level{sub, wnd, -1});
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    redrawBar(t);
    // Used when a popup is opened from the keyboard. The first item that is not a separator is
    // highlighted, even if it is grayed.
    if (selectFirst) {
        Menu* m = menuRec(sub);
        for (std::size_t i = 0; m && i < m->items.size(); ++i)
            if (selectable(&m->items[i])) {
                selectInLevel(t, t.levels.size() - 1, static_cast<int>(i), false);
                break;
            }
    }
    return true;
}

// Looks the item up in a fresh layout and shifts its box to the screen. Leaves out untouched and
// returns false if the window is gone or the position does not exist.
bool popupItemScreenRect(const Level& L, int pos, RECT& out) {
    if (!win(L.wnd)) return false;
    const POINT o = windowScreenOrigin(L.wnd);
    for (const PopupBox& b : layoutPopup(L.menu).boxes)
        if (b.pos == pos) {
            out = RECT{o.x + b.r.left, o.y + b.r.top, o.x + b.r.right, o.y + b.r.bottom};
            return true;
        }
    return false;
}

// Replaces whatever is open with the popup of one bar item. An item that is disabled or has no
// submenu still becomes the selection, and the result is false.
bool openBarItem(Tracker& t, int pos, bool selectFirst) {
    closeLevelsFrom(t, 0);
    // Comes before the popup opens, so the owner hears of the bar item first. Not asking for a
    // first item stands for the mouse here and sets MF_MOUSESELECT. The item is looked up
    // afterwards because the handler may have changed the menu.
    selectBar(t, pos, !selectFirst);
    const MenuItem* it = itemAt(t.bar, pos);
    if (!it || !it->sub || !enabled(it)) return false;
    RECT anchor;
    if (!barItemScreenRect(t.owner, pos, anchor)) return false;
    return openPopup(t, it->sub, pos, anchor, true, 0, selectFirst);
}

bool openSubmenuOf(Tracker& t, std::size_t level, bool selectFirst) {
    if (level >= t.levels.size()) return false;
    // A copy, because closing and opening levels below changes the vector and could leave a
    // reference dangling.
    const Level L = t.levels[level];
    const MenuItem* it = itemAt(L.menu, L.sel);
    if (!it || !it->sub || !enabled(it)) return false;
    closeLevelsFrom(t, level + 1);
    RECT anchor;
    if (!popupItemScreenRect(L, L.sel, anchor)) return false;
    // The item gives the vertical position and the window the horizontal extent, so the submenu is
    // set against the popup's outer edge and not the item's box, which lies inside the border.
    const RECT wr = windowScreenRect(L.wnd);
    anchor.left = wr.left;
    anchor.right = wr.right;
    return openPopup(t, it->sub, L.sel, anchor, false, 0, selectFirst);
}

// Only records the choice and ends the loop; run() posts the message after the menu is taken down.
// Grayed items, separators and items with a submenu are ignored, so picking one leaves the menu
// open.
void pickItem(Tracker& t, HMENU menu, int pos) {
    const MenuItem* it = itemAt(menu, pos);
    if (!enabled(it) || it->sub) return;
    HWND sysOwner = nullptr;
    t.picked = true;
    t.command = it->id;
    // For the child buttons and for system menus the command goes to the window they act on, which
    // need not be the owner of this session.
    if (it->special == Special::ChildButtons) {
        t.systemCommand = true;
        t.commandTarget = it->specialOwner;
    } else if (systemMenuOwner(menu, &sysOwner)) {
        t.systemCommand = true;
        t.commandTarget = sysOwner;
    } else {
        t.commandTarget = t.owner;
    }
    t.done = true;
}

// A level of 0 or more with pos -1 means inside a popup but on its border or a separator.
// buttonDown does nothing there, whereas a click at level -2 closes the menu.
struct Hit {
    int level = -2;  // -1 the bar, -2 nothing of the menu
    int pos = -1;
};

Hit hitTest(Tracker& t, POINT p) {
    // Deepest first, since a submenu overlaps its parent and lies on top of it. The bar is tried
    // after all popups.
    for (std::size_t i = t.levels.size(); i-- > 0;) {
        const Level& L = t.levels[i];
        if (!win(L.wnd)) continue;
        const RECT wr = windowScreenRect(L.wnd);
        if (p.x < wr.left || p.y < wr.top || p.x >= wr.right || p.y >= wr.bottom) continue;
        Hit h{static_cast<int>(i), -1};
        for (const PopupBox& b : layoutPopup(L.menu).boxes)
            if (p.x - wr.left >= b.r.left && p.x - wr.left < b.r.right && p.y - wr.top >= b.r.top && p.y - wr.top < b.r.bottom &&
                selectable(itemAt(L.menu, b.pos)))
                h.pos = b.pos;
        return h;
    }
    if (t.bar) {
        const int pos = menuBarItemAt(t.owner, p);
        if (pos >= 0) return Hit{-1, pos};
    }
    return Hit{};
}

void mouseMove(Tracker& t, POINT p) {
    const Hit h = hitTest(t, p);
    if (h.level >= 0) {
        const auto level = static_cast<std::size_t>(h.level);
        // Crossing a separator or the border keeps the current highlight and any open submenu.
        if (h.pos < 0) return;
        // A change of item closes what hung from the old one, moves the highlight, and opens the
        // new item's submenu at once, with no hover delay. Staying on the same item leaves its
        // submenu alone.
        if (t.levels[level].sel != h.pos) {
            closeLevelsFrom(t, level + 1);
            selectInLevel(t, level, h.pos, true);
            openSubmenuOf(t, level, false);
        }
    } else if (h.level == -1) {
        const MenuItem* it = itemAt(t.bar, h.pos);
        if (t.pressedBarButton >= 0 && it && it->special == Special::ChildButtons) {
            WPARAM cmd = 0;
            const int now = mdiBarButtonAt(t.owner, p, &cmd) ? static_cast<int>(cmd == SC_MINIMIZE ? 0 : cmd == SC_RESTORE ? 1 : 2) : -1;
            if (now != t.pressedBarButton) redrawBar(t);
        }
        // Once a popup is open, sliding along the bar switches popups without a button held.
        if (h.pos != t.barSel && (!t.levels.empty() || t.buttonHeld)) openBarItem(t, h.pos, false);
    }
}

void buttonDown(Tracker& t, POINT p) {
    t.buttonHeld = true;
    const Hit h = hitTest(t, p);
    if (h.level == -1) {
        // The press that starts a session passes this test because no level is open yet.
        if (h.pos == t.barSel && !t.levels.empty()) {
            t.done = true;  // a second click on the open item closes the menu
            return;
        }
        const MenuItem* it = itemAt(t.bar, h.pos);
        if (it && it->special == Special::ChildButtons) {
            closeLevelsFrom(t, 0);
            selectBar(t, h.pos, true);
            WPARAM cmd = 0;
            // Only arms the button. The command is chosen in buttonUp, if the release lands on the
            // same one.
            if (mdiBarButtonAt(t.owner, p, &cmd)) t.pressedBarButton = cmd == SC_MINIMIZE ? 0 : cmd == SC_RESTORE ? 1 : 2;
            redrawBar(t);
            return;
        }
        // An item without a submenu is just highlighted on the press and is picked on the release.
        openBarItem(t, h.pos, false);
    } else if (h.level == -2) {
        t.done = true;  // a click anywhere else closes the menu
    }
}

// Handles both click-click and press-drag-release. A release on a bar item with a submenu, or
// outside the menu, changes nothing, so the popup opened by a click stays up after the button is
// let go.
void buttonUp(Tracker& t, POINT p) {
    t.buttonHeld = false;
    const Hit h = hitTest(t, p);
    if (h.level >= 0 && h.pos >= 0) {
        const MenuItem* it = itemAt(t.levels[static_cast<std::size_t>(h.level)].menu, h.pos);
        if (it && it->sub) openSubmenuOf(t, static_cast<std::size_t>(h.level), false);
        else pickItem(t, t.levels[static_cast<std::size_t>(h.level)].menu, h.pos);
    } else if (h.level == -1) {
        const MenuItem* it = itemAt(t.bar, h.pos);
        if (it && it->special == Special::ChildButtons) {
            WPARAM cmd = 0;
            // Saved and cleared first, so the button is drawn released whether or not the command
            // goes through.
            const int pressed = t.pressedBarButton;
            t.pressedBarButton = -1;
            redrawBar(t);
            // Pressing minimise (0) and releasing on restore (1) does not match, so nothing is
            // sent.
            if (pressed >= 0 && mdiBarButtonAt(t.owner, p, &cmd) && pressed == (cmd == SC_MINIMIZE ? 0 : cmd == SC_RESTORE ? 1 : 2) &&
                enabled(it)) {
                t.picked = true;
                t.systemCommand = true;
                t.command = cmd;
                t.commandTarget = it->specialOwner;
                t.done = true;
            }
        } else if (it && !it->sub) {
            pickItem(t, t.bar, h.pos);
        }
    }
    // The release came somewhere other than the buttons item, which cancels the press.
    if (t.pressedBarButton >= 0) {
        t.pressedBarButton = -1;
        redrawBar(t);
    }
}

// The next selectable item of a menu in a direction, wrapping; -1 when none.
int stepItem(HMENU menu, int from, int dir) {
    Menu* m = menuRec(menu);
    if (!m || m->items.empty()) return -1;
    const int n = static_cast<int>(m->items.size());
    int p = from;
    // At most n steps, so a menu of separators only ends with -1. The last step lands on the
    // starting item, which is therefore returned when it is the only choice.
    for (int k = 0; k < n; ++k) {
        // With five items, 4 going forward gives (4 + 1 + 5) % 5 = 0 and 0 going back gives 4.
        // From -1, forward gives 0, and backward is handled apart to give 4.
        p = (p < 0 && dir < 0) ? n - 1 : (p + dir + n) % n;
        if (selectable(&m->items[static_cast<std::size_t>(p)])) return p;
    }
    return -1;
}

void keyDown(Tracker& t, WPARAM vk) {
    const bool inPopup = !t.levels.empty();
    switch (vk) {
    case VK_MENU:
    case VK_F10:
        // The menu closes on the release and not here, see runLoop.
        t.altUpEnds = true;
        return;
    case VK_ESCAPE:
        // Escape goes back one level. With a bar, closing the last popup leaves the bar item
        // selected and reports it again; a lone popup, or a bar with nothing open, ends the
        // session.
        if (t.levels.size() > 1 || (t.levels.size() == 1 && t.bar)) {
            closeLevelsFrom(t, t.levels.size() - 1);
            if (t.levels.empty()) sendSelect(t, t.bar, t.barSel, false);
        } else {
            t.done = true;
        }
        return;
    case VK_LEFT:
        // Inside a submenu, Left returns to the parent. From the first popup it moves along the
        // bar, opening the neighbour only if a popup was open. A popup without a bar ignores it.
        if (t.levels.size() > 1) {
            closeLevelsFrom(t, t.levels.size() - 1);
        } else if (t.bar) {
            const int next = stepItem(t.bar, t.barSel, -1);
            if (inPopup) openBarItem(t, next, true);
            else selectBar(t, next, false);
        }
        return;
    case VK_RIGHT:
        // Right goes into a submenu if the selected item has one that opens, and otherwise on to
        // the next bar item.
        if (inPopup && openSubmenuOf(t, t.levels.size() - 1, true)) return;
        if (t.bar) {
            const int next = stepItem(t.bar, t.barSel, 1);
            if (inPopup) openBarItem(t, next, true);
            else selectBar(t, next, false);
        }
        return;
    case VK_UP:
    case VK_DOWN: {
        if (!inPopup) {
            if (!t.bar) return;
            openBarItem(t, t.barSel, true);
            // openBarItem has highlighted the first item. Up then steps back from position 0,
            // which wraps to the last selectable one.
            if (vk == VK_UP && !t.levels.empty()) selectInLevel(t, 0, stepItem(t.levels[0].menu, 0, -1), false);
            return;
        }
        Level& L = t.levels.back();
        const int next = stepItem(L.menu, L.sel, vk == VK_DOWN ? 1 : -1);
        // A result of -1 means there is nothing to select, and the current state is kept.
        if (next >= 0) selectInLevel(t, t.levels.size() - 1, next, false);
        return;
    }
    case VK_RETURN:
        if (!inPopup) {
            if (!t.bar) return;
            const MenuItem* it = itemAt(t.bar, t.barSel);
            if (it && it->sub) openBarItem(t, t.barSel, true);
            else if (it) pickItem(t, t.bar, t.barSel);
            return;
        }
        {
            // A copy, since opening a submenu adds to the vector.
            const Level L = t.levels.back();
            const MenuItem* it = itemAt(L.menu, L.sel);
            if (it && it->sub) openSubmenuOf(t, t.levels.size() - 1, true);
            else if (it) pickItem(t, L.menu, L.sel);
        }
        return;
    default: return;
    }
}

// Matches a typed letter against the deepest popup, or the bar if none is open. One match acts at
// once, several cycle the highlight, and none asks the owner through WM_MENUCHAR.
void mnemonic(Tracker& t, unsigned ch) {
    const bool inPopup = !t.levels.empty();
    const HMENU menu = inPopup ? t.levels.back().menu : t.bar;
    Menu* m = menuRec(menu);
    if (!m) return;
    const char c = static_cast<char>(std::tolower(static_cast<int>(ch & 0xFF)));
    std::vector<int> matches;
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (selectable(&m->items[i]) && mnemonicOf(m->items[i].text) == c) matches.push_back(static_cast<int>(i));
    if (matches.empty()) {
        LRESULT r = 0;
        if (t.notify && win(t.owner)) {
            UINT flags = inPopup ? MF_POPUP : 0;
            if (isSystem(menu)) flags |= MF_SYSMENU;
            r = send(t.owner, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(ch), static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
        }
        // The reply carries an action in the high word and an item position in the low word. With
        // no answer r stays 0, which takes the branch that beeps.
        const WORD action = HIWORD(static_cast<std::uintptr_t>(r));
        const int item = LOWORD(static_cast<std::uintptr_t>(r));
        if (action == MNC_CLOSE) t.done = true;
        else if (action == MNC_EXECUTE || action == MNC_SELECT) matches.push_back(item);
        else MessageBeep(0);
        if (matches.empty()) return;
        if (action == MNC_SELECT) {
            if (inPopup) selectInLevel(t, t.levels.size() - 1, item, false);
            else selectBar(t, item, false);
            return;
        }
    }
    const int current = inPopup ? t.levels.back().sel : t.barSel;
    // Matches are in menu order. For items 1, 4 and 6, a current selection of 4 moves to 6, and 6
    // finds nothing after it and returns to 1. The item is only highlighted, not opened or picked.
    if (matches.size() > 1) {
        // The same letter on several items moves through them.
        int next = matches.front();
        for (int p : matches)
            if (p > current) {
                next = p;
                break;
            }
        if (inPopup) selectInLevel(t, t.levels.size() - 1, next, false);
        else selectBar(t, next, false);
        return;
    }
    const int pos = matches.front();
    if (!inPopup) {
        const MenuItem* it = itemAt(t.bar, pos);
        if (it && it->sub) openBarItem(t, pos, true);
        else {
            selectBar(t, pos, false);
            pickItem(t, t.bar, pos);
        }
        return;
    }
    selectInLevel(t, t.levels.size() - 1, pos, false);
    const MenuItem* it = itemAt(menu, pos);
    if (it && it->sub) openSubmenuOf(t, t.levels.size() - 1, true);
    else pickItem(t, menu, pos);
}

// Runs until done is set or the ground for tracking is gone. The checks come before each message
// because handlers of the previous one may have destroyed the owner, a popup or a menu.
void runLoop(Tracker& t) {
    MSG m;
    while (!t.done) {
        if (!win(t.owner)) break;
        for (const Level& L : t.levels)
            if (!win(L.wnd) || !menuRec(L.menu)) t.done = true;
        if (t.bar && !menuRec(t.bar)) break;
        if (t.done) break;
        // Losing the mouse capture cancels the menu, so a window that takes it, or a call that
        // releases it, ends the session on the next pass.
        if (GetCapture() != t.owner) break;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // This loop has swallowed WM_QUIT, so it is posted again for the pump outside, which
            // would otherwise keep running.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        const UINT msg = m.message;
        if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
            // m.pt is in screen coordinates whichever window the message was meant for, as hitTest
            // needs.
            mouseMove(t, m.pt);
        } else if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK ||
                   msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK || msg == WM_NCRBUTTONDOWN) {
            buttonDown(t, m.pt);
        } else if (msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP || ((msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP) && (t.rightButton || t.bar))) {
            // A right release counts only for a bar or when the popup was opened with
            // TPM_RIGHTBUTTON.
            buttonUp(t, m.pt);
        } else if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK)) {
            // other buttons do nothing in a menu
        } else if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
            const WPARAM vk = m.wParam;
            keyDown(t, vk);
            // Must follow keyDown, which sets the flag for Alt and F10. In Alt then F, the F
            // clears it and letting go of Alt does not close the menu.
            if (vk != VK_MENU && vk != VK_F10) t.altUpEnds = false;
            // Other keys are translated so that their character comes back as WM_CHAR or
            // WM_SYSCHAR and reaches mnemonic(). The keys keyDown handles itself yield no
            // character.
            if (vk != VK_ESCAPE && vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP && vk != VK_DOWN && vk != VK_RETURN)
                TranslateMessage(&m);
        } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
            if ((m.wParam == static_cast<WPARAM>(VK_MENU) || m.wParam == static_cast<WPARAM>(VK_F10)) && t.altUpEnds) t.done = true;
        } else if (msg == WM_CHAR || msg == WM_SYSCHAR) {
            // Leaves out space and the control characters.
            if (m.wParam > ' ') mnemonic(t, static_cast<unsigned>(m.wParam));
        } else {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
}

// The frame around a session. start opens or selects the first thing, and runs only after the
// opening messages are sent and the capture is set, because runLoop leaves at once without the
// capture. Each message sent to the owner may destroy it, hence the repeated win(owner) tests.
void run(Tracker& t, bool trackPopup, HMENU initMenu, const std::function<void()>& start) {
    // Set before the first message, so a handler that tries to start another menu is turned away.
    gTracker = &t;
    const HWND owner = t.owner;
    if (t.notify) send(owner, WM_ENTERMENULOOP, trackPopup ? TRUE : FALSE, 0);
    if (t.notify && win(owner)) send(owner, WM_INITMENU, reinterpret_cast<WPARAM>(initMenu), 0);
    if (win(owner)) {
        SetCapture(owner);
        start();
        runLoop(t);
    }
    closeLevelsFrom(t, 0);
    t.barSel = -1;
    // Cleared before the closing messages, so that their handlers see menu mode as over and may
    // start a new menu.
    gTracker = nullptr;
    if (win(owner) && GetCapture() == owner) ReleaseCapture();
    state().altTap = false;
    if (Window* w = win(owner)) w->ncDirty = true;
    if (t.notify && win(owner)) {
        send(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        if (win(owner)) send(owner, WM_EXITMENULOOP, trackPopup ? TRUE : FALSE, 0);
    }
    // Posted last, so the command is handled after the loop has unwound. With TPM_RETURNCMD
    // nothing is posted and the caller gets the id as the return value.
    if (t.picked && !t.returnCommand && win(t.commandTarget))
        PostMessageA(t.commandTarget, t.systemCommand ? WM_SYSCOMMAND : WM_COMMAND,
                     t.systemCommand ? t.command : MAKEWPARAM(static_cast<WORD>(t.command), 0), 0);
}

// Paints one popup from its menu and the running session. If the menu has been destroyed, only the
// background and the edge are drawn.
void drawPopup(HWND h, HDC dc) {
    const HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(h, GWLP_USERDATA));
    Menu* m = menuRec(menu);
    RECT rc;
    GetClientRect(h, &rc);
    fillSys(dc, rc, COLOR_MENU);
    raisedEdge(dc, rc);
    if (!m) return;
    int sel = -1;
    // The highlight is kept in the tracker and not in the window, so it is found by matching the
    // window handle.
    if (gTracker)
        for (const Level& L : gTracker->levels)
            if (L.wnd == h) sel = L.sel;
    const PopupLayout lay = layoutPopup(menu);
    for (const PopupBox& b : lay.boxes) {
        const MenuItem& it = m->items[static_cast<std::size_t>(b.pos)];
        const RECT& r = b.r;
        if (it.flags & MF_SEPARATOR) {
            // A two-pixel groove in the middle of the row: for a separator from 21 to 30, y is 24,
            // with the shadow on row 24 and the highlight on row 25.
            const int y = (r.top + r.bottom) / 2 - 1;
            fillSys(dc, RECT{r.left, y, r.right, y + 1}, COLOR_3DSHADOW);
            fillSys(dc, RECT{r.left, y + 1, r.right, y + 2}, COLOR_3DHILIGHT);
            continue;
        }
        const bool selected = b.pos == sel;
        const bool grayed = (it.flags & MF_GRAYED) != 0;
        if (selected) fillSys(dc, r, COLOR_HIGHLIGHT);
        const COLORREF text = selected ? GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
        const std::string label = it.text.substr(0, it.text.find('\t'));
        const std::string accel = accelText(it.text);
        RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        RECT ar{lay.accelX, r.top, r.right - kArrowColumn, r.bottom};
        // Grayed text looks engraved: a light copy shifted by one pixel goes down first and the
        // gray text over it. On the highlight bar the light copy is left out.
        if (grayed && !selected) {
            RECT s1 = tr, s2 = ar;
            OffsetRect(&s1, 1, 1);
            OffsetRect(&s2, 1, 1);
            drawMenuItemText(dc, s1, label, GetSysColor(COLOR_3DHILIGHT), DT_LEFT);
            // DT_NOPREFIX draws an ampersand in the shortcut as it is, while in the label it marks
            // the underlined letter.
            if (!accel.empty()) drawMenuItemText(dc, s2, accel, GetSysColor(COLOR_3DHILIGHT), DT_LEFT | DT_NOPREFIX);
        }
        drawMenuItemText(dc, tr, label, text, DT_LEFT);
        if (!accel.empty()) drawMenuItemText(dc, ar, accel, text, DT_LEFT | DT_NOPREFIX);
        // Made after the separator case has left the loop body, so each brush created here reaches
        // the DeleteObject below.
        HBRUSH mark = CreateSolidBrush(text);
        if (it.flags & MF_CHECKED) {
            // A check mark, seven pixels wide: three-pixel columns along a V.
            static const int top[7] = {2, 3, 4, 3, 2, 1, 0};
            const int x = r.left + 6, y = (r.top + r.bottom) / 2 - 4;
            for (int i = 0; i < 7; ++i) {
                RECT pxr{x + i, y + top[i], x + i + 1, y + top[i] + 3};
                FillRect(dc, &pxr, mark);
            }
        }
        if (it.sub) {
            // The submenu arrow: a small triangle pointing right.
            const int x = r.right - 10, y = (r.top + r.bottom) / 2;
            // Four columns, 7, 5, 3 and 1 pixels high, centred on row y.
            for (int i = 0; i < 4; ++i) {
                RECT pxr{x + i, y - 3 + i, x + i + 1, y + 4 - i};
                FillRect(dc, &pxr, mark);
            }
        }
        DeleteObject(mark);
    }
}

LRESULT CALLBACK popupProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (dc) drawPopup(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    // Claims the erase as done, since drawPopup covers the whole client area; erasing first would
    // only flicker.
    case WM_ERASEBKGND: return 1;
    // A click in the popup must not take activation away from the owner.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTCLIENT;
    // Lets other code ask a popup window for the menu it shows.
    case MN_GETHMENU: return GetWindowLongPtrA(h, GWLP_USERDATA);
    default: return DefWindowProcA(h, msg, wParam, lParam);
    }
}

Tracker makeBarTracker(HWND h) {
    Tracker t;
    t.owner = h;
    t.bar = GetMenu(h);
    return t;
}

}  // namespace

// Has to run before the first popup opens, otherwise CreateWindowExA fails and openPopup returns
// false.
void registerMenuPopupClass() {
    WNDCLASSA wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = popupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClassA(&wc);
}

// Returns false, leaving item and open as they were, unless this owner's bar is being tracked. A
// held button counts as open even before a popup exists.
bool barTrackState(HWND owner, int* item, bool* open) {
    if (!gTracker || gTracker->owner != owner || !gTracker->bar) return false;
    if (item) *item = gTracker->barSel;
    if (open) *open = !gTracker->levels.empty() || gTracker->buttonHeld;
    return true;
}

bool barButtonPressed(HWND owner, int* which) {
    if (!gTracker || gTracker->owner != owner) return false;
    if (which) *which = gTracker->pressedBarButton;
    return gTracker->pressedBarButton >= 0;
}

// The press is passed to buttonDown from the start callback, so the item opens after
// WM_ENTERMENULOOP and WM_INITMENU.
void menuMouse(HWND h, POINT screen) {
    if (gTracker || !GetMenu(h)) return;
    Tracker t = makeBarTracker(h);
    t.buttonHeld = true;
    run(t, false, t.bar, [&] { buttonDown(t, screen); });
}

// A character of 0 means plain activation: the first bar item is selected but not opened. Any
// other value is looked up as a mnemonic.
void menuKeyboard(HWND h, unsigned character) {
    if (gTracker || !win(h)) return;
    if (!GetMenu(h)) {
        // Without a menu bar, plain activation falls back to the system menu, and a letter has
        // nothing to match.
        if (character == 0 && (win(h)->style & WS_SYSMENU)) systemMenuPopup(h, false);
        else if (character != 0) MessageBeep(0);
        return;
    }
    Tracker t = makeBarTracker(h);
    run(t, false, t.bar, [&] {
        if (character == 0) {
            selectBar(t, stepItem(t.bar, -1, 1), false);
        } else {
            mnemonic(t, character);
            // The character selected nothing, so the session ends at once and does not stay on a
            // bar with no highlight.
            if (t.barSel < 0 && !t.done) t.done = true;
        }
    });
}

void menuOpenBarItem(HWND h, int pos) {
    if (gTracker || !GetMenu(h)) return;
    Tracker t = makeBarTracker(h);
    run(t, false, t.bar, [&] { openBarItem(t, pos, true); });
}

void systemMenuPopup(HWND h, bool byMouse) {
    if (gTracker || !win(h)) return;
    Window* w = win(h);
    // A maximised MDI child's system menu lives on the frame's menu bar.
    if ((w->exStyle & WS_EX_MDICHILD) && (w->style & WS_MAXIMIZE)) {
        const HWND frame = rootOf(h);
        const HMENU bar = GetMenu(frame);
        // The child's system menu is then opened as an item of the frame's bar, which lets Left
        // and Right move on to the other bar items.
        if (bar && itemAt(bar, 0) && itemAt(bar, 0)->special == Special::ChildSystemMenu) {
            menuOpenBarItem(frame, 0);
            return;
        }
    }
    const HMENU sys = GetSystemMenu(h, FALSE);
    if (!sys) return;
    // bar stays null, so the system menu is tracked as a lone popup and Escape closes it outright.
    Tracker t;
    t.owner = h;
    t.buttonHeld = byMouse;
    const NcLayout L = ncLayout(h);
    const POINT o = windowScreenOrigin(h);
    // A strip one pixel wide at the caption's left end, as high as the caption: the popup drops
    // below it, or goes above it when there is no room.
    const RECT anchor{o.x + L.caption.left, o.y + L.caption.top, o.x + L.caption.left + 1, o.y + L.caption.bottom};
    run(t, false, sys, [&] { openPopup(t, sys, 0, anchor, true, 0, !byMouse); });
}

}  // namespace platform::wm

using namespace platform::wm;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (gTracker || !menuRec(menu) || !win(owner)) return FALSE;
    Tracker t;
    t.owner = owner;
    t.notify = !(flags & TPM_NONOTIFY);
    t.returnCommand = (flags & TPM_RETURNCMD) != 0;
    t.rightButton = (flags & TPM_RIGHTBUTTON) != 0;
    t.buttonHeld = syncDown(VK_LBUTTON) || (t.rightButton && syncDown(VK_RBUTTON));
    bool opened = false;
    // The anchor is a point without size, so the alignment flags act around it: at x = 300 with
    // TPM_RIGHTALIGN, a popup 120 wide starts at 180.
    run(t, true, menu, [&] { opened = openPopup(t, menu, 0, RECT{x, y, x, y}, true, flags, false); });
    if (!opened) return FALSE;
    // 0 stands for a menu closed without a pick, so an item whose id is 0 cannot be told apart
    // from a cancel.
    if (t.returnCommand) return t.picked ? static_cast<BOOL>(t.command) : 0;
    // TRUE says that the popup was shown, not that an item was picked.
    return TRUE;
}

namespace platform {

// Open popups are searched first, then the owner's bar. Returns false if the menu is neither open
// nor that bar.
bool wmMenuItemScreenRect(HWND owner, HMENU menu, int pos, RECT& out) {
    if (gTracker)
        for (const Level& L : gTracker->levels)
            if (L.menu == menu) return popupItemScreenRect(L, pos, out);
    if (win(owner) && GetMenu(owner) == menu) return barItemScreenRect(owner, pos, out);
    return false;
}

// Listed from the outermost popup to the deepest, and empty when no menu is being tracked.
std::vector<HMENU> wmOpenPopupMenus() {
    std::vector<HMENU> out;
    if (gTracker)
        for (const Level& L : gTracker->levels) out.push_back(L.menu);
    return out;
}

bool wmInMenuMode() { return gTracker != nullptr; }

}  // namespace platform
