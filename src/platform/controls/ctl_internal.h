// Internals shared by the control and dialog sources; not for use outside
// src/platform/controls.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"

namespace platform::ctl {

// ---- Window procedures of the classes (one source file each) ----
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollBarProc(HWND, UINT, WPARAM, LPARAM);

// ---- Per-window state kept behind a pointer in the extra bytes ----
template <class T>
T* stateOf(HWND h, int offset = 0) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(h, offset));
}
inline void setStateOf(HWND h, void* p, int offset = 0) { SetWindowLongPtrA(h, offset, reinterpret_cast<LONG_PTR>(p)); }

// ---- Small window queries ----
std::string windowText(HWND h);
// Lower-case class name.
std::string classOf(HWND h);
bool isClass(HWND h, const char* lowerName);
DWORD styleOf(HWND h);
int idOf(HWND h);
RECT clientRectOf(HWND h);
bool isDialogWindow(HWND h);
// The top-level window a window belongs to (itself when top-level).
HWND topLevelOf(HWND h);
bool keyDown(int vk);

// The text of item i of a list box (lb) or combo box (cb); empty for a bad
// index.
std::string listItemText(HWND list, int i);
std::string comboItemText(HWND combo, int i);

// WM_COMMAND to the parent: (id, code), the control in lParam.
void notifyParent(HWND ctl, WORD code);
// The brush a control paints its background with: asks its parent (or
// `colourOwner` when given) with the WM_CTLCOLOR* message, which also sets
// the DC's text colour; the system default when nobody answers.
HBRUSH controlBrush(HWND ctl, HDC dc, UINT ctlColorMsg, HWND colourOwner = nullptr);

// ---- Fonts and text ----
// The dialog font of the system: MS Sans Serif, 8 points at 96 dpi.
HFONT defaultDialogFont();
// A font for a point size and face at the screen's 96 dpi.
HFONT createPointFont(int points, const char* face, bool bold = false);
struct BaseUnits {
    int cx = 7;
    int cy = 13;
};
// Dialog base units of a font: the average width of the 52 letters (rounded)
// and the character height.
BaseUnits baseUnitsOf(HFONT font);
int fontHeight(HFONT font);
int textWidth(HDC dc, std::string_view text);
// The mnemonic character of a caption ('&x'), lower-cased; 0 without one.
char mnemonicOf(std::string_view caption);

// Selects a font into a DC for a scope.
class FontScope {
public:
    FontScope(HDC dc, HFONT font) : dc_(dc), old_(font ? SelectObject(dc, font) : nullptr) {}
    ~FontScope() {
        if (old_) SelectObject(dc_, old_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint / EndPaint for a scope.
class PaintScope {
public:
    explicit PaintScope(HWND h) : hwnd_(h) { dc_ = BeginPaint(h, &ps_); }
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
    HDC dc_;
};

// ---- The dialog manager's part in the controls ----
// A control of a dialog got the focus: the dialog's default push button
// follows (a focused push button shows as the default).
void dlgControlFocused(HWND ctl);
// Focus to a control the dialog way: an edit gets its whole text selected.
void dlgSetFocus(HWND dialog, HWND ctl);
// The group of a control: the siblings from the one with WS_GROUP at or
// before it to the next one with WS_GROUP.
HWND groupStart(HWND ctl);

// ---- Between a combo box and its list ----
// The list of a combo box reports a notification (LBN_SELCHANGE,
// LBN_DBLCLK) or, for a dropped list, the end of the drop (ok: an item was
// picked; otherwise cancelled).
void comboListNotify(HWND combo, WORD code);
// Sent by a combo box to its dropped list: the mouse button is still down
// from the press that opened it, so that releasing over an item picks it.
constexpr UINT kComboListTrackPress = WM_USER + 0x50;
void comboListDone(HWND combo, bool ok);
// The press that dropped the list ended without a pick: the arrow button
// comes back up.
void comboListReleased(HWND combo);

// ---- Scroll bars of a window's frame ----
// Paints the scroll bars a window's style asks for into its window DC
// (window coordinates); the window manager calls it when it paints the
// frame.
void paintFrameScrollBars(HWND h, HDC windowDC, const RECT& vbar, const RECT& hbar);
// A press on a frame scroll bar (SB_HORZ / SB_VERT) at a point in screen
// coordinates: tracks the mouse until the button is released.
void trackFrameScrollBar(HWND h, int bar, POINT screen);
// For the controls' own WM_NCPAINT and WM_NCLBUTTONDOWN: their frame
// scroll bars drawn over the frame the window manager painted, and a press
// on them followed. handleFrameScrollPress is true when it took the press.
void paintOwnFrameScrollBars(HWND h);
bool handleFrameScrollPress(HWND h, WPARAM hit, LPARAM screenPoint);

// Draws a whole scroll bar (control or frame) into r.
struct ScrollValues;
void paintScrollBar(HDC dc, const RECT& r, bool vertical, const ScrollValues& v, bool enabled, int pressedPart,
                    bool pressedIn, HBRUSH trackBrush);

}  // namespace platform::ctl
