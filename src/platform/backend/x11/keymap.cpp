#include "platform/backend/x11/keymap.h"

#include "platform/backend/x11/text.h"
#include "platform/window/window.h"

#include <X11/keysym.h>

namespace platform::x11 {
namespace {

// The extra key between left Shift and Z of ISO keyboards (VK_OEM_102).
constexpr int kVkOem102 = 0xE2;

struct KeysymVk {
    std::uint32_t keysym;
    int vk;
};

// Keys outside the contiguous ranges handled in code. The punctuation keys
// are named by their unshifted keysym (the backend looks up level 0 of the
// key), as the OEM codes of a US keyboard name the keys, not what they type.
constexpr KeysymVk kTable[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_KP_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR}, {XK_KP_Begin, VK_CLEAR}, {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_Meta_L, VK_MENU}, {XK_Meta_R, VK_MENU},
    {XK_Pause, VK_PAUSE}, {XK_Break, VK_PAUSE}, {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_KP_Space, VK_SPACE},
    {XK_Prior, VK_PRIOR}, {XK_KP_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_KP_Next, VK_NEXT},
    {XK_End, VK_END}, {XK_KP_End, VK_END}, {XK_Home, VK_HOME}, {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT}, {XK_KP_Left, VK_LEFT}, {XK_Up, VK_UP}, {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT}, {XK_KP_Right, VK_RIGHT}, {XK_Down, VK_DOWN}, {XK_KP_Down, VK_DOWN},
    {XK_Select, VK_SELECT}, {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT}, {XK_KP_Insert, VK_INSERT}, {XK_Delete, VK_DELETE}, {XK_KP_Delete, VK_DELETE},
    {XK_Help, VK_HELP}, {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD}, {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK}, {XK_Scroll_Lock, VK_SCROLL},
    {XK_semicolon, VK_OEM_1}, {XK_equal, VK_OEM_PLUS}, {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3}, {XK_bracketleft, VK_OEM_4}, {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7}, {XK_less, kVkOem102},
};

}  // namespace

UINT vkFromKeysym(std::uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return 'A' + (keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return 'A' + (keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9) return '0' + (keysym - XK_0);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + (keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24) return VK_F1 + (keysym - XK_F1);
    for (const KeysymVk& e : kTable)
        if (e.keysym == keysym) return static_cast<UINT>(e.vk);
    return 0;
}

bool isKeypadKeysym(std::uint32_t keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_Equal; }

unsigned charFromKey(std::uint32_t keysym, std::string_view text) {
    switch (keysym) {
    case XK_BackSpace: return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return 0x09;
    case XK_Return:
    case XK_KP_Enter: return 0x0D;
    case XK_Escape: return 0x1B;
    default: break;
    }
    // The other keys of the function block (arrows, Delete, F-keys, modifiers,
    // keypad navigation) type nothing. The keypad's space, digits, operators
    // and equals sign do; but for the space, their keysyms sit 0xFF80 above
    // the ASCII they type.
    const bool functionBlock = (keysym & 0xFFFFFF00u) == 0xFF00u;
    const bool keypadText = keysym == XK_KP_Space || keysym == XK_KP_Equal ||
                            (keysym >= XK_KP_Multiply && keysym <= XK_KP_9);
    if (functionBlock && !keypadText) return 0;
    std::size_t used = 0;
    if (unsigned cp = decodeUtf8(text, used); used > 0) return cp;
    if (keypadText) return keysym == XK_KP_Space ? 0x20u : keysym - 0xFF80u;
    // Without text: printable Latin-1 keysyms are their code point, and the
    // Unicode keysyms carry theirs in the low bits.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return keysym;
    if ((keysym & 0xFF000000u) == 0x01000000u) {
        const unsigned cp = keysym & 0x00FFFFFFu;
        if (cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) return cp;
    }
    return 0;
}

}  // namespace platform::x11
