// Internals of the window manager, shared by its source files only.
//
// Handles are serial numbers, never addresses: a handle of a destroyed window
// stays invalid for the life of the process and is never confused with a new
// window. Every call resolves its handle through the registry (win()), and no
// code keeps a Window* across a message send or a pump, because the window
// may be destroyed by whatever that runs.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

namespace platform::wm {

struct WindowClass {
    std::string name;
    std::string key;  // lower case: class names compare without regard to case
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;  // "#123" for a numeric menu id
    bool hasMenuName = false;
    std::vector<std::uint8_t> classExtra;
    int liveWindows = 0;
};

struct Prop {
    std::string key;
    HANDLE data = nullptr;
};

struct MdiClient;  // mdi.cpp

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // null for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect;                   // window rectangle in the parent's client coordinates (screen for top-level)
    RECT client;                 // client rectangle relative to the window rectangle's top-left
    RECT normal;                 // rectangle to restore to from minimised or maximised
    bool hasNormal = false;
    bool restoreToMaximized = false;  // minimised from the maximised state
    HMENU menu = nullptr;             // menu bar of a top-level window
    UINT_PTR id = 0;                  // child id
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<std::uint8_t> extra;
    std::string text;
    std::vector<Prop> props;
    HMENU sysMenu = nullptr;
    HICON icon = nullptr;

    Surface surface;  // the whole window rectangle, non-client parts included
    HDC ownDC = nullptr;
    struct DCRecord {
        HDC dc = nullptr;
        bool whole = false;  // a window DC (GetWindowDC) rather than a client DC
    };
    std::vector<DCRecord> dcs;  // DCs handed out and not yet released
    Surface composed;           // top-level windows: the image last presented

    RECT update;  // client coordinates; empty when valid
    bool updateErase = false;
    bool internalPaint = false;
    bool ncDirty = true;
    bool drawn = false;  // changed since it was last presented
    bool sentSizeMove = false;
    bool destroying = false;
    bool ncActive = false;
    int pressedButton = 0;  // HTCLOSE, HTMAXBUTTON, HTMINBUTTON while pushed
    std::unique_ptr<MdiClient> mdi;

    Window();
    ~Window();  // where MdiClient is complete (mdi.cpp)
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

// One pointer or key event from a backend, made into a message when a pump
// takes it.
struct RawInput {
    enum Kind { Move, Button, Key, Char } kind = Move;
    HWND top = nullptr;  // the native window that reported it (Move, Button)
    POINT screen;  // pointer position (Move, Button)
    int button = 0;
    bool down = false;
    UINT vk = 0;
    unsigned character = 0;
    DWORD time = 0;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t due = 0;
    bool cue = false;  // ticks only redraw a cue (platformSetCueTimer)
};

struct State {
    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::uintptr_t nextSerial = 1;
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    bool systemClassesRegistered = false;
    std::vector<HWND> topLevels;  // z-order, topmost first
    HWND desktop = nullptr;

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool appActive = false;

    std::deque<MSG> posted;
    std::deque<RawInput> input;
    bool quitPending = false;
    int quitCode = 0;
    MSG lastMessage;  // the message retrieved last (GetMessagePos, GetMessageTime)

    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;

    std::vector<std::pair<std::string, UINT>> registeredMessages;
    IdleHook idleHook;
    bool inIdleHook = false;

    bool altTap = false;  // Alt went down and nothing else happened since
    // What the desktop did to native windows (moved, iconified, focused),
    // applied when a pump next looks at its queue: the backend may report it
    // from anywhere, and applying it sends messages.
    struct NativeEvent {
        enum Kind { Placed, Minimized, Restored, Maximized, Unmaximized, Activated, Deactivated } kind = Placed;
        HWND top = nullptr;
        RECT rect;
    };
    std::deque<NativeEvent> nativeEvents;
    struct LastClick {
        HWND hwnd = nullptr;
        UINT message = 0;  // the button-down message of the first click
        DWORD time = 0;
        POINT screen;
        bool valid = false;
    } lastClick;

    bool anyDrawn = false;
    // The window the desktop itself is placing, iconifying or focusing now:
    // what it did is not echoed back to the backend.
    HWND nativeChange = nullptr;
    HWND cursorTop = nullptr;  // the top-level window the pointer was over last

    POINT cursorPos;
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
};

State& state();

// 0x00RRGGBB pixel of a colour word.
inline std::uint32_t pixelOf(COLORREF c) {
    return (static_cast<std::uint32_t>(c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// ---- Registry and tree (window.cpp) ----
Window* win(HWND h);  // null unless h names a live window
HWND desktopWindow();
bool isTopLevel(const Window* w);
HWND rootOf(HWND h);  // the top-level ancestor (itself for a top-level window)
bool isDescendant(HWND ancestor, HWND h);  // strict
std::vector<HWND>& siblingsOf(Window* w);
POINT windowScreenOrigin(HWND h);  // top-left of the window rectangle in screen coordinates
POINT clientScreenOrigin(HWND h);  // top-left of the client area in screen coordinates
RECT windowScreenRect(HWND h);
RECT rectInRoot(HWND h);  // window rectangle in the coordinates of its top-level window's rectangle
LRESULT send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
void setTextNoNotify(HWND h, const std::string& text);  // store, redraw caption, tell the backend

// ---- Classes (class.cpp) ----
WindowClass* findClass(LPCSTR name);
void ensureSystemClasses();
void registerMdiClientClass();        // mdi.cpp
void registerMenuPopupClass();        // menutrack.cpp
std::string lowerCase(const std::string& s);

// ---- Geometry (geometry.cpp) ----
bool setWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool stateChanged = false);
void recalcNonClient(HWND h);  // WM_NCCALCSIZE with the current rectangle; resizes the surface
void sendSizeMoveOnce(HWND h);
void minMaxInfo(HWND h, MINMAXINFO& mmi);
RECT maximizedRect(HWND h);  // where a maximised window goes, parent coordinates
void zOrderInsert(HWND h, HWND after);
void bringToTop(HWND h);
HWND hitWindow(HWND top, POINT screen, LRESULT* hit);  // deepest window under the point, its hit code
SIZE screenSize();
int surfaceScale();  // pixels per program pixel of the window surfaces made now

// ---- Non-client (nonclient.cpp) ----
struct NcLayout {
    int frame = 0;   // border on each side
    RECT caption;    // window coordinates; empty when none
    RECT sysIcon, minButton, maxButton, closeButton;
    RECT menuBar;
    RECT vscroll, hscroll, sizeBox;
    RECT client;
};
NcLayout ncLayout(HWND h);  // from the style, the menu and the current rectangle
RECT defaultNcCalcSize(HWND h, const RECT& windowRect);
LRESULT defaultHitTest(HWND h, POINT screen);
void ncPaint(HWND h);
LRESULT ncButtonDown(HWND h, WPARAM hit, LPARAM lParam);
LRESULT ncButtonDblClk(HWND h, WPARAM hit, LPARAM lParam);
LRESULT defSysCommand(HWND h, WPARAM cmd, LPARAM lParam);
bool mayOpenIcon(HWND h);  // WM_QUERYOPEN for a minimised window; true when it may open
int frameWidth(DWORD style, DWORD exStyle);

// ---- Queue (queue.cpp) ----
DWORD now();
std::uint64_t nowMs64();
bool inMessagePump();
// Gives the idle hook its turn unless it is running already; true when it
// acted.
bool runIdleHook();
void pumpOnce(int timeoutMs);  // let the backend deliver input (used by polling)

// ---- Input (input.cpp) ----
bool takeInput(MSG& msg, HWND filter, UINT fmin, UINT fmax, bool remove);
bool hasInput();
void clearInputFor(HWND h);

// ---- Key state (keystate.cpp) ----
void keyLive(UINT vk, bool down);
void keySync(UINT vk, bool down);
// The waiting press of a key (pressed, not yet read as a message), cleared.
bool takeWaitingPress(UINT vk);
// Removes the queued presses of a key that no pump has read yet (its
// releases stay, so the message state of the key ends up).
void dropQueuedKey(UINT vk);
bool liveDown(int vk);
bool syncDown(int vk);
WPARAM mouseKeyFlags();  // MK_* from the synchronous state
unsigned usLayoutChar(UINT vk, bool shift, bool caps, bool ctrl);
void setLastKeyChar(const MSG& msg, unsigned character);
bool lastKeyChar(const MSG& msg, unsigned& character);
UINT foldVk(UINT vk);
bool syncCapsOn();
void setCapsLock(bool on);

// ---- Timers (timer.cpp) ----
bool takeTimer(MSG& msg, HWND filter, bool remove);
int msUntilNextTimer();  // -1 when none
bool anyTimerBringsWork();  // a timer other than a cue's blink
void killTimersOf(HWND h);
bool timerExists(HWND h, UINT_PTR id, TIMERPROC proc);

// ---- Focus (focus.cpp) ----
void activateWindow(HWND h, WORD how);  // top-level activation with all its messages
// The visible, enabled window that h (a disabled owner) waits on: owned by h
// or by a disabled window h owns; null when there is none.
HWND enabledOwnedPopup(HWND h);
// The desktop's stacking follows ours: h raised, then the windows it owns in
// the order they stand above it.
void raiseNativeWithOwned(HWND h);
void windowGoneOrHidden(HWND h);        // focus, activation, capture leave a vanishing window
void setFocusInternal(HWND h);

// ---- Paint (paint.cpp) ----
bool takePaint(MSG& msg, HWND filter);
void invalidate(HWND h, const RECT* clientRect, bool erase, bool children);
void markDrawn(HWND h);
void presentAll(bool force);
void retargetDCs(HWND h);
void releaseDCsOf(HWND h);
void composeInto(Surface& out, HWND h, POINT offset, const RECT& clip);
void installDrawnHook();
HBRUSH classBrush(HBRUSH b);  // the class brush form COLOR_x + 1 becomes the system brush

// ---- Menus (menu.cpp, menutrack.cpp, menubar.cpp) ----
void destroyMenuTree(HMENU m);
int menuBarHeight(HWND h, int width);  // 0 without a menu
void drawMenuBar(HWND h, HDC dc, const RECT& bar);
void menuKeyboard(HWND h, unsigned character);                  // SC_KEYMENU
void menuMouse(HWND h, POINT screen);                           // SC_MOUSEMENU, HTMENU
void systemMenuPopup(HWND h, bool byMouse);                     // HTSYSMENU, Alt+Space
HMENU makeSystemMenu(HWND h);
bool systemMenuOwner(HMENU m, HWND* owner);
int menuBarItemAt(HWND h, POINT screen);
bool findMenuItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* pos);
UINT menuItemStateForAccel(HMENU bar, UINT id, HMENU* popup, int* popupPos);

// ---- MDI (mdi.cpp) ----
bool isMdiClient(HWND h);
HWND mdiClientOf(HWND child);
void mdiChildDestroyed(HWND client, HWND child);
void mdiChildStateChanged(HWND child, bool wasMaximized, bool wasMinimized);
void mdiActivateChild(HWND client, HWND child);
HWND mdiActiveChild(HWND client, bool* maximized = nullptr);
void mdiChildTitleChanged(HWND child);
void mdiChildVisibilityChanged(HWND child);
bool mdiBarButtonAt(HWND frame, POINT screen, WPARAM* command);
void drawMdiBarButtons(HWND frame, HDC dc, const RECT& area, int pressed);

// ---- Resources (menu.cpp) ----
// The bytes of resource `name` of `type`; false when it is missing.
bool resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, const void** data, std::size_t* size,
                   HRSRC* found = nullptr);

// ---- Cursors (cursor.cpp) ----
HCURSOR systemCursor(int id);
void applyCursor();

}  // namespace platform::wm
