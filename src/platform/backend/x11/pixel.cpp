#include "platform/backend/x11/pixel.h"

namespace platform::x11 {
namespace {

std::uint32_t scaleInto(std::uint32_t value8, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const std::uint32_t max = mask >> shift;  // 2^bits - 1 for a contiguous mask
    const std::uint32_t v = static_cast<std::uint32_t>((static_cast<std::uint64_t>(value8) * max + 127) / 255);
    return (v << shift) & mask;
}

}  // namespace

bool isSurfaceFormat(const PixelFormat& f) {
    return f.redMask == 0xFF0000 && f.greenMask == 0x00FF00 && f.blueMask == 0x0000FF;
}

std::uint32_t packPixel(std::uint32_t rgb, const PixelFormat& f) {
    return scaleInto((rgb >> 16) & 0xFF, f.redMask) | scaleInto((rgb >> 8) & 0xFF, f.greenMask) |
           scaleInto(rgb & 0xFF, f.blueMask);
}

}  // namespace platform::x11
