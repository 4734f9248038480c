/*
 * Reaches the frame's menu bar, the palette buttons and two system dialogs for the shell. The menu
 * functions find their popup by position through one helper, which allows for a maximised child,
 * and do nothing or return an empty answer when the position does not exist. Loading another
 * module's menu replaces the whole bar, so popups are looked up afresh at each call and no menu
 * handle is kept.
 */
#include "ui/common/shell_services.h"

#include <cctype>
#include <cstdio>

#include "platform/controls/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

void tkShowButtonBitmap(WindowRecord* window, ControlRecord* control, int up);  // toolkit/control_procs.cpp

namespace {

// The popup at module position m: the bar holds the child's system menu
// first while a child is maximised, and Window and Help last.
HMENU modulePopup(int popup) {
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!bar || popup < 0) return nullptr;
    const int count = GetMenuItemCount(bar);
    // Without a maximised child, a bar of 6 entries accepts popups 0 to 3; entries 4 and 5 are
    // Window and Help.
    if (popup > count - (tkMaximisedChild ? 5 : 3)) return nullptr;
    return GetSubMenu(bar, popup + (tkMaximisedChild ? 1 : 0));
}

}  // namespace

// With a maximised child the toolkit swaps the menu itself. Otherwise the new bar is loaded before
// the old one is touched, so a missing resource leaves the frame's menu as it was.
bool gsLoadModuleMenu(int n) {
    if (tkMaximisedChild) return tkSwapModuleMenu(n) == 0;
    char name[32];
    if (!tkFormatMenuName(name, sizeof name, n)) return false;
    HMENU loaded = LoadMenuA(tkInstance, name);
    if (!loaded || !tkFrame) return false;
    HMENU old = GetMenu(tkFrame);
    HMENU window = nullptr, help = nullptr;
    if (old) {
        const int count = GetMenuItemCount(old);
        if (count >= 2) {
            window = GetSubMenu(old, count - 2);
            help = GetSubMenu(old, count - 1);
            // Removing detaches the popups without destroying them. They must be off the old bar
            // before DestroyMenu, which destroys the submenus still attached. The last entry goes
            // first, so the position of the other stays valid.
            RemoveMenu(old, static_cast<UINT>(count - 1), MF_BYPOSITION);
            RemoveMenu(old, static_cast<UINT>(count - 2), MF_BYPOSITION);
        }
    }
    SetMenu(tkFrame, loaded);
    // SetMenu does not free the bar it replaces, so the old one is destroyed here, once the frame
    // no longer uses it.
    if (old) DestroyMenu(old);
    if (window) AppendMenuA(loaded, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    if (help) AppendMenuA(loaded, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    DrawMenuBar(tkFrame);
    return true;
}

void gsEnableMenuItem(int popup, int item, bool enable) {
    HMENU menu = modulePopup(popup);
    if (!menu || item < 0 || item >= GetMenuItemCount(menu)) return;
    EnableMenuItem(menu, static_cast<UINT>(item), MF_BYPOSITION | (enable ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
}

// A position the bar lacks counts as disabled.
bool gsMenuItemEnabled(int popup, int item) {
    HMENU menu = modulePopup(popup);
    if (!menu || item < 0 || item >= GetMenuItemCount(menu)) return false;
    return (GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The letter is matched without regard to case: "Save" with mnemonic 'A' becomes "S&ave". When the
// letter does not occur, the item keeps its old text.
void gsSetMenuItemText(int popup, int item, const char* text, char mnemonic) {
    HMENU menu = modulePopup(popup);
    if (!menu || !text || item < 0 || item >= GetMenuItemCount(menu)) return;
    std::string marked;
    bool placed = false;
    for (const char* c = text; *c; ++c) {
        if (!placed && std::tolower(static_cast<unsigned char>(*c)) == std::tolower(static_cast<unsigned char>(mnemonic))) {
            marked += '&';
            placed = true;
        }
        marked += *c;
    }
    if (!placed) return;
    if (gsMenuItemText(popup, item) == marked) return;
    // ModifyMenuA replaces the item's id and state along with its text, so both are read first and
    // passed back.
    const UINT id = GetMenuItemID(menu, item);
    const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
    ModifyMenuA(menu, static_cast<UINT>(item), MF_BYPOSITION | MF_STRING | state, id, marked.c_str());
}

// The zeroed buffer makes a missing item come back as an empty string; longer texts are cut at 299
// characters.
std::string gsMenuItemText(int popup, int item) {
    HMENU menu = modulePopup(popup);
    if (!menu) return {};
    char text[300] = {};
    GetMenuStringA(menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
    return text;
}

void gsSetPaletteBitmap(int control, int bitmap) {
    ControlRecord* c = tkFindWindowControl(1, control, 1);
    if (!c) return;
    // The top two option bits become binary 10; the other bits are kept.
    c->options &= ~0xC0000000u;
    c->options |= 0x80000000u;
    c->minimum.i = -9999;
    c->maximum.i = -9999;
    c->bitmapNumber = bitmap;
    tkShowButtonBitmap(tkFindWindow(1, 1, 0), c, 1);
}

void gsSetPaletteButtonState(int control, bool up) {
    ControlRecord* c = tkFindWindowControl(1, control, 0);
    if (!c) return;
    tkShowButtonBitmap(tkFindWindow(1, 1, 0), c, up ? 1 : 0);
}

bool gsAskOkCancel(const char* text) {
    return MessageBoxA(tkFrame, text, "Inquiry", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool gsAskOpenFileName(const char* title, std::string* path) {
    std::string buffer(4096, '\0');
    std::snprintf(buffer.data(), buffer.size(), "*.*");
    OPENFILENAMEA ofn;
    ofn.hwndOwner = tkFrame;
    // The list of filter pairs must end in two nulls: the one written here and the one that closes
    // the literal.
    ofn.lpstrFilter = "All Files (*.*)\0*.*\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // On Cancel or failure *path is left untouched.
    if (!GetOpenFileNameA(&ofn)) return false;
    *path = buffer.c_str();
    return true;
}
