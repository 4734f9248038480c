// The overlays that explain the picture: colour-ramp legends side by side
// along the top left of the graphics window, symbol legends in a column at
// the right edge, and the XYZ orientation triad in the lower left corner.
#pragma once

#include "platform/types.h"

struct ColorLegendBox {
    int x;  // left edge; advanced past the legend after it is drawn
    int y;
    int width;
    int height;
    double minimum;
    double maximum;
    char title[256];
    int font;
    int textColor;
    BYTE exponent;
};

// Every legend. The scene passes its four flags and zeros; the shaded
// renderer passes its own.
void dpDrawLegends(BYTE sampleRamp, BYTE isoSurfaces, BYTE contours, BYTE vectors, BYTE fringesXsect, BYTE fringes,
                   BYTE rendered, BYTE noFringeLegend);
// One colour-ramp legend; nothing for an empty range.
void dpiDrawColorLegend(ColorLegendBox* legend);
// Labels in exponent form for a range whose smallest magnitude is below
// 0.0001 (but not 0) or whose largest is above 1e6.
bool dpiLegendNeedsExponent(double minimum, double maximum);
// The triad into the canvas of (window, control), or in the background
// colour when erase is set.
void dpDrawOrientationTriad(int window, int control, int erase);
// The Triad Options dialog (221): 0 after OK, 1 after Cancel.
int dpTriadOptionsDialog();
