/*
 * Holds the shared ramp settings, which start from the header's defaults.
 */
#include "render/style/color_ramp_options.h"

ColorRampOptions colorRampOptions;
BYTE rampReversed = 1;
