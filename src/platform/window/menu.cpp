// Menu records and the calls that build, change and read them.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/resource/resource.h"
#include "platform/resource/templates.h"
#include "platform/window/menu_internal.h"

namespace platform::wm {

namespace {

// Keeps the menu records in one table keyed by handle; the exported calls turn a handle into its
// record through menuRec and fail when there is none. Items refer to submenus by handle, not by
// pointer, so a submenu that has been destroyed is simply not found later. New items pass through
// makeItem, whether they come from a resource template, the system menu builder or a caller. Calls
// that act on an existing item find it through locate, by position or by command. Edits end in
// menuChanged, which marks the windows showing that bar for repainting.
struct MenuRegistry {
    // Each record is held by pointer, so a Menu* stays valid while other menus are added and the
    // table rehashes; only erasing that menu ends it.
    std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>> menus;
    std::uintptr_t nextSerial = 1;
};

MenuRegistry& registry() {
    static MenuRegistry r;
    return r;
}

HMENU newMenu(bool popup) {
    auto& R = registry();
    auto m = std::make_unique<Menu>();
    // The serial sits above four fixed low bits, so handles are never null and are not reused:
    // serial 1 gives 0x18, serial 2 gives 0x28.
    m->handle = reinterpret_cast<HMENU>((R.nextSerial++ << 4) | 0x8);
    m->popup = popup;
    const HMENU h = m->handle;
    R.menus.emplace(reinterpret_cast<std::uintptr_t>(h), std::move(m));
    return h;
}

// Bits outside this mask, such as MF_BYPOSITION, tell a call how to find an item and must not end
// up in the item's stored state.
constexpr UINT kStoredFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_BITMAP |
                              MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_DEFAULT;

// Fills item from the arguments of an append, insert or modify call. It returns false only when
// MF_POPUP is set and idOrPopup names no existing menu.
bool makeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItem& item) {
    item = MenuItem{};
    item.flags = flags & kStoredFlags;
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idOrPopup);
        if (!menuRec(sub)) return false;
        item.sub = sub;
        // A popup item keeps its handle as id too, but findByCommand descends into such items and
        // never compares that id.
        item.id = idOrPopup;
    } else {
        item.id = idOrPopup;
    }
    // Bitmap and owner-drawn items carry a handle in place of text; neither is drawn here.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
    return true;
}

// Depth-first search by command, as every by-command call does.
bool findByCommand(Menu* m, UINT id, Menu** owner, int* pos, int depth) {
    // The cap ends the recursion when menus contain each other in a loop; AppendMenuA and
    // InsertMenuA refuse only a menu placed directly in itself.
    if (depth > 32) return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.sub) {
            // Submenus are searched where they stand, so the first match in reading order wins:
            // command 5 inside the first popup is found before a command 5 later on the bar.
            if (Menu* sub = menuRec(it.sub); sub && findByCommand(sub, id, owner, pos, depth + 1)) return true;
        } else if (!(it.flags & MF_SEPARATOR) && static_cast<UINT>(it.id) == id) {
            *owner = m;
            *pos = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Resolves an item for the other calls. By position it looks only in the given menu and may land
// on a separator or a popup item; by command it searches submenus as well, so owner can differ
// from menu. The outputs are written only on success.
bool locate(HMENU menu, UINT item, UINT flags, Menu** owner, int* pos) {
    Menu* m = menuRec(menu);
    if (!m) return false;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        *owner = m;
        *pos = static_cast<int>(item);
        return true;
    }
    return findByCommand(m, item, owner, pos, 0);
}

void buildFromTemplate(HMENU menu, const std::vector<MenuTemplateItem>& items, int depth) {
    for (const MenuTemplateItem& t : items) {
        if (t.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            // The depth limit bounds recursion on deeply nested templates: a popup met at depth 16
            // is still created and attached, but stays empty.
            if (depth < 16) buildFromTemplate(sub, t.items, depth + 1);
            AppendMenuA(menu, (t.flags & kStoredFlags) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
        } else if (t.flags & MF_SEPARATOR) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, t.flags & kStoredFlags, t.id, t.text.c_str());
        }
    }
}

}  // namespace

// The outputs are set only when the whole chain succeeds; found may be null, data and size may
// not.
bool resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, const void** data, std::size_t* size, HRSRC* found) {
    if (!name) return false;
    HRSRC res = FindResourceA(instance, name, type);
    if (!res) return false;
    HGLOBAL loaded = LoadResource(instance, res);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    *data = bytes;
    *size = SizeofResource(instance, res);
    if (found) *found = res;
    return true;
}

Menu* menuRec(HMENU h) {
    if (!h) return nullptr;
    auto& R = registry();
    auto it = R.menus.find(reinterpret_cast<std::uintptr_t>(h));
    return it == R.menus.end() ? nullptr : it->second.get();
}

// Example: "Save &As\tF12" becomes "Save As", and "R&&D" becomes "R&D". A lone '&' at the end is
// dropped.
std::string visibleText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string accelText(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Returns the character after the first single '&' before the tab, so "Mi&nimize" gives 'n'. A
// "&&" pair is stepped over whole, or its second half would be taken for a mark. The loop stops
// one short of the end, so a trailing '&' yields 0.
char mnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        }
    }
    return 0;
}

// Only top-level windows whose bar is h itself are marked; a change inside a submenu matches none
// of them.
void menuChanged(HMENU h) {
    // A bar shows the change at once; popups are drawn from the records when open.
    for (auto& [key, w] : state().windows)
        if (w->menu == h && !w->parent) w->ncDirty = true;
}

// The submenu handles are copied first because erasing the record frees its items. Erasing before
// recursing also ends the walk when a menu is reachable twice or contains itself: the second
// lookup finds nothing.
void destroyMenuTree(HMENU h) {
    Menu* m = menuRec(h);
    if (!m) return;
    std::vector<HMENU> subs;
    for (const MenuItem& it : m->items)
        if (it.sub) subs.push_back(it.sub);
    registry().menus.erase(reinterpret_cast<std::uintptr_t>(h));
    for (HMENU s : subs) destroyMenuTree(s);
}

bool findMenuItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* pos) {
    Menu* m = nullptr;
    int p = 0;
    if (!locate(menu, item, flags, &m, &p)) return false;
    if (owner) *owner = m->handle;
    if (pos) *pos = p;
    return true;
}

// False for ordinary menus, so a caller can tell system menu picks from normal commands.
bool systemMenuOwner(HMENU h, HWND* owner) {
    Menu* m = menuRec(h);
    if (!m || !m->systemOwner) return false;
    if (owner) *owner = m->systemOwner;
    return true;
}

HMENU makeSystemMenu(HWND h) {
    Window* w = win(h);
    if (!w) return nullptr;
    const bool mdiChild = (w->exStyle & WS_EX_MDICHILD) != 0;
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, SC_CLOSE, mdiChild ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (mdiChild) {
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    // The mark is set last, on the finished record; systemMenuOwner reads it to find the window.
    menuRec(m)->systemOwner = h;
    return m;
}

}  // namespace platform::wm

using namespace platform::wm;

HMENU CreateMenu() { return newMenu(false); }
HMENU CreatePopupMenu() { return newMenu(true); }

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    const void* bytes = nullptr;
    std::size_t size = 0;
    if (!resourceBytes(instance, name, RT_MENU, &bytes, &size)) return nullptr;
    std::vector<MenuTemplateItem> bar;
    // The template is parsed completely before a menu is created, so a failed parse leaves no
    // half-built record behind.
    if (!resParseMenu(bytes, size, bar)) return nullptr;
    HMENU menu = CreateMenu();
    buildFromTemplate(menu, bar, 0);
    return menu;
}

// Windows are cleared of the handle before the tree is erased. Submenus go with it, so a popup
// that must survive has to be detached with RemoveMenu first.
BOOL DestroyMenu(HMENU menu) {
    if (!menuRec(menu)) return FALSE;
    // A window keeps no handle to a menu that is gone.
    for (auto& [key, w] : state().windows) {
        if (w->menu == menu && !w->parent) {
            w->menu = nullptr;
            w->ncDirty = true;
        }
        if (w->sysMenu == menu) w->sysMenu = nullptr;
    }
    destroyMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return menuRec(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = menuRec(menu);
    MenuItem item;
    if (!m || !makeItem(flags, idOrPopup, text, item)) return FALSE;
    // A plain item has a null sub and menu is known to be valid here, so only a menu added to
    // itself is refused.
    if (item.sub == menu) return FALSE;
    m->items.push_back(std::move(item));
    menuChanged(menu);
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* target = menuRec(menu);
    if (!target) return FALSE;
    MenuItem item;
    if (!makeItem(flags, idOrPopup, text, item) || item.sub == menu) return FALSE;
    int pos = 0;
    if (flags & MF_BYPOSITION) {
        // Any position past the end appends, including -1, which arrives as the largest UINT.
        pos = position >= target->items.size() ? static_cast<int>(target->items.size()) : static_cast<int>(position);
    } else {
        Menu* owner = nullptr;
        // By command: before that item, in whichever menu holds it; a missing command appends.
        if (findByCommand(target, position, &owner, &pos, 0)) target = owner;
        else pos = static_cast<int>(target->items.size());
    }
    target->items.insert(target->items.begin() + pos, std::move(item));
    // The change is reported for target, which the by-command search may have moved to a submenu.
    menuChanged(target->handle);
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, position, flags, &owner, &pos)) return FALSE;
    MenuItem item;
    // The check uses the owner, not menu, since by command the item may sit in a submenu.
    if (!makeItem(flags, idOrPopup, text, item) || item.sub == owner->handle) return FALSE;
    // A popup replaced by another item is destroyed, as the new item takes its place.
    HMENU old = owner->items[static_cast<std::size_t>(pos)].sub;
    // makeItem resets these two fields, so they are carried over; otherwise a modified MDI entry
    // on the bar would turn into an ordinary item.
    item.special = owner->items[static_cast<std::size_t>(pos)].special;
    item.specialOwner = owner->items[static_cast<std::size_t>(pos)].specialOwner;
    owner->items[static_cast<std::size_t>(pos)] = std::move(item);
    // Passing the same popup handle again, for instance to change only the text, keeps the popup
    // alive.
    if (old && old != owner->items[static_cast<std::size_t>(pos)].sub) DestroyMenu(old);
    menuChanged(menu);
    return TRUE;
}

// Takes the item out but leaves its popup's record in place, so the handle can be attached
// elsewhere; DeleteMenu destroys the popup too.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, position, flags, &owner, &pos)) return FALSE;
    owner->items.erase(owner->items.begin() + pos);
    menuChanged(owner->handle);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, position, flags, &owner, &pos)) return FALSE;
    HMENU sub = owner->items[static_cast<std::size_t>(pos)].sub;
    // The handle is copied so that owner need not be read after DestroyMenu has erased records.
    const HMENU ownerHandle = owner->handle;
    owner->items.erase(owner->items.begin() + pos);
    if (sub) DestroyMenu(sub);
    menuChanged(ownerHandle);
    return TRUE;
}

// The flags argument serves twice: MF_BYPOSITION picks the lookup and the grayed and disabled bits
// become the new state. The result is the previous state, so 0 means it was enabled and -1 means
// no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, item, flags, &owner, &pos)) return -1;
    MenuItem& it = owner->items[static_cast<std::size_t>(pos)];
    const UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    menuChanged(owner->handle);
    return static_cast<BOOL>(previous);
}

// Returns the old MF_CHECKED bit, or all bits set when the item is not found; flags without
// MF_CHECKED clears the mark.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, item, flags, &owner, &pos)) return static_cast<DWORD>(-1);
    MenuItem& it = owner->items[static_cast<std::size_t>(pos)];
    const DWORD previous = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    menuChanged(owner->handle);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, item, flags, &owner, &pos)) return static_cast<UINT>(-1);
    const MenuItem& it = owner->items[static_cast<std::size_t>(pos)];
    if (it.sub) {
        const Menu* sub = menuRec(it.sub);
        // A popup's item count goes in the second byte, capped at 255 to fit: three items under a
        // plain popup (MF_POPUP is 0x10) give 0x310.
        const UINT count = sub ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) : 0;
        return (count << 8) | (it.flags & 0xFF);
    }
    return it.flags;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menuRec(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = menuRec(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    // Popup items have no command, so they answer -1 just like a bad position.
    if (it.sub) return static_cast<UINT>(-1);
    return static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = menuRec(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
    HMENU sub = m->items[static_cast<std::size_t>(position)].sub;
    return menuRec(sub) ? sub : nullptr;
}

// With a null buffer it returns the full length without the terminator. Otherwise size includes
// the terminator: "Open" with size 3 stores "Op" and returns 2.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    Menu* owner = nullptr;
    int pos = 0;
    if (!locate(menu, item, flags, &owner, &pos)) return 0;
    const std::string& t = owner->items[static_cast<std::size_t>(pos)].text;
    if (!buffer) return static_cast<int>(t.size());
    if (size <= 0) return 0;
    const int n = std::min(static_cast<int>(t.size()), size - 1);
    std::memcpy(buffer, t.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = win(hwnd);
    if (!w || w->parent || hwnd == state().desktop) return FALSE;
    if (menu && !menuRec(menu)) return FALSE;
    w->menu = menu;
    // Position, size and order stay as they are; SWP_FRAMECHANGED has the frame worked out again,
    // since gaining or losing a bar changes its height. The earlier menu is not destroyed.
    setWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w || w->parent) return nullptr;
    return menuRec(w->menu) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w || w->parent) return FALSE;
    // The bar may need another height (an item more, a line more).
    setWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window is looked up again because it may no longer exist after setWindowPos.
    if ((w = win(hwnd))) w->ncDirty = true;
    return TRUE;
}

// The system menu is built on first request and then kept. A revert destroys it and returns null,
// and the next plain call builds a fresh one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    if (revert) {
        if (w->sysMenu) DestroyMenu(w->sysMenu);
        if ((w = win(hwnd))) w->sysMenu = nullptr;
        return nullptr;
    }
    if (!menuRec(w->sysMenu)) w->sysMenu = makeSystemMenu(hwnd);
    return w->sysMenu;
}
