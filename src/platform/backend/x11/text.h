// Text helpers of the X11 backend (titles and typed characters). Pure
// functions, free of Xlib.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::x11 {

// Decodes the first code point of UTF-8 text; `used` gets how many bytes it
// took (0 for empty or malformed input, which gives 0).
unsigned decodeUtf8(std::string_view text, std::size_t& used);

// A window title as UTF-8: text that already is valid UTF-8 stays as it is;
// anything else is taken as Latin-1, the code page the program's own texts
// are written in, so no title is ever sent to the desktop malformed.
std::string titleAsUtf8(std::string_view title);

// Latin-1 text (what key lookup without an input method gives) as UTF-8.
std::string utf8FromLatin1(std::string_view latin1);

// The Latin-1 form of UTF-8 text (the classic STRING type of X properties);
// false when a character lies outside Latin-1.
bool latin1FromUtf8(std::string_view utf8, std::string& out);

}  // namespace platform::x11
