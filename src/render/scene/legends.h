// The overlays that explain the picture: colour-ramp legends side by side
// along the top left of the graphics window, symbol legends in a column at
// the right edge, and the XYZ orientation triad in the lower left corner.
//
// The legends are a service of the render core: it lays them out, the
// subsystems say what they hold. Symbol legends and colour-ramp legends
// each have fixed slots in their drawing order, filled by the subsystems'
// interfaces when they are connected (app/wiring.cpp). An empty slot draws
// no legend; a symbol legend that says it is shown but has no drawer is
// named once on stderr.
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

// ---- Symbol legends, top down along the right edge ---------------------------------------

enum DpSymbolLegendSlot {
    DP_LEGEND_MODFLOW,
    DP_LEGEND_MODPATH_ZONES,
    DP_LEGEND_MODPATH_CODES,
    DP_LEGEND_MT3D,
    DP_LEGEND_FEMWATER,
    DP_LEGEND_SCATTER,
    DP_LEGEND_MAP,
    DP_LEGEND_MATERIALS,
    DP_SYMBOL_LEGEND_COUNT
};

// Hands one text of a legend to the width measure; titles are measured
// narrower by the width of the legend's symbol column.
using DpLegendText = void (*)(const char* text, bool isTitle, void* context);

struct DpSymbolLegend {
    // Whether the legend is shown.
    bool (*shown)() = nullptr;
    // Whether it is also drawn over a rendered (shaded) picture; empty: never.
    bool (*shownOverRendered)() = nullptr;
    // Every text the legend will draw, so that the column is wide enough.
    void (*texts)(DpLegendText text, void* context) = nullptr;
    // Draws the legend with its left edge at x, from y down; y drops by
    // what was drawn.
    void (*draw)(int x, int* y) = nullptr;
};

extern DpSymbolLegend dpSymbolLegends[DP_SYMBOL_LEGEND_COUNT];

// ---- Colour-ramp legends, left to right along the top ---------------------------------------

enum DpColorLegendSlot {
    DP_RAMP_SAMPLES,
    DP_RAMP_SCATTER_3D,
    DP_RAMP_SCATTER_2D,
    DP_RAMP_SCALARS,
    DP_RAMP_VECTORS,
    DP_RAMP_PARTICLES,
    DP_COLOR_LEGEND_COUNT
};

// What the picture drew, as the scene pass or the shaded renderer tells it.
struct DpLegendRequest {
    BYTE sampleRamp;
    BYTE isoSurfaces;
    BYTE contours;
    BYTE vectors;
    BYTE fringesXsect;
    BYTE fringes;
    BYTE rendered;
    BYTE noFringeLegend;
};

// Fills the box's range, title and exponent flag and answers true when its
// legend is to be drawn; the position, size, font and colour are the
// core's.
using DpColorLegendSource = bool (*)(const DpLegendRequest& request, ColorLegendBox* box);

extern DpColorLegendSource dpColorLegendSources[DP_COLOR_LEGEND_COUNT];

// The names of the slots, for messages and the wiring test.
const char* dpSymbolLegendName(int slot);
const char* dpColorLegendName(int slot);

// ---- Drawing ---------------------------------------------------------------------------------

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
