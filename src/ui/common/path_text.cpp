/*
 * Measures the path and cuts it at the next slash or backslash until it fits, putting "..." in
 * front of what is left.
 */
#include "ui/common/path_text.h"

#include <cstdint>

#include "toolkit/controls/controls.h"

int daAbbreviatePath(const char* path, std::string& out, int width) {
    const std::string whole = path ? path : "";
    out = whole;
    std::size_t start = 0;
    const void* defaultFont = reinterpret_cast<const void*>(std::intptr_t{2});
    for (;;) {
        int w = 0;
        tkMeasureText(out.c_str(), defaultFont, &w, nullptr, nullptr);
        if (w <= width) break;
        const std::size_t at = out.find_first_of("/\\", start + 1);
        if (at == std::string::npos) {
            out = whole;
            break;
        }
        out = "..." + out.substr(at);
        // Text such as ".../b/c" has its separator at index 3, so the next search begins at 4;
        // otherwise the same cut would repeat forever.
        start = 3;
    }
    return out != whole ? 1 : 0;
}
