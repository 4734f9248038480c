// The registered image's display flag.
#pragma once

#include "platform/types.h"

extern BYTE imageDisplayFlag;
