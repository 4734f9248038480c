// The "Map Symbols" legend of the current coverage, and the style samples
// of the three coverage display-options dialogs (windows 248 to 250).
#pragma once

#include <vector>

#include "foundation/display_style.h"

// Draws the legend at the cursor (x, *y) of the scene's stacked legends and
// leaves *y past it; nothing, and *y as it was, when the current coverage
// is hidden or none of its shown objects carries a kind with a style.
void feDrawMapSymbolLegend(int x, int* y);

// Paint every sample canvas of the local sources/sinks (248), the general,
// areal and layer (249) and the 2D mesh and grid (250) dialogs.
void feDrawLocalDisplaySamples();
void feDrawGeneralDisplaySamples();
void feDrawMeshGridDisplaySamples();

// The sample canvases of a dialog and the styles they show, for the
// dialogs' editors.
enum MapSampleKind { skSymbol, skLine, skColor, skText, skGridFrame };
struct MapDisplaySample {
    int id;
    MapSampleKind kind;
    DisplayStyle* style;  // null for the grid frame
};
std::vector<MapDisplaySample> feiMapDisplaySamples(int dialog);
// The grid frame's line as a line style (meaningful while a frame exists).
DisplayStyle feiGridFrameSampleStyle();
