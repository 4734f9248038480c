/*
 * Defines the shared display options, which start at their declared defaults.
 */
#include "data/display/contour_options.h"

ContourOptions contourOptions;
std::int32_t contourDrawColor = 18;
FringeOptions fringeOptions;
DataColorOptions dataColor2D;
DataColorOptions dataColor3D;
