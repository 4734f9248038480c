// Window records: the registry of live windows, creation and destruction,
// the tree of parents, owners and children, window longs, text and
// properties.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

// Keeps a record for each live window, found by handle, and carries out the calls that create,
// destroy, relate and describe windows. CreateWindowExA registers the record, links it under a
// parent or among the top-level windows, and then lets the window procedure accept or refuse it
// through messages; DestroyWindow takes the same links apart. Records, z-order lists, focus and
// capture sit in the one State returned here. A window procedure may destroy windows while it
// handles a message, so after a send the code looks the handle up again with win() and does not
// rely on an older pointer.
State& state() {
    static State s;
    return s;
}

namespace {

// Serial 5 becomes handle 0x50. Serials only count up, so the handle of a destroyed window finds
// no record instead of a newer window's.
HWND handleFor(std::uintptr_t serial) { return reinterpret_cast<HWND>(serial << 4); }
std::uintptr_t keyOf(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

LRESULT desktopProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(h, msg, wParam, lParam); }

// Built once and kept for the life of the program, because the desktop's record holds a pointer to
// it. The background follows the Win32 convention of a system colour index plus one in place of a
// brush.
WindowClass& desktopClass() {
    static WindowClass c = [] {
        WindowClass d;
        d.name = "#32769";
        d.key = d.name;
        d.proc = desktopProc;
        d.background = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BACKGROUND + 1));
        return d;
    }();
    return c;
}

}  // namespace

// Null for a null, unknown or destroyed handle. The registry owns the record; the pointer survives
// the creation of other windows, as each record has its own allocation, but dies when freeWindow
// erases the entry.
Window* win(HWND h) {
    if (!h) return nullptr;
    auto& S = state();
    auto it = S.windows.find(keyOf(h));
    return it == S.windows.end() ? nullptr : it->second.get();
}

// The desktop record is made on first use. It is registered like other windows but is not put in
// topLevels and gets no native window, so callers that walk the top-level list do not meet it.
HWND desktopWindow() {
    auto& S = state();
    if (!S.desktop) {
        auto w = std::make_unique<Window>();
        w->handle = handleFor(S.nextSerial++);
        w->cls = &desktopClass();
        w->proc = desktopProc;
        w->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
        const SIZE s = screenSize();
        w->rect = RECT{0, 0, s.cx, s.cy};
        w->client = w->rect;
        w->ncDirty = false;
        S.desktop = w->handle;
        S.windows.emplace(keyOf(w->handle), std::move(w));
    }
    return S.desktop;
}

// The desktop has no parent either, so it has to be told apart by its handle.
bool isTopLevel(const Window* w) { return w && !w->parent && w->handle != state().desktop; }

HWND rootOf(HWND h) {
    Window* w = win(h);
    while (w && w->parent) w = win(w->parent);
    return w ? w->handle : nullptr;
}

// Walks up the parent links only: a window is not its own descendant, and an owned window does not
// count as a descendant of its owner.
bool isDescendant(HWND ancestor, HWND h) {
    Window* w = win(h);
    if (!w || !ancestor) return false;
    while (w && w->parent) {
        if (w->parent == ancestor) return true;
        w = win(w->parent);
    }
    return false;
}

// The list is chosen by the current parent link, so whoever moves or removes a window must fetch
// it before changing that link. A parent, where there is one, must still be live.
std::vector<HWND>& siblingsOf(Window* w) {
    if (w->parent) return win(w->parent)->children;
    return state().topLevels;
}

// A child's rect is relative to its parent's client area, and a client rect is relative to its own
// window's corner, so both are added at each level. A child at 10,10 in a window at 100,50 whose
// client area starts at 4,23 lies at 114,83 on screen.
POINT windowScreenOrigin(HWND h) {
    POINT p{0, 0};
    Window* w = win(h);
    while (w) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        Window* parent = win(w->parent);
        if (parent) {
            p.x += parent->client.left;
            p.y += parent->client.top;
        }
        w = parent;
    }
    return p;
}

POINT clientScreenOrigin(HWND h) {
    POINT p = windowScreenOrigin(h);
    if (Window* w = win(h)) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

RECT windowScreenRect(HWND h) {
    Window* w = win(h);
    if (!w) return RECT{};
    const POINT o = windowScreenOrigin(h);
    return RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
}

// The same rectangle measured from the corner of the top-level window, frame included, and not
// from its client area.
RECT rectInRoot(HWND h) {
    const RECT r = windowScreenRect(h);
    const POINT o = windowScreenOrigin(rootOf(h));
    return RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
}

LRESULT send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageA(h, msg, wParam, lParam); }

// Stores the text without sending the window a message, then brings the places that show it up to
// date: the caption, the native title of a top-level window, and the MDI bookkeeping for an MDI
// child.
void setTextNoNotify(HWND h, const std::string& text) {
    Window* w = win(h);
    if (!w) return;
    w->text = text;
    if (w->style & WS_CAPTION) w->ncDirty = true;
    if (isTopLevel(w)) backend().setNativeTitle(h, w->text);
    if (w->exStyle & WS_EX_MDICHILD) mdiChildTitleChanged(h);
}

namespace {

// Where a top-level window goes when the program leaves the choice to us:
// down and to the right of the last one, wrapping before the screen's edge.
RECT defaultTopLevelRect(int x, int y, int cx, int cy) {
    static int cascade = 0;
    const SIZE s = screenSize();
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // A default width brings a default height with it, whatever cy holds: a 1024 by 768 screen
    // gives 768 by 576.
    if (cx == CW_USEDEFAULT) {
        cx = s.cx * 3 / 4;
        cy = s.cy * 3 / 4;
    }
    if (x == CW_USEDEFAULT) {
        // A default x likewise overrides y. With a step of 24 the windows start at 0, 24 and so on
        // up to 168, and the ninth is back at 0.
        x = y = step * (cascade % 8);
        ++cascade;
    }
    if (cy == CW_USEDEFAULT) cy = s.cy * 3 / 4;
    return RECT{x, y, x + cx, y + cy};
}

void freeWindow(HWND h);

// WM_DESTROY goes from the top down, the parent before its children, while all the records still
// exist. freeWindow then runs the other way, children first.
void sendDestroy(HWND h) {
    if (!win(h)) return;
    send(h, WM_DESTROY);
    Window* w = win(h);
    if (!w) return;
    // A copy, because handlers may add or remove children during the walk; win() below passes over
    // those already gone.
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        if (Window* kw = win(k)) {
            // Marked first, so that a handler calling DestroyWindow on this child gets FALSE and
            // does not start a second teardown.
            kw->destroying = true;
            sendDestroy(k);
        }
}

// Sends WM_NCDESTROY, then removes every trace of the window from the shared state. Children go
// first, since siblingsOf needs their parent's record to unlink them.
void freeWindow(HWND h) {
    Window* w = win(h);
    if (!w) return;
    // Each child erases itself from the parent's list as it is freed, so the loop needs its own
    // copy.
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) freeWindow(k);
    if (!win(h)) return;
    send(h, WM_NCDESTROY);
    w = win(h);
    if (!w) return;
    auto& S = state();
    // Done after the last message, so that timers which the WM_NCDESTROY handler sets are removed
    // too.
    killTimersOf(h);
    releaseDCsOf(h);
    if (w->menu && isTopLevel(w)) DestroyMenu(w->menu);
    if (w->sysMenu) DestroyMenu(w->sysMenu);
    // Posted messages for the window die with it.
    S.posted.erase(std::remove_if(S.posted.begin(), S.posted.end(), [h](const MSG& m) { return m.hwnd == h; }),
                   S.posted.end());
    if (S.focus == h) S.focus = nullptr;
    if (S.capture == h) S.capture = nullptr;
    if (S.active == h) S.active = nullptr;
    // Both the top-level test and the sibling list read the record, so they come before it is
    // erased at the end.
    const bool top = isTopLevel(w);
    auto& sib = siblingsOf(w);
    sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    if (top) backend().destroyNative(h);
    else if (Window* parent = win(w->parent)) {
        (void)parent;
        markDrawn(w->parent);
    }
    // Balances the count that createWindow raised just before it registered the record.
    w->cls->liveWindows--;
    S.windows.erase(keyOf(h));
}

}  // namespace
}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace {

// Reset at the start of each CreateWindowExA. A creation nested in a message handler writes the
// same flag, so it has to be read straight after the call it is about.
bool creationLackedMemory = false;
int failingCreations = 0;  // the test seam's count

// The body of CreateWindowExA; `made` gets the handle as soon as there is
// one, so that a creation that runs out of memory half way can be undone.
HWND createWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param, HWND& made) {
    // Builds the record, links it, and then runs the creation messages. Failures before the record
    // is registered simply return null; later ones have to go through DestroyWindow.
    ensureSystemClasses();
    WindowClass* cls = findClass(className);
    if (!cls) return nullptr;
    auto& S = state();
    const HWND desk = desktopWindow();
    HWND parentH = nullptr;
    HWND ownerH = nullptr;
    if (style & WS_CHILD) {
        // A child needs a live parent other than the desktop; for other windows the same argument
        // names an owner, and the desktop or null means none.
        if (!win(parent) || parent == desk) return nullptr;
        parentH = parent;
    } else if (parent && parent != desk) {
        if (!win(parent)) return nullptr;
        // An owner is a top-level window: when the caller names a control inside a dialog, the
        // dialog becomes the owner.
        ownerH = rootOf(parent);
    }
    // For a child window the menu argument carries the control id, so it is not checked as a menu
    // there.
    if (!(style & WS_CHILD) && menu && !IsMenu(menu)) return nullptr;

    auto rec = std::make_unique<Window>();
    Window* w = rec.get();
    w->handle = reinterpret_cast<HWND>(S.nextSerial++ << 4);
    const HWND h = w->handle;
    made = h;
    w->cls = cls;
    w->proc = cls->proc;
    // The window starts hidden whatever the caller asked for. ShowWindow at the end makes it
    // visible, once the creation messages have been accepted.
    w->style = style & ~WS_VISIBLE;
    // Overlapped windows always have a caption.
    if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    w->exStyle = exStyle;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    w->instance = instance;
    w->parent = parentH;
    w->owner = ownerH;
    if (style & WS_CHILD) w->id = reinterpret_cast<UINT_PTR>(menu);
    else w->menu = menu;

    if (style & WS_CHILD) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    } else if (x == CW_USEDEFAULT || width == CW_USEDEFAULT) {
        w->rect = defaultTopLevelRect(x, y, width, height);
    } else {
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    }
    // For now the client area covers the whole window; recalcNonClient works out the real one
    // after WM_NCCREATE.
    w->client = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    cls->liveWindows++;
    // The registry takes over the record here, and from this point the handle can be looked up by
    // the code that handles messages.
    S.windows.emplace(reinterpret_cast<std::uintptr_t>(h), std::move(rec));

    if (parentH) win(parentH)->children.push_back(h);  // new children go to the bottom: creation order is tab order
    else zOrderInsert(h, HWND_TOP);

    // A top-level window without a menu of its own is born with its class's menu.
    if (!parentH && !menu && cls->hasMenuName) {
        LPCSTR name = cls->menuName.c_str();
        std::string numeric;
        // A class menu name such as "#120" stands for the numeric resource 120 and not for a
        // resource with that text as its name.
        if (cls->menuName[0] == '#') name = MAKEINTRESOURCEA(std::strtoul(cls->menuName.c_str() + 1, nullptr, 10));
        if (HMENU m = LoadMenuA(cls->instance, name)) win(h)->menu = m;
    }

    // Resizable and overlapped windows keep to their tracking limits from the start.
    if (!parentH && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
        MINMAXINFO mmi;
        minMaxInfo(h, mmi);
        if (Window* cw = win(h)) {
            // Only the upper limit is applied: a width of 2000 with a maximum of 1600 becomes
            // 1600, while a small size stays as asked.
            const int cx = std::clamp<int>(cw->rect.right - cw->rect.left, 0, mmi.ptMaxTrackSize.x);
            const int cy = std::clamp<int>(cw->rect.bottom - cw->rect.top, 0, mmi.ptMaxTrackSize.y);
            cw->rect.right = cw->rect.left + cx;
            cw->rect.bottom = cw->rect.top + cy;
        }
    }
    if (!win(h)) return nullptr;
    // The native window exists before the first creation message is sent. Child windows get none
    // of their own.
    if (!parentH) backend().createNative(h);

    CREATESTRUCTA cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    // Position and size are those after defaults and limits were applied, so a handler does not
    // see CW_USEDEFAULT, while the style is the caller's own, WS_VISIBLE included.
    cs.x = win(h)->rect.left;
    cs.y = win(h)->rect.top;
    cs.cx = win(h)->rect.right - win(h)->rect.left;
    cs.cy = win(h)->rect.bottom - win(h)->rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A zero answer refuses the window. It is already registered and linked, so it has to be
    // destroyed and not just dropped.
    if (!send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!win(h)) return nullptr;
    recalcNonClient(h);
    if (!win(h)) return nullptr;
    // Everything is to be painted once the window shows.
    invalidate(h, nullptr, true, false);
    // Here the refusal is -1, unlike WM_NCCREATE; 0 lets the creation go on.
    if (send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!win(h)) return nullptr;
    if (parentH && !(exStyle & WS_EX_NOPARENTNOTIFY) && win(parentH))
        send(parentH, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(win(h)->id)),
             reinterpret_cast<LPARAM>(h));
    if (!win(h)) return nullptr;

    // Minimised or maximised at birth (the MDI client handles its own children).
    const bool mdiChild = (exStyle & WS_EX_MDICHILD) != 0;
    if (!mdiChild && (style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        // The state bits are taken off so that ShowWindow starts from a normal window and makes
        // the change itself.
        win(h)->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        const bool visible = (style & WS_VISIBLE) != 0;
        if (style & WS_MAXIMIZE) ShowWindow(h, visible ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
        else ShowWindow(h, visible ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
        // The calls above may have shown a window that was not created visible, so it is hidden
        // again.
        if (!visible && win(h)) ShowWindow(h, SW_HIDE);
    } else if (style & WS_VISIBLE) {
        ShowWindow(h, SW_SHOW);
    }
    // Showing the window may run handlers that destroy it, and then the caller must not get a dead
    // handle.
    return win(h) ? h : nullptr;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    creationLackedMemory = false;
    HWND made = nullptr;
    try {
        // The forced failure comes before any work, so there is no half-made window to undo.
        if (failingCreations > 0) {
            --failingCreations;
            throw std::bad_alloc();
        }
        return createWindow(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param,
                            made);
    } catch (const std::bad_alloc&) {
        // As the system's call does: no window, and the caller told why.
        creationLackedMemory = true;
        // The undoing sends messages and may run out of memory in turn. That second failure is
        // swallowed, so the caller still gets a plain null.
        try {
            if (made && IsWindow(made)) DestroyWindow(made);
        } catch (const std::bad_alloc&) {
        }
        return nullptr;
    }
}

bool platformWindowCreationLackedMemory() { return creationLackedMemory; }

// A count of 2 makes the next two CreateWindowExA calls fail as if memory had run out; zero or
// less switches this off.
void platformFailWindowCreations(int count) { failingCreations = count > 0 ? count : 0; }

// Order matters here: owned windows go first, then the window is hidden and its parent told, and
// only then are the destroy messages sent and the records freed. If a handler finishes the job
// midway, the answer is still TRUE.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w || hwnd == state().desktop || w->destroying) return FALSE;
    // Set before any message goes out, so a handler that destroys the same window again gets FALSE
    // and does not recurse.
    w->destroying = true;
    auto& S = state();

    if ((w->exStyle & WS_EX_MDICHILD) && isMdiClient(w->parent)) mdiChildDestroyed(w->parent, hwnd);
    if (!win(hwnd)) return TRUE;

    // Owned windows go first.
    for (;;) {
        HWND owned = nullptr;
        for (HWND t : S.topLevels)
            if (Window* tw = win(t); tw && tw->owner == hwnd && !tw->destroying) owned = t;
        // The search starts afresh each time, because destroying one window may remove others. It
        // comes to an end since DestroyWindow marks each window it accepts and the search passes
        // over marked ones.
        if (!owned) break;
        DestroyWindow(owned);
    }
    if (!win(hwnd)) return TRUE;

    if (win(hwnd)->style & WS_VISIBLE)
        setWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    windowGoneOrHidden(hwnd);
    if (!win(hwnd)) return TRUE;

    w = win(hwnd);
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && win(w->parent))
        send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
             reinterpret_cast<LPARAM>(hwnd));
    if (!win(hwnd)) return TRUE;

    sendDestroy(hwnd);
    freeWindow(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return win(hwnd) ? TRUE : FALSE; }

// A window counts as visible only if it and all its parents carry WS_VISIBLE. The owner's state
// plays no part, and neither does being covered by another window.
BOOL IsWindowVisible(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    while (w) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        w = win(w->parent);
    }
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = win(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call worked: enabling
// an enabled window gives FALSE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable) {
        if (!wasDisabled) return FALSE;
        w->style &= ~WS_DISABLED;
        send(hwnd, WM_ENABLE, TRUE);
    } else {
        if (wasDisabled) return TRUE;
        // Sent while the window is still enabled, so it can give up a drag or menu first. The
        // handler may destroy it, hence the new lookup.
        send(hwnd, WM_CANCELMODE);
        if (!(w = win(hwnd))) return FALSE;
        w->style |= WS_DISABLED;
        auto& S = state();
        // A disabled window keeps neither the keyboard nor the mouse.
        if (S.focus && (S.focus == hwnd || isDescendant(hwnd, S.focus))) SetFocus(nullptr);
        if (S.capture && (S.capture == hwnd || isDescendant(hwnd, S.capture))) ReleaseCapture();
        if (win(hwnd)) send(hwnd, WM_ENABLE, FALSE);
    }
    if ((w = win(hwnd))) w->ncDirty = true;
    return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd) { return isDescendant(parent, hwnd) ? TRUE : FALSE; }

// The owner is reported only for a popup. An owned overlapped window gives null here, though
// GetWindow with GW_OWNER still names its owner.
HWND GetParent(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = win(hwnd);
    auto& S = state();
    if (!w || hwnd == S.desktop) return nullptr;
    if (newParent == S.desktop) newParent = nullptr;
    // Refusing the window itself and its own descendants keeps the tree free of loops, in which
    // the walks up the parent links would not end.
    if (newParent && (!win(newParent) || newParent == hwnd || isDescendant(hwnd, newParent))) return nullptr;
    // A top-level window reports the desktop as its old parent, so null is left to mean failure.
    const HWND old = w->parent ? w->parent : desktopWindow();
    const bool wasTop = isTopLevel(w);
    if (w->parent) markDrawn(w->parent);
    // The window has to leave its old list while its parent link still points there.
    auto& sib = siblingsOf(w);
    sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
    w->parent = newParent;
    if (newParent) {
        // A moved window goes to the front of the list, the top of the z-order, whereas
        // createWindow puts a new child at the bottom.
        win(newParent)->children.insert(win(newParent)->children.begin(), hwnd);
        if (wasTop) backend().destroyNative(hwnd);
        markDrawn(hwnd);
    } else {
        zOrderInsert(hwnd, HWND_TOP);
        // A former child had no native window, so a new one is made and given the place, title and
        // visibility that the record already holds.
        if (!wasTop) {
            backend().createNative(hwnd);
            backend().placeNative(hwnd, windowScreenRect(hwnd));
            backend().setNativeTitle(hwnd, w->text);
            backend().showNative(hwnd, (w->style & WS_VISIBLE) != 0);
        }
        markDrawn(hwnd);
    }
    retargetDCs(hwnd);
    return old;
}

// Lists run from the top of the z-order to the bottom, so the first child is the topmost and
// GW_HWNDNEXT goes downwards.
HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    auto& S = state();
    if (relation == GW_CHILD) {
        const auto& kids = hwnd == S.desktop ? S.topLevels : w->children;
        return kids.empty() ? nullptr : kids.front();
    }
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_ENABLEDPOPUP) {
        for (HWND t : S.topLevels)
            if (Window* tw = win(t); tw && tw->owner == hwnd && (tw->style & WS_VISIBLE) && !(tw->style & WS_DISABLED))
                return t;
        return nullptr;
    }
    // The desktop has no siblings, but siblingsOf would hand back the top-level list for it.
    if (hwnd == S.desktop) return nullptr;
    const auto& sib = siblingsOf(w);
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.end()) return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return it + 1 == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

// Looks at direct children only. When several share an id, the first in z-order wins.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = win(dialog);
    if (!w) return nullptr;
    for (HWND k : w->children)
        if (Window* kw = win(k); kw && static_cast<int>(kw->id) == id) return k;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = win(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

// Collects the handles first and calls proc afterwards, so the callback may create, move or
// destroy windows. A callback returning FALSE stops the walk, but the result is still TRUE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    if (!parent) parent = desktopWindow();
    if (!win(parent)) return FALSE;
    std::vector<HWND> all;
    auto& S = state();
    // Every descendant, each followed by its own children, in z-order.
    auto collect = [&](auto& self, HWND h) -> void {
        Window* w = win(h);
        const auto& kids = h == S.desktop ? S.topLevels : w->children;
        for (HWND k : kids) {
            all.push_back(k);
            self(self, k);
        }
    };
    collect(collect, parent);
    for (HWND h : all) {
        if (!win(h)) continue;
        // An earlier callback may have moved this window out from under the parent.
        if (parent != S.desktop && !isDescendant(parent, h)) continue;
        if (!proc(h, lParam)) break;
    }
    return TRUE;
}

HWND GetDesktopWindow() { return desktopWindow(); }

namespace {

// Reads from the window's extra bytes only if the whole value fits: with 8 bytes, a 4-byte read at
// index 4 succeeds and one at 5 fails. The copy also allows an index that is not aligned.
template <typename T>
bool readExtra(const Window* w, int index, T& out) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w->extra.size()) return false;
    std::memcpy(&out, w->extra.data() + index, sizeof(T));
    return true;
}

// Fetching the old value does the range check too, so a bad index changes nothing.
template <typename T>
bool writeExtra(Window* w, int index, T value, T& old) {
    if (!readExtra(w, index, old)) return false;
    std::memcpy(w->extra.data() + index, &value, sizeof(T));
    return true;
}

LONG_PTR getLong(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: return 0;
    }
}

// Returns the former value, or 0 for a dead window or an unknown index. A former value of 0 looks
// the same.
LONG_PTR setLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    const LONG_PTR old = getLong(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        if (value) w->proc = reinterpret_cast<WNDPROC>(value);
        return value ? old : 0;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
        // For a child window this index changes nothing; SetParent is what moves a child.
        if (!w->parent) {
            HWND owner = reinterpret_cast<HWND>(value);
            const HWND before = w->owner;
            // Any window of the owner's tree may be named, and its root is used. A dead handle or
            // the window itself clears the owner.
            w->owner = win(owner) && owner != hwnd ? rootOf(owner) : nullptr;
            if (w->owner != before) {
                // An owned window stands above its new owner, here and on
                // the desktop.
                if (w->owner && (w->style & WS_VISIBLE)) zOrderInsert(hwnd, HWND_TOP);
                backend().ownerChangedNative(hwnd);
            }
        }
        return old;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT ss;
        ss.styleOld = static_cast<DWORD>(old);
        ss.styleNew = static_cast<DWORD>(value);
        // The handler gets a pointer to ss and may change styleNew; what it leaves there is what
        // gets stored.
        send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        if (!(w = win(hwnd))) return 0;
        if (index == GWL_STYLE) w->style = ss.styleNew;
        else w->exStyle = ss.styleNew;
        w->ncDirty = true;
        markDrawn(hwnd);
        send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        return old;
    }
    default: return 0;
    }
}

}  // namespace

// Indexes from 0 up address the extra bytes, and negative ones name fields of the record. Zero is
// returned both for a failure and for a stored zero.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        LONG_PTR v = 0;
        return readExtra(w, index, v) ? v : 0;
    }
    return getLong(hwnd, index);
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        LONG_PTR old = 0;
        return writeExtra(w, index, value, old) ? old : 0;
    }
    return setLong(hwnd, index, value);
}

LONG GetWindowLongA(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        LONG v = 0;
        return readExtra(w, index, v) ? v : 0;
    }
    return static_cast<LONG>(getLong(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        LONG old = 0;
        return writeExtra(w, index, value, old) ? old : 0;
    }
    // A procedure or handle does not fit 32 bits here; those go through the pointer-wide call.
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) return 0;
    // The cast through DWORD stops sign extension: a style with the top bit set, such as WS_POPUP,
    // is negative as a LONG and would otherwise fill the upper half of a 64-bit value with ones.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(setLong(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(setLong(hwnd, index, value));
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = win(hwnd);
    WORD v = 0;
    return w && readExtra(w, index, v) ? v : 0;
}

// Words exist only in the extra bytes, so a negative index changes nothing and gives 0.
WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = win(hwnd);
    WORD old = 0;
    return w && writeExtra(w, index, value, old) ? old : 0;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

// Goes through WM_SETTEXT, so a window procedure can handle or refuse the text. A null text is
// sent as an empty string.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!win(hwnd)) return FALSE;
    return send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Ended here first, so the caller has a valid empty string even when the window does not
    // exist.
    buffer[0] = 0;
    if (!win(hwnd)) return 0;
    return static_cast<int>(send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!win(hwnd)) return 0;
    return static_cast<int>(send(hwnd, WM_GETTEXTLENGTH));
}

namespace {

// Integer names must be told apart first, as they are no pointers to read from: 123 becomes
// "#123". Text is lower-cased, so "Icon" and "ICON" name the same property.
std::string propKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return lowerCase(name);
}

}  // namespace

// A second call with the same name replaces the handle. Only the value is kept: neither replacing
// nor removing a property closes the handle.
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = win(hwnd);
    if (!w || !name) return FALSE;
    const std::string key = propKey(name);
    for (Prop& p : w->props)
        if (p.key == key) {
            p.data = data;
            return TRUE;
        }
    w->props.push_back(Prop{key, data});
    return TRUE;
}

// Null means either that there is no such property or that null was stored in it.
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = win(hwnd);
    if (!w || !name) return nullptr;
    const std::string key = propKey(name);
    for (const Prop& p : w->props)
        if (p.key == key) return p.data;
    return nullptr;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = win(hwnd);
    if (!w || !name) return nullptr;
    const std::string key = propKey(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (it->key == key) {
            HANDLE d = it->data;
            w->props.erase(it);
            return d;
        }
    return nullptr;
}

namespace platform {

// Returns a copy, so the caller can go through it while windows come and go, but should expect
// some of its handles to be dead by then.
std::vector<HWND> wmTopLevelWindows() { return wm::state().topLevels; }

}  // namespace platform
