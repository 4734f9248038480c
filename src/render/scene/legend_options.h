// Options of the orientation triad.
#pragma once

#include <cstdint>

#include "foundation/display_style.h"

// The triad: shown flag and colour (its kind stays what it is).
extern DisplayStyle triadStyle;
// Length of the triad's axes in pixels.
extern std::int32_t triadLength;
