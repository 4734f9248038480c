// Display styles in the drawing layer.
#pragma once

#include "foundation/display_style.h"

// Makes the style current in the drawing layer: its colour, then by kind
// the point size (0), line style and width (1), a solid line of width 2
// for symbols (4) or the fill pattern (5). The shown flag is the caller's
// to test; nothing is restored afterwards.
void dpApplyDisplayStyle(const DisplayStyle* style);

// Filled by the erase routines in the background colour and the item's own
// width and style, so that an item drawn with it disappears.
extern DisplayStyle dpScratchStyle;
