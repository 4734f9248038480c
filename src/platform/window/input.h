// The input seam of the window manager.
//
// Backends (x11, headless) and the headless test driver hand the user's input
// to the window manager through these calls. They only record the input:
// pointer and key events are queued raw, in arrival order, and become window
// messages when a message pump takes them (so capture, focus and hit testing
// are those of the moment the program reads the input, as users expect). The
// live key and button state that GetAsyncKeyState answers changes at once.
//
// Coordinates are relative to the top-level window's outer rectangle as the
// window manager has it (GetWindowRect of `top`); a backend that knows screen
// coordinates subtracts that rectangle's origin. They may lie outside the
// window (a drag that left it).
//
// Everything here runs on the one GUI thread.
#pragma once

#include <functional>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform {

// ---- Pointer --------------------------------------------------------------

enum : int { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };

// The pointer moved over (or, while a button is held, relative to) `top`.
void wmInputMouseMove(HWND top, int x, int y);
// A button went down or up at x, y; also moves the pointer there. Double
// clicks are recognised by the window manager (time and distance), so a
// backend reports plain presses only.
void wmInputMouseButton(HWND top, int x, int y, int button, bool down);

// ---- Keyboard ------------------------------------------------------------

// What a key types is passed along with it: `character` is the code point the
// key produces with the modifiers now held (0 for keys that type nothing,
// such as arrows and function keys). kKeyCharFromVk asks the window manager
// to derive it from the virtual key and the modifier state with a US layout,
// which is what the headless driver does.
constexpr unsigned kKeyCharFromVk = 0xFFFFFFFFu;

// A key went down (again, for auto-repeat) or up. `vk` is a virtual-key code
// (VK_*); left/right variants (VK_LSHIFT …) are folded into the generic key.
void wmInputKey(UINT vk, bool down, unsigned character = kKeyCharFromVk);
// Text that arrives without a key (input methods, compose sequences):
// delivered to the focus window as a character message.
void wmInputChar(unsigned codepoint);
// Bring the live state of one key in line without making messages (a backend
// that learns the keyboard state on focus-in, for example).
void wmInputSyncKey(UINT vk, bool down);
// Caps Lock toggle state as the display reports it.
void wmInputSyncCapsLock(bool on);

// ---- Native windows ---------------------------------------------------------

// The user (or the desktop's window manager) moved or sized a top-level
// window; the rectangle is the new outer rectangle in screen coordinates.
void wmInputPlaced(HWND top, const RECT& screenRect);
// The close button of the native frame: the window gets SC_CLOSE, as if its
// own close box had been clicked.
void wmInputCloseRequest(HWND top);
// The native window gained or lost the input focus of the desktop.
void wmInputActivate(HWND top, bool active);
// The desktop iconified or restored the native window.
void wmInputMinimized(HWND top, bool minimized);
// The desktop maximised the native window or took it out of the maximised
// state (its own key binding, a taskbar, wmctrl): the window follows, so its
// caption buttons show the state the desktop shows.
void wmInputMaximized(HWND top, bool maximized);
// The native window needs its image again (expose): it is presented anew.
void wmInputExposed(HWND top);

// ---- Idle --------------------------------------------------------------------

// Called when a message pump would block: nothing posted, no input, no paint
// pending and no timer due. The hook may inject input (or post messages) and
// returns true; the pump then looks again. Returning false lets the pump
// wait: for the next timer when one is set, else (headless) the program is
// stopped with a clear message, because no input will ever come. A null hook
// removes it. Returns the hook that was set before.
using IdleHook = std::function<bool()>;
IdleHook setIdleHook(IdleHook hook);

// ---- Queries for drivers and backends --------------------------------------

// Top-level windows (not the desktop), topmost first.
std::vector<HWND> wmTopLevelWindows();
// The image of a window with its visible children, as presented: whole window
// rectangle, non-client parts included. False for an invalid handle.
bool wmComposeWindow(HWND hwnd, Surface& out);
// Every visible top-level window composed on a screen-sized image in z-order
// (the desktop shows in its background colour): open menus, dialogs and all.
void wmComposeScreen(Surface& out);
// Screen rectangle of item `pos` of `menu`: an item of the menu bar of `owner`,
// or an item of a popup menu that is open now. False when it is not on screen.
bool wmMenuItemScreenRect(HWND owner, HMENU menu, int pos, RECT& out);
// The popup menus open now, outermost first (empty when no menu is open).
std::vector<HMENU> wmOpenPopupMenus();
// True while a menu (menu bar or popup menu) is being tracked.
bool wmInMenuMode();

// What a cursor handle shows, for a backend that makes native cursors: a
// system cursor (systemId is the IDC_* number, e.g. 32512 for the arrow) or an
// image (PNG bytes with the hot spot; systemId 0). A null or unknown handle
// gives false (a hidden cursor).
struct CursorImage {
    int systemId = 0;
    const unsigned char* png = nullptr;
    std::size_t pngSize = 0;
    int hotX = 0;
    int hotY = 0;
};
bool wmCursorImage(HCURSOR cursor, CursorImage& out);

}  // namespace platform
