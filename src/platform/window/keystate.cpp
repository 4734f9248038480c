// Key and button state. Two views, as programs expect: the live state, which
// changes the moment a backend reports input (GetAsyncKeyState), and the
// state as of the input message read last (GetKeyState), so that a click
// handled late still sees the Shift key as it was at the click. Beside them
// a press waiting to be read (platformTakeKeyPress): long work that polls
// between steps sees a key tapped between two polls, not only a key held.
#include <array>

#include "platform/backend/backend.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

namespace {

struct KeyState {
    std::array<bool, 256> live{};
    std::array<bool, 256> sync{};
    // Pressed since it was last taken and not yet read as a message.
    std::array<bool, 256> waiting{};
    bool liveCaps = false;
    bool syncCaps = false;
    MSG lastKey;
    unsigned lastChar = 0;
    bool haveLastKey = false;
};

KeyState& keys() {
    static KeyState k;
    return k;
}

}  // namespace

UINT foldVk(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk & 0xFF;
    }
}

void keyLive(UINT vk, bool down) {
    auto& k = keys();
    vk = foldVk(vk);
    if (vk == VK_CAPITAL && down && !k.live[vk]) k.liveCaps = !k.liveCaps;
    k.live[vk] = down;
    if (down) k.waiting[vk] = true;
}

void keySync(UINT vk, bool down) {
    auto& k = keys();
    vk = foldVk(vk);
    if (vk == VK_CAPITAL && down && !k.sync[vk]) k.syncCaps = !k.syncCaps;
    k.sync[vk] = down;
    // Read as a message, the press is the program's ordinary input: a later
    // poll must not take it again (an Escape that closed a dialog would
    // otherwise stop the next drawing).
    if (down) k.waiting[vk] = false;
}

bool takeWaitingPress(UINT vk) {
    auto& k = keys();
    vk = foldVk(vk);
    const bool pressed = k.waiting[vk];
    k.waiting[vk] = false;
    return pressed;
}

bool liveDown(int vk) { return vk >= 0 && vk < 256 && keys().live[static_cast<std::size_t>(vk)]; }
bool syncDown(int vk) { return vk >= 0 && vk < 256 && keys().sync[static_cast<std::size_t>(vk)]; }

WPARAM mouseKeyFlags() {
    WPARAM f = 0;
    if (syncDown(VK_LBUTTON)) f |= MK_LBUTTON;
    if (syncDown(VK_RBUTTON)) f |= MK_RBUTTON;
    if (syncDown(VK_MBUTTON)) f |= MK_MBUTTON;
    if (syncDown(VK_SHIFT)) f |= MK_SHIFT;
    if (syncDown(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

unsigned usLayoutChar(UINT vk, bool shift, bool caps, bool ctrl) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return vk - 'A' + 1;
        return (shift != caps) ? vk : vk + ('a' - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl) return 0;
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? static_cast<unsigned char>(shifted[vk - '0']) : vk;
    }
    if (vk >= static_cast<UINT>(VK_NUMPAD0) && vk <= static_cast<UINT>(VK_NUMPAD9)) return '0' + (vk - VK_NUMPAD0);
    struct Oem {
        int vk;
        char plain, shifted, control;
    };
    static const Oem oem[] = {
        {VK_OEM_1, ';', ':', 0},      {VK_OEM_PLUS, '=', '+', 0},   {VK_OEM_COMMA, ',', '<', 0},
        {VK_OEM_MINUS, '-', '_', 0},  {VK_OEM_PERIOD, '.', '>', 0}, {VK_OEM_2, '/', '?', 0},
        {VK_OEM_3, '`', '~', 0},      {VK_OEM_4, '[', '{', 27},     {VK_OEM_5, '\\', '|', 28},
        {VK_OEM_6, ']', '}', 29},     {VK_OEM_7, '\'', '"', 0},     {VK_MULTIPLY, '*', '*', 0},
        {VK_ADD, '+', '+', 0},        {VK_SUBTRACT, '-', '-', 0},   {VK_DECIMAL, '.', '.', 0},
        {VK_DIVIDE, '/', '/', 0},
    };
    for (const Oem& o : oem)
        if (static_cast<UINT>(o.vk) == vk) return static_cast<unsigned char>(ctrl ? o.control : shift ? o.shifted : o.plain);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return ctrl ? 10 : 13;
    case VK_BACK: return ctrl ? 127 : 8;
    case VK_TAB: return ctrl ? 0 : 9;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

void setLastKeyChar(const MSG& msg, unsigned character) {
    auto& k = keys();
    k.lastKey = msg;
    k.lastChar = character;
    k.haveLastKey = true;
}

bool lastKeyChar(const MSG& msg, unsigned& character) {
    auto& k = keys();
    if (!k.haveLastKey || k.lastKey.message != msg.message || k.lastKey.wParam != msg.wParam ||
        k.lastKey.lParam != msg.lParam || k.lastKey.time != msg.time)
        return false;
    character = k.lastChar;
    return true;
}

bool syncCapsOn() { return keys().syncCaps; }
void setCapsLock(bool on) {
    keys().liveCaps = on;
    keys().syncCaps = on;
}

}  // namespace platform::wm

using namespace platform::wm;

SHORT GetKeyState(int vk) {
    vk = static_cast<int>(foldVk(static_cast<UINT>(vk)));
    SHORT r = syncDown(vk) ? static_cast<SHORT>(0x8000) : 0;
    if (vk == VK_CAPITAL && keys().syncCaps) r |= 1;
    return r;
}

SHORT GetAsyncKeyState(int vk) {
    // A loop that polls the keyboard must see the keyboard change.
    platform::backend().pumpNative(0);
    vk = static_cast<int>(foldVk(static_cast<UINT>(vk)));
    // A loop that holds on while a mouse button is down (a drag, a rubber
    // band) stands where the pump would wait: the idle hook gets its turn
    // there too, so a scripted drag's moves and release reach that loop.
    if ((vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) && liveDown(vk)) runIdleHook();
    SHORT r = liveDown(vk) ? static_cast<SHORT>(0x8000) : 0;
    if (vk == VK_CAPITAL && keys().liveCaps) r |= 1;
    return r;
}

namespace platform {

void wmInputSyncKey(UINT vk, bool down) {
    // Only the down state: Caps Lock's toggle comes from wmInputSyncCapsLock.
    vk = wm::foldVk(vk);
    wm::keys().live[vk] = down;
    wm::keys().sync[vk] = down;
}

void wmInputSyncCapsLock(bool on) { setCapsLock(on); }

}  // namespace platform

bool platformTakeKeyPress(int vk) {
    // Input that arrived during the work is read in first, as for a poll.
    platform::backend().pumpNative(0);
    if (vk <= 0 || vk >= 256) return false;
    const UINT key = foldVk(static_cast<UINT>(vk));
    const bool pressed = takeWaitingPress(key) || liveDown(static_cast<int>(key));
    // The press is spent on the poll that took it: its key messages still
    // queued would otherwise act a second time on whatever reads them next
    // (a message box opened by the stopped work, say).
    if (pressed) dropQueuedKey(key);
    return pressed;
}
