// The "MODPATH Zones" legend of the scene: one box per zone code of the
// cells, in the colour of its zone material.
#pragma once

// The legend is asked for and there are zones shown to explain.
bool mpZoneLegendShown();
// The legend's texts for the width of the legend column: the entries,
// then the title (isTitle set).
void mpZoneLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context);
// Draws the legend bottom-up from the cursor (x, *y) in the graphics
// window and moves *y up past it; nothing without a simulation or while
// zone codes are not shown.
void mpDrawZoneLegend(int x, int* y);
