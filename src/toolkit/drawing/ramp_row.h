// The colour ramp applied to a row of pixels at once.
#pragma once

#include "toolkit/drawing/draw.h"

// Each pixel of pixels[x0 .. x1] that holds a ramp value in its red (a
// palette code, below 0, is left as it is) made the ramp's colour for it,
// as drGetRampColor gives it; a run of pixels of one value is converted
// once.
void drGetRampColorsInRow(ShadeColor* pixels, int x0, int x1);
