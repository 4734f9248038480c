/*
 * Defines the shared solid options with their in-class defaults, and the polygon flag as 0.
 */
#include "data/geology/solid_options.h"

SolidOptions solidOptions;
BYTE extrapolationPolygonExists = 0;
