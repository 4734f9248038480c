// Parsed forms of the compiled menus, accelerator tables, dialog templates
// and cursors, for the window manager and the dialog manager.
//
// The byte layouts are those rescomp writes (docs/resources.md). Every parser
// checks each length against the data it is given and returns false, with
// the output left in an unspecified but valid state, on anything truncated
// or inconsistent.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

// flags: MF_GRAYED 0x1, MF_DISABLED 0x2, MF_CHECKED 0x8, MF_POPUP 0x10,
// MF_MENUBARBREAK 0x20, MF_MENUBREAK 0x40, MF_SEPARATOR 0x800, MF_HELP 0x4000.
// A popup has MF_POPUP, id 0 and its items; a separator has MF_SEPARATOR,
// id 0 and no text.
struct MenuTemplateItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuTemplateItem> items;
};
// The menu bar's items (usually popups), in order.
bool resParseMenu(const void* data, std::size_t size, std::vector<MenuTemplateItem>& bar);

// fVirt: FVIRTKEY 0x1, FSHIFT 0x4, FCONTROL 0x8, FALT 0x10. key is a virtual
// key code with FVIRTKEY, else a character code.
struct AccelTemplateEntry {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
bool resParseAccelerators(const void* data, std::size_t size, std::vector<AccelTemplateEntry>& out);

// Coordinates and sizes are in dialog units, as written in the script.
// Item styles already include WS_CHILD | WS_VISIBLE and the defaults of the
// script keyword that made them.
struct DialogItemTemplate {
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
};
// menu and className are empty when not given; an integer menu name is
// written "#123", which FindResourceA accepts. fontPointSize is 0 without a
// font.
struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, className, title, fontName;
    int fontPointSize = 0;
    std::vector<DialogItemTemplate> items;
};
bool resParseDialog(const void* data, std::size_t size, DialogTemplate& out);

// png points into data (the PNG file as written), valid as long as data is.
struct CursorTemplate {
    int hotX = 0, hotY = 0;
    const void* png = nullptr;
    std::size_t pngSize = 0;
};
bool resParseCursor(const void* data, std::size_t size, CursorTemplate& out);
