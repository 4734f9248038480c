// Options of the application shell that the settings file keeps.
#pragma once

#include <cstdint>

#include "platform/types.h"

// How File > Print draws: 0 shaded image, 1 wireframe image.
extern std::int32_t printImageOption;
// Palette colour of the graphics window's background ("Background Color").
extern std::int32_t backgroundColor;
// Choice of the Set Window Boundaries dialog: 0 x range, 1 y range, 2 both.
extern std::int32_t windowBoundsOption;
// Deletions ask for confirmation.
extern BYTE confirmDeletions;
