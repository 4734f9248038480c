// The integer scale of the X11 backend. On a screen of 192 dpi every window
// is twice as large as the program's coordinates say: the program keeps its
// exact layout and is as large on the screen as at 96 dpi, while the window
// manager draws the windows' images at the screen's resolution (sharp text
// and lines). Pure functions, free of Xlib, so they can be checked without a
// display.
#pragma once

namespace platform::x11 {

// The scale for a screen: `override` (ZUV_SCALE) when it is a whole number
// from 1 to 4; else the Xft.dpi entry of the X resources (the text of the
// RESOURCE_MANAGER property) divided by 96 and rounded, at least 1 and at
// most 4; else 1.
int scaleFor(const char* resources, const char* override);

// Device (screen pixel) coordinate to the program's: rounds towards minus
// infinity, so the pixel left of the origin stays left of it.
inline int toLogical(int device, int scale) {
    return device >= 0 ? device / scale : -((-device + scale - 1) / scale);
}

}  // namespace platform::x11
