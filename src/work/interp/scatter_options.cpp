/*
 * Holds the shared 2D and 3D scatter display settings and the map interpolation byte.
 */
#include "data/interp/scatter_options.h"

ScatterDisplayOptions scatter2DDisplay;
ScatterDisplayOptions scatter3DDisplay;
BYTE mapInterpolation = 0;
