// Menus inside the window manager: records, layout and tracking.
#pragma once

#include <string>
#include <vector>

#include "platform/window/window_internal.h"

namespace platform::wm {

enum class Special {
    None,
    ChildSystemMenu,  // a maximised MDI child's system menu at the front of the frame's bar
    ChildButtons,     // its minimise, restore and close buttons at the end (one entry, SC_RESTORE)
};

struct MenuItem {
    UINT flags = 0;  // MF_* as stored: state, kind and placement bits
    UINT_PTR id = 0;
    HMENU sub = nullptr;
    std::string text;
    Special special = Special::None;
    HWND specialOwner = nullptr;
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;
    HWND systemOwner = nullptr;  // set for a window's system menu: its picks are system commands for that window
    std::vector<MenuItem> items;
};

Menu* menuRec(HMENU h);
// The text as shown: without the '&' marks ("&&" stays one '&') and cut at the tab.
std::string visibleText(const std::string& text);
std::string accelText(const std::string& text);  // what follows the tab, or ""
char mnemonicOf(const std::string& text);        // lower case, 0 when none
void menuChanged(HMENU h);                       // redraw the bars that show it

// Drawing helpers shared by the menu bar, popups and the non-client area (ncdraw.cpp).
HFONT uiFont(bool bold);
int uiTextWidth(const std::string& visible, bool bold);
int uiTextHeight();
void fillSys(HDC dc, const RECT& r, int colour);
void frameEdge(HDC dc, const RECT& r, int topLeft, int bottomRight);
void raisedEdge(HDC dc, RECT r);  // two pixels, window frame style
void sunkenEdge(HDC dc, RECT r);
enum class Glyph { Close, Maximize, Restore, Minimize };
void drawCaptionButton(HDC dc, const RECT& r, Glyph g, bool pushed, bool disabled);
void drawSmallIcon(HDC dc, const RECT& r, HICON icon);
void drawMenuItemText(HDC dc, const RECT& r, const std::string& text, COLORREF colour, UINT format);

// Menu bar layout (menubar.cpp): rectangles relative to the bar's top-left.
struct BarBox {
    int pos;
    RECT r;
};
std::vector<BarBox> layoutBar(HMENU bar, int width, int* height);

bool barItemScreenRect(HWND h, int pos, RECT& out);

// Tracking state for drawing (menutrack.cpp).
bool barTrackState(HWND owner, int* item, bool* open);
bool barButtonPressed(HWND owner, int* which);  // 0 minimise, 1 restore, 2 close
void menuOpenBarItem(HWND h, int pos);          // keyboard-style: the popup open, its first item selected

}  // namespace platform::wm
