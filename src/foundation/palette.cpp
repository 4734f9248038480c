/*
 * Turns palette numbers into channels from 0 to 1, and such channels back into the nearest fixed
 * entry. The fixed table answers for its own numbers, and any other number goes to the ramp hook
 * or ends as black.
 */
#include "foundation/palette.h"

#include <cmath>

// The position in this table is the palette number that records and files keep, so reordering
// entries would recolour existing data.
const unsigned char gnFixedPalette[kFixedPaletteColors][3] = {
    {255, 255, 255}, {0, 0, 0},     {204, 204, 204}, {153, 153, 153}, {102, 102, 102},
    {255, 255, 102}, {255, 204, 0}, {255, 102, 0},   {153, 102, 51},  {255, 0, 0},
    {153, 51, 51},   {255, 153, 255}, {255, 0, 204}, {153, 0, 255},   {0, 204, 255},
    {0, 0, 255},     {102, 153, 153}, {51, 51, 153}, {0, 255, 51},    {51, 153, 51},
};

std::int32_t backgroundColor = 3;

int (*gnPaletteRamp)(int n, double* red, double* green, double* blue) = nullptr;

void gnGetPaletteColor(int n, double* red, double* green, double* blue) {
    if (n >= 0 && n < kFixedPaletteColors) {
        *red = gnFixedPalette[n][0] / 255.0;
        *green = gnFixedPalette[n][1] / 255.0;
        *blue = gnFixedPalette[n][2] / 255.0;
        return;
    }
    // A ramp result of 0 means it gave no colour, and black is used.
    if (gnPaletteRamp && gnPaletteRamp(n, red, green, blue)) return;
    *red = *green = *blue = 0.0;
}

int gnGetNearestPaletteColor(double red, double green, double blue) {
    int best = 0;
    double bestDistance = 0.0;
    for (int n = 0; n < kFixedPaletteColors; ++n) {
        double entry[3];
        gnGetPaletteColor(n, &entry[0], &entry[1], &entry[2]);
        const double dr = red - entry[0], dg = green - entry[1], db = blue - entry[2];
        const double d = std::sqrt(dr * dr + dg * dg + db * db);
        // Entry 0 seeds the search, and the strict comparison keeps the lowest number among
        // equals. A grey of 0.42 picks entry 4, whose channels are 102 / 255 = 0.4.
        if (n == 0 || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}
