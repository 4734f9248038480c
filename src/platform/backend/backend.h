// The display backend under the window manager.
//
// The window manager keeps every window as an in-process record and draws
// every window into its own surface; a backend only shows top-level windows
// (frames, dropdowns, popups) and feeds input back. Two exist: headless (no
// display: tests, and whenever ZUV_DISPLAY=headless or no X server answers)
// and x11.
//
// Input flows the other way through the wmInput* calls of window/input.h,
// which both backends and the headless test driver use.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    virtual SIZE screenSize() = 0;
    // Screen pixels per pixel of the program's coordinates (1 … 4). Window
    // surfaces are made at this scale, so a backend presents them pixel for
    // pixel; every coordinate passed either way stays in the program's units.
    virtual int scale() { return 1; }
    // The part of the screen a maximised window may cover: the screen less
    // the desktop's panels and docks.
    virtual RECT workArea() {
        const SIZE s = screenSize();
        return RECT{0, 0, s.cx, s.cy};
    }

    // A top-level window got, lost or changed its native counterpart.
    //
    // The window manager draws every top-level window whole, frame, caption
    // and menu bar included, so a native window needs no decorations of the
    // desktop's. A window with WS_POPUP and without WS_CAPTION (popup menus,
    // class "#32768", among them) is a transient popup that the desktop
    // must not manage. GetWindow(top, GW_OWNER) names a window's owner,
    // GetWindowLongPtrA(top, GWL_STYLE/GWL_EXSTYLE) its styles (WS_EX_TOPMOST
    // keeps it above the others). While GetCapture() is not null, pointer
    // input must keep coming wherever the pointer goes (a pointer grab).
    virtual void createNative(HWND top) = 0;
    virtual void destroyNative(HWND top) = 0;
    virtual void showNative(HWND top, bool show) = 0;
    virtual void placeNative(HWND top, const RECT& screenRect) = 0;
    virtual void setNativeTitle(HWND top, const std::string& title) = 0;
    // The cursor to show while the pointer is over `top` (null: hidden).
    // wmCursorImage (window/input.h) tells what a cursor handle shows.
    virtual void setNativeCursor(HWND top, HCURSOR cursor) = 0;
    // The window was minimised by the program (SW_MINIMIZE and friends): the
    // desktop iconifies it; showNative(top, true) and placeNative bring it
    // back when it is restored.
    virtual void minimizeNative(HWND top) = 0;
    // The window was maximised or left the maximised state by the program:
    // the desktop is told, so that its own controls and taskbar agree.
    virtual void maximizeNative(HWND top, bool maximized) {
        (void)top;
        (void)maximized;
    }
    // The window's owner changed (GWLP_HWNDPARENT): the desktop keeps an
    // owned window above its owner.
    virtual void ownerChangedNative(HWND top) { (void)top; }
    // Put the window above the program's others (its owned windows are
    // raised after it, so they stay above it).
    virtual void raiseNative(HWND top) { (void)top; }
    // The audible alarm (MessageBeep, Beep).
    virtual void bell() = 0;
    // Another running copy of this program on the same display is asked to
    // the front (restored and made the active window); false when none was
    // found or the backend has no desktop to ask.
    virtual bool activateOtherInstance() { return false; }

    // Show the composed image of a top-level window (its whole window area,
    // non-client parts included); dirty is in that image's coordinates.
    virtual void present(HWND top, const Surface& image, const RECT& dirty) = 0;

    // Wait at most timeoutMs (0: just poll, -1: until something happens) for
    // native input and hand it to the window manager. True when anything
    // arrived.
    virtual bool pumpNative(int timeoutMs) = 0;
    // Whether input may arrive from outside the program while it waits (a
    // display's user); false where nothing but the program's own timers can
    // end a wait.
    virtual bool inputCanArrive() const { return true; }
};

// The backend in use; chosen on first use from ZUV_DISPLAY and whether an X
// server answers. Never null.
Backend& backend();
// Tests and the headless driver may force a backend before the first window.
void setBackend(std::unique_ptr<Backend> b);

// The backends that can be built. makeX11Backend returns null when no X
// server answers (or when the program was built without it); the selection
// then falls back to headless.
std::unique_ptr<Backend> makeHeadlessBackend();
// `why` (when given) receives what went wrong instead of standard error.
std::unique_ptr<Backend> makeX11Backend(std::string* why = nullptr);

// The start of a program run by a user: headless only when ZUV_DISPLAY is
// "headless"; otherwise the X server must answer. When it does not, one line
// naming the display goes to standard error, prefixed by `program`, and the
// result is false (the program then ends with status 1).
bool platformStartDisplay(const char* program);

}  // namespace platform
