#include "platform/backend/x11/text.h"

#include "platform/gdi/font_engine.h"

namespace platform::x11 {

unsigned decodeUtf8(std::string_view text, std::size_t& used) {
    used = 0;
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) {
        used = 1;
        return b0;
    }
    std::size_t n = 0;
    unsigned cp = 0;
    unsigned min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and values past the last plane are not text.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    used = n;
    return cp;
}

std::string titleAsUtf8(std::string_view title) {
    bool valid = true;
    for (std::size_t i = 0; i < title.size();) {
        std::size_t used = 0;
        decodeUtf8(title.substr(i), used);
        if (used == 0) {
            valid = false;
            break;
        }
        i += used;
    }
    if (valid) return std::string(title);
    return utf8FromLatin1(title);
}

std::string utf8FromLatin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() * 2);
    for (char c : latin1) gdi::appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

bool latin1FromUtf8(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t used = 0;
        const unsigned cp = decodeUtf8(utf8.substr(i), used);
        if (used == 0 || cp > 0xFF) return false;
        out += static_cast<char>(cp);
        i += used;
    }
    return true;
}

}  // namespace platform::x11
