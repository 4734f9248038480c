// Pixel conversion of the X11 backend: surfaces hold 0x00RRGGBB words, which
// most TrueColor visuals take as they are; the others (16-bit displays,
// channel orders other than RGB, deeper channels) get each channel scaled
// into the visual's mask. Pure functions, free of Xlib, so they can be
// checked without a display.
#pragma once

#include <cstdint>

namespace platform::x11 {

struct PixelFormat {
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
};

// True when a surface pixel already is the visual's pixel value.
bool isSurfaceFormat(const PixelFormat& f);

// The visual's pixel value for a 0x00RRGGBB surface pixel; a channel of n
// bits gets the 8-bit value scaled to 0 … 2^n - 1, rounded.
std::uint32_t packPixel(std::uint32_t rgb, const PixelFormat& f);

}  // namespace platform::x11
