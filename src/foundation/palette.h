// The palette: twenty fixed colours every picture and file shares, then
// the colour ramp the drawing layer builds in the entries above them.
// Records and files keep colours as palette numbers; readers and writers
// of files that store colours as red, green and blue convert here.
#pragma once

#include <cstdint>

// The entry's channels, 0 to 1. Entries above the fixed ones come from the
// drawing layer once it is connected (gnPaletteRamp); black without it.
void gnGetPaletteColor(int n, double* red, double* green, double* blue);

// The fixed colour nearest to the given one (the first of equals).
int gnGetNearestPaletteColor(double red, double green, double blue);

// Palette colour of the graphics window's background ("Background Color"):
// new records pick their colours around it.
extern std::int32_t backgroundColor;

// The fixed colours' channels as bytes.
constexpr int kFixedPaletteColors = 20;
extern const unsigned char gnFixedPalette[kFixedPaletteColors][3];

// The drawing layer's entries above the fixed ones (toolkitConnect).
extern int (*gnPaletteRamp)(int n, double* red, double* green, double* blue);
