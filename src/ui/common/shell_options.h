// Options of the application shell that the settings file keeps.
#pragma once

#include <cstdint>

#include "platform/types.h"

// How File > Print draws: 0 shaded image, 1 wireframe image.
extern std::int32_t printImageOption;
// Deletions ask for confirmation.
extern BYTE confirmDeletions;
