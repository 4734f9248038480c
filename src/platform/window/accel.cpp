// Accelerator tables: keys that stand for menu commands.
#include <memory>
#include <unordered_map>

#include "platform/resource/resource.h"
#include "platform/resource/templates.h"
#include "platform/window/menu_internal.h"

// Keeps every accelerator table in one map keyed by handle and turns matching key messages into
// menu commands. Tables are built from an ACCEL array or from a resource, which is converted to
// such an array first, and live until they are destroyed. Translation finds the first entry that
// fits the key and modifiers, lets the program refresh the menu holding the command, and then
// sends the command unless the item is disabled. The sends run program code, so windows and menus
// are looked up again after them.
struct PlatformAccelTable {
    std::vector<ACCEL> entries;
};

namespace platform::wm {
namespace {

// Handles are serial numbers, as window handles are: a destroyed table's
// handle never comes back for a new one.
std::unordered_map<HACCEL, std::unique_ptr<PlatformAccelTable>>& tables() {
    static std::unordered_map<HACCEL, std::unique_ptr<PlatformAccelTable>> t;
    return t;
}

std::uintptr_t nextAccelSerial = 1;

PlatformAccelTable* table(HACCEL h) {
    auto it = tables().find(h);
    return it == tables().end() ? nullptr : it->second.get();
}

// The popup of the bar that holds command `id`, and its position on the bar.
bool popupHolding(HMENU bar, UINT id, HMENU* popup, int* barPos) {
    // Only the submenus of the bar's items are searched, and popup receives the bar's own submenu
    // even when findMenuItem reports another owner.
    Menu* m = menuRec(bar);
    if (!m) return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const HMENU sub = m->items[i].sub;
        HMENU owner = nullptr;
        if (sub && findMenuItem(sub, id, MF_BYCOMMAND, &owner, nullptr)) {
            *popup = sub;
            *barPos = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

}  // namespace
}  // namespace platform::wm

using namespace platform::wm;

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (!entries || count <= 0 || count > 32767) return nullptr;
    auto t = std::make_unique<PlatformAccelTable>();
    t->entries.assign(entries, entries + count);
    // The serial sits above the low four bits, which hold 4: serial 1 gives 0x14, serial 2 gives
    // 0x24.
    HACCEL h = reinterpret_cast<HACCEL>((nextAccelSerial++ << 4) | 0x4);
    tables().emplace(h, std::move(t));
    return h;
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    const void* bytes = nullptr;
    std::size_t size = 0;
    if (!resourceBytes(instance, name, RT_ACCELERATOR, &bytes, &size)) return nullptr;
    std::vector<AccelTemplateEntry> parsed;
    if (!resParseAccelerators(bytes, size, parsed) || parsed.empty()) return nullptr;
    std::vector<ACCEL> entries;
    for (const AccelTemplateEntry& e : parsed) {
        ACCEL a;
        a.fVirt = e.fVirt;
        a.key = e.key;
        a.cmd = e.cmd;
        entries.push_back(a);
    }
    return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

BOOL DestroyAcceleratorTable(HACCEL t) { return tables().erase(t) ? TRUE : FALSE; }

int TranslateAcceleratorA(HWND hwnd, HACCEL t, MSG* msg) {
    PlatformAccelTable* tab = table(t);
    if (!tab || !msg || !win(hwnd)) return 0;
    const UINT m = msg->message;
    const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const bool chr = m == WM_CHAR || m == WM_SYSCHAR;
    if (!key && !chr) return 0;
    const bool shift = syncDown(VK_SHIFT), ctrl = syncDown(VK_CONTROL);
    // Bit 29 of lParam is the Alt context bit of a key message, so a message carrying it counts as
    // Alt even when the key state says otherwise.
    const bool alt = syncDown(VK_MENU) || (msg->lParam & (1 << 29)) != 0;
    const ACCEL* hit = nullptr;
    for (const ACCEL& a : tab->entries) {
        if (a.fVirt & FVIRTKEY) {
            if (!key || a.key != static_cast<WORD>(msg->wParam)) continue;
            // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl || ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (!chr || a.key != static_cast<WORD>(msg->wParam)) continue;
            // For a character entry Shift and Ctrl are not compared, since the character already
            // reflects them; only Alt is.
            if (((a.fVirt & FALT) != 0) != alt) continue;
        }
        hit = &a;
        break;
    }
    if (!hit) return 0;
    // Copied out because the handlers run below may destroy the table that hit points into.
    const WORD cmd = hit->cmd;
    // A disabled window, or one whose mouse another window holds, takes no commands.
    if (!IsWindowEnabled(hwnd) || (GetCapture() && GetCapture() != hwnd)) return 0;
    const HMENU bar = GetMenu(hwnd);
    HMENU popup = nullptr;
    int barPos = 0;
    if (bar && popupHolding(bar, cmd, &popup, &barPos)) {
        // As if the user opened the menu: the program brings the items up to date.
        send(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        // The WM_INITMENU handler may have destroyed the window or replaced its menu.
        if (win(hwnd) && IsMenu(popup))
            send(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(barPos), 0));
        if (!win(hwnd)) return 1;
        const UINT st = GetMenuState(GetMenu(hwnd), cmd, MF_BYCOMMAND);
        // Returning 1 for a disabled item swallows the key, so the caller does not go on to treat
        // it as typing.
        if (st != static_cast<UINT>(-1) && (st & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    // Commands from 0xF000 up are system commands; for the others the 1 in the high word marks an
    // accelerator as the source.
    if (cmd >= 0xF000) send(hwnd, WM_SYSCOMMAND, cmd, 0);
    else send(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    return 1;
}
