#include "platform/backend/x11/keymap.h"

#include "platform/backend/x11/text.h"

#include <X11/keysym.h>

namespace platform::x11 {
namespace {

// Virtual-key codes this translation produces.
enum : UINT {
    kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D,
    kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12, kVkPause = 0x13, kVkCapital = 0x14,
    kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23,
    kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
    kVkSelect = 0x29, kVkExecute = 0x2B, kVkSnapshot = 0x2C, kVkInsert = 0x2D,
    kVkDelete = 0x2E, kVkHelp = 0x2F, kVk0 = 0x30, kVkA = 0x41, kVkApps = 0x5D,
    kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSeparator = 0x6C,
    kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkF1 = 0x70,
    kVkNumLock = 0x90, kVkScroll = 0x91,
    kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB,
    kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE, kVkOem102 = 0xE2,
};

struct KeysymVk {
    std::uint32_t keysym;
    UINT vk;
};

// Keys outside the contiguous ranges handled in code. The punctuation keys
// are named by their unshifted keysym (the backend looks up level 0 of the
// key), as the OEM codes of a US keyboard name the keys, not what they type.
constexpr KeysymVk kTable[] = {
    {XK_BackSpace, kVkBack}, {XK_Tab, kVkTab}, {XK_ISO_Left_Tab, kVkTab}, {XK_KP_Tab, kVkTab},
    {XK_Clear, kVkClear}, {XK_KP_Begin, kVkClear}, {XK_Return, kVkReturn}, {XK_KP_Enter, kVkReturn},
    {XK_Shift_L, kVkShift}, {XK_Shift_R, kVkShift},
    {XK_Control_L, kVkControl}, {XK_Control_R, kVkControl},
    {XK_Alt_L, kVkMenu}, {XK_Alt_R, kVkMenu}, {XK_Meta_L, kVkMenu}, {XK_Meta_R, kVkMenu},
    {XK_Pause, kVkPause}, {XK_Break, kVkPause}, {XK_Caps_Lock, kVkCapital},
    {XK_Escape, kVkEscape}, {XK_space, kVkSpace}, {XK_KP_Space, kVkSpace},
    {XK_Prior, kVkPrior}, {XK_KP_Prior, kVkPrior}, {XK_Next, kVkNext}, {XK_KP_Next, kVkNext},
    {XK_End, kVkEnd}, {XK_KP_End, kVkEnd}, {XK_Home, kVkHome}, {XK_KP_Home, kVkHome},
    {XK_Left, kVkLeft}, {XK_KP_Left, kVkLeft}, {XK_Up, kVkUp}, {XK_KP_Up, kVkUp},
    {XK_Right, kVkRight}, {XK_KP_Right, kVkRight}, {XK_Down, kVkDown}, {XK_KP_Down, kVkDown},
    {XK_Select, kVkSelect}, {XK_Execute, kVkExecute}, {XK_Print, kVkSnapshot},
    {XK_Insert, kVkInsert}, {XK_KP_Insert, kVkInsert}, {XK_Delete, kVkDelete}, {XK_KP_Delete, kVkDelete},
    {XK_Help, kVkHelp}, {XK_Menu, kVkApps},
    {XK_KP_Multiply, kVkMultiply}, {XK_KP_Add, kVkAdd}, {XK_KP_Separator, kVkSeparator},
    {XK_KP_Subtract, kVkSubtract}, {XK_KP_Decimal, kVkDecimal}, {XK_KP_Divide, kVkDivide},
    {XK_Num_Lock, kVkNumLock}, {XK_Scroll_Lock, kVkScroll},
    {XK_semicolon, kVkOem1}, {XK_equal, kVkOemPlus}, {XK_comma, kVkOemComma},
    {XK_minus, kVkOemMinus}, {XK_period, kVkOemPeriod}, {XK_slash, kVkOem2},
    {XK_grave, kVkOem3}, {XK_bracketleft, kVkOem4}, {XK_backslash, kVkOem5},
    {XK_bracketright, kVkOem6}, {XK_apostrophe, kVkOem7}, {XK_less, kVkOem102},
};

}  // namespace

UINT vkFromKeysym(std::uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return kVkA + (keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return kVkA + (keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9) return kVk0 + (keysym - XK_0);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return kVkNumpad0 + (keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24) return kVkF1 + (keysym - XK_F1);
    for (const KeysymVk& e : kTable)
        if (e.keysym == keysym) return e.vk;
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
