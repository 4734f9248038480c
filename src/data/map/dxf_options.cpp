/*
 * Holds the one global opacity value, which starts fully opaque.
 */
#include "data/map/dxf_options.h"

double dxfOpacity = 1.0;
