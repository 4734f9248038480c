// One number for a whole picture, for tests that hold pictures to what an
// earlier, trusted version of the drawing code gave: FNV-1a over the
// surface's size, its pixels and, where it keeps them, its palette slots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gdi/surface.h"

namespace zuvtest {

constexpr std::uint64_t kFingerprintStart = 1469598103934665603ULL;

// Adds the low `bytes` bytes of v to a fingerprint.
inline std::uint64_t fingerprintAdd(std::uint64_t h, std::uint32_t v, int bytes = 4) {
    for (int b = 0; b < bytes; ++b) {
        h ^= (v >> (8 * b)) & 0xFFu;
        h *= 1099511628211ULL;
    }
    return h;
}

// The surface's fingerprint, going on from h (several surfaces as one).
inline std::uint64_t surfaceFingerprint(const platform::Surface& s, std::uint64_t h = kFingerprintStart) {
    h = fingerprintAdd(h, static_cast<std::uint32_t>(s.width));
    h = fingerprintAdd(h, static_cast<std::uint32_t>(s.height));
    for (std::uint32_t p : s.pixels) h = fingerprintAdd(h, p);
    for (std::uint16_t slot : s.paletteSlots) h = fingerprintAdd(h, slot, 2);
    return h;
}

// As a test writes it down: 0x…ULL.
inline std::string fingerprintText(std::uint64_t h) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llXULL", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace zuvtest
