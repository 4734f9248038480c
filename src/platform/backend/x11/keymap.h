// Keyboard translation of the X11 backend: X keysyms to virtual-key codes
// and to the character a key types. Pure functions, so they can be checked
// without a display; this header is free of Xlib on purpose.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace platform::x11 {

// The virtual-key code (VK_*) of a keysym, left/right variants folded into
// the generic key; 0 for a keysym that has none.
UINT vkFromKeysym(std::uint32_t keysym);

// True for the keypad keysyms, whose meaning follows Num Lock: the key's
// state-dependent keysym decides their virtual key, not the unshifted one.
bool isKeypadKeysym(std::uint32_t keysym);

// The code point a key types: `text` is what the X input method (or
// XLookupString) made of the press, as UTF-8. Keys that type nothing in the
// classic keyboard model (Delete, arrows, function keys) give 0 even where X
// makes a control character of them; Return, Backspace, Tab and Escape give
// their control characters. Malformed or empty text falls back to the
// keysym's own code point when it has one.
unsigned charFromKey(std::uint32_t keysym, std::string_view text);

}  // namespace platform::x11
