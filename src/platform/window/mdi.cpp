// The multiple-document interface: the "MDICLIENT" class, its children, the
// frame's and children's default procedures.
//
// While a child is maximised its system menu stands at position 0 of the
// frame's menu bar and one entry at the end carries its minimise, restore and
// close buttons (so the bar holds the child's system menu, the frame's own
// popups and that entry), and the frame's title reads "Frame - [Child]".
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi.h"
#include "platform/window/menu_internal.h"

namespace platform::wm {

// Keeps one record per MDI client window and uses it to hold the window menu, the frame's menu bar
// and the frame's title in step with the children. Messages enter through clientProc,
// DefFrameProcA and DefMDIChildProcA and meet in shared helpers: mdiActivateChild moves the
// activation, showMaximizedState and clearMaximizedState dress and undress the frame. The mdiChild
// functions further down take reports of destroyed, resized, renamed and hidden children.
// ShowWindow, SetFocus and sent messages can run program code that destroys windows, so handles
// are tested with win() and the record is fetched again after such calls.
struct MdiClient {
    HMENU windowMenu = nullptr;
    UINT firstChildId = 0;
    std::vector<HWND> children;  // creation order; child i has id firstChildId + i
    HWND active = nullptr;
    HWND maximized = nullptr;  // the child whose items are on the frame's bar
    // Remembered apart from GetMenu(frame), so that the items come off the bar that received them
    // even if the frame has been given another menu since.
    HMENU barWithItems = nullptr;
    // The title without the child's part; it is saved when a child becomes maximised.
    std::string frameTitle;
    int listed = 0;               // window-list entries in the window menu
    bool separatorAdded = false;  // the separator before them is ours
    // Counts the children placed by default; createChild takes it modulo 8 for the offset.
    int cascade = 0;
};

// Defined after MdiClient is complete, because destroying a Window also deletes the record that
// its mdi member owns.
Window::Window() = default;
Window::~Window() = default;

namespace {

const char* const kClientClass = "MDICLIENT";

// Null both for an invalid handle and for a window without an MDI record, which is why isMdiClient
// can use it as its test. The pointer lasts no longer than the client window.
MdiClient* data(HWND client) {
    Window* w = win(client);
    return w ? w->mdi.get() : nullptr;
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

HWND frameOf(HWND client) {
    Window* w = win(client);
    return w ? w->parent : nullptr;
}

// Filters the client's child list without changing its order, which the callers read as topmost
// first. The result is a copy, so a caller can restack or resize windows while it walks the list.
// Children already being destroyed are left out, so none of them is picked as the next active
// window.
std::vector<HWND> zOrderChildren(HWND client, bool visibleOnly) {
    std::vector<HWND> out;
    Window* w = win(client);
    if (!w) return out;
    for (HWND k : w->children) {
        Window* kw = win(k);
        if (!kw || !(kw->exStyle & WS_EX_MDICHILD) || kw->destroying) continue;
        if (visibleOnly && !(kw->style & WS_VISIBLE)) continue;
        out.push_back(k);
    }
    return out;
}

// Takes the window list, and the separator before it, out of the window menu.
void clearWindowList(MdiClient* d) {
    Menu* m = menuRec(d->windowMenu);
    if (m) {
        // The range comes from the last refresh, so entries of children destroyed since then are
        // still caught. With firstChildId 100 and listed 3, the ids 100 to 102 go.
        const UINT first = d->firstChildId, end = first + static_cast<UINT>(d->listed);
        m->items.erase(std::remove_if(m->items.begin(), m->items.end(),
                                      [&](const MenuItem& it) {
                                          return !it.sub && !(it.flags & MF_SEPARATOR) && it.id >= first && it.id < end;
                                      }),
                       m->items.end());
        // Only a separator that refreshWindowMenu added is taken off, so one that the program
        // itself put at the end of its menu stays.
        if (d->separatorAdded && !m->items.empty() && (m->items.back().flags & MF_SEPARATOR)) m->items.pop_back();
    }
    d->separatorAdded = false;
    d->listed = 0;
}

// Rebuilds the list from nothing each time instead of patching it, so creating, destroying,
// renaming, hiding and activating children can all share this one call.
void refreshWindowMenu(HWND client) {
    MdiClient* d = data(client);
    if (!d) return;
    clearWindowList(d);
    Menu* m = menuRec(d->windowMenu);
    if (!m) return;
    int n = 0;
    for (std::size_t i = 0; i < d->children.size(); ++i) {
        Window* kw = win(d->children[i]);
        if (!kw || !(kw->style & WS_VISIBLE)) continue;
        // The separator waits for the first visible child, so a menu without listed children gets
        // none, and an empty menu does not start with one.
        if (n == 0 && !m->items.empty()) {
            AppendMenuA(d->windowMenu, MF_SEPARATOR, 0, nullptr);
            d->separatorAdded = true;
        }
        // The number counts visible children while the id below follows the position in
        // d->children, so the two can drift apart. The first nine get a mnemonic ("&1 Report");
        // the tenth reads "10 Report", as a single key could not tell it from the first.
        const std::string label = (n < 9 ? "&" : "") + std::to_string(n + 1) + " " + kw->text;
        AppendMenuA(d->windowMenu, MF_STRING | (d->children[i] == d->active ? MF_CHECKED : 0),
                    d->firstChildId + static_cast<UINT>(i), label.c_str());
        ++n;
    }
    // This is the width of the id range, not the number of entries. Of three children with the
    // second hidden, the entries have offsets 0 and 2, and only a width of 3 lets clearWindowList
    // reach the last one.
    d->listed = static_cast<int>(d->children.size());
}

// Closes the gap a destroyed child leaves: with ids 100, 101 and 102, losing the second turns 102
// into 101. DefFrameProcA finds a child by its present id, so the window menu must be refreshed
// after this. The client must have its record here.
void renumber(HWND client) {
    MdiClient* d = data(client);
    for (std::size_t i = 0; i < d->children.size(); ++i)
        if (Window* kw = win(d->children[i])) kw->id = d->firstChildId + static_cast<UINT>(i);
}

void removeBarItems(HWND client) {
    MdiClient* d = data(client);
    if (!d) return;
    if (Menu* bar = menuRec(d->barWithItems)) {
        // The items are found by their mark and not by position, so changes the program made to
        // its bar in the meantime do no harm.
        bar->items.erase(std::remove_if(bar->items.begin(), bar->items.end(),
                                        [](const MenuItem& it) { return it.special != Special::None; }),
                         bar->items.end());
        menuChanged(bar->handle);
    }
    d->barWithItems = nullptr;
}

// Takes off earlier items first, so a second call, for the same child or another, does not double
// them. Without a menu bar or a system menu nothing is added and barWithItems stays null.
void addBarItems(HWND client, HWND child) {
    MdiClient* d = data(client);
    removeBarItems(client);
    const HWND frame = frameOf(client);
    Menu* bar = menuRec(GetMenu(frame));
    if (!bar) return;
    MenuItem sys;
    sys.flags = MF_POPUP | MF_BITMAP;
    sys.sub = GetSystemMenu(child, FALSE);
    sys.id = reinterpret_cast<UINT_PTR>(sys.sub);
    sys.special = Special::ChildSystemMenu;
    sys.specialOwner = child;
    // GetSystemMenu can create a menu, so the bar's record is looked up afresh before it is
    // changed.
    bar = menuRec(GetMenu(frame));
    if (!bar || !sys.sub) return;
    // The system menu must be item 0: DefFrameProcA answers Alt+- by opening that position.
    bar->items.insert(bar->items.begin(), sys);
    MenuItem buttons;
    buttons.flags = MF_BITMAP | MF_HELP;
    buttons.id = SC_RESTORE;
    buttons.special = Special::ChildButtons;
    buttons.specialOwner = child;
    bar->items.push_back(buttons);
    d->barWithItems = bar->handle;
    menuChanged(bar->handle);
}

// Builds the title anew from frameTitle each time, so child names do not pile up: "App" with the
// child "Doc1" gives "App - [Doc1]", and with no maximised child plain "App".
void updateFrameTitle(HWND client) {
    MdiClient* d = data(client);
    const HWND frame = frameOf(client);
    if (!d || !win(frame)) return;
    Window* child = win(d->maximized);
    std::string title = d->frameTitle;
    if (child) title += " - [" + child->text + "]";
    // Text sent as WM_SETTEXT could come back to DefFrameProcA, which would store it, child name
    // included, as the frame's own title.
    setTextNoNotify(frame, title);
}

void showMaximizedState(HWND client, HWND child) {
    MdiClient* d = data(client);
    const HWND frame = frameOf(client);
    if (!d) return;
    // Saved only when no child was maximised before. When the state passes straight from one child
    // to another, the frame's text already carries a child's name.
    if (!d->maximized && win(frame)) d->frameTitle = win(frame)->text;
    d->maximized = child;
    addBarItems(client, child);
    updateFrameTitle(client);
    if (win(frame)) DrawMenuBar(frame);
}

void clearMaximizedState(HWND client) {
    MdiClient* d = data(client);
    const HWND frame = frameOf(client);
    if (!d || !d->maximized) return;
    removeBarItems(client);
    // Reset before the title is rebuilt, as updateFrameTitle adds the child's name for as long as
    // this is set.
    d->maximized = nullptr;
    updateFrameTitle(client);
    if (win(frame)) DrawMenuBar(frame);
}

// One minimised, visible child is enough to keep a row free at the bottom: an area 600 high with a
// spacing of 24 ends at 576. The bottom edge does not rise above the top, however small the client
// is.
RECT arrangeArea(HWND client, bool leaveIconRow) {
    RECT r;
    GetClientRect(client, &r);
    if (leaveIconRow)
        for (HWND k : zOrderChildren(client, true))
            if (IsIconic(k)) {
                r.bottom = std::max<LONG>(r.top, r.bottom - GetSystemMetrics(SM_CYMINSPACING));
                break;
            }
    return r;
}

// The children that tiling and cascading place, topmost first; a maximised
// child is restored first, as those arrangements need every child normal.
std::vector<HWND> arrangeable(HWND client, WPARAM how) {
    MdiClient* d = data(client);
    // Restoring comes before the list is taken, since it can change the stacking and state that
    // the list is built from.
    if (d && d->maximized && IsZoomed(d->maximized)) ShowWindow(d->maximized, SW_RESTORE);
    std::vector<HWND> list;
    for (HWND k : zOrderChildren(client, true))
        if (!IsIconic(k) && (!(how & MDITILE_SKIPDISABLED) || IsWindowEnabled(k))) list.push_back(k);
    return list;
}

LRESULT tile(HWND client, WPARAM how) {
    const std::vector<HWND> list = arrangeable(client, how);
    if (list.empty()) return FALSE;
    const RECT area = arrangeArea(client, true);
    const int n = static_cast<int>(list.size());
    const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    // Lines side by side (columns for vertical tiling, rows for horizontal),
    // each holding one window or, beyond three windows, a share of them.
    const int lines = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    // The last lines take the windows left over. Five windows make ceil(sqrt(5)) = 3 lines with
    // base 1 and extra 2, so the lines hold 1, 2 and 2 windows.
    const int base = n / lines, extra = n % lines;
    const int along = horizontal ? height(area) : width(area);
    const int across = horizontal ? width(area) : height(area);
    int k = 0;
    for (int line = 0; line < lines; ++line) {
        const int count = base + (line >= lines - extra ? 1 : 0);
        // Both edges are worked out from the whole length, so rounding leaves no gaps and the last
        // line ends at the area's edge: 100 over three lines gives the edges 0, 33, 66 and 100.
        const int l0 = along * line / lines, l1 = along * (line + 1) / lines;
        for (int j = 0; j < count; ++j, ++k) {
            const int a0 = across * j / count, a1 = across * (j + 1) / count;
            RECT r = horizontal ? RECT{area.left + a0, area.top + l0, area.left + a1, area.top + l1}
                                : RECT{area.left + l0, area.top + a0, area.left + l1, area.top + a1};
            SetWindowPos(list[static_cast<std::size_t>(k)], nullptr, r.left, r.top, width(r), height(r), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return TRUE;
}

LRESULT cascade(HWND client, WPARAM how) {
    const std::vector<HWND> list = arrangeable(client, how);
    if (list.empty()) return FALSE;
    const RECT area = arrangeArea(client, true);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int n = static_cast<int>(list.size());
    // Each further window costs one step of size, but not below two thirds of the area. With a
    // width of 900 and a step of 23, four windows are 831 wide; twenty would leave 463 and so get
    // 600.
    const int cx = std::max(width(area) - step * (n - 1), width(area) * 2 / 3);
    const int cy = std::max(height(area) - step * (n - 1), height(area) * 2 / 3);
    // The number of offsets that fit before a window would leave the area, after which the cascade
    // starts again at the corner. An area of 900 by 600 with windows of 600 by 400 and step 23
    // gives min(13, 8) + 1 = 9, so the tenth window is back at offset 0.
    const int slots = std::max(1, std::min((width(area) - cx) / step, (height(area) - cy) / step) + 1);
    // The bottom window first, so the active one ends up in front, last.
    for (int i = 0; i < n; ++i) {
        const HWND k = list[static_cast<std::size_t>(n - 1 - i)];
        const int off = (i % slots) * step;
        SetWindowPos(k, HWND_TOP, area.left + off, area.top + off, cx, cy, SWP_NOACTIVATE);
    }
    return TRUE;
}

LRESULT arrangeIcons(HWND client) {
    RECT area;
    GetClientRect(client, &area);
    const int sx = GetSystemMetrics(SM_CXMINSPACING), sy = GetSystemMetrics(SM_CYMINSPACING);
    const int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
    const int perRow = std::max(1, width(area) / sx);
    int slot = 0;
    MdiClient* d = data(client);
    if (!d) return FALSE;
    // Goes by creation order and not z-order, so activating a child does not shuffle the icons.
    // The loop runs on a copy because moving windows can run program code that changes the list.
    for (HWND k : std::vector<HWND>(d->children)) {
        if (!IsIconic(k) || !IsWindowVisible(k)) continue;
        // Slots fill from the bottom left, row upon row: with four to a row, slot 5 is the second
        // place in the second row from the bottom.
        const int x = (slot % perRow) * sx, y = height(area) - (slot / perRow + 1) * sy;
        SetWindowPos(k, nullptr, x, y, cw, ch, SWP_NOZORDER | SWP_NOACTIVATE);
        ++slot;
    }
    return TRUE;
}

// Creates the child normal and hidden, enters it in the list, and only then shows, sizes and
// activates it, so that the code reacting to those changes finds a child it knows.
HWND createChild(HWND client, const MDICREATESTRUCTA* mcs) {
    MdiClient* d = data(client);
    Window* cw = win(client);
    if (!d || !mcs || !cw) return nullptr;
    DWORD style = mcs->style;
    if (cw->style & MDIS_ALLCHILDSTYLES) {
        style |= WS_CHILD;
    } else {
        // Without MDIS_ALLCHILDSTYLES just four bits of the caller's style count; the rest is
        // fixed, so such a child is visible and has a full frame whatever was asked for.
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
    }
    // A new child also opens maximised when another child is maximised now, provided it has a
    // maximise box.
    const bool wantMax = (style & WS_MAXIMIZE) || (win(d->maximized) && (style & WS_MAXIMIZEBOX));
    const bool wantMin = (style & WS_MINIMIZE) != 0;
    const bool visible = (style & WS_VISIBLE) != 0;
    style &= ~(WS_MAXIMIZE | WS_MINIMIZE | WS_VISIBLE);
    RECT area;
    GetClientRect(client, &area);
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    if (x == CW_USEDEFAULT) {
        // A default x sets y too, whatever the caller gave for y. After eight children the offsets
        // start again at 0.
        x = y = step * (d->cascade % 8);
        ++d->cascade;
    }
    if (cx == CW_USEDEFAULT) {
        cx = width(area) * 3 / 4;
        cy = height(area) * 3 / 4;
    }
    if (cy == CW_USEDEFAULT) cy = height(area) * 3 / 4;
    const UINT id = d->firstChildId + static_cast<UINT>(d->children.size());
    const HWND child = CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), mcs->hOwner,
                                       const_cast<MDICREATESTRUCTA*>(mcs));
    // Creation runs the child's own procedure, which may have destroyed the client, so the record
    // is fetched again before it is used.
    if (!child || !(d = data(client))) return nullptr;
    d->children.push_back(child);
    renumber(client);
    // Minimised wins over maximised when both are asked for.
    if (wantMin) ShowWindow(child, visible ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    if (visible && win(child)) {
        if (wantMax && !wantMin) ShowWindow(child, SW_SHOWMAXIMIZED);
        else if (!wantMin) ShowWindow(child, SW_SHOWNA);
        if (win(child)) mdiActivateChild(client, child);
    }
    refreshWindowMenu(client);
    return win(child) ? child : nullptr;
}

// Going back takes the bottom window whatever `from` is, because WM_MDINEXT sends the window it
// leaves to the back. From A, B, C, next gives B, C, A; previous then fetches A from the bottom
// and restores the first order.
HWND nextChild(HWND client, HWND from, bool previous) {
    const std::vector<HWND> list = zOrderChildren(client, true);
    if (list.empty()) return nullptr;
    if (previous) return list.back();
    auto it = std::find(list.begin(), list.end(), from);
    // The last window wraps round to the top one, unless it is alone, which gives null. A `from`
    // that is not in the list, such as a hidden child, also leads to the top window.
    if (it == list.end() || it + 1 == list.end()) return list.size() > 1 || it == list.end() ? list.front() : nullptr;
    return *(it + 1);
}

LRESULT CALLBACK clientProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // A sunken edge, as Windows 95 gives the MDI client.
        if (Window* w = win(h)) w->exStyle |= WS_EX_CLIENTEDGE;
        return DefWindowProcA(h, msg, wParam, lParam);
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        Window* w = win(h);
        // From here on data() finds the window; messages that arrive earlier meet a null record.
        // Creation parameters are optional: without them there is no window menu and the ids start
        // at 0.
        w->mdi = std::make_unique<MdiClient>();
        if (ccs) {
            w->mdi->windowMenu = ccs->hWindowMenu;
            w->mdi->firstChildId = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_MDICREATE: return reinterpret_cast<LRESULT>(createChild(h, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        // Handles that are not direct children of this client are ignored.
        if (win(child) && win(child)->parent == h) DestroyWindow(child);
        return 0;
    }
    case WM_MDIACTIVATE: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        // An icon is opened only while some child is maximised; otherwise activating it leaves it
        // minimised.
        if (IsIconic(child) && data(h) && data(h)->maximized) ShowWindow(child, SW_RESTORE);
        mdiActivateChild(h, child);
        return 0;
    }
    case WM_MDIGETACTIVE: {
        bool max = false;
        const HWND a = mdiActiveChild(h, &max);
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = max ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDINEXT: {
        MdiClient* d = data(h);
        // A null wParam stands for the active child.
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : (d ? d->active : nullptr);
        const HWND next = nextChild(h, from, lParam != 0);
        if (!next || next == from) return 0;
        mdiActivateChild(h, next);
        // Moving on sends the window left behind to the back.
        if (!lParam && win(from)) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDIMAXIMIZE: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        if (win(child) && win(child)->parent == h) {
            ShowWindow(child, SW_MAXIMIZE);
            mdiActivateChild(h, child);
        }
        return 0;
    }
    case WM_MDIRESTORE: {
        const HWND child = reinterpret_cast<HWND>(wParam);
        if (win(child) && win(child)->parent == h) ShowWindow(child, SW_RESTORE);
        return 0;
    }
    case WM_MDITILE: return tile(h, wParam);
    case WM_MDICASCADE: return cascade(h, wParam);
    case WM_MDIICONARRANGE: return arrangeIcons(h);
    case WM_MDISETMENU: {
        MdiClient* d = data(h);
        const HWND frame = frameOf(h);
        if (!d) return 0;
        const HMENU old = GetMenu(frame);
        const HMENU frameMenu = reinterpret_cast<HMENU>(wParam);
        const HMENU windowMenu = reinterpret_cast<HMENU>(lParam);
        // A null or invalid handle leaves that menu as it is, so a program can replace either menu
        // alone. The list must be cleared before windowMenu changes, since clearWindowList works
        // on the menu stored there.
        if (windowMenu && IsMenu(windowMenu) && windowMenu != d->windowMenu) {
            // The list moves to the new window menu.
            clearWindowList(d);
            d->windowMenu = windowMenu;
        }
        if (frameMenu && IsMenu(frameMenu) && frameMenu != old) {
            // The maximised child's items leave the old bar before the exchange and go onto the
            // new one after it, so the old menu is handed back without them.
            const HWND maxChild = d->maximized;
            if (maxChild) removeBarItems(h);
            SetMenu(frame, frameMenu);
            if (maxChild && win(maxChild)) addBarItems(h, maxChild);
        }
        refreshWindowMenu(h);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
        refreshWindowMenu(h);
        return reinterpret_cast<LRESULT>(GetMenu(frameOf(h)));
    case WM_SIZE: {
        MdiClient* d = data(h);
        // A maximised child keeps filling the client as the client changes size.
        if (d && win(d->maximized) && IsZoomed(d->maximized)) {
            const RECT r = maximizedRect(d->maximized);
            SetWindowPos(d->maximized, nullptr, r.left, r.top, width(r), height(r), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return DefWindowProcA(h, msg, wParam, lParam);
    }
    case WM_SETFOCUS: {
        MdiClient* d = data(h);
        // The client passes the focus on to the active child and keeps it when there is none or it
        // is minimised.
        if (d && win(d->active) && !IsIconic(d->active)) SetFocus(d->active);
        return 0;
    }
    default: return DefWindowProcA(h, msg, wParam, lParam);
    }
}

}  // namespace

void registerMdiClientClass() {
    WNDCLASSA wc;
    wc.style = 0;
    wc.lpfnWndProc = clientProc;
    // A class brush may be a system colour index plus one; the one keeps colour 0 from looking
    // like a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = kClientClass;
    RegisterClassA(&wc);
}

bool isMdiClient(HWND h) { return data(h) != nullptr; }

// Looks one level up only: a control inside an MDI child gets null.
HWND mdiClientOf(HWND child) {
    Window* w = win(child);
    return w && isMdiClient(w->parent) ? w->parent : nullptr;
}

// A stored handle that is no longer valid counts as no active child, and the flag is then false.
HWND mdiActiveChild(HWND client, bool* maximized) {
    MdiClient* d = data(client);
    const HWND a = d && win(d->active) ? d->active : nullptr;
    if (maximized) *maximized = a && IsZoomed(a);
    return a;
}

// Moves the activation from the old child to `child`; null only takes it away. Asking for the
// child that is already active returns at once, which ends the loop in which the focus activates a
// child and activating it sets the focus.
void mdiActivateChild(HWND client, HWND child) {
    MdiClient* d = data(client);
    if (!d || d->active == child) return;
    if (child && (!win(child) || win(child)->parent != client)) return;
    const HWND old = win(d->active) ? d->active : nullptr;
    // The maximised state passes to the child that becomes active.
    if (old && child && IsZoomed(old) && (win(child)->style & WS_MAXIMIZEBOX)) {
        ShowWindow(child, SW_SHOWMAXIMIZED);
        if (win(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
        if (!(d = data(client))) return;
    }
    // Set before any message goes out, so a handler that asks for the same child again finds it
    // active. ShowWindow above may have destroyed the child, hence the new test.
    d->active = child && win(child) ? child : nullptr;
    if (old && win(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        if (win(old)) send(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    // The old child's handlers may have destroyed the new one or activated a third; the rest is
    // then skipped so as not to overrule that.
    if (child && win(child) && (d = data(client)) && d->active == child) {
        setWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const bool frameActive = state().active == rootOf(client);
        if (win(child)) send(child, WM_NCACTIVATE, frameActive ? TRUE : FALSE, 0);
        if (win(child)) send(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        // The focus moves only within the active frame; otherwise activating a child in the
        // background would pull the keyboard away from another window.
        if (win(child) && frameActive && (d = data(client)) && d->active == child && !IsIconic(child)) SetFocus(child);
    }
    // Moves the check mark to the child that is active now.
    refreshWindowMenu(client);
    if ((d = data(client)) && d->maximized) updateFrameTitle(client);
}

void mdiChildDestroyed(HWND client, HWND child) {
    MdiClient* d = data(client);
    if (!d) return;
    // Read first, because clearMaximizedState resets the field and the answer is needed again to
    // choose how the next child is shown.
    const bool wasMax = d->maximized == child;
    d->children.erase(std::remove(d->children.begin(), d->children.end(), child), d->children.end());
    renumber(client);
    if (wasMax) clearMaximizedState(client);
    if (!(d = data(client))) return;
    if (d->active == child) {
        // Cleared before the successor is activated, so that mdiActivateChild sends no
        // deactivation messages to the child going away.
        d->active = nullptr;
        HWND next = nullptr;
        for (HWND k : zOrderChildren(client, true))
            if (k != child) {
                next = k;
                break;
            }
        if (next) {
            // The successor, the topmost visible child left, inherits the maximised state if it
            // has a maximise box.
            if (wasMax && (win(next)->style & WS_MAXIMIZEBOX)) ShowWindow(next, SW_SHOWMAXIMIZED);
            mdiActivateChild(client, next);
        } else if (state().focus == child || isDescendant(child, state().focus)) {
            // With no child left to take it, a focus that was in the destroyed child goes to the
            // client instead of being lost.
            SetFocus(client);
        }
    }
    refreshWindowMenu(client);
}

void mdiChildStateChanged(HWND child, bool wasMaximized, bool) {
    const HWND client = mdiClientOf(child);
    MdiClient* d = data(client);
    if (!d) return;
    if (IsZoomed(child)) {
        // One maximised child at a time.
        const HWND other = d->maximized;
        // Restoring the other child can lead back here and clear the maximised state;
        // showMaximizedState then saves the plain title anew.
        if (other && other != child && win(other) && IsZoomed(other)) ShowWindow(other, SW_SHOWNOACTIVATE);
        showMaximizedState(client, child);
    } else if (d->maximized == child || wasMaximized) {
        // A child that loses its maximised state undresses the frame only if the frame still shows
        // that child; by now another may have taken its place.
        if ((d = data(client)) && d->maximized == child) clearMaximizedState(client);
    }
}

void mdiChildTitleChanged(HWND child) {
    const HWND client = mdiClientOf(child);
    MdiClient* d = data(client);
    if (!d) return;
    // During creation a child's title can be set before the child is in the list; createChild
    // refreshes the menu itself at the end.
    if (std::find(d->children.begin(), d->children.end(), child) != d->children.end()) refreshWindowMenu(client);
    if (d->maximized == child) updateFrameTitle(client);
}

void mdiChildVisibilityChanged(HWND child) {
    const HWND client = mdiClientOf(child);
    if (data(client)) refreshWindowMenu(client);
}

}  // namespace platform::wm

using namespace platform::wm;

// Handles what a frame owes its MDI client and leaves the rest to DefWindowProcA. When `client`
// has no MDI record, the cases that need one fall through to the default.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!win(frame)) return 0;
    MdiClient* d = data(client);
    switch (msg) {
    case WM_COMMAND:
        if (d) {
            const UINT id = LOWORD(wParam);
            // Window-menu commands are recognised by the child's present id. An id that belongs to
            // no child goes on to the default procedure.
            for (HWND k : std::vector<HWND>(d->children)) {
                Window* kw = win(k);
                if (!kw || kw->id != id) continue;
                if (IsIconic(k)) ShowWindow(k, SW_RESTORE);
                mdiActivateChild(client, k);
                return 0;
            }
        }
        break;
    case WM_SIZE:
        // The client fills the frame's whole client area. A program that wants room for a toolbar
        // must size the client itself and not pass WM_SIZE on.
        if (win(client)) MoveWindow(client, 0, 0, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (win(client)) {
            SetFocus(client);
            return 0;
        }
        break;
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's.
        if (d && win(d->active)) send(d->active, WM_NCACTIVATE, wParam, 0);
        break;
    case WM_SETTEXT:
        if (d && d->maximized) {
            // While a child is maximised only the frame's own part changes: "New" becomes "New -
            // [Doc1]". Passing the message on would put up the bare title.
            d->frameTitle = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            updateFrameTitle(client);
            return TRUE;
        }
        break;
    case WM_MENUCHAR:
        // '-' opens a maximised child's system menu, which heads the bar.
        if (d && d->maximized && LOWORD(wParam) == '-') return static_cast<LRESULT>(MAKELONG(0, MNC_EXECUTE));
        break;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing. A maximised child's system menu opens from the bar, that of
        // another child at the child itself.
        if (d && (wParam & 0xFFF0) == SC_KEYMENU && lParam == '-' && win(d->active)) {
            if (IsZoomed(d->active)) menuOpenBarItem(frame, 0);
            else systemMenuPopup(d->active, false);
            return 0;
        }
        if (d && ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW)) {
            send(client, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcA(frame, msg, wParam, lParam);
}

// Turns a child's system commands and focus changes into activation by the client. A window whose
// parent is not an MDI client gets plain default handling.
LRESULT DefMDIChildProcA(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = win(child);
    if (!w) return 0;
    const HWND client = mdiClientOf(child);
    if (!client) return DefWindowProcA(child, msg, wParam, lParam);
    switch (msg) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            if (!mayOpenIcon(child)) return 0;
            ShowWindow(child, SW_SHOWMAXIMIZED);
            mdiActivateChild(client, child);
            return 0;
        case SC_RESTORE:
            if (!mayOpenIcon(child)) return 0;
            ShowWindow(child, SW_RESTORE);
            mdiActivateChild(client, child);
            return 0;
        case SC_MINIMIZE: ShowWindow(child, SW_MINIMIZE); return 0;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            // Names this child as the starting point, so the step counts from it even if another
            // child is active.
            send(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        case SC_KEYMENU:
            if (lParam == '-') {
                systemMenuPopup(child, false);
                return 0;
            }
            // Any other menu key belongs to the frame's menu bar.
            send(rootOf(child), WM_SYSCOMMAND, wParam, lParam);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // A maximised child has to keep filling the client, so moving and sizing are
            // swallowed.
            if (IsZoomed(child)) return 0;
            break;
        default: break;
        }
        break;
    case WM_CHILDACTIVATE: mdiActivateChild(client, child); return 0;
    case WM_SETFOCUS:
        if (mdiActiveChild(client) != child) mdiActivateChild(client, child);
        return 0;
    // The frame answers for the child, so '-' also reaches a maximised child's system menu from
    // here.
    case WM_MENUCHAR: return send(rootOf(child), WM_MENUCHAR, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(child, msg, wParam, lParam);
}

// To be called from the message loop before a message is dispatched; TRUE means the key was used
// and must not be dispatched as well. A disabled active child gets no shortcuts.
BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
    if (!msg || !data(client)) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    const HWND active = mdiActiveChild(client);
    if (!active || !IsWindowEnabled(active)) return FALSE;
    // Uses the state as of the message read last, so Ctrl or Shift released since the key was
    // pressed still counts.
    const bool ctrl = syncDown(VK_CONTROL), shift = syncDown(VK_SHIFT);
    const WPARAM vk = msg->wParam;
    WPARAM cmd = 0;
    LPARAM arg = 0;
    if (ctrl && vk == static_cast<WPARAM>(VK_F4)) cmd = SC_CLOSE;
    else if (ctrl && (vk == static_cast<WPARAM>(VK_F6) || vk == static_cast<WPARAM>(VK_TAB))) cmd = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else if (msg->message == WM_SYSKEYDOWN && (vk == static_cast<WPARAM>(VK_OEM_MINUS) || vk == static_cast<WPARAM>(VK_SUBTRACT))) {
        cmd = SC_KEYMENU;
        arg = '-';
    }
    if (!cmd) return FALSE;
    // Sent to the child and not carried out here, so the child's own procedure sees the command
    // first and can, for example, ask about unsaved work before closing.
    send(active, WM_SYSCOMMAND, cmd, arg);
    return TRUE;
}
