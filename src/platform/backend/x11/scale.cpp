#include "platform/backend/x11/scale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::x11 {
namespace {

constexpr int kMaxScale = 4;

// A whole number from 1 to kMaxScale, or 0.
int wholeScale(const char* text) {
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > kMaxScale) return 0;
    return static_cast<int>(v);
}

// The value of "Xft.dpi" in resource text ("name:\tvalue" lines), or 0.
double xftDpi(std::string_view text) {
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        if (name != "Xft.dpi") continue;
        const std::string value(line.substr(colon + 1));
        char* end = nullptr;
        const double dpi = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || !std::isfinite(dpi) || dpi <= 0) return 0;
        return dpi;
    }
    return 0;
}

}  // namespace

int scaleFor(const char* resources, const char* override) {
    if (const int s = wholeScale(override)) return s;
    const double dpi = resources ? xftDpi(resources) : 0;
    if (dpi <= 0) return 1;
    const long s = std::lround(dpi / 96.0);
    return s < 1 ? 1 : (s > kMaxScale ? kMaxScale : static_cast<int>(s));
}

}  // namespace platform::x11
